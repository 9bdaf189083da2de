/*
 * In debug builds, keeps a list per thread of the tree locks it holds and checks each wanted rank
 * against it before the thread waits on the mutex, so a wrong order shows even when no deadlock
 * occurs. With NDEBUG the same functions do nothing.
 */
#include "tlymcmp/tree/cmptreelock.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::mutex g_lockHandler;
std::function<void(uint16_t, uint16_t)> g_handler;

#ifndef NDEBUG
struct tagHeld {
  uint16_t rank;
  const void* lock;
};
thread_local std::vector<tagHeld> t_treeHeld;
#endif

[[maybe_unused]] void Breach(uint16_t held, uint16_t wanted) {
  std::function<void(uint16_t, uint16_t)> handler;
  {
    // The handler is copied under the mutex and called outside it, so it may itself call
    // SetBreachHandler without deadlocking.
    std::lock_guard g(g_lockHandler);
    handler = g_handler;
  }
  if (handler) {
    handler(held, wanted);
    return;
  }
  std::fprintf(stderr, "comparison tree lock order broken: rank %u taken while holding rank %u\n", wanted, held);
  std::abort();
}
}  // namespace

namespace cmptreelock {

void SetBreachHandler(std::function<void(uint16_t, uint16_t)> handler) {
  std::lock_guard g(g_lockHandler);
  g_handler = std::move(handler);
}

#ifndef NDEBUG
bool IsChecked() { return true; }

// Holding rank 30 and wanting 23 is a breach, and so is wanting a different lock of rank 30.
void OnAcquire(uint16_t rank, const void* lock) {
  bool reentry = false;
  uint16_t top = 0;
  for (const tagHeld& h : t_treeHeld) {
    if (h.lock == lock) reentry = true;
    if (h.rank > top) top = h.rank;
  }
  // Taking a lock again that is already held never waits; otherwise every
  // held lock must rank below the wanted one.
  if (!reentry && !t_treeHeld.empty() && top >= rank) Breach(top, rank);
  t_treeHeld.push_back({rank, lock});
}

void OnRelease(uint16_t, const void* lock) {
  for (auto it = t_treeHeld.rbegin(); it != t_treeHeld.rend(); ++it) {
    if (it->lock == lock) {
      // base() of a reverse iterator points one element further on, hence std::next. Searching
      // from the back drops the newest entry, so a lock taken twice stays recorded once.
      t_treeHeld.erase(std::next(it).base());
      return;
    }
  }
}

size_t HeldCount() { return t_treeHeld.size(); }
#else
bool IsChecked() { return false; }
void OnAcquire(uint16_t, const void*) {}
void OnRelease(uint16_t, const void*) {}
size_t HeldCount() { return 0; }
#endif

}  // namespace cmptreelock
