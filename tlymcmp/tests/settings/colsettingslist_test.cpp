// The settings list's own columns: the four always shown, the groups each
// view choice adds, the key heading of an alternate key, and what each
// column carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tlymcmp/tests/settings/colsettingsfixture.h"

namespace {

using colsettest::ColSettingsTest;
using ListOpt = tagCmpColFilterOption;

class ColSettingsListTest : public ColSettingsTest {
 protected:
  COstrelCmpSettings& BindSmall() {
    Data("create table l (id integer, name varchar(20))");
    Data("create table r (id integer, name varchar(20))");
    return Bind("select id, name from l", "select id, name from r");
  }
  // The headings of one side, blank separated; every list and count emptied.
  static std::string Labels(const COstrelCmpSettings& c, const ListOpt& opt, int side,
                            std::vector<tagColInfo>* out = nullptr) {
    std::vector<tagColInfo> infos(1);
    std::vector<uint64_t> listed{1}, filtered{2};
    uint32_t n1 = 9, n2 = 9;
    const uint32_t n = c.GetColInfo(infos, listed, filtered, n1, n2, opt);
    EXPECT_EQ(n, infos.size());
    EXPECT_TRUE(listed.empty() && filtered.empty());
    EXPECT_EQ(n1 + n2, 0u);
    std::string labels;
    for (const tagColInfo& i : infos) labels += (labels.empty() ? "" : "|") + i.m_side[side].m_strLabel;
    if (out) *out = infos;
    return labels;
  }
};

TEST_P(ColSettingsListTest, EveryChoiceOffLeavesKeyColumnAndHideOnBothSides) {
  COstrelCmpSettings& c = BindSmall();
  std::vector<tagColInfo> infos;
  EXPECT_EQ(Labels(c, ListOpt(), 0, &infos), "PK|Key|Column|Hide");
  EXPECT_EQ(Labels(c, ListOpt(), 1), "PK|Key|Column|Hide");
  const char* names[] = {"rs_key_seq", "key_seq", "column_name", "visible_ind"};
  const int32_t images[] = {-1, 16365, -1, 16260};
  for (size_t i = 0; i < infos.size(); ++i)
    for (int s : {0, 1}) {
      const tagDOColInfo& d = infos[i].m_side[s];
      EXPECT_EQ(d.m_strName, names[i]);
      EXPECT_EQ(d.m_nImage, images[i]) << names[i];
      EXPECT_TRUE(d.m_vToolTip.empty());
      EXPECT_FALSE(d.m_bOtherMissing);
      EXPECT_EQ(d.m_pPlaceHolder, &PlaceHolderType::None);
      // Both sides point at the left store's column: the stores share their columns.
      EXPECT_EQ(d.m_nDataCol, c.GetSettingsDo(0)->GetResultSetCol(names[i], true)) << names[i];
    }
  EXPECT_GE(infos[2].m_side[0].m_nDataCol, 0);
  EXPECT_EQ(infos[2].m_side[0].m_nAlign, 0) << "names align left";
  // A side whose key came from a unique index heads it "AK"; the other keeps "PK".
  m_subject.m_bAK[1] = true;
  EXPECT_EQ(Labels(c, ListOpt(), 0), "PK|Key|Column|Hide");
  EXPECT_EQ(Labels(c, ListOpt(), 1), "AK|Key|Column|Hide");
}

TEST_P(ColSettingsListTest, EachViewChoiceAddsItsGroupInPlace) {
  COstrelCmpSettings& c = BindSmall();
  struct Case {
    bool ListOpt::* choice;
    const char* labels;
  };
  const Case cases[] = {
      {&ListOpt::m_bShowMatch, "PK|Key|Column|Match|Hide"},
      {&ListOpt::m_bShowDataType, "PK|Key|Column|SQL Data Type|Hide"},
      {&ListOpt::m_bShowSize, "PK|Key|Column|Size|Hide"},
      {&ListOpt::m_bShowScale, "PK|Key|Column|Scale|Hide"},
      {&ListOpt::m_bShowUnsigned, "PK|Key|Column|Unsigned|Hide"},
      {&ListOpt::m_bShowSelect, "PK|Key|Column|Exclude from Select|Hide|Null|Identity"},
      {&ListOpt::m_bShowCompare,
       "PK|Key|Column|Hide|Ignore|Left Trim|Right Trim|Case Insensitive|nill is null|zero is null|Parse As"},
      {&ListOpt::m_bShowUniqueDif, "PK|Key|Column|Hide|Count Unique Differences"},
      {&ListOpt::m_bShowContentType, "PK|Key|Column|Hide|Content Type"},
      {&ListOpt::m_bShowUpdate,
       "PK|Key|Column|Hide|Exclude from Update|Right Trim Updates|nill is null updates|zero is null updates|"
       "Initial Value|Stamp Updates with Initial Value"},
      {&ListOpt::m_bShowId, "PK|Key|Column|Hide|Id"},
  };
  ListOpt all;
  for (const Case& k : cases) {
    ListOpt opt;
    opt.*k.choice = true;
    all.*k.choice = true;
    EXPECT_EQ(Labels(c, opt, 0), k.labels);
    EXPECT_EQ(Labels(c, opt, 1), k.labels);
  }
  // The column filter mask plays no part in the settings list.
  all.Set(ListOpt::Dif | ListOpt::Hidden0);
  std::vector<tagColInfo> infos;
  Labels(c, all, 0, &infos);
  ASSERT_EQ(infos.size(), 28u);
  EXPECT_EQ(infos.front().m_side[0].m_strLabel, "PK");
  EXPECT_EQ(infos.back().m_side[1].m_strName, "ordinal_position");
  EXPECT_EQ(infos.back().m_side[1].m_nAlign, 1) << "numbers align right";
  for (const tagColInfo& i : infos) {
    // A column shown through a value map aligns as the map shows it.
    const int32_t col = i.m_side[0].m_nDataCol;
    const tagValueMap* vm = col >= 0 ? c.GetSettingsDo(0)->GetValueMap(col) : nullptr;
    if (vm && !vm->IsNone()) {
      EXPECT_EQ(i.m_side[0].m_nAlign, vm->GetType().GetAlignment()) << i.m_side[0].m_strName;
    }
    EXPECT_EQ(i.m_side[0].m_nAlign, i.m_side[1].m_nAlign);
  }
}

// Ordered by the left result set's column positions, a tie on that by the
// position of the matched right column; a column the left side lacks, or
// whose position is not known, comes last.
TEST_P(ColSettingsListTest, OrdinalOrderFollowsTheLeftColumnsThenTheirMatches) {
  Data("create table l (id integer, name varchar(20), extra integer)");
  Data("create table r (name varchar(20), id integer, more integer)");
  COstrelCmpSettings& c = Bind("select id, name, extra from l", "select name, id, more from r");
  ASSERT_EQ(c.GetItemCountBase(), 4u);
  auto ordered = [&c] {
    std::vector<tagCmpResult> results;
    for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) results.push_back(*c.GetCmpResult(i));
    std::stable_sort(results.begin(), results.end(),
                     [&c](const tagCmpResult& a, const tagCmpResult& b) { return c.OrdinalPositionSort(a, b); });
    std::string out;
    for (const tagCmpResult& r : results)
      for (int s : {0, 1}) {
        const Row* row = c.GetRow(s, r);
        out += std::string(s ? "/" : out.empty() ? "" : " ") + (row ? row->column_name : "-");
      }
    return out;
  };
  EXPECT_EQ(ordered(), "id/id name/name extra/- -/more");
  // name moved to id's place on the left: the right's positions decide (name 1, id 2).
  Row* name = Find(c, 0, "name");
  ASSERT_NE(name, nullptr);
  name->ordinal_position = 1;
  EXPECT_EQ(ordered(), "name/name id/id extra/- -/more");
  // A left column with no known position goes to the end, where it ties
  // with the right-only one and keeps its place before it.
  Row* id = Find(c, 0, "id");
  ASSERT_NE(id, nullptr);
  id->ordinal_position_ind = SQL_NULL_DATA;
  id->ordinal_position_other_ind = SQL_NULL_DATA;
  EXPECT_EQ(ordered(), "name/name extra/- id/id -/more");
}

// The list does not depend on the repository: SQLite stands for all.
INSTANTIATE_TEST_SUITE_P(Servers, ColSettingsListTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
