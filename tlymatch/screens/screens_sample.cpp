// The main window as a user of the sample finds it, and its workspace tree
// alone: the program started on the sample's profile (made by `tlysample setup` in the folder that
// TLYSCREENS_SAMPLE names, whose home, profile and data folders are the
// run's; scripts/screens.sh makes it), its repository connected, its
// workspace restored and the sample's comparison opened, the tree read from
// the sample's repository.
#include <stdlib.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"
#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"
#include "tlymcobu/cmplist/listctrlostrelcmpsysobj.h"
#include "tlymcobu/view/wndostrelcmpfolder.h"
#include "tlymcobu/view/wndostrelcmpfolderfcd.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/screens/screens.h"
#include "tlymatch/windowsession.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymmn/tabs/wndostrelitemscript.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainframe/mainframeparts.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/mainview/wostrellayout.h"
#include "tlymmn/mainview/wostrelview.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymcmpu/grid/wndostrelpropertygridcmptree.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"
#include "qvcomu/controls/qveditsearch.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"

namespace screens_tlymmn {

namespace {

// The sample's profile name (tlymatch/sample/samplesession.h).
constexpr const char* kSampleProfile = "sample";
// A start, its repository and the opening of the root, on a slow machine.
constexpr int kStartWaitMs = 120000;

std::unique_ptr<tlyapp::CWindowSession> s_session;
CWndOstrelCmpDBObj* s_pView = nullptr;
// What the open session shows for the next picture of the run to take on
// ("main": the window as the program starts; "customer:<folder>": the
// customer table's view open and compared, for a dialog over it; a maker's
// own, see SampleKeepAs); empty when the last picture changed it in a way
// another picture may not show, and the session is closed at its end.
std::string s_kept;
// Whether this program has opened a session; and whether a picture found
// the session used up and asks for a program of its own (a program's first
// session is the one a user's start makes; a second one in the same
// program finds the process-wide state an earlier one left).
bool s_bOpened = false;
bool s_bNewRun = false;
// What a picture does once the session's window is made, before its start.
std::function<void()> s_onOpened;

// Runs the events and the program's idle work until the condition holds.
bool PumpProgram(const std::function<bool()>& done) {
  return ScreenPumpUntil(
      [&] {
        if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnIdle(0);
        return done();
      },
      kStartWaitMs);
}

std::vector<NODE*> Roots() {
  std::vector<NODE*> roots;
  if (COstrelAppFcd::Exists())
    if (IOstrelTree* tree = COstrelAppFcd::Get()->GetTree()) tree->GetCmpRoots(roots);
  return roots;
}

// The root opened and its folders below it.
bool Opened(NODE* root) {
  if (root->IsCmpRootOpening() || root->GetActiveType().IsActive() || !root->GetFcd()) return false;
  std::vector<NODE*> children;
  COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
  return !children.empty();
}

wxWindow* Fail(const char* what) {
  std::fprintf(stderr, "screens: main-window: %s\n", what);
  s_kept.clear();
  EndSampleMainWindow(nullptr);
  return nullptr;
}

// Whether the open session shows what the next picture starts from; it is
// then the picture's from here on.
bool TakeKept(const std::string& state) {
  if (!s_session || s_kept != state || !s_session->GetFrame()) return false;
  s_kept.clear();
  return true;
}

}  // namespace

bool HasSample() {
  const char* folder = std::getenv("TLYSCREENS_SAMPLE");
  return folder && *folder;
}

static wxWindow* OpenMainWindow(wxWindow* host, bool again);

wxWindow* SampleMainWindow(wxWindow* host) { return OpenMainWindow(host, true); }

// The window as the program starts, taken on from an earlier picture only
// where `again` (a picture of the window as it is, while the start's own
// work may still go on: the tabs the comparison reopens).
static wxWindow* OpenMainWindow(wxWindow*, bool again) {
  if (again && TakeKept("main")) {
    s_kept = "main";
    return s_session->GetFrame();
  }
  // A session left in another state is closed: the picture starts afresh,
  // in a program of its own where the run can start one.
  s_kept.clear();
  EndSampleMainWindow(nullptr);
  if (s_bOpened && std::getenv("TLYSCREENS_REST")) {
    s_bNewRun = true;
    return nullptr;
  }
  s_bOpened = true;
  // The run's home, profile and data folders are the sample's own
  // (scripts/screens.sh gives them as run-sample.sh gives them to the
  // sample's programs, and takes this window in a run of its own: the
  // process reads one profile's data sources); the profile is the sample's.
  plt::SetAppProfileName(kSampleProfile);
  s_session = std::make_unique<tlyapp::CWindowSession>();
  if (!s_session->Open()) return Fail("the window could not be made");
  if (s_onOpened) std::exchange(s_onOpened, nullptr)();
  if (tlyapp::ConnectEmbeddedRepository() < 0) return Fail("the sample's repository could not be connected");
  s_session->Start();
  if (!PumpProgram([] { return !Roots().empty(); })) return Fail("the sample's workspace shows no comparison");
  NODE* root = Roots().front();
  // A root the sample's set-up left closed is opened as a user opens it.
  if (!root->GetFcd() && COstrelAppFcd::Get()->OpenCmpRoot(root, 0) < 0)
    return Fail("the sample's comparison could not be opened");
  if (!PumpProgram([&] { return Opened(root); })) return Fail("the sample's comparison did not open");
  // The sample's table pairs, in the folder its schedules run.
  std::vector<NODE*> children;
  COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
  CTreeCtrlOstrel* tree = s_session->GetView() ? s_session->GetView()->GetTreeCtrl() : nullptr;
  for (NODE* child : children)
    if (tree && child->GetName() == "My Comparisons") {
      tree->Expand(CTreeCtrlOstrel::ItemOf(child));
      COstrelAppFcd::Get()->GetTree()->SelectNode(child);
    }
  CMainFrame* frame = s_session->GetFrame();
  // On the display whole, also at twice the scale: at its corner, wherever
  // the sample's profile last left it.
  const wxSize want = frame->FromDIP(wxSize(1000, 640)), display = wxGetDisplaySize();
  frame->SetSize(0, 0, std::min(want.x, display.x - 60), std::min(want.y, display.y - 60));
  s_kept = "main";
  return frame;
}

wxWindow* SampleWorkspaceTree(wxWindow* host) {
  if (!SampleMainWindow(host)) return nullptr;
  CTreeCtrlOstrel* tree = s_session->GetView() ? s_session->GetView()->GetTreeCtrl() : nullptr;
  if (!tree) return Fail("the main window shows no workspace tree");
  return tree;
}

CWndOstrelCmpDBObj* SampleCustomerView(wxWindow* host, const char* folder, bool again) {
  return SampleTableView(host, "customer", folder, again);
}

CWndOstrelCmpDBObj* SampleTableView(wxWindow* host, const char* table, const char* folder, bool again) {
  const std::string name = table;
  const std::string state = name + ":" + folder;
  // The view an earlier picture left, while the main tab control still
  // shows it (the program's start may reopen its tabs after a picture).
  if (again && s_pView && s_kept == state) {
    CTabCtrlOstrelMain* tabs = s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
    if (tabs && CWndOstrelCmpSchObjFcd::GetDataView(tabs->GetTabpg()) == s_pView && TakeKept(state)) {
      s_kept = state;
      return s_pView;
    }
  }
  wxWindow* frame = OpenMainWindow(host, false);
  if (!frame) return nullptr;
  auto fail = [](const char* what) -> CWndOstrelCmpDBObj* {
    Fail(what);
    return nullptr;
  };
  NODE* root = Roots().front();
  IOstrelTree* ws = COstrelAppFcd::Get()->GetTree();
  CTreeCtrlOstrel* tree = s_session->GetView() ? s_session->GetView()->GetTreeCtrl() : nullptr;
  std::vector<NODE*> children;
  ws->GetChildren(root, children);
  NODE* tables = nullptr;
  for (NODE* child : children)
    if (child->GetName() == folder) tables = child;
  if (!tables || !tree) return fail("the sample's comparison shows no tables");
  // The table as the user finds it below Tables, opened in its data view.
  tree->Expand(CTreeCtrlOstrel::ItemOf(tables));
  NODE* customer = nullptr;
  if (!PumpProgram([&] {
        const wxTreeItemId folder = CTreeCtrlOstrel::ItemOf(tables);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(folder, cookie); c.IsOk(); c = tree->GetNextChild(folder, cookie))
          // A stored table with where clauses shows their names after its own.
          if (const std::string text = tree->GetItemText(c).utf8_string();
              text == name || text.rfind(name + " (", 0) == 0)
            customer = tree->GetNode(c);
        return customer != nullptr;
      }))
    return fail(("the sample's " + name + " table is not listed").c_str());
  // Selected, it opens in the explorer tab, as a click opens it.
  if (COstrelAppFcd::Get()->Explore(customer) < 0) return fail(("the " + name + " table could not be opened").c_str());
  CWndOstrelCmpDBObj* view = nullptr;
  if (!PumpProgram([&] {
        // The program restores the last selected item of the workspace at
        // its own time: a selection it moved is made again, as a user would.
        if (ws->GetSelected() != customer && COstrelAppFcd::Get()->Explore(customer) < 0) return false;
        CTabCtrlOstrelMain* tabs = s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
        view = tabs ? CWndOstrelCmpSchObjFcd::GetDataView(tabs->GetTabpg()) : nullptr;
        return view && view->GetCmpBase()->GetNode() == customer && !view->GetCmpBase()->IsSetActive() &&
               view->GetList(0) && view->GetList(0)->GetItemCount() > 0 && !view->GetCmpBase()->IsActive();
      }))
    return fail(("the " + name + " table's rows did not show").c_str());
  s_pView = view;
  s_kept = state;
  return view;
}

wxWindow* SampleCmpView(wxWindow* host, CmpViewState state) {
  // Where clauses are the stored comparisons' (the listed tables have none).
  // A picture of the window itself, on a session of its own: one an
  // earlier picture showed has gone on with the start's own work.
  CWndOstrelCmpDBObj* view =
      SampleCustomerView(host, state == CmpViewState::WhereClauses ? "My Comparisons" : "Tables", false);
  if (!view) return nullptr;
  wxWindow* frame = wxGetTopLevelParent(view);
  // Only the view as compared is left for another picture.
  if (state != CmpViewState::Compared) s_kept.clear();
  if (state == CmpViewState::Filtered) {
    // The different customers, in their differing columns.
    view->SetColFilter(cmpview::kColDif, 0);
    view->SetRowFilter(4u, 0u);
    if (!PumpProgram([&] { return !view->GetCmpBase()->IsRowFilterRunning() && view->GetList(0)->GetItemCount() == 2; }))
      return Fail("the filter on Different did not end");
  } else if (state == CmpViewState::WhereClauses) {
    // The SQL tab shows the view's two where-clause editors; on the left a
    // new clause is written under the generated select.
    CWOstrelView* main = s_session->GetView();
    if (!main) return Fail("the main window has no view");
    main->ViewResultsetSQL();
    CTabCtrlOstrelLower* lower = main->GetTabCtrlLower();
    CWndOstrelDualWhereClause* dual = view->GetWndDualWcl();
    if (!dual || !lower || !PumpProgram([&] { return dual->IsShownOnScreen() && lower->GetSQLTypeWnd(SQL_TYPE::RESULTSET) == dual; }))
      return Fail("the SQL tab does not show the customer table's where clauses");
    CWndOstrelItemWhereClause* left = dual->GetWndItemWhereClause(0);
    // Both sides follow the node bound after the panes were made, at idle.
    if (!PumpProgram([&] {
          return left->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW) && !left->GetPrefix().empty() &&
                 !dual->GetWndItemWhereClause(1)->GetPrefix().empty();
        })) {
      // What each side's editor stood at, so that a wait that ran out says why.
      auto said = [&](CWndOstrelItemWhereClause* w) {
        if (!w) return std::string("no editor");
        const NODE* node = w->GetNode();
        return std::string(!node ? "no node" : node->IsDataItem() ? "a data item" : "another node") +
               (node && node == view->GetCmpBase()->GetNode() ? " (the view's)" : "") +
               (w->IsShownOnScreen() ? ", shown" : ", not shown") + (w->IsSetActive() ? ", its set active" : "") +
               (w->IsModified() ? ", modified" : "") + (w->GetPrefix().empty() ? ", no select" : ", its select");
      };
      const NODE* selected = COstrelAppFcd::Get()->GetTree()->GetSelected();
      const std::string why = "the customer comparison offers no new where clause (new " +
                              std::string(left->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW) ? "on" : "off") +
                              "; left: " + said(left) + "; right: " + said(dual->GetWndItemWhereClause(1)) +
                              "; the workspace selects " +
                              (selected ? "'" + selected->GetName() + "'" : std::string("nothing")) + ")";
      return Fail(why.c_str());
    }
    // Each scale's picture runs in a program of its own on the same sample:
    // the clause an earlier run stored is chosen again, a new one made only
    // once (a second would be refused as a name in use).
    std::vector<std::pair<std::string, int64_t>> stored;
    left->GetItemData(stored);
    int64_t earlier = -1;
    for (const auto& [name, rowID] : stored)
      if (name == "First customers") earlier = rowID;
    if (earlier < 0 || left->SetCurItem(earlier, 0) < 0) {
      wxCommandEvent make(wxEVT_MENU, CWndOstrelItem::ID_FILE_NEW);
      left->ProcessWindowEvent(make);
      left->GetNameEditWnd()->SetValue("First customers");
    }
    left->GetWndEdit()->SetTextA((left->GetPrefix() + "id < 4" + left->GetSuffix()).c_str());
  } else if (state == CmpViewState::Settings || state == CmpViewState::MatchTool) {
    // The customer table's column settings in the lower tab control, the
    // lower pane raised as a user drags it to see both lists.
    if (CWOstrelView* main = s_session->GetView()) {
      COstrelOption::Get().SaveInt(OstrelMonitorSection(main), CWOstrelView::REG_PANE_LOWER_CY, 300);
      main->InitPanesWidth(true);
      main->RecalcView();
    }
    CWndOstrelCmpSettings* settings = view->GetWndCmpSettings();
    if (!settings || !view->GetSettingsViewLink()->GoToSettingsItem(0, 0))
      return Fail("the customer table's column settings did not show");
    if (state == CmpViewState::MatchTool) {
      // email taken apart, then the tool on with side 0's email chosen: it waits for its match.
      COstrelCmpSettings* s = settings->GetCmpSettings();
      int64_t email = -1;
      for (uint64_t i = 0; s && i < s->GetItemCountBase() && email < 0; ++i)
        if (const char* n = s->GetColumnName(0, i); n && std::string(n) == "email") email = int64_t(i);
      uint32_t flags = 0;
      if (email < 0 || s->OnCpUnmatch(0, {uint64_t(email)}, true, flags) < 0) return Fail("email could not be unmatched");
      // The data view compares the columns again as they now pair.
      if (!PumpProgram([&] { return !view->GetCmpDyn()->IsRecompareColRunning() && !view->GetCmpBase()->IsActive(); }))
        return Fail("the columns were not compared again");
      settings->UpdateColumnDisplay();
      settings->GetDisplay()->RefreshItemCount(0);
      int64_t left = -1;
      for (uint64_t i = 0; i < s->GetItemCountBase() && left < 0; ++i)
        if (const char* n = s->GetColumnName(0, i); n && std::string(n) == "email" && s->IsNewItemID(0, i))
          left = int64_t(i);
      COstrelSvcCmpMatchCol* tool = settings->GetSvcMatchCol();
      tool->OnMatchColTool();
      if (left < 0 || tool->OnClick(0, left, true) != 1 || !tool->IsActive())
        return Fail("the match tool did not start");
    }
    PumpProgram([] { return true; });
  } else if (state == CmpViewState::FilterOn) {
    // The table's window with its Filter On toolbar open at the right end of
    // the toolbar band, "er" typed: both lists keep the customers whose
    // values hold it (Jürgen Müller, Søren Kierkegaard).
    CTabCtrlOstrelMain* tabs = s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
    auto* top = tabs ? dynamic_cast<CWndOstrelCmpSchObjFcd*>(tabs->GetTabpg()) : nullptr;
    if (!top) return Fail("the customer table is not in its own window");
    wxCommandEvent on(wxEVT_MENU, CWndOstrelCmpSchObjFcd::ID_FILTER_ON);
    on.SetEventObject(top);
    top->ProcessWindowEvent(on);
    CQVEditSearch* search = top->GetWndSearch();
    if (!search || !top->IsFilterOnOpen()) return Fail("Filter On opened no search toolbar");
    const long all = view->GetList(0)->GetItemCount();
    search->GetEdit()->SetValue("er");
    if (!PumpProgram([&] {
          return !view->GetCmpBase()->IsRowFilterRunning() && view->GetList(0)->GetItemCount() > 0 &&
                 view->GetList(0)->GetItemCount() < all;
        }))
      return Fail("the typed text filtered no rows");
  } else if (state == CmpViewState::Comparing) {
    // Compared afresh: the picture shows the run as it starts.
    view->OnTaskRestart();
    PumpProgram([&] { return view->GetBusyDepth() > 0 || !view->GetCmpBase()->IsActive(); });
  }
  return frame;
}

CWndOstrelCmpDBObj* SampleCmpViewShown() { return s_pView; }

namespace {

// The sample's user folder opened in its window, on its items page once the
// folder's tables show; null (reported) otherwise.
CWndOstrelCmpTree* OpenSampleTreeView(wxWindow* host) {
  // A picture of the window, on a session of its own.
  wxWindow* frame = OpenMainWindow(host, false);
  if (!frame) return nullptr;
  s_kept.clear();
  auto fail = [](const char* what) -> CWndOstrelCmpTree* {
    Fail(what);
    return nullptr;
  };
  NODE* root = Roots().front();
  IOstrelTree* ws = COstrelAppFcd::Get()->GetTree();
  std::vector<NODE*> children;
  ws->GetChildren(root, children);
  NODE* tables = nullptr;
  for (NODE* child : children)
    if (child->GetName() == "My Comparisons") tables = child;
  if (!tables) return fail("the sample's comparison shows no folder of its own");
  // The user's folder opened: its items page lists the folder's tables.
  if (COstrelAppFcd::Get()->OpenNodes(tables, 0, -1) < 0) return fail("the folder could not be opened");
  // The folder's window opens on its contents; its items page is brought up.
  CWndOstrelCmpObjAncFcd* top = nullptr;
  if (!PumpProgram([&] {
        CTabCtrlOstrelMain* tabs = s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
        top = tabs ? dynamic_cast<CWndOstrelCmpObjAncFcd*>(tabs->GetTabpg()) : nullptr;
        return top && top->IsShownOnScreen() && top->GetWndCmpTree();
      }))
    return fail("the folder's window did not open");
  top->SelectItemType(MAIN_VIEW::Items);
  CWndOstrelCmpTree* view = nullptr;
  if (!PumpProgram([&] {
        view = top->GetWndCmpTree();
        return view && view->IsShownOnScreen() && view->GetTreeList() && view->GetTreeList()->GetItemCount() > 0 &&
               view->GetCmpTree()->IsInitialized();
      }))
    return fail("the folder's items did not show");
  return view;
}

}  // namespace

wxWindow* SampleCmpTreeView(wxWindow* host, bool compared, bool grid) {
  CWndOstrelCmpTree* view = OpenSampleTreeView(host);
  if (!view) return nullptr;
  wxWindow* frame = s_session->GetFrame();
  if (compared) {
    if (view->OnTaskStartEx({}, true) != 0) return Fail("the folder's compare did not start");
    if (!PumpProgram([&] {
          COstrelCmpTree* tree = view->GetCmpTree();
          return !tree->IsRunning() && !tree->HasActiveItem() &&
                 tree->GetCompleteCount() == int32_t(tree->GetAllCount()) &&
                 !view->GetTreeList()->IsHeaderStateChanged();
        }))
      return Fail("the folder's compare did not end");
  }
  if (grid) {
    // The tree's grid on the main window's Properties pane.
    CTabCtrlOstrelSide* side = s_session->GetView()->GetTabCtrlSide();
    auto* pane = side ? dynamic_cast<CWndOstrelPropertyPane*>(side->GetWndProperty()) : nullptr;
    // The page made it there; a pane that came later gets it now.
    if (!pane || (!view->GetWndGridCmpTree() && !view->AttachGrid(pane))) return Fail("the tree's grid could not be made");
    pane->Show(PROPERTIES_TYPE::MAIN);
    PumpProgram([&] { return view->GetWndGridCmpTree()->IsShownOnScreen(); });
  }
  return frame;
}

namespace {

// Whether the items of a held tree wait where they first find a row that is
// new or differs; the items held so far.
std::mutex s_holdLock;
std::condition_variable s_holdCv;
bool s_bHold = false;
std::set<COstrelBase*> s_setHeld;

// A folder's tree as the program makes it, whose items, once they have
// found their first new or different row, wait until the picture is taken
// (or their thread is told to stop; at most two minutes): they show their
// task and progress, and an item with nothing to tell ends meanwhile.
class CHeldCmpTree : public COstrelCmpTree {
 public:
  using COstrelCmpTree::COstrelCmpTree;
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override {
    COstrelCmpTree::OnFirstNew(item, thread, side);
    Hold(item, thread);
  }
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override {
    COstrelCmpTree::OnFirstDifference(item, thread);
    Hold(item, thread);
  }

 private:
  static void Hold(COstrelBase* item, CQVThread* thread) {
    std::unique_lock l(s_holdLock);
    if (!s_bHold || !s_setHeld.insert(item).second) return;
    s_holdCv.notify_all();
    for (int i = 0; i < 2400 && s_bHold && !(thread && thread->IsStopSignaled()); ++i)
      s_holdCv.wait_for(l, std::chrono::milliseconds(50));
  }
};

size_t HeldCount() {
  std::lock_guard l(s_holdLock);
  return s_setHeld.size();
}

void LetHeldItemsGo() {
  std::lock_guard l(s_holdLock);
  s_bHold = false;
  s_setHeld.clear();
  s_holdCv.notify_all();
}

COstrelCmpObjAncFcd::TreeMaker s_savedTreeMaker;
CWndOstrelCmpTree* s_pTreeView = nullptr;

}  // namespace

wxWindow* SampleCmpTreeComparing(wxWindow* host) {
  // The facades the session makes from its start on get held trees.
  {
    std::lock_guard l(s_holdLock);
    s_bHold = true;
  }
  s_onOpened = [] {
    s_savedTreeMaker = COstrelCmpObjAncFcd::GetTreeMaker();
    COstrelCmpObjAncFcd::SetTreeMaker([](COstrelCmpObjAncFcd* fcd) -> COstrelBase* {
      auto* tree = new CHeldCmpTree(fcd, fcd->GetParent());
      COstrelDataFcdKinds::SetUpTree(*tree);
      return tree;
    });
  };
  CWndOstrelCmpTree* view = OpenSampleTreeView(host);
  s_onOpened = nullptr;
  if (!view) {
    LetHeldItemsGo();
    return nullptr;
  }
  COstrelCmpTree* tree = view->GetCmpTree();
  if (!dynamic_cast<CHeldCmpTree*>(tree)) return Fail("the folder's tree was made before the picture");
  s_pTreeView = view;
  if (view->OnTaskStartEx({}, true) != 0) return Fail("the folder's compare did not start");
  CListCtrlOstrelCmpTree* list = view->GetTreeList();
  const int32_t running = std::min<int32_t>(int32_t(tree->GetAllCount()), tree->GetMaxActiveCount());
  // The items the task lets run at once are held or have ended (the sample's
  // customers and orders differ, its products do not); the page's idle
  // pass has shown the task columns, and a refresh tick their text.
  if (!PumpProgram([&] {
        const int32_t active = tree->GetActiveCount();
        return active > 0 && size_t(active) == HeldCount() && (active >= running || tree->GetPendingCount() == 0) &&
               list->FindColumn("Task") >= 0 && list->FindColumn("Progress") >= 0 && !list->IsHeaderStateChanged();
      })) {
    std::fprintf(stderr, "screens: cmptree-comparing: %d items running, %zu held, task column %d\n",
                 int(tree->GetActiveCount()), HeldCount(), int(list->FindColumn("Task")));
    LetHeldItemsGo();
    return Fail("the folder's items did not run");
  }
  list->OnRefreshTick();
  PumpProgram([] { return true; });
  return s_session->GetFrame();
}

void EndSampleCmpTreeComparing(wxWindow* made) {
  // Let go, the items end; the session closes once the task has.
  LetHeldItemsGo();
  if (s_pTreeView && s_session && s_session->GetFrame()) {
    COstrelCmpTree* tree = s_pTreeView->GetCmpTree();
    PumpProgram([&] { return !tree->IsRunning() && !tree->HasActiveItem(); });
  }
  s_pTreeView = nullptr;
  EndSampleMainWindow(made);
  if (s_savedTreeMaker) COstrelCmpObjAncFcd::SetTreeMaker(std::exchange(s_savedTreeMaker, nullptr));
}

// The folder's window with the View menu's Item submenu open: the menu
// named after the folder, its views numbered.
void SampleItemMenuOpen(wxWindow*) {
  s_kept.clear();
  CMainFrame* frame = s_session ? s_session->GetFrame() : nullptr;
  CTabCtrlOstrelMain* tabs = s_session && s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
  auto* top = tabs ? dynamic_cast<CWndOstrelCmpObjAncFcd*>(tabs->GetTabpg()) : nullptr;
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!top || !bar) return;
  wxMenu* item = nullptr;
  wxMenuItem* contents = bar->FindItem(CWndOstrelCmpObjAncFcd::ID_VIEW_CONTENTS, &item);
  wxMenu* view = item ? item->GetParent() : nullptr;
  if (!contents || !view) return;
  top->UpdateItemViewMenuItem(item);
  top->GetWndCmpTree()->SetFocus();
  // The keyboard opens View, walks down to the Item submenu and opens it.
  wxUIActionSimulator sim;
  sim.Char('v', wxMOD_ALT);
  PumpProgram([] { return true; });
  // The items take their states as the menu opens.
  wxMenuItem* close = view->FindChildItem(CWndOstrelCmpObjAncFcd::ID_CLOSE_VIEW_TOOLBAR);
  PumpProgram([&] { return !close || !close->GetItemLabel().StartsWith("Close Toolbar"); });
  // The highlight starts on the first item that can be chosen and moves
  // over the others above the submenu.
  int downs = -1;
  for (wxMenuItem* e : view->GetMenuItems()) {
    if (e->GetSubMenu() == item) break;
    if (!e->IsSeparator() && e->IsEnabled()) ++downs;
  }
  for (int i = 0; i <= downs; ++i) {
    sim.Char(WXK_DOWN);
    PumpProgram([] { return true; });
  }
  sim.Char(WXK_RIGHT);
  for (int i = 0; i < 20; ++i) PumpProgram([] { return true; });
}

// The table's window with its toolbar menu open, as a right click on the
// toolbar band opens it: Filter On, Default and the kind's other toolbars.
// The menu shows in an event loop of its own: the picture is taken while
// it shows, then Escape closes it.
void SampleToolbarMenuOpen(wxWindow*) {
  CTabCtrlOstrelMain* tabs = s_session && s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
  auto* top = tabs ? dynamic_cast<CWndOstrelCmpObjAncFcd*>(tabs->GetTabpg()) : nullptr;
  CQVToolBar* band = top ? top->GetToolbar(top->GetDfltToolbarType()) : nullptr;
  if (!band) return;
  struct Shot : wxTimer {
    int ticks = 0;
    void Notify() override {
      // A few ticks for the menu to show and be drawn.
      if (++ticks == 10) ScreenTakeNow();
      if (ticks >= 10) {
        wxUIActionSimulator().Char(WXK_ESCAPE);
        if (ticks > 40) Stop();
      }
    }
  } shot;
  shot.Start(50);
  const wxSize size = band->GetClientSize();
  wxContextMenuEvent click(wxEVT_CONTEXT_MENU, band->GetId(), band->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
  click.SetEventObject(band);
  band->ProcessWindowEvent(click);
  shot.Stop();
}

// The folder's window on its first side's scripts.
void SampleFolderScripts(wxWindow*) {
  s_kept.clear();
  CTabCtrlOstrelMain* tabs = s_session && s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
  auto* top = tabs ? dynamic_cast<CWndOstrelCmpObjAncFcd*>(tabs->GetTabpg()) : nullptr;
  if (!top) return;
  wxCommandEvent cmd(wxEVT_MENU, CWndOstrelCmpObjAncFcd::ID_VIEW_SCRIPTS0);
  cmd.SetEventObject(top);
  top->ProcessWindowEvent(cmd);
  CWndOstrelItemScript* script = top->GetWndItemScript(0);
  PumpProgram([&] { return script && script->IsShownOnScreen(); });
}

void SampleChanged() { s_kept.clear(); }

bool SampleNeedsNewRun() { return s_bNewRun; }

wxWindow* SampleTakeKept(const char* state) { return TakeKept(state) ? s_session->GetFrame() : nullptr; }

void SampleKeepAs(const char* state) { s_kept = state; }

bool SampleKeeps(wxWindow* tlw) { return s_session && !s_kept.empty() && tlw == s_session->GetFrame(); }

void EndKeptSample() {
  s_kept.clear();
  EndSampleMainWindow(nullptr);
}

void EndSampleMainWindow(wxWindow*) {
  // A session left as another picture starts is kept for it.
  if (s_session && !s_kept.empty() && s_session->GetFrame()) return;
  s_kept.clear();
  s_pView = nullptr;
  if (!s_session) return;
  // The program's exit: the window closes through the application, then its
  // objects go in the program's order.
  if (CMainFrame* frame = s_session->GetFrame()) {
    frame->OnExitApp();
    PumpProgram([] { return !s_session->GetFrame(); });
  }
  s_session->Close();
  s_session.reset();
  COstrelAppFcd::DestroyInstance();
  COstrelComFcd::DestroyInstance();
}

// The main window's current tab as a folder's (or root's) window; null otherwise.
CWndOstrelCmpFolderFcd* ShownFolderWindow() {
  CTabCtrlOstrelMain* tabs = s_session && s_session->GetView() ? s_session->GetView()->GetTabCtrlMain() : nullptr;
  return tabs ? dynamic_cast<CWndOstrelCmpFolderFcd*>(tabs->GetTabpg()) : nullptr;
}

wxWindow* SampleFolderList(wxWindow* host) {
  wxWindow* frame = OpenMainWindow(host, false);
  if (!frame) return nullptr;
  s_kept.clear();
  NODE* root = Roots().front();
  std::vector<NODE*> children;
  COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
  NODE* tables = nullptr;
  for (NODE* child : children)
    if (child->GetName() == "My Comparisons") tables = child;
  if (!tables) return Fail("the sample's comparison shows no folder of its own");
  if (COstrelAppFcd::Get()->OpenNodes(tables, 0, -1) < 0) return Fail("the folder could not be opened");
  // The folder's window opens on its items, side by side.
  if (!PumpProgram([&] {
        CWndOstrelCmpFolderFcd* top = ShownFolderWindow();
        CWndOstrelCmpFolder* folder = top ? top->GetWndCmpMain() : nullptr;
        return folder && top->GetCurTabpg() == folder && folder->IsShownOnScreen() &&
               folder->GetDisplay()->GetDisplayColCount() > 0 && folder->GetListFolder(0)->GetItemCount() > 0 &&
               folder->GetListFolder(1)->GetItemCount() > 0;
      }))
    return Fail("the folder's items did not show");
  return frame;
}

wxWindow* SampleRootDataTypes(wxWindow* host) {
  wxWindow* frame = OpenMainWindow(host, false);
  if (!frame) return nullptr;
  s_kept.clear();
  if (COstrelAppFcd::Get()->OpenNodes(Roots().front(), 0, -1) < 0) return Fail("the comparison could not be opened");
  CWndOstrelCmpDBMSRootFcd* top = nullptr;
  if (!PumpProgram([&] {
        top = dynamic_cast<CWndOstrelCmpDBMSRootFcd*>(ShownFolderWindow());
        return top && top->GetWndCmpMain();
      }))
    return Fail("the comparison's window did not open");
  wxCommandEvent cmd(wxEVT_MENU, CWndOstrelCmpDBMSRootFcd::ID_VIEW_DATATYPE);
  cmd.SetEventObject(top);
  top->ProcessWindowEvent(cmd);
  if (!PumpProgram([&] {
        CWndOstrelTlymatchtype* types = top->GetWndDatatype();
        if (!types || top->GetCurTabpg() != types || !types->IsShownOnScreen()) return false;
        for (int s : {0, 1})
          if (!types->GetListDatatype(s) || types->GetListDatatype(s)->GetItemCount() == 0 ||
              types->GetListDatatype(s)->GetSubItemCount() == 0 ||
              types->GetListDatatype(s)->IsTipsPending())
            return false;
        return true;
      }))
    return Fail("the data types did not show");
  return frame;
}

}  // namespace screens_tlymmn
