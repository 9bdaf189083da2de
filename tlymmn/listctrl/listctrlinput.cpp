// The list's answers to the user: in-place editors, keys, the mouse gestures
// that build a text selection (with scrolling while sweeping past an edge),
// and row selection with its check of which rows may be selected.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>

#include "platform/waitable.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymmn/listctrl/listctrlostrelbase.h"

// ---- in-place editors --------------------------------------------------------------

void CListCtrlOstrelBase::AddSubItemEdit(uint32_t col, wxWindow* editor) {
  // Keeps just the pointer, and a second call for a column replaces the first. The editor stays
  // hidden and below its siblings until OpenEdit places it over a cell.
  m_mapEdits[col] = editor;
  if (editor) {
    editor->Hide();
    editor->Lower();
  }
}

// Stores what moves text between a cell and its editor. SetEditText calls load with (row, column)
// when a cell opens or is refreshed; OnEditEnd calls commit with (key, row, column). Either may be
// empty and is then skipped.
void CListCtrlOstrelBase::SetEditHandlers(uint32_t col, std::function<void(int32_t, int32_t)> load,
                                          std::function<void(int32_t, int32_t, int32_t)> commit) {
  m_mapEditHandlers[col] = {std::move(load), std::move(commit)};
}

wxWindow* CListCtrlOstrelBase::GetEdit(uint32_t col) const {
  auto it = m_mapEdits.find(col);
  return it == m_mapEdits.end() ? nullptr : it->second;
}

// Unlike the lookup by column alone, this one also asks whether the cell may be edited, so a
// column with an editor can still have cells that do not open.
wxWindow* CListCtrlOstrelBase::GetEdit(int32_t row, int32_t col) {
  if (row < 0 || col < 0 || !IsEditable(uint32_t(row), col)) return nullptr;
  return GetEdit(uint32_t(col));
}

// Returns 1 when the cell's editor is open, 0 when it has none. Opening the cell that is already
// open changes nothing, so text being typed is not loaded over. An editor open elsewhere is closed
// first, even if the new cell then turns out to have none.
int32_t CListCtrlOstrelBase::OpenEdit(int32_t row, int32_t col) {
  if (row < 0 || col < 0) return 0;
  if (row == m_nEditItem && col == m_nEditSubItem) return 1;
  if (IsEditOpen()) CloseEdit();
  wxWindow* editor = GetEdit(row, col);
  if (!editor) return 0;
  OnEdit(row, col);
  // The order matters: ResizeEdit returns at once unless a cell is marked open, which SetEdit
  // does, and it must measure the cell after EnsureVisible has scrolled. Focus comes last, when
  // the editor is shown.
  SetEdit(row, col);
  EnsureVisible(row);
  ResizeEdit(editor, true);
  editor->SetFocus();
  return 1;
}

void CListCtrlOstrelBase::SetEdit(int32_t row, int32_t col) {
  m_nEditItem = row;
  m_nEditSubItem = col;
  SetCurrentSubItem(col, 3);
  SetEditText();
}

void CListCtrlOstrelBase::SetEditText() {
  auto it = m_mapEditHandlers.find(uint32_t(m_nEditSubItem));
  if (it != m_mapEditHandlers.end() && it->second.first) it->second.first(m_nEditItem, m_nEditSubItem);
}

void CListCtrlOstrelBase::ResizeEdit(wxWindow* editor, bool show) {
  if (!editor || !IsEditOpen()) return;
  wxRect rc = GetSubItemRect(m_nEditItem, m_nEditSubItem);
  rc.x += 1;
  rc.y += 1;
  rc.width -= 2;
  // Room for a drop-down list below a combo box; a one-line text editor
  // takes its own height.
  const int h = editor->GetBestSize().GetHeight();
  // The height is the larger of the editor's own and the cell's less 1, capped at 200 units scaled
  // for the display. At normal scale a cell height of 20 and a best height of 23 give 23; a best
  // height of 300 gives 200.
  editor->SetSize(rc.x, rc.y, rc.width, std::min(FromDIP(200), std::max(h, rc.height - 1)));
  if (show) editor->Show();
}

void CListCtrlOstrelBase::MoveEdit() {
  if (wxWindow* e = GetEdit()) ResizeEdit(e, false);
}

int32_t CListCtrlOstrelBase::CloseEdit() {
  wxWindow* editor = GetEdit();
  if (editor) {
    // Sent while the cell is still marked open: an editor may answer with CListEditEndMsg, and
    // OnEditEnd would drop that without committing if the indices had been reset already.
    QVSendMsg(editor->GetEventHandler(), CListEditCloseMsg{this});
    editor->Hide();
  }
  m_nEditItem = m_nEditSubItem = -1;
  return editor ? 1 : 0;
}

// Ends the edit: every key but Escape commits, including the 0 an editor reports when it was told
// to close. Returns 0 in all cases.
int32_t CListCtrlOstrelBase::OnEditEnd(wxWindow* editor, int32_t key) {
  if (!IsEditOpen()) return 0;
  wxWindow* open = GetEdit();
  // Copied because the members are reset below, while the row is still needed for the final
  // repaint.
  const int32_t row = m_nEditItem, col = m_nEditSubItem;
  if (key != WXK_ESCAPE) {
    auto it = m_mapEditHandlers.find(uint32_t(col));
    if (it != m_mapEditHandlers.end() && it->second.second) it->second.second(key, row, col);
  }
  if (open) open->Hide();
  (void)editor;
  m_nEditItem = m_nEditSubItem = -1;
  // Enter and Escape bring the keyboard back to the list. After Tab or a close the focus is left
  // alone, so that it can go where the user sent it.
  if (key == WXK_RETURN || key == WXK_ESCAPE) SetFocus();
  UpdateItem(row, UPDATE_NO_REPAINT | UPDATE_KEEP_EDIT);
  return 0;
}

void CListCtrlOstrelBase::OnEditEndEvent(CQVMsgEvent<CListEditEndMsg>& e) {
  e.SetResult(OnEditEnd(e.Args().editor, e.Args().key));
}

// Loads the open editor again after its row changed; -1 stands for all rows. Without an open
// editor, or for another row, it does nothing.
void CListCtrlOstrelBase::RefreshEdit(int32_t row) {
  if (IsEditOpen() && (row == -1 || row == m_nEditItem)) SetEditText();
}

// ---- scrolling -----------------------------------------------------------------------

void CListCtrlOstrelBase::OnScrollWin(wxScrollWinEvent& e) {
  // Translates the wx scroll events into the SB_ codes that the keys and the sweep timer use too,
  // so all of them run through OnHScroll and OnVScroll. An event not listed becomes SB_ENDSCROLL,
  // which moves nothing.
  const wxEventType t = e.GetEventType();
  int32_t code = SB_ENDSCROLL;
  if (t == wxEVT_SCROLLWIN_LINEUP) code = SB_LINEUP;
  else if (t == wxEVT_SCROLLWIN_LINEDOWN) code = SB_LINEDOWN;
  else if (t == wxEVT_SCROLLWIN_PAGEUP) code = SB_PAGEUP;
  else if (t == wxEVT_SCROLLWIN_PAGEDOWN) code = SB_PAGEDOWN;
  else if (t == wxEVT_SCROLLWIN_TOP) code = SB_TOP;
  else if (t == wxEVT_SCROLLWIN_BOTTOM) code = SB_BOTTOM;
  else if (t == wxEVT_SCROLLWIN_THUMBTRACK) code = SB_THUMBTRACK;
  else if (t == wxEVT_SCROLLWIN_THUMBRELEASE) code = SB_THUMBPOSITION;
  if (e.GetOrientation() == wxHORIZONTAL) OnHScroll(code, e.GetPosition());
  else OnVScroll(code, e.GetPosition());
}

void CListCtrlOstrelBase::OnMouseWheel(wxMouseEvent& e) {
  // Just the direction of the wheel counts: each event moves three rows, whatever its rotation.
  const int32_t lines = e.GetWheelRotation() > 0 ? -3 : 3;
  ScrollToRow(m_nTopRow + lines);
  OnVScrollEx();
}

// Targets go to ScrollToRow unbounded: a line up at top row 0 asks for -1, and SB_BOTTOM asks for
// m_nItemCount, one past the last row.
void CListCtrlOstrelBase::OnVScroll(int32_t code, int32_t position) {
  const int32_t page = std::max(1, GetCountPerPage());
  switch (code) {
    case SB_LINEUP: ScrollToRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: ScrollToRow(m_nTopRow + 1); break;
    case SB_PAGEUP: ScrollToRow(m_nTopRow - page); break;
    case SB_PAGEDOWN: ScrollToRow(m_nTopRow + page); break;
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(m_nItemCount); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToRow(position); break;
    default: break;
  }
  OnVScrollEx();
}

void CListCtrlOstrelBase::StepCurrentColumn(int32_t delta) {
  const int32_t n = GetColumnCount();
  if (n <= 0 || m_nCurrentSubItem < 0) return;
  // The clamp makes a step at either end stay on the first or last column. Without a current
  // column the method has returned before this.
  SetCurrentSubItem(std::clamp(m_nCurrentSubItem + delta, 0, n - 1), 0);
}

// Line steps and the two ends move the current column rather than a number of pixels. Page steps
// scroll by the visible width, and the thumb goes to a pixel position without touching the current
// column.
void CListCtrlOstrelBase::OnHScroll(int32_t code, int32_t position) {
  const int32_t view = std::max(1, GetRowsArea().GetWidth());
  switch (code) {
    case SB_LINEUP: StepCurrentColumn(-1); break;
    case SB_LINEDOWN: StepCurrentColumn(1); break;
    case SB_PAGEUP:
    case SB_PAGEDOWN: {
      ScrollToX(m_nScrollX + (code == SB_PAGEUP ? -view : view));
      // Read after the scroll, so the current column follows the view to the first column now
      // visible.
      const int32_t first = GetFirstVisibleColumn();
      if (first >= 0 && first != m_nCurrentSubItem) SetCurrentSubItem(first, 1);
      break;
    }
    case SB_TOP:
      if (m_nCurrentSubItem >= 0 && GetColumnCount() > 0) SetCurrentSubItem(0, 0);
      break;
    case SB_BOTTOM:
      if (m_nCurrentSubItem >= 0 && GetColumnCount() > 0) SetCurrentSubItem(GetColumnCount() - 1, 0);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollToX(position); break;
    default: break;
  }
  OnHScrollEx();
}

// The editor is a window of its own over the cell, so it must be moved after each horizontal
// scroll, and its cell and header are updated with it.
void CListCtrlOstrelBase::OnHScrollEx() {
  if (!IsEditOpen()) return;
  MoveEdit();
  UpdateSubItem(m_nEditItem, m_nEditSubItem, UPDATE_KEEP_EDIT | UPDATE_NO_REPAINT);
  UpdateHeader(m_nEditSubItem);
}

// ---- keys ----------------------------------------------------------------------------------

void CListCtrlOstrelBase::OnCharHook(wxKeyEvent& e) {
  const int key = e.GetKeyCode();
  const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
  // This hook sees the key before the focused editor does, so it can end the edit first. Numpad
  // Enter is passed as WXK_RETURN, because OnEditEnd compares with that one when it decides on the
  // focus.
  if (IsEditOpen() && (key == WXK_TAB || enter || key == WXK_ESCAPE)) {
    OnEditEnd(GetEdit(), enter ? WXK_RETURN : key);
    // Tab goes on to move the focus as usual.
    if (key == WXK_TAB) e.Skip();
    return;
  }
  // The focus test leaves Enter to a child window that has the keyboard. The row of the last plain
  // or Ctrl click is preferred to the focus row.
  if (enter && !e.AltDown() && !IsEditOpen() && FindFocus() == this) {
    OpenEdit(m_nSelectionMark >= 0 ? m_nSelectionMark : m_nFocusItem, m_nCurrentSubItem);
    return;
  }
  e.Skip();
}

void CListCtrlOstrelBase::OnKeyDown(wxKeyEvent& e) {
  const int key = e.GetKeyCode();
  const bool ctrl = e.ControlDown(), shift = e.ShiftDown();
  const int32_t page = std::max(1, GetCountPerPage());
  // Brings the row into range, then selects as a click would: alone, or as a range with Shift.
  // Ctrl moves just the focus and leaves the selection as it is, even together with Shift.
  auto moveFocus = [&](int32_t row) {
    if (m_nItemCount <= 0) return;
    row = std::clamp(row, 0, m_nItemCount - 1);
    if (!ctrl) ClickRow(row, shift, false);
    else SetFocusItem(row);
    EnsureVisible(row);
  };
  switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: OpenEdit(m_nSelectionMark >= 0 ? m_nSelectionMark : m_nFocusItem, m_nCurrentSubItem); break;
    case WXK_SPACE:
      // Space sets the anchors from which a later Shift gesture extends the text selection. During
      // a sweep they stay put, as the sweep is measured from its own anchor.
      if (!m_bSweepPending) {
        const int32_t row = m_nSelectionMark >= 0 ? m_nSelectionMark : m_nFocusItem;
        SetSelectTextItemAnchor(row);
        SetSelectTextSubItemAnchor(m_nCurrentSubItem);
        SetSelectTextCellAnchor(row, m_nCurrentSubItem, false);
      }
      if (m_nFocusItem >= 0 && ctrl) SetRowState(m_nFocusItem, !IsRowSelected(m_nFocusItem));
      break;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
      moveFocus(m_nFocusItem + (key == WXK_PAGEUP ? -page : page));
      OnVScroll(key == WXK_PAGEUP ? SB_PAGEUP : SB_PAGEDOWN, 0);
      break;
    case WXK_END:
      if (GetColumnCount() > 0) SetCurrentSubItem(GetColumnCount() - 1, 0);
      // With Ctrl held, moveFocus goes to the last row without selecting it.
      if (ctrl) moveFocus(m_nItemCount - 1);
      break;
    case WXK_HOME:
      if (GetColumnCount() > 0) SetCurrentSubItem(0, 0);
      if (ctrl) moveFocus(0);
      break;
    case WXK_LEFT: OnHScroll(ctrl ? SB_PAGEUP : SB_LINEUP, 0); break;
    case WXK_RIGHT: OnHScroll(ctrl ? SB_PAGEDOWN : SB_LINEDOWN, 0); break;
    case WXK_UP:
    case WXK_DOWN:
      // With no focus row yet, both arrows start at row 0.
      moveFocus(m_nFocusItem < 0 ? 0 : m_nFocusItem + (key == WXK_UP ? -1 : 1));
      OnPostVScroll(key == WXK_UP ? SB_LINEUP : SB_LINEDOWN, 0);
      break;
    default: e.Skip(); break;
  }
}

// ---- mouse ----------------------------------------------------------------------------------

void CListCtrlOstrelBase::OnLButtonDown(wxMouseEvent& e) {
  m_bClicked = false;
  SetFocus();
  const tagCell cell = HitTest(e.GetPosition());
  // A press outside the edited cell closes the editor before the current column and the selection
  // change.
  if (IsEditOpen() && !(cell.m_nRow == m_nEditItem && cell.m_nCol == m_nEditSubItem)) CloseEdit();
  if (cell.m_nCol >= 0) SetCurrentSubItem(cell.m_nCol, 1);
  m_bLeftDown = true;
  m_ptPress = e.GetPosition();
  if (!HasCapture()) CaptureMouse();
  if (cell.m_nRow < 0) return;
  // Read before ClickRow changes the count; StartTextSelection needs to know how things stood
  // before the press.
  const bool hadSelection = m_nSelectedCount > 0;
  m_nPressedSelectedRow = -1;
  // A plain press on one of several selected rows may begin a drag, so the other rows stay
  // selected for now. OnLButtonUp reduces the selection to this row if no drag followed.
  if (!e.ShiftDown() && !e.ControlDown() && m_nSelectedCount > 1 && IsRowSelected(cell.m_nRow)) {
    SetFocusItem(cell.m_nRow);
    m_nSelectionMark = cell.m_nRow;
    m_nPressedSelectedRow = cell.m_nRow;
  } else {
    ClickRow(cell.m_nRow, e.ShiftDown(), e.ControlDown());
  }
  if (!IsPointerToolActive()) StartTextSelection(cell, hadSelection, e.ShiftDown(), e.ControlDown());
}

void CListCtrlOstrelBase::StartTextSelection(const tagCell& cell, bool hadSelection, bool shift, bool ctrl) {
  // ClickRow has run, so a row that accepted the selection ends here with just an anchor set; a
  // sweep starts at once on rows that stayed unselected. A Ctrl press that has just deselected its
  // row ends here too, because hadSelection was true.
  if (m_nCurrentSubItem < 0 || IsRowSelected(cell.m_nRow) || ((shift || ctrl) && hadSelection)) {
    m_bTextSweep = false;
    ClearTextSelection(true);
    SetSelectTextCellAnchor(cell.m_nRow, cell.m_nCol, false);
    Refresh();
    return;
  }
  m_bTextSweep = true;
  if (m_nSelectedCount) ClearRowSelection();
  if (ctrl || IsEditable(uint32_t(cell.m_nRow), cell.m_nCol)) {
    SetSelectTextCellAnchor(cell.m_nRow, cell.m_nCol, false);
    return;
  }
  // Shift stretches the existing range from its anchor; without a valid anchor the cell starts a
  // new one.
  if (shift && GetCellRange().GetAnchor().IsValid()) SetSelectTextCellEnd(cell.m_nRow, cell.m_nCol);
  else SetSelectTextCellAnchor(cell.m_nRow, cell.m_nCol, true);
  Refresh();
}

void CListCtrlOstrelBase::OnLvnBeginDrag() {
  m_bSweepPending = true;
  // The base list drags nothing: the gesture is a text sweep.
}

void CListCtrlOstrelBase::OnMouseMove(wxMouseEvent& e) {
  const wxPoint pt = e.GetPosition();
  // Tips for cut cells.
  if (!e.LeftIsDown()) {
    std::string tip;
    if (OnTTNeedText(OnToolHitTest(pt), tip)) {
      if (wxWindow::GetToolTipText() != wxString::FromUTF8(tip)) SetToolTip(wxString::FromUTF8(tip));
    } else if (GetToolTip()) {
      UnsetToolTip();
    }
  }
  if (m_bLeftDown && !m_bSweepPending && e.LeftIsDown()) {
    const wxPoint d = pt - m_ptPress;
    // The press becomes a sweep once the pointer has moved by the system's drag distance in either
    // direction, so a slight tremor still counts as a click.
    if (std::abs(d.x) >= wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) ||
        std::abs(d.y) >= wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this))
      OnLvnBeginDrag();
  }
  if (!m_bSweepPending) return;
  const wxRect area = GetRowsArea();
  const bool inside = area.Contains(pt);
  const tagCell cell = inside ? HitTest(pt) : tagCell();
  // The press did not start a sweep, for instance because it selected its row. Holding Shift while
  // dragging starts one now from the cell under the pointer, and the row selection makes way for
  // it.
  if (!m_bTextSweep) {
    if (e.ShiftDown() && cell.IsValid()) {
      if (m_nSelectedCount) ClearRowSelection();
      SetSelectTextCellAnchor(cell.m_nRow, cell.m_nCol, true);
      m_bTextSweep = true;
    } else {
      return;
    }
  }
  if (inside) {
    if (!m_bMouseTracking) {
      m_bMouseTracking = true;
      OnMouseEnter();
    }
    // Enter and leave are reported once per change of cell, not for every move inside it.
    if (cell != m_hotCell) {
      if (m_hotCell.IsValid()) OnMouseLeaveCell(m_hotCell);
      m_hotCell = cell;
      if (cell.IsValid()) OnMouseEnterCell(cell);
    }
    m_timerSweep.Stop();
  } else {
    if (m_hotCell.IsValid()) OnMouseLeaveCell(m_hotCell);
    m_hotCell.Clear();
    // Runs once per exit, since OnMouseLeave clears the tracking flag. It starts the timer that
    // keeps scrolling while the pointer rests outside, where no more moves arrive.
    if (m_bMouseTracking) OnMouseLeave();
  }
  if (!e.LeftIsDown()) {
    m_bSweepPending = false;
    return;
  }
  if (!HasCapture()) CaptureMouse();
  // Repaints when the end of the range really changes; outside the rows the cell is invalid and
  // OnTimer moves the end instead.
  if (cell.IsValid() && cell != GetCellRange().GetEnd()) {
    SetSelectTextCellEnd(cell.m_nRow, cell.m_nCol);
    Refresh();
  }
}

void CListCtrlOstrelBase::OnMouseLeave() {
  m_bMouseTracking = false;
  if (m_bSweepPending && !m_timerSweep.IsRunning()) m_timerSweep.Start(200);
}

void CListCtrlOstrelBase::OnLeaveWindow(wxMouseEvent& e) {
  if (GetToolTip()) UnsetToolTip();
  e.Skip();
}

void CListCtrlOstrelBase::OnLButtonUp(wxMouseEvent& e) {
  // The gesture flags are copied before they are cleared, because what follows depends on how the
  // press went.
  const bool dragged = m_bSweepPending;
  const bool pressed = m_bLeftDown;
  m_bSweepPending = false;
  m_bTextSweep = false;
  m_bLeftDown = false;
  if (!IsPointerToolActive()) {
    if (HasCapture()) ReleaseMouse();
    m_timerSweep.Stop();
  }
  const int32_t pressedSelected = m_nPressedSelectedRow;
  m_nPressedSelectedRow = -1;
  if (pressed && !dragged) {
    // Completes the press that OnLButtonDown put off: without a drag, the row becomes the only one
    // selected.
    if (pressedSelected >= 0) ClickRow(pressedSelected, false, false);
    const tagCell cell = HitTest(e.GetPosition());
    // A click needs press and release on the same cell; sliding to a neighbour within the drag
    // distance opens no editor.
    if (cell.IsValid() && cell == HitTest(m_ptPress)) OnNMClick(cell, e.AltDown());
  }
  e.Skip();
}

// The system took the mouse away, so no button-up will follow. The gesture state is dropped here,
// or later moves would go on sweeping; ReleaseMouse must not be called, as the capture is gone.
void CListCtrlOstrelBase::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_bSweepPending = m_bTextSweep = m_bLeftDown = false;
  m_nPressedSelectedRow = -1;
  m_timerSweep.Stop();
}

void CListCtrlOstrelBase::OnNMClick(const tagCell& cell, bool alt) {
  m_bClicked = true;
  if (!IsPointerToolActive() && !alt) OpenEdit(cell.m_nRow, cell.m_nCol);
}

void CListCtrlOstrelBase::OnRButtonDown(wxMouseEvent& e) {
  const tagCell cell = HitTest(e.GetPosition());
  if (IsEditOpen() && !(cell.m_nRow == m_nEditItem && cell.m_nCol == m_nEditSubItem)) CloseEdit();
  if (cell.m_nCol >= 0) SetCurrentSubItem(cell.m_nCol, 1);
  SetFocus();
  e.Skip();
}

void CListCtrlOstrelBase::OnContextMenu(wxContextMenuEvent& e) {
  wxPoint at = e.GetPosition();
  // A menu opened from the keyboard carries no position, so one is worked out.
  if (at == wxDefaultPosition) at = GetKeyboardMenuPoint(wxGetMousePosition());
  if (PopupMenu(at) < 0) e.Skip();
}

// Tries the mouse position if it is over the list, then the current cell's corner if that is in
// view, then the middle. A client area at (100, 50) of 400 by 300 has its middle at (300, 200).
wxPoint CListCtrlOstrelBase::GetKeyboardMenuPoint(const wxPoint& cursorScreen) const {
  const wxRect client(ClientToScreen(wxPoint(0, 0)), GetClientSize());
  if (client.Contains(cursorScreen)) return cursorScreen;
  // The lower right corner of the current cell, when it is in view.
  if (m_nFocusItem >= 0 && m_nCurrentSubItem >= 0) {
    const wxRect cell = GetSubItemRect(m_nFocusItem, m_nCurrentSubItem);
    const wxPoint corner = ClientToScreen(cell.GetBottomRight());
    if (!cell.IsEmpty() && client.Contains(corner)) return corner;
  }
  return wxPoint(client.x + client.width / 2, client.y + client.height / 2);
}

int32_t CListCtrlOstrelBase::PopupMenu(const wxPoint& screenPoint) {
  const int32_t resource = GetMenuResourceID();
  if (resource == -1) return -1;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(resource));
  if (!menu) return -1;
  SetPopupMenu(menu.get(), true);
  OnPrePopupMenu(menu.get());
  PrepareRowFilterEntry(menu.get());
  // Waits for the choice and returns its id instead of sending a command. The command is then
  // handled while the menu still exists; it is destroyed on return.
  const int id = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(screenPoint));
  HandlePopupMenuCmd(id == wxID_NONE ? 0 : id);
  return 0;
}

void CListCtrlOstrelBase::OnMButtonDown(wxMouseEvent& e) {
  SetFocus();
  m_nMiddlePressItem = HitTest(e.GetPosition()).m_nRow;
  m_bMiddlePressed = m_nMiddlePressItem >= 0;
}

void CListCtrlOstrelBase::OnMButtonUp(wxMouseEvent& e) {
  const int32_t row = HitTest(e.GetPosition()).m_nRow;
  // Counts as a click when the button is released on the row where it went down. Shift extends
  // from the row anchor, a click on the only selected row clears the text selection, and other
  // clicks select the row's text.
  if (m_bMiddlePressed && row == m_nMiddlePressItem && row >= 0) {
    const bool ctrl = e.ControlDown(), shift = e.ShiftDown();
    if (shift && (GetItemSel().HasAnchor() || (GetAllSel().GetState() && ctrl))) {
      SetSelectTextItemEnd(row, ctrl);
    } else if (IsOnlySelectedTextItem(row)) {
      ClearTextSelection(true);
    } else {
      if (m_nSelectedCount) ClearRowSelection();
      SelectTextItem(row, ctrl);
    }
    Refresh();
    if (m_pHeader) m_pHeader->InvalidateVisibleColumns();
  }
  m_nMiddlePressItem = -1;
  m_bMiddlePressed = false;
}

void CListCtrlOstrelBase::OnSetFocus(wxFocusEvent& e) {
  if (HasTextSelection() || m_nFocusItem >= 0) Refresh();
  e.Skip();
}

void CListCtrlOstrelBase::OnKillFocus(wxFocusEvent& e) {
  if (HasTextSelection() || m_nFocusItem >= 0) Refresh();
  e.Skip();
}

void CListCtrlOstrelBase::OnTimer(wxTimerEvent& e) {
  if (e.GetId() == TIMER_ACTIVE) return;  // derived lists refresh their active rows
  if (!m_bTextSweep) {
    m_timerSweep.Stop();
    return;
  }
  const wxRect area = GetRowsArea();
  const wxPoint pt = ScreenToClient(wxGetMousePosition());
  const int32_t page = GetCountPerPage();
  // Row height estimated from the visible area; being further than this beyond the edge switches
  // from line to page scrolling.
  const int32_t rowStep = page > 0 ? area.GetHeight() / page : wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
  const int32_t colStep = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  const tagCell end = GetCellRange().GetEnd();
  tagCell to = end;
  const int32_t step = std::max(page, 1);
  if (pt.y < area.GetTop()) {
    const bool far = area.GetTop() - pt.y > rowStep;
    // Kept because OnVScroll changes m_nTopRow. With top row 10 and 20 rows a page, the end of the
    // range goes to row 9 when near and to row 0 when far.
    const int32_t top = m_nTopRow;
    OnVScroll(far ? SB_PAGEUP : SB_LINEUP, 0);
    to.m_nRow = std::max(0, top - (far ? step : 1));
  } else if (pt.y > area.GetBottom()) {
    const bool far = pt.y - area.GetBottom() > rowStep;
    const int32_t top = m_nTopRow;
    OnVScroll(far ? SB_PAGEDOWN : SB_LINEDOWN, 0);
    // With top row 10, 20 rows a page and enough rows, near gives 10 + 20 + 1 = 31 and far gives
    // 10 + 20 + 20 = 50; the last row is the limit.
    to.m_nRow = std::min(m_nItemCount - 1, top + page + (far ? step : 1));
  } else if (pt.x < area.GetLeft()) {
    OnHScroll(area.GetLeft() - pt.x > colStep ? SB_PAGEUP : SB_LINEUP, 0);
    // Here the visible column is read after scrolling, so the end reaches one column beyond the
    // new view.
    to.m_nCol = std::max(0, GetFirstVisibleColumn() - 1);
  } else if (pt.x > area.GetRight()) {
    OnHScroll(pt.x - area.GetRight() > colStep ? SB_PAGEDOWN : SB_LINEDOWN, 0);
    to.m_nCol = std::min(GetColumnCount() - 1, GetLastVisibleColumn() + 1);
  } else {
    // The pointer is back over the rows, so OnMouseMove takes over again.
    m_timerSweep.Stop();
  }
  if (to.IsValid() && to != end) {
    SetSelectTextCellEnd(to.m_nRow, to.m_nCol);
    Refresh();
  }
}

// ---- row selection ---------------------------------------------------------------------------

void CListCtrlOstrelBase::SetFocusItem(int32_t row) {
  // Moves the focus mark without changing the selection; both the old and the new row need
  // painting. A row of -1 leaves no focus row.
  const int32_t old = m_nFocusItem;
  m_nFocusItem = row;
  if (old >= 0) UpdateItem(old, UPDATE_NO_REPAINT | UPDATE_KEEP_EDIT);
  if (row >= 0) UpdateItem(row, UPDATE_NO_REPAINT | UPDATE_KEEP_EDIT);
}

// Shift selects from the selection mark to the row and leaves the mark in place: with the mark at
// 5, a click on 8 selects 5 to 8, and a following one on 3 selects 3 to 5. Other clicks move the
// mark; Ctrl toggles the row and a plain click leaves it as the only one.
void CListCtrlOstrelBase::ClickRow(int32_t row, bool shift, bool ctrl) {
  if (row < 0 || row >= m_nItemCount) return;
  SetFocusItem(row);
  if (shift && m_nSelectionMark >= 0) {
    // A range replaces the selection: the rows outside it are deselected
    // one by one, the range changes at once.
    const int32_t first = std::min(m_nSelectionMark, row), last = std::max(m_nSelectionMark, row);
    // The loop ends as soon as no row is left selected, which spares long lists the rest of the
    // walk.
    for (int32_t r = 0; r < m_nItemCount && m_nSelectedCount; ++r)
      if ((r < first || r > last) && m_vSelected[size_t(r)]) SetRowState(r, false);
    SetRangeState(first, last, true);
    return;
  }
  m_nSelectionMark = row;
  if (ctrl) {
    SetRowState(row, !IsRowSelected(row));
    return;
  }
  for (int32_t r = 0; r < m_nItemCount && m_nSelectedCount; ++r)
    if (r != row && m_vSelected[size_t(r)]) SetRowState(r, false);
  SetRowState(row, true);
}

// A request that changes nothing ends here, so each notification stands for a real change.
// OnLvnItemchanging can refuse beforehand; OnLvnItemchanged can still take the selection back
// afterwards.
void CListCtrlOstrelBase::SetRowState(int32_t row, bool select) {
  if (row < 0 || row >= m_nItemCount || bool(m_vSelected[size_t(row)]) == select) return;
  if (OnLvnItemchanging(row, select) != 0) return;
  m_vSelected[size_t(row)] = select;
  select ? ++m_nSelectedCount : --m_nSelectedCount;
  UpdateItem(row, UPDATE_NO_REPAINT | UPDATE_KEEP_EDIT);
  OnLvnItemchanged(row, select);
}

// Needs 0 <= first <= last < the number of rows. The old states are copied before the change,
// because OnLvnOdstatechanged compares against them to find the rows that really changed.
void CListCtrlOstrelBase::SetRangeState(int32_t first, int32_t last, bool select) {
  std::vector<uint8_t> before(m_vSelected.begin() + first, m_vSelected.begin() + last + 1);
  for (int32_t r = first; r <= last; ++r) {
    if (bool(m_vSelected[size_t(r)]) != select) select ? ++m_nSelectedCount : --m_nSelectedCount;
    m_vSelected[size_t(r)] = select;
  }
  Refresh();
  OnLvnOdstatechanged(first, last, before);
}

namespace {

// Progress and a busy state for long selection loops, with pending events
// handled every quarter second so the window keeps answering.
class CSelectLoop {
 public:
  explicit CSelectLoop(uint64_t total)
      : m_busy([this] { OnBusy(); }, 1000), m_pProgress(CQVAppSite::GetAppProgress()), m_nLast(plt::GetTickCount64()) {
    if (m_pProgress) m_pProgress->PushProgressInfo(total, 0);
  }
  ~CSelectLoop() {
    // The main window is enabled again only if this object disabled it, so an inner loop, or one
    // under a dialog that had disabled it, leaves that state alone.
    if (m_pProgress) m_pProgress->PopProgressInfo();
    if (m_pDisabled) m_pDisabled->Enable();
    if (m_busy.IsBusy()) CQVAppSite::SetBusy(false, 0);
  }
  // Called once per row. Until the busy state sets in it just counts; after that it lets paint,
  // timer and thread events through every 250 ms, while other kinds stay queued.
  void Step() {
    if (m_pProgress) m_pProgress->IncrementDoneCount();
    m_busy.Check();
    if (m_busy.IsBusy() && plt::GetTickCount64() - m_nLast >= 250) {
      m_nLast = plt::GetTickCount64();
      const long events = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER | wxEVT_CATEGORY_THREAD;
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(events);
      } else {
        // Called outside a running loop (a modal step of a caller that
        // pumps by hand): a loop of its own for the moment.
        wxGUIEventLoop own;
        wxEventLoopActivator active(&own);
        own.YieldFor(events);
      }
    }
  }

 private:
  void OnBusy() {
    // The main window takes no input until the loop ends.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (top && top->IsEnabled()) {
      top->Disable();
      m_pDisabled = top;
    }
    m_nLast = plt::GetTickCount64();
  }
  CQVBusy m_busy;
  IQVProgress* m_pProgress;
  uint64_t m_nLast;
  wxWindow* m_pDisabled = nullptr;
};

}  // namespace

void CListCtrlOstrelBase::OnLvnItemchanged(int32_t row, bool gained) {
  // Decided once, before anything changes, so that begin and end calls come in pairs. Losing a
  // selection needs no consent from IsSelectable; row -1 stands for all rows and is not asked
  // about itself.
  const bool applies =
      m_bOnRowSelectionChange && ((gained && (row == -1 || IsSelectable(uint32_t(row)))) || !gained);
  if (applies) OnBeginSelect();
  if (gained) {
    if (row == -1) {
      tagSelectInfo info;
      info.m_bAll = true;
      CSelectLoop loop{uint64_t(m_nItemCount)};
      for (int32_t r = 0; r < m_nItemCount; ++r) {
        // Selecting all marks every row first; those that may not be selected drop out here, and
        // the count follows.
        if (m_vSelected[size_t(r)] && !IsSelectable(uint32_t(r), info)) {
          m_vSelected[size_t(r)] = 0;
          --m_nSelectedCount;
        }
        loop.Step();
      }
      Refresh();
    } else if (!IsSelectable(uint32_t(row))) {
      m_vSelected[size_t(row)] = 0;
      --m_nSelectedCount;
      // No end call is missing: for a row that IsSelectable refuses, applies was already false and
      // no begin call was made.
      return;
    }
  }
  if (applies) {
    tagSelectInfo info;
    info.m_bAll = row == -1;
    // For all rows the handler gets -1 as an unsigned number, 4294967295, and should go by
    // info.m_bAll.
    OnRowSelectionChange(uint32_t(row), gained, info);
    OnEndSelect();
  }
}

void CListCtrlOstrelBase::OnLvnOdstatechanged(int32_t first, int32_t last, const std::vector<uint8_t>& before) {
  const bool applies = m_bOnRowSelectionChange;
  if (applies) OnBeginSelect();
  tagSelectInfo info;
  info.m_nRange = 1;
  info.m_nFirst = first;
  info.m_nLast = last;
  CSelectLoop loop{uint64_t(last - first + 1)};
  for (int32_t r = first; r <= last; ++r) {
    // The old states start at the range's first row, hence the offset. For rows 4 to 6, with 4
    // selected before and 6 not selectable, 4 is not reported, 5 is reported as selected and 6 is
    // cleared without a report.
    const bool now = m_vSelected[size_t(r)] != 0, was = before[size_t(r - first)] != 0;
    if (now && !was && !IsSelectable(uint32_t(r), info)) {
      m_vSelected[size_t(r)] = 0;
      --m_nSelectedCount;
    } else if (applies && now != was) {
      OnRowSelectionChange(uint32_t(r), now, info);
    }
    loop.Step();
  }
  if (applies) OnEndSelect();
}

// With notify false the observer and the parent hear nothing, but IsSelectable still applies. The
// former flag is put back at the end, so nested calls keep their own setting.
void CListCtrlOstrelBase::SelectRow(int32_t row, bool select, bool notify) {
  const bool saved = m_bOnRowSelectionChange;
  m_bOnRowSelectionChange = notify;
  if (row == -1) {
    if (select) {
      std::fill(m_vSelected.begin(), m_vSelected.end(), uint8_t(1));
      // m_nSelectedCount must equal the number of set entries in m_vSelected; OnLvnItemchanged
      // subtracts the refused rows from this full count.
      m_nSelectedCount = size_t(m_nItemCount);
    } else {
      std::fill(m_vSelected.begin(), m_vSelected.end(), uint8_t(0));
      m_nSelectedCount = 0;
    }
    Refresh();
    OnLvnItemchanged(-1, select);
  } else {
    SetRowState(row, select);
  }
  m_bOnRowSelectionChange = saved;
}

void CListCtrlOstrelBase::SelectRow(const std::vector<int32_t>& rows, bool select, bool notify) {
  CSelectLoop loop{uint64_t(rows.size())};
  for (int32_t r : rows) {
    // Each row is a change of its own, so with notify each can bring its own begin, end and posted
    // message.
    SelectRow(r, select, notify);
    loop.Step();
  }
}

void CListCtrlOstrelBase::OnBeginSelect() {
  if (m_pRowSelect) m_pRowSelect->OnBeginSelect(*this);
}

void CListCtrlOstrelBase::OnRowSelectionChange(uint32_t row, bool selected, const tagSelectInfo& info) {
  if (m_pRowSelect) m_pRowSelect->OnRowSelectionChange(*this, row, selected, info);
}

void COstrelSvcRowSelect::OnEndSelect(CListCtrlOstrelBase& list) {
  // A row selection and a text selection never stand together.
  if (!list.HasRowSelection()) return;
  list.ClearTextSelection(true);
  list.Refresh();
}

// The observer runs first, so it has settled the text selection by the time the parent handles the
// posted message.
void CListCtrlOstrelBase::OnEndSelect() {
  if (m_pRowSelect) m_pRowSelect->OnEndSelect(*this);
  PostRowSelectionChanged();
}

void CListCtrlOstrelBase::PostRowSelectionChanged() {
  wxWindow* parent = GetParent();
  if (!parent) return;
  QVPostMsg(parent->GetEventHandler(), CListRowSelectionChangedMsg{this});
}

// ---- text selection commands -----------------------------------------------------------------

void CListCtrlOstrelBase::OnSelectTextAll() {
  if (m_nSelectedCount) ClearRowSelection();
  SelectTextAll();
  Refresh();
}

void CListCtrlOstrelBase::OnUpdateSelectTextAll(wxUpdateUIEvent& e) { e.Enable(AllowSelectTextAll()); }

void CListCtrlOstrelBase::OnSelectTextItem() {
  const int32_t row = m_nFocusItem;
  // A command event carries no modifier keys, so they are read from the keyboard. The focus row is
  // used unchecked; the update handler enables the command only when there is one.
  const bool ctrl = wxGetKeyState(WXK_CONTROL), shift = wxGetKeyState(WXK_SHIFT);
  if (shift && (GetItemSel().HasAnchor() || (GetAllSel().GetState() && ctrl))) {
    SetSelectTextItemEnd(row, ctrl);
  } else {
    if (m_nSelectedCount) ClearRowSelection();
    SelectTextItem(row, ctrl);
  }
  Refresh();
}

void CListCtrlOstrelBase::OnUpdateSelectTextItem(wxUpdateUIEvent& e) {
  e.Enable(m_nCurrentSubItem >= 0 && m_nFocusItem >= 0 && IsSelectTextItem(m_nFocusItem));
}

void CListCtrlOstrelBase::OnSelectTextSubItem() {
  const int32_t col = m_nCurrentSubItem;
  const bool ctrl = wxGetKeyState(WXK_CONTROL), shift = wxGetKeyState(WXK_SHIFT);
  if (shift && (GetSubItemSel().HasAnchor() || (GetAllSel().GetState() && ctrl))) {
    SetSelectTextSubItemEnd(col, ctrl);
  } else if (IsOnlySelectedTextSubItem(col)) {
    ClearTextSelection(true);
  } else {
    if (m_nSelectedCount) ClearRowSelection();
    SelectTextSubItem(col, ctrl);
  }
  Refresh();
  if (m_pHeader) m_pHeader->Refresh();
}

void CListCtrlOstrelBase::OnUpdateSelectTextSubItem(wxUpdateUIEvent& e) {
  e.Enable(m_nFocusItem >= 0 && m_nCurrentSubItem >= 0 && IsSelectTextSubItem(m_nCurrentSubItem));
}

void CListCtrlOstrelBase::OnSelectTextClear() {
  ClearTextSelection(true);
  Refresh();
}

void CListCtrlOstrelBase::OnUpdateSelectTextClear(wxUpdateUIEvent& e) { e.Enable(HasTextSelection()); }

void CListCtrlOstrelBase::OnUpdateSelectText(wxUpdateUIEvent& e) { e.Enable(AllowSelectTextAll()); }
