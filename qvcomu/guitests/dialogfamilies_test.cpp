// Resizable dialogs (buttons kept at the bottom right, the size grip, tool
// windows), the wizard's pages and buttons, the prompt's "do not show again"
// answer and the edit-value dialog's result.
#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "platform/profile.h"
#include "qvcomu/dialogs/qvdialogeditvalue.h"
#include "qvcomu/dialogs/qvdialogprompt.h"
#include "qvcomu/dialogs/qvdialogwizard.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/uitest.h"

namespace {

// The shared resizable dialog under a key of the test's own.
class ResizeDialog : public CQVDialogResize {
 public:
  // Here the base constructor builds the dialog. The other constructor uses the base's default one
  // and has to call Create itself.
  ResizeDialog(std::string key, uint32_t flags) : CQVDialogResize(nullptr, flags), m_strKey(std::move(key)) {}
  // A tool window made in two steps, as a derived dialog of that style is.
  explicit ResizeDialog(std::string key) : m_strKey(std::move(key)) {
    Create(nullptr, IDD_RESIZE, "tool", wxDefaultPosition, wxSize(400, 300),
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW);
    // The three buttons are made visible, so when the grip test finds them hidden, that is the
    // dialog's doing.
    new wxButton(this, wxID_OK, "OK", wxPoint(100, 250), wxSize(80, 28));
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(190, 250), wxSize(80, 28));
    new wxButton(this, wxID_APPLY, "Apply", wxPoint(280, 250), wxSize(80, 28));
  }
  const char* GetClassKey(std::string& out) const override {
    out = m_strKey;
    return out.c_str();
  }
  // Overriding this overload hides the other GetTitle overloads of the base classes. The using
  // declaration below brings them back, so that GetTitle() without an argument can still be
  // called.
  const char* GetTitle(std::string& out) const override {
    out = "Resizable \"" + m_strKey + "\"";
    return out.c_str();
  }
  using CQVDialogResize::GetTitle;
  // The press is only counted and not passed on to the base class.
  void OnBnClickedApply() override { ++m_nApplied; }

  std::string m_strKey;
  int m_nApplied = 0;
};

void Open(wxDialog* dlg) {
  dlg->Show();
  ASSERT_TRUE(PumpUntil([&] { return dlg->IsShownOnScreen(); }, uitest::kWait));
}

// Sends the button's event straight to its handlers, from where it can travel up to the dialog. It
// is handled before Click returns, so the result can be checked at once. No mouse is involved, and
// a hidden or disabled button is "clicked" as well.
void Click(wxWindow* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

void SizeClientTo(wxDialog* dlg, const wxSize& client) {
  dlg->SetClientSize(client);
  // The result of the wait is not checked: if the size is never reached, the caller's own checks
  // fail. The extra PumpOnce gives the layout that follows the size event a chance to run.
  PumpUntil([&] { return dlg->GetClientSize() == client; }, uitest::kWait);
  PumpOnce();
}

TEST(ResizeDialogTest, TheButtonsStayAtTheBottomRightAtAnySize) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool apply;  // Apply is laid out and shown
  };
  const Case cases[] = {{"with Apply", 0, true}, {"Apply not used", CQVDialogResize::DRF_NO_APPLY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two cases use different keys, so the size stored by the first dialog is not restored in
    // the second.
    auto* dlg = new ResizeDialog(std::string("ResizeKey") + (c.apply ? "A" : "B"), c.flags);
    Open(dlg);
    ASSERT_NE(dlg->GetOKButton(), nullptr);
    // The button exists in both cases. The flag only takes it out of the layout and hides it.
    EXPECT_TRUE(dlg->HasApplyButton());
    EXPECT_EQ(dlg->IsApplyApplicable(), c.apply);
    EXPECT_EQ(dlg->GetApplyButton()->IsShown(), c.apply);
    EXPECT_EQ(dlg->GetButtonGap(), 8);
    EXPECT_EQ(dlg->GetTitle(), wxString("Resizable \"") + dlg->m_strKey + "\"");
    // The buttons are listed from right to left: Apply when it is used, then Cancel, then OK. The
    // position check below walks the list in this order.
    std::vector<wxWindow*> expected;
    if (c.apply) expected.push_back(dlg->GetApplyButton());
    expected.push_back(dlg->GetCancelButton());
    expected.push_back(dlg->GetOKButton());
    EXPECT_EQ(dlg->GetBottomButtons(), expected);
    const wxSize button = dlg->GetOKButton()->GetSize();
    // Down to the smallest size the dialog takes, and far above it.
    const wxSize min = dlg->GetMinSize();
    for (const wxSize& want : {wxSize(700, 500), wxSize(420, 260), wxSize(10, 10)}) {
      dlg->SetSize(want);
      // A request below the minimum is raised to it in each direction, so 10 by 10 ends up as
      // exactly the minimum size.
      PumpUntil([&] { return dlg->GetSize() == wxSize(std::max(want.x, min.x), std::max(want.y, min.y)); },
                uitest::kWait);
      PumpOnce();
      const wxSize client = dlg->GetClientSize();
      SCOPED_TRACE(testing::Message() << "client " << client.x << "x" << client.y);
      EXPECT_GE(dlg->GetSize().x, min.x);
      // The row starts 6 pixels from the right edge and ends 8 above the bottom. With a client
      // width of 700 and buttons 80 wide, the first lies at 694 - 80 = 614 and the next at 614 - 8
      // - 80 = 526.
      int right = client.x - 6;
      for (wxWindow* b : expected) {
        EXPECT_EQ(b->GetRect(), wxRect(right - button.x, client.y - 8 - button.y, button.x, button.y));
        right -= button.x + 8;
      }
    }
    uitest::Frame::Destroy(dlg);
  }
}

TEST(ResizeDialogTest, TheBottomBandHoldsTheButtonsAndApplyIsPressed) {
  auto* dlg = new ResizeDialog("BandKey", 0);
  Open(dlg);
  // Four edges and the band from the OK button's top to the client bottom.
  const int below = dlg->GetClientSize().y - dlg->GetOKButton()->GetPosition().y;
  EXPECT_EQ(below, 8 + dlg->GetOKButton()->GetSize().y);
  // With a button 28 high, the band is 8 + 28 = 36 and the whole offset 4 * 2 + 36 = 44.
  EXPECT_EQ(dlg->GetBottomOffset(), 4 * 2 + below);
  Click(dlg->GetApplyButton());
  EXPECT_EQ(dlg->m_nApplied, 1);
  uitest::Frame::Destroy(dlg);
}

TEST(ResizeDialogTest, TheGripSizesTheDialogAndAToolWindowHasNone) {
  auto* dlg = new ResizeDialog("GripKey", 0);
  Open(dlg);
  SizeClientTo(dlg, wxSize(500, 350));
  const wxRect grip = dlg->GetGripRect();
  // The grip is the 16 by 16 square in the bottom right corner, here from (484, 334). The point
  // (495, 345) lies in it, while (480, 345) is left of 484 and counts as ordinary client area.
  EXPECT_EQ(grip, wxRect(500 - 16, 350 - 16, 16, 16));
  EXPECT_EQ(dlg->OnNcHitTest(wxPoint(495, 345)), CQVDialogResizeBase::HTBOTTOMRIGHT);
  EXPECT_EQ(dlg->OnNcHitTest(wxPoint(480, 345)), CQVDialogResizeBase::HTCLIENT);
  // The size is noted before the drag, because the check below is for a growth of exactly the
  // distance the pointer travels.
  const wxSize before = dlg->GetSize();
  ASSERT_NE(dlg->GetGripWindow(), nullptr);
  EXPECT_EQ(dlg->GetGripWindow()->GetRect(), grip);
  uitest::MouseTo(dlg, wxPoint(492, 342));
  uitest::MouseDown();
  // The grip has to hold the mouse capture before the pointer moves on; otherwise the move could
  // arrive before the drag has begun.
  ASSERT_TRUE(PumpUntil([&] { return dlg->GetGripWindow()->HasCapture(); }, uitest::kWait));
  uitest::MouseTo(dlg, wxPoint(492 + 60, 342 + 40));
  uitest::MouseUp();
  EXPECT_TRUE(PumpUntil([&] { return dlg->GetSize() == before + wxSize(60, 40); }, uitest::kWait))
      << dlg->GetSize().x << "x" << dlg->GetSize().y;
  // The pointer is taken away so that it does not rest over the windows that open next.
  uitest::MouseAway();
  uitest::Frame::Destroy(dlg);

  auto* tool = new ResizeDialog("ToolKey");
  Open(tool);
  EXPECT_FALSE(tool->IsDrawGripper());
  // Either is right for a tool window: no grip window at all, or one that is hidden.
  EXPECT_TRUE(!tool->GetGripWindow() || !tool->GetGripWindow()->IsShown());
  // The point lies inside the rectangle where the grip would be, yet it must count as client area,
  // so that the corner does not size the window.
  EXPECT_EQ(tool->OnNcHitTest(tool->GetGripRect().GetPosition() + wxPoint(2, 2)), CQVDialogResizeBase::HTCLIENT);
  EXPECT_FALSE(tool->GetOKButton()->IsShown());
  EXPECT_FALSE(tool->GetCancelButton()->IsShown());
  EXPECT_FALSE(tool->GetApplyButton()->IsShown());
  EXPECT_TRUE(tool->GetBottomButtons().empty());
  EXPECT_EQ(tool->GetBottomOffset(), 2);  // one edge: no band for buttons
  uitest::Frame::Destroy(tool);
}

TEST(ResizeDialogTest, TheSizeIsKeptWithThePlace) {
  auto* dlg = new ResizeDialog("KeptKey", 0);
  Open(dlg);
  dlg->SetSize(wxRect(150, 120, 610, 430));
  ASSERT_TRUE(PumpUntil([&] { return dlg->GetRect() == wxRect(150, 120, 610, 430); }, uitest::kWait));
  uitest::Frame::Destroy(dlg);
  auto* again = new ResizeDialog("KeptKey", 0);
  Open(again);
  EXPECT_EQ(again->GetRect(), wxRect(150, 120, 610, 430));
  const wxSize client = again->GetClientSize();
  // GetBottom is the last row inside the rectangle, so adding 1 gives the edge. The check shows
  // that the buttons were laid out for the restored size and not only for the size the dialog was
  // built with.
  EXPECT_EQ(again->GetOKButton()->GetRect().GetBottom() + 1, client.y - 8);
  uitest::Frame::Destroy(again);
}

// --- the wizard

// A page that answers the wizard as the test sets it.
class Page : public wxPanel {
 public:
  Page(wxWindow* parent, const char* name) : wxPanel(parent, wxID_ANY) {
    SetName(name);
    m_pEdit = new wxTextCtrl(this, wxID_ANY, "", wxPoint(10, 10));
    // The wizard asks the page before leaving it. A result of 0 lets it go on, and the tests use 1
    // to refuse.
    Bind(QVEVT_WIZARD_PAGE_LEAVE, [this](CQVWizardPageLeaveEvent& e) {
      ++m_nAsked;
      e.SetResult(m_nRefuse);
    });
    // The event is not skipped, so the page counts as having handled the help request.
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ++m_nHelp; });
  }
  // Handles the Next button's state (enabled as given).
  void HandleNext(bool enable) {
    // Next is the wizard's OK button and not a child of the page. The handler is bound under that
    // id on the page because the wizard takes the button's state from the current page's answer;
    // with no answer the button is disabled.
    Bind(
        wxEVT_UPDATE_UI, [enable](wxUpdateUIEvent& e) { e.Enable(enable); }, wxID_OK);
  }
  wxTextCtrl* m_pEdit;
  long m_nRefuse = 0;
  int m_nAsked = 0;
  int m_nHelp = 0;
};

class Wizard : public CQVDialogWizard {
 public:
  explicit Wizard(std::string key) : CQVDialogWizard(nullptr), m_strKey(std::move(key)) {}
  const char* GetClassKey(std::string& out) const override {
    out = m_strKey;
    return out.c_str();
  }
  const char* GetTitle(std::string& out) const override {
    out = "Wizard";
    return out.c_str();
  }
  using CQVDialogWizard::GetTitle;
  // The test decides whether work counts as running, so that state can be checked without starting
  // any.
  bool IsActive() const override { return m_bActive; }
  void OnFinish() override {
    ++m_nFinished;
    // The base is still called after counting, so that the wizard finishes as it would without
    // this override.
    CQVDialogWizard::OnFinish();
  }
  Page* Add(const char* name, bool handlesNext = true) {
    auto* page = new Page(this, name);
    if (handlesNext) page->HandleNext(true);
    // AddPage returns 0 when the page was added. EXPECT_EQ is used because the ASSERT forms cannot
    // stand in a function that returns a value.
    EXPECT_EQ(AddPage(page), 0);
    return page;
  }
  // The buttons' states as the idle pass sets them.
  void UpdateButtons() { UpdateWindowUI(wxUPDATE_UI_RECURSE); }

  std::string m_strKey;
  bool m_bActive = false;
  int m_nFinished = 0;
};

TEST(WizardTest, TheButtonsFollowThePageAndThePagesCount) {
  struct Case {
    const char* name;
    int pages;
    unsigned show;  // NO_PAGE: none shown
    bool handlesNext;
    bool active;
    bool back;
    const char* next;
    bool nextEnabled;
    bool cancel;
  };
  const unsigned none = CQVDialogWizard::NO_PAGE;
  // Finish appears only on the last of at least two pages: a single page keeps a disabled Next.
  // While work runs, Back and Cancel are disabled, but Next still follows the page's answer, so
  // the page can control it.
  const Case cases[] = {
      {"one page: Next stays disabled", 1, 0, true, false, false, "&Next >", false, true},
      {"no page shown yet", 3, none, true, false, false, "&Next >", false, true},
      {"first of three", 3, 0, true, false, false, "&Next >", true, true},
      {"middle of three", 3, 1, true, false, true, "&Next >", true, true},
      {"last of three: Finish", 3, 2, true, false, true, "&Finish", true, true},
      {"last of two", 2, 1, true, false, true, "&Finish", true, true},
      {"a page that does not answer", 3, 1, false, false, true, "&Next >", false, true},
      {"while the work runs", 3, 1, true, true, false, "&Next >", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* wiz = new Wizard("WizardStates");
    for (int i = 0; i < c.pages; ++i) wiz->Add(("page" + std::to_string(i)).c_str(), c.handlesNext);
    Open(wiz);
    // NO_PAGE goes through ShowPage like any index and leaves no page current.
    wiz->ShowPage(c.show);
    wiz->m_bActive = c.active;
    // Button states change only when they are updated, so the pass is run here directly instead of
    // waiting for the application to become idle.
    wiz->UpdateButtons();
    EXPECT_EQ(wiz->GetBackButton()->IsEnabled(), c.back);
    EXPECT_EQ(wiz->GetOKButton()->GetLabel(), c.next);
    EXPECT_EQ(wiz->GetOKButton()->IsEnabled(), c.nextEnabled);
    EXPECT_EQ(wiz->GetCancelButton()->IsEnabled(), c.cancel);
    uitest::Frame::Destroy(wiz);
  }
}

TEST(WizardTest, NextBackAndARefusingPage) {
  auto* wiz = new Wizard("WizardNext");
  Page* first = wiz->Add("first");
  Page* second = wiz->Add("second");
  Open(wiz);
  // Pages stay hidden until shown; none is current yet.
  EXPECT_EQ(wiz->GetIndex(), CQVDialogWizard::NO_PAGE);
  EXPECT_FALSE(first->IsShown());
  wiz->ShowPage(0);
  EXPECT_TRUE(first->IsShown());
  // The focus may land on the page's edit or on the page itself; both count as having moved into
  // the page.
  EXPECT_TRUE(PumpUntil([&] { return first->m_pEdit->HasFocus() || first->HasFocus(); }, uitest::kWait));

  first->m_nRefuse = 1;
  // The refusal is seen in two ways: the page was asked once, and the index did not move.
  Click(wiz->GetOKButton());
  EXPECT_EQ(first->m_nAsked, 1);
  EXPECT_EQ(wiz->GetIndex(), 0u) << "a refusing page keeps the wizard on it";
  first->m_nRefuse = 0;
  Click(wiz->GetOKButton());
  EXPECT_EQ(wiz->GetIndex(), 1u);
  EXPECT_TRUE(second->IsShown());
  EXPECT_FALSE(first->IsShown());
  Click(wiz->GetBackButton());
  EXPECT_EQ(wiz->GetIndex(), 0u);
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  // Click also reaches a disabled button, so this checks that going back stops at index 0 by
  // itself and does not depend on the button's state.
  Click(wiz->GetBackButton());  // nothing before the first page
  EXPECT_EQ(wiz->GetIndex(), 0u);

  // Finish: the last page refuses once, then the wizard ends with OK.
  wiz->ShowPage(1);
  second->m_nRefuse = 1;
  Click(wiz->GetOKButton());
  EXPECT_EQ(wiz->m_nFinished, 0);
  second->m_nRefuse = 0;
  // Open showed the wizard as a modeless window, so it is hidden before ShowModal shows it again.
  wiz->Hide();
  // The click is queued because ShowModal blocks; it runs inside the modal loop and ends it.
  wiz->CallAfter([&] { Click(wiz->GetOKButton()); });
  EXPECT_EQ(wiz->ShowModal(), wxID_OK);
  EXPECT_EQ(wiz->m_nFinished, 1);
  uitest::Frame::Destroy(wiz);
}

TEST(WizardTest, PagesAreAddedAndRemoved) {
  auto* wiz = new Wizard("WizardPages");
  Page* a = wiz->Add("a");
  Page* b = wiz->Add("b");
  Open(wiz);
  // AddPage answers 1 for a page it already holds, and the page is not added twice.
  EXPECT_EQ(wiz->AddPage(a), 1) << "already a page";
  auto* stranger = new Page(wiz, "stranger");
  // The stranger is a child window of the wizard but was never added, so being a child does not
  // make it a page.
  EXPECT_FALSE(wiz->RemovePage(stranger));
  EXPECT_EQ(wiz->GetIndex(stranger), CQVDialogWizard::NO_PAGE);
  EXPECT_EQ(wiz->GetPage(7), nullptr);

  wiz->ShowPage(1);
  // Inserting before the current page keeps it current.
  auto* front = new Page(wiz, "front");
  // The pages are now front, a, b. The current page b moves from index 1 to 2, so the wizard has
  // to adjust its current index to stay on it.
  EXPECT_EQ(wiz->AddPage(front, 0), 0);
  EXPECT_EQ(wiz->GetPage(), b);
  EXPECT_EQ(wiz->GetPage(0), front);
  EXPECT_EQ(wiz->GetIndex(a), 1u);
  // So does removing a page before it.
  EXPECT_TRUE(wiz->RemovePage(front));
  EXPECT_EQ(wiz->GetPage(), b);
  // Removing the current page leaves none shown until the next ShowPage.
  EXPECT_TRUE(wiz->RemovePage(b));
  EXPECT_EQ(wiz->GetPage(), nullptr);
  // A removed page is hidden but not destroyed: b can still be asked here, and front is still
  // found among the wizard's children below.
  EXPECT_FALSE(b->IsShown());
  EXPECT_FALSE(a->IsShown());
  wiz->ShowPage(0);
  EXPECT_EQ(wiz->GetPage(), a);
  EXPECT_TRUE(a->IsShown());

  // Pages fill the area above the buttons' band, at any size.
  SizeClientTo(wiz, wxSize(640, 480));
  // With a client area of 640 by 480 the page starts at (2, 2) and is 638 wide. Its height is what
  // remains of 480 after the bottom offset, which includes the band of buttons.
  EXPECT_EQ(a->GetRect(), wxRect(2, 2, 640 - 2, 480 - wiz->GetBottomOffset()));
  // Tabbing reaches the pages' controls before the buttons.
  const wxWindowList& children = wiz->GetChildren();
  // The order of the child windows decides the order of tabbing. The pages are created after the
  // buttons, so the wizard has to move them ahead in the list.
  EXPECT_LT(children.IndexOf(a), children.IndexOf(wiz->GetBackButton()));
  EXPECT_LT(children.IndexOf(front), children.IndexOf(wiz->GetBackButton()));
  EXPECT_LT(children.IndexOf(wiz->GetBackButton()), children.IndexOf(wiz->GetOKButton()));
  uitest::Frame::Destroy(wiz);
}

TEST(WizardTest, TheButtonRowAndHelp) {
  auto* wiz = new Wizard("WizardRow");
  Page* page = wiz->Add("page");
  wiz->Add("other");
  Open(wiz);
  EXPECT_TRUE(wiz->GetHelpButton()->IsShown());
  EXPECT_FALSE(wiz->GetApplyButton()->IsShown());
  SizeClientTo(wiz, wxSize(600, 420));
  const wxSize button = wiz->GetOKButton()->GetSize();
  const int gap = wiz->GetButtonGap();
  EXPECT_GT(gap, 0);
  int right = 600 - 6;
  // The row is checked from right to left: Help, Cancel, Next, Back. The casts give the list a
  // single element type, which the loop needs.
  for (wxWindow* b : {static_cast<wxWindow*>(wiz->GetHelpButton()), static_cast<wxWindow*>(wiz->GetCancelButton()),
                      static_cast<wxWindow*>(wiz->GetOKButton()), static_cast<wxWindow*>(wiz->GetBackButton())}) {
    EXPECT_EQ(b->GetRect(), wxRect(right - button.x, 420 - 8 - button.y, button.x, button.y)) << b->GetLabel();
    right -= button.x + gap;
  }
  // Help goes to the current page, and nowhere without one.
  Click(wiz->GetHelpButton());
  // No page has been shown yet, so the request must not reach the page that was merely added.
  EXPECT_EQ(page->m_nHelp, 0);
  wiz->ShowPage(0);
  Click(wiz->GetHelpButton());
  EXPECT_EQ(page->m_nHelp, 1);
  uitest::Frame::Destroy(wiz);
}

// --- the prompt

TEST(PromptTest, TheAnswerIsWrittenOnlyWhenTheBoxIsClicked) {
  const std::string section = "PromptTest", entry = "AskAgain";
  struct Case {
    const char* name;
    int stored;      // before the dialog opens; -1: nothing stored
    int clicks;      // on the check box
    bool checked;    // when the dialog opens
    int afterwards;  // in the profile; -1: nothing stored
  };
  // The box is checked when the stored value is anything but 1, and unchecked when nothing is
  // stored. A click writes 0 when it checks the box and 1 when it unchecks it, so two clicks on a
  // new entry end with 1. Without a click the value stays as it was, even 7.
  const Case cases[] = {
      {"nothing stored: unchecked, nothing written", -1, 0, false, -1},
      {"one click: do not show again", -1, 1, false, 0},
      {"two clicks: ask again", -1, 2, false, 1},
      {"stored 0: checked", 0, 0, true, 0},
      {"stored 0, one click: ask again", 0, 1, true, 1},
      {"any value but 1 counts as checked", 7, 0, true, 7},
  };
  // Entries of this run's own: nothing is stored under them yet.
  static int run = 0;
  int n = 0;
  // When gtest repeats the tests in one process, the second run uses AskAgain2_0 where the first
  // used AskAgain1_0, so it does not find the values the first one wrote.
  ++run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = entry + std::to_string(run) + "_" + std::to_string(n++);
    if (c.stored >= 0) plt::AppProfile().WriteInt(section, key, c.stored);
    auto* dlg = new CQVDialogPrompt("Compare", "The comparison is not saved.", 4711, "PromptKey", section.c_str(),
                                    key.c_str(), nullptr);
    Open(dlg);
    EXPECT_EQ(dlg->GetTitle(), "Compare");
    EXPECT_EQ(dlg->GetHelpID(), 4711u);
    EXPECT_EQ(dlg->GetMessageStatic()->GetLabel(), "The comparison is not saved.");
    EXPECT_EQ(dlg->GetDontShowCheck()->GetValue(), c.checked);
    for (int i = 0; i < c.clicks; ++i) {
      wxCheckBox* box = dlg->GetDontShowCheck();
      // SetValue sends no event, so the click is made by hand. The box is switched first, since
      // after a real click it already shows its new state when the handler runs.
      box->SetValue(!box->GetValue());
      wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
      click.SetEventObject(box);
      click.SetInt(box->GetValue() ? 1 : 0);
      box->GetEventHandler()->ProcessEvent(click);
    }
    // Cancelled: what a click wrote stays.
    uitest::Frame::Destroy(dlg);
    // The default of -1 is none of the values written here, so it shows that the entry does not
    // exist.
    EXPECT_EQ(plt::AppProfile().GetInt(section, key, -1), c.afterwards);
  }
}

TEST(PromptTest, TheMessageAndTheBoxFollowTheSize) {
  auto* dlg = new CQVDialogPrompt("Size", "A long message that wraps when the dialog is narrow enough to make it.", 0,
                                  "PromptSizeKey", "PromptTest", "SizeEntry", nullptr);
  Open(dlg);
  EXPECT_FALSE(dlg->GetApplyButton());
  // Without an Apply button the row holds only OK and Cancel.
  EXPECT_EQ(dlg->GetBottomButtons().size(), 2u);
  for (const wxSize& client : {wxSize(600, 300), wxSize(420, 220)}) {
    SizeClientTo(dlg, client);
    // The size event that lays the dialog out may come after the new size.
    PumpUntil([&] { return dlg->GetOKButton()->GetRect().GetBottom() + 1 == client.y - 8; }, uitest::kWait);
    // The heights follow from the button's. With a client area of 600 by 300 and h = 28, the
    // message runs from y = 16 for 300 - 8 - 56 - 16 = 220 and ends at 236, where the box starts.
    // The box ends at 264, which is the top of the buttons. The message and the box both end at x
    // = 588.
    const int h = dlg->GetOKButton()->GetSize().y;
    EXPECT_EQ(dlg->GetMessageStatic()->GetRect(), wxRect(12, 16, client.x - 24, client.y - 8 - 2 * h - 16));
    EXPECT_EQ(dlg->GetDontShowCheck()->GetRect(), wxRect(24, client.y - 8 - 2 * h, client.x - 36, h));
    EXPECT_EQ(dlg->GetOKButton()->GetRect().GetBottom() + 1, client.y - 8);
  }
  uitest::Frame::Destroy(dlg);
}

// --- the edit-value dialog

TEST(EditValueTest, TheEntryIsReturnedTrimmed) {
  // The label's text is found by its id, so it has to be registered before the dialog is made. The
  // dialog adds the colon itself.
  QVRegisterString(64001, "Column name");
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"  amount  ", "amount"}, {"", ""}, {"   ", ""}, {"\tfirst name\t", "first name"}, {"a;b 'c'", "a;b 'c'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* dlg = new CQVDialogEditValue(nullptr, "Rename", 64001, 77, "old", {"zeta", "alpha", "mid"});
    // The longest entry typed, "first name" between two tabs, has exactly 12 characters, so the
    // limit cuts none of them.
    dlg->InitLimitText(12);
    Open(dlg);
    EXPECT_EQ(dlg->GetTitle(), "Rename");
    EXPECT_EQ(dlg->GetLabelStatic()->GetLabel(), "Column name:");
    EXPECT_EQ(dlg->GetHelpID(), 77u);
    CQVComboBox* combo = dlg->GetComboBox();
    // The initial value need not be one of the suggestions, and it is not added to them: the count
    // stays at 3.
    EXPECT_EQ(combo->GetValue(), "old");
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), "alpha");  // the suggestions are sorted
    EXPECT_EQ(combo->GetString(2), "zeta");
    combo->SetValue(c.typed);
    dlg->Hide();
    dlg->CallAfter([&] { Click(dlg->FindWindow(wxID_OK)); });
    EXPECT_EQ(dlg->ShowModal(), wxID_OK);
    // The value is read after the modal loop has ended but before the dialog is destroyed. Spaces
    // and tabs are trimmed at both ends only, and an entry that becomes empty is still accepted
    // with OK.
    EXPECT_EQ(dlg->GetValue(), c.expected);
    uitest::Frame::Destroy(dlg);
  }
  QVUnregisterString(64001);
}

TEST(EditValueTest, TheLimitAndEnterInTheBox) {
  auto* dlg = new CQVDialogEditValue(nullptr, "Limit", 64002, 0, "", {});
  dlg->InitLimitText(4);
  Open(dlg);
  CQVComboBox* combo = dlg->GetComboBox();
  EXPECT_EQ(combo->GetValue(), "");
  dlg->Hide();
  // The whole input runs inside the modal loop, where the waits pump events of their own. Without
  // it ShowModal would never return.
  dlg->CallAfter([&] {
    combo->SetFocus();
    PumpUntil([&] { return combo->GetTextCtrl()->HasFocus(); }, uitest::kWait);
    // The keys go to the window under the pointer on a display without a
    // window manager.
    uitest::MouseTo(combo->GetTextCtrl(), wxPoint(4, 4));
    wxUIActionSimulator sim;
    sim.Text("abcdefg");
    // Only four of the seven letters fit, so the wait is for four. Enter is sent after they have
    // arrived, as it closes the dialog with whatever the box holds then.
    PumpUntil([&] { return combo->GetValue().size() >= 4; }, uitest::kWait);
    sim.Char(WXK_RETURN);
  });
  EXPECT_EQ(dlg->ShowModal(), wxID_OK);
  // The limit drops "efg" while typing, and Enter in the box acts like the OK button.
  EXPECT_EQ(dlg->GetValue(), "abcd");
  uitest::Frame::Destroy(dlg);
}

}  // namespace
