// What a row list tells its parent, and what an in-place editor and its
// list tell each other, as typed messages (each arrives as its
// CQVMsgEvent<...>, bound with Bind(CQVMsgEvent<T>::EventType(), ...)).
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"
#include "qvcomu/helpers/qvmsgevent.h"

class CListCtrlOstrelBase;
class wxWindow;

// The list's row selection changed (posted to the parent).
struct CListRowSelectionChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5C8;
  CListCtrlOstrelBase* list = nullptr;
};

// An in-place editor ended editing (sent to the list): the key that ended
// it (13 Enter, 27 Escape, 9 Tab), or 0 when it was told to close.
struct CListEditEndMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x3FC;
  wxWindow* editor = nullptr;
  int32_t key = 0;
};

// The list tells its open editor to close (sent to the editor).
struct CListEditCloseMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x3FD;
  CListCtrlOstrelBase* list = nullptr;
};
