// ostrel_where_clause: named where clauses of a result set (a table) that
// restrict the rows a table comparison reads. A new row's number is found
// again by its result set and name, which the schema keeps unique.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelWhereClause {
 public:
  struct tagOstrelWhereClause {
    tagRowCtrl ctrl;
    SQLLEN ind_wcl_oid;
    int32_t wcl_oid;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_clause_name;
    char clause_name[121];
    SQLLEN ind_clause_text;
    char* clause_text;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelWhereClause;

  enum tagSTMTID : int {
    SelectByWclOidID = 1,
    SelectByRsOidID = 2,
    InsertID = 3,
    UpdateID = 4,
    DeleteID = 5,
    IdentityID = 6,
    UpdateNameID = 8,
    UpdateTextID = 9,
    STMT_COUNT = 10,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelWhereClause : public TDOstrelWhereClause, public CDOstrelTable<TDOstrelWhereClause> {
 public:
  static const char* const szCN_wcl_oid;
  static const char* const szCN_rs_oid;
  static const char* const szCN_clause_name;
  static const char* const szCN_clause_text;

  explicit CDOstrelWhereClause(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_where_clause"; }
  // An insert names the row by its clause name (it has no number yet).
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  int GetIdentityStmtID() override { return IdentityID; }

  int16_t RetrieveByRsOid(int32_t rsOid, uint64_t& rows);
  int16_t RetrieveByWclOid(int32_t wclOid, uint64_t& rows);
  int16_t DeleteWhereClause(uint64_t rowID);
  // The row id of the clause's held row; qvdo::None when none is held.
  uint64_t GetRowIDFromWclOid(int32_t wclOid) const;
  const tagOstrelWhereClause* GetWhereClauseRow(int32_t wclOid) const;

  int16_t UpdateWhereClause(const char* name, const char* text, uint64_t rowID);
  // Renaming to the name held changes and writes nothing.
  int16_t UpdateWhereClauseName(const char* name, uint64_t rowID);
  int16_t UpdateWhereClauseText(const char* text, uint64_t rowID);

  tagBoundColAttr m_bcaWclOid, m_bcaRsOid, m_bcaClauseName, m_bcaClauseText;
  NAMEDPARMATTR m_parmWclOid, m_parmRsOid, m_parmClauseName, m_parmClauseText;
};
