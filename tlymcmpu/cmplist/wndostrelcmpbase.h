// The comparison view the side lists belong to lives with the views.
#pragma once

#include "tlymcmpu/view/wndostrelcmpbase.h"
