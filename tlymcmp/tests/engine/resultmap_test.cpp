// What a real comparison answers about its results after a run, on each
// product: the result ids of rows as the lists show them, the kind of
// update each result asks of a side, and whether a side's rows can be
// addressed by a where clause (the comparison key, or the side's own key).
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

// Rows by k: 1 the same, 2 differs in v, 3 on the left alone, 4 on the right alone.
class ResultMapTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    if (!SetUpNamingTables(GetParam(), m_table)) return;
    const char* rows[2] = {"(1, 'a'), (2, 'b'), (3, 'c')", "(1, 'a'), (2, 'x'), (4, 'd')"};
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[0].Exec("create table " + m_table[s] + " (k integer, v varchar(10))")) << m_db[0].LastError();
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_table[s] + " values " + rows[s])) << m_db[0].LastError();
    }
  }
  void TearDown() override {
    for (int s : {0, 1})
      if (!m_table[s].empty() && m_db[0].Connected()) m_db[0].Exec("drop table " + m_table[s]);
    DataCmpTest::TearDown();
  }
  // Both sides described, k the comparison key when keyed.
  void DescribeSides(bool keyed) {
    std::map<std::string, int16_t> keys;
    if (keyed) keys["k"] = 1;
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select k, v from " + m_table[s] + " order by k", m_table[s], keys));
  }
  // The k of the result on the side that has the row.
  std::string KeyOf(uint64_t itemID) {
    const tagCmpResult* r = m_cmp->GetCmpResult(itemID);
    const int s = r->m_nRowID[0] == -1 ? 1 : 0;
    return Text(s, r->m_nRowID[s], "k");
  }
  std::string m_table[2];
};

// The lists' rows map to result ids in the order asked, whatever the
// results' own order; a result asks each side for an insert when the side
// lacks its row, a delete when only the side has it, an update otherwise.
TEST_P(ResultMapTest, ListRowsMapToResultsAndEachResultAsksItsKindOfUpdate) {
  DescribeSides(true);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCountBase(), 4u);
  ASSERT_EQ(m_cmp->GetItemCount(), 4u);
  const std::vector<uint64_t> rows = {3, 0, 2};
  std::vector<uint64_t> ids = {99};
  ASSERT_EQ(m_cmp->GetItemID(ids, rows), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(ids[i], m_cmp->GetItemID(rows[i])) << i;
  std::vector<uint64_t> none;
  EXPECT_EQ(m_cmp->GetItemID(ids, none), 0u);
  EXPECT_TRUE(ids.empty());

  struct Case {
    const char* k;
    const SYNCITEM_UPDTYPE* into[2];  // what a synchronise into side 0, side 1 does with the result
  } cases[] = {
      {"1", {&SYNCITEM_UPDTYPE::Upd, &SYNCITEM_UPDTYPE::Upd}},
      {"2", {&SYNCITEM_UPDTYPE::Upd, &SYNCITEM_UPDTYPE::Upd}},
      {"3", {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins}},
      {"4", {&SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Del}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    uint64_t id = 0;
    while (id < m_cmp->GetItemCountBase() && KeyOf(id) != c.k) ++id;
    ASSERT_LT(id, m_cmp->GetItemCountBase());
    for (int s : {0, 1}) EXPECT_TRUE(m_cmp->GetUpdType(id, s).Is(*c.into[s])) << s;
  }
}

// A side's rows can be addressed by the comparison key (compared with one,
// or, unless strictly, a key the settings name now) or by the side's own
// primary or result-set key; the side's answer is either.
TEST_P(ResultMapTest, ASidesRowsAreAddressableByTheComparisonKeyOrTheSidesOwnKey) {
  struct Case {
    const char* what;
    bool keyedRun;     // compared with k as the comparison key
    bool keyedAfter;   // k named as the key once the run is over
    bool primaryKey;   // k the left side's primary key
    bool cmpKey[2];    // CMPKEY available: strictly, loosely
    bool ownKey[2];    // PK available on side 0, side 1
  } cases[] = {
      {"compared on k", true, true, false, {true, true}, {false, false}},
      {"compared without a key", false, false, false, {false, false}, {false, false}},
      {"compared without a key, k named since", false, true, false, {false, true}, {false, false}},
      {"compared without a key, k the left's primary key", false, false, true, {false, false}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DescribeSides(c.keyedRun);
    if (c.primaryKey) SetFlag(Row(0, "k").pk_seq, Row(0, "k").pk_seq_ind, 1);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    if (c.keyedAfter != c.keyedRun) {
      for (int s : {0, 1}) {
        SetFlag(Row(s, "k").key_seq, Row(s, "k").key_seq_ind, 1);
        Side(s).UpdateCp(Col(s, "k"), Row(s, "k"));
      }
      m_cmp->SetCmpColumns();
    }
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      EXPECT_EQ(m_cmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::CMPKEY, s, true), c.cmpKey[0]);
      EXPECT_EQ(m_cmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::CMPKEY, s, false), c.cmpKey[1]);
      EXPECT_EQ(m_cmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, s, true), c.ownKey[s]);
      for (bool strict : {true, false})
        EXPECT_EQ(m_cmp->IsUpdatesWclKeyAvailable(s, strict), c.cmpKey[strict ? 0 : 1] || c.ownKey[s]) << strict;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Products, ResultMapTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
