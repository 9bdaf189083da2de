// The base of the program's tree controls (the workspace tree, the options
// dialog's page tree): listing an item's children, telling whether one item
// lies below another, and arrow keys that always move from the selection.
#pragma once

#include <wx/treectrl.h>

#include <vector>

class CTreeCtrlOstrelAnc : public wxTreeCtrl {
 public:
  CTreeCtrlOstrelAnc(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTreeCtrlNameStr);

  // Clears the list and appends the item's children in display order; with
  // recursive set each child is followed at once by all of its descendants
  // (depth first, parents first). The root item lists the top-level items.
  void GetChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list, bool recursive) const;
  // Whether the item lies below the ancestor at any depth (never the
  // ancestor itself).
  bool IsChildItem(const wxTreeItemId& ancestor, const wxTreeItemId& item) const;

 private:
  // Keys of a single-selection tree start from the selected item; Up and
  // Down step over items that refuse to be selected.
  void OnCharFromSelection(wxKeyEvent& e);
  void AppendChildren(const wxTreeItemId& item, std::vector<wxTreeItemId>& list, bool recursive) const;
};
