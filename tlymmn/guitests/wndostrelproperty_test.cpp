// The Properties pane on the test display: its placeholders and their
// texts, a tab page's grid shown in a placeholder's stead and gone again,
// the toolbar's commands, and the rows grid whose boxes store the node's
// row sort in a real repository (SQLite).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "guiapp.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/doubles/nodesortowner.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "testsupport/uitest.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/iostrelnodesort.h"

namespace {

// A tab page's own grid of a kind.
class PageGrid : public CWndOstrelPropertyGrid {
 public:
  // The grid keeps a reference to the type, not a copy, so the type object has to outlive the
  // grid. The test below passes PROPERTIES_TYPE::UPDATE, a static member, which does.
  PageGrid(CWndOstrelPropertyPane* pane, const PROPERTIES_TYPE& type) : CWndOstrelPropertyGrid(pane), m_type(type) {}
  const PROPERTIES_TYPE& GetPropertiesType() const override { return m_type; }
  // The text is stored in the caller's string and the returned pointer points into it, so it holds
  // until that string is changed or destroyed.
  const char* GetClassType(std::string& out) const override { return (out = "CMPDYN").c_str(); }
  // The same id as the Updates placeholder reports in the table of the first test.
  int GetCreateOnDemandID() const override { return 795; }
  const PROPERTIES_TYPE& m_type;
};

// Sets up a pane on a frame of its own for each test. A fatal assertion in SetUp skips the test
// body, so the tests use m_pane without checking it again.
class PropertyPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPropertiesToolbar();
    m_frame = std::make_unique<uitest::Frame>(wxSize(320, 400));
    m_pane = CWndOstrelPropertyPane::Make(m_frame->panel());
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(0, 0, 320, 400);
  }
  // The pane was made on the frame's panel and goes with it, so m_pane must not be used after
  // this.
  void TearDown() override { m_frame.reset(); }
  // Returns the placeholder's text. GetNAMessage fills text and colour together, so the colour is
  // read into a local and handed on just when the caller asks for it.
  std::string NA(const PROPERTIES_TYPE& type, wxColour* bg = nullptr) {
    std::string text;
    wxColour c;
    m_pane->GetPlaceholder(type)->GetNAMessage(text, c);
    if (bg) *bg = c;
    return text;
  }

  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelPropertyPane* m_pane = nullptr;
};

TEST_F(PropertyPaneTest, RightAfterStartTheMainPlaceholderShowsABlankText) {
  EXPECT_TRUE(m_pane->IsCurSel(PROPERTIES_TYPE::MAIN));
  CWndOstrelPropertyGrid* main = m_pane->GetCurrent();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsCreated());
  EXPECT_TRUE(main->IsShown());
  EXPECT_EQ(main->GetId(), 640);
  wxColour bg;
  // The text is one space, not an empty string, and the background is the button face, whereas the
  // other placeholders use the window colour.
  EXPECT_EQ(NA(PROPERTIES_TYPE::MAIN, &bg), " ");
  EXPECT_EQ(bg, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  struct Case {
    const PROPERTIES_TYPE* type;
    const char* text;
    int id;
    const char* key;
  } cases[] = {{&PROPERTIES_TYPE::ROWS, "Rows properties not applicable", 814, "RowsNA"},
               {&PROPERTIES_TYPE::UPDATE, "Updates properties not applicable", 795, "UpdNA"},
               {&PROPERTIES_TYPE::Schedules, "Schedules properties not applicable", 1411, "SchedulesNA"},
               {&PROPERTIES_TYPE::Advanced, "Advanced properties not applicable", 1373, "AdvNA"}};
  // The placeholders are asked while the main one is still selected: their texts and ids don't
  // depend on being shown.
  for (const Case& c : cases) {
    EXPECT_EQ(NA(*c.type, &bg), c.text);
    EXPECT_EQ(bg, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    CWndOstrelPropertyGrid* g = m_pane->GetPlaceholder(*c.type);
    EXPECT_EQ(g->GetId(), c.id);
    // One string serves both calls. The returned pointer may point into it, as PageGrid's does, so
    // each result is compared before the next call can overwrite it.
    std::string key;
    EXPECT_STREQ(g->GetClassType(key), c.key);
    EXPECT_STREQ(g->GetClassKey(key), "Properties");
  }
  // The toolbar's command shows the rows placeholder.
  wxCommandEvent rows(wxEVT_MENU, int(PROPERTIES_TYPE::ROWS.GetCmdID()));
  // The event is handled before this call returns, so the selection can be checked at once.
  m_pane->ProcessWindowEvent(rows);
  EXPECT_TRUE(m_pane->IsCurSel(PROPERTIES_TYPE::ROWS));
  EXPECT_TRUE(m_pane->GetPlaceholder(PROPERTIES_TYPE::ROWS)->IsShown());
  EXPECT_FALSE(main->IsShown());
  std::string name;
  EXPECT_EQ(m_pane->GetName(name), "Properties");
  EXPECT_EQ(m_pane->GetImageID(), 15855);
}

TEST_F(PropertyPaneTest, APagesGridTakesThePlaceholdersPlaceUntilThePageTakesItBack) {
  // The test holds this pointer itself: the window is made by CreateOnDemand, handed to the pane,
  // taken back and destroyed at the end.
  auto* own = new PageGrid(m_pane, PROPERTIES_TYPE::UPDATE);
  wxRect rect;
  m_pane->GetTabpgRect(rect);
  ASSERT_TRUE(own->CreateOnDemand(m_pane, rect));
  m_pane->SetPageGrid(own);
  EXPECT_TRUE(m_pane->Has(PROPERTIES_TYPE::UPDATE));
  m_pane->Show(PROPERTIES_TYPE::UPDATE);
  EXPECT_EQ(m_pane->GetCurrent(), own);
  EXPECT_TRUE(own->IsShown());
  m_pane->RemovePageGrid(own);
  EXPECT_TRUE(m_pane->Has(PROPERTIES_TYPE::UPDATE)) << "the updates command stays enabled";
  // Updates is still the selected kind, so with the page's grid gone the placeholder of the same
  // kind becomes current and is shown without another call to Show.
  EXPECT_EQ(m_pane->GetCurrent(), m_pane->GetPlaceholder(PROPERTIES_TYPE::UPDATE));
  EXPECT_TRUE(m_pane->GetCurrent()->IsShown());
  EXPECT_FALSE(own->IsShown());
  // Destroyed after the pane has given it up, so the pane's current grid isn't a deleted window.
  own->Destroy();
}

TEST_F(PropertyPaneTest, TheSideTabControlSelectsAKindOnlyWithAPane) {
  // The control gets a real parent window but a null pane, so the -1 below comes from the missing
  // pane and not from a missing window.
  auto* bare = new CTabCtrlOstrelSide(nullptr);
  ASSERT_TRUE(bare->Create(m_frame->panel(), wxID_ANY));
  EXPECT_EQ(bare->Select(PROPERTIES_TYPE::ROWS), -1);
  bare->Destroy();
}

class RowsGridTest : public PropertyPaneTest {
 protected:
  // The profile directories are set before anything connects, and the pane is built last, when the
  // facade already has its repository.
  void SetUp() override {
    m_ds.Begin();
    m_rep = std::make_unique<tlytest::TestRepository>(tlytest::ServerKind::SQLite);
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    PropertyPaneTest::SetUp();
  }
  // Undoes SetUp in reverse: windows, facade, repository, then the profile directory. It also runs
  // when SetUp stopped early; resetting a null pointer does nothing.
  void TearDown() override {
    PropertyPaneTest::TearDown();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    m_ds.End();
  }
  std::vector<tagSortBy> Stored() { return m_sort.Stored(); }
  // Chooses an entry of a box as the user does: the box's own selection event.
  static void Choose(CQVComboBoxGrid* box, int index) {
    // A failure here leaves Choose but not the calling test, which goes on to its next line.
    ASSERT_NE(box, nullptr);
    // Setting the selection from code sends no event in wxWidgets, so the event a user's choice
    // would cause is built and sent by hand.
    box->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, box->GetId());
    e.SetEventObject(box);
    e.SetInt(index);
    box->ProcessWindowEvent(e);
    // The rows are shown again after the event.
    wxTheApp->ProcessPendingEvents();
  }

  struct Profile {
    void Begin() {
      // mkdtemp replaces the X's in place, so the template must be a writable array. With
      // /tmp/tlyrowsAb12Cd the configuration goes to /tmp/tlyrowsAb12Cd/config.
      char tmpl[] = "/tmp/tlyrowsXXXXXX";
      m_dir = ::mkdtemp(tmpl);
      ::setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
      ::setenv("XDG_DATA_HOME", (m_dir + "/data").c_str(), 1);
    }
    void End() {
      ::unsetenv("XDG_CONFIG_HOME");
      ::unsetenv("XDG_DATA_HOME");
      std::filesystem::remove_all(m_dir);
    }
    std::string m_dir;
  } m_ds;
  std::unique_ptr<tlytest::TestRepository> m_rep;
  // The grid gets a pointer to this member, which lives until after TearDown and so outlasts the
  // grid.
  mmntest::NodeSortOwner m_sort{21};
};

TEST_F(RowsGridTest, ChoosingInTheBoxesStoresTheNodesSort) {
  ASSERT_EQ(m_sort.OnNodeChanged(), 0);
  auto* grid = new CWndOstrelPropertyGridRows(m_pane, &m_sort, "CMPDYN");
  // The order gives the indexes used with Choose: id is 0, name 1, city 2.
  grid->SetSortableColumns({"id", "name", "city"});
  wxRect rect;
  m_pane->GetTabpgRect(rect);
  ASSERT_TRUE(grid->CreateOnDemand(m_pane, rect));
  m_pane->SetPageGrid(grid);
  m_pane->Show(PROPERTIES_TYPE::ROWS);
  ASSERT_NE(grid->GetSortCategory(), CQVWndPropertyGrid::NONE);
  EXPECT_EQ(grid->GetCategory(grid->GetSortCategory())->m_strTitle, "Sort");
  ASSERT_EQ(grid->GetCategory(grid->GetSortCategory())->m_vItems.size(), 1u) << "the entry row";

  // The direction box is left alone, so the row is stored as ascending, which is the true in
  // {"name", true}.
  Choose(grid->GetColumnBox(0), 1);  // name
  EXPECT_EQ(Stored(), (std::vector<tagSortBy>{{"name", true}}));
  ASSERT_EQ(grid->GetCategory(grid->GetSortCategory())->m_vItems.size(), 2u) << "a new entry row";
  Choose(grid->GetDirectionBox(0), 1);  // Desc
  // Column box 1 belongs to the entry row that the first choice added. Filling it adds another, so
  // there are now three rows: name, city and the entry row.
  Choose(grid->GetColumnBox(1), 2);     // city
  EXPECT_EQ(Stored(), (std::vector<tagSortBy>{{"name", false}, {"city", true}}));
  EXPECT_EQ(grid->GetColumnBox(0)->GetSelection(), 1);
  EXPECT_EQ(grid->GetDirectionBox(0)->GetSelection(), 1);
  EXPECT_EQ(grid->GetColumnBox(0)->GetId(), 1190);
  EXPECT_EQ(grid->GetDirectionBox(1)->GetId(), 1231);
  EXPECT_FALSE(m_sort.m_vApplied.empty());

  // Delete item (723) is refused on the entry row and works on another;
  // Insert (1329) works on every row. The commands come as the frame's menu
  // sends them to the focused box's grid.
  const auto state = [&](int id) {
    // GetSetEnabled is true just when a handler called Enable, so a command nobody answers counts
    // as disabled too.
    wxUpdateUIEvent e(id);
    grid->ProcessWindowEvent(e);
    return e.GetSetEnabled() && e.GetEnabled();
  };
  const auto command = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    grid->ProcessWindowEvent(e);
  };
  using Rows = CWndOstrelPropertyGridRows;
  grid->GetColumnBox(2)->SetFocus();
  // Focus may arrive after SetFocus has returned, and the commands act on the row whose box has
  // it, so the test waits before asking.
  PumpUntil([&] { return wxWindow::FindFocus() == grid->GetColumnBox(2); }, uitest::kWait);
  EXPECT_FALSE(state(Rows::ID_DELETE));
  EXPECT_TRUE(state(Rows::ID_INSERT));
  command(Rows::ID_INSERT);
  // Three rows become four: name, city, the empty row, the entry row.
  ASSERT_EQ(grid->GetCategory(grid->GetSortCategory())->m_vItems.size(), 4u) << "an empty row before the entry row";
  EXPECT_EQ(Stored(), (std::vector<tagSortBy>{{"name", false}, {"city", true}})) << "an empty row stores nothing";
  grid->GetColumnBox(0)->SetFocus();
  PumpUntil([&] { return wxWindow::FindFocus() == grid->GetColumnBox(0); }, uitest::kWait);
  EXPECT_TRUE(state(Rows::ID_DELETE));
  // The focused row 0, name descending, goes; city moves up and keeps its ascending direction.
  command(Rows::ID_DELETE);
  EXPECT_EQ(Stored(), (std::vector<tagSortBy>{{"city", true}}));
  // The keyboard goes through the rows in order.
  EXPECT_EQ(grid->GetDirectionBox(0)->GetNextSibling(), grid->GetColumnBox(1));

  // The category follows the owner: hidden where sorting does not apply,
  // disabled while the owner cannot sort.
  m_sort.m_bAllow = false;
  // Called directly in place of an idle event; the owner's flags are read again here.
  grid->OnIdleUpdateUI(0);
  EXPECT_FALSE(grid->GetCategory(grid->GetSortCategory())->m_bEnabled);
  m_sort.m_bAllow = true;
  // Sorting is allowed again first, so the checks show that the two flags act separately: one
  // enables the category, the other shows it.
  m_sort.m_bApplicable = false;
  grid->OnIdleUpdateUI(0);
  EXPECT_TRUE(grid->GetCategory(grid->GetSortCategory())->m_bEnabled);
  EXPECT_FALSE(grid->GetCategory(grid->GetSortCategory())->m_bShow);
  m_pane->RemovePageGrid(grid);
  grid->Destroy();
}

// A sort row's boxes are made once per column-box id: released, they are
// hidden and taken back by the next row of that id with the direction set
// to "Asc" again; cleaned, they are destroyed. The keyboard order puts a
// row after the window named, column box first.
TEST_F(PropertyPaneTest, SortRowBoxesAreMadeOncePerIdAndTakenBackAfterRelease) {
  // No node sort is needed, as the grid merely serves as the parent window of the boxes.
  auto* grid = new CWndOstrelPropertyGridRows(m_pane, nullptr);
  wxRect rect;
  m_pane->GetTabpgRect(rect);
  ASSERT_TRUE(grid->CreateOnDemand(m_pane, rect));
  COstrelSortRowBoxes boxes;
  int fills = 0;
  const auto init = [&](CQVComboBoxGrid& box) {
    ++fills;
    // A box taken back may still hold its old entries; without clearing, the second fill would
    // leave four instead of two.
    box.Clear();
    box.AddItem("id", nullptr);
    box.AddItem("name", nullptr);
  };
  COstrelSortRowBoxes::tagSortColumn first, again, second;
  ASSERT_EQ(boxes.AcquireSortCol(grid, COstrelSortRows::ID_COL_FIRST, init, first), 1);
  ASSERT_NE(first.m_pCol, nullptr);
  EXPECT_EQ(first.m_pCol->GetId(), COstrelSortRows::ID_COL_FIRST);
  EXPECT_EQ(first.m_pDir->GetId(), COstrelSortRows::ID_DIR_FIRST);
  EXPECT_EQ(first.m_pDir->GetCount(), 2u);
  EXPECT_EQ(first.m_pDir->GetItemText(1), "Desc");
  EXPECT_EQ(first.m_pCol->GetCount(), 2u);
  // Set to "Desc" so that the return to "Asc" after the release can be seen.
  first.m_pDir->SetCurSel(1);
  boxes.ReleaseSortCol(first);
  EXPECT_FALSE(first.m_pCol->IsShown());
  EXPECT_FALSE(first.m_pDir->IsShown());
  ASSERT_EQ(boxes.AcquireSortCol(grid, COstrelSortRows::ID_COL_FIRST, init, again), 1);
  EXPECT_EQ(again.m_pCol, first.m_pCol) << "the released boxes are taken back";
  EXPECT_EQ(again.m_pDir, first.m_pDir);
  EXPECT_EQ(again.m_pDir->GetSelection(), 0) << "Asc again";
  EXPECT_EQ(fills, 2) << "filled afresh each time";
  ASSERT_EQ(boxes.AcquireSortCol(grid, COstrelSortRows::ID_COL_FIRST + 1, init, second), 1);
  EXPECT_NE(second.m_pCol, first.m_pCol);
  // The resulting order is first column, first direction, second column, second direction.
  COstrelSortRowBoxes::SetTabOrder(second, first.m_pDir);
  EXPECT_EQ(first.m_pDir->GetNextSibling(), second.m_pCol);
  EXPECT_EQ(second.m_pCol->GetNextSibling(), second.m_pDir);
  // Cleaned: the grid hosts none of them any more.
  const size_t children = grid->GetChildren().size();
  boxes.CleanSortCol();
  // Three acquisitions made two pairs, since the second took back the first's boxes, so four
  // children go. The pointers in first, again and second are no longer valid from here on.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetChildren().size() == children - 4; }, uitest::kWait));
  grid->Destroy();
}

TEST_F(PropertyPaneTest, ARowsGridWithoutANodeSortIgnoresEverything) {
  auto* grid = new CWndOstrelPropertyGridRows(m_pane, nullptr);
  wxRect rect;
  m_pane->GetTabpgRect(rect);
  ASSERT_TRUE(grid->CreateOnDemand(m_pane, rect));
  EXPECT_EQ(grid->GetSvc(), nullptr);
  EXPECT_EQ(grid->GetSortCategory(), CQVWndPropertyGrid::NONE);
  EXPECT_FALSE(grid->OnUpdateEditDelete());
  EXPECT_FALSE(grid->OnUpdateEditInsert());
  // These four calls must come through a null node sort without effect; the category count below
  // shows that none of them built a category.
  grid->OnEditDelete();
  grid->OnEditInsert();
  grid->OnNodeChanged(nullptr);
  grid->OnRowSortChanged();
  EXPECT_EQ(grid->GetCategoryCount(), 0u);
  grid->Destroy();
}

}  // namespace
