// What a folder synchronisation is started with: the folder options, one
// SYNCITEM_DATA per side, the run id, and a scheduled run's side index and
// switches. The record itself lives with the common vocabulary so the
// wizard and the SQL writers share it; this header is what callers of the
// tree's synchronize task include.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/syncitemdata.h"

// Flag of `COstrelCmpTree::Synchronize`: a scheduled run (prepare the tree
// first and take the main comparison's update properties).
constexpr uint32_t OSTREL_SYNC_SCHEDULED = 1;
