// The hyperlink label: its colours, the status bar while hovered, and what a
// click hands the desktop's opener (here a recorder of its arguments).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/settings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/controls/qvwndlink.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"

namespace {

class LinkTest : public ::testing::Test {
 protected:
  // The pointer is moved away first, so that a position left by an earlier test does not hover
  // over the new link.
  void SetUp() override {
    uitest::MouseAway();
    // Writes its argument count and each argument (NUL-ended) to "args".
    m_opener = m_dir.Write("opener",
                           "#!/bin/sh\n"
                           "out=\"$(dirname \"$0\")/args\"\n"
                           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.tmp\"\n"
                           "mv \"$out.tmp\" \"$out\"\n");
    ::chmod(m_opener.c_str(), 0755);
    // The opener setting outlives the fixture, so the old value is kept for TearDown to put back.
    m_savedOpener = QVGetShellOpener();
    QVSetShellOpener(m_opener);
    CQVAppSite::SetStatusBarHandler([this](const std::string& text) { m_status.push_back(text); });
  }
  void TearDown() override {
    // The handler captures this fixture; left in place, it would write to m_status after the
    // fixture is gone.
    CQVAppSite::SetStatusBarHandler({});
    QVSetShellOpener(m_savedOpener);
  }

  // Makes a link owned by the frame's panel and returns once it is on screen, since simulated
  // mouse input needs a visible target. With textColour at -1 the link uses its own blue, red and
  // purple.
  CQVWndLink* Make(const char* text, const std::string& target, int textColour = -1) {
    auto* link = new CQVWndLink(text, target.c_str(), wxSYS_COLOUR_BTNFACE, textColour);
    EXPECT_TRUE(link->Create(m_frame.panel(), wxID_ANY, wxPoint(30, 30)));
    PumpUntil([&] { return link->IsShownOnScreen(); }, uitest::kWait);
    return link;
  }
  void Click(CQVWndLink* link) {
    uitest::MouseTo(link, wxPoint(4, 4));
    wxUIActionSimulator().MouseClick();
  }
  // What the opener was started with: the argument count and the arguments.
  std::string Args() { return m_dir.Read("args"); }
  // Pixels of the link drawn in the colour.
  static int Count(const wxImage& img, const wxColour& c) {
    // Only exact matches count, so pixels blended at the edges of letters are left out; the tests
    // therefore ask for more than 10 pixels rather than a fixed number.
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = 0; x < img.GetWidth(); ++x) n += uitest::Pixel(img, x, y) == c;
    return n;
  }

  // Members are destroyed from the last to the first, so m_status goes before the frame and its
  // links. The status handler must be gone by then.
  uitest::Frame m_frame;
  tlytest::TempDir m_dir;
  std::string m_opener;
  std::string m_savedOpener;
  std::vector<std::string> m_status;
};

TEST_F(LinkTest, AClickHandsTheTargetToTheOpenerAsOneArgument) {
  // The target is full of characters a shell would act on: a space, quotes, a semicolon,
  // backticks, & and |. If a shell ever parsed it, the embedded touch would create the file
  // "hacked".
  const std::string target = "https://example.com/a b;c'$(touch " + m_dir.File("hacked") + ")\"`id`&x=1|y";
  CQVWndLink* link = Make("Open the manual", target);
  Click(link);
  // The script writes under a temporary name and then renames it, so a non-empty result is a
  // complete record.
  ASSERT_TRUE(PumpUntil([&] { return !Args().empty(); }, uitest::kWait));
  // The NUL is added as a one-character string, because appending the literal "\0" would add
  // nothing.
  EXPECT_EQ(Args(), "1\n" + target + std::string(1, '\0'));
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("hacked")));
  EXPECT_TRUE(link->IsVisited());
  EXPECT_FALSE(link->IsOpening());
}

TEST_F(LinkTest, ADocumentOpensByItsFullPath) {
  const std::string doc = m_dir.Write("report; rm -rf x.html", "<html></html>");
  CQVWndLink* link = Make("Report", doc);
  Click(link);
  ASSERT_TRUE(PumpUntil([&] { return !Args().empty(); }, uitest::kWait));
  // canonical() resolves symbolic links too, so the comparison holds even where the temporary
  // directory is reached through one.
  EXPECT_EQ(Args(), "1\n" + std::filesystem::canonical(doc).string() + std::string(1, '\0'));
}

// Three ways to name a program are tried: an executable script with a document's extension, the
// same script as a file URL, and a system binary. Each must give one message, leave the link
// unvisited and never reach the opener.
TEST_F(LinkTest, AProgramIsNeverStarted) {
  tlytest::HubCapture hub;
  // If the script ran, it would leave a file named after itself with ".ran" added, which the last
  // check looks for.
  const std::string tool = m_dir.Write("tool.txt", "#!/bin/sh\ntouch \"$0.ran\"\n");
  ::chmod(tool.c_str(), 0755);
  for (const std::string& target : {tool, std::string("file://") + tool, std::string("/bin/sh")}) {
    // Cleared for each target, or the wait below would be satisfied by the previous target's
    // message.
    hub->Clear();
    CQVWndLink* link = Make("Run", target);
    Click(link);
    ASSERT_TRUE(PumpUntil([&] { return hub->Count() > 0; }, uitest::kWait)) << target;
    ASSERT_EQ(hub->Items().size(), 1u) << hub->Dump();
    EXPECT_EQ(hub->Items()[0].caption, "Open Link");
    EXPECT_NE(hub->Items()[0].text.find("is a program"), std::string::npos) << hub->Items()[0].text;
    EXPECT_FALSE(link->IsVisited());
    // Make puts each link at the same point, so the old one has to go before the next is clicked.
    link->Destroy();
  }
  EXPECT_EQ(Args(), "");
  EXPECT_FALSE(std::filesystem::exists(tool + ".ran"));
}

TEST_F(LinkTest, AMissingOpenerIsReported) {
  tlytest::HubCapture hub;
  // Replaces the recorder for this test only; TearDown restores the value saved before either was
  // set.
  QVSetShellOpener("no-such-opener-anywhere");
  CQVWndLink* link = Make("Home", "https://example.com");
  Click(link);
  ASSERT_TRUE(PumpUntil([&] { return hub->Count() > 0; }, uitest::kWait));
  EXPECT_TRUE(hub->HasMsg("The desktop opener 'no-such-opener-anywhere' was not found.")) << hub->Dump();
  EXPECT_FALSE(link->IsVisited());
}

TEST_F(LinkTest, ColoursFollowHoverAndVisits) {
  const wxColour blue(0, 0, 255), red(255, 0, 0), purple(128, 0, 128);
  // Wide letters give enough pixels of the pure text colour to count.
  CQVWndLink* link = Make("WWWWWWWW", "https://example.com");
  EXPECT_EQ(link->GetTextColour(), blue);
  EXPECT_GT(Count(uitest::Capture(link), blue), 10);
  uitest::MouseTo(link, wxPoint(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return link->IsHovering(); }, uitest::kWait));
  EXPECT_EQ(link->GetTextColour(), red);
  EXPECT_GT(Count(uitest::Capture(link), red), 10);
  EXPECT_EQ(Count(uitest::Capture(link), blue), 0);
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return link->IsVisited(); }, uitest::kWait));
  // Hovering outranks having been visited, so purple shows only after the pointer leaves.
  EXPECT_EQ(link->GetTextColour(), red);  // still hovered
  uitest::MouseAway();
  ASSERT_TRUE(PumpUntil([&] { return !link->IsHovering(); }, uitest::kWait));
  EXPECT_EQ(link->GetTextColour(), purple);
  EXPECT_GT(Count(uitest::Capture(link), purple), 10);
  // A colour of the system's when one is given.
  EXPECT_EQ(Make("x", "https://example.com", wxSYS_COLOUR_WINDOWTEXT)->GetTextColour(),
            wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

TEST_F(LinkTest, AnEmptyLabelDrawsOnlyItsBackground) {
  CQVWndLink* link = Make("", "https://example.com");
  // An explicit size gives the empty label an area to count; a single pixel of another colour
  // makes the total fall short.
  link->SetSize(wxSize(60, 20));
  const wxImage img = uitest::Capture(link);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  EXPECT_EQ(Count(img, face), img.GetWidth() * img.GetHeight());
}

TEST_F(LinkTest, TheStatusBarShowsTheTargetOncePerEntry) {
  CQVWndLink* link = Make("Manual", "https://example.com/manual");
  // Four moves inside the link are one entry, so they must add one status text, not four.
  for (int x : {3, 6, 9, 12}) uitest::MouseTo(link, wxPoint(x, 5));
  ASSERT_TRUE(PumpUntil([&] { return link->IsHovering(); }, uitest::kWait));
  uitest::MouseAway();
  // The leave has to be seen before the pointer returns, or the second entry would not count as a
  // new one. Leaving sends the empty text that stands between the two targets.
  ASSERT_TRUE(PumpUntil([&] { return !link->IsHovering(); }, uitest::kWait));
  uitest::MouseTo(link, wxPoint(4, 4));
  ASSERT_TRUE(PumpUntil([&] { return link->IsHovering(); }, uitest::kWait));
  EXPECT_EQ(m_status, (std::vector<std::string>{"https://example.com/manual", "", "https://example.com/manual"}));
}

}  // namespace
