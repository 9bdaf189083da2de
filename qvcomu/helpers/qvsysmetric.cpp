#include "qvcomu/helpers/qvsysmetric.h"

#include <wx/control.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"

double QVImageScale(const wxWindow* wnd) {
  return CQVDpiInfo(wnd).getScaleFactor() / CQVDpiInfo::getToolkitScale(wnd);
}

double QVTextScale(const wxWindow* wnd) {
  return CQVDpiInfo(wnd).getTextScaleFactor() / CQVDpiInfo::getToolkitScale(wnd);
}

int QVScaleText(const wxWindow* wnd, int n) { return int(n * QVTextScale(wnd)); }

int QVGetSystemMetric(QVMetric metric, const wxWindow* wnd) {
  switch (metric) {
    case QVMetric::VScrollCx:
    case QVMetric::HScrollCy: {
      // The toolkit's scroll bars are already in window pixels.
      const int n = wxSystemSettings::GetMetric(metric == QVMetric::VScrollCx ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y,
                                                wnd);
      return n > 0 ? n : std::max(1, QVScaleText(wnd, 17));
    }
    // The classic edge (two pixels at 96 DPI) and border (one): the toolkit
    // draws neither, but the controls' layouts are made of them.
    case QVMetric::EdgeCx:
    case QVMetric::EdgeCy: return std::max(1, QVScaleText(wnd, 2));
    case QVMetric::BorderCx:
    case QVMetric::BorderCy: return std::max(1, QVScaleText(wnd, 1));
  }
  return 1;
}

namespace {

// A window with both scroll bars that asks the toolkit what it needs.
class CScrollBarsProbe : public wxControl {
 public:
  wxSize Least() { return GTKGetPreferredSize(GetHandle()); }
};

}  // namespace

wxSize QVScrollBarsLeastSize(wxWindow* parent) {
  // Only the toolkit knows the theme's bars and whether they float: a window
  // made hidden (never placed) and measured once. The size is in window
  // pixels already.
  static wxSize least;
  if (least.x <= 0 && parent) {
    auto* probe = new CScrollBarsProbe;
    probe->Hide();
    if (probe->Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxBORDER_NONE))
      least = probe->Least();
    probe->Destroy();
  }
  return {std::max(least.x, 1), std::max(least.y, 1)};
}

QVCOLORREF QVGetSysColorRef(wxSystemColour colour) { return QVColorRef(wxSystemSettings::GetColour(colour)); }
