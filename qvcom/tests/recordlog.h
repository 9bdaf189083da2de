// A sink that keeps what it receives, for tests of the logging paths.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/report/qvlog.h"

class CRecordLog : public CQVLog {
 public:
  // The meaning of level depends on kind: a level or type code for most, the SQLSTATE for "diag",
  // empty where the call has none. Only "msg" sets flags.
  struct Line {
    std::string kind;  // "log", "header", "footer", "msg", "diag", "blank", ...
    std::string level;
    std::string text;
    uint32_t flags = 0;
  };

  int32_t Log(const LOGTYPE& level, const char* text) override {
    // The one entry that is filtered here: a level that does not pass leaves no line, yet the call
    // still returns 0.
    if (IsPassFilter(level)) Add({"log", level.GetCD(), text ? text : ""});
    return 0;
  }
  int32_t LogBlank(const LOGTYPE& level) override { return Add({"blank", level.GetCD(), ""}); }
  int32_t LogHeader(const char* text) override { return Add({"header", "", text ? text : ""}); }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override {
    return Add({"footer", level.GetCD(), text ? text : ""});
  }
  int32_t LogMsg(const char* sqlState, int32_t, const char* text, int16_t, const DBMSTYPE*, const char*,
                 const char* context) override {
    // Text and context share one field, split by a bar: "bad" with "t1" is kept as "bad|t1", with
    // a null context as "bad|".
    return Add({"diag", sqlState ? sqlState : "", std::string(text ? text : "") + "|" + (context ? context : "")});
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char*, uint32_t flags, const char*, int32_t) override {
    return Add({"msg", type.GetCD(), text ? text : "", flags});
  }
  int32_t ClearLogEntry() override { return Add({"clearentry", "", ""}); }
  int32_t ClearLogDisplay() override { return Add({"cleardisplay", "", ""}); }
  int32_t LogEnd(int32_t) override { return Add({"end", "", ""}); }
  using CQVLog::IsPassFilter;

  std::vector<Line> Lines() const {
    std::lock_guard g(m_lock);
    return m_lines;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    // Reads a copy through Lines, which locks; holding m_lock here as well would deadlock.
    for (const auto& l : Lines()) v.push_back(l.text);
    return v;
  }
  size_t Count() const {
    std::lock_guard g(m_lock);
    return m_lines.size();
  }

 private:
  // Returns 0 so that the overrides can record and report success in one statement.
  int32_t Add(Line l) {
    std::lock_guard g(m_lock);
    m_lines.push_back(std::move(l));
    return 0;
  }
  // Mutable because the const readers lock it too.
  mutable std::mutex m_lock;
  std::vector<Line> m_lines;
};
