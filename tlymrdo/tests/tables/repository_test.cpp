// The repository level and the level cross-reference on repositories of
// every product.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/base/reptype.h"
#include "tlymrdo/tables/ostrelrepository.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;

namespace {

// Stores the repository level and looks up allowed level pairs, checking the results both through
// the table classes and through plain queries. CurrentRows reads over m_tr, so it sees a level as
// soon as it is written, while Query shows what has been committed and so follows a Commit.
// DeleteCurrentRow clears the row left by the schema scripts, which forces SetRepositoryLevel to
// insert instead of update.
class RepositoryLevelTest : public RepositoryTest {
 protected:
  // The current-repository rows as the server holds them: level or "NULL" each.
  std::vector<std::string> CurrentRows() {
    CDOstrelRepository t(m_tr.get());
    uint64_t n = 0;
    int16_t rc = t.Retrieve("CUR", n);
    std::vector<std::string> out;
    // An empty table is a valid answer here, since callers use the empty list to check that the
    // row is gone.
    EXPECT_TRUE(rc == 0 || rc == SQL_NO_DATA) << AllMessages();
    for (uint64_t i = 0; i < t.RowCount(); ++i) {
      const auto* r = t.GetRow(i);
      EXPECT_TRUE(REPTYPE::GetFromCD(r->rep_type_cd).Is(REPTYPE::CUR));
      out.push_back(r->ind_replevel == SQL_NULL_DATA ? "NULL" : std::to_string(r->replevel));
    }
    t.ClearTransObject();
    return out;
  }
  void DeleteCurrentRow() {
    CDOstrelRepository t(m_tr.get());
    uint64_t n = 0;
    t.Retrieve("CUR", n);
    int64_t affected = 0;
    ASSERT_EQ(t.DeleteAll(affected), 0) << AllMessages();
    t.ClearTransObject();
  }
};

}  // namespace

TEST_P(RepositoryLevelTest, SettingTheLevelTwiceLeavesOneCurrentRow) {
  DeleteCurrentRow();
  // The assertion inside DeleteCurrentRow ends only that helper, not this test, so the empty state
  // is checked again; with a row left over, the first call below would not be an insert.
  ASSERT_TRUE(CurrentRows().empty());
  {
    CDOstrelRepository t(m_tr.get());
    EXPECT_EQ(t.SetRepositoryLevel(144), 0) << AllMessages();
    EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelRepository::InsertID), 1u);
    // The same level again still runs an update; the row found, not a changed value, decides
    // between insert and update.
    EXPECT_EQ(t.SetRepositoryLevel(144), 0) << AllMessages();
    EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelRepository::UpdateID), 1u);
    t.ClearTransObject();
  }
  EXPECT_EQ(CurrentRows(), std::vector<std::string>{"144"});
  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::Result r = Query("select replevel, ctrl_ins_dtm, ctrl_upd_dtm, ctrl_usr_id from ostrel_repository");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0], std::string("144"));
  EXPECT_TRUE(r.rows[0][1].has_value());  // filled by the schema
  EXPECT_TRUE(r.rows[0][2].has_value());
  EXPECT_EQ(r.rows[0][3], ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  EXPECT_TRUE(Messages(MSGTYPE::WARNING).empty()) << AllMessages();
}

TEST_P(RepositoryLevelTest, ALevelIsWrittenOverTheRowTheScriptsMadeAndANegativeLevelIsNull) {
  // The schema scripts leave level 145 behind.
  EXPECT_EQ(CurrentRows(), std::vector<std::string>{"145"});
  CDOstrelRepository t(m_tr.get());
  EXPECT_EQ(t.SetRepositoryLevel(150), 0) << AllMessages();
  EXPECT_EQ(CurrentRows(), std::vector<std::string>{"150"});
  EXPECT_EQ(t.SetRepositoryLevel(-1), 0) << AllMessages();
  // The row itself stays: a deleted row would give an empty list, not one "NULL" entry.
  EXPECT_EQ(CurrentRows(), std::vector<std::string>{"NULL"});
  t.ClearTransObject();
}

TEST_P(RepositoryLevelTest, UnknownRepositoryTypeRetrievesNothing) {
  CDOstrelRepository t(m_tr.get());
  // Starting at 5 shows that Retrieve resets the count even when it finds nothing.
  uint64_t n = 5;
  // The type code has to match exactly: lower case finds nothing, and a quote inside the code
  // stays part of the value, so it causes no SQL error either.
  for (const char* cd : {"OLD", "", "CUR'--", "cur"}) {
    EXPECT_EQ(t.Retrieve(cd, n), SQL_NO_DATA) << cd;
    EXPECT_EQ(n, 0u);
  }
  t.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RepositoryLevelTest, TheCrossReferenceAllowsOnlyListedLevels) {
  CDOstrelRepLevelXRef x;
  x.SetTransObject(m_tr.get());
  uint64_t n = 9;
  EXPECT_EQ(x.Retrieve(144, 150, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  // Statements the class does not build stay empty and succeed.
  CQVSQLStmt stmt;
  for (int id : {0, int{CDOstrelRepLevelXRef::InsertID}, int{CDOstrelRepLevelXRef::UpdateID},
                 int{CDOstrelRepLevelXRef::DeleteID}}) {
    EXPECT_EQ(x.SetStmtAttr(stmt, id, x.GetBindRow()), 0);
    EXPECT_STREQ(stmt.GetSQL(), "") << id;
  }
  EXPECT_EQ(x.GetStmtCount(), 5u);
  // A row the test puts there is found by both levels. This connection's
  // reads end first, so the other client can write and the row is seen.
  m_tr->Rollback();
  {
    tlytest::OdbcConn db;
    Plain(db);
    ASSERT_TRUE(db.Exec("insert into ostrel_replevel_xref (app_replevel, replevel) values (144, 150)"));
  }
  EXPECT_EQ(x.Retrieve(144, 150, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(x.GetRow(0)->app_replevel, 144);
  EXPECT_EQ(x.GetRow(0)->replevel, 150);
  // The pair is ordered: 144 is listed as the application level for 150, not the other way round.
  EXPECT_EQ(x.Retrieve(150, 144, n), SQL_NO_DATA);
  x.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

RDO_INSTANTIATE(RepositoryLevelTest);
