#include "qvcom/runtime/qvlock.h"

#include "qvcom/report/qvlog.h"

CQVLock::CQVLock(int32_t readerUnits, uint32_t firstMsg, uint32_t lastMsg)
    : m_nReaderUnits(readerUnits > 0 ? readerUnits : DEFAULT_READER_UNITS),
      m_pUnits(std::make_unique<plt::Semaphore>(m_nReaderUnits, m_nReaderUnits)),
      m_pWriterGate(std::make_unique<plt::Event>(false, true)),
      m_nFirstMsg(firstMsg),
      m_nLastMsg(lastMsg) {}

CQVLock::~CQVLock() {
  // Entering once makes sure no thread is still inside.
  std::lock_guard g(m_lock);
}

bool CQVLock::IsUIThread() { return QVGetCurrentThread() == nullptr; }

void CQVLock::DispatchPosted(uint32_t first, uint32_t last) {
  plt::Message msg;
  while (plt::PeekMessage(msg, first, last, true)) plt::DispatchMessage(msg);
}

uint32_t CQVLock::WaitFor(plt::Waitable& obj, uint32_t ms, bool ui, uint32_t first, uint32_t last) {
  if (!ui || ms == 0) return obj.Wait(ms);
  for (;;) {
    DispatchPosted(first, last);
    uint32_t r = plt::MsgWaitAny({&obj}, ms, first, last);
    if (r == 1) continue;  // a message arrived: dispatch it and wait afresh
    return r;
  }
}

bool CQVLock::AcquireLogicalReadLock(ThreadId id) {
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(id);
  if (it == m_mapHolders.end()) return false;
  tagHolder& h = it->second;
  if ((h.m_nRead != 0 && h.m_bHoldsUnit) || h.m_nWrite != 0) {
    ++h.m_nRead;
    return true;
  }
  return false;
}

bool CQVLock::AcquireReadLock(uint32_t ms) {
  const ThreadId id = std::this_thread::get_id();
  if (AcquireLogicalReadLock(id)) return true;
  if (IsUIThread() && ms != 0) {
    for (;;) {
      DispatchPosted(m_nFirstMsg, m_nLastMsg);
      // A handler that ran may have taken the lock on this thread.
      if (AcquireLogicalReadLock(id)) return true;
      uint32_t r = plt::MsgWaitAny({m_pUnits.get()}, ms, m_nFirstMsg, m_nLastMsg);
      if (r == 0) break;
      if (r != 1) return false;
    }
  } else if (m_pUnits->Wait(ms) != 0) {
    return false;
  }
  std::lock_guard g(m_lock);
  tagHolder& h = m_mapHolders[id];
  ++h.m_nRead;
  h.m_bHoldsUnit = true;
  return true;
}

void CQVLock::ReleaseReadLock() {
  const ThreadId id = std::this_thread::get_id();
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(id);
  if (it == m_mapHolders.end() || it->second.m_nRead == 0) return;
  tagHolder& h = it->second;
  if (h.m_nRead > 1 || (h.m_nWrite != 0 && !h.m_bHoldsUnit)) {
    --h.m_nRead;
    return;
  }
  --h.m_nRead;
  h.m_bHoldsUnit = false;
  if (h.m_nWrite != 0) {
    // The read lock under a held write lock ends first: its unit joins the
    // write units, so that no reader gets in before the write lock ends.
    ++h.m_nWriteUnits;
    return;
  }
  m_pUnits->Release(1);
  m_mapHolders.erase(it);
}

uint32_t CQVLock::UnitsNeeded(ThreadId id) {
  auto it = m_mapHolders.find(id);
  bool ownUnit = it != m_mapHolders.end() && it->second.m_nRead != 0 && it->second.m_bHoldsUnit;
  return uint32_t(m_nReaderUnits) - (ownUnit ? 1 : 0);
}

void CQVLock::AddUpdateMapWriteLock(ThreadId id, uint32_t units) {
  auto it = m_mapHolders.find(id);
  if (it != m_mapHolders.end()) {
    ++it->second.m_nWrite;
    it->second.m_nWriteUnits = units;
    return;
  }
  tagHolder h;
  h.m_nWrite = 1;
  h.m_nWriteUnits = uint32_t(m_nReaderUnits);
  m_mapHolders.emplace(id, h);
}

bool CQVLock::SetAsideReadUnit(ThreadId id) {
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(id);
  if (it == m_mapHolders.end() || it->second.m_nRead == 0 || !it->second.m_bHoldsUnit) return false;
  it->second.m_bHoldsUnit = false;
  m_pUnits->Release(1);
  return true;
}

void CQVLock::RestoreReadUnit(ThreadId id, bool ui, uint32_t first, uint32_t last) {
  WaitFor(*m_pUnits, INFINITE, ui, first, last);
  std::lock_guard g(m_lock);
  m_mapHolders[id].m_bHoldsUnit = true;
}

bool CQVLock::AcquireWriteLock(uint32_t ms, uint32_t first, uint32_t last) {
  const ThreadId id = std::this_thread::get_id();
  {
    std::lock_guard g(m_lock);
    auto it = m_mapHolders.find(id);
    if (it != m_mapHolders.end() && it->second.m_nWrite != 0) {
      ++it->second.m_nWrite;
      return true;
    }
  }
  const bool ui = IsUIThread();

  if (ms == 0) {
    // A try: nothing waits, everything taken is given back on failure.
    if (m_pWriterGate->Wait(0) != 0) return false;
    uint32_t needed;
    {
      std::lock_guard g(m_lock);
      needed = UnitsNeeded(id);
    }
    for (uint32_t taken = 0; taken < needed; ++taken) {
      if (m_pUnits->Wait(0) != 0) {
        if (taken) m_pUnits->Release(int32_t(taken));
        m_pWriterGate->Set();
        return false;
      }
    }
    std::lock_guard g(m_lock);
    AddUpdateMapWriteLock(id, needed);
    return true;
  }

  // A reader that would wait for the gate while another thread gathers the
  // units would wait for ever if that thread needs this reader's unit (two
  // readers upgrading at once). So it holds no unit while it waits; the
  // upgrade is then not atomic, which callers of upgrades accept.
  uint32_t r = m_pWriterGate->Wait(0);
  if (r != 0) {
    bool setAside = SetAsideReadUnit(id);
    r = WaitFor(*m_pWriterGate, ms, ui, first, last);
    if (r != 0) {
      if (setAside) RestoreReadUnit(id, ui, first, last);
      return false;
    }
  }
  uint32_t needed;
  {
    std::lock_guard g(m_lock);
    needed = UnitsNeeded(id);
    AddUpdateMapWriteLock(id, needed);
  }
  for (uint32_t i = 0; i < needed; ++i) WaitFor(*m_pUnits, INFINITE, ui, first, last);
  return true;
}

void CQVLock::ReleaseWriteLock() {
  const ThreadId id = std::this_thread::get_id();
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(id);
  if (it == m_mapHolders.end() || it->second.m_nWrite == 0) return;
  tagHolder& h = it->second;
  if (--h.m_nWrite != 0) return;
  uint32_t giveBack = h.m_nWriteUnits;
  if (h.m_nRead != 0 && !h.m_bHoldsUnit && giveBack > 0) {
    // Reads remain that were taken inside the write lock (or whose unit was
    // set aside): one unit stays with them, so they stay protected.
    h.m_bHoldsUnit = true;
    --giveBack;
  }
  if (giveBack) m_pUnits->Release(int32_t(giveBack));
  h.m_nWriteUnits = 0;
  m_pWriterGate->Set();
  if (h.m_nRead == 0) m_mapHolders.erase(it);
}

bool CQVLock::IsWriteLockAvailable() {
  const ThreadId id = std::this_thread::get_id();
  std::lock_guard g(m_lock);
  if (m_mapHolders.empty()) return true;
  auto it = m_mapHolders.find(id);
  if (it == m_mapHolders.end()) return false;
  if (it->second.m_nWrite != 0) return true;
  return it->second.m_nRead != 0 && m_mapHolders.size() == 1;
}

uint32_t CQVLock::GetReadCount() {
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(std::this_thread::get_id());
  return it == m_mapHolders.end() ? 0 : it->second.m_nRead;
}

uint32_t CQVLock::GetWriteCount() {
  std::lock_guard g(m_lock);
  auto it = m_mapHolders.find(std::this_thread::get_id());
  return it == m_mapHolders.end() ? 0 : it->second.m_nWrite;
}

size_t CQVLock::GetHolderCount() {
  std::lock_guard g(m_lock);
  return m_mapHolders.size();
}

int32_t CQVLock::CountFreeUnits() {
  int32_t n = 0;
  while (m_pUnits->Wait(0) == 0) ++n;
  if (n) m_pUnits->Release(n);
  return n;
}
