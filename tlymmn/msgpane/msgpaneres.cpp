/*
 * Registers the message panes' menus, toolbar, strings and command pictures with the resource
 * helpers, in one guarded run per process. Each resource is first looked up by its id, and the
 * built-in definition goes in where that lookup fails, so a resource registered earlier wins.
 * CToolbarMsg builds its labels from the formats added here and therefore calls the function
 * itself before it loads them.
 */
#include "tlymmn/msgpane/msgpaneres.h"

#include <wx/menu.h>

#include <mutex>
#include <string>

#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/msgpane/wndostrellog.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/tabs/tabresources.h"

namespace {

// The loaded text is thrown away, as only the result of the lookup counts. Text already present
// under the id is left as it is.
void MsgStringIfMissing(uint32_t id, const char* text) {
  std::string have;
  if (!QVLoadString(id, have)) QVRegisterString(id, text);
}

// The caller builds the whole definition before the lookup; it is taken by value so that it can be
// moved into the registry, and is dropped when the id already loads.
void MsgMenuIfMissing(uint32_t id, QVMenuDef menu) {
  if (!QVLoadPopupMenu(id, 0)) QVRegisterMenu(id, std::move(menu));
}

}  // namespace

void RegisterMsgPaneResources() {
  static std::once_flag once;
  // Callers on other threads wait here until the first run ends. If that run throws, call_once
  // leaves the flag unset and the next call starts over; the lookups then skip whatever was
  // already registered.
  std::call_once(once, [] {
    using L = CWndOstrelLog;
    using H = CWndOstrelMsgHost;
    // Id 0 with an empty text stands for a separator. The submenus below also have id 0, but carry
    // a text and children.
    const tagQVMenuItemDef sep{0, "", {}};
    auto check = [](int id, const char* text) { return tagQVMenuItemDef{id, text, {}, true}; };
    // The placeholder in the submenu of earlier messages takes kHistoryFirstID, the start of the
    // id range 1920 to 1935, so it occupies the place of the first history entry.
    MsgMenuIfMissing(L::IDR_CONTEXT_MENU,
                  {{0,
                    "Log",
                    {{L::ID_OPEN_LINK, "&Open", {}},
                     {L::ID_EXPLORE_LINK, "E&xplore\tCtrl+Click", {}},
                     {L::ID_OPEN_WITH, "Open &With...\tShift+Click", {}},
                     {L::ID_COPY_LINK, "Copy &Link Location", {}},
                     {L::ID_SHOW_IN_FOLDER, "Show in &Folder", {}},
                     sep,
                     {wxID_COPY, "&Copy\tCtrl+C", {}},
                     {qvedit::ID_EDIT_CLEAR_ALL, "C&lear All", {}},
                     sep,
                     {0,
                      "Messages &Filter",
                      {check(L::ID_ERRORS, "&Errors"), check(L::ID_WARNINGS, "&Warnings"),
                       check(L::ID_OTHER, "&Other Messages"), sep, {L::ID_CLEAR_FILTER, "&Clear Filter", {}}}},
                     {0,
                      "Go To  Messages",
                      {{L::ID_BACK, "&Back", {}},
                       {L::ID_FORWARD, "&Forward", {}},
                       {L::ID_MOST_RECENT, "&Most Recent", {}},
                       sep,
                       {int(L::kHistoryFirstID), "(No Message History)", {}},
                       sep,
                       {L::ID_CLEAR_HISTORY, "&Clear Messages History", {}}}},
                     sep,
                     check(L::ID_WRAP, "&Wrap Lines"),
                     check(L::ID_LINE_NUMBERS, "Display Line &Numbers"),
                     check(L::ID_WHITE_SPACE, "Show White Space"),
                     check(L::ID_LINE_ENDS, "Show Line Endings")}}});
    MsgMenuIfMissing(L::IDR_HISTORY_MENU, {{0, "Recent Messages", {{int(L::kHistoryFirstID), "(No History)", {}}}}});
    MsgMenuIfMissing(H::IDR_CONTEXT_MENU, {{0,
                                         "Messages",
                                         {{H::ID_FOCUS_COMBO, "Output bar", {}},
                                          check(H::ID_COUNTER_LABEL, "Display counter label"),
                                          sep,
                                          {qvedit::ID_EDIT_CLEAR_ALL, "C&lear All", {}}}}});
    MsgStringIfMissing(H::IDS_LABEL, "Show output from:");
    // These four ids are bare numbers here but IDS_ERRORS to IDS_COUNT_ONLY in CToolbarMsg, so
    // both places must change together. The insert pads the count to four characters: 12 gives "
    // 12 Errors", and the text keeps its length up to 9999.
    MsgStringIfMissing(364, "%1!4d! Errors");
    MsgStringIfMissing(365, "%1!4d! Warnings");
    MsgStringIfMissing(366, "%1!4d! Other");
    MsgStringIfMissing(367, "%1!4d!");
    // A command's string is stored under the command's own id and has two parts split by a
    // newline, a description and a short name, as in "Go back to the previous messages" and
    // "Back".
    MsgStringIfMissing(L::ID_ERRORS, "Errors\nErrors");
    MsgStringIfMissing(L::ID_WARNINGS, "Warnings\nWarnings");
    MsgStringIfMissing(L::ID_OTHER, "Other messages\nOther messages");
    MsgStringIfMissing(L::ID_BACK, "Go back to the previous messages\nBack");
    MsgStringIfMissing(L::ID_FORWARD, "Go forward to the next messages\nForward");
    MsgStringIfMissing(L::ID_MSG_HISTORY, "Message history\nMessage history");
    MsgStringIfMissing(L::ID_MOST_RECENT, "History go to most recent\nMost recent");
    MsgStringIfMissing(qvedit::ID_EDIT_CLEAR_ALL, "Clear all messages\nClear All");
    MsgStringIfMissing(L::ID_WRAP, "Wrap lines\nWrap lines");
    MsgStringIfMissing(H::ID_COUNTER_LABEL, "Display counter label\nDisplay counter label");
    // Only receives the result of the lookup. In the definition below a 0 parts groups of buttons;
    // CToolbarMsg finds its counter buttons by id, not by a fixed place in this list.
    QVToolBarDef bar;
    if (!QVLoadToolBar(H::IDR_TOOLBAR, bar))
      QVRegisterToolBar(H::IDR_TOOLBAR, {uint32_t(L::ID_ERRORS), 0, uint32_t(L::ID_WARNINGS), 0,
                                         uint32_t(L::ID_OTHER), 0, uint32_t(L::ID_BACK), uint32_t(L::ID_FORWARD),
                                         uint32_t(L::ID_MSG_HISTORY), uint32_t(L::ID_MOST_RECENT), 0,
                                         uint32_t(qvedit::ID_EDIT_CLEAR_ALL), 0, uint32_t(L::ID_WRAP)});
    const struct {
      int id;
      QVIconNames names;
    } images[] = {
        {L::ID_ERRORS, {"dialog-error", "process-stop"}},
        {L::ID_WARNINGS, {"dialog-warning"}},
        {L::ID_OTHER, {"dialog-information"}},
        {L::ID_BACK, {"go-previous"}},
        {L::ID_FORWARD, {"go-next"}},
        {L::ID_MSG_HISTORY, {"document-open-recent", "view-list"}},
        {L::ID_MOST_RECENT, {"go-last", "go-bottom"}},
        {qvedit::ID_EDIT_CLEAR_ALL, {"edit-clear-all", "edit-clear"}},
        {L::ID_WRAP, {"format-justify-fill", "format-justify-left"}},
    };
    for (const auto& image : images)
      if (!QVHasCommandImage(uint32_t(image.id))) QVRegisterCommandImage(uint32_t(image.id), image.names);
    // The host's tab picture is one of the tabs'.
    RegisterTabResources();
  });
}
