/*
 * Builds the tab messages and delivers them to a window, either at once with an answer or through
 * its event queue.
 */
#include "tlymmn/tabs/tabevent.h"

#include <wx/window.h>

wxDEFINE_EVENT(TLYEVT_TAB_MSG, COstrelTabEvent);

COstrelTabEvent::COstrelTabEvent(uint32_t msg, const tagTabAttention& attention)
    : wxEvent(0, TLYEVT_TAB_MSG), m_nMsg(msg), m_attention(attention) {}

COstrelTabEvent::COstrelTabEvent(uint32_t msg, wxWindow* wnd)
    : wxEvent(0, TLYEVT_TAB_MSG), m_nMsg(msg), m_pWnd(wnd) {}

COstrelTabEvent::COstrelTabEvent(uint32_t msg, IOstrelTabpg* page)
    : wxEvent(0, TLYEVT_TAB_MSG), m_nMsg(msg), m_pPage(page) {}

int SendTabMsg(wxWindow* wnd, const COstrelTabEvent& message) {
  if (!wnd) return -1;
  COstrelTabEvent event(message);
  event.SetEventObject(wnd);
  // The preset -1 stays when no handler sets a result, which tells an untaken message from an
  // answer of 0.
  event.SetResult(-1);
  wnd->GetEventHandler()->ProcessEvent(event);
  return event.GetResult();
}

void PostTabMsg(wxWindow* wnd, const COstrelTabEvent& message) {
  if (!wnd) return;
  // QueueEvent takes ownership of this heap copy, so it must not be deleted here.
  auto* event = new COstrelTabEvent(message);
  event->SetEventObject(wnd);
  wnd->GetEventHandler()->QueueEvent(event);
}
