// Opening nodes of the tree in tabs: one tab per item, a result set once per
// call, moving what is open, and stopping on Escape or on an error.
#include <gtest/gtest.h>

#include "testsupport/jobworker.h"
#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::TestItem;
using mmntest::TestWnd;
using mmntest::WorkspaceDoubles;

class OpenNodesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_d.Wire(m_app);
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE* node, const SYNCID& k) -> COstrelBase* {
      auto* item = new TestItem(k);
      item->m_pFakeNode = node;
      return item;
    };
    ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return new TestWnd(fcd); };
    ctors.m_fnData = [this](COstrelBase* fcd) -> COstrelBase* {
      if (m_pData) m_pData->m_pObjectFcd = fcd;
      return m_pData;
    };
    for (const SYNCID* kind : {&SYNCID::CMPTABLE_FCD, &SYNCID::CMPQUERY_FCD, &SYNCID::CMPTABLELS_FCD}) {
      m_saved.push_back(SYNCID::GetCtors(*kind));
      SYNCID::SetCtors(*kind, ctors);
    }
  }
  void TearDown() override {
    for (auto& tab : m_d.tabs.m_vTabs)
      if (tab.page) m_app->Close(tab.page);
    for (IOstrelItemWnd* page : m_d.tabs.m_vClosedPages) m_app->Close(page);
    for (IOstrelItemWnd* page : m_d.tabs.m_vExplorerPages) m_app->Close(page);
    m_d.tabs.m_vTabs.clear();
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved[0]);
    SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, m_saved[1]);
    SYNCID::SetCtors(SYNCID::CMPTABLELS_FCD, m_saved[2]);
    m_d.ReleaseFcds();
    AppTest::TearDown();
  }
  NODE* Query(int32_t rs0, int32_t rs1) {
    NODE* n = Table(rs0, rs1);
    n->SetRsType(0, RSTYPE::QUERY);
    n->SetRsType(1, RSTYPE::QUERY);
    return n;
  }
  // A table pair of the two result sets.
  NODE* Table(int32_t rs0, int32_t rs1) {
    NODE n(NODETYPE::RESULTSET);
    n.SetRsType(0, RSTYPE::TBLVIEW);
    n.SetRsType(1, RSTYPE::TBLVIEW);
    n.SetRsOid(0, rs0);
    n.SetRsOid(1, rs1);
    n.SetNodeName("t" + std::to_string(rs0));
    return m_d.tree.Own(n);
  }
  WorkspaceDoubles m_d;
  std::vector<tagCmpCtors> m_saved;
  TestItem* m_pData = nullptr;
};

TEST_F(OpenNodesTest, OneTabPerItem) {
  NODE* a = Table(1, 2);
  EXPECT_EQ(m_app->OpenData(a, VIEWID::DETAIL, 0, -1), 0);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 1u);
  // Open already: the same tab, selected when asked.
  EXPECT_EQ(m_app->OpenData(a, VIEWID::DETAIL, COstrelAppFcd::OPEN_SELECT, -1), 0);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 1u);
  EXPECT_EQ(m_d.tabs.m_nCurrent, 0);
  EXPECT_EQ(m_app->GetOpenTabIndex(a), 0);
  int32_t items = 0, wnds = 0;
  EXPECT_TRUE(m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPTABLE_FCD, a, 0), items, wnds));
  EXPECT_EQ(wnds, 1);
  // No kind for the view, no node: nothing.
  EXPECT_EQ(m_app->OpenData(a, VIEWID::MSG, 0, -1), -1);
  EXPECT_EQ(m_app->OpenData(nullptr, VIEWID::MSG, 0, -1), -1);
  // A tab control that refuses the page: the page and its item go again.
  m_d.tabs.m_bRefuseInsert = true;
  EXPECT_EQ(m_app->OpenData(Table(3, 4), VIEWID::DETAIL, 0, -1), -1);
  EXPECT_TRUE(IdleUntil([] { return TestWnd::s_nDestroyed.load() == 1 && TestItem::s_nDestroyed.load() == 1; }));
  EXPECT_EQ(m_app->GetOpenCount(), 1u);
}

// Exploring selects the node and shows its detail view in the explorer
// tab: one explorer page per kind, given each node of that kind in turn.
TEST_F(OpenNodesTest, ExploreShowsOneExplorerPagePerKind) {
  NODE* a = Table(1, 2);
  NODE* b = Table(3, 4);
  NODE* q = Query(5, 6);
  const int32_t explorer = m_d.tabs.m_nExplorerTab;
  auto counts = [&](const SYNCID& kind) {
    int32_t items = -1, wnds = -1;
    m_app->GetOpenCounts(tagOpenKey(kind, nullptr, 1), items, wnds);
    return std::make_pair(items, wnds);
  };

  EXPECT_EQ(m_app->Explore(a), explorer);
  EXPECT_EQ(m_d.tree.m_pSelected, a);
  EXPECT_EQ(m_d.tabs.m_nCurrent, explorer) << "the explorer tab becomes the current tab";
  ASSERT_EQ(m_d.tabs.m_vExplorerPages.size(), 1u);
  IOstrelItemWnd* tablePage = m_d.tabs.m_pExplorerPage;
  EXPECT_TRUE(tablePage->IsBrowser());
  EXPECT_EQ(m_d.tabs.m_pExplorerNode, a);
  EXPECT_EQ(counts(SYNCID::CMPTABLE_FCD), std::make_pair(1, 1));
  EXPECT_TRUE(m_d.tabs.m_vTabs.empty()) << "no tab of its own";

  // Another table: the same page, no further use of it.
  EXPECT_EQ(m_app->Explore(b), explorer);
  EXPECT_EQ(m_d.tabs.m_pExplorerPage, tablePage);
  EXPECT_EQ(m_d.tabs.m_pExplorerNode, b);
  EXPECT_EQ(counts(SYNCID::CMPTABLE_FCD), std::make_pair(1, 1));

  // A query has a page of its own kind; the table's page stays attached.
  EXPECT_EQ(m_app->Explore(q), explorer);
  EXPECT_NE(m_d.tabs.m_pExplorerPage, tablePage);
  EXPECT_EQ(m_d.tabs.m_vExplorerPages.size(), 2u);
  EXPECT_EQ(counts(SYNCID::CMPQUERY_FCD), std::make_pair(1, 1));

  EXPECT_EQ(m_app->Explore(a), explorer);
  EXPECT_EQ(m_d.tabs.m_pExplorerPage, tablePage);
  EXPECT_EQ(counts(SYNCID::CMPTABLE_FCD), std::make_pair(1, 1));
  EXPECT_EQ(m_app->GetOpenCount(), 2u);

  // Without the select flag the explorer tab is only repainted.
  m_d.tabs.m_nCurrent = -1;
  EXPECT_EQ(m_app->OpenInExplorer(b, VIEWID::DETAIL, true, 0, -1), explorer);
  EXPECT_EQ(m_d.tabs.m_nCurrent, -1);
}

// A kind that cannot be browsed shows the item's own page in the explorer:
// the page a tab shows already gains the explorer's use and outlives its tab.
TEST_F(OpenNodesTest, AnUnbrowsableKindShowsTheItemsOwnPage) {
  NODE* list = m_d.tree.Own(NODE(NODETYPE::RESULTSET));
  list->SetRsType(0, RSTYPE::TABLELS);
  list->SetRsType(1, RSTYPE::TABLELS);
  list->SetRsOid(0, 7);
  list->SetRsOid(1, 8);
  const SYNCID& kind = list->GetSyncID(VIEWID::DETAIL);
  ASSERT_EQ(kind.GetID(), SYNCID::CMPTABLELS_FCD.GetID());
  ASSERT_EQ(m_app->OpenData(list, VIEWID::DETAIL, 0, -1), 0);
  IOstrelItemWnd* own = m_d.tabs.m_vTabs[0].page;

  EXPECT_EQ(m_app->Explore(list), m_d.tabs.m_nExplorerTab);
  EXPECT_EQ(m_d.tabs.m_pExplorerPage, own);
  EXPECT_FALSE(own->IsBrowser());
  int32_t items = 0, wnds = 0;
  ASSERT_TRUE(m_app->GetOpenCounts(tagOpenKey(kind, list, 0), items, wnds));
  EXPECT_EQ(std::make_pair(items, wnds), std::make_pair(2, 2));
  // Shown there already: no further use.
  EXPECT_EQ(m_app->Explore(list), m_d.tabs.m_nExplorerTab);
  ASSERT_TRUE(m_app->GetOpenCounts(tagOpenKey(kind, list, 0), items, wnds));
  EXPECT_EQ(std::make_pair(items, wnds), std::make_pair(2, 2));

  // Its own tab closes: the explorer keeps the item and its page.
  m_app->Close(own);
  m_d.tabs.m_vTabs.clear();
  ASSERT_TRUE(m_app->GetOpenCounts(tagOpenKey(kind, list, 0), items, wnds));
  EXPECT_EQ(std::make_pair(items, wnds), std::make_pair(1, 1));
  EXPECT_EQ(TestWnd::s_nDestroyed.load(), 0);
}

// What exploring refuses: a tree that will not select the node (or keeps
// its selection), no main tabs, a kind without a window, an explorer tab
// that takes no page (the page made for it goes again).
TEST_F(OpenNodesTest, ExploreRefusals) {
  struct RefusingTree : mmntest::TestWsTree {
    bool SelectNode(NODE*) override { return false; }
  } refusing;
  struct StuckTree : mmntest::TestWsTree {
    bool SelectNode(NODE*) override { return true; }
  } stuck;
  NODE* a = Table(1, 2);
  EXPECT_EQ(m_app->Explore(nullptr), -1);
  m_app->SetTree(&refusing);
  EXPECT_EQ(m_app->Explore(a), -1);
  m_app->SetTree(&stuck);
  EXPECT_EQ(m_app->Explore(a), -1) << "an explorer page that keeps its node keeps the selection";
  m_app->SetTree(nullptr);
  EXPECT_EQ(m_app->Explore(a), -1);
  m_app->SetTree(&m_d.tree);
  EXPECT_TRUE(m_d.tabs.m_vExplorerPages.empty());

  NODE* folder = m_d.tree.Own(NODE(NODETYPE::COMPARISON_FOLDER));
  EXPECT_EQ(m_app->Explore(folder), -1);
  EXPECT_EQ(m_app->OpenInExplorer(a, VIEWID::MSG, true, 0, -1), -1);

  m_d.tabs.m_bRefuseExplorer = true;
  EXPECT_EQ(m_app->Explore(a), -1);
  EXPECT_TRUE(IdleUntil([] { return TestWnd::s_nDestroyed.load() == 1 && TestItem::s_nDestroyed.load() == 1; }));
  EXPECT_EQ(m_app->GetOpenCount(), 0u);

  m_app->SetTabs(nullptr);
  m_d.tabs.m_bRefuseExplorer = false;
  EXPECT_EQ(m_app->Explore(a), -1);
  m_app->SetTabs(&m_d.tabs);
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
}

TEST_F(OpenNodesTest, OpenNodesOpensEachResultSetOnceInOrder) {
  NODE* first = Table(9, 9);
  ASSERT_EQ(m_app->OpenData(first, VIEWID::DETAIL, 0, -1), 0);
  NODE* a = Table(1, 2);
  NODE* sameAsA = Table(1, 2);
  NODE* c = Table(5, 6);
  // Inserted from index 0 on, each after the one before.
  EXPECT_EQ(m_app->OpenNodes({a, sameAsA, c}, 0, 0), 1);
  ASSERT_EQ(m_d.tabs.m_vTabs.size(), 3u);
  EXPECT_EQ(m_d.tabs.m_vTabs[0].node, a);
  EXPECT_EQ(m_d.tabs.m_vTabs[1].node, c);
  EXPECT_EQ(m_d.tabs.m_vTabs[2].node, first);
  EXPECT_EQ(m_d.tabs.m_nCurrent, 1) << "the last opened is selected";
  // Moving what is open instead of opening it again.
  EXPECT_EQ(m_app->OpenNodes(first, COstrelAppFcd::OPEN_MOVE, 0), 1);
  EXPECT_EQ(m_d.tabs.m_vTabs[0].node, first);
  EXPECT_EQ(m_d.tabs.m_nMoved, 1);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 3u);
  // Nothing to open: 0.
  EXPECT_EQ(m_app->OpenNodes(std::vector<NODE*>{}, 0, -1), 0);
}

TEST_F(OpenNodesTest, EscapeAndErrorsStopTheRest) {
  tlytest::HubCapture hub;
  int asked = 0;
  m_app->SetEscapeCheck([&] { return ++asked > 1; });
  EXPECT_EQ(m_app->OpenNodes({Table(1, 2), Table(3, 4), Table(5, 6)}, 0, -1), 1);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 1u);
  EXPECT_TRUE(hub->HasLog("Opening of remaing 2 items(s) is canceled per user request")) << hub->Dump();

  m_app->SetEscapeCheck([] { return false; });
  // A folder's kind has no window here: opening it fails.
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  NODE* f = m_d.tree.Own(folder);
  EXPECT_EQ(m_app->OpenNodes({Table(7, 8), f, Table(9, 10), Table(11, 12)}, 0, -1), 1);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 2u);
  EXPECT_TRUE(hub->HasLog("Opening of remaing 2 item(s) is being canceled due to error")) << hub->Dump();
  EXPECT_EQ(m_app->OpenNodes(f, 0, -1), 0);
}

TEST_F(OpenNodesTest, AKeyChangeClosesOrClearsWhatIsInTheWayWithConsent) {
  mmntest::BoxRecorder boxes;
  NODE* q = Query(1, 2);
  ASSERT_EQ(q->GetSyncID(VIEWID::DETAIL).GetID(), SYNCID::CMPQUERY_FCD.GetID());
  EXPECT_TRUE(m_app->AllowQueryRsOidChange(q, 1, 0, false));
  // The query pair (7, 2) is open in a tab of its own.
  NODE* other = Query(7, 2);
  ASSERT_EQ(m_app->OpenData(other, VIEWID::DETAIL, 0, -1), 0);
  boxes.m_nAnswer = 7;
  EXPECT_FALSE(m_app->AllowQueryRsOidChange(q, 7, 0, false));
  ASSERT_EQ(boxes.m_vBoxes.size(), 1u);
  EXPECT_EQ(boxes.m_vBoxes[0], "Close Open Item: 't7' is already open in another tab. Do you want to close it to "
                               "continue?");
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 1u);
  boxes.m_nAnswer = 6;
  EXPECT_TRUE(m_app->AllowQueryRsOidChange(q, 7, 0, false));
  EXPECT_TRUE(m_d.tabs.m_vTabs.empty());
  // Another id is in nobody's way.
  EXPECT_TRUE(m_app->AllowQueryRsOidChange(q, 8, 0, false));
  EXPECT_EQ(boxes.m_vBoxes.size(), 2u);

  // A comparison of the node in the other (browser) entry with results
  // would be cleared.
  auto* browsing = new TestItem(SYNCID::CMPQUERY_FCD);
  browsing->m_pFakeNode = q;
  browsing->m_nItemCount = 5;
  Open(tagOpenKey(SYNCID::CMPQUERY_FCD, q, 1), browsing, q);
  boxes.m_nAnswer = 7;
  EXPECT_FALSE(m_app->AllowQueryRsOidChange(q, 8, 1, false));
  EXPECT_EQ(boxes.m_vBoxes.back(),
            "Close Open Item: This will clear 't1' comparison open in another tab. Do you want to continue?");
  EXPECT_TRUE(browsing->m_vCleared.empty());
  boxes.m_nAnswer = 6;
  EXPECT_TRUE(m_app->AllowQueryRsOidChange(q, 8, 1, false));
  EXPECT_EQ(browsing->m_vCleared, (std::vector<uint32_t>{1}));
  // Where-clause changes ask about table comparisons; none is open.
  size_t asked = boxes.m_vBoxes.size();
  EXPECT_TRUE(m_app->AllowWclOidChange(q, 4, 0, false));
  EXPECT_EQ(boxes.m_vBoxes.size(), asked);
  m_app->Close(browsing, nullptr, 0);
}

TEST_F(OpenNodesTest, ClearDataComparisonLeavesABusyComparisonAlone) {
  NODE* t = Table(1, 2);
  TestItem data(SYNCID::CMPTABLE_DATA);
  m_pData = &data;
  bool busy = true;
  EXPECT_EQ(m_app->ClearDataComparison(SYNCID::CMPTABLE_FCD, t, false, busy), 0);
  EXPECT_FALSE(busy);
  ASSERT_EQ(m_app->OpenData(t, VIEWID::DETAIL, 0, -1), 0);
  data.m_bActive = true;
  EXPECT_EQ(m_app->ClearDataComparison(SYNCID::CMPTABLE_FCD, t, false, busy), 1);
  EXPECT_TRUE(busy);
  EXPECT_TRUE(data.m_vCleared.empty());
  data.m_bActive = false;
  EXPECT_EQ(m_app->ClearDataComparison(SYNCID::CMPTABLE_FCD, t, false, busy), 1);
  EXPECT_FALSE(busy);
  EXPECT_EQ(data.m_vCleared, (std::vector<uint32_t>{0}));
}

TEST_F(OpenNodesTest, ClearSettingsClearsTheOpenComparisonOrTheStoredSettings) {
  auto* fcd = new mmntest::TestFcd;
  NODE* t = Table(1, 2);
  t->AcquireFcd(fcd);
  TestItem data(SYNCID::CMPTABLE_DATA);
  m_pData = &data;
  bool busy = true;
  // Nothing open: the stored settings go.
  EXPECT_EQ(m_app->ClearSettings(SYNCID::CMPTABLE_FCD, t, busy), 0);
  EXPECT_FALSE(busy);
  const std::string stored = std::string(SYNCID::CMPTABLE_FCD.GetTlymatchCmpType().GetCD()) + " 1 2";
  EXPECT_EQ(fcd->m_vClearedSettings, (std::vector<std::string>{stored}));
  // Open: its comparison's settings go, the stored ones stay.
  ASSERT_EQ(m_app->OpenData(t, VIEWID::DETAIL, 0, -1), 0);
  EXPECT_EQ(m_app->ClearSettings(SYNCID::CMPTABLE_FCD, t, busy), 1);
  EXPECT_FALSE(busy);
  EXPECT_EQ(data.m_nSettingsCleared, 1);
  EXPECT_EQ(fcd->m_vClearedSettings.size(), 1u);
  // Busy: told so, the comparison keeps its settings.
  data.m_bActive = true;
  EXPECT_EQ(m_app->ClearSettings(SYNCID::CMPTABLE_FCD, t, busy), 1);
  EXPECT_TRUE(busy);
  EXPECT_EQ(data.m_nSettingsCleared, 1);
}

TEST_F(OpenNodesTest, VirtualFoldersOfListComparisons) {
  tlytest::HubCapture hub;
  TestItem list(SYNCID::CMPTABLELS_CONTENT);
  // Only list result sets have a list comparison to populate from.
  EXPECT_EQ(m_app->AcquirePopulateVirtualCmp(Table(1, 2)), nullptr);
  EXPECT_TRUE(hub->HasMsg(std::string("Populate virtual items for RSTYPE: ") + RSTYPE::TBLVIEW.GetCD() +
                          " is not implemented"))
      << hub->Dump();
  EXPECT_TRUE(hub->HasMsg("Populate Virtual Items"));

  auto* fcd = new mmntest::TestFcd;
  NODE* ls = Table(3, 4);
  ls->SetRsType(0, RSTYPE::TABLELS);
  ls->SetRsType(1, RSTYPE::TABLELS);
  ls->AcquireFcd(fcd);
  ASSERT_EQ(ls->GetSyncID(VIEWID::DETAIL).GetID(), SYNCID::CMPTABLELS_FCD.GetID());
  struct {
    bool populated, open, allowRetrieve, active;
    bool refresh, retrieve;
  } cases[] = {
      {false, false, false, false, false, true},
      {true, false, false, false, true, true},
      {true, true, true, false, true, true},
      {true, true, false, false, false, true},
      {true, true, true, true, true, false},
  };
  // No facade, or no virtual children: neither.
  NODE* table = Table(5, 6);
  EXPECT_FALSE(m_app->AllowRefreshVirtual(table));
  EXPECT_FALSE(m_app->AllowRetrieveVirtual(table));
  EXPECT_FALSE(m_app->AllowRetrieveVirtual(nullptr));
  COstrelBase* opened = nullptr;
  m_pData = &list;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.populated << c.open << c.allowRetrieve << c.active);
    ls->SetVirtualChildrenPopulated(c.populated);
    if (c.open && !opened) {
      opened = m_app->AcquirePopulateVirtualCmp(ls);
      ASSERT_EQ(opened, &list);
    }
    list.m_bActive = c.active;
    list.m_bAllowRetrieve = c.allowRetrieve;
    EXPECT_EQ(m_app->AllowRefreshVirtual(ls), c.refresh);
    EXPECT_EQ(m_app->AllowRetrieveVirtual(ls), c.retrieve);
  }
  // Each acquire takes a use of the list facade.
  ASSERT_EQ(m_app->AcquirePopulateVirtualCmp(ls), &list);
  int32_t items = 0, wnds = 0;
  ASSERT_TRUE(m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPTABLELS_FCD, ls, 0), items, wnds));
  EXPECT_EQ(items, 2);
  COstrelBase* facade = m_app->FindSync(SYNCID::CMPTABLELS_FCD, ls, false);
  m_app->Close(facade, nullptr, 0);
  m_app->Close(facade, nullptr, 0);
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
  // A facade without a list comparison is given back at once.
  m_pData = nullptr;
  EXPECT_EQ(m_app->AcquirePopulateVirtualCmp(ls), nullptr);
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
}

TEST_F(OpenNodesTest, PopulatingAVirtualFolderRetrievesOnTheCallersWorker) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  TestItem list(SYNCID::CMPTABLELS_CONTENT);
  m_pData = &list;
  auto* fcd = new mmntest::TestFcd;
  NODE* ls = Table(3, 4);
  ls->SetRsType(0, RSTYPE::TABLELS);
  ls->SetRsType(1, RSTYPE::TABLELS);
  ls->AcquireFcd(fcd);
  auto onWorker = [&](uint32_t flags) {
    COstrelBase* got = nullptr;
    tlytest::JobWorker worker([&]() -> uint32_t {
      got = m_app->PopulateVirtual(ls, flags);
      return 0;
    });
    EXPECT_TRUE(worker.Start());
    worker.Join();
    return got;
  };
  // The user-interface thread hands the work to the list comparison, asked
  // to give the use back itself once its worker has ended: until then the
  // list stays open, so that no idle pass destroys it under that worker.
  EXPECT_EQ(m_app->PopulateVirtual(ls, 0), nullptr);
  EXPECT_EQ(list.Notes(), (std::vector<std::string>{"PopulateVirtual 1"}));
  EXPECT_EQ(m_app->GetOpenCount(), 1u) << "the list's worker holds the use";
  m_app->Close(&list, nullptr, 0);
  EXPECT_TRUE(IdleUntil([&] { return m_app->GetOpenCount() == 0; }));

  // A worker retrieves, and waits for the retrieve's own thread to end.
  std::atomic<bool> retrieved{false};
  std::unique_ptr<tlytest::JobWorker> retrieve;
  list.m_fnRetrieve = [&](plt::Event* go, CQVThread** thread) -> int32_t {
    retrieve = std::make_unique<tlytest::JobWorker>([&, go]() -> uint32_t {
      go->Wait();
      retrieved = true;
      return 0;
    });
    EXPECT_TRUE(retrieve->Start());
    *thread = retrieve.get();
    return 0;
  };
  COstrelBase* kept = onWorker(2);
  EXPECT_EQ(kept, &list);
  EXPECT_TRUE(retrieved.load());
  EXPECT_TRUE(ls->GetActiveType().Is(NODEACTIVETYPE::Refreshing));
  int32_t items = 0, wnds = 0;
  EXPECT_TRUE(m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPTABLELS_FCD, ls, 0), items, wnds));
  EXPECT_EQ(items, 1);
  m_app->Close(kept, nullptr, 0);
  // A retrieve that ends at once with 1 clears the state; flag 1 keeps nothing.
  list.m_fnRetrieve = [](plt::Event*, CQVThread**) { return 1; };
  EXPECT_EQ(onWorker(3), nullptr);
  EXPECT_TRUE(ls->GetActiveType().Is(NODEACTIVETYPE::NONE));
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
  std::vector<std::string> notes = list.Notes();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "Retrieve 257"), 2);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "SaveFilter"), 2);

  // A comparison that may not retrieve: the tree drops the placeholder.
  list.m_bAllowRetrieve = false;
  view.m_tree.TakeGot();
  EXPECT_EQ(onWorker(0), nullptr);
  EXPECT_TRUE(IdleUntil([&] { return m_app->GetOpenCount() == 0; }));
  plt::ProcessMessageQueue();
  auto got = view.m_tree.TakeGot();
  ASSERT_EQ(got.size(), 1u);
  const auto* cleared = plt::ArgsOf<CTreeClearPlaceholderMsg>(got[0]);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->node, ls);

  // A running comparison is handed back as it is, or let go with flag 1.
  list.m_bAllowRetrieve = true;
  list.m_bActive = true;
  EXPECT_EQ(onWorker(1), nullptr);
  kept = onWorker(0);
  EXPECT_EQ(kept, &list);
  m_app->Close(kept, nullptr, 0);
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
  m_app->SetWnd(nullptr);
}

TEST_F(OpenNodesTest, ClearingAVirtualFolderDropsItsItemsAndTabs) {
  NODE* ls = Table(3, 4);
  ls->SetRsType(0, RSTYPE::TABLELS);
  ls->SetVirtualChildrenPopulated(true);
  NODE* a = Table(10, 11);
  NODE* b = Table(12, 13);
  NODE* folder = m_d.tree.Own(NODE(NODETYPE::COMPARISON_FOLDER));
  m_d.tree.m_mapChildren[ls] = {a, folder, b};
  m_app->ClearVirtualContents(ls, NODETYPE::RESULTSET);
  EXPECT_FALSE(ls->IsVirtualChildrenPopulated());
  EXPECT_EQ(m_d.tree.m_mapChildren[ls], (std::vector<NODE*>{folder}));
  ASSERT_EQ(m_d.tabs.m_vDeletedNodes.size(), 1u);
  EXPECT_EQ(m_d.tabs.m_vDeletedNodes[0], (std::vector<NODE*>{a, b}));
  ASSERT_NE(ls->GetVirtualChildren(), nullptr);
  EXPECT_EQ(ls->GetVirtualChildren()->size(), 1u);
  EXPECT_TRUE(ls->GetVirtualChildren()->count(folder));
}

TEST_F(OpenNodesTest, DropTargetsAreFoundByTheirLiveWindow) {
  struct Target : IOstrelDropTarget {
    plt::WindowId wnd = 0;
    plt::WindowId GetDropWnd() const override { return wnd; }
  };
  auto window = std::make_unique<mmntest::TestTree>();
  Target a, b, none;
  a.wnd = b.wnd = window->GetSafeHwnd();
  EXPECT_EQ(m_app->RegisterDropTarget(nullptr), 0);
  EXPECT_EQ(m_app->RegisterDropTarget(&none), 0);
  EXPECT_EQ(m_app->RegisterDropTarget(&a), 1);
  EXPECT_EQ(m_app->RegisterDropTarget(&b), 0) << "one target per window";
  EXPECT_EQ(m_app->GetDropTarget(a.wnd), &a);
  EXPECT_EQ(m_app->GetDropTarget(0), nullptr);
  EXPECT_EQ(m_app->RevokdeDropTarget(&none), 0);
  EXPECT_EQ(m_app->RevokdeDropTarget(&a), 1);
  EXPECT_EQ(m_app->RevokdeDropTarget(&a), 0);
  EXPECT_EQ(m_app->RegisterDropTarget(&b), 1);
  // A window that is gone finds nothing and revokes nothing.
  window.reset();
  EXPECT_EQ(m_app->GetDropTarget(b.wnd), nullptr);
  EXPECT_EQ(m_app->RevokdeDropTarget(&b), 0);

  auto* pane = reinterpret_cast<CWndOstrelLogTask*>(&a);
  m_app->AddWndLogTask(pane);
  m_app->AddWndLogTask(pane);
  EXPECT_EQ(m_app->GetWndLogTaskCount(), 1u);
  EXPECT_TRUE(m_app->RemoveWndLogTask(pane));
  EXPECT_FALSE(m_app->RemoveWndLogTask(pane));
}

}  // namespace
