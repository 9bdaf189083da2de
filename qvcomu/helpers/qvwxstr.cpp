/*
 * Converts text between UTF-8 and wxString, repairing malformed input on the way in.
 */
#include "qvcomu/helpers/qvwxstr.h"

#include "qvcom/base/qvutf.h"

wxString QVWx(const std::string& text) {
  wxString s = wxString::FromUTF8(text.data(), text.size());
  // FromUTF8 returns an empty string for malformed bytes, so an empty result from non-empty text
  // leads to the lenient route.
  if (!s.empty() || text.empty()) return s;
  std::u16string wide = qvutf::Utf8ToUtf16Lenient(text.data(), text.size());
  std::string valid = qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(wide.data()), wide.size());
  return wxString::FromUTF8(valid.data(), valid.size());
}

wxString QVWx(const char* text) { return text ? QVWx(std::string(text)) : wxString(); }

std::string QVUtf8(const wxString& text) { return text.utf8_string(); }
