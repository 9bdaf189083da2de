// A private heap: blocks allocated for one owner (a thread, a row store) that
// can be freed one by one or all at once when the owner goes away.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_set>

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
  mutable std::mutex m_lock;
  std::unordered_set<void*> m_blocks;
};

// The private heap of the calling thread, created on first use and destroyed
// with everything in it when the thread ends.
Arena* GetThreadArena();

}  // namespace plt
