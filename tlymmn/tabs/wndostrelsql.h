// The SQL pane of the lower tab control: one page, the result set, which is
// the two-sided query or where-clause pane of the data view whose tab is
// shown, or the pane's own two-sided where-clause pane (belonging to no
// view, showing nothing) while no view has one.
#pragma once

#include <string>

#include "tlymmn/tabs/itemtabpgtoolbar.h"
#include "tlymmn/tabs/wndostreldual.h"

// The family of the SQL pane: pages of SQL types, the two-sided panes.
struct TITEMTABPAGESQL {
  using TABPG = CWndOstrelSQL;
  using PAGE = CWndOstrelDual;
  using ITEMTYPE = SQL_TYPE;
  using TOOLBARTYPE = TOOLBARTYPE_SQL;
  static const SQL_TYPE& TypeOf(const PAGE* page) { return page->GetSQLType(); }
  static const char* Label(const SQL_TYPE& type) { return type.GetDisplayName(); }
  static bool RequiresAttention(const PAGE*) { return false; }
};

class CWndOstrelSQLPane : public CQVWndItemTabpgToolBar<TITEMTABPAGESQL> {
 public:
  static constexpr int32_t IMAGE = 15840;
  static constexpr int32_t MENU = 1371;
  static constexpr int ID_RESULTSET = 1180;

  CWndOstrelSQLPane() = default;
  ~CWndOstrelSQLPane() override;
  // Makes the pane with its own where-clause pane shown; null when a
  // window could not be made.
  static CWndOstrelSQLPane* Make(wxWindow* parent);
  static void RegisterResources();

  const SYNCID& GetSyncID() const override;
  const std::string& GetName(std::string& name) const override { return name = "SQL"; }
  int32_t GetImageID() const override { return IMAGE; }
  COstrelFcd* GetFcd() const override { return nullptr; }
  uint32_t GetItemTypeID() const { return uint32_t(-1); }
  int32_t GetMenuResourceID() const override { return MENU; }
  size_t GetToolbarTypes(ToolbarTypes& out) const override;
  const TOOLBARTYPE_SQL& GetDfltToolbarType() const override { return TOOLBARTYPE_SQL::Default; }

  CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE& type) const override { return GetWnd(type); }
  using CQVWndItemTabpgToolBar<TITEMTABPAGESQL>::GetWnd;
  // A view's two-sided pane becomes the result-set page; null brings the
  // pane's own back.
  void SetSQLWnd(CWndOstrelDual* wnd) override;
  CWndOstrelDualWhereClause* GetDefaultPane() const { return m_pDflt; }

 private:
  bool CreatePane(wxWindow* parent);
  // A child window: the toolkit destroys it with the pane.
  CWndOstrelDualWhereClause* m_pDflt = nullptr;
};
