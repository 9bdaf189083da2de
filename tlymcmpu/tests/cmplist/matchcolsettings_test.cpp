// The match-column tool over a real comparison's column settings (both
// sides on SQLite, the repository on SQLite): the left table's a and b and
// the right table's x and y have no partner until the tool pairs them.
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "testsupport/doubles/datacmp.h"
#include "tlymcmpu/cmplist/matchcolhostsettings.h"

namespace {

class MatchColSettingsTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked here before going on; the same holds after MakeCompared.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenSqlite());
    MakeCompared("id integer, a varchar(10), b varchar(10)", "id integer, x varchar(10), y varchar(10)",
                 "(1, 'p', 'q')", "(1, 'p', 'q')", {{"id", 1}});
    if (HasFatalFailure()) return;
    // The settings must be attached before the host is built, because the host is given the
    // pointer to them.
    ASSERT_TRUE(m_settings.Attach(*m_cmp));
    m_host = std::make_unique<COstrelMatchColHostSettings>(m_settings.get(), m_cmp.get());
    // Notes the side and whether the click came from the settings list or the view, one text per
    // finished match, for the test to compare.
    m_host->m_fnMatchUnmatch = [this](int side, int64_t row, uint32_t flags, bool settings) {
      m_followed.push_back(std::to_string(side) + (settings ? " settings" : " view"));
    };
  }
  void TearDown() override {
    // Reverse order of SetUp: the host goes first because it was given the settings and the
    // comparison, and the detach needs m_cmp before the base class tears down.
    m_host.reset();
    m_settings.Detach(m_cmp.get());
    DataCmpTest::TearDown();
  }
  // The settings item of a column of the side; -1 when none.
  int64_t ItemOf(int side, const char* name) {
    // Rows where this side has no column of its own are skipped, so the index returned belongs to
    // a real column.
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
      const char* n = m_settings->GetColumnName(side, i);
      if (n && std::string(n) == name && !m_settings->IsMissingItemID(side, i)) return int64_t(i);
    }
    return -1;
  }

  datacmp::SettingsOver m_settings;
  std::unique_ptr<COstrelMatchColHostSettings> m_host;
  std::vector<std::string> m_followed;
};

TEST_F(MatchColSettingsTest, TwoMatchesPairEveryColumnAndTurnTheToolOff) {
  COstrelCmpMatchColTool tool(m_host.get());
  tool.Enable(true);
  ASSERT_TRUE(tool.IsEnabled());
  bool enabled = false, checked = false;
  tool.OnUpdateMatchColTool(enabled, checked);
  ASSERT_TRUE(enabled) << "both sides have columns without a partner";
  EXPECT_FALSE(m_host->IsNewItemID(0, ItemOf(0, "id"))) << "id is paired by name";

  tool.OnMatchColTool();
  ASSERT_EQ(tool.OnClick(0, ItemOf(0, "a"), true), 1);
  EXPECT_EQ(tool.GetStatus(), "Select a match");
  ASSERT_EQ(tool.OnClick(1, ItemOf(1, "x"), true), 1);
  EXPECT_TRUE(tool.GetState() == MATCHCOLSTATE::SelectSource) << "b and y are still unmatched";
  // The item is looked up again, since pairing may change which row holds a. Both names must now
  // be found in that one row.
  const int64_t a = ItemOf(0, "a");
  ASSERT_GE(a, 0);
  ASSERT_FALSE(m_host->IsNewItemID(0, a)) << "a is paired now";
  EXPECT_STREQ(m_settings->GetColumnName(1, uint64_t(a)), "x");

  // The second pair starts from the right side and from the view, so either side can be the
  // source.
  ASSERT_EQ(tool.OnClick(1, ItemOf(1, "y"), false), 1);
  ASSERT_EQ(tool.OnClick(0, ItemOf(0, "b"), false), 1);
  EXPECT_TRUE(tool.GetState() == MATCHCOLSTATE::None) << "nothing left to match";
  EXPECT_FALSE(m_host->HasUnmatched(0));
  EXPECT_FALSE(m_host->HasUnmatched(1));
  // Each match is reported with the side and origin of its second click: x on side 1 in the
  // settings, then b on side 0 in the view.
  EXPECT_EQ(m_followed, (std::vector<std::string>{"1 settings", "0 view"}));
}

TEST_F(MatchColSettingsTest, AMatchedColumnIsNotUsable) {
  COstrelCmpMatchColTool tool(m_host.get());
  tool.Enable(true);
  tool.OnMatchColTool();
  EXPECT_EQ(tool.GetCursorID(0, ItemOf(0, "id")), COstrelCmpMatchColTool::IDC_MATCH_NA);
  // The click is handled, as the 1 shows, but it ends the tool without pairing anything, so a and
  // b remain unmatched.
  EXPECT_EQ(tool.OnClick(0, ItemOf(0, "id"), true), 1);
  EXPECT_TRUE(tool.GetState() == MATCHCOLSTATE::None);
  EXPECT_TRUE(m_host->HasUnmatched(0));
}

}  // namespace
