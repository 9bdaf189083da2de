// Which columns of an SQLite side's select cannot hold a REAL: the columns of
// its one ordinary table whose declared type gives them text affinity,
// found by their place in the select as it runs. Any doubt (a view, a
// temporary table hiding another, an expression) leaves a column to the
// look at each value's type; a REAL in any other column still arrives whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/cmpsplitselect.h"
#include "tlymcmp/engine/cmpsplitsql.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

struct ListCase {
  const char* select;
  const char* table;  // as the side names it
  bool every;
  std::vector<std::string> columns;
  const char* name;
  const char* schema;
};

TEST(SplitSelectColumns, TheSelectListAndTheTableAreReadUnquoted) {
  const std::vector<ListCase> cases = {
      {"select * from t", "t", true, {}, "t", ""},
      {"select a, \"b\"\"x\" as y, t.c, [d], `e``f` e2 from t where a > 1", "t", false,
       {"a", "b\"x", "c", "d", "e`f"}, "t", ""},
      {"select \"main\".\"it's\".a from \"main\".\"it's\"", "\"main\".\"it's\"", false, {"a"}, "it's", "main"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.select);
    cmpsplit::SplitSelect select;
    std::string why;
    ASSERT_TRUE(select.Parse(DBMSTYPE::SQLite, c.select, c.table, why)) << why;
    EXPECT_EQ(select.IsEveryColumn(), c.every);
    EXPECT_EQ(select.GetColumns(), c.columns);
    EXPECT_EQ(select.GetTableName(), c.name);
    EXPECT_EQ(select.GetTableSchema(), c.schema);
  }
}

class TextAffinityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_db.Connect(m_file.ConnString()));
    // Text affinity: varchar, text, clob, nvarchar; not: charint (INT
    // first), decimal, none, real, blob.
    ASSERT_TRUE(m_db.Exec("create table \"it's\" (id integer primary key, a varchar(20), b decimal(10,2), c, "
                          "d text, e charint, f clob, g nvarchar(5), h real, i blob)"));
    ASSERT_TRUE(m_db.Exec("create table gen (x integer, y text generated always as ('v' || x) virtual, z varchar(9))"));
    ASSERT_TRUE(m_db.Exec("create view v as select a, b from \"it's\""));
    ASSERT_TRUE(m_db.Exec("create table shadowed (a text)"));
    ASSERT_TRUE(m_db.Exec("create temp table shadowed (a real)"));
  }
  std::vector<uint16_t> Cols(const std::string& schema, const std::string& table, bool every,
                             const std::vector<std::string>& columns) {
    return cmpsplit::SQLiteTextAffinityCols(m_db.Handle(), schema, table, every, columns);
  }
  tlytest::TempSqlite m_file;
  tlytest::OdbcConn m_db;
};

TEST_F(TextAffinityTest, OnlyColumnsOfTextAffinityOfOneOrdinaryTableAreMarked) {
  using V = std::vector<uint16_t>;
  EXPECT_EQ(Cols("", "it's", true, {}), (V{2, 5, 7, 8}));
  EXPECT_EQ(Cols("main", "IT'S", true, {}), (V{2, 5, 7, 8}));
  // By name, in the select's order; a name the table does not have (the row
  // id, a misspelling) is left to the look at each value.
  EXPECT_EQ(Cols("", "it's", false, {"G", "b", "rowid", "a", "nope", "d"}), (V{1, 4, 6}));
  // A generated column is in select * too, with its declared affinity.
  EXPECT_EQ(Cols("", "gen", true, {}), (V{2, 3}));
  // A view's columns may hold anything; a temporary table hides the other
  // of its name; a missing table has nothing.
  EXPECT_EQ(Cols("", "v", true, {}), V{});
  EXPECT_EQ(Cols("", "shadowed", true, {}), V{});
  EXPECT_EQ(Cols("main", "shadowed", true, {}), (V{1}));
  EXPECT_EQ(Cols("", "missing", true, {}), V{});
}

// A comparison of SQLite sides marks its select's text columns of text
// affinity, and a REAL of a column of another affinity still arrives whole:
// 0.1 + 0.2 is not 0.3, which its 15-digit text would make it.
class TextAffinityCmpTest : public datacmp::DataCmpTest {};

TEST_F(TextAffinityCmpTest, TextColumnsAreMarkedAndRealsStillArriveWhole) {
  ASSERT_TRUE(OpenSqlite());
  const std::string cols = "id integer primary key, a varchar(20), n decimal(10,2), x, t text";
  MakeCompared(cols, cols, "(1, '1.5', 0.1 + 0.2, 1.0 / 3, 'it''s'), (2, 'b', 0.1 + 0.2, 2.5, 'x')",
               "(1, '1.5', 0.1 + 0.2, 1.0 / 3, 'it''s'), (2, 'b', 0.3, 2.5, 'x')", {{"id", 1}});
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CQVSQLStmt* select = Side(s).GetStmt(TDOstrelCmpDyn::SelectID);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetColsWithoutReals(), (std::vector<uint16_t>{2, 5}));
  }
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
}

}  // namespace
