// The plain worker thread of the program's own code (schedule threads among
// its users): a CQVThread under the program's name, with the same
// procedure, parent and flags, progress, elapsed time, prompt and log set.
#pragma once

#include <cstdint>

#include "qvcom/runtime/qvthread.h"

class COstrelThread : public CQVThread {
 public:
  COstrelThread(THREADPROC proc, void* param, CQVThread* parent = nullptr, uint32_t flags = 0);
  ~COstrelThread() override;
};
