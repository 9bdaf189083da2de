// The tree's item lock held for reading by a task while it uses an item's
// row; released early once the item's thread runs, else at the end of scope.
#pragma once

#include "qvcom/runtime/qvlock.h"

class CCmpTaskItemRead {
 public:
  explicit CCmpTaskItemRead(CQVLock& lock) : m_lock(lock) { m_lock.AcquireReadLock(); }
  ~CCmpTaskItemRead() { Release(); }
  CCmpTaskItemRead(const CCmpTaskItemRead&) = delete;
  CCmpTaskItemRead& operator=(const CCmpTaskItemRead&) = delete;
  void Release() {
    if (m_bHeld) m_lock.ReleaseReadLock();
    m_bHeld = false;
  }

 private:
  CQVLock& m_lock;
  bool m_bHeld = true;
};
