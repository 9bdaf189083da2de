#include "tlymmn/tabs/tabevent.h"

#include <wx/window.h>

wxDEFINE_EVENT(TLYEVT_TAB_MSG, COstrelTabEvent);

COstrelTabEvent::COstrelTabEvent(uint32_t msg, void* wParam, void* lParam)
    : wxEvent(0, TLYEVT_TAB_MSG), m_nMsg(msg), m_wParam(wParam), m_lParam(lParam) {}

int SendTabMsg(wxWindow* wnd, uint32_t msg, void* wParam, void* lParam) {
  if (!wnd) return -1;
  COstrelTabEvent event(msg, wParam, lParam);
  event.SetEventObject(wnd);
  event.SetResult(-1);
  wnd->GetEventHandler()->ProcessEvent(event);
  return event.GetResult();
}

void PostTabMsg(wxWindow* wnd, uint32_t msg, void* wParam, void* lParam) {
  if (!wnd) return;
  auto* event = new COstrelTabEvent(msg, wParam, lParam);
  event->SetEventObject(wnd);
  wnd->GetEventHandler()->QueueEvent(event);
}
