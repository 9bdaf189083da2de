// The workspace tree as drag source and drop target: where a drop would go
// (highlight or insert mark), which drops are allowed, and what one does:
// reorder comparison roots, move or copy nodes, insert compared objects.
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treeresources.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {
// Normal timer interval for a drag, whether it began in this tree (OnBeginDrag) or entered from
// elsewhere (OnDragEnter).
constexpr int DRAG_PERIOD_MS = 200;
// Interval while the pointer is within half a line of the top or bottom edge or beyond it, so
// scrolling speeds up there.
constexpr int DRAG_FAST_MS = 100;
// Counted from the last OnDragOver, so the pointer has to rest on a closed folder for this long;
// each move starts the wait again.
constexpr int64_t HOVER_EXPAND_MS = 800;

// A folder the hover may drop onto: a folder kind, but not a closed root.
bool IsFolderTarget(const NODE* n) {
  // Decides only the highlight and the width of the insert bands. AllowDrop checks the stricter
  // IsUserFolderNode, so a folder can light up and still refuse the drop.
  return n && n->IsFolder() && !(n->IsCmpRoot() && !n->IsCmpRootOpen());
}
// A root counts here whether it is open or closed, unlike in IsFolderTarget.
bool IsUserFolderNode(const NODE* n) { return n && !n->IsVirtual() && (n->IsCmpRoot() || n->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER)); }
}  // namespace

void CTreeCtrlOstrel::tagDrag::Clear() {
  IOstrelDrag::Clear();
  if (m_pImageWnd) m_pImageWnd->Destroy();
  m_pImageWnd = nullptr;
  // Has to run before the field is reset: SetInsertMark compares with m_hInsertMark and would
  // return early, leaving the mark window on screen.
  if (m_hInsertMark.IsOk()) m_tree.SetInsertMark(wxTreeItemId(), false);
  m_hInsertMark = wxTreeItemId();
  // A negative tick switches off the hover expansion in DragStep until the next OnDragOver.
  m_nTick = -1;
}

// ---- the tree as drag source

COstrelFcd* CTreeCtrlOstrel::GetDragFcd() {
  // Null unless the drag began in this tree and carries a single node.
  if (!IsDragSource() || !m_drag.m_data.m_pNode) return nullptr;
  return m_drag.m_data.m_pNode->GetFcd();
}

// Starts a drag of one item and returns false if the item has no node, is an info node or yields
// no drag data. From here on OnDragMouse follows the pointer and OnEndDrag takes down what is set
// up here.
bool CTreeCtrlOstrel::OnBeginDrag(const wxTreeItemId& item, bool right) {
  NODE* n = GetNode(item);
  if (!n || n->IsInfoNode()) return false;
  m_drag.Clear();
  if (!m_drag.m_data.Set(this, n)) return false;
  m_drag.m_bRightButton = right;
  // Ctrl is sampled here because no mouse event of the drag has arrived yet; OnDragMouse keeps it
  // current afterwards.
  m_bCtrl = wxGetKeyState(WXK_CONTROL);
  const wxBitmap image = CreateDragImage(item);
  m_drag.m_pImage = std::make_unique<wxImageList>(image.GetWidth(), image.GetHeight(), false, 1);
  m_drag.m_pImage->Add(image);
  m_drag.m_pImageWnd = new CDragImageWnd(this, image);
  m_drag.m_pImageWnd->MoveTo(wxGetMousePosition());
  m_drag.m_pImageWnd->Show();
  SetFocus();
  // With the capture, moves and the button release reach this window even when the pointer is over
  // another one, which DropTargetAt relies on.
  if (!HasCapture()) CaptureMouse();
  // Scrolling and hover expansion must go on while the mouse rests, so a timer drives them rather
  // than motion events.
  m_timerDrag.Start(DRAG_PERIOD_MS);
  return true;
}

// Draws a framed picture of icon and label. With a 20 pixel icon, a 50 pixel text and a padding of
// 3 the width is 20 + 50 + 9 = 79; the text starts at 26 and ends at 76, leaving 3 on the right.
wxBitmap CTreeCtrlOstrel::CreateDragImage(const wxTreeItemId& item) {
  const wxString text = IsTextCallback(item) ? wxString::FromUTF8(GetCallbackText(item)) : GetItemText(item);
  wxBitmap icon;
  const int index = m_pImages ? ImageOf(GetNode(item), 0) : -1;
  if (index >= 0) icon = m_pImages->GetBitmap(index);
  const wxSize iconSize = icon.IsOk() ? icon.GetSize() : wxSize(0, 0);
  // An empty label is measured as one letter, so the picture keeps a usable width and height.
  const wxSize extent = GetTextExtent(text.empty() ? wxString("W") : text);
  const wxSize pad = FromDIP(wxSize(3, 2));
  wxBitmap image(iconSize.x + extent.x + 3 * pad.x, std::max(iconSize.y, extent.y) + 2 * pad.y);
  wxMemoryDC dc(image);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(wxPoint(0, 0), image.GetSize());
  if (icon.IsOk()) dc.DrawBitmap(icon, pad.x, (image.GetHeight() - iconSize.y) / 2, true);
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  dc.DrawText(text, 2 * pad.x + iconSize.x, (image.GetHeight() - extent.y) / 2);
  return image;
}

// wxWidgets treats a begin-drag event as refused unless Allow() is called, so leaving that call
// out keeps the native drag from starting.
void CTreeCtrlOstrel::OnTreeBeginDrag(wxTreeEvent& e) {
  // The drag runs here, not in the control's own drag mode.
  OnBeginDrag(e.GetItem(), e.GetEventType() == wxEVT_TREE_BEGIN_RDRAG);
}

// Takes a point in this window's client coordinates. Inside the client area the tree itself is the
// target; elsewhere the search climbs from the window under the pointer, and the nearest parent
// with a registered target wins.
IOstrelDropTarget* CTreeCtrlOstrel::DropTargetAt(const wxPoint& pt) const {
  if (GetClientRect().Contains(pt)) return const_cast<CTreeCtrlOstrel*>(this);
  if (!COstrelAppFcd::Exists()) return nullptr;
  for (wxWindow* w = wxFindWindowAtPoint(ClientToScreen(pt)); w; w = w->GetParent())
    if (auto* win = dynamic_cast<plt::Window*>(w))
      if (IOstrelDropTarget* t = COstrelAppFcd::Get()->GetDropTarget(win->GetSafeHwnd())) return t;
  return nullptr;
}

// Runs the whole drag while this tree is the source: motion updates the target and cursor, the
// release of the button that began the drag drops or opens a menu, and other events are passed on.
void CTreeCtrlOstrel::OnDragMouse(wxMouseEvent& e) {
  if (!IsDragSource() || !m_drag.m_data.IsValid()) {
    e.Skip();
    return;
  }
  m_bCtrl = e.ControlDown();
  IOstrelDropTarget* target = DropTargetAt(e.GetPosition());
  // Targets expect their own client coordinates, while the event carries this tree's; the point
  // goes through screen coordinates when the target is another window.
  auto local = [&](IOstrelDropTarget* t) {
    wxPoint p = e.GetPosition();
    if (t && t != this)
      if (auto* w = dynamic_cast<wxWindow*>(t)) p = w->ScreenToClient(ClientToScreen(p));
    return p;
  };
  if (e.GetEventType() == wxEVT_MOTION) {
    if (m_drag.m_pImageWnd) m_drag.m_pImageWnd->MoveTo(ClientToScreen(e.GetPosition()));
    uint32_t effect = 0;
    // On a change of target the old one is left before the new one is entered, so two targets do
    // not show marks at once.
    if (target != m_drag.m_pTarget) {
      if (m_drag.m_pTarget && m_drag.m_pTarget->IsApplicableDropData(m_drag.m_data)) m_drag.m_pTarget->OnDragLeave();
      m_drag.m_pTarget = target;
      if (target && target->IsApplicableDropData(m_drag.m_data)) {
        wxPoint p = local(target);
        target->OnDragEnter(m_drag.m_data, p.x, p.y);
      }
    }
    if (target && target->IsApplicableDropData(m_drag.m_data)) {
      wxPoint p = local(target);
      effect = target->OnDragOver(p.x, p.y);
    }
    // The effect is still 0 here if there is no target or it does not take this data.
    UpdateDragCursor(effect);
    return;
  }
  if (e.GetEventType() == wxEVT_LEFT_UP && !m_drag.m_bRightButton) {
    // The button can come up over a target that got no motion event. Entering it and moving over
    // it now gives it the data and position that AllowDrop and OnDrop work from.
    if (target && target != m_drag.m_pTarget) {
      wxPoint p = local(target);
      if (target->IsApplicableDropData(m_drag.m_data)) {
        target->OnDragEnter(m_drag.m_data, p.x, p.y);
        target->OnDragOver(p.x, p.y);
      }
      m_drag.m_pTarget = target;
    }
    PauseDragLoop();
    if (target && target->IsApplicableDropData(m_drag.m_data)) {
      const bool copy = target->IsDragCopy();
      if (target->AllowDrop(copy)) {
        wxBusyCursor wait;
        target->OnDrop(copy);
      }
    }
    // Must come after OnDrop, because it clears the drag data and marks the drop reads. It also
    // runs when the drop was refused.
    OnEndDrag(0);
    return;
  }
  // A right-button drag lets the user choose between move, copy and cancel, so Ctrl does not
  // decide here. The target is stored first because the menu command reads it from m_drag.
  if (e.GetEventType() == wxEVT_RIGHT_UP && m_drag.m_bRightButton) {
    m_drag.m_pTarget = target;
    PauseDragLoop();
    std::unique_ptr<wxMenu> menu = CreateItemMenu(GetNode());
    const int id = menu ? GetPopupMenuSelectionFromUser(*menu, e.GetPosition()) : wxID_NONE;
    // A menu closed without a choice becomes a cancel, so the drag is ended on this path too.
    OnDropMenuCommand(id == wxID_NONE ? ID_DROP_CANCEL : id);
    return;
  }
  e.Skip();
}

void CTreeCtrlOstrel::OnDragCaptureLost(wxMouseCaptureLostEvent&) {
  if (IsDragSource()) OnEndDrag(1);
}

void CTreeCtrlOstrel::PauseDragLoop() {
  // A message box or menu opened while this window holds the pointer grab
  // would get no clicks, and the timer would go on scrolling under it.
  m_timerDrag.Stop();
  // wxWidgets asserts when a window releases a capture it does not hold, hence the test. The image
  // is only hidden below; m_drag.Clear() destroys it.
  if (HasCapture()) ReleaseMouse();
  if (m_drag.m_pImageWnd) m_drag.m_pImageWnd->Hide();
}

void CTreeCtrlOstrel::OnEndDrag(uint32_t) {
  m_timerDrag.Stop();
  IOstrelDropTarget* target = m_drag.m_pTarget;
  // The target is told while the data is still there, since the check needs it; Clear() follows.
  if (target && target->IsApplicableDropData(m_drag.m_data)) target->OnDragLeave();
  m_drag.Clear();
  SetDropHighlight(wxTreeItemId());
  if (HasCapture()) ReleaseMouse();
  SetCursor(wxNullCursor);
}

std::unique_ptr<wxMenu> CTreeCtrlOstrel::CreateDropMenu() {
  RegisterTreeResources();
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(1485, 0);
  if (!menu) return menu;
  IOstrelDropTarget* target = m_drag.m_pTarget;
  // The target gets this call before it is asked about move and copy below.
  if (target) target->OnDropPrePopupMenu();
  const bool valid = m_drag.m_data.IsValid();
  const bool applicable = valid && target && target->IsApplicableDropData(m_drag.m_data);
  const bool move = applicable && target->AllowDrop(false);
  menu->Enable(ID_DROP_MOVE, move);
  menu->Enable(ID_DROP_COPY, applicable && target->AllowDrop(true));
  menu->Enable(ID_DROP_CANCEL, valid);
  return menu;
}

// Asks AllowDrop again for the chosen command, so OnDrop is not reached on the strength of the
// menu id alone. Any other id just ends the drag.
void CTreeCtrlOstrel::OnDropMenuCommand(int id) {
  IOstrelDropTarget* target = m_drag.m_pTarget;
  if ((id == ID_DROP_MOVE || id == ID_DROP_COPY) && target && target->IsApplicableDropData(m_drag.m_data) &&
      target->AllowDrop(id == ID_DROP_COPY)) {
    wxBusyCursor wait;
    target->OnDrop(id == ID_DROP_COPY);
  }
  OnEndDrag(id == ID_DROP_MOVE || id == ID_DROP_COPY ? 0 : 1);
}

// ---- the tree as drop target

bool CTreeCtrlOstrel::IsApplicableDropData(const DragData& data) {
  // Looks only at what is carried, not where it would land; the place is judged in AllowDrop.
  return data.GetNode() || !data.m_vPairs.empty();
}

uint32_t CTreeCtrlOstrel::OnDragEnter(const DragData& data, int, int) {
  // When this tree is the source, m_drag already holds the data and the timer runs. For a foreign
  // drag both are set below, so the later steps read m_drag in either case.
  if (IsDragSource()) return 0;
  m_drag.m_data = data;
  m_timerDrag.Start(DRAG_PERIOD_MS);
  return 0;
}

void CTreeCtrlOstrel::OnDragLeave() {
  SetInsertMark(wxTreeItemId(), false);
  SetDropHighlight(wxTreeItemId());
  // Leaving the window does not end a drag that began here: its data and timer must survive for
  // the next target or the way back. Only a foreign drag is forgotten.
  if (!IsDragSource()) {
    m_timerDrag.Stop();
    m_drag.Clear();
  }
}

void CTreeCtrlOstrel::SetInsertMark(const wxTreeItemId& item, bool after) {
  if (item == m_drag.m_hInsertMark && after == m_drag.m_bAfter) return;
  wxTreeItemId old = m_drag.m_hInsertMark;
  // The new place is stored before PlaceInsertMark, which reads it from m_drag.
  m_drag.m_hInsertMark = item;
  m_drag.m_bAfter = after;
  if (old.IsOk()) RefreshItem(old);
  if (item.IsOk()) RefreshItem(item);
  PlaceInsertMark();
}

// Moves the mark window to the stored item. It is called again after scrolling, because the item's
// rectangle changes while the stored mark stays the same.
void CTreeCtrlOstrel::PlaceInsertMark() {
  const wxTreeItemId item = m_drag.m_hInsertMark;
  wxRect rc;
  if (!item.IsOk() || !GetBoundingRect(item, rc, true) || !GetClientRect().Intersects(rc)) {
    // Gone rather than hidden: the control lays out its hidden children too.
    if (m_pInsertMark) m_pInsertMark->Destroy();
    m_pInsertMark = nullptr;
    return;
  }
  if (!m_pInsertMark) {
    m_pInsertMark = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_pInsertMark->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_pInsertMark->Disable();  // the mouse goes on to the tree
  }
  // Two pixels across the item's edge, from its label to the right side.
  const int height = FromDIP(2);
  // For a label from y 40 to 59 and a height of 2, a mark before the item starts at 39 and one
  // after it at 59, so both straddle the edge.
  const int y = m_drag.m_bAfter ? rc.GetBottom() + 1 - height / 2 : rc.y - height / 2;
  // The lower bound of 0 keeps the mark of an item at the very top inside the window.
  m_pInsertMark->SetSize(rc.x, std::max(0, y), std::max(1, GetClientSize().x - rc.x), height);
}

wxRect CTreeCtrlOstrel::GetInsertMarkRect() const { return m_pInsertMark ? m_pInsertMark->GetRect() : wxRect(); }

// The old highlight is taken off before the new one is set, and an unchanged item returns early
// without a repaint.
void CTreeCtrlOstrel::SetDropHighlight(const wxTreeItemId& item) {
  if (item == m_hDropHighlight) return;
  if (m_hDropHighlight.IsOk()) SetItemDropHighlight(m_hDropHighlight, false);
  m_hDropHighlight = item;
  if (item.IsOk()) SetItemDropHighlight(item, true);
}

// Turns the pointer position into a highlight or an insert mark, at most one of them at a time.
// GetDropPosition later reads the place back from these two.
uint32_t CTreeCtrlOstrel::OnDragOver(int x, int y) {
  int flags = 0;
  wxTreeItemId item = HitTest(wxPoint(x, y), flags);
  if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL |
                                  wxTREE_HITTEST_ONITEMSTATEICON))) {
    SetInsertMark(wxTreeItemId(), false);
    SetDropHighlight(wxTreeItemId());
  } else {
    NODE* n = GetNode(item);
    const bool folder = IsFolderTarget(n);
    wxRect rc;
    GetBoundingRect(item, rc);
    // With a 20 pixel row at normal DPI, a folder has rows 0 to 3 for before, 16 to 19 for after
    // and the middle for into. Another item splits into 0 to 9 before and 10 to 19 after.
    const int band = folder ? FromDIP(4) : rc.height / 2;
    // Below an expanded item comes its first child, so a line there would not show a place after
    // the item as a sibling. Such an item gets no after mark.
    const bool expanded = IsExpanded(item) && ItemHasChildren(item);
    if (y < rc.y + band) {
      SetDropHighlight(wxTreeItemId());
      SetInsertMark(item, false);
    } else if (!expanded && y >= rc.GetBottom() + 1 - band) {
      SetDropHighlight(wxTreeItemId());
      SetInsertMark(item, true);
    } else {
      SetInsertMark(wxTreeItemId(), false);
      SetDropHighlight(folder ? item : wxTreeItemId());
    }
    // Pointing at the icon of an open folder closes it, which brings far siblings closer; pointing
    // at its label does not.
    if (expanded && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMSTATEICON)) && n &&
        (IsUserFolderNode(n) || n->IsVirtualFolder() || n->IsVirtualChildrenParent()))
      Collapse(item);
  }
  // Restarts the wait for the hover expansion in DragStep.
  m_drag.m_nTick = DragClockMs();
  return GetDropEffect(m_drag.m_data);
}

CTreeCtrlOstrel::tagDropPos CTreeCtrlOstrel::GetDropPosition() const {
  tagDropPos t;
  t.highlight = GetNode(m_hDropHighlight);
  if (m_drag.m_hInsertMark.IsOk()) (m_drag.m_bAfter ? t.after : t.before) = GetNode(m_drag.m_hInsertMark);
  // The anchor is whichever node marks the place; null means there is nowhere to drop.
  t.anchor = t.highlight ? t.highlight : t.before ? t.before : t.after;
  return t;
}

bool CTreeCtrlOstrel::IsDragCopy() {
  const DragData& d = m_drag.m_data;
  // Compared objects and data from a tab are copied whatever Ctrl says.
  if (!d.m_vPairs.empty() || d.m_nTab != -1) return true;
  if (!d.m_listNodes.empty()) {
    if (d.m_bCopyOnly) return true;
    // The first node decides for the whole list.
    NODE* first = d.m_listNodes.front();
    if (!first || !first->AllowCopy()) return false;
    return first->IsVirtual() || m_bCtrl;
  }
  NODE* n = d.m_pNode;
  // A virtual node is copied without Ctrl, as AllowDrop refuses to move one; other nodes need
  // Ctrl. Either way the node must permit copying.
  return n && (n->IsVirtual() || m_bCtrl) && n->AllowCopy();
}

bool CTreeCtrlOstrel::AllowDrop(bool copy) {
  const DragData& d = m_drag.m_data;
  tagDropPos t = GetDropPosition();
  // 1. a place to drop, never beside a virtual node, onto a user folder only
  if (!d.IsValid() || !t.anchor) return false;
  if ((t.before && t.before->IsVirtual()) || (t.after && t.after->IsVirtual())) return false;
  if (t.highlight && !IsUserFolderNode(t.highlight)) return false;
  // 2. beside a root only roots, and only moved
  NODE* n = d.GetNode();
  NODE* beside = t.before ? t.before : t.after;
  // For a root beside another root this is the final answer; the tests below are not reached.
  if (beside && beside->IsCmpRoot()) return n && n->IsCmpRoot() && !copy;
  // 3. compared objects are copied into their own comparison
  if (!n) return copy && d.GetFcd() && d.GetFcd() == t.anchor->GetFcd();
  // 4. never the workspace, a virtual node moved, or a node onto itself
  if (n->IsWorkSpace() || (n->IsVirtual() && !copy) || n == t.anchor) return false;
  // 5. a root is not dropped into a root
  if (n->IsCmpRoot() && t.highlight && t.highlight->IsCmpRoot()) return false;
  // 6. inside one comparison, and only where something changes
  if (!n->GetFcd() || n->GetFcd() != t.anchor->GetFcd()) return false;
  const wxTreeItemId item = ItemOf(n);
  if (beside) {
    const wxTreeItemId mark = ItemOf(beside);
    // In the order A, B, C, dragging B to before C or after A leaves it where it is.
    const bool unchanged = t.before ? GetNextSibling(item) == mark : GetPrevSibling(item) == mark;
    // A move to the same place does nothing, but a copy still adds a node there.
    if (unchanged) return copy && !n->IsVirtual();
  }
  // A node cannot be moved into its own branch; the test applies to moves only.
  if (!copy && item.IsOk() && IsChildItem(item, ItemOf(t.anchor))) return false;
  // A drop onto a folder appends at its end, so moving the child that is already last would change
  // nothing.
  if (t.highlight && GetLastChild(ItemOf(t.highlight)) == item && item.IsOk()) return copy;
  return true;
}

// Puts one node under the parent, behind the given sibling or first if that is null. Returns the
// resulting item, or an invalid one if nothing was dropped, which OnDrop uses for its count.
wxTreeItemId CTreeCtrlOstrel::DropNode(NODE* parent, NODE* node, bool copy, const tagDropPos& pos, NODE* after) {
  const wxTreeItemId parentItem = ItemOf(parent);
  const wxTreeItemId afterItem = after ? ItemOf(after) : ITEM_FIRST;
  if (node->IsCmpRoot() && pos.anchor && pos.anchor->IsCmpRoot()) {
    // Roots are reordered in the workspace list, which then keeps no sort.
    const int32_t ws = GetWorkSpaceIndex();
    if (ws < 0) return {};
    COstrelWorkSpace& list = COstrelWorkSpace::Get();
    if (!list.MoveItem(uint32_t(ws), node->GetWorkSpaceEntry(), after ? after->GetWorkSpaceEntry() : -1))
      return {};
    if (list.GetKeepSorted(uint32_t(ws))) list.UpdateKeepSorted(uint32_t(ws), false);
    // The item moves only after the stored list has accepted the new order, so tree and list stay
    // in step.
    return MoveItem(parentItem, ItemOf(node), afterItem);
  }
  if (!pos.anchor || node->GetFcd() != pos.anchor->GetFcd()) return {};
  if (copy) {
    CNodeTree tree;
    if (!CopyNodeTree(ItemOf(node), tree, true)) return {};
    wxTreeItemId item = PasteNodeTree(parentItem, afterItem, tree, false);
    tree.Clear();
    // Only a drop onto a folder needs this; beside a mark the parent is already open.
    if (item.IsOk() && pos.highlight) Expand(parentItem);
    return item;
  }
  const int32_t rc = MoveStoredNode(node, parent, after ? after->GetNodeNo() : -1);
  // A negative result or a set 0x1000 bit counts as failure, and the tree is then left as it was.
  if (rc < 0 || (rc & 0x1000)) return {};
  return MoveItem(parentItem, ItemOf(node), afterItem);
}

// Carries out the drop at the marked place and returns how many nodes were moved or added. Callers
// ask AllowDrop first.
int32_t CTreeCtrlOstrel::OnDrop(bool copy) {
  tagDropPos t = GetDropPosition();
  wxTreeItemId parentItem = t.highlight ? ItemOf(t.highlight)
                            : t.anchor  ? GetItemParent(ItemOf(t.anchor))
                                        : wxTreeItemId();
  NODE* parent = GetNode(parentItem);
  if (!parent) return 0;
  // The place is reduced to the sibling to follow. Among A, B, C a mark before B gives A, a mark
  // before A gives null and so the first place, and a highlighted folder gives its last child.
  NODE* after = nullptr;
  if (t.highlight) after = GetNode(GetLastChild(parentItem));
  else if (t.after) after = t.after;
  else if (t.before) after = GetNode(GetPrevSibling(ItemOf(t.before)));
  const bool hadChildren = ItemHasChildren(parentItem);
  // The place and the data are taken before the marks are cleared, since clearing them wipes what
  // GetDropPosition reads.
  DragData data = m_drag.m_data;
  SetInsertMark(wxTreeItemId(), false);
  SetDropHighlight(wxTreeItemId());
  int32_t dropped = 0;
  if (data.m_pNode || data.m_nTab != -1) {
    NODE* n = data.GetNode();
    dropped = n && DropNode(parent, n, copy, t, after).IsOk() ? 1 : 0;
  } else if (!data.m_vPairs.empty()) {
    // Compared objects are copies whatever the keys say.
    if (copy) dropped = DropRowPairs(data, parent, after);
  } else {
    // The nodes keep their order: each goes after the one dropped before it.
    for (NODE* n : data.m_listNodes) {
      // Dropping X and Y after A gives A, X, Y. A node that fails is skipped and the next one
      // follows the last success.
      const wxTreeItemId item = n ? DropNode(parent, n, copy, t, after) : wxTreeItemId();
      if (!item.IsOk()) continue;
      ++dropped;
      after = GetNode(item);
    }
  }
  if (dropped) {
    Expand(parentItem);
    wxTreeItemIdValue cookie;
    if (!hadChildren) RefreshItem(GetFirstChild(parentItem, cookie));
  }
  return dropped;
}

int32_t CTreeCtrlOstrel::DropRowPairs(const DragData& data, NODE* parent, NODE* after) {
  auto* content = dynamic_cast<IOstrelTreeVirtualContent*>(data.m_pListCmp);
  const wxTreeItemId parentItem = ItemOf(parent);
  // Only a list that can supply tree content can be dropped as rows; otherwise nothing is added.
  if (!content || !parentItem.IsOk()) return 0;
  wxBusyCursor wait;
  std::vector<std::pair<int64_t, int64_t>> rows;
  data.m_pListCmp->GetRowIDsFromItems(rows, data.m_vPairs);
  // Each object goes after the one before it; the first after `after`.
  void* prev = after ? ItemOf(after).GetID() : ITEM_FIRST.GetID();
  std::vector<NODE*> added;
  for (const auto& [row0, row1] : rows) {
    const int64_t ids[2] = {row0, row1};
    NODE* own = content->AddToTree(*this, parentItem.GetID(), prev, ids, false, nullptr);
    // A pair that yields no node leaves prev alone, so the next object still lands behind the last
    // one added.
    if (!own) continue;
    added.push_back(own);
    prev = own->GetHandleItem();
  }
  // The application hears once about all new nodes, and not at all if none was added.
  if (!added.empty() && COstrelAppFcd::Exists())
    COstrelAppFcd::Get()->OnAddNode(parent, NodeList(added.begin(), added.end()));
  return int32_t(added.size());
}

// ---- auto-scroll and expand while hovering

int64_t CTreeCtrlOstrel::DragClockMs() {
  using namespace std::chrono;
  // A steady clock, so a change of the system time cannot trigger or delay the hover expansion.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CTreeCtrlOstrel::OnDragTimer(wxTimerEvent&) {
  // DragStep returns the next interval, or 0 to stop. The timer is restarted only if the interval
  // changes.
  const int next = DragStep(ScreenToClient(wxGetMousePosition()), DragClockMs());
  if (!next) m_timerDrag.Stop();
  else if (next != m_timerDrag.GetInterval()) m_timerDrag.Start(next);
}

// One timer step: scrolls near an edge, otherwise may expand the folder under the pointer. Point
// and time are passed in, so the result does not depend on reading the mouse or clock here.
int CTreeCtrlOstrel::DragStep(const wxPoint& pt, int64_t nowMs) {
  if (!m_drag.m_data.IsValid()) return 0;
  const wxRect client = GetClientRect();
  int lineHeight = FromDIP(18);
  wxRect rc;
  if (GetFirstVisibleItem().IsOk() && GetBoundingRect(GetFirstVisibleItem(), rc)) lineHeight = rc.height;
  // Only x is limited, so the tree goes on scrolling with the pointer above or below the window.
  if (pt.x >= client.x && pt.x < client.GetRight()) {
    const int pos = GetScrollPos(wxVERTICAL);
    // With a range of 100 lines and 20 shown, the last scroll position is 80.
    const int max = GetScrollRange(wxVERTICAL) - GetScrollThumb(wxVERTICAL);
    int lines = 0;
    if (pos > 0 && pt.y < client.y + lineHeight) lines = -1;
    else if (pos < max && pt.y > client.GetBottom() - lineHeight) lines = 1;
    if (lines) {
      ScrollLines(lines);
      // The mark is a window of its own and has to be put back at its item after the scroll.
      PlaceInsertMark();
      // With 20 pixel lines and the client area starting at 0, a pointer at y 15 scrolls every 200
      // ms and one at y 5 every 100 ms.
      const bool inside = pt.y > client.y + lineHeight / 2 && pt.y < client.GetBottom() - lineHeight / 2;
      return inside ? DRAG_PERIOD_MS : DRAG_FAST_MS;
    }
  }
  int flags = 0;
  wxTreeItemId item = HitTest(pt, flags);
  NODE* n = GetNode(item);
  // The item must be the highlighted one, still closed, with the pointer resting on its label.
  // Once expanded it fails the IsExpanded test, so later ticks leave it alone.
  if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMLABEL) && item == m_hDropHighlight && !IsExpanded(item) &&
      IsUserFolderNode(n) && m_drag.m_nTick >= 0 && nowMs - m_drag.m_nTick > HOVER_EXPAND_MS)
    Expand(item);
  return DRAG_PERIOD_MS;
}
