/*
 * Runs one connection test on a worker thread and reports it to a window. TestConnection() starts
 * the thread, which tells the window of the start, connects with the entry's settings and hands
 * over the result to be sent when the thread exits. The connection object is shared with
 * SignalStop(), which cancels the connect from the calling thread, so the destructor waits for the
 * worker before it touches the connection.
 */
#include "tlymcom/datasource/testconnectionthread.h"

#include <sql.h>
#include <sqlext.h>

#include <cerrno>

#include "platform/dataprotect.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostrelutil.h"

CTestConnectionThread::CTestConnectionThread(tagDataSourceEntry& entry, plt::Window* notify, CQVThread* parent)
    : CQVThread(&TestConnectionThreadProc, this, parent, 0), m_pEntry(&entry) {
  SetNotifyWindow(notify);
}

CTestConnectionThread::~CTestConnectionThread() {
  // The connection must not go while the test still uses it.
  Join();
  if (m_tr.IsConnected()) m_tr.Disconnect();
}

int CTestConnectionThread::TestConnection() {
  // Cleared so that 0 after a failure means the system gave no reason.
  errno = 0;
  if (!CreateThreadSuspend(this, false)) {
    if (errno == 0)
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "error information is not available",
                                   "Failed to create test connection thread", 0, "TestConnection");
    else
      CQVMsg::Get().GetLastError("Failed to create test connection thread", "", 0, "TestConnection");
    return 0;
  }
  ResumeThread(this);
  return 1;
}

void CTestConnectionThread::SignalStop() {
  // A repeated stop does nothing. The flag goes up before the cancel, so a worker whose connect is
  // broken off reads it as a stop and not as a failure.
  if (GetSignalStop()) return;
  CQVThread::SignalStop();
  m_tr.CancelExecute();
}

uint32_t CTestConnectionThread::TestConnectionThreadProc(void* param) {
  return static_cast<uint32_t>(static_cast<CTestConnectionThread*>(param)->TestConnectionExec());
}

int32_t CTestConnectionThread::TestConnectionExec() {
  tagDataSourceEntry& entry = *m_pEntry;
  CQVMsg& hub = CQVMsg::Get();
  m_tr.PushStatus(TR_STATUS::TESTING_CONNECTION);
  NotifyParentWindowWait(WM_TEST_CONNECTION_BEGIN, 0);
  hub.LogStatus(QVFormatMessage("Testing connection to %1!s!", {entry.m_strName}).c_str());
  m_tr.SetReadOnly(entry.m_bReadOnly);
  m_tr.SetName(entry.m_strName.c_str());

  int16_t rc = -1;
  // Without the driver, or without a login that opens, there is nothing to
  // try: the reasons have been reported.
  bool attempt = !entry.IsEmbedded() || COstrelUtil::Get().CheckEmbeddedDriver() == 0;
  if (attempt) {
    std::string cs;
    entry.GetConnectString(cs);
    if (!cs.empty()) {
      CQVTr::Natives natives;
      tagConnectOption option;
      // No driver dialog: the test answers yes or no.
      option.m_hWndOwner = nullptr;
      option.m_nIsolation = entry.m_nTxnIsolation;
      rc = m_tr.Connect(natives, cs.c_str(), option, nullptr);
      // The connect string may carry the login's password, so it does not stay in memory longer
      // than the connect needs it.
      plt::WipeString(cs);
    }
  }
  hub.ClearLogEntry();
  hub.ProcessLastMessage(nullptr, nullptr);
  bool stopped = IsStopSignaled();

  int32_t result;
  // The connect decides before the stop flag does: a stop that arrives after a successful connect
  // still gives 0.
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
    result = 0;
    entry.m_bAllowMultActiveStmts = true;
  } else {
    result = stopped ? CQVThread::ResultCanceled : -1;
  }
  NotifyParentWindowOnThreadExit(CTestConnectionEndMsg{result, m_pEntry});
  if (result == 0) {
    hub.LogStatus("Successfully connected. Disconnecting");
    m_tr.Disconnect();
  }
  return result;
}
