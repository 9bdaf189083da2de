// Finding or creating the comparison of a result-set pair, on every product.
#include <gtest/gtest.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/facadefixture.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymrdo/base/inlinetype.h"

namespace {

using fcdtest::CountingFcd;
using fcdtest::FacadeTest;

// Asks COstrelSvcComparison for the comparison of two result sets and then checks what the
// repository tables hold. Each test takes a repository connection from the pool, calls
// InitGetCmprsnOid on it, ends the transaction and gives the connection back before it reads the
// stored rows. A pair (a, b) is stored as two rows, (a, b) and (b, a), which share one comparison
// oid; a result set paired with itself has a single row.
class PairComparisonTest : public FacadeTest {
 protected:
  // The pair's row as text, column by column (NULL reads "null").
  std::vector<std::string> XRef(int32_t rsOid, int32_t rsOidOther, const std::string& columns) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select " + columns + " from ostrel_resultset_xref where rs_oid = " +
                               std::to_string(rsOid) + " and rs_oid_other = " + std::to_string(rsOidOther),
                           &r));
    std::vector<std::string> out;
    // No row, or more than one, gives an empty vector, so callers check the size before they index
    // a column.
    if (r.rows.size() != 1) return out;
    for (auto& c : r.rows[0]) {
      // Trailing blanks are dropped below, so that a blank-padded code still equals what GetCD()
      // returns.
      std::string v = c ? *c : "null";
      while (!v.empty() && v.back() == ' ') v.pop_back();
      out.push_back(v);
    }
    return out;
  }
  // The getter is unsigned, so "no limit" arrives as -1 cast to uint32_t. It is turned into the
  // same "null" that XRef gives for a NULL column, and the two can be compared as text.
  static std::string MaxRows(CQVTr* tr) {
    uint32_t n = tr->GetSQLMaxRowPerInsertStmt();
    return n == static_cast<uint32_t>(-1) ? "null" : std::to_string(n);
  }
};

TEST_P(PairComparisonTest, ANewPairGetsItsComparisonAndBothDirectionRows) {
  struct {
    const char* what;
    bool readOnly1;
    uint32_t flags;
  } cases[] = {
      {"defaults, side 1 writable", false, COstrelSvcComparison::FILL_DEFAULTS},
      {"defaults, side 1 read-only", true, COstrelSvcComparison::FILL_DEFAULTS},
      {"no defaults", false, 0},
  };
  for (auto& c : cases) {
    CountingFcd* fcd = NewFcd(Entry(0), Entry(1, 0, c.readOnly1));
    CQVTr* sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
    // New result sets for every case: with the previous pair the call would find its comparison
    // and created would be false.
    int32_t a = NewResultSet(), b = NewResultSet();
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    COstrelSvcComparison svc;
    bool created = false;
    int32_t cmprsn = svc.InitGetCmprsnOid(tr, sides, a, b, created, c.flags);
    ASSERT_GE(cmprsn, 0) << c.what;
    EXPECT_TRUE(created) << c.what;
    // The rows are read back through m_db, another connection, which sees them only once they are
    // committed.
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
    // Asked again, the pair's comparison is found, in either order of the
    // lookup's own direction.
    bool again = true;
    EXPECT_EQ(svc.InitGetCmprsnOid(tr, sides, a, b, again, c.flags), cmprsn) << c.what;
    // The flag went in as true, so false here shows that a find resets it.
    EXPECT_FALSE(again) << c.what;
    EXPECT_EQ(svc.InitGetCmprsnOid(tr, sides, b, a, again, c.flags), cmprsn) << c.what;
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);

    // The order of this list fixes the indexes used below, from 0 for cmprsn_oid to 6 for
    // sync_item_identitycol_cd.
    const std::string cols =
        "cmprsn_oid, upd_wcl_key_cd, upd_ind, gen_max_row_per_insert, sync_item_insert_ind, commit_interval_inherit, "
        "sync_item_identitycol_cd";
    auto first = XRef(a, b, cols), mirror = XRef(b, a, cols);
    ASSERT_EQ(first.size(), 7u) << c.what;
    ASSERT_EQ(mirror.size(), 7u) << c.what;
    EXPECT_EQ(first[0], std::to_string(cmprsn));
    EXPECT_EQ(mirror[0], std::to_string(cmprsn));
    EXPECT_EQ(first[1], UPD_WCL_KEY::CMPKEY.GetCD());
    EXPECT_EQ(mirror[1], UPD_WCL_KEY::CMPKEY.GetCD());
    // The tail of a query, from the table name on: Scalar calls put "select ... from" before it,
    // and Count takes it as it is.
    std::string cmp = "ostrel_comparison where cmprsn_oid = " + std::to_string(cmprsn);
    if (c.flags & COstrelSvcComparison::FILL_DEFAULTS) {
      EXPECT_EQ(first[2], "0") << c.what;
      // By default only the (b, a) row is marked for update, and only if side 1 is writable: "1"
      // in the first case, "0" in the second. The (a, b) row stays "0" in both.
      EXPECT_EQ(mirror[2], c.readOnly1 ? "0" : "1") << c.what;
      EXPECT_EQ(first[3], MaxRows(sides[0])) << c.what;
      EXPECT_EQ(mirror[3], MaxRows(sides[1])) << c.what;
      EXPECT_EQ(first[4], "1");
      EXPECT_EQ(first[5], "0");
      // A side whose product has a reseed template in the repository (as a
      // new repository ships for PostgreSQL and MariaDB) reseeds after its
      // writes; SQLite moves its counters by itself.
      const std::string reseed = RepositoryKind() == tlytest::ServerKind::SQLite ? "null" : IDENTITYCOL::Reseed.GetCD();
      EXPECT_EQ(first[6], reseed) << c.what;
      EXPECT_EQ(mirror[6], reseed) << c.what;
      EXPECT_EQ(Scalar("select keep_row_limit_same from " + cmp), "100");
      std::string inl = Scalar("select inline_cd from " + cmp);
      while (!inl.empty() && inl.back() == ' ') inl.pop_back();
      EXPECT_EQ(inl, INLINETYPE::No.GetCD());
      EXPECT_EQ(Scalar("select keep_row_limit_same_inherit from " + cmp), "0");
    } else {
      // Without FILL_DEFAULTS only the existence of the comparison row is checked, not its column
      // values.
      EXPECT_EQ(Count(cmp), 1);
    }
  }
}

TEST_P(PairComparisonTest, OneResultSetOnBothSidesWritesOnePairRow) {
  CountingFcd* fcd = NewFcd();
  CQVTr* sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
  int32_t a = NewResultSet();
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  COstrelSvcComparison svc;
  bool created = false;
  int32_t cmprsn = svc.InitGetCmprsnOid(tr, sides, a, a, created, COstrelSvcComparison::FILL_DEFAULTS);
  EXPECT_GE(cmprsn, 0);
  EXPECT_TRUE(QVSqlOk(tr->Commit()));
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
  // The row (a, a) is its own mirror, so this count and the next one see the same row.
  EXPECT_EQ(Count("ostrel_resultset_xref where rs_oid = " + std::to_string(a)), 1);
  EXPECT_EQ(Count("ostrel_resultset_xref where rs_oid_other = " + std::to_string(a)), 1);
}

TEST_P(PairComparisonTest, TwoPairRowsAreReportedAndNothingIsCreated) {
  CountingFcd* fcd = NewFcd();
  CQVTr* sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
  int32_t a = NewResultSet(), b = NewResultSet();
  // The table without its key, so that a pair can have two rows.
  std::string as = GetParam() == tlytest::ServerKind::MariaDB ? "" : " as";
  // Creating a table from a select copies columns and rows but no keys. It takes two copies
  // because the keyless table must end up under the original name.
  Exec("create table x_saved_xref" + as + " select * from ostrel_resultset_xref");
  Exec("drop table ostrel_resultset_xref");
  Exec("create table ostrel_resultset_xref" + as + " select * from x_saved_xref");
  // Gives the pair (a, b) two rows, with comparison oids 70 and 71. Neither oid has a row in
  // ostrel_comparison, which is why the count at the end can be 0.
  for (int i = 0; i < 2; ++i)
    Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" + std::to_string(a) + ", " +
         std::to_string(b) + ", " + std::to_string(70 + i) + ")");
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  tlytest::HubCapture cap;
  COstrelSvcComparison svc;
  // Starts as true, so that the check below proves the failing call clears it.
  bool created = true;
  EXPECT_EQ(svc.InitGetCmprsnOid(tr, sides, a, b, created, COstrelSvcComparison::FILL_DEFAULTS), -1);
  EXPECT_FALSE(created);
  EXPECT_TRUE(cap.Has("Expected no or 1 row, retrieve returned 2 rows")) << cap.Dump();
  EXPECT_TRUE(cap.Has("rs_oid_other: " + std::to_string(b))) << cap.Dump();
  tr->Rollback();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  EXPECT_EQ(Count("ostrel_comparison"), 0);
  // No connection: nothing to do.
  EXPECT_EQ(svc.InitGetCmprsnOid(nullptr, sides, a, b, created, 0), -1);
}

// Runs every test above once per server kind; GetParam() returns that kind.
INSTANTIATE_TEST_SUITE_P(Servers, PairComparisonTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
