// The cancel support and status stack of every object that runs SQL: a stack
// of status values with a counter per value, the one ODBC handle that a cancel
// request from another thread may reach, and the short-lived threads that
// cancel it on behalf of the user-interface thread.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/odbcprocess.h"
#include "qvcom/odbc/qvresultsetprint.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtrthread.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"

class CQVSQLStmt;

struct tagCancelHandle {
  // A statement on an SQLite connection that its thread uses with the
  // connection's mutex left untaken (plt::SetSqliteConnectionSolo): its
  // cancel only interrupts the connection (m_hHandle is the sqlite3*), as
  // the driver's cancel would also close the statement from this thread.
  static constexpr uint16_t kSqliteInterrupt = 0x100;
  uint16_t m_nType = 0;  // 0 none, SQL_HANDLE_DBC, SQL_HANDLE_STMT or kSqliteInterrupt
  void* m_hHandle = nullptr;
};

template <class T>
class IQVSQLCancel {
 public:
  IQVSQLCancel() : m_vCount(T::GetCount(), 0) {}
  IQVSQLCancel(const IQVSQLCancel& o) : m_vCount(T::GetCount(), 0) { CopyFrom(o); }
  IQVSQLCancel& operator=(const IQVSQLCancel& o) {
    if (this != &o) CopyFrom(o);
    return *this;
  }
  virtual ~IQVSQLCancel() { TerminateCancelThreads(); }

  // ---- status stack --------------------------------------------------------

  int PushStatus(const T& s) {
    if (s == T::None) return 0;
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    RemoveAutoPop();
    if (!(s == T::BUSY && !m_vStack.empty())) Push(s);
    return m_vStack.size() != before;
  }
  int PushStatus(int16_t rc) {
    uint16_t u = static_cast<uint16_t>(rc);
    if (u < 2 || u == 100) return 0;
    return PushStatus(T::ERR);
  }
  int PopStatus() {
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    RemoveAutoPop();
    PopTop();
    return m_vStack.size() != before;
  }
  int PopStatus(const T& s) {
    std::lock_guard g(m_lockStatus);
    RemoveAutoPop();
    for (auto it = m_vStack.rbegin(); it != m_vStack.rend(); ++it) {
      if (**it == s) {
        --m_vCount[(*it)->GetID()];
        m_vStack.erase(std::next(it).base());
        return 1;
      }
    }
    return 0;
  }
  int PopStatusIf(const std::function<bool(const T&)>& pred) {
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    RemoveAutoPop();
    if (!m_vStack.empty() && pred(*m_vStack.back())) PopTop();
    return m_vStack.size() != before;
  }
  int PopPushStatusIf(const T& s, bool push) {
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    RemoveAutoPop();
    PopTop();
    if (push) PushStatus(s);
    return m_vStack.size() != before;
  }
  int PopPushStatus(const T& s) { return PopPushStatusIf(s, true); }
  int PopPushStatus(int16_t rc) {
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    RemoveAutoPop();
    PopTop();
    uint16_t u = static_cast<uint16_t>(rc);
    if (u > 1 && u != 100) PushStatus(T::ERR);
    return m_vStack.size() != before;
  }
  int PopPushStatus(const T& a, const T& b) {
    std::lock_guard g(m_lockStatus);
    int popped = PopStatus(a);
    int pushed = PushStatus(b);
    return popped && pushed;
  }
  int ClearStatus() {
    std::lock_guard g(m_lockStatus);
    size_t before = m_vStack.size();
    m_vStack.clear();
    std::fill(m_vCount.begin(), m_vCount.end(), 0);
    return before != 0;
  }
  const T& GetStatus() const {
    std::lock_guard g(m_lockStatus);
    return m_vStack.empty() ? T::None : *m_vStack.back();
  }
  bool HasStatus(const T& s) const { return m_vCount[s.GetID()] != 0; }
  // The entries bottom first; for views and tests.
  std::vector<const T*> GetStatusStack() const {
    std::lock_guard g(m_lockStatus);
    return m_vStack;
  }
  int32_t GetStatusCount(const T& s) const {
    std::lock_guard g(m_lockStatus);
    return m_vCount[s.GetID()];
  }

  // ---- cancel handle -------------------------------------------------------

  void SetCancelHandleDBC(void* hdbc) { SetCancelHandle(tagCancelHandle{SQL_HANDLE_DBC, hdbc}); }
  // Waits for a cancel in progress, so the handle stays alive until the driver
  // has returned from cancelling it.
  void ClearCancelHandle() { SetCancelHandle(tagCancelHandle{}); }
  tagCancelHandle GetCancelHandle() const {
    std::lock_guard g(m_lockHandle);
    return m_cancelHandle;
  }

  // ---- cancelling ----------------------------------------------------------

  int16_t CancelExecute() {
    std::lock_guard g(m_lockHandle);
    ReapCancelThreads();
    if (!m_cancelHandle.m_nType || !m_cancelHandle.m_hHandle) return 0;

    if (!qvworker::IsUIThread()) {
      PushStatus(T::CANCELING_EXECUTION);
      std::lock_guard c(m_lockCancelCall);
      int16_t rc = CallCancel(m_cancelHandle);
      ConcludeCancel(m_cancelHandle, rc);
      return rc;
    }

    if (GetStatus() == T::CANCELING_EXECUTION) return 0;
    PushStatus(T::CANCELING_EXECUTION);

    auto ct = std::make_unique<CancelThread>();
    ct->m_pOwner = this;
    ct->m_handle = m_cancelHandle;
    ct->m_nGen = m_nHandleGen;
    std::future<void> decided = ct->m_decided.get_future();
    try {
      ct->m_pThread = std::make_unique<CQVThread>(&CancelExecuteProc, ct.get(), nullptr, 0);
    } catch (...) {
    }
    if (!ct->m_pThread || !CreateThreadSuspend(ct->m_pThread.get(), false, 1)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create cancel thread", "Cancel Execute", 0,
                                   "CancelExecute", 0);
      PopStatus();
      return -1;
    }
    CQVThread* thread = ct->m_pThread.get();
    {
      std::lock_guard s(m_lockThreads);
      m_lstThreads.push_back(std::move(ct));
    }
    thread->Resume();
    decided.wait();
    return 0;
  }

  // Asks every cancel thread to leave the statuses alone and waits for it;
  // a thread inside the driver's cancel call is never killed.
  void TerminateCancelThreads() {
    std::list<std::unique_ptr<CancelThread>> threads;
    {
      std::lock_guard s(m_lockThreads);
      for (auto& t : m_lstThreads) t->m_pThread->SignalStop();
      threads.swap(m_lstThreads);
    }
    for (auto& t : threads) t->m_pThread->Join();
  }

 protected:
  void SetCancelHandle(void* hstmt) { SetCancelHandle(tagCancelHandle{SQL_HANDLE_STMT, hstmt}); }
  // A statement of an SQLite connection in solo use: db is the connection.
  void SetCancelHandleInterrupt(void* db) { SetCancelHandle(tagCancelHandle{tagCancelHandle::kSqliteInterrupt, db}); }
  void SetCancelHandle(const tagCancelHandle& h) {
    std::lock_guard g(m_lockHandle);
    std::lock_guard c(m_lockCancelCall);
    m_cancelHandle = h;
    ++m_nHandleGen;
  }
  // Writes the statement's current result set to the log as a text table.
  // Flag bit 0: NULL values print as blanks. errors is a running count.
  int16_t RetrieveResultSet(CQVSQLStmt* stmt, int64_t& rows, int16_t& columns, uint64_t& errors, bool& canceled,
                            uint32_t flags) {
    // The printer reports to this object's status stack.
    struct Status : qvprint::Status {
      explicit Status(IQVSQLCancel& owner) : m_owner(owner) {}
      void Failed() override { m_owner.PushStatus(T::ERR); }
      void Fetching() override { m_owner.PushStatus(T::FETCHING); }
      void Fetched(int16_t result, bool canceled) override {
        if (canceled)
          m_owner.PopPushStatusIf(T::FETCH_CANCELED, true);
        else
          m_owner.PopPushStatus(result);
      }
      IQVSQLCancel& m_owner;
    } status(*this);
    return qvprint::RetrieveResultSet(stmt, rows, columns, errors, canceled, flags, status);
  }

 private:
  struct CancelThread {
    IQVSQLCancel* m_pOwner = nullptr;
    tagCancelHandle m_handle;
    uint64_t m_nGen = 0;  // the registration the cancel was asked for
    std::unique_ptr<CQVThread> m_pThread;
    std::promise<void> m_decided;
    std::atomic<bool> m_bDone{false};
  };

  static uint32_t CancelExecuteProc(void* param) {
    auto* ct = static_cast<CancelThread*>(param);
    ct->m_pOwner->CancelExecuteThread(*ct, ct->m_handle);
    return 0;
  }

  static int16_t CallCancel(const tagCancelHandle& h) {
    // None of the drivers in use cancels a statement through SQLCancelHandle;
    // SQLCancel on the statement handle is the call they honour.
    if (h.m_nType == SQL_HANDLE_STMT) return SQLCancel(h.m_hHandle);
    if (h.m_nType == tagCancelHandle::kSqliteInterrupt) {
      plt::SqliteInterrupt(h.m_hHandle);
      return SQL_SUCCESS;
    }
    return SQLCancelHandle(static_cast<SQLSMALLINT>(h.m_nType), h.m_hHandle);
  }

  void ConcludeCancel(const tagCancelHandle& h, int16_t rc) {
    if (QVSqlOk(rc)) {
      PopPushStatusIf(T::EXECUTION_CANCELED, true);
    } else {
      PopPushStatusIf(T::CANCEL_FAILED, true);
      CQVMsg::Get().LogError(h.m_nType == SQL_HANDLE_DBC ? "Cancel failed. Driver may not support cancel handle"
                                                         : "Failed to cancel statment");
    }
  }

  void CancelExecuteThread(CancelThread& self, tagCancelHandle h) {
    try {
      bool attempt = false;
      {
        // Holding the call lock keeps the owner from clearing (and freeing)
        // the handle until the driver has returned from the cancel.
        std::lock_guard c(m_lockCancelCall);
        attempt = (h.m_nType == SQL_HANDLE_DBC || h.m_nType == SQL_HANDLE_STMT ||
                   h.m_nType == tagCancelHandle::kSqliteInterrupt) &&
                  h.m_hHandle &&
                  h.m_nType == m_cancelHandle.m_nType && h.m_hHandle == m_cancelHandle.m_hHandle;
        self.m_decided.set_value();
        if (attempt) {
          int16_t rc = CallCancel(h);
          // A thread told to stop at shutdown leaves the statuses alone.
          self.m_pThread->AcquireSignalStop();
          if (!self.m_pThread->GetSignalStop() && m_cancelHandle.m_hHandle) ConcludeCancel(h, rc);
          self.m_pThread->ReleaseSignalStop();
        }
      }
      // A cancel that came after the statement was registered but before
      // the server had it finds nothing running there and is lost. While
      // the same registration stands, it is asked again now and then.
      if (attempt && (h.m_nType == SQL_HANDLE_STMT || h.m_nType == tagCancelHandle::kSqliteInterrupt))
        for (int i = 0; i < kCancelRepeats; ++i) {
          plt::Event* stop = self.m_pThread->GetSignalStopHandle();
          if (!stop || stop->Wait(kCancelRepeatMs) == 0) break;
          std::lock_guard c(m_lockCancelCall);
          if (m_nHandleGen != self.m_nGen) break;
          CallCancel(h);
        }
    } catch (...) {
      CQVMsg::Get().LogError("Unhandled exception canceling handle");
      try {
        self.m_decided.set_value();  // never leave the requester waiting
      } catch (...) {
      }
    }
    self.m_bDone = true;
  }

  void ReapCancelThreads() {
    std::lock_guard s(m_lockThreads);
    for (auto it = m_lstThreads.begin(); it != m_lstThreads.end();) {
      if ((*it)->m_bDone) {
        (*it)->m_pThread->Join();
        it = m_lstThreads.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Push(const T& s) {
    m_vStack.push_back(&s);
    IncrementStatusCount();
  }
  void PopTop() {
    if (m_vStack.empty()) return;
    DecrementStatusCount();
    m_vStack.pop_back();
  }
  // The counter of the status on top of the stack, which must not be empty.
  void IncrementStatusCount() { ++m_vCount[m_vStack.back()->GetID()]; }
  void DecrementStatusCount() { --m_vCount[m_vStack.back()->GetID()]; }
  void RemoveAutoPop() {
    while (!m_vStack.empty() && m_vStack.back()->IsAutoPop()) PopTop();
  }
  void CopyFrom(const IQVSQLCancel& o) {
    std::scoped_lock g(m_lockStatus, o.m_lockStatus);
    m_vStack = o.m_vStack;
    m_vCount = o.m_vCount;
    std::lock_guard h(o.m_lockHandle);
    m_cancelHandle = o.m_cancelHandle;
  }

  // A statement still registered after a cancel is cancelled again this
  // often, this far apart.
  static constexpr int kCancelRepeats = 10;
  static constexpr uint32_t kCancelRepeatMs = 1000;

  // Lock order: handle, cancel call, status.
  std::list<std::unique_ptr<CancelThread>> m_lstThreads;
  std::mutex m_lockThreads;
  tagCancelHandle m_cancelHandle;
  uint64_t m_nHandleGen = 0;  // counts the registrations of m_cancelHandle
  std::vector<const T*> m_vStack;
  std::vector<int32_t> m_vCount;
  mutable std::recursive_mutex m_lockStatus;
  mutable std::mutex m_lockHandle;
  std::mutex m_lockCancelCall;
};

