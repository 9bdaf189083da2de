// The new-comparison dialog on the display: each side connects on a worker
// while the dialog stays usable, OK waits for both, and whatever the user
// does, no pool is left held that the opener does not get: the servers see
// no connection of a side the dialog gave back.
#include <gtest/gtest.h>
#include <wx/vlbox.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/listpoolfixture.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymmn/app/headlessframe.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogaddcmproot.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {

using tlytest::ServerKind;

class AddCmpRootTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    pooltest::ListPoolFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The sides: database files for SQLite; on a server a database of the
    // test's own under two names, so that the server counts the sessions of
    // this test alone while other tests use the server too.
    if (GetParam() != ServerKind::SQLite) {
      const std::string server = tlytest::TestServer(GetParam()).ConnString();
      ASSERT_TRUE(m_server.Connect(server));
      m_database = tlytest::UniqueName("tlyadd_");
      ASSERT_TRUE(m_server.Exec("create database " + m_database)) << m_server.LastError();
      m_sideConn = tlytest::TestRepository::WithDatabase(server, m_database);
    }
    for (int i = 0; i < 2; ++i) {
      std::string conn;
      if (GetParam() == ServerKind::SQLite) {
        m_files[i] = std::make_unique<tlytest::TempSqlite>();
        conn = m_files[i]->ConnString();
      } else {
        conn = m_sideConn;
      }
      m_entries[i] = Store(conn, i == 0 ? "Left" : "Right");
    }
    // The fixture's own pool on the compared source is given back: only the
    // dialog's sessions are left to count.
    COstrelComFcd::Get()->ReleaseDsPoolList(m_pool);
    m_pool = nullptr;
    m_nBaseline = Sessions();
  }
  void TearDown() override {
    m_dlg.reset();
    for (COstrelDsPoolList*& pool : m_pools)
      if (pool) COstrelComFcd::Get()->ReleaseDsPoolList(pool);
    if (!m_database.empty())
      m_server.Exec("drop database if exists " + m_database +
                    (GetParam() == ServerKind::PostgreSQL ? " with (force)" : ""));
    m_server.Disconnect();
    pooltest::ListPoolFixture::TearDown();
  }
  void Open() {
    m_dlg = std::make_unique<CDialogAddCmpRoot>(m_pools, nullptr);
    m_dlg->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetCombo(1)->GetCount() >= 3; }, 5000));
  }
  static void Choose(CDialogAddCmpRoot& dlg, int side, uint32_t entry) {
    CComboBoxExDs* combo = dlg.GetCombo(side);
    combo->SetCurSel(combo->GetIndex(int(entry)));
    dlg.StartConnect(side);
  }
  void Choose(int side, uint32_t entry) { Choose(*m_dlg, side, entry); }
  static bool WaitIdle(CDialogAddCmpRoot& dlg) {
    return PumpUntil([&] { return dlg.GetRunningCount() == 0; }, 60000);
  }
  bool WaitIdle() { return WaitIdle(*m_dlg); }
  // Opens the dialog and chooses the left side as a person does with the
  // keys, the focus in its box; returns once the box is disabled for the
  // connect (or the connect has already ended).
  void ChooseWithTheFocus(CComboBoxExDs* (&combo)[2]) {
    Open();
    m_dlg->Raise();
    combo[0] = m_dlg->GetCombo(0);
    combo[1] = m_dlg->GetCombo(1);
    combo[0]->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == combo[0]; }, 5000))
        << "the dialog never had the focus";
    Choose(0, m_entries[0]);
    ASSERT_TRUE(PumpUntil([&] { return !combo[0]->IsEnabled(); }, 5000) || !m_dlg->IsConnecting(0));
  }
  static bool Held(uint32_t entry) { return COstrelComFcd::Get()->IsConnectedList(entry); }
  // The sessions on the sides' database besides the test's own (the
  // repository has a database of its own); -1 for SQLite.
  int Sessions() {
    switch (GetParam()) {
      case ServerKind::PostgreSQL:
        return std::stoi(tlytest::Scalar(
            m_server, "select count(*) from pg_stat_activity where datname = '" + m_database + "'"));
      case ServerKind::MariaDB:
        return std::stoi(tlytest::Scalar(
            m_server, "select count(*) from information_schema.processlist where db = '" + m_database + "'"));
      default:
        return -1;
    }
  }
  // The server closes a session a little after the client went: waited for.
  // Sessions of earlier tests may still be closing at the start.
  void ExpectBaselineSessions() {
    if (GetParam() == ServerKind::SQLite) return;
    EXPECT_TRUE(PumpUntil([&] { return Sessions() <= m_nBaseline; }, 10000))
        << Sessions() << " sessions, " << m_nBaseline << " before";
  }

  COstrelDsPoolList* m_pools[2] = {nullptr, nullptr};
  std::unique_ptr<tlytest::TempSqlite> m_files[2];
  uint32_t m_entries[2] = {0, 0};
  std::unique_ptr<CDialogAddCmpRoot> m_dlg;
  tlytest::OdbcConn m_server;
  std::string m_database;  // the sides' database on a server
  std::string m_sideConn;
  int m_nBaseline = -1;
};

TEST_P(AddCmpRootTest, OkWaitsForBothSidesAndHandsOverTheirPools) {
  Open();
  EXPECT_FALSE(m_dlg->CanOK());
  Choose(0, m_entries[0]);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(m_dlg->IsSideConnected(0));
  EXPECT_FALSE(m_dlg->CanOK());
  // OK before both sides connected does nothing.
  m_dlg->OnOK();
  EXPECT_TRUE(m_dlg->IsShown());
  Choose(1, m_entries[1]);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(m_dlg->CanOK());
  if (GetParam() != ServerKind::SQLite) {
    EXPECT_GT(Sessions(), m_nBaseline);
  }
  m_dlg->OnOK();
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_OK);
  EXPECT_EQ(m_dlg->GetChosenEntry(0), int(m_entries[0]));
  EXPECT_EQ(m_dlg->GetChosenEntry(1), int(m_entries[1]));
  ASSERT_NE(m_pools[0], nullptr);
  ASSERT_NE(m_pools[1], nullptr);
  EXPECT_TRUE(m_pools[0]->IsConnected() && m_pools[1]->IsConnected());
}

TEST_P(AddCmpRootTest, CancelReleasesBothSides) {
  Open();
  Choose(0, m_entries[0]);
  Choose(1, m_entries[1]);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Held(m_entries[0]) && Held(m_entries[1]));
  if (GetParam() != ServerKind::SQLite) {
    EXPECT_GT(Sessions(), m_nBaseline);
  }
  m_dlg->OnCancel();
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_CANCEL);
  EXPECT_EQ(m_pools[0], nullptr);
  EXPECT_EQ(m_pools[1], nullptr);
  EXPECT_FALSE(Held(m_entries[0]));
  EXPECT_FALSE(Held(m_entries[1]));
  ExpectBaselineSessions();
}

// A side's combo box is disabled while it connects, which takes the focus
// off it; it has the focus again when the connect ends, so that a person
// choosing with the keys goes on where they were. A combo box that did not
// have the focus does not take it.
TEST_P(AddCmpRootTest, TheFocusComesBackToTheComboBoxWhoseSideConnected) {
  CComboBoxExDs* combo[2] = {nullptr, nullptr};
  ASSERT_NO_FATAL_FAILURE(ChooseWithTheFocus(combo));
  ASSERT_TRUE(WaitIdle());
  m_dlg->OnKickIdle(0, 0);
  EXPECT_TRUE(combo[0]->IsEnabled());
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == combo[0]; }, 5000));
  // The other side connects while the focus stays on the first one.
  Choose(1, m_entries[1]);
  ASSERT_TRUE(WaitIdle());
  m_dlg->OnKickIdle(0, 0);
  EXPECT_TRUE(combo[1]->IsEnabled());
  EXPECT_EQ(wxWindow::FindFocus(), combo[0]);
  m_dlg->OnCancel();
}

// A person who chose one side with the keys and, while it connects, opens
// the other side's list keeps that list open and as it was when the connect
// ends: the focus stays with it, and the lists take the connected data
// source's new place only once the open one is put away.
TEST_P(AddCmpRootTest, AListOpenWhileTheOtherSideConnectsStaysOpen) {
  CComboBoxExDs* combo[2] = {nullptr, nullptr};
  ASSERT_NO_FATAL_FAILURE(ChooseWithTheFocus(combo));
  // The first side's box is disabled for its connect, which took the focus
  // off it, and the other's list is opened then.
  combo[1]->Popup();
  ASSERT_TRUE(PumpUntil([&] { return combo[1]->IsPopupShown(); }, 5000)) << "the list never dropped";
  auto* list = dynamic_cast<wxVListBox*>(combo[1]->GetPopupControl()->GetControl());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return list->IsShownOnScreen(); }, 5000));
  const wxSize dropped = list->GetScreenRect().GetSize();
  const size_t items = list->GetItemCount();
  ASSERT_GT(dropped.y, int(items) * 10) << "the list dropped too small to show its " << items << " items";
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(m_dlg->IsSideConnected(0));
  // What the end of the connect sent the dialog is all handled by now, and
  // the dialog has updated its controls as it does when idle.
  PumpUntil([] { return false; }, 500);
  m_dlg->OnKickIdle(0, 0);
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(combo[1]->IsPopupShown()) << "the end of the other side's connect put the list away";
  EXPECT_TRUE(list->IsShownOnScreen());
  EXPECT_NE(wxWindow::FindFocus(), combo[0]) << "the first side took the focus from the open list";
  EXPECT_EQ(list->GetItemCount(), items);
  EXPECT_EQ(list->GetScreenRect().GetSize(), dropped) << "the open list changed its size";
  combo[1]->Dismiss();
  ASSERT_TRUE(PumpUntil([&] { return !combo[1]->IsPopupShown(); }, 5000));
  // Put away, the list shows the connected data source first.
  ASSERT_TRUE(PumpUntil([&] { return combo[1]->GetCount() > 0 && combo[1]->GetItemData(0) == m_entries[0]; }, 5000));
  EXPECT_EQ(combo[0]->GetCurEntry(), int(m_entries[0]));
  m_dlg->OnCancel();
}

// Stop while a side connects: the side is usable again at once, its attempt
// ends without filling the side and shows nothing, and what it connected
// goes back; Cancel then leaves no session on the server.
TEST_P(AddCmpRootTest, StopAndCancelLeaveNoSession) {
  Open();
  Choose(0, m_entries[0]);
  Choose(1, m_entries[1]);
  m_dlg->StopConnect(0);
  m_dlg->StopConnect(1);
  EXPECT_FALSE(m_dlg->IsConnecting(0));
  EXPECT_FALSE(m_dlg->IsConnecting(1));
  m_dlg->OnKickIdle(0, 0);
  EXPECT_TRUE(m_dlg->GetCombo(0)->IsEnabled());
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(m_pools[0], nullptr);
  EXPECT_EQ(m_pools[1], nullptr);
  EXPECT_FALSE(m_dlg->CanOK());
  EXPECT_FALSE(Held(m_entries[0]));
  EXPECT_FALSE(Held(m_entries[1]));
  m_dlg->OnCancel();
  ExpectBaselineSessions();
}

// Another choice for a side gives back what the side held; an attempt
// stopped or replaced never fills the side's slot, whenever it ends.
TEST_P(AddCmpRootTest, OnlyTheSidesCurrentAttemptIsAdopted) {
  Open();
  Choose(0, m_entries[0]);
  Choose(1, m_entries[1]);
  ASSERT_TRUE(WaitIdle());
  // The left side now takes the right one's data source too.
  Choose(0, m_entries[1]);
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Held(m_entries[0]));
  ASSERT_NE(m_pools[0], nullptr);
  EXPECT_EQ(m_pools[0]->GetEntry().m_nEntry, m_entries[1]);
  // Stopped at once, then another choice: only the last one counts.
  Choose(0, m_entries[0]);
  m_dlg->StopConnect(0);
  Choose(0, m_nEntry);
  ASSERT_TRUE(WaitIdle());
  ASSERT_NE(m_pools[0], nullptr);
  EXPECT_EQ(m_pools[0]->GetEntry().m_nEntry, m_nEntry);
  EXPECT_FALSE(Held(m_entries[0]));
  EXPECT_EQ(m_dlg->GetChosenEntry(0), int(m_nEntry));
  m_dlg->OnCancel();
  ExpectBaselineSessions();
}

// The whole command: the dialog run modal by the application facade, both
// sides chosen and OK pressed; the workspace gains the root, and the
// repository holds its folders.
TEST_P(AddCmpRootTest, OkAddsARootWithItsFoldersToTheWorkspace) {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  CHeadlessTree tree;
  COstrelWorkSpace workspaces;
  app->SetCommandLineRun(0);
  app->SetWorkSpaceList(&workspaces);
  app->SetTree(&tree);
  COstrelCmpRootFcd::SetTreeWindow(&tree);
  app->SetFcdFactory([] { return new COstrelCmpRootFcd; });
  auto frame = std::make_unique<CHeadlessFrame>(nullptr, nullptr);
  frame->SetTreeWnd(tree.GetSafeHwnd());
  ASSERT_EQ(app->RestoreWorkSpace(false), 0);

  CAddCmpRootDlgUI ui(nullptr);
  bool drove = false;
  ui.SetOnShown([&](CDialogAddCmpRoot& dlg) {
    Choose(dlg, 0, m_entries[0]);
    Choose(dlg, 1, m_entries[1]);
    drove = WaitIdle(dlg) && dlg.CanOK();
    dlg.OnOK();
    if (!drove) dlg.OnCancel();
  });
  app->SetAddCmpRootDlg(&ui);
  NODE* root = app->AddDBMSComparison();
  app->SetAddCmpRootDlg(nullptr);
  EXPECT_TRUE(drove);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetDsEntry(0), int32_t(m_entries[0]));
  EXPECT_EQ(root->GetDsEntry(1), int32_t(m_entries[1]));
  std::vector<NODE*> children;
  ASSERT_TRUE(PumpUntil(
      [&] {
        app->OnIdle(0);
        if (root->IsCmpRootOpening() || root->GetActiveType().IsActive()) return false;
        tree.GetChildren(root, children);
        return !children.empty();
      },
      60000));
  std::vector<std::string> names;
  for (NODE* child : children) names.push_back(child->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Tables", "Views", "My Comparisons"}));
  // The repository holds the three folders under one parent, the root's.
  EXPECT_EQ(Scalar("select count(*) from ostrel_node where node_name in ('Tables', 'Views', 'My Comparisons') and "
                   "parent_node_no = (select parent_node_no from ostrel_node where node_name = 'My Comparisons')"),
            "3");

  app->CloseWorkSpace();
  ASSERT_TRUE(PumpUntil(
      [&] {
        app->OnIdle(0);
        return app->GetUICloseCount() == 0;
      },
      60000));
  COstrelCmpRootFcd::SetTreeWindow(nullptr);
  app->SetTree(nullptr);
  app->SetWorkSpaceList(nullptr);
  frame.reset();
  COstrelAppFcd::DestroyInstance();
}

INSTANTIATE_TEST_SUITE_P(Products, AddCmpRootTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
