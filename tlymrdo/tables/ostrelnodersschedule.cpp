/*
 * Supplies the SQL texts, row keys and lookups that adapt the shared CDOstrelNodeTaskSchedule base
 * to ostrel_node_rs_schedule. The constructor hands the base a table of texts and then describes
 * the two result set columns. Both public lookups go through RetrieveEx and differ only in the
 * statement id, which decides whether a task with no schedule gives no row or a row of NULLs.
 */
#include "tlymrdo/tables/ostrelnodersschedule.h"

#include "qvcom/base/qvformat.h"

namespace {
// The entries are matched to tagParts by position, so their order must not change. In the outer
// join the node and result set keys of osnrs stand in the ON clause; in the WHERE clause they
// would remove the row for a task that has no schedule yet.
const CDOstrelNodeTaskSchedule<TDOstrelNodeRsSchedule>::tagParts kNodeRsScheduleParts = {
    "ostrel_node_rs_schedule",
    "osnrs",
    "where node_no = :node_no and rs_oid = :rs_oid and rs_oid_other = :rs_oid_other and sync_cd = :sync_cd and "
    "task_type_cd = :task_type_cd",
    "from ostrel_node osn, ostrel_resultset osr1, ostrel_resultset osr2, { oj ostrel_syncid_task_type osstt LEFT "
    "OUTER JOIN ostrel_node_rs_schedule osnrs ON osstt.sync_cd = osnrs.sync_cd and osstt.task_type_cd = "
    "osnrs.task_type_cd and osnrs.node_no = :node_no and osnrs.rs_oid =:rs_oid and osnrs.rs_oid_other = "
    ":rs_oid_other } where osn.node_no = :node_no and osr1.rs_oid = :rs_oid and osr2.rs_oid = :rs_oid_other and "
    "osstt.sync_cd = :sync_cd and osstt.task_type_cd = :task_type_cd",
    "from ostrel_schedule oss, ostrel_node_rs_schedule osnrs, ostrel_node osn where oss.sched_name = :sched_name and "
    "oss.sched_oid = osnrs.sched_oid and osnrs.node_no = osn.node_no",
    "Error retrieving resultset schedules for comparison root %1!d!",
    "Error retrieving resultset schedules for sched_oid %1!d!",
    "Error retrieving resultset schedule info for task '%1!s!'",
};
}  // namespace

CDOstrelNodeRsSchedule::CDOstrelNodeRsSchedule(CQVTr* tr)
    : CDOstrelNodeTaskSchedule(tr, kNodeRsScheduleParts) {
  // The outer join reads the other side's result set into rs_oid_other.
  DefineRow({{&m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid, "osr1", nullptr},
             {&m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other,
              &tagBUF::rs_oid_other, "osr2", "rs_oid"}});
}

int16_t CDOstrelNodeRsSchedule::RetrieveEx(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd,
                                           const char* taskTypeCd, uint64_t& count, int id) {
  tagBUF* b = GetBindRow();
  count = 0;
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, nodeNo);
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  SetCol(b->ind_sync_cd, b->sync_cd, syncCd);
  SetCol(b->ind_task_type_cd, b->task_type_cd, taskTypeCd);
  // Copies for the error text only, with a null code shown as empty. The lambda holds them by
  // reference, so they have to live until RetrieveRowsText returns.
  std::string sync = syncCd ? syncCd : "", task = taskTypeCd ? taskTypeCd : "";
  bool canceled = false;
  return RetrieveRowsText(
      id, count, canceled,
      [&] {
        return QVFormatMessage(
            "Error retrieving schedule for node_no %1!d!, rs_oid: %2!d!, rs_oid_other: %3!d!, sync_cd %4!s!, "
            "task_type_cd %5!s!",
            {nodeNo, rsOid, rsOidOther, sync, task});
      },
      "RetrieveEx");
}

int16_t CDOstrelNodeRsSchedule::Retrieve(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd,
                                         const char* taskTypeCd, uint64_t& count) {
  // The order of the result sets selects the side: (11, 12) and (12, 11) are separate attachments
  // of the same node.
  return RetrieveEx(nodeNo, rsOid, rsOidOther, syncCd, taskTypeCd, count, SelectID);
}

int16_t CDOstrelNodeRsSchedule::RetrieveOuterJoin(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd,
                                                  const char* taskTypeCd, uint64_t& count) {
  // A count of 1 does not prove that a schedule is attached here; ind_sched_oid has to be checked
  // for SQL_NULL_DATA.
  return RetrieveEx(nodeNo, rsOid, rsOidOther, syncCd, taskTypeCd, count, SelectOuterJoinID);
}
