// ostrel_node_column: per workspace node and per kind of list shown for it
// (the comparison-kind code of the view), the display width of each list
// column. A view reads its node's widths when it opens the node and stores a
// width whenever the user resizes a column; a NULL width is the list's default.
#pragma once

#include "tlymrdo/tables/ostrelnodesynctable.h"

class TDOstrelNodeColumn {
 public:
  struct tagOstrelNodeColumn {
    tagRowCtrl ctrl;
    SQLLEN ind_node_no;
    int32_t node_no;
    SQLLEN ind_sync_cd;
    char sync_cd[9];
    SQLLEN ind_column_name;
    char column_name[257];
    SQLLEN ind_display_width;
    double display_width;
    SQLLEN ind_visible_ind;
    int16_t visible_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeColumn;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    UpdateDisplayWidthID = 4,
    DeleteID = 5,
    DeleteNodeID = 6,
    DeleteNodeSyncID = 7,
    STMT_COUNT = 8,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelNodeColumn : public TDOstrelNodeColumn, public CDOstrelNodeSyncTable<TDOstrelNodeColumn> {
 public:
  static const char* const szCN_node_no;
  static const char* const szCN_sync_cd;
  static const char* const szCN_column_name;
  static const char* const szCN_display_width;
  static const char* const szCN_visible_ind;

  CDOstrelNodeColumn();

  const char* GetSQLTableName() override { return "ostrel_node_column"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  void InitRow(tagBUF* row) override;

  // Stores one column's width (negative: NULL, the list's default), inserting
  // the row when it is missing.
  int16_t UpdateDisplayWidth(int32_t node, const char* sync, const char* name, double width);
  // A new row in the object, written by a later Update.
  tagBUF* AddColWidth(int32_t node, const char* sync, const char* name, double width);

  tagBoundColAttr m_bcaNodeNo, m_bcaSyncCd, m_bcaColumnName, m_bcaDisplayWidth, m_bcaVisibleInd;
  NAMEDPARMATTR m_parmNodeNo, m_parmSyncCd, m_parmColumnName, m_parmDisplayWidth, m_parmVisibleInd;

 protected:
  void InitRow(tagBUF* row, int32_t node, const char* sync, const char* name, double width) const;
};
