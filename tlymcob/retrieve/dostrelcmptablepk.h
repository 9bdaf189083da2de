// One side of a table's primary-key comparison: the rows of SQLPrimaryKeys,
// keyed on the key's name and sequence (the table first when many tables are
// compared), the key columns for the table data comparison, and the primary
// key written into the script-as-XML document of tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tlymcob/retrieve/mxtableobjinfo.h"

class COstrelCmpTablePK;

class CDOstrelCmpTablePK : public MXTableAdditionalInfo<tablePKAddInfoTYPE> {
 public:
  // 1-based columns of the SQLPrimaryKeys result.
  static constexpr int TABLE_CAT = 1, TABLE_SCHEM = 2, TABLE_NAME = 3, COLUMN_NAME = 4, KEY_SEQ = 5, PK_NAME = 6;
  static const char* const szCN_column_name;
  static const char* const szCN_key_seq;
  static const char* const szCN_pk_name;

  CDOstrelCmpTablePK(COstrelCmpTablePK* cmp, uint32_t side);

  // (column name, key sequence) of every row with both, in row order: their
  // count.
  uint64_t GetPrimaryKey(std::vector<std::pair<std::string, int16_t>>& pairs) const;
  int64_t GetColNumColumnName() const { return m_nColColumn; }
  int64_t GetColNumKeySeq() const { return m_nColKeySeq; }
  int64_t GetColNumPKName() const { return m_nColPKName; }

  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLPrimaryKeys; }
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  using CDOstrelCmpSchObjBase::ExecuteResultSetSQL;
  const OBJECTTYPE* GetCatalogueQueryKind() const override { return &OBJECTTYPE::PKColumn; }
  const OBJECTTYPE* GetSchemaInfoKind() const override { return &OBJECTTYPE::PKColumn; }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
  int64_t GetColNumTableObjectName() const override { return m_nColPKName; }
  void OnScriptAsXMLStart() override { BuildTableObjectMap(0); }
  int32_t ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end, std::ostream& os,
                            uint32_t flags) override;
  int64_t GetColNumObjSeq() const override { return m_nColKeySeq; }
  int32_t Retrieve(uint64_t& count) override;
  int16_t OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) override;

 private:
  // The drivers of MariaDB and SQLite number a key's columns in the table's
  // column order: rows from `first` on that came from the driver's call take
  // each column's position in the key from the catalogue. True when a
  // position changed.
  bool RenumberKeySeq(uint64_t first, CQVTr& tr);
  // The last call of the driver answered rows not renumbered yet.
  bool m_bDriverKeySeq = false;
  // A row's place in the key changed since the retrieve began.
  bool m_bKeySeqChanged = false;
  int64_t m_nColColumn = -1;
  int64_t m_nColKeySeq = -1;
  int64_t m_nColPKName = -1;
  COstrelCmpTablePK* m_pCmpPK;
};
