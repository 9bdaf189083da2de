#pragma once
// The data-comparison fixture lives in testsupport/doubles/, shared with the tests
// of the comparison windows.
#include "testsupport/doubles/datacmp.h"
