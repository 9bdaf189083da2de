// Pictures of the program's windows: each window, dialog and control in a
// representative state, saved as <name>-<DPI>.png. A window is added with one
// line in the list (screenlist.cpp); what a window needs to be put in its
// state is written beside the others of its library.
#pragma once

#include <functional>
#include <vector>

#include <wx/image.h>

class CWndOstrelCmpDBObj;
class wxWindow;
class CWndOstrelCmpDBObj;

struct tagScreen {
  // The file name before "-<DPI>.png".
  const char* m_szName;
  // Whether the window follows the display's scale (then it is taken at 192
  // DPI too); a window that draws fixed pixels is taken at 96 only.
  bool m_bScales;
  // Makes the window: a control as a child of `host` (a plain panel, sized to
  // fit what is made on it), or a top-level window of its own, returned.
  std::function<wxWindow*(wxWindow* host)> m_make;
  // Puts the window, once shown, in the state to be taken (hovered, dragged);
  // nothing when empty. The mouse is released and moved away afterwards.
  std::function<void(wxWindow* made)> m_pose = {};
  // Ends what the maker started beyond the window (a program's session),
  // once the picture is taken; the window may be gone afterwards.
  std::function<void(wxWindow* made)> m_end = {};
  // Takes the picture itself, of what lies outside the window (an open
  // menu); empty: the window's own picture. An image that is not ok is a
  // picture not taken.
  std::function<wxImage(wxWindow* made)> m_capture = {};
};

const std::vector<tagScreen>& GetScreens();

// Runs the toolkit's events until the condition holds (false after the time).
bool ScreenPumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);
// Takes the picture of the window being posed at once, from the display, for
// a pose whose state lasts only inside a call: a context menu shows in an
// event loop of its own, which has ended when the pose returns. The picture
// is the one kept; false when it could not be saved.
bool ScreenTakeNow();

// Makers and poses of the shared controls (screens_qvcomu.cpp).
namespace screens_qvcomu {
wxWindow* ButtonOption(wxWindow* host);
wxWindow* ButtonOptionDisabled(wxWindow* host);
void Hover(wxWindow* made);
wxWindow* Splitter(wxWindow* host);
void DragSplitter(wxWindow* made);
wxWindow* Link(wxWindow* host);
wxWindow* Static(wxWindow* host);
wxWindow* EditorSql(wxWindow* host);
wxWindow* EditorXml(wxWindow* host);
}  // namespace screens_qvcomu

// Makers of the shared dialog families and the property grid
// (screens_qvdialogs.cpp).
namespace screens_qvdialogs {
wxWindow* ResizeDialogMaker(wxWindow* host);
wxWindow* WizardMaker(wxWindow* host);
wxWindow* PromptMaker(wxWindow* host);
wxWindow* EditValueMaker(wxWindow* host);
wxWindow* PropertyGridMaker(wxWindow* host);
// The find-and-replace dialog (a toolbar dialog) in its Replace view.
wxWindow* FindMaker(wxWindow* host);
}  // namespace screens_qvdialogs
// Makers and poses of the shared controls that take input
// (screens_qvcomu_inputs.cpp).
namespace screens_qvcomu_inputs {
wxWindow* ComboBoxes(wxWindow* host);
wxWindow* HatchList(wxWindow* host);
void DropDown(wxWindow* made);
wxWindow* Edits(wxWindow* host);
void FocusEllipsis(wxWindow* made);
wxWindow* Toolbars(wxWindow* host);
void HoverFirstTool(wxWindow* made);
}  // namespace screens_qvcomu_inputs

// The options dialog and the pose that puts one of its pages on view
// (screens_tlymcomu.cpp).
namespace screens_tlymcomu {
wxWindow* OptionsDialog(wxWindow* host);
std::function<void(wxWindow*)> OptionsPage(const char* parent, const char* item);
}  // namespace screens_tlymcomu

// The data-source dialogs, empty and filled (screens_tlymmn.cpp), and the
// workspace tree with one comparison root opened (screens_tlymmntree.cpp).
namespace screens_tlymmn {
wxWindow* DsListEmpty(wxWindow* host);
wxWindow* DsListFilled(wxWindow* host);
wxWindow* DsSetupNew(wxWindow* host);
wxWindow* DsSetupFilled(wxWindow* host);
wxWindow* DsnEditorSqlite(wxWindow* host);
wxWindow* DsnEditorServer(wxWindow* host);
wxWindow* AddCmpRootEmpty(wxWindow* host);
wxWindow* AddCmpRootFilled(wxWindow* host);
void ChooseBothSides(wxWindow* made);
wxWindow* WorkspaceTree(wxWindow* host);
wxWindow* MainWindow(wxWindow* host);
// The main window of the program started on the sample's profile, its tree
// read from the sample's repository (screens_sample.cpp), when
// TLYSCREENS_SAMPLE names the folder of the sample's set-up; the end closes
// the program's session (a run takes one of the two: it reads one profile).
bool HasSample();
wxWindow* SampleMainWindow(wxWindow* host);
// That window's workspace tree, taken where it lies in the window.
wxWindow* SampleWorkspaceTree(wxWindow* host);
void EndSampleMainWindow(wxWindow* made);
// The pictures of one run share the sample's session: a picture that leaves
// the window as another one starts keeps it open for that one, and its end
// closes it only when the next picture needs it otherwise. A maker that
// changes what the session shows beyond what a picture's end puts back
// says so (the session is then closed at the picture's end).
void SampleChanged();
// Whether the top-level window is the kept session's main window (the
// picture's end leaves it open).
bool SampleKeeps(wxWindow* tlw);
// The kept session's main window when it shows the state named (the
// picture takes it on from there), else null; and the state a maker leaves
// the session in for the next picture.
wxWindow* SampleTakeKept(const char* state);
void SampleKeepAs(const char* state);
// Closes the session kept at the run's end.
void EndKeptSample();
// Whether the last picture was not made because this program's session is
// used up: with TLYSCREENS_REST set, a program opens one session, and a
// picture that needs another is left to the next program of the run.
bool SampleNeedsNewRun();
// The same window with the sample's customer table open in its data view:
// while it compares, compared, and filtered on the different rows.
// WhereClauses: compared, with the SQL tab showing the view's where clauses
// and a new one being written on the left.
enum class CmpViewState { Comparing, Compared, Filtered, WhereClauses, Settings, MatchTool, FilterOn };
wxWindow* SampleCmpView(wxWindow* host, CmpViewState state);
// The view SampleCmpView opened last; null before.
CWndOstrelCmpDBObj* SampleCmpViewShown();
// The sample's Tables folder opened in its items page, before or after all
// its tables were compared (with the tree's grid on the Properties pane).
wxWindow* SampleCmpTreeView(wxWindow* host, bool compared, bool grid = false);
// The same items page while its items compare: they are held once begun
// until the end lets them go and waits for the task.
wxWindow* SampleCmpTreeComparing(wxWindow* host);
void EndSampleCmpTreeComparing(wxWindow* made);
// The sample's own folder opened on its items side by side; the
// comparison's root opened on the data types of the two databases.
wxWindow* SampleFolderList(wxWindow* host);
wxWindow* SampleRootDataTypes(wxWindow* host);
// Opens the main menu's Item submenu over the folder's window.
void SampleItemMenuOpen(wxWindow* made);
// Over the customer table's window (SampleCmpView): its toolbar menu open.
void SampleToolbarMenuOpen(wxWindow* made);
// Shows the folder's window on its first side's scripts.
void SampleFolderScripts(wxWindow* made);
// The synchronize (false) or sync-script (true) wizard over that folder,
// compared: its first page, or its settings page for side 1
// (screens_tlymcmputree.cpp).
wxWindow* SampleFolderWizard(wxWindow* host, bool script, bool settings);
// The sample's customer view's Generate Sync Script dialog towards side 2
// (screens_tlymcmpudlg.cpp): its settings, or its preview of one kind of
// update (an UPDTYPE id).
wxWindow* SampleSaveUpdatesAsGrid(wxWindow* host);
wxWindow* SampleSaveUpdatesAsPreview(wxWindow* host, int kind);
// Over the customer table's first side (screens_tlymmnscript.cpp): the
// script pane after a run of a script with a failing statement, the script
// editor dialog on that script, and the script-as dialog on an XML form
// and on the table's Create script.
wxWindow* SampleScriptPaneRun(wxWindow* host);
wxWindow* SampleScriptEditor(wxWindow* host);
wxWindow* SampleScriptAsXML(wxWindow* host);
wxWindow* SampleScriptAsCreate(wxWindow* host);
// Over the customer view (screens_menus.cpp), pictures of its open menus:
// the column popup of the first data list's header, and the list's context
// menu with its Row Filter submenu open.
wxImage SampleColumnPopupShot(wxWindow* made);
wxImage SampleRowFilterMenuShot(wxWindow* made);
// The customer view side by side with a differing cell's tip shown.
wxImage SamplePairTipShot(wxWindow* made);
void EndSampleScript(wxWindow* made);
// The customer table's data view in that window, compared; null (the reason
// said) when it did not show.
// `again`: for a dialog over the view, the one an earlier picture of the
// run left, when it is still shown.
CWndOstrelCmpDBObj* SampleCustomerView(wxWindow* host, const char* folder = "Tables", bool again = true);
// The same for another of the sample's tables (orders, product).
CWndOstrelCmpDBObj* SampleTableView(wxWindow* host, const char* table, const char* folder, bool again);
// The tab controls of the main view (screens_tlymmntabs.cpp).
wxWindow* MainTabsEmpty(wxWindow* host);
wxWindow* MainTabsFilled(wxWindow* host);
wxWindow* LowerTabs(wxWindow* host);
wxWindow* LowerTabsFilterOn(wxWindow* host);
// The SQL tab's two query editors where the shown view compares no queries.
wxWindow* SqlQueryPane(wxWindow* host);
wxWindow* SideTabs(wxWindow* host);
// The message pane host (screens_tlymmnmsg.cpp): each output filled, the
// Application output filtered to its errors, and one cut at its size limit.
wxWindow* MsgApplication(wxWindow* host);
wxWindow* MsgTask(wxWindow* host);
wxWindow* MsgScheduling(wxWindow* host);
wxWindow* MsgToolWindows(wxWindow* host);
wxWindow* MsgFiltered(wxWindow* host);
wxWindow* MsgTruncated(wxWindow* host);
// The main view in a frame with its status bar (screens_tlymmnview.cpp).
wxWindow* MainView(wxWindow* host);
// Every toolbar's, node kind's, tab's and the tray's pictures
// (screens_images.cpp).
wxWindow* Pictures(wxWindow* host);

// The repository wizard on a database of each kind (screens_tlymmnwiz.cpp):
// empty, half made; and its options page.
wxWindow* RepWizardEmpty(wxWindow* host);
wxWindow* RepWizardHalfMade(wxWindow* host);
void ShowOptions(wxWindow* made);
// The row list over the sample's customers: its two-row header sorted on
// one column with counters and a key column, row numbers, and a range of
// cells selected (screens_tlymmnlist.cpp).
wxWindow* RowList(wxWindow* host);
// The Schedules dialog and its schedule pane with a weekly schedule being
// made, and a schedule's runs pane (screens_tlymmnsched.cpp).
wxWindow* SchedulesDialog(wxWindow* host);
void FillSchedulesDialog(wxWindow* made);
wxWindow* SchedulePane(wxWindow* host);
wxWindow* RunsPane(wxWindow* host);
}  // namespace screens_tlymmn

// The property grid of the indexes of the sample's folder "My Comparisons", compared
// over its items (screens_tlymcobu.cpp); the end closes it, then the
// program's session.
namespace screens_tlymcobu {
wxWindow* SchObjGridMany(wxWindow* host);
void EndSchObjGrid(wxWindow* made);
// A procedure of the sample's comparison in its window, on its text
// (screens_tlymcobuproc.cpp).
wxWindow* ProcText(wxWindow* host);
void EndProcText(wxWindow* made);
// A query pair of the sample's customers added, opened and compared
// (screens_tlymcobuqueryseq.cpp); the end is the sample's main window's.
wxWindow* SampleCmpQueryData(wxWindow* host);
// Where the test run's servers are at hand: a sequence pair of PostgreSQL
// against MariaDB opened on its details, over the sample's main window.
bool HasServersForSeq();
wxWindow* ServerCmpSeqDetail(wxWindow* host);
wxWindow* TableDataDrag(wxWindow* host);
void EndTableDataDrag(wxWindow* made);
// A sample table's window (the customer's unless named) on the page of a
// view command (Columns, Primary key, Foreign key, Index, Exported foreign
// key), its lists filled (screens_tlymcobutable.cpp); the end closes the
// program's session.
wxWindow* SampleTablePage(wxWindow* host, int command, const char* table = "customer");
void SampleTableScriptAsMenuOpen(wxWindow* made);
}  // namespace screens_tlymcobu

// A comparison's display over the sample's customers, one above the other
// or side by side, with a running status strip (screens_tlymcmpu.cpp).
namespace screens_tlymcmpu {
wxWindow* CmpDisplay(wxWindow* host, bool sideBySide);
wxWindow* PropertiesRowsNA(wxWindow* host);
wxWindow* PropertiesRows(wxWindow* host);
wxWindow* PropertiesMain(wxWindow* host);
// Over the sample's customer view (screens_tlymcmpusync.cpp): the
// synchronize dialog toward each side, and the Updates, Advanced and Rows
// pages; the end closes the dialog or frame, then the program's session.
wxWindow* SyncItemDialog(wxWindow* host, int side);
wxWindow* PropertiesUpdates(wxWindow* host);
wxWindow* PropertiesAdvanced(wxWindow* host);
wxWindow* PropertiesRowsCmp(wxWindow* host);
void EndOverSample(wxWindow* made);
// The dialog that hosts a settings grid, over a grid of two rows.
wxWindow* GridParentDialog(wxWindow* host);
// The first page of a folder's synchronize (false) or sync-script (true) wizard.
wxWindow* FolderSyncBegin(wxWindow* host, bool script);
}  // namespace screens_tlymcmpu
