// What a connection knows about its data source: catalogue facts read on
// connect, reserved words and SQL names, and facts read on first use.
#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

// SortedKeyWords cuts at commas and trims nothing, so these lists hold no blanks. Adjacent
// literals are joined by the compiler, so each piece but the last must end with a comma, or two
// words would merge into one.
const char* const kBuiltInKeyWords =
    "ABSOLUTE,ACTION,ADA,ADD,ALL,ALLOCATE,ALTER,AND,ANY,ARE,AS,ASC,ASSERTION,AT,AUTHORIZATION,AVG,BEGIN,BETWEEN,BIT,"
    "BIT_LENGTH,BOTH,BY,CASCADE,CASCADED,CASE,CAST,CATALOG,CHAR,CHAR_LENGTH,CHARACTER,CHARACTER_LENGTH,CHECK,CLOSE,"
    "COALESCE,COLLATE,COLLATION,COLUMN,COMMIT,CONNECT,CONNECTION,CONSTRAINT,CONSTRAINTS,CONTINUE,CONVERT,"
    "CORRESPONDING,COUNT,CREATE,CROSS,CURRENT,CURRENT_DATE,CURRENT_TIME,CURRENT_TIMESTAMP,CURRENT_USER,CURSOR,DATE,"
    "DAY,DEALLOCATE,DEC,DECIMAL,DECLARE,DEFAULT,DEFERRABLE,DEFERRED,DELETE,DESC,DESCRIBE,DESCRIPTOR,DIAGNOSTICS,"
    "DISCONNECT,DISTINCT,DOMAIN,DOUBLE,DROP,ELSE,END,END-EXEC,ESCAPE,EXCEPT,EXCEPTION,EXEC,EXECUTE,EXISTS,EXTERNAL,"
    "EXTRACT,FALSE,FETCH,FIRST,FLOAT,FOR,FOREIGN,FORTRAN,FOUND,FROM,FULL,GET,GLOBAL,GO,GOTO,GRANT,GROUP,HAVING,HOUR,"
    "IDENTITY,IMMEDIATE,IN,INCLUDE,INDEX,INDICATOR,INITIALLY,INNER,INPUT,INSENSITIVE,INSERT,INT,INTEGER,INTERSECT,"
    "INTERVAL,INTO,IS,ISOLATION,JOIN,KEY,LANGUAGE,LAST,LEADING,LEFT,LEVEL,LIKE,LOCAL,LOWER,MATCH,MAX,MIN,MINUTE,"
    "MODULE,MONTH,NAMES,NATIONAL,NATURAL,NCHAR,NEXT,NO,NONE,NOT,NULL,NULLIF,NUMERIC,OCTET_LENGTH,OF,ON,ONLY,OPEN,"
    "OPTION,OR,ORDER,OUTER,OUTPUT,OVERLAPS,PAD,PARTIAL,PASCAL,PLI,POSITION,PRECISION,PREPARE,PRESERVE,PRIMARY,PRIOR,"
    "PRIVILEGES,PROCEDURE,PUBLIC,READ,REAL,REFERENCES,RELATIVE,RESTRICT,REVOKE,RIGHT,ROLLBACK,ROWS,SCHEMA,SCROLL,"
    "SECOND,SECTION,SELECT,SESSION,SESSION_USER,SET,SIZE,SMALLINT,SOME,SPACE,SQL,SQLCA,SQLCODE,SQLERROR,SQLSTATE,"
    "SQLWARNING,SUBSTRING,SUM,SYSTEM_USER,TABLE,TEMPORARY,THEN,TIME,TIMESTAMP,TIMEZONE_HOUR,TIMEZONE_MINUTE,TO,"
    "TRAILING,TRANSACTION,TRANSLATE,TRANSLATION,TRIM,TRUE,UNION,UNIQUE,UNKNOWN,UPDATE,UPPER,USAGE,USER,USING,VALUE,"
    "VALUES,VARCHAR,VARYING,VIEW,WHEN,WHENEVER,WHERE,WITH,WORK,WRITE,YEAR,ZONE";

// The SQL standard's reserved words (SQL:2016) beyond the ODBC list: a
// product may reserve any of them, and a bare one may read as a function of
// the server (LOCALTIME, CURRENT_ROLE) instead of the column of that name.
const char* const kStandardReservedWords =
    "ABS,ACOS,ARRAY,ARRAY_AGG,ARRAY_MAX_CARDINALITY,ASENSITIVE,ASIN,ASYMMETRIC,ATAN,ATOMIC,BEGIN_FRAME,"
    "BEGIN_PARTITION,BIGINT,BINARY,BLOB,BOOLEAN,CALL,CALLED,CARDINALITY,CEIL,CEILING,CLASSIFIER,CLOB,COLLECT,"
    "CONDITION,CONTAINS,COPY,CORR,COS,COSH,COVAR_POP,COVAR_SAMP,CUBE,CUME_DIST,CURRENT_CATALOG,"
    "CURRENT_DEFAULT_TRANSFORM_GROUP,CURRENT_PATH,CURRENT_ROLE,CURRENT_ROW,CURRENT_SCHEMA,"
    "CURRENT_TRANSFORM_GROUP_FOR_TYPE,CYCLE,DECFLOAT,DEFINE,DENSE_RANK,DEREF,DETERMINISTIC,DYNAMIC,EACH,"
    "ELEMENT,EMPTY,END_FRAME,END_PARTITION,EQUALS,EVERY,EXP,FILTER,FIRST_VALUE,FLOOR,FRAME_ROW,FREE,FUNCTION,"
    "FUSION,GROUPING,GROUPS,HOLD,INITIAL,INOUT,INTERSECTION,JSON_ARRAY,JSON_ARRAYAGG,JSON_EXISTS,JSON_OBJECT,"
    "JSON_OBJECTAGG,JSON_QUERY,JSON_TABLE,JSON_TABLE_PRIMITIVE,JSON_VALUE,LAG,LARGE,LAST_VALUE,LATERAL,LEAD,"
    "LIKE_REGEX,LISTAGG,LN,LOCALTIME,LOCALTIMESTAMP,LOG,LOG10,MATCH_NUMBER,MATCH_RECOGNIZE,MATCHES,MEMBER,MERGE,"
    "METHOD,MOD,MODIFIES,MULTISET,NCLOB,NEW,NORMALIZE,NTH_VALUE,NTILE,OCCURRENCES_REGEX,OFFSET,OLD,OMIT,ONE,OUT,"
    "OVER,OVERLAY,PARAMETER,PARTITION,PATTERN,PER,PERCENT,PERCENT_RANK,PERCENTILE_CONT,PERCENTILE_DISC,PERIOD,"
    "PORTION,POSITION_REGEX,POWER,PRECEDES,PTF,RANGE,RANK,READS,RECURSIVE,REF,REFERENCING,REGR_AVGX,REGR_AVGY,"
    "REGR_COUNT,REGR_INTERCEPT,REGR_R2,REGR_SLOPE,REGR_SXX,REGR_SXY,REGR_SYY,RELEASE,RESULT,RETURN,RETURNS,"
    "ROLLUP,ROW,ROW_NUMBER,RUNNING,SAVEPOINT,SCOPE,SEARCH,SEEK,SENSITIVE,SHOW,SIMILAR,SIN,SINH,SKIP,SPECIFIC,"
    "SPECIFICTYPE,SQLEXCEPTION,SQRT,START,STATIC,STDDEV_POP,STDDEV_SAMP,SUBMULTISET,SUBSET,SUBSTRING_REGEX,"
    "SUCCEEDS,SYMMETRIC,SYSTEM,SYSTEM_TIME,TABLESAMPLE,TAN,TANH,TRANSLATE_REGEX,TREAT,TRIGGER,TRIM_ARRAY,"
    "TRUNCATE,UESCAPE,UNNEST,VALUE_OF,VAR_POP,VAR_SAMP,VARBINARY,VERSIONING,WIDTH_BUCKET,WINDOW,WITHIN,WITHOUT";

// The words of comma-separated lists, sorted ignoring case, each once: of
// words equal ignoring case the one written first. The same lists give the
// same words, kept for the process (a few sets: one per server and driver
// the process connects to, the oldest dropped past 16).
std::shared_ptr<const std::vector<std::string>> SortedKeyWords(const std::string& lists) {
  // Guards made, which all connections of the process share. It is held for the search and for the
  // insertion, not for the sorting between them.
  static std::mutex lock;
  // The whole list text is the key. Entries are shared pointers, so a connection keeps its words
  // after its entry has been dropped from here.
  static std::vector<std::pair<std::string, std::shared_ptr<const std::vector<std::string>>>> made;
  {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& [text, words] : made)
      if (text == lists) return words;
  }
  // Built without the lock, so other connections are not held up. Two threads with the same new
  // text may both build it; the two sets hold equal words, and later searches take the earlier
  // one.
  auto words = std::make_shared<std::vector<std::string>>();
  // The condition is <= so that the piece after the last comma is visited too; there e becomes the
  // size and b moves past it, which ends the loop. Empty pieces are skipped: "A,,B," gives A and
  // B.
  for (size_t b = 0; b <= lists.size();) {
    size_t e = lists.find(',', b);
    if (e == std::string::npos) e = lists.size();
    if (e > b) words->emplace_back(lists, b, e - b);
    b = e + 1;
  }
  // Stable, so words equal ignoring case stay in the order they were written and unique below
  // keeps the first: "Text,TEXT" leaves Text. IsKeyWord searches by this same order, so both must
  // use strcasecmp.
  std::stable_sort(words->begin(), words->end(),
                   [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  words->erase(std::unique(words->begin(), words->end(),
                           [](const std::string& a, const std::string& b) {
                             return strcasecmp(a.c_str(), b.c_str()) == 0;
                           }),
               words->end());
  // The words may live as long as the process, so spare capacity is given back.
  words->shrink_to_fit();
  std::lock_guard<std::mutex> hold(lock);
  // Entries stand in the order they were made and a hit does not move them, so the first is the
  // oldest made, not the least used.
  if (made.size() >= 16) made.erase(made.begin());
  made.emplace_back(lists, words);
  return words;
}


std::string AsLower(std::string s) {
  // The cast matters: tolower is undefined for a negative char, which a byte above 127 is where
  // char is signed.
  for (auto& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string AsUpper(std::string s) {
  for (auto& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- catalogue facts read on connect -----------------------------------------------

int32_t CQVTr::OnConnect() {
  using qvdialect::Kind;
  // Only records and reports. OnConnect goes on after it, so one unanswered question does not stop
  // the later facts from being read.
  auto fail = [&](int16_t rc, const std::string& text, const char* caption = "SQLGetInfo") {
    Diagnose(rc, "OnConnect");
    Report(MSGTYPE::ERR, text, caption, "OnConnect");
  };
  auto fallback = [&](uint16_t infoType, uint32_t& v) { return qvdialect::GetInfoFallback(m_pDBMSType, infoType, v); };

  if (qvdialect::Is(m_pDBMSType, Kind::Text)) m_bReadOnly = true;
  // -1 means not known yet and makes NoCatInTran probe on first use; 0 means catalogue calls work
  // inside a transaction and no probe is made.
  m_nNoCatInTran = qvdialect::Is(m_pDBMSType, Kind::ASE) ? -1 : 0;

  std::string yn;
  // The driver answers with text starting with Y or N; an empty answer counts as no. When the call
  // fails the member keeps the value it had.
  int16_t rc = GetInfoText(SQL_CATALOG_NAME, yn, 10);
  if (QVSqlOk(rc))
    m_bCatalogNameSupported = !yn.empty() && yn[0] == 'Y';
  else
    fail(rc, "Failed to determine whether datasource supports catalogs\nData Source: " + m_strName);
  // Comes after the driver's answer because it overrules it. Everything in the next block, and
  // catalogs in GetSQLSchObjName, depends on the result.
  if (qvdialect::IsForceNoCatalogSupport(m_pDBMSType)) m_bCatalogNameSupported = false;

  if (m_bCatalogNameSupported) {
    rc = GetInfoText(SQL_CATALOG_TERM, m_szCatalogTerm, 81);
    if (QVSqlFailed(rc)) fail(rc, "Failed to determine catalog name term for data source " + m_strName);
    // Also covers a failed read that left the term empty. The term is used in the message below
    // and compared with the schema term later.
    if (m_szCatalogTerm.empty()) m_szCatalogTerm = "Database";

    char cat[521] = {0};
    SQLINTEGER len = 0;
    rc = SQLGetConnectAttr(m_hdbc, SQL_ATTR_CURRENT_CATALOG, cat, sizeof cat, &len);
    if (QVSqlOk(rc)) {
      m_szCurrentCatalog.assign(cat, strnlen(cat, sizeof cat));
    } else {
      // SQL_NO_DATA is not an error and leaves no diagnostic record to read, so it is reported
      // without Diagnose.
      if (rc != SQL_NO_DATA) Diagnose(rc, "OnConnect");
      Report(MSGTYPE::ERR, "Failed to get connection current " + m_szCatalogTerm + " for " + m_strName,
             "SQLGetConnectAttr", "OnConnect");
    }

    rc = GetInfoText(SQL_CATALOG_NAME_SEPARATOR, m_szCatalogNameSeparator, 21);
    if (QVSqlFailed(rc)) fail(rc, "Failed to determine catalog name separator for data source " + m_strName);

    rc = GetInfoNumber<uint32_t>(SQL_CATALOG_USAGE, m_nCatalogUsage);
    uint32_t v;
    if (QVSqlOk(rc)) {
      // GetSQLSchObjName writes a catalog only when the SQL_CU_DML_STATEMENTS bit is set. For the
      // MySQL group a mask without it is replaced as a whole by 1, which is that bit: 0x1E becomes
      // 1. Empress without a quote character goes the other way and loses just that bit.
      if (qvdialect::IsGroup(m_pDBMSType, qvdialect::Group::MySQL) && !(m_nCatalogUsage & SQL_CU_DML_STATEMENTS))
        m_nCatalogUsage = 1;
      else if (qvdialect::Is(m_pDBMSType, Kind::Empress) && m_szIdentifierQuoteChar.empty())
        m_nCatalogUsage &= ~static_cast<uint32_t>(SQL_CU_DML_STATEMENTS);
    } else if (fallback(SQL_CATALOG_USAGE, v)) {
      // The dialect's value is used only when the driver fails to answer; a driver's answer is
      // kept, apart from the adjustments above.
      m_nCatalogUsage = v;
      CQVMsg::Get().LogDiag(("Init catalog usage " + std::to_string(v)).c_str());
    } else {
      fail(rc, "Failed to determine catalog usage\nData Source: " + m_strName);
    }

    // Decides whether GetSQLSchObjName puts the catalog before or after the rest. ODBC defines
    // this value as 16 bits, while the fallback speaks 32, hence the cast below.
    rc = GetInfoNumber<uint16_t>(SQL_CATALOG_LOCATION, m_nCatalogLocation);
    if (QVSqlFailed(rc)) {
      if (fallback(SQL_CATALOG_LOCATION, v)) {
        m_nCatalogLocation = static_cast<uint16_t>(v);
        CQVMsg::Get().LogDiag(("init catalog location " + std::to_string(v)).c_str());
      } else {
        fail(rc, "Failed to determine catalog name location\nData Source: " + m_strName);
      }
    }
  }

  rc = GetInfoText(SQL_SCHEMA_TERM, m_szSchemaTerm, 81);
  if (QVSqlFailed(rc)) {
    fail(rc, "Failed to determine schema name term for data source " + m_strName);
  } else {
    // For these drivers the term is cleared whatever they answer. The next line derives schema
    // support from the term, so clearing it must come first and turns schemas off.
    if (strncasecmp(m_szDriverName.c_str(), "myodbc", 6) == 0) m_szSchemaTerm.clear();
    m_bSchemaNameSupported = !m_szSchemaTerm.empty();
  }

  if (m_bSchemaNameSupported) {
    // With one term for both, a user could not tell catalog from schema, so the schema gets
    // another word in the same letter case. The first two letters decide: DATABASE gives SCHEMA,
    // database gives schema, Database gives Schema.
    if (m_bCatalogNameSupported && m_szSchemaTerm == m_szCatalogTerm) {
      const std::string& t = m_szCatalogTerm;
      // The index is checked first, so a term of one letter matches neither test and ends up as
      // "Schema".
      auto up = [&](size_t i) { return i < t.size() && t[i] >= 'A' && t[i] <= 'Z'; };
      auto lo = [&](size_t i) { return i < t.size() && t[i] >= 'a' && t[i] <= 'z'; };
      m_szSchemaTerm = up(0) && up(1) ? "SCHEMA" : lo(0) && lo(1) ? "schema" : "Schema";
    }
    // Applies to Oracle through a driver whose name does not start with SQORA, and replaces
    // whatever term was settled above.
    if (qvdialect::Is(m_pDBMSType, Kind::Oracle) && strncasecmp(m_szDriverName.c_str(), "SQORA", 5) != 0)
      m_szSchemaTerm = "OWNER";
    rc = GetInfoNumber<uint32_t>(SQL_SCHEMA_USAGE, m_nSchemaUsage);
    if (QVSqlFailed(rc)) fail(rc, "Failed to determine schema usage\nData Source: " + m_strName);
  }
  // Must follow the read of m_nSchemaUsage, which would overwrite the added bit.
  if (qvdialect::Is(m_pDBMSType, Kind::ANTs)) m_nSchemaUsage |= SQL_SU_DML_STATEMENTS;

  rc = GetInfoText(SQL_TABLE_TERM, m_szTableTerm, 81);
  if (QVSqlFailed(rc))
    fail(rc, "Failed to determine table name term for data source " + m_strName);
  else if (m_szTableTerm.empty())
    m_szTableTerm = "Table";

  // These two run queries of the dialect on the open connection and report their own failures, so
  // the return value stays 0.
  PopulateKeyWords();
  ReadLiteralMode();
  return 0;
}

// Reads the first column of the first row, however long. No row and a NULL value both give true
// with an empty value; false means the read failed and error says why.
bool CQVTr::ReadOneText(const char* sql, std::string& value, std::string& error) {
  value.clear();
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &st))) {
    error = "no statement handle";
    return false;
  }
  SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
  // A statement without rows leaves SQL_NO_DATA here; the loop is then skipped and the result
  // still counts as read.
  if (QVSqlOk(rc)) rc = SQLFetch(st);
  char buf[4096];
  // SQLGetData hands over a long value in pieces of at most 4095 bytes plus a terminator, with
  // SQL_SUCCESS_WITH_INFO while more remains and SQL_SUCCESS for the last. A value of 10000 bytes
  // arrives as 4095, 4095 and 1810.
  while (QVSqlOk(rc)) {
    SQLLEN ind = 0;
    rc = SQLGetData(st, 1, SQL_C_CHAR, buf, sizeof buf, &ind);
    // For NULL nothing is written to buf, so the loop must end before the append.
    if (QVSqlFailed(rc) || ind == SQL_NULL_DATA) break;
    value.append(buf, strnlen(buf, sizeof buf));
    if (rc == SQL_SUCCESS) break;
  }
  const bool ok = QVSqlOk(rc) || rc == SQL_NO_DATA;
  if (!ok) {
    // The diagnostic record belongs to the statement and must be fetched before the handle is
    // freed. The zeroed buffers keep the text valid when there is no record.
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(SQL_HANDLE_STMT, st, 1, state, &native, msg, sizeof msg, &len);
    error = std::string("[") + reinterpret_cast<char*>(state) + "] " + reinterpret_cast<char*>(msg);
  }
  SQLFreeStmt(st, SQL_CLOSE);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return ok;
}

void CQVTr::ReadLiteralMode() {
  // The default is set before anything is asked, so a dialect without a query, or one whose query
  // fails, still leaves a defined answer.
  m_bBackslashEscape = qvdialect::IsBackslashEscape(m_pDBMSType);
  const char* sql = qvdialect::GetQuery(m_pDBMSType, qvdialect::Query::LiteralMode);
  if (!sql) return;
  std::string mode, error;
  if (ReadOneText(sql, mode, error)) {
    m_bBackslashEscape = qvdialect::IsBackslashEscapeMode(m_pDBMSType, mode);
  } else {
    // Not knowing, literals keep the product's default, and say so.
    Report(MSGTYPE::WARNING, "Could not read how the session writes literals: " + error, "Literal Mode",
           "ReadLiteralMode");
  }
}

// ---- reserved words and SQL names ------------------------------------------------------

void CQVTr::PopulateKeyWords() {
  using qvdialect::Kind;
  // The lists are gathered as text, one after another, and made into the
  // sorted words once per distinct text in the process: every connection to
  // the same server and driver gathers the same thousand words or so.
  std::string lists;
  // Room for the usual lists, so that the appends seldom have to move the text.
  lists.reserve(16384);
  // The trailing comma keeps the last word of one list apart from the first of the next; the empty
  // pieces it can leave are skipped by SortedKeyWords.
  auto add = [&lists](std::string_view list) {
    lists += list;
    lists += ',';
  };
  // Lets go of an earlier set. Until a new one is stored at the end, IsKeyWord answers false.
  m_pKeyWords.reset();
  // The order of the lists counts twice: it decides which spelling of a repeated word is kept, and
  // it is part of the text by which SortedKeyWords finds a set made before.
  add(kBuiltInKeyWords);
  add(kStandardReservedWords);
  // The product's own words, which no driver list holds in full: a name
  // written bare that the server reads as a word of its own addresses
  // something else, or nothing.
  if (const char* own = qvdialect::GetReservedWords(m_pDBMSType)) add(own);
  // A failed read is only logged, because the lists from the other sources still make a usable
  // set.
  if (const char* sql = qvdialect::GetQuery(m_pDBMSType, qvdialect::Query::ReservedWords)) {
    std::string read, error;
    if (ReadOneText(sql, read, error))
      add(read);
    else
      CQVMsg::Get().LogDiag(("The product's reserved words could not be read: " + error).c_str());
  }

  std::vector<char> buf(4096, 0);
  SQLSMALLINT len = 0;
  int16_t rc = SQLGetInfo(m_hdbc, SQL_KEYWORDS, buf.data(), static_cast<SQLSMALLINT>(buf.size()), &len);
  bool haveBuffer = true;
  // The driver's list did not fit: len is its full length without the terminator. The retry asks
  // for one byte more, so 5000 gives 5001, capped at 32767 because the length argument is a signed
  // 16-bit number.
  if (rc == SQL_SUCCESS_WITH_INFO && len >= 4096) {
    size_t want = std::min<size_t>(static_cast<size_t>(len) + 1, 0x7FFF);
    try {
      buf.assign(want, 0);
      rc = SQLGetInfo(m_hdbc, SQL_KEYWORDS, buf.data(), static_cast<SQLSMALLINT>(want), &len);
      if (QVSqlFailed(rc)) {
        buf.assign(want / 2 + 1, 0);
        rc = SQLGetInfo(m_hdbc, SQL_KEYWORDS, buf.data(), static_cast<SQLSMALLINT>(buf.size()), &len);
      }
    } catch (const std::bad_alloc&) {
      // No room for the driver's list: the built-in and the dialect's words still go in.
      haveBuffer = false;
      buf.assign(1, 0);
      // 0 is SQL_SUCCESS, so the failure branch is passed over and the words below are still
      // added, with an empty driver list.
      rc = 0;
    }
  }
  if (QVSqlFailed(rc)) {
    // The words gathered so far are put in place before the error is reported, so names are still
    // checked against them.
    m_pKeyWords = SortedKeyWords(lists);
    Diagnose(rc, "PopulateKeyWords");
    Report(MSGTYPE::ERR, "Failed to determine data source specific keywords", "SQLGetInfo SQL_KEYWORDS",
           "PopulateKeyWords", rc);
    return;
  }
  // The length is bounded by the buffer, so a list without a terminator is not read past its end.
  std::string list = haveBuffer ? std::string(buf.data(), strnlen(buf.data(), buf.size())) : std::string();
  const char* extra = nullptr;
  if (qvdialect::IsGroup(m_pDBMSType, qvdialect::Group::SQLServer))
    extra = "nocheck,replication";
  else if (qvdialect::Is(m_pDBMSType, Kind::Oracle))
    extra = "enable,disable";
  else if (qvdialect::Is(m_pDBMSType, Kind::DB2))
    extra = "enforced";
  else if (qvdialect::Is(m_pDBMSType, Kind::InterBase))
    extra = "buffers";
  else if (qvdialect::Is(m_pDBMSType, Kind::Snowflake))
    extra = "BOOLEAN,TEXT,BINARY,TIMESTAMP_LTZ,TIMESTAMP_NTZ,TIMESTAMP_TZ,VARIANT,OBJECT,ARRAY,GEOGRAPHY";
  // With an empty driver list this yields a leading comma, which SortedKeyWords skips.
  if (extra) list += std::string(",") + extra;
  add(list);
  m_pKeyWords = SortedKeyWords(lists);
}

// Ignores case, so "select" matches SELECT. Null, and any word before the lists are populated, is
// no keyword.
bool CQVTr::IsKeyWord(const char* word) const {
  if (!word || !m_pKeyWords) return false;
  const std::vector<std::string>& words = *m_pKeyWords;
  // A binary search, valid only because SortedKeyWords sorted by the same strcasecmp order.
  auto it = std::lower_bound(words.begin(), words.end(), word,
                             [](const std::string& w, const char* v) { return strcasecmp(w.c_str(), v) < 0; });
  return it != words.end() && strcasecmp(it->c_str(), word) == 0;
}

const char* CQVTr::GetKeyWords(std::string& out, const char* sep) const {
  out.clear();
  if (!m_pKeyWords) return out.c_str();
  for (const auto& w : *m_pKeyWords) {
    // Words are never empty, so an empty out marks the first one. A null separator runs the words
    // together.
    if (!out.empty() && sep) out += sep;
    out += w;
  }
  return out.c_str();
}

const char* CQVTr::GetIdentifierName(std::string& out, const char* name, uint32_t flags) const {
  return GetIdentifierName(out, std::string(name ? name : ""), flags);
}

// Flag 1 quotes only where needed, 2 does not quote, and neither quotes whenever there is a quote
// character; with both, 1 wins. Flag 0x10 makes the name lower case and 0x20 upper case, 0x10
// winning. The returned pointer is into out and lasts only until out changes.
const char* CQVTr::GetIdentifierName(std::string& out, const std::string& given, uint32_t flags) const {
  out.clear();
  // A refused name yields an empty string, which callers must not take for a usable identifier.
  if (!qvdialect::CheckSQLName(given, "GetIdentifierName")) return out.c_str();
  std::string working = (flags & 0x10) ? AsLower(given) : (flags & 0x20) ? AsUpper(given) : given;
  const bool ifNecessary = flags & 1;
  const bool no = !ifNecessary && (flags & 2);
  const std::string& q = m_szIdentifierQuoteChar;
  if (no || q.empty()) return (out = working).c_str();

  // Quoted by this program (and said so): begins and ends with the quote and
  // every quote inside is doubled. Anything else is quoted afresh, so a name
  // can never end the quoted identifier early and carry SQL of its own, and a
  // table named "t" (quotes included) is never taken for t.
  const std::string close = qvdialect::QuoteClose(q);
  // With double quotes, "a""b" passes because the inner quote is doubled, while "a"b" fails and is
  // quoted again as a whole.
  auto alreadyQuoted = [&] {
    // The length test stops a lone quote character from serving as both opening and closing, and
    // keeps the length given to substr from wrapping below zero.
    if (working.size() < q.size() + close.size() || working.compare(0, q.size(), q) != 0 ||
        working.compare(working.size() - close.size(), close.size(), close) != 0)
      return false;
    std::string inner = working.substr(q.size(), working.size() - q.size() - close.size());
    // Each closing character found must be followed by a second, and the step passes over both, so
    // three in a row are one pair and a single one, which fails.
    for (size_t i = 0; (i = inner.find(close, i)) != std::string::npos; i += 2 * close.size())
      if (inner.compare(i + close.size(), close.size(), close) != 0) return false;
    return true;
  };
  if ((flags & SQLNAME_QUOTED) && alreadyQuoted()) return (out = working).c_str();

  bool quote = true;
  if (ifNecessary) {
    quote = IsKeyWord(given.c_str()) || qvdialect::IsMustQuoteIdentifier(m_pDBMSType, given.c_str());
    // Here a bare name would lose its letter case while a quoted one keeps it. With SQL_IC_UPPER
    // in entry 0, ORDERS can stay bare but Orders must be quoted; SQL_IC_LOWER works the other way
    // round. An unknown value quotes.
    if (!quote && m_nIdentifierCase[1] == SQL_IC_SENSITIVE && m_nIdentifierCase[0] != SQL_IC_SENSITIVE) {
      bool hasUpper = false, hasLower = false;
      for (char c : working) {
        hasUpper |= c >= 'A' && c <= 'Z';
        hasLower |= c >= 'a' && c <= 'z';
      }
      switch (m_nIdentifierCase[0]) {
        case SQL_IC_LOWER: quote = hasUpper; break;
        case SQL_IC_UPPER: quote = hasLower; break;
        case SQL_IC_MIXED: quote = false; break;
        default: quote = true;
      }
    }
    // A character outside plain identifiers (a quote, a blank, a semicolon...)
    // always needs quoting, whatever the product says.
    if (!quote)
      for (char c : working)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80))) quote = true;
  }
  if (!quote) return (out = working).c_str();
  return qvdialect::QuoteIdentifier(out, working, q);
}

const char* CQVTr::GetSQLObjectName(std::string& name, uint32_t flags) const {
  // A separate buffer is needed because GetIdentifierName clears its output before it reads the
  // name; given the same string for both, it would find an empty name.
  std::string out;
  GetIdentifierName(out, name, flags);
  name = out;
  return name.c_str();
}

// Flag 4 leaves out the catalog, 8 leaves out the schema, 0x40 lets the object's source decorate
// the result, and all flags are passed on for quoting each part. With nothing to quote, catalog c,
// schema s and name t give c.s.t for a leading catalog with a dot, or s.t@c for a trailing one
// with @.
const char* CQVTr::GetSQLSchObjName(std::string& out, const tagDBObject& obj, uint32_t flags,
                                    const char* suffix) const {
  out.clear();
  // One part that cannot be written leaves the whole name unwritten: the
  // rest alone would name another object.
  for (const std::string* p : {&obj.m_strCatalog, &obj.m_strSchema, &obj.m_strName})
    if (!qvdialect::CheckSQLName(*p, "GetSQLSchObjName")) return out.c_str();
  std::string part;
  // A catalog is written only if the data source has catalogs, accepts them in DML statements and
  // the object names one. The location bits then choose the front or the back.
  bool useCat = !(flags & 4) && m_bCatalogNameSupported && (m_nCatalogUsage & SQL_CU_DML_STATEMENTS) &&
                !obj.m_strCatalog.empty();
  if (useCat && (m_nCatalogLocation & SQL_CL_START))
    out += std::string(GetIdentifierName(part, obj.m_strCatalog, flags)) + m_szCatalogNameSeparator;
  // The schema is joined with a fixed dot, unlike the catalog, whose separator comes from the
  // driver. An object without a schema is logged and written without that part.
  if (!(flags & 8) && m_bSchemaNameSupported && (m_nSchemaUsage & SQL_SU_DML_STATEMENTS)) {
    if (!obj.m_strSchema.empty())
      out += std::string(GetIdentifierName(part, obj.m_strSchema, flags)) + ".";
    else
      CQVMsg::Get().LogDiag(("No schema for object catalog: " + obj.m_strCatalog + ", name " + obj.m_strName).c_str());
  }
  out += GetIdentifierName(part, obj.m_strName, flags);
  if (useCat && (m_nCatalogLocation & SQL_CL_END))
    out += m_szCatalogNameSeparator + GetIdentifierName(part, obj.m_strCatalog, flags);
  if (suffix && *suffix) out += std::string(" (") + suffix + ")";
  // Comes last, so the source sees the complete name, suffix included.
  if ((flags & 0x40) && obj.m_pSrc) obj.m_pSrc->DecorateSQLName(out, obj);
  return out.c_str();
}

const char* CQVTr::GetSQLSchObjNames(std::string& out, std::vector<tagDBObject> objs, const char* sep,
                                     uint32_t flags) const {
  out.clear();
  std::string one;
  // A flag, not a test for empty out, because GetSQLSchObjName may return an empty string for a
  // name it refuses. The number of separators thus stays one less than the number of objects.
  bool first = true;
  for (const auto& o : objs) {
    if (!first && sep) out += sep;
    first = false;
    out += GetSQLSchObjName(one, o, flags, nullptr);
  }
  return out.c_str();
}

// ---- accessors that ask the dialect --------------------------------------------------------

uint32_t CQVTr::GetSQLMaxRowPerInsertStmt() const { return qvdialect::GetSQLMaxRowPerInsertStmt(m_pDBMSType, this); }

bool CQVTr::IsRepSupported() const { return qvdialect::IsRepSupported(m_pDBMSType, this); }

// Compares only the start of the driver name, ignoring case, so the rest of the library's file
// name does not matter.
bool CQVTr::IsInformixOwnDriver() const {
  return qvdialect::Is(m_pDBMSType, qvdialect::Kind::Informix) && strncasecmp(m_szDriverName.c_str(), "iclit", 5) == 0;
}
bool CQVTr::IsMySQLOwnDriver() const {
  return qvdialect::IsGroup(m_pDBMSType, qvdialect::Group::MySQL) &&
         strncasecmp(m_szDriverName.c_str(), "MYODB", 5) == 0;
}
bool CQVTr::IsOracleOwnDriver() const {
  return qvdialect::Is(m_pDBMSType, qvdialect::Kind::Oracle) && strncasecmp(m_szDriverName.c_str(), "SQORA", 5) == 0;
}

// ---- facts read on first use ----------------------------------------------------------

bool CQVTr::IsFunctionSupported(uint16_t functionID) {
  // Answers are kept per function id. A failed query is not kept, so the next call asks the driver
  // again.
  if (auto it = m_mapFunctions.find(functionID); it != m_mapFunctions.end()) return it->second;
  // Room for one answer only, so functionID must name a single function; the ODBC ids that ask for
  // all functions at once fill an array.
  SQLUSMALLINT supported = 0;
  int16_t rc = SQLGetFunctions(m_hdbc, functionID, &supported);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "IsFunctionSupported");
    Report(MSGTYPE::ERR, "Failed to determine whether function id " + std::to_string(functionID) + " is supported",
           "SQLGetFunctions", "IsFunctionSupported");
    return false;
  }
  bool answer = supported == SQL_TRUE;
  // Overrules the driver before the answer is stored, so later calls get the corrected one as
  // well.
  if (qvdialect::Is(m_pDBMSType, qvdialect::Kind::GoogleSheets) && functionID == SQL_API_SQLTABLEPRIVILEGES)
    answer = false;
  m_mapFunctions[functionID] = answer;
  return answer;
}

// Reports a failure under the caller's routine name and still returns the code. Callers must check
// it before using out.
int16_t CQVTr::GetInfoNumberReported(uint16_t infoType, uint32_t& out, const char* text, const char* caption,
                                     const char* routine) {
  int16_t rc = GetInfoNumber<uint32_t>(infoType, out);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, routine);
    Report(MSGTYPE::ERR, text, caption, routine, rc);
  }
  return rc;
}

uint32_t CQVTr::GetSQLAsyncMode() {
  // 0xFFFFFFFF marks a mode not read yet and is also what a failure returns. The member is set
  // only on success, so a failed read is tried again on the next call.
  if (m_nAsyncMode != 0xFFFFFFFF) return m_nAsyncMode;
  uint32_t v;
  if (QVSqlFailed(GetInfoNumberReported(SQL_ASYNC_MODE, v, "Error determing asynchronous mode support", "SQLGetInfo",
                                     "GetSQLAsyncMode")))
    return 0xFFFFFFFF;
  return m_nAsyncMode = v;
}

uint16_t CQVTr::GetCursorCommitBehaviorEx(bool commit) {
  // A reference into the array, so the read and the fallback below both fill the kept entry. Slot
  // 1 is for commit, slot 0 for rollback, and 0xFFFF means not read yet.
  uint16_t& entry = m_nCursorBehavior[commit ? 1 : 0];
  if (entry != 0xFFFF) return entry;
  int16_t rc = GetInfoNumber<uint16_t>(commit ? SQL_CURSOR_COMMIT_BEHAVIOR : SQL_CURSOR_ROLLBACK_BEHAVIOR, entry);
  if (QVSqlFailed(rc)) {
    // SQL_CB_DELETE is the most cautious assumption: cursors are closed and prepared statements
    // must be prepared again. It is kept, so the driver is not asked a second time.
    entry = SQL_CB_DELETE;
    CQVMsg::Get().LogDiag((std::string("init cursor ") + (commit ? "commit" : "rollback") + " behavior delete").c_str());
  }
  return entry;
}

// Unlike the catalog facts, a dialect value here wins even over a driver that answers: a driver's
// 1 (UNION only) with a fallback of 3 (UNION and UNION ALL) ends as 3. The outcome is kept in
// m_nUnion.
uint32_t CQVTr::GetSQLUnion(bool&) {
  if (m_nUnion != 0xFFFFFFFF) return m_nUnion;
  uint32_t fb;
  bool hasFallback = qvdialect::GetInfoFallback(m_pDBMSType, SQL_UNION, fb);
  int16_t rc = GetInfoNumber<uint32_t>(SQL_UNION, m_nUnion);
  if (QVSqlFailed(rc)) {
    if (hasFallback) {
      m_nUnion = fb;
      CQVMsg::Get().LogDiag(("init union support " + std::to_string(fb)).c_str());
    } else {
      Diagnose(rc, "GetSQLUnion");
      Report(MSGTYPE::ERR, QVFormatMessage("Failed to determine union support for data source %1!s!", {m_strName}),
             "SQLGetInfo", "GetSQLUnion", rc);
    }
  }
  // The marker for "not read" is still there, so nothing usable came back. Both forms of union are
  // then assumed, and storing that keeps the warning from being repeated.
  if (m_nUnion == 0xFFFFFFFF) {
    Report(MSGTYPE::WARNING,
           QVFormatMessage("Driver returned no info for union support for data source %1!s!. Will assume data source "
                           "supports union/union all",
                           {m_strName}),
           "SQLGetInfo", "GetSQLUnion", rc);
    m_nUnion = SQL_U_UNION | SQL_U_UNION_ALL;
  } else if (hasFallback && fb != m_nUnion) {
    CQVMsg::Get().LogDiag(("Override data source '" + m_strName + "' driver union support from " +
                           std::to_string(m_nUnion) + " to " + std::to_string(fb))
                              .c_str());
    m_nUnion = fb;
  }
  return m_nUnion;
}

// Not kept, so each call asks the driver. 0xFFFFFFFF means failure, while 0 is a valid answer: no
// conversion functions.
uint32_t CQVTr::SQLConvertFunctions() {
  uint32_t v = 0;
  if (QVSqlFailed(GetInfoNumberReported(SQL_CONVERT_FUNCTIONS, v, "Error determing SQL Convert Functions support",
                                     "SQL_CONVERT_FUNCTIONS", "SQLConvertFunctions")))
    return 0xFFFFFFFF;
  return v;
}

int16_t CQVTr::SQLGetDataExtensions(uint32_t& mask) {
  // Cleared before the driver is asked, so mask does not carry the caller's old bits into the
  // call.
  mask = 0;
  return GetInfoNumberReported(SQL_GETDATA_EXTENSIONS, mask, "Failed to determine SQLGetData extensions",
                               "SQL_GETDATA_EXTENSIONS", "SQLGetDataExtensions");
}

int16_t CQVTr::SQLGetTypeInfoSQL_TYPE_TIMESTAMP(uint64_t& columnSize, int16_t& decimalDigits) {
  if (!m_tsTypeInfo.m_bRead) {
    // Set before the probe, so a failure is not tried again, and a call that comes back here while
    // the prober works on this connection returns at once instead of starting another probe.
    m_tsTypeInfo.m_bRead = true;
    uint64_t rows = 0, size = 19;
    int16_t digits = 0;
    IQVTrProber* prober = GetProber();
    int16_t rc = prober ? prober->GetTypeInfo(*this, SQL_TYPE_TIMESTAMP, rows, size, digits) : int16_t(-1);
    m_tsTypeInfo.m_nRC = rc;
    if (QVSqlOk(rc) && rows > 0) {
      m_tsTypeInfo.m_nColumnSize = size;
      m_tsTypeInfo.m_nDecimalDigits = digits;
    } else {
      // 19 is the length of yyyy-mm-dd hh:mm:ss, a timestamp without fractions. It also applies
      // when the call succeeds but returns no row, so the outputs are filled in either case; only
      // the return code tells a failure.
      m_tsTypeInfo.m_nColumnSize = 19;
      m_tsTypeInfo.m_nDecimalDigits = 0;
    }
  }
  columnSize = m_tsTypeInfo.m_nColumnSize;
  decimalDigits = m_tsTypeInfo.m_nDecimalDigits;
  return m_tsTypeInfo.m_nRC;
}

int32_t CQVTr::CheckParamBindOffset(bool prepared) {
  // Prepared and direct statements are recorded apart, since a driver may treat them differently.
  auto& rec = m_paramBindOffset[prepared ? 1 : 0];
  if (rec.m_bDone) return rec.m_nResult;
  int32_t r = 0;
  // If the dialect rules the check out, r stays 0 and is recorded like a probed result.
  if (qvdialect::CanCheckParamBindOffset(m_pDBMSType)) {
    IQVTrProber* prober = GetProber();
    r = prober ? prober->CheckParamBindOffset(*this, prepared) : IQVTrProber::NotRun;
    // Unproven is taken as not honoured, and asked again once a prober can tell.
    if (r == IQVTrProber::NotRun) return 0;
    // A negative result is recorded below like any other, so this warning appears once for each
    // kind of statement.
    if (r < 0)
      Report(MSGTYPE::WARNING,
             QVFormatMessage(prepared ? "Error checking for parameter bind offset support for prepared sql for data "
                                        "source %1!s!"
                                      : "Error checking for parameter bind offset support for data source %1!s!.  "
                                        "Application will assume driver does not support parameter bind offsets",
                             {m_strName}),
             "Check Parameter Bind Offset Support", "CheckParamBindOffset");
  }
  rec.m_bDone = true;
  rec.m_nResult = r;
  return r;
}

// Finds out by trial whether a catalogue call fails inside a transaction. Only -1 leads to the
// probe; its outcome, 0 or 1, is kept for later calls.
bool CQVTr::NoCatInTran() {
  if (m_nNoCatInTran != -1) return m_nNoCatInTran == 1;
  bool wasOn = IsAutoCommit();
  // With autocommit on, the call below would not run inside a transaction and the trial would
  // prove nothing. The former mode is put back at the end.
  if (wasOn) SetAutoCommit(false);
  CQVSQLStmt stmt;
  stmt.SetTransObject(this);
  // Stands if no statement can be set up, so the probe is not repeated and catalogue calls count
  // as possible.
  m_nNoCatInTran = 0;
  if (QVSqlOk(stmt.InitSQLStmt())) {
    auto arg = [](const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); };
    // A null name part gets length 0, since strlen must not be called on null.
    auto len = [](const char* s) { return static_cast<SQLSMALLINT>(s ? strlen(s) : 0); };
    const char* cat = qvdialect::GetDummyTableCat(m_pDBMSType);
    const char* sch = qvdialect::GetDummyTableSchem(m_pDBMSType);
    const char* tab = qvdialect::GetDummyTableName(m_pDBMSType);
    int16_t rc = SQLPrimaryKeys(stmt.GetHandle(), arg(cat), len(cat), arg(sch), len(sch), arg(tab), len(tab));
    m_nNoCatInTran = QVSqlOk(rc) ? 0 : 1;
  }
  // The statement is detached from the connection before autocommit is switched back on.
  stmt.ClearTransObject();
  if (wasOn) SetAutoCommit(true);
  return m_nNoCatInTran == 1;
}

const char* CQVTr::GetDBMSInfo(std::string& out) const {
  out.clear();
  if (m_szDBMSName.empty()) return out.c_str();
  // The server's own version text is preferred; otherwise the driver's product name and version
  // are joined. Without a product name the result is empty, whatever else is known.
  out = !m_szDBMSVersion.empty() ? m_szDBMSVersion : m_szDBMSName + " " + m_szDBMSVer;
  if (!m_szDBMSVersionComment.empty()) out += "\n" + m_szDBMSVersionComment;
  if (!m_strExtendDBMSInfo.empty()) out += "\n" + m_strExtendDBMSInfo;
  return out.c_str();
}

const char* CQVTr::GetDriverInfo(std::string& out) const {
  out.clear();
  if (!m_szDriverName.empty()) out = m_szDriverName + " " + m_szDriverVer;
  return out.c_str();
}

namespace {
// Returns -1 if no statement could be set up, 0 if the SQL failed or, with fetch, gave no row, and
// 1 otherwise.
int32_t CheckExists(CQVTr* tr, const std::string& sql, bool fetch, bool quiet) {
  CQVThread* worker = QVGetCurrentThread();
  // Pausing applies to the worker thread, and ResumeLog below gets the same one. There is no early
  // return in between, because one would leave that thread's log paused.
  if (quiet) CQVMsg::Get().PauseLog(worker);
  int32_t result;
  CQVSQLStmt stmt;
  stmt.SetTransObject(tr);
  stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
  if (QVSqlFailed(stmt.InitSQLStmt())) {
    result = -1;
  } else {
    bool canceled;
    int16_t rc = stmt.Execute(canceled);
    if (QVSqlFailed(rc)) {
      stmt.SQLFreeHandle();
      result = 0;
    } else {
      result = 1;
      // Without fetch, successful execution is the proof; with it, a first row must arrive too.
      if (fetch) result = QVSqlOk(stmt.FetchNextRow()) ? 1 : 0;
      // The cursor is closed and the handle freed before the statement is detached from the
      // connection.
      stmt.SQLFreeStmt(SQL_CLOSE);
      stmt.SQLFreeHandle();
    }
  }
  stmt.ClearTransObject();
  if (quiet) CQVMsg::Get().ResumeLog(worker);
  return result;
}
}  // namespace

int32_t CQVTr::CheckTableExists(const char* table, bool quiet) {
  // The condition 1=0 makes the server resolve the table name without returning rows. The text
  // goes into the SQL as it stands, so it must already be written as an SQL name. Any failing
  // statement gives 0, a missing right to read as well as a missing table.
  return CheckExists(this, std::string("select 1 from ") + (table ? table : "") + " where 1=0", false, quiet);
}

int32_t CQVTr::CheckTableExists(const tagDBObject& table, bool quiet) {
  std::string name;
  // Flag 1 quotes each part only where needed, which gives the text form the other overload
  // expects.
  GetSQLSchObjName(name, table, 1, nullptr);
  return CheckTableExists(name.c_str(), quiet);
}

// Here a row has to be fetched, so a valid query with an empty result gives 0.
int32_t CQVTr::CheckRowExists(const char* sql, bool quiet) { return CheckExists(this, sql ? sql : "", true, quiet); }
