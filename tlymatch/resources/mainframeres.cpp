#include "tlymatch/resources/mainframeres.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"

namespace tlyapp {

namespace {

using Item = tagQVMenuItemDef;

Item I(int id, const char* text) { return Item{id, text, {}}; }
// A command that shows its state as a check mark.
Item K(int id, const char* text) { return Item{id, text, {}, true}; }
Item S() { return Item{}; }
Item P(const char* text, std::vector<Item> items) { return Item{0, text, std::move(items)}; }

QVMenuDef MainMenu() {
  return {
      P("&File",
        {I(57600, "&New\tCtrl+N"), S(), I(1545, "&Explore\tCtrl+E"), I(57601, "&Open\tCtrl+O"),
         P("&Open Item With", {I(1234, "Open Item"), I(1360, "built dynamically see NOTE_0001")}),
         I(671, "Open in New Tab\tCtrl+T"), S(), I(710, "&New DBMS Comparison...\tCtrl+Shift+N"),
         P("New Comparison", {I(762, "&Query")}), I(144, "&Add To Tree"), I(155, "&New Folder"), S(),
         I(749, "Open DBMS Comparison\tCtrl+Shift+O"), I(751, "&Close DBMS Comparison\tCtrl+Shift+W"),
         I(1835, "Close All DBMS Comparisons\tCtrl+Alt+W"), I(2251, "Close Other DBMS Comparisons"), S(),
         I(645, "&Close Tab\tCtrl+W"), S(), I(57603, "&Save\tCtrl+S"), I(1161, "Sa&ve SQL\tCtrl+F10"), S(),
         I(1409, "Save Ro&ws As..."), I(1411, "Save Pending &Updates As...\tF9"),
         I(1331, "Save Co&mparison As...\tCtrl+K, Ctrl+M"), I(57604, "Save &As...\tCtrl+K, Ctrl+A"), S(),
         I(784, "&Refresh\tCtrl+R"), S(), I(1163, "Delete\tCtrl+Shift+D"), I(158, "&Rename"),
         I(1916, "&Ignore Object"), S(), I(2271, "&Reopen Last Closed DBMS Comparison\tCtrl+Shift+B"),
         P("Recent Closed DBMS Comparisons", {I(2280, "Recent Closed DBMS Comparison 0")}),
         P("Recent Opened D&BMS Comparisons", {I(1289, "Recent DBMS Comparison 0")}),
         P("&Recent Created Files", {I(500, "Recent Created File 0")}), S(),
         I(57665, "E&xit Tallymatch\tCtrl+Shift+F4")}),
      P("&Edit",
        {I(57643, "&Undo\tCtrl+Z"), I(57644, "&Redo\tCtrl+Y"), S(), I(57635, "Cu&t\tCtrl+X"),
         I(57634, "&Copy\tCtrl+C"),
         P("Copy As", {I(1533, "&Text"), I(1527, "Text &With Headers"), I(1528, "&CSV"), S(),
                       I(1529, "SQL &Delete Statements"), I(1530, "SQL &Insert Statements"),
                       I(1531, "SQL &Update Statement")}),
         I(57637, "&Paste\tCtrl+V"), I(57642, "Select &All\tCtrl+A"), P("Select &Text", {I(1819, "Clear")}), S(),
         I(723, "&Delete\tDel"), I(1329, "Insert\tIns"), S(), I(57633, "C&lear All\tCtrl+Shift+Del"),
         I(1519, "Clear Comparison"), I(1833, "Clear Settings"), S(), I(57636, "&Find\tCtrl+F"),
         I(57640, "Find &Next\tF3"), I(57641, "&Replace\tCtrl+H"), I(1491, "Filter On\tCtrl+Shift+F"),
         I(1760, "Filter On Item Text"), S(),
         P("Ad&vanced", {I(6130, "Make &Uppercase\tCtrl+Shift+U"), I(6131, "Make &Lowercase\tCtrl+U"),
                         I(6135, "&Comment Selection\tCtrl+K, Ctrl+C"),
                         I(6136, "&Uncomment Selection\tCtrl+K, Ctrl+U")}),
         S(), I(785, "<- S&ync Left\tCtrl+<"), I(786, "S&ync Right ->\tCtrl+>"), I(790, "U&ndo Row Sync\tCtrl+-"),
         P("Cl&ear Pending Updates", {I(796, "All"), S(), I(1515, "Deletes"), I(1516, "Inserts"), I(1517, "Updates")}),
         S(), P("Column Comparison", {I(175, "Cmp Properties")})}),
      P("&View",
        {I(1723, "Item bar"), P("&Toolbars", {I(6120, "Default"), S(), K(59392, "&Application")}), S(),
         P("Go To &Item", {I(1853, "&Back\tAlt+Left Arrow"), I(1854, "&Forward\tAlt+Right Arrow"), S(),
                           I(1870, "(No History)")}),
         P("Go To M&essages", {I(1917, "&Back"), I(1918, "&Forward"), S(), I(1941, "&Top"), S(),
                               I(1920, "(No History)")}),
         I(1968, "Up One Level\tAlt+Up Arrow"), I(2134, "Close Toolbar Views\tCtrl+Shift+Q"), S(),
         P("Item", {I(5010, "&Contents\tCtrl+Shift+1"), S()}),
         P("Lo&wer Tab", {I(670, "&Tab\tAlt+0"), S(), K(1786, "&Messages\tAlt+1"), K(1787, "&Settings\tAlt+2"),
                          K(1788, "S&QL\tAlt+3")}),
         P("&Messages", {K(1124, "&Application\tCtrl+Alt+A"), K(1125, "&Task\tCtrl+Alt+T"),
                         K(1731, "&Scheduling\tCtrl+Alt+G"), K(1732, "T&ool Windows\tCtrl+Alt+O")}),
         P("S&QL", {K(1175, "Resultset")}),
         P("&Properties", {K(807, "&Main\tCtrl+Alt+1"), K(806, "&Updates\tCtrl+Alt+2"),
                           K(2117, "&Schedules\tCtrl+Alt+3"), K(803, "&Rows\tCtrl+Alt+4"),
                           K(1393, "&Advanced\tCtrl+Alt+5")}),
         S(),
         P("&Fit", {I(603, "&All\tCtrl+K, Ctrl+Shift+A"), I(2095, "All Hea&ders"), I(605, "All T&ext"),
                    I(606, "&Header\tCtrl+K, Ctrl+H"), I(607, "&Text\tCtrl+K, Ctrl+T")}),
         S(), P("&Row Filter", {I(480, "C&lear")}),
         P("Co&lumn Filter", {I(684, "C&lear"), S(), I(686, "New&1"), I(688, "New&2"), I(690, "&Different"),
                              I(692, "&Same"), S(), I(694, "&Key"), S(), I(696, "&Invert")}),
         S(), P("&Messages Filter", {I(1946, "C&lear"), S(), I(1947, "&Errors"), I(1948, "&Warnings"),
                                I(1949, "&Other")}),
         S(), I(1473, "Line Wra&p\tCtrl+K, Ctrl+P"), I(1472, "L&ine Numbers\tCtrl+K, Ctrl+B"), S(),
         K(631, "Show &Null\tCtrl+K, Ctrl+N"), I(1797, "Show &White Space\tCtrl+K, Ctrl+I"),
         I(1798, "Show &Line Endings\tCtrl+K, Ctrl+L"), S(), I(1400, "&Horizontal View\tCtrl+Shift+H"), S(),
         I(683, "&Find in Display"), I(1709, "S&ort")}),
      P("T&ask",
        {I(2050, "Start Selected Items"), I(2051, "Start Filter Items"), I(110, "&Start\tF5"),
         I(654, "&Recompare\tF6"), S(), I(1511, "Synchronize...\tF7"), I(1407, "&Generate Sync Script...\tF8"),
         I(1411, "Save Pending &Updates As...\tF9"), I(2261, "Load SQL...\tCtrl+L"), S(), I(1780, "S&top\tCtrl+Break"),
         I(1712, "Stop Items"), I(652, "&Pause"), I(653, "Restart\tCtrl+Alt+F5")}),
      P("&Tools",
        {I(134, "&Data Sources\tF12"), I(1165, "ODBC Data Source &Administrator\tCtrl+F12"), I(1718, "&Schedules"),
         I(1735, "Shut Down Scheduling"), S(), I(1427, "Diff App"), I(1275, "&Create New Firebird Database..."),
         S(), I(1773, "&Match Column Tool\tCtrl+M"), I(1248, "&Options...")}),
      P("&Window",
        {I(1127, "&Previous Tab\tCtrl+Shift+Tab"), I(1126, "&Next Tab\tCtrl+Tab"), S(),
         I(1964, "Close Tabs To The &Right"), I(1966, "Close All But Explorer Tab"), I(736, "C&lose Other Tabs"), S(),
         I(1548, "(No Tabs)")}),
      P("&Help", {I(57667, "&Help Topics"), I(57669, "C&ontext Help\tShift+F1"), S(), I(820, "&Check for Update"),
                  I(57664, "&About Tallymatch")}),
  };
}

constexpr uint32_t C = QV_ACCEL_CTRL, Sh = QV_ACCEL_SHIFT, A = QV_ACCEL_ALT;

QVAccelTable MainAccel() {
  QVAccelTable t = {
      {Sh, WXK_F1, 57669},        {0, WXK_F2, 158},          {0, WXK_F3, 57640},        {Sh, WXK_F3, 57640},
      {C, WXK_F4, 57602},         {C | Sh, WXK_F4, 57665},   {0, WXK_F5, 110},          {C, WXK_F5, 2050},
      {Sh, WXK_F5, 2051},         {C | Sh, WXK_F5, 732},     {C | A, WXK_F5, 653},      {0, WXK_F6, 654},
      {0, WXK_F7, 1511},          {C, WXK_F7, 2067},         {Sh, WXK_F7, 2068},        {C | Sh, WXK_F7, 2069},
      {0, WXK_F8, 1407},          {C, WXK_F8, 2059},         {Sh, WXK_F8, 2061},        {C | Sh, WXK_F8, 2063},
      {0, WXK_F9, 1411},          {C, WXK_F10, 1161},        {0, WXK_F12, 134},         {C, WXK_F12, 1165},
      {C, WXK_PAUSE, 1780},      {C | Sh, WXK_PAUSE, 1712}, {0, WXK_DELETE, 723},     {Sh, WXK_DELETE, 57635},
      {C | Sh, WXK_DELETE, 57633}, {C, WXK_DELETE, 1519},    {Sh, WXK_INSERT, 57637},   {0, WXK_INSERT, 1329},
      {C, WXK_INSERT, 57634},     {C, 'J', 1280},            {C, 'C', 57634},           {C, 'X', 57635},
      {C, 'F', 57636},            {C, 'V', 57637},           {C, 'H', 57641},           {C, 'A', 57642},
      {C, 'Z', 57643},            {C | Sh, 'Z', 57644},      {C, 'E', 1545},            {C, 'N', 57600},
      {C, 'O', 57601},            {C, 'R', 784},             {C, 'S', 57603},           {C, 'K', 6116},
      {C, WXK_TAB, 1126},         {C, 'U', 6131},            {C, 'M', 1773},            {C, 'T', 671},
      {C, '0', 1557},             {C, ',', 785},             {C, '.', 786},             {C, 'W', 645},
      {C, '-', 790},              {A, WXK_BACK, 57643},      {A, WXK_LEFT, 1853},       {A, WXK_RIGHT, 1854},
      {A, 'D', 1723},             {A, '1', 1786},            {A, '2', 1787},            {A, '3', 1788},
      {A, '0', 670},              {A, WXK_UP, 1968},         {C | A, 'W', 1835},        {C | A, 'A', 1124},
      {C | A, 'G', 1731},         {C | A, 'T', 1125},        {C | A | Sh, 'T', 658},    {C | A, 'O', 1732},
      {C | A, '5', 1393},         {C | A, '1', 807},         {C | A, '4', 803},         {C | A, '3', 2117},
      {C | A, '2', 806},          {C | Sh, 'N', 710},        {C | Sh, 'Q', 2134},       {C | Sh, 'W', 751},
      {C | Sh, 'O', 749},         {C | Sh, 'F', 1491},       {C | A, 'F', 1760},        {C | Sh, 'D', 1163},
      {C | Sh, WXK_TAB, 1127},    {C | Sh, 'U', 6130},       {C | Sh, 'E', 1427},       {C | Sh, 'B', 2271},
      {C | Sh, 'A', 1333},        {C | Sh, 'L', 1335},       {C | Sh, 'C', 1334},       {C, 'L', 2261},
      {A | Sh, WXK_LEFT, 1850},   {A | Sh, WXK_RIGHT, 1851}, {C | Sh, 'H', 1400},       {C | Sh, 'I', 5012},
      {A, 'X', 6121},             {C | Sh, ',', 6122},       {C | Sh, '.', 6123},       {C | Sh, 'Y', 5022},
      {C | Sh, 'K', 5023},
  };
  for (int i = 1; i <= 9; ++i) {
    t.push_back({C, '0' + i, uint32_t(1547 + i)});
    t.push_back({C | Sh, '0' + i, uint32_t(2030 + i)});
  }
  return t;
}

QVAccelTable ChordAccel() {
  return {
      {C, '0', 480},   {A, '0', 684},        {C, '1', 482},   {C | Sh, '1', 492}, {A, '1', 686},
      {A | Sh, '1', 700}, {C, '2', 484},     {C | Sh, '2', 493}, {A, '2', 688},   {A | Sh, '2', 701},
      {C, '3', 486},   {C | Sh, '3', 494},   {A, '3', 690},   {A | Sh, '3', 702}, {C, '4', 488},
      {C | Sh, '4', 495}, {A, '4', 692},     {A | Sh, '4', 703}, {C, 'A', 57604}, {C | Sh, 'A', 603},
      {C, 'B', 1472},  {C, 'C', 6135},       {C, 'E', 1357},  {Sh, 'E', 1358},    {C | Sh, 'E', 1359},
      {C, 'H', 606},   {C, 'I', 490},        {A, 'I', 696},   {A, 'K', 694},      {A | Sh, 'K', 704},
      {C, 'L', 1798},  {C, 'M', 1331},       {C, 'N', 631},   {C, 'O', 1234},     {C | Sh, 'O', 1353},
      {C | A, 'O', 1351}, {C, 'P', 1473},    {C, 'F', 500},   {C | Sh, 'F', 530}, {C, 'U', 6136},
      {C, 'T', 607},   {C, 'W', 1797},
  };
}

const QVToolBarDef kToolbar = {1853, 1854, 1904, 1968, 0,   710,  2271, 751,  1835, 0,   1545,
                               57600, 57601, 57603, 1161, 784, 0, 110,  652,  600,  654, 653,
                               0,    785,  786,  0,    1511, 1407, 0,    1400, 0,    631, 1797,
                               1798, 0,    134,  1165};

// The picture of each toolbar command, by meaning, from the icon theme;
// later names stand in where the theme lacks the first.
const std::pair<uint32_t, QVIconNames> kCommandImages[] = {
    {1853, {"go-previous"}},                                  // back
    {1854, {"go-next"}},                                      // forward
    {1904, {"document-open-recent", "view-list"}},            // recent items
    {1968, {"go-up"}},                                        // up one level
    {710, {"list-add", "document-new"}},                      // new DBMS comparison
    {2271, {"document-revert", "edit-undo"}},                 // reopen the last closed
    {751, {"window-close", "process-stop"}},                  // close the DBMS comparison
    {1835, {"edit-clear-all", "window-close"}},               // close all of them
    {1545, {"system-file-manager", "folder-open"}},           // explore
    {57600, {"document-new"}},
    {57601, {"document-open"}},
    {57603, {"document-save"}},
    {1161, {"document-save-as", "document-save"}},            // save SQL
    {784, {"view-refresh"}},
    {110, {"media-playback-start"}},                          // start
    {652, {"media-playback-pause"}},                          // pause
    {600, {"process-stop", "media-playback-stop"}},           // stop
    {654, {"media-playlist-repeat", "view-refresh"}},         // recompare
    {653, {"system-reboot", "view-refresh"}},                 // restart
    {785, {"go-first", "go-previous"}},                       // sync left
    {786, {"go-last", "go-next"}},                            // sync right
    {1511, {"emblem-synchronizing", "view-refresh"}},         // synchronize
    {1407, {"text-x-script", "document-edit"}},               // generate the sync script
    {1400, {"view-dual", "view-paged"}},                      // horizontal view
    {631, {"action-unavailable", "dialog-question"}},         // show null
    {1797, {"format-justify-fill", "format-text-plaintext"}},  // show white space
    {1798, {"view-wrapped", "format-justify-left"}},          // show line endings
    {134, {"network-server", "drive-harddisk"}},              // data sources
    {1165, {"preferences-system", "applications-system"}},    // ODBC administrator
};

}  // namespace

void RegisterMainFrameResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    QVRegisterMenu(900, MainMenu());
    // The toolbar's drop-down lists and the context menus of the frame.
    QVRegisterMenu(1439, {P("Recent", {I(1289, "Recent DBMS Comparison 0")})});
    QVRegisterMenu(1411, {P("Tray", {I(1728, "Open Tallymatch"), I(57664, "About..."),
                                     I(1735, "Shut Down Scheduling"), S(), I(57665, "Exit")})});
    QVRegisterMenu(1448, {P("Frame", {K(2020, "Menu"), K(59392, "Toolbar"), K(670, "Lower Tab"),
                                      K(59393, "Status Bar")})});
    QVRegisterAccel(900, MainAccel());
    QVRegisterAccel(1347, ChordAccel());
    QVRegisterToolBar(900, kToolbar);
    for (const auto& [cmd, names] : kCommandImages) QVRegisterCommandImage(cmd, names);
    const std::pair<uint32_t, const char*> strings[] = {
        {57344, "Tallymatch"},
        {57345, "For Help, press F1"},
        {162, "Not Connected to Repository"},
        {340, "Command line task(s). Application will automatically exit on last task end"},
        {138, "&New"}, {145, "Ctrl+N"}, {352, "&Open"}, {418, "Ctrl+O"}, {152, "Delete"}, {153, "Ctrl+Shift+D"},
        {148, "&Rename"}, {149, "F2"}, {1162, "&Check SQL"}, {161, "Ctrl+F10"}, {435, "Close View"},
        {436, "Ctrl+Shift+Q"}, {610, "Load SQL..."}, {614, "Ctrl+L"}, {93, "Cancel Selected Items"},
        {95, "Ctrl+Shift+Break"}, {96, "Compare Se&lected Items"}, {98, "Ctrl+F5"}, {397, "Compare Filter Items"},
        {399, "Shift+F5"}, {84, "C&lear Settings"}, {236, "Filter On Item Text"},
        {1761, "Ctrl+Alt+F"}, {443, "Item bar"}, {444, "Alt+D"}, {54, "&Synchronize..."}, {75, "F7"},
        {404, "Fit Column Te&xt"}, {608, "Ctrl+K, Ctrl+T"}, {45, "Find In Display"}, {337, " "},
    };
    for (const auto& [id, text] : strings) {
      std::string have;
      if (!QVLoadString(id, have)) QVRegisterString(id, text);
    }
  });
}

}  // namespace tlyapp
