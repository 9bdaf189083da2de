// The sizes a row list works out without a window: the row-number strip,
// fitted column widths, the fit commands, the header's counter row and its
// sort clicks. The list and its header measure text and hand the numbers in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tlymcom/options/ostreloption.h"

// A rectangle in pixels, right and bottom exclusive.
struct tagListRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  tagListRect() = default;
  tagListRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  void SetEmpty() { left = top = right = bottom = 0; }
  // Clipped to the other; empty (all zero) when nothing is left.
  void IntersectWith(const tagListRect& o);
  bool operator==(const tagListRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The counter row of one header column: the list owns one per column and
// the header writes the layout while it paints.
struct tagSubCounter {
  int64_t m_nValue = -1;
  tagListRect m_rcValue;
  int32_t m_cxValue = 0, m_cyValue = 0;
  int64_t m_nUniqueValue = -1;
  tagListRect m_rcUnique;
  int32_t m_cxUnique = 0, m_cyUnique = 0;
  tagListRect m_rcRowFilter;
  tagListRect m_rcArea;
  int32_t m_nNeededWidth = 0;
  int32_t m_nTextColor = -1;  // -1: the window text colour

  void Reset() {
    const int32_t color = m_nTextColor;
    *this = tagSubCounter();
    m_nTextColor = color;
  }
};

namespace listlayout {

// Column width codes and flags of SetColumnWidth and FitColumns.
constexpr int32_t FIT_CELLS = -1, FIT_CELLS_OR_LABEL = -2;
constexpr uint32_t WIDTH_TELL = 1, WIDTH_REPAINT = 2, WIDTH_LABEL = 4, WIDTH_CAP = 8;

// The fit commands and what each does.
struct tagFitCommand {
  uint32_t m_nID;
  bool m_bAllColumns;  // else the effective column
  int32_t m_nWidth;
  uint32_t m_nFlags;
};
constexpr uint32_t ID_VIEW_FIT_ALL = 603, ID_VIEW_FIT_ALL_HEADER = 2095, ID_VIEW_FIT_ALL_TEXT = 605,
                   ID_VIEW_FIT_HEADER = 606, ID_VIEW_FIT_COLUMN_TEXT = 607;
// Null for another id.
const tagFitCommand* GetFitCommand(uint32_t id);
// The flags each column gets when all are fitted.
inline uint32_t FitColumnsFlags(uint32_t flags) { return (flags & ~WIDTH_REPAINT) | WIDTH_CAP; }

// The widest a fitted column grows with WIDTH_CAP: the option's width
// (300 pixels at 96 DPI).
inline int32_t MaxColumnWidth(int dpi) { return COstrelOption::GetMaxColumnWidth(dpi); }

// How many rows from the top visible row are sampled to fit a column.
int32_t SampleRowCount(int32_t topRow, int32_t rowCount, int32_t rowsPerPage);

// The strip of row numbers: as many nines as the count has digits (at least
// three), plus 6 pixels at the text scale; 0 without rows.
int32_t CalcRowHeaderWidth(int32_t rows, const std::function<int32_t(const std::string&)>& textWidth,
                           double textScale);

// A column fitted to sampled cells: the widest text plus the margins (an
// image cell takes the image column width), the row image when it is
// shown in the column, never narrower than the label.
struct tagFitInput {
  int32_t m_nWidestText = 0;  // 0 when every sampled text was empty
  bool m_bImageValue = false;
  int32_t m_nImageValueWidth = 0;
  int32_t m_nPad = 0;            // column margins
  int32_t m_nRowImageWidth = 0;  // image + its margin and gap; 0 when not shown here
  int32_t m_nLabelWidth = 0;
};
int32_t FitToCells(const tagFitInput& in);

// A sort click on a column's label: ascending unless it is a plain click on
// the first sort column sorting ascending; the modifier (Ctrl, or the middle
// button) adds the column to the sort.
struct tagSortClick {
  bool m_bAscending;
  bool m_bAdd;
};
tagSortClick SortClick(bool isFirstSortColumn, bool ascendingNow, bool modifier);

// The counter row of one column laid out: value, filter marker and unique
// text by the column's alignment (0 left, 1 right, 2 centred). Values of 0
// or -1 show nothing and take no room.
struct tagCounterInput {
  tagListRect m_rcArea;
  int32_t m_nAlign = 0;
  int64_t m_nValue = -1, m_nUnique = -1;
  int32_t m_cxValue = 0, m_cyValue = 0;    // extent of the value text
  int32_t m_cxUnique = 0, m_cyUnique = 0;  // extent of the unique text
  bool m_bFilterMarker = false;            // the column is part of the row filter
  double m_dTextScale = 1.0;
};
void LayoutCounter(const tagCounterInput& in, tagSubCounter& out);
// Whether a value is shown at all.
inline bool IsCounterShown(int64_t v) { return v != 0 && v != -1; }
// Marker diameter and spacing at the text scale.
inline int32_t FilterDiameter(double scale) { return int32_t(5 * scale); }
inline int32_t FilterSpacing(double scale) { return int32_t(8 * scale); }

}  // namespace listlayout
