// The repository users: a login looked up, and added with its number read
// back when missing, on repositories of every product.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/tables/ostreluser.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;

namespace {

// Tests how a login is turned into its user number. FindOrInsert looks the login up and adds it
// when it is missing, and the tests call it repeatedly on one CDOstrelUser to see that a stored
// login is found again and not added twice. It does not commit, so a test that needs the row to
// last commits it.
class UserTest : public RepositoryTest {
 protected:
  // What the repository connection does when it connects: find the login,
  // add it when missing; the user's number, or -1.
  int32_t FindOrInsert(CDOstrelUser& u, const char* login) {
    uint64_t n = 0;
    bool canceled = false;
    int16_t rc = u.RetrieveByAttr(login, n, canceled);
    // Success needs exactly one row. With rc 0 and, say, n = 2, the next check returns -1, so an
    // ambiguous login never leads to another insert.
    if (rc == 0 && n == 1) return u.GetRow(0)->usr_oid;
    if (rc != SQL_NO_DATA) return -1;
    // Only the login is filled in. The number has to be put into usr_oid by UpdateRow, from the
    // key query that follows the insert.
    auto* r = u.AddRow();
    u.SetCol(r->ind_logid, r->logid, login);
    int64_t affected = 0;
    if (QVSqlFailed(u.UpdateRow(affected, r, CDOstrelUser::InsertID, 0))) return -1;
    // The indicator decides, not the value: a number that was not read back gives -1 instead of
    // whatever the field holds.
    return r->ind_usr_oid == SQL_NULL_DATA ? -1 : r->usr_oid;
  }
};

}  // namespace

TEST_P(UserTest, AMissingLoginIsAddedWithItsNumberAndFoundAfterwards) {
  CDOstrelUser u;
  u.SetTransObject(m_tr.get());
  const int32_t oid = FindOrInsert(u, "tester");
  ASSERT_GT(oid, 0) << AllMessages();
  // The insert ran the now-and-user statement, the insert and the key query.
  EXPECT_EQ(u.GetStmtExecuteCount(CDOstrelUser::NowAndUserID), 1u);
  EXPECT_EQ(u.GetStmtExecuteCount(CDOstrelUser::IdentityID), 1u);
  // The lookup found nothing, so the added row is the only one held and sits at index 0. Its audit
  // values were not set by the test; they come from the write.
  const auto* r = u.GetRow(0);
  EXPECT_EQ(r->audit.ctrl_usr_id, ServerUser());
  EXPECT_NE(r->audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::Result db = Query("select usr_oid, ctrl_usr_id from ostrel_user where logid = 'tester'");
  ASSERT_EQ(db.rows.size(), 1u);
  EXPECT_EQ(db.rows[0][0], std::to_string(oid));
  EXPECT_EQ(db.rows[0][1], ServerUser());
  // Looked up twice in the same object: the same single row.
  for (int i = 0; i < 2; ++i) {
    uint64_t n = 0;
    bool canceled = true;
    ASSERT_EQ(u.RetrieveByAttr("tester", n, canceled), 0);
    EXPECT_FALSE(canceled);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(u.GetRow(0)->usr_oid, oid);
  }
  // The login exists now, so this takes the lookup path and must return the same number.
  EXPECT_EQ(FindOrInsert(u, "tester"), oid);
  u.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// A row for "someone" is held and stored first, so finding nothing is not just due to an empty
// table. The empty string and a null pointer must behave alike: no match, a count of 0, and the
// row held before removed from the object.
TEST_P(UserTest, AnEmptyLoginIsLookedUpAsNullAndFindsNoRow) {
  CDOstrelUser u;
  u.SetTransObject(m_tr.get());
  ASSERT_GT(FindOrInsert(u, "someone"), 0);
  for (const char* login : {"", static_cast<const char*>(nullptr)}) {
    uint64_t n = 7;
    bool canceled = false;
    EXPECT_EQ(u.RetrieveByAttr(login, n, canceled), SQL_NO_DATA);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(u.RowCount(), 0u);
  }
  u.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// Each login is added and then looked up again, so the same characters pass through both the
// insert and the query. The list also has a login that ends in a blank and one of 256 characters,
// where trimming or cutting could spoil the match.
TEST_P(UserTest, HostileLoginsAreOnlyEverData) {
  const std::string logins[] = {"o'brien",       "x'; delete from ostrel_user; --", "\"quoted\"", "`tick`",
                                "a b ",          "%1!s! %n",                        "\\'",        ":logid",
                                "\xc3\xa9t\xc3\xa9", std::string(256, 'w')};
  CDOstrelUser u;
  u.SetTransObject(m_tr.get());
  std::vector<int32_t> oids;
  for (const auto& login : logins) {
    SCOPED_TRACE(login);
    int32_t oid = FindOrInsert(u, login.c_str());
    ASSERT_GT(oid, 0) << AllMessages();
    // A number seen before would mean that this login matched the row of another one.
    for (int32_t earlier : oids) EXPECT_NE(oid, earlier);
    oids.push_back(oid);
    EXPECT_EQ(FindOrInsert(u, login.c_str()), oid);
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::Result db = Query("select count(*) from ostrel_user");
  ASSERT_EQ(db.rows.size(), 1u);
  // 10 logins were each passed in twice, and 10 rows are expected. More would mean a second call
  // had added its login again, fewer that rows were lost, for instance to the delete inside one of
  // the logins.
  EXPECT_EQ(db.rows[0][0], std::to_string(std::size(logins)));
  u.ClearTransObject();
}

RDO_INSTANTIATE(UserTest);
