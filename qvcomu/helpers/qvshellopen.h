// Opening a link's target with the desktop's opener (xdg-open). Only web and
// mail addresses, documents and folders are opened; a target that is a
// program (an executable file, a script, a launcher or an installer of
// another system) is refused, as is anything else. The target reaches the
// opener as its one argument: no shell ever reads it.
#pragma once

#include <cstdint>
#include <string>

enum class QVOpenKind { Refused, Address, Document, Folder };

struct tagQVOpenTarget {
  QVOpenKind m_kind = QVOpenKind::Refused;
  // What the opener gets: the address as written, or the file's or folder's
  // full path with every link resolved.
  std::string m_strArg;
  // Why the target was refused.
  std::string m_strReason;
};

// Addresses: http, https and ftp with a host, mailto, and file addresses of
// this machine (then judged as the file they name). Paths must be absolute.
tagQVOpenTarget QVClassifyOpenTarget(const std::string& target);
// Opens the target without waiting for the opener (on the user-interface
// thread, whose event loop collects the ended opener); 0, or -1 when it is
// refused or the opener cannot be started (reported to the message hub under
// the caption "Open Link").
int32_t QVShellOpen(const std::string& target);
// The opener program, looked up on PATH when it holds no slash ("xdg-open";
// tests put a recorder of their own in its place).
void QVSetShellOpener(const std::string& program);
std::string QVGetShellOpener();
