// A most-recently-used list kept in one section of the application profile:
// one value per entry, named by the prefix, a blank and the position counted
// from 0, newest first. Numbers are stored as 4 raw bytes, pairs of
// data-source entry ids as 8 (side 0, then side 1), texts as strings.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"

using DsEntryPair = std::pair<int32_t, int32_t>;

namespace mrulist {
// Reading and writing one entry of each value type; a stored value of the
// wrong kind or size is no entry.
bool Read(plt::Profile& p, const std::string& section, const std::string& key, uint32_t& out);
bool Read(plt::Profile& p, const std::string& section, const std::string& key, DsEntryPair& out);
bool Read(plt::Profile& p, const std::string& section, const std::string& key, std::string& out);
bool Write(plt::Profile& p, const std::string& section, const std::string& key, uint32_t v);
bool Write(plt::Profile& p, const std::string& section, const std::string& key, const DsEntryPair& v);
bool Write(plt::Profile& p, const std::string& section, const std::string& key, const std::string& v);
}  // namespace mrulist

template <class T>
class COstrelMRUList {
 public:
  COstrelMRUList(std::string section, std::string prefix, uint64_t maxSize)
      : m_nMaxSize(maxSize), m_strSection(std::move(section)), m_strPrefix(std::move(prefix)) {}

  // 0 when the value already is the newest entry; otherwise it becomes the
  // newest (an equal older entry goes) and the list is trimmed: 1.
  int32_t AddValue(const T& v) {
    if (!m_list.empty() && m_list.front() == v) return 0;
    m_list.remove(v);
    m_list.push_front(v);
    Trim();
    return 1;
  }
  int32_t RemoveValue(const T& v) {
    size_t before = m_list.size();
    m_list.remove(v);
    return m_list.size() != before ? 1 : 0;
  }
  void Trim() {
    while (m_nMaxSize && m_list.size() > m_nMaxSize) m_list.pop_back();
  }
  void SetMaxSize(uint64_t size) {
    if (size == 0 || size == m_nMaxSize) return;
    m_nMaxSize = size;
    Trim();
  }
  uint64_t GetMaxSize() const { return m_nMaxSize; }
  size_t GetCount() const { return m_list.size(); }
  const std::list<T>& GetList() const { return m_list; }
  // Copies the entries out, newest first: their count.
  size_t GetValues(std::vector<T>& out) const {
    out.assign(m_list.begin(), m_list.end());
    return out.size();
  }
  // Another profile section, when the text is not empty.
  void SetSection(const std::string& section) {
    if (!section.empty()) m_strSection = section;
  }

  void Load(plt::Profile& p) {
    m_list.clear();
    for (uint64_t i = 0; i < m_nMaxSize; ++i) {
      T v{};
      if (mrulist::Read(p, m_strSection, Key(i), v)) m_list.push_back(v);
    }
  }
  // -1 for an unbounded list (it has no positions to write); else the whole
  // section is written anew: 0.
  int32_t Save(plt::Profile& p) const {
    if (m_nMaxSize == 0) return -1;
    p.DeleteSection(m_strSection);
    uint64_t i = 0;
    for (const T& v : m_list) mrulist::Write(p, m_strSection, Key(i++), v);
    return 0;
  }

 private:
  std::string Key(uint64_t i) const { return m_strPrefix + " " + std::to_string(i); }

  uint64_t m_nMaxSize;
  std::string m_strSection;
  std::string m_strPrefix;
  std::list<T> m_list;
};
