// Tables, catalogues, schemas or table types as SQLTables lists them, and a
// dialect's own query of all schemas.
#pragma once

#include <string>

#include "qvcom/dataobject/qvdataobject.h"

class TQVSQLTables {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN table_cat_ind;
    char table_cat[521];
    SQLLEN table_schem_ind;
    char table_schem[257];
    SQLLEN table_name_ind;
    char table_name[257];
    SQLLEN table_type_ind;
    char table_type[61];
  };
  enum tagSTMTID : int { TablesID = 0, AllSchemasID = 4, STMT_COUNT = 5 };
};

class CQVSQLTables : public TQVSQLTables, public CQVDataObject<TQVSQLTables> {
 public:
  CQVSQLTables();
  ~CQVSQLTables() override;

  const char* GetSQLTableName() override { return "SQLTables"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Runs SQLTables with the arguments as given (they are search patterns:
  // "%" lists all) and fetches its rows. 0 or 1 success, 100 no data, -1
  // when the statement could not be defined, other values failure.
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, const char* type, uint64_t& rows,
                   int32_t& count, bool& canceled);
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, const char* type, uint64_t& rows);
  // Runs the query as statement 4; its single column fills table_schem.
  int16_t GetAllSchemas(const char* query);

  tagBoundColAttr m_colTableCat, m_colTableSchem, m_colTableName, m_colTableType;

 protected:
  void GetInitBufferAttr(uint32_t& initial, uint32_t& growBy) const {
    initial = 500;
    growBy = 500;
  }

 private:
  std::string m_strAllSchemasSQL;
};
