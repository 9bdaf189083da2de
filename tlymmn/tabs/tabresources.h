// The menus, toolbar and strings of the tab controls, registered once and
// only where the program has not registered its own.
#pragma once

void RegisterTabResources();
