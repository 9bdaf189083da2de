// Tests whether a data-source entry connects, on a worker thread of its own
// so that the dialog that asks stays responsive. The dialog's window hears of
// the start (sent, and waited for) and of the end (posted once the thread has
// exited, with the result and the entry's address).
#pragma once

#include <cstdint>

#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostrelds.h"

struct tagDataSourceEntry;

class CTestConnectionThread : public CQVThread, public IQVNotifyHolder {
 public:
  static constexpr uint32_t WM_TEST_CONNECTION_BEGIN = 34322;
  // The test ended: 0 connected, -1 failed, 0x1000 stopped; the entry tested.
  struct CTestConnectionEndMsg {
    static constexpr uint32_t kId = 34323;
    int32_t result = 0;
    tagDataSourceEntry* entry = nullptr;
  };
  static constexpr uint32_t WM_TEST_CONNECTION_END = CTestConnectionEndMsg::kId;

  // The entry belongs to the caller and must outlive the thread; a
  // successful test sets its AllowMultActiveStmts.
  CTestConnectionThread(tagDataSourceEntry& entry, plt::Window* notify, CQVThread* parent);
  ~CTestConnectionThread() override;

  // Starts the test: 1, or 0 when the thread cannot be created (reported).
  int TestConnection();
  // Stops the test, cancelling a driver connect in progress.
  void SignalStop() override;
  COstrelDs& GetTr() { return m_tr; }

  static uint32_t TestConnectionThreadProc(void* param);

 protected:
  int32_t TestConnectionExec();

 private:
  tagDataSourceEntry* m_pEntry;
  COstrelDs m_tr;
};
