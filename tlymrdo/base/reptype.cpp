/*
 * Defines the two repository row kinds as constant-initialized entries with named references.
 */
#include "tlymrdo/base/reptype.h"

constinit const REPTYPE REPTYPE::s_values[2] = {{0, "", "None"}, {1, "CUR", "Current"}};
constinit const REPTYPE& REPTYPE::NONE = s_values[0];
constinit const REPTYPE& REPTYPE::CUR = s_values[1];
