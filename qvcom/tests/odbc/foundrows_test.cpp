// MySQL-group connections ask the driver for found rows, so that writing a
// row back with the values it already holds counts as the row found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "qvcom/odbc/qvconnstr.h"
#include "testsupport/tlytest.h"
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

TEST(FoundRows, AnOptionThatIsNoDecimalNumberIsNamed) {
  // Left to the driver, but never silently: the caller is told which value.
  struct Case {
    const char* given;
    const char* unread;
  } cases[] = {
      {"Driver=X;OPTION=0x8", "0x8"}, {"Driver=X;Option=abc", "abc"}, {"Driver=X;OPTION=8e0", "8e0"},
      {"Driver=X;OPTION=2", ""},      {"Driver=X;OPTION=8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::string out, unread = "stale";
    CQVTr::FoundRowsConnStr(c.given, out, &unread);
    EXPECT_EQ(unread, c.unread);
  }
}

// A data source that sets flags of its own keeps them: the string given to
// the driver would otherwise replace them with the found-rows flag alone.
TEST(FoundRows, TheDataSourcesOwnFlagsAreKept) {
  tlytest::TempDir dir;
  const std::string ini = dir.Path() + "/odbc.ini";
  std::ofstream(ini) << "[tly_flags]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nOption=8\n\n"
                        "[tly_found]\nDriver=MariaDB Unicode\nOPTION=3\n\n[tly_none]\nDriver=MariaDB Unicode\n";
  const char* before = std::getenv("ODBCINI");
  const std::string saved = before ? before : "";
  setenv("ODBCINI", ini.c_str(), 1);
  std::string out;
  EXPECT_TRUE(CQVTr::FoundRowsConnStr("DSN=tly_flags;Uid=u", out));
  EXPECT_EQ(out, "DSN=tly_flags;Uid=u;OPTION=10");
  EXPECT_FALSE(CQVTr::FoundRowsConnStr("DSN=tly_found;Uid=u", out));
  EXPECT_TRUE(CQVTr::FoundRowsConnStr("DSN=tly_none", out));
  EXPECT_EQ(out, "DSN=tly_none;OPTION=2");
  // The string's own OPTION is what the driver reads: the data source's is not asked.
  EXPECT_TRUE(CQVTr::FoundRowsConnStr("DSN=tly_found;OPTION=1", out));
  EXPECT_EQ(out, "DSN=tly_found;OPTION=3");
  if (before)
    setenv("ODBCINI", saved.c_str(), 1);
  else
    unsetenv("ODBCINI");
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
