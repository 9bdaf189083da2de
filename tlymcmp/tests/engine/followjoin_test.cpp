// The join that follows the side read last: it takes that side's rows as
// they are kept, and its results are those of the join of the two whole
// stores, whether it could follow to the end or had to give up (rows out of
// the join's order, a stop).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "testsupport/msgwait.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

using namespace std::chrono_literals;

class FollowCmp : public datacmp::DataCmp {
 public:
  explicit FollowCmp(COstrel* owner) : DataCmp(owner) {}
  bool IsDoSameConnection() const override { return m_bOneConnection; }
  bool m_bOneConnection = false;
};

// Holds a side's fetch at one row until the test lets it go on.
struct FetchGate {
  std::mutex m_lock;
  std::condition_variable m_cv;
  uint64_t m_nAt = 0;
  std::atomic<bool> m_bReached{false};
  bool m_bOpen = false;
  uint64_t m_nSeen = 0;
  bool Pass() {
    if (++m_nSeen != m_nAt) return true;
    m_bReached = true;
    std::unique_lock lk(m_lock);
    m_cv.wait(lk, [&] { return m_bOpen; });
    return true;
  }
  void Open() {
    {
      std::lock_guard g(m_lock);
      m_bOpen = true;
    }
    m_cv.notify_all();
  }
};

// Empty when equal, else where the two first differ, with a little of each.
std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at < 40 ? 0 : at - 40;
  return "at " + std::to_string(at) + ": got ..." + got.substr(from, 120) + " want ..." + want.substr(from, 120);
}

class FollowJoinTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->SetNodeName("follow");
    m_node->Acquire();
    FreshCmp();
    // Two files: two connections, so that both sides are read at once.
    for (auto& f : m_files) f = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_files[0], *m_files[1]));
  }
  void TearDown() override {
    datacmp::LetGo(m_cmp.get());
    m_cmp.reset();
    if (m_node) m_node->Release(0);
    DataCmpTest::TearDown();
  }
  // A comparison of its own per case: its sides are described afresh.
  void FreshCmp() {
    datacmp::LetGo(m_cmp.get());
    UseCmp(std::make_unique<FollowCmp>(&m_owner));
    m_cmp->SetNotifyWindow(&m_window);
  }
  FollowCmp& Cmp() { return static_cast<FollowCmp&>(*m_cmp); }
  int32_t Run() { return datacmp::RunOnThread(*m_cmp, m_node, m_window, 0); }
  // t(id, a, b) on each side: the left a few rows, the right `big` rows
  // with a difference in a every 97th row, without every 101st id and with
  // every 1000th id twice; `order` is the right side's order by clause.
  void MakeSides(int big, const std::string& order, bool leftEmpty = false, const std::string& rightSelect = {}) {
    const std::string gen = "with recursive s(g) as (select 1 union all select g + 1 from s where g < " +
                            std::to_string(big) + ") ";
    for (int s : {0, 1}) ASSERT_TRUE(m_db[s].Exec("create table t (id integer, a varchar(12), b double precision)"));
    if (!leftEmpty) {
      ASSERT_TRUE(m_db[0].Exec("insert into t values (2, 'v2', 0.1), (5, 'changed', 0.5), (7, 'v7', 0.7), "
                               "(1000, 'v1000', 100.0), (999999, 'only left', 1.0)"));
    }
    ASSERT_TRUE(m_db[1].Exec("insert into t " + gen +
                             "select g, case when g % 97 = 0 then 'x' || g else 'v' || g end, g / 10.0 from s "
                             "where g % 101 <> 0 union all select g, 'dup', 0 from s where g % 1000 = 0"));
    ASSERT_TRUE(Describe(0, "select id, a, b from t", "t", {{"id", 1}}));
    ASSERT_TRUE(Describe(1, rightSelect.empty() ? "select id, a, b from t" + order : rightSelect, "t", {{"id", 1}}));
  }
  // Every result: its rows, its difference count, each side's column
  // marks and duplicate-key marks; then the counters.
  // Rows are named by their place in their side's store: a side read in two
  // parts leaves the ids between its parts' chunks unused.
  std::string Outcome() {
    std::string out;
    const char* cols[] = {"id", "a", "b"};
    std::unordered_map<int64_t, int64_t> place[2];
    for (int s : {0, 1})
      if (const QVRowIDs* ids = Side(s).GetRows())
        for (size_t i = 0; i < ids->size(); ++i) place[s][static_cast<int64_t>((*ids)[i])] = static_cast<int64_t>(i);
    auto at = [&](int s, int64_t id) { return id == -1 ? std::string("-1") : std::to_string(place[s].at(id)); };
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const tagCmpResult* r = m_cmp->GetCmpResult(i);
      out += at(0, r->m_nRowID[0]) + "/" + at(1, r->m_nRowID[1]) + ":" + std::to_string(r->m_nDifCount);
      for (int s : {0, 1}) {
        out += m_cmp->IsDuplicateKeyItemID(s, i) ? "D" : "-";
        if (r->m_nRowID[s] == -1) continue;
        for (const char* c : cols) out += Side(s).IsRowIDColDif(r->m_nRowID[s], Col(s, c)) ? "x" : ".";
      }
      out += " ";
    }
    for (int s : {0, 1}) {
      out += "|new" + std::to_string(s) + "=" + std::to_string(m_cmp->GetRowNewCount(s));
      out += " dup" + std::to_string(s) + "=" + std::to_string(m_cmp->GetDuplicateKeyCount(s));
      for (const char* c : cols) out += " " + std::string(c) + "=" + std::to_string(Side(s).GetColDifCount(Col(s, c)));
    }
    out += "|dif=" + std::to_string(m_cmp->GetRowSameDifCount(0)) +
           " same=" + std::to_string(m_cmp->GetRowSameDifCount(1));
    return out;
  }

  cmptest::NoticeOwner m_owner;
  datacmp::AckWindow m_window;
  NODE* m_node = nullptr;
  std::unique_ptr<tlytest::TestServer> m_files[2];
};

// Each case against the join of the whole stores (the join not allowed to
// follow): the same results, counters, marks and duplicate keys. Rows out
// of order early or late make the join give up and start again.
TEST_F(FollowJoinTest, ResultsAreThoseOfTheJoinOfTheWholeStores) {
  struct Case {
    const char* name;
    std::string order;
    int followed;
    int64_t stopAfter;
    bool oneConnection = false;
    bool leftEmpty = false;
    std::string rightSelect = {};
  };
  const Case cases[] = {
      {"in key order", " order by id", 1, -1},
      {"out of order from the start", " order by id desc", -1, -1},
      // Found by the join's own order test, and past the last batch by the side's sort.
      {"one row out of order late", " order by case when id = 300 then 30000.5 else id end", -1, -1},
      {"one row out of order near the end", " order by case when id = 300 then 39990.5 else id end", -1, -1},
      {"stopped by the comparison after some results", " order by id", -1, 2000},
      // Read in turn, as on one connection: the right side after the left.
      {"in key order, sides read in turn", " order by id", 1, -1, true},
      {"out of order, sides read in turn", " order by id desc", -1, -1, true},
      {"the left side empty", " order by id", 1, -1, false, true},
      // The select fails at a row past the first batches: the run fails.
      {"the followed side failing after 30000 rows", "", -1, -1, false, false,
       "select * from (select id, a, b from t order by id limit -1) where id < 30000 or json('x') is not null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int s : {0, 1}) ASSERT_TRUE(m_db[s].Exec("drop table if exists t"));
    FreshCmp();
    MakeSides(40000, c.order, c.leftEmpty, c.rightSelect);
    Cmp().m_nStopAfter = c.stopAfter;
    Cmp().m_bOneConnection = c.oneConnection;
    Cmp().m_bFollow = false;
    const int32_t wholeRc = Run();
    EXPECT_EQ(m_cmp->GetFollowedSide(), -1);
    const std::string whole = Outcome();
    if (!c.rightSelect.empty()) {
      EXPECT_NE(wholeRc, 0);
    } else if (c.stopAfter < 0) {
      EXPECT_EQ(wholeRc, 0);
      // 40 ids twice over.
      EXPECT_EQ(m_cmp->GetDuplicateKeyCount(1), 80u);
    }
    Cmp().m_bFollow = true;
    EXPECT_EQ(Run(), wholeRc);
    EXPECT_EQ(m_cmp->GetFollowedSide(), c.followed);
    EXPECT_EQ(FirstDifference(Outcome(), whole), "");
  }
}

// A side read in parts at once (SQLite, its plain select of a table):
// the join follows the rows of the first part as they come and takes the
// second's once they join the store, and the results are those of the
// whole stores read whole. Rows of the table in key order and out of it;
// and a commit between the parts' starts, after which the side is read
// again whole and the join lets go of the rows it was handed.
TEST_F(FollowJoinTest, ASideReadInPartsJoinsAsTheWholeStoresDo) {
  std::atomic<int> parts{0};
  std::atomic<bool> commit{false};
  // Whatever way the test ends, the next test of the program reads as before.
  struct Restore {
    uint64_t rows = CDOstrelCmpDyn::GetSplitReadRows();
    ~Restore() {
      CDOstrelCmpDyn::SetSplitReadHook(nullptr);
      CDOstrelCmpDyn::SetSplitReadRows(rows);
      CDOstrelCmpDyn::SetSplitParts(0);
    }
  } restore;
  CDOstrelCmpDyn::SetSplitReadHook([&](int side) {
    ++parts;
    // The right side's file is written, between its own parts' starts.
    if (side != 1 || !commit.exchange(false)) return;
    tlytest::OdbcConn writer;
    ASSERT_TRUE(writer.Connect(m_files[1]->ConnString())) << writer.LastError();
    ASSERT_TRUE(writer.Exec("update t set a = 'committed' where id in (3, 39000)")) << writer.LastError();
  });
  // In two parts and in three: the join is handed the first part's rows as
  // they come, then takes the others from the side's store.
  struct Case {
    const char* name;
    const char* order;
    bool commit;
    size_t parts;
  } cases[] = {{"insert order", "", false, 2},
               {"inserted the other way round", " order by id desc", false, 2},
               {"a commit between the parts' starts", "", true, 2},
               {"insert order, three parts", "", false, 3},
               {"inserted the other way round, three parts", " order by id desc", false, 3},
               {"a commit between the parts' starts, three parts", "", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDOstrelCmpDyn::SetSplitParts(c.parts);
    for (int s : {0, 1}) ASSERT_TRUE(m_db[s].Exec("drop table if exists t"));
    FreshCmp();
    MakeSides(40000, "");
    if (HasFatalFailure()) break;
    if (*c.order) {
      ASSERT_TRUE(m_db[1].Exec("create table t2 as select * from t" + std::string(c.order)));
      ASSERT_TRUE(m_db[1].Exec("drop table t"));
      ASSERT_TRUE(m_db[1].Exec("alter table t2 rename to t"));
    }
    ASSERT_TRUE(Describe(1, "select * from t", "t", {{"id", 1}}));
    commit = c.commit;
    CDOstrelCmpDyn::SetSplitReadRows(1);
    Cmp().m_bFollow = true;
    EXPECT_EQ(Run(), 0);
    // Both sides' selects read their table's own rows: each part after the
    // first of each side started.
    EXPECT_EQ(parts.exchange(0), 2 * (static_cast<int>(c.parts) - 1));
    const std::string split = Outcome();
    // The whole stores, read whole (after the commit, if any).
    CDOstrelCmpDyn::SetSplitReadRows(UINT64_MAX);
    Cmp().m_bFollow = false;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(parts.load(), 0);
    EXPECT_EQ(FirstDifference(split, Outcome()), "");
  }
}

// A stop while the followed side is still being read ends the run as
// stopped, with no results, as a stop during the fetch always did.
TEST_F(FollowJoinTest, AStopWhileFollowingLeavesNoResults) {
  MakeSides(20000, " order by id");
  FetchGate gate;
  gate.m_nAt = 5000;
  // The right side is held after 5000 rows: by then the left side is read,
  // and the join has results of the right side's first rows.
  Side(1).SetFetchRowFilter(TDOstrelCmpDyn::SelectID, [&](const auto*, void*) { return gate.Pass(); });
  CQVThread* thread = nullptr;
  ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0);
  // Nothing is posted when the join makes results: the queue is served in slices.
  bool following = false;
  for (int i = 0; i < 6000 && !following; ++i)
    following = tlytest::ServeQueueUntil([&] { return gate.m_bReached.load() && m_cmp->GetItemCountBase() > 0; }, 10ms);
  ASSERT_TRUE(following);
  EXPECT_TRUE(thread->IsRunning());
  m_cmp->StopRetrieveThreads();
  gate.Open();
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 60s));
  EXPECT_EQ(thread->GetExitCode(), static_cast<uint32_t>(RETRIEVE::Stopped));
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  EXPECT_FALSE(m_cmp->IsCompared());
  EXPECT_EQ(m_cmp->GetFollowedSide(), -1);
  // The next run, not held, follows the right side to its end.
  Side(1).SetFetchRowFilter(TDOstrelCmpDyn::SelectID, nullptr);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_SET_EXIT) > 0; }, 60s));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(m_cmp->GetFollowedSide(), 1);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
}

}  // namespace
