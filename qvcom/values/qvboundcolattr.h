// The binding of one column: what statements, data objects and the value
// renderers know of it.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <bit>
#include <cstdint>
#include <cstring>

struct tagBoundColAttr {
  const char* m_szName = nullptr;
  int16_t m_nCType = 0;
  void* m_pValue = nullptr;
  int64_t m_cbBufLen = 0;
  int64_t* m_pInd = nullptr;
  void* m_pRowBase = nullptr;
  uint64_t m_nColumnSize = 0;
  int16_t m_nDecimalDigits = 0;
  uint64_t m_nValueOffset = 0;
  uint64_t m_nIndOffset = 0;
  int16_t m_nSQLType = 99;
  int16_t m_nSign = -1;
  int16_t m_nIdentity = 0;
  bool m_bDynBuf = false;
  // A value held out of the row (m_bDynBuf) whose length has a bound: the
  // statement fetches it, with its neighbours, into a staging area of this
  // many bytes, and the data object copies it into a block of its own size.
  // 0 for every other column.
  int64_t m_nStageLen = 0;
  // The staging room comes from a declared length the database does not
  // hold its values to: a longer value can arrive, cut, and the fetch then
  // stops for its reader to read the column value by value instead.
  bool m_bUnenforcedRoom = false;
};

// The slot of a value held out of the row (m_bDynBuf) holds the address of
// the value's block, or, in a store that keeps short values in the row, a
// text (not a wide one: it would sit at an odd address) or binary value of
// up to kInlineRoom bytes with its terminator itself: its first byte is then
// kInlineTag (a block's address is never odd) and the value's bytes follow
// it. The indicator gives the length either way.
namespace qvdyn {
constexpr unsigned char kInlineTag = 1;
constexpr size_t kInlineRoom = 7;
inline bool IsInline(const void* slot) { return (*static_cast<const unsigned char*>(slot) & kInlineTag) != 0; }
// Whether the word read from a slot is a value kept in it rather than an address.
inline bool IsInlineWord(const void* word) { return (reinterpret_cast<uintptr_t>(word) & kInlineTag) != 0; }
// The value a slot holds: in the slot, or the block it names (null: none).
inline const void* ValueOf(const void* slot) {
  if (IsInline(slot)) return static_cast<const char*>(slot) + 1;
  const void* p;
  std::memcpy(&p, slot, sizeof p);
  return p;
}
inline void* ValueOf(void* slot) { return const_cast<void*>(ValueOf(static_cast<const void*>(slot))); }
// Whether `bytes` (the value and its terminator) fit in a slot.
inline bool FitsInline(uint64_t bytes) { return bytes <= kInlineRoom; }
// Keeps len bytes of v in the slot, padded with zeros (the terminator).
inline void PutInline(void* slot, const void* v, size_t len) {
  unsigned char* s = static_cast<unsigned char*>(slot);
  s[0] = kInlineTag;
  if (len) std::memcpy(s + 1, v, len);
  std::memset(s + 1 + len, 0, kInlineRoom - len);
}
// The same for a value that has at least a word's bytes readable at v (a
// staging room's): one word read and one written, no call of the library.
inline void PutInlineFromRoom(void* slot, const void* v, size_t len) {
  static_assert(std::endian::native == std::endian::little, "the tag is the word's first byte");
  uint64_t w;
  std::memcpy(&w, v, sizeof w);
  const uint64_t keep = len >= kInlineRoom ? ~uint64_t(0) : (uint64_t(1) << (8 * (len + 1))) - 1;
  w = ((w << 8) & keep) | kInlineTag;
  std::memcpy(slot, &w, sizeof w);
}
}  // namespace qvdyn
