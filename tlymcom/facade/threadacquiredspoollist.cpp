/*
 * Acquires an entry's shared list pool on a worker thread and leaves it in one of two slots of the
 * caller. The facade gets this object as the canceller, so SignalStop() can break off a connect in
 * progress. Whoever finds a pool in the slot holds a reference and has to release it through the
 * facade.
 */
#include "tlymcom/facade/threadacquiredspoollist.h"

#include <cerrno>

#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"

// The lowest bit of the index picks the slot, so 2 gives 0 and 3 gives 1. The slots are kept by
// reference and must outlive the thread.
CThreadAcquireDsPoolList::CThreadAcquireDsPoolList(unsigned index, unsigned entry, COstrelDsPoolList* (&pools)[2],
                                                   plt::Window* notify, CQVThread* parent)
    : CQVThread(&AcquireDsPoolListProc, this, parent, 0), m_nIndex(index & 1u), m_nEntry(entry), m_pPools(pools) {
  SetNotifyWindow(notify);
}

CThreadAcquireDsPoolList::~CThreadAcquireDsPoolList() { Join(); }

int CThreadAcquireDsPoolList::AcquireDsPoolList() {
  errno = 0;
  if (!CreateThreadSuspend(this, false)) {
    const char* text = "Failed to create acquire ds pool list thread";
    if (errno == 0)
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "error information is not available", text, 0, "AcquireDsPoolList");
    else
      CQVMsg::Get().GetLastError(text, "", 0, "AcquireDsPoolList");
    return 0;
  }
  ResumeThread(this);
  return 1;
}

void CThreadAcquireDsPoolList::SignalStop() {
  if (GetSignalStop()) return;
  CQVThread::SignalStop();
  CancelExecute();
}

uint32_t CThreadAcquireDsPoolList::AcquireDsPoolListProc(void* param) {
  return static_cast<uint32_t>(static_cast<CThreadAcquireDsPoolList*>(param)->AcquireDsPoolListExec());
}

int32_t CThreadAcquireDsPoolList::AcquireDsPoolListExec() {
  const intptr_t code = static_cast<intptr_t>(GetNotifyCode());
  NotifyParentWindowWait(WM_ACQUIRE_DS_POOL_LIST_BEGIN, code);
  COstrelDsPoolList* pool = COstrelComFcd::Get()->AcquireDsPoolList(m_nEntry, this);
  int32_t result;
  if (pool && IsStopSignaled()) {
    // A stopped thread never hands out a pool: the reference goes back.
    COstrelComFcd::Get()->ReleaseDsPoolList(pool);
    pool = nullptr;
  }
  if (pool) {
    // Filled before the end message is handed over; a stop or a failure leaves the slot as it was.
    m_pPools[m_nIndex] = pool;
    result = 0;
  } else {
    result = IsStopSignaled() ? CQVThread::ResultCanceled : -1;
  }
  NotifyParentWindowOnThreadExit(WM_ACQUIRE_DS_POOL_LIST_END, static_cast<uintptr_t>(static_cast<intptr_t>(result)),
                                 code);
  return result;
}
