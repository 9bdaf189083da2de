// A table data side on SQLite or PostgreSQL read in parts on as many
// connections at once: the comparison is the one a whole read gives, for
// every kind of table and value; a table that cannot be split is read whole;
// a commit between the parts' starts makes the side be read again whole; a
// stop ends both parts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "testsupport/datafcdfixture.h"
#include "tlymmn/kind/syncid.h"

namespace {

using tlytest::ServerKind;

// Rows 1 to n on both sides, computed from the id: a real with all its
// digits, text with a quote and non-ASCII letters, NULLs, a blob. The right
// side then differs in a few rows of each part and has rows of its own.
constexpr int kSplitRows = 3000;
const char* const kSplitCols = "id integer primary key, r real, t text, n integer, b blob";
const char* const kSplitValues =
    "x, x * 0.1 + 1.0 / 3, 'it''s ' || x || ' ünï', case when x % 7 = 0 then null else x * 3 end, "
    "cast(x as blob)";

struct SplitCounts {
  int64_t sameDif[2] = {0, 0};
  int64_t news[2] = {0, 0};
  uint64_t rows[2] = {0, 0};
  bool operator==(const SplitCounts& o) const {
    for (int s : {0, 1})
      if (sameDif[s] != o.sameDif[s] || news[s] != o.news[s] || rows[s] != o.rows[s]) return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& os, const SplitCounts& c) {
  return os << "same/dif " << c.sameDif[0] << "/" << c.sameDif[1] << ", new " << c.news[0] << "/" << c.news[1]
            << ", rows " << c.rows[0] << "/" << c.rows[1];
}

class SplitReadTest : public cobtest::DataFcdFixture {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::SQLite; }
  void SetUp() override {
    DataFcdFixture::SetUp();
    m_nSplitRows = CDOstrelCmpDyn::GetSplitReadRows();
    CDOstrelCmpDyn::SetSplitReadRows(1);
    // Two parts a side unless a test asks for more: the hook then counts
    // the sides read in parts.
    CDOstrelCmpDyn::SetSplitParts(2);
    CDOstrelCmpDyn::SetSplitReadHook([this](int) { ++m_parts; });
  }
  // On a server repository (the fixtures below): PostgreSQL on both sides,
  // the server's database and the repository's.
  void ChooseServerSides() override {
    tlytest::TestServer pg(ServerKind::PostgreSQL);
    TLY_REQUIRE_SERVER(pg);
    m_sideConn[0] = pg.ConnString();
    m_sideConn[1] = m_rep->ConnString();
    m_kind[0] = m_kind[1] = ServerKind::PostgreSQL;
  }
  void TearDown() override {
    CDOstrelCmpDyn::SetSplitReadHook(nullptr);
    CDOstrelCmpDyn::SetSplitReadRows(m_nSplitRows);
    CDOstrelCmpDyn::SetSplitParts(0);
    DataFcdFixture::TearDown();
  }

  // Both sides' table made with kSplitRows rows by `values` (of x), the right
  // side then changed by `change` (its statements, each run alone).
  void Fill(const std::string& name, const std::string& cols, const std::string& values,
            const std::vector<std::string>& change, const std::string& options = "") {
    for (int s : {0, 1}) {
      m_side[s].Exec("drop table if exists " + Quoted(s, name));
      ASSERT_TRUE(m_side[s].Exec("create table " + Quoted(s, name) + " (" + cols + ")" + options))
          << m_side[s].LastError();
      m_tables[s].push_back(name);
      ASSERT_TRUE(m_side[s].Exec("insert into " + Quoted(s, name) +
                                 " with recursive g(x) as (select 1 union all select x + 1 from g where x < " +
                                 std::to_string(kSplitRows) + ") select " + values + " from g"))
          << m_side[s].LastError();
    }
    for (const std::string& c : change) ASSERT_TRUE(m_side[1].Exec(c)) << c << ": " << m_side[1].LastError();
  }

  COstrelCmpTableData* Open(const std::string& name, NODE*& node) {
    fcdtest::CountingFcd* root = NewFcd();
    node = PairNode(root, name);
    // Stored, so that a side can take a where clause.
    StoreNode(node, root);
    auto* fcd = DataFcdFixture::Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    return fcd ? fcd->GetTableData() : nullptr;
  }

  // The same where clause, stored under `name`, set on both sides.
  void SetWhere(COstrelCmpTableData* data, const char* name, const char* clause) {
    for (int s : {0, 1}) {
      uint64_t row = 0;
      const int32_t wcl = data->GetDoTableData(s)->InsertWhereClause(name, clause, row);
      ASSERT_GT(wcl, 0) << HubText();
      ASSERT_EQ(data->SetWhereClause(wcl, name, s), 0) << HubText();
    }
  }

  SplitCounts Read(COstrelCmpTableData* data, NODE* node) {
    SplitCounts c;
    EXPECT_EQ(data->Retrieve(node, 0), 0) << HubText();
    for (int s : {0, 1}) {
      c.sameDif[s] = data->GetRowSameDifCount(s);
      c.news[s] = data->GetRowNewCount(s);
      c.rows[s] = data->GetRowCount(s);
    }
    return c;
  }

  // The comparison read in parts, then read whole: the same counts. The
  // number of sides read in parts is returned.
  int SplitAgainstWhole(const std::string& name, SplitCounts& split) {
    NODE* node = nullptr;
    COstrelCmpTableData* data = Open(name, node);
    EXPECT_NE(data, nullptr);
    if (!data) return -1;
    m_parts = 0;
    split = Read(data, node);
    const int parts = m_parts;
    CDOstrelCmpDyn::SetSplitReadRows(UINT64_MAX);
    m_parts = 0;
    const SplitCounts whole = Read(data, node);
    EXPECT_EQ(m_parts, 0);
    CDOstrelCmpDyn::SetSplitReadRows(1);
    EXPECT_EQ(split, whole);
    return parts;
  }

  // The program's setting, given back at the end.
  uint64_t m_nSplitRows = 0;
  std::atomic<int> m_parts{0};
};

// Every table the row id splits is read in parts on both sides; the others
// whole; the counts are those of a whole read in every case.
TEST_P(SplitReadTest, ASideReadInTwoPartsComparesAsTheWholeReadDoes) {
  const std::string t = tlytest::UniqueName("sr");
  struct Case {
    const char* what;
    std::string cols, values;
    std::vector<std::string> change;
    std::string options;
    int parts;  // sides read in parts
    int64_t dif, onlyLeft, onlyRight;
  };
  const std::string q = "\"" + t + "\"";
  const std::vector<Case> cases = {
      {"an integer key, rows changed in both parts",
       kSplitCols,
       kSplitValues,
       {"update " + q + " set r = r + 1e-12 where id in (2, 2999)", "update " + q + " set t = null where id = 1500",
        "delete from " + q + " where id in (10, 2990)", "insert into " + q + " (id, t) values (5000, 'x'), (-1, 'y')"},
       "",
       2,
       3,
       2,
       2},
      {"a text key, rows not in key order",
       "k text primary key, r real, n integer",
       "printf('k%05d', (x * 7919) % 3001), x / 3.0, x",
       {"update " + q + " set n = -1 where k in ('k00007', 'k02998')", "delete from " + q + " where k = 'k01000'"},
       "",
       2,
       2,
       1,
       0},
      {"rows whose ids are far apart",
       kSplitCols,
       kSplitValues,
       {"update " + q + " set id = id + 9000000000000 where id > 2000", "update " + q + " set n = 0 where id = 1"},
       "",
       2,
       1,
       1000,
       1000},
      {"columns named like the row id",
       "id integer primary key, \"_rowid_\" integer, \"ROWID\" text",
       "x, x * 2, 'r' || x",
       {"update " + q + " set \"ROWID\" = 'z' where id = 3"},
       "",
       2,
       1,
       0,
       0},
      {"every name of the row id taken by a column",
       "id integer primary key, \"_rowid_\" integer, rowid text, oid real",
       "x, x, 'r', x",
       {"update " + q + " set oid = 0.5 where id = 3"},
       "",
       0,
       1,
       0,
       0},
      {"a table without row ids",
       "id integer primary key, t text",
       "x, 't' || x",
       {"update " + q + " set t = 'u' where id = 3"},
       " without rowid",
       0,
       1,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(t, c.cols, c.values, c.change, c.options);
    if (HasFatalFailure()) return;
    SplitCounts split;
    EXPECT_EQ(SplitAgainstWhole(t, split), c.parts);
    EXPECT_EQ(split.sameDif[0], c.dif) << split;
    EXPECT_EQ(split.news[0], c.onlyLeft) << split;
    EXPECT_EQ(split.news[1], c.onlyRight) << split;
  }
}

// A side's where clause holds in both parts, also one that ends in a line
// comment.
TEST_P(SplitReadTest, TheSidesWhereClauseHoldsInBothParts) {
  const std::string t = tlytest::UniqueName("sw");
  Fill(t, kSplitCols, kSplitValues, {"update \"" + t + "\" set n = 1 where id in (5, 2500)"});
  if (HasFatalFailure()) return;
  NODE* node = nullptr;
  COstrelCmpTableData* data = Open(t, node);
  ASSERT_NE(data, nullptr);
  SetWhere(data, "some", "id % 2 = 1 or id = 2500 -- the odd ones, and one");
  if (HasFatalFailure()) return;
  m_parts = 0;
  const SplitCounts c = Read(data, node);
  EXPECT_EQ(m_parts, 2);
  EXPECT_EQ(c.rows[0], kSplitRows / 2 + 1u) << c;
  EXPECT_EQ(c.rows[1], kSplitRows / 2 + 1u) << c;
  EXPECT_EQ(c.sameDif[0], 2) << c;  // 5 and 2500
  EXPECT_EQ(c.news[0] + c.news[1], 0) << c;
}

// An inline comparison reads both sides in key order: its order by follows
// a where clause that ends in a line comment on a line of its own (on the
// comment's line it would be commented out), and the rows compare as a
// whole read compares them.
TEST_P(SplitReadTest, AnInlineComparisonOrdersRowsAfterAWhereClauseWithALineComment) {
  const std::string t = tlytest::UniqueName("si");
  Fill(t, "k text primary key, n integer", "printf('k%05d', (x * 7919) % 3001), x",
       {"update \"" + t + "\" set n = -1 where k in ('k00007', 'k02998')"});
  if (HasFatalFailure()) return;
  NODE* node = nullptr;
  COstrelCmpTableData* data = Open(t, node);
  ASSERT_NE(data, nullptr);
  SetWhere(data, "all", "k <> '' -- every row");
  if (HasFatalFailure()) return;
  CDOstrelCmpDyn::SetSplitReadRows(UINT64_MAX);
  const SplitCounts whole = Read(data, node);
  EXPECT_EQ(whole.sameDif[0], 2) << whole;
  ASSERT_GE(data->UpdatePropertyInline("ILYES"), 0) << HubText();
  for (int s : {0, 1}) {
    std::string rest;
    data->GetDoTableData(s)->GetSQLSelectRest(rest, TDOstrelCmpDyn::SelectID, false);
    const size_t comment = rest.find("--"), order = rest.find("order by");
    ASSERT_NE(order, std::string::npos) << rest;
    EXPECT_LT(rest.find('\n', comment), order) << rest;
  }
  const SplitCounts inl = Read(data, node);
  CDOstrelCmpDyn::SetSplitReadRows(1);
  EXPECT_EQ(inl, whole);
}

// A stop while the later parts wait (three parts a side): every part ends,
// the run is stopped, and no rows are kept.
TEST_P(SplitReadTest, AStopDuringTheSplitReadEndsEveryPart) {
  CDOstrelCmpDyn::SetSplitParts(3);
  const std::string t = tlytest::UniqueName("ss");
  Fill(t, kSplitCols, kSplitValues, {});
  if (HasFatalFailure()) return;
  fcdtest::CountingFcd* root = NewFcd();
  NODE* node = PairNode(root, t);
  auto* fcd = DataFcdFixture::Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  std::atomic<CQVThread*> run{nullptr};
  std::atomic<bool> stopped{false};
  CDOstrelCmpDyn::SetSplitReadHook([&](int) {
    for (int i = 0; i < 500 && !run.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (CQVThread* r = run.load(); r && !stopped.exchange(true)) r->SignalStop();
  });
  CQVThread* thread = nullptr;
  ASSERT_EQ(fcd->Retrieve(node, nullptr, &thread, RETRIEVE::Start), 0) << HubText();
  ASSERT_NE(thread, nullptr);
  run = thread;
  thread->Join();
  EXPECT_TRUE(stopped.load());
  EXPECT_NE(static_cast<int32_t>(thread->GetExitCode()), 0) << HubText();
  // Nothing compared, nothing kept.
  for (int s : {0, 1}) {
    EXPECT_LT(data->GetRowNewCount(s), 0);
    EXPECT_EQ(data->GetRowCount(s), 0u);
  }
  CDOstrelCmpDyn::SetSplitReadHook(nullptr);
  fcd->Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(SQLite, SplitReadTest, ::testing::Values(ServerKind::SQLite), tlytest::ServerParamName);

// Both sides on PostgreSQL (the server's database and the repository's),
// split by the page of each row's tuple.
class SplitReadPgTest : public SplitReadTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
};

const char* const kPgSplitCols = "id integer primary key, r double precision, t text, n integer, b bytea";
const char* const kPgSplitValues =
    "x, x * 0.1 + 1.0 / 3, 'it''s ' || x || ' ünï', case when x % 7 = 0 then null else x * 3 end, "
    "convert_to(x::text, 'UTF8')";

// Every table of two pages or more is read in parts on both sides, also
// one whose rows moved to other pages; a partitioned table and a table of
// one page are read whole; the counts are those of a whole read in every case.
TEST_P(SplitReadPgTest, ATableIsReadInPartsByPageAndComparesAsTheWholeReadDoes) {
  const std::string t = tlytest::UniqueName("sp");
  const std::string q = "\"" + t + "\"";
  struct Case {
    const char* what;
    std::vector<std::string> change;
    int parts;
    int64_t dif, onlyLeft, onlyRight;
  };
  const std::vector<Case> cases = {
      {"rows changed in both parts",
       {"update " + q + " set r = r + 1e-12 where id in (2, 2999)", "update " + q + " set t = null where id = 1500",
        "delete from " + q + " where id in (10, 2990)", "insert into " + q + " (id, t) values (5000, 'x'), (-1, 'y')"},
       2,
       3,
       2,
       2},
      // An update writes a new tuple, at the table's end: the first half's
      // rows now lie in the second part, and the emptied pages stay.
      {"rows moved to the table's last pages",
       {"update " + q + " set n = n where id <= 1500", "update " + q + " set n = 0 where id in (1, 3000)"},
       2,
       2,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(t, kPgSplitCols, kPgSplitValues, c.change);
    if (HasFatalFailure()) return;
    SplitCounts split;
    EXPECT_EQ(SplitAgainstWhole(t, split), c.parts);
    EXPECT_EQ(split.sameDif[0], c.dif) << split;
    EXPECT_EQ(split.news[0], c.onlyLeft) << split;
    EXPECT_EQ(split.news[1], c.onlyRight) << split;
  }
  // A partitioned table has no pages of its own (its partitions have), and
  // a table of one page is not worth a second connection.
  const std::string parted = tlytest::UniqueName("spp"), small = tlytest::UniqueName("sps");
  for (int s : {0, 1}) {
    for (const std::string& sql :
         {"create table " + Quoted(s, parted) + " (like " + q + " including all) partition by range (id)",
          "create table " + Quoted(s, parted + "_all") + " partition of " + Quoted(s, parted) +
              " for values from (minvalue) to (maxvalue)",
          "insert into " + Quoted(s, parted) + " select * from " + q,
          "create table " + Quoted(s, small) + " as select * from " + q + " where id < 20",
          "alter table " + Quoted(s, small) + " add primary key (id)"})
      ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    m_tables[s].push_back(parted);
    m_tables[s].push_back(small);
  }
  for (const std::string& whole : {parted, small}) {
    SCOPED_TRACE(whole);
    SplitCounts split;
    EXPECT_EQ(SplitAgainstWhole(whole, split), 0);
    EXPECT_EQ(split.sameDif[0], whole == parted ? 2 : 1) << split;
  }
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, SplitReadPgTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

// The cases both products share, on SQLite sides with an SQLite repository
// and on PostgreSQL sides as above; what differs is the table's columns,
// the hostile names and the states a commit can meet.
struct SplitProduct {
  const char* cols;
  const char* values;
  // Table names the split's own queries must carry quoted (each made unique).
  std::vector<std::string> hostileNames;
  // Statements run on both sides before a commit case, one run per entry.
  std::vector<std::vector<std::string>> commitSetups;
};

class SplitReadEachProductTest : public SplitReadTest {
 protected:
  ServerKind RepositoryKind() const override { return GetParam(); }
  static SplitProduct Product() {
    if (GetParam() == ServerKind::PostgreSQL)
      // The name goes to the server's page query as a bound value: a single
      // quote too.
      return {kPgSplitCols,
              kPgSplitValues,
              {"sp we\"ird'; drop table x; " + tlytest::UniqueName("q"), "\"sp_" + tlytest::UniqueName("q") + "\""},
              {{}}};
    // Both journal modes SQLite keeps: a rollback journal (the commit waits
    // for the first part's read to end) and a write-ahead log (it does not).
    return {kSplitCols,
            kSplitValues,
            {"sr we\"ird; drop table x; " + tlytest::UniqueName("q"), "\"sr_" + tlytest::UniqueName("q") + "\""},
            {{"pragma journal_mode = delete"}, {"pragma journal_mode = wal"}}};
  }
};

// A quote, a semicolon, a blank and a name that looks quoted already change
// nothing: the table is read in parts on both sides as any other.
TEST_P(SplitReadEachProductTest, ANameThatNeedsQuotingIsSplitAsAnyOther) {
  const SplitProduct p = Product();
  for (const std::string& name : p.hostileNames) {
    SCOPED_TRACE(name);
    Fill(name, p.cols, p.values, {"update " + Quoted(1, name) + " set n = 0 where id in (1, 2999)"});
    if (HasFatalFailure()) return;
    SplitCounts split;
    EXPECT_EQ(SplitAgainstWhole(name, split), 2);
    EXPECT_EQ(split.sameDif[0], 2) << split;
    EXPECT_EQ(split.rows[0], static_cast<uint64_t>(kSplitRows)) << split;
  }
}

// Three and four parts a side, rows changed in every part: the counts are
// those of a whole read, and each part after the first of each side ran.
// A table of fewer row ids than parts is read in as many parts as it has
// (SQLite: two rows, two parts).
TEST_P(SplitReadEachProductTest, ASideReadInMorePartsComparesAsTheWholeReadDoes) {
  const SplitProduct p = Product();
  const std::string t = tlytest::UniqueName("sm");
  const std::string q = "\"" + t + "\"";
  Fill(t, p.cols, p.values,
       {"update " + q + " set n = 0 where id in (1, 800, 1001, 1600, 2250, 3000)",
        "delete from " + q + " where id in (700, 2100)", "insert into " + q + " (id, t) values (9000, 'x')"});
  if (HasFatalFailure()) return;
  for (const size_t parts : {size_t{3}, size_t{4}}) {
    SCOPED_TRACE(std::to_string(parts) + " parts");
    CDOstrelCmpDyn::SetSplitParts(parts);
    SplitCounts split;
    EXPECT_EQ(SplitAgainstWhole(t, split), 2 * (static_cast<int>(parts) - 1));
    EXPECT_EQ(split.sameDif[0], 6) << split;
    EXPECT_EQ(split.news[0], 2) << split;
    EXPECT_EQ(split.news[1], 1) << split;
    EXPECT_EQ(split.rows[0], static_cast<uint64_t>(kSplitRows)) << split;
    EXPECT_EQ(split.rows[1], static_cast<uint64_t>(kSplitRows - 1)) << split;
  }
  if (GetParam() != ServerKind::SQLite) return;
  const std::string two = tlytest::UniqueName("s2");
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_side[s].Exec("create table " + Quoted(s, two) + " (id integer primary key, n integer)"));
    m_tables[s].push_back(two);
    ASSERT_TRUE(m_side[s].Exec("insert into " + Quoted(s, two) + " values (1, 1), (2, " + std::to_string(s) + ")"));
  }
  SplitCounts split;
  EXPECT_EQ(SplitAgainstWhole(two, split), 2);
  EXPECT_EQ(split.sameDif[0], 1) << split;
}

// A commit by another connection after the first part has its first row
// and before the second part's select runs: the parts may have read two
// states (on PostgreSQL the server's snapshot changed), so the side is read
// again whole and shows the new state in both parts (rows 1 and 3000
// changed in one transaction).
TEST_P(SplitReadEachProductTest, ACommitBetweenThePartsStartsReadsTheSideAgainWhole) {
  const SplitProduct p = Product();
  // Each state in two parts and in three; the journal mode changes only
  // once (leaving the write-ahead log needs the file to itself).
  std::vector<std::pair<const std::vector<std::string>*, size_t>> runs;
  for (const std::vector<std::string>& setup : p.commitSetups)
    for (const size_t parts : {size_t{2}, size_t{3}}) runs.emplace_back(&setup, parts);
  for (const auto& [each, parts] : runs) {
    const std::vector<std::string>& setup = *each;
    SCOPED_TRACE((setup.empty() ? std::string("as the server is") : setup.front()) + ", " + std::to_string(parts) +
                 " parts");
    CDOstrelCmpDyn::SetSplitParts(parts);
    const std::string t = tlytest::UniqueName("sc");
    for (int s : {0, 1})
      for (const std::string& sql : setup) ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    Fill(t, p.cols, p.values, {});
    if (HasFatalFailure()) return;
    NODE* node = nullptr;
    COstrelCmpTableData* data = Open(t, node);
    ASSERT_NE(data, nullptr);
    std::atomic<int> commits{0};
    CDOstrelCmpDyn::SetSplitReadHook([&](int side) {
      ++m_parts;
      // Once, on the right side's part only.
      if (side != 1 || commits.exchange(1) != 0) return;
      tlytest::OdbcConn writer;
      ASSERT_TRUE(writer.Connect(m_sideConn[1])) << writer.LastError();
      ASSERT_TRUE(writer.Exec("update \"" + t + "\" set n = -5 where id in (1, " + std::to_string(kSplitRows) + ")"))
          << writer.LastError();
    });
    m_hub->Clear();
    m_parts = 0;
    const SplitCounts c = Read(data, node);
    // Each part after the first of each side; the side read again is read
    // whole.
    EXPECT_EQ(m_parts, 2 * (static_cast<int>(parts) - 1));
    EXPECT_EQ(c.sameDif[0], 2) << c;
    EXPECT_EQ(c.rows[1], static_cast<uint64_t>(kSplitRows)) << c;
    bool told = false;
    for (const std::string& text : m_hub->Texts()) told |= text.find("read again whole") != std::string::npos;
    EXPECT_TRUE(told) << HubText();
    CDOstrelCmpDyn::SetSplitReadHook([this](int) { ++m_parts; });
  }
}

INSTANTIATE_TEST_SUITE_P(Products, SplitReadEachProductTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL), tlytest::ServerParamName);

}  // namespace
