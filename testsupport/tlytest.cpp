#include "testsupport/tlytest.h"
