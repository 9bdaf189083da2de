// Heaps of data objects: the process heap or a private heap that can be thrown
// away with everything in it, the interface of an object that hands one out,
// and an allocator that takes its memory from such an object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace plt {
class Arena;
}

class CQVHeap {
 public:
  CQVHeap(const CQVHeap&) = delete;
  CQVHeap& operator=(const CQVHeap&) = delete;
  ~CQVHeap();

  // The process heap: never destroyed.
  static CQVHeap* GetProcessHeap();
  // A new private heap; none when it cannot be made.
  static CQVHeap* Create();
  // Frees every block of a private heap at once; the process heap is left alone.
  static void Destroy(CQVHeap* heap);

  // Zero-filled (when asked) memory; none when memory is short.
  void* Alloc(size_t size, bool zero = true);
  // n blocks at once (not zero-filled), blocks[i] of sizes[i] bytes; a private
  // heap takes its lock once for all of them. All or none: false, with
  // nothing allocated, when memory is short.
  bool AllocEach(const size_t* sizes, size_t n, void** blocks);
  void Free(void* block);
  bool IsProcessHeap() const { return !m_pArena; }
  // Every block of the private heap `other` becomes this private heap's,
  // where it is; `other` is left empty. False, with nothing moved, for the
  // process heap on either side or when memory is short.
  bool Absorb(CQVHeap& other);
  size_t GetBlockCount() const;

  // Tests make allocations fail through this; it is asked before every one.
  using FailHook = std::function<bool(size_t size)>;
  static void SetFailHook(FailHook hook);

 private:
  explicit CQVHeap(bool priv);
  std::unique_ptr<plt::Arena> m_pArena;
};

class IQVHeapHolder {
 public:
  virtual ~IQVHeapHolder() = default;
  virtual CQVHeap* GetHeap() = 0;
  virtual CQVHeap* GetHeapPtr() const = 0;
  virtual bool HasHeap() const { return GetHeapPtr() != nullptr; }
  virtual bool DestroyHeap() = 0;
  virtual bool UsePrivateHeap() const = 0;
};

// Zero-filled memory from the heap of a heap holder, asked for on every call
// (a private heap may be destroyed and made again between calls).
template <class U>
class CQVHeapAllocator {
 public:
  using value_type = U;
  explicit CQVHeapAllocator(IQVHeapHolder* holder) : m_pHolder(holder) {}
  template <class V>
  CQVHeapAllocator(const CQVHeapAllocator<V>& o) : m_pHolder(o.m_pHolder) {}
  U* allocate(size_t n) {
    CQVHeap* heap = m_pHolder ? m_pHolder->GetHeap() : nullptr;
    void* p = heap ? heap->Alloc(n * sizeof(U), true) : nullptr;
    if (!p) throw std::bad_alloc();
    return static_cast<U*>(p);
  }
  void deallocate(U* p, size_t) {
    if (CQVHeap* heap = m_pHolder ? m_pHolder->GetHeapPtr() : nullptr) heap->Free(p);
  }
  template <class V>
  bool operator==(const CQVHeapAllocator<V>& o) const { return m_pHolder == o.m_pHolder; }
  IQVHeapHolder* m_pHolder;
};

// Row ids and chunk tables kept on a holder's heap.
using QVRowIDs = std::vector<uint64_t, CQVHeapAllocator<uint64_t>>;

namespace qvmem {
// The machine's total physical memory in bytes; false when it cannot be read
// (errno then tells why). Tests replace the reading through SetPhysicalMemoryProbe.
bool GetTotalPhysicalMemory(uint64_t& bytes);
using PhysicalMemoryProbe = std::function<bool(uint64_t& bytes)>;
void SetPhysicalMemoryProbe(PhysicalMemoryProbe probe);
// Whether `extra` bytes of new row memory may be allocated: up to 2 GiB always,
// beyond that only within physical memory less 4 GiB. Without `quiet` a refusal
// is logged.
bool MayAllocate(uint64_t extra, bool quiet);
}  // namespace qvmem
