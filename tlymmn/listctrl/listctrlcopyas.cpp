// The output side of a row list: Copy As in the writers' formats (the parent
// pane writes them), the pane service's file commands, and filtering on the
// current cell's text.
#include <wx/menu.h>
#include <wx/utils.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvfittext.h"
#include "tlymcom/vocab/saveasformat.h"
#include "qvcom/base/qvconst.h"
#include "tlymcomu/helpers/saveparams.h"
#include "tlymmn/listctrl/listctrlostrelbase.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

// Pairs each command id with its handler and its update handler, so menu items and shortcuts share
// one route. The two lambdas copy the member pointer into the functor they bind, because Bind
// keeps that functor after this method and its locals are gone.
void CListCtrlOstrelBase::BindCopyAsCommands() {
  const auto cmd = [this](int id, void (CListCtrlOstrelBase::*f)()) {
    Bind(wxEVT_MENU, [this, f](wxCommandEvent&) { (this->*f)(); }, id);
  };
  const auto upd = [this](int id, void (CListCtrlOstrelBase::*f)(wxUpdateUIEvent&)) {
    Bind(wxEVT_UPDATE_UI, [this, f](wxUpdateUIEvent& e) { (this->*f)(e); }, id);
  };
  cmd(ID_COPY_AS_TEXT, &CListCtrlOstrelBase::OnCopyAsText);
  cmd(ID_COPY_AS_TEXT_HEADERS, &CListCtrlOstrelBase::OnCopyAsTextWithHeaders);
  cmd(ID_COPY_AS_CSV, &CListCtrlOstrelBase::OnCopyAsCSV);
  cmd(ID_COPY_AS_JSON, &CListCtrlOstrelBase::OnCopyAsJSON);
  cmd(ID_COPY_AS_XML, &CListCtrlOstrelBase::OnCopyAsXML);
  cmd(ID_COPY_AS_SQL_DELETE, &CListCtrlOstrelBase::OnCopyAsSQLDelete);
  cmd(ID_COPY_AS_SQL_INSERT, &CListCtrlOstrelBase::OnCopyAsSQLInsert);
  cmd(ID_COPY_AS_SQL_UPDATE, &CListCtrlOstrelBase::OnCopyAsSQLUpdate);
  // These two ids share one update handler that takes an extra flag, so they are bound by hand
  // instead of through upd: false for the plain text entry, true for the entry that opens the
  // submenu.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateCopyAsText(e, false); }, ID_COPY_AS_TEXT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateCopyAsText(e, true); }, ID_COPY_AS);
  upd(ID_COPY_AS_TEXT_HEADERS, &CListCtrlOstrelBase::OnUpdateCopyAsTextWithHeaders);
  upd(ID_COPY_AS_CSV, &CListCtrlOstrelBase::OnUpdateCopyAsCSV);
  upd(ID_COPY_AS_JSON, &CListCtrlOstrelBase::OnUpdateCopyAsJSON);
  upd(ID_COPY_AS_XML, &CListCtrlOstrelBase::OnUpdateCopyAsXML);
  upd(ID_COPY_AS_SQL_DELETE, &CListCtrlOstrelBase::OnUpdateCopyAsSQLDelete);
  upd(ID_COPY_AS_SQL_INSERT, &CListCtrlOstrelBase::OnUpdateCopyAsSQLInsert);
  upd(ID_COPY_AS_SQL_UPDATE, &CListCtrlOstrelBase::OnUpdateCopyAsSQLUpdate);
  cmd(COstrelSvcPane::ID_FILE_SAVE_AS, &CListCtrlOstrelBase::OnFileSaveAs);
  upd(COstrelSvcPane::ID_FILE_SAVE_AS, &CListCtrlOstrelBase::OnUpdateFileSaveAs);
  cmd(COstrelSvcPane::ID_FILE_OPEN_ITEM, &CListCtrlOstrelBase::OnFileOpenItem);
  upd(COstrelSvcPane::ID_FILE_OPEN_ITEM, &CListCtrlOstrelBase::OnUpdateFileOpenItem);
  for (int id : {COstrelSvcPane::ID_FILE_OPEN_CHOOSE, COstrelSvcPane::ID_FILE_OPEN_CHOOSE_ALT}) {
    cmd(id, &CListCtrlOstrelBase::OnFileOpenChoose);
    upd(id, &CListCtrlOstrelBase::OnUpdateFileOpenChoose);
  }
  cmd(COstrelSvcPane::ID_SAVE_ROWS_AS, &CListCtrlOstrelBase::OnSaveRowsAs);
  upd(COstrelSvcPane::ID_SAVE_ROWS_AS, &CListCtrlOstrelBase::OnUpdateSaveRowsAs);
  cmd(ID_FILTER_ON_ITEM_TEXT, &CListCtrlOstrelBase::OnFilterOnItemText);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateFilterOnItemText(e, false); }, ID_FILTER_ON_ITEM_TEXT);
}

// ---- copy as ----------------------------------------------------------------------

void CListCtrlOstrelBase::GetCopyAsText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) {
  // Emptied first so that results of an earlier call do not mix in. If both stay empty there is
  // nothing to copy, and OnCopyAs tests for that.
  rows.clear();
  cols.clear();
  // The first source that exists wins: selected text, then selected rows, then the current cell.
  // With nothing selected, focus row 7 and current column 2 give rows {7} and cols {2}, provided
  // AllowCopy agrees.
  if (HasTextSelection()) {
    IOstrelTextSel::GetSelectedText(rows, cols);
  } else if (m_nSelectedCount) {
    GetRowSelectionText(rows, cols);
  } else if (AllowCopy(m_nFocusItem, m_nCurrentSubItem)) {
    rows.push_back(m_nFocusItem);
    cols.push_back(m_nCurrentSubItem);
  }
}

// Returns 1 when there was nothing to copy, 0 when SendSaveAsText succeeded and -1 when it did
// not. The Shift key is read at this moment, as the handlers pass no modifiers on; holding it
// turns the flag in the parameter to false.
int32_t CListCtrlOstrelBase::OnCopyAs(const SAVEAS_FORMAT& format) {
  std::vector<int32_t> rows, cols;
  GetCopyAsText(rows, cols);
  if (rows.empty() || cols.empty()) return 1;
  tagSaveAsTextParam param(rows, cols, std::string(), format, !wxGetKeyState(WXK_SHIFT), this);
  return SendSaveAsText(this, param) ? 0 : -1;
}

void CListCtrlOstrelBase::OnCopyAsText() { OnCopyAs(SAVEAS_FORMAT::Text); }
void CListCtrlOstrelBase::OnCopyAsTextWithHeaders() { OnCopyAs(SAVEAS_FORMAT::TextWithHeaders); }
void CListCtrlOstrelBase::OnCopyAsCSV() { OnCopyAs(SAVEAS_FORMAT::CSV); }
void CListCtrlOstrelBase::OnCopyAsJSON() { OnCopyAs(SAVEAS_FORMAT::JSON); }
void CListCtrlOstrelBase::OnCopyAsXML() { OnCopyAs(SAVEAS_FORMAT::XML); }
void CListCtrlOstrelBase::OnCopyAsSQLDelete() { OnCopyAs(SAVEAS_FORMAT::SQLDelete); }
void CListCtrlOstrelBase::OnCopyAsSQLInsert() { OnCopyAs(SAVEAS_FORMAT::SQLInsert); }
void CListCtrlOstrelBase::OnCopyAsSQLUpdate() { OnCopyAs(SAVEAS_FORMAT::SQLUpdate); }

// The SQL formats are disabled here whatever is selected. The others need one of the three sources
// GetCopyAsText tries, so keep both tests in step, or an enabled command could find nothing to
// copy.
void CListCtrlOstrelBase::OnUpdateCopyAs(wxUpdateUIEvent& e, const SAVEAS_FORMAT& format) {
  if (format.GetGroup().Is(SAVEAS_FORMATGROUP::SQL)) return e.Enable(false);
  const bool any = HasTextSelection() || m_nSelectedCount || AllowCopy(m_nFocusItem, m_nCurrentSubItem);
  e.Enable(!IsSetActive() && any);
}

void CListCtrlOstrelBase::OnUpdateCopyAsText(wxUpdateUIEvent& e, bool submenu) {
  if (!submenu) return OnUpdateCopyAs(e, SAVEAS_FORMAT::Text);
  const bool any = HasTextSelection() || m_nSelectedCount || AllowCopy(m_nFocusItem, m_nCurrentSubItem);
  e.Enable(!IsSetActive() && any);
  // The label names the source that will be used, in the same order of precedence as
  // GetCopyAsText.
  e.SetText(HasTextSelection() ? "Copy Selected Text &As" : m_nSelectedCount ? "Copy Selected Rows &As" : "Copy &As");
}

void CListCtrlOstrelBase::OnUpdateCopyAsTextWithHeaders(wxUpdateUIEvent& e) {
  OnUpdateCopyAs(e, SAVEAS_FORMAT::TextWithHeaders);
}
void CListCtrlOstrelBase::OnUpdateCopyAsCSV(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::CSV); }
void CListCtrlOstrelBase::OnUpdateCopyAsJSON(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::JSON); }
void CListCtrlOstrelBase::OnUpdateCopyAsXML(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::XML); }
void CListCtrlOstrelBase::OnUpdateCopyAsSQLDelete(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::SQLDelete); }
void CListCtrlOstrelBase::OnUpdateCopyAsSQLInsert(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::SQLInsert); }
void CListCtrlOstrelBase::OnUpdateCopyAsSQLUpdate(wxUpdateUIEvent& e) { OnUpdateCopyAs(e, SAVEAS_FORMAT::SQLUpdate); }

// Puts the submenu directly below the Copy entry. FindChildItem looks through this menu's own
// items and not its submenus, so a menu without a Copy entry of its own stays as it was.
void CListCtrlOstrelBase::InsertCopyAsMenu(wxMenu* menu) {
  if (!menu) return;
  size_t pos = 0;
  if (!menu->FindChildItem(ID_EDIT_COPY, &pos)) return;
  // Created after the last early return, because from here until Insert hands it to the parent
  // menu nobody else owns it.
  auto* sub = new wxMenu;
  sub->Append(ID_COPY_AS_TEXT, "&Text");
  sub->Append(ID_COPY_AS_TEXT_HEADERS, "Text &With Headers");
  sub->Append(ID_COPY_AS_CSV, "&CSV");
  sub->AppendSeparator();
  sub->Append(ID_COPY_AS_JSON, "&JSON");
  sub->Append(ID_COPY_AS_XML, "&XML");
  // One applicable kind of statement is enough to show all three entries; their update handlers
  // decide which of them can be used.
  if (IsSaveTextAsSQLDeleteApplicable() || IsSaveTextAsSQLUpdateApplicable() || IsSaveTextAsSQLInsertApplicable()) {
    sub->AppendSeparator();
    sub->Append(ID_COPY_AS_SQL_DELETE, "SQL &Delete Statements");
    sub->Append(ID_COPY_AS_SQL_INSERT, "SQL &Insert Statements");
    sub->Append(ID_COPY_AS_SQL_UPDATE, "SQL &Update Statements");
  }
  menu->Insert(pos + 1, ID_COPY_AS, "Copy &As", sub);
}

// ---- save, open ---------------------------------------------------------------------

bool CListCtrlOstrelBase::HasTextSelectionApplicableForSaveAs() {
  if (!HasTextSelection()) return false;
  // A text selection counts when there is no current cell, or when the current cell lies inside
  // it. If the user has moved to a cell outside the selection, that cell is meant instead.
  return m_nFocusItem < 0 || m_nCurrentSubItem < 0 || IsTextSelected(m_nFocusItem, m_nCurrentSubItem);
}

bool CListCtrlOstrelBase::HasTextSelectionApplicableForOpenItem() {
  if (!HasTextSelection()) return false;
  std::vector<int32_t> rows, cols;
  IOstrelTextSel::GetSelectedText(rows, cols);
  // Opening needs text from a single column, though several rows may take part: rows {3, 4} with
  // cols {2} pass, cols {2, 3} do not.
  if (cols.size() != 1) return false;
  return m_nFocusItem < 0 || m_nCurrentSubItem < 0 || IsTextSelected(m_nFocusItem, m_nCurrentSubItem);
}

// A null file name is passed on as an empty one. The rows are taken by value so that they can be
// moved into the parameter. Returns 0 on success and -1 otherwise.
int32_t CListCtrlOstrelBase::SaveItemData(std::vector<int32_t> rows, int32_t col, const char* file) {
  tagSaveItemDataParam param(std::move(rows), col, file ? file : "", this);
  return SendSaveItemData(this, param) ? 0 : -1;
}

// The file commands are carried out by the service pane. Without one the command does nothing, and
// its update handler disables the entry.
void CListCtrlOstrelBase::OnFileSaveAs() {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnFileSaveAs();
}
void CListCtrlOstrelBase::OnUpdateFileSaveAs(wxUpdateUIEvent& e) {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnUpdateFileSaveAs(e, false);
  else e.Enable(false);
}
void CListCtrlOstrelBase::OnFileOpenItem() {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnFileOpenItem();
}
void CListCtrlOstrelBase::OnUpdateFileOpenItem(wxUpdateUIEvent& e) {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnUpdateFileOpenItem(e, false);
  else e.Enable(false);
}
void CListCtrlOstrelBase::OnFileOpenChoose() {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnFileOpenChoose();
}
void CListCtrlOstrelBase::OnUpdateFileOpenChoose(wxUpdateUIEvent& e) {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnUpdateFileOpenChoose(e, false);
  else e.Enable(false);
}
void CListCtrlOstrelBase::OnSaveRowsAs() {
  COstrelSvcPane* svc = GetSvcPane();
  if (!svc) return;
  // Selected rows take precedence; without them the pane is told whether a row filter is in force.
  if (m_nSelectedCount) svc->OnSaveSelectedRowsAs();
  else svc->OnSaveRowsAs(HasRowFiltered());
}
void CListCtrlOstrelBase::OnUpdateSaveRowsAs(wxUpdateUIEvent& e) {
  if (COstrelSvcPane* svc = GetSvcPane()) svc->OnUpdateSaveRowsAs(e);
  else e.Enable(false);
}

// ---- filter on the cell's text ------------------------------------------------------------

std::string CListCtrlOstrelBase::QuoteFilterText(const std::string& text) {
  // A quote inside the text is doubled, and a quote, space or tilde makes the whole text quoted.
  // So Paris stays as it is, New York becomes "New York", and a"b becomes "a""b".
  std::string out;
  bool quote = false;
  for (char c : text) {
    if (c == '"') out += '"', quote = true;
    if (c == ' ' || c == '~') quote = true;
    out += c;
  }
  return quote ? "\"" + out + "\"" : out;
}

std::string CListCtrlOstrelBase::GetFilterOnItemText() {
  // An empty result stands for "nothing to filter on", and both callers rely on it: it is returned
  // without a current cell and for image, NULL and empty cells.
  if (m_nFocusItem < 0 || m_nCurrentSubItem < 0) return std::string();
  GETTEXT gt(129, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE | GETTEXT::RTRIM_SPACE);
  gt.ClearTruncMarker();
  GetDisplayText(m_nFocusItem, m_nCurrentSubItem, gt, 1);
  if (gt.IsImage() || gt.IsNULL() || gt.IsEmpty()) return std::string();
  return gt.GetText();
}

// Repeats the test of the update handler, so a call that comes without a menu update before it
// sets no filter either.
void CListCtrlOstrelBase::OnFilterOnItemText() {
  const std::string text = GetFilterOnItemText();
  if (text.empty() || !AllowRowFilter()) return;
  SetRowFilter(SEARCHTARGET::ResultSet, QuoteFilterText(text).c_str(), 8);
}

void CListCtrlOstrelBase::OnUpdateFilterOnItemText(wxUpdateUIEvent& e, bool popup) {
  const std::string text = GetFilterOnItemText();
  std::string label = "Filter On Item Text";
  if (!text.empty()) {
    // FitText may shorten what it is given, so it works on a copy that serves the label alone. The
    // filter itself is built from the full text in OnFilterOnItemText.
    std::string shown = text;
    FitText(this, shown, "Filter On '%1!s!'", 2.0f, 0);
    label = QVFormatMessage("Filter On '%1!s!'", {shown});
  }
  if (!popup) label += "\tCtrl+Alt+F";
  e.SetText(wxString::FromUTF8(label));
  e.Enable(!text.empty() && AllowRowFilter());
}

// Sends the chosen id through the normal event chain, so the handlers bound above, or those of a
// parent window, get it as if the menu had sent it. PopupMenu passes 0 for a dismissed menu, which
// ends here.
void CListCtrlOstrelBase::HandlePopupMenuCmd(int32_t id) {
  if (id == -1 || id == 0) return;
  wxCommandEvent cmd(wxEVT_MENU, id);
  cmd.SetEventObject(this);
  ProcessWindowEvent(cmd);
}
