/*
 * Keeps one block for reuse and frees it before allocating a larger one, so old content is not
 * carried over when the buffer grows.
 */
#include "qvcom/base/qvheapbuf.h"

#include <cerrno>

#include "qvcom/report/qvmsg.h"

void* CQVHeapBuf::Alloc(uint64_t bytes) {
  // An empty buffer has size 0, which would satisfy a request for 0 bytes without the block test.
  if (m_pBlock && m_nSize >= bytes) return m_pBlock;
  Free();
  void* block = (m_pHeap && bytes <= SIZE_MAX) ? m_pHeap->Alloc(size_t(bytes), true) : nullptr;
  if (!block) {
    errno = ENOMEM;
    CQVMsg::Get().GetLastError("heap Memory", 2, "CQVHeapBuf::Alloc");
    return nullptr;
  }
  m_pBlock = block;
  m_nSize = bytes;
  return block;
}

void CQVHeapBuf::Free() {
  if (m_pBlock && m_pHeap) m_pHeap->Free(m_pBlock);
  m_pBlock = nullptr;
  m_nSize = 0;
}
