/*
 * Supplies the shared schedule attachment class with the SQL and messages for ostrel_node_schedule
 * and adds the lookups by whole key. Both lookups go through RetrieveEx, which puts the key into
 * the bind row and runs the statement id it is given. That id alone decides whether a missing
 * attachment gives no row or a row with NULLs.
 */
#include "tlymrdo/tables/ostrelnodeschedule.h"

#include "qvcom/base/qvformat.h"

namespace {
// The strings match the members of tagParts by position, so two swapped strings would still
// compile. The outer join tests osns.node_no in its ON condition; in the where clause that test
// would drop the tasks with nothing attached.
const CDOstrelNodeTaskSchedule<TDOstrelNodeSchedule>::tagParts kNodeScheduleParts = {
    "ostrel_node_schedule",
    "osns",
    "where node_no = :node_no and sync_cd = :sync_cd and task_type_cd = :task_type_cd",
    "from ostrel_node osn, { oj ostrel_syncid_task_type osstt LEFT OUTER JOIN ostrel_node_schedule osns ON "
    "osstt.sync_cd = osns.sync_cd and osstt.task_type_cd = osns.task_type_cd and osns.node_no = :node_no } where "
    "osn.node_no = :node_no and osstt.sync_cd = :sync_cd and osstt.task_type_cd = :task_type_cd",
    "from ostrel_node_schedule osns, ostrel_schedule oss, ostrel_node osn where oss.sched_name = :sched_name and "
    "oss.sched_oid = osns.sched_oid and osns.node_no = osn.node_no",
    "Error retrieving schedules for comparison root %1!d!",
    "Error retrieving schedules for sched oid %1!d!",
    "Error retrieving info for schedule '%1!s!'",
};
}  // namespace

// The empty list means that no integer key columns stand between node_no and sync_cd.
CDOstrelNodeSchedule::CDOstrelNodeSchedule() : CDOstrelNodeTaskSchedule(nullptr, kNodeScheduleParts) { DefineRow({}); }

int16_t CDOstrelNodeSchedule::RetrieveEx(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count,
                                         int id) {
  tagBUF* b = GetBindRow();
  // Cleared ahead of the first return, so a caller that gets -1 does not read an old count.
  count = 0;
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, nodeNo);
  SetCol(b->ind_sync_cd, b->sync_cd, syncCd);
  SetCol(b->ind_task_type_cd, b->task_type_cd, taskTypeCd);
  // A std::string cannot be built from null, so a null code becomes empty text, for the message
  // only; SetCol above received the original pointers.
  std::string sync = syncCd ? syncCd : "", task = taskTypeCd ? taskTypeCd : "";
  bool canceled = false;
  return RetrieveRowsText(
      id, count, canceled,
      [&] {
        return QVFormatMessage("Error retrieving schedule for node_no %1!d!, sync_cd %2!s!, task_type_cd %3!s!",
                               {nodeNo, sync, task});
      },
      "RetrieveEx");
}

int16_t CDOstrelNodeSchedule::Retrieve(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count) {
  return RetrieveEx(nodeNo, syncCd, taskTypeCd, count, SelectID);
}

int16_t CDOstrelNodeSchedule::RetrieveOuterJoin(int32_t nodeNo, const char* syncCd, const char* taskTypeCd,
                                                uint64_t& count) {
  return RetrieveEx(nodeNo, syncCd, taskTypeCd, count, SelectOuterJoinID);
}
