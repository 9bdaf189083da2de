// One side of a table's index comparison: the rows of SQLStatistics (all
// indexes; table statistics rows dropped), keyed on index name and column
// position (the table first when many tables are compared), the longest
// unique index for a table data comparison without a primary key, and the
// indexes written into the script-as-XML document of tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tlymcob/retrieve/mxtableobjinfo.h"

class COstrelCmpTableIndex;

class CDOstrelCmpTableIndex : public MXTableAdditionalInfo<tableIdxAddInfoTYPE> {
 public:
  // 1-based columns of the SQLStatistics result.
  static constexpr int TABLE_CAT = 1, TABLE_SCHEM = 2, TABLE_NAME = 3, NON_UNIQUE = 4, INDEX_QUALIFIER = 5,
                       INDEX_NAME = 6, TYPE = 7, ORDINAL_POSITION = 8, COLUMN_NAME = 9, ASC_OR_DESC = 10,
                       CARDINALITY = 11, PAGES = 12, FILTER_CONDITION = 13;
  static const char* const szCN_non_unique;
  static const char* const szCN_index_qualifier;
  static const char* const szCN_index_name;
  static const char* const szCN_type;
  static const char* const szCN_ordinal_position;
  static const char* const szCN_column_name;
  static const char* const szCN_asc_or_desc;
  static const char* const szCN_cardinality;
  static const char* const szCN_pages;
  static const char* const szCN_filter_condition;

  CDOstrelCmpTableIndex(COstrelCmpTableIndex* cmp, uint32_t side);

  // The row is an index's (TYPE neither 0 nor NULL) that the database has:
  // SQLite's driver lists the rowid behind an INTEGER PRIMARY KEY as a
  // unique index "sqlite_autoindex_0", which SQLite keeps no index for.
  bool IsIndexFetchRow(const RowT* row) const;
  // The (column, position) pairs of the longest unique index: their count,
  // 0 when the table has no unique index.
  uint64_t GetLongestUniqueIndex(std::vector<std::pair<std::string, int16_t>>& pairs) const;

  int64_t GetColNumNonUnique() const { return m_nColNonUnique; }
  int64_t GetColNumIndexQualifier() const { return m_nColQualifier; }
  int64_t GetColNumIndexName() const { return m_nColIndexName; }
  int64_t GetColNumType() const { return m_nColType; }
  int64_t GetColNumOrdinalPosition() const { return m_nColSeq; }
  int64_t GetColNumColumnName() const { return m_nColColumn; }
  int64_t GetColNumAscOrDesc() const { return m_nColAscDesc; }
  int64_t GetColNumFilterCondition() const { return m_nColFilter; }

  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  void ClearDataObject() override;
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLStatistics; }
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  // The table SQLStatistics is asked about: Access drivers are never asked
  // about a view (subtype a table-type code), only about their dummy table.
  static const char* GetStatisticsTableName(const DBMSTYPE& dbms, const std::string& subtype, const char* name);
  using CDOstrelCmpSchObjBase::ExecuteResultSetSQL;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
  const OBJECTTYPE* GetSchemaInfoKind() const override { return &OBJECTTYPE::IndexColumn; }
  const OBJECTTYPE* GetCatalogueQueryKind() const override { return &OBJECTTYPE::IndexColumn; }
  int64_t GetColNumTableObjectName() const override { return m_nColIndexName; }
  void OnScriptAsXMLStart() override { BuildTableObjectMap(0); }
  int32_t ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end, std::ostream& os,
                            uint32_t flags) override;
  int64_t GetColNumObjSeq() const override { return m_nColSeq; }

 private:
  void AddDefaultIgnores();

  int64_t m_nColNonUnique = -1, m_nColQualifier = -1, m_nColIndexName = -1, m_nColType = -1, m_nColSeq = -1,
          m_nColColumn = -1, m_nColAscDesc = -1, m_nColCardinality = -1, m_nColPages = -1, m_nColFilter = -1;
  COstrelCmpTableIndex* m_pCmpIndex;
};
