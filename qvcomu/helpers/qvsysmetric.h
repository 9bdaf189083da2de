// The system's sizes of window parts (edges, borders, scroll bars) and the
// DPI scales, as lengths in a window's own coordinates: a length designed at
// 96 DPI becomes the window's DPI's length, less what the toolkit already
// scales by itself.
#pragma once

#include <wx/gdicmn.h>
#include <wx/settings.h>

#include "qvcom/ui/qvcolor.h"

class wxWindow;

enum class QVMetric { EdgeCx, EdgeCy, BorderCx, BorderCy, VScrollCx, HScrollCy };

// The part's size at the window's DPI (at least 1).
int QVGetSystemMetric(QVMetric metric, const wxWindow* wnd);
// The least size of a window with both scroll bars, in its coordinates: a
// bar's shortest length (the theme's arrows, trough and slider), and the
// other bar's thickness beside it where the bars do not float over the
// window's content. GTK cannot lay out the bars of a smaller window (a
// critical message), whatever the window shows. `parent` hosts the measure
// the first time it is asked for.
wxSize QVScrollBarsLeastSize(wxWindow* parent);
// The DPI's image scale factor (1.0, 1.25, ... 5.0) and text scale (DPI / 96)
// in the window's coordinates.
double QVImageScale(const wxWindow* wnd);
double QVTextScale(const wxWindow* wnd);
// trunc(n × the text scale), in the window's coordinates.
int QVScaleText(const wxWindow* wnd, int n);

// A system colour as a colour reference.
QVCOLORREF QVGetSysColorRef(wxSystemColour colour);
