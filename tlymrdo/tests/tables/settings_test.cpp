// The sync-script options of a pair and the identity settings of a table on
// repositories of every product: inserts, whole-row and one-column updates,
// NULLs kept and written, deletes and absent rows.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/tables/ostrelgeneratesyncscript.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostreltableident.h"
#include "tlymrdo/tests/tables/plainsql.h"

using rdotest::PlainSqlTest;
using Sync = CDOstrelGenerateSyncScript;
using TableIdent = CDOstrelTableIdent;

namespace {

// Checks two settings tables through their table objects and then through plain SQL, so that what
// an object believes it wrote is compared with what is stored. A test fills a row with SetCol,
// writes it with UpdateRow or Update on m_tr and commits before it counts the stored rows. One
// table writes its options as a whole row, the other has a statement for each column, and the
// tests pin down that difference. Each test detaches its table object with ClearTransObject before
// the object goes out of scope.
class SettingsTest : public PlainSqlTest {};

}  // namespace

TEST_P(SettingsTest, SyncOptionsInsertAsHeldAndUpdateWholeRows) {
  {
    Sync t(m_tr.get());
    // Starts at 9 so that the zero below proves Retrieve sets the count even when it finds no row.
    uint64_t n = 9;
    EXPECT_EQ(t.Retrieve(4, 5, n), SQL_NO_DATA);
    EXPECT_EQ(n, 0u);
    auto* r = t.AddRow();
    t.SetCol(r->ind_rs_oid, r->rs_oid, 4);
    t.SetCol(r->ind_rs_oid_other, r->rs_oid_other, 5);
    t.SetCol(r->ind_gen_insert_ind, r->gen_insert_ind, int16_t{1});
    t.SetCol(r->ind_rows_per_insert_stmt, r->rows_per_insert_stmt, 100);
    t.SetCol(r->ind_encoding_cd, r->encoding_cd, "UTF8");
    // The 520 characters are compared in full after a fresh read, so a buffer or column that cut
    // the path would fail the test.
    t.SetCol(r->ind_work_folder_path, r->work_folder_path, std::string(520, 'w').c_str());
    t.SetCol(r->ind_output_file_path, r->output_file_path, "/tmp/o'ut.sql");
    int64_t affected = 0;
    // No statement is named here. The row is new, so UpdateRow has to choose the insert, which the
    // execute count confirms.
    ASSERT_EQ(t.UpdateRow(affected, r, 0), 0) << AllMessages();
    EXPECT_EQ(t.GetStmtExecuteCount(Sync::InsertID), 1u);
    ASSERT_EQ(m_tr->Commit(), 0);
    t.ClearTransObject();
  }
  // These two options were never set on the row, so the insert must store them as NULL and not as
  // 0.
  EXPECT_EQ(Count("ostrel_generate_sync_script where gen_delete_ind is null and tran_ind is null"), 1);
  EXPECT_EQ(Count("ostrel_generate_sync_script where ctrl_ins_dtm is not null and ctrl_upd_dtm is not null"), 1);
  Sync t(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(t.Retrieve(4, 5, n), 0);
  ASSERT_EQ(n, 1u);
  auto* r = t.GetRow(0);
  EXPECT_EQ(r->rows_per_insert_stmt, 100);
  EXPECT_EQ(std::string(r->work_folder_path), std::string(520, 'w'));
  EXPECT_STREQ(r->output_file_path, "/tmp/o'ut.sql");
  // Clearing an option and writing the row stores NULL: every option is written.
  t.SetColNull(r->ind_encoding_cd, r->encoding_cd);
  t.SetCol(r->ind_tran_ind, r->tran_ind, int16_t{1});
  t.SetModified(r, true);
  int64_t affected = 0;
  ASSERT_EQ(t.Update(affected), 0) << AllMessages();
  EXPECT_EQ(affected, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  t.ClearTransObject();
  // The 100 was only read, never set again, so finding it here shows that the whole-row update
  // carries retrieved values along with the changed ones.
  EXPECT_EQ(Count("ostrel_generate_sync_script where encoding_cd is null and tran_ind = 1 and "
                  "rows_per_insert_stmt = 100"),
            1);
  EXPECT_EQ(Scalar("select ctrl_usr_id from ostrel_generate_sync_script"), ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// The two rows mirror each other. Retrieve(1, 2) must match both columns in their given order: a
// match in either order would return 2 rows instead of 1.
TEST_P(SettingsTest, EachDirectionOfAPairHasItsOwnRow) {
  Exec("insert into ostrel_generate_sync_script (rs_oid, rs_oid_other) values (1, 2), (2, 1)");
  Sync t(m_tr.get());
  uint64_t n = 0;
  EXPECT_EQ(t.Retrieve(1, 2, n), 0);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(t.GetRow(0)->rs_oid_other, 2);
  t.ClearTransObject();
}

// Takes one identity row through its life: absent, inserted with two NULL settings, updated one
// column at a time, and deleted. The same in-memory row r serves for the insert and for each
// update.
TEST_P(SettingsTest, IdentitySettingsInsertWithNullsThenUpdateOneColumn) {
  TableIdent t(m_tr.get());
  uint64_t n = 9;
  // Starts as true so that the check below shows Retrieve clears it.
  bool canceled = true;
  EXPECT_EQ(t.Retrieve(12, n, canceled), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(canceled);
  // As the table comparison does: a row holding only rs_oid, then one property set.
  auto* r = t.AddRow();
  t.SetCol(r->ind_rs_oid, r->rs_oid, 12);
  t.SetCol(r->ind_ident_column_name, r->ident_column_name, "id");
  int64_t affected = 0;
  // The insert is named by its ID, and only the key and one setting are filled. The other two
  // settings must arrive as NULL.
  ASSERT_EQ(t.UpdateRow(affected, r, TableIdent::InsertID, 0), 0) << AllMessages();
  EXPECT_EQ(affected, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_table where rs_oid = 12 and ident_column_name = 'id' and ident_seq_schem is null and "
                  "ident_seq_name is null"),
            1);
  struct Case {
    int id;
    const char* column;
  };
  for (const Case& c : {Case{TableIdent::UpdateIdentSeqSchemID, "ident_seq_schem"},
                        Case{TableIdent::UpdateIdentSeqNameID, "ident_seq_name"},
                        Case{TableIdent::UpdateIdentColumnNameID, "ident_column_name"}}) {
    SCOPED_TRACE(c.column);
    // Every setting changes in memory; only the statement's column is written.
    t.SetCol(r->ind_ident_column_name, r->ident_column_name, "new_id");
    t.SetCol(r->ind_ident_seq_schem, r->ident_seq_schem, "app");
    t.SetCol(r->ind_ident_seq_name, r->ident_seq_name, "seq_x");
    // Puts the stored row back before each pass, while r keeps the new values. Without this, a
    // column written in an earlier pass would still be counted in the next one.
    Exec("update ostrel_table set ident_column_name = 'id', ident_seq_schem = null, ident_seq_name = null");
    ASSERT_EQ(t.UpdateRow(affected, r, c.id, 0), 0) << AllMessages();
    EXPECT_EQ(affected, 1);
    ASSERT_EQ(m_tr->Commit(), 0);
    EXPECT_EQ(Count(std::string("ostrel_table where ") + c.column + " is not null"), 1);
    // Adds up the changed columns, which must be exactly one. The pass for ident_seq_schem gives 1
    // + 0 + 0, the pass for ident_column_name 0 + 0 + 1. The name is compared with 'new_id'
    // because the reset leaves it as 'id', so a test for not null would hold in each pass.
    long others = Count("ostrel_table where ident_seq_schem is not null") +
                  Count("ostrel_table where ident_seq_name is not null") +
                  Count("ostrel_table where ident_column_name = 'new_id'");
    EXPECT_EQ(others, 1);
  }
  // A changed row written by status has no statement.
  t.SetModified(r, true);
  EXPECT_TRUE(QVSqlFailed(t.Update(affected)));
  m_tr->Rollback();
  EXPECT_EQ(t.Delete(12), 0) << AllMessages();
  // The row is already gone within the same transaction, so a repeated delete reports SQL_NO_DATA
  // instead of success.
  EXPECT_EQ(t.Delete(12), SQL_NO_DATA);
  ASSERT_EQ(m_tr->Commit(), 0);
  t.ClearTransObject();
  EXPECT_EQ(Count("ostrel_table"), 0);
}

// The row never gets an rs_oid, so the update finds nothing to change and returns SQL_NO_DATA. The
// message must show the missing key as Null and not as a number left in the field.
TEST_P(SettingsTest, AFailedIdentityWriteNamesANullKeyAsNull) {
  TableIdent t(m_tr.get());
  auto* r = t.AddRow();
  t.SetCol(r->ind_ident_seq_name, r->ident_seq_name, "s");
  int64_t affected = 0;
  EXPECT_EQ(t.UpdateRow(affected, r, TableIdent::UpdateIdentSeqNameID, 0), SQL_NO_DATA);
  m_tr->Rollback();
  t.ClearTransObject();
  EXPECT_TRUE(HasError("ostrel_table. No row was found\nrs_oid: Null")) << AllMessages();
}

// TEST_P only defines the tests. They run once the suite is instantiated with its parameters.
RDO_INSTANTIATE(SettingsTest);
