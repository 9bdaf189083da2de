#include "platform/arena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/bigblocks.h"

// Under AddressSanitizer the parts of a slab that are not a live block's
// requested bytes are poisoned, so that reading a freed value or past the
// end of one is reported as it is for blocks of the C library.
#ifdef TLY_ASAN
#include <sanitizer/asan_interface.h>
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace plt {

namespace {
// A slab of a size class starts at this size (or 8 blocks) and doubles with
// each new slab up to kMaxSlab (or 8 blocks), so a small arena stays small
// and a large one needs few slabs.
constexpr size_t kFirstSlab = 4096;
constexpr size_t kMaxSlab = size_t{1} << 20;

// A freed block holds the next freed block of its size and its slab; a
// block of the smallest size has room for the next block only, and its slab
// is looked up again when it is handed out.
struct FreeLink {
  void* next;
  void* slab;
};
static_assert(sizeof(FreeLink) <= 16, "a block of 16 bytes holds a whole free link");
constexpr size_t kSmallest = 8;
static_assert(sizeof(void*) <= kSmallest, "the smallest block holds the next freed block");
size_t LinkBytes(size_t blockSize) { return blockSize < sizeof(FreeLink) ? sizeof(void*) : sizeof(FreeLink); }
}  // namespace

// Sizes 8, then 16, 32, ..., 128, then four sizes per doubling up to
// kMaxSmall (160, 192, 224, 256, 320, ...): at most a quarter of a block
// past 128 bytes is unused. Most text values a fetch keeps are a few
// characters (codes, flags, short names): in blocks of 16 bytes, half of
// each such block was unused.
unsigned Arena::ClassOf(size_t size) {
  if (size <= kSmallest) return 0;
  if (size <= 128) return static_cast<unsigned>((size + 15) / 16);
  const unsigned k = 63u - static_cast<unsigned>(__builtin_clzll(size - 1));  // 2^k < size <= 2^(k+1)
  return 9 + (k - 7) * 4 + static_cast<unsigned>((size - 1 - (size_t{1} << k)) >> (k - 2));
}

size_t Arena::ClassSize(unsigned cls) {
  if (cls == 0) return kSmallest;
  if (cls < 9) return size_t{cls} * 16;
  const unsigned j = cls - 9, k = 7 + j / 4;
  return (size_t{1} << k) + size_t{j % 4 + 1} * (size_t{1} << (k - 2));
}

Arena::~Arena() { Clear(); }

Arena::Slab* Arena::Find(const void* p, size_t& index) const {
  const auto a = reinterpret_cast<uintptr_t>(p);
  auto it = std::upper_bound(m_slabs.begin(), m_slabs.end(), a, [](uintptr_t v, const std::unique_ptr<Slab>& s) {
    return v < reinterpret_cast<uintptr_t>(s->base);
  });
  if (it == m_slabs.begin()) return nullptr;
  Slab* s = std::prev(it)->get();
  const uintptr_t off = a - reinterpret_cast<uintptr_t>(s->base);
  if (off >= s->bytes || off % s->blockSize) return nullptr;
  index = off / s->blockSize;
  return s;
}

void* Arena::CutFromNewSlab(unsigned cls) {
  SizeClass& c = m_classes[cls];
  const size_t bs = ClassSize(cls);
  const size_t least = 8 * bs;
  size_t bytes = c.slabBytes ? c.slabBytes : std::max(kFirstSlab, least);
  const size_t blocks = bytes / bs;
  bytes = blocks * bs;
  std::unique_ptr<Slab> s(new (std::nothrow) Slab);
  if (!s) return nullptr;
  s->live.reset(new (std::nothrow) uint64_t[(blocks + 63) / 64]());
  if (!s->live) return nullptr;
  s->base = static_cast<char*>(AllocBlock(bytes, false));
  if (!s->base) return nullptr;
  s->bytes = bytes;
  s->blockSize = bs;
  s->cls = cls;
  Slab* raw = s.get();
  try {
    auto at = std::upper_bound(m_slabs.begin(), m_slabs.end(), raw->base,
                               [](const char* v, const std::unique_ptr<Slab>& x) {
                                 return reinterpret_cast<uintptr_t>(v) < reinterpret_cast<uintptr_t>(x->base);
                               });
    m_slabs.insert(at, std::move(s));
  } catch (...) {
    FreeBlock(raw->base);
    return nullptr;
  }
  ARENA_POISON(raw->base, bytes);
  c.current = raw;
  c.next = raw->base + bs;
  c.nextIndex = 1;
  c.end = raw->base + bytes;
  c.slabBytes = std::min(bytes * 2, std::max(kMaxSlab, least));
  raw->SetLive(0, true);
  return raw->base;
}

void* Arena::AllocLocked(size_t size, bool zero) {
  if (size == 0) size = 1;
  if (size > kMaxSmall) {
    void* p = AllocBlock(size, zero);
    if (!p) return nullptr;
    try {
      m_large.insert(p);
    } catch (...) {
      FreeBlock(p);
      return nullptr;
    }
    ++m_nBlocks;
    return p;
  }
  const unsigned cls = ClassOf(size);
  SizeClass& c = m_classes[cls];
  char* p = nullptr;
  if (c.freeList) {
    p = static_cast<char*>(c.freeList);
    const size_t linkBytes = LinkBytes(ClassSize(cls));
    ARENA_UNPOISON(p, linkBytes);
    FreeLink link{nullptr, nullptr};
    std::memcpy(&link, p, linkBytes);
    ARENA_POISON(p, linkBytes);
    c.freeList = link.next;
    size_t i = 0;
    Slab* s = link.slab ? static_cast<Slab*>(link.slab) : Find(p, i);
    if (!s) return nullptr;  // a free list names only blocks of this arena's slabs
    s->SetLive(static_cast<size_t>(p - s->base) / s->blockSize, true);
  } else if (c.next != c.end) {
    p = c.next;
    c.next += c.current->blockSize;
    c.current->SetLive(c.nextIndex++, true);
  } else {
    p = static_cast<char*>(CutFromNewSlab(cls));
    if (!p) return nullptr;
  }
  ARENA_UNPOISON(p, size);
  if (zero) std::memset(p, 0, size);
  ++m_nBlocks;
  return p;
}

bool Arena::FreeLocked(void* block) {
  size_t i = 0;
  if (Slab* s = Find(block, i)) {
    if (!s->IsLive(i)) return false;
    s->SetLive(i, false);
    SizeClass& c = m_classes[s->cls];
    const size_t linkBytes = LinkBytes(s->blockSize);
    ARENA_UNPOISON(block, linkBytes);
    const FreeLink link{c.freeList, s};
    std::memcpy(block, &link, linkBytes);
    ARENA_POISON(block, s->blockSize);
    c.freeList = block;
    --m_nBlocks;
    return true;
  }
  auto it = m_large.find(block);
  if (it == m_large.end()) return false;
  m_large.erase(it);
  FreeBlock(block);
  --m_nBlocks;
  return true;
}

void* Arena::Alloc(size_t size, bool zero) {
  std::lock_guard g(m_lock);
  return AllocLocked(size, zero);
}

bool Arena::AllocEach(const size_t* sizes, size_t n, void** blocks) {
  std::lock_guard g(m_lock);
  for (size_t i = 0; i < n; ++i) {
    blocks[i] = AllocLocked(sizes[i], false);
    if (!blocks[i]) {
      while (i) FreeLocked(blocks[--i]);
      return false;
    }
  }
  return true;
}

void* Arena::ReAlloc(void* block, size_t size) {
  if (!block) return Alloc(size);
  if (size == 0) size = 1;
  std::lock_guard g(m_lock);
  size_t i = 0;
  if (Slab* s = Find(block, i)) {
    if (!s->IsLive(i)) return nullptr;
    if (size <= kMaxSmall && ClassOf(size) == s->cls) {
      // It fits its block: only what may be used changes.
      ARENA_POISON(block, s->blockSize);
      ARENA_UNPOISON(block, size);
      return block;
    }
    void* p = AllocLocked(size, false);
    if (!p) return nullptr;
    // The old block's bytes past what was asked for are copied too (they
    // are its own); the caller knows how many of them mean anything.
    ARENA_UNPOISON(block, s->blockSize);
    std::memcpy(p, block, std::min(size, s->blockSize));
    FreeLocked(block);
    return p;
  }
  auto it = m_large.find(block);
  if (it == m_large.end()) return nullptr;
  // The registry's node is moved to the new address, so that it needs no
  // allocation of its own once the block has moved.
  auto node = m_large.extract(it);
  void* p = std::realloc(block, size);
  node.value() = p ? p : block;
  m_large.insert(std::move(node));
  return p;
}

bool Arena::Free(void* block) {
  if (!block) return false;
  std::lock_guard g(m_lock);
  return FreeLocked(block);
}

void Arena::ClearLocked() {
  for (auto& s : m_slabs) {
    ARENA_UNPOISON(s->base, s->bytes);
    FreeBlock(s->base);
  }
  m_slabs.clear();
  m_slabs.shrink_to_fit();
  for (SizeClass& c : m_classes) c = SizeClass{};
  for (void* p : m_large) FreeBlock(p);
  m_large.clear();
  m_nBlocks = 0;
}

void Arena::Clear() {
  std::lock_guard g(m_lock);
  ClearLocked();
}

bool Arena::Absorb(Arena& other) {
  if (&other == this) return true;
  std::scoped_lock g(m_lock, other.m_lock);
  // Room first, so that nothing has moved when there is none.
  try {
    m_slabs.reserve(m_slabs.size() + other.m_slabs.size());
    m_large.reserve(m_large.size() + other.m_large.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Slabs stay ordered by address; a freed block names its slab, which
  // moves as it is, so the free lists hold as they are.
  const auto byBase = [](const std::unique_ptr<Slab>& x, const std::unique_ptr<Slab>& y) {
    return reinterpret_cast<uintptr_t>(x->base) < reinterpret_cast<uintptr_t>(y->base);
  };
  const auto mid = static_cast<std::ptrdiff_t>(m_slabs.size());
  m_slabs.insert(m_slabs.end(), std::make_move_iterator(other.m_slabs.begin()),
                 std::make_move_iterator(other.m_slabs.end()));
  std::inplace_merge(m_slabs.begin(), m_slabs.begin() + mid, m_slabs.end(), byBase);
  other.m_slabs.clear();
  other.m_slabs.shrink_to_fit();
  for (unsigned k = 0; k < kClasses; ++k) {
    SizeClass& mine = m_classes[k];
    SizeClass& theirs = other.m_classes[k];
    // The other's freed blocks go in front of this arena's: its list is
    // walked to its last block, which then leads on to this one's first.
    if (theirs.freeList) {
      // Only the link's first field, the next block, is read or written:
      // it is the whole link of a block of the smallest size.
      char* last = static_cast<char*>(theirs.freeList);
      for (;;) {
        ARENA_UNPOISON(last, sizeof(void*));
        void* next = nullptr;
        std::memcpy(&next, last, sizeof next);
        if (!next) {
          std::memcpy(last, &mine.freeList, sizeof next);
          ARENA_POISON(last, sizeof(void*));
          break;
        }
        ARENA_POISON(last, sizeof(void*));
        last = static_cast<char*>(next);
      }
      mine.freeList = theirs.freeList;
    }
    // The blocks of the other's slab not yet cut stay uncut: its slab is
    // kept (and freed with this arena) but no longer cut from.
    mine.slabBytes = std::max(mine.slabBytes, theirs.slabBytes);
    theirs = SizeClass{};
  }
  // The nodes move, into buckets already there.
  m_large.merge(other.m_large);
  m_nBlocks += other.m_nBlocks;
  other.m_nBlocks = 0;
  return true;
}

size_t Arena::GetBlockCount() const {
  std::lock_guard g(m_lock);
  return m_nBlocks;
}

bool Arena::Owns(const void* block) const {
  if (!block) return false;
  std::lock_guard g(m_lock);
  size_t i = 0;
  if (const Slab* s = Find(block, i)) return s->IsLive(i);
  return m_large.count(const_cast<void*>(block)) != 0;
}

Arena* GetThreadArena() {
  thread_local std::unique_ptr<Arena> t_arena;
  if (!t_arena) t_arena.reset(new (std::nothrow) Arena());
  return t_arena.get();
}

}  // namespace plt
