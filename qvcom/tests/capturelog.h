// A sink that keeps what it is given, so tests can see what was reported.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"

// Kept in a namespace of its own: other test files of the same binary have
// capture sinks of their own.
namespace apptest {

class CaptureLog : public CQVLog {
 public:
  struct Item {
    const LOGTYPE* level;
    std::string text;
    std::string caption;
    std::string routine;
  };
  int32_t Log(const LOGTYPE& level, const char* text) override {
    std::lock_guard g(m_lock);
    m_items.push_back({&level, text ? text : "", "", ""});
    return 0;
  }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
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
  size_t Count(const LOGTYPE& level) {
    std::lock_guard g(m_lock);
    size_t n = 0;
    for (auto& i : m_items) n += i.level->Is(level);
    return n;
  }

 private:
  std::mutex m_lock;
  std::vector<Item> m_items;
};

// Adds a capture sink to the hub for the life of a test.
class HubCapture {
 public:
  HubCapture() { CQVMsg::Get().AddLog(&m_log); }
  ~HubCapture() { CQVMsg::Get().RemoveLog(&m_log); }
  CaptureLog& operator*() { return m_log; }
  CaptureLog* operator->() { return &m_log; }

 private:
  CaptureLog m_log;
};

}  // namespace apptest
