// What a window shows: its client area read from the display, in device
// pixels, with the popups over it (drag feedback, drop-down lists) laid on
// top, as reading the window's own pixels does not show windows of that kind.
#pragma once

#include <wx/image.h>

class wxWindow;

wxImage QVCaptureClient(wxWindow* wnd);
// A top-level window whole, as the display shows it: with its menu bar and
// status bar, which lie outside its client area. The window must lie on the
// display.
wxImage QVCaptureWindow(wxWindow* wnd);
