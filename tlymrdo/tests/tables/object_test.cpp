// Objects, object patterns and pattern filters on repositories of every
// product: the lookup for every combination of NULL naming parts, duplicates,
// the ignore flag, pattern writes and the copy of selected filters.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/tables/ostrelobject.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelobjectpattern.h"
#include "tlymrdo/tables/ostrelobjectpatternfilter.h"
#include "tlymrdo/tests/tables/plainsql.h"

using rdotest::PlainSqlTest;

namespace {

// Adds one helper for writing objects to the plain SQL fixture, so the tests can write a row
// through the table class and then check it with a count that does not go through that class.
class ObjectTest : public PlainSqlTest {
 protected:
  // Writes one object of ds_oid 4 and returns the result of UpdateRow. It neither commits nor sets
  // object_ignore_ind, so each test commits for itself, and the lookup test expects the flag to be
  // 0 in every row written here.
  int16_t Insert(CDOstrelObject& t, int32_t rsOid, const char* cat, const char* schem, const char* name,
                 const char* sig) {
    auto* r = t.AddRow();
    t.SetCol(r->ind_rs_oid, r->rs_oid, rsOid);
    t.SetCol(r->ind_ds_oid, r->ds_oid, 4);
    t.SetCol(r->ind_rs_type_cd, r->rs_type_cd, "TABLE");
    t.SetCol(r->ind_object_cat, r->object_cat, cat);
    t.SetCol(r->ind_object_schem, r->object_schem, schem);
    t.SetCol(r->ind_object_name, r->object_name, name);
    t.SetCol(r->ind_object_sig, r->object_sig, sig);
    t.SetCol(r->ind_object_subtype, r->object_subtype, "TABLE");
    int64_t affected = 0;
    return t.UpdateRow(affected, r, 0);
  }
};

}  // namespace

TEST_P(ObjectTest, LookupFindsTheRowOfEachNullCombination) {
  struct Case {
    const char* cat;
    const char* schem;
    const char* sig;
    int id;
  };
  // The id is the number of the lookup statement meant for the combination. It counts up from 1,
  // adding 4 without a catalog, 2 without a schema and 1 without a signature: only the schema
  // missing gives 1 + 2 = 3, and all three missing give 8.
  const Case cases[] = {
      {"c", "s", "g", 1}, {"c", "s", "", 2}, {"c", "", "g", 3}, {"c", "", "", 4},
      {"", "s", "g", 5},  {"", "s", "", 6},  {"", "", "g", 7},  {nullptr, nullptr, nullptr, 8},
  };
  CDOstrelObject t(m_tr.get());
  // The rows get rs_oid 11 to 18, apart from the statement ids 1 to 8, so the two cannot be mixed
  // up. The second loop starts from 10 again to walk the same rows.
  int32_t rsOid = 10;
  for (const Case& c : cases) ASSERT_EQ(Insert(t, ++rsOid, c.cat, c.schem, "orders", c.sig), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_object where object_ignore_ind = 0"), 8);
  // These are the rows of ids 5 to 8.
  EXPECT_EQ(Count("ostrel_object where object_cat is null"), 4);
  rsOid = 10;
  for (const Case& c : cases) {
    ++rsOid;
    SCOPED_TRACE(c.id);
    // Starts as true, so the false expected below must have been written by the lookup.
    bool ignore = true;
    EXPECT_EQ(t.GetRsOid(4, c.cat, c.schem, "orders", c.sig, ignore), rsOid);
    EXPECT_FALSE(ignore);
    // All cases share t, so a count of exactly 1 shows that this combination ran its own statement
    // and that no earlier case ran it. The misses below come after the loop because they would
    // raise the count of statement 1.
    EXPECT_EQ(t.GetStmtExecuteCount(c.id), 1u);
  }
  bool ignore = false;
  // Another ds_oid and another letter case of the name both miss. A miss is -1 and leaves no error
  // message.
  EXPECT_EQ(t.GetRsOid(5, "c", "s", "orders", "g", ignore), -1);
  EXPECT_EQ(t.GetRsOid(4, "c", "s", "Orders", "g", ignore), -1);
  t.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ObjectTest, ADuplicateKeyGivesTheFirstRowAndSaysSo) {
  // Both rows have the same logical key and differ only in rs_oid and the ignore flag, so the flag
  // tells which of them the lookup took.
  Exec("insert into ostrel_object (rs_oid, ds_oid, object_schem, object_name, object_ignore_ind) values "
       "(1, 4, 'app', 'orders', 1), (2, 4, 'app', 'orders', 0)");
  CDOstrelObject t(m_tr.get());
  bool ignore = false;
  int32_t got = t.GetRsOid(4, nullptr, "app", "orders", nullptr, ignore);
  // Either row may come first. The flag must come from the same row as the id: 1 goes with true, 2
  // with false.
  EXPECT_TRUE(got == 1 || got == 2) << got;
  EXPECT_EQ(ignore, got == 1);
  auto errors = Messages(MSGTYPE::ERR);
  ASSERT_EQ(errors.size(), 1u) << AllMessages();
  EXPECT_NE(errors[0].find("More than one row was returned when looking up object in repository\nFirst value (rs_oid " +
                           std::to_string(got) + ") will be used\nLogical object key:\nDs oid: 4\nobject cat: Null\n"
                           "object schema: app\nobject name: orders\nobject sig: Null"),
            std::string::npos)
      << errors[0];
  // The statement is usable again at once.
  EXPECT_EQ(t.GetRsOid(4, nullptr, "app", "none", nullptr, ignore), -1);
  t.ClearTransObject();
}

TEST_P(ObjectTest, IgnoreFlagIsSetForExactlyOneRowAndReadBack) {
  CDOstrelObject t(m_tr.get());
  ASSERT_EQ(Insert(t, 1, nullptr, "app", "a", nullptr), 0);
  ASSERT_EQ(Insert(t, 2, nullptr, "app", "b", nullptr), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(t.UpdateIgnoreInd(2, true), 0) << AllMessages();
  // No row has rs_oid 3. An update that touches no row counts as a failure here, and its message
  // gives the row count.
  EXPECT_TRUE(QVSqlFailed(t.UpdateIgnoreInd(3, true)));
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_TRUE(HasError("Failed to update object ignore indicator. rs_oid: 3, rows updated: 0")) << AllMessages();
  uint64_t n = 0;
  ASSERT_EQ(t.RetrieveIgnoredObjects(4, n), 0);
  ASSERT_EQ(n, 1u);
  // This retrieve leaves rs_oid NULL in the held row, so a caller cannot take the key from it.
  EXPECT_EQ(t.GetRow(0)->ind_rs_oid, SQL_NULL_DATA);
  EXPECT_STREQ(t.GetRow(0)->object_name, "b");
  EXPECT_EQ(t.RetrieveIgnoredObjects(99, n), SQL_NO_DATA);
  t.ClearTransObject();
}

TEST_P(ObjectTest, HostileNamesAreLookedUpAsData) {
  // Each text is used for all four naming parts, so one that was read as SQL or as a parameter
  // name would miss its row or break the statement.
  const char* names[] = {"a'b", "';--", "x or 1=1", "\"q\"", "`b`", ":key_object_name", "caf\xc3\xa9"};
  CDOstrelObject t(m_tr.get());
  int32_t rsOid = 0;
  for (const char* n : names) ASSERT_EQ(Insert(t, ++rsOid, n, n, n, n), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  rsOid = 0;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    bool ignore = true;
    // The macro evaluates its arguments once, so rsOid moves on by one per name, in step with the
    // inserts.
    EXPECT_EQ(t.GetRsOid(4, n, n, n, n, ignore), ++rsOid);
  }
  t.ClearTransObject();
}

TEST_P(ObjectTest, PatternsInsertUpdateOneColumnAndDelete) {
  CDOstrelObjectPattern p;
  p.SetTransObject(m_tr.get());
  auto* r = p.AddRow();
  p.SetCol(r->ind_rs_oid, r->rs_oid, 8);
  p.SetCol(r->ind_ds_oid, r->ds_oid, 4);
  p.SetCol(r->ind_object_schem, r->object_schem, "app");
  p.SetCol(r->ind_object_name, r->object_name, "ord%");
  int64_t affected = 0;
  ASSERT_EQ(p.UpdateRow(affected, r, 0), 0) << AllMessages();
  p.SetCol(r->ind_object_cat, r->object_cat, "db");
  // The new name is set in the held row but must not reach the table, because the statement chosen
  // next writes the catalog alone. That is why the count below still looks for 'ord%'.
  p.SetCol(r->ind_object_name, r->object_name, "x%");
  ASSERT_EQ(p.UpdateRow(affected, r, CDOstrelObjectPattern::UpdateObjectCatID, 0), 0) << AllMessages();
  p.SetCol(r->ind_new_1_rs_oid, r->new_1_rs_oid, 20);
  p.SetCol(r->ind_new_2_rs_oid, r->new_2_rs_oid, 21);
  ASSERT_EQ(p.UpdateRow(affected, r, CDOstrelObjectPattern::UpdateNewRsOidsID, 0), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_object_pattern where object_cat = 'db' and object_name = 'ord%' and new_2_rs_oid = 21"), 1);
  // A changed row has no statement by status.
  p.SetModified(r, true);
  // Update without a statement id chooses by row status, and a modified pattern has none to
  // choose. Changes have to name their statement, as the two UpdateRow calls above do.
  EXPECT_TRUE(QVSqlFailed(p.Update(affected)));
  m_tr->Rollback();
  p.ResetRows();
  auto* d = p.AddRow();
  // The key is enough for a delete.
  p.SetCol(d->ind_rs_oid, d->rs_oid, 8);
  p.SetRowStatus(d, ROW_STATUS::Delete);
  ASSERT_EQ(p.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  p.ClearTransObject();
  EXPECT_EQ(Count("ostrel_object_pattern"), 0);
}

TEST_P(ObjectTest, FiltersCopyOnlySelectedRowsAndRetrieveAddsToWhatIsHeld) {
  CDOstrelObjectPatternFilter f(m_tr.get());
  f.AddTableTypeFilter(1, "TABLE");
  f.AddTableTypeFilter(1, "VIEW");
  f.AddTableTypeFilter(1, std::string(70, 'x').c_str());
  // The 70 characters are already cut to 60 in the held row, before anything is written.
  EXPECT_EQ(std::string(f.GetRow(2)->object_subtype), std::string(60, 'x'));
  auto* view = f.GetRow(1);
  int64_t affected = 0;
  ASSERT_EQ(f.Update(affected), 0) << AllMessages();
  f.ResetUpdates(true);
  // Deselects VIEW, which leaves two of the three filters for the copy.
  f.SetCol(view->ind_select_ind, view->select_ind, int16_t{0});
  f.SetModified(view, true);
  ASSERT_EQ(f.Update(affected), 0) << AllMessages();
  // The target comes first and the source second: the filters of 1 are copied to 2.
  ASSERT_EQ(f.Duplidate(2, 1), 0) << AllMessages();
  // A source without filters is no error and gives 0, not SQL_NO_DATA.
  EXPECT_EQ(f.Duplidate(3, 99), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_object_pattern_filter where rs_oid = 2"), 2);
  EXPECT_EQ(Count("ostrel_object_pattern_filter where rs_oid = 2 and object_subtype = 'VIEW'"), 0);
  EXPECT_EQ(Count("ostrel_object_pattern_filter where rs_oid = 2 and ctrl_usr_id is not null"), 2);
  f.ResetRows();
  uint64_t n = 0;
  ASSERT_EQ(f.Retrieve(2, n), 0);
  ASSERT_EQ(f.Retrieve(2, n), 0);
  // Two filters read twice make four held rows, so a caller who wants a fresh list has to call
  // ResetRows first.
  EXPECT_EQ(f.RowCount(), 4u);
  // Deleting a node: a row holding only rs_oid, all filters in one statement.
  f.ResetRows();
  auto* d = f.AddRow();
  f.SetCol(d->ind_rs_oid, d->rs_oid, 1);
  f.SetRowStatus(d, ROW_STATUS::Delete);
  f.SetAllowSQLNoDataFound(d, true);
  ASSERT_EQ(f.Update(affected, CDOstrelObjectPatternFilter::DeleteByRsOidID), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  f.ClearTransObject();
  // The one held row removed all three filters of rs_oid 1. The two copies under rs_oid 2 stay.
  EXPECT_EQ(Count("ostrel_object_pattern_filter"), 2);
}

RDO_INSTANTIATE(ObjectTest);
