// The data view of a schema-object comparison on the test display, over the
// sample's customers compared (SampleA against SampleB, and PostgreSQL
// against MariaDB, the repository on SQLite and on PostgreSQL): opened on a compared engine it shows the results at
// once, its empty view says why, Start continues or starts afresh, a sort
// keeps the selected rows selected, the per-side commands hold their rules
// in the handler too, a node may be dropped on it and it retrieves its node
// on idle.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/cmpsaveas.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "qvcom/base/qvconst.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/workspace/node.h"
#include "viewframe.h"

namespace cmpdataviewguitest {

using samplecmp::Pair;

// The sample's comparison, whose pair allows updates, and whose retrieve
// the tests may record instead of running.
class ViewCmp : public datacmp::DataCmp {
 public:
  bool GetEffectivePropertyAllowUpdate(int side) const override { return m_bAllowUpdate && !IsReadOnly(side); }
  // Paused with its results kept, or not: as the test says.
  bool AllowContinue() const override { return m_bPaused; }
  bool AllowRetrieve() const override { return m_bRecord || DataCmp::AllowRetrieve(); }
  int32_t Retrieve(NODE* node, uint32_t flags) override {
    if (!m_bRecord) return DataCmp::Retrieve(node, flags);
    m_vRetrieves.push_back(flags);
    return 0;
  }
  void MarkNotRetrieved() { SetRetrieved(false); }
  bool IsActive() const override { return m_bActive || DataCmp::IsActive(); }
  bool m_bAllowUpdate = true, m_bPaused = false, m_bRecord = false, m_bActive = false;
  std::vector<uint32_t> m_vRetrieves;
};

// The data view with the dialogs answered as the test says.
class DataView : public CWndOstrelCmpDBObj {
 public:
  explicit DataView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
  bool RunSyncItemDialog(SYNCITEM_DATA&) override { return ++m_nDialogs, m_bConfirm; }
  // The file Save Comparison As asks for: the test's, or cancelled when empty.
  bool AskSaveFile(const std::string& title, const std::string& folder, const std::string& name,
                   std::string& file) override {
    m_vAsked.push_back(title + "|" + folder + "|" + name);
    file = m_strFile;
    return !file.empty();
  }
  bool m_bConfirm = true;
  int m_nDialogs = 0;
  std::string m_strFile;
  std::vector<std::string> m_vAsked;
};

class CmpDataViewTest : public samplecmp::SampleCmpTest,
                        public ::testing::WithParamInterface<samplecmp::PairRepository> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return std::get<1>(GetParam()); }
  void SetUp() override {
    SampleCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    UseCmp(std::make_unique<ViewCmp>());
    Compare(std::get<0>(GetParam()), "customer");
    if (HasFatalFailure() || IsSkipped()) return;
    m_node = std::make_unique<cmpviewtest::BoundNode>(m_cmp.get());
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    m_view.Close();
    m_node.reset();
    SampleCmpTest::TearDown();
  }
  bool Ready() { return m_node != nullptr && !HasFatalFailure() && !IsSkipped(); }
  ViewCmp& Cmp() { return static_cast<ViewCmp&>(*m_cmp); }
  bool Open() {
    if (!m_view.Open(static_cast<COstrelCmpDyn*>(m_cmp.get()), wxSize(800, 500))) return false;
    m_view->SetSize(0, 0, 800, 500);
    return true;
  }
  // Serves the view until both lists show that many rows.
  bool ListsShow(int32_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !m_cmp->IsRowFilterRunning() && m_view->GetList(0)->GetItemCount() == rows &&
                 m_view->GetList(1)->GetItemCount() == rows;
        },
        30000);
  }
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  cmpviewtest::ViewFrame<DataView> m_view;
  std::vector<std::string> m_boxes;
  int m_answer = qvmb::IDNO;
};

TEST_P(CmpDataViewTest, AViewOpenedOnACompareEngineShowsItsResultsAtOnce) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6)) << "the engine's notice that it has a window shows the six customers";
  for (int s : {0, 1}) EXPECT_GT(m_view->GetList(s)->GetSubItemCount(), 0) << s;
  EXPECT_EQ(m_view->GetIdleRetrieves(), 0) << "nothing compared again";
  EXPECT_EQ(m_view->GetStatusMain()->GetRowCounter(0).GetValue(), 5);
  EXPECT_EQ(m_view->GetEmptyViewText(), "");
}

// A real right click on a row opens the list's context menu with its Row
// Filter entry holding the states and the differing columns, where the
// entry stood in the list's menu.
TEST_P(CmpDataViewTest, ARealRightClickShowsTheRowFilterSubmenuFilled) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  CListCtrlOstrelCmpDyn& l = *m_view->GetList(0);
  ASSERT_TRUE(uitest::Painted(&l));
  struct Seen {
    bool opened = false;
    std::vector<int> ids;  // of the Row Filter submenu, in order
    int position = -1, count = 0;
    bool enabled = false;
  };
  auto seen = std::make_shared<Seen>();
  // The list shows the menu: its menu events reach it.
  l.Bind(wxEVT_MENU_OPEN, [&l, seen](wxMenuEvent& e) {
    e.Skip();
    wxMenu* menu = e.GetMenu();
    if (seen->opened || !menu) return;
    seen->opened = true;
    seen->count = int(menu->GetMenuItemCount());
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
      wxMenuItem* item = menu->FindItemByPosition(i);
      if (item->GetItemLabelText() != "Row Filter" || !item->GetSubMenu()) continue;
      seen->position = int(i);
      seen->enabled = item->IsEnabled();
      for (wxMenuItem* sub : item->GetSubMenu()->GetMenuItems())
        if (!sub->IsSeparator()) seen->ids.push_back(sub->GetId());
    }
    l.CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  });
  const wxRect cell = l.GetSubItemRect(1, 1);
  uitest::MouseTo(&l, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return seen->opened; }, uitest::kWait)) << "no context menu opened";
  PumpOnce();
  ASSERT_GE(seen->position, 0) << "the menu has its Row Filter entry";
  EXPECT_TRUE(seen->enabled);
  const std::vector<int>& ids = seen->ids;
  using L = CListCtrlOstrelCmpDyn;
  for (int id : {L::ID_ROW_FILTER_CLEAR, L::ID_ROW_FILTER_NEW1, L::ID_ROW_FILTER_NEW2, L::ID_ROW_FILTER_DIF,
                 L::ID_ROW_FILTER_SAME, int(cpmenu::ID_RF_DIF_COL_FIRST)})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // The entry was replaced where it stood, nothing added.
  std::unique_ptr<wxMenu> loaded = QVLoadPopupMenu(uint32_t(l.GetMenuResourceID()));
  ASSERT_NE(loaded, nullptr);
  l.OnPrePopupMenu(loaded.get());
  int at = 0;
  while (at < int(loaded->GetMenuItemCount()) && loaded->FindItemByPosition(size_t(at))->GetItemLabelText() != "Row Filter")
    ++at;
  EXPECT_EQ(at, seen->position);
  EXPECT_EQ(int(loaded->GetMenuItemCount()), seen->count);
  uitest::MouseAway();
}

TEST_P(CmpDataViewTest, APaneSavesItsRowsThroughTheViewAndSaveComparisonAsWritesTheChosenFile) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  tlytest::TempDir dir;
  const auto saved = [&](const std::string& file) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !m_cmp->IsSaveAsRunning() && !dir.Read(file).empty();
        },
        30000);
  };
  // The side 1 pane's first two rows and columns as CSV, through the pane's request to its view.
  CListCtrlOstrelCmpDyn* list = m_view->GetList(1);
  tagSaveAsTextParam request({0, 1}, {0, 1}, dir.File("rows.csv"), SAVEAS_FORMAT::CSV, true, list);
  ASSERT_TRUE(SendSaveAsText(list, request));
  ASSERT_TRUE(saved("rows.csv"));
  const std::string csv = dir.Read("rows.csv");
  // The rows as the pane shows them, its first two columns (id and name).
  std::string name;
  list->GetSubItemLabel(1, name);
  EXPECT_EQ(name, "name");
  EXPECT_EQ(csv.rfind("1,Ada Lovelace", 0), 0u) << csv;
  EXPECT_NE(csv.find("2,Jurgen Muller"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("3,"), std::string::npos) << "only the two rows asked for";

  // Save Comparison As: the dialog titled without dots and ampersands, in
  // the folder remembered last, the name made of the node's; cancelled, nothing is written.
  bool enabled = false, checked = false;
  std::string text;
  ASSERT_TRUE(m_view->GetCmdUI(CWndOstrelCmpDyn::ID_SAVE_CMPRSN_AS, false, enabled, checked, text));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(text, COstrelCmpViewSaveAs::GetSaveCmprsnAsText(false));
  COstrelOption::Get().SaveOption(RE_CMPRSN_SAVEAS_PATH, std::string("/nowhere"));
  EXPECT_TRUE(m_view->OnCmd(CWndOstrelCmpDyn::ID_SAVE_CMPRSN_AS));
  ASSERT_EQ(m_view->m_vAsked.size(), 1u);
  EXPECT_EQ(m_view->m_vAsked[0].substr(0, m_view->m_vAsked[0].find('|')), "Save Comparison As");
  EXPECT_NE(m_view->m_vAsked[0].find("|/nowhere|"), std::string::npos);
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFolder(), "/nowhere") << "cancelled: nothing remembered";
  m_view->m_strFile = dir.File("cmp.html");
  EXPECT_TRUE(m_view->OnCmd(CWndOstrelCmpDyn::ID_SAVE_CMPRSN_AS));
  ASSERT_TRUE(saved("cmp.html"));
  EXPECT_NE(dir.Read("cmp.html").find("<html"), std::string::npos);
  EXPECT_EQ(COstrelCmpViewSaveAs::GetFolder(), dir.Path());

  // Nothing pending: Save Updates is off, and choosing it starts nothing.
  ASSERT_TRUE(m_view->GetCmdUI(CWndOstrelCmpDyn::ID_FILE_SAVE, false, enabled, checked, text));
  EXPECT_FALSE(enabled);
  EXPECT_EQ(text, "Save Updates\tCtrl+S");
}

TEST_P(CmpDataViewTest, AnEmptyViewSaysWhyNoColumnShows) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  // No column is ignored: a filter on Ignore shows none, and says so.
  ASSERT_EQ(m_view->SetColFilter(cmpview::kColIgnore, 0), 0);
  EXPECT_EQ(m_view->GetList(0)->GetSubItemCount(), 0);
  EXPECT_EQ(m_view->GetEmptyViewText(), "No column passes column filter");
  const wxRect client = m_view->GetClientRect(), text = m_view->GetEmptyViewTextRect();
  EXPECT_EQ(text.GetTop(), client.GetTop() + client.GetHeight() / 4) << "a quarter of the way down";
  EXPECT_EQ(text.GetWidth(), client.GetWidth());
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  // The filter cleared, the columns are back.
  ASSERT_EQ(m_view->SetColFilter(0, 0), 0);
  EXPECT_GT(m_view->GetList(0)->GetSubItemCount(), 0);
  EXPECT_EQ(m_view->GetEmptyViewText(), "");
  // Without a node the comparison is not available.
  m_cmp->SetNode(nullptr);
  ASSERT_EQ(m_view->SetColFilter(cmpview::kColIgnore, 0), 0);
  EXPECT_EQ(m_view->GetEmptyViewText(), "View is not available");
  m_cmp->SetNode(m_node->get());
}

TEST_P(CmpDataViewTest, StartContinuesAPausedComparisonAndRestartRetrievesAfresh) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  Cmp().m_bRecord = true;
  Cmp().m_bPaused = true;
  std::string text;
  EXPECT_TRUE(m_view->OnUpdateTaskStart(text));
  EXPECT_EQ(text, "&Continue\tF5");
  EXPECT_TRUE(m_view->OnUpdateTaskRestart());
  m_view->OnTaskStart();
  m_view->OnTaskRestart();
  Cmp().m_bPaused = false;
  EXPECT_TRUE(m_view->OnUpdateTaskStart(text));
  EXPECT_EQ(text, "&Compare\tF5");
  EXPECT_FALSE(m_view->OnUpdateTaskRestart());
  m_view->OnTaskStart();
  EXPECT_EQ(Cmp().m_vRetrieves, (std::vector<uint32_t>{9, 1, 1}));
  // Pause is for a comparison that compares, which this one does not.
  EXPECT_FALSE(m_view->OnUpdateTaskPause());
}

TEST_P(CmpDataViewTest, ASortKeepsTheSelectedRowsSelectedByTheirIds) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  // Customers 1 and 2: their places change when the order turns round.
  const int64_t one = ItemOf(1), two = ItemOf(2);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  m_view->GetList(0)->SelectRow(std::vector<int32_t>{int32_t(one), int32_t(two)}, true, false);
  // The engine sorts on its thread (the pair has no stored sort to keep).
  ASSERT_GE(m_cmp->SetRowSort(0, std::list<tagSortBy>{tagSortBy("id", false)}), 0);
  ASSERT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return !m_cmp->IsActive() && ItemOf(2) != two;
      },
      30000))
      << "the rows in descending order";
  std::vector<int32_t> rows;
  m_view->GetList(0)->GetSelectedItems(rows);
  std::vector<int32_t> expect{int32_t(ItemOf(1)), int32_t(ItemOf(2))};
  EXPECT_NE(std::min(ItemOf(1), ItemOf(2)), std::min(one, two)) << "the rows moved";
  std::sort(rows.begin(), rows.end());
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(rows, expect) << "the same customers, at their new places";
}

TEST_P(CmpDataViewTest, ASearchFiltersTheRowsThroughTheEngine) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  std::vector<const SEARCHTARGET*> targets;
  m_view->GetSearchTargets(targets);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], &SEARCHTARGET::ResultSet);
  // Ada lives in London on both sides, Charles only on the second.
  m_view->SetRowFilter(SEARCHTARGET::ResultSet, "London", 0);
  ASSERT_TRUE(ListsShow(2));
  m_view->SetRowFilter(SEARCHTARGET::ResultSet, "", 0);
  ASSERT_TRUE(ListsShow(6));
}

TEST_P(CmpDataViewTest, SynchronizeChecksTheSideAgainAndAsksBeforeClearingPendingUpdates) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  // A read-only side: disabled, and the handler refuses before any dialog.
  m_fcd.m_bReadOnly[1] = true;
  EXPECT_FALSE(m_view->OnUpdateSynchronize(1, false).m_bEnabled);
  m_view->OnSynchronize(1);
  EXPECT_EQ(m_view->m_nDialogs, 0);
  EXPECT_EQ(m_view->GetLastSideNote(), "refused");
  m_fcd.m_bReadOnly[1] = false;
  // Updates not allowed: the same.
  Cmp().m_bAllowUpdate = false;
  m_view->OnSynchronize(1);
  EXPECT_EQ(m_view->m_nDialogs, 0);
  Cmp().m_bAllowUpdate = true;
  EXPECT_TRUE(m_view->OnUpdateSynchronize(1, false).m_bEnabled);
  // A pending insert: the user is asked, and No leaves it pending.
  QueueInsert(uint64_t(ItemOf(5)), 1);
  ASSERT_EQ(m_cmp->GetPendingInsertCount(1), 1u);
  m_answer = qvmb::IDNO;
  m_view->OnSynchronize(1);
  EXPECT_EQ(m_view->m_nDialogs, 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "All pending updates will be cleared before synchronizing item. Do you want to continue?");
  EXPECT_EQ(m_cmp->GetPendingInsertCount(1), 1u) << "nothing cleared";
  EXPECT_EQ(m_cmp->GetMainThread(), nullptr) << "nothing synchronized";
  // Save Pending Updates As is offered for that side now.
  EXPECT_TRUE(m_view->OnUpdateSaveUpdatesAs(1, false).m_bEnabled);
  EXPECT_FALSE(m_view->OnUpdateSaveUpdatesAs(0, false).m_bEnabled);
}

// Sync Right in the left list and Sync Left in the right one queue the
// selected rows that have something to take to the other side, and only
// those; the commands ask again before they queue.
TEST_P(CmpDataViewTest, SyncLeftAndRightQueueTheSelectedRowsThatMayGoToTheOtherSide) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  CListCtrlOstrelCmpDyn* left = m_view->GetList(0);
  CListCtrlOstrelCmpDyn* right = m_view->GetList(1);
  const int32_t same = int32_t(ItemOf(1)), different = int32_t(ItemOf(2)), onlyLeft = int32_t(ItemOf(5)),
                onlyRight = int32_t(ItemOf(6));
  ASSERT_TRUE(same >= 0 && different >= 0 && onlyLeft >= 0 && onlyRight >= 0);
  // Inserts and updates switched on for both sides and matched on the
  // comparison key, as a stored pair of sides would say.
  SetSyncSwitches(true, true, true);
  struct Case {
    const char* what;
    std::vector<int32_t> rows;
    int target;
    bool can;
  };
  for (const Case& c : {Case{"no rows", {}, 1, false}, Case{"towards its own side", {onlyLeft}, 0, false},
                        Case{"a row the same on both sides", {same}, 1, false},
                        Case{"a row only the target has", {onlyRight}, 1, false},
                        Case{"a row only this side has", {onlyLeft}, 1, true},
                        Case{"a differing row", {different}, 1, true},
                        Case{"one of them will do", {same, onlyRight, different}, 1, true}})
    EXPECT_EQ(left->CanSyncItems(c.rows, c.target), c.can) << c.what;
  EXPECT_TRUE(right->CanSyncItems({onlyRight}, 0)) << "the right list's own row goes left";
  EXPECT_FALSE(right->CanSyncItems({onlyLeft}, 0));
  // The target must let the other list update.
  m_fcd.m_bReadOnly[1] = true;
  EXPECT_FALSE(left->CanSyncItems({onlyLeft, different}, 1)) << "a read-only target";
  m_fcd.m_bReadOnly[1] = false;
  Cmp().m_bAllowUpdate = false;
  EXPECT_FALSE(left->CanSyncItems({onlyLeft, different}, 1)) << "updates not allowed";
  left->SelectRow(std::vector<int32_t>{onlyLeft}, true, true);
  wxCommandEvent refused(wxEVT_MENU, CListCtrlOstrelCmpBase::ID_SYNC_RIGHT);
  left->ProcessWindowEvent(refused);
  EXPECT_FALSE(m_cmp->IsPendingUpdate(1, uint64_t(onlyLeft))) << "the command asks again";
  Cmp().m_bAllowUpdate = true;

  // The menu entries follow the selection: Sync Right in the left list.
  const auto enabled = [](CListCtrlOstrelCmpDyn* list, int id) {
    wxUpdateUIEvent state(id);
    list->ProcessWindowEvent(state);
    return state.GetEnabled();
  };
  left->SelectRow(std::vector<int32_t>{onlyLeft, different, same}, true, true);
  EXPECT_TRUE(enabled(left, CListCtrlOstrelCmpBase::ID_SYNC_RIGHT));
  EXPECT_FALSE(enabled(left, CListCtrlOstrelCmpBase::ID_SYNC_LEFT));
  wxCommandEvent syncRight(wxEVT_MENU, CListCtrlOstrelCmpBase::ID_SYNC_RIGHT);
  left->ProcessWindowEvent(syncRight);
  EXPECT_TRUE(m_cmp->IsPendingUpdate(1, uint64_t(onlyLeft))) << "queued for insertion on the right";
  EXPECT_TRUE(m_cmp->IsPendingUpdate(1, uint64_t(different))) << "queued for an update on the right";
  EXPECT_FALSE(m_cmp->IsPendingUpdate(1, uint64_t(same)));
  EXPECT_FALSE(left->IsRowSelected(onlyLeft));
  EXPECT_FALSE(left->IsRowSelected(different));
  EXPECT_TRUE(left->IsRowSelected(same)) << "a row that was not queued stays selected";
  EXPECT_FALSE(enabled(left, CListCtrlOstrelCmpBase::ID_SYNC_RIGHT)) << "nothing left to queue";
  // Sync Left in the right list.
  right->SelectRow(std::vector<int32_t>{onlyRight}, true, true);
  EXPECT_TRUE(enabled(right, CListCtrlOstrelCmpBase::ID_SYNC_LEFT));
  wxCommandEvent syncLeft(wxEVT_MENU, CListCtrlOstrelCmpBase::ID_SYNC_LEFT);
  right->ProcessWindowEvent(syncLeft);
  EXPECT_TRUE(m_cmp->IsPendingUpdate(0, uint64_t(onlyRight)));
  EXPECT_EQ(m_cmp->GetPendingInsertCount(0), 1u);
  EXPECT_EQ(m_cmp->GetPendingInsertCount(1), 1u);
}

// The sides' titles: a point in either is in a title, a point in the rows
// is not, and one side's title is repainted alone; without titles there is
// no title to point at.
TEST_P(CmpDataViewTest, EachSidesTitleIsFoundUnderThePointAndRepaintedAlone) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  COstrelOption& options = COstrelOption::Get();
  const SYNCID& kind = m_view->GetSyncID();
  const int32_t mode = options.GetShowTitle(kind);
  // Choosing the mode that is on turns titles off.
  const auto show = [&](int32_t want) {
    if (options.GetShowTitle(kind) != want) options.SetShowTitle(kind, uint32_t(want ? want : options.GetShowTitle(kind)));
  };
  show(1);
  wxRect title[2];
  const auto titles = [&] {
    for (unsigned side : {0u, 1u}) {
      tagTitleInfo info;
      m_view->GetTitleInfo(side, info);
      title[side] = wxRect(info.m_rect[0], info.m_rect[1], info.m_rect[2] - info.m_rect[0], info.m_rect[3] - info.m_rect[1]);
    }
    return title[0].width > 0 && title[0].height > 0 && title[1].width > 0 && title[1].height > 0;
  };
  m_view->RecalcView();
  ASSERT_TRUE(titles());
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  for (unsigned side : {0u, 1u}) {
    const wxPoint middle(title[side].x + title[side].width / 2, title[side].y + title[side].height / 2);
    EXPECT_TRUE(m_view->IsPointInTitle(m_view->ClientToScreen(middle))) << side;
  }
  ASSERT_FALSE(title[0].Intersects(title[1]));
  const wxRect rows = m_view->GetList(0)->GetScreenRect();
  EXPECT_FALSE(m_view->IsPointInTitle(wxPoint(rows.x + rows.width / 2, rows.y + rows.height / 2)));
  // Side 1's title alone is painted again.
  struct Painted : wxEventFilter {
    explicit Painted(wxWindow* w) : wnd(w) { wxEvtHandler::AddFilter(this); }
    ~Painted() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
      if (e.GetEventType() == wxEVT_PAINT && e.GetEventObject() == wnd) regions.push_back(wnd->GetUpdateRegion().GetBox());
      return Event_Skip;
    }
    wxWindow* wnd;
    std::vector<wxRect> regions;
  } painted(m_view.get());
  m_view->RefreshTitle(1);
  ASSERT_TRUE(PumpUntil([&] { return !painted.regions.empty(); }, uitest::kWait));
  EXPECT_TRUE(painted.regions.front().Contains(title[1]));
  EXPECT_FALSE(painted.regions.front().Intersects(title[0])) << "side 0's title is left alone";
  show(0);
  const wxPoint middle(title[0].x + title[0].width / 2, title[0].y + title[0].height / 2);
  EXPECT_FALSE(m_view->IsPointInTitle(m_view->ClientToScreen(middle))) << "titles off";
  show(mode);
}

TEST_P(CmpDataViewTest, ADroppedNodeIsTakenAndTheViewRetrievesOnIdleOnce) {
  if (!Ready()) return;
  Cmp().m_bRecord = true;
  ASSERT_TRUE(Open());
  DragData data;
  EXPECT_EQ(m_view->OnDragEnter(data, 1, 1), 0u) << "no node, nothing to drop";
  data.m_pNode = m_node->get();
  EXPECT_TRUE(m_view->IsApplicableDropData(data));
  EXPECT_EQ(m_view->OnDragEnter(data, 1, 1), 1u);
  EXPECT_TRUE(m_view->AllowDrop(false));
  m_view->OnDragLeave();
  EXPECT_FALSE(m_view->AllowDrop(false));
  // Compared already: idle retrieves nothing.
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  wxTheApp->ProcessIdle();
  EXPECT_EQ(m_view->GetIdleRetrieves(), 0);
  // Not retrieved, its workspace closing: still nothing; then once.
  Cmp().MarkNotRetrieved();
  m_fcd.m_bClosing = true;
  wxTheApp->ProcessIdle();
  EXPECT_EQ(m_view->GetIdleRetrieves(), 0);
  m_fcd.m_bClosing = false;
  // A retrieve of the comparison running on a worker holds it: the idle
  // retrieve is put off instead of reading the same rows beside it.
  {
    std::atomic<bool> tried{false}, held{false}, release{false};
    std::thread worker([&] {
      std::unique_lock g = Cmp().TryHoldForRetrieve();
      held = g.owns_lock();
      tried = true;
      while (!release) std::this_thread::yield();
    });
    while (!tried) std::this_thread::yield();
    EXPECT_TRUE(held);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_view->GetIdleRetrieves(), 0) << "retrieved beside the worker's retrieve";
    release = true;
    worker.join();
  }
  wxTheApp->ProcessIdle();
  EXPECT_EQ(m_view->GetIdleRetrieves(), 1);
  EXPECT_EQ(Cmp().m_vRetrieves, (std::vector<uint32_t>{1}));
}

TEST_P(CmpDataViewTest, TheRepaintClockRunsEveryQuarterSecondOnlyWhileTheComparisonIsActive) {
  if (!Ready()) return;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(ListsShow(6));
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  EXPECT_FALSE(m_view->IsRepaintClockRunning()) << "idle: no clock";
  Cmp().m_bActive = true;
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  EXPECT_TRUE(m_view->IsRepaintClockRunning());
  EXPECT_EQ(m_view->GetRepaintClockInterval(), 250);
  // Each pass repaints the view, and the paint arms the clock again.
  const int passes = m_view->GetRepaintClockPasses();
  EXPECT_TRUE(PumpUntil([&] { return m_view->GetRepaintClockPasses() >= passes + 2; }, 5000));
  Cmp().m_bActive = false;
  const int last = m_view->GetRepaintClockPasses();
  ASSERT_TRUE(PumpUntil([&] { return !m_view->IsRepaintClockRunning(); }, 5000)) << "the clock stops once inactive";
  ASSERT_TRUE(uitest::Painted(m_view.get()));
  EXPECT_FALSE(m_view->IsRepaintClockRunning());
  EXPECT_LE(m_view->GetRepaintClockPasses(), last + 1);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpDataViewTest, samplecmp::PairsAndRepositories(),
                         samplecmp::PairRepositoryName);

}  // namespace cmpdataviewguitest
