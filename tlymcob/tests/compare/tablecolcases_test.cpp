// Column rows of the cases the products write their own way: defaults on the
// MySQL group (the catalogue's bare text of a quoted type gets the type's
// quotes, a keyword stays as it is), an unsigned column, a type text longer
// than a row keeps, and how many helpers read a list of tables when the data
// sources limit their connections.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablecolfixture.h"

namespace cobtest {
namespace {

class TableColCaseTest : public TableColTest {
 protected:
  // The table of the cases: a character default, a number default, two
  // keyword defaults and a column unsigned on MariaDB.
  void BuildDefaults(int s) {
    std::string sql = "create table " + Q(s, N("_d")) +
                      " (id integer not null primary key, s varchar(10) default 'abc', n integer default 7, ";
    switch (Product(s)) {
      case ServerKind::MariaDB:
        sql += "ts timestamp null default current_timestamp, d date default curdate(), u int unsigned, "
               "e varchar(10))";
        break;
      default:
        sql += "ts timestamp default current_timestamp, d date default current_date, u integer, e varchar(10))";
        break;
    }
    Make(s, sql, "drop table " + N("_d"));
  }
  bool Maria() const { return GetParam() == ServerKind::MariaDB; }
};

TEST_P(TableColCaseTest, TheMySQLGroupQuotesABareDefaultOfAQuotedTypeAndLeavesNumbersAndKeywords) {
  // The repository's default query answering as older servers do: string
  // defaults without their quotes, the keyword without its parentheses.
  Exec("update ostrel_dbms_object set object_sql = 'select c.column_name, "
       "replace(case when c.column_default like ''''''%'''''' then "
       "substring(c.column_default, 2, char_length(c.column_default) - 2) else c.column_default end, ''()'', '''') "
       "as column_def from information_schema.columns c where c.table_schema = coalesce(:table_cat, database()) "
       "and c.table_name = :table_name order by c.ordinal_position' "
       "where dbms_cd = 'MARIADB' and object_type_cd = 'COLDFLT' and sql_type_cd = 'RS'");
  for (int s : {0, 1}) BuildDefaults(s);
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_d")));
  struct Case {
    const char* column;
    const char* maria;  // the default on MariaDB's side
  };
  const Case cases[] = {
      {"s", "'abc'"},              // bare text of a quoted type: quoted with the type's quotes
      {"n", "7"},                  // a number's type has no quotes
      {"ts", "current_timestamp"}, // a keyword stays a keyword
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    if (Maria()) {
      EXPECT_EQ(Cell(cmp, 1, c.column, "default"), c.maria) << HubText();
    }
    // Outside the MySQL group the catalogue's text is taken as it is.
    EXPECT_FALSE(Cell(cmp, 0, c.column, "default").empty());
  }
  EXPECT_EQ(Cell(cmp, 0, "n", "default"), "7");
}

// MariaDB's own default query, for MariaDB's side.
class TableColMariaTest : public TableColCaseTest {};

TEST_P(TableColMariaTest, MariaDBsOwnDefaultsStayAsTheServerWritesThem) {
  for (int s : {0, 1}) BuildDefaults(s);
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_d")));
  // Already quoted, a number, and functions: none is quoted again.
  EXPECT_EQ(Cell(cmp, 1, "s", "default"), "'abc'");
  EXPECT_EQ(Cell(cmp, 1, "n", "default"), "7");
  EXPECT_EQ(Cell(cmp, 1, "ts", "default"), "current_timestamp()");
  EXPECT_EQ(Cell(cmp, 1, "d", "default"), "curdate()");
}

TEST_P(TableColCaseTest, AnUnsignedColumnShowsOnItsSide) {
  for (int s : {0, 1}) BuildDefaults(s);
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_d")));
  // A signed number says so; the driver calls text unsigned.
  EXPECT_EQ(Cell(cmp, 0, "u", "unsigned"), "0");
  EXPECT_EQ(Cell(cmp, 1, "u", "unsigned"), Maria() ? "unsigned" : "0");
  EXPECT_EQ(Cell(cmp, 0, "s", "unsigned"), "unsigned");
  EXPECT_EQ(Differences(cmp).at("u").count("unsigned"), Maria() ? 1u : 0u);
}

TEST_P(TableColCaseTest, ATypeTextLongerThanARowKeepsIsCutWithOneWarning) {
  for (int s : {0, 1}) BuildDefaults(s);
  // No driver here names a type so long: the description of side 0 is
  // made to, as a product with long type names would describe it.
  const std::string name(CDOstrelCmpTableCol::TYPE_NAME_MAX, 'y');
  COstrelCmpTableCol* cmp = Columns(TableNode(N("_d")), true, [&](int s, CQVSQLColumns& cols) {
    for (uint64_t i = 0; i < cols.GetRowCount() && s == 0; ++i)
      if (tagQVSQLColumnsRow* r = cols.GetRow(i); std::string(r->column_name) == "e")
        std::snprintf(r->type_name, sizeof r->type_name, "%s", name.c_str());
  });
  CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(0);
  GETTEXT gt(1024, 0);
  const char* type = d->GetItemTextFromRowID(RowOf(d, "e"), d->GetColNum_type_name(), gt, nullptr);
  EXPECT_EQ(std::string(type ? type : ""), name);
  size_t warnings = 0;
  for (const tlytest::LogRecord& r : m_hub->Records())
    if (r.text == "Truncated type name '" + name + "'") ++warnings;
  EXPECT_EQ(warnings, 1u) << HubText();
  EXPECT_EQ(Cell(cmp, 1, "e", "data type"), "varchar(10)");
}

// A list read with at most three helpers while the data sources limit
// their connections: half the limit (integer halving), and the rows are
// those of one helper.
class TableColLimitTest : public TableColManyTest {};

TEST_P(TableColLimitTest, HelpersAreHalfTheConnectionLimit) {
  int16_t used = 0;
  const std::vector<std::string> unlimited = Rows(1, used, nullptr, true);
  ASSERT_EQ(unlimited.size(), 2u * 312u) << HubText();
  const bool mysql = GetParam() == ServerKind::MariaDB;
  struct Case {
    uint32_t limit;
    int16_t helpers;
  };
  for (const Case& c : {Case{2, 1}, Case{3, 1}, Case{4, 2}}) {
    SCOPED_TRACE(c.limit);
    ListTables(c.limit);
    if (HasFatalFailure()) return;
    const std::vector<std::string> rows = Rows(3, used, nullptr, true);
    EXPECT_EQ(used, mysql ? 1 : c.helpers);
    EXPECT_EQ(rows, unlimited);
    // Each helper reads on one connection of each side of its own.
    for (int s : {0, 1}) EXPECT_EQ(m_taken[s], used) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableColCaseTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);
INSTANTIATE_TEST_SUITE_P(Pairs, TableColMariaTest, ::testing::Values(ServerKind::MariaDB), PairParamName);
INSTANTIATE_TEST_SUITE_P(Pairs, TableColLimitTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);

}  // namespace
}  // namespace cobtest
