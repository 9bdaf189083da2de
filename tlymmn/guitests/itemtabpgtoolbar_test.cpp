// A tab page with item toolbars over the Properties pane's item types:
// selecting, refusing, replacing and removing pages, the view history, the
// toolbar that holds the current view, the focus each page keeps, and the
// layout at 144 DPI.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "guiapp.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/uitest.h"
#include "tlymmn/tabs/itemtabpgtoolbar.h"
#include "tlymmn/tabs/itemtabpgtypes.h"

#include <wx/textctrl.h>

namespace {

using PropertyPage = CQVWndItemPage<PROPERTIES_TYPE>;

class RefusingPage : public PropertyPage {
 public:
  using PropertyPage::PropertyPage;
  long SaveSilentUpdates() override { return m_nAnswer; }
  long m_nAnswer = 0;
};

class PropertiesTabpg : public CQVWndItemTabpgToolBar<TITEMTABPAGEItems<PROPERTIES_TYPE, TOOLBARTYPE_PROPERTIES>> {
 public:
  size_t GetToolbarTypes(ToolbarTypes& out) const override {
    out = {&TOOLBARTYPE_PROPERTIES::Default};
    return out.size();
  }
  const TOOLBARTYPE_PROPERTIES& GetDfltToolbarType() const override { return TOOLBARTYPE_PROPERTIES::Default; }
  void OnShowTab(PropertyPage* old, PropertyPage* page) override { m_vShown.push_back({old, page}); }
  std::vector<std::pair<PropertyPage*, PropertyPage*>> m_vShown;
};

class ItemTabpgToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPropertiesToolbar();
    m_frame = std::make_unique<uitest::Frame>(wxSize(600, 300));
    m_tabpg = new PropertiesTabpg;
    ASSERT_TRUE(m_tabpg->CreateTabpg(m_frame->panel(), wxID_ANY));
    m_tabpg->SetSize(0, 0, 600, 300);
    for (const PROPERTIES_TYPE* type : {&PROPERTIES_TYPE::MAIN, &PROPERTIES_TYPE::UPDATE, &PROPERTIES_TYPE::ROWS}) {
      auto* page = new RefusingPage(*type);
      ASSERT_TRUE(page->Create(m_tabpg, wxRect(0, 0, 10, 10)));
      m_pages.push_back(page);
      m_tabpg->SetItemTabpg(page, 0);
    }
  }
  void TearDown() override { m_frame.reset(); }
  std::vector<const PROPERTIES_TYPE*> History() {
    std::vector<ToolbarViewHistoryItem<PROPERTIES_TYPE>> items;
    m_tabpg->HistoryGetItems(items);
    std::vector<const PROPERTIES_TYPE*> out;
    for (const auto& item : items) out.push_back(item.m_pType);
    return out;
  }

  std::unique_ptr<uitest::Frame> m_frame;
  PropertiesTabpg* m_tabpg = nullptr;
  std::vector<RefusingPage*> m_pages;
};

TEST_F(ItemTabpgToolBarTest, SelectingShowsOnePageAndARefusingPageStays) {
  EXPECT_EQ(m_tabpg->GetCurIndex(), 0) << "the first page added is current";
  EXPECT_EQ(m_tabpg->Select(PROPERTIES_TYPE::MAIN), 0);
  EXPECT_TRUE(m_tabpg->m_vShown.empty()) << "selecting the current type changes nothing";
  EXPECT_EQ(m_tabpg->Select(PROPERTIES_TYPE::UPDATE), 1);
  EXPECT_TRUE(m_pages[1]->IsShown());
  EXPECT_FALSE(m_pages[0]->IsShown());
  EXPECT_EQ(m_tabpg->GetTitle(), PROPERTIES_TYPE::UPDATE.GetDisplayName());
  EXPECT_EQ(History(), (std::vector<const PROPERTIES_TYPE*>{&PROPERTIES_TYPE::UPDATE, &PROPERTIES_TYPE::MAIN}));
  m_pages[1]->m_nAnswer = -1;
  EXPECT_EQ(m_tabpg->Select(PROPERTIES_TYPE::ROWS), -1);
  EXPECT_TRUE(m_tabpg->IsCurSel(PROPERTIES_TYPE::UPDATE));
  EXPECT_TRUE(m_pages[1]->IsShown());
  EXPECT_FALSE(m_pages[2]->IsShown());
  m_pages[1]->m_nAnswer = 0;
  // Back goes to the view before; a toolbar button's command selects.
  m_tabpg->OnViewBack();
  EXPECT_TRUE(m_tabpg->IsCurSel(PROPERTIES_TYPE::MAIN));
  wxCommandEvent rows(wxEVT_MENU, int(PROPERTIES_TYPE::ROWS.GetCmdID()));
  m_tabpg->GetEventHandler()->ProcessEvent(rows);
  EXPECT_TRUE(m_tabpg->IsCurSel(PROPERTIES_TYPE::ROWS));
  EXPECT_EQ(m_tabpg->Select(PROPERTIES_TYPE::Schedules), -1) << "a type without a page";
}

TEST_F(ItemTabpgToolBarTest, ReplacingAndRemovingPagesKeepTheCurrentOne) {
  m_tabpg->Select(PROPERTIES_TYPE::UPDATE);
  const auto before = History();
  // A page of a type that has one replaces it in place.
  auto* other = new RefusingPage(PROPERTIES_TYPE::UPDATE);
  ASSERT_TRUE(other->Create(m_tabpg, wxRect(0, 0, 10, 10)));
  EXPECT_EQ(m_tabpg->SetItemTabpg(other, 0), 1);
  EXPECT_EQ(m_tabpg->GetTabpg(1), other);
  EXPECT_TRUE(other->IsShown());
  EXPECT_FALSE(m_pages[1]->IsShown());
  EXPECT_EQ(History(), before) << "the view history is not changed";
  // The type's default page comes back when its page goes.
  m_tabpg->SetItemTabpgDflt(PROPERTIES_TYPE::UPDATE, m_pages[1]);
  m_tabpg->RemoveItemTabpg(PROPERTIES_TYPE::UPDATE);
  EXPECT_EQ(m_tabpg->GetTabpg(1), m_pages[1]);
  // Removing a page before the current one keeps the same page current.
  m_tabpg->RemoveItem(0);
  EXPECT_EQ(m_tabpg->GetCurrent(), m_pages[1]);
  EXPECT_EQ(m_tabpg->GetCurIndex(), 0);
  m_tabpg->RemoveItem(0);
  EXPECT_EQ(m_tabpg->GetCurrent(), m_pages[2]) << "the first left becomes current";
  m_tabpg->RemoveItem(0);
  EXPECT_EQ(m_tabpg->GetCurrent(), nullptr);
  EXPECT_FALSE(m_tabpg->HistoryHasItem()) << "no page: no view history";
  other->Destroy();
}

TEST_F(ItemTabpgToolBarTest, HidingTheToolbarOfTheCurrentViewShowsTheDefaultView) {
  const TOOLBARTYPE_PROPERTIES& bar = TOOLBARTYPE_PROPERTIES::Default;
  ASSERT_NE(m_tabpg->GetToolbar(bar), nullptr);
  EXPECT_TRUE(m_tabpg->HasToolbar(bar));
  EXPECT_EQ(m_tabpg->AddToolbar(bar, true), 1) << "already shown";
  EXPECT_EQ(m_tabpg->GetVisibleViewCount(), bar.GetItemTypes().size());
  EXPECT_EQ(m_tabpg->GetItemTypeFromAccelCode(2, true), &PROPERTIES_TYPE::UPDATE);
  m_tabpg->Select(PROPERTIES_TYPE::ROWS);
  EXPECT_EQ(m_tabpg->GetCurrentOrdinalPosition(), 2);
  m_tabpg->ToggleToolbar(bar);
  EXPECT_FALSE(m_tabpg->HasToolbar(bar));
  EXPECT_FALSE(m_tabpg->GetToolbar(bar)->IsShown());
  EXPECT_TRUE(m_tabpg->IsCurSel(PROPERTIES_TYPE::GetDefault()));
  EXPECT_EQ(m_tabpg->RemoveToolbar(bar, true), 1) << "already hidden";
  m_tabpg->ToggleToolbar(bar);
  EXPECT_TRUE(m_tabpg->GetToolbar(bar)->IsShown());
}

// Each page keeps the control that had the focus when the user left it, and
// gets it back on return, however the page is switched to; a control gone
// meanwhile leaves the focus with the page.
TEST_F(ItemTabpgToolBarTest, ReturningToAPageGivesTheFocusBackToItsControl) {
  const auto focusOn = [](wxWindow* wnd) {
    wnd->SetFocus();
    return PumpUntil([&] { return wxWindow::FindFocus() == wnd; }, uitest::kWait);
  };
  struct Case {
    const char* how;
    std::function<void(PropertiesTabpg*, const PROPERTIES_TYPE&)> show;
  };
  const Case cases[] = {
      {"Select", [](PropertiesTabpg* tabpg, const PROPERTIES_TYPE& type) { tabpg->Select(type); }},
      {"SetCurrent",
       [](PropertiesTabpg* tabpg, const PROPERTIES_TYPE& type) { tabpg->SetCurrent(tabpg->GetWnd(type)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Two edits per page, made for this case: the second is never the one
    // a page would pick by itself, nor one an earlier case remembered.
    std::vector<std::vector<wxTextCtrl*>> edits;
    for (RefusingPage* page : {m_pages[0], m_pages[1]})
      edits.push_back({new wxTextCtrl(page, wxID_ANY, "first", wxPoint(0, 0), wxSize(100, 25)),
                       new wxTextCtrl(page, wxID_ANY, "second", wxPoint(0, 30), wxSize(100, 25))});
    m_tabpg->Select(PROPERTIES_TYPE::MAIN);
    ASSERT_TRUE(focusOn(edits[0][1]));
    c.show(m_tabpg, PROPERTIES_TYPE::UPDATE);
    ASSERT_TRUE(m_tabpg->IsCurSel(PROPERTIES_TYPE::UPDATE));
    EXPECT_EQ(m_tabpg->GetTabpgItemFocus(0), edits[0][1]) << "the page left keeps its control";
    ASSERT_TRUE(focusOn(edits[1][1]));
    c.show(m_tabpg, PROPERTIES_TYPE::MAIN);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edits[0][1]; }, uitest::kWait));
    c.show(m_tabpg, PROPERTIES_TYPE::UPDATE);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edits[1][1]; }, uitest::kWait));
    // The control that had the focus goes while its page is hidden: the
    // page itself takes the focus on return.
    delete edits[0][1];
    EXPECT_EQ(m_tabpg->GetTabpgItemFocus(0), nullptr);
    c.show(m_tabpg, PROPERTIES_TYPE::MAIN);
    EXPECT_TRUE(PumpUntil(
        [&] {
          wxWindow* focus = wxWindow::FindFocus();
          return focus && (focus == m_pages[0] || m_pages[0]->IsDescendant(focus));
        },
        uitest::kWait));
    delete edits[0][0];
    for (wxTextCtrl* edit : edits[1]) delete edit;
  }
}

TEST_F(ItemTabpgToolBarTest, At144DpiTheToolbarRowAndThePageMoveByThreePixels) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 144; });
  wxPoint bar, page;
  wxSize size;
  m_tabpg->GetSizeInfo(bar, page, size, 600, 300);
  CQVDpiInfo::SetDpiProvider(nullptr);
  const int h = m_tabpg->GetToolbar(TOOLBARTYPE_PROPERTIES::Default)->GetBestSize().GetHeight();
  EXPECT_EQ(bar, wxPoint(0, 3));
  EXPECT_EQ(page, wxPoint(0, h + 6));
  EXPECT_EQ(size, wxSize(600, 300 - h - 6));
}

}  // namespace
