#include "tlymcmp/engine/cmpschedactive.h"

#include <mutex>
#include <utility>

namespace {
std::mutex g_lockSource;
cmpsched::ActiveSource g_source;
}  // namespace

void cmpsched::SetActiveSource(ActiveSource source) {
  std::lock_guard g(g_lockSource);
  g_source = std::move(source);
}

bool cmpsched::IsActive(NODE* node, const SYNCID& kind) {
  // Asked outside the lock: the answer may take the scheduler's own locks.
  ActiveSource source;
  {
    std::lock_guard g(g_lockSource);
    source = g_source;
  }
  return source && source(node, kind);
}
