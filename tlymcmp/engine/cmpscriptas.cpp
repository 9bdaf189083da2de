/*
 * Keeps one process-wide maker behind a mutex; each request for an engine runs a copy of it.
 */
#include "tlymcmp/engine/cmpscriptas.h"

#include <mutex>
#include <utility>

#include "tlymmn/dataobject/ostrelscriptas.h"

namespace {
std::mutex g_lockFactory;
cmpscriptas::Factory g_factory;
}  // namespace

void cmpscriptas::SetFactory(Factory factory) {
  std::lock_guard g(g_lockFactory);
  g_factory = std::move(factory);
}

bool cmpscriptas::HasFactory() {
  std::lock_guard g(g_lockFactory);
  return static_cast<bool>(g_factory);
}

std::unique_ptr<COstrelScriptAs> cmpscriptas::Create(COstrelFcd* fcd, int side, const OBJECTTYPE& kind,
                                                     const SCRIPTAS_TYPE& as) {
  Factory factory;
  {
    // Only the copy is made under the lock: a maker that itself calls SetFactory or HasFactory
    // would otherwise deadlock.
    std::lock_guard g(g_lockFactory);
    factory = g_factory;
  }
  if (!fcd || !factory) return nullptr;
  return factory(fcd, side, kind, as);
}
