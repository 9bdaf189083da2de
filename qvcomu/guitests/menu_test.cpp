// Menus: finding items, marking context menus, menus from the resource table,
// and the parent's chance to change a menu before it opens.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/uitest.h"

namespace {

TEST(Menus, ItemsAreFoundByIdAndContextMenusAreMarkedThroughout) {
  QVRegisterMenu(61100, {{0, "Popup", {{101, "&Copy\tCtrl+C", {}}, {0, "", {}}, {102, "Sub", {{103, "Deep", {}}}},
                                       {101, "Copy again", {}}}},
                         {0, "Second", {{201, "Other", {}}}}});
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(61100);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->GetMenuItemCount(), 4u);
  EXPECT_EQ(GetMenuItemPosition(menu.get(), 101), 0);  // the first of two
  EXPECT_EQ(GetMenuItemPosition(menu.get(), 999), -1);
  EXPECT_EQ(GetMenuItemPosition(nullptr, 101), -1);
  EXPECT_EQ(QVLoadPopupMenu(61100, 1)->FindItemByPosition(0)->GetId(), 201);
  EXPECT_FALSE(QVLoadPopupMenu(61100, 2));
  EXPECT_FALSE(QVLoadPopupMenu(61101));

  wxMenu* sub = menu->FindItemByPosition(2)->GetSubMenu();
  ASSERT_TRUE(sub);
  EXPECT_FALSE(IsPopupMenu(menu.get()));
  SetPopupMenu(menu.get(), true);
  EXPECT_TRUE(IsPopupMenu(menu.get()));
  EXPECT_TRUE(IsPopupMenu(sub));
  SetPopupMenu(menu.get(), false);
  EXPECT_FALSE(IsPopupMenu(sub));
  EXPECT_FALSE(IsPopupMenu(nullptr));
  QVUnregisterMenu(61100);
}

// A command that shows a state is a check item; a shortcut of two keys in
// turn is shown whole as text and given to the toolkit as no accelerator
// (it would take the last key alone), a shortcut of one key is.
TEST(Menus, CheckItemsAndShortcutsOfTwoKeys) {
  tagQVMenuItemDef check{104, "Show &Null", {}};
  check.m_bCheck = true;
  QVRegisterMenu(61102, {{0, "Popup", {{101, "&Copy\tCtrl+C", {}}, {102, "Line Wra&p\tCtrl+K, Ctrl+P", {}}, check,
                                       {40001, "High &Id\tCtrl+K, Ctrl+H", {}}}}});
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(61102);
  ASSERT_TRUE(menu);
  wxMenuItem* copy = menu->FindChildItem(101);
  wxMenuItem* wrap = menu->FindChildItem(102);
  wxMenuItem* high = menu->FindChildItem(40001);
  ASSERT_TRUE(copy && wrap && high);
  std::unique_ptr<wxAcceleratorEntry> accel(copy->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(accel->GetKeyCode(), int('C'));
  for (wxMenuItem* chord : {wrap, high}) {
    std::unique_ptr<wxAcceleratorEntry> none(chord->GetAccel());
    EXPECT_FALSE(none) << chord->GetItemLabel();
    EXPECT_NE(chord->GetItemLabelText().Find("Ctrl+K, Ctrl+"), wxNOT_FOUND) << chord->GetItemLabel();
  }
  EXPECT_FALSE(copy->IsCheckable());
  EXPECT_TRUE(menu->FindChildItem(104)->IsCheckable());
  QVUnregisterMenu(61102);
}

TEST(Menus, TheParentAdjustsAMenuBeforeItOpensAndItGoesNoFurther) {
  uitest::Frame frame;
  wxPanel* middle = new wxPanel(frame.panel());
  wxWindow* control = new wxWindow(middle, 4711);
  int seen = 0, above = 0;
  middle->Bind(QVEVT_POPUP_MENU, [&](CQVPopupMenuEvent& e) {
    ++seen;
    EXPECT_EQ(e.GetSender(), control);
    EXPECT_EQ(e.GetSenderId(), 4711);
    EXPECT_EQ(e.GetCode(), 0x83EAu);
    EXPECT_EQ(e.GetPoint(), wxPoint(30, 40));
    e.GetMenu()->Enable(1, false);
    e.GetMenu()->Append(2, "Added by the parent");
  });
  frame.panel()->Bind(QVEVT_POPUP_MENU, [&](CQVPopupMenuEvent&) { ++above; });
  wxMenu menu;
  menu.Append(1, "One");
  NotifyParentOnPopupMenu(control, middle, &menu, wxPoint(30, 40));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(above, 0);
  EXPECT_FALSE(menu.IsEnabled(1));
  EXPECT_EQ(menu.GetMenuItemCount(), 2u);
  NotifyParentOnPopupMenu(control, nullptr, &menu, wxPoint());
  EXPECT_EQ(seen, 1);
}

}  // namespace
