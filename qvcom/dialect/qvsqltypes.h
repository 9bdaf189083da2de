// Classification of ODBC SQL type codes: one place decides how each kind of
// column is bound, trimmed, compared and shown. Every predicate answers for
// any code, known to the type registry or not.
#pragma once

#include <cstdint>

class DBMSTYPE;

bool IsChar(int16_t type);
bool IsNillIsNull(int16_t type);  // same answer as IsChar
bool IsFixedChar(int16_t type);
bool IsLongChar(int16_t type);
bool IsTrim(int16_t type);
bool IsZeroIsNull(int16_t type);
bool IsAnsiChar(int16_t type);
bool IsLongAnsiChar(int16_t type);
bool IsWideChar(int16_t type);
bool IsLongWideChar(int16_t type);
bool IsNumber(int16_t type);
bool IsApproximateNumeric(int16_t type);
bool IsIntegralNumber(int16_t type);
bool IsExactNumber(int16_t type);
bool IsSignedUnsigned(int16_t type);
bool IsBinary(int16_t type);
bool IsLongBinary(int16_t type);
bool IsDynBuf(int16_t type);
bool IsTolerance(int16_t type);
bool IsColumnSizeDisplay(int16_t type);
bool IsDecimalDigitsDisplay(int16_t type);
bool IsSecondPrecision(int16_t type);
bool IsDateTime(int16_t type);
bool IsDateTimeInterval(int16_t type);
bool IsTimestampTargetType(int16_t type);
uint32_t GetDateTimeIntervalPartCount(int16_t type);

// A column needs a buffer allocated per value: the dialect says so, or the
// column is too wide for a fixed buffer.
bool IsDynBuf(int16_t type, const char* typeName, uint64_t columnSize, int64_t bufferLength, const DBMSTYPE& dbms);
// A column that needs a dynamic buffer only for its size, which a fixed
// buffer of that size can serve instead.
bool IsSoftDynBuf(int16_t type, const char* typeName, uint64_t columnSize, int64_t bufferLength,
                  const DBMSTYPE& dbms);
