/*
 * Runs the scripting of one table side as XML on a worker thread. ScriptTableAsXMLThread packs its
 * arguments into a work item and starts the worker; ScriptAsXMLProc unpacks it, lets the table
 * facade do the scripting and stores the outcome for GetScriptAsXMLResult. The script engine is
 * held by pointer only, so it must outlive the worker.
 */
#include "tlymcob/retrieve/dostrelcmptablefcd.h"

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

struct CDOstrelCmpTableFcd::tagWorkItem {
  CDOstrelCmpTableFcd* self;
  COstrelScriptAs* scriptAs;
  uint32_t flags;
};

CDOstrelCmpTableFcd::CDOstrelCmpTableFcd(COstrelCmpTableFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjFcd(fcd, side), m_pTableFcd(fcd) {}

CDOstrelCmpTableFcd::~CDOstrelCmpTableFcd() {
  // The thread object joins its worker as it goes.
  m_pThread.reset();
}

bool CDOstrelCmpTableFcd::IsScriptAsXMLRunning() const { return m_pThread && m_pThread->IsRunning(); }

int32_t CDOstrelCmpTableFcd::ScriptTableAsXMLThread(COstrelScriptAs& scriptAs, uint32_t flags) {
  if (IsScriptAsXMLRunning()) return 1;
  auto* item = new tagWorkItem{this, &scriptAs, flags};
  // The last worker has ended: its object goes now.
  m_pThread.reset();
  m_pThread = std::make_unique<CQVThread>(&CDOstrelCmpTableFcd::ScriptAsXMLProc, item);
  // The worker starts suspended so that its log can be attached before it runs. Until then the
  // item still belongs to this method, which deletes it on failure.
  if (!CreateThreadSuspend(m_pThread.get(), false)) {
    m_pThread.reset();
    delete item;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as XML thread", "Create Thread", 0,
                                 "ScriptTableAsXMLThread", -1);
    return -1;
  }
  if (COstrelCmpBase* data = m_pTableFcd ? m_pTableFcd->GetCmpMain() : nullptr) m_pThread->AddLog(data);
  ResumeThread(m_pThread.get());
  return 0;
}

uint32_t CDOstrelCmpTableFcd::ScriptAsXMLProc(void* param) {
  // Takes ownership of the item, so it is freed however the worker leaves.
  std::unique_ptr<tagWorkItem> item(static_cast<tagWorkItem*>(param));
  CDOstrelCmpTableFcd* self = item->self;
  COstrelCmpTableFcd* fcd = self->m_pTableFcd;
  COstrelCmpBase* data = fcd ? fcd->GetCmpMain() : nullptr;
  const int side = self->GetSideIndex();
  if (data) data->OnScriptAsXMLThreadBegin(side);
  const int32_t rc = fcd ? fcd->ScriptAsXML(*item->scriptAs, item->flags) : -1;
  if (rc > 0 && (rc & CQVThread::ResultCanceled))
    CQVMsg::Get().Log(LOGTYPE::WARNING,
                      ("Script table as " + item->scriptAs->GetScriptAsName() + " task was canceled").c_str());
  // Stored before the end is announced, so that a listener already reads the new outcome.
  self->m_nResult = rc;
  if (data) data->OnScriptAsXMLThreadEnd(rc, 0, item->scriptAs);
  return 0;
}
