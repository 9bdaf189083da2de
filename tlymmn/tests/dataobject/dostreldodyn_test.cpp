// Data objects whose columns are learned from their select, on every server:
// every kind of column reads back as the server stored it, block fetches
// where the row allows them, columns that cannot be selected, selects that
// cannot be described, and the description checks with their messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"
#include "tlymmn/dataobject/dostreldodyn.h"
#include "tlymmn/dataobject/dostreltableinfo.h"

using tlytest::ServerKind;

namespace {

// A select given by the test.
class CDOSelect : public CDOstrelDoDyn {
 public:
  explicit CDOSelect(CQVTr* tr, std::string sql) : m_strSQL(std::move(sql)) { SetTransObject(tr); }
  void SetSQLSelect(CQVSQLStmt& stmt) override { stmt.SetSQL(m_strSQL.c_str(), STMTTYPE::SELECT); }
  int16_t Retrieve() override { return RetrieveRows(m_nRows, m_bCanceled); }
  bool IsGDAnyColumn() override { return m_bAnyColumn && CDOstrelDoDyn::IsGDAnyColumn(); }
  using CDOstrelDoDyn::GetResultSetInfo;
  using CDOstrelDoDyn::ValidateResultSetInfo;

  std::string Text(uint64_t row, const char* col) {
    GETTEXT gt(4096, GETTEXT::SHOW_NULL_FLAG);
    GetItemText(static_cast<int64_t>(row), GetDataObjectCol(col, true), gt);
    return gt.GetText();
  }
  std::string Str(uint64_t row, const char* col) {
    std::string out;
    GetItemStringT(out, GetRow(row), GetDataObjectCol(col, true));
    return out;
  }

  std::string m_strSQL;
  uint64_t m_nRows = 0;
  bool m_bCanceled = false;
  bool m_bAnyColumn = true;  // false: as a driver that reads columns only in order
};

// A select with one named parameter that counts how often it is described.
class CDOParmSelect : public CDOSelect {
 public:
  CDOParmSelect(CQVTr* tr, std::string sql) : CDOSelect(tr, std::move(sql)), m_parm("name", 64) {
    DefineParm(&m_parm.GetAttr());
  }
  void SetSQLSelect(CQVSQLStmt& stmt) override {
    stmt.DefineParm(m_parm.GetAttr());
    CDOSelect::SetSQLSelect(stmt);
  }
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override {
    ++m_nDescribed;
    return CDOSelect::GetResultSetInfo(columns);
  }
  int16_t RetrieveFor(const char* name) {
    EXPECT_TRUE(m_parm.Set(name));
    return Retrieve();
  }
  CDOstrelTextParm m_parm;
  int m_nDescribed = 0;
};

using ServerPath = std::tuple<ServerKind, uint32_t>;

class DoDynTest : public ::testing::TestWithParam<ServerPath> {
 protected:
  ServerKind Kind() const { return std::get<0>(GetParam()); }
  void SetUp() override {
    m_nRowset = CQVDataObjectBase::GetDefaultFetchRowset();
    CQVDataObjectBase::SetDefaultFetchRowset(std::get<1>(GetParam()));
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(Kind());
    TLY_REQUIRE_SERVER(*m_server);
    std::string conn = m_server->ConnString();
    if (Kind() == ServerKind::SQLite) conn += ";StepAPI=1";
    if (Kind() == ServerKind::PostgreSQL) conn += ";UseDeclareFetch=1;Fetch=100";
    ASSERT_EQ(m_tr.Connect(conn.c_str()), 0);
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("dyn");
  }
  void TearDown() override {
    if (m_tr.IsConnected()) {
      m_tr.Rollback();
      m_tr.Disconnect();
    }
    if (m_plain.Connected()) m_plain.Exec("drop table " + m_table);
    CQVMsg::Get().RemoveLogs();
    CQVDataObjectBase::SetDefaultFetchRowset(m_nRowset);
  }
  void Exec(const std::string& sql) { ASSERT_TRUE(m_plain.Exec(sql)) << sql << " " << m_plain.LastError(); }
  // A table of every kind of column, one row of values and one of NULLs.
  void MakeTable(bool withLong) {
    std::string ddl;
    switch (Kind()) {
      case ServerKind::SQLite:
        ddl = "(id integer, name varchar(20), wname nvarchar(20), amount numeric(10,2), r double, d date, ts "
              "timestamp, bin blob";
        if (withLong) ddl += ", note text, lb blob";
        break;
      case ServerKind::PostgreSQL:
        ddl = "(id integer, name varchar(20), wname varchar(20), amount numeric(10,2), r double precision, d date, "
              "ts timestamp, bin bytea";
        if (withLong) ddl += ", note text, lb bytea";
        break;
      default:
        ddl = "(id integer, name varchar(20), wname nvarchar(20), amount decimal(10,2), r double, d date, ts "
              "datetime, bin varbinary(8)";
        if (withLong) ddl += ", note longtext, lb longblob";
        break;
    }
    Exec("create table " + m_table + " " + ddl + ")");
    std::string bin = Kind() == ServerKind::PostgreSQL ? "'\\x0102ff'::bytea" : "X'0102FF'";
    std::string longBin = Kind() == ServerKind::PostgreSQL ? "decode(repeat('ab', 20000), 'hex')"
                          : Kind() == ServerKind::SQLite ? "zeroblob(20000)"
                                                         : "repeat(X'AB', 20000)";
    std::string longText = Kind() == ServerKind::SQLite ? "printf('%.*c', 30000, 'x')" : "repeat('x', 30000)";
    Exec("insert into " + m_table + " values (1, 'plain', 'Grüße €', 12.50, 1.25, '2024-01-02', " +
         "'2024-01-02 03:04:05', " + bin + (withLong ? ", " + longText + ", " + longBin : std::string()) + ")");
    Exec("insert into " + m_table + " values (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL" +
         std::string(withLong ? ", NULL, NULL" : "") + ")");
  }

  uint32_t m_nRowset = 0;
  std::unique_ptr<tlytest::TestServer> m_server;
  CQVTr m_tr;
  tlytest::OdbcConn m_plain;
  std::string m_table;
};

std::string ServerPathName(const ::testing::TestParamInfo<ServerPath>& info) {
  return std::string(tlytest::ServerName(std::get<0>(info.param))) +
         (std::get<1>(info.param) > 1 ? "_Block" : "_OneRow");
}

}  // namespace

TEST_P(DoDynTest, EveryKindOfColumnReadsBackAsStored) {
  for (bool withLong : {false, true}) {
    SCOPED_TRACE(withLong ? "with long columns" : "bound columns only");
    if (withLong) {
      m_plain.Exec("drop table " + m_table);
      m_table = tlytest::UniqueName("dyn");
    }
    MakeTable(withLong);
    CDOSelect d(&m_tr, "select * from " + m_table + " order by id");
    ASSERT_LE(d.Retrieve(), 1);
    ASSERT_EQ(d.m_nRows, 2u);
    ASSERT_EQ(d.GetDataObjectColCount(), withLong ? 10u : 8u);
    EXPECT_EQ(d.GetColExcludeSelCount(), 0);
    // Numbers, dates and timestamps are bound in the row everywhere; text and
    // binary where the server bounds their length (SQLite bounds none,
    // PostgreSQL's bytea is unbounded). Where every column is bound, a wide
    // text is bound through the staging area and kept out of the row.
    std::vector<const char*> bound{"id", "amount", "r", "d", "ts"};
    if (Kind() != ServerKind::SQLite) bound.insert(bound.end(), {"name", "wname"});
    if (Kind() == ServerKind::MariaDB) bound.push_back("bin");
    for (const char* c : bound) {
      const tagBoundColAttr* a = d.GetResultSetBCA(d.GetDataObjectCol(c, true));
      EXPECT_TRUE(!a->m_bDynBuf || a->m_nStageLen > 0) << c;
      const std::string name = c;
      const bool staged = Kind() == ServerKind::MariaDB && !withLong && (name == "name" || name == "wname");
      EXPECT_EQ(a->m_nStageLen > 0, staged) << c;
    }
    if (withLong) {
      for (const char* c : {"note", "lb"}) EXPECT_TRUE(d.GetResultSetBCA(d.GetDataObjectCol(c, true))->m_bDynBuf) << c;
    }
    SQLLEN ind = 0;
    EXPECT_EQ(d.GetItemLong(d.GetRow(0), d.GetDataObjectCol("id", true), &ind), 1);
    EXPECT_EQ(d.GetItemShort(d.GetRow(1), d.GetDataObjectCol("id", true)), 2);
    EXPECT_EQ(d.Str(0, "name"), "plain");
    EXPECT_EQ(d.Str(0, "wname"), "Grüße €");
    EXPECT_EQ(d.Text(0, "wname"), "Grüße €");
    // SQLite keeps a NUMERIC value that has no fraction digits to lose as a real.
    EXPECT_EQ(d.Text(0, "amount"), Kind() == ServerKind::SQLite ? "12.5" : "12.50");
    EXPECT_EQ(d.GetItemLong(d.GetRow(0), d.GetDataObjectCol("amount", true)), 12);
    EXPECT_EQ(d.Text(0, "r"), "1.25");
    EXPECT_EQ(d.GetItemLong(d.GetRow(0), d.GetDataObjectCol("r", true)), 1);
    EXPECT_EQ(d.Text(0, "d"), "2024-01-02");
    EXPECT_EQ(d.Text(0, "ts").substr(0, 19), "2024-01-02 03:04:05");
    EXPECT_NE(d.Text(0, "bin").find("0102"), std::string::npos) << d.Text(0, "bin");
    // Binary values are their bytes on every product, SQLite's blobs included
    // (whose driver describes them as character data through one of its answers).
    SQLLEN binLen = 0;
    d.GetItemStringA(d.GetRow(0), d.GetDataObjectCol("bin", true), &binLen);
    EXPECT_EQ(binLen, 3);
    if (withLong) {
      EXPECT_EQ(d.Str(0, "note"), std::string(30000, 'x'));
      d.GetItemStringA(d.GetRow(0), d.GetDataObjectCol("lb", true), &binLen);
      EXPECT_EQ(binLen, 20000);
    }
    // The row of NULLs.
    for (uint32_t c = 1; c < d.GetDataObjectColCount(); ++c) {
      EXPECT_TRUE(d.IsNull(d.GetRow(1), c)) << d.GetDataObjectColName(c);
      EXPECT_EQ(d.Text(1, d.GetDataObjectColName(c)), GETTEXT::SHOW_NULL_A);
    }
    // A row of bound columns only is fetched by block.
    CDOSelect fixed(&m_tr, "select id, amount, r, d, ts from " + m_table + " order by id");
    ASSERT_LE(fixed.Retrieve(), 1);
    EXPECT_FALSE(fixed.HasDynColumns());
    EXPECT_EQ(fixed.m_nRows, 2u);
    EXPECT_EQ(fixed.Text(0, "d"), "2024-01-02");
    m_tr.Rollback();
  }
}

TEST_P(DoDynTest, UnselectableColumnsAreLeftOutAndBadSelectsGiveNoColumns) {
  MakeTable(false);
  // A column of a type the registry cannot bind, made by correcting the description.
  class CDOOdd : public CDOSelect {
   public:
    using CDOSelect::CDOSelect;
    int32_t AdjustResultSetInfo(CQVSQLColumns& c, CQVTr*) override {
      c.GetRow(1)->data_type = 31000;
      return 0;
    }
  } odd(&m_tr, "select id, name, amount from " + m_table);
  ASSERT_LE(odd.Retrieve(), 1);
  EXPECT_EQ(odd.GetDataObjectColCount(), 2u);
  EXPECT_EQ(odd.GetColExcludeSelCount(), 1);
  EXPECT_EQ(odd.GetDataObjectCol("name", true), -1);

  tlytest::HubCapture cap;
  CDOSelect bad(&m_tr, "select no_such_column from " + m_table);
  std::vector<CDOSelect::tagDESC> descs;
  int16_t sel = 0, upd = 0;
  EXPECT_EQ(bad.GetDoColAttr(descs, sel, upd), 0);
  EXPECT_TRUE(descs.empty());
  EXPECT_LT(bad.Retrieve(), 0);
  EXPECT_EQ(bad.GetDataObjectColCount(), 0u);
}

TEST_P(DoDynTest, DescriptionChecksReportTheirMessages) {
  MakeTable(true);
  tlytest::HubCapture cap;
  // Unlabelled columns are an error unless passed as a warning.
  CDOSelect d(&m_tr, "select 1 from " + m_table);
  CQVSQLColumns cols;
  CDOSelect labels(&m_tr, "select id, name from " + m_table);
  ASSERT_EQ(labels.GetResultSetInfo(cols), 0);
  std::vector<int16_t> types{SQL_INTEGER, SQL_VARCHAR, SQL_INTEGER};
  EXPECT_EQ(d.ValidateResultSetInfo(cols, {"a"}, types, {2, 3}, 0), -1);
  EXPECT_TRUE(cap->Has("The following resultset column number(s) have no label: 2, 3")) << cap->Dump();
  EXPECT_EQ(d.ValidateResultSetInfo(cols, {"a"}, {SQL_INTEGER}, {2}, 0x2), 0);
  // Duplicates are compared exactly and listed once per extra occurrence.
  cap->Clear();
  EXPECT_EQ(d.ValidateResultSetInfo(cols, {"ID", "id", "ID"}, types, {}, 0), -1);
  EXPECT_TRUE(cap->Has("Duplicate resultset column labels: \nID")) << cap->Dump();
  EXPECT_FALSE(cap->Has("ID, ID")) << cap->Dump();
  EXPECT_FALSE(cap->Has("id, ")) << cap->Dump();
  // Types that cannot be selected.
  cap->Clear();
  EXPECT_EQ(d.ValidateResultSetInfo(cols, {"a", "b"}, {SQL_INTEGER, 31000}, {}, 0x4), -1);
  EXPECT_TRUE(cap->Has("Retrieval of the following columns is not supported due to their data type: b"))
      << cap->Dump();
  // A long column before a bound one, for a driver that reads columns only in order.
  cap->Clear();
  CDOSelect order(&m_tr, "select note, id from " + m_table);
  order.m_bAnyColumn = false;
  EXPECT_EQ(order.GetResultSetInfo(cols), -1);
  EXPECT_TRUE(cap->Has("Driver does not support GetData for columns that are not at the end of the resultset\n"
                       "Please move the following columns to the end of the select list:  note"))
      << cap->Dump();
  // At the end it is accepted, and the rows still read back.
  CDOSelect atEnd(&m_tr, "select id, note from " + m_table + " order by id");
  atEnd.m_bAnyColumn = false;
  ASSERT_LE(atEnd.Retrieve(), 1);
  EXPECT_EQ(atEnd.Str(0, "note"), std::string(30000, 'x'));
}

TEST_P(DoDynTest, RetrievingAgainKeepsTheDescriptionUntilTheSelectOrConnectionChanges) {
  MakeTable(false);
  const std::string where = " from " + m_table + " where coalesce(name, 'none') = :name";
  CDOParmSelect d(&m_tr, "select id, name" + where);
  // Same select, other parameters: described once, the rows of each.
  struct Case {
    const char* name;
    uint64_t rows;
    const char* id;
  };
  for (const Case& c : {Case{"plain", 1, "1"}, Case{"none", 1, "2"}, Case{"nothing", 0, nullptr}, Case{"plain", 1, "1"}}) {
    SCOPED_TRACE(c.name);
    const int16_t rc = d.RetrieveFor(c.name);
    ASSERT_TRUE(QVSqlOk(rc) || rc == SQL_NO_DATA) << rc;
    EXPECT_EQ(d.m_nRows, c.rows);
    if (c.id) EXPECT_EQ(d.Text(0, "id"), c.id);
  }
  EXPECT_EQ(d.m_nDescribed, 1);
  EXPECT_EQ(d.Text(0, "name"), "plain");

  // Another select text: described again, with its own columns.
  d.m_strSQL = "select amount, id" + where;
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("plain")));
  EXPECT_EQ(d.m_nDescribed, 2);
  EXPECT_EQ(d.GetDataObjectColCount(), 2u);
  EXPECT_EQ(d.GetDataObjectCol("name", true), -1);
  EXPECT_EQ(d.Text(0, "amount").rfind("12.5", 0), 0u) << d.Text(0, "amount");

  // Another connection: described again.
  CQVTr other;
  ASSERT_EQ(other.Connect(m_server->ConnString().c_str()), 0);
  d.SetTransObject(&other);
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("none")));
  EXPECT_EQ(d.m_nDescribed, 3);
  EXPECT_EQ(d.Text(0, "id"), "2");
  d.SetTransObject(&m_tr);
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("plain")));
  EXPECT_EQ(d.m_nDescribed, 4);
  EXPECT_EQ(d.Text(0, "id"), "1");
  other.Disconnect();

  // A failed retrieval leaves nothing to reuse: the good select is described again.
  {
    tlytest::HubCapture cap;
    d.m_strSQL = "select no_such_column" + where;
    EXPECT_LT(d.RetrieveFor("plain"), 0);
    EXPECT_EQ(d.GetDataObjectColCount(), 0u);
  }
  d.m_strSQL = "select amount, id" + where;
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("none")));
  EXPECT_EQ(d.m_nDescribed, 6);
  EXPECT_EQ(d.m_nRows, 1u);
  EXPECT_EQ(d.Text(0, "id"), "2");
  m_tr.Rollback();
}

TEST_P(DoDynTest, TheSameSelectOverAChangedTableLearnsItsColumnsAgain) {
  MakeTable(false);
  CDOParmSelect d(&m_tr, "select * from " + m_table + " where coalesce(name, 'none') = :name");
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("plain")));
  const uint32_t before = d.GetDataObjectColCount();
  m_tr.Rollback();
  Exec("alter table " + m_table + " add extra integer");
  Exec("update " + m_table + " set extra = 42 where id = 1");
  tlytest::HubCapture cap;
  ASSERT_FALSE(QVSqlFailed(d.RetrieveFor("plain"))) << cap->Dump();
  EXPECT_EQ(d.GetDataObjectColCount(), before + 1);
  EXPECT_EQ(d.Text(0, "extra"), "42");
  EXPECT_EQ(d.Text(0, "name"), "plain");
  m_tr.Rollback();
}

INSTANTIATE_TEST_SUITE_P(Servers, DoDynTest,
                         ::testing::Combine(::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL,
                                                              ServerKind::MariaDB),
                                            ::testing::Values(1000u, 1u)),
                         ServerPathName);
