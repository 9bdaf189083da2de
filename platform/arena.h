// A private heap: blocks allocated for one owner (a thread, a row store) that
// can be freed one by one or all at once when the owner goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plt {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  // Frees every block still allocated.
  ~Arena();

  // A block of at least `size` bytes, aligned for any type; null when memory
  // is short. Zero-filled when asked.
  void* Alloc(size_t size, bool zero = false);
  // Grows or shrinks a block of this arena (null: a new block); null on failure,
  // the old block then stays valid.
  void* ReAlloc(void* block, size_t size);
  // Frees one block; false when it does not belong to this arena.
  bool Free(void* block);
  // Frees every block at once.
  void Clear();
  size_t GetBlockCount() const;
  bool Owns(const void* block) const;

 private:
  // The blocks are registered in a few independently locked shards, each an
  // open-addressed table of pointers: the fetch threads of a comparison share
  // one arena and allocate per row, so one lock and a node allocation per
  // block cost more than the allocation itself.
  struct Shard {
    mutable std::mutex lock;
    std::vector<void*> slots;  // null: empty; kGone: erased
    size_t used = 0;           // live blocks
    size_t gone = 0;           // erased slots not yet reused
    bool Insert(void* p);
    size_t Find(const void* p) const;  // slot index, or slots.size()
    bool Erase(const void* p);         // false when not registered
    bool Rehash(size_t capacity);
  };
  static constexpr size_t kShards = 16;
  static size_t Hash(const void* p);
  Shard& ShardOf(const void* p) const;

  mutable Shard m_shards[kShards];
};

// The private heap of the calling thread, created on first use and destroyed
// with everything in it when the thread ends.
Arena* GetThreadArena();

}  // namespace plt
