/*
 * Tests the message hub, which decides whether a message is logged, shown in a box, queued or
 * dropped. The HubTest fixture stands in for the screen: Boxes returns the boxes that would have
 * appeared and Answer sets the key they return. A message goes to the sinks if there are some and
 * otherwise to a box, except in no-prompt mode; plain log lines without a sink wait in a bounded
 * queue that the first added sink receives. Many tests depend on this order, so whether a sink is
 * added before or after a call is part of what they check.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "qvcom/tests/hubfixture.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsgpane.h"
#include "testsupport/logcapture.h"

using namespace qvmb;

TEST_F(HubTest, AMessageWithoutSinksIsShownAtOnceAndWithASinkIsOnlyLogged) {
  CQVMsg& hub = CQVMsg::Get();
  EXPECT_EQ(hub.SetLastMessage(MSGTYPE::ERR, "boom", "Cap", 0, "Routine", 5), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "boom");
  EXPECT_EQ(Boxes()[0].caption, "Cap");

  tlytest::LogCapture sink;
  hub.AddLog(&sink);
  hub.SetLastMessage(MSGTYPE::WARNING, "quiet", "Cap", 0, "Routine", 0);
  // Still the one box from before: with a sink attached the message is logged and not shown.
  EXPECT_EQ(Boxes().size(), 1u);
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(sink.Records()[0].kind, "msg");
  EXPECT_EQ(sink.Records()[0].code, "WARN");
}

TEST_F(HubTest, LinesBeforeAnySinkReachTheFirstSinkAddedInOrder) {
  CQVMsg& hub = CQVMsg::Get();
  // Answers 0 although nobody listens, because the hub keeps the line; a bare multi-log would
  // answer 1.
  EXPECT_EQ(hub.Log(LOGTYPE::INFORMATION, "one"), 0);
  EXPECT_EQ(hub.LogFooter(LOGTYPE::STATUS, "two"), 0);
  tlytest::LogCapture first, second;
  // Adding the first sink empties the queue into it, so the second one finds nothing left.
  hub.AddLog(&first);
  hub.AddLog(&second);
  EXPECT_EQ(first.Texts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(second.Count(), 0u);
  EXPECT_TRUE(Boxes().empty());
}

// A program that never adds a sink keeps only the latest lines, and the sink
// added at last learns how many went.
TEST_F(HubTest, LinesWaitingForASinkAreBoundedAndTheLossIsReported) {
  CQVMsg& hub = CQVMsg::Get();
  const size_t extra = 250;
  for (size_t i = 0; i < CQVMsg::kMaxPendingLog + extra; ++i)
    hub.Log(LOGTYPE::INFORMATION, ("line " + std::to_string(i)).c_str());
  EXPECT_EQ(hub.GetPendingLogCount(), CQVMsg::kMaxPendingLog);
  tlytest::LogCapture sink;
  hub.AddLog(&sink);
  std::vector<std::string> texts = sink.Texts();
  ASSERT_EQ(texts.size(), CQVMsg::kMaxPendingLog + 1);
  EXPECT_EQ(texts.front(), "250 earlier log lines were dropped while no log took them");
  EXPECT_EQ(sink.Records().front().code, LOGTYPE::WARNING.GetCD());
  EXPECT_EQ(texts[1], "line 250");
  EXPECT_EQ(texts.back(), "line " + std::to_string(CQVMsg::kMaxPendingLog + extra - 1));
  EXPECT_EQ(hub.GetPendingLogCount(), 0u);
}

// Lines forgotten on request reach no later sink.
TEST_F(HubTest, ClearedPendingLinesReachNoSink) {
  CQVMsg& hub = CQVMsg::Get();
  hub.Log(LOGTYPE::INFORMATION, "stale");
  // Without this call the sink added below would receive "stale".
  hub.ClearPendingLog();
  tlytest::LogCapture sink;
  hub.AddLog(&sink);
  EXPECT_EQ(sink.Count(), 0u) << sink.Dump();
}

TEST_F(HubTest, BoxStyleIconsAndHelp) {
  uintptr_t helped = 0;
  static uintptr_t* s_helped = nullptr;
  s_helped = &helped;
  plt::SetHelpHandler([](uintptr_t id) { *s_helped = id; });
  CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "i", "c", MB_OK, uintptr_t(0));
  CQVMsg::DisplayMessage(MSGTYPE::WARNING, "w", "c", MB_OK, uintptr_t(0));
  CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "q", "c", MB_YESNO, uintptr_t(0));
  CQVMsg::DisplayMessage(MSGTYPE::ERR, "e", "c", MB_OK, uintptr_t(321));
  auto b = Boxes();
  ASSERT_EQ(b.size(), 4u);
  // The mask 0xF0 picks the icon bits out of the style, leaving buttons and help aside.
  EXPECT_EQ(b[0].style & 0xF0, 0u);  // Information shows no icon
  EXPECT_EQ(b[1].style & 0xF0, MB_ICONWARNING);
  EXPECT_EQ(b[2].style, MB_ICONQUESTION | MB_YESNO);
  // A help id other than zero adds the Help button and a callback; calling it with the box's id
  // has to reach the handler set above.
  EXPECT_EQ(b[3].style & MB_HELP, MB_HELP);
  EXPECT_EQ(b[3].helpID, 321u);
  ASSERT_NE(b[3].helpCallback, nullptr);
  b[3].helpCallback(b[3].helpID);
  EXPECT_EQ(helped, 321u);
}

TEST_F(HubTest, BoxTextIsPlainAndAtMost600Characters) {
  std::string folder;
  LOGLINKTYPE::FormatAsFolder(folder, "/tmp/out");
  CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, ("Saved " + folder).c_str(), "c", MB_OK, uintptr_t(0));
  std::string longText(700, 'x');
  // Three one-byte letters give way to a two-byte letter and an "a", so the text has 700 bytes but
  // 699 characters. Cut at 600 characters it keeps 601 bytes; a cut by bytes would keep 600.
  longText.replace(0, 3, "\xC3\xA9" "a");  // a two-byte character counts once
  CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, longText.c_str(), "c", MB_OK, uintptr_t(0));
  auto b = Boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].text, "Saved /tmp/out");
  EXPECT_EQ(b[1].text.size(), 601u);
  EXPECT_EQ(b[1].text.substr(0, 3), "\xC3\xA9" "a");
}

TEST_F(HubTest, TechnicalMessagesAppendRoutineAndReturnCode) {
  CQVMsg::Get().SetTechMsg(true);
  // A routine and a non-zero return code are added below the text. The second call has neither and
  // stays as it is, even with technical messages on.
  CQVMsg::DisplayMessage(MSGTYPE::ERR, "bad", "c", 0, "Fetch", -7, nullptr, 0);
  CQVMsg::DisplayMessage(MSGTYPE::ERR, "bad", "c", 0, "", 0, nullptr, 0);
  auto b = Boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].text, "bad\n\nRoutine: Fetch\nReturn Code: -7");
  EXPECT_EQ(b[1].text, "bad");
}

TEST_F(HubTest, ImputedAnswers) {
  // The answer is the default button's key. A default that the button set lacks falls back to the
  // first button, as with OK/Cancel and the third button. The second and third flags together
  // count as the second, and the set 0x6 answers OK whichever default is given.
  struct Case {
    uint32_t flags;
    int32_t answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_DEFBUTTON3, IDNO},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {0x6, IDOK},
      {0x6 | MB_DEFBUTTON2, IDOK},
  };
  for (const auto& c : cases) EXPECT_EQ(CQVMsg::ImputeKey(c.flags), c.answer) << std::hex << c.flags;
}

TEST_F(HubTest, NoPromptAnswersByDefaultAndLogsInstead) {
  m_app.SetNoPrompt(true);
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  // Set to No so that the Yes expected for the MB_YESNO question can only come from the default
  // button, not from a box.
  Answer(IDNO);  // what a box would have said
  EXPECT_EQ(CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "q", "c", MB_YESNOCANCEL | MB_DEFBUTTON3, uintptr_t(0)),
            IDCANCEL);
  EXPECT_EQ(CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "q", "c", MB_YESNO, uintptr_t(0)), IDYES);
  EXPECT_EQ(CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "i", "c", MB_OK, uintptr_t(0)), IDOK);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(sink.Count(), 3u);
  EXPECT_EQ(sink.Records()[1].flags, MB_YESNO | MB_ICONQUESTION);  // logged with the box style

  // With no sink in no-prompt mode the message is dropped, never shown.
  CQVMsg::Get().RemoveLog(&sink);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "dropped", "c", 0, "r");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, InternalMessages) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  CQVMsg::Get().SetLastMessage(2, "row 5", 0, "Get", 0);
  // A number without a message is not lost: it is logged with a text that names the number and
  // keeps the caller's words.
  CQVMsg::Get().SetLastMessage(9, "extra", 0, "Get", 0);
  auto l = sink.Records();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].code, "ERR");
  EXPECT_EQ(l[0].text, "row 5");
  EXPECT_EQ(l[1].text, "Msg 9 is not a valid internal message\nextra ");
}

TEST_F(HubTest, ButtonAndKeyNames) {
  struct Case {
    uint32_t flags;
    const char* name;
    bool single;
  } cases[] = {{MB_OKCANCEL, "Ok/Cancel", false},       {MB_YESNO, "Yes/No", false},
               {MB_YESNOCANCEL, "yes/No/Cancel", false}, {MB_RETRYCANCEL, "Retry/Cancel", false},
               {MB_ABORTRETRYIGNORE, "Abort/Retry/Ignore", false}, {MB_OK, "OK", true},
               {MB_HELP, "Help", true}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so the check fails if the call leaves it
    // unset.
    bool single = !c.single;
    EXPECT_EQ(CQVMsg::GetButtonsName(c.flags, single), c.name);
    EXPECT_EQ(single, c.single);
  }
  const char* keys[] = {"Unknown Key", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "Close", "Help",
                        "Unknown Key"};
  // Runs one past each end: keys 1 to 9 have names, while 0 and 10 must give the fallback and not
  // read beyond the names.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(CQVMsg::GetKeyName(i), keys[i]);
}

TEST_F(HubTest, OdbcDiagnosticFallbackAndDriverTextNeverBecomesALink) {
  // No sink is attached yet, so the diagnostic becomes a box with the error icon, and its codes
  // and context follow the driver's text.
  CQVMsg::Get().LogMsg("42S02", 208, "no table", -1, nullptr, "Exec", "select 1");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "no table\nError: 208, SQLState: 42S02, Return Code: -1, Context: select 1");
  EXPECT_EQ(Boxes()[0].style & 0xF0, MB_ICONERROR);

  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  const char* hostile = "bad <link type=url ref=http://evil>click</link> end";
  CQVMsg::Get().LogMsg("HY000", 1, hostile, -1, nullptr, "Exec", "");
  ASSERT_EQ(sink.Count(), 1u);
  std::string logged = sink.Records()[0].text;
  CQVLogText reader(logged.c_str());
  LOGToken tok;
  while (reader.GetToken(tok) == 0) EXPECT_NE(&tok.GetType(), &LOGTOKEN_TYPE::Link);
  // The markup is made harmless, not removed: the words are still in the log for the reader.
  EXPECT_NE(logged.find("click"), std::string::npos);
}

TEST_F(HubTest, DisplayQueueIsShownLaterOnTheUserInterfaceThread) {
  CQVMsg& hub = CQVMsg::Get();
  // Only queued, even though no sink is attached; SetLastMessage would have shown a box here.
  EXPECT_EQ(hub.SetLastDisplayMessage(MSGTYPE::INFORMATION, "first", "c", 0, "r", 0), 0);
  hub.SetLastDisplayMessage(MSGTYPE::WARNING, "second", 0, "r", 0);
  EXPECT_TRUE(Boxes().empty());
  Answer(IDCANCEL);
  // Shows both queued messages in order and returns the key given. The queue is then empty, so the
  // next call shows nothing and returns 0.
  EXPECT_EQ(hub.ProcessLastMessage(nullptr, nullptr), IDCANCEL);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, "second");
  EXPECT_EQ(hub.ProcessLastMessage(nullptr, nullptr), 0);
}

TEST_F(HubTest, HeaderWithoutSinkIsShown) {
  CQVMsg::Get().LogHeader("Starting");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Starting");
  // Blank lines and clearing have nothing to show, so the box count stays at one, unlike for the
  // header.
  CQVMsg::Get().LogBlank(LOGTYPE::STATUS);
  CQVMsg::Get().ClearLogDisplay();
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(HubTest, SystemErrors) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  // With no system error and a zero third argument there is nothing to report. With 2 as that
  // argument a line is logged even so, saying that no information is available, and the answer is
  // still 0.
  errno = 0;
  EXPECT_EQ(CQVMsg::Get().GetLastError("Cap", "", 0, "r"), 0);
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_EQ(CQVMsg::Get().GetLastError("Cap", "", 2, "r"), 0);
  // Set right before the call, since other library calls may change errno. This time the answer is
  // 1, and the caller's text follows the system's.
  errno = ENOENT;
  EXPECT_EQ(CQVMsg::Get().GetLastError("Cap", "opening x", 0, "r"), 1);
  auto l = sink.Records();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].text, "error information is not available");
  EXPECT_EQ(l[1].text, std::string(std::strerror(ENOENT)) + " opening x");
}

TEST_F(HubTest, CreateFolderPrompt) {
  // The process id keeps test runs at the same time apart. Neither "a" nor "b" exists, so a Yes
  // has to create the parent folder as well.
  auto base = std::filesystem::temp_directory_path() / ("tly_hub_" + std::to_string(::getpid()));
  auto path = base / "a" / "b";
  Answer(IDNO);
  EXPECT_FALSE(CQVMsg::Get().CreateFolderPrompt(path.c_str(), "Folder", nullptr, nullptr));
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Folder '" + path.string() + "' does not exist.\n\nDo you want to create it?");
  Answer(IDYES);
  EXPECT_TRUE(CQVMsg::Get().CreateFolderPrompt(path.c_str(), "Folder", nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  std::filesystem::remove_all(base);
}

TEST_F(HubTest, StatusBarTextGoesToTheFrameOrBecomesAStatusLine) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  // Without a handler for the status bar the text goes to the sinks as a status line.
  CQVMsg::Get().SetStatusBarText("no frame yet");
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(sink.Records()[0].code, "STATUS");

  std::vector<std::string> bar;
  // The handler writes into a local vector, so it is taken off again before the test returns.
  CQVAppSite::SetStatusBarHandler([&](const std::string& t) { bar.push_back(t); });
  CQVMsg::Get().SetStatusBarText("on the bar");
  CQVMsg::Get().ClearStatusBarText();
  CQVMsgPane& pane = CQVMsgPane::Get();
  pane.LogWarning("pane line");
  pane.LogBlank(LOGTYPE::STATUS);
  EXPECT_EQ(pane.LogMsg(MSGTYPE::ERR, "x", "c", 0, "r", 0), 0);
  // Joined before the pane is destroyed. A line from a thread other than the user-interface thread
  // leaves no entry on the bar.
  std::thread other([&] { pane.LogWarning("from another thread"); });
  other.join();
  CQVAppSite::SetStatusBarHandler(nullptr);
  CQVMsgPane::DestroyInstance();
  // Four entries: the text, its clearing as an empty string, the pane's warning and the blank
  // line. The pane's LogMsg answered 0 but put nothing on the bar.
  EXPECT_EQ(bar, (std::vector<std::string>{"on the bar", "", "pane line", ""}));
  // Only the line from before the handler was set; later bar and pane texts do not reach the log.
  EXPECT_EQ(sink.Count(), 1u);
}
