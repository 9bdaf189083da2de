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

// The window whose popup menu is open: its commands go to that window first.
// Sent to the main window before a control tracks such a menu (with the
// window) and posted after it (with none).
class CQVPopupWndEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_POPUP_WND = plt::WM_APP + 0x3EE;

  explicit CQVPopupWndEvent(wxWindow* wnd);
  wxEvent* Clone() const override { return new CQVPopupWndEvent(*this); }
  // Null once the menu has closed.
  wxWindow* GetWnd() const { return m_pWnd; }

 private:
  wxWindow* m_pWnd;
};

// The result a parent gives a notification, as the answer of a sent message.
class CQVResultEvent : public wxEvent {
 public:
  using wxEvent::wxEvent;
  void SetResult(int result) { m_nResult = result; }
  int GetResult() const { return m_nResult; }

 private:
  int m_nResult = 0;
};

// Editing in a combo box ended: Enter or Tab was pressed (the key), the focus
// left (0), or the list that hosts the box asked it to close. A negative
// result rejects the text.
class CQVComboEditEndEvent : public CQVResultEvent {
 public:
  static constexpr uint32_t WM_EDIT_END = plt::WM_APP + 0x3FC;

  CQVComboEditEndEvent(wxWindow* combo, int key);
  wxEvent* Clone() const override { return new CQVComboEditEndEvent(*this); }
  wxWindow* GetComboBox() const { return m_pCombo; }
  // WXK_RETURN, WXK_TAB or 0.
  int GetKey() const { return m_nKey; }

 private:
  wxWindow* m_pCombo;
  int m_nKey;
};

// A combo box asks its parent how high it should be; the answer is the
// height of the whole control in pixels, -1 (as preset) for its own height.
class CQVDesiredHeightEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_DESIRED_HEIGHT = plt::WM_APP + 0x3FE;

  explicit CQVDesiredHeightEvent(wxWindow* combo);
  wxEvent* Clone() const override { return new CQVDesiredHeightEvent(*this); }
  int GetCtrlId() const { return GetId(); }
  void SetHeight(int height) { m_nHeight = height; }
  int GetHeight() const { return m_nHeight; }

 private:
  int m_nHeight = -1;
};

// The list that hosts an in-place combo box asks it to end editing; the
// result is the one its parent gave the edit end.
class CQVCloseEditEvent : public CQVResultEvent {
 public:
  static constexpr uint32_t WM_CLOSE_EDIT = plt::WM_APP + 0x3FD;

  CQVCloseEditEvent();
  wxEvent* Clone() const override { return new CQVCloseEditEvent(*this); }
};

// Notifications of the edit controls to their parents, by code: the "..."
// button was clicked, the search is to close (Escape), the search target
// changed.
class CQVNotifyEvent : public wxEvent {
 public:
  static constexpr uint32_t CODE_ELLIPSIS_CLICK = 33769;  // 0x83E9
  static constexpr uint32_t CODE_SEARCH_CLOSE = 33771;    // 0x83EB
  static constexpr uint32_t CODE_SEARCH_TARGET = 33772;   // 0x83EC

  CQVNotifyEvent(wxEventType type, wxWindow* sender, uint32_t code);
  wxEvent* Clone() const override { return new CQVNotifyEvent(*this); }
  wxWindow* GetSender() const { return m_pSender; }
  uint32_t GetCode() const { return m_nCode; }

 private:
  wxWindow* m_pSender;
  uint32_t m_nCode;
};

wxDECLARE_EVENT(QVEVT_POPUP_MENU, CQVPopupMenuEvent);
wxDECLARE_EVENT(QVEVT_POPUP_WND, CQVPopupWndEvent);
wxDECLARE_EVENT(QVEVT_CB_EDIT_END, CQVComboEditEndEvent);
wxDECLARE_EVENT(QVEVT_CB_DESIRED_HEIGHT, CQVDesiredHeightEvent);
wxDECLARE_EVENT(QVEVT_CB_CLOSE_EDIT, CQVCloseEditEvent);
wxDECLARE_EVENT(QVEVT_ELLIPSIS_CLICK, CQVNotifyEvent);
wxDECLARE_EVENT(QVEVT_SEARCH_CLOSE, CQVNotifyEvent);
wxDECLARE_EVENT(QVEVT_SEARCH_TARGET, CQVNotifyEvent);
wxDECLARE_EVENT(QVEVT_SPLITTER_MOVED, CQVSplitterEvent);
wxDECLARE_EVENT(QVEVT_BUSY_BEGIN, CQVBusyEvent);
wxDECLARE_EVENT(QVEVT_BUSY_END, CQVBusyEvent);

// Hands the event to the parent's own handlers at once; false when there is
// no parent or none handled it.
bool QVSendToParent(wxWindow* parent, wxEvent& event);

// The application's main window (its top window), or null.
wxWindow* QVGetMainWnd();
// Tells the main window that wnd's popup menu opens (sent at once) or that
// it closed (wnd null: posted, so that the menu's command comes first).
void QVNotifyPopupWnd(wxWindow* wnd);
