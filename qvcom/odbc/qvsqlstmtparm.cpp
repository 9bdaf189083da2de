// Named parameters of a statement: definitions, the replacement of ":name" by
// markers, binding, long data at execution, preparing and bind offsets.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

CQVLog& StatusLog() {
  if (CQVMultiLog* log = QVGetCurrentThreadLog()) return *log;
  return CQVMsg::Get();
}
}  // namespace

// ---- definitions and added parameters -------------------------------------------

int CQVSQLStmt::DefineParm(const NAMEDPARMATTR& attr) { return m_setParm.insert(attr).second ? 1 : 0; }

int CQVSQLStmt::GetAddParmIndex(const char* name) const {
  int i = 0;
  for (const auto& [n, v] : m_lstAddParm) {
    if (n && name && strcmp(n, name) == 0) return i;
    ++i;
  }
  return -1;
}

int CQVSQLStmt::AddParm(const NAMEDPARMATTR& attr, const char* valueText) {
  int at = GetAddParmIndex(attr.m_szName);
  if (at >= 0) return at;
  if (!valueText) DefineParm(attr);
  m_lstAddParm.emplace_back(attr.m_szName, valueText);
  at = static_cast<int>(m_lstAddParm.size()) - 1;
  if (attr.m_nIdentity > 0) m_lstIdentityParm.push_back(at);
  return at;
}

const char* CQVSQLStmt::GetIdentityParamName() const {
  if (m_lstIdentityParm.empty()) return nullptr;
  int want = m_lstIdentityParm.front(), i = 0;
  for (const auto& [n, v] : m_lstAddParm)
    if (i++ == want) return n;
  return nullptr;
}

// ---- replacement of named parameters ----------------------------------------------

namespace {

// What the text around parameters looks like on the connection's product.
struct tagSQLLexis {
  char quote = 0;           // identifier quote character, 0 when none
  bool backslash = false;   // backslash escapes inside string literals
  bool hashComment = false; // "#" starts a comment to the end of the line
  bool dollarQuote = false; // $$...$$ and $tag$...$tag$ bodies
  bool escapeString = false;// E'...' strings with backslash escapes
  bool nestedComment = false;
  bool dashNeedsBlank = false;  // "--" starts a comment only before a blank or control character
};

bool IsIdentChar(char c) { return IsAlnum(c) || c == '_' || c == '$' || (static_cast<unsigned char>(c) & 0x80); }

// The end of the literal, quoted identifier or comment that starts at i, or i
// itself when none starts there. An unterminated one runs to the end.
size_t SkipLiteral(std::string_view t, size_t i, const tagSQLLexis& lx) {
  const size_t n = t.size();
  const char c = t[i];
  const char prev = i > 0 ? t[i - 1] : 0;
  auto quoted = [&](size_t from, char close, bool escapes) {
    size_t j = from;
    while (j < n) {
      if (escapes && t[j] == '\\' && j + 1 < n) {
        j += 2;
        continue;
      }
      if (t[j] == close) {
        if (j + 1 < n && t[j + 1] == close) {  // doubled: part of the text
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  };
  if (c == '\'' || c == '"' || c == '`') {
    // Backslashes escape in strings, never in the product's quoted identifiers.
    const bool escapes = lx.backslash && c != lx.quote && c != '`';
    return quoted(i + 1, c, escapes);
  }
  if (lx.escapeString && (c == 'E' || c == 'e') && i + 1 < n && t[i + 1] == '\'' && !IsIdentChar(prev))
    return quoted(i + 2, '\'', true);
  if (c == '-' && i + 1 < n && t[i + 1] == '-' &&
      !(lx.dashNeedsBlank && i + 2 < n && static_cast<unsigned char>(t[i + 2]) > ' ')) {
    size_t e = t.find('\n', i);
    return e == std::string_view::npos ? n : e;
  }
  if (c == '#' && lx.hashComment) {
    size_t e = t.find('\n', i);
    return e == std::string_view::npos ? n : e;
  }
  if (c == '/' && i + 1 < n && t[i + 1] == '*') {
    if (!lx.nestedComment) {
      size_t e = t.find("*/", i + 2);
      return e == std::string_view::npos ? n : e + 2;
    }
    int depth = 0;
    size_t j = i;
    while (j + 1 < n) {
      if (t[j] == '/' && t[j + 1] == '*') {
        ++depth;
        j += 2;
      } else if (t[j] == '*' && t[j + 1] == '/') {
        j += 2;
        if (--depth == 0) return j;
      } else {
        ++j;
      }
    }
    return n;
  }
  if (c == '$' && lx.dollarQuote && !IsIdentChar(prev)) {
    // $tag$: a tag is empty or an identifier that does not start with a digit
    // ($1 is a positional parameter, not a body).
    size_t j = i + 1;
    if (j < n && std::isdigit(static_cast<unsigned char>(t[j]))) return i;
    while (j < n && t[j] != '$' && (IsAlnum(t[j]) || t[j] == '_' || (static_cast<unsigned char>(t[j]) & 0x80))) ++j;
    if (j >= n || t[j] != '$') return i;
    const std::string_view tag = t.substr(i, j + 1 - i);
    size_t e = t.find(tag, j + 1);
    return e == std::string_view::npos ? n : e + tag.size();
  }
  return i;
}

}  // namespace

// Copies the template with every named parameter replaced by a marker and bound.
// Text in string literals, quoted identifiers and comments is copied as it is
// (as the connection's product writes them: dollar-quoted bodies, E'' strings,
// "#" comments), and the second colon of a "::type" cast starts no parameter.
// A quoted name holds any character; a doubled quote inside it is one quote.
// The scan stops at the first parameter that cannot be bound (an undefined
// name included), so no later value lands on the wrong marker.
int16_t CQVSQLStmt::ReplaceNamedParams(std::string& out, const char* templ) {
  out.clear();
  if (!templ) return 0;
  const std::string_view t(templ);
  out.reserve(t.size());
  tagSQLLexis lx;
  if (m_pTr) {
    const char* q = m_pTr->GetIdentifierQuoteChar();
    if (q && *q && *q != ' ') lx.quote = *q;
    const DBMSTYPE* d = m_pTr->GetDBMSTypePtr();
    // As the session reads literals: a MySQL-family session may have
    // backslash escapes turned off.
    lx.backslash = m_pTr->IsBackslashEscape();
    const bool mysql = qvdialect::IsGroup(d, qvdialect::Group::MySQL);
    const bool postgres = qvdialect::IsGroup(d, qvdialect::Group::Postgres);
    lx.hashComment = mysql;
    lx.dashNeedsBlank = mysql;
    lx.dollarQuote = lx.escapeString = lx.nestedComment = postgres;
  }
  const char Q = lx.quote;
  int16_t result = 0;
  size_t i = 0;
  const size_t n = t.size();
  // Characters that can start neither a parameter nor a literal, quoted name
  // or comment are copied a run at a time.
  static const std::array<bool, 256> plain = [] {
    std::array<bool, 256> a{};
    a.fill(true);
    for (unsigned char ch : std::string_view(":'\"`Ee-#/$")) a[ch] = false;
    return a;
  }();
  while (i < n) {
    const char c = t[i];
    if (plain[static_cast<unsigned char>(c)]) {
      size_t j = i + 1;
      while (j < n && plain[static_cast<unsigned char>(t[j])]) ++j;
      out.append(t.data() + i, j - i);
      i = j;
      continue;
    }
    if (c != ':') {
      const size_t e = SkipLiteral(t, i, lx);
      if (e > i) {
        out.append(t.substr(i, e - i));
        i = e;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    const char next = i + 1 < n ? t[i + 1] : 0;
    const char prev = i > 0 ? t[i - 1] : 0;
    const bool starts = (IsAlnum(next) || (Q && next == Q)) &&
                        (i == 0 || (!IsAlnum(prev) && prev != '_' && prev != ':' && !(Q && prev == Q && next == Q)));
    if (!starts) {
      out += c;
      ++i;
      continue;
    }
    std::string name;
    size_t j = i + 1;
    if (Q && next == Q) {
      // Up to the closing quote, whatever lies between.
      for (++j; j < n; ++j) {
        if (t[j] == Q) {
          if (j + 1 < n && t[j + 1] == Q) {
            name += Q;
            ++j;
            continue;
          }
          ++j;
          break;
        }
        name += t[j];
      }
    } else {
      while (j < n && (t[j] == '_' || IsAlnum(t[j]))) name += t[j++];
    }
    i = j;
    out += '?';
    result = BindParm(name.c_str());
    if (result != 0 && result != 1) return result;
  }
  return result;
}

// ---- binding --------------------------------------------------------------------------

int CQVSQLStmt::AddBpa(int16_t sqlType, uint64_t columnSize, int16_t digits, int16_t cType, void* value,
                       int64_t bufLen, int64_t* ind, void* rowBase, int16_t identity, bool dynBuf,
                       const char* udtTypeName) {
  tagBoundParameterAttr b;
  b.m_nNumber = static_cast<uint16_t>(m_lstBoundParm.size() + 1);
  b.m_nSQLType = sqlType;
  b.m_nColumnSize = columnSize;
  b.m_nDecimalDigits = digits;
  b.m_nCType = cType;
  b.m_pValue = value;
  b.m_cbBufLen = bufLen;
  b.m_pInd = ind;
  b.m_pRowBase = rowBase;
  b.m_nIdentity = identity;
  b.m_bDynBuf = dynBuf;
  b.m_szSSUDTTypeName = udtTypeName;
  m_lstBoundParm.push_back(b);
  const int at = static_cast<int>(m_lstBoundParm.size()) - 1;
  if (dynBuf) m_lstDynBufParm.push_back(static_cast<uint32_t>(at));
  return at;
}

// Binds parameter i with its value and indicator moved by base (the offset the
// statement applies itself; 0 when the driver applies it or none is used).
int16_t CQVSQLStmt::BindParmAt(unsigned i, int64_t base, const char* routine) {
  const tagBoundParameterAttr& b = m_lstBoundParm[i];
  SQLLEN* ind = b.m_pInd ? reinterpret_cast<SQLLEN*>(QVShiftedBy(b.m_pInd, base)) : nullptr;
  SQLRETURN rc = ::SQLBindParameter(m_hstmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, b.m_nCType,
                                    b.m_nSQLType, b.m_nColumnSize, b.m_nDecimalDigits, QVShiftedBy(b.m_pValue, base),
                                    b.m_cbBufLen, ind);
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, routine);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error binding parameter " + std::to_string(i + 1),
                                 "SQLBindParameter", 0, routine, rc);
  }
  return rc;
}

int16_t CQVSQLStmt::BindParm(const char* name) {
  NAMEDPARMATTR key(name);
  auto it = m_setParm.find(key);
  if (it == m_setParm.end()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Named parameter '%1!s!' is not defined", {name}),
                                 "Named Parameter", 0, "BindParm", 0);
    return SQL_NO_DATA;
  }
  const NAMEDPARMATTR& d = *it;
  uint64_t size = d.m_nColumnSize;
  int16_t digits = d.m_nDecimalDigits;
  if (d.m_nSQLType == SQL_TYPE_TIMESTAMP && size == UINT64_MAX && m_pTr)
    m_pTr->SQLGetTypeInfoSQL_TYPE_TIMESTAMP(size, digits);
  const int at = AddBpa(d.m_nSQLType, size, digits, d.m_nCType, d.m_pValue, d.m_cbBufLen, d.m_pInd, d.m_pRowBase,
                        d.m_nIdentity, d.m_bDynBuf, d.m_szSSUDTTypeName);
  int16_t rc = BindParmAt(static_cast<unsigned>(at), ParamBase(), "BindParm");
  if (QVSqlFailed(rc)) return rc;
  rc = OnSQLBindParameter(static_cast<unsigned>(at));
  return rc == 1 ? 0 : rc;
}

int16_t CQVSQLStmt::OnSQLBindParameter(unsigned p) {
  const tagBoundParameterAttr& b = m_lstBoundParm[p];
  const int16_t record = static_cast<int16_t>(p + 1);
  if (b.m_nSQLType == -151 && b.m_szSSUDTTypeName && *b.m_szSSUDTTypeName) {
    SQLHDESC desc = nullptr;
    SQLRETURN rc = SQLGetStmtAttr(m_hstmt, SQL_ATTR_IMP_PARAM_DESC, &desc, SQL_IS_POINTER, nullptr);
    if (QVSqlFailed(rc)) return rc;
    rc = SQLSetDescField(desc, record, 1220 /* SQL_CA_SS_UDT_TYPE_NAME */,
                         const_cast<char*>(b.m_szSSUDTTypeName), static_cast<SQLINTEGER>(strlen(b.m_szSSUDTTypeName)));
    if (QVSqlFailed(rc)) {
      DiagSQLError(SQL_HANDLE_DESC, desc, rc, "OnSQLBindParameter");
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR,
          QVFormatMessage("Failed to set parameter UDT type name to '%1!s!' for parameter %2!d!",
                          {b.m_szSSUDTTypeName, static_cast<int>(record)}),
          "SQLSetDescField", 0, "OnSQLBindParameter", rc);
    }
    return rc;
  }
  if (CQVODBCDataType::Get().IsDateTimeInterval(b.m_nSQLType)) {
    SetIntervalPrecision(SQL_ATTR_IMP_PARAM_DESC, b.m_nSQLType, record, nullptr,
                         static_cast<int64_t>(b.m_nColumnSize), b.m_nDecimalDigits);
    int16_t rc = SetIntervalPrecision(SQL_ATTR_APP_PARAM_DESC, b.m_nSQLType, record, nullptr,
                                      static_cast<int64_t>(b.m_nColumnSize), b.m_nDecimalDigits);
    // Setting a precision field unbinds the application record: bind the
    // value again, where it was bound.
    if (QVSqlOk(rc)) {
      SQLHDESC apd = nullptr;
      if (QVSqlOk(SQLGetStmtAttr(m_hstmt, SQL_ATTR_APP_PARAM_DESC, &apd, SQL_IS_POINTER, nullptr))) {
        const int64_t base = b.m_bDynBuf ? 0 : ParamBase();
        SQLSetDescField(apd, record, SQL_DESC_DATA_PTR, QVShiftedBy(b.m_pValue, base), 0);
      }
    }
    return rc;
  }
  return 0;
}

int16_t CQVSQLStmt::SetIntervalPrecision(long descAttr, int16_t sqlType, int16_t record, const char* colName,
                                         int64_t intervalPrecision, int64_t precision) {
  SQLHDESC desc = nullptr;
  SQLRETURN rc = SQLGetStmtAttr(m_hstmt, static_cast<SQLINTEGER>(descAttr), &desc, SQL_IS_POINTER, nullptr);
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, "SetIntervalPrecision");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to get descriptor handle for statement", "SQLGetStmtAttr", 0,
                                 "SetIntervalPrecision", rc);
    return rc;
  }
  auto report = [&](const char* field, SQLRETURN r) {
    DiagSQLError(SQL_HANDLE_DESC, desc, r, "SetIntervalPrecision");
    std::string text =
        colName ? QVFormatMessage(std::string("Failed to set ") + field + " for column %1!d! (%2!s!)",
                                  {static_cast<int>(record), colName})
                : QVFormatMessage(std::string("Failed to set ") + field + " for parameter %1!d!",
                                  {static_cast<int>(record)});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQLSetDescField", 0, "SetIntervalPrecision", r);
  };
  if (CQVODBCDataType::Get().IsSecondPrecision(sqlType)) {
    rc = SQLSetDescField(desc, record, SQL_DESC_PRECISION, reinterpret_cast<SQLPOINTER>(precision), SQL_IS_SMALLINT);
    if (QVSqlFailed(rc)) report("SQL_DESC_PRECISION", rc);
  }
  if (descAttr == SQL_ATTR_IMP_PARAM_DESC && intervalPrecision == 0) return rc;
  rc = SQLSetDescField(desc, record, SQL_DESC_DATETIME_INTERVAL_PRECISION,
                       reinterpret_cast<SQLPOINTER>(intervalPrecision), SQL_IS_INTEGER);
  if (QVSqlFailed(rc)) report("SQL_DESC_DATETIME_INTERVAL_PRECISION", rc);
  return rc;
}

// ---- execution --------------------------------------------------------------------------

int16_t CQVSQLStmt::PrepareParamsForExecute(int64_t& longDataBytes) {
  longDataBytes = 0;
  const int64_t B = m_pParamBindOffset ? *m_pParamBindOffset : 0;
  const bool own = m_bParamOffsetByStmt && m_pParamBindOffset;
  if (!own) m_paramShift.Sync(m_pParamBindOffset);
  // What the driver adds to each binding, and where offset fields are bound.
  const int64_t D = own || !m_pParamBindOffset ? 0 : B - m_paramShift.m_nShift;
  const int64_t indBase = own ? B : m_paramShift.m_nShift;
  if (own) {
    // The driver ignores the offset: every parameter is bound at this row.
    for (unsigned i = 0; i < m_lstBoundParm.size(); ++i) {
      if (m_lstBoundParm[i].m_bDynBuf) continue;
      int16_t rc = BindParmAt(i, B, "Execute");
      if (QVSqlFailed(rc)) return rc;
      rc = OnSQLBindParameter(i);
      if (QVSqlFailed(rc)) return rc;
    }
  }
  std::string sizes;
  for (uint32_t p : m_lstDynBufParm) {
    const tagBoundParameterAttr& b = m_lstBoundParm[p];
    int64_t len;
    std::memcpy(&len, QVShiftedBy(b.m_pInd, B), sizeof len);
    if (len == SQL_NULL_DATA) {
      if (own) {
        int16_t rc = BindParmAt(p, B, "Execute");
        if (QVSqlFailed(rc)) return rc;
      }
      continue;
    }
    longDataBytes += len;
    const int64_t mb = len / 1048576;
    if (mb > 10) sizes += (sizes.empty() ? "" : ", ") + std::to_string(mb) + " MB";
    // The value's block, or the slot itself where it keeps a short value. An
    // empty value has no block: it is bound as an empty text, not as no
    // buffer (which SQLite's driver writes as NULL).
    static char s_empty[2] = {0, 0};
    void* value = qvdyn::ValueOf(static_cast<void*>(QVShiftedBy(b.m_pValue, B)));
    if (!value) value = s_empty;
    char* bound = static_cast<char*>(value) - D;
    SQLRETURN rc = ::SQLBindParameter(m_hstmt, static_cast<SQLUSMALLINT>(p + 1), SQL_PARAM_INPUT, b.m_nCType,
                                      b.m_nSQLType, b.m_nColumnSize, b.m_nDecimalDigits, bound, b.m_cbBufLen,
                                      reinterpret_cast<SQLLEN*>(QVShiftedBy(b.m_pInd, indBase)));
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "Execute");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error binding parameter " + std::to_string(p + 1),
                                   "SQLBindParameter", 0, "Execute", rc);
      return rc;
    }
    int16_t r = OnSQLBindParameter(p);
    if (QVSqlFailed(r)) return r;
  }
  if (!sizes.empty()) {
    const STMTTYPE& type = GetStmtType();
    std::string line = type == STMTTYPE::INSERT ? "Inserting " : type == STMTTYPE::UPDATE ? "Updating " : "";
    line += sizes;
    if (HasTableName()) line += std::string(type == STMTTYPE::INSERT ? " into" : "") + " " + GetTableName();
    StatusLog().LogStatus(line.c_str());
  }
  return 0;
}

int16_t CQVSQLStmt::MoveParams(void* oldBase, int64_t delta, unsigned first, unsigned count) {
  const unsigned total = static_cast<unsigned>(m_lstBoundParm.size());
  if (first > total) return -1;
  if (count == 0xFFFFFFFFu || first + count > total) count = total - first;
  const int64_t base = ParamBase();
  bool failed = false;
  for (unsigned i = first; i < first + count; ++i) {
    tagBoundParameterAttr& b = m_lstBoundParm[i];
    if (b.m_pRowBase != oldBase) continue;
    b.m_pValue = QVShiftedBy(b.m_pValue, delta);
    b.m_pInd = reinterpret_cast<int64_t*>(QVShiftedBy(b.m_pInd, delta));
    b.m_pRowBase = QVShiftedBy(oldBase, delta);
    if (QVSqlFailed(BindParmAt(i, base, "MoveParams"))) failed = true;
    if (QVSqlFailed(OnSQLBindParameter(i))) failed = true;
  }
  return failed ? -1 : 0;
}

// ---- preparing and bind offsets ---------------------------------------------------------

void CQVSQLStmt::DecideParamOffset() {
  m_bParamOffsetByStmt = false;
  m_paramShift.Reset();
  if (!m_pParamBindOffset || !m_pTr) return;
  // Only a driver shown to honour the offset is given it; for any other the
  // statement rebinds its parameters at the current row before each execution.
  m_bParamOffsetByStmt = m_pTr->CheckParamBindOffset(m_bPrepare && !m_bExternExecute) <= 0;
  if (m_bParamOffsetByStmt || m_setParm.empty()) return;
  size_t extent = 0;
  for (const auto& d : m_setParm) {
    if (!tagBindOffsetShift::IsOffset(d.m_pValue) || !tagBindOffsetShift::IsOffset(d.m_pInd)) return;
    extent = std::max(extent, reinterpret_cast<uintptr_t>(d.m_pValue) + static_cast<size_t>(d.m_cbBufLen));
    extent = std::max(extent, reinterpret_cast<uintptr_t>(d.m_pInd) + sizeof(int64_t));
  }
  m_paramShift.Use(extent);
}

int64_t CQVSQLStmt::ParamBase() const {
  if (!m_pParamBindOffset) return 0;
  return m_bParamOffsetByStmt ? *m_pParamBindOffset : m_paramShift.m_nShift;
}

int16_t CQVSQLStmt::SQLPrepare(unsigned long) {
  if (m_bPrepared) return 0;
  // Parameter bind offsets work with prepared SQL on every driver: either the
  // driver applies them or the statement does, so the prepare always goes on.
  SQLRETURN rc = ::SQLPrepare(m_hstmt, reinterpret_cast<SQLCHAR*>(m_strSQL.data()),
                              static_cast<SQLINTEGER>(m_strSQL.size()));
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, "SQLPrepare");
    return rc;
  }
  m_bPrepared = true;
  return rc;
}

void CQVSQLStmt::SetExternExecute(bool elsewhere, const STMTTYPE& type) {
  m_bExternExecute = elsewhere;
  m_pType = &type;
  if (elsewhere) m_bPrepare = false;
}

int16_t CQVSQLStmt::SetBindOffsetPtr(int64_t* p, long attr) {
  if (attr == SQL_ATTR_PARAM_BIND_OFFSET_PTR && m_bParamOffsetByStmt) return 0;  // applied here instead
  // The driver reads the statement's own offset, which follows the caller's.
  tagBindOffsetShift& shift = attr == SQL_ATTR_ROW_BIND_OFFSET_PTR ? m_rowShift : m_paramShift;
  shift.Sync(p);
  SQLRETURN rc = SQLSetStmtAttr(m_hstmt, static_cast<SQLINTEGER>(attr), p ? &shift.m_nDriverOffset : nullptr,
                                SQL_IS_POINTER);
  if (QVSqlFailed(rc)) {
    DiagSQLError(rc, "SetBindOffsetPtr");
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Failed to set statement %1!s! offset pointer. Driver may not support parameter bind offset "
                        "pointers",
                        {attr == SQL_ATTR_ROW_BIND_OFFSET_PTR ? "row" : "parameter"}),
        "SetBindOffsetPtr", 0, "SetBindOffsetPtr", rc);
  }
  return rc;
}

int16_t CQVSQLStmt::SetParamBindOffsetPtr(int64_t* p) {
  m_pParamBindOffset = p;
  if (!m_hstmt) return 0;
  DecideParamOffset();
  return SetBindOffsetPtr(p, SQL_ATTR_PARAM_BIND_OFFSET_PTR);
}

int16_t CQVSQLStmt::SetRowBindOffsetPtr(int64_t* p) {
  m_pRowBindOffset = p;
  if (!m_hstmt) return 0;
  return SetBindOffsetPtr(p, SQL_ATTR_ROW_BIND_OFFSET_PTR);
}

// ---- the connection's fact ---------------------------------------------------------------

bool CQVTr::IsParamBindOffsetByStmt(bool prepared) { return CheckParamBindOffset(prepared) <= 0; }
