// The hatch patterns: 53 distinct 8 x 8 patterns, the percentage patterns
// with the share of foreground pixels their names give, laid from the
// drawing origin.
#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "qvcomu/helpers/qvhatch.h"

namespace {

// Counts the set bits of the eight row bytes, one bit for each foreground pixel, so the result
// lies between 0 and 64.
int Pixels(int style) {
  int n = 0;
  for (uint8_t row : QVHatchPattern(style)) n += int(std::bitset<8>(row).count());
  return n;
}

TEST(Hatch, EveryStyleIsAPatternOfItsOwn) {
  // The set compares whole patterns; an insert whose second member is false means that an earlier
  // style has the same eight rows.
  std::set<std::array<uint8_t, 8>> seen;
  for (int s = 0; s < QV_HATCH_STYLE_COUNT; ++s) {
    const int n = Pixels(s);
    EXPECT_GT(n, 0) << s;
    EXPECT_LT(n, 64) << s;
    EXPECT_TRUE(seen.insert(QVHatchPattern(s)).second) << "style " << s << " repeats another";
  }
  // The nearest invalid number on each side of the range and one far beyond it must give an empty
  // pattern, not a read outside the table.
  for (int bad : {-1, QV_HATCH_STYLE_COUNT, 1000}) {
    EXPECT_EQ(Pixels(bad), 0);
    EXPECT_FALSE(QVHatchIsForeground(bad, 0, 0));
  }
}

TEST(Hatch, PercentPatternsHaveTheirShareOfPixels) {
  const struct {
    int style;
    int percent;
  } cases[] = {{QVHatch05Percent, 5},  {QVHatch10Percent, 10}, {QVHatch20Percent, 20}, {QVHatch25Percent, 25},
               {QVHatch30Percent, 30}, {QVHatch40Percent, 40}, {QVHatch50Percent, 50}, {QVHatch60Percent, 60},
               {QVHatch70Percent, 70}, {QVHatch75Percent, 75}, {QVHatch80Percent, 80}, {QVHatch90Percent, 90}};
  int last = 0;
  for (const auto& c : cases) {
    const int n = Pixels(c.style);
    // One pixel is 1.5625 percent of the tile, so most shares cannot be met exactly. For 5
    // percent, 2, 3 or 4 pixels pass, while 5 pixels (7.8 percent) do not.
    EXPECT_NEAR(n * 100.0 / 64, c.percent, 2.5) << c.percent;
    EXPECT_GT(n, last);
    last = n;
  }
  // Half is a checkerboard of single pixels.
  EXPECT_EQ(QVHatchPattern(QVHatch50Percent), (std::array<uint8_t, 8>{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}));
}

TEST(Hatch, ThePatternRepeatsFromTheOrigin) {
  EXPECT_EQ(QVHatchPattern(QVHatchHorizontal), (std::array<uint8_t, 8>{0xFF, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(QVHatchPattern(QVHatchVertical), (std::array<uint8_t, 8>{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
  // The ranges include negative coordinates, where the remainder operator of C++ gives negative
  // results; the pattern must still repeat there, one tile across and three tiles up.
  for (int s : {int(QVHatchForwardDiagonal), int(QVHatchWeave), int(QVHatchSolidDiamond)})
    for (int y = -16; y < 16; ++y)
      for (int x = -16; x < 16; ++x) {
        EXPECT_EQ(QVHatchIsForeground(s, x, y), QVHatchIsForeground(s, x + 8, y)) << s;
        EXPECT_EQ(QVHatchIsForeground(s, x, y), QVHatchIsForeground(s, x, y - 24)) << s;
      }
  // These points fix the direction of the diagonals: the forward one runs down to the right
  // through (3, 3), the backward one starts at the top right.
  EXPECT_TRUE(QVHatchIsForeground(QVHatchForwardDiagonal, 3, 3));
  EXPECT_FALSE(QVHatchIsForeground(QVHatchForwardDiagonal, 3, 4));
  EXPECT_TRUE(QVHatchIsForeground(QVHatchBackwardDiagonal, 7, 0));
}

}  // namespace
