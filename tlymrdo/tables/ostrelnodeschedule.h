// ostrel_node_schedule: which schedule runs a task of a workspace node as a
// whole (the compare task of a comparison tree), one row per (node_no,
// sync_cd, task_type_cd). Rows read back also carry the node's comparison
// document (cmp_oid of ostrel_node), which is no column of this table.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelNodeSchedule {
 public:
  struct tagOstrelNodeSchedule {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_sync_cd;
    char sync_cd[9];
    SQLLEN ind_task_type_cd;
    char task_type_cd[9];
    SQLLEN ind_sched_oid;
    int32_t sched_oid;
    tagOstrelAudit audit;
    SQLLEN ind_cmp_oid;
    int32_t cmp_oid;
  };
  using tagBUF = tagOstrelNodeSchedule;

  enum tagSTMTID : int {
    SelectID = 1,
    SelectOuterJoinID = 2,
    SelectByCmpOidID = 3,
    SelectBySchedOidID = 4,
    SelectBySchedNameID = 5,
    InsertID = 6,
    DeleteID = 7,
    DeleteByNodeNoID = 8,
    UpdateID = 9,
    STMT_COUNT = 10,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeSchedule : public TDOstrelNodeSchedule, public CDOstrelTable<TDOstrelNodeSchedule> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_sync_cd;
  static const char* const szCN_task_type_cd;
  static const char* const szCN_sched_oid;
  static const char* const szCN_cmp_oid;
  static const char* const szCN_sched_name;

  CDOstrelNodeSchedule();

  const char* GetSQLTableName() override { return "ostrel_node_schedule"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The node's attachment of the task.
  int16_t Retrieve(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count);
  // One row when the node exists and the comparison kind has the task, with
  // sched_oid and the audit columns NULL when nothing is attached.
  int16_t RetrieveOuterJoin(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count);
  // The attachments of every node of a comparison document.
  int16_t RetrieveByCmpOid(int32_t cmpOid, uint64_t& count);
  // The attachments that use a schedule (callers read RowCount).
  int16_t RetrieveBySchedOid(int32_t schedOid);
  // The attachments of the schedule with that name, with their node's document.
  int16_t RetrieveBySchedName(const char* schedName);

  tagBoundColAttr m_bcaNodeNo, m_bcaSyncCd, m_bcaTaskTypeCd, m_bcaSchedOid, m_bcaCmpOid;
  NAMEDPARMATTR m_parmNodeNo, m_parmSyncCd, m_parmTaskTypeCd, m_parmSchedOid, m_parmCmpOid;
  // The schedule name a lookup by name looks for; no column of the rows.
  NAMEDPARMATTR m_parmSchedName;
  SQLLEN m_indSchedName = SQL_NULL_DATA;
  char m_szSchedName[256 * 4 + 1] = {0};  // 256 characters of UTF-8

 protected:
  int16_t RetrieveEx(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count, int id);
};
