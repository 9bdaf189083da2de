// Data objects against real SQLite, PostgreSQL and MariaDB: retrieving,
// editing and writing back, long values, row limits and the driver probes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcom/tests/hubfixture.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dataobject/qvgettypeinfo.h"
#include "qvcom/dataobject/qvutil.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

// A table with a generated key, a long text and two columns the server fills.
class TAudit {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_id;
    int32_t id;
    SQLLEN ind_name;
    char name[41];
    SQLLEN ind_note;
    char* note;
    SQLLEN ind_created;
    char created[41];
    SQLLEN ind_version;
    int32_t version_no;
  };
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    IdentityID = 5,
    RefreshID = 6,
    STMT_COUNT = 7,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOAudit : public TAudit, public CQVDataObject<TAudit> {
 public:
  CDOAudit(CQVTr* tr, ServerKind kind, std::string table)
      : CQVDataObject<TAudit>(tr, 0), m_kind(kind), m_strTable(std::move(table)) {
    tagBUF* b = GetBindRow();
    Bind(m_colID, "id", SQL_C_SLONG, SQL_INTEGER, b, &b->id, 4, &b->ind_id, 1);
    Bind(m_colName, "name", SQL_C_CHAR, SQL_VARCHAR, b, b->name, sizeof b->name, &b->ind_name);
    Bind(m_colNote, "note", SQL_C_CHAR, SQL_LONGVARCHAR, b, &b->note, sizeof(char*), &b->ind_note, -1, true);
    Bind(m_colCreated, "created_ts", SQL_C_CHAR, SQL_VARCHAR, b, b->created, sizeof b->created, &b->ind_created);
    Bind(m_colVersion, "version_no", SQL_C_SLONG, SQL_INTEGER, b, &b->version_no, 4, &b->ind_version, 1);
    for (tagBoundColAttr* c : {&m_colID, &m_colName, &m_colNote, &m_colCreated, &m_colVersion}) DefineCol(c);
    Parm(m_parmID, m_colID);
    Parm(m_parmName, m_colName);
    Parm(m_parmNote, m_colNote);
    InitSpecialRows();
    SetServerRefreshStmtID(InsertID, RefreshID);
    SetServerRefreshStmtID(UpdateID, RefreshID);
  }
  ~CDOAudit() override { ClearTransObject(); }

  const char* GetSQLTableName() override { return m_strTable.c_str(); }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override { os << "\nid: " << row->id; }
  int GetIdentityStmtID() override { return IdentityID; }

  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) override {
    const std::string& t = m_strTable;
    switch (id) {
      case SelectID:
        stmt.SetSQL(("select id, name, note, created_ts, version_no from " + t + " order by id").c_str(),
                    STMTTYPE::NONE);
        for (tagBoundColAttr* c : {&m_colID, &m_colName, &m_colNote, &m_colCreated, &m_colVersion})
          stmt.AddResultSetCol(nullptr, *c);
        SetRowBindOffset(stmt, 0);
        return 0;
      case InsertID:
        stmt.SetSQL(("insert into " + t + " (name, note) values (:name, :note)").c_str(), STMTTYPE::NONE);
        break;
      case UpdateID:
        stmt.SetSQL(
            ("update " + t + " set name = :name, note = :note, version_no = version_no + 1 where id = :id").c_str(),
            STMTTYPE::NONE);
        break;
      case DeleteID:
        stmt.SetSQL(("delete from " + t + " where id = :id").c_str(), STMTTYPE::NONE);
        break;
      case IdentityID:
        stmt.SetSQL(m_kind == ServerKind::SQLite       ? "select last_insert_rowid()"
                    : m_kind == ServerKind::PostgreSQL ? "select lastval()"
                                                       : "select last_insert_id()",
                    STMTTYPE::NONE);
        stmt.AddResultSetCol(nullptr, m_colID);
        SetRowBindOffset(stmt, 0);
        return 0;
      case RefreshID:
        stmt.SetSQL(("select created_ts, version_no from " + t + " where id = :id").c_str(), STMTTYPE::NONE);
        stmt.AddResultSetCol(nullptr, m_colCreated);
        stmt.AddResultSetCol(nullptr, m_colVersion);
        SetRowBindOffset(stmt, 0);
        break;
      default:
        return 0;
    }
    SetParamBindOffset(stmt, 0);
    return 0;
  }

  tagBUF* Add(const char* name, const std::string* note) {
    tagBUF* r = AddRow();
    std::snprintf(r->name, sizeof r->name, "%s", name);
    r->ind_name = static_cast<SQLLEN>(std::strlen(r->name));
    SetNote(r, note);
    return r;
  }
  void SetNote(tagBUF* r, const std::string* note) {
    ReleaseDynBuf(r, m_colNote);
    if (!note) return;
    void* p = nullptr;
    CopyDynBufVal(p, m_colNote, note->data(), note->size());
    SetDynBuf(m_colNote, r, p, static_cast<SQLLEN>(note->size()));
  }
  std::string Note(const tagBUF* r) const {
    return r->ind_note == SQL_NULL_DATA ? std::string("<null>") : std::string(r->note, r->ind_note);
  }
  int16_t Retrieve(uint64_t& rows) {
    int16_t rc = Execute(SelectID);
    if (static_cast<uint16_t>(rc) > 1) return rc;
    return FetchAll(rows, 0);
  }

  tagBoundColAttr m_colID, m_colName, m_colNote, m_colCreated, m_colVersion;
  NAMEDPARMATTR m_parmID, m_parmName, m_parmNote;

 private:
  void Parm(NAMEDPARMATTR& p, const tagBoundColAttr& c) {
    p.m_szName = c.m_szName;
    p.m_nSQLType = c.m_nSQLType;
    p.m_nColumnSize = c.m_bDynBuf ? 0 : static_cast<uint64_t>(c.m_cbBufLen);
    p.m_nCType = c.m_nCType;
    p.m_pValue = c.m_pValue;
    p.m_cbBufLen = c.m_cbBufLen;
    p.m_pInd = c.m_pInd;
    p.m_pRowBase = c.m_pRowBase;
    p.m_bDynBuf = c.m_bDynBuf;
    DefineParm(&p);
  }
  ServerKind m_kind;
  std::string m_strTable;
};

class DataObjectServerTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    std::string conn = m_server->ConnString();
    // Both drivers would otherwise read a whole result before the first row.
    if (GetParam() == ServerKind::SQLite) conn += ";StepAPI=1";
    if (GetParam() == ServerKind::PostgreSQL) conn += ";UseDeclareFetch=1;Fetch=1000";
    ASSERT_EQ(m_tr.Connect(conn.c_str()), 0);
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("dobj");
    const char* ddl = GetParam() == ServerKind::SQLite
                          ? "(id integer primary key autoincrement, name varchar(40), note text, created_ts "
                            "varchar(40) default (datetime('now')), version_no integer default 1)"
                      : GetParam() == ServerKind::PostgreSQL
                          ? "(id serial primary key, name varchar(40), note text, created_ts timestamp default "
                            "current_timestamp, version_no integer default 1)"
                          : "(id integer auto_increment primary key, name varchar(40), note longtext, created_ts "
                            "timestamp default current_timestamp, version_no integer default 1)";
    ASSERT_TRUE(m_plain.Exec("create table " + m_table + " " + ddl));
  }
  void TearDown() override {
    if (m_tr.IsConnected()) m_tr.Rollback();
    if (!m_table.empty() && m_plain.Connected()) m_plain.Exec("drop table " + m_table);
    CQVMsg::Get().RemoveLogs();
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  CQVTr m_tr;
  tlytest::OdbcConn m_plain;
  std::string m_table;
};

}  // namespace

TEST_P(DataObjectServerTest, ProbesAgreeWithTheDriver) {
  // All three drivers honour row-bind offsets, and the connection learned it while connecting.
  EXPECT_TRUE(m_tr.IsRowBindOffsetSupported());
  CQVUtil util(&m_tr);
  EXPECT_EQ(util.CheckRowBindOffsetEx(false), 1);
  EXPECT_EQ(util.CheckRowBindOffsetEx(true), 1);
  // SQLite's driver accepts the parameter offset and does not apply it. The
  // connection asks the probe once; afterwards its statements rebind the
  // parameters themselves where the driver does not apply the offset.
  int32_t expected = GetParam() == ServerKind::SQLite ? 0 : 1;
  EXPECT_EQ(m_tr.CheckParamBindOffset(false), expected);
  EXPECT_EQ(m_tr.CheckParamBindOffset(true), expected);
  EXPECT_EQ(util.CheckParamBindOffset(false), 1);
  m_tr.Commit();

  // Extremes and the type information the connection keeps.
  for (int v : {41, 7, 12}) m_plain.Exec("insert into " + m_table + " (name) values ('x" + std::to_string(v) + "')");
  SQLLEN ind = 0;
  int64_t value = 0;
  EXPECT_EQ(util.GetLastValue(m_table.c_str(), "id", ind, value, 0), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(util.GetLastValue(m_table.c_str(), "id", ind, value, 3), 0);
  EXPECT_EQ(value, 1);
  m_tr.Commit();
  uint64_t size = 0;
  int16_t digits = -1;
  m_tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits);
  EXPECT_GT(size, 0u);  // as the driver lists it: MariaDB gives 16 for its first timestamp type
}

TEST_P(DataObjectServerTest, RetrievesEditsAndWritesBack) {
  for (const char* n : {"one", "two", "three"})
    m_plain.Exec("insert into " + m_table + " (name, note) values ('" + n + "', 'n" + n + "')");
  CDOAudit d(&m_tr, GetParam(), m_table);
  uint64_t rows = 0;
  ASSERT_EQ(d.Retrieve(rows), 0);
  ASSERT_EQ(rows, 3u);
  EXPECT_EQ(d.GetRowStatus(uint64_t(0)), ROW_STATUS::NotModified);
  EXPECT_STREQ(d.GetRow(1)->name, "two");
  EXPECT_EQ(d.Note(d.GetRow(1)), "ntwo");
  EXPECT_EQ(d.GetRow(1)->version_no, 1);
  EXPECT_NE(d.GetRow(1)->ind_created, SQL_NULL_DATA);

  // Change "two", delete "three", insert a row with a long value and one without.
  auto* two = d.GetRow(1);
  std::snprintf(two->name, sizeof two->name, "TWO");
  two->ind_name = 3;
  d.SetModified(two, true);
  ASSERT_EQ(d.DeleteRow(2), 0);
  std::string big(20000, 'x');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = char('a' + i % 26);
  auto* added = d.Add("four", &big);
  auto* empty = d.Add("five", nullptr);
  int64_t affected = 0;
  ASSERT_EQ(d.Update(affected), 0);
  EXPECT_EQ(affected, 4);
  // Keys and the server's columns were read back into the rows.
  EXPECT_EQ(added->id, 4);
  EXPECT_EQ(empty->id, 5);
  EXPECT_NE(added->ind_created, SQL_NULL_DATA);
  EXPECT_EQ(added->version_no, 1);
  EXPECT_EQ(two->version_no, 2);
  ASSERT_EQ(m_tr.Commit(), 0);
  d.ResetUpdates(true);
  EXPECT_EQ(d.RowCount(), 4u);
  EXPECT_EQ(d.DeletedCount(), 0u);

  // What the database now holds, read independently and read back.
  tlytest::Result all;
  ASSERT_TRUE(m_plain.Query("select id, name from " + m_table + " order by id", &all));
  ASSERT_EQ(all.rows.size(), 4u);
  EXPECT_EQ(all.rows[1][1], "TWO");
  CDOAudit again(&m_tr, GetParam(), m_table);
  ASSERT_EQ(again.Retrieve(rows), 0);
  ASSERT_EQ(rows, 4u);
  EXPECT_EQ(again.GetRow(2)->ind_note, 20000);
  EXPECT_EQ(again.Note(again.GetRow(2)), big);
  EXPECT_EQ(again.GetRow(2)->note[20000], '\0');
  EXPECT_EQ(again.GetRow(3)->ind_note, SQL_NULL_DATA);
  EXPECT_EQ(again.GetRow(3)->note, nullptr);
  EXPECT_EQ(again.GetRow(1)->version_no, 2);
}

TEST_P(DataObjectServerTest, AnUpdateThatFindsNoRowFailsUnlessTheRowAllowsIt) {
  m_plain.Exec("insert into " + m_table + " (name) values ('a')");
  CDOAudit d(&m_tr, GetParam(), m_table);
  uint64_t rows = 0;
  ASSERT_EQ(d.Retrieve(rows), 0);
  m_tr.Commit();
  ASSERT_TRUE(m_plain.Exec("delete from " + m_table));
  auto* r = d.GetRow(0);
  d.SetModified(r, true);
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  int64_t affected = 0;
  EXPECT_EQ(d.Update(affected), -1);
  bool reported = false;
  for (const auto& l : log.Records())
    if (l.text.find("Error updating " + m_table + ". No row was found") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  d.SetAllowSQLNoDataFound(r, true);
  EXPECT_EQ(d.Update(affected), 0);
}

TEST_P(DataObjectServerTest, ARowLimitLeavesTheCursorOpenForTheNextCall) {
  for (int i = 0; i < 25; ++i) m_plain.Exec("insert into " + m_table + " (name) values ('r" + std::to_string(i) + "')");
  CDOAudit d(&m_tr, GetParam(), m_table), second(&m_tr, GetParam(), m_table);
  ASSERT_EQ(d.Execute(TAudit::SelectID), 0);
  CDOAudit::tagFetchRowsParam p;
  p.m_nMaxRows = 10;
  uint64_t kept = 0, total = 0;
  bool canceled = false;
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, d, p, 0), 0);
  EXPECT_EQ(kept, 10u);
  EXPECT_EQ(d.GetRow(9)->id, 10);
  // The next call fills another object from the same cursor.
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, second, p, 0), 0);
  EXPECT_EQ(kept, 10u);
  EXPECT_EQ(second.GetRow(0)->id, 11);
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, second, p, 0), SQL_NO_DATA);
  EXPECT_EQ(kept, 5u);
  EXPECT_EQ(total, 25u);
  EXPECT_EQ(second.GetRow(4)->id, 25);
}

TEST_P(DataObjectServerTest, TypeInformationOfOneType) {
  CQVSQLGetTypeInfo info(&m_tr);
  uint64_t rows = 0;
  int16_t rc = info.Retrieve(SQL_TYPE_TIMESTAMP, rows);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc;
  ASSERT_GT(rows, 0u);
  EXPECT_EQ(info.GetRow(0)->data_type, SQL_TYPE_TIMESTAMP);
  EXPECT_GT(info.GetRow(0)->column_size, 0);
  // Every call starts afresh.
  rc = info.Retrieve(SQL_INTEGER, rows);
  EXPECT_TRUE(rc == 0 || rc == 1);
  ASSERT_NE(info.FindType(SQL_INTEGER), nullptr);
  EXPECT_EQ(info.RowCount(), rows);
}

INSTANTIATE_TEST_SUITE_P(Servers, DataObjectServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST_P(DataObjectServerTest, ARowWhoseWriteFailedIsNotCountedAsWrittenLater) {
  ASSERT_TRUE(m_plain.Exec("create unique index " + m_table + "_u on " + m_table + " (name)"));
  CDOAudit d(&m_tr, GetParam(), m_table);
  std::string note = "n";
  d.Add("same", &note);
  auto* dup = d.Add("same", nullptr);
  d.Add("other", nullptr);
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  int64_t affected = 0;
  EXPECT_EQ(d.Update(affected), -1);
  EXPECT_EQ(d.GetRowSQLStatus(dup), SQL_ROW_ERROR);
  m_tr.Rollback();  // PostgreSQL refuses anything more in a failed transaction
  // Written again without accepting the first write: the failed row is skipped,
  // the one after it is written, and the whole is still a failure.
  d.GetRow(0)->ctrl.m_nStatus = ROW_STATUS::NotModified.Val();
  EXPECT_EQ(d.Update(affected), -1);
  EXPECT_EQ(affected, 1);
  bool reported = false;
  for (const auto& l : log.Records())
    if (l.text.find("were not written because an earlier write of them failed") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  m_tr.Rollback();
}

namespace {
// MariaDB only (see the test).
class DataObjectMariaDBTest : public DataObjectServerTest {};

// Reads the id column into a 16-bit value, so that large ids fail to convert.
class CDONarrow : public CDOAudit {
 public:
  using CDOAudit::CDOAudit;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override {
    if (id != SelectID) return CDOAudit::SetStmtAttr(stmt, id, row);
    stmt.SetSQL(("select version_no, name from " + std::string(GetSQLTableName()) + " order by name").c_str(),
                STMTTYPE::NONE);
    m_narrow = m_colVersion;
    m_narrow.m_nCType = SQL_C_STINYINT;
    stmt.AddResultSetCol(nullptr, m_narrow);
    stmt.AddResultSetCol(nullptr, m_colName);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  tagBoundColAttr m_narrow;
};
}  // namespace

// Only the MariaDB driver fails a row whose number does not fit: the SQLite and
// PostgreSQL drivers convert an out-of-range number without failing the row.
TEST_P(DataObjectMariaDBTest, AFetchThatDropsFailingRowsDoesNotReportSuccess) {
  m_plain.Exec("insert into " + m_table + " (name, version_no) values ('a', 1)");
  m_plain.Exec("insert into " + m_table + " (name, version_no) values ('b', 100000)");
  m_plain.Exec("insert into " + m_table + " (name, version_no) values ('c', 3)");
  plt::SetMessageBoxHandler([](const plt::MessageBoxParams&) { return qvmb::IDYES; });
  CDONarrow d(&m_tr, GetParam(), m_table);
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  ASSERT_EQ(d.Execute(TAudit::SelectID), 0);
  uint64_t kept = 0;
  int16_t rc = d.FetchAll(kept, 0);
  plt::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(kept, 2u);
  EXPECT_EQ(rc, SQL_ERROR);
  EXPECT_EQ(d.GetStatus(), DO_STATUS::ERR);
  bool reported = false;
  for (const auto& l : log.Records())
    if (l.text.find("1 row(s) were not fetched due to errors") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
}

namespace {
// PostgreSQL only: of the three, only its dialect reads the server's version
// with a query of its own, and its identity columns are restarted by the
// utility object.
class DataObjectPostgresTest : public DataObjectServerTest {};
}  // namespace

TEST_P(DataObjectPostgresTest, ServerVersionIsTheOneTheServerReports) {
  CQVUtil util(&m_tr);
  ASSERT_EQ(util.GetDBMSVersion(), 0);
  ASSERT_EQ(util.RowCount(), 1u);
  ASSERT_GT(util.GetRow(0)->ind_dbms_version, 0);
  // Asked independently of the dialect's own query text.
  tlytest::Result r;
  ASSERT_TRUE(m_plain.Query("select version()", &r));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(std::string(util.GetRow(0)->dbms_version), r.rows[0][0].value_or("<null>"));
}

TEST_P(DataObjectPostgresTest, IdentityRestartsAfterTheHighestValue) {
  CQVUtil util(&m_tr);
  std::string t = tlytest::UniqueName("Ident Tab");
  ASSERT_TRUE(m_plain.Exec("create table \"" + t + "\" (id integer generated by default as identity, v int)"));
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);  // empty: nothing to restart
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (id, v) values (41, 1)"));
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);
  ASSERT_EQ(m_tr.Commit(), 0);
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (v) values (2)"));
  tlytest::Result r;
  ASSERT_TRUE(m_plain.Query("select max(id) from \"" + t + "\"", &r));
  EXPECT_EQ(r.rows[0][0], "42");
  // Beyond 32 bits the next value is kept whole.
  ASSERT_TRUE(m_plain.Exec("alter table \"" + t + "\" alter column id type bigint"));
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (id, v) values (5000000000, 3)"));
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);
  ASSERT_EQ(m_tr.Commit(), 0);
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (v) values (4)"));
  ASSERT_TRUE(m_plain.Query("select max(id) from \"" + t + "\"", &r));
  EXPECT_EQ(r.rows[0][0], "5000000001");
  m_plain.Exec("drop table \"" + t + "\"");
}

INSTANTIATE_TEST_SUITE_P(Servers, DataObjectMariaDBTest, ::testing::Values(ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, DataObjectPostgresTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);
