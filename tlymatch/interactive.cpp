#include "tlymatch/interactive.h"

#include <pthread.h>
#include <signal.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/profile.h"
#include "qvcom/base/qvlocale.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvmsgboxui.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/embeddeddb.h"
#include "tlymatch/windowsession.h"
#include "tlymcom/app/ostrelapp.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/app/ostrelrunloop.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/appversion.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/mainframe/mainframe.h"

namespace tlyapp {

namespace {

constexpr const char* kWindowOption = "--window";
constexpr const char* kStartCaption = "Interactive Start";

// SIGTERM and SIGINT: held back from the process's start until the window
// can take them, so that an early one closes the application too.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// The application object of an interactive start.
class CWindowApp : public COstrelApp {
 public:
  CWindowApp(std::string cmdLine, CConsoleLog& console) : m_strCmdLine(std::move(cmdLine)), m_console(console) {}

  static CWindowApp* Get() { return dynamic_cast<CWindowApp*>(wxTheApp); }

  bool InitInstance() override;
  int ExitInstance() override;
  bool OnIdle(long count) override {
    if (CQVWinApp::OnIdle(count)) return true;
    return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->OnIdle(count);
  }
  bool IsAppBusy() const override { return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsClosing(); }
  // The busy indicator of the status bar follows the busy state.
  bool SetBusy(bool busy, uint32_t flags) override {
    const bool changed = COstrelApp::SetBusy(busy, flags);
    if (CMainFrame* frame = m_session.GetFrame(); changed && frame) frame->RefreshBusyIndicator();
    return changed;
  }

  void ExitWithCode(int32_t code) override {
    SetExitCode(code);
    if (CMainFrame* frame = m_session.GetFrame()) frame->OnExitApp();
  }
  void ConnectRepository(int32_t, bool) override;
  // An interactive start has no run commands.
  void RunNextCommand(int32_t) override {}
  int32_t RunCommandTask(void*) override { return -1; }
  void OnCommandTaskEnd(int32_t) override {}
  void NextRunCommand() override {}
  void NextRunTask() override {}
  bool AllowRepositoryChange() override {
    return !COstrelAppFcd::Exists() || COstrelAppFcd::Get()->AllowRepositoryChange();
  }
  // The open comparison roots close before the repository under them goes:
  // a change reopens them afterwards, a disconnect forgets them.
  void OnRepositoryChanging() override {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnRepositoryChanging();
  }
  void OnRepositoryChanged() override {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnRepositoryChanged();
  }
  void OnRepositoryDisconnecting() override {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnRepositoryDisconnecting();
  }

  // SIGTERM and SIGINT end the program as its Exit command does, also
  // while schedules would keep the window in the tray.
  // A modal dialog runs a loop of its own, which Exit does not end: the
  // innermost is cancelled first, and the signal is taken again once its
  // loop has returned.
  static void OnStopSignal(int) {
    CWindowApp* app = Get();
    if (!app) return;
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
      if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal()) {
        dialog->EndModal(wxID_CANCEL);
        app->CallAfter([] { OnStopSignal(0); });
        return;
      }
    if (CMainFrame* frame = app->m_session.GetFrame()) frame->OnExitApp();
  }

 private:
  bool FailStart(int32_t code) {
    SetExitCode(code);
    return false;
  }

  std::string m_strCmdLine;
  CConsoleLog& m_console;
  // The main window and what it works over.
  CWindowSession m_session;
};

bool CWindowApp::InitInstance() {
  const tagAppVersion v = GetAppVersion();
  SetVersion(std::to_string(v.m_nMajor) + "." + std::to_string(v.m_nMinor) + "." + std::to_string(v.m_nBuild));
  // Posted messages are pumped from the toolkit's loop from here on.
  COstrelApp::InitInstance();
  // The message hub, with the terminal's log that main() gave it. Its
  // questions, errors and information show as the toolkit's dialog (a start
  // in no-prompt mode still answers them itself).
  CQVMsg::Get();
  QVInstallMessageBoxUI();
  // Only command-line runs write to the event log: none is attached here.
  auto* cmdLine = new COstrelCmdLine(m_strCmdLine.c_str());
  if (!cmdLine->IsValidProfile()) return FailStart(-1);
  plt::SetAppProfileName(cmdLine->GetProfileName());

  SetSignalHandler(SIGTERM, &CWindowApp::OnStopSignal);
  SetSignalHandler(SIGINT, &CWindowApp::OnStopSignal);
  const sigset_t stops = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);

  SetProgressNA();
  // A start minimized asks no questions, unless a command the user runs
  // does.
  SetNoPrompt(cmdLine->IsNoPrompt());
  // The window has no message pane yet: the status lines of the start go to
  // the terminal.
  m_session.SetConsole(&m_console);
  if (!m_session.Open()) return FailStart(-1);
  SetTopWindow(m_session.GetFrame());
  // On a first start the repository is made while the window shows; the
  // workspace opens once it is connected.
  m_session.ConnectRepository();
  CQVMsg::Get().ProcessLastMessage("InitInstance", nullptr);
  return true;
}

void CWindowApp::ConnectRepository(int32_t, bool) { m_session.ConnectRepository(); }

int CWindowApp::ExitInstance() {
  m_session.Close();
  // No window is left to own a box.
  plt::SetMessageBoxHandler(nullptr);
  COstrelAppFcd::DestroyInstance();
  COstrelComFcd::DestroyInstance();
  COstrelCmdLine::DestroyInstance();
  return COstrelApp::ExitInstance();
}

}  // namespace

int RunInteractive(const std::vector<std::string>& args, CConsoleLog& console) {
  std::vector<std::string> cmdArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == kWindowOption) continue;
    if ((a == "-p" || a == "--profile") && i + 1 < args.size()) {
      // A name that cannot be a profile stops the start: another profile
      // would show another repository unnoticed.
      if (!COstrelCmdLine::CheckProfileName(args[i + 1])) return COstrelRunLoop::ToProcessStatus(-1);
      cmdArgs.insert(cmdArgs.end(), {"-p", args[++i]});
    } else if (a == "-m") {
      // Started minimized: the window waits in the tray.
      cmdArgs.push_back(a);
    } else {
      Fail("Unknown argument '" + a + "' (the window takes -p PROFILE and -m only)", kStartCaption);
      return COstrelRunLoop::ToProcessStatus(-1);
    }
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string display = x11 && *x11 ? x11 : wayland && *wayland ? wayland : "";
  if (display.empty()) {
    Fail("No display to show the window on (DISPLAY is not set); without a window, run tasks with -r",
         kStartCaption);
    return COstrelRunLoop::ToProcessStatus(-1);
  }
  const sigset_t stops = StopSignals();
  sigset_t oldMask;
  pthread_sigmask(SIG_BLOCK, &stops, &oldMask);
  // The terminal is the window's log: each line is written when it is made.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  wxApp::SetInstance(new CWindowApp(COstrelCmdLine::JoinArguments(cmdArgs), console));
  // The toolkit sees the program's name only: every argument is ours.
  char name[] = "tlymatch";
  char* argv[] = {name, nullptr};
  int argc = 1;
  // Until the toolkit runs its complaints go to standard error: a message
  // box needs the display that may be missing.
  wxLog::SetActiveTarget(new wxLogStderr);
  // A failed toolkit assertion is logged, never asked about: its dialog
  // would stop the program on a question a user cannot answer.
  QVInstallAssertLog();
  if (!wxEntryStart(argc, argv)) {
    wxEntryCleanup();
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    Fail("The window system could not be started on display '" + display + "'", kStartCaption);
    return COstrelRunLoop::ToProcessStatus(-1);
  }
  delete wxLog::SetActiveTarget(nullptr);
  // Numbers and text keep the program's own locale whatever the toolkit set.
  QVSetProcessLocale();
  if (wxTheApp->CallOnInit()) wxTheApp->OnRun();
  const int code = wxTheApp->OnExit();
  wxEntryCleanup();
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return COstrelRunLoop::ToProcessStatus(code);
}

}  // namespace tlyapp
