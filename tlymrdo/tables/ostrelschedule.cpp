/*
 * Reads and changes the schedules in ostrel_schedule and tells which of them are in use by nodes.
 * Retrieved schedules are held as rows, which the RowID methods change one at a time in the
 * database. SetStmtAttr supplies the SQL for each statement id and takes its parameters from the
 * row's fields. Name and suspension have update statements of their own, so they can change
 * without the rest being written.
 */
#include "tlymrdo/tables/ostrelschedule.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelSchedule::szCN_sched_oid = "sched_oid";
const char* const CDOstrelSchedule::szCN_sched_name = "sched_name";
const char* const CDOstrelSchedule::szCN_sched_type_cd = "sched_type_cd";
const char* const CDOstrelSchedule::szCN_sched_interval_cd = "sched_interval_cd";
const char* const CDOstrelSchedule::szCN_interval_val = "interval_val";
const char* const CDOstrelSchedule::szCN_start_dtm = "start_dtm";
const char* const CDOstrelSchedule::szCN_end_dtm = "end_dtm";
const char* const CDOstrelSchedule::szCN_run_end_proc_name = "run_end_proc_name";
const char* const CDOstrelSchedule::szCN_run_history_trim_ind = "run_history_trim_ind";
const char* const CDOstrelSchedule::szCN_run_history_max_days = "run_history_max_days";
const char* const CDOstrelSchedule::szCN_suspend_ind = "suspend_ind";

void TDOstrelSchedule::tagOstrelSchedule::Clear() {
  // Gives a new row its defaults. The zero fill has to come first, since it also wipes the control
  // data and the values set below. Zero in an indicator means a present value of length 0, not
  // NULL, so each column without a default needs SQL_NULL_DATA explicitly; a new column has to
  // join that list or get a default.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  ctrl.m_nStatus = ROW_STATUS::New.Val();
  for (SQLLEN* ind :
       {&ind_sched_oid, &ind_sched_name, &ind_sched_type_cd, &ind_sched_interval_cd, &ind_interval_val, &ind_start_dtm,
        &ind_end_dtm, &ind_run_end_proc_name, &audit.ind_ctrl_ins_dtm, &audit.ind_ctrl_upd_dtm, &audit.ind_ctrl_usr_id})
    *ind = SQL_NULL_DATA;
  for (TIMESTAMP_STRUCT* ts : {&start_dtm, &end_dtm, &audit.ctrl_ins_dtm, &audit.ctrl_upd_dtm}) SetFieldDataNull(*ts);
  run_history_trim_ind = 1;
  run_history_max_days = 30;
  suspend_ind = 0;
  // These three columns start with real values: trimming on, 30 days, not suspended. Their
  // indicators hold the length 2 of an int16_t, which marks them as not NULL.
  ind_run_history_trim_ind = ind_run_history_max_days = ind_suspend_ind = sizeof(int16_t);
}

bool TDOstrelSchedule::tagOstrelSchedule::IsSchedulingChange(const tagOstrelSchedule& o) const {
  // Texts: trailing blanks ignored, empty as NULL; a negative length as NULL.
  constexpr uint32_t kText = 0x1 | 0x2, kNegNull = 0x4;
  // True if the name, type, interval or one of the two times differs. The procedure name, the
  // history settings and suspend_ind are left out: raising run_history_max_days from 30 to 60
  // alone gives false. "Nightly" and "Nightly  " are equal, and so are an empty interval code and
  // a NULL one.
  return !IsEqual(sched_name, o.sched_name, ind_sched_name, o.ind_sched_name, kText) ||
         !IsEqual(sched_type_cd, o.sched_type_cd, ind_sched_type_cd, o.ind_sched_type_cd, kText) ||
         !IsEqual(sched_interval_cd, o.sched_interval_cd, ind_sched_interval_cd, o.ind_sched_interval_cd, kText) ||
         !IsEqual(interval_val, o.interval_val, ind_interval_val, o.ind_interval_val, kNegNull) ||
         !IsEqual(start_dtm, o.start_dtm, ind_start_dtm, o.ind_start_dtm, 0) ||
         !IsEqual(end_dtm, o.end_dtm, ind_end_dtm, o.ind_end_dtm, 0);
}

CDOstrelSchedule::CDOstrelSchedule() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaSchedOid, &m_parmSchedOid, szCN_sched_oid, &tagBUF::ind_sched_oid, &tagBUF::sched_oid);
  DefineColumn<K::VarChar>(m_bcaSchedName, &m_parmSchedName, szCN_sched_name, &tagBUF::ind_sched_name,
                           &tagBUF::sched_name);
  DefineColumn<K::Char>(m_bcaSchedTypeCd, &m_parmSchedTypeCd, szCN_sched_type_cd, &tagBUF::ind_sched_type_cd,
                        &tagBUF::sched_type_cd);
  DefineColumn<K::Char>(m_bcaSchedIntervalCd, &m_parmSchedIntervalCd, szCN_sched_interval_cd,
                        &tagBUF::ind_sched_interval_cd, &tagBUF::sched_interval_cd);
  DefineColumn<K::SmallInt>(m_bcaIntervalVal, &m_parmIntervalVal, szCN_interval_val, &tagBUF::ind_interval_val,
                            &tagBUF::interval_val);
  DefineColumn<K::Timestamp>(m_bcaStartDtm, &m_parmStartDtm, szCN_start_dtm, &tagBUF::ind_start_dtm,
                             &tagBUF::start_dtm);
  DefineColumn<K::Timestamp>(m_bcaEndDtm, &m_parmEndDtm, szCN_end_dtm, &tagBUF::ind_end_dtm, &tagBUF::end_dtm);
  DefineColumn<K::VarChar>(m_bcaRunEndProcName, &m_parmRunEndProcName, szCN_run_end_proc_name,
                           &tagBUF::ind_run_end_proc_name, &tagBUF::run_end_proc_name);
  DefineColumn<K::SmallInt>(m_bcaRunHistoryTrimInd, &m_parmRunHistoryTrimInd, szCN_run_history_trim_ind,
                            &tagBUF::ind_run_history_trim_ind, &tagBUF::run_history_trim_ind);
  DefineColumn<K::SmallInt>(m_bcaRunHistoryMaxDays, &m_parmRunHistoryMaxDays, szCN_run_history_max_days,
                            &tagBUF::ind_run_history_max_days, &tagBUF::run_history_max_days);
  DefineColumn<K::SmallInt>(m_bcaSuspendInd, &m_parmSuspendInd, szCN_suspend_ind, &tagBUF::ind_suspend_ind,
                            &tagBUF::suspend_ind);
  FinishColumns();
  // Names NowAndUserID as the server initialisation statement of the insert; SetStmtAttr has to
  // keep a case for it.
  SetServerInitStmtID(InsertID, NowAndUserID);
}

void CDOstrelSchedule::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nsched_oid: ", row->ind_sched_oid, row->sched_oid, "NULL");
}

int16_t CDOstrelSchedule::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kByKey = "where sched_oid = :sched_oid ";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_schedule where sched_oid = :sched_oid ");
    case SelectAllID:
      return BuildSelectAll(stmt, "from ostrel_schedule order by sched_name ");
    case SelectReferencedID:
      // Written by hand because BuildSelectAll covers the schedule's own columns, while this reads
      // only keys from two other tables. The union drops a key that occurs in both. Only sched_oid
      // is bound, so the other fields of these rows hold nothing from the database.
      stmt.SetSQL(
          "select distinct(sched_oid) from ostrel_node_schedule union select distinct(sched_oid) from "
          "ostrel_node_rs_schedule",
          STMTTYPE::NONE);
      stmt.AddResultSetCol(nullptr, m_bcaSchedOid);
      SetRowBindOffset(stmt, 0);
      return 0;
    case InsertID:
      return BuildInsert(
          stmt,
          {&m_parmSchedName, &m_parmSchedTypeCd, &m_parmSchedIntervalCd, &m_parmIntervalVal, &m_parmStartDtm,
           &m_parmEndDtm, &m_parmRunEndProcName, &m_parmRunHistoryTrimInd, &m_parmRunHistoryMaxDays, &m_parmSuspendInd},
          OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      // The key is not part of the insert above. This statement targets sched_oid, using the name,
      // type and start time of the new row.
      return BuildIdentity(stmt, m_bcaSchedOid, {"sched_name", "sched_type_cd", "start_dtm"});
    case UpdateID:
      // suspend_ind is inserted but not updated here. Saving an edited schedule therefore cannot
      // undo a suspension set meanwhile through UpdateSuspendID.
      return BuildUpdate(
          stmt,
          {&m_parmSchedName, &m_parmSchedTypeCd, &m_parmSchedIntervalCd, &m_parmIntervalVal, &m_parmStartDtm,
           &m_parmEndDtm, &m_parmRunEndProcName, &m_parmRunHistoryTrimInd, &m_parmRunHistoryMaxDays},
          kByKey);
    case DeleteID:
      return BuildDelete(stmt, kByKey);
    case UpdateNameID:
      return BuildUpdate(stmt, {&m_parmSchedName}, kByKey);
    case UpdateSuspendID:
      return BuildUpdate(stmt, {&m_parmSuspendInd}, kByKey);
    default:
      return 0;
  }
}

int16_t CDOstrelSchedule::Retrieve(uint64_t& count) {
  bool canceled = false;
  // Loads all schedules, ordered by name through SelectAllID. The overload with a key loads one.
  return RetrieveRowsText(SelectAllID, count, canceled, [] { return std::string("Error retrieving schedules"); });
}

int16_t CDOstrelSchedule::Retrieve(int32_t schedOid, uint64_t& count) {
  // The key goes into the bind row field named by the member pointers, and also replaces %1!d! in
  // the error text.
  return RetrieveByKey(SelectID, &tagBUF::ind_sched_oid, &tagBUF::sched_oid, schedOid, count,
                       "Error retrieving schedule, sched_oid: %1!d!");
}

int16_t CDOstrelSchedule::RetrieveReferenced(uint64_t& count) {
  bool canceled = false;
  return RetrieveRowsText(
      SelectReferencedID, count, canceled, [] { return std::string("Error retrieving referenced schedules"); },
      "RetrieveReferenced");
}

int32_t CDOstrelSchedule::GetReferencedSchedules(std::set<int32_t>& keys) {
  // Fills keys with the schedules used by at least one node. On -1 the set is empty too, so a
  // caller that deletes unreferenced schedules must test the return value first, or it would take
  // every schedule as unused.
  keys.clear();
  uint64_t count = 0;
  int16_t rc = RetrieveReferenced(count);
  // SQL_NO_DATA means that nothing refers to a schedule, which is a valid empty result and not an
  // error.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
  for (uint64_t i = 0; i < RowCount(); ++i) {
    const tagBUF* r = GetRow(i);
    if (r && r->ind_sched_oid != SQL_NULL_DATA) keys.insert(r->sched_oid);
  }
  return 0;
}

int16_t CDOstrelSchedule::DeleteScheduleFromRowID(uint64_t rowID) {
  // The row and its index are both looked up before the delete, so an unknown ID returns -1
  // without touching the database.
  tagBUF* r = GetRowFromID(rowID);
  uint64_t index = GetRowNumberFromID(rowID);
  if (!r || index == qvdo::None) return -1;
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, r, DeleteID, 0);
  if (QVSqlFailed(rc)) return rc;
  // The row leaves memory only after the database confirmed exactly one deleted row. With a count
  // of 0 the result is -1 and the row stays in the set.
  if (affected != 1) return -1;
  DiscardRow(index);
  return rc;
}

int16_t CDOstrelSchedule::UpdateScheduleNameFromRowID(const char* name, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  // The name is put in the row first because the update reads its parameters from there.
  // UpdateNameID writes only sched_name, so other unsaved edits in the row are not stored. If the
  // update fails, the row still holds the new name.
  SetCol(r->ind_sched_name, r->sched_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateNameID, 0);
}
