// Window helpers on real controls: kinds of windows, modifier keys, drawing a
// list image into a cell, and keeping a rectangle on the test display.
#include <gtest/gtest.h>
#include <wx/bmpcbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "qvcomu/helpers/qvuiwnd.h"
#include "testsupport/uitest.h"

namespace {

// The controls are children of the frame's panel, which deletes them with itself, so none is
// deleted here. A combo box must not count as an edit although it can hold typed text, and null
// must give false from both helpers.
TEST(WindowHelpers, CombosAndEditsAreKnownByKind) {
  uitest::Frame frame;
  wxWindow* p = frame.panel();
  EXPECT_TRUE(IsComboBox(new wxComboBox(p, wxID_ANY)));
  EXPECT_TRUE(IsComboBox(new wxChoice(p, wxID_ANY)));
  EXPECT_TRUE(IsComboBox(new wxOwnerDrawnComboBox(p, wxID_ANY)));
  EXPECT_TRUE(IsComboBox(new wxBitmapComboBox(p, wxID_ANY)));
  EXPECT_FALSE(IsComboBox(new wxListBox(p, wxID_ANY)));
  EXPECT_FALSE(IsComboBox(nullptr));
  wxTextCtrl* edit = new wxTextCtrl(p, wxID_ANY);
  EXPECT_FALSE(IsComboBox(edit));
  EXPECT_TRUE(IsEdit(edit));
  EXPECT_FALSE(IsEdit(new wxComboBox(p, wxID_ANY)));
  EXPECT_FALSE(IsEdit(p));
  EXPECT_FALSE(IsEdit(nullptr));
}

// Simulated keys reach the program through the display, so a change of state is polled with
// PumpUntil rather than expected at once. Each key is released, and the release waited for, before
// the next step; a key left down would carry over into whatever runs next.
TEST(WindowHelpers, ModifierKeysAreReadAsTheyAreNow) {
  uitest::Frame frame;
  wxUIActionSimulator sim;
  EXPECT_FALSE(IsCtrlPressed());
  sim.KeyDown(WXK_CONTROL);
  EXPECT_TRUE(PumpUntil([] { return IsCtrlPressed(); }, uitest::kWait));
  // Ctrl is still down here: one modifier must not be reported as another.
  EXPECT_FALSE(IsShiftPressed());
  sim.KeyUp(WXK_CONTROL);
  EXPECT_TRUE(PumpUntil([] { return !IsCtrlPressed(); }, uitest::kWait));
  sim.KeyDown(WXK_SHIFT);
  EXPECT_TRUE(PumpUntil([] { return IsShiftPressed(); }, uitest::kWait));
  sim.KeyUp(WXK_SHIFT);
  EXPECT_TRUE(PumpUntil([] { return !IsShiftPressed(); }, uitest::kWait));
}

TEST(WindowHelpers, ColumnsAreVisibleWhenTheyShareAPixel) {
  // A rectangle at 0 with width 10 covers pixels 0 to 9, so (9, 9) is shared, while one starting
  // at 10 only touches the edge.
  EXPECT_TRUE(IsColumnVisible(wxRect(0, 0, 10, 10), wxRect(9, 9, 5, 5)));
  EXPECT_FALSE(IsColumnVisible(wxRect(0, 0, 10, 10), wxRect(10, 0, 5, 5)));
  // An empty rectangle has no pixel to share, even with its corner inside the other one.
  EXPECT_FALSE(IsColumnVisible(wxRect(0, 0, 10, 10), wxRect(0, 0, 0, 0)));
}

// Draws a red 8 x 8 image into a white 40 x 20 canvas and says which columns
// and rows of the canvas turned red.
struct Drawn {
  int left = -1, right = -1, top = -1, bottom = -1;  // inclusive; -1: nothing
};
Drawn DrawRed(const wxRect& cell, int align, int cx, int cy) {
  wxImageList list(8, 8, true);
  wxImage red(8, 8);
  red.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 0);
  list.Add(wxBitmap(red));
  wxBitmap canvas(40, 20);
  {
    // The inner block ends the DC's life, which releases the canvas before ConvertToImage reads
    // it.
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawImage(dc, list, 0, cell, align, cx, cy);
  }
  wxImage img = canvas.ConvertToImage();
  Drawn d;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 0) {
        // A negative value means no red pixel has been seen yet; without that test -1 would stay
        // the minimum for good. The maxima need no such test, as any column or row exceeds -1.
        if (d.left < 0 || x < d.left) d.left = x;
        d.right = std::max(d.right, x);
        if (d.top < 0 || y < d.top) d.top = y;
        d.bottom = std::max(d.bottom, y);
      }
  return d;
}

TEST(WindowHelpers, AnImageIsPlacedInItsCellAndCutAtItsRightEdge) {
  // An expected value of {} keeps Drawn's defaults of -1, meaning that no pixel turned red.
  struct Case {
    const char* name;
    wxRect cell;
    int align, cx, cy;
    Drawn expected;
  };
  // The first cell covers rows 2 to 17, so the image starts at 2 + (16 - 8) / 2 = 6 and ends at
  // 13. Aligned right it starts at 2 + 20 - 8 = 14, and centred at 2 + (20 - 8) / 2 = 8. In the
  // cell 5 wide, right alignment starts it at 7 - 8 = -1, and the canvas itself cuts off that
  // column, leaving 0 to 6. Height is not cut: in the cell 4 high the image still runs down to row
  // 9.
  const Case cases[] = {
      {"left, centred down", {2, 2, 20, 16}, 0, 8, 8, {2, 9, 6, 13}},
      {"right", {2, 2, 20, 16}, 1, 8, 8, {14, 21, 6, 13}},
      {"centred across", {2, 2, 20, 16}, 2, 8, 8, {8, 15, 6, 13}},
      {"a cell lower than the image: at its top", {2, 2, 20, 4}, 0, 8, 8, {2, 9, 2, 9}},
      {"cut at the cell's right edge", {2, 2, 5, 16}, 0, 8, 8, {2, 6, 6, 13}},
      {"nothing fits", {2, 2, 0, 16}, 0, 8, 8, {}},
      {"right-aligned in a narrower cell: its right edge on the cell's", {2, 2, 5, 16}, 1, 8, 8, {0, 6, 6, 13}},
      {"no size, no drawing", {2, 2, 20, 16}, 0, 0, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn d = DrawRed(c.cell, c.align, c.cx, c.cy);
    EXPECT_EQ(d.left, c.expected.left);
    EXPECT_EQ(d.right, c.expected.right);
    EXPECT_EQ(d.top, c.expected.top);
    EXPECT_EQ(d.bottom, c.expected.bottom);
  }
}

TEST(WindowHelpers, ARectangleIsKeptOnTheTestDisplay) {
  uitest::Frame frame;
  const wxRect work = wxDisplay(frame.frame()).GetClientArea();
  wxRect inside(work.x + 10, work.y + 10, 300, 200);
  // A rectangle already within the work area must come back unchanged.
  ensureVisible(frame.frame(), inside, 334, 157);
  EXPECT_EQ(inside, wxRect(work.x + 10, work.y + 10, 300, 200));
  // Starting 500 pixels past the right edge, it is centred across while its y, which was fine, is
  // kept.
  wxRect off(work.x + work.width + 500, work.y + 10, 300, 200);
  ensureVisible(frame.frame(), off, 334, 157);
  EXPECT_EQ(off, wxRect(work.x + (work.width - 300) / 2, work.y + 10, 300, 200));
  // Too large both ways, it is shrunk to exactly the work area.
  wxRect huge(-100, -100, work.width * 2, work.height * 2);
  ensureVisible(frame.frame(), huge, 334, 157);
  EXPECT_EQ(huge, work);
  wxRect none(5, 5, 10, 10);
  // Without a window the rectangle is left alone.
  ensureVisible(nullptr, none, 334, 157);
  EXPECT_EQ(none, wxRect(5, 5, 10, 10));
}

}  // namespace
