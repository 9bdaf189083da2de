/*
 * Scans a connection string from left to right for one attribute and edits the string by character
 * offsets, so the rest is copied unchanged. FindAttr fills the span that ReplaceValue cuts at,
 * which fits only the string it was found in. New values are inserted as given, so the caller adds
 * any braces they need.
 */
#include "qvcom/odbc/qvconnstr.h"

#include <cctype>

namespace qvconnstr {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

bool FindAttr(std::string_view cs, std::string_view key, std::string& value, tagAttrSpan* span) {
  size_t i = 0;
  const size_t n = cs.size();
  while (i < n) {
    const size_t begin = i;
    size_t eq = i;
    while (eq < n && cs[eq] != '=' && cs[eq] != ';') ++eq;
    if (eq >= n || cs[eq] == ';') {  // a piece without "=": skipped
      i = eq + 1;
      continue;
    }
    size_t v = eq + 1;
    while (v < n && cs[v] == ' ') ++v;
    std::string text;
    size_t end = v;
    if (v < n && cs[v] == '{') {
      // Braced: runs to the single "}" (a doubled one is part of the value).
      end = v + 1;
      while (end < n) {
        if (cs[end] == '}') {
          if (end + 1 < n && cs[end + 1] == '}') {
            // Reading {a}}b} gives a}b, with end one past the final brace.
            text += '}';
            end += 2;
            continue;
          }
          ++end;
          break;
        }
        text += cs[end++];
      }
    } else {
      while (end < n && cs[end] != ';') ++end;
      text = std::string(Trim(cs.substr(v, end - v)));
    }
    if (SameKey(Trim(cs.substr(begin, eq - begin)), key)) {
      value = text;
      // In A=1;B={x;y} the key B gives the span 4, 6, 11 and the value x;y. For an unbraced value
      // the end includes trailing blanks, which a replacement then swallows.
      if (span) *span = {begin, v, end};
      return true;
    }
    // Text between a closing brace and the next semicolon is skipped, so it is not taken for a
    // key.
    i = end;
    while (i < n && cs[i] != ';') ++i;
    ++i;
  }
  return false;
}

std::string ReplaceValue(std::string_view cs, const tagAttrSpan& span, std::string_view value) {
  std::string out(cs.substr(0, span.m_nValueBegin));
  out += value;
  out += cs.substr(span.m_nValueEnd);
  return out;
}

std::string AppendAttr(std::string_view cs, std::string_view key, std::string_view value) {
  std::string out(cs);
  if (!Trim(out).empty() && Trim(out).back() != ';') out += ';';
  out += key;
  out += '=';
  out += value;
  return out;
}

}  // namespace qvconnstr
