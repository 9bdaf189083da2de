// A worker thread that runs one job, for tests of what a worker does
// differently from the user-interface thread (stop requests above all).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "qvcom/runtime/qvthread.h"

class CJobWorker : public CQVThread {
 public:
  using Job = std::function<uint32_t()>;
  explicit CJobWorker(Job job) : CQVThread(Run, &m_job), m_job(std::move(job)) {}
  ~CJobWorker() override { Join(); }
  bool Start() {
    if (!CreateThreadSuspend(this)) return false;
    ResumeThread(this);
    return true;
  }

 private:
  static uint32_t Run(void* p) { return (*static_cast<Job*>(p))(); }
  Job m_job;
};
