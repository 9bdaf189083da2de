// One token of SQL script text: the characters exactly as read and their kind.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "qvcom/base/qvcharset.h"
#include "tlympt/sqlvocab.h"

template <class T>
class CQVSQLStreamT;

template <class T>
class SQLToken {
 public:
  using String = std::basic_string<T>;

  SQLToken() = default;
  SQLToken(const T* text, const SQLTOKEN_TYPE& type) : m_pType(&type) {
    if (text) m_sText = text;
  }
  SQLToken(const SQLToken&) = default;
  SQLToken(SQLToken&&) noexcept = default;
  SQLToken& operator=(const SQLToken& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  SQLToken& operator=(SQLToken&&) noexcept = default;
  ~SQLToken() = default;

  void Copy(const SQLToken& o) {
    m_sText = o.m_sText;
    m_pType = o.m_pType;
    m_bLineStart = o.m_bLineStart;
  }
  void Clear() {
    m_sText.clear();
    m_pType = &SQLTOKEN_TYPE::NONE;
    m_bLineStart = false;
  }

  const T* GetText() const { return m_sText.c_str(); }
  operator const T*() const { return m_sText.c_str(); }
  const String& GetString() const { return m_sText; }
  size_t GetLength() const { return m_sText.size(); }
  const SQLTOKEN_TYPE& GetType() const { return m_pType ? *m_pType : SQLTOKEN_TYPE::NONE; }

  bool Is(const SQLTOKEN_TYPE& type) const { return GetType().GetID() == type.GetID(); }
  bool IsNot(const SQLTOKEN_TYPE& type) const { return !Is(type); }
  // Text equal to the word, ignoring case.
  bool Is(const T* word) const { return EqualsNoCase(m_sText, word); }
  bool IsNot(const T* word) const { return !Is(word); }
  // A SYMBOL token that is the given keyword.
  bool IsWord(const T* word) const { return Is(SQLTOKEN_TYPE::SYMBOL) && Is(word); }

  bool IsCompare() const { return GetType().IsCompare(); }
  bool IsCaseSensitive() const { return GetType().IsCaseSensitive(); }

  // True for the first token of its line other than blanks (set by the tokenizer).
  bool IsAtLineStart() const { return m_bLineStart; }

  // Kinds first (by id), then the texts: exactly when asked or when the kind
  // is case-sensitive (quoted strings), else ignoring case.
  int Compare(const SQLToken& o, bool bCaseSensitive) const {
    uint32_t a = GetType().GetID(), b = o.GetType().GetID();
    if (a != b) return a < b ? -1 : 1;
    return CompareText(m_sText, o.m_sText, bCaseSensitive || IsCaseSensitive());
  }

  // Length-aware comparison of two texts as unsigned code units.
  static int CompareText(const String& a, const String& b, bool bCaseSensitive) {
    using U = std::make_unsigned_t<T>;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      U x = static_cast<U>(a[i]), y = static_cast<U>(b[i]);
      if (!bCaseSensitive) {
        x = static_cast<U>(CharSet<T>::tolower(a[i]));
        y = static_cast<U>(CharSet<T>::tolower(b[i]));
      }
      if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  static bool EqualsNoCase(const String& text, const T* word) {
    if (!word) return text.empty();
    size_t n = CharSet<T>::GetLength(word);
    return n == text.size() && CharSet<T>::_tcsnicmp_t(text.c_str(), word, n) == 0;
  }

 private:
  friend class CQVSQLStreamT<T>;
  String m_sText;
  const SQLTOKEN_TYPE* m_pType = &SQLTOKEN_TYPE::NONE;
  bool m_bLineStart = false;
};
