// A reusable buffer on a private heap: grows by reallocating, keeps its block
// (and content) while requests fit.
#pragma once

#include <cstdint>

#include "platform/arena.h"

class CQVHeapBuf {
 public:
  explicit CQVHeapBuf(plt::Arena* heap) : m_pHeap(heap) {}
  CQVHeapBuf(const CQVHeapBuf&) = delete;
  CQVHeapBuf& operator=(const CQVHeapBuf&) = delete;
  // The block goes with Free or with its heap.
  ~CQVHeapBuf() = default;

  // The block held when it has at least `bytes`; otherwise a new zero-filled
  // block of exactly `bytes`. Null (and no block) when memory is short.
  void* Alloc(uint64_t bytes);
  void Free();
  void* GetBuf() const { return m_pBlock; }
  uint64_t GetSize() const { return m_nSize; }

 private:
  plt::Arena* m_pHeap;
  uint64_t m_nSize = 0;
  void* m_pBlock = nullptr;
};
