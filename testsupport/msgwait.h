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
// holds or the time is up; done()'s last answer.
template <class Done>
bool ServeQueueUntil(Done done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    plt::ProcessMessageQueue();
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    plt::MsgWaitAny({}, static_cast<uint32_t>(left), 0, 0);
  }
}

}  // namespace tlytest
