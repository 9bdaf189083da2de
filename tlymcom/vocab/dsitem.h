// Entries of a data-source list, and the fixed text buffers in which the
// connection pools cache table types and schema names.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <strings.h>

class DsItem {
 public:
  DsItem(std::string text, int32_t number) : m_strText(std::move(text)), m_nNumber(number) {}
  DsItem(const DsItem&) = default;
  DsItem& operator=(const DsItem&) = default;
  const std::string& GetText() const { return m_strText; }
  int32_t GetNumber() const { return m_nNumber; }
  // Ordered by display name, ignoring case.
  bool operator<(const DsItem& o) const { return strcasecmp(m_strText.c_str(), o.m_strText.c_str()) < 0; }
  bool operator==(const DsItem& o) const {
    return m_nNumber == o.m_nNumber && strcasecmp(m_strText.c_str(), o.m_strText.c_str()) == 0;
  }

 protected:
  void Copy(const DsItem& o) { *this = o; }

 private:
  std::string m_strText;
  int32_t m_nNumber;
};

// A NUL-terminated text of at most N characters.
template <size_t N>
struct tagFixedTextBuf {
  char m_sz[N + 1] = {};
  tagFixedTextBuf() = default;
  // Longer texts are cut to the buffer.
  explicit tagFixedTextBuf(const char* s) {
    if (s) std::memcpy(m_sz, s, strnlen(s, N));
  }
  const char* c_str() const { return m_sz; }
};
template <size_t N>
bool operator<(const tagFixedTextBuf<N>& a, const tagFixedTextBuf<N>& b) {
  return std::strcmp(a.m_sz, b.m_sz) < 0;
}
template <size_t N>
bool operator==(const tagFixedTextBuf<N>& a, const tagFixedTextBuf<N>& b) {
  return std::strcmp(a.m_sz, b.m_sz) == 0;
}

using TABLE_TYPE_BUF = tagFixedTextBuf<60>;
using tagTableCatBuf = tagFixedTextBuf<520>;
using tagTableSchemBuf = tagFixedTextBuf<256>;
