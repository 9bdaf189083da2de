// The statuses a data object shows while it works, pushed on and popped from
// its status stack.
#pragma once

#include "qvcom/odbc/qvstatus.h"

class DO_STATUS : public CQVStatusT<DO_STATUS> {
 public:
  static const DO_STATUS None;
  static const DO_STATUS BUSY;
  static const DO_STATUS CONNECTING;
  static const DO_STATUS ERR;
  static const DO_STATUS CANCEL_FAILED;
  static const DO_STATUS EXECUTING;
  static const DO_STATUS FETCHING;
  static const DO_STATUS CANCELING_EXECUTION;
  static const DO_STATUS EXECUTION_CANCELED;
  static const DO_STATUS FETCH_CANCELED;
  static const DO_STATUS Initializing;
  static const DO_STATUS ReservingRows;
  static const DO_STATUS ReservingItems;
  static const DO_STATUS SORTING;
  static const DO_STATUS SORT_CANCELED;
  static const DO_STATUS INSERTING;
  static const DO_STATUS UPDATING;
  static const DO_STATUS DELETING;

 private:
  using CQVStatusT::CQVStatusT;
};
