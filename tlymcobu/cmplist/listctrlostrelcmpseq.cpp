#include "tlymcobu/cmplist/listctrlostrelcmpseq.h"

size_t CListCtrlOstrelCmpSeqMetaData::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  items.clear();
  return 0;
}

// The comparison list's menu registers itself on first use.
int32_t CListCtrlOstrelCmpSeqDetail::GetMenuResourceID() { return CListCtrlOstrelCmpDyn::GetMenuResourceID(); }

size_t CListCtrlOstrelCmpSeqLs::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  items.clear();
  return 0;
}
