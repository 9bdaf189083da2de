#include "tlymcob/facade/ostrelcmpfolderfcd.h"

#include "tlymmn/workspace/node.h"

int32_t COstrelCmpFolderData::OnBound(NODE* node) {
  int32_t rc = 0;
  for (int s : {0, 1}) {
    COstrelNodeResultSet* rs = GetNodeResultSet(s);
    // A side without a stored result set has no scripts to read.
    if (!node || node->GetRsOid(s) == -1)
      rs->ClearScripts();
    else if (rs->RefreshScripts() < 0)
      rc = -1;
  }
  return rc;
}
