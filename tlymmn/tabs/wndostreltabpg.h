// What the tab controls need of the windows they show: a tab page (every
// comparison view, the message pane host, the SQL pane, the column settings
// view, the Properties pane), the task message pane a tab keeps for its
// page, and the panes the lower and side tab controls hold. The windows
// themselves are built by the view layers; the tabs only call through these
// (IOstrelTabpg). CWndOstrelTabpg, at the end, is the window every tab page
// of the program is built on.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvcreateondemand.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrel.h"

class wxWindow;
class CQVLog;
class CQVToolbarSearch;
class COstrelFcd;
class LOGPANE_TYPE;
class MAIN_VIEW;
class NODE;
class PROPERTIES_TYPE;
class SEARCHTARGET;
class SQL_TYPE;

// A tab's task message pane: the log of the tasks its page runs. Owned by
// the tab; the page only shows it.
class CWndOstrelLogTask {
 public:
  virtual ~CWndOstrelLogTask() = default;
  virtual wxWindow* GetWnd() = 0;
  // Destroys the window; the object is then deleted.
  virtual void DestroyWnd() = 0;
  // The log the pane writes, which the page adds to its item's logs.
  virtual CQVLog* GetLog() { return nullptr; }
};

class IOstrelTabpg {
 public:
  virtual ~IOstrelTabpg() = default;
  virtual wxWindow* GetWnd() = 0;

  virtual NODE* GetNode() const { return nullptr; }
  virtual COstrelFcd* GetFcd() const { return nullptr; }
  // The comparison kind the page shows.
  virtual const SYNCID& GetSyncID() const { return SYNCID::None; }
  // An explorer page: it follows the tree.
  virtual bool IsBrowser() const { return false; }
  // The tab image the page asks for; -1 for the node's.
  virtual int32_t GetImageID() const { return -1; }
  virtual bool RequiresAttention() const { return false; }
  virtual bool IsBusy() const { return false; }
  virtual bool IsSaving() const { return false; }
  virtual bool IsActive() const { return false; }
  // The page's name and its title text (the caption of the main window).
  // The forms with an out-parameter are the ones pages override.
  std::string GetName() const {
    std::string s;
    GetName(s);
    return s;
  }
  std::string GetTitle() const {
    std::string s;
    GetTitle(s);
    return s;
  }
  virtual const std::string& GetName(std::string& name) const { return name; }
  virtual const std::string& GetTitle(std::string& title) const { return title; }
  // The tip of the page's tab: by default its name.
  virtual const std::string& GetToolTip(std::string& text) const { return text = GetName(); }
  // The page this one sits in (a log pane's host), null when none.
  virtual IOstrelTabpg* GetWndParent() const { return nullptr; }

  // Closing: whether CloseQuery would ask the user; non-zero refuses.
  virtual bool IsCloseQueryPrompt() const { return false; }
  virtual int32_t CloseQuery() { return 0; }
  // The page left its tab (it may still be shown elsewhere).
  virtual void OnDetach() {}
  // The page became its tab's shown page.
  virtual void OnShowTab() {}
  // Shows what it shows anew, at once: by default the window is repainted.
  virtual void UpdateDisplay();
  // Explorer pages: moving to another node of the same kind.
  virtual bool IsEffectivelySet(const NODE* node) const { return GetNode() == node; }
  virtual void OnTreeViewSelectionChange(NODE* node) { (void)node; }
  virtual bool AllowTreeViewSelectionChange(NODE* node) { (void)node; return true; }
  // The explorer tab shows another kind now (the page stays for its kind).
  virtual void OnBrowseOther() {}
  virtual void ResetLogAttention() {}

  // Commands of the main tab's context menu.
  virtual bool AllowOpenInNewTab() const { return false; }
  virtual void OpenInNewTab() {}
  virtual bool AllowRecompare() const { return false; }
  // Offers a command to the page: true when it handled it; the update tells
  // whether the page enables it (false when it does not know the command).
  virtual bool OnCmd(int id) { (void)id; return false; }
  virtual bool OnUpdateCmd(int id) const { (void)id; return false; }

  // Schema-object comparison views: the item page shown (null for other
  // pages), whether a side supports one, whether the view has it, showing it.
  virtual const MAIN_VIEW* GetCurItemType() const { return nullptr; }
  virtual bool IsEitherSupported(const MAIN_VIEW& type) const { (void)type; return false; }
  virtual bool HasItemType(const MAIN_VIEW& type) const { (void)type; return false; }
  virtual void SelectItemType(const MAIN_VIEW& type) { (void)type; }

  // Filter on: a text that filters the page's rows.
  virtual bool IsFilterOnApplicable() const { return false; }
  virtual bool AllowRowFilter() const { return IsFilterOnApplicable(); }
  virtual void SetRowFilter(const SEARCHTARGET& target, const std::string& text, uint32_t flags) {
    (void)target, (void)text, (void)flags;
  }
  // The filter set on the page (by another window): target null for the default.
  virtual void GetSearchTextRowFilter(const SEARCHTARGET*& target, std::string& text) const {
    target = nullptr;
    text.clear();
  }
  virtual void GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const { out.clear(); }

  CQVToolbarSearch* GetToolbarSearch() const { return m_pToolbarSearch; }
  void SetToolbarSearch(CQVToolbarSearch* bar) { m_pToolbarSearch = bar; }
  CWndOstrelLogTask* GetWndLogTask() const { return m_pLogTask; }
  virtual void SetWndLogTask(CWndOstrelLogTask* pane) { m_pLogTask = pane; }

 protected:
  CQVToolbarSearch* m_pToolbarSearch = nullptr;
  CWndOstrelLogTask* m_pLogTask = nullptr;
};

// The message pane host of the lower tab control: the application, task,
// scheduling and tool-window logs, one shown at a time.
class CWndOstrelMsg : public IOstrelTabpg {
 public:
  virtual int32_t Select(const LOGPANE_TYPE& type) = 0;
  virtual bool Has(const LOGPANE_TYPE& type) const = 0;
  virtual bool IsCurSel(const LOGPANE_TYPE& type) const = 0;
  // Shows a tab's task log pane in place of the Task log; null returns to it.
  virtual void ShowLogTask(CWndOstrelLogTask* pane) = 0;
  // The Application log's own window; null when the host shows it itself.
  virtual wxWindow* GetWndLogApp() const { return nullptr; }
  // The Scheduling and Tool Windows logs' windows; null when missing.
  virtual wxWindow* GetWndLogScheduling() const { return nullptr; }
  virtual wxWindow* GetWndLogToolWindows() const { return nullptr; }
  // The Application log the pane writes to; null when missing.
  virtual CQVLog* GetAppLog() const { return nullptr; }
};

// A two-sided pane (the SQL of both sides), wndostreldual.h.
class CWndOstrelDual;

// The SQL pane of the lower tab control.
class CWndOstrelSQL : public IOstrelTabpg {
 public:
  virtual int32_t Select(const SQL_TYPE& type) = 0;
  virtual bool Has(const SQL_TYPE& type) const = 0;
  virtual bool IsCurSel(const SQL_TYPE& type) const = 0;
  virtual CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE& type) const = 0;
  virtual void SetSQLWnd(CWndOstrelDual* wnd) = 0;
};

// The run-history pane (tabs/wndostrelruns.h).
class CWndOstrelRuns;

// The Properties pane of the side tab control.
class CWndOstrelProperty : public IOstrelTabpg {
 public:
  virtual void Show(const PROPERTIES_TYPE& type) = 0;
  virtual bool Has(const PROPERTIES_TYPE& type) const = 0;
  virtual bool IsCurSel(const PROPERTIES_TYPE& type) const = 0;
};

// ---- the tab page window ---------------------------------------------------

class CTabCtrlOstrel;
class CWndOstrelPropertyGrid;
class CWndOstrelDualQuery;
class CWndOstrelDualWhereClause;
class CWndOstrelCmpSettings;
class wxDC;
class wxMenu;
struct tagTitleInfo;

// The window of every tab page: its title bar (state glyph, DBMS and login
// icons, texts, item icon) with tips and context menu, the page's property
// grids and task log, and its options per comparison kind. Created when its
// tab first needs it (CreateOnDemand).
class CWndOstrelTabpg : public CWndOstrel,
                        public IQVCreateOnDemand,
                        public IQVSharedImageList,
                        public IOstrelTabpg {
 public:
  // Commands of the title menu.
  static constexpr int ID_TITLE_TOP = 1131;
  static constexpr int ID_TITLE_BOTTOM = 1132;
  static constexpr int ID_TITLE_TOP_FLAT = 1145;
  static constexpr int ID_TITLE_DBMS_ICON = 1157;
  static constexpr int ID_TITLE_GRAY_TEXT = 1827;
  static constexpr int ID_TITLE_ITEM_ICON = 1829;
  static constexpr int ID_TITLE_LOGINID_ICON = 2139;
  static constexpr int ID_ADD_TO_TREE = 144;
  static constexpr int PROPERTY_GRID_COUNT = 5;

  // A recorded part of the title: its text is the tip.
  struct tagTitleItem {
    uint64_t m_nID = 0;
    wxRect m_rect;
    std::string m_strText;
    // True: the tip always shows; false: only when the text is cut off.
    bool m_bAlwaysShow = false;
  };

  explicit CWndOstrelTabpg(wxWindow* parent = nullptr);
  ~CWndOstrelTabpg() override;

  wxWindow* GetWnd() override { return this; }
  wxWindow* getWnd() const override { return const_cast<CWndOstrelTabpg*>(this); }
  wxWindow* GetParentWnd() const { return m_pParentWnd; }

  // ---- creation on demand
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  int GetCreateOnDemandID() const override { return m_nCreateID; }
  bool IsCreated() const override { return GetHandle() != nullptr; }
  void SetCreateOnDemandID(int id) { m_nCreateID = id; }

  // ---- what a page answers (defaults of a page without an item)
  virtual bool AllowRetrieve() const { return false; }
  virtual int32_t SaveSilentUpdates(uint32_t flags) { return 0; }
  virtual wxWindow* GetDefaultFocus() { return nullptr; }
  virtual CWndOstrelDualQuery* GetWndDualQuery() const { return nullptr; }
  virtual CWndOstrelDualWhereClause* GetWndDualWcl() const { return nullptr; }
  virtual CWndOstrelCmpSettings* GetWndCmpSettings() const { return nullptr; }
  virtual uint32_t GetItemTypeID() const = 0;
  // The comparison kind's caption and " - " and the name, for a node below the root.
  const std::string& GetTitle(std::string& title) const override;
  virtual void GetTitleInfo(tagTitleInfo& info);
  virtual void RefreshTitle();
  int32_t GetImageID() const override;
  virtual bool IsSetActive() const { return false; }
  virtual bool IsSavingAs() const { return false; }
  virtual bool IsScheduleImageApplicable() const { return false; }
  bool IsBrowser() const override { return m_bBrowser; }
  virtual void SetBrowser(bool browser) { m_bBrowser = browser; }
  bool RequiresAttention() const override { return false; }
  void OnBrowseOther() override {}
  virtual void OnNodeNameChanged() { RefreshTitle(); }
  virtual void OnSelectionChanged(CWndOstrelTabpg* page) {}
  virtual void RemoveLog(CQVLog* log);
  virtual void RemoveWndLogTask();
  void UpdateDisplay() override;
  virtual void OnUpdateDisplayScheme() { UpdateDisplay(); }
  virtual int GetMenuID() const { return 0; }
  virtual bool AllowShowTitle() const { return false; }
  virtual bool IsPointInTitle(const wxPoint& screenPoint);
  virtual bool IsDrawDetailNA() const { return false; }
  virtual void GetDetailNARect(const wxRect& client, wxRect& out) const {}
  virtual void OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {}
  virtual void RecalcView() {}

  int CloseQuery() override { return 0; }
  bool IsCloseQueryPrompt() override { return false; }
  bool IsCloseQueryPrompt() const override { return const_cast<CWndOstrelTabpg*>(this)->IsCloseQueryPrompt(); }

  // ---- property grids, by their type id 0 to 4
  void SetWndPropertyGrid(uint32_t type, CWndOstrelPropertyGrid* grid);
  CWndOstrelPropertyGrid* GetWndPropertyGrid(uint32_t type) const;
  void SetWndToolbarSearch(CQVToolbarSearch* bar) { SetToolbarSearch(bar); }

  // ---- title
  void SetShowTitle(int mode) { m_nShowTitle = mode; }
  int GetShowTitle() const { return m_nShowTitle; }
  // The kind's title mode (0 none, 1 top, 2 bottom).
  int GetTitleMode() const;
  bool IsTitleShown() const { return AllowShowTitle() && GetTitleMode() != 0; }
  int GetTitleCy(const CQVDpiInfo& dpi);
  void DrawTitle(wxDC& dc, const tagTitleInfo& info, unsigned side);
  void AddTitleItemInfo(unsigned side, uint64_t id, const wxRect& rect, const char* text, bool alwaysShow);
  const std::map<uint64_t, tagTitleItem>& GetTitleItems(unsigned side) const { return m_mapTitle[side & 1]; }
  // The title item under the point (client coordinates) of the last drawing; null when none.
  const tagTitleItem* HitTestTitle(const wxPoint& point, unsigned* side = nullptr) const;
  // The tip of the title item under the point: empty when none shows.
  std::string GetTitleToolTip(const wxPoint& point) const;
  // Whether the node selected in the tree may take this page's node below it.
  bool AllowAddToTree(const NODE* treeNode) const;
  static bool AllowAddNodeToTree(const NODE* own, const NODE* treeNode);

  // ---- options per comparison kind
  void RestoreOption(const char* key, uint32_t& value, uint32_t dflt) const;
  void RestoreOption(const char* key, bool& value, bool dflt) const;
  void SaveOption(const char* key, uint32_t value);
  void SaveOption(const char* key, bool value);

  // ---- commands of the title menu: true when handled
  bool OnTitleCommand(int id);
  void OnTitleAtTop();
  void OnTitleAtBottom();
  void OnTitleTopFlat();
  void OnTitleGrayText();
  void OnShowTitleDBMSIcon();
  void OnShowTitleLoginIDIcon();
  void OnTitleItemIcon();
  // Adds the page's node (or the node its tab shows) below the node
  // selected in the workspace tree.
  void OnAddToTree(NODE* node = nullptr);
  // Whether it may now (the rule of AllowAddToTree for the tree's selected node).
  bool OnUpdateAddToTree(const NODE* node = nullptr) const;
  // Enabled and checked state of a title command; false when unknown.
  bool OnUpdateTitleCommand(int id, bool& enabled, bool& checked) const;
  // Opens the page's context menu at the screen point: -1 when it has none.
  int PopupMenu(const wxPoint& screenPoint);
  // Where a keyboard request opens the menu: at the cursor when it lies in
  // the window, else in the middle, below the title (screen coordinates).
  wxPoint GetKeyboardMenuPoint(const wxPoint& cursorScreen);

 protected:
  void OnPaintTitle(wxPaintEvent& event);
  void OnEraseTitle(wxEraseEvent& event);
  void OnMotionTitle(wxMouseEvent& event);
  void OnShowPage(wxShowEvent& event);
  void OnContextMenuPage(wxContextMenuEvent& event);

 private:
  wxWindow* m_pParentWnd;
  int m_nCreateID = -1;
  bool m_bBrowser = false;
  int m_nShowTitle = 0;
  CWndOstrelPropertyGrid* m_pPropertyGrid[PROPERTY_GRID_COUNT] = {};
  std::map<uint64_t, tagTitleItem> m_mapTitle[2];
  std::string m_strShownTip;
};
