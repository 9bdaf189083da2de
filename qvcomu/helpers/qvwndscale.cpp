/*
 * Divides the DPI factors by the toolkit's own scale, so that nothing is scaled twice, and
 * truncates the resulting lengths.
 */
#include "qvcomu/helpers/qvwndscale.h"

#include <algorithm>

#include "qvcom/ui/qvdpi.h"

double QVWndTextScale(const wxWindow* wnd) {
  return CQVDpiInfo(wnd).getTextScaleFactor() / CQVDpiInfo::getToolkitScale(wnd);
}

double QVWndImageScale(const wxWindow* wnd) {
  return CQVDpiInfo(wnd).getScaleFactor() / CQVDpiInfo::getToolkitScale(wnd);
}

int QVWndScaleText(const wxWindow* wnd, double n) { return int(n * QVWndTextScale(wnd)); }

int QVWndScaleImage(const wxWindow* wnd, double n) { return int(n * QVWndImageScale(wnd)); }

// Truncation can lose a pixel on the way back: at scale 1.25, 5 becomes 6, and 6 returns as 4.
int QVWndScaleTextToBase(const wxWindow* wnd, int n) { return int(n / QVWndTextScale(wnd)); }

int QVWndEdge(const wxWindow* wnd) { return std::max(1, QVWndScaleText(wnd, 2)); }
