// Obtains the shared list pool of one data-source entry on a worker thread of
// its own, so that the window that asks (one thread per comparison side)
// stays responsive while the data source connects. The window hears of the
// start (sent, and waited for) and of the end (posted once the thread has
// exited); stopping the thread cancels a connect in progress.
#pragma once

#include <cstdint>

#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstatus.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvthread.h"

class COstrelDsPoolList;

class CThreadAcquireDsPoolList : public CQVThread, public IQVSQLCancel<TR_STATUS>, public IQVNotifyHolder {
 public:
  // lParam of both: the notification code (entry number's low 16 bits, then
  // the index's). wParam of the end: 0 acquired, -1 failed, 4096 stopped.
  static constexpr uint32_t WM_ACQUIRE_DS_POOL_LIST_BEGIN = 34324;
  static constexpr uint32_t WM_ACQUIRE_DS_POOL_LIST_END = 34325;

  CThreadAcquireDsPoolList(unsigned index, unsigned entry, COstrelDsPoolList* (&pools)[2], plt::Window* notify,
                           CQVThread* parent);
  ~CThreadAcquireDsPoolList() override;

  // Starts the thread: 1, or 0 when it cannot be created (reported).
  int AcquireDsPoolList();
  void SignalStop() override;
  unsigned GetDsEntry() const { return m_nEntry; }
  COstrelDsPoolList* GetDsPoolList() const { return m_pPools[m_nIndex]; }
  uint32_t GetNotifyCode() const { return ((m_nEntry & 0xFFFFu) << 16) | (m_nIndex & 0xFFFFu); }

  static uint32_t AcquireDsPoolListProc(void* param);

 protected:
  int32_t AcquireDsPoolListExec();

 private:
  unsigned m_nIndex;
  unsigned m_nEntry;
  COstrelDsPoolList** m_pPools;
};
