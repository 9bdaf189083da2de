/*
 * Holds the process-wide hooks that can replace Load SQL's file dialog and prompt, all guarded by
 * one mutex.
 */
#include "tlymmn/tabs/wndexecutescript.h"

#include <wx/filedlg.h>

#include <mutex>

namespace {

std::mutex g_loadSqlLock;
LOADSQL::Chooser g_loadSqlChooser;
LOADSQL::Prompt g_loadSqlPrompt;

}  // namespace

void LOADSQL::SetChooser(Chooser chooser) {
  std::lock_guard<std::mutex> lock(g_loadSqlLock);
  g_loadSqlChooser = std::move(chooser);
}

void LOADSQL::SetPrompt(Prompt prompt) {
  std::lock_guard<std::mutex> lock(g_loadSqlLock);
  g_loadSqlPrompt = std::move(prompt);
}

std::string LOADSQL::Choose(wxWindow* owner) {
  Chooser chooser;
  {
    // The hook is copied under the lock but called after it is released, so a long modal dialog
    // does not block SetChooser, and a hook may call SetChooser itself without deadlock.
    std::lock_guard<std::mutex> lock(g_loadSqlLock);
    chooser = g_loadSqlChooser;
  }
  if (chooser) return chooser(owner);
  wxFileDialog dlg(owner, TITLE, "", "", "SQL Files (*.sql)|*.sql|All Files (*.*)|*.*",
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // Cancel gives "", which OnLoadSQL takes as the end of the command.
  if (dlg.ShowModal() != wxID_OK) return {};
  return dlg.GetPath().ToStdString();
}

int LOADSQL::Ask(CQVDialogPrompt& prompt) {
  Prompt ask;
  {
    std::lock_guard<std::mutex> lock(g_loadSqlLock);
    ask = g_loadSqlPrompt;
  }
  return ask ? ask(prompt) : prompt.ShowModal();
}
