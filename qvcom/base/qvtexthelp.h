// Small free helpers that every library calls: word capitals, white-space and
// file-name checks, fixed buffers with an ODBC length indicator, timestamps
// and bit-filter tests.
#pragma once

#include <sql.h>
#include <sqltypes.h>

#include <cstdint>
#include <ctime>
#include <string>

// InitialCap flags.
constexpr uint32_t IC_LOWER = 0x1;  // lower the first letter of words instead of raising it

// Changes the first letter of every blank-separated word in place.
char* InitialCap(char* buf, uint32_t flags = 0);
bool IsWhiteSpace(const char* text);
// Makes the text usable as a file name: \ / : * ? " < > | become the replacement.
char* ReplaceInvalidCharacters(char* buf, char replacement);
std::string& ReplaceInvalidCharacters(std::string& text, char replacement);

// Copies text into a fixed buffer and sets the ODBC length indicator: an
// empty text or a length of -1 is stored as NULL (-1); a text that does not
// fit is cut at a character boundary and reported as a Warning.
char* SetBuf(char* buf, size_t size, SQLLEN* ind, const char* text, SQLLEN len);
char* SetBuf(char* buf, size_t size, SQLLEN* ind, const char* text);
char* SetBuf(char* buf, size_t size, const char* text);
char* SetBufNull(char* buf, size_t size, SQLLEN* ind);

void SetBuf(SQL_TIMESTAMP_STRUCT& ts, int16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
            uint16_t second, uint32_t fraction);
// The local time of a time value, without fraction.
void SetBuf(SQL_TIMESTAMP_STRUCT& ts, std::time_t t);
// "YYYY-MM-DD hh:mm:ss" and, when there is a fraction, a point and its
// billionths without trailing zeros.
std::string& GetTextSQL_C_TYPE_TIMESTAMP(const SQL_TIMESTAMP_STRUCT& ts, std::string& out);

// Every bit of a non-zero part is set in the filter.
inline bool IsPartFilter(uint16_t filter, uint16_t part) { return part != 0 && (filter & part) == part; }
inline bool IsPartFilter(uint32_t filter, uint32_t part) { return part != 0 && (filter & part) == part; }
inline bool IsPartFilterAllowZero(uint16_t filter, uint16_t part) { return (filter & part) == part; }
inline bool IsPartFilterAllowZero(uint32_t filter, uint32_t part) { return (filter & part) == part; }

// The length of the longest prefix of text[0, len) that ends on a UTF-8
// character boundary; bytes that are not well-formed UTF-8 count singly.
size_t Utf8PrefixLength(const char* text, size_t len);
