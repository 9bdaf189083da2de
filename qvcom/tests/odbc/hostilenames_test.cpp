// Names are data: a table or column name from the catalogue may hold any
// character, and the statement builders must write it so that it names that
// object and nothing else, on every product.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/tests/bind_fixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

// Column names that once broke a builder or its parameter reader, or that
// would carry SQL of their own if pasted bare.
const std::vector<std::string>& HostileNames() {
  static const std::vector<std::string> names = {
      "pr\xC3\xA9nom",                      // non-ASCII
      "\xE6\x97\xA5\xE6\x9C\xAC",           // no ASCII at all
      "c\"q",                               // the SQL standard quote
      "b`t",                                // MySQL's quote
      "[y]",                                // looks bracket-quoted
      "\"v\"",                              // looks quoted
      "it's",                               // string quote
      "a b",                                // blank
      "x:y",                                // a colon: looks like a parameter
      ":p",                                 // starts like one
      "-- c",                               // starts a comment
      "/*m*/",                              // a whole comment
      "select",                             // reserved word
      "MixedCase",                          // case the product may fold
      "1; delete from victim; select 1",    // a statement of its own
      "d$",                                 // dollar
      "#h",                                 // MySQL comment start
  };
  return names;
}

class HostileNameTest : public ServerTest {
 protected:
  // Quotes a name for this test's own DDL, independently of the code under test.
  std::string Q(const std::string& name) const {
    const char q = Is(ServerKind::MariaDB) ? '`' : '"';
    std::string out(1, q);
    for (char c : name) {
      out += c;
      if (c == q) out += q;
    }
    return out + q;
  }
  tagDBObject Obj(const std::string& name) const {
    tagDBObject o;
    if (Is(ServerKind::PostgreSQL)) o.m_strSchema = "public";
    o.m_strName = name;
    return o;
  }
  void Plain(const std::string& sql) { ASSERT_TRUE(m_plain.Exec(sql)) << sql; }
  std::vector<std::string> Column(const std::string& sql) {
    tlytest::Result r;
    EXPECT_TRUE(m_plain.Query(sql, &r)) << sql;
    std::vector<std::string> v;
    for (const auto& row : r.rows) v.push_back(row[0] ? *row[0] : "<null>");
    return v;
  }
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
  }
  void TearDown() override {
    for (const auto& t : m_raw) (void)m_plain.Exec("drop table " + Q(t));
    ServerTest::TearDown();
  }
  // A table whose name must be quoted in every statement, dropped at the end.
  std::string RawTable(const std::string& name) {
    m_raw.push_back(name);
    return name;
  }

  void RoundTrip(const std::vector<std::string>& names);

  tlytest::OdbcConn m_plain;
  std::vector<std::string> m_raw;
};

// Insert, update and select built over columns of these names write and read
// exactly those columns; nothing else of the database changes.
void HostileNameTest::RoundTrip(const std::vector<std::string>& names) {
  const std::string victim = Table("victim");
  Plain("create table " + victim + " (id integer)");
  Plain("insert into " + victim + " (id) values (1)");
  const std::string table = Table("names");
  std::string ddl = "create table " + table + " (id integer";
  for (const auto& n : names) ddl += ", " + Q(n) + " integer";
  Plain(ddl + ")");

  std::vector<int32_t> values(names.size());
  std::vector<int64_t> inds(names.size(), 4);
  int32_t id = 1;
  int64_t idInd = 4;
  auto parm = [](const char* name, int32_t* v, int64_t* ind) {
    NAMEDPARMATTR p(name);
    p.m_nSQLType = SQL_INTEGER;
    p.m_nCType = SQL_C_SLONG;
    p.m_nColumnSize = 10;
    p.m_pValue = v;
    p.m_cbBufLen = 4;
    p.m_pInd = ind;
    return p;
  };
  auto run = [&](CQVSQLStmt& stmt) {
    ASSERT_EQ(stmt.InitSQLStmt(), 0) << stmt.GetSQL();
    EXPECT_EQ(stmt.GetBoundParameterCount(), names.size() + 1) << stmt.GetSQL();
    bool canceled;
    EXPECT_TRUE(QVSqlOk(stmt.Execute(canceled))) << stmt.GetSQL();
    stmt.ClearTransObject();
  };
  auto stored = [&] {
    std::vector<std::string> v;
    for (const auto& n : names) {
      auto c = Column("select " + Q(n) + " from " + table);
      v.push_back(c.size() == 1 ? c[0] : "<" + std::to_string(c.size()) + " rows>");
    }
    return v;
  };
  auto expected = [&] {
    std::vector<std::string> v;
    for (int32_t x : values) v.push_back(std::to_string(x));
    return v;
  };

  for (bool quoteAll : {false, true}) {
    SCOPED_TRACE(quoteAll ? "all names quoted" : "names quoted where needed");
    Plain("delete from " + table);
    for (size_t i = 0; i < names.size(); ++i) values[i] = static_cast<int32_t>(10 + i);
    CQVSQLStmt ins;
    ins.SetTransObject(&m_tr);
    ins.AddParm(parm("id", &id, &idInd), nullptr);
    for (size_t i = 0; i < names.size(); ++i) ins.AddParm(parm(names[i].c_str(), &values[i], &inds[i]), nullptr);
    tagDBObject obj = Obj(table);
    ASSERT_EQ(ins.SetSQLInsert(obj, quoteAll), 0);
    run(ins);
    EXPECT_EQ(stored(), expected());

    for (size_t i = 0; i < names.size(); ++i) values[i] = static_cast<int32_t>(100 + 2 * i);
    CQVSQLStmt upd;
    upd.SetTransObject(&m_tr);
    for (size_t i = 0; i < names.size(); ++i) upd.AddParm(parm(names[i].c_str(), &values[i], &inds[i]), nullptr);
    upd.DefineParm(parm("id", &id, &idInd));
    ASSERT_EQ(upd.SetSQLUpdate(obj, "where id = :id", quoteAll), 0);
    run(upd);
    EXPECT_EQ(stored(), expected());

    // The select builder, asked for no quoting, still quotes what needs it.
    CQVSQLStmt sel;
    sel.SetTransObject(&m_tr);
    for (const auto& n : names) sel.AddResultSetCol(n.c_str());
    ASSERT_EQ(sel.SetSQLSelect(("from " + table).c_str(), quoteAll ? CQVSQLStmt::SQL_QUOTE_NAME : 0, 4), 0);
    ASSERT_EQ(sel.InitSQLStmt(), 0);
    bool canceled;
    ASSERT_TRUE(QVSqlOk(sel.Execute(canceled))) << sel.GetSQL();
    ASSERT_EQ(sel.FetchNextRow(), 0) << sel.GetSQL();
    for (size_t i = 0; i < names.size(); ++i) {
      SQLINTEGER v = 0;
      SQLLEN ind = 0;
      const auto col = static_cast<SQLUSMALLINT>(i + 1);
      ASSERT_TRUE(QVSqlOk(SQLGetData(sel.GetHandle(), col, SQL_C_SLONG, &v, 0, &ind)));
      EXPECT_EQ(v, values[i]) << names[i];
    }
    sel.ClearTransObject();
  }
  EXPECT_EQ(Column("select id from " + victim), std::vector<std::string>{"1"});
}

// The table named "victim" (quotes and all) is emptied; victim keeps its row.
TEST_P(HostileNameTest, DeleteFromANameThatLooksQuotedLeavesTheOtherTable) {
  const std::string victim = Table("victim");
  const std::string q = m_tr.GetIdentifierQuoteChar();
  const std::string lookalike = RawTable(q + victim + q);
  Plain("create table " + victim + " (id integer)");
  Plain("create table " + Q(lookalike) + " (id integer)");
  Plain("insert into " + victim + " (id) values (1)");
  Plain("insert into " + Q(lookalike) + " (id) values (2)");

  CQVSQLStmt del;
  del.SetTransObject(&m_tr);
  ASSERT_EQ(del.SetSQLDelete(Obj(lookalike), ""), 0);
  ASSERT_EQ(del.InitSQLStmt(), 0) << del.GetSQL();
  bool canceled;
  EXPECT_TRUE(QVSqlOk(del.Execute(canceled))) << del.GetSQL();
  del.ClearTransObject();
  EXPECT_EQ(Column("select id from " + victim), std::vector<std::string>{"1"});
  EXPECT_TRUE(Column("select id from " + Q(lookalike)).empty());

  // The connection writes such a name quoted whatever the flags ask, unless
  // the program says it quoted the name itself.
  std::string out;
  std::string expected = q;
  for (char c : lookalike) expected += q == std::string(1, c) ? q + q : std::string(1, c);
  expected += q;
  for (uint32_t flags : {0u, 1u})
    EXPECT_EQ(std::string(m_tr.GetIdentifierName(out, lookalike.c_str(), flags)), expected) << flags;
  const std::string mine = q + "own" + q;
  EXPECT_EQ(std::string(m_tr.GetIdentifierName(out, mine.c_str(), 1 | CQVTr::SQLNAME_QUOTED)), mine);
  // A name that is not well-formed stays raw even then.
  const std::string broken = q + "a" + q + " b" + q;
  EXPECT_NE(std::string(m_tr.GetIdentifierName(out, broken.c_str(), 1 | CQVTr::SQLNAME_QUOTED)), broken);
}

TEST_P(HostileNameTest, BuildersWriteAndReadColumnsOfAnyName) { RoundTrip(HostileNames()); }

// Words the product reserves beyond the ODBC list: written bare, some read as
// the server's own value (localtime, current_schema, current_role), others
// break the statement (limit, offset, returning, window).
TEST_P(HostileNameTest, BuildersWriteAndReadColumnsNamedByReservedWords) {
  RoundTrip({"localtime", "current_schema", "current_role", "limit", "offset", "returning", "window",
             "localtimestamp", "current_catalog", "session_user", "over", "analyse", "glob", "pragma", "regexp",
             "div", "rlike", "current_time", "user"});
}

// A name holding a zero character would be cut there on its way to the server
// and name another table: it is refused wherever it would enter SQL.
TEST_P(HostileNameTest, NameWithAZeroCharacterIsRefused) {
  const std::string victim = Table("victim");
  Plain("create table " + victim + " (id integer)");
  Plain("insert into " + victim + " (id) values (1)");
  const std::vector<std::string> names = {victim + std::string("\0zz", 3), victim + std::string(1, '\0'),
                                          std::string(1, '\0') + victim,
                                          victim.substr(0, 3) + std::string(1, '\0') + victim.substr(3)};
  for (const auto& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    tlytest::HubCapture log;
    CQVSQLStmt del;
    del.SetTransObject(&m_tr);
    if (del.SetSQLDelete(Obj(name), "") == 0 && del.InitSQLStmt() == 0) {
      bool canceled;
      del.Execute(canceled);
    }
    del.ClearTransObject();
    EXPECT_TRUE(log.Has("msg", "holds a zero character")) << log.Dump();
    std::string out = "x";
    for (uint32_t flags : {0u, 1u, 2u, 1u | 0x10u}) {
      EXPECT_EQ(std::string(m_tr.GetIdentifierName(out, name, flags)), "") << flags;
      std::string asObject = name;
      EXPECT_EQ(std::string(m_tr.GetSQLObjectName(asObject, flags)), "") << flags;
      EXPECT_EQ(std::string(m_tr.GetSQLSchObjName(out, Obj(name), flags, nullptr)), "") << flags;
    }
    EXPECT_EQ(std::string(DBMSTYPE::QuoteIdentifier(out, name, m_tr.GetIdentifierQuoteChar())), "");
    // In the schema part as well.
    tagDBObject inSchema = Obj(victim);
    inSchema.m_strSchema = name;
    EXPECT_EQ(std::string(m_tr.GetSQLSchObjName(out, inSchema, 1, nullptr)), "");
  }
  EXPECT_EQ(Column("select id from " + victim), std::vector<std::string>{"1"});
}

// The driver probe's extreme-value query names one raw column, dots and
// quotes included.
TEST_P(HostileNameTest, ExtremeValueOfAColumnWithADotInItsName) {
  const std::string table = Table("ext");
  Plain("create table " + table + " (" + Q("a.b") + " integer, " + Q("a") + " integer)");
  Plain("insert into " + table + " values (7, 1)");
  Plain("insert into " + table + " values (3, 2)");
  CQVUtil util(&m_tr);
  SQLLEN ind = 0;
  int64_t value = 0;
  ASSERT_EQ(util.GetLastValue(table.c_str(), "a.b", ind, value, 0), 0);
  EXPECT_EQ(ind, static_cast<SQLLEN>(sizeof(int64_t)));
  EXPECT_EQ(value, 7);
  util.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileNameTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
