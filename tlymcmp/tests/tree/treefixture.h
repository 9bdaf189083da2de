#pragma once
// The comparison tree fixture lives with the shared doubles.
#include "testsupport/doubles/treefixture.h"
