#include "qvcom/runtime/qvheapholder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/arena.h"
#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/report/qvmsg.h"

namespace {
std::mutex g_hookLock;
CQVHeap::FailHook g_failHook;
qvmem::PhysicalMemoryProbe g_memProbe;

bool ShouldFail(size_t size) {
  std::lock_guard g(g_hookLock);
  return g_failHook && g_failHook(size);
}
}  // namespace

CQVHeap::CQVHeap(bool priv) : m_pArena(priv ? std::make_unique<plt::Arena>() : nullptr) {}
CQVHeap::~CQVHeap() = default;

CQVHeap* CQVHeap::GetProcessHeap() {
  static CQVHeap s_process(false);
  return &s_process;
}

CQVHeap* CQVHeap::Create() { return new (std::nothrow) CQVHeap(true); }

void CQVHeap::Destroy(CQVHeap* heap) {
  if (heap && !heap->IsProcessHeap()) delete heap;
}

void* CQVHeap::Alloc(size_t size, bool zero) {
  if (ShouldFail(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (m_pArena) return m_pArena->Alloc(size ? size : 1, zero);
  void* p = zero ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!p) errno = ENOMEM;
  return p;
}

void CQVHeap::Free(void* block) {
  if (!block) return;
  if (m_pArena)
    m_pArena->Free(block);
  else
    std::free(block);
}

size_t CQVHeap::GetBlockCount() const { return m_pArena ? m_pArena->GetBlockCount() : 0; }

void CQVHeap::SetFailHook(FailHook hook) {
  std::lock_guard g(g_hookLock);
  g_failHook = std::move(hook);
}

namespace qvmem {

bool GetTotalPhysicalMemory(uint64_t& bytes) {
  {
    std::lock_guard g(g_hookLock);
    if (g_memProbe) return g_memProbe(bytes);
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return false;
  bytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
  return true;
}

void SetPhysicalMemoryProbe(PhysicalMemoryProbe probe) {
  std::lock_guard g(g_hookLock);
  g_memProbe = std::move(probe);
}

bool MayAllocate(uint64_t extra, bool quiet) {
  constexpr uint64_t kAlways = 2147483648ull;
  constexpr uint64_t kKeep = 4294967296ull;
  if (extra <= kAlways) return true;
  uint64_t total = 0;
  if (!GetTotalPhysicalMemory(total)) {
    CQVMsg::Get().GetLastError("Memory Status", 0, "CheckMemory");
    return true;
  }
  // Unsigned on purpose: below 4 GiB of memory the limit wraps and sets none.
  uint64_t limit = total - kKeep;
  if (extra <= limit) return true;
  if (!quiet) {
    std::string text = "Not enough memory is available to allocate " +
                       QVFormatCounterText(static_cast<int64_t>(extra / 1073741824ull)) + " GB";
    CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  }
  return false;
}

}  // namespace qvmem
