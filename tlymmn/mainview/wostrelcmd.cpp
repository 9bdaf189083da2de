// The main view's commands: the edit commands for the focused edit or
// editor, the lower and side panes, the tools and the created files.
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvuiwnd.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/helpers/uihelpers.h"
#include "tlymcomu/options/dialogostreloptions.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/mainview/programrun.h"
#include "tlymmn/mainview/wostrelview.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

using namespace qvedit;

namespace {

constexpr const char* kOpenRecentCaption = "Open Recent Created File";
constexpr const char* kDiffAppCaption = "Diff App";

// The result is null while no facade exists, so callers test it before use and then do nothing, or
// show their empty state.
COstrelAppFcd* CmdApp() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }

// A menu of the program that is not a context menu shows shortcut texts.
bool IsProgramMenu(const wxUpdateUIEvent& event) {
  // The event's object decides. An update that comes from something other than a menu fails the
  // cast and gives false, just as one from a popup menu does.
  const wxMenu* menu = dynamic_cast<const wxMenu*>(event.GetEventObject());
  return menu && !IsPopupMenu(menu);
}

// wxWidgets reads what follows a tab in a menu label as the shortcut. "&Delete" with "Del" becomes
// "&Delete\tDel" in a program menu and stays "&Delete" anywhere else. A null key adds nothing.
void SetTextWithKey(wxUpdateUIEvent& event, const std::string& text, const char* key) {
  std::string label = text;
  if (key && IsProgramMenu(event)) label += std::string("\t") + key;
  event.SetText(wxString::FromUTF8(label));
}

// The focused standard edit control, or null.
wxTextCtrl* FocusEdit(const wxWindow* view) {
  // The edit commands act on the result directly, so an edit inside a tool window is left out: it
  // has the focus, but it is not one of the view's own. The cast drops const only because
  // wxGetTopLevelParent takes a non-const window.
  wxWindow* focus = wxWindow::FindFocus();
  if (!focus || !IsEdit(focus)) return nullptr;
  if (IsToolWindowChild(focus, wxGetTopLevelParent(const_cast<wxWindow*>(view)))) return nullptr;
  return dynamic_cast<wxTextCtrl*>(focus);
}

// Any other window of the view's own with the keyboard focus: a list, a
// grid. It runs the edit commands it knows itself.
wxWindow* FocusControl(const wxWindow* view) {
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(view));
  // The frame itself is no control: its handlers hand commands back to the
  // view, which would ask the frame again without end.
  if (!focus || focus == view || focus == top || wxGetTopLevelParent(focus) != top || IsToolWindowChild(focus, top))
    return nullptr;
  return focus;
}

// The focused text editor, or null. No focus at all needs no test of its own, since a dynamic_cast
// of null gives null. Both edit command methods ask for this before FocusEdit and FocusControl.
CQVWndEdit* FocusEditor(const wxWindow* view) {
  wxWindow* focus = wxWindow::FindFocus();
  auto* editor = dynamic_cast<CQVWndEdit*>(focus);
  if (!editor || IsToolWindowChild(focus, wxGetTopLevelParent(const_cast<wxWindow*>(view)))) return nullptr;
  return editor;
}

// The item that opens the submenu the command comes first in: the popup
// item the update is for. The toolkit updates a submenu's items with the
// submenu as the event's object; an update may also come with the menu that
// holds the item. Null when the command does not open a submenu's list.
wxMenuItem* PopupEntryOf(const wxUpdateUIEvent& event) {
  auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject());
  if (!menu) return nullptr;
  // True when the command is the first item of the given menu. Ordinary items have a null submenu,
  // and a submenu may be empty, so both are ruled out before position 0 is read.
  auto firstIs = [&](const wxMenu* sub) {
    return sub && sub->GetMenuItemCount() > 0 && sub->FindItemByPosition(0)->GetId() == event.GetId();
  };
  // First case: the event's object is the submenu itself. The item that opens it is then found in
  // the parent menu by comparing submenu pointers.
  if (firstIs(menu))
    if (wxMenu* parent = menu->GetParent())
      for (wxMenuItem* item : parent->GetMenuItems())
        if (item->GetSubMenu() == menu) return item;
  // Second case: the event's object is the menu that holds the opening item, so its own items are
  // searched for a submenu that starts with the command.
  for (wxMenuItem* item : menu->GetMenuItems())
    if (firstIs(item->GetSubMenu())) return item;
  return nullptr;
}

// wxWidgets reports two equal positions when nothing is selected, so a bare caret counts as no
// selection.
bool HasSelection(wxTextCtrl* edit) {
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  return from != to;
}

// The editor's own handlers run the command or say its state.
bool ToEditor(CQVWndEdit* editor, wxEvent& event) {
  event.SetEventObject(event.GetEventObject());
  // ProcessEventLocally does not pass the event up to parent windows. An event the editor leaves
  // alone therefore ends here with false and does not come back to the view that sent it.
  return editor->GetEventHandler()->ProcessEventLocally(event);
}

// Both OnEditCommand and OnUpdateEditCommand start with this test, so an id added here needs a
// case in each of them. ID_EDIT_CLEAR stands for removing the selection, ID_EDIT_CLEAR_ALL for
// removing the whole text.
bool IsEditCommand(int id) {
  for (int edit : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                   ID_EDIT_SELECT_ALL, ID_EDIT_CLEAR_ALL})
    if (id == edit) return true;
  return false;
}

// Null means that the id belongs to another group of commands. OnCommand and OnUpdateCommand share
// this mapping, so an item's check mark and its action cannot name different panes. The pointers
// refer to static members and stay valid.
const LOGPANE_TYPE* LogPaneOf(int id) {
  switch (id) {
    case CWOstrelView::ID_MSG_APP: return &LOGPANE_TYPE::APP;
    case CWOstrelView::ID_MSG_TASK: return &LOGPANE_TYPE::TASK;
    case CWOstrelView::ID_MSG_SCHEDULING: return &LOGPANE_TYPE::Scheduling;
    case CWOstrelView::ID_MSG_TOOL_WINDOWS: return &LOGPANE_TYPE::ToolWindows;
    default: return nullptr;
  }
}

// Same scheme as LogPaneOf, for the pages of the properties window in the side pane.
const PROPERTIES_TYPE* PropertiesOf(int id) {
  switch (id) {
    case CWOstrelView::ID_PROPERTIES_MAIN: return &PROPERTIES_TYPE::MAIN;
    case CWOstrelView::ID_PROPERTIES_UPDATES: return &PROPERTIES_TYPE::UPDATE;
    case CWOstrelView::ID_PROPERTIES_SCHEDULES: return &PROPERTIES_TYPE::Schedules;
    case CWOstrelView::ID_PROPERTIES_ROWS: return &PROPERTIES_TYPE::ROWS;
    case CWOstrelView::ID_PROPERTIES_ADVANCED: return &PROPERTIES_TYPE::Advanced;
    default: return nullptr;
  }
}

// Same scheme again, for the tabs of the lower pane. An id left out here falls through to the
// later tests of OnCommand and OnUpdateCommand.
const VIEWID* LowerViewOf(int id) {
  switch (id) {
    case CWOstrelView::ID_LOWER_MSG: return &VIEWID::MSG;
    case CWOstrelView::ID_LOWER_SETTINGS: return &VIEWID::SETTINGS;
    case CWOstrelView::ID_LOWER_SQL: return &VIEWID::SQL;
    default: return nullptr;
  }
}

// The path of the first diff application slot that has one.
std::string DiffAppPath() {
  // The groups are tried in the order GetValues gives them, and a slot without a stored path reads
  // as empty. If all are empty the result is empty too, which OnUpdateDiffApp turns into a greyed
  // item.
  for (const OPTIONGROUP_DiffApp* group : OPTIONGROUP_DiffApp::GetValues()) {
    std::string path = COstrelOption::Get().RestoreOption(*group, OPTIONGROUP_DiffApp::PATH, std::string());
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace

// ---- routing

void CWOstrelView::OnMenuEvent(wxCommandEvent& event) {
  // Skip lets wxWidgets go on looking for a handler. Without it, a command nobody here takes would
  // end at the view.
  if (!OnCmdMsg(event)) event.Skip();
}

void CWOstrelView::OnUpdateUIEvent(wxUpdateUIEvent& event) {
  if (!OnCmdMsg(event)) event.Skip();
}

// False means that the tab control is missing, hidden or did not take the event, and the caller
// goes on to its next choice. The event stays local, so it does not climb back from the control to
// the view.
bool CWOstrelView::RouteToTab(wxWindow* tab, wxEvent& event) {
  // Only to a shown control; it passes the command on to its page.
  if (!tab || !tab->IsShown()) return false;
  return tab->GetEventHandler()->ProcessEventLocally(event);
}

// Unlike RouteToTab, this does not ask whether the window is shown: the tree gets its commands
// even while it is hidden.
bool CWOstrelView::RouteToTree(wxEvent& event) {
  return m_pTree && m_pTree->GetEventHandler()->ProcessEventLocally(event);
}

// The one entry for menu commands and their updates. The view answers first, then the main tab
// control, then the lower one, and the first to handle the event ends the search. Other event
// types are refused before the cast to wxUpdateUIEvent could go wrong.
bool CWOstrelView::OnCmdMsg(wxEvent& event) {
  bool handled = false;
  if (event.GetEventType() == wxEVT_MENU) handled = OnCommand(event.GetId());
  else if (event.GetEventType() == wxEVT_UPDATE_UI) handled = OnUpdateCommand(static_cast<wxUpdateUIEvent&>(event));
  else return false;
  if (handled) return true;
  return RouteToTab(m_pTabMain, event) || RouteToTab(m_pTabLower, event);
}

// ---- commands

bool CWOstrelView::OnCommand(int id) {
  // Edit commands come first because they depend on the keyboard focus. Only Clear All can come
  // back unhandled; it has no case below, so OnCmdMsg then offers it to the tab controls.
  if (OnEditCommand(id)) return true;
  // The distance from the first id is the index into the list of files: ID_RECENT_FILE_FIRST + 2
  // opens the third file. Holding Shift asks for the program even where the file's type has one.
  if (id >= ID_RECENT_FILE_FIRST && id <= ID_RECENT_FILE_LAST) {
    OnRecentCreatedFile(size_t(id - ID_RECENT_FILE_FIRST), IsShiftPressed());
    return true;
  }
  // The second range of ids stands for the same files but always lets the user choose the program.
  if (id >= ID_RECENT_FILE_WITH_FIRST && id <= ID_RECENT_FILE_WITH_LAST) {
    OnRecentCreatedFile(size_t(id - ID_RECENT_FILE_WITH_FIRST), true);
    return true;
  }
  if (const LOGPANE_TYPE* type = LogPaneOf(id)) {
    SelectLogPane(*type);
    return true;
  }
  if (const VIEWID* view = LowerViewOf(id)) {
    // The tab is selected before the pane is made visible, so the pane comes up with the requested
    // tab in front.
    if (m_pTabLower) m_pTabLower->SelectTab(*view);
    EnsureLowertabVisible();
    return true;
  }
  if (const PROPERTIES_TYPE* type = PropertiesOf(id)) {
    if (CWndOstrelProperty* page = m_pTabSide ? m_pTabSide->GetWndProperty() : nullptr) page->Show(*type);
    return true;
  }
  switch (id) {
    case ID_EXPLORE:
    case 155:   // new folder
    case 762:   // new query
    case 1261:  // procedures
    case 1328:  // sequences
    case 749:   // open root
    case 751:   // close root
    case 2251:  // close other roots
    case 1968:  // up one level
    case 646:   // tables and views
    case 738:   // tables
    case 739: {  // views
      // OnCommand gets only the id, so the tree needs an event made for it. Its answer is returned
      // as it is: what the tree does not take goes on to the tab controls.
      wxCommandEvent command(wxEVT_MENU, id);
      return RouteToTree(command);
    }
    case ID_NEW_DBMS_COMPARISON:
      if (COstrelAppFcd* app = CmdApp()) app->AddDBMSComparison();
      return true;
    case ID_TAB_START:
      if (m_pTabMain) m_pTabMain->OnTabTaskStart();
      return true;
    case ID_SHOW_NULL: {
      COstrelOption& options = COstrelOption::Get();
      // The option is flipped before the refresh goes out, so that views which redraw on it read
      // the new value.
      options.SetShowNull(!options.IsShowNull());
      // The comparison views show their NULLs again.
      wxCommandEvent refresh(wxEVT_MENU, ID_SHOW_NULL_REFRESH);
      RouteToTab(m_pTabMain, refresh);
      return true;
    }
    case ID_TOGGLE_LOWER:
      SetShowLowerTab(!m_bShowLowerPane);
      return true;
    case ID_HIDE_LOWER:
      SetShowLowerTab(false);
      return true;
    case ID_SQL_RESULTSET:
      ViewResultsetSQL();
      return true;
    case ID_CLEAR_COMPARISON: {
      // A page in the main tab control has the first claim. Only if none takes the command are the
      // settings of the node selected in the tree cleared. The update handler asks in the same
      // order, so label and action agree.
      wxCommandEvent command(wxEVT_MENU, id);
      if (!RouteToTab(m_pTabMain, command)) OnClearComparison();
      return true;
    }
    case ID_DISPLAY_SCHEME_CHANGED: {
      // Every pane hears of it, each in turn.
      for (wxWindow* target : std::initializer_list<wxWindow*>{m_pTree, m_pTabMain, m_pTabLower}) {
        // A fresh event for each pane keeps what one handler does to it from reaching the next.
        // The panes are addressed directly and not through RouteToTab, so a hidden one hears of
        // the change as well.
        wxCommandEvent command(wxEVT_MENU, id);
        if (target) target->GetEventHandler()->ProcessEventLocally(command);
      }
      return true;
    }
    case ID_CHECK_FOR_UPDATE:
      OnCheckForUpdate();
      return true;
    case ID_ODBC_ADMINISTRATOR:
      OpenOdbcAdministrator(this);
      return true;
    case ID_OPTIONS: {
      CDialogOstrelOptions dlg(this);
      dlg.ShowModal();
      return true;
    }
    case ID_CREATE_DATABASE:
      OnCreateDatabase();
      return true;
    case ID_DIFF_APP:
      OnDiffApp();
      return true;
    default:
      return false;
  }
}

// Follows the order of OnCommand, so that the state shown belongs to the code that would run. True
// means the state is settled; false lets OnCmdMsg ask the tab controls.
bool CWOstrelView::OnUpdateCommand(wxUpdateUIEvent& event) {
  if (OnUpdateEditCommand(event)) return true;
  const int id = event.GetId();
  if ((id >= ID_RECENT_FILE_FIRST && id <= ID_RECENT_FILE_LAST) ||
      (id >= ID_RECENT_FILE_WITH_FIRST && id <= ID_RECENT_FILE_WITH_LAST)) {
    UpdateRecentFilesMenu(event);
    return true;
  }
  if (const LOGPANE_TYPE* type = LogPaneOf(id)) {
    event.Enable(true);
    // The check mark is the reverse of the permission to switch: once the pane is the current one
    // there is nothing left to switch to.
    event.Check(!AllowViewLogPaneType(*type));
    return true;
  }
  if (const VIEWID* view = LowerViewOf(id)) {
    event.Enable(m_pTabLower && m_pTabLower->HasItem(*view));
    event.Check(m_pTabLower && m_pTabLower->GetItemViewID(m_pTabLower->GetCurSel()).Is(*view));
    return true;
  }
  if (const PROPERTIES_TYPE* type = PropertiesOf(id)) {
    // The Properties popup opens whatever its first item says.
    if (id == ID_PROPERTIES_MAIN)
      if (wxMenuItem* entry = PopupEntryOf(event)) entry->Enable(true);
    event.Enable(true);
    event.Check(!AllowViewPropertiesType(*type));
    return true;
  }
  switch (id) {
    case ID_EXPLORE:
    case 1261:
    case 1328: {
      // The tree is asked with an event of its own. The item is enabled only if the tree both
      // takes the update and enables it, and is greyed otherwise, without asking the tab controls.
      wxUpdateUIEvent update(id);
      update.SetEventObject(event.GetEventObject());
      const bool handled = RouteToTree(update);
      event.Enable(handled && update.GetEnabled());
      return true;
    }
    case 155:
    case 762:
    case 749:
    case 751:
    case 2251:
    case 1968:
    case 646:
    case 738:
    case 739:
      // Here the tree writes straight into the menu's event, and an update it does not take goes
      // on to the tab controls.
      return RouteToTree(event);
    case ID_NEW_DBMS_COMPARISON:
      event.Enable(COstrelComFcd::Get() && COstrelComFcd::Get()->IsConnectedToRepository());
      return true;
    case ID_TAB_START:
      event.Enable(m_pTabMain && m_pTabMain->OnUpdateTabTaskStart());
      return true;
    case ID_SHOW_NULL:
      event.Check(COstrelOption::Get().IsShowNull());
      return true;
    case ID_TOGGLE_LOWER:
      event.Enable(true);
      // A program menu names the action the command would take now, while a popup or another
      // source shows the pane's state as a check mark.
      if (IsProgramMenu(event))
        SetTextWithKey(event, m_bShowLowerPane ? "&Hide" : "&Show", "Alt+0");
      else
        event.Check(m_bShowLowerPane);
      return true;
    case ID_HIDE_LOWER:
      event.Enable(m_bShowLowerPane);
      return true;
    case ID_SQL_RESULTSET:
      event.Enable(true);
      event.Check(!AllowViewSQLType());
      return true;
    case ID_CLEAR_COMPARISON: {
      if (RouteToTab(m_pTabMain, event)) return true;
      // No page took the command, so it can only mean the settings of the tree's node. Where those
      // cannot be cleared, the item falls back to its general name and is greyed.
      const bool allow = AllowClearContentsSettings();
      SetTextWithKey(event, allow ? "Clear Contents Settings" : "C&lear Comparison", "Ctrl+Del");
      event.Enable(allow);
      return true;
    }
    case ID_DIFF_APP:
      OnUpdateDiffApp(event);
      return true;
    case ID_CHECK_FOR_UPDATE:
    case ID_ODBC_ADMINISTRATOR:
    case ID_OPTIONS:
    case ID_CREATE_DATABASE:
      event.Enable(true);
      return true;
    // Fallbacks while no pane takes these; a popup they open is greyed.
    case ID_OPEN_ITEM:
    case ID_CLEAR_PENDING_ALL:
    case ID_COPY_AS_TEXT:
      if (wxMenuItem* entry = PopupEntryOf(event)) {
        if (id == ID_OPEN_ITEM) entry->SetItemLabel("&Open With");
        if (id == ID_COPY_AS_TEXT) entry->SetItemLabel("Copy &As");
        entry->Enable(false);
      }
      event.Enable(false);
      return true;
    case ID_SAVE_ROWS_AS:
      event.SetText("Save Ro&ws As...");
      event.Enable(false);
      return true;
    case ID_COPY_AS_SQL_DELETE:
      event.SetText("SQL &Delete Statements");
      event.Enable(false);
      return true;
    case ID_COPY_AS_SQL_UPDATE:
      event.SetText("SQL &Update Statements");
      event.Enable(false);
      return true;
    case ID_SORT:
      event.SetText("Sort");
      event.Enable(false);
      return true;
    default:
      return false;
  }
}

// ---- edit commands

bool CWOstrelView::OnEditCommand(int id) {
  // Looks for the target in a fixed order: the text editor, a standard edit, then another control
  // with the focus. True means the command is used up, even if nothing changed, so that it does
  // not reach a tab page the user is not typing in.
  if (!IsEditCommand(id)) return false;
  if (CQVWndEdit* editor = FocusEditor(this)) {
    // Clear All is not meant for the editor's text. False passes it on to the tab controls.
    if (id == ID_EDIT_CLEAR_ALL) return false;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(editor);
    // The editor's answer is ignored on purpose of the rule above: while it has the focus, a
    // command it does not run must not go elsewhere.
    ToEditor(editor, command);
    return true;
  }
  wxTextCtrl* edit = FocusEdit(this);
  if (!edit) {
    if (wxWindow* focus = FocusControl(this)) {
      wxCommandEvent command(wxEVT_MENU, id);
      command.SetEventObject(focus);
      if (focus->GetEventHandler()->ProcessEventLocally(command)) return true;
    }
    // With no control to run it, an edit command ends here. Clear All alone goes on, since a tab
    // page may take it without having the focus.
    return id != ID_EDIT_CLEAR_ALL;
  }
  switch (id) {
    case ID_EDIT_UNDO:
      if (edit->IsEditable()) edit->Undo();
      break;
    // Redo is greyed for a standard edit, and a command that arrives all the same is used up
    // without effect.
    case ID_EDIT_REDO: break;
    case ID_EDIT_CUT:
      // On a read-only edit, Cut leaves the text in place and only copies the selection.
      if (edit->IsEditable()) edit->Cut();
      else edit->Copy();
      break;
    case ID_EDIT_COPY: edit->Copy(); break;
    case ID_EDIT_PASTE:
      if (edit->IsEditable()) edit->Paste();
      break;
    case ID_EDIT_CLEAR: {
      long from = 0, to = 0;
      edit->GetSelection(&from, &to);
      // A read-only edit is only read: the program could still change it.
      if (from != to && edit->IsEditable()) edit->Remove(from, to);
      break;
    }
    case ID_EDIT_SELECT_ALL:
      edit->SelectAll();
      // A one-line edit keeps the caret in view itself; moving to it there
      // would drop the selection.
      if (edit->IsMultiLine()) edit->ShowPosition(edit->GetInsertionPoint());
      break;
    case ID_EDIT_CLEAR_ALL:
      // Needs no selection: the range runs from 0 to the last position, which is the whole text.
      if (edit->IsEditable()) edit->Remove(0, edit->GetLastPosition());
      break;
    default:
      break;
  }
  return true;
}

// Uses the same order of targets as OnEditCommand, so that an item is enabled by the window that
// would run it.
bool CWOstrelView::OnUpdateEditCommand(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  if (!IsEditCommand(id)) return false;
  // The labels are set before the target is known. Clear All therefore has its text even when this
  // method returns false and a tab page decides the rest.
  if (id == ID_EDIT_CLEAR) SetTextWithKey(event, "&Delete", "Del");
  if (id == ID_EDIT_CLEAR_ALL) SetTextWithKey(event, "C&lear All", "Ctrl+Shift+Del");
  if (CQVWndEdit* editor = FocusEditor(this)) {
    if (id == ID_EDIT_CLEAR_ALL) return false;
    if (id == ID_EDIT_SELECT_ALL) {
      event.Enable(false);
      return true;
    }
    // The editor says its own state.
    wxUpdateUIEvent update(id);
    // The menu stays the event's object, so the editor's handlers can still tell which menu asks.
    update.SetEventObject(event.GetEventObject());
    const bool handled = ToEditor(editor, update);
    event.Enable(handled && update.GetEnabled());
    return true;
  }
  wxTextCtrl* edit = FocusEdit(this);
  if (!edit) {
    if (wxWindow* focus = FocusControl(this)) {
      wxUpdateUIEvent update(id);
      update.SetEventObject(focus);
      // The control answers into a separate event. Its label is copied only if it set one;
      // otherwise the text set above remains.
      if (focus->GetEventHandler()->ProcessEventLocally(update)) {
        event.Enable(update.GetEnabled());
        if (update.GetSetText()) event.SetText(update.GetText());
        return true;
      }
    }
    // Matches OnEditCommand: Clear All is left to the tab pages, and the others are greyed for
    // want of a target.
    if (id == ID_EDIT_CLEAR_ALL) return false;
    event.Enable(false);
    return true;
  }
  switch (id) {
    case ID_EDIT_UNDO: event.Enable(edit->CanUndo()); break;
    case ID_EDIT_REDO: event.Enable(false); break;
    case ID_EDIT_CUT:
    case ID_EDIT_CLEAR: event.Enable(HasSelection(edit) && edit->IsEditable()); break;
    case ID_EDIT_COPY: event.Enable(HasSelection(edit)); break;
    case ID_EDIT_PASTE: event.Enable(edit->IsEditable() && edit->CanPaste()); break;
    case ID_EDIT_SELECT_ALL: event.Enable(true); break;
    case ID_EDIT_CLEAR_ALL: event.Enable(edit->IsEditable() && !edit->IsEmpty()); break;
    default: break;
  }
  return true;
}

// ---- switching the panes

bool CWOstrelView::AllowViewLogPaneType(const LOGPANE_TYPE& type) const {
  // True when choosing the pane would change what is shown. If another tab is in front of the
  // lower pane, that is enough. If the message window is in front, the type must exist in it and
  // not be the current one already.
  if (!m_pTabLower) return false;
  CWndOstrelMsg* msg = m_pTabLower->GetWndMsg();
  if (!msg) return false;
  if (m_pTabLower->GetTabpg() != msg) return true;
  return !msg->IsCurSel(type) && msg->Has(type);
}

// The same rule for the result set page of the SQL window.
bool CWOstrelView::AllowViewSQLType() const {
  if (!m_pTabLower) return false;
  CWndOstrelSQL* sql = m_pTabLower->GetWndSQL();
  if (!sql) return false;
  if (m_pTabLower->GetTabpg() != sql) return true;
  return !sql->IsCurSel(SQL_TYPE::RESULTSET) && sql->Has(SQL_TYPE::RESULTSET);
}

bool CWOstrelView::AllowViewPropertiesType(const PROPERTIES_TYPE& type) const {
  // Only the selection inside the properties window counts; whether that window is in front is not
  // asked.
  CWndOstrelProperty* page = m_pTabSide ? m_pTabSide->GetWndProperty() : nullptr;
  return page && !page->IsCurSel(type) && page->Has(type);
}

// ---- clear comparison

bool CWOstrelView::AllowClearContentsSettings() const {
  // Needs a selected node that permits it and a main tab control without any item. True also
  // guarantees that the tree and its node exist, which OnClearComparison relies on.
  NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
  return node && node->AllowClearContentsSettings() && m_pTabMain && m_pTabMain->GetItemCount() == 0;
}

void CWOstrelView::OnClearComparison() {
  // The test is repeated because a command may arrive without its menu item having been updated
  // first. It also makes the unchecked use of the tree below valid.
  if (!AllowClearContentsSettings()) return;
  NODE* node = m_pTree->GetNode();
  COstrelFcd* fcd = node->GetFcd();
  if (!fcd) return;
  // The settings belong to the comparison the detail view shows its
  // contents with (a list's own, not its tables' data comparison).
  const CMPTYPE& type = node->GetSyncID(VIEWID::DETAIL).GetContentsSyncID().GetCmpType(false);
  // The settings are found by the comparison type and the oids of both sides, 0 and 1.
  fcd->ClearSettings(type, node->GetRsOid(0), node->GetRsOid(1));
  // Every comparison but the data comparison may also follow the settings
  // the root shares: those go as well.
  if (type.Is(CMPTYPE::DATA)) return;
  // Only this kind of facade has shared oids. For any other the work is finished.
  auto* root = dynamic_cast<COstrelCmpRootFcd*>(fcd);
  if (!root) return;
  const int32_t shared0 = root->GetSharedRsOid(0), shared1 = root->GetSharedRsOid(1);
  // A negative oid means that the side shares nothing. With 40 and -1, for example, nothing more
  // is cleared, as the settings need both sides.
  if (shared0 >= 0 && shared1 >= 0) fcd->ClearSettings(type, shared0, shared1);
}

// ---- created files

void CWOstrelView::UpdateRecentFilesMenu(wxUpdateUIEvent& event) {
  COstrelAppFcd* app = CmdApp();
  const size_t count = app ? app->GetRecentCreatedFilesCount() : 0;
  const int id = event.GetId();
  // The test relies on the "with" ids lying above the plain ones; in the other order the
  // subtraction would give a wrong index. Both ranges count from 0.
  const size_t index = size_t(id >= ID_RECENT_FILE_WITH_FIRST ? id - ID_RECENT_FILE_WITH_FIRST : id - ID_RECENT_FILE_FIRST);
  if (id == ID_RECENT_FILE_FIRST && count == 0) event.SetText("&1 Created File");
  // With three files, indexes 0 to 2 are enabled and the rest greyed. Without a facade the count
  // is 0, which greys them all.
  event.Enable(index < count);
}

void CWOstrelView::BuildRecentFilesMenu(wxMenu* popup) {
  if (!popup) return;
  std::vector<std::string> files;
  if (COstrelAppFcd* app = CmdApp()) app->GetRecentCreatedFiles(files);
  while (popup->GetMenuItemCount()) popup->Destroy(popup->FindItemByPosition(0));
  // A greyed placeholder keeps the popup from being empty. It uses the first file's id, so
  // UpdateRecentFilesMenu goes on treating it as the first entry.
  if (files.empty()) {
    popup->Append(ID_RECENT_FILE_FIRST, "&1 Created File")->Enable(false);
    return;
  }
  // The upper limit keeps the ids inside their range. Files beyond it are not listed, as their ids
  // would belong to other commands.
  for (size_t i = 0; i < files.size() && i <= size_t(ID_RECENT_FILE_LAST - ID_RECENT_FILE_FIRST); ++i) {
    // The number shown is one above the index: the file at index 1 gets "&2" and its path. Only
    // the entry at index 0 shows the shortcut.
    std::string text = QVFormatMessage("&%1!d! %2!s!", {int32_t(i + 1), files[i]});
    if (i == 0) text += "\tCtrl+K, Ctrl+F";
    popup->Append(int(ID_RECENT_FILE_FIRST + i), wxString::FromUTF8(text));
  }
}

void CWOstrelView::OnRecentCreatedFile(size_t index, bool choose) {
  COstrelAppFcd* app = CmdApp();
  if (!app) return;
  std::vector<std::string> files;
  app->GetRecentCreatedFiles(files);
  // The list is read again when the command runs, so an index from a menu built earlier may now
  // lie past its end.
  if (index >= files.size()) return;
  const std::string path = files[index];
  std::string link;
  LOGLINKTYPE::FormatAsURL(link, path.c_str(), path.c_str());
  CQVMsg::Get().LogInformation(QVFormatMessage("Open recent file %1!s!", {link}).c_str());
  std::error_code ec;
  // With an error code this call does not throw. A check that fails gives false, so such a file is
  // treated like one that is gone: it leaves the list and the user is told.
  if (!std::filesystem::exists(path, ec)) {
    app->RemoveFromRecentCreatedFiles(path);
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, QVFormatMessage("File no longer exists %1!s!", {path}),
                                 kOpenRecentCaption, qvmb::MB_ICONWARNING, "OnRecentCreatedFile", -1);
    CQVMsg::Get().ProcessLastMessage("OnRecentCreatedFile", this);
    return;
  }
  std::string opener;
  int32_t rc = 0;
  // The system opens the file only if its extension has a program and the user did not ask to
  // choose one.
  if (!choose && IsShellExecuteExt(GetFileExtension(path).c_str(), opener)) {
    rc = QVShellOpen(path);
  } else {
    // The user picks the program; it gets the file as its one argument.
    const std::string program = ChooseProgram(path);
    // An empty name means that no program was chosen. That is not an error, so no message follows.
    if (program.empty()) return;
    rc = RunProgram(program, {path}, kOpenRecentCaption);
  }
  // A negative result stands for a failed start, whose recorded message is shown here.
  if (rc < 0) CQVMsg::Get().ProcessLastMessage("OnRecentCreatedFile", this);
}

// ---- tools

void CWOstrelView::OnUpdateDiffApp(wxUpdateUIEvent& event) {
  std::string name;
  const std::string path = DiffAppPath();
  // Both a stored path and a readable program name are needed. If either is missing, the label
  // points to the options and the item is greyed.
  const bool found = !path.empty() && GetFriendlyAppName(path.c_str(), name);
  std::string label = found ? QVFormatMessage("&%1!s!", {name}) : std::string("Diff App (use Options to set up)");
  SetTextWithKey(event, label, "Ctrl+Shift+E");
  event.Enable(found);
}

void CWOstrelView::OnDiffApp() {
  // Started by its path alone, never through a shell; a setting that is not
  // an executable file is refused.
  if (RunProgram(DiffAppPath(), {}, kDiffAppCaption) < 0) CQVMsg::Get().ProcessLastMessage("OnDiffApp", this);
}

void CWOstrelView::OnCheckForUpdate() {
  CQVWinApp* winApp = CQVWinApp::GetApp();
  if (winApp) winApp->SetBusy(true, 0);
  COstrelAppFcd* app = CmdApp();
  // Without a facade the result is -1, which takes the same path as a failed check.
  const int32_t rc = app ? app->CheckForUpdate() : -1;
  // The busy state ends before any message appears, so that the user does not meet a dialog while
  // the program still shows itself as busy.
  if (winApp) winApp->SetBusy(false, 0);
  if (rc == 0)
    CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, "Application is up to date.", "Check for Update", qvmb::MB_ICONINFORMATION,
                           "OnCheckForUpdate", static_cast<void*>(this));
  else
    CQVMsg::Get().ProcessLastMessage("OnCheckForUpdate", this);
}

void CWOstrelView::OnCreateDatabase() {
  // The embedded database is an SQLite file.
  wxFileDialog dlg(this, "New Embedded Database File Name", wxEmptyString, wxEmptyString,
                   "Embedded Database (*.db)|*.db|All Files (*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  dlg.SetFilterIndex(0);
  // Leaving the dialog in any way but OK creates nothing.
  if (dlg.ShowModal() != wxID_OK) return;
  CreateDatabaseFile(dlg.GetPath().utf8_string());
}

// Gives 0 when the file was created and -1 otherwise. A failure is shown at once, while success is
// only recorded.
int32_t CWOstrelView::CreateDatabaseFile(const std::string& file) {
  constexpr const char* caption = "Create New Embedded Database";
  // The name is checked before anything is created, so a refused name leaves no file behind.
  if (!CQVEmbeddedDB::CheckFileName(file, caption, "OnCreateDatabase")) {
    CQVMsg::Get().ProcessLastMessage("OnCreateDatabase", this);
    return -1;
  }
  const int16_t rc = CQVEmbeddedDB::CreateDatabase(file.c_str(), 8192);
  // Both 0 and 1 count as created; any other value is a failure.
  if (rc != 0 && rc != 1) {
    // The creation recorded its own reason: an existing file, a folder that
    // is not there, a driver that refused.
    CQVMsg::Get().ProcessLastMessage("OnCreateDatabase", this);
    return -1;
  }
  // Shown with the next report of recorded messages.
  CQVMsg::Get().SetLastMessage(MSGTYPE::INFORMATION,
                               QVFormatMessage("Embedded database '%1!s!' successfully created", {file}), caption,
                               qvmb::MB_ICONINFORMATION, "OnCreateDatabase", 0);
  return 0;
}
