// The result-set pairs table on repositories of every product: new rows and
// their defaults, a pair read with its mirror, the script-generation read,
// one-setting updates and the deletes of one pair, of a result set's pairs
// and of a row marked deleted.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/tables/ostrelresultsetxref.h"
#include "tlymrdo/tests/tables/pairfixture.h"

using XRef = CDOstrelResultSetXRef;
using ResultSetXRefRow = XRef::tagBUF;

namespace {

class ResultSetXRefTest : public rdotest::ThreeResultSetsTest {};

}  // namespace

TEST_P(ResultSetXRefTest, ANewRowInheritsEverythingAndOrdersByDefault) {
  const int32_t cmp = NewComparison();
  // No fill function is passed, so only the three ids are set here and the other values checked
  // below are defaults.
  ASSERT_TRUE(NewXRef(m_a, m_b, cmp));
  ASSERT_EQ(m_tr->Commit(), 0);
  XRef x(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(x.Retrieve(m_a, m_b, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const ResultSetXRefRow* r = x.GetRow(0);
  EXPECT_EQ(r->cmprsn_oid, cmp);
  // A new row inherits these settings, so the flags are 1 while a setting's own value, such as
  // commit_interval below, is still NULL.
  for (int16_t flag : {r->commit_interval_inherit, r->error_limit_inherit, r->keep_row_limit_new_inherit,
                       r->sync_item_existing_rows_inhrt, r->sync_item_fk_constraint_inhrt,
                       r->sync_item_identitycol_inherit, r->inline_upd_mask_inherit, r->gen_max_row_per_insert_inherit,
                       r->max_write_thread_count_inherit})
    EXPECT_EQ(flag, 1);
  EXPECT_EQ(Trim(r->order_by_clause_cd), "OBCYES");
  EXPECT_EQ(r->ind_upd_ind, SQL_NULL_DATA);
  EXPECT_EQ(r->ind_commit_interval, SQL_NULL_DATA);
  // ctrl_ins_dtm comes from the schema, the other two from the connection.
  EXPECT_NE(r->audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  EXPECT_NE(r->audit.ind_ctrl_upd_dtm, SQL_NULL_DATA);
  EXPECT_EQ(std::string(r->audit.ctrl_usr_id), ServerUser());
}

TEST_P(ResultSetXRefTest, APairIsReadWithItsMirrorAndOneResultSetWithItselfAlone) {
  ASSERT_GT(NewPair(m_a, m_b), 0);
  // With the same key on both sides NewPair writes a single row, because the mirror of (c, c) is
  // the row itself.
  ASSERT_GT(NewPair(m_c, m_c), 0);
  const int32_t lone = NewComparison();
  ASSERT_TRUE(NewXRef(m_a, m_c, lone));  // no mirror (c, a)
  ASSERT_EQ(m_tr->Commit(), 0);
  struct Case {
    const char* what;
    int32_t a, b;
    int16_t rc;
    uint64_t count;  // rows held and reported
    int selects;     // executions of the select: the mirror is looked for only after a first row
  };
  // For (a, c) the first select finds a row and the second finds no (c, a): the call returns
  // SQL_NO_DATA but still holds and reports the one row. For (c, a) the first select finds nothing
  // and the second is not run. A caller therefore cannot take SQL_NO_DATA to mean that no row is
  // held.
  const Case cases[] = {
      {"pair and mirror", m_a, m_b, 0, 2, 2},
      {"mirror first", m_b, m_a, 0, 2, 2},
      {"one result set on both sides", m_c, m_c, 0, 1, 1},
      {"missing mirror", m_a, m_c, SQL_NO_DATA, 1, 2},
      {"missing pair", m_c, m_a, SQL_NO_DATA, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case starts the execution count at zero, so the number of selects
    // belongs to this case alone.
    XRef x(m_tr.get());
    uint64_t n = 99;
    EXPECT_EQ(x.RetrieveRows(c.a, c.b, n), c.rc);
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(x.RowCount(), c.count);
    EXPECT_EQ(x.GetStmtExecuteCount(XRef::SelectID), static_cast<uint64_t>(c.selects));
    // The row asked for comes first and its mirror second, whichever of the two was inserted
    // first.
    if (x.RowCount() >= 1) {
      EXPECT_EQ(x.GetRow(0)->rs_oid, c.a);
      EXPECT_EQ(x.GetRow(0)->rs_oid_other, c.b);
    }
    if (x.RowCount() == 2) {
      EXPECT_EQ(x.GetRow(1)->rs_oid, c.b);
      EXPECT_EQ(x.GetRow(1)->rs_oid_other, c.a);
    }
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ResultSetXRefTest, TheScriptGenerationReadLeavesOtherColumnsAtTheirDefaults) {
  const int32_t cmp = NewComparison();
  // The stored values differ from the defaults on purpose: error_limit_inherit is 0 where the
  // default is 1, and the order-by mode is OBCNO where the default is OBCYES. Otherwise a column
  // that was not read could not be told from one that was.
  ASSERT_TRUE(NewXRef(m_a, m_b, cmp, [](XRef& x, ResultSetXRefRow* r) {
    x.SetCol(r->ind_upd_ind, r->upd_ind, int16_t{1});
    x.SetCol(r->ind_error_limit_inherit, r->error_limit_inherit, int16_t{0});
    x.SetCol(r->ind_gen_max_row_per_insert, r->gen_max_row_per_insert, 250);
    x.SetCol(r->ind_gen_max_row_per_insert_inherit, r->gen_max_row_per_insert_inherit, int16_t{0});
    x.SetCol(r->ind_order_by_clause_cd, r->order_by_clause_cd, "OBCNO");
  }));
  ASSERT_EQ(m_tr->Commit(), 0);
  XRef x(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(x.RetrieveGenScript(m_a, m_b, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const ResultSetXRefRow* r = x.GetRow(0);
  EXPECT_EQ(r->cmprsn_oid, cmp);
  EXPECT_EQ(r->gen_max_row_per_insert, 250);
  EXPECT_EQ(r->gen_max_row_per_insert_inherit, 0);
  // The server holds 1 for upd_ind, 0 for error_limit_inherit and OBCNO for the order-by mode, so
  // these three results are the row's defaults and not stored values. Code that needs the real
  // settings has to use the full read.
  EXPECT_EQ(r->ind_upd_ind, SQL_NULL_DATA);
  EXPECT_EQ(r->error_limit_inherit, 1);
  EXPECT_EQ(Trim(r->order_by_clause_cd), "OBCYES");
  // The full read has them.
  ASSERT_EQ(x.Retrieve(m_a, m_b, n), 0);
  // The second read puts its own row at index 0, so the row is fetched again and the older pointer
  // r is not used.
  EXPECT_EQ(x.GetRow(0)->upd_ind, 1);
  EXPECT_EQ(Trim(x.GetRow(0)->order_by_clause_cd), "OBCNO");
}

TEST_P(ResultSetXRefTest, EachSettingIsWrittenAloneToItsOwnDirection) {
  ASSERT_GT(NewPair(m_a, m_b), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  struct Case {
    int id;
    const char* column;
    std::string value;  // as the server gives it back
  };
  // The order matters to the loop below, which expects the next entry's column to be still NULL. A
  // new entry needs a column that is NULL after NewPair and a matching SetCol call below, with the
  // same value.
  const Case cases[] = {
      {XRef::UpdateUpdIndID, "upd_ind", "1"},
      {XRef::UpdateUpdWclKeyCdID, "upd_wcl_key_cd", "PKIFA"},
      {XRef::UpdateCommitIntervalID, "commit_interval", "500"},
      {XRef::UpdateErrorLimitID, "error_limit", "7"},
      {XRef::UpdateSyncItemDeleteIndID, "sync_item_delete_ind", "1"},
      {XRef::UpdateSyncItemInsertIndID, "sync_item_insert_ind", "1"},
      {XRef::UpdateSyncItemUpdateIndID, "sync_item_update_ind", "1"},
      {XRef::UpdateSyncItemExistingRowsID, "sync_item_existing_rows_cd", "ERTRUNC"},
      {XRef::UpdateSyncItemFkConstraintID, "sync_item_fk_constraint_cd", "FKDROPIF"},
      {XRef::UpdateSyncItemIdentitycolID, "sync_item_identitycol_cd", "IDCOLRIF"},
      {XRef::UpdateSyncItemPreScriptOidID, "sync_item_pre_script_oid", "31"},
      {XRef::UpdateSyncItemPostScriptOidID, "sync_item_post_script_oid", "32"},
      {XRef::UpdateInlineUpdMaskID, "inline_upd_mask_cd", "IUMID"},
      {XRef::UpdateGenMaxRowPerInsertID, "gen_max_row_per_insert", "100"},
      {XRef::UpdateMaxWriteThreadCountID, "max_write_thread_count", "4"},
      {XRef::UpdateSqlCharRtrimCdID, "sql_char_rtrim_cd", "RTRIMALL"},
      {XRef::UpdateUpdSqlCharRtrimCdID, "upd_sql_char_rtrim_cd", "RTRIMCOL"},
  };
  XRef x(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(x.RetrieveRows(m_a, m_b, n), 0);
  // RetrieveRows puts (a, b) at index 0 and its mirror at index 1, so the changes below belong to
  // the direction from a to b.
  ResultSetXRefRow* r = x.GetRow(0);
  // Every setting changes in memory; each statement writes its own.
  x.SetCol(r->ind_upd_ind, r->upd_ind, int16_t{1});
  x.SetCol(r->ind_upd_wcl_key_cd, r->upd_wcl_key_cd, "PKIFA");
  x.SetCol(r->ind_commit_interval, r->commit_interval, 500);
  // This flag has no entry of its own in the cases; it is written along with one of the listed
  // statements, which the check after the loop confirms.
  x.SetCol(r->ind_commit_interval_inherit, r->commit_interval_inherit, int16_t{0});
  x.SetCol(r->ind_error_limit, r->error_limit, 7);
  x.SetCol(r->ind_sync_item_delete_ind, r->sync_item_delete_ind, int16_t{1});
  x.SetCol(r->ind_sync_item_insert_ind, r->sync_item_insert_ind, int16_t{1});
  x.SetCol(r->ind_sync_item_update_ind, r->sync_item_update_ind, int16_t{1});
  x.SetCol(r->ind_sync_item_existing_rows_cd, r->sync_item_existing_rows_cd, "ERTRUNC");
  x.SetCol(r->ind_sync_item_fk_constraint_cd, r->sync_item_fk_constraint_cd, "FKDROPIF");
  x.SetCol(r->ind_sync_item_identitycol_cd, r->sync_item_identitycol_cd, "IDCOLRIF");
  x.SetCol(r->ind_sync_item_pre_script_oid, r->sync_item_pre_script_oid, 31);
  x.SetCol(r->ind_sync_item_post_script_oid, r->sync_item_post_script_oid, 32);
  x.SetCol(r->ind_inline_upd_mask_cd, r->inline_upd_mask_cd, "IUMID");
  x.SetCol(r->ind_gen_max_row_per_insert, r->gen_max_row_per_insert, 100);
  x.SetCol(r->ind_max_write_thread_count, r->max_write_thread_count, int16_t{4});
  x.SetCol(r->ind_sql_char_rtrim_cd, r->sql_char_rtrim_cd, "RTRIMALL");
  x.SetCol(r->ind_upd_sql_char_rtrim_cd, r->upd_sql_char_rtrim_cd, "RTRIMCOL");
  // No listed statement writes this column, so OBCNO stays in memory and the server still holds
  // OBCYES at the end.
  x.SetCol(r->ind_order_by_clause_cd, r->order_by_clause_cd, "OBCNO");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.column);
    int64_t affected = 0;
    // The statement id alone picks what is written; r holds all the changes from the first pass
    // on.
    ASSERT_EQ(x.UpdateRow(affected, r, c.id, 0x2), 0) << AllMessages();
    // XRefValue shows committed data, so each setting is committed before it is compared.
    ASSERT_EQ(m_tr->Commit(), 0);
    EXPECT_EQ(Trim(XRefValue(c.column, m_a, m_b).c_str()), c.value);
    // The mirror keeps its value, and the next setting is not written yet.
    EXPECT_EQ(XRefValue(c.column, m_b, m_a), "<null>");
    // The last entry has no next one to look at.
    if (i + 1 < std::size(cases)) {
      EXPECT_EQ(XRefValue(cases[i + 1].column, m_a, m_b), "<null>");
    }
  }
  EXPECT_EQ(XRefValue("commit_interval_inherit", m_a, m_b), "0");
  EXPECT_EQ(XRefValue("commit_interval_inherit", m_b, m_a), "1");
  // Only the insert writes the order-by mode.
  EXPECT_EQ(Trim(XRefValue("order_by_clause_cd", m_a, m_b).c_str()), "OBCYES");
  EXPECT_EQ(XRefValue("ctrl_usr_id", m_a, m_b), ServerUser());
}

TEST_P(ResultSetXRefTest, DeletingAResultSetsPairsTakesEveryPairItStandsIn) {
  ASSERT_GT(NewPair(m_a, m_b), 0);
  ASSERT_GT(NewPair(m_c, m_a), 0);
  ASSERT_GT(NewPair(m_b, m_c), 0);
  XRef x(m_tr.get());
  EXPECT_EQ(x.Delete(m_a), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  // Six rows exist before the delete. Key a stands in (a, b), (b, a), (c, a) and (a, c), on either
  // side, which leaves (b, c) and (c, b).
  EXPECT_EQ(Count("select count(*) from ostrel_resultset_xref"), 2);
  EXPECT_EQ(Count("select count(*) from ostrel_resultset_xref where rs_oid = " + std::to_string(m_a) +
                  " or rs_oid_other = " + std::to_string(m_a)),
            0);
  // Nothing left to delete is no error.
  EXPECT_EQ(x.Delete(m_a), SQL_NO_DATA);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ResultSetXRefTest, DeletingOneOrderedPairTakesExactlyThatRow) {
  ASSERT_GT(NewPair(m_a, m_b), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  XRef x(m_tr.get());
  int64_t count = -5;
  // With two keys and a count, Delete takes one ordered row; with a single key, as in the test
  // before, it takes every row that key stands in.
  EXPECT_EQ(x.Delete(m_a, m_b, count), 0) << AllMessages();
  EXPECT_EQ(count, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(XRefValue("rs_oid", m_a, m_b), "<none>");
  EXPECT_EQ(XRefValue("rs_oid", m_b, m_a), std::to_string(m_b));
  // A negative id is NULL: no row matches, and the write says so.
  EXPECT_EQ(x.Delete(-1, m_a, count), SQL_NO_DATA);
  // The count is set to 0 when nothing matches, so the 1 from the call before does not linger.
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(HasMessage(Errors(), "Error deleting from ostrel_resultset_xref. No row was found\nrs_oid: Null\n"
                                   "rs_oid_other: " + std::to_string(m_a)))
      << AllMessages();
}

// A row marked deleted and written by its status takes its own pair only:
// neither its mirror nor the result set's pairs in other comparisons.
TEST_P(ResultSetXRefTest, ARowDeletedByStatusTakesItsOwnPairOnly) {
  ASSERT_GT(NewPair(m_a, m_b), 0);
  ASSERT_GT(NewPair(m_a, m_c), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  XRef x(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(x.RetrieveRows(m_a, m_b, n), 0);
  // DeleteRow only marks the row in memory; the delete reaches the server with Update below.
  ASSERT_EQ(x.DeleteRow(0), 0);
  int64_t affected = 0;
  EXPECT_EQ(x.Update(affected), 0) << AllMessages();
  // The mirror was loaded too, but it is neither marked nor changed, so Update leaves it alone and
  // reports one row.
  EXPECT_EQ(affected, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(XRefValue("rs_oid", m_a, m_b), "<none>");
  EXPECT_EQ(XRefValue("rs_oid", m_b, m_a), std::to_string(m_b));
  // Two pairs make four rows and one is gone. Had the delete gone by result set a alone, no row
  // would be left, because a stands in all four.
  EXPECT_EQ(Count("select count(*) from ostrel_resultset_xref"), 3);
}

RDO_INSTANTIATE(ResultSetXRefTest);
