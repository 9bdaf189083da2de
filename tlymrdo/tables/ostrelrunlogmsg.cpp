/*
 * Stores the details of a logged message in ostrel_run_log_msg, under the run_log_oid of the log
 * entry they belong to. The constructor ties columns to row fields, and SetStmtAttr builds the
 * insert, select and delete from them. The entry must exist first, since its key is part of the
 * inserted row.
 */
#include "tlymrdo/tables/ostrelrunlogmsg.h"

const char* const CDOstrelRunLogMsg::szCN_run_log_oid = "run_log_oid";
const char* const CDOstrelRunLogMsg::szCN_msg_type_cd = "msg_type_cd";
const char* const CDOstrelRunLogMsg::szCN_msg_caption = "msg_caption";
const char* const CDOstrelRunLogMsg::szCN_utype = "utype";
const char* const CDOstrelRunLogMsg::szCN_return_code = "return_code";

CDOstrelRunLogMsg::CDOstrelRunLogMsg() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunLogOid, &m_parmRunLogOid, szCN_run_log_oid, &tagBUF::ind_run_log_oid,
                           &tagBUF::run_log_oid);
  DefineColumn<K::Char>(m_bcaMsgTypeCd, &m_parmMsgTypeCd, szCN_msg_type_cd, &tagBUF::ind_msg_type_cd,
                        &tagBUF::msg_type_cd);
  // The row field has 513 bytes, which leaves 512 for the caption and one for the terminator. A
  // longer caption has to be cut before it is put in the row.
  DefineColumn<K::VarChar>(m_bcaMsgCaption, &m_parmMsgCaption, szCN_msg_caption, &tagBUF::ind_msg_caption,
                           &tagBUF::msg_caption);
  DefineColumn<K::Integer>(m_bcaUtype, &m_parmUtype, szCN_utype, &tagBUF::ind_utype, &tagBUF::utype);
  DefineColumn<K::Integer>(m_bcaReturnCode, &m_parmReturnCode, szCN_return_code, &tagBUF::ind_return_code,
                           &tagBUF::return_code);
  FinishColumns();
}

void CDOstrelRunLogMsg::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_log_oid: ", row->ind_run_log_oid, row->run_log_oid, "NULL");
}

int16_t CDOstrelRunLogMsg::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_run_log_msg where run_log_oid = :run_log_oid");
    case InsertID:
      // run_log_oid is supplied by the caller's row and not read back, so no identity statement is
      // needed. A new column has to be added here as well as in the constructor, or it is read but
      // never written.
      return BuildInsert(stmt, {&m_parmRunLogOid, &m_parmMsgTypeCd, &m_parmMsgCaption, &m_parmUtype, &m_parmReturnCode},
                         OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, "where run_log_oid = :run_log_oid");
    default:
      return 0;
  }
}
