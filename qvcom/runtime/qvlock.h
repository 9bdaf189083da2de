// A re-entrant many-readers, one-writer lock for data shared by the
// user-interface thread and worker threads. Acquisitions nest per thread; a
// reader may take the write lock (it then needs every other reader gone); and
// the user-interface thread keeps dispatching its workers' posted messages
// while it waits, so a worker that holds the lock and waits for the
// user-interface thread can finish.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/msgqueue.h"
#include "platform/waitable.h"

class CQVLock {
 public:
  static constexpr uint32_t INFINITE = plt::Infinite;
  static constexpr int32_t DEFAULT_READER_UNITS = 128;

  explicit CQVLock(int32_t readerUnits = 0, uint32_t firstMsg = plt::WM_APP_WAIT_FIRST,
                   uint32_t lastMsg = plt::WM_APP_WAIT_LAST);
  CQVLock(const CQVLock&) = delete;
  CQVLock& operator=(const CQVLock&) = delete;
  ~CQVLock();

  bool AcquireReadLock(uint32_t ms = INFINITE);
  void ReleaseReadLock();
  bool AcquireWriteLock(uint32_t ms, uint32_t firstMsg, uint32_t lastMsg);
  bool AcquireWriteLock(uint32_t ms = INFINITE) { return AcquireWriteLock(ms, m_nFirstMsg, m_nLastMsg); }
  void ReleaseWriteLock();
  // True when nobody holds the lock, or the caller holds the write lock, or
  // the caller is the only reader.
  bool IsWriteLockAvailable();

  int32_t GetReaderUnits() const { return m_nReaderUnits; }
  // For tests and diagnostics: the calling thread's counts.
  uint32_t GetReadCount();
  uint32_t GetWriteCount();
  size_t GetHolderCount();
  // Units nobody holds right now (counted by taking and giving back).
  int32_t CountFreeUnits();

 protected:
  struct tagHolder {
    uint32_t m_nRead = 0;
    bool m_bHoldsUnit = false;
    uint32_t m_nWrite = 0;
    uint32_t m_nWriteUnits = 0;
  };
  using ThreadId = std::thread::id;

  bool AcquireLogicalReadLock(ThreadId id);
  // Records a write acquisition; called under the lock.
  void AddUpdateMapWriteLock(ThreadId id, uint32_t units);

 private:
  // Whether waits of the calling thread dispatch posted messages.
  static bool IsUIThread();
  void DispatchPosted(uint32_t first, uint32_t last);
  // Waits for the object, dispatching posted messages in the range on the
  // user-interface thread: 0 taken, plt::WaitTimeout, or plt::WaitFailed.
  uint32_t WaitFor(plt::Waitable& obj, uint32_t ms, bool ui, uint32_t first, uint32_t last);
  // The units a write acquisition needs; called under the lock.
  uint32_t UnitsNeeded(ThreadId id);
  // Gives up (or takes back) the read unit of the calling thread around a
  // wait for the writer gate, so that two readers upgrading at once cannot
  // block each other for ever.
  bool SetAsideReadUnit(ThreadId id);
  void RestoreReadUnit(ThreadId id, bool ui, uint32_t first, uint32_t last);

  const int32_t m_nReaderUnits;
  std::unique_ptr<plt::Semaphore> m_pUnits;
  std::unique_ptr<plt::Event> m_pWriterGate;
  const uint32_t m_nFirstMsg;
  const uint32_t m_nLastMsg;
  std::map<ThreadId, tagHolder> m_mapHolders;
  std::mutex m_lock;
};
