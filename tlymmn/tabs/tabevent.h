// The private messages of the tab controls as one typed event: the message
// number, its arguments as their own types, and the handler's answer. Each
// message reads only its own arguments: the others read as null.
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "platform/msgqueue.h"

class CWndOstrelLog;
class CWndOstrelLogTask;
class IOstrelTabpg;
class wxWindow;

// What an attention notice names as it goes up from a log pane to the main
// tab: the pane, the same pane as a task's log when it is one (the main tab
// finds its tab by the task log), and, once a page has passed it on, the
// page that holds it.
struct tagTabAttention {
  CWndOstrelLog* pane = nullptr;
  CWndOstrelLogTask* task = nullptr;
  IOstrelTabpg* page = nullptr;
};

class COstrelTabEvent : public wxEvent {
 public:
  // Attention wanted and cleared (tagTabAttention).
  static constexpr uint32_t WM_REQUIRE_ATTENTION = plt::WM_APP + 0x3FA;
  static constexpr uint32_t WM_RESET_ATTENTION = plt::WM_APP + 0x3FB;
  // A popup menu closed: the window it was opened for.
  static constexpr uint32_t WM_POPUP_CLOSED = plt::WM_APP + 0x516;
  // A comparison view's current item page changed: the view.
  static constexpr uint32_t WM_CUR_ITEM_CHANGED = plt::WM_APP + 0x51C;
  // A page's row filter was set elsewhere: the page.
  static constexpr uint32_t WM_REFRESH_SEARCH = plt::WM_APP + 0x58F;

  COstrelTabEvent(uint32_t msg, const tagTabAttention& attention);
  COstrelTabEvent(uint32_t msg, wxWindow* wnd);
  COstrelTabEvent(uint32_t msg, IOstrelTabpg* page);
  wxEvent* Clone() const override { return new COstrelTabEvent(*this); }
  uint32_t GetMsg() const { return m_nMsg; }
  // The attention notice's arguments; null for another message.
  const tagTabAttention* GetAttention() const { return IsAttention(m_nMsg) ? &m_attention : nullptr; }
  // The window of a popup-closed or current-item message; null otherwise.
  wxWindow* GetWnd() const { return m_nMsg == WM_POPUP_CLOSED || m_nMsg == WM_CUR_ITEM_CHANGED ? m_pWnd : nullptr; }
  // The page of a refresh-search message; null otherwise.
  IOstrelTabpg* GetPage() const { return m_nMsg == WM_REFRESH_SEARCH ? m_pPage : nullptr; }
  void SetResult(int result) { m_nResult = result; }
  int GetResult() const { return m_nResult; }

  static bool IsAttention(uint32_t msg) { return msg == WM_REQUIRE_ATTENTION || msg == WM_RESET_ATTENTION; }

 private:
  uint32_t m_nMsg;
  tagTabAttention m_attention;
  wxWindow* m_pWnd = nullptr;
  IOstrelTabpg* m_pPage = nullptr;
  int m_nResult = 0;
};

wxDECLARE_EVENT(TLYEVT_TAB_MSG, COstrelTabEvent);

// Handles the message now (as a sent message) and gives the answer; -1 when
// the window does not take it.
int SendTabMsg(wxWindow* wnd, const COstrelTabEvent& event);
// Queues the message for the window's next event pass.
void PostTabMsg(wxWindow* wnd, const COstrelTabEvent& event);
