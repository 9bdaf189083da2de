// One sort column of a comparison: its name and direction. Items order
// descending before ascending, then by name (case counts).
#pragma once

#include <string>

struct tagSortBy {
  std::string m_strColumnName;
  bool m_bAscending = true;

  tagSortBy(const char* name, bool ascending) : m_strColumnName(name ? name : ""), m_bAscending(ascending) {}
  tagSortBy(const tagSortBy&) = default;
  tagSortBy& operator=(const tagSortBy& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  void Copy(const tagSortBy& o) {
    m_strColumnName = o.m_strColumnName;
    m_bAscending = o.m_bAscending;
  }
  bool operator==(const tagSortBy& o) const {
    return m_bAscending == o.m_bAscending && m_strColumnName == o.m_strColumnName;
  }
  bool operator<(const tagSortBy& o) const {
    if (m_bAscending != o.m_bAscending) return !m_bAscending;
    return m_strColumnName < o.m_strColumnName;
  }
};
