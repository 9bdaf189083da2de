// The critical sections of a comparison tree and the one order in which they
// are taken. Each carries its rank; a thread may take a lock only when every
// lock it already holds ranks lower (or it already holds that same lock,
// which is recursive). Debug builds check the order on every acquisition and
// report a breach through the breach handler; release builds only lock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

// Ranks in acquisition order: a lock is taken only under locks of lower rank.
enum class CmpTreeRank : uint16_t {
  Init = 10,           // the initialisation thread's run
  Filter = 20,         // the items view's filter run
  Swap = 21,           // the hand-over of changes to the owner window
  VisibleList = 22,    // the visible list
  PositionMap = 23,    // the position map
  ItemMap = 30,        // the item map
  Pending = 40,        // the pending set
  ScriptSet0 = 41,     // the script item sets
  ScriptSet1 = 42,
  ScriptSet2 = 43,
  Dependency = 50,     // the dependency state of synchronize
  Available = 51,
  Busy = 52,
  EmptyDelete = 53,
  ActiveCmp = 60,      // the active-comparison map
  Row = 70,            // one item row (striped)
  Spawned = 80,        // innermost: the spawned map
  GeneratedScript = 81,
  AddNodeThread = 82,
};

namespace cmptreelock {
// Called with (held rank, wanted rank) when a thread breaks the order; by
// default it aborts. Tests install their own; an empty function restores the
// default.
void SetBreachHandler(std::function<void(uint16_t held, uint16_t wanted)> handler);
// Whether the order is checked in this build.
bool IsChecked();
// The calling thread's record of what it holds (debug builds only).
void OnAcquire(uint16_t rank, const void* lock);
void OnRelease(uint16_t rank, const void* lock);
// The number of tree locks the calling thread holds (0 in release builds).
size_t HeldCount();
}  // namespace cmptreelock

// A recursive critical section with its rank.
class CCmpTreeCS {
 public:
  explicit CCmpTreeCS(CmpTreeRank rank) : m_nRank(static_cast<uint16_t>(rank)) {}
  CCmpTreeCS(const CCmpTreeCS&) = delete;
  CCmpTreeCS& operator=(const CCmpTreeCS&) = delete;
  void lock() {
    cmptreelock::OnAcquire(m_nRank, this);
    m_lock.lock();
  }
  void unlock() {
    m_lock.unlock();
    cmptreelock::OnRelease(m_nRank, this);
  }
  uint16_t GetRank() const { return m_nRank; }

 private:
  std::recursive_mutex m_lock;
  uint16_t m_nRank;
};
