// The drag source of a window of rows: a drag of what the window's
// SetDragData gives follows the mouse, finds the window under the cursor
// among the application's registered drop targets, tells targets it enters,
// crosses and leaves, and drops on the button's release (a left drag) or
// through the drop menu (a right drag). The drag never leaves the process:
// its data is the window's own, handed to targets by pointer.
#pragma once

#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdint>

#include "platform/msgqueue.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/dragdata.h"

template <class T>
class MXDragSource : public T, public IOstrelDragSource {
 public:
  // Drop menu commands.
  static constexpr int ID_DROP_MOVE_HERE = 2267, ID_DROP_COPY_HERE = 2268, ID_DROP_CANCEL = 2269;
  // OnEndDrag flags.
  static constexpr uint32_t END_DROP = 0, END_CANCEL = 1, END_MENU_CANCEL = 2, END_MENU_DROP = 3;

  struct tagDrag : IOstrelDrag {
    int32_t m_nSourceRow = -1;
    void Clear() override {
      IOstrelDrag::Clear();
      m_nSourceRow = -1;
    }
  };

  IOstrelDrag& GetDrag() override { return m_drag; }
  COstrelFcd* GetDragFcd() override { return nullptr; }
  int32_t GetDragSourceRow() const { return m_drag.m_nSourceRow; }
  bool IsRightDrag() const { return m_drag.m_bRightButton; }

  // Starts a drag from the row; false when Shift is held or there is
  // nothing to drag.
  bool OnBeginDrag(int32_t row, bool right) {
    if (wxGetKeyState(WXK_SHIFT)) return false;
    m_drag.Clear();
    if (!SetDragData(m_drag.m_data) || !m_drag.m_data.IsValid()) {
      m_drag.Clear();
      return false;
    }
    m_drag.m_nSourceRow = row;
    m_drag.m_bRightButton = right;
    this->SetFocus();
    if (!this->HasCapture()) this->CaptureMouse();
    return true;
  }
  void OnLvnBeginDrag(int32_t row) { OnBeginDrag(row, false); }
  void OnLvnBeginRDrag(int32_t row) { OnBeginDrag(row, true); }

  // The mouse at a client point of this window during a drag: the target
  // under it is entered, crossed or left.
  uint32_t DragMove(const wxPoint& pt) {
    if (!IsDragSource() || !m_drag.m_data.IsValid()) return 0;
    IOstrelDropTarget* target = DropTargetAt(pt);
    uint32_t effect = 0;
    IOstrelDropTarget*& current = m_drag.m_pTarget;
    if (target == current) {
      // The target hit-tests in its own coordinates, as on entering.
      if (target && target->IsApplicableDropData(m_drag.m_data)) {
        const wxPoint p = TargetPoint(target, pt);
        effect = target->OnDragOver(p.x, p.y);
      }
    } else {
      if (current && current->IsApplicableDropData(m_drag.m_data)) current->OnDragLeave();
      current = target;
      if (target && target->IsApplicableDropData(m_drag.m_data)) {
        const wxPoint p = TargetPoint(target, pt);
        effect = target->OnDragEnter(m_drag.m_data, p.x, p.y);
      }
    }
    UpdateDragCursor(effect);
    return effect;
  }

  void OnEndDrag(uint32_t flags) override {
    IOstrelDropTarget* target = m_drag.m_pTarget;
    const bool applies = target && target->IsApplicableDropData(m_drag.m_data);
    if (flags == END_DROP && applies) {
      const uint32_t effect = target->GetDropEffect(m_drag.m_data);
      if (effect) {
        UpdateDropEffectForDrop();
        target->OnDrop(effect == 1);
      }
    }
    if (applies) target->OnDragLeave();
    m_drag.Clear();
    if (this->HasCapture()) this->ReleaseMouse();
    this->SetCursor(wxNullCursor);
  }

  // The drop menu's commands and their enabling.
  void OnDropMoveHere() { DropFromMenu(false); }
  void OnDropCopyHere() { DropFromMenu(true); }
  void OnDropCancel() { OnEndDrag(END_MENU_CANCEL); }
  bool OnUpdateDropMoveHere() { return CanDrop(false); }
  bool OnUpdateDropCopyHere() { return CanDrop(true); }
  bool OnUpdateDropCancel() { return m_drag.m_data.IsValid(); }
  // The drop menu of a right drag, the target's preparation first.
  void OnDragPrePopupMenu() {
    if (m_drag.m_pTarget) m_drag.m_pTarget->OnDropPrePopupMenu();
  }
  wxMenu* CreateDropMenu() {
    OnDragPrePopupMenu();
    auto* m = new wxMenu;
    m->Append(ID_DROP_MOVE_HERE, "&Move here");
    m->Append(ID_DROP_COPY_HERE, "&Copy Here");
    m->Append(ID_DROP_CANCEL, "C&ancel");
    m->Enable(ID_DROP_MOVE_HERE, OnUpdateDropMoveHere());
    m->Enable(ID_DROP_COPY_HERE, OnUpdateDropCopyHere());
    return m;
  }
  // A command chosen during a drag: anything but the drop commands cancels it.
  void HandleDragMenuCmd(int id) {
    if (id == ID_DROP_MOVE_HERE) OnDropMoveHere();
    else if (id == ID_DROP_COPY_HERE) OnDropCopyHere();
    else OnEndDrag(id == ID_DROP_CANCEL ? END_MENU_CANCEL : END_CANCEL);
  }
  // The application shows its busy state until the next idle time.
  void UpdateDropEffectForDrop() { CQVAppSite::SetBusy(true, 0); }
  // Losing the capture to another window ends the drag without a drop.
  void OnCaptureChanged() {
    if (m_drag.m_data.IsValid()) OnEndDrag(END_CANCEL);
  }

 protected:
  // Fills the data of a drag from this window; false: nothing to drag.
  virtual bool SetDragData(DragData&) { return false; }

  // Binds the drag's mouse, key and capture events; call once the window exists.
  void InitDragSource() {
    this->Bind(wxEVT_MOTION, &MXDragSource::OnDragMotion, this);
    this->Bind(wxEVT_LEFT_UP, &MXDragSource::OnDragButtonUp, this);
    this->Bind(wxEVT_RIGHT_UP, &MXDragSource::OnDragButtonUp, this);
    this->Bind(wxEVT_KEY_DOWN, &MXDragSource::OnDragKey, this);
    this->Bind(wxEVT_KEY_UP, &MXDragSource::OnDragKey, this);
    this->Bind(wxEVT_MOUSE_CAPTURE_LOST, &MXDragSource::OnDragCaptureLost, this);
  }

  IOstrelDropTarget* DropTargetAt(const wxPoint& pt) const {
    if (!COstrelAppFcd::Exists()) return nullptr;
    const wxPoint screen = const_cast<MXDragSource*>(this)->ClientToScreen(pt);
    for (wxWindow* w = wxFindWindowAtPoint(screen); w; w = w->GetParent())
      if (auto* win = dynamic_cast<plt::Window*>(w))
        if (IOstrelDropTarget* t = COstrelAppFcd::Get()->GetDropTarget(win->GetSafeHwnd())) return t;
    return nullptr;
  }

  tagDrag m_drag;

 private:
  wxPoint TargetPoint(IOstrelDropTarget* target, const wxPoint& pt) {
    if (auto* w = dynamic_cast<wxWindow*>(target); w && w != this) return w->ScreenToClient(this->ClientToScreen(pt));
    return pt;
  }
  bool CanDrop(bool copy) {
    IOstrelDropTarget* t = m_drag.m_pTarget;
    return m_drag.m_data.IsValid() && t && t->IsApplicableDropData(m_drag.m_data) && t->AllowDrop(copy);
  }
  void DropFromMenu(bool copy) {
    if (CanDrop(copy)) {
      UpdateDropEffectForDrop();
      m_drag.m_pTarget->OnDrop(copy);
    }
    OnEndDrag(END_MENU_DROP);
  }
  void OnDragMotion(wxMouseEvent& e) {
    if (m_drag.m_data.IsValid() && IsDragSource()) DragMove(e.GetPosition());
    e.Skip();
  }
  void OnDragButtonUp(wxMouseEvent& e) {
    if (m_drag.m_data.IsValid() && IsDragSource()) {
      const bool right = e.GetEventType() == wxEVT_RIGHT_UP;
      if (!right && !m_drag.m_bRightButton) {
        OnEndDrag(END_DROP);
      } else if (right && m_drag.m_bRightButton) {
        // The drop menu decides; a dismissed menu cancels.
        if (m_drag.m_pTarget && m_drag.m_pTarget->IsApplicableDropData(m_drag.m_data)) {
          std::unique_ptr<wxMenu> menu(CreateDropMenu());
          const int id = this->GetPopupMenuSelectionFromUser(*menu, e.GetPosition());
          HandleDragMenuCmd(id == wxID_NONE ? ID_DROP_CANCEL : id);
        } else {
          OnEndDrag(END_CANCEL);
        }
      }
    }
    e.Skip();
  }
  void OnDragKey(wxKeyEvent& e) {
    if (m_drag.m_data.IsValid() && m_drag.m_pTarget) {
      if (e.GetKeyCode() == WXK_ESCAPE && e.GetEventType() == wxEVT_KEY_DOWN) {
        OnEndDrag(END_CANCEL);
        return;
      }
      if (e.GetKeyCode() == WXK_CONTROL) UpdateDragCursor(m_drag.m_pTarget->GetDropEffect(m_drag.m_data));
    }
    e.Skip();
  }
  void OnDragCaptureLost(wxMouseCaptureLostEvent& e) {
    OnCaptureChanged();
    e.Skip();
  }
};
