// Option changes that every window below the main window hears: the display
// format of inherited values changed.
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "platform/msgqueue.h"

class wxWindow;

class CQVInheritFormatEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_INHERIT_FORMAT = plt::WM_APP + 0x44F;

  CQVInheritFormatEvent();
  wxEvent* Clone() const override { return new CQVInheritFormatEvent(*this); }
};

wxDECLARE_EVENT(QVEVT_INHERIT_FORMAT, CQVInheritFormatEvent);

// Hands a copy of the event to every descendant of the window (not to the
// window itself), parents before their children.
void QVSendToDescendants(wxWindow* root, const wxEvent& event);
