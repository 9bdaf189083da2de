// MySQL-group connections ask the driver for found rows, so that writing a
// row back with the values it already holds counts as the row found.
#include <gtest/gtest.h>

#include <string>

#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvtr.h"

namespace {

TEST(FoundRows, TheFlagIsAddedWithoutTouchingOtherAttributes) {
  struct Case {
    const char* given;
    const char* amended;  // null: left as it is
  } cases[] = {
      {"Driver=MariaDB Unicode;Server=h", "Driver=MariaDB Unicode;Server=h;OPTION=2"},
      {"Driver=MariaDB Unicode;Server=h;", "Driver=MariaDB Unicode;Server=h;OPTION=2"},
      {"Driver=X;Option=1;Uid=u", "Driver=X;Option=3;Uid=u"},
      {"Driver=X;options = 8", "Driver=X;options = 10"},
      {"Driver=X;OPTION={16}", "Driver=X;OPTION=18"},
      {"Driver=X;OPTION=2", nullptr},
      {"Driver=X;OPTION=67108867", nullptr},
      {"Driver=X;OPTION=abc", nullptr},  // not flags: the driver's to judge
      // Values that look like attributes are not attributes.
      {"Driver=X;Pwd={a;OPTION=2}", "Driver=X;Pwd={a;OPTION=2};OPTION=2"},
      {"Driver=X;Pwd={a}};OPTION=2}", "Driver=X;Pwd={a}};OPTION=2};OPTION=2"},
      {"Driver=X;Pwd={a}};OPTION=2};Option=4", "Driver=X;Pwd={a}};OPTION=2};Option=6"},
      {"Driver=X;XOPTION=2", "Driver=X;XOPTION=2;OPTION=2"},
      {"", "OPTION=2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::string out;
    EXPECT_EQ(CQVTr::FoundRowsConnStr(c.given, out), c.amended != nullptr);
    if (c.amended) {
      EXPECT_EQ(out, c.amended);
    }
  }
}

TEST(ConnStr, AttributesAreReadAsTheDriverManagerReadsThem) {
  struct Case {
    const char* cs;
    const char* key;
    const char* value;  // null: absent
  } cases[] = {
      {"A=1;B=2", "b", "2"},
      {" a = x y ;B=2", "A", "x y"},
      {"A={x;B=3};B=4", "B", "4"},
      {"A={x}}y};B=4", "A", "x}y"},
      {"A={x}}y;B=4", "B", nullptr},  // unclosed: the rest is the value
      {"junk;B=5", "B", "5"},
      {"A=1", "AA", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cs) + " / " + c.key);
    std::string v;
    EXPECT_EQ(qvconnstr::FindAttr(c.cs, c.key, v), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(v, c.value);
    }
  }
}

}  // namespace
