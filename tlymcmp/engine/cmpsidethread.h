// The thread that reads one side of a data comparison. A stop of it also
// cancels the statement its side's store runs, so that a count or select
// waiting on the server (for a lock, on a long scan) ends when the user
// stops, not when the server is done.
#pragma once

#include <cstdint>

#include "qvcom/dataobject/qvdostatus.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/runtime/qvthread.h"

class CCmpSideThread : public CQVThread {
 public:
  using Store = IQVSQLCancel<DO_STATUS>;

  // store: the side's store, whose registered statement a stop cancels;
  // null for none.
  CCmpSideThread(THREADPROC proc, void* param, CQVThread* parent, Store* store)
      : CQVThread(proc, param, parent, 0), m_pStore(store) {}

  // The stop is set first, then the statement is cancelled. The store
  // checks the stop once it has registered a statement and before it runs
  // it, so a stop either finds the statement registered and cancels it, or
  // is seen before the statement starts.
  void SignalStop() override;

  // Waits for the thread to end (from another thread). While it is asked
  // to stop, itself or through a parent, the statement is cancelled again
  // at growing intervals: a cancel that reaches the driver just before it
  // sends the statement finds nothing to cancel, and a stop of a parent
  // cancels nothing by itself.
  void WaitEnd();

 private:
  Store* m_pStore;
};
