// The data-only facade of a folder or of a comparison root: it owns the
// comparison tree over the folder's items, and its main comparison holds the
// folder pair's stored settings (which the items below inherit) and its two
// result sets with their scripts. A folder has no rows of its own.
#pragma once

#include <cstdint>

#include "tlymcob/facade/ostrelcmpnodedata.h"

// The settings and scripts of a folder pair, without rows.
class COstrelCmpFolderData : public COstrelCmpNodeData {
 public:
  explicit COstrelCmpFolderData(COstrel* owner) : COstrelCmpNodeData(owner, SYNCID::CMPFOLDER_CONTENT) {}
  // Nothing to fetch or compare: 0.
  int32_t Retrieve(NODE* node, uint32_t flags) override { return 0; }
  using COstrelCmpDyn::Retrieve;

 protected:
  // Both sides' scripts (none without a node): 0, or -1.
  int32_t OnBound(NODE* node) override;
  const char* GetFailureText() const override { return "Failed to read the settings and scripts of the folder pair"; }
};

class COstrelCmpFolderFcd : public COstrelCmpDataOnlyFcd<COstrelCmpFolderData> {
 public:
  using COstrelCmpDataOnlyFcd::COstrelCmpDataOnlyFcd;
  COstrelCmpFolderData* GetFolderData() const { return GetMain(); }
};
