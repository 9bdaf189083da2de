/*
 * Builds 8 x 8 hatch patterns at compile time, tells whether a pixel belongs to a pattern's
 * foreground, and fills rectangles with them. A pattern is eight bytes, top row first, with the
 * leftmost pixel in the highest bit. Coordinates are reduced modulo 8 from the origin, not from
 * the rectangle's corner, so neighbouring fills join without a seam. A style out of range gives an
 * empty pattern, false, or no drawing.
 */
#include "qvcomu/helpers/qvhatch.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace {

using Pattern = std::array<uint8_t, 8>;

// The rows of a pattern whose foreground pixels are those where the test
// holds.
template <class F>
constexpr Pattern Make(F on) {
  // Starts with no foreground, as the loops only set bits: x = 0 sets 0x80 and x = 7 sets 0x01.
  // The test x == y thus gives 0x80, 0x40, 0x20 and so on down to 0x01.
  Pattern p{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (on(x, y)) p[y] |= uint8_t(0x80 >> x);
  return p;
}

// An ordered-dither threshold per pixel (0 to 63): the n pixels of lowest
// threshold spread evenly over the cell, so that n of 64 makes an even grey
// of that density whatever n is.
constexpr int Threshold(int x, int y) {
  int t = 0;
  // The lowest coordinate bit, which changes from pixel to pixel, supplies the highest two bits of
  // the threshold. Pixel (1, 0) has step 2 at bit 0 and gets 2 << 4 = 32, while (4, 4) has step 1
  // at bit 2 and gets 1. The lowest thresholds therefore lie far apart: 0 at (0, 0), 1 at (4, 4),
  // 2 at (4, 0), 3 at (0, 4).
  for (int bit = 0; bit < 3; ++bit) {
    const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
    // The 2 × 2 step (0 2 / 3 1), most significant for the smallest cells.
    const int step = (xb ^ yb) ? (yb ? 3 : 2) : (xb ? 1 : 0);
    t |= step << (2 * (2 - bit));
  }
  return t;
}
// Each threshold from 0 to 63 occurs once in the cell, so exactly `pixels` pixels pass the test.
// Percent(32) takes those whose first step is 0 or 1, which are the pixels with x + y even: a
// checkerboard.
constexpr Pattern Percent(int pixels) {
  return Make([pixels](int x, int y) { return Threshold(x, y) < pixels; });
}

// The % operator keeps the sign of its left operand, so -3 % 8 is -3; adding 8 and reducing again
// gives 5, while 11 gives 3 as before.
constexpr int Mod8(int v) { return ((v % 8) + 8) % 8; }

// The style number is the index into this table, so the order of the entries is part of the
// interface. Tests that repeat every 2, 4 or 8 pixels continue across the edge of the cell, which
// keeps diagonals unbroken from tile to tile.
constexpr Pattern kPatterns[QV_HATCH_STYLE_COUNT] = {
    Make([](int, int y) { return y == 0; }),                                  // Horizontal
    Make([](int x, int) { return x == 0; }),                                  // Vertical
    Make([](int x, int y) { return x == y; }),                                // ForwardDiagonal "\"
    Make([](int x, int y) { return x + y == 7; }),                            // BackwardDiagonal "/"
    Make([](int x, int y) { return x == 0 || y == 0; }),                      // Cross
    Make([](int x, int y) { return x == y || x + y == 7; }),                  // DiagonalCross
    Percent(3),                                                               // 5 percent of 64 pixels
    Percent(6),                                                               // 10
    Percent(13),                                                              // 20
    Percent(16),                                                              // 25
    Percent(19),                                                              // 30
    Percent(26),                                                              // 40
    Percent(32),                                                              // 50
    Percent(38),                                                              // 60
    Percent(45),                                                              // 70
    Percent(48),                                                              // 75
    Percent(51),                                                              // 80
    Percent(58),                                                              // 90
    Make([](int x, int y) { return Mod8(x - y) % 4 == 0; }),                  // LightDownwardDiagonal
    Make([](int x, int y) { return (x + y) % 4 == 3; }),                      // LightUpwardDiagonal
    Make([](int x, int y) { return Mod8(x - y) % 4 < 2; }),                   // DarkDownwardDiagonal
    Make([](int x, int y) { return (x + y) % 4 >= 2; }),                      // DarkUpwardDiagonal
    Make([](int x, int y) { return Mod8(x - y) < 3; }),                       // WideDownwardDiagonal
    Make([](int x, int y) { return Mod8(x + y - 7) < 3; }),                   // WideUpwardDiagonal
    Make([](int x, int) { return x % 4 == 0; }),                              // LightVertical
    Make([](int, int y) { return y % 4 == 0; }),                              // LightHorizontal
    Make([](int x, int) { return x % 2 == 0; }),                              // NarrowVertical
    Make([](int, int y) { return y % 2 == 0; }),                              // NarrowHorizontal
    Make([](int x, int) { return x % 4 < 2; }),                               // DarkVertical
    Make([](int, int y) { return y % 4 < 2; }),                               // DarkHorizontal
    Make([](int x, int y) { return y < 4 && Mod8(x - y) % 4 == 0; }),         // DashedDownwardDiagonal
    Make([](int x, int y) { return y < 4 && (x + y) % 4 == 3; }),             // DashedUpwardDiagonal
    Make([](int x, int y) { return (y == 0 && x < 4) || (y == 4 && x >= 4); }),  // DashedHorizontal
    Make([](int x, int y) { return (x == 0 && y < 4) || (x == 4 && y >= 4); }),  // DashedVertical
    Make([](int x, int y) { return x == (y * 5) % 8; }),                      // SmallConfetti: one dot a row
    Make([](int x, int y) {                                                   // LargeConfetti: 2 × 2 dots
      // A dot covers two columns from l and two rows from t; the last one fills columns and rows 6
      // and 7, the corner of the cell.
      auto dot = [&](int l, int t) { return x >= l && x < l + 2 && y >= t && y < t + 2; };
      return dot(0, 0) || dot(4, 2) || dot(2, 5) || dot(6, 6);
    }),
    Make([](int x, int y) { return y == (x < 4 ? x : 7 - x); }),              // ZigZag
    Make([](int x, int y) {                                                   // Wave
      // Holds the row of the single pixel in each column, so the line stays in rows 0 to 3 and the
      // lower half is empty. Column 7 is at row 2 and column 0 at row 1, so the wave joins up with
      // the next tile.
      constexpr int crest[8] = {1, 0, 0, 1, 2, 3, 3, 2};
      return y == crest[x];
    }),
    Make([](int x, int y) { return x + y == 7 || (y >= 4 && x == y - 4); }),  // DiagonalBrick
    Make([](int x, int y) {                                                   // HorizontalBrick
      // Rows 0 and 4 are the long joints. The short joints are at column 0 in rows 1 to 3 and at
      // column 4 in rows 5 to 7, which shifts every other course by half a brick.
      return y == 0 || y == 4 || (y < 4 && x == 0) || (y > 4 && x == 4);
    }),
    Make([](int x, int y) {                                                   // Weave
      constexpr uint8_t rows[8] = {0x88, 0x54, 0x22, 0x15, 0x88, 0x45, 0x22, 0x51};
      // The row bytes use the same bit order as the finished pattern, so Make reproduces them
      // unchanged.
      return (rows[y] & (0x80 >> x)) != 0;
    }),
    Make([](int x, int y) { return y < 4 ? (x + y) % 2 == 0 : x < 4; }),      // Plaid
    Make([](int x, int y) {                                                   // Divot
      return (x == 3 && (y == 2 || y == 4)) || (x == 4 && y == 3) || (x == 7 && (y == 0 || y == 6)) ||
             (x == 0 && y == 7);
    }),
    Make([](int x, int y) { return (y == 0 && x % 2 == 0) || (x == 0 && y % 2 == 0); }),  // DottedGrid
    Make([](int x, int y) { return y % 2 == 0 && (x == y || x == Mod8(8 - y)); }),       // DottedDiamond
    Make([](int x, int y) {                                                   // Shingle
      constexpr uint8_t rows[8] = {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01};
      return (rows[y] & (0x80 >> x)) != 0;
    }),
    Make([](int x, int y) { return y % 2 == 0 || (y % 4 == 1 ? x % 4 >= 2 : x % 4 < 2); }),  // Trellis
    Make([](int x, int y) {                                                   // Sphere
      constexpr uint8_t rows[8] = {0x88, 0x74, 0x72, 0x71, 0x88, 0x47, 0x27, 0x17};
      return (rows[y] & (0x80 >> x)) != 0;
    }),
    Make([](int x, int y) { return x % 4 == 0 || y % 4 == 0; }),              // SmallGrid
    Make([](int x, int y) { return (x / 2 + y / 2) % 2 == 0; }),              // SmallCheckerBoard
    Make([](int x, int y) { return (x / 4 + y / 4) % 2 == 0; }),              // LargeCheckerBoard
    Make([](int x, int y) {                                                   // OutlinedDiamond
      // Distances are taken from (3, 3). A sum of 3 gives the outline: only x = 3 in row 0, and x
      // = 0 and x = 6 in row 3. Row 7 and column 7 stay empty and separate the diamonds.
      const int dx = x > 3 ? x - 3 : 3 - x, dy = y > 3 ? y - 3 : 3 - y;
      return y < 7 && x < 7 && dx + dy == 3;
    }),
    Make([](int x, int y) {                                                   // SolidDiamond
      const int dx = x > 3 ? x - 3 : 3 - x, dy = y > 3 ? y - 3 : 3 - y;
      // With <= the inside is filled as well: row 3 runs from x = 0 to x = 6.
      return y < 7 && x < 7 && dx + dy <= 3;
    }),
};

}  // namespace

std::array<uint8_t, 8> QVHatchPattern(int style) {
  if (style < 0 || style >= QV_HATCH_STYLE_COUNT) return {};
  return kPatterns[style];
}

bool QVHatchIsForeground(int style, int x, int y) {
  if (style < 0 || style >= QV_HATCH_STYLE_COUNT) return false;
  // Mod8 lets x and y be negative: x = -3 falls on column 5, whose bit is 0x80 >> 5 = 0x04.
  return (kPatterns[style][Mod8(y)] & (0x80 >> Mod8(x))) != 0;
}

void QVFillHatch(wxDC& dc, const wxRect& rect, int style, const wxColour& fore, const wxColour& back) {
  // The style is checked here as well, because QVHatchIsForeground answers false for a bad one and
  // the rectangle would be filled with the back colour.
  if (style < 0 || style >= QV_HATCH_STYLE_COUNT || rect.width <= 0 || rect.height <= 0) return;
  // Drawn as an image of the rectangle's pixels: every pixel is exactly one
  // of the two colours, and the pattern stays put relative to the origin.
  wxImage img(rect.width, rect.height, false);
  // The image is created without being cleared, as the loops write three bytes for each pixel, row
  // by row, in the order wxImage stores them.
  unsigned char* px = img.GetData();
  for (int j = 0; j < rect.height; ++j)
    for (int i = 0; i < rect.width; ++i) {
      // The rectangle's own position is added before the lookup: one starting at x = 10 begins
      // with pattern column 2, not 0.
      const wxColour& c = QVHatchIsForeground(style, rect.x + i, rect.y + j) ? fore : back;
      *px++ = c.Red();
      *px++ = c.Green();
      *px++ = c.Blue();
    }
  dc.DrawBitmap(wxBitmap(img), rect.GetTopLeft(), false);
}
