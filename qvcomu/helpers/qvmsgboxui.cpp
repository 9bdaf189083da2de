/*
 * Shows a message box description as the toolkit's dialog and logs failed toolkit assertions
 * instead of asking about them. A box raised on the window thread is shown directly; one raised on
 * a worker is queued to the window thread while the worker blocks for the answer. Button sets and
 * results are translated both ways, so callers see just the hub's numbering. Assertions can come
 * from several threads, so their count is atomic and the last text is kept under a lock.
 */
#include "qvcomu/helpers/qvmsgboxui.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/toplevel.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

// The window a box belongs to: the active top-level window of the program,
// else its main window; none while the program has no window yet.
wxWindow* BoxParent() {
  // The active window may be a control inside a frame, so its top-level parent is taken; a hidden
  // one is passed over.
  if (wxWindow* active = wxGetActiveWindow()) {
    if (wxWindow* top = wxGetTopLevelParent(active); top && top->IsShown()) return top;
  }
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return top && top->IsShown() ? top : nullptr;
}

long IconStyle(uint32_t style) {
  // The icon is one value held in these four bits, not a set of flags, so it is compared whole.
  switch (style & 0xF0) {
    case qvmb::MB_ICONERROR: return wxICON_ERROR;
    case qvmb::MB_ICONQUESTION: return wxICON_QUESTION;
    case qvmb::MB_ICONWARNING: return wxICON_WARNING;
    case qvmb::MB_ICONINFORMATION: return wxICON_INFORMATION;
    default: return wxICON_NONE;
  }
}

// The toolkit's dialog offers OK, Cancel, Yes, No and Help: the platform's
// other button sets are shown on those with their own labels.
int ShowOnWindowThread(const plt::MessageBoxParams& box) {
  const uint32_t set = box.style & 0xF;
  const bool second = box.style & qvmb::MB_DEFBUTTON2;
  // Tested only when the second button is not the default, so at most one of the two is true.
  const bool third = !second && (box.style & qvmb::MB_DEFBUTTON3);
  long style = IconStyle(box.style) | wxCENTRE;
  switch (set) {
    case qvmb::MB_OKCANCEL: style |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    case qvmb::MB_ABORTRETRYIGNORE:
    case qvmb::MB_YESNOCANCEL:
      // Abort, Retry and Ignore sit on Yes, No and Cancel in that order, so the second button is
      // No for both sets.
      style |= wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : third ? wxCANCEL_DEFAULT : wxYES_DEFAULT);
      break;
    case qvmb::MB_YESNO: style |= wxYES_NO | (second ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case qvmb::MB_RETRYCANCEL: style |= wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    default: style |= wxOK; break;
  }
  // Without a callback the Help button would have nothing to open, so it is left out.
  const bool help = (box.style & qvmb::MB_HELP) && box.helpCallback;
  if (help) style |= wxHELP;
  // Each round builds a new dialog; only Help leads to another round, every other result returns.
  for (;;) {
    wxMessageDialog dlg(BoxParent(), QVWx(box.text), QVWx(box.caption), style);
    if (set == qvmb::MB_ABORTRETRYIGNORE) dlg.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    if (set == qvmb::MB_RETRYCANCEL) dlg.SetOKCancelLabels("&Retry", wxID_CANCEL);
    const int r = dlg.ShowModal();
    if (r == wxID_HELP && help) {
      // Help opens the help at the box's subject; the question stays.
      box.helpCallback(box.helpID);
      continue;
    }
    switch (set) {
      case qvmb::MB_ABORTRETRYIGNORE:
        return r == wxID_YES ? qvmb::IDABORT : r == wxID_NO ? qvmb::IDRETRY : qvmb::IDIGNORE;
      case qvmb::MB_RETRYCANCEL: return r == wxID_OK ? qvmb::IDRETRY : qvmb::IDCANCEL;
      case qvmb::MB_OKCANCEL: return r == wxID_OK ? qvmb::IDOK : qvmb::IDCANCEL;
      case qvmb::MB_YESNOCANCEL: return r == wxID_YES ? qvmb::IDYES : r == wxID_NO ? qvmb::IDNO : qvmb::IDCANCEL;
      // Closing a Yes/No box is its No.
      case qvmb::MB_YESNO: return r == wxID_YES ? qvmb::IDYES : qvmb::IDNO;
      default: return qvmb::IDOK;
    }
  }
}

std::atomic<uint32_t> g_asserts{0};
std::mutex g_assertLock;
std::string g_lastAssert;
thread_local bool t_inAssert = false;

void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  // An assertion raised while one is being logged is only counted.
  ++g_asserts;
  // The flag is per thread, so an assertion on another thread is still logged in full.
  if (t_inAssert) return;
  t_inAssert = true;
  const std::string text = QVFormatAssert(QVUtf8(file), line, QVUtf8(func), QVUtf8(cond), QVUtf8(msg));
  {
    // The lock covers only the assignment: it is free again before the hub is called, which may
    // take its time or assert itself.
    std::lock_guard g(g_assertLock);
    g_lastAssert = text;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (CQVMsg::Exists()) CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  t_inAssert = false;
}

}  // namespace

int QVShowMessageBoxUI(const plt::MessageBoxParams& box) {
  if (wxThread::IsMain()) return ShowOnWindowThread(box);
  // A worker's question waits for the window thread to show it.
  std::mutex lock;
  std::condition_variable done;
  bool answered = false;
  // The hub's no-prompt answer stands in when there is no application object to queue the question
  // to.
  int answer = CQVMsg::ImputeKey(box.style);
  if (!wxTheApp) return answer;
  // Capturing the locals by reference is sound only because this function waits until answered is
  // set. The window thread must keep handling events meanwhile; if it waited for this worker,
  // neither would go on.
  wxTheApp->CallAfter([&] {
    const int r = ShowOnWindowThread(box);
    std::lock_guard g(lock);
    answer = r;
    answered = true;
    // Notified with the lock held, so the worker cannot return and destroy the condition variable
    // during the call.
    done.notify_all();
  });
  std::unique_lock g(lock);
  done.wait(g, [&] { return answered; });
  return answer;
}

void QVInstallMessageBoxUI() { plt::SetMessageBoxHandler(&QVShowMessageBoxUI); }

std::string QVFormatAssert(const std::string& file, int line, const std::string& func, const std::string& cond,
                           const std::string& msg) {
  std::string text = "Toolkit assertion \"" + cond + "\" failed in " + func + "() at " + file + ":" +
                     std::to_string(line);
  if (!msg.empty()) text += ": " + msg;
  return text;
}

void QVInstallAssertLog() { wxSetAssertHandler(&LogAssert); }

uint32_t QVGetAssertCount() { return g_asserts.load(); }

std::string QVGetLastAssert() {
  std::lock_guard g(g_assertLock);
  return g_lastAssert;
}
