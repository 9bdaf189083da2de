// The comparison kind and sort tables on repositories of every product: the
// flags of a compare type written one at a time, the sort columns of a
// comparison replaced and read back in order, one direction changed, and the
// clean-up after a result set is deleted, in its order.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "tlymrdo/tables/ostrelcomparisoncmptype.h"
#include "tlymrdo/tables/ostrelcomparisonsort.h"
#include "tlymrdo/tests/tables/pairfixture.h"

using Kind = CDOstrelComparisonCmpType;
using Sort = CDOstrelComparisonSort;

namespace {

class ComparisonSortTest : public rdotest::ThreeResultSetsTest {
 protected:
  void SetUp() override {
    ThreeResultSetsTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_cmp = NewPair(m_a, m_b);
    ASSERT_GT(m_cmp, 0);
  }
  // A compare type's row of a comparison, inserted by its status.
  int16_t InsertKind(Kind& k, const char* type, int32_t cmp, int32_t sortRs) {
    auto* r = k.AddRow();
    k.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, type);
    k.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, cmp);
    k.SetCol(r->ind_shared_settings_ind, r->shared_settings_ind, int16_t{0});
    if (sortRs >= 0) k.SetCol(r->ind_sort_rs_oid, r->sort_rs_oid, sortRs);
    int64_t affected = 0;
    return k.UpdateRow(affected, r, 0);
  }
  std::list<tagSortBy> ReadSort(const char* type, int32_t cmp, int32_t rs) {
    Sort s(m_tr.get());
    uint64_t n = 0;
    bool canceled = false;
    std::list<tagSortBy> out;
    int16_t rc = s.Retrieve(type, cmp, rs, n, canceled);
    EXPECT_TRUE(rc == 0 || rc == SQL_NO_DATA) << AllMessages();
    s.GetSortBy(out);
    EXPECT_EQ(out.size(), n);
    return out;
  }
  int32_t m_cmp = -1;
};

}  // namespace

TEST_P(ComparisonSortTest, TheSortOfAComparisonRoundTripsInListOrder) {
  Sort s(m_tr.get());
  const std::list<tagSortBy> sort = {{"zeta", true}, {"alpha", false}, {"we'ird \"name\";--", true}};
  ASSERT_EQ(s.UpdateSortBy("DATA", m_cmp, m_a, sort), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(ReadSort("DATA", m_cmp, m_a), sort);
  EXPECT_EQ(Value("select sort_order from ostrel_comparison_sort where column_name = 'alpha'"), "1");
  EXPECT_EQ(Value("select ctrl_usr_id from ostrel_comparison_sort where column_name = 'zeta'"), ServerUser());
  // Other keys see none of it.
  EXPECT_TRUE(ReadSort("DATA", m_cmp, m_b).empty());
  EXPECT_TRUE(ReadSort("SCHEMA", m_cmp, m_a).empty());
  // A shorter list replaces it whole; an empty one leaves none.
  const std::list<tagSortBy> shorter = {{"alpha", true}};
  ASSERT_EQ(s.UpdateSortBy("DATA", m_cmp, m_a, shorter), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(ReadSort("DATA", m_cmp, m_a), shorter);
  ASSERT_EQ(s.UpdateSortBy("DATA", m_cmp, m_a, {}), 0) << AllMessages();
  EXPECT_EQ(s.RowCount(), 0u);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("select count(*) from ostrel_comparison_sort"), 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ComparisonSortTest, OneDirectionChangesOnlyForItsColumn) {
  Sort s(m_tr.get());
  ASSERT_EQ(s.UpdateSortBy("DATA", m_cmp, m_a, {{"k1", true}, {"k2", true}}), 0);
  uint64_t n = 0;
  bool canceled = false;
  ASSERT_EQ(s.Retrieve("DATA", m_cmp, m_a, n, canceled), 0);
  // A column that was not retrieved: -1 and no message.
  EXPECT_EQ(s.UpdateSortType("DATA", m_cmp, m_a, "k9", false), -1);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  EXPECT_EQ(s.UpdateSortType("DATA", m_cmp, m_a, "k2", false), 0) << AllMessages();
  EXPECT_EQ(s.UpdateAscending("DATA", m_cmp, m_a, "k1", false), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(ReadSort("DATA", m_cmp, m_a), (std::list<tagSortBy>{{"k1", false}, {"k2", false}}));
  // A column that is not stored: no row, reported.
  EXPECT_EQ(s.UpdateAscending("DATA", m_cmp, m_a, "k9", true), SQL_NO_DATA);
  EXPECT_TRUE(HasMessage(Errors(), "Updating ostrel_comparison_sort ascending ind. Expected to update one row for "
                                   "\ncmp_type_cd: DATA, cmprsn_oid: " + std::to_string(m_cmp) +
                                   ", rs_oid: " + std::to_string(m_a) + ", column_name: k9"))
      << AllMessages();
}

TEST_P(ComparisonSortTest, CompareTypeFlagsAreWrittenOneAtATime) {
  Kind k(m_tr.get());
  ASSERT_EQ(InsertKind(k, "DATA", m_cmp, m_a), 0) << AllMessages();
  ASSERT_EQ(InsertKind(k, "SCHEMA", m_cmp, m_b), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  const char* columns[] = {"shared_settings_ind", "many_new_1_ind", "many_new_2_ind", "many_dif_ind",
                           "many_same_ind"};
  uint64_t n = 0;
  bool canceled = false;
  ASSERT_EQ(k.Retrieve("DATA", m_cmp, n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  auto* r = k.GetRow(0);
  for (int id = Kind::UpdateSharedSettingsIndID; id <= Kind::UpdateManySameIndID; ++id) {
    const char* column = columns[id - Kind::UpdateSharedSettingsIndID];
    SCOPED_TRACE(column);
    ASSERT_NE(k.GetUpdateParm(id), nullptr);
    EXPECT_STREQ(k.GetUpdateParm(id)->m_szName, column);
    // Set every flag in memory; only the statement's own is written.
    for (auto f : {&Kind::tagBUF::shared_settings_ind, &Kind::tagBUF::many_new_1_ind, &Kind::tagBUF::many_new_2_ind,
                   &Kind::tagBUF::many_dif_ind, &Kind::tagBUF::many_same_ind})
      r->*f = 1;
    for (auto i : {&Kind::tagBUF::ind_shared_settings_ind, &Kind::tagBUF::ind_many_new_1_ind,
                   &Kind::tagBUF::ind_many_new_2_ind, &Kind::tagBUF::ind_many_dif_ind,
                   &Kind::tagBUF::ind_many_same_ind})
      r->*i = sizeof(int16_t);
    int64_t affected = 0;
    ASSERT_EQ(k.UpdateRow(affected, r, id, 0x2), 0) << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    const std::string where = " from ostrel_comparison_cmp_type where cmp_type_cd = 'DATA'";
    EXPECT_EQ(Value(std::string("select ") + column + where), "1");
    if (id < Kind::UpdateManySameIndID) {
      EXPECT_EQ(Value(std::string("select ") + columns[id - Kind::UpdateSharedSettingsIndID + 1] + where), "<null>");
    }
    EXPECT_EQ(Value(std::string("select ") + column + " from ostrel_comparison_cmp_type where cmp_type_cd = 'SCHEMA'"),
              id == Kind::UpdateSharedSettingsIndID ? "0" : "<null>");
  }
  // The sort side of one compare type, then of the whole comparison.
  k.SetCol(r->ind_sort_rs_oid, r->sort_rs_oid, m_b);
  int64_t affected = 0;
  ASSERT_EQ(k.UpdateRow(affected, r, Kind::UpdateSortRsOidID, 0x2), 0) << AllMessages();
  EXPECT_EQ(k.ClearSortRsOid(m_cmp, affected), 0) << AllMessages();
  EXPECT_EQ(affected, 2);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("select count(*) from ostrel_comparison_cmp_type where sort_rs_oid is null"), 2);
  // A comparison without compare-type rows: 100, no row, no message.
  EXPECT_EQ(k.ClearSortRsOid(m_cmp + 100, affected), SQL_NO_DATA);
  EXPECT_EQ(affected, 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ComparisonSortTest, DeletesByComparisonTreatNothingAsNoError) {
  Sort s(m_tr.get());
  ASSERT_EQ(s.UpdateSortBy("DATA", m_cmp, m_a, {{"k1", true}, {"k2", false}}), 0);
  int64_t count = -1;
  EXPECT_EQ(s.DeleteByCmprsnOid(m_cmp + 100, count), SQL_NO_DATA);
  EXPECT_EQ(count, 0);
  // Negative: NULL, which deletes nothing.
  EXPECT_EQ(s.DeleteByCmprsnOid(-1, count), SQL_NO_DATA);
  EXPECT_EQ(s.DeleteByCmprsnOid(m_cmp, count), 0) << AllMessages();
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// After a result set is deleted: its sort rows and compare-type rows (found
// through the pairs, so first), then its comparisons are read, its pairs
// deleted and the comparisons read deleted. Another comparison keeps all.
TEST_P(ComparisonSortTest, DeletingAResultSetCleansUpInOrder) {
  const int32_t other = NewPair(m_b, m_c);
  ASSERT_GT(other, 0);
  Sort s(m_tr.get());
  Kind k(m_tr.get());
  for (int32_t cmp : {m_cmp, other}) {
    ASSERT_EQ(s.UpdateSortBy("DATA", cmp, m_b, {{"k1", true}}), 0);
    ASSERT_EQ(InsertKind(k, "DATA", cmp, m_b), 0);
  }
  ASSERT_EQ(m_tr->Commit(), 0);

  // The rows of the comparisons of the result set go; nothing to delete is
  // 100 on every product, and no failure.
  EXPECT_EQ(s.Delete(m_a), 0) << AllMessages();
  EXPECT_EQ(k.Delete(m_a), 0) << AllMessages();
  EXPECT_EQ(s.Delete("DATA", m_cmp, m_b), SQL_NO_DATA) << AllMessages();
  CDOstrelComparison cmps;
  cmps.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(cmps.RetrieveByRsOid(m_a, n), 0);
  ASSERT_EQ(n, 1u);
  CDOstrelResultSetXRef x(m_tr.get());
  ASSERT_EQ(x.Delete(m_a), 0) << AllMessages();
  int64_t affected = 0;
  ASSERT_EQ(cmps.DeleteAll(affected), 0) << AllMessages();
  CDOstrelResultSet rs(m_tr.get());
  ASSERT_EQ(rs.Delete(m_a), 0) << AllMessages();
  cmps.ClearTransObject();
  ASSERT_EQ(m_tr->Commit(), 0);

  const std::string keep = std::to_string(other);
  EXPECT_EQ(Value("select cmprsn_oid from ostrel_comparison"), keep);
  EXPECT_EQ(Value("select distinct cmprsn_oid from ostrel_resultset_xref"), keep);
  EXPECT_EQ(Value("select cmprsn_oid from ostrel_comparison_sort"), keep);
  EXPECT_EQ(Value("select cmprsn_oid from ostrel_comparison_cmp_type"), keep);
  EXPECT_EQ(Count("select count(*) from ostrel_comparison_sort"), 1);
  EXPECT_EQ(Count("select count(*) from ostrel_comparison_cmp_type"), 1);
  // Run again, there is nothing left to clean and nothing fails.
  EXPECT_EQ(s.Delete(m_a), SQL_NO_DATA);
  EXPECT_EQ(k.Delete(m_a), SQL_NO_DATA);
  EXPECT_EQ(x.Delete(m_a), SQL_NO_DATA);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

RDO_INSTANTIATE(ComparisonSortTest);
