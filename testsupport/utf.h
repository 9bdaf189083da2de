#pragma once
// UTF-8 <-> UTF-16 for the ODBC boundary: unixODBC's SQLWCHAR is 16-bit, so wide
// text never goes through wchar_t (32-bit here).
#include <string>
#include <string_view>
#include <vector>

#include <sql.h>

namespace tlytest {

// Malformed input (bad UTF-8 sequences, unpaired surrogates) becomes U+FFFD
// rather than being dropped, so a broken value still shows in a test failure.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The same conversions in the driver manager's own character type; ToSqlW's
// result is NUL-terminated so it can be passed with SQL_NTS.
std::vector<SQLWCHAR> ToSqlW(std::string_view text);
std::string FromSqlW(const SQLWCHAR* text, size_t count);

}  // namespace tlytest
