// Toolbars: the bitmap of the window's DPI, the padding and sizes, buttons
// that show their texts, drop-down buttons, the display modes, the buttons'
// states from the owner, the context menu; the search and combo box toolbars.
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/uitest.h"

namespace {

constexpr uint32_t TB = 61500;
constexpr int CMD_A = 61501, CMD_B = 61502, CMD_C = 61503;
constexpr uint32_t TB_MENU = 61520;

// The colour of the images in bitmap resource TB + k (k = 0 the base).
wxColour StepColour(uint32_t k) { return wxColour(20 + 10 * k, 100, 200 - 10 * k); }

std::vector<uint8_t> Strip(int side, const wxColour& c) {
  wxImage img(3 * side, side);
  img.SetRGB(wxRect(0, 0, 3 * side, side), c.Red(), c.Green(), c.Blue());
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_BMP);
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  return data;
}

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    QVRegisterToolBar(TB, {uint32_t(CMD_A), uint32_t(CMD_B), 0, uint32_t(CMD_C)});
    QVRegisterString(CMD_A, "Run the comparison\nRun");
    plt::RegisterResource(TB, Strip(16, StepColour(0)));
    // Every step but 150 percent (step 2) has its own bitmap.
    for (uint32_t step = 0; step < 12; ++step)
      if (step != 2)
        plt::RegisterResource(TB + step + 1,
                              Strip(int(16 * CQVDpiInfo::imageScaleFactors[step]), StepColour(step + 1)));
    QVRegisterMenu(TB_MENU, {{0, "Bar", {{1301, "Customize", {}}}}});
    m_frame.frame()->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_commands.push_back(e.GetId()); });
  }
  void TearDown() override {
    QVUnregisterToolBar(TB);
    QVUnregisterString(CMD_A);
    QVUnregisterMenu(TB_MENU);
    for (uint32_t k = 0; k <= 12; ++k) plt::UnregisterResource(TB + k);
    CQVDpiInfo::SetDpiProvider({});
  }
  CQVToolBar* Make(uint32_t resource = TB) {
    auto* bar = new CQVToolBar(resource);
    EXPECT_TRUE(bar->Create(m_frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(400, -1)));
    return bar;
  }
  static int Round(double v) { return int(std::lround(v)); }

  uitest::Frame m_frame{wxSize(460, 200)};
  std::vector<int> m_commands;
};

TEST_F(ToolbarTest, TheBitmapPaddingAndSizesFollowTheDpi) {
  struct Case {
    int dpi;
    uint32_t bitmap;  // resource the images come from
    double scale;     // image scale factor
  } cases[] = {
      {96, TB + 1, 1.0},   {120, TB + 2, 1.25}, {144, TB, 1.5},  // no 150 percent bitmap: the base stays
      {192, TB + 5, 2.0},  {480, TB + 12, 5.0}, {600, TB + 12, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return c.dpi; });
    CQVToolBar* bar = Make();
    ASSERT_EQ(bar->LoadToolBar(TB), 1);
    EXPECT_EQ(bar->GetResID(), TB);
    EXPECT_EQ(bar->GetBitmapID(), c.bitmap);
    EXPECT_FALSE(bar->HasTextButtons());
    // Without text buttons: 16 across, 14 down, at the image scale.
    EXPECT_EQ(bar->GetPadding(), wxSize(Round(16 * c.scale), Round(14 * c.scale)));
    EXPECT_EQ(bar->GetImageSize(), wxSize(int(16 * c.scale), int(16 * c.scale)));
    EXPECT_EQ(bar->GetButtonSize(), bar->GetImageSize() + bar->GetPadding());
    // The images are the chosen bitmap's, one per button, separators skipped.
    const wxColour expected = StepColour(c.bitmap - TB);
    for (int cmd : {CMD_A, CMD_B, CMD_C}) {
      const wxImage img = bar->FindTool(cmd)->GetBitmapFor(bar).ConvertToImage();
      ASSERT_TRUE(img.IsOk()) << cmd;
      EXPECT_EQ(uitest::Pixel(img, img.GetWidth() / 2, img.GetHeight() / 2), expected) << cmd;
    }
    EXPECT_EQ(bar->FindTool(CMD_A)->GetShortHelp(), "Run");
    bar->Destroy();
  }
}

TEST_F(ToolbarTest, AReloadAfterADpiChangeTakesTheNewStep) {
  int dpi = 96;
  CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return dpi; });
  CQVToolBar* bar = Make();
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  EXPECT_EQ(bar->GetBitmapID(), TB + 1);
  dpi = 192;
  ASSERT_EQ(bar->ReloadToolBar(), 1);
  EXPECT_EQ(bar->GetBitmapID(), TB + 5);
  EXPECT_EQ(bar->GetImageSize(), wxSize(32, 32));
  EXPECT_EQ(bar->GetToolCount(), 4u);  // loaded again, not added to

  // A toolbar resource that does not exist changes nothing.
  EXPECT_EQ(bar->LoadToolBar(61599), 0);
  EXPECT_EQ(bar->GetResID(), TB);
  EXPECT_EQ(bar->GetToolCount(), 4u);
  CQVToolBar* none = Make(61599);
  EXPECT_EQ(none->ReloadToolBar(), 0);
  EXPECT_EQ(none->GetToolCount(), 0u);
}

TEST_F(ToolbarTest, WithoutABitmapResourceTheButtonsShowTheirCommandsPictures) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 144; });
  // A picture of the theme named by the id below the toolbar's: not a strip.
  constexpr uint32_t kBar = 61611;
  QVRegisterThemeImage(kBar - 1, {"folder"});
  QVRegisterToolBar(kBar, {uint32_t(CMD_A), 0, uint32_t(CMD_B)});
  QVRegisterCommandImage(uint32_t(CMD_A), {"media-playback-start"});
  CQVToolBar* bar = Make(kBar);
  ASSERT_EQ(bar->LoadToolBar(kBar), 1);
  EXPECT_EQ(bar->GetBitmapID(), 0u);
  const wxImage a = bar->GetButtonBitmap(CMD_A, false).ConvertToImage();
  const wxImage named = QVCommandBundle(uint32_t(CMD_A), 24).GetBitmap(wxSize(24, 24)).ConvertToImage();
  ASSERT_TRUE(a.IsOk());
  EXPECT_EQ(a.GetSize(), wxSize(24, 24));
  EXPECT_FALSE(QVIsBlankImage(a));
  EXPECT_TRUE(std::equal(a.GetData(), a.GetData() + 24 * 24 * 3, named.GetData()));
  // A command without a picture of its own gets the generic one, never an
  // empty slot; disabled, both are greyed.
  EXPECT_FALSE(QVIsBlankImage(bar->GetButtonBitmap(CMD_B, false).ConvertToImage()));
  EXPECT_FALSE(QVIsBlankImage(bar->GetButtonBitmap(CMD_B, true).ConvertToImage()));
  EXPECT_FALSE(bar->GetButtonBitmap(61599, false).IsOk());
  QVUnregisterToolBar(kBar);
}

TEST_F(ToolbarTest, TextButtonsAndTheDisplayModes) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 96; });
  CQVToolBar* bar = Make();
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  const int plain = bar->GetToolRect(CMD_B).width;
  // One button shows its text without its image, as a dialog's "Test
  // Connection" does; the padding narrows to 12.
  bar->SetTextButtons({{uint32_t(CMD_B), "Test Connection", false}});
  EXPECT_TRUE(bar->HasTextButtons());
  EXPECT_EQ(bar->GetPadding(), wxSize(12, 14));
  EXPECT_TRUE(bar->IsButtonText(CMD_B));
  EXPECT_FALSE(bar->IsButtonImage(CMD_B));
  EXPECT_FALSE(bar->IsButtonText(CMD_A));
  EXPECT_TRUE(bar->IsButtonImage(CMD_A));
  EXPECT_EQ(bar->FindTool(CMD_B)->GetLabel(), "Test Connection");
  EXPECT_GT(bar->GetToolRect(CMD_B).width, plain);

  // The display modes, by the codes a profile stores.
  const std::vector<std::string> texts = {"Run", "Stop", "Save"};
  struct Case {
    const char* cd;
    bool text, image;
  } cases[] = {{"TDISICON", false, true}, {"TDISITXT", true, true}, {"TDISTXT  ", true, false},
               {"tdistxt", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cd);
    bar->SetDisplay(TOOLBARDISPLAY::GetFromCD(c.cd), texts);
    EXPECT_EQ(bar->HasTextButtons(), c.text);
    EXPECT_EQ(bar->GetPadding().x, c.text ? 12 : 16);
    for (int cmd : {CMD_A, CMD_B, CMD_C}) {
      EXPECT_EQ(bar->IsButtonText(cmd), c.text) << cmd;
      EXPECT_EQ(bar->IsButtonImage(cmd), c.image) << cmd;
    }
    if (c.text) {
      EXPECT_EQ(bar->FindTool(CMD_C)->GetLabel(), "Save");
    }
  }
  // The looks differ on screen too: texts widen the buttons.
  bar->SetDisplay(TOOLBARDISPLAY::Icon, texts);
  const int iconWidth = bar->GetToolRect(CMD_A).width;
  bar->SetDisplay(TOOLBARDISPLAY::IconText, texts);
  const int both = bar->GetToolRect(CMD_A).width;
  bar->SetDisplay(TOOLBARDISPLAY::Text, texts);
  const int textOnly = bar->GetToolRect(CMD_A).width;
  EXPECT_GT(both, iconWidth);
  EXPECT_GT(both, textOnly);
}

TEST_F(ToolbarTest, DropDownButtonsAndTheSquareButtonSize) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 96; });
  CQVToolBar* bar = Make();
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  EXPECT_FALSE(bar->SetButtonStyleDropDown(61509));  // no such button
  const int before = bar->GetToolRect(CMD_C).width;
  ASSERT_TRUE(bar->SetButtonStyleDropDown(CMD_C));
  EXPECT_TRUE(bar->FindTool(CMD_C)->HasDropDown());
  EXPECT_GT(bar->GetToolRect(CMD_C).width, before);
  ASSERT_TRUE(PumpUntil([&] { return bar->IsShownOnScreen(); }, uitest::kWait));

  // A click on the arrow asks for the drop-down; one on the face is the
  // command. The button is the bar's last: it must be clickable too.
  std::vector<bool> dropDowns;
  bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [&](wxAuiToolBarEvent& e) {
    if (e.GetId() == CMD_C) dropDowns.push_back(e.IsDropDownClicked());
    e.Skip();  // a click on the face goes on to be the command
  });
  const wxRect r = bar->GetToolRect(CMD_C);
  uitest::MouseTo(bar, wxPoint(r.GetRight() - 3, r.y + r.height / 2));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return !dropDowns.empty(); }, uitest::kWait));
  EXPECT_TRUE(dropDowns.back());
  // Farther from the first click than a double click may be: a click of
  // its own however soon it follows.
  EXPECT_GT(r.GetRight() - 3 - (r.x + 4), wxSystemSettings::GetMetric(wxSYS_DCLICK_X, bar));
  uitest::MouseTo(bar, wxPoint(r.x + 4, r.y + r.height / 2));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return !m_commands.empty(); }, uitest::kWait));
  EXPECT_EQ(m_commands, std::vector<int>{CMD_C});
  ASSERT_EQ(dropDowns.size(), 2u);
  EXPECT_FALSE(dropDowns.back());

  // Square buttons: the image plus the vertical padding; flag 1 keeps a
  // taller button's height.
  bar->SetButtonSize(20, 0);
  EXPECT_EQ(bar->GetButtonSize(), wxSize(34, 34));
  bar->SetButtonSize(10, 1);
  EXPECT_EQ(bar->GetButtonSize(), wxSize(34, 34));
  bar->SetButtonSize(10, 0);
  EXPECT_EQ(bar->GetButtonSize(), wxSize(24, 24));
}

TEST_F(ToolbarTest, ButtonStatesComeFromTheOwner) {
  CQVToolBar* bar = Make();
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  ASSERT_TRUE(PumpUntil([&] { return bar->IsShownOnScreen(); }, uitest::kWait));
  // A dialog-like owner that is not the toolbar's parent.
  auto* owner = new wxPanel(m_frame.panel(), wxID_ANY, wxPoint(0, 100), wxSize(10, 10));
  owner->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, CMD_A);
  owner->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(true); }, CMD_B);
  bar->SetOwner(owner);
  wxIdleEvent idle;
  bar->GetEventHandler()->ProcessEvent(idle);
  EXPECT_TRUE(bar->FindTool(CMD_A)->GetState() & wxAUI_BUTTON_STATE_DISABLED);
  EXPECT_TRUE(bar->FindTool(CMD_B)->GetState() & wxAUI_BUTTON_STATE_CHECKED);
  EXPECT_FALSE(bar->FindTool(CMD_C)->GetState() & wxAUI_BUTTON_STATE_DISABLED);
  // A hidden toolbar is left alone.
  owner->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, CMD_C);
  bar->Hide();
  bar->GetEventHandler()->ProcessEvent(idle);
  EXPECT_FALSE(bar->FindTool(CMD_C)->GetState() & wxAUI_BUTTON_STATE_DISABLED);
}

TEST_F(ToolbarTest, TheContextMenu) {
  CQVToolBar* bar = Make();
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  ASSERT_TRUE(PumpUntil([&] { return bar->IsShownOnScreen(); }, uitest::kWait));
  // Without a menu id the menu event goes on to the parent (the platform's).
  int passedOn = 0;
  m_frame.panel()->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++passedOn; });
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, bar->GetId(), bar->ClientToScreen(wxPoint(5, 5)));
  event.SetEventObject(bar);
  bar->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(passedOn, 1);

  // With one: its command reaches the window, and the main window hears of
  // the toolbar as the popup's window until the menu closes.
  std::vector<wxWindow*> popupWnds;
  m_frame.frame()->Bind(QVEVT_POPUP_WND, [&](CQVPopupWndEvent& e) { popupWnds.push_back(e.GetWnd()); });
  bar->SetMenuID(TB_MENU);
  m_frame.frame()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    m_frame.frame()->CallAfter([] {
      wxUIActionSimulator sim;
      sim.Char(WXK_DOWN);
      sim.Char(WXK_RETURN);
    });
  });
  bar->GetEventHandler()->ProcessEvent(event);
  ASSERT_TRUE(PumpUntil([&] { return !m_commands.empty(); }, uitest::kWait));
  EXPECT_EQ(m_commands, std::vector<int>{1301});
  EXPECT_EQ(passedOn, 1);
  ASSERT_TRUE(PumpUntil([&] { return !popupWnds.empty(); }, uitest::kWait));
  EXPECT_EQ(popupWnds.back(), nullptr);
}

TEST_F(ToolbarTest, TheSearchToolbarHostsTheSearchEdit) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 96; });
  auto* bar = new CQVToolbarSearch;
  ASSERT_TRUE(bar->Create(m_frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(400, -1)));
  // Whatever it is asked for, it loads the search toolbar.
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  EXPECT_EQ(bar->GetResID(), IDR_QV_SEARCH_TOOLBAR);
  // No bitmap resource: the close button shows the icon theme's picture.
  EXPECT_EQ(bar->GetBitmapID(), 0u);
  const wxImage close = bar->GetButtonBitmap(ID_QV_SEARCH_CLOSE, false).ConvertToImage();
  EXPECT_EQ(close.GetSize(), wxSize(16, 16));
  EXPECT_FALSE(QVIsBlankImage(close));
  CQVEditSearch* search = bar->GetWndSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetId(), CQVToolbarSearch::ID_SEARCH_EDIT);
  EXPECT_NE(bar->FindTool(ID_QV_SEARCH_CLOSE), nullptr);
  EXPECT_EQ(bar->FindControl(CQVToolbarSearch::ID_SEARCH_EDIT), search);
  wxRect sample;
  search->GetDefaultWndRectange(sample, "NVARCHAR2(128) usr_id");
  EXPECT_EQ(search->GetSize().x, sample.width);
  // The edit sits in the bar, vertically inside it.
  ASSERT_TRUE(PumpUntil([&] { return search->IsShownOnScreen(); }, uitest::kWait));
  const wxRect edit = search->GetRect();
  EXPECT_GE(edit.y, 0);
  EXPECT_LE(edit.GetBottom(), bar->GetClientSize().y);
  // At most 128 characters.
  search->GetEdit()->ChangeValue(wxString('x', 127));
  uitest::MouseTo(m_frame.panel(), wxPoint(400, 150));
  search->GetEdit()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return search->GetEdit()->HasFocus(); }, uitest::kWait));
  search->GetEdit()->SetInsertionPointEnd();
  {
    // Both keys handled: the second was refused.
    uitest::SeenEvents ups(wxEVT_KEY_UP);
    wxUIActionSimulator().Text("yz");
    ASSERT_TRUE(ups.Wait(2));
  }
  EXPECT_TRUE(search->GetEdit()->GetValue().EndsWith("y"));
  EXPECT_EQ(search->GetEdit()->GetValue().length(), 128u);
  bar->ReloadToolBar();
  EXPECT_EQ(bar->FindControl(CQVToolbarSearch::ID_SEARCH_EDIT), search);
}

class PaneBar : public CQVToolbarComboBox {
 public:
  PaneBar() : CQVToolbarComboBox(TB, 6200, CMD_B) {}
  int GetComboWidth() const override { return 150; }
};

TEST_F(ToolbarTest, TheComboBoxToolbarPutsItsListInThePlaceholdersPlace) {
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 96; });
  auto* bar = new PaneBar;
  ASSERT_TRUE(bar->Create(m_frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(440, -1)));
  CQVComboBox* box = bar->GetComboBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetId(), 6200);
  EXPECT_TRUE(box->IsAlwaysDrawArrow());
  EXPECT_FALSE(box->IsDefaultPaint());
  ASSERT_EQ(bar->LoadToolBar(TB), 1);
  EXPECT_EQ(bar->FindTool(CMD_B), nullptr);  // the placeholder is gone
  EXPECT_EQ(bar->FindControl(6200), box);
  EXPECT_EQ(box->GetSize().x, 150);
  ASSERT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }, uitest::kWait));
  // Six edges before it and one after, between the first and last buttons.
  const int edge = QVGetSystemMetric(QVMetric::EdgeCx, bar);
  EXPECT_GE(box->GetPosition().x, bar->GetToolRect(CMD_A).GetRight() + 1 + 6 * edge);
  EXPECT_GE(bar->GetToolRect(CMD_C).x, box->GetRect().GetRight() + 1 + edge);
  box->AddItem("first", nullptr, nullptr);
  box->AddItem("second", reinterpret_cast<void*>(2), nullptr);
  EXPECT_EQ(box->SetCurSel(1), 1);
  EXPECT_EQ(box->GetValue(), "second");
}

}  // namespace
