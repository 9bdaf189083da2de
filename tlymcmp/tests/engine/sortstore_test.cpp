// A comparison's row sort kept in the repository made by the schema
// scripts: the sort result set and the sort columns written, a direction
// changed, read back by a comparison bound afresh; with shared settings
// everything goes to the root's facade instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcom/dataobject/qvutil.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymcom/facade/ostrelcomfcd.h"

namespace {

// A facade whose root shares settings (shared comparison 40, result sets
// 100 and 101) and records the sort it is given.
class SharedSortFcd : public cmptest::TestCmpFcd {
 public:
  int32_t GetSharedCmprsnOid(const CMPTYPE&) const override { return 40; }
  // The low bit picks the result set, so side 0 gives 100 and side 1 gives 101. Side -1 would also
  // give 101 (-1 & 1 is 1), so a cleared side must not be mapped through here.
  int32_t GetSharedRsOid(const CMPTYPE&, int side) const override { return 100 + (side & 1); }
  int32_t UpdateSharedCmprsnSortBy(const CMPTYPE&, int side, const std::list<tagSortBy>& columns) override {
    std::string c = "by " + std::to_string(side);
    for (const tagSortBy& b : columns) c += " " + b.m_strColumnName + (b.m_bAscending ? "+" : "-");
    m_calls.push_back(c);
    return 0;
  }
  // Takes a result set oid where the other two recorders take a side number, so the expected texts
  // mix "side 101" with "by 1".
  int32_t UpdateSharedCmprsnSortSide(const CMPTYPE&, int32_t rsOid) override {
    m_calls.push_back("side " + std::to_string(rsOid));
    return 0;
  }
  int32_t UpdateSharedCmprsnSortType(const CMPTYPE&, int side, const std::string& column, bool asc) override {
    m_calls.push_back("type " + std::to_string(side) + " " + column + (asc ? "+" : "-"));
    return 0;
  }
  std::vector<std::string> m_calls;
};

// The facade is a plain pointer the tests can swap while the comparison is bound; null plays a
// comparison without a facade. It is not owned here.
class SortStoreCmp : public cmptest::TestCmp {
 public:
  COstrelFcd* GetFcd() const override { return m_pFcd; }
  COstrelFcd* m_pFcd = nullptr;
};

class SortStoreTest : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    ASSERT_TRUE(m_db.Exec("insert into ostrel_comparison (cmprsn_oid) values (12)"));
    // The pair is stored in both directions, so each of the two result sets can be looked up as
    // rs_oid and lead to comparison 12.
    for (auto [a, b] : {std::pair(5, 6), std::pair(6, 5)})
      ASSERT_TRUE(m_db.Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
                            std::to_string(a) + ", " + std::to_string(b) + ", 12)"));
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->SetRsOid(0, 5);
    m_node->SetRsOid(1, 6);
    // This reference is the fixture's own and is given back by Release(0) in TearDown.
    m_node->Acquire();
  }
  // Runs even when an assertion ended SetUp early, hence the null checks. The comparison lets go
  // of the node before the node is released, and the connections are closed before the repository
  // goes.
  void TearDown() override {
    if (m_cmp) m_cmp->Set(nullptr, 0);
    m_cmp.reset();
    if (m_node) m_node->Release(0);
    cmptest::DropAppFcd();
    m_db.Disconnect();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }
  // A comparison bound afresh to the node, reading the stored sort.
  SortStoreCmp& Bind(COstrelFcd* fcd) {
    // The old comparison is detached first, because make_unique builds the new one before the
    // assignment destroys the old.
    if (m_cmp) m_cmp->Set(nullptr, 0);
    m_cmp = std::make_unique<SortStoreCmp>();
    m_cmp->m_pFcd = fcd;
    EXPECT_EQ(m_cmp->Set(m_node, 0), 0);
    EXPECT_EQ(m_cmp->GetCmprsnOid(), 12);
    return *m_cmp;
  }
  // Gives the stored sort as text: the sorted result set's oid, or -1 for null, then the columns
  // of result set 5 with + for ascending and - for descending. Reading positions 0 to count - 1
  // also checks that sort_order is numbered from 0 without gaps.
  std::string Stored() {
    std::string out = tlytest::Scalar(m_db, "select coalesce(sort_rs_oid, -1) from ostrel_comparison_cmp_type "
                                            "where cmprsn_oid = 12");
    const std::string where = " from ostrel_comparison_sort where cmprsn_oid = 12 and rs_oid = 5";
    const int n = std::stoi(tlytest::Scalar(m_db, "select count(*)" + where));
    for (int i = 0; i < n; ++i) {
      const std::string at = where + " and sort_order = " + std::to_string(i);
      std::string name = tlytest::Scalar(m_db, "select column_name" + at);
      out += " " + name + (tlytest::Scalar(m_db, "select ascending_ind" + at) == "1" ? "+" : "-");
    }
    return out;
  }
  // Same layout as Stored(), but the leading number is the side, not the oid: side 0 here is 5
  // there.
  std::string InMemory() {
    std::string out = std::to_string(m_cmp->GetSortSide());
    for (const tagSortBy& b : m_cmp->GetSortBy()) out += " " + b.m_strColumnName + (b.m_bAscending ? "+" : "-");
    return out;
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  NODE* m_node = nullptr;
  cmptest::TestCmpFcd m_fcd;
  std::unique_ptr<SortStoreCmp> m_cmp;
};

TEST_P(SortStoreTest, TheSortIsWrittenAndReadBack) {
  SortStoreCmp& c = Bind(&m_fcd);
  EXPECT_EQ(InMemory(), "-1");
  ASSERT_EQ(c.UpdatePropertiesSortSide(0), 0);
  // The second name holds a blank and a semicolon, and must come back character for character as
  // data.
  ASSERT_EQ(c.UpdatePropertiesSortBy(0, {tagSortBy("a", true), tagSortBy("b; drop table x", false)}), 0);
  EXPECT_EQ(Stored(), "5 a+ b; drop table x-");
  ASSERT_EQ(c.UpdatePropertiesSortType(0, "a", false), 0);
  EXPECT_EQ(Stored(), "5 a- b; drop table x-");
  EXPECT_EQ(InMemory(), "-1") << "storing leaves memory alone";

  Bind(&m_fcd);
  EXPECT_EQ(InMemory(), "0 a- b; drop table x-");
  // Fewer columns replace the stored ones.
  ASSERT_EQ(m_cmp->UpdatePropertiesSortBy(0, {tagSortBy("b; drop table x", true)}), 0);
  // Stored() counts the rows, so a row left over from the earlier two columns would show up here.
  EXPECT_EQ(Stored(), "5 b; drop table x+");
  // Clearing the side leaves the column rows in place; the next bind then reports no columns,
  // since no side is sorted.
  ASSERT_EQ(m_cmp->UpdatePropertiesSortSide(-1), 0);
  EXPECT_EQ(Stored(), "-1 b; drop table x+");
  EXPECT_EQ(InMemory(), "-1");
  Bind(&m_fcd);
  EXPECT_EQ(InMemory(), "-1");
}

TEST_P(SortStoreTest, WithoutAFacadeOrASideNothingIsStored) {
  SortStoreCmp& c = Bind(nullptr);
  EXPECT_EQ(c.UpdatePropertiesSortSide(0), -1);
  EXPECT_EQ(c.UpdatePropertiesSortBy(0, {tagSortBy("a", true)}), -1);
  EXPECT_EQ(c.UpdatePropertiesSortType(0, "a", true), -1);
  // With a facade in place, the remaining refusals can only come from the arguments: a side
  // outside 0 and 1, or a column with no stored row to change.
  c.m_pFcd = &m_fcd;
  EXPECT_EQ(c.UpdatePropertiesSortBy(2, {tagSortBy("a", true)}), -1);
  EXPECT_EQ(c.UpdatePropertiesSortType(-1, "a", true), -1);
  EXPECT_EQ(c.UpdatePropertiesSortType(0, "never stored", true), -1);
  EXPECT_EQ(Stored(), "-1");
}

TEST_P(SortStoreTest, SharedSettingsStoreThroughTheFacade) {
  Bind(&m_fcd);
  // SetUp adds no row to this table, so the update comes after a first Bind; the second Bind then
  // reads the flag.
  ASSERT_TRUE(m_db.Exec("update ostrel_comparison_cmp_type set shared_settings_ind = 1 where cmprsn_oid = 12"));
  SharedSortFcd shared;
  SortStoreCmp& c = Bind(&shared);
  ASSERT_TRUE(c.IsSharedSettings());
  EXPECT_EQ(c.GetEffectiveSortCmprsnOid(), 40);
  ASSERT_EQ(c.UpdatePropertiesSortSide(1), 0);
  ASSERT_EQ(c.UpdatePropertiesSortBy(1, {tagSortBy("a", true)}), 0);
  ASSERT_EQ(c.UpdatePropertiesSortType(1, "a", false), 0);
  ASSERT_EQ(c.UpdatePropertiesSortSide(-1), 0);
  // Side 1 arrives as result set 101, while -1 is passed on unchanged.
  EXPECT_EQ(shared.m_calls, (std::vector<std::string>{"side 101", "by 1 a+", "type 1 a-", "side -1"}));
  EXPECT_EQ(Stored(), "-1") << "the comparison's own rows are untouched";
}

// The three tests run once for each server kind, which SetUp uses to create the repository.
INSTANTIATE_TEST_SUITE_P(Repositories, SortStoreTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
