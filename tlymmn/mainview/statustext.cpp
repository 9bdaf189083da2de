#include "tlymmn/mainview/statustext.h"

#include "qvcom/base/qvformat.h"

namespace {

constexpr const char* kEllipsis = "...";

// The start of the UTF-8 character that holds byte `pos` (a byte that is
// not a continuation byte counts as a start of its own).
size_t CharStart(const std::string& text, size_t pos) {
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

void AddLine(std::string& out, const char* format, const std::string& value) {
  if (value.empty()) return;
  if (!out.empty()) out += '\n';
  out += QVFormatMessage(format, {value});
}

}  // namespace

std::string FormatRepositoryTooltip(bool connected, const std::string& server, const std::string& database,
                                    const std::string& login) {
  if (!connected) return "Not Connected to Repository";
  std::string out;
  AddLine(out, "Server: %1!s!", server);
  AddLine(out, "Database: %1!s!", database);
  AddLine(out, "Login ID: %1!s!", login);
  return out;
}

std::string FormatNotifyIconTip(const std::string& app, const std::string& scheduler, const std::string& runCmd) {
  std::string out = app;
  if (!scheduler.empty()) out += "\r\n" + scheduler;
  if (!runCmd.empty()) out += "\r\n" + runCmd;
  return out;
}

std::string FitNotifyIconTip(const std::string& text) {
  if (text.size() <= NOTIFY_TIP_MAX) return text;
  // Room for the ellipsis in bytes 124 to 126; a character that would reach
  // into it goes whole.
  const size_t keep = NOTIFY_TIP_MAX - 3;
  std::string out = text.substr(0, CharStart(text, keep));
  out += kEllipsis;
  return out;
}
