// The stored placement record: 44 bytes of little-endian numbers in the
// platform's order, read back only when whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <vector>

#include "platform/profile.h"
#include "qvcomu/helpers/qvwndplacement.h"
#include "testsupport/tempfiles.h"

namespace {

TEST(WindowPlacement, TheRecordIsFortyFourBytesInThePlatformsOrder) {
  tagQVWindowPlacement wp;
  wp.showCmd = tagQVWindowPlacement::SW_SHOWMAXIMIZED;
  wp.rcNormalPosition = wxRect(-20, 30, 400, 300);
  const std::vector<uint8_t> bytes = wp.ToBytes();
  ASSERT_EQ(bytes.size(), 44u);
  auto at = [&](size_t i) {
    return int32_t(uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 | uint32_t(bytes[i * 4 + 2]) << 16 |
                   uint32_t(bytes[i * 4 + 3]) << 24);
  };
  const int32_t expected[11] = {44, 0, 3, -1, -1, -1, -1, -20, 30, 380, 330};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(at(i), expected[i]) << "number " << i;

  tagQVWindowPlacement back;
  ASSERT_TRUE(back.FromBytes(bytes));
  EXPECT_EQ(back.showCmd, 3u);
  EXPECT_EQ(back.rcNormalPosition, wxRect(-20, 30, 400, 300));
  EXPECT_EQ(back.ToBytes(), bytes);
}

TEST(WindowPlacement, OnlyAWholeRecordIsRead) {
  tagQVWindowPlacement base;
  base.rcNormalPosition = wxRect(1, 2, 3, 4);
  for (size_t size : {0u, 1u, 43u, 45u, 88u}) {
    tagQVWindowPlacement wp = base;
    EXPECT_FALSE(wp.FromBytes(std::vector<uint8_t>(size, 0x7F))) << size;
    EXPECT_EQ(wp.rcNormalPosition, wxRect(1, 2, 3, 4));
  }
  // A rectangle whose right lies left of its left reads as empty, and
  // extreme numbers do not overflow.
  std::vector<uint8_t> odd = base.ToBytes();
  for (size_t i = 28; i < 44; ++i) odd[i] = (i < 36) ? 0xFF : 0x80;  // left and top -1, right and bottom far below
  tagQVWindowPlacement wp;
  ASSERT_TRUE(wp.FromBytes(odd));
  EXPECT_EQ(wp.rcNormalPosition, wxRect(-1, -1, 0, 0));
}

TEST(WindowPlacement, TheProfileKeepsItAsTheBinaryValueWNDPL) {
  tlytest::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  plt::SetAppProfileName("PlacementTest");
  const std::string section = "window\\TestKey\\1920x1080\\144";
  tagQVWindowPlacement wp;
  EXPECT_FALSE(wp.Read(section));
  wp.rcNormalPosition = wxRect(10, 20, 300, 200);
  ASSERT_TRUE(wp.Write(section));
  std::vector<uint8_t> stored;
  ASSERT_TRUE(plt::AppProfile().GetBinary(section, "WNDPL", stored));
  EXPECT_EQ(stored, wp.ToBytes());
  tagQVWindowPlacement back;
  ASSERT_TRUE(back.Read(section));
  EXPECT_EQ(back.rcNormalPosition, wxRect(10, 20, 300, 200));
  // A value of another length is not a placement.
  ASSERT_TRUE(plt::AppProfile().WriteBinary(section, "WNDPL", std::vector<uint8_t>(40, 1)));
  EXPECT_FALSE(back.Read(section));
  plt::SetAppProfileName("");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
