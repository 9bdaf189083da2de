// The result pane of the script-as dialog: a read-only editor showing what
// the script-as engine makes of one object (its XML form, or the chosen
// kind's SQL), with status texts while the XML form is fetched and while a
// kind is scripted. The shown SQL, or its selection, runs on the engine's
// side through the dialog's script runner. The pane owns the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/dialogs/qvitem.h"
#include "tlymmn/tabs/wndeditostrel.h"
#include "tlymmn/tabs/wndexecutescript.h"

class COstrelScriptAsEngine;
class COstrelSvcPane;
class SCRIPTAS_OPTION;

using WndExecuteScriptAsTYPE = CWndEditOstrel;

class CWndOstrelScriptAs : public MXWndExecuteScript<WndExecuteScriptAsTYPE>,
                           public IQVItemTask,
                           public IQVDialogWnd,
                           public IQVItem,
                           public plt::Window {
 public:
  using Base = MXWndExecuteScript<WndExecuteScriptAsTYPE>;
  static constexpr int ID_PANE = 1446;
  static constexpr uint32_t IDR_MENU = 1446;
  static constexpr int ID_OPTIONS = 2005;
  static constexpr const char* TEXT_GETTING_DATA = "Getting data...";
  static constexpr const char* TEXT_SCRIPTING = "Scripting...";
  static constexpr const char* TEXT_FETCH_CANCELED = "Task was canceled.";
  static constexpr const char* TEXT_SCRIPT_CANCELED = "Task was canceled";
  static constexpr const char* TEXT_FETCH_FAILED = "Error was encountered getting data";
  static constexpr const char* TEXT_SCRIPT_FAILED = "Error was encountered while scripting";

  // engine: owned from now on; options: the dialog's live options.
  CWndOstrelScriptAs(COstrelExecuteScript* runner, COstrelScriptAsEngine* engine, SCRIPTAS_OPTION* options,
                     uint32_t flags);
  ~CWndOstrelScriptAs() override;
  // The pane's menu where the program has none.
  static void RegisterResources();

  COstrelScriptAsEngine* GetEngine() const { return m_pEngine.get(); }
  SCRIPTAS_OPTION* GetOptions() const { return m_pOptions; }

  // ---- running the shown script
  bool AllowExecute() const override;
  const STMTSEP* GetStmtSep() const override;
  COstrelDsPoolList* GetExecuteScriptDsPool() override;
  bool OnPreExecuteScript(const char* routine) override { return (void)routine, true; }
  CQVWndEdit* GetWndScript() override { return this; }
  bool IsReadOnlySource() const override;
  intptr_t OnExecuteScriptBeginW() override;
  intptr_t OnExecuteScriptEnd(intptr_t wParam, intptr_t lParam) override { return (void)wParam, (void)lParam, 0; }
  // Whether Start can run the shown text now, and the text its tooltip reads.
  bool GetExecuteToolTip(std::string& text);

  // ---- the pane
  COstrelSvcPane* GetSvcPane() override { return m_pSvcPane.get(); }
  bool OnUpdateFileSaveAs() override;
  const char* GetSaveAsFileName(std::string& name) override;
  using CWndEditOstrel::GetSaveAsFileName;

  // ---- what the dialog asks of its detail
  bool CreateWnd(const wxRect& rect, wxWindow* parent) override;
  long GetItemOid() override { return 0; }
  bool IsModified() override { return false; }
  long Validate(uint32_t flags) override { return (void)flags, 0; }
  bool IsActive() const override;
  bool IsActive() override { return const_cast<const CWndOstrelScriptAs*>(this)->IsActive(); }
  void StopTasks() override { Base::StopTasks(); }
  void StopTasksWait() override { Base::StopTasksWait(); }
  bool IsExecuting() const { return Base::IsActive(); }

  // ---- the engine's notifications
  intptr_t OnMessage(const plt::Message& msg) override;
  void OnXMLBegin();
  void OnXMLEnd(intptr_t result);
  void OnScriptBegin();
  void OnScriptEnd(intptr_t result);

 private:
  // Shows a text as a new document with its lexer, read-only.
  void Show(const std::string& text, const LEXER& lexer);

  SCRIPTAS_OPTION* m_pOptions;
  std::unique_ptr<COstrelScriptAsEngine> m_pEngine;
  std::unique_ptr<COstrelSvcPane> m_pSvcPane;
};
