// The column settings view of the sample's customers on the test display,
// with the repository on SQLite and on PostgreSQL: its default columns and the switches every view of the owning kind
// shares, the match-column tool pairing two columns and the lists starting
// at the same row again, Clear Settings asking first, the column-setting
// appliers refreshing the settings rows through the data view, the data
// view's grid following ignored and hidden columns, a column counter's
// settings menu acting on every column it counts, and a differing pair's
// row counter acting on its pair.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/gridink.h"
#include "testsupport/uitest.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndcmpcounter.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "viewframe.h"

namespace cmpsettingsviewguitest {

using samplecmp::Pair;

// The settings view with its question answered as the test says and its
// refreshes counted.
class SettingsView : public CWndOstrelCmpSettings {
 public:
  using CWndOstrelCmpSettings::CWndOstrelCmpSettings;
  bool AskYes(const char* text, const char*) override {
    m_vAsked.emplace_back(text);
    return m_bYes;
  }
  void UpdateSettingsItem(unsigned side, int64_t row) override {
    ++m_nItems[side & 1];
    CWndOstrelCmpSettings::UpdateSettingsItem(side, row);
  }
  void UpdateSettingsDisplay(unsigned side) override {
    ++m_nDisplays[side & 1];
    CWndOstrelCmpSettings::UpdateSettingsDisplay(side);
  }
  using CWndOstrelCmpSettings::UpdateSettingsDisplay;
  bool m_bYes = false;
  std::vector<std::string> m_vAsked;
  int m_nItems[2] = {0, 0}, m_nDisplays[2] = {0, 0};
};

// The data view the settings belong to.
class DataView : public CWndOstrelCmpDBObj {
 public:
  explicit DataView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
};

class CmpSettingsViewTest : public samplecmp::SampleCmpTest,
                            public ::testing::WithParamInterface<samplecmp::PairRepository> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return std::get<1>(GetParam()); }
  void SetUp() override {
    // The customers compared, bound to a node and shown in the data view.
    if (!SetUpCompared(std::get<0>(GetParam()), "customer") || IsSkipped()) return;
    m_node = std::make_unique<cmpviewtest::BoundNode>(m_cmp.get());
    ASSERT_TRUE(m_data.Open(static_cast<COstrelCmpDyn*>(m_cmp.get()), wxSize(700, 300)));
  }
  void TearDown() override {
    m_others.clear();
    if (m_data) m_data->SetWndCmpSettings(nullptr);
    for (wxFrame* f : m_frames) uitest::Frame::Destroy(f);
    m_frames.clear();
    m_data.Close();
    m_node.reset();
    SampleCmpTest::TearDown();
  }
  bool Ready() { return m_node != nullptr && !HasFatalFailure() && !IsSkipped(); }
  // A settings view of the data view made in a frame of its own; the data
  // view owns it (and destroys it) when `own`.
  SettingsView* OpenSettings(const wxSize& client, bool own) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "settings", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    frame->SetClientSize(client);
    m_frames.push_back(frame);
    auto* view = new SettingsView(m_settings.get(), m_data.get());
    if (!view->CreateOnDemand(frame, wxRect(wxPoint(0, 0), client))) return nullptr;
    view->Show();
    view->RecalcView();
    frame->Show();
    if (own) m_data->SetWndCmpSettings(view);
    else m_others.emplace_back(view);
    PumpUntil([&] { return frame->IsShownOnScreen(); }, uitest::kWait);
    return view;
  }
  // The settings item of a side's column, -1 when none.
  int64_t ItemOfColumn(int side, const char* name, bool unmatched) {
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
      const char* n = m_settings->GetColumnName(side, i);
      if (n && std::string(n) == name && m_settings->IsNewItemID(side, i) == unmatched) return int64_t(i);
    }
    return -1;
  }
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  cmpviewtest::ViewFrame<DataView> m_data;
  std::vector<wxFrame*> m_frames;
  struct Destroyer {
    void operator()(SettingsView* v) const {
      v->DestroyWindow();
      delete v;
    }
  };
  std::vector<std::unique_ptr<SettingsView, Destroyer>> m_others;
};


TEST_P(CmpSettingsViewTest, TheDefaultColumnsShowAndASwitchReachesEveryViewOfTheKind) {
  if (!Ready()) return;
  COstrelCmpSettingsShow::ResetShared();
  SettingsView* a = OpenSettings(wxSize(900, 300), true);
  SettingsView* b = OpenSettings(wxSize(900, 300), false);
  ASSERT_TRUE(a && b);
  struct Case {
    const SETTINGSSHOWCOL& sw;
    bool on;
  };
  const Case defaults[] = {{SETTINGSSHOWCOL::Match, false},          {SETTINGSSHOWCOL::data_type, true},
                           {SETTINGSSHOWCOL::sql_data_type, true},   {SETTINGSSHOWCOL::column_size, false},
                           {SETTINGSSHOWCOL::decimal_digits, false}, {SETTINGSSHOWCOL::desc_unsigned, false},
                           {SETTINGSSHOWCOL::col_id, true},          {SETTINGSSHOWCOL::Comparison, false},
                           {SETTINGSSHOWCOL::Update, false},         {SETTINGSSHOWCOL::CountUniqueDif, true}};
  const std::array<bool, 10> shown = a->GetShownGroups();
  for (const Case& c : defaults) {
    EXPECT_EQ(a->GetShow().IsShow(c.sw), c.on) << c.sw.GetValueName("");
    // The columns of a switch show as it says (the update columns only where updates apply).
    if (c.sw != SETTINGSSHOWCOL::Update) EXPECT_EQ(shown[uint32_t(c.sw)], c.on) << c.sw.GetValueName("");
  }
  EXPECT_FALSE(a->CheckColumnDisplay()) << "nothing to rebuild";

  // Shown in one view: stored under the key and the owning kind's code, and
  // the other view of the kind rebuilds when it next checks its columns.
  const std::string section = a->GetSyncID().GetCD();
  const std::string key = SETTINGSSHOWCOL::column_size.GetValueName(m_data->GetSyncID().GetCD());
  a->ShowColumnSize(true);
  EXPECT_TRUE(a->GetShownGroups()[uint32_t(SETTINGSSHOWCOL::column_size)]);
  EXPECT_TRUE(COstrelOption::Get().RestoreSwitch(section, key.c_str(), false));
  EXPECT_FALSE(b->GetShownGroups()[uint32_t(SETTINGSSHOWCOL::column_size)]) << "not checked yet";
  EXPECT_TRUE(b->CheckColumnDisplay());
  EXPECT_TRUE(b->GetShownGroups()[uint32_t(SETTINGSSHOWCOL::column_size)]);
  EXPECT_EQ(b->GetList(0)->GetSIColumnSize() >= 0, true);
  a->ShowColumnSize(false);
  EXPECT_FALSE(COstrelOption::Get().RestoreSwitch(section, key.c_str(), true));
}

TEST_P(CmpSettingsViewTest, TheMatchToolPairsTwoClickedColumnsAndTheListsStartAtOneRow) {
  if (!Ready()) return;
  // A short view, so that the lists scroll.
  SettingsView* view = OpenSettings(wxSize(900, 90), true);
  ASSERT_TRUE(view);
  COstrelSvcCmpMatchCol* tool = m_data->GetSvcMatchCol();
  ASSERT_EQ(tool, view->GetSvcMatchCol()) << "the data view reaches the settings view's tool";
  bool enabled = true, checked = true;
  tool->OnUpdateMatchColTool(enabled, checked);
  EXPECT_FALSE(enabled) << "every column is matched";

  // email taken apart: one unmatched column on each side.
  const int64_t email = ItemOfColumn(0, "email", false);
  ASSERT_GE(email, 0);
  uint32_t flags = 0;
  ASSERT_GE(m_settings->OnCpUnmatch(0, {uint64_t(email)}, true, flags), 0);
  view->UpdateColumnDisplay();
  view->GetDisplay()->RefreshItemCount(0);
  const int64_t left = ItemOfColumn(0, "email", true), right = ItemOfColumn(1, "email", true);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  tool->OnUpdateMatchColTool(enabled, checked);
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(checked);

  ASSERT_TRUE(view->OnCmd(CWndOstrelCmpBase::ID_MATCH_COL_TOOL));
  EXPECT_EQ(tool->GetState(), MATCHCOLSTATE::SelectSource);
  EXPECT_EQ(tool->OnClick(0, left, true), 1);
  EXPECT_EQ(tool->GetState(), MATCHCOLSTATE::SelectMatchRight);
  EXPECT_EQ(tool->GetStatus(), "Select email match");
  std::string pointer;
  EXPECT_EQ(m_data->GetPointerToolText(pointer), "Select email match");
  // The other list scrolled elsewhere: after the match both start at one row.
  CListCtrlOstrelCmpSettings* lists[2] = {view->GetList(0), view->GetList(1)};
  lists[1]->ScrollToRow(lists[1]->GetItemCount() - 1);
  EXPECT_EQ(tool->OnClick(1, right, true), 1);
  EXPECT_EQ(tool->GetState(), MATCHCOLSTATE::None) << "no unmatched column is left";
  EXPECT_LT(ItemOfColumn(0, "email", true), 0);
  EXPECT_LT(ItemOfColumn(1, "email", true), 0);
  EXPECT_EQ(lists[0]->GetTopIndex(), lists[1]->GetTopIndex());
}

TEST_P(CmpSettingsViewTest, ASettingsViewThatGoesWithItsParentIsForgottenByItsDataView) {
  if (!Ready()) return;
  // The lower tab control may go before the data view (the program's end).
  ASSERT_TRUE(OpenSettings(wxSize(900, 300), true));
  ASSERT_NE(m_data->GetSvcMatchCol(), nullptr);
  uitest::Frame::Destroy(m_frames.back());
  m_frames.pop_back();
  EXPECT_EQ(m_data->GetWndCmpSettings(), nullptr);
  EXPECT_EQ(m_data->GetSvcMatchCol(), nullptr);
  m_data->UpdateSettingsDisplay();
  m_data->SetWndCmpSettings(nullptr);
}

TEST_P(CmpSettingsViewTest, ClearSettingsAsksFirstWhileTheComparisonHoldsRows) {
  if (!Ready()) return;
  SettingsView* view = OpenSettings(wxSize(900, 300), true);
  ASSERT_TRUE(view);
  std::string text;
  EXPECT_TRUE(view->OnUpdateClearSettings(text, true));
  EXPECT_EQ(text, "C&lear Settings\t ");
  bool enabled = false, checked = false;
  ASSERT_TRUE(view->GetCmdUI(CWndOstrelCmpBase::ID_COL_FILTER_NEW1, false, enabled, checked, text));
  EXPECT_FALSE(enabled) << "no settings row is new on one side";
  const uint64_t rows = m_settings->GetItemCountBase();
  ASSERT_GT(rows, 0u);
  // The settings are stored through the workspace: one that deletes them, and one that cannot.
  struct RefusingFcd : mmntest::TestFcd {
    int32_t ClearSettings(const CMPTYPE&, int32_t, int32_t) override { return -1; }
  };
  auto* refusing = new RefusingFcd;
  m_settings.Node()->AcquireFcd(refusing);
  std::vector<std::string> boxes;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxes.push_back(box.text);
    return qvmb::IDOK;
  });
  // The data view keeps its rows (it does not fetch them only when asked).
  m_data->SetRetrieveOnDemand(false);
  // The comparison holds rows: declined, nothing is cleared.
  EXPECT_FALSE(view->OnClearSettings());
  ASSERT_EQ(view->m_vAsked.size(), 1u);
  EXPECT_EQ(view->m_vAsked[0], "Clear settings will clear comparison data.\nDo you want to continue?");
  EXPECT_EQ(m_settings->GetItemCountBase(), rows);
  // Confirmed, but the stored settings cannot be deleted: said, and the rows stay.
  view->m_bYes = true;
  EXPECT_FALSE(view->OnClearSettings());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The column settings could not be cleared");
  EXPECT_EQ(m_settings->GetItemCountBase(), rows);
  // Deleted: the pair's stored settings, then the rows.
  auto* fcd = new mmntest::TestFcd;
  m_settings.Node()->AcquireFcd(fcd);
  EXPECT_TRUE(view->OnCmd(CWndOstrelCmpSettings::ID_CLEAR_SETTINGS));
  EXPECT_EQ(view->m_vAsked.size(), 3u);
  ASSERT_EQ(fcd->m_vClearedSettings.size(), 1u);
  EXPECT_EQ(fcd->m_vClearedSettings[0].substr(fcd->m_vClearedSettings[0].find(' ')), " 1 2") << "the pair's result sets";
  EXPECT_EQ(m_settings->GetItemCountBase(), 0u);
  m_settings.Node()->ReleaseFcd();
  plt::SetMessageBoxHandler(nullptr);
}

TEST_P(CmpSettingsViewTest, AnAppliedSettingRefreshesTheSettingsRowsOnceThroughTheDataView) {
  if (!Ready()) return;
  SettingsView* view = OpenSettings(wxSize(900, 300), true);
  ASSERT_TRUE(view);
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(m_data->GetList(0)->GetSvcPane());
  ASSERT_NE(svc, nullptr);
  ASSERT_EQ(svc->GetViewLink(), m_data->GetSettingsViewLink());
  const int64_t name = ItemOfColumn(0, "name", false), city = ItemOfColumn(0, "city", false);
  ASSERT_GE(name, 0);
  ASSERT_GE(city, 0);
  using CS = COstrelCmpSettings;
  const auto apply = [&](std::vector<int64_t> ids) {
    tagApplyItems items;
    for (int64_t id : ids) {
      items.m_vNumbers.push_back(int32_t(id));
      items.m_vIDs.push_back(uint64_t(id));
    }
    return svc->GetApplier().ApplyCpCmdToItems(items, -1, &CS::OnCpIgnore, &CS::OnUpdateCpIgnoreEx, false);
  };
  // One column: its row on both sides.
  ASSERT_GE(apply({name}), 0);
  EXPECT_EQ(view->m_nItems[0], 1);
  EXPECT_EQ(view->m_nItems[1], 1);
  EXPECT_EQ(view->m_nDisplays[0] + view->m_nDisplays[1], 0);
  // Two columns: the whole display once per side, no single rows.
  ASSERT_GE(apply({city, name}), 0);
  EXPECT_EQ(view->m_nDisplays[0], 1);
  EXPECT_EQ(view->m_nDisplays[1], 1);
  EXPECT_EQ(view->m_nItems[0], 1);
}

TEST_P(CmpSettingsViewTest, IgnoringAndHidingEmailInTheSettingsViewAreFollowedByTheDataViewAndItsGrid) {
  if (!Ready()) return;
  RegisterPropertiesToolbar();
  uitest::Frame side(wxSize(320, 520));
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(side.panel());
  ASSERT_NE(pane, nullptr);
  pane->SetSize(0, 0, 320, 520);
  // The data view's main grid goes to the Properties pane and shows its counts.
  m_data->SetPropertyPane(pane);
  ASSERT_TRUE(m_data->CreateGrids());
  CWndOstrelPropertyGridCmpMain* grid = m_data->GetGridCmpMain();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(pane->GetCurrent(), grid);
  EXPECT_EQ(m_data->GetWndGridCmpMain(), grid);
  const auto different = [&] { return grid->GetValueText(grid->GetRowsCategory(), "Different"); };
  EXPECT_EQ(different(), "2");
  SettingsView* view = OpenSettings(wxSize(900, 300), true);
  ASSERT_TRUE(view);

  // email's row of the settings list (side 0), its comparison columns shown.
  const bool comparisonShown = view->IsShowColComparison();
  view->ShowColComparison(true);
  CListCtrlOstrelCmpSettings* list = view->GetList(0);
  int32_t row = -1;
  for (int32_t r = 0; r < list->GetItemCount() && row < 0; ++r) {
    const char* name = m_settings->GetColumnName(0, m_settings->GetItemID(uint64_t(r)));
    if (name && std::string(name) == "email") row = r;
  }
  ASSERT_GE(row, 0);
  ASSERT_GE(list->GetSICpIgnore(), 0);
  ASSERT_TRUE(list->IsEditable(uint32_t(row), list->GetSICpIgnore()));
  // A click on email's name, then the list's Ignore command (its popup's).
  const auto clickName = [&] {
    list->EnsureVisible(row);
    const wxRect cell = list->GetSubItemRect(row, list->GetSIColumnName());
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent click(type);
      click.SetPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
      click.SetEventObject(list);
      list->ProcessWindowEvent(click);
    }
    return list->GetSelectionMark() == row;
  };
  ASSERT_TRUE(clickName());
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(list->GetSvcPane());
  ASSERT_NE(svc, nullptr);
  // A real click on email's Ignore cell ignores it.
  const wxRect ignoreCell = list->GetSubItemRect(row, list->GetSICpIgnore());
  uitest::MouseTo(list, ignoreCell.GetPosition() + wxPoint(ignoreCell.width / 2, ignoreCell.height / 2));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return svc->OnUpdateCpIgnore().m_nCheck == 1; }, uitest::kWait)) << "email is ignored";
  uitest::MouseAway();
  // The engine compares the column again; then the whole comparison is recompared.
  ASSERT_TRUE(PumpUntil([&] { return plt::ProcessMessageQueue(), !m_cmp->IsRecompareColRunning() && !m_cmp->IsActive(); },
                        30000));
  ASSERT_TRUE(m_data->OnUpdateTaskRecompare());
  m_data->OnTaskRecompare();
  // Customer 3 differed only in email: one row still differs, and the grid says so.
  EXPECT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return !m_cmp->IsActive() && m_cmp->GetRowSameDifCount(0) == 1 && different() == "1";
      },
      30000))
      << different();
  EXPECT_EQ(grid->GetValueText(grid->GetColsCategory(), "Ignore"), "1");
  // Hiding email from the panes: the Hidden row shows while a side hides a column.
  EXPECT_FALSE(grid->IsRowShown(grid->GetColsCategory(), "Hidden"));
  ASSERT_TRUE(clickName());
  ASSERT_TRUE(svc->OnUpdateCp(cpmenu::ID_HIDE, -1).m_bEnable);
  ASSERT_GE(svc->OnSetHide(), 0);
  EXPECT_TRUE(PumpUntil(
      [&] { return plt::ProcessMessageQueue(), grid->IsRowShown(grid->GetColsCategory(), "Hidden"); }, 10000));
  EXPECT_EQ(grid->GetValueText(grid->GetColsCategory(), "Hidden").substr(0, 1), "1");
  EXPECT_EQ(m_data->GetHiddenColCount(0), 1);
  EXPECT_GT(uitest::ExpectGridValuesOnTheirRows(grid, "email ignored and hidden"), 5);
  view->ShowColComparison(comparisonShown);
  m_data->DestroyGrids();
  EXPECT_EQ(pane->GetCurrent(), pane->GetPlaceholder(PROPERTIES_TYPE::MAIN)) << "the placeholder is back";
}

// Inheritable settings changed through the data view go to the application
// as they did from the grids, and a right trim shows once more in that
// side's settings list (and only there).
TEST_P(CmpSettingsViewTest, ARightTrimChangedThroughTheDataViewShowsAgainInThatSidesSettings) {
  if (!Ready()) return;
  SettingsView* view = OpenSettings(wxSize(900, 300), true);
  ASSERT_TRUE(view);
  COstrelAppFcd* app = COstrelAppFcd::Get();
  COstrelCmpBase* cmp = m_cmp.get();
  struct Case {
    const char* what;
    std::function<void()> viaView, viaApp;
    int more[2];
  };
  const Case cases[] = {
      {"inline", [&] { m_data->OnInlineInheritablePropertyChange(); },
       [&] { app->OnInlineInheritablePropertyChange(cmp); }, {0, 0}},
      {"timestamp precision", [&] { m_data->OnTSPrecInheritablePropertyChange(); },
       [&] { app->OnTSPrecInheritablePropertyChange(cmp); }, {0, 0}},
      {"update settings", [&] { m_data->OnUpdateInheritablePropertyChange(); },
       [&] { app->OnUpdateInheritablePropertyChange(cmp); }, {0, 0}},
      {"right trim of side 1", [&] { m_data->OnSQLCharRTrimInheritablePropertyChange(1); },
       [&] { app->OnSQLCharRTrimInheritablePropertyChange(1, cmp); }, {0, 1}},
      {"update right trim of side 0", [&] { m_data->OnUpdSQLCharRTrimInheritablePropertyChange(0); },
       [&] { app->OnUpdSQLCharRTrimInheritablePropertyChange(0, cmp); }, {1, 0}},
  };
  const auto displays = [&](const std::function<void()>& change) {
    view->m_nDisplays[0] = view->m_nDisplays[1] = 0;
    change();
    return std::array<int, 2>{view->m_nDisplays[0], view->m_nDisplays[1]};
  };
  for (const Case& c : cases) {
    // The first change of a kind also brings the comparison's own settings
    // up to date; what is counted is a change after that.
    displays(c.viaApp);
    const std::array<int, 2> app = displays(c.viaApp), through = displays(c.viaView);
    EXPECT_EQ(through[0] - app[0], c.more[0]) << c.what;
    EXPECT_EQ(through[1] - app[1], c.more[1]) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpSettingsViewTest, samplecmp::PairsAndRepositories(),
                         samplecmp::PairRepositoryName);

}  // namespace cmpsettingsviewguitest

namespace cmpsettingsviewguitest {

// A where-clause or query pane that says yes or no and counts what it hears.
struct DualPane : IOstrelCmpDualPaneChange {
  bool m_bAllow = true;
  std::vector<std::string> m_vHeard;
  bool AllowInlineCDChange() override { return m_bAllow; }
  bool AllowOrderByClauseCDChange(int side) override { return m_bAllow || side == 1; }
  void OnInlineCDPropertyChange() override { m_vHeard.push_back("inline"); }
  void OnOrderByClauseCDChange(int side) override { m_vHeard.push_back("order by " + std::to_string(side)); }
};

TEST(CmpViewDualPanes, EitherPaneMayRefuseAnInlineOrOrderByChangeAndBothHearOfIt) {
  CWndOstrelCmp<TDOstrelCmpDyn> view(nullptr);
  EXPECT_TRUE(view.AllowInlineCDChange()) << "no pane to refuse";
  DualPane wcl, query;
  view.SetDualPane(CWndOstrelCmpBase::DualWcl, &wcl);
  view.SetDualPane(CWndOstrelCmpBase::DualQuery, &query);
  EXPECT_TRUE(view.AllowInlineCDChange());
  query.m_bAllow = false;
  EXPECT_FALSE(view.AllowInlineCDChange());
  EXPECT_FALSE(view.AllowOrderByClauseCDChange(0));
  EXPECT_TRUE(view.AllowOrderByClauseCDChange(1));
  view.OnInlineCDPropertyChange();
  view.OnOrderByClauseCDChange(1);
  for (const DualPane* p : {&wcl, &query}) EXPECT_EQ(p->m_vHeard, (std::vector<std::string>{"inline", "order by 1"}));
}

}  // namespace cmpsettingsviewguitest

namespace cmpsettingsviewguitest {

TEST_P(CmpSettingsViewTest, AColumnCountersSettingsMenuActsOnEveryColumnItCounts) {
  if (!Ready()) return;
  // A counter of the different columns (name, city and email) over the data view.
  auto* counter = new CWndCmpColCounter(m_data.get(), COUNTER_TYPE_COL::DIF, 1);
  ASSERT_TRUE(counter->Create(m_data.get(), wxID_ANY));
  ASSERT_NE(counter->GetSvcPane(0), nullptr);
  tagCpSettingsInfo info;
  counter->GetSvcPane(0)->GetEffectiveItemSettingsInfo(info);
  std::set<std::string> names;
  for (int64_t id : info.m_vIDs) names.insert(m_settings->GetColumnName(0, uint64_t(id)));
  EXPECT_EQ(names, (std::set<std::string>{"name", "city", "email"}));
  // Its menu: the counter's entries, then a settings popup per side; Do
  // not compare from side 0's ignores the three columns at once.
  wxMenu menu;
  counter->OnPrePopupMenu(&menu);
  int sub1 = wxNOT_FOUND;
  for (size_t i = 0; i < menu.GetMenuItemCount(); ++i)
    if (menu.FindItemByPosition(i)->GetItemLabelText() == "Comparison Settings 1") sub1 = int(i);
  ASSERT_NE(sub1, wxNOT_FOUND);
  ASSERT_NE(menu.FindItemByPosition(size_t(sub1))->GetSubMenu()->FindItem(cpmenu::ID_IGNORE), nullptr);
  EXPECT_TRUE(counter->OnCommand(cpmenu::ID_IGNORE));
  EXPECT_EQ(counter->GetCurSide(), 0);
  EXPECT_EQ(m_settings->GetRowIgnoreCount(), 3u);
  EXPECT_FALSE(counter->OnCommand(12345)) << "not a command of the counter";
  counter->Destroy();
}

// The row counter of one differing column pair acts on that pair alone:
// each side's service takes its side's email column, and Do not compare from
// side 0's popup ignores email only; customer 3, which differed only there,
// is the same once compared again.
TEST_P(CmpSettingsViewTest, ADifferingPairsRowCounterIgnoresItsPairAndTheRowsThatDifferedOnlyThereGoSame) {
  if (!Ready()) return;
  auto* counter = new CWndCmpRowCounterDifCol(m_data.get(), COUNTER_TYPE_ROW::COL_DIF);
  ASSERT_TRUE(counter->Create(m_data.get(), wxID_ANY));
  tagColPair pair;
  for (int side : {0, 1}) {
    const int32_t sub = SubOf(side, "email");
    ASSERT_GE(sub, 0);
    pair.m_aCol[side] = uint32_t(m_subs[side][size_t(sub)].m_nResultSetCol);
  }
  counter->SetColPair(pair);
  for (int side : {0, 1}) {
    tagCpSettingsInfo info;
    counter->GetSvcPane(side)->GetEffectiveItemSettingsInfo(info);
    ASSERT_EQ(info.m_vIDs.size(), 1u) << side;
    EXPECT_STREQ(m_settings->GetColumnName(side, uint64_t(info.m_vIDs[0])), "email") << side;
  }
  ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  wxMenu menu;
  counter->OnPrePopupMenu(&menu);
  EXPECT_TRUE(counter->OnCommand(cpmenu::ID_IGNORE));
  EXPECT_EQ(counter->GetCurSide(), 0);
  EXPECT_EQ(m_settings->GetRowIgnoreCount(), 1u) << "email alone";
  const int64_t email = ItemOfColumn(0, "email", false);
  ASSERT_GE(email, 0);
  EXPECT_EQ(m_settings->GetRowFromItemID(0, uint64_t(email))->cmp_ind, 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return !m_cmp->IsRecompareColRunning() && !m_cmp->IsActive() && m_cmp->GetRowSameDifCount(0) == 1;
      },
      30000))
      << m_cmp->GetRowSameDifCount(0);
  const int64_t three = ItemOf(3), two = ItemOf(2);
  ASSERT_TRUE(three >= 0 && two >= 0);
  EXPECT_EQ(m_cmp->GetItemDifCount(uint64_t(three)), 0) << "customer 3 differed only in email";
  EXPECT_GT(m_cmp->GetItemDifCount(uint64_t(two)), 0);
  counter->Destroy();
}

}  // namespace cmpsettingsviewguitest
