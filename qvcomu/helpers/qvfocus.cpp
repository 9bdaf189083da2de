#include "qvcomu/helpers/qvfocus.h"

// The window first: the weak reference's header needs the toolkit's
// definitions it brings.
#include <wx/window.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

namespace {

// Sees every event before its window does. A window can hold the focus
// without ever having been sent a focus event (one focused while its frame
// was not active), so besides the focus events the watch notes the focused
// window whenever any other event passes.
class FocusWatch : public wxEventFilter {
 public:
  FocusWatch() { wxEvtHandler::AddFilter(this); }
  ~FocusWatch() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SET_FOCUS) Track(wxDynamicCast(event.GetEventObject(), wxWindow));
    else if (type != wxEVT_KILL_FOCUS) Track(wxWindow::FindFocus());
    return Event_Skip;
  }
  wxWindow* GetPrevious() const { return m_previous.get(); }

 private:
  void Track(wxWindow* now) {
    if (!now || now == m_current.get()) return;
    m_previous = m_current.get();
    m_current = now;
  }

  wxWeakRef<wxWindow> m_current;
  wxWeakRef<wxWindow> m_previous;
};

FocusWatch& Watch() {
  static FocusWatch watch;
  return watch;
}

}  // namespace

void QVWatchFocus() { Watch(); }

wxWindow* QVGetPreviousFocus() { return Watch().GetPrevious(); }
