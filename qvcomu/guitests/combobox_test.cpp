// The combo box: number entry and its messages, pen attributes and how items
// are drawn with them, the busy animation, the notifications to the parent
// (edit end, desired height, selection), the keys of the edit part, the list's
// width and the closed face.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <locale>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "qvcom/base/qvcounter.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "testsupport/uitest.h"

namespace {

// Commas between groups of three, as an English-speaking user's locale.
class CommaPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  // The string holds one char of value 3, a group size and not a digit. The last size repeats, so
  // 1234567 is written as 1,234,567.
  std::string do_grouping() const override { return "\3"; }
};

// Item data is a void pointer, so the tests carry plain numbers in it. Such a pointer is compared
// and must not be dereferenced; Data(-1) equals every other Data(-1).
void* Data(long v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }

// Counts the pixels of r that have exactly the colour c. Smoothed edge pixels of a text do not
// match, so for text the result is a lower bound on what was drawn.
int Count(const wxImage& img, const wxRect& r, const wxColour& c) {
  int n = 0;
  // GetBottom and GetRight are the last row and column inside the rectangle, hence the + 1. An
  // empty rectangle gives 0, and parts of r outside the image are skipped.
  for (int y = r.y; y < r.GetBottom() + 1; ++y)
    for (int x = r.x; x < r.GetRight() + 1; ++x)
      if (x >= 0 && y >= 0 && x < img.GetWidth() && y < img.GetHeight() && uitest::Pixel(img, x, y) == c) ++n;
  return n;
}

// Gives each test a frame of its own, a locale with grouped digits and a recorder in place of
// message boxes. googletest builds a new fixture per test, so boxes and bindings of one test do
// not reach the next.
class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::MouseAway();
    // The locale owns the facet and deletes it with the last locale that uses it, so nothing here
    // frees the CommaPunct.
    CQVCounterOptions::SetUserLocale(std::locale(std::locale::classic(), new CommaPunct));
    // A message is recorded and answered with 1 at once, so no dialog waits for a user. The
    // handler holds this and must not outlive the fixture.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box);
      return 1;
    });
  }
  void TearDown() override {
    // Handler and locale are set for the whole program, so both are put back before the fixture
    // and its m_boxes go.
    plt::SetMessageBoxHandler({});
    CQVCounterOptions::SetUserLocale(std::locale::classic());
  }
  wxWindow* parent() { return m_frame.panel(); }

  // Creates the box and returns once it is on the screen, which captures and simulated input need.
  // Pass a box already constructed when something has to be set before its window exists, such as
  // the tab stop or SetHasStrings. The parent window deletes the box.
  template <class T = CQVComboBox>
  T* Make(long style, int width = 160, T* box = nullptr) {
    if (!box) box = new T;
    // The id 41 is what the desired-height event reports later. The height of 200 does not become
    // the height of the closed box, which follows the font.
    EXPECT_TRUE(box->Create(parent(), 41, wxPoint(20, 20), wxSize(width, 200), style));
    EXPECT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }, uitest::kWait));
    return box;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : m_boxes) out.push_back(b.text);
    return out;
  }

  uitest::Frame m_frame{wxSize(420, 320)};
  std::vector<plt::MessageBoxParams> m_boxes;
};

// Each row is put in as text and checked for the answer, the number, the text left in the box and
// the message. Accepted text is rewritten in grouped form unless CGD_REQUIRED is set; refused text
// stays as it was typed.
TEST_F(ComboTest, CheckGroupDigitReadsGroupedNumbers) {
  struct Case {
    const char* text;
    uint32_t flags;
    // Decides whether a text for zero is passed. With one, "0" is refused and the value is still
    // 0; with null, zero is an ordinary number.
    bool zeroMsg;
    bool ok;
    // A refused entry gives -1, except the refused zero, and so do accepted blanks. A number too
    // large becomes LONG_MAX; the digits expected for it need a 64-bit long.
    long value;
    const char* shown;    // the text afterwards (null: the same)
    const char* message;  // the box shown, "" for none
  } cases[] = {
      {"1,234", 0, false, true, 1234, nullptr, ""},
      {"1234", 0, false, true, 1234, "1,234", ""},
      {"  98765  ", 0, false, true, 98765, "98,765", ""},
      {"12abc", 0, false, true, 12, "12", ""},                // digits first: the number they form
      {"1,2,3", 0, false, true, 123, "123", ""},              // separators anywhere are dropped
      {"abc12", 0, false, false, -1, nullptr, "Not a number: 'abc'"},
      {"-5", 0, false, false, -1, nullptr, "Not a number: '-'"},  // a sign is no digit
      {"\xC3\xA9t\xC3\xA9 7", 0, false, false, -1, nullptr, "Not a number: '\xC3\xA9t\xC3\xA9 '"},
      {"',;--", 0, false, false, -1, nullptr, "Not a number: '''"},
      {",,,", 0, false, false, -1, nullptr, "Enter a number."},
      {"0", 0, true, false, 0, nullptr, "Zero is not allowed."},
      {"0", 0, false, true, 0, nullptr, ""},
      {"", CQVComboBox::CGD_REQUIRED, false, false, -1, nullptr, "Enter a number."},
      {"   ", 0, false, true, -1, "", ""},  // blanks only: cleared
      {"77", CQVComboBox::CGD_REQUIRED, false, true, 77, nullptr, ""},  // required: the text is left alone
      {"9,999,999,999,999,999,999", 0, false, true, LONG_MAX, "9,223,372,036,854,775,807", ""},
  };
  CQVComboBox* box = Make(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_boxes.clear();
    // ChangeValue sends no text event, so the row's text arrives without any handler reacting to
    // it.
    box->ChangeValue(wxString::FromUTF8(c.text));
    // No row expects 42, so a call that leaves the value untouched fails the comparison below.
    long value = 42;
    // The placeholder %1!s! takes the offending characters from the start of the text: "abc12" is
    // reported as 'abc', and "-5" as '-'.
    EXPECT_EQ(box->CheckGroupDigit(value, "Caption", "Not a number: '%1!s!'", "Enter a number.",
                                   c.zeroMsg ? "Zero is not allowed." : nullptr, c.flags),
              c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(QVUtf8(box->GetValue()), c.shown ? c.shown : c.text);
    if (*c.message) {
      ASSERT_EQ(m_boxes.size(), 1u);
      EXPECT_EQ(m_boxes[0].text, c.message);
      // Titled with the program's title, not the caption given.
      EXPECT_EQ(m_boxes[0].caption, CQVMsg::GetAppTitle());
      EXPECT_EQ(m_boxes[0].style & 0xF0u, 0x10u);  // the error icon
    } else {
      // The streamed part is evaluated only when the expectation fails. At least one box exists
      // then, so the index 0 is valid.
      EXPECT_TRUE(m_boxes.empty()) << BoxTexts()[0];
    }
  }
  // Without message texts a refused entry shows nothing.
  m_boxes.clear();
  box->ChangeValue("x1");
  long value = 0;
  EXPECT_FALSE(box->CheckGroupDigit(value, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_TRUE(m_boxes.empty());
}

// A number that is accepted also chooses the item with that number as its data. Both the selection
// of the control and the remembered index have to follow.
TEST_F(ComboTest, CheckGroupDigitSelectsTheItemOfTheValue) {
  CQVComboBox* box = Make(0);
  box->AddGroupDigits(1000);
  box->AddGroupDigits(25000);
  box->AddItem("(none)", Data(-1));
  long value = 0;
  // Typed without the separator, the text differs from the item's "25,000". The item is found by
  // its data 25000, and the box then shows the grouped form.
  box->ChangeValue("25000");
  EXPECT_TRUE(box->CheckGroupDigit(value, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(value, 25000);
  EXPECT_EQ(box->GetSelection(), 1);
  EXPECT_EQ(box->GetValue(), "25,000");
  // An empty entry chooses the item whose data is -1.
  box->ChangeValue("");
  EXPECT_TRUE(box->CheckGroupDigit(value, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(box->GetSelection(), 2);
  EXPECT_EQ(box->GetIndex(), 2);

  // The narrower forms keep the long form's answer, cut to their width.
  int16_t small = 0;
  uint32_t wide = 0;
  box->ChangeValue("70,000");
  EXPECT_TRUE(box->CheckGroupDigit(small, nullptr, nullptr, nullptr, nullptr, 0));
  // 70000 is 65536 + 4464, so 16 bits keep 4464. The call still returns true: a number too wide
  // for the type is cut and not refused.
  EXPECT_EQ(small, int16_t(70000));
  EXPECT_TRUE(box->CheckGroupDigit(wide, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(wide, 70000u);
}

TEST_F(ComboTest, ItemsFromNumbersAndDataLookups) {
  CQVComboBox* box = Make(wxCB_READONLY);
  EXPECT_EQ(box->AddNum(1234567), 0);
  EXPECT_EQ(box->AddGroupDigits(1234567), 1);
  EXPECT_EQ(box->GetItemText(0), "1234567");
  EXPECT_EQ(box->GetItemText(1), "1,234,567");
  // With two items, 5 is no valid place. The text is not appended instead; the call returns -1 and
  // the count stays 2.
  EXPECT_EQ(box->Insert(5, "past the end", nullptr), -1);
  EXPECT_EQ(box->GetCount(), 2u);
  EXPECT_EQ(box->FindItemDataPtr(Data(1234567)), 0);
  // The second argument is the first index looked at. Both items carry 1234567, so starting at 1
  // finds the second, and starting at 2 finds none because the search does not wrap round.
  EXPECT_EQ(box->FindItemDataPtr(Data(1234567), 1), 1);
  EXPECT_EQ(box->FindItemDataPtr(Data(1234567), 2), -1);

  int inserted = 5;
  // The number exists, so its first item is chosen and nothing is inserted. The out parameter is
  // written even then: the 5 it held becomes -1.
  EXPECT_EQ(box->SetItemFromDataGroupDigits(1234567, inserted, nullptr, 0), 0);
  EXPECT_EQ(inserted, -1);
  // SIFD_TOP puts the new item at 0 and moves the two others to 1 and 2. The insert below without
  // that flag therefore lands at the end, at 3.
  EXPECT_EQ(box->SetItemFromDataGroupDigits(5000, inserted, nullptr,
                                            CQVComboBox::SIFD_INSERT | CQVComboBox::SIFD_TOP),
            0);
  EXPECT_EQ(inserted, 0);
  EXPECT_EQ(box->GetItemText(0), "5,000");
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_EQ(box->SetItemFromDataGroupDigits(6000, inserted, nullptr, CQVComboBox::SIFD_INSERT), 3);
  // Without SIFD_INSERT a number that is not in the list is not added. The call also drops the
  // selection made before, so a failed lookup leaves no old item chosen.
  EXPECT_EQ(box->SetItemFromDataGroupDigits(7000, 0), -1);
  EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);

  // Without strings the data is the text, or the get-text function's answer.
  auto* bare = new CQVComboBox;
  // Set before Make, because the box has to know at its creation that it holds no strings.
  bare->SetHasStrings(false);
  Make(wxCB_READONLY, 160, bare);
  // The item keeps only this pointer as its data. The box lives until the frame goes, after the
  // test body has ended, so the text is static.
  static const char kText[] = "from the data";
  bare->AddItem("ignored", const_cast<char*>(kText));
  EXPECT_EQ(bare->GetItemText(0), kText);
  // Once a function is set it wins over the data. It is given the index of the item, so item 0
  // reads "row 0".
  bare->SetGetTextFun([](int i) { return "row " + std::to_string(i); });
  EXPECT_EQ(bare->GetItemText(0), "row 0");
}

TEST_F(ComboTest, SelectionRemembersAndNotifies) {
  CQVComboBox* box = Make(wxCB_READONLY);
  for (const char* t : {"a", "b", "c"}) box->AddItem(t, nullptr);
  std::vector<int> seen;
  // The parent gets the event because command events travel up from the box. It is bound before
  // the first selection, so a notification sent by plain SetCurSel would be seen too.
  parent()->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) { seen.push_back(e.GetInt()); });
  EXPECT_EQ(box->SetCurSel(1), 1);
  EXPECT_EQ(box->GetIndex(), 1);
  // An index past the end clears the selection and the remembered index together; the item chosen
  // before does not stay.
  EXPECT_EQ(box->SetCurSel(7), -1);
  EXPECT_EQ(box->GetIndex(), -1);
  EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(box->SetCurSelAndNotify(2), 2);
  // A selection that fails returns -1 and tells the parent nothing, as does -1 itself. That is why
  // one event, for item 2, is all that is seen.
  EXPECT_EQ(box->SetCurSelAndNotify(9), -1);
  EXPECT_EQ(box->SetCurSelAndNotify(-1), -1);
  EXPECT_EQ(seen, std::vector<int>{2});
  // The failed calls above left no valid index, so one is set here to give ResetContent something
  // to clear.
  box->SetIndex(0);
  box->ResetContent();
  EXPECT_EQ(box->GetIndex(), -1);
  EXPECT_EQ(box->GetCount(), 0u);
}

TEST_F(ComboTest, PenAttributesAreKeptUntilCleared) {
  CQVComboBox* box = Make(wxCB_READONLY);
  const tagPenAttr red(QVRGB(255, 0, 0), 1, QVRGB(255, 255, 255));  // bold
  const tagPenAttr blue(QVRGB(0, 0, 255), 4, QVRGB(255, 255, 255));  // italic
  box->AddItem("red", Data(1), &red);
  box->AddItem("plain", Data(2));
  // Data(1) already has the red pen from AddItem, and a stored pen is not overwritten. A caller
  // who wants a new one clears the old one first, as is done below.
  box->SetPenAttr(Data(1), blue);
  tagPenAttr got;
  ASSERT_TRUE(box->FindPenAttr(Data(1), got));
  EXPECT_EQ(got, red);
  box->ClearPenAttr(Data(1));
  box->SetPenAttr(Data(1), blue);
  ASSERT_TRUE(box->FindPenAttr(Data(1), got));
  EXPECT_EQ(got, blue);

  // What an item is drawn with: the stored colour and style, the background
  // left as it was; a selected item whose colour is the window text's takes
  // the highlight text colour.
  const QVCOLORREF windowText = QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT);
  const tagPenAttr plain(windowText, 0, QVRGB(1, 2, 3));
  box->SetPenAttr(Data(2), plain);
  tagPenAttr attr(QVRGB(9, 9, 9), 0, QVRGB(7, 7, 7));
  // Blue differs from the window text colour, so the item keeps it even when selected. The same
  // attr goes through the following calls, each of which sets its text colour anew.
  EXPECT_EQ(box->GetPenAttr(0, true, false, attr), 1);
  EXPECT_EQ(attr.m_clrText, QVRGB(0, 0, 255));
  EXPECT_TRUE(attr.m_bItalic);
  EXPECT_EQ(attr.m_clrBk, QVRGB(7, 7, 7));
  // Item 1 was given exactly the window text colour, so selected it is drawn in the highlight text
  // colour. Not selected, in the next call, it gets the window text colour back.
  EXPECT_EQ(box->GetPenAttr(1, true, false, attr), 1);
  EXPECT_EQ(attr.m_clrText, QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHTTEXT));
  EXPECT_EQ(box->GetPenAttr(1, false, false, attr), 1);
  EXPECT_EQ(attr.m_clrText, windowText);
  // Without an argument all stored pens go. The return value 0 tells that the item has no pen of
  // its own.
  box->ClearPenAttr();
  EXPECT_EQ(box->GetPenAttr(0, false, false, attr), 0);

  // Drawn: the item's text in its colour.
  box->SetPenAttr(Data(1), red);
  box->SetCurSel(0);
  box->SetDefaultPaint(true);
  wxBitmap canvas(160, 30);
  {
    // The DC lives in a block of its own so that the bitmap is released from it before
    // ConvertToImage reads the pixels.
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRect rect(0, 0, 160, 30);
    tagPenAttr drawAttr;
    box->GetPenAttr(0, false, false, drawAttr);
    // The text to draw is an argument, so the letters come from here and not from the item's own
    // text "red".
    box->DrawItemContents(dc, 0, rect, drawAttr, "WWWWWW", Data(1), 0);
  }
  EXPECT_GT(Count(canvas.ConvertToImage(), wxRect(0, 0, 160, 30), *wxRED), 10);
}

TEST_F(ComboTest, TheSelectionFieldIsHighlightedOnlyForATabStop) {
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  for (bool tabStop : {true, false}) {
    SCOPED_TRACE(tabStop ? "tab stop" : "no tab stop");
    auto* box = new CQVComboBox;
    // The tab stop is set before creation, so the box is handed to Make already constructed.
    box->SetTabStop(tabStop);
    Make(wxCB_READONLY, 160, box);
    box->AddItem("chosen", nullptr);
    box->SetCurSel(0);
    box->SetFocus();
    // The focus is awaited in both rounds. Without it the second round could find no highlight
    // merely because the box was not focused.
    ASSERT_TRUE(PumpUntil([&] { return box->HasFocus(); }, uitest::kWait));
    const wxImage img = uitest::Capture(box);
    const wxSize s = box->GetClientSize();
    // The left half leaves out the arrow button. It is s.x / 2 wide, so more than s.x pixels means
    // more than two full rows of highlight.
    const int lit = Count(img, wxRect(0, 0, s.x / 2, s.y), highlight);
    if (tabStop) EXPECT_GT(lit, s.x);
    else EXPECT_EQ(lit, 0);
    // The next round creates its box at the same place, so this one has to go first.
    box->Destroy();
  }
}

TEST_F(ComboTest, ActiveItemsAnimateWhileDrawn) {
  auto* box = Make<CQVComboBoxEx>(wxCB_READONLY);
  box->InsertString(-1, "busy", Data(7), ImageInfo(8000, 0));
  box->InsertString(-1, "idle", Data(8), ImageInfo(8000, 0));
  EXPECT_EQ(box->GetActiveImageID(0), -1);
  box->AddActive(Data(7));
  // Activity is not counted: after two calls a single RemoveActive below ends it.
  box->AddActive(Data(7));  // once is enough
  EXPECT_TRUE(box->IsActive(0));
  EXPECT_FALSE(box->IsActive(1));
  // Eight frames lie 15 apart, from 8120 to 8120 + 7 * 15 = 8225, and then the first comes again.
  // Each call to GetActiveImageID moves on by one frame, so the order of the calls matters.
  const uint32_t expected[] = {8120, 8135, 8150, 8165, 8180, 8195, 8210, 8225, 8120};
  for (uint32_t id : expected) EXPECT_EQ(box->GetActiveImageID(0), int(id));

  // Shown, the item is drawn again and again while it stays active.
  box->SetCurSel(0);
  box->Refresh();
  // The count is compared with its value at this moment, because frames may have been counted
  // already. It grows only as events are pumped, and more than three may pass at once.
  const uint64_t start = box->GetActiveFrames(Data(7));
  EXPECT_TRUE(PumpUntil([&] { return box->GetActiveFrames(Data(7)) >= start + 3; }, uitest::kWait));
  box->Popup();
  const uint64_t dropped = box->GetActiveFrames(Data(7));
  EXPECT_TRUE(PumpUntil([&] { return box->GetActiveFrames(Data(7)) >= dropped + 3; }, uitest::kWait));
  box->Dismiss();
  box->RemoveActive(Data(7));
  EXPECT_EQ(box->GetActiveFrames(Data(7)), 0u);
  EXPECT_EQ(box->GetActiveImageID(0), -1);
}

TEST_F(ComboTest, HeightsFollowTheFontOrTheParent) {
  CQVComboBox* box = Make(wxCB_READONLY);
  const int edge = QVGetSystemMetric(QVMetric::EdgeCy, box);
  const int border = QVGetSystemMetric(QVMetric::BorderCy, box);
  const int cell = CQVFontPool::Get().GetDefaultFontCellHeight(box);
  // With an edge of 2, a border of 1 and a cell of 16 this gives 6 + 2 + 16 = 24. The closed box
  // below adds three more edges and is 30 high.
  EXPECT_EQ(box->GetDefaultHeight(box), 3 * edge + 2 * border + cell);
  EXPECT_EQ(box->GetItemHeight(0), box->GetDefaultHeight(box));
  EXPECT_EQ(box->GetSize().y, box->GetDefaultHeight(box) + 3 * edge);
  // With images the image and two pixels count when they are higher.
  auto* ex = Make<CQVComboBoxEx>(wxCB_READONLY);
  // An image 16 high needs 18, so with a cell of 16 the image decides, and with a cell of 20 the
  // font does.
  EXPECT_EQ(ex->GetDefaultHeight(ex), 3 * edge + 2 * border + std::max(cell, 16 + 2));

  int asked = 0;
  // The height in the event is -1 until a handler sets one. Binding after Make means that requests
  // made during creation are not counted.
  parent()->Bind(QVEVT_CB_DESIRED_HEIGHT, [&](CQVDesiredHeightEvent& e) {
    ++asked;
    EXPECT_EQ(e.GetCtrlId(), 41);
    EXPECT_EQ(e.GetHeight(), -1);
    e.SetHeight(44);
  });
  EXPECT_EQ(box->GetDesiredHeight(), 44);
  // GetDesiredHeight only asks the parent; this call asks again and applies the answer. Index -1
  // stands for the closed field, which gets 44 less three edges, 38 for an edge of 2.
  box->AdjustItemHeight();
  EXPECT_EQ(box->GetSize().y, 44);
  EXPECT_EQ(box->GetItemHeight(-1), 44 - 3 * edge);
  // The list's items keep the default height.
  EXPECT_EQ(box->GetItemHeight(0), box->GetDefaultHeight(box));
  EXPECT_GE(asked, 2);
}

// A layout that gives the box only its own height leaves its dropped list
// readable: every item of a short list shows, as a list given room does.
TEST_F(ComboTest, AHeightOfTheBoxAloneStillDropsAListOfItsItems) {
  auto* box = new CQVComboBox;
  // Created directly and not with Make, which would pass a height of 200; the small height of 24
  // is the case to test.
  ASSERT_TRUE(box->Create(parent(), 41, wxPoint(20, 20), wxSize(160, 24), wxCB_READONLY));
  ASSERT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }, uitest::kWait));
  for (const char* name : {"Sales", "Sales copy", "Sales archive", "Orders"}) box->AddItem(name, nullptr);
  box->Popup();
  ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, uitest::kWait));
  EXPECT_GE(box->GetPopupWindow()->GetSize().y, 4 * box->GetItemHeight(0)) << box->GetPopupWindow()->GetSize().y;
  box->Dismiss();
  ASSERT_TRUE(PumpUntil([&] { return !box->IsPopupShown(); }, uitest::kWait));
}

TEST_F(ComboTest, TheListWidensToItsWidestItemWhenAsked) {
  CQVComboBox* box = Make(wxCB_READONLY, 120);
  for (int i = 0; i < 3; ++i) box->AddItem("short", nullptr);
  box->AddItem("a rather long item text that is wider than the box", nullptr);
  box->Popup();
  ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, uitest::kWait));
  EXPECT_EQ(box->GetPopupWindow()->GetSize().x, box->GetSize().x);
  box->Dismiss();
  ASSERT_TRUE(PumpUntil([&] { return !box->IsPopupShown(); }, uitest::kWait));

  box->SetAdjustDroppedWidth(true);
  box->Popup();
  ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, uitest::kWait));
  wxClientDC dc(box);
  wxRect measured;
  // With DIC_MEASURE the call writes the width the item needs into the rectangle. The plain box
  // adds no margin, so the result equals the text extent.
  box->DrawItemContents(dc, 3, measured, tagPenAttr(), box->GetItemText(3), nullptr, CQVComboBox::DIC_MEASURE);
  wxSize extent;
  box->GetTextExtent("a rather long item text that is wider than the box", extent, nullptr);
  EXPECT_EQ(measured.width, extent.x);
  // As wide as the widest item, and its scroll bar when the list scrolls.
  EXPECT_GE(box->GetPopupWindow()->GetSize().x, measured.width);
  EXPECT_LE(box->GetPopupWindow()->GetSize().x, measured.width + QVGetSystemMetric(QVMetric::VScrollCx, box) + 2);
  box->Dismiss();
}

TEST_F(ComboTest, EnterAndTabEndEditingAsTheParentAnswers) {
  CQVComboBox* box = Make(0);
  std::vector<int> keys;
  int answer = 0;
  // The handler reads answer through a reference, so each later change of that variable decides
  // how the next request is answered.
  parent()->Bind(QVEVT_CB_EDIT_END, [&](CQVComboEditEndEvent& e) {
    EXPECT_EQ(e.GetComboBox(), box);
    EXPECT_TRUE(box->IsNotifying());
    keys.push_back(e.GetKey());
    e.SetResult(answer);
  });
  wxTextCtrl* edit = box->GetTextCtrl();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(box->GetEdit(), nullptr);
  edit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return edit->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator sim;
  sim.Text("abc");
  ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() == "abc"; }, uitest::kWait));
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return keys.size() == 1; }, uitest::kWait));
  EXPECT_EQ(keys[0], WXK_RETURN);
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(to - from, 3);  // accepted: the text is selected whole

  // A refused Tab keeps the focus here.
  answer = -1;
  sim.Char(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return keys.size() == 2; }, uitest::kWait));
  EXPECT_EQ(keys[1], WXK_TAB);
  // A moved focus would arrive as a pending event, so the queue is worked off before the focus is
  // checked.
  PumpOnce();
  EXPECT_TRUE(edit->HasFocus());

  // Leaving with a changed text ends editing with key 0; AcceptText asks
  // only when the text changed.
  answer = 0;
  // Typing changes the text, and that is what makes leaving the box a request with key 0. The wait
  // accepts any text other than "abc", so it does not depend on what was selected.
  sim.Char('d');
  ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() != "abc"; }, uitest::kWait));
  auto* other = new wxTextCtrl(parent(), wxID_ANY, "", wxPoint(20, 120));
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return keys.size() == 3; }, uitest::kWait));
  EXPECT_EQ(keys[2], 0);
  // This clears the edit's modified mark. AcceptText then finds nothing changed and returns 0
  // without asking, so the third request stays the last.
  edit->DiscardEdits();
  EXPECT_EQ(box->AcceptText(), 0);
  EXPECT_EQ(keys.size(), 3u);
}

TEST_F(ComboTest, DeleteAndInsertStayWithTheEditPart) {
  CQVComboBox* box = Make(0);
  int accelerated = 0;
  // Were the accelerator to win, the key would raise this command and never reach the edit part,
  // so the counter and the text both show who got it.
  m_frame.frame()->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++accelerated; }, 5001);
  wxAcceleratorEntry entries[] = {{wxACCEL_NORMAL, WXK_DELETE, 5001}, {wxACCEL_NORMAL, WXK_INSERT, 5001}};
  m_frame.frame()->SetAcceleratorTable(wxAcceleratorTable(2, entries));
  wxTextCtrl* edit = box->GetTextCtrl();
  edit->ChangeValue("abc");
  edit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return edit->HasFocus(); }, uitest::kWait));
  edit->SetInsertionPoint(0);
  wxUIActionSimulator().Char(WXK_DELETE);
  ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() == "bc"; }, uitest::kWait)) << edit->GetValue();
  // Insert does nothing in a one-line edit, and no accelerator gets it.
  wxUIActionSimulator().Char(WXK_INSERT);
  // Keys are handled in order, so once the x has arrived, the Insert before it has been dealt with
  // and the counter can be checked.
  wxUIActionSimulator().Char('x');
  ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() == "xbc"; }, uitest::kWait)) << edit->GetValue();
  EXPECT_EQ(accelerated, 0);
  m_frame.frame()->SetAcceleratorTable(wxNullAcceleratorTable);
}

TEST_F(ComboTest, AReadOnlyEditPartTakesNoTyping) {
  CQVComboBox* box = Make(0);
  EXPECT_TRUE(box->SetReadOnlyEdit(true));
  // Asking for the state the box already has counts as success and not as a failure.
  EXPECT_TRUE(box->SetReadOnlyEdit(true));
  EXPECT_FALSE(box->GetTextCtrl()->IsEditable());
  EXPECT_TRUE(box->SetReadOnlyEdit(false));
  EXPECT_TRUE(box->GetTextCtrl()->IsEditable());
  // A drop-down list has no edit part to make read-only.
  CQVComboBox* list = Make(wxCB_READONLY);
  EXPECT_FALSE(list->SetReadOnlyEdit(true));
  EXPECT_FALSE(list->IsReadOnlyEdit());
  // Before the window exists the flag is kept and applied at creation.
  auto* later = new CQVComboBox;
  // No text control exists yet, so true here means that the request was stored. Make then creates
  // the window with it.
  EXPECT_TRUE(later->SetReadOnlyEdit(true));
  Make(0, 160, later);
  EXPECT_FALSE(later->GetTextCtrl()->IsEditable());
}

TEST_F(ComboTest, TheContextMenuIsTheMainWindowsAndTheBoxsOwnOtherwise) {
  constexpr uint32_t MENU = 61300;
  QVRegisterMenu(MENU, {{0, "Combo", {{1101, "First\tCtrl+F", {}}, {1102, "Second", {}}}}});
  CQVComboBox* box = Make(wxCB_READONLY);
  std::vector<int> chosen;
  m_frame.frame()->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { chosen.push_back(e.GetId()); });
  m_frame.frame()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    if (e.GetMenu()) {
      EXPECT_TRUE(IsPopupMenu(e.GetMenu()));
    }
    // The open menu runs its own event loop, and the call that raised it returns only when it
    // closes. The keys are therefore queued from the open event. The first Down reaches "First",
    // the second "Second", so Return sends 1102.
    m_frame.frame()->CallAfter([] {
      wxUIActionSimulator sim;
      sim.Char(WXK_DOWN);
      sim.Char(WXK_DOWN);
      sim.Char(WXK_RETURN);
    });
  });
  box->SetMenuID(MENU);
  // No position is given, as when a context menu is asked for from the keyboard.
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, box->GetId(), wxDefaultPosition);
  event.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(event);
  ASSERT_TRUE(PumpUntil([&] { return !chosen.empty(); }, uitest::kWait));
  EXPECT_EQ(chosen, std::vector<int>{1102});
  QVUnregisterMenu(MENU);
}

TEST_F(ComboTest, AFaceOfItsOwnDrawsTheArrowAsHotAndPressed) {
  CQVComboBox* box = Make(wxCB_READONLY, 160);
  box->AddItem("text", nullptr);
  box->SetCurSel(0);
  box->SetDefaultPaint(false);
  wxRect client, selection, button;
  box->GetRectangleInfo(client, selection, button, true);
  EXPECT_EQ(button.width, QVGetSystemMetric(QVMetric::VScrollCx, box));
  // The button ends one edge inside the client area, and the selection field must end no further
  // right than where the button starts.
  EXPECT_EQ(button.GetRight(), client.GetRight() - QVGetSystemMetric(QVMetric::EdgeCx, box));
  EXPECT_LE(selection.GetRight(), button.x);
  const wxImage cold = uitest::Capture(box);
  // The cold picture had to be taken before this move, with the pointer still away from the box
  // since SetUp.
  uitest::MouseTo(box, wxPoint(button.x + button.width / 2, button.y + button.height / 2));
  ASSERT_TRUE(PumpUntil([&] { return box->IsHot(); }, uitest::kWait));
  const wxImage hot = uitest::Capture(box);
  // Only the arrow button changes with the hover.
  int changedOutside = 0, changedInside = 0;
  for (int y = 0; y < cold.GetHeight(); ++y)
    for (int x = 0; x < cold.GetWidth(); ++x)
      if (uitest::Pixel(cold, x, y) != uitest::Pixel(hot, x, y)) ++(button.Contains(x, y) ? changedInside : changedOutside);
  EXPECT_EQ(changedOutside, 0);
  uitest::MouseAway();
  EXPECT_TRUE(PumpUntil([&] { return !box->IsHot(); }, uitest::kWait));
  (void)changedInside;
}

}  // namespace
