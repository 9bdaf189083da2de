// Helpers shared by the script-reader tests: a sink that records what the
// message hub was told, and conversions between the two text widths.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"
#include "tlympt/qvsqltext.h"

struct CapturedMsg {
  std::string text;
  std::string caption;
  std::string routine;
};

class MsgCapture : public CQVLog {
 public:
  MsgCapture() { CQVMsg::Get().AddLog(this); }
  ~MsgCapture() override { CQVMsg::Get().RemoveLog(this); }

  int32_t Log(const LOGTYPE& level, const char* text) override {
    m_logs.push_back(text ? text : "");
    return 0;
  }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char*, int32_t, const char* text, int16_t, const DBMSTYPE*, const char*,
                 const char*) override {
    m_logs.push_back(text ? text : "");
    return 0;
  }
  int32_t LogMsg(const MSGTYPE&, const char* text, const char* caption, uint32_t, const char* routine,
                 int32_t) override {
    m_msgs.push_back({text ? text : "", caption ? caption : "", routine ? routine : ""});
    return 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogFooter;

  bool HasMsg(const std::string& text) const {
    for (const auto& m : m_msgs)
      if (m.text.find(text) != std::string::npos || m.caption.find(text) != std::string::npos) return true;
    return false;
  }
  bool HasLog(const std::string& text) const {
    for (const auto& l : m_logs)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  bool Empty() const { return m_msgs.empty() && m_logs.empty(); }

  std::vector<CapturedMsg> m_msgs;
  std::vector<std::string> m_logs;
};

using WString = std::basic_string<ushort>;

inline WString W(const std::string& s) {
  std::u16string u = qvutf::Utf8ToUtf16Lenient(s.data(), s.size());
  return WString(u.begin(), u.end());
}
inline std::string A(const WString& s) {
  return qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(s.data()), s.size());
}
inline std::string A(const std::string& s) { return s; }

// Text of the test's own width from UTF-8.
template <class T>
std::basic_string<T> Txt(const std::string& s);
template <>
inline std::string Txt<char>(const std::string& s) {
  return s;
}
template <>
inline WString Txt<ushort>(const std::string& s) {
  return W(s);
}

// The tokens of a text, concatenated, must give the text back exactly.
template <class T>
bool TokensRebuild(const std::basic_string<T>& text) {
  CQVSQLTextT<T> s(text.c_str(), text.size());
  std::basic_string<T> joined;
  SQLToken<T> t;
  while (s.GetToken(t) == 0) joined += t.GetString();
  return joined == text;
}

struct SplitStmt {
  std::string text;
  long rc;
  bool empty;
};

// Every statement GetNextStmt gives, up to and including the one that ends
// the input.
template <class T>
std::vector<SplitStmt> SplitAll(const std::basic_string<T>& text, const DBMSTYPE& dbms,
                                const STMTSEP* sep = nullptr) {
  CQVSQLTextT<T> s(text.c_str(), text.size());
  std::vector<SplitStmt> out;
  SQLStmtT<T> stmt;
  for (int guard = 0; guard < 10000; ++guard) {
    long rc = s.GetNextStmt(stmt, dbms, sep);
    out.push_back({A(stmt.GetTextString()), rc, stmt.IsEmpty()});
    if (rc != 0) break;
  }
  return out;
}

// The non-empty statements only, as the script runner sends them.
template <class T>
std::vector<std::string> Statements(const std::basic_string<T>& text, const DBMSTYPE& dbms,
                                    const STMTSEP* sep = nullptr) {
  std::vector<std::string> out;
  for (const auto& s : SplitAll<T>(text, dbms, sep))
    if (!s.empty) out.push_back(s.text);
  return out;
}
