// A folder of table pairs, PostgreSQL against MariaDB, compared by the
// folder's comparison tree through the table facades: bounded helpers, each
// item's counts against a comparison of its pair alone, the task's log and
// messages, the items view after the run, and the run log.
#include <algorithm>
#include <chrono>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/datatreefixture.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmptabledata.h"

namespace {

using datatree::DataTreeTest;
using datatree::PairCounts;
using datatree::PairOf;

TEST_P(DataTreeTest, TenPairsRunAtMostThreeAtOnceAndEndWithTheCountsOfEachPairAlone) {
  std::vector<PairCounts> alone;
  for (int i = 0; i < 10; ++i) {
    alone.push_back(CompareAlone(m_items[size_t(i)]));
    const PairCounts want = PairOf(i);
    EXPECT_EQ(alone.back().new0, want.new0) << i;
    EXPECT_EQ(alone.back().new1, want.new1) << i;
    EXPECT_EQ(alone.back().dif, want.dif) << i;
    EXPECT_EQ(alone.back().same, want.same) << i;
  }
  OpenFolder();
  if (HasFatalFailure()) return;
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(3), 0);
  m_tree->m_nHold = 3;
  Exec("insert into ostrel_run (node_no, run_status_cd) values (7000, 'PENDING')");
  const int32_t run = std::stoi(Scalar("select max(run_oid) from ostrel_run"));

  EXPECT_EQ(RunTask(run), 0u) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->Max(), 3);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->GetErrorCount(), 0);
  for (int i = 0; i < 10; ++i) {
    const PairCounts got = TreeCounts(m_items[size_t(i)]);
    EXPECT_EQ(got.new0, alone[size_t(i)].new0) << i;
    EXPECT_EQ(got.new1, alone[size_t(i)].new1) << i;
    EXPECT_EQ(got.dif, alone[size_t(i)].dif) << i;
    EXPECT_EQ(got.same, alone[size_t(i)].same) << i;
  }
  EXPECT_TRUE(m_log.Has("items task is starting")) << m_log.Dump();
  EXPECT_TRUE(m_log.Has("task is complete, 10 item(s) processed")) << m_log.Dump();
  const auto task = m_wnd.Of({COstrelCmpTree::WM_TASK_BEGIN, COstrelCmpTree::WM_TASK_END});
  ASSERT_EQ(task.size(), 2u);
  EXPECT_EQ(task[0].message, COstrelCmpTree::WM_TASK_BEGIN);
  EXPECT_EQ(task[1].message, COstrelCmpTree::WM_TASK_END);
  EXPECT_EQ(task[1].wParam, 0u);
  EXPECT_FALSE(task[1].taskRunning);

  // "Different" lists exactly the items with differing rows, in node order.
  m_tree->SetRowFilter(cmptreefilter::ROW_DIF, 2);
  Pump([&] { return !m_tree->IsRowFilterRunning(); });
  std::vector<NODE*> want;
  for (int i = 0; i < 10; ++i)
    if (PairOf(i).dif) want.push_back(m_items[size_t(i)]);
  std::vector<NODE*> shown;
  for (int64_t id : m_tree->GetVisibleList()) shown.push_back(m_tree->GetDo().GetNode(id));
  EXPECT_EQ(shown, want);
  EXPECT_EQ(m_tree->GetFilteredRowCount(), 10u - want.size());
  // The Different counter's tooltip, as the view asks it of the item: the
  // names of those items, one a line, no more than asked for.
  for (uint32_t most : {uint32_t(-1), uint32_t(2)}) {
    std::ostringstream tip;
    static_cast<COstrelBase*>(m_tree)->GetRowCounterToolTipText(cmptreefilter::ROW_DIF, tip, most);
    std::string names;
    for (size_t i = 0; i < want.size() && i < most; ++i) names += (i ? "\n" : "") + want[i]->GetNodeName();
    EXPECT_EQ(tip.str(), names) << most;
  }

  // The run log: a row per item, Pending at the start and completed by the
  // item's own comparison under the run's id, a side row per side, then the
  // tree's counts.
  const std::string where = " where run_oid = " + std::to_string(run);
  EXPECT_EQ(Count("ostrel_comparison_run" + where), 10) << m_hub->Dump();
  EXPECT_EQ(Count("ostrel_comparison_run" + where + " and run_status_cd like 'COMPLETE%'"), 10);
  EXPECT_EQ(Count("ostrel_comparison_run" + where + " and row_count_dif > 0"), static_cast<int>(want.size()));
  EXPECT_EQ(Count("ostrel_comparison_run_side" + where), 20);
  EXPECT_EQ(Scalar("select item_count from ostrel_node_run" + where), "10");
  EXPECT_EQ(Scalar("select item_complete from ostrel_node_run" + where), "10");
  EXPECT_EQ(Scalar("select item_error from ostrel_node_run" + where), "0");
  EXPECT_EQ(Scalar("select item_not_compared from ostrel_node_run" + where), "0");
  // Items with differences of any kind: rows that differ or rows on one side only.
  int differing = 0;
  for (int i = 0; i < 10; ++i) differing += PairOf(i).dif > 0 || PairOf(i).new0 > 0 || PairOf(i).new1 > 0;
  EXPECT_EQ(Scalar("select has_row_dif from ostrel_node_run" + where), std::to_string(differing));
  EXPECT_EQ(Scalar("select has_row_same from ostrel_node_run" + where),
            std::to_string(m_tree->GetHasRowSameDifCount(1)));
  EXPECT_EQ(Count("ostrel_node_run_side" + where), 2);
  for (int s : {0, 1}) {
    int withNew = 0;
    for (int i = 0; i < 10; ++i) withNew += (s ? PairOf(i).new1 : PairOf(i).new0) > 0;
    EXPECT_EQ(m_tree->GetHasRowNewCount(s), withNew);
    EXPECT_EQ(Scalar("select has_row_new from ostrel_node_run_side" + where +
                     " and rs_oid = " + std::to_string(m_folder->GetRsOid(s))),
              std::to_string(withNew));
  }
}

// While an item compares, its row shows what its data comparison is doing
// and how far it has got, the tree is busy, and the item is not cleared.
TEST_P(DataTreeTest, ARunningItemShowsItsTaskAndProgress) {
  OpenFolder();
  if (HasFatalFailure()) return;
  std::mutex lock;
  std::map<std::string, std::pair<std::string, int32_t>> seen;  // item: task, progress
  std::atomic<int> busy{0}, idle{0};  // the tree as its items run
  std::atomic<NODE*> cleared{nullptr};
  m_tree->m_fnFirstDifference = [&](COstrelBase* item) {
    ++(m_tree->IsBusy() ? busy : idle);
    // A running item is not cleared: the user is told so.
    NODE* none = nullptr;
    if (cleared.compare_exchange_strong(none, item->GetNode())) m_tree->ClearComparisons({item->GetNode()}, 1);
    const int64_t row = m_tree->GetItemRowID(item->GetNode());
    GETTEXT text;
    const char* task = m_tree->GetDo().GetCompTaskCaption(uint64_t(row), text);
    SQLLEN ind = 0;
    const int32_t progress = m_tree->GetDo().GetCompPercentDone(uint64_t(row), ind);
    std::lock_guard g(lock);
    seen[item->GetNode()->GetNodeName()] = {task ? task : "<null>", ind < 0 ? -9 : progress};
  };
  EXPECT_EQ(RunTask(-1), 0u) << m_log.Dump() << m_hub->Dump();
  m_tree->m_fnFirstDifference = nullptr;
  // Busy while its task runs, and no longer once it has ended.
  EXPECT_GT(busy.load(), 0);
  EXPECT_EQ(idle.load(), 0);
  EXPECT_FALSE(m_tree->IsBusy());
  ASSERT_NE(cleared.load(), nullptr);
  // Told on the item's thread: into the logs that thread writes to.
  EXPECT_TRUE(m_log.Has("Can not clear") || m_hub->Has("Can not clear")) << m_log.Dump() << m_hub->Dump();
  const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(cleared.load()));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->task_status, &TASK_STATUS::Complete);
  EXPECT_TRUE(row->compared);
  std::lock_guard g(lock);
  ASSERT_FALSE(seen.empty());
  for (const auto& [name, got] : seen) {
    EXPECT_NE(got.first, "<null>") << name;
    EXPECT_FALSE(got.first.empty()) << name;
    EXPECT_GE(got.second, 0) << name << " " << got.first;
    EXPECT_LE(got.second, 100) << name;
  }
}

// A stop that comes while a helper is starting its item (its comparison is
// being opened) keeps that item pending: a resume compares it, as it does
// the items not started yet; nothing ends as an error that never ran.
TEST_P(DataTreeTest, AStopWhileItemsStartLeavesThemPendingAndAResumeComparesThem) {
  OpenFolder();
  if (HasFatalFailure()) return;
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(3), 0);
  // The comparison of the fifth item is made on its helper: the task is told
  // to stop right then, as a stop from outside would find it.
  const tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
  NODE* stopAt = m_items[4];
  tagCmpCtors stopping = ctors;
  stopping.m_fnFcd = [ctors, stopAt](COstrelAppFcd* owner, NODE* node, const SYNCID& kind) -> COstrelBase* {
    CQVThread* helper = CQVThread::GetWorkerThread();
    if (node && node->ResultSetCmp(*stopAt) == 0 && helper && helper->GetParentThread())
      helper->GetParentThread()->SignalStop();
    return ctors.m_fnFcd(owner, node, kind);
  };
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, stopping);
  const uint32_t stopped = RunTask(-1);
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
  EXPECT_EQ(stopped, uint32_t(COstrelCmpTree::RC_STOPPED)) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->GetErrorCount(), 0) << m_log.Dump() << m_hub->Dump();
  EXPECT_FALSE(m_hub->HasMsg("Failed to start comparison")) << m_hub->Dump();
  EXPECT_GT(m_tree->GetPendingCount(), 0);

  // Resumed, every item is compared, the stopped one too.
  for (int resume = 0; resume < 2 && m_tree->GetCompleteCount() < 10; ++resume) {
    m_wnd.m_pTask = nullptr;
    CQVThread* thread = nullptr;
    ASSERT_EQ(m_tree->StartTask({}, false, &thread, -1, 0), 0) << m_hub->Dump();
    ASSERT_NE(thread, nullptr);
    m_wnd.m_pTask = thread;
    Pump([&] { return !thread->IsRunning(); });
    m_tree->WaitTaskThread();
    EXPECT_EQ(thread->GetExitCode(), 0u) << m_log.Dump() << m_hub->Dump();
  }
  EXPECT_EQ(m_tree->GetCompleteCount(), 10) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->GetErrorCount(), 0);
}

// An item whose table is missing fails, and a task with a failed item has
// failed: its result, the tree's counts and the run's rows say so; no row
// of the run stays pending.
TEST_P(DataTreeTest, AnItemThatCannotBeComparedFailsTheTaskAndItsRunRowsSaySo) {
  NODE* missing = AddItem("cobtree_absent_" + std::to_string(getpid()),
                          tagSchemObject("", ServerSides() ? "public" : "", "cobtree_absent"),
                          tagSchemObject("", "", "cobtree_absent"));
  OpenFolder();
  if (HasFatalFailure()) return;
  Exec("insert into ostrel_run (node_no, run_status_cd) values (7000, 'PENDING')");
  const int32_t run = std::stoi(Scalar("select max(run_oid) from ostrel_run"));

  EXPECT_EQ(RunTask(run), uint32_t(-1)) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->GetCompleteCount(), 10) << m_log.Dump() << m_hub->Dump();
  EXPECT_EQ(m_tree->GetErrorCount(), 1);
  const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(missing));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->task_status, &TASK_STATUS::ERR);
  EXPECT_TRUE(m_log.Has("task exited with error(s), 11 item(s) processed")) << m_log.Dump();

  const std::string where = " where run_oid = " + std::to_string(run);
  EXPECT_EQ(Count("ostrel_comparison_run" + where), 11) << m_hub->Dump();
  EXPECT_EQ(Count("ostrel_comparison_run" + where + " and run_status_cd = 'PENDING'"), 0) << m_hub->Dump();
  EXPECT_EQ(Count("ostrel_comparison_run" + where + " and run_status_cd = 'ERROR' and cmprsn_oid = " +
                  std::to_string(m_cmprsn[missing])),
            1);
  EXPECT_EQ(Scalar("select item_complete from ostrel_node_run" + where), "10");
  EXPECT_EQ(Scalar("select item_error from ostrel_node_run" + where), "1");
}

// Each column the items view names as sortable orders the compared items by
// its values, largest first when descending; ties keep the items' order.
TEST_P(DataTreeTest, EachSortableColumnOrdersTheItemsByItsValues) {
  OpenFolder();
  if (HasFatalFailure()) return;
  ASSERT_EQ(RunTask(-1), 0u) << m_log.Dump() << m_hub->Dump();
  std::vector<std::string> names;
  ASSERT_EQ(COstrelCmpTree::GetSortColumns(names), 15);
  ASSERT_EQ(names.front(), "Name");
  ASSERT_EQ(names.back(), "Status");
  // What each count column holds for pair i, of those a pair's counts decide.
  const std::map<std::string, std::function<int64_t(int)>> values = {
      {"New 1", [](int i) { return PairOf(i).new0; }},       {"New 2", [](int i) { return PairOf(i).new1; }},
      {"Different", [](int i) { return PairOf(i).dif; }},    {"Same", [](int i) { return PairOf(i).same; }},
      {"Rows 1", [](int i) { return 5 + PairOf(i).new0; }}, {"Rows 2", [](int i) { return 5 + PairOf(i).new1; }},
  };
  std::map<const NODE*, int> index;
  for (int i = 0; i < int(m_items.size()); ++i) index[m_items[size_t(i)]] = i;
  auto order = [&](const std::string& name, bool ascending) {
    m_tree->SetRowSort({tagSortBy(name.c_str(), ascending)});
    EXPECT_TRUE(Pump([&] { return !m_tree->IsSortRunning(); }));
    std::vector<int> got;
    for (int64_t id : m_tree->GetVisibleList()) got.push_back(index.at(m_tree->GetDo().GetNode(id)));
    return got;
  };
  for (const std::string& name : names) {
    auto v = values.find(name);
    if (v == values.end()) continue;
    for (bool ascending : {false, true}) {
      SCOPED_TRACE(name + (ascending ? " ascending" : " descending"));
      std::vector<int> want(m_items.size());
      for (size_t i = 0; i < want.size(); ++i) want[i] = int(i);
      std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
        return ascending ? v->second(a) < v->second(b) : v->second(a) > v->second(b);
      });
      EXPECT_EQ(order(name, ascending), want);
    }
  }
  // By name, descending: the last item first.
  std::vector<int> reversed(m_items.size());
  for (size_t i = 0; i < reversed.size(); ++i) reversed[i] = int(reversed.size() - 1 - i);
  EXPECT_EQ(order("Name", false), reversed);
}

// An item the tree keeps takes part in the tree while the user edits its
// column settings: leaving its differing column out of the comparison
// recompares the column, the item is active meanwhile and complete again
// after, its row counts the ignored column (and the tree an item with
// one), and its live counts no longer find the rows different.
TEST_P(DataTreeTest, AnIgnoredColumnOfAKeptItemIsRecomparedAndCountedInItsRow) {
  OpenFolder();
  if (HasFatalFailure()) return;
  ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd(KEEP_CMP_OBJ::YES.GetCD()), 0);
  ASSERT_EQ(RunTask(-1), 0u) << m_log.Dump() << m_hub->Dump();
  NODE* n = m_items[1];  // a row differs in v
  ASSERT_EQ(TreeCounts(n).dif, PairOf(1).dif);
  const int64_t id = m_tree->GetItemRowID(n);
  const CDOstrelCmpTree& d = m_tree->GetDo();
  ASSERT_NE(d.GetRow(id)->cmp, nullptr);
  auto* fcd = dynamic_cast<COstrelCmpTableFcd*>(d.GetRow(id)->cmp);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  COstrelCmpSettings* settings = data->GetColSettings();
  ASSERT_NE(settings, nullptr) << m_hub->Dump();
  uint64_t v = 0;
  while (v < settings->GetItemCountBase() && std::string(settings->GetRowFromItemID(0, v)->column_name) != "v") ++v;
  ASSERT_LT(v, settings->GetItemCountBase());
  SQLLEN ind = 0;
  EXPECT_NE(d.GetCompColCountIgnore(uint64_t(id), ind), 1);
  EXPECT_EQ(m_tree->GetHasColIgnoreCount(), 0);

  std::atomic<bool> activeDuring{false};
  m_tree->m_fnRecompareColBegin = [&](COstrelBase*) {
    const auto* row = m_tree->GetDo().GetRow(id);
    activeDuring = row && row->task_status == &TASK_STATUS::ACTIVE;
  };
  data->SetSettingsCmp(settings);
  uint32_t flags = 0;
  EXPECT_GE(settings->OnCpIgnore(0, {v}, true, flags), 0) << m_hub->Dump();
  EXPECT_TRUE(Pump([&] { return !data->IsRecompareColRunning() && d.GetRow(id)->task_status != &TASK_STATUS::ACTIVE; }));
  data->SetSettingsCmp(nullptr);
  m_tree->m_fnRecompareColBegin = nullptr;
  EXPECT_TRUE(activeDuring.load());
  EXPECT_EQ(d.GetRow(id)->task_status, &TASK_STATUS::Complete);
  EXPECT_EQ(d.GetCompColCountIgnore(uint64_t(id), ind), 1);
  EXPECT_NE(ind, SQLLEN(tagTreeCounter::NULL_IND));
  EXPECT_EQ(m_tree->GetHasColIgnoreCount(), 1);
  EXPECT_EQ(TreeCounts(n).dif, 0);
}

// The application tells a folder's facade of its node events; the facade
// hands them to its tree, which takes items out and in on its own workers.
// A second change is told while the worker of the first has ended but was
// not waited for: the tree drops that worker as it starts the next.
TEST_P(DataTreeTest, NodeEventsToldToTheFolderFacadeMoveTheTreesItems) {
  OpenFolder();
  if (HasFatalFailure()) return;
  auto* fcd = dynamic_cast<COstrelCmpObjAncFcd*>(m_folderFcd);
  ASSERT_NE(fcd, nullptr);
  const uint64_t all = m_items.size();
  ASSERT_EQ(m_tree->GetAllCount(), all);
  // Node events reach an initialised tree only.
  ASSERT_EQ(m_tree->InitForSchedulerTask(), 0) << m_hub->Dump();
  ASSERT_TRUE(m_tree->IsInitialized());
  ASSERT_EQ(m_tree->GetAllCount(), all);

  // Ignoring a node takes its item out; clearing the mark brings it back.
  NODE* x = m_items[3];
  x->SetIgnoreMark(0, 1);
  ASSERT_TRUE(x->IsObjectIgnore());
  NodeList ignored{x};
  fcd->OnObjectIgnoreChange(ignored);
  EXPECT_TRUE(ignored.empty());
  EXPECT_EQ(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetAllCount(), all - 1);
  x->SetIgnoreMark(0, 0);
  NodeList cleared{x};
  fcd->OnObjectIgnoreChange(cleared);
  EXPECT_TRUE(cleared.empty());
  EXPECT_NE(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetAllCount(), all);

  // A renamed item comes back in a fresh row, on the tree's worker.
  NODE* y = m_items[4];
  const int refs = y->GetRefCount();
  const int64_t first = m_tree->GetItemRowID(y);
  ASSERT_NE(first, -1);
  NODE before(*y);
  y->SetNodeName("renamed");
  fcd->OnNodeItemChange(y, &before);
  int64_t second = -1;
  ASSERT_TRUE(Pump([&] {
    second = m_tree->GetItemRowID(y);
    return second != -1 && second != first && y->GetRefCount() == refs;
  })) << second << " " << y->GetRefCount() << " " << refs;
  // The worker has given its use back; let it end, unwaited, before the next.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  NODE renamed(*y);
  y->SetNodeName(before.GetNodeName());
  fcd->OnNodeItemChange(y, &renamed);
  m_tree->WaitNodeThreads();
  const int64_t third = m_tree->GetItemRowID(y);
  EXPECT_NE(third, -1);
  EXPECT_NE(third, second);
  EXPECT_EQ(m_tree->GetDo().GetRow(first), nullptr);
  EXPECT_EQ(m_tree->GetDo().GetRow(second), nullptr);
  EXPECT_EQ(m_tree->GetAllCount(), all);
  EXPECT_EQ(y->GetRefCount(), refs);

  // A stop that spares scheduled items still stops a tree that no schedule runs.
  CQVThread* task = nullptr;
  ASSERT_EQ(m_tree->StartTask({}, true, &task, -1, 0), 0) << m_hub->Dump();
  ASSERT_NE(task, nullptr);
  m_wnd.m_pTask = task;
  fcd->StopThreads(COstrelCmpObjAncFcd::STOP_SPARE_SCHEDULED);
  EXPECT_TRUE(Pump([&] { return !task->IsRunning(); }));
  m_tree->WaitTaskThread();
  EXPECT_EQ(task->GetExitCode(), uint32_t(COstrelCmpTree::RC_STOPPED)) << m_log.Dump();
  EXPECT_FALSE(m_tree->IsActive());
}

// A table facade answers whether a side may be updated as its table
// comparison does, side by side, as the comparison's own setting changes.
TEST_P(DataTreeTest, ATableFacadeAllowsUpdatesAsItsComparisonDoes) {
  NODE* n = m_items[0];
  std::unique_ptr<COstrelBase> item(SYNCID::CMPTABLE_FCD.CreateCmpObjFcd(n));
  auto* fcd = dynamic_cast<COstrelCmpTableFcd*>(item.get());
  ASSERT_NE(fcd, nullptr);
  ASSERT_EQ(fcd->Set(n, 0), 0) << m_hub->Dump();
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_NE(data, nullptr);
  for (int s : {0, 1}) EXPECT_EQ(fcd->GetEffectivePropertyAllowUpdate(s), data->GetEffectivePropertyAllowUpdate(s));
  ASSERT_EQ(data->UpdatePropertyAllowUpdate(1, false, false), 0) << m_hub->Dump();
  EXPECT_FALSE(data->GetEffectivePropertyAllowUpdate(1));
  EXPECT_FALSE(fcd->GetEffectivePropertyAllowUpdate(1));
  EXPECT_EQ(fcd->GetEffectivePropertyAllowUpdate(0), data->GetEffectivePropertyAllowUpdate(0));
  ASSERT_EQ(data->UpdatePropertyAllowUpdate(1, true, false), 0) << m_hub->Dump();
  EXPECT_TRUE(data->GetEffectivePropertyAllowUpdate(1));
  EXPECT_TRUE(fcd->GetEffectivePropertyAllowUpdate(1));
  fcd->Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, DataTreeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
