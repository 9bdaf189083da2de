/*
 * Checks how counters and durations become text and how the display options are stored. The
 * options and the locale are global, so the fixtures set a known state before each test and
 * restore it afterwards. CounterTest changes the options in memory only; CounterProfileTest adds a
 * profile in a temporary directory, so that reading and writing can be tested as a round trip. The
 * tables run from ordinary values to the limits of the integer types.
 */
#include "qvcom/base/qvcounter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/profile.h"
#include "testsupport/tempfiles.h"

namespace {

// An English-style punctuation: groups of three, comma separator.
class CommaPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  // Each byte of a grouping string is a group size as a number, so this is the value 3, not the
  // digit '3'.
  std::string do_grouping() const override { return "\3"; }
};
// A separator byte that narrow counters cannot show.
class NbspPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return '\xA0'; }
  std::string do_grouping() const override { return "\3"; }
};

// Counter options and the user locale are process-wide: each test sets what
// it needs and restores the defaults.
class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale takes ownership of the facet, so nothing here deletes it.
    CQVCounterOptions::SetUserLocale(std::locale(std::locale::classic(), new CommaPunct));
    Reset(true, ZERO_DISPLAY::Dash);
  }
  void TearDown() override {
    Reset(true, ZERO_DISPLAY::Dash);
    CQVCounterOptions::SetUserLocale(std::locale::classic());
  }
  // Sets the options without touching any profile file.
  struct Opt : CQVCounterOptions {
    // Deriving from the options class gives access to its static members, which avoids the public
    // setters and their profile writes. The address of zd is kept, so it must be a lasting object
    // such as ZERO_DISPLAY::Dash.
    static void Set(bool sep, const ZERO_DISPLAY& zd) {
      m_bCounterThousandSep = sep;
      m_pZeroDisplay = &zd;
    }
  };
  static void Reset(bool sep, const ZERO_DISPLAY& zd) { Opt::Set(sep, zd); }
};

// The largest value stands for a count that isn't there: as the first number it gives an empty
// text, as the second it leaves out the comparison.
constexpr uint64_t U = UINT64_MAX;

// When both counts exist and differ, the second comes first and the first follows in brackets: 5
// and 7 with FC_INCOMPLETE give "7 [5+]". A second count of 0 leaves only "[5]", and equal counts
// print once. FC_INCOMPLETE turns a zero into "0+" even when zero is shown as a dash.
TEST_F(CounterTest, FormatCounterTable) {
  struct Case {
    bool sep;
    const ZERO_DISPLAY* zd;
    uint64_t count, second;
    uint32_t flags;
    const char* text;
  } cases[] = {
      {true, &ZERO_DISPLAY::Dash, U, U, 0, ""},
      {true, &ZERO_DISPLAY::Dash, U, 5, 1, ""},
      {true, &ZERO_DISPLAY::Dash, 0, U, 0, "-"},
      {true, &ZERO_DISPLAY::En, 0, U, 0, "\xE2\x80\x93"},
      {true, &ZERO_DISPLAY::Em, 0, 7, 0, "\xE2\x80\x94"},
      {true, &ZERO_DISPLAY::Zero, 0, U, 0, "0"},
      {true, &ZERO_DISPLAY::Em, 0, U, FC_ZERO_DIGIT, "0"},
      {true, &ZERO_DISPLAY::Dash, 0, U, FC_INCOMPLETE, "0+"},
      {true, &ZERO_DISPLAY::Dash, 1000, U, 0, "1,000"},
      {false, &ZERO_DISPLAY::Dash, 1000, U, 0, "1000"},
      {true, &ZERO_DISPLAY::Dash, 1000, U, FC_INCOMPLETE, "1,000+"},
      {true, &ZERO_DISPLAY::Dash, 1000, 1000, 0, "1,000"},
      {true, &ZERO_DISPLAY::Dash, 5, 0, 0, "[5]"},
      {true, &ZERO_DISPLAY::Dash, 5, 7, FC_INCOMPLETE, "7 [5+]"},
      {true, &ZERO_DISPLAY::Dash, 1234, 56789, 0, "56,789 [1,234]"},
      {true, &ZERO_DISPLAY::Dash, 999, U, 0, "999"},
      {true, &ZERO_DISPLAY::Dash, UINT64_MAX - 1, U, 0, "18,446,744,073,709,551,614"},
  };
  for (const auto& c : cases) {
    Reset(c.sep, *c.zd);
    // Leftover text shows that the formatter replaces the string rather than appending to it.
    std::string out = "junk";
    EXPECT_EQ(FormatCounter(out, c.count, c.second, c.flags), c.text) << c.count << " " << c.second;
  }
}

// Bytes above the ASCII range aren't valid characters on their own in UTF-8, so the separator 0xA0
// has to come out as a plain blank.
TEST_F(CounterTest, HighSeparatorByteBecomesBlank) {
  CQVCounterOptions::SetUserLocale(std::locale(std::locale::classic(), new NbspPunct));
  EXPECT_EQ(FormatCounter(1234567), "1 234 567");
  std::string s;
  EXPECT_EQ(GroupDigits(s, -1234567), "-1 234 567");
  EXPECT_EQ(my_numpunct<char>::MapSeparator('\xE2'), ' ');
  EXPECT_EQ(my_numpunct<char>::MapSeparator('.'), '.');
  // The locale handed out carries the mapped separator too.
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(GetCounterLocale()).thousands_sep(), ' ');
}

TEST_F(CounterTest, GroupingFollowsTheLocaleAndTheOption) {
  std::string s;
  EXPECT_EQ(GroupDigits(s, 1234), "1,234");
  // The smallest integer has no positive counterpart in its own type, so negating it before
  // formatting would overflow.
  EXPECT_EQ(GroupDigits(s, INT32_MIN), "-2,147,483,648");
  EXPECT_EQ(GroupDigits(s, 12), "12");
  Reset(false, ZERO_DISPLAY::Dash);
  EXPECT_EQ(GroupDigits(s, 1234), "1234");
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(GetCounterLocale()).grouping(), "");
  // The classic locale says nothing about grouping: English grouping.
  Reset(true, ZERO_DISPLAY::Dash);
  CQVCounterOptions::SetUserLocale(std::locale::classic());
  EXPECT_EQ(FormatCounter(1000000), "1,000,000");
  EXPECT_EQ(GroupDigits(s, int64_t(-9000000000)), "-9,000,000,000");
  EXPECT_EQ(GroupDigits(s, INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(ZeroDisplay, Codes) {
  // Trailing blanks in a code are ignored but case is not: "em" is unknown and falls back to the
  // dash.
  EXPECT_EQ(&ZERO_DISPLAY::GetFromCD("EM  "), &ZERO_DISPLAY::Em);
  EXPECT_EQ(&ZERO_DISPLAY::GetFromCD("em"), &ZERO_DISPLAY::Dash);
  EXPECT_EQ(&ZERO_DISPLAY::GetFromCD("nonsense"), &ZERO_DISPLAY::Dash);
  EXPECT_EQ(ZERO_DISPLAY::GetValues().size(), 4u);
  EXPECT_EQ(ZERO_DISPLAY::En.GetID(), 2u);
  EXPECT_STREQ(ZERO_DISPLAY::Zero.GetText(), "0");
}

// Hours appear from 3600 seconds and days from 86400. 90061 is 86400 + 3600 + 60 + 1, hence "1d
// 1:01:01". The largest value is 49710 days and 23295 seconds, which is 6:28:15.
TEST(FormatSecTest, Table) {
  struct Case {
    uint32_t sec;
    const char* text;
  } cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600, "1:00:00"},
               {86399, "23:59:59"}, {86400, "1d 0:00:00"}, {90061, "1d 1:01:01"}, {UINT32_MAX, "49710d 6:28:15"}};
  for (const auto& c : cases) {
    char buf[32];
    EXPECT_STREQ(FormatSec(buf, sizeof buf, c.sec), c.text) << c.sec;
  }
  char small[4];
  // Four bytes hold three characters and the terminator, so the text is cut after the blank.
  EXPECT_STREQ(FormatSec(small, sizeof small, 90061), "1d ");
}

// The options persist in the profile section "Option\Display".
class CounterProfileTest : public CounterTest {
 protected:
  void SetUp() override {
    CounterTest::SetUp();
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    // XDG_CONFIG_HOME already points at the temporary directory, which keeps the user's own
    // settings out of the test.
    plt::SetAppProfileName("CounterTest");
  }
  void TearDown() override {
    plt::SetAppProfileName("");
    ::unsetenv("XDG_CONFIG_HOME");
    CounterTest::TearDown();
  }
  tlytest::TempDir m_tmp;  // removed with everything in it after the test
  // Members are initialised in declaration order, so this has to follow m_tmp.
  const std::filesystem::path m_dir{m_tmp.Path()};
};

TEST_F(CounterProfileTest, OptionsRoundTripThroughTheProfile) {
  // A fresh profile: separators on, zero as a dash.
  Reset(false, ZERO_DISPLAY::Em);
  // Both options were just set to the opposite of their defaults, so the read has to change them
  // to pass.
  CQVCounterOptions::ReadCounterOptions();
  EXPECT_TRUE(CQVCounterOptions::GetCounterThousandSep());
  EXPECT_EQ(&CQVCounterOptions::GetZeroDisplay(), &ZERO_DISPLAY::Dash);
  EXPECT_STREQ(CQVCounterOptions::GetZeroDisplayStr(), "-");

  auto& prof = plt::AppProfile();
  // A setter returns whether the value changed; setting the current value returns false and writes
  // nothing to the profile.
  EXPECT_FALSE(CQVCounterOptions::SetCounterThousandSep(true));
  EXPECT_FALSE(prof.HasValue("Option\\Display", "CounterThousandSep"));
  EXPECT_TRUE(CQVCounterOptions::SetCounterThousandSep(false));
  // The fallback 7 differs from the expected 0, so the value must really be stored.
  EXPECT_EQ(prof.GetInt("Option\\Display", "CounterThousandSep", 7), 0);
  EXPECT_TRUE(CQVCounterOptions::SetZeroDisplay(ZERO_DISPLAY::Em));
  EXPECT_EQ(prof.GetString("Option\\Display", "ZeroDisplay", ""), "EM");
  EXPECT_FALSE(CQVCounterOptions::SetZeroDisplay(ZERO_DISPLAY::Em));

  // Memory goes back to the defaults, so the values checked next can only come from the profile.
  Reset(true, ZERO_DISPLAY::Dash);
  CQVCounterOptions::ReadCounterOptions();
  EXPECT_FALSE(CQVCounterOptions::GetCounterThousandSep());
  EXPECT_EQ(&CQVCounterOptions::GetZeroDisplay(), &ZERO_DISPLAY::Em);

  // Any non-zero integer is on; an unknown code is a dash.
  prof.WriteInt("Option\\Display", "CounterThousandSep", 5);
  prof.WriteString("Option\\Display", "ZeroDisplay", "BOGUS");
  // Memory still holds false and Em from the previous read, so both results must come from this
  // one.
  CQVCounterOptions::ReadCounterOptions();
  EXPECT_TRUE(CQVCounterOptions::GetCounterThousandSep());
  EXPECT_EQ(&CQVCounterOptions::GetZeroDisplay(), &ZERO_DISPLAY::Dash);
}

}  // namespace
