#pragma once
// A worker thread that runs one job, for tests of what a worker does
// differently from the user-interface thread (stop requests, log chains,
// notifications). Header-only: it builds on the library's threads, which the
// rest of the test support does not link.
#include <cstdint>
#include <functional>
#include <utility>

#include "qvcom/runtime/qvthread.h"

namespace tlytest {

class JobWorker : public CQVThread {
 public:
  using Job = std::function<uint32_t()>;
  // The job lives as long as the worker; the destructor waits for it.
  explicit JobWorker(Job job, CQVThread* parent = nullptr, uint32_t flags = 0)
      : CQVThread(Run, &m_job, parent, flags), m_job(std::move(job)) {}
  ~JobWorker() override { Join(); }
  bool Start() {
    if (!CreateThreadSuspend(this)) return false;
    ResumeThread(this);
    return true;
  }

 private:
  static uint32_t Run(void* p) { return (*static_cast<Job*>(p))(); }
  Job m_job;
};

}  // namespace tlytest
