// Saving and synchronising a data comparison: a comparison asked to
// synchronise writes its target after the compare and re-compares equal; a
// save that deleted rows rebuilds the result list with what is still
// pending at its new indexes; saves run on their own thread with the
// notices to the owner and the window; pending updates reach the save-as
// writer; a target connection killed mid-save.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymmn/workspace/node.h"

namespace {

using namespace std::chrono_literals;

class SaveRunOwner : public cmptest::NoticeOwner {
 public:
  void OnSaveBegin(COstrelBase*, NODE*, CQVThread*) override { Note("SaveBegin"); }
  void OnSaveEnding(COstrelBase*, CQVThread*, int32_t rc) override { Note("SaveEnding " + std::to_string(rc)); }
  // Only the save notices, in order.
  std::vector<std::string> Saves() {
    std::vector<std::string> out;
    for (const std::string& n : Notes())
      if (n.rfind("Save", 0) == 0) out.push_back(n);
    return out;
  }
};

// Records what it was asked to write.
class SaveRunWriter : public IOstrelSaveUpdatesAs {
 public:
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override {
    auto& o = static_cast<SAVEUPDATES_AS_RUN&>(options);
    ++m_nCalls;
    for (int t = 0; t < 3; ++t) m_vRows[t] = o.m_vRows[t];
    m_nWhereCols = o.m_vWhereCols.size();
    return 0;
  }
  int m_nCalls = 0;
  std::vector<uint64_t> m_vRows[3];
  size_t m_nWhereCols = 0;
};

// Gives a side only so many more connections when told to (-1: any number),
// switched to autocommit when told to.
class SaveRunFcd : public cmptest::TestCmpFcd {
 public:
  CQVTr* AcquireConnection(int side, unsigned long flags) override {
    if (m_fnAcquire) m_fnAcquire(side);
    std::atomic<int>& left = m_nAllowed[side & 1];
    if (left.load() == 0) return nullptr;
    if (left.load() > 0) --left;
    CQVTr* tr = cmptest::TestCmpFcd::AcquireConnection(side, flags);
    if (tr && m_bAutoCommit && tr->SetAutoCommit(true) > 1) ADD_FAILURE() << "no autocommit";
    return tr;
  }
  std::atomic<int> m_nAllowed[2] = {-1, -1};
  std::atomic<bool> m_bAutoCommit{false};
  // Told as a side asks for its connection (a side's save thread, before it writes).
  std::function<void(int side)> m_fnAcquire;
};

// Never a paused run to continue: a request compares afresh.
class SaveRunCmp : public datacmp::DataCmp {
 public:
  explicit SaveRunCmp(COstrel* owner) : DataCmp(owner) {}
  bool AllowContinue() const override { return false; }
  // The pair's properties allow updates wherever the side may be written.
  bool GetEffectivePropertyAllowUpdate(int side) const override { return m_bAllowUpdate[side & 1] && !IsReadOnly(side); }
  bool m_bAllowUpdate[2] = {true, true};
  using COstrelCmpDyn::RetrieveInline;
};

class SaveRunTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    UseCmp(std::make_unique<SaveRunCmp>(&m_owner));
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->SetNodeName("orders");
    m_node->Acquire();
    m_cmp->SetNotifyWindow(&m_window);
  }
  void TearDown() override {
    if (m_cmp) {
      m_cmp->ClearNotifyWindow();
      m_cmp->Reset();
    }
    m_cmp.reset();
    if (m_node) m_node->Release(0);
    for (int s : {0, 1}) m_refusing.m_pPool[s] = nullptr;
    DataCmpTest::TearDown();
  }
  ::testing::AssertionResult OpenSqlite() {
    m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    return Open(*m_lite, *m_lite);
  }
  // Starts the comparison request and serves the window until it and its exit notices are done.
  int32_t RunRequest(const tagRetParam& param) {
    CQVThread* thread = nullptr;
    const size_t exits = m_window.Count(RETRIEVE::WM_SET_EXIT);
    if (m_cmp->Retrieve(m_node, nullptr, &thread, param, RETRIEVE::Start) != 0 || !thread) return -9999;
    EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
    EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_SET_EXIT) > exits; }, 60s));
    return static_cast<int32_t>(thread->GetExitCode());
  }
  // The save thread's result once it ended (it waits for no answer of the window then).
  int32_t WaitSave() {
    CQVThread* t = m_cmp->GetSaveThread();
    if (!t) return -9999;
    t->Join();
    return static_cast<int32_t>(t->GetExitCode());
  }
  static SYNCITEM_DATA AllTypes(int side, int64_t errorLimit = -1, int64_t commitInterval = -1) {
    SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[side]);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      item.SetUpdType(*t, true);
    item.m_nErrorLimit = errorLimit;
    item.m_nCommitInterval = commitInterval;
    return item;
  }
  std::string Marks(int side) {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const char c = m_cmp->GetCmpResult(i)->m_cSync[side];
      out += c ? c : '.';
    }
    return out;
  }
  std::vector<uint64_t> Pending(int side, size_t type) {
    std::vector<uint64_t> out;
    Side(side).GetPendings(type, out);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Re-compares on the calling thread: nothing new or different.
  void ExpectNoDifference() {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  }
  // The facade that can refuse new connections, over the fixture's pools.
  void UseRefusingFcd() {
    for (int s : {0, 1}) m_refusing.m_pPool[s] = m_fcd.m_pPool[s];
    m_cmp->m_pFcd = &m_refusing;
  }

  std::unique_ptr<tlytest::TestServer> m_lite;
  SaveRunOwner m_owner;
  datacmp::AckWindow m_window;
  SaveRunFcd m_refusing;
  NODE* m_node = nullptr;
};

// ---- a comparison that synchronises its target, across products -------------------------------------

class SaveRunAcrossTest : public SaveRunTest,
                          public ::testing::WithParamInterface<std::tuple<tlytest::ServerKind, tlytest::ServerKind>> {
 protected:
  // Inline, the rows stream through batches; the target's inline mask
  // decides what each batch writes and the rest is written after the run.
  void CompareAndSynchronise(bool inlineRun);
};

TEST_P(SaveRunAcrossTest, ComparisonSynchronisesItsTargetAndComparesEqualAfter) { CompareAndSynchronise(false); }

TEST_P(SaveRunAcrossTest, InlineComparisonSynchronisesItsTargetAndComparesEqualAfter) { CompareAndSynchronise(true); }

void SaveRunAcrossTest::CompareAndSynchronise(bool inlineRun) {
  tlytest::TestServer left(std::get<0>(GetParam())), right(std::get<1>(GetParam()));
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const bool oneDb = left.Kind() == right.Kind();
  // Names of this run's own: the inline and the plain case may run at once
  // (in parallel test processes) on the same servers.
  const std::string lt = tlytest::UniqueName(oneDb ? "sr_l" : "sr_t"), rt = oneDb ? tlytest::UniqueName("sr_r") : lt;
  auto ts = [](tlytest::ServerKind k, int digits) {
    const std::string d = std::to_string(digits);
    return k == tlytest::ServerKind::MariaDB ? "datetime(" + d + ")" : "timestamp(" + d + ")";
  };
  for (auto [s, t, scale, digits] : {std::tuple{0, lt, "10,2", 0}, std::tuple{1, rt, "12,4", 3}}) {
    const tlytest::ServerKind kind = s ? right.Kind() : left.Kind();
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, code varchar(20), amount numeric(" + scale +
                             "), stamp " + ts(kind, digits) + ", note varchar(30))"));
  }
  // 1 same (scale and precision differ), 2 differs by case, 3 by a NULL, 7
  // by a trailing blank, 8 by its timestamp; 4 and 6 only left (non-ASCII,
  // NULLs), 5 and 9 only right.
  ASSERT_TRUE(m_db[0].Exec("insert into " + lt +
                           " values (1, 'a', 1.5, '2024-01-02 03:04:05', 'x'), (2, 'b', 2, NULL, NULL),"
                           " (3, NULL, 3, NULL, 'y'), (4, 'gr\xC3\xBC\xC3\x9F', 4, NULL, '\xE2\x82\xAC'),"
                           " (6, NULL, NULL, NULL, NULL), (7, 'z ', 7, NULL, NULL),"
                           " (8, 'h', 8, '2024-05-06 07:08:09', NULL)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + rt +
                           " values (1, 'a', 1.50, '2024-01-02 03:04:05.000', 'x'), (2, 'B', 2, NULL, NULL),"
                           " (3, 'c', 3, NULL, 'y'), (5, 'e', 5, NULL, NULL), (7, 'z', 7, NULL, NULL),"
                           " (8, 'h', 8, '2024-05-06 07:08:10', NULL), (9, 'q', 9, NULL, NULL)"));
  const std::string select = "select id, code, amount, stamp, note from ";
  ASSERT_TRUE(Describe(0, select + lt, lt, {{"id", 1}}));
  ASSERT_TRUE(Describe(1, select + rt, rt, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 2);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 4);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  // The differences per column, on both sides: code by case, NULL and
  // trailing blank, stamp by one second; none from scale or precision.
  auto colDifs = [&](int s) {
    std::string out;
    for (const char* c : {"id", "code", "amount", "stamp", "note"})
      out += std::string(out.empty() ? "" : " ") + c + ":" +
             std::to_string(Side(s).GetColDifCount(Side(s).GetDataObjectCol(c, false)));
    return out;
  };
  for (int s : {0, 1}) EXPECT_EQ(colDifs(s), "id:0 code:3 amount:0 stamp:1 note:0") << s;
  m_cmp->m_bOrderByInline = inlineRun;
  SYNCITEM_DATA item = AllTypes(1);
  tlytest::HubCapture hub;
  ASSERT_EQ(RunRequest(tagRetParam{nullptr, &item, -1}), 0) << ::testing::PrintToString(hub.Texts());
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 0"}));
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_SAVE_BEGIN), 1u);
  EXPECT_EQ(m_window.WParams(COstrelCmpDyn::WM_SAVE_END), std::vector<uintptr_t>{0});
  // Deleted one-sided results are gone; every other written row is 'R'.
  EXPECT_EQ(m_cmp->GetItemCountBase(), 7u);
  EXPECT_EQ(Marks(1), ".RRRRRR") << Records("id");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 7);
  for (int s : {0, 1}) EXPECT_EQ(colDifs(s), "id:0 code:0 amount:0 stamp:0 note:0") << s;
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + rt), "7");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select note from " + rt + " where id = 4"), "\xE2\x82\xAC");
  ExpectNoDifference();
  m_db[0].Exec("drop table if exists " + lt);
  m_db[1].Exec("drop table if exists " + rt);
}

INSTANTIATE_TEST_SUITE_P(Servers, SaveRunAcrossTest,
                         ::testing::Values(std::tuple{tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB},
                                           std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL},
                                           std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::SQLite}));

// ---- on SQLite ---------------------------------------------------------------------------------------

class SaveRunSqliteTest : public SaveRunTest {
 protected:
  void SetUp() override {
    SaveRunTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(OpenSqlite());
  }
  void MakeTables(const std::string& right, const std::string& leftRows, const std::string& rightRows) {
    MakeCompared("k integer, v integer", right, leftRows, rightRows, {{"k", 1}});
  }
};

// Deletes ran, then the error limit stopped the inserts: the deleted
// results are gone, the rest sit in their queues at their new indexes.
TEST_F(SaveRunSqliteTest, DeletedResultsGoAndTheRestAreQueuedAtTheirNewIndexes) {
  MakeTables("k integer, v integer check (v < 1000)", "(1, 5000), (2, 20), (3, 30), (4, 40)",
             "(3, 31), (10, 1), (11, 2)");
  // Results in key order: 1 2 3 4 only left or differing, 10 11 only right.
  ASSERT_EQ(m_cmp->GetItemCountBase(), 6u);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    if (!m_cmp->GetCmpResult(i)->IsMissing(1)) {
      EXPECT_EQ(m_cmp->SyncItem(i, 1), 0) << i;
      continue;
    }
    // Inserts are off in a comparison's default properties: queued as the user's command would.
    m_cmp->GetCmpResultW(i)->m_cSync[1] = tagCmpResult::SyncQueued;
    Side(1).AddPendingInsert(i);
  }
  // Saving pending updates (not a direct synchronisation), error limit 0.
  SYNCITEM_QUEUE queues[2][3];
  SYNCITEM_DATA left(queues[0], SYNCITEM_DATA::SIDF_DO[0]), right(queues[1], SYNCITEM_DATA::SIDF_DO[1]);
  right.m_nErrorLimit = 0;
  SYNCITEM_DATA* items[2] = {&left, &right};
  EXPECT_EQ(m_cmp->SaveUpdates(items, 0), COstrelSyncExec::ErrorLimitExceeded);
  EXPECT_EQ(Records("k"), "1/- 2/- 3/3 4/-");
  EXPECT_EQ(Marks(1), "EUUU");
  EXPECT_EQ(Pending(1, CDOstrelCmpDyn::Ins), (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(Pending(1, CDOstrelCmpDyn::Upd), std::vector<uint64_t>{2});
  EXPECT_EQ(Pending(1, CDOstrelCmpDyn::Del), std::vector<uint64_t>{});
  EXPECT_EQ(m_cmp->GetSyncErrorQueue(1, CDOstrelCmpDyn::Ins), std::vector<uint64_t>{0});
  // The side keeps its failed result at its new index, and its counts.
  std::vector<uint64_t> failed;
  EXPECT_EQ(Side(1).GetUpdateErrors(CDOstrelCmpDyn::Ins, failed), 1u);
  EXPECT_EQ(failed, std::vector<uint64_t>{0});
  EXPECT_EQ(m_cmp->GetUpdatesErrorCount(1), 1u);
  EXPECT_EQ(m_cmp->GetDeletedRowCount(1), 2u);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 3);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v) from r"), "3:31");
  // The owner hears of the save; the window of its end and of the rebuild.
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 4352"}));
  plt::ProcessMessageQueue();
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_SAVE_REBUILD_BEGIN), 1u);
  EXPECT_EQ(m_window.WParams(COstrelCmpDyn::WM_SAVE_END), std::vector<uintptr_t>{4352});
}

// Nothing eligible: nothing is written and the listener hears begin and end (1).
TEST_F(SaveRunSqliteTest, NothingEligibleWritesNothing) {
  MakeTables("k integer, v integer", "(1, 1)", "(1, 1)");
  SYNCITEM_DATA item = AllTypes(1);
  EXPECT_EQ(m_cmp->SynchronizeItemEx(item), 1);
  EXPECT_FALSE(item.HasUpdType());
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 1"}));
  SYNCITEM_DATA other = AllTypes(0);
  SYNCITEM_DATA* pair[2] = {&other, &item};
  EXPECT_EQ(m_cmp->SaveUpdates(pair, COstrelCmpDyn::SAVE_BEGIN_ONLY), 1);
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 1", "SaveBegin"}));
  plt::ProcessMessageQueue();
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_SAVE_BEGIN), 0u);
}

// Pending updates of both sides saved on the save thread; a second save
// while one runs is refused with 1.
TEST_F(SaveRunTest, PendingUpdatesAreSavedOnTheSaveThread) {
  // A database file per side: both sides write at once.
  tlytest::TestServer lite[2] = {tlytest::TestServer(tlytest::ServerKind::SQLite),
                                 tlytest::TestServer(tlytest::ServerKind::SQLite)};
  ASSERT_TRUE(Open(lite[0], lite[1]));
  for (auto [s, rows] : {std::pair{0, "(1, 1), (2, 2), (3, 3)"}, std::pair{1, "(1, 1), (2, 9), (4, 4)"}}) {
    ASSERT_TRUE(m_db[s].Exec("create table t (k integer, v integer)"));
    ASSERT_TRUE(m_db[s].Exec(std::string("insert into t values ") + rows));
    ASSERT_TRUE(Describe(s, "select * from t", "t", {{"k", 1}}));
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    const tagCmpResult* r = m_cmp->GetCmpResult(i);
    // 2 updated on the right, 4 deleted from the right, 3 deleted from the left.
    const int side = r->IsMissing(1) ? 0 : 1;
    if (!r->IsMatch() || r->m_nDifCount) {
      EXPECT_EQ(m_cmp->SyncItem(i, side), 0) << i;
    }
  }
  // While the sides write, the progress shown is that of their save threads.
  // (The other side may move on between the readings: the sides' figure is
  // read before and after the one shown.)
  struct Seen {
    bool saving;
    int32_t before, shown, after;
  };
  std::mutex seenLock;
  std::vector<Seen> seen;
  UseRefusingFcd();
  m_refusing.m_fnAcquire = [&](int) {
    if (!m_cmp->IsSaveUpdatesRunning()) return;
    Seen now{};
    now.saving = &m_cmp->GetStatus() == &CMP_STATUS::SAVING;
    now.before = m_cmp->GetPercentDoneSynchronizing();
    now.shown = m_cmp->GetPercentDone();
    now.after = m_cmp->GetPercentDoneSynchronizing();
    std::lock_guard g(seenLock);
    seen.push_back(now);
  };
  EXPECT_EQ(m_cmp->GetPercentDoneSaving(), -2);
  m_window.Hold();
  ASSERT_EQ(m_cmp->SavePendingUpdates(0), 0);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(COstrelCmpDyn::WM_SAVE_BEGIN) > 0; }, 60s));
  EXPECT_TRUE(m_cmp->IsSaveRunning());
  EXPECT_TRUE(m_cmp->IsSaveUpdatesRunning());
  // While it saves, the rows are neither sorted nor taken off their queue.
  EXPECT_FALSE(m_cmp->AllowSort());
  EXPECT_FALSE(m_cmp->AllowUnsync(1, 1));
  EXPECT_EQ(m_cmp->SavePendingUpdates(0), 1);
  m_window.Answer();
  EXPECT_EQ(WaitSave(), 0);
  m_refusing.m_fnAcquire = nullptr;
  ASSERT_FALSE(seen.empty());
  for (const Seen& at : seen) {
    EXPECT_TRUE(at.saving);
    EXPECT_TRUE(at.shown == at.before || at.shown == at.after) << at.before << " " << at.shown << " " << at.after;
    EXPECT_TRUE(at.shown == -1 || (at.shown >= 0 && at.shown <= 100)) << at.shown;
  }
  EXPECT_EQ(m_cmp->GetPercentDoneSaving(), -2);
  EXPECT_FALSE(m_cmp->IsSaveUpdatesRunning());
  EXPECT_TRUE(m_cmp->AllowSort());
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(COstrelCmpDyn::WM_SAVE_END) > 0; }, 60s));
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 0"}));
  for (int s : {0, 1})
    EXPECT_EQ(tlytest::Scalar(m_db[s], "select group_concat(k || ':' || v, ' ') from (select * from t order by k)"),
              "1:1 2:2");
  EXPECT_EQ(Records("k"), "1/1 2/2");
  // Nothing left to save: begin and end (1), no thread work.
  ASSERT_EQ(m_cmp->SavePendingUpdates(0), 0);
  EXPECT_EQ(WaitSave(), 1);
  EXPECT_EQ(m_owner.Saves(), (std::vector<std::string>{"SaveBegin", "SaveEnding 0", "SaveBegin", "SaveEnding 1"}));
}

// A save whose thread, or a side's thread, cannot be made writes nothing,
// keeps the rows queued and says so in the message's text.
TEST_F(SaveRunSqliteTest, SaveThreadsThatCannotBeMadeWriteNothing) {
  struct Case {
    int thread;  // the thread that fails, counted from the save's first
    const char* text;
  } cases[] = {
      {1, "Failed to create save thread"},
      {2, "Failed to create dataobject save updates thread"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UseCmp(std::make_unique<SaveRunCmp>(&m_owner));
    for (const char* t : {"l", "r"}) ASSERT_TRUE(m_db[0].Exec(std::string("drop table if exists ") + t));
    MakeTables("k integer, v integer", "(1, 1), (2, 2)", "(1, 7), (3, 3)");
    if (HasFatalFailure()) return;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i)
      if (!m_cmp->GetCmpResult(i)->IsMissing(1)) {
        EXPECT_EQ(m_cmp->SyncItem(i, 1), 0) << i;
      }
    tlytest::HubCapture hub;
    m_cmp->m_nFailThread = m_cmp->m_nThreads + c.thread;
    const int32_t started = m_cmp->SavePendingUpdates(0);
    const int32_t rc = started == 0 ? WaitSave() : started;
    EXPECT_EQ(rc, -1);
    EXPECT_NE(hub.Dump().find(c.text), std::string::npos) << hub.Dump();
    EXPECT_EQ(Side(1).GetPendingUpdateCount() + Side(1).GetPendingDeleteCount(), 2u);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v, ' ') from (select * from r order by k)"),
              "1:7 3:3");
    m_cmp->ClearNotifyWindow();
    m_cmp->Reset();
    m_cmp.reset();
  }
}

// Both sides' threads write at once from the rows of one side's store: the
// left deletes its 1,000 rows the right lacks, the right takes its 1,000
// changed rows from the left. Each statement stages its own copy of a row,
// so neither thread's values reach the other's statements.
TEST_F(SaveRunTest, BothSidesWriteAtOnceFromOneSidesRows) {
  tlytest::TestServer lite[2] = {tlytest::TestServer(tlytest::ServerKind::SQLite),
                                 tlytest::TestServer(tlytest::ServerKind::SQLite)};
  ASSERT_TRUE(Open(lite[0], lite[1]));
  const std::string series = "with recursive s(g) as (select 1 union all select g + 1 from s where g < 2000) ";
  for (auto [s, rows] : {std::pair{0, "select g, g, 'l' || g from s"},
                         std::pair{1, "select g, -g, 'r' || g from s where g <= 1000"}}) {
    ASSERT_TRUE(m_db[s].Exec("create table t (k integer, v integer, w varchar(10))"));
    ASSERT_TRUE(m_db[s].Exec("insert into t " + series + rows));
    ASSERT_TRUE(Describe(s, "select * from t", "t", {{"k", 1}}));
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 1000);
  ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 1000);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    EXPECT_EQ(m_cmp->SyncItem(i, m_cmp->GetCmpResult(i)->IsMissing(1) ? 0 : 1), 0) << i;
  }
  // No window: the save thread waits for nobody.
  m_cmp->ClearNotifyWindow();
  ASSERT_EQ(m_cmp->SavePendingUpdates(0), 0);
  EXPECT_EQ(WaitSave(), 0);
  for (int s : {0, 1})
    EXPECT_EQ(tlytest::Scalar(m_db[s], "select count(*) || ' ' || sum(k = v and w = 'l' || k) || ' ' || max(k) from t"),
              "1000 1000 1000")
        << s;
  EXPECT_EQ(m_cmp->GetSyncErrorQueue(0, CDOstrelCmpDyn::Del), std::vector<uint64_t>{});
  EXPECT_EQ(m_cmp->GetSyncErrorQueue(1, CDOstrelCmpDyn::Upd), std::vector<uint64_t>{});
}

// A side that is read-only, or whose properties do not allow updates, is
// never written, whoever asks: the item's synchronise refuses before it
// compares or queues anything.
TEST_F(SaveRunSqliteTest, SynchronizeItemRefusesASideThatMayNotBeWritten) {
  ASSERT_TRUE(m_db[0].Exec("create table l (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 1), (2, 2)"));
  ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 5)"));
  ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k", 1}}));
  ASSERT_GE(m_cmp->BindNode(m_node, 0), 0);
  auto& cmp = static_cast<SaveRunCmp&>(*m_cmp);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c ? "updates not allowed" : "read-only");
    m_fcd.m_bReadOnly[1] = c == 0;
    cmp.m_bAllowUpdate[1] = c != 0 ? false : true;
    tlytest::HubCapture hub;
    SYNCITEM_DATA item = AllTypes(1);
    EXPECT_EQ(m_cmp->SynchronizeItem(item), -1);
    EXPECT_EQ(m_cmp->MainThread(), nullptr) << "nothing compared for it";
    EXPECT_TRUE(hub.Has("Updates are not allowed on side 2")) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v, ' ') from (select * from r order by k)"),
              "1:5");
  }
  m_fcd.m_bReadOnly[1] = false;
  cmp.m_bAllowUpdate[1] = true;
}

// The save thread of a synchronise checks the target side again before it
// writes: a side made read-only, or whose updates were disallowed, after
// the run was asked for keeps its rows, and the run fails.
TEST_F(SaveRunSqliteTest, TheSynchronizeSaveRefusesASideThatMayNotBeWritten) {
  auto& cmp = static_cast<SaveRunCmp&>(*m_cmp);
  MakeTables("k integer, v integer", "(1, 1), (2, 2)", "(1, 5)");
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    m_cmp->GetCmpResultW(i)->m_cSync[1] = tagCmpResult::SyncQueued;
    if (m_cmp->GetCmpResult(i)->IsMissing(1)) Side(1).AddPendingInsert(i);
    else Side(1).AddPendingUpdate(i);
  }
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c ? "updates not allowed" : "read-only");
    m_fcd.m_bReadOnly[1] = c == 0;
    cmp.m_bAllowUpdate[1] = c != 0 ? false : true;
    tlytest::HubCapture hub;
    SYNCITEM_DATA item = AllTypes(1), other(SYNCITEM_DATA::SIDF_DO[0]);
    SYNCITEM_DATA* pair[2] = {&other, &item};
    EXPECT_EQ(m_cmp->SaveUpdatesEx(pair), -1);
    EXPECT_TRUE(hub.Has("Updates are not allowed on side 2")) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v, ' ') from (select * from r order by k)"),
              "1:5");
    m_fcd.m_bReadOnly[1] = false;
    cmp.m_bAllowUpdate[1] = true;
  }
}

// A synchronise of an item before any comparison compares first; once
// compared with nothing eligible it logs why and starts nothing.
TEST_F(SaveRunSqliteTest, SynchronizeItemComparesFirstAndSaysWhenNothingIsEligible) {
  ASSERT_TRUE(m_db[0].Exec("create table l (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 1), (2, 2)"));
  ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 5), (3, 3)"));
  ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k", 1}}));
  SYNCITEM_DATA item = AllTypes(1);
  // Without a node nothing can be compared.
  EXPECT_EQ(m_cmp->SynchronizeItem(item), -1);
  ASSERT_GE(m_cmp->BindNode(m_node, 0), 0);
  ASSERT_FALSE(m_cmp->IsCompared());
  EXPECT_EQ(m_cmp->SynchronizeItem(item), 0);
  CQVThread* t = m_cmp->MainThread();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !t->IsRunning(); }, 120s));
  EXPECT_EQ(t->GetExitCode(), 0u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v, ' ') from (select * from r order by k)"),
            "1:1 2:2");
  // Compared now, and nothing left to delete.
  tlytest::HubCapture hub;
  SYNCITEM_DATA deletes(SYNCDATAOP::Del, SYNCITEM_DATA::SIDF_DO[1]);
  deletes.SetUpdType(SYNCITEM_UPDTYPE::Del, true);
  EXPECT_EQ(m_cmp->SynchronizeItem(deletes), 0);
  EXPECT_TRUE(hub.Has(std::string("orders no eligible rows were found to ") + SYNCDATAOP::Del.GetLabel()))
      << ::testing::PrintToString(hub.Texts());
}

// The pending updates of a side, by type, reach the save-as writer.
TEST_F(SaveRunSqliteTest, PendingUpdatesReachTheSaveAsWriter) {
  MakeTables("k integer, v integer", "(1, 1), (2, 2)", "(1, 7), (3, 3)");
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i)
    if (!m_cmp->GetCmpResult(i)->IsMissing(1)) {
      EXPECT_EQ(m_cmp->SyncItem(i, 1), 0) << i;
    }
  SaveRunWriter writer;
  SAVEUPDATES_AS_RUN options;
  options.m_nSide = 1;
  options.m_pWriter = &writer;
  options.m_aUpd[SYNCITEM_UPDTYPE::Ins.GetID()] = false;
  EXPECT_EQ(m_cmp->SaveUpdatesAsPending(options), 0);
  EXPECT_EQ(writer.m_nCalls, 1);
  EXPECT_EQ(writer.m_vRows[SYNCITEM_UPDTYPE::Upd.GetID()], std::vector<uint64_t>{0});
  EXPECT_EQ(writer.m_vRows[SYNCITEM_UPDTYPE::Del.GetID()], std::vector<uint64_t>{2});
  EXPECT_TRUE(writer.m_vRows[SYNCITEM_UPDTYPE::Ins.GetID()].empty());
  EXPECT_EQ(writer.m_nWhereCols, 1u);
  // Nothing is written by it, and nothing leaves the queues.
  EXPECT_EQ(Side(1).GetPendingUpdateCount() + Side(1).GetPendingDeleteCount(), 2u);
  // A preview hands the writer the same rows.
  options.m_bPreview = true;
  EXPECT_EQ(m_cmp->SaveUpdatesAsPreview(options), 0);
  EXPECT_EQ(writer.m_nCalls, 2);
  EXPECT_EQ(writer.m_vRows[SYNCITEM_UPDTYPE::Del.GetID()], std::vector<uint64_t>{2});
  options.m_pWriter = nullptr;
  EXPECT_EQ(m_cmp->SaveUpdatesAsPending(options), -1);
}

// Foreign-key scripts frame a synchronise when the handling asks for
// scripts and the comparison scripts its keys into the engine: the first
// runs before the rows are written, the second after.
TEST_F(SaveRunSqliteTest, ForeignKeyScriptsFrameTheSynchronise) {
  struct Case {
    const char* name;
    const FKCONSTRAINT* fk;
    bool scriptsKeys;
    std::vector<std::string> calls;
    const char* ran;
    bool emptyRestore = false;
    int32_t saved = 0;
  } cases[] = {
      {"disabled and enabled", &FKCONSTRAINT::DisableIfNecessary, true,
       {"foreign keys", "FK DISABLE 1 30000", "FK ENABLE 1 30000"}, "before:1 after:3"},
      {"dropped and added", &FKCONSTRAINT::DropIfNecessary, true,
       {"foreign keys", "FK DROP 1 30000", "FK ADD 1 30000"}, "before:1 after:3"},
      {"no keys of its own to script", &FKCONSTRAINT::DisableIfNecessary, false, {}, ""},
      {"keys ignored", &FKCONSTRAINT::Ignore, true, {}, ""},
      // Keys dropped with nothing to make them again: the rows are written
      // and the save fails.
      {"restore with nothing to run", &FKCONSTRAINT::DropIfNecessary, true,
       {"foreign keys", "FK DROP 1 30000", "FK ADD 1 30000"}, "before:1", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseCmp(std::make_unique<SaveRunCmp>(&m_owner));
    datacmp::ScriptAsLog log;
    m_cmp->m_pScriptAs = &log;
    m_cmp->m_bScriptsForeignKeys = c.scriptsKeys;
    for (int when : {0, 1})
      log.m_texts[c.fk->GetScriptAsType(when).GetID()] =
          std::string("insert into fklog select '") + (when ? "after" : "before") + "', count(*) from r";
    if (c.emptyRestore) log.m_texts[c.fk->GetScriptAsType(1).GetID()].clear();
    for (const char* t : {"l", "r", "fklog"}) ASSERT_TRUE(m_db[0].Exec(std::string("drop table if exists ") + t));
    ASSERT_TRUE(m_db[0].Exec("create table fklog (w varchar(10), n integer)"));
    MakeTables("k integer, v integer", "(1, 1), (2, 2), (3, 3)", "(1, 1)");
    if (HasFatalFailure()) return;
    SYNCITEM_DATA item = AllTypes(1);
    item.m_pWclKey = &UPD_WCL_KEY::CMPKEY;
    item.m_pFKConstraint = c.fk;
    // No window: the save thread waits for nobody.
    ASSERT_EQ(m_cmp->SynchronizeItem(item), 0);
    EXPECT_EQ(WaitSave(), c.saved);
    EXPECT_EQ(log.Calls(), c.calls);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select coalesce(group_concat(w || ':' || n, ' '), '') from fklog"), c.ran);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from r"), "3");
    m_cmp->ClearNotifyWindow();
    m_cmp->Reset();
    m_cmp.reset();
  }
}

// ---- a target connection killed mid-save ---------------------------------------------------------------

// How a product's target holds row 5 in a trigger on a lock the test holds,
// and how the test finds and ends the waiting session. Each run puts a table
// ({t}) and a lock ({n}) of its own in the texts (Named), as other runs may
// use the same servers at once.
struct KillRecipe {
  tlytest::ServerKind kind;
  const char* connSuffix;  // MariaDB counts found rows, not changed ones
  std::vector<const char*> setUp;
  const char* lock;
  const char* lockAnswer;
  const char* waiting;  // the id of the session waiting on the lock
  std::string (*kill)(const std::string& id);
  const char* unlock;
  const char* keys;  // the target's keys in order, blank-separated
  std::vector<const char*> tearDown;
};

const KillRecipe& Recipe(tlytest::ServerKind kind) {
  static const KillRecipe pg{
      tlytest::ServerKind::PostgreSQL,
      "",
      {"drop table if exists {t}", "create table {t} (k integer primary key, v integer)",
       "create or replace function {t}_hold() returns trigger language plpgsql as $$ begin "
       "if new.k = 5 then perform pg_advisory_lock({n}); perform pg_advisory_unlock({n}); "
       "end if; return new; end $$",
       "create trigger {t}_hold before insert on {t} for each row execute function {t}_hold()"},
      "select pg_advisory_lock({n})",
      "",
      "select pid from pg_locks where locktype = 'advisory' and objid = {n} and not granted",
      [](const std::string& id) { return "select pg_terminate_backend(" + id + ", 10000)"; },
      "select pg_advisory_unlock({n})",
      "select string_agg(k::text, ' ' order by k) from {t}",
      {"drop table if exists {t}", "drop function if exists {t}_hold()"}};
  static const KillRecipe maria{
      tlytest::ServerKind::MariaDB,
      ";OPTION=2",
      {"drop table if exists {t}", "create table {t} (k integer primary key, v integer) engine=InnoDB",
       "create trigger {t}_hold before insert on {t} for each row begin if new.k = 5 then "
       "set @held = get_lock('tly_{t}_hold', 60); set @held = release_lock('tly_{t}_hold'); end if; end"},
      "select get_lock('tly_{t}_hold', 60)",
      "1",
      "select id from information_schema.processlist where id <> connection_id() and state = 'User lock' and "
      "info like '%{t}%'",
      [](const std::string& id) { return "kill " + id; },
      "select release_lock('tly_{t}_hold')",
      "select group_concat(k order by k separator ' ') from {t}",
      {"drop table if exists {t}"}};
  return kind == tlytest::ServerKind::MariaDB ? maria : pg;
}

class SaveRunKillTest : public SaveRunTest,
                        public ::testing::WithParamInterface<std::tuple<tlytest::ServerKind, bool, bool, bool>> {
 protected:
  // A recipe's text with this run's table and lock.
  std::string Named(const std::string& sql) const {
    std::string out;
    for (size_t i = 0; i < sql.size();) {
      if (sql.compare(i, 3, "{t}") == 0) {
        out += m_table, i += 3;
      } else if (sql.compare(i, 3, "{n}") == 0) {
        out += m_lock, i += 3;
      } else {
        out += sql[i++];
      }
    }
    return out;
  }
  const std::string m_table = tlytest::UniqueName("kt");
  const std::string m_lock = std::to_string(std::hash<std::string>{}(m_table) % 1000000000 + 10000);
};

// The target's trigger holds row 5 on a lock the test holds; the test kills
// the waiting session. In a transaction rows 1-3 were committed (interval
// 3), row 4 not; under autocommit rows 1-4 were, and stay written.
// Inline, the comparison writes the inserts (its default inline mask) as
// its batch arrives, over a connection of its own besides the side's reader.
TEST_P(SaveRunKillTest, KilledTargetSessionLeavesTheLastCommitPoint) {
  const KillRecipe& recipe = Recipe(std::get<0>(GetParam()));
  const bool reconnect = std::get<1>(GetParam()), inlineRun = std::get<2>(GetParam());
  const bool autoCommit = std::get<3>(GetParam());
  tlytest::TestServer lite(tlytest::ServerKind::SQLite), target(recipe.kind);
  TLY_REQUIRE_SERVER(target);
  ASSERT_TRUE(OpenSide(0, lite));
  ASSERT_TRUE(OpenSide(1, target, recipe.connSuffix));
  ASSERT_TRUE(m_db[0].Exec("create table kl (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into kl values (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6)"));
  for (const char* sql : recipe.setUp) ASSERT_TRUE(m_db[1].Exec(Named(sql))) << sql;
  ASSERT_TRUE(Describe(0, "select k, v from kl", "kl", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + m_table, m_table, {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 6);
  UseRefusingFcd();
  // Inline, the side's reader takes a connection before the synchronise takes its own.
  m_refusing.m_nAllowed[1] = reconnect ? -1 : inlineRun ? 2 : 1;
  m_cmp->m_bOrderByInline = inlineRun;
  m_refusing.m_bAutoCommit = autoCommit;
  ASSERT_EQ(tlytest::Scalar(m_db[1], Named(recipe.lock)), recipe.lockAnswer);
  tlytest::HubCapture hub;
  // The save runs off the interface thread, which is busy here: no window.
  m_cmp->ClearNotifyWindow();
  int32_t rc = -9999;
  std::thread saver([&] {
    SYNCITEM_DATA item = AllTypes(1, -1, 3);
    uint64_t counts[2] = {0, 0};
    rc = inlineRun ? static_cast<SaveRunCmp&>(*m_cmp).RetrieveInline(counts, tagRetParam{nullptr, &item, -1})
                   : m_cmp->SynchronizeItemEx(item);
  });
  // Wait for the session stuck behind the lock, then end it.
  std::string id = "<none>";
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (id == "<none>" && std::chrono::steady_clock::now() < until)
    id = tlytest::Scalar(m_db[1], Named(recipe.waiting));
  if (id == "<none>") {
    tlytest::Scalar(m_db[1], Named(recipe.unlock));
    saver.join();
    FAIL() << "the save never waited on the held row: " << rc << " " << ::testing::PrintToString(hub.Texts());
  }
  EXPECT_TRUE(m_db[1].Exec(recipe.kill(id))) << m_db[1].LastError();
  EXPECT_EQ(tlytest::Scalar(m_db[1], Named(recipe.unlock)), "1");
  saver.join();
  if (!reconnect) {
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(hub.Has("no new one could be made")) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(tlytest::Scalar(m_db[1], Named(recipe.keys)), autoCommit ? "1 2 3 4" : "1 2 3");
    // A direct synchronisation marks rows once written only. Inline, the
    // rows not written are no one's pending updates: the run ends with
    // what it compared, as partial results.
    EXPECT_EQ(Marks(1), autoCommit ? "RRRR.." : "RRR...");
    const std::vector<uint64_t> pending = inlineRun    ? std::vector<uint64_t>{}
                                          : autoCommit ? std::vector<uint64_t>{4, 5}
                                                       : std::vector<uint64_t>{3, 4, 5};
    EXPECT_EQ(Pending(1, CDOstrelCmpDyn::Ins), pending);
    EXPECT_EQ(m_cmp->HasPartialResults(), inlineRun);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), autoCommit ? 2 : 3);
    EXPECT_EQ(m_cmp->GetSyncErrorQueue(1, CDOstrelCmpDyn::Ins), std::vector<uint64_t>{});
  } else {
    EXPECT_EQ(rc, 0) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(tlytest::Scalar(m_db[1], Named(recipe.keys)), "1 2 3 4 5 6");
    EXPECT_EQ(Marks(1), "RRRRRR");
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetSyncErrorQueue(1, CDOstrelCmpDyn::Ins), std::vector<uint64_t>{});
    ExpectNoDifference();
  }
  m_cmp.reset();
  for (const char* sql : recipe.tearDown) m_db[1].Exec(Named(sql));
}

INSTANTIATE_TEST_SUITE_P(Reconnect, SaveRunKillTest,
                         ::testing::Combine(::testing::Values(tlytest::ServerKind::PostgreSQL,
                                                              tlytest::ServerKind::MariaDB),
                                            ::testing::Bool(), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return tlytest::ServerParamName({std::get<0>(info.param), info.index}) +
                                  (std::get<1>(info.param) ? "_reconnect" : "_refused") +
                                  (std::get<2>(info.param) ? "_inline" : "_direct") +
                                  (std::get<3>(info.param) ? "_autocommit" : "_transaction");
                         });

}  // namespace
