/*
 * Wraps the script pane and its executor in a dialog, and supplies the template part that item
 * editor dialogs share. Toolbar and menu commands for the text editor arrive at the dialog, which
 * passes them to the view helper or to the editor window itself. The separator box and the pane
 * are kept in step both ways: a change message from the pane updates the box, and a pick in the
 * box is stored through the pane. Handlers are bound in the constructor, before the view helper is
 * created in OnCreate, so they test for it on each event.
 */
#include "tlymmn/tabs/dialogostrelitemscript.h"

#include <mutex>
#include <utility>

#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"

namespace {

using ScriptPane = CWndOstrelItemScript;
// The editor's find and replace commands, commenting the selected lines,
// and saving the script as a file.
constexpr int kScriptEditCmds[] = {57636, 57640, 57641, 6131, 6130, 6135, 6136, 57604};

}  // namespace

// Runs its body once per process. Entries found under an id are left alone and only the absent
// ones are registered, so commands shared with other windows keep the pictures and texts they
// already have.
void RegisterItemScriptDialogResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    QVToolBarDef bar;
    if (!QVLoadToolBar(CDialogOstrelItemScript::IDR_TOOLBAR, bar))
      QVRegisterToolBar(CDialogOstrelItemScript::IDR_TOOLBAR,
                        {uint32_t(EXECSCRIPTCMD::ID_START), uint32_t(EXECSCRIPTCMD::ID_STOP), 0,
                         uint32_t(ScriptPane::ID_FILE_NEW), uint32_t(ScriptPane::ID_FILE_SAVE), uint32_t(ScriptPane::ID_FILE_OPEN),
                         uint32_t(ScriptPane::ID_FILE_REFRESH), uint32_t(ScriptPane::ID_EDIT_CHECK_SQL), 0, uint32_t(kScriptEditCmds[0]),
                         uint32_t(COstrelSvcEdit::ID_VIEW_LINE_WRAP), 0,
                         CToolbarOstrelItemScript::ID_SEPARATOR});
    if (!QVLoadAccel(CDialogOstrelItemScript::IDR_ACCEL))
      QVRegisterAccel(CDialogOstrelItemScript::IDR_ACCEL,
                      {{0, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_START)},
                       {QV_ACCEL_SHIFT, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_EXECUTE_SELECTION_SHIFT)},
                       {QV_ACCEL_CTRL, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_EXECUTE_SELECTION_CTRL)},
                       {QV_ACCEL_CTRL, WXK_PAUSE, uint32_t(EXECSCRIPTCMD::ID_STOP)},
                       {QV_ACCEL_CTRL, 'N', uint32_t(ScriptPane::ID_FILE_NEW)},
                       {QV_ACCEL_CTRL, 'S', uint32_t(ScriptPane::ID_FILE_SAVE)},
                       {QV_ACCEL_CTRL, 'O', uint32_t(ScriptPane::ID_FILE_OPEN)},
                       {QV_ACCEL_CTRL, 'F', uint32_t(kScriptEditCmds[0])},
                       {0, WXK_F3, uint32_t(kScriptEditCmds[1])},
                       {QV_ACCEL_CTRL, 'H', uint32_t(kScriptEditCmds[2])},
                       {QV_ACCEL_CTRL, WXK_F10, uint32_t(ScriptPane::ID_EDIT_CHECK_SQL)},
                       {0, WXK_F2, uint32_t(ScriptPane::ID_FILE_RENAME)},
                       // The second key is read from the editor's two-key table.
                       {QV_ACCEL_CTRL, 'K', uint32_t(CQVDialogAccelStack::ID_ACCEL_TABLE_K)}});
    // Called whether or not the two tables above were already present.
    COstrelSvcEdit::RegisterAccelEditK();
    const std::pair<int, QVIconNames> images[] = {
        {EXECSCRIPTCMD::ID_START, {"media-playback-start"}},
        {EXECSCRIPTCMD::ID_STOP, {"media-playback-stop", "process-stop"}},
        {ScriptPane::ID_FILE_NEW, {"document-new"}},
        {ScriptPane::ID_FILE_SAVE, {"document-save"}},
        {ScriptPane::ID_FILE_OPEN, {"document-open"}},
        {ScriptPane::ID_FILE_REFRESH, {"view-refresh"}},
        {ScriptPane::ID_EDIT_CHECK_SQL, {"emblem-ok-symbolic", "object-select-symbolic", "document-save-as"}},
        {kScriptEditCmds[0], {"edit-find"}},
        {COstrelSvcEdit::ID_VIEW_LINE_WRAP, {"format-justify-left", "format-text-direction-ltr"}}};
    for (const auto& [cmd, names] : images)
      if (!QVHasCommandImage(uint32_t(cmd))) QVRegisterCommandImage(uint32_t(cmd), names);
    // ID_START has no text in this list; the constructor gives it one through AddToolTip.
    const std::pair<uint32_t, const char*> strings[] = {
        {uint32_t(ScriptPane::ID_FILE_NEW), "New script\nNew"},
        {uint32_t(ScriptPane::ID_FILE_SAVE), "Save the script\nSave"},
        {uint32_t(ScriptPane::ID_FILE_OPEN), "Open a script file\nOpen File"},
        {uint32_t(ScriptPane::ID_FILE_REFRESH), "Read the scripts again\nRefresh"},
        {uint32_t(ScriptPane::ID_EDIT_CHECK_SQL), "Check the script and save it\nCheck and Save"},
        {uint32_t(EXECSCRIPTCMD::ID_STOP), "Stop the running script\nStop"},
        {uint32_t(kScriptEditCmds[0]), "Find text\nFind"},
        {uint32_t(COstrelSvcEdit::ID_VIEW_LINE_WRAP), "Wrap long lines\nLine Wrap"}};
    std::string text;
    for (const auto& [id, s] : strings)
      if (!QVLoadString(id, text)) QVRegisterString(id, s);
  });
}

// ---- the item editor dialog -----------------------------------------------------------------

template <class T>
void CDialogOstrelItemEdit<T>::CreateSvcEdit(const char* classKey, uint32_t digits) {
  // Takes the editor pointer as it is now, so the pane's editor has to be there before this call.
  // A second call would replace the earlier helper.
  m_pSvcEdit = std::make_unique<COstrelSvcEdit>(GetWndEdit(), classKey, digits);
  m_pSvcEdit->OnCreate();
}

// Safe to call before CreateSvcEdit, because m_pSvcEdit is read when an event comes in, not when
// it is bound. Until the helper exists the commands do nothing and their buttons and menu items
// are disabled.
template <class T>
void CDialogOstrelItemEdit<T>::BindViewToggles() {
  using S = COstrelSvcEdit;
  // The inner handlers outlive this call, so they capture the member pointers by value; a
  // reference to the parameters would dangle.
  auto toggle = [this](int id, void (S::*run)(), void (S::*update)(wxUpdateUIEvent&)) {
    this->Bind(wxEVT_MENU, [this, run](wxCommandEvent&) { if (m_pSvcEdit) (m_pSvcEdit.get()->*run)(); }, id);
    this->Bind(wxEVT_UPDATE_UI, [this, update](wxUpdateUIEvent& e) {
      if (m_pSvcEdit) (m_pSvcEdit.get()->*update)(e);
      else e.Enable(false);
    }, id);
  };
  toggle(S::ID_VIEW_LINE_WRAP, &S::OnViewLineWrap, &S::OnUpdateViewLineWrap);
  toggle(S::ID_VIEW_LINE_NUMBERS, &S::OnViewLineNumbers, &S::OnUpdateViewLineNumbers);
  // A second helper is needed because these two update methods take an extra bool, so their
  // pointer type differs.
  auto toggle2 = [this](int id, void (S::*run)(), void (S::*update)(wxUpdateUIEvent&, bool)) {
    this->Bind(wxEVT_MENU, [this, run](wxCommandEvent&) { if (m_pSvcEdit) (m_pSvcEdit.get()->*run)(); }, id);
    this->Bind(wxEVT_UPDATE_UI, [this, update](wxUpdateUIEvent& e) {
      if (m_pSvcEdit) (m_pSvcEdit.get()->*update)(e, false);
      else e.Enable(false);
    }, id);
  };
  toggle2(S::ID_VIEW_WHITE_SPACE, &S::OnViewWhiteSpace, &S::OnUpdateViewWhiteSpace);
  toggle2(S::ID_VIEW_LINE_ENDS, &S::OnViewLineEnds, &S::OnUpdateViewLineEnds);
  // These ids have no method in the view helper; they are forwarded to the editor window.
  for (int id : kScriptEditCmds) {
    this->Bind(wxEVT_MENU, &CDialogOstrelItemEdit<T>::OnEditCmd, this, id);
    this->Bind(wxEVT_UPDATE_UI, &CDialogOstrelItemEdit<T>::OnUpdateEditCmd, this, id);
  }
}

template <class T>
void CDialogOstrelItemEdit<T>::OnEditCmd(wxCommandEvent& event) {
  CQVWndEdit* edit = GetWndEdit();
  // ProcessEventLocally does not pass the event up to parent windows. With ProcessEvent, a command
  // the editor leaves unhandled would climb back to this dialog and be forwarded again without
  // end.
  if (edit && edit->GetHandle()) edit->GetEventHandler()->ProcessEventLocally(event);
}

template <class T>
void CDialogOstrelItemEdit<T>::OnUpdateEditCmd(wxUpdateUIEvent& event) {
  CQVWndEdit* edit = GetWndEdit();
  // If the editor handles the event, the state it sets stands. With no editor window, or no
  // handler in it for this id, the command is disabled.
  if (!edit || !edit->GetHandle() || !edit->GetEventHandler()->ProcessEventLocally(event)) event.Enable(false);
}

// The template's bodies are visible only in this source file, so each further item type needs its
// own instantiation here or its dialog will not link.
template class CDialogOstrelItemEdit<itemScriptTYPE>;

// ---- the script editor dialog ---------------------------------------------------------------

CDialogOstrelItemScript::CDialogOstrelItemScript(wxWindow* parent, IOstrelItemScriptView* view,
                                                 const tagOpenDialogParam& param, long scriptOid,
                                                 IOstrelResultSet* rs, unsigned side, bool allowUpdates)
    : CDialogOstrelItemEdit<itemScriptTYPE>(parent, param, &m_pane, scriptOid, side),
      m_pResultSet(rs),
      m_pane(&m_exec, rs, this, view,
             (side ? CWndOstrelItem::ITEMF_SIDE1 : 0u) | (allowUpdates ? EXECSCRIPTCMD::FLAG_ALLOW_UPDATES : 0u)) {
  RegisterItemScriptDialogResources();
  // A null result set is accepted; the executor then simply gets no log from here. The log belongs
  // to the result set, and the destructor detaches it.
  if (rs)
    if (CQVLog* log = rs->GetLog()) m_exec.AddLog(log);
  AddToolTip(EXECSCRIPTCMD::ID_START, "&Execute Script");
  SetTitle(wxString::FromUTF8(param.m_strTitle));
  m_pOK = new wxButton(this, wxID_OK, "OK");
  m_pCancel = new wxButton(this, wxID_CANCEL, "Cancel");
  m_pOK->SetDefault();
  BindViewToggles();
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnScriptStmtSepCDChange(); }, ID_STMTSEP);
  Bind(wxEVT_UPDATE_UI, &CDialogOstrelItemScript::OnUpdateScriptStmtSepCD, this, ID_STMTSEP);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(AllowClose()); }, wxID_CANCEL);
}

// After this body the members go in reverse order of declaration, the pane before m_exec. Keep
// that order in the class, since the pane is built with a pointer to the executor.
CDialogOstrelItemScript::~CDialogOstrelItemScript() {
  // The runner stops writing into the result set's log before either goes.
  m_pane.StopTasksWait();
  m_exec.RemoveLogs();
}

// The view helper is created only after the base succeeds; otherwise -1 is passed on and the view
// commands stay disabled.
int CDialogOstrelItemScript::OnCreate() {
  if (CDialogOstrelItemEdit<itemScriptTYPE>::OnCreate() != 0) return -1;
  CreateSvcEdit("Script", 2);
  return 0;
}

// Null without a toolbar, so each caller tests the result.
CQVComboBox* CDialogOstrelItemScript::GetStmtSepBox() { return HasToolBar() ? GetToolBar().GetComboBox() : nullptr; }

bool CDialogOstrelItemScript::OnInitDialog() {
  const bool done = CDialogOstrelItemEdit<itemScriptTYPE>::OnInitDialog();
  if (CQVComboBox* box = GetStmtSepBox()) {
    box->ResetContent();
    // "Any" must be the first entry, as UpdateStmtSepComboBox falls back to index 0. Its null data
    // is what marks it as no separator; the other entries carry their separator's code.
    box->AddItem(TEXT_ANY, nullptr);
    for (const STMTSEP* sep : STMTSEP::GetValues()) box->AddItem(sep->GetLabel(), const_cast<char*>(sep->GetCD()));
  }
  m_pane.Show();
  m_pane.Refresh();
  // SetCurItem takes a row, so the script's id is translated first.
  m_pane.SetCurItem(m_pane.GetRowIDFromItemOid(m_nOid), 0);
  // Comes after both the filling of the box and the selection of the script, as it looks up the
  // current script's code among the entries.
  UpdateStmtSepComboBox();
  if (CQVWndEdit* edit = GetWndEdit(); edit && edit->GetHandle()) edit->SetFocus();
  return done;
}

void CDialogOstrelItemScript::RecalcView(int cx, int cy) {
  // Until the buttons exist the base layout gets the whole area, with no band held back.
  if (!m_pOK || !m_pCancel) {
    CDialogOstrelItemEdit<itemScriptTYPE>::RecalcView(cx, cy);
    return;
  }
  const wxSize button = m_pOK->GetBestSize();
  const int gap = FromDIP(7);
  // With 90x32 buttons and a gap of 7 the band is 46. A 500x400 area leaves 354 for the toolbar
  // and pane, and puts Cancel at 403,361 and OK at 306,361, 7 pixels apart.
  const int band = button.y + 2 * gap;
  CDialogOstrelItemEdit<itemScriptTYPE>::RecalcView(cx, std::max(0, cy - band));
  m_pCancel->SetSize(wxRect(wxPoint(cx - gap - button.x, cy - gap - button.y), button));
  m_pOK->SetSize(wxRect(wxPoint(cx - 2 * gap - 2 * button.x, cy - gap - button.y), button));
}

// Takes the pane's change notice and leaves every other message to the plain window handling.
intptr_t CDialogOstrelItemScript::OnMessage(const plt::Message& msg) {
  if (msg.message == CWndOstrelItemScript::WM_SCRIPT_CHANGED) return OnItemChanged();
  return plt::Window::OnMessage(msg);
}

intptr_t CDialogOstrelItemScript::OnItemChanged() {
  UpdateStmtSepComboBox();
  return 0;
}

void CDialogOstrelItemScript::UpdateStmtSepComboBox() {
  CQVComboBox* box = GetStmtSepBox();
  if (!box) return;
  const STMTSEP* sep = m_pane.GetStmtSep();
  // A script without a separator selects index 0, and so does a code that the box does not list.
  const int at = sep ? box->FindItemDataPtr(const_cast<char*>(sep->GetCD()), 1) : 0;
  box->SetCurSel(at < 0 ? 0 : at);
  // Update paints the box at once instead of leaving it to the next paint event.
  box->Refresh();
  box->Update();
}

// Null can mean no box, no selection or "Any", so a caller that must tell them apart checks the
// selection first. The const_cast is there because GetStmtSepBox is not const.
const STMTSEP* CDialogOstrelItemScript::GetComboBoxStmtSep() const {
  CQVComboBox* box = const_cast<CDialogOstrelItemScript*>(this)->GetStmtSepBox();
  const int sel = box ? box->GetSelection() : -1;
  const char* code = sel < 0 ? nullptr : static_cast<const char*>(box->GetItemDataPtr(sel));
  return code ? STMTSEP::GetPtrFromCD(code) : nullptr;
}

void CDialogOstrelItemScript::OnScriptStmtSepCDChange() {
  CQVComboBox* box = GetStmtSepBox();
  // With these cases ruled out, a null separator below means that the user picked "Any", which is
  // stored as a null code.
  if (!box || box->GetSelection() < 0) return;
  const STMTSEP* sep = GetComboBoxStmtSep();
  // A result other than 0 is a failure: the message is shown and the box goes back to the
  // separator the pane still reports, so it does not display a choice that was not stored.
  if (m_pane.SetScriptStmtSepCD(sep ? sep->GetCD() : nullptr) != 0) {
    CQVMsg::Get().ProcessLastMessage("OnScriptStmtSepCDChange", this);
    UpdateStmtSepComboBox();
  }
}

// The separator cannot be changed during a run, nor while the pane has no new or valid script to
// store it for.
void CDialogOstrelItemScript::OnUpdateScriptStmtSepCD(wxUpdateUIEvent& event) {
  event.Enable(!m_exec.IsRunning() && m_pane.IsNewOrValidItem());
}
