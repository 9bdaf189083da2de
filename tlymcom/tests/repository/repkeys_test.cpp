// Keys of a repository made by the scripts: every generated key is filled by
// a plain insert, two connections inserting at once get distinct keys, the
// deletes that take dependent rows along cascade, and the unique keys behind
// the lookups that must find one row hold.
#include <gtest/gtest.h>

#include "testsupport/stmtexec.h"
#include <sql.h>
#include <sqlext.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/testrepository.h"

namespace {

using tlytest::OdbcConn;
using tlytest::Scalar;
using tlytest::ServerKind;
using tlytest::TestRepository;

// One table with a database-generated key, held as bare SQL names that PlainInsert and NewKey
// paste into their statements.
struct KeyTable {
  const char* table;
  const char* key;
  const char* unique;  // a column of a unique key that each insert must vary, or null
};

// Every table whose key the database generates.
const KeyTable kKeyTables[] = {
    {"ostrel_user", "usr_oid", "logid"},
    {"ostrel_data_source", "ds_oid", "dbms_name"},
    {"ostrel_comparison", "cmprsn_oid", nullptr},
    {"ostrel_resultset", "rs_oid", nullptr},
    {"ostrel_script", "script_oid", nullptr},
    {"ostrel_where_clause", "wcl_oid", "clause_name"},
    {"ostrel_ds_cmp", "cmp_oid", nullptr},
    {"ostrel_node", "node_no", nullptr},
    {"ostrel_schedule", "sched_oid", nullptr},
    {"ostrel_run", "run_oid", nullptr},
    {"ostrel_run_log", "run_log_oid", nullptr},
};

using tlytest::Exec;

// Builds an insert that leaves the key column out, so the database has to supply it. The tag also
// goes into ctrl_usr_id, which is how NewKey finds the row again: tag "first" on ostrel_user gives
// (logid, ctrl_usr_id) values ('first', 'first'). The tag is pasted between quotes as it stands,
// so it must not contain a single quote.
std::string PlainInsert(const KeyTable& t, const std::string& tag) {
  if (t.unique)
    return std::string("insert into ") + t.table + " (" + t.unique + ", ctrl_usr_id) values ('" + tag + "', '" + tag +
           "')";
  return std::string("insert into ") + t.table + " (ctrl_usr_id) values ('" + tag + "')";
}

// Runs against one repository per test through two connections: m_tr changes rows and m_db reads
// them back, so a check sees what another client would see. Tests that count whole tables rely on
// the key tables starting empty.
class RepositoryKeysTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    m_rep = std::make_unique<TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    m_tr = m_rep->Connect();
    ASSERT_NE(m_tr, nullptr);
    // Each statement stands alone and is seen at once by the checking client.
    ASSERT_EQ(m_tr->SetAutoCommit(true), 0);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
  }
  // GoogleTest calls this even when SetUp stopped early, so m_tr may still be null here.
  void TearDown() override {
    if (m_tr) m_tr->Disconnect();
  }
  // Inserts a row of a generated-key table and returns its key.
  std::string NewKey(const char* table, const std::string& tag) {
    for (const KeyTable& t : kKeyTables) {
      if (std::string(t.table) != table) continue;
      // EXPECT rather than ASSERT, because the fatal assertions can only be used in functions
      // returning void.
      EXPECT_TRUE(Exec(*m_tr, PlainInsert(t, tag))) << table;
      // Reads the key back by tag instead of asking the driver for the last generated value. A tag
      // should be used once per table, or the highest key among its rows is returned. If the
      // insert failed, max() over no rows is NULL.
      return Scalar(m_db, std::string("select max(") + t.key + ") from " + table + " where ctrl_usr_id = '" + tag +
                              "'");
    }
    ADD_FAILURE() << table << " has no generated key";
    return {};
  }
  // Returns the count as text, so callers compare it with strings such as "0". The condition is
  // required; "1 = 1" counts the whole table.
  std::string Count(const std::string& table, const std::string& where) {
    return Scalar(m_db, "select count(*) from " + table + " where " + where);
  }

  // Declared before the connections so that it is destroyed after them.
  std::unique_ptr<TestRepository> m_rep;
  std::unique_ptr<CQVTr> m_tr;
  OdbcConn m_db;
};

TEST_P(RepositoryKeysTest, APlainInsertGetsAGeneratedKeyInEveryKeyTable) {
  for (const KeyTable& t : kKeyTables) {
    std::string first = NewKey(t.table, "first");
    std::string second = NewKey(t.table, "second");
    EXPECT_NE(first, "<null>") << t.table;
    // Compared as numbers, since as text "10" would sort before "9".
    EXPECT_GT(std::stoll(second), std::stoll(first)) << t.table;
    // The insert time comes from the server when the insert leaves it out.
    EXPECT_EQ(Count(t.table, "ctrl_ins_dtm is null"), "0") << t.table;
  }
}

// The sides tag their rows a0 to a14 and b0 to b14, so the varied unique columns never collide and
// a refused insert points at something else, such as the key generation.
TEST_P(RepositoryKeysTest, TwoConnectionsInsertingAtOnceGetDistinctKeys) {
  constexpr int kRows = 15;
  // Each thread opens its own connection and reports through its own flag, which the test reads
  // only after the join, so the flags need no lock.
  auto worker = [&](const std::string& side, bool* ok) {
    std::unique_ptr<CQVTr> tr = m_rep->Connect();
    if (!tr || tr->SetAutoCommit(true) != 0) {
      *ok = false;
      return;
    }
    // Both threads visit the tables in the same order, one row per table in each round, which
    // keeps them competing for the same key counters.
    for (int i = 0; i < kRows; ++i)
      for (const KeyTable& t : kKeyTables)
        if (!Exec(*tr, PlainInsert(t, side + std::to_string(i)))) *ok = false;
    tr->Disconnect();
  };
  bool okA = true, okB = true;
  std::thread a(worker, "a", &okA), b(worker, "b", &okB);
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
  for (const KeyTable& t : kKeyTables) {
    // With 15 rows from each side, 30 distinct keys are expected. count(distinct) skips NULL, so a
    // row without a key would also lower the number.
    EXPECT_EQ(Scalar(m_db, std::string("select count(distinct ") + t.key + ") from " + t.table),
              std::to_string(2 * kRows))
        << t.table;
    // The total must be 30 as well; a higher total would mean that some rows share a key.
    EXPECT_EQ(Count(t.table, "1 = 1"), std::to_string(2 * kRows)) << t.table;
  }
}

// Schedule s2 is the control: its two weekdays must survive, which shows that the cascade follows
// the key and does not empty the table.
TEST_P(RepositoryKeysTest, DeletingAScheduleDeletesItsWeekdays) {
  std::string s1 = NewKey("ostrel_schedule", "s1"), s2 = NewKey("ostrel_schedule", "s2");
  for (const std::string& s : {s1, s2})
    for (const char* d : {"MON", "WED"})
      ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_schedule_weekday (sched_oid, weekday_cd) values (" + s + ", '" + d +
                                  "')"));
  ASSERT_TRUE(Exec(*m_tr, "delete from ostrel_schedule where sched_oid = " + s1));
  EXPECT_EQ(Count("ostrel_schedule_weekday", "sched_oid = " + s1), "0");
  EXPECT_EQ(Count("ostrel_schedule_weekday", "sched_oid = " + s2), "2");
}

TEST_P(RepositoryKeysTest, DeletingARunDeletesItsStatisticsAndLog) {
  std::string keep = NewKey("ostrel_run", "keep"), gone = NewKey("ostrel_run", "gone");
  std::vector<std::string> logs;
  // Gives both runs the same set of dependent rows, so that after the delete one run shows what
  // went and the other what stayed. The values 1, 2 and 3 are fixed fillers; only run_oid ties
  // these rows to the run.
  for (const std::string& r : {keep, gone}) {
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_comparison_run (run_oid, cmp_type_cd, cmprsn_oid) values (" + r +
                                ", 'DATA', 1)"));
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_comparison_run_side (run_oid, cmp_type_cd, cmprsn_oid, rs_oid, "
                            "rs_oid_other) values (" + r + ", 'DATA', 1, 2, 3)"));
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_node_run (run_oid) values (" + r + ")"));
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_node_run_side (run_oid, rs_oid, rs_oid_other) values (" + r +
                                ", 2, 3)"));
    for (const char* kind : {"DIAG", "MSG"}) {
      ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_run_log (run_oid, log_item_type_cd, ctrl_usr_id) values (" + r +
                                  ", '" + kind + "', 'log" + r + "')"));
    }
    // The DIAG row is inserted first and generated keys grow, so the lower key of the run's two
    // log rows is DIAG and the higher is MSG.
    std::string diag = Scalar(m_db, "select min(run_log_oid) from ostrel_run_log where run_oid = " + r);
    std::string msg = Scalar(m_db, "select max(run_log_oid) from ostrel_run_log where run_oid = " + r);
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_run_log_diag (run_log_oid, native_error) values (" + diag + ", 42)"));
    ASSERT_TRUE(Exec(*m_tr, "insert into ostrel_run_log_msg (run_log_oid, msg_caption) values (" + msg + ", 'x')"));
    // Kept now because the log rows that hold these keys are gone once the run is deleted.
    if (r == gone) logs = {diag, msg};
  }
  ASSERT_TRUE(Exec(*m_tr, "delete from ostrel_run where run_oid = " + gone));
  for (const char* t : {"ostrel_comparison_run", "ostrel_comparison_run_side", "ostrel_node_run",
                        "ostrel_node_run_side", "ostrel_run_log"}) {
    EXPECT_EQ(Count(t, "run_oid = " + gone), "0") << t;
    // The kept run has two log rows, DIAG and MSG, and one row in each other table.
    EXPECT_EQ(Count(t, "run_oid = " + keep), std::string(std::string(t) == "ostrel_run_log" ? "2" : "1")) << t;
  }
  // The detail tables have no run_oid in these inserts and hang on the log row, so the delete has
  // to cascade through two levels to reach them.
  EXPECT_EQ(Count("ostrel_run_log_diag", "run_log_oid = " + logs[0]), "0");
  EXPECT_EQ(Count("ostrel_run_log_msg", "run_log_oid = " + logs[1]), "0");
  EXPECT_EQ(Count("ostrel_run_log_diag", "1 = 1"), "1");
  EXPECT_EQ(Count("ostrel_run_log_msg", "1 = 1"), "1");
}

// The unique keys behind lookups that must find at most one row: a second row
// with the same identifying values is refused, a different one is taken.
TEST_P(RepositoryKeysTest, UniqueKeysBehindTheLookups) {
  // Three inserts run in order: first must be accepted, same refused and other accepted.
  struct Case {
    const char* what;
    std::string first, same, other;
  };
  const std::string ds = "insert into ostrel_data_source (dbms_name, server_name, cluster_id, database_name, logid, "
                         "owner_oid) values ";
  // The repository already holds its CUR row, so the first case's second insert collides with that
  // one and not with the OLD row. The data source cases with NULL matter because an ordinary
  // unique key usually treats NULLs as different from each other, while here two rows missing the
  // same values must count as duplicates. Logins that differ only in case, alice and Alice, must
  // both be accepted.
  const Case cases[] = {
      {"one current repository level", "insert into ostrel_repository (rep_type_cd, replevel) values ('OLD', 1)",
       "insert into ostrel_repository (rep_type_cd, replevel) values ('CUR', 145)",
       "insert into ostrel_repository (rep_type_cd, replevel) values ('NEXT', 145)"},
      {"users by login", "insert into ostrel_user (logid) values ('alice')",
       "insert into ostrel_user (logid) values ('alice')", "insert into ostrel_user (logid) values ('Alice')"},
      {"data source, every value given", ds + "('PostgreSQL', 'db:5432', 'c1', 'sales', 'bob', 1)",
       ds + "('PostgreSQL', 'db:5432', 'c1', 'sales', 'bob', 1)",
       ds + "('PostgreSQL', 'db:5432', 'c1', 'sales', 'bob', 2)"},
      {"data source, missing server, cluster and login", ds + "('SQLite', NULL, NULL, '/tmp/a.db', NULL, 1)",
       ds + "('SQLite', NULL, NULL, '/tmp/a.db', NULL, 1)", ds + "('SQLite', NULL, NULL, '/tmp/b.db', NULL, 1)"},
      {"data source, missing product and database", ds + "(NULL, 'h', NULL, NULL, 'u', 1)",
       ds + "(NULL, 'h', NULL, NULL, 'u', 1)", ds + "('x', 'h', NULL, NULL, 'u', 1)"},
      {"where clause by result set and name",
       "insert into ostrel_where_clause (rs_oid, clause_name) values (7, 'recent')",
       "insert into ostrel_where_clause (rs_oid, clause_name) values (7, 'recent')",
       "insert into ostrel_where_clause (rs_oid, clause_name) values (8, 'recent')"},
  };
  // Rows stay in place from case to case, so a new case must not reuse identifying values of an
  // earlier one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Exec(*m_tr, c.first));
    // Autocommit matters here: inside an open transaction PostgreSQL would refuse the next insert
    // too, after this error.
    EXPECT_FALSE(Exec(*m_tr, c.same));
    EXPECT_TRUE(Exec(*m_tr, c.other));
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, RepositoryKeysTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// SQLite enforces foreign keys only on connections that ask for it; the
// repository's triggers cascade the same deletes on any other connection.
TEST(RepositoryKeysSQLite, CascadesHoldOnAConnectionWithoutForeignKeys) {
  TestRepository rep(ServerKind::SQLite);
  TLY_REQUIRE_REPOSITORY(rep);
  std::string conn = rep.ConnString();
  conn = conn.substr(0, conn.find(";FKSupport=1"));
  CQVTr tr;
  ASSERT_EQ(tr.Connect(conn.c_str()), 0);
  ASSERT_EQ(tr.SetAutoCommit(true), 0);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(conn));
  EXPECT_EQ(Scalar(db, "pragma foreign_keys"), "0");
  // Keys are given explicitly so the chain can be written out: weekday SUN under schedule 5, run 9
  // under schedule 5, log 11 under run 9 and the message under log 11.
  ASSERT_TRUE(Exec(tr, "insert into ostrel_schedule (sched_oid, sched_name) values (5, 'nightly')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_schedule_weekday (sched_oid, weekday_cd) values (5, 'SUN')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_run (run_oid, sched_oid) values (9, 5)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_run_log (run_log_oid, run_oid) values (11, 9)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_run_log_msg (run_log_oid, msg_caption) values (11, 'x')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_node_run (run_oid) values (9)"));
  // Proves the message row exists before the deletes, so that the zero below means it was removed.
  ASSERT_EQ(Scalar(db, "select count(*) from ostrel_run_log_msg"), "1");
  ASSERT_TRUE(Exec(tr, "delete from ostrel_schedule where sched_oid = 5"));
  ASSERT_TRUE(Exec(tr, "delete from ostrel_run where run_oid = 9"));
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_schedule_weekday"), "0");
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_run_log"), "0");
  // The message names only log 11, so it goes only if removing the log row cascades in turn.
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_run_log_msg"), "0");
  EXPECT_EQ(Scalar(db, "select count(*) from ostrel_node_run"), "0");
  tr.Disconnect();
}

}  // namespace
