// The window of one schema-object comparison of a table or a list of
// tables: the schema-object comparison window with the comparison's data
// page, and the item-page commands of the object kinds (columns, keys,
// indexes, foreign keys in and out, checks, triggers, privileges, procedure
// columns), each enabled while the window holds that page and, but for the
// columns, while either side's driver offers what the page reads.
#pragma once

#include <functional>

#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"

class COstrelCmpSchObjFcd;
class COstrelBase;
class CWndOstrelCmpDBObj;
class IOstrelTabpg;
class FKTYPE;
class MAIN_VIEW;
class wxUpdateUIEvent;

class CWndOstrelCmpSchObjFcd : public CWndOstrelCmpObjAncFcd {
 public:
  static constexpr int ID_VIEW_COL = 5013, ID_VIEW_PK = 5014, ID_VIEW_INDEX = 5015, ID_VIEW_FK = 5016,
                       ID_VIEW_CHECK = 5017, ID_VIEW_TRIGGER = 5018, ID_VIEW_FKOUT = 5019, ID_VIEW_PRIV = 5020,
                       ID_VIEW_PCOL = 5021;
  // Makes the page that shows the facade's data (null: none), not yet created.
  using DataPageMaker = std::function<CWndOstrelBase*(CWndOstrelCmpSchObjFcd* view)>;

  explicit CWndOstrelCmpSchObjFcd(COstrelCmpSchObjFcd* fcd);
  ~CWndOstrelCmpSchObjFcd() override;
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() const { return m_pSchObjFcd; }
  void SetDataPageMaker(DataPageMaker maker) { m_fnDataPage = std::move(maker); }
  CWndOstrelBase* GetDataPage() const { return m_pDataPage; }
  // The data view a main-tab page shows: the page itself, or the data page
  // of a schema-object window; null for any other page.
  static CWndOstrelCmpDBObj* GetDataView(IOstrelTabpg* page);
  // The SQL tab shows the data page's query and where-clause editors.
  CWndOstrelDualQuery* GetWndDualQuery() const override;
  CWndOstrelDualWhereClause* GetWndDualWcl() const override;

  // ---- the item-page commands
  // Shows the page of the view.
  void OnViewItem(const MAIN_VIEW& view);
  // Enabled while the window holds the page (and, unless `always`, either
  // side supports it); checked while it is the current page.
  void OnUpdateViewItem(const MAIN_VIEW& view, bool always, wxUpdateUIEvent& e) const;
  // The foreign keys of a direction: their toolbar shown, then their page.
  void OnViewTableFK(const FKTYPE& dir);
  void OnUpdateViewTableFK(const FKTYPE& dir, wxUpdateUIEvent& e) const;
  // Permissions: their toolbar shown, then their page.
  void OnViewTablePriv();
  void DestroyWindow() override;

 protected:
  void OnInitWnd() override;

 private:
  void BindItemCommands();
  COstrelCmpSchObjFcd* m_pSchObjFcd;
  DataPageMaker m_fnDataPage;
  CWndOstrelBase* m_pDataPage = nullptr;
};

// The table and table-list kinds open in their windows (the table's data, or
// the list of tables, on the first page): the program hands the window
// constructor to the kinds once their facades are registered, and takes it
// back at the end.
class COstrelCmpSchObjViewKinds {
 public:
  using ColSettingsOf = std::function<class COstrelCmpSettings*(COstrelBase* data)>;
  static void Register(ColSettingsOf colSettings = {});
  static void Unregister();
  // The window of a table's or table list's facade (another schema-object
  // facade: the plain schema-object window); null for any other facade.
  static CWndOstrelCmpSchObjFcd* CreateView(COstrelBase* fcd, const ColSettingsOf& colSettings = {});
};
