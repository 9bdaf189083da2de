// The result sets table on repositories of every product: the insert with
// its key read back, retrieve and delete by key, the two one-column updates
// and the rows named in failure messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tests/tables/pairfixture.h"

using rdotest::PairTest;
using ResultSetRow = CDOstrelResultSet::tagBUF;

namespace {
// Writes result set rows through CDOstrelResultSet and checks them by reading them back, by key
// through the class or by SQL through Value and Count. Rows come from NewResultSet or from AddRow
// followed by UpdateRow, where statement id 0 leads to the insert and a named id runs that one
// update. The class works on m_tr, so tests commit before they look with SQL. No test relies on a
// fixed key; the keys come from the insert.
class ResultSetTest : public PairTest {};
}  // namespace

TEST_P(ResultSetTest, AnInsertedRowGetsServerTimeAndUserAndItsKeyBack) {
  CDOstrelResultSet rs(m_tr.get());
  ResultSetRow* r = rs.AddRow();
  rs.SetCol(r->ind_rs_type_cd, r->rs_type_cd, "QUERY");
  int64_t affected = 0;
  ASSERT_EQ(rs.UpdateRow(affected, r, 0), 0) << AllMessages();
  // One insert takes two helper statements: the server's time and user are read first, and the new
  // key is fetched afterwards into r->rs_oid.
  EXPECT_EQ(rs.GetStmtExecuteCount(CDOstrelResultSet::NowAndUserID), 1u);
  EXPECT_EQ(rs.GetStmtExecuteCount(CDOstrelResultSet::IdentityID), 1u);
  ASSERT_NE(r->ind_rs_oid, SQL_NULL_DATA);
  const int32_t key = r->rs_oid;
  // A second one gets a key of its own.
  const int32_t other = NewResultSet("QUERY");
  EXPECT_GT(other, key);
  ASSERT_EQ(m_tr->Commit(), 0);

  uint64_t n = 0;
  ASSERT_EQ(rs.Retrieve(key, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const ResultSetRow* back = rs.GetRow(0);
  EXPECT_EQ(back->rs_oid, key);
  EXPECT_EQ(Trim(back->rs_type_cd), "QUERY");
  EXPECT_EQ(back->ind_script_oid, SQL_NULL_DATA);
  EXPECT_EQ(back->ind_script_upd_ind, SQL_NULL_DATA);
  EXPECT_EQ(std::string(back->audit.ctrl_usr_id), ServerUser());
  // Both times are the server's time read before the insert.
  EXPECT_EQ(Value("select count(*) from ostrel_resultset where rs_oid = " + std::to_string(key) +
                  " and ctrl_ins_dtm = ctrl_upd_dtm"),
            "1");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ResultSetTest, MissingRowsAreNoErrorAndDeleteTakesOnlyItsOwnRow) {
  const int32_t a = NewResultSet(), b = NewResultSet();
  ASSERT_GT(b, 0);
  CDOstrelResultSet rs(m_tr.get());
  uint64_t n = 9;
  // Only a and b exist and b has the higher key, so b + 100 matches no row.
  EXPECT_EQ(rs.Retrieve(b + 100, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(rs.RowCount(), 0u);
  EXPECT_EQ(rs.Delete(b + 100), SQL_NO_DATA);
  EXPECT_EQ(rs.Delete(a), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  // Two rows were made and one deleted, so a count of 1 together with the read of b below shows
  // that the right one went.
  EXPECT_EQ(Count("select count(*) from ostrel_resultset"), 1);
  EXPECT_EQ(rs.Retrieve(b), 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  EXPECT_TRUE(Messages(MSGTYPE::WARNING).empty()) << AllMessages();
}

TEST_P(ResultSetTest, DefaultScriptAndUpdatePermissionAreWrittenAloneAndStamped) {
  const int32_t key = NewResultSet("FOLDER");
  ASSERT_GT(key, 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  CDOstrelResultSet rs(m_tr.get());
  ASSERT_EQ(rs.Retrieve(key), 0);
  ResultSetRow* r = rs.GetRow(0);
  // Both columns change in memory before either is written, so a statement that wrote more than
  // its own column would show up in the checks below.
  rs.SetCol(r->ind_script_oid, r->script_oid, 77);
  rs.SetCol(r->ind_script_upd_ind, r->script_upd_ind, int16_t{1});
  // Whatever the row holds for the audit columns, the server's values are written.
  rs.SetCol(r->audit.ind_ctrl_usr_id, r->audit.ctrl_usr_id, "somebody else");
  int64_t affected = 0;
  ASSERT_EQ(rs.UpdateRow(affected, r, CDOstrelResultSet::UpdateScriptOidID, 0x2), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  const std::string where = " from ostrel_resultset where rs_oid = " + std::to_string(key);
  EXPECT_EQ(Value("select script_oid" + where), "77");
  // The row in memory already holds 1 here, but the first statement wrote script_oid only.
  EXPECT_EQ(Value("select script_upd_ind" + where), "<null>");
  EXPECT_EQ(Value("select ctrl_usr_id" + where), ServerUser());
  // The same row is used again without a new read; its script_upd_ind still holds the 1 set above.
  ASSERT_EQ(rs.UpdateRow(affected, r, CDOstrelResultSet::UpdateScriptUpdIndID, 0x2), 0) << AllMessages();
  // No default script any more: NULL.
  rs.SetColNull(r->ind_script_oid, r->script_oid);
  ASSERT_EQ(rs.UpdateRow(affected, r, CDOstrelResultSet::UpdateScriptOidID, 0x2), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Value("select script_upd_ind" + where), "1");
  EXPECT_EQ(Value("select script_oid" + where), "<null>");
  // The comparison stops after six characters, the length of FOLDER, so blanks that pad the column
  // do not matter.
  EXPECT_EQ(Value("select rs_type_cd" + where).substr(0, 6), "FOLDER");
}

TEST_P(ResultSetTest, RowsAreNamedByKindBeforeTheyHaveAKeyAndByKeyAfter) {
  CDOstrelResultSet rs(m_tr.get());
  ResultSetRow* r = rs.AddRow();
  rs.SetCol(r->ind_rs_type_cd, r->rs_type_cd, "PROC");
  struct Case {
    int id;
    const char* text;
  };
  // Without a key, the insert and the key read-back name the row by its kind, while a delete has
  // only the key to show and prints it as Null.
  for (const Case& c : {Case{CDOstrelResultSet::InsertID, "\nds_oid: NULL\nrs_type_cd: PROC"},
                        Case{CDOstrelResultSet::IdentityID, "\nds_oid: NULL\nrs_type_cd: PROC"},
                        Case{CDOstrelResultSet::DeleteRowID, "\nrs_oid: Null"}}) {
    std::ostringstream os;
    rs.IdentifyRow(os, r, c.id);
    EXPECT_EQ(os.str(), c.text);
  }
  // Once rs_oid is set, the key alone names the row and the kind is dropped from the text.
  rs.SetCol(r->ind_rs_oid, r->rs_oid, 12);
  std::ostringstream os;
  rs.IdentifyRow(os, r, CDOstrelResultSet::UpdateScriptOidID);
  EXPECT_EQ(os.str(), "\nrs_oid: 12");
}

RDO_INSTANTIATE(ResultSetTest);
