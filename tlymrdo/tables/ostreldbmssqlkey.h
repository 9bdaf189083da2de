// ostrel_dbms_sql_key: per product, object kind and statement kind, the key
// columns of the result set that the object SQL returns. Names of the
// catalogue, schema and parent columns come back under the connection's own
// terms, so that they match the schema-object data's column names.
#pragma once

#include <strings.h>

#include <map>
#include <string>

#include "tlymrdo/base/ostreltable.h"

// Orders text without regard to ASCII case.
struct CStringNoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

class TDOstrelDBMSSQLKey {
 public:
  struct tagOstrelDBMSSQLKey {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_object_type_cd;
    char object_type_cd[9];
    SQLLEN ind_sql_type_cd;
    char sql_type_cd[9];
    SQLLEN ind_key_col;
    char key_col[129];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDBMSSQLKey;

  // Catalogue rows are never written: 2 to 4 build nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelDBMSSQLKey : public TDOstrelDBMSSQLKey, public CDOstrelTable<TDOstrelDBMSSQLKey> {
 public:
  using RenameMap = std::map<std::string, std::string, CStringNoCase>;

  static const char* const szCN_dbms_cd;
  static const char* const szCN_object_type_cd;
  static const char* const szCN_sql_type_cd;
  static const char* const szCN_key_col;

  explicit CDOstrelDBMSSQLKey(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms_sql_key"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The key columns for tr's product, renamed through rename.
  int16_t Retrieve(const CQVTr* tr, const char* objectTypeCd, const char* sqlTypeCd, const RenameMap& rename,
                   uint64_t& count, bool& canceled);

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaSqlTypeCd, m_bcaKeyCol;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd, m_parmSqlTypeCd;

 protected:
  // A key column named in the map, whatever its case, takes the mapped name.
  void OnFetchRow(tagBUF* row, const void* rename) const;
};
