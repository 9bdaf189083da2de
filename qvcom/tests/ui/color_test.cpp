/*
 * Checks the conversion of colors to hue, lightness and saturation and back, and the reading of a
 * library's version number, whose failures give 0 and are reported to the hub.
 */
#include "qvcom/ui/qvcolor.h"

#include <gtest/gtest.h>

#include "testsupport/logcapture.h"

using tlytest::HubCapture;

namespace {

TEST(Color, RGBtoHLS) {
  // All three parts run from 0 to scale. Pure red has lightness one half: 120 of 240, and 127.5
  // rounded to 128 of 255. Grays have no hue and get two thirds of the scale, 160, with saturation
  // 0.
  struct Case {
    QVCOLORREF rgb;
    int scale;
    int h, l, s;
  } cases[] = {
      {QVRGB(128, 128, 128), 240, 160, 120, 0},
      {QVRGB(255, 0, 0), 240, 0, 120, 240},
      {QVRGB(0, 255, 0), 240, 80, 120, 240},
      {QVRGB(0, 0, 255), 240, 160, 120, 240},
      {QVRGB(255, 255, 255), 240, 160, 240, 0},
      {QVRGB(0, 0, 0), 240, 160, 0, 0},
      {QVRGB(255, 0, 255), 240, 200, 120, 240},
      {QVRGB(255, 0, 0), 255, 0, 128, 255},
  };
  for (const auto& c : cases) {
    uint8_t h, l, s;
    RGBtoHLS(c.rgb, h, l, s, c.scale);
    // Cast to int so that a failure prints numbers and not characters.
    EXPECT_EQ(int(h), c.h) << std::hex << c.rgb;
    EXPECT_EQ(int(l), c.l) << std::hex << c.rgb;
    EXPECT_EQ(int(s), c.s) << std::hex << c.rgb;
  }
}

TEST(Color, HLStoRGB) {
  EXPECT_EQ(HLStoRGB(0, 120, 240, 240), QVRGB(255, 0, 0));
  EXPECT_EQ(HLStoRGB(80, 120, 240, 240), QVRGB(0, 255, 0));
  EXPECT_EQ(HLStoRGB(160, 120, 240, 240), QVRGB(0, 0, 255));
  EXPECT_EQ(HLStoRGB(0, 240, 0, 240), QVRGB(255, 255, 255));
  EXPECT_EQ(HLStoRGB(0, 0, 0, 240), QVRGB(0, 0, 0));
  // Round trips stay within one step of each channel.
  for (QVCOLORREF c : {QVRGB(200, 100, 50), QVRGB(10, 200, 180), QVRGB(90, 90, 250)}) {
    uint8_t h, l, s;
    RGBtoHLS(c, h, l, s, 240);
    QVCOLORREF back = HLStoRGB(h, l, s, 240);
    EXPECT_NEAR(QVGetRValue(back), QVGetRValue(c), 6) << std::hex << c;
    EXPECT_NEAR(QVGetGValue(back), QVGetGValue(c), 6) << std::hex << c;
    EXPECT_NEAR(QVGetBValue(back), QVGetBValue(c), 6) << std::hex << c;
  }
}

TEST(DllVersion, ReadsMajorAndMinor) {
  // The major number sits in the upper 16 bits: 6 * 65536 + 16 = 393232.
  EXPECT_EQ(GetDllVersion(TLY_TEST_DLL), 6u * 65536u + 16u);
}

TEST(DllVersion, FailuresReportAndGiveZero) {
  HubCapture cap;
  EXPECT_EQ(GetDllVersion("libm.so.6"), 0u);
  // An assertion, because back() on an empty list is undefined.
  ASSERT_FALSE(cap->Items().empty());
  EXPECT_EQ(cap->Items().back().text, "libm.so.6 does not support DllGetVersion");
  EXPECT_TRUE(cap->Items().back().level->Is(LOGTYPE::WARNING));
  // A library that cannot be loaded is an error, while one that merely lacks the function is a
  // warning.
  EXPECT_EQ(GetDllVersion("/nonexistent/libnothing.so"), 0u);
  EXPECT_EQ(cap->Items().back().caption, "LoadLibrary");
  EXPECT_TRUE(cap->Items().back().level->Is(LOGTYPE::ERR));
}

}  // namespace
