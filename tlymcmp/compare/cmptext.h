// Comparators of text, binary and GUID values, and the text comparison the
// other comparators fall back on.
#pragma once

#include <cstdint>
#include <type_traits>

#include "qvcom/base/qvcharset.h"
#include "tlymcmp/values/cmpflag.h"

int CmpSQL_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
// Narrow left, UTF-16 right: the right value is converted to UTF-8 first
// (an unpaired surrogate as U+FFFD, with the error mark).
int CmpSQL_VARCHAR_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]);
// Two UTF-16 values ordered as CmpSQL_VARCHAR_WVARCHAR compares them with
// narrow text: the key sort of a wide column paired with a narrow one.
int CmpSQL_WVARCHAR_AS_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                               const tagCmpProperty* const props[2]);
int CmpSQL_BINARY(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_GUID(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_GUID_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_GUID_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                         const tagCmpProperty* const props[2]);
// Two GUIDs ordered as their texts: the key sort of a GUID column paired with
// a text column, which the join compares with the GUID's text.
int CmpSQL_GUID_AS_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                           const tagCmpProperty* const props[2]);
int CmpSQL_GUID_AS_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]);

// Two NUL-terminated texts unit by unit as unsigned values: -1, 0 or 1.
template <class T>
int CompareTextExact(const T* a, const T* b) {
  using U = std::make_unsigned_t<T>;
  for (;; ++a, ++b) {
    U x = static_cast<U>(*a), y = static_cast<U>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}
