// ostrel_cmp_tree_attr: the run attributes of a comparison tree, one row per
// workspace node (node_no, given by the caller): which compared objects the
// tree keeps, how many comparisons run at once, and which item states are
// shown when comparing and when synchronizing (bit masks written as 8
// lower-case hexadecimal digits).
//
// The worked example of the table pattern (base/ostreltable.h): a table class
// is this much, its columns, its statements and its own operations.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelCmpTreeAttr {
 public:
  struct tagOstrelCmpTreeAttr {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_keep_cmp_obj_cd;
    char keep_cmp_obj_cd[9];
    SQLLEN ind_max_thread_count;
    int16_t max_thread_count;
    SQLLEN ind_row_filter_mask;
    char row_filter_mask[9];
    SQLLEN ind_row_filter_mask_sync;
    char row_filter_mask_sync[9];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelCmpTreeAttr;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    UpdateKeepCmpObjCdID = 4,
    UpdateMaxThreadCountID = 5,
    UpdateRowFilterMaskID = 6,
    UpdateRowFilterMaskSyncID = 7,
    DeleteID = 8,
    STMT_COUNT = 9,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelCmpTreeAttr : public TDOstrelCmpTreeAttr, public CDOstrelTable<TDOstrelCmpTreeAttr> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_keep_cmp_obj_cd;
  static const char* const szCN_max_thread_count;
  static const char* const szCN_row_filter_mask;
  static const char* const szCN_row_filter_mask_sync;

  CDOstrelCmpTreeAttr();

  const char* GetSQLTableName() override { return "ostrel_cmp_tree_attr"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The node's row (at most one): 100 when the node has none.
  int16_t Retrieve(int32_t nodeNo, uint64_t& count, bool& canceled);

  tagBoundColAttr m_bcaNodeNo, m_bcaKeepCmpObjCd, m_bcaMaxThreadCount, m_bcaRowFilterMask, m_bcaRowFilterMaskSync;
  NAMEDPARMATTR m_parmNodeNo, m_parmKeepCmpObjCd, m_parmMaxThreadCount, m_parmRowFilterMask,
      m_parmRowFilterMaskSync;
};
