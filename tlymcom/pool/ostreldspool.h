// The connection pool of one configured data source. Every working connection
// of the system is borrowed from a pool and given back: a statement use takes
// one statement slot of a connection that may be shared, a whole use takes
// every slot of one connection. The pool may limit how many connections it
// opens, lets callers wait for a free one, refuses a wait that could deadlock,
// drops dead connections, commits (or restores manual commit) when a
// connection comes back, and closes connections that stay unused.
//
// Lock order: the connections lock, then the thread-usage lock. The waiting
// lock and the connect lock are never held with another pool lock.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dataprotect.h"
#include "platform/waitable.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/datasource/datasourceentry.h"

// Flags of AcquireConnection and ReleaseConnection.
struct DSPOOL {
  static constexpr unsigned long Whole = 0x1;
  static constexpr unsigned long Catalog = 0x2;
  static constexpr unsigned long AutoCommit = 0x4;
  static constexpr unsigned long IgnoreStop = 0x8;
  static constexpr unsigned long Committed = 0x10;
  static constexpr unsigned long CloseNow = 0x20;
  // With IgnoreStop: the calling thread's own stop still ends the wait (its
  // parents' stops do not), so whoever owns the thread can always end it.
  static constexpr unsigned long OwnStop = 0x40;
  // Posted to the main window when a worker opened a connection.
  static constexpr uint32_t WM_DS_CONNECTED = 0x80C9;
};

template <class T>
class COstrelDsPool {
 public:
  struct tagDsPoolEntry {
    T* m_pTr = nullptr;
    std::shared_ptr<plt::Semaphore> m_hSem;
    bool m_bDead = false;
    // A dead connection gives its place in the limit back as soon as it is
    // found dead, not at its last release: its holders may be the very
    // threads that ask for another connection.
    bool m_bOutOfLimit = false;
    int32_t m_nUse = 0;
    int64_t m_tmLastRelease = 0;
  };

  COstrelDsPool() { m_entry.Clear(); }
  COstrelDsPool(const COstrelDsPool&) = delete;
  COstrelDsPool& operator=(const COstrelDsPool&) = delete;
  virtual ~COstrelDsPool() {
    Disconnect();
    StopCloseUnused();
  }

  virtual unsigned long GetConnectionCount() const { return static_cast<unsigned long>(m_nConnections.load()); }

  // 0 connected, -1 failed (reported; the native errors of the driver connect
  // are in natives).
  long Connect(CQVTr::Natives& natives, const tagDataSourceEntry& entry, IQVSQLCancel<TR_STATUS>* cancel) {
    tagDataSourceEntry copy(entry);
    Disconnect();
    m_entry = copy;
    if (m_entry.m_bLimitConnections) {
      int32_t limit = static_cast<int32_t>(m_entry.GetEffectiveLimitConnectionsMax());
      m_hPoolSem = std::make_unique<plt::Semaphore>(limit, limit);
    }
    tagDsPoolEntry info;
    if (AddConnection(natives, info, cancel, 0) != 0) {
      m_entry.Clear();
      m_hPoolSem.reset();
      return -1;
    }
    m_pInfo.reset(info.m_pTr);
    m_bNoCatInTran = m_pInfo->NoCatInTran();
    OnConnect();
    m_pInfo->DisconnectOnly();
    return 0;
  }

  void Disconnect() {
    StopCloseUnused();
    {
      std::lock_guard g(m_lockConnections);
      for (auto& [h, e] : m_mapConnections) {
        CloseEntry(e);
        if (m_hPoolSem && !e.m_bOutOfLimit) m_hPoolSem->Release(1);
      }
      if (m_pInfo) {
        if (m_pInfo->IsConnected() && !m_pInfo->IsSuspect() && !m_pInfo->IsConnectionDead()) m_pInfo->Disconnect();
        m_pInfo.reset();
      }
      m_bNoCatInTran = false;
      m_entry.Clear();
      m_nStmts = static_cast<uint32_t>(-1);
      m_hPoolSem.reset();
      {
        std::lock_guard t(m_lockThreads);
        m_nUnavail = 0;
        m_mapThreads.clear();
      }
      m_mapConnections.clear();
      m_nConnections = 0;
    }
    std::lock_guard w(m_lockWaiting);
  }

  // A connection for the calling thread, or null (not connected, stopped,
  // refused by the deadlock guard, or no connection could be opened).
  T* AcquireConnection(unsigned long flags, IQVSQLCancel<TR_STATUS>* cancel) {
    CQVThread* worker = CQVThread::GetWorkerThread();
    flags = ApplyCatalogFlag(flags);
    const bool whole = (flags & DSPOOL::Whole) != 0;
    const bool autoCommit = (flags & DSPOOL::AutoCommit) != 0;
    const bool ignoreStop = (flags & DSPOOL::IgnoreStop) != 0;
    const bool ownStop = ignoreStop && (flags & DSPOOL::OwnStop) != 0;
    if (!IsConnected()) return nullptr;

    std::vector<plt::Waitable*> handles;
    size_t stopCount = 0;
    if (worker && (!ignoreStop || ownStop)) stopCount = worker->AddSignalStopHandles(handles, ownStop ? 1 : 0xFFFFFFFF);
    std::shared_ptr<plt::Event> waitEvent;
    auto done = [&](T* tr) {
      RemoveWaitingEvent(waitEvent);
      return tr;
    };

    for (;;) {
      if (!ignoreStop && worker && worker->IsStopSignaled()) return done(nullptr);
      if (ownStop && worker && worker->GetSignalStop()) return done(nullptr);
      {
        std::unique_lock g(m_lockConnections);
        std::vector<SQLHDBC> evict;
        T* found = nullptr;
        bool died = false;
        for (auto& [h, e] : m_mapConnections) {
          const bool wasDead = e.m_bDead;
          const int acquired = Acquire(e, whole);
          died |= e.m_bDead && !wasDead;
          if (acquired) {
            ++e.m_nUse;
            IncrementThreadInfo(whole);
            found = e.m_pTr;
            break;
          }
          // A dead connection nobody uses goes now rather than when the
          // idle closer comes by.
          if (e.m_bDead && e.m_nUse == 0) evict.push_back(h);
        }
        for (SQLHDBC h : evict) EraseEntry(h);
        g.unlock();
        // A place in the limit came free: a waiting thread may open a connection now.
        if (!evict.empty() || died) SignalWaitingThreads();
        if (found) {
          SwitchAutoCommit(found, autoCommit, true);
          return done(found);
        }
      }
      if (!m_entry.m_bLimitConnections || m_hPoolSem->Wait(0) == 0) {
        tagDsPoolEntry e;
        CQVTr::Natives natives;
        if (AddConnection(natives, e, cancel, whole ? 3 : 1) != 0) {
          if (m_hPoolSem) m_hPoolSem->Release(1);
          return done(nullptr);
        }
        SwitchAutoCommit(e.m_pTr, autoCommit, true);
        return done(e.m_pTr);
      }
      bool reserved = false;
      if (!ReserveUnavailCount(whole, reserved)) {
        CQVMsg::Get().LogError(
            QVFormatMessage("Maximum number of connections reached for '%1!s!'", {m_entry.m_strName}).c_str());
        return done(nullptr);
      }
      if (!waitEvent) {
        waitEvent = std::make_shared<plt::Event>(false, false);
        {
          std::lock_guard w(m_lockWaiting);
          m_setWaiting.insert(waitEvent);
        }
        m_cvWaiting.notify_all();
        handles.push_back(waitEvent.get());
        UnreserveUnavailCount(whole, reserved);
        continue;  // a release between the scan and the registration is seen now
      }
      uint32_t r = plt::WaitAny(handles);
      UnreserveUnavailCount(whole, reserved);
      if (r == plt::WaitFailed) {
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Wait for multiple objects", "Wait for multiple objects", 0,
                                     "AcquireConnection");
        return done(nullptr);
      }
      if (r < stopCount) return done(nullptr);
    }
  }

  // Takes a use back with the flags it was acquired with; clears the pointer.
  void ReleaseConnection(T*& tr, unsigned long flags) {
    if (!tr) return;
    flags = ApplyCatalogFlag(flags);
    const bool whole = (flags & DSPOOL::Whole) != 0;
    const bool autoCommit = (flags & DSPOOL::AutoCommit) != 0;
    const bool closeNow = (flags & DSPOOL::CloseNow) != 0;
    std::unique_lock g(m_lockConnections);
    auto it = m_mapConnections.find(static_cast<SQLHDBC>(tr->Gethdbc()));
    if (it == m_mapConnections.end()) {
      g.unlock();
      tr = nullptr;
      return;
    }
    tagDsPoolEntry& e = it->second;
    if (!tr->IsSuspect()) {
      if (!autoCommit && e.m_nUse == 1 && !(flags & DSPOOL::Committed) && tr->IsTransactionCapable()) {
        // The commit runs outside the lock; the release then starts again.
        g.unlock();
        CommitAtRelease(*tr);
        ReleaseConnection(tr, flags | DSPOOL::Committed);
        return;
      }
      if (autoCommit && tr->IsTransactionCapable()) tr->SetAutoCommit(false);
      if (!e.m_bDead && tr->IsConnectionDead()) MarkConnectionDead(e);
    }
    uint32_t weight = GetAcquireHandleCount(whole);
    if (!e.m_hSem->Release(static_cast<int32_t>(weight)))
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to release connection semaphore",
                                   "Failed to release connection semaphore", 0, "ReleaseConnection");
    e.m_tmLastRelease = Now();
    m_lastReleaseMs[e.m_pTr] = NowMs();
    --e.m_nUse;
    DecrementThreadInfo(whole);
    if (e.m_nUse == 0) {
      bool zeroIdle = m_entry.m_bCloseUnusedConnection && m_entry.GetEffectiveCloseUnusedMinute() == 0;
      // A dead connection goes as soon as nobody uses it.
      if (closeNow || tr->IsSuspect() || e.m_bDead || zeroIdle) EraseEntry(it->first);
    }
    g.unlock();
    SignalWaitingThreads();
    tr = nullptr;
  }

  bool IsConnected() const { return m_entry.m_nEntry != static_cast<uint32_t>(-1); }
  const T* GetDs() const { return m_pInfo.get(); }
  T* GetDs() { return m_pInfo.get(); }
  long GetDsOid() const { return m_pInfo ? m_pInfo->GetDsOid() : -1; }
  const DBMSTYPE& GetDBMSType() const;
  const char* GetName() const { return m_entry.m_strName.c_str(); }
  bool IsReadOnly() const { return m_entry.m_bReadOnly; }
  bool IsLimitConnections() const { return m_entry.m_bLimitConnections; }
  unsigned GetMaxConnections() const {
    return m_entry.m_bLimitConnections ? m_entry.m_nMaxConnections : 0xFFFFFFFFu;
  }
  bool NoCatInTran() const { return m_bNoCatInTran; }
  const tagDataSourceEntry& GetEntry() const { return m_entry; }
  // Statement slots of each pooled connection; -1 before the first one.
  uint32_t GetStatementsPerConnection() const { return m_nStmts; }
  // Every pooled connection in handle order, then the information connection.
  void GetConnectionObjects(std::vector<T*>& out) const {
    out.clear();
    std::lock_guard g(m_lockConnections);
    for (auto& [h, e] : m_mapConnections) out.push_back(e.m_pTr);
    if (m_pInfo) out.push_back(m_pInfo.get());
  }

 protected:
  virtual long OnNewConnect(T*) { return 0; }
  virtual long OnConnect() { return 0; }
  // Connections read results row by row where the driver can (comparison
  // sides hold millions of rows: a driver's own copy of them would double
  // the memory and hold back the first row).
  virtual bool IsStreamResults() const { return false; }

  // Fills a cache of what the data source tells once, on first demand. The
  // statement use is taken before the cache's lock, never under it: a thread
  // holding the lock then never waits for a connection, so a thread that
  // holds the pool's only connection whole and asks for the same cache is
  // not left waiting for one that waits for its connection. When no
  // connection can be had the cache stays unfilled and the next call tries
  // again. `held`: a connection the caller already reads on, used rather than
  // a second one (a fill that needs another cache on the way passes its own).
  template <class Mutex, class Filled, class Fill>
  void FillOnce(Mutex& lock, Filled filled, Fill fill, T* held = nullptr) {
    {
      std::lock_guard g(lock);
      if (filled()) return;
    }
    T* tr = held ? held : AcquireConnection(0, nullptr);
    if (!tr) return;
    {
      std::lock_guard g(lock);
      if (!filled()) fill(*tr);
    }
    if (!held) ReleaseConnection(tr, 0);
  }

  // The unit of the idle time: a minute; tests make it shorter.
  void SetIdleUnitMs(uint32_t ms) { m_nIdleUnitMs = ms; }

  tagDataSourceEntry m_entry;
  std::unique_ptr<T> m_pInfo;

 private:
  static int64_t Now() { return static_cast<int64_t>(::time(nullptr)); }
  // Milliseconds of the steady clock: the idle closer compares these, so a
  // test's short unit is honoured.
  static int64_t NowMs() { return static_cast<int64_t>(plt::GetTickCount64()); }

  unsigned long ApplyCatalogFlag(unsigned long flags) const {
    if ((flags & DSPOOL::Catalog) && m_bNoCatInTran) flags |= DSPOOL::Whole | DSPOOL::AutoCommit;
    return flags;
  }
  uint32_t GetAcquireHandleCount(bool whole) const { return whole ? m_nStmts : 1; }

  static void SwitchAutoCommit(T* tr, bool autoCommit, bool on) {
    if (autoCommit && tr->IsTransactionCapable()) tr->SetAutoCommit(on);
  }

  // A commit that fails is reported, and the work rolled back so the next
  // user does not inherit a half-finished transaction.
  void CommitAtRelease(T& tr) {
    int16_t rc = tr.Commit();
    if (QVSqlOk(rc)) return;
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Failed to commit the work on %1!s! when its connection was given back; the work was rolled back",
                        {m_entry.m_strName}),
        "Commit", 0, "ReleaseConnection", rc);
    tr.Rollback();
  }

  int Acquire(tagDsPoolEntry& e, bool whole) {
    if (e.m_bDead || e.m_pTr->IsSuspect()) return 0;
    uint32_t need = GetAcquireHandleCount(whole), taken = 0;
    for (; taken < need; ++taken)
      if (e.m_hSem->Wait(0) != 0) break;
    if (taken < need) {
      if (taken && !e.m_hSem->Release(static_cast<int32_t>(taken)))
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to release connection semaphore",
                                     "Failed to release connection semaphore", 0, "Acquire");
      return 0;
    }
    if (e.m_pTr->IsConnectionDead()) {
      MarkConnectionDead(e);
      if (!e.m_hSem->Release(static_cast<int32_t>(taken)))
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to release dead connection semaphore",
                                     "Failed to release dead connection semaphore", 0, "Acquire");
      return 0;
    }
    return 1;
  }

  // The connection is never lent again, and its place in the limit is free
  // at once for a live one: the server has already lost it (connections
  // lock held).
  void MarkConnectionDead(tagDsPoolEntry& e) {
    e.m_bDead = true;
    if (m_hPoolSem && !e.m_bOutOfLimit) {
      e.m_bOutOfLimit = true;
      m_hPoolSem->Release(1);
    }
  }

  // mode 0 information connection, 1 lent for a statement use, 3 lent whole.
  long AddConnection(CQVTr::Natives& natives, tagDsPoolEntry& out, IQVSQLCancel<TR_STATUS>* cancel, unsigned long mode) {
    std::unique_ptr<T> tr;
    try {
      tr = std::make_unique<T>();
    } catch (...) {
      CQVMsg::Get().LogError(
          QVFormatMessage("Failed to create connection object for connecting to %1!s!", {m_entry.m_strName}).c_str());
      return -1;
    }
    std::string cs;
    m_entry.GetConnectString(cs);
    if (cs.empty()) return -1;
    CQVMsg& hub = CQVMsg::Get();
    hub.LogStatus(QVFormatMessage("Connecting to %1!s!", {m_entry.m_strName}).c_str());
    CQVThread* worker = CQVThread::GetWorkerThread();
    if (!worker) CQVAppSite::SetBusy(true, 0);
    tr->SetName(m_entry.m_strName.c_str());
    tr->SetReadOnly(m_entry.m_bReadOnly);
    tagConnectOption option;
    option.m_nIsolation = m_entry.m_nTxnIsolation;
    option.m_bStreamResults = IsStreamResults();
    int16_t rc;
    {
      std::lock_guard c(m_lockConnect);
      rc = tr->Connect(natives, cs.c_str(), option, cancel);
    }
    plt::WipeString(cs);
    if (rc == 0 || rc == 1)
      hub.LogStatus(QVFormatMessage("Successfully connected to %1!s!", {m_entry.m_strName}).c_str());
    hub.ClearLogEntry();
    if (worker && (rc == 0 || rc == 1)) {
      CQVAppSite::MainFrameRef frame;
      if (frame) frame->NotifyParentWindow(DSPOOL::WM_DS_CONNECTED, 0, 0, true);
    }
    if (QVSqlFailed(rc) || tr->IsSuspect()) return -1;
    if (OnNewConnect(tr.get()) < 0 || tr->IsSuspect()) return -1;
    if (mode == 0) {
      out.m_pTr = tr.release();
      return 0;
    }
    if (m_nStmts == static_cast<uint32_t>(-1)) {
      uint32_t s = 1;
      if (m_entry.m_bAllowMultActiveStmts) {
        s = tr->GetMaxConcurrentActivities();
        if (s == 0) s = 16;
      }
      m_nStmts = s;
    }
    int32_t s = static_cast<int32_t>(m_nStmts);
    auto sem = std::make_shared<plt::Semaphore>(mode == 3 ? 0 : s - 1, s);
    std::lock_guard g(m_lockConnections);
    if (!m_pCloser && m_entry.m_bCloseUnusedConnection && !StartCloseUnused()) return -1;
    out.m_pTr = tr.release();
    out.m_hSem = sem;
    out.m_bDead = false;
    out.m_bOutOfLimit = false;
    out.m_nUse = 1;
    out.m_tmLastRelease = Now();
    m_lastReleaseMs[out.m_pTr] = NowMs();
    m_mapConnections[static_cast<SQLHDBC>(out.m_pTr->Gethdbc())] = out;
    ++m_nConnections;
    IncrementThreadInfo(mode == 3);
    return 0;
  }

  // Closes an entry's connection (connections lock held).
  void CloseEntry(tagDsPoolEntry& e) {
    T* tr = e.m_pTr;
    e.m_pTr = nullptr;
    m_lastReleaseMs.erase(tr);
    if (!tr) return;
    if (!e.m_bDead && tr->IsConnected() && !tr->IsSuspect() && !tr->IsConnectionDead()) {
      tr->Disconnect();
    } else if (tr->IsConnected() && (tr->IsSuspect() || e.m_bDead || tr->IsConnectionDead())) {
      // A driver call on a connection in doubt may block: never on the
      // pool's time. A dead one is still told to disconnect, so the driver
      // lets go of its state before the handles are freed.
      std::thread(&DisconnectSuspectProc, tr, e.m_bDead || tr->IsConnectionDead()).detach();
      return;
    }
    delete tr;
  }
  // On a thread of its own: disconnects a connection in doubt and deletes it.
  static void DisconnectSuspectProc(T* tr, bool dead) {
    try {
      if (dead) SQLDisconnect(static_cast<SQLHDBC>(tr->Gethdbc()));
      tr->Disconnect();
    } catch (...) {
      CQVMsg::Get().LogError(QVFormatMessage("Unhandled exception disconnecting from %1!s!", {tr->GetName()}).c_str());
    }
    delete tr;
  }

  // Closes and forgets one entry, freeing its place in the limit
  // (connections lock held).
  void EraseEntry(SQLHDBC h) {
    auto it = m_mapConnections.find(h);
    if (it == m_mapConnections.end()) return;
    CloseEntry(it->second);
    if (m_hPoolSem && !it->second.m_bOutOfLimit) m_hPoolSem->Release(1);
    m_mapConnections.erase(it);
    --m_nConnections;
  }

  // ---- deadlock guard ------------------------------------------------------

  struct tagThreadUse {
    uint32_t m_nStmt = 0;
    uint32_t m_nWhole = 0;
  };
  // Keyed by the system thread: threads that are not workers are told apart too.
  using ThreadKey = std::thread::id;

  void IncrementThreadInfo(bool whole) {
    std::lock_guard t(m_lockThreads);
    tagThreadUse& u = m_mapThreads[std::this_thread::get_id()];
    uint32_t& same = whole ? u.m_nWhole : u.m_nStmt;
    uint32_t& other = whole ? u.m_nStmt : u.m_nWhole;
    if (same > 0) m_nUnavail += GetAcquireHandleCount(whole);
    else if (other > 0) m_nUnavail += GetAcquireHandleCount(!whole);
    ++same;
  }
  void DecrementThreadInfo(bool whole) {
    std::lock_guard t(m_lockThreads);
    auto it = m_mapThreads.find(std::this_thread::get_id());
    if (it == m_mapThreads.end()) return;
    tagThreadUse& u = it->second;
    uint32_t& same = whole ? u.m_nWhole : u.m_nStmt;
    uint32_t& other = whole ? u.m_nStmt : u.m_nWhole;
    if (same > 1) m_nUnavail -= GetAcquireHandleCount(whole);
    else if (other > 0) m_nUnavail -= GetAcquireHandleCount(!whole);
    if (same > 0) --same;
    if (u.m_nStmt == 0 && u.m_nWhole == 0) m_mapThreads.erase(it);
  }
  // The reservation of a thread that holds uses and is about to wait: 0 when
  // it holds none.
  uint32_t Reservation(bool whole) const {
    auto it = m_mapThreads.find(std::this_thread::get_id());
    if (it == m_mapThreads.end()) return 0;
    const tagThreadUse& u = it->second;
    uint32_t held = (whole ? u.m_nWhole : u.m_nStmt) > 0 ? GetAcquireHandleCount(whole) : GetAcquireHandleCount(!whole);
    return held + GetAcquireHandleCount(whole);
  }
  int ReserveUnavailCount(bool whole, bool& reserved) {
    reserved = false;
    if (!m_entry.m_bLimitConnections) return 1;
    std::lock_guard t(m_lockThreads);
    uint32_t r = Reservation(whole);
    if (r == 0) return 1;
    uint32_t capacity = m_entry.GetEffectiveLimitConnectionsMax() * m_nStmts;
    if (m_nUnavail + r > capacity) return 0;
    m_nUnavail += r;
    reserved = true;
    return 1;
  }
  void UnreserveUnavailCount(bool whole, bool reserved) {
    if (!reserved) return;
    std::lock_guard t(m_lockThreads);
    m_nUnavail -= Reservation(whole);
  }

  // ---- waiting -------------------------------------------------------------

 public:
  // Waits until at least `count` threads wait for a connection of this pool,
  // or `limit` passes: false then. Lets a caller (a test) act only once
  // another thread is known to be waiting.
  bool WaitForWaitingThreads(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock w(m_lockWaiting);
    return m_cvWaiting.wait_for(w, limit, [&] { return m_setWaiting.size() >= count; });
  }

 private:
  void RemoveWaitingEvent(std::shared_ptr<plt::Event>& ev) {
    if (!ev) return;
    std::lock_guard w(m_lockWaiting);
    m_setWaiting.erase(ev);
    ev.reset();
  }
  void SignalWaitingThreads() {
    std::lock_guard w(m_lockWaiting);
    for (auto& ev : m_setWaiting) ev->Set();
  }

  // ---- idle closer ---------------------------------------------------------

  bool StartCloseUnused() {
    m_pCloser = std::make_unique<CQVThread>(&CloseUnusedThreadProc, this, nullptr, 0);
    errno = 0;
    if (!CreateThreadSuspend(m_pCloser.get(), false)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create close unused connections thread",
                                   "Create Thread", 0, "AddConnection");
      m_pCloser.reset();
      return false;
    }
    ResumeThread(m_pCloser.get());
    return true;
  }
  void StopCloseUnused() {
    std::unique_ptr<CQVThread> closer;
    {
      std::lock_guard g(m_lockConnections);
      closer = std::move(m_pCloser);
    }
    if (closer) {
      closer->SignalStop();
      closer->Join();
    }
  }
  static uint32_t CloseUnusedThreadProc(void* param) {
    return static_cast<uint32_t>(static_cast<COstrelDsPool*>(param)->CloseUnusedThread());
  }
  int32_t CloseUnusedThread() {
    CQVThread* self = CQVThread::GetWorkerThread();
    const uint64_t unit = m_nIdleUnitMs;
    const uint64_t idle = m_entry.GetEffectiveCloseUnusedMinute() * unit;
    const uint32_t period = static_cast<uint32_t>(unit / 2 ? unit / 2 : 1);
    uint64_t due = plt::GetTickCount64() + idle;
    plt::Waitable* stop = self ? self->GetSignalStopHandle() : nullptr;
    if (!stop) return -1;
    for (;;) {
      uint64_t now = plt::GetTickCount64();
      uint32_t timeout = due > now ? static_cast<uint32_t>(due - now) : 0;
      uint32_t r = plt::WaitAny({stop}, timeout);
      if (r == 0) return CQVThread::ResultCanceled;
      if (r != plt::WaitTimeout) {
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Wait for close unused connections timer failed",
                                     "Wait for close unused connections timer failed", 0, "CloseUnusedThread");
        return -1;
      }
      due = plt::GetTickCount64() + period;
      CloseUnused(NowMs() - static_cast<int64_t>(idle));
    }
  }
  void CloseUnused(int64_t cutoffMs) {
    bool closed = false;
    {
      std::lock_guard g(m_lockConnections);
      std::vector<SQLHDBC> gone;
      for (auto& [h, e] : m_mapConnections) {
        if (e.m_nUse != 0) continue;
        auto t = m_lastReleaseMs.find(e.m_pTr);
        int64_t last = t == m_lastReleaseMs.end() ? 0 : t->second;
        if (e.m_bDead || last <= cutoffMs) gone.push_back(h);
      }
      for (SQLHDBC h : gone) EraseEntry(h);
      closed = !gone.empty();
    }
    if (closed) SignalWaitingThreads();
  }

  std::unique_ptr<CQVThread> m_pCloser;
  bool m_bNoCatInTran = false;
  std::unique_ptr<plt::Semaphore> m_hPoolSem;
  uint32_t m_nStmts = static_cast<uint32_t>(-1);
  uint32_t m_nUnavail = 0;
  std::map<SQLHDBC, tagDsPoolEntry> m_mapConnections;
  // Last release per connection on the steady clock, for the idle closer.
  std::map<T*, int64_t> m_lastReleaseMs;
  std::atomic<int> m_nConnections{0};
  std::set<std::shared_ptr<plt::Event>> m_setWaiting;
  std::map<ThreadKey, tagThreadUse> m_mapThreads;
  uint32_t m_nIdleUnitMs = 60000;
  mutable std::recursive_mutex m_lockConnections;
  std::mutex m_lockThreads;
  std::mutex m_lockWaiting;
  std::condition_variable m_cvWaiting;
  std::mutex m_lockConnect;
};

template <class T>
const DBMSTYPE& COstrelDsPool<T>::GetDBMSType() const {
  return m_pInfo ? m_pInfo->GetDBMSType() : DBMSTYPE::NONE;
}
