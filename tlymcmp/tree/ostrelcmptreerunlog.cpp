// The run log of a scheduled tree task: the items' run rows at the start and
// the tree's run statistics at the end, each written in one transaction.
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymrdo/tables/ostrelcomparisonrun.h"
#include "tlymrdo/tables/ostrelcomparisonrunside.h"
#include "tlymrdo/tables/ostrelnoderun.h"
#include "tlymrdo/tables/ostrelnoderunside.h"

namespace {
// The same flags must go to AcquireRepository and to the matching ReleaseRepository.
constexpr unsigned long kRunLogFlags = DSPOOL::Whole | DSPOOL::IgnoreStop;

void LogRunError(const char* pattern, int32_t runID) {
  const std::string id = std::to_string(runID);
  CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage(pattern, {id.c_str()}).c_str());
}

// The write of the run log runs without the worker's stop checks.
class CRunLogNoStop {
 public:
  CRunLogNoStop() : m_pThread(CQVThread::GetWorkerThread()) {
    if (m_pThread) m_pThread->PushStopSignaledCheck(false);
  }
  // Undoes the push on every way out of the scope, so the worker's earlier stop checking comes
  // back even after an early return.
  ~CRunLogNoStop() {
    if (m_pThread) m_pThread->PopStopSignaledCheck();
  }

 private:
  // Null when the caller is not a worker thread; both ends then do nothing.
  CQVThread* m_pThread;
};

// 0 and 1 are ODBC's success and success with info. SQL_NO_DATA does not pass, so LogRunEnd tests
// for it separately.
bool RunWriteOk(int16_t rc) { return rc == 0 || rc == 1; }
}  // namespace

// Copies the pending set under its lock, so that the repository work runs without holding it.
int32_t COstrelCmpTree::LogRunStartComparison(int32_t runID) {
  std::vector<NODE*> nodes;
  {
    std::lock_guard g(m_csPending);
    nodes.assign(m_setPending.begin(), m_setPending.end());
  }
  return LogRunStart(nodes, runID);
}

int32_t COstrelCmpTree::LogRunStartSynchronize(const std::vector<NODE*>& nodes, int32_t runID) {
  return LogRunStart(nodes, runID);
}

// Writes the run's script settings in a transaction of its own, then the item rows through
// LogRunStart. The result speaks for the settings row only. With a negative run ID or no
// connection, neither part is written.
int32_t COstrelCmpTree::LogRunStartGenerateSyncScript(const tagGenFolderSyncScriptData& data,
                                                      const std::vector<NODE*>& nodes, int32_t runID) {
  if (runID < 0) return -1;
  COstrelDsRepository* repo = COstrelComFcd::Get()->AcquireRepository(kRunLogFlags);
  if (!repo) {
    LogRunError("Failed to acquire connection to repository to log generate sync script run start info for run_oid "
                "%1!d!. Item run info  will not be saved to repository",
                runID);
    return -1;
  }
  // Where the script goes, as the target side's options say.
  const GENSYNCSCRIPT& o = data.GetOptions();
  CRunLogNoStop noStop;
  CDOstrelNodeRun run;
  auto* r = run.AddRow();
  // Starts as a failure, so that a row that could not be added ends in the rollback branch.
  int16_t rc = -1;
  if (r) {
    run.SetColOrNull(r->ind_run_oid, r->run_oid, runID);
    run.SetColOrNull(r->ind_keep_work_file_ind, r->keep_work_file_ind, int16_t(o.m_bKeepWorkFiles ? 1 : 0));
    run.SetCol(r->ind_work_folder_path, r->work_folder_path, o.GetOutputFolder().c_str());
    run.SetCol(r->ind_output_file_path, r->output_file_path, o.m_strOutputPath.c_str());
    run.SetRowStatus(r, ROW_STATUS::NewModified);
    run.SetTransObject(repo);
    int64_t affected = 0;
    rc = run.UpdateRow(affected, r, CDOstrelNodeRun::InsertID, 0);
  }
  // The commit is tried only after a successful write, and a failed commit is rolled back as well.
  // Setting rc to 0 folds success with info into plain success for the return value.
  if (RunWriteOk(rc) && QVSqlOk(repo->Commit())) {
    rc = 0;
  } else {
    repo->Rollback();
    LogRunError("Failed to log items generate sync script run start info for run_oid %1!d!", runID);
  }
  // The row set must let go of the connection before it returns to the pool.
  run.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(repo, kRunLogFlags);
  // Called after the release because LogRunStart acquires a connection itself; this way the two
  // are not held at once.
  LogRunStart(nodes, runID);
  return rc == 0 ? 0 : -1;
}

// Builds all rows in memory first, so that the connection is held only for the write, and a
// failure to add a row leaves the repository untouched. A failed write is logged but still returns
// 0; -1 means that no write was tried.
int32_t COstrelCmpTree::LogRunStart(const std::vector<NODE*>& nodes, int32_t runID) {
  if (runID < 0) return -1;
  CDOstrelComparisonRun runs;
  CDOstrelComparisonRunSide sides;
  for (const NODE* node : nodes) {
    const char* type = node->GetSyncID(VIEWID::DETAIL).GetTlymatchCmpType().GetCD();
    const int32_t cmprsn = m_fnCmprsnOid ? m_fnCmprsnOid(node) : -1;
    auto* r = runs.AddRow();
    if (!r) {
      LogRunError("Items run start info for run_oid %1!d! will not be logged to repository due to error", runID);
      return -1;
    }
    runs.SetColOrNull(r->ind_run_oid, r->run_oid, runID);
    runs.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, type);
    runs.SetColOrNull(r->ind_cmprsn_oid, r->cmprsn_oid, cmprsn);
    // LogRunEndItems looks for this status at the end to find the items whose comparison never
    // ran.
    runs.SetCol(r->ind_run_status_cd, r->run_status_cd, RUN_STATUS::Pending.GetCD());
    runs.SetRowStatus(r, ROW_STATUS::NewModified);
    // Equal result set IDs need one side row, different ones a row from each point of view: 12 and
    // 12 gives 12/12, while 12 and 15 gives 12/15 and 15/12.
    const int distinct = node->IsSameRsOid() ? 1 : 2;
    for (int side = 0; side < distinct; ++side) {
      auto* s = sides.AddRow();
      if (!s) {
        LogRunError("Items run start info for run_oid %1!d! will not be logged to repository due to error", runID);
        return -1;
      }
      sides.SetColOrNull(s->ind_run_oid, s->run_oid, runID);
      sides.SetCol(s->ind_cmp_type_cd, s->cmp_type_cd, type);
      sides.SetColOrNull(s->ind_cmprsn_oid, s->cmprsn_oid, cmprsn);
      sides.SetColOrNull(s->ind_rs_oid, s->rs_oid, node->GetRsOid(side));
      // The exclusive or with 1 turns side 0 into 1 and 1 into 0.
      sides.SetColOrNull(s->ind_rs_oid_other, s->rs_oid_other, node->GetRsOid(side ^ 1));
      sides.SetRowStatus(s, ROW_STATUS::NewModified);
    }
  }
  COstrelDsRepository* repo = COstrelComFcd::Get()->AcquireRepository(kRunLogFlags);
  if (!repo) {
    LogRunError("Failed to acquire connection to repository to log items run start for run_oid %1!d!. Items run start "
                "info will not be saved to repository",
                runID);
    return -1;
  }
  CRunLogNoStop noStop;
  runs.SetTransObject(repo);
  sides.SetTransObject(repo);
  int64_t affected = 0;
  // An empty row set counts as success, so a call without nodes just commits nothing.
  int16_t rc = runs.RowCount() ? runs.Update(affected, CDOstrelComparisonRun::InsertPendingID) : 0;
  // The side rows follow only if the run rows went in. The one commit below covers both tables, so
  // items never appear with just half of their rows.
  if (RunWriteOk(rc) && sides.RowCount()) rc = sides.Update(affected, CDOstrelComparisonRunSide::InsertID);
  if (RunWriteOk(rc) && QVSqlOk(repo->Commit())) {
    rc = 0;
  } else {
    repo->Rollback();
    LogRunError("Failed to log items run start detail for run_oid %1!d!. Items run start detail is not saved to "
                "repository",
                runID);
  }
  sides.ClearTransObject();
  runs.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(repo, kRunLogFlags);
  return 0;
}

// Closes the run rows of items that never ran. It copies the items under the map lock, looks up
// their keys without it, then updates them one by one on the caller's connection, which must have
// no write open because each step here rolls back or commits.
void COstrelCmpTree::LogRunEndItems(COstrelDsRepository* repo, int32_t runID) {
  // The items with their states, each node with a use while it is read.
  struct tagItemEnd {
    NODE* node;
    const RUN_STATUS* status;
    int32_t cmprsn = -1;
    std::string type;
  };
  std::vector<tagItemEnd> items;
  {
    std::lock_guard m(m_csItemMap);
    for (const auto& [node, rowID] : m_mapItems) {
      const tagBUF* row = m_do.GetRow(rowID);
      // Only an item in error is closed as Error; any other state gives Canceled. For a completed
      // item this does no harm, since the status is written only where the stored row is still
      // Pending.
      const bool failed = row && row->task_status && row->task_status->Is(TASK_STATUS::ERR);
      // Taken while the map is locked, so the node outlives a removal that happens before its type
      // and ID are read below.
      node->Acquire();
      items.push_back({node, failed ? &RUN_STATUS::Error : &RUN_STATUS::Canceled, -1, {}});
    }
  }
  for (tagItemEnd& i : items) {
    i.type = i.node->GetSyncID(VIEWID::DETAIL).GetTlymatchCmpType().GetCD();
    i.cmprsn = m_fnCmprsnOid ? m_fnCmprsnOid(i.node) : -1;
    i.node->Release();
    i.node = nullptr;
  }
  // The rows still as the run's start wrote them: their comparisons never
  // ran (they failed to start, or the task stopped first). Each is read,
  // the read ended, then written and committed: see LogRunEnd.
  CDOstrelComparisonRun runs;
  runs.SetTransObject(repo);
  bool failed = false;
  for (const tagItemEnd& i : items) {
    uint64_t count = 0;
    int16_t rc = runs.Retrieve(runID, i.type.c_str(), i.cmprsn, count);
    // Ends the read only; the row fetched into runs is still used below.
    repo->Rollback();
    auto* r = RunWriteOk(rc) && count > 0 ? runs.GetRow(0) : nullptr;
    // Skips an item with no stored row, a null status or any status other than Pending, so that a
    // result already written is not overwritten.
    if (!r || r->ind_run_status_cd == SQL_NULL_DATA ||
        !RUN_STATUS::GetFromCD(r->run_status_cd).Is(RUN_STATUS::Pending))
      continue;
    runs.SetCol(r->ind_run_status_cd, r->run_status_cd, i.status->GetCD());
    runs.SetRowStatus(r, ROW_STATUS::DataModified);
    int64_t affected = 0;
    rc = runs.UpdateRow(affected, r, CDOstrelComparisonRun::UpdateEndID, 0);
    // Each item is committed by itself, so one failure does not undo the others. Failures are
    // remembered and logged once after the loop.
    if (!RunWriteOk(rc) || QVSqlFailed(repo->Commit())) {
      repo->Rollback();
      failed = true;
    }
  }
  if (failed) LogRunError("Failed to log the end of the items that did not run for run_oid %1!d!", runID);
  runs.ClearTransObject();
}

// Writes the tree's totals as one node run row and two side rows, after closing the leftover
// items. The node run row may already exist, as LogRunStartGenerateSyncScript inserts one, so it
// is read first and then updated or inserted.
int32_t COstrelCmpTree::LogRunEnd(int32_t runID) {
  if (runID < 0) return -1;
  COstrelDsRepository* repo = COstrelComFcd::Get()->AcquireRepository(kRunLogFlags);
  if (!repo) {
    LogRunError("Failed to acquire connection to repository to log items run end info for run_oid %1!d!. Item run end "
                "info will not be saved to repository",
                runID);
    return -1;
  }
  CRunLogNoStop noStop;
  // Runs before the totals are begun, because it commits and rolls back on this same connection.
  LogRunEndItems(repo, runID);
  CDOstrelNodeRun run;
  run.SetTransObject(repo);
  uint64_t count = 0;
  int16_t rc = run.Retrieve(runID, count);
  // The read ends before the write: on SQLite a transaction that read cannot
  // write once another session (the run log's writer, say) has committed
  // since, and the driver retries such a write until its lock time-out.
  repo->Rollback();
  // No data, or a good read with zero rows, means insert. Any other failed read is a real error
  // and leaves without writing, as it is unknown whether the row exists.
  const bool isNew = rc == SQL_NO_DATA || (RunWriteOk(rc) && count == 0);
  if (!isNew && !RunWriteOk(rc)) {
    run.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(repo, kRunLogFlags);
    return -1;
  }
  auto* r = isNew ? run.AddRow() : run.GetRow(0);
  if (isNew) {
    // The run ID is set only on a new row; an existing one already has it from the read.
    run.SetColOrNull(r->ind_run_oid, r->run_oid, runID);
    run.SetRowStatus(r, ROW_STATUS::NewModified);
  } else {
    run.SetRowStatus(r, ROW_STATUS::DataModified);
  }
  // Rows on one side only are differences as much as rows that differ.
  run.SetColOrNull(r->ind_has_row_dif, r->has_row_dif, GetHasDifferencesCount());
  run.SetColOrNull(r->ind_has_row_same, r->has_row_same, GetHasRowSameDifCount(1));
  run.SetColOrNull(r->ind_item_not_compared, r->item_not_compared, GetNotComparedCount());
  run.SetColOrNull(r->ind_item_count, r->item_count, static_cast<int32_t>(GetAllCount()));
  run.SetColOrNull(r->ind_item_pending, r->item_pending, GetPendingCount());
  run.SetColOrNull(r->ind_item_canceled, r->item_canceled, GetCanceledCount());
  run.SetColOrNull(r->ind_item_error, r->item_error, GetErrorCount());
  run.SetColOrNull(r->ind_item_complete, r->item_complete, GetCompleteCount());
  run.SetColOrNull(r->ind_item_complete_ins_upd_pass, r->item_complete_ins_upd_pass,
                   GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass));
  CDOstrelNodeRunSide sides;
  // Both sides are written even if their result set IDs are equal, unlike the side rows of
  // LogRunStart.
  for (int side = 0; side < 2; ++side) {
    auto* s = sides.AddRow();
    // Leaves fewer than two side rows, which the checks before the commit turn into a rollback.
    if (!s) break;
    NODE* node = GetNode();
    sides.SetColOrNull(s->ind_run_oid, s->run_oid, runID);
    sides.SetColOrNull(s->ind_rs_oid, s->rs_oid, node ? node->GetRsOid(side) : -1);
    sides.SetColOrNull(s->ind_rs_oid_other, s->rs_oid_other, node ? node->GetRsOid(side ^ 1) : -1);
    sides.SetColOrNull(s->ind_has_row_new, s->has_row_new, GetHasRowNewCount(side));
    // The second argument is the update type: 0 deleted, 1 inserted, 2 updated. The error counts
    // below use the same numbers.
    sides.SetColOrNull(s->ind_has_row_del, s->has_row_del, GetHasRowUpdCount(side, 0));
    sides.SetColOrNull(s->ind_has_row_ins, s->has_row_ins, GetHasRowUpdCount(side, 1));
    sides.SetColOrNull(s->ind_has_row_upd, s->has_row_upd, GetHasRowUpdCount(side, 2));
    sides.SetColOrNull(s->ind_has_row_upd_error_del, s->has_row_upd_error_del, GetHasRowUpdErrorCount(side, 0));
    sides.SetColOrNull(s->ind_has_row_upd_error_ins, s->has_row_upd_error_ins, GetHasRowUpdErrorCount(side, 1));
    sides.SetColOrNull(s->ind_has_row_upd_error_upd, s->has_row_upd_error_upd, GetHasRowUpdErrorCount(side, 2));
    sides.SetColOrNull(s->ind_has_row_updates_error, s->has_row_updates_error, GetHasRowUpdatesErrorCount(side));
    sides.SetColOrNull(s->ind_has_col_new, s->has_col_new, GetHasColNewCount(side));
    // This count takes no side, so both rows get the same call's value.
    sides.SetColOrNull(s->ind_has_col_ignore, s->has_col_ignore, GetHasColIgnoreCount());
    sides.SetColOrNull(s->ind_has_col_exclude, s->has_col_exclude, GetHasColExcludeCount(side));
    sides.SetRowStatus(s, ROW_STATUS::NewModified);
  }
  sides.SetTransObject(repo);
  int64_t affected = 0;
  rc = run.UpdateRow(affected, r, isNew ? CDOstrelNodeRun::InsertID : CDOstrelNodeRun::UpdateID, 0);
  if (RunWriteOk(rc) && sides.RowCount() == 2) rc = sides.Update(affected, CDOstrelNodeRunSide::InsertID);
  // The row count is tested again because skipping the side rows leaves rc successful. Without
  // this test a node run row would be committed without its sides.
  if (RunWriteOk(rc) && sides.RowCount() == 2 && QVSqlOk(repo->Commit())) {
    rc = 0;
  } else {
    repo->Rollback();
    LogRunError("Failed to log items run end info for run_oid %1!d!. Items run end info will not be saved to "
                "repository",
                runID);
  }
  sides.ClearTransObject();
  run.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(repo, kRunLogFlags);
  // As in LogRunStart, a write that was rolled back is logged and still returns 0; -1 is kept for
  // a bad run ID, no connection or a failed read.
  return 0;
}
