/*
 * Checks how a result set is described, labelled and printed, using column types as each database
 * product declares them. WideTable supplies the declarations, MakeWide turns them into a table
 * with two rows, and Open runs a query on it. GetResultSetDescription then fills a CQVSQLColumns
 * with one row per column, from which the dialect rebuilds the type name. The printer gets a
 * freshly executed statement, because it reads that statement's rows through to SQL_NO_DATA. Log
 * checks depend on emptying the capture before the call they are about.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvcom/tests/bind_fixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvstatus.h"
#include "qvcom/values/qvodbcdatatype.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

// Makes the inherited printing method public for the tests and changes nothing else.
class DescPrinter : public IQVSQLCancel<TR_STATUS> {
 public:
  using IQVSQLCancel::RetrieveResultSet;
};

// One column under test. A null value means that the database fills the column itself, and an
// empty decorated text means that no type name is expected.
struct WideColumn {
  const char* name;
  const char* ddl;
  const char* value;
  const char* decorated;  // as the dialect writes it
};

// Every kind of column of a wide table, in each product's own types.
std::vector<WideColumn> WideTable(ServerKind k) {
  // The entry at index 1 is i2 in each list, and the wide-table test sorts by that index. A new
  // column must not be put before it without changing the query too.
  switch (k) {
    case ServerKind::SQLite:
      // The decorated names keep the letter case this driver reports, so INTEGER and REAL stand
      // beside lower-case names. The scale of decimal(10,2) is not expected back here.
      return {{"i1", "tinyint", "7", "tinyint"},
              {"i2", "smallint", "-300", "smallint"},
              {"i4", "integer", "70000", "INTEGER"},
              {"i8", "bigint", "9000000000", "bigint"},
              {"num", "decimal(10,2)", "12.34", "decimal(10)"},
              {"flt", "real", "1.5", "REAL"},
              {"dbl", "double", "2.25", "double"},
              {"txt", "varchar(20)", "'abc'", "varchar(20)"},
              {"ntxt", "nvarchar(20)", "'\xC3\xBC'", "nvarchar(20)"},
              {"bin", "blob", "x'0102'", "BLOB"},
              {"dt", "date", "'2024-02-29'", "date"},
              {"tm", "time", "'13:14:15'", "time"},
              {"ts", "timestamp", "'2024-02-29 13:14:15.123'", "timestamp"},
              {"bt", "bit", "1", "bit"}};
    case ServerKind::PostgreSQL:
      // A bigserial column draws its number from a sequence and does not accept NULL, so it has no
      // value and stays out of both inserts.
      return {{"id", "bigserial", nullptr, "bigserial"},
              {"i2", "smallint", "-300", "int2"},
              {"i4", "integer", "70000", "int4"},
              {"i8", "bigint", "9000000000", "int8"},
              {"num", "numeric(10,2)", "12.34", "numeric(10,2)"},
              {"flt", "real", "1.5", "float4"},
              {"dbl", "double precision", "2.25", "float8"},
              {"txt", "varchar(20)", "'abc'", "varchar(20)"},
              {"chr", "char(5)", "'ab'", "char(5)"},
              {"ntxt", "text", "'\xC3\xBC'", "text"},
              {"bin", "bytea", "'\\x0102'", "bytea"},
              {"dt", "date", "'2024-02-29'", "date"},
              {"tm", "time", "'13:14:15'", "time"},
              {"ts", "timestamp(3)", "'2024-02-29 13:14:15.123'", "timestamp without time zone"},
              {"iv", "interval", "'1 day 02:03:04'", ""},  // psqlODBC names no type
              {"uid", "uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'", "uuid"},
              {"bt", "boolean", "true", "bool"}};
    case ServerKind::MariaDB:
      // The decorated name can differ from the declaration: int comes back as integer, and bigint
      // unsigned as plain bigint.
      return {{"i1", "tinyint", "7", "tinyint"},
              {"i2", "smallint", "-300", "smallint"},
              {"i4", "int", "70000", "integer"},
              {"i8", "bigint unsigned", "9000000000", "bigint"},
              {"num", "decimal(10,2)", "12.34", "decimal(10,2)"},
              {"flt", "float", "1.5", "float"},
              {"dbl", "double", "2.25", "double"},
              {"txt", "varchar(20)", "'abc'", "varchar(20)"},
              {"ntxt", "national varchar(20)", "'\xC3\xBC'", "varchar(20)"},
              {"mtxt", "mediumtext", "'long'", "mediumtext"},
              {"bin", "longblob", "x'0102'", "longblob"},
              {"dt", "date", "'2024-02-29'", "date"},
              {"tm", "time", "'13:14:15'", "time"},
              {"ts", "datetime(3)", "'2024-02-29 13:14:15.123'", "datetime(3)"},
              {"bt", "bit(1)", "b'1'", "bit"}};
  }
  return {};
}

class ResultSetTest : public ServerTest {
 protected:
  // Creates the wide table with one row of values and one of NULLs.
  std::string MakeWide(const std::vector<WideColumn>& cols) {
    // Builds the column list and two value lists in step, so that the same names serve both
    // inserts. For SQLite they begin "i1, i2", "7, -300" and "NULL, NULL".
    const std::string t = Table("wide");
    std::string ddl = "create table " + t + " (", names, values, nulls;
    for (size_t i = 0; i < cols.size(); ++i) {
      ddl += std::string(i ? ", " : "") + cols[i].name + " " + cols[i].ddl;
      // Placed after the declaration is added: the column exists in the table but is missing from
      // all three lists, which therefore stay equally long.
      if (!cols[i].value) continue;
      names += std::string(names.empty() ? "" : ", ") + cols[i].name;
      values += std::string(values.empty() ? "" : ", ") + cols[i].value;
      nulls += std::string(nulls.empty() ? "" : ", ") + "NULL";
    }
    EXPECT_EQ(Exec(ddl + ")"), 0);
    EXPECT_EQ(Exec("insert into " + t + " (" + names + ") values (" + values + ")"), 0);
    EXPECT_EQ(Exec("insert into " + t + " (" + names + ") values (" + nulls + ")"), 0);
    return t;
  }
  // Leaves the statement executed with its rows unread and still attached to m_tr; the caller
  // closes and detaches it. A failed ASSERT_EQ ends only this helper, not the test that called it.
  void Open(CQVSQLStmt& stmt, const std::string& sql) {
    stmt.SetTransObject(&m_tr);
    stmt.SetSQL(sql.c_str());
    ASSERT_EQ(stmt.InitSQLStmt(), 0);
    bool canceled;
    ASSERT_EQ(stmt.Execute(canceled), 0);
  }
};

TEST_P(ResultSetTest, WideTableIsDescribedDecoratedAndPrinted) {
  const auto cols = WideTable(GetParam());
  const std::string t = MakeWide(cols);
  CQVSQLStmt stmt;
  Open(stmt, "select * from " + t + " order by " + std::string(cols[1].name));
  CQVSQLColumns desc;
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  ASSERT_EQ(stmt.GetResultSetDescription(desc, labels, types, unlabeled, 3), 0);
  ASSERT_EQ(desc.GetRowCount(), cols.size());
  EXPECT_TRUE(unlabeled.empty());
  const DBMSTYPE& dbms = m_tr.GetDBMSType();
  for (size_t i = 0; i < cols.size(); ++i) {
    const tagQVSQLColumnsRow& row = *desc.GetRow(i);
    SCOPED_TRACE(cols[i].name);
    EXPECT_EQ(labels[i], cols[i].name);
    EXPECT_STREQ(row.column_name, cols[i].name);
    // Positions count from one while GetRow counts from zero, hence i + 1.
    EXPECT_EQ(row.ordinal_position, static_cast<int32_t>(i + 1));
    EXPECT_EQ(row.rs_column_no, static_cast<int16_t>(i + 1));
    EXPECT_EQ(row.data_type, types[i]);
    // Every column can be bound; the SQLite driver's BIGINT, reported by its
    // C type code, is described as SQL_BIGINT.
    EXPECT_TRUE(CQVODBCDataType::Get().IsSelectable(row.data_type)) << row.data_type;
    if (std::string(cols[i].name) == "i8") { EXPECT_EQ(row.data_type, SQL_BIGINT); }
    tagDataTypeNameInfo info(row);
    // The type name by itself cannot tell a bigserial from an int8. The identity kind has to be
    // filled in before the dialect is asked, or the id column would not be written as bigserial.
    if (row.identity_ind == 1) info.m_nIdentityType = static_cast<int16_t>(IDENTITY_TYPE::SQLSequence.GetID());
    std::string decorated;
    dbms.GetDataTypeDecoratedName(&m_tr, decorated, info);
    EXPECT_EQ(decorated, cols[i].decorated) << row.type_name << " " << row.column_size;
  }
  // Scale and fractional seconds as described.
  for (size_t i = 0; i < cols.size(); ++i) {
    // SQLite is left out, in line with its expected name decimal(10), which has no scale.
    if (std::string(cols[i].name) == "num" && !Is(ServerKind::SQLite)) {
      EXPECT_EQ(desc.GetRow(i)->decimal_digits, 2);
      EXPECT_EQ(desc.GetRow(i)->num_prec_radix, 10);
    }
    // SQLite keeps any number of fraction digits, whatever the declaration.
    if (std::string(cols[i].name) == "ts") { EXPECT_EQ(desc.GetRow(i)->decimal_digits, Is(ServerKind::SQLite) ? 9 : 3); }
  }
  // Closes the open cursor, whose rows were never fetched, before the statement lets go of the
  // connection.
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();

  // The printer writes a header, an underline and both rows.
  CQVSQLStmt again;
  Open(again, "select * from " + t + " order by " + std::string(cols[1].name));
  tlytest::HubCapture log;
  DescPrinter printer;
  int64_t rows = 0;
  int16_t columns = 0;
  uint64_t errors = 0;
  // Starts as true so that the check for false below proves that the printer sets it.
  bool canceled = true;
  EXPECT_EQ(printer.RetrieveResultSet(&again, rows, columns, errors, canceled, 0), SQL_NO_DATA);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, static_cast<int16_t>(cols.size()));
  EXPECT_EQ(errors, 0u) << log.Dump();
  EXPECT_FALSE(canceled);
  std::vector<std::string> lines;
  // Keeps only the records with the result-set text code, so other messages logged on the way do
  // not upset the count of four lines.
  for (const auto& r : log.Take())
    if (r.kind == "log" && r.code == LOGTYPE::ResultSetText.GetCD()) lines.push_back(r.text);
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& c : cols) EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].find_first_not_of("- "), std::string::npos);
  // Header and underline have the same length, which then serves as the measure for both data
  // lines.
  EXPECT_EQ(lines[0].size(), lines[1].size());
  // One row of values and one of NULLs, in either order.
  const std::string& values = lines[2].find("abc") != std::string::npos ? lines[2] : lines[3];
  // Compares addresses, not contents, to take whichever line was not chosen above.
  const std::string& nulls = &values == &lines[2] ? lines[3] : lines[2];
  EXPECT_NE(values.find("abc"), std::string::npos) << values;
  EXPECT_NE(values.find("12.34"), std::string::npos) << values;
  EXPECT_NE(values.find("2024-02-29"), std::string::npos) << values;
  EXPECT_NE(nulls.find("NULL"), std::string::npos) << nulls;
  EXPECT_EQ(values.size(), lines[1].size());
  EXPECT_EQ(nulls.size(), lines[1].size());
  again.ClearTransObject();
}

TEST_P(ResultSetTest, UnnamedAndDuplicateLabels) {
  tlytest::HubCapture log;
  CQVSQLStmt stmt;
  const std::string t = Table("lbl");
  ASSERT_EQ(Exec("create table " + t + " (id integer, a integer, a_1 integer)"), 0);
  ASSERT_EQ(Exec("insert into " + t + " values (1, 2, 3)"), 0);
  // The alias is quoted because PostgreSQL folds an unquoted name to lower case, which would turn
  // ID into a second id. The quote character is taken from the connection since it varies by
  // product.
  Open(stmt, "select id, id as " + std::string(m_tr.GetIdentifierQuoteChar()) + "ID" + m_tr.GetIdentifierQuoteChar() +
                 ", a, a as a, a_1 as a from " + t);
  CQVSQLColumns desc;
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  ASSERT_EQ(stmt.GetResultSetDescription(desc, labels, types, unlabeled, 3), 0);
  ASSERT_EQ(labels.size(), 5u);
  // Every label distinct, the renamed ones with their suffixes.
  std::set<std::string> distinct(labels.begin(), labels.end());
  // The set compares by case, so ID counts as distinct from id whether or not it was given a
  // suffix.
  EXPECT_EQ(distinct.size(), 5u) << ::testing::PrintToString(labels);
  EXPECT_EQ(labels[0], "id");
  EXPECT_EQ(labels[2], "a");
  // The second a becomes a_1. The third would get the same name, finds it taken and moves on to
  // a_2. The table's own column a_1 plays no part, because it is selected under the label a.
  EXPECT_EQ(labels[3], "a_1");
  EXPECT_EQ(labels[4], "a_2");
  EXPECT_TRUE(log.Has("msg", "Duplicate resultset column label a renamed to a_1")) << log.Dump();
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();
}

// Columns whose label is empty get generated labels, in the description and
// in the printer. PostgreSQL names every unnamed expression "?column?" and
// refuses an empty alias, so it has no unlabeled columns to give.
TEST_P(ResultSetTest, UnlabeledColumnsGetGeneratedLabels) {
  // The empty alias is written in double quotes for SQLite and in single quotes for MariaDB.
  const std::string sql = Is(ServerKind::SQLite)       ? "select 1 as \"\", 2 as \"\""
                          : Is(ServerKind::MariaDB)    ? "select 1 as '', 2 as ''"
                                                       : "select 1, 2";
  tlytest::HubCapture log;
  CQVSQLStmt stmt;
  Open(stmt, sql);
  CQVSQLColumns desc;
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  ASSERT_EQ(stmt.GetResultSetDescription(desc, labels, types, unlabeled, 3), 0) << log.Dump();
  ASSERT_EQ(desc.GetRowCount(), 2u);
  if (Is(ServerKind::PostgreSQL)) {
    EXPECT_TRUE(unlabeled.empty());
    EXPECT_EQ(labels[0], "?column?");
  } else {
    // The unlabeled list holds column numbers counted from one, while labels and GetRow count from
    // zero, so GetRow(1) is the second column.
    EXPECT_EQ(unlabeled, (std::vector<int>{1, 2}));
    EXPECT_EQ(labels, (std::vector<std::string>{"<no_label_col_1>", "<no_label_col_2>"}));
    EXPECT_STREQ(desc.GetRow(1)->column_name, "<no_label_col_2>");
  }
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();

  CQVSQLStmt again;
  Open(again, sql);
  DescPrinter printer;
  int64_t rows = 0;
  int16_t columns = 0;
  uint64_t errors = 0;
  bool canceled;
  // Drops the records of the description and the set-up, so that recs[0] is the printer's header
  // line.
  log.Take();
  EXPECT_EQ(printer.RetrieveResultSet(&again, rows, columns, errors, canceled, 1), SQL_NO_DATA);
  EXPECT_EQ(rows, 1);
  auto recs = log.Take();
  ASSERT_FALSE(recs.empty());
  // Each label is 16 characters long and wider than its one-digit value, so the label sets the
  // width and a single blank separates the two.
  if (!Is(ServerKind::PostgreSQL)) { EXPECT_EQ(recs[0].text, "<no_label_col_1> <no_label_col_2>"); }
  again.ClearTransObject();
}

// Binary columns are described as binary on every product, whatever the
// driver answers for the concise type (SQLite's says CHAR for a BLOB): read
// as text their values would arrive as X'..'.
TEST_P(ResultSetTest, BinaryColumnsAreDescribedAsBinary) {
  struct Case {
    const char* ddl[3];  // SQLite, PostgreSQL, MariaDB
  };
  // PostgreSQL repeats bytea because it is that product's only binary string type, while the
  // others try three declarations each.
  const Case cases[] = {{{"blob", "bytea", "varbinary(20)"}},
                        {{"varbinary(20)", "bytea", "blob"}},
                        {{"longvarbinary", "bytea", "longblob"}}};
  // The order must match the one in Case::ddl, since k picks the declaration for this product.
  const int k = Is(ServerKind::SQLite) ? 0 : Is(ServerKind::PostgreSQL) ? 1 : 2;
  const std::string t = Table("bin");
  std::string ddl;
  // For SQLite this yields "b0 blob, b1 varbinary(20), b2 longvarbinary". The generated names keep
  // the columns distinct where the types repeat.
  for (size_t i = 0; i < std::size(cases); ++i)
    ddl += std::string(i ? ", " : "") + "b" + std::to_string(i) + " " + cases[i].ddl[k];
  ASSERT_EQ(Exec("create table " + t + " (" + ddl + ")"), 0);
  CQVSQLStmt stmt;
  // The table is left empty, so the types have to come from the column descriptions and not from
  // stored values.
  Open(stmt, "select * from " + t);
  CQVSQLColumns desc;
  ASSERT_EQ(stmt.GetResultSetDescription(desc), 0);
  ASSERT_EQ(desc.GetRowCount(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(IsBinary(desc.GetRow(i)->data_type) && !IsChar(desc.GetRow(i)->data_type))
        << cases[i].ddl[k] << " " << desc.GetRow(i)->data_type;
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();
}

TEST(ResultSetLabels, GeneratedLabelsArePaddedToTheColumnCount) {
  // The number is padded with zeros to as many digits as the column count has: 12 gives 07 and 100
  // gives 003. A count of 0 still leaves one digit.
  EXPECT_EQ(CQVSQLStmt::GetNoLabelColumnName(7, 12), "<no_label_col_07>");
  EXPECT_EQ(CQVSQLStmt::GetNoLabelColumnName(7, 9), "<no_label_col_7>");
  EXPECT_EQ(CQVSQLStmt::GetNoLabelColumnName(1, 0), "<no_label_col_1>");
  EXPECT_EQ(CQVSQLStmt::GetNoLabelColumnName(3, 100), "<no_label_col_003>");
}

// Runs the parameterized tests once for each server kind. The label test above is a plain TEST
// that needs no server, so it runs once.
INSTANTIATE_TEST_SUITE_P(Servers, ResultSetTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
