// The comparison grids' decisions: the inherit entry and what a choice, a
// typed number or a blank passes to the engine; what follows a failed,
// declined or taken store; and the main grid's titles and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymcom/options/ostreloption.h"
#include "tlymcmpu/grid/cmpmaingridrules.h"
#include "tlymcmpu/grid/ostrelsvcgridcmp.h"

namespace {

using G = COstrelSvcGridCmp;

// The positions matter to the cases below: 4 is at index 2 here and at index 3 once an inherit
// entry is put in front. "Default" carries -1, the same number the cases use for a value that is
// not set, so -1 alone can't tell the two apart.
const std::vector<tagGridEntry> kBuffers = {{"Default", -1}, {"1", 1}, {"4", 4}, {"16", 16}};

// Builds the expected text with FormatInherit itself, so these tests check where the entry stands
// and leave its wording open.
std::string Inherited(const char* v) {
  std::string s;
  return FormatInherit(s, v);
}

TEST(GridInheritTest, TheInheritEntryComesFirstAndIsChosenWhileNothingIsSet) {
  // The own value and the inherited flag are separate inputs. With -1, inherited selects entry 0;
  // not inherited selects "Default", which is at 1 behind an inherit entry and at 0 without one.
  // The unlisted 7 is appended to the four entries and so is chosen at index 4.
  struct Case {
    const char* what;
    intptr_t own;
    bool inherited, inheritable;
    int selected;       // entry selected
    size_t entries;     // entries listed
    bool ownPen;        // the own values drawn with the override pen
  } cases[] = {
      {"not set, inheritable: the inherit entry", -1, true, true, 0, 5, true},
      {"set, inheritable: its own entry", 4, false, true, 3, 5, true},
      {"not inheritable: no inherit entry, the own value plain", 16, false, false, 3, 4, false},
      {"a cleared number is the default entry", -1, false, false, 0, 4, false},
      {"a cleared number of an inheritable property is the default entry", -1, false, true, 1, 5, true},
      {"a value not listed is added and chosen", 7, false, false, 4, 5, false},
  };
  for (const Case& c : cases) {
    const tagGridChoices ch = G::NumericChoices(kBuffers, c.own, c.inherited, c.inheritable, "8");
    EXPECT_EQ(ch.m_nSelected, c.selected) << c.what;
    // Stops the test on a wrong count, because the first and last entries are read next.
    ASSERT_EQ(ch.m_vEntries.size(), c.entries) << c.what;
    if (c.inheritable) {
      EXPECT_EQ(ch.m_vEntries[0].m_nData, G::DATA_INHERIT) << c.what;
      EXPECT_EQ(ch.m_vEntries[0].m_strText, Inherited("8")) << c.what;
      EXPECT_FALSE(ch.m_vEntries[0].m_bOwnPen) << "the inherit entry is plain: " << c.what;
    }
    // The last entry is an own value in these cases, even where an inherit entry comes first, so
    // it shows the pen given to own values.
    EXPECT_EQ(ch.m_vEntries.back().m_bOwnPen, c.ownPen) << c.what;
  }
}

TEST(GridInheritTest, WhatAChoiceOrATypedNumberPasses) {
  // The list is now inherit, Default, 1, 4, 16 at indexes 0 to 4, so selecting 3 below means the
  // value 4.
  const tagGridChoices ch = G::NumericChoices(kBuffers, -1, true, true, "8");
  struct Case {
    const char* what;
    int selected;
    intptr_t value;
    bool inherit;
  } cases[] = {
      {"the inherit entry", 0, -1, true},
      {"nothing selected", -1, -1, true},
      {"the default entry", 1, -1, false},
      {"a number", 3, 4, false},
  };
  for (const Case& c : cases) {
    // Inherit and Default both give -1 as the value, so m_bInherit is what keeps them apart. A
    // selection of -1 is read as inherit and not used as an index.
    const tagGridValue v = G::ReadNumeric(ch, c.selected);
    EXPECT_EQ(v.m_nValue, c.value) << c.what;
    EXPECT_EQ(v.m_bInherit, c.inherit) << c.what;
  }

  struct Typed {
    const char* text;
    bool ok;
    intptr_t value;
  } typed[] = {
      {"", true, -1},          {"   ", true, -1},     {"12", true, 12},         {"1,234", true, 1234},
      {" 5 ", true, 5},        {"-3", false, -1},     {"12a", false, -1},       {"1.5", false, -1},
      {",", false, -1},        {"99999999999999999999999", false, -1},          {"'; drop", false, -1},
  };
  // Blank text is accepted and reads as -1, the default. The separator passed in is skipped
  // between digits, so "1,234" gives 1234, but a lone "," has no digits and is refused, as is a
  // number too large to hold.
  for (const Typed& t : typed) {
    intptr_t v = 0;
    EXPECT_EQ(G::ReadTyped(t.text, ',', v), t.ok) << t.text;
    // The number is compared for accepted text only; a refused row makes no promise about v.
    if (t.ok) EXPECT_EQ(v, t.value) << t.text;
  }
}

TEST(GridInheritTest, CodedPropertiesPassTheEmptyCodeForInheritAndShowTheDefaultOtherwise) {
  const std::vector<std::pair<std::string, std::string>> trim = {{"NO", "No"}, {"PERCOL", "Per Col"}, {"YES", "Yes"}};
  // With the inherit entry at 0 the codes NO, PERCOL and YES move to 1, 2 and 3, which is why
  // reading index 3 gives "YES".
  const tagGridChoices inherit = G::CodedChoices(trim, "", true, "Yes", "PERCOL");
  EXPECT_EQ(inherit.m_nSelected, 0);
  EXPECT_EQ(G::ReadCoded(trim, inherit, 0, true).m_strCode, "");
  EXPECT_TRUE(G::ReadCoded(trim, inherit, 0, true).m_bInherit);
  EXPECT_EQ(G::ReadCoded(trim, inherit, 3, true).m_strCode, "YES");

  // No inherit entry is added here, so the codes keep indexes 0 to 2 and PERCOL is found at 1.
  const tagGridChoices dflt = G::CodedChoices(trim, "", false, "", "PERCOL");
  ASSERT_EQ(dflt.m_nSelected, 1) << "not set and not inheritable: the vocabulary's default";
  EXPECT_EQ(dflt.m_vEntries[1].m_strText, "Per Col");
  // NO is first in the vocabulary, so it is at 1 behind the inherit entry.
  const tagGridChoices own = G::CodedChoices(trim, "NO", true, "Yes", "PERCOL");
  EXPECT_EQ(own.m_nSelected, 1);
}

TEST(GridEditTest, AStoreThatDidNotTakeEffectShowsTheStoredValueAgainAtOnce) {
  // 0x1000 | 1 is 4097, a positive number: a check for a negative status alone would take this
  // declined store as done.
  struct Case {
    int32_t status;
    G::OUTCOME outcome;
    bool changed, redisplayed;
  } cases[] = {
      {0, G::OUTCOME::Changed, true, false},
      {1, G::OUTCOME::Changed, true, false},
      {-1, G::OUTCOME::Failed, false, true},
      {0x1000 | 1, G::OUTCOME::Declined, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G::GetOutcome(c.status), c.outcome) << c.status;
    // The engine's stored value and what the box shows.
    int stored = 4, shown = 4;
    bool changed = false;
    // The three callables are the store, what follows a store that took effect, and the redisplay.
    // The status of the first decides which of the other two runs, and it is also what the caller
    // gets back.
    const int32_t rc = G::ApplyEdit(
        [&] {
          shown = 16;  // the user's choice
          // Acts as the engine: the value moves to 16 for status 0 and 1 and stays 4 for -1 and
          // 4097.
          if (c.status >= 0 && !(c.status & 0x1000)) stored = 16;
          return c.status;
        },
        [&] { changed = true; }, [&] { shown = stored; }, "OnBuffersChange");
    EXPECT_EQ(rc, c.status);
    EXPECT_EQ(changed, c.changed) << c.status;
    // After a taken store both are 16. After the others the box had 16 against a stored 4, so this
    // holds only if the redisplay ran.
    EXPECT_EQ(shown, stored) << "the box shows what is stored after status " << c.status;
  }
}

TEST(GridEditTest, AServiceWithoutAWindowHasNoEngineAndRefreshesOnceWhenInvalidated) {
  G svc(nullptr, nullptr);
  EXPECT_EQ(svc.GetCmpBase(), nullptr);
  EXPECT_TRUE(svc.IsPendingUpdateInfo()) << "stale until first shown";
  // The idle call clears the flag even though there is no window to draw in.
  svc.OnIdleUpdateUI(0);
  EXPECT_FALSE(svc.IsPendingUpdateInfo());
  svc.InvalidateInfo();
  EXPECT_TRUE(svc.IsPendingUpdateInfo());
  G copy = svc;
  EXPECT_TRUE(copy.IsPendingUpdateInfo()) << "a copy keeps the flag";
}

TEST(MainGridTextTest, TitlesCountOnlyUnderAFilter) {
  using R = COstrelCmpMainGridRules;
  // The filtered count decides whether numbers appear at all, and the numbers shown are visible
  // and base: 2, 3, 5 gives "(2/5)". An empty list without a filter keeps the plain title.
  struct Case {
    uint64_t visible, filtered, base;
    const char* rows;
  } rows[] = {{5, 0, 5, "Rows"}, {0, 0, 0, "Rows"}, {2, 3, 5, "Rows (2/5)"}, {0, 5, 5, "Rows (0/5)"}};
  for (const Case& c : rows) EXPECT_EQ(R::GetCatRowsText(c.visible, c.filtered, c.base), c.rows);
  EXPECT_EQ(R::GetCatColsText(4, 0, 4), "Columns");
  EXPECT_EQ(R::GetCatColsText(3, 1, 4), "Columns (3/4)");
  // The flag decides, not the number: a count of 3 is left out when the flag is false.
  EXPECT_EQ(R::GetCatDifColumnsText(false, 3), "Difference/Column");
  EXPECT_EQ(R::GetCatDifColumnsText(true, 2), "Difference/Column (2)");
}

TEST(MainGridTextTest, DifferenceColumnRowsNameBothSidesOnlyWhenTheyDiffer) {
  using R = COstrelCmpMainGridRules;
  // One empty name gives the other side's name alone, with no slash.
  struct Case {
    const char *a, *b, *label;
  } cases[] = {
      {"email", "email", "email"},
      {"email", "mail", "email / mail"},
      {"Größe", "size", "Größe / size"},
      {"name", "", "name"},
      {"", "name", "name"},
  };
  for (const Case& c : cases) EXPECT_EQ(R::GetDifColName(c.a, c.b), c.label);
}

TEST(MainGridTextTest, CountRowsShowOnlyAboveZeroOnEitherSide) {
  using R = COstrelCmpMainGridRules;
  // The pair -1 and 1 adds up to 0 and is still shown, so the sides are tested one by one and not
  // summed. A negative count is treated like zero.
  struct Case {
    int64_t a, b;
    bool show;
  } cases[] = {{0, 0, false}, {-1, -1, false}, {1, 0, true}, {0, 2, true}, {-1, 1, true}};
  for (const Case& c : cases) EXPECT_EQ(R::IsShowCountRow(c.a, c.b), c.show) << c.a << " " << c.b;
  EXPECT_FALSE(R::IsShowCountRow(0));
  EXPECT_TRUE(R::IsShowCountRow(3));
}

}  // namespace
