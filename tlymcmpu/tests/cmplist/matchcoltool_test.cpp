// The match-column tool's states over a small set of columns: two clicks
// match, the source again deselects, a matched column or Escape turns the
// tool off, the last match turns it off, a changed definition restarts it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tlymcmpu/cmplist/cmpmatchcoltool.h"

namespace {

// Items 0-9 are side 0's columns a0..a9, 10-19 side 1's b0..b9; unmatched
// ones are listed per side; matching removes both from the lists.
class MatchColumns : public IOstrelMatchColHost {
 public:
  bool HasSubject() const override { return m_bSubject; }
  // An item counts as unmatched while its side's set holds it, so 5, 15 and -1, which are in
  // neither starting set, act as matched or absent columns. The mask folds any side into index 0
  // or 1.
  bool IsNewItemID(int side, int64_t item) const override { return m_unmatched[side & 1].count(item) != 0; }
  bool HasUnmatched(int side) const override { return !m_unmatched[side & 1].empty(); }
  bool AllowCpEdit() const override { return m_bEdit; }
  std::string GetColumnName(int side, int64_t item) const override {
    auto it = m_names.find(item);
    // Without an entry in m_names the name is the side's letter and the item's last digit, so item
    // 12 on side 1 is "b2". An entry replaces that, which lets a test rename a column while its
    // item number stays the same.
    return it != m_names.end() ? it->second : std::string(side ? "b" : "a") + std::to_string(item % 10);
  }
  int32_t GetCmprsnOid() const override { return m_nOid; }
  // The offset keeps row ids apart from item numbers: item 2 has row 102, so a notice that carried
  // the item instead of the row would fail the comparison.
  int64_t GetRowID(int, int64_t item) const override { return item + 100; }
  int32_t MatchTo(int side, int64_t source, int64_t target) override {
    // Recorded before the result is looked at, so m_vMatched lists refused attempts too. A source
    // 12 on side 1 matched to 2 on side 0 reads "1:12>2".
    m_vMatched.push_back(std::to_string(side) + ":" + std::to_string(source) + ">" + std::to_string(target));
    // A negative result or one with bit 0x1000 set leaves both sets as they were, so the two
    // columns can still be chosen. Zero and other positive results go on to remove them.
    if (m_nMatchRc < 0 || (m_nMatchRc & 0x1000)) return m_nMatchRc;
    m_unmatched[side & 1].erase(source);
    // The target lies on the side opposite the source, hence 1 minus the source's side.
    m_unmatched[1 - (side & 1)].erase(target);
    return m_nMatchRc;
  }
  void NotifyCpChanged(int32_t result) override { m_vNotified.push_back(result); }
  void OnMatchUnmatch(int side, int64_t row, uint32_t flags, bool fromSettings) override {
    m_vFollowed.push_back(std::to_string(side) + ":" + std::to_string(row) + ":" + std::to_string(flags) +
                          (fromSettings ? ":settings" : ":view"));
  }
  void OnPointerToolChange() override { ++m_nToolChanges; }

  bool m_bSubject = true, m_bEdit = true;
  int32_t m_nOid = 7;
  int32_t m_nMatchRc = 1;
  // Two columns a side make both outcomes reachable: the first match leaves one on each side and
  // the tool can restart, the second empties both and the tool must stop.
  std::set<int64_t> m_unmatched[2] = {{1, 2}, {11, 12}};
  std::map<int64_t, std::string> m_names;
  std::vector<std::string> m_vMatched, m_vFollowed;
  std::vector<int32_t> m_vNotified;
  int m_nToolChanges = 0;
};

// Compares with the first three states in turn; whatever is none of them is reported as
// SelectMatchLeft.
const char* StateName(const MATCHCOLSTATE& s) {
  if (s == MATCHCOLSTATE::None) return "None";
  if (s == MATCHCOLSTATE::SelectSource) return "SelectSource";
  if (s == MATCHCOLSTATE::SelectMatchRight) return "SelectMatchRight";
  return "SelectMatchLeft";
}

TEST(MatchColStateTest, TheFourStatesHaveTheirIdentitySourceSideAndText) {
  struct Case {
    const MATCHCOLSTATE* state;
    uint32_t id, side, text;
  } cases[] = {{&MATCHCOLSTATE::None, 0, MATCHCOLSTATE::NO_SIDE, MATCHCOLSTATE::NO_TEXT},
               {&MATCHCOLSTATE::SelectSource, 1, MATCHCOLSTATE::NO_SIDE, 322},
               {&MATCHCOLSTATE::SelectMatchRight, 2, 0, 323},
               {&MATCHCOLSTATE::SelectMatchLeft, 3, 1, 323}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.state->GetID(), c.id);
    // The conversion to a number must give the same value as GetID.
    EXPECT_EQ(uint32_t(*c.state), c.id);
    EXPECT_EQ(c.state->GetDoSrc(), c.side);
    // The expected answer is derived from the side column: 0 is a real source side, as for
    // SelectMatchRight, so only NO_SIDE may count as having none.
    EXPECT_EQ(c.state->HasDoSrc(), c.side != MATCHCOLSTATE::NO_SIDE);
    EXPECT_EQ(c.state->GetStatusFormat(), c.text);
  }
  EXPECT_TRUE(MATCHCOLSTATE::None.IsNot(MATCHCOLSTATE::SelectSource));
}

// One step: a click (side, item), Escape (side -1) or the tool command
// (side -2); the state after it and whether the tool took the click.
struct Step {
  int side;
  int64_t item;
  const char* state;
  // 1 when the tool used the click or key, 0 when it leaves it to the caller, as with a click or
  // Escape while the tool is off.
  int32_t taken;
};

void RunSteps(MatchColumns& cols, COstrelCmpMatchColTool& tool, const std::vector<Step>& steps, const char* what) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // No step expects -9, so a result left unset would show up as a failure.
    int32_t taken = -9;
    // The tool command gives no result to compare, so the expected value is copied and the check
    // below passes; for such a step the state alone is tested.
    if (s.side == -2) tool.OnMatchColTool(), taken = s.taken;
    else if (s.side == -1) taken = tool.OnKeyDownEscape();
    else taken = tool.OnClick(s.side, s.item, true);
    // Checked after every step, not just at the end, because a wrong state in the middle could
    // still lead to the right last one.
    EXPECT_STREQ(StateName(tool.GetState()), s.state) << what << ", step " << i;
    EXPECT_EQ(taken, s.taken) << what << ", step " << i;
  }
}

TEST(MatchColToolTest, StateTable) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> matched;
  } cases[] = {
      {"off: a click is the caller's", {{0, 1, "None", 0}}, {}},
      {"two clicks match and the tool restarts while both sides keep unmatched columns",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {1, 11, "SelectSource", 1}},
       {"0:1>11"}},
      {"a side 1 source waits for its match on side 0",
       {{-2, 0, "SelectSource", 0}, {1, 12, "SelectMatchLeft", 1}, {0, 2, "SelectSource", 1}},
       {"1:12>2"}},
      {"clicking a matched column while choosing the source turns the tool off",
       {{-2, 0, "SelectSource", 0}, {0, 5, "None", 1}},
       {}},
      {"the source clicked again deselects",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {0, 1, "SelectSource", 1}},
       {}},
      {"another column of the source side becomes the source",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {0, 2, "SelectMatchRight", 1}, {1, 11, "SelectSource", 1}},
       {"0:2>11"}},
      {"an unusable click while matching turns the tool off",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {1, 15, "None", 1}},
       {}},
      {"matching the last unmatched column turns the tool off",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {1, 11, "SelectSource", 1},
        {1, 12, "SelectMatchLeft", 1}, {0, 2, "None", 1}},
       {"0:1>11", "1:12>2"}},
      {"Escape and the tool command turn it off",
       {{-2, 0, "SelectSource", 0}, {0, 1, "SelectMatchRight", 1}, {-1, 0, "None", 1}, {-1, 0, "None", 0},
        {-2, 0, "SelectSource", 0}, {-2, 0, "None", 0}},
       {}},
  };
  // Each case gets a new host and tool, since matching empties the host's sets and would change
  // what later cases can click.
  for (const Case& c : cases) {
    MatchColumns cols;
    COstrelCmpMatchColTool tool(&cols);
    tool.Enable(true);
    RunSteps(cols, tool, c.steps, c.what);
    // An empty expected list matters as well: it shows that deselecting, a wrong click or Escape
    // never reached MatchTo.
    EXPECT_EQ(cols.m_vMatched, c.matched) << c.what;
  }
}

// Results 0 and 1 are accepted and give one notice of each kind; -1 and 0x1001 are refused and
// give none. The state is SelectSource in all four cases, so the notices are what tells them
// apart.
TEST(MatchColToolTest, AMatchTellsTheComparisonAndTheViewUnlessItWasRefused) {
  struct Case {
    int32_t rc;
    size_t notices;
    const char* state;
  } cases[] = {{0, 1, "SelectSource"}, {1, 1, "SelectSource"}, {-1, 0, "SelectSource"}, {0x1000 | 1, 0, "SelectSource"}};
  for (const Case& c : cases) {
    MatchColumns cols;
    cols.m_nMatchRc = c.rc;
    COstrelCmpMatchColTool tool(&cols);
    tool.Enable(true);
    tool.OnMatchColTool();
    // The source is on side 1 and the match on side 0, the reverse of the usual order, so that the
    // clicked side and the source's side differ in the notice checked below.
    tool.OnClick(1, 11, false);
    tool.OnClick(0, 2, false);
    EXPECT_EQ(cols.m_vNotified.size(), c.notices) << c.rc;
    EXPECT_EQ(cols.m_vFollowed.size(), c.notices) << c.rc;
    // The second click was on side 0, item 2, whose row is 2 + 100 = 102.
    if (c.notices) EXPECT_EQ(cols.m_vFollowed[0], "0:102:1:view") << "the clicked side's row";
    // After an accepted match items 1 and 12 remain, after a refused one all four do; either way
    // both sides have something left and the tool starts over.
    EXPECT_STREQ(StateName(tool.GetState()), c.state) << "a refused match changes nothing: " << c.rc;
  }
}

TEST(MatchColToolTest, AChangedDefinitionOrSourceRestartsTheTool) {
  for (int change = 0; change < 3; ++change) {
    MatchColumns cols;
    COstrelCmpMatchColTool tool(&cols);
    tool.Enable(true);
    tool.OnMatchColTool();
    tool.OnClick(0, 1, true);
    // The changes below mean something only once a source is held, so the test stops here if none
    // is.
    ASSERT_STREQ(StateName(tool.GetState()), "SelectMatchRight");
    if (change == 0) cols.m_nOid = 8;                 // another comparison definition
    if (change == 1) cols.m_names[1] = "renamed";     // the column at the item is another
    // Item 2 stays unmatched on side 0, so the tool restarts; with that side empty it would turn
    // off, as in the last part of this test.
    if (change == 2) cols.m_unmatched[0].erase(1);    // matched meanwhile
    bool enabled = false, checked = false;
    // Nothing is clicked after the change: the menu update itself has to notice that the held
    // source no longer fits.
    tool.OnUpdateMatchColTool(enabled, checked);
    EXPECT_STREQ(StateName(tool.GetState()), "SelectSource") << change;
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_EQ(tool.GetSourceItem(), -1);
  }
  // No unmatched column left on a side: the update turns the tool off.
  MatchColumns cols;
  COstrelCmpMatchColTool tool(&cols);
  tool.Enable(true);
  tool.OnMatchColTool();
  // One empty side is enough, even though side 0 still has both its columns.
  cols.m_unmatched[1].clear();
  // Both start as true so that the false values below must have been written by the update.
  bool enabled = true, checked = true;
  tool.OnUpdateMatchColTool(enabled, checked);
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(checked);
  EXPECT_STREQ(StateName(tool.GetState()), "None");
}

TEST(MatchColToolTest, StatusCursorsAndEnabling) {
  MatchColumns cols;
  cols.m_names[1] = "Größe";
  COstrelCmpMatchColTool tool(&cols);
  EXPECT_EQ(tool.GetCursorID(0, 1), 0u) << "off: the usual cursor";
  tool.Enable(true);
  tool.OnMatchColTool();
  EXPECT_EQ(tool.GetStatus(), "Select column to match");
  EXPECT_EQ(tool.GetCursorID(0, 1), COstrelCmpMatchColTool::IDC_MATCH_SOURCE);
  EXPECT_EQ(tool.GetCursorID(1, 11), COstrelCmpMatchColTool::IDC_MATCH_SOURCE);
  // Item 5 is already matched and -1 is no column at all; both get the same cursor.
  EXPECT_EQ(tool.GetCursorID(0, 5), COstrelCmpMatchColTool::IDC_MATCH_NA);
  EXPECT_EQ(tool.GetCursorID(0, -1), COstrelCmpMatchColTool::IDC_MATCH_NA);
  tool.OnClick(0, 1, true);
  EXPECT_EQ(tool.GetStatus(), "Select Größe match");
  EXPECT_EQ(tool.GetCursorID(1, 11), COstrelCmpMatchColTool::IDC_MATCH_TARGET);
  // A click on another column of the source side would make it the new source, so the cursor there
  // stays the source one while the match is awaited.
  EXPECT_EQ(tool.GetCursorID(0, 2), COstrelCmpMatchColTool::IDC_MATCH_SOURCE);
  EXPECT_GT(cols.m_nToolChanges, 0) << "the views hear of each state change";

  // A disabled tool says nothing even with a state set.
  tool.Enable(false);
  EXPECT_EQ(tool.GetStatus(), "");
  // Without a data comparison as the subject it cannot be enabled.
  MatchColumns none;
  none.m_bSubject = false;
  COstrelCmpMatchColTool off(&none);
  off.Enable(true);
  EXPECT_FALSE(off.IsEnabled());
  // Compare edits not allowed: no column is usable.
  cols.m_bEdit = false;
  tool.Enable(true);
  // Item 11 is still unmatched; the edit permission alone makes it unusable, for the cursor and
  // for the menu entry.
  EXPECT_EQ(tool.GetCursorID(1, 11), COstrelCmpMatchColTool::IDC_MATCH_NA);
  EXPECT_FALSE(tool.OnUpdateSelectMatch(1, 11));
}

TEST(MatchColToolTest, SelectMatchStartsFromAGivenColumn) {
  MatchColumns cols;
  COstrelCmpMatchColTool tool(&cols);
  tool.Enable(true);
  EXPECT_FALSE(tool.OnUpdateSelectMatch(0, 5)) << "a matched column";
  EXPECT_FALSE(tool.OnUpdateSelectMatch(0, -1));
  ASSERT_TRUE(tool.OnUpdateSelectMatch(1, 12));
  // Goes straight to waiting for the match without the tool command first. The source is on side
  // 1, so the match is sought on the left.
  tool.OnSelectMatch(1, 12);
  EXPECT_STREQ(StateName(tool.GetState()), "SelectMatchLeft");
  EXPECT_EQ(tool.GetSourceName(), "b2");
  cols.m_unmatched[0].clear();
  // Item 11 is itself unmatched, but a source is of use only if the other side has a candidate.
  EXPECT_FALSE(tool.OnUpdateSelectMatch(1, 11)) << "the other side has nothing to match";
}

}  // namespace
