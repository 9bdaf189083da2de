// The program's single top-level window. It is built from the menu,
// accelerator and toolbar resources of the executable, owns the main
// toolbar, the status bar and the view that fills it, and routes every
// command: the window of a popup menu first, then the focus window and its
// ancestors, then the view, then the frame itself; command states travel the
// same way. Worker threads and other windows reach it by posted messages.
// While scheduled or command-line work exists a close hides it to the tray
// instead of ending the program.
#pragma once

#include <wx/bmpbndl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/ui/qvmainframe.h"
#include "qvcomu/helpers/qvmsgevent.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogaccel.h"
#include "tlymmn/mainframe/framestatusbar.h"
#include "tlymmn/mainframe/mainframeview.h"
#include "tlymmn/mainframe/recentmenu.h"
#include "tlymmn/scheduler/ostrelschedhost.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/mrulist.h"

class COstrelRepWizard;
class COstrelWorkSpace;
class CTabCtrlOstrelMain;
class NODE;
class wxMenu;
class wxDPIChangedEvent;
class wxEventFilter;
class wxMenuBar;
class wxTaskBarIcon;

// The main toolbar: toolbar resource 900 with drop-down parts on the two
// buttons that open recent DBMS comparisons.
class CMainToolbar : public CQVToolBar {
 public:
  CMainToolbar() : CQVToolBar(900) {}
  int LoadToolBar(uint32_t resourceId) override;
};

class CMainFrame : public CQVMainFrame {
 public:
  // Resources.
  static constexpr uint32_t IDR_MAINFRAME = 900;
  static constexpr uint32_t IDR_ACCEL_K = 1347;
  static constexpr uint32_t IDR_RECENT_MENU = 1439;
  static constexpr uint32_t IDR_TRAY_MENU = 1411;
  static constexpr uint32_t IDR_FRAME_MENU = 1448;
  static constexpr uint32_t IDS_APP_TITLE = 57344;
  static constexpr uint32_t IDS_IDLE_MESSAGE = 57345;
  static constexpr uint32_t IDS_NOT_CONNECTED = 162;
  static constexpr uint32_t IDS_COMMAND_LINE_IDLE = 340;

  // The commands that show the toolbar and the status bar (the toolkit's
  // window ids stay below 32767, so the windows take ids of their own).
  static constexpr int ID_TOOLBAR = 59392;
  static constexpr int ID_STATUS_BAR = 59393;

  // Commands and status panes.
  static constexpr int ID_ACCEL_TABLE_K = 6116;
  static constexpr int ID_EXIT = 57665;
  static constexpr int ID_HELP_FINDER = 57667;
  static constexpr int ID_CONTEXT_HELP = 57669;
  static constexpr int ID_HELP = 57670;
  static constexpr int ID_DEFAULT_HELP = 57671;
  static constexpr int ID_ABOUT = 57664;
  static constexpr int ID_OPEN_MAIN_WINDOW = 1728;
  static constexpr int ID_SHUT_DOWN_SCHEDULING = 1735;
  static constexpr int ID_DISPLAY_MENU = 2020;
  static constexpr int ID_REPOSITORY_INFO = 2110;
  static constexpr int ID_NEXT_TAB = 1126;
  static constexpr int ID_PREVIOUS_TAB = 1127;
  static constexpr int ID_DATA_SOURCES = 134;
  static constexpr int ID_RECENT_FILE_FIRST = 500;
  static constexpr int ID_RECENT_FILE_LAST = 515;
  static constexpr int ID_NEW_DBMS_CMP = 710;
  static constexpr int ID_REOPEN_LAST_CLOSED = 2271;
  static constexpr int ID_RECENT_OPENED_FIRST = 1289;
  static constexpr int ID_RECENT_OPENED_LAST = 1304;
  static constexpr int ID_RECENT_CLOSED_FIRST = 2280;
  static constexpr int ID_RECENT_CLOSED_LAST = 2295;
  static constexpr int ID_CLOSE_ALL_CMP = 1835;
  static constexpr int ID_HISTORY_BACK = 1853;
  static constexpr int ID_HISTORY_FORWARD = 1854;
  static constexpr int ID_PANE_MESSAGE = 0;
  static constexpr int ID_PANE_REPOSITORY = 162;
  static constexpr int ID_PANE_DATABASE = 163;
  static constexpr int ID_PANE_LOGIN = 164;
  static constexpr int ID_PANE_PROFILE = 1489;
  static constexpr int ID_PANE_LINE = 6138;
  static constexpr int ID_PANE_COLUMN = 6139;
  static constexpr int ID_PANE_TRAY = 1483;

  // Posted messages. The comparison roots' messages are typed
  // (tlymmn/workspace/framemsg.h), and so are these: the window whose popup
  // menu is open, and an embedded task starting (the poster waits).
  struct CSetPopupWndMsg {
    static constexpr uint32_t kId = plt::WM_APP + 0x3EE;
    wxWindow* wnd = nullptr;
  };
  struct CEmbeddedTaskStartMsg {
    static constexpr uint32_t kId = plt::WM_APP + 0x60E;
    plt::Ack ack;
  };
  struct CEmbeddedTaskStart2Msg {
    static constexpr uint32_t kId = plt::WM_APP + 0x610;
    plt::Ack ack;
  };
  static constexpr uint32_t WM_SET_POPUP_WND = CSetPopupWndMsg::kId;
  static constexpr uint32_t WM_CLEAR_BUSY = plt::WM_APP + 0xC9;
  static constexpr uint32_t WM_RESTORE_WORKSPACE = plt::WM_APP + 0x51A;
  static constexpr uint32_t WM_RESTORE_OPEN = plt::WM_APP + 0x51B;
  static constexpr uint32_t WM_CMPROOT_OPEN_BEGIN = plt::WM_APP + 0x52B;
  static constexpr uint32_t WM_RECENT_CMP_SIZE = plt::WM_APP + 0x546;
  static constexpr uint32_t WM_RECENT_FILE_SIZE = plt::WM_APP + 0x548;
  static constexpr uint32_t WM_REFRESH_DISPLAY = plt::WM_APP + 0x54B;
  static constexpr uint32_t WM_TRAY_CALLBACK = plt::WM_APP + 0x55C;
  static constexpr uint32_t WM_REPOSITORY_DISCONNECTED = plt::WM_APP + 0x55E;
  static constexpr uint32_t WM_COMMAND_LINE_RUN = plt::WM_APP + 0x55F;
  static constexpr uint32_t WM_COMMAND_LINE_TASK_END = plt::WM_APP + 0x560;
  static constexpr uint32_t WM_EMBEDDED_TASK_START = CEmbeddedTaskStartMsg::kId;
  static constexpr uint32_t WM_DATABASE_UPDATE_END = plt::WM_APP + 0x60F;
  static constexpr uint32_t WM_EMBEDDED_TASK_START2 = CEmbeddedTaskStart2Msg::kId;

  // The tray's shell messages as the call-back receives them.
  static constexpr intptr_t TRAY_CONTEXTMENU = 123;
  static constexpr intptr_t TRAY_LBUTTONDBLCLK = 515;
  static constexpr intptr_t TRAY_RBUTTONDOWN = 516;
  // Icons of the tray.
  static constexpr uint32_t IDI_TRAY_IDLE = 900, IDI_TRAY_PENDING = 1399, IDI_TRAY_ACTIVE = 1400,
                            IDI_TRAY_SHUTDOWN = 1401, IDI_TRAY_CMDLINE = 1402, IDI_TRAY_CMDLINE_ACTIVE = 1403;
  static constexpr size_t TRAY_TIP_SIZE = 128;

  // A command being routed: its id and notification code (0 a command, -1
  // a command-state update).
  struct tagCmdMsg {
    uint32_t m_nID = 0;
    int32_t m_nCode = 0;
    bool operator<(const tagCmdMsg& o) const {
      return m_nID != o.m_nID ? m_nID < o.m_nID : m_nCode < o.m_nCode;
    }
  };
  static constexpr int32_t CN_COMMAND = 0;
  static constexpr int32_t CN_UPDATE_COMMAND_UI = -1;

  // The scheduler's state as the frame asks it; the process's scheduler
  // unless a test gives another.
  struct tagSchedState {
    bool m_bActiveTask = false;
    bool m_bPending = false;
    bool m_bShutDown = false;
    std::string m_strTooltip;
  };
  using SchedStateFn = std::function<tagSchedState()>;
  using ViewFactory = std::function<IMainFrameView*(CMainFrame& frame)>;
  using StatusBarFactory = std::function<IFrameStatusBar*(CMainFrame& frame)>;

  // Without a view factory the frame has no view; without a status bar
  // factory it takes the plain status bar.
  explicit CMainFrame(ViewFactory view = {}, StatusBarFactory statusBar = {});
  ~CMainFrame() override;

  // Creates the window from the resources; false when any part of it fails.
  bool LoadFrame(uint32_t resourceId = IDR_MAINFRAME, wxWindow* parent = nullptr);
  // The frame's first showing brings it up at once, raised, unless it is
  // minimized. Under a window manager the toolkit would otherwise wait for
  // the size of the manager's decorations and then lay the frame out at the
  // single pixel it was made with: the menu bar is given less than it needs
  // and GTK reports it (gtk_distribute_natural_allocation).
  bool Show(bool show = true) override;

  // ---- routing
  // The application's commands (About, Data Sources, scheduling) come last,
  // after the frame's own; null: the application object's.
  void SetAppCommandHandler(wxEvtHandler* handler) { m_pAppCommands = handler; }
  // Routes a command (code 0, `event` the menu event or null) or a command
  // state (code -1, `event` the update event); true when handled.
  bool OnCmdMsg(uint32_t id, int32_t code, wxEvent* event);
  // The key as the accelerator tables see it; true when it was used up.
  bool PreTranslateKey(const wxKeyEvent& event);
  void OnLoadAccelTableK();
  size_t GetAccelDepth() const { return m_accel.GetStack().size(); }
  const std::set<uint32_t>& GetFrameCommands() const { return m_setFrameCmd; }

  // ---- parts
  IMainFrameView* GetView() const { return m_pView; }
  CMainToolbar* GetMainToolBar() const { return m_pToolBar; }
  IFrameStatusBar* GetFrameStatusBar() const { return m_pStatusBar; }
  // Where the button of the command lies on the screen; empty when the
  // toolbar has no such button.
  wxRect GetToolbarButtonScreenRect(int cmdId) const;

  // ---- switches kept in the profile
  bool IsAutoMenu() const { return m_bAutoMenu; }
  void SetAutoMenu(bool on);
  // The user's choice, or a run command on the command line, which always
  // shows the bar.
  bool IsShowStatusBar() const;
  void SetShowStatusBar(bool on);
  bool IsShowRepositoryInfo() const { return m_bShowRepositoryInfo; }
  void SetShowRepositoryInfo(bool on);

  // ---- message pane
  // The message pane's text; the idle message when empty: "For Help, press
  // F1", or in a command-line run that the program ends with its last task.
  void SetMessageText(const std::string& text);
  std::string GetIdleMessage() const;

  // ---- repository panes
  void SetRepositoryPanes();
  std::string GetRepositoryTooltip() const;

  // ---- recent DBMS comparisons
  void SetWorkSpaceList(COstrelWorkSpace* ws) { m_pWorkSpaces = ws; }
  // Where the recent lists' names and roots come from; null: the facade.
  void SetRecentSource(IRecentCmpSource* source) { m_pRecentSource = source ? source : &m_recentApp; }
  void GetRecentOpened(std::vector<DsEntryPair>& out) const;
  void GetRecentClosed(std::vector<DsEntryPair>& out, std::vector<NODE*>* roots = nullptr) const;
  // Rebuilds the two recent submenus of the menu bar (numbered) and enables
  // their entries; done each time the File menu opens.
  void UpdateRecentMenus();
  // The toolbar's drop-down list of the button (710 or 2271), filled.
  std::unique_ptr<wxMenu> MakeRecentDropDown(int cmdId);
  uint32_t GetReopenCursor() const { return m_nReopenCursor; }

  // ---- busy state
  // The busy indicator follows the application's busy state.
  void RefreshBusyIndicator();

  // ---- tray
  void SetSchedStateFn(SchedStateFn fn) { m_fnSchedState = std::move(fn); }
  uint32_t GetNotifyIconImageID() const;
  // The tray's picture of an image id of the scheduling states.
  static wxBitmapBundle GetNotifyIconPicture(uint32_t imageId);
  std::string GetNotifyIconInfo() const;
  // The tip as the shell's 128-byte field takes it: at most 127 bytes, cut
  // between characters, ending in "..." when it did not fit.
  static std::string MakeTrayTip(const std::string& text);
  void AddToNotifyIcon();
  void RemoveNotifyIcon();
  void UpdateNotifyIcon();
  bool HasNotifyIcon() const { return m_nTrayIconID == 1; }
  const std::string& GetTrayTip() const { return m_strTrayTip; }

  // ---- browser keys
  // The command codes of the browser's Back and Forward keys and mouse buttons.
  static constexpr int APPCOMMAND_BROWSER_BACKWARD = 1;
  static constexpr int APPCOMMAND_BROWSER_FORWARD = 2;
  // The main tab control of the view; none before the view exists.
  CTabCtrlOstrelMain* GetTabCtrlMain() const;
  // Back (1) or Forward (2): routes 1853 or 1854 when the main tab control's
  // current tab is a browser whose history can go that way; true when it did.
  bool OnAppCommand(int command);

  // The display's DPI changed: the pools drop what they made for the old
  // DPI and the toolbar takes the bitmaps of the new one.
  void OnDPIChanged(wxDPIChangedEvent& event);
  // The least size the user can give the frame, at 96 DPI; applied at
  // creation and again at each change of scale.
  static constexpr int MIN_CX = 400;
  static constexpr int MIN_CY = 280;
  void OnGetMinMaxInfo();

  // ---- embedded repository
  // The embedded database's driver is set up: wParam the status, lParam
  // DRIVER_NO_REPOSITORY when no repository was configured before, and in
  // its low 16 bits non-zero when the embedded database is new.
  static constexpr uint32_t WM_DRIVER_INSTALL_END = plt::WM_APP + 0x611;
  static constexpr intptr_t DRIVER_NO_REPOSITORY = 0x10000;
  // The application's hooks the frame calls: connect to the repository of a
  // data-source entry, and end the program; the process's application unless
  // a test gives others.
  using ConnectRepositoryFn = std::function<void(int32_t entry, bool useEntry)>;
  using ExitFn = std::function<void(int32_t code)>;
  void SetAppHooks(ConnectRepositoryFn connect, ExitFn exit);
  // Where the wizard finds the repository's scripts; empty: the program's.
  void SetSqlFolder(const std::string& folder) { m_strSqlFolder = folder; }
  void OnDriverInstallEnd(int32_t status, intptr_t flags);
  void OnRepWizTaskEnd(int32_t status);
  // An update of the repository's database ended: unless it failed or was
  // stopped, the application connects to the profile's repository.
  void OnDatabaseUpdateEnd(int32_t status);
  // The wizard that creates the embedded repository, made by the first
  // creation of the process; null before.
  COstrelRepWizard* GetRepWizard() const { return m_pRepWizard.get(); }

  // ---- closing
  // The close button: hides while scheduled or command-line work exists,
  // else the application's close.
  void OnCloseWindow(wxCloseEvent& event);
  void OnExitApp();

  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnMessage(const plt::Message& msg) override;
  // A modal dialog's idle pass: the popups', the status bar's command states
  // and the application facade's idle work; true while more is wanted.
  intptr_t OnDialogKickIdle(uintptr_t wParam, intptr_t lParam) override;
  void OnDestroy() override;
  // The title: the view's when it gives one, else the application's.
  void OnUpdateFrameTitle();

 private:
  void OnScheduleRefreshMsg(CQVMsgEvent<CScheduleRefreshMsg>& ev);
  void OnCmpRootOpenEndMsg(CQVMsgEvent<CCmpRootOpenEndMsg>& ev);
  void OnCmpRootConnectedMsg(CQVMsgEvent<CCmpRootConnectedMsg>& ev);
  void OnCmpRootClosedMsg(CQVMsgEvent<CCmpRootClosedMsg>& ev);
  void OnSetPopupWndMsg(CQVMsgEvent<CSetPopupWndMsg>& ev);
  void OnEmbeddedTaskStartMsg(CQVMsgEvent<CEmbeddedTaskStartMsg>& ev);
  void OnEmbeddedTaskStart2Msg(CQVMsgEvent<CEmbeddedTaskStart2Msg>& ev);
  int OnCreateFrame();
  bool RouteToWindow(wxWindow* wnd, uint32_t id, int32_t code, wxEvent* event);
  bool RouteToHandler(wxEvtHandler* handler, uint32_t id, int32_t code, wxEvent* event);
  wxEvtHandler* GetAppCommandHandler() const;
  bool OnFrameCommand(uint32_t id);
  bool OnFrameUpdate(uint32_t id, wxUpdateUIEvent& event);
  bool IsConnected() const;
  bool IsCommandLineRun() const;
  // The command line names tasks to run.
  bool IsRunCmd() const;
  tagSchedState GetSchedState() const;

  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnMenuHighlight(wxMenuEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnToolDropDown(wxAuiToolBarEvent& event);
  void OnIdle(wxIdleEvent& event);

  void ShowHelp();
  void OnRecentOpened(size_t index);
  void OnRecentClosed(size_t index);
  void OnReopenLastClosed();
  void OnCmpRootOpenEnd(int32_t status, NODE* root);
  void RestorePlacement();
  void SavePlacement();
  std::string GetMonitorSec() const;

  std::set<tagCmdMsg> m_setRoute;
  CQVDialogAccelStack m_accel;
  std::set<uint32_t> m_setFrameCmd;
  int m_nTrayIconID = -1;
  uint32_t m_nTrayImageID = uint32_t(-1);
  std::string m_strTrayTip;
  bool m_bAutoMenu = false;
  bool m_bShownOnce = false;  // Show has shown the frame before
  bool m_bMenuShownByAlt = false;
  bool m_bMenuShownByMnemonic = false;
  wxMenuBar* m_pMenu = nullptr;
  bool m_bShowStatusBar = true;
  bool m_bShowRepositoryInfo = true;
  // The hub's status lines go to the message pane (set by LoadFrame).
  bool m_bShowsHubLines = false;
  uint32_t m_nReopenCursor = 0;
  CMainToolbar* m_pToolBar = nullptr;
  IFrameStatusBar* m_pStatusBar = nullptr;
  IMainFrameView* m_pView = nullptr;

  ViewFactory m_fnView;
  StatusBarFactory m_fnStatusBar;
  SchedStateFn m_fnSchedState;
  COstrelWorkSpace* m_pWorkSpaces = nullptr;
  CRecentCmpSourceApp m_recentApp;
  IRecentCmpSource* m_pRecentSource = &m_recentApp;
  std::unique_ptr<wxTaskBarIcon> m_pTray;
  ConnectRepositoryFn m_fnConnectRepository;
  ExitFn m_fnExit;
  std::string m_strSqlFolder;
  std::unique_ptr<COstrelRepWizard> m_pRepWizard;
  // Sees the mouse's Back and Forward buttons over any window of the frame.
  std::unique_ptr<wxEventFilter> m_pBrowserButtons;
  wxEvtHandler* m_pAppCommands = nullptr;
  bool m_bLastBusy = false;
  bool m_bDestroyed = false;
  CQVMsgRouter m_msgs{this};
};
