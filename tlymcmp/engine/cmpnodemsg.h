// The notices a comparison or a comparison tree posts to its owner window
// that name an object (the node it binds, the engine it scripted with), each
// with its own typed arguments (platform/typedmsg.h). An object is only
// named: the window reads it where it still holds it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/typedmsg.h"

class COstrelCmpBase;
class COstrelScriptAs;
class NODE;

// Binding the node begins.
struct CCmpSetBeginMsg {
  static constexpr uint32_t kId = 34078;
  NODE* node = nullptr;
};

// The binding thread has ended (its run's own notices came first).
struct CCmpSetExitMsg {
  static constexpr uint32_t kId = 34079;
  NODE* node = nullptr;
};

// The node is bound; the one bound before is named. A comparison names
// itself, a comparison tree leaves cmp null.
struct CCmpSetEndMsg {
  static constexpr uint32_t kId = 34080;
  COstrelCmpBase* cmp = nullptr;
  NODE* previous = nullptr;
};

// Scripting as XML ended with its result, for the engine it wrote into.
struct CScriptAsXMLEndMsg {
  static constexpr uint32_t kId = 34261;
  int32_t result = 0;
  COstrelScriptAs* scriptAs = nullptr;
};

// A comparison tree's visible list was swapped off a worker thread: sent
// once the new list is in place, with the list it replaced.
struct CCmpVisibleSwappedMsg {
  static constexpr uint32_t kId = 34220;
  const std::vector<int64_t>* replaced = nullptr;
};
