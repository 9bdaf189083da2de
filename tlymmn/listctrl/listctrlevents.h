// What a row list tells its parent, and what an in-place editor tells its
// list, as typed events of the toolkit. Each is a command event whose object
// is the sender; the parent binds them like any command.
#pragma once

#include <wx/event.h>

// The list's row selection changed (posted to the parent).
wxDECLARE_EVENT(EVT_OSTREL_ROW_SELECTION_CHANGED, wxCommandEvent);
// An in-place editor ended editing: GetInt() is the key that ended it (13
// Enter, 27 Escape, 9 Tab) or 0 when it was told to close; the object is the
// editor. Sent to the list.
wxDECLARE_EVENT(EVT_OSTREL_EDIT_END, wxCommandEvent);
// The list tells its open editor to close (sent to the editor).
wxDECLARE_EVENT(EVT_OSTREL_EDIT_CLOSE, wxCommandEvent);
