// The generate-sync-script task of a comparison tree.
#include "tlymcmp/tree/ostrelcmptree.h"

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData&, const std::vector<int32_t>[3],
                                           CQVThread*& thread, uint32_t) {
  thread = nullptr;
  return -1;
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread,
                                           uint32_t flags) {
  const std::vector<int32_t> none[3];
  return GenerateSyncScript(data, none, thread, flags);
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread** thread,
                                           uint32_t flags) {
  CQVThread* started = nullptr;
  const int32_t rc = GenerateSyncScript(data, started, flags);
  if (thread) *thread = started;
  return rc;
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data,
                                           const std::vector<int32_t> positions[3]) {
  CQVThread* started = nullptr;
  return GenerateSyncScript(data, positions, started, 0);
}
