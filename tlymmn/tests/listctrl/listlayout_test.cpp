// The sizes of a row list worked out without a window.
#include "tlymmn/listctrl/listlayout.h"

#include <gtest/gtest.h>

namespace listlayout_test {

using namespace listlayout;

// Every character 7 pixels wide.
int32_t Seven(const std::string& s) { return int32_t(s.size()) * 7; }

// The width is that of the digits, at least three, plus a margin of 6 times the scale; no rows
// give no strip. For 12345 rows at scale 2 that is 5 * 7 + 12 = 47. The scale leaves the digits
// alone, because the measuring function already returns their real width.
TEST(ListLayoutTest, RowNumberStripHasRoomForTheLastNumber) {
  struct Case {
    int32_t rows;
    double scale;
    int32_t width;
  };
  const Case cases[] = {{0, 1.0, 0},          {1, 1.0, 3 * 7 + 6},  {5, 1.0, 3 * 7 + 6},   {999, 1.0, 3 * 7 + 6},
                        {1000, 1.0, 4 * 7 + 6}, {12345, 1.0, 5 * 7 + 6}, {12345, 2.0, 5 * 7 + 12}, {100000, 1.5, 6 * 7 + 9}};
  for (const auto& c : cases) EXPECT_EQ(CalcRowHeaderWidth(c.rows, Seven, c.scale), c.width) << c.rows;
}

TEST(ListLayoutTest, FitCommandsAndTheirWidths) {
  struct Case {
    uint32_t id;
    bool all;
    int32_t width;
    uint32_t flags;
    uint32_t perColumn;  // what each column gets when all are fitted
  };
  const Case cases[] = {{603, true, -2, 3, 9}, {2095, true, -2, 7, 13}, {605, true, -1, 3, 9},
                        {606, false, -2, 7, 13}, {607, false, -1, 11, 9}};
  for (const auto& c : cases) {
    const tagFitCommand* f = GetFitCommand(c.id);
    // Fatal, because the pointer is used right below and an id that is no fit command gives null,
    // as 604 does.
    ASSERT_NE(f, nullptr) << c.id;
    EXPECT_EQ(f->m_bAllColumns, c.all) << c.id;
    EXPECT_EQ(f->m_nWidth, c.width) << c.id;
    EXPECT_EQ(f->m_nFlags, c.flags) << c.id;
    // In these cases the per-column flags drop bit 2 and gain bit 8, while 1 and 4 stay: 7 becomes
    // 5 and then 13, and 11 becomes 9.
    EXPECT_EQ(FitColumnsFlags(f->m_nFlags), c.perColumn) << c.id;
  }
  EXPECT_EQ(GetFitCommand(604), nullptr);
  EXPECT_EQ(MaxColumnWidth(96), 300);
  EXPECT_EQ(MaxColumnWidth(192), 600);
  // The limit grows in proportion to the argument: 300 * 144 / 96 = 450.
  EXPECT_EQ(MaxColumnWidth(144), 450);
}

TEST(ListLayoutTest, SampledRowsAndFittedWidths) {
  // The arguments are the first row, the number of rows and the rows per page. One row more than a
  // page is sampled, but at least 20, and never past the end: from row 99990 of 100000 only 10 are
  // left.
  EXPECT_EQ(SampleRowCount(0, 100000, 10), 20);
  EXPECT_EQ(SampleRowCount(500, 100000, 40), 41);
  EXPECT_EQ(SampleRowCount(99990, 100000, 40), 10);
  EXPECT_EQ(SampleRowCount(0, 0, 40), 0);

  tagFitInput in;
  in.m_nPad = 12;
  in.m_nLabelWidth = 50;
  EXPECT_EQ(FitToCells(in), 50) << "empty cells: never below the label";
  in.m_nRowImageWidth = 44;
  EXPECT_EQ(FitToCells(in), 56) << "empty cells: margins and the row image";
  // Cleared so that the next width is text and padding alone, 100 + 12.
  in.m_nRowImageWidth = 0;
  in.m_nWidestText = 100;
  EXPECT_EQ(FitToCells(in), 112);
  // The text width of 100 is still set but no longer counts. The image needs 24 + 12 = 36, which
  // is less than the label, so the label's 50 wins.
  in.m_bImageValue = true;
  in.m_nImageValueWidth = 24;
  EXPECT_EQ(FitToCells(in), 50);
}

// Only a plain click on the first sort column turns the direction round. With the modifier the
// result is ascending and added, even on a column that is ascending already.
TEST(ListLayoutTest, SortClicks) {
  struct Case {
    bool first, ascending, modifier;
    bool toAscending, add;
  };
  const Case cases[] = {
      {true, true, false, false, false},   // plain click on the ascending first column: descending
      {true, false, false, true, false},   // and back
      {false, false, false, true, false},  // another column sorts ascending
      {true, true, true, true, true},      // Ctrl or middle click adds ascending
      {false, false, true, true, true},
  };
  for (const auto& c : cases) {
    const tagSortClick s = SortClick(c.first, c.ascending, c.modifier);
    EXPECT_EQ(s.m_bAscending, c.toAscending);
    EXPECT_EQ(s.m_bAdd, c.add);
  }
}

TEST(ListLayoutTest, CounterRowByAlignment) {
  // The area is 100 wide. The rectangles take its full height, 20 to 36, although the texts are
  // only 12 high.
  const tagListRect area(100, 20, 200, 36);
  struct Case {
    const char* name;
    int32_t align;
    int64_t value, unique;
    bool marker;
    tagListRect rcValue, rcUnique;
    // Text, gap and marker together, for example 30 + 2 + 20 = 52. A centred pair starts at 100 +
    // (100 - 52) / 2 = 124, whereas a marker does not shift a centred value: 100 + (100 - 30) / 2
    // = 135.
    int32_t needed;
    bool markerLeftOfValue;
  };
  // Value text 30 wide, unique text 20 wide, text scale 1: gap 2, marker
  // 5 + 2 * 8 = 21.
  const Case cases[] = {
      {"nothing for 0", 0, 0, 0, true, {}, {}, 0, false},
      {"nothing for -1", 1, -1, -1, false, {}, {}, 0, false},
      {"left", 0, 7, -1, false, {100, 20, 130, 36}, {}, 30, false},
      {"right", 1, 7, 3, false, {148, 20, 178, 36}, {180, 20, 200, 36}, 52, false},
      {"centre", 2, 7, 3, false, {124, 20, 154, 36}, {156, 20, 176, 36}, 52, false},
      {"right with marker", 1, 7, -1, true, {170, 20, 200, 36}, {}, 51, true},
      {"left with marker", 0, 7, -1, true, {100, 20, 130, 36}, {}, 47, false},
      {"centre with marker", 2, 7, -1, true, {135, 20, 165, 36}, {}, 51, true},
  };
  for (const auto& c : cases) {
    tagCounterInput in;
    in.m_rcArea = area;
    in.m_nAlign = c.align;
    in.m_nValue = c.value;
    in.m_nUnique = c.unique;
    in.m_cxValue = 30;
    in.m_cyValue = 12;
    in.m_cxUnique = 20;
    in.m_cyUnique = 12;
    in.m_bFilterMarker = c.marker;
    // Fresh for each case, so no rectangle is carried over from the one before.
    tagSubCounter sc;
    LayoutCounter(in, sc);
    EXPECT_EQ(sc.m_rcValue, c.rcValue) << c.name;
    EXPECT_EQ(sc.m_rcUnique, c.rcUnique) << c.name;
    EXPECT_EQ(sc.m_nNeededWidth, c.needed) << c.name;
    // A value of 0 or -1 lays out nothing, even when the marker is asked for.
    if (c.marker && c.value > 0) {
      // The filter area includes the marker on the side it is drawn.
      EXPECT_EQ(sc.m_rcRowFilter.left < sc.m_rcValue.left, c.markerLeftOfValue) << c.name;
      EXPECT_EQ(sc.m_rcRowFilter.right > sc.m_rcValue.right, !c.markerLeftOfValue) << c.name;
    }
  }
  // A counter wider than its column is clipped, never drawn outside.
  tagCounterInput in;
  in.m_rcArea = tagListRect(0, 0, 20, 10);
  in.m_nValue = 123456;
  in.m_cxValue = 50;
  tagSubCounter sc;
  LayoutCounter(in, sc);
  EXPECT_EQ(sc.m_rcValue, tagListRect(0, 0, 20, 10));
}

}  // namespace listlayout_test
