// Whether the scheduler runs a node's comparison of a kind now (what a
// stopping facade spares). The scheduler lives in the application core,
// above the engine: it installs its answer here while it exists; without
// one nothing runs scheduled.
#pragma once

#include <functional>

class NODE;
class SYNCID;

namespace cmpsched {
using ActiveSource = std::function<bool(NODE* node, const SYNCID& kind)>;
void SetActiveSource(ActiveSource source);
bool IsActive(NODE* node, const SYNCID& kind);
}  // namespace cmpsched
