/*
 * Maps ids to shared, immutable bytes in one process-wide table, guarded by one mutex.
 */
#include "platform/resource.h"

#include <map>
#include <mutex>

namespace plt {
namespace {
std::mutex g_resourceLock;
// Built on first use, so static initializers elsewhere can already register; callers hold
// g_resourceLock.
std::map<uint32_t, ResourceData>& Table() {
  static std::map<uint32_t, ResourceData> t;
  return t;
}
}  // namespace

void RegisterResource(uint32_t id, std::vector<uint8_t> data) {
  auto p = std::make_shared<const std::vector<uint8_t>>(std::move(data));
  std::lock_guard g(g_resourceLock);
  Table()[id] = std::move(p);
}

void UnregisterResource(uint32_t id) {
  std::lock_guard g(g_resourceLock);
  Table().erase(id);
}

ResourceData FindResource(uint32_t id) {
  std::lock_guard g(g_resourceLock);
  auto it = Table().find(id);
  // The returned copy keeps the bytes alive after the id is replaced or unregistered.
  return it == Table().end() ? nullptr : it->second;
}

}  // namespace plt
