// Values found by name, exactly or ignoring case (ASCII letters), for the
// registries of a data object's columns: a data object defines its columns
// once, by the dozen, and looks a few of them up by name. One text of names
// and two sorted vectors cost a few blocks where maps cost two nodes and a
// copy of the name per column.
#pragma once

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

template <class V>
class CQVNameIndex {
 public:
  // Enters `value` under `name` (null is the empty name); true when no value
  // had that exact name before. A name defined again, exactly or (for the
  // lookup ignoring case) equal ignoring case, finds the value defined last.
  bool Define(const char* name, V value) {
    if (!name) name = "";
    if (m_vExact.empty()) {
      // Room for the columns of most data objects at once.
      m_strNames.reserve(512);
      m_vExact.reserve(32);
      m_vNoCase.reserve(32);
    }
    bool found = false;
    size_t pos = Search(m_vExact, name, &strcmp, &found);
    uint32_t at = 0;  // where the name's text starts in m_strNames
    const bool added = !found;
    if (found) {
      m_vExact[pos].m_value = value;
      at = m_vExact[pos].m_nName;
    } else {
      at = static_cast<uint32_t>(m_strNames.size());
      InsertAt(m_vExact, pos, Ref{at, value});
      m_strNames.append(name, strlen(name) + 1);
    }
    pos = Search(m_vNoCase, name, &strcasecmp, &found);
    if (found)
      m_vNoCase[pos].m_value = value;
    else
      InsertAt(m_vNoCase, pos, Ref{at, value});
    return added;
  }
  // The value defined last under `name`; null when none (or `name` is null).
  const V* Find(const char* name, bool caseSensitive) const {
    if (!name) return nullptr;
    const std::vector<Ref>& index = caseSensitive ? m_vExact : m_vNoCase;
    bool found = false;
    const size_t pos = Search(index, name, caseSensitive ? &strcmp : &strcasecmp, &found);
    return found ? &index[pos].m_value : nullptr;
  }
  // The number of distinct exact names.
  size_t size() const { return m_vExact.size(); }
  void clear() {
    m_strNames.clear();
    m_vExact.clear();
    m_vNoCase.clear();
  }

 private:
  struct Ref {
    uint32_t m_nName;
    V m_value;
  };
  using Compare = int (*)(const char*, const char*);

  // Where `name` is or would go in `index` (sorted by `cmp`), and whether it
  // is there. Plain loops: the unoptimized test build spends its time in the
  // layers of the standard algorithms otherwise.
  size_t Search(const std::vector<Ref>& index, const char* name, Compare cmp, bool* found) const {
    const Ref* refs = index.data();
    const char* names = m_strNames.data();
    size_t lo = 0, hi = index.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (cmp(names + refs[mid].m_nName, name) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    *found = lo < index.size() && cmp(names + refs[lo].m_nName, name) == 0;
    return lo;
  }
  // Puts `ref` at `pos`, moving the rest up by one.
  static void InsertAt(std::vector<Ref>& index, size_t pos, Ref ref) {
    static_assert(std::is_trivially_copyable_v<Ref>, "references are moved as bytes");
    index.push_back(ref);
    Ref* refs = index.data();
    const size_t n = index.size();
    if (pos + 1 < n) {
      std::memmove(refs + pos + 1, refs + pos, (n - 1 - pos) * sizeof(Ref));
      refs[pos] = ref;
    }
  }

  std::string m_strNames;     // each distinct name once, in the order first defined, each ended by a zero
  std::vector<Ref> m_vExact;  // sorted by name
  std::vector<Ref> m_vNoCase; // sorted by name ignoring case, one per group of names equal so
};
