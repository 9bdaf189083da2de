// Running the SQL of a pane's editor: Execute Script (F5), Execute Selection
// (Shift+F5 or Ctrl+F5) and Stop (Ctrl+Break) on any pane class T that is a
// window with an editor. The statements run on the script executor's worker;
// the executor's begin and end messages bracket the run on the pane, whose
// controls are disabled meanwhile.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/msgqueue.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcomu/controls/qvwndactive.h"
#include "qvcomu/dialogs/qvdialogprompt.h"
#include "qvcomu/editor/qvwndedit.h"
#include "tlymmn/script/ostrelexecutescript.h"

class COstrelDsPoolList;

// What the execute commands read and how their menu texts go: kept apart
// from the template so that every pane shares one copy.
struct EXECSCRIPTCMD {
  static constexpr int ID_START = 110;
  static constexpr int ID_EXECUTE_SELECTION = 2255;
  static constexpr int ID_EXECUTE_SELECTION_CTRL = 2050;
  static constexpr int ID_EXECUTE_SELECTION_SHIFT = 2051;
  static constexpr int ID_STOP = 600;
  static constexpr int ID_STOP_ALT = 1780;
  static constexpr int ID_LOAD_SQL = 2261;
  // Construction flag: updates are allowed.
  static constexpr uint32_t FLAG_ALLOW_UPDATES = 0x20000;

  // The command's text: "&Execute Script" or "Execute Selection", with
  // "(Read-only)" for a read-only data source or "(updates not allowed)"
  // when execution is not allowed, and the accelerator in a menu bar.
  static std::string Text(int id, bool sqlLexer, bool allowExecute, bool readOnlySource, bool inMenuBar) {
    const bool selection = id != ID_START;
    std::string text = selection ? "Execute Selection" : "&Execute Script";
    if (sqlLexer && !allowExecute) text += readOnlySource ? " (Read-only)" : " (updates not allowed)";
    if (inMenuBar || selection)
      text += selection ? (id == ID_EXECUTE_SELECTION_SHIFT ? "\tShift+F5" : "\tCtrl+F5") : "\tF5";
    return text;
  }
};

// Load SQL's file dialog and its prompt, replaceable where no one can
// answer a modal dialog. The chooser returns the chosen path or "" for
// Cancel; the prompt returns wxID_OK to go on.
struct LOADSQL {
  using Chooser = std::function<std::string(wxWindow* owner)>;
  using Prompt = std::function<int(CQVDialogPrompt& prompt)>;
  static constexpr const char* TITLE = "Load SQL";
  static constexpr const char* MESSAGE =
      "Load SQL reads sql statements from script file and executes each statement after reading the statement. "
      "Load SQL file:\n\n%1!s!";
  static void SetChooser(Chooser chooser);
  static void SetPrompt(Prompt prompt);
  static std::string Choose(wxWindow* owner);
  static int Ask(CQVDialogPrompt& prompt);
  // "Load SQL (Read-only)", "Load SQL..." or "Load SQL (updates not allowed)",
  // with the accelerator in a menu bar.
  static std::string Text(bool readOnlySource, bool allowUpdates, bool inMenuBar) {
    std::string text = readOnlySource ? "Load SQL (Read-only)" : allowUpdates ? "Load SQL..." : "Load SQL (updates not allowed)";
    if (inMenuBar) text += "\tCtrl+L";
    return text;
  }
};

template <class T>
class MXWndExecuteScript : public T, public IQVWndActive {
 public:
  template <class... Args>
  explicit MXWndExecuteScript(COstrelExecuteScript* executor, uint32_t flags = 0, Args&&... args)
      : T(std::forward<Args>(args)...),
        m_pExecuteScript(executor),
        m_bAllowUpdates((flags & EXECSCRIPTCMD::FLAG_ALLOW_UPDATES) != 0),
        m_sink(*this) {
    T::Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnScriptExec(); }, EXECSCRIPTCMD::ID_START);
    T::Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateScriptExec(e); }, EXECSCRIPTCMD::ID_START);
    for (int id : {EXECSCRIPTCMD::ID_EXECUTE_SELECTION, EXECSCRIPTCMD::ID_EXECUTE_SELECTION_CTRL,
                   EXECSCRIPTCMD::ID_EXECUTE_SELECTION_SHIFT}) {
      T::Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnScriptExecSelection(); }, id);
      T::Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateScriptExec(e); }, id);
    }
    T::Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLoadSQL(); }, EXECSCRIPTCMD::ID_LOAD_SQL);
    T::Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateLoadSQL(e); }, EXECSCRIPTCMD::ID_LOAD_SQL);
    for (int id : {EXECSCRIPTCMD::ID_STOP, EXECSCRIPTCMD::ID_STOP_ALT}) {
      T::Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnScriptStop(); }, id);
      T::Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsActive()); }, id);
    }
  }
  ~MXWndExecuteScript() override {
    if (m_pExecuteScript) {
      StopTasksWait();
      m_pExecuteScript->SetNotifyWindow(nullptr);
    }
  }

  COstrelExecuteScript* GetExecuteScript() const { return m_pExecuteScript; }

  // ---- what a pane fills
  virtual bool AllowUpdates() const { return m_bAllowUpdates; }
  virtual bool AllowExecute() const = 0;
  virtual const STMTSEP* GetStmtSep() const = 0;
  virtual COstrelDsPoolList* GetExecuteScriptDsPool() = 0;
  // False refuses the run; the routine names the command for its message.
  virtual bool OnPreExecuteScript(const char* routine) = 0;
  virtual CQVWndEdit* GetWndScript() = 0;
  // The pane's source may be busy otherwise (a node being set).
  virtual bool IsSetActive() const { return false; }
  // Whether the data source to run on is read-only.
  virtual bool IsReadOnlySource() const { return false; }
  // The pane's own controls while a run holds it.
  virtual void EnableScriptControls(bool enable) { (void)enable; }
  virtual void OnBusyBegin() {}
  virtual void OnBusyEnd(intptr_t wParam, intptr_t lParam) {
    (void)wParam;
    (void)lParam;
  }

  // The executor reports to this pane from now on; called once the window exists.
  void AttachExecuteScript() {
    if (m_pExecuteScript) m_pExecuteScript->SetNotifyWindow(&m_sink);
  }

  bool IsActive() const override { return m_pExecuteScript && m_pExecuteScript->IsRunning(); }

  bool IsEnableScriptExec(bool selection) {
    CQVWndEdit* edit = GetWndScript();
    if (!edit || &edit->GetLexer() != &LEXER::SQL) return false;
    if (!m_pExecuteScript || !GetExecuteScriptDsPool() || !AllowExecute()) return false;
    if (IsActive() || IsSetActive()) return false;
    return selection ? edit->HasSelection() : !edit->IsEmpty();
  }

  void OnScriptExec() { Execute(false, "OnScriptExec"); }
  void OnScriptExecSelection() { Execute(true, "OnScriptExecSelection"); }
  void OnScriptStop() {
    if (IsActive()) m_pExecuteScript->Stop(0);
  }
  void StopTasks() { OnScriptStop(); }
  void StopTasksWait() {
    if (m_pExecuteScript) m_pExecuteScript->StopThreadsWait();
  }

  // The side whose prompt setting Load SQL uses ("LoadSQLScript0" or "1").
  virtual int GetLoadSQLSide() const { return 0; }

  bool IsEnableLoadSQL() {
    return !IsReadOnlySource() && AllowUpdates() && m_pExecuteScript && GetExecuteScriptDsPool() && !IsActive() &&
           !IsSetActive();
  }
  // Runs a script file statement by statement as it is read; the file is not
  // shown. Unless switched off, a prompt names the file first. A run that
  // may not update is read-only whichever way it was asked for.
  void OnLoadSQL() {
    if (!m_pExecuteScript || !GetExecuteScriptDsPool() || IsActive() || IsSetActive()) return;
    const std::string path = LOADSQL::Choose(this);
    if (path.empty()) return;
    const std::string entry = "LoadSQLScript" + std::to_string(GetLoadSQLSide());
    if (plt::AppProfile().GetInt("Prompt", entry, 1) == 1) {
      CQVDialogPrompt prompt(LOADSQL::TITLE, QVFormatMessage(LOADSQL::MESSAGE, {path}).c_str(), 0, "LoadSQL",
                             "Prompt", entry.c_str(), this);
      if (LOADSQL::Ask(prompt) != wxID_OK) return;
    }
    AttachExecuteScript();
    m_pExecuteScript->ExecuteScript(path.c_str(), GetExecuteScriptDsPool(),
                                    COstrelExecuteScript::ScriptFile |
                                        (AllowUpdates() ? 0 : COstrelExecuteScript::NoUpdates),
                                    GetStmtSep());
  }
  void OnUpdateLoadSQL(wxUpdateUIEvent& e) {
    e.Enable(IsEnableLoadSQL());
    e.SetText(LOADSQL::Text(IsReadOnlySource(), AllowUpdates(), false));
  }

  // Adds Execute Selection after Execute Script while text is selected.
  void InsertExecuteSelection(wxMenu* menu) {
    CQVWndEdit* edit = GetWndScript();
    if (!menu || !edit || !edit->HasSelection() || menu->FindItem(EXECSCRIPTCMD::ID_EXECUTE_SELECTION)) return;
    size_t pos = 0;
    menu->FindChildItem(EXECSCRIPTCMD::ID_START, &pos);
    const bool found = menu->FindItem(EXECSCRIPTCMD::ID_START) != nullptr;
    menu->Insert(found ? pos + 1 : menu->GetMenuItemCount(), EXECSCRIPTCMD::ID_EXECUTE_SELECTION,
                 ScriptExecText(EXECSCRIPTCMD::ID_EXECUTE_SELECTION, false));
  }

  std::string ScriptExecText(int id, bool inMenuBar) {
    CQVWndEdit* edit = GetWndScript();
    return EXECSCRIPTCMD::Text(id, edit && &edit->GetLexer() == &LEXER::SQL, AllowExecute(), IsReadOnlySource(),
                               inMenuBar);
  }

  // The worker is about to run: the pane takes the busy state, then the
  // worker is released.
  virtual intptr_t OnExecuteScriptBeginW() {
    EnableScriptControls(false);
    OnBusyBegin();
    return 0;
  }
  virtual intptr_t OnExecuteScriptEnd(intptr_t wParam, intptr_t lParam) {
    OnBusyEnd(wParam, lParam);
    EnableScriptControls(true);
    return 0;
  }

 protected:
  void OnUpdateScriptExec(wxUpdateUIEvent& e) {
    const bool selection = e.GetId() != EXECSCRIPTCMD::ID_START;
    e.Enable(IsEnableScriptExec(selection));
    e.SetText(ScriptExecText(e.GetId(), false));
  }

 private:
  void Execute(bool selection, const char* routine) {
    if (!IsEnableScriptExec(selection)) return;
    if (!OnPreExecuteScript(routine)) {
      CQVMsg::Get().ProcessLastMessage(routine, static_cast<wxWindow*>(this));
      return;
    }
    CQVWndEdit* edit = GetWndScript();
    std::string text;
    if (selection)
      edit->GetSelectedText(text);
    else
      edit->GetText(text);
    AttachExecuteScript();
    m_pExecuteScript->ExecuteScript(text.c_str(), GetExecuteScriptDsPool(),
                                    AllowUpdates() ? 0 : COstrelExecuteScript::NoUpdates, GetStmtSep());
  }

  // The executor's messages, answered on the window thread.
  class CSink : public plt::Window {
   public:
    explicit CSink(MXWndExecuteScript& pane) : m_pane(pane) {}
    intptr_t OnMessage(const plt::Message& msg) override {
      if (msg.message == COstrelExecuteScript::WM_EXECUTE_BEGIN) {
        if (IQVNotifyHolder::HandlerBegin(msg)) {
          m_pane.OnExecuteScriptBeginW();
          IQVNotifyHolder::HandlerEnd(msg);
        }
        return 0;
      }
      if (msg.message == COstrelExecuteScript::WM_EXECUTE_END)
        return m_pane.OnExecuteScriptEnd(static_cast<intptr_t>(msg.wParam), static_cast<intptr_t>(msg.lParam));
      return 0;
    }

   private:
    MXWndExecuteScript& m_pane;
  };

  COstrelExecuteScript* m_pExecuteScript;
  bool m_bAllowUpdates;
  CSink m_sink;
};
