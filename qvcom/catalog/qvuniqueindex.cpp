/*
 * Groups the columns of unique indexes by index name as rows arrive, then picks the longest group
 * on request.
 */
#include "qvcom/catalog/qvuniqueindex.h"

void CQVLongestUniqueIndex::Add(const int16_t* nonUnique, const char* index, const char* column, const int16_t* seq) {
  if (!nonUnique || *nonUnique != 0 || !index || !column || !seq || *seq <= 0) return;
  m_mapIndexes[index].emplace_back(column, *seq);
}

uint64_t CQVLongestUniqueIndex::Get(Pairs& pairs) const {
  // Cleared first, so old pairs do not survive when no index qualifies.
  pairs.clear();
  const Pairs* best = nullptr;
  // A later index replaces the chosen one only when strictly longer.
  for (const auto& [name, cols] : m_mapIndexes)
    if (!best || cols.size() > best->size()) best = &cols;
  if (best) pairs = *best;
  return pairs.size();
}
