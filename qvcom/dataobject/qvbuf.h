// The row store of a data object: fixed-size row images in chunks of the
// smallest number of rows that fill 1 MiB, handed out by row id. A row never
// moves while the store keeps its chunk. The row size is the row type's own
// unless the store is made for a size learned at run time (never smaller).
// A row is zero-filled when it is handed out for the first time; chunks are
// not cleared when they are allocated, so a read of a few rows touches only
// the pages of those rows and not the whole chunk.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "qvcom/runtime/qvheapholder.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"

// Results of the store and of the data object.
namespace qvbuf {
constexpr int32_t Stopped = 4096;
constexpr int32_t HeapDestroyed = 65535;
constexpr uint64_t ChunkBytes = 1048576;
constexpr uint64_t StopBytes = 67108864;
constexpr uint64_t DestroyHeapBytes = 20971520;

// The calling thread's stop request, when it is a worker thread.
inline bool IsStopped() {
  CQVThread* t = CQVThread::GetWorkerThread();
  return t && t->IsStopSignaled();
}
}  // namespace qvbuf

template <class R>
class CQVBuf {
 public:
  using Chunks = std::vector<char*, CQVHeapAllocator<char*>>;

  CQVBuf(uint64_t initialRows, uint64_t growBy, IQVHeapHolder* holder, uint64_t rowSize = sizeof(R))
      : m_nInitial(initialRows),
        m_nRowSize(rowSize < sizeof(R) ? sizeof(R) : rowSize),
        m_nGrowBy(growBy),
        m_nChunkRows((qvbuf::ChunkBytes + m_nRowSize - 1) / m_nRowSize),
        m_pHolder(holder) {
    m_nChunkSize = m_nChunkRows * m_nRowSize;
    if (m_nInitial) Reserve(m_nInitial);
  }
  CQVBuf(const CQVBuf&) = delete;
  CQVBuf& operator=(const CQVBuf&) = delete;
  virtual ~CQVBuf() { FreeBlocks(); }

  virtual bool UsePrivateHeap() const { return m_pHolder->UsePrivateHeap(); }

  uint64_t GetRowCount() const { return m_nRows; }
  void SetRowCount(uint64_t n) {
    ZeroUpTo(n);
    m_nRows = n;
  }
  uint64_t Capacity() const { return m_nCapacity; }
  uint64_t GetChunkRows() const { return m_nChunkRows; }
  uint64_t GetChunkSize() const { return m_nChunkSize; }
  uint64_t GetRowSize() const { return m_nRowSize; }
  uint64_t GetGrowBy() const { return m_nGrowBy; }
  void SetGrowBy(uint64_t n) { m_nGrowBy = n; }
  uint64_t GetInitial() const { return m_nInitial; }
  size_t GetChunkCount() const { return m_pChunks ? m_pChunks->size() : 0; }
  const Chunks* GetChunks() const { return m_pChunks; }

  // The row of an id, none when the id has not been handed out.
  R* GetRow(uint64_t id) const {
    if (id >= m_nRows || !m_pChunks) return nullptr;
    uint64_t chunk = id / m_nChunkRows;
    if (chunk >= m_pChunks->size()) return nullptr;
    return reinterpret_cast<R*>((*m_pChunks)[chunk] + (id - chunk * m_nChunkRows) * m_nRowSize);
  }

  // Whether the chunks still missing for `rows` may be allocated; `extra` gets
  // their size. With `extra` a refusal is silent.
  bool CheckMemory(uint64_t rows, uint64_t* extra) const {
    uint64_t need = NeededChunks(rows);
    uint64_t have = GetChunkCount();
    uint64_t bytes = need > have ? (need - have) * m_nChunkSize : 0;
    if (extra) *extra = bytes;
    if (!bytes) return true;
    return qvmem::MayAllocate(bytes, extra != nullptr);
  }

  int32_t Reserve(uint64_t rows) {
    uint64_t need = NeededChunks(rows);
    if (m_pChunks && m_pChunks->size() >= need) {
      // Existing chunks serve the growth; the capacity may drop below them.
      m_nCapacity = rows;
      return 0;
    }
    if (!CheckMemory(rows, nullptr)) return -1;
    try {
      if (!m_pChunks) m_pChunks = new Chunks(CQVHeapAllocator<char*>(m_pHolder));
      m_pChunks->reserve(need);
    } catch (const std::bad_alloc&) {
      return -1;
    }
    if (!CheckMemory(rows, nullptr)) return -1;
    uint64_t every = m_nChunkSize > qvbuf::StopBytes ? 1 : qvbuf::StopBytes / m_nChunkSize;
    bool worker = CQVThread::GetWorkerThread() != nullptr;
    CQVHeap* heap = m_pHolder->GetHeap();
    for (uint64_t k = m_pChunks->size(); k < need; ++k) {
      if (worker && k % every == 0 && qvbuf::IsStopped()) return qvbuf::Stopped;
      char* chunk = heap ? static_cast<char*>(heap->Alloc(m_nChunkSize, false)) : nullptr;
      if (!chunk) return -1;
      m_pChunks->push_back(chunk);
      m_nCapacity += m_nChunkRows;
    }
    // Capacity counts whole chunks here, which is never less than asked for.
    m_nCapacity = m_pChunks->size() * m_nChunkRows;
    return 0;
  }

  R* NewRow() {
    if (m_nRows >= m_nCapacity) {
      uint64_t cap = m_nCapacity ? m_nCapacity + m_nGrowBy : (m_nInitial ? m_nInitial : m_nGrowBy);
      if (cap <= m_nRows) cap = m_nRows + 1;
      if (Reserve(cap) != 0) return nullptr;
      if (m_nRows >= m_nCapacity) return nullptr;
    }
    ZeroUpTo(m_nRows + 1);
    return GetRowUnchecked(m_nRows++);
  }

  // Hands out up to `want` consecutive rows, all in the chunk of the next row
  // (growing the store when it is full), for a driver that fills a row array
  // in one call. `got` is how many were handed out; none on failure.
  // `clear` false: the caller writes every byte of every row it is handed
  // (a fetch copies the initial row into each), so clearing them first would
  // only write the rows twice.
  R* NewRows(uint64_t want, uint64_t& got, bool clear = true) {
    got = 0;
    R* first = NewRow();
    if (!first) return nullptr;
    if (!want) want = 1;
    uint64_t id = m_nRows - 1;
    uint64_t chunkEnd = (id / m_nChunkRows + 1) * m_nChunkRows;
    uint64_t limit = chunkEnd < m_nCapacity ? chunkEnd : m_nCapacity;
    uint64_t n = limit - id < want ? limit - id : want;
    if (clear)
      ZeroUpTo(id + n);
    else if (m_nZeroed < id + n)
      m_nZeroed = id + n;
    m_nRows = id + n;
    got = n;
    return first;
  }
  // Takes back the last rows handed out, as long as nothing was handed out
  // after them; false when that is no longer so.
  bool GiveBack(uint64_t firstID, uint64_t count) {
    if (firstID + count != m_nRows) return false;
    m_nRows = firstID;
    return true;
  }

  int32_t TrimBlocks() {
    if (m_nCapacity == m_nRows || !m_nCapacity || !m_pChunks) return 0;
    uint64_t keep = NeededChunks(m_nInitial > m_nRows ? m_nInitial : m_nRows);
    if (m_pChunks->size() <= keep) return 0;
    if (UsePrivateHeap() && !m_nRows && m_pHolder->HasHeap() &&
        m_pChunks->size() * m_nChunkSize > qvbuf::DestroyHeapBytes) {
      // Throwing the heap away frees every chunk at once.
      DropTable();
      m_nCapacity = 0;
      return m_pHolder->DestroyHeap() ? qvbuf::HeapDestroyed : 0;
    }
    CQVHeap* heap = m_pHolder->GetHeapPtr();
    while (m_pChunks->size() > keep) {
      if (heap) heap->Free(m_pChunks->back());
      m_pChunks->pop_back();
      m_nCapacity = m_nCapacity > m_nChunkRows ? m_nCapacity - m_nChunkRows : 0;
    }
    // Chunks allocated again in their place start uncleared.
    if (m_nZeroed > keep * m_nChunkRows) m_nZeroed = keep * m_nChunkRows;
    return 0;
  }

  void FreeBlocks() {
    if (m_pChunks) {
      if (!UsePrivateHeap()) {
        CQVHeap* heap = m_pHolder->GetHeapPtr();
        for (char* c : *m_pChunks)
          if (heap) heap->Free(c);
      }
      DropTable();
    }
    m_nRows = 0;
    m_nCapacity = 0;
  }

  // Moves every row into `target`; returns the offset to add to each moved id,
  // -1 on failure or 4096 when stopped.
  int64_t Move(CQVBuf& target, bool& stopped) {
    stopped = false;
    if (!m_nRows) return 0;
    // Rows of another layout would be cut or overrun.
    if (target.m_nRowSize != m_nRowSize) return -1;
    // The chunks themselves change hands where the target's heap is the one
    // they came from (or neither store throws its heap away whole).
    CQVHeap* heap = m_pHolder->GetHeapPtr();
    if ((!UsePrivateHeap() && !target.UsePrivateHeap()) || (heap && heap == target.m_pHolder->GetHeapPtr())) {
      if (!target.m_nCapacity && target.Reserve(target.m_nGrowBy) != 0) return -1;
      uint64_t c = NeededChunks(target.m_nRows);
      try {
        if (!target.m_pChunks) target.m_pChunks = new Chunks(CQVHeapAllocator<char*>(target.m_pHolder));
        target.m_pChunks->insert(target.m_pChunks->begin() + static_cast<int64_t>(c), m_pChunks->begin(),
                                 m_pChunks->end());
      } catch (const std::bad_alloc&) {
        CQVMsg::Get().SetLastMessage(0, "Failed to move rows. Not enough memory is available", 0, "Move", 0);
        return -1;
      }
      target.m_nCapacity += m_nCapacity;
      // Ids between the target's last row and the moved chunks stay unused
      // but readable, so they are cleared as if handed out; past the moved
      // rows lie the uncleared rest of the moved and the target's own chunks.
      target.ZeroUpTo(c * m_nChunkRows);
      target.m_nRows = c * m_nChunkRows + m_nRows;
      target.m_nZeroed = target.m_nRows;
      if (target.m_nCapacity < target.m_nRows) target.m_nCapacity = target.m_nRows;
      m_nRows = 0;
      m_nCapacity = 0;
      DropTable();
      return static_cast<int64_t>(c * m_nChunkRows);
    }
    uint64_t old = target.m_nRows;
    uint64_t sum = old + m_nRows;
    if (target.m_nCapacity < sum) {
      uint64_t g = target.m_nGrowBy ? target.m_nGrowBy : 1;
      int32_t r = target.Reserve((sum + g - 1) / g * g);
      if (r == qvbuf::Stopped) {
        stopped = true;
        return qvbuf::Stopped;
      }
      if (r) return -1;
    }
    for (uint64_t id = 0; id < m_nRows; ++id) {
      R* dst = target.NewRow();
      if (!dst) return -1;
      std::memcpy(static_cast<void*>(dst), GetRowUnchecked(id), m_nRowSize);
    }
    m_nRows = 0;
    TrimBlocks();
    return static_cast<int64_t>(old);
  }

 private:
  uint64_t NeededChunks(uint64_t rows) const { return (rows + m_nChunkRows - 1) / m_nChunkRows; }
  R* GetRowUnchecked(uint64_t id) const {
    uint64_t chunk = id / m_nChunkRows;
    return reinterpret_cast<R*>((*m_pChunks)[chunk] + (id - chunk * m_nChunkRows) * m_nRowSize);
  }
  // Frees the table's own storage, never the chunks.
  void DropTable() {
    delete m_pChunks;
    m_pChunks = nullptr;
    m_nZeroed = 0;
  }
  // Clears the rows from the first never handed out up to `rows` (those in
  // held chunks), chunk by chunk.
  void ZeroUpTo(uint64_t rows) {
    if (rows <= m_nZeroed || !m_pChunks) return;
    uint64_t held = m_pChunks->size() * m_nChunkRows;
    if (rows > held) rows = held;
    while (m_nZeroed < rows) {
      uint64_t chunk = m_nZeroed / m_nChunkRows;
      uint64_t end = (chunk + 1) * m_nChunkRows < rows ? (chunk + 1) * m_nChunkRows : rows;
      std::memset((*m_pChunks)[chunk] + (m_nZeroed - chunk * m_nChunkRows) * m_nRowSize, 0,
                  (end - m_nZeroed) * m_nRowSize);
      m_nZeroed = end;
    }
  }

  uint64_t m_nInitial;
  uint64_t m_nRowSize;
  uint64_t m_nGrowBy;
  uint64_t m_nChunkSize = 0;
  uint64_t m_nChunkRows;
  uint64_t m_nRows = 0;
  uint64_t m_nCapacity = 0;
  uint64_t m_nZeroed = 0;  // rows below this id have been cleared (or written whole by their taker)
  IQVHeapHolder* m_pHolder;
  Chunks* m_pChunks = nullptr;
};
