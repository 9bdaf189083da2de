#include "tlymcomu/controls/treectrlostrelanc.h"

#include <algorithm>

CTreeCtrlOstrelAnc::CTreeCtrlOstrelAnc(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxValidator& validator, const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, validator, name) {
  // Bound, it runs before the control's own handler of the key.
  Bind(wxEVT_CHAR, &CTreeCtrlOstrelAnc::OnCharFromSelection, this);
}

// The control keeps the item its keys start from apart from the selection.
// An item that refuses the selection (a busy or info line) still takes it
// over, and it is forgotten when that item is deleted or its parent
// collapses while the selection stays: from then on the control ignored
// every key until a click. A single-selection tree has one current item,
// so the keys start from the selection, and a refused item is stepped over.
void CTreeCtrlOstrelAnc::OnCharFromSelection(wxKeyEvent& e) {
  if (HasFlag(wxTR_MULTIPLE) || !m_current) {
    e.Skip();
    return;
  }
  m_key_current = m_current;
  const int code = e.GetKeyCode();
  if ((code != WXK_DOWN && code != WXK_UP) || e.HasAnyModifiers()) {
    e.Skip();
    return;
  }
  // Each step moves the key item by one; the selection follows unless the
  // item refuses it, and then the next step goes on from that item.
  const wxGenericTreeItem* from = m_current;
  for (;;) {
    const wxGenericTreeItem* at = m_key_current;
    wxTreeCtrl::OnChar(e);
    if (m_current != from || !m_key_current || m_key_current == at) break;
  }
  if (m_current) m_key_current = m_current;
}

void CTreeCtrlOstrelAnc::GetChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list,
                                     bool recursive) const {
  list.clear();
  if (item.IsOk()) AppendChildren(item, list, recursive);
}

void CTreeCtrlOstrelAnc::AppendChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list,
                                        bool recursive) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
    list.push_back(child);
    if (recursive) AppendChildren(child, list, true);
  }
}

bool CTreeCtrlOstrelAnc::IsChildItem(const wxTreeItemId& ancestor, const wxTreeItemId& item) const {
  if (!ancestor.IsOk() || !item.IsOk()) return false;
  std::vector<wxTreeItemId> list;
  GetChildren(ancestor, list, true);
  return std::find(list.begin(), list.end(), item) != list.end();
}
