#include "platform/eventlog.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace plt {
namespace {
constexpr size_t kMaxText = 16 * 1024;
}  // namespace

SyslogWriter::SyslogWriter(std::string socketPath, int facility) : m_path(std::move(socketPath)), m_facility(facility) {}

SyslogWriter::~SyslogWriter() { Close(); }

bool SyslogWriter::Open(const std::string& source) {
  Close();
  // Daemons read the tag up to the first blank: "Tallymatch x64" would lose
  // the process id to the message. Blanks become dashes.
  m_ident = source;
  for (char& c : m_ident)
    if (c == ' ' || c == '\t') c = '-';
  if (m_path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  Connect();  // a daemon that starts later is reached on the next write
  return true;
}

bool SyslogWriter::Connect() {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, m_path.c_str(), sizeof(addr.sun_path) - 1);
  m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  return m_connected;
}

void SyslogWriter::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_connected = false;
}

int SyslogWriter::SeverityOf(uint16_t type) {
  if (type & EVENTLOG_ERROR_TYPE) return 3;    // LOG_ERR
  if (type & EVENTLOG_WARNING_TYPE) return 4;  // LOG_WARNING
  return 6;                                    // LOG_INFO
}

std::string SyslogWriter::Format(const EventRecord& event) const {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%b %e %H:%M:%S", &tm);
  // Syslog lines have no carriage returns: CR LF becomes LF, a bare CR goes.
  std::string text;
  for (size_t i = 0; i < event.text.size(); ++i) {
    char c = event.text[i];
    if (c == '\r') {
      if (i + 1 < event.text.size() && event.text[i + 1] == '\n') text += '\n', ++i;
      continue;
    }
    text += c;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Syslog daemons keep a few kilobytes of a line and a datagram has a size
  // limit: long texts (SQL) are cut, never in the middle of a character.
  if (text.size() > kMaxText) {
    size_t cut = kMaxText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return "<" + std::to_string(m_facility | SeverityOf(event.type)) + ">" + stamp + " " + m_ident + "[" +
         std::to_string(::getpid()) + "]: " + text;
}

bool SyslogWriter::Write(const EventRecord& event) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  std::string line = Format(event);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!m_connected && !Connect()) {
      // No daemon: dropped, as syslog(3) would drop it.
      if (errno == ENOENT || errno == ECONNREFUSED) return true;
      return false;
    }
    if (::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL) >= 0) return true;
    if (errno != ECONNREFUSED && errno != ENOTCONN) return false;
    // The daemon restarted: connect again once.
    Close();
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
  }
  return true;
}

namespace {
std::mutex g_factoryLock;
EventLogWriterFactory g_factory;
}  // namespace

void SetEventLogWriterFactory(EventLogWriterFactory factory) {
  std::lock_guard g(g_factoryLock);
  g_factory = std::move(factory);
}

std::unique_ptr<EventLogWriter> CreateEventLogWriter() {
  std::lock_guard g(g_factoryLock);
  if (g_factory) return g_factory();
  return std::make_unique<SyslogWriter>();
}

}  // namespace plt
