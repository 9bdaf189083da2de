// Date-time holder, timestamp conversion, typed equality of bound values,
// blank tests and trimming, NULL contents of bound fields, scope guard.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "qvcom/base/qvcharset.h"

// A local broken-down time and the last text made of it.
class CQVDateTime {
 public:
  CQVDateTime();
  explicit CQVDateTime(time_t t);
  // strftime conversion letter and optional modifier ('E' or 'O'), in the
  // user's default locale.
  const char* GetText(char letter, char modifier = 0);
  const std::tm& GetTm() const { return m_tm; }

 private:
  std::tm m_tm{};
  std::string m_strText;
};

// Status codes of the timestamp conversion.
constexpr int32_t QV_S_OK = 0;
constexpr int32_t QV_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t QV_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
// The local time value of an ODBC timestamp: QV_E_FAIL for fields out of
// range, QV_E_INVALIDARG when the local-time conversion fails.
int32_t TIMESTAMP_STRUCT_to_CTime(const TIMESTAMP_STRUCT& ts, time_t& out);

// Equality of bound values with their length/indicators (-1 is NULL).
// Flags: 0x1 trim trailing white space, 0x2 empty text is NULL, 0x4 a negative
// 16-bit value is NULL.
bool IsEqual(int16_t a, int16_t b, SQLLEN indA, SQLLEN indB, uint32_t flags);
bool IsEqual(const char* a, const char* b);
bool IsEqual(const char* a, const char* b, SQLLEN indA, SQLLEN indB, uint32_t flags);
bool IsEqual(const TIMESTAMP_STRUCT& a, const TIMESTAMP_STRUCT& b, SQLLEN indA, SQLLEN indB, uint32_t flags);

// Spaces (0x20) only.
bool IsBlank(const char* s, size_t len);
bool IsBlank(const char* s);
char* rtrim(char* s);
char* ltrim(char* s);
char* Str(char* dst, const char* src, size_t len, bool trim);

// The content a bound field holds while its value is NULL.
inline void SetFieldDataNull(char* p) {
  if (p) *p = 0;
}
inline void SetFieldDataNull(ushort* p) {
  if (p) *p = 0;
}
inline void SetFieldDataNull(char& v) { v = 0; }
inline void SetFieldDataNull(short& v) { v = 0; }
inline void SetFieldDataNull(unsigned short& v) { v = 0; }
inline void SetFieldDataNull(int& v) { v = 0; }
inline void SetFieldDataNull(unsigned int& v) { v = 0; }
inline void SetFieldDataNull(long& v) { v = 0; }
inline void SetFieldDataNull(unsigned long& v) { v = 0; }
inline void SetFieldDataNull(long long& v) { v = 0; }
inline void SetFieldDataNull(unsigned long long& v) { v = 0; }
inline void SetFieldDataNull(double& v) { v = 0; }
void SetFieldDataNull(DATE_STRUCT& v);
void SetFieldDataNull(TIMESTAMP_STRUCT& v);
inline void SetFieldDataNull(void*) {}

// Runs its callable once when it goes out of scope.
class CQVScopeGuard {
 public:
  explicit CQVScopeGuard(std::function<void()> f) : m_f(std::move(f)) {}
  ~CQVScopeGuard() {
    if (m_f) m_f();
  }
  CQVScopeGuard(const CQVScopeGuard&) = delete;
  CQVScopeGuard& operator=(const CQVScopeGuard&) = delete;

 private:
  std::function<void()> m_f;
};
