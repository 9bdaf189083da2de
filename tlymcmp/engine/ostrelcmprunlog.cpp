// The statistics of a recorded run (one that carries a run id) in the
// repository's run tables: one row per run and comparison, one per side,
// written when the comparison begins and again when it ends.
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymrdo/tables/ostrelcomparisonrun.h"
#include "tlymrdo/tables/ostrelcomparisonrunside.h"
#include "tlymmn/workspace/node.h"

namespace {

// A count of -1 (not counted) is written as NULL.
int32_t Count(int64_t n) { return n < 0 ? -1 : static_cast<int32_t>(n); }

// Stop checking of the calling worker off for the scope: a cancel must not
// leave half-written statistics.
struct NoStopCheck {
  // Fetched once, so that the destructor pops from the same worker the constructor pushed to.
  // Outside a worker thread it is null and the guard does nothing.
  CQVThread* t = CQVThread::GetWorkerThread();
  NoStopCheck() {
    if (t) t->PushStopSignaledCheck(false);
  }
  ~NoStopCheck() {
    if (t) t->PopStopSignaledCheck();
  }
};

}  // namespace

// Checks in order: the error limit, then the status the code maps to, then the rows. A synchronize
// of 500 rows whose code maps to Completed still ends as Error if one row is marked SyncFailed on
// the target side. Without a synchronize the marks are not looked at.
const RUN_STATUS& COstrelCmpDyn::EndStatus(int32_t rc, int target, bool synchronized) const {
  // Past its error limit the synchronize stopped writing: the item failed,
  // as the run that holds it says, although the code carries the stop's bit.
  if (rc == COstrelSyncExec::ErrorLimitExceeded) return RUN_STATUS::Error;
  const RUN_STATUS& status = RUN_STATUS::GetFromLRC(rc);
  // So did one whose target refused rows below that limit.
  if (synchronized && status.Is(RUN_STATUS::Completed))
    for (uint64_t id = 0; id < GetItemCountBase(); ++id)
      if (const tagCmpResult* r = GetCmpResult(id); r && r->m_cSync[target & 1] == tagCmpResult::SyncFailed)
        return RUN_STATUS::Error;
  return status;
}

// Writes the run row and its two side rows in one transaction. Returns -1 if no connection is
// acquired, the read fails or a side row cannot be added; a failed commit is only logged. Both
// callers ignore the result, so a logging problem does not change the outcome of the comparison.
int32_t COstrelCmpDyn::LogRun(const tagRetParam& param, int32_t rc, bool start) {
  if (param.m_nRunId < 0) return 0;
  // The connection must be released with the same flags it was acquired with, so each exit below
  // passes this constant.
  const unsigned long flags = DSPOOL::Whole | DSPOOL::IgnoreStop;
  COstrelDsRepository* repo = COstrelComFcd::Get()->AcquireRepository(flags);
  if (!repo) {
    const std::string id = std::to_string(param.m_nRunId);
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to acquire connection to repository to log item info for "
                                                    "run_oid %1!d!. Item run info will not be saved to repository",
                                                    {id.c_str()})
                                        .c_str());
    return -1;
  }
  // Declared before the first read and alive until the method returns, so it covers the retrieve,
  // both writes and the commit.
  NoStopCheck noStop;
  const int32_t cmprsn = GetRunCmprsnOid();
  const char* type = GetCmpType().GetCD();
  CDOstrelComparisonRun run;
  run.SetTransObject(repo);
  uint64_t n = 0;
  const int16_t read = run.Retrieve(param.m_nRunId, type, cmprsn, n);
  // The read ends before the write: on SQLite a transaction that read cannot
  // write once another session has committed since, and the driver retries
  // such a write until its lock time-out.
  repo->Rollback();
  if (read != 0 && read != 1 && read != SQL_NO_DATA) {
    run.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(repo, flags);
    return -1;
  }
  // The row is looked up by run, comparison type and comparison. It can be new at the end as well,
  // when the row for the beginning was not saved.
  const bool isNew = read == SQL_NO_DATA;
  CDOstrelComparisonRun::tagBUF* r = isNew ? run.AddRow() : run.GetRow(0);
  const SYNCITEM_DATA* sync = param.m_pSyncItem;
  // Without a synchronize the target is nominally side 1, but each use below also requires a sync
  // item.
  const int target = sync ? sync->GetTargetSide() & 1 : 1;
  // The delete pass of a synchronise leaves a finished row alone unless it
  // changed something on the target.
  if (sync && sync->GetOp() == SYNCDATAOP::Del && !isNew && r->ind_run_end_dtm != SQL_NULL_DATA &&
      (!sync->HasUpdType() || GetRowNewCount(target) == 0)) {
    // Finished means that the end time is not NULL. Rows found only on the target are what a
    // delete pass removes, so a count of 0 means it changed nothing; -1, not counted, does not
    // pass for 0 and the row is written.
    run.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(repo, flags);
    return 0;
  }
  // The key columns are filled only for a new row; an existing one was found by these same values.
  if (isNew) {
    run.SetColOrNull(r->ind_run_oid, r->run_oid, param.m_nRunId);
    run.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, type);
    run.SetColOrNull(r->ind_cmprsn_oid, r->cmprsn_oid, cmprsn);
  }
  run.SetCol(r->ind_run_status_cd, r->run_status_cd,
             start ? RUN_STATUS::Started.GetCD() : EndStatus(rc, target, sync != nullptr).GetCD());
  // The pass code is set only for the insert and update pass of an item that also deletes, while
  // the target has rows of its own. In other cases it is reset to NULL, which also clears a code
  // left by an earlier write.
  const bool insUpdPass = sync && sync->GetOp() == SYNCDATAOP::InsUpd && sync->IsUpdType(SYNCITEM_UPDTYPE::Del) &&
                          GetRowNewCount(target) > 0;
  if (insUpdPass)
    run.SetCol(r->ind_upd_pass_cd, r->upd_pass_cd, SYNCDATAOP::InsUpd.GetCD());
  else
    r->ind_upd_pass_cd = SQL_NULL_DATA;
  // Index 0 counts what differs, index 1 what is the same.
  run.SetColOrNull(r->ind_row_count_dif, r->row_count_dif, Count(GetRowSameDifCount(0)));
  run.SetColOrNull(r->ind_row_count_same, r->row_count_same, Count(GetRowSameDifCount(1)));
  // The cast through int16_t turns a 16-bit value of 0xFFFF into -1, which is then written as NULL
  // like the other uncounted values.
  run.SetColOrNull(r->ind_col_count_dif, r->col_count_dif, int32_t{static_cast<int16_t>(GetColSameDifCount(0))});
  run.SetColOrNull(r->ind_col_count_same, r->col_count_same, int32_t{static_cast<int16_t>(GetColSameDifCount(1))});
  std::vector<tagColPair> key;
  // Only the returned number of key columns is recorded; the vector is just there to receive the
  // pairs.
  run.SetColOrNull(r->ind_col_count_key, r->col_count_key, static_cast<int32_t>(GetEffectiveKey(key)));

  // What a synchronize wrote to its target, row by row as each one ended:
  // deletes, inserts, updates, and those that failed, in that order.
  int32_t written[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
  // The counts stay -1, so NULL, at the beginning and for a plain comparison. At the end of a
  // synchronize they start from 0, so that "wrote nothing" differs from "did not write".
  if (sync && !start) {
    for (auto& w : written)
      for (int32_t& n : w) n = 0;
    for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
      const tagCmpResult* res = GetCmpResult(id);
      if (!res) continue;
      const char mark = res->m_cSync[target];
      // Rows still queued or never marked are skipped, so after a stop only rows that were really
      // tried are counted.
      if (mark != tagCmpResult::SyncApplied && mark != tagCmpResult::SyncFailed) continue;
      // This name hides the comparison type code of the outer scope, which the side rows below
      // still use.
      const SYNCITEM_UPDTYPE& type = res->GetUpdType(target);
      const int t = type.Is(SYNCITEM_UPDTYPE::Del) ? 0 : type.Is(SYNCITEM_UPDTYPE::Ins) ? 1 : 2;
      // The first index is 0 for applied and 1 for failed, the second is the kind. An applied
      // insert raises written[0][1], a failed delete written[1][0].
      ++written[mark == tagCmpResult::SyncApplied ? 0 : 1][t];
    }
  }
  CDOstrelComparisonRunSide sides;
  for (int s : {0, 1}) {
    CDOstrelComparisonRunSide::tagBUF* row = sides.AddRow();
    // Nothing has been written yet at this point, and the side store has no connection so far, so
    // detaching the run store is enough.
    if (!row) {
      run.ClearTransObject();
      COstrelComFcd::Get()->ReleaseRepository(repo, flags);
      return -1;
    }
    sides.SetColOrNull(row->ind_run_oid, row->run_oid, param.m_nRunId);
    sides.SetCol(row->ind_cmp_type_cd, row->cmp_type_cd, type);
    sides.SetColOrNull(row->ind_cmprsn_oid, row->cmprsn_oid, cmprsn);
    sides.SetColOrNull(row->ind_rs_oid, row->rs_oid, GetRsOid(s));
    // Each side row also names the opposite result set: for side 0 that is side 1, and the other
    // way round.
    sides.SetColOrNull(row->ind_rs_oid_other, row->rs_oid_other, GetRsOid(s ^ 1));
    sides.SetColOrNull(row->ind_row_count_new, row->row_count_new, Count(GetRowNewCount(s)));
    sides.SetColOrNull(row->ind_row_count_side, row->row_count_side, static_cast<int32_t>(GetRowCount(s)));
    sides.SetColOrNull(row->ind_col_count_side, row->col_count_side, int32_t{GetResultSetColCount(s)});
    sides.SetColOrNull(row->ind_col_count_exclude, row->col_count_exclude, int32_t{GetColExcludeSelCount(s)});
    // Write counts belong to the target alone; the other side gets -1 and thus NULL.
    const bool isTarget = sync && s == target;
    sides.SetColOrNull(row->ind_row_count_del, row->row_count_del, isTarget ? written[0][0] : -1);
    sides.SetColOrNull(row->ind_row_count_ins, row->row_count_ins, isTarget ? written[0][1] : -1);
    sides.SetColOrNull(row->ind_row_count_upd, row->row_count_upd, isTarget ? written[0][2] : -1);
    sides.SetColOrNull(row->ind_row_count_upd_error_del, row->row_count_upd_error_del, isTarget ? written[1][0] : -1);
    sides.SetColOrNull(row->ind_row_count_upd_error_ins, row->row_count_upd_error_ins, isTarget ? written[1][1] : -1);
    sides.SetColOrNull(row->ind_row_count_upd_error_upd, row->row_count_upd_error_upd, isTarget ? written[1][2] : -1);
  }
  sides.SetTransObject(repo);
  // The choice depends on whether the row exists, not on the phase alone: an end without a stored
  // beginning uses InsertEndID, a repeated beginning UpdateStartID.
  const int stmt = isNew ? (start ? CDOstrelComparisonRun::InsertStartID : CDOstrelComparisonRun::InsertEndID)
                         : (start ? CDOstrelComparisonRun::UpdateStartID : CDOstrelComparisonRun::UpdateEndID);
  int64_t affected = 0;
  // The side rows are tried only if the run row was written. They follow the same new or existing
  // choice, so the two tables must be kept in step.
  int16_t wrc = run.UpdateRow(affected, r, stmt, 0);
  if (wrc == 0 || wrc == 1)
    wrc = sides.Update(affected, isNew ? CDOstrelComparisonRunSide::InsertID : CDOstrelComparisonRunSide::UpdateID);
  // One commit covers both tables; if either write failed, both are rolled back and the loss is
  // logged.
  if (!repo->CommitOrRollback(wrc == 0 || wrc == 1)) {
    const std::string id = std::to_string(param.m_nRunId);
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to log item run end info for run_oid %1!d!. Item run end "
                                                    "info will not be saved to repository",
                                                    {id.c_str()})
                                        .c_str());
  }
  // The stores let go of the connection before it goes back to the pool.
  sides.ClearTransObject();
  run.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(repo, flags);
  return 0;
}

void COstrelCmpDyn::OnCompareBegin(CQVThread*, const tagRetParam& param) {
  // The code 0 is not evaluated here, as a beginning is recorded as Started.
  if (param.m_nRunId >= 0) LogRun(param, 0, true);
}

void COstrelCmpDyn::OnCompareEnding(CQVThread*, const tagRetParam& param, int32_t rc) {
  if (param.m_nRunId >= 0) LogRun(param, rc, false);
}

// Logs one status line on the outcome. With no differences it gives the number of equal rows, or
// "empty" if there are none.
void COstrelCmpDyn::LogTaskResults(const char* taskLabel, const char* text) {
  const std::string link = GetNode() ? GetNode()->GetNodeName() : std::string();
  const std::string kind = "data";
  const int64_t same = GetRowSameDifCount(1);
  const std::string sameText = std::to_string(same);
  std::string line;
  if (IsCompared() && HasNoRowNewDif()) {
    line = same > 0 ? QVFormatMessage("%1!s! %2!s! %3!s! %4!s!. No differences found (%5!d! rows)",
                                      {taskLabel, link.c_str(), kind.c_str(), text, sameText.c_str()})
                    : QVFormatMessage("%1!s! %2!s! %3!s! %4!s!. No differences found (empty)",
                                      {taskLabel, link.c_str(), kind.c_str(), text});
  } else {
    // New rows are given per side, side 0 first. Counts of 2 and 0 new, 5 different and 93 same
    // read "new 2/0, different 5, same 93".
    const std::string n0 = std::to_string(GetRowNewCount(0)), n1 = std::to_string(GetRowNewCount(1)),
                      dif = std::to_string(GetRowSameDifCount(0));
    line = QVFormatMessage(
        "%1!s! %2!s! %3!s! %4!s!. Differences were found. Rows: new %5!d!/%6!d!, different %7!d!, same %8!d!",
        {taskLabel, link.c_str(), kind.c_str(), text, n0.c_str(), n1.c_str(), dif.c_str(), sameText.c_str()});
  }
  CQVMsg::Get().Log(LOGTYPE::STATUS, line.c_str());
}
