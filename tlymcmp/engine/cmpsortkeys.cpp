// Sort keys of the user's row sort.
#include "tlymcmp/engine/cmpsortkeys.h"

namespace cmpsortkeys {

namespace {

template <class V>
V Read(const void* v) {
  V x;
  std::memcpy(&x, v, sizeof x);
  return x;
}

// Ordered as a signed value: the sign bit flipped.
uint64_t SignedKey(int64_t x) { return static_cast<uint64_t>(x) ^ (uint64_t{1} << 63); }

// The first units of a text up to its NUL, big-endian, then its length in
// units, up to one more than the head holds: a shorter text that is the
// head of a longer one sorts first, and a key whose length is the largest
// stands for every text that starts with that head.
template <class U>
uint64_t TextKey(const void* v, bool& inexact) {
  constexpr size_t bits = sizeof(U) * 8, head = 64 / bits - 1;
  uint64_t key = 0;
  size_t n = 0;
  for (; n <= head; ++n) {
    const U u = Read<U>(static_cast<const char*>(v) + n * sizeof(U));
    if (!u) break;
    if (n < head) key |= static_cast<uint64_t>(u) << (64 - bits * (n + 1));
  }
  inexact = n > head;
  return key | n;
}

}  // namespace

KeyKind KeyKindOf(uint16_t typeID) {
  switch (typeID) {
    case 27: case 28: case 29: case 30: case 34: case 35: case 36: case 38: case 65:
      return KeyKind::Signed;
    case 37: case 64:
      return KeyKind::Unsigned64;
    case 1: case 2: case 3:
      return KeyKind::Text8;
    case 4: case 5: case 6:
      return KeyKind::Text16;
    default:
      return KeyKind::None;
  }
}

uint64_t MakeKey(KeyKind k, uint16_t typeID, const void* v, bool& inexact) {
  inexact = false;
  switch (k) {
    case KeyKind::Signed:
      switch (typeID) {
        case 27: return SignedKey(Read<uint16_t>(v));
        case 28: return SignedKey(Read<int16_t>(v));
        case 29: return SignedKey(Read<uint32_t>(v));
        case 30: return SignedKey(Read<int32_t>(v));
        case 34: case 35: return SignedKey(Read<uint8_t>(v));
        case 36: return SignedKey(Read<int8_t>(v));
        default: return SignedKey(Read<int64_t>(v));
      }
    case KeyKind::Unsigned64:
      return Read<uint64_t>(v);
    case KeyKind::Text8:
      return TextKey<uint8_t>(v, inexact);
    case KeyKind::Text16:
      return TextKey<uint16_t>(v, inexact);
    default:
      return 0;
  }
}

}  // namespace cmpsortkeys
