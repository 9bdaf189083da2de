#include "qvcomu/editor/qvfindhistory.h"

#include <algorithm>
#include <utility>

#include "platform/profile.h"

CQVFindHistory::CQVFindHistory(std::string section, std::string prefix, size_t maxItems)
    : m_strSection(std::move(section)), m_strPrefix(std::move(prefix)), m_nMax(maxItems) {}

std::string CQVFindHistory::GetValueName(size_t index) const { return m_strPrefix + " " + std::to_string(index); }

void CQVFindHistory::Load() {
  m_items.clear();
  plt::Profile& profile = plt::AppProfile();
  for (size_t i = 0; i < m_nMax; ++i) {
    std::string text = profile.GetString(m_strSection, GetValueName(i), "");
    if (!text.empty()) m_items.push_back(std::move(text));
  }
}

bool CQVFindHistory::Add(const std::string& text) {
  if (!m_items.empty() && m_items.front() == text) return true;
  m_items.erase(std::remove(m_items.begin(), m_items.end(), text), m_items.end());
  m_items.insert(m_items.begin(), text);
  if (m_items.size() > m_nMax) m_items.resize(m_nMax);
  return Save();
}

bool CQVFindHistory::Save() const {
  plt::Profile& profile = plt::AppProfile();
  // The whole section is written again, so no value of an older, longer
  // list stays behind under a higher index.
  bool ok = profile.DeleteSection(m_strSection);
  for (size_t i = 0; i < m_items.size(); ++i) ok = profile.WriteString(m_strSection, GetValueName(i), m_items[i]) && ok;
  return ok;
}
