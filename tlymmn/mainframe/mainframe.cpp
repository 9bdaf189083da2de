/*
 * Runs the program's main window, from building its bars and view to saving its place on the
 * display. Commands from menus, keys, mouse buttons and the tray meet in OnCmdMsg, which offers
 * them to the popup, the focus window and its parents, the view, the frame and last the
 * application; queries for a command's state take the same path. Messages from other parts arrive
 * through OnMessage and WindowProc and refresh the panes, the tray icon or the repository
 * connection. Closing goes through OnExitApp, with m_bDestroyed marking when the window may really
 * go.
 */
#include "tlymmn/mainframe/mainframe.h"

#include <wx/image.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/sizer.h>
#include <wx/taskbar.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsgpane.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/dialogs/qvdialogfind.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcom/app/ostrelapp.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"
#include "tlymmn/mainview/statustext.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/repwiz/repwizaction.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelworkspace.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {

constexpr const char* kSecMenu = "FrameUI\\Menu";
constexpr const char* kSecStatusBar = "FrameUI\\StatusBar";
constexpr const char* kSecRepositoryInfo = "FrameUI\\RepositoryInfo";
constexpr const char* kFrameSection = "window\\Frame";
// Eleven 32-bit values make 44 bytes: length, flags and show state, two points of two values each,
// and a rectangle of four. RestorePlacement ignores a record of any other size.
constexpr size_t kPlacementSize = 44;

std::string LoadText(uint32_t id) {
  std::string text;
  QVLoadString(id, text);
  return text;
}

bool ReadSwitch(const char* section, const char* key, bool dflt) {
  // Only a stored 1 means on; any other stored number reads as off, whatever the default.
  return plt::AppProfile().GetInt(section, key, dflt ? 1 : 0) == 1;
}

// The fallback states of commands other windows implement: disabled, with
// the shortcut text the menu shows (none in a context menu).
struct tagFallback {
  int m_nID;
  uint32_t m_nText;
  // 0 means no shortcut: the entry for 683 sets its text alone, without a tab.
  uint32_t m_nShortcut;
  bool m_bShortcutOnlyInMenuBar;
};
// OnFrameUpdate reaches this table after the popup, the focus window and the view have declined.
// It answers before the application's handler is asked, so a command listed here does not get its
// state from that handler.
constexpr tagFallback kFallbacks[] = {
    {57600, 138, 145, false}, {57601, 352, 418, false}, {1163, 152, 153, false}, {158, 148, 149, false},
    {1161, 1162, 161, false}, {2134, 435, 436, false},  {2261, 610, 614, false}, {1712, 93, 95, false},
    {2050, 96, 98, false},    {2051, 397, 399, false},  {1833, 84, 337, true},   {1760, 236, 1761, true},
    {1723, 443, 444, true},   {1511, 54, 75, true},     {607, 404, 608, true},   {683, 45, 0, false},
};
constexpr int kDisabledOnly[] = {1780, 600, 1491};
constexpr int kDisabledOrGreyedSubmenu[] = {1819, 480, 684, 1853, 1917, 1941, 1946};
constexpr int kGreyedSubmenuOnly[] = {175, 176, 177, 178};

// What the message pane says while the pointer is on a frame command.
struct tagPrompt {
  int m_nFirst;
  int m_nLast;
  const char* m_szText;
};
// Both ends of a range belong to it: 1289 to 1304 gives sixteen ids one prompt. PromptOf takes the
// first range that fits.
constexpr tagPrompt kPrompts[] = {
    {57665, 57665, "Exit the application"},
    {2020, 2020, "Display menu"},
    {59393, 59393, "Display application status bar"},
    {2110, 2110, "Display repository info"},
    {1126, 1126, "Select next tab"},
    {1127, 1127, "Select previous tab"},
    {2271, 2271, "Reopen last closed DBMS Comparison"},
    {1289, 1304, "Open DBMS comparison"},
    {2280, 2295, "Open DBMS comparison"},
    {1835, 1835, "Close all open DBMS comparisons"},
};

const char* PromptOf(int id) {
  for (const tagPrompt& p : kPrompts)
    if (id >= p.m_nFirst && id <= p.m_nLast) return p.m_szText;
  return nullptr;
}

// Gives the frame commands of the menu, its submenus included, their prompts.
void SetPrompts(wxMenu* menu) {
  if (!menu) return;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    // An item that opens a submenu gets no prompt itself, only the items below it do. Code that
    // rebuilds a menu calls this again, because new items come without a help text.
    if (wxMenu* sub = item->GetSubMenu()) SetPrompts(sub);
    else if (const char* text = PromptOf(item->GetId())) item->SetHelp(text);
  }
}

// The tray's picture of each scheduling state, from the icon theme: idle,
// tasks waiting for their time, a task running, shutting down, and the two
// of a run from the command line.
wxBitmapBundle TrayIcon(uint32_t imageId) {
  const std::pair<uint32_t, QVIconNames> pictures[] = {
      {CMainFrame::IDI_TRAY_IDLE, {"emblem-synchronizing", "view-refresh"}},
      {CMainFrame::IDI_TRAY_PENDING, {"alarm", "appointment-soon"}},
      {CMainFrame::IDI_TRAY_ACTIVE, {"media-playback-start"}},
      {CMainFrame::IDI_TRAY_SHUTDOWN, {"system-shutdown", "process-stop"}},
      {CMainFrame::IDI_TRAY_CMDLINE, {"utilities-terminal", "application-x-executable"}},
      {CMainFrame::IDI_TRAY_CMDLINE_ACTIVE, {"system-run", "media-playback-start"}},
  };
  for (const auto& [id, names] : pictures)
    if (id == imageId) return QVThemeBundle(names, 16);
  // An unknown id shows the first picture, so the idle entry has to stay at the head of the table.
  return QVThemeBundle(pictures[0].second, 16);
}

// The menu item of the event's menu that opens the submenu holding the
// command, with its parent; null when the command is not the first of a
// submenu.
wxMenuItem* SubmenuEntry(wxMenu* menu, int id) {
  if (!menu) return nullptr;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    wxMenu* sub = item->GetSubMenu();
    if (!sub) continue;
    // The submenu is recognised by the id of its first item alone, so putting another item at its
    // head would hide it from this search.
    if (sub->GetMenuItemCount() > 0 && sub->FindItemByPosition(0)->GetId() == id) return item;
    if (wxMenuItem* deeper = SubmenuEntry(sub, id)) return deeper;
  }
  return nullptr;
}

class CTrayIcon : public wxTaskBarIcon {
 public:
  explicit CTrayIcon(CMainFrame& frame) : m_frame(frame) {
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) {
      // The 1 is the value m_nTrayIconID holds while the icon is up; WindowProc refuses the
      // message when the two differ.
      m_frame.WindowProc(CMainFrame::WM_TRAY_CALLBACK, 1, CMainFrame::TRAY_LBUTTONDBLCLK);
    });
  }

 protected:
  wxMenu* CreatePopupMenu() override {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CMainFrame::IDR_TRAY_MENU, 0);
    if (!menu) return nullptr;
    SetPopupMenu(menu.get(), true);
    SetPrompts(menu.get());
    // The tray's commands go through the frame's routing.
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_frame.OnCmdMsg(uint32_t(e.GetId()), 0, &e); });
    // The toolkit deletes the menu returned here, so ownership is given up; deleting it here too
    // would free it twice.
    return menu.release();
  }

 private:
  CMainFrame& m_frame;
};

// The mouse's Back and Forward buttons go to the window under the pointer,
// not to the frame: the frame sees them on their way.
class CBrowserButtonFilter : public wxEventFilter {
 public:
  // The toolkit keeps a plain pointer to the filter, so it must be registered for exactly as long
  // as the object lives.
  explicit CBrowserButtonFilter(CMainFrame& frame) : m_frame(frame) { wxEvtHandler::AddFilter(this); }
  ~CBrowserButtonFilter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_AUX1_DOWN && type != wxEVT_AUX2_DOWN) return Event_Skip;
    auto* wnd = wxDynamicCast(event.GetEventObject(), wxWindow);
    // Buttons pressed in a dialog or another top-level window are left alone.
    if (!wnd || wxGetTopLevelParent(wnd) != &m_frame) return Event_Skip;
    const int command =
        type == wxEVT_AUX1_DOWN ? CMainFrame::APPCOMMAND_BROWSER_BACKWARD : CMainFrame::APPCOMMAND_BROWSER_FORWARD;
    // When the history can move, the event ends here and the window under the pointer does not get
    // it; otherwise it goes on as usual.
    return m_frame.OnAppCommand(command) ? Event_Processed : Event_Skip;
  }

 private:
  CMainFrame& m_frame;
};

}  // namespace

// ---- CMainToolbar

int CMainToolbar::LoadToolBar(uint32_t resourceId) {
  const int rc = CQVToolBar::LoadToolBar(resourceId);
  // Here 0 means failure, unlike most integer results in the frame; OnCreateFrame gives up on it.
  if (rc == 0) return 0;
  SetButtonStyleDropDown(CMainFrame::ID_NEW_DBMS_CMP);
  SetButtonStyleDropDown(CMainFrame::ID_REOPEN_LAST_CLOSED);
  // The drop-down arrows change the width of their buttons, so the bar has to be laid out again.
  Realize();
  return rc;
}

// ---- construction

CMainFrame::CMainFrame(ViewFactory view, StatusBarFactory statusBar)
    : m_setFrameCmd{ID_HELP, uint32_t(ID_STATUS_BAR), ID_REPOSITORY_INFO, 2088},
      m_fnView(std::move(view)),
      m_fnStatusBar(std::move(statusBar)) {
  m_msgs.Bind(this, &CMainFrame::OnScheduleRefreshMsg);
  m_msgs.Bind(this, &CMainFrame::OnCmpRootOpenEndMsg);
  m_msgs.Bind(this, &CMainFrame::OnCmpRootConnectedMsg);
  m_msgs.Bind(this, &CMainFrame::OnCmpRootClosedMsg);
  m_msgs.Bind(this, &CMainFrame::OnSetPopupWndMsg);
  m_msgs.Bind(this, &CMainFrame::OnEmbeddedTaskStartMsg);
  m_msgs.Bind(this, &CMainFrame::OnEmbeddedTaskStart2Msg);
  m_bAutoMenu = ReadSwitch(kSecMenu, "Auto", false);
  m_bShowStatusBar = ReadSwitch(kSecStatusBar, "Show", true);
  m_bShowRepositoryInfo = ReadSwitch(kSecRepositoryInfo, "Show", true);
}

CMainFrame::~CMainFrame() {
  // The status handler captures this frame, so it has to be cleared before the frame is gone, or
  // the next status line would call into a dead object.
  if (m_bShowsHubLines) {
    CQVMsg::Get().RemoveLog(&CQVMsgPane::Get());
    CQVAppSite::SetStatusBarHandler(nullptr);
  }
  m_pBrowserButtons.reset();
  m_pTray.reset();
  // A top-level window: its fonts and images of the pools go with it.
  CQVFontPool::Get().Clear(this);
  CQVImagePool::get().Clear(this);
  // A menu bar taken off the frame is still ours.
  if (m_pMenu && GetMenuBar() != m_pMenu) delete m_pMenu;
}

bool CMainFrame::Show(bool show) {
  // The first showing also raises the window. m_bShownOnce is set only after the base class
  // reports success, so a first try that changes nothing leaves the raise to the next one.
  const bool first = show && !m_bShownOnce;
  if (!CQVMainFrame::Show(show)) return false;
  if (first) {
    m_bShownOnce = true;
    if (!IsIconized()) Raise();
  }
  return true;
}

bool CMainFrame::LoadFrame(uint32_t resourceId, wxWindow* parent) {
  if (CQVMainFrame::OnCreate(parent, wxID_ANY, wxString::FromUTF8(LoadText(IDS_APP_TITLE)), wxDefaultPosition,
                             FromDIP(wxSize(1100, 720)), wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN) != 0)
    return false;
  m_accel.LoadMain(resourceId);
  // The editors' Find and Replace open the find dialog over this window.
  QVInstallFindDialog();
  if (OnCreateFrame() != 0) return false;
  // The status lines the program logs on this thread ("Loading ... items",
  // "Opening DBMS comparison ...") show in the message pane while the frame
  // lives.
  CQVAppSite::SetStatusBarHandler([this](const std::string& text) { SetMessageText(QVPlainLogText(text)); });
  CQVMsg::Get().AddLog(&CQVMsgPane::Get());
  // Set last, because the destructor undoes the two registrations above only when it is set; a
  // load that failed earlier has nothing to undo.
  m_bShowsHubLines = true;
  return true;
}

// Builds the parts in a fixed order: handlers, toolbar, view, status bar, menu, then the size
// limits and the placement. Any missing part ends it with -1, which makes LoadFrame fail; from
// then on the toolbar, the status bar and the menu can be counted on, while m_pView may be null if
// no view factory was given.
int CMainFrame::OnCreateFrame() {
  Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
  Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
  Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
  Bind(wxEVT_MENU_CLOSE, &CMainFrame::OnMenuClose, this);
  Bind(wxEVT_MENU_HIGHLIGHT, &CMainFrame::OnMenuHighlight, this);
  Bind(wxEVT_CONTEXT_MENU, &CMainFrame::OnContextMenu, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  Bind(wxEVT_KEY_UP, &CMainFrame::OnKeyUp, this);
  Bind(wxEVT_DPI_CHANGED, &CMainFrame::OnDPIChanged, this);
  m_pBrowserButtons = std::make_unique<CBrowserButtonFilter>(*this);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_pToolBar = new CMainToolbar;
  if (!m_pToolBar->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT) ||
      m_pToolBar->LoadToolBar(IDR_MAINFRAME) == 0)
    return -1;
  m_pToolBar->SetOwner(this);
  m_pToolBar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnToolDropDown, this);
  sizer->Add(m_pToolBar, 0, wxEXPAND);

  if (m_fnView) {
    m_pView = m_fnView(*this);
    if (!m_pView || !m_pView->GetViewWnd()) return -1;
    sizer->Add(m_pView->GetViewWnd(), 1, wxEXPAND);
  } else {
    // Without a view the empty space takes the view's share, so a status bar in the sizer stays at
    // the bottom.
    sizer->AddStretchSpacer(1);
  }

  m_pStatusBar = m_fnStatusBar ? m_fnStatusBar(*this) : new CFrameStatusBarBasic(this, wxID_ANY);
  if (!m_pStatusBar || !m_pStatusBar->GetWindow()) return -1;
  // The bar starts without repository panes; SetRepositoryPanes rebuilds the list with them.
  std::vector<uint32_t> panes{ID_PANE_MESSAGE};
  if (COstrelCmdLine::Get() && !COstrelCmdLine::Get()->IsDefaultProfile()) panes.push_back(ID_PANE_PROFILE);
  panes.insert(panes.end(), {ID_PANE_LINE, ID_PANE_COLUMN, ID_PANE_TRAY});
  if (!m_pStatusBar->SetIndicators(panes)) return -1;
  // A toolkit status bar is placed by the frame itself, outside the sizer; any other window has to
  // be added as the sizer's last row.
  if (auto* bar = dynamic_cast<wxStatusBar*>(m_pStatusBar->GetWindow())) SetStatusBar(bar);
  else sizer->Add(m_pStatusBar->GetWindow(), 0, wxEXPAND);
  // A bar that is switched off starts hidden even without a repository; OnIdle brings it back
  // while there is no connection.
  m_pStatusBar->GetWindow()->Show(IsShowStatusBar());
  SetSizer(sizer);

  {
    // Shortcut texts the toolkit cannot read as keys ("Ctrl+K, Ctrl+T") are
    // only shown: the frame's own tables decide what a key does.
    wxLogNull quiet;
    std::unique_ptr<wxMenuBar> bar = QVLoadMenuBar(IDR_MAINFRAME);
    if (!bar) return -1;
    m_pMenu = bar.release();
  }
  for (size_t i = 0; i < m_pMenu->GetMenuCount(); ++i) SetPrompts(m_pMenu->GetMenu(i));
  // With the automatic menu on, the bar is loaded but kept off the frame, and OnKeyUp and
  // OnCharHook attach it when needed.
  if (!m_bAutoMenu) SetMenuBar(m_pMenu);

  // The main tab control's history menu drops below the Back button.
  CTabCtrlOstrelMain::SetHistoryAnchor([this] { return GetToolbarButtonScreenRect(ID_HISTORY_BACK); });
  OnGetMinMaxInfo();
  // Holding Shift at the start skips the stored placement and leaves the window at the default
  // size given in LoadFrame.
  if (!wxGetKeyState(WXK_SHIFT)) RestorePlacement();
  OnUpdateFrameTitle();
  Layout();
  return 0;
}

// ---- routing

bool CMainFrame::RouteToWindow(wxWindow* wnd, uint32_t id, int32_t code, wxEvent* event) {
  // The window's own handlers only: its parents are asked one by one.
  return RouteToHandler(wnd->GetEventHandler(), id, code, event);
}

bool CMainFrame::RouteToHandler(wxEvtHandler* handler, uint32_t id, int32_t code, wxEvent* event) {
  if (!handler) return false;
  if (code == CN_UPDATE_COMMAND_UI) {
    wxUpdateUIEvent update{int(id)};
    update.SetEventObject(event ? event->GetEventObject() : this);
    // A fresh event goes to the handler, so the caller's event stays untouched when nobody
    // answers.
    if (!handler->ProcessEventLocally(update)) return false;
    if (auto* out = dynamic_cast<wxUpdateUIEvent*>(event)) {
      // Only what the handler really set is copied. Copying everything would overwrite, for
      // instance, a text with an empty one when the handler only enabled the command.
      if (update.GetSetEnabled()) out->Enable(update.GetEnabled());
      if (update.GetSetChecked()) out->Check(update.GetChecked());
      if (update.GetSetText()) out->SetText(update.GetText());
      if (update.GetSetShown()) out->Show(update.GetShown());
    }
    return true;
  }
  wxCommandEvent command(wxEVT_MENU, int(id));
  command.SetEventObject(event ? event->GetEventObject() : this);
  // The integer goes along because a check item's command carries its new state there.
  if (auto* in = dynamic_cast<wxCommandEvent*>(event)) command.SetInt(in->GetInt());
  return handler->ProcessEventLocally(command);
}

namespace {

// A command the user runs may ask its questions, also in a minimized or
// command-line run: the application's no-prompt switch is off meanwhile.
class CPromptWhileRouting {
 public:
  explicit CPromptWhileRouting(bool command) : m_pApp(command ? CQVWinApp::GetApp() : nullptr) {
    if (!m_pApp) return;
    // The old value is kept, not assumed, so that nested commands work: the outer one turns true
    // into false, an inner one saves and restores false, and the outer one finally puts true back.
    m_bWas = m_pApp->IsNoPrompt();
    m_pApp->SetNoPrompt(false);
  }
  ~CPromptWhileRouting() {
    if (m_pApp) m_pApp->SetNoPrompt(m_bWas);
  }
  CPromptWhileRouting(const CPromptWhileRouting&) = delete;
  CPromptWhileRouting& operator=(const CPromptWhileRouting&) = delete;

 private:
  CQVWinApp* m_pApp;
  bool m_bWas = false;
};

}  // namespace

// Returns true as soon as one handler takes the command, and false when nobody does or when an
// open popup blocks it. The order of asking is the rule that lets a focused window override the
// view, and the view override the frame.
bool CMainFrame::OnCmdMsg(uint32_t id, int32_t code, wxEvent* event) {
  const CPromptWhileRouting prompt(code == CN_COMMAND);
  if (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) {
    // The key pairs the id with the code, so a state query can still run while the command of the
    // same id is being handled. Without this guard a focused window that passes a command back to
    // the frame would be asked again without end.
    const tagCmdMsg key{id, code};
    // A command that is being routed already is not routed a second time.
    if (m_setRoute.count(key)) return false;
    CQVWinApp* app = CQVWinApp::GetApp();
    wxWindow* popup = app ? app->GetPopupWnd() : nullptr;
    std::vector<wxWindow*> candidates;
    // The popup's window is asked before the focus window, since its menu is the one the user is
    // looking at.
    if (popup) candidates.push_back(popup);
    wxWindow* focus = wxWindow::FindFocus();
    // A tool window of the frame routes its own commands.
    if (focus && wxGetTopLevelParent(focus) == this) candidates.push_back(focus);
    m_setRoute.insert(key);
    bool handled = false, stop = false;
    for (wxWindow* wnd : candidates) {
      if (wnd != this && wnd->IsShown()) {
        // Climbs from the window through its parents and ends below the frame, which has its own
        // turn later. A popup under another top-level window climbs to the top of that one
        // instead.
        for (wxWindow* w = wnd; w && w != this && !handled; w = w->GetParent()) handled = RouteToWindow(w, id, code, event);
      }
      if (handled) break;
      // While another window's popup menu is up only the frame's own
      // commands reach the view and the frame.
      if (popup && !m_setFrameCmd.count(id)) {
        stop = true;
        break;
      }
    }
    // The guard covers just the loop above; it is lifted before the view, the frame and the
    // application are asked.
    m_setRoute.erase(key);
    if (handled) return true;
    if (stop) return false;
  }
  if (m_pView && m_pView->GetViewWnd() && RouteToWindow(m_pView->GetViewWnd(), id, code, event)) return true;
  if (code == CN_COMMAND) return OnFrameCommand(id) || RouteToHandler(GetAppCommandHandler(), id, code, event);
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* update = dynamic_cast<wxUpdateUIEvent*>(event);
    // A query that comes without an update event gets this local one, so OnFrameUpdate can always
    // write to its argument; what it writes there is then dropped.
    wxUpdateUIEvent local{int(id)};
    return OnFrameUpdate(id, update ? *update : local) || RouteToHandler(GetAppCommandHandler(), id, code, event);
  }
  return false;
}

wxEvtHandler* CMainFrame::GetAppCommandHandler() const { return m_pAppCommands ? m_pAppCommands : wxTheApp; }

void CMainFrame::OnMenu(wxCommandEvent& event) {
  // Skipping hands a command nobody took back to the toolkit's own search for a handler.
  if (!OnCmdMsg(uint32_t(event.GetId()), CN_COMMAND, &event)) event.Skip();
}

namespace {
// Whether the item or tool the update is for can show a check mark: a
// handler checks a command wherever it appears, and a plain item of the
// same command refuses the check.
bool CanTakeCheck(const wxUpdateUIEvent& event) {
  wxObject* source = event.GetEventObject();
  if (auto* menu = wxDynamicCast(source, wxMenu)) {
    const wxMenuItem* item = menu->FindItem(event.GetId());
    // An id that is not in the menu counts as one that takes no check.
    return item && item->IsCheckable();
  }
  if (auto* bar = wxDynamicCast(source, wxToolBar)) {
    const wxToolBarToolBase* tool = bar->FindById(event.GetId());
    return tool && tool->CanBeToggled();
  }
  // Sources other than a toolkit menu or toolbar are allowed the check.
  return true;
}
}  // namespace

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
  // The handlers write to a copy, so a check mark can still be held back below before it reaches
  // an item that has no room for it.
  wxUpdateUIEvent update(event.GetId());
  update.SetEventObject(event.GetEventObject());
  if (!OnCmdMsg(uint32_t(event.GetId()), CN_UPDATE_COMMAND_UI, &update)) {
    event.Skip();
    return;
  }
  if (update.GetSetEnabled()) event.Enable(update.GetEnabled());
  if (update.GetSetChecked() && CanTakeCheck(event)) event.Check(update.GetChecked());
  if (update.GetSetText()) event.SetText(update.GetText());
  if (update.GetSetShown()) event.Show(update.GetShown());
}

bool CMainFrame::OnFrameCommand(uint32_t id) {
  // The facade may not exist yet or any more, so the cases below have to cope with a null pointer.
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  switch (id) {
    case ID_EXIT:
      OnExitApp();
      return true;
    case ID_OPEN_MAIN_WINDOW:
      Show();
      Raise();
      return true;
    case ID_DISPLAY_MENU:
      SetAutoMenu(!m_bAutoMenu);
      return true;
    case ID_STATUS_BAR:
      SetShowStatusBar(!IsShowStatusBar());
      return true;
    case ID_TOOLBAR:
      if (m_pToolBar) {
        m_pToolBar->Show(!m_pToolBar->IsShown());
        Layout();
      }
      return true;
    case ID_HELP:
    case ID_HELP_FINDER:
    case ID_DEFAULT_HELP:
    case ID_CONTEXT_HELP:
      ShowHelp();
      return true;
    case ID_NEXT_TAB:
    case ID_PREVIOUS_TAB:
      // Without a tab control the command still counts as handled, which keeps it from going on to
      // the application's handler.
      if (CTabCtrlOstrelMain* tabs = GetTabCtrlMain()) {
        if (id == ID_NEXT_TAB) tabs->SelectNextTab();
        else tabs->SelectPreviousTab();
      }
      return true;
    case ID_REPOSITORY_INFO:
      SetShowRepositoryInfo(!m_bShowRepositoryInfo);
      return true;
    case ID_ACCEL_TABLE_K:
      OnLoadAccelTableK();
      return true;
    case ID_REOPEN_LAST_CLOSED:
      OnReopenLastClosed();
      return true;
    case ID_CLOSE_ALL_CMP:
      if (app) app->CloseAll(COstrelAppFcd::CLOSEALL_ASK, nullptr);
      return true;
    default:
      break;
  }
  // The offset from the first id is the position in the list: the first id plus 2 opens entry 2.
  // The list may have become shorter since the menu was built, so the handlers check the position
  // again.
  if (id >= ID_RECENT_OPENED_FIRST && id <= ID_RECENT_OPENED_LAST) {
    OnRecentOpened(id - ID_RECENT_OPENED_FIRST);
    return true;
  }
  if (id >= ID_RECENT_CLOSED_FIRST && id <= ID_RECENT_CLOSED_LAST) {
    OnRecentClosed(id - ID_RECENT_CLOSED_FIRST);
    return true;
  }
  return false;
}

bool CMainFrame::OnFrameUpdate(uint32_t id, wxUpdateUIEvent& event) {
  const bool connected = IsConnected();
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  switch (id) {
    case ID_OPEN_MAIN_WINDOW:
      event.Enable(true);
      return true;
    case ID_DISPLAY_MENU:
      event.Check(GetMenuBar() != nullptr);
      return true;
    case ID_STATUS_BAR:
      // Without a repository the bar is shown whatever the switch says, so the item appears
      // checked but cannot be changed. In a command-line run it is locked as well.
      event.Check(IsShowStatusBar() || !connected);
      event.Enable(connected && !IsRunCmd());
      return true;
    case ID_TOOLBAR:
      event.Check(m_pToolBar && m_pToolBar->IsShown());
      return true;
    case ID_NEXT_TAB:
    case ID_PREVIOUS_TAB: {
      const CTabCtrlOstrelMain* tabs = GetTabCtrlMain();
      event.Enable(tabs && (id == ID_NEXT_TAB ? tabs->OnUpdateSelectNextTab() : tabs->OnUpdateSelectPreviousTab()));
      return true;
    }
    case ID_REPOSITORY_INFO:
      event.Check(m_bShowRepositoryInfo || !connected);
      event.Enable(connected);
      return true;
    case ID_REOPEN_LAST_CLOSED: {
      std::vector<DsEntryPair> closed;
      GetRecentClosed(closed);
      // Reopening needs the repository as well as a closed comparison that still has its node in
      // the tree.
      event.Enable(connected && !closed.empty());
      return true;
    }
    case ID_CLOSE_ALL_CMP:
      event.Enable(app && !app->IsClosing() && app->GetOpenCmpRootCount() > 0);
      return true;
    case ID_PANE_REPOSITORY:
      // Answered without setting anything, which keeps the pane's text and ends the query here.
      return true;
    case ID_PANE_LINE:
    case ID_PANE_COLUMN:
      // The focus window names its line and column; nobody, nothing.
      event.SetText(wxString());
      return true;
    case ID_PANE_TRAY:
      // The state query of this pane doubles as a regular check of the scheduler: the pane and the
      // notification icon are both brought up to date.
      if (m_pStatusBar) m_pStatusBar->RefreshAppTray();
      UpdateNotifyIcon();
      return true;
    default:
      break;
  }
  // An item of a recent list is there while its position lies in the list;
  // the submenus' entries are enabled when their menu is rebuilt.
  if (id >= ID_RECENT_OPENED_FIRST && id <= ID_RECENT_OPENED_LAST) {
    std::vector<DsEntryPair> list;
    GetRecentOpened(list);
    // With three entries the first id plus 2 is enabled and plus 3 is not; an empty list enables
    // none. The range test above keeps the unsigned subtraction from wrapping.
    event.Enable(id - ID_RECENT_OPENED_FIRST < list.size());
    return true;
  }
  if (id >= ID_RECENT_CLOSED_FIRST && id <= ID_RECENT_CLOSED_LAST) {
    std::vector<DsEntryPair> list;
    GetRecentClosed(list);
    event.Enable(id - ID_RECENT_CLOSED_FIRST < list.size());
    return true;
  }
  // Commands of other windows that none of them took now.
  wxMenu* menu = dynamic_cast<wxMenu*>(event.GetEventObject());
  const bool popup = menu && IsPopupMenu(menu);
  for (const tagFallback& f : kFallbacks) {
    if (int(id) != f.m_nID) continue;
    std::string text = LoadText(f.m_nText);
    const std::string shortcut = f.m_nShortcut ? LoadText(f.m_nShortcut) : std::string();
    // The tab separates the label from the shortcut in a menu text. Command 1833 shows both parts
    // in the menu bar but only the label in a popup.
    if (!text.empty() && !shortcut.empty() && !(f.m_bShortcutOnlyInMenuBar && popup)) text += "\t" + shortcut;
    if (!text.empty()) event.SetText(wxString::FromUTF8(text));
    event.Enable(false);
    return true;
  }
  for (int d : kDisabledOnly)
    if (int(id) == d) {
      event.Enable(false);
      return true;
    }
  // If the command heads a submenu, the entry that opens it is greyed and the event itself is left
  // alone. If not, the caller's flag decides: true disables the command, false reports it as not
  // handled, and the application's handler is asked next.
  auto greySubmenu = [&](bool disableOtherwise) {
    if (wxMenuItem* entry = SubmenuEntry(menu ? menu : (GetMenuBar() ? nullptr : nullptr), int(id))) {
      entry->Enable(false);
      return true;
    }
    if (disableOtherwise) event.Enable(false);
    return disableOtherwise;
  };
  for (int d : kDisabledOrGreyedSubmenu)
    if (int(id) == d) return greySubmenu(true);
  for (int d : kGreyedSubmenuOnly)
    if (int(id) == d) return greySubmenu(false);
  return false;
}

// ---- keys

bool CMainFrame::PreTranslateKey(const wxKeyEvent& event) {
  uint32_t command = 0;
  if (!m_accel.PreTranslateKey(event, command)) return false;
  // The table can take a key without naming a command. Such a key is swallowed as well, so it does
  // not end up as typing in the focus window.
  if (command) {
    wxCommandEvent menu(wxEVT_MENU, int(command));
    menu.SetEventObject(this);
    // The result is not looked at: a key that belongs to the table is used up even when nobody
    // handles its command.
    OnCmdMsg(command, CN_COMMAND, &menu);
  }
  return true;
}

void CMainFrame::OnLoadAccelTableK() { m_accel.LoadChord(IDR_ACCEL_K); }

void CMainFrame::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // The key is used up only when the history can move; otherwise it goes through the normal key
  // handling below.
  if (key == WXK_BROWSER_BACK && OnAppCommand(APPCOMMAND_BROWSER_BACKWARD)) return;
  if (key == WXK_BROWSER_FORWARD && OnAppCommand(APPCOMMAND_BROWSER_FORWARD)) return;
  // The hidden menu bar comes back with Alt and a popup's mnemonic; a key
  // code past the letters (Alt+F1 is 340) is none of them.
  const bool mnemonic = key > 0 && key < 128 && std::strchr("AEFHTVW", key) != nullptr;
  if (m_bAutoMenu && event.AltDown() && !event.ControlDown() && !event.ShiftDown() && mnemonic && !GetMenuBar()) {
    SetMenuBar(m_pMenu);
    // The bar is attached before the key goes on, so the toolkit can find the popup by its letter.
    // The flag tells OnKeyUp that the coming release of Alt belongs to this shortcut and must not
    // toggle the bar.
    m_bMenuShownByMnemonic = true;
  }
  if (!PreTranslateKey(event)) event.Skip();
}

CTabCtrlOstrelMain* CMainFrame::GetTabCtrlMain() const { return m_pView ? m_pView->GetTabCtrlMain() : nullptr; }

bool CMainFrame::OnAppCommand(int command) {
  if (command != APPCOMMAND_BROWSER_BACKWARD && command != APPCOMMAND_BROWSER_FORWARD) return false;
  CTabCtrlOstrelMain* tabs = GetTabCtrlMain();
  // Back and Forward mean something only on a tab that keeps a browsing history.
  if (!tabs || !tabs->GetItemType().browser) return false;
  const bool back = command == APPCOMMAND_BROWSER_BACKWARD;
  // Reporting false when there is nowhere to go lets the key or mouse button keep its usual
  // meaning.
  if (back ? !tabs->HistoryAllowGoBack() : !tabs->HistoryAllowGoForward()) return false;
  const uint32_t id = back ? ID_HISTORY_BACK : ID_HISTORY_FORWARD;
  wxCommandEvent menu(wxEVT_MENU, int(id));
  menu.SetEventObject(this);
  // Sent as the command of the Back or Forward button, so every way of going back runs through the
  // same handler.
  OnCmdMsg(id, CN_COMMAND, &menu);
  return true;
}

// The limit is stored in pixels, so it has to be worked out again whenever the display scale
// changes; OnDPIChanged does that.
void CMainFrame::OnGetMinMaxInfo() { SetMinSize(FromDIP(wxSize(MIN_CX, MIN_CY))); }

void CMainFrame::OnDPIChanged(wxDPIChangedEvent& event) {
  CQVFontPool::Get().OnDpiChanged(this);
  CQVImagePool::get().OnDpiChanged(this);
  if (m_pToolBar) m_pToolBar->ReloadToolBar();
  OnGetMinMaxInfo();
  // The toolkit moves and sizes the window to the new scale itself.
  event.Skip();
}

void CMainFrame::OnKeyUp(wxKeyEvent& event) {
  // Alt alone shows the hidden menu bar, and hides it again.
  if (m_bAutoMenu && event.GetKeyCode() == WXK_ALT && !event.ControlDown() && !event.ShiftDown()) {
    // There are three cases on release: a bar shown by Alt is hidden, one shown by a letter stays
    // and only loses its mark, and a hidden one is shown. Removing the bar in the second case is
    // left to OnMenuClose.
    if (m_bMenuShownByAlt) {
      m_bMenuShownByAlt = false;
      SetMenuBar(nullptr);
    } else if (m_bMenuShownByMnemonic) {
      m_bMenuShownByMnemonic = false;
    } else {
      SetMenuBar(m_pMenu);
      m_bMenuShownByAlt = true;
    }
  }
  event.Skip();
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
  // The lists can change between two openings, so they are filled again each time a menu of the
  // bar opens. Popup menus are left as they were built.
  if (!event.IsPopup()) UpdateRecentMenus();
  event.Skip();
}

void CMainFrame::OnMenuClose(wxMenuEvent& event) {
  // Puts the idle text back in place of the last item's prompt.
  SetMessageText({});
  if (m_bAutoMenu && !event.IsPopup() && GetMenuBar()) {
    const bool altHeld = wxGetKeyState(WXK_ALT) && !wxGetKeyState(WXK_CONTROL) && !wxGetKeyState(WXK_SHIFT);
    if (altHeld) {
      // Letting go of Alt takes the bar away again.
      m_bMenuShownByAlt = true;
      m_bMenuShownByMnemonic = false;
    } else {
      m_bMenuShownByAlt = m_bMenuShownByMnemonic = false;
      // Not from inside the menu's own close: the bar goes once it is done.
      CallAfter([this] {
        // The state is checked again because this runs later: by then SetAutoMenu may have made
        // the bar permanent, or it may be gone already.
        if (m_bAutoMenu && GetMenuBar()) {
          SetMenuBar(nullptr);
          Refresh();
          Update();
        }
      });
    }
  }
  event.Skip();
}

void CMainFrame::OnMenuHighlight(wxMenuEvent& event) {
  const int id = event.GetMenuId();
  wxMenuItem* item = nullptr;
  if (wxMenu* menu = event.GetMenu()) item = menu->FindItem(id);
  // The event may name no menu, or one that does not hold the item, so the whole menu bar is
  // searched next, also while it is off the frame.
  if (!item && m_pMenu) item = m_pMenu->FindItem(id);
  SetMessageText(item ? item->GetHelp().utf8_string() : std::string());
}

std::string CMainFrame::GetIdleMessage() const {
  return LoadText(IsRunCmd() || IsCommandLineRun() ? IDS_COMMAND_LINE_IDLE : IDS_IDLE_MESSAGE);
}

void CMainFrame::SetMessageText(const std::string& text) {
  // An empty text asks for the idle message, so callers clear the pane by passing nothing.
  if (m_pStatusBar) m_pStatusBar->SetPaneText(ID_PANE_MESSAGE, text.empty() ? GetIdleMessage() : text);
}

void CMainFrame::OnContextMenu(wxContextMenuEvent& event) {
  const wxPoint pt = event.GetPosition();
  // The event has screen coordinates, or the default position when the keyboard asked for the
  // menu. A click outside the client area, such as on the title bar, is passed on.
  if (pt != wxDefaultPosition && !GetClientRect().Contains(ScreenToClient(pt))) {
    event.Skip();
    return;
  }
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_FRAME_MENU, 0);
  if (!menu) return;
  SetPopupMenu(menu.get(), true);
  SetPrompts(menu.get());
  PopupMenu(menu.get(), pt == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(pt));
}

// ---- switches

void CMainFrame::SetAutoMenu(bool on) {
  m_bAutoMenu = on;
  plt::AppProfile().WriteInt(kSecMenu, "Auto", on ? 1 : 0);
  // Old marks are dropped, or the next release of Alt could take a bar for one that Alt had shown
  // and hide it.
  m_bMenuShownByAlt = m_bMenuShownByMnemonic = false;
  // Taking the bar off the frame does not delete it: m_pMenu still points to it, and the
  // destructor frees it if it is off the frame at the end.
  SetMenuBar(on ? nullptr : m_pMenu);
}

void CMainFrame::SetShowStatusBar(bool on) {
  m_bShowStatusBar = on;
  plt::AppProfile().WriteInt(kSecStatusBar, "Show", on ? 1 : 0);
  // Without a repository the bar stays: it says so.
  if (m_pStatusBar) m_pStatusBar->GetWindow()->Show(IsShowStatusBar() || !IsConnected());
  Layout();
}

void CMainFrame::SetShowRepositoryInfo(bool on) {
  m_bShowRepositoryInfo = on;
  plt::AppProfile().WriteInt(kSecRepositoryInfo, "Show", on ? 1 : 0);
  SetRepositoryPanes();
}

bool CMainFrame::IsRunCmd() const { return COstrelCmdLine::Get() && COstrelCmdLine::Get()->IsRunCmd(); }

// A command-line run shows the bar whatever the stored switch says.
bool CMainFrame::IsShowStatusBar() const { return m_bShowStatusBar || IsRunCmd(); }

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  RefreshBusyIndicator();
  if (m_pStatusBar && m_pStatusBar->GetWindow()->IsShown()) m_pStatusBar->UpdateCmdUI();
  // The rest is for a bar that is switched off: it is hidden while connected and shown while not.
  // Comparing with the present state keeps Layout from running on every idle event.
  if (IsShowStatusBar() || !m_pStatusBar) return;
  wxWindow* bar = m_pStatusBar->GetWindow();
  const bool connected = IsConnected();
  if (connected && bar->IsShown()) {
    bar->Hide();
    Layout();
  } else if (!connected && !bar->IsShown()) {
    bar->Show();
    Layout();
    Refresh();
  }
}

// ---- repository panes

bool CMainFrame::IsConnected() const { return COstrelComFcd::Get()->IsConnectedToRepository(); }

bool CMainFrame::IsCommandLineRun() const {
  return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsCommandLineRun();
}

// Builds the list of panes first and applies it as a whole, then sets styles, texts and widths.
// This order has to stay: a style or text belongs to a pane that must exist, and a width is
// measured from the text.
void CMainFrame::SetRepositoryPanes() {
  if (!m_pStatusBar) return;
  const bool connected = IsConnected();
  std::string server, database, login;
  if (connected) {
    if (const COstrelDsRepository* ds = COstrelComFcd::Get()->GetRepositoryDs()) {
      server = ds->GetServerName();
      database = ds->GetDatabaseName();
      login = ds->GetUserID();
    }
  } else {
    server = LoadText(IDS_NOT_CONNECTED);
  }
  std::vector<std::pair<uint32_t, std::string>> repo;
  // Without a connection this pane appears even when repository info is switched off, because it
  // carries the "not connected" text.
  if (!connected || m_bShowRepositoryInfo) repo.emplace_back(ID_PANE_REPOSITORY, server);
  if (connected && m_bShowRepositoryInfo) {
    // Example: connected, info switched on, default profile and no database name give message,
    // repository, login, line, column and tray.
    if (!database.empty()) repo.emplace_back(ID_PANE_DATABASE, database);
    repo.emplace_back(ID_PANE_LOGIN, login);
  }
  const bool defaultProfile = !COstrelCmdLine::Get() || COstrelCmdLine::Get()->IsDefaultProfile();
  std::vector<uint32_t> panes{ID_PANE_MESSAGE};
  if (!defaultProfile) panes.push_back(ID_PANE_PROFILE);
  for (const auto& p : repo) panes.push_back(p.first);
  panes.insert(panes.end(), {ID_PANE_LINE, ID_PANE_COLUMN, ID_PANE_TRAY});
  if (!m_pStatusBar->SetIndicators(panes))
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to rebuild statusbar indicators", "Repository Changed", 0,
                                 "SetRepositoryPanes", -1);
  // The panes were just rebuilt, so the tray pane is set up again.
  m_pStatusBar->SetUpAppTray();
  m_pStatusBar->SetPaneStyle(ID_PANE_REPOSITORY, connected ? 0 : IFrameStatusBar::PANE_OWNERDRAW);
  for (const auto& [id, text] : repo) m_pStatusBar->SetPaneText(id, text);
  // Runs after all texts are set, since CFrameStatusBarBasic measures the text now on the bar;
  // measuring first would fit the width to the old one.
  for (const auto& p : repo) m_pStatusBar->AdjustIndicatorWidth(p.first);
  if (!defaultProfile) {
    m_pStatusBar->SetPaneText(ID_PANE_PROFILE, COstrelCmdLine::Get()->GetProfileName());
    m_pStatusBar->AdjustIndicatorWidth(ID_PANE_PROFILE);
  }
  m_pStatusBar->UpdateCmdUI();
  // The same rule as in OnIdle, applied at once: a bar that is switched off shows only while there
  // is no connection.
  if (!IsShowStatusBar()) {
    m_pStatusBar->GetWindow()->Show(!connected);
    Layout();
  }
}

std::string CMainFrame::GetRepositoryTooltip() const {
  if (!IsConnected()) return LoadText(IDS_NOT_CONNECTED);
  const COstrelDsRepository* ds = COstrelComFcd::Get()->GetRepositoryDs();
  // Connected but without a repository data source gives an empty tooltip.
  if (!ds) return {};
  return FormatRepositoryTooltip(true, ds->GetServerName(), ds->GetDatabaseName(), ds->GetUserID());
}

// ---- recent DBMS comparisons

void CMainFrame::GetRecentOpened(std::vector<DsEntryPair>& out) const {
  out.clear();
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->GetRecentDBMSComparisons(out);
}

void CMainFrame::GetRecentClosed(std::vector<DsEntryPair>& out, std::vector<NODE*>* roots) const {
  out.clear();
  if (roots) roots->clear();
  if (!m_pWorkSpaces || !COstrelAppFcd::Exists()) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  std::vector<uint32_t> entries;
  m_pWorkSpaces->GetLastNormalClose(entries, app->GetWorkSpace());
  for (uint32_t entry : entries) {
    NODE* root = app->GetNodeFromWsEntry(int32_t(entry));
    // An entry whose node is gone is left out of both lists, so a position means the same root in
    // each. With entries 7, 9 and 12 and no node for 9, position 1 is entry 12 in both.
    if (!root) continue;
    out.emplace_back(root->GetDsEntry(0), root->GetDsEntry(1));
    if (roots) roots->push_back(root);
  }
}

void CMainFrame::UpdateRecentMenus() {
  wxMenuBar* bar = m_pMenu;
  if (!bar) return;
  const bool connected = IsConnected();
  struct Sub {
    int first;
    bool closed;
  };
  for (const Sub s : {Sub{ID_RECENT_OPENED_FIRST, false}, Sub{ID_RECENT_CLOSED_FIRST, true}}) {
    wxMenu* parent = nullptr;
    wxMenuItem* entry = nullptr;
    for (size_t m = 0; m < bar->GetMenuCount() && !entry; ++m)
      for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
        wxMenu* sub = item->GetSubMenu();
        // The submenu is found by the id of its first item, not by its label or place, so the menu
        // resource and the rebuilt list must both start with that id.
        if (sub && sub->GetMenuItemCount() > 0 && sub->FindItemByPosition(0)->GetId() == s.first) {
          parent = bar->GetMenu(m);
          entry = item;
          break;
        }
      }
    if (!entry) continue;
    std::vector<DsEntryPair> list;
    if (s.closed) GetRecentClosed(list);
    else GetRecentOpened(list);
    // The closed list passes the reopen cursor along; the opened list has none and passes -1.
    InsertRecentDBMSComparisonMenu(entry->GetSubMenu(), s.first, list, true, s.closed ? int(m_nReopenCursor) : -1,
                                   *m_pRecentSource);
    SetPrompts(entry->GetSubMenu());
    (void)parent;
    // The entry that opens the submenu is set here, because OnFrameUpdate answers only for the
    // items inside it.
    entry->Enable(!list.empty() && connected);
  }
  // The files the program created, newest first, filled in by the view.
  if (!m_pView) return;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      wxMenu* sub = item->GetSubMenu();
      if (!sub || sub->GetMenuItemCount() == 0) continue;
      const int first = sub->FindItemByPosition(0)->GetId();
      // The first item may be any id of the file range, so the whole range is tested rather than
      // one number.
      if (first < ID_RECENT_FILE_FIRST || first > ID_RECENT_FILE_LAST) continue;
      m_pView->BuildRecentFilesMenu(sub);
      item->Enable(COstrelAppFcd::Exists() && COstrelAppFcd::Get()->GetRecentCreatedFilesCount() > 0);
      // The search ends at the first submenu of created files.
      return;
    }
}

std::unique_ptr<wxMenu> CMainFrame::MakeRecentDropDown(int cmdId) {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_RECENT_MENU, 0);
  if (!menu) return nullptr;
  std::vector<DsEntryPair> list;
  // Only the reopen button gets the closed list; any other id gets the opened one.
  if (cmdId == ID_REOPEN_LAST_CLOSED) {
    GetRecentClosed(list);
    // The placeholder carries the other list's first id.
    if (menu->GetMenuItemCount() > 0 && list.empty()) menu->FindItemByPosition(0)->SetId(ID_RECENT_CLOSED_FIRST);
    InsertRecentDBMSComparisonMenu(menu.get(), ID_RECENT_CLOSED_FIRST, list, false, int(m_nReopenCursor),
                                   *m_pRecentSource);
  } else {
    GetRecentOpened(list);
    InsertRecentDBMSComparisonMenu(menu.get(), ID_RECENT_OPENED_FIRST, list, false, -1, *m_pRecentSource);
  }
  SetPrompts(menu.get());
  return menu;
}

void CMainFrame::OnToolDropDown(wxAuiToolBarEvent& event) {
  // A click on the button itself goes on and runs its command; only the arrow opens the list.
  if (!event.IsDropDownClicked()) {
    event.Skip();
    return;
  }
  const int id = event.GetId();
  if (id != ID_NEW_DBMS_CMP && id != ID_REOPEN_LAST_CLOSED) {
    event.Skip();
    return;
  }
  std::unique_ptr<wxMenu> menu = MakeRecentDropDown(id);
  if (!menu) return;
  // Below the pressed button, at its left edge.
  const wxRect rect = m_pToolBar->GetToolRect(id);
  // The height of the toolbar, not of the button, is used, so the menu starts below the whole bar.
  // The point goes through screen coordinates because toolbar and frame have different origins.
  const wxPoint at = m_pToolBar->ClientToScreen(wxPoint(rect.GetLeft(), m_pToolBar->GetClientSize().y));
  PopupMenu(menu.get(), ScreenToClient(at));
}

wxRect CMainFrame::GetToolbarButtonScreenRect(int cmdId) const {
  // A missing toolbar or button gives an empty rectangle.
  if (!m_pToolBar || !m_pToolBar->FindTool(cmdId)) return {};
  wxRect rect = m_pToolBar->GetToolRect(cmdId);
  rect.SetPosition(m_pToolBar->ClientToScreen(rect.GetPosition()));
  return rect;
}

void CMainFrame::OnRecentOpened(size_t index) {
  std::vector<DsEntryPair> list;
  GetRecentOpened(list);
  // The list is read again at the click and may be shorter than the one in the menu, so the
  // position is checked before use.
  if (index >= list.size() || !COstrelAppFcd::Exists()) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (NODE* root = app->GetCmpRoot(list[index])) app->OpenCmpRoot(root, 1);
  CQVMsg::Get().ProcessLastMessage("OnRecentDBMSComparison", this);
}

void CMainFrame::OnRecentClosed(size_t index) {
  std::vector<DsEntryPair> list;
  std::vector<NODE*> roots;
  GetRecentClosed(list, &roots);
  if (index < roots.size() && COstrelAppFcd::Exists()) {
    // The cursor moves one past the root just opened: choosing position 2 leaves it at 3.
    if (COstrelAppFcd::Get()->OpenCmpRoot(roots[index], 1) >= 0) m_nReopenCursor = uint32_t(index + 1);
  }
  CQVMsg::Get().ProcessLastMessage("OnRecentDBMSComparisonClosed", this);
}

void CMainFrame::OnReopenLastClosed() {
  if (!IsConnected() || !COstrelAppFcd::Exists()) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  std::vector<DsEntryPair> list;
  std::vector<NODE*> roots;
  GetRecentClosed(list, &roots);
  for (size_t i = 0; i < roots.size(); ++i) {
    // A root with a facade is open or on its way (connecting, loading its
    // tree): taken already, so that the next use opens the next root.
    if (roots[i]->GetFcd()) continue;
    // Example: with the first root open and the second closed, the second is opened and the cursor
    // becomes 2. Only one root is tried for each use, even if it fails.
    if (app->OpenCmpRoot(roots[i], 1) == 0) m_nReopenCursor = uint32_t(i + 1);
    CQVMsg::Get().ProcessLastMessage("OnReopenLastClosedDBMSCmp", this);
    return;
  }
  if (roots.empty()) return;
  // Every listed root is open or on its way: each use selects the next in turn.
  const size_t at = m_nReopenCursor % roots.size();
  ++m_nReopenCursor;
  // The cursor was moved on before the call, so results other than 0 step through the roots 0, 1,
  // 2 and back to 0 on successive uses. A result of 0 starts again at the first.
  if (app->OpenCmpRoot(roots[at], 1) == 0) m_nReopenCursor = 0;
  CQVMsg::Get().ProcessLastMessage("OnReopenLastClosedDBMSCmp", this);
}

void CMainFrame::OnCmpRootOpenEnd(int32_t status, NODE* root) {
  if (!root || !COstrelAppFcd::Exists()) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // A positive status counts as failure only with this bit set: 0x1001 failed, 1 did not.
  const bool failed = status < 0 || (status > 0 && (status & 0x1000));
  IOstrelTree* tree = app->GetTree();
  // Command-line runs open their roots in the headless frame of the batch,
  // which answers their hooks; a window's roots are the user's.
  if (failed) {
    // Only a command-line root has its failure logged here.
    if (root->IsCommandLineRun()) {
      std::string link;
      root->GetNameAsLink(link, nullptr);
      CQVMsg::Get().LogError(QVFormatMessage("Failed to open comparison root %1!s!", {link}).c_str());
    }
    // A root that did not open shows nothing below it.
    wxTreeCtrl* items = m_pView ? m_pView->GetWorkspaceTree() : nullptr;
    const wxTreeItemId item(root->GetHandleItem());
    // Collapsing the item keeps a root that failed to open from standing there unfolded.
    if (items && item.IsOk()) items->Collapse(item);
  } else if (!root->IsCommandLineRun() && m_pWorkSpaces) {
    m_pWorkSpaces->UpdateOpen(app->GetWorkSpace(), root->GetWorkSpaceEntry(), true);
  }
  if (!failed && tree) tree->EnsureVisible(root);
  // The schedules linked to the root's nodes are armed once it is open; not
  // for an opening that ended while the program exits: its root is closed.
  if (IOstrelScheduler* scheduler = app->GetScheduler(); scheduler && !failed && !app->IsClosing())
    scheduler->OnOpenCmpRoot(root);
  // The result is recorded for success and failure alike, on the node and in the stored workspace.
  root->SetLastOpenResult(status);
  if (m_pWorkSpaces) m_pWorkSpaces->UpdateLastOpenResult(app->GetWorkSpace(), root->GetWorkSpaceEntry(), status);
}

// ---- tray

CMainFrame::tagSchedState CMainFrame::GetSchedState() const {
  // A function supplied from outside replaces the scheduler completely; with neither, the state
  // keeps its default values.
  if (m_fnSchedState) return m_fnSchedState();
  tagSchedState s;
  if (!COstrelScheduler::Exists()) return s;
  COstrelScheduler* sched = COstrelScheduler::Get();
  s.m_bActiveTask = sched->HasActiveTask();
  s.m_bPending = sched->HasScheduledTask();
  s.m_bShutDown = sched->HasShutDownTask();
  sched->GetNotifyIconTooltip(s.m_strTooltip);
  return s;
}

uint32_t CMainFrame::GetNotifyIconImageID() const {
  const tagSchedState s = GetSchedState();
  const bool cmdLine = IsCommandLineRun();
  // The order sets the priority. A running task wins over everything, a command-line run wins over
  // waiting tasks, and those win over a planned shutdown.
  if (s.m_bActiveTask) return cmdLine ? IDI_TRAY_CMDLINE_ACTIVE : IDI_TRAY_ACTIVE;
  if (cmdLine) return IDI_TRAY_CMDLINE;
  if (s.m_bPending) return IDI_TRAY_PENDING;
  if (s.m_bShutDown) return IDI_TRAY_SHUTDOWN;
  return IDI_TRAY_IDLE;
}

wxBitmapBundle CMainFrame::GetNotifyIconPicture(uint32_t imageId) { return TrayIcon(imageId); }

std::string CMainFrame::GetNotifyIconInfo() const {
  const tagSchedState s = GetSchedState();
  std::string runCmd;
  if (IsCommandLineRun() && COstrelCmdLine::Get()) runCmd = COstrelCmdLine::Get()->GetRunCmdTooltip();
  return MakeTrayTip(FormatNotifyIconTip(LoadText(IDS_APP_TITLE), s.m_strTooltip, runCmd));
}

std::string CMainFrame::MakeTrayTip(const std::string& text) { return FitNotifyIconTip(text); }

void CMainFrame::AddToNotifyIcon() {
  // m_nTrayIconID is 1 while the icon counts as shown, so a second call changes nothing.
  if (m_nTrayIconID == 1) return;
  m_nTrayImageID = GetNotifyIconImageID();
  m_strTrayTip = GetNotifyIconInfo();
  m_nTrayIconID = 1;
  // Where the desktop has no tray, the id and the remembered picture and tip are still set but
  // m_pTray stays null, so other code tests it before use.
  if (wxTaskBarIcon::IsAvailable()) {
    m_pTray = std::make_unique<CTrayIcon>(*this);
    m_pTray->SetIcon(GetNotifyIconPicture(m_nTrayImageID), wxString::FromUTF8(m_strTrayTip));
  }
}

void CMainFrame::RemoveNotifyIcon() {
  if (m_nTrayIconID != 1) return;
  if (m_pTray) {
    m_pTray->RemoveIcon();
    m_pTray.reset();
  }
  // With -1 here, a late tray message that carries 1 is refused by WindowProc.
  m_nTrayIconID = -1;
  m_strTrayTip.clear();
}

void CMainFrame::UpdateNotifyIcon() {
  if (m_nTrayIconID != 1) return;
  const uint32_t image = GetNotifyIconImageID();
  const std::string tip = GetNotifyIconInfo();
  // This is called often, from the tray pane's state query among others, so an icon whose picture
  // and tip are unchanged is left alone.
  if (image == m_nTrayImageID && tip == m_strTrayTip) return;
  if (m_pTray)
    m_pTray->SetIcon(GetNotifyIconPicture(image), wxString::FromUTF8(tip));
  m_nTrayImageID = image;
  m_strTrayTip = tip;
}

// ---- closing

void CMainFrame::OnCloseWindow(wxCloseEvent& event) {
  // Once the frame has been given up, the event is passed on, and the toolkit's default handling
  // destroys the window.
  if (m_bDestroyed) {
    event.Skip();
    return;
  }
  // Only the application's close procedure destroys the frame.
  if (event.CanVeto()) event.Veto();
  const tagSchedState s = GetSchedState();
  // While tasks wait or run, closing the window only hides it and puts an icon in the tray, so the
  // program keeps working. Otherwise closing means leaving the program.
  if (s.m_bPending || s.m_bActiveTask || IsCommandLineRun()) {
    Hide();
    AddToNotifyIcon();
    return;
  }
  OnExitApp();
}

void CMainFrame::OnExitApp() {
  if (!COstrelAppFcd::Exists()) {
    // Without a facade there is nothing to shut down first. The flag is set before Destroy, so
    // OnCloseWindow lets a close through and OnDestroy does not store the placement.
    m_bDestroyed = true;
    Destroy();
    return;
  }
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // A second request while the program is already closing is ignored.
  if (app->IsClosing()) return;
  CWOstrel* view = m_pView ? m_pView->GetOstrel() : nullptr;
  // Any result other than 0 from the query keeps the program running, with nothing disabled yet.
  if (view && view->CloseQuery() != 0) {
    CQVMsg::Get().ProcessLastMessage("OnExitApp", this);
    return;
  }
  if (IsCommandLineRun()) CQVMsg::Get().LogWarning("Application is exiting per user request");
  // Input is turned off before the shutdown starts, so no new command can begin in the middle of
  // it.
  Disable();
  app->CloseApp();
  RemoveNotifyIcon();
}

void CMainFrame::OnDestroy() {
  m_pBrowserButtons.reset();
  // A creation still running reports to nobody now; it is waited for.
  if (m_pRepWizard) {
    // The task may be waiting for an answer from this window (WM_REPWIZ_FIND_FILE), so the window
    // is cleared before Join blocks this thread. The connection is closed only after the task has
    // ended.
    m_pRepWizard->ClearNotifyWindow();
    m_pRepWizard->Join();
    m_pRepWizard->Disconnect();
  }
  // The window still has its position and state at this point. The flag is also set when the frame
  // gave itself up in OnExitApp, and then nothing is stored.
  if (!m_bDestroyed) SavePlacement();
  m_bDestroyed = true;
  RemoveNotifyIcon();
  // The anchor function captures this frame, so it must not outlive it.
  CTabCtrlOstrelMain::SetHistoryAnchor({});
  CQVMainFrame::OnDestroy();
}

// ---- busy state and idle

void CMainFrame::RefreshBusyIndicator() {
  const CQVWinApp* app = CQVWinApp::GetApp();
  const bool busy = app && app->IsBusy();
  // The status bar hears of the busy state only when it changes, although this is asked at every
  // idle event.
  if (busy == m_bLastBusy) return;
  m_bLastBusy = busy;
  if (m_pStatusBar) m_pStatusBar->RefreshBusyIndicator();
}

// Does the frame's idle work while a dialog runs its own loop: pane states, busy state, then the
// application's idle step. It returns 1 while that step reports true.
intptr_t CMainFrame::OnDialogKickIdle(uintptr_t wParam, intptr_t lParam) {
  CQVMainFrame::OnDialogKickIdle(wParam, lParam);
  if (m_pStatusBar) m_pStatusBar->UpdateCmdUI();
  if (CQVWinApp* app = CQVWinApp::GetApp()) app->SetBusy(false, 0);
  RefreshBusyIndicator();
  return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->OnIdle(long(lParam)) ? 1 : 0;
}

void CMainFrame::ShowHelp() {
  // No help file comes with the program: the user is told so.
  CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "No help is installed with Tallymatch.", "Help", qvmb::MB_OK,
                         "OnHelp", this);
}

void CMainFrame::OnUpdateFrameTitle() {
  std::string title = m_pView ? m_pView->GetTitle() : std::string();
  // An empty title from the view falls back to the program's name, so the window always gets the
  // best text at hand.
  if (title.empty()) title = LoadText(IDS_APP_TITLE);
  SetTitle(wxString::FromUTF8(title));
}

// ---- messages

intptr_t CMainFrame::OnMessage(const plt::Message& msg) {
  // Typed handlers bound in the constructor come first. The switch below sees only what they did
  // not take.
  if (auto r = m_msgs.Dispatch(msg)) return *r;
  switch (msg.message) {
    case COstrelRepWizard::WM_REPWIZ_TASK_BEGIN:
      // The end call is made only when the begin call accepted the message, so the two stay
      // paired.
      if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
      return 0;
    case COstrelRepWizard::WM_REPWIZ_FIND_FILE:
      // The creation's task waits for the answer: asked as the wizard asks.
      return MXWndRepWizParent<repwizDialogTYPE>::FindScriptFile(this, msg);
    case CCmpRootOpenEndMsg::kId:
    case CCmpRootConnectedMsg::kId:
    case CCmpRootClosedMsg::kId:
    case CSetPopupWndMsg::kId:
    case CEmbeddedTaskStartMsg::kId:
    case CEmbeddedTaskStart2Msg::kId:
      return 0;  // their number with arguments of another type
    default:
      return CQVMainFrame::OnMessage(msg);
  }
}

void CMainFrame::OnCmpRootOpenEndMsg(CQVMsgEvent<CCmpRootOpenEndMsg>& ev) {
  OnCmpRootOpenEnd(ev.Args().result, ev.Args().root);
}

void CMainFrame::OnCmpRootConnectedMsg(CQVMsgEvent<CCmpRootConnectedMsg>& ev) {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  if (app && app->GetTree() && ev.Args().root) app->GetTree()->RefreshItem(ev.Args().root);
}

void CMainFrame::OnCmpRootClosedMsg(CQVMsgEvent<CCmpRootClosedMsg>& ev) {
  // The item is the root's tree item, not its node, and the tree may have
  // deleted it since (a closing workspace): only a root the tree still holds
  // under that item is taken, and the item is never read.
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  if (!app || !app->GetTree() || !ev.Args().item) return;
  std::vector<NODE*> roots;
  // The roots are collected into a list of their own, so the walk does not depend on the tree
  // while a root is being completed.
  app->GetTree()->GetCmpRoots(roots);
  for (NODE* root : roots)
    if (root->GetHandleItem() == ev.Args().item) {
      app->OnCmpRootCloseComplete(root);
      // The search ends right after the call, so no root is looked at once the closing may have
      // changed the tree.
      break;
    }
}

void CMainFrame::OnSetPopupWndMsg(CQVMsgEvent<CSetPopupWndMsg>& ev) {
  // OnCmdMsg reads this window back and asks it first for every command.
  if (CQVWinApp* a = CQVWinApp::GetApp()) a->SetPopupWnd(ev.Args().wnd);
}

void CMainFrame::OnEmbeddedTaskStartMsg(CQVMsgEvent<CEmbeddedTaskStartMsg>& ev) {
  // The frame is disabled before the acknowledgement, so whoever waits for it finds input already
  // off. OnDriverInstallEnd, OnDatabaseUpdateEnd and OnRepWizTaskEnd each enable the frame again.
  Disable();
  ev.Args().ack.Done();
}

void CMainFrame::OnEmbeddedTaskStart2Msg(CQVMsgEvent<CEmbeddedTaskStart2Msg>& ev) {
  Disable();
  ev.Args().ack.Done();
}

void CMainFrame::OnScheduleRefreshMsg(CQVMsgEvent<CScheduleRefreshMsg>& ev) {
  if (m_pStatusBar) m_pStatusBar->RefreshAppTray();
  UpdateNotifyIcon();
  // A message without a node refreshes only the tray pane and the icon.
  if (NODE* node = ev.Args().node.get())
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnNodeScheduleChanged(node);
}

intptr_t CMainFrame::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  switch (message) {
    case WM_RESTORE_WORKSPACE:
      // The caller proves it means this window by passing its handle; a message for another one is
      // answered with -1.
      if (wParam != GetSafeHwnd()) return -1;
      if (app) app->RestoreWorkSpace(false);
      return 0;
    case WM_RESTORE_OPEN:
      if (wParam != GetSafeHwnd()) return -1;
      if (app && !app->IsClosing()) {
        app->OpenWorkSpace();
        if (IsConnected()) CQVMsg::Get().LogStatus("Ready");
      }
      SetMessageText({});
      return 0;
    case WM_RECENT_CMP_SIZE:
      // Sizes from 0 to 16 are taken; a larger one is ignored but still answered with 0.
      if (wParam <= 16 && app) app->SetMRUDBMSComparisonMaxSize(wParam);
      return 0;
    case WM_RECENT_FILE_SIZE:
      if (wParam <= 16 && app) app->SetMRUCreatedFileMaxSize(wParam);
      return 0;
    case WM_REFRESH_DISPLAY:
      // The display scheme changed: the view's panes and everything else are
      // drawn again.
      if (app) app->RefreshDisplay();
      Refresh();
      return 0;
    case WM_TRAY_CALLBACK:
      // Messages for an icon that is no longer up are refused: after RemoveNotifyIcon the id is
      // -1.
      if (int(wParam) != m_nTrayIconID) return -1;
      if (lParam == TRAY_LBUTTONDBLCLK) {
        Show();
        Raise();
      } else if ((lParam == TRAY_CONTEXTMENU || lParam == TRAY_RBUTTONDOWN) && m_pTray) {
        m_pTray->PopupMenu(nullptr);
      }
      return 0;
    case WM_CLEAR_BUSY:
      if (CQVWinApp* a = CQVWinApp::GetApp()) a->SetBusy(false, 0);
      return 0;
    case WM_CMPROOT_OPEN_BEGIN:
      return 0;
    case WM_REPOSITORY_DISCONNECTED:
      SetRepositoryPanes();
      return 0;
    case WM_DATABASE_UPDATE_END:
      // The status travels in an unsigned parameter; going back through the signed type of the
      // same width restores negative values such as -1.
      OnDatabaseUpdateEnd(int32_t(intptr_t(wParam)));
      return 0;
    case WM_DRIVER_INSTALL_END:
      OnDriverInstallEnd(int32_t(intptr_t(wParam)), lParam);
      return 0;
    case COstrelRepWizard::WM_REPWIZ_TASK_END:
      OnRepWizTaskEnd(int32_t(intptr_t(wParam)));
      return 0;
    default:
      return CQVMainFrame::WindowProc(message, wParam, lParam);
  }
}

// ---- placement

std::string CMainFrame::GetMonitorSec() const {
  const int index = wxDisplay::GetFromWindow(this);
  // Each display has a section of its own, named after it, so the window can have a different
  // place on each. A window on no known display uses the common section.
  if (index == wxNOT_FOUND) return kFrameSection;
  return std::string(kFrameSection) + "\\" + wxDisplay(unsigned(index)).GetName().utf8_string();
}

namespace {

// The placement record: length, flags, show state, the minimized and the
// maximized positions and the normal rectangle, little-endian 32-bit each.
void Put32(std::vector<uint8_t>& out, size_t at, int32_t v) {
  // The lowest byte comes first, whatever the machine's own order: 720 is stored as D0 02 00 00.
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}
int32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t v = 0;
  // The bytes are joined as an unsigned number, so a negative position left of or above the main
  // display comes back with its sign.
  for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + size_t(i)]) << (8 * i);
  return int32_t(v);
}

}  // namespace

void CMainFrame::SavePlacement() {
  const std::string sec = GetMonitorSec();
  // The stored states are 0 hidden, 1 normal, 2 minimized and 3 maximized. RestorePlacement reads
  // the copy at offset 8 of the record, not the separate ShowCmd value.
  const int show = IsIconized() ? 2 : IsMaximized() ? 3 : IsShown() ? 1 : 0;
  plt::AppProfile().WriteInt(sec, "ShowCmd", show);
  // The normal rectangle at 96 DPI.
  const wxRect r = IsMaximized() || IsIconized() ? wxRect(GetPosition(), GetSize()) : GetRect();
  // Storing units that do not depend on the scale lets RestorePlacement fit the same window to a
  // display with another scale.
  const wxPoint pos = ToDIP(r.GetPosition());
  const wxSize size = ToDIP(r.GetSize());
  // Zero filling covers the flags at offset 4 and the two points at 12 to 27, which
  // RestorePlacement does not read.
  std::vector<uint8_t> rec(kPlacementSize, 0);
  Put32(rec, 0, int32_t(kPlacementSize));
  Put32(rec, 8, show);
  Put32(rec, 28, pos.x);
  Put32(rec, 32, pos.y);
  // The record holds the right and bottom edges, not the size: x 100 and width 1100 store 1200,
  // and reading takes the difference again.
  Put32(rec, 36, pos.x + size.x);
  Put32(rec, 40, pos.y + size.y);
  plt::AppProfile().WriteBinary(sec, "WNDPL", rec);
}

void CMainFrame::RestorePlacement() {
  std::vector<uint8_t> rec;
  // The section is that of the display the new window is on before it is moved. A missing or
  // odd-sized record counts as a first start.
  if (!plt::AppProfile().GetBinary(GetMonitorSec(), "WNDPL", rec) || rec.size() != kPlacementSize) {
    // A first start: the default size, within the display, in its middle.
    int index = wxDisplay::GetFromWindow(this);
    if (index == wxNOT_FOUND) index = 0;
    const wxRect area = wxDisplay(unsigned(index)).GetClientArea();
    wxSize size = GetSize();
    // At most nine tenths of the display are used: on an area 1024 wide, a window of 1100 becomes
    // 921 and starts 51 from the left edge.
    size.x = std::min(size.x, area.width * 9 / 10);
    size.y = std::min(size.y, area.height * 9 / 10);
    SetSize(wxRect(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y));
    return;
  }
  // A window left minimized comes back as a normal one.
  int32_t show = Get32(rec, 8);
  // Only 3 has an effect further down, so a window stored as hidden also comes back as a normal
  // one.
  if (show == 2) show = 1;
  wxRect r(FromDIP(wxPoint(Get32(rec, 28), Get32(rec, 32))),
           FromDIP(wxSize(Get32(rec, 36) - Get32(rec, 28), Get32(rec, 40) - Get32(rec, 32))));
  // Kept on a display and never smaller than the frame's least size.
  const wxSize least = FromDIP(wxSize(MIN_CX, MIN_CY));
  r.width = std::max(r.width, least.x);
  r.height = std::max(r.height, least.y);
  int index = wxDisplay::GetFromPoint(r.GetTopLeft());
  if (index == wxNOT_FOUND) index = 0;
  const wxRect area = wxDisplay(unsigned(index)).GetClientArea();
  // The display's limit is applied after the least size, so on a very small display the window
  // fits rather than keeping its minimum. It also keeps the bounds of the clamps below in order,
  // which std::clamp requires.
  r.width = std::min(r.width, area.width);
  r.height = std::min(r.height, area.height);
  // Example: on an area from 0 to 1919 a window 1100 wide may start at 820 at most (1919 - 1100 +
  // 1), so a stored 1500 becomes 820.
  r.x = std::clamp(r.x, area.x, area.GetRight() - r.width + 1);
  r.y = std::clamp(r.y, area.y, area.GetBottom() - r.height + 1);
  SetSize(r);
  // Maximizing comes after the size is set, so the window has this rectangle to return to.
  if (show == 3) Maximize();
}

// ---- embedded repository
//
// Once the embedded database's driver is set up on a first start, the frame
// makes the database file when it is missing, creates the repository in it
// through the repository wizard's task, and has the application connect to it.

namespace {

constexpr uint32_t kEmbeddedPageSize = 8192;

void ConnectRepositoryHook(const CMainFrame::ConnectRepositoryFn& hook, int32_t entry) {
  // A hook given through SetAppHooks takes the place of the application object; without either,
  // nothing is connected.
  if (hook) hook(entry, true);
  else if (COstrelApp* app = COstrelApp::GetApp()) app->ConnectRepository(entry, true);
}

}  // namespace

void CMainFrame::SetAppHooks(ConnectRepositoryFn connect, ExitFn exit) {
  m_fnConnectRepository = std::move(connect);
  m_fnExit = std::move(exit);
}

void CMainFrame::OnDriverInstallEnd(int32_t status, intptr_t flags) {
  Enable();
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  const uint32_t entry = setup.GetEmbeddedDsEntryID();
  // An entry of -1 means there is no embedded data source. Without the flag for a missing
  // repository there is nothing to create or connect to.
  if (CQVThread::IsStopOrFail(status) || entry == uint32_t(-1) || !(flags & DRIVER_NO_REPOSITORY)) return;
  // A database that was there before holds its repository already.
  if ((flags & 0xFFFF) == 0) {
    ConnectRepositoryHook(m_fnConnectRepository, int32_t(entry));
    return;
  }
  tagDataSourceEntry ds;
  if (setup.GetEntry(entry, ds) != 0) return;
  // A first start may find no data folder yet.
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!ds.m_strDBName.empty() && !fs::exists(ds.m_strDBName, ec)) {
    const fs::path folder = fs::path(ds.m_strDBName).parent_path();
    // An error here is not tested: without the folder CreateDatabase fails, and that ends the
    // method.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (QVSqlFailed(CQVEmbeddedDB::CreateDatabase(ds.m_strDBName.c_str(), kEmbeddedPageSize))) return;
  }
  // The wizard is kept between calls, so a second run uses the same object, and OnDestroy can wait
  // for its task.
  if (!m_pRepWizard) {
    m_pRepWizard = std::make_unique<COstrelRepWizard>(entry, this);
    if (!m_strSqlFolder.empty()) m_pRepWizard->SetSqlFolder(m_strSqlFolder);
  }
  const int32_t connected = m_pRepWizard->Connect();
  if (CQVThread::IsStopOrFail(connected)) return;
  // A level other than 0 means the database already holds a repository, so none is created over
  // it.
  if (m_pRepWizard->GetRepositoryLevel() != 0) return;
  m_pRepWizard->SetAction(REPWIZ_ACTION::CREATE);
  CQVMsg::Get().LogStatus("Creating embedded repository");
  Disable();
  // When the task starts, OnRepWizTaskEnd enables the frame again. A task that did not start sends
  // no end message, so the frame is enabled here, or it would stay locked.
  if (m_pRepWizard->CreateRepository(COstrelRepWizard::KEEP_LOG) != 0) Enable();
}

void CMainFrame::OnDatabaseUpdateEnd(int32_t status) {
  Enable();
  // A stopped or failed update leaves the connection and the panes as they are; only the input
  // comes back.
  if (CQVThread::IsStopOrFail(status)) return;
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  const int32_t entry = setup.GetRepositry();
  tagDataSourceEntry ds;
  if (entry < 0 || setup.GetEntry(uint32_t(entry), ds) != 0 || !COstrelAppFcd::Exists()) return;
  COstrelAppFcd::Get()->ConnectToRepository(ds, this);
  // Runs after the connection attempt, so the panes show its outcome, including a failed one.
  SetRepositoryPanes();
}

void CMainFrame::OnRepWizTaskEnd(int32_t status) {
  Enable();
  // The wizard's own connection is not the application's.
  if (m_pRepWizard) m_pRepWizard->Disconnect();
  if (status == 0) CQVMsg::Get().LogStatus("Repository created successfully");
  ConnectRepositoryHook(m_fnConnectRepository, int32_t(COstrelDsSetup::Get().GetEmbeddedDsEntryID()));
  // A repository made just now holds no tasks, so a command-line run has nothing to do and ends
  // with -1. A run with a window goes on.
  if (!IsCommandLineRun()) return;
  CQVMsg::Get().LogError("Newly created repository (no task is setup up)");
  if (m_fnExit) m_fnExit(-1);
  else if (COstrelApp* app = COstrelApp::GetApp()) app->ExitWithCode(-1);
}
