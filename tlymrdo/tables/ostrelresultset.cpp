/*
 * Stores, reads and deletes the rows of ostrel_resultset, which are keyed by rs_oid. The
 * constructor ties columns to row fields, and SetStmtAttr turns a statement id into SQL. The
 * insert leaves rs_oid out, and a separate identity statement covers the new key. A row can go in
 * two ways: through DeleteRowID with the key in the row, or through Delete, which puts a bare key
 * into members of the object and checks how many rows went.
 */
#include "tlymrdo/tables/ostrelresultset.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelResultSet::TABLE_NAME = "ostrel_resultset";
const char* const CDOstrelResultSet::szCN_rs_oid = "rs_oid";
const char* const CDOstrelResultSet::szCN_rs_type_cd = "rs_type_cd";
const char* const CDOstrelResultSet::szCN_script_oid = "script_oid";
const char* const CDOstrelResultSet::szCN_script_upd_ind = "script_upd_ind";

CDOstrelResultSet::CDOstrelResultSet(CQVTr* tr) : MXQVPropertyVal(tr) {
  using K = OstrelColKind;
  // The row's rs_oid is defined by the statements that use it, so that the
  // delete by key can take the object's own parameter of that name.
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid, false);
  DefineColumn<K::Char>(m_bcaRsTypeCd, &m_parmRsTypeCd, szCN_rs_type_cd, &tagBUF::ind_rs_type_cd,
                        &tagBUF::rs_type_cd);
  DefineColumn<K::Integer>(m_bcaScriptOid, &m_parmScriptOid, szCN_script_oid, &tagBUF::ind_script_oid,
                           &tagBUF::script_oid);
  DefineColumn<K::SmallInt>(m_bcaScriptUpdInd, &m_parmScriptUpdInd, szCN_script_upd_ind, &tagBUF::ind_script_upd_ind,
                            &tagBUF::script_upd_ind);
  FinishColumns();
  // Bears the same name as the row's own parameter, so either of them can supply :rs_oid; each
  // statement that needs the key defines just one of the two.
  ostreltable::DefineIntParm(m_parmDeleteRsOid, szCN_rs_oid, &m_nDeleteRsOid, &m_indDeleteRsOid, nullptr);
  SetServerInitStmtID(InsertID, NowAndUserID);
}

void CDOstrelResultSet::IdentifyRow(std::ostream& os, const tagBUF* row, int id) {
  if (id == InsertID || id == IdentityID) {
    // No key yet: the row is named by its kind.
    os << "\nds_oid: NULL";
    IdentifyCol(os, "\nrs_type_cd: ", row->ind_rs_type_cd, row->rs_type_cd);
    return;
  }
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
}

// Every statement with :rs_oid in its text defines that parameter itself, because the constructor
// kept it out of the automatic ones. A new case that uses the key must do the same, or the key has
// no parameter behind it.
int16_t CDOstrelResultSet::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere = "where rs_oid = :rs_oid";
  switch (id) {
    case SelectID:
      stmt.DefineParm(m_parmRsOid);
      return BuildSelectAll(stmt, "from ostrel_resultset where rs_oid = :rs_oid");
    case InsertID:
      return BuildInsert(stmt, {&m_parmRsTypeCd, &m_parmScriptOid, &m_parmScriptUpdInd}, OstrelAudit::Row);
    case DeleteRowID:
      stmt.DefineParm(m_parmRsOid);
      return BuildDelete(stmt, kWhere);
    case IdentityID:
      return BuildIdentity(stmt, m_bcaRsOid, {szCN_rs_type_cd});
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case DeleteID: {
      // The object's own parameter, read where it is: no offset.
      stmt.DefineParm(m_parmDeleteRsOid);
      int16_t rc = stmt.SetSQLDelete(GetSQLTableName(), kWhere);
      return QVSqlFailed(rc) ? rc : 0;
    }
    case UpdateScriptOidID:
      stmt.DefineParm(m_parmRsOid);
      return BuildUpdate(stmt, {&m_parmScriptOid}, kWhere);
    case UpdateScriptUpdIndID:
      stmt.DefineParm(m_parmRsOid);
      return BuildUpdate(stmt, {&m_parmScriptUpdInd}, kWhere);
    default:
      return 0;
  }
}

int16_t CDOstrelResultSet::Retrieve(int32_t rsOid, uint64_t& count) {
  count = 0;
  ResetRows(false);
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  bool canceled = false;
  int16_t rc = Execute(SelectID, nullptr, canceled);
  if (QVSqlFailed(rc)) {
    ResetRows(false);
    std::string text = "Error retrieving resultset row for rs_oid: " + std::to_string(rsOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Retrieve", rc);
    return rc;
  }
  // At most one row is expected.
  return FetchAll(count, canceled, 0x2, nullptr);
}

int16_t CDOstrelResultSet::Delete(int32_t rsOid) {
  // The parameter reads these two members in place, so both must be set before Execute. The
  // indicator holds the byte length, which marks the key as not NULL.
  m_nDeleteRsOid = rsOid;
  m_indDeleteRsOid = sizeof(int32_t);
  int16_t rc = Execute(DeleteID);
  // Has to come before the failure test, so that a key without a row returns 100 and sets no error
  // message.
  if (rc == SQL_NO_DATA) return SQL_NO_DATA;
  if (QVSqlFailed(rc)) {
    std::string text = "Error deleting rs_oid " + std::to_string(rsOid) + " from ostrel_resultset";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
    return rc;
  }
  CQVSQLStmt* stmt = GetStmt(DeleteID);
  SQLLEN count = 0;
  // The count belongs to the last execution on this handle, so it is read before the delete
  // statement runs again.
  SQLRETURN r = SQLRowCount(stmt->GetHandle(), &count);
  if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) {
    std::string text = "Failed to determine number of rows affected on deleting rs_Oid " + std::to_string(rsOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Number Affected Rows", 0, "Delete", r);
    return r;
  }
  // Drivers that answer success with no row touched say so through the count.
  if (count == 0) return SQL_NO_DATA;
  // One row is the normal case. ODBC reports -1 when a driver can't tell the count, and that
  // passes here too.
  if (count <= 1) return r;
  std::string text = "Expected to delete one row from ostrel_resultset for rs_oid " + std::to_string(rsOid) +
                     "\nNumber of rows affected: " + std::to_string(count) + "\nDelete will be rolled back";
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Multiple Rows Affected", 0, "Delete", r);
  // This method undoes nothing itself: the -1 is what tells the caller that the delete must not be
  // kept.
  return -1;
}
