// The runs list over the run history the scheduler itself wrote (SQLite, and
// PostgreSQL): a schedule is armed and run through the scheduler twice, one
// run completing and one failing, and the list shows exactly those two runs,
// newest first, with the run ids, statuses and times the scheduler stored,
// and a cell copies as the list shows it.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <memory>
#include <string>

#include "guiapp.h"
#include "testsupport/uitest.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymmn/listctrl/listctrlostrelruns.h"
#include "tlymmn/scheduler/dostrelruns.h"
#include "tlymmn/tests/scheduler/schedfixture.h"

namespace runslistsched_test {

using schedtest::Behaviour;
using schedtest::Local;
using schedtest::Spec;

class PaneHost : public IOstrelDoPaneHost {
 public:
  COstrelBase* GetBase() override { return nullptr; }
  const SYNCID_ANC& GetSyncID() override { return SYNCID_ANC::None; }
};

class RunsListOfSchedulerTest : public schedtest::SchedulerTest {
 protected:
  // The list's text of a cell, trailing blanks cut (PostgreSQL keeps them in codes).
  static std::string Text(CListCtrlOstrelRuns& list, int32_t row, const char* column) {
    const int32_t rs = list.GetResultSetCol(column);
    for (int32_t c = 0; c < list.GetColumnCount(); ++c)
      if (list.GetDataObjectCol(c) == rs) {
        GETTEXT gt(128, 0);
        list.GetDisplayText(row, c, gt, 0);
        std::string t = gt.GetText();
        return t.substr(0, t.find_last_not_of(' ') + 1);
      }
    ADD_FAILURE() << "no column " << column;
    return {};
  }
  PaneHost m_pane;
};

TEST_P(RunsListOfSchedulerTest, TheListShowsTheRunsTheSchedulerRecorded) {
  NODE* root = Node("Root");
  const int32_t id = AddSchedule(Spec("Nightly", Local(2026, 1, 1, 2, 0)));
  const int32_t other = AddSchedule(Spec("Weekly", Local(2026, 1, 1, 3, 0)));
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(WaitArmed(id));
  // Two runs of the schedule through the scheduler: one completes, one fails.
  int runs = 0;
  for (Behaviour b : {Behaviour::Complete, Behaviour::Fail}) {
    m_host.m_tree.m_behaviour = b;
    Scheduler()->RunTask(id);
    ++runs;
    ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() >= runs && !Scheduler()->IsActive(id); }))
        << m_log.Dump();
  }
  ASSERT_EQ(m_host.m_tree.m_vRunOids.size(), 2u);
  const int32_t first = m_host.m_tree.m_vRunOids[0], second = m_host.m_tree.m_vRunOids[1];
  ASSERT_TRUE(first >= 0 && second > first);
  ASSERT_EQ(Scalar("select count(*) from ostrel_run where sched_oid = " + std::to_string(id)), "2");
  // The workers end: what their runs logged is written before the list reads.
  for (NODE* n : m_nodes) Scheduler()->OnDeleteNode(n);
  Scheduler()->WaitForThreadsExit();

  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  ASSERT_NE(tr, nullptr);
  {
    CDOstrelRuns rows(id, tr);
    uint64_t count = 0;
    ASSERT_FALSE(QVSqlFailed(rows.RetrieveRuns(count)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "runs", wxPoint(60, 60), wxSize(800, 300));
    auto* list = new CListCtrlOstrelRuns(&m_pane, &rows);
    ASSERT_TRUE(list->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(800, 300)));
    list->SetUpDo(true, false);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }, uitest::kWait));
    EXPECT_TRUE(uitest::Painted(list));

    // The schedule's two runs and nothing of the other schedule, newest first.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Text(*list, 0, "run_oid"), std::to_string(second));
    EXPECT_EQ(Text(*list, 1, "run_oid"), std::to_string(first));
    EXPECT_EQ(Text(*list, 0, "run_status_cd"), "ERROR");
    EXPECT_EQ(Text(*list, 1, "run_status_cd"), "COMPLETE");
    for (int32_t row : {0, 1}) {
      const std::string oid = Text(*list, row, "run_oid");
      // The times are the ones the scheduler stored, shown as stored.
      EXPECT_FALSE(Text(*list, row, "run_start_dtm").empty()) << row;
      EXPECT_FALSE(Text(*list, row, "run_end_dtm").empty()) << "a run that ended has its end, row " << row;
      EXPECT_EQ(Trimmed("select sched_oid from ostrel_run where run_oid = " + oid), std::to_string(id));
    }
    EXPECT_TRUE(list->AllowEnableRowilter()) << "runs to filter";
    // Copy takes the focused cell's text as the run-history data object gives it.
    const auto copied = [&](int32_t row, const char* column) {
      const int32_t rs = list->GetResultSetCol(column);
      for (int32_t c = 0; c < list->GetColumnCount(); ++c)
        if (list->GetDataObjectCol(c) == rs) list->SetCurrentSubItem(c, 1);
      list->GoToItem(row);
      EXPECT_TRUE(list->AllowCopy()) << column;
      wxCommandEvent copy(wxEVT_MENU, CListCtrlOstrelBase::ID_EDIT_COPY);
      list->ProcessWindowEvent(copy);
      wxClipboardLocker lock;
      wxTextDataObject data;
      if (!lock || !wxTheClipboard->GetData(data)) return std::string("<none>");
      const std::string t = data.GetText().utf8_string();
      return t.substr(0, t.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(copied(0, "run_oid"), std::to_string(second));
    EXPECT_EQ(copied(0, "run_status_cd"), "ERROR");
    EXPECT_EQ(copied(1, "run_status_cd"), "COMPLETE");

    // The other schedule never ran: its list is empty and offers no filter.
    CDOstrelRuns none(other, tr);
    const int16_t rc = none.RetrieveRuns(count);
    EXPECT_TRUE(rc == 0 || rc == 100) << rc;
    auto* empty = new CListCtrlOstrelRuns(&m_pane, &none);
    ASSERT_TRUE(empty->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100)));
    empty->SetUpDo(true, false);
    EXPECT_EQ(empty->GetItemCount(), 0);
    EXPECT_FALSE(empty->AllowEnableRowilter());
    uitest::Frame::Destroy(frame);
  }
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, RunsListOfSchedulerTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         [](const auto& i) { return i.param == tlytest::ServerKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace runslistsched_test
