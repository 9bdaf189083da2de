// The common shape of the coded values that the repository's "_cd" columns
// hold: each value is one constant object with a dense id, the code stored in
// the repository and a label shown to users. A class keeps its values in one
// constant-initialised table (`static const T s_values[]`, entry i with id i),
// so they exist before any code of any library runs and a lookup never
// depends on the order in which the static objects of different libraries are
// built; after start-up nothing changes, so every thread reads without a lock.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <strings.h>
#include <vector>

namespace ostrelcd {

// Code columns are fixed width (char(8)) and come back padded with blanks:
// white space on the right is dropped, leading blanks stay part of the text.
inline std::string_view Trimmed(const char* cd) {
  std::string_view s = cd ? cd : "";
  size_t end = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace ostrelcd

template <class T>
class COstrelCodedValue {
 public:
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  // The text, without its trailing white space, is this value's code (case counts).
  bool IsCD(const char* cd) const { return ostrelcd::Trimmed(cd) == std::string_view(m_szCD); }

  bool Is(const T& o) const { return m_nID == o.m_nID; }
  bool IsNot(const T& o) const { return m_nID != o.m_nID; }
  // Friends of both operands alike: a member taking T would make C++20's
  // reversed candidate as good a match as the written one.
  friend bool operator==(const T& a, const T& b) { return a.m_nID == b.m_nID; }
  friend bool operator!=(const T& a, const T& b) { return a.m_nID != b.m_nID; }

 protected:
  constexpr COstrelCodedValue(uint32_t id, const char* cd, const char* label) : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  constexpr COstrelCodedValue(const COstrelCodedValue&) = default;
  COstrelCodedValue& operator=(const COstrelCodedValue&) = default;
  ~COstrelCodedValue() = default;

  static std::span<const T> Values() { return std::span<const T>(T::s_values); }
  static std::vector<const T*> ValueList() {
    std::vector<const T*> out;
    for (const T& v : Values()) out.push_back(&v);
    return out;
  }
  // The value of the trimmed code, exactly or ignoring case; the first in id
  // order wins. A class has at most a handful of values, so a walk is the index.
  static const T& FromCD(const char* cd, const T& dflt, bool noCase = false) {
    const std::string_view key = ostrelcd::Trimmed(cd);
    for (const T& v : Values()) {
      const std::string_view code(v.m_szCD);
      if (code.size() != key.size()) continue;
      if (noCase ? strncasecmp(code.data(), key.data(), key.size()) == 0 : code == key) return v;
    }
    return dflt;
  }
  static const T& FromID(uint32_t id, const T& dflt) {
    auto v = Values();
    return id < v.size() ? v[id] : dflt;
  }

  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};
