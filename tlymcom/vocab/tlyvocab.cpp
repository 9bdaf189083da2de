/*
 * Keeps codes in one sorted vector, so insertion and lookup must share the same ordering.
 */
#include "tlymcom/vocab/tlyvocab.h"

#include <algorithm>

namespace tlyvocab {

void CodeIndexBase::AddEntry(std::string_view cd, const void* v) {
  auto it = std::lower_bound(m_v.begin(), m_v.end(), cd, [](const Entry& e, std::string_view k) { return e.first < k; });
  if (it != m_v.end() && it->first == cd) return;
  // The view is stored without copying its characters, so the code text must outlive the index.
  m_v.insert(it, {cd, v});
}

const void* CodeIndexBase::FindEntry(std::string_view cd) const {
  auto it = std::lower_bound(m_v.begin(), m_v.end(), cd, [](const Entry& e, std::string_view k) { return e.first < k; });
  return it != m_v.end() && it->first == cd ? it->second : nullptr;
}

}  // namespace tlyvocab
