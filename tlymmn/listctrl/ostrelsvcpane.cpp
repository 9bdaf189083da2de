#include "tlymmn/listctrl/ostrelsvcpane.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvboundcolattr.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvfittext.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/helpers/uihelpers.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/listctrl/paneostrel.h"

namespace {

constexpr const char* kSaveAsPath = "SaveAsPath";
constexpr float kLabelInches = 2.0f;

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

wxWindow* PaneWindow(IPaneOstrel* pane) { return pane ? static_cast<wxWindow*>(pane->GetWnd()) : nullptr; }

// The label fitted to the menu's width for labels.
std::string FittedLabel(IPaneOstrel* pane, int32_t col, const char* format) {
  std::string label;
  pane->GetSubItemLabel(col, label);
  if (label.empty()) return label;
  if (wxWindow* w = PaneWindow(pane)) FitText(w, label, format, kLabelInches, 0);
  return label;
}

// The window with the focus is an edit control: it handles the command.
bool FocusIsEdit() {
  wxWindow* focus = wxWindow::FindFocus();
  return focus && dynamic_cast<wxTextCtrl*>(focus) != nullptr;
}

}  // namespace

void COstrelSvcPane::GetEffectiveOpenItem(std::vector<int32_t>& rows, int32_t& col) {
  rows.clear();
  col = -1;
  if (!m_pPane) return;
  if (m_pPane->HasTextSelectionApplicableForOpenItem()) {
    std::vector<int32_t> cols;
    m_pPane->GetSelectedText(rows, cols);
    col = cols.empty() ? -1 : cols.front();
    if (col < 0) rows.clear();
    return;
  }
  const int32_t row = m_pPane->GetCurrentItem();
  const int32_t c = m_pPane->GetCurrentSubItem();
  if (row < 0 || c < 0) return;
  rows.push_back(row);
  col = c;
}

bool COstrelSvcPane::AllowSaveAs(const std::vector<int32_t>& rows, int32_t col) {
  return m_pPane && std::any_of(rows.begin(), rows.end(), [&](int32_t r) { return m_pPane->AllowSaveAs(r, col); });
}

std::string COstrelSvcPane::BrowseForWorkFolderCallBackProc() {
  const std::string stored = COstrelOption::Get().RestoreOption(kSaveAsPath, std::string());
  return IsFolder(stored) ? stored : std::string();
}

std::string COstrelSvcPane::GetOpenItemText(const std::string& ext, const std::string& app, bool popup) {
  std::string text;
  if (!app.empty()) text = app;
  else if (ext.empty()) text = "(no default content type)";
  else text = QVFormatMessage("(no default shell app for %1!s!)", {ext});
  if (!popup) text += "\tCtrl+K, Ctrl+O";
  return text;
}

// ---- open ---------------------------------------------------------------------

void COstrelSvcPane::OnFileOpenItem() {
  if (!m_pPane) return;
  if (!m_pPane->HasTextSelectionApplicableForOpenItem()) {
    std::string path;
    m_pPane->OpenItemData(m_pPane->GetCurrentItem(), m_pPane->GetCurrentSubItem(), path);
    return;
  }
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  if (col >= 0) m_pPane->OpenItemData(rows, col);
}

void COstrelSvcPane::OnUpdateFileOpenItem(wxUpdateUIEvent& e, bool popup) {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  std::string ext, app;
  if (col >= 0) m_pPane->GetSubItemDfltExt(col, ext);
  const bool hasApp = !ext.empty() && IsShellExecuteExt(ext.c_str(), app);
  e.Enable(hasApp && AllowSaveAs(rows, col));
  e.SetText(wxString::FromUTF8(GetOpenItemText(ext, app, popup)));
}

void COstrelSvcPane::RebuildOpenItemMenu(wxMenu* menu) {
  if (!menu) return;
  while (menu->GetMenuItemCount() > 1) menu->Destroy(menu->FindItemByPosition(1));
  menu->InsertSeparator(1);
  menu->Insert(2, ID_FILE_OPEN_CHOOSE, "Choose App...");
}

void COstrelSvcPane::OnUpdateOpenItemSubMenu(wxUpdateUIEvent& e, wxMenu* submenu) {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  const bool allow = AllowSaveAs(rows, col);
  e.Enable(allow);
  std::string text = "&Open With";
  if (col >= 0 && m_pPane) {
    const bool selected = m_pPane->HasTextSelectionApplicableForOpenItem();
    const char* format = selected ? "&Open Selected %1!s! With" : "&Open %1!s! With";
    const std::string label = FittedLabel(m_pPane, col, format);
    if (!label.empty()) text = QVFormatMessage(format, {label});
  }
  e.SetText(wxString::FromUTF8(text));
  if (allow) RebuildOpenItemMenu(submenu);
}

void COstrelSvcPane::OnFileOpenChoose() {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  if (!AllowSaveAs(rows, col)) return;
  const auto n = size_t(std::count_if(rows.begin(), rows.end(), [&](int32_t r) { return m_pPane->AllowSaveAs(r, col); }));
  if (n > OPEN_ASK_ABOVE) {
    const std::string text = QVFormatMessage("Are you sure you want open %1!d! items?", {int64_t(n)});
    if (CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), qvmb::MB_YESNO | qvmb::MB_ICONWARNING,
                               "OnFileOpenChoose", m_pPane->GetWnd(), 0) != qvmb::IDYES)
      return;
  }
  for (int32_t r : rows) {
    if (!m_pPane->AllowSaveAs(r, col)) continue;
    std::string path;
    // The pane's own temporary file: private folder, a name per row.
    if (m_pPane->SaveItemData(r, col, path, m_pPane->IsForceBinary(col)) != 0) continue;
    if (OpenWithChooser(path) != 0) break;
  }
}

void COstrelSvcPane::OnUpdateFileOpenChoose(wxUpdateUIEvent& e, bool popup) {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  e.SetText(popup ? "Choose App..." : "Choose App...\tCtrl+K, Ctrl+Alt+O");
  e.Enable(AllowSaveAs(rows, col));
}

int32_t COstrelSvcPane::OpenWithChooser(const std::string& path) {
  wxFileDialog dlg(PaneWindow(m_pPane), "Choose App...", "/usr/bin", "", "*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return 1;
  const std::string program = dlg.GetPath().utf8_string();
  // The program gets the file as its one argument: no shell reads either.
  const wxString argv0 = wxString::FromUTF8(program), argv1 = wxString::FromUTF8(path);
  const wchar_t* argv[] = {argv0.wc_str(), argv1.wc_str(), nullptr};
  return wxExecute(argv, wxEXEC_ASYNC) > 0 ? 0 : -1;
}

// ---- save ------------------------------------------------------------------------

std::string COstrelSvcPane::GetSaveAsFileTypes(const std::string& ext, bool binary, bool hasData, bool wide,
                                               int32_t& rawIndex) {
  std::string types;
  int32_t index = 0;
  rawIndex = -1;
  const auto add = [&](const std::string& name, const std::string& e) {
    types += QVFormatMessage("%1!s! (*.%2!s!)|*.%2!s!|", {name, e});
    ++index;
  };
  if (!binary && !ext.empty() && Lower(ext) != "txt") add(ext, ext);
  add(wide ? "Unicode Text" : "ANSI Text", "txt");
  if (hasData) {
    rawIndex = index;
    if (binary && !ext.empty()) add(ext, ext);
    else add("Raw", "*");
  }
  types += "All Files (*.*)|*.*|";
  types += "|";
  return types;
}

std::string COstrelSvcPane::ChooseFolder(const std::string& title, const std::string& initial) {
  wxDirDialog dlg(PaneWindow(m_pPane), wxString::FromUTF8(title), wxString::FromUTF8(initial),
                  wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON | wxDD_DIR_MUST_EXIST);
  return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
}

bool COstrelSvcPane::ChooseSaveFile(const std::string& types, int32_t rawIndex, const std::string& ext,
                                    const std::string& name, std::string& path, bool& raw) {
  std::string filter = types;
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  wxFileDialog dlg(PaneWindow(m_pPane), "Save As", wxString::FromUTF8(BrowseForWorkFolderCallBackProc()),
                   wxString::FromUTF8(name), wxString::FromUTF8(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  (void)ext;
  if (rawIndex >= 0 && raw) dlg.SetFilterIndex(rawIndex);
  if (dlg.ShowModal() != wxID_OK) return false;
  path = dlg.GetPath().utf8_string();
  raw = rawIndex >= 0 && dlg.GetFilterIndex() == rawIndex;
  return true;
}

void COstrelSvcPane::OnFileSaveAs() {
  if (!m_pPane || !wxWindow::FindFocus() || FocusIsEdit()) return;
  if (m_pPane->HasTextSelectionApplicableForOpenItem()) {
    std::vector<int32_t> rows, cols;
    m_pPane->GetSelectedText(rows, cols);
    if (cols.empty()) return;
    std::string label;
    m_pPane->GetSubItemLabel(cols.front(), label);
    const std::string folder =
        ChooseFolder(QVFormatMessage("Select folder for saving selected %1!s! items as documents", {label}),
                     BrowseForWorkFolderCallBackProc());
    if (folder.empty()) return;
    COstrelOption::Get().SaveOption(kSaveAsPath, folder);
    m_pPane->SaveItemData(rows, cols.front(), folder.c_str());
    return;
  }
  if (m_pPane->HasTextSelectionApplicableForSaveAs()) {
    m_pPane->SaveTextSelectionAs();
    return;
  }
  const int32_t row = m_pPane->GetCurrentItem(), col = m_pPane->GetCurrentSubItem();
  if (row < 0 || col < 0) return;
  GETTEXT gt(4097, 0);
  m_pPane->GetDisplayText(row, col, gt, 0);
  const bool hasData = gt.GetIND() >= 0 && !gt.IsNULL();
  const bool binary = hasData && m_pPane->IsForceBinary(col);
  std::string ext, name;
  m_pPane->GetSubItemDfltExt(col, ext);
  m_pPane->GetSaveAsFileName(row, col, name, 0);
  int32_t rawIndex = -1;
  const std::string types = GetSaveAsFileTypes(ext, binary, hasData, gt.IsUnicode(), rawIndex);
  std::string path;
  bool raw = binary;
  const bool chosen = ChooseSaveFile(types, rawIndex, ext, name, path, raw);
  int32_t rc = -1;
  if (chosen) {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->AddToRecentCreatedFiles(path);
    COstrelOption::Get().SaveOption(kSaveAsPath, std::filesystem::path(path).parent_path().string());
    rc = m_pPane->SaveItemData(row, col, gt, path.c_str(), raw);
  }
  std::string link;
  LOGLINKTYPE::FormatAsURL(link, path.c_str(), path.c_str());
  const size_t at = path.empty() ? std::string::npos : link.find(path);
  const std::string begin = at == std::string::npos ? link : link.substr(0, at);
  const std::string end = at == std::string::npos ? std::string() : link.substr(at + path.size());
  if (rc == 0)
    CQVMsg::Get().Log(LOGTYPE::INFORMATION,
                      QVFormatMessage("File save successful. File written %2!s!%1!s!%3!s!", {path, begin, end}).c_str());
  else if (chosen)
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("File save failed. File %2!s!%1!s!%3!s!", {path, begin, end}).c_str());
}

void COstrelSvcPane::OnUpdateFileSaveAs(wxUpdateUIEvent& e, bool popup) {
  const bool focusOk = wxWindow::FindFocus() && !FocusIsEdit();
  std::string text;
  bool enable = false;
  if (m_pPane && m_pPane->HasTextSelectionApplicableForSaveAs()) {
    std::vector<int32_t> rows;
    int32_t col = -1;
    GetEffectiveOpenItem(rows, col);
    const bool docs = m_pPane->HasTextSelectionApplicableForOpenItem() && AllowSaveAs(rows, col);
    enable = m_pPane->AllowSaveTextSelectionAs() || AllowSaveAs(rows, col);
    const std::string label = docs ? FittedLabel(m_pPane, col, "Save Selected %1!s! &As Docs...") : std::string();
    text = !label.empty() ? QVFormatMessage("Save Selected %1!s! &As Docs...", {label}) : "Save Selected Text &As...";
  } else if (m_pPane) {
    const int32_t row = m_pPane->GetCurrentItem(), col = m_pPane->GetCurrentSubItem();
    enable = row >= 0 && col >= 0 && m_pPane->AllowSaveAs(row, col);
    const std::string label = col >= 0 ? FittedLabel(m_pPane, col, "Save %1!s! &As...") : std::string();
    text = label.empty() ? "Save &As..." : QVFormatMessage("Save %1!s! &As...", {label});
  }
  if (!popup) text += "\tCtrl+K, Ctrl+A";
  e.SetText(wxString::FromUTF8(text));
  e.Enable(focusOk && enable);
}

void COstrelSvcPane::OnSaveRowsAs(bool filtered) {
  if (m_pPane) m_pPane->SaveRowsAs(filtered);
}

void COstrelSvcPane::OnSaveSelectedRowsAs() {
  if (m_pPane) m_pPane->SaveSelectedRowsAs();
}

void COstrelSvcPane::OnUpdateSaveRowsAs(wxUpdateUIEvent& e) {
  if (!m_pPane) return e.Enable(false);
  if (m_pPane->HasRowSelection()) e.SetText("Save Selected Ro&ws As...");
  else if (m_pPane->HasRowFiltered()) e.SetText("Save Ro&ws As (Filtered)...");
  else e.SetText("Save Ro&ws As...");
  e.Enable(m_pPane->AllowSaveRowsAs());
}

int32_t COstrelSvcPane::GetCurrentItem() const { return m_pPane ? m_pPane->GetCurrentItem() : -1; }

int32_t COstrelSvcPane::GetCurrentSubItem() const { return m_pPane ? m_pPane->GetCurrentSubItem() : -1; }

bool COstrelSvcPane::AllowSaveAs() { return m_pPane && m_pPane->AllowSaveAs(GetCurrentItem(), GetCurrentSubItem()); }

int32_t COstrelSvcPane::OnFileSaveAs(const std::string& file) {
  if (!AllowSaveAs() || file.empty()) return -1;
  GETTEXT text;
  m_pPane->GetDisplayText(GetCurrentItem(), GetCurrentSubItem(), text, 0);
  return m_pPane->SaveItemData(GetCurrentItem(), GetCurrentSubItem(), text, file.c_str(), false);
}

int32_t COstrelSvcPane::OnFileOpenItem(std::string& path) {
  if (!AllowSaveAs()) return -1;
  return m_pPane->OpenItemData(GetCurrentItem(), GetCurrentSubItem(), path);
}
