// A data object whose columns are all computed: each column record names its
// value getter on the data object and, optionally, a formatter on the item
// that shows it. Stores of this kind live in memory and never bind a column
// to a statement; the row descriptor T only tells the stores apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobjectbase.h"
#include "tlymmn/item/baseformatter.h"

template <class T>
class CDOstrelDoStat : public CQVDataObjectBase {
 public:
  struct tagStatCol {
    std::string m_strName;
    tagDoCompute m_compute;
    tagBaseFormatter m_formatter;
  };

  // Appends a computed column: its index.
  int32_t AddStatCol(const std::string& name, const DO_COMPUTE_TYPE& kind, PFCOMPUTE_UNION get,
                     const tagBaseFormatter& formatter = {}) {
    tagStatCol c;
    c.m_strName = name;
    c.m_compute.m_pType = &kind;
    c.m_compute.m_pf = get;
    c.m_formatter = formatter;
    m_vStatCols.push_back(std::move(c));
    return static_cast<int32_t>(m_vStatCols.size() - 1);
  }
  void ClearStatCols() { m_vStatCols.clear(); }
  int32_t GetStatColCount() const { return static_cast<int32_t>(m_vStatCols.size()); }
  // The record of the column, null outside the columns.
  const tagStatCol* GetStatCol(int32_t col) const {
    return col >= 0 && col < GetStatColCount() ? &m_vStatCols[static_cast<size_t>(col)] : nullptr;
  }
  // The index of the named column, -1 when there is none.
  int32_t GetStatColNum(const std::string& name) const {
    for (size_t i = 0; i < m_vStatCols.size(); ++i)
      if (m_vStatCols[i].m_strName == name) return static_cast<int32_t>(i);
    return -1;
  }
  // The column's own text of the row (its compute kind's rendering); the
  // NULL text outside the columns.
  const char* GetStatColText(uint64_t row, int32_t col, GETTEXT& text) {
    const tagStatCol* c = GetStatCol(col);
    if (!c) return text.ResetToNull();
    return c->m_compute.GetDisplayText(*this, row, text);
  }
  // The ODBC type of the column's computed value (0 outside the columns).
  int16_t GetStatColDataType(int32_t col) const {
    const tagStatCol* c = GetStatCol(col);
    return c ? c->m_compute.m_pType->GetDataType() : 0;
  }
  // Orders two rows by the column's computed values.
  int32_t CompareStatCol(int32_t col, uint64_t a, uint64_t b) {
    const tagStatCol* c = GetStatCol(col);
    return c ? c->m_compute.Compare(*this, a, b) : 0;
  }

 private:
  std::vector<tagStatCol> m_vStatCols;
};
