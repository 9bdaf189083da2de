#pragma once

// The workspace tree's context menus and command texts, registered once unless the program
// registered its own.
void RegisterTreeResources();
