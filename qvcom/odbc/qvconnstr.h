// Reading and changing single attributes of an ODBC connection string
// ("key=value;key={va;lue}") without disturbing any other attribute.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qvconnstr {

// Where one attribute lies: its value (braces included) and the attribute as a whole.
struct tagAttrSpan {
  size_t m_nBegin = 0;       // first character of the key
  size_t m_nValueBegin = 0;  // first character of the value as written
  size_t m_nValueEnd = 0;    // one past its last character
};

// The first attribute whose key equals key (case-insensitive, blanks around
// the key ignored); its value unbraced ("}}" read as "}"). False when absent.
bool FindAttr(std::string_view cs, std::string_view key, std::string& value, tagAttrSpan* span = nullptr);

// The connection string with the value of the attribute at span replaced.
std::string ReplaceValue(std::string_view cs, const tagAttrSpan& span, std::string_view value);

// The connection string with key=value added at its end.
std::string AppendAttr(std::string_view cs, std::string_view key, std::string_view value);

}  // namespace qvconnstr
