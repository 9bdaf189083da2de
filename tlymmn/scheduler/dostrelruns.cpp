/*
 * Builds the select for the run history of one schedule or of all schedules and reads the rows
 * through the base class.
 */
#include "tlymmn/scheduler/dostrelruns.h"

#include "qvcom/base/qvformat.h"

CDOstrelRuns::CDOstrelRuns(int32_t schedOid, CQVTr* tr) : CDOstrelRun(tr), m_nSchedOid(schedOid) {
  // The select names one schedule or none: built again for each read.
  SetRebuild(SelectID, true);
}

int16_t CDOstrelRuns::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  if (id != SelectID) return CDOstrelRun::SetStmtAttr(stmt, id, row);
  // A negative id selects without a parameter; run_oid settles the order of runs that share a
  // start time.
  if (m_nSchedOid < 0) return BuildSelectAll(stmt, "from ostrel_run order by run_start_dtm desc, run_oid desc");
  return BuildSelectAll(stmt, "from ostrel_run where sched_oid = :sched_oid order by run_start_dtm desc, run_oid desc");
}

int16_t CDOstrelRuns::RetrieveRuns(uint64_t& count) {
  tagBUF* b = GetBindRow();
  // Zeroed before the early return, so a call that finds no bind row reports no runs.
  count = 0;
  if (!b) return -1;
  SetColOrNull(b->ind_sched_oid, b->sched_oid, m_nSchedOid);
  bool canceled = false;
  const int32_t id = m_nSchedOid;
  return RetrieveRowsText(SelectID, count, canceled,
                          [&] { return QVFormatMessage("Error retrieving runs for schedule %1!d!", {id}); });
}
