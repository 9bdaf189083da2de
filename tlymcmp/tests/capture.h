// What the hub was told during a test: messages and log lines, each with its
// level, title and routine.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"

namespace cmptest {

// Collects what the message hub reports so that a test can check it afterwards. An instance adds
// itself to the hub when built and removes itself when destroyed, so it records only during its
// own lifetime. The recording overrides append to one list under a mutex, and readers work on a
// copy taken under the same mutex.
class Capture : public CQVLog {
 public:
  struct Item {
    // Points at the level object passed in rather than copying it, so that object must outlive the
    // item.
    const LOGTYPE* level;
    std::string text;
    std::string caption;
    std::string routine;
  };
  Capture() { CQVMsg::Get().AddLog(this); }
  ~Capture() override { CQVMsg::Get().RemoveLog(this); }

  int32_t Log(const LOGTYPE& level, const char* text) override {
    std::lock_guard g(m_lock);
    m_items.push_back({&level, text ? text : "", "", ""});
    return 0;
  }
  int32_t LogBlank(const LOGTYPE& level) override {
    std::lock_guard g(m_lock);
    // The marker in routine lets Texts() tell a blank line from a message whose text is empty.
    m_items.push_back({&level, "", "", "(blank)"});
    return 0;
  }
  int32_t LogHeader(const char* text) override { return Log(LOGTYPE::STATUS, text); }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override { return Log(level, text); }
  int32_t LogMsg(const char*, int32_t, const char* text, int16_t rc, const DBMSTYPE*, const char*,
                 const char*) override {
    return Log(LOGTYPE::GetFromSQLReturn(rc), text);
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char* routine,
                 int32_t) override {
    std::lock_guard g(m_lock);
    m_items.push_back({&type.GetLogType(), text ? text : "", caption ? caption : "", routine ? routine : ""});
    return 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;

  std::vector<Item> Items() {
    std::lock_guard g(m_lock);
    return m_items;
  }
  // The texts of everything but blank lines, in order.
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    // Items() takes and releases m_lock itself; holding the lock here as well would deadlock.
    for (auto& i : Items())
      if (i.routine != "(blank)") t.push_back(i.text);
    return t;
  }
  void Clear() {
    std::lock_guard g(m_lock);
    m_items.clear();
  }

 private:
  std::mutex m_lock;
  std::vector<Item> m_items;
};

}  // namespace cmptest
