// The toolbar dialog: its layout, the close and save questions and the end
// results, commands and command states routed to the detail, the chord
// accelerators and the tooltips.
#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "platform/msgbox.h"
#include "qvcom/base/qvprompt.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/uitest.h"

namespace toolbardialogtest {

constexpr uint32_t kBar = 21100;
constexpr int kCmdRun = 21101, kCmdStop = 21102;
// kAccel is the table in force at rest, kChord the one Ctrl+K brings in for the next key. kCmdT
// and kCmdChordT are both Ctrl+T, so which one arrives tells the table that was used.
constexpr uint32_t kAccel = 62110, kChord = 62111;
constexpr int kCmdT = 21121, kCmdC = 21122, kCmdChordT = 21123;

class TestToolBar : public CQVToolBar {
 public:
  TestToolBar() : CQVToolBar(0) {}
};

// A detail with a text field whose answers the test sets.
class TestDetail : public wxPanel, public IQVDialogWnd, public IQVItem, public IQVItemTask {
 public:
  // The size given in rect is ignored: the panel keeps 360 by 180, the natural size the layout
  // test counts on. With m_bFailCreate set no window is made at all, and the dialog sees the same
  // false as from a failed Create.
  bool CreateWnd(const wxRect& rect, wxWindow* parent) override {
    if (m_bFailCreate || !wxPanel::Create(parent, wxID_ANY, rect.GetPosition(), wxSize(360, 180))) return false;
    m_pEdit = new wxTextCtrl(this, wxID_ANY, "", wxPoint(10, 10), wxSize(120, -1));
    // These handlers sit on the panel and not on the dialog, so the counters move only when an
    // event is passed on to the detail.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++m_nRuns; }, kCmdRun);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_bActive); }, kCmdStop);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ++m_nHelps; });
    return true;
  }
  long GetItemOid() override { return m_nOid; }
  bool IsModified() override { return m_bModified; }
  // A negative result means invalid. The message is left in CQVMsg, and the dialog shows it as
  // "Check: The name is missing."; the count tells whether a way of closing validated at all.
  long Validate(uint32_t) override {
    ++m_nValidates;
    if (m_nValidate < 0)
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The name is missing.", "Check", 0, "Validate", 0);
    return m_nValidate;
  }
  bool IsActive() override { return m_bActive; }
  // Both forms end the task, but only the waiting one is counted, so the tests can tell that
  // closing waited for the stop.
  void StopTasks() override { m_bActive = false; }
  void StopTasksWait() override {
    ++m_nStopWaits;
    m_bActive = false;
  }

  bool m_bFailCreate = false;
  bool m_bActive = false;
  bool m_bModified = false;
  long m_nOid = 42;
  long m_nValidate = 0;
  int m_nValidates = 0;
  int m_nStopWaits = 0;
  int m_nRuns = 0;
  int m_nHelps = 0;
  wxTextCtrl* m_pEdit = nullptr;
};

struct TestTypes {
  using ToolbarType = TestToolBar;
  using DetailType = TestDetail;
};

class TestDialog : public CQVDialogToolbarWnd<TestTypes> {
 public:
  // The base gets the address of m_detail before that member is constructed, so the base
  // constructor may keep the pointer but not use the object.
  explicit TestDialog(const tagOpenDialogParam& param, uint32_t accel = kAccel)
      : CQVDialogToolbarWnd<TestTypes>(nullptr, param, &m_detail, 0), m_nAccel(accel) {}
  bool AllowClose() override { return m_bAllowClose; }
  const char* GetLabel() override { return "Test Item"; }
  uint32_t GetToolbarResourceID() override { return m_nBar; }
  uint32_t GetAcceleratorID() const override { return m_nAccel; }
  uint32_t GeAccelTableKResourceID() const override { return kChord; }
  const char* GetClassKey(std::string& out) const override {
    out = "ToolbarDialogTest";
    return out.c_str();
  }

  // C++ destroys this member before the base part of the dialog, and a wxWidgets window leaves its
  // parent's list of children when destroyed, so the dialog does not delete it as a child.
  TestDetail m_detail;
  bool m_bAllowClose = true;
  uint32_t m_nBar = kBar;
  uint32_t m_nAccel;
};

// Message boxes answered from a list, each asked one recorded.
class Answers {
 public:
  explicit Answers(std::vector<int> answers) : m_answers(std::move(answers)) {
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_asked.push_back(box.caption + ": " + box.text);
      // A box beyond the list is still recorded and gets 2, so an unexpected question shows up in
      // m_asked instead of stopping the test.
      if (m_next >= m_answers.size()) return 2;
      return m_answers[m_next++];
    });
  }
  // The handler holds this object's address and must be gone before the object is.
  ~Answers() { plt::SetMessageBoxHandler(nullptr); }
  std::vector<std::string> m_asked;

 private:
  std::vector<int> m_answers;
  size_t m_next = 0;
};

// Takes the place of the application's prompt for its own lifetime, so questions take their
// default answers instead of being shown.
class NoPrompt : public IQVPrompt {
 public:
  NoPrompt() {
    SetNoPrompt(true);
    CQVAppSite::SetAppPrompt(this);
  }
  ~NoPrompt() override { CQVAppSite::SetAppPrompt(nullptr); }
  bool IsNoPrompt() const override { return m_bNoPrompt; }
};

class ToolbarDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVRegisterToolBar(kBar, {kCmdRun, 0, kCmdStop});
    // The part after the newline is the tooltip; the text of kCmdStop has none, which the tooltip
    // test relies on.
    QVRegisterString(kCmdRun, "Run the task\n&Run");
    QVRegisterString(kCmdStop, "Stop");
    QVRegisterAccel(kAccel, {{QV_ACCEL_CTRL, 'K', CQVDialogAccelStack::ID_ACCEL_TABLE_K},
                             {QV_ACCEL_CTRL, 'T', kCmdT}});
    QVRegisterAccel(kChord, {{0, 'C', kCmdC}, {QV_ACCEL_CTRL, 'T', kCmdChordT}});
  }
  void TearDown() override {
    // A test that destroys its dialog itself has to set m_dlg to null, or the dialog would be
    // destroyed twice.
    if (m_dlg) uitest::Frame::Destroy(m_dlg);
    QVUnregisterToolBar(kBar);
    QVUnregisterString(kCmdRun);
    QVUnregisterString(kCmdStop);
    QVUnregisterAccel(kAccel);
    QVUnregisterAccel(kChord);
  }
  // Makes the object only; the toolbar and the detail's window come when it is shown, which lets a
  // test change m_nBar or m_bFailCreate in between. An earlier dialog must be destroyed first, as
  // the pointer is overwritten.
  TestDialog* Make(uint32_t accel = kAccel) {
    tagOpenDialogParam param;
    param.m_strTitle = "Toolbar dialog";
    param.m_strText = "second";
    m_dlg = new TestDialog(param, accel);
    return m_dlg;
  }
  void Open() {
    m_dlg->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, uitest::kWait));
  }
  // The detail's edit has the focus, so keys go the way a user's do.
  void FocusEdit() {
    m_dlg->m_detail.m_pEdit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_detail.m_pEdit->HasFocus(); }, uitest::kWait));
  }

  TestDialog* m_dlg = nullptr;
};

TEST_F(ToolbarDialogTest, TheToolbarSitsAboveTheDetailAtEverySize) {
  Make();
  Open();
  EXPECT_EQ(m_dlg->GetTitle().utf8_string(), "Toolbar dialog");
  EXPECT_EQ(m_dlg->GetSecondText(), "second");
  ASSERT_TRUE(m_dlg->HasToolBar());
  ASSERT_NE(m_dlg->GetDetailWnd(), nullptr);
  EXPECT_EQ(m_dlg->GetDetailRect().GetSize(), wxSize(360, 180));
  for (const wxSize client : {wxSize(500, 400), wxSize(380, 200), wxSize(700, 260)}) {
    m_dlg->SetClientSize(client);
    PumpUntil([&] { return m_dlg->GetClientSize() == client; }, uitest::kWait);
    // Lays out again by direct call, so the checks do not depend on whether the size event has
    // arrived.
    m_dlg->RecalcView();
    const wxRect bar = m_dlg->GetToolBar().GetRect();
    const wxRect view = m_dlg->GetDetailWnd()->GetRect();
    EXPECT_EQ(bar.y, m_dlg->FromDIP(2)) << client.x;
    EXPECT_GT(view.y, bar.GetBottom()) << client.x;
    // A margin of 2 units is left on both sides: at 100 % scale a client width of 500 gives a
    // detail of 496.
    EXPECT_EQ(view.width, client.x - 2 * m_dlg->FromDIP(2)) << client.x;
    EXPECT_EQ(view.GetBottom() + 1, client.y - m_dlg->GetBottomOffset()) << client.x;
  }
  // Nothing stored: the preferred size shows the whole toolbar and the
  // detail at least at its natural size (the height keeps a band of the
  // toolbar's height below it).
  wxSize preferred;
  ASSERT_TRUE(m_dlg->GetPreferredSize(preferred));
  m_dlg->SetSize(preferred);
  PumpUntil([&] { return m_dlg->GetSize() == preferred; }, uitest::kWait);
  m_dlg->RecalcView();
  const wxRect bar = m_dlg->GetToolBar().GetRect();
  const wxSize view = m_dlg->GetDetailWnd()->GetSize();
  // view.y is a height here. It exceeds 180 by the detail's distance from the top: with the detail
  // at y = 30 it would be 210.
  EXPECT_EQ(view.y, 180 + m_dlg->GetDetailWnd()->GetPosition().y);
  EXPECT_GE(view.x, 360);
  EXPECT_LE(bar.GetRight(), m_dlg->GetClientSize().x);
}

TEST_F(ToolbarDialogTest, ADetailThatCannotBeMadeEndsTheDialog) {
  Make();
  m_dlg->m_detail.m_bFailCreate = true;
  EXPECT_FALSE(m_dlg->Show());
  // -1 marks a dialog that could not be made, apart from -2 for Cancel and from item ids such as
  // 42.
  EXPECT_EQ(m_dlg->ShowModal(), -1);
  EXPECT_FALSE(m_dlg->IsShown());
}

TEST_F(ToolbarDialogTest, AMissingToolbarOrTableIsRecordedAndTheDialogStillOpens) {
  tlytest::HubCapture hub;
  Make(9177);
  // Neither 9177 nor 9178 is registered. Both failures are logged, the accelerator table's first,
  // and the detail is still created.
  m_dlg->m_nBar = 9178;
  Open();
  std::vector<std::string> seen;
  for (const tlytest::LogRecord& r : hub->Items()) seen.push_back(r.caption + ": " + r.text);
  EXPECT_EQ(seen, (std::vector<std::string>{"Failed to Load Accelerators: Accelerator table 9177 does not exist",
                                            "Load Toolbar: Failed to load toobar"}));
  EXPECT_TRUE(m_dlg->GetAccelStack().GetStack().empty());
  EXPECT_NE(m_dlg->GetDetailWnd(), nullptr);
}

// Each way out of the dialog: the questions asked and the result.
TEST_F(ToolbarDialogTest, OkAndCancelAskAboutTasksAndChanges) {
  const std::string task = "Close Test Item: Task is in progress. Do you want to stop active task?";
  const std::string save = "Save Changes: Changes were made.\nDo you want to save changes?";
  // Set as the return code before each close. A dialog that ends overwrites it with 42 or -2, so
  // finding 1000 afterwards means it stayed open.
  constexpr int kStays = 1000;
  struct Case {
    const char* name;
    bool ok;
    bool active;
    bool modified;
    long validate;
    std::vector<int> answers;
    int result;
    std::vector<std::string> asked;
    int stopWaits;
    int validates;
  };
  // OK asks nothing about saving: it validates a modified item and closes. Cancel validates only
  // after Yes to saving. A running task is asked about first, and an answer other than Yes ends
  // the attempt: "cancel task no" is modified too, yet no save question follows. The answer 1 is
  // for the error box.
  const std::vector<Case> cases = {
      {"ok plain", true, false, false, 0, {}, 42, {}, 0, 0},
      {"ok modified valid", true, false, true, 0, {}, 42, {}, 0, 1},
      {"ok modified invalid", true, false, true, -1, {1}, kStays, {"Check: The name is missing."}, 0, 1},
      {"ok task yes", true, true, false, 0, {qvmb::IDYES}, 42, {task}, 1, 0},
      {"ok task no", true, true, false, 0, {qvmb::IDNO}, kStays, {task}, 0, 0},
      {"ok task cancel", true, true, false, 0, {qvmb::IDCANCEL}, kStays, {task}, 0, 0},
      {"cancel plain", false, false, false, 0, {}, -2, {}, 0, 0},
      {"cancel save yes", false, false, true, 0, {qvmb::IDYES}, -2, {save}, 0, 1},
      {"cancel save yes invalid", false, false, true, -1, {qvmb::IDYES, 1}, kStays,
       {save, "Check: The name is missing."}, 0, 1},
      {"cancel save no", false, false, true, 0, {qvmb::IDNO}, -2, {save}, 0, 0},
      {"cancel save cancel", false, false, true, 0, {qvmb::IDCANCEL}, kStays, {save}, 0, 0},
      // No keeps the task and the dialog, and asks nothing about changes.
      {"cancel task no", false, true, true, 0, {qvmb::IDNO}, kStays, {task}, 0, 0},
      {"cancel task yes then save", false, true, true, 0, {qvmb::IDYES, qvmb::IDNO}, -2, {task, save}, 1, 0},
  };
  for (const Case& c : cases) {
    Make();
    Open();
    m_dlg->m_detail.m_bActive = c.active;
    m_dlg->m_detail.m_bModified = c.modified;
    m_dlg->m_detail.m_nValidate = c.validate;
    m_dlg->SetReturnCode(kStays);
    Answers answers(c.answers);
    if (c.ok) m_dlg->OnOK();
    else m_dlg->OnCancel();
    EXPECT_FALSE(m_dlg->IsQueryTimerRunning()) << c.name;
    EXPECT_EQ(m_dlg->GetReturnCode(), c.result) << c.name;
    EXPECT_EQ(m_dlg->IsShown(), c.result == kStays) << c.name;
    EXPECT_EQ(answers.m_asked, c.asked) << c.name;
    EXPECT_EQ(m_dlg->m_detail.m_nStopWaits, c.stopWaits) << c.name;
    EXPECT_EQ(m_dlg->m_detail.m_nValidates, c.validates) << c.name;
    uitest::Frame::Destroy(m_dlg);
    m_dlg = nullptr;
  }
}

TEST_F(ToolbarDialogTest, WithoutPromptsTheQuestionsTakeTheirDefaultAnswers) {
  NoPrompt batch;
  // With an empty list a box that did appear would still be recorded, so the empty m_asked below
  // shows that there was none.
  Answers answers({});
  Make();
  Open();
  m_dlg->m_detail.m_bActive = true;
  m_dlg->m_detail.m_bModified = true;
  m_dlg->OnCancel();
  // Yes to both: the task is stopped and the changes are stored.
  EXPECT_TRUE(answers.m_asked.empty());
  EXPECT_EQ(m_dlg->m_detail.m_nStopWaits, 1);
  EXPECT_EQ(m_dlg->m_detail.m_nValidates, 1);
  EXPECT_EQ(m_dlg->GetReturnCode(), -2);
}

TEST_F(ToolbarDialogTest, ModalRunsEndWithTheItemIdOrMinusTwo) {
  Make();
  // ShowModal blocks, so the closing call is queued beforehand and runs inside the modal loop.
  m_dlg->CallAfter([this] { m_dlg->OnOK(); });
  EXPECT_EQ(m_dlg->ShowModal(), 42);
  // Escape is Cancel.
  m_dlg->CallAfter([this] {
    FocusEdit();
    wxUIActionSimulator().Char(WXK_ESCAPE);
  });
  EXPECT_EQ(m_dlg->ShowModal(), -2);
}

TEST_F(ToolbarDialogTest, CommandsAndTheirStatesReachTheDetail) {
  Make();
  Open();
  int own = 0;
  m_dlg->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++own; }, kCmdT);
  // A toolbar button's command goes to the detail, which the dialog does not handle.
  wxCommandEvent run(wxEVT_MENU, kCmdRun);
  run.SetEventObject(&m_dlg->GetToolBar());
  m_dlg->GetToolBar().HandleWindowEvent(run);
  EXPECT_EQ(m_dlg->m_detail.m_nRuns, 1);
  // The Stop button follows the detail's task.
  m_dlg->GetToolBar().UpdateButtons();
  EXPECT_FALSE(m_dlg->GetToolBar().GetToolEnabled(kCmdStop));
  m_dlg->m_detail.m_bActive = true;
  // Runs the idle update directly, which asks the detail again after its flag changed.
  m_dlg->OnKickIdle(0, 0);
  EXPECT_TRUE(m_dlg->GetToolBar().GetToolEnabled(kCmdStop));
  // Help goes to the detail.
  wxCommandEvent help(wxEVT_MENU, qvtbdlg::ID_HELP);
  // The menu command comes in at the dialog and reaches the detail as a wxHelpEvent, the kind it
  // counts.
  m_dlg->HandleWindowEvent(help);
  EXPECT_EQ(m_dlg->m_detail.m_nHelps, 1);
  // The window's Close item follows AllowClose.
  m_dlg->m_bAllowClose = false;
  m_dlg->OnKickIdle(0, 0);
  EXPECT_FALSE(m_dlg->IsCloseEnabled());
  EXPECT_FALSE(m_dlg->Close());
  EXPECT_TRUE(m_dlg->IsShown());
  m_dlg->m_bAllowClose = true;
  m_dlg->OnKickIdle(0, 0);
  EXPECT_TRUE(m_dlg->IsCloseEnabled());
  EXPECT_EQ(own, 0);
}

TEST_F(ToolbarDialogTest, ChordKeysResolveThroughTheSecondTable) {
  Make();
  Open();
  std::vector<int> commands;
  for (int id : {kCmdT, kCmdC, kCmdChordT})
    m_dlg->Bind(wxEVT_MENU, [&commands, id](wxCommandEvent&) { commands.push_back(id); }, id);
  FocusEdit();
  // The stack holds one table at rest and two while a chord waits for its second key.
  const auto depth = [&] { return m_dlg->GetAccelStack().GetStack().size(); };
  ASSERT_EQ(depth(), 1u);
  wxUIActionSimulator sim;
  // Ctrl+T alone is the normal table's.
  sim.Char('t', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return commands.size() == 1; }, uitest::kWait));
  // Ctrl+K, Ctrl+T: the chord table's Ctrl+T.
  sim.Char('k', wxMOD_CONTROL);
  // Simulated keys arrive through the event loop; waiting for depth 2 makes sure the next key
  // meets the chord table.
  ASSERT_TRUE(PumpUntil([&] { return depth() == 2; }, uitest::kWait));
  sim.Char('t', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return depth() == 1; }, uitest::kWait));
  // Ctrl+K, Shift, C: Shift does not end the chord.
  sim.Char('k', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return depth() == 2; }, uitest::kWait));
  sim.KeyDown(WXK_SHIFT);
  sim.KeyUp(WXK_SHIFT);
  sim.Char('c');
  ASSERT_TRUE(PumpUntil([&] { return depth() == 1; }, uitest::kWait));
  // Ctrl+K, X: unbound, swallowed, and the normal table is back.
  sim.Char('k', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return depth() == 2; }, uitest::kWait));
  sim.Char('x');
  ASSERT_TRUE(PumpUntil([&] { return depth() == 1; }, uitest::kWait));
  sim.Char('y');
  // The field holds just "y": the x before it, and the keys of the chords, were not typed into the
  // edit.
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_detail.m_pEdit->GetValue() == "y"; }, uitest::kWait));
  EXPECT_EQ(commands, (std::vector<int>{kCmdT, kCmdChordT, kCmdC}));
}

TEST_F(ToolbarDialogTest, TooltipsOfButtonsAndOfCutOffTexts) {
  Make();
  Open();
  std::string text;
  // The resource's second part; none for a resource without one.
  EXPECT_TRUE(m_dlg->OnTTNeedText(nullptr, kCmdRun, text));
  EXPECT_EQ(text, "&Run");
  EXPECT_FALSE(m_dlg->OnTTNeedText(nullptr, kCmdStop, text));
  EXPECT_EQ(m_dlg->GetToolBar().FindTool(kCmdRun)->GetShortHelp(), "&Run");
  // A text given to AddToolTip comes back without its & marks, one given to UpdateToolTip as it
  // is: "&Stop the &task" becomes "Stop the task", while "S&top" is unchanged.
  m_dlg->AddToolTip(kCmdStop, "&Stop the &task");
  EXPECT_TRUE(m_dlg->OnTTNeedText(nullptr, kCmdStop, text));
  EXPECT_EQ(text, "Stop the task");
  m_dlg->UpdateToolTip(kCmdStop, "S&top");
  EXPECT_TRUE(m_dlg->OnTTNeedText(nullptr, kCmdStop, text));
  EXPECT_EQ(text, "S&top");
  // With the added texts gone the lookup is back at the resource, and kCmdStop has no second part
  // there.
  m_dlg->ClearToolTips();
  EXPECT_FALSE(m_dlg->OnTTNeedText(nullptr, kCmdStop, text));
  EXPECT_FALSE(m_dlg->OnTTNeedText(nullptr, 0, text));
  // An edit's text shows whole only while it is cut off.
  wxTextCtrl* edit = m_dlg->m_detail.m_pEdit;
  edit->ChangeValue("short");
  EXPECT_FALSE(m_dlg->OnTTNeedText(edit, 0, text));
  // 80 wide letters do not fit the edit's 120 pixels.
  const std::string longText(80, 'w');
  edit->ChangeValue(longText);
  EXPECT_TRUE(m_dlg->OnTTNeedText(edit, 0, text));
  EXPECT_EQ(text, longText);
  // Set and taken away by the dialog's idle pass.
  const auto idleUntil = [](auto cond) {
    return PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return cond();
    }, uitest::kWait);
  };
  EXPECT_TRUE(idleUntil([&] { return edit->GetToolTipText() == longText; }));
  edit->ChangeValue("short");
  EXPECT_TRUE(idleUntil([&] { return edit->GetToolTipText().empty(); }));
  // A control of another window gets nothing.
  uitest::Frame other;
  // Its text is cut off as well, at 60 pixels, so the refusal comes from the window it belongs to
  // and not from its length.
  auto* foreign = new wxTextCtrl(other.panel(), wxID_ANY, longText, wxPoint(0, 0), wxSize(60, -1));
  EXPECT_FALSE(m_dlg->OnTTNeedText(foreign, 0, text));
}

}  // namespace toolbardialogtest
