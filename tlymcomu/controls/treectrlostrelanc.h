// The base of the program's tree controls (the workspace tree, the options
// dialog's page tree): listing an item's children and telling whether one
// item lies below another.
#pragma once

#include <wx/treectrl.h>

#include <vector>

class CTreeCtrlOstrelAnc : public wxTreeCtrl {
 public:
  using wxTreeCtrl::wxTreeCtrl;

  // Clears the list and appends the item's children in display order; with
  // recursive set each child is followed at once by all of its descendants
  // (depth first, parents first). The root item lists the top-level items.
  void GetChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list, bool recursive) const;
  // Whether the item lies below the ancestor at any depth (never the
  // ancestor itself).
  bool IsChildItem(const wxTreeItemId& ancestor, const wxTreeItemId& item) const;

 private:
  void AppendChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list, bool recursive) const;
};
