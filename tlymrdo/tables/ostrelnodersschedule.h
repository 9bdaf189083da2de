// ostrel_node_rs_schedule: which schedule runs a task of a node toward one of
// its sides (synchronize, generate sync script), one row per (node_no, rs_oid,
// rs_oid_other, sync_cd, task_type_cd), the side's result set first. Rows read
// back also carry the node's comparison document (cmp_oid of ostrel_node),
// which is no column of this table.
#pragma once

#include "tlymrdo/tables/ostrelnodetaskschedule.h"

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

class CDOstrelNodeRsSchedule : public TDOstrelNodeRsSchedule,
                               public CDOstrelNodeTaskSchedule<TDOstrelNodeRsSchedule> {
 public:
  static constexpr const char* szCN_rs_oid = "rs_oid";
  static constexpr const char* szCN_rs_oid_other = "rs_oid_other";

  explicit CDOstrelNodeRsSchedule(CQVTr* tr = nullptr);

  // The node's attachment of the task toward the side of rsOid.
  int16_t Retrieve(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd, const char* taskTypeCd,
                   uint64_t& count);
  // One row when the node and both result sets exist and the comparison kind
  // has the task, with sched_oid and the audit columns NULL when nothing is
  // attached.
  int16_t RetrieveOuterJoin(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd,
                            const char* taskTypeCd, uint64_t& count);

  tagBoundColAttr m_bcaRsOid, m_bcaRsOidOther;
  NAMEDPARMATTR m_parmRsOid, m_parmRsOidOther;

 protected:
  int16_t RetrieveEx(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther, const char* syncCd, const char* taskTypeCd,
                     uint64_t& count, int id);
};
