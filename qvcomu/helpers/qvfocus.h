// Where the keyboard focus came from: the toolkit does not always name the
// window that lost the focus when another gets it (nor always tell it that it
// lost the focus), so the shared controls watch the focus moves themselves.
#pragma once

class wxWindow;

// Starts watching (once per process; later calls do nothing).
void QVWatchFocus();
// The window that had the focus before the one that has it now (the one whose
// focus event is being handled), while it exists; null otherwise.
wxWindow* QVGetPreviousFocus();
