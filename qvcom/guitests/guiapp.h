// The application object of the window tests.
#pragma once

class wxApp;
wxApp* CreateTestApp();
// Runs the toolkit's event loop until the condition holds or the time is up.
bool PumpUntil(bool (*cond)(void*), void* arg, int timeoutMs);
