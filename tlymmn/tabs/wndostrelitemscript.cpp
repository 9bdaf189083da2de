#include "tlymmn/tabs/wndostrelitemscript.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgpane.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"
#include "tlymmn/tabs/wndostrelgriditemscript.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

int64_t CWndOstrelItemScript::ToPaneRow(uint64_t rowID) { return rowID == qvdo::None ? -1 : int64_t(rowID); }

CWndOstrelItemScript::CWndOstrelItemScript(COstrelExecuteScript* executor, IOstrelResultSet* rs, wxWindow* parent,
                                           IOstrelItemScriptView* view, uint32_t flags)
    : Base(executor, flags, parent, flags),
      m_bScriptsView((flags & SCRIPTS_VIEW_FLAGS) == SCRIPTS_VIEW_FLAGS),
      m_pResultSet(rs),
      m_pView(view),
      m_runInfo(*this) {
  SetCreateOnDemandID(m_bScriptsView ? ID_CREATE_SCRIPTS_VIEW : ID_CREATE);
  m_pEdit->SetMenuID(IDR_SCRIPT_EDITOR_MENU);
  m_pSvcEdit = std::make_unique<COstrelSvcEdit>(m_pEdit, "Script", 0);
  for (int id : {ID_FILE_OPEN, COstrelSvcEdit::ID_VIEW_LINE_WRAP, COstrelSvcEdit::ID_VIEW_LINE_NUMBERS,
                 COstrelSvcEdit::ID_VIEW_WHITE_SPACE, COstrelSvcEdit::ID_VIEW_LINE_ENDS}) {
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (!OnCmd(e.GetId())) e.Skip(); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { if (!UpdateCmd(e)) e.Skip(); }, id);
  }
}

CWndOstrelItemScript::~CWndOstrelItemScript() {
  StopTasksWait();
  DestroyGrids();
}

// ---- what the pane reads of its view and result set ------------------------------------

COstrelCmpObjAncFcd* CWndOstrelItemScript::GetCmpObjAncFcd() const {
  return m_pView ? m_pView->GetCmpObjAncFcd() : nullptr;
}

COstrelFcd* CWndOstrelItemScript::GetFcd() const { return m_pResultSet ? m_pResultSet->GetFcd() : nullptr; }
NODE* CWndOstrelItemScript::GetNode() const { return m_pResultSet ? m_pResultSet->GetNode() : nullptr; }

bool CWndOstrelItemScript::IsSetActive() const {
  COstrelCmpObjAncFcd* fcd = GetCmpObjAncFcd();
  return fcd && fcd->IsSetActive();
}

bool CWndOstrelItemScript::IsNodeChanging() const {
  COstrelCmpObjAncFcd* fcd = GetCmpObjAncFcd();
  return fcd && fcd->IsNodeChanging();
}

bool CWndOstrelItemScript::IsConnected() const {
  COstrelExecuteScript* exec = GetExecuteScript();
  return exec && exec->IsConnected();
}

bool CWndOstrelItemScript::IsReadOnlySource() const { return m_pResultSet && m_pResultSet->IsReadOnly(); }

COstrelDsPoolList* CWndOstrelItemScript::GetExecuteScriptDsPool() {
  COstrelFcd* fcd = GetFcd();
  return fcd ? fcd->GetDsPoolList(GetSide()) : nullptr;
}

bool CWndOstrelItemScript::AllowUpdates() const {
  if (m_pView) {
    COstrelCmpObjAncFcd* fcd = GetCmpObjAncFcd();
    return fcd && fcd->GetEffectivePropertyScriptAllowUpdate(GetSide());
  }
  return Base::AllowUpdates();
}

CQVWndEdit* CWndOstrelItemScript::GetWndScript() { return m_pEdit; }

const MAIN_VIEW& CWndOstrelItemScript::GetItemType() const { return MAIN_VIEW::GetScripts(uint32_t(GetSide())); }
const SYNCID& CWndOstrelItemScript::GetSyncID() const { return SYNCID::GetScripts(GetSide()); }
uint32_t CWndOstrelItemScript::GetItemTypeID() const { return GetSyncID().GetID(); }

wxWindow* CWndOstrelItemScript::GetWndStatus() const { return m_pStatus; }

bool CWndOstrelItemScript::IsScriptsNA() const {
  return m_bScriptsView && m_pResultSet && (m_pResultSet->IsSetNA() || m_pResultSet->IsHideScriptsView());
}

// ---- the separator ------------------------------------------------------------------------

const char* CWndOstrelItemScript::GetScriptStmtSepCD() const {
  if (IsNew()) return m_pNewStmtSep ? m_pNewStmtSep->GetCD() : nullptr;
  if (!m_pResultSet) return nullptr;
  const long oid = const_cast<CWndOstrelItemScript*>(this)->GetItemOid();
  return oid < 0 ? nullptr : m_pResultSet->GetScriptStmtSepCD(int32_t(oid));
}

const STMTSEP* CWndOstrelItemScript::GetStmtSep() const {
  const char* code = GetScriptStmtSepCD();
  return code && *code ? STMTSEP::GetPtrFromCD(code) : nullptr;
}

int32_t CWndOstrelItemScript::SetScriptStmtSepCD(const char* code) {
  const bool none = !code || !*code;
  if (IsNew()) {
    m_pNewStmtSep = none ? nullptr : STMTSEP::GetPtrFromCD(code);
    return 0;
  }
  const long oid = GetItemOid();
  if (!m_pResultSet || oid < 0) return -1;
  return m_pResultSet->UpdateStmtSepCD(int32_t(oid), none ? nullptr : code);
}

// ---- running ------------------------------------------------------------------------------

bool CWndOstrelItemScript::OnPreExecuteScript(const char* routine) {
  (void)routine;
  // Unsaved changes are stored (without the SQL test) before they run.
  return !IsEnableFileSave() || Validate(VALIDATE_NO_TEST) == 0;
}

intptr_t CWndOstrelItemScript::OnExecuteScriptBeginW() {
  m_bRunHeld = true;
  EnableControls(false);
  if (COstrelExecuteScript* exec = GetExecuteScript()) exec->ClearLogDisplay();
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ViewMsgTask();
  OnBusyBegin();
  return 0;
}

intptr_t CWndOstrelItemScript::OnExecuteScriptEnd(intptr_t wParam, intptr_t lParam) {
  OnBusyEnd(wParam, lParam);
  EnableControls(true);
  ReleaseEditor();
  return 0;
}

void CWndOstrelItemScript::ReleaseEditor() {
  // The run made the editor read-only; once the worker has ended the editor
  // takes the shown script's state again.
  if (!m_bRunHeld || Base::IsActive()) return;
  m_bRunHeld = false;
  if (m_pEdit && m_pEdit->GetHandle()) m_pEdit->SetReadOnly(IsReadOnly());
}

void CWndOstrelItemScript::OnBusyBegin() {
  if (m_pStatus) {
    m_pStatus->Clear();
    m_pStatus->UpdateInfo();
  }
}

void CWndOstrelItemScript::OnBusyEnd(intptr_t wParam, intptr_t lParam) {
  (void)wParam;
  (void)lParam;
  if (m_pStatus) m_pStatus->UpdateInfo();
  RefreshGridMain();
}

std::string CWndOstrelItemScript::CRunInfo::GetStatusLabel() const {
  COstrelExecuteScript* exec = m_pane.GetExecuteScript();
  return exec && exec->IsRunning() ? exec->GetStatus().GetCaption() : std::string();
}
int64_t CWndOstrelItemScript::CRunInfo::GetElapsedTime() const {
  COstrelExecuteScript* exec = m_pane.GetExecuteScript();
  return exec ? exec->GetElapsedTime() : -1;
}
int32_t CWndOstrelItemScript::CRunInfo::GetPercentDone() const {
  COstrelExecuteScript* exec = m_pane.GetExecuteScript();
  return exec ? exec->GetPercentDone() : -2;
}
int64_t CWndOstrelItemScript::CRunInfo::GetExecutedCount() const {
  COstrelExecuteScript* exec = m_pane.GetExecuteScript();
  return exec ? exec->GetExecCount() : -1;
}
int64_t CWndOstrelItemScript::CRunInfo::GetErrorCount() const {
  COstrelExecuteScript* exec = m_pane.GetExecuteScript();
  return exec ? exec->GetErrorCount() : -1;
}

// ---- creation -----------------------------------------------------------------------------

int CWndOstrelItemScript::OnCreate() {
  if (CWndOstrelItemEdit::OnCreate() != 0) return -1;
  AttachExecuteScript();
  if (m_bScriptsView) {
    if (GetComboBox()) GetComboBox()->Hide();
    if (m_pEdit) m_pEdit->Hide();
  }
  m_pSvcEdit->OnCreate();
  if (IsUseStatusWnd()) {
    m_pStatus = new CWndOstrelStatusItemScript(&m_runInfo, this, this);
    if (!m_pStatus->Create(this, ID_STATUS)) {
      m_pStatus = nullptr;
      return -1;
    }
    m_pStatus->SetWindowStyleFlag(m_pStatus->GetWindowStyleFlag() | wxCLIP_SIBLINGS);
    m_pStatus->Show();
  }
  if (IsUsePropertiesGrid()) CreateGrids();
  SetKeyWords();
  SelectDefaultItem();
  RecalcView();
  return 0;
}

CWndOstrelPropertyPane* CWndOstrelItemScript::GetPropertyPane() const {
  if (m_pGivenPane) return m_pGivenPane;
  CWndOstrelProperty* page = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetWndProperty() : nullptr;
  return dynamic_cast<CWndOstrelPropertyPane*>(page);
}

bool CWndOstrelItemScript::CreateGrids() {
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  if (!pane || m_pGridMain) return false;
  wxRect rect;
  pane->GetTabpgRect(rect);
  auto* main = new CWndOstrelPropertyGridItemScriptMain(pane, this);
  if (!main->CreateOnDemand(pane, rect)) {
    delete main;
    return false;
  }
  auto* upd = new CWndOstrelPropertyGridItemScriptUpd(pane, this);
  if (!upd->CreateOnDemand(pane, rect)) {
    delete upd;
    upd = nullptr;
  }
  m_pPane = pane;
  m_pGridMain = main;
  m_pGridUpd = upd;
  SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN), main);
  pane->SetPageGrid(main);
  if (upd) {
    SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::UPDATE), upd);
    pane->SetPageGrid(upd);
  }
  return true;
}

void CWndOstrelItemScript::DestroyGrids() {
  CWndOstrelPropertyGrid* grids[] = {m_pGridMain, m_pGridUpd};
  if (!m_pGridMain && !m_pGridUpd) return;
  SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::MAIN), nullptr);
  SetWndPropertyGrid(uint32_t(PROPERTIES_TYPE::UPDATE), nullptr);
  m_pGridMain = nullptr;
  m_pGridUpd = nullptr;
  CWndOstrelPropertyPane* pane = m_pPane.get();
  for (CWndOstrelPropertyGrid* grid : grids) {
    if (!grid) continue;
    if (pane) pane->RemovePageGrid(grid);
    // A grid whose pane went first went with it.
    if (pane) grid->Destroy();
  }
}

void CWndOstrelItemScript::OnDetach() {
  DestroyGrids();
  Base::OnDetach();
}

// ---- the items ------------------------------------------------------------------------------

void CWndOstrelItemScript::GetImageInfo(ImageInfo& info, int64_t rowID) {
  (void)rowID;
  info.set(IMAGE_ID[GetSide() & 1], 0);
}

void CWndOstrelItemScript::GetItemData(std::vector<std::pair<std::string, int64_t>>& items) {
  items.clear();
  if (!m_pResultSet) return;
  CDOstrelScript& scripts = m_pResultSet->GetScriptDo();
  for (uint64_t i = 0; i < scripts.RowCount(); ++i)
    if (const auto* row = scripts.GetRow(i)) items.emplace_back(row->script_name, ToPaneRow(scripts.GetRowID(i)));
}

bool CWndOstrelItemScript::GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) {
  oid = -1;
  name = text = nullptr;
  if (!m_pResultSet || rowID < 0) return false;
  const auto* row = m_pResultSet->GetScriptDo().GetRowFromID(uint64_t(rowID));
  if (!row) return false;
  oid = row->script_oid;
  name = row->script_name;
  // Nothing to show while the list is about to be read again.
  text = IsRefreshPending() ? "" : (row->script_text ? row->script_text : "");
  return true;
}

int64_t CWndOstrelItemScript::GetRowIDFromItemOid(long oid) {
  if (!m_pResultSet || oid < 0) return -1;
  return ToPaneRow(m_pResultSet->GetScriptDo().GetRowIDFromScriptOid(int32_t(oid)));
}

long CWndOstrelItemScript::GetItemOid() {
  if (m_bScriptsView) return m_pResultSet ? m_pResultSet->GetDefaultScriptOid() : -1;
  if (!m_pResultSet || !m_pResultSet->IsScriptNode()) return -1;
  if (!IsValidItem()) return -1;
  return GetItemOidFromRowID(GetRowIDFromIndex());
}

int32_t CWndOstrelItemScript::GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) {
  (void)forNewItem;
  prefix.clear();
  suffix.clear();
  return 0;
}

void CWndOstrelItemScript::GetNewItemInfo(std::string& name, std::string& text, std::string& prefix,
                                          std::string& suffix) {
  name = NEW_NAME;
  text = NEW_TEXT;
  prefix.clear();
  suffix.clear();
}

bool CWndOstrelItemScript::IsEnableFileNew() {
  COstrelFcd* fcd = GetFcd();
  return !IsNew() && m_pResultSet && m_pResultSet->IsScriptNode() && fcd && !fcd->IsClosing() && !IsActive() &&
         !IsSetActive();
}

bool CWndOstrelItemScript::IsReadOnly() const {
  auto* self = const_cast<CWndOstrelItemScript*>(this);
  return !(GetExecuteScript() && self->GetExecuteScriptDsPool() && (IsNew() || IsValidItem()) && !Base::IsActive() &&
           !IsSetActive());
}

bool CWndOstrelItemScript::IsRefreshAllPending() {
  return m_bScriptsView && CWndOstrelItemEdit::IsRefreshAllPending();
}

int32_t CWndOstrelItemScript::InsertNewItem(const char* name, const char* text, int64_t& rowID) {
  rowID = -1;
  if (!m_pResultSet) return -1;
  return m_pResultSet->InsertScript(name, m_pNewStmtSep ? m_pNewStmtSep->GetCD() : nullptr, text, rowID) < 0 ? -1 : 0;
}

int32_t CWndOstrelItemScript::UpdateItem(const char* name, const char* text, int64_t rowID) {
  return m_pResultSet && rowID >= 0 ? m_pResultSet->UpdateScript(name, text, uint64_t(rowID)) : -1;
}

int32_t CWndOstrelItemScript::UpdateItemName(const char* name, int64_t rowID) {
  return m_pResultSet && rowID >= 0 ? m_pResultSet->UpdateScriptName(name, uint64_t(rowID)) : -1;
}

int32_t CWndOstrelItemScript::UpdateItemText(const char* text, int64_t rowID) {
  return m_pResultSet && rowID >= 0 ? m_pResultSet->UpdateScriptText(text, uint64_t(rowID)) : -1;
}

int32_t CWndOstrelItemScript::TestItem(const char* text, const char* prefix, const char* suffix) {
  (void)prefix;
  (void)suffix;
  if (!m_pResultSet) return -1;
  wxBusyCursor wait;
  bool parsed = false;
  const int32_t rc = m_pResultSet->TestScript(text ? text : "", parsed);
  if (rc < 0) return rc;
  if (!parsed) CQVMsg::Get().LogStatus("Minimal parsing was performed on SQL script");
  return 0;
}

int32_t CWndOstrelItemScript::DeleteItem() {
  const int64_t rowID = GetRowID();
  if (!m_pResultSet || rowID < 0 || !IsValidItem()) return -1;
  const long oid = GetItemOidFromRowID(rowID);
  const int64_t uses = m_pResultSet->GetUseCount(int32_t(oid));
  if (uses == -1) {
    ShowLastMessage("DeleteItem");
    CQVMsg::Get().LogWarning("Failed to determine script use count.");
  } else if (uses > 0) {
    CQVMsg::Get().SetLastDisplayMessage(
        MSGTYPE::ERR,
        ("Script has " + std::to_string(uses) +
         " reference(s) and can not be deleted until all references are removed")
            .c_str(),
        "Delete script", qvmb::MB_ICONERROR, "DeleteItem", -1);
    return -1;
  }
  std::string name;
  GetItemName(name);
  const std::string ask = QVFormatMessage("Are you sure you want to delete script?\n%1!s!", {name.c_str()});
  if (CQVMsg::DisplayMessage(MSGTYPE::QUESTION, ask.c_str(), "Delete script",
                             qvmb::MB_YESNO | qvmb::MB_ICONQUESTION | qvmb::MB_DEFBUTTON2, "DeleteItem",
                             this) != qvmb::IDYES)
    return -1;
  if (m_pResultSet->DeleteScript(uint64_t(rowID)) != 0) {
    if (!CQVMsg::Get().IsMessagePending())
      CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "Failed to delete Script", "Delete Error", qvmb::MB_ICONERROR,
                                          "DeleteItem", -1);
    // Delete shows the last message.
    return -1;
  }
  return 0;
}

int32_t CWndOstrelItemScript::OnItemChange(long oldOid, long newOid, const char* name) {
  (void)name;
  if (oldOid != newOid)
    if (COstrelExecuteScript* exec = GetExecuteScript()) {
      exec->ClearCounts();
      exec->ClearElapsedTime();
    }
  return 0;
}

void CWndOstrelItemScript::NotifyScriptChanged() {
  if (auto* target = dynamic_cast<plt::Window*>(GetParent()))
    plt::SendMessage(target->GetSafeHwnd(), WM_SCRIPT_CHANGED, 0, 0);
}

void CWndOstrelItemScript::RefreshGridMain() {
  if (m_pGridMain) m_pGridMain->UpdateInfo();
}

void CWndOstrelItemScript::OnItemChanged(long oid) {
  if (m_bScriptsView && m_pResultSet && oid != m_pResultSet->GetDefaultScriptOid()) {
    m_pResultSet->SetDefaultScriptOid(int32_t(oid), nullptr);
    RefreshGridMain();
  }
  NotifyScriptChanged();
  if (m_pStatus) m_pStatus->UpdateInfo();
}

void CWndOstrelItemScript::OnFileNew() {
  Base::OnFileNew();
  m_pNewStmtSep = nullptr;
  RefreshGridMain();
  NotifyScriptChanged();
}

void CWndOstrelItemScript::OnDeleteNew() {
  m_pNewStmtSep = nullptr;
  RefreshGridMain();
  NotifyScriptChanged();
}

void CWndOstrelItemScript::OnNodeChanged(const NODE* node) {
  CWndOstrelItemEdit::OnNodeChanged(node);
  if (!m_pResultSet) return;
  if (!m_pResultSet->IsScriptNode()) {
    SetNA();
    return;
  }
  if (m_pResultSet->IsNodeDependent()) {
    PopulateComboBox();
    SetKeyWords();
    SelectDefaultItem();
  }
}

void CWndOstrelItemScript::OnRsOidChange() {
  PopulateComboBox();
  SetKeyWords();
  SelectDefaultItem();
  if (m_pGridMain) m_pGridMain->OnInitWnd();
  if (m_pGridUpd) m_pGridUpd->OnInitWnd();
}

int32_t CWndOstrelItemScript::SelectDefaultItem() {
  if (!m_bScriptsView || !m_pResultSet) return -1;
  return SetCurItem(GetRowIDFromItemOid(m_pResultSet->GetDefaultScriptOid()), 0);
}

void CWndOstrelItemScript::OnRefreshAll() {
  if (m_pResultSet) m_pResultSet->RefreshScripts();
  Base::OnRefreshAll();
}

void CWndOstrelItemScript::RefreshScriptUpdateProperties() {
  if (m_pResultSet) m_pResultSet->RefreshScriptUpdateProperties();
  if (m_pGridUpd) m_pGridUpd->UpdateInfo();
}

void CWndOstrelItemScript::RefreshScriptUpdatePropertiesDisplay() {
  if (m_pGridUpd && m_pGridUpd->IsShown()) m_pGridUpd->UpdateInfo();
}

void CWndOstrelItemScript::OnIdleUpdateCmdUI() {
  if (m_bScriptsView) {
    const bool show = !IsScriptsNA();
    if (CQVComboBoxEx* list = GetComboBox(); list && list->IsShown() != show) list->Show(show);
    if (m_pEdit && m_pEdit->GetHandle() && m_pEdit->IsShown() != show) m_pEdit->Show(show);
    RefreshTitle();
  }
  CWndOstrelItemEdit::OnIdleUpdateCmdUI();
  ReleaseEditor();
}

bool CWndOstrelItemScript::IsDrawDetailNA() const {
  return m_bScriptsView && m_pResultSet && m_pResultSet->IsSetNA();
}

void CWndOstrelItemScript::GetDetailNARect(const wxRect& client, wxRect& out) const {
  auto* self = const_cast<CWndOstrelItemScript*>(this);
  tagCalcView v;
  self->CalcView(client, v);
  out = wxRect(wxPoint(client.x, client.y), wxPoint(client.GetRight(), v.m_rcDetail.GetBottom()));
  const int drop = out.height / 4;
  out.y += drop;
  out.height -= drop;
}

void CWndOstrelItemScript::GetTitleInfo(tagTitleInfo& info) {
  if (m_pView) {
    m_pView->GetScriptsTitleInfo(GetSide(), info);
    return;
  }
  Base::GetTitleInfo(info);
}

const std::string& CWndOstrelItemScript::GetSaveAsFileName(std::string& name) {
  name.clear();
  if (m_pResultSet) {
    std::string base;
    if (const char* b = m_pResultSet->GetScriptSaveAsBaseName(base)) name = b;
  }
  if (!name.empty()) name += ".";
  std::string item;
  GetItemName(item);
  const size_t first = item.find_first_not_of(" \t");
  item = first == std::string::npos ? std::string() : item.substr(first, item.find_last_not_of(" \t") - first + 1);
  name += item.empty() ? std::string("untitled") : item;
  ReplaceInvalidCharacters(name, '_');
  return name;
}

// ---- menus and commands ---------------------------------------------------------------------

void CWndOstrelItemScript::OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {
  CWndOstrelItemEdit::OnPrePopupMenu(menu, point);
  InsertExecuteSelection(menu);
  if (!menu || !m_bScriptsView || menu->FindChildItem(EXECSCRIPTCMD::ID_LOAD_SQL)) return;
  size_t at = 0;
  const bool found = menu->FindChildItem(ID_FILE_OPEN, &at) != nullptr;
  menu->Insert(found ? at + 1 : menu->GetMenuItemCount(), EXECSCRIPTCMD::ID_LOAD_SQL,
               LOADSQL::Text(IsReadOnlySource(), AllowUpdates(), false));
}

void CWndOstrelItemScript::OnFileOpen() {
  if (m_pEdit && !m_pEdit->IsReadOnly()) m_pEdit->CQVWndEdit::OpenFile(0u);
}

void CWndOstrelItemScript::OnUpdateFileOpen(wxUpdateUIEvent& event) {
  SetCmdText(event, "&Open File...", "Ctrl+O");
  event.Enable(m_pEdit && !m_pEdit->IsReadOnly() && !IsActive() && !IsSetActive());
}

bool CWndOstrelItemScript::OnCmd(int id) {
  switch (id) {
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_WRAP: m_pSvcEdit->OnViewLineWrap(); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_NUMBERS: m_pSvcEdit->OnViewLineNumbers(); return true;
    case COstrelSvcEdit::ID_VIEW_WHITE_SPACE: m_pSvcEdit->OnViewWhiteSpace(); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_ENDS: m_pSvcEdit->OnViewLineEnds(); return true;
    default: return CWndOstrelItemEdit::OnCmd(id);
  }
}

bool CWndOstrelItemScript::UpdateCmd(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case ID_FILE_OPEN: OnUpdateFileOpen(event); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_WRAP: m_pSvcEdit->OnUpdateViewLineWrap(event); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_NUMBERS: m_pSvcEdit->OnUpdateViewLineNumbers(event); return true;
    case COstrelSvcEdit::ID_VIEW_WHITE_SPACE: m_pSvcEdit->OnUpdateViewWhiteSpace(event, true); return true;
    case COstrelSvcEdit::ID_VIEW_LINE_ENDS: m_pSvcEdit->OnUpdateViewLineEnds(event, true); return true;
    default: return CWndOstrelItemEdit::UpdateCmd(event);
  }
}
