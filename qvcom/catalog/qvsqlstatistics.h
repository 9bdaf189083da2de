// The indexes of one table through the catalogue function SQLStatistics: one
// row per index column, and the longest unique index, which keys the table's
// rows when it has no primary key.
#pragma once

#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"

class TQVSQLStatistics {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN table_cat_ind;
    char table_cat[521];
    SQLLEN table_schem_ind;
    char table_schem[257];
    SQLLEN table_name_ind;
    char table_name[257];
    SQLLEN non_unique_ind;
    int16_t non_unique;
    SQLLEN index_name_ind;
    char index_name[257];
    SQLLEN type_ind;
    int16_t type;
    SQLLEN ordinal_position_ind;
    int16_t ordinal_position;
    SQLLEN column_name_ind;
    char column_name[257];
  };
  enum tagSTMTID : int { StatisticsID = 0, STMT_COUNT = 4 };
};

class CQVSQLStatistics : public TQVSQLStatistics, public CQVDataObject<TQVSQLStatistics> {
 public:
  CQVSQLStatistics();
  ~CQVSQLStatistics() override;

  const char* GetSQLTableName() override { return "SQLStatistics"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The unique indexes' columns of the table (the table statistics row left
  // out). 0 or 1 success, 100 none, another code on failure (reported).
  int16_t RetrieveUnique(const char* catalog, const char* schema, const char* table, uint64_t& rows);
  // The same for every index of the table: `unique` is SQL_INDEX_ALL or SQL_INDEX_UNIQUE.
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, uint16_t unique, uint64_t& rows);
  // The columns of the unique index with the most columns (the first by
  // name of equally long ones), in index order; empty when there is none.
  std::vector<std::string> GetLongestUniqueIndex() const;

  tagBoundColAttr m_colTableCat, m_colTableSchem, m_colTableName, m_colNonUnique, m_colIndexName, m_colType,
      m_colOrdinal, m_colColumnName;
};
