// The messages the application core and the engine post to the workspace
// tree (the window's or the batch's) by its window id, each with its own
// typed arguments (platform/typedmsg.h).
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"

class COstrelBase;
class COstrelFcd;
class NODE;

// A list comparison ended: the tree rebuilds the list's children from its
// results; a waiting worker is acknowledged whatever the tree does.
struct CTreePopulateVirtualMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0xD8;
  COstrelBase* item = nullptr;
  plt::Ack ack;
};

// The root's node rows are loaded. A tree loads a root it still holds whose
// facade is the one that read them (fcd, when given).
struct CTreeLoadCmpRootMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52D;
  NODE* root = nullptr;
  const COstrelFcd* fcd = nullptr;
};

// A node's virtual content is cleared before it is compared again.
struct CTreeClearVirtualMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B3;
  NODE* node = nullptr;
};

// The node's placeholder item goes.
struct CTreeClearPlaceholderMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B4;
  NODE* node = nullptr;
};
