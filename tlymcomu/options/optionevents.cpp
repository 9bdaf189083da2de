/*
 * Defines the option event types and delivers a change from a page either to the main window's
 * handlers, which have run by the time SendToMainWnd returns, or to that window's descendants.
 */
#include "tlymcomu/options/optionevents.h"

#include <wx/window.h>

#include "qvcomu/helpers/qvoptionevent.h"
#include "qvcomu/helpers/qvuievent.h"

wxDEFINE_EVENT(TLYEVT_OPTION_APPLY, COptionApplyEvent);
wxDEFINE_EVENT(TLYEVT_MRU_SIZE_DBMS_CMP, COptionChangedEvent);
wxDEFINE_EVENT(TLYEVT_MRU_SIZE_DBMS_CMP_CLOSED, COptionChangedEvent);
wxDEFINE_EVENT(TLYEVT_MRU_SIZE_CREATED_FILE, COptionChangedEvent);
wxDEFINE_EVENT(TLYEVT_DISPLAY_SCHEME, COptionChangedEvent);
wxDEFINE_EVENT(TLYEVT_COUNTER_DISPLAY, COptionChangedEvent);

COptionApplyEvent::COptionApplyEvent() : wxEvent(0, TLYEVT_OPTION_APPLY) {}

COptionChangedEvent::COptionChangedEvent(wxEventType type, uint32_t value) : wxEvent(0, type), m_nValue(value) {}

// wxWidgets numbers event types at run time, so they cannot be switch labels and are compared in
// turn; a type not listed here, such as TLYEVT_OPTION_APPLY, gives 0.
uint32_t COptionChangedEvent::GetMessage() const {
  const wxEventType t = GetEventType();
  if (t == TLYEVT_MRU_SIZE_DBMS_CMP) return WM_MRU_SIZE_DBMS_CMP;
  if (t == TLYEVT_MRU_SIZE_DBMS_CMP_CLOSED) return WM_MRU_SIZE_DBMS_CMP_CLOSED;
  if (t == TLYEVT_MRU_SIZE_CREATED_FILE) return WM_MRU_SIZE_CREATED_FILE;
  if (t == TLYEVT_DISPLAY_SCHEME) return WM_DISPLAY_SCHEME;
  if (t == TLYEVT_COUNTER_DISPLAY) return WM_COUNTER_DISPLAY;
  return 0;
}

void SendToMainWnd(wxEvent& event) {
  wxWindow* main = QVGetMainWnd();
  if (!main) return;
  event.SetEventObject(main);
  main->GetEventHandler()->SafelyProcessEvent(event);
}

void SendToMainWndDescendants(const wxEvent& event) { QVSendToDescendants(QVGetMainWnd(), event); }
