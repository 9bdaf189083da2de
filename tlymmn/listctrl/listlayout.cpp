#include "tlymmn/listctrl/listlayout.h"

#include <algorithm>

void tagListRect::IntersectWith(const tagListRect& o) {
  left = std::max(left, o.left);
  top = std::max(top, o.top);
  right = std::min(right, o.right);
  bottom = std::min(bottom, o.bottom);
  if (IsEmpty()) SetEmpty();
}

namespace listlayout {

const tagFitCommand* GetFitCommand(uint32_t id) {
  static const tagFitCommand kCommands[] = {
      {ID_VIEW_FIT_ALL, true, FIT_CELLS_OR_LABEL, WIDTH_TELL | WIDTH_REPAINT},
      {ID_VIEW_FIT_ALL_HEADER, true, FIT_CELLS_OR_LABEL, WIDTH_TELL | WIDTH_REPAINT | WIDTH_LABEL},
      {ID_VIEW_FIT_ALL_TEXT, true, FIT_CELLS, WIDTH_TELL | WIDTH_REPAINT},
      {ID_VIEW_FIT_HEADER, false, FIT_CELLS_OR_LABEL, WIDTH_TELL | WIDTH_REPAINT | WIDTH_LABEL},
      {ID_VIEW_FIT_COLUMN_TEXT, false, FIT_CELLS, WIDTH_TELL | WIDTH_REPAINT | WIDTH_CAP},
  };
  for (const auto& c : kCommands)
    if (c.m_nID == id) return &c;
  return nullptr;
}

int32_t SampleRowCount(int32_t topRow, int32_t rowCount, int32_t rowsPerPage) {
  if (rowCount <= 0 || topRow >= rowCount) return 0;
  return std::min(rowCount - std::max(topRow, 0), std::max(20, rowsPerPage + 1));
}

int32_t CalcRowHeaderWidth(int32_t rows, const std::function<int32_t(const std::string&)>& textWidth,
                           double textScale) {
  if (rows <= 0) return 0;
  int digits = 0;
  for (int64_t n = rows; n; n /= 10) ++digits;
  return textWidth(std::string(size_t(std::max(digits, 3)), '9')) + int32_t(6 * textScale);
}

int32_t FitToCells(const tagFitInput& in) {
  int32_t w = in.m_bImageValue ? in.m_nImageValueWidth : in.m_nWidestText + in.m_nPad;
  w += in.m_nRowImageWidth;
  return std::max(w, in.m_nLabelWidth);
}

tagSortClick SortClick(bool isFirstSortColumn, bool ascendingNow, bool modifier) {
  return {modifier || !isFirstSortColumn || !ascendingNow, modifier};
}

void LayoutCounter(const tagCounterInput& in, tagSubCounter& out) {
  out.m_rcArea = in.m_rcArea;
  out.m_nValue = IsCounterShown(in.m_nValue) ? in.m_nValue : -1;
  out.m_nUniqueValue = IsCounterShown(in.m_nUnique) ? in.m_nUnique : -1;
  out.m_rcValue.SetEmpty();
  out.m_rcUnique.SetEmpty();
  out.m_rcRowFilter.SetEmpty();
  out.m_nNeededWidth = 0;
  const bool value = out.m_nValue != -1, unique = out.m_nUniqueValue != -1;
  out.m_cxValue = value ? in.m_cxValue : 0;
  out.m_cyValue = value ? in.m_cyValue : 0;
  out.m_cxUnique = unique ? in.m_cxUnique : 0;
  out.m_cyUnique = unique ? in.m_cyUnique : 0;
  if (!value && !unique) return;

  const double s = in.m_dTextScale;
  const bool marker = value && in.m_bFilterMarker;
  const int32_t markerW = marker ? FilterDiameter(s) + 2 * FilterSpacing(s) : 0;
  const int32_t gap = unique && value ? int32_t(2 * s) : 0;
  const tagListRect& a = in.m_rcArea;
  const int32_t top = a.top, bottom = a.bottom;
  int32_t vLeft = 0, uLeft = 0;
  if (in.m_nAlign == 1) {
    uLeft = a.right - out.m_cxUnique;
    vLeft = uLeft - gap - out.m_cxValue;
    out.m_rcRowFilter = tagListRect(vLeft - markerW, top, vLeft + out.m_cxValue, bottom);
  } else if (in.m_nAlign == 2) {
    const int32_t group = out.m_cxValue + gap + out.m_cxUnique;
    vLeft = a.left + std::max(0, (a.Width() - group) / 2);
    uLeft = vLeft + out.m_cxValue + gap;
    out.m_rcRowFilter = tagListRect(vLeft - markerW, top, vLeft + out.m_cxValue, bottom);
  } else {
    vLeft = a.left;
    // The marker goes right of the value; the unique text follows, a pixel
    // apart, pulled back over the marker's own spacing.
    uLeft = vLeft + out.m_cxValue + int32_t(s) + 1 + (marker ? markerW - int32_t(6 * s) : 0);
    out.m_rcRowFilter = tagListRect(vLeft, top, vLeft + out.m_cxValue + markerW, bottom);
  }
  if (value) out.m_rcValue = tagListRect(vLeft, top, vLeft + out.m_cxValue, bottom);
  if (unique) out.m_rcUnique = tagListRect(uLeft, top, uLeft + out.m_cxUnique, bottom);
  out.m_rcValue.IntersectWith(a);
  out.m_rcUnique.IntersectWith(a);
  if (value) out.m_rcRowFilter.IntersectWith(a);
  else out.m_rcRowFilter.SetEmpty();
  out.m_nNeededWidth = markerW + (marker && in.m_nAlign == 0 ? int32_t(s) + 1 - int32_t(6 * s) : 0) + gap +
                       out.m_cxUnique + out.m_cxValue;
}

}  // namespace listlayout
