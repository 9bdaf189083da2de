#pragma once
// The one sink tests capture what the message hub (or a log chain under test)
// was told with: every call is kept as a record, in order, with whatever the
// call carried. Header-only, because it is built on the library's sink
// interface and the rest of the test support does not link the library.
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvcom/report/qvmsg.h"

namespace tlytest {

struct LogRecord {
  // "log", "blank", "header", "footer", "diag" (a driver's diagnostic), "msg"
  // (a message), "clearentry", "cleardisplay", "end".
  std::string kind;
  // Severity: the line's level, a message's log type, a diagnostic's level from
  // its return code; STATUS for a header, the clears and the end.
  const LOGTYPE* level = &LOGTYPE::STATUS;
  // The level's code, a message type's code, or a diagnostic's SQLSTATE.
  std::string code;
  std::string text;
  std::string caption;
  std::string routine;
  std::string context;  // a diagnostic's context
  int32_t native = 0;   // a diagnostic's native error
  int32_t rc = 0;       // a diagnostic's or a message's return code
  uint32_t flags = 0;   // a message's flags
};

// A sink the test adds where it belongs (a chain, a worker, the hub); see
// HubCapture for one that is on the hub for its whole life.
class LogCapture : public CQVLog {
 public:
  LogCapture() = default;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines honour the sink's filter, as a real sink's do.
  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (!IsPassFilter(level)) return 0;
    return Add(Rec("log", &level, level.GetCD(), text));
  }
  int32_t LogBlank(const LOGTYPE& level) override { return Add(Rec("blank", &level, level.GetCD())); }
  int32_t LogHeader(const char* text) override {
    return Add(Rec("header", &LOGTYPE::STATUS, LOGTYPE::STATUS.GetCD(), text));
  }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override {
    return Add(Rec("footer", &level, level.GetCD(), text));
  }
  int32_t LogMsg(const char* sqlState, int32_t native, const char* text, int16_t rc, const DBMSTYPE*,
                 const char* routine, const char* context) override {
    LogRecord r = Rec("diag", &LOGTYPE::GetFromSQLReturn(rc), Str(sqlState), text);
    r.routine = Str(routine);
    r.context = Str(context);
    r.native = native;
    r.rc = rc;
    return Add(std::move(r));
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override {
    LogRecord r = Rec("msg", &type.GetLogType(), type.GetCD(), text);
    r.caption = Str(caption);
    r.routine = Str(routine);
    r.rc = rc;
    r.flags = flags;
    return Add(std::move(r));
  }
  int32_t ClearLogEntry() override { return Add(Rec("clearentry")); }
  int32_t ClearLogDisplay() override { return Add(Rec("cleardisplay")); }
  int32_t LogEnd(int32_t result) override {
    LogRecord r = Rec("end");
    r.rc = result;
    return Add(std::move(r));
  }
  using CQVLog::IsPassFilter;
  using CQVLog::Log;
  using CQVLog::LogFooter;

  std::vector<LogRecord> Records() const {
    std::lock_guard g(m_lock);
    return m_records;
  }
  // The records so far, which are then forgotten.
  std::vector<LogRecord> Take() {
    std::lock_guard g(m_lock);
    std::vector<LogRecord> out;
    out.swap(m_records);
    return out;
  }
  void Clear() { Take(); }
  size_t Count() const {
    std::lock_guard g(m_lock);
    return m_records.size();
  }
  // The records that carry text: every kind but blank lines, clears and the end.
  std::vector<LogRecord> Items() const {
    std::vector<LogRecord> out;
    for (const LogRecord& r : Records())
      if (r.kind != "blank" && r.kind != "clearentry" && r.kind != "cleardisplay" && r.kind != "end")
        out.push_back(r);
    return out;
  }
  // Records of one severity that carry text.
  size_t Count(const LOGTYPE& level) const {
    size_t n = 0;
    for (const LogRecord& r : Items()) n += r.level->Is(level);
    return n;
  }
  // The texts of the records of the given kinds (of every kind when none is
  // given, blank lines as empty texts), in order.
  std::vector<std::string> Texts(std::initializer_list<const char*> kinds = {}) const {
    std::vector<std::string> out;
    for (const LogRecord& r : Records())
      if (Wanted(r, kinds)) out.push_back(r.text);
    return out;
  }
  // Whether a record of the given kinds (of any kind when none is given)
  // holds `part` in its text or caption.
  bool Has(const std::string& part, std::initializer_list<const char*> kinds = {}) const {
    for (const LogRecord& r : Records())
      if (Wanted(r, kinds) && (r.text.find(part) != std::string::npos || r.caption.find(part) != std::string::npos))
        return true;
    return false;
  }
  bool Has(const char* kind, const std::string& part) const { return Has(part, {kind}); }
  // A message (text or title) holding `part`; a line or diagnostic holding it.
  bool HasMsg(const std::string& part) const { return Has(part, {"msg"}); }
  bool HasLog(const std::string& part) const { return Has(part, {"log", "diag"}); }
  // Every record on a line of its own, for failure messages.
  std::string Dump() const {
    std::string s;
    for (const LogRecord& r : Records()) s += r.kind + "/" + r.code + ": " + r.text + "\n";
    return s;
  }

 private:
  static std::string Str(const char* s) { return s ? s : ""; }
  static LogRecord Rec(const char* kind, const LOGTYPE* level = &LOGTYPE::STATUS, std::string code = "",
                       const char* text = nullptr) {
    LogRecord r;
    r.kind = kind;
    r.level = level;
    r.code = std::move(code);
    r.text = Str(text);
    return r;
  }
  static bool Wanted(const LogRecord& r, std::initializer_list<const char*> kinds) {
    if (kinds.size() == 0) return true;
    for (const char* k : kinds)
      if (r.kind == k) return true;
    return false;
  }
  int32_t Add(LogRecord r) {
    std::lock_guard g(m_lock);
    m_records.push_back(std::move(r));
    return 0;
  }

  mutable std::mutex m_lock;
  std::vector<LogRecord> m_records;
};

// A capture sink on the message hub for the life of the object. -> and * reach
// the sink too, the form some tests are written in.
class HubCapture : public LogCapture {
 public:
  HubCapture() { CQVMsg::Get().AddLog(this); }
  ~HubCapture() override { CQVMsg::Get().RemoveLog(this); }
  LogCapture& operator*() { return *this; }
  LogCapture* operator->() { return this; }
};

// A sink on the message hub for the life of the object that takes every line
// and keeps none: for tests that walk millions of values the readers refuse,
// where only a quiet hub matters and keeping each line would cost the run.
class HubSilence : public CQVNullLog {
 public:
  HubSilence() { CQVMsg::Get().AddLog(this); }
  ~HubSilence() override { CQVMsg::Get().RemoveLog(this); }
  HubSilence(const HubSilence&) = delete;
  HubSilence& operator=(const HubSilence&) = delete;
};

// Every test starts with a clean hub: lines an earlier test logged while no
// sink was attached never reach this test's captures. Registered once per test
// binary that captures the hub.
class CleanHubListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (CQVMsg::Exists()) CQVMsg::Get().ClearPendingLog();
  }
};
inline const bool kCleanHubListenerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanHubListener);
  return true;
}();

}  // namespace tlytest
