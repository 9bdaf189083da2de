// A comparison tree's life around its items: what refuses an initialisation,
// what a new binding or a reset leaves, binding from the set-node thread,
// items whose comparison is already open when they join, and the counts
// under many threads of compares, clears, additions and removals.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/cmptreelock.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"

namespace lifetest {

// A data comparison as the application may hold it open when its item
// joins: compared inline with its row counts, or with its main thread busy.
class OpenItemCmp : public treetest::ItemCmp {
 public:
  void MarkCompared(int64_t new0, int64_t new1, int64_t dif, int64_t same) {
    SetInline(true);
    StartCounters(true, 1);
    const int64_t news[2] = {new0, new1};
    AddInlineRowCounts(news, dif, same);
    for (int side = 0; side < 2; ++side) AddInlineKeptCount(side, news[side]);
    AddInlineKeptCount(2, dif);
    AddInlineKeptCount(3, same);
    SetRetrieved(true);
    SetCompared(true);
  }
  CCmpLock& MainLock() const { return m_lockMain; }
};

// The list comparison of a folder of virtual items: its results carry the
// items' nodes, and its retrieve ends at once.
class ListCmp : public treetest::ItemCmp {
 public:
  using treetest::ItemCmp::Retrieve;
  ListCmp() { ReserveResults(8); }
  ~ListCmp() override {
    if (m_thread) m_thread->Join();
    SetNode(nullptr);
  }
  // An object found on side 0 and, when both, on side 1.
  void Add(NODE* node, bool both) {
    tagCmpResult r(0, both ? 0 : -1);
    r.SetNode(node);
    AppendResult(r, true);
  }
  COstrelBase* GetObjectFcd() const override { return m_pFcd; }
  int32_t Set(NODE* node, uint32_t) override {
    SetNode(node);
    return 0;
  }
  bool AllowRetrieve() const override { return true; }
  int32_t Retrieve(NODE*, plt::Event* go, CQVThread** thread, uint32_t) override {
    ++m_nRetrieves;
    if (m_thread) m_thread->Join();
    m_thread = std::make_unique<CQVThread>(
        [](void* p) -> uint32_t {
          static_cast<plt::Event*>(p)->Wait();
          return 0;
        },
        go, nullptr, 0);
    if (!CreateThreadSuspend(m_thread.get(), false)) return -1;
    m_thread->Resume();
    *thread = m_thread.get();
    return 0;
  }
  COstrelBase* m_pFcd = nullptr;
  std::atomic<int> m_nRetrieves{0};

 private:
  std::unique_ptr<CQVThread> m_thread;
};

// Every count of the tree, by name.
std::vector<std::pair<std::string, int32_t>> AllCounts(const COstrelCmpTree& t) {
  std::vector<std::pair<std::string, int32_t>> out;
  for (const TASK_STATUS* s : TASK_STATUS::GetValues()) out.push_back({s->GetDescription(), t.GetTaskStatusCount(*s)});
  out.push_back({"continuable", t.GetContinuableCount()});
  out.push_back({"not compared", t.GetNotComparedCount()});
  out.push_back({"no rows", t.GetHasRowNone()});
  out.push_back({"column ignore", t.GetHasColIgnoreCount()});
  for (int side = 0; side < 2; ++side) {
    const std::string s = " " + std::to_string(side);
    out.push_back({"new" + s, t.GetHasRowNewCount(side)});
    out.push_back({"same/dif" + s, t.GetHasRowSameDifCount(side)});
    out.push_back({"updates error" + s, t.GetHasRowUpdatesErrorCount(side)});
    out.push_back({"column new" + s, t.GetHasColNewCount(side)});
    out.push_back({"column exclude" + s, t.GetHasColExcludeCount(side)});
    for (int type = 0; type < 3; ++type) {
      out.push_back({"upd" + s + "/" + std::to_string(type), t.GetHasRowUpdCount(side, type)});
      out.push_back({"upd error" + s + "/" + std::to_string(type), t.GetHasRowUpdErrorCount(side, type)});
    }
  }
  return out;
}

}  // namespace lifetest

using lifetest::OpenItemCmp;

class CmpTreeLifeTest : public treetest::TreeTest {
 protected:
  void TearDown() override {
    if (m_bCtors) SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    TreeTest::TearDown();
  }
  // Items' comparisons are the given objects, opened at the application.
  COstrelBase* OpenAtApplication(NODE* node, OpenItemCmp* cmp) {
    if (!m_bCtors) {
      m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
      m_bCtors = true;
    }
    s_pNext = cmp;
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID&) -> COstrelBase* {
      return std::exchange(s_pNext, nullptr);
    };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
    return kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0));
  }
  static inline OpenItemCmp* s_pNext = nullptr;
  tagCmpCtors m_saved;
  bool m_bCtors = false;
};

TEST_P(CmpTreeLifeTest, OnlyAnEnabledTreeOnAComparisonRootInitialises) {
  NODE* bare = Own(new NODE(NODETYPE::COMPARISON_FOLDER));  // no workspace facade
  bare->SetRsOid(0, 1);
  bare->SetRsOid(1, 2);
  NODE* oneSided = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
  oneSided->SetRsOid(0, 1);
  oneSided->SetRsOid(1, -1);
  oneSided->AcquireFcd(&m_fcd);
  NODE* virtualNode = Item("virtual", 900);
  virtualNode->SetVirtual(true);
  struct Case {
    const char* what;
    NODE* node;
    bool enable;
    int32_t rc;
  } cases[] = {
      {"not enabled", m_folder, false, -1},
      {"a node without workspace facade", bare, true, -1},
      {"a node without the second side", oneSided, true, -1},
      {"a virtual node", virtualNode, true, -1},
      {"the folder", m_folder, true, 0},
  };
  for (const Case& c : cases) {
    m_tree->Enable(c.enable);
    ASSERT_GE(m_tree->Set(c.node, 0), 0) << c.what;
    m_hub->Clear();
    EXPECT_EQ(m_tree->InitNodeThread(nullptr), c.rc) << c.what;
    if (c.rc == 0) {
      EXPECT_EQ(m_tree->WaitInitThread(), 0) << c.what;
    }
    EXPECT_EQ(m_tree->IsInitialized(), c.rc == 0) << c.what;
    // A scheduled task's preparation says why it cannot start.
    if (c.rc < 0 && c.enable) {
      EXPECT_EQ(m_tree->InitForSchedulerTask(), -1) << c.what;
      EXPECT_TRUE(Told("Failed to initialize items view for item")) << c.what << "\n" << AllMessagesText();
    }
  }
  // Initialised already: nothing to do.
  EXPECT_EQ(m_tree->InitNodeThread(nullptr), 1);
  EXPECT_EQ(m_tree->InitForSchedulerTask(), 0);
}

TEST_P(CmpTreeLifeTest, ANewBindingOrAResetLeavesNoRowAndEveryCountAtZero) {
  NODE* other = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
  other->SetNodeNoField(m_folder->GetNodeNo() + 500);
  other->SetRsOid(0, 1);
  other->SetRsOid(1, 2);
  other->AcquireFcd(&m_fcd);
  for (const char* how : {"new binding", "reset"}) {
    m_owner.m_pNode = m_folder;
    BindAndAdmit();
    // Items with every kind of mark.
    treetest::ItemCmp a, b;
    a.m_nColNew[0] = 2;
    a.m_nColIgnore = 1;
    a.m_nColExclude[1] = 3;
    a.m_bContinue = true;
    m_tree->OnCompareBegin(&a, m_items[0], nullptr, false);
    m_tree->OnFirstNew(&a, nullptr, 1);
    m_tree->OnFirstDifference(&a, nullptr);
    m_tree->OnFirstUpdate(&a, nullptr, 0, SYNCITEM_UPDTYPE::Ins);
    m_tree->OnFirstUpdateError(&a, nullptr, 1, SYNCITEM_UPDTYPE::Del);
    m_tree->OnCompareEnding(&a, nullptr, COstrelCmpTree::RC_STOPPED);
    m_tree->OnCompareBegin(&b, m_items[1], nullptr, false);  // stays active
    ExpectCountsMatchMarks();
    int nonZero = 0;
    for (const auto& [name, value] : lifetest::AllCounts(*m_tree)) nonZero += value != 0;
    ASSERT_GE(nonZero, 10) << how;

    if (std::string(how) == "reset")
      m_tree->ResetData();
    else
      ASSERT_EQ(m_tree->Set(other, 0), 0);
    for (const auto& [name, value] : lifetest::AllCounts(*m_tree)) EXPECT_EQ(value, 0) << how << ": " << name;
    EXPECT_EQ(m_tree->GetAllCount(), 0u) << how;
    EXPECT_EQ(m_tree->GetDo().RowCount(), 0u) << how;
    EXPECT_TRUE(m_tree->GetVisibleList().empty()) << how;
    EXPECT_EQ(m_tree->GetActiveRowID(&b), -1) << how;
    for (NODE* n : m_items) EXPECT_EQ(n->GetRefCount(), 1) << how << " " << n->GetNodeName();
    // The ended compare of the item that has gone changes nothing.
    m_tree->OnCompareEnding(&b, nullptr, 0);
    EXPECT_EQ(m_tree->GetCompleteCount(), 0) << how;
    m_tree->Enable(false);
    ASSERT_EQ(m_tree->Set(nullptr, 0), 0);
  }
}

TEST_P(CmpTreeLifeTest, BindingOnTheSetNodeThreadEndsWithItsLastMessage) {
  m_wnd.Clear();
  ASSERT_EQ(m_tree->SetNodeThread(m_folder, 0), 0);
  ASSERT_TRUE(m_wnd.WaitFor(COstrelCmpTree::WM_SET_DONE, 0));
  std::vector<treetest::OwnerWindow::Got> binding;
  for (const auto& g : m_wnd.All())
    if (g.message == COstrelCmpTree::WM_SET_BEGIN || g.message == COstrelCmpTree::WM_SET_END ||
        g.message == COstrelCmpTree::WM_SET_DONE)
      binding.push_back(g);
  ASSERT_EQ(binding.size(), 3u);
  const auto* begin = plt::ArgsOf<CCmpSetBeginMsg>(binding[0].msg);
  const auto* end = plt::ArgsOf<CCmpSetEndMsg>(binding[1].msg);
  const auto* done = plt::ArgsOf<CCmpSetExitMsg>(binding[2].msg);
  ASSERT_TRUE(begin && end && done) << "the binding's notices, in order, each with its own arguments";
  EXPECT_EQ(begin->node, m_folder);
  EXPECT_EQ(end->previous, nullptr);  // the previous node: none
  EXPECT_EQ(end->cmp, nullptr);       // a tree, not a comparison
  EXPECT_EQ(done->node, m_folder);
  EXPECT_EQ(m_tree->GetNode(), m_folder);
}

TEST_P(CmpTreeLifeTest, AnItemWhoseComparisonIsOpenJoinsWithItsState) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  auto* withDif = new OpenItemCmp;
  withDif->MarkCompared(2, 0, 3, 5);
  withDif->m_nUpd[0][1] = 4;  // inserts applied on side 0
  withDif->m_nErr[1][0] = 1;  // a delete failed on side 1
  withDif->m_nColNew[0] = 1;
  auto* same = new OpenItemCmp;
  same->MarkCompared(0, 0, 0, 4);
  auto* empty = new OpenItemCmp;
  empty->MarkCompared(0, 0, 0, 0);
  auto* running = new OpenItemCmp;
  COstrelBase* opened[4] = {OpenAtApplication(m_items[0], withDif), OpenAtApplication(m_items[1], same),
                            OpenAtApplication(m_items[2], empty), OpenAtApplication(m_items[3], running)};
  for (COstrelBase* o : opened) ASSERT_NE(o, nullptr);
  // The running one's main thread is being started elsewhere.
  std::atomic<bool> held{false}, release{false};
  std::thread starter([&] {
    running->MainLock().lock();
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running->MainLock().unlock();
  });
  while (!held) std::this_thread::yield();
  EXPECT_EQ(m_tree->AddNodeThread(Uses(m_items)), 0u);
  release = true;
  starter.join();

  CDOstrelCmpTree& d = m_tree->GetDo();
  struct Case {
    int item;
    const TASK_STATUS* status;
    bool compared, dif, same, new0;
  } cases[] = {
      {0, &TASK_STATUS::Complete, true, true, false, true},
      {1, &TASK_STATUS::Complete, true, false, true, false},
      {2, &TASK_STATUS::PENDING, false, false, false, false},  // compared without rows
      {3, &TASK_STATUS::ACTIVE, false, false, false, false},
      {4, &TASK_STATUS::PENDING, false, false, false, false},  // not open
  };
  for (const Case& c : cases) {
    const auto* r = d.GetRow(m_tree->GetItemRowID(m_items[c.item]));
    ASSERT_NE(r, nullptr) << c.item;
    EXPECT_EQ(r->task_status, c.status) << c.item;
    EXPECT_EQ(bool(r->compared), c.compared) << c.item;
    EXPECT_EQ(bool(r->has_row_same_dif[0]), c.dif) << c.item;
    EXPECT_EQ(bool(r->has_row_same_dif[1]), c.same) << c.item;
    EXPECT_EQ(bool(r->has_row_new[0]), c.new0) << c.item;
  }
  // The counts captured when it joined.
  const int64_t row0 = m_tree->GetItemRowID(m_items[0]);
  int64_t ind = 0;
  EXPECT_EQ(d.GetCompRowCountNew(row0, 0, ind), 2);
  EXPECT_EQ(d.GetCompRowCountSameDif(row0, 0, ind), 3);
  EXPECT_EQ(d.GetCompRowCountSameDif(row0, 1, ind), 5);
  EXPECT_EQ(d.GetCompRowCount(row0, 0, ind), 10);
  EXPECT_EQ(d.GetCompRowCount(row0, 1, ind), 8);
  EXPECT_EQ(d.GetCompRowUpdCount(row0, 0, 1, ind), 4);
  EXPECT_EQ(m_tree->GetHasRowUpdCount(0, 1), 1);
  EXPECT_EQ(m_tree->GetHasRowUpdErrorCount(1, 0), 1);
  EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(1), 1);
  EXPECT_EQ(m_tree->GetHasColNewCount(0), 1);
  EXPECT_EQ(m_tree->GetCompleteCount(), 2);
  EXPECT_EQ(m_tree->GetActiveCount(), 1);
  EXPECT_EQ(m_tree->GetPendingCount(), 7);
  ExpectCountsMatchMarks();

  // The running compare ends as one started in its own view.
  m_tree->OnCompareEnding(running, nullptr, 0);
  EXPECT_EQ(m_tree->GetActiveCount(), 0);
  ExpectCountsMatchMarks();
  for (COstrelBase* o : opened) COstrelAppFcd::Get()->Close(o, nullptr, 0);
}

TEST_P(CmpTreeLifeTest, AFolderOfVirtualItemsIsFilledAndItsItemsJoinOnce) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  // A folder listing the tables of a schema, not filled yet.
  NODE* folder = Item("tables", 950);
  folder->SetRsType(0, RSTYPE::TABLELS);
  folder->SetRsType(1, RSTYPE::TABLELS);
  ASSERT_TRUE(folder->IsNotPopulatedVirtualParent());
  // Its list finds two tables on both sides and one on side 0 only.
  NODE* found[3];
  for (int i = 0; i < 3; ++i) {
    found[i] = Item("found" + std::to_string(i), 960 + 10 * i);
    found[i]->SetVirtual(true);
    found[i]->SetRsOid(0, -1);
    found[i]->SetRsOid(1, -1);
  }
  lifetest::ListCmp list;
  list.Add(found[0], true);
  list.Add(found[1], false);
  list.Add(found[2], true);
  static lifetest::ListCmp* s_pList = nullptr;
  s_pList = &list;
  tagCmpCtors saved = SYNCID::GetCtors(SYNCID::CMPTABLELS_FCD);
  tagCmpCtors ctors;
  ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* { return new mmntest::TestItem(kind); };
  ctors.m_fnData = [](COstrelBase* fcd) -> COstrelBase* {
    s_pList->m_pFcd = fcd;
    return s_pList;
  };
  SYNCID::SetCtors(SYNCID::CMPTABLELS_FCD, ctors);
  // Initialising a virtual item gives it its repository ids.
  int32_t nextOid = 5000;
  m_tree->SetVirtualInit([&](NODE* n) -> long {
    n->SetRsOid(0, ++nextOid);
    n->SetRsOid(1, ++nextOid);
    return 0;
  });
  // The folder, an item, and one of the folder's items reached directly too.
  m_tree->SetItemCollector([&](NODE*, std::vector<NODE*>& out) {
    for (NODE* n : {folder, m_items[0], found[2]}) {
      n->Acquire();
      out.push_back(n);
    }
  });
  tlytest::LogCapture log;
  m_tree->AddLog(&log);
  EXPECT_EQ(m_tree->InitForSchedulerTask(), 0) << AllMessagesText();
  m_tree->RemoveLog(&log);
  SYNCID::SetCtors(SYNCID::CMPTABLELS_FCD, saved);

  EXPECT_EQ(list.m_nRetrieves.load(), 1);
  EXPECT_EQ(m_tree->GetAllCount(), 3u);
  EXPECT_EQ(m_tree->GetItemRowID(folder), -1);
  EXPECT_NE(m_tree->GetItemRowID(m_items[0]), -1);
  EXPECT_NE(m_tree->GetItemRowID(found[0]), -1);
  EXPECT_EQ(m_tree->GetItemRowID(found[1]), -1);
  EXPECT_NE(m_tree->GetItemRowID(found[2]), -1);
  // Uses: the folder's own and its list comparison's (the tree's went back);
  // a found item's own, the list's and its row's.
  EXPECT_EQ(folder->GetRefCount(), 2);
  EXPECT_EQ(found[0]->GetRefCount(), 3);
  EXPECT_EQ(found[1]->GetRefCount(), 2);
  EXPECT_EQ(found[2]->GetRefCount(), 3);
  bool loading = false, initializing = false;
  for (const std::string& t : log.Texts()) {
    loading |= t.find("Loading ") != std::string::npos && t.find("tables") != std::string::npos;
    initializing |= t.find("Initializing ") != std::string::npos && t.find("found0") != std::string::npos;
  }
  EXPECT_TRUE(loading) << log.Dump();
  EXPECT_TRUE(initializing) << log.Dump();
  // The list's use was given back: nothing of it stays open.
  EXPECT_EQ(COstrelAppFcd::Get()->FindSync(SYNCID::CMPTABLELS_FCD, folder, false), nullptr);
  ExpectCountsMatchMarks();
  m_tree->ResetData();
}

TEST_P(CmpTreeLifeTest, CountsStayInLineAndAboveZeroUnderCompareClearAddAndRemove) {
  BindAndAdmit();
  std::vector<std::unique_ptr<treetest::ItemCmp>> cmps;
  for (NODE* n : m_items) {
    cmps.push_back(std::make_unique<treetest::ItemCmp>());
    cmps.back()->SetNode(n);  // a clear finds its item through the comparison's node
  }
  // A lock taken out of order is recorded here rather than ending the run.
  std::mutex breachLock;
  std::vector<std::pair<uint16_t, uint16_t>> breaches;
  cmptreelock::SetBreachHandler([&](uint16_t held, uint16_t wanted) {
    std::lock_guard g(breachLock);
    breaches.push_back({held, wanted});
  });
  std::atomic<bool> done{false};
  std::atomic<int32_t> lowest{0};
  std::thread watcher([&] {
    while (!done) {
      for (const auto& [name, value] : lifetest::AllCounts(*m_tree))
        if (value < lowest) lowest = value;
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> threads;
  for (size_t t = 0; t < m_items.size(); ++t) {
    threads.emplace_back([&, t] {
      treetest::ItemCmp& cmp = *cmps[t];
      NODE* n = m_items[t];
      for (int round = 0; round < 40; ++round) {
        m_tree->OnCompareBegin(&cmp, n, nullptr, false);
        if (round % 2) m_tree->OnFirstNew(&cmp, nullptr, round % 4 == 1 ? 0 : 1);
        if (round % 3 == 0) m_tree->OnFirstUpdateError(&cmp, nullptr, 1, SYNCITEM_UPDTYPE::Ins);
        if (round % 5 == 0) m_tree->OnFirstDifference(&cmp, nullptr);
        m_tree->OnCompareEnding(&cmp, nullptr, round % 7 == 0 ? -1 : (round % 7 == 1 ? COstrelCmpTree::RC_STOPPED : 0));
        if (round % 4 == 3) m_tree->OnClearComparison(&cmp, n, nullptr);
        if (t % 3 == 0 && round % 5 == 4) {
          NodeList gone{n};
          m_tree->OnRemoveNode(gone);
          m_tree->AddNodeThread(Uses({n}));
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  done = true;
  watcher.join();
  cmptreelock::SetBreachHandler(nullptr);
  EXPECT_TRUE(breaches.empty()) << "rank " << breaches.front().second << " under " << breaches.front().first;
  EXPECT_EQ(lowest.load(), 0);
  ExpectCountsMatchMarks();
  EXPECT_EQ(m_tree->GetAllCount(), 10u);
  EXPECT_EQ(m_tree->GetActiveCount(), 0);
  for (auto& c : cmps) c->SetNode(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeLifeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
