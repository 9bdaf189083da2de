// Word streams over text in memory, for values compared word by word: two
// values are equal when their words are, however the words are spaced.
#pragma once

#include <cstddef>
#include <type_traits>

#include "qvcom/base/qvcharset.h"
#include "qvcom/report/qvmsg.h"
#include "tlympt/qvtextbase.h"

// One word: a pointer into the caller's text and a length; valid only while
// that text is.
template <class T>
class TextToken {
 public:
  TextToken() = default;
  TextToken(const TextToken&) = default;
  TextToken& operator=(const TextToken& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  void Copy(const TextToken& o) {
    m_pText = o.m_pText;
    m_nLength = o.m_nLength;
  }
  void Set(const T* text, size_t length) {
    m_pText = text;
    m_nLength = length;
  }
  void Clear() { Set(nullptr, 0); }
  const T* GetText() const { return m_pText; }
  operator const T*() const { return m_pText; }
  size_t GetLength() const { return m_nLength; }

  int Compare(const TextToken& o, bool bCaseSensitive) const {
    if (m_nLength == o.m_nLength) return m_nLength == 0 ? 0 : CompareN(o, m_nLength, bCaseSensitive);
    if (m_nLength == 0) return -1;
    if (o.m_nLength == 0) return 1;
    size_t n = m_nLength < o.m_nLength ? m_nLength : o.m_nLength;
    int r = CompareN(o, n, bCaseSensitive);
    if (r) return r;
    return m_nLength < o.m_nLength ? -1 : 1;
  }

 private:
  // Compares n units position by position; words may hold any character, so
  // no terminator stops the comparison early.
  int CompareN(const TextToken& o, size_t n, bool bCaseSensitive) const {
    using U = std::make_unsigned_t<T>;
    for (size_t i = 0; i < n; ++i) {
      U x = static_cast<U>(bCaseSensitive ? m_pText[i] : CharSet<T>::tolower(m_pText[i]));
      U y = static_cast<U>(bCaseSensitive ? o.m_pText[i] : CharSet<T>::tolower(o.m_pText[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    return 0;
  }

  const T* m_pText = nullptr;
  size_t m_nLength = 0;
};

template <class T>
class CQVTextT : public virtual CQVTextBaseT<T> {
 public:
  CQVTextT(const T* text, size_t length) : CQVStreamT<T>(), CQVTextBaseT<T>(text, length) {}
  CQVTextT(const CQVTextT& o) : CQVStreamT<T>(o), CQVTextBaseT<T>(o) {}
  CQVTextT& operator=(const CQVTextT& o) {
    if (this != &o) CQVTextBaseT<T>::operator=(o);
    return *this;
  }
  ~CQVTextT() override = default;

  // 0 a word was read, 1 no word is left, -1 the text is not open.
  long GetCompareToken(TextToken<T>& tok) {
    tok.Clear();
    if (!this->IsOpen()) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Text stream is not open", "Get Token", 0, "GetCompareToken", 0);
      return -1;
    }
    bool end = false;
    bool complete = false;
    size_t length = 0;
    const T* start = nullptr;
    uint32_t state = this->GetState();
    T c = this->GetChar(end);
    while (!end && !complete) {
      switch (state) {
        case 1:  // in a word
          if (IsSeparator(c)) {
            this->UngetChar();
            state = 2;
            complete = true;
          } else {
            ++length;
          }
          break;
        default:  // 0 at the start, 2 between words
          if (!IsSeparator(c)) {
            start = this->GetCurPos() - 1;
            length = 1;
            state = 1;
          } else {
            state = 2;
          }
          break;
      }
      if (!complete) c = this->GetChar(end);
    }
    this->SetState(state);
    tok.Set(length ? start : nullptr, length);
    return length ? 0 : 1;
  }

  // Only ASCII blanks and control characters separate words; every other
  // character, punctuation and every unit of a non-ASCII character included,
  // belongs to a word.
  static bool IsSeparator(T c) { return static_cast<std::make_unsigned_t<T>>(c) <= 0x20; }
};

using CQVTextA = CQVTextT<char>;
using CQVTextW = CQVTextT<ushort>;
