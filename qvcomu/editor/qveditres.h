// The editor's own resources: its context menu, its strings and its command
// numbers. The library registers them on first use of an editor unless the
// executable registered its own under the same numbers first.
#pragma once

#include <cstdint>
#include <string>

namespace qvedit {

// Commands of the editor's command map (the platform's standard edit
// commands keep their numbers).
constexpr int ID_EDIT_CLEAR = 723;
constexpr int ID_EDIT_CLEAR_ALL = 57633;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_FIND = 57636;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_REPEAT = 57640;  // Find Next
constexpr int ID_EDIT_REPLACE = 57641;
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_EDIT_UPPERCASE = 6130;
constexpr int ID_EDIT_LOWERCASE = 6131;
constexpr int ID_EDIT_COMMENT = 6135;
constexpr int ID_EDIT_UNCOMMENT = 6136;
// Status-bar indicators of the caret's line and column.
constexpr int ID_INDICATOR_LINE = 6138;
constexpr int ID_INDICATOR_COL = 6139;

// The context menu: one popup "Editor".
constexpr uint32_t IDR_EDITOR_MENU = 6000;

// Strings.
constexpr uint32_t IDS_CLEAR_ALL = 6110;           // "C&lear All"
constexpr uint32_t IDS_CLEAR_ALL_KEY = 6113;       // "Ctrl+Shift+Del"
constexpr uint32_t IDS_TEXT_NOT_FOUND = 6114;      // "The specified text was not found:\n\n"
constexpr uint32_t IDS_INDICATOR_LINE = 6116;      // "Ln %1!d!"
constexpr uint32_t IDS_INDICATOR_COL = 6117;       // "Col %1!d!"
constexpr uint32_t IDS_UPPERCASE = 6130;
constexpr uint32_t IDS_LOWERCASE = 6131;
constexpr uint32_t IDS_COMMENT = 6135;
constexpr uint32_t IDS_UNCOMMENT = 6136;
constexpr uint32_t IDS_INDICATOR_LINE_WIDTH = 6138;  // the widths of the indicators
constexpr uint32_t IDS_INDICATOR_COL_WIDTH = 6139;

// Registers what is not registered yet; cheap after the first call.
void RegisterResources();
// The string, registering the resources first when needed.
std::string LoadString(uint32_t id);

}  // namespace qvedit
