// Text copied to the system clipboard of the test display reads back as it
// was: non-ASCII, large, empty, and the wide form. An editor's selection is
// the display's primary selection until the application lets it go.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edittest.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"

extern char** environ;

namespace {

// What the clipboard (or the primary selection) holds as text, as another
// program on the display reads it; this process answers its request
// meanwhile.
std::string ClipboardText(bool primary = false, bool take = false) {
  tlytest::TempDir dir;
  const std::string out = dir.File("clip");
  const char* mode = take ? "take" : primary ? "primary" : nullptr;
  char* argv[] = {const_cast<char*>(TLY_CLIPREADER), const_cast<char*>(out.c_str()), const_cast<char*>(mode),
                  nullptr};
  // The reader is a tool, not under test: what GTK keeps in it is not looked for.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, TLY_CLIPREADER, nullptr, nullptr, argv, envp.data()) != 0) return "<not started>";
  int status = 0;
  // Taking needs no answer from this process: it waits without handling its
  // events, so that the clipboard's loss is still unseen here when the other
  // program ends.
  bool done = take ? waitpid(pid, &status, 0) == pid
                   : PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000);
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return "<timed out>";
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<reader failed>";
  return dir.Read("clip");
}

TEST(Clipboard, UTF8TextRoundTripsThroughTheDisplaysClipboard) {
  uitest::Frame frame;
  tlytest::HubCapture hub;
  std::string big;
  big.reserve(1 << 20);
  while (big.size() < (1u << 20)) big += "Zeile äöü € 日本 😀 line\n";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "SELECT 1;", "SELECT 1;"},
      {"two to four byte characters", "Größe € 日本語 😀", "Größe € 日本語 😀"},
      {"a megabyte", big, big},
      {"tabs and line ends", "a\tb\r\nc\n", "a\tb\r\nc\n"},
      {"bytes that are not UTF-8 arrive as U+FFFD", "ok\xff!", "ok\xef\xbf\xbd!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CopyToClipboardA(c.text.c_str(), 0), 0);
    EXPECT_TRUE(ClipboardText() == c.expected) << ClipboardText().substr(0, 80);
  }
  EXPECT_EQ(hub->Count(), 0u) << hub->Dump();
}

TEST(Clipboard, AnEmptyTextIsAnEmptyUnicodeText) {
  uitest::Frame frame;
  ASSERT_EQ(CopyToClipboardA("something", 0), 0);
  ASSERT_EQ(CopyToClipboardA("", 0), 0);
  EXPECT_EQ(ClipboardText(), "");
  ASSERT_EQ(CopyToClipboardA(nullptr, 0), 0);
  EXPECT_EQ(ClipboardText(), "");
}

TEST(Clipboard, WideTextRoundTrips) {
  uitest::Frame frame;
  ASSERT_EQ(CopyToClipboardW(u"Größe 😀", 0), 0);
  EXPECT_EQ(ClipboardText(), "Größe 😀");
  // An unpaired surrogate cannot travel as text: it arrives as U+FFFD.
  const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};
  ASSERT_EQ(CopyToClipboardW(lone, 0), 0);
  EXPECT_EQ(ClipboardText(), "a\xef\xbf\xbd" "b");
}

// Another program's copy takes the clipboard from this one, and the next copy
// here comes before this program has seen the loss: each copy's text reads
// back, and no copy's data is left behind (the run's leak check at its end
// sees any; the toolkit kept the copy it no longer served).
TEST(Clipboard, ACopyAfterAnotherProgramTookTheClipboardReadsBackAndLeavesNothingBehind) {
  uitest::Frame frame;
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_EQ(CopyToClipboardA(text), 0);
    EXPECT_EQ(ClipboardText(), text);
    ClipboardText(false, true);
  }
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(ClipboardText(), "<nothing>") << "the other program's copy ended with it";
  ASSERT_EQ(CopyToClipboardA("last"), 0);
  EXPECT_EQ(ClipboardText(), "last");
}

// The toolkit keeps its copy of the selected text for as long as the
// program holds the primary selection, past its own end: the application
// lets it go at its end (a leak at the program's exit otherwise).
TEST(Clipboard, AnEditorsSelectionIsThePrimarySelectionUntilTheApplicationLetsItGo) {
  edittest::Editor ed;
  ed->SetText("select name from customer");
  ed->CallScintilla(qvsci::SCI_SETSEL, 7, 11);
  EXPECT_EQ(ClipboardText(true), "name");
  CQVWinApp::ReleasePrimarySelection();
  EXPECT_EQ(ClipboardText(true), "<nothing>");
  EXPECT_EQ(ed.Selected(), "name") << "only the display's offer goes";
  // Letting go when the program holds nothing changes nothing.
  CQVWinApp::ReleasePrimarySelection();
  EXPECT_EQ(ClipboardText(true), "<nothing>");
}

}  // namespace
