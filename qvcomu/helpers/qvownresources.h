// The resources the shared controls carry themselves: the search edit's menu
// (6009) and strings (the target prompts 6100 to 6109, 6111 and 6112; the
// toolbar dialogs' save question 6150 and 6151), the search toolbar (5900)
// with its buttons' pictures of the icon theme, and the drag and drop
// cursors (6032 to 6034). Registered once, and only where the program has
// not registered its own.
#pragma once

#include <cstdint>

constexpr uint32_t IDR_QV_SEARCH_MENU = 6009;
constexpr uint32_t IDR_QV_SEARCH_TOOLBAR = 5900;
constexpr int ID_QV_SEARCH_TARGET_FIRST = 6100;
constexpr int ID_QV_SEARCH_TARGET_LAST = 6109;
constexpr int ID_QV_SEARCH_CLOSE = 6111;
constexpr int ID_QV_SEARCH_CLEAR = 6112;
// The toolbar dialogs' question about unsaved changes: caption and text.
constexpr uint32_t IDS_QV_SAVE_CHANGES_CAPTION = 6150;
constexpr uint32_t IDS_QV_SAVE_CHANGES = 6151;
// The toolbar button the search edit takes the place of.
constexpr int ID_QV_SEARCH_PLACEHOLDER = 6115;

void QVRegisterOwnResources();
