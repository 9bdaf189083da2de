// The messages a comparison root's facade posts to the main frame (the
// window's or the batch's) by its window id, each with its own typed
// arguments (platform/typedmsg.h). The node is only named: the frame reads
// it where it still holds it.
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"

class NODE;

// The root's opening began to connect.
struct CCmpRootOpenBeginMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52B;
  NODE* root = nullptr;
};

// The root's opening thread ended with its result.
struct CCmpRootOpenEndMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52C;
  int32_t result = 0;
  NODE* root = nullptr;
};

// A side of the root connected.
struct CCmpRootConnectedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52E;
  int side = 0;
  NODE* root = nullptr;
};

// The closed root's tree item is to be completed. The item is only compared
// with the items the tree still holds, never read: the tree may have deleted
// it since (a closing workspace).
struct CCmpRootClosedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x55D;
  const void* item = nullptr;  // NODE::GetHandleItem()
};
