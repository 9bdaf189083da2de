/*
 * Turns the engine's window messages into what the editor shows. An XML stage ends in OnXMLEnd,
 * which either shows the XML or starts scripting the chosen kind, whose text is shown by
 * OnScriptEnd. Results and status texts alike go through Show, and the lexer set there doubles as
 * state: LEXER::None turns off saving and running, while LEXER::SQL is a condition for running.
 * Running also depends on AllowExecute, which asks the repository pool about side effects. The
 * engine and the options may be null, so the methods test them before use.
 */
#include "tlymmn/tabs/wndostrelscriptas.h"

#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/workspace/ostrelfcd.h"

void CWndOstrelScriptAs::RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A menu already loadable under this id is kept, and the built-in one is registered only in
    // its absence.
    if (QVLoadPopupMenu(IDR_MENU)) return;
    using S = COstrelSvcEdit;
    QVRegisterMenu(IDR_MENU,
                   QVMenuDef{{0, "Editor",
                              {{EXECSCRIPTCMD::ID_START, "&Start", {}},
                               {EXECSCRIPTCMD::ID_STOP, "&Stop", {}},
                               {0, "", {}},
                               {57634, "&Copy", {}},
                               {57642, "Select &All", {}},
                               {0, "", {}},
                               {0, "&View",
                                {{S::ID_VIEW_LINE_WRAP, "Line Wra&p", {}},
                                 {S::ID_VIEW_LINE_NUMBERS, "L&ine Numbers", {}},
                                 {0, "", {}},
                                 {S::ID_VIEW_WHITE_SPACE, "Show &White Space", {}},
                                 {S::ID_VIEW_LINE_ENDS, "Show &Line Endings", {}}}},
                               {0, "", {}},
                               {ID_OPTIONS, "&Options...", {}},
                               {CWndEditOstrel::ID_FILE_SAVE_AS, "Save As...", {}}}}});
  });
}

CWndOstrelScriptAs::CWndOstrelScriptAs(COstrelExecuteScript* runner, COstrelScriptAsEngine* engine,
                                       SCRIPTAS_OPTION* options, uint32_t flags)
    : Base(runner, flags), m_pOptions(options), m_pEngine(engine), m_pSvcPane(std::make_unique<COstrelSvcPane>(this)) {
  // The menu has to be registered before its id is handed to the base.
  RegisterResources();
  SetMenuID(IDR_MENU);
}

CWndOstrelScriptAs::~CWndOstrelScriptAs() {
  // The order matters: running scripts are stopped first, then the engine's threads are waited
  // for, and only then is the notify window cleared, so no thread is still working for the pane
  // when its members go.
  Base::StopTasksWait();
  if (m_pEngine) {
    m_pEngine->StopThreadsWait();
    m_pEngine->ClearNotifyWindow();
  }
  m_pSvcPane.reset();
  m_pEngine.reset();
}

// ---- running ------------------------------------------------------------------------------

namespace {
COstrelDsPoolRepository* RepositoryPool() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}
}  // namespace

// With updates allowed anything may run. Otherwise the kind must be a select that the repository
// reports as free of side effects; without an engine or a repository pool the answer is no.
bool CWndOstrelScriptAs::AllowExecute() const {
  if (AllowUpdates()) return true;
  if (!m_pEngine) return false;
  const SQLTYPE& sql = m_pEngine->GetScriptAsType().GetSQLType();
  COstrelDsPoolRepository* rep = RepositoryPool();
  return sql.IsSelect() && rep && !rep->HasSideEffect(m_pEngine->GetDs(), m_pEngine->GetObjectType(), sql);
}

// Null stands for the default separator, so a chosen semicolon gives the same result as no options
// or no choice.
const STMTSEP* CWndOstrelScriptAs::GetStmtSep() const {
  if (!m_pOptions || !m_pOptions->m_pStmtSep || m_pOptions->m_pStmtSep == &STMTSEP::SemiColon) return nullptr;
  return m_pOptions->m_pStmtSep;
}

COstrelDsPoolList* CWndOstrelScriptAs::GetExecuteScriptDsPool() {
  COstrelFcd* fcd = m_pEngine ? m_pEngine->GetFcd() : nullptr;
  return fcd ? fcd->GetDsPoolList(int(m_pEngine->GetID())) : nullptr;
}

bool CWndOstrelScriptAs::IsReadOnlySource() const { return m_pEngine && m_pEngine->IsReadOnly(); }

// Also true while the engine works, unlike IsExecuting, which looks at the script run alone.
bool CWndOstrelScriptAs::IsActive() const { return Base::IsActive() || (m_pEngine && m_pEngine->IsActive()); }

intptr_t CWndOstrelScriptAs::OnExecuteScriptBeginW() {
  if (COstrelExecuteScript* runner = GetExecuteScript()) runner->ClearLogDisplay();
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ViewMsgToolWindows();
  return 0;
}

// The return value and the text are separate answers: an empty editor or a missing pool gives
// false with the plain label, because the text explains only a lack of permission.
bool CWndOstrelScriptAs::GetExecuteToolTip(std::string& text) {
  const bool sql = &GetLexer() == &LEXER::SQL;
  const bool allow = AllowExecute();
  const bool can = allow && GetTextLength() > 0 && sql && !IsActive() && GetExecuteScript() && GetExecuteScriptDsPool();
  text = "&Execute Script";
  if (!sql || allow) return can;
  std::string desc;
  COstrelDsPoolRepository* rep = RepositoryPool();
  const SQLTYPE& kind = m_pEngine ? m_pEngine->GetScriptAsType().GetSQLType() : SQLTYPE::None;
  // A described side effect takes precedence over the read-only and no-updates texts: a
  // description "writes log" gives "&Execute Script (writes log)".
  if (m_pEngine && kind.IsSelect() && rep && rep->GetSideEffectDesc(m_pEngine->GetDs(), m_pEngine->GetObjectType(), kind, desc) &&
      !desc.empty())
    text = QVFormatMessage("&Execute Script (%1!s!)", {desc});
  else
    text = IsReadOnlySource() ? "&Execute Script (Read-only)" : "&Execute Script (updates not allowed)";
  return can;
}

// ---- the pane -------------------------------------------------------------------------------

bool CWndOstrelScriptAs::OnUpdateFileSaveAs() {
  // Status texts are shown with LEXER::None, so they cannot be saved as if they were a script.
  return &GetLexer() != &LEXER::None && CWndEditOstrel::OnUpdateFileSaveAs();
}

// Object "Orders" with suffix "INS" gives "Orders_INS", and without a suffix just "Orders". The
// name stays empty without an engine or object name. The returned pointer belongs to `name` and
// lasts only while that string is unchanged.
const char* CWndOstrelScriptAs::GetSaveAsFileName(std::string& name) {
  name.clear();
  if (!m_pEngine) return name.c_str();
  const std::string object = m_pEngine->GetName();
  if (object.empty()) return name.c_str();
  const char* suffix = m_pEngine->GetScriptAsType().GetSuffix();
  name = suffix && *suffix ? QVFormatMessage("%1!s!_%2!s!", {object, std::string(suffix)}) : object;
  ReplaceInvalidCharacters(name, '_');
  return name.c_str();
}

bool CWndOstrelScriptAs::CreateWnd(const wxRect& rect, wxWindow* parent) {
  if (!Create("Title", 0, rect, parent, ID_PANE)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as window", "Create Error", 0,
                                 "CreateOnDemand", -1);
    return false;
  }
  AttachExecuteScript();
  SetReadOnly(true);
  // If the engine already holds the XML, the pane sends itself the end message with result 0,
  // which takes the success path of OnXMLEnd. Otherwise LEXER::None keeps saving and running off
  // until a result is shown.
  if (m_pEngine && m_pOptions && m_pEngine->IsScripted(SCRIPTAS_TYPE::XML, *m_pOptions))
    plt::SendMessage(GetSafeHwnd(), COstrelScriptAsEngine::WM_XML_END, 0, 0);
  else
    SetLexer(LEXER::None);
  return true;
}

void CWndOstrelScriptAs::Show(const std::string& text, const LEXER& lexer) {
  // The editor is writable only while its text is being replaced; every call leaves it read-only
  // again.
  SetReadOnly(false);
  SetLexer(lexer);
  SetNewDocumentTextA(text.c_str(), text.size());
  SetReadOnly(true);
}

// ---- the engine's notifications -------------------------------------------------------------

intptr_t CWndOstrelScriptAs::OnMessage(const plt::Message& msg) {
  using E = COstrelScriptAsEngine;
  switch (msg.message) {
    case E::WM_XML_BEGIN: OnXMLBegin(); return 0;
    case E::WM_XML_END: OnXMLEnd(intptr_t(msg.wParam)); return 0;
    case E::WM_SCRIPT_BEGIN: OnScriptBegin(); return 0;
    case E::WM_SCRIPT_END: OnScriptEnd(intptr_t(msg.wParam)); return 0;
    default: return plt::Window::OnMessage(msg);
  }
}

void CWndOstrelScriptAs::OnXMLBegin() { Show(TEXT_GETTING_DATA, LEXER::None); }

void CWndOstrelScriptAs::OnScriptBegin() { Show(TEXT_SCRIPTING, LEXER::None); }

void CWndOstrelScriptAs::OnXMLEnd(intptr_t result) {
  if (!m_pEngine) return;
  // Narrowing to 32 bits restores the sign of a failure code: 0x80004005 is positive in a 64-bit
  // intptr_t but negative as int32_t.
  const int32_t r = int32_t(result);
  // Negative means failure, and a positive value with bit 0x1000 set means canceled. So 0x1001
  // counts as canceled, while 0 and 1 go on as success.
  if (r < 0 || (r > 0 && (r & 0x1000))) {
    // After a failure or a cancel the stream is dropped and the XML marked as not scripted, so a
    // partial fetch does not pass for a finished one.
    m_pEngine->ClearXMLStream();
    m_pEngine->SetScriptedXML(false);
    Show(r < 0 ? TEXT_FETCH_FAILED : TEXT_FETCH_CANCELED, LEXER::None);
    return;
  }
  const SCRIPTAS_TYPE& kind = m_pEngine->GetScriptAsType();
  // For any other kind the XML is only the input: the pane is blanked and the engine told to
  // script that kind. Without options nothing is started and the pane stays blank.
  if (&kind != &SCRIPTAS_TYPE::XML) {
    Show("", LEXER::None);
    if (m_pOptions) m_pEngine->ScriptAs(kind, *m_pOptions, 0);
    return;
  }
  Show(m_pEngine->GetScriptText(SCRIPTAS_TYPE::XML), LEXER::XML);
}

void CWndOstrelScriptAs::OnScriptEnd(intptr_t result) {
  if (!m_pEngine) return;
  // The result is read as in OnXMLEnd, but a failure or cancel here leaves the fetched XML alone.
  const int32_t r = int32_t(result);
  if (r < 0) {
    Show(TEXT_SCRIPT_FAILED, LEXER::None);
    return;
  }
  if (r > 0 && (r & 0x1000)) {
    Show(TEXT_SCRIPT_CANCELED, LEXER::None);
    return;
  }
  // The kind is asked for now, so the text and its lexer both follow the engine's current kind.
  const SCRIPTAS_TYPE& kind = m_pEngine->GetScriptAsType();
  Show(m_pEngine->GetScriptText(kind), kind.GetLexer());
  // Keywords come from the pool of the engine's side and are set after Show has chosen the lexer.
  // With no pool or no words the text is still shown, just without them.
  if (&GetLexer() == &LEXER::SQL)
    if (COstrelDsPoolList* pool = GetExecuteScriptDsPool())
      if (const char* words = pool->GetKeyWords()) SetKeyWords(words);
}
