// The window of one schema-object comparison in a tab of the main window
// (a database root, a folder, a table, a list of tables...): one page per
// view (the comparison tree, the contents, the object kinds' details, a
// script page per side), the views grouped on item toolbars that are
// remembered per tree node, a history of the last 20 views, the Item menu,
// and which views the two connected products support. The views of the
// object kinds derive from it.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tlymmn/tabs/itemtabpgsearch.h"
#include "tlymmn/tabs/nodetoolbar.h"
#include "tlymmn/tabs/toolbarostrelsearch.h"

class COstrelCmpObjAncFcd;
class COstrelFcd;
class CWndOstrelCmpTree;
class wxMenu;

class CWndOstrelCmpObjAncFcd : public MXToolbarOstrelSearch<SEARCHCItemTabpgToolBar>, public IOstrelItemScriptView {
 public:
  using Base = MXToolbarOstrelSearch<SEARCHCItemTabpgToolBar>;

  // Messages the item's workers post to the view.
  static constexpr uint32_t WM_BUSY_BEGIN = plt::WM_APP + 0x44D;
  static constexpr uint32_t WM_BUSY_END = plt::WM_APP + 0x44E;
  static constexpr uint32_t WM_SET_BEGIN = plt::WM_APP + 0x51E;
  static constexpr uint32_t WM_SET_END = plt::WM_APP + 0x51F;
  static constexpr uint32_t WM_SHOW_TAB = plt::WM_APP + 0x51C;
  static constexpr uint32_t WM_RS_OID_CHANGE = plt::WM_APP + 0x522;
  static constexpr uint32_t WM_PRE_DATA_RESET = plt::WM_APP + 0x528;
  static constexpr uint32_t WM_REFRESH_SCRIPT_UPDATE_PROPERTIES = plt::WM_APP + 0x5BE;

  // Commands.
  static constexpr int ID_VIEW_CONTENTS = 5010, ID_VIEW_CMPTREE = 5012, ID_VIEW_SCRIPTS0 = 5022,
                       ID_VIEW_SCRIPTS1 = 5023;
  static constexpr int ID_TOOLBAR_FKOUT = 1702, ID_TOOLBAR_PRIV = 1703, ID_TOOLBAR_ITEMS = 1704,
                       ID_TOOLBAR_SCRIPTS0 = 1705, ID_TOOLBAR_SCRIPTS1 = 1706;
  static constexpr int ID_CLOSE_VIEW_TOOLBAR = 2134;
  static constexpr int ID_ITEM_VIEW_1 = 2031, ID_ITEM_VIEW_9 = 2039;
  static constexpr int ID_VIEW_BACK = 1850, ID_VIEW_FORWARD = 1851;
  static constexpr int ID_FILTER_ON = 1491;
  // The toolbar popup: "Filter On", a separator, "Default".
  static constexpr int32_t IDR_MENU_TOOLBAR = 1395;
  static constexpr uint32_t IDS_CLOSE_VIEWS = 433, IDS_CLOSE_VIEW_OF = 434, IDS_CLOSE_VIEW = 435,
                            IDS_CLOSE_VIEW_KEY = 436, IDS_ITEMS_KEY = 373, IDS_SCRIPTS0_KEY = 431,
                            IDS_SCRIPTS1_KEY = 432;
  // The flags of a script page: the side is bit 0.
  static constexpr uint32_t SCRIPT_PAGE_FLAGS = 0x100E;

  // Makes a side's script page over the view (null: the side has none); by
  // default the side's script pane over the facade's executor and result set.
  using ScriptPageMaker = std::function<CWndOstrelTabpg*(CWndOstrelCmpObjAncFcd* view, int side, uint32_t flags)>;
  static void SetScriptPageMaker(ScriptPageMaker maker);
  // The menus, strings and toolbars the view uses, once.
  static void RegisterResources();

  explicit CWndOstrelCmpObjAncFcd(COstrelCmpObjAncFcd* fcd);
  ~CWndOstrelCmpObjAncFcd() override;

  // ---- what it holds
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const override { return m_pFcd; }
  COstrelFcd* GetFcd() const override;
  CWndOstrelCmpTree* GetWndCmpTree() const { return m_pWndCmpTree; }
  CWndOstrelItemScript* GetWndItemScript(int side) const;
  // A side's script page, whatever made it.
  CWndOstrelTabpg* GetScriptPage(int side) const { return m_pWndItemScript[side & 1]; }
  CWndOstrelTabpg* GetCurTabpg() const { return GetCurrent(); }
  // The page registered for the tab page, or null; whether it is one.
  CWndOstrelTabpg* GetWndbase(const CWndOstrelTabpg* page) const;
  bool IsWndbase(const CWndOstrelTabpg* page) const { return GetWndbase(page) != nullptr; }
  // The comparison tree page lives in the window where the tab control
  // makes it; without a parent, in the application's top window.
  void SetCreateParent(wxWindow* parent) { m_pCreateParent = parent; }
  bool Create() override;

  // ---- search targets: each window once, in the order added
  void AddWndBase(wxWindow* wnd);
  const std::vector<wxWindow*>& GetSearchTargetList() const { return m_vSearch; }
  bool IsInsertSearchWndBefore() override { return true; }
  // Where the search toolbar goes in the toolbar band (width cx, height
  // cy): right-aligned with a margin of 4 pixels at 96 DPI, centred.
  bool GetSearchToolbarPosInfo(wxPoint& at, const wxSize& toolbar, int cx, int cy) const;
  // The same in a window client of the size: the band is the strip above the pages.
  bool GetSearchToolbarPosInfo(const wxSize& toolbar, int cx, int cy, wxPoint& at) override;

  // ---- the views the two products support
  bool IsEitherSupported(const MAIN_VIEW& view) const override;
  bool IsBothNotSupported(const MAIN_VIEW& view) const;

  // ---- page answers
  const MAIN_VIEW& GetItemType() const override;
  uint32_t GetItemTypeID() const override { return GetItemType().GetID(); }
  const MAIN_VIEW* GetCurItemType() const override { return &GetItemType(); }
  bool HasItemType(const MAIN_VIEW& type) const override { return Base::HasItemType(type); }
  void SelectItemType(const MAIN_VIEW& type) override { Select(type); }
  int32_t GetImageID() const override;
  int32_t GetMenuResourceID() const override { return IDR_MENU_TOOLBAR; }
  bool IsActive() const override;
  bool IsBusy() const override;
  bool IsSaving() const override;
  bool IsSavingAs() const override;
  bool IsEffectivelySet(const NODE* node) const override;
  bool IsScheduleImageApplicable() const override { return true; }
  void EnableCmpItems(bool on) override;
  using Base::EnableCmpItems;
  int CloseQuery() override;
  bool IsCloseQueryPrompt() override;
  using Base::IsCloseQueryPrompt;
  void OnNodeNameChanged() override;
  void OnShowTab() override;
  void OnShowTab(CWndOstrelTabpg* old, CWndOstrelTabpg* page) override;
  void OnTreeViewSelectionChange(NODE* node) override;
  void SetBrowser(bool browser) override;
  void SetWndLogTask(CWndOstrelLogTask* pane) override;
  void RemoveLog(CQVLog* log) override;
  void OnDetach() override;
  void UpdateDisplay() override;
  void OnSetItemTabpg(CWndOstrelTabpg* page) override;
  void OnRemoveItemTabpg(CWndOstrelTabpg* page) override;
  void DestroyWindow() override;
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;

  // ---- the Item menu
  // Rebuilds the views after "Contents" in the menu that holds it.
  void BuildItemViewMenu(wxMenu* menu);
  // The Item submenu's own item: "&Item", or "&" and the node's name, fitted
  // to the window; its submenu rebuilt.
  void UpdateItemViewMenuItem(wxMenu* menu);
  std::string GetItemMenuText() const;

  // ---- commands
  void OnItemView(unsigned n) override;
  void OnViewContents();
  void OnViewCmpTree();
  void OnViewScripts(int side);
  void OnViewScripts0() { OnViewScripts(0); }
  void OnViewScripts1() { OnViewScripts(1); }
  void OnViewToolbarItems();
  // Hiding a side's Scripts toolbar asks its page first: false when the
  // page refused and the toolbar stays.
  bool OnViewToolbarScripts(int side);
  void OnViewToolbarScripts0() { OnViewToolbarScripts(0); }
  void OnViewToolbarScripts1() { OnViewToolbarScripts(1); }
  void OnViewToolbarCmpTableFKOut() { OnViewToolbar(TOOLBARTYPE_CMP::CmpTableFKOut); }
  void OnViewToolbarCmpTablePriv() { OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv); }
  void OnCloseViewToolbar();

  // ---- command states
  void OnUpdateViewContents(wxUpdateUIEvent& e);
  void OnUpdateViewCmpTree(wxUpdateUIEvent& e) const;
  void OnUpdateViewScripts(int side, wxUpdateUIEvent& e) const;
  void OnUpdateViewScripts0(wxUpdateUIEvent& e) const { OnUpdateViewScripts(0, e); }
  void OnUpdateViewScripts1(wxUpdateUIEvent& e) const { OnUpdateViewScripts(1, e); }
  void OnUpdateViewToolbarItems(wxUpdateUIEvent& e) const;
  void OnUpdateViewToolbarScripts(int side, wxUpdateUIEvent& e) const;
  void OnUpdateViewToolbarScripts0(wxUpdateUIEvent& e) const { OnUpdateViewToolbarScripts(0, e); }
  void OnUpdateViewToolbarScripts1(wxUpdateUIEvent& e) const { OnUpdateViewToolbarScripts(1, e); }
  void OnUpdateViewToolbarCmpTableFKOut(wxUpdateUIEvent& e) const;
  void OnUpdateViewToolbarCmpTablePriv(wxUpdateUIEvent& e) const;
  void OnUpdateCloseViewToolbar(wxUpdateUIEvent& e) const;

  // ---- messages
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t OnBusyBegin(uintptr_t wParam, intptr_t lParam);
  intptr_t OnBusyEnd(uintptr_t wParam, intptr_t lParam);
  intptr_t OnSetBegin(uintptr_t wParam, intptr_t lParam);
  intptr_t OnSetEnd(uintptr_t wParam, intptr_t lParam);
  intptr_t OnPreDataReset(const plt::Message& msg);
  intptr_t OnRsOidChange(uintptr_t side, intptr_t lParam);
  intptr_t OnRefreshScriptUpdatePropertiesDisplay(uintptr_t side, intptr_t lParam);

 protected:
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  void OnInitWnd() override;
  // Builds the toolbars and the pages: -1 when the toolbars or the
  // comparison tree page cannot be made.
  int OnCreate();

 private:
  // A view's toolbar is shown (stored) when it is hidden.
  void ShowToolbarStored(const TOOLBARTYPE_CMP& type);
  bool SideSupports(int side, uint16_t function) const;
  void BindCommands();
  template <class F>
  void ForEachPage(F f) const {
    std::vector<CWndOstrelTabpg*> pages;
    GetItems(pages);
    for (CWndOstrelTabpg* page : pages) f(page);
  }
  // Drops the pages, their windows with them.
  void DeletePages();

  COstrelCmpObjAncFcd* m_pFcd;
  CWndOstrelCmpTree* m_pWndCmpTree = nullptr;
  CWndOstrelTabpg* m_pWndItemScript[2] = {nullptr, nullptr};
  std::set<wxWindow*> m_setSearch;
  std::vector<wxWindow*> m_vSearch;
  wxWindow* m_pCreateParent = nullptr;
  bool m_bCreateFailed = false;
};
