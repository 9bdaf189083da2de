// Where the main view's panes and bars go, how far the bars may be dragged,
// and which pane size a dropped bar gives.
#include <gtest/gtest.h>

#include "tlymmn/mainview/wostrellayout.h"
#include "tlymmn/mainview/wostrelview.h"

namespace {

tagViewLayoutIn At(double s, int cx, int cy, bool lower = true) {
  tagViewLayoutIn in;
  in.m_cx = cx;
  in.m_cy = cy;
  in.m_dScale = s;
  in.m_nStartCx = ScaleTrunc(170, s);
  in.m_nEndCx = ScaleTrunc(170, s);
  in.m_nLowerCy = ScaleTrunc(140, s);
  in.m_bShowLower = lower;
  in.m_nTreeMinCx = ScaleTrunc(100, s);
  in.m_nMainMinCx = ScaleTrunc(75, s);
  in.m_nMainMinCy = ScaleTrunc(120, s);
  in.m_nSideMinCx = ScaleTrunc(75, s);
  in.m_nLowerMinCy = ScaleTrunc(75, s);
  return in;
}

TEST(ViewLayout, PlacesThePanesAndBarsOfA96DpiWindow) {
  const tagViewLayout l = CalcViewLayout(At(1.0, 1000, 700));
  // W = 994, H = 694, p = 4, X = 178, M = 642.
  EXPECT_EQ(l.m_rcTree, wxRect(4, 4, 170, 690));
  EXPECT_EQ(l.m_rcStartBar, wxRect(174, 4, 4, 694));
  EXPECT_EQ(l.m_rcMain, wxRect(178, 4, 642, 550));
  EXPECT_EQ(l.m_rcLowerBar, wxRect(178, 554, 642, 4));
  EXPECT_EQ(l.m_rcLower, wxRect(178, 558, 642, 140));
  EXPECT_EQ(l.m_rcEndBar, wxRect(820, 4, 4, 694));
  EXPECT_EQ(l.m_rcSide, wxRect(824, 4, 170, 694));
  EXPECT_EQ(l.m_nLowerCy, 140);
  EXPECT_FALSE(l.m_bLowerReset);
  EXPECT_EQ(l.m_nStartMin, 104);
  EXPECT_EQ(l.m_nStartMax, 994 - 170 - 4 - 2 - 75);
  EXPECT_EQ(l.m_nLowerMin, 124);
  EXPECT_EQ(l.m_nLowerMax, 694 - 8 - 75);
  EXPECT_EQ(l.m_nEndMin, 178 + 75);
  EXPECT_EQ(l.m_nEndMax, 994 - 75);
}

TEST(ViewLayout, AHiddenLowerPaneLeavesTheMainTabTheWholeHeight) {
  const tagViewLayout l = CalcViewLayout(At(1.0, 1000, 700, false));
  EXPECT_EQ(l.m_rcMain.height, 694);
  EXPECT_EQ(l.m_nLowerCy, 140);
}

TEST(ViewLayout, AShortWindowShrinksTheLowerPaneFirstThenDropsIt) {
  struct Case {
    int cy, lower, main;
    bool reset;
  } cases[] = {
      {400, 140, 400 - 6 - 4 - 140, false},  // room enough
      {250, 250 - 6 - 120 - 4, 120, false},  // the main tab keeps 120
      {130, 0, 120, false},                  // exactly nothing left
      {120, 0, 120 - 6 - 4, true},           // less than nothing: the stored height goes
  };
  for (const Case& c : cases) {
    const tagViewLayout l = CalcViewLayout(At(1.0, 800, c.cy));
    EXPECT_EQ(l.m_nLowerCy, c.lower) << c.cy;
    EXPECT_EQ(l.m_rcMain.height, c.main) << c.cy;
    EXPECT_EQ(l.m_bLowerReset, c.reset) << c.cy;
  }
}

// A client area smaller than the panes (as the view's first size, before
// the frame gives it its own): nothing gets a negative size, which the
// toolkit refuses with a warning; what fits keeps its place.
TEST(ViewLayout, AWindowSmallerThanItsPanesGivesNoPaneANegativeSize) {
  struct Case {
    double s;
    int cx, cy;
    bool lower;
  } const cases[] = {{1.0, 300, 500, true}, {1.0, 1, 1, true}, {2.0, 600, 200, true},
                     {1.0, 100, 3, false}, {1.5, 7, 700, true}};
  for (const Case& c : cases) {
    const tagViewLayout l = CalcViewLayout(At(c.s, c.cx, c.cy, c.lower));
    for (const wxRect& rc : {l.m_rcTree, l.m_rcStartBar, l.m_rcMain, l.m_rcLowerBar, l.m_rcLower, l.m_rcEndBar,
                             l.m_rcSide}) {
      EXPECT_GE(rc.width, 0) << c.cx << "x" << c.cy << " at " << c.s;
      EXPECT_GE(rc.height, 0) << c.cx << "x" << c.cy << " at " << c.s;
    }
  }
  // Too narrow for the main tab: it is left no width, the tree keeps its own.
  const tagViewLayout l = CalcViewLayout(At(1.0, 300, 500));
  EXPECT_EQ(l.m_rcMain.width, 0);
  EXPECT_EQ(l.m_rcTree, wxRect(4, 4, 170, 490));
}

TEST(ViewLayout, ABarDroppedWhereItLiesKeepsItsPaneSize) {
  for (double s : {1.0, 1.25, 1.5, 2.0}) {
    const tagViewLayoutIn in = At(s, 1400, 900);
    const tagViewLayout l = CalcViewLayout(in);
    EXPECT_EQ(StartCxFromBar(in, l.m_rcStartBar.x), in.m_nStartCx) << s;
    EXPECT_EQ(EndCxFromBar(in, l.m_rcEndBar.x), in.m_nEndCx) << s;
    EXPECT_EQ(LowerCyFromBar(in, l.m_rcLowerBar.y), in.m_nLowerCy) << s;
  }
  // At 144 DPI the tree is 255 pixels wide: its bar lies at 6 + 255.
  const tagViewLayoutIn in = At(1.5, 1400, 900);
  EXPECT_EQ(CalcViewLayout(in).m_rcStartBar.x, 261);
  EXPECT_EQ(StartCxFromBar(in, 261 + 30), 285);
}

TEST(ViewFileExtension, KeepsTheDotAndLooksOnlyAtTheLastName) {
  struct Case {
    const char *path, *ext;
  } cases[] = {{"/tmp/a.csv", ".csv"}, {"/tmp/a.tar.gz", ".gz"}, {"/tmp/dir.d/file", ""},
               {"/tmp/noext", ""},     {"name.", "."},          {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CWOstrelView::GetFileExtension(c.path), c.ext) << c.path;
}

}  // namespace
