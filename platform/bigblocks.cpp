#include "platform/bigblocks.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

#ifdef TLY_ASAN
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#endif

namespace plt {

#ifndef TLY_ASAN

void* AllocBlock(size_t size, bool zero) {
  if (!size) size = 1;
  return zero ? std::calloc(1, size) : std::malloc(size);
}

void FreeBlock(void* block) { std::free(block); }

size_t KeptBigBlocks(size_t* bytes) {
  if (bytes) *bytes = 0;
  return 0;
}

#else

namespace {

// A freed block is handed out again only after this many bytes of other
// large blocks were freed; no more than kKeepMost bytes are kept.
constexpr size_t kReuseAfter = 32u << 20;
constexpr size_t kKeepMost = 128u << 20;
// Large blocks are made in whole steps of this many bytes.
constexpr size_t kBlockStep = 64u << 10;

struct Kept {
  void* block;
  size_t size;
  uint64_t freedBefore;  // bytes freed into the keeping before this block
};

struct Keeping {
  std::mutex lock;
  std::deque<Kept> blocks;  // oldest first
  uint64_t freed = 0;
  size_t bytes = 0;
};

Keeping& TheKeeping() {
  // Never destroyed: blocks are freed from static destructors too.
  static Keeping* k = new Keeping;
  return *k;
}

}  // namespace

void* AllocBlock(size_t size, bool zero) {
  if (!size) size = 1;
  // A kept block would have to be cleared page by page; the allocator's own
  // fresh mapping is zero already.
  if (zero || size < kBigBlockBytes) return zero ? std::calloc(1, size) : std::malloc(size);
  // Chunks of rows of every row size take one size of block (1 MiB and a
  // little more): the bytes past the size asked for stay poisoned.
  const size_t whole = (size + kBlockStep - 1) / kBlockStep * kBlockStep;
  void* block = nullptr;
  {
    Keeping& k = TheKeeping();
    std::lock_guard g(k.lock);
    for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it) {
      // Oldest first: once one is too recent, so are all after it.
      if (k.freed - it->freedBefore < kReuseAfter + it->size) break;
      if (it->size != whole) continue;
      block = it->block;
      k.bytes -= it->size;
      k.blocks.erase(it);
      break;
    }
  }
  if (!block) block = std::malloc(whole);
  if (!block) return nullptr;
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + size, whole - size);
  return block;
}

void FreeBlock(void* block) {
  if (!block) return;
  if (!__sanitizer_get_ownership(block)) {
    std::free(block);  // the sanitizer reports what it is
    return;
  }
  const size_t size = __sanitizer_get_allocated_size(block);
  if (size < kBigBlockBytes) {
    std::free(block);
    return;
  }
  Keeping& k = TheKeeping();
  std::vector<void*> out;
  {
    std::lock_guard g(k.lock);
    if (__asan_address_is_poisoned(block)) {
      // Freed twice while kept: the allocator frees it now, and then reports
      // the second free as a double free.
      for (auto it = k.blocks.begin(); it != k.blocks.end(); ++it)
        if (it->block == block) {
          k.bytes -= it->size;
          k.blocks.erase(it);
          out.push_back(block);
          out.push_back(block);
          break;
        }
    }
    if (out.empty()) {
      ASAN_POISON_MEMORY_REGION(block, size);
      k.blocks.push_back(Kept{block, size, k.freed});
      k.freed += size;
      k.bytes += size;
      while (k.bytes > kKeepMost) {
        const Kept& old = k.blocks.front();
        k.bytes -= old.size;
        out.push_back(old.block);
        k.blocks.pop_front();
      }
    }
  }
  for (void* p : out) std::free(p);
}

size_t KeptBigBlocks(size_t* bytes) {
  Keeping& k = TheKeeping();
  std::lock_guard g(k.lock);
  if (bytes) *bytes = k.bytes;
  return k.blocks.size();
}

#endif

}  // namespace plt
