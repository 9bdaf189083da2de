// The one view of the main frame: the workspace tree on the start side, the
// main tab control above the lower tab control in the middle, the side tab
// control on the end side, and three splitter bars between them. It keeps
// the pane sizes per monitor in the profile (at 96 DPI), shows or hides the
// lower pane, forms the main window's caption, routes commands to the tab
// controls, carries the edit commands for the focused edit or editor, and
// serves the view, tool and file commands of the main menu. While no tab is
// open it takes workspace nodes dropped on the main area.
//
// It is the application facade's main view (CWOstrel) and hands the facade
// its tree and its main tab control (SetTree, SetTabs, SetWnd). Without
// services of its own it opens and closes the tabs' pages through the
// facade, which then also serves the explorer tab.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "qvcomu/controls/qvwnd.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/mainview/wostrellayout.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/tree/dragdata.h"

class COstrelAppFcd;
class CQVSplitterBar;
class CQVSplitterEvent;
class CTabCtrlOstrelLower;
class CTabCtrlOstrelMain;
class CTabCtrlOstrelMainTabs;
class CTabCtrlOstrelSide;
class COstrelTreeSchedules;
class CTreeCtrlOstrel;
class CTreeCtrlOstrelWs;
class LOGPANE_TYPE;
class PROPERTIES_TYPE;
class wxMenu;
class wxTreeEvent;
class wxUpdateUIEvent;

class CWOstrelView : public MXQVWnd<wxPanel>,
                     public plt::Window,
                     public CWOstrel,
                     public IOstrelDropTarget,
                     public IOstrelTabHost {
 public:
  static constexpr int IDD = 101;
  static constexpr int IDC_TREE = 1000;
  static constexpr int IDC_TAB_MAIN = 1001;
  static constexpr int IDC_TAB_SIDE = 1042;
  static constexpr int IDC_TAB_LOWER = 1046;
  static constexpr int ID_BAR_START = 108;
  static constexpr int ID_BAR_END = 109;
  static constexpr int ID_BAR_LOWER = 160;

  // Lengths at 96 DPI.
  static constexpr int PAD_TOP = 4;
  static constexpr int PAD_START = 4;
  static constexpr int PAD_END = 2;
  static constexpr int PAD_BOTTOM = 2;
  static constexpr int CX_VSPLITTER = 4;
  static constexpr int CY_HSPLITTER = 4;
  static constexpr int DEFAULT_PANE_CX = 170;
  // The workspace tree's pane starts wider: its names ("SampleA / SampleB",
  // "My Comparisons") are cut at the side panes' width.
  static constexpr int DEFAULT_START_PANE_CX = 240;
  static constexpr int DEFAULT_LOWER_CY = 140;

  static constexpr const char* REG_SEC_WOSTREL = "MainForm";
  static constexpr const char* REG_PANE_START_CX = "StartPaneCx";
  static constexpr const char* REG_PANE_END_CX = "EndPaneCx";
  static constexpr const char* REG_PANE_LOWER_CY = "LowerPaneCy";
  static constexpr const char* REG_PANE_LOWER_SHOW = "LowerPaneShow";

  // Give the window the focus back: only when it is still the one the view
  // kept (the window is compared, never read).
  struct CSetFocusWndMsg {
    static constexpr uint32_t kId = plt::WM_APP + 0x515;
    const wxWindow* wnd = nullptr;
  };
  static constexpr uint32_t WM_SET_FOCUS_WND = CSetFocusWndMsg::kId;
  // Show the message hub's last message (wParam: this view's own window).
  static constexpr uint32_t WM_PROCESS_LAST_MESSAGE = plt::WM_APP + 0x519;

  // Commands.
  static constexpr int ID_EXPLORE = 1545;
  static constexpr int ID_NEW_DBMS_COMPARISON = 710;
  static constexpr int ID_SHOW_NULL = 631;
  static constexpr int ID_SHOW_NULL_REFRESH = 2024;
  static constexpr int ID_TOGGLE_LOWER = 670;
  static constexpr int ID_HIDE_LOWER = 2088;
  static constexpr int ID_LOWER_MSG = 1786;
  static constexpr int ID_LOWER_SETTINGS = 1787;
  static constexpr int ID_LOWER_SQL = 1788;
  static constexpr int ID_MSG_APP = 1124;
  static constexpr int ID_MSG_TASK = 1125;
  static constexpr int ID_MSG_SCHEDULING = 1731;
  static constexpr int ID_MSG_TOOL_WINDOWS = 1732;
  static constexpr int ID_SQL_RESULTSET = 1175;
  static constexpr int ID_PROPERTIES_MAIN = 807;
  static constexpr int ID_PROPERTIES_UPDATES = 806;
  static constexpr int ID_PROPERTIES_SCHEDULES = 2117;
  static constexpr int ID_PROPERTIES_ROWS = 803;
  static constexpr int ID_PROPERTIES_ADVANCED = 1393;
  static constexpr int ID_TAB_START = 139;
  static constexpr int ID_CLEAR_COMPARISON = 1519;
  static constexpr int ID_DISPLAY_SCHEME_CHANGED = 638;
  static constexpr int ID_CHECK_FOR_UPDATE = 820;
  static constexpr int ID_ODBC_ADMINISTRATOR = 1165;
  static constexpr int ID_OPTIONS = 1248;
  static constexpr int ID_CREATE_DATABASE = 1275;
  static constexpr int ID_DIFF_APP = 1427;
  static constexpr int ID_RECENT_FILE_FIRST = 500;
  static constexpr int ID_RECENT_FILE_LAST = 515;
  static constexpr int ID_RECENT_FILE_WITH_FIRST = 530;
  static constexpr int ID_RECENT_FILE_WITH_LAST = 545;
  static constexpr int ID_OPEN_ITEM = 1234;
  static constexpr int ID_SAVE_ROWS_AS = 1409;
  static constexpr int ID_CLEAR_PENDING_ALL = 796;
  static constexpr int ID_COPY_AS_TEXT = 1533;
  static constexpr int ID_COPY_AS_SQL_DELETE = 1529;
  static constexpr int ID_COPY_AS_SQL_UPDATE = 1531;
  static constexpr int ID_SORT = 1709;

  // The application's name, the caption when nothing else gives one.
  static constexpr uint32_t IDS_APP_NAME = 57344;

  CWOstrelView();
  ~CWOstrelView() override;
  // Creates the view, its panes and bars, and runs the initial update:
  // restored pane sizes (unless Shift is held), the lower pane as stored,
  // the registrations with the application facade.
  // (The toolkit takes no window id above 32767, so the first pane id of
  // the other platform does not apply.)
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

  // ---- the panes
  CTreeCtrlOstrel* GetTreeCtrl() const { return m_pTree; }
  CTabCtrlOstrelMain* GetTabCtrlMain() override { return m_pTabMain; }
  CTabCtrlOstrelLower* GetTabCtrlLower() override { return m_pTabLower; }
  CWndOstrelProperty* GetWndProperty() override;
  CTabCtrlOstrelSide* GetTabCtrlSide() const { return m_pTabSide; }
  CQVSplitterBar* GetStartBar() const { return m_pBarStart; }
  CQVSplitterBar* GetEndBar() const { return m_pBarEnd; }
  CQVSplitterBar* GetLowerBar() const { return m_pBarLower; }
  wxWindow* GetWnd() { return this; }
  int GetStartPaneCx() const { return m_nStartPaneCx; }
  int GetEndPaneCx() const { return m_nEndPaneCx; }
  int GetLowerPaneCy() const { return m_nLowerPaneCy; }

  // ---- the lower pane
  bool IsShowLowertab() const { return m_bShowLowerPane; }
  void SetShowLowerTab(bool show);
  void EnsureLowertabVisible();
  void ViewSQL() override;
  // The lower tab shows the SQL of a result set, the lower pane visible.
  void ViewResultsetSQL();
  void OnViewMsgApp() override;
  void OnViewMsgTask() override;
  void OnViewMsgScheduling() override;
  void OnViewMsgToolWindows() override;
  // The lower tab control's message pane host, and the window showing its
  // Application log (the host itself when the log has no window of its own).
  CWndOstrelMsg* GetWndMsg() override;
  wxWindow* GetWndLogApp() override;
  wxWindow* GetWndLogScheduling() override;
  wxWindow* GetWndLogToolWindows() override;
  CQVLog* GetAppLog() override;

  // ---- layout
  // Reads the pane sizes for the window's DPI from the monitor's section;
  // without restore the stored sizes are forgotten and the defaults stay.
  void InitPanesWidth(bool restore);
  void RecalcView();
  // The profile section of the monitor that shows the frame.
  std::string GetMonitorSec() const;

  // ---- caption, closing, commands
  const std::string& GetTitle(std::string& text);
  int CloseQuery() override;
  // A menu or command-update event (wxEVT_MENU, wxEVT_UPDATE_UI) offered to
  // the view, then to the main and the lower tab control; true when handled.
  bool OnCmdMsg(wxEvent& event);
  // The tip of the main tab under the point (the tab control's client
  // coordinates): that tab's page's own tip, empty when no tab is there.
  const std::string& GetTabMainToolTip(const wxPoint& point);
  // Keys before the panes see them; true when consumed.
  bool PreTranslateMessage(wxKeyEvent& event);
  // The extension of the path with its dot; "" when it has none.
  static std::string GetFileExtension(const std::string& path);

  // Rebuilds the popup of created files (commands 500 and on) from the
  // application's list; the frame calls it when the popup opens.
  void BuildRecentFilesMenu(wxMenu* popup);
  // Creates an empty embedded database file (command 1275 after its file
  // dialog); 0, or -1 with the reason shown.
  int32_t CreateDatabaseFile(const std::string& file);

  // ---- what the application supplies
  // The panes of the tab controls and the facade's open items (the view
  // passes those requests on); null leaves the panes out.
  void SetServices(IOstrelTabHost* services) { m_pServices = services; }
  // What Quit does after the window is gone (the executable ends its loop).
  void SetQuitHandler(std::function<void(int32_t)> quit) { m_fnQuit = std::move(quit); }
  // The scheduler's word for the caption ("" when nothing is scheduled); by
  // default the scheduler's own title information.
  void SetSchedulerTitleInfo(std::function<void(std::string&)> info) { m_fnTitleInfo = std::move(info); }
  // Whether Shift counts as held (tests set it; -1 reads the keyboard).
  static void SetShiftDownForTests(int down);

  // ---- CWOstrel (the application facade's main view)
  plt::WindowId GetTreeWnd() const override;
  void RefreshItem(NODE* node) override;
  int32_t GetTabIndex(const IOstrelItemWnd* page) const override;
  bool FlushLogPanes() override;
  void ShowWaitCursor() override;
  void Quit(int32_t exitCode) override;

  // ---- drop target
  plt::WindowId GetDropWnd() const override { return GetSafeHwnd(); }
  bool AllowDrop(bool copy) override;
  bool IsApplicableDropData(const DragData& data) override { return data.GetNode() != nullptr; }
  uint32_t OnDragEnter(const DragData& data, int x, int y) override;
  void OnDragLeave() override;
  uint32_t OnDragOver(int x, int y) override;
  int32_t OnDrop(bool copy) override;

  // ---- IOstrelTabHost (for the tab controls)
  CWndOstrelLogTask* CreateLogTask(wxWindow* parent) override;
  CWndOstrelMsg* CreateWndMsg(wxWindow* parent) override;
  CWndOstrelSQL* CreateWndSQL(wxWindow* parent) override;
  IOstrelTabpg* CreateCmpSettings(wxWindow* parent) override;
  CWndOstrelProperty* CreateWndProperty(wxWindow* parent) override;
  NODE* GetTreeSelected() override;
  bool SelectTreeNode(NODE* node) override;
  bool HasTreeItem(NODE* node) override;
  int32_t Explore(NODE* node) override;
  int32_t OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index) override;
  int32_t OpenData(NODE* node, const VIEWID& view, bool browser, uint32_t flags, int32_t pos) override;
  IOstrelTabpg* GetOpen(const SYNCID& kind) override;
  bool IsBrowsable(const SYNCID& kind) override;
  int32_t GetOpenTab(NODE* node) override;
  void Close(IOstrelTabpg* page) override;
  void ReplaceBrowserNA(IOstrelTabpg* page) override;
  int32_t RegisterDropTarget(IOstrelDropTarget* target) override;
  void RevokeDropTarget(IOstrelDropTarget* target) override;
  bool InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) override;
  bool OnScheduleCmd(NODE* node, int id) override;
  bool OnUpdateScheduleCmd(NODE* node, int id) override;

  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  bool CreatePanes();
  void OnInitialUpdate();
  void ReleaseFromFacade();
  // The application facade when it works with this view's tree, else null.
  COstrelAppFcd* OwnApp() const;
  tagViewLayoutIn LayoutInput() const;
  double Scale() const;
  void OnSizeEvent(wxSizeEvent& event);
  void OnSplitterMoved(CQVSplitterEvent& event);
  void OnTreeSelChanging(wxTreeEvent& event);
  void OnTreeSelChanged(wxTreeEvent& event);
  void OnDPIChangedAfterParent(wxDPIChangedEvent& event) override;
  void OnMenuEvent(wxCommandEvent& event);
  void OnUpdateUIEvent(wxUpdateUIEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnTabMainToolTip(wxMouseEvent& event);
  void WriteInt(const char* key, int value);
  void DeleteValue(const char* key);
  bool ShowLowerStored() const;
  void SelectLogPane(const LOGPANE_TYPE& type);

  // The view's own commands (wostrelcmd.cpp).
  bool OnCommand(int id);
  bool DoCommand(int id) override { return OnCommand(id); }
  bool OnUpdateCommand(wxUpdateUIEvent& event);
  bool OnEditCommand(int id);
  bool OnUpdateEditCommand(wxUpdateUIEvent& event);
  bool AllowViewLogPaneType(const LOGPANE_TYPE& type) const;
  bool AllowViewSQLType() const;
  bool AllowViewPropertiesType(const PROPERTIES_TYPE& type) const;
  bool RouteToTree(wxEvent& event);
  bool RouteToTab(wxWindow* tab, wxEvent& event);
  bool AllowClearContentsSettings() const;
  void OnClearComparison();
  void OnRecentCreatedFile(size_t index, bool choose);
  void UpdateRecentFilesMenu(wxUpdateUIEvent& event);
  void OnDiffApp();
  void OnUpdateDiffApp(wxUpdateUIEvent& event);
  void OnCheckForUpdate();
  void OnCreateDatabase();

  CTreeCtrlOstrel* m_pTree = nullptr;
  CTabCtrlOstrelMain* m_pTabMain = nullptr;
  CTabCtrlOstrelSide* m_pTabSide = nullptr;
  CTabCtrlOstrelLower* m_pTabLower = nullptr;
  CQVSplitterBar* m_pBarStart = nullptr;
  CQVSplitterBar* m_pBarEnd = nullptr;
  CQVSplitterBar* m_pBarLower = nullptr;
  int m_nStartPaneCx = DEFAULT_START_PANE_CX;
  int m_nEndPaneCx = DEFAULT_PANE_CX;
  int m_nLowerPaneCy = DEFAULT_LOWER_CY;
  bool m_bShowLowerPane = true;
  std::string m_strToolTip;
  bool m_bTipDelaySet = false;
  IOstrelDrag m_drag;
  wxPoint m_ptDrag;
  wxWeakRef<wxWindow> m_focusBack;

  std::unique_ptr<CTreeCtrlOstrelWs> m_pTreeWs;
  std::unique_ptr<CTabCtrlOstrelMainTabs> m_pTabsFcd;
  // The tree's item menus list a node's schedules through the scheduler.
  std::unique_ptr<COstrelTreeSchedules> m_pTreeSchedules;
  IOstrelTabHost* m_pServices = nullptr;
  std::function<void(int32_t)> m_fnQuit;
  std::function<void(std::string&)> m_fnTitleInfo;
  bool m_bRegistered = false;
};
