// The retrieval data objects of one side of a procedure comparison: the
// procedure's columns (parameters, return value, result-set columns) through
// SQLProcedureColumns, or the repository's SQL where it has some for the
// product, and the procedure's source text through the repository's SQL
// only. Columns pair on their ordinal position ("id"); with many procedures
// on catalog, schema, procedure name and position. Text rows carry no key:
// the two sides' texts pair in fetched order, each procedure's parts joined
// into one value when the repository marks its text as coming in parts.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"

class COstrelCmpProcMetaData;
class COstrelCmpProcFcd;
class IOstrelCmpProcFcd;

class CDOstrelCmpProcMetaData : public CDOstrelCmpSchObjMetaData {
 public:
  CDOstrelCmpProcMetaData(COstrelCmpProcMetaData* cmp, uint32_t side);

  COstrelCmpProcMetaData* GetCmpProcMD() const { return m_pCmpProcMD; }
  IOstrelCmpProcFcd* GetCmpProcFcd() const;

  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override;
  // A procedure node on this side.
  bool IsMetadataItem(NODE* node) const override;

 private:
  COstrelCmpProcMetaData* m_pCmpProcMD;
};

class CDOstrelCmpProcCol : public CDOstrelCmpProcMetaData {
 public:
  // SQLProcedureColumns' result columns, 0-based.
  enum : uint64_t {
    PROCEDURE_CAT,
    PROCEDURE_SCHEM,
    PROCEDURE_NAME,
    COLUMN_NAME,
    COLUMN_TYPE,
    DATA_TYPE,
    TYPE_NAME,
    COLUMN_SIZE,
    BUFFER_LENGTH,
    DECIMAL_DIGITS,
    NUM_PREC_RADIX,
    NULLABLE,
    REMARKS,
    COLUMN_DEF,
    SQL_DATA_TYPE,
    SQL_DATETIME_SUB,
    CHAR_OCTET_LENGTH,
    ORDINAL_POSITION,
    IS_NULLABLE,
    COLUMN_COUNT
  };
  static constexpr const char* szCN_column_name = "column";
  static constexpr const char* szCN_column_type = "column_type";
  static constexpr const char* szCN_data_type = "sql_data_type";
  static constexpr const char* szCN_type_name = "data type";
  static constexpr const char* szCN_column_size = "size";
  static constexpr const char* szCN_decimal_digits = "dec";
  static constexpr const char* szCN_num_prec_radix = "scale";
  static constexpr const char* szCN_nullable = "nullable";
  static constexpr const char* szCN_ordinal_position = "id";
  static constexpr const char* szCN_procedure_name = "procedure";
  // Row images: the column, the input and output overlays, the result-set
  // column and the return value, any other kind's overlay.
  static constexpr uint32_t IMAGE_COLUMN = 15690;
  static constexpr uint32_t IMAGE_INPUT = 16110;
  static constexpr uint32_t IMAGE_OUTPUT = 16125;
  static constexpr uint32_t IMAGE_RESULT_COLUMN = 15360;
  static constexpr uint32_t IMAGE_RETURN = 16155;
  static constexpr uint32_t IMAGE_OTHER = 16140;
  static constexpr uint32_t IMAGE_OVERLAY_FLAGS = 0x500;

  CDOstrelCmpProcCol(COstrelCmpProcMetaData* cmp, uint32_t side);

  int64_t GetColNum_column_name() const { return m_nColColumn; }
  int64_t GetColNum_column_type() const { return m_nColColumnType; }
  int64_t GetColNum_data_type() const { return m_nColDataType; }
  int64_t GetColNum_type_name() const { return m_nColTypeName; }
  int64_t GetColNum_column_size() const { return m_nColSize; }
  int64_t GetColNum_decimal_digits() const { return m_nColDec; }
  int64_t GetColNum_num_prec_radix() const { return m_nColScale; }
  int64_t GetColNum_nullable() const { return m_nColNullable; }

  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  // The data type shows as the product's declared type; NULL without a type name.
  const char* GetItemTextFromRowID(int64_t id, int64_t col, GETTEXT& gt, const tagBoundColAttr* other) override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // The repository's columns; over a list the catalog is not compared.
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  // One procedure: its own identity; many: the item's, in the parameter buffers.
  int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) override;
  using CDOstrelCmpProcMetaData::ExecuteResultSetSQL;
  // SQLProcedureColumns; an empty catalog or schema goes as null, the name always.
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;

 private:
  int64_t m_nColColumn = -1;
  int64_t m_nColColumnType = -1;
  int64_t m_nColDataType = -1;
  int64_t m_nColTypeName = -1;
  int64_t m_nColSize = -1;
  int64_t m_nColDec = -1;
  int64_t m_nColScale = -1;
  int64_t m_nColNullable = -1;
  std::set<std::string> m_setIgnored;
};

class CDOstrelCmpProcText : public CDOstrelCmpProcMetaData {
 public:
  // What the text pane shows for a product without procedure-text SQL.
  static constexpr const char* szTextNotSupported = "\n-- Procedure/Function text not supported for DBMS";

  CDOstrelCmpProcText(COstrelCmpProcMetaData* cmp, uint32_t side);

  int64_t GetColNumProcedureText() const { return m_nColText; }
  // The side's text as its pane shows it: empty when the side is not
  // applicable or holds other than one row, the not-supported line when the
  // product has no text SQL, else the one row's text.
  std::string GetPaneText();

  // A product without text SQL has nothing to fetch: 0 rows, no message.
  int32_t Retrieve(uint64_t& count) override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  // Keeps the text, the part keys when the text comes in parts, and the
  // subtype; no key column.
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;

 private:
  int64_t m_nColText = -1;
};

// The facade data object of a procedure pair's side, and of a procedure
// list's side: it stands for the side's object and has no table.
class CDOstrelCmpProcFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpProcFcd(COstrelCmpSchObjFcd* fcd, uint32_t side) : CDOstrelCmpSchObjFcd(fcd, side) {}
  const char* GetSQLTableName() override { return "N/A"; }
};
