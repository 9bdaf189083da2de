/*
 * Turns a program setting into a full path and starts it with an argument vector. ResolveProgram
 * takes an absolute path as it is and looks a bare name up on PATH; each refusal gives an empty
 * path with a reason, which RunProgram reports as a warning. ChooseProgram asks the user through a
 * file dialog, unless a chooser has been set, which is shared by the threads under a lock.
 */
#include "tlymmn/mainview/programrun.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"

namespace {

std::mutex g_chooserLock;
ProgramChooser g_chooser;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed because a folder can have execute permission too.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  const std::string dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
  // The last entry has no colon after it: for "/usr/bin:/bin" start goes 0, 9, 14, and 14 is past
  // the length of 13, which ends the loop.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    // Relative PATH entries would make the result depend on the current folder.
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = dir + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::string Reason(const char* format, const std::string& setting) { return QVFormatMessage(format, {setting}); }

}  // namespace

std::string ResolveProgram(const std::string& setting, std::string& reason) {
  reason.clear();
  if (setting.empty()) {
    reason = "No program is set.";
    return {};
  }
  // The bytes are taken unsigned, so the bytes of UTF-8 letters from 0x80 up do not count as below
  // 0x20.
  for (unsigned char c : setting)
    if (c < 0x20 || c == 0x7F) {
      reason = Reason("The program '%1!s!' holds control characters.", setting);
      return {};
    }
  if (setting[0] == '/') {
    if (IsExecutableFile(setting)) return setting;
    reason = Reason("'%1!s!' is not an executable program file.", setting);
    return {};
  }
  if (setting.find('/') != std::string::npos) {
    reason = Reason("The program '%1!s!' must be given by its full path.", setting);
    return {};
  }
  std::string found = FindOnPath(setting);
  if (found.empty()) reason = Reason("The program '%1!s!' was not found.", setting);
  return found;
}

int32_t RunProgram(const std::string& setting, const std::vector<std::string>& args, const char* caption) {
  std::string reason;
  const std::string program = ResolveProgram(setting, reason);
  if (program.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, reason, caption, 0, "RunProgram", -1);
    return -1;
  }
  // The vector only borrows the characters of program and args, which both outlive the call; the
  // null entry marks its end.
  std::vector<const char*> argv;
  argv.push_back(program.c_str());
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  // The toolkit collects the ended child from its event loop.
  if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, Reason("Failed to start '%1!s!'.", program), caption, 0,
                                 "RunProgram", -1);
    return -1;
  }
  return 0;
}

void SetProgramChooser(ProgramChooser chooser) {
  std::lock_guard g(g_chooserLock);
  g_chooser = std::move(chooser);
}

std::string ChooseProgram(const std::string& file) {
  {
    std::lock_guard g(g_chooserLock);
    // The chooser runs with the lock held, so it must not call SetProgramChooser or ChooseProgram
    // itself. The dialog below opens after the lock is released.
    if (g_chooser) return g_chooser(file);
  }
  wxFileDialog dlg(nullptr, wxString::FromUTF8("Open With"), "/usr/bin", wxEmptyString, "*",
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return {};
  return dlg.GetPath().utf8_string();
}
