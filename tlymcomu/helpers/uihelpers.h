// Free helpers of the common window library: the desktop's name of an
// application (by its program, or by the file kind it opens), the command
// states of a context menu that opens in a window that is not a frame, and
// command texts without their shortcut part where shortcuts are not shown.
#pragma once

#include <cstdint>
#include <string>

class wxMenu;
class wxUpdateUIEvent;
class wxWindow;

// The name the desktop gives the application of the program (a path, or a
// name looked up on PATH): the Name of a desktop entry that runs it, else the
// program's file name. Null, with `out` empty, when no program file is found
// there. At most 255 bytes.
const char* GetFriendlyAppName(const char* exePath, std::string& out);
// The name of the application that opens files of the extension ("txt" and
// ".txt" alike) by default. False, with `out` empty, for an empty extension
// or when there is none.
bool IsShellExecuteExt(const char* extension, std::string& out);
// Before a context menu of a window that is not a frame opens: asks the
// window (and the windows its events travel to) for each item's state.
// Items nobody answers for are disabled, except items that open a submenu
// and the system range (0xF000 and above). A system menu is left alone.
void OnMyInitMenuPopup(wxWindow* wnd, wxMenu* popup, unsigned index, bool isSysMenu);
// Sets the command's text from the string table; in a context menu or on a
// toolbar the shortcut part after the tab is left out.
void SetText(wxUpdateUIEvent& cmdUI, uint32_t stringId);
