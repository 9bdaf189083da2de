/*
 * Joins the two names of a comparison into one display text and fills maps from ODBC type codes to
 * names. The overloads all end in the first CombineNames, which picks a form by which names are
 * present and by the flags, then trims the result.
 */
#include "tlymcom/vocab/combinenames.h"

#include <strings.h>

#include "qvcom/base/qvtexthelp.h"
#include "qvcom/values/qvodbcdatatype.h"

namespace {
void TrimInPlace(std::string& s) {
  const char* ws = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  // A non-blank character exists here, so the second search succeeds; "  ab " gives start 2 and
  // length 3 - 2 + 1 = 2.
  s = s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

const char* CombineNames(std::string& out, bool& sepUsed, const char* const names[2], uint32_t flags) {
  // The output is emptied before the names are read, so neither name may point into it.
  out.clear();
  sepUsed = false;
  const char* n0 = names[0] ? names[0] : "";
  const char* n1 = names[1] ? names[1] : "";
  if (!*n0 && !*n1) return out.c_str();
  const char* sep = IsPartFilter(flags, CN_BACKSLASH) ? "\\" : NAME_SEP;
  // Names equal but for case collapse to the first one's spelling: "ORDERS" and "orders" give
  // "ORDERS".
  if (*n0 && *n1 && !IsPartFilter(flags, CN_BOTH_NAMES) && strcasecmp(n0, n1) == 0) {
    out = n0;
  } else if (*n1) {
    if (*n0) {
      sepUsed = true;
      out = std::string(n0) + sep + n1;
    } else if (IsPartFilter(flags, CN_KEEP_SEP)) {
      sepUsed = true;
      out = std::string(sep) + n1;
    } else {
      out = n1;
    }
  } else {
    out = n0;
    // CN_BOTH_NAMES contains this bit as well, so it also keeps the separator beside a single
    // name.
    if (IsPartFilter(flags, CN_KEEP_SEP)) {
      sepUsed = true;
      out += sep;
    }
  }
  // Trimming also cuts the outer blank of a kept separator: "A" with no second name becomes "A /".
  // The returned pointer lasts only until the string changes.
  TrimInPlace(out);
  return out.c_str();
}

const char* CombineNames(std::string& out, const char* const names[2], uint32_t flags) {
  bool used;
  return CombineNames(out, used, names, flags);
}

const char* CombineNames(std::string& out, bool& sepUsed, const std::string names[2], uint32_t flags) {
  const char* n[2] = {names[0].c_str(), names[1].c_str()};
  return CombineNames(out, sepUsed, n, flags);
}

const char* CombineNames(std::string& out, const std::string names[2], uint32_t flags) {
  bool used;
  return CombineNames(out, used, names, flags);
}

void PopulateSQLDataTypeMap(std::map<std::string, std::string>& map) {
  // Existing keys are overwritten and other entries stay. Keys sort as text, so "12" comes before
  // "4".
  for (const auto& [code, info] : CQVODBCDataType::Get().GetSQLDataTypeMap()) map[std::to_string(code)] = info.m_strName;
}

void PopulateSQLDatetimeSubMap(std::map<std::string, std::string>& map) {
  for (const auto& [code, name] : CQVODBCDataType::Get().GetSQLDatetimeSubMap()) map[std::to_string(code)] = name;
}
