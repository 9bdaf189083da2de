// Fills message patterns with numbered inserts: "%1!s!", "%2!d!", "%3!I64u!".
// A bare "%1" is a text insert; "%%" is a percent sign; "%n" a line feed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

class QVArg {
 public:
  QVArg(const char* s) : m_v(std::string(s ? s : "")) {}
  QVArg(const std::string& s) : m_v(s) {}
  QVArg(std::string_view s) : m_v(std::string(s)) {}
  QVArg(int v) : m_v(int64_t(v)) {}
  QVArg(long v) : m_v(int64_t(v)) {}
  QVArg(long long v) : m_v(int64_t(v)) {}
  QVArg(unsigned v) : m_v(uint64_t(v)) {}
  QVArg(unsigned long v) : m_v(uint64_t(v)) {}
  QVArg(unsigned long long v) : m_v(uint64_t(v)) {}
  QVArg(double v) : m_v(v) {}
  const std::variant<std::string, int64_t, uint64_t, double>& Value() const { return m_v; }

 private:
  std::variant<std::string, int64_t, uint64_t, double> m_v;
};

// The text of a C string that may be null.
inline std::string QVStr(const char* s) { return s ? s : ""; }

std::string QVFormatMessage(const char* pattern, std::initializer_list<QVArg> args);
inline std::string QVFormatMessage(const std::string& pattern, std::initializer_list<QVArg> args) {
  return QVFormatMessage(pattern.c_str(), args);
}
