// The merge join of two key-sorted sides over real rows: records and counts,
// NULL keys, empty sides, stops, key changes, duplicate keys, and the key
// sort that orders each side exactly as the join compares.
#include <algorithm>
#include <iterator>

#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/twosided.h"

using namespace twoside;

namespace {

class MergeJoinTest : public TwoSidedTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  // Two tables l<tag> and r<tag> with the given rows ("(k, v)" lists).
  void MakeSides(const std::string& tag, const std::string& cols, const std::string& left,
                 const std::string& right) {
    for (const char* t : {"l", "r"}) {
      ASSERT_TRUE(m_db.Exec("drop table if exists " + std::string(t) + tag));
      ASSERT_TRUE(m_db.Exec("create table " + std::string(t) + tag + " (" + cols + ")"));
    }
    if (!left.empty()) {
      ASSERT_TRUE(m_db.Exec("insert into l" + tag + " values " + left));
    }
    if (!right.empty()) {
      ASSERT_TRUE(m_db.Exec("insert into r" + tag + " values " + right));
    }
    Side(0).m_strSelect = "select * from l" + tag;
    Side(1).m_strSelect = "select * from r" + tag;
  }
  // The sides' statements are gone before their tables are.
  void DropSides(const std::string& tag) {
    m_cmp.reset();
    for (auto& tr : m_tr) tr.reset();
    for (const char* t : {"l", "r"}) m_db.Exec("drop table if exists " + std::string(t) + tag);
  }
};

TEST_P(MergeJoinTest, KeysJoinInOnePassWithCounts) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server));
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  // Left (1, 2, 2) fetched out of order; right (2, 3).
  const std::string tag = "_" + tlytest::UniqueName("mj1");
  MakeSides(tag, "k integer, v varchar(10)", "(2, 'a'), (1, 'x'), (2, 'b')", "(3, 'z'), (2, 'a')");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("k"), "1/- 2/2 2/- -/3");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetItemCount(), 4u);
  // The duplicate key of the left side is counted, and its rows marked for the synchroniser.
  EXPECT_EQ(m_cmp->GetDuplicateKeyCount(0), 2u);
  EXPECT_EQ(m_cmp->GetDuplicateKeyCount(1), 0u);
  EXPECT_TRUE(m_cmp->IsDuplicateKeyItemID(0, 1));
  EXPECT_TRUE(m_cmp->IsDuplicateKeyItemID(0, 2));
  EXPECT_FALSE(m_cmp->IsDuplicateKeyItemID(0, 0));
  EXPECT_FALSE(m_cmp->IsDuplicateKeyItemID(1, 1));
  DropSides(tag);
}

TEST_P(MergeJoinTest, NullKeysMatchEachOtherAndSortFirst) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server));
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  const std::string tag = "_" + tlytest::UniqueName("mj2");
  MakeSides(tag, "k varchar(10), v integer", "('b', 1), (null, 2), ('a', 3)", "('a', 3), (null, 2)");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("k"), "NULL/NULL a/a b/-");
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  DropSides(tag);
}

TEST_P(MergeJoinTest, MatchedRowsCountTheirDifferingColumns) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server));
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  const std::string tag = "_" + tlytest::UniqueName("mj3");
  MakeSides(tag, "k integer, v varchar(10), n numeric(10,2)", "(1, 'a', 1.5), (2, 'b', 2), (3, 'c', 3)",
            "(1, 'a', 1.50), (2, 'B', 2), (3, null, 4)");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(1), 1);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(2), 2);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  const int64_t v = Side(0).Col("v"), n = Side(0).Col("n");
  EXPECT_EQ(Side(0).GetColDifCount(v), 2u);
  EXPECT_EQ(Side(1).GetColDifCount(n), 1u);
  // Flags: row 'b' differs in v only.
  const tagCmpResult* r = m_cmp->GetCmpResult(1);
  EXPECT_TRUE(Side(0).IsRowIDColDif(r->m_nRowID[0], v));
  EXPECT_FALSE(Side(0).IsRowIDColDif(r->m_nRowID[0], n));
  EXPECT_TRUE(Side(1).IsRowIDColDif(r->m_nRowID[1], v));
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), 2);
  EXPECT_EQ(m_cmp->GetColSameDifCount(1), 1);  // the key column
  DropSides(tag);
}

// The join takes two values of the same bytes as equal without their
// comparator: a difference at any place of a value of any length is seen,
// and bytes past the length are not read as the value's.
TEST(JoinSameBytes, ADifferenceAtAnyPlaceOfAnyLengthIsSeen) {
  for (size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::string a(n + 1, 'x'), b(n + 1, 'x');
    for (size_t i = 0; i < n; ++i) a[i] = b[i] = static_cast<char>('a' + i % 26);
    b[n] = 'y';
    EXPECT_TRUE(cmpdetail::SameBytes(a.data(), b.data(), n));
    for (size_t at = 0; at < n; ++at) {
      for (unsigned char flip : {0x01, 0x80}) {
        std::string c = a;
        c[at] = static_cast<char>(c[at] ^ flip);
        EXPECT_FALSE(cmpdetail::SameBytes(a.data(), c.data(), n)) << "at " << at;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, MergeJoinTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Timestamps of different precision from two products: PostgreSQL's
// timestamp(6) on the left, MariaDB's datetime(3) on the right. Each side
// sorts by the comparator, so sort order is join order: equal instants match
// whatever their declared precision, and every fraction digit counts.
class CrossProductJoinTest : public TwoSidedTest {};

TEST_F(CrossProductJoinTest, TimestampsOfDifferentPrecisionJoinAsCompared) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  tlytest::OdbcConn right;
  ASSERT_TRUE(right.Connect(maria.ConnString()));
  ASSERT_TRUE(Open(pg, maria));
  const std::string t = tlytest::UniqueName("ts_mj");
  for (int s : {0, 1}) Side(s).m_settings = {{"ts", Key(1)}};
  ASSERT_TRUE(m_db.Exec("drop table if exists " + t));
  ASSERT_TRUE(right.Exec("drop table if exists " + t));
  ASSERT_TRUE(m_db.Exec("create table " + t + " (ts timestamp(6), v varchar(4))"));
  ASSERT_TRUE(right.Exec("create table " + t + " (ts datetime(3), v varchar(4))"));
  ASSERT_TRUE(m_db.Exec("insert into " + t + " values ('2024-05-01 10:00:01', 'c'), "
                        "('2024-05-01 10:00:00.123456', 'b'), ('2024-05-01 10:00:00.123', 'a'), (null, 'n')"));
  ASSERT_TRUE(right.Exec("insert into " + t + " values ('2024-05-01 10:00:00.124', 'r'), "
                         "('2024-05-01 10:00:00.123', 'q'), ('2024-05-01 09:59:59.999', 'p'), (null, 'm')"));
  Side(0).m_strSelect = Side(1).m_strSelect = "select ts, v from " + t;
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("v"), "n/m -/p a/q b/- -/r c/-");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 2);
  m_cmp.reset();
  for (auto& tr : m_tr) tr.reset();
  m_db.Exec("drop table if exists " + t);
  right.Exec("drop table if exists " + t);
}

class MergeJoinSqliteTest : public TwoSidedTest {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server));
    for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  }
  void Make(const std::string& left, const std::string& right) {
    ASSERT_TRUE(m_db.Exec("create table l (k integer, v varchar(10))"));
    ASSERT_TRUE(m_db.Exec("create table r (k integer, v varchar(10))"));
    if (!left.empty()) {
      ASSERT_TRUE(m_db.Exec("insert into l values " + left));
    }
    if (!right.empty()) {
      ASSERT_TRUE(m_db.Exec("insert into r values " + right));
    }
    Side(0).m_strSelect = "select * from l";
    Side(1).m_strSelect = "select * from r";
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(MergeJoinSqliteTest, EmptySidesMakeNoRecordButStillNotify) {
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  Make("", "");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  EXPECT_EQ(window.Count(PairCmp::WM_COMPARE_BEGIN), 1u);
  EXPECT_EQ(window.Count(PairCmp::WM_COMPARE_END), 1u);
  m_cmp->ClearNotifyWindow();
}

TEST_F(MergeJoinSqliteTest, AStopLeavesStoppedOrCanceled) {
  Make("(1, 'a'), (2, 'b'), (3, 'c')", "(1, 'a'), (2, 'b'), (3, 'c')");
  for (bool cont : {true, false}) {
    m_cmp->m_bContinue = cont;
    m_cmp->m_nStopAfter = 1;
    ASSERT_EQ(m_cmp->Run(), PairCmp::CMP_STOPPED) << cont;
    EXPECT_EQ(m_cmp->GetItemCountBase(), 1u);
    EXPECT_EQ(m_cmp->GetMergePosition(0), 1u);
    EXPECT_TRUE(m_cmp->GetStatus() == (cont ? BASE_STATUS::STOPPED : BASE_STATUS::Canceled)) << cont;
  }
}

TEST_F(MergeJoinSqliteTest, AChangedKeyIsTold) {
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  Make("(1, 'a')", "(1, 'a')");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(window.Count(PairCmp::WM_KEY_CHANGED), 0u);  // no key before the first run
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(window.Count(PairCmp::WM_KEY_CHANGED), 0u);  // the same key
  for (int s : {0, 1}) Side(s).m_settings = {{"v", Key(1)}};
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(window.Count(PairCmp::WM_KEY_CHANGED), 1u);
  m_cmp->ClearNotifyWindow();
}

TEST_F(MergeJoinSqliteTest, DuplicateKeysWarnOnceNamingAKey) {
  tlytest::HubCapture log;
  Make("(5, 'a'), (5, 'b'), (7, 'c'), (7, 'd')", "(5, 'a')");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->GetDuplicateKeyCount(0), 4u);
  size_t warnings = 0;
  for (const std::string& line : log.Texts())
    if (line.find("share the comparison key") != std::string::npos) {
      ++warnings;
      EXPECT_NE(line.find("'5'"), std::string::npos) << line;
    }
  EXPECT_EQ(warnings, 1u);
}

TEST_F(MergeJoinSqliteTest, AStoppedSortEndsByAbortNotByAnotherOrder) {
  Make("(3, 'a'), (1, 'b'), (2, 'c')", "");
  ASSERT_EQ(Side(0).Fetch(), 0);
  ASSERT_EQ(Side(1).Fetch(), 0);
  m_cmp->SetColumnsXRef();
  CQVThread thread([](void*) -> uint32_t { return 0; }, nullptr);
  thread.SignalStop();
  std::vector<uint64_t> before(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end());
  Side(0).SortForComparing(false, &thread);
  EXPECT_TRUE(Side(0).GetStatus() == DO_STATUS::SORT_CANCELED);
  // No row was lost or doubled by the abort.
  std::vector<uint64_t> after(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
  // Without a stop the same side sorts into key order.
  Side(0).PopStatus();
  Side(0).SortForComparing(false);
  std::string keys;
  for (uint64_t id : *Side(0).m_pPrimary) keys += Side(0).Text(static_cast<int64_t>(id), "k");
  EXPECT_EQ(keys, "123");
}

// An aborted sort writes nothing back: the rows keep the order they were
// fetched in, however far the sort had come when it looked at the stop.
TEST_F(MergeJoinSqliteTest, AStopInALargeSortLeavesTheRowsInTheirFetchedOrder) {
  Make("", "");
  // Far more comparisons than the sort makes between two looks at the stop.
  const int n = 3 * static_cast<int>(CDOstrelCmpDyn::kSortStopEvery);
  ASSERT_TRUE(m_db.Exec("insert into l with recursive s(g) as (select 1 union all select g + 1 from s where g < " +
                        std::to_string(n) + ") select " + std::to_string(n + 1) + " - g, 'v' from s"));
  ASSERT_EQ(Side(0).Fetch(), 0);
  ASSERT_EQ(Side(1).Fetch(), 0);
  m_cmp->SetColumnsXRef();
  const std::vector<uint64_t> fetched(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end());
  ASSERT_EQ(fetched.size(), static_cast<size_t>(n));
  CQVThread thread([](void*) -> uint32_t { return 0; }, nullptr);
  thread.SignalStop();
  Side(0).SortForComparing(false, &thread);
  EXPECT_TRUE(Side(0).GetStatus() == DO_STATUS::SORT_CANCELED);
  EXPECT_EQ(std::vector<uint64_t>(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end()), fetched);
  // Without a stop every key comes in order.
  Side(0).PopStatus();
  Side(0).SortForComparing(false);
  ASSERT_EQ(Side(0).m_pPrimary->size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(Side(0).Text(static_cast<int64_t>((*Side(0).m_pPrimary)[i]), "k"), std::to_string(i + 1)) << i;
}

// Rows that come back in key order skip the sort; a single row out of place
// anywhere still gets the full sort. Rows of equal keys keep their fetched
// order when the rows are already in order.
TEST_F(MergeJoinSqliteTest, TheKeySortOrdersRowsWhereverTheFetchLeftThemOutOfOrder) {
  struct Case {
    const char* rows;
    const char* sorted;
  } const cases[] = {
      {"(1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')", "1a2b3c4d"},
      {"(1, 'a'), (2, 'b'), (3, 'c'), (5, 'e'), (4, 'd')", "1a2b3c4d5e"},
      {"(5, 'e'), (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')", "1a2b3c4d5e"},
      {"(1, 'a'), (3, 'c'), (2, 'b'), (4, 'd')", "1a2b3c4d"},
      {"(1, 'x'), (2, 'y'), (2, 'b'), (3, 'c')", "1x2y2b3c"},
      {"(null, 'n'), (1, 'a'), (1, 'b')", "NULLn1a1b"},
      {"(4, 'd'), (3, 'c'), (2, 'b'), (1, 'a')", "1a2b3c4d"},
  };
  Make("", "");
  // Every case's table is made before the first read: a side's read holds
  // SQLite's lock until its transaction ends.
  const size_t n = std::size(cases);
  for (size_t i = 0; i < n; ++i) {
    const std::string t = "l" + std::to_string(i);
    ASSERT_TRUE(m_db.Exec("create table " + t + " (k integer, v varchar(10))"));
    ASSERT_TRUE(m_db.Exec("insert into " + t + " values " + cases[i].rows));
  }
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.rows);
    Side(0).m_strSelect = "select * from l" + std::to_string(i);
    ASSERT_EQ(Side(0).Fetch(), 0);
    ASSERT_EQ(Side(1).Fetch(), 0);
    m_cmp->SetColumnsXRef();
    Side(0).SortForComparing(false);
    EXPECT_FALSE(Side(0).GetStatus() == DO_STATUS::SORT_CANCELED);
    std::string got;
    for (uint64_t id : *Side(0).m_pPrimary)
      got += Side(0).Text(static_cast<int64_t>(id), "k") + Side(0).Text(static_cast<int64_t>(id), "v");
    EXPECT_EQ(got, c.sorted);
  }
}

// The pass that finds rows already in key order looks at the stop as the
// sort does: a stopped side is never taken as sorted.
TEST_F(MergeJoinSqliteTest, AStopDuringTheOrderCheckCancelsTheSort) {
  Make("", "");
  const int n = 3 * static_cast<int>(CDOstrelCmpDyn::kSortStopEvery);
  ASSERT_TRUE(m_db.Exec("insert into l with recursive s(g) as (select 1 union all select g + 1 from s where g < " +
                        std::to_string(n) + ") select g, 'v' from s"));
  ASSERT_EQ(Side(0).Fetch(), 0);
  ASSERT_EQ(Side(1).Fetch(), 0);
  m_cmp->SetColumnsXRef();
  const std::vector<uint64_t> fetched(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end());
  CQVThread thread([](void*) -> uint32_t { return 0; }, nullptr);
  thread.SignalStop();
  Side(0).SortForComparing(false, &thread);
  EXPECT_TRUE(Side(0).GetStatus() == DO_STATUS::SORT_CANCELED);
  EXPECT_EQ(std::vector<uint64_t>(Side(0).m_pPrimary->begin(), Side(0).m_pPrimary->end()), fetched);
}

}  // namespace
