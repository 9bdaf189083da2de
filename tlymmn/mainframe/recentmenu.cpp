/*
 * Fills a menu with recent comparison pairs, asking an IRecentCmpSource for names, roots and open
 * state, so the filling itself does not depend on the application facade. A pair whose root is
 * gone is dropped from the recent list on the way, so building the menu can change that list. The
 * facade's source answers with null or does nothing while no facade exists.
 */
#include "tlymmn/mainframe/recentmenu.h"

#include <wx/menu.h>

#include "qvcom/base/qvformat.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

std::string CRecentCmpSourceApp::GetDsName(int32_t entry) {
  std::string name;
  if (entry >= 0) COstrelDsSetup::Get().GetName(name, uint32_t(entry));
  return name;
}

NODE* CRecentCmpSourceApp::GetRootOfPair(const DsEntryPair& pair) {
  return COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetNodeFromDsEntry(pair) : nullptr;
}

bool CRecentCmpSourceApp::IsRootOpen(NODE* root) { return root && root->IsCmpRootOpen(); }

void CRecentCmpSourceApp::RemoveRecent(const DsEntryPair& pair) {
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RemoveRecentDBMSComparison(pair);
}

int InsertRecentDBMSComparisonMenu(wxMenu* menu, int firstId, const std::vector<DsEntryPair>& pairs, bool numbered,
                                   int defaultPos, IRecentCmpSource& source) {
  if (!menu) return -1;
  if (numbered) {
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
  } else if (!pairs.empty() && menu->GetMenuItemCount() > 0) {
    menu->Destroy(menu->FindItemByPosition(0));
  }
  const size_t base = menu->GetMenuItemCount();
  int candidate = -1;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string names[2] = {source.GetDsName(pairs[i].first), source.GetDsName(pairs[i].second)};
    std::string label;
    CombineNames(label, names, 0);
    if (label.empty()) continue;
    // Labels are names the user gave: an ampersand in one is text, not a
    // mnemonic.
    std::string shown;
    for (char c : label) {
      if (c == '&') shown += '&';
      shown += c;
    }
    // The number and the command id both count places in the list, not menu items: when the second
    // of three pairs is skipped, the third still shows 3 and has the id firstId + 2.
    const std::string text = numbered ? QVFormatMessage("&%1!d! %2!s!", {int32_t(i + 1), shown}) : shown;
    NODE* root = source.GetRootOfPair(pairs[i]);
    if (!root) {
      source.RemoveRecent(pairs[i]);
      continue;
    }
    wxMenuItem* item = menu->AppendCheckItem(firstId + int(i), wxString::FromUTF8(text));
    const bool open = source.IsRootOpen(root);
    item->Check(open);
    if (!open && candidate < 0) candidate = int(menu->GetMenuItemCount() - 1);
  }
  int result = -1;
  // With every root open, 2 items already in the menu, 3 pairs and defaultPos 4, the result is 2 +
  // 4 % 3 = 3.
  if (defaultPos != -1 && !pairs.empty())
    result = candidate >= 0 ? candidate : int(base + size_t(defaultPos) % pairs.size());
  // Skipped pairs make the menu shorter than the list, so the computed position may lie past the
  // last item.
  if (result >= int(menu->GetMenuItemCount())) result = -1;
  if (numbered && pairs.empty()) menu->Append(firstId, "DBMS Comparison 1");
  return result;
}
