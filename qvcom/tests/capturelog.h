// The name the tests of other deliverables include the hub capture by; the
// sink itself is the shared one of the test support.
#pragma once

#include "testsupport/logcapture.h"

namespace apptest {
using tlytest::HubCapture;
}  // namespace apptest
