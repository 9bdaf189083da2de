/*
 * Builds the main view's panes and bars, lays them out and links them to the application facade.
 * Create makes the tree and the tab controls and binds the events; OnInitialUpdate then makes the
 * bars, reads the pane sizes, does the first layout and registers with the facade, which
 * ReleaseFromFacade undoes on destruction. The pane sizes live in three members in the window's
 * pixels: RecalcView turns them into positions and bar limits, and a dropped bar changes one of
 * them, stores it and lays out again. Requests from the tab controls mostly go to m_pServices when
 * it is set, else to the facade or to panes made here.
 */
#include "tlymmn/mainview/wostrelview.h"

#include <wx/toplevel.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/controls/qvsplitterbar.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuiwnd.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/mainview/tabctrlostrelmaintabs.h"
#include "tlymmn/mainview/treeschedules.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tabs/tabresources.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/tabs/wndostrelsql.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"

namespace {

int g_nShiftDown = -1;

// A negative value asks the keyboard, 0 counts as not held and any other number as held.
bool IsShiftDown() { return g_nShiftDown >= 0 ? g_nShiftDown != 0 : IsShiftPressed(); }

// Minimum pane sizes at 96 DPI.
constexpr int kTreeMinCx = 100;
constexpr int kMainMinCx = 75;
constexpr int kMainMinCy = 120;
constexpr int kSideMinCx = 75;
constexpr int kLowerMinCy = 75;

// Null when no facade exists, so callers test the result before they use it.
COstrelAppFcd* ViewApp() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }

}  // namespace

// The value is shared by all views and is read in OnInitialUpdate, so it has to be set before
// Create.
void CWOstrelView::SetShiftDownForTests(int down) { g_nShiftDown = down; }

CWOstrelView::CWOstrelView() { RegisterTabResources(); }

CWOstrelView::~CWOstrelView() {
  // The facade was given plain pointers to this view and its two adapters, so it must let go of
  // them before anything they reach is destroyed.
  ReleaseFromFacade();
  // The panes go in a fixed order while the view can still answer them.
  for (wxWindow* child : std::initializer_list<wxWindow*>{m_pTabMain, m_pTabSide, m_pTabLower, m_pTree, m_pBarStart,
                                                          m_pBarEnd, m_pBarLower})
    if (child) child->Destroy();
  // Destroy deletes a child window at once, so these pointers would dangle. Methods called during
  // the rest of the destruction test them for null.
  m_pTabMain = nullptr;
  m_pTabSide = nullptr;
  m_pTabLower = nullptr;
  m_pTree = nullptr;
  m_pBarStart = m_pBarEnd = m_pBarLower = nullptr;
}

void CWOstrelView::ReleaseFromFacade() {
  // The flag makes a second call harmless and skips the work for a view that never got as far as
  // registering.
  if (!m_bRegistered) return;
  m_bRegistered = false;
  COstrelAppFcd* app = ViewApp();
  if (!app) return;
  app->RevokdeDropTarget(this);
  // The view and the tree are withdrawn only where the facade still holds this view's own, so
  // those of another view that took over stay in place.
  if (app->GetWnd() == this) app->SetWnd(nullptr);
  if (app->GetTree() == m_pTreeWs.get()) app->SetTree(nullptr);
  app->SetTabs(nullptr);
  COstrelCmpRootFcd::SetTreeWindow(nullptr);
}

bool CWOstrelView::Create(wxWindow* parent, wxWindowID id) {
  // The view fills its frame's client area.
  const wxSize size = parent ? parent->GetClientSize() : wxDefaultSize;
  if (!MXQVWnd<wxPanel>::Create(parent, id, wxPoint(0, 0), size, long(wxTAB_TRAVERSAL | wxCLIP_CHILDREN)))
    return false;
  // Panes made before a failure stay in their members, and the destructor destroys them.
  if (!CreatePanes()) return false;
  // The handlers are bound once the panes exist. The bars still do not, and until OnInitialUpdate
  // makes them RecalcView returns early on a size event.
  Bind(wxEVT_SIZE, &CWOstrelView::OnSizeEvent, this);
  Bind(QVEVT_SPLITTER_MOVED, &CWOstrelView::OnSplitterMoved, this);
  Bind(wxEVT_TREE_SEL_CHANGING, &CWOstrelView::OnTreeSelChanging, this, IDC_TREE);
  Bind(wxEVT_TREE_SEL_CHANGED, &CWOstrelView::OnTreeSelChanged, this, IDC_TREE);
  Bind(wxEVT_MENU, &CWOstrelView::OnMenuEvent, this);
  Bind(wxEVT_UPDATE_UI, &CWOstrelView::OnUpdateUIEvent, this);
  Bind(wxEVT_CHAR_HOOK, &CWOstrelView::OnCharHook, this);
  // Bound to the tab control itself, so that the event's position is already in its client
  // coordinates, as GetTabMainToolTip takes them.
  m_pTabMain->Bind(wxEVT_MOTION, &CWOstrelView::OnTabMainToolTip, this);
  // The view never closes on its own: the frame closes the application.
  OnInitialUpdate();
  return true;
}

bool CWOstrelView::CreatePanes() {
  m_pTree = new CTreeCtrlOstrel(this, IDC_TREE);
  m_pTree->Hide();
  // Creates a tab control in two steps: the object first, then its window. When the window fails,
  // the object is deleted and a null of the same pointer type comes back, so one lambda serves all
  // three classes.
  auto create = [this](auto* tab, int id) {
    if (!tab->Create(this, id)) {
      delete tab;
      return decltype(tab)(nullptr);
    }
    // Hidden until the first layout has placed it. OnInitialUpdate does not show the main tab
    // control even then, and AllowDrop accepts a node only while that control is hidden.
    tab->Hide();
    return tab;
  };
  m_pTabMain = create(new CTabCtrlOstrelMain(this), IDC_TAB_MAIN);
  m_pTabLower = create(new CTabCtrlOstrelLower(this), IDC_TAB_LOWER);
  m_pTabSide = create(new CTabCtrlOstrelSide(this), IDC_TAB_SIDE);
  if (!m_pTabMain || !m_pTabLower || !m_pTabSide) return false;
  // The adapters take the tree and the main tab control by reference, so they can be made only
  // after the null test above.
  m_pTreeWs = std::make_unique<CTreeCtrlOstrelWs>(*m_pTree);
  m_pTabsFcd = std::make_unique<CTabCtrlOstrelMainTabs>(*m_pTabMain);
  m_pTreeSchedules = std::make_unique<COstrelTreeSchedules>(m_pTree);
  m_pTree->SetScheduleService(m_pTreeSchedules.get());
  // The tree's Retrieve starts in the main tab's page first, when it shows
  // the selected node.
  m_pTree->SetCurrentPageHandler([this]() -> IOstrelItemWnd* {
    // The cast goes across from one interface of the page to another. It gives null when no page
    // is open or when the page shows no item.
    return m_pTabMain ? dynamic_cast<IOstrelItemWnd*>(m_pTabMain->GetTabpg()) : nullptr;
  });
  m_pTree->SetPageDisplayHandler([](IOstrelItemWnd* page) {
    if (auto* tabpg = dynamic_cast<IOstrelTabpg*>(page)) tabpg->UpdateDisplay();
  });
  // A new query is written in the lower pane's result-set SQL.
  m_pTree->SetQuerySQLHandler([this] { ViewResultsetSQL(); });
  return true;
}

void CWOstrelView::OnInitialUpdate() {
  if (CQVWinApp* app = CQVWinApp::GetApp()) app->SetBusy(true, 0);
  // Makes a bar of one pixel, which RecalcView then places. A bar that fails is null: RecalcView
  // does nothing at all without the lower bar, and tests the other two where it uses them.
  auto bar = [this](int orientation, const char* name, int id) {
    auto* b = new CQVSplitterBar(orientation);
    if (!b->Create(name, 0, wxRect(0, 0, 1, 1), this, id)) {
      delete b;
      return static_cast<CQVSplitterBar*>(nullptr);
    }
    return b;
  };
  m_pBarStart = bar(CQVSplitterBar::VERTICAL, "Start pane vsplitterbar", ID_BAR_START);
  m_pBarEnd = bar(CQVSplitterBar::VERTICAL, "End pane vsplitterbar", ID_BAR_END);
  m_pBarLower = bar(CQVSplitterBar::HORIZONTAL, "Lower pane hsplitterbar", ID_BAR_LOWER);
  // Shift held at start: the stored sizes and the lower pane's state are left alone.
  const bool shift = IsShiftDown();
  // With Shift held this call also clears the three sizes stored for this monitor, so the next
  // start begins from the defaults too. The stored LowerPaneShow is then neither read nor written.
  InitPanesWidth(!shift);
  m_bShowLowerPane = shift ? true : ShowLowerStored();
  if (m_pBarLower) m_pBarLower->Show(m_bShowLowerPane);
  // RecalcView places the lower tab control only while the pane is shown, so a hidden one gets its
  // empty size here.
  if (!m_bShowLowerPane) m_pTabLower->SetSize(0, 0);
  RecalcView();
  m_pTabLower->Show();
  m_pTree->Show();
  m_pTabSide->Show();
  if (COstrelAppFcd* app = ViewApp()) {
    app->SetWnd(this);
    app->SetTree(m_pTreeWs.get());
    app->SetTabs(m_pTabsFcd.get());
    app->RegisterDropTarget(this);
    COstrelCmpRootFcd::SetTreeWindow(m_pTree);
    // Set last, so that ReleaseFromFacade undoes the registrations only when they were made.
    m_bRegistered = true;
  }
  // The control was shown above in either case; here it takes the state the pane really has.
  m_pTabLower->Show(m_bShowLowerPane);
  if (m_bShowLowerPane) {
    // The facade is asked only when it took this view as its main view; otherwise the view selects
    // the Application log itself.
    if (COstrelAppFcd* app = ViewApp(); app && app->GetWnd() == this) app->ViewMsgApp();
    else OnViewMsgApp();
    if (wxWindow* pane = GetWndLogApp()) pane->SetFocus();
  }
}

// With nothing stored the default of 1 applies, so the pane is shown at a first start.
bool CWOstrelView::ShowLowerStored() const {
  // Only a stored 1 shows the pane.
  return COstrelOption::Get().Int(REG_SEC_WOSTREL, REG_PANE_LOWER_SHOW, 1) == 1;
}

// ---- pane sizes and layout

double CWOstrelView::Scale() const { return QVWndTextScale(this); }

std::string CWOstrelView::GetMonitorSec() const { return OstrelMonitorSection(this); }

// The section is worked out at each call, so the value goes to the monitor that shows the window
// at that moment. Callers pass lengths at 96 DPI.
void CWOstrelView::WriteInt(const char* key, int value) { COstrelOption::Get().SaveInt(GetMonitorSec(), key, value); }

void CWOstrelView::DeleteValue(const char* key) { COstrelOption::Get().ClearOption(GetMonitorSec(), key); }

// Sets the three sizes to their scaled defaults first, then replaces them with stored values.
// Without restore the loop only clears the entries and the defaults remain.
void CWOstrelView::InitPanesWidth(bool restore) {
  const double s = Scale();
  const int dfltCx = ScaleTrunc(DEFAULT_PANE_CX, s), dfltCy = ScaleTrunc(DEFAULT_LOWER_CY, s);
  const int dfltStartCx = ScaleTrunc(DEFAULT_START_PANE_CX, s);
  m_nStartPaneCx = dfltStartCx;
  m_nEndPaneCx = dfltCx;
  m_nLowerPaneCy = dfltCy;
  const std::string section = GetMonitorSec();
  COstrelOption& options = COstrelOption::Get();
  // Each size has its default twice: dflt96 stands in for a missing entry and is scaled like a
  // stored value, while dflt is already in pixels. At scale 1.5 a stored 200 becomes 300, and a
  // missing start width becomes 240 x 1.5 = 360.
  struct Entry {
    const char* key;
    int dflt96;
    int dflt;
    int* size;
  } entries[] = {{REG_PANE_START_CX, DEFAULT_START_PANE_CX, dfltStartCx, &m_nStartPaneCx},
                 {REG_PANE_END_CX, DEFAULT_PANE_CX, dfltCx, &m_nEndPaneCx},
                 {REG_PANE_LOWER_CY, DEFAULT_LOWER_CY, dfltCy, &m_nLowerPaneCy}};
  for (Entry& e : entries) {
    if (!restore) {
      options.ClearOption(section, e.key);
      continue;
    }
    *e.size = ScaleTrunc(options.Int(section, e.key, e.dflt96), s);
  }
  // Only values that were read can be negative. A stored 0 passes the test below and is kept as a
  // size.
  if (!restore) return;
  for (Entry& e : entries)
    if (*e.size < 0) {
      // A stored value that cannot be a size is forgotten.
      *e.size = e.dflt;
      options.ClearOption(section, e.key);
    }
}

tagViewLayoutIn CWOstrelView::LayoutInput() const {
  tagViewLayoutIn in;
  const double s = Scale();
  GetClientSize(&in.m_cx, &in.m_cy);
  in.m_dScale = s;
  in.m_nStartCx = m_nStartPaneCx;
  in.m_nEndCx = m_nEndPaneCx;
  in.m_nLowerCy = m_nLowerPaneCy;
  in.m_bShowLower = m_bShowLowerPane;
  // The minimum sizes are scaled and cut to whole pixels here, because the layout expects them
  // that way: at scale 1.25 the 75 of the main pane gives 93.75 and so 93.
  in.m_nTreeMinCx = ScaleTrunc(kTreeMinCx, s);
  in.m_nMainMinCx = ScaleTrunc(kMainMinCx, s);
  in.m_nMainMinCy = ScaleTrunc(kMainMinCy, s);
  in.m_nSideMinCx = ScaleTrunc(kSideMinCx, s);
  in.m_nLowerMinCy = ScaleTrunc(kLowerMinCy, s);
  return in;
}

void CWOstrelView::RecalcView() {
  // Size events can arrive before OnInitialUpdate has made the bars.
  if (!m_pBarLower) return;
  // The panes are placed before the frame shows too: GTK lays out every
  // pane as the frame shows, and a pane with scroll bars never placed is
  // too small for them. But only the frame shown gives the view its size: a
  // first tiny client area before it would squeeze the lower pane, so the
  // pane's height is taken (and a stored one forgotten) only once it shows.
  wxWindow* top = wxGetTopLevelParent(this);
  int cx = 0, cy = 0;
  GetClientSize(&cx, &cy);
  // An empty client area leaves sizes and positions as they are, instead of fitting the panes into
  // nothing.
  if (!top || cx <= 0 || cy <= 0) return;
  const tagViewLayout layout = CalcViewLayout(LayoutInput());
  if (m_bShowLowerPane && top->IsShown()) {
    m_nLowerPaneCy = layout.m_nLowerCy;
    // After a reset the member stays 0 until a drag or InitPanesWidth sets it again. With the
    // entry gone, InitPanesWidth then falls back to the default height.
    if (layout.m_bLowerReset) DeleteValue(REG_PANE_LOWER_CY);
  }
  // SetSize leaves the stacking order alone.
  if (m_pTree) m_pTree->SetSize(layout.m_rcTree);
  if (m_pBarStart) m_pBarStart->SetSize(layout.m_rcStartBar);
  if (m_pTabMain) m_pTabMain->SetSize(layout.m_rcMain);
  m_pBarLower->Show(m_bShowLowerPane);
  if (m_bShowLowerPane) {
    m_pBarLower->SetSize(layout.m_rcLowerBar);
    if (m_pTabMain && m_pTabLower) m_pTabLower->SetSize(layout.m_rcLower);
  }
  // A hidden lower pane is disabled as well, so the keyboard focus cannot move into it.
  if (m_pTabLower) m_pTabLower->Enable(m_bShowLowerPane);
  if (m_pBarEnd) m_pBarEnd->SetSize(layout.m_rcEndBar);
  if (m_pTabSide) m_pTabSide->SetSize(layout.m_rcSide);

  // The limits come from the same calculation as the positions, so they are renewed with each
  // layout: how far one bar may go changes with the client size and with the other panes.
  if (m_pTree && m_pBarStart && m_pTabMain) m_pBarStart->SetLimits(layout.m_nStartMin, layout.m_nStartMax);
  if (m_bShowLowerPane && m_pTabMain && m_pTabLower) m_pBarLower->SetLimits(layout.m_nLowerMin, layout.m_nLowerMax);
  if (m_pTabMain && m_pTabSide && m_pBarEnd) m_pBarEnd->SetLimits(layout.m_nEndMin, layout.m_nEndMax);
}

void CWOstrelView::OnSizeEvent(wxSizeEvent& event) {
  event.Skip();
  wxWindow* top = wxGetTopLevelParent(this);
  auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
  // A minimized frame still counts as shown, and a tiny client area would make RecalcView shrink
  // the lower pane and forget its stored height.
  if (frame && frame->IsIconized()) return;
  RecalcView();
}

void CWOstrelView::OnSplitterMoved(CQVSplitterEvent& event) {
  if (event.GetCode() != CQVSplitterEvent::CODE || !event.GetBar()) return;
  // Taken before any size changes, so the bar's position is converted with the layout in which it
  // was dragged.
  const tagViewLayoutIn in = LayoutInput();
  const double s = in.m_dScale;
  switch (event.GetBar()->GetId()) {
    case ID_BAR_START:
      m_nStartPaneCx = StartCxFromBar(in, event.GetPosition());
      // Stored at 96 DPI and cut to a whole number: 301 pixels at scale 1.5 are written as 200 and
      // read back later as 300. The member keeps the exact 301 until then.
      WriteInt(REG_PANE_START_CX, int(m_nStartPaneCx / s));
      break;
    case ID_BAR_END:
      m_nEndPaneCx = EndCxFromBar(in, event.GetPosition());
      WriteInt(REG_PANE_END_CX, int(m_nEndPaneCx / s));
      break;
    case ID_BAR_LOWER:
      m_nLowerPaneCy = LowerCyFromBar(in, event.GetPosition());
      WriteInt(REG_PANE_LOWER_CY, int(m_nLowerPaneCy / s));
      break;
    default:
      // A bar that is not one of the view's three changes nothing, so no new layout is needed.
      return;
  }
  RecalcView();
}

void CWOstrelView::OnDPIChangedAfterParent(wxDPIChangedEvent& event) {
  event.Skip();
  // The members are in pixels of the old DPI. Reading the stored 96 DPI values again scales them
  // for the new one, from the section of the monitor that now shows the window.
  InitPanesWidth(true);
  RecalcView();
}

// ---- the lower pane

void CWOstrelView::SetShowLowerTab(bool show) {
  // The flag has to change before RecalcView, which reads it to decide whether the lower pane gets
  // any room.
  m_bShowLowerPane = show;
  COstrelOption::Get().SaveInt(REG_SEC_WOSTREL, REG_PANE_LOWER_SHOW, show ? 1 : 0);
  RecalcView();
  if (m_pTabLower) {
    m_pTabLower->Show(show);
    m_pTabLower->Refresh();
    m_pTabLower->Update();
  }
}

void CWOstrelView::EnsureLowertabVisible() {
  // Nothing is stored or laid out again when the pane already shows.
  if (!m_bShowLowerPane) SetShowLowerTab(true);
}

void CWOstrelView::ViewSQL() {
  if (!m_pTabLower) return;
  // The tab is selected before the pane appears, so a hidden pane opens on the right page.
  m_pTabLower->SelectTab(VIEWID::SQL);
  EnsureLowertabVisible();
}

void CWOstrelView::ViewResultsetSQL() {
  if (!m_pTabLower) return;
  m_pTabLower->Select(SQL_TYPE::RESULTSET);
  EnsureLowertabVisible();
}

// Common path of the four message commands: selects the log's page, then makes the lower pane
// visible.
void CWOstrelView::SelectLogPane(const LOGPANE_TYPE& type) {
  if (!m_pTabLower) return;
  m_pTabLower->Select(type);
  EnsureLowertabVisible();
}

void CWOstrelView::OnViewMsgApp() { SelectLogPane(LOGPANE_TYPE::APP); }

void CWOstrelView::OnViewMsgTask() { SelectLogPane(LOGPANE_TYPE::TASK); }
void CWOstrelView::OnViewMsgScheduling() { SelectLogPane(LOGPANE_TYPE::Scheduling); }
void CWOstrelView::OnViewMsgToolWindows() { SelectLogPane(LOGPANE_TYPE::ToolWindows); }

CWndOstrelMsg* CWOstrelView::GetWndMsg() { return m_pTabLower ? m_pTabLower->GetWndMsg() : nullptr; }

wxWindow* CWOstrelView::GetWndLogApp() {
  CWndOstrelMsg* msg = GetWndMsg();
  if (!msg) return nullptr;
  return msg->GetWndLogApp() ? msg->GetWndLogApp() : msg->GetWnd();
}

wxWindow* CWOstrelView::GetWndLogScheduling() {
  CWndOstrelMsg* msg = GetWndMsg();
  return msg ? msg->GetWndLogScheduling() : nullptr;
}

wxWindow* CWOstrelView::GetWndLogToolWindows() {
  CWndOstrelMsg* msg = GetWndMsg();
  return msg ? msg->GetWndLogToolWindows() : nullptr;
}

CQVLog* CWOstrelView::GetAppLog() {
  CWndOstrelMsg* msg = GetWndMsg();
  return msg ? msg->GetAppLog() : nullptr;
}

// ---- caption and closing

const std::string& CWOstrelView::GetTitle(std::string& text) {
  text.clear();
  // The caption takes the first source that has text: an active scheduler, the open tab, the
  // selected tree node, and last the application's name.
  const std::string tab = m_pTabMain ? m_pTabMain->GetTitle(std::string()) : std::string();
  std::string scheduler;
  if (m_fnTitleInfo) m_fnTitleInfo(scheduler);
  else if (COstrelScheduler::Exists()) COstrelScheduler::Get()->GetTitleInfo(scheduler);
  if (!scheduler.empty()) {
    // The open tab's title wins over the scheduler's text, which then only causes the "(Active) -
    // " prefix. With no tab title the scheduler's own text follows the prefix.
    text = "(Active) - " + (tab.empty() ? scheduler : tab);
  } else if (!tab.empty()) {
    text = tab;
  } else if (NODE* node = m_pTree ? m_pTree->GetNode() : nullptr) {
    if (node->IsCmpRoot()) {
      node->GetCmpRootTitle(text);
    } else {
      std::string name;
      node->GetDisplayName(name, 0);
      std::vector<NODE*> parents;
      // For a node below a comparison root the caption becomes "root title - node name". Without
      // such a root among its parents it is the name alone.
      m_pTree->GetParents(node, parents);
      for (NODE* parent : parents)
        if (parent && parent->IsCmpRoot()) {
          parent->GetCmpRootTitle(text);
          text += " - ";
          break;
        }
      text += name;
    }
  }
  if (text.empty() && !QVLoadString(IDS_APP_NAME, text)) text = CQVMsg::GetAppTitle();
  return text;
}

// Returns 0 when every page agrees to close. The first page that answers otherwise ends the loop,
// and its code is returned.
int CWOstrelView::CloseQuery() {
  if (!m_pTabMain) return 0;
  // Kept for the whole loop: SelectTab below changes which page is current, and the page asked
  // first must not be asked again.
  IOstrelTabpg* current = m_pTabMain->GetTabpg();
  if (!current) return 0;
  if (const int refused = current->CloseQuery()) return refused;
  for (int32_t i = 0; i < int32_t(m_pTabMain->GetItemCount()); ++i) {
    IOstrelTabpg* page = m_pTabMain->GetTabpg(i);
    if (!page || page == current) continue;
    // A page that asks the user shows itself first.
    if (page->IsCloseQueryPrompt()) m_pTabMain->SelectTab(i);
    if (const int refused = page->CloseQuery()) return refused;
  }
  return 0;
}

std::string CWOstrelView::GetFileExtension(const std::string& path) {
  // A dot counts only after the last slash: "x/y.tar.gz" gives ".gz", "/a.b/c" gives "" because
  // its dot lies in a folder's name, and "/.profile" gives ".profile".
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

// ---- tree selection

void CWOstrelView::OnTreeSelChanging(wxTreeEvent& event) {
  NODE* node = m_pTree ? m_pTree->GetNode(event.GetItem()) : nullptr;
  if (!m_pTree || !m_pTabMain || m_pTabMain->AllowTreeViewSelectionChange(node)) {
    event.Skip();
    return;
  }
  // Handled, not skipped: the control reads a veto only from a handler
  // that took the event.
  event.Veto();
  CQVMsg::Get().ProcessLastMessage("OnTreeSelChanging", this);
  // The message box took the focus: it goes back where it was.
  wxWindow* focus = FindFocus();
  if (focus && focus != m_pTree) {
    // The focus is given back by a posted message, after this event has been handled. The weak
    // reference turns null if the window is destroyed in the meantime.
    m_focusBack = focus;
    plt::Post(GetSafeHwnd(), CSetFocusWndMsg{focus});
  }
}

void CWOstrelView::OnTreeSelChanged(wxTreeEvent& event) {
  event.Skip();
  // An event without a valid item, as when the selection is cleared, leaves the main tab as it is.
  if (!m_pTree || !event.GetItem().IsOk()) return;
  NODE* node = m_pTree->GetNode(event.GetItem());
  if (m_pTabMain) m_pTabMain->SetNode(node, -1, 0);
  // Posted, so that the hub's message is shown after the tree has finished changing its selection.
  // The view's own handle goes along, and WindowProc checks it.
  plt::PostMessage(GetSafeHwnd(), WM_PROCESS_LAST_MESSAGE, uintptr_t(GetSafeHwnd()), 0);
}

intptr_t CWOstrelView::OnMessage(const plt::Message& msg) {
  if (const auto* a = plt::ArgsOf<CSetFocusWndMsg>(msg)) {
    // The posted pointer may be stale, so the focus is set through the weak reference, and only if
    // both still name the same window. An older message for another window does nothing.
    if (m_focusBack && m_focusBack.get() == a->wnd) m_focusBack->SetFocus();
    return 0;
  }
  return plt::Window::OnMessage(msg);
}

intptr_t CWOstrelView::WindowProc(uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case WM_PROCESS_LAST_MESSAGE:
      // A message that carries another window's handle is refused with -1.
      if (wParam != uintptr_t(GetSafeHwnd())) return -1;
      CQVMsg::Get().ProcessLastMessage("OnProcessLastMessage", this);
      return 0;
    default:
      return 0;
  }
}

// ---- tooltips of the main tabs

const std::string& CWOstrelView::GetTabMainToolTip(const wxPoint& point) {
  // The result refers to this member, so it holds only until the next call.
  m_strToolTip.clear();
  if (!m_pTabMain) return m_strToolTip;
  const int32_t index = m_pTabMain->HitTest(point);
  if (IOstrelTabpg* page = index >= 0 ? m_pTabMain->GetTabpg(index) : nullptr) page->GetToolTip(m_strToolTip);
  return m_strToolTip;
}

void CWOstrelView::OnTabMainToolTip(wxMouseEvent& event) {
  // The tab control follows the mouse itself as well (drags).
  event.Skip();
  const wxString tip = wxString::FromUTF8(GetTabMainToolTip(event.GetPosition()));
  if (tip.empty()) {
    if (m_pTabMain->GetToolTip()) m_pTabMain->UnsetToolTip();
    return;
  }
  // The delay is one setting for all tooltips of the application, so setting it once is enough.
  if (!m_bTipDelaySet) {
    // A long page tip stays until the mouse moves on.
    wxToolTip::SetAutoPop(32767);
    m_bTipDelaySet = true;
  }
  // Motion events come in quick succession, and setting an unchanged tip each time would replace
  // the tooltip again and again.
  if (m_pTabMain->GetToolTipText() != tip) m_pTabMain->SetToolTip(tip);
}

// ---- keys

void CWOstrelView::OnCharHook(wxKeyEvent& event) {
  if (!PreTranslateMessage(event)) event.Skip();
}

bool CWOstrelView::PreTranslateMessage(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key == WXK_RETURN || key == WXK_ESCAPE) && m_pTree && m_pTree->GetEditControl()) {
    // The label editor takes the key, not a default button or an accelerator.
    event.DoAllowNextEvent();
    return false;
  }
  wxWindow* focus = FindFocus();
  if (key == WXK_ESCAPE && focus) {
    auto* source = dynamic_cast<IOstrelDragSource*>(focus);
    if (source && source->IsDragSource() && source->IsDragActive()) {
      // The Escape goes straight to the window that runs the drag, as a key-down with the same key
      // data. Returning true keeps it from also acting elsewhere, for example on a cancel button.
      wxKeyEvent down(wxEVT_KEY_DOWN, event);
      focus->GetEventHandler()->ProcessEvent(down);
      return true;
    }
  }
  // Only the plain keys are handled here. With Ctrl or Shift they are the usual copy, cut and
  // paste keys and go their normal way.
  if ((key == WXK_INSERT || key == WXK_DELETE) && !event.ControlDown() && !event.ShiftDown() && IsEdit(focus))
    return QVEditKeyAtOnce(focus, event);
  return false;
}

// ---- CWOstrel

plt::WindowId CWOstrelView::GetTreeWnd() const { return m_pTree ? m_pTree->GetSafeHwnd() : 0; }

void CWOstrelView::RefreshItem(NODE* node) {
  if (!m_pTree || !node) return;
  // A node's state also changes on worker threads (a root's opening, a list
  // comparison), and the toolkit draws only on the window's thread: a worker
  // has the tree redrawn there. The queued call goes with the tree.
  if (!wxIsMainThread()) {
    // The queued call redraws the whole tree and keeps no node, so it does not depend on the node
    // still existing when it runs.
    m_pTree->CallAfter([tree = m_pTree] { tree->Refresh(); });
    return;
  }
  m_pTree->RefreshItem(node);
}

int32_t CWOstrelView::GetTabIndex(const IOstrelItemWnd* page) const {
  const auto* tabpg = dynamic_cast<const IOstrelTabpg*>(page);
  // -1 when the item's window is not a tab page or there is no main tab control.
  return tabpg && m_pTabMain ? m_pTabMain->GetItem(tabpg, false) : -1;
}

void CWOstrelView::ShowWaitCursor() { wxSetCursor(*wxHOURGLASS_CURSOR); }

void CWOstrelView::Quit(int32_t exitCode) {
  // Copied first, because destroying the top window can take this view and its m_fnQuit along.
  // After Destroy only local values are used.
  std::function<void(int32_t)> quit = m_fnQuit;
  if (wxWindow* top = wxGetTopLevelParent(this)) top->Destroy();
  if (quit) quit(exitCode);
}

// ---- drop target

bool CWOstrelView::AllowDrop(bool) {
  if (!m_drag.m_data.GetNode() || !m_pTabMain || m_pTabMain->IsShown()) return false;
  // Both the rectangle and the drag point are in the view's client coordinates. The hidden tab
  // control still has a rectangle, because RecalcView places it whether it shows or not.
  return m_pTabMain->GetRect().Contains(m_ptDrag);
}

uint32_t CWOstrelView::OnDragEnter(const DragData& data, int x, int y) {
  // Later calls bring only a position or nothing, so the data is kept here until OnDragLeave or
  // OnDrop clears it.
  m_drag.m_data.Copy(data);
  m_ptDrag = wxPoint(x, y);
  return AllowDrop(false) ? 1 : 0;
}

uint32_t CWOstrelView::OnDragOver(int x, int y) {
  m_ptDrag = wxPoint(x, y);
  return AllowDrop(false) ? 1 : 0;
}

void CWOstrelView::OnDragLeave() { m_drag.Clear(); }

int32_t CWOstrelView::OnDrop(bool) {
  // The drop brings no position, so the last one from OnDragEnter or OnDragOver is tested once
  // more. The node must be read before Clear.
  NODE* node = AllowDrop(false) ? m_drag.m_data.GetNode() : nullptr;
  const int32_t result = node ? Explore(node) : 0;
  m_drag.Clear();
  return result;
}

// ---- IOstrelTabHost: the panes and the open items come from the services

// The message panes are the view's own unless the services make them.
CWndOstrelLogTask* CWOstrelView::CreateLogTask(wxWindow* parent) {
  if (m_pServices) return m_pServices->CreateLogTask(parent);
  if (!parent) return nullptr;
  auto* host = dynamic_cast<CWndOstrelMsgHost*>(GetWndMsg());
  auto* pane = new CWndOstrelLogTaskPane(host);
  if (!pane->CreateLog(parent, LOGPANE_TYPE::TASK.GetDisplayName())) {
    // A window object whose creation failed halfway is given up through Destroy, and the caller
    // gets null.
    pane->Destroy();
    return nullptr;
  }
  pane->Hide();
  return pane;
}
CWndOstrelMsg* CWOstrelView::CreateWndMsg(wxWindow* parent) {
  if (m_pServices) return m_pServices->CreateWndMsg(parent);
  if (!parent) return nullptr;
  auto* host = new CWndOstrelMsgHost;
  if (!host->Create(parent)) {
    host->Destroy();
    return nullptr;
  }
  return host;
}

// Idle time: every log pane writes a batch of what was queued for it.
bool CWOstrelView::FlushLogPanes() {
  // Tells the caller whether any pane reports that it has more to write.
  bool more = false;
  auto* host = dynamic_cast<CWndOstrelMsgHost*>(GetWndMsg());
  if (host) more = host->LogPendingMessages();
  // The facade lists the task panes, and the host's default one can be among them. The loop skips
  // that one and leaves it to the host's own call above.
  std::vector<CWndOstrelLogTask*> tasks;
  if (COstrelAppFcd* app = ViewApp()) app->GetWndLogTasks(tasks);
  for (CWndOstrelLogTask* task : tasks)
    if (auto* pane = dynamic_cast<CWndOstrelLogTaskPane*>(task); pane && (!host || pane != host->GetLogTaskDflt()))
      more |= pane->COstrelLogModel::LogPendingMessages(0) != 0;
  return more;
}
CWndOstrelSQL* CWOstrelView::CreateWndSQL(wxWindow* parent) {
  return m_pServices ? m_pServices->CreateWndSQL(parent) : CWndOstrelSQLPane::Make(parent);
}
IOstrelTabpg* CWOstrelView::CreateCmpSettings(wxWindow* parent) {
  // Only the services can make this page; the view has no pane of its own for it.
  return m_pServices ? m_pServices->CreateCmpSettings(parent) : nullptr;
}
CWndOstrelProperty* CWOstrelView::GetWndProperty() { return m_pTabSide ? m_pTabSide->GetWndProperty() : nullptr; }

CWndOstrelProperty* CWOstrelView::CreateWndProperty(wxWindow* parent) {
  return m_pServices ? m_pServices->CreateWndProperty(parent) : CWndOstrelPropertyPane::Make(parent);
}
NODE* CWOstrelView::GetTreeSelected() { return m_pTree ? m_pTree->GetNode() : nullptr; }
bool CWOstrelView::SelectTreeNode(NODE* node) {
  if (!m_pTree || !node) return false;
  const wxTreeItemId item = CTreeCtrlOstrel::ItemOf(node);
  if (!item.IsOk()) return false;
  m_pTree->SelectItem(item);
  // True says that the node has an item. The selection itself still passes OnTreeSelChanging,
  // which can veto it.
  return true;
}
bool CWOstrelView::HasTreeItem(NODE* node) { return node && CTreeCtrlOstrel::ItemOf(node).IsOk(); }

// Without services of its own the view is the application's: the facade
// serves the explorer through this view's tree and main tabs.
COstrelAppFcd* CWOstrelView::OwnApp() const {
  COstrelAppFcd* app = ViewApp();
  // The tree adapter shows whose application it is: a facade that works with another view's tree
  // is not used to open or close pages from here.
  return app && app->GetTree() == m_pTreeWs.get() ? app : nullptr;
}

int32_t CWOstrelView::Explore(NODE* node) {
  if (m_pServices) return m_pServices->Explore(node);
  COstrelAppFcd* app = OwnApp();
  return app ? app->Explore(node) : -1;
}
int32_t CWOstrelView::OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index) {
  // Without services no node is opened and the result is 0, whereas Explore and OpenData fall back
  // to the facade.
  return m_pServices ? m_pServices->OpenNodes(nodes, flags, index) : 0;
}
int32_t CWOstrelView::OpenData(NODE* node, const VIEWID& view, bool browser, uint32_t flags, int32_t pos) {
  if (m_pServices) return m_pServices->OpenData(node, view, browser, flags, pos);
  COstrelAppFcd* app = OwnApp();
  return app ? app->OpenInExplorer(node, view, browser, flags, pos) : -1;
}
IOstrelTabpg* CWOstrelView::GetOpen(const SYNCID& kind) {
  if (m_pServices) return m_pServices->GetOpen(kind);
  COstrelAppFcd* app = OwnApp();
  return app ? dynamic_cast<IOstrelTabpg*>(app->FindWnd(kind, nullptr, true)) : nullptr;
}
bool CWOstrelView::IsBrowsable(const SYNCID& kind) {
  return m_pServices ? m_pServices->IsBrowsable(kind) : kind.IsBrowseAllowed();
}
int32_t CWOstrelView::GetOpenTab(NODE* node) {
  if (m_pServices) return m_pServices->GetOpenTab(node);
  COstrelAppFcd* app = ViewApp();
  // Asks any facade that exists, not only one that works with this view's tree; -1 without a
  // facade or a node.
  return app && node ? app->GetOpenTab(node) : -1;
}
void CWOstrelView::Close(IOstrelTabpg* page) {
  if (m_pServices) return m_pServices->Close(page);
  // A page of an open item gives back the use its tab held.
  if (COstrelAppFcd* app = OwnApp())
    if (auto* open = dynamic_cast<IOstrelItemWnd*>(page)) app->Close(open);
}
void CWOstrelView::ReplaceBrowserNA(IOstrelTabpg* page) {
  if (m_pServices) return m_pServices->ReplaceBrowserNA(page);
  if (COstrelAppFcd* app = OwnApp())
    if (auto* open = dynamic_cast<IOstrelItemWnd*>(page)) app->ReplaceBrowserNA(open);
}
int32_t CWOstrelView::RegisterDropTarget(IOstrelDropTarget* target) {
  // Drop targets are registered with the facade even when services are set; without a facade the
  // result is 0.
  COstrelAppFcd* app = ViewApp();
  return app ? app->RegisterDropTarget(target) : 0;
}
void CWOstrelView::RevokeDropTarget(IOstrelDropTarget* target) {
  if (COstrelAppFcd* app = ViewApp()) app->RevokdeDropTarget(target);
}
bool CWOstrelView::InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) {
  // The three schedule calls answer false without services, so no schedule commands are offered or
  // handled here.
  return m_pServices && m_pServices->InsertSchedulesMenu(node, menu, pos);
}
bool CWOstrelView::OnScheduleCmd(NODE* node, int id) { return m_pServices && m_pServices->OnScheduleCmd(node, id); }
bool CWOstrelView::OnUpdateScheduleCmd(NODE* node, int id) {
  return m_pServices && m_pServices->OnUpdateScheduleCmd(node, id);
}
