// The private heap's blocks: sizes on both sides of every boundary of its
// slabs, reuse of freed blocks, pointers that are not its own, and moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/arena.h"
#include "platform/bigblocks.h"  // TLY_ASAN

using plt::Arena;

namespace {

// Aligned for any type a block of n bytes can hold: one of up to 8 bytes to
// 8, a larger one as the C library aligns.
bool Aligned(const void* p, size_t n) {
  const size_t to = n <= 8 ? 8 : alignof(std::max_align_t);
  return reinterpret_cast<uintptr_t>(p) % to == 0;
}

bool AllBytes(const void* p, size_t n, unsigned char v) {
  const auto* c = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (c[i] != v) return false;
  return true;
}

}  // namespace

TEST(PlatformArenaBlocks, EverySizeIsAlignedZeroedWhenAskedAndFreedOnce) {
  // The smallest size, the edges of the first sizes, of the last slab size
  // and of the blocks taken from the C library.
  const size_t sizes[] = {0,   1,   7,   8,    9,    15,   16,   17,    127,          128, 129, 160,
                          161, 255, 256, 257, 513, 2049, 4095, 4096, 4097, 65536, size_t{1} << 20};
  Arena a;
  for (size_t n : sizes) {
    SCOPED_TRACE(n);
    const size_t usable = n ? n : 1;
    // Dirty a block of the size and free it, so the zeroed one may be the same block again.
    void* dirty = a.Alloc(n);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAB, usable);
    ASSERT_TRUE(a.Free(dirty));
    void* p = a.Alloc(n, true);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned(p, n));
    EXPECT_TRUE(AllBytes(p, usable, 0));
    EXPECT_TRUE(a.Owns(p));
    EXPECT_EQ(a.GetBlockCount(), 1u);
    EXPECT_TRUE(a.Free(p));
    EXPECT_FALSE(a.Owns(p));
    EXPECT_FALSE(a.Free(p));
    EXPECT_EQ(a.GetBlockCount(), 0u);
  }
}

TEST(PlatformArenaBlocks, ManyBlocksAcrossSlabsNeverOverlap) {
  // Enough blocks of a few sizes to fill several slabs of each; every block
  // carries its own number, which must survive the writes into all others,
  // frees of every third and reuse of those blocks.
  Arena a;
  struct Block {
    unsigned char* p;
    size_t n;
    unsigned char mark;
  };
  std::vector<Block> blocks;
  const size_t sizes[] = {5, 8, 16, 24, 100, 300, 4096, 5000};
  for (int i = 0; i < 30000; ++i) {
    const size_t n = sizes[static_cast<size_t>(i) % std::size(sizes)];
    auto* p = static_cast<unsigned char*>(a.Alloc(n));
    ASSERT_NE(p, nullptr);
    const auto mark = static_cast<unsigned char>(i * 7 + 1);
    std::memset(p, mark, n);
    blocks.push_back({p, n, mark});
  }
  for (size_t i = 0; i < blocks.size(); i += 3) ASSERT_TRUE(a.Free(blocks[i].p));
  for (size_t i = 0; i < blocks.size(); i += 3) {
    blocks[i].p = static_cast<unsigned char*>(a.Alloc(blocks[i].n, true));
    ASSERT_NE(blocks[i].p, nullptr);
    blocks[i].mark = 0;
  }
  for (const Block& b : blocks) {
    ASSERT_TRUE(AllBytes(b.p, b.n, b.mark)) << "block of " << b.n << " bytes was overwritten";
    ASSERT_TRUE(a.Owns(b.p));
  }
  EXPECT_EQ(a.GetBlockCount(), blocks.size());
}

TEST(PlatformArenaBlocks, PointersNotOfThisArenaAreRefusedAndLeaveItsBlocksAlone) {
  Arena a, other;
  auto* p = static_cast<char*>(a.Alloc(32));
  auto* big = static_cast<char*>(a.Alloc(10000));
  void* theirs = other.Alloc(32);
  void* heap = std::malloc(32);
  int local = 0;
  ASSERT_TRUE(p && big && theirs && heap);
  const void* foreign[] = {p + 1, p + 16, big + 16, theirs, heap, &local};
  for (const void* f : foreign) {
    EXPECT_FALSE(a.Owns(f));
    EXPECT_FALSE(a.Free(const_cast<void*>(f)));
    EXPECT_EQ(a.ReAlloc(const_cast<void*>(f), 64), nullptr);
  }
  // The next block of the same size is not the first one's middle, and is
  // not live before it is handed out.
  EXPECT_FALSE(a.Owns(p + 32));
  EXPECT_EQ(a.GetBlockCount(), 2u);
  EXPECT_TRUE(other.Owns(theirs));
  EXPECT_TRUE(a.Free(p));
  EXPECT_TRUE(a.Free(big));
  std::free(heap);
}

TEST(PlatformArenaBlocks, ReAllocKeepsTheContentWhereverTheBlockGoes) {
  // Within its block, to a larger slab block, to the C library, larger
  // there, and back down to a slab block.
  Arena a;
  const size_t steps[] = {20, 30, 200, 5000, 100000, 40};
  auto* p = static_cast<unsigned char*>(a.ReAlloc(nullptr, 10));
  ASSERT_NE(p, nullptr);
  for (size_t i = 0; i < 10; ++i) p[i] = static_cast<unsigned char>(i + 1);
  size_t have = 10;
  for (size_t n : steps) {
    SCOPED_TRACE(n);
    void* old = p;
    p = static_cast<unsigned char*>(a.ReAlloc(p, n));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(a.Owns(p));
    if (p != old) {
      EXPECT_FALSE(a.Owns(old));
    }
    EXPECT_EQ(a.GetBlockCount(), 1u);
    for (size_t i = 0; i < have && i < n; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i + 1));
    for (size_t i = have; i < n; ++i) p[i] = static_cast<unsigned char>(i + 1);
    have = n;
  }
  // Within the same size the block stays where it is.
  void* q = a.Alloc(100);
  EXPECT_EQ(a.ReAlloc(q, 110), q);
}

TEST(PlatformArenaBlocks, BlocksTakenTogetherAreEachTheirOwn) {
  // Small and large sizes in one call, with freed blocks of some of them to
  // be taken again: every block is distinct, writable to its size, and
  // freed on its own.
  Arena a;
  void* old[3] = {a.Alloc(24), a.Alloc(5000), a.Alloc(7)};
  for (void* p : old) ASSERT_TRUE(a.Free(p));
  const size_t sizes[] = {0, 7, 24, 24, 129, 4096, 4097, 5000, 16};
  constexpr size_t n = std::size(sizes);
  void* blocks[n] = {};
  ASSERT_TRUE(a.AllocEach(sizes, n, blocks));
  EXPECT_EQ(a.GetBlockCount(), n);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_NE(blocks[i], nullptr);
    EXPECT_TRUE(Aligned(blocks[i], sizes[i]));
    EXPECT_TRUE(a.Owns(blocks[i]));
    std::memset(blocks[i], static_cast<int>(i + 1), sizes[i] ? sizes[i] : 1);
  }
  for (size_t i = 0; i < n; ++i)
    EXPECT_TRUE(AllBytes(blocks[i], sizes[i] ? sizes[i] : 1, static_cast<unsigned char>(i + 1))) << i;
  for (size_t i = 0; i < n; ++i) EXPECT_TRUE(a.Free(blocks[i]));
  EXPECT_EQ(a.GetBlockCount(), 0u);
  EXPECT_TRUE(a.AllocEach(sizes, 0, blocks));
}

TEST(PlatformArenaBlocks, ClearDropsEveryBlockAndTheArenaStaysUsable) {
  Arena a;
  std::vector<void*> old;
  for (int i = 0; i < 5000; ++i) old.push_back(a.Alloc(static_cast<size_t>(1 + i % 9000)));
  a.Clear();
  EXPECT_EQ(a.GetBlockCount(), 0u);
  for (void* p : old) ASSERT_FALSE(a.Owns(p));
  void* p = a.Alloc(48, true);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(p, 48, 0));
  EXPECT_TRUE(a.Owns(p));
  EXPECT_EQ(a.GetBlockCount(), 1u);
}

TEST(PlatformArenaBlocks, AbsorbedBlocksStayWhereTheyAreAndBelongToTheTakerOnly) {
  // Both arenas hold blocks of small and large sizes, across several slabs,
  // and freed blocks on their free lists; the taker's slabs and the other's
  // lie at addresses in any order.
  Arena taker, other;
  struct Block {
    unsigned char* p;
    size_t n;
    unsigned char tag;
  };
  std::vector<Block> blocks, freed;
  const size_t sizes[] = {1, 8, 9, 24, 130, 700, 4096, 4097, 70000};
  for (int i = 0; i < 3000; ++i) {
    Arena& a = i % 2 ? other : taker;
    const size_t n = sizes[static_cast<size_t>(i) % std::size(sizes)];
    auto* p = static_cast<unsigned char*>(a.Alloc(n));
    ASSERT_NE(p, nullptr);
    const auto tag = static_cast<unsigned char>(i % 251);
    std::memset(p, tag, n);
    blocks.push_back({p, n, tag});
  }
  for (size_t i = 0; i < blocks.size(); i += 5) {
    ASSERT_TRUE((i % 2 ? other : taker).Free(blocks[i].p));
    freed.push_back(blocks[i]);
    blocks[i].p = nullptr;
  }
  blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.p; }), blocks.end());
  EXPECT_TRUE(taker.Absorb(taker));
  ASSERT_TRUE(taker.Absorb(other));
  EXPECT_EQ(taker.GetBlockCount(), blocks.size());
  EXPECT_EQ(other.GetBlockCount(), 0u);
  for (const Block& b : blocks) {
    ASSERT_TRUE(taker.Owns(b.p));
    ASSERT_FALSE(other.Owns(b.p));
    ASSERT_TRUE(AllBytes(b.p, b.n, b.tag));
  }
  // The small blocks freed in either arena are the taker's free blocks now:
  // asked for their sizes again, it hands out exactly those, each once.
  std::vector<void*> small, again;
  for (const Block& f : freed) ASSERT_FALSE(taker.Owns(f.p));
  for (const Block& f : freed) {
    if (f.n > Arena::kMaxSmall) continue;
    small.push_back(f.p);
    again.push_back(taker.Alloc(f.n));
  }
  std::sort(small.begin(), small.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, small);
  for (const Block& b : blocks) ASSERT_TRUE(AllBytes(b.p, b.n, b.tag));
  for (void* p : again) ASSERT_TRUE(taker.Free(p));
  // Each block is freed once, by the taker; the other arena stays usable and
  // knows none of them.
  for (const Block& b : blocks) {
    ASSERT_FALSE(other.Free(b.p));
    ASSERT_TRUE(taker.Free(b.p));
    ASSERT_FALSE(taker.Free(b.p));
  }
  EXPECT_EQ(taker.GetBlockCount(), 0u);
  void* p = other.Alloc(24, true);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllBytes(p, 24, 0));
  EXPECT_TRUE(other.Owns(p));
  EXPECT_FALSE(taker.Owns(p));
}

#ifdef TLY_ASAN
TEST(PlatformArenaBlocksDeathTest, ReadingAFreedBlockOrPastABlockIsReported) {
  // Blocks share slabs, so the sanitizer learns of their bounds from the arena.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Arena a;
  auto* p = static_cast<volatile char*>(a.Alloc(20));
  auto* next = static_cast<volatile char*>(a.Alloc(20));
  ASSERT_TRUE(p && next);
  EXPECT_DEATH((void)p[20], "");
  a.Free(const_cast<char*>(p));
  EXPECT_DEATH((void)p[0], "");
  next[19] = 1;
  // A block of the smallest size ends where its value does, within its
  // eight bytes.
  auto* tiny = static_cast<volatile char*>(a.Alloc(5));
  ASSERT_NE(tiny, nullptr);
  tiny[4] = 1;
  EXPECT_DEATH((void)tiny[5], "");
  a.Free(const_cast<char*>(tiny));
  EXPECT_DEATH((void)tiny[0], "");
}
#endif
