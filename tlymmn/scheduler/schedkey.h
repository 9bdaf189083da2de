// The key of one scheduled task and the scheduler's entry for it.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymmn/kind/syncid.h"
#include "tlymrdo/base/runstatus.h"

class NODE;
class CQVThread;
class CThreadOstrelSchedule;
class COstrelSchedTimer;
namespace plt {
class Event;
}

struct tagScheduledAK {
  NODE* node = nullptr;
  const SYNCID* syncid = &SYNCID::None;
  const TASK_TYPE* task = &TASK_TYPE::Compare;
  int32_t index = -1;

  tagScheduledAK() = default;
  tagScheduledAK(NODE* n, const SYNCID& k, const TASK_TYPE& t, int32_t i) : node(n), syncid(&k), task(&t), index(i) {}
};

// A key of the active-task map: mode 0 compares every field, 1 the node
// only, 2 node and kind; a key with mode 1 or 2 on either side stops the
// comparison there, so a probe finds every task of a node (and kind).
struct tagActiveTaskKey {
  tagScheduledAK key;
  int32_t mode = 0;
  bool operator<(const tagActiveTaskKey& o) const;
};

struct tagScheduledInfo {
  tagScheduledAK key;
  uint64_t rowID = static_cast<uint64_t>(-1);
  CThreadOstrelSchedule* thread = nullptr;
  std::shared_ptr<COstrelSchedTimer> timer;
  std::shared_ptr<plt::Event> runEvent;
  bool running = false;
  CQVThread* taskThread = nullptr;
  // A stop asked for while the run had no task thread yet: the thread is
  // stopped as soon as it is known.
  bool stopRequested = false;

  // Only the key and the row id: a parked entry.
  tagScheduledInfo Parked() const {
    tagScheduledInfo p;
    p.key = key;
    p.rowID = rowID;
    return p;
  }
};
