// What the options answer from the window system: the brushes of markers
// that can be selected and hovered, and how many lines a tooltip holds on
// the monitor of a window.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "qvcom/ui/qvwndhelp.h"
#include "tlymcom/options/ostreloption.h"

namespace {

TEST(OptionBrushes, SelectedAndHotPickTheirBrush) {
  const QVCOLORREF grey = QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
  const QVCOLORREF black = QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  EXPECT_EQ(COstrelOption::GetGrayBrush(), grey);
  EXPECT_EQ(COstrelOption::GetBlackBrush(), black);
  EXPECT_EQ(COstrelOption::GetHotLightBrush(), QVRGB(255, 96, 96));
  struct Case {
    bool selected, hot;
    QVCOLORREF brush;
  } cases[] = {{false, false, grey}, {false, true, grey}, {true, false, black}, {true, true, QVRGB(255, 96, 96)}};
  for (const Case& c : cases) EXPECT_EQ(COstrelOption::GetBrush(c.selected, c.hot), c.brush) << c.selected << c.hot;
}

TEST(OptionTooltipLines, MeasuredOnTheWindowsMonitorOnceAForm) {
  // Without a window nothing can be measured: the least, and nothing kept.
  EXPECT_EQ(COstrelOption::Get().GetTooltipMaxLineCount(nullptr, true), 10u);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(40, 40), wxSize(300, 200));
  frame->Show();
  const int display = wxDisplay::GetFromWindow(frame);
  ASSERT_NE(display, wxNOT_FOUND);
  const uint32_t area = uint32_t(wxDisplay(unsigned(display)).GetClientArea().height);
  const uint32_t cell = uint32_t(frame->GetCharHeight());
  for (bool longForm : {false, true}) {
    const uint32_t want = COstrelOption::TooltipMaxLineCount(area, cell, longForm);
    EXPECT_EQ(COstrelOption::Get().GetTooltipMaxLineCount(frame, longForm), want) << longForm;
    // Kept for the process: a window that cannot be measured gets the same.
    EXPECT_EQ(COstrelOption::Get().GetTooltipMaxLineCount(nullptr, longForm), want) << longForm;
  }
  frame->Destroy();
}

}  // namespace
