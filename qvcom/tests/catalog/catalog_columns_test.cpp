// The column catalogue object against real servers (default values of one
// table, names with pattern characters) and its adjusting operations.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>
#include <string>

#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/tests/catalog/catalogfixture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

// Adds an open connection and a name prefix of its own to the shared fixture, so that tables of
// different tests do not collide.
class CatalogServerTest : public catalogtest::CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    // A failed ASSERT or a skip in the base SetUp only returns from that function, so control
    // still arrives here. Without this check the test would go on to connect with no usable
    // server.
    if (HasFatalFailure() || IsSkipped()) return;
    Connect();
    m_prefix = tlytest::UniqueName("cc");
  }
  void Create(const std::string& name, const std::string& ddl) { Make("table", name, ddl); }
  std::string m_prefix;
};

// The defaults read, by column. Some drivers give the word NULL for a
// nullable column without a default; those rows are left out here.
std::map<std::string, std::string> Defaults(CQVSQLColumns& cols) {
  // Keyed by column name, so a column reported twice would count once; the tests therefore check
  // the raw row count too.
  std::map<std::string, std::string> m;
  for (uint64_t i = 0; i < cols.GetBaseCount(); ++i) {
    const tagQVSQLColumnsBUF* r = cols.GetRow(i);
    const char* def = cols.GetColumnDef(r);
    EXPECT_NE(def, nullptr);
    // EXPECT_NE does not stop the test, so the pointer is tested again before a std::string is
    // built from it.
    if (def && std::string(def) != "NULL") m[r->column_name] = def;
  }
  return m;
}

}  // namespace

TEST_P(CatalogServerTest, DefaultsComeOnlyFromTheNamedTable) {
  // "_" is a one-character wildcard to SQLColumns: a_b would also match axb.
  const std::string ab = m_prefix + "a_b", axb = m_prefix + "axb";
  Create(ab, "(id integer, qty integer default 7, note varchar(10))");
  // The same column has default 7 in one table and 9 in the other, and "other" exists only here,
  // so a stray row shows up in the values as well as in the count.
  Create(axb, "(id integer, qty integer default 9, other integer default 3)");
  CQVSQLColumns cols;
  cols.SetTransObject(&m_tr);
  uint64_t rows = 0;
  // Starts as true to prove that the call writes it.
  bool canceled = true;
  ASSERT_EQ(cols.RetrieveDefaults(nullptr, nullptr, ab.c_str(), rows, canceled), 0);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(rows, cols.GetBaseCount());
  EXPECT_LE(rows, 3u);  // never a column of axb
  auto defs = Defaults(cols);
  ASSERT_EQ(defs.size(), 1u);
  ASSERT_TRUE(defs.count("qty"));
  // The digit is searched for instead of comparing the whole text, so quotes or a cast around the
  // default do not matter.
  EXPECT_NE(defs["qty"].find('7'), std::string::npos) << defs["qty"];
  for (uint64_t i = 0; i < cols.GetBaseCount(); ++i) EXPECT_STREQ(cols.GetRow(i)->table_name, ab.c_str());

  // Again on the same object, now for the other table.
  ASSERT_EQ(cols.RetrieveDefaults("", "", axb.c_str(), rows, canceled), 0);
  defs = Defaults(cols);
  EXPECT_LE(rows, 3u);
  EXPECT_EQ(defs.size(), 2u);
  for (uint64_t i = 0; i < cols.GetBaseCount(); ++i) EXPECT_STREQ(cols.GetRow(i)->table_name, axb.c_str());
  EXPECT_TRUE(defs.count("qty") && defs.count("other"));
  cols.ClearTransObject();
}

TEST_P(CatalogServerTest, DefaultsOfTableWithoutDefaultsOrMissingTable) {
  const std::string t = m_prefix + "plain";
  Create(t, "(id integer, v varchar(5))");
  CQVSQLColumns cols;
  cols.SetTransObject(&m_tr);
  // A value that no result here can have, so that the comparison with GetBaseCount shows it was
  // overwritten.
  uint64_t rows = 7;
  bool canceled = false;
  int16_t rc = cols.RetrieveDefaults(nullptr, nullptr, t.c_str(), rows, canceled);
  // 100 is SQL_NO_DATA. A driver that returns a row for a column without a default gives 0, and
  // Defaults then drops the rows that hold the word NULL; a driver that returns no rows gives 100.
  EXPECT_TRUE(rc == 100 || rc == 0) << rc;
  EXPECT_EQ(rows, cols.GetBaseCount());
  EXPECT_TRUE(Defaults(cols).empty());
  if (GetParam() == ServerKind::PostgreSQL) { EXPECT_EQ(rc, 100); }
  // A missing table is not an error but an empty result, and the rows of the call before must not
  // remain.
  rc = cols.RetrieveDefaults(nullptr, nullptr, (m_prefix + "nosuch").c_str(), rows, canceled);
  EXPECT_EQ(rc, 100);
  EXPECT_EQ(cols.GetBaseCount(), 0u);
  cols.ClearTransObject();
}

TEST_P(CatalogServerTest, ResultSetDescriptionFillsTheCatalogueObject) {
  const std::string t = m_prefix + "desc";
  Create(t, "(id integer, name varchar(20))");
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.SetSQL(("select id, name from " + t).c_str());
  ASSERT_EQ(stmt.InitSQLStmt(), 0);
  bool canceled = false;
  ASSERT_EQ(stmt.Execute(canceled), 0);
  CQVSQLColumns desc;
  ASSERT_EQ(stmt.GetResultSetDescription(desc), 0);
  ASSERT_EQ(desc.GetRowCount(), 2u);
  EXPECT_STREQ(desc.GetRow(0)->column_name, "id");
  // Result set columns count from 1 and rows from 0, so row 1 describes column 2.
  EXPECT_EQ(desc.GetRow(1)->rs_column_no, 2);
  EXPECT_EQ(desc.GetRow(0)->pk_seq_ind, SQL_NULL_DATA);  // not filled by the description
  // The result was described but never fetched, so its cursor is still open and is closed before
  // the statement gives up the connection.
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();
}

TEST_P(CatalogServerTest, PatternCharactersAreEscapedWithTheDriversEscape) {
  char esc[8] = {};
  SQLSMALLINT len = 0;
  // The escape is read straight from the driver, which makes the expected text independent of the
  // function under test.
  ASSERT_TRUE(QVSqlOk(
      SQLGetInfo(static_cast<SQLHDBC>(m_tr.Gethdbc()), SQL_SEARCH_PATTERN_ESCAPE, esc, sizeof esc, &len)));
  const std::string e = esc;
  // The SQLite, PostgreSQL and MariaDB drivers all name one.
  ASSERT_FALSE(e.empty());
  // Both wildcards get the escape in front: with a backslash, a_b%c becomes a\_b\%c.
  EXPECT_EQ(QVEscapeSearchPattern(&m_tr, "a_b%c"), "a" + e + "_b" + e + "%c");
  EXPECT_EQ(QVEscapeSearchPattern(&m_tr, "plain"), "plain");
  EXPECT_EQ(QVEscapeSearchPattern(&m_tr, nullptr), "");
  // Without a connection there is no driver to ask for an escape, so the text comes back
  // unchanged; a null text gave an empty string above.
  EXPECT_EQ(QVEscapeSearchPattern(nullptr, "a_b"), "a_b");
}

INSTANTIATE_TEST_SUITE_P(Servers, CatalogServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// ---- adjusting operations, on rows added by hand -------------------------------------------------

namespace {

// Adds one row the way a fetch would leave it: each value with its indicator, the byte length for
// the name and 4 for the 32-bit ordinal. A null name leaves the name fields as AddRow set them.
tagQVSQLColumnsBUF* AddCol(CQVSQLColumns& c, const char* name, int32_t ordinal) {
  uint64_t id = 0;
  tagQVSQLColumnsBUF* r = c.AddRow(id);
  if (name) {
    std::snprintf(r->column_name, sizeof r->column_name, "%s", name);
    r->column_name_ind = static_cast<int64_t>(std::strlen(name));
  }
  r->ordinal_position = ordinal;
  r->ordinal_position_ind = 4;
  return r;
}

}  // namespace

TEST(ColumnAdjust, OrdinalPositionsSortStablyAndRenumber) {
  CQVSQLColumns c;
  AddCol(c, "c3", 3);
  AddCol(c, "a1", 1);
  AddCol(c, "b1", 1);
  AddCol(c, "d7", 7);
  // The ordinals 3, 1, 1, 7 sort to 1, 1, 3, 7, with a1 staying ahead of b1, and are renumbered 1
  // to 4. The result counts the rows whose number changed: b1 from 1 to 2 and d7 from 7 to 4.
  EXPECT_EQ(c.AdjustOrdinalPositions(), 2u);
  const char* order[] = {"a1", "b1", "c3", "d7"};
  for (uint64_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(c.GetRow(i)->column_name, order[i]);
    EXPECT_EQ(c.GetRow(i)->ordinal_position, static_cast<int32_t>(i + 1));
  }
  // The numbers are already 1 to 4, so a second pass changes nothing.
  EXPECT_EQ(c.AdjustOrdinalPositions(), 0u);
}

TEST(ColumnAdjust, RenameFollowsCaseFlags) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  CQVSQLColumns c;
  // These pointers are used after further rows have been added, so the test relies on AddRow
  // leaving earlier rows where they are.
  tagQVSQLColumnsBUF* upper = AddCol(c, "Name", 1);
  tagQVSQLColumnsBUF* none = AddCol(c, nullptr, 2);
  tagQVSQLColumnsBUF* mixed = AddCol(c, "MiXed\xC3\x84", 3);
  // Flag 0x10 raises the name and 0x20 lowers it; with both set, as in the next call, lower case
  // wins.
  EXPECT_EQ(c.RenameColumn(upper, "table_schem", 0x10), 0);
  EXPECT_STREQ(upper->column_name, "TABLE_SCHEM");
  EXPECT_EQ(c.RenameColumn(none, "Owner", 0x10 | 0x20), 0);
  EXPECT_STREQ(none->column_name, "owner");
  // This overload takes a row index. A null name keeps the current one and only applies the case
  // flags to it.
  EXPECT_EQ(c.RenameColumn(2, nullptr, 0x20), 0);
  EXPECT_STREQ(mixed->column_name, "mixed\xC3\xA4");  // multi-byte letters too
  EXPECT_EQ(c.RenameColumn(mixed, nullptr, 0x40 | 0x20), 0);  // lower wins
  EXPECT_STREQ(mixed->column_name, "mixed\xC3\xA4");
  // Bytes that are not UTF-8 (a Latin-1 driver, a cut name) stay as they are.
  EXPECT_EQ(c.RenameColumn(mixed, "AB\xFF\xC0\xAF\xC3", 0x20), 0);
  EXPECT_STREQ(mixed->column_name, "ab\xFF\xC0\xAF\xC3");
  // The indicator counts bytes, not characters: two letters and four raw bytes make 6.
  EXPECT_EQ(mixed->column_name_ind, 6);
  // An empty name is stored as NULL, so the indicator becomes SQL_NULL_DATA and not 0.
  EXPECT_EQ(c.RenameColumn(mixed, "", 0), 0);
  EXPECT_EQ(mixed->column_name_ind, SQL_NULL_DATA);
  // The two overloads refuse differently: a null row pointer gives 100, an index past the last row
  // gives -1.
  EXPECT_EQ(c.RenameColumn(nullptr, "x", 0), 100);
  // An index at the end changes nothing.
  EXPECT_EQ(c.RenameColumn(3, "x", 0), -1);
  EXPECT_EQ(c.MarkForDelete(3), -1);
  EXPECT_NE(c.GetRowStatus(uint64_t{2}), ROW_STATUS::Delete);
}

TEST(ColumnAdjust, TypesNarrowAndBecomeInteger) {
  CQVSQLColumns c;
  // Wide types become their narrow counterparts. The size doubles for SQL_WVARCHAR and SQL_WCHAR,
  // 50 to 100, but stays 50 for SQL_WLONGVARCHAR; a type that is not wide is left alone.
  struct Case {
    int16_t type;
    int16_t after;
    int64_t sizeAfter;
  } cases[] = {{SQL_WVARCHAR, SQL_VARCHAR, 100}, {SQL_WCHAR, SQL_CHAR, 100}, {SQL_WLONGVARCHAR, SQL_LONGVARCHAR, 50},
               {SQL_INTEGER, SQL_INTEGER, 50}};
  for (const Case& k : cases) {
    tagQVSQLColumnsBUF* r = AddCol(c, "x", 1);
    r->data_type = k.type;
    r->data_type_ind = 2;
    r->column_size = 50;
    r->column_size_ind = 8;
  }
  c.AdjustColumnDataType();
  for (uint64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c.GetRow(i)->data_type, cases[i].after) << i;
    EXPECT_EQ(c.GetRow(i)->column_size, cases[i].sizeAfter) << i;
  }
  tagQVSQLColumnsBUF* r = c.GetRow(0);
  r->desc_unsigned = 1;
  // Row 0 is a VARCHAR of 100 by now. Turning it into an integer must replace both sizes with 4
  // and clear the unsigned mark, with the indicator set to 2, the size of that 16-bit field.
  c.AdjustColumnDataTypeInteger(r);
  EXPECT_EQ(r->data_type, SQL_INTEGER);
  EXPECT_EQ(r->column_size, 4);
  EXPECT_EQ(r->buffer_length, 4);
  EXPECT_EQ(r->desc_unsigned, 0);
  EXPECT_EQ(r->desc_unsigned_ind, 2);

  // AdjustColumn: rename, place, narrow; a negative ordinal keeps the place.
  tagQVSQLColumnsBUF* w = AddCol(c, "WIDE", 9);
  w->data_type = SQL_WVARCHAR;
  // Flag 0x1 asks for the narrowing and 0x20 for lower case; the ordinal -1 leaves the 9 in place.
  c.AdjustColumn(w, "narrow_one", -1, 0x1 | 0x20);
  EXPECT_STREQ(w->column_name, "narrow_one");
  EXPECT_EQ(w->ordinal_position, 9);
  EXPECT_EQ(w->data_type, SQL_VARCHAR);
  // With a null name and no flags, the ordinal is the only thing asked to change.
  c.AdjustColumn(w, nullptr, 2, 0);
  EXPECT_EQ(w->ordinal_position, 2);
}

TEST(ColumnAdjust, KeySequenceAndDeletes) {
  CQVSQLColumns c;
  AddCol(c, "a", 1);
  AddCol(c, "b", 2);
  AddCol(c, "c", 3);
  int16_t seq = 1;
  // The counter is passed by reference: a call that finds its row stores the number and raises it.
  // Row 2 gets 1 and row 0 gets 2, so key order follows the order of calls and not that of the
  // rows.
  c.AdjustKeySeq(uint64_t{2}, seq);
  c.AdjustKeySeq(uint64_t{0}, seq);
  c.AdjustKeySeq(uint64_t{3}, seq);  // beyond the end: seq unchanged
  EXPECT_EQ(seq, 3);
  EXPECT_EQ(c.GetRow(2)->pk_seq, 1);
  EXPECT_EQ(c.GetRow(2)->rs_key_seq, 1);
  EXPECT_EQ(c.GetRow(0)->pk_seq, 2);
  EXPECT_EQ(c.GetRow(1)->pk_seq_ind, SQL_NULL_DATA);
  EXPECT_EQ(c.MarkForDelete(1), 0);
  // Marking leaves the row in place, so indexes stay valid until DiscardDeletes. After that c
  // moves from index 2 to 1.
  EXPECT_EQ(c.GetBaseCount(), 3u);
  c.DiscardDeletes();
  ASSERT_EQ(c.GetBaseCount(), 2u);
  EXPECT_STREQ(c.GetRow(1)->column_name, "c");
}

// ---- defaults read by a dialect's own query --------------------------------------------------------

namespace {

// Reads the defaults through a query of the server's catalogue that takes the
// table from the object's named parameters.
class CDefaultsByQuery : public CQVSQLColumns {
 public:
  explicit CDefaultsByQuery(std::string sql) : m_sql(std::move(sql)) {}
  // Naming a statement here makes RetrieveDefaults run the query that SetStmtAttr sets up.
  int GetRetrieveDefaultsStmtID() const override { return RetrieveDefaultsSQLID; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override {
    // Other statement IDs go to the base class, which keeps the object's remaining statements
    // working.
    if (id != RetrieveDefaultsSQLID) return CQVSQLColumns::SetStmtAttr(stmt, id, row);
    stmt.SetSQL(m_sql.c_str(), STMTTYPE::SELECT);
    // The numbers are positions in the select list, so every query given to this class must select
    // the column name first and the default second.
    stmt.DefineResultSetCol(m_colColumnName, 1);
    stmt.DefineResultSetCol(m_colColumnDef, 2);
    SetRowBindOffset(stmt, 0);
    return 0;
  }

 private:
  std::string m_sql;
};

}  // namespace

TEST_P(CatalogServerTest, DefaultsByQueryTakeTheTableFromTheNamedParameters) {
  const std::string t = m_prefix + "q_t";
  Create(t, "(id integer, qty integer default 5, note varchar(10))");
  // This name differs from q_t only where that has its underscore, so matching by pattern would
  // bring a second row and break the count of 1.
  Create(m_prefix + "qxt", "(id integer, qty integer default 6)");
  std::string sql;
  switch (GetParam()) {
    case ServerKind::SQLite:
      sql = "select name, dflt_value from pragma_table_info(:table_name) where dflt_value is not null";
      break;
    case ServerKind::PostgreSQL:
      sql = "select column_name, column_default from information_schema.columns where table_name = :table_name "
            "and column_default is not null";
      break;
    default:
      // MariaDB's catalogue spans all databases, hence the limit to the current one. It also
      // writes the word NULL as the default of a nullable column that has none, and the last
      // condition removes those rows.
      sql = "select column_name, column_default from information_schema.columns where table_name = :table_name "
            "and table_schema = database() and column_default is not null and column_default <> 'NULL'";
      break;
  }
  CDefaultsByQuery cols(sql);
  cols.SetTransObject(&m_tr);
  uint64_t rows = 0;
  bool canceled = false;
  ASSERT_EQ(cols.RetrieveDefaults(nullptr, nullptr, t.c_str(), rows, canceled), 0);
  ASSERT_EQ(rows, 1u);
  EXPECT_STREQ(cols.GetRow(0)->column_name, "qty");
  EXPECT_NE(std::string(cols.GetColumnDef(cols.GetRow(0))).find('5'), std::string::npos);
  cols.ClearTransObject();
}
