// ostrel_node_rs_schedule: which schedule runs a task of a node toward one of
// its sides (synchronize, generate sync script), one row per (node_no, rs_oid,
// rs_oid_other, sync_cd, task_type_cd), the side's result set first. Rows read
// back also carry the node's comparison document (cmp_oid of ostrel_node),
// which is no column of this table.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelNodeRsSchedule {
 public:
  struct tagOstrelNodeRsSchedule {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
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
  using tagBUF = tagOstrelNodeRsSchedule;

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

class CDOstrelNodeRsSchedule : public TDOstrelNodeRsSchedule, public CDOstrelTable<TDOstrelNodeRsSchedule> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_sync_cd;
  static const char* const szCN_task_type_cd;
  static const char* const szCN_sched_oid;
  static const char* const szCN_cmp_oid;
  static const char* const szCN_sched_name;

  explicit CDOstrelNodeRsSchedule(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_node_rs_schedule"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The node's attachment of the task toward the side of rsOid.
  int16_t Retrieve(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd, const char* taskTypeCd,
                   uint64_t& count);
  // One row when the node and both result sets exist and the comparison kind
  // has the task, with sched_oid and the audit columns NULL when nothing is
  // attached.
  int16_t RetrieveOuterJoin(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd,
                            const char* taskTypeCd, uint64_t& count);
  // The attachments of every node of a comparison document.
  int16_t RetrieveByCmpOid(int32_t cmpOid, uint64_t& count);
  // The attachments that use a schedule (callers read RowCount).
  int16_t RetrieveBySchedOid(int32_t schedOid);
  // The attachments of the schedule with that name, with their node's document.
  int16_t RetrieveBySchedName(const char* schedName);
  // Deletes every attachment of a node; 100 (no message) when it has none.
  int16_t DeleteByNodeNo(int32_t nodeNo, int64_t& deleted);

  tagBoundColAttr m_bcaNodeNo, m_bcaRsOid, m_bcaRsOidOther, m_bcaSyncCd, m_bcaTaskTypeCd, m_bcaSchedOid, m_bcaCmpOid;
  NAMEDPARMATTR m_parmNodeNo, m_parmRsOid, m_parmRsOidOther, m_parmSyncCd, m_parmTaskTypeCd, m_parmSchedOid,
      m_parmCmpOid;
  // The schedule name a lookup by name looks for; no column of the rows.
  NAMEDPARMATTR m_parmSchedName;
  SQLLEN m_indSchedName = SQL_NULL_DATA;
  char m_szSchedName[256 * 4 + 1] = {0};  // 256 characters of UTF-8

 protected:
  int16_t RetrieveEx(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd, const char* taskTypeCd,
                     uint64_t& count, int id);
};
