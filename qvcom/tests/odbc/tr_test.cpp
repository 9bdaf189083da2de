#include <gtest/gtest.h>

#include <future>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/logcapture.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class TrTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    m_conn = m_server->ConnString();
  }
  const DBMSTYPE& Expected() const {
    switch (GetParam()) {
      case ServerKind::SQLite: return DBMSTYPE::SQLite;
      case ServerKind::PostgreSQL: return DBMSTYPE::Postgres;
      case ServerKind::MariaDB: return DBMSTYPE::MariaDB;
    }
    return DBMSTYPE::NONE;
  }
  int16_t Run(CQVTr& tr, const std::string& sql) {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&tr);
    stmt.SetSQL(sql.c_str());
    int16_t rc = stmt.InitSQLStmt();
    bool canceled;
    if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
    stmt.ClearTransObject();
    return rc;
  }
  // The first column of the first row, read through a plain client.
  std::string Scalar(const std::string& sql) {
    tlytest::OdbcConn c;
    EXPECT_TRUE(c.Connect(m_conn));
    return tlytest::Scalar(c, sql);
  }
  std::string Table(const char* prefix) { return tlytest::UniqueName(prefix); }

  std::unique_ptr<tlytest::TestServer> m_server;
  std::string m_conn;
};

// Products whose statements can sleep on the server and be cancelled there.
class TrCancelTest : public TrTest {
 protected:
  // A statement that runs for a minute unless cancelled; the marker is how the
  // server's list of running statements names it.
  std::string SleepSQL() {
    m_marker = tlytest::UniqueName("sleeping");
    return std::string(GetParam() == ServerKind::PostgreSQL ? "select pg_sleep(60), '" : "select sleep(60), '") +
           m_marker + "'";
  }
  ::testing::AssertionResult WaitUntilRunning() {
    return tlytest::WaitUntilRunning(GetParam(), m_conn, m_marker);
  }
  // Connects tr and prepares the sleeping statement on it.
  void ConnectSleeping(CQVTr& tr, CQVSQLStmt& stmt);
  std::string m_marker;
};

// PostgreSQL only: ends another session with pg_terminate_backend, and its
// driver fails a cancelled statement.
class TrPostgresTest : public TrTest {};

// A connection whose cancel handle a test sets, as a statement's run does.
class TrWithCancelHandle : public CQVTr {
 public:
  using CQVTr::SetCancelHandle;
};

// A statement of tr with its text, ready to run.
void PrepareStmt(CQVSQLStmt& stmt, CQVTr& tr, const std::string& sql) {
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql.c_str());
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
}

void TrCancelTest::ConnectSleeping(CQVTr& tr, CQVSQLStmt& stmt) {
  const std::string sql = SleepSQL();
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  PrepareStmt(stmt, tr, sql);
}

// Replaces (or adds) one attribute of a connection string.
std::string WithAttr(std::string cs, const std::string& key, const std::string& value) {
  std::string lower = cs;
  for (auto& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  std::string k = key;
  for (auto& c : k) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  size_t p = lower.find(k + "=");
  if (p == std::string::npos) return cs + ";" + key + "=" + value;
  size_t e = cs.find(';', p);
  return cs.substr(0, p) + key + "=" + value + (e == std::string::npos ? "" : cs.substr(e));
}

}  // namespace

TEST_P(TrTest, ConnectThreadReadsTheFacts) {
  tlytest::HubCapture log;
  CQVTr tr;
  tr.SetName("facts");
  tagConnectOption opt;
  ASSERT_EQ(tr.ConnectThread(m_conn.c_str(), opt), 0) << log.Dump();
  ASSERT_TRUE(tr.IsConnected());
  EXPECT_TRUE(tr.GetDBMSType() == Expected()) << tr.GetDBMSType().GetCD();
  EXPECT_STREQ(tr.GetDBMSName(), m_server->Name());
  EXPECT_GE(strcmp(tr.GetDriverODBCVer(), "03.00"), 0);
  EXPECT_STRNE(tr.GetDriverName(), "");
  EXPECT_STRNE(tr.GetDriverVer(), "");
  EXPECT_STRNE(tr.GetDBMSVer(), "");
  EXPECT_EQ(std::string(tr.GetDBMSVerMajor()), std::string(tr.GetDBMSVer()).substr(0, 2));
  EXPECT_STRNE(tr.GetDatabaseName(), "");
  EXPECT_TRUE(tr.IsTransactionCapable());
  EXPECT_FALSE(tr.IsAutoCommit());
  EXPECT_FALSE(tr.IsAutoCommitForced());
  EXPECT_STREQ(tr.GetIdentifierQuoteChar(), GetParam() == ServerKind::MariaDB ? "`" : "\"");
  EXPECT_NE(tr.GetSQLIndentifierCase(true), 0);
  EXPECT_TRUE(tr.IsKeyWord("rows"));
  EXPECT_TRUE(tr.IsKeyWord("Schema"));
  EXPECT_FALSE(tr.IsKeyWord("customer_name"));
  EXPECT_FALSE(tr.IsKeyWord(""));
  EXPECT_FALSE(tr.IsKeyWord(nullptr));
  EXPECT_STRNE(tr.GetTableTerm(), "");
  if (GetParam() == ServerKind::SQLite) {
    EXPECT_FALSE(tr.IsCatalogNameSupported());
    EXPECT_EQ(tr.GetCurrentCatalog(), nullptr);
  } else {
    EXPECT_TRUE(tr.IsCatalogNameSupported());
    EXPECT_STRNE(tr.GetCurrentCatalog(), "");
    EXPECT_STRNE(tr.GetUserID(), "");
    EXPECT_STRNE(tr.GetServerName(), "");
  }
  if (GetParam() == ServerKind::PostgreSQL) {
    EXPECT_TRUE(tr.IsSchemaNameSupported());
    EXPECT_STREQ(tr.GetSchemaTerm(), "schema");
  }
  std::string info;
  EXPECT_NE(std::string(tr.GetDriverInfo(info)).find(tr.GetDriverName()), std::string::npos);
  // One Information message names the connection, the product and the driver.
  bool shown = false;
  for (const auto& r : log.Take())
    if (r.kind == "msg" && r.caption == "Connection") {
      shown = true;
      EXPECT_EQ(r.text.rfind("facts\n", 0), 0u) << r.text;
      EXPECT_NE(r.text.find(tr.GetDriverName()), std::string::npos);
    }
  EXPECT_TRUE(shown);
  {
    // A second connection to the same server knows the same words; once
    // disconnected, none.
    CQVTr again;
    ASSERT_EQ(again.ConnectThread(m_conn.c_str(), opt), 0) << log.Dump();
    std::string mine, its;
    EXPECT_STREQ(again.GetKeyWords(its, ","), tr.GetKeyWords(mine, ","));
    EXPECT_TRUE(again.IsKeyWord("rows"));
    again.Disconnect();
    EXPECT_FALSE(again.IsKeyWord("rows"));
    EXPECT_STREQ(again.GetKeyWords(its, ","), "");
  }
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::SUCCESS);
  tr.Disconnect();
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_STREQ(tr.GetDBMSName(), "");
  EXPECT_TRUE(tr.IsDBMSTypeNone());
}

TEST_P(TrTest, FailedConnectReturnsTheDriversCode) {
  std::string bad;
  const char* expect = nullptr;
  switch (GetParam()) {
    case ServerKind::SQLite:
      bad = "Driver=SQLite3;Database=/nonexistent-dir-tly/x/y.db";
      break;
    case ServerKind::PostgreSQL:
      bad = WithAttr(WithAttr(m_conn, "Uid", "tly_no_such_user"), "Pwd", "wrong");
      expect = "tly_no_such_user";
      break;
    case ServerKind::MariaDB:
      bad = WithAttr(m_conn, "Pwd", "wrong-password");
      expect = "Access denied";
      break;
  }
  tlytest::HubCapture log;
  CQVTr tr;
  tr.SetName("bad");
  CQVTr::Natives natives;
  int16_t rc = tr.Connect(natives, bad.c_str(), tagConnectOption{}, nullptr);
  EXPECT_GT(static_cast<uint16_t>(rc), 1);
  EXPECT_NE(rc, 100);
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_TRUE(tr.IsDBMSTypeNone());
  EXPECT_EQ(tr.Gethenv(), nullptr);
  std::string dump = log.Dump();
  auto recs = log.Take();
  size_t diags = 0;
  bool found = !expect;
  for (const auto& r : recs)
    if (r.kind == "diag") {
      ++diags;
      EXPECT_EQ(r.rc, rc);
      if (expect && r.text.find(expect) != std::string::npos) found = true;
    }
  EXPECT_GE(diags, 1u);
  EXPECT_EQ(natives.size(), diags);
  EXPECT_TRUE(found) << bad << "\n" << dump;
  // The records carry the driver's own text, word for word.
  {
    SQLHENV env;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLDriverConnect(dbc, nullptr, (SQLCHAR*)bad.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    SQLCHAR state[6], text[4097];
    SQLINTEGER native;
    SQLSMALLINT len;
    ASSERT_LE(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, text, sizeof text, &len), 1);
    const tlytest::LogRecord* first = nullptr;
    for (const auto& r : recs)
      if (r.kind == "diag" && !first) first = &r;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, reinterpret_cast<char*>(text));
    EXPECT_EQ(first->code, reinterpret_cast<char*>(state));
    EXPECT_EQ(natives[0], native);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::CONNECT_FAILED);

  // The connect thread keeps the natives of its connect too.
  EXPECT_EQ(tr.ConnectThread(bad.c_str(), tagConnectOption{}), rc);
  EXPECT_EQ(tr.GetConnectNatives().size(), natives.size());
  if (GetParam() == ServerKind::MariaDB) { EXPECT_EQ(natives[0], 1045); }
}

TEST_P(TrTest, StopBeforeConnectCancels) {
  tlytest::HubCapture log;
  CQVTr tr;
  tr.SetName("stopped");
  struct Arg {
    CQVTr* tr;
    const char* cs;
    int16_t rc = 0;
  } arg{&tr, m_conn.c_str()};
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* a = static_cast<Arg*>(p);
        a->rc = a->tr->Connect(a->cs, tagConnectOption{}, nullptr);
        return 0;
      },
      &arg);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.SignalStop();
  worker.Resume();
  worker.Join();
  EXPECT_EQ(arg.rc, 100);
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_EQ(tr.Gethenv(), nullptr);
  EXPECT_TRUE(log.Has("log", "Connecting to stopped was canceled")) << log.Dump();
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::EXECUTION_CANCELED);
}

// How a connection ends its open work, each on a row of its own.
TEST_P(TrTest, DisconnectRollsBackOpenWork) {
  std::string t = Table("rb");
  {
    CQVTr tr;
    ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
    ASSERT_EQ(Run(tr, "create table " + t + " (id integer)"), 0);
    ASSERT_EQ(tr.Commit(), 0);
  }
  const struct {
    const char* what;
    std::function<void(CQVTr&)> end;
    bool kept;
  } cases[] = {
      {"a plain disconnect rolls back", [](CQVTr&) {}, false},
      {"a disconnect set to commit commits", [](CQVTr& tr) { tr.SetCommitOnDisconnect(true); }, true},
      // The disconnect after a conclusion would do the opposite, so only the
      // conclusion decides.
      {"a canceled run rolls back",
       [](CQVTr& tr) {
         EXPECT_EQ(tr.ConcludeTranLRC(0x1000), 0);
         tr.SetCommitOnDisconnect(true);
       },
       false},
      {"no data still commits", [](CQVTr& tr) { EXPECT_EQ(tr.ConcludeTran(100), 0); }, true},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQVTr tr;
    ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
    ASSERT_EQ(Run(tr, "insert into " + t + " values (" + std::to_string(++id) + ")"), 0);
    c.end(tr);
    tr.Disconnect();
    EXPECT_EQ(Scalar("select count(*) from " + t + " where id = " + std::to_string(id)), c.kept ? "1" : "0");
  }
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  Run(tr, "drop table " + t);
  EXPECT_TRUE(QVSqlOk(tr.Commit()));
}

TEST_P(TrTest, SavepointRollsBack) {
  std::string t = Table("sp");
  tlytest::HubCapture log;
  CQVTr tr;
  tr.SetName("sp");
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  ASSERT_EQ(Run(tr, "create table " + t + " (id integer)"), 0);
  ASSERT_EQ(tr.Commit(), 0);
  ASSERT_EQ(Run(tr, "insert into " + t + " values (1)"), 0);
  // The dialect table decides which products get savepoint statements.
  bool implemented = tr.GetDBMSType().IsSavePointsImplemented();
  log.Take();
  if (GetParam() != ServerKind::SQLite) { ASSERT_TRUE(implemented); }
  int16_t set = tr.SetSavePoint();
  if (implemented) {
    ASSERT_EQ(set, 0) << log.Dump();
    ASSERT_EQ(Run(tr, "insert into " + t + " values (2)"), 0);
    ASSERT_EQ(tr.RollbackToSavePoint(), 0) << log.Dump();
    // The statements are kept and reused.
    ASSERT_EQ(tr.SetSavePoint(), 0);
    ASSERT_EQ(tr.RollbackToSavePoint(), 0);
    ASSERT_EQ(tr.Commit(), 0);
    EXPECT_EQ(Scalar("select count(*) from " + t), "1");
  } else {
    EXPECT_EQ(set, -1);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(tr.RollbackToSavePoint(), -1);
    EXPECT_TRUE(log.Has("log", "Savepoints not implemented/supported for data source 'sp'"));
    EXPECT_TRUE(QVSqlOk(tr.Commit()));
  }
  Run(tr, "drop table " + t);
  EXPECT_TRUE(QVSqlOk(tr.Commit()));
}

TEST_P(TrTest, StatementRoundTrip) {
  std::string t = Table("st");
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  ASSERT_EQ(Run(tr, "create table " + t + " (id integer, name varchar(20))"), 0);
  CQVSQLStmt ins;
  ins.SetTransObject(&tr);
  ins.AddParm("id", "7");
  ins.AddParm("name", "'seven'");
  ASSERT_EQ(ins.SetSQLInsert(t.c_str(), false), 0);
  ASSERT_EQ(ins.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(ins.Execute(canceled), 0);
  EXPECT_FALSE(canceled);

  CQVSQLStmt sel;
  sel.SetTransObject(&tr);
  sel.AddResultSetCol("id");
  sel.AddResultSetCol("name");
  ASSERT_EQ(sel.SetSQLSelect(("from " + t).c_str(), CQVSQLStmt::SQL_QUOTE_NAME, ~0u), 0);
  EXPECT_EQ(&sel.GetStmtType(), &STMTTYPE::SELECT);
  ASSERT_EQ(sel.InitSQLStmt(), 0);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(sel.Execute(canceled), 0);
    ASSERT_EQ(sel.FetchNextRow(), 0);
    SQLINTEGER id = 0;
    SQLLEN ind;
    ASSERT_EQ(SQLGetData(sel.GetHandle(), 1, SQL_C_SLONG, &id, 0, &ind), SQL_SUCCESS);
    EXPECT_EQ(id, 7);
    // After the last row the cursor is closed, so the statement runs again at once.
    EXPECT_EQ(sel.FetchNextRow(), 100);
  }
  tlytest::HubCapture log;
  tagDBObject obj;
  obj.m_strName = t;
  EXPECT_EQ(tr.CheckTableExists(obj, false), 1);
  log.Take();
  EXPECT_EQ(tr.CheckTableExists("tly_no_such_table", true), 0);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(tr.CheckRowExists(("select 1 from " + t + " where id = 7").c_str(), true), 1);
  EXPECT_EQ(tr.CheckRowExists(("select 1 from " + t + " where id = 8").c_str(), true), 0);
  sel.ClearTransObject();
  ins.ClearTransObject();
  Run(tr, "drop table " + t);
  EXPECT_TRUE(QVSqlOk(tr.Commit()));
}

// From a thread other than the user-interface thread the cancel is made
// directly and its code returned; from the user-interface thread it runs on a
// cancel thread, and clearing the handle waits until that has returned from
// the driver.
TEST_P(TrCancelTest, CancelStopsALongStatement) {
  for (const bool fromUI : {false, true}) {
    SCOPED_TRACE(fromUI ? "from the user-interface thread" : "from another thread");
    TrWithCancelHandle tr;
    CQVSQLStmt stmt;
    ASSERT_NO_FATAL_FAILURE(ConnectSleeping(tr, stmt));
    tlytest::HubCapture log;
    int16_t rc = 0;
    auto t0 = std::chrono::steady_clock::now();
    std::thread runner([&] {
      tr.SetCancelHandle(stmt.GetHandle());
      tr.PushStatus(TR_STATUS::EXECUTING);
      bool canceled;
      rc = stmt.Execute(canceled);
      tr.ClearCancelHandle();
    });
    EXPECT_TRUE(WaitUntilRunning());
    int16_t cancelRC = -9;
    if (fromUI) {
      plt::SetUIThread();
      cancelRC = tr.CancelExecute();
    } else {
      std::thread canceller([&] { cancelRC = tr.CancelExecute(); });
      canceller.join();
    }
    runner.join();
    tr.TerminateCancelThreads();
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
    if (fromUI) {
      EXPECT_EQ(cancelRC, 0);
    } else {
      EXPECT_LE(static_cast<uint16_t>(cancelRC), 1);
    }
    EXPECT_LT(secs, 15);
    // MariaDB's driver ends the query with a result; PostgreSQL's fails it with HY008.
    if (GetParam() == ServerKind::PostgreSQL) {
      EXPECT_EQ(rc, SQL_ERROR);
    }
    EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::EXECUTION_CANCELED);
    for (const auto& r : log.Take()) EXPECT_NE(r.code, "HY008") << "a cancel is not reported";
    stmt.ClearTransObject();
  }
}

// A stop that comes after the statement was registered for cancelling but
// before it reached the server finds nothing running there: the driver's
// cancel is lost, and the statement would run its whole time. The cancel is
// asked again while that statement stays registered.
TEST_P(TrCancelTest, ACancelBeforeTheStatementRunsIsAskedAgainUntilItStops) {
  TrWithCancelHandle tr;
  CQVSQLStmt stmt;
  ASSERT_NO_FATAL_FAILURE(ConnectSleeping(tr, stmt));
  tlytest::HubCapture log;
  std::promise<void> registered, canceled;
  int16_t rc = 0;
  const auto t0 = std::chrono::steady_clock::now();
  std::thread runner([&] {
    tr.SetCancelHandle(stmt.GetHandle());
    tr.PushStatus(TR_STATUS::EXECUTING);
    registered.set_value();
    // The cancel has been made (and lost) before the statement runs.
    canceled.get_future().wait();
    bool stopped;
    rc = stmt.Execute(stopped);
    tr.ClearCancelHandle();
  });
  registered.get_future().wait();
  plt::SetUIThread();
  EXPECT_EQ(tr.CancelExecute(), 0);
  for (int i = 0; i < 200 && &tr.GetStatus() == &TR_STATUS::CANCELING_EXECUTION; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  canceled.set_value();
  runner.join();
  tr.TerminateCancelThreads();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30)) << "the statement ran its whole time";
  if (GetParam() == ServerKind::PostgreSQL) EXPECT_EQ(rc, SQL_ERROR);
  stmt.ClearTransObject();
}

TEST_P(TrPostgresTest, DeadAfterTheServerEndsTheSession) {
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  EXPECT_FALSE(tr.IsConnectionDead());
  CQVSQLStmt pid;
  pid.SetTransObject(&tr);
  pid.SetSQL("select pg_backend_pid()");
  ASSERT_EQ(pid.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(pid.Execute(canceled), 0);
  ASSERT_EQ(pid.FetchNextRow(), 0);
  SQLINTEGER backend = 0;
  SQLLEN ind;
  SQLGetData(pid.GetHandle(), 1, SQL_C_SLONG, &backend, 0, &ind);
  pid.ClearTransObject();
  // With a time-out the server answers only once the backend is gone.
  Scalar("select pg_terminate_backend(" + std::to_string(backend) + ", 10000)");
  tlytest::HubCapture log;
  // The driver learns of the loss when a statement fails.
  bool dead = tr.IsConnectionDead();
  for (int i = 0; i < 2 && !dead; ++i) {
    Run(tr, "select 1");
    dead = tr.IsConnectionDead();
  }
  EXPECT_TRUE(dead);
  tr.Disconnect();  // a dead connection only frees its handles
  EXPECT_FALSE(tr.IsConnected());
}

TEST_P(TrTest, IdentifierNamesFollowTheDriversCase) {
  auto S = [](const char* p) { return std::string(p); };
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  std::string out;
  const uint32_t ifNec = 1, never = 2, always = 0;
  const char* q = tr.GetIdentifierQuoteChar();
  auto quoted = [&](const std::string& s) { return q + s + q; };
  // Reserved words and names with characters outside identifiers are quoted.
  EXPECT_EQ(S(tr.GetIdentifierName(out, "select", ifNec)), quoted("select"));
  EXPECT_EQ(S(tr.GetIdentifierName(out, "a b", ifNec)), quoted("a b"));
  EXPECT_EQ(S(tr.GetIdentifierName(out, "Customer", never)), "Customer");
  EXPECT_EQ(S(tr.GetIdentifierName(out, "customer", always)), quoted("customer"));
  EXPECT_EQ(S(tr.GetIdentifierName(out, "Customer", always | 0x20)), quoted("CUSTOMER"));
  EXPECT_EQ(S(tr.GetIdentifierName(out, "Customer", QUOTEIDENTIFIER::No, IDENTIFIERCASE::Lower)), "customer");
  EXPECT_EQ(S(tr.GetIdentifierName(out, "c", QUOTEIDENTIFIER::Yes, IDENTIFIERCASE::Original)), quoted("c"));
  // A quote inside a name is doubled, so it cannot close the identifier early.
  std::string evil = std::string("x") + q + "; drop table t; --";
  EXPECT_EQ(S(tr.GetIdentifierName(out, evil.c_str(), ifNec)), quoted(std::string("x") + q + q + "; drop table t; --"));
  std::string pre = quoted("already");
  EXPECT_EQ(S(tr.GetIdentifierName(out, pre.c_str(), always | CQVTr::SQLNAME_QUOTED)), pre);
  switch (GetParam()) {
    case ServerKind::PostgreSQL:  // folds to lower case, quoted names are case-sensitive
      EXPECT_EQ(S(tr.GetIdentifierName(out, "customer", ifNec)), "customer");
      EXPECT_EQ(S(tr.GetIdentifierName(out, "Customer", ifNec)), quoted("Customer"));
      break;
    case ServerKind::MariaDB:  // mixed case: no name needs quotes for case
      EXPECT_EQ(S(tr.GetIdentifierName(out, "Customer", ifNec)), "Customer");
      break;
    case ServerKind::SQLite:
      break;
  }
  tagDBObject obj;
  obj.m_strSchema = "sales";
  obj.m_strName = "t1";
  tr.GetSQLSchObjName(out, obj, ifNec, "sfx");
  if (GetParam() == ServerKind::PostgreSQL)
    EXPECT_EQ(out, "sales.t1 (sfx)");
  else
    EXPECT_EQ(out, "t1 (sfx)");

  // Qualified as far as the data source uses catalogues and schemas.
  tagDBObject a, b;
  a.m_strCatalog = b.m_strCatalog = "cat";
  a.m_strSchema = b.m_strSchema = "sales";
  a.m_strName = "t1";
  b.m_strName = "t2";
  tr.GetSQLSchObjNames(out, {a, b}, ", ", ifNec);
  switch (GetParam()) {
    case ServerKind::PostgreSQL: EXPECT_EQ(out, "cat.sales.t1, cat.sales.t2"); break;
    case ServerKind::MariaDB: EXPECT_EQ(out, "cat.t1, cat.t2"); break;
    case ServerKind::SQLite: EXPECT_EQ(out, "t1, t2"); break;
  }
  tr.GetSQLSchObjNames(out, {a}, ", ", ifNec | 4 | 8);  // without catalogue and schema
  EXPECT_EQ(out, "t1");
  std::string words;
  tr.GetKeyWords(words, ",");
  EXPECT_NE(words.find("ROWS"), std::string::npos);
  // In order ignoring case, each word once, and every one a key word.
  std::vector<std::string> list;
  for (size_t b = 0, e; b <= words.size(); b = e + 1) {
    e = std::min(words.find(',', b), words.size());
    list.push_back(words.substr(b, e - b));
  }
  ASSERT_GT(list.size(), 100u);
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_LT(strcasecmp(list[i - 1].c_str(), list[i].c_str()), 0) << list[i - 1] << " before " << list[i];
  for (const std::string& w : list) EXPECT_TRUE(tr.IsKeyWord(w.c_str())) << w;
}

// The access mode is kept while unconnected and asked of the driver at once
// on a live connection. None of the three drivers reports the mode back or
// enforces it (a write still succeeds), so what shows the request reached
// the driver is the driver's own answer: SQLite's driver accepts either mode
// with a note, MariaDB's notes read-only only, PostgreSQL's never notes.
TEST_P(TrTest, ReadOnlyModeIsKeptUntilConnectedAndSentToALiveDriver) {
  struct Answers {
    int16_t readWrite, readOnly;
  };
  const Answers answers = GetParam() == ServerKind::SQLite    ? Answers{1, 1}
                          : GetParam() == ServerKind::MariaDB ? Answers{0, 1}
                                                              : Answers{0, 0};
  tlytest::HubCapture log;
  CQVTr tr;
  EXPECT_EQ(tr.SetReadOnly(true), 0);  // unconnected: kept for the next connect
  EXPECT_TRUE(tr.IsReadOnly());
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  EXPECT_TRUE(tr.IsReadOnly());
  EXPECT_FALSE(log.Has("msg", "access mode")) << log.Dump();
  // On a live connection each change goes to the driver; a repeat does not.
  EXPECT_EQ(tr.SetReadOnly(false), answers.readWrite);
  EXPECT_FALSE(tr.IsReadOnly());
  EXPECT_EQ(tr.SetReadOnly(true), answers.readOnly);
  EXPECT_TRUE(tr.IsReadOnly());
  EXPECT_EQ(tr.SetReadOnly(true), 0);
  EXPECT_FALSE(log.Has("msg", "readonly attribute")) << log.Dump();
  // After a disconnect the request stays for the next connection.
  tr.Disconnect();
  EXPECT_TRUE(tr.IsReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Servers, TrTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, TrCancelTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, TrPostgresTest, ::testing::Values(ServerKind::PostgreSQL), tlytest::ServerParamName);

TEST(TrIdentity, IdentityInsertQuotesTheTableName) {
  tlytest::TempSqlite db;
  CQVTr tr;
  ASSERT_EQ(tr.Connect(db.ConnString().c_str()), 0);
  tlytest::HubCapture log;
  tagDBObject t;
  t.m_strName = "odd\"name; drop";
  // SQLite has no such statement: it fails, and the text it was given is reported.
  EXPECT_GT(static_cast<uint16_t>(tr.SetIdentityInsert(t, true)), 1);
  EXPECT_TRUE(log.Has("log", "set identity_insert \"odd\"\"name; drop\" on")) << log.Dump();
  EXPECT_EQ(tr.InitIdentityInsert(t), 0);  // not a product that needs it
}

// Only PostgreSQL's driver fails a cancelled statement (MariaDB's ends it with
// a result), which is what the worker must see.
TEST_P(TrPostgresTest, StoppedWorkerSeesItsStatementCanceled) {
  const std::string marker = tlytest::UniqueName("sleeping");
  const std::string sleepSQL = "select pg_sleep(60), '" + marker + "'";
  TrWithCancelHandle tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  CQVSQLStmt stmt;
  PrepareStmt(stmt, tr, sleepSQL);
  struct Arg {
    TrWithCancelHandle* tr;
    CQVSQLStmt* stmt;
    bool canceled = false;
    int16_t rc = 0;
  } arg{&tr, &stmt};
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* a = static_cast<Arg*>(p);
        a->tr->SetCancelHandle(a->stmt->GetHandle());
        a->rc = a->stmt->Execute(a->canceled);
        a->tr->ClearCancelHandle();
        return 0;
      },
      &arg);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.Resume();
  EXPECT_TRUE(tlytest::WaitUntilRunning(GetParam(), m_conn, marker));
  worker.SignalStop();
  tr.CancelExecute();
  worker.Join();
  EXPECT_EQ(arg.rc, SQL_ERROR);
  EXPECT_TRUE(arg.canceled);
  stmt.ClearTransObject();
}

TEST(TrCancel, ConnectionHandleCancelFailsOnThisDriver) {
  tlytest::TempSqlite db;
  CQVTr tr;
  ASSERT_EQ(tr.Connect(db.ConnString().c_str()), 0);
  tlytest::HubCapture log;
  // From the user-interface thread the cancel runs on a cancel thread; clearing
  // the handle waits for it, so the outcome is in place afterwards.
  tr.SetCancelHandleDBC(tr.Gethdbc());
  EXPECT_EQ(tr.CancelExecute(), 0);
  tr.ClearCancelHandle();
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::CANCEL_FAILED);
  EXPECT_TRUE(log.Has("log", "Cancel failed. Driver may not support cancel handle"));

  // From any other thread it is cancelled directly and the driver's code returned.
  log.Take();
  tr.SetCancelHandleDBC(tr.Gethdbc());
  int16_t rc = 0;
  std::thread other([&] { rc = tr.CancelExecute(); });
  other.join();
  tr.ClearCancelHandle();
  EXPECT_GT(static_cast<uint16_t>(rc), 1);
  EXPECT_EQ(&tr.GetStatus(), &TR_STATUS::CANCEL_FAILED);
  EXPECT_TRUE(log.Has("log", "Cancel failed. Driver may not support cancel handle"));
}
