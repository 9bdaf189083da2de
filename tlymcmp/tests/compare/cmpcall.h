// Calling a comparator the way the comparison loop does: two values, their
// lengths, and the two columns' settings.
#pragma once

#include <cstring>
#include <string>

#include "tlymcmp/values/cmpflag.h"

namespace cmptest {

// Builds the arguments a comparator takes, runs it and returns its result together with the error
// state of its flag. CallCols supplies the two columns' settings, and the full Call packs lengths,
// digits and precision into a tagCmpFlag. The shorter Call and CallW measure their strings and
// forward to it.
struct CallCols {
  tagCmpProperty left, right;
  // Points into this same object, so a copied CallCols would still refer to the original's left
  // and right; pass it by reference.
  const tagCmpProperty* props[2] = {&left, &right};
  CallCols(bool caseSensitive = true, const PARSETYPE& parse = PARSETYPE::NONE) {
    left.m_bCaseSensitive = right.m_bCaseSensitive = caseSensitive;
    left.m_pParseType = right.m_pParseType = &parse;
  }
};

struct Outcome {
  int result;
  bool error;
};

inline int64_t Bytes(const char* s) { return static_cast<int64_t>(std::strlen(s)); }
// Lengths are in bytes, not characters: u"3-2" gives 6.
inline int64_t Bytes(const std::u16string& s) { return static_cast<int64_t>(s.size() * 2); }

inline Outcome Call(PFCMP f, const void* l, const void* r, int64_t lenL = 0, int64_t lenR = 0,
                    const CallCols& cols = CallCols(), const tagTsPrec& prec = tagTsPrec(), bool rtrimmed = false,
                    int16_t digitsL = 0, int16_t digitsR = 0) {
  tagCmpFlag flag(lenL, lenR, digitsL, digitsR, prec, rtrimmed);
  const int result = f(l, r, flag, cols.props);
  // Read after the comparator has run, since it records a failed conversion in the flag.
  return {result, flag.HasError()};
}

inline Outcome Call(PFCMP f, const char* l, const char* r, const CallCols& cols = CallCols()) {
  return Call(f, static_cast<const void*>(l), static_cast<const void*>(r), Bytes(l), Bytes(r), cols);
}

inline Outcome CallW(PFCMP f, const std::u16string& l, const std::u16string& r, const CallCols& cols = CallCols()) {
  return Call(f, static_cast<const void*>(l.c_str()), static_cast<const void*>(r.c_str()), Bytes(l), Bytes(r),
              cols);
}

inline int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

}  // namespace cmptest
