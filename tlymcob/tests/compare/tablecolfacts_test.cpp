// The columns of a list's tables completed with one query per schema and
// kind (defaults, additional information, identity columns, primary keys)
// are exactly the rows the queries per table give: every column of every
// row, through the stand-in data comparison and through the table facades a
// list's helpers bind, for defaults of every kind, identity and generated
// columns, keys out of column order, a keyless table, names that need
// quoting or look like patterns, and on PostgreSQL a namesake table in
// another schema whose columns must not be taken.
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablecolfixture.h"

namespace cobtest {
namespace {

class TableColFactsTest : public TableColManyTest {
 protected:
  void BuildTables(int s) override {
    BuildCases(s);
    if (!HasFatalFailure()) BuildFacts(s);
  }
  uint64_t TableCount() const override { return 5; }
  void TearDown() override {
    if (!m_other.empty() && m_side[0].Connected()) m_side[0].Exec("drop schema " + m_other + " cascade");
    TableColManyTest::TearDown();
  }

  void MakeTable(int s, const std::string& name, const std::string& body) {
    Make(s, "create table " + QId(s, name) + " " + body, "drop table " + Id(s, name));
  }

  // Beside the table of the cases: identity, generated and collated
  // columns; a keyless table; two keyed tables whose names need quoting and
  // match each other as patterns, keyed out of column order with other
  // defaults. Side 1 differs in a default and a type.
  void BuildFacts(int s) {
    const ServerKind p = Product(s);
    const std::string d = s ? "7" : "3";
    if (p == ServerKind::PostgreSQL) {
      MakeTable(s, N("_id"),
                "(id integer generated always as identity primary key, q serial, v varchar(10) collate \"C\" default "
                "'a''b', g integer generated always as (id * 2) stored, t timestamp default current_timestamp)");
    } else if (p == ServerKind::MariaDB) {
      MakeTable(s, N("_id"),
                "(id integer not null auto_increment primary key, v varchar(10) character set latin1 default "
                "'a''b', g varchar(12) as (concat(v, 'x')) stored, t timestamp default current_timestamp)");
    } else {
      MakeTable(s, N("_id"),
                "(id integer primary key, v varchar(10) default 'a''b', g integer generated always as (id * 2) "
                "stored, t timestamp default current_timestamp)");
    }
    MakeTable(s, N("_nk"), "(a integer default " + d + ", b varchar(5))");
    MakeTable(s, N("_it's%_y"),
              "(b integer not null, a integer not null default " + d + ", c varchar(4), primary key (b, a))");
    MakeTable(s, N("_it'sz_y"), "(b integer not null default 9, a integer not null, c " +
                                    std::string(s ? "integer" : "varchar(4)") + ", primary key (b))");
    // A namesake of the cases' table in another schema, with other defaults.
    if (s == 0 && p == ServerKind::PostgreSQL) {
      m_other = m_tag + "_o";
      Make(s, "create schema " + m_other);
      Make(s, "create table " + m_other + "." + N("_t") +
                  " (id integer generated always as identity primary key, b integer default 99, x integer default 1)");
    }
  }

  // Every row of both sides as the texts of all its columns, in row order.
  std::vector<std::string> AllRows(bool oneQuery, bool tableFcd, int16_t helpers) {
    int16_t used = 0;
    std::vector<std::string> out = Rows(helpers, used, &m_last, tableFcd, oneQuery, true);
    EXPECT_FALSE(m_last->HasPartialResults()) << HubText();
    return out;
  }
  // The cell of the side's row of `column` in table `table`.
  std::string Cell(int s, const std::string& table, const std::string& column, const char* label) {
    CDOstrelCmpTableCol* d = m_last->GetDoCmpCol(s);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      if (Text(d, id, "column") == column && d->GetItemString(id, d->GetColNumObjectName()) == table)
        return Text(d, id, label);
    }
    return "<no row>";
  }

  std::string m_other;
  COstrelCmpTableCol* m_last = nullptr;
};

TEST_P(TableColFactsTest, OneQueryPerSchemaGivesTheRowsOfTheQueriesPerTable) {
  for (const bool tableFcd : {false, true}) {
    SCOPED_TRACE(tableFcd ? "table facades" : "stand-in data comparison");
    const std::vector<std::string> perTable = AllRows(false, tableFcd, 1);
    // 6 + 4 + 2 + 3 + 3 columns and, on PostgreSQL, the serial column.
    const size_t side1 = Product(1) == ServerKind::PostgreSQL ? 19u : 18u;
    EXPECT_EQ(perTable.size(), 19u + side1) << HubText();
    // Several helpers share the one read.
    for (const int16_t helpers : {1, 3}) {
      SCOPED_TRACE(helpers);
      const std::vector<std::string> one = AllRows(true, tableFcd, helpers);
      ASSERT_EQ(one.size(), perTable.size());
      for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], perTable[i]);
    }
    const std::vector<std::string> spread = AllRows(false, tableFcd, 3);
    ASSERT_EQ(spread.size(), perTable.size());
    for (size_t i = 0; i < spread.size(); ++i) EXPECT_EQ(spread[i], perTable[i]) << "per table, 3 helpers";
    // The values are the tables' own, not a namesake's or a pattern's match.
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      EXPECT_EQ(Cell(s, N("_t"), "b", "default"), s ? "6" : "5");
      EXPECT_EQ(Cell(s, N("_t"), "x", "default"), "<no row>");
      EXPECT_EQ(Cell(s, N("_nk"), "a", "default"), s ? "7" : "3");
      EXPECT_EQ(Cell(s, N("_it's%_y"), "b", "PK"), "1");
      EXPECT_EQ(Cell(s, N("_it's%_y"), "a", "PK"), "2");
      EXPECT_EQ(Cell(s, N("_it'sz_y"), "b", "PK"), "1");
      EXPECT_EQ(Cell(s, N("_it'sz_y"), "a", "PK"), "");
      EXPECT_EQ(Cell(s, N("_it'sz_y"), "b", "default"), "9");
      EXPECT_EQ(Cell(s, N("_nk"), "a", "PK"), "");
    }
  }
}

// A schema's query that fails leaves its kind to the queries per table: the
// rows are the same, and the log says why.
TEST_P(TableColFactsTest, AFailedQueryOfASchemaFallsBackToTheQueriesPerTable) {
  Exec("update ostrel_dbms_object set object_sql = 'select no_such_column from pg_catalog.pg_class' where dbms_cd = "
       "'PG' and object_type_cd = 'SCHCOL' and sql_type_cd = 'ADDINFO'");
  const std::vector<std::string> perTable = AllRows(false, true, 1);
  const std::vector<std::string> one = AllRows(true, true, 1);
  EXPECT_EQ(one, perTable);
  EXPECT_NE(HubText().find("Failed to read the column additional info of the tables of"), std::string::npos)
      << HubText();
}

// A repository made before the schema's queries (none of kind SCHCOL) reads
// each table's facts as before, MariaDB's defaults through its query too.
TEST_P(TableColFactsTest, ARepositoryWithoutTheSchemasQueriesReadsPerTable) {
  const std::vector<std::string> perTable = AllRows(false, true, 1);
  Exec("delete from ostrel_dbms_object where object_type_cd = 'SCHCOL'");
  EXPECT_EQ(AllRows(true, true, 1), perTable);
}

// One table whose key, declared (a, b), is out of its columns' order (b, a).
class TableColKeyOrderTest : public TableColFactsTest {
 protected:
  void BuildTables(int s) override {
    MakeTable(s, N("_ko"), "(b integer not null, a integer not null, c integer, primary key (a, b))");
  }
  uint64_t TableCount() const override { return 1; }
  void ExpectKeyOrder(bool oneQuery) {
    AllRows(oneQuery, true, 1);
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      EXPECT_EQ(Cell(s, N("_ko"), "a", "PK"), "1");
      EXPECT_EQ(Cell(s, N("_ko"), "b", "PK"), "2");
      EXPECT_EQ(Cell(s, N("_ko"), "c", "PK"), "");
    }
  }
};

TEST_P(TableColKeyOrderTest, KeysReadForAllTablesTakeTheirPositionInTheKey) { ExpectKeyOrder(true); }

// The drivers of MariaDB and SQLite number a key's columns in table order
// (b 1, a 2) when asked for one table's primary key: the catalogue says
// where each stands in the key.
TEST_P(TableColKeyOrderTest, KeysReadPerTableTakeTheirPositionInTheKey) { ExpectKeyOrder(false); }

INSTANTIATE_TEST_SUITE_P(Pairs, TableColFactsTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);
INSTANTIATE_TEST_SUITE_P(Pairs, TableColKeyOrderTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         PairParamName);

}  // namespace
}  // namespace cobtest
