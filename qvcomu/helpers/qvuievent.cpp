#include "qvcomu/helpers/qvuievent.h"

#include <wx/window.h>

wxDEFINE_EVENT(QVEVT_POPUP_MENU, CQVPopupMenuEvent);
wxDEFINE_EVENT(QVEVT_SPLITTER_MOVED, CQVSplitterEvent);
wxDEFINE_EVENT(QVEVT_BUSY_BEGIN, CQVBusyEvent);
wxDEFINE_EVENT(QVEVT_BUSY_END, CQVBusyEvent);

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

bool QVSendToParent(wxWindow* parent, wxEvent& event) {
  if (!parent) return false;
  // Not a command event: it stays with the parent, as a message sent to it would.
  return parent->GetEventHandler()->SafelyProcessEvent(event);
}
