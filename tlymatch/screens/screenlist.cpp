// Every window the program has, one line each.
#include <tuple>
#include <wx/window.h>

#include "tlymatch/screens/screens.h"
#include "tlymmn/about/aboutdlg.h"

using namespace screens_qvcomu;
using namespace screens_qvcomu_inputs;

namespace {
// The data views of the sample's tables, where the run has the sample.
std::vector<tagScreen> WithSampleViews(std::vector<tagScreen> screens) {
  if (!screens_tlymmn::HasSample()) return screens;
  using S = screens_tlymmn::CmpViewState;
  for (auto [name, state] : {std::pair{"cmpview-comparing", S::Comparing}, std::pair{"cmpview-compared", S::Compared},
                             std::pair{"cmpview-filtered", S::Filtered},
                             std::pair{"sql-whereclause", S::WhereClauses}, std::pair{"cmpview-settings", S::Settings},
                             std::pair{"cmpview-matchtool", S::MatchTool},
                             std::pair{"cmpobjanc-table-filteron", S::FilterOn}})
    screens.push_back({name, true, [state = state](wxWindow* host) { return screens_tlymmn::SampleCmpView(host, state); },
                       {}, screens_tlymmn::EndSampleMainWindow});
  for (auto [name, compared, grid] : {std::tuple{"cmptree-items", false, false}, std::tuple{"cmptree-compared", true, false},
                                      std::tuple{"cmptree-grid", true, true}})
    screens.push_back({name, true,
                       [compared = compared, grid = grid](wxWindow* host) {
                         return screens_tlymmn::SampleCmpTreeView(host, compared, grid);
                       },
                       {}, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmptree-comparing", true, screens_tlymmn::SampleCmpTreeComparing, {},
                     screens_tlymmn::EndSampleCmpTreeComparing});
  screens.push_back({"cmpobjanc-folder-itemmenu", true,
                     [](wxWindow* host) { return screens_tlymmn::SampleCmpTreeView(host, false); },
                     screens_tlymmn::SampleItemMenuOpen, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmpobjanc-table-toolbarmenu", true,
                     [](wxWindow* host) { return screens_tlymmn::SampleCmpView(host, S::Compared); },
                     screens_tlymmn::SampleToolbarMenuOpen, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmpobjanc-folder-scripts", true,
                     [](wxWindow* host) { return screens_tlymmn::SampleCmpTreeView(host, false); },
                     screens_tlymmn::SampleFolderScripts, screens_tlymmn::EndSampleMainWindow});
  for (auto [name, script, settings] :
       {std::tuple{"foldersync-wizard-begin", false, false}, std::tuple{"foldersync-wizard-settings", false, true},
        std::tuple{"foldersyncscript-wizard-begin", true, false},
        std::tuple{"foldersyncscript-wizard-settings", true, true}})
    screens.push_back({name, true,
                       [script = script, settings = settings](wxWindow* host) {
                         return screens_tlymmn::SampleFolderWizard(host, script, settings);
                       },
                       {}, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"dialog-saveupdatesas", true, screens_tlymmn::SampleSaveUpdatesAsGrid, {},
                     screens_tlymmn::EndSampleMainWindow});
  // The customer view's menus open: its data list's column popup and Row Filter submenu.
  for (auto [name, shot] : {std::pair{"cmpview-columnpopup", &screens_tlymmn::SampleColumnPopupShot},
                            std::pair{"cmpview-rowfiltermenu", &screens_tlymmn::SampleRowFilterMenuShot}})
    screens.push_back({name, false, [](wxWindow* host) { return screens_tlymmn::SampleCmpView(host, screens_tlymmn::CmpViewState::Compared); },
                       {}, screens_tlymmn::EndSampleMainWindow, shot});
  for (auto [name, kind] : {std::pair{"dialog-saveupdatesas-preview-deletes", 0},
                            std::pair{"dialog-saveupdatesas-preview-inserts", 1},
                            std::pair{"dialog-saveupdatesas-preview-updates", 2}})
    screens.push_back({name, true,
                       [kind = kind](wxWindow* host) { return screens_tlymmn::SampleSaveUpdatesAsPreview(host, kind); },
                       {}, screens_tlymmn::EndSampleMainWindow});
  for (auto [name, make] : {std::pair{"itemscript-run", &screens_tlymmn::SampleScriptPaneRun},
                            std::pair{"dialog-itemscript", &screens_tlymmn::SampleScriptEditor},
                            std::pair{"dialog-scriptas-xml", &screens_tlymmn::SampleScriptAsXML},
                            std::pair{"dialog-scriptas-create", &screens_tlymmn::SampleScriptAsCreate}})
    screens.push_back({name, true, make, {}, screens_tlymmn::EndSampleScript});
  // The synchronize dialog and the settings pages over the customer view.
  screens.push_back({"cmpview-syncitem-side1", true, [](wxWindow* host) { return screens_tlymcmpu::SyncItemDialog(host, 0); },
                     {}, screens_tlymcmpu::EndOverSample});
  screens.push_back({"cmpview-syncitem-side2", true, [](wxWindow* host) { return screens_tlymcmpu::SyncItemDialog(host, 1); },
                     {}, screens_tlymcmpu::EndOverSample});
  screens.push_back({"cmpview-properties-updates", true, screens_tlymcmpu::PropertiesUpdates, {}, screens_tlymcmpu::EndOverSample});
  screens.push_back(
      {"cmpview-properties-advanced", true, screens_tlymcmpu::PropertiesAdvanced, {}, screens_tlymcmpu::EndOverSample});
  screens.push_back({"cmpview-properties-rows", true, screens_tlymcmpu::PropertiesRowsCmp, {}, screens_tlymcmpu::EndOverSample});
  screens.push_back({"schobj-grid-many", true, screens_tlymcobu::SchObjGridMany, {}, screens_tlymcobu::EndSchObjGrid});
  screens.push_back({"cmpproc-text", true, screens_tlymcobu::ProcText, {}, screens_tlymcobu::EndProcText});
  screens.push_back({"cmpquery-data", true, screens_tlymcobu::SampleCmpQueryData, {}, screens_tlymmn::EndSampleMainWindow});
  if (screens_tlymcobu::HasServersForSeq())
    screens.push_back({"cmpseq-detail", true, screens_tlymcobu::ServerCmpSeqDetail, {}, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmptable-data-drag", true, screens_tlymcobu::TableDataDrag, {}, screens_tlymcobu::EndTableDataDrag});
  screens.push_back({"cmpfolder-list", true, screens_tlymmn::SampleFolderList, {}, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmproot-datatypes", true, screens_tlymmn::SampleRootDataTypes, {}, screens_tlymmn::EndSampleMainWindow});
  screens.push_back({"cmpproc-text", true, screens_tlymcobu::ProcText, {}, screens_tlymcobu::EndProcText});
  screens.push_back({"cmptable-scriptas-menu", true,
                     [](wxWindow* host) { return screens_tlymcobu::SampleTablePage(host, 5013); },
                     screens_tlymcobu::SampleTableScriptAsMenuOpen, screens_tlymmn::EndSampleMainWindow});
  struct TablePage {
    const char* name;
    int command;
    const char* table;
  };
  for (TablePage p : {TablePage{"cmptable-columns", 5013, "customer"}, TablePage{"cmptable-fkout", 5019, "customer"},
                      TablePage{"cmptable-pk", 5014, "customer"}, TablePage{"cmptable-fkin", 5016, "orders"},
                      TablePage{"cmptable-index", 5015, "orders"}})
    screens.push_back({p.name, true,
                       [p](wxWindow* host) { return screens_tlymcobu::SampleTablePage(host, p.command, p.table); }, {},
                       screens_tlymmn::EndSampleMainWindow});
  // The customer's two lists side by side with a differing cell's tip.
  screens.push_back({"cmpview-pairtip", true,
                     [](wxWindow* host) { return screens_tlymmn::SampleCmpView(host, screens_tlymmn::CmpViewState::Compared); },
                     {}, screens_tlymmn::EndSampleMainWindow, screens_tlymmn::SamplePairTipShot});
  return screens;
}
}  // namespace

const std::vector<tagScreen>& GetScreens() {
  static const std::vector<tagScreen> screens = WithSampleViews({
      {"qvbuttonoption", true, ButtonOption},
      {"qvbuttonoption-hot", true, ButtonOption, Hover},
      {"qvbuttonoption-disabled", true, ButtonOptionDisabled},
      {"qvsplitterbar", true, Splitter},
      {"qvsplitterbar-drag", true, Splitter, DragSplitter},
      {"qvwndlink", true, Link},
      {"qvwndlink-hover", true, Link, Hover},
      {"qvstatic", true, Static},
      {"qvdialog-gridparent", true, screens_tlymcmpu::GridParentDialog},
      {"qvdialog-resize", true, screens_qvdialogs::ResizeDialogMaker},
      {"qvdialog-wizard", true, screens_qvdialogs::WizardMaker},
      {"qvdialog-prompt", true, screens_qvdialogs::PromptMaker},
      {"qvdialog-editvalue", true, screens_qvdialogs::EditValueMaker},
      {"qvpropertygrid", true, screens_qvdialogs::PropertyGridMaker},
      {"qvdialog-find", true, screens_qvdialogs::FindMaker},
      {"qvcombobox", true, ComboBoxes},
      {"qvcombobox-hatch-dropped", true, HatchList, DropDown},
      {"qvedit", true, Edits},
      {"qvedit-ellipsis-focused", true, Edits, FocusEllipsis},
      {"qvtoolbar", true, Toolbars},
      {"qvtoolbar-hot", true, Toolbars, HoverFirstTool},
      {"qvwndedit-sql", true, EditorSql},
      {"qvwndedit-xml", true, EditorXml},
      {"dslist-empty", true, screens_tlymmn::DsListEmpty},
      {"dslist-filled", true, screens_tlymmn::DsListFilled},
      {"dssetup-new", true, screens_tlymmn::DsSetupNew},
      {"dssetup-filled", true, screens_tlymmn::DsSetupFilled},
      {"dsneditor-sqlite", true, screens_tlymmn::DsnEditorSqlite},
      {"dsneditor-server", true, screens_tlymmn::DsnEditorServer},
      {"addcmproot-empty", true, screens_tlymmn::AddCmpRootEmpty},
      {"addcmproot-filled", true, screens_tlymmn::AddCmpRootFilled, screens_tlymmn::ChooseBothSides},
      {"repwizard-create", true, screens_tlymmn::RepWizardEmpty},
      {"repwizard-create-options", true, screens_tlymmn::RepWizardEmpty, screens_tlymmn::ShowOptions},
      {"repwizard-halfmade", true, screens_tlymmn::RepWizardHalfMade},
      {"repwizard-drop-options", true, screens_tlymmn::RepWizardHalfMade, screens_tlymmn::ShowOptions},
      {"options-env-general", true, screens_tlymcomu::OptionsDialog, screens_tlymcomu::OptionsPage("Environment", "General")},
      {"options-env-prompt", true, screens_tlymcomu::OptionsDialog, screens_tlymcomu::OptionsPage("Environment", "Prompt")},
      {"options-env-diffapps", true, screens_tlymcomu::OptionsDialog,
       screens_tlymcomu::OptionsPage("Environment", "Diff apps")},
      {"options-display-general", true, screens_tlymcomu::OptionsDialog,
       screens_tlymcomu::OptionsPage("Display", "General")},
      {"options-display-counter", true, screens_tlymcomu::OptionsDialog,
       screens_tlymcomu::OptionsPage("Display", "Counter & Property")},
      {"options-saveas-html", true, screens_tlymcomu::OptionsDialog, screens_tlymcomu::OptionsPage("Save As", "HTML")},
      screens_tlymmn::HasSample()
          ? tagScreen{"workspace-tree", true, screens_tlymmn::SampleWorkspaceTree, {},
                      screens_tlymmn::EndSampleMainWindow}
          : tagScreen{"workspace-tree", true, screens_tlymmn::WorkspaceTree},
      screens_tlymmn::HasSample()
          ? tagScreen{"main-window", true, screens_tlymmn::SampleMainWindow, {}, screens_tlymmn::EndSampleMainWindow}
          : tagScreen{"main-window", true, screens_tlymmn::MainWindow},
      {"tabs-main-empty", true, screens_tlymmn::MainTabsEmpty},
      {"tabs-main-filled", true, screens_tlymmn::MainTabsFilled},
      {"tabs-lower", true, screens_tlymmn::LowerTabs},
      {"tabs-lower-filteron", true, screens_tlymmn::LowerTabsFilterOn},
      {"sql-query-na", true, screens_tlymmn::SqlQueryPane},
      {"tabs-side", true, screens_tlymmn::SideTabs},
      {"msgpane-application", true, screens_tlymmn::MsgApplication},
      {"msgpane-task", true, screens_tlymmn::MsgTask},
      {"msgpane-scheduling", true, screens_tlymmn::MsgScheduling},
      {"msgpane-toolwindows", true, screens_tlymmn::MsgToolWindows},
      {"msgpane-filtered", true, screens_tlymmn::MsgFiltered},
      {"msgpane-truncated", true, screens_tlymmn::MsgTruncated},
      {"mainview", true, screens_tlymmn::MainView},
      {"pictures", true, screens_tlymmn::Pictures},
      {"rowlist", true, screens_tlymmn::RowList},
      {"schedules-dialog", true, screens_tlymmn::SchedulesDialog, screens_tlymmn::FillSchedulesDialog},
      {"schedule-pane", true, screens_tlymmn::SchedulePane},
      {"runs-pane", true, screens_tlymmn::RunsPane},
      {"cmpdisplay-horizontal", true, [](wxWindow* host) { return screens_tlymcmpu::CmpDisplay(host, false); }},
      {"cmpdisplay-vertical", true, [](wxWindow* host) { return screens_tlymcmpu::CmpDisplay(host, true); }},
      {"properties-rows-na", true, screens_tlymcmpu::PropertiesRowsNA},
      {"properties-rows", true, screens_tlymcmpu::PropertiesRows},
      {"properties-main", true, screens_tlymcmpu::PropertiesMain},
      {"foldersync-begin", true, [](wxWindow* host) { return screens_tlymcmpu::FolderSyncBegin(host, false); }},
      {"foldersyncscript-begin", true, [](wxWindow* host) { return screens_tlymcmpu::FolderSyncBegin(host, true); }},
      {"aboutdlg", true, [](wxWindow*) -> wxWindow* { return new CAboutDlg(nullptr); }},
  });
  return screens;
}
