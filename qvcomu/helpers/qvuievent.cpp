/*
 * Defines the event types and constructors of the controls' notifications, and the ways to deliver
 * them. A control builds an event, passes it to QVSendToParent, and can read an answer from the
 * same object afterwards, because the handlers have run by then. QVNotifyPopupWnd addresses the
 * main window instead.
 */
#include "qvcomu/helpers/qvuievent.h"

#include <wx/app.h>
#include <wx/window.h>

wxDEFINE_EVENT(QVEVT_POPUP_MENU, CQVPopupMenuEvent);
wxDEFINE_EVENT(QVEVT_POPUP_WND, CQVPopupWndEvent);
wxDEFINE_EVENT(QVEVT_CB_EDIT_END, CQVComboEditEndEvent);
wxDEFINE_EVENT(QVEVT_CB_DESIRED_HEIGHT, CQVDesiredHeightEvent);
wxDEFINE_EVENT(QVEVT_CB_CLOSE_EDIT, CQVCloseEditEvent);
wxDEFINE_EVENT(QVEVT_ELLIPSIS_CLICK, CQVNotifyEvent);
wxDEFINE_EVENT(QVEVT_SEARCH_CLOSE, CQVNotifyEvent);
wxDEFINE_EVENT(QVEVT_SEARCH_TARGET, CQVNotifyEvent);
wxDEFINE_EVENT(QVEVT_SPLITTER_MOVED, CQVSplitterEvent);
wxDEFINE_EVENT(QVEVT_BUSY_BEGIN, CQVBusyEvent);
wxDEFINE_EVENT(QVEVT_BUSY_END, CQVBusyEvent);

// A null sender is allowed: the event then has id 0 and no event object. The other constructors
// that take a window do the same.
CQVPopupMenuEvent::CQVPopupMenuEvent(wxWindow* sender, wxMenu* menu, const wxPoint& point)
    : wxEvent(sender ? sender->GetId() : 0, QVEVT_POPUP_MENU), m_pSender(sender), m_pMenu(menu), m_point(point) {
  SetEventObject(sender);
}

CQVSplitterEvent::CQVSplitterEvent(wxWindow* bar, int position)
    : wxEvent(bar ? bar->GetId() : 0, QVEVT_SPLITTER_MOVED), m_pBar(bar), m_nPosition(position) {
  SetEventObject(bar);
}

CQVBusyEvent::CQVBusyEvent(wxEventType type, wxWindow* wnd) : wxEvent(wnd ? wnd->GetId() : 0, type), m_pWnd(wnd) {
  SetEventObject(wnd);
}

CQVPopupWndEvent::CQVPopupWndEvent(wxWindow* wnd) : wxEvent(wnd ? wnd->GetId() : 0, QVEVT_POPUP_WND), m_pWnd(wnd) {
  SetEventObject(wnd);
}

CQVComboEditEndEvent::CQVComboEditEndEvent(wxWindow* combo, int key)
    : CQVResultEvent(combo ? combo->GetId() : 0, QVEVT_CB_EDIT_END), m_pCombo(combo), m_nKey(key) {
  SetEventObject(combo);
}

CQVDesiredHeightEvent::CQVDesiredHeightEvent(wxWindow* combo)
    : wxEvent(combo ? combo->GetId() : 0, QVEVT_CB_DESIRED_HEIGHT) {
  SetEventObject(combo);
}

// Carries no window, so its id is 0; the answer stays 0 unless a handler sets one.
CQVCloseEditEvent::CQVCloseEditEvent() : CQVResultEvent(0, QVEVT_CB_CLOSE_EDIT) {}

CQVNotifyEvent::CQVNotifyEvent(wxEventType type, wxWindow* sender, uint32_t code)
    : wxEvent(sender ? sender->GetId() : 0, type), m_pSender(sender), m_nCode(code) {
  SetEventObject(sender);
}

// SafelyProcessEvent also deals with exceptions from the handlers, so they do not unwind through
// the control that sent the event.
bool QVSendToParent(wxWindow* parent, wxEvent& event) {
  if (!parent) return false;
  // Not a command event: it stays with the parent, as a message sent to it would.
  return parent->GetEventHandler()->SafelyProcessEvent(event);
}

wxWindow* QVGetMainWnd() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

void QVNotifyPopupWnd(wxWindow* wnd) {
  wxWindow* main = QVGetMainWnd();
  if (!main) return;
  CQVPopupWndEvent event(wnd);
  // Sending at once lets the main window know the window before its menu opens. AddPendingEvent
  // queues a clone, so the local event may go out of scope.
  if (wnd) main->GetEventHandler()->SafelyProcessEvent(event);
  else main->GetEventHandler()->AddPendingEvent(event);
}
