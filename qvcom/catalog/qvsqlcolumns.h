// Column descriptions in the shape of the SQLColumns result plus five fields
// of our own. The result-set description fills it; the schema readers adjust
// its rows; it reads the default values of one table's columns.
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/catalog/qvsqlcolumnsbuf.h"

class TQVSQLColumns {
 public:
  using tagBUF = tagQVSQLColumnsBUF;
  enum tagSTMTID : int { RetrieveDefaultsID = 4, RetrieveDefaultsSQLID = 5, STMT_COUNT = 6 };
};

class CQVSQLColumns : public TQVSQLColumns, public CQVDataObject<TQVSQLColumns> {
 public:
  static constexpr uint32_t COLUMN_NAME = 4;
  static constexpr uint32_t TABLE_NAME = 3;
  static constexpr uint32_t COLUMN_DEF = 13;

  static const char* const szCN_table_cat;
  static const char* const szCN_table_schem;
  static const char* const szCN_table_name;
  static const char* const szCN_column_name;
  static const char* const szCN_data_type;
  static const char* const szCN_type_name;
  static const char* const szCN_column_size;
  static const char* const szCN_buffer_length;
  static const char* const szCN_decimal_digits;
  static const char* const szCN_num_prec_radix;
  static const char* const szCN_nullable;
  static const char* const szCN_remarks;
  static const char* const szCN_column_def;
  static const char* const szCN_sql_data_type;
  static const char* const szCN_sql_datetime_sub;
  static const char* const szCN_char_octet_length;
  static const char* const szCN_ordinal_position;
  static const char* const szCN_is_nullable;
  static const char* const szCN_ss_udt_type_name;

  CQVSQLColumns();
  ~CQVSQLColumns() override;

  const char* GetSQLTableName() override { return "SQLColumns"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  void InitRow(tagBUF* row) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  virtual int GetRetrieveDefaultsStmtID() const { return RetrieveDefaultsID; }

  using CQVDataObject<TQVSQLColumns>::AddRow;
  // A new row at the end of the primary buffer; `id` receives its row id.
  tagBUF* AddRow(uint64_t& id) { return CQVDataObject<TQVSQLColumns>::AddRow(id, 0); }
  uint64_t GetRowCount() const { return GetBaseCount(); }

  // Default values of the columns of one table: only columns with a default
  // and only rows of exactly that table. 0 or 1 success, 100 no data.
  int16_t RetrieveDefaults(const char* catalog, const char* schema, const char* table, uint64_t& rows,
                           bool& canceled);
  // The default text of a fetched row, or null.
  const char* GetColumnDef(const tagBUF* row) const {
    return row && row->column_def_ind != SQL_NULL_DATA ? row->column_def : nullptr;
  }

  void AdjustColumn(tagBUF* row, const char* name, int32_t ordinal, uint32_t flags);
  void AdjustColumn(uint64_t index, const char* name, int32_t ordinal, uint32_t flags);
  void AdjustColumnDataType(tagBUF* row);
  void AdjustColumnDataType(uint64_t index);
  void AdjustColumnDataType();
  void AdjustColumnDataTypeInteger(tagBUF* row);
  void AdjustKeySeq(tagBUF* row, int16_t& seq);
  void AdjustKeySeq(uint64_t index, int16_t& seq);
  int16_t RenameColumn(tagBUF* row, const char* name, uint32_t flags);
  int16_t RenameColumn(uint64_t index, const char* name, uint32_t flags);
  int16_t MarkForDelete(uint64_t index);
  uint32_t AdjustOrdinalPositions();

  tagBoundColAttr m_colTableCat, m_colTableSchem, m_colTableName, m_colColumnName, m_colDataType, m_colTypeName,
      m_colColumnSize, m_colBufferLength, m_colDecimalDigits, m_colNumPrecRadix, m_colNullable, m_colRemarks,
      m_colColumnDef, m_colSQLDataType, m_colSQLDatetimeSub, m_colCharOctetLength, m_colOrdinalPosition,
      m_colIsNullable, m_colSSUDTTypeName;
  NAMEDPARMATTR m_parmTableCat{"table_cat"}, m_parmTableSchem{"table_schem"}, m_parmTableName{"table_name"};

 protected:
  int16_t ExecuteGetDefaults(CQVSQLStmt& stmt, bool& canceled);
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& canceled, const char* catalog, const char* schema,
                           const char* table, const char* column);
  bool IsColumnDefFetchRow(const tagBUF* row, void* context) const;
  bool OrdinalPositionSort(uint64_t a, uint64_t b) const;

 private:
  std::string m_strRequestedTable;  // table of the running defaults read
};
