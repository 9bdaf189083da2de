#include "platform/arena.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace plt {

namespace {
void* const kGone = reinterpret_cast<void*>(uintptr_t{1});
}

size_t Arena::Hash(const void* p) {
  // Blocks are at least 16-byte aligned: drop the low bits, then mix.
  uint64_t v = reinterpret_cast<uintptr_t>(p) >> 4;
  v *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(v ^ (v >> 29));
}

Arena::Shard& Arena::ShardOf(const void* p) const {
  return m_shards[(Hash(p) >> 58) % kShards];
}

size_t Arena::Shard::Find(const void* p) const {
  const size_t n = slots.size();
  if (n == 0) return n;
  for (size_t i = Hash(p) & (n - 1), probes = 0; probes < n; i = (i + 1) & (n - 1), ++probes) {
    if (slots[i] == p) return i;
    if (slots[i] == nullptr) return n;
  }
  return n;
}

bool Arena::Shard::Rehash(size_t capacity) {
  std::vector<void*> fresh;
  try {
    fresh.assign(capacity, nullptr);
  } catch (...) {
    return false;
  }
  for (void* p : slots) {
    if (p == nullptr || p == kGone) continue;
    size_t i = Hash(p) & (capacity - 1);
    while (fresh[i]) i = (i + 1) & (capacity - 1);
    fresh[i] = p;
  }
  slots.swap(fresh);
  gone = 0;
  return true;
}

bool Arena::Shard::Insert(void* p) {
  // Keep at least a quarter of the slots empty so that probes stay short and
  // a search always meets an empty slot.
  if ((used + gone + 1) * 4 > slots.size() * 3) {
    size_t capacity = slots.empty() ? 64 : slots.size();
    while ((used + 1) * 2 > capacity) capacity *= 2;
    if (!Rehash(capacity)) return false;
  }
  const size_t n = slots.size();
  size_t i = Hash(p) & (n - 1);
  while (slots[i] != nullptr && slots[i] != kGone) i = (i + 1) & (n - 1);
  if (slots[i] == kGone) --gone;
  slots[i] = p;
  ++used;
  return true;
}

bool Arena::Shard::Erase(const void* p) {
  const size_t i = Find(p);
  if (i == slots.size()) return false;
  slots[i] = kGone;
  --used;
  ++gone;
  return true;
}

Arena::~Arena() { Clear(); }

void* Arena::Alloc(size_t size, bool zero) {
  void* p = zero ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!p) return nullptr;
  Shard& s = ShardOf(p);
  std::lock_guard g(s.lock);
  if (!s.Insert(p)) {
    std::free(p);
    return nullptr;
  }
  return p;
}

void* Arena::ReAlloc(void* block, size_t size) {
  if (!block) return Alloc(size);
  Shard& from = ShardOf(block);
  {
    // Unregistered while it moves: no other thread may legitimately touch a
    // block that is being reallocated.
    std::lock_guard g(from.lock);
    if (!from.Erase(block)) return nullptr;
  }
  void* p = std::realloc(block, size ? size : 1);
  void* keep = p ? p : block;
  Shard& to = ShardOf(keep);
  std::lock_guard g(to.lock);
  if (!to.Insert(keep)) {
    // The registry could not grow: the block can no longer be tracked, so
    // give it up rather than leak it silently.
    std::free(keep);
    return nullptr;
  }
  return p;
}

bool Arena::Free(void* block) {
  if (!block) return false;
  Shard& s = ShardOf(block);
  {
    std::lock_guard g(s.lock);
    if (!s.Erase(block)) return false;
  }
  std::free(block);
  return true;
}

void Arena::Clear() {
  for (Shard& s : m_shards) {
    std::lock_guard g(s.lock);
    for (void* p : s.slots)
      if (p != nullptr && p != kGone) std::free(p);
    s.slots.clear();
    s.slots.shrink_to_fit();
    s.used = s.gone = 0;
  }
}

size_t Arena::GetBlockCount() const {
  size_t n = 0;
  for (const Shard& s : m_shards) {
    std::lock_guard g(s.lock);
    n += s.used;
  }
  return n;
}

bool Arena::Owns(const void* block) const {
  if (!block) return false;
  const Shard& s = ShardOf(block);
  std::lock_guard g(s.lock);
  return s.Find(block) != s.slots.size();
}

Arena* GetThreadArena() {
  thread_local std::unique_ptr<Arena> t_arena;
  if (!t_arena) t_arena.reset(new (std::nothrow) Arena());
  return t_arena.get();
}

}  // namespace plt
