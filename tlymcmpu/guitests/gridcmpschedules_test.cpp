// The Schedules page of a data comparison window over the sample's
// customer tables (the repository on SQLite, and PostgreSQL): only the compare row under
// "Item"; the cell's menu greyed while no schedule is attached; a schedule
// chosen in the Schedules dialog is linked and handed to the scheduler,
// Suspend reads Resume while it is suspended, and Detach unlinks it and
// takes it from the scheduler again.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "guiapp.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/odbcconn.h"
#include "testsupport/uitest.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcmpu/grid/propertygridcmpschedules.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"
#include "tlymmn/workspace/node.h"

namespace {

using E = CEditEllipsisOstrelSchedule;

// Runs a step on the Schedules dialog once it shows (inside the modal loop).
class WhenDialogShown : public wxTimer {
 public:
  // Opening the dialog blocks in its modal loop, so the test cannot act on it from the next
  // statement. The timer ticks inside that loop, every 20 milliseconds, until the dialog shows.
  explicit WhenDialogShown(std::function<void(CDialogOstrelItemSchedule&)> step) : m_step(std::move(step)) {
    Start(20);
  }
  void Notify() override {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dlg = dynamic_cast<CDialogOstrelItemSchedule*>(w);
      if (!dlg || !dlg->IsShown() || m_bRan) continue;
      // The flag is set and the timer stopped before the step runs. The step may serve events
      // itself, and another tick would then run it a second time.
      m_bRan = true;
      Stop();
      m_step(*dlg);
      // The step may have closed the dialog and so changed the list of top-level windows, so the
      // loop does not go on over it.
      return;
    }
  }
  // Stays false when the dialog never showed, so a test can tell that its step did not run.
  bool m_bRan = false;

 private:
  std::function<void(CDialogOstrelItemSchedule&)> m_step;
};

class GridCmpSchedulesTest : public samplecmp::SampleCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return GetParam(); }
  void SetUp() override {
    if (!SetUpCompared(samplecmp::Pair::Sqlite, "customer")) return;
    RegisterPropertiesToolbar();
    m_frame = std::make_unique<uitest::Frame>(wxSize(320, 520));
    m_pane = CWndOstrelPropertyPane::Make(m_frame->panel());
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(0, 0, 320, 520);
    m_wnd = std::make_unique<CWndOstrelCmpDyn>(m_cmp.get());
    m_grid = new CWndOstrelPropertyGridCmpSchedules1(m_pane, m_wnd.get());
    wxRect rect;
    m_pane->GetTabpgRect(rect);
    ASSERT_TRUE(m_grid->CreateOnDemand(m_pane, rect));
    m_pane->SetPageGrid(m_grid);
  }
  // The grid leaves the pane before it is destroyed, and the window it points to goes after it.
  // The null checks cover a SetUp that stopped early.
  void TearDown() override {
    if (m_pane && m_grid) m_pane->RemovePageGrid(m_grid);
    if (m_grid) m_grid->Destroy();
    m_frame.reset();
    m_wnd.reset();
    // The scheduler is a single shared instance that only some tests create. It is removed here so
    // that the next test does not inherit its schedules, and before the base class cleans up.
    if (COstrelScheduler::Exists()) COstrelScheduler::DestroyInstance();
    SampleCmpTest::TearDown();
  }
  // Asks for a command's state as the toolkit does, with an update event sent to the target.
  // GetSetEnabled is true only when a handler called Enable, so a command that no handler answers
  // counts as not enabled. The text stays empty when no handler sets one.
  bool Enabled(wxWindow* target, int id, std::string* text = nullptr) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(target);
    target->ProcessWindowEvent(update);
    if (text) *text = update.GetText().utf8_string();
    return update.GetSetEnabled() && update.GetEnabled();
  }

  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpDyn> m_wnd;
  CWndOstrelPropertyGridCmpSchedules1* m_grid = nullptr;
};

TEST_P(GridCmpSchedulesTest, APlainDataComparisonHasOnlyItsCompareRowAndAGreyedMenu) {
  ASSERT_NE(m_grid->GetCompareRow(), nullptr);
  E* cell = m_grid->GetCompareRow()->GetEditor();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetId(), CWndOstrelPropertyGridCmpSchedules::ID_COMPARE);
  EXPECT_FALSE(cell->IsEditable());
  EXPECT_EQ(cell->GetValue(), "");
  for (int side : {0, 1}) {
    EXPECT_EQ(m_grid->GetGenSyncRow(side), nullptr);
    EXPECT_EQ(m_grid->GetSyncRow(side), nullptr);
    EXPECT_FALSE(m_grid->GetCategory(m_grid->GetSideCategory(side))->m_bShow);
  }
  std::string text;
  for (int id : {E::ID_RUN, E::ID_STOP, E::ID_SUSPEND, E::ID_DETACH, E::ID_COPY_RUN_CMD_CLIPBOARD})
    EXPECT_FALSE(Enabled(cell, id)) << id << ": no schedule attached";
  // Refresh needs no schedule. Its being enabled also shows that the cell answers update events at
  // all, so the greyed entries above are real answers.
  EXPECT_TRUE(Enabled(cell, E::ID_REFRESH));
  // Only the text matters here, as the command itself is greyed.
  Enabled(cell, E::ID_SUSPEND, &text);
  EXPECT_EQ(text, "&Suspend");
  // Menu 1435 as the cell opens it.
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(E::IDR_MENU, 0);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> labels;
  for (const wxMenuItem* item : menu->GetMenuItems()) labels.push_back(item->GetItemLabel().utf8_string());
  // The empty texts are the separators, so the grouping of the entries is checked along with their
  // order.
  EXPECT_EQ(labels, (std::vector<std::string>{"&Open...", "", "&Run Now", "S&top", "&Suspend", "", "&Detach Schedule",
                                               "", "&Copy", "Co&py Run Command To", "Select &All", "", "Re&fresh"}));
}

// The grid and its rows' editors have ids that are also commands of the
// window around them (Save Pending Updates As is 1411): the commands' own
// updates, greyed with nothing pending, leave the grid and its cells alone.
TEST_P(GridCmpSchedulesTest, CommandsOfTheSameIdsAroundTheGridLeaveItEnabled) {
  int asked = 0;
  // Plays the part of the surrounding window's commands. The counter shows whether an update
  // reached it at all, even one that changed nothing.
  auto greyed = [&](wxUpdateUIEvent& e) {
    ++asked;
    e.Enable(false);
  };
  for (int id : {CWndOstrelPropertyGridCmpSchedules::CREATE_ON_DEMAND_ID, CWndOstrelPropertyGridCmpSchedules::ID_COMPARE})
    m_pane->Bind(wxEVT_UPDATE_UI, greyed, id);
  E* cell = m_grid->GetCompareRow()->GetEditor();
  ASSERT_NE(cell, nullptr);
  // Starts from an enabled cell, so a cell found disabled afterwards can only have been greyed by
  // the update.
  cell->Enable(true);
  // Update events are command events, which wx passes on from a window to its parents. The
  // handlers on the pane would therefore be asked for the grid's ids if the grid let the events
  // through.
  m_grid->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(m_grid->IsThisEnabled());
  EXPECT_TRUE(cell->IsThisEnabled());
  EXPECT_EQ(asked, 0) << "the updates of the grid's windows stop at the grid";
  // The handler refers to the local counter, while the pane lives on until TearDown, so it must
  // not stay bound.
  for (int id : {CWndOstrelPropertyGridCmpSchedules::CREATE_ON_DEMAND_ID, CWndOstrelPropertyGridCmpSchedules::ID_COMPARE})
    m_pane->Unbind(wxEVT_UPDATE_UI, greyed, id);
}

TEST_P(GridCmpSchedulesTest, AttachingAndDetachingLinkTheScheduleAndTellTheScheduler) {
  // A connection of its own to the repository lets the test read what was really stored, apart
  // from the objects under test.
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(m_rep->ConnString()));
  ASSERT_TRUE(db.Exec("insert into ostrel_node (cmp_oid, node_name, node_type_cd) values (7, 'customer', 'TBL')"))
      << db.LastError();
  // The row has just been inserted, so the highest number is its own.
  const int32_t nodeNo = std::stoi(tlytest::Scalar(db, "select max(node_no) from ostrel_node"));
  // The comparison's node, stored.
  NODE* node = new NODE(NODETYPE::RESULTSET);
  // The test keeps a reference of its own, matched by the Release at the end, so the node stays
  // valid after the comparison has let go of it.
  node->Acquire();
  m_cmp->SetNode(node);
  ASSERT_NE(m_wnd->GetNode(), nullptr);
  // The node gets the number of the stored row, which the link row is looked up by later on.
  m_wnd->GetNode()->SetNodeNoField(nodeNo);
  COstrelNodeSchedule* link = m_cmp->GetCompareSchedule();
  link->RetrieveSchedule(nodeNo);
  ASSERT_TRUE(link->IsScheduleApplicable());
  // A suspended schedule: the scheduler parks it instead of arming a worker.
  COstrelScheduler* s = COstrelScheduler::Get();
  s->RepositoryConnect();
  COstrelScheduler::Row row;
  // The quotes in the name are deliberate test data: the cell must show them unchanged after the
  // name has gone through the database.
  CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, "Nightly 'customer'");
  CDOstrelSchedule::SetCol(row.ind_sched_type_cd, row.sched_type_cd, "DLY");
  row.start_dtm = TIMESTAMP_STRUCT{2026, 1, 1, 2, 0, 0, 0};
  // In ODBC an indicator holds the length of the value or a null mark, so the size of the struct
  // marks the start time as present.
  row.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  uint64_t rowID = 0;
  const int32_t id = s->InsertSchedule(row, {}, rowID);
  ASSERT_GE(id, 0);
  // The call switches between the two states, so one call suspends the new schedule. The next line
  // makes sure of it.
  s->SuspendResume(id);
  ASSERT_TRUE(s->IsSuspended(id));

  E* cell = m_grid->GetCompareRow()->GetEditor();
  // Must exist before OnOpen is called, because OnOpen does not return until the dialog has
  // closed.
  WhenDialogShown choose([&](CDialogOstrelItemSchedule& dlg) {
    CWndOstrelItemSchedule& pane = dlg.GetPane();
    EXPECT_EQ(pane.GetComboBox()->GetCount(), 2u) << "the empty entry and the free schedule";
    pane.GetComboBox()->SetSelection(1);
    // The selection is set in code, so the event that a user's choice would send is sent by hand.
    // The pane learns of the new schedule from it.
    wxCommandEvent pick(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
    pick.SetEventObject(pane.GetComboBox());
    pick.SetInt(1);
    pane.GetComboBox()->ProcessWindowEvent(pick);
    EXPECT_TRUE(dlg.IsOKEnabled()) << "another schedule than the task's";
    // Pressing OK ends the modal loop, which lets the waiting OnOpen return the id of the chosen
    // schedule.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dlg.GetOKButton());
    dlg.GetOKButton()->ProcessWindowEvent(ok);
  });
  EXPECT_EQ(m_grid->GetCompareRow()->OnOpen(), id);
  EXPECT_TRUE(choose.m_bRan);
  EXPECT_EQ(tlytest::Scalar(db, "select sched_oid from ostrel_node_schedule where node_no = " + std::to_string(nodeNo)),
            std::to_string(id));
  EXPECT_EQ(cell->GetValue().utf8_string(), "Nightly 'customer'");
  // A suspended schedule is kept among the inactive ones, so this is where the scheduler must have
  // put it.
  EXPECT_EQ(s->GetIds(COstrelScheduler::PLACE_INACTIVE).count(id), 1u) << "handed to the scheduler";
  std::string text;
  EXPECT_TRUE(Enabled(cell, E::ID_SUSPEND, &text));
  EXPECT_EQ(text, "&Resume");
  EXPECT_TRUE(Enabled(cell, E::ID_DETACH));

  // The link row, the cell's text and the scheduler's entry must all go, and each is checked on
  // its own below.
  cell->OnDetachSchedule();
  EXPECT_EQ(tlytest::Scalar(db, "select count(*) from ostrel_node_schedule where sched_oid = " + std::to_string(id)),
            "0");
  EXPECT_EQ(cell->GetValue(), "");
  EXPECT_EQ(s->GetIds(COstrelScheduler::PLACE_INACTIVE).count(id), 0u) << "taken from the scheduler";
  EXPECT_FALSE(Enabled(cell, E::ID_DETACH));
  // The comparison drops the node before the test gives up its own reference, so it never points
  // to a node that is gone.
  m_cmp->SetNode(nullptr);
  node->Release(0);
  db.Disconnect();
}

// The repository on SQLite and on PostgreSQL; the compared sides on SQLite.
INSTANTIATE_TEST_SUITE_P(Repositories, GridCmpSchedulesTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         [](const auto& i) { return i.param == tlytest::ServerKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
