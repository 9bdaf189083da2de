// What the options dialog and its pages tell other windows: the apply request
// to a page (answered at once with a result), and the changes the main window
// and its descendants act on.
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "platform/msgqueue.h"

class wxWindow;

// Store the page's pending changes. The page sets a result: 0 or more for
// success, negative when it failed and left its message in the message hub.
class COptionApplyEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_OPTION_APPLY = plt::WM_APP + 0x5B3;

  COptionApplyEvent();
  wxEvent* Clone() const override { return new COptionApplyEvent(*this); }
  intptr_t GetResult() const { return m_nResult; }
  void SetResult(intptr_t result) { m_nResult = result; }

 private:
  intptr_t m_nResult = 0;
};

// An option changed; the value (a list size) travels in GetValue.
class COptionChangedEvent : public wxEvent {
 public:
  // To the main window: the new sizes of the recent-item lists.
  static constexpr uint32_t WM_MRU_SIZE_DBMS_CMP = plt::WM_APP + 0x546;
  static constexpr uint32_t WM_MRU_SIZE_DBMS_CMP_CLOSED = plt::WM_APP + 0x547;
  static constexpr uint32_t WM_MRU_SIZE_CREATED_FILE = plt::WM_APP + 0x548;
  // To the main window: hatch styles, grid lines or object names changed.
  static constexpr uint32_t WM_DISPLAY_SCHEME = plt::WM_APP + 0x54B;
  // To every descendant of the main window: how counters are shown changed.
  static constexpr uint32_t WM_COUNTER_DISPLAY = plt::WM_APP + 0x54C;

  COptionChangedEvent(wxEventType type, uint32_t value = 0);
  wxEvent* Clone() const override { return new COptionChangedEvent(*this); }
  uint32_t GetValue() const { return m_nValue; }
  // The message number of the event type (WM_MRU_SIZE_DBMS_CMP, ...).
  uint32_t GetMessage() const;

 private:
  uint32_t m_nValue;
};

wxDECLARE_EVENT(TLYEVT_OPTION_APPLY, COptionApplyEvent);
wxDECLARE_EVENT(TLYEVT_MRU_SIZE_DBMS_CMP, COptionChangedEvent);
wxDECLARE_EVENT(TLYEVT_MRU_SIZE_DBMS_CMP_CLOSED, COptionChangedEvent);
wxDECLARE_EVENT(TLYEVT_MRU_SIZE_CREATED_FILE, COptionChangedEvent);
wxDECLARE_EVENT(TLYEVT_DISPLAY_SCHEME, COptionChangedEvent);
wxDECLARE_EVENT(TLYEVT_COUNTER_DISPLAY, COptionChangedEvent);

// Hands the event to the main window's own handlers at once; nothing happens
// without a main window.
void SendToMainWnd(wxEvent& event);
// Hands a copy of the event to every descendant of the main window.
void SendToMainWndDescendants(const wxEvent& event);
