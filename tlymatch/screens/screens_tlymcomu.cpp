// The options dialog with each of its pages on view.
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "tlymatch/screens/screens.h"
#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymcomu/options/dialogostreloptions.h"
#include "tlymcomu/options/optionpage.h"

namespace screens_tlymcomu {

// Makes the options dialog without a parent and brings one of its pages on view: the callback
// finds the page's tree item by its label and its parent's label, selects it, then pumps events
// until the current page is on screen.
wxWindow* OptionsDialog(wxWindow*) { return new CDialogOstrelOptions(nullptr); }

std::function<void(wxWindow*)> OptionsPage(const char* parent, const char* item) {
  return [parent = std::string(parent), item = std::string(item)](wxWindow* made) {
    auto* dlg = dynamic_cast<CDialogOstrelOptions*>(made);
    if (!dlg) return;
    CTreeCtrlOstrelAnc* tree = dlg->GetTree();
    std::vector<wxTreeItemId> items;
    tree->GetChildren(tree->GetRootItem(), items, true);
    for (const wxTreeItemId& i : items) {
      const wxTreeItemId up = tree->GetItemParent(i);
      // An item right under the root gets an empty parent text, so a top-level page is asked for
      // with "" as parent.
      const std::string upText = up == tree->GetRootItem() ? std::string() : tree->GetItemText(up).utf8_string();
      if (tree->GetItemText(i).utf8_string() == item && upText == parent) {
        tree->SelectItem(i);
        break;
      }
    }
    ScreenPumpUntil([&] { return dlg->GetCurrentPage() && dlg->GetCurrentPage()->IsShownOnScreen(); });
  };
}

}  // namespace screens_tlymcomu
