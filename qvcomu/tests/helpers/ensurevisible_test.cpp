// Keeping a window rectangle on a work area: the cases of a monitor of
// 1000 x 700 pixels whose work area starts below a 40-pixel panel.
#include <gtest/gtest.h>

#include <climits>

#include "qvcomu/helpers/qvuiwnd.h"

namespace {

TEST(EnsureVisible, RectanglesAreMovedAndCutOntoTheWorkArea) {
  // The area covers x from 0 to 999 and y from 40 to 699, so its origin differs from the screen's
  // and a forgotten top offset would show.
  const wxRect work(0, 40, 1000, 660);
  struct Case {
    const char* name;
    wxRect in;
    wxRect out;
  };
  // Centring a 300 x 200 window gives x = (1000 - 300) / 2 = 350 and y = 40 + (660 - 200) / 2 =
  // 270. The two axes are handled apart, which is why most rows change just one of them.
  const Case cases[] = {
      {"wholly on the work area: unchanged", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"left of the work area: centred across", {-50, 100, 300, 200}, {350, 100, 300, 200}},
      {"too little left on the right: centred across", {900, 100, 300, 200}, {350, 100, 300, 200}},
      {"exactly the minimum left on the right: moved back in", {666, 100, 400, 200}, {600, 100, 400, 200}},
      {"past the right edge only: moved left", {650, 100, 400, 200}, {600, 100, 400, 200}},
      {"above the work area: centred down", {100, 0, 300, 200}, {100, 270, 300, 200}},
      {"too little left at the bottom: centred down", {100, 650, 300, 200}, {100, 270, 300, 200}},
      {"past the bottom only: moved up to the top", {100, 500, 300, 400}, {100, 40, 300, 400}},
      {"larger than the work area: the work area", {-10, -10, 2000, 1500}, {0, 40, 1000, 660}},
      {"wider only, left edge on it: cut at the right", {100, 100, 2000, 200}, {100, 100, 900, 200}},
      {"as wide as the work area and off it: at its left", {-1, 100, 1000, 200}, {0, 100, 1000, 200}},
      {"wholly off the work area: centred in it", {5000, 5000, 300, 200}, {350, 270, 300, 200}},
      {"far off every screen", {INT_MAX - 10, INT_MIN + 10, 300, 200}, {350, 270, 300, 200}},
      {"a damaged size", {100, 100, INT_MAX, INT_MAX}, {100, 100, 900, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rectangle is changed in place, so the call works on a copy of the row.
    wxRect r = c.in;
    // With these minimums a left edge up to 1000 - 334 = 666 and a top edge up to 700 - 157 = 543
    // still count as visible.
    ensureVisible(work, r, 334, 157);
    EXPECT_EQ(r, c.out) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

}  // namespace
