#include "qvcom/runtime/qvheapholder.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/arena.h"
#include "platform/bigblocks.h"
#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/report/qvmsg.h"

namespace {
std::mutex g_hookLock;
CQVHeap::FailHook g_failHook;
qvmem::PhysicalMemoryProbe g_memProbe;

// Asked before every block of every heap: without a hook, no lock.
std::atomic<bool> g_hasFailHook{false};

bool ShouldFail(size_t size) {
  if (!g_hasFailHook.load(std::memory_order_acquire)) return false;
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

namespace {
// Private heaps hold the rows of data objects: hundreds of MiB, filled by a
// fetch thread each while another fetches the other side, and dropped
// together when a comparison is reset. With the C library's defaults every
// large block is a mapping of its own and freed memory goes back to the
// system at once: each fetch mapped, faulted in and unmapped its memory
// afresh, and a comparison of 1M rows took nearly twice as long (its two
// fetch threads doing so at the same time). Large blocks therefore come from
// the heap (up to 32 MiB), a heap grows 64 MiB at a time, and freed memory
// is kept for the next fetch until 512 MiB of it lie unused at the top (more
// goes back to the system, so a closed comparison does not keep the process
// at its peak).
void TuneProcessHeapForRows() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  });
}
}  // namespace

CQVHeap* CQVHeap::Create() {
  TuneProcessHeapForRows();
  return new (std::nothrow) CQVHeap(true);
}

void CQVHeap::Destroy(CQVHeap* heap) {
  if (heap && !heap->IsProcessHeap()) delete heap;
}

void* CQVHeap::Alloc(size_t size, bool zero) {
  if (ShouldFail(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (m_pArena) return m_pArena->Alloc(size ? size : 1, zero);
  void* p = plt::AllocBlock(size, zero);
  if (!p) errno = ENOMEM;
  return p;
}

bool CQVHeap::AllocEach(const size_t* sizes, size_t n, void** blocks) {
  // A test's hook decides each block as Alloc would ask it.
  if (g_hasFailHook.load(std::memory_order_acquire) || !m_pArena) {
    for (size_t i = 0; i < n; ++i) {
      blocks[i] = Alloc(sizes[i], false);
      if (!blocks[i]) {
        while (i) Free(blocks[--i]);
        errno = ENOMEM;
        return false;
      }
    }
    return true;
  }
  if (m_pArena->AllocEach(sizes, n, blocks)) return true;
  errno = ENOMEM;
  return false;
}

void CQVHeap::Free(void* block) {
  if (!block) return;
  if (m_pArena)
    m_pArena->Free(block);
  else
    plt::FreeBlock(block);
}

bool CQVHeap::Absorb(CQVHeap& other) {
  if (&other == this) return true;
  return m_pArena && other.m_pArena && m_pArena->Absorb(*other.m_pArena);
}

size_t CQVHeap::GetBlockCount() const { return m_pArena ? m_pArena->GetBlockCount() : 0; }

void CQVHeap::SetFailHook(FailHook hook) {
  std::lock_guard g(g_hookLock);
  g_failHook = std::move(hook);
  g_hasFailHook.store(static_cast<bool>(g_failHook), std::memory_order_release);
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
