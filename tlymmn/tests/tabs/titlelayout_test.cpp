// The title bar's layout: where the glyph, icons and texts of a side go, which
// of them carry a tip, and how the texts share a title that is too narrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymmn/tabs/titlelayout.h"

namespace titlelayouttest {

// Expected horizontal extent of one part. Top and bottom are left out because a separate test
// checks them.
struct Box {
  uint32_t id;
  int left, right;
  bool cut;
};

struct LayoutCase {
  const char* what;
  tagTitleLayoutIn in;
  // Added to the part's base id, so the first text of side 1 is expected as TI_TEXT1 + 1.
  unsigned side;
  std::vector<Box> boxes;
};

// A 96-DPI title: 16-pixel images, 12-pixel state glyphs, a blank of 4
// pixels (text gap 6) and 20 average characters of 140 pixels.
tagTitleLayoutIn Title(int right, int w1, int w2, int w3) {
  // Members not set here, such as the scales and image sizes, keep the defaults of
  // tagTitleLayoutIn, so a test at another scale must set them itself.
  tagTitleLayoutIn in;
  in.left = 0;
  in.top = 0;
  in.right = right;
  in.bottom = 20;
  in.maxFirst = 140;
  in.blankCx = 4;
  in.w1 = w1;
  in.w2 = w2;
  in.w3 = w3;
  return in;
}

// Takes the input by value, so each case changes its own copy.
template <class F>
tagTitleLayoutIn With(tagTitleLayoutIn in, F f) {
  f(in);
  return in;
}

// In the 200-pixel case the first two texts get 18 and 19 pixels with a gap of 6 and end at 43.
// The third starts at 43 + 6 + 4 + 2 = 55, since room for the item icon is kept even when none is
// shown. It ends at 197, so it has 142 of the 150 pixels it wants and is cut.
TEST(TitleLayout, PartsGoLeftToRightAndTextsShareAShortTitle) {
  const std::vector<LayoutCase> cases = {
      {"an empty rectangle places nothing", Title(0, 50, 50, 50), 0, {}},
      {"a long first text is capped at 20 characters even with room, and is cut",
       Title(600, 300, 0, 0), 0, {{TI_TEXT1, 0, 140, true}}},
      {"the third text keeps its room; the first two keep a quarter, shared equally",
       Title(200, 100, 100, 150), 0,
       {{TI_TEXT1, 0, 18, true}, {TI_TEXT2, 24, 43, true}, {TI_TEXT3, 55, 197, true}}},
      {"texts that fit keep their widths", Title(600, 50, 40, 30), 1,
       {{TI_TEXT1 + 1, 0, 50, false}, {TI_TEXT2 + 1, 56, 96, false}, {TI_TEXT3 + 1, 108, 138, false}}},
      {"the read-only glyph of the side has a box", With(Title(600, 50, 0, 0), [](auto& in) {
         in.hasState = true;
         in.stateReadOnly = true;
       }),
       1, {{TI_READONLY + 1, 0, 12, false}, {TI_TEXT1 + 1, 13, 63, false}}},
      {"another state glyph takes its room but has no box", With(Title(600, 50, 0, 0), [](auto& in) {
         in.hasState = true;
       }),
       0, {{TI_TEXT1, 13, 63, false}}},
      {"DBMS icon, then the login icon between the two texts", With(Title(600, 50, 40, 0), [](auto& in) {
         in.showDbms = true;
         in.loginOption = true;
       }),
       0,
       {{TI_DBMS, 0, 16, false}, {TI_TEXT1, 22, 72, false}, {TI_LOGINID, 80, 96, false},
        {TI_TEXT2, 100, 140, false}}},
      {"no login icon without a second text", With(Title(600, 50, 0, 0), [](auto& in) { in.loginOption = true; }),
       0, {{TI_TEXT1, 0, 50, false}}},
      {"the item icon sits before the third text", With(Title(600, 0, 0, 30), [](auto& in) {
         in.showItemIcon = true;
         in.itemImageCx = 16;
       }),
       0, {{TI_ITEMICON, 2, 18, false}, {TI_TEXT3, 24, 54, false}}},
      {"a title without item icon leaves no room for one", With(Title(600, 0, 0, 30), [](auto& in) {
         in.noItemIcon = true;
         in.showItemIcon = true;
         in.itemImageCx = 16;
       }),
       0, {{TI_TEXT3, 2, 32, false}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const tagTitleLayout lay = CalcTitleLayout(c.in, c.side);
    // Must stop the case on a mismatch, as the loop indexes both lists. It also catches a box too
    // many, such as one for a state glyph that should only take room.
    ASSERT_EQ(lay.boxes.size(), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lay.boxes[i].id, c.boxes[i].id);
      EXPECT_EQ(lay.boxes[i].left, c.boxes[i].left);
      EXPECT_EQ(lay.boxes[i].right, c.boxes[i].right);
      EXPECT_EQ(lay.boxes[i].IsCut(), c.boxes[i].cut);
    }
  }
}

TEST(TitleLayout, ImagesAreCentredAndTextsStayAboveTheMargin) {
  tagTitleLayoutIn in = Title(600, 50, 0, 0);
  // A height of 24 leaves 8 pixels around a 16-pixel image, enough to tell centring from placing
  // it at the top.
  in.bottom = 24;
  in.showDbms = true;
  const tagTitleLayout lay = CalcTitleLayout(in, 0);
  // (24 - 16) / 2 = 4 above the images; the texts end int(f) + 4 above the bottom.
  EXPECT_EQ(lay.imgTop, 4);
  // Find returns null for a part without a box, so the test must stop before it is dereferenced.
  ASSERT_NE(lay.Find(TI_DBMS), nullptr);
  EXPECT_EQ(lay.Find(TI_DBMS)->top, 4);
  EXPECT_EQ(lay.Find(TI_DBMS)->bottom, 20);
  ASSERT_NE(lay.Find(TI_TEXT1), nullptr);
  EXPECT_EQ(lay.Find(TI_TEXT1)->bottom, 24 - 5);
}

TEST(TitleLayout, AtTwiceTheScaleTheMarginsDouble) {
  tagTitleLayoutIn in = Title(1200, 80, 0, 40);
  // Both scales change together, and the image sizes are set separately because they are inputs of
  // their own. The blank stays at 4 pixels, so the text gap remains 6 while the margins double.
  in.f = in.t = 2.0;
  in.imgCx = in.imgCy = 32;
  in.bottom = 40;
  in.showDbms = true;
  const tagTitleLayout lay = CalcTitleLayout(in, 0);
  ASSERT_NE(lay.Find(TI_TEXT1), nullptr);
  // DBMS icon 32 wide, then int(4f) + int(2f) = 12.
  EXPECT_EQ(lay.Find(TI_TEXT1)->left, 44);
  ASSERT_NE(lay.Find(TI_TEXT3), nullptr);
  // After the first text: the gap 6, the item icon's room int(4f) = 8, then int(2f) = 4.
  EXPECT_EQ(lay.Find(TI_TEXT3)->left, 44 + 80 + 6 + 8 + 4);
}

}  // namespace titlelayouttest
