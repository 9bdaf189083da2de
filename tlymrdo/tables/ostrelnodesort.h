// ostrel_node_sort: per workspace node and comparison kind, the ordered list
// of columns the item list of the node's comparison tree is sorted by, each
// with its direction. The tree's sort settings read the list when the tree's
// node changes and rewrite it when the user sorts by a column or reverses one.
#pragma once

#include <vector>

#include "tlymrdo/base/sortby.h"
#include "tlymrdo/tables/ostrelnodesynctable.h"

class TDOstrelNodeSort {
 public:
  struct tagOstrelNodeSort {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_sync_cd;
    char sync_cd[9];
    SQLLEN ind_column_name;
    char column_name[257];
    SQLLEN ind_sort_order;
    int16_t sort_order;
    SQLLEN ind_ascending_ind;
    int16_t ascending_ind;  // 1 ascending; anything else reads as descending
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeSort;

  // Id 3, the write-back id for a changed row, builds nothing: held rows are
  // never written back changed; a direction changes through statement 4.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    RowUpdateID = 3,
    UpdateAscendingID = 4,
    DeleteID = 5,
    DeleteNodeID = 6,
    DeleteNodeSyncID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = RowUpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeSort : public TDOstrelNodeSort, public CDOstrelNodeSyncTable<TDOstrelNodeSort> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_sync_cd;
  static const char* const szCN_column_name;
  static const char* const szCN_sort_order;
  static const char* const szCN_ascending_ind;

  CDOstrelNodeSort();

  const char* GetSQLTableName() override { return "ostrel_node_sort"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Replaces the node's sort list for the comparison kind with `sortBy`, in
  // its order (sort_order 0..n-1); an empty list leaves the node unsorted.
  // The held rows are then the new list. 0 or -1; the caller ends the
  // transaction (a failure may already have deleted the old list).
  int32_t UpdateSortBy(int32_t node, const char* sync, const std::vector<tagSortBy>& sortBy);
  // Reverses one column of the list held since the last Retrieve or
  // UpdateSortBy (name compared byte for byte); -1 without a message when it
  // is not held.
  int32_t UpdateSortType(int32_t node, const char* sync, const char* column, bool ascending);
  // The same change without held rows; the result of the update.
  int16_t UpdateAscending(int32_t node, const char* sync, const char* column, bool ascending);
  // Deletes the sort lists of the given nodes, every comparison kind, through
  // statement 6 (a deleted node and the nodes below it).
  int32_t DeleteNodes(const std::vector<int32_t>& nodes);

  tagBoundColAttr m_bcaNodeNo, m_bcaSyncCd, m_bcaColumnName, m_bcaSortOrder, m_bcaAscendingInd;
  NAMEDPARMATTR m_parmNodeNo, m_parmSyncCd, m_parmColumnName, m_parmSortOrder, m_parmAscendingInd;
};
