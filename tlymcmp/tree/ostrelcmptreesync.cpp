// The synchronize task of a comparison tree.
#include "tlymcmp/tree/cmptreesyncdata.h"
#include "tlymcmp/tree/ostrelcmptree.h"

int32_t COstrelCmpTree::Synchronize(const tagSyncFolderData&, const std::array<std::vector<int32_t>, 3>&,
                                    CQVThread**, uint32_t) {
  return -1;
}

int32_t COstrelCmpTree::Synchronize(const tagSyncFolderData& data, CQVThread** thread, uint32_t flags) {
  return Synchronize(data, {}, thread, flags);
}
