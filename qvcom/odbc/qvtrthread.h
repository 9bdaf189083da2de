// What the connection layer asks of the worker-thread framework: whether the
// calling thread is a worker, whether its stop was signalled, whether it may
// prompt, and a way to run work on a fresh worker while the caller waits.
#pragma once

#include <cstdint>
#include <functional>

namespace qvworker {

// The calling thread runs on a worker-thread object.
bool IsWorker();
// The calling thread is the user-interface thread.
bool IsUIThread();
// The calling worker was asked to stop; false on other threads.
bool IsStopSignaled();
// Driver dialogs must not be shown on the calling thread.
bool IsNoPrompt();
// Runs fn on a new worker thread (no parent; no-prompt when the caller is not
// a worker) and waits for it to end. false when no thread could be started.
bool RunAndWait(const std::function<void()>& fn);

}  // namespace qvworker
