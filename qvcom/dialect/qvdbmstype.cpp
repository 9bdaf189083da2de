/*
 * Holds the behaviour that the dialects share. Constructing a dialect gives it an id, enters it in
 * a common list and registers default type formats; the protected setters then fill in the
 * product's own data, and the const methods answer from that data. Methods that build SQL write
 * into the caller's string and return a pointer into it, which is valid only while that string
 * lives unchanged. Statements are run through the caller's runner, whose result codes are handed
 * back.
 */
#include "qvcom/dialect/qvdbmstype.h"

#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/dialect/qvsqltypes.h"

namespace {
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline bool IsUpperAscii(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLowerAscii(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool IsDigitAscii(unsigned char c) { return c >= '0' && c <= '9'; }

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view s) {
  return qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(s.data()), s.size());
}
}  // namespace

// Words that differ in ASCII case alone are equivalent, so a set with this order keeps one of them
// and finds it in any case. A word that begins a longer one sorts before it.
bool DBMSWordLess::operator()(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned bytes keep the order the same on platforms where char is signed: non-ASCII bytes
    // sort after ASCII.
    unsigned char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool DBMSTYPEIdLess::operator()(const DBMSTYPE* a, const DBMSTYPE* b) const { return a->GetID() < b->GetID(); }

const char* const DBMSTYPE::NAMESIZE = "%1!s!(%2!d!)";
const char* const DBMSTYPE::NAMESIZESCALE = "%1!s!(%2!d!,%3!d!)";
DBMSTYPE::SelectableTest DBMSTYPE::m_pfnSelectable = nullptr;

DBMSTYPE::DBMSTYPE(const char* cd, const DBMSGroup& group, const PSQLType& psqlType)
    : m_nID(m_cID++), m_szCD(cd), m_group(group), m_psqlType(psqlType) {
  // The id and the place in the list are both taken during construction, so the order of
  // construction decides both.
  Values().push_back(this);
  // These defaults are in place before a derived constructor's body runs, and emplace keeps an
  // existing entry, so registering the same key again there changes nothing.
  for (int16_t t : {1, 12, -8, -9, -2, -3}) AddDataTypeDisplay(t, NAMESIZE);
  for (int16_t t : {3, 2}) {
    // Without a scale the type shows as numeric(10), with one as numeric(10,2).
    AddDataTypeDisplay(t, NAMESIZE, false, true);
    AddDataTypeDisplay(t, NAMESIZESCALE, false, false);
  }
}

void DBMSTYPE::AddDataTypeDisplay(int16_t sqlType, const char* format, bool sizeAbsent, bool scaleAbsent) {
  m_mapDataTypeDisplay.emplace(tagDataTypeNameKey(sqlType, sizeAbsent, scaleAbsent), format);
}

// Registers the format for both scale cases, for types whose display does not depend on a scale.
void DBMSTYPE::AddDataTypeDisplay(int16_t sqlType, const char* format, bool sizeAbsent) {
  AddDataTypeDisplay(sqlType, format, sizeAbsent, false);
  AddDataTypeDisplay(sqlType, format, sizeAbsent, true);
}

void DBMSTYPE::AddDataTypeDisplay(int16_t sqlType, const char* format) { AddDataTypeDisplay(sqlType, format, false); }

// Null means that no format is registered for this combination of type, size and scale.
const char* DBMSTYPE::GetDataTypeDisplay(const tagDataTypeNameKey& key) const {
  auto it = m_mapDataTypeDisplay.find(key);
  return it == m_mapDataTypeDisplay.end() ? nullptr : it->second;
}

void DBMSTYPE::SetOneRowFromClause(const char* clause) {
  m_szOneRowFromClause = clause;
  std::string lower = clause ? clause : "";
  for (char& c : lower) c = LowerAscii(c);
  m_bOneRowFromClauseWhere = lower.find("where") != std::string::npos;
  bool set = clause && *clause;
  // Overwrites all three flags, so a dialect that needs other values must call
  // SetSelectFromRequired after this method, not before.
  SetSelectFromRequired(set, set, set);
}

void DBMSTYPE::SetSelectFromRequired(bool required, bool forWhere, bool forUnion) {
  m_bSelectFromRequired = required;
  m_bSelectFromRequiredForWhere = forWhere;
  m_bSelectFromRequiredForUnion = forUnion;
}

void DBMSTYPE::SetNames(const char* shortName, const char* dirName, const char* suffix, uint32_t image) {
  m_szShortName = shortName;
  m_szDirName = dirName;
  m_szSuffix = suffix;
  m_nImageID = image;
  // The value 0xFFFFFFFF is passed on unchanged, since adding 15 would wrap it to 14.
  // SetSmallImage must follow this call to have an effect.
  m_nSmallImageID = image == 0xFFFFFFFFu ? image : image + 15;
}

void DBMSTYPE::SetDummyTable(const char* cat, const char* schem, const char* name) {
  m_szDummyCat = cat;
  m_szDummySchem = schem;
  m_szDummyName = name;
}

// Calling this is what turns repository support on. A null minVerMajor means no minimum version;
// the other texts must not be null. Abilities are upper-case letters in any order: "GTP" sets
// grantee, trigger and procedure and clears the other three.
void DBMSTYPE::SetRepository(const char* minVerMajor, const char* grantee, const char* granteeDesc,
                             const char* synonymDesc, const char* abilities) {
  m_bRepSupported = true;
  m_szRepDBMSVerMajor = minVerMajor;
  m_strRepGrantee = grantee;
  m_strRepGranteeDesc = granteeDesc;
  m_strRepSynonymDesc = synonymDesc;
  std::string_view a(abilities);
  m_bRepGranteeApplicable = a.find('G') != a.npos;
  m_bRepGranteeOSLevel = a.find('O') != a.npos;
  m_bRepCreateTrigger = a.find('T') != a.npos;
  m_bRepCreateProcedure = a.find('P') != a.npos;
  m_bRepPermission = a.find('R') != a.npos;
  m_bRepSynonym = a.find('S') != a.npos;
}

void DBMSTYPE::SetSavePoints(const char* set, const char* rollbackTo) {
  m_szSavePoint = set;
  m_szRollbackToSavePoint = rollbackTo;
}

bool DBMSTYPE::IsPossibleSideEffect(const char* word) const {
  return word && m_setSideEffect.count(word) != 0;
}

bool DBMSTYPE::IsPossibleSideEffect(std::u16string_view word) const {
  return m_setSideEffect.count(ToUtf8(word)) != 0;
}

bool DBMSTYPE::IsSQLServer05OrAbove() const { return Is(SQLServer05) || Is(SQLServer08); }

// Without a minimum version a null connection is accepted; with one it is refused. Versions
// compare as numbers, so "10" satisfies a minimum of "9".
bool DBMSTYPE::IsRepSupported(const IDBMSConnFacts* conn) const {
  if (!m_bRepSupported) return false;
  if (!m_szRepDBMSVerMajor) return true;
  return conn && CompareVersion(conn->GetDBMSVerMajor(), m_szRepDBMSVerMajor) >= 0;
}

// Both templates are needed, since a savepoint that cannot be rolled back to is of no use.
bool DBMSTYPE::IsSavePointsImplemented() const {
  return m_szSavePoint && *m_szSavePoint && m_szRollbackToSavePoint && *m_szRollbackToSavePoint;
}

const char* DBMSTYPE::GetSetSavePointSQL(std::string& out, const char* name) const {
  out.clear();
  if (m_szSavePoint && *m_szSavePoint) out = QVFormatMessage(m_szSavePoint, {name});
  return out.c_str();
}

const char* DBMSTYPE::GetRollbackToSavePointSQL(std::string& out, const char* name) const {
  out.clear();
  if (m_szRollbackToSavePoint && *m_szRollbackToSavePoint) out = QVFormatMessage(m_szRollbackToSavePoint, {name});
  return out.c_str();
}

// When there is no entry, value is left untouched and the caller must go by the result.
bool DBMSTYPE::GetSQLGetInfoFallback(uint16_t infoType, uint32_t& value) const {
  auto it = m_mapGetInfoFallback.find(infoType);
  if (it == m_mapGetInfoFallback.end()) return false;
  value = it->second;
  return true;
}

const LOGTYPE& DBMSTYPE::GetLogType(const unsigned char* text, int16_t rc) const {
  if (rc == 0) return LOGTYPE::INFORMATION;
  if (rc == 1) return LOGTYPE::SUCCESS_WITH_INFO;
  return LOGTYPE::ERR;
}

const char* DBMSTYPE::GetEndTran(int16_t rc) const {
  return QVSqlOk(rc) ? "Commit" : "Rollback";
}

// The base version decides by the type code alone; the other arguments are there for dialects that
// override it.
bool DBMSTYPE::IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const {
  switch (sqlType) {
    case -370: case -350: case -152: case -151: case -150: case -99: case -98: case -97: case -10: case -4:
    case -1: case 18003:
      return true;
    default:
      return false;
  }
}

bool DBMSTYPE::IsIdentityIndirectSupport(const tagDataTypeNameInfo& info) const {
  switch (info.m_nDataType) {
    case 4: case 5: case -6: case -5:
      return true;
    case 2: case 3:
      // These types can carry decimals, so they qualify only as whole numbers: numeric(10,0) does,
      // numeric(10,2) does not.
      return info.m_nDecimalDigits == 0;
    default:
      return false;
  }
}

bool DBMSTYPE::IsUpdatable(int16_t sqlType, const char* typeName) const {
  return m_pfnSelectable ? m_pfnSelectable(sqlType) : true;
}

// The table name is inserted as passed, so it must already carry any quotes it needs. A null name
// leaves its place empty.
const char* DBMSTYPE::GetIdentityInsertSQL(std::string& out, const char* table, const char* other, bool on) const {
  out = "set identity_insert ";
  out += table ? table : "";
  out += on ? " on" : " off";
  return out.c_str();
}

int16_t DBMSTYPE::SetIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other, bool on) const {
  std::string sql;
  // The text comes from a virtual method, so a dialect that overrides it changes both switching on
  // and switching off.
  GetIdentityInsertSQL(sql, table, other, on);
  CQVMsg::Get().LogDiag(sql.c_str());
  return runner.ExecSQL(sql.c_str());
}

int16_t DBMSTYPE::InitIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other) const {
  // A dialect that needs no switch returns 0, which counts as success, so callers can call this
  // and ConcludeIdentityInsert around their inserts without asking first.
  return IsIdentityInsertInit() ? SetIdentityInsert(runner, table, other, true) : 0;
}

int16_t DBMSTYPE::ConcludeIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other) const {
  return IsIdentityInsertConclude() ? SetIdentityInsert(runner, table, other, false) : 0;
}

int16_t DBMSTYPE::ParseSQLBySetParseOnly(IDBMSSQLRunner& runner, const char* sql) const {
  int16_t rc = runner.ExecSQL("set parseonly on");
  // Stops before the statement is sent: without parse-only mode it would really be executed.
  if (QVSqlFailed(rc)) return rc;
  int16_t r = runner.ExecSQL(sql);
  // Parse-only mode is switched off whatever the check returned.
  int16_t s = runner.ExecSQL("set parseonly off");
  // A failed check is reported ahead of the switching off. After a good check the result of
  // switching off is returned, so a session stuck in parse-only mode does not pass for success.
  return QVSqlOk(r) ? s : r;
}

int16_t DBMSTYPE::ParseSQLBySQLPrepare(IDBMSSQLRunner& runner, const char* sql) const {
  return runner.PrepareSQL(sql);
}

bool DBMSTYPE::IsMustQuoteIdentifier(const char* name) const {
  if (!name || !*name) return false;
  // Tested first, so a character the dialect lists here forces quotes even where
  // IsExtraIdentifierChar would allow it.
  if (strpbrk(name, GetIdentifierMustQuoteChars())) return true;
  return !IsRegularIdentifier(name);
}

// With upper-case folding "ORDER_1" is regular, but "Order_1" fails at the "r", because unquoted
// it would be folded to another name. A fold that is neither Upper nor Lower accepts both cases.
// An empty name gives true; IsMustQuoteIdentifier handles that case beforehand.
bool DBMSTYPE::IsRegularIdentifier(std::string_view name) const {
  const IDENTIFIERCASE& fold = GetIdentifierFoldCase();
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A leading digit is not accepted by the plain rule, but the dialect may still allow it
    // through IsExtraIdentifierChar.
    bool first = i == 0;
    if (IsUpperAscii(c)) {
      if (fold == IDENTIFIERCASE::Lower) return false;
    } else if (IsLowerAscii(c)) {
      if (fold == IDENTIFIERCASE::Upper) return false;
    } else if (c == '_' || (!first && IsDigitAscii(c))) {
      // always part of a regular identifier
    } else if (!IsExtraIdentifierChar(c, first)) {
      return false;  // blanks, quotes, dots, other punctuation and every non-ASCII byte
    }
  }
  return true;
}

bool DBMSTYPE::CheckSQLName(std::string_view name, const char* routine) {
  // The view carries its own length, so a zero in the middle is found instead of ending the name.
  size_t zero = name.find('\0');
  if (zero == name.npos) return true;
  // Shown as readable text, each zero marked, whatever bytes the name holds.
  std::u16string wide = qvutf::Utf8ToUtf16Lenient(name.data(), name.size());
  std::string shown;
  // The message travels on as a C string and would be cut at the first zero without the marker.
  for (char c : qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(wide.data()), wide.size()))
    shown += c ? std::string(1, c) : std::string("<0x00>");
  std::string text =
      QVFormatMessage("The name %1!s! holds a zero character: it cannot be written into SQL", {shown});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Name", 0, routine, 0);
  return false;
}

const char* DBMSTYPE::QuoteIdentifier(std::string& out, std::string_view name, std::string_view quote) {
  // Clears the output before the name is read, so name and quote must not be views into out.
  out.clear();
  if (!CheckSQLName(name, "QuoteIdentifier")) return out.c_str();
  // An empty quote text means no quoting: the name is copied unchanged.
  if (quote.empty()) {
    out.assign(name);
    return out.c_str();
  }
  std::string_view close = quote == "[" ? std::string_view("]") : quote;
  out.assign(quote);
  size_t pos = 0;
  // With "[" the name a]b becomes [a]]b]: the first pass copies "a]" and adds a second "]", the
  // next copies "b", and the closing quote follows the loop. An opening "[" inside the name needs
  // no doubling.
  while (pos < name.size()) {
    size_t hit = name.find(close, pos);
    if (hit == name.npos) {
      out.append(name.substr(pos));
      break;
    }
    out.append(name.substr(pos, hit + close.size() - pos));
    out.append(close);  // doubled: the quote stays part of the name
    pos = hit + close.size();
  }
  out.append(close);
  return out.c_str();
}

// Returns -1, 0 or 1. A text that does not start with a digit has no components and compares as 0.
int DBMSTYPE::CompareVersion(std::string_view a, std::string_view b) {
  // Numbers separated by dots, up to the first other character.
  auto parts = [](std::string_view s) {
    std::vector<uint64_t> v;
    size_t i = 0;
    while (i < s.size() && IsDigitAscii(static_cast<unsigned char>(s[i]))) {
      uint64_t n = 0;
      while (i < s.size() && IsDigitAscii(static_cast<unsigned char>(s[i]))) {
        // Further digits are dropped once another could overflow, so a huge component stays large
        // instead of wrapping to a small number.
        if (n < (UINT64_MAX - 9) / 10) n = n * 10 + uint64_t(s[i] - '0');
        ++i;
      }
      v.push_back(n);
      // A trailing dot adds no component, so "9." equals "9"; in "8.0.36-log" reading stops at the
      // hyphen with 8, 0 and 36.
      if (i < s.size() && s[i] == '.') ++i;
      else break;
    }
    return v;
  };
  std::vector<uint64_t> x = parts(a), y = parts(b);
  size_t n = std::max(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    // Missing components count as zero, so "12" equals "12.0.0" and is below "12.0.1".
    uint64_t p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

// Tests each registered dialect against the version of the given connection. With a null
// connection, dialects that have a minimum version are left out. Earlier contents of out are lost.
DBMSTYPESet& DBMSTYPE::GetRepDBMS(DBMSTYPESet& out, const IDBMSConnFacts* conn) {
  out.clear();
  for (const DBMSTYPE* d : GetValues())
    if (d->IsRepSupported(conn)) out.insert(d);
  return out;
}
