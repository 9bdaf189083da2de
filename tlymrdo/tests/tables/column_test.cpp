// Column settings and column pairs on repositories of every product:
// extensions stored update-else-insert, blanks as NULL, the extension counts,
// the columns without a mapping, and the three deletes of column pairs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelcolumn.h"
#include "tlymrdo/tables/ostrelcolumncmp.h"
#include "tlymrdo/tests/tables/plainsql.h"

using rdotest::PlainSqlTest;

namespace {

// The tests write through table objects bound to m_tr and check what was stored with plain SQL, so
// a fault shared by a class's reads and writes would still show. Rows written by a table object
// are committed before Count or Scalar looks at them.
class ColumnTest : public PlainSqlTest {
 protected:
  // Keeps the order of the rows, so comparing with a vector checks the sort as well as the
  // content. The indicator is not looked at, so this suits results without a NULL ext.
  std::vector<std::string> Exts(CDOstrelColumn& t) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < t.RowCount(); ++i) out.push_back(t.GetRow(i)->ext);
    return out;
  }
  std::vector<std::string> Names(CDOstrelColumn& t) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < t.RowCount(); ++i) out.push_back(t.GetRow(i)->column_name);
    return out;
  }
};

}  // namespace

TEST_P(ColumnTest, UpdateExtInsertsThenUpdatesAndStoresBlanksAsNull) {
  CDOstrelColumn t(m_tr.get());
  ASSERT_EQ(t.UpdateExt("DATA", 5, "photo", "jpg"), 0) << AllMessages();
  // The first call found nothing to update and went on to the insert.
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelColumn::InsertID), 1u);
  ASSERT_EQ(t.UpdateExt("DATA", 5, "photo", "png"), 0) << AllMessages();
  // The count runs on over the object's life, so staying at 1 shows that the second call was an
  // update alone.
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelColumn::InsertID), 1u);
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + blank + "'");
    // The empty text goes to memo and the three spaces to notes. Two names give two rows, so each
    // kind of blank passes through the insert.
    ASSERT_EQ(t.UpdateExt("DATA", 5, blank[0] ? "notes" : "memo", blank), 0) << AllMessages();
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  t.ClearTransObject();
  EXPECT_EQ(Scalar("select ext from ostrel_column where column_name = 'photo'"), "png");
  // Count takes the text after "from", where clause included; the two rows are memo and notes.
  EXPECT_EQ(Count("ostrel_column where ext is null and rs_oid = 5"), 2);
  EXPECT_EQ(Count("ostrel_column"), 3);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ColumnTest, RetrievesComeBackInTheirOrder) {
  // Seven columns over two kinds; f has no extension and the SCHEMA row repeats the name a of
  // rs_oid 1.
  Exec("insert into ostrel_column (cmp_type_cd, rs_oid, column_name, ext) values "
       "('DATA', 1, 'a', 'txt'), ('DATA', 1, 'b', 'xml'), ('DATA', 2, 'c', 'xml'), ('DATA', 2, 'd', 'csv'),"
       "('DATA', 3, 'e', 'csv'), ('SCHEMA', 1, 'a', 'xml'), ('DATA', 3, 'f', null)");
  // One mapping of rs_oid 1 towards 9: column a has one, b has none.
  Exec("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other, column_name_other) values "
       "('DATA', 1, 'a', 9, 'z'), ('DATA', 1, 'b', 8, 'y')");
  CDOstrelColumn t(m_tr.get());
  uint64_t n = 0;
  bool canceled = false;
  // The SCHEMA row counts too: without it xml and csv would tie at 2 and csv would come first. The
  // NULL of column f makes no entry.
  ASSERT_EQ(t.RetrieveExts(n, canceled), 0) << AllMessages();
  // xml 3, csv 2, txt 1: most used first, equal counts by extension.
  EXPECT_EQ(Exts(t), (std::vector<std::string>{"xml", "csv", "txt"}));
  ASSERT_EQ(t.Retrieve("DATA", 1, n), 0);
  // Columns a and b; the SCHEMA row of the same rs_oid stays out.
  EXPECT_EQ(n, 2u);
  // Column b is mapped, but towards 8, so it still counts as unmapped for 9.
  ASSERT_EQ(t.RetrieveExtNoColumCmp("DATA", 1, 9, n), 0) << AllMessages();
  EXPECT_EQ(Names(t), std::vector<std::string>{"b"});
  // Column f of rs_oid 3 carries no extension.
  ASSERT_EQ(t.RetrieveExtNoColumCmp("DATA", 3, 9, n), 0);
  EXPECT_EQ(Names(t), std::vector<std::string>{"e"});
  EXPECT_EQ(t.Retrieve("DATA", 77, n), SQL_NO_DATA);
  t.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ColumnTest, DeleteRemovesEveryColumnOfTheResultSetOnly) {
  Exec("insert into ostrel_column (cmp_type_cd, rs_oid, column_name, ext) values "
       "('DATA', 1, 'a', 'txt'), ('SCHEMA', 1, 'b', 'xml'), ('DATA', 2, 'a', 'xml')");
  CDOstrelColumn t(m_tr.get());
  int64_t count = 0;
  EXPECT_EQ(t.Delete(1, count), 0) << AllMessages();
  // One DATA and one SCHEMA row: this delete takes no kind.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(t.Delete(1, count), SQL_NO_DATA);
  // The count is set even when nothing matched, so the 2 of the first call does not linger.
  EXPECT_EQ(count, 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  t.ClearTransObject();
  EXPECT_EQ(Count("ostrel_column"), 1);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ColumnTest, EachColumnPairDeleteRemovesExactlyItsRows) {
  const char* rows =
      "insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other, column_name_other) values "
      "('DATA', 1, 'a', 2, 'a'), ('DATA', 2, 'a', 1, 'a'), ('SCHEMA', 1, 'a', 2, 'a'), ('DATA', 3, 'a', 1, 'a'),"
      "('DATA', 4, 'a', 5, 'a'), ('SCHEMA', 2, 'a', 1, 'a')";
  struct Case {
    const char* what;
    // Takes the table object so that a case can call either Delete overload or run a statement on
    // a row it fills.
    std::function<int16_t(CDOstrelColumnCmp&)> run;
    // The rows left, as rs_oid/rs_oid_other/kind.
    long left;
    const char* gone;  // a where clause that must match nothing afterwards
  };
  // Of the six rows, five have 1 on a side, which leaves 4-5. The ordered pair 1-2 exists as DATA
  // and SCHEMA, which leaves four. One kind both ways takes DATA 1-2 and DATA 2-1, which also
  // leaves four, but different ones, and the where clause tells these apart.
  const Case cases[] = {
      {"either side", [](CDOstrelColumnCmp& t) { return t.Delete(1); }, 1, "rs_oid = 1 or rs_oid_other = 1"},
      {"ordered pair, all kinds", [](CDOstrelColumnCmp& t) { return t.Delete(1, 2); }, 4,
       "rs_oid = 1 and rs_oid_other = 2"},
      {"one kind, both ways",
       [](CDOstrelColumnCmp& t) {
         auto* r = t.AddRow();
         t.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, "DATA");
         // The row names the pair in one direction; the statement itself covers 2-1 as well.
         t.SetCol(r->ind_rs_oid, r->rs_oid, 1);
         t.SetCol(r->ind_rs_oid_other, r->rs_oid_other, 2);
         t.SetRowStatus(r, ROW_STATUS::Delete);
         t.SetAllowSQLNoDataFound(r, true);
         int64_t affected = 0;
         return static_cast<int16_t>(t.Update(affected, CDOstrelColumnCmp::DeletePairKindBothWaysID));
       },
       4, "cmp_type_cd = 'DATA' and rs_oid in (1, 2) and rs_oid_other in (1, 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same six rows, as the counts left depend on it.
    Exec("delete from ostrel_column_cmp");
    Exec(rows);
    CDOstrelColumnCmp t(m_tr.get());
    // Nothing to delete is 100 on every product, and no error.
    EXPECT_EQ(t.Delete(99), SQL_NO_DATA);
    // Side 1 alone is no match: three rows have it as the other side, none of them with 99.
    EXPECT_EQ(t.Delete(99, 1), SQL_NO_DATA);
    int16_t rc = c.run(t);
    // 1 is ODBC's success with information, which is no failure.
    EXPECT_TRUE(rc == 0 || rc == 1) << rc << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    t.ClearTransObject();
    // The number left catches a delete that takes too much, the where clause one that takes the
    // wrong rows.
    EXPECT_EQ(Count("ostrel_column_cmp"), c.left);
    EXPECT_EQ(Count(std::string("ostrel_column_cmp where ") + c.gone), 0);
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ColumnTest, AMappingDeletedByStatusNeedsItsWholeKey) {
  Exec("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other, column_name_other) values "
       "('DATA', 1, 'a', 2, 'b'), ('DATA', 1, 'c', 2, 'd')");
  CDOstrelColumnCmp t(m_tr.get());
  // A new row starts with empty key texts and rs_oid_other 0: alone, rs_oid matches nothing.
  auto* partial = t.AddRow();
  // An indicator of 0 means a text of length zero, not NULL, while rs_oid does start as NULL and
  // has to be set.
  EXPECT_EQ(partial->ind_cmp_type_cd, 0);
  EXPECT_EQ(partial->ind_rs_oid, SQL_NULL_DATA);
  t.SetCol(partial->ind_rs_oid, partial->rs_oid, 1);
  t.SetRowStatus(partial, ROW_STATUS::Delete);
  // This row will find nothing, so it needs the allowance. The full row below goes without it,
  // because it has to find its mapping.
  t.SetAllowSQLNoDataFound(partial, true);
  auto* full = t.AddRow();
  t.SetCol(full->ind_cmp_type_cd, full->cmp_type_cd, "DATA");
  t.SetCol(full->ind_rs_oid, full->rs_oid, 1);
  t.SetCol(full->ind_column_name, full->column_name, "a");
  t.SetCol(full->ind_rs_oid_other, full->rs_oid_other, 2);
  t.SetRowStatus(full, ROW_STATUS::Delete);
  int64_t affected = 0;
  EXPECT_EQ(t.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  t.ClearTransObject();
  // Had the partial row matched on rs_oid alone, c would be gone too.
  EXPECT_EQ(Count("ostrel_column_cmp"), 1);
  EXPECT_EQ(Scalar("select column_name from ostrel_column_cmp"), "c");
}

RDO_INSTANTIATE(ColumnTest);
