// The system event log: events go to syslog with the source name as ident
// (its blanks as dashes) and a severity taken from the event type. Tests and
// special set-ups replace the writer through the factory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plt {

// Event types, numbered as the original event log numbers them.
constexpr uint16_t EVENTLOG_ERROR_TYPE = 0x1;
constexpr uint16_t EVENTLOG_WARNING_TYPE = 0x2;
constexpr uint16_t EVENTLOG_INFORMATION_TYPE = 0x4;

struct EventRecord {
  uint16_t type = EVENTLOG_INFORMATION_TYPE;
  uint16_t category = 0;
  uint32_t eventId = 0;
  std::vector<std::string> strings;  // the inserts, as a viewer would get them
  std::string text;                  // the message with its inserts filled in
};

class EventLogWriter {
 public:
  virtual ~EventLogWriter() = default;
  // Registers the event source; false when the log cannot be reached at all.
  virtual bool Open(const std::string& source) = 0;
  // False when the event could not be written; errno tells why.
  virtual bool Write(const EventRecord& event) = 0;
  virtual void Close() = 0;
};

// Sends each event as one datagram in the format of syslog(3) to the local
// syslog socket. With no daemon listening the event is dropped, as syslog(3)
// drops it; other send failures are reported.
class SyslogWriter : public EventLogWriter {
 public:
  explicit SyslogWriter(std::string socketPath = "/dev/log", int facility = 1 << 3 /* LOG_USER */);
  ~SyslogWriter() override;
  bool Open(const std::string& source) override;
  bool Write(const EventRecord& event) override;
  void Close() override;

  static int SeverityOf(uint16_t type);
  // "<pri>Mmm dd hh:mm:ss ident[pid]: message".
  std::string Format(const EventRecord& event) const;

 private:
  bool Connect();
  std::string m_path;
  int m_facility;
  std::string m_ident;
  int m_fd = -1;
  bool m_connected = false;
};

using EventLogWriterFactory = std::function<std::unique_ptr<EventLogWriter>()>;
// Empty restores the syslog writer.
void SetEventLogWriterFactory(EventLogWriterFactory factory);
std::unique_ptr<EventLogWriter> CreateEventLogWriter();

}  // namespace plt
