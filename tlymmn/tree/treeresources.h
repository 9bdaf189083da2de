#pragma once

// The workspace tree's context menus, registered once unless the program
// registered its own.
void RegisterTreeResources();
