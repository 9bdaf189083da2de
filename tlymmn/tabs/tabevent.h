// The private messages of the tab controls as one typed event: the message
// number and its two arguments, with the handler's answer. A page travels as
// a IOstrelTabpg*, a log pane as a CWndOstrelLogTask*.
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "platform/msgqueue.h"

class COstrelTabEvent : public wxEvent {
 public:
  // Attention wanted and cleared: wParam the log pane, lParam its page.
  static constexpr uint32_t WM_REQUIRE_ATTENTION = plt::WM_APP + 0x3FA;
  static constexpr uint32_t WM_RESET_ATTENTION = plt::WM_APP + 0x3FB;
  // A popup menu closed: wParam the window it was opened for.
  static constexpr uint32_t WM_POPUP_CLOSED = plt::WM_APP + 0x516;
  // A comparison view's current item page changed: wParam the view.
  static constexpr uint32_t WM_CUR_ITEM_CHANGED = plt::WM_APP + 0x51C;
  // A page's row filter was set elsewhere: wParam the page.
  static constexpr uint32_t WM_REFRESH_SEARCH = plt::WM_APP + 0x58F;

  COstrelTabEvent(uint32_t msg, void* wParam, void* lParam);
  wxEvent* Clone() const override { return new COstrelTabEvent(*this); }
  uint32_t GetMsg() const { return m_nMsg; }
  void* GetWParam() const { return m_wParam; }
  void* GetLParam() const { return m_lParam; }
  void SetResult(int result) { m_nResult = result; }
  int GetResult() const { return m_nResult; }

 private:
  uint32_t m_nMsg;
  void* m_wParam;
  void* m_lParam;
  int m_nResult = 0;
};

wxDECLARE_EVENT(TLYEVT_TAB_MSG, COstrelTabEvent);

// Handles the message now (as a sent message) and gives the answer; -1 when
// the window does not take it.
int SendTabMsg(wxWindow* wnd, uint32_t msg, void* wParam, void* lParam);
// Queues the message for the window's next event pass.
void PostTabMsg(wxWindow* wnd, uint32_t msg, void* wParam, void* lParam);
