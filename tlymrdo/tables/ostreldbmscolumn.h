// ostrel_dbms_column: per object definition, the result columns that go into
// an object's script-as XML and whether each holds an identifier.
#pragma once

#include <map>
#include <string>

#include "tlymrdo/base/ostreltable.h"

class TDOstrelDBMSColumn {
 public:
  struct tagOstrelDBMSColumn {
    tagRowCtrl ctrl;
    SQLLEN ind_dbms_cd;
    char dbms_cd[9];
    SQLLEN ind_object_type_cd;
    char object_type_cd[9];
    SQLLEN ind_sql_type_cd;
    char sql_type_cd[9];
    SQLLEN ind_column_name;
    char column_name[129];
    SQLLEN ind_script_ind;
    int16_t script_ind;
    SQLLEN ind_identifier_ind;
    int16_t identifier_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDBMSColumn;

  // 2 is the select; catalogue rows are never written, so 1 and 3 to 5 build nothing.
  enum tagSTMTID : int {
    SelectScriptColumnsID = 2,
    InsertID = 3,
    UpdateID = 4,
    DeleteID = 5,
    STMT_COUNT = 6,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

// What the metadata cache keeps of a script column.
struct tagDBMSColScriptInfo {
  bool identifier = false;

  tagDBMSColScriptInfo() = default;
  explicit tagDBMSColScriptInfo(const TDOstrelDBMSColumn::tagOstrelDBMSColumn& row)
      : identifier(row.ind_identifier_ind != SQL_NULL_DATA && row.identifier_ind != 0) {}
  tagDBMSColScriptInfo(const tagDBMSColScriptInfo&) = default;
  tagDBMSColScriptInfo& operator=(const tagDBMSColScriptInfo&) = default;
  void Clear() { identifier = false; }
  void Copy(const tagDBMSColScriptInfo& o) { identifier = o.identifier; }
};

class CDOstrelDBMSColumn : public TDOstrelDBMSColumn, public CDOstrelTable<TDOstrelDBMSColumn> {
 public:
  using ScriptColumns = std::map<std::string, tagDBMSColScriptInfo>;

  static const char* const szCN_dbms_cd;
  static const char* const szCN_object_type_cd;
  static const char* const szCN_sql_type_cd;
  static const char* const szCN_column_name;
  static const char* const szCN_script_ind;
  static const char* const szCN_identifier_ind;

  explicit CDOstrelDBMSColumn(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_dbms_column"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The definition's script columns, first row of a name kept; columns is emptied first.
  int16_t RetrieveScriptColumns(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd,
                                ScriptColumns& columns, bool& canceled);

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaSqlTypeCd, m_bcaColumnName, m_bcaScriptInd,
      m_bcaIdentifierInd;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd, m_parmSqlTypeCd, m_parmColumnName;
};
