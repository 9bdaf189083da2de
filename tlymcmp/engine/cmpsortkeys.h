// Sort keys of the user's row sort. Each result's sort values are read
// once into a fixed-width key per sort column (the whole value of an
// integer, the head of a text), so that the sort compares packed keys
// held next to each other rather than reaching every row through its
// result for every comparison. A key orders exactly as the column's
// comparator does wherever two keys differ; two equal text heads of long
// texts are marked, and only those pairs are compared in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cmpsortkeys {

// How the values of a column become keys.
enum class KeyKind : uint8_t {
  None,       // no key: the column is compared in full
  Signed,     // any integer kind but the unsigned 64-bit one
  Unsigned64, // the unsigned 64-bit integer
  Text8,      // narrow text, compared byte by byte up to its NUL
  Text16,     // wide text, compared unit by unit up to its NUL
};

// Whether the values of both kinds order through one key: integers of all
// kinds but the unsigned 64-bit one share a key, as do texts of one width.
inline bool SameKeyKind(KeyKind a, KeyKind b) { return a == b && a != KeyKind::None; }

// The kind of a data type id of the comparator table; None for ids without
// a key. The comparators of two ids of one kind order their values as the
// kind's keys do.
KeyKind KeyKindOf(uint16_t typeID);

// The key of a non-NULL value of kind k at v; inexact is set when a text
// is longer than its key holds, so that two equal keys may hide differing
// texts. Order: an integer by value, a text as its comparator orders it.
uint64_t MakeKey(KeyKind k, uint16_t typeID, const void* v, bool& inexact);

// The sort entry of one result: per sort column a rank, which puts NULLs
// before the values ascending and after them descending, and a key, then
// the result's item ID, which orders ties.
template <size_t K>
struct tagSortEntry {
  static constexpr uint8_t Before = 0, After = 1;
  static constexpr uint8_t Inexact = 4;  // flag of m_nRank: equal keys need the full comparison
  uint64_t m_nKey[K];
  uint64_t m_nItemID;
  uint8_t m_nRank[K];
  uint8_t m_nGroup;  // records missing the sort side sort as a group of their own
};

// Orders two entries by group, then per column by rank and key. Columns
// past K, and equal inexact keys, go to full(a, b), which compares the two
// results in full; otherwise ties go by item ID.
template <size_t K, class Full>
bool EntryLess(const tagSortEntry<K>& a, const tagSortEntry<K>& b, size_t cols, Full& full) {
  if (a.m_nGroup != b.m_nGroup) return a.m_nGroup < b.m_nGroup;
  for (size_t i = 0; i < K && i < cols; ++i) {
    const uint8_t ra = a.m_nRank[i] & 3, rb = b.m_nRank[i] & 3;
    if (ra != rb) return ra < rb;
    if (a.m_nKey[i] != b.m_nKey[i]) return a.m_nKey[i] < b.m_nKey[i];
    if (a.m_nRank[i] & b.m_nRank[i] & tagSortEntry<K>::Inexact) return full(a.m_nItemID, b.m_nItemID);
  }
  if (cols > K) return full(a.m_nItemID, b.m_nItemID);
  return a.m_nItemID < b.m_nItemID;
}

// Fills column i of e from one value (null for NULL) in the given direction.
template <size_t K>
void SetEntryColumn(tagSortEntry<K>& e, size_t i, KeyKind k, uint16_t typeID, const void* v, bool ascending) {
  if (i >= K) return;
  if (!v) {
    e.m_nKey[i] = 0;
    e.m_nRank[i] = ascending ? tagSortEntry<K>::Before : tagSortEntry<K>::After;
    return;
  }
  bool inexact = false;
  const uint64_t key = MakeKey(k, typeID, v, inexact);
  e.m_nKey[i] = ascending ? key : ~key;
  e.m_nRank[i] = static_cast<uint8_t>((ascending ? tagSortEntry<K>::After : tagSortEntry<K>::Before) |
                                      (inexact ? tagSortEntry<K>::Inexact : 0));
}

}  // namespace cmpsortkeys
