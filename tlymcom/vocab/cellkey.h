// A cell of a list and a pair of column indexes, one per comparison side.
#pragma once

#include <cstdint>

// The two sides of a comparison in the order every two-sided loop visits
// them: the left side (0), then the right side (1).
inline constexpr int aDoBoth[2] = {0, 1};

struct tagCell {
  int32_t m_nRow = -1;
  int32_t m_nCol = -1;

  tagCell() = default;
  tagCell(int32_t row, int32_t col) : m_nRow(row), m_nCol(col) {}
  void Clear() { m_nRow = m_nCol = -1; }
  bool IsValid() const { return m_nRow >= 0 && m_nCol >= 0; }
  bool operator==(const tagCell& o) const { return m_nRow == o.m_nRow && m_nCol == o.m_nCol; }
  bool operator!=(const tagCell& o) const { return !(*this == o); }
};

// Compared directly rather than by the sign of a difference, which overflows
// for rows far apart.
inline bool operator<(const tagCell& a, const tagCell& b) {
  if (a.m_nRow != b.m_nRow) return a.m_nRow < b.m_nRow;
  return a.m_nCol < b.m_nCol;
}

struct tagColPair {
  static constexpr uint32_t None = 0xFFFFFFFFu;
  uint32_t m_aCol[2] = {None, None};

  tagColPair() = default;
  tagColPair(uint32_t col0, uint32_t col1) : m_aCol{col0, col1} {}
  explicit tagColPair(const uint32_t cols[2]) : m_aCol{cols[0], cols[1]} {}
  bool IsValid() const { return m_aCol[0] != None && m_aCol[1] != None; }
  bool operator==(const tagColPair& o) const { return m_aCol[0] == o.m_aCol[0] && m_aCol[1] == o.m_aCol[1]; }
  bool operator!=(const tagColPair& o) const { return !(*this == o); }
};

// Side 0 without a column comes first (the index read as signed), side 1
// without a column last (read as unsigned).
inline bool operator<(const tagColPair& a, const tagColPair& b) {
  if (a.m_aCol[0] != b.m_aCol[0]) return int32_t(a.m_aCol[0]) < int32_t(b.m_aCol[0]);
  return a.m_aCol[1] < b.m_aCol[1];
}
