// The data view with its property grids in the Properties pane and the
// synchronize entries of its side lists, over the sample's customer tables
// (SampleA against SampleB on SQLite, PostgreSQL against MariaDB) with the
// pair's rows in the test's repository, updates not yet allowed as for a
// new comparison: each toolbar button shows the view's own grid, a choice
// in the Updates page is stored and shown again after reopening, allowing
// updates there enables Synchronize, and a right click offers the side's
// Synchronize, Generate Sync Script and Save Pending Updates As.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "pairrows.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmprows.h"
#include "tlymcmpu/grid/propertygridcmpschedules.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "viewframe.h"

namespace cmpviewgridstest {

using samplecmp::Pair;

// The data view with the synchronize dialog answered (cancelled) and the
// save-as ends it is told of recorded.
class GridsView : public CWndOstrelCmpDBObj {
 public:
  explicit GridsView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
  bool RunSyncItemDialog(SYNCITEM_DATA& data) override {
    m_vDialogSides.push_back(int(data.GetFlags() & 1));
    return false;
  }
  void OnSaveAsEnded(intptr_t result) override {
    m_vSaveAsEnds.push_back(result);
    CWndOstrelCmpDBObj::OnSaveAsEnded(result);
  }
  std::vector<int> m_vDialogSides;
  std::vector<intptr_t> m_vSaveAsEnds;
};

class CmpViewGridsTest : public samplecmp::SampleCmpTest, public ::testing::WithParamInterface<Pair> {
 protected:
  void SetUp() override {
    SampleCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Compare(GetParam(), "customer");
    if (HasFatalFailure() || IsSkipped()) return;
    // A new pair: no side has chosen whether it takes updates.
    pairrows::Store(m_rdb, m_rep->ConnString(), "null");
    if (HasFatalFailure()) return;
    pairrows::Bind(m_node, m_cmp.get());
    if (HasFatalFailure()) return;
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return qvmb::IDNO;
    });
    RegisterPropertiesToolbar();
    m_frame = std::make_unique<uitest::Frame>(wxSize(360, 640));
    m_pane = CWndOstrelPropertyPane::Make(m_frame->panel());
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(0, 0, 360, 640);
    OpenView();
  }
  void TearDown() override {
    m_view.Close();
    m_frame.reset();
    plt::SetMessageBoxHandler(nullptr);
    m_node.reset();
    m_rdb.Disconnect();
    SampleCmpTest::TearDown();
  }
  bool Ready() const { return m_node != nullptr && m_view && !HasFatalFailure() && !IsSkipped(); }
  // The view in its frame, its grids handed to the test's pane.
  void OpenView() {
    ASSERT_TRUE(m_view.Open(static_cast<COstrelCmpDyn*>(m_cmp.get()), wxSize(800, 500)));
    m_view->SetPropertyPane(m_pane);
    ASSERT_TRUE(m_view->CreateGrids());
    CQVMsg::Get().ProcessLastMessage("OpenView", nullptr);
  }
  // A button of the pane's toolbar, as a click sends it.
  void ClickToolbar(const PROPERTIES_TYPE& type) {
    wxCommandEvent click(wxEVT_MENU, int(type.GetCmdID()));
    click.SetEventObject(m_pane);
    m_pane->ProcessWindowEvent(click);
  }
  std::string Xref(const std::string& column) {
    return tlytest::Scalar(m_rdb, "select " + column + " from ostrel_resultset_xref where rs_oid = 2");
  }
  static std::string Selected(const CQVComboBoxGrid* box) {
    return box->GetSelection() < 0 ? std::string() : box->GetItemText(box->GetSelection());
  }
  static void Choose(CQVComboBoxGrid* box, const std::string& text) { pairrows::Choose(box, text); }
  COstrelSvcGridUpdate& UpdSide(int side) { return *m_view->GetGridCmpUpdates()->GetSvc(side); }
  // The side list's context menu as a right click prepares it, its entries'
  // states asked of the list.
  std::unique_ptr<wxMenu> ContextMenu(int side) {
    CListCtrlOstrelCmpDyn* list = m_view->GetList(side);
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
    if (!menu) return menu;
    SetPopupMenu(menu.get(), true);
    list->OnPrePopupMenu(menu.get());
    menu->UpdateUI(list);
    return menu;
  }
  static std::vector<int> Ids(const wxMenu& menu, size_t from, size_t count) {
    std::vector<int> out;
    for (size_t i = from; i < from + count && i < menu.GetMenuItemCount(); ++i) {
      const wxMenuItem* item = menu.FindItemByPosition(i);
      out.push_back(item->IsSeparator() ? 0 : item->IsSubMenu() ? -1 : item->GetId());
    }
    return out;
  }
  static size_t At(const wxMenu& menu, int id) {
    size_t at = size_t(-1);
    menu.FindChildItem(id, &at);
    return at;
  }
  static bool Enabled(const wxMenu& menu, int id) {
    const wxMenuItem* item = menu.FindItem(id);
    return item && item->IsEnabled();
  }

  tlytest::OdbcConn m_rdb;
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelPropertyPane* m_pane = nullptr;
  cmpviewtest::ViewFrame<GridsView> m_view;
  std::vector<std::string> m_boxes;
};

TEST_P(CmpViewGridsTest, EachToolbarButtonShowsTheViewsOwnGridAndClosingGivesThePlaceholdersBack) {
  if (!Ready()) return;
  struct Case {
    const PROPERTIES_TYPE* type;
    CWndOstrelPropertyGrid* grid;
    int id;
  } cases[] = {{&PROPERTIES_TYPE::UPDATE, m_view->GetWndGridCmpUpd(), 795},
               {&PROPERTIES_TYPE::Schedules, m_view->GetWndGridCmpSchedules(), 1411},
               {&PROPERTIES_TYPE::ROWS, m_view->GetWndGridCmpRows(), 814},
               {&PROPERTIES_TYPE::Advanced, m_view->GetWndGridCmpAdvanced(), 1373},
               {&PROPERTIES_TYPE::MAIN, m_view->GetWndGridCmpMain(), 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->GetDisplayName());
    ASSERT_NE(c.grid, nullptr);
    EXPECT_NE(c.grid, m_pane->GetPlaceholder(*c.type));
    ClickToolbar(*c.type);
    EXPECT_EQ(m_pane->GetCurrent(), c.grid);
    EXPECT_TRUE(PumpUntil([&] { return c.grid->IsShownOnScreen(); }, uitest::kWait));
    EXPECT_EQ(c.grid->GetId(), c.id);
    EXPECT_EQ(&c.grid->GetPropertiesType(), c.type);
  }
  EXPECT_NE(m_view->GetGridCmpAdvancedPage()->GetInline(), nullptr) << "the advanced grid has its inline rows";
  EXPECT_EQ(m_view->GetGridCmpAdvancedPage()->GetCmpTree(), nullptr) << "one comparison, no tree";
  EXPECT_EQ(m_view->GetGridCmpUpdates()->GetTree(), nullptr);
  // Gone with the view, each kind shows the pane's own placeholder again.
  m_view.Close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->GetDisplayName());
    ClickToolbar(*c.type);
    EXPECT_EQ(m_pane->GetCurrent(), m_pane->GetPlaceholder(*c.type));
  }
}

TEST_P(CmpViewGridsTest, AllowingUpdatesInTheUpdatesPageEnablesSynchronizeAndIsShownAgainAfterReopening) {
  if (!Ready()) return;
  // A new comparison takes no updates until a side allows them.
  EXPECT_EQ(Xref("upd_ind"), "<null>");
  for (int side : {0, 1}) EXPECT_FALSE(m_view->OnUpdateSynchronize(side, true).m_bEnabled) << side;
  ClickToolbar(PROPERTIES_TYPE::UPDATE);
  CQVComboBoxGrid* allow = UpdSide(1).GetAllowUpdatesBox();
  ASSERT_NE(allow, nullptr);
  EXPECT_TRUE(allow->IsEnabled()) << "the page is where updates are turned on";
  Choose(allow, "Yes");
  EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0]);
  EXPECT_EQ(Xref("upd_ind"), "1");
  EXPECT_TRUE(m_view->OnUpdateSynchronize(1, true).m_bEnabled);
  EXPECT_FALSE(m_view->OnUpdateSynchronize(0, true).m_bEnabled) << "side 0 still takes none";

  // Reopened over the stored rows, the page shows the stored choice.
  m_view.Close();
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  OpenView();
  ASSERT_TRUE(Ready());
  ClickToolbar(PROPERTIES_TYPE::UPDATE);
  EXPECT_EQ(Selected(UpdSide(1).GetAllowUpdatesBox()), "Yes");
  EXPECT_TRUE(m_view->OnUpdateSynchronize(1, true).m_bEnabled);

  // Stored elsewhere and announced by the engine's notice, the page follows.
  ASSERT_TRUE(m_rdb.Exec("update ostrel_resultset_xref set upd_ind = 0 where rs_oid = 2"));
  m_cmp->ClearNotifyWindow();
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  m_cmp->SetNotifyWindow(m_view.get());
  EXPECT_EQ(Selected(UpdSide(1).GetAllowUpdatesBox()), "Yes") << "not yet told";
  plt::SendMessage(m_view->GetSafeHwnd(), cmpnotify::kUpdateRefreshed, 0, 0);
  // The page refreshes on its next idle pass.
  EXPECT_TRUE(PumpUntil(
      [&] {
        wxTheApp->ProcessIdle();
        return Selected(UpdSide(1).GetAllowUpdatesBox()) == "No";
      },
      uitest::kWait))
      << Selected(UpdSide(1).GetAllowUpdatesBox());
  EXPECT_FALSE(m_view->OnUpdateSynchronize(1, true).m_bEnabled);
}

// The Updates page asks the sides' facts on every idle pass. As the
// comparison's root answers, a side's data source is its pool's description,
// which holds no connection of its own: the page asks the pool instead, and
// the idle passes log no error.
TEST_P(CmpViewGridsTest, TheUpdatesPageOnIdleLogsNoErrorForASideWithoutAnOpenConnection) {
  if (!Ready()) return;
  for (int s : {0, 1}) {
    ASSERT_NE(m_fcd.m_pPool[s], nullptr);
    m_fcd.m_pTr[s] = m_fcd.m_pPool[s]->GetDs();
    ASSERT_NE(m_fcd.m_pTr[s], nullptr);
  }
  ClickToolbar(PROPERTIES_TYPE::UPDATE);
  Choose(UpdSide(1).GetAllowUpdatesBox(), "Yes");
  ASSERT_EQ(Xref("upd_ind"), "1");
  tlytest::HubCapture hub;
  int passes = 0;
  EXPECT_TRUE(PumpUntil(
      [&] {
        wxTheApp->ProcessIdle();
        return ++passes >= 20;
      },
      uitest::kWait));
  EXPECT_EQ(hub->Count(LOGTYPE::ERR), 0u) << hub->Dump();
  EXPECT_TRUE(m_view->GetWndGridCmpUpd()->IsShownOnScreen());
  for (int s : {0, 1}) m_fcd.m_pTr[s] = nullptr;
}

TEST_P(CmpViewGridsTest, ARightClickOffersTheSidesSynchronizeEntriesEnabledAsTheViewSays) {
  if (!Ready()) return;
  ClickToolbar(PROPERTIES_TYPE::UPDATE);
  Choose(UpdSide(1).GetAllowUpdatesBox(), "Yes");
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    std::unique_ptr<wxMenu> menu = ContextMenu(side);
    ASSERT_NE(menu, nullptr);
    const size_t sync = At(*menu, 1511);
    ASSERT_NE(sync, size_t(-1));
    // Synchronize, Generate Sync Script, a separator, this side's row sync,
    // undo, the clear-pending submenu, a separator, then Copy.
    EXPECT_EQ(Ids(*menu, sync, 8), (std::vector<int>{1511, 1407, 0, side == 0 ? 786 : 785, 790, -1, 0, 57634}));
    EXPECT_EQ(menu->FindItem(side == 0 ? 785 : 786), nullptr) << "only this side's direction";
    // Refresh and Clear Comparison before Save Rows As, Save Pending Updates As after it.
    const size_t rows = At(*menu, 1409);
    ASSERT_NE(rows, size_t(-1));
    EXPECT_EQ(Ids(*menu, rows - 3, 5), (std::vector<int>{784, 1519, 0, 1409, 1411}));
    EXPECT_EQ(Ids(*menu, At(*menu, 57642) + 2, 2), (std::vector<int>{0, 723}));
    // Side 1 allows updates, side 0 does not.
    EXPECT_EQ(Enabled(*menu, 1511), side == 1);
    EXPECT_EQ(Enabled(*menu, 1407), m_view->OnUpdateGenerateSyncScript(side, true).m_bEnabled);
    EXPECT_EQ(Enabled(*menu, 1411), m_view->OnUpdateSaveUpdatesAs(side, true).m_bEnabled);
    EXPECT_EQ(menu->FindItem(1511)->GetItemLabel().utf8_string(), m_view->OnUpdateSynchronize(side, true).m_strText);
    for (int greyed : {785, 786, 796, 1515, 1516, 1517, 723})
      if (menu->FindItem(greyed)) EXPECT_FALSE(Enabled(*menu, greyed)) << greyed;
  }
  // The list's Synchronize is the view's for the list's own side.
  wxCommandEvent cmd(wxEVT_MENU, 1511);
  cmd.SetEventObject(m_view->GetList(1));
  m_view->GetList(1)->ProcessWindowEvent(cmd);
  EXPECT_EQ(m_view->m_vDialogSides, std::vector<int>{1});
  // A side that takes no updates is refused by the view, with no dialog.
  cmd.SetEventObject(m_view->GetList(0));
  m_view->GetList(0)->ProcessWindowEvent(cmd);
  EXPECT_EQ(m_view->m_vDialogSides, std::vector<int>{1});
}

TEST_P(CmpViewGridsTest, ClearPendingUpdatesTakesOnlyThisSidesChangesOfTheChosenKind) {
  if (!Ready()) return;
  QueueInsert(uint64_t(ItemOf(5)), 1);
  ASSERT_EQ(m_cmp->GetPendingInsertCount(1), 1u);
  struct Case {
    int side, id;
    bool enabled;
  } cases[] = {{0, 796, false}, {0, 1516, false}, {1, 796, true}, {1, 1515, false}, {1, 1516, true}, {1, 1517, false}};
  for (const Case& c : cases) {
    std::unique_ptr<wxMenu> menu = ContextMenu(c.side);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Enabled(*menu, c.id), c.enabled) << c.side << " " << c.id;
  }
  // Deletes and the other side leave the insert queued; Inserts takes it.
  for (auto [side, id] : {std::pair{1, 1515}, std::pair{0, 796}}) {
    wxCommandEvent cmd(wxEVT_MENU, id);
    m_view->GetList(side)->ProcessWindowEvent(cmd);
  }
  EXPECT_EQ(m_cmp->GetPendingInsertCount(1), 1u);
  wxCommandEvent inserts(wxEVT_MENU, 1516);
  m_view->GetList(1)->ProcessWindowEvent(inserts);
  EXPECT_EQ(m_cmp->GetPendingInsertCount(1), 0u);
  EXPECT_FALSE(Enabled(*ContextMenu(1), 796)) << "nothing left to clear";
}

TEST_P(CmpViewGridsTest, RefreshFromTheContextMenuReadsTheComparisonAgainAndRetrievesIt) {
  if (!Ready()) return;
  ASSERT_TRUE(m_cmp->IsRetrieved());
  ASSERT_TRUE(Enabled(*ContextMenu(0), 784));
  // Rows added on side 1 since the comparison show once it is refreshed.
  ASSERT_TRUE(m_db[1].Exec("insert into " + m_table[1] + " (id, name, city, email) values (90, 'New', 'X', 'n@x')"));
  const uint64_t before = m_cmp->GetItemCount();
  wxCommandEvent cmd(wxEVT_MENU, 784);
  m_view->GetList(0)->ProcessWindowEvent(cmd);
  EXPECT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return !m_cmp->IsActive() && !m_cmp->IsSetActive() && m_cmp->IsRetrieved() &&
               m_cmp->GetItemCount() == before + 1;
      },
      30000))
      << m_cmp->GetItemCount();
}

TEST_P(CmpViewGridsTest, MenusWithoutTheirAnchorsGetNoSynchronizeOrRefreshEntries) {
  if (!Ready()) return;
  CListCtrlOstrelCmpDyn* list = m_view->GetList(0);
  list->InsertSyncMenuItem(nullptr);
  list->InsertRefreshMenuItem(nullptr);
  wxMenu bare;
  bare.Append(1234, "Open Item");
  list->InsertSyncMenuItem(&bare);
  list->InsertRefreshMenuItem(&bare);
  EXPECT_EQ(bare.GetMenuItemCount(), 1u) << "no copy entry and no save-rows-as entry: nothing added";
}

TEST_P(CmpViewGridsTest, ASaveAsEndPassesTheWorkersResultOn) {
  if (!Ready()) return;
  // The engine's save-as worker ends with its result first, nothing after.
  plt::SendMessage(m_view->GetSafeHwnd(), cmpnotify::kSaveAsEnd, uintptr_t(7), 0);
  EXPECT_EQ(m_view->m_vSaveAsEnds, std::vector<intptr_t>{7});
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpViewGridsTest, ::testing::Values(Pair::Sqlite, Pair::PgMaria),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

}  // namespace cmpviewgridstest
