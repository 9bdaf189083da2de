// The window layer's interfaces moved below the workspace model they speak
// of; this name stays for the window layers that still include it here.
#pragma once

#include "tlymmn/workspace/workspaceui.h"
