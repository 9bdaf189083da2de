/*
 * Checks that a heap buffer returns the same block while requests fit and swaps it for a bigger
 * one otherwise.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qvcom/base/qvheapbuf.h"

TEST(HeapBuf, ReusesBlockWhileRequestsFitAndZeroFillsNewOnes) {
  plt::Arena heap;
  CQVHeapBuf buf(&heap);
  auto* a = static_cast<char*>(buf.Alloc(100));
  ASSERT_NE(a, nullptr);
  std::memset(a, 'x', 100);
  EXPECT_EQ(buf.Alloc(50), a);  // fits: same block, content kept
  EXPECT_EQ(a[49], 'x');
  auto* b = static_cast<char*>(buf.Alloc(200));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(buf.GetSize(), 200u);
  // The arena may hand out used memory, so the whole new block is checked for zeros.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(heap.GetBlockCount(), 1u);  // the smaller block was freed
  buf.Free();
  EXPECT_EQ(buf.GetSize(), 0u);
  EXPECT_EQ(heap.GetBlockCount(), 0u);
}
