// The find-and-replace dialog on a real editor: opening it from the
// editor's selection, the buttons and what they enable, the views, F3 in the
// dialog, the options and histories in the profile, and closing.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>

#include <string>
#include <vector>

#include "edittest.h"
#include "platform/profile.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogfind.h"
#include "qvcomu/helpers/qvresource.h"

namespace finddialogtest {

using edittest::Boxes;
using edittest::Editor;

// The find engine is the static CQVWndEdit::m_find, the open dialog is found through a static
// GetDialog, and the options live in the application profile. None of these belongs to the
// fixture, so SetUp and TearDown put them back; a test that changes other shared state must
// restore it itself.
class FindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    QVInstallFindDialog();
    CQVWndEdit::m_find.SetFindText("");
    CQVWndEdit::m_find.SetReplaceText("");
    CQVWndEdit::m_find.ClearPendingText();
    CQVWndEdit::m_find.Reset();
  }
  void TearDown() override {
    // The Editor is a local of the test body and is already destroyed here, while the dialog can
    // still be open. GetDialog returns null if the test has closed it.
    if (CQVDialogFind* dlg = CQVDialogFind::GetDialog()) uitest::Frame::Destroy(dlg);
    CQVWndEdit::SetFindOpener(nullptr);
    Clean();
  }
  static void Clean() {
    // Find holds options such as UseRegExp and SearchUp, FindText and FindReplace the two
    // histories under numbered keys such as "Find 0". A section left behind would feed old texts
    // into the history checks.
    for (const char* section : {"Find", "FindText", "FindReplace"}) plt::AppProfile().DeleteSection(section);
  }
  // Opens the dialog from the editor as its Find or Replace command does.
  static CQVDialogFind* OpenFrom(Editor& ed, int view) {
    ed->OnFind(view);
    CQVDialogFind* dlg = CQVDialogFind::GetDialog();
    // A function that returns a value cannot use ASSERT_NE, so the failure is only noted here and
    // callers have to test the returned pointer before using it.
    EXPECT_NE(dlg, nullptr);
    if (dlg) {
      EXPECT_TRUE(PumpUntil([&] { return dlg->IsShownOnScreen(); }, uitest::kWait));
    }
    return dlg;
  }
  // The idle pass that updates every window's command state.
  static void Idle(CQVDialogFind* dlg) {
    // Sends the update events to the dialog and its children at once, so button states are current
    // afterwards without waiting for the event loop.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxTheApp->ProcessIdle();
  }
  static void Click(wxWindow* button) {
    // The event is handled before ProcessEvent returns, so a test can check the result on its next
    // line, with no pointer or focus involved.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  static void Check(wxCheckBox* box, bool on) {
    // SetValue sends no event in wxWidgets, so the click is built by hand; SetInt carries the new
    // state, which a handler reads through IsChecked.
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
  }
};

TEST_F(FindDialogTest, TheSelectionChoosesTheTextAndWhereToLook) {
  Editor ed;
  // The lengths sit on both sides of the limit for copying a selection: 254 characters are taken,
  // 255 are not. With the newline at 254, the second line runs from 255 to 510.
  const std::string line254(254, 'a'), line255(255, 'b');
  ed->SetTextA((line254 + "\n" + line255 + "\nthird line\n").c_str());
  struct Case {
    const char* name;
    int start, end;
    std::string field;
    const LOOKIN* lookIn;
  };
  // The rounds build on each other. The first puts line254 into the field; the second and third
  // copy nothing, so the same text must still be there. The range 0 to 300 crosses the newline at
  // 254, which switches the place to look to the selection.
  const std::vector<Case> cases = {
      {"254 bytes", 0, 254, line254, &LOOKIN::Doc},
      {"255 bytes: nothing copied", 255, 510, line254, &LOOKIN::Doc},
      {"two lines", 0, 300, line254, &LOOKIN::Sel},
  };
  for (const Case& c : cases) {
    ed->SetSel(c.start, c.end);
    CQVDialogFind* dlg = OpenFrom(ed, 0);
    ASSERT_NE(dlg, nullptr) << c.name;
    CQVDialogFindDetail& detail = dlg->GetDetailDialog();
    EXPECT_EQ(detail.GetFindCombo()->GetValue().utf8_string(), c.field) << c.name;
    CQVComboBox* lookIn = detail.GetLookInCombo();
    EXPECT_EQ(lookIn->GetItemText(lookIn->GetSelection()), c.lookIn->GetLabel()) << c.name;
    EXPECT_EQ(CQVWndEdit::m_find.GetTarget(), ed.get()) << c.name;
  }
  // Without a selection the list offers the document only.
  ed->SetSel(0, 0);
  CQVDialogFind* dlg = OpenFrom(ed, 0);
  dlg->GetDetailDialog().RefreshLookIn();
  EXPECT_EQ(dlg->GetDetailDialog().GetLookInCombo()->GetCount(), 1u);
}

TEST_F(FindDialogTest, FindNextReplaceAndReplaceAllDriveTheEditor) {
  Boxes boxes;
  Editor ed;
  ed->SetTextA("one two one two one\n");
  ed->SetSel(0, 0);
  CQVDialogFind* dlg = OpenFrom(ed, 1);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->GetView().Is(FINDVIEW::Replace));
  CQVDialogFindDetail& detail = dlg->GetDetailDialog();
  detail.GetFindCombo()->SetValue("one");
  detail.GetReplaceCombo()->SetValue("1");
  Click(dlg->GetButton(CQVDialogFind::IDC_FIND_NEXT));
  EXPECT_EQ(ed.SelStart(), 0);
  EXPECT_EQ(ed.SelEnd(), 3);
  // Replace changes the selected match and goes on to the next: the first word becomes 1 and the
  // selection moves to the "one" in the middle.
  Click(dlg->GetButton(CQVDialogFind::IDC_REPLACE));
  EXPECT_EQ(ed.Text(), "1 two one two one\n");
  EXPECT_EQ(ed.Selected(), "one");
  Click(dlg->GetButton(CQVDialogFind::IDC_REPLACE_ALL));
  EXPECT_EQ(ed.Text(), "1 two 1 two 1\n");
  const std::vector<std::string> shown = boxes.Take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ends_with(": 2 occurrence(s) replaced")) << shown[0];
  // Replace All is one undo step.
  ed.Undo();
  // Both replacements of Replace All come back with one undo, while the 1 from the earlier single
  // Replace stays.
  EXPECT_EQ(ed.Text(), "1 two one two one\n");
  // The texts went into the histories, most recent first, and the profile.
  detail.GetFindCombo()->SetValue("two");
  Click(dlg->GetButton(CQVDialogFind::IDC_FIND_NEXT));
  // "one" was used by three button clicks but is listed once: a repeated text does not add another
  // entry.
  EXPECT_EQ(detail.GetFindHistory().GetItems(), (std::vector<std::string>{"two", "one"}));
  EXPECT_EQ(detail.GetFindCombo()->GetCount(), 2u);
  EXPECT_EQ(detail.GetFindCombo()->GetValue(), "two");
  EXPECT_EQ(plt::AppProfile().GetString("FindText", "Find 0", ""), "two");
  EXPECT_EQ(plt::AppProfile().GetString("FindReplace", "Replace 0", ""), "1");
  // Choosing from the list sets the engine's text at once.
  detail.GetFindCombo()->SetSelection(1);
  // SetSelection sends no event either; index 1 is "one", the older of the two entries.
  wxCommandEvent pick(wxEVT_COMBOBOX, CQVDialogFindDetail::IDC_FIND);
  pick.SetEventObject(detail.GetFindCombo());
  detail.GetFindCombo()->GetEventHandler()->ProcessEvent(pick);
  EXPECT_EQ(CQVWndEdit::m_find.GetFindText(), "one");
}

TEST_F(FindDialogTest, ButtonsAndTheRegularExpressionBoxFollowTheFields) {
  Editor ed;
  ed->SetTextA("abc abc\n");
  CQVDialogFind* dlg = OpenFrom(ed, 1);
  ASSERT_NE(dlg, nullptr);
  CQVDialogFindDetail& detail = dlg->GetDetailDialog();
  wxButton* next = dlg->GetButton(CQVDialogFind::IDC_FIND_NEXT);
  wxButton* replace = dlg->GetButton(CQVDialogFind::IDC_REPLACE);
  wxButton* all = dlg->GetButton(CQVDialogFind::IDC_REPLACE_ALL);
  struct Case {
    const char* find;
    const char* with;
    bool readOnly;
    bool next, replace;
  };
  // Find Next needs a text to find. Replacing also needs a writable editor and a replacement that
  // differs from the find text, compared with case: abc to ABC counts as a change.
  const std::vector<Case> cases = {
      {"", "x", false, false, false},
      {"abc", "x", false, true, true},
      {"abc", "abc", false, true, false},  // the same text: nothing to replace
      {"abc", "ABC", false, true, true},   // differs by case
      {"abc", "x", true, true, false},
  };
  for (const Case& c : cases) {
    detail.GetFindCombo()->SetValue(c.find);
    detail.GetReplaceCombo()->SetValue(c.with);
    ed->SetReadOnly(c.readOnly);
    Idle(dlg);
    EXPECT_EQ(next->IsEnabled(), c.next) << c.find << "/" << c.with;
    EXPECT_EQ(replace->IsEnabled(), c.replace) << c.find << "/" << c.with;
    EXPECT_EQ(all->IsEnabled(), c.replace) << c.find << "/" << c.with;
  }
  ed->SetReadOnly(false);
  // Search up greys the regular-expression box and shows it unchecked; the
  // engine's option stays and shows again.
  wxCheckBox* regexp = detail.GetCheck(CQVDialogFindDetail::IDC_REGEXP);
  Check(regexp, true);
  EXPECT_TRUE(CQVWndEdit::m_find.IsRegExp());
  // The default passed here is 0 and the expected value 1, and further down it is the other way
  // round, so a key that was never written fails the check.
  EXPECT_EQ(plt::AppProfile().GetInt("Find", "UseRegExp", 0), 1);
  Check(detail.GetCheck(CQVDialogFindDetail::IDC_SEARCH_UP), true);
  Idle(dlg);
  EXPECT_FALSE(regexp->IsEnabled());
  EXPECT_FALSE(regexp->GetValue());
  EXPECT_TRUE(CQVWndEdit::m_find.IsRegExp());
  Check(detail.GetCheck(CQVDialogFindDetail::IDC_SEARCH_UP), false);
  Idle(dlg);
  EXPECT_TRUE(regexp->IsEnabled());
  EXPECT_TRUE(regexp->GetValue());
  EXPECT_EQ(plt::AppProfile().GetInt("Find", "SearchUp", 1), 0);
}

TEST_F(FindDialogTest, TheViewsShowTheirFieldsAndButtons) {
  Editor ed;
  ed->SetTextA("x\n");
  CQVDialogFind* dlg = OpenFrom(ed, 0);
  ASSERT_NE(dlg, nullptr);
  CQVDialogFindDetail& detail = dlg->GetDetailDialog();
  EXPECT_FALSE(detail.GetReplaceCombo()->IsShown());
  EXPECT_FALSE(dlg->GetButton(CQVDialogFind::IDC_REPLACE)->IsShown());
  const int findHeight = dlg->GetSize().y;
  // The toolbar's Replace button (as Ctrl+H) switches the view.
  wxCommandEvent toReplace(wxEVT_MENU, FINDVIEW::Replace.GetCmdID());
  dlg->GetToolBar().HandleWindowEvent(toReplace);
  EXPECT_TRUE(dlg->GetView().Is(FINDVIEW::Replace));
  EXPECT_TRUE(detail.GetReplaceCombo()->IsShown());
  EXPECT_TRUE(dlg->GetButton(CQVDialogFind::IDC_REPLACE_ALL)->IsShown());
  EXPECT_GT(dlg->GetSize().y, findHeight);
  dlg->GetToolBar().UpdateButtons();
  // GetToolToggled answers only for check and radio tools; for another kind the checked bit in the
  // item's state is read instead.
  EXPECT_TRUE(dlg->GetToolBar().GetToolToggled(FINDVIEW::Replace.GetCmdID()) ||
              (dlg->GetToolBar().FindTool(FINDVIEW::Replace.GetCmdID())->GetState() & wxAUI_BUTTON_STATE_CHECKED));
  dlg->SetView(FINDVIEW::Find);
  EXPECT_EQ(dlg->GetSize().y, findHeight);
  // Find Next sits at the bottom right.
  const wxRect next = dlg->GetButton(CQVDialogFind::IDC_FIND_NEXT)->GetRect();
  EXPECT_LT(next.GetRight(), dlg->GetClientSize().x);
  EXPECT_LT(next.GetBottom(), dlg->GetClientSize().y);
  // The box's rectangle is in screen coordinates and the button's is relative to its parent.
  // Taking off the dialog's position and the origin of its client area makes them comparable.
  EXPECT_GT(next.y, detail.GetCheck(CQVDialogFindDetail::IDC_REGEXP)->GetScreenRect().GetBottom() -
                        dlg->GetClientAreaOrigin().y - dlg->GetScreenPosition().y - 1);
  EXPECT_EQ(FINDVIEW::GetFromID(7).GetID(), FINDVIEW::Find.GetID());
  EXPECT_STREQ(FINDVIEW::GetFromID(1).GetLabel(), "Replace");
}

TEST_F(FindDialogTest, F3SearchesDownAndShiftF3UpWhateverTheOptionShows) {
  Editor ed;
  ed->SetTextA("ab ab ab\n");
  // The matches stand at 0, 3 and 6, and the caret is just before the middle one. Searching down
  // finds 3, searching up would find 0, so the first result tells the direction.
  ed->SetSel(3, 3);
  CQVDialogFind* dlg = OpenFrom(ed, 0);
  ASSERT_NE(dlg, nullptr);
  CQVDialogFindDetail& detail = dlg->GetDetailDialog();
  detail.GetFindCombo()->SetValue("ab");
  Check(detail.GetCheck(CQVDialogFindDetail::IDC_SEARCH_UP), true);
  dlg->OnEditFindNext(false);
  EXPECT_EQ(ed.SelStart(), 3);
  EXPECT_TRUE(ed->HasFocus() || PumpUntil([&] { return ed->HasFocus(); }, uitest::kWait));
  dlg->OnEditFindNext(false);
  EXPECT_EQ(ed.SelStart(), 6);
  dlg->OnEditFindNext(true);
  EXPECT_EQ(ed.SelStart(), 3);
  // The keys' direction holds for one search; the box and the engine's option keep what was chosen
  // in the dialog.
  EXPECT_TRUE(detail.GetCheck(CQVDialogFindDetail::IDC_SEARCH_UP)->GetValue());
  EXPECT_TRUE(CQVWndEdit::m_find.IsSearchUp());
  // The same by the keys of the dialog's table, and Ctrl+H for the Replace view.
  const auto focusFind = [&] {
    // A search moves the focus to the editor, so before each key it has to return to the dialog;
    // otherwise the key would go to the editor.
    detail.GetFindCombo()->SetFocus();
    return PumpUntil([&] { return detail.GetFindCombo()->HasFocus(); }, uitest::kWait);
  };
  ASSERT_TRUE(focusFind());
  wxUIActionSimulator sim;
  sim.Char(WXK_F3);
  EXPECT_TRUE(PumpUntil([&] { return ed.SelStart() == 6; }, uitest::kWait));
  ASSERT_TRUE(focusFind());
  sim.Char(WXK_F3, wxMOD_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return ed.SelStart() == 3; }, uitest::kWait));
  EXPECT_TRUE(CQVWndEdit::m_find.IsSearchUp());
  ASSERT_TRUE(focusFind());
  sim.Char('h', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return dlg->GetView().Is(FINDVIEW::Replace); }, uitest::kWait));
}

TEST_F(FindDialogTest, EscapeClosesTheWindowAndKeepsTheLookIn) {
  Editor ed;
  ed->SetTextA("one\ntwo\n");
  ed->SetSel(0, 6);
  CQVDialogFind* dlg = OpenFrom(ed, 0);
  ASSERT_NE(dlg, nullptr);
  // The engine is set to the document first and the dialog to the selection, so the check at the
  // end holds only if the dialog's choice reaches the engine.
  CQVWndEdit::m_find.SetLookIn(LOOKIN::Doc);
  dlg->GetDetailDialog().SetLookIn(LOOKIN::Sel);
  dlg->GetDetailDialog().GetFindCombo()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return dlg->GetDetailDialog().GetFindCombo()->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator().Char(WXK_ESCAPE);
  // wxWidgets deletes destroyed top-level windows in idle time, so each turn of the wait runs the
  // idle pass.
  ASSERT_TRUE(PumpUntil([&] {
    wxTheApp->ProcessIdle();
    return CQVDialogFind::GetDialog() == nullptr;
  }, uitest::kWait));
  EXPECT_TRUE(CQVWndEdit::m_find.GetLookIn().Is(LOOKIN::Sel));
  // The next opening makes a new window.
  EXPECT_NE(OpenFrom(ed, 0), nullptr);
}

}  // namespace finddialogtest

namespace finddialogtest {

// Each button of the dialog's toolbar shows its text, and has a picture of
// the icon theme for a display that shows pictures.
TEST_F(FindDialogTest, EveryToolbarButtonShowsItsTextAndHasAPicture) {
  Editor ed;
  CQVDialogFind* dlg = OpenFrom(ed, 0);
  ASSERT_NE(dlg, nullptr);
  CQVToolBar& bar = dlg->GetToolBar();
  QVToolBarDef def;
  ASSERT_TRUE(QVLoadToolBar(CQVDialogFind::IDR_TOOLBAR, def));
  for (uint32_t cmd : def) {
    // The definition lists the commands in order; 0 marks a separator, which has no tool to look
    // up.
    if (cmd == 0) continue;
    wxAuiToolBarItem* item = bar.FindTool(int(cmd));
    ASSERT_NE(item, nullptr) << cmd;
    EXPECT_TRUE(bar.IsButtonText(cmd)) << cmd;
    EXPECT_FALSE(item->GetLabel().empty()) << cmd;
    QVIconNames names;
    ASSERT_TRUE(QVFindCommandImage(cmd, names)) << cmd;
    EXPECT_TRUE(QVThemeHas(names.front())) << cmd;
    EXPECT_FALSE(QVIsBlankImage(bar.GetButtonBitmap(cmd, false).ConvertToImage())) << cmd;
  }
}

}  // namespace finddialogtest
