#include "tlymrdo/tables/ostreluser.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelUser::szCN_usr_oid = "usr_oid";
const char* const CDOstrelUser::szCN_logid = "logid";

CDOstrelUser::CDOstrelUser() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaUsrOid, &m_parmUsrOid, szCN_usr_oid, &tagBUF::ind_usr_oid, &tagBUF::usr_oid);
  DefineColumn<K::VarChar>(m_bcaLogid, &m_parmLogid, szCN_logid, &tagBUF::ind_logid, &tagBUF::logid);
  FinishColumns();
  SetServerInitStmtID(InsertID, NowAndUserID);
}

void CDOstrelUser::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nLogid: ", row->ind_logid, row->logid);
}

int16_t CDOstrelUser::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_user where logid = :logid ");
    case InsertID:
      return BuildInsert(stmt, {&m_parmLogid}, OstrelAudit::Row);
    case IdentityID:
      if (BuildNativeIdentity(stmt, m_bcaUsrOid)) return 0;
      // Without a native query the row is found again by what was inserted.
      stmt.AddResultSetCol(nullptr, m_bcaUsrOid);
      if (int16_t rc = FinishSelect(stmt,
                                    "from ostrel_user where logid = :logid and ctrl_ins_dtm = :ctrl_ins_dtm and "
                                    "ctrl_upd_dtm = :ctrl_upd_dtm and ctrl_usr_id  = :ctrl_usr_id ");
          QVSqlFailed(rc))
        return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    default:
      return 0;
  }
}

int16_t CDOstrelUser::RetrieveByAttr(const char* logid, uint64_t& count, bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_logid, b->logid, logid);
  std::string login = logid ? logid : "";
  return RetrieveRows(
      SelectID, count, canceled, [&login] { return " rows for logid: " + login; }, true, "RetrieveByAttr");
}
