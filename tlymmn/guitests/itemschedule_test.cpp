// The schedule item pane and the Schedules dialog on the test display, over
// the scheduler and a real repository (SQLite, and PostgreSQL): a new
// schedule's fields, each refusal with its box and the field it focuses, a
// long interval stored and due after its whole length, Run saving first,
// the single task that keeps a schedule from deletion, Suspend and Resume
// on one command, and the dialog's lists by its flags, its minimum height
// and its Cancel.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsgtype.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/uitest.h"
#include "tlymmn/mainview/svcnodeschedule.h"
#include "tlymmn/scheduler/ostrelschedtiming.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"
#include "tlymmn/tabs/wndostrelitemschedule.h"
#include "tlymmn/tests/scheduler/schedfixture.h"

namespace itemscheduletest {

using D = CDialogOstrelSchedule;
using P = CWndOstrelItemSchedule;
using schedtest::Local;

// The limit passed to each PumpUntil in these tests. A wait ends as soon as its condition holds,
// so a larger value only slows a failing test.
constexpr int kWait = 5000;

// A bare CWndOstrel that adds nothing; the panes need a window of that type as their owner and
// parent.
class Owner : public CWndOstrel {};

// Gives each test a shown frame with an owner window, on top of the scheduler, clock and
// repository of SchedulerTest. Tests build panes with Make, drive them with events sent straight
// to the handlers, and then read three places: the controls, the recorded boxes and the tables.
// Nothing here waits for real mouse or keyboard input.
class ItemScheduleTest : public schedtest::SchedulerTest {
 protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so it is
    // checked here before any window is built.
    if (HasFatalFailure() || IsSkipped()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "schedules", wxPoint(40, 40), wxSize(560, 640));
    m_owner = new Owner;
    ASSERT_TRUE(m_owner->Create(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(540, 620)));
    m_frame->Show();
    // The focus checks need a window that is really on the screen, and Show alone does not promise
    // that yet.
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    // What the repository's connection said belongs to the set-up.
    m_boxes.clear();
  }
  // Takes things down in the reverse order of SetUp: panes, then the frame with the owner in it,
  // then the scheduler and repository that the panes work on.
  void TearDown() override {
    // The panes are created under m_owner, and wx destroys children with their parent. Deleting
    // them after the frame would touch windows that are already gone.
    for (P* p : m_panes) delete p;
    m_panes.clear();
    // Gone before the next test: a frame left shown keeps the keyboard from
    // the next test's windows.
    uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    SchedulerTest::TearDown();
  }
  // Builds a pane under m_owner and hands it to m_panes, so a test must not delete it. The update
  // at the end runs the handlers that enable, show and hide controls, which would otherwise wait
  // for idle time. A failed creation is reported with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  P* Make(uint32_t flags = 0) {
    auto* p = new P(m_owner, flags);
    EXPECT_TRUE(p->CreateOnDemand(m_owner, wxRect(0, 0, 520, 600)));
    m_panes.push_back(p);
    p->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return p;
  }
  // Looks a control up by id in the pane's detail dialog. The result is null when the id is absent
  // or the control is not a T, so a wrong type shows up as null and not as a bad cast.
  template <class T>
  static T* Ctl(P* p, int id) {
    return dynamic_cast<T*>(p->GetDetailDialog().FindWindow(id));
  }
  // Sends a menu command as if it was chosen. ProcessWindowEvent runs the handlers before it
  // returns, so the caller can check boxes and tables on the next line.
  static void Command(P* p, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(p);
    p->ProcessWindowEvent(e);
  }
  // Chooses a list entry as a user would. SetSelection changes the selection without telling
  // anyone, so the event that makes the pane load the item is sent by hand. Index 0 is the blank
  // entry; the first schedule is at 1.
  static void Pick(P* p, int index) {
    p->GetComboBox()->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
    e.SetEventObject(p->GetComboBox());
    e.SetInt(index);
    p->GetComboBox()->ProcessWindowEvent(e);
  }
  // The list's texts in the order shown, the blank first entry included.
  static std::vector<std::string> Entries(P* p) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < p->GetComboBox()->GetCount(); ++i) out.push_back(p->GetComboBox()->GetItemText(int(i)));
    return out;
  }
  // Selects by label, not by position. No event is sent, so a test that looks at what depends on
  // the choice calls UpdateWindowUI afterwards. A failed ASSERT leaves only this helper, not the
  // test.
  static void Choose(P* p, int id, const char* label) {
    wxChoice* c = Ctl<wxChoice>(p, id);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->FindString(label), wxNOT_FOUND) << label;
    c->SetSelection(c->FindString(label));
  }
  // New, with the name typed.
  static void New(P* p, const char* name) {
    Command(p, P::ID_FILE_NEW);
    p->GetNameEditWnd()->SetValue(name);
    // SetValue leaves a wx text control marked as unmodified, while typing would mark it as
    // changed, so the mark is set by hand.
    p->GetNameEditWnd()->MarkDirty();
  }
  // Chooses a stored schedule by its oid, which is first turned into the row id that SetCurItem
  // takes. Returns the list index; callers require at least 1, since 0 is the blank entry and a
  // negative value is no entry.
  int Select(P* p, int32_t oid) {
    const int at = p->SetCurItem(int64_t(Scheduler()->GetRowID(oid)), P::SCI_NOTIFY);
    p->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return at;
  }
  // Asks the pane for a command's current menu text the way wx does, with an update event whose
  // text the handler fills in. The text stays empty if no handler sets it.
  std::string Label(P* p, int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(p);
    p->ProcessWindowEvent(e);
    return e.GetText().utf8_string();
  }

  wxFrame* m_frame = nullptr;
  // A child of m_frame and destroyed with it, so TearDown does not delete it.
  Owner* m_owner = nullptr;
  std::vector<P*> m_panes;
  // Every box the test meets, answered as the test says.
  mmntest::BoxRecorder m_recorder;
  // Short names for the recorder's own members, so clearing m_boxes clears the recorder. They must
  // stay declared after m_recorder, because members are initialised in order of declaration.
  std::vector<std::string>& m_boxes = m_recorder.m_vBoxes;
  // The answer the recorder gives to a question; set it before the command that asks.
  int& m_nAnswer = m_recorder.m_nAnswer;
};

// Checks the form right after New, then switches the type to Weekly and back, and last saves and
// compares the stored row. The defaults seen here are also what the refusal cases start from.
TEST_P(ItemScheduleTest, ANewScheduleShowsItsDefaultsAndTheItemGroupStaysEmpty) {
  P* p = Make();
  New(p, "Nightly");
  EXPECT_TRUE(p->IsNew());
  EXPECT_EQ(p->GetNameEditWnd()->GetValue().utf8_string(), "Nightly");
  // Brings the enabled and shown states up to date for the new item before they are read below.
  p->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_EQ(Ctl<wxChoice>(p, D::IDC_TYPE)->GetStringSelection().utf8_string(), SCHEDULE_TYPE::Daily.GetLabel());
  EXPECT_EQ(Ctl<wxChoice>(p, D::IDC_TYPE)->GetCount(), 2u) << "Daily and Weekly only";
  // Only the day is compared, as the time of day has a control of its own.
  EXPECT_TRUE(Ctl<wxDatePickerCtrl>(p, D::IDC_FROM)->GetValue().IsSameDate(wxDateTime(time_t(m_clock.Now()))));
  const wxDateTime at = Ctl<wxTimePickerCtrl>(p, D::IDC_AT)->GetValue();
  EXPECT_EQ(at.GetHour(), 10);
  EXPECT_EQ(at.GetMinute(), 0);
  EXPECT_FALSE(Ctl<wxCheckBox>(p, D::IDC_REPEAT)->GetValue());
  EXPECT_EQ(Ctl<wxChoice>(p, D::IDC_INTERVAL)->GetStringSelection().utf8_string(), SCHEDULE_INTERVAL::Hour.GetLabel());
  EXPECT_EQ(Ctl<wxChoice>(p, D::IDC_INTERVAL)->GetCount(), 2u) << "Minute and Hour only";
  EXPECT_EQ(Ctl<wxTextCtrl>(p, D::IDC_EVERY)->GetValue(), "");
  EXPECT_FALSE(Ctl<wxTextCtrl>(p, D::IDC_EVERY)->IsEnabled()) << "only while Repeat is ticked";
  EXPECT_FALSE(Ctl<wxCheckBox>(p, D::IDC_UNTIL)->GetValue());
  // A date picker that holds no date returns an invalid wxDateTime.
  EXPECT_FALSE(Ctl<wxDatePickerCtrl>(p, D::IDC_END_DATE)->GetValue().IsValid()) << "no end shows empty";
  EXPECT_TRUE(Ctl<wxCheckBox>(p, D::IDC_TRIM)->GetValue());
  EXPECT_EQ(Ctl<wxTextCtrl>(p, D::IDC_KEEP_MAX)->GetValue(), "30");
  EXPECT_FALSE(Ctl<wxCheckBox>(p, D::IDC_DAYS[0])->IsShown()) << "weekdays only for Weekly";
  EXPECT_FALSE(p->GetDetailDialog().FindWindow(D::IDC_ITEM_GROUP)->IsEnabled());
  EXPECT_EQ(p->GetDetailDialog().GetNodeText(), "");
  EXPECT_TRUE(p->OnUpdateCmd(P::ID_FILE_SAVE));
  EXPECT_FALSE(p->OnUpdateCmd(P::ID_RUN)) << "a new schedule runs nothing";

  // Weekly shows the boxes; Daily again hides them and keeps their ticks.
  Choose(p, D::IDC_TYPE, SCHEDULE_TYPE::Weekly.GetLabel());
  p->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(Ctl<wxCheckBox>(p, D::IDC_DAYS[2])->IsShown());
  Ctl<wxCheckBox>(p, D::IDC_DAYS[2])->SetValue(true);
  Choose(p, D::IDC_TYPE, SCHEDULE_TYPE::Daily.GetLabel());
  p->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_FALSE(Ctl<wxCheckBox>(p, D::IDC_DAYS[2])->IsShown());
  EXPECT_TRUE(Ctl<wxCheckBox>(p, D::IDC_DAYS[2])->GetValue());

  Command(p, P::ID_FILE_SAVE);
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  EXPECT_FALSE(p->IsNew());
  EXPECT_EQ(Entries(p), (std::vector<std::string>{"", "Nightly"}));
  EXPECT_EQ(Trimmed("select sched_type_cd from ostrel_schedule where sched_name = 'Nightly'"), "DLY");
  // Day box 2 is still ticked when the schedule is saved, so a count of 0 shows that the type
  // decides and not the ticks.
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule_weekday"), "0") << "Daily reads no day";
  EXPECT_FALSE(p->IsModified()) << "the saved fields are the form's";
  EXPECT_GE(p->GetItemOid(), 0);
}

// Each refusal shows its message and puts the focus on the field it names;
// nothing is stored.
TEST_P(ItemScheduleTest, EachRefusalShowsItsTextAndFocusesItsField) {
  // One pane serves all the cases. Each begins with New and ends with ResetItem, so nothing a case
  // sets reaches the next one.
  P* p = Make();
  // set spoils one thing in an otherwise valid new schedule, text is a part of the expected
  // message, and focus is the id of the control that must get the keyboard.
  struct Case {
    const char* what;
    std::function<void(P*)> set;
    const char* text;
    int focus;
  };
  const Case cases[] = {
      {"weekly without a day",
       [](P* q) { Choose(q, D::IDC_TYPE, SCHEDULE_TYPE::Weekly.GetLabel()); },
       "Please select at least one week day", D::IDC_DAYS[0]},
      {"every 0",
       [](P* q) {
         // Repeat is ticked first because the interval field belongs to it. Text that is not a
         // number, as in the next case, gets the same message as 0.
         Ctl<wxCheckBox>(q, D::IDC_REPEAT)->SetValue(true);
         Ctl<wxTextCtrl>(q, D::IDC_EVERY)->ChangeValue("0");
       },
       "Please enter an interval value", D::IDC_EVERY},
      {"every letters",
       [](P* q) {
         Ctl<wxCheckBox>(q, D::IDC_REPEAT)->SetValue(true);
         Ctl<wxTextCtrl>(q, D::IDC_EVERY)->ChangeValue("ab");
       },
       "Please enter an interval value", D::IDC_EVERY},
      {"end at the start",
       [this](P* q) {
         // Setting a check box from code sends no event, so OnUntil is called by hand to let the
         // dialog react to the tick.
         Ctl<wxCheckBox>(q, D::IDC_UNTIL)->SetValue(true);
         q->GetDetailDialog().OnUntil();
         // The start keeps its defaults, the clock's day at 10:00 as the first test shows. The end
         // is the clock's own time, so this case holds only while that is not later than 10:00.
         Ctl<wxDatePickerCtrl>(q, D::IDC_END_DATE)->SetValue(wxDateTime(time_t(m_clock.Now())));
         Ctl<wxTimePickerCtrl>(q, D::IDC_END_TIME)->SetValue(wxDateTime(time_t(m_clock.Now())));
       },
       "End time/date must be after start time/date", D::IDC_END_TIME},
      {"history days empty", [](P* q) { Ctl<wxTextCtrl>(q, D::IDC_KEEP_MAX)->ChangeValue(""); },
       "Please enter history max days value", D::IDC_KEEP_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_boxes.clear();
    New(p, "Refused");
    c.set(p);
    p->UpdateWindowUI(wxUPDATE_UI_RECURSE);  // the idle update follows the boxes
    Command(p, P::ID_FILE_SAVE);
    // Exactly one box: the save stops at the first refusal and does not go on to a second message.
    ASSERT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
    EXPECT_NE(m_boxes[0].find(c.text), std::string::npos) << m_boxes[0];
    // A time picker takes the focus into its edit part.
    wxWindow* field = p->GetDetailDialog().FindWindow(c.focus);
    EXPECT_TRUE(PumpUntil(
        [&] {
          // Climbs from the focused window through its parents, so focus in an inner part of the
          // field counts as focus on the field.
          for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == field) return true;
          return false;
        },
        kWait))
        << "focus on " << c.focus;
    EXPECT_TRUE(p->IsNew()) << "still new, nothing stored";
    EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), "0");
    p->ResetItem();  // leaves the new schedule
  }
  // A schedule needs a name.
  m_boxes.clear();
  // With no name the test looks only at the outcome: the item is still new and the table is still
  // empty.
  New(p, "");
  Command(p, P::ID_FILE_SAVE);
  EXPECT_TRUE(p->IsNew());
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), "0");
}

// Saved from the form, a 999-hour interval is stored whole and, armed, the
// run after the first is due 999 hours later.
TEST_P(ItemScheduleTest, A999HourIntervalSavedIsDueAfter999Hours) {
  P* p = Make();
  New(p, "Long interval");
  Ctl<wxCheckBox>(p, D::IDC_REPEAT)->SetValue(true);
  Ctl<wxTextCtrl>(p, D::IDC_EVERY)->ChangeValue("999");
  Command(p, P::ID_FILE_SAVE);
  ASSERT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  EXPECT_EQ(Scalar("select interval_val from ostrel_schedule where sched_name = 'Long interval'"), "999");
  EXPECT_EQ(Trimmed("select sched_interval_cd from ostrel_schedule where sched_name = 'Long interval'"),
            SCHEDULE_INTERVAL::Hour.GetCD());
  COstrelScheduler::Row stored;
  // Reads the row back from the scheduler, so the timing below works on what was stored and not on
  // what the form holds.
  ASSERT_TRUE(Scheduler()->GetScheduleFromRowID(uint64_t(p->GetRowIDFromIndex()), stored));
  COstrelSchedTiming timing(m_clock);
  // Arm returns 0 on success; only then do the due time and the period mean anything.
  ASSERT_EQ(timing.Arm(stored, {}, m_clock.Now()), 0);
  const int64_t first = timing.GetDue();
  // 999 * 3600 * 1000 is 3,596,400,000 ms, more than the 2,147,483,647 a signed 32-bit int can
  // hold, so the product must be made in 64 bits from its first factor.
  EXPECT_EQ(timing.GetPeriodMs(), int64_t{999} * 3600 * 1000);
  // Asked one second after the first run was due, the next run is still counted from the due time:
  // first + 3,596,400 seconds, with no drift from the late call.
  EXPECT_EQ(timing.AdvanceNextRun(first + 1), first + int64_t{999} * 3600);
}

// Run stores the unsaved changes first; a change that does not save keeps
// the stored schedule and runs nothing.
TEST_P(ItemScheduleTest, RunSavesFirstAndAFailedSaveRunsNothing) {
  NODE* root = Node("Root");
  const int32_t id = AddSchedule(schedtest::Spec("Hourly", m_clock.Now() + 3600));
  ASSERT_GE(id, 0);
  // The link to the node is what the dialog's node text shows below.
  Link(root, id);
  P* p = Make();
  ASSERT_GE(Select(p, id), 1);
  EXPECT_EQ(p->GetDetailDialog().GetNodeText(), "Root");
  EXPECT_FALSE(p->IsModified());
  Ctl<wxCheckBox>(p, D::IDC_REPEAT)->SetValue(true);
  Ctl<wxTextCtrl>(p, D::IDC_EVERY)->ChangeValue("0");
  // Saving is allowed as soon as there is a change. The bad value is found only when the save is
  // tried, which is why Run can still fail at that point.
  EXPECT_TRUE(p->AllowSave());
  Command(p, P::ID_RUN);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("Please enter an interval value"), std::string::npos);
  // The schedule was added without a repeat, so its interval code is null; any other value would
  // mean that the refused edit had reached the table.
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule where sched_interval_cd is not null"), "0");
  EXPECT_EQ(Scalar("select count(*) from ostrel_run"), "0") << "nothing ran";

  m_boxes.clear();
  Ctl<wxTextCtrl>(p, D::IDC_EVERY)->ChangeValue("12");
  Command(p, P::ID_RUN);
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  // No save command was sent, so the 12 can only have been stored by Run.
  EXPECT_EQ(Scalar("select interval_val from ostrel_schedule where sched_oid = " + std::to_string(id)), "12");
  EXPECT_FALSE(p->IsModified());
}

// The one task a schedule runs keeps it; a schedule no task uses goes after
// the question, and stays when the answer is No.
TEST_P(ItemScheduleTest, AScheduleOfOneTaskCannotBeDeleted) {
  // Two schedules that differ in one point: Used is linked to a single node, Free to none.
  NODE* root = Node("Root");
  const int32_t used = AddSchedule(schedtest::Spec("Used", m_clock.Now()));
  const int32_t free = AddSchedule(schedtest::Spec("Free", m_clock.Now()));
  Link(root, used);
  P* p = Make();
  ASSERT_GE(Select(p, used), 1);
  EXPECT_TRUE(p->GetDetailDialog().HasSingleNodeReference());
  EXPECT_FALSE(p->OnUpdateCmd(P::ID_FILE_DELETE));
  ASSERT_GE(Select(p, free), 1);
  EXPECT_FALSE(p->GetDetailDialog().HasSingleNodeReference());
  EXPECT_TRUE(p->OnUpdateCmd(P::ID_FILE_DELETE));
  m_nAnswer = qvmb::IDNO;
  Command(p, P::ID_FILE_DELETE);
  // The whole list is compared, which also shows that neither selecting the schedules nor the
  // disabled Delete raised a box. The recorder joins title and message with a colon.
  ASSERT_EQ(m_boxes, std::vector<std::string>{"Delete schedule: Are you sure you want to delete this schedule?"});
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), "2");
  m_nAnswer = qvmb::IDYES;
  Command(p, P::ID_FILE_DELETE);
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule where sched_oid = " + std::to_string(free)), "0");
  // The deleted schedule must leave the open list as well as the table.
  EXPECT_EQ(Entries(p), (std::vector<std::string>{"", "Used"}));
}

// Suspend and Resume are one command whose text follows the state.
TEST_P(ItemScheduleTest, SuspendReadsResumeWhileSuspended) {
  const int32_t id = AddSchedule(schedtest::Spec("Nightly", m_clock.Now()));
  P* p = Make();
  ASSERT_GE(Select(p, id), 1);
  EXPECT_EQ(Label(p, P::ID_SUSPEND), "&Suspend");
  EXPECT_EQ(Label(p, P::ID_RUN), "&Run Now");
  // The same command id is sent both times; the schedule's state decides whether it suspends or
  // resumes. The scheduler's answer, the stored column and the menu text must agree after it.
  Command(p, P::ID_SUSPEND);
  EXPECT_TRUE(Scheduler()->IsSuspended(id));
  EXPECT_EQ(Scalar("select suspend_ind from ostrel_schedule where sched_oid = " + std::to_string(id)), "1");
  EXPECT_EQ(Label(p, P::ID_SUSPEND), "&Resume");
  Command(p, P::ID_SUSPEND);
  EXPECT_FALSE(Scheduler()->IsSuspended(id));
  EXPECT_EQ(Label(p, P::ID_SUSPEND), "&Suspend");
  // A schedule attached to nothing has no run command to copy.
  EXPECT_FALSE(p->OnUpdateCmd(P::ID_COPY_RUN_CMD_CLIPBOARD));
  EXPECT_TRUE(p->OnUpdateCmd(P::ID_COPY));
}

// The dialog's list by its flags: all, all but the schedules other tasks
// use (plus the given one), or the given one alone with the list disabled.
TEST_P(ItemScheduleTest, TheDialogListsBySchedulesItsFlagsAllow) {
  NODE* root = Node("Root");
  NODE* other = Node("Other");
  const int32_t mine = AddSchedule(schedtest::Spec("Mine", m_clock.Now()));
  const int32_t theirs = AddSchedule(schedtest::Spec("Theirs", m_clock.Now()));
  const int32_t free = AddSchedule(schedtest::Spec("Free", m_clock.Now()));
  Link(root, mine);
  Link(other, theirs);
  ASSERT_GE(free, 0);
  // given is the schedule the dialog opens on, with -1 for none. The expected lists are in name
  // order, not in the order of adding. With ITEMF_HIDE_REFERENCED, Theirs drops out because Other
  // uses it, while Mine stays although Root uses it, because it is the given one.
  struct Case {
    uint32_t flags;
    int32_t given;
    std::vector<std::string> entries;
    bool listEnabled;
  } cases[] = {
      {0, -1, {"", "Free", "Mine", "Theirs"}, true},
      {P::ITEMF_HIDE_REFERENCED, mine, {"", "Free", "Mine"}, true},
      {P::ITEMF_SINGLE_SCHEDULE, theirs, {"", "Theirs"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    CDialogOstrelItemSchedule dlg(m_frame, tagOpenDialogParam{"Schedules", "", 900, 1}, c.given, c.flags);
    // Shown without a modal loop, so the test can go on and look at the open dialog.
    ASSERT_TRUE(dlg.Show());
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }, kWait));
    CWndOstrelItemSchedule& pane = dlg.GetPane();
    EXPECT_EQ(Entries(&pane), c.entries);
    pane.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(pane.GetComboBox()->IsEnabled(), c.listEnabled);
    EXPECT_EQ(pane.GetItemOid(), c.given) << "the given schedule is chosen";
    EXPECT_GE(dlg.GetSize().y, CDialogOstrelItemSchedule::GetMinHeight(dlg.GetDPIScaleFactor()));
    if (c.flags == P::ITEMF_HIDE_REFERENCED) {
      // Choosing for a task: another schedule enables OK without an edit.
      EXPECT_FALSE(dlg.IsOKEnabled());
      // Entry 1 is Free, as the list here is blank, Free, Mine.
      Pick(&pane, 1);
      EXPECT_EQ(pane.GetItemOid(), free);
      EXPECT_TRUE(dlg.IsOKEnabled());
    }
    dlg.Hide();
  }
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// A plain TEST: the height is a static calculation, 540 times the scale factor, and needs no
// window or repository, so it runs once and not for each server.
TEST(ItemScheduleDialog, TheMinimumHeightFollowsTheDpi) {
  EXPECT_EQ(CDialogOstrelItemSchedule::GetMinHeight(1.0), 540);
  EXPECT_EQ(CDialogOstrelItemSchedule::GetMinHeight(2.0), 1080);
}

// Cancel ends the dialog with -2; OK with the schedule chosen.
TEST_P(ItemScheduleTest, CancelReturnsMinusTwoAndOKTheChosenSchedule) {
  const int32_t id = AddSchedule(schedtest::Spec("Nightly", m_clock.Now()));
  {
    CDialogOstrelItemSchedule dlg(m_frame, tagOpenDialogParam{"Schedules", "", 900, 1}, id, 0);
    // ShowModal does not return until the dialog ends, so the click has to be queued before it.
    // CallAfter runs it once the modal loop handles events, while dlg is still in scope for the
    // captured reference.
    dlg.CallAfter([&] {
      wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
      cancel.SetEventObject(dlg.GetCancelButton());
      dlg.GetCancelButton()->ProcessWindowEvent(cancel);
    });
    EXPECT_EQ(dlg.ShowModal(), CDialogOstrelItemSchedule::RESULT_CANCEL);
  }
  {
    CDialogOstrelItemSchedule dlg(m_frame, tagOpenDialogParam{"Schedule - Nightly", "", 900, 1}, id,
                                  P::ITEMF_SINGLE_SCHEDULE);
    dlg.CallAfter([&] {
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      ok.SetEventObject(dlg.GetOKButton());
      dlg.GetOKButton()->ProcessWindowEvent(ok);
    });
    // OK returns the oid of the schedule shown, here the one the dialog was opened with, as
    // nothing else was picked.
    EXPECT_EQ(dlg.ShowModal(), id);
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Schedule - Nightly");
  }
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// Names stand as typed, whatever they hold; a name taken by another
// schedule, whatever its case, is refused.
TEST_P(ItemScheduleTest, HostileNamesAreStoredAsTypedAndTakenNamesRefused) {
  P* p = Make();
  // A quote with SQL text, double quotes, and letters outside ASCII given as UTF-8 bytes. A name
  // pasted into a statement without quoting would break on the first.
  const std::string names[] = {"It's; drop table ostrel_schedule --", "\"quoted\"", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    New(p, name.c_str());
    Command(p, P::ID_FILE_SAVE);
    EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
    EXPECT_FALSE(p->IsNew());
    // Looking the name up by the same bytes proves that it was stored unchanged.
    EXPECT_NE(Scheduler()->GetRowID(name), COstrelScheduler::NO_ROW);
  }
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), "3");
  // Opens another new schedule, so that each stored one counts as a different schedule in the
  // checks below. It is never saved; ResetItem drops it.
  New(p, "CAF\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
  // Differs from the first stored name only in the case of its letters.
  EXPECT_FALSE(p->IsUniqueItemName("it's; DROP table ostrel_schedule --"));
  EXPECT_TRUE(p->IsUniqueItemName("Nightly"));
  p->ResetItem();
}

// Open from a schedule's menu shows that schedule alone, its list disabled.
TEST_P(ItemScheduleTest, OpenFromAScheduleMenuShowsThatScheduleAlone) {
  const int32_t id = AddSchedule(schedtest::Spec("Nightly", m_clock.Now()));
  AddSchedule(schedtest::Spec("Hourly", m_clock.Now()));
  IOstrelSchedules* program = IOstrelSchedules::Program();
  ASSERT_NE(program, nullptr);
  std::string title;
  std::vector<std::string> entries;
  bool listEnabled = true;
  // Open runs a modal dialog and returns only when that has closed, so the timer does the looking
  // and the closing from inside the modal loop.
  wxTimer driver;
  driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dlg = dynamic_cast<CDialogOstrelItemSchedule*>(w);
      // If the dialog is not up yet, this tick does nothing and a later one tries again.
      if (!dlg || !dlg->IsShown()) continue;
      // Stopped before anything else, so no further tick can act on the dialog while it is
      // closing.
      driver.Stop();
      title = dlg->GetTitle().utf8_string();
      // Copied out now and checked after Open has returned, when the dialog is no longer there to
      // ask.
      entries = Entries(&dlg->GetPane());
      dlg->GetPane().UpdateWindowUI(wxUPDATE_UI_RECURSE);
      listEnabled = dlg->GetPane().GetComboBox()->IsEnabled();
      wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
      cancel.SetEventObject(dlg->GetCancelButton());
      dlg->GetCancelButton()->ProcessWindowEvent(cancel);
      // Leaves at once, because closing the dialog may change the list of top-level windows that
      // the loop is walking.
      return;
    }
  });
  driver.Start(20);
  program->Open(id, m_frame);
  EXPECT_EQ(title, "Schedule - Nightly");
  EXPECT_EQ(entries, (std::vector<std::string>{"", "Nightly"}));
  EXPECT_FALSE(listEnabled);
}

// Runs each TEST_P above once for every server kind that ServerKinds returns, with the kind in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Servers, ItemScheduleTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace itemscheduletest
