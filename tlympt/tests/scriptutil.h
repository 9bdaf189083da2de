// Helpers shared by the script-reader tests: conversions between the two text
// widths, and the shared capture of what the message hub was told.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "testsupport/logcapture.h"
#include "qvcom/base/qvutf.h"
#include "tlympt/qvsqltext.h"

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
