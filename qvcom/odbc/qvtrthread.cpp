#include "qvcom/odbc/qvtrthread.h"

#include <memory>

#include "platform/msgqueue.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"

namespace qvworker {

bool IsWorker() { return CQVThread::GetWorkerThread() != nullptr; }
bool IsUIThread() { return CQVThread::IsUIThread(); }

bool IsStopSignaled() {
  CQVThread* t = CQVThread::GetWorkerThread();
  return t && t->IsStopSignaled(0);
}

bool IsNoPrompt() {
  if (CQVThread* t = CQVThread::GetWorkerThread()) return t->IsNoPrompt();
  return CQVAppSite::IsAppNoPrompt();
}

namespace {
uint32_t RunProc(void* param) {
  (*static_cast<const std::function<void()>*>(param))();
  return 0;
}
}  // namespace

bool RunAndWait(const std::function<void()>& fn) {
  std::unique_ptr<CQVThread> thread;
  try {
    thread = std::make_unique<CQVThread>(&RunProc, const_cast<std::function<void()>*>(&fn), nullptr, 0);
  } catch (...) {
    return false;
  }
  // A thread started for a caller that is not a worker may not show a driver
  // dialog: nobody would answer it while the caller waits.
  if (!IsWorker()) thread->SetNoPrompt(true);
  if (!CreateThreadSuspend(thread.get(), false, 0)) return false;
  auto done = thread->GetHandle();
  thread->Resume();
  if (IsUIThread() && done)
    plt::MsgWaitForObject(*done);
  thread->Join();
  return true;
}

}  // namespace qvworker
