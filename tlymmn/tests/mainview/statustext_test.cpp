// The repository tooltip and the tray tip as the shell's tip field takes it.
#include <gtest/gtest.h>

#include <string>

#include "tlymmn/mainview/statustext.h"

namespace {

// Walks the text one character at a time: the lead byte gives the length, and the bytes after it
// must be continuation bytes. It lets the tests below notice a tip that was cut inside a
// character.
bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // 0xE2 shifted right by 4 is 14, so three bytes. A continuation byte in the lead position
    // matches no pattern and gives 0, which fails on the next line.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A character whose last bytes were cut off at the end of the text is caught here, before they
    // are read.
    if (!n || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(RepositoryTooltip, ListsOnlyTheValuesThatAreSet) {
  struct Case {
    bool connected;
    const char *server, *db, *login, *expected;
  } cases[] = {
      {false, "srv", "db", "me", "Not Connected to Repository"},
      {true, "srv", "db", "me", "Server: srv\nDatabase: db\nLogin ID: me"},
      {true, "srv", "", "me", "Server: srv\nLogin ID: me"},
      {true, "", "", "me", "Login ID: me"},
      {true, "", "", "", ""},
      // Values are shown as they are, placeholders included.
      {true, "a%1!s!b", "x;drop", "o'neil", "Server: a%1!s!b\nDatabase: x;drop\nLogin ID: o'neil"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatRepositoryTooltip(c.connected, c.server, c.db, c.login), c.expected) << c.expected;
}

TEST(NotifyIconTip, JoinsTheSchedulerAndRunCommandLines) {
  // An empty part adds no line end either, so the tip never has a blank line.
  EXPECT_EQ(FormatNotifyIconTip("App", "", ""), "App");
  EXPECT_EQ(FormatNotifyIconTip("App", "2 schedules", ""), "App\r\n2 schedules");
  EXPECT_EQ(FormatNotifyIconTip("App", "", "run"), "App\r\nrun");
  EXPECT_EQ(FormatNotifyIconTip("App", "s", "r"), "App\r\ns\r\nr");
}

TEST(NotifyIconTip, IsCutToTheShellsFieldAtACharacterBoundary) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  struct Case {
    std::string text;
    size_t size;
    // 128 letters are cut to 124 plus the three dots, 127 in all. After 123 letters the euro sign
    // would need bytes 124 to 126, beyond the 124 that may stay, so the tip is 123 + 3 = 126.
    bool ellipsis;
  } cases[] = {
      {std::string(127, 'a'), 127, false},
      {std::string(128, 'a'), 127, true},
      {std::string(200, 'a'), 127, true},
      // A character that would reach into the ellipsis goes whole.
      {std::string(123, 'a') + euro + std::string(10, 'b'), 126, true},
      {std::string(122, 'a') + euro + std::string(10, 'b'), 125, true},
      {std::string(100, 'a') + "\xF0\x9F\x98\x80" + std::string(100, 'b'), 127, true},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    const std::string tip = FitNotifyIconTip(c.text);
    EXPECT_EQ(tip.size(), c.size) << c.text;
    EXPECT_LE(tip.size(), NOTIFY_TIP_MAX);
    // The size is checked first because size() - 3 would wrap around for the empty tip.
    EXPECT_EQ(tip.size() >= 3 && tip.compare(tip.size() - 3, 3, "...") == 0, c.ellipsis) << c.text;
    EXPECT_TRUE(IsValidUtf8(tip)) << c.text;
    if (!c.ellipsis) {
      EXPECT_EQ(tip, c.text);
    }
  }
  // A text of multi-byte characters only is never split inside one.
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += euro;
  const std::string tip = FitNotifyIconTip(wide);
  EXPECT_TRUE(IsValidUtf8(tip));
  // 41 euro signs take 123 bytes and a 42nd would pass 124, so the tip ends at 126 bytes.
  EXPECT_EQ(tip, wide.substr(0, 123) + "...");
}

}  // namespace
