// The tree's side of a schema-object list comparison's content: the
// interfaces live in the core (workspace/treecontent.h), where the engine
// reaches them without the window layer.
#pragma once

#include "tlymmn/workspace/treecontent.h"
