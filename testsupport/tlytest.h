#pragma once
// Test support shared by the tests of every deliverable.
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "testsupport/utf.h"
