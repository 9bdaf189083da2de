#pragma once
// Serving the calling thread's message queue until a condition holds, for
// tests of workers that report to a window through posted messages.
// Header-only: it builds on the platform's queue, which the rest of the test
// support does not link.
#include <chrono>
#include <cstdint>

#include "platform/msgqueue.h"

namespace tlytest {

// Dispatches whatever arrives, sleeping on the queue in between, until done()
// holds or the time is up; done()'s last answer. A condition may come true
// with nothing posted (a worker that only ends): the sleep is short, so it
// is seen within a few milliseconds, not at the end of the time.
template <class Done>
bool ServeQueueUntil(Done done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    plt::ProcessMessageQueue();
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    plt::MsgWaitAny({}, static_cast<uint32_t>(left < 5 ? left : 5), 0, 0);
  }
}

}  // namespace tlytest
