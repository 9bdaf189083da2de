// The runs list over the run history of a real repository (SQLite, and
// PostgreSQL): one column per run column, the rows the run-history data
// object read, cell texts and file names from that data object, no counters,
// and a row filter only when there are runs.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>

#include "guiapp.h"
#include "testsupport/dsfixture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/testrepository.h"
#include "testsupport/uitest.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymmn/listctrl/listctrlostrelruns.h"
#include "tlymmn/tabs/wndostrelruns.h"

namespace runslist_test {

class PaneHost : public IOstrelDoPaneHost {
 public:
  COstrelBase* GetBase() override { return nullptr; }
  const SYNCID_ANC& GetSyncID() override { return SYNCID_ANC::None; }
};

class RunsListTest : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    m_tr = COstrelComFcd::Get()->AcquireRepository(0);
    ASSERT_NE(m_tr, nullptr);
  }
  void TearDown() override {
    if (m_tr) COstrelComFcd::Get()->ReleaseRepository(m_tr, 0);
    m_db.Disconnect();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }
  void AddRun(int32_t sched, const char* status, const char* day) {
    ASSERT_TRUE(m_db.Exec(std::string("insert into ostrel_run (node_no, sync_cd, task_type_cd, sched_oid, "
                                      "run_status_cd, run_start_dtm) values (1, 'CMPTREE', 'CMP', ") +
                          std::to_string(sched) + ", '" + status + "', '" + day + "')"))
        << m_db.LastError();
  }
  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  COstrelDsRepository* m_tr = nullptr;
  PaneHost m_host;
};

TEST_P(RunsListTest, TheRunsOfAScheduleWithTheirTextsAndNoCounters) {
  AddRun(7, "COMPLETE", "2026-01-02 03:04:05");
  AddRun(7, "FAILED", "2026-01-03 03:04:05");
  AddRun(8, "COMPLETE", "2026-01-04 03:04:05");
  CDOstrelRuns runs(7, m_tr);
  uint64_t count = 0;
  ASSERT_FALSE(QVSqlFailed(runs.RetrieveRuns(count)));
  ASSERT_EQ(runs.GetBaseCount(), 2u);

  auto* frame = new wxFrame(nullptr, wxID_ANY, "runs", wxPoint(60, 60), wxSize(700, 300));
  auto* list = new CListCtrlOstrelRuns(&m_host, &runs);
  ASSERT_TRUE(list->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(700, 300)));
  list->SetUpDo(true, false);
  frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }, uitest::kWait));
  EXPECT_TRUE(uitest::Painted(list));

  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(size_t(list->GetColumnCount()), runs.GetColumns().size()) << "one column per run column";
  const int32_t status = list->GetResultSetCol("run_status_cd");
  ASSERT_GE(status, 0);
  int32_t shown = -1;
  for (int32_t c = 0; c < list->GetColumnCount(); ++c)
    if (list->GetDataObjectCol(c) == status) shown = c;
  ASSERT_GE(shown, 0);
  // Newest first, as the data object reads them; the text is the stored
  // value (a fixed-length code: PostgreSQL keeps its trailing blanks).
  GETTEXT gt(64, 0);
  auto text = [&](int32_t row) {
    list->GetDisplayText(row, shown, gt, 0);
    std::string t = gt.GetText();
    return t.substr(0, t.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(text(0), "FAILED");
  EXPECT_EQ(text(1), "COMPLETE");
  std::string name;
  EXPECT_STREQ(list->GetSaveAsFileName(name), "ostrel_run");
  // No counters and no stored widths.
  for (int32_t c = 0; c < list->GetColumnCount(); ++c) {
    int64_t state = 0;
    EXPECT_EQ(list->GetSubCounterValue(c, state), 0);
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(list->IsSubCounter(c));
    EXPECT_EQ(list->GetDisplayWidth(c), 0.0);
  }
  EXPECT_EQ(list->GetMenuResourceID(), 1450);
  EXPECT_NE(list->GetSvcPane(), nullptr);
  EXPECT_TRUE(list->AllowEnableRowilter());
  EXPECT_TRUE(list->AllowColumnResize());

  // A schedule without runs: nothing to filter.
  CDOstrelRuns none(99, m_tr);
  const int16_t rc = none.RetrieveRuns(count);
  EXPECT_TRUE(rc == 0 || rc == 100) << rc;  // no rows: no data
  auto* empty = new CListCtrlOstrelRuns(&m_host, &none);
  ASSERT_TRUE(empty->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100)));
  empty->SetUpDo(true, false);
  EXPECT_EQ(empty->GetItemCount(), 0);
  EXPECT_FALSE(empty->AllowEnableRowilter());
  uitest::Frame::Destroy(frame);
}

// A list that never got its window still gives its header back.
TEST_P(RunsListTest, AListWithoutAWindowFreesItsHeader) {
  CDOstrelRuns runs(1, m_tr);
  auto* list = new CListCtrlOstrelRuns(&m_host, &runs);
  EXPECT_NE(list->GetHeaderRuns(), nullptr);
  delete list;
}

// The runs pane over a run-history item: its list is its default focus and
// shows the schedule's runs once read; a pane that never got its window
// still frees its list.
TEST_P(RunsListTest, TheRunsPaneShowsTheRunsOfItsItem) {
  AddRun(7, "COMPLETE", "2026-01-02 03:04:05");
  AddRun(7, "CANCELED", "2026-01-03 03:04:05");
  AddRun(8, "COMPLETE", "2026-01-04 03:04:05");
  COstrelRuns item(nullptr, 7);
  {
    CWndOstrelRuns unmade(&item);
    EXPECT_EQ(unmade.GetRuns(), &item);
    EXPECT_EQ(unmade.GetDefaultFocus(), nullptr) << "no window yet";
  }
  uint64_t count = 0;
  ASSERT_FALSE(QVSqlFailed(item.RetrieveRuns(m_tr, count)));
  EXPECT_EQ(item.GetItemCountBase(), 2u);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "runs pane", wxPoint(60, 60), wxSize(700, 300));
  auto* pane = new CWndOstrelRuns(&item);
  EXPECT_EQ(pane->GetCreateOnDemandID(), 809);
  EXPECT_TRUE(pane->GetItemType() == MAIN_VIEW::Items);
  ASSERT_TRUE(pane->CreateOnDemand(frame, wxRect(0, 0, 700, 300)));
  pane->Show();
  frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return pane->GetList()->IsShownOnScreen(); }, uitest::kWait));
  EXPECT_EQ(pane->GetList()->GetId(), CWndOstrelRuns::ID_LIST);
  EXPECT_EQ(pane->GetDefaultFocus(), pane->GetList());
  EXPECT_EQ(pane->GetListDo(), pane->GetList());
  EXPECT_EQ(pane->GetListT(), pane->GetList());
  EXPECT_EQ(pane->GetList()->GetItemCount(), 2);
  EXPECT_EQ(pane->GetBase(), &item);
  delete pane;
  uitest::Frame::Destroy(frame);
}

INSTANTIATE_TEST_SUITE_P(Repositories, RunsListTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         [](const auto& i) { return i.param == tlytest::ServerKind::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace runslist_test
