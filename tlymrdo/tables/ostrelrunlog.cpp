/*
 * Stores and reads the log entries of a run in ostrel_run_log, found by the run's run_oid.
 * SetStmtAttr supplies the SQL for each statement id, with parameters taken from the row fields
 * tied to columns in the constructor. The log text has no fixed size, so it lives in a dynamic
 * buffer outside the row. SetLogText and GetLogText keep the pointer and its length indicator in
 * step.
 */
#include "tlymrdo/tables/ostrelrunlog.h"

#include "qvcom/base/qvformat.h"

const char* const CDOstrelRunLog::szCN_run_log_oid = "run_log_oid";
const char* const CDOstrelRunLog::szCN_run_oid = "run_oid";
const char* const CDOstrelRunLog::szCN_log_type_cd = "log_type_cd";
const char* const CDOstrelRunLog::szCN_log_item_type_cd = "log_item_type_cd";
const char* const CDOstrelRunLog::szCN_log_text = "log_text";

CDOstrelRunLog::CDOstrelRunLog() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunLogOid, &m_parmRunLogOid, szCN_run_log_oid, &tagBUF::ind_run_log_oid,
                           &tagBUF::run_log_oid);
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Char>(m_bcaLogTypeCd, &m_parmLogTypeCd, szCN_log_type_cd, &tagBUF::ind_log_type_cd,
                        &tagBUF::log_type_cd);
  DefineColumn<K::Char>(m_bcaLogItemTypeCd, &m_parmLogItemTypeCd, szCN_log_item_type_cd, &tagBUF::ind_log_item_type_cd,
                        &tagBUF::log_item_type_cd);
  DefineColumn<K::LongText>(m_bcaLogText, &m_parmLogText, szCN_log_text, &tagBUF::ind_log_text, &tagBUF::log_text);
  FinishColumns();
  SetServerInitStmtID(InsertID, NowAndUserID);
}

void CDOstrelRunLog::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_log_oid: ", row->ind_run_log_oid, row->run_log_oid, "NULL");
}

int16_t CDOstrelRunLog::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_run_log where run_oid = :run_oid");
    case InsertID:
      // run_log_oid is left out of the inserted columns; IdentityID is the statement that targets
      // it.
      return BuildInsert(stmt, {&m_parmRunOid, &m_parmLogTypeCd, &m_parmLogItemTypeCd, &m_parmLogText},
                         OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      return BuildIdentity(stmt, m_bcaRunLogOid, {"run_oid", "log_type_cd", "log_item_type_cd"});
    case DeleteID:
      return BuildDelete(stmt, "where run_log_oid = :run_log_oid");
    case DeleteByRunOidID:
      return BuildDelete(stmt, "where run_oid = :run_oid");
    default:
      return 0;
  }
}

int16_t CDOstrelRunLog::Retrieve(int32_t runOid, uint64_t& count) {
  return RetrieveByKey(SelectID, &tagBUF::ind_run_oid, &tagBUF::run_oid, runOid, count,
                       "Error retrieving run logs for run_oid %1!d!");
}

bool CDOstrelRunLog::SetLogText(tagBUF* row, const char* text, size_t len) {
  // Replaces the row's text with a copy of len bytes. The old buffer is released first, so text
  // must not point into it. The column is set to NULL before the copy, so a failed copy returns
  // false and leaves a valid NULL instead of a dangling pointer. Null or empty text is stored as
  // NULL and counts as success.
  if (!row) return false;
  ReleaseDynBuf(row, m_bcaLogText);
  row->log_text = nullptr;
  row->ind_log_text = SQL_NULL_DATA;
  if (!text || !len) return true;
  void* p = nullptr;
  if (!CopyDynBufVal(p, m_bcaLogText, text, len)) return false;
  // For "abc" with len 3 the terminator goes to index 3, so the buffer must hold len + 1 bytes.
  // The indicator stays 3, without the terminator.
  static_cast<char*>(p)[len] = 0;
  SetDynBuf(m_bcaLogText, row, p, static_cast<SQLLEN>(len));
  return true;
}

std::string CDOstrelRunLog::GetLogText(const tagBUF* row) {
  // NULL and every other negative indicator, such as SQL_NO_TOTAL, give an empty string, as a
  // negative length cast to size_t would be huge.
  if (!row || row->ind_log_text == SQL_NULL_DATA || !row->log_text || row->ind_log_text < 0) return {};
  return std::string(row->log_text, static_cast<size_t>(row->ind_log_text));
}
