#include "tlymcomu/controls/treectrlostrelanc.h"

#include <algorithm>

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
