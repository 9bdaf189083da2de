// Data objects against real SQLite, PostgreSQL and MariaDB: retrieving,
// editing and writing back, long values, row limits and the driver probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/tests/hubfixture.h"
#include "testsupport/jobworker.h"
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
  // The row as the driver fills it, with a length or NULL indicator beside each value. The two
  // texts of 41 bytes hold 40 characters and the terminator, while note is only a pointer, as its
  // value has no fixed limit.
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
  // The last three names are aliases that tell the data object which statement writes an inserted,
  // a changed or a deleted row. STMT_COUNT is one above the highest id and has to grow with it.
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

// Ties the row layout to the SQL of a test table. The constructor describes columns and parameters
// once, SetStmtAttr supplies the text and bindings for a statement id, and the helpers Add,
// SetNote, Note and Retrieve spare the tests the handling of buffers and indicators.
class CDOAudit : public TAudit, public CQVDataObject<TAudit> {
 public:
  // The order matters: Bind fills the column attributes, Parm copies from them, and the special
  // rows are set up once the columns are defined.
  CDOAudit(CQVTr* tr, ServerKind kind, std::string table)
      : CQVDataObject<TAudit>(tr, 0), m_kind(kind), m_strTable(std::move(table)) {
    tagBUF* b = GetBindRow();
    Bind(m_colID, "id", SQL_C_SLONG, SQL_INTEGER, b, &b->id, 4, &b->ind_id, 1);
    Bind(m_colName, "name", SQL_C_CHAR, SQL_VARCHAR, b, b->name, sizeof b->name, &b->ind_name);
    // Binds the address of the pointer, not a text buffer, and passes the size of a pointer; the
    // last argument marks the column as one with a dynamic buffer.
    Bind(m_colNote, "note", SQL_C_CHAR, SQL_LONGVARCHAR, b, &b->note, sizeof(char*), &b->ind_note, -1, true);
    Bind(m_colCreated, "created_ts", SQL_C_CHAR, SQL_VARCHAR, b, b->created, sizeof b->created, &b->ind_created);
    Bind(m_colVersion, "version_no", SQL_C_SLONG, SQL_INTEGER, b, &b->version_no, 4, &b->ind_version, 1);
    for (tagBoundColAttr* c : {&m_colID, &m_colName, &m_colNote, &m_colCreated, &m_colVersion}) DefineCol(c);
    // Only these three are ever sent. The creation time and the version belong to the server, so
    // they have no parameter and come back through the refresh statement.
    Parm(m_parmID, m_colID);
    Parm(m_parmName, m_colName);
    Parm(m_parmNote, m_colNote);
    InitSpecialRows();
    // The refresh finds its row by :id. After an insert the generated key must therefore be in the
    // row before the refresh runs.
    SetServerRefreshStmtID(InsertID, RefreshID);
    SetServerRefreshStmtID(UpdateID, RefreshID);
  }
  // Detaches here because the column and parameter members are destroyed before the base class
  // destructor runs.
  ~CDOAudit() override { ClearTransObject(); }

  const char* GetSQLTableName() override { return m_strTable.c_str(); }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override { os << "\nid: " << row->id; }
  int GetIdentityStmtID() override { return IdentityID; }

  // The select and the identity query take no parameters and return early. The refresh needs both
  // a result binding and a parameter binding, so it breaks out to the common end, as the three
  // writing statements do. An unknown id leaves the statement as it is and still returns 0.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) override {
    const std::string& t = m_strTable;
    switch (id) {
      case SelectID:
        // The tests address rows by index and rely on the order by id. The columns are added below
        // in the same order as in the select list, since results are bound by position.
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
        // The server counts the version up, so a row read with version 1 shows 2 only after the
        // refresh has run.
        stmt.SetSQL(
            ("update " + t + " set name = :name, note = :note, version_no = version_no + 1 where id = :id").c_str(),
            STMTTYPE::NONE);
        break;
      case DeleteID:
        stmt.SetSQL(("delete from " + t + " where id = :id").c_str(), STMTTYPE::NONE);
        break;
      case IdentityID:
        // Each of these functions answers for the current session, so the query must run on the
        // connection that did the insert.
        stmt.SetSQL(m_kind == ServerKind::SQLite       ? "select last_insert_rowid()"
                    : m_kind == ServerKind::PostgreSQL ? "select lastval()"
                                                       : "select last_insert_id()",
                    STMTTYPE::NONE);
        // Binding the single result to the id column puts the new key straight into the row.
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

  // A name longer than 40 bytes is cut by snprintf. The indicator is measured on the stored text,
  // so it agrees with the buffer even then.
  tagBUF* Add(const char* name, const std::string* note) {
    tagBUF* r = AddRow();
    std::snprintf(r->name, sizeof r->name, "%s", name);
    r->ind_name = static_cast<SQLLEN>(std::strlen(r->name));
    SetNote(r, note);
    return r;
  }
  // Releases the old value before setting another, and for a null note does nothing more. The
  // length is passed on explicitly, so a note may hold any bytes.
  void SetNote(tagBUF* r, const std::string* note) {
    ReleaseDynBuf(r, m_colNote);
    if (!note) return;
    void* p = nullptr;
    CopyDynBufVal(p, m_colNote, note->data(), note->size());
    SetDynBuf(m_colNote, r, p, static_cast<SQLLEN>(note->size()));
  }
  // Takes the length from the indicator, not from a terminator. It follows the pointer directly
  // and so suits rows whose values lie in blocks; where short values may sit in the slot,
  // qvdyn::ValueOf has to be used instead.
  std::string Note(const tagBUF* r) const {
    return r->ind_note == SQL_NULL_DATA ? std::string("<null>") : std::string(r->note, r->ind_note);
  }
  // When the execution fails, its code is returned and rows keeps the value the caller gave it.
  int16_t Retrieve(uint64_t& rows) {
    int16_t rc = Execute(SelectID);
    if (QVSqlFailed(rc)) return rc;
    return FetchAll(rows, 0);
  }

  // Members rather than locals of the constructor, because DefineCol and DefineParm are given
  // their addresses.
  tagBoundColAttr m_colID, m_colName, m_colNote, m_colCreated, m_colVersion;
  NAMEDPARMATTR m_parmID, m_parmName, m_parmNote;

 private:
  // Points the parameter at the same field and indicator as the column, so a write sends what a
  // fetch stored or a test changed. The column size is the buffer length, 41 for name, but 0 for
  // note, whose buffer length is only that of a pointer.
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

// Every test runs on both fetch paths: blocks of rows per driver call, and one
// row per call.
using ServerPath = std::tuple<ServerKind, uint32_t>;

// The suffix keeps the names of the two paths of one server apart, as test names must be unique: a
// rowset of 1000 gives _Block, a rowset of 1 gives _OneRow.
std::string ServerPathName(const ::testing::TestParamInfo<ServerPath>& info) {
  return std::string(tlytest::ServerName(std::get<0>(info.param))) +
         (std::get<1>(info.param) > 1 ? "_Block" : "_OneRow");
}

// Every test gets a table of its own and two connections. The data objects work on m_tr, while
// m_plain prepares rows and checks results, and so sees only what m_tr has committed.
class DataObjectServerTest : public ::testing::TestWithParam<ServerPath> {
 protected:
  ServerKind Kind() const { return std::get<0>(GetParam()); }
  void SetUp() override {
    // The default is shared by all data objects, so the old value is kept here and put back in
    // TearDown; otherwise one test's path would carry over into the next.
    m_nRowset = CQVDataObjectBase::GetDefaultFetchRowset();
    m_nRowsetParam = std::get<1>(GetParam());
    CQVDataObjectBase::SetDefaultFetchRowset(m_nRowsetParam);
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(Kind());
    TLY_REQUIRE_SERVER(*m_server);
    std::string conn = m_server->ConnString();
    // Both drivers would otherwise read a whole result before the first row.
    if (Kind() == ServerKind::SQLite) conn += ";StepAPI=1";
    if (Kind() == ServerKind::PostgreSQL) conn += ";UseDeclareFetch=1;Fetch=1000";
    ASSERT_EQ(m_tr.Connect(conn.c_str()), 0);
    // The plain client connects without the extra driver options, which matter only to the fetches
    // under test.
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("dobj");
    // Each variant generates the key and gives created_ts and version_no a default, which is what
    // lets the insert send only name and note.
    const char* ddl = Kind() == ServerKind::SQLite
                          ? "(id integer primary key autoincrement, name varchar(40), note text, created_ts "
                            "varchar(40) default (datetime('now')), version_no integer default 1)"
                      : Kind() == ServerKind::PostgreSQL
                          ? "(id serial primary key, name varchar(40), note text, created_ts timestamp default "
                            "current_timestamp, version_no integer default 1)"
                          : "(id integer auto_increment primary key, name varchar(40), note longtext, created_ts "
                            "timestamp default current_timestamp, version_no integer default 1)";
    ASSERT_TRUE(m_plain.Exec("create table " + m_table + " " + ddl));
  }
  void TearDown() override {
    // Comes before the drop: locks held by an open transaction on m_tr could block the other
    // connection from dropping the table.
    if (m_tr.IsConnected()) m_tr.Rollback();
    // The name is still empty when SetUp stopped early, and then there is nothing to drop.
    if (!m_table.empty() && m_plain.Connected()) m_plain.Exec("drop table " + m_table);
    CQVMsg::Get().RemoveLogs();
    CQVDataObjectBase::SetDefaultFetchRowset(m_nRowset);
  }
  uint32_t m_nRowset = 0, m_nRowsetParam = 0;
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
  int32_t expected = Kind() == ServerKind::SQLite ? 0 : 1;
  EXPECT_EQ(m_tr.CheckParamBindOffset(false), expected);
  EXPECT_EQ(m_tr.CheckParamBindOffset(true), expected);
  EXPECT_EQ(util.CheckParamBindOffset(false), 1);
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));

  // Extremes and the type information the connection keeps.
  for (int v : {41, 7, 12}) m_plain.Exec("insert into " + m_table + " (name) values ('x" + std::to_string(v) + "')");
  SQLLEN ind = 0;
  int64_t value = 0;
  // The numbers in the names play no part. The three inserts get the ids 1, 2 and 3, and the two
  // calls, which differ only in their last argument, give the highest and the lowest of them.
  EXPECT_EQ(util.GetLastValue(m_table.c_str(), "id", ind, value, 0), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(util.GetLastValue(m_table.c_str(), "id", ind, value, 3), 0);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));
  uint64_t size = 0;
  int16_t digits = -1;
  m_tr.SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits);
  EXPECT_GT(size, 0u);  // as the driver lists it: MariaDB gives 16 for its first timestamp type
}

TEST_P(DataObjectServerTest, RetrievesEditsAndWritesBack) {
  for (const char* n : {"one", "two", "three"})
    m_plain.Exec("insert into " + m_table + " (name, note) values ('" + n + "', 'n" + n + "')");
  CDOAudit d(&m_tr, Kind(), m_table);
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
  // Writing into the buffer tells the data object nothing. The indicator and the modified mark
  // have to be set as well, or the old length would be sent or the row left out of the update.
  std::snprintf(two->name, sizeof two->name, "TWO");
  two->ind_name = 3;
  d.SetModified(two, true);
  ASSERT_EQ(d.DeleteRow(2), 0);
  // Every 97th byte differs from the filling, so a piece lost, repeated or misplaced on the way
  // shows up in the comparison.
  std::string big(20000, 'x');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = char('a' + i % 26);
  auto* added = d.Add("four", &big);
  auto* empty = d.Add("five", nullptr);
  int64_t affected = 0;
  ASSERT_EQ(d.Update(affected), 0);
  // One update, one delete and two inserts.
  EXPECT_EQ(affected, 4);
  // Keys and the server's columns were read back into the rows.
  EXPECT_EQ(added->id, 4);
  // The ids 1 to 3 were given out before, and an id is not used again when its row is deleted. The
  // SQLite table needs its autoincrement for this, as a plain key could hand out 3 again.
  EXPECT_EQ(empty->id, 5);
  EXPECT_NE(added->ind_created, SQL_NULL_DATA);
  EXPECT_EQ(added->version_no, 1);
  EXPECT_EQ(two->version_no, 2);
  ASSERT_EQ(m_tr.Commit(), 0);
  // Follows the commit, since it accepts the rows as written. The rows left are one, TWO, four and
  // five.
  d.ResetUpdates(true);
  EXPECT_EQ(d.RowCount(), 4u);
  EXPECT_EQ(d.DeletedCount(), 0u);

  // What the database now holds, read independently and read back.
  tlytest::Result all;
  ASSERT_TRUE(m_plain.Query("select id, name from " + m_table + " order by id", &all));
  ASSERT_EQ(all.rows.size(), 4u);
  EXPECT_EQ(all.rows[1][1], "TWO");
  CDOAudit again(&m_tr, Kind(), m_table);
  ASSERT_EQ(again.Retrieve(rows), 0);
  ASSERT_EQ(rows, 4u);
  // With "three" deleted, index 2 is now "four" with its long note and index 3 is "five" without
  // one.
  EXPECT_EQ(again.GetRow(2)->ind_note, 20000);
  EXPECT_EQ(again.Note(again.GetRow(2)), big);
  // The terminator lies beyond the counted length, so the buffer holds at least 20001 bytes.
  EXPECT_EQ(again.GetRow(2)->note[20000], '\0');
  EXPECT_EQ(again.GetRow(3)->ind_note, SQL_NULL_DATA);
  EXPECT_EQ(again.GetRow(3)->note, nullptr);
  EXPECT_EQ(again.GetRow(1)->version_no, 2);
}

// Texts of every length written by a data object and read back, the empty
// one included, come back whole and without a warning, kept in the row's
// own slot (up to six bytes) or in a block of their own, also when the
// store reads them again after its rows were reset.
TEST_P(DataObjectServerTest, TextsOfEveryLengthComeBackWhole) {
  // Lengths are in bytes of UTF-8, not characters: the euro sign alone takes three, and the four
  // characters of accented6 fill six bytes. The entry called null is recognised by its name, and
  // its text is never used.
  const std::vector<std::pair<const char*, std::string>> notes = {
      {"null", ""},
      {"empty", ""},
      {"one", "a"},
      {"six", "abcdef"},
      {"seven", "abcdefg"},
      {"eight", "abcdefgh"},
      {"nine", "abcdefghi"},
      {"fifteen", "long value here"},
      {"multibyte", "h\xC3\xA9llo\xE2\x82\xAC"},  // 9 bytes
      {"accented6", "\xC3\xA9t\xC3\xA9s"},         // 6 bytes
      {"quote", "it's; --"},
      {"long", std::string(5000, 'q') + "end"},
  };
  CDOAudit writer(&m_tr, Kind(), m_table);
  // The ids follow the order of adding and the select sorts by id, so row i can be compared with
  // notes[i] below.
  for (const auto& [name, note] : notes) writer.Add(name, std::string(name) == "null" ? nullptr : &note);
  int64_t affected = 0;
  ASSERT_EQ(writer.Update(affected), 0);
  ASSERT_EQ(m_tr.Commit(), 0);
  for (bool inSlot : {false, true}) {
    SCOPED_TRACE(inSlot ? "short values kept in the slot" : "every value in a block");
    tlytest::HubCapture log;
    CDOAudit d(&m_tr, Kind(), m_table);
    d.SetDynInline(inSlot);
    // The second round loads into a store that has held values before, which a first retrieval
    // cannot test.
    for (int round = 0; round < 2; ++round) {
      uint64_t rows = 0;
      if (round) d.ResetRows();
      ASSERT_EQ(d.Retrieve(rows), 0) << log.Dump();
      ASSERT_EQ(rows, notes.size());
      for (size_t i = 0; i < notes.size(); ++i) {
        const auto* r = d.GetRow(i);
        SCOPED_TRACE(notes[i].first);
        if (std::string(notes[i].first) == "null") {
          EXPECT_EQ(r->ind_note, SQL_NULL_DATA);
          continue;
        }
        // For the empty text this must be 0 and not SQL_NULL_DATA; together with the pointer check
        // below it keeps an empty text apart from NULL.
        ASSERT_EQ(r->ind_note, static_cast<SQLLEN>(notes[i].second.size()));
        const char* v = static_cast<const char*>(qvdyn::ValueOf(&r->note));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::string(v, static_cast<size_t>(r->ind_note)), notes[i].second);
        EXPECT_EQ(v[r->ind_note], '\0');
        // The limit lies between abcdef, which stays in the slot, and abcdefg, which does not.
        // With the setting off, no value is inline.
        EXPECT_EQ(qvdyn::IsInline(&r->note), inSlot && notes[i].second.size() <= 6);
      }
    }
    EXPECT_EQ(log.Dump().find("truncated"), std::string::npos) << log.Dump();
  }
}

// The row vanishes through the other connection after it was read, so its update runs without an
// SQL error but matches nothing.
TEST_P(DataObjectServerTest, AnUpdateThatFindsNoRowFailsUnlessTheRowAllowsIt) {
  m_plain.Exec("insert into " + m_table + " (name) values ('a')");
  CDOAudit d(&m_tr, Kind(), m_table);
  uint64_t rows = 0;
  ASSERT_EQ(d.Retrieve(rows), 0);
  // Ends the reading transaction, so that it cannot stand in the way of the delete by the other
  // connection.
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));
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
  // The row is still marked as modified after the failure, so the second call tries the same
  // update again and now accepts that it finds nothing.
  d.SetAllowSQLNoDataFound(r, true);
  EXPECT_EQ(d.Update(affected), 0);
}

// The 25 rows come in three calls of 10, 10 and 5. The object that ran the statement owns the
// cursor, and the object that receives the rows may change from call to call.
TEST_P(DataObjectServerTest, ARowLimitLeavesTheCursorOpenForTheNextCall) {
  for (int i = 0; i < 25; ++i) m_plain.Exec("insert into " + m_table + " (name) values ('r" + std::to_string(i) + "')");
  CDOAudit d(&m_tr, Kind(), m_table), second(&m_tr, Kind(), m_table);
  ASSERT_EQ(d.Execute(TAudit::SelectID), 0);
  CDOAudit::tagFetchRowsParam p;
  // The limit holds for one call, not for the cursor as a whole.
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
  // A call stopped by its limit returns 0; SQL_NO_DATA says that the cursor has reached its end,
  // even though this call still brought rows.
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, second, p, 0), SQL_NO_DATA);
  EXPECT_EQ(kept, 5u);
  // The total runs on over all calls on the cursor, while kept counts this call alone.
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
  // Equal only if the timestamp rows of the first call are gone.
  EXPECT_EQ(info.RowCount(), rows);
}

// Runs each server with both rowset sizes. It also covers the tests of this suite that are defined
// further down, because the instances are created when the test program starts, not at this line.
INSTANTIATE_TEST_SUITE_P(Servers, DataObjectServerTest,
                         ::testing::Combine(::testing::ValuesIn(tlytest::ServerKinds()), ::testing::Values(1000u, 1u)),
                         ServerPathName);

// The unique index makes the second row named "same" fail while the rows around it are valid. The
// test then follows the failed row through a second update.
TEST_P(DataObjectServerTest, ARowWhoseWriteFailedIsNotCountedAsWrittenLater) {
  ASSERT_TRUE(m_plain.Exec("create unique index " + m_table + "_u on " + m_table + " (name)"));
  CDOAudit d(&m_tr, Kind(), m_table);
  std::string note = "n";
  d.Add("same", &note);
  auto* dup = d.Add("same", nullptr);
  d.Add("other", nullptr);
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  int64_t affected = 0;
  EXPECT_EQ(d.Update(affected), -1);
  // The error status stays with the row after the update returns, and the second update goes by
  // it.
  EXPECT_EQ(d.GetRowSQLStatus(dup), SQL_ROW_ERROR);
  m_tr.Rollback();  // PostgreSQL refuses anything more in a failed transaction
  // Written again without accepting the first write: the failed row is skipped,
  // the one after it is written, and the whole is still a failure.
  d.GetRow(0)->ctrl.m_nStatus = ROW_STATUS::NotModified.Val();
  EXPECT_EQ(d.Update(affected), -1);
  // Of the three rows, the first is marked as unmodified and the second is skipped for its earlier
  // error, so only "other" is written and counted.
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
  // Replaces the select alone and leaves the other statements to the base. The column version_no
  // is read as a signed 8-bit number, so 1 and 3 fit and 100000 does not. Sorting by name puts the
  // failing row between two good ones, which shows that the fetch goes on after it.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override {
    if (id != SelectID) return CDOAudit::SetStmtAttr(stmt, id, row);
    stmt.SetSQL(("select version_no, name from " + std::string(GetSQLTableName()) + " order by name").c_str(),
                STMTTYPE::NONE);
    // A copy, so that the change of type does not reach the column the base class uses; it still
    // points at the same field of the row.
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
  // Answers message boxes with yes, so the fetch can run on with nobody at the screen. The handler
  // is global and is taken out again right after the fetch.
  plt::SetMessageBoxHandler([](const plt::MessageBoxParams&) { return qvmb::IDYES; });
  CDONarrow d(&m_tr, Kind(), m_table);
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  ASSERT_EQ(d.Execute(TAudit::SelectID), 0);
  uint64_t kept = 0;
  int16_t rc = d.FetchAll(kept, 0);
  plt::SetMessageBoxHandler(nullptr);
  // The rows a and c are kept, yet the result and the status are errors: a caller must not take
  // the two rows for the whole result.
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
  // A positive length rules out both NULL and an empty text.
  ASSERT_GT(util.GetRow(0)->ind_dbms_version, 0);
  // Asked independently of the dialect's own query text.
  tlytest::Result r;
  ASSERT_TRUE(m_plain.Query("select version()", &r));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(std::string(util.GetRow(0)->dbms_version), r.rows[0][0].value_or("<null>"));
}

// The table name has capitals and a space and works in SQL only when quoted. The utility object
// gets it without quotes and has to add them itself.
TEST_P(DataObjectPostgresTest, IdentityRestartsAfterTheHighestValue) {
  CQVUtil util(&m_tr);
  std::string t = tlytest::UniqueName("Ident Tab");
  ASSERT_TRUE(m_plain.Exec("create table \"" + t + "\" (id integer generated by default as identity, v int)"));
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);  // empty: nothing to restart
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (id, v) values (41, 1)"));
  // An id given explicitly does not move the sequence, which would still hand out 1. After the
  // restart the next generated id is 42, one above the stored 41.
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);
  // Ends the transaction on m_tr before the other connection inserts, so the restart is in force
  // and no lock is left on the table.
  ASSERT_EQ(m_tr.Commit(), 0);
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (v) values (2)"));
  tlytest::Result r;
  ASSERT_TRUE(m_plain.Query("select max(id) from \"" + t + "\"", &r));
  EXPECT_EQ(r.rows[0][0], "42");
  // Beyond 32 bits the next value is kept whole.
  ASSERT_TRUE(m_plain.Exec("alter table \"" + t + "\" alter column id type bigint"));
  // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so a value cut to 32 bits
  // anywhere on the way could not lead to 5000000001.
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (id, v) values (5000000000, 3)"));
  EXPECT_EQ(util.RefreshIdentifyMinValue(t.c_str(), "id"), 0);
  ASSERT_EQ(m_tr.Commit(), 0);
  ASSERT_TRUE(m_plain.Exec("insert into \"" + t + "\" (v) values (4)"));
  ASSERT_TRUE(m_plain.Query("select max(id) from \"" + t + "\"", &r));
  EXPECT_EQ(r.rows[0][0], "5000000001");
  m_plain.Exec("drop table \"" + t + "\"");
}

// A derived fixture is a suite of its own and does not repeat the tests of its base: only tests
// that name this class run here, and only on this server.
INSTANTIATE_TEST_SUITE_P(Servers, DataObjectMariaDBTest, ::testing::Combine(::testing::Values(ServerKind::MariaDB), ::testing::Values(1000u, 1u)),
                         ServerPathName);
INSTANTIATE_TEST_SUITE_P(Servers, DataObjectPostgresTest, ::testing::Combine(::testing::Values(ServerKind::PostgreSQL), ::testing::Values(1000u, 1u)),
                         ServerPathName);
namespace {
// A wide row (about a hundred rows fill a chunk of the row store) over a
// generated series 1..1000, so that fetches cross many chunk ends.
class TSeries {
 public:
  // The padding is never bound; it only makes the row large. The column half has a field but is
  // missing from the select, so it shows what a fetch leaves alone.
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_x;
    int32_t x;
    SQLLEN ind_half;
    int32_t half;
    char pad[10000];
  };
  enum tagSTMTID : int { SelectID = 1, STMT_COUNT = 2 };
};

// A read-only object whose rows come from a query without a table, so the name it reports and the
// empty IdentifyRow serve only the interface.
class CDOSeries : public TSeries, public CQVDataObject<TSeries> {
 public:
  explicit CDOSeries(CQVTr* tr) : CQVDataObject<TSeries>(tr, 0) {
    tagBUF* b = GetBindRow();
    Bind(m_colX, "x", SQL_C_SLONG, SQL_INTEGER, b, &b->x, 4, &b->ind_x, 1);
    // Never selected: every row keeps the value of the init row.
    Bind(m_colHalf, "half", SQL_C_SLONG, SQL_INTEGER, b, &b->half, 4, &b->ind_half, 1);
    DefineCol(&m_colX);
    DefineCol(&m_colHalf);
    InitSpecialRows();
    // Possible only after InitSpecialRows has set up the init row. Value and indicator are set
    // together, since a row with only one of them would be inconsistent.
    GetInitRow()->half = 7;
    GetInitRow()->ind_half = 4;
  }
  ~CDOSeries() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "series"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  // Ignores the statement id, as there is only the select. The sorting makes x equal to the
  // position in the series, on which the expected values in the tests rest.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) override {
    stmt.SetSQL(
        "with recursive n(x) as (select 1 union all select x + 1 from n where x < 1000) select x from n order by x",
        STMTTYPE::SELECT);
    stmt.AddResultSetCol(nullptr, m_colX);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  std::vector<int32_t> Xs() const {
    std::vector<int32_t> v;
    for (uint64_t i = 0; i < RowCount(); ++i) v.push_back(GetRow(i)->x);
    return v;
  }
  using CQVDataObject<TSeries>::m_pFree;
  tagBoundColAttr m_colX, m_colHalf;
};
}  // namespace

// Reads one cursor in two parts: first 300 kept rows into its own object, then the rest into
// another that already holds rows. Filter, limit, row tag and reuse of ids must all work together
// where the row store passes from one chunk to the next.
TEST_P(DataObjectServerTest, FilteredLimitedAndAppendedFetchesAcrossChunkEnds) {
  CDOSeries d(&m_tr), other(&m_tr);
  // Fewer than 200 rows to a chunk means that 300 rows must cross at least one chunk end.
  ASSERT_LT(d.GetBuf()->GetChunkRows(), 200u);
  int fetched = 0;
  uint64_t widest = 0;  // the most rows the driver was asked for in one call
  d.SetFetchRowFilter(TSeries::SelectID, [](const TSeries::tagBUF* r, void*) { return r->x % 3 != 0; });
  // Called for rows the filter has kept, not for rejected ones, which is why the count can be
  // compared with the total at the end.
  d.SetOnFetchRow(TSeries::SelectID, [&](TSeries::tagBUF*, void*) {
    ++fetched;
    widest = std::max(widest, d.GetLastSelectStmt()->GetRowArraySize());
  });
  ASSERT_EQ(d.Execute(TSeries::SelectID), 0);
  CDOSeries::tagFetchRowsParam p;
  // The limit counts kept rows. Two of every three numbers pass, so the 300th kept row is x = 449:
  // 149 full groups of three give 298, and 448 and 449 make up the rest.
  p.m_nMaxRows = 300;
  int tag = 0;
  p.m_pRowTag = &tag;
  uint64_t kept = 0, total = 0;
  bool canceled = false;
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, d, p, 0), 0);
  std::vector<int32_t> expect;
  for (int x = 1; x <= 449; ++x)
    if (x % 3) expect.push_back(x);
  EXPECT_EQ(kept, 300u);
  EXPECT_EQ(d.Xs(), expect);
  // Rejected rows leave no gaps: every row handed out is a kept one, or the
  // single row that received no data.
  EXPECT_LE(d.GetBuf()->GetRowCount(), d.RowCount() + 1);
  for (uint64_t i = 0; i < d.RowCount(); ++i) {
    EXPECT_EQ(d.GetRowStatus(i), ROW_STATUS::NotModified);
    // Every row kept by the call carries the address given in the parameters.
    EXPECT_EQ(d.GetRow(i)->ctrl.m_pTag, &tag);
    EXPECT_EQ(d.GetRow(i)->half, 7);
  }

  // The rest of the cursor is appended to another object that holds rows and
  // a free id; the free id is taken first.
  other.AddRow()->x = -1;
  other.AddRow()->x = -2;
  other.AddRow()->x = -3;
  // Removes the row at index 1, the one with -2, and frees its id. The rows -1 and -3 stay in
  // their order.
  other.DiscardRow(1);
  ASSERT_EQ(other.m_pFree->size(), 1u);
  p.m_nMaxRows = qvdo::None;
  EXPECT_EQ(d.FetchRows(kept, total, canceled, nullptr, other, p, 0x1), SQL_NO_DATA);
  expect = {-1, -3};
  for (int x = 450; x <= 1000; ++x)
    if (x % 3) expect.push_back(x);
  // The two rows that were there before do not count. From 1 to 1000 there are 667 numbers not
  // divisible by three, so 367 are left after the first 300.
  EXPECT_EQ(kept, expect.size() - 2);
  EXPECT_EQ(total, 300 + kept);
  EXPECT_EQ(other.Xs(), expect);
  // Position and id are separate: the first appended row stands third but takes the freed id 1.
  EXPECT_EQ(other.GetRowID(2), 1u);  // the id set free before
  EXPECT_EQ(fetched, static_cast<int>(total));
  if (m_nRowsetParam > 1) {
    // Blocks grow, and never reach past a chunk's end.
    EXPECT_GT(widest, 16u);
    EXPECT_LE(widest, d.GetBuf()->GetChunkRows());
  } else {
    // On the other path the block must not grow at all.
    EXPECT_EQ(widest, 1u);
  }
  EXPECT_LE(other.GetBuf()->GetRowCount(), other.RowCount() + 1);
}

// The stop is requested while row 50 is being handled, and that row is still kept: the request
// takes effect after it, even if the driver has already delivered more rows in the same block.
TEST_P(DataObjectServerTest, AStopInTheMiddleKeepsTheRowsBeforeIt) {
  CDOSeries d(&m_tr);
  d.SetOnFetchRow(TSeries::SelectID, [](TSeries::tagBUF* r, void*) {
    if (r->x == 50) CQVThread::GetWorkerThread()->SignalStop();
  });
  ASSERT_EQ(d.Execute(TSeries::SelectID), 0);
  uint64_t kept = 0;
  bool canceled = false;
  // A value the fetch is not expected to return, so that the check below proves the job has run.
  int16_t rc = -5;
  // The callback signals the worker thread it runs on, so the fetch has to take place in a job.
  // The job writes to locals of the test, which are read only after Join.
  tlytest::JobWorker w([&] {
    rc = d.FetchAll(kept, canceled, 0, nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.Join();
  // A stop is not an error: the return code is 0, and only the flag and the status tell a partial
  // result from a complete one.
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(canceled);
  EXPECT_EQ(kept, 50u);
  ASSERT_EQ(d.RowCount(), 50u);
  EXPECT_EQ(d.GetRow(49)->x, 50);
  EXPECT_EQ(d.GetStatus(), DO_STATUS::FETCH_CANCELED);
  // The cursor was closed: the statement runs again at once.
  d.SetOnFetchRow(TSeries::SelectID, nullptr);
  // The callback was removed first, as it would ask for a worker thread and this fetch runs on the
  // test's own thread.
  ASSERT_EQ(d.Execute(TSeries::SelectID), 0);
  EXPECT_EQ(d.FetchAll(kept, 0), 0);
  EXPECT_EQ(kept, 1000u);
}

TEST_P(DataObjectServerTest, ARowAddedAndRemovedBeforeItWasWrittenLeavesNothingToDelete) {
  for (const char* n : {"kept", "gone"}) m_plain.Exec("insert into " + m_table + " (name) values ('" + n + "')");
  CDOAudit d(&m_tr, Kind(), m_table);
  uint64_t rows = 0;
  ASSERT_EQ(d.Retrieve(rows), 0);
  ASSERT_EQ(rows, 2u);
  d.Add("never", nullptr);                   // NewModified
  d.SetModified(d.Add("blank", nullptr), false);  // New
  ASSERT_EQ(d.GetRowStatus(uint64_t(3)), ROW_STATUS::New);
  // Deletes from the highest index down, so the indexes still to be used do not shift.
  ASSERT_EQ(d.DeleteRow(3), 0);
  ASSERT_EQ(d.DeleteRow(2), 0);
  ASSERT_EQ(d.DeleteRow(1), 0);  // "gone" is stored
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  int64_t affected = 0;
  EXPECT_EQ(d.Update(affected), 0);
  // Only "gone" exists in the database, so only its delete is sent. The two rows that were never
  // stored have no key, and a delete for them would find nothing.
  EXPECT_EQ(affected, 1);
  for (const auto& l : log.Records()) EXPECT_EQ(l.text.find("No row was found"), std::string::npos) << l.text;
  ASSERT_EQ(m_tr.Commit(), 0);
  d.ResetUpdates(true);
  // The rows that were never written must not remain in the list of deleted rows either.
  EXPECT_EQ(d.DeletedCount(), 0u);
  tlytest::Result all;
  ASSERT_TRUE(m_plain.Query("select name from " + m_table, &all));
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0][0], "kept");
}
