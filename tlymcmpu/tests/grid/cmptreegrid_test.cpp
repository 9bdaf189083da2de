// The Max Active text a user types on a comparison tree's grid: a count
// from 1 to 128, anything else refused with the message that says why.
#include <gtest/gtest.h>

#include <string>

#include "tlymcmpu/grid/wndostrelpropertygridcmptree.h"

namespace {

TEST(CmpTreeGridMaxActive, TypedTextIsACountFrom1To128) {
  const std::string range = "Please enter a number between 1 and 128 for max active";
  struct Case {
    const char* text;
    int32_t rc;
    int16_t count;
    std::string message;
  };
  const Case cases[] = {
      {"12", 0, 12, ""},
      {" 7 ", 0, 7, ""},
      {"1", 0, 1, ""},
      {"128", 0, 128, ""},
      {"0", -1, 0, range},
      {"129", -1, 0, range},
      {"", -1, 0, range},
      {"   ", -1, 0, range},
      {"99999999999999999999", -1, 0, range},
      {"abc", -1, 0, "The following characters are not valid: abc"},
      {"-5", -1, 0, "The following characters are not valid: -"},
      {"';drop", -1, 0, "The following characters are not valid: ';drop"},
      {"8x", 0, 8, ""},
  };
  for (const Case& c : cases) {
    int16_t count = 0;
    std::string message;
    EXPECT_EQ(CWndOstrelPropertyGridCmpTree::ParseMaxActive(c.text, count, message), c.rc) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
    if (c.rc == 0) EXPECT_EQ(count, c.count) << c.text;
  }
}

}  // namespace
