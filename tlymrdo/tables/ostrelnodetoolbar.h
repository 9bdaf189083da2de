// ostrel_node_toolbar: which toolbars of a comparison view are shown, per
// workspace node and comparison kind: one row for each toolbar shown. A
// retrieve reads every toolbar the comparison kind offers (the lookup tables
// ostrel_syncid_toolbar and ostrel_toolbar, in sort_seq order) with the
// node's row joined to it, so a toolbar is shown exactly when the retrieved
// row's node_no is not NULL.
#pragma once

#include <vector>

#include "tlymrdo/base/ostreltable.h"

class TDOstrelNodeToolbar {
 public:
  struct tagOstrelNodeToolbar {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;  // NULL in a retrieved row: the toolbar is hidden
    SQLLEN ind_sync_cd;
    char sync_cd[9];
    SQLLEN ind_toolbar_cd;
    char toolbar_cd[9];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeToolbar;

  // Rows are only inserted and deleted: id 3, the write-back id for a changed
  // row, builds nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    RowUpdateID = 3,
    DeleteID = 4,
    DeleteNodeID = 5,
    DeleteNodeSyncID = 6,
    STMT_COUNT = 7,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = RowUpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeToolbar : public TDOstrelNodeToolbar, public CDOstrelTable<TDOstrelNodeToolbar> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_sync_cd;
  static const char* const szCN_toolbar_cd;

  // Callers that keep the object pass null and attach a connection per use.
  explicit CDOstrelNodeToolbar(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_node_toolbar"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // One row per toolbar the comparison kind offers, in toolbar order; node_no
  // is set where the node shows it. A negative node shows none.
  int16_t Retrieve(int32_t node, const char* sync, uint64_t& count);
  // Shows a toolbar: inserts the node's row.
  int16_t Insert(int32_t node, const char* sync, const char* toolbar);
  // Hide: every toolbar of the node, of one comparison kind, or one toolbar;
  // 100 when there was nothing to delete.
  int16_t Delete(int32_t node);
  int16_t Delete(int32_t node, const char* sync);
  int16_t Delete(int32_t node, const char* sync, const char* toolbar);
  // Deletes the choices of the given nodes through statement 5 (a deleted
  // node and the nodes below it).
  int32_t DeleteNodes(const std::vector<int32_t>& nodes);

  tagBoundColAttr m_bcaNodeNo, m_bcaSyncCd, m_bcaToolbarCd;
  NAMEDPARMATTR m_parmNodeNo, m_parmSyncCd, m_parmToolbarCd;

 private:
  int16_t DeleteBy(int id, int32_t node, const char* sync, const char* toolbar);
};
