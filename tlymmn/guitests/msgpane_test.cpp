// The message pane host with its four outputs, its toolbar counters, a tab's
// task log in place of Task, attention, and a log pane over its real editor:
// queued messages, filters and links opened by the desktop's opener.
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "guiapp.h"
#include "qvcom/base/qvformat.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "testsupport/openrecorder.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/msgpane/wndostrelmsg.h"

namespace {

// Each test gets a live host in its own frame. The host is a child window of the frame's panel,
// which owns it, so m_host is a plain pointer that must not be deleted here and is dangling once
// m_frame is gone.
class MsgHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<uitest::Frame>(wxSize(900, 300));
    m_host = new CWndOstrelMsgHost;
    ASSERT_TRUE(m_host->Create(m_frame->panel()));
    m_host->SetSize(0, 0, 880, 280);
    // Waits for the first output to be really on screen, because the tests tell apart shown and
    // hidden outputs. The null test comes first, so the wait also holds while there is no current
    // output yet.
    ASSERT_TRUE(PumpUntil([&] { return m_host->GetCurrentLog() && m_host->GetCurrentLog()->IsShownOnScreen(); },
                          uitest::kWait));
  }
  // Dropping the frame destroys the host with it. The counter label switch lives in the shared
  // options object and outlasts the host, so it is put back to true here even when a test stopped
  // early at an ASSERT.
  void TearDown() override {
    m_frame.reset();
    COstrelOption::Get().SetMsgTBCounterLabel(true);
  }
  // Names in the order in which the host lists its pages. The order matters: Select and GetTabpg
  // work with the same positions, Application 0, Task 1, Scheduling 2.
  std::vector<std::string> Entries() {
    std::vector<CWndOstrelLog*> pages;
    m_host->GetItems(pages);
    std::vector<std::string> out;
    for (CWndOstrelLog* page : pages) {
      std::string name;
      page->GetName(name);
      out.push_back(name);
    }
    return out;
  }
  // A missing tool gives "(none)", so it cannot be mistaken for a tool whose label is empty.
  std::string Label(uint32_t id) {
    wxAuiToolBarItem* item = m_host->GetToolbar()->FindTool(int(id));
    return item ? item->GetLabel().utf8_string() : "(none)";
  }
  // The visible lines of a pane's editor.
  static std::vector<std::string> Lines(CWndOstrelLog* pane) {
    std::vector<std::string> out;
    // The editor counts one more line after the last line end, and the loop leaves out that empty
    // one: 251 messages make 252 lines, of which 251 are looked at.
    for (int line = 0; line + 1 < pane->GetLineCount(); ++line)
      if (pane->GetLineVisible(line)) out.push_back(pane->GetLine(line).utf8_string());
    // GetLine returns the text with its line end, which is cut off so that a line can be compared
    // with the bare message.
    for (std::string& s : out)
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return out;
  }

  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelMsgHost* m_host = nullptr;
};

TEST_F(MsgHostTest, OpensWithFourOutputsAndTheApplicationShown) {
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Application", "Task", "Scheduling", "Tool Windows"}));
  EXPECT_TRUE(m_host->IsCurSel(LOGPANE_TYPE::APP));
  EXPECT_EQ(m_host->GetTitle(), "Application");
  EXPECT_EQ(m_host->GetImageID(), 15810);
  ASSERT_NE(m_host->GetLabelWnd(), nullptr);
  EXPECT_EQ(m_host->GetLabelWnd()->GetLabel().utf8_string(), "Show output from:");
  EXPECT_EQ(m_host->GetWndLogApp(), m_host->GetLogApp());
  EXPECT_EQ(m_host->GetWndLogScheduling(), m_host->GetLogScheduling());
  EXPECT_EQ(m_host->GetWndLogToolWindows(), m_host->GetLogToolWindows());
  EXPECT_EQ(m_host->GetAppLog(), static_cast<CQVLog*>(m_host->GetLogApp()));
  // Selecting shows one output and hides the one before.
  EXPECT_EQ(m_host->Select(LOGPANE_TYPE::Scheduling), 2);
  EXPECT_TRUE(PumpUntil([&] { return m_host->GetLogScheduling()->IsShownOnScreen(); }, uitest::kWait));
  EXPECT_FALSE(m_host->GetLogApp()->IsShown());
  EXPECT_EQ(m_host->Select(LOGPANE_TYPE::Scheduling), 2) << "selecting the shown output changes nothing";
  EXPECT_EQ(m_host->GetTitle(), "Scheduling");
}

TEST_F(MsgHostTest, TheEditorSwitchesAreStoredAndEachOutputTakesThemWhenItShows) {
  CWndOstrelLog* app = m_host->GetLogApp();
  COstrelOption& options = COstrelOption::Get();
  // The editor options are stored per kind of output, so the test must read and write them under
  // this pane's own key to see what the pane sees.
  const SYNCID& kind = app->GetOptionKind();
  // Sends the menu command to the pane itself, the way a choice in its menu would arrive, so the
  // pane's handler runs before the call returns.
  const auto toggle = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(app);
    app->ProcessWindowEvent(e);
  };
  // One editor switch seen from both sides: shown asks the editor, stored and store go to the
  // options. The two can differ while the output is hidden, which is what the loop below uses.
  struct Switch {
    const char* what;
    int id;
    std::function<bool()> shown;
    std::function<bool()> stored;
    std::function<void(bool)> store;
  };
  const Switch switches[] = {
      {"line wrap", CWndOstrelLog::ID_WRAP, [&] { return app->IsLineWrap(); },
       [&] { return options.GetLineWrap(kind); }, [&](bool on) { options.SetLineWrap(kind, on); }},
      {"line numbers", CWndOstrelLog::ID_LINE_NUMBERS, [&] { return app->IsLineNumbers(); },
       [&] { return options.GetLineNumbers(kind); }, [&](bool on) { options.SetLineNumbers(kind, on); }},
      {"white space", CWndOstrelLog::ID_WHITE_SPACE, [&] { return app->GetViewWhiteSpace(); },
       [&] { return options.GetViewWhiteSpace(kind); }, [&](bool on) { options.SetViewWhiteSpace(kind, on); }},
      {"line endings", CWndOstrelLog::ID_LINE_ENDS, [&] { return app->GetViewLineEnds(); },
       [&] { return options.GetViewLineEnds(kind); }, [&](bool on) { options.SetViewLineEnds(kind, on); }},
  };
  // Traced for a switch that starts off: the command turns it on in the editor and in the options,
  // the output is hidden, the option is set to off, and the output must be off when it returns.
  // Every round therefore ends in the state it began with.
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.what);
    const bool before = sw.shown();
    toggle(sw.id);
    EXPECT_EQ(sw.shown(), !before);
    EXPECT_EQ(sw.stored(), !before) << "the new state is kept in the options";
    // Changed elsewhere while the output is hidden: it shows the stored state.
    ASSERT_EQ(m_host->Select(LOGPANE_TYPE::Scheduling), 2);
    sw.store(before);
    ASSERT_EQ(m_host->Select(LOGPANE_TYPE::APP), 0);
    EXPECT_TRUE(PumpUntil([&] { return sw.shown() == before; }, uitest::kWait));
  }
}

// The counters follow the shown output alone, and their labels are checked right after a message
// is logged, without pumping events, while the toolbar is visible.
TEST_F(MsgHostTest, TheToolbarCountsTheShownOutputsGroups) {
  CWndOstrelLog* app = m_host->GetLogApp();
  app->LogError("first");
  app->LogError("second");
  app->LogWarning("a warning");
  EXPECT_EQ(app->GetGroupCount(LOGGROUP::Error), 2u);
  // The count is padded to four characters: 2 becomes three spaces and a digit, 250 becomes one
  // space and three digits, and 123456 is written in full.
  EXPECT_EQ(Label(CToolbarMsg::ID_ERRORS), "   2 Errors");
  EXPECT_EQ(Label(CToolbarMsg::ID_WARNINGS), "   1 Warnings");
  EXPECT_EQ(Label(CToolbarMsg::ID_OTHER), "   0 Other");
  EXPECT_FALSE(m_host->GetToolbar()->IsButtonImage(CToolbarMsg::ID_ERRORS)) << "the counters are text only";
  // Another output's messages do not count while it is not shown.
  m_host->GetLogScheduling()->LogError("elsewhere");
  EXPECT_EQ(Label(CToolbarMsg::ID_ERRORS), "   2 Errors");
  // Without counter labels only the counts show.
  wxCommandEvent toggle(wxEVT_MENU, CWndOstrelMsgHost::ID_COUNTER_LABEL);
  toggle.SetEventObject(m_host);
  m_host->GetEventHandler()->ProcessEvent(toggle);
  EXPECT_FALSE(COstrelOption::Get().GetMsgTBCounterLabel());
  EXPECT_EQ(Label(CToolbarMsg::ID_ERRORS), "   2");
  EXPECT_EQ(Label(CToolbarMsg::ID_OTHER), "   0");
  // Setting the option directly does not relabel the toolbar; that is why the label read below is
  // still the short "   2" although labels are on again.
  COstrelOption::Get().SetMsgTBCounterLabel(true);
  // A hidden toolbar keeps its labels until it is shown and updated.
  m_host->Hide();
  app->LogError("third");
  EXPECT_EQ(Label(CToolbarMsg::ID_ERRORS), "   2");
  EXPECT_TRUE(m_host->GetToolbarMsg()->IsStale());
  m_host->Show();
  // Shown again, it catches up at the next idle pass.
  EXPECT_TRUE(PumpUntil(
      [&] {
        // Idle handling is driven from inside the condition, so the catching up does not depend on
        // the event loop going idle by itself during the wait.
        wxTheApp->ProcessIdle();
        return Label(CToolbarMsg::ID_ERRORS) == "   3 Errors";
      },
      uitest::kWait))
      << Label(CToolbarMsg::ID_ERRORS);
  // Counts above 9999 widen the label.
  EXPECT_EQ(CToolbarMsg::GetLabel(LOGGROUP::Warning, 123456), "123456 Warnings");
}

TEST_F(MsgHostTest, ATabsTaskLogShowsInPlaceOfTheTaskOutput) {
  // The log belongs to the host by its constructor but is created on the frame's panel, as a tab
  // would do it. The host has to take it in as a child to show it and give it back afterwards.
  auto* own = new CWndOstrelLogTaskPane(m_host);
  ASSERT_TRUE(own->CreateLog(m_frame->panel(), "Task"));
  own->Hide();
  // Task is selected first, so that the swap concerns the output on display and the tab's log must
  // appear at once.
  m_host->Select(LOGPANE_TYPE::TASK);
  m_host->ShowLogTask(own);
  EXPECT_EQ(m_host->GetTabpg(1), own) << "the Task entry keeps its place";
  EXPECT_EQ(Entries().size(), 4u);
  EXPECT_TRUE(PumpUntil([&] { return own->IsShownOnScreen(); }, uitest::kWait));
  own->LogInformation("from the tab");
  m_host->ShowLogTask(nullptr);
  EXPECT_EQ(m_host->GetTabpg(1), m_host->GetLogTaskDflt()) << "the host's own Task output comes back";
  EXPECT_EQ(own->GetParent(), m_frame->panel()) << "the tab's log goes back where it was made";
  EXPECT_FALSE(own->IsShown());
  // After the return the log is a child of the panel again and no longer one of the host's pages,
  // so the test can destroy it itself.
  own->Destroy();
}

TEST_F(MsgHostTest, AnErrorInAHiddenOutputMarksItsEntry) {
  CWndOstrelLog* tools = m_host->GetLogToolWindows();
  CWndOstrelLog* scheduling = m_host->GetLogScheduling();
  scheduling->LogError("nobody looks");
  tagPenAttr attr;
  // The mark is waited for, as it need not be there when LogError returns. FindPenAttr also fills
  // attr, whose colour is checked next.
  EXPECT_TRUE(PumpUntil([&] { return m_host->GetComboBox().FindPenAttr(scheduling, attr); }, uitest::kWait));
  EXPECT_EQ(attr.m_clrText, COstrelOption::Get().GetColor().GetAttentionTextColor());
  EXPECT_TRUE(m_host->RequiresAttention());
  EXPECT_TRUE(m_host->IsCurSel(LOGPANE_TYPE::APP)) << "Scheduling does not come forward by itself";
  // Shown with a visible parent: the mark goes.
  m_host->Select(LOGPANE_TYPE::Scheduling);
  EXPECT_TRUE(PumpUntil([&] { return !m_host->GetComboBox().FindPenAttr(scheduling, attr); }, uitest::kWait));
  EXPECT_FALSE(scheduling->IsAttentionRequired());
  // A message in the hidden Tool Windows output with its caret at the end
  // brings it forward.
  tools->LogInformation("a tool speaks");
  EXPECT_TRUE(m_host->IsCurSel(LOGPANE_TYPE::ToolWindows));
}

TEST_F(MsgHostTest, APaneWritesQueuedMessagesOnlyOnTheUserInterfaceThread) {
  CWndOstrelLog* app = m_host->GetLogApp();
  // The thread is joined before anything is checked and no events are pumped meanwhile, so all 251
  // messages are still queued and the empty editor below is no matter of timing.
  std::thread([&] {
    for (int i = 0; i < 250; ++i) app->LogInformation(QVFormatMessage("line %1!d!", {i}).c_str());
    app->LogError("an error");
  }).join();
  EXPECT_EQ(app->GetLength(), 0) << "nothing was written from the other thread";
  EXPECT_TRUE(m_host->LogPendingMessages());
  // One pass writes 100 messages, which gives 100 lines and the empty last one. The result says
  // whether messages are left: 251 in the queue leave 151, then 51, then none, hence true, true,
  // false.
  EXPECT_EQ(app->GetLineCount(), 101);
  EXPECT_TRUE(m_host->LogPendingMessages());
  EXPECT_FALSE(m_host->LogPendingMessages());
  EXPECT_EQ(app->GetLineCount(), 252);
  EXPECT_TRUE(app->IsReadOnly());
  EXPECT_EQ(Label(CToolbarMsg::ID_OTHER), " 250 Other");
  // The Errors filter over the editor's lines.
  wxCommandEvent errors(wxEVT_MENU, CWndOstrelLog::ID_ERRORS);
  errors.SetEventObject(m_host->GetToolbar());
  m_host->GetEventHandler()->ProcessEvent(errors);
  EXPECT_EQ(app->GetMessageFilter(), LOGGROUP::Error.GetMask());
  const auto lines = Lines(app);
  ASSERT_EQ(lines.size(), 2u) << "the first line always shows";
  EXPECT_EQ(lines[1], "an error");
  app->ClearMessageFilter();
  EXPECT_EQ(Lines(app).size(), 251u);
  // The marker of an error's first line.
  EXPECT_TRUE(app->MarkerGet(250) & (1 << LOGTYPE::ERR.GetID()));
}

TEST_F(MsgHostTest, LinksOpenThroughTheDesktopOpenerWithTheirTargetAsOneArgument) {
  tlytest::TempDir dir;
  // The recorder stands in for the desktop's opener and leaves the number of its arguments and the
  // arguments themselves in the file "args" of this folder.
  const std::string opener = tlytest::WriteOpenRecorder(dir);
  const std::string saved = QVGetShellOpener();
  QVSetShellOpener(opener);
  // A document whose name would mean something to a shell.
  const std::string file = dir.Write("report; touch x $(id).txt", "text");
  CWndOstrelLog* app = m_host->GetLogApp();
  std::string link;
  app->LogInformation(LOGLINKTYPE::FormatAsURL(link, file.c_str(), file.c_str()).c_str());
  ASSERT_EQ(app->GetLinks().size(), 1u);
  // The links are keyed by their position in the editor's text, so the first key is a place that
  // hits the link.
  const int32_t at = app->GetLinks().begin()->first;
  // The temporary folder may be reached through a symbolic link, so the expected path is resolved
  // before it is compared.
  const std::string canonical = std::filesystem::canonical(file).string();
  const struct {
    const char* what;
    void (CWndOstrelLog::*open)();
    std::string arg;
  } cases[] = {
      {"open", &CWndOstrelLog::OpenLink, canonical},
      {"open with", &CWndOstrelLog::OpenLinkWith, canonical},
      {"show in folder", &CWndOstrelLog::ShowLinkInFolder, std::filesystem::canonical(dir.Path()).string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record of the case before must go first, or the wait below would be met at once by the
    // old contents.
    std::filesystem::remove(dir.Path() + "/args");
    // The hit test picks the link that the open methods work on; they take no argument of their
    // own.
    ASSERT_TRUE(app->HitTestLink(at));
    (app->*c.open)();
    ASSERT_TRUE(PumpUntil([&] { return !dir.Read("args").empty(); }, uitest::kWait));
    // A count of 1 and the whole path before the closing null show that the blanks, the semicolon
    // and the $(id) in the name were neither split nor expanded.
    EXPECT_EQ(dir.Read("args"), "1\n" + c.arg + std::string(1, '\0'));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/x"));
  EXPECT_GE(app->GetStyleAt(at), COstrelLogModel::VISITED_STYLE) << "an opened link shows as visited";
  QVSetShellOpener(saved);
}

}  // namespace
