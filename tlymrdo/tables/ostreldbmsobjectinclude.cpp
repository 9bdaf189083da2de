#include "tlymrdo/tables/ostreldbmsobjectinclude.h"

int16_t CDOstrelDBMSObjectInclude::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildIncludeSelect(
      stmt, "osdoi",
      "from ostrel_dbms_object_include osdoi, ostrel_dbms_include osdi where osdoi.include_dbms_cd = osdi.dbms_cd "
      "and osdoi.include_object_type_cd = osdi.object_type_cd and osdoi.include_sql_type_cd = osdi.sql_type_cd and "
      "osdoi.dbms_cd = :dbms_cd and osdoi.object_type_cd = :object_type_cd and osdoi.sql_type_cd = :sql_type_cd");
}

int16_t CDOstrelDBMSIncludeInclude::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildIncludeSelect(
      stmt, "osdii",
      "from ostrel_dbms_include_include osdii, ostrel_dbms_include osdi where osdii.include_dbms_cd = osdi.dbms_cd "
      "and osdii.include_object_type_cd = osdi.object_type_cd and osdii.include_sql_type_cd = osdi.sql_type_cd and "
      "osdii.dbms_cd = :dbms_cd and osdii.object_type_cd = :object_type_cd and osdii.sql_type_cd = :sql_type_cd");
}
