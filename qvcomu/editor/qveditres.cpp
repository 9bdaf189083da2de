/*
 * Supplies the editor's default strings and context menu to the shared resource tables, once per
 * process. An entry that already exists under a number is kept, so an executable must register its
 * own before the first call that gets here. LoadString triggers the registration itself, so its
 * callers need no set-up.
 */
#include "qvcomu/editor/qveditres.h"

#include <wx/menu.h>

#include <mutex>

#include "qvcomu/helpers/qvresource.h"

namespace qvedit {

namespace {

void RegisterStringOnce(uint32_t id, const char* text) {
  std::string existing;
  if (!QVLoadString(id, existing)) QVRegisterString(id, text);
}

}  // namespace

void RegisterResources() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until it has finished, so they do not go on
  // with half of the entries registered.
  std::call_once(once, [] {
    RegisterStringOnce(IDS_CLEAR_ALL, "C&lear All");
    RegisterStringOnce(IDS_CLEAR_ALL_KEY, "Ctrl+Shift+Del");
    RegisterStringOnce(IDS_TEXT_NOT_FOUND, "The specified text was not found:\n\n");
    RegisterStringOnce(IDS_INDICATOR_LINE, "Ln %1!d!");
    RegisterStringOnce(IDS_INDICATOR_COL, "Col %1!d!");
    RegisterStringOnce(IDS_UPPERCASE, "Make selected text uppercase");
    RegisterStringOnce(IDS_LOWERCASE, "Make selected text lowercase");
    RegisterStringOnce(IDS_COMMENT, "Comment selection");
    RegisterStringOnce(IDS_UNCOMMENT, "Uncomment selection");
    RegisterStringOnce(IDS_INDICATOR_LINE_WIDTH, "Ln                 ");
    RegisterStringOnce(IDS_INDICATOR_COL_WIDTH, "Col                ");
    // The menu is taken or left as a whole: when one is registered under this number already, none
    // of these items are merged into it.
    if (!QVLoadPopupMenu(IDR_EDITOR_MENU))
      QVRegisterMenu(IDR_EDITOR_MENU, {{0,
                                        "Editor",
                                        {{ID_EDIT_UNDO, "&Undo", {}},
                                         {ID_EDIT_REDO, "&Redo", {}},
                                         {0, "", {}},
                                         {ID_EDIT_CUT, "Cu&t", {}},
                                         {ID_EDIT_COPY, "&Copy", {}},
                                         {ID_EDIT_PASTE, "&Paste", {}},
                                         {ID_EDIT_CLEAR, "&Delete", {}},
                                         {0, "", {}},
                                         {ID_EDIT_SELECT_ALL, "Select &All", {}},
                                         {ID_EDIT_CLEAR_ALL, "C&lear All", {}}}}});
  });
}

std::string LoadString(uint32_t id) {
  RegisterResources();
  std::string s;
  QVLoadString(id, s);
  return s;
}

}  // namespace qvedit
