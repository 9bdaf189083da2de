// The combo box variants: images per item and keeping the remembered index
// in step, name-and-description items, the in-place editors, and the
// hatch-style picker with its 54 items drawn as their patterns.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <string>
#include <vector>

#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvhatch.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/uitest.h"

namespace {

// The number itself is the item data; the pointer is compared and must not be dereferenced.
void* ItemData(long v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }

class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override { uitest::MouseAway(); }
  wxWindow* parent() { return m_frame.panel(); }

  // Takes a box already constructed, because the variants differ in their constructors: the
  // in-place editor needs its owner there. The parent window deletes the box.
  template <class T>
  T* Make(T* box, long style = wxCB_READONLY, int width = 200) {
    EXPECT_TRUE(box->Create(parent(), 42, wxPoint(20, 20), wxSize(width, 300), style));
    EXPECT_TRUE(PumpUntil([&] { return box->IsShownOnScreen(); }, uitest::kWait));
    return box;
  }

  uitest::Frame m_frame{wxSize(460, 400)};
};

// The remembered index names an item, so it has to move when items before it go. In each row it
// drops by one when the deleted index is not above it, and otherwise stays.
TEST_F(VariantTest, DeletingKeepsTheRememberedIndexOnItsItem) {
  struct Case {
    int items;
    int remembered;
    int deleted;
    int after;
  } cases[] = {
      {5, 2, 2, 1},   // the item itself: the one before it
      {5, 2, 0, 1},   // one before it: it moves down with its item
      {5, 2, 3, 2},   // one after it: it stays
      {5, 4, 4, 3},   // the last item
      {1, 0, 0, -1},  // the only item
      {3, -1, 0, -1},
      {3, 0, 1, 0},
  };
  auto* box = Make(new CQVComboBoxEx);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.remembered) + " delete " + std::to_string(c.deleted));
    box->ResetContent();
    for (int i = 0; i < c.items; ++i) box->InsertString(-1, ("item " + std::to_string(i)).c_str(), ItemData(i), ImageInfo());
    // Only the remembered index is set, with no item selected, so the result comes from the
    // bookkeeping in DeleteString. For the single item, 0 becomes -1, which means none.
    box->SetIndex(c.remembered);
    EXPECT_EQ(box->DeleteString(c.deleted), c.items - 1);
    EXPECT_EQ(box->GetIndex(), c.after);
    EXPECT_EQ(box->GetCount(), unsigned(c.items - 1));
  }
  // The last row leaves two items. An index outside them returns -1, so it cannot be taken for the
  // number of items left, which success returns.
  EXPECT_EQ(box->DeleteString(-1), -1);
  EXPECT_EQ(box->DeleteString(99), -1);
}

TEST_F(VariantTest, ImagesBelongToTheItemsData) {
  auto* box = Make(new CQVComboBoxEx);
  const tagPenAttr red(QVRGB(255, 0, 0), 0, QVRGB(255, 255, 255));
  EXPECT_EQ(box->InsertString(-1, "first", ItemData(10), ImageInfo(8045, 0)), 0);
  EXPECT_EQ(box->InsertString(-1, "second", ItemData(11), ImageInfo()), 1);
  // This form takes no data. At the top it moves "first" to 1 and "second" to 2, the indexes used
  // from here on.
  EXPECT_EQ(box->InsertString(0, "top", ImageInfo(8060, 0)), 0);
  ImageInfo info(1, 0);
  EXPECT_EQ(box->GetImageInfo(1, info), 1);
  EXPECT_EQ(info.getImageID(), 8045u);
  EXPECT_EQ(info.getFlags(), 0u);
  // The return value says only that the index is valid. Whether the item has an image is asked of
  // info itself.
  EXPECT_EQ(box->GetImageInfo(2, info), 1);
  EXPECT_FALSE(info.hasImage());
  for (int bad : {-1, 3, 100}) {
    // Filled before each call to show that a bad index also empties info. A caller who ignores the
    // 0 does not get the image of an earlier item.
    info.set(7, 0);
    EXPECT_EQ(box->GetImageInfo(bad, info), 0) << bad;
    EXPECT_FALSE(info.hasImage());
  }
  EXPECT_FALSE(box->SetImageID(3, 8015));
  EXPECT_TRUE(box->SetImageID(2, 8015));
  box->GetImageInfo(2, info);
  EXPECT_EQ(info.getImageID(), 8015u);

  // A new text keeps the data, the image and the selection, not the pen.
  box->SetPenAttr(ItemData(10), red);
  // SetCurSel moves the remembered index as well, so SetIndex has to come after it to make the two
  // differ: selection 1, remembered index 2.
  box->SetCurSel(1);
  box->SetIndex(2);
  EXPECT_TRUE(box->UpdateString(1, "renamed"));
  EXPECT_EQ(box->GetItemText(1), "renamed");
  EXPECT_EQ(box->GetItemDataPtr(1), ItemData(10));
  EXPECT_EQ(box->GetSelection(), 1);
  box->GetImageInfo(1, info);
  EXPECT_EQ(info.getImageID(), 8045u);
  tagPenAttr attr;
  EXPECT_FALSE(box->FindPenAttr(ItemData(10), attr));
  EXPECT_FALSE(box->UpdateString(-1, "x"));
  // Not selected: the remembered index is the one it was.
  box->SetIndex(2);
  EXPECT_TRUE(box->UpdateString(0, "top again"));
  EXPECT_EQ(box->GetIndex(), 2);
  EXPECT_EQ(box->GetSelection(), 1);

  box->ResetContent();
  // Images are kept by item data, and 10 had image 8045 before. The new item with the same data
  // has none only because ResetContent dropped the images too.
  box->InsertString(-1, "again", ItemData(10), ImageInfo());
  box->GetImageInfo(0, info);
  EXPECT_FALSE(info.hasImage());
  // Images take room in the item height and before the text.
  EXPECT_TRUE(box->IsImageApplicable());
  EXPECT_EQ(box->GetImageMargin(), 3);
  EXPECT_EQ(box->GetImageGap(), 8);
}

// Checks the pixels of drawn items for the name, the grey description and their places, and then
// compares the measured widths with the text extents.
TEST_F(VariantTest, DescriptionsAreGreyAfterTheName) {
  auto* box = Make(new CQVComboBoxDescription);
  box->SetData({{"PostgreSQL", "server 15"}, {"", "no name: nothing drawn"}, {"SQLite", ""}});
  EXPECT_EQ(box->GetCount(), 3u);
  EXPECT_EQ(box->FindItem("SQLite"), 2);
  // The search minds upper and lower case, so the name has to be given exactly.
  EXPECT_EQ(box->FindItem("sqlite"), -1);
  EXPECT_EQ(box->GetItemData(0).m_strDescription, "server 15");

  auto draw = [&](int index, uint32_t flags) {
    wxBitmap canvas(300, 24);
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRect rect(0, 0, 300, 24);
    tagPenAttr attr(QVRGB(0, 0, 0), 0, QVRGB(255, 255, 255));
    // The text passed is empty; name and description come from the entry set with SetData.
    box->DrawItemContents(dc, index, rect, attr, "", ItemData(index), flags);
    // The DC is still alive at the return, so the bitmap is released from it before it is read.
    dc.SelectObject(wxNullBitmap);
    return canvas.ConvertToImage();
  };
  // The darkest pixel of a column range: the name is black, the description
  // grey (its text smoothed, so no pixel of it is darker than the grey).
  auto darkest = [](const wxImage& img, int from, int to) {
    // Starts at 765, the sum for pure white, so a range in which nothing was drawn returns exactly
    // 255 * 3.
    int least = 255 * 3;
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = from; x < to; ++x) least = std::min(least, img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y));
    return least;
  };
  const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  const int greyLevel = grey.Red() + grey.Green() + grey.Blue();
  const int inset = QVGetSystemMetric(QVMetric::EdgeCx, box) + 2;
  wxSize name;
  box->GetTextExtent("PostgreSQL", name, nullptr);
  const wxImage both = draw(0, 0);
  EXPECT_LT(darkest(both, inset, inset + name.x), 150);
  EXPECT_LT(darkest(both, inset + name.x, 300), 255 * 3);
  // The grey level less 30 leaves some room for smoothing. For a grey of 109 per channel that is
  // 327 - 30 = 297, far above the limit of 150 that the black name stays under.
  EXPECT_GE(darkest(both, inset + name.x, 300), greyLevel - 30);
  const wxImage none = draw(1, 0);
  EXPECT_EQ(darkest(none, 0, 300), 255 * 3);  // no name: nothing at all
  box->GetTextExtent("SQLite", name, nullptr);
  // The two extra columns skip smoothed pixels at the end of the name; beyond them an item without
  // a description must be white.
  EXPECT_EQ(darkest(draw(2, 0), inset + name.x + 2, 300), 255 * 3);

  wxClientDC dc(box);
  wxRect measured;
  box->DrawItemContents(dc, 0, measured, tagPenAttr(), "", ItemData(0), CQVComboBox::DIC_MEASURE);
  wxRect nameOnly;
  box->DrawItemContents(dc, 2, nameOnly, tagPenAttr(), "", ItemData(2), CQVComboBox::DIC_MEASURE);
  wxSize rest;
  box->GetTextExtent("SQLite", name, nullptr);
  EXPECT_EQ(nameOnly.width, 2 * inset + name.x);
  box->GetTextExtent("PostgreSQL", name, nullptr);
  // The two spaces separate the description from the name and count in its width. An item without
  // a description is measured without them, as nameOnly shows.
  box->GetTextExtent("  server 15", rest, nullptr);
  EXPECT_EQ(measured.width, 2 * inset + name.x + rest.x);
}

TEST_F(VariantTest, TheInPlaceEditorLeavesItsKeysToTheList) {
  auto* box = new CQVComboBoxEdit(parent());
  Make(box, 0);
  EXPECT_FALSE(box->IsAlwaysDrawArrow());
  EXPECT_TRUE(box->IsDefaultPaint());
  EXPECT_EQ(box->GetOwner(), parent());
  std::vector<int> ends;
  parent()->Bind(QVEVT_CB_EDIT_END, [&](CQVComboEditEndEvent& e) {
    ends.push_back(e.GetKey());
    e.SetResult(-7);
  });
  std::vector<int> seenByList;
  // The latest bound handler is called first, so it sees the key before the box's own handling.
  // Skip passes the key on.
  box->GetTextCtrl()->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
    seenByList.push_back(e.GetKeyCode());
    e.Skip();
  });
  box->GetTextCtrl()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return box->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator().Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !seenByList.empty(); }, uitest::kWait));
  // One more round of events gives a wrongly sent end-of-edit request the chance to arrive before
  // ends is checked.
  PumpOnce();
  EXPECT_TRUE(ends.empty());
  // The list ends editing with its own request, and gets the parent's answer.
  CQVCloseEditEvent close;
  // The close event is turned into a QVEVT_CB_EDIT_END with key 0, while CloseEdit sends the key
  // it is given. Both hand back the parent's -7.
  box->GetEventHandler()->ProcessEvent(close);
  EXPECT_EQ(close.GetResult(), -7);
  EXPECT_EQ(box->CloseEdit(WXK_ESCAPE), -7);
  EXPECT_EQ(ends, (std::vector<int>{0, WXK_ESCAPE}));
}

TEST_F(VariantTest, TheGridEditorShowsItsValueOnTheGridsBackground) {
  auto* box = Make(new CQVComboBoxGrid);
  EXPECT_FALSE(box->IsDefaultPaint());
  EXPECT_FALSE(box->IsAlwaysDrawArrow());
  EXPECT_TRUE(box->IsClientSolidFill());
  EXPECT_FALSE(box->IsDeflateSelectionRect());
  EXPECT_EQ(box->GetDisabledBkColor(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  const QVCOLORREF window = QVGetSysColorRef(wxSYS_COLOUR_WINDOW);
  box->AddItem("white on white", ItemData(1), nullptr);
  // Text and background are the same colour here, which would make the item invisible if drawn as
  // stored.
  box->SetPenAttr(ItemData(1), tagPenAttr(window, 0, window));
  tagPenAttr attr;
  attr.m_clrBk = QVRGB(0, 0, 128);
  // The background passed in, dark blue, is replaced by the window colour even for a selected
  // item, where the plain box leaves it alone. The text, equal to the window colour, becomes the
  // window text colour.
  EXPECT_EQ(box->GetPenAttr(0, true, true, attr), 1);
  EXPECT_EQ(attr.m_clrBk, window);
  EXPECT_EQ(attr.m_clrText, QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT));

  // The wheel scrolls the grid while the editor has no focus.
  int wheels = 0;
  parent()->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent&) { ++wheels; });
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.SetEventObject(box);
  auto* elsewhere = new wxTextCtrl(parent(), wxID_ANY, "", wxPoint(20, 200));
  elsewhere->SetFocus();
  // The event is handed to the box directly, so only the focus decides who scrolls; it must really
  // be elsewhere first.
  ASSERT_TRUE(PumpUntil([&] { return elsewhere->HasFocus(); }, uitest::kWait));
  box->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(wheels, 1);
  // With the focus it scrolls its own list.
  box->SetFocus();
  // The focus may land in the box or in its text part. A box without an edit part has no text
  // control, so that is checked before it is used.
  ASSERT_TRUE(PumpUntil([&] { return box->HasFocus() || (box->GetTextCtrl() && box->GetTextCtrl()->HasFocus()); },
                        uitest::kWait));
  box->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(wheels, 1);
}

TEST_F(VariantTest, TheHatchPickerHoldsEveryStyleThenTheEmptyChoice) {
  auto* box = Make(new CQVComboBoxHatchStyle);
  ASSERT_EQ(box->GetCount(), 54u);
  // The styles run backwards: item 0 holds 52 and item 52 holds 0. The empty choice follows as
  // item 53, which makes 54.
  for (int i = 0; i < 53; ++i) EXPECT_EQ(box->GetItemData(i), 52 - i) << i;
  EXPECT_EQ(box->GetItemData(53), CQVComboBoxHatchStyle::NO_STYLE);
  EXPECT_EQ(box->GetHatchStyle(), CQVComboBoxHatchStyle::NO_STYLE);
  EXPECT_TRUE(box->SetHatchStyle(7));
  // Style s is found at item 52 - s, so 7 is at 45.
  EXPECT_EQ(box->GetSelection(), 45);
  EXPECT_EQ(box->GetHatchStyle(), 7);
  // The styles end at 52; a number above that is refused.
  EXPECT_FALSE(box->SetHatchStyle(53));
  EXPECT_TRUE(box->IsDefaultPaint());
}

// Every item is drawn as its pattern: button face on window colour, pixel
// for pixel, one pixel left free at the top and the bottom.
TEST_F(VariantTest, HatchItemsAreDrawnAsTheirPatterns) {
  auto* box = Make(new CQVComboBoxHatchStyle);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const int h = box->GetItemHeight(0);
  for (unsigned i = 0; i < box->GetCount(); ++i) {
    const int style = int(box->GetItemData(int(i)));
    SCOPED_TRACE("style " + std::to_string(style));
    wxBitmap canvas(64, h);
    {
      wxMemoryDC dc(canvas);
      // Red is what a pixel keeps when the item does not draw it, which makes the free rows at the
      // top and the bottom visible.
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
      wxRect rect(0, 0, 64, h);
      box->DrawItemContents(dc, int(i), rect, tagPenAttr(), "", box->GetItemDataPtr(int(i)), 0);
    }
    const wxImage img = canvas.ConvertToImage();
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 64; ++x) {
        wxColour want;
        // The empty choice fills its whole height, so it is tested before the free rows.
        if (style == CQVComboBoxHatchStyle::NO_STYLE) want = window;
        else if (y == 0 || y == h - 1) want = *wxRED;
        else want = QVHatchIsForeground(style, x, y) ? face : window;
        // The pattern is looked up with the coordinates of the bitmap: the first drawn row uses y
        // = 1, not 0. It is not counted from the item's own corner, and the dropped list below
        // relies on the same rule.
        wrong += uitest::Pixel(img, x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
  // Measuring draws nothing and takes no width.
  wxBitmap canvas(8, 8);
  wxMemoryDC dc(canvas);
  wxRect rect(0, 0, 0, 0);
  box->DrawItemContents(dc, 0, rect, tagPenAttr(), "", ItemData(52), CQVComboBox::DIC_MEASURE);
  EXPECT_EQ(rect.width, 0);
}

// The same on the display: the dropped list shows its items' patterns where
// the list lays them out.
TEST_F(VariantTest, TheDroppedHatchListShowsThePatterns) {
  auto* box = Make(new CQVComboBoxHatchStyle);
  // Style 40 is item 52 - 40 = 12, so the list opens with an item well below the top selected.
  box->SetHatchStyle(40);
  box->Popup();
  ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, uitest::kWait));
  auto* list = dynamic_cast<wxVListBox*>(box->GetPopupControl()->GetControl());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return list->IsShownOnScreen(); }, uitest::kWait));
  const wxImage img = uitest::Capture(m_frame.frame());
  // The picture is of the whole frame, so pixels of the list are found by adding its origin within
  // the frame.
  const wxPoint origin = m_frame.frame()->ScreenToClient(list->ClientToScreen(wxPoint(0, 0)));
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  int checked = 0;
  for (size_t i = list->GetVisibleBegin(); i < list->GetVisibleEnd(); ++i) {
    const int style = int(box->GetItemData(int(i)));
    // The empty choice has no pattern to compare, and the selected item is left out of the
    // comparison.
    if (style == CQVComboBoxHatchStyle::NO_STYLE || int(i) == list->GetSelection()) continue;
    wxRect item = list->GetItemRect(i);
    // An item cut off by the lower edge of the list is skipped, since its last rows are not on the
    // screen.
    if (item.GetBottom() >= list->GetClientSize().y) continue;
    SCOPED_TRACE("style " + std::to_string(style));
    // Takes off the side margins and the free row at the top and the bottom, so that only pattern
    // pixels are compared.
    item.Deflate(QVGetSystemMetric(QVMetric::EdgeCx, box), 1);
    item.width = std::min(item.width, 40);
    int wrong = 0;
    for (int y = item.y; y <= item.GetBottom(); ++y)
      for (int x = item.x; x <= item.GetRight(); ++x)
        wrong += uitest::Pixel(img, origin.x + x, origin.y + y) !=
                 (QVHatchIsForeground(style, x, y) ? face : window);
    EXPECT_EQ(wrong, 0);
    ++checked;
  }
  // Items are skipped above, so without a minimum the test could pass with nothing compared.
  EXPECT_GE(checked, 5);
  box->Dismiss();
}

}  // namespace

namespace {

// A box given its default height before its list ever dropped down (as a
// page does when it fills its controls) takes the height; the list, made
// later, has every item.
TEST_F(VariantTest, DefaultHeightBeforeTheListWasEverShown) {
  auto* box = new CQVComboBoxHatchStyle;
  // Created without a style and with the height left to the control, unlike the boxes from Make.
  ASSERT_TRUE(box->Create(parent(), 43, wxPoint(20, 80), wxSize(200, -1)));
  // Called before the first Popup on purpose of the order: the height must not depend on a list
  // that has not been shown yet.
  box->SetDefaultHeight();
  EXPECT_EQ(box->GetSize().y, box->GetItemHeight(-1) + 3 * QVGetSystemMetric(QVMetric::EdgeCy, box));
  box->Popup();
  ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, uitest::kWait));
  EXPECT_EQ(box->GetCount(), 54u);
  box->Dismiss();
  PumpUntil([&] { return !box->IsPopupShown(); }, uitest::kWait);
}

}  // namespace
