/*
 * Turns an inherited value into display text in one of three styles, and builds the title line of
 * a view. The value 42 shows as "42", "(42)" or "Inherit (42)". One constant object exists per
 * style, and lookups by code or number hand out references to these objects, so callers may keep
 * the address.
 */
#include "tlymcom/options/inheritformat.h"

#include "qvcom/base/qvformat.h"

namespace {
class InheritFormatMinimal : public INHERIT_FORMAT {
 public:
  constexpr InheritFormatMinimal() : INHERIT_FORMAT(0, "IHFMIN", "Minimal") {}
  const char* Format(std::string& out, const char* v) const override {
    // A null value is shown as empty text here and in the other two formats.
    out = v ? v : "";
    return out.c_str();
  }
};
class InheritFormatShort : public INHERIT_FORMAT {
 public:
  constexpr InheritFormatShort() : INHERIT_FORMAT(1, "IHFSHORT", "Short") {}
  const char* Format(std::string& out, const char* v) const override {
    out = std::string("(") + (v ? v : "") + ")";
    return out.c_str();
  }
};
class InheritFormatLong : public INHERIT_FORMAT {
 public:
  constexpr InheritFormatLong() : INHERIT_FORMAT(2, "IHFLONG", "Long") {}
  const char* Format(std::string& out, const char* v) const override {
    out = std::string("Inherit (") + (v ? v : "") + ")";
    return out.c_str();
  }
};
// Constant initialisation makes the objects usable from other static initialisers, whatever the
// link order.
constinit const InheritFormatMinimal s_minimal;
constinit const InheritFormatShort s_short;
constinit const InheritFormatLong s_long;
}  // namespace

constinit const INHERIT_FORMAT& INHERIT_FORMAT::Minimal = s_minimal;
constinit const INHERIT_FORMAT& INHERIT_FORMAT::Short = s_short;
constinit const INHERIT_FORMAT& INHERIT_FORMAT::Long = s_long;

std::vector<const INHERIT_FORMAT*> INHERIT_FORMAT::GetValues() { return {&s_minimal, &s_short, &s_long}; }

const INHERIT_FORMAT& INHERIT_FORMAT::GetFromCD(const char* cd) {
  // Trailing padding of a stored code is ignored; an unknown code gives Long.
  std::string_view code = tlyvocab::TrimTrailing(cd);
  for (const INHERIT_FORMAT* f : GetValues()) {
    if (code == f->m_szCD) return *f;
  }
  return Long;
}

const INHERIT_FORMAT& INHERIT_FORMAT::GetFromID(uint32_t id) {
  auto v = GetValues();
  // The number serves as an index, so GetValues must list the formats in ID order.
  return id < v.size() ? *v[id] : Long;
}

const char* tagTitleInfo::GetDisplayString(std::string& out) const {
  out = m_strLoginID.empty()
            ? QVFormatMessage("%1!s! %2!s!", {m_strDataSource, m_strItem})
            : QVFormatMessage("%1!s! %2!s! %3!s!", {m_strDataSource, m_strLoginID, m_strItem});
  const char* ws = " \t\r\n";
  size_t b = out.find_first_not_of(ws);
  // With an empty data source the pattern leaves a leading blank, which is cut here.
  out = b == std::string::npos ? std::string() : out.substr(b, out.find_last_not_of(ws) - b + 1);
  return out.c_str();
}
