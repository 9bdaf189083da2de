/*
 * Checks how CQVSQLStmt gets its text, classifies it, builds it from column and parameter lists,
 * and runs it on a connection. Tests without a server look at the texts alone; those in
 * StmtServerTest repeat for each server kind and follow the order the class needs: SetTransObject,
 * SetSQL, InitSQLStmt, Execute, FetchNextRow, ClearTransObject. Further tests cover what a
 * statement loses when its connection changes, how a failure is logged, and the trace file, whose
 * switch is static and so shared by all statements.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testsupport/logcapture.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"


// The text decides the type only when the caller passes NONE. Leading blanks and line breaks are
// skipped and case is ignored, but a comment is not skipped, so "-- note" before a select gives
// OTHER. A type given by the caller wins: "select 1" passed as DELETE stays DELETE. Null SQL
// becomes the text "Missing SQL", and a null table name an empty one.
TEST(SQLStmt, SetSQLClassifiesByTheFirstWord) {
  struct Case {
    const char* sql;
    const STMTTYPE* type;
    const char* table;
    const STMTTYPE* want;
    const char* wantTable;
  } cases[] = {
      {nullptr, &STMTTYPE::NONE, nullptr, &STMTTYPE::OTHER, ""},
      {" \r\n\tselect 1", &STMTTYPE::NONE, "", &STMTTYPE::SELECT, ""},
      {"Insert into t values (1)", &STMTTYPE::NONE, "t", &STMTTYPE::INSERT, "t"},
      {"-- note\nselect 1", &STMTTYPE::NONE, nullptr, &STMTTYPE::OTHER, ""},
      {"select 1", &STMTTYPE::DELETE, nullptr, &STMTTYPE::DELETE, ""},
  };
  for (const auto& c : cases) {
    CQVSQLStmt s;
    EXPECT_EQ(s.SetSQL(c.sql, *c.type, c.table), 0);
    EXPECT_EQ(&s.GetStmtType(), c.want) << (c.sql ? c.sql : "null");
    EXPECT_STREQ(s.GetTableName(), c.wantTable);
    EXPECT_STREQ(s.GetSQL(), c.sql ? c.sql : "Missing SQL");
    EXPECT_STREQ(s.GetSQLTemplate(), s.GetSQL());
  }
  CQVSQLStmt e;
  EXPECT_EQ(&e.GetStmtType(), &STMTTYPE::NONE);
  e.SetSQL("select 1");
  // AppendText extends the SQL and leaves the template as SetSQL stored it, so from here on the
  // two differ.
  e.AppendText(" from t");
  EXPECT_STREQ(e.GetSQL(), "select 1 from t");
  EXPECT_STREQ(e.GetSQLTemplate(), "select 1");
}

TEST(SQLStmt, BuildersWriteTheirTexts) {
  CQVSQLStmt ins;
  // A value text goes into the values list as it stands; a parameter without one, like b, becomes
  // the marker :b.
  ins.AddParm("a", "CURRENT_TIMESTAMP");
  ins.AddParm("b");
  ASSERT_EQ(ins.SetSQLInsert("t", false), 0);
  EXPECT_STREQ(ins.GetSQL(), "insert into t ( a, b ) values ( CURRENT_TIMESTAMP, :b ) ");
  EXPECT_EQ(&ins.GetStmtType(), &STMTTYPE::INSERT);
  EXPECT_STREQ(ins.GetTableName(), "t");

  CQVSQLStmt upd;
  upd.AddParm("a");
  upd.AddParm("b");
  ASSERT_EQ(upd.SetSQLUpdate("t", "where k = :k", false), 0);
  EXPECT_STREQ(upd.GetSQL(), "Update t set a = :a, b = :b where k = :k");
  EXPECT_EQ(&upd.GetStmtType(), &STMTTYPE::UPDATE);

  CQVSQLStmt del;
  ASSERT_EQ(del.SetSQLDelete("t", "where k = :k"), 0);
  EXPECT_STREQ(del.GetSQL(), "delete from t where k = :k");
  EXPECT_EQ(&del.GetStmtType(), &STMTTYPE::DELETE);

  CQVSQLStmt sel;
  sel.AddResultSetCol("c1");
  sel.AddResultSetCol("c2");
  sel.AddResultSetCol("c3");
  // The last argument is the number of columns per line: with 2, a line break follows "c1, c2, "
  // and c3 starts a new line. ~0u, used further down, keeps the list on one line.
  ASSERT_EQ(sel.SetSQLSelect("from t", 0, 2), 0);
  EXPECT_STREQ(sel.GetSQL(), "Select\nc1, c2, \nc3\nfrom t");
  EXPECT_EQ(&sel.GetStmtType(), &STMTTYPE::SELECT);
  EXPECT_STREQ(sel.GetTableName(), "");

  CQVSQLStmt dist;
  dist.AddResultSetCol("c1", "isc");
  // The third argument is an expression that takes the place of the column name, so "ignored" does
  // not appear in the text.
  dist.AddResultSetCol("ignored", nullptr, "count(*)");
  ASSERT_EQ(dist.SetSQLSelectDistinct("from t", 0, ~0u), 0);
  EXPECT_STREQ(dist.GetSQL(), "Select Distinct\nisc.c1, count(*)\nfrom t");
}

// Each builder returns -1 on an empty list and logs one record, so the three records can be
// checked by position.
TEST(SQLStmt, BuildersRefuseEmptyLists) {
  tlytest::HubCapture log;
  CQVSQLStmt s;
  EXPECT_EQ(s.SetSQLInsert("t", false), -1);
  EXPECT_EQ(s.SetSQLUpdate("t", "", false), -1);
  EXPECT_EQ(s.SetSQLSelect("from t", 0, ~0u), -1);
  auto recs = log.Take();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].text, "Create Insert Statement");
  EXPECT_EQ(recs[0].caption, "No parameters were found");
  EXPECT_EQ(recs[1].caption, "No update paremeter list was defined");
  EXPECT_EQ(recs[2].caption, "No select list column is defined");
  EXPECT_EQ(s.InitSQLStmt(), -1);  // no connection
  EXPECT_TRUE(log.Has("msg", "Transaction object is not set"));
}

namespace {

class StmtServerTest : public ::testing::TestWithParam<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0);
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  // Declared after m_server and therefore destroyed before it, so the connection object goes while
  // the server object still exists.
  CQVTr m_tr;
};

}  // namespace

TEST_P(StmtServerTest, BuildersQuoteThroughTheConnection) {
  // The quote character depends on the driver, so the expected texts are put together from it and
  // not written out.
  std::string q = m_tr.GetIdentifierQuoteChar();
  CQVSQLStmt ins;
  ins.SetTransObject(&m_tr);
  // A reserved word is quoted; a name with the quote character in it has it doubled.
  ins.AddParm("order");
  std::string odd = "x" + q + "y";
  ins.AddParm(odd.c_str());
  tagDBObject table;
  table.m_strName = "my table";
  ASSERT_EQ(ins.SetSQLInsert(table, false), 0);
  std::string col = q + "x" + q + q + "y" + q;
  std::string order = q + "order" + q;
  std::string tab = q + "my table" + q;
  // The marker names are quoted like the columns. With a double quote as q, the name x"y becomes
  // "x""y" in the column list and :"x""y" in the values.
  EXPECT_EQ(std::string(ins.GetSQL()),
            "insert into " + tab + " ( " + order + ", " + col + " ) values ( :" + order + ", :" + col + " ) ");

  CQVSQLStmt sel;
  sel.SetTransObject(&m_tr);
  sel.AddResultSetCol("c1", "isc");
  // SQL_QUOTE_NAME quotes even names that need no quotes. Qualifier and column are quoted one by
  // one, with the dot between them outside the quotes.
  ASSERT_EQ(sel.SetSQLSelect("from t", CQVSQLStmt::SQL_QUOTE_NAME, ~0u), 0);
  EXPECT_EQ(std::string(sel.GetSQL()), "Select\n" + q + "isc" + q + "." + q + "c1" + q + "\nfrom t");
  sel.ClearTransObject();
  ins.ClearTransObject();
}

TEST_P(StmtServerTest, NamedParametersStayWithoutDefinitions) {
  CQVSQLStmt s;
  s.SetTransObject(&m_tr);
  // With no parameter defined, the colons in the literal must come through InitSQLStmt unchanged;
  // the fetched value shows that the driver saw them too.
  s.SetSQL("select ':a::b' as x");
  ASSERT_EQ(s.InitSQLStmt(), 0);
  EXPECT_STREQ(s.GetSQL(), "select ':a::b' as x");
  bool canceled;
  ASSERT_EQ(s.Execute(canceled), 0);
  ASSERT_EQ(s.FetchNextRow(), 0);
  char buf[16] = {0};
  SQLLEN ind;
  SQLGetData(s.GetHandle(), 1, SQL_C_CHAR, buf, sizeof buf, &ind);
  EXPECT_STREQ(buf, ":a::b");
  s.ClearTransObject();
}

TEST_P(StmtServerTest, MovingToAnotherConnectionClearsTheStatement) {
  CQVSQLStmt s(5);
  s.SetTransObject(&m_tr);
  s.SetSQL("select 1");
  ASSERT_EQ(s.InitSQLStmt(), 0);
  // A copy never shares the handle it would free twice.
  CQVSQLStmt copy(s);
  EXPECT_EQ(copy.GetHandle(), nullptr);
  EXPECT_STREQ(copy.GetSQL(), "select 1");
  EXPECT_EQ(copy.GetID(), 5);

  CQVTr other;
  ASSERT_EQ(other.Connect(m_server->ConnString().c_str()), 0);
  bool cleared = false;
  // The move drops both text and handle, because the handle belongs to the old connection. The ID
  // given to the constructor stays.
  s.SetTransObject(&other, cleared);
  EXPECT_TRUE(cleared);
  EXPECT_STREQ(s.GetSQL(), "");
  EXPECT_EQ(s.GetHandle(), nullptr);
  EXPECT_EQ(s.GetID(), 5);

  // A statement whose connection reconnected is cleared as well, also when
  // the new connection's handle has the old one's address.
  s.SetSQL("select 1");
  ASSERT_EQ(s.InitSQLStmt(), 0);
  // The serial is 0 while disconnected and differs after a reconnect. It tells two connections
  // apart where the handle's address may not.
  const uint64_t before = other.GetConnectionSerial();
  other.Disconnect();
  EXPECT_EQ(other.GetConnectionSerial(), 0u);
  ASSERT_EQ(other.Connect(m_server->ConnString().c_str()), 0);
  EXPECT_NE(other.GetConnectionSerial(), before);
  // The object passed is the same as before; only the connection inside it is new, and that is
  // enough to clear the statement.
  s.SetTransObject(&other, cleared);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(s.GetHandle(), nullptr);
  s.ClearTransObject();
}

TEST_P(StmtServerTest, FailedExecuteIsReportedWithItsText) {
  tlytest::HubCapture log;
  CQVSQLStmt s;
  s.SetTransObject(&m_tr);
  s.SetSQL("select * from tly_no_such_table_x");
  s.SetSQLErrorText("select * from tly_no_such_table_x");
  int16_t rc = s.InitSQLStmt();
  // Starts as true so that the check below proves that Execute ran and reset it. The missing table
  // must therefore be reported by Execute: had InitSQLStmt failed, canceled would still be true.
  bool canceled = true;
  if (rc == 0) rc = s.Execute(canceled);
  // As an unsigned value -1 becomes 65535, so one comparison covers negative and positive failure
  // codes and leaves out 0 and 1, the two success codes.
  EXPECT_GT(static_cast<uint16_t>(rc), 1);
  EXPECT_FALSE(canceled);
  EXPECT_TRUE(log.Has("log", "tly_no_such_table_x"));
  EXPECT_TRUE(log.Has("diag", "tly_no_such_table_x")) << log.Dump();
  EXPECT_FALSE(s.HasSQLErrorText());  // taken by the report
  s.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Servers, StmtServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST(SQLStmt, TraceGoesToThePrivateDataFolder) {
  tlytest::TempDir home;
  // Set before the trace is switched on, so that the path asked for below lies in the temporary
  // folder.
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  tlytest::TempSqlite db;
  CQVTr tr;
  ASSERT_EQ(tr.Connect(db.ConnString().c_str()), 0);
  CQVSQLStmt::SetWriteSQL(true, "trace.txt");
  std::string path = CQVSQLStmt::GetWriteSQLPath();
  EXPECT_EQ(path, home.Path() + "/tallymatch/trace.txt");
  CQVSQLStmt s;
  s.SetTransObject(&tr);
  s.SetSQL("select 42");
  // Preparing the statement is enough to write the trace; it is not executed here.
  ASSERT_EQ(s.InitSQLStmt(), 0);
  CQVSQLStmt::SetWriteSQL(false, nullptr);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask removes the file type bits; what remains must be read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string t = text.str();
  // rfind with position 0 looks at the start only, so this checks that the file begins with the
  // separator line.
  EXPECT_EQ(t.rfind("\n\n" + std::string(69, '-') + "\n", 0), 0u);
  EXPECT_NE(t.find("\n\nselect 42\n\nselect 42"), std::string::npos);
  s.ClearTransObject();
  unsetenv("XDG_DATA_HOME");
}
