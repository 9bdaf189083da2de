/*
 * Sorts a link target into address, document, folder or refused, and starts the desktop opener on
 * what is accepted. QVShellOpen classifies the target first, then finds the opener program, then
 * launches it with the accepted argument; a failure at any of these steps is reported as a message
 * and returns -1. Classification sends an absolute path straight to the file checks, decodes a
 * file address into a path for the same checks, and judges other addresses by their scheme and
 * what follows it. The opener's name is shared state behind a mutex.
 */
#include "qvcomu/helpers/qvshellopen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"

namespace {

constexpr const char* kOpenCaption = "Open Link";
constexpr const char* kOpenRoutine = "QVShellOpen";

std::mutex g_openerLock;
std::string g_opener = "xdg-open";

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 0x7F would be
  // where char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The kind stays at its default, Refused, and the argument stays empty. The text in why is a
// format whose %1!s! takes the target.
tagQVOpenTarget Refuse(const std::string& target, const char* why) {
  tagQVOpenTarget out;
  out.m_strReason = QVFormatMessage(why, {target});
  return out;
}

// Files the desktop would run rather than show: scripts, launchers, and the
// programs and installers of other systems (which an emulator would start).
bool IsProgramName(const std::filesystem::path& path) {
  static const std::array<const char*, 22> kinds = {"desktop", "exe", "com", "bat", "cmd", "msi", "scr", "pif",
                                                    "jar",     "appimage", "run", "sh", "bash", "csh", "ksh",
                                                    "zsh",     "py",       "pl",  "rb", "ps1", "vbs", "lnk"};
  // The extension comes with its dot, so a size below 2 means none or a bare trailing dot.
  // "Setup.EXE" gives ".EXE", which is compared as "exe".
  std::string ext = path.extension().string();
  if (ext.size() < 2) return false;
  ext = Lower(ext.substr(1));
  return std::find_if(kinds.begin(), kinds.end(), [&](const char* k) { return ext == k; }) != kinds.end();
}

// The first bytes of a program whatever its name: a script, an ELF or DOS
// program, a launcher.
bool HasProgramContent(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting should the path lead to a pipe, and O_CLOEXEC keeps the
  // descriptor out of any program started meanwhile.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char head[16] = {};
  ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n <= 0) return false;
  // Built from the count read, so a short file is compared by its real bytes. The 16-byte buffer
  // holds the longest marker, "[Desktop Entry]", which has 15.
  std::string h(head, size_t(n));
  return h.rfind("#!", 0) == 0 || h.rfind("\x7f" "ELF", 0) == 0 || h.rfind("MZ", 0) == 0 ||
         h.rfind("[Desktop Entry]", 0) == 0;
}

tagQVOpenTarget ClassifyPath(const std::string& target, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Refuse(target, "The link target '%1!s!' does not exist.");
  std::error_code ec;
  // The name check needs the resolved path: a symbolic link notes.txt that leads to run.sh is
  // judged as run.sh. stat follows links too, so the mode belongs to the same end of the chain.
  std::filesystem::path full = std::filesystem::canonical(path, ec);
  if (ec) return Refuse(target, "The link target '%1!s!' does not exist.");
  tagQVOpenTarget out;
  out.m_strArg = full.string();
  // Folders leave before the execute-bit test, because on a directory those bits mean permission
  // to enter it.
  if (S_ISDIR(st.st_mode)) {
    out.m_kind = QVOpenKind::Folder;
    return out;
  }
  if (!S_ISREG(st.st_mode)) return Refuse(target, "The link target '%1!s!' is not a document or a folder.");
  // One execute bit, whoever it is for, is enough: mode 0644 passes this part and 0744 does not.
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) || IsProgramName(full) || HasProgramContent(full.string()))
    return Refuse(target, "The link target '%1!s!' is a program; only addresses, documents and folders are opened.");
  out.m_kind = QVOpenKind::Document;
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The path of a file address of this machine; false when it names another
// host or is not well formed.
bool FileUrlPath(const std::string& rest, std::string& path) {
  std::string p = rest;
  // "//localhost/tmp/a%20b" yields "/tmp/a b"; "///tmp/a" has an empty host and "/tmp/a" has no
  // host part, and both are accepted. "//server" without a further slash fails.
  if (p.rfind("//", 0) == 0) {
    size_t slash = p.find('/', 2);
    if (slash == std::string::npos) return false;
    std::string host = Lower(p.substr(2, slash - 2));
    if (!host.empty() && host != "localhost") return false;
    p = p.substr(slash);
  }
  if (p.empty() || p[0] != '/') return false;
  path.clear();
  for (size_t i = 0; i < p.size(); ++i) {
    // A bare ? or # ends the path, while %3F and %23 are decoded into it as ordinary characters.
    if (p[i] == '?' || p[i] == '#') break;
    if (p[i] != '%') {
      path += p[i];
      continue;
    }
    if (i + 2 >= p.size()) return false;
    int hi = HexValue(p[i + 1]), lo = HexValue(p[i + 2]);
    // %00 is refused because the path is later passed as a C string, which would end at the zero
    // byte.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    path += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // Empty and relative entries are skipped, so the opener is never taken from the current
    // directory by way of PATH.
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

tagQVOpenTarget QVClassifyOpenTarget(const std::string& target) {
  if (target.empty()) return Refuse(target, "The link has no target.");
  // Read as unsigned, so that the bytes of UTF-8 text above 0x7F do not turn negative and count as
  // control characters.
  for (unsigned char c : target)
    if (c < 0x20 || c == 0x7F) return Refuse(target, "The link target '%1!s!' holds control characters.");
  if (target[0] == '/') return ClassifyPath(target, target);

  size_t colon = target.find(':');
  // A scheme needs at least two characters, so "C:\notes.txt" is not taken for an address. The
  // loop below checks the characters after the first and stops at the first bad one.
  bool scheme = colon != std::string::npos && colon > 1 && std::isalpha(static_cast<unsigned char>(target[0]));
  for (size_t i = 1; scheme && i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(target[i]);
    scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
  }
  if (!scheme) return Refuse(target, "The link target '%1!s!' is not an address, a document or a folder.");
  const std::string name = Lower(target.substr(0, colon));
  const std::string rest = target.substr(colon + 1);
  if (name == "file") {
    std::string path;
    if (!FileUrlPath(rest, path)) return Refuse(target, "The link target '%1!s!' is not a file of this computer.");
    return ClassifyPath(target, path);
  }
  const bool web = name == "http" || name == "https" || name == "ftp";
  const bool hosted = rest.size() > 2 && rest.rfind("//", 0) == 0 && rest[2] != '/';
  if ((web && hosted) || (name == "mailto" && !rest.empty())) {
    tagQVOpenTarget out;
    out.m_kind = QVOpenKind::Address;
    out.m_strArg = target;
    return out;
  }
  return Refuse(target, "The link target '%1!s!' is not a web or mail address.");
}

int32_t QVShellOpen(const std::string& target) {
  tagQVOpenTarget what = QVClassifyOpenTarget(target);
  if (what.m_kind == QVOpenKind::Refused) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, what.m_strReason, kOpenCaption, 0, kOpenRoutine, -1);
    return -1;
  }
  std::string opener = QVGetShellOpener();
  if (opener.find('/') == std::string::npos) {
    opener = FindOnPath(opener);
  }
  if (opener.empty() || ::access(opener.c_str(), X_OK) != 0) {
    // Names the configured opener, since the local copy is empty after a failed PATH search.
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR, QVFormatMessage("The desktop opener '%1!s!' was not found.", {QVGetShellOpener()}), kOpenCaption, 0,
        kOpenRoutine, -1);
    return -1;
  }
  // An argument vector, started without waiting: the opener may run as long
  // as the program it hands the target to.
  const char* argv[] = {opener.c_str(), what.m_strArg.c_str(), nullptr};
  // An asynchronous wxExecute returns the process id, so a positive value says that the opener
  // started, not that it managed to show the target.
  if (wxExecute(argv, wxEXEC_ASYNC) <= 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Failed to start '%1!s!'.", {opener}), kOpenCaption, 0,
                                 kOpenRoutine, -1);
    return -1;
  }
  return 0;
}

void QVSetShellOpener(const std::string& program) {
  std::lock_guard g(g_openerLock);
  g_opener = program;
}

std::string QVGetShellOpener() {
  std::lock_guard g(g_openerLock);
  return g_opener;
}
