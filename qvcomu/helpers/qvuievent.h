// The notifications the shared controls give their parents. Each is a typed
// event handled at once by the parent alone (it does not travel further up),
// so that the parent can act before the control goes on: adjust a menu before
// it opens, move the panes of a splitter that was dropped.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>

#include "platform/msgqueue.h"

class wxMenu;
class wxWindow;

// A control is about to open a context menu; the parent may remove, add,
// check or disable its items. The answer is ignored.
class CQVPopupMenuEvent : public wxEvent {
 public:
  static constexpr uint32_t CODE = plt::WM_APP + 0x3EA;

  CQVPopupMenuEvent(wxWindow* sender, wxMenu* menu, const wxPoint& point);
  wxEvent* Clone() const override { return new CQVPopupMenuEvent(*this); }

  wxWindow* GetSender() const { return m_pSender; }
  int GetSenderId() const { return GetId(); }
  uint32_t GetCode() const { return CODE; }
  wxMenu* GetMenu() const { return m_pMenu; }
  // Where the menu opens, in screen coordinates.
  const wxPoint& GetPoint() const { return m_point; }

 private:
  wxWindow* m_pSender;
  wxMenu* m_pMenu;
  wxPoint m_point;
};

// A splitter bar was dragged to a new place; the parent moves its panes and
// the bar.
class CQVSplitterEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_SPLITTER_MOVED = plt::WM_APP + 0x3E8;
  static constexpr uint32_t CODE = 0x83E8;

  CQVSplitterEvent(wxWindow* bar, int position);
  wxEvent* Clone() const override { return new CQVSplitterEvent(*this); }

  wxWindow* GetBar() const { return m_pBar; }
  uint32_t GetCode() const { return CODE; }
  // The bar's new left edge (a vertical bar) or top edge (a horizontal bar)
  // in the parent's client coordinates.
  int GetPosition() const { return m_nPosition; }

 private:
  wxWindow* m_pBar;
  int m_nPosition;
};

// A window begins or ends work that keeps it busy.
class CQVBusyEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_BUSY_BEGIN = plt::WM_APP + 0x44D;
  static constexpr uint32_t WM_BUSY_END = plt::WM_APP + 0x44E;

  CQVBusyEvent(wxEventType type, wxWindow* wnd);
  wxEvent* Clone() const override { return new CQVBusyEvent(*this); }
  wxWindow* GetWnd() const { return m_pWnd; }

 private:
  wxWindow* m_pWnd;
};

wxDECLARE_EVENT(QVEVT_POPUP_MENU, CQVPopupMenuEvent);
wxDECLARE_EVENT(QVEVT_SPLITTER_MOVED, CQVSplitterEvent);
wxDECLARE_EVENT(QVEVT_BUSY_BEGIN, CQVBusyEvent);
wxDECLARE_EVENT(QVEVT_BUSY_END, CQVBusyEvent);

// Hands the event to the parent's own handlers at once; false when there is
// no parent or none handled it.
bool QVSendToParent(wxWindow* parent, wxEvent& event);
