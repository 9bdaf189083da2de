/*
 * Pins down the DPI arithmetic: how a DPI value maps to a scale step, how sizes round, and which
 * bitmap ids and font heights follow. A last test covers an ordering of rectangles that lets a set
 * find the one under a point.
 */
#include "qvcom/ui/qvdpi.h"

#include <gtest/gtest.h>

#include <set>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {

TEST(DpiInfo, Steps) {
  // Steps are 24 DPI apart up to 240 and 48 apart from there to 480. Values in between fall to the
  // lower step, as 119 to 0 and 200 to 4, and the ends are clamped.
  struct Case {
    int dpi;
    uint32_t step;
  } cases[] = {{72, 0}, {96, 0}, {119, 0}, {120, 1}, {144, 2}, {168, 3}, {192, 4},
               {200, 4}, {216, 5}, {240, 6}, {288, 7}, {336, 8}, {384, 9}, {432, 10}, {480, 11}, {1000, 11}};
  for (const auto& c : cases) EXPECT_EQ(CQVDpiInfo::getStep(c.dpi), c.step) << c.dpi;
  EXPECT_EQ(CQVDpiInfo(96).getScaleFactor(), 1.0);
  // Images use the factor of the step, 192 / 96 = 2, while text follows the exact DPI.
  EXPECT_EQ(CQVDpiInfo(200).getScaleFactor(), 2.0);
  EXPECT_DOUBLE_EQ(CQVDpiInfo(200).getTextScaleFactor(), 200.0 / 96);
}

TEST(DpiInfo, ScaledSizes) {
  CQVDpiInfo d(144);
  EXPECT_EQ(d.getImageCx(), 24);
  EXPECT_EQ(d.getSmallImageCx(), 15);
  EXPECT_EQ(d.getCompositeImageCx(), 33);
  EXPECT_EQ(d.getFilterDx(), 7);
  EXPECT_EQ(d.getToolbarImagePaddingCx(false), 24);
  EXPECT_EQ(d.getToolbarImagePaddingCx(true), 18);
  EXPECT_EQ(d.getStateImageCx(), 18);
  EXPECT_EQ(d.getStateImageCy(), 24);
  EXPECT_EQ(d.getImageCy(IMG_STATE), 24);
  // The step is added to the base id: 144 DPI is step 2, so 8002.
  EXPECT_EQ(d.getBitmapID(8000), 8002u);
  EXPECT_EQ(d.getToolbarBitmapID(8000), 8003u);
  EXPECT_EQ(CQVDpiInfo::getBitmapIDForHtml(8000), 8003u);
  // Only the size is scaled; the origin stays at 5, 6.
  EXPECT_EQ(d.scale(wxRect(5, 6, 10, 20)), wxRect(5, 6, 15, 30));
  EXPECT_EQ(d.scaleToBase(wxRect(5, 6, 15, 30)), wxRect(5, 6, 10, 20));
  // A point scales in both parts, and 3 * 1.5 = 4.5 ends up as 4.
  EXPECT_EQ(d.scale(wxPoint(3, 4)), wxPoint(4, 6));
  EXPECT_EQ(d.getFocusWidth(), 1);

  CQVDpiInfo e(120);
  EXPECT_EQ(e.scaleForBitmap(10), 13);  // 12.5 rounds away from zero
  // The same 12.5 loses its fraction here.
  EXPECT_EQ(e.scaleBitmap(10), 12);
  EXPECT_EQ(e.getToolbarImagePaddingCy(), 18);  // 17.5

  ImageInfo composite(8000, 8015, ImageInfo::Composite);
  ImageInfo normal(8000, 0);
  EXPECT_EQ(composite.getImageCx(d), 33);
  EXPECT_EQ(normal.getImageCx(d), 24);
}

TEST(DpiInfo, FontTypes) {
  // Id 9 lies beyond the six entries, so the lookup falls back to Normal.
  EXPECT_EQ(&FONTTYPE::GetFromID(9), &FONTTYPE::Normal);
  EXPECT_EQ(&FONTTYPE::GetFromID(0), &FONTTYPE::ForNULL);
  EXPECT_EQ(FONTTYPE::ForNULL.GetWeight(), 800);
  EXPECT_DOUBLE_EQ(FONTTYPE::ForNULL.GetHeightScaleFactor(), 0.7);
  EXPECT_TRUE(FONTTYPE::Italic.GetItalic());
  EXPECT_EQ(FONTTYPE::Italic.GetID(), 5u);
  ASSERT_EQ(FONTTYPE::m_pAFontType.size(), 6u);
  EXPECT_EQ(FONTTYPE::m_pAFontType[0], &FONTTYPE::ForNULL);
  EXPECT_EQ(FONTTYPE::m_pAFontType[5], &FONTTYPE::Italic);
  // A point is 1/72 inch: 9 * 96 / 72 = 12, and 8 * 120 / 72 = 13.3 gives 13.
  EXPECT_EQ(CQVFontPool::PointToPixel(9, 96), 12);
  EXPECT_EQ(CQVFontPool::PointToPixel(8, 120), 13);
}

TEST(WindowHelp, RectLeftLessFindsTheRectangleUnderAPoint) {
  RectLeftLess less;
  wxRect a(0, 0, 10, 10), b(20, 0, 10, 10), probe(25, 5, 1, 1);
  // Neither is less than the other, which a set takes as equal, so a one pixel probe finds the
  // rectangle around it.
  EXPECT_FALSE(less(probe, b));
  EXPECT_FALSE(less(b, probe));
  EXPECT_TRUE(less(a, b));
  EXPECT_FALSE(less(b, a));
  std::set<wxRect, RectLeftLess> cells = {a, b, wxRect(40, 0, 5, 5)};
  auto it = cells.find(probe);
  ASSERT_NE(it, cells.end());
  EXPECT_EQ(*it, b);
  // 35 lies in the gap between b, which ends at 30, and the cell at 40.
  EXPECT_EQ(cells.find(wxRect(35, 0, 1, 1)), cells.end());
}

}  // namespace
