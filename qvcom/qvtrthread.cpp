// Interim worker services on plain threads, until the worker-thread framework
// takes over: no stop signal is known and every thread runs without prompts.
#include "qvcom/qvtrthread.h"

#include <thread>

#include "qvcom/qvlog.h"

namespace qvworker {

bool IsWorker() { return QVGetCurrentThread() != nullptr; }
bool IsStopSignaled() { return false; }
bool IsNoPrompt() { return true; }

bool RunAndWait(const std::function<void()>& fn) {
  try {
    std::thread t(fn);
    t.join();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qvworker
