// The sides of a data comparison over real data sources: full retrieves on
// each product, columns matched through their settings rows, the inline
// order-by clause, settings edits while shown, a stopped retrieve, the
// isolation of an inline retrieve that may save updates, and recompare,
// continue and reset of the controller.
#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <tuple>

#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcom/vocab/syncvocab.h"

using namespace datacmp;

namespace {

// ---- on every product ---------------------------------------------------------------------------

class DataSideTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

TEST_P(DataSideTest, FullRetrieveIsKeySortedAndGivesItsConnectionBack) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  const std::string l = tlytest::UniqueName("ds_l"), r = tlytest::UniqueName("ds_r");
  ASSERT_TRUE(m_db[0].Exec("drop table if exists " + l));
  ASSERT_TRUE(m_db[0].Exec("drop table if exists " + r));
  ASSERT_TRUE(m_db[0].Exec("create table " + l + " (k integer, v varchar(10))"));
  ASSERT_TRUE(m_db[0].Exec("create table " + r + " (k integer, v varchar(10))"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (3, 'c'), (1, 'a'), (2, 'b'), (5, 'e')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + r + " values (4, 'd'), (2, 'x'), (1, 'a')"));
  ASSERT_TRUE(Describe(0, "select k, v from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + r, r, {{"k", 1}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  uint64_t count[2] = {0, 0};
  for (int s : {0, 1}) ASSERT_EQ(Side(s).Retrieve(count[s]), 0) << s;
  EXPECT_EQ(count[0], 4u);
  EXPECT_EQ(count[1], 3u);
  EXPECT_EQ(SideOrder(0, "k"), "1 2 3 5");
  EXPECT_EQ(SideOrder(1, "k"), "1 2 4");
  EXPECT_EQ(Side(0).GetTransObject(), nullptr);  // the pool has it again
  ASSERT_EQ(m_cmp->Compare(), 0);
  EXPECT_EQ(Records("k"), "1/1 2/2 3/- -/4 5/-");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  // A difference can still be queued once the connection went back.
  EXPECT_EQ(m_cmp->SyncItem(1, 1), 0);
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + l);
  m_db[0].Exec("drop table if exists " + r);
}

INSTANTIATE_TEST_SUITE_P(Servers, DataSideTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// ---- PostgreSQL against MariaDB ---------------------------------------------------------------------

TEST_F(DataCmpTest, PostgreSQLAgainstMariaDBCountsAndRecomparesOnAKeyChange) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const std::string t = tlytest::UniqueName("dx_t");
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, code varchar(10), amount numeric(10,2))"));
  }
  ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values (1, 'a', 1.5), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values (2, 'b', 2.00), (3, 'c', 3.01), (5, 'e', 5), (1, 'a', 1.50)"));
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, code, amount from " + t, t, {{"id", 1}}));
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(Records("id"), "1/1 2/2 3/3 4/- -/5");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);  // 3: 3.00 against 3.01
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);

  // Queue the difference, then key on code instead: every record is rebuilt
  // and no queue keeps an item ID of the old records.
  ASSERT_EQ(m_cmp->SyncItem(2, 1), 0);
  ASSERT_EQ(Side(1).GetPendingUpdateCount(), 1u);
  for (int s : {0, 1}) {
    Row(s, "id").key_seq_ind = SQL_NULL_DATA;
    Side(s).UpdateCp(Col(s, "id"), Row(s, "id"));
    Row(s, "code").key_seq = 1, Row(s, "code").key_seq_ind = 2;
    Side(s).UpdateCp(Col(s, "code"), Row(s, "code"));
  }
  m_cmp->SetCmpColumns();
  EXPECT_TRUE(m_cmp->IsRecomparePending());
  ASSERT_EQ(m_cmp->Recompare(), 0);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return window.Count(COstrelCmpDyn::WM_RECOMPARE_END) == 1; },
                                       std::chrono::seconds(60)));
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_KEY_CHANGED), 1u);
  EXPECT_EQ(Records("code"), "a/a b/b c/c d/- -/e");
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  for (int s : {0, 1})
    for (size_t type : {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd})
      EXPECT_EQ(Side(s).GetPendingUpdatesCount(type), 0u) << s << " " << type;
  EXPECT_FALSE(m_cmp->IsPendingUpdateItemID(1, 2));
  m_cmp->ClearNotifyWindow();
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
}

// ---- on SQLite ------------------------------------------------------------------------------------

class DataCmpSqliteTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server, *m_server));
  }
  // Tables l and r of the columns, the rows given, described and set up.
  void Make(const std::string& cols, const std::string& left, const std::string& right,
            const std::map<std::string, int16_t>& keys) {
    MakeDescribed(cols, cols, left, right, keys);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(DataCmpSqliteTest, ColumnsMatchThroughTheirSettingsRows) {
  ASSERT_TRUE(m_db[0].Exec("create table l (k integer, a varchar(5), b varchar(5), c integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (K integer, bb varchar(5), A varchar(5), c integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 'x', 'y', 1)"));
  ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 'y', 'x', 2)"));
  ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select * from r", "r", {{"K", 1}}));
  // b is matched to bb by the user; k and a name their partners in the
  // other case; c is left unpaired.
  for (auto [s, name, other] : {std::tuple{0, "b", "bb"}, std::tuple{1, "bb", "b"}}) {
    std::strcpy(Row(s, name).column_name_other, other);
    Row(s, name).column_name_other_ind = static_cast<int64_t>(std::strlen(other));
  }
  for (int s : {0, 1}) Row(s, "c").column_name_other_ind = SQL_NULL_DATA;
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "c")), -1);
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "a")), Col(1, "A"));
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "b")), Col(1, "bb"));
  EXPECT_EQ(m_cmp->GetColX(1, Col(1, "bb")), Col(0, "b"));
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "k")), Col(1, "K"));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(0), 0);  // by index a and b would differ, and c is not compared
}

TEST(DataCmpAccessorTest, GuardedAccessorsAnswerNothingWithoutARowStore) {
  DataCmp cmp;
  std::vector<uint32_t> cols{7};
  std::vector<uint64_t> ids{7};
  std::vector<std::string> names{"x"};
  for (int s : {0, 1}) {
    EXPECT_TRUE(cmp.GetDoStatus(s) == DO_STATUS::None);
    EXPECT_EQ(cmp.GetDoRsOid(s), -1);
    EXPECT_FALSE(cmp.HasDoStatus(s, DO_STATUS::ERR));
    EXPECT_FALSE(cmp.HasResultset(s));
    EXPECT_EQ(cmp.GetInsertCols(cols, s), 0u);
    EXPECT_TRUE(cols.empty());
    EXPECT_EQ(cmp.GetUpdateCols(cols, s), 0u);
    EXPECT_EQ(cmp.GetPendingDeletes(ids, s), 0u);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(cmp.GetResultSetColumns(names, s), 0u);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(cmp.GetResultSetBCA(s, "x"), nullptr);
    EXPECT_EQ(cmp.GetColEffectiveDifCount(s, 0), 0u);
    EXPECT_FALSE(cmp.IsUpdatesPending(s));
    EXPECT_EQ(cmp.GetSQLTableName(s), nullptr);
  }
  EXPECT_FALSE(cmp.IsPendingRsChange());
  EXPECT_FALSE(cmp.IsPostCompareSort());
}

// A side laid out again for a new retrieve takes back the named parameters
// of its old layout before their storage goes: many columns, retrieved
// twice, the second time with the parameters of the new layout.
TEST_F(DataCmpSqliteTest, ManyColumnsRetrievedAgainBindTheirNewLayout) {
  std::string cols = "id integer", values = "1";
  for (int i = 0; i < 24; ++i) {
    cols += ", c" + std::to_string(i) + " integer";
    values += ", " + std::to_string(i);
  }
  MakeCompared(cols, cols, "(" + values + ")", "(" + values + ")", {{"id", 1}});
  ASSERT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  EXPECT_EQ(Side(0).GetDefinedParms().size(), 25u);
}

TEST_F(DataCmpSqliteTest, AccessorsReadTheSides) {
  Make("k varchar(5), n integer, v varchar(5)", "('a', 1, 'x'), ('b', 2, 'y')", "('a', 1, 'x'), ('b', 3, 'y')",
       {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetCharComparisonKeyCount(), 1u);  // k holds characters
  // A row ID the side's buffer never handed out, and a result without a row
  // on the side, give no row.
  ASSERT_NE(m_cmp->GetDo(0)->GetBuf(), nullptr);
  EXPECT_EQ(m_cmp->GetRow(0, static_cast<int64_t>(m_cmp->GetDo(0)->GetBuf()->GetRowCount())), nullptr);
  EXPECT_EQ(m_cmp->GetRow(0, -1), nullptr);
  ASSERT_EQ(m_cmp->BreakUpResult(1), 2u);
  EXPECT_EQ(m_cmp->GetRowFromItemID(0, 1), nullptr);
  EXPECT_NE(m_cmp->GetRowFromItemID(1, 1), nullptr);
  EXPECT_EQ(m_cmp->GetResultSetCol(1, "n"), Col(1, "n"));
  EXPECT_EQ(m_cmp->GetResultSetDataType(0, Col(0, "n")), SQL_INTEGER);
  EXPECT_EQ(m_cmp->GetResultSetColSettingsRowID(0, Col(0, "v")), 2u);
  std::vector<std::string> names;
  EXPECT_EQ(m_cmp->GetResultSetColumns(names, 1), 3u);
  EXPECT_STREQ(m_cmp->GetSQLTableName(1), "r");
  std::vector<uint32_t> cols;
  EXPECT_EQ(m_cmp->GetUpdateCols(cols, 0), 2u);  // n and v: the key column is not updated
  EXPECT_EQ(m_cmp->GetInsertCols(cols, 0), 3u);
}

TEST_F(DataCmpSqliteTest, APostCompareSortReordersResultsAndTheirItems) {
  Make("k integer", "(1), (3)", "(2), (3), (4)", {{"k", 1}});
  m_cmp->m_bPostSort = true;
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(Records("k"), "-/2 -/4 1/- 3/3");
  for (uint64_t item = 0; item < m_cmp->GetItemCount(); ++item) {
    EXPECT_EQ(m_cmp->GetItemID(item), item);
    EXPECT_EQ(m_cmp->GetItemFromItemID(item), static_cast<int64_t>(item));
  }
}

TEST_F(DataCmpSqliteTest, UserSortOrdersBySortSideThenTheOtherSide) {
  // Left has a and b, right has a only: a record missing on the left sorts
  // by the right side's value when the column lists pair up.
  Make("k integer, a integer, b integer", "(1, 5, 1), (2, 3, 1), (3, 3, 0)", "(2, 3, 9), (4, 4, 9), (5, 9, 9)",
       {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(Records("k"), "1/- 2/2 3/- -/4 -/5");
  const uint32_t a0 = uint32_t(Col(0, "a")), b0 = uint32_t(Col(0, "b")), a1 = uint32_t(Col(1, "a"));
  auto order = [&](const tagUserSortParam& p) {
    std::vector<uint64_t> ids{0, 1, 2, 3, 4};
    std::stable_sort(ids.begin(), ids.end(), [&](uint64_t x, uint64_t y) { return m_cmp->UserSort(x, y, p); });
    std::string out;
    for (uint64_t id : ids) out += std::to_string(id);
    return out;
  };
  tagUserSortParam p;
  EXPECT_EQ(order(p), "01234");  // no sort side
  p.m_nSortSide = 0;
  p.m_listSortBy = {tagSortBy("a", true)};
  p.m_vSortCols[0] = {a0};
  p.m_vSortCols[1] = {a1};
  EXPECT_EQ(order(p), "12304");  // 3, 3, 4 (right), 5, 9 (right); ties by item ID
  p.m_listSortBy = {tagSortBy("a", false)};
  EXPECT_EQ(order(p), "40312");
  // Two sort columns on the left, one on the right: the missing records go
  // first ascending, last descending.
  p.m_listSortBy = {tagSortBy("a", true), tagSortBy("b", true)};
  p.m_vSortCols[0] = {a0, b0};
  EXPECT_EQ(order(p), "34210");
  p.m_listSortBy = {tagSortBy("a", false), tagSortBy("b", true)};
  EXPECT_EQ(order(p), "02143");
  // A stopped sort keeps item-ID order.
  CQVThread stopped([](void*) -> uint32_t { return 0; }, nullptr);
  stopped.SignalStop();
  p.m_pThread = &stopped;
  EXPECT_EQ(order(p), "01234");
}

TEST_F(DataCmpSqliteTest, SortedResultsFollowTheComparatorOnTiesNullsLongTextsAndMissingSides) {
  // Enough results for several runs and merges on every thread count. The
  // left has u, the right has none; m is an integer on the left and a text
  // on the right. Texts share heads of 7, 8 and more bytes, and bytes above
  // 0x7F; every column has NULLs and many ties.
  const std::string gen = "with recursive c(k) as (select 1 union all select k + 1 from c where k < 14000) ";
  const std::string texts =
      "case k % 9 when 0 then null when 1 then '' when 2 then 'abcdefg' when 3 then 'abcdefgh' "
      "when 4 then 'abcdefgh' || (k % 5) when 5 then 'abcdefgz' when 6 then 'caf' || char(233) "
      "when 7 then 'cafe' else 'ab' || (k % 3) end";
  ASSERT_TRUE(m_db[0].Exec("create table l (k integer, a integer, t varchar(40), u varchar(40), m integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (k integer, a integer, t varchar(40), m varchar(10))"));
  ASSERT_TRUE(m_db[0].Exec("insert into l " + gen + "select k, case when k % 13 = 0 then null else (k * 37) % 11 - 5 end, " +
                           texts + ", case when k % 4 = 0 then null else 'u' || (k % 7) end, k % 6 from c where k <= 12000"));
  ASSERT_TRUE(m_db[0].Exec("insert into r " + gen + "select k, case when k % 17 = 0 then null else (k * 31) % 7 - 3 end, " +
                           texts + ", 'm' || (k % 4) from c where k % 3 <> 0"));
  ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k", 1}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  // The right side's m holds no numbers: the comparison says so and fails,
  // its results kept.
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), -1);
  const uint64_t n = m_cmp->GetItemCountBase();
  ASSERT_GT(n, 3u * 4096);  // three runs on three threads
  struct Case {
    const char* what;
    int32_t side;
    std::list<tagSortBy> by;
  } cases[] = {
      {"integer ascending", 0, {tagSortBy("a", true)}},
      {"integer descending", 0, {tagSortBy("a", false)}},
      {"text ascending", 0, {tagSortBy("t", true)}},
      {"text descending", 0, {tagSortBy("t", false)}},
      {"integer then text", 0, {tagSortBy("a", true), tagSortBy("t", false)}},
      {"the right side, left-only results through their own values", 1, {tagSortBy("t", true), tagSortBy("a", false)}},
      {"a column the other side lacks: a group of their own, first", 0, {tagSortBy("u", true), tagSortBy("a", true)}},
      {"a column the other side lacks: a group of their own, last", 0, {tagSortBy("u", false), tagSortBy("t", true)}},
      {"three columns", 0, {tagSortBy("t", true), tagSortBy("a", false), tagSortBy("k", true)}},
      {"more columns than the keys hold", 0,
       {tagSortBy("t", true), tagSortBy("t", false), tagSortBy("a", true), tagSortBy("a", false), tagSortBy("k", false)}},
      {"an integer against a text", 0, {tagSortBy("m", true), tagSortBy("a", true)}},
  };
  // Item IDs out of order, as a view's list may hold them.
  std::vector<uint64_t> ids(n);
  for (uint64_t i = 0; i < n; ++i) ids[i] = (i * 7919) % n;
  for (const Case& c : cases) {
    tagUserSortParam p;
    p.m_nSortSide = c.side;
    p.m_listSortBy = c.by;
    m_cmp->SetSortByColNums(p);
    std::vector<uint64_t> want = ids;
    std::stable_sort(want.begin(), want.end(), [&](uint64_t x, uint64_t y) { return m_cmp->UserSort(x, y, p); });
    for (unsigned threads : {1u, 2u, 3u}) {
      std::vector<uint64_t> got = ids;
      ASSERT_EQ(m_cmp->SortDataEx(got, c.side, c.by, nullptr, threads), 0) << c.what;
      EXPECT_EQ(got, want) << c.what << " on " << threads;
    }
  }
}

TEST_F(DataCmpSqliteTest, SearchWordsFilterBySearchedSidesAndColumns) {
  Make("k integer, name varchar(10), city varchar(10)",
       "(1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'), (3, 'Annika', 'Bonn')",
       "(1, 'Ann', 'Oslo'), (2, 'Bobby', 'Rome'), (4, 'Cyd', 'Annecy')", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(Records("k"), "1/1 2/2 3/- -/4");
  const std::vector<uint32_t> name0{uint32_t(Col(0, "name"))}, name1{uint32_t(Col(1, "name"))};
  const std::vector<uint32_t> both0{uint32_t(Col(0, "name")), uint32_t(Col(0, "city"))};
  const std::vector<uint32_t> both1{uint32_t(Col(1, "name")), uint32_t(Col(1, "city"))};
  struct Case {
    const SEARCHTARGET* target;
    std::vector<uint32_t> cols0, cols1;
    const char* text;
    const char* pass;  // per result
  } cases[] = {
      {&SEARCHTARGET::ResultSet, name0, name1, "ann", "1010"},      // case ignored, names only
      {&SEARCHTARGET::ResultSet, both0, both1, "ann", "1011"},      // Annecy is a city
      {&SEARCHTARGET::ResultSet1, both0, both1, "ann", "1010"},     // the left side only
      {&SEARCHTARGET::ResultSet, name0, name1, "~bob", "1011"},     // excluded where found
      {&SEARCHTARGET::ResultSet, both0, both1, "o ~rome", "1010"},  // every word must hold
  };
  for (const Case& c : cases) {
    tagCmpRowFilterOption opt;
    opt.m_search = SEARCHTEXT_CMP(*c.target, c.cols0, c.cols1, c.text);
    ASSERT_TRUE(opt.HasFilter()) << c.text;
    std::string got;
    for (uint64_t i = 0; i < 4; ++i) got += m_cmp->IsPassRowFilter(i, opt) ? "1" : "0";
    EXPECT_EQ(got, c.pass) << c.text << " " << c.target->GetCD();
  }
}

TEST_F(DataCmpSqliteTest, AStoppedRetrieveIsNeverAnEmptySide) {
  Make("k integer", "(1), (2)", "(1)", {{"k", 1}});
  struct Run {
    DataCmp* cmp;
    int32_t side = 0, all = 0;
    uint64_t count = 99;
    bool canceledStatus = false;
  } run{m_cmp.get()};
  CQVThread thread(
      [](void* p) -> uint32_t {
        auto* r = static_cast<Run*>(p);
        r->side = r->cmp->GetDoDyn(0)->Retrieve(r->count);
        r->canceledStatus = r->cmp->GetDoDyn(0)->GetStatus() == DO_STATUS::EXECUTION_CANCELED;
        r->all = r->cmp->Retrieve(nullptr, 0);
        return 0;
      },
      &run);
  ASSERT_TRUE(thread.Create(true));
  thread.SignalStop();
  thread.Resume();
  thread.Join();
  EXPECT_EQ(run.side, CDOstrelCmpDyn::RETRIEVE_STOPPED);
  EXPECT_EQ(run.count, 0u);
  EXPECT_TRUE(run.canceledStatus);
  // The comparison stops instead of comparing a side it could not read.
  EXPECT_EQ(run.all, COstrelCmpDyn::CMP_STOPPED);
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  EXPECT_FALSE(m_cmp->IsCompared());
}

// The status line of a comparison follows its row stores: nothing when both
// are idle, one store's status alone, the same status once, two different
// ones side 0 first; the item's own status when the stores say nothing.
TEST_F(DataCmpSqliteTest, StatusCaptionShowsTheRowStoresThenTheItem) {
  Make("k integer", "(1), (2)", "(1)", {{"k", 1}});
  std::string text;
  EXPECT_STREQ(m_cmp->GetStatusCaption(text), BASE_STATUS::None.GetLabel());
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_STREQ(m_cmp->GetDoStatusCaption(text), "");
  EXPECT_STREQ(m_cmp->GetStatusCaption(text), BASE_STATUS::None.GetLabel());

  // The right side's table is gone: only its store failed.
  ASSERT_TRUE(m_db[0].Exec("drop table r"));
  tlytest::HubCapture hub;
  EXPECT_NE(m_cmp->Retrieve(nullptr, 0), 0);
  const std::string err = DO_STATUS::ERR.GetCaption();
  ASSERT_TRUE(m_cmp->GetDoStatus(1) == DO_STATUS::ERR);
  ASSERT_TRUE(m_cmp->GetDoStatus(0) == DO_STATUS::None) << m_cmp->GetDoStatus(0).GetCaption();
  EXPECT_EQ(m_cmp->GetDoStatusCaption(text), err);
  EXPECT_EQ(m_cmp->GetStatusCaption(text), err);

  // Both failed: the status once.
  ASSERT_TRUE(m_db[0].Exec("drop table l"));
  EXPECT_NE(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_TRUE(m_cmp->GetDoStatus(0) == DO_STATUS::ERR);
  EXPECT_EQ(m_cmp->GetStatusCaption(text), err);

  // The left side's retrieve canceled, then the right one failed: both,
  // left first.
  Side(0).PushStatus(DO_STATUS::EXECUTION_CANCELED);
  uint64_t count = 0;
  EXPECT_NE(Side(1).Retrieve(count), 0);
  ASSERT_TRUE(m_cmp->GetDoStatus(0) == DO_STATUS::EXECUTION_CANCELED);
  ASSERT_TRUE(m_cmp->GetDoStatus(1) == DO_STATUS::ERR);
  const std::string both = std::string(DO_STATUS::EXECUTION_CANCELED.GetCaption()) + " / " + err;
  EXPECT_EQ(m_cmp->GetDoStatusCaption(text), both);
  EXPECT_EQ(m_cmp->GetStatusCaption(text), both);
}

// The item forms of a result's questions answer for the result shown at
// the item, before its difference is queued for the right side, while it
// is and once it is taken off again.
TEST_F(DataCmpSqliteTest, ItemFormsAnswerForTheResultShownThere) {
  Make("k integer, v varchar(5), w varchar(5)", "(1, 'a', 'p'), (2, 'b', 'q'), (3, 'c', 'r')",
       "(1, 'a', 'p'), (2, 'x', 'q'), (4, 'd', 's')", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(Records("k"), "1/1 2/2 3/- -/4");
  EXPECT_EQ(m_cmp->GetComparisonKeyColumnCount(), 1u);
  const int64_t v0 = Col(0, "v"), v1 = Col(1, "v"), w1 = Col(1, "w");
  EXPECT_EQ(m_cmp->GetItemDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetItemDifCount(1), 1);
  EXPECT_TRUE(m_cmp->IsItemEffectiveSame(0));
  EXPECT_FALSE(m_cmp->IsItemEffectiveSame(1));
  EXPECT_TRUE(m_cmp->IsItemColDif(0, 1, v0));
  EXPECT_FALSE(m_cmp->IsItemColDif(1, 1, w1));
  EXPECT_FALSE(m_cmp->IsItemColDif(0, 2, v0));  // a row on one side only
  struct Case {
    uint64_t item;
    int64_t col;
    bool dif;
  } effective[] = {{1, v1, true}, {1, w1, false}, {1, -1, false}, {0, v1, false}, {3, v1, false}};
  for (const Case& c : effective)
    EXPECT_EQ(m_cmp->IsItemEffectiveColDif(1, c.item, c.col), c.dif) << c.item << " " << c.col;
  EXPECT_FALSE(m_cmp->IsPendingUpdateItem(1, 1));
  EXPECT_FALSE(m_cmp->AllowUnsync(1, 1));

  ASSERT_EQ(m_cmp->SyncItem(1, 1), 0);
  EXPECT_TRUE(m_cmp->IsPendingUpdateItem(1, 1));
  EXPECT_FALSE(m_cmp->IsPendingUpdateItem(0, 1));
  EXPECT_TRUE(m_cmp->AllowUnsync(1, 1));
  EXPECT_FALSE(m_cmp->AllowUnsync(0, 1));
  EXPECT_EQ(m_cmp->GetItemEffectiveDifCount(1), 0u);
  EXPECT_TRUE(m_cmp->IsItemEffectiveSame(1));
  EXPECT_FALSE(m_cmp->IsItemEffectiveColDif(1, 1, v1));  // the write will make it equal

  EXPECT_EQ(m_cmp->UnsyncItem(1, 1), 1);
  EXPECT_FALSE(m_cmp->IsPendingUpdateItem(1, 1));
  EXPECT_EQ(m_cmp->GetItemEffectiveDifCount(1), 1u);
  EXPECT_TRUE(m_cmp->IsItemEffectiveColDif(1, 1, v1));

  std::vector<NODE*> nodes;
  EXPECT_EQ(m_cmp->GetCmpResultNodesFromItems(nodes, 1, {{0, 1}, {2, -1}}), 2u);
  EXPECT_EQ(nodes[0], m_cmp->GetCmpResultNodeFromItem(1));
  EXPECT_EQ(nodes[1], nullptr);

  // Deletes and updates need a where-clause key the side can use.
  struct KeyCase {
    const UPD_WCL_KEY* key;
    bool kept;
  } keys[] = {{&UPD_WCL_KEY::CMPKEY, true}, {&UPD_WCL_KEY::PK, false}};
  for (const KeyCase& c : keys) {
    SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[1]);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      item.SetUpdType(*t, true);
    item.m_pWclKey = c.key;
    m_cmp->AdjustUpdTypes(item, false);
    EXPECT_EQ(item.IsUpdType(SYNCITEM_UPDTYPE::Del), c.kept) << c.key->GetCD();
    EXPECT_TRUE(item.IsUpdType(SYNCITEM_UPDTYPE::Ins)) << c.key->GetCD();
    EXPECT_EQ(item.IsUpdType(SYNCITEM_UPDTYPE::Upd), c.kept) << c.key->GetCD();
  }

  // The row sort, as set.
  EXPECT_TRUE(m_cmp->AllowSort());
  m_cmp->SetRowSort(1, {tagSortBy("v", false)});
  int32_t side = -1;
  std::list<tagSortBy> sortBy;
  m_cmp->GetRowSort(side, sortBy);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(sortBy, (std::list<tagSortBy>{tagSortBy("v", false)}));
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !m_cmp->IsSortRunning(); }, std::chrono::seconds(60)));
}

// What reads a comparison's settings holds their read locks, so that no
// settings edit starts meanwhile; a lock an edit holds is not waited for
// past the time given.
TEST_F(DataCmpSqliteTest, ReadLocksKeepSettingsEditsOut) {
  Make("k integer, v varchar(5)", "(1, 'a')", "(1, 'b')", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  // An edit tried on another thread, as the interface thread would: taken
  // and given back at once when it can be had.
  auto editable = [&](const std::function<bool()>& take, const std::function<void()>& give) {
    return std::async(std::launch::async, [&] {
             const bool got = take();
             if (got) give();
             return got;
           }).get();
  };
  auto cpEdit = [&] { return editable([&] { return m_cmp->LockForCpEdit(); }, [&] { m_cmp->ReleaseCpEditLock(); }); };
  auto upEdit = [&](int s) {
    return editable([&] { return Side(s).LockForUpEdit(0); }, [&] { Side(s).ReleaseUpEditLock(); });
  };
  ASSERT_EQ(m_cmp->AcquireReadLocks(0), 1);
  EXPECT_FALSE(cpEdit());
  for (int s : {0, 1}) EXPECT_FALSE(upEdit(s)) << s;
  m_cmp->ReleaseReadLocks();
  EXPECT_TRUE(cpEdit());
  for (int s : {0, 1}) EXPECT_TRUE(upEdit(s)) << s;
  // The sync-script writer's locks: only the sides of its mask.
  m_cmp->AcquireSuaReadLocks(DOMASK(false, true));
  EXPECT_TRUE(upEdit(0));
  EXPECT_FALSE(upEdit(1));
  EXPECT_TRUE(cpEdit());
  m_cmp->ReleaseSuaReadLocks(DOMASK(false, true));
  EXPECT_TRUE(upEdit(1));
  // While an edit holds the settings, a read gives up after the time given.
  std::promise<void> held, done;
  std::thread editor([&] {
    ASSERT_TRUE(m_cmp->LockForCpEdit());
    held.set_value();
    done.get_future().wait();
    m_cmp->ReleaseCpEditLock();
  });
  held.get_future().wait();
  EXPECT_EQ(m_cmp->AcquireCpReadLocks(0), 0);
  EXPECT_EQ(m_cmp->AcquireReadLocks(0), 0);
  EXPECT_TRUE(upEdit(0));  // the failed AcquireReadLocks took no side
  done.set_value();
  editor.join();
  ASSERT_EQ(m_cmp->AcquireCpReadLocks(0), 1);
  EXPECT_FALSE(cpEdit());
  m_cmp->ReleaseCpReadLocks();
}

// A side whose identity columns the server always generates, as the table
// stores of the object comparisons read them from the catalogue.
class AlwaysGeneratedSide : public CDOstrelCmpDyn {
 public:
  using CDOstrelCmpDyn::CDOstrelCmpDyn;
  int16_t GetIdentityType(const SettingsRow& row) override {
    const int16_t kind = CDOstrelCmpDyn::GetIdentityType(row);
    return kind ? static_cast<int16_t>(IDENTITY_TYPE::GeneratedAlways.GetID()) : kind;
  }
};

// A column the server always generates is never written: the comparison
// says so by the column's identity kind, and an update of a row that
// differs only there queues nothing. A plain identity column is written.
TEST_F(DataCmpSqliteTest, AnAlwaysGeneratedIdentityIsNotWritten) {
  struct Case {
    bool identity, always;
    size_t queued;
  } cases[] = {{false, false, 1}, {true, false, 1}, {true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.identity) + std::to_string(c.always));
    UseCmp(std::make_unique<DataCmp>());
    if (c.always) m_cmp->SetDo(1, new AlwaysGeneratedSide(m_cmp.get(), 1));
    ASSERT_TRUE(m_db[0].Exec("drop table if exists l"));
    ASSERT_TRUE(m_db[0].Exec("drop table if exists r"));
    MakeCompared("k integer, v integer", "k integer, v integer", "(1, 1)", "(1, 2)", {{"k", 1}}, [&] {
      if (c.identity) SetFlag(Row(1, "v").identity_ind, Row(1, "v").identity_ind_ind, 1);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(m_cmp->IsGeneratedAlwaysIdentity(1, "v"), c.always);
    EXPECT_EQ(m_cmp->IsGeneratedAlwaysIdentity(1, "V"), c.always);  // names as the catalogue spells them
    EXPECT_FALSE(m_cmp->IsGeneratedAlwaysIdentity(1, "k"));
    EXPECT_FALSE(m_cmp->IsGeneratedAlwaysIdentity(1, "no such column"));
    EXPECT_FALSE(m_cmp->IsGeneratedAlwaysIdentity(0, "v"));
    m_cmp->SyncItem(0, 1);
    EXPECT_EQ(Side(1).GetPendingUpdateCount(), c.queued);
  }
}

// Told to stop once it holds its connection: the select runs into the stop.
class StopOnceConnected : public CDOstrelCmpDyn {
 public:
  using CDOstrelCmpDyn::CDOstrelCmpDyn;
  int64_t EstimateRetrieveItemCount(bool& canceled) override {
    CQVThread::GetWorkerThread()->SignalStop();
    return CDOstrelCmpDyn::EstimateRetrieveItemCount(canceled);
  }
};

TEST_F(DataCmpSqliteTest, AStopDuringTheSelectDropsTheRowsAndGivesTheConnectionBack) {
  m_cmp->SetDo(0, new StopOnceConnected(m_cmp.get(), 0));
  Make("k integer", "(1), (2), (3)", "(1)", {{"k", 1}});
  struct Run {
    CDOstrelCmpDyn* side;
    int32_t rc = 0;
    uint64_t count = 99;
  } run{&Side(0)};
  CQVThread thread(
      [](void* p) -> uint32_t {
        auto* r = static_cast<Run*>(p);
        r->rc = r->side->Retrieve(r->count);
        return 0;
      },
      &run);
  ASSERT_TRUE(thread.Create(false));
  thread.Join();
  EXPECT_EQ(run.rc, CDOstrelCmpDyn::RETRIEVE_STOPPED);
  EXPECT_EQ(run.count, 0u);
  EXPECT_EQ(Side(0).GetBaseCount(), 0u);
  EXPECT_EQ(Side(0).GetTransObject(), nullptr);
}

// A select the database refuses ends the side's retrieve with a failure: no
// rows are fetched from the failed statement and the connection goes back,
// whether the side is read on a worker (as a comparison does) or not.
TEST_F(DataCmpSqliteTest, ASelectThatFailsFailsTheSideWithoutFetching) {
  MakeDescribed("k integer", "k integer", "(1), (2)", "(1)", {{"k", 1}});
  ASSERT_FALSE(HasFatalFailure());
  m_rs[0]->m_strSelect = "select k from no_such_table";
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  struct Run {
    CDOstrelCmpDyn* side;
    int32_t rc = 0;
    uint64_t count = 99;
  };
  auto retrieve = [](void* p) -> uint32_t {
    auto* r = static_cast<Run*>(p);
    r->rc = r->side->Retrieve(r->count);
    return 0;
  };
  for (bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker ? "on a worker" : "on the caller's thread");
    tlytest::HubCapture hub;
    Run run{&Side(0)};
    if (onWorker) {
      CQVThread thread(retrieve, &run);
      ASSERT_TRUE(thread.Create(false));
      thread.Join();
    } else {
      retrieve(&run);
    }
    EXPECT_NE(run.rc, 0);
    EXPECT_NE(run.rc, CDOstrelCmpDyn::RETRIEVE_STOPPED);
    EXPECT_EQ(run.count, 0u);
    EXPECT_EQ(Side(0).GetBaseCount(), 0u);
    EXPECT_EQ(Side(0).GetTransObject(), nullptr);
    EXPECT_FALSE(hub.Has("Error fetching resultset row"));
    EXPECT_FALSE(hub.Has("row fetch errors"));
  }
}

TEST_F(DataCmpSqliteTest, OrderByClauseQuotesEscapesAndConverts) {
  // k1 matches a column of its own type; k2 is text on the right against
  // integer on the left, so the right side sorts it as an integer would.
  ASSERT_TRUE(m_db[0].Exec("create table l (k1 integer, k2 integer, \"we\"\"ird; x\" integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (k1 integer, k2 varchar(20), \"we\"\"ird; x\" integer)"));
  ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k1", 1}, {"k2", 2}, {"we\"ird; x", 3}}));
  ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k1", 1}, {"k2", 2}, {"we\"ird; x", 3}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  std::string text;
  EXPECT_STREQ(Side(1).GetOrderByClause(text, false), "");  // not inline
  m_cmp->m_bOrderByInline = true;
  m_cmp->m_bOwnCastNames = false;
  m_cmp->m_strCastName = "integer";
  struct Case {
    const ORDER_BY_CLAUSE* setting;
    bool multiline;
    const char* expected;
  } cases[] = {
      {&ORDER_BY_CLAUSE::Yes, false, " order by \"k1\", cast(\"k2\" as integer), \"we\"\"ird; x\""},
      {&ORDER_BY_CLAUSE::Yes, true, "\norder by\n\"k1\",\ncast(\"k2\" as integer),\n\"we\"\"ird; x\""},
      {&ORDER_BY_CLAUSE::No, false, ""},
      {&ORDER_BY_CLAUSE::Custom, false, " order by k2 desc"},
  };
  m_cmp->m_strCustom = "k2 desc";
  for (const Case& c : cases) {
    m_cmp->m_pOrderBy = c.setting;
    EXPECT_STREQ(Side(1).GetOrderByClause(text, c.multiline), c.expected) << c.setting->GetCD();
    // The left side's integer needs no conversion.
    if (c.setting == &ORDER_BY_CLAUSE::Yes && !c.multiline) {
      EXPECT_STREQ(Side(0).GetOrderByClause(text, false), " order by \"k1\", \"k2\", \"we\"\"ird; x\"");
    }
  }
  // Without a type name: the ODBC conversion, with its comment and a warning
  // once per type pair while the side stays bound, when the driver cannot.
  m_cmp->m_pOrderBy = &ORDER_BY_CLAUSE::Yes;
  m_cmp->m_strCastName.clear();
  const bool converts = m_fcd.m_pPool[1]->IsConvertSupported(SQL_VARCHAR, SQL_INTEGER);
  tlytest::HubCapture log;
  for (int i = 0; i < 2; ++i) Side(1).GetOrderByClause(text, false);
  EXPECT_NE(text.find("{fn convert(\"k2\", SQL_INTEGER)}"), std::string::npos) << text;
  EXPECT_EQ(text.find("please use custom order by clause") == std::string::npos, converts) << text;
  auto warnings = [&] {
    size_t n = 0;
    for (const auto& r : log.Records()) n += r.caption == "Get Order By Clause";
    return n;
  };
  EXPECT_EQ(warnings(), converts ? 0u : 1u);
  Side(1).OnSetDoRsOid();
  Side(1).GetOrderByClause(text, false);
  EXPECT_EQ(warnings(), converts ? 0u : 2u);
}

TEST_F(DataCmpSqliteTest, HostileKeyNamesStayNamesInTheOrderBy) {
  // Each name is created quoted, then ordered by; the clause must name the
  // column and nothing else, so the select with it runs and orders.
  struct Case {
    const char* created;  // as written in the create statement
    const char* name;     // the column's name
    const char* quoted;
  } cases[] = {
      {"\"a\"\"b\"", "a\"b", "\"a\"\"b\""},
      {"\"k; drop table l --\"", "k; drop table l --", "\"k; drop table l --\""},
      {"\"\"\"k\"\"\"", "\"k\"", "\"\"\"k\"\"\""},
      {"\"k) , (select 1\"", "k) , (select 1", "\"k) , (select 1\""},
      {"\"n\u00e4me\"", "n\u00e4me", "\"n\u00e4me\""},
  };
  m_cmp->m_bOrderByInline = true;
  int n = 0;
  for (const Case& c : cases) {
    const std::string l = "hl" + std::to_string(n), r = "hr" + std::to_string(n++);
    ASSERT_TRUE(m_db[0].Exec("create table " + l + " (" + c.created + " integer)"));
    ASSERT_TRUE(m_db[0].Exec("create table " + r + " (" + c.created + " integer)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (2), (1)"));
    ASSERT_TRUE(Describe(0, "select * from " + l, l, {{c.name, 1}}));
    ASSERT_TRUE(Describe(1, "select * from " + r, r, {{c.name, 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0) << c.name;
    std::string text;
    ASSERT_STREQ(Side(0).GetOrderByClause(text, false), (std::string(" order by ") + c.quoted).c_str());
    tlytest::Result rows;
    ASSERT_TRUE(m_db[0].Query("select * from " + l + text, &rows)) << text;
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0].value_or("NULL"), "1") << c.name;
  }
}

// The key in effect and what decides its order: a trim setting counts only
// for a side whose key holds a fixed-length text, a timestamp precision only
// for a key that holds a timestamp.
TEST_F(DataCmpSqliteTest, TheEffectiveKeyCarriesWhatOrdersItsRows) {
  Make("k char(4), t timestamp, v integer", "('a', '2024-01-01 10:00:00', 1)",
       "('a', '2024-01-01 10:00:00', 2)", {{"k", 1}, {"t", 2}});
  tagCmpKey key;
  ASSERT_EQ(m_cmp->GetEffectiveKey(key), 2u);
  EXPECT_EQ(key.m_vPairs[0], tagColPair(uint32_t(Col(0, "k")), uint32_t(Col(1, "k"))));
  EXPECT_EQ(key.m_vProps.size(), 4u);
  EXPECT_TRUE(key.m_bFixedChar[0] && key.m_bFixedChar[1]);
  EXPECT_TRUE(key.m_bTimestamp);
  Row(1, "k").case_sensitive_ind = 0, Row(1, "k").case_sensitive_ind_ind = 2;
  Side(1).UpdateCp(Col(1, "k"), Row(1, "k"));
  tagCmpKey caseless;
  m_cmp->GetEffectiveKey(caseless);
  EXPECT_NE(caseless, key) << "the right key column became caseless";

  struct Case {
    const char* what;
    std::function<void(tagCmpKey&)> change;
    bool fixedChar, timestamp;  // what the key holds
    bool same;
  } cases[] = {
      {"trim of a fixed text key", [](tagCmpKey& k) { k.m_sqlChar[0].Set(RTRIM::All, false); }, true, true, false},
      {"trim without a fixed text", [](tagCmpKey& k) { k.m_sqlChar[0].Set(RTRIM::All, false); }, false, true, true},
      {"only the inherited mark", [](tagCmpKey& k) { k.m_sqlChar[1].m_bInherited ^= true; }, true, true, true},
      {"precision of a timestamp key", [](tagCmpKey& k) { k.m_tsPrec.Set(2, DECIMALS_MATH::None); }, true, true, false},
      {"precision without a timestamp", [](tagCmpKey& k) { k.m_tsPrec.Set(2, DECIMALS_MATH::None); }, true, false,
       true},
      {"a pair less", [](tagCmpKey& k) { k.m_vPairs.pop_back(), k.m_vProps.resize(2); }, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagCmpKey a = key;
    a.m_bFixedChar[0] = a.m_bFixedChar[1] = c.fixedChar;
    a.m_bTimestamp = c.timestamp;
    tagCmpKey b = a;
    c.change(b);
    EXPECT_EQ(a == b, c.same);
  }
}

TEST_F(DataCmpSqliteTest, SettingsEditsKeepKeyOrderAndTellTheSelectChanges) {
  Make("a integer, b integer, c integer, d integer", "(1, 2, 3, 4)", "(1, 2, 3, 4)", {{"a", 1}, {"b", 2}});
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  // b's sequence goes from 2 to 1 and a's from 1 to 2: the key list keeps its order.
  Row(0, "b").key_seq = 1;
  Side(0).UpdateCp(Col(0, "b"), Row(0, "b"));
  Row(0, "a").key_seq = 2;
  Side(0).UpdateCp(Col(0, "a"), Row(0, "a"));
  EXPECT_EQ(Side(0).GetKey(), (std::vector<uint32_t>{uint32_t(Col(0, "a")), uint32_t(Col(0, "b"))}));
  // c joins the key; d leaves the select.
  Row(0, "c").key_seq = 3, Row(0, "c").key_seq_ind = 2;
  Side(0).UpdateCp(Col(0, "c"), Row(0, "c"));
  EXPECT_EQ(Side(0).GetKey().size(), 3u);
  const int16_t excluded = Side(0).GetColExcludeSelCount();
  Row(0, "d").select_ind = 0;
  Side(0).UpdateCp(Col(0, "d"), Row(0, "d"));
  EXPECT_TRUE(Side(0).IsPendingRsChange());
  EXPECT_FALSE(Side(0).IsPendingRsKey(false));
  EXPECT_EQ(Side(0).GetColExcludeSelCount(), excluded + 1);
  const auto& cmpCols = Side(0).GetCmpColumns();
  EXPECT_EQ(std::count(cmpCols.begin(), cmpCols.end(), uint32_t(Col(0, "d"))), 0);
  EXPECT_EQ(window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 1u);
  // Selected again: the change is gone, told once more.
  Row(0, "d").select_ind = 1;
  Side(0).UpdateRsChange(Col(0, "d"), Row(0, "d"));
  EXPECT_FALSE(Side(0).IsPendingRsChange());
  EXPECT_EQ(Side(0).GetColExcludeSelCount(), excluded);
  EXPECT_EQ(window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 2u);
  // Switching d's update flag off is told too, and counted.
  const int16_t notUpdated = Side(0).GetColExcludeUpdCount();
  Row(0, "d").upd_ind = 0;
  EXPECT_EQ(Side(0).UpdateUp(3, Row(0, "d")), 0);
  EXPECT_FALSE(Side(0).GetResultSetUp(Col(0, "d")).m_bUpdate);
  EXPECT_EQ(Side(0).GetColExcludeUpdCount(), notUpdated + 1);
  EXPECT_EQ(window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 3u);
  // Counting unique differences on and off.
  Side(0).UpdateCountUniqueDif(Col(0, "c"), true);
  EXPECT_TRUE(Side(0).IsCountUniqueDif(Col(0, "c")));
  Side(0).UpdateCountUniqueDif(Col(0, "c"), false);
  EXPECT_FALSE(Side(0).IsCountUniqueDif(Col(0, "c")));
  // Default names are held by their text, not their address.
  static const char hidden[] = "x_hidden";
  Side(0).AddDefaultHide(hidden);
  Side(0).AddDefaultIgnore("x_ignored");
  EXPECT_TRUE(Side(0).IsDefaultHide(std::string("x_hidden").c_str()));
  EXPECT_TRUE(Side(0).IsDefaultIgnore("x_ignored"));
  EXPECT_FALSE(Side(0).IsDefaultIgnore("x_hidden"));
  m_cmp->ClearNotifyWindow();
}

TEST_F(DataCmpSqliteTest, ContinueAppendsAndKeepsEarlierItemIDs) {
  Make("k integer, v varchar(5)", "(1, 'a'), (2, 'b'), (3, 'c')", "(2, 'b'), (3, 'x'), (4, 'd')", {{"k", 1}});
  m_cmp->m_nStopAfter = 2;
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), COstrelCmpDyn::CMP_STOPPED);
  ASSERT_EQ(m_cmp->GetItemCountBase(), 2u);
  const std::string before = Records("k");
  m_cmp->m_nStopAfter = -1;
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  ASSERT_EQ(m_cmp->ContinueCompare(nullptr, 0), 0);
  EXPECT_EQ(Records("k"), "1/- 2/2 3/3 -/4");
  EXPECT_EQ(Records("k").substr(0, before.size()), before);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_TRUE(m_cmp->IsCompared());
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_CONTINUE_BEGIN), 1u);
  EXPECT_EQ(window.Count(COstrelCmpDyn::WM_CONTINUE_END), 1u);
  m_cmp->ClearNotifyWindow();
}

TEST_F(DataCmpSqliteTest, RecomparingAMatchThatBecameEqualMovesItsCount) {
  Make("k integer, v varchar(5), w varchar(5)", "(1, 'a', 'p'), (2, 'b', 'q')", "(1, 'a', 'p'), (2, 'x', 'q')",
       {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemIDDifCount(1), 1);
  ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  const int64_t v1 = Col(1, "v");
  ASSERT_EQ(m_cmp->GetColSameDifCount(0), 1);
  // The right row's value changes to the left one's in memory.
  Side(1).SetItem(m_cmp->GetRowFromItemID(1, 1), v1, "b");
  m_cmp->RecompareItemID(1);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  EXPECT_EQ(Side(1).GetColDifCount(v1), 0u);
  EXPECT_FALSE(Side(1).IsRowIDColDif(m_cmp->GetCmpResult(1)->m_nRowID[1], v1));
  EXPECT_EQ(m_cmp->GetColSameDifCount(0), 0);  // no column differs any more
  EXPECT_TRUE(m_cmp->GetDifPairs().empty());
}

TEST_F(DataCmpSqliteTest, ResetFreesOrKeepsStorageAndTellsTheWindow) {
  Make("k integer, v varchar(5)", "(1, 'a'), (2, 'b')", "(2, 'x'), (3, 'c')", {{"k", 1}});
  cmptest::NoticeWindow window;
  m_cmp->SetNotifyWindow(&window);
  struct Case {
    uint32_t flags;
    bool keeps;
    uintptr_t wParam;
  } cases[] = {{1, false, 0}, {3, false, 1}, {0x10002, true, 1}};
  using O = tagCmpRowFilterOption;
  for (const Case& c : cases) {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->SyncItem(1, 1), 0);
    m_cmp->SetRowFilterMask(O::Dif | O::SideBit(O::QueuedUpd0, 1));
    ASSERT_EQ(m_cmp->GetItemCountBase(), 3u);
    const size_t told = window.Count(COstrelCmpDyn::WM_RESET_BEGIN);
    m_cmp->ResetData(c.flags);
    EXPECT_EQ(m_cmp->GetItemCountBase(), 0u) << c.flags;
    EXPECT_EQ(m_cmp->GetResultCapacity() != 0, c.keeps) << c.flags;
    EXPECT_EQ(m_cmp->GetRowNewCount(0), -1);
    EXPECT_FALSE(m_cmp->IsCompared());
    EXPECT_EQ(Side(1).GetPendingUpdateCount(), 0u);
    EXPECT_EQ(Side(0).GetBaseCount(), 0u) << c.flags;
    EXPECT_EQ(m_cmp->GetRowFilterMask(), O::Dif) << c.flags;  // the queue bits went with the results
    std::vector<uintptr_t> resets;
    for (auto [m, w] : window.Got())
      if (m == COstrelCmpDyn::WM_RESET_BEGIN) resets.push_back(w);
    ASSERT_EQ(resets.size(), told + 1) << c.flags;
    EXPECT_EQ(resets.back(), c.wParam) << c.flags;
  }
  m_cmp->ClearNotifyWindow();
}

// Holds the recompare in its first notice until the test lets it go.
class GateOwner : public COstrel {
 public:
  void OnRecompareBegin(COstrelBase*, NODE*, CQVThread*) override { m_release.Wait(); }
  mmntest::Gate m_release;
};

TEST_F(DataCmpSqliteTest, RecompareWhileTheMainThreadRunsStartsNothing) {
  GateOwner owner;
  UseCmp(std::make_unique<DataCmp>(&owner));
  Make("k integer", "(1), (2)", "(2)", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->Recompare(), 0);
  owner.m_release.WaitForWaiters(1);
  CQVThread* running = m_cmp->MainThread();
  EXPECT_TRUE(m_cmp->IsMainRunning());
  EXPECT_FALSE(m_cmp->IsRecomparePending());
  EXPECT_EQ(m_cmp->Recompare(), 0);
  EXPECT_EQ(m_cmp->MainThread(), running);
  owner.m_release.Open();
  running->Join();
  EXPECT_EQ(Records("k"), "1/- 2/2");
  m_cmp.reset();
}

TEST_F(DataCmpSqliteTest, WaitingForTheMainThreadEndsWithItOrWithTheWaitersStop) {
  GateOwner owner;
  UseCmp(std::make_unique<DataCmp>(&owner));
  Make("k integer", "(1), (2)", "(2)", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_cmp->WaitMainEnd();  // nothing runs: at once
  ASSERT_EQ(m_cmp->Recompare(), 0);
  owner.m_release.WaitForWaiters(1);
  // A worker that is told to stop gives up waiting; the main thread runs on.
  CQVThread waiter([](void* p) -> uint32_t {
    static_cast<DataCmp*>(p)->WaitMainEnd();
    return 0;
  }, m_cmp.get());
  ASSERT_TRUE(CreateThreadSuspend(&waiter));
  waiter.Resume();
  waiter.SignalStop();
  waiter.Join();
  EXPECT_TRUE(m_cmp->IsMainRunning());
  // Any other caller waits until the main thread has ended.
  std::thread release([&] { owner.m_release.Open(); });
  m_cmp->WaitMainEnd();
  EXPECT_FALSE(m_cmp->MainThread()->IsRunning());
  release.join();
  EXPECT_EQ(Records("k"), "1/- 2/2");
  m_cmp.reset();
}

TEST_F(DataCmpSqliteTest, AColumnIsPartOfTheKeyThatNamesItOnItsSide) {
  Make("v integer, k integer", "(1, 1)", "(1, 1)", {{"k", 1}});
  std::vector<tagColPair> key;
  m_cmp->GetEffectiveKey(key);
  ASSERT_EQ(key.size(), 1u);
  const int64_t k = key[0].m_aCol[0];
  EXPECT_TRUE(m_cmp->IsPartOfEffectiveKey(0, k));
  EXPECT_TRUE(m_cmp->IsPartOfEffectiveKey(1, int64_t(key[0].m_aCol[1])));
  EXPECT_FALSE(m_cmp->IsPartOfEffectiveKey(0, k == 0 ? 1 : 0));
  EXPECT_FALSE(m_cmp->IsPartOfEffectiveKey(0, -1));
  // A pair names its columns by side: (0, 5) holds 5 on side 1 only.
  const std::vector<tagColPair> pairs{tagColPair(0, 5)};
  EXPECT_TRUE(COstrelCmpDyn::IsPartOfKeyEx(1, 5, pairs));
  EXPECT_FALSE(COstrelCmpDyn::IsPartOfKeyEx(0, 5, pairs));
  EXPECT_FALSE(COstrelCmpDyn::IsPartOfKeyEx(0, 0, {}));
}

TEST_F(DataCmpSqliteTest, AResultIsFoundByTheRowsItPairs) {
  Make("k integer", "(1), (2), (4)", "(2), (3)", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCountBase(), 4u);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i)
    EXPECT_EQ(m_cmp->GetItemIDBase(*m_cmp->GetCmpResult(i)), int64_t(i)) << i;
  // Row 0 of side 0 paired with row 1 of side 1 is no result of this compare.
  tagCmpResult none = *m_cmp->GetCmpResult(0);
  none.m_nRowID[0] = 0;
  none.m_nRowID[1] = 1;
  const bool paired = m_cmp->GetCmpResult(0)->m_nRowID[0] == 0 && m_cmp->GetCmpResult(0)->m_nRowID[1] == 1;
  if (!paired) EXPECT_EQ(m_cmp->GetItemIDBase(none), -1);
  m_cmp->ResetData(0);
  EXPECT_EQ(m_cmp->GetItemIDBase(none), -1) << "no results";
}

TEST_F(DataCmpSqliteTest, ThreadsThatCannotBeMadeFailTheRecompare) {
  Make("k integer", "(1), (2)", "(2)", {{"k", 1}});
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  for (int fail : {1, 2, 3}) {  // the recompare thread, then either side's sort thread
    m_cmp->m_nThreads = 0;
    m_cmp->m_nFailThread = fail;
    tlytest::HubCapture log;
    const int32_t rc = m_cmp->Recompare();
    if (fail == 1) {
      EXPECT_EQ(rc, -1);
      EXPECT_TRUE(log.Has("Failed to create recompare thread"));
      continue;
    }
    ASSERT_EQ(rc, 0);
    m_cmp->MainThread()->Join();
    EXPECT_EQ(static_cast<int32_t>(m_cmp->MainThread()->GetExitCode()), -1) << fail;
    EXPECT_TRUE(log.Has("Failed to create sort thread")) << fail;
  }
}

TEST_F(DataCmpSqliteTest, InlineRetrieveHandsKeySortedBatchesThenTheEnd) {
  auto owned = std::make_unique<BatchCmp>();
  BatchCmp* cmp = owned.get();
  UseCmp(std::move(owned));
  cmp->m_bOrderByInline = true;  // the select orders by the key
  Make("k integer, v varchar(5)", "(4, 'd'), (1, 'a'), (5, 'e'), (3, 'c'), (2, 'b')", "", {{"k", 1}});
  ASSERT_TRUE(cmp->MakeBatches(0));
  m_rs[1]->m_strSelect.clear();  // the right side has no result set
  uint64_t count[2] = {9, 9};
  EXPECT_EQ(Side(0).RetrieveInline(count[0], nullptr), 0);
  EXPECT_EQ(Side(1).RetrieveInline(count[1], nullptr), 0);
  EXPECT_EQ(cmp->m_got[0], "1 2|3 4|5|END");
  EXPECT_EQ(count[0], 5u);
  EXPECT_EQ(Side(0).GetFetchedInlineCount(), 5u);
  EXPECT_EQ(Side(0).GetTransObject(), nullptr);
  // Without a result set: the end mark once, no batch taken.
  EXPECT_EQ(cmp->m_got[1], "END");
  EXPECT_EQ(count[1], 0u);
  EXPECT_EQ(cmp->m_nAcquired[1], 0);
}

// ---- MariaDB: isolation of an inline retrieve that may save updates ---------------------------------

TEST_F(DataCmpTest, AnInlineRetrieveThatMaySaveUpdatesLowersIsolationOnMariaDB) {
  tlytest::TestServer maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(maria);
  auto owned = std::make_unique<BatchCmp>();
  BatchCmp* cmp = owned.get();
  UseCmp(std::move(owned));
  cmp->m_bOrderByInline = true;
  ASSERT_TRUE(Open(maria, maria));
  const std::string t = tlytest::UniqueName("il_t");
  ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
  ASSERT_TRUE(m_db[0].Exec("create table " + t + " (k integer, v varchar(5))"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values (2, 'b'), (1, 'a'), (3, 'c')"));
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select k, v from " + t, t, {{"k", 1}}));
  ASSERT_EQ(m_cmp->SetUpSides(), 0);
  SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[0]);
  item.SetUpdType(UPDATES_MASK::All);
  item.m_pWclKey = &UPD_WCL_KEY::CMPKEY;
  ASSERT_TRUE(item.IsValid());
  ASSERT_TRUE(cmp->MakeBatches(0));
  struct Case {
    const SYNCITEM_DATA* item;
    const UPDATES_MASK* mask;
    bool lowered;
  } cases[] = {{&item, &UPDATES_MASK::All, true}, {&item, &UPDATES_MASK::None, false}, {nullptr, &UPDATES_MASK::All, false}};
  for (const Case& c : cases) {
    cmp->m_pMask = c.mask;
    cmp->m_got[0].clear();
    tlytest::HubCapture log;
    uint64_t count = 0;
    ASSERT_EQ(Side(0).RetrieveInline(count, c.item), 0);
    EXPECT_EQ(cmp->m_got[0], "1 2|3|END");
    EXPECT_EQ(log.Has("retrieve connection isolation level from "), c.lowered)
        << c.mask->GetCD() << (c.item ? "" : " without item");
  }
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + t);
}

TEST_F(DataCmpTest, InlineUpdatesLowerRepeatableReadToReadCommittedOnly) {
  tlytest::TestServer maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(OpenSide(0, maria));
  m_cmp->SetDo(0, new CDOstrelCmpDyn(m_cmp.get(), 0));
  struct Case {
    const UPDATES_MASK* mask;
    uint32_t level;     // set on the connection first
    bool lowered;
    uint32_t after;
  } cases[] = {
      {&UPDATES_MASK::All, SQL_TXN_REPEATABLE_READ, true, SQL_TXN_READ_COMMITTED},
      {&UPDATES_MASK::All, SQL_TXN_SERIALIZABLE, true, SQL_TXN_READ_COMMITTED},
      {&UPDATES_MASK::None, SQL_TXN_REPEATABLE_READ, false, SQL_TXN_REPEATABLE_READ},
      {&UPDATES_MASK::All, SQL_TXN_READ_COMMITTED, false, SQL_TXN_READ_COMMITTED},
  };
  for (const Case& c : cases) {
    CQVTr* tr = m_fcd.AcquireConnection(0, DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    ASSERT_LE(static_cast<uint16_t>(tr->SetSQLAttrTxnIsolation(c.level)), 1);
    tlytest::HubCapture log;
    EXPECT_EQ(Side(0).LowerIsolationForInlineUpdates(*tr, *c.mask), c.lowered) << c.level;
    EXPECT_EQ(tr->GetSQLAttrTxnIsolation(), c.after) << c.level;
    const bool told = log.Has("retrieve connection isolation level from ");
    EXPECT_EQ(told, c.lowered) << c.level;
    if (c.lowered) {
      EXPECT_TRUE(log.Has(" to avoid deadlock saving possible updates inline"));
    }
    // A lowered connection is not handed to anyone else.
    m_fcd.ReleaseConnection(0, tr, DSPOOL::Whole | DSPOOL::CloseNow);
  }
}

}  // namespace
