/*
 * Defines three wxCommandEvent types, each with an id allotted at start-up.
 */
#include "tlymmn/listctrl/listctrlevents.h"

wxDEFINE_EVENT(EVT_OSTREL_ROW_SELECTION_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_OSTREL_EDIT_END, wxCommandEvent);
wxDEFINE_EVENT(EVT_OSTREL_EDIT_CLOSE, wxCommandEvent);
