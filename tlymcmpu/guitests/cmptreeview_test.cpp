// The items page of a folder comparison on the test display, over a folder
// of table pairs whose comparisons report to the tree as table comparisons
// do: the list's columns follow the tree's counts and running tasks, the
// refresh tick redraws only the active rows, the filter bits give their
// rows, the commands hold their rules and every question shows.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "testsupport/doubles/testcmp.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"
#include "testsupport/doubles/treefixture.h"
#include "tlymcmp/tree/cmptreefilter.h"
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"
#include "tlymcmpu/grid/wndostrelpropertygridcmptree.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymmn/kind/syncid.h"

namespace cmptreeviewtest {

using namespace cmptreefilter;

// What the item comparisons of one test share: items wait at the gate
// while it is closed, so that the test sees them running (one told to stop
// leaves at once); each item's comparisons are counted.
struct ItemsRun {
  COstrelCmpTree* tree = nullptr;
  std::unique_ptr<mmntest::Gate> gate;
  std::atomic<int> waiting{0};
  std::mutex lock;
  std::map<std::string, int> runs;  // item name: comparisons begun
};
ItemsRun* s_pRun = nullptr;

// An item's comparison: on its thread it raises the compare sub-task on the
// tree; items with an odd node number have rows on side 0 only, the others
// differ.
class ItemRun : public mmntest::TestItem {
 public:
  explicit ItemRun(const SYNCID& kind) : TestItem(kind) {}
  ~ItemRun() override {
    if (m_thread) m_thread->Join();
  }
  // As a real comparison does, the clear is told to the tree.
  int32_t ClearComparison(uint32_t flags) override {
    TestItem::ClearComparison(flags);
    if (m_pItemNode) s_pRun->tree->OnClearComparison(this, m_pItemNode, CQVThread::GetWorkerThread());
    return 1;
  }
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t) override {
    if (m_thread) m_thread->Join();
    m_pItemNode = node;
    SetNode(node);
    m_pGo = go;
    m_thread = std::make_unique<CQVThread>(&ItemRun::Proc, this, nullptr, 0);
    if (!CreateThreadSuspend(m_thread.get(), false)) return -1;
    *thread = m_thread.get();
    return 0;
  }
  // As a table comparison does, its retrieve thread is told to stop.
  void StopThreads() override {
    if (m_thread && m_thread->IsRunning()) m_thread->SignalStop();
  }

 private:
  static uint32_t Proc(void* p) {
    auto* self = static_cast<ItemRun*>(p);
    self->m_pGo->Wait();
    CQVThread* me = CQVThread::GetWorkerThread();
    COstrelCmpTree* tree = s_pRun->tree;
    {
      std::lock_guard g(s_pRun->lock);
      ++s_pRun->runs[self->m_pItemNode->GetNodeName()];
    }
    tree->OnCompareBegin(self, self->m_pItemNode, me, false);
    if (self->m_pItemNode->GetNodeNo() % 2)
      tree->OnFirstNew(self, me, 0);
    else
      tree->OnFirstDifference(self, me);
    if (s_pRun->gate) {
      ++s_pRun->waiting;
      s_pRun->gate->WaitUnless([me] { return me->IsStopSignaled(); });
    }
    tree->OnCompareEnding(self, me, me->IsStopSignaled() ? COstrelCmpTree::RC_STOPPED : 0);
    return 0;
  }
  NODE* m_pItemNode = nullptr;
  plt::Event* m_pGo = nullptr;
  std::unique_ptr<CQVThread> m_thread;
};

// The items page with its wizards answered as the test says.
class ItemsView : public CWndOstrelCmpTree {
 public:
  using CWndOstrelCmpTree::CWndOstrelCmpTree;
  int RunSyncWizard(tagSyncFolderData& data, const ItemLists& lists, const ITEMSTYPE* kind) override {
    m_nWizards++;
    m_pKind = kind;
    m_lists = lists;
    m_bCan[0] = data.m_bCanBeTarget[0];
    m_bCan[1] = data.m_bCanBeTarget[1];
    return wxID_CANCEL;
  }
  int m_nWizards = 0;
  const ITEMSTYPE* m_pKind = nullptr;
  ItemLists m_lists;
  bool m_bCan[2] = {true, true};
};

class CmpTreeViewTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_run.tree = m_tree.get();
    s_pRun = &m_run;
    m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* { return new ItemRun(kind); };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    // The folder's facade answers which sides may be written.
    m_folder->ClearFcd();
    m_folder->AcquireFcd(&m_cmpFcd);
    m_main.SetNode(m_folder);
    // Only four of the items, for a short list.
    m_items.resize(4);
    m_tree->SetItemCollector([this](NODE*, std::vector<NODE*>& out) {
      for (NODE* n : m_items) {
        n->Acquire();
        out.push_back(n);
      }
    });
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      m_captions.push_back(box.caption);
      return m_answer;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_run.gate) m_run.gate->Open();
    if (m_tree) m_tree->StopThreadsWait();
    if (m_view) {
      m_view->DestroyWindow();
      m_view.reset();
    }
    if (m_frame) uitest::Frame::Destroy(m_frame);
    if (m_tree) m_tree->ReleaseObjects();
    m_main.SetNode(nullptr);
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    TreeTest::TearDown();
    s_pRun = nullptr;
  }
  // Opens the page on the folder and waits until the tree's items show.
  bool Open(size_t rows = 4) {
    if (m_tree->Set(m_folder, 0) != 0) return false;
    m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(60, 60), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(900, 300);
    m_view = std::make_unique<ItemsView>(m_tree.get(), nullptr);
    if (!m_view->CreateOnDemand(m_frame, wxRect(0, 0, 900, 300))) return false;
    m_frame->Show();
    const bool ok = PumpUntil([&] {
      return m_tree->IsInitialized() && List().GetItemCount() == int32_t(rows) && List().IsShownOnScreen();
    }, 10000);
    EXPECT_TRUE(ok) << m_tree->IsInitialized() << " rows " << List().GetItemCount() << " shown "
                    << List().IsShownOnScreen() << " view " << m_view->IsShownOnScreen() << " cols "
                    << List().GetColumnCount() << " enabled " << m_tree->IsEnabled() << "\n" << AllMessagesText();
    return ok;
  }
  CListCtrlOstrelCmpTree& List() { return *m_view->GetTreeList(); }
  // Starts comparing every item, held at the gate until Release.
  void StartHeld() {
    m_run.gate = std::make_unique<mmntest::Gate>();
    ASSERT_EQ(m_view->OnTaskStartEx({}, true), 0);
    // Every item the tree lets run at once has reached the gate.
    const int most = std::min<int>(4, std::max<int>(1, m_tree->GetMaxActiveCount()));
    ASSERT_TRUE(PumpUntil([&] { return m_run.waiting.load() >= most; }));
  }
  void Release() {
    m_run.gate->Open();
    ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsRunning() && !m_tree->HasActiveItem(); }));
  }
  // Compares every item to the end.
  void CompareAll() {
    ASSERT_EQ(m_view->OnTaskStartEx({}, true), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsRunning() && m_tree->GetCompleteCount() == 4; }));
  }
  template <class F>
  bool PumpUntil(F done, int ms = 20000) {
    for (int i = 0; i < ms / 5; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxIdleEvent idle;
      if (m_view) m_view->ProcessWindowEvent(idle);
      plt::ProcessMessageQueue();
      if (done()) return true;
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    return false;
  }
  // Serves the window until one idle pass has run.
  void Idle() {
    wxIdleEvent e;
    m_view->ProcessWindowEvent(e);
    plt::ProcessMessageQueue();
  }
  bool Shows(const char* column) { return List().FindColumn(column) >= 0; }
  std::map<std::string, int> Runs() {
    std::lock_guard g(m_run.lock);
    return m_run.runs;
  }
  // The item's status in the tree.
  const TASK_STATUS* Status(const std::string& name) {
    for (NODE* n : m_items)
      if (n->GetNodeName() == name) return m_tree->GetDo().GetRow(m_tree->GetItemRowID(n))->task_status;
    return nullptr;
  }
  std::string NameAt(int32_t row) {
    GETTEXT gt;
    const char* text = List().GetDisplayText(row, List().FindColumn("Name"), gt, 0);
    return text ? text : "";
  }

  ItemsRun m_run;
  tagCmpCtors m_saved;
  cmptest::TestCmpFcd m_cmpFcd;
  wxFrame* m_frame = nullptr;
  std::unique_ptr<ItemsView> m_view;
  std::vector<std::string> m_boxes, m_captions;
  int m_answer = qvmb::IDNO;
};

TEST_P(CmpTreeViewTest, ColumnsFollowRunningTasksAndCounts) {
  ASSERT_TRUE(Open());
  const std::vector<std::string> idle{"Name", "New 1", "New 2", "Different", "Same", "Rows 1", "Rows 2", "Status"};
  EXPECT_EQ(List().GetColumnNames(), idle);
  EXPECT_FALSE(List().IsActiveForTimer());

  StartHeld();
  Idle();
  EXPECT_TRUE(Shows("Task"));
  EXPECT_TRUE(Shows("Progress"));
  EXPECT_EQ(List().FindColumn("Task"), 1) << "the task columns follow the name";
  // A full "100%" fits its column beside the cell's padding.
  const int32_t progress = List().FindColumn("Progress");
  EXPECT_GE(List().GetHeaderCtrl()->GetItemWidth(progress),
            List().TextWidth("100%") + List().GetColumnPadCx(progress));
  EXPECT_TRUE(List().IsActiveForTimer());
  // A tick redraws the rows the tree reports active, and only those.
  List().OnRefreshTick();
  std::set<int64_t> active;
  m_tree->GetActiveItems(active);
  EXPECT_FALSE(List().GetActiveRowIDs().empty());
  EXPECT_EQ(List().GetActiveRowIDs(), active);
  // The counters count the items marked so far: each running item has
  // rows on side 0 only (odd numbers) or rows that differ.
  int64_t state = 0;
  const int64_t fresh = List().GetSubCounterValue(List().FindColumn("New 1"), state);
  EXPECT_EQ(state, 8);
  const int64_t dif = List().GetSubCounterValue(List().FindColumn("Different"), state);
  EXPECT_EQ(fresh, m_tree->GetHasRowNewCount(0));
  EXPECT_EQ(dif, m_tree->GetHasRowSameDifCount(0));
  EXPECT_FALSE(List().IsSubCounter(List().FindColumn("Name")));
  EXPECT_FALSE(List().IsSubCounter(List().FindColumn("Task")));

  Release();
  Idle();
  EXPECT_FALSE(Shows("Task")) << "the next idle pass drops the task columns";
  EXPECT_FALSE(Shows("Progress"));
  EXPECT_FALSE(List().IsHeaderStateChanged());
  EXPECT_FALSE(List().IsActiveForTimer());
  GETTEXT gt;
  EXPECT_STREQ(List().GetDisplayText(0, List().FindColumn("Name"), gt, 0), "t0");
}

// Each filter bit shows the items of its kind; the filter and Compare Filter
// Items commands stay off while the filter hides nothing.
TEST_P(CmpTreeViewTest, RowFilterBitsGiveTheirRows) {
  ASSERT_TRUE(Open());
  const cmpview::tagCmdUI before = m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_START_FILTER, false);
  EXPECT_FALSE(before.m_bEnabled);
  EXPECT_EQ(before.m_strText, "Compare Filter Items\tShift+F5");
  EXPECT_FALSE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_SYNCHRONIZE_FILTER, false).m_bEnabled);
  // Before any compare every item is Not Compared and Pending.
  struct Case {
    uint32_t bit;
    int32_t compared, fresh;  // rows shown before and after comparing
  };
  const Case cases[] = {{NOT_COMPARED, 4, 0}, {ROW_NEW1, 0, 0}, {ROW_NEW2, 0, 0}, {ROW_DIF, 0, 0},
                        {ROW_SAME, 0, 4},     {ROW_NONE, 0, 4}, {StatusBit(TASK_STATUS::PENDING), 4, 0},
                        {StatusBit(TASK_STATUS::Complete), 0, 4}};
  auto rowsFor = [&](uint32_t bit) {
    m_view->SetRowFilter(bit, 0);
    PumpUntil([&] { return !m_tree->IsActive(); });
    plt::ProcessMessageQueue();
    const int32_t n = CListCtrlOstrelCmpTree::VisibleCount(m_tree.get());
    EXPECT_EQ(List().GetItemCount(), n) << std::hex << bit;
    m_view->SetRowFilter(0, 0);
    PumpUntil([&] { return !m_tree->IsActive() && CListCtrlOstrelCmpTree::VisibleCount(m_tree.get()) == 4; });
    return n;
  };
  for (const Case& c : cases) EXPECT_EQ(rowsFor(c.bit), c.compared) << std::hex << c.bit;
  CompareAll();
  for (const Case& c : cases) EXPECT_EQ(rowsFor(c.bit), c.fresh) << std::hex << c.bit;

  // One item's comparison cleared: filtered to Not Compared, Compare
  // Filter Items offers that one.
  List().SelectRow(std::vector<int32_t>{0}, true, false);
  m_view->OnClearComparison();
  ASSERT_TRUE(PumpUntil([&] { return m_tree->GetNotComparedCount() == 1; }));
  m_view->SetRowFilter(NOT_COMPARED, 0);
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsActive() && List().GetItemCount() == 1; }));
  const cmpview::tagCmdUI after = m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_START_FILTER, false);
  EXPECT_TRUE(after.m_bEnabled);
  EXPECT_EQ(after.m_strText, "Compare &Filter Items (1)\tShift+F5");
  EXPECT_TRUE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_SYNCHRONIZE_FILTER, false).m_bEnabled);
  bool enabled = false, checked = false;
  List().GetFilterCommandState(CListCtrlOstrelCmpTree::ID_FILTER_NOT_COMPARED, enabled, checked);
  EXPECT_TRUE(enabled && checked);
}

TEST_P(CmpTreeViewTest, RowFilterMenuOffersInsUpdPassOnlyWhenSomeItemHasIt) {
  ASSERT_TRUE(Open());
  const std::vector<int> ids = List().GetRowFilterMenuIDs();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), CListCtrlOstrelCmpTree::ID_FILTER_COMPLETE_PASS), 0);
  bool enabled = true, checked = true;
  List().GetFilterCommandState(CListCtrlOstrelCmpTree::ID_FILTER_COMPLETE_PASS, enabled, checked);
  EXPECT_FALSE(enabled);
  // Shift adds a bit to the filter instead of replacing it.
  List().OnFilterCommand(CListCtrlOstrelCmpTree::ID_FILTER_PENDING, false);
  List().OnFilterCommand(CListCtrlOstrelCmpTree::ID_FILTER_NOT_COMPARED, true);
  EXPECT_EQ(m_tree->GetRowFilterMask(), StatusBit(TASK_STATUS::PENDING) | NOT_COMPARED);
  List().OnFilterCommand(CListCtrlOstrelCmpTree::ID_FILTER_DIF, false);
  EXPECT_EQ(m_tree->GetRowFilterMask(), ROW_DIF);
}

TEST_P(CmpTreeViewTest, QuestionsShowBeforeClearingSettingsAndClosing) {
  ASSERT_TRUE(Open());
  List().SelectRow(std::vector<int32_t>{0, 1, 2}, true, false);
  m_answer = qvmb::IDNO;
  m_view->OnClearSettings();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Settings for 3 item(s) will be cleared\nDo you want to continue?");
  EXPECT_EQ(m_view->CloseQuery(), 0) << "nothing runs: no question";
  EXPECT_EQ(m_boxes.size(), 1u);

  StartHeld();
  EXPECT_TRUE(m_view->IsCloseQueryPrompt());
  struct Case {
    int answer, result;
  };
  for (const Case c : {Case{qvmb::IDNO, 1}, Case{qvmb::IDCANCEL, 2}, Case{qvmb::IDYES, 0}}) {
    m_answer = c.answer;
    EXPECT_EQ(m_view->CloseQuery(), c.result);
    EXPECT_EQ(m_boxes.back(), "Task(s) are in progress and may get canceled\nDo you want to proceed?");
    EXPECT_EQ(m_captions.back(), "Close View");
  }
  // While items run their settings cannot be cleared; stopping them is offered.
  List().SelectRow(std::vector<int32_t>{0, 1, 2, 3}, true, false);
  EXPECT_TRUE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_STOP_ITEM, false).m_bEnabled);
  Release();
  EXPECT_EQ(List().GetSelectedCount(), 4u) << "the end of the task keeps the selection";
  EXPECT_FALSE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_STOP_ITEM, false).m_bEnabled);
  EXPECT_TRUE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_CLEAR_SETTINGS, false).m_bEnabled);
}

// Synchronize is refused only when neither side can be written.
TEST_P(CmpTreeViewTest, SynchronizeNeedsOneWritableSide) {
  ASSERT_TRUE(Open());
  struct Case {
    bool ro0, ro1, sync;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
    m_cmpFcd.m_bReadOnly[0] = c.ro0;
    m_cmpFcd.m_bReadOnly[1] = c.ro1;
    EXPECT_EQ(m_view->AllowSynchronize(), c.sync) << c.ro0 << c.ro1;
    EXPECT_TRUE(m_view->AllowGenerateSyncScript());
  }
}

TEST_P(CmpTreeViewTest, NodeThatIsNoTreeRootShowsWhyNothingShows) {
  m_folder->SetVirtual(true);
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(60, 60), wxDefaultSize, wxBORDER_NONE);
  m_view = std::make_unique<ItemsView>(m_tree.get(), nullptr);
  ASSERT_TRUE(m_view->CreateOnDemand(m_frame, wxRect(0, 0, 600, 200)));
  m_frame->Show();
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  EXPECT_EQ(List().GetColumnCount(), 0);
  EXPECT_FALSE(List().IsShown());
  EXPECT_EQ(m_view->GetNotAvailableText(), "View is not available for virtual item");
  m_folder->SetVirtual(false);
}

// The synchronize commands hand the wizard the kind asked for, the rows of
// each kind and which sides can be written; a canceled wizard starts nothing.
TEST_P(CmpTreeViewTest, SynchronizeCommandsFillTheFolderData) {
  ASSERT_TRUE(Open());
  List().SelectRow(std::vector<int32_t>{1, 3}, true, false);
  m_cmpFcd.m_bReadOnly[1] = true;
  ASSERT_TRUE(m_view->OnCmd(CWndOstrelCmpTree::ID_SYNCHRONIZE_SEL));
  ASSERT_EQ(m_view->m_nWizards, 1);
  EXPECT_EQ(m_view->m_pKind, &ITEMSTYPE::Selection);
  EXPECT_EQ(m_view->m_lists[ITEMSTYPE::Selection.GetID()], (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(m_view->m_lists[ITEMSTYPE::Filter.GetID()].empty()) << "the filter hides nothing";
  EXPECT_FALSE(m_view->m_bCan[1]) << "a read-only side is no target";
  EXPECT_FALSE(m_tree->IsRunning());
  ASSERT_TRUE(m_view->OnCmd(CWndOstrelCmpTree::ID_SYNCHRONIZE));
  EXPECT_EQ(m_view->m_pKind, nullptr) << "the wizard chooses";
  // Both sides read-only: the command does nothing.
  m_cmpFcd.m_bReadOnly[0] = true;
  m_view->OnCmd(CWndOstrelCmpTree::ID_SYNCHRONIZE_ALL);
  EXPECT_EQ(m_view->m_nWizards, 2);
}

// The tree's grid counts the items by result and status, and keeps the
// tree's settings.
TEST_P(CmpTreeViewTest, GridCountsItemsAndKeepsSettings) {
  ASSERT_TRUE(Open());
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(m_frame);
  ASSERT_NE(pane, nullptr);
  pane->SetSize(600, 0, 300, 300);
  CWndOstrelPropertyGridCmpTree* grid = m_view->AttachGrid(pane);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(m_view->GetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN)), grid);
  using G = CWndOstrelPropertyGridCmpTree;
  EXPECT_EQ(grid->GetValueText(G::StatusKey(TASK_STATUS::PENDING)), "4");
  EXPECT_EQ(grid->GetValueText("Not Compared"), "4");
  EXPECT_EQ(grid->GetValueText("All"), "4");
  EXPECT_EQ(grid->GetValueText(G::StatusKey(TASK_STATUS::ALL)), "4");
  EXPECT_FALSE(grid->IsRowShown(G::StatusKey(TASK_STATUS::PAUSED))) << "paused counts but has no row";
  EXPECT_FALSE(grid->IsRowShown(G::StatusKey(TASK_STATUS::CompleteInsUpdPass)));
  EXPECT_FALSE(grid->IsRowShown("Deletes"));
  EXPECT_EQ(grid->GetRowsTitle(), "Items Having Rows");
  CompareAll();
  EXPECT_EQ(grid->GetValueText(G::StatusKey(TASK_STATUS::Complete)), "4") << "the end of the task updates the grid";
  EXPECT_EQ(grid->GetValueText(G::StatusKey(TASK_STATUS::PENDING)), "0");
  // The idle pass hides the Canceled and Error rows without counts; the rows
  // below them and the settings follow, each value beside its label.
  grid->OnIdleUpdateUI(0);
  EXPECT_FALSE(grid->IsRowShown(G::StatusKey(TASK_STATUS::Canceled)));
  EXPECT_FALSE(grid->IsRowShown(G::StatusKey(TASK_STATUS::ERR)));
  const wxWindow* complete = grid->GetValueWindow(G::StatusKey(TASK_STATUS::Complete));
  const wxWindow* all = grid->GetValueWindow(G::StatusKey(TASK_STATUS::ALL));
  ASSERT_TRUE(complete && all);
  EXPECT_TRUE(all->IsShown());
  // The row just below (a row and its grid line).
  EXPECT_GE(all->GetPosition().y - complete->GetPosition().y, grid->GetItemHeight());
  EXPECT_LE(all->GetPosition().y - complete->GetPosition().y, grid->GetItemHeight() + 1);
  EXPECT_GT(grid->GetMaxActiveBox()->GetPosition().y, grid->GetKeepObjectsBox()->GetPosition().y);
  EXPECT_GT(grid->GetKeepObjectsBox()->GetPosition().y, all->GetPosition().y + grid->GetItemHeight())
      << "the Comparisons category lies between";
  m_view->SetRowFilter(StatusBit(TASK_STATUS::PENDING), 0);
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsActive() && List().GetItemCount() == 0; }));
  EXPECT_EQ(grid->GetRowsTitle(), "Items Having Rows (0/4)");

  // Max Active: a refused text shows why and stores nothing; a count no
  // entry holds becomes the first entry.
  CQVComboBoxGrid* box = grid->GetMaxActiveBox();
  const int entries = int(box->GetCount());
  for (const char* bad : {"0", "129", ""}) {
    const size_t shown = m_boxes.size();
    box->SetValue(bad);
    EXPECT_EQ(grid->OnMaxThreadCountEditEnd(), -1) << bad;
    ASSERT_EQ(m_boxes.size(), shown + 1) << bad;
    EXPECT_EQ(m_boxes.back(), "Please enter a number between 1 and 128 for max active");
    EXPECT_EQ(m_captions.back(), "Invalid Max Active Value");
  }
  box->SetValue("12");
  const int32_t rc = grid->OnMaxThreadCountEditEnd();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(m_tree->GetPropertiesMaxThreadCount(), 12);
  EXPECT_EQ(box->GetItemText(0), "12");
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_EQ(int(box->GetCount()), entries + 1);
  // Another typed count replaces it; one an entry holds selects that entry.
  box->SetValue("20");
  EXPECT_EQ(grid->OnMaxThreadCountEditEnd(), 0);
  EXPECT_EQ(box->GetItemText(0), "20");
  EXPECT_EQ(int(box->GetCount()), entries + 1);
  box->SetValue("8");
  EXPECT_EQ(grid->OnMaxThreadCountEditEnd(), 0);
  EXPECT_EQ(m_tree->GetPropertiesMaxThreadCount(), 8);
  EXPECT_EQ(int(box->GetCount()), entries);
  EXPECT_EQ(box->GetItemText(box->GetSelection()), "8");

  // Keep Objects: a stored code of no known value shows as itself.
  CQVComboBoxGrid* keep = grid->GetKeepObjectsBox();
  EXPECT_EQ(keep->GetItemText(keep->GetSelection()), "if different");
  ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd("Q"), 0);
  grid->OnNodeChanged(nullptr);
  EXPECT_EQ(int(keep->GetCount()), 4);
  EXPECT_EQ(keep->GetItemText(keep->GetSelection()), "Q");
  m_view->DetachGrid();
  pane->Destroy();
}

// A task keeps the page busy until its end; the title and tree commands
// the page does not offer stay off.
TEST_P(CmpTreeViewTest, TaskKeepsThePageBusyUntilItEnds) {
  ASSERT_TRUE(Open());
  EXPECT_FALSE(m_view->IsBusy());
  StartHeld();
  EXPECT_TRUE(PumpUntil([&] { return m_view->IsBusy(); }));
  Release();
  EXPECT_TRUE(PumpUntil([&] { return !m_view->IsBusy(); }));
  const cmpview::tagCmdUI side = m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_TITLE_SIDE_BY_SIDE, false);
  EXPECT_FALSE(side.m_bEnabled);
  EXPECT_TRUE(side.m_bChecked);
  EXPECT_FALSE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_ADD_TO_TREE, false).m_bEnabled);
  // White space: the command toggles it and the kind's option keeps it.
  const bool before = m_view->GetViewWhiteSpace();
  ASSERT_TRUE(m_view->OnCmd(CWndOstrelCmpTree::ID_VIEW_WHITE_SPACE));
  EXPECT_EQ(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_VIEW_WHITE_SPACE, false).m_bChecked, !before);
  EXPECT_EQ(COstrelOption::Get().GetViewWhiteSpace(m_tree->GetSyncID()), !before);
  m_view->OnCmd(CWndOstrelCmpTree::ID_VIEW_WHITE_SPACE);
  EXPECT_EQ(COstrelOption::Get().GetViewWhiteSpace(m_tree->GetSyncID()), before);
}

// Compare Selected Items compares the selected rows only, Compare Filter
// Items the rows the filter shows; Cancel Selected Items stops the selected
// running item, and the others run to their end.
TEST_P(CmpTreeViewTest, CommandsCompareSelectedOrFilteredItemsAndStopOne) {
  ASSERT_TRUE(Open());
  const TASK_STATUS* pending = &TASK_STATUS::PENDING;
  const TASK_STATUS* complete = &TASK_STATUS::Complete;
  struct Case {
    int command;
    std::vector<int32_t> selected;  // list rows
    uint32_t filter;
    std::vector<std::string> shown;                   // the rows the list shows, in order
    std::map<std::string, int> runs;                  // each item's comparisons so far
    std::vector<const TASK_STATUS*> status;           // t0..t3 after the task
  };
  const Case cases[] = {
      {CWndOstrelCmpTree::ID_START_SEL, {1, 3}, 0, {"t0", "t1", "t2", "t3"}, {{"t1", 1}, {"t3", 1}},
       {pending, complete, pending, complete}},
      // The filter shows the items not compared yet: those run, the others are left.
      {CWndOstrelCmpTree::ID_START_FILTER, {}, NOT_COMPARED, {"t0", "t2"},
       {{"t0", 1}, {"t1", 1}, {"t2", 1}, {"t3", 1}}, {complete, complete, complete, complete}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    m_view->SetRowFilter(c.filter, 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsActive() && List().GetItemCount() == int32_t(c.shown.size()); }));
    for (size_t row = 0; row < c.shown.size(); ++row) EXPECT_EQ(NameAt(int32_t(row)), c.shown[row]);
    List().ClearRowSelection();
    List().SelectRow(c.selected, true, false);
    ASSERT_TRUE(m_view->OnUpdateCmd(c.command, false).m_bEnabled);
    ASSERT_TRUE(m_view->OnCmd(c.command));
    ASSERT_TRUE(PumpUntil([&] { return Runs() == c.runs && !m_tree->IsRunning() && !m_tree->HasActiveItem(); }))
        << Runs().size() << "\n" << AllMessagesText();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Status("t" + std::to_string(i)), c.status[size_t(i)]) << i;
  }
  m_view->SetRowFilter(0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsActive() && List().GetItemCount() == 4; }));

  // Every item again, held while running; one running item selected and stopped.
  StartHeld();
  std::set<int64_t> active;
  m_tree->GetActiveItems(active);
  ASSERT_FALSE(active.empty());
  int32_t row = 0;
  for (; row < 4; ++row) {
    List().ClearRowSelection();
    List().SelectRow(std::vector<int32_t>{row}, true, false);
    if (active.count(List().GetSelectedRowIDs().at(0))) break;
  }
  ASSERT_LT(row, 4);
  const std::string stopped = NameAt(row);
  EXPECT_TRUE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_STOP_ITEM, false).m_bEnabled);
  ASSERT_TRUE(m_view->OnCmd(CWndOstrelCmpTree::ID_STOP_ITEM));
  ASSERT_TRUE(PumpUntil([&] { return Status(stopped) == &TASK_STATUS::Canceled; })) << stopped;
  EXPECT_TRUE(m_tree->IsRunning()) << "the task goes on with the others";
  for (int64_t id : active)
    if (id != List().GetSelectedRowIDs().at(0)) EXPECT_TRUE(m_tree->IsActiveRowID(id)) << id;
  EXPECT_FALSE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_STOP_ITEM, false).m_bEnabled) << "the stopped item has ended";
  Release();
  for (int i = 0; i < 4; ++i) {
    const std::string name = "t" + std::to_string(i);
    EXPECT_EQ(Status(name), name == stopped ? &TASK_STATUS::Canceled : complete) << name;
  }
  EXPECT_EQ(m_tree->GetCanceledCount(), 1);
  EXPECT_EQ(m_tree->GetCompleteCount(), 3);
}

// The sides' titles above or below the list, each half of its width, side
// 0 on the left; a point in one is in the title.
TEST_P(CmpTreeViewTest, TitlesStandAboveOrBelowTheList) {
  ASSERT_TRUE(Open());
  COstrelOption& opt = COstrelOption::Get();
  const SYNCID_ANC& kind = m_view->GetSyncID();
  const int32_t before = opt.GetShowTitle(kind);
  auto setMode = [&](int32_t mode) {
    if (opt.GetShowTitle(kind) != mode) opt.SetShowTitle(kind, uint32_t(mode));
  };
  for (int32_t mode : {1, 2}) {
    setMode(mode);
    ASSERT_EQ(opt.GetShowTitle(kind), mode);
    m_view->RecalcView();
    const wxRect list = List().GetRect(), left = m_view->TitleRect(0), right = m_view->TitleRect(1);
    ASSERT_FALSE(left.IsEmpty()) << mode;
    EXPECT_EQ(left.GetWidth(), right.GetWidth());
    EXPECT_GT(right.GetLeft(), left.GetRight());
    if (mode == 1)
      EXPECT_LT(left.GetBottom(), list.GetTop());
    else
      EXPECT_GT(left.GetTop(), list.GetBottom());
    EXPECT_TRUE(m_view->IsPointInTitle(m_view->ClientToScreen(left.GetPosition() + wxPoint(2, 2))));
    EXPECT_FALSE(m_view->IsPointInTitle(m_view->ClientToScreen(list.GetPosition() + wxPoint(2, 2))));
    tagTitleInfo info;
    m_view->GetTitleInfo(1, info);
    EXPECT_EQ(info.m_rect[0], right.GetLeft());
    EXPECT_TRUE(uitest::Painted(m_view.get()));
  }
  // Choosing the mode in force turns titles off.
  opt.SetShowTitle(kind, uint32_t(opt.GetShowTitle(kind)));
  ASSERT_EQ(opt.GetShowTitle(kind), 0);
  m_view->RecalcView();
  EXPECT_TRUE(m_view->TitleRect(0).IsEmpty());
  EXPECT_EQ(List().GetRect().GetTop(), m_view->FromDIP(2));
  if (before != 0) opt.SetShowTitle(kind, uint32_t(before));
}

// The comparison saved as HTML: the dialog offers the comparison's name as
// a plain file name, the folder chosen is remembered, the report is written.
TEST_P(CmpTreeViewTest, ComparisonSavesAsHtml) {
  ASSERT_TRUE(Open());
  CompareAll();
  tlytest::TempDir dir;
  const std::string name = m_folder->GetNodeName();
  m_folder->SetNodeName("../x/..");
  std::string offered, filter;
  m_view->SetSaveFileFn([&](const std::string& title, const std::string& f, const std::string&,
                            const std::string& file, std::string& chosen) {
    EXPECT_EQ(title, "Save Comparison As");
    filter = f;
    offered = file;
    chosen = dir.Path() + "/report.html";
    return true;
  });
  EXPECT_TRUE(m_view->OnUpdateCmd(CWndOstrelCmpTree::ID_SAVE_CMPRSN_AS, false).m_bEnabled);
  EXPECT_EQ(m_view->OnSaveCmprsnAs(), 0);
  m_folder->SetNodeName(name);
  EXPECT_EQ(filter, "comparison with details (*.html)|*.html|");
  EXPECT_EQ(offered.find('/'), std::string::npos) << offered;
  EXPECT_NE(offered.rfind(".html"), std::string::npos) << offered;
  std::ifstream in(dir.Path() + "/report.html");
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("<html"), std::string::npos) << html.substr(0, 200);
  EXPECT_EQ(COstrelOption::Get().RestoreOption(RE_CMPRSN_SAVEAS_PATH, std::string()), dir.Path());
  // Canceled: nothing written.
  m_view->SetSaveFileFn([](const std::string&, const std::string&, const std::string&, const std::string&,
                           std::string&) { return false; });
  EXPECT_EQ(m_view->OnSaveCmprsnAs(), 1);
}

// The list saved as CSV to a file, and copied to the clipboard.
TEST_P(CmpTreeViewTest, ListSavesAndCopiesAsText) {
  ASSERT_TRUE(Open());
  CompareAll();
  tlytest::TempDir dir;
  const std::string path = dir.Path() + "/items.csv";
  tagSaveAsTextParam save({0, 1, 2, 3}, {}, path, SAVEAS_FORMAT::CSV, true, &List());
  ASSERT_EQ(m_view->SaveOrCopyTextAs(save), 0);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* name : {"t0", "t1", "t2", "t3"}) EXPECT_NE(text.find(name), std::string::npos) << text;
  tagSaveAsTextParam copy({0}, {}, "", SAVEAS_FORMAT::TextWithHeaders, true, &List());
  ASSERT_EQ(m_view->SaveOrCopyTextAs(copy), 0);
  wxTextDataObject got;
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(got));
  wxTheClipboard->Close();
  EXPECT_NE(got.GetText().utf8_string().find("t0"), std::string::npos) << got.GetText();
}

// The page makes its grid on the Properties pane as it is made, takes it
// down when detached and makes it again when its tab shows.
TEST_P(CmpTreeViewTest, PageMakesItsGridOnThePropertiesPane) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(60, 60), wxDefaultSize, wxBORDER_NONE);
  m_frame->SetClientSize(900, 300);
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(m_frame);
  ASSERT_NE(pane, nullptr);
  pane->SetSize(600, 0, 300, 300);
  m_view = std::make_unique<ItemsView>(m_tree.get(), nullptr);
  m_view->SetPropertyPane(pane);
  ASSERT_TRUE(m_view->CreateOnDemand(m_frame, wxRect(0, 0, 600, 300)));
  m_frame->Show();
  CWndOstrelPropertyGridCmpTree* grid = m_view->GetWndGridCmpTree();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetParent(), pane);
  EXPECT_EQ(m_view->GetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN)), grid);
  // The schedules and the row sort of the tree beside it.
  ASSERT_NE(m_view->GetWndGridCmpSchedules(), nullptr);
  ASSERT_NE(m_view->GetWndGridRows(), nullptr);
  EXPECT_EQ(m_view->GetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::Schedules)), m_view->GetWndGridCmpSchedules());
  EXPECT_EQ(m_view->GetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::ROWS)), m_view->GetWndGridRows());
  EXPECT_EQ(m_view->GetWndGridRows()->GetParent(), pane);
  ASSERT_TRUE(PumpUntil([&] { return m_tree->IsInitialized() && List().GetItemCount() == 4; }));
  EXPECT_EQ(m_view->GetWndGridCmpTree()->GetValueText("All"), "4") << "the grid hears the tree";
  m_view->OnDetach();
  EXPECT_EQ(m_view->GetWndGridCmpTree(), nullptr);
  EXPECT_EQ(m_view->GetWndGridCmpSchedules(), nullptr);
  EXPECT_EQ(m_view->GetWndGridRows(), nullptr);
  EXPECT_EQ(m_view->GetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN)), nullptr);
  m_view->OnShowTab();
  ASSERT_NE(m_view->GetWndGridCmpTree(), nullptr);
  EXPECT_EQ(m_view->GetWndGridCmpTree()->GetParent(), pane);
  m_view->DestroyWindow();
  EXPECT_EQ(m_view->GetWndGridCmpTree(), nullptr);
  m_view.reset();
  pane->Destroy();
}

// The repository the tree's facade stores in: each product under test.
INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeViewTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

}  // namespace cmptreeviewtest
