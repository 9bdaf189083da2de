/*
 * Shows the script of an object in a chosen form and lets the user set how it is written. The
 * dialog hands the kind picked in the combo box and its m_options to the engine, whose
 * notifications go to the pane. The options dialog and its grid edit that same m_options through a
 * pointer, so OK and Apply take effect in place. The owner then scripts again and writes the
 * settings that differ to the profile, in a section per DBMS and object type, from which
 * RestoreOptions fills the next dialog. Toolbar, keys, icons and strings are registered once,
 * before the first dialog is built.
 */
#include "tlymmn/tabs/dialogostrelscriptas.h"

#include <mutex>
#include <utility>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvcolor.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Null without the facade, so the users of the pool's defaults and masks test the result first.
COstrelDsPoolRepository* ScriptAsRepository() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}

// Stands in NONE for a missing engine, so titles, keys and options can be built without a null
// test at each use.
const DBMSTYPE& DialectOf(const COstrelScriptAsEngine* engine) {
  return engine ? engine->GetDBMSType() : DBMSTYPE::NONE;
}

// Codes stored as text; a stored switch reads true only as 1.
std::string ProfileCode(const std::string& section, const char* key, const char* dflt) {
  return plt::AppProfile().GetString(section, key, dflt);
}
bool ProfileSwitch(const std::string& section, const char* key, bool dflt) {
  return plt::AppProfile().GetInt(section, key, dflt ? 1 : 0) == 1;
}

const SCRIPTCONSTRAINT& Placement(const std::string& section, const char* key, const SCRIPTCONSTRAINT& dflt,
                                  uint16_t mask) {
  // An absent key reads as the default's own code and so ends at the default too. Example: where
  // the mask allows just Outside, a stored Inside shares no bit with it and the default is
  // returned.
  const SCRIPTCONSTRAINT& stored = SCRIPTCONSTRAINT::GetFromCD(ProfileCode(section, key, dflt.GetCD()).c_str());
  // A stored No, or a placement the dialect does not allow, is the default.
  return stored.GetMask() != 0 && (stored.GetMask() & mask) != 0 ? stored : dflt;
}

}  // namespace

void RegisterScriptAsDialogResources() {
  // Each dialog's constructor calls this, but the registration runs once per process, even if two
  // threads arrive together.
  static std::once_flag once;
  std::call_once(once, [] {
    using D = CDialogOstrelScriptAs;
    // The pattern for the toolbar, keys, icons and strings below: look first, register only what
    // is missing. A definition that is already there wins over these.
    QVToolBarDef bar;
    if (!QVLoadToolBar(D::IDR_TOOLBAR, bar))
      QVRegisterToolBar(D::IDR_TOOLBAR, {uint32_t(EXECSCRIPTCMD::ID_START), uint32_t(EXECSCRIPTCMD::ID_STOP),
                                         CToolbarOstrelScriptAs::ID_SCRIPT_AS, 0, 57604u, 57634u,
                                         uint32_t(D::ID_COPY_ALL), 0, 57636u,
                                         uint32_t(COstrelSvcEdit::ID_VIEW_LINE_WRAP), uint32_t(D::ID_OPTIONS)});
    if (!QVLoadAccel(D::IDR_ACCEL))
      QVRegisterAccel(D::IDR_ACCEL, {{QV_ACCEL_CTRL, WXK_F4, uint32_t(D::ID_CLOSE)},
                                     {QV_ACCEL_CTRL, 'W', uint32_t(D::ID_CLOSE)},
                                     {QV_ACCEL_CTRL, 'F', 57636u},
                                     {0, WXK_F3, 57640u},
                                     {QV_ACCEL_SHIFT, WXK_F3, 57640u},
                                     {QV_ACCEL_CTRL, 'H', 57641u},
                                     {QV_ACCEL_CTRL, 'S', 57604u},
                                     {QV_ACCEL_ALT, 'D', uint32_t(D::ID_ITEM_BAR)},
                                     {QV_ACCEL_CTRL, 'K', 6116u},
                                     {QV_ACCEL_CTRL, WXK_TAB, 12001u},
                                     {QV_ACCEL_CTRL | QV_ACCEL_SHIFT, WXK_TAB, 12002u},
                                     {0, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_START)},
                                     {QV_ACCEL_CTRL, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_EXECUTE_SELECTION_CTRL)},
                                     {QV_ACCEL_SHIFT, WXK_F5, uint32_t(EXECSCRIPTCMD::ID_EXECUTE_SELECTION)},
                                     {QV_ACCEL_CTRL, WXK_PAUSE, uint32_t(EXECSCRIPTCMD::ID_STOP)},
                                     {QV_ACCEL_CTRL, 'C', 57634u}});
    COstrelSvcEdit::RegisterAccelEditK();
    const std::pair<int, QVIconNames> images[] = {{EXECSCRIPTCMD::ID_START, {"media-playback-start"}},
                                                  {EXECSCRIPTCMD::ID_STOP, {"media-playback-stop", "process-stop"}},
                                                  {57604, {"document-save-as"}},
                                                  {57634, {"edit-copy"}},
                                                  {D::ID_COPY_ALL, {"edit-select-all", "edit-copy"}},
                                                  {57636, {"edit-find"}},
                                                  {COstrelSvcEdit::ID_VIEW_LINE_WRAP, {"format-justify-left"}}};
    for (const auto& [cmd, names] : images)
      if (!QVHasCommandImage(uint32_t(cmd))) QVRegisterCommandImage(uint32_t(cmd), names);
    // Each string holds a longer text and a short name, parted by a line break.
    const std::pair<uint32_t, const char*> strings[] = {{57604, "Save the script as a file\nSave As"},
                                                        {57634, "Copy the selection\nCopy"},
                                                        {uint32_t(D::ID_COPY_ALL), "Copy the whole script\nCopy All"},
                                                        {uint32_t(D::ID_OPTIONS), "Open options dialog\nOptions"}};
    // Receives the looked-up text, which is not used; only whether the lookup succeeds matters.
    std::string text;
    for (const auto& [id, s] : strings)
      if (!QVLoadString(id, text)) QVRegisterString(id, s);
  });
}

// ---- the script-as dialog -------------------------------------------------------------------

uint32_t CDialogOstrelScriptAs::COstrelSvcEditAccelK() { return COstrelSvcEdit::ACCEL_EDIT_K; }

// Members are constructed after the base, so the base constructor may keep the address of m_pane
// but must not use the object. The pane in turn gets the address of m_options, not a copy.
CDialogOstrelScriptAs::CDialogOstrelScriptAs(COstrelScriptAsEngine* engine, const tagOpenDialogParam& param,
                                             uint32_t flags)
    : Base(nullptr, param, &m_pane, 0),
      m_pEngine(engine),
      m_options(DialectOf(engine), 0),
      m_pane(&m_exec, engine, &m_options, flags & FLAG_ALLOW_UPDATES),
      m_before(m_options) {
  // Comes before the window is created, so the toolbar and keys are known by the time they are
  // needed.
  RegisterScriptAsDialogResources();
  SetWindowStyleFlag(GetWindowStyleFlag() | wxMINIMIZE_BOX | wxFRAME_TOOL_WINDOW);
  // The log is optional: without the application facade, or if its window is not a CQVLog, the
  // script runs without that log.
  if (COstrelAppFcd::Exists())
    if (auto* log = dynamic_cast<CQVLog*>(COstrelAppFcd::Get()->GetWndLogToolWindows())) m_exec.AddLog(log);
  AddToolTip(EXECSCRIPTCMD::ID_START, "&Execute Script");
  // The engine reports to the pane, not to this dialog.
  if (m_pEngine) m_pEngine->SetNotifyWindow(&m_pane);
  RestoreOptions();
  // Copied a second time because the copy in the initializer list was taken before the profile
  // values were read.
  m_before = m_options;

  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnScriptAsChange(); }, ID_COMBO);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    // Choosing another kind is blocked while the engine works and while the script executes, since
    // either could still be using the current script.
    const bool busy = (m_pEngine && m_pEngine->IsActive()) || m_pane.IsExecuting();
    CQVComboBox* box = GetScriptAsBox();
    const bool was = box && box->IsEnabled();
    e.Enable(!busy);
    // Focus moves to the box only on the step from disabled to free, and only if no window has the
    // focus. Without the first test each idle update would pull the focus here.
    if (box && !was && !busy && !wxWindow::FindFocus()) box->SetFocus();
  }, ID_COMBO);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnOpenScriptAsOptions(); }, ID_OPTIONS);
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_OPTIONS);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (CQVComboBox* b = GetScriptAsBox()) b->SetFocus(); }, ID_ITEM_BAR);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_pane.IsExecuting()); }, ID_ITEM_BAR);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_pane.CopyAll(); }, ID_COPY_ALL);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    // Copying needs a created pane, some text and a lexer other than None.
    e.Enable(m_pane.GetHandle() && m_pane.GetTextLength() > 0 && &m_pane.GetLexer() != &LEXER::None);
  }, ID_COPY_ALL);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCloseToolWindow(); }, ID_CLOSE);
  using S = COstrelSvcEdit;
  // The four view commands share one pair of handlers. The id is captured by value, as the loop
  // variable is gone by the time an event arrives.
  for (int id : {S::ID_VIEW_LINE_WRAP, S::ID_VIEW_LINE_NUMBERS, S::ID_VIEW_WHITE_SPACE, S::ID_VIEW_LINE_ENDS}) {
    Bind(wxEVT_MENU, [this, id](wxCommandEvent&) {
      // m_pSvcEdit is made in OnCreate, so a command or update that comes earlier finds none.
      if (!m_pSvcEdit) return;
      if (id == S::ID_VIEW_LINE_WRAP) m_pSvcEdit->OnViewLineWrap();
      else if (id == S::ID_VIEW_LINE_NUMBERS) m_pSvcEdit->OnViewLineNumbers();
      else if (id == S::ID_VIEW_WHITE_SPACE) m_pSvcEdit->OnViewWhiteSpace();
      else m_pSvcEdit->OnViewLineEnds();
    }, id);
    Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& e) {
      if (!m_pSvcEdit) return e.Enable(false);
      if (id == S::ID_VIEW_LINE_WRAP) m_pSvcEdit->OnUpdateViewLineWrap(e);
      else if (id == S::ID_VIEW_LINE_NUMBERS) m_pSvcEdit->OnUpdateViewLineNumbers(e);
      else if (id == S::ID_VIEW_WHITE_SPACE) m_pSvcEdit->OnUpdateViewWhiteSpace(e, false);
      else m_pSvcEdit->OnUpdateViewLineEnds(e, false);
    }, id);
  }
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
    // Skip lets the default activation handling run as well.
    e.Skip();
    // Find is attached to this dialog's pane again on each activation, once the pane has a window.
    if (e.GetActive() && m_pane.GetHandle()) m_pane.AttachFind();
  });
}

CDialogOstrelScriptAs::~CDialogOstrelScriptAs() {
  // The order matters: running tasks are stopped and waited for while the pane, the engine link
  // and the logs still exist. The edit helper goes last here but before the pane it was given,
  // since members are destroyed after this body.
  m_pane.StopTasksWait();
  m_exec.RemoveLogs();
  m_pSvcEdit.reset();
}

// A negative result means that the window could not be created.
bool CDialogOstrelScriptAs::Create() { return EnsureCreated() >= 0; }

int CDialogOstrelScriptAs::OnCreate() {
  if (Base::OnCreate() != 0) return -1;
  std::string key;
  // Needs the pane, so it follows the base's OnCreate; if that fails, no helper is made and the
  // view commands stay disabled.
  m_pSvcEdit = std::make_unique<COstrelSvcEdit>(&m_pane, GetClassKey(key), 2);
  m_pSvcEdit->OnCreate();
  return 0;
}

// Names one object: "ScriptAs.", its type code, a dot and its id. The returned pointer belongs to
// out and lasts only as long as that string is left unchanged.
const char* CDialogOstrelScriptAs::GetClassKey(std::string& out) const {
  out = "ScriptAs.";
  if (m_pEngine) out += std::string(m_pEngine->GetObjectType().GetCD()) + "." + std::to_string(m_pEngine->GetID());
  return out.c_str();
}

// Names the profile section of the options. With DBMS code X and type code T it is "ScriptAs.X.T",
// so objects of one type on one DBMS share their settings.
const char* CDialogOstrelScriptAs::GetClassKeyDBMS(std::string& out) const {
  out = std::string("ScriptAs.") + DialectOf(m_pEngine).GetCD() + ".";
  if (m_pEngine) out += m_pEngine->GetObjectType().GetCD();
  return out.c_str();
}

// Null until there is a toolbar, which the callers have to allow for.
CQVComboBox* CDialogOstrelScriptAs::GetScriptAsBox() { return HasToolBar() ? GetToolBar().GetComboBox() : nullptr; }

const SCRIPTAS_TYPE* CDialogOstrelScriptAs::GetComboBoxScriptAsType() const {
  // The cast is needed because GetScriptAsBox is not const; the box is only read here.
  CQVComboBox* box = const_cast<CDialogOstrelScriptAs*>(this)->GetScriptAsBox();
  const int sel = box ? box->GetSelection() : -1;
  // The item data holds the kind's id, stored by OnInitDialog. Null means that nothing is
  // selected, or that there is no box yet.
  return sel < 0 ? nullptr : &SCRIPTAS_TYPE::GetFromID(uint32_t(box->GetItemData(sel)));
}

const SCRIPTAS_TYPE& CDialogOstrelScriptAs::GetScriptAsType() const {
  // Without an engine XML stands in, so the title has a kind to name.
  return m_pEngine ? m_pEngine->GetScriptAsType() : SCRIPTAS_TYPE::XML;
}
int CDialogOstrelScriptAs::GetDo() const { return m_pEngine ? int(m_pEngine->GetID()) : 0; }
COstrelFcd* CDialogOstrelScriptAs::GetFcd() const { return m_pEngine ? m_pEngine->GetFcd() : nullptr; }

bool CDialogOstrelScriptAs::OnInitDialog() {
  const bool done = Base::OnInitDialog();
  CQVComboBox* box = GetScriptAsBox();
  if (box && m_pEngine) {
    box->ResetContent();
    COstrelDsPoolRepository* rep = ScriptAsRepository();
    for (const SCRIPTAS_TYPE* kind : m_pEngine->GetScriptAsTypes()) {
      std::string label = kind->GetLabel(), desc;
      // For a SELECT kind the label may get the side effect in parentheses. It is added only if
      // the repository finds a description and that description is not empty.
      if (kind->GetSQLType().IsSelect() && rep &&
          rep->GetSideEffectDesc(m_pEngine->GetDs(), m_pEngine->GetObjectType(), kind->GetSQLType(), desc) &&
          !desc.empty())
        label += " (" + desc + ")";
      box->AddItem(label.c_str(), reinterpret_cast<void*>(intptr_t(kind->GetID())));
    }
    // Selects the engine's current kind by its id, because the positions depend on which kinds
    // this engine offers.
    box->SetCurSel(box->FindItemDataPtr(reinterpret_cast<void*>(intptr_t(m_pEngine->GetScriptAsType().GetID()))));
  }
  if (m_pane.GetHandle()) m_pane.SetFocus();
  return done;
}

const char* CDialogOstrelScriptAs::GetTitle(std::string& out) const {
  // The box decides the kind as soon as it has a selection; before that the engine's own kind is
  // named.
  const SCRIPTAS_TYPE* chosen = GetComboBoxScriptAsType();
  const std::string kind = chosen ? chosen->GetLabel() : GetScriptAsType().GetLabel();
  const int count = m_pEngine ? m_pEngine->GetItemCount() : 0;
  std::string label;
  Base::GetTitle(label);
  // With items, the count is the second argument but is printed last, so the kind and the second
  // text are %3 and %4. Without items it is left out of the list and they move up to %2 and %3.
  // Three items give a title ending in "(3)".
  if (count > 0)
    out = QVFormatMessage("Script %1!s! As %3!s! - %4!s! (%2!d!)", {label, count, kind, GetSecondText()});
  else
    out = QVFormatMessage("Script %1!s! As %2!s! - %3!s!", {label, kind, GetSecondText()});
  return out.c_str();
}

void CDialogOstrelScriptAs::OnIdleUpdateCmdUI() {
  Base::OnIdleUpdateCmdUI();
  std::string title;
  GetTitle(title);
  // The title depends on the box, so it is rebuilt on idle, but it is set only when the text
  // differs.
  if (GetTitle().utf8_string() != title) SetTitle(wxString::FromUTF8(title));
  std::string tip;
  // The pane words the tip, so the start button describes what executing would do at the moment.
  m_pane.GetExecuteToolTip(tip);
  UpdateToolTip(EXECSCRIPTCMD::ID_START, tip.c_str());
}

void CDialogOstrelScriptAs::OnCancel() {
  // A negative answer refuses the cancel, and the dialog stays open.
  if (ProcessOnCancel() < 0) return;
  EndWith(qvtbdlg::RESULT_CANCEL);
  // Popups are closed only for a modeless dialog.
  if (COstrelFcd* fcd = GetFcd(); fcd && !IsModal()) fcd->ClosePopups();
}

void CDialogOstrelScriptAs::OnScriptAsChange() {
  const SCRIPTAS_TYPE* kind = GetComboBoxScriptAsType();
  // Scripts the newly picked kind whatever it is, XML included, with the options as they stand.
  if (kind && m_pEngine) m_pEngine->ScriptAs(*kind, m_options, 0);
}

void CDialogOstrelScriptAs::ScriptChosen() {
  const SCRIPTAS_TYPE* kind = GetComboBoxScriptAsType();
  // Used after an options change. Unlike OnScriptAsChange it skips XML, so such a script stays as
  // it is.
  if (kind && kind != &SCRIPTAS_TYPE::XML && m_pEngine) m_pEngine->ScriptAs(*kind, m_options, 0);
}

void CDialogOstrelScriptAs::OnOpenScriptAsOptions() {
  // The options dialog writes straight into m_options, so the old values have to be kept before it
  // opens.
  m_before = m_options;
  CDialogOstrelScriptAsOption dlg(m_pEngine, &m_options, &m_pane, this);
  // A cancel neither scripts nor saves here. What was confirmed with Apply earlier was already
  // handled by OnScriptAsOptionApply.
  if (dlg.Run() != wxID_OK) return;
  // m_before moves on with each Apply. If the separator was applied and OK follows without another
  // change, both sides are equal and no second script is made.
  if (m_options.IsModifiedForScriptAs(m_before)) ScriptChosen();
  SaveOptions(m_before);
}

intptr_t CDialogOstrelScriptAs::OnScriptAsOptionApply(const SCRIPTAS_OPTION& before) {
  ScriptChosen();
  SaveOptions(before);
  // From here on a following OK is measured against the applied options, not those from when the
  // dialog opened.
  m_before = m_options;
  return 0;
}

bool CDialogOstrelScriptAs::IsSchemaPrefixApplicable() const {
  CQVTr* tr = m_pEngine ? m_pEngine->GetDs() : nullptr;
  // SQL_SU_DML_STATEMENTS: schema names may stand in data-changing statements.
  return tr && (tr->GetSchemaUsage() & 0x1) != 0;
}

void CDialogOstrelScriptAs::RestoreOptions() {
  std::string section;
  GetClassKeyDBMS(section);
  // FindCD returns null for a code it does not know, so a damaged or outdated profile entry falls
  // back to the semicolon; the line end below does the same with CRLF.
  const STMTSEP* sep = STMTSEP::FindCD(ProfileCode(section, "StmtSep", STMTSEP::SemiColon.GetCD()).c_str());
  m_options.m_pStmtSep = sep ? sep : &STMTSEP::SemiColon;
  const ENDL* endl = ENDL::FindCD(ProfileCode(section, "EndOfLine", ENDL::CRLF.GetCD()).c_str());
  m_options.m_pEndl = endl ? endl : &ENDL::CRLF;
  // The stored wish for a prefix counts only where the data source can use schema names; the
  // profile entry itself is left alone.
  const bool prefix = IsSchemaPrefixApplicable() && ProfileSwitch(section, "SaveAsSQLSchemPrefix", false);
  m_options = SCRIPTAS_OPTION(DialectOf(m_pEngine), m_options, prefix ? SCRIPTAS_SQL_OPTION::SCHEMA_PREFIX : 0);
  if (!prefix) {
    // The copy keeps a prefix of its own: none unless the profile asks for one.
    SCRIPTAS_OPTION plain(DialectOf(m_pEngine), 0);
    // Only the separator and the line end are carried over, since at this point nothing else has
    // been read from the profile.
    plain.m_pStmtSep = m_options.m_pStmtSep;
    plain.m_pEndl = m_options.m_pEndl;
    m_options = plain;
  }
  SCRIPTTABLE_OPTION& t = m_options.m_table;
  t.Clear();
  // For an object without table options the part stays not valid, and UpdateInfo, Apply and
  // SaveOptions then pass over the table settings.
  if (!m_pEngine || !m_pEngine->IsTableApplicable()) return;
  t.SetValid(true);
  COstrelDsPoolRepository* rep = ScriptAsRepository();
  const DBMSTYPE& d = DialectOf(m_pEngine);
  t.m_bCreateTable = ProfileSwitch(section, "TableCreate", true);
  // The pool supplies both the default and the mask of allowed placements. Without the pool, or if
  // the object has no such part, the pointer stays as Clear left it.
  if (rep && m_pEngine->IsPrimaryKeyApplicable())
    t.m_pPK = &Placement(section, "PK", rep->GetDBMSScriptPrimaryKeyDflt(d), rep->GetDBMSScriptPrimaryKeyMask(d));
  if (rep && m_pEngine->IsAlternateKeyApplicable())
    t.m_pAK = &Placement(section, "AK", rep->GetDBMSScriptAlternateKeyDflt(d), rep->GetDBMSScriptAlternateKeyMask(d));
  if (m_pEngine->IsIndexApplicable()) t.m_pIndex = &YESNO::GetFromBool(ProfileSwitch(section, "Index", true));
  if (rep && m_pEngine->IsForeignKeyApplicable())
    t.m_pFK = &Placement(section, "FK", rep->GetDBMSScriptForeignKeyDflt(d), rep->GetDBMSScriptForeignKeyMask(d));
  if (rep && m_pEngine->IsTableCheckApplicable())
    t.m_pTableCheck =
        &Placement(section, "TableCheck", rep->GetDBMSScriptTableCheckDflt(d), rep->GetDBMSScriptTableCheckMask(d));
  if (rep && m_pEngine->IsColumnCheckApplicable())
    t.m_pColumnCheck = &Placement(section, "ColumnCheck", rep->GetDBMSScriptColumnCheckDflt(d),
                                  rep->GetDBMSScriptColumnCheckMask(d));
  if (m_pEngine->IsTriggerApplicable()) t.m_pTrigger = &YESNO::GetFromBool(ProfileSwitch(section, "Trigger", true));
  if (rep && m_pEngine->IsTableDropClauseApplicable()) {
    const TableDropClause& dflt = rep->GetDBMSScriptTableDropClauseDflt(d);
    const TableDropClause& stored =
        TableDropClause::GetFromCD(ProfileCode(section, "TableDropClause", dflt.GetCD()).c_str());
    const uint16_t mask = rep->GetDBMSScriptTableDropMask(d);
    // A clause with mask 0 is accepted on each DBMS, whereas Placement turns a stored mask of 0
    // into the default. A clause with bits must share one with the DBMS mask; otherwise the
    // default is used.
    t.m_pDropClause = stored.GetMask() == 0 || (stored.GetMask() & mask) ? &stored : &dflt;
  }
}

// Writes only what differs from before. A setting the user has not touched gets no entry and keeps
// following the defaults.
void CDialogOstrelScriptAs::SaveOptions(const SCRIPTAS_OPTION& before) {
  std::string section;
  GetClassKeyDBMS(section);
  plt::Profile& profile = plt::AppProfile();
  // These values are compared by address, as the options point to shared vocabulary objects; the
  // code is what goes into the profile.
  if (m_options.m_pStmtSep != before.m_pStmtSep) profile.WriteString(section, "StmtSep", m_options.m_pStmtSep->GetCD());
  if (m_options.m_pEndl != before.m_pEndl) profile.WriteString(section, "EndOfLine", m_options.m_pEndl->GetCD());
  if (m_options.IsSchemaPrefix() != before.IsSchemaPrefix())
    profile.WriteInt(section, "SaveAsSQLSchemPrefix", m_options.IsSchemaPrefix() ? 1 : 0);
  const SCRIPTTABLE_OPTION& t = m_options.m_table;
  const SCRIPTTABLE_OPTION& b = before.m_table;
  // Without valid table options before the change there is nothing to compare with, and the
  // general settings are written by now.
  if (!b.IsValid() || !m_pEngine) return;
  if (t.m_bCreateTable != b.m_bCreateTable) profile.WriteInt(section, "TableCreate", t.m_bCreateTable ? 1 : 0);
  // For settings stored as a code. A null value is not written, so the older entry stays in the
  // profile.
  auto code = [&](bool applies, const char* key, auto* now, auto* was) {
    if (applies && now && now != was) profile.WriteString(section, key, now->GetCD());
  };
  // Stored as 1 or 0 rather than as a code, because RestoreOptions reads these keys through
  // ProfileSwitch, which asks for an integer.
  auto yesno = [&](bool applies, const char* key, const YESNO* now, const YESNO* was) {
    if (applies && now && now != was) profile.WriteInt(section, key, now->IsYes() ? 1 : 0);
  };
  code(m_pEngine->IsPrimaryKeyApplicable(), "PK", t.m_pPK, b.m_pPK);
  code(m_pEngine->IsAlternateKeyApplicable(), "AK", t.m_pAK, b.m_pAK);
  yesno(m_pEngine->IsIndexApplicable(), "Index", t.m_pIndex, b.m_pIndex);
  code(m_pEngine->IsForeignKeyApplicable(), "FK", t.m_pFK, b.m_pFK);
  code(m_pEngine->IsTableCheckApplicable(), "TableCheck", t.m_pTableCheck, b.m_pTableCheck);
  code(m_pEngine->IsColumnCheckApplicable(), "ColumnCheck", t.m_pColumnCheck, b.m_pColumnCheck);
  yesno(m_pEngine->IsTriggerApplicable(), "Trigger", t.m_pTrigger, b.m_pTrigger);
  code(m_pEngine->IsTableDropClauseApplicable(), "TableDropClause", t.m_pDropClause, b.m_pDropClause);
}

// ---- the options grid -----------------------------------------------------------------------

CWndOstrelGridScriptAsOption::CWndOstrelGridScriptAsOption(SCRIPTAS_OPTION* options, COstrelScriptAsEngine* engine,
                                                           CDialogOstrelScriptAs* owner)
    : m_pOptions(options), m_applied(*options), m_pEngine(engine), m_pOwner(owner) {
  // Marks a combo box without a row in the grid. The drop clause keeps this value when the object
  // has none.
  for (uint32_t& i : m_nItem) i = uint32_t(-1);
}

void CWndOstrelGridScriptAsOption::OnInitWnd() {
  CQVWndPropertyGrid::OnInitWnd();
  for (int c = 0; c < COMBO_COUNT; ++c) {
    auto* box = new CQVComboBoxGrid;
    // A failure here leaves m_bWhole unset, so UpdateInfo, RecolorPlacements and Apply return
    // without touching the missing boxes.
    if (!box->Create(this, IDS[c], wxDefaultPosition, wxSize(20, 300), wxCB_READONLY | wxVSCROLL | wxHSCROLL)) {
      delete box;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create a combo box of the script options",
                                   "Script Options", 0, "OnCreate", -1);
      return;
    }
    m_pCombo[c] = box;
  }
  auto add = [](CQVComboBoxGrid* box, const char* label, const char* code) {
    // The item data is the code pointer itself, not a copy, so the code has to stay valid as long
    // as the box. UpdateInfo and Apply read it back as text.
    box->AddItem(label, const_cast<char*>(code));
  };
  COstrelDsPoolRepository* rep = ScriptAsRepository();
  const DBMSTYPE& d = DialectOf(m_pEngine);
  const bool table = m_pEngine && m_pEngine->IsTableApplicable();
  // The order is fixed: Yes at index 0, No at 1. Apply and RecolorPlacements test for selection 0
  // instead of comparing codes.
  auto yesNo = [&](COMBO c) {
    add(m_pCombo[c], "Yes", YESNO::Yes.GetCD());
    add(m_pCombo[c], "No", YESNO::No.GetCD());
  };
  // No comes first in each list, followed by the placements whose bit is in the mask. A mask that
  // allows just Outside gives No and Outside.
  auto placements = [&](COMBO c, uint16_t mask) {
    add(m_pCombo[c], SCRIPTCONSTRAINT::No.GetLabel(), SCRIPTCONSTRAINT::No.GetCD());
    for (const SCRIPTCONSTRAINT* p : {&SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside, &SCRIPTCONSTRAINT::Outside})
      if (p->GetMask() & mask) add(m_pCombo[c], p->GetLabel(), p->GetCD());
    // If No is the sole entry, it is selected now; UpdateInfo leaves such a list alone, and the
    // row is disabled below.
    if (m_pCombo[c]->GetCount() == 1) m_pCombo[c]->SetCurSel(0);
  };
  yesNo(CREATE_TABLE);
  yesNo(INDEX);
  yesNo(TRIGGER);
  placements(PK, rep ? rep->GetDBMSScriptPrimaryKeyMask(d) : 0);
  placements(AK, rep ? rep->GetDBMSScriptAlternateKeyMask(d) : 0);
  placements(FK, rep ? rep->GetDBMSScriptForeignKeyMask(d) : 0);
  placements(TABLE_CHECK, rep ? rep->GetDBMSScriptTableCheckMask(d) : 0);
  placements(COLUMN_CHECK, rep ? rep->GetDBMSScriptColumnCheckMask(d) : 0);
  const uint16_t drop = rep ? rep->GetDBMSScriptTableDropMask(d) : 0;
  for (const TableDropClause* c : TableDropClause::GetValues())
    if (c->GetMask() == 0 || (c->GetMask() & drop)) add(m_pCombo[DROP_CLAUSE], c->GetLabel(), c->GetCD());
  for (const STMTSEP* s : STMTSEP::GetValues()) add(m_pCombo[STMTSEP_], s->GetLabel(), s->GetCD());
  for (const ENDL* e : ENDL::GetValues()) add(m_pCombo[ENDL_], e->GetLabel(), e->GetCD());
  add(m_pCombo[SCHEMA_PREFIX], "Yes", YESNO::Yes.GetCD());
  add(m_pCombo[SCHEMA_PREFIX], "No", YESNO::No.GetCD());

  auto item = [&](uint32_t cat, COMBO c, const char* label, bool shown) {
    // A setting that does not apply still gets its row, only hidden, so that IsShowItem can be
    // asked about it later.
    m_nItem[c] = InsertItem(cat, label, *m_pCombo[c], shown ? IIF_SHOW : 0);
    // With fewer than two entries there is nothing to choose, so the row is disabled.
    if (m_pCombo[c]->GetCount() < 2) EnableItem(cat, m_nItem[c], false);
  };
  const COstrelScriptAsEngine* e = m_pEngine;
  m_nCat[0] = AddCategory("Table", 15570u, catOptionDflt);
  item(m_nCat[0], CREATE_TABLE, "Create Table", true);
  item(m_nCat[0], PK, "Primary Key", e && e->IsPrimaryKeyApplicable());
  item(m_nCat[0], AK, "Alternate Key", e && e->IsIndexApplicable());
  item(m_nCat[0], INDEX, "Index", e && e->IsIndexApplicable());
  item(m_nCat[0], FK, "Foreign Key", e && e->IsForeignKeyApplicable());
  item(m_nCat[0], TABLE_CHECK, "Check", e && e->IsTableCheckApplicable() && rep && rep->GetDBMSScriptTableCheckMask(d));
  item(m_nCat[0], TRIGGER, "Trigger", e && e->IsTriggerApplicable());
  // Unlike the other settings, this one gets no row at all when it does not apply.
  if (e && e->IsTableDropClauseApplicable()) item(m_nCat[0], DROP_CLAUSE, "Drop Table Clause", true);
  m_nCat[1] = AddCategory("Column", 15360u, catOptionDflt);
  item(m_nCat[1], COLUMN_CHECK, "Check",
       e && e->IsColumnCheckApplicable() && rep && rep->GetDBMSScriptColumnCheckMask(d));
  m_nCat[2] = AddCategory("Format", ImageInfo(), catOptionDflt);
  item(m_nCat[2], STMTSEP_, STMTSEP::GetLabel(), true);
  item(m_nCat[2], ENDL_, ENDL::GetLabel(), true);
  m_nCat[3] = AddCategory("Script", ImageInfo(), catOptionDflt);
  item(m_nCat[3], SCHEMA_PREFIX, "Schema Prefix", m_pOwner && m_pOwner->IsSchemaPrefixApplicable());
  ShowCategory(m_nCat[0], table);
  // Check is the single row of this category, so the heading disappears with it; the Script
  // category follows its prefix row in the same way.
  ShowCategory(m_nCat[1], table && IsShowItem(m_nCat[1], m_nItem[COLUMN_CHECK]));
  ShowCategory(m_nCat[3], IsShowItem(m_nCat[3], m_nItem[SCHEMA_PREFIX]));
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
    // Whether the table is created decides how the placements are coloured, so they follow each
    // change of that box. Skip passes the event on to further handlers.
    if (ev.GetId() == IDS[CREATE_TABLE]) RecolorPlacements();
    ev.Skip();
  });
  // Must be set before UpdateInfo, which returns at once while the grid is not complete.
  m_bWhole = true;
  UpdateInfo();
  Recalc(0, 0, true);
}

void CWndOstrelGridScriptAsOption::UpdateInfo() {
  if (!m_bWhole || !m_pOptions) return;
  // Finds the entry by the text of its code, since the stored pointer need not be the one passed
  // in. A null or unlisted code clears the selection, except in a list with one entry, which keeps
  // it.
  auto select = [this](COMBO c, const char* code) {
    CQVComboBoxGrid* box = m_pCombo[c];
    int at = -1;
    for (int i = 0; code && i < int(box->GetCount()); ++i)
      if (std::string(static_cast<const char*>(box->GetItemDataPtr(i))) == code) at = i;
    if (at >= 0 || box->GetCount() != 1) box->SetCurSel(at);
  };
  select(STMTSEP_, m_pOptions->m_pStmtSep->GetCD());
  select(ENDL_, m_pOptions->m_pEndl->GetCD());
  m_pCombo[SCHEMA_PREFIX]->SetCurSel(m_pOptions->IsSchemaPrefix() ? 0 : 1);
  const SCRIPTTABLE_OPTION& t = m_pOptions->m_table;
  // Without valid table options the table boxes keep their selection; Apply does not read them
  // then either.
  if (t.IsValid()) {
    select(CREATE_TABLE, t.m_bCreateTable ? YESNO::Yes.GetCD() : YESNO::No.GetCD());
    select(PK, t.m_pPK ? t.m_pPK->GetCD() : nullptr);
    select(AK, t.m_pAK ? t.m_pAK->GetCD() : nullptr);
    select(INDEX, t.m_pIndex ? t.m_pIndex->GetCD() : nullptr);
    select(FK, t.m_pFK ? t.m_pFK->GetCD() : nullptr);
    select(TABLE_CHECK, t.m_pTableCheck ? t.m_pTableCheck->GetCD() : nullptr);
    select(COLUMN_CHECK, t.m_pColumnCheck ? t.m_pColumnCheck->GetCD() : nullptr);
    select(TRIGGER, t.m_pTrigger ? t.m_pTrigger->GetCD() : nullptr);
    select(DROP_CLAUSE, t.m_pDropClause ? t.m_pDropClause->GetCD() : nullptr);
  }
  // Called here because the Create Table choice may just have been set by code.
  RecolorPlacements();
  ShowCategory(m_nCat[0], m_pEngine && m_pEngine->IsTableApplicable());
}

void CWndOstrelGridScriptAsOption::RecolorPlacements() {
  if (!m_bWhole) return;
  const int sel = m_pCombo[CREATE_TABLE]->GetSelection();
  // A box without a selection counts as not creating the table.
  const bool create = sel == 0;
  for (COMBO c : {PK, AK, FK, TABLE_CHECK, COLUMN_CHECK}) {
    CQVComboBoxGrid* box = m_pCombo[c];
    for (int i = 0; i < int(box->GetCount()); ++i) {
      const std::string code = static_cast<const char*>(box->GetItemDataPtr(i));
      // Inline and Inside are greyed while no table is created; No and Outside keep their colour.
      // This is a matter of colour alone: the entries stay in the list and can still be picked.
      if (code != SCRIPTCONSTRAINT::Inline.GetCD() && code != SCRIPTCONSTRAINT::Inside.GetCD()) continue;
      tagPenAttr pen(PEN_ATTR_FLAGS_ONLY, 0);
      const wxColour colour = wxSystemSettings::GetColour(create ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT);
      pen.m_clrText = QVRGB(colour.Red(), colour.Green(), colour.Blue());
      box->SetPenAttr(box->GetItemDataPtr(i), pen);
    }
    box->Refresh();
  }
}

// Builds the options the boxes describe and tells whether they differ from the last applied ones.
// With testOnly it stops there; otherwise it also stores them for the dialog that owns the
// options.
bool CWndOstrelGridScriptAsOption::Apply(bool testOnly) {
  if (!m_bWhole || !m_pOptions) return false;
  auto code = [this](COMBO c) -> const char* {
    const int sel = m_pCombo[c]->GetSelection();
    return sel < 0 ? nullptr : static_cast<const char*>(m_pCombo[c]->GetItemDataPtr(sel));
  };
  SCRIPTAS_OPTION next = *m_pOptions;
  // Yes counts only while the row is shown, so a data source that cannot use schema names does not
  // get a prefix from a hidden box.
  const bool prefix = m_pCombo[SCHEMA_PREFIX]->GetSelection() == 0 && IsShowItem(m_nCat[3], m_nItem[SCHEMA_PREFIX]);
  const STMTSEP* sep = code(STMTSEP_) ? STMTSEP::FindCD(code(STMTSEP_)) : nullptr;
  const ENDL* endl = code(ENDL_) ? ENDL::FindCD(code(ENDL_)) : nullptr;
  // The prefix is given as a flag at construction, so the object is built anew and the separator,
  // line end and table part are filled in afterwards.
  next = SCRIPTAS_OPTION(m_pOptions->GetDBMS(), SCRIPTAS_SQL_OPTION(), prefix ? SCRIPTAS_SQL_OPTION::SCHEMA_PREFIX : 0);
  next.m_pStmtSep = sep ? sep : &STMTSEP::SemiColon;
  next.m_pEndl = endl ? endl : &ENDL::CRLF;
  // Starting from the current table part keeps the settings that do not apply to this object, or
  // have no selection, as they were.
  next.m_table = m_pOptions->m_table;
  SCRIPTTABLE_OPTION& t = next.m_table;
  if (t.IsValid() && m_pEngine) {
    t.m_bCreateTable = m_pCombo[CREATE_TABLE]->GetSelection() == 0;
    auto place = [&](bool applies, COMBO c, const SCRIPTCONSTRAINT*& out) {
      // Without a selection the former placement stays, rather than being replaced by a lookup of
      // a null code.
      if (applies && code(c)) out = &SCRIPTCONSTRAINT::GetFromCD(code(c));
    };
    place(m_pEngine->IsPrimaryKeyApplicable(), PK, t.m_pPK);
    place(m_pEngine->IsAlternateKeyApplicable(), AK, t.m_pAK);
    place(m_pEngine->IsForeignKeyApplicable(), FK, t.m_pFK);
    place(m_pEngine->IsTableCheckApplicable(), TABLE_CHECK, t.m_pTableCheck);
    place(m_pEngine->IsColumnCheckApplicable(), COLUMN_CHECK, t.m_pColumnCheck);
    if (m_pEngine->IsIndexApplicable() && code(INDEX)) t.m_pIndex = &YESNO::GetFromBool(m_pCombo[INDEX]->GetSelection() == 0);
    if (m_pEngine->IsTriggerApplicable() && code(TRIGGER))
      t.m_pTrigger = &YESNO::GetFromBool(m_pCombo[TRIGGER]->GetSelection() == 0);
    if (m_pEngine->IsTableDropClauseApplicable() && code(DROP_CLAUSE))
      t.m_pDropClause = &TableDropClause::GetFromCD(code(DROP_CLAUSE));
  }
  // The comparison is with the last applied state, which the constructor first takes from the
  // options it is given.
  const SCRIPTTABLE_OPTION& a = m_applied.m_table;
  const bool modified = next.m_pStmtSep != m_applied.m_pStmtSep || next.m_pEndl != m_applied.m_pEndl ||
                        next.IsSchemaPrefix() != m_applied.IsSchemaPrefix() ||
                        (t.IsValid() && (t.m_bCreateTable != a.m_bCreateTable || t.m_pPK != a.m_pPK ||
                                         t.m_pAK != a.m_pAK || t.m_pIndex != a.m_pIndex || t.m_pFK != a.m_pFK ||
                                         t.m_pTableCheck != a.m_pTableCheck || t.m_pColumnCheck != a.m_pColumnCheck ||
                                         t.m_pTrigger != a.m_pTrigger || t.m_pDropClause != a.m_pDropClause));
  if (testOnly) return modified;
  *m_pOptions = next;
  // After this the same selections test as unmodified until a box changes again.
  m_applied = *m_pOptions;
  return modified;
}

// ---- the options dialog ---------------------------------------------------------------------

namespace {
CDialogOstrelScriptAsOption::Runner& OptionRunner() {
  // One runner for the whole process, made on first use.
  static CDialogOstrelScriptAsOption::Runner runner;
  return runner;
}
}  // namespace

// A set runner takes the place of the modal loop for the dialogs that follow; an empty one brings
// ShowModal back.
void CDialogOstrelScriptAsOption::SetRunner(Runner runner) { OptionRunner() = std::move(runner); }

CDialogOstrelScriptAsOption::CDialogOstrelScriptAsOption(COstrelScriptAsEngine* engine, SCRIPTAS_OPTION* options,
                                                         CWndOstrelScriptAs* pane, CDialogOstrelScriptAs* owner)
    : CQVDialogResizeBase(CQVDialog::IDD_GRID_PARENT, owner),
      m_pEngine(engine),
      m_pOptions(options),
      m_pPane(pane),
      m_pOwner(owner) {
  SetTitle(wxString::FromUTF8(QVFormatMessage("%1!s! Script Options", {std::string(DialectOf(engine).GetCD())})));
  SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
  SetSize(FromDIP(wxSize(420, 460)));
  // The grid works on the caller's options directly. It becomes a child of this dialog, which
  // destroys it.
  m_pGrid = new CWndOstrelGridScriptAsOption(options, engine, owner);
  m_pGrid->Create(this, ID_GRID, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxVSCROLL);
  m_pOK = new wxButton(this, wxID_OK, "OK");
  m_pApply = new wxButton(this, wxID_APPLY, "Apply");
  m_pCancel = new wxButton(this, wxID_CANCEL, "Cancel");
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedApply(); }, wxID_APPLY);
  // Ends without calling the grid's Apply, so selections not yet applied are dropped; those
  // applied earlier remain.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!IsBusy()); }, wxID_OK);
  // Apply also needs a change to apply, whereas OK stays available without one.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!IsBusy() && m_pGrid->IsModified()); }, wxID_APPLY);
}

const char* CDialogOstrelScriptAsOption::GetClassKey(std::string& out) const {
  return (out = std::string("ScriptAsOptionsDialog.") + DialectOf(m_pEngine).GetCD()).c_str();
}

bool CDialogOstrelScriptAsOption::IsBusy() const {
  // The same test as for the kind box in the owner: neither the engine nor the pane may be at work
  // while the options change.
  return (m_pEngine && m_pEngine->IsActive()) || (m_pPane && m_pPane->IsExecuting());
}

bool CDialogOstrelScriptAsOption::OnInitDialog() {
  CQVDialogResizeBase::OnInitDialog();
  RecalcView();
  return true;
}

void CDialogOstrelScriptAsOption::RecalcView(int cx, int cy) {
  // A layout request that comes before the buttons exist has nothing to place.
  if (!m_pOK) return;
  const wxSize button = m_pOK->GetBestSize();
  const int gap = FromDIP(7);
  const int bottom = button.y + 2 * gap;
  // With a gap of 7, buttons of 80 by 26 and an area of 420 by 460, bottom is 40 and the grid gets
  // 406 by 413. The lower limit of 0 keeps a very small window from giving a negative size.
  if (m_pGrid) m_pGrid->SetSize(wxRect(gap, gap, std::max(0, cx - 2 * gap), std::max(0, cy - gap - bottom)));
  int x = cx - gap - button.x;
  // Placed from the right edge inwards, so they read OK, Cancel, Apply. In the example above the
  // left edges are 333 for Apply, 246 for Cancel and 159 for OK.
  for (wxButton* b : {m_pApply, m_pCancel, m_pOK}) {
    b->SetSize(wxRect(wxPoint(x, cy - gap - button.y), button));
    x -= gap + button.x;
  }
}

void CDialogOstrelScriptAsOption::OnOK() {
  // Tested again because the button's state is refreshed only by UI updates, and work may have
  // begun since the last one.
  if (IsBusy()) return;
  m_pGrid->AcceptText();
  m_pGrid->Apply(false);
  // EndModal is valid only in a modal loop, and under a runner the dialog may not be in one.
  if (IsModal()) EndModal(wxID_OK);
}

void CDialogOstrelScriptAsOption::OnBnClickedApply() {
  if (IsBusy() || !m_pOptions) return;
  // The copy must be taken before Apply overwrites the options; the owner needs the old values to
  // find out which settings to save.
  const SCRIPTAS_OPTION before = *m_pOptions;
  m_pGrid->Apply(false);
  if (m_pOwner) m_pOwner->OnScriptAsOptionApply(before);
}

int CDialogOstrelScriptAsOption::Run() {
  // The runner's answer counts as the dialog's result: OnOpenScriptAsOptions goes on with wxID_OK
  // and treats other values as a cancel.
  if (OptionRunner()) return OptionRunner()(*this);
  return ShowModal();
}
