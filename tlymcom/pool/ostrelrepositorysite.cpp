/*
 * Keeps one process-wide site pointer, read and swapped atomically; nothing here owns or deletes
 * the site.
 */
#include "tlymcom/pool/ostrelrepositorysite.h"

#include <atomic>

namespace {
std::atomic<IOstrelRepositorySite*> g_repositorySite{nullptr};
}  // namespace

void IOstrelRepositorySite::Set(IOstrelRepositorySite* site) { g_repositorySite.store(site); }
IOstrelRepositorySite* IOstrelRepositorySite::Get() { return g_repositorySite.load(); }
