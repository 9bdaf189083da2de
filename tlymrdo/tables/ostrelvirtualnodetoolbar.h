// ostrel_virtual_node_toolbar: the toolbar choices of virtual nodes, which
// have no row of their own in ostrel_node. A virtual node is known by the
// node number of its nearest ancestor that is not virtual and by the
// repository object ids of its two sides (either may be missing: NULL).
//
// A choice whose two ids differ is stored twice, once with the ids as passed
// and once swapped (the mirrored pair), so a retrieve finds it under either
// order; inserts and deletes always handle both rows. A node with neither id
// stores one (NULL, NULL) row, which NULL-aware statements find and delete.
#pragma once

#include <vector>

#include "tlymrdo/base/ostreltable.h"

class TDOstrelVirtualNodeToolbar {
 public:
  struct tagOstrelNodeToolbar {
    tagRowCtrl ctrl;
    SQLLEN ind_parent_node_no;
    int32_t parent_node_no;  // NULL in a retrieved row: the toolbar is hidden
    SQLLEN ind_object_oid;
    int32_t object_oid;  // side 0; NULL when that side has no object
    SQLLEN ind_object_oid_other;
    int32_t object_oid_other;  // side 1; NULL when that side has no object
    SQLLEN ind_sync_cd;
    char sync_cd[9];
    SQLLEN ind_toolbar_cd;
    char toolbar_cd[9];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeToolbar;

  // The selects and deletes come in one statement per pattern of missing ids.
  // Id 5, the write-back id for a changed row, builds nothing.
  enum tagSTMTID : int {
    SelectID = 1,            // both ids
    SelectNoOtherID = 2,     // side-1 id NULL
    SelectNoObjectID = 3,    // side-0 id NULL
    InsertID = 4,
    RowUpdateID = 5,
    DeleteID = 6,            // both ids
    DeleteNoOtherID = 7,     // side-1 id NULL
    DeleteNoObjectID = 8,    // side-0 id NULL
    DeleteParentID = 9,
    DeleteParentSyncID = 10,
    SelectNoIdsID = 11,      // both ids NULL
    DeleteNoIdsID = 12,      // both ids NULL
    STMT_COUNT = 13,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = RowUpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelVirtualNodeToolbar : public TDOstrelVirtualNodeToolbar,
                                   public CDOstrelTable<TDOstrelVirtualNodeToolbar> {
 public:
  static const char* const szCN_parent_node_no;
  static const char* const szCN_object_oid;
  static const char* const szCN_object_oid_other;
  static const char* const szCN_sync_cd;
  static const char* const szCN_toolbar_cd;

  // Callers that keep the object pass null and attach a connection per use.
  explicit CDOstrelVirtualNodeToolbar(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_virtual_node_toolbar"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // One row per toolbar the comparison kind offers, in toolbar order, with
  // the virtual node's choice joined where it has one. Negative ids: none.
  int16_t Retrieve(int32_t parent, int32_t objectOid, int32_t objectOidOther, const char* sync, uint64_t& count);
  // Shows a toolbar: the row and, when the ids differ, its mirror; the result
  // of the last insert run.
  int16_t Insert(int32_t parent, int32_t objectOid, int32_t objectOidOther, const char* sync, const char* toolbar);
  // Every choice of every virtual node below `parent`.
  int16_t Delete(int32_t parent);
  // Hides a toolbar: the row and, when the ids differ, its mirror; the result
  // of the last delete run (100 when there was nothing to delete).
  int16_t Delete(int32_t parent, int32_t objectOid, int32_t objectOidOther, const char* sync, const char* toolbar);
  // Deletes the choices below the given nodes through statement 9 (a deleted
  // node and the nodes below it).
  int32_t DeleteNodes(const std::vector<int32_t>& parents);

  tagBoundColAttr m_bcaParentNodeNo, m_bcaObjectOid, m_bcaObjectOidOther, m_bcaSyncCd, m_bcaToolbarCd;
  NAMEDPARMATTR m_parmParentNodeNo, m_parmObjectOid, m_parmObjectOidOther, m_parmSyncCd, m_parmToolbarCd;

 private:
  // Puts a choice's parent (as passed), code and toolbar into the bind row.
  tagBUF* SetChoice(int32_t parent, const char* sync, const char* toolbar);
  // Puts the two ids into the bind row, each NULL when negative.
  void SetIds(int32_t objectOid, int32_t objectOidOther);
  // The select or delete for the pattern of missing ids.
  static int PickStmt(int32_t objectOid, int32_t objectOidOther, bool select);
  int16_t BuildToolbarSelect(CQVSQLStmt& stmt, const char* objectCondition);
};
