// The option button: the text part clicks, the arrow part opens the menu the
// parent may adjust and whose commands reach the parent.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <vector>

#include "qvcomu/controls/qvbuttonoption.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/uitest.h"

namespace {

constexpr uint32_t MENU = 61200;

class ButtonOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    QVRegisterMenu(MENU, {{0, "Options", {{1001, "First", {}}, {1002, "Second", {}}}}});
    parent()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_seen.push_back("click " + std::to_string(e.GetId())); });
    parent()->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_seen.push_back("menu " + std::to_string(e.GetId())); });
  }
  void TearDown() override { QVUnregisterMenu(MENU); }
  wxWindow* parent() { return m_frame.panel(); }

  CQVButtonOption* Make(uint32_t menu, int width) {
    auto* button = new CQVButtonOption(menu);
    EXPECT_TRUE(button->Create(parent(), 77, "&Compare", wxPoint(20, 20), wxSize(width, 30)));
    PumpUntil([&] { return button->IsShownOnScreen(); }, uitest::kWait);
    return button;
  }
  void ClickAt(wxWindow* wnd, const wxPoint& at) {
    uitest::MouseTo(wnd, at);
    wxUIActionSimulator().MouseClick();
  }

  uitest::Frame m_frame;
  std::vector<std::string> m_seen;
};

TEST_F(ButtonOptionTest, TheArrowIsTwelvePercentWideButAtLeastElevenPixels) {
  EXPECT_EQ(Make(MENU, 50)->GetArrowRect().width, 11);
  CQVButtonOption* wide = Make(MENU, 200);
  EXPECT_EQ(wide->GetArrowRect(), wxRect(176, 0, 24, 30));
  EXPECT_EQ(wide->GetTextRect(), wxRect(1, 0, 174, 30));  // its right edge at 175
}

TEST_F(ButtonOptionTest, TheTextPartClicksAndTheArrowOpensTheMenu) {
  CQVButtonOption* button = Make(MENU, 200);
  ClickAt(button, wxPoint(173, 15));  // two pixels left of the text part's right edge
  ASSERT_TRUE(PumpUntil([&] { return !m_seen.empty(); }, uitest::kWait));
  EXPECT_EQ(m_seen, (std::vector<std::string>{"click 77"}));
  m_seen.clear();

  // One pixel left of that edge is the arrow part. The parent sees the menu
  // first and adds to it; the added command is chosen with the keyboard.
  int popups = 0;
  parent()->Bind(QVEVT_POPUP_MENU, [&](CQVPopupMenuEvent& e) {
    ++popups;
    EXPECT_EQ(e.GetSender(), button);
    EXPECT_EQ(e.GetPoint(), wxPoint(0, 0));
    EXPECT_TRUE(button->IsMenuOpen());
    e.GetMenu()->Append(1003, "Added by the parent");
  });
  parent()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    parent()->CallAfter([] {
      wxUIActionSimulator sim;
      for (int i = 0; i < 3; ++i) sim.Char(WXK_DOWN);
      sim.Char(WXK_RETURN);
    });
  });
  ClickAt(button, wxPoint(174, 15));
  ASSERT_TRUE(PumpUntil([&] { return !m_seen.empty(); }, uitest::kWait));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(m_seen, (std::vector<std::string>{"menu 1003"}));
  EXPECT_FALSE(button->IsMenuOpen());
}

TEST_F(ButtonOptionTest, WithoutAMenuTheArrowDoesNothing) {
  CQVButtonOption* button = Make(CQVButtonOption::NO_MENU, 120);
  ClickAt(button, wxPoint(115, 15));
  ClickAt(button, wxPoint(20, 15));  // then an ordinary click, to know the first was handled
  ASSERT_TRUE(PumpUntil([&] { return !m_seen.empty(); }, uitest::kWait));
  EXPECT_EQ(m_seen, (std::vector<std::string>{"click 77"}));
  EXPECT_FALSE(button->IsMenuOpen());
}

TEST_F(ButtonOptionTest, HoverAndKeyboard) {
  CQVButtonOption* button = Make(MENU, 120);
  EXPECT_FALSE(button->IsHot());
  uitest::MouseTo(button, wxPoint(30, 10));
  EXPECT_TRUE(PumpUntil([&] { return button->IsHot(); }, uitest::kWait));
  uitest::MouseAway();
  EXPECT_TRUE(PumpUntil([&] { return !button->IsHot(); }, uitest::kWait));
  button->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return button->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator().Char(WXK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return !m_seen.empty(); }, uitest::kWait));
  EXPECT_EQ(m_seen, (std::vector<std::string>{"click 77"}));
}

}  // namespace
