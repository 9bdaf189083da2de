/*
 * Walks the window tree depth first, delivering an event to each descendant.
 */
#include "qvcomu/helpers/qvoptionevent.h"

#include <wx/window.h>

#include <memory>

wxDEFINE_EVENT(QVEVT_INHERIT_FORMAT, CQVInheritFormatEvent);

CQVInheritFormatEvent::CQVInheritFormatEvent() : wxEvent(0, QVEVT_INHERIT_FORMAT) {}

void QVSendToDescendants(wxWindow* root, const wxEvent& event) {
  if (!root) return;
  for (wxWindow* child : root->GetChildren()) {
    // A fresh copy per window keeps one handler's changes from reaching the next.
    std::unique_ptr<wxEvent> copy(event.Clone());
    copy->SetEventObject(child);
    child->GetEventHandler()->SafelyProcessEvent(*copy);
    QVSendToDescendants(child, event);
  }
}
