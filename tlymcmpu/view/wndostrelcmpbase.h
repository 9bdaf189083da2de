// The tab page that hosts one two-sided comparison. It holds the engine and
// is its notify window: user commands (start, continue, restart,
// recompare, pause, clear, view options, column filters) become calls on
// the engine, and what the engine's workers report (posted, sent with a
// wait, or interlocked while they rebuild the visible rows) is passed on to
// the display, the status strip, the settings window and the grids. The
// view keeps what the engine does not own: the column filter, the cached
// differing columns, the status-bar switch and a repaint clock.
//
// The side lists of a comparison reach it too: its engine, how its panes
// stand, the row filters and sorts it hands to the engine, the row
// selection both lists share and the match-column tool.
#pragma once

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/typedmsg.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "qvcom/dataobject/qvdostatus.h"
#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/listctrl/ostrelsvcrowselect.h"
#include "tlymmn/tabs/wndostrelbase.h"

class COstrelCmpBase;
class COstrelCmpDyn;
class COstrelCmpSettings;
class COstrelSvcCmpMatchCol;
class CTabCtrlOstrelLower;
class ICmpSettingsViewLink;
class IOstrelCmpApplyView;
class CListCtrlOstrelCmpBase;
class CWndOstrelPropertyGrid;
class SEARCHTARGET;
class wxMenu;
class wxPaintEvent;
class wxTimerEvent;

// The row-selection service the two side lists share: every row may be
// selected; when a selection ends the lists' text selections go.
class COstrelSvcCmpRowSelect : public COstrelSvcRowSelect {
 public:
  bool IsSelectable(CListCtrlOstrelBase&, uint32_t, const tagSelectInfo&) override { return true; }
};

// What the view asks of its where-clause and query panes before an inline
// or order-by setting changes, and tells them after.
class IOstrelCmpDualPaneChange {
 public:
  virtual ~IOstrelCmpDualPaneChange() = default;
  virtual bool AllowInlineCDChange() = 0;
  virtual bool AllowOrderByClauseCDChange(int side) = 0;
  virtual void OnInlineCDPropertyChange() = 0;
  virtual void OnOrderByClauseCDChange(int side) = 0;
};

// The search state of a view changed: sent to each ancestor, the parent
// first, so that the frame and the tab controls show it.
struct CCmpSearchChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x58F;
  class CWndOstrelCmpBase* view = nullptr;
  intptr_t lParam = 0;
};

// The engine's notifications, by their numbers.
namespace cmpnotify {
constexpr uint32_t kBindBegin = plt::WM_APP + 0x51E;
constexpr uint32_t kBindEnd = plt::WM_APP + 0x51F;
constexpr uint32_t kCmprsnChanged = plt::WM_APP + 0x521;
constexpr uint32_t kRsOidChanged = plt::WM_APP + 0x522;
constexpr uint32_t kPreResetDo = plt::WM_APP + 0x523;
constexpr uint32_t kDoChanged = plt::WM_APP + 0x524;
constexpr uint32_t kPreDataReset = plt::WM_APP + 0x528;
constexpr uint32_t kDataReset = plt::WM_APP + 0x529;
constexpr uint32_t kSortChanged = plt::WM_APP + 0x55A;
constexpr uint32_t kMainCompareStarted = plt::WM_APP + 0x578;
constexpr uint32_t kMainCompareEnded = plt::WM_APP + 0x579;
constexpr uint32_t kRsChanged = plt::WM_APP + 0x57A;
constexpr uint32_t kRecompareBegin = plt::WM_APP + 0x57B;
constexpr uint32_t kRecompareEnd = plt::WM_APP + 0x57C;
constexpr uint32_t kRecompareColEnd = plt::WM_APP + 0x57D;
constexpr uint32_t kCountUniqueDifEnd = plt::WM_APP + 0x57E;
constexpr uint32_t kContinueBegin = plt::WM_APP + 0x57F;
constexpr uint32_t kContinueEnd = plt::WM_APP + 0x580;
constexpr uint32_t kRowFilterBegin = plt::WM_APP + 0x581;
constexpr uint32_t kRowFilterEnd = plt::WM_APP + 0x582;
constexpr uint32_t kRowFilterInvert = plt::WM_APP + 0x583;
constexpr uint32_t kRowSortBegin = plt::WM_APP + 0x584;
constexpr uint32_t kRowSortEnd = plt::WM_APP + 0x585;
constexpr uint32_t kPreSettingsSet = plt::WM_APP + 0x589;
constexpr uint32_t kSaveUpdatesBegin = plt::WM_APP + 0x58A;
constexpr uint32_t kSaveUpdatesEnd = plt::WM_APP + 0x58B;
constexpr uint32_t kSaveAsBegin = plt::WM_APP + 0x58C;
constexpr uint32_t kSaveAsEnd = plt::WM_APP + 0x58D;
constexpr uint32_t kParentSet = plt::WM_APP + 0x58E;
constexpr uint32_t kSearchChanged = plt::WM_APP + 0x58F;
constexpr uint32_t kSaveSideBegin0 = plt::WM_APP + 0x590;
constexpr uint32_t kSaveSideBegin1 = plt::WM_APP + 0x591;
constexpr uint32_t kSaveSideEnd0 = plt::WM_APP + 0x592;
constexpr uint32_t kSaveSideEnd1 = plt::WM_APP + 0x593;
constexpr uint32_t kSyncItemsStart = plt::WM_APP + 0x59C;
constexpr uint32_t kSyncItemsEnd = plt::WM_APP + 0x59D;
constexpr uint32_t kUnsyncItemsStart = plt::WM_APP + 0x59E;
constexpr uint32_t kUnsyncItemsEnd = plt::WM_APP + 0x59F;
constexpr uint32_t kTaskBegin = plt::WM_APP + 0x5AA;
constexpr uint32_t kTaskEnd = plt::WM_APP + 0x5AB;
constexpr uint32_t kVisibleChange = plt::WM_APP + 0x5AD;
constexpr uint32_t kRowSortApply = plt::WM_APP + 0x5AE;
constexpr uint32_t kUpdateDisplay = plt::WM_APP + 0x5B5;
constexpr uint32_t kInlineRefreshed = plt::WM_APP + 0x5B9;
constexpr uint32_t kSQLCharRefreshed = plt::WM_APP + 0x5BA;
constexpr uint32_t kUpdSQLCharRefreshed = plt::WM_APP + 0x5BB;
constexpr uint32_t kTsPrecRefreshed = plt::WM_APP + 0x5BC;
constexpr uint32_t kUpdateRefreshed = plt::WM_APP + 0x5BD;
constexpr uint32_t kScriptAsXMLBegin = plt::WM_APP + 0x5D3;
constexpr uint32_t kScriptAsXMLEnd = plt::WM_APP + 0x5D5;
constexpr uint32_t kUniqueDifSetting = plt::WM_APP + 0x5DB;
constexpr uint32_t kCpChanged = plt::WM_APP + 0x5DC;
constexpr uint32_t kUpChanged = plt::WM_APP + 0x5DD;
constexpr uint32_t kColHideChanged = plt::WM_APP + 0x5DE;
constexpr uint32_t kExcludeUpdCount = plt::WM_APP + 0x5E0;
constexpr uint32_t kComparisonKeyChanged = plt::WM_APP + 0x5EA;
}  // namespace cmpnotify

class CWndOstrelCmpBase : public CWndOstrelBase, public IOstrelCmpDisplayHost {
 public:
  // How the two panes stand: one above the other, or side by side.
  enum DISPLAYTYPE : uint8_t { Horizontal = 0, Vertical = 1 };
  // What the view tells its property grids; the grids plug in through
  // NotifyGrids.
  enum class GRIDNOTICE : uint8_t {
    CmprsnChanged, DataReset, MainCompareStarted, MainCompareEnded, RsChanged, RefreshInfo, TaskBegin, TaskEnd,
    RowFilterChanged, RowSortChanged, ColFilterChanged, DoChanged, NodeChanged, NodeNameChanged, RsPendingChange,
    MatchUnmatch, CpChanged, UpChanged, ColHideChanged, ComparisonKeyChanged, InlineRefreshed, SQLCharRefreshed,
    UpdSQLCharRefreshed, TsPrecRefreshed, UpdateRefreshed, RecompareEnd, BusyBegin, BusyEnd
  };
  static constexpr int TIMER_REPAINT = 2;
  static constexpr int REPAINT_MS = 250;
  static constexpr int ID_STATUS = 1391;
  // Commands the view handles itself.
  static constexpr int ID_VIEW_STATUSBAR = 821;
  static constexpr int ID_VIEW_HORIZONTAL = 1400;
  static constexpr int ID_TITLE_SIDE_BY_SIDE = 1825;
  static constexpr int ID_CLEAR_COMPARISON = 1519;
  static constexpr int ID_COL_FILTER_CLEAR = 684;
  static constexpr int ID_COL_FILTER_NEW1 = 686;
  static constexpr int ID_COL_FILTER_NEW2 = 688;
  static constexpr int ID_COL_FILTER_DIF = 690;
  static constexpr int ID_COL_FILTER_SAME = 692;
  static constexpr int ID_COL_FILTER_KEY = 694;
  static constexpr int ID_COL_FILTER_INVERT = 696;
  static constexpr int ID_COL_FILTER_ADD_FIRST = 700;  // 700 to 704: add New 1 … Key
  static constexpr int ID_ROW_FILTER_NEW1 = 482;
  static constexpr int ID_ROW_FILTER_NEW2 = 484;
  static constexpr int ID_ROW_FILTER_DIF = 486;
  static constexpr int ID_ROW_FILTER_SAME = 488;
  static constexpr int ID_ROW_FILTER_ADD_FIRST = 492;  // 492 to 495

  explicit CWndOstrelCmpBase(COstrelCmpBase* cmp);
  ~CWndOstrelCmpBase() override;
  void DestroyWindow() override;
  // The window the view is created in (the main tab control for an item's
  // page); without one, as a tab page's base creates it.
  void SetCreateParent(wxWindow* parent) { m_pCreateParent = parent; }
  bool Create() override;

  // ---- the engine and what the lists ask
  COstrelCmpBase* GetCmpBase() const override { return m_pCmp; }
  COstrelCmpDyn* GetCmpDyn() const;
  bool IsSettings() const { return m_bSettings; }
  DISPLAYTYPE GetDisplayType() const { return m_nDisplayType; }
  void SetDisplayType(DISPLAYTYPE t) { m_nDisplayType = t; }
  COstrelSvcCmpRowSelect& GetRowSelectSvc() { return m_rowSelect; }
  // The match-column tool of the settings window (null without one).
  virtual COstrelSvcCmpMatchCol* GetSvcMatchCol();
  // The engine's column settings (null for a kind without them).
  COstrelCmpSettings* GetCmpSettings() const;
  // What the side lists' column services and the setting appliers ask of
  // the view: its settings window and its refreshes.
  ICmpSettingsViewLink* GetSettingsViewLink() const { return m_pLink.get(); }
  IOstrelCmpApplyView* GetApplyView() const { return m_pApply.get(); }
  // The lists to show the engine's rows again in (each side list adds
  // itself when it is made and goes when it goes).
  void AddList(CListCtrlOstrelCmpBase* list);
  void RemoveList(CListCtrlOstrelCmpBase* list);
  const std::vector<CListCtrlOstrelCmpBase*>& GetLists() const { return m_vLists; }

  // ---- the display and the strip
  // The display of the concrete view; null for a view without panes.
  virtual CDisplayOstrelCmpBase* GetDisplay() const { return nullptr; }
  CWndOstrelStatus* GetWndStatus() const override { return m_pStatus; }
  void SetStatus(CWndOstrelStatus* status);
  // The settings window the view owns (it destroys the one it had).
  virtual void SetWndCmpSettings(CWndOstrelCmpSettings* wnd);
  // Null once its window went (with the lower tab control, at the program's end).
  CWndOstrelCmpSettings* GetWndCmpSettings() const override { return m_settingsGuard ? m_pSettingsWnd : nullptr; }
  // Makes the settings window of the engine's column settings in the lower
  // tab control, once: false when its window cannot be made; true when it
  // exists or the engine has no settings or there is no lower tab control.
  bool CreateWndCmpSettings();
  int GetStatusBarShown() const { return m_nStatusBar; }
  virtual bool AllowHideStatusBar() const { return false; }

  // ---- IOstrelCmpDisplayHost
  wxWindow* GetDisplayWnd() override { return IsCreated() ? this : nullptr; }
  const SYNCID& GetSyncID() const override { return CWndOstrelBase::GetSyncID(); }
  bool AllowShowTitle() const override { return true; }
  bool IsShowStatusBar() const override;
  int GetTitleCy() override;
  using CWndOstrelTabpg::GetTitleCy;

  // ---- the property grids of the side tab (each may be null)
  virtual CWndOstrelPropertyGrid* GetWndGridCmpMain() const { return GetWndPropertyGrid(0); }
  virtual CWndOstrelPropertyGrid* GetWndGridCmpUpd() const { return GetWndPropertyGrid(1); }
  virtual CWndOstrelPropertyGrid* GetWndGridCmpSchedules() const { return GetWndPropertyGrid(2); }
  virtual CWndOstrelPropertyGrid* GetWndGridCmpRows() const { return GetWndPropertyGrid(3); }
  virtual CWndOstrelPropertyGrid* GetWndGridCmpAdvanced() const { return GetWndPropertyGrid(4); }
  // Tells the grids; nothing here (the grids' own layer overrides it).
  virtual void NotifyGrids(GRIDNOTICE notice, intptr_t arg = 0) { (void)notice, (void)arg; }
  // The settings window's display shows the engine again; nothing without one.
  virtual void UpdateSettingsWndDisplay() { UpdateSettingsDisplay(); }
  void UpdateSettingsDisplay() {
    UpdateSettingsDisplay(0);
    UpdateSettingsDisplay(1);
  }
  virtual void UpdateSettingsDisplay(unsigned side);

  // ---- the where-clause and query panes (each may be missing)
  enum DUALPANE : uint8_t { DualWcl = 0, DualQuery = 1 };
  void SetDualPane(DUALPANE which, IOstrelCmpDualPaneChange* pane) { m_pDual[which & 1] = pane; }
  // False when either pane refuses the change.
  bool AllowInlineCDChange() const;
  bool AllowOrderByClauseCDChange(int side) const;
  // Both panes hear of the change.
  void OnInlineCDPropertyChange();
  void OnOrderByClauseCDChange(int side);
  // The columns a side's pane hides (-1 without a display).
  int64_t GetHiddenColCount(unsigned side) const;
  // The title of a side, as the display draws it (empty without a display).
  void GetTitleInfo(unsigned side, tagTitleInfo& info) const;

  // ---- counts the counters, strips and grids read (data views answer them)
  virtual int32_t GetRetrievePercentDone(int side) const { (void)side; return -2; }
  virtual int64_t GetColDifCount(int side, uint32_t column) const { (void)side, (void)column; return -1; }
  virtual int64_t GetResultSetColNewCount(int side) const { (void)side; return -1; }
  virtual int64_t GetResultSetColMatchedCount() const { return -1; }
  virtual int64_t GetResultSetColAllCount() const { return -1; }
  virtual int64_t GetResultSetColCount(int side) const;
  virtual int64_t GetColSameDifCount(bool same) const { (void)same; return -1; }
  virtual int64_t GetRowNewCount(int side) const { (void)side; return -1; }
  virtual int64_t GetRowSameDifCount(bool same) const { (void)same; return -1; }
  virtual bool IsMainRunning() const;
  virtual bool IsRetrieveOnDemand() const { return false; }
  // The status of a side's row store (None without one), and whether it is in a status.
  virtual const DO_STATUS& GetDoStatus(int side) const;
  virtual bool HasDoStatus(int side, const DO_STATUS& status) const { (void)side, (void)status; return false; }
  virtual bool HasResultSetOn(int side) const { (void)side; return false; }

  // ---- state
  bool IsRetrieved() const override;
  bool IsCompared() const override;
  bool AllowRetrieve() const override;
  bool AllowRecompare() const override;
  bool AllowColFilter() const;
  bool IsSaveUpdatesRunning() const;
  bool IsSaving() const override;
  bool RequiresAttention() const override;
  int GetMenuID() const override { return 1133; }
  bool IsFilterOnApplicable() const override { return true; }
  const std::string& GetRowSelectInfo(std::string& text) const override;
  const std::string& GetPointerToolText(std::string& text) const override;
  wxWindow* GetPaneWnd(unsigned side) const;
  wxWindow* GetDefaultFocus() override { return GetPaneWnd(0); }
  // 0 for the side 0 pane, 1 for the side 1 pane, -1 for any other window.
  int GetID(const wxWindow* wnd) const;

  // ---- task commands
  // The engine's status or -1 when nothing started.
  virtual int32_t OnTaskStartEx(bool continueRun);
  void OnTaskStart() override;
  bool OnUpdateTaskStart(std::string& text) const override;
  void OnTaskRestart() override;
  bool OnUpdateTaskRestart() const override;
  virtual void OnTaskRecompare();
  virtual bool OnUpdateTaskRecompare() const;
  virtual void OnTaskPause();
  virtual bool OnUpdateTaskPause() const;
  virtual void OnClearComparison();
  virtual bool OnUpdateClearComparison(std::string& text, bool popup) const;
  // Retrieve flags the last start asked of the engine (0 before any).
  uint32_t GetLastRetrieveFlags() const { return m_nLastRetrieveFlags; }

  // ---- the sides' titles
  // Repaints both sides' titles (or one side's) at once; nothing while the
  // view is not made, not shown or shows no titles.
  void RefreshTitle() override;
  void RefreshTitle(unsigned side);
  // Whether a point of the screen lies in either side's title.
  bool IsPointInTitle(const wxPoint& screenPoint) override;

  // ---- inheritable settings
  // A stored setting that comparisons below the view's node inherit
  // changed: they take it up through the application (as do other views
  // open on the node). A right-trim change shows again in that side's
  // settings list.
  void OnInlineInheritablePropertyChange();
  void OnSQLCharRTrimInheritablePropertyChange(int side);
  void OnTSPrecInheritablePropertyChange();
  void OnUpdSQLCharRTrimInheritablePropertyChange(int side);
  void OnUpdateInheritablePropertyChange();

  // ---- view commands
  void OnViewHorizontal();
  void OnTitleSideBySide();
  void OnViewStatusbar();
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  // Enabled, checked and text of a command the view knows; false when unknown.
  virtual bool GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const;
  static constexpr int ID_MATCH_COL_TOOL = 1773;

  // ---- column filter
  uint16_t GetColFilter() const { return m_nColFilter; }
  bool HasColFilter() const { return m_nColFilter != 0; }
  bool IsPartColFilter(uint16_t mask) const;
  bool IsResultsColFilter() const;
  // options bit 1 add, bit 2 silent; 1 when nothing was to do, else 0.
  int32_t SetColFilter(uint16_t mask, uint32_t options);
  int32_t InvertColFilter();
  int32_t AdjustColFilter();
  int32_t PopIgnoreFilter();
  virtual void OnColFilterChanged();
  // The filter of the columns shown: the view's mask (the settings window adds its part).
  virtual void SetColFilterOption(tagCmpColFilterOption& option) const;
  // The column filter submenu replaces the item at the position.
  void UpdateColFilterMenu(wxMenu* menu, int position, bool popup) const;
  const std::vector<tagColPair>& GetCachedDifColumns() const { return m_vDifColumns; }

  // ---- row filter, sort and search through the engine
  bool AllowRowSort() const override;
  bool AllowRowFilter() const override;
  int32_t SetRowFilter(uint32_t mask, uint32_t add) override;
  virtual int32_t SetRowFilter(const tagColPair& pair, bool add);
  virtual int32_t SetRowFilter(int side, uint32_t col, bool add);
  void SetRowFilter(const SEARCHTARGET& target, const std::string& text, uint32_t flags) override;
  virtual int32_t InvertRowFilter();
  virtual int32_t SetRowSort(int side, uint32_t col, bool ascending, bool add);
  int32_t OnSetRowFilter(int32_t result) override;
  void OnRowFilterChanged() override;
  void OnRowSortChanged() override;
  virtual void AdjustSearchFilter();
  void GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const override;
  void GetSearchTextRowFilter(const SEARCHTARGET*& target, std::string& text) const override;

  // ---- what the engine reports (on the user-interface thread)
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t OnTaskBegin(uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnTaskEnd(uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnPreResetDataObject(uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnDoChange(uintptr_t wParam, intptr_t lParam) override;
  void OnNodeChanged(NODE* node) override;
  // An explorer page follows the tree: it clears its task log for another
  // node and binds the node.
  void OnTreeViewSelectionChange(NODE* node) override;
  bool IsEffectivelySet(const NODE* node) const override;
  virtual void OnRsOidChange(int side) { (void)side; }
  virtual void OnPreRetrieve(NODE* node, bool silent);
  virtual void OnPostRetrieve(NODE* node);
  virtual void OnPreRowFilter();
  virtual void OnPreDoChange() {}
  // The engine was retrieved and compared before the view came: its results show at once.
  virtual void OnPrevRetrieveCompare();
  virtual void OnMainCompareStarted();
  virtual void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam);
  virtual void OnRecompareBegin() {}
  virtual void OnRecompareEnd() {}
  virtual void OnRecompareColEnd(uintptr_t options, intptr_t pair);
  virtual void OnRowSortEnded(intptr_t result);
  virtual void OnSaveBegin(int side) { (void)side; }
  virtual void OnSaveEnd(int side) { (void)side; }
  virtual void OnSaveAsEnded(intptr_t result) { (void)result; }
  // Saving pending updates begins (sent with a wait) and ends; items are
  // synchronized or taken off their queues; unique differences are counted.
  virtual intptr_t OnSaveUpdatesBeginW(const plt::Message& msg);
  // A save-as or sync-script worker begins (sent with a wait); writing a
  // side's pending updates begins (sent with a wait).
  virtual intptr_t OnSaveAsBeginW(const plt::Message& msg);
  intptr_t OnSaveBeginWx(const plt::Message& msg, int side);
  virtual void OnSaveUpdatesEnd() { OnBusyEnd(); }
  virtual void OnSyncItemsStart() { OnBusyBegin(); }
  virtual void OnSyncItemsEnd() { OnBusyEnd(); }
  virtual intptr_t OnUnsyncItemsStart() { return 0; }
  virtual void OnUnsyncItemsEnd();
  virtual void OnCountUniqueDifEnd() { UpdateCmpGridDisplay(); }
  // A recompare ended: the busy state ends.
  virtual void OnEndRecompare() { OnBusyEnd(); }
  // The main grid shows the comparison's information again.
  void UpdateCmpGridDisplay() { NotifyGrids(GRIDNOTICE::RefreshInfo); }
  // The settings window shows one item, or one item's stamp, again (nothing without one).
  virtual void UpdateSettingsItem(unsigned side, int64_t item);
  virtual void UpdatePropertiesStampDisplay(unsigned side, int64_t item);
  // "Pending Updates n", the side counted from 1.
  const std::string& GetUpdatesItemDisplayName(std::string& text, int side) const;
  // The Status Bar command: enabled when the strip may hide, checked while it shows.
  bool OnUpdateViewStatusbar(bool& checked) const;
  virtual void OnCloseScriptDialog(int side) { (void)side; }
  void OnNodeNameChanged() override;
  virtual void OnRsPendingChange(int side);
  virtual void OnMatchUnmatch(int side, int64_t row, uint32_t flags);
  // Busy: the view, the display and the strip.
  void OnBusyBegin() override;
  void OnBusyEnd() override;
  int GetBusyDepth() const { return m_nBusy; }

  // ---- layout and paint
  void RecalcView() override;
  void UpdateDisplay() override;
  void OnShowTab() override;
  void OnDetach() override;
  bool IsRepaintClockRunning() const { return m_timer.IsRunning(); }
  int GetRepaintClockInterval() const { return m_timer.GetInterval(); }
  int GetRepaintClockPasses() const { return m_nClockPasses; }
  // The text the empty view shows (empty while the display shows columns).
  std::string GetEmptyViewText() const;
  // The rectangle that text is drawn in.
  wxRect GetEmptyViewTextRect() const;
  // One pass of the repaint clock.
  void OnRepaintClock();

 protected:
  void OnInitWnd() override;
  void OnPaintView(wxPaintEvent& event);
  void OnSizeView(wxSizeEvent& event);
  void OnTimerView(wxTimerEvent& event);
  void OnMenuView(wxCommandEvent& event);
  void OnUpdateUIView(wxUpdateUIEvent& event);
  // A message sent with a wait: true when the worker still waits (then
  // the handler does its part and calls Done).
  static bool WaitBegin(const plt::Message& msg);
  static void WaitDone(const plt::Message& msg);
  // An interlocked message: ready, wait for the worker's go, then give both events back.
  void Interlock(const plt::Message& msg);
  // Whether either side has a result set.
  bool HasResultSet() const;
  // Every side list shows the engine's visible rows again.
  void UpdateDisplayLists();

  COstrelCmpBase* m_pCmp;
  bool m_bSettings = false;
  DISPLAYTYPE m_nDisplayType = Horizontal;
  COstrelSvcCmpRowSelect m_rowSelect;
  std::unique_ptr<ICmpSettingsViewLink> m_pLink;
  std::unique_ptr<IOstrelCmpApplyView> m_pApply;
  IOstrelCmpDualPaneChange* m_pDual[2] = {nullptr, nullptr};
  std::vector<CListCtrlOstrelCmpBase*> m_vLists;
  int m_nStatusBar = 0;
  uint64_t m_nLastTick = 0;
  uint16_t m_nColFilter = 0;
  std::vector<tagColPair> m_vDifColumns;
  CWndOstrelStatus* m_pStatus = nullptr;
  CWndOstrelCmpSettings* m_pSettingsWnd = nullptr;
  wxWeakRef<wxWindow> m_settingsGuard;
  // The tab control the settings window was put in: it forgets the window
  // before the window goes, also when the application no longer names it.
  CTabCtrlOstrelLower* m_pSettingsTabs = nullptr;
  wxWeakRef<wxWindow> m_settingsTabsGuard;
  uint32_t m_nLastRetrieveFlags = 0;
  int m_nBusy = 0;
  wxWindow* m_pCreateParent = nullptr;
  int m_nClockPasses = 0;
  wxTimer m_timer;
};

// The window of an engine of one row type: it answers the counts and
// states the counters, strips and grids ask for from the typed engine.
template <class T>
class CWndOstrelCmp : public CWndOstrelCmpBase {
 public:
  explicit CWndOstrelCmp(COstrelCmp<T>* cmp) : CWndOstrelCmpBase(cmp), m_pCmpT(cmp) {}
  COstrelCmp<T>* GetCmp() const { return m_pCmpT; }
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::GetDefault(); }

  int32_t GetRetrievePercentDone(int side) const override {
    return m_pCmpT ? m_pCmpT->GetRetrievePercentDone(side) : -2;
  }
  int64_t GetColDifCount(int side, uint32_t column) const override {
    return m_pCmpT && m_pCmpT->GetDo(side) ? int64_t(m_pCmpT->GetColDifCount(side, column)) : -1;
  }
  int64_t GetColSameDifCount(bool same) const override {
    return m_pCmpT ? int64_t(m_pCmpT->GetColSameDifCount(same ? 1 : 0)) : -1;
  }
  int64_t GetResultSetColMatchedCount() const override {
    return m_pCmpT ? int64_t(m_pCmpT->GetResultSetColMatchedCount()) : -1;
  }
  int64_t GetRowNewCount(int side) const override { return m_pCmpT ? m_pCmpT->GetRowNewCount(side) : -1; }
  int64_t GetRowSameDifCount(bool same) const override {
    return m_pCmpT ? m_pCmpT->GetRowSameDifCount(same ? 1 : 0) : -1;
  }
  int64_t GetResultSetColCount(int side) const override {
    return m_pCmpT ? int64_t(m_pCmpT->GetResultSetColCount(side)) : -1;
  }
  bool HasDoStatus(int side, const DO_STATUS& status) const override {
    return m_pCmpT && m_pCmpT->HasDoStatus(side, status);
  }
  bool HasResultSetOn(int side) const override { return m_pCmpT && m_pCmpT->HasResultset(side); }

 private:
  COstrelCmp<T>* m_pCmpT;
};
