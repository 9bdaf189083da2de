/*
 * Gives every comparison pane two shared answers built on its own virtual calls: the settings item
 * of the current column, cut down from the effective-column lists, and the file name for a cell,
 * which the engine behind the owner window supplies.
 */
#include "tlymcmpu/cmplist/paneostrelcmp.h"

#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"

void IPaneOstrelCmp::GetCurrentItemSettingsInfo(int32_t& item, int64_t& id, SettingsRow*& mine, SettingsRow*& other,
                                                bool& missing, const PlaceHolderType*& placeHolder) {
  std::vector<int32_t> items;
  std::vector<int64_t> ids;
  std::set<int64_t> set;
  GetEffectiveItemSettingsInfo(items, ids, set, mine, other, missing, placeHolder);
  item = items.empty() ? -1 : items.front();
  id = ids.empty() ? -1 : ids.front();
}

const char* IPaneOstrelCmp::GetSaveAsFileName(int32_t row, int32_t col, std::string& text, uint32_t flags) {
  text.clear();
  if (row < 0 || col < 0) return nullptr;
  CWndOstrelCmpBase* wnd = GetWndCmpBase();
  COstrelCmpBase* cmp = wnd ? wnd->GetCmpBase() : nullptr;
  const int32_t rs = GetSubItemResultSetCol(col);
  // A display column without a result-set column, or a pane without an engine, takes the base
  // pane's naming.
  if (!cmp || rs < 0) return IPaneOstrel::GetSaveAsFileName(row, col, text, flags);
  return cmp->GetSaveAsFileNameFromID(int(GetID()), cmp->GetItemID(uint64_t(row)), uint32_t(rs), text, flags);
}
