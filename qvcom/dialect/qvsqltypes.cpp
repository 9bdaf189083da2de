/*
 * Answers what kind a SQL type code is by comparing it with literal codes or a range. The
 * one-argument functions depend on nothing but the code, and one they do not list gives false or a
 * count of zero. The last two functions also weigh the column size and ask the dialect object,
 * whose yes settles the first and rules out the second.
 */
#include "qvcom/dialect/qvsqltypes.h"

#include <initializer_list>

#include "qvcom/dialect/qvdbmstype.h"

namespace {
bool IsOneOf(int16_t t, std::initializer_list<int> set) {
  for (int v : set)
    if (v == t) return true;
  return false;
}
}  // namespace

bool IsChar(int16_t t) { return IsOneOf(t, {1, 12, -1, -8, -9, -10, -95, -96, -97, -99, -350}); }
bool IsNillIsNull(int16_t t) { return IsChar(t); }
bool IsFixedChar(int16_t t) { return IsOneOf(t, {1, -8}); }
bool IsLongChar(int16_t t) { return IsOneOf(t, {-1, -10, -97, -350}); }
bool IsTrim(int16_t t) { return IsOneOf(t, {1, 12, -1, -8, -9, -10, -350}); }
// The IsTrim list followed by the IsNumber list; -95, -96, -97 and -99 are characters by IsChar
// but not here.
bool IsZeroIsNull(int16_t t) { return IsOneOf(t, {1, 12, -1, -8, -9, -10, -350, 2, 3, 4, 5, 6, 7, 8, -5, -6, -114}); }
bool IsAnsiChar(int16_t t) { return IsOneOf(t, {1, 12, -1}); }
bool IsLongAnsiChar(int16_t t) { return t == -1; }
bool IsWideChar(int16_t t) { return IsOneOf(t, {-8, -9, -10, -95, -96, -97, -99, -350}); }
bool IsLongWideChar(int16_t t) { return IsOneOf(t, {-10, -97, -350}); }
bool IsNumber(int16_t t) { return IsOneOf(t, {2, 3, 4, 5, 6, 7, 8, -5, -6, -114}); }
bool IsApproximateNumeric(int16_t t) { return IsOneOf(t, {6, 7, 8}); }
bool IsIntegralNumber(int16_t t) { return IsOneOf(t, {4, 5, -5, -6, -114}); }
bool IsExactNumber(int16_t t) { return IsOneOf(t, {2, 3, 4, 5, -5, -6, -114}); }
bool IsSignedUnsigned(int16_t t) { return IsOneOf(t, {4, 5, -5, -6, -114}); }
bool IsBinary(int16_t t) { return IsOneOf(t, {-2, -3, -4, -98, -151}); }
bool IsLongBinary(int16_t t) { return IsOneOf(t, {-4, -98}); }
bool IsDynBuf(int16_t t) { return IsOneOf(t, {-1, -4, -10, -97, -98, -99, -150, -151, -152, -350, -370, 18003}); }
bool IsTolerance(int16_t t) { return IsOneOf(t, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 91, 92, 93, -5, -6}); }
bool IsColumnSizeDisplay(int16_t t) { return IsOneOf(t, {1, 12, -1, -8, -9, -10, -2, -3, -4, 2, 3, -95, -96}); }
bool IsDecimalDigitsDisplay(int16_t t) { return IsOneOf(t, {2, 3}); }
bool IsSecondPrecision(int16_t t) { return IsOneOf(t, {10, 11, 92, 93, 106, 110, 112, 113, -154, -155}); }
bool IsDateTime(int16_t t) { return IsOneOf(t, {9, 10, 11, 91, 92, 93, -154, -155}); }
bool IsDateTimeInterval(int16_t t) { return t >= 101 && t <= 113; }
bool IsTimestampTargetType(int16_t t) { return IsOneOf(t, {11, 93}); }

// Counts the fields of an interval: day to second (110) has day, hour, minute and second, so 4. A
// code outside 101 to 113 gives 0.
uint32_t GetDateTimeIntervalPartCount(int16_t t) {
  if (t >= 101 && t <= 106) return 1;
  if (IsOneOf(t, {107, 108, 111, 113})) return 2;
  if (IsOneOf(t, {109, 112})) return 3;
  if (t == 110) return 4;
  return 0;
}

// The limit is inclusive: type 12 with size and length 128 stays fixed unless the dialect objects,
// while 129 in either one makes it dynamic. The length test applies to every type, the size test
// only to those listed.
bool IsDynBuf(int16_t type, const char* typeName, uint64_t columnSize, int64_t bufferLength, const DBMSTYPE& dbms) {
  if (dbms.IsDynBuf(type, typeName, columnSize, bufferLength)) return true;
  if (static_cast<uint64_t>(bufferLength) > 128) return true;  // a negative length counts as huge
  return IsOneOf(type, {1, 12, -99, -8, -9, -2, -3}) && columnSize > 128;
}

// The 128 limit plays no part here. Type 12 of size 4000 qualifies if the dialect does not demand
// a dynamic buffer; size 0 or 100001 does not.
bool IsSoftDynBuf(int16_t type, const char* typeName, uint64_t columnSize, int64_t bufferLength,
                  const DBMSTYPE& dbms) {
  return IsOneOf(type, {1, 12, -8, -9, -2, -3}) && columnSize >= 1 && columnSize <= 100000 &&
         !dbms.IsDynBuf(type, typeName, columnSize, bufferLength);
}
