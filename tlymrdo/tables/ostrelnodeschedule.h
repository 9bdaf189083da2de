// ostrel_node_schedule: which schedule runs a task of a workspace node as a
// whole (the compare task of a comparison tree), one row per (node_no,
// sync_cd, task_type_cd). Rows read back also carry the node's comparison
// document (cmp_oid of ostrel_node), which is no column of this table.
#pragma once

#include "tlymrdo/tables/ostrelnodetaskschedule.h"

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

class CDOstrelNodeSchedule : public TDOstrelNodeSchedule, public CDOstrelNodeTaskSchedule<TDOstrelNodeSchedule> {
 public:
  CDOstrelNodeSchedule();

  // The node's attachment of the task.
  int16_t Retrieve(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count);
  // One row when the node exists and the comparison kind has the task, with
  // sched_oid and the audit columns NULL when nothing is attached.
  int16_t RetrieveOuterJoin(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count);

 protected:
  int16_t RetrieveEx(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, uint64_t& count, int id);
};
