// Dialogs: the placement kept per dialog, resolution and DPI; Ctrl+Break; the
// toolbar layout; DPI changes; the shared pools' entries.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "platform/profile.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvmainframe.h"
#include "qvcomu/dialogs/qvdialogpos.h"
#include "qvcomu/helpers/qvwndplacement.h"
#include "testsupport/uitest.h"

namespace {

// The dialog these tests open. The test sets its section key, whether its size is restored, its
// preferred size and its bottom offset, while the DPI and layout hooks append to m_calls, so that
// a test can check which of them ran and in what order. Its own size of 400 by 250 is the one
// expected wherever neither a stored nor a preferred size applies.
class TestDialog : public CQVDialogPos {
 public:
  explicit TestDialog(std::string key, bool restoreSize = false)
      : CQVDialogPos(6500, nullptr), m_strKey(std::move(key)), m_bRestoreSize(restoreSize) {
    SetTitle("Test dialog");
    SetSize(wxSize(400, 250));
  }
  // The returned pointer points into the caller's string, so it holds only as long as that string
  // lives and stays unchanged.
  const char* GetClassKey(std::string& out) const override {
    out = m_strKey;
    return out.c_str();
  }
  bool IsRestoreSize() const override { return m_bRestoreSize; }
  // wxDefaultSize stands for "no preference": the answer is then false and out is left as it was.
  bool GetPreferredSize(wxSize& out) const override {
    if (m_preferred == wxDefaultSize) return false;
    out = m_preferred;
    return true;
  }
  int GetBottomOffset() const override { return m_nBottom; }
  void InitForDpi() override { m_calls.push_back("InitForDpi"); }
  void RecalcView(int cx, int cy) override {
    m_calls.push_back("RecalcView " + std::to_string(cx) + "x" + std::to_string(cy));
  }

  std::string m_strKey;
  bool m_bRestoreSize;
  wxSize m_preferred = wxDefaultSize;
  int m_nBottom = 0;
  std::vector<std::string> m_calls;
};

class DialogTest : public ::testing::Test {
 protected:
  // The tests' providers capture a local variable by reference. One left installed would read that
  // variable after its test has ended.
  void TearDown() override { CQVDpiInfo::SetDpiProvider({}); }
  // The dialog's section on the test display: "window\<key>\<width>x<height>\96".
  static std::string Section(const std::string& key, int dpi = 96) {
    wxDisplay display(0u);
    // This is the whole display, not the client area that Work() returns. On a 1280 by 1024
    // display the key PlaceKey gives window\PlaceKey\1280x1024\96.
    const wxRect r = display.GetGeometry();
    return "window\\" + key + "\\" + std::to_string(r.width) + "x" + std::to_string(r.height) + "\\" +
           std::to_string(dpi);
  }
  // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
  // goes on.
  static void Store(const std::string& key, const wxRect& rect, uint32_t show = 1, int dpi = 96) {
    tagQVWindowPlacement wp;
    wp.showCmd = show;
    wp.rcNormalPosition = rect;
    ASSERT_TRUE(wp.Write(Section(key, dpi)));
  }
  // An empty rectangle means that nothing could be read. In that case show keeps the value the
  // caller gave it.
  static wxRect Stored(const std::string& key, int dpi = 96, uint32_t* show = nullptr) {
    tagQVWindowPlacement wp;
    if (!wp.Read(Section(key, dpi))) return wxRect();
    if (show) *show = wp.showCmd;
    return wp.rcNormalPosition;
  }
  // Shows the dialog; its placement is in force once it is on the screen.
  static void Open(TestDialog* dlg) {
    dlg->Show();
    ASSERT_TRUE(PumpUntil([&] { return dlg->IsShownOnScreen(); }, uitest::kWait));
  }
  static wxRect Work() { return wxDisplay(0u).GetClientArea(); }
};

TEST_F(DialogTest, ThePlaceIsStoredWhenTheDialogGoesAndFoundWhenItOpens) {
  auto* dlg = new TestDialog("PlaceKey");
  EXPECT_EQ(dlg->GetWNDPLSec(), Section("PlaceKey"));
  Open(dlg);
  dlg->Move(200, 150);
  // The new position may be reported only after events have run, so the test waits for it before
  // the dialog goes and its place is checked.
  ASSERT_TRUE(PumpUntil([&] { return dlg->GetPosition() == wxPoint(200, 150); }, uitest::kWait));
  uitest::Frame::Destroy(dlg);
  uint32_t show = 0;
  EXPECT_EQ(Stored("PlaceKey", 96, &show), wxRect(200, 150, 400, 250));
  EXPECT_EQ(show, 1u);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plt::AppProfile().GetBinary(Section("PlaceKey"), "WNDPL", bytes));
  // The length is part of the stored format: the table in TheStoredPlaceIsUsedAsTheDialogAsks has
  // a value of 40 bytes, which has to be ignored.
  EXPECT_EQ(bytes.size(), 44u);

  auto* again = new TestDialog("PlaceKey");
  Open(again);
  // A new dialog is 400 by 250 anyway, so here only the position shows that the stored placement
  // was used.
  EXPECT_EQ(again->GetRect(), wxRect(200, 150, 400, 250));
  uitest::Frame::Destroy(again);
}

TEST_F(DialogTest, AModalDialogStoresItsPlaceHoweverItEnds) {
  {
    // The inner block destroys the dialog before the profile is read.
    TestDialog dlg("ModalKey");
    // ShowModal does not return until the dialog ends, so the move and the end are queued first
    // and run inside its event loop.
    dlg.CallAfter([&] {
      dlg.Move(60, 70);
      dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(Stored("ModalKey"), wxRect(60, 70, 400, 250));
}

TEST_F(DialogTest, TheStoredPlaceIsUsedAsTheDialogAsks) {
  const wxRect work = Work();
  struct Case {
    const char* name;
    bool restoreSize;
    wxRect stored;
    uint32_t show;
    std::vector<uint8_t> raw;  // stored instead when not empty
    wxRect expected;           // wxRect() for "where the toolkit puts it, at its own size"
  };
  // In the first case 400 by 250 is the dialog's own size, and the stored 300 by 180 is dropped.
  // For the centred case, a work area of 1280 by 1024 at the origin gives x = (1280 - 400) / 2 =
  // 440 and y = (1024 - 250) / 2 = 387.
  const Case cases[] = {
      {"only the position: a grown dialog keeps its new size", false, {200, 150, 300, 180}, 1, {}, {200, 150, 400, 250}},
      {"position and size", true, {200, 150, 600, 500}, 1, {}, {200, 150, 600, 500}},
      {"closed while minimized: opens normal", false, {210, 160, 400, 250}, 2, {}, {210, 160, 400, 250}},
      {"wholly off the screen: centred on it",
       false,
       {5000, 5000, 400, 250},
       1,
       {},
       {work.x + (work.width - 400) / 2, work.y + (work.height - 250) / 2, 400, 250}},
      {"a value of another length is ignored", false, {}, 1, std::vector<uint8_t>(40, 0x01), wxRect()},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own key, because a dialog stores its place when it goes and the next case
    // would otherwise find it.
    const std::string key = "CaseKey" + std::to_string(n++);
    if (c.raw.empty()) Store(key, c.stored, c.show);
    else ASSERT_TRUE(plt::AppProfile().WriteBinary(Section(key), "WNDPL", c.raw));
    auto* dlg = new TestDialog(key, c.restoreSize);
    Open(dlg);
    // When the stored value is ignored the position is up to the toolkit, so only the size can be
    // checked.
    if (c.expected != wxRect()) EXPECT_EQ(dlg->GetRect(), c.expected);
    else EXPECT_EQ(dlg->GetSize(), wxSize(400, 250));
    EXPECT_FALSE(dlg->IsIconized());
    uitest::Frame::Destroy(dlg);
  }
}

TEST_F(DialogTest, WithNothingStoredAResizableDialogTakesItsPreferredSize) {
  auto* dlg = new TestDialog("PreferredKey", true);
  // The preference has to be set before Open, since the placement takes effect as the dialog is
  // shown.
  dlg->m_preferred = wxSize(520, 330);
  Open(dlg);
  EXPECT_EQ(dlg->GetSize(), wxSize(520, 330));
  // The minimum is given in device-independent pixels and converted for the dialog's display. At a
  // scale of 1 the preferred 520 by 330 lies above it and is not raised.
  EXPECT_EQ(dlg->GetMinSize(), dlg->FromDIP(wxSize(334, 157)));
  uitest::Frame::Destroy(dlg);
}

TEST_F(DialogTest, EachDpiKeepsAPlaceOfItsOwn) {
  int dpi = 144;
  // The lambda reads dpi at each call, so a later assignment changes the DPI reported for every
  // window without installing a new provider.
  CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return dpi; });
  Store("DpiKey", wxRect(300, 200, 400, 250), 1, 144);
  Store("DpiKey", wxRect(100, 100, 400, 250), 1, 96);
  auto* at144 = new TestDialog("DpiKey");
  EXPECT_EQ(at144->GetWNDPLSec(), Section("DpiKey", 144));
  Open(at144);
  EXPECT_EQ(at144->GetPosition(), wxPoint(300, 200));
  at144->Move(320, 220);
  ASSERT_TRUE(PumpUntil([&] { return at144->GetPosition() == wxPoint(320, 220); }, uitest::kWait));
  uitest::Frame::Destroy(at144);
  EXPECT_EQ(Stored("DpiKey", 144).GetPosition(), wxPoint(320, 220));
  EXPECT_EQ(Stored("DpiKey", 96).GetPosition(), wxPoint(100, 100));  // untouched
  // The DPI changes only after the first dialog is gone, so its last place is stored while 144 is
  // still reported.
  dpi = 96;
  auto* at96 = new TestDialog("DpiKey");
  Open(at96);
  EXPECT_EQ(at96->GetPosition(), wxPoint(100, 100));
  uitest::Frame::Destroy(at96);
}

TEST_F(DialogTest, CtrlBreakNeverReachesTheDialogsControls) {
  auto* dlg = new TestDialog("BreakKey");
  auto* edit = new wxTextCtrl(dlg, wxID_ANY, "", wxPoint(10, 10), wxSize(200, 30));
  std::vector<uint32_t> keys;
  // Skip lets the text control go on handling the key; without it the letter typed below would not
  // be entered.
  edit->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
    keys.push_back(e.GetRawKeyCode());
    e.Skip();
  });
  Open(dlg);
  edit->SetFocus();
  // Simulated keys go to the focused window, so the focus has to be in the edit before any is
  // sent.
  ASSERT_TRUE(PumpUntil([&] { return edit->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator sim;
  sim.KeyDown(WXK_PAUSE, wxMOD_CONTROL);  // Ctrl with Pause is Break
  sim.KeyUp(WXK_PAUSE, wxMOD_CONTROL);
  sim.KeyDown(WXK_CANCEL);
  sim.KeyUp(WXK_CANCEL);
  // The letter marks the end of the sequence. Once it is in the edit, the keys sent before it have
  // been dealt with, so their absence from the list means that they were held back and not merely
  // late.
  sim.Char('a');
  ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() == "a"; }, uitest::kWait));
  for (uint32_t k : keys) {
    // The raw codes compared here are X11 key symbols.
    EXPECT_NE(k, 0xFF6Bu) << "Break reached the edit";
    EXPECT_NE(k, 0xFF69u) << "Cancel reached the edit";
  }
  EXPECT_TRUE(dlg->IsShown());
  // The predicate is checked with events built by hand, which need no keyboard. Escape must not be
  // taken for a break key.
  wxKeyEvent cancel(wxEVT_CHAR_HOOK);
  cancel.m_keyCode = WXK_CANCEL;
  EXPECT_TRUE(CQVDialog::IsBreakKey(cancel));
  cancel.m_keyCode = WXK_ESCAPE;
  EXPECT_FALSE(CQVDialog::IsBreakKey(cancel));
  uitest::Frame::Destroy(dlg);
}

TEST_F(DialogTest, AToolbarLiesAboveTheViewAndTheBottomBandStaysFree) {
  auto* dlg = new TestDialog("ViewKey");
  wxPoint barPos, viewPos;
  wxSize barSize, viewSize;
  // CalcView only fills in the four results for a client area of 300 by 200. Without a toolbar the
  // view starts at (2, 4), which leaves 300 - 2 * 2 = 296 by 200 - 4 = 196.
  dlg->CalcView(nullptr, barPos, barSize, viewPos, viewSize, 300, 200);
  EXPECT_EQ(barPos, wxPoint(0, 0));
  EXPECT_EQ(barSize, wxSize(0, 0));
  EXPECT_EQ(viewPos, wxPoint(2, 4));
  EXPECT_EQ(viewSize, wxSize(296, 196));
  auto* bar = new wxButton(dlg, wxID_ANY, "A toolbar");
  const wxSize best = bar->GetBestSize();
  dlg->m_nBottom = 30;
  // With a toolbar 30 pixels high, the view starts at y = 34 and is 200 - 30 - 30 - 4 = 136 high:
  // the bottom band and the toolbar are both taken off.
  dlg->CalcView(bar, barPos, barSize, viewPos, viewSize, 300, 200);
  EXPECT_EQ(barPos, wxPoint(5, 2));
  EXPECT_EQ(barSize, best);
  EXPECT_EQ(viewPos, wxPoint(2, best.y + 4));
  EXPECT_EQ(viewSize, wxSize(296, 200 - 30 - best.y - 4));
  // The band of 30 alone is higher than this client area of 10, so the height would come out
  // negative; it has to stop at 0.
  dlg->CalcView(bar, barPos, barSize, viewPos, viewSize, 300, 10);
  EXPECT_EQ(viewSize.y, 0);
  uitest::Frame::Destroy(dlg);
}

TEST_F(DialogTest, ControlsAreStretchedToTheRight) {
  auto* dlg = new TestDialog("StretchKey");
  auto* a = new wxTextCtrl(dlg, wxID_ANY, "", wxPoint(20, 10), wxSize(50, 25));
  auto* b = new wxTextCtrl(dlg, wxID_ANY, "", wxPoint(40, 50), wxSize(300, 25));
  const int h = b->GetSize().y;
  // The right edge ends 10 pixels short of the given width: from x = 20 the width becomes 300 - 10
  // - 20 = 270, and from x = 40 it becomes 250. The second control is narrowed from 300, so
  // stretching can also shrink. A null entry in the list is passed over.
  dlg->StretchControlsRight(300, {a, b, nullptr});
  EXPECT_EQ(a->GetRect(), wxRect(20, 10, 270, a->GetSize().y));
  EXPECT_EQ(b->GetRect(), wxRect(40, 50, 250, h));
  uitest::Frame::Destroy(dlg);
}

TEST_F(DialogTest, ADpiChangeRebuildsTheViewAndKeepsOnlyTheNewPoolEntries) {
  int dpi = 96;
  CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return dpi; });
  auto* dlg = new TestDialog("DpiChangeKey");
  Open(dlg);
  CQVFontPool::Get().GetFont(dlg, FONTTYPE::Normal);
  dpi = 192;
  CQVFontPool::Get().GetFont(dlg, FONTTYPE::Normal);
  // The pool keeps one record for each DPI at which this dialog asked for the font: one at 96 and
  // one at 192.
  ASSERT_EQ(CQVFontPool::Get().GetRecordCount(dlg), 2u);
  // Opening the dialog may already have called the hooks, and only the calls caused by the DPI
  // change are to be compared.
  dlg->m_calls.clear();
  // The event is built by hand, as the display's real scale stays the same. The provider already
  // reports 192, so anything rebuilt in answer to the event sees the new value.
  wxDPIChangedEvent change(wxSize(96, 96), wxSize(192, 192));
  dlg->GetEventHandler()->ProcessEvent(change);
  const wxSize client = dlg->GetClientSize();
  // The order counts: the DPI-dependent parts are set up first, then the view is laid out in the
  // client area.
  EXPECT_EQ(dlg->m_calls, (std::vector<std::string>{"InitForDpi", "RecalcView " + std::to_string(client.x) + "x" +
                                                                      std::to_string(client.y)}));
  EXPECT_EQ(CQVFontPool::Get().GetRecordCount(dlg), 1u);
  // A dialog that goes takes its pool entries with it.
  const wxWindow* gone = dlg;
  uitest::Frame::Destroy(dlg);
  // The window no longer exists. Its address serves only as the key to look up and must not be
  // dereferenced.
  EXPECT_EQ(CQVFontPool::Get().GetRecordCount(const_cast<wxWindow*>(gone)), 0u);
}

// A main window with one popup whose button's command state is asked for.
class MainWindow : public CQVMainFrame {
 public:
  MainWindow() {
    OnCreate(nullptr, wxID_ANY, "main");
    m_pPopup = new wxFrame(this, wxID_ANY, "popup");
    auto* button = new wxButton(m_pPopup, 4242, "Run");
    // The count goes up each time the button's state is asked for, which is how a test sees that
    // an idle pass reached the popup.
    button->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { ++m_nAsked; });
    m_pPopup->Show();
    AddPopup(m_pPopup);
  }
  wxFrame* m_pPopup;
  int m_nAsked = 0;
};

TEST_F(DialogTest, TheDialogsIdlePassKeepsTheMainWindowsCommandStatesCurrent) {
  auto* dlg = new TestDialog("IdleKey");
  int own = 0;
  auto* ok = new wxButton(dlg, wxID_OK, "OK");
  ok->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ++own; });
  Open(dlg);
  EXPECT_EQ(dlg->OnKickIdle(0, 0), 0);  // no main window: only its own controls
  EXPECT_GT(own, 0);

  auto* main = new MainWindow;
  wxWindow* top = wxTheApp->GetTopWindow();
  wxTheApp->SetTopWindow(main);
  ASSERT_TRUE(PumpUntil([&] { return main->m_pPopup->IsShownOnScreen(); }, uitest::kWait));
  // Nothing runs between these lines but the idle pass itself.
  const int before = main->m_nAsked;
  dlg->OnKickIdle(0, 0);
  EXPECT_GT(main->m_nAsked, before);
  // The former top window is put back before main is destroyed, so that later tests do not find
  // the application pointing at a window that is gone.
  wxTheApp->SetTopWindow(top);
  uitest::Frame::Destroy(dlg);
  uitest::Frame::Destroy(main);
}

TEST_F(DialogTest, TheSharedEmptyDialogAndTheModalFlag) {
  auto* dlg = new CQVDialog(nullptr);
  EXPECT_EQ(dlg->GetTitle(), "Grid Parent Dialog");
  EXPECT_EQ(dlg->GetId(), CQVDialog::IDD_GRID_PARENT);
  EXPECT_TRUE(dlg->HasFlag(wxRESIZE_BORDER));
  // The size is given in dialog units, so its value in pixels depends on the dialog's font and has
  // to be converted before the comparison.
  EXPECT_EQ(dlg->GetSize(), dlg->ConvertDialogToPixels(wxSize(256, 158)));
  // The flag is true although the dialog was never shown: it is a setting that starts as true, not
  // a sign that a modal loop is running.
  EXPECT_TRUE(dlg->GetModal());
  dlg->SetModal(false);
  EXPECT_FALSE(dlg->GetModal());
  uitest::Frame::Destroy(dlg);
}

}  // namespace
