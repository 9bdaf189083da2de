// What a property grid shows, read from the display: each shown item's
// value is drawn on the row of its label. The label column is drawn by the
// grid and the value column by the item's windows, so the two are checked
// against each other by where their ink lies.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qvcomu/controls/qvwndpropertygrid.h"
#include "testsupport/uitest.h"

namespace uitest {

// The rows of the rectangle that hold a dark pixel.
inline std::vector<int> InkRows(const wxImage& img, const wxRect& r) {
  std::vector<int> rows;
  for (int y = std::max(0, r.y); y < std::min(img.GetHeight(), r.GetBottom() + 1); ++y)
    for (int x = std::max(0, r.x); x < std::min(img.GetWidth(), r.GetRight() + 1); ++x)
      if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 300) {
        rows.push_back(y);
        break;
      }
  return rows;
}

// Every shown item in view whose value is a window with a text: the value's
// ink lies on the label's row, and nothing of a value is drawn below the
// last row. Returns the number of rows checked.
inline int ExpectGridValuesOnTheirRows(CQVWndPropertyGrid* grid, const std::string& when) {
  const wxImage img = Capture(grid);
  const int height = grid->GetClientSize().y;
  int checked = 0;
  for (size_t c = 0; c < grid->GetCategoryCount(); ++c) {
    const CQVWndPropertyGrid::Category* cat = grid->GetCategory(uint32_t(c));
    if (!cat->m_bShow || !cat->m_bExpanded) continue;
    for (const CQVWndPropertyGrid::Item& item : cat->m_vItems) {
      if (!item.m_bShow || item.m_value.m_vWnd.empty()) continue;
      const wxRect l(grid->CalcScrolledPosition(item.m_label.m_rect.GetPosition()), item.m_label.m_rect.GetSize());
      if (l.y < 0 || l.GetBottom() >= height) continue;
      const wxRect v(grid->CalcScrolledPosition(item.m_value.m_rect.GetPosition()), item.m_value.m_rect.GetSize());
      const std::vector<int> label = InkRows(img, l), value = InkRows(img, v);
      const std::string name = cat->m_strTitle + "/" + item.m_label.m_strText;
      // A text window with a text must show it; other windows (counters)
      // are checked where they draw something.
      if (!item.m_value.m_vWnd.front()->GetLabel().IsEmpty())
        EXPECT_FALSE(value.empty()) << when << ": no value drawn on the row of " << name;
      if (value.empty()) continue;
      EXPECT_FALSE(label.empty()) << when << ": no label drawn for " << name;
      if (label.empty()) continue;
      // The glyphs differ; a text a row off is a whole row away.
      EXPECT_NEAR(label.front() + label.back(), value.front() + value.back(), l.height / 2) << when << ": " << name;
      ++checked;
    }
  }
  // Below the last row nothing of a value is drawn.
  const int bottom = grid->CalcScrolledPosition(wxPoint(0, grid->GetCalculatedHeight(0))).y;
  if (bottom < height) {
    const wxRect below(grid->GetDim().m_nLeftMargin + grid->GetLabelWidth(), bottom + 2,
                       grid->GetClientSize().x - grid->GetLabelWidth() - grid->GetDim().m_nLeftMargin,
                       height - bottom - 2);
    EXPECT_TRUE(InkRows(img, below).empty()) << when << ": a value is drawn below the last row";
  }
  return checked;
}

}  // namespace uitest
