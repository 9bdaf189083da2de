// The common shape of the system's vocabularies: each value is one constant
// object with a dense id, a persisted short code and a label. A vocabulary
// class defines its values as one constant-initialised table, so they exist
// before any code of any library runs; the code index is built on first use
// from that table, which makes lookups independent of the order in which the
// static objects of different libraries are constructed. After that first use
// nothing changes, so every thread reads without locking.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tlyvocab {

// Fixed-width columns and hand-edited profiles pad codes with white space on
// the right; leading white space stays part of the code.
constexpr std::string_view TrimTrailing(std::string_view s) {
  size_t n = s.size();
  while (n > 0) {
    char c = s[n - 1];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') break;
    --n;
  }
  return s.substr(0, n);
}
inline std::string_view TrimTrailing(const char* s) {
  return s ? TrimTrailing(std::string_view(s)) : std::string_view();
}

// Codes sorted byte-wise, the first value of a code winning over later ones.
// The entries are untyped, so that the sorted vector and its searches are
// compiled once (tlyvocab.cpp) rather than once per vocabulary in every
// source that uses one.
class CodeIndexBase {
 public:
  using Entry = std::pair<std::string_view, const void*>;
  size_t size() const { return m_v.size(); }
  const std::vector<Entry>& Entries() const { return m_v; }

 protected:
  void AddEntry(std::string_view cd, const void* v);
  const void* FindEntry(std::string_view cd) const;

 private:
  std::vector<Entry> m_v;
};

template <class T>
class CodeIndex : public CodeIndexBase {
 public:
  void Add(std::string_view cd, const T* v) { AddEntry(cd, v); }
  const T* Find(std::string_view cd) const { return static_cast<const T*>(FindEntry(cd)); }
};

}  // namespace tlyvocab

// Base of a vocabulary class T whose values T keeps in `static const T
// s_values[]`, entry i having id i. T may be copied only where its own
// interface says so; callers hold values by reference and compare ids.
template <class T>
class CTlyVocab {
 public:
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  // True when the text, without its trailing white space, is this code.
  bool IsCD(const char* cd) const { return tlyvocab::TrimTrailing(cd) == std::string_view(m_szCD); }

  bool Is(const T& o) const { return m_nID == o.m_nID; }
  bool IsNot(const T& o) const { return m_nID != o.m_nID; }
  // Friends of both operands alike: a member taking T would make C++20's
  // reversed candidate as good a match as the written one.
  friend bool operator==(const T& a, const T& b) { return a.m_nID == b.m_nID; }
  friend bool operator!=(const T& a, const T& b) { return a.m_nID != b.m_nID; }

 protected:
  constexpr CTlyVocab(uint32_t id, const char* cd, const char* label)
      : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  constexpr CTlyVocab(const CTlyVocab&) = default;
  CTlyVocab& operator=(const CTlyVocab&) = default;
  ~CTlyVocab() = default;

  static std::span<const T> Values() { return std::span<const T>(T::s_values); }

  // The value of that code after trailing white space is removed, or null.
  static const T* FindCD(const char* cd) { return Index().Find(tlyvocab::TrimTrailing(cd)); }
  static const T* FindID(uint32_t id) {
    auto v = Values();
    return id < v.size() ? &v[id] : nullptr;
  }
  static const T& FromCD(const char* cd, const T& dflt) {
    const T* p = FindCD(cd);
    return p ? *p : dflt;
  }
  static const T& FromID(uint32_t id, const T& dflt) {
    const T* p = FindID(id);
    return p ? *p : dflt;
  }
  static std::vector<const T*> ValueList() {
    std::vector<const T*> out;
    for (const T& v : Values()) out.push_back(&v);
    return out;
  }
  static const tlyvocab::CodeIndex<T>& Index() {
    static const tlyvocab::CodeIndex<T> index = [] {
      tlyvocab::CodeIndex<T> ix;
      for (const T& v : Values()) ix.Add(v.m_szCD, &v);
      return ix;
    }();
    return index;
  }

  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};
