// The column-setting appliers: which columns a command changes, how the
// view is refreshed and what is sent, first as a table of cases over the
// shared operation, then on the sample's customer tables (SQLite against
// SQLite, the repository on SQLite), where ignoring email and recomparing
// leaves only the rows that differ elsewhere.
#include <chrono>

#include "testsupport/doubles/testcmp.h"
#include "testsupport/msgwait.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmpapply.h"
#include "testsupport/doubles/samplecmp.h"

namespace {

using A = COstrelSvcPaneCmpApply;

// What the view was asked: "pending 0", "display", "item 1 3".
class ApplyView : public IOstrelCmpApplyView {
 public:
  // Calls are kept as text in one list, so a single comparison checks which were made, with what
  // arguments and in what order.
  void OnRsPendingChange(int side) override { m_vCalls.push_back("pending " + std::to_string(side)); }
  void UpdateSettingsDisplay() override { m_vCalls.push_back("display"); }
  void UpdateSettingsItem(int side, int32_t number) override {
    m_vCalls.push_back("item " + std::to_string(side) + " " + std::to_string(number));
  }
  std::vector<std::string> m_vCalls;
};

TEST(PaneCmpApplyTest, TargetsRefreshesAndNotices) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    // In the order numbers, ids, selected sub-items: the numbers go to the view's refresh, the ids
    // to the change. {{3, 4}, {30, 40}, {2, 5}} is two columns with sub-items 2 and 5 selected.
    tagApplyItems items;
    // The sub-item the command was given on, -1 for none. With {2, 5} selected, 2 takes both
    // columns while 7 takes the first alone.
    int32_t chosen;
    bool enabled;
    int32_t status;
    // Handed out by the change callback; 1 makes the view hear of pending changes before any
    // refresh, provided the change succeeded.
    uint32_t flags;
    std::vector<uint64_t> targets;  // what the change ran on (empty: it did not run)
    Calls view;
    int follows;
  } cases[] = {
      {"one column: its item on both sides", {{3}, {30}, {}}, -1, true, 0, 0, {30}, {"item 1 3", "item 0 3"}, 1},
      {"two columns: one refresh of the whole display", {{3, 4}, {30, 40}, {2, 5}}, 2, true, 1, 0, {30, 40},
       {"display"}, 1},
      {"a column outside the selection: only the first", {{3, 4}, {30, 40}, {2, 5}}, 7, true, 1, 0, {30},
       {"item 1 3", "item 0 3"}, 1},
      {"no chosen sub-item: the selection", {{3, 4}, {30, 40}, {2, 5}}, -1, true, 0, 0, {30, 40}, {"display"}, 1},
      {"the select state changed: pending changes first", {{3}, {30}, {}}, -1, true, 0, 1, {30},
       {"pending 1", "item 1 3", "item 0 3"}, 1},
      {"a failed change sends and refreshes nothing", {{3, 4}, {30, 40}, {}}, -1, true, -1, 1, {30, 40}, {}, 0},
      {"a stopped change sends and refreshes nothing", {{3}, {30}, {}}, -1, true, 0x1000 | 1, 0, {30}, {}, 0},
      {"the first column's command disabled: nothing runs", {{3}, {30}, {}}, -1, false, 0, 0, {}, {}, 0},
      {"no columns: nothing runs", {{}, {}, {}}, -1, true, 0, 0, {}, {}, 0},
      {"no item number: no item refreshed", {{-1}, {30}, {}}, -1, true, 0, 0, {30}, {}, 1},
  };
  for (const Case& c : cases) {
    ApplyView view;
    // The settings can be null because the callbacks below do the work. The applier sits on side
    // 1, which is why "item 1 3" is expected before "item 0 3".
    A apply(nullptr, 1, &view);
    std::vector<uint64_t> ran;
    int follows = 0;
    const int32_t rc = apply.ApplyToItems(
        c.items, c.chosen,
        [&](A::tagFirst& f) {
          // Stands for the command's menu state on the first column; false must keep the change
          // callback from being called.
          f.m_bEnabled = c.enabled;
          return true;
        },
        [&](const A::tagFirst&, const std::vector<uint64_t>& targets, uint32_t& flags) {
          // Notes the targets even when the status is a failure, so the failed cases can show that
          // the change ran and yet nothing followed.
          ran = targets;
          flags = c.flags;
          return c.status;
        },
        [&](int32_t) { ++follows; });
    EXPECT_EQ(ran, c.targets) << c.what;
    EXPECT_EQ(view.m_vCalls, c.view) << c.what;
    EXPECT_EQ(follows, c.follows) << c.what;
    // A change that ran passes its own status through, 0x1001 included; when nothing ran the
    // result is -1.
    if (!c.targets.empty()) EXPECT_EQ(rc, c.status) << c.what;
    else EXPECT_EQ(rc, -1) << c.what;
  }
  EXPECT_TRUE(A::GetToggleState(false));
  EXPECT_FALSE(A::GetToggleState(true));
}

class SampleApplyTest : public samplecmp::SampleCmpTest {
 protected:
  void SetUp() override {
    // When the comparison could not be set up there is nothing to give the window to, which is
    // also why TearDown tests m_cmp.
    if (!SetUpCompared(samplecmp::Pair::Sqlite, "customer")) return;
    m_cmp->SetNotifyWindow(&m_window);
  }
  void TearDown() override {
    // The comparison lets go of the window before the base class takes the comparison down.
    if (m_cmp) m_cmp->ClearNotifyWindow();
    SampleCmpTest::TearDown();
  }
  // Looks each name up among side 0's columns and keeps the order of the names, which matters
  // because the first column decides for the rest. A name that is not found adds nothing, and the
  // selected set stays empty.
  tagApplyItems Items(std::initializer_list<const char*> names) {
    tagApplyItems items;
    for (const char* n : names)
      for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i)
        if (std::string(m_settings->GetColumnName(0, i)) == n) {
          items.m_vNumbers.push_back(int32_t(i));
          items.m_vIDs.push_back(i);
        }
    return items;
  }
  // Asks for the mark the menu would show instead of reading the row's field, so the command and
  // its menu state are tested together. The name must exist, since the first id is used unchecked.
  bool Ignored(const char* name) {
    tagApplyItems one = Items({name});
    bool en = false, check = false, third = false;
    COstrelCmpSettings::RowT *own = nullptr, *other = nullptr;
    bool missing = false;
    const PlaceHolderType* ph = nullptr;
    m_settings->GetItemInfo(0, one.m_vIDs[0], own, other, missing, ph);
    m_settings->OnUpdateCpIgnoreEx(0, own, other, en, check, third);
    return check;
  }
  // The ids of the rows that differ, in list order.
  std::string Different() {
    // Rows missing on either side are passed over, so what remains is pairs with differing cells,
    // as "2 3".
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i)
      if (!m_cmp->IsMissing(0, i) && !m_cmp->IsMissing(1, i) && m_cmp->IsItemDif(i))
        out += (out.empty() ? "" : " ") + Text(0, m_cmp->GetResultSetRowID(0, i), "id");
    return out;
  }
  // n counts from the start of the test, not from the last command: the second recompare is
  // awaited with 2. The running flag is checked too, so the rows are not read while another
  // recompare is at work.
  bool WaitRecompared(size_t n) {
    return tlytest::ServeQueueUntil(
        [&] { return m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END) >= n && !m_cmp->IsRecompareColRunning(); },
        std::chrono::seconds(30));
  }

  cmptest::NoticeWindow m_window;
};

TEST_F(SampleApplyTest, IgnoringEmailLeavesOnlyTheRowsThatDifferElsewhere) {
  ASSERT_EQ(Different(), "2 3") << "2 differs in name and city, 3 in email only";
  // Kept so that the counter can be checked as a change of one, whatever it started from.
  const int64_t different = m_cmp->GetRowSameDifCount(0);
  ApplyView view;
  A apply(m_settings.get(), 0, &view);
  const int32_t rc = apply.ApplyCpCmdToItems(Items({"email"}), -1, &COstrelCmpSettings::OnCpIgnore,
                                             &COstrelCmpSettings::OnUpdateCpIgnoreEx, false);
  ASSERT_GE(rc, 0);
  EXPECT_TRUE(Ignored("email"));
  ASSERT_TRUE(WaitRecompared(1));
  EXPECT_EQ(Different(), "2");
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), different - 1) << "the counters follow";
  EXPECT_EQ(m_window.Count(COstrelCmpSettings::WM_CP_CHANGED), 1u);
  // Read from the settings, so the test does not depend on where email stands among the columns.
  const std::string number = std::to_string(Items({"email"}).m_vNumbers[0]);
  EXPECT_EQ(view.m_vCalls, (std::vector<std::string>{"item 0 " + number, "item 1 " + number}));

  // The same command again toggles it back.
  ASSERT_GE(apply.ApplyCpCmdToItems(Items({"email"}), -1, &COstrelCmpSettings::OnCpIgnore,
                                    &COstrelCmpSettings::OnUpdateCpIgnoreEx, false),
            0);
  ASSERT_TRUE(WaitRecompared(2));
  EXPECT_FALSE(Ignored("email"));
  EXPECT_EQ(Different(), "2 3");
}

TEST_F(SampleApplyTest, ACommandOnAColumnOutsideTheSelectionChangesThatColumnAlone) {
  ApplyView view;
  A apply(m_settings.get(), 0, &view);
  tagApplyItems items = Items({"email", "city"});
  // Sub-item 9 is not in this set, so the command applies to email, the first column, and leaves
  // city as it was.
  items.m_setSelected = {2, 3};
  ASSERT_GE(apply.ApplyCpCmdToItems(items, 9, &COstrelCmpSettings::OnCpIgnore,
                                    &COstrelCmpSettings::OnUpdateCpIgnoreEx, false),
            0);
  ASSERT_TRUE(WaitRecompared(1));
  EXPECT_TRUE(Ignored("email"));
  EXPECT_FALSE(Ignored("city"));

  // Both, from inside the selection: one refresh of the display.
  ApplyView both;
  A all(m_settings.get(), 0, &both);
  // The new list also clears the selected set. Neither name nor city is ignored at this point, so
  // the toggle turns both on.
  items = Items({"name", "city"});
  ASSERT_GE(all.ApplyCpCmdToItems(items, -1, &COstrelCmpSettings::OnCpIgnore,
                                  &COstrelCmpSettings::OnUpdateCpIgnoreEx, false),
            0);
  EXPECT_TRUE(Ignored("name"));
  EXPECT_TRUE(Ignored("city"));
  EXPECT_EQ(both.m_vCalls, (std::vector<std::string>{"display"}));
}

TEST_F(SampleApplyTest, AColumnWithoutASettingsRowChangesNothingAndNothingIsSent) {
  ApplyView view;
  A apply(m_settings.get(), 0, &view);
  // Earlier messages may already be in the window, so the count is compared with this one and not
  // with zero.
  const size_t before = m_window.Got().size();
  tagApplyItems gone;
  gone.m_vNumbers = {99};
  // Five past the item count, an id for which there is no settings row on either side.
  gone.m_vIDs = {m_settings->GetItemCountBase() + 5};
  EXPECT_EQ(apply.ApplyCpCmdToItems(gone, -1, &COstrelCmpSettings::OnCpIgnore, &COstrelCmpSettings::OnUpdateCpIgnoreEx,
                                    false),
            -1);
  EXPECT_TRUE(view.m_vCalls.empty());
  EXPECT_EQ(m_window.Got().size(), before);
  // The items are valid here; the missing settings object alone makes the command return -1.
  EXPECT_EQ(A(nullptr, 0, &view).ApplyHideCmdToItems(Items({"name"}), -1), -1) << "no settings: nothing";
}

TEST_F(SampleApplyTest, DisplaySettingsTellTheDataComparisonsWindow) {
  ApplyView view;
  A apply(m_settings.get(), 0, &view);
  ASSERT_GE(apply.ApplyHideCmdToItems(Items({"city"}), -1), 0);
  EXPECT_EQ(m_window.Count(A::WM_HIDE_CHANGED), 1u);
  ASSERT_GE(apply.ApplyCountUniqueDifCmdToItems(Items({"name"}), -1), 0);
  EXPECT_EQ(m_window.Count(A::WM_COUNT_UNIQUE_DIF_CHANGED), 1u);
  // Hiding and counting do not alter how cells compare, so the message for changed compare
  // properties must not be sent along with their own.
  EXPECT_EQ(m_window.Count(COstrelCmpSettings::WM_CP_CHANGED), 0u);
}

}  // namespace
