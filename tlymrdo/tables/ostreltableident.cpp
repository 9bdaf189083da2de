#include "tlymrdo/tables/ostreltableident.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelTableIdent::TABLE_NAME = "ostrel_table";
const char* const CDOstrelTableIdent::szCN_rs_oid = "rs_oid";
const char* const CDOstrelTableIdent::szCN_ident_column_name = "ident_column_name";
const char* const CDOstrelTableIdent::szCN_ident_seq_schem = "ident_seq_schem";
const char* const CDOstrelTableIdent::szCN_ident_seq_name = "ident_seq_name";

CDOstrelTableIdent::CDOstrelTableIdent(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaIdentColumnName, &m_parmIdentColumnName, szCN_ident_column_name,
                           &tagBUF::ind_ident_column_name, &tagBUF::ident_column_name);
  DefineColumn<K::VarChar>(m_bcaIdentSeqSchem, &m_parmIdentSeqSchem, szCN_ident_seq_schem,
                           &tagBUF::ind_ident_seq_schem, &tagBUF::ident_seq_schem);
  DefineColumn<K::VarChar>(m_bcaIdentSeqName, &m_parmIdentSeqName, szCN_ident_seq_name, &tagBUF::ind_ident_seq_name,
                           &tagBUF::ident_seq_name);
  FinishColumns(NoInsDtmParm);
  if (tr) SetTransObject(tr);
}

void CDOstrelTableIdent::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
}

int16_t CDOstrelTableIdent::SetUpdateStmtAttr(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, int) {
  return BuildUpdate(stmt, {&parm}, "where rs_oid = :rs_oid", "ostrel_table");
}

int16_t CDOstrelTableIdent::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_table where rs_oid = :rs_oid");
    case InsertID:
      return BuildInsert(stmt, {&m_parmRsOid, &m_parmIdentColumnName, &m_parmIdentSeqSchem, &m_parmIdentSeqName},
                         OstrelAudit::Server);
    case DeleteID:
      return BuildDelete(stmt, "where rs_oid = :rs_oid");
    case UpdateIdentColumnNameID:
      return SetUpdateStmtAttr(m_parmIdentColumnName, stmt, id);
    case UpdateIdentSeqSchemID:
      return SetUpdateStmtAttr(m_parmIdentSeqSchem, stmt, id);
    case UpdateIdentSeqNameID:
      return SetUpdateStmtAttr(m_parmIdentSeqName, stmt, id);
    default:
      return 0;
  }
}

int16_t CDOstrelTableIdent::Retrieve(int32_t rsOid, uint64_t& rows, bool& canceled) {
  rows = 0;
  canceled = false;
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  // Only a cancel of the fetch is passed on.
  bool execCanceled = false;
  int16_t rc = Execute(SelectID, nullptr, execCanceled);
  if (QVSqlFailed(rc)) {
    ResetRows();
    ostreltable::ReportRetrieveError(TABLE_NAME, "\n\nrs_oid: " + std::to_string(rsOid), rc);
    return rc;
  }
  return FetchAll(rows, canceled, 0, nullptr);
}

int16_t CDOstrelTableIdent::Delete(int32_t rsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  // The statement reads the bind row, whatever row was written before.
  ParamBindOffset() = 0;
  int16_t rc = Execute(DeleteID);
  if (rc == SQL_NO_DATA) return rc;
  if (QVSqlFailed(rc)) {
    std::string text = "Error deleting rs_oid " + std::to_string(rsOid) + " rows from " + TABLE_NAME;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "Delete", rc);
    return rc;
  }
  CQVSQLStmt* stmt = GetStmt(DeleteID);
  SQLLEN count = 0;
  SQLRETURN r = stmt && stmt->GetHandle() ? SQLRowCount(stmt->GetHandle(), &count) : SQL_INVALID_HANDLE;
  // Some drivers answer success to a delete of nothing: the count tells.
  if (QVSqlOk(r)) return count == 0 ? int16_t{SQL_NO_DATA} : int16_t{0};
  std::string text =
      "Failed to determine number of rows affected deleting rs_oid " + std::to_string(rsOid) + " from " + TABLE_NAME;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Number of Affected Rows", 0, "Delete", r);
  return r;
}
