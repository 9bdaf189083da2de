// The edits: the plain edit's font and menu; the ellipsis edit's button, its
// notification and the shortened text it shows without the focus; the search
// edit's layout, notifications, menus and look; the drag cursors.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/controls/qvedit.h"
#include "qvcomu/controls/qveditellipsis.h"
#include "qvcomu/controls/qveditsearch.h"
#include "qvcomu/helpers/qvcursor.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/uitest.h"

namespace {

constexpr uint32_t EDIT_MENU = 61400;

// Chooses item n (from 0) of the next menu that opens, with the keyboard:
// the first Down selects the first item.
void ChooseFromNextMenu(wxWindow* observer, int n) {
  // The handler stays bound to the observer after its one use, so the flag stops it from sending
  // keys into later menus. It is shared because the handler outlives this function.
  auto used = std::make_shared<bool>(false);
  observer->Bind(wxEVT_MENU_OPEN, [observer, n, used](wxMenuEvent& e) {
    e.Skip();
    if (*used) return;
    *used = true;
    // At this moment the menu is only opening; the keys are queued to be sent once it is up.
    observer->CallAfter([n] {
      wxUIActionSimulator sim;
      // n + 1 presses reach item n: for n = 1, two Downs and then Return. Disabled items are
      // passed over and so do not count.
      for (int i = 0; i <= n; ++i) sim.Char(WXK_DOWN);
      sim.Char(WXK_RETURN);
    });
  });
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    QVRegisterMenu(EDIT_MENU, {{0, "Edit", {{1201, "One", {}}, {1202, "Two", {}}}}});
    // Menu commands travel up from the control to the frame, so ids found here were not consumed
    // on the way.
    m_frame.frame()->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_commands.push_back(e.GetId()); });
  }
  void TearDown() override {
    QVUnregisterMenu(EDIT_MENU);
    // The provider is shared by the whole program, and the one the scale test sets refers to that
    // test's locals.
    CQVDpiInfo::SetDpiProvider({});
  }
  wxWindow* parent() { return m_frame.panel(); }

  uitest::Frame m_frame{wxSize(460, 300)};
  std::vector<int> m_commands;
};

TEST_F(EditTest, ThePlainEditsFontAndMenu) {
  auto* edit = new CQVEdit;
  ASSERT_TRUE(edit->Create(parent(), wxID_ANY, "text", wxPoint(10, 10), wxSize(200, -1)));
  EXPECT_EQ(edit->GetFont(), *CQVFontPool::Get().GetFont(edit, FONTTYPE::Normal));
  EXPECT_EQ(edit->PopupMenu(wxPoint(0, 0)), -1);  // no menu of its own
  edit->SetMenuID(EDIT_MENU);
  ChooseFromNextMenu(m_frame.frame(), 1);
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, edit->GetId(), wxDefaultPosition);
  event.SetEventObject(edit);
  // The menu runs and closes before this returns, which is why the chooser had to be set up first.
  edit->GetEventHandler()->ProcessEvent(event);
  ASSERT_TRUE(PumpUntil([&] { return !m_commands.empty(); }, uitest::kWait));
  EXPECT_EQ(m_commands, std::vector<int>{1202});
  EXPECT_TRUE(PumpUntil([&] { return edit->HasFocus(); }, uitest::kWait));
}

TEST_F(EditTest, TheEllipsisEditShortensItsPathUntilFocused) {
  auto* edit = new CQVEditEllipsis;
  ASSERT_TRUE(edit->Create(parent(), 55, wxString(), wxPoint(10, 10), wxSize(180, 28)));
  // Too long for 180 pixels, so it has to be shortened in the middle: the start "/home" and the
  // end "sql" stay, with "..." between.
  const std::string path = "/home/someone/projects/a folder with a long name/another level/report.sql";
  edit->ChangeValue(path);
  ASSERT_TRUE(PumpUntil([&] { return edit->IsShownOnScreen(); }, uitest::kWait));
  EXPECT_FALSE(edit->GetEdit()->IsShown());
  EXPECT_FALSE(edit->IsShowButton());
  {
    // The shortening measures with the device context, so that needs the edit's own font.
    wxClientDC dc(edit);
    dc.SetFont(edit->GetFont());
    const wxString shown = edit->GetShownText(dc);
    EXPECT_LT(shown.length(), path.size());
    EXPECT_TRUE(shown.StartsWith("/home"));
    EXPECT_TRUE(shown.EndsWith("sql"));
    EXPECT_NE(shown.Find("..."), wxNOT_FOUND);
  }
  // The text's place is left of the button's, and "..." fits the button.
  EXPECT_EQ(edit->GetButtonRect().x, edit->GetTextRect().GetRight() + 1);
  int w = 0, h = 0;
  edit->GetTextExtent(CQVEditEllipsis::BUTTON_TEXT, &w, &h);
  EXPECT_EQ(edit->GetButtonRect().width, w + QVScaleText(edit, 8));

  // A click in the text focuses the edit: the full text and the button show.
  uitest::MouseTo(edit, wxPoint(20, 14));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return edit->IsShowButton(); }, uitest::kWait));
  EXPECT_TRUE(edit->GetEdit()->IsShown());
  EXPECT_EQ(edit->GetValue(), path);
  // The caret goes to the start and not to the clicked place.
  EXPECT_EQ(edit->GetEdit()->GetInsertionPoint(), 0);

  // The button tells the parent, which opens its chooser and hands the
  // choice back.
  std::vector<uint32_t> codes;
  // Bound at the parent, as the notification travels there. The handler changes the value while
  // the click is still being handled, as a chooser opened from it would.
  parent()->Bind(QVEVT_ELLIPSIS_CLICK, [&](CQVNotifyEvent& e) {
    codes.push_back(e.GetCode());
    EXPECT_EQ(e.GetSender(), edit);
    EXPECT_EQ(e.GetId(), 55);
    edit->SetValue("/tmp/chosen.sql");
  });
  const wxRect button = edit->GetButtonRect();
  uitest::MouseTo(edit, button.GetPosition() + button.GetSize() / 2);
  // The hot state shows that the control has seen the pointer, so the click lands on the button.
  ASSERT_TRUE(PumpUntil([&] { return edit->IsHot(); }, uitest::kWait));
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }, uitest::kWait));
  EXPECT_EQ(codes, std::vector<uint32_t>{CQVNotifyEvent::CODE_ELLIPSIS_CLICK});
  EXPECT_EQ(edit->GetValue(), "/tmp/chosen.sql");
  EXPECT_TRUE(edit->IsShowButton());  // the click left the focus in the edit

  // Right-clicking the button of an edit without a menu shows none; with
  // one, the main window gets its command.
  uitest::MouseTo(edit, button.GetPosition() + button.GetSize() / 2);
  {
    // Waits until the right click has been delivered; without that, the empty command list would
    // prove nothing.
    uitest::SeenEvents ups(wxEVT_RIGHT_UP);
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(ups.Wait());
  }
  EXPECT_TRUE(m_commands.empty());
  edit->SetMenuID(EDIT_MENU);
  ChooseFromNextMenu(m_frame.frame(), 0);
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return !m_commands.empty(); }, uitest::kWait));
  EXPECT_EQ(m_commands, std::vector<int>{1201});

  // Focus elsewhere: the text is drawn by the control again.
  auto* other = new wxTextCtrl(parent(), wxID_ANY, "", wxPoint(10, 100));
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return !edit->GetEdit()->IsShown(); }, uitest::kWait));
  EXPECT_FALSE(edit->IsShowButton());
}

TEST_F(EditTest, AReadOnlyEllipsisEditIsAPlainEdit) {
  // With the read-only flag a read-only edit shows its inner edit at once and gets no button, not
  // even with the focus. Without it, as for the second edit below, the button appears on focus.
  auto* edit = new CQVEditEllipsis(CQVEditEllipsis::STYLE_SHOW_READONLY_DISABLED | CQVEditEllipsis::STYLE_BORDER);
  ASSERT_TRUE(edit->Create(parent(), wxID_ANY, "read only", wxPoint(10, 10), wxSize(180, 28)));
  edit->SetEditable(false);
  ASSERT_TRUE(PumpUntil([&] { return edit->IsShownOnScreen(); }, uitest::kWait));
  EXPECT_TRUE(edit->GetEdit()->IsShown());
  edit->GetEdit()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return edit->GetEdit()->HasFocus(); }, uitest::kWait));
  EXPECT_FALSE(edit->IsShowButton());
  // Read-only without the flag: the button shows, the text moves right.
  auto* other = new CQVEditEllipsis;
  ASSERT_TRUE(other->Create(parent(), wxID_ANY, "also read only", wxPoint(10, 60), wxSize(180, 28)));
  const int left = other->GetTextRect().x;
  other->SetEditable(false);
  EXPECT_EQ(other->GetTextRect().x, left + QVScaleText(other, 4));
  // The inner edit is hidden while it lacks the focus, and a hidden window cannot take it, so the
  // test shows it first.
  other->GetEdit()->Show();
  other->GetEdit()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->IsShowButton(); }, uitest::kWait));
}

class SearchTest : public EditTest {
 protected:
  CQVEditSearch* Make(int width = 240) {
    auto* search = new CQVEditSearch;
    // EXPECT and not ASSERT, since this function returns a value; 6008 is the id the change events
    // must carry.
    EXPECT_TRUE(search->Create(parent(), 6008, wxPoint(10, 10), wxSize(width, 26)));
    EXPECT_TRUE(PumpUntil([&] { return search->IsShownOnScreen(); }, uitest::kWait));
    return search;
  }
};

TEST_F(SearchTest, TheImageMarginFollowsTheImageScale) {
  // The text starts after a margin of 4, the image of 16 and a gap of 6, each scaled: 26 at 96
  // dpi, 39 at 144 and 52 at 192.
  struct Case {
    int dpi;
    int left;
  } cases[] = {{96, 4 + 16 + 6}, {144, 6 + 24 + 9}, {192, 8 + 32 + 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return c.dpi; });
    CQVEditSearch* search = Make();
    // The size stays the same, so a size event is sent explicitly to lay the edit out with the new
    // scale.
    search->SetSize(search->GetSize());
    search->SendSizeEvent();
    EXPECT_EQ(search->GetTextRect().x, c.left);
    const double t = c.dpi / 96.0;
    EXPECT_EQ(search->GetTextRect().y, int(2 * t));
    EXPECT_EQ(search->GetImageRect().x, int(4 * c.dpi / 96.0));
    const int border = QVGetSystemMetric(QVMetric::BorderCx, search);
    // Margins of 4 on both sides of the image, the gap and the border: 30 plus the border at 96
    // dpi, 45 plus the border at 144.
    EXPECT_EQ(search->GetImageArea().width, border + 2 * int(4 * t) + int(6 * t) + int(16 * t));

    wxRect r;
    EXPECT_TRUE(search->GetDefaultWndRectange(r, "NVARCHAR2(128) usr_id"));
    int w = 0, h = 0;
    const wxFont font = search->GetFont();
    search->GetTextExtent("NVARCHAR2(128) usr_id", &w, &h, nullptr, nullptr, &font);
    // Large enough for the text: at 96 dpi the width is the text's plus 28 and two borders, the
    // height the text's plus 4. Each part is cut to an integer by itself, so the sum must be built
    // the same way.
    EXPECT_EQ(r, wxRect(0, 0, w + int(6 * t) + int(2 * t) + int(4 * t) + int(16 * t) + 2 * border, h + 2 * int(2 * t)));
    search->Destroy();
  }
  // Never created, so there is no window to measure with: the call reports false and still fills
  // in 150 by 22.
  CQVEditSearch unmade;
  wxRect r;
  EXPECT_FALSE(unmade.GetDefaultWndRectange(r, "x"));
  EXPECT_EQ(r, wxRect(0, 0, 150, 22));
}

TEST_F(SearchTest, ChangesAreToldUnlessSetQuietly) {
  CQVEditSearch* search = Make();
  std::vector<std::string> changes;
  parent()->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
    EXPECT_EQ(e.GetId(), 6008);
    changes.push_back(e.GetString().utf8_string());
  });
  search->SetWindowTextNoNotify("quiet");
  // Gives a queued event the chance to arrive before the list is checked.
  PumpOnce();
  EXPECT_TRUE(changes.empty());
  std::string text;
  search->GetText(text);
  EXPECT_EQ(text, "quiet");
  EXPECT_TRUE(search->HasText());
  // Clearing, unlike the quiet setter, sends a change with the empty text.
  search->ClearAll();
  ASSERT_TRUE(PumpUntil([&] { return !changes.empty(); }, uitest::kWait));
  EXPECT_EQ(changes.back(), "");
  EXPECT_FALSE(search->HasText());
  changes.clear();
  search->GetEdit()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return search->GetEdit()->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator().Text("ab");
  ASSERT_TRUE(PumpUntil([&] { return changes.size() == 2; }, uitest::kWait));
  // One event per typed letter, each with the whole text so far.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(SearchTest, EscapeAsksToCloseAndThePreviousFocusIsKnown) {
  auto* before = new wxTextCtrl(parent(), wxID_ANY, "", wxPoint(10, 100));
  CQVEditSearch* search = Make();
  // The display gives the keyboard to the window under the pointer: without
  // it the frame is never told of focus moves.
  uitest::MouseTo(parent(), wxPoint(400, 250));
  before->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return before->HasFocus(); }, uitest::kWait));
  // Nothing is remembered until the search edit gets the focus, and it is forgotten again once the
  // focus leaves.
  EXPECT_EQ(search->GetWndPrevFocus(), nullptr);
  search->GetEdit()->SetFocus();
  EXPECT_TRUE(PumpUntil([&] { return search->GetWndPrevFocus() == before; }, uitest::kWait));
  std::vector<uint32_t> codes;
  parent()->Bind(QVEVT_SEARCH_CLOSE, [&](CQVNotifyEvent& e) { codes.push_back(e.GetCode()); });
  int dialogEscapes = 0;
  // wxEVT_CHAR_HOOK starts at the focused window and travels up to the frame, where a dialog would
  // take Escape as Cancel. A count of 0 means the key was stopped before it got there.
  m_frame.frame()->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
    dialogEscapes += e.GetKeyCode() == WXK_ESCAPE;
    e.Skip();
  });
  wxUIActionSimulator().Char(WXK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }, uitest::kWait));
  EXPECT_EQ(codes, std::vector<uint32_t>{CQVNotifyEvent::CODE_SEARCH_CLOSE});
  EXPECT_EQ(dialogEscapes, 0);  // consumed
  before->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return search->GetWndPrevFocus() == nullptr; }, uitest::kWait));
}

TEST_F(SearchTest, TheImageOpensTheTargetsAndTheSearchBarsMenu) {
  CQVEditSearch* search = Make();
  // Targets are fixed objects compared by address, not by value.
  EXPECT_EQ(&search->GetSearchTarget(), &SEARCHTARGET::ResultSet);
  std::vector<wxWindow*> popupWnds;
  m_frame.frame()->Bind(QVEVT_POPUP_WND, [&](CQVPopupWndEvent& e) { popupWnds.push_back(e.GetWnd()); });
  std::vector<uint32_t> codes;
  parent()->Bind(QVEVT_SEARCH_TARGET, [&](CQVNotifyEvent& e) { codes.push_back(e.GetCode()); });

  // With no targets offered a click on the image does nothing.
  const wxRect area = search->GetImageArea();
  uitest::MouseTo(search, area.GetPosition() + area.GetSize() / 2);
  {
    // The wait for the button's release makes sure the click was delivered before the list is
    // found empty.
    uitest::SeenEvents ups(wxEVT_LEFT_UP);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(ups.Wait());
  }
  EXPECT_TRUE(popupWnds.empty());

  search->SetSearchTargets({&SEARCHTARGET::ResultSet1, &SEARCHTARGET::ResultSet2, &SEARCHTARGET::ResultSet});
  // Setting the list makes its first entry the current target, although the former one, ResultSet,
  // is offered too as the third.
  EXPECT_EQ(&search->GetSearchTarget(), &SEARCHTARGET::ResultSet1);
  std::vector<const SEARCHTARGET*> offered;
  EXPECT_EQ(search->GetSearchTargets(offered), 3u);
  // The current target is checked and disabled: the keyboard passes it by,
  // and the first item it reaches is the second target.
  ChooseFromNextMenu(search, 0);
  wxUIActionSimulator().MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return !codes.empty(); }, uitest::kWait));
  EXPECT_EQ(codes, std::vector<uint32_t>{CQVNotifyEvent::CODE_SEARCH_TARGET});
  EXPECT_EQ(&search->GetSearchTarget(), &SEARCHTARGET::ResultSet2);
  // The main window was told around the menu: the search bar, then none.
  ASSERT_TRUE(PumpUntil([&] { return popupWnds.size() == 2; }, uitest::kWait));
  EXPECT_EQ(popupWnds, (std::vector<wxWindow*>{parent(), nullptr}));

  // The right button: Clear and Close, for the search bar.
  std::vector<int> barCommands;
  parent()->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { barCommands.push_back(e.GetId()); });
  // The menu opens on the search bar, so the parent is watched this time; item 1 is Close, after
  // Clear. The pointer is still on the image.
  ChooseFromNextMenu(parent(), 1);
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return !barCommands.empty(); }, uitest::kWait));
  EXPECT_EQ(barCommands, std::vector<int>{ID_QV_SEARCH_CLOSE});
}

TEST_F(SearchTest, EmptyAndUnfocusedLooksDifferent) {
  auto* other = new wxTextCtrl(parent(), wxID_ANY, "", wxPoint(10, 100));
  CQVEditSearch* search = Make();
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }, uitest::kWait));
  // Empty and without the focus, the edit takes the colour of a button face. A text ends this look
  // even while the focus is elsewhere.
  EXPECT_TRUE(search->IsAssistLook());
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxRect text = search->GetTextRect();
  // Near the right end of the text area, where the short "x" leaves the background free.
  const wxPoint probe(text.GetRight() - 3, text.y + text.height / 2);
  // The edit takes its new colours on a later frame.
  const auto shows = [&](const wxColour& c) { return uitest::Pixel(uitest::Capture(search), probe.x, probe.y) == c; };
  EXPECT_TRUE(PumpUntil([&] { return shows(face); }, uitest::kWait));
  search->SetWindowTextNoNotify("x");
  ASSERT_TRUE(PumpUntil([&] { return !search->IsAssistLook(); }, uitest::kWait));
  EXPECT_TRUE(PumpUntil([&] { return shows(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)); }, uitest::kWait));
  search->Disable();
  EXPECT_FALSE(search->IsAssistLook());
}

TEST(DragCursors, EffectsAndTheCache) {
  EXPECT_EQ(&CursorType::GetFromDropEffect(2), &CursorType::DropMove);
  EXPECT_EQ(&CursorType::GetFromDropEffect(1), &CursorType::DropCopy);
  // Neither copy (1) nor move (2) alone: 3, with both bits set, gives the no-drop cursor just as 0
  // does.
  for (uint32_t other : {0u, 3u, 4u, 0x80000000u}) EXPECT_EQ(&CursorType::GetFromDropEffect(other), &CursorType::DropNo);
  EXPECT_EQ(CursorType::DropNo.GetResourceID(), 6032u);
  EXPECT_EQ(CursorType::DropMove.GetResourceID(), 6033u);
  EXPECT_EQ(CursorType::DropCopy.GetResourceID(), 6034u);
  EXPECT_EQ(CursorType::GetValues().size(), 3u);
  for (const CursorType* t : CursorType::GetValues()) {
    const wxCursor& c = CQVCursor::Get().GetCursor(*t);
    EXPECT_TRUE(c.IsOk());
    // The same address on the second call shows that the cursor was kept and not made again.
    EXPECT_EQ(&CQVCursor::Get().GetCursor(*t), &c);
    EXPECT_NE(plt::FindResource(t->GetResourceID()), nullptr);
  }
}

}  // namespace
