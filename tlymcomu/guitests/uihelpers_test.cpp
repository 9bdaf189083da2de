// Command states of a context menu opened in a window that is not a frame,
// command texts with and without their shortcut part, and the save requests
// a list hands its parent.
#include "tlymcomu/helpers/uihelpers.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/uitest.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"

namespace {

enum { ID_OPEN = 6100, ID_SAVE, ID_NONE, ID_SUB_FIRST, ID_SUB_SECOND, ID_DROP, ID_TITLE };

class MenuTest : public ::testing::Test {
 protected:
  // The window's parent answers for the commands it knows.
  void SetUp() override {
    m_parent = new wxPanel(m_frame.panel());
    m_wnd = new wxPanel(m_parent);
    m_parent->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ID_SAVE);
    m_wnd->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(true); }, ID_OPEN);
    m_wnd->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ID_SUB_FIRST);
    m_wnd->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { SetText(e, 6901); }, ID_TITLE);
  }

  uitest::Frame m_frame;
  wxPanel* m_parent = nullptr;
  wxPanel* m_wnd = nullptr;
};

TEST_F(MenuTest, ItemsTakeTheirStatesAndUnansweredOnesAreDisabled) {
  QVRegisterString(6901, "&Compare now\tCtrl+M");
  wxMenu menu;
  menu.AppendCheckItem(ID_OPEN, "Open");
  menu.AppendSeparator();
  menu.Append(ID_SAVE, "Save");
  menu.Append(ID_NONE, "Nobody answers");
  auto* sub = new wxMenu;
  sub->Append(ID_SUB_FIRST, "First");
  sub->Append(ID_SUB_SECOND, "Second");
  wxMenuItem* subItem = menu.AppendSubMenu(sub, "More");
  auto* empty = new wxMenu;
  wxMenuItem* emptyItem = menu.AppendSubMenu(empty, "Empty");
  menu.Append(ID_TITLE, "title");
  SetPopupMenu(&menu, true);

  OnMyInitMenuPopup(m_wnd, &menu, 0, false);
  EXPECT_TRUE(menu.IsChecked(ID_OPEN));
  EXPECT_TRUE(menu.IsEnabled(ID_OPEN));
  EXPECT_FALSE(menu.IsEnabled(ID_SAVE));  // answered by the parent
  EXPECT_FALSE(menu.IsEnabled(ID_NONE));
  // The submenu's item follows its first command; the submenu's own items
  // are left for when it opens.
  EXPECT_FALSE(subItem->IsEnabled());
  EXPECT_TRUE(sub->IsEnabled(ID_SUB_SECOND));
  EXPECT_TRUE(emptyItem->IsEnabled());
  // A context menu shows no shortcut.
  EXPECT_EQ(menu.GetLabel(ID_TITLE), "&Compare now");

  // A system menu is left alone.
  wxMenu system;
  system.Append(ID_NONE, "Nobody answers");
  OnMyInitMenuPopup(m_wnd, &system, 0, true);
  EXPECT_TRUE(system.IsEnabled(ID_NONE));
  QVUnregisterString(6901);
}

TEST_F(MenuTest, AnUpdateThatRemovesItemsGoesOnWithTheNextCommand) {
  wxMenu menu;
  menu.Append(ID_DROP, "Recent 1");
  menu.Append(ID_DROP, "Recent 2");
  menu.Append(ID_DROP, "Recent 3");
  menu.Append(ID_NONE, "After");
  menu.Append(ID_OPEN, "Open");
  int calls = 0;
  // Like a recent-files list: the update of the first entry rebuilds the run
  // to one item.
  m_wnd->Bind(
      wxEVT_UPDATE_UI,
      [&](wxUpdateUIEvent& e) {
        ++calls;
        auto* m = wxDynamicCast(e.GetEventObject(), wxMenu);
        while (m && m->GetMenuItemCount() > 3) m->Destroy(m->FindItemByPosition(1));
        e.Enable(true);
      },
      ID_DROP);
  OnMyInitMenuPopup(m_wnd, &menu, 0, false);
  // Stepped back over the removed items and past the rest of the run.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(menu.GetMenuItemCount(), 3u);
  EXPECT_FALSE(menu.IsEnabled(ID_NONE));
  EXPECT_TRUE(menu.IsEnabled(ID_OPEN));
}

TEST(SetTextTest, ShortcutsStayOnlyInMenusThatShowThem) {
  QVRegisterString(6902, "&Refresh\tF5");
  QVRegisterString(6903, "No shortcut");
  wxMenu bar, popup;
  SetPopupMenu(&popup, true);
  struct Case {
    wxObject* source;
    uint32_t id;
    const char* text;
  } cases[] = {{&bar, 6902, "&Refresh\tF5"}, {&popup, 6902, "&Refresh"}, {nullptr, 6902, "&Refresh"},
               {&bar, 6903, "No shortcut"}, {&bar, 6999, ""}};
  for (const Case& c : cases) {
    wxUpdateUIEvent e(1);
    e.SetEventObject(c.source);
    SetText(e, c.id);
    EXPECT_TRUE(e.GetSetText());
    EXPECT_EQ(e.GetText().utf8_string(), c.text) << c.id;
  }
  QVUnregisterString(6902);
  QVUnregisterString(6903);
}

TEST(SaveRequestTest, TheListsParentGetsTheRequestsWithTheirCopies) {
  uitest::Frame frame;
  auto* list = new wxPanel(frame.panel());
  std::vector<std::string> seen;
  frame.panel()->Bind(TLYEVT_SAVE_AS_TEXT, [&](CSaveAsTextEvent& e) {
    const tagSaveAsTextParam copy(*e.GetParam());
    seen.push_back(std::to_string(copy.m_vRows.size()) + " rows " + std::to_string(copy.m_vColumns.size()) +
                   " columns to '" + copy.m_strFileName + "' " + copy.m_format.GetCD() +
                   (copy.m_bUnshifted ? " unshifted" : "") + (copy.m_pList == list ? " from the list" : ""));
  });
  frame.panel()->Bind(TLYEVT_SAVE_ITEM_DATA, [&](CSaveItemDataEvent& e) {
    seen.push_back("column " + std::to_string(e.GetParam()->m_nColumn) + " to '" + e.GetParam()->m_strFileName +
                   "'");
  });
  tagSaveAsTextParam text({1, 2, 5}, {0, 3}, "", SAVEAS_FORMAT::CSV, true, list);
  EXPECT_TRUE(SendSaveAsText(list, text));
  tagSaveItemDataParam data({4}, 2, "/tmp/out's file.bin", list);
  EXPECT_TRUE(SendSaveItemData(list, data));
  EXPECT_EQ(seen, (std::vector<std::string>{"3 rows 2 columns to '' " + std::string(SAVEAS_FORMAT::CSV.GetCD()) +
                                                " unshifted from the list",
                                            "column 2 to '/tmp/out's file.bin'"}));
  EXPECT_EQ(CSaveAsTextEvent::WM_MESSAGE, 0x85CBu);
  EXPECT_EQ(CSaveItemDataEvent::WM_MESSAGE, 0x85CAu);
  // A list without a parent that answers: nobody handled it.
  auto* orphan = new wxPanel(list);
  EXPECT_FALSE(SendSaveItemData(orphan, data));
}

}  // namespace
