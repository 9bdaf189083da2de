// Messages that belong to the vocabulary rather than to one window.
#pragma once

#include "qvcom/report/qvmsgtype.h"

// Recorded after inline comparison is switched on for a comparison, or after
// the key of a comparison that compares inline is changed.
const tagMsgInfo& MSG_W200();
