// Search expressions built from a view's search box: the target, the typed
// text split into words, and the columns to search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"

struct tagSearchWord {
  std::string m_strWord;
  bool m_bExcluded = false;  // written with a leading "~": rows containing it are filtered out

  tagSearchWord() = default;
  tagSearchWord(std::string word, bool excluded) : m_strWord(std::move(word)), m_bExcluded(excluded) {}
  void Copy(const tagSearchWord& o) { *this = o; }
  bool operator==(const tagSearchWord& o) const { return m_bExcluded == o.m_bExcluded && m_strWord == o.m_strWord; }
  bool operator!=(const tagSearchWord& o) const { return !(*this == o); }
  void Clear() {
    m_strWord.clear();
    m_bExcluded = false;
  }
  bool IsEmpty() const { return m_strWord.empty(); }
};

class SEARCHTEXT_ANC {
 public:
  SEARCHTEXT_ANC() = default;
  SEARCHTEXT_ANC(const SEARCHTARGET& target, const std::string& text);
  SEARCHTEXT_ANC(const SEARCHTEXT_ANC&) = default;
  SEARCHTEXT_ANC& operator=(const SEARCHTEXT_ANC&) = default;
  void Copy(const SEARCHTEXT_ANC& o) { *this = o; }

  virtual bool IsEffective() const = 0;
  // True when the newer search can only let through rows this one let through.
  virtual bool IsCumulative(const SEARCHTEXT_ANC& newer) const { return IsCumulativeWords(newer); }

  void Clear();
  const std::string& GetText() const { return m_strText; }
  bool HasText() const { return !m_vWords.empty(); }
  const std::vector<tagSearchWord>& GetWords() const { return m_vWords; }
  const SEARCHTARGET* GetTarget() const { return m_pTarget; }
  bool HasExcludedWord() const;
  // Whether the target searches the given side (0 or 1).
  bool CoversSide(uint32_t side) const;

  // Words are matched in lower case; cell texts are lowered the same way.
  // Only ASCII letters change, so multibyte characters stay intact.
  static void ToLower(std::string& s);

 protected:
  ~SEARCHTEXT_ANC() = default;
  void Init() { m_nPos = m_nLen = 0; }
  // The next byte and the position advanced; 0 and the end flag at the end.
  char GetChar(bool& end);
  void UngetChar() {
    if (m_nPos > 0) --m_nPos;
  }
  // 0 when a word was read into `word`, 1 when the text has no more words.
  int GetToken(tagSearchWord& word);
  bool IsCumulativeWords(const SEARCHTEXT_ANC& newer) const;
  bool SameWords(const SEARCHTEXT_ANC& o) const;

  const SEARCHTARGET* m_pTarget = &SEARCHTARGET::ResultSet;
  std::vector<tagSearchWord> m_vWords;
  std::string m_strText;
  uint64_t m_nLen = 0;
  uint32_t m_nPos = 0;
};

// Over the result rows of a data comparison: one column list per side.
class SEARCHTEXT_CMP : public SEARCHTEXT_ANC {
 public:
  SEARCHTEXT_CMP() = default;
  SEARCHTEXT_CMP(const SEARCHTARGET& target, const std::vector<uint32_t>& cols0, const std::vector<uint32_t>& cols1,
                 const std::string& text)
      : SEARCHTEXT_ANC(target, text), m_aCols{cols0, cols1} {}
  SEARCHTEXT_CMP(const SEARCHTEXT_CMP&) = default;
  SEARCHTEXT_CMP& operator=(const SEARCHTEXT_CMP&) = default;
  void Copy(const SEARCHTEXT_CMP& o) { *this = o; }
  void Clear() {
    SEARCHTEXT_ANC::Clear();
    ClearColumns();
  }
  void ClearColumns() {
    m_aCols[0].clear();
    m_aCols[1].clear();
  }
  const std::vector<uint32_t>& GetColumns(uint32_t side) const { return m_aCols[side ? 1 : 0]; }

  bool operator==(const SEARCHTEXT_CMP& o) const;
  bool operator!=(const SEARCHTEXT_CMP& o) const { return !(*this == o); }
  bool IsEffective() const override;
  bool IsCumulative(const SEARCHTEXT_ANC& newer) const override;

 protected:
  void Init() {}

 private:
  std::vector<uint32_t> m_aCols[2];
};

// Over the items of a comparison tree: one list of item columns.
class SEARCHTEXT_ITEMS : public SEARCHTEXT_ANC {
 public:
  SEARCHTEXT_ITEMS() = default;
  SEARCHTEXT_ITEMS(const SEARCHTARGET& target, const std::vector<uint32_t>& cols, const std::string& text)
      : SEARCHTEXT_ANC(target, text), m_vCols(cols) {}
  SEARCHTEXT_ITEMS(const SEARCHTEXT_ITEMS&) = default;
  SEARCHTEXT_ITEMS& operator=(const SEARCHTEXT_ITEMS&) = default;
  void Copy(const SEARCHTEXT_ITEMS& o) { *this = o; }
  void Clear() {
    SEARCHTEXT_ANC::Clear();
    ClearColumns();
  }
  void ClearColumns() { m_vCols.clear(); }
  const std::vector<uint32_t>& GetColumns() const { return m_vCols; }

  bool operator==(const SEARCHTEXT_ITEMS& o) const;
  bool operator!=(const SEARCHTEXT_ITEMS& o) const { return !(*this == o); }
  bool IsEffective() const override;
  bool IsCumulative(const SEARCHTEXT_ANC& newer) const override;

 protected:
  void Init() {}

 private:
  std::vector<uint32_t> m_vCols;
};
