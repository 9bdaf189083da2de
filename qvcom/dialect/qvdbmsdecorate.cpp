// Decorated type names: a column's type written the way its product writes it
// in DDL. The base rule formats the dialect's display templates; the dialects
// below override it for what their products write differently.
#include <strings.h>

#include <cstring>
#include <string>

#include "qvcom/dialect/qvdbmsdialects.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/odbc/qvtr.h"

namespace {
// The indicator, the pointer and the text must all say that a name is there, since a record can
// hold a pointer while its indicator says NULL.
bool HasTypeName(const tagDataTypeNameInfo& i) {
  return i.m_nTypeNameInd != -1 && i.m_pszTypeName && *i.m_pszTypeName;
}
const char* TypeName(const tagDataTypeNameInfo& i) { return i.m_pszTypeName ? i.m_pszTypeName : ""; }
bool NameIs(const tagDataTypeNameInfo& i, const char* s) {
  return i.m_pszTypeName && strcasecmp(i.m_pszTypeName, s) == 0;
}
bool SizePresent(const tagDataTypeNameInfo& i) { return i.m_nColumnSizeInd != -1; }
bool DigitsPresent(const tagDataTypeNameInfo& i) { return i.m_nDecimalDigitsInd != -1; }
std::string Size(const tagDataTypeNameInfo& i) { return std::to_string(static_cast<uint64_t>(i.m_nColumnSize)); }
std::string Digits(const tagDataTypeNameInfo& i) { return std::to_string(i.m_nDecimalDigits); }
bool In(int16_t t, std::initializer_list<int> set) {
  for (int v : set)
    if (v == t) return true;
  return false;
}
std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  // Text of blanks alone has no first character to keep; it returns empty before substr could be
  // given an invalid start.
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
// The returned pointer leads into the caller's string and is valid until that string changes. The
// rules below all return their result this way.
const char* Set(std::string& out, const std::string& text) {
  out = text;
  return out.c_str();
}
// The template that the dialect's display map holds for the record's key.
const char* Template(const DBMSTYPE& d, const tagDataTypeNameInfo& info) {
  const char* t = d.GetDataTypeDisplay(tagDataTypeNameKey(info));
  // The key consists of the type and whether size and digits are missing, so one type can have
  // several templates. Without an entry the name is written alone.
  return t ? t : "%1!s!";
}
}  // namespace

// Inserts name, size and digits into the template as arguments 1, 2 and 3. An absent name gives an
// empty result. The overrides below handle their special cases first and end here for the rest.
const char* DBMSTYPE::GetDataTypeDecoratedName(const CQVTr*, std::string& out, const tagDataTypeNameInfo& info) const {
  out.clear();
  if (!HasTypeName(info)) return out.c_str();
  const char* name = info.m_pszTypeName;
  if (strpbrk(name, "%!\\")) return Set(out, name);  // never a pattern of its own
  // A template that does not suit its arguments must not cost the caller the name, so an exception
  // is logged and the undecorated name is returned.
  try {
    out = QVFormatMessage(Template(*this, info),
                          {name, static_cast<long long>(info.m_nColumnSize), static_cast<int>(info.m_nDecimalDigits)});
  } catch (...) {
    CQVMsg::Get().Log(LOGTYPE::DIAG, "Format exception");
    out = name;
  }
  return out.c_str();
}

// The name is written as it stands when it begins with timestamp, which keeps a length off it. The
// length rule that follows needs a connection whose character set is known and is not UTF-8;
// otherwise the base template applies.
const char* DBMSTYPE_ASA::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                   const tagDataTypeNameInfo& info) const {
  out.clear();
  if ((info.m_nDataType == 1 || info.m_nDataType == 12) && !NameIs(info, "varbit")) {
    if (strncasecmp(TypeName(info), "timestamp", 9) == 0) return Set(out, TypeName(info));
    if (tr && *tr->GetDatabaseCharacterSet() && strcasecmp(tr->GetDatabaseCharacterSet(), "UTF-8") != 0) {
      uint64_t n = static_cast<uint64_t>(info.m_nColumnSize);
      // These five sizes are written unchanged and other sizes are divided by 3: 300 becomes 100,
      // while 128 stays 128. The division is integral, so 100 becomes 33.
      if (n != 8 && n != 128 && n != 256 && n != 512 && n != 520) n /= 3;
      return Set(out, std::string(TypeName(info)) + "(" + std::to_string(n) + ")");
    }
  }
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeASE::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                  const tagDataTypeNameInfo& info) const {
  out.clear();
  // For these two types the size is halved before it is written: 60 appears as 30.
  if (info.m_nDataType == -8 || info.m_nDataType == -9)
    return Set(out, std::string(TypeName(info)) + "(" +
                        std::to_string(static_cast<uint64_t>(info.m_nColumnSize) / 2) + ")");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPEBigQuery::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  // The listed types are written by name alone, even if the record has a size, so their templates
  // are not consulted.
  if (In(info.m_nDataType, {1, 12, -1, -8, -9, -10, -2, -3, -4, -95, -96, -97, -98, -99, -151, -350}))
    return Set(out, TypeName(info));
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeClickHouse::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                         const tagDataTypeNameInfo& info) const {
  out.clear();
  // The driver's own name is ignored for this type and the size decides: 16 gives FixedString(16),
  // while 16777215 or more gives String.
  if (info.m_nDataType == 12)
    return Set(out, static_cast<uint64_t>(info.m_nColumnSize) < 16777215 ? "FixedString(" + Size(info) + ")"
                                                                         : std::string("String"));
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPE_DB2::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                   const tagDataTypeNameInfo& info) const {
  out.clear();
  const int16_t t = info.m_nDataType;
  if (HasTypeName(info)) {
    std::string name = TypeName(info);
    size_t at = name.find("FOR BIT DATA");
    // The length belongs inside the name, not behind it. CHAR () FOR BIT DATA with size 10 is cut
    // before FOR, loses its empty brackets and blanks, and becomes CHAR(10) FOR BIT DATA.
    if (at != std::string::npos) {
      std::string head = name.substr(0, at);
      for (size_t p; (p = head.find("()")) != std::string::npos;) head.erase(p, 2);
      return Set(out, Trim(head) + "(" + Size(info) + ") FOR BIT DATA");
    }
  }
  // These two codes get the unit rule below when the name is clob or blob respectively. Another
  // name under the same code goes to the template.
  if ((t == -99 && !NameIs(info, "clob")) || (t == -98 && !NameIs(info, "blob")))
    return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
  // A size of 0 or exactly 1048576 is left to the template, so it does not appear here as a number
  // with a unit.
  if (In(t, {-99, -98, -350}) && SizePresent(info) && info.m_nColumnSize != 0 && info.m_nColumnSize != 1048576) {
    uint64_t size = static_cast<uint64_t>(info.m_nColumnSize);
    // Units are tried from the largest down and must divide the size without remainder: 5242880
    // gives 5M, 2048 gives 2K, and 1000 is written as plain 1000. Trying K first would turn 5M
    // into 5120K. Type -350 has its own G unit, one less than the usual, so 1073741823 gives 1G.
    const struct {
      uint64_t unit;
      char letter;
    } units[] = {{t == -350 ? 1073741823ull : 1073741824ull, 'G'}, {1048576, 'M'}, {1024, 'K'}};
    for (const auto& u : units)
      if (size % u.unit == 0)
        return Set(out, std::string(TypeName(info)) + "(" + std::to_string(size / u.unit) + u.letter + ")");
    return Set(out, std::string(TypeName(info)) + "(" + Size(info) + ")");
  }
  // Digits of 6 go to the template and values above 12 are not accepted as a precision. With 3 the
  // name gets (3).
  if (t == 93 && info.m_nDecimalDigits <= 12 && info.m_nDecimalDigits != 6)
    return Set(out, std::string(TypeName(info)) + "(" + Digits(info) + ")");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypedBASE::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                    const tagDataTypeNameInfo& info) const {
  out.clear();
  // The product names replace whatever the driver reports, and do so before the base rule looks
  // for a name, so they also appear when the name is missing.
  if (info.m_nDataType == 4 || info.m_nDataType == 5) return Set(out, "long");
  if (info.m_nDataType == 8) return Set(out, "Double");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeFirebird::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  // These types are written as fixed text, without name or size from the record; the InterBase
  // rule does the same after its character set test.
  if (info.m_nDataType == -1 || info.m_nDataType == -10) return Set(out, "BLOB SUB_TYPE TEXT");
  if (info.m_nDataType == -4) return Set(out, "BLOB");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPE_Informix::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                        const tagDataTypeNameInfo& info) const {
  out.clear();
  // Digits of 255 are a marker here and not a scale, so name and size are written and the digits
  // are dropped. The template would otherwise print 255 as the scale.
  if (info.m_nDataType == 3 && HasTypeName(info) && SizePresent(info) && DigitsPresent(info) &&
      info.m_nDecimalDigits == 255)
    return Set(out, QVFormatMessage(NAMESIZE, {TypeName(info), static_cast<long long>(info.m_nColumnSize)}));
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeInterBase::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                        const tagDataTypeNameInfo& info) const {
  out.clear();
  // The length is rewritten when the character set is known. A record made with the copy
  // constructor has none and takes the template instead.
  if ((info.m_nDataType == 1 || info.m_nDataType == 12) && info.m_nCharacterSetInd != -1) {
    std::string cs = Trim(info.m_szCharacterSet);
    // The size is divided by the bytes per character: 80 becomes 20 with UTF8 and 40 with the two
    // UNICODE sets. Other sets leave it unchanged. The set's name is trimmed first, since a padded
    // name would match none of them.
    uint64_t div = 1;
    if (strcasecmp(cs.c_str(), "UTF8") == 0)
      div = 4;
    else if (strcasecmp(cs.c_str(), "UNICODE_BE") == 0 || strcasecmp(cs.c_str(), "UNICODE_LE") == 0)
      div = 2;
    return Set(out, std::string(TypeName(info)) + "(" +
                        std::to_string(static_cast<uint64_t>(info.m_nColumnSize) / div) + ")");
  }
  if (info.m_nDataType == -1 || info.m_nDataType == -10) return Set(out, "BLOB SUB_TYPE TEXT");
  if (info.m_nDataType == -4) return Set(out, "BLOB");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPEMySQLBase::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                        const tagDataTypeNameInfo& info) const {
  out.clear();
  if (!HasTypeName(info)) return out.c_str();
  const int16_t t = info.m_nDataType;
  if (In(t, {-1, -4, -10, -97, -98, -350})) {
    // The size tells the text and blob kinds apart; the driver's name is only "text" or "blob".
    const uint64_t n = static_cast<uint64_t>(info.m_nColumnSize);
    const char* prefix = "";
    // The sizes come in families: 1020 is four times 255 and 67108860 is four times 16777215, so
    // the same kind is recognised in bytes and in characters. A size outside the lists, such as
    // 65535, gets no prefix and is written as text or blob.
    if (n == 255 || n == 1020)
      prefix = "tiny";
    else if (n == 16777215 || n == 67108860)
      prefix = "medium";
    else if (n == 1431655765 || n == 4294967292ull || n == 4294967295ull)
      prefix = "long";
    return Set(out, std::string(prefix) + (In(t, {-4, -98}) ? "blob" : "text"));
  }
  // For these types the digits, when not 0, take the place of the size in the template, and both
  // number arguments carry them. With digits of 0 the size is used by the base rule.
  if (In(t, {1, 12, -8, -9, -95, -96, -99}) && info.m_nDecimalDigits != 0)
    return Set(out, QVFormatMessage(Template(*this, info), {TypeName(info), static_cast<int>(info.m_nDecimalDigits),
                                                            static_cast<int>(info.m_nDecimalDigits)}));
  // A fraction of 1 to 7 digits is written behind the name, so datetime with 3 gives datetime(3).
  // With 0 the template decides.
  if ((t == 92 || t == 93) && info.m_nDecimalDigits != 0 && info.m_nDecimalDigits <= 7)
    return Set(out, std::string(TypeName(info)) + "(" + Digits(info) + ")");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeOracle::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                     const tagDataTypeNameInfo& info) const {
  out.clear();
  // Digits of 6 are left to the template. A column named date shares the type code 93 but takes no
  // precision, so it is excluded by name.
  if (info.m_nDataType == 93 && info.m_nDecimalDigits != 6 && !NameIs(info, "date"))
    return Set(out, std::string(TypeName(info)) + "(" + Digits(info) + ")");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPEPostgres::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  if (!HasTypeName(info)) return out.c_str();
  // The test for a negative id comes before the cast: -1 means absent and would turn into a large
  // unsigned number. A sequence column is written by its serial name, chosen by type: -5 gives
  // bigserial, 5 gives smallserial, and the rest give serial.
  if (info.m_nIdentityType >= 0 && static_cast<uint32_t>(info.m_nIdentityType) == IDENTITY_TYPE::SQLSequence.GetID())
    return Set(out, info.m_nDataType == -5 ? "bigserial" : info.m_nDataType == 5 ? "smallserial" : "serial");
  // A varchar reported under one of the long text types keeps its length here, instead of
  // following the template of the long type.
  if (In(info.m_nDataType, {-1, -10, -97, -350}) && NameIs(info, "varchar"))
    return Set(out, std::string(TypeName(info)) + "(" + Size(info) + ")");
  // A boolean that the driver hands over as text keeps its own name.
  if (NameIs(info, "bool")) return Set(out, TypeName(info));
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPERedshift::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  if (!HasTypeName(info)) return out.c_str();
  // The two MAX tests come before the rules with a plain length. Otherwise a BPCHAR of 4096 would
  // be written as char(4096) by the rule further down.
  if (info.m_nColumnSize == 4096 && (NameIs(info, "CHAR") || NameIs(info, "BPCHAR") || NameIs(info, "NCHAR")))
    return Set(out, "char(MAX)");
  if (info.m_nColumnSize == 65535 && (NameIs(info, "VARCHAR") || NameIs(info, "NVARCHAR")))
    return Set(out, "varchar(MAX)");
  if (In(info.m_nDataType, {-1, -10, -97, -350}) && NameIs(info, "varchar"))
    return Set(out, std::string(TypeName(info)) + "(" + Size(info) + ")");
  // The internal name is replaced by char and keeps the size: BPCHAR with 10 gives char(10).
  if (NameIs(info, "BPCHAR")) return Set(out, "char(" + Size(info) + ")");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPESnowflake::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                        const tagDataTypeNameInfo& info) const {
  out.clear();
  const int16_t t = info.m_nDataType;
  // A size that is present and 0 is meaningful for the types the dialect accepts it for: the name
  // stands without a length, and STRUCT is written as OBJECT. An absent size does not count as 0.
  if (info.m_nTypeNameInd != -1 && info.m_pszTypeName && IsValidZeroColumnSize(t) && SizePresent(info) &&
      info.m_nColumnSize == 0)
    return Set(out, NameIs(info, "STRUCT") ? "OBJECT" : TypeName(info));
  // The stored driver name is the more exact one for type 93, so it has to be tried before the
  // general TIMESTAMP below.
  if (info.m_nDriverTypeNameInd != -1 && info.m_szDriverTypeName[0] && t == 93)
    return Set(out, info.m_szDriverTypeName);
  const uint64_t n = static_cast<uint64_t>(info.m_nColumnSize);
  if (t == -7) return Set(out, "BOOLEAN");
  // From the size limit upwards the length is dropped. Digits of 0 have the same effect, whatever
  // the size; Clear also leaves 0 there. Shorter columns with other digits go to the template.
  if (t == -2 && (n >= 8388608 || info.m_nDecimalDigits == 0)) return Set(out, "BINARY");
  if (t == 12 && (n >= 16777216 || info.m_nDecimalDigits == 0)) return Set(out, "TEXT");
  if (t == 91) return Set(out, "DATE");
  if (t == 93) return Set(out, "TIMESTAMP");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPESparkSQL::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  if (info.m_nDataType == -3) return Set(out, "BINARY");
  // Precision 38 with scale 0 is written without numbers. Another pair, such as 10 and 2, goes to
  // the template.
  if (info.m_nDataType == 3 && info.m_nColumnSize == 38 && info.m_nDecimalDigits == 0) return Set(out, "DECIMAL");
  if (info.m_nDataType == 12) return Set(out, "STRING");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPESQLServer::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                        const tagDataTypeNameInfo& info) const {
  out.clear();
  // The timestamp of this product has a binary type code. It is caught before the template could
  // add a size to it.
  if (info.m_nDataType == -2 && NameIs(info, "timestamp")) return Set(out, TypeName(info));
  if (HasTypeName(info)) {
    const char* bare = nullptr;
    // The empty brackets in these names mark where the numbers belong. The name is replaced by the
    // bare one, formatted as usual, and " identity" is put behind the result, so the numbers stand
    // next to the type.
    if (strcmp(info.m_pszTypeName, "numeric() identity") == 0)
      bare = "numeric";
    else if (strcmp(info.m_pszTypeName, "decimal() identity") == 0)
      bare = "decimal";
    if (bare) {
      tagDataTypeNameInfo copy(info);
      copy.m_pszTypeName = bare;
      copy.m_nTypeNameInd = static_cast<int64_t>(strlen(bare));
      std::string inner;
      // The call is virtual, so a newer dialect applies its own rules to the bare name first. It
      // does not repeat without end, because the bare name matches neither identity form.
      GetDataTypeDecoratedName(tr, inner, copy);  // the most derived rule
      return Set(out, inner + " identity");
    }
  }
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPESQLServer05::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                          const tagDataTypeNameInfo& info) const {
  out.clear();
  // A size that is present and 0 means unlimited for the types that accept it: varchar with 0
  // gives varchar(max). This runs before the parent rule, whose template would print the 0.
  if (info.m_nTypeNameInd != -1 && info.m_pszTypeName && IsValidZeroColumnSize(info.m_nDataType) &&
      SizePresent(info) && info.m_nColumnSize == 0)
    return Set(out, QVFormatMessage("%1!s!(max)", {TypeName(info)}));
  // Columns of type -151 are written with the driver's specific name when the record has one;
  // otherwise the parent rule applies.
  if (info.m_nDataType == -151 && info.m_nDriverTypeNameInd != -1 && info.m_szDriverTypeName[0])
    return Set(out, info.m_szDriverTypeName);
  return DBMSTYPESQLServer::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTYPESQLServer08::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                          const tagDataTypeNameInfo& info) const {
  out.clear();
  // datetime2 is recognised by its name, in lower case, because its type code is not tested here.
  // Digits of 7 are omitted and others are written: 3 gives datetime2(3). What remains goes to the
  // 05 rule and from there to the older ones.
  if (info.m_nDataType == -154 || info.m_nDataType == -155 ||
      (info.m_pszTypeName && strcmp(info.m_pszTypeName, "datetime2") == 0)) {
    std::string s = TypeName(info);
    if (info.m_nDecimalDigits != 7) s += "(" + Digits(info) + ")";
    return Set(out, s);
  }
  return DBMSTYPESQLServer05::GetDataTypeDecoratedName(tr, out, info);
}

const char* DBMSTypeTeradata::GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                                       const tagDataTypeNameInfo& info) const {
  out.clear();
  if (info.m_nDataType == 92 || info.m_nDataType == 93) {
    std::string s = TypeName(info);
    // Digits of 6 are omitted; others follow the name directly. The time zone words come after
    // them, so 3 digits with TZ give timestamp(3) with time zone.
    if (info.m_nDecimalDigits != 6) s += "(" + Digits(info) + ")";
    // The driver name serves as a flag here: it is compared with TZ and SZ and is not written out.
    if (strcmp(info.m_szDriverTypeName, "TZ") == 0 || strcmp(info.m_szDriverTypeName, "SZ") == 0)
      s += " with time zone";
    return Set(out, s);
  }
  if (info.m_nDataType == 18003) return Set(out, "SQL_TD_XML");
  return DBMSTYPE::GetDataTypeDecoratedName(tr, out, info);
}
