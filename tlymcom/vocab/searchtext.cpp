#include "tlymcom/vocab/searchtext.h"

#include <algorithm>

void SEARCHTEXT_ANC::ToLower(std::string& s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
}

SEARCHTEXT_ANC::SEARCHTEXT_ANC(const SEARCHTARGET& target, const std::string& text)
    : m_pTarget(&target), m_strText(text), m_nLen(text.size()), m_nPos(0) {
  tagSearchWord word;
  while (GetToken(word) == 0) {
    ToLower(word.m_strWord);
    m_vWords.push_back(word);
  }
}

void SEARCHTEXT_ANC::Clear() {
  m_vWords.clear();
  m_strText.clear();
  m_nLen = m_nPos = 0;
}

bool SEARCHTEXT_ANC::HasExcludedWord() const {
  return std::any_of(m_vWords.begin(), m_vWords.end(), [](const tagSearchWord& w) { return w.m_bExcluded; });
}

bool SEARCHTEXT_ANC::CoversSide(uint32_t side) const {
  if (!m_pTarget) return false;
  if (*m_pTarget == SEARCHTARGET::ResultSet1) return side == 0;
  if (*m_pTarget == SEARCHTARGET::ResultSet2) return side == 1;
  return side <= 1;
}

char SEARCHTEXT_ANC::GetChar(bool& end) {
  if (m_nPos >= m_nLen || m_nPos >= m_strText.size()) {
    end = true;
    return 0;
  }
  return m_strText[m_nPos++];
}

// Blank is the only separator; "~" excludes the word that follows it, and a
// double-quoted phrase (with "" for a quote) is one word, blanks included.
int SEARCHTEXT_ANC::GetToken(tagSearchWord& word) {
  enum { Between, AfterTilde, InWord, InQuotes, AfterQuote } state = Between;
  word.Clear();
  bool end = false;
  for (;;) {
    char c = GetChar(end);
    if (end) break;
    bool done = false;
    switch (state) {
      case Between:
        if (c == ' ') break;
        if (c == '~') {
          state = AfterTilde;
        } else if (c == '"') {
          state = InQuotes;
        } else {
          word.m_strWord += c;
          state = InWord;
        }
        break;
      case AfterTilde:
        if (c == ' ' || c == '~') {
          state = Between;
        } else if (c == '"') {
          word.m_bExcluded = true;
          state = InQuotes;
        } else {
          word.m_strWord += c;
          word.m_bExcluded = true;
          state = InWord;
        }
        break;
      case InWord:
        if (c == ' ') {
          done = true;
        } else if (c == '~' || c == '"') {
          UngetChar();
          done = true;
        } else {
          word.m_strWord += c;
        }
        break;
      case InQuotes:
        if (c == '"') {
          state = AfterQuote;
        } else {
          word.m_strWord += c;
        }
        break;
      case AfterQuote:
        if (c == '"') {
          word.m_strWord += '"';
          state = InQuotes;
        } else {
          UngetChar();
          done = true;
        }
        break;
    }
    if (done) break;
  }
  return word.IsEmpty() ? 1 : 0;
}

bool SEARCHTEXT_ANC::SameWords(const SEARCHTEXT_ANC& o) const { return m_vWords == o.m_vWords; }

bool SEARCHTEXT_ANC::IsCumulativeWords(const SEARCHTEXT_ANC& newer) const {
  if (!m_pTarget || !newer.m_pTarget || !(*m_pTarget == *newer.m_pTarget)) return false;
  const auto& cur = m_vWords;
  const auto& nw = newer.m_vWords;
  if (cur.size() > nw.size()) return false;
  if (cur.size() < nw.size()) return std::equal(cur.begin(), cur.end(), nw.begin());
  if (cur.empty()) return true;
  if (!std::equal(cur.begin(), cur.end() - 1, nw.begin())) return false;
  const tagSearchWord& a = cur.back();
  const tagSearchWord& b = nw.back();
  return a.m_bExcluded == b.m_bExcluded && !a.m_bExcluded && b.m_strWord.compare(0, a.m_strWord.size(), a.m_strWord) == 0;
}

namespace {
// The newer columns are among the current ones. With an excluded word, fewer
// columns let more rows through (the word is looked for in fewer cells), so
// only the same set of columns keeps the newer search narrowing.
bool ColumnsNarrow(const std::vector<uint32_t>& cur, const std::vector<uint32_t>& nw, bool excluded) {
  if (nw.size() > cur.size()) return false;
  for (uint32_t c : nw) {
    if (std::find(cur.begin(), cur.end(), c) == cur.end()) return false;
  }
  if (!excluded) return true;
  for (uint32_t c : cur) {
    if (std::find(nw.begin(), nw.end(), c) == nw.end()) return false;
  }
  return true;
}
}  // namespace

bool SEARCHTEXT_CMP::operator==(const SEARCHTEXT_CMP& o) const {
  if (!m_pTarget || !o.m_pTarget || !(*m_pTarget == *o.m_pTarget) || !SameWords(o)) return false;
  for (uint32_t side = 0; side < 2; ++side) {
    if (CoversSide(side) && m_aCols[side] != o.m_aCols[side]) return false;
  }
  return true;
}

bool SEARCHTEXT_CMP::IsEffective() const {
  return m_pTarget && HasText() && (!m_aCols[0].empty() || !m_aCols[1].empty());
}

bool SEARCHTEXT_CMP::IsCumulative(const SEARCHTEXT_ANC& newerAnc) const {
  if (!IsCumulativeWords(newerAnc)) return false;
  const auto* newer = dynamic_cast<const SEARCHTEXT_CMP*>(&newerAnc);
  if (!newer) return false;
  bool excluded = newer->HasExcludedWord();
  for (uint32_t side = 0; side < 2; ++side) {
    if (CoversSide(side) && !ColumnsNarrow(m_aCols[side], newer->m_aCols[side], excluded)) return false;
  }
  return true;
}

bool SEARCHTEXT_ITEMS::operator==(const SEARCHTEXT_ITEMS& o) const {
  return m_pTarget && o.m_pTarget && *m_pTarget == *o.m_pTarget && SameWords(o) && m_vCols == o.m_vCols;
}

bool SEARCHTEXT_ITEMS::IsEffective() const { return m_pTarget && HasText() && !m_vCols.empty(); }

bool SEARCHTEXT_ITEMS::IsCumulative(const SEARCHTEXT_ANC& newerAnc) const {
  if (!IsCumulativeWords(newerAnc)) return false;
  const auto* newer = dynamic_cast<const SEARCHTEXT_ITEMS*>(&newerAnc);
  return newer && ColumnsNarrow(m_vCols, newer->m_vCols, newer->HasExcludedWord());
}
