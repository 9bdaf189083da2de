// Large blocks of the row heaps: under AddressSanitizer a freed one is kept
// poisoned and handed out again only after enough other large blocks were
// freed; without it they are the C library's.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/bigblocks.h"

#ifdef TLY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kChunk = (size_t{1} << 20) + 1640;  // a chunk of rows of 1,640-byte rows, say

bool AllZero(const void* p, size_t n) {
  const auto* c = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (c[i]) return false;
  return true;
}

}  // namespace

TEST(PlatformBigBlocks, BlocksOfEverySizeAreWritableZeroedWhenAskedAndFreed) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, plt::kBigBlockBytes - 1, plt::kBigBlockBytes, kChunk,
                      size_t{3} << 20}) {
    SCOPED_TRACE(size);
    void* z = plt::AllocBlock(size, true);
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(AllZero(z, size));
    void* p = plt::AllocBlock(size, false);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5a, size ? size : 1);
    plt::FreeBlock(p);
    plt::FreeBlock(z);
  }
  plt::FreeBlock(nullptr);
}

#ifdef TLY_ASAN

TEST(PlatformBigBlocks, AFreedLargeBlockStaysPoisonedUntilEnoughOthersWereFreed) {
  // The block and the bytes past its size: only the size asked for is usable.
  auto* first = static_cast<char*>(plt::AllocBlock(kChunk, false));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(__asan_region_is_poisoned(first, kChunk));
  EXPECT_TRUE(__asan_address_is_poisoned(first + kChunk));
  first[kChunk - 1] = 1;

  size_t keptBefore = plt::KeptBigBlocks();
  plt::FreeBlock(first);
  EXPECT_EQ(plt::KeptBigBlocks(), keptBefore + 1);
  EXPECT_TRUE(__asan_address_is_poisoned(first));
  EXPECT_TRUE(__asan_address_is_poisoned(first + kChunk - 1));

  // Freed just now, it is not handed out again at once, nor while less than
  // 32 MiB of large blocks were freed after it.
  std::vector<void*> live;
  for (int i = 0; i < 40; ++i) {
    void* p = plt::AllocBlock(kChunk, false);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, first) << "handed out again after " << i << " blocks";
    live.push_back(p);
  }
  for (void* p : live) plt::FreeBlock(p);
  live.clear();
  EXPECT_TRUE(__asan_address_is_poisoned(first));

  // Past that the oldest kept blocks come back, usable again, and the
  // blocks of other sizes of chunk fit them too.
  std::set<void*> kept;
  for (int i = 0; i < 8; ++i) {
    auto* p = static_cast<char*>(plt::AllocBlock(kChunk - 1000 + static_cast<size_t>(i), false));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(__asan_region_is_poisoned(p, kChunk - 1000 + static_cast<size_t>(i)));
    EXPECT_TRUE(__asan_address_is_poisoned(p + kChunk - 1000 + i));
    kept.insert(p);
    live.push_back(p);
  }
  EXPECT_EQ(kept.count(first), 1u) << "the oldest freed block was not handed out again";
  for (void* p : live) plt::FreeBlock(p);
}

TEST(PlatformBigBlocks, TheKeepingHoldsAtMost128MiB) {
  std::vector<void*> live;
  for (int i = 0; i < 200; ++i) live.push_back(plt::AllocBlock(kChunk, false));
  for (void* p : live) plt::FreeBlock(p);
  size_t bytes = 0;
  size_t blocks = plt::KeptBigBlocks(&bytes);
  EXPECT_LE(bytes, size_t{128} << 20);
  EXPECT_GT(blocks, 100u);
  // Those that went back to the allocator are freed as any block is.
  EXPECT_TRUE(__asan_address_is_poisoned(live.front()));
}

TEST(PlatformBigBlocks, SmallBlocksAreNotKept) {
  size_t before = plt::KeptBigBlocks();
  void* p = plt::AllocBlock(plt::kBigBlockBytes - 1, false);
  plt::FreeBlock(p);
  EXPECT_EQ(plt::KeptBigBlocks(), before);
}

TEST(PlatformBigBlocksDeathTest, ALargeBlockFreedTwiceIsReported) {
  EXPECT_DEATH(
      {
        void* p = plt::AllocBlock(kChunk, false);
        plt::FreeBlock(p);
        plt::FreeBlock(p);
      },
      "double-free");
}

TEST(PlatformBigBlocksDeathTest, AKeptBlockReadIsReported) {
  EXPECT_DEATH(
      {
        auto* p = static_cast<volatile char*>(plt::AllocBlock(kChunk, false));
        plt::FreeBlock(const_cast<char*>(p));
        char c = p[100];
        (void)c;
      },
      "use-after-poison");
}

#else

TEST(PlatformBigBlocks, NothingIsKeptWithoutTheSanitizer) {
  void* p = plt::AllocBlock(kChunk, false);
  plt::FreeBlock(p);
  size_t bytes = 1;
  EXPECT_EQ(plt::KeptBigBlocks(&bytes), 0u);
  EXPECT_EQ(bytes, 0u);
}

#endif
