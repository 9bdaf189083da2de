// The combo box that the edit-value dialog and the property grid host, and
// the two notifications they take from an editable one: editing ended, and
// the height its parent wants it to have.
//
// Only what these windows use of the shared owner-drawn combo box is here,
// on the toolkit's owner-drawn combo box, with the same names. The shared
// combo box takes its place through the aliases at the end of this file.
#pragma once

#include <wx/event.h>
#include <wx/odcombo.h>

#include <cstdint>

#include "platform/msgqueue.h"

// Editing in a combo box ended: Enter or Tab was pressed (the key) or the
// focus left (0). A negative result rejects the text.
class CQVSeamEditEndEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_EDIT_END = plt::WM_APP + 0x3FC;

  CQVSeamEditEndEvent(wxWindow* combo, int key);
  wxEvent* Clone() const override { return new CQVSeamEditEndEvent(*this); }
  wxWindow* GetComboBox() const { return m_pCombo; }
  // WXK_RETURN, WXK_TAB or 0.
  int GetKey() const { return m_nKey; }
  void SetResult(int result) { m_nResult = result; }
  int GetResult() const { return m_nResult; }

 private:
  wxWindow* m_pCombo;
  int m_nKey;
  int m_nResult = 0;
};

// A combo box asks its parent how high it should be: the height of the whole
// control in pixels, -1 (as preset) for its own height.
class CQVSeamDesiredHeightEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_DESIRED_HEIGHT = plt::WM_APP + 0x3FE;

  explicit CQVSeamDesiredHeightEvent(wxWindow* combo);
  wxEvent* Clone() const override { return new CQVSeamDesiredHeightEvent(*this); }
  int GetCtrlId() const { return GetId(); }
  void SetHeight(int height) { m_nHeight = height; }
  int GetHeight() const { return m_nHeight; }

 private:
  int m_nHeight = -1;
};

wxDECLARE_EVENT(QVEVT_SEAM_EDIT_END, CQVSeamEditEndEvent);
wxDECLARE_EVENT(QVEVT_SEAM_DESIRED_HEIGHT, CQVSeamDesiredHeightEvent);

// An owner-drawn combo box: a drop-down list with wxCB_READONLY, editable
// otherwise. An editable one tells its parent when editing ends (Enter, Tab,
// the focus leaving with the text changed); the parent's negative answer
// rejects the text (Tab then keeps the focus). A choice from the list is not
// typing: it leaves the edit field unchanged-marked.
class CQVSeamComboBox : public wxOwnerDrawnComboBox {
 public:
  CQVSeamComboBox();

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  bool IsDropDownList() const { return HasFlag(wxCB_READONLY); }
  bool IsEditable() const { return !IsDropDownList(); }
  // The toolkit paints the closed face here; kept for the callers' sake.
  void SetDefaultPaint(bool on) { m_bDefaultPaint = on; }
  bool IsDefaultPaint() const { return m_bDefaultPaint; }

  // For an editable box whose text was changed: the edit end (key 0) and
  // the parent's result; else 0.
  int AcceptText();
  // Sends the edit end with the key; the parent's result.
  int NotifyParentEditEnd(int key);
  bool IsNotifying() const { return m_bNotifying; }
  // The parent's answer to the desired-height question; -1 without a parent.
  int GetDesiredHeight();

 private:
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  void OnSelChange(wxCommandEvent& event);

  bool m_bDefaultPaint = true;
  bool m_bNotifying = false;
};

// What the dialogs and the property grid name. The shared combo box replaces
// the stand-in here: QVComboBox = CQVComboBox, QVComboBoxGrid =
// CQVComboBoxGrid, the events CQVComboEditEndEvent and CQVDesiredHeightEvent
// with QVEVT_CB_EDIT_END and QVEVT_CB_DESIRED_HEIGHT.
using QVComboBox = CQVSeamComboBox;
using QVComboBoxGrid = CQVSeamComboBox;
using QVComboEditEndEvent = CQVSeamEditEndEvent;
using QVComboDesiredHeightEvent = CQVSeamDesiredHeightEvent;
inline const wxEventTypeTag<QVComboEditEndEvent>& QVEVT_COMBO_EDIT_END = QVEVT_SEAM_EDIT_END;
inline const wxEventTypeTag<QVComboDesiredHeightEvent>& QVEVT_COMBO_DESIRED_HEIGHT = QVEVT_SEAM_DESIRED_HEIGHT;
