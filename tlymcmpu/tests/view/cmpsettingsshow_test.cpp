// The column settings view's switches, kept in the profile per owning
// comparison kind and shared by its views; the filter option; Clear
// Settings; the lists aligned after a match.
#include <gtest/gtest.h>

#include "testsupport/dsfixture.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcmpu/view/cmpsettingsshow.h"

namespace {

using V = COstrelCmpSettingsShow;

// Drops the shared switches around each test. They outlive the views that use them, so without
// this a switch changed in one test would be seen by the next, whatever its profile holds.
class SettingsShowTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    V::ResetShared();
  }
  void TearDown() override {
    V::ResetShared();
    DsTest::TearDown();
  }
  // The stored value, -7 when none is stored.
  int32_t Stored(const char* key) { return COstrelOption::Get().Int("SETTINGS", key, -7); }
};

TEST_F(SettingsShowTest, ANewProfileShowsTheDefaultColumns) {
  V view("CMPDYN", "SETTINGS");
  struct Case {
    const SETTINGSSHOWCOL* sw;
    bool on;
  } cases[] = {{&SETTINGSSHOWCOL::Match, false},         {&SETTINGSSHOWCOL::data_type, true},
               {&SETTINGSSHOWCOL::sql_data_type, true},  {&SETTINGSSHOWCOL::column_size, false},
               {&SETTINGSSHOWCOL::decimal_digits, false}, {&SETTINGSSHOWCOL::desc_unsigned, false},
               {&SETTINGSSHOWCOL::col_id, true},         {&SETTINGSSHOWCOL::Comparison, false},
               {&SETTINGSSHOWCOL::Update, false},        {&SETTINGSSHOWCOL::CountUniqueDif, true}};
  // Read through the general IsShow, while the two lines below check that the named getters agree
  // with it.
  for (const Case& c : cases) EXPECT_EQ(view.IsShow(*c.sw), c.on) << c.sw->GetCD();
  EXPECT_TRUE(view.IsShowColID());
  EXPECT_FALSE(view.IsShowColUpdate());
  // The key is the switch's own name followed by the kind's code, here ShowColID and CMPDYN. The
  // -7 says that nothing is stored, so the defaults were not written back.
  EXPECT_EQ(Stored("ShowColIDCMPDYN"), -7) << "reading stores nothing";
}

TEST_F(SettingsShowTest, ASwitchIsStoredUnderItsKeyAndTheKindsCodeOnlyWhenItChanges) {
  V view("CMPDYN", "SETTINGS");
  int rebuilt = 0;
  // This switch is on by default, so asking for on changes nothing: the call returns false and the
  // callable is not run.
  EXPECT_FALSE(view.ShowCol(SETTINGSSHOWCOL::data_type, true, [&] { ++rebuilt; }));
  EXPECT_EQ(Stored("ShowDataTypeCMPDYN"), -7) << "the same value writes nothing";
  EXPECT_EQ(rebuilt, 0);
  EXPECT_TRUE(view.ShowCol(SETTINGSSHOWCOL::data_type, false, [&] { ++rebuilt; }));
  EXPECT_TRUE(view.ShowCol(SETTINGSSHOWCOL::Comparison, true, [&] { ++rebuilt; }));
  EXPECT_EQ(Stored("ShowDataTypeCMPDYN"), 0);
  EXPECT_EQ(Stored("ShowColCmpCMPDYN"), 1);
  // Two of the three calls changed a switch, and the callable ran once for each of them.
  EXPECT_EQ(rebuilt, 2);

  // A later process reads them back; another kind keeps its own.
  V::ResetShared();
  // Built after the shared switches were dropped, so the two values checked next must come from
  // the profile and not from memory.
  V again("CMPDYN", "SETTINGS");
  EXPECT_FALSE(again.IsShowDataType());
  EXPECT_TRUE(again.IsShowColComparison());
  V none("", "SETTINGS");
  EXPECT_TRUE(none.IsShowDataType()) << "a view without an owning view keeps the None kind's switches";
  // Only exactly 1 reads as on.
  COstrelOption::Get().SaveInt("SETTINGS", "ShowColUpdCMPDYN", 2);
  // The 2 was written straight to the profile, past the shared switches, so they have to be read
  // again before it can have an effect.
  again.Restore();
  EXPECT_FALSE(again.IsShowColUpdate());
}

TEST_F(SettingsShowTest, ViewsOfOneKindShareTheSwitchesAndRebuildWhenTheirColumnsDisagree) {
  V one("CMPDYN", "SETTINGS"), two("CMPDYN", "SETTINGS"), other("CMPQRY", "SETTINGS");
  // Indexed by the switch's number, so its ten places must cover the highest one. It stands for
  // the columns a view has on display.
  std::array<bool, 10> shown{};
  for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues()) shown[uint32_t(*sw)] = two.IsShow(*sw);
  EXPECT_FALSE(two.IsColumnDisplayStale(shown, true));
  // Only one view is told, yet the other reports the new value. The snapshot still has the old
  // one, and this difference is what makes the display stale.
  one.ShowCol(SETTINGSSHOWCOL::column_size, true);
  EXPECT_TRUE(two.IsShowColumnSize());
  EXPECT_TRUE(two.IsColumnDisplayStale(shown, true)) << "checked again when the other view is shown";
  EXPECT_FALSE(other.IsShowColumnSize());

  // The update column forces no rebuild where updates do not apply.
  for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues()) shown[uint32_t(*sw)] = two.IsShow(*sw);
  // The snapshot was taken again just before, so Update is the only difference left. The second
  // argument decides whether it counts.
  one.ShowCol(SETTINGSSHOWCOL::Update, true);
  EXPECT_FALSE(two.IsColumnDisplayStale(shown, false));
  EXPECT_TRUE(two.IsColumnDisplayStale(shown, true));
}

TEST_F(SettingsShowTest, TheColumnFilterOptionFollowsTheSwitches) {
  V view("CMPDYN", "SETTINGS");
  view.ShowCol(SETTINGSSHOWCOL::Match, true);
  tagCmpColFilterOption o;
  // A leftover bit, put there so that the clearing of the mask can be seen.
  o.m_nMask = 0x4;
  view.SetColFilterOption(o, false);
  EXPECT_EQ(o.m_nMask, 0) << "cleared first";
  EXPECT_TRUE(o.m_bShowMatch);
  EXPECT_TRUE(o.m_bShowDataType);
  EXPECT_FALSE(o.m_bShowSize);
  EXPECT_FALSE(o.m_bShowSelect);
  EXPECT_TRUE(o.m_bShowUniqueDif);
  EXPECT_TRUE(o.m_bShowContentType);
  EXPECT_TRUE(o.m_bShowId);
  // The second argument alone decides m_bShowSelect; the same view gave false for it above.
  view.SetColFilterOption(o, true);
  EXPECT_TRUE(o.m_bShowSelect);
}

TEST(SettingsClearTest, ClearSettingsIsOfferedAndAskedAsTheComparisonStands) {
  // Only data without any of the four obstacles enables the command. The last four rows set one
  // obstacle apiece, so a failure points to a single condition.
  struct Enabled {
    bool data, active, virtualNew, na, partial, on;
  } enabled[] = {{true, false, false, false, false, true},  {false, false, false, false, false, false},
                 {true, true, false, false, false, false},  {true, false, true, false, false, false},
                 {true, false, false, true, false, false},  {true, false, false, false, true, false}};
  for (const Enabled& e : enabled)
    EXPECT_EQ(V::IsClearSettingsEnabled(e.data, e.active, e.virtualNew, e.na, e.partial), e.on);
  // On demand there is no question, even with rows present. Otherwise rows are enough to ask; with
  // none, there must be more to come and the retrieve must have taken place.
  struct Asked {
    bool onDemand;
    uint64_t rows;
    bool more, retrieved, ask;
  } asked[] = {{false, 3, false, false, true}, {false, 0, true, true, true},  {false, 0, true, false, false},
               {false, 0, false, true, false}, {true, 3, true, true, false}};
  for (const Asked& a : asked) EXPECT_EQ(V::IsClearSettingsAsked(a.onDemand, a.rows, a.more, a.retrieved), a.ask);
  EXPECT_EQ(V::GetClearSettingsText(false), "C&lear Settings");
  // The other wording keeps the tab but has a blank where a shortcut would be.
  EXPECT_EQ(V::GetClearSettingsText(true), "C&lear Settings\t ");
  // The distance is the difference of the rows times the row height: (5 - 2) * 18 = 54. It is
  // negative when the second row is further down, as in (0 - 4) * 18 = -72.
  EXPECT_EQ(V::GetAlignScroll(5, 2, 18), 54);
  EXPECT_EQ(V::GetAlignScroll(0, 4, 18), -72);
  EXPECT_EQ(V::GetAlignScroll(3, 3, 18), 0);
}

}  // namespace
