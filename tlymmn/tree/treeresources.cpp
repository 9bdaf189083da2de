/*
 * Fills in the command texts and the five popup menus of the workspace tree wherever a lookup by
 * id finds nothing, so whatever was registered earlier wins. Everything runs in one std::call_once
 * block: the texts first, then the menus, assembled from shared item lists and matched to their
 * ids by position. A program's own entries must be in place before the first call, since calls
 * after a completed one do nothing.
 */
#include "tlymmn/tree/treeresources.h"

#include <wx/menu.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "qvcomu/helpers/qvresource.h"

namespace {
// The loaded text is only a probe and is dropped; the failed lookup is what triggers the
// registration.
void TreeStringIfMissing(uint32_t id, const char* text) {
  std::string have;
  if (!QVLoadString(id, have)) QVRegisterString(id, text);
}

using Items = std::vector<tagQVMenuItemDef>;
// Takes the first list by value, so the shared lists passed in stay unchanged and can serve
// several menus; nested calls append from the innermost outwards.
Items Join(Items a, const Items& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

void RegisterTreeResources() {
  static std::once_flag once;
  // Threads that call at the same time wait here until the registration has finished.
  std::call_once(once, [] {
    // Command texts that change with the item.
    const std::pair<uint32_t, const char*> strings[] = {
        {112, "&Open DBMS Comparison"},
        {113, "&Open DBMS Comparison (not connected to repository)"},
        {114, "&Open DBMS Comparison (closing)"},
        {148, "&Rename"},
        {149, "F2"},
        {338, "Ctrl+Shift+O"},
        {352, "&Open"},
        {359, "&Ignore Object"},
        {361, "&Unignore Object"},
        {418, "Ctrl+O"},
    };
    for (const auto& [id, text] : strings) TreeStringIfMissing(id, text);
    const tagQVMenuItemDef sep{0, "", {}};
    // What the item menus share: opening, and the clipboard with Delete.
    const Items open = {{1545, "&Explore", {}}, {57601, "&Open", {}}, {784, "&Refresh", {}}, sep};
    // The closing separator lets both workspace menus append their sort items directly.
    const Items roots = {{710, "&New DBMS Comparison", {}},
                         {2271, "&Reopen Last Closed DBMS Comparison", {}},
                         {1835, "Close &All DBMS Comparisons", {}},
                         sep};
    // Keep Sorted shows its state with a check mark.
    const tagQVMenuItemDef keep{2262, "&Keep Sorted", {}, true};
    const Items shutdown = {sep, {1735, "Shut Down Scheduling", {}}};
    const Items clip = {sep, {57635, "Cut", {}}, {57634, "&Copy", {}}, {57637, "Paste", {}}, {723, "Delete", {}}};
    const QVMenuDef menus[] = {
        {{0,
          "Cmp Root",
          Join(Join(Join({{749, "&Open DBMS Comparison", {}},
                          {751, "&Close DBMS Comparison", {}},
                          {1835, "Close All DBMS Comparisons", {}},
                          {2251, "Close Other DBMS Comparisons", {}},
                          sep},
                         open),
                    {{0,
                      "Add New Comparison",
                      {{762, "&Query", {}},
                       {738, "&Tables", {}},
                       {739, "&Views", {}},
                       {646, "T&ables/Views", {}},
                       {1261, "Procedures/Functions", {}}}},
                     {144, "&Add Here", {}},
                     {155, "New Folder", {}},
                     sep,
                     {158, "Rename", {}}}),
               clip)}},
        {{0,
          "Tree",
          Join(Join(Join({{742, "Compare", {}}}, open),
                    {{0, "Add &New Comparison", {{762, "&Query", {}}}},
                     {144, "&Add Here", {}},
                     {155, "New &Folder", {}},
                     sep,
                     {158, "Rename", {}},
                     {1916, "&Ignore Object", {}}}),
               clip)}},
        {{0, "Workspace", Join(Join(roots, {{1709, "&Sort", {}}, keep, sep, {158, "Rename", {}}}), shutdown)}},
        {{0, "Workspace", Join(Join(roots, {{2254, "&Sort", {}}, keep}), shutdown)}},
        {{0, "Drop", {{2267, "&Move here", {}}, {2268, "&Copy Here", {}}, {2269, "C&ancel", {}}}}},
    };
    // Runs parallel to menus: 748 gets "Cmp Root" and 1485 gets "Drop". Entries must be added or
    // reordered in both arrays together, as the loop takes its bound from this one alone.
    const uint32_t ids[] = {748, 624, 746, 1452, 1485};
    for (size_t i = 0; i < std::size(ids); ++i)
      if (!QVLoadPopupMenu(ids[i], 0)) QVRegisterMenu(ids[i], menus[i]);
  });
}
