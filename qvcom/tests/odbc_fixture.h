// Helpers of the ODBC layer's tests: a fresh SQLite file and a sink that
// records what the hub logs.
#pragma once

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"

namespace odbctest {

struct TempFile {
  std::string path;
  TempFile() {
    char tmpl[] = "/tmp/tlyodbcXXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    // mkstemp serves only to obtain a unique name: its empty file is removed again, and path is
    // that name with ".db" added, a file this constructor does not create.
    unlink(tmpl);
    path = std::string(tmpl) + ".db";
  }
  ~TempFile() {
    // A rollback journal may lie beside the database, so both names are removed. unlink on a name
    // that does not exist just fails, and the result is ignored.
    unlink(path.c_str());
    unlink((path + "-journal").c_str());
  }
  std::string Conn() const { return "Driver=SQLite3;Database=" + path; }
};

// One shape for three kinds of entry: "log" fills level and text, "diag" text, state, native and
// rc, "msg" level, text, caption and rc. Fields a kind does not fill keep their defaults.
struct Record {
  std::string kind;  // "log", "diag", "msg"
  std::string level;
  std::string text;
  std::string state;
  int32_t native = 0;
  int rc = 0;
  std::string caption;
};

// Records every line and message the hub routes to its sinks.
class CaptureLog : public CQVLog {
 public:
  // The hub is given this object's own address, so the destructor has to take it out again before
  // the records go.
  CaptureLog() { CQVMsg::Get().AddLog(this); }
  ~CaptureLog() override { CQVMsg::Get().RemoveLog(this); }

  int32_t Log(const LOGTYPE& level, const char* text) override {
    Record r;
    r.kind = "log";
    r.level = level.GetCD();
    r.text = text ? text : "";
    Add(r);
    return 0;
  }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char* state, int32_t native, const char* text, int16_t rc, const DBMSTYPE*, const char*,
                 const char*) override {
    Record r;
    r.kind = "diag";
    r.text = text ? text : "";
    r.state = state ? state : "";
    r.native = native;
    r.rc = rc;
    Add(r);
    return 0;
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char*,
                 int32_t rc) override {
    Record r;
    r.kind = "msg";
    r.level = type.GetCD();
    r.text = text ? text : "";
    r.caption = caption ? caption : "";
    r.rc = rc;
    Add(r);
    return 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;

  // Empties the list as it returns it: a second call yields only what arrived in between, and Has
  // and Dump no longer see what was taken.
  std::vector<Record> Take() {
    std::lock_guard g(m_lock);
    std::vector<Record> out;
    out.swap(m_records);
    return out;
  }
  // The kind must match exactly, the text only as a case-sensitive part; an empty text matches any
  // record of that kind.
  bool Has(const std::string& kind, const std::string& text) {
    std::lock_guard g(m_lock);
    for (const auto& r : m_records)
      if (r.kind == kind && r.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Dump() {
    std::lock_guard g(m_lock);
    std::string s;
    for (const auto& r : m_records) s += r.kind + "/" + r.level + "/" + r.state + ": " + r.text + "\n";
    return s;
  }

 private:
  void Add(const Record& r) {
    // Takes the lock itself, so a caller must not already hold it: std::mutex is not recursive.
    std::lock_guard g(m_lock);
    m_records.push_back(r);
  }
  std::mutex m_lock;
  std::vector<Record> m_records;
};

}  // namespace odbctest
