// What one side of a data comparison knows of its columns beyond the rows:
// key texts by visible position, initial values, type names of the
// settings, result-set numbers, the order of the update-column lists, the
// case rule of text columns and whether the side may be written.
#include <unistd.h>

#include <cstring>

#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

class DynSideStateTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    SetUpOnOneServer(GetParam());
    if (HasFatalFailure() || IsSkipped()) return;
    // Tables of this process only: the servers are shared by parallel runs.
    const std::string id = std::to_string(getpid());
    m_table[0] = "side_l" + id;
    m_table[1] = "side_r" + id;
    const char* rows[2] = {"(1, 'x', 'p', 1), (2, 'y', 'q', 2)", "(2, 'y', 'Q', 2), (3, 'z', 'r', 3)"};
    for (int s : {0, 1}) {
      m_db[0].Exec("drop table if exists " + m_table[s]);
      // Two key columns, so that the key text joins them.
      ASSERT_TRUE(m_db[0].Exec("create table " + m_table[s] + " (k1 integer, k2 varchar(10), a varchar(10), b integer)"));
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_table[s] + " values " + rows[s]));
      ASSERT_TRUE(Describe(s, "select k1, k2, a, b from " + m_table[s], m_table[s], {{"k1", 1}, {"k2", 2}}));
    }
  }
  void TearDown() override {
    if (m_oneServer && m_db[0].Connected())
      for (const std::string& t : m_table)
        if (!t.empty()) m_db[0].Exec("drop table " + t);
    DataCmpTest::TearDown();
  }
  std::string m_table[2];
};

TEST_P(DynSideStateTest, KeyTextOfAVisiblePosition) {
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCount(), 3u);
  // Results in key order: 1 left only, 2 on both, 3 right only.
  std::string text = "stale";
  struct Case {
    int side;
    int64_t position;
    const char* sep;
    const char* want;  // null: no text
  } cases[] = {
      {0, 0, nullptr, "1-x"}, {0, 1, " / ", "2 / y"}, {1, 1, "_", "2_y"}, {1, 2, nullptr, "3-z"},
      {0, 2, nullptr, nullptr},  // no row on the side
      {0, 3, nullptr, nullptr},  // past the list
      {1, -1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = Side(c.side).GetKeyString(c.position, text, c.sep);
    if (!c.want) {
      EXPECT_EQ(got, nullptr) << c.side << " " << c.position;
      EXPECT_TRUE(text.empty());
    } else {
      ASSERT_NE(got, nullptr) << c.side << " " << c.position;
      EXPECT_STREQ(got, c.want);
    }
  }
}

TEST_P(DynSideStateTest, ColumnRecordsOfTheSettings) {
  Row(1, "b").upd_ind = 1;
  std::strcpy(Row(1, "b").initial_value, "42");
  Row(1, "b").initial_value_ind = SQL_NTS;
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  CDOstrelCmpDyn& right = Side(1);
  const int64_t a = Col(1, "a"), b = Col(1, "b"), k1 = Col(1, "k1");
  // Numbers in the result set follow the select.
  EXPECT_EQ(right.GetResultSetColNo(k1), 1);
  EXPECT_EQ(right.GetResultSetColNo(b), 4);
  EXPECT_EQ(right.GetResultSetColNo(-1), dostreldo::NotResultSetCol);
  // The initial value, as text and through a converter; none for the others.
  ASSERT_NE(right.GetInitialValue(b), nullptr);
  EXPECT_STREQ(right.GetInitialValue(b), "42");
  EXPECT_EQ(right.GetInitialValue(a), nullptr);
  EXPECT_EQ(right.GetInitialValue(-1), nullptr);
  GETTEXT gt(64, 0);
  EXPECT_EQ(gt.GetText(), "");
  right.GetInitialValue(b, gt);
  EXPECT_EQ(gt.GetText(), "42");
  right.GetInitialValue(a, gt);
  EXPECT_TRUE(gt.IsNULL());
  // The type name is what the driver reported for the column's settings.
  ASSERT_NE(right.GetColTypeName(a), nullptr);
  EXPECT_STRCASEEQ(right.GetColTypeName(a), Row(1, "a").type_name);
  EXPECT_NE(std::string(right.GetColTypeName(a)).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(right.GetColTypeName(99), nullptr);
  // Update-column lists keep the result-set order whatever the order of adding.
  EXPECT_TRUE(right.CompareResultSetColOP(uint32_t(a), uint32_t(b)));
  EXPECT_FALSE(right.CompareResultSetColOP(uint32_t(b), uint32_t(a)));
  right.AddToUpdList(1, uint32_t(b));
  right.AddToUpdList(1, uint32_t(a));
  std::vector<uint32_t> cols;
  right.GetPendingUpdColumns(cols);
  EXPECT_EQ(cols, (std::vector<uint32_t>{uint32_t(a), uint32_t(b)}));
}

TEST_P(DynSideStateTest, CaseRuleOfTextColumnsDecidesTheDifference) {
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  // Row 2: 'q' against 'Q' differs while text is compared with its case.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  CDOstrelCmpDyn& left = Side(0);
  const tagBoundColAttr* a = left.GetResultSetBCA(Col(0, "a"));
  const tagBoundColAttr* b = left.GetResultSetBCA(Col(0, "b"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const bool before = left.GetResultSetCp(Col(0, "b")).m_bCaseSensitive;
  left.SetCpCaseSensitive(b, !before);  // a number has no case rule
  EXPECT_EQ(left.GetResultSetCp(Col(0, "b")).m_bCaseSensitive, before);
  left.SetCpCaseSensitive(nullptr, false);
  if (a->m_nCType != SQL_C_CHAR) GTEST_SKIP() << "the driver binds text wide here";
  for (int s : {0, 1}) Side(s).SetCpCaseSensitive(Side(s).GetResultSetBCA(Col(s, "a")), false);
  EXPECT_FALSE(left.GetResultSetCp(Col(0, "a")).m_bCaseSensitive);
  ASSERT_EQ(m_cmp->ReTallymatch(), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
}

TEST_P(DynSideStateTest, SidesMayBeWrittenOnlyWithAComparisonThatAllowsIt) {
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  for (int s : {0, 1}) {
    EXPECT_EQ(Side(s).AllowUpdates(), m_cmp->GetEffectivePropertyAllowUpdate(s) && !m_cmp->IsReadOnly(s)) << s;
  }
  // A side store without a comparison is never written.
  CDOstrelCmpDyn alone(nullptr, 0);
  EXPECT_FALSE(alone.AllowUpdates());
  std::string text;
  EXPECT_EQ(alone.GetKeyString(0, text, nullptr), nullptr);
}

// Rows of sides without a comparison key are paired by their place: the
// comparison says so, once for each comparing, and not with a key.
// A side is bound to the settings of the result sets in force when its
// layout is made; until then it keeps the ones it was bound to, and an
// unchanged pair binds nothing anew.
TEST_P(DynSideStateTest, SidesAreBoundToTheSettingsInForceWhenLaidOut) {
  for (int s : {0, 1}) {
    EXPECT_EQ(Side(s).GetSettingsRsOid(), -1) << s;
    EXPECT_EQ(Side(s).GetEffectiveSettingsRsOid(), -1) << s;
  }
  m_cmp->SetRsOid(4, 9);
  EXPECT_EQ(Side(0).GetEffectiveSettingsRsOid(), 4);
  EXPECT_EQ(Side(0).GetEffectiveSettingsRsOidOther(), 9);
  EXPECT_EQ(Side(1).GetEffectiveSettingsRsOidOther(), 4);
  EXPECT_EQ(Side(0).GetSettingsRsOid(), -1) << "not laid out since";
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  for (int s : {0, 1}) {
    EXPECT_EQ(Side(s).GetSettingsRsOid(), s ? 9 : 4) << s;
    EXPECT_EQ(Side(s).GetDoRsOidOther(), s ? 4 : 9) << s;
  }
  EXPECT_EQ(m_cmp->GetItemCount(), 3u) << "the layout is made again either way";
  bool changed = true;
  EXPECT_EQ(Side(0).Set(changed), 0);
  EXPECT_FALSE(changed);
  EXPECT_GT(Side(0).GetDataObjectColCount(), 0u) << "an unchanged binding keeps the layout";
  m_cmp->SetRsOid(5, 9);
  EXPECT_EQ(Side(1).Set(changed), 0);
  EXPECT_TRUE(changed) << "the other side's result set changed";
  EXPECT_EQ(Side(1).GetDoRsOidOther(), 5);
  EXPECT_EQ(Side(1).GetDataObjectColCount(), 0u) << "a new binding clears the layout";
}

TEST_P(DynSideStateTest, AComparisonWithoutAKeyIsWarned) {
  m_cmp->SetRsOid(1, 2);
  {
    tlytest::HubCapture hub;
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_FALSE(hub.Has("No comparison key is defined")) << ::testing::PrintToString(hub.Texts());
  }
  for (int s : {0, 1})
    ASSERT_TRUE(Describe(s, "select k1, k2, a, b from " + m_table[s], m_table[s], {}));
  tlytest::HubCapture hub;
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_FALSE(m_cmp->HasComparisonKey());
  EXPECT_TRUE(hub.HasLog("No comparison key is defined for ")) << ::testing::PrintToString(hub.Texts());
  EXPECT_TRUE(hub.Has(" comparison")) << ::testing::PrintToString(hub.Texts());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Servers, DynSideStateTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);
