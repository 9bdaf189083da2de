// A private heap: blocks allocated for one owner (a thread, a row store) that
// can be freed one by one or all at once when the owner goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace plt {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  // Frees every block still allocated.
  ~Arena();

  // A block of at least `size` bytes, aligned for any type that fits in it
  // (a block of up to 8 bytes to 8, every other one as the C library's);
  // null when memory is short. Zero-filled when asked.
  void* Alloc(size_t size, bool zero = false);
  // n blocks at once, blocks[i] of at least sizes[i] bytes, under one taking
  // of the lock: a fetch lands a block of rows' values together. All or
  // none: false, with nothing allocated, when memory is short.
  bool AllocEach(const size_t* sizes, size_t n, void** blocks);
  // Grows or shrinks a block of this arena (null: a new block); null on failure,
  // the old block then stays valid.
  void* ReAlloc(void* block, size_t size);
  // Frees one block; false when it does not belong to this arena.
  bool Free(void* block);
  // Frees every block at once.
  void Clear();
  size_t GetBlockCount() const;
  bool Owns(const void* block) const;
  // Takes over every block of `other`, which is left empty: the blocks stay
  // where they are and are this arena's from now on (freed by it, one by one
  // or with it). Lets one thread fill an arena of its own, without sharing a
  // lock, and hand what it made to another arena at once. False, with
  // nothing moved, when memory is short.
  bool Absorb(Arena& other);

  // Blocks up to this size are cut from the arena's own slabs; larger ones
  // come from the C library one by one.
  static constexpr size_t kMaxSmall = 4096;

 private:
  // A data object allocates one block per out-of-row value, millions per
  // fetch: those come from slabs of equal-sized blocks, taken in address
  // order (or from the size's free list) under one lock. A block is found
  // again by the slab whose range holds its address, so a pointer that is
  // not one of ours is recognised without being read, and a bit per block
  // tells a live block from a freed one.
  struct Slab {
    char* base = nullptr;
    size_t bytes = 0;
    size_t blockSize = 0;
    unsigned cls = 0;
    std::unique_ptr<uint64_t[]> live;  // one bit per block
    bool IsLive(size_t i) const { return (live[i / 64] >> (i % 64)) & 1u; }
    void SetLive(size_t i, bool on) {
      if (on)
        live[i / 64] |= uint64_t{1} << (i % 64);
      else
        live[i / 64] &= ~(uint64_t{1} << (i % 64));
    }
  };
  struct SizeClass {
    void* freeList = nullptr;  // freed blocks, linked through their first bytes
    Slab* current = nullptr;   // the slab blocks are cut from
    char* next = nullptr;      // its next uncut block
    size_t nextIndex = 0;      // that block's index in the slab
    char* end = nullptr;
    size_t slabBytes = 0;      // the size of the next slab (grows up to a limit)
  };
  static constexpr unsigned kClasses = 29;
  static unsigned ClassOf(size_t size);
  static size_t ClassSize(unsigned cls);

  void* AllocLocked(size_t size, bool zero);
  bool FreeLocked(void* block);
  void* CutFromNewSlab(unsigned cls);
  // The slab holding `p`, with the index of its block there; null when `p`
  // is in none or is not the start of a block.
  Slab* Find(const void* p, size_t& index) const;
  void ClearLocked();

  mutable std::mutex m_lock;
  std::vector<std::unique_ptr<Slab>> m_slabs;  // ordered by base address
  SizeClass m_classes[kClasses];
  std::unordered_set<void*> m_large;
  size_t m_nBlocks = 0;
};

// The private heap of the calling thread, created on first use and destroyed
// with everything in it when the thread ends.
Arena* GetThreadArena();

}  // namespace plt
