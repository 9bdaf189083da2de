// The layout of a comparison display: both panes one above the other or side
// by side, titles above, below or beside each other, a status strip, a
// missing pane, odd heights and a larger DPI.
#include <gtest/gtest.h>

#include <vector>

#include "tlymcmpu/display/calcview.h"

namespace calcviewtest {

using R = tagCalcRect;

struct ViewCase {
  const char* what;
  tagCalcViewIn in;
  tagCalcView out;
};

// A 400 x 300 client at 96 DPI, titles 20 high, a strip 24 high.
tagCalcViewIn View(bool vertical, int titleMode, bool sideBySide, bool status, int pad) {
  tagCalcViewIn in;
  in.client = {0, 0, 400, 300};
  in.vertical = vertical;
  in.titleMode = titleMode;
  in.titlesSideBySide = sideBySide;
  in.titleCy = 20;
  in.statusShown = status;
  in.statusCy = 24;
  in.padMiddle = pad;
  return in;
}

template <class F>
tagCalcViewIn With(tagCalcViewIn in, F f) {
  f(in);
  return in;
}

void ExpectRect(const char* part, const R& got, const R& want) {
  SCOPED_TRACE(part);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST(CalcView, TheLayoutsOfBothTypesWithTheirTitlesAndStrip) {
  const std::vector<ViewCase> cases = {
      {"one above the other, a title above each: pane 1 is one pixel taller and its title row between",
       View(false, 1, false, false, 3),
       {R{1, 0, 396, 20}, R{1, 23, 396, 148}, R{1, 151, 396, 171}, R{1, 174, 396, 300}, R{}}},
      {"one above the other, titles side by side above: one title row, pane 1 after the pad only",
       View(false, 1, true, false, 3),
       {R{1, 0, 197, 20}, R{1, 23, 396, 160}, R{200, 0, 396, 20}, R{1, 163, 396, 300}, R{}}},
      {"side by side, titles below and a status strip",
       View(true, 2, false, true, 4),
       {R{1, 253, 196, 273}, R{1, 2, 196, 250}, R{200, 253, 395, 273}, R{200, 2, 395, 250}, R{1, 276, 396, 300}}},
      {"titles side by side below one above the other: both below pane 1",
       View(false, 2, true, false, 3),
       {R{1, 280, 197, 300}, R{1, 2, 396, 138}, R{200, 280, 396, 300}, R{1, 141, 396, 277}, R{}}},
      {"no title mode: the panes start two pixels down",
       View(false, 0, false, false, 3),
       {R{}, R{1, 2, 396, 149}, R{}, R{1, 152, 396, 300}, R{}}},
      {"titles not allowed by the window: as without titles",
       With(View(false, 1, false, false, 3), [](auto& in) { in.allowTitles = false; }),
       {R{}, R{1, 2, 396, 149}, R{}, R{1, 152, 396, 300}, R{}}},
      {"pane 1 missing: it and its title stay empty, pane 0 keeps its half",
       With(View(false, 1, false, false, 3), [](auto& in) { in.pane1Exists = false; }),
       {R{1, 0, 396, 20}, R{1, 23, 396, 148}, R{}, R{}, R{}}},
      {"at 144 DPI the margins and the pad grow, truncated",
       With(View(false, 0, false, false, 3), [](auto& in) { in.scale = 1.5; }),
       {R{}, R{1, 3, 394, 149}, R{}, R{1, 153, 394, 300}, R{}}},
      {"no owner window: nothing is placed",
       With(View(false, 1, false, true, 3), [](auto& in) { in.ownerExists = false; }),
       {R{}, R{}, R{}, R{}, R{}}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    tagCalcView v;
    CalcViewLayout(c.in, v);
    ExpectRect("title 0", v.title0, c.out.title0);
    ExpectRect("pane 0", v.pane0, c.out.pane0);
    ExpectRect("title 1", v.title1, c.out.title1);
    ExpectRect("pane 1", v.pane1, c.out.pane1);
    ExpectRect("status", v.status, c.out.status);
  }
}

TEST(CalcView, StackedSettingsListsShowTheSameHeightOfRows) {
  tagCalcView v;
  // Base: pane 0 147 high, pane 1 148, 3 apart; a header of 20: the gap goes
  // and both show 135 pixels of rows below their header.
  CalcViewSettingsLayout(View(false, 0, false, false, 3), true, 20, v);
  ExpectRect("pane 0", v.pane0, R{1, 2, 396, 157});
  ExpectRect("pane 1", v.pane1, R{1, 157, 396, 300});
  // Side by side, or without a header, the base layout stands.
  tagCalcView base, side;
  CalcViewLayout(View(true, 0, false, false, 4), base);
  CalcViewSettingsLayout(View(true, 0, false, false, 4), true, 20, side);
  EXPECT_EQ(side.pane0, base.pane0);
  EXPECT_EQ(side.pane1, base.pane1);
  CalcViewSettingsLayout(View(false, 0, false, false, 3), false, 20, v);
  ExpectRect("pane 0 without header", v.pane0, R{1, 2, 396, 149});
}

}  // namespace calcviewtest
