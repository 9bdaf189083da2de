// Writing a side's queued deletes, inserts and updates to its table: real
// comparisons that are synchronised and then compare equal, statements per
// NULL pattern with hostile names, commit points, error limits, and rows
// whose comparison key is duplicated.
#include <algorithm>
#include <string>
#include <tuple>

#include "testsupport/odbcconn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

class SyncExecTest : public DataCmpTest {
 protected:
  // Queues every result that is not the same towards the side.
  void QueueAll(int side) {
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const tagCmpResult* r = m_cmp->GetCmpResult(i);
      if (r->IsMatch() && r->m_nDifCount == 0) continue;
      // Inserts are off by default in a comparison's properties: queued by hand.
      if (r->IsMissing(side))
        Side(side).AddPendingInsert(i);
      else
        EXPECT_EQ(m_cmp->SyncItem(i, side), 0) << i;
    }
  }
  std::string Marks(int side) {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const char c = m_cmp->GetCmpResult(i)->m_cSync[side];
      out += c ? c : '.';
    }
    return out;
  }
  static SYNC_EXEC_OPTIONS Pending(uint64_t interval = 0, uint64_t limit = ~uint64_t{0}) {
    SYNC_EXEC_OPTIONS o;
    o.m_nCommitInterval = interval;
    o.m_nErrorLimit = limit;
    o.m_bDirect = false;
    return o;
  }
  void ExpectEqualAfterRecompare() {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  }
};

// ---- one key, known new, changed and deleted rows, across products -----------------------------------

class SyncAcrossTest : public SyncExecTest,
                       public ::testing::WithParamInterface<std::tuple<tlytest::ServerKind, tlytest::ServerKind>> {};

TEST_P(SyncAcrossTest, SynchronisedTargetComparesEqual) {
  tlytest::TestServer left(std::get<0>(GetParam())), right(std::get<1>(GetParam()));
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const bool oneDb = left.Kind() == right.Kind();
  const std::string lt = oneDb ? "sx_l" : "sx_t", rt = oneDb ? "sx_r" : "sx_t";
  for (auto [s, t] : {std::pair{0, lt}, std::pair{1, rt}}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, code varchar(20), amount numeric(10,2))"));
  }
  // 1 same (scale differs), 2 and 3 differ (case, NULL), 4 and 6 only left
  // (non-ASCII, trailing blank), 5 only right.
  ASSERT_TRUE(m_db[0].Exec("insert into " + lt +
                           " values (1, 'a', 1.5), (2, 'b', 2), (3, NULL, 3), (4, 'gr\xC3\xBC\xC3\x9F', 4), (6, 'x ', 6)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + rt + " values (1, 'a', 1.50), (2, 'B', 2), (3, 'c', 3), (5, 'e', 5)"));
  ASSERT_TRUE(Describe(0, "select id, code, amount from " + lt, lt, {{"id", 1}}));
  ASSERT_TRUE(Describe(1, "select id, code, amount from " + rt, rt, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Del), 1u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 2u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 2u);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
  }
  std::string marks = Marks(1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 'R'), 5) << marks;
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  for (size_t type : {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd})
    EXPECT_EQ(Side(1).GetPendingUpdatesCount(type), 0u) << type;
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + rt), "5");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select code from " + rt + " where id = 4"), "gr\xC3\xBC\xC3\x9F");
  ExpectEqualAfterRecompare();
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + lt);
  m_db[1].Exec("drop table if exists " + rt);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SyncAcrossTest,
    ::testing::Values(std::tuple{tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB},
                      std::tuple{tlytest::ServerKind::MariaDB, tlytest::ServerKind::PostgreSQL},
                      std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL},
                      std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::SQLite}));

// ---- on SQLite ---------------------------------------------------------------------------------------

class SyncSqliteTest : public SyncExecTest {
 protected:
  void SetUp() override {
    SyncExecTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server, *m_server));
  }
  void MakeTables(const std::string& lcols, const std::string& rcols, const std::string& left,
                  const std::string& right, const std::map<std::string, int16_t>& keys) {
    ASSERT_TRUE(m_db[0].Exec("create table l (" + lcols + ")"));
    ASSERT_TRUE(m_db[0].Exec("create table r (" + rcols + ")"));
    if (!left.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into l values " + left));
    }
    if (!right.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into r values " + right));
    }
    ASSERT_TRUE(Describe(0, "select * from l", "l", keys));
    ASSERT_TRUE(Describe(1, "select * from r", "r", keys));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(SyncSqliteTest, OneStatementPerNullPatternAndHostileNamesStayNames) {
  // A key column whose name holds a quote and a statement separator, and a
  // key value NULL in some rows.
  const std::string cols = "a integer, \"b\"\"; drop table l; --\" integer, v varchar(10)";
  MakeTables(cols, cols, "(1, NULL, 'x'), (2, 2, 'y'), (3, NULL, 'z'), (4, 4, 'w')",
             "(1, NULL, 'X'), (2, 2, 'Y'), (3, NULL, 'Z'), (4, 4, 'W')",
             {{"a", 1}, {"b\"; drop table l; --", 2}});
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 4);
  QueueAll(1);
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
  ASSERT_EQ(exec.Run(), 0);
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 4u);
  ASSERT_EQ(exec.GetBuiltSQL().size(), 2u);  // one per NULL pattern
  const std::string b = "\"b\"\"; drop table l; --\"";
  EXPECT_NE(exec.GetBuiltSQL()[0].find("where \"a\" = ? and " + b + " is null"), std::string::npos)
      << exec.GetBuiltSQL()[0];
  EXPECT_NE(exec.GetBuiltSQL()[1].find("where \"a\" = ? and " + b + " = ?"), std::string::npos)
      << exec.GetBuiltSQL()[1];
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(v, '') from (select v from r order by a)"), "xyzw");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from l"), "4");
}


// A constraint failure inside a transaction: the rows since the last commit
// point are rolled back and written again, the failed row is marked 'E' and
// kept in the error queue.
TEST_F(SyncSqliteTest, FailedRowRollsBackToTheCommitPointAndTheRestIsWrittenOnce) {
  MakeTables("k integer, v integer", "k integer, v integer check (v < 1000)",
             "(1, 10), (2, 20), (3, 30), (4, 40), (5, 5000), (6, 60)", "", {{"k", 1}});
  QueueAll(1);
  // In a transaction and under autocommit (where nothing is rolled back)
  // the outcome is the same.
  for (bool autoCommit : {false, true}) {
    SCOPED_TRACE(autoCommit ? "autocommit" : "transaction");
    if (autoCommit) {
      ASSERT_TRUE(m_db[0].Exec("delete from r"));
      for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
        m_cmp->RollbackInsert(i, 1, nullptr, true);
        Side(1).AddPendingInsert(i);
      }
    }
    CQVTr* tr = m_fcd.AcquireConnection(1, DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    ASSERT_LE(tr->SetAutoCommit(autoCommit), 1);
    {
      COstrelSyncExec exec(*m_cmp, 1, tr, Pending(3));
      ASSERT_EQ(exec.Run(), 0);
      EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 5u);
      EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Ins), 1u);
      ASSERT_EQ(exec.GetErrorQueue(COstrelSyncExec::Ins).size(), 1u);
      EXPECT_EQ(Text(0, m_cmp->GetCmpResult(exec.GetErrorQueue(COstrelSyncExec::Ins)[0])->m_nRowID[0], "k"), "5");
    }
    m_fcd.ReleaseConnection(1, tr, DSPOOL::Whole);
    EXPECT_EQ(Marks(1), "RRRRER");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) || '/' || count(distinct k) || '/' || sum(k) from r"),
              "5/5/16");
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);  // the row that failed
  }
}

// Past the error limit the run ends with 4352 and later types are skipped;
// a run that starts over the limit writes nothing.
TEST_F(SyncSqliteTest, ErrorLimitEndsTheSaveAndSkipsLaterTypes) {
  MakeTables("k integer, v integer", "k integer, v integer check (v < 1000)", "(1, 5000), (2, 6000), (3, 30), (4, 1)",
             "(4, 2)", {{"k", 1}});
  QueueAll(1);
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(0, 0));
  EXPECT_EQ(exec.Run(), COstrelSyncExec::ErrorLimitExceeded);
  EXPECT_EQ(exec.GetErrorCount(), 1u);
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 2u);  // the rows after the failed one
  EXPECT_EQ(Side(1).GetPendingUpdateCount(), 1u);  // never reached
  EXPECT_EQ(exec.ExecuteInserts(), COstrelSyncExec::ErrorLimitExceeded);
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 2u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v) from r"), "4:2");
}

// Rows whose comparison key is not unique on the target are neither updated
// nor deleted through that key.
TEST_F(SyncSqliteTest, DuplicateKeyRowsGoToTheErrorQueue) {
  MakeTables("k integer, v varchar(5)", "k integer, v varchar(5)", "(1, 'a'), (3, 'c')",
             "(1, 'x'), (1, 'y'), (2, 'p'), (2, 'q'), (3, 'd')", {{"k", 1}});
  ASSERT_GT(Side(1).GetDuplicateKeyRowCount(), 0u);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    const tagCmpResult* r = m_cmp->GetCmpResult(i);
    if (r->IsMissing(0))
      Side(1).AddPendingDelete(i);
    else if (r->m_nDifCount)
      Side(1).AddPendingUpdate(i);
  }
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
  ASSERT_EQ(exec.Run(), 0);
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 1u);  // 3 only
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Del), 0u);
  // 1y, 2p and 2q have no partner (deletes); 1x is paired with 1a (update).
  EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Del), 3u);
  EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Upd), 1u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || v, ' ') from (select * from r order by k, v)"),
            "1x 1y 2p 2q 3c");
}

// Where texts for hostile names: each name is one quoted identifier and one
// parameter, whatever it holds.
TEST_F(SyncSqliteTest, WhereTextQuotesEveryName) {
  CQVTr* tr = m_fcd.AcquireConnection(0, DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  ASSERT_STREQ(tr->GetIdentifierQuoteChar(), "\"");
  struct Case {
    std::vector<const char*> names;
    std::vector<bool> nulls;
    std::string where;
  } cases[] = {
      {{"a", "b"}, {false, true}, "where \"a\" = :\"a\" and \"b\" is null"},
      {{"a\"b"}, {false}, "where \"a\"\"b\" = :\"a\"\"b\""},
      {{"x; drop table l --"}, {false}, "where \"x; drop table l --\" = :\"x; drop table l --\""},
      {{"'q'"}, {true}, "where \"'q'\" is null"},
      {{"\"looks quoted\""}, {false}, "where \"\"\"looks quoted\"\"\" = :\"\"\"looks quoted\"\"\""},
      {{"\xC3\xBC", "\xFF\xFE"}, {true, false}, "where \"\xC3\xBC\" is null and \"\xFF\xFE\" = :\"\xFF\xFE\""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(COstrelSyncExec::BuildWhereText(*tr, c.names, c.nulls, out)) << c.where;
    EXPECT_EQ(out, c.where);
  }
  m_fcd.ReleaseConnection(0, tr, DSPOOL::Whole);
}

}  // namespace
