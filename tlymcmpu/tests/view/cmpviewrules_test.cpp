// The view's decisions, case by case: the column filter's mask rules and
// its inversion, what a click on a counter does, when the retrieve gauge is
// drawn again and how it fills, and how the task and per-side commands are
// enabled and worded.
#include "tlymcmpu/view/cmpviewrules.h"

#include <gtest/gtest.h>

#include <string>

namespace cmpviewrulestest {

using namespace cmpview;

// One call of SetColFilter and what it must give. A result of 0 means the call was carried out and
// 1 that there was nothing to do; notify says whether the caller has to tell others.
struct SetCase {
  const char* name;
  uint16_t current, mask;
  uint32_t options;
  uint16_t filter;
  int32_t result;
  bool notify;
};

TEST(ColFilterRules, SetColFilterFollowsTheMaskTable) {
  constexpr uint32_t A = kColFilterAdd, S = kColFilterSilent;
  // Without add, the mask replaces the filter, and repeating the same mask clears it. With add,
  // the bit is toggled and the kinds that can't stand beside it are dropped, the newly pressed one
  // winning: Key pressed on New 1, New 2 and Different leaves Different and Key. New 1, New 2 and
  // Matched together make 0x83, which lets all columns through and is therefore stored as no
  // filter.
  const SetCase cases[] = {
      {"nothing to do", 0, 0, 0, 0, 1, false},
      {"a kind alone", 0, kColDif, 0, kColDif, 0, true},
      {"Different twice clears", kColDif, kColDif, 0, 0, 0, true},
      {"another kind replaces", kColDif, kColSame, 0, kColSame, 0, true},
      {"mask 0 clears", kColDif | kColKey, 0, 0, 0, 0, true},
      {"Shift adds", kColDif, kColSame, A, kColDif | kColSame, 0, true},
      {"Shift on a set bit removes it", kColDif | kColSame, kColSame, A, kColDif, 0, true},
      {"Shift+New 1 drops Key", kColKey, kColNew1, A, kColNew1, 0, true},
      {"Shift+Key drops New 1", kColNew1, kColKey, A, kColKey, 0, true},
      {"Shift+Key drops New 2 and New 1", kColNew1 | kColNew2 | kColDif, kColKey, A, kColDif | kColKey, 0, true},
      {"Shift+Key drops the non-key kinds", kColNonKey1 | kColSame, kColKey, A, kColSame | kColKey, 0, true},
      {"Shift+Non key 2 drops Key", kColKey | kColDif, kColNonKey2, A, kColDif | kColNonKey2, 0, true},
      {"Shift+Matched onto New 1 and New 2 clears", kColNew1 | kColNew2, kColMatched, A, 0, 0, true},
      {"an add completing 0x83 clears", kColNew1 | kColMatched, kColNew2, A, 0, 0, true},
      {"a plain 0x83 is no filter", 0, kColEvery, 0, 0, 0, true},
      {"silent tells nobody", 0, kColIgnore, S, kColIgnore, 0, false},
      {"silent add", kColDif, kColIgnore, A | S, kColDif | kColIgnore, 0, false},
  };
  for (const SetCase& c : cases) {
    // The new filter comes back in the returned struct; the caller has to store it and act on the
    // notify flag.
    const tagColFilterChange got = SetColFilter(c.current, c.mask, c.options);
    EXPECT_EQ(got.m_nFilter, c.filter) << c.name;
    EXPECT_EQ(got.m_nResult, c.result) << c.name;
    // A silent change still returns 0 with the new filter, so a missing notification doesn't mean
    // that nothing changed.
    EXPECT_EQ(got.m_bNotify, c.notify) << c.name;
  }
}

TEST(ColFilterRules, InvertStaysWithinTheFiltersOwnDimension) {
  // A result of -1 means there is no inverse. The output then holds the filter as it was: 0 for no
  // filter, Ignore for Ignore.
  struct Case {
    const char* name;
    uint16_t current;
    int32_t result;
    uint16_t out;
  } cases[] = {
      {"no filter", 0, -1, 0},
      {"Matched gives New 1 and New 2", kColMatched, 0, kColNew1 | kColNew2},
      {"New 1 and New 2 give Matched", kColNew1 | kColNew2, 0, kColMatched},
      // Inverting Different shows the other columns, never the different ones.
      {"Different gives New 1, New 2 and Same", kColDif, 0, kColNew1 | kColNew2 | kColSame},
      {"Same gives New 1, New 2 and Different", kColSame, 0, kColNew1 | kColNew2 | kColDif},
      {"New 1 gives New 2 and Matched, which is every other column", kColNew1, 0, kColNew2 | kColMatched},
      {"Key gives both non-key kinds", kColKey, 0, kColNonKey},
      {"both non-key kinds give Key", kColNonKey, 0, kColKey},
      {"Non key 1 gives Key and Non key 2", kColNonKey1, 0, kColKey | kColNonKey2},
      {"each dimension inverts on its own", kColDif | kColKey, 0, kColNew1 | kColNew2 | kColSame | kColNonKey},
      {"Ignore has no inverse", kColIgnore, -1, kColIgnore},
      {"Exclude Upd stays beside an inverted state", kColExcludeUpd1 | kColSame, 0,
       kColExcludeUpd1 | kColNew1 | kColNew2 | kColDif},
  };
  // The state kinds and the key kinds are inverted apart and then joined: Different with Key gives
  // New 1, New 2 and Same from the first, and both non-key kinds from the second. A dimension with
  // no bit set stays empty, so inverting Same does not bring in a key filter.
  for (const Case& c : cases) {
    // Starts with a value no case expects, which proves that the output is written even when the
    // call returns -1.
    uint16_t out = 0xBEEF;
    EXPECT_EQ(InvertColFilter(c.current, out), c.result) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  // Inverting twice comes back to a state filter of one kind.
  uint16_t once = 0, twice = 0;
  // Stops on failure, since the second inversion works on the output of the first: Different gives
  // New 1, New 2 and Same, and those give Different again.
  ASSERT_EQ(InvertColFilter(kColDif, once), 0);
  ASSERT_EQ(InvertColFilter(once, twice), 0);
  EXPECT_EQ(twice, kColDif);
}

TEST(ColFilterRules, IgnoreDropsSilentlyOnceNoColumnIsIgnored) {
  // The two functions leave the same filter but answer differently. AdjustColFilter gives 1 only
  // where the filter was empty on entry, so Ignore dropped down to 0 still gives 0.
  // PopIgnoreFilter gives 0 only where it took Ignore away.
  struct Case {
    uint16_t filter;
    bool hasIgnored;
    int32_t adjust, pop;
    uint16_t after;
  } cases[] = {
      {0, false, 1, 1, 0},
      {kColIgnore, true, 0, 1, kColIgnore},
      {kColIgnore, false, 0, 0, 0},
      {kColIgnore | kColDif, false, 0, 0, kColDif},
      {kColDif, false, 0, 1, kColDif},
  };
  for (const Case& c : cases) {
    // Both functions change their argument in place, so each gets its own copy.
    uint16_t a = c.filter, p = c.filter;
    EXPECT_EQ(AdjustColFilter(a, c.hasIgnored), c.adjust) << c.filter;
    EXPECT_EQ(PopIgnoreFilter(p, c.hasIgnored), c.pop) << c.filter;
    EXPECT_EQ(a, c.after);
    EXPECT_EQ(p, c.after);
  }
  // A state kind such as Same is what counts here; a filter on key kinds alone does not.
  EXPECT_TRUE(IsResultsColFilter(kColSame | kColKey));
  EXPECT_FALSE(IsResultsColFilter(kColKey));
  // All bits of the mask have to be in the filter: Different alone is not enough for Different
  // with Key. An empty mask is never a part, although it has no bit that is missing.
  EXPECT_TRUE(IsPartColFilter(kColDif | kColKey, kColKey));
  EXPECT_FALSE(IsPartColFilter(kColDif, kColDif | kColKey));
  EXPECT_FALSE(IsPartColFilter(kColDif, 0));
}

TEST(CounterRules, AClickFiltersAddsOrInvertsAsItsButtonAndKindSay) {
  using B = MouseButton;
  using A = CounterAction;
  // The checks have an order. A click that was not pressed on the counter, or is not allowed, does
  // nothing even if the counter is filtered. Next, an active filter is inverted with either
  // button. Only then do the left button with Ctrl, or the middle button in any case, add instead
  // of set.
  struct Case {
    B button;
    bool ctrl, pressed, allow, filtered;
    A action;
  } cases[] = {
      {B::Left, false, true, true, false, A::Set},    {B::Left, true, true, true, false, A::Add},
      {B::Middle, false, true, true, false, A::Add},  {B::Middle, true, true, true, false, A::Add},
      {B::Left, false, true, true, true, A::Invert},  {B::Middle, false, true, true, true, A::Invert},
      {B::Left, false, false, true, false, A::None},  {B::Left, false, true, false, false, A::None},
      {B::Middle, false, true, false, true, A::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetCounterClickAction(c.button, c.ctrl, c.pressed, c.allow, c.filtered), c.action)
        << int(c.button) << c.ctrl << c.pressed << c.allow << c.filtered;
  // A plain click on a column counter filters, a second one clears.
  const tagColFilterChange first = SetColFilter(0, kColDif, 0);
  EXPECT_EQ(SetColFilter(first.m_nFilter, kColDif, 0).m_nFilter, 0);
}

TEST(CounterRules, TheFilterDotHidesUnderAWholeSideRowFilter) {
  // The row filters that can hide the dot. One does so only if it is in this list, is the active
  // filter and shares a bit with the counter: 13 contains 4 but not 2, and 14 contains 2. Without
  // a list, 13 hides nothing, as the null case shows.
  const uint32_t companions[] = {13, 14};
  EXPECT_TRUE(IsShowRowFilterIndicator(4, companions, 2, 4));
  EXPECT_FALSE(IsShowRowFilterIndicator(4, companions, 2, 13));
  EXPECT_FALSE(IsShowRowFilterIndicator(2, companions, 2, 14));
  EXPECT_TRUE(IsShowRowFilterIndicator(2, companions, 2, 13)) << "13 shares no bit with New 2";
  EXPECT_TRUE(IsShowRowFilterIndicator(4, nullptr, 0, 13));
  // The result is a command number. Either flag alone picks its own command, and with neither set
  // the third one is used.
  EXPECT_EQ(GetPendingClearCommand(true, false), 1516);
  EXPECT_EQ(GetPendingClearCommand(false, true), 1515);
  EXPECT_EQ(GetPendingClearCommand(false, false), 1517);
}

TEST(GaugeRules, AGaugeIsDrawnAgainOnlyWhenTheTenthChanges) {
  // The starting step differs from the one for 47 percent, so the first call must ask for a
  // drawing.
  int32_t step = -2;
  ASSERT_TRUE(IsGaugeRedraw(step, 47, step));
  EXPECT_EQ(step, 5);
  // Percentages are rounded to the nearest ten with halves going up, so 45 to 54 are step 5. Thus
  // 48, 50 and 54 draw nothing, 55 moves to step 6, 64 stays there, and 44 goes back to 4. A
  // percent of -1 draws nothing and keeps the step.
  struct Case {
    int32_t percent;
    bool redraw;
  } walk[] = {{48, false}, {50, false}, {54, false}, {55, true}, {55, false}, {64, false}, {44, true}, {-1, false}};
  for (const Case& c : walk) {
    // Starts at 0, so the function has to hand the old step back even when it answers false. If it
    // did not, the following percentage would be compared with 0 and drawn without need.
    int32_t next = 0;
    EXPECT_EQ(IsGaugeRedraw(step, c.percent, next), c.redraw) << c.percent;
    step = next;
  }
  EXPECT_EQ(step, 4);
  EXPECT_EQ(GetGaugeStep(45), 5);
  EXPECT_EQ(GetGaugeStep(44), 4);
  EXPECT_EQ(GetGaugeStep(-2), -1);
}

TEST(GaugeRules, TheFillFollowsThePercentAndSkipsASqueezedGauge) {
  // The results fit the rounded step times the height less one, divided by ten and cut down: 47
  // percent at height 11 is 5 * 10 / 10 = 5, and 50 percent at height 20 is 5 * 19 / 10 = 9.
  // Heights of 2 and less give 0, which also covers zero and negative ones. Percentages below 0
  // count as empty, and 150 is held at the full 19.
  struct Case {
    int32_t percent;
    int height;
    int fill;
  } cases[] = {
      {-2, 20, 0}, {-1, 20, 0}, {0, 20, 0},  {100, 20, 19}, {50, 20, 9}, {47, 11, 5},
      {100, 3, 2}, {50, 3, 1},  {99, 2, 0},  {99, 1, 0},    {99, 0, 0},  {99, -3, 0}, {150, 20, 19},
  };
  for (const Case& c : cases) EXPECT_EQ(GetGaugeFillHeight(c.percent, c.height), c.fill) << c.percent << " " << c.height;
}

TEST(GaugeRules, ASortingSideMovesItsOutlineThroughFivePositions) {
  const tagGaugePoint expect[5] = {{2, 4}, {1, 3}, {2, 2}, {2, 3}, {2, 4}};
  int frame = 0;
  // Ten rounds go through the five positions twice, which proves that NextGaugeFrame wraps around.
  // The last position equals the first, so the outline rests there for two frames.
  for (int i = 0; i < 10; ++i) {
    const tagGaugePoint p = GetGaugeOrigin(true, frame);
    EXPECT_EQ(p.x, expect[i % 5].x) << i;
    EXPECT_EQ(p.y, expect[i % 5].y) << i;
    frame = NextGaugeFrame(frame);
  }
  // A side that is not sorting ignores the frame: 3 would give (2, 3) while sorting, but the
  // outline stays at (2, 4).
  const tagGaugePoint still = GetGaugeOrigin(false, 3);
  EXPECT_EQ(still.x, 2);
  EXPECT_EQ(still.y, 4);
}

TEST(CommandRules, StartContinuesAPausedComparisonAndRestartRetrievesAfresh) {
  tagTaskState paused;
  paused.m_bEngine = paused.m_bAllowContinue = paused.m_bAllowRetrieve = true;
  // Asking to continue adds 8 to the plain 1. With false as the second argument the same paused
  // state starts from the beginning.
  EXPECT_EQ(GetStartFlags(paused, true), 9);
  EXPECT_EQ(GetStartFlags(paused, false), 1);
  EXPECT_EQ(GetTaskStartUI(paused, false).m_strText, "&Continue\tF5");
  // The second argument leaves out the tab and the shortcut but keeps the label.
  EXPECT_EQ(GetTaskStartUI(paused, true).m_strText, "&Continue");
  EXPECT_TRUE(GetTaskRestartUI(paused).m_bEnabled);

  tagTaskState fresh;
  fresh.m_bEngine = fresh.m_bAllowRetrieve = true;
  // Continue is asked for but not allowed in this state, so the request falls back to the plain
  // start instead of failing.
  EXPECT_EQ(GetStartFlags(fresh, true), 1);
  EXPECT_EQ(GetTaskStartUI(fresh, false).m_strText, "&Compare\tF5");
  EXPECT_TRUE(GetTaskStartUI(fresh, false).m_bEnabled);
  // Restart is offered only beside Continue; for a fresh comparison it would do the same as
  // Compare.
  EXPECT_FALSE(GetTaskRestartUI(fresh).m_bEnabled);

  tagTaskState none;
  // -1 means that no start is possible. It also comes back when there is an engine but retrieving
  // is not allowed, as the last state here shows.
  EXPECT_EQ(GetStartFlags(none, true), -1);
  EXPECT_FALSE(GetTaskStartUI(none, false).m_bEnabled);
  tagTaskState refused;
  refused.m_bEngine = true;
  EXPECT_EQ(GetStartFlags(refused, false), -1);
}

TEST(CommandRules, PauseRecompareAndClearFollowTheEngine) {
  struct Case {
    const char* name;
    tagTaskState s;
    bool pause, recompare, clear;
    const char* clearText;
  };
  // The engine is set for all states built here, so the "no engine" case uses a default state
  // instead.
  auto state = [](bool comparing, bool recompare, bool applicable, bool allowClear) {
    tagTaskState s;
    s.m_bEngine = true;
    s.m_bComparing = comparing;
    s.m_bAllowRecompare = recompare;
    s.m_bClearApplicable = applicable;
    s.m_bAllowClear = allowClear;
    return s;
  };
  // Enabling and wording follow different flags. While comparing, Clear is applicable but not
  // allowed, so it keeps its normal text and is disabled. The "Can't Clear" text comes from it not
  // being applicable, which is also how a state without an engine reads.
  const Case cases[] = {
      {"comparing", state(true, false, true, false), true, false, false, "C&lear Comparison\tCtrl+Del"},
      {"compared", state(false, true, true, true), false, true, true, "C&lear Comparison\tCtrl+Del"},
      {"auto comparison", state(false, true, false, false), false, true, false, "Can't Clear Auto Comparison\tCtrl+Del"},
      {"no engine", tagTaskState{}, false, false, false, "Can't Clear Auto Comparison\tCtrl+Del"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetTaskPauseUI(c.s).m_bEnabled, c.pause) << c.name;
    EXPECT_EQ(GetTaskRecompareUI(c.s).m_bEnabled, c.recompare) << c.name;
    EXPECT_EQ(GetClearComparisonUI(c.s, false).m_bEnabled, c.clear) << c.name;
    EXPECT_EQ(GetClearComparisonUI(c.s, false).m_strText, c.clearText) << c.name;
  }
  EXPECT_EQ(GetClearComparisonUI(cases[1].s, true).m_strText, "C&lear Comparison");
}

TEST(CommandRules, SynchronizeIsOfferedOnlyForAWritableTableSideWithSomethingToDo) {
  // A side on which everything is allowed. The variants below start from it and change just what
  // their name says, so a failing case points to the condition behind it.
  auto side = [] {
    tagSideState s;
    s.m_bEngine = s.m_bTableData = s.m_bAllowUpdate = true;
    s.m_strTitle = "customer";
    return s;
  };
  struct Case {
    const char* name;
    tagSideState s;
    bool enabled;
    const char* text;
  };
  tagSideState ok = side();
  tagSideState query = side();
  query.m_bTableData = false;
  tagSideState readOnly = side();
  readOnly.m_bReadOnly = true;
  tagSideState noUpdates = side();
  noUpdates.m_bAllowUpdate = false;
  tagSideState nothing = side();
  // Two flags are set together: the comparison is done, and it found no new or different row.
  nothing.m_bCompared = nothing.m_bNoRowNewDif = true;
  tagSideState running = side();
  running.m_bActive = true;
  tagSideState untitled = side();
  untitled.m_strTitle.clear();
  tagSideState partial = side();
  partial.m_bPartiallySet = true;
  // A side that can't be written loses its title from the text as well as being disabled. A
  // running one is only disabled and keeps the title, so the wording doesn't jump during a
  // comparison. With nothing to do the whole text changes, and a side without a title stays
  // enabled under the general wording.
  const Case cases[] = {
      {"writable", ok, true, "&Synchronize customer...\tF7"},
      {"a query side", query, false, "&Synchronize...\tF7"},
      {"read-only", readOnly, false, "&Synchronize...\tF7"},
      {"updates not allowed", noUpdates, false, "&Synchronize...\tF7"},
      {"partially set", partial, false, "&Synchronize...\tF7"},
      {"nothing new or different", nothing, false, "Nothing to synchronize\tF7"},
      {"running", running, false, "&Synchronize customer...\tF7"},
      {"no title", untitled, true, "&Synchronize...\tF7"},
  };
  for (const Case& c : cases) {
    const tagCmdUI ui = GetSynchronizeUI(c.s, false);
    EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.name;
    EXPECT_EQ(ui.m_strText, c.text) << c.name;
  }
  // Tested apart from the command, because a writable side may still have the command disabled,
  // for example while it is running.
  EXPECT_TRUE(IsSideWritable(ok));
  EXPECT_FALSE(IsSideWritable(readOnly));
  EXPECT_FALSE(IsSideWritable(noUpdates));
  EXPECT_FALSE(IsSideWritable(query));
  EXPECT_EQ(GetSynchronizeUI(ok, true).m_strText, "&Synchronize customer...");

  EXPECT_TRUE(GetGenerateSyncScriptUI(ok, false).m_bEnabled);
  EXPECT_FALSE(GetGenerateSyncScriptUI(nothing, false).m_bEnabled);
  EXPECT_FALSE(GetGenerateSyncScriptUI(query, false).m_bEnabled);
  tagSideState pending = side();
  // The same state is used twice: pending updates enable the command, and a save already running
  // disables it again although the updates are still there.
  pending.m_bPendingUpdates = true;
  EXPECT_TRUE(GetSaveUpdatesAsUI(pending, false).m_bEnabled);
  EXPECT_FALSE(GetSaveUpdatesAsUI(ok, false).m_bEnabled);
  pending.m_bSaveAsRunning = true;
  EXPECT_FALSE(GetSaveUpdatesAsUI(pending, false).m_bEnabled);
}

TEST(TextRules, SelectionAndEmptyViewTexts) {
  // Equal counts are given as one number, different ones as both with the first side in front,
  // even if one is 0. With nothing selected the text is empty.
  EXPECT_EQ(GetRowSelectInfo(0, 0), "");
  EXPECT_EQ(GetRowSelectInfo(3, 3), "3 items selected");
  EXPECT_EQ(GetRowSelectInfo(3, 0), "3, 0 items selected");
  EXPECT_EQ(GetRowSelectInfo(0, 2), "0, 2 items selected");
  // Text 72 needs the first flag false, the second true and a column filter that is set. The next
  // three lines change one of these at a time and fall back to 71.
  EXPECT_EQ(GetEmptyViewStringID(false, true, kColDif), 72);
  EXPECT_EQ(GetEmptyViewStringID(false, true, 0), 71);
  EXPECT_EQ(GetEmptyViewStringID(true, true, kColDif), 71);
  EXPECT_EQ(GetEmptyViewStringID(false, false, kColDif), 71);
  EXPECT_EQ(LoadViewString(72), "No column passes column filter");
}

}  // namespace cmpviewrulestest
