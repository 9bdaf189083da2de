#include "tlymrdo/tables/ostrelnodeschedule.h"

#include "qvcom/base/qvformat.h"

const char* const CDOstrelNodeSchedule::szCN_node_no = "node_no";
const char* const CDOstrelNodeSchedule::szCN_sync_cd = "sync_cd";
const char* const CDOstrelNodeSchedule::szCN_task_type_cd = "task_type_cd";
const char* const CDOstrelNodeSchedule::szCN_sched_oid = "sched_oid";
const char* const CDOstrelNodeSchedule::szCN_cmp_oid = "cmp_oid";
const char* const CDOstrelNodeSchedule::szCN_sched_name = "sched_name";

CDOstrelNodeSchedule::CDOstrelNodeSchedule() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::Char>(m_bcaTaskTypeCd, &m_parmTaskTypeCd, szCN_task_type_cd, &tagBUF::ind_task_type_cd,
                        &tagBUF::task_type_cd);
  DefineColumn<K::Integer>(m_bcaSchedOid, &m_parmSchedOid, szCN_sched_oid, &tagBUF::ind_sched_oid, &tagBUF::sched_oid);
  FinishColumns();
  // The node's document follows the audit columns in the row.
  DefineColumn<K::Integer>(m_bcaCmpOid, &m_parmCmpOid, szCN_cmp_oid, &tagBUF::ind_cmp_oid, &tagBUF::cmp_oid);
  InitSpecialRows();
  ostreltable::DefineTextParm(m_parmSchedName, szCN_sched_name, m_szSchedName, sizeof m_szSchedName, &m_indSchedName);
  DefineParm(&m_parmSchedName);
}

void CDOstrelNodeSchedule::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nnode_no: ", row->ind_node_no, row->node_no, "NULL");
  IdentifyCol(os, ", sync_cd: ", row->ind_sync_cd, row->sync_cd, "NULL");
  IdentifyCol(os, ", task_type_cd: ", row->ind_task_type_cd, row->task_type_cd, "NULL");
}

int16_t CDOstrelNodeSchedule::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kKey = "where node_no = :node_no and sync_cd = :sync_cd and task_type_cd = :task_type_cd";
  const std::initializer_list<const tagBoundColAttr*> cols = {&m_bcaNodeNo,   &m_bcaSyncCd,     &m_bcaTaskTypeCd,
                                                              &m_bcaSchedOid, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm,
                                                              &m_bcaCtrlUsrId};
  auto prefixed = [&](const char* alias) {
    for (const tagBoundColAttr* c : cols) stmt.AddResultSetCol(alias, *c);
  };
  switch (id) {
    case SelectID:
      return BuildSelect(stmt, cols, (std::string("from ostrel_node_schedule ") + kKey).c_str());
    case SelectOuterJoinID:
      stmt.AddResultSetCol("osn", m_bcaNodeNo);
      stmt.AddResultSetCol("osstt", m_bcaSyncCd);
      stmt.AddResultSetCol("osstt", m_bcaTaskTypeCd);
      for (const tagBoundColAttr* c : {&m_bcaSchedOid, &m_bcaCtrlInsDtm, &m_bcaCtrlUpdDtm, &m_bcaCtrlUsrId})
        stmt.AddResultSetCol("osns", *c);
      return FinishSelect(stmt,
                          "from ostrel_node osn, { oj ostrel_syncid_task_type osstt LEFT OUTER JOIN "
                          "ostrel_node_schedule osns ON osstt.sync_cd = osns.sync_cd and osstt.task_type_cd = "
                          "osns.task_type_cd and osns.node_no = :node_no } where osn.node_no = :node_no and "
                          "osstt.sync_cd = :sync_cd and osstt.task_type_cd = :task_type_cd");
    case SelectByCmpOidID:
      prefixed("osns");
      return FinishSelect(stmt,
                          "from ostrel_node_schedule osns, ostrel_node osn where osns.node_no = osn.node_no and "
                          "osn.cmp_oid = :cmp_oid");
    case SelectBySchedOidID:
      return BuildSelect(stmt, cols, "from ostrel_node_schedule where sched_oid = :sched_oid");
    case SelectBySchedNameID:
      prefixed("osns");
      stmt.AddResultSetCol("osn", m_bcaCmpOid);
      return FinishSelect(stmt,
                          "from ostrel_node_schedule osns, ostrel_schedule oss, ostrel_node osn where oss.sched_name "
                          "= :sched_name and oss.sched_oid = osns.sched_oid and osns.node_no = osn.node_no");
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmSyncCd, &m_parmTaskTypeCd, &m_parmSchedOid},
                         OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, kKey);
    case DeleteByNodeNoID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmSchedOid}, kKey);
    default:
      return 0;
  }
}

int16_t CDOstrelNodeSchedule::RetrieveEx(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count,
                                         int id) {
  tagBUF* b = GetBindRow();
  count = 0;
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, nodeNo);
  SetCol(b->ind_sync_cd, b->sync_cd, syncCd);
  SetCol(b->ind_task_type_cd, b->task_type_cd, taskTypeCd);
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

int16_t CDOstrelNodeSchedule::RetrieveByCmpOid(int32_t cmpOid, uint64_t& count) {
  return RetrieveByKey(SelectByCmpOidID, &tagBUF::ind_cmp_oid, &tagBUF::cmp_oid, cmpOid, count,
                       "Error retrieving schedules for comparison root %1!d!", "RetrieveByCmpOid");
}

int16_t CDOstrelNodeSchedule::RetrieveBySchedOid(int32_t schedOid) {
  uint64_t count = 0;
  return RetrieveByKey(SelectBySchedOidID, &tagBUF::ind_sched_oid, &tagBUF::sched_oid, schedOid, count,
                       "Error retrieving schedules for sched oid %1!d!", "RetrieveBySchedOid");
}

int16_t CDOstrelNodeSchedule::RetrieveBySchedName(const char* schedName) {
  SetBuf(m_szSchedName, sizeof m_szSchedName, &m_indSchedName, schedName);
  std::string name = schedName ? schedName : "";
  uint64_t count = 0;
  bool canceled = false;
  return RetrieveRowsText(
      SelectBySchedNameID, count, canceled,
      [&] { return QVFormatMessage("Error retrieving info for schedule '%1!s!'", {name}); }, "RetrieveBySchedName");
}
