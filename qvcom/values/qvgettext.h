// GETTEXT: turns one value (a bound column value of any C type, a counter, a
// percentage or plain text) into display or output text in a reusable buffer.
// Rendering never fails: text that does not fit is cut and ends with the
// truncation marker, the renderer keeps the length it needed, and a caller that
// needs the whole text grows the buffer and renders again.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <ostream>
#include <sstream>
#include <string>

#include "qvcom/values/qvboundcolattr.h"
#include "qvcom/base/qvcharset.h"

struct tagIntervalSecondField;
class DBMSTYPE;

// SQL Server's time and time-with-offset values as its driver binds them.
struct SQL_SS_TIME2_STRUCT {
  SQLUSMALLINT hour;
  SQLUSMALLINT minute;
  SQLUSMALLINT second;
  SQLUINTEGER fraction;
};
struct SQL_SS_TIMESTAMPOFFSET_STRUCT {
  SQLSMALLINT year;
  SQLUSMALLINT month;
  SQLUSMALLINT day;
  SQLUSMALLINT hour;
  SQLUSMALLINT minute;
  SQLUSMALLINT second;
  SQLUINTEGER fraction;
  SQLSMALLINT timezone_hour;
  SQLSMALLINT timezone_minute;
};
constexpr int16_t SQL_SS_TIME2 = -154;
constexpr int16_t SQL_SS_TIMESTAMPOFFSET = -155;

// The per-column value rules: trim trailing spaces, empty is NULL, zero is NULL.
struct tagValueFlag {
  bool m_bRTrimSpace = false;
  bool m_bNillIsNull = false;
  bool m_bZeroIsNull = false;
};

class GETTEXT {
 public:
  // Option flags given at construction.
  enum : uint32_t {
    SHOW_SPACE_FLAG = 0x1,
    SHOW_NULL_FLAG = 0x2,
    SHOW_TAB_FLAG = 0x4,
    SHOW_LINE_ENDINGS_FLAG = 0x8,
    DRAW_TEXT_PREFIX = 0x10,
    GET_COLOR = 0x20,
    NO_FORMAT = 0x40,
    CHECK_CSV_META = 0x80,
    COUNT_SINGLE_QUOTE = 0x100,
    USE_VALUE_MAP = 0x200,
    USE_VALUE_MAP_IMAGE = 0x1000,
    BINARY_NO_PREFIX = 0x2000,
    SYNC_SCRIPT = 0x4000,
    MAKE_LOWER_CASE = 0x8000,
    MAKE_UPPER_CASE = 0x10000,
    RTRIM_ZERO = 0x20000,
    HTML_TEXT = 0x80000,
    XML_TEXT = 0x100000,
    JSON_TEXT = 0x200000,
    CONVERT_TO_TCHAR = 0x400000,
    CONVERT_TO_UNICODE = 0x800000,
    RTRIM_SPACE = 0x2000000,
    NILL_IS_NULL = 0x4000000,
    ZERO_IS_NULL = 0x8000000,
    CLEAR_KEEP_COLOR = 0x10000000,
  };
  static constexpr uint64_t MAX_TEXT_SIZE = 0x4000000;
  static constexpr uint32_t NO_IMAGE = 0xFFFFFFFF;
  static constexpr uint32_t BLANK_IMAGE = 8000;

  // WriteSQLLiteral flags.
  enum : uint32_t {
    SQL_LITERAL_CLOB = 0x1,
    // The target reads a backslash in a literal as an escape (MySQL, MariaDB
    // outside NO_BACKSLASH_ESCAPES), so backslashes and zero characters are
    // written as backslash escapes.
    SQL_LITERAL_BACKSLASH_ESCAPE = 0x2,
    // NaN and the infinities of a floating value: written as the quoted names
    // 'NaN', 'Infinity' and '-Infinity' (PostgreSQL), or the infinities as a
    // number too large to hold (SQLite reads 9e999 as infinity). Without
    // either the target has no form for them and the value is refused.
    SQL_LITERAL_NONFINITE_NAMES = 0x4,
    SQL_LITERAL_INFINITY_OVERFLOW = 0x8,
    // CR and LF written outside the quotes, through the product's character
    // function (DBMSTYPE::LINEEND_LITERAL): 'a' || chr(13) || 'b', 'a' ||
    // char(13) || 'b', or concat('a', char(13 using utf8mb4), 'b'). Script
    // clients drop the CR of a CR LF they read inside a literal.
    SQL_LITERAL_LINE_END_CHR = 0x10,
    SQL_LITERAL_LINE_END_CHAR = 0x20,
    SQL_LITERAL_LINE_END_CONCAT = 0x40,
    // A bare number is written in a form SQLite reads as exactly the double
    // it stands for (qvsqlitereal::ExactLiteral).
    SQL_LITERAL_SQLITE_REAL = 0x80,
    // A number written quoted, for a column SQLite reads it into through its
    // own parser: in a text it reads as the same double
    // (qvsqlitereal::ExactText).
    SQL_LITERAL_SQLITE_NUMBER_TEXT = 0x100,
  };
  // The literal flags that fit the target product, as the product reads
  // literals by default.
  static uint32_t GetSQLLiteralFlags(const DBMSTYPE& dbms);
  // The same for a session whose own reading of backslashes is known (the
  // connection's IsBackslashEscape): a MySQL-family session in
  // NO_BACKSLASH_ESCAPES mode stores "\\" as two backslashes.
  static uint32_t GetSQLLiteralFlags(const DBMSTYPE& dbms, bool backslashEscape);

  // Characters replaced by markers: tab, CR, LF, end of string; and byte
  // sequences that are no UTF-8 character, replaced by U+FFFD in JSON, XML
  // and HTML text (not among the markers HasCount tells of).
  struct ReplacedCount {
    uint64_t m_nTab = 0, m_nCR = 0, m_nLF = 0, m_nEOS = 0;
    uint64_t m_nInvalid = 0;
    void Clear() { *this = ReplacedCount(); }
    void Copy(const ReplacedCount& o) { *this = o; }
    void Add(const ReplacedCount& o);
    bool HasCount() const { return m_nTab || m_nCR || m_nLF || m_nEOS; }
    void Set(const GETTEXT& gt);
    const char* ToString(std::string& s) const;
  };

  // Display markers (UTF-8 and UTF-16) and their lengths in characters.
  static const char* const SHOW_NULL_A;
  static const char* const SHOW_SPACE_A;
  static const char* const SHOW_BACKSPACE_A;
  static const char* const SHOW_TAB_A;
  static const char* const SHOW_VERTICAL_TAB_A;
  static const char* const SHOW_FF_A;
  static const char* const SHOW_CR_A;
  static const char* const SHOW_LF_A;
  static const char* const SHOW_NT_A;
  static const ushort* const SHOW_NULL_W;
  static const ushort* const SHOW_SPACE_W;
  static const ushort* const SHOW_BACKSPACE_W;
  static const ushort* const SHOW_TAB_W;
  static const ushort* const SHOW_VERTICAL_TAB_W;
  static const ushort* const SHOW_FF_W;
  static const ushort* const SHOW_CR_W;
  static const ushort* const SHOW_LF_W;
  static const ushort* const SHOW_NT_W;
  static const size_t m_cchSHOW_NULL_A, m_cchSHOW_SPACE_A, m_cchSHOW_BACKSPACE_A, m_cchSHOW_TAB_A,
      m_cchSHOW_VERTICAL_TAB_A, m_cchSHOW_FF_A, m_cchSHOW_CR_A, m_cchSHOW_LF_A, m_cchSHOW_NT_A;
  static const size_t m_cchSHOW_NULL_W, m_cchSHOW_SPACE_W, m_cchSHOW_BACKSPACE_W, m_cchSHOW_TAB_W,
      m_cchSHOW_VERTICAL_TAB_W, m_cchSHOW_FF_W, m_cchSHOW_CR_W, m_cchSHOW_LF_W, m_cchSHOW_NT_W;
  // A marker in the width of the text rendered (char: UTF-8, ushort:
  // UTF-16), its length in characters into `len`.
  template <class T>
  static const T* MarkerOf(const char* a, size_t cchA, const ushort* w, size_t cchW, size_t& len) {
    if constexpr (sizeof(T) == 1) {
      len = cchA;
      return reinterpret_cast<const T*>(a);
    } else {
      len = cchW;
      return reinterpret_cast<const T*>(w);
    }
  }
  template <class T>
  static const T* GetSHOW_NULL(size_t& len) { return MarkerOf<T>(SHOW_NULL_A, m_cchSHOW_NULL_A, SHOW_NULL_W, m_cchSHOW_NULL_W, len); }
  template <class T>
  static const T* GetSHOW_SPACE(size_t& len) {
    return MarkerOf<T>(SHOW_SPACE_A, m_cchSHOW_SPACE_A, SHOW_SPACE_W, m_cchSHOW_SPACE_W, len);
  }
  template <class T>
  static const T* GetSHOW_BACKSPACE(size_t& len) {
    return MarkerOf<T>(SHOW_BACKSPACE_A, m_cchSHOW_BACKSPACE_A, SHOW_BACKSPACE_W, m_cchSHOW_BACKSPACE_W, len);
  }
  template <class T>
  static const T* GetSHOW_TAB(size_t& len) { return MarkerOf<T>(SHOW_TAB_A, m_cchSHOW_TAB_A, SHOW_TAB_W, m_cchSHOW_TAB_W, len); }
  template <class T>
  static const T* GetSHOW_VERTICAL_TAB(size_t& len) {
    return MarkerOf<T>(SHOW_VERTICAL_TAB_A, m_cchSHOW_VERTICAL_TAB_A, SHOW_VERTICAL_TAB_W, m_cchSHOW_VERTICAL_TAB_W,
                     len);
  }
  template <class T>
  static const T* GetSHOW_FF(size_t& len) { return MarkerOf<T>(SHOW_FF_A, m_cchSHOW_FF_A, SHOW_FF_W, m_cchSHOW_FF_W, len); }
  template <class T>
  static const T* GetSHOW_CR(size_t& len) { return MarkerOf<T>(SHOW_CR_A, m_cchSHOW_CR_A, SHOW_CR_W, m_cchSHOW_CR_W, len); }
  template <class T>
  static const T* GetSHOW_LF(size_t& len) { return MarkerOf<T>(SHOW_LF_A, m_cchSHOW_LF_A, SHOW_LF_W, m_cchSHOW_LF_W, len); }
  template <class T>
  static const T* GetSHOW_NT(size_t& len) { return MarkerOf<T>(SHOW_NT_A, m_cchSHOW_NT_A, SHOW_NT_W, m_cchSHOW_NT_W, len); }

  GETTEXT(void* buf, uint64_t size, uint32_t flags);
  explicit GETTEXT(uint64_t size = 2048, uint32_t flags = 0);
  virtual ~GETTEXT();
  GETTEXT(const GETTEXT&) = delete;
  GETTEXT& operator=(const GETTEXT&) = delete;

  uint32_t GetFlags() const;

  // Switches.
  bool IsShowSpace() const { return m_bShowSpace; }
  bool IsShowNull() const { return m_bShowNull; }
  bool IsShowTab() const { return m_bShowTab; }
  bool IsShowLineEndings() const { return m_bShowLineEndings; }
  bool IsDrawTextPrefix() const { return m_bDrawTextPrefix; }
  bool IsGetColor() const { return m_bGetColor; }
  bool IsNoFormat() const { return m_bNoFormat; }
  void SetNoFormat(bool b) { m_bNoFormat = b; }
  bool IsCheckCSVMetaChar() const { return m_bCheckCSVMetaChar; }
  bool IsCheckSingleQuoteChar() const { return m_bCheckSingleQuoteChar; }
  bool IsCountSingleQuote() const { return m_bCountSingleQuote; }
  bool IsUseValueMap() const { return m_bUseValueMap; }
  void SetUseValueMap(bool b) { m_bUseValueMap = b; }
  bool IsUseValueMapImage() const { return m_bUseValueMapImage; }
  void SetUseValueMapImage(bool b) { m_bUseValueMapImage = b; }
  bool IsBinaryNoPrefix() const { return m_bBinaryNoPrefix; }
  bool IsSyncScript() const { return m_bSyncScript; }
  bool IsMakeLowerCase() const { return m_bMakeLowerCase; }
  void SetMakeLowerCase(bool b) {
    m_bMakeLowerCase = b;
    if (b) m_bMakeUpperCase = false;
  }
  bool IsMakeUpperCase() const { return m_bMakeUpperCase; }
  void SetMakeUpperCase(bool b) {
    m_bMakeUpperCase = b;
    if (b) m_bMakeLowerCase = false;
  }
  bool IsRTrimZero() const { return m_bRTrimZero; }
  void SetRTrimZero(bool b) { m_bRTrimZero = b; }
  bool IsHTMLText() const { return m_bHTMLText; }
  bool IsXMLText() const { return m_bXMLText; }
  bool IsJSONText() const { return m_bJSONText; }
  bool IsConvertToTCHAR() const { return m_bConvertToTCHAR; }
  bool IsConvertToUnicode() const { return m_bConvertToUnicode; }
  bool IsRTrimSpace() const { return m_bRTrimSpace; }
  void SetRTrimSpace(bool b) { m_bRTrimSpace = b; }
  bool IsNillIsNull() const { return m_bNillIsNull; }
  void SetNillIsNull(bool b) { m_bNillIsNull = b; }
  bool IsZeroIsNull() const { return m_bZeroIsNull; }
  void SetZeroIsNull(bool b) { m_bZeroIsNull = b; }
  void SetValueFlags(const tagValueFlag& f);
  void ClearValueFlags();

  // Per-value state.
  char* ResetToNull();
  char* SetNULL() { return ResetToNull(); }
  char* SetEmpty();
  char* Clear(uint32_t flags = 0);
  char* setBlank();
  bool IsNULL() const { return m_bNull; }
  void SetIND(SQLLEN ind) {
    m_nInd = ind;
    m_bNull = false;
  }
  SQLLEN GetIND() const { return m_nInd; }
  void SetVal(const void* v) { m_pVal = v; }
  const void* GetVal() const { return m_pVal; }
  void SetUnicode(bool b) { m_bUnicode = b; }
  bool IsUnicode() const { return m_bUnicode; }
  void SetPseudoText(bool b) { m_bPseudoText = b; }
  bool IsPseudoText() const { return m_bPseudoText; }
  void SetInitialValue(bool b) {
    m_bInitialValue = b;
    if (b) m_bPseudoText = true;
  }
  bool IsInitialValue() const { return m_bInitialValue; }
  void SetImageID(uint32_t id) { m_nImageID = id; }
  uint32_t GetImageID() const { return m_nImageID; }
  bool IsImage() const { return m_nImageID != NO_IMAGE; }
  void ClearCSVMetaCharState() { m_bHasCSVMetaChar = m_bHasDoubleQuote = m_bHasEmbeddedNull = false; }
  bool HasCSVMetaChar() const { return m_bHasCSVMetaChar; }
  bool HasDoubleQuoteChar() const { return m_bHasDoubleQuote; }
  bool HasEmbeddedNullTerminator() const { return m_bHasEmbeddedNull; }
  const ReplacedCount& GetReplacedCount() const { return m_replaced; }
  void ClearReplacedCount() { m_replaced.Clear(); }
  uint64_t GetSingleQuoteCount() const { return m_nSingleQuote; }
  // The last value rendered was a floating NaN ('n'), +infinity ('+') or
  // -infinity ('-'); 0 for anything else.
  char GetNonFinite() const { return m_chNonFinite; }
  void ClearNonFinite() { m_chNonFinite = 0; }

  // Text and buffer.
  char* GetBuf() { return m_pBuf; }
  const char* GetBuf() const { return m_pBuf; }
  const ushort* GetBufW() const { return reinterpret_cast<const ushort*>(m_pBuf); }
  bool HasValidBuf() const { return m_pBuf != nullptr; }
  bool IsInternalBuf() const { return m_bOwnBuf; }
  uint64_t GetBufSize() const { return m_nBufSize; }
  uint64_t GetSize() const { return m_nSize; }
  uint64_t GetRequired() const { return m_nRequired; }
  void SetRequired(uint64_t n) { m_nRequired = n; }
  uint64_t GetLength() const;
  uint64_t GetRequiredTotal() const { return m_nRequired + (m_bUnicode ? 2 : 1); }
  bool IsTruncated() const { return GetRequiredTotal() > m_nBufSize; }
  bool IsEmpty() const;
  int32_t GrowBufForRequired();
  void SetTextMaxLength(uint64_t n) { m_nMaxTextLength = n; }
  uint64_t GetTextMaxLength() const { return m_nMaxTextLength; }
  void SetTruncMarker(const char* marker);
  void ClearTruncMarker() { SetTruncMarker(nullptr); }
  template <class T>
  const T* GetTruncMarker(size_t& len) const;
  // The text as UTF-8, whatever the buffer's width (for writers and tests).
  std::string GetText() const;

  char* ConvertToChar();
  char* ConvertToWchar();
  char* ConvertToTCHAR() { return m_bUnicode ? ConvertToChar() : m_pBuf; }
  char* MakeLowerCase();
  char* MakeUpperCase();
  int CompareText(const GETTEXT& o) const;
  bool Contains(const char* pattern) const;
  template <class T>
  uint64_t CountChar(T ch) const;

  // Setting text directly.
  char* SetBuf(const char* text, SQLLEN len);
  char* SetBuf(const std::ostringstream& s, SQLLEN len) { return SetBuf(s.str().c_str(), len); }
  char* SetBuf(short v, SQLLEN ind) { return SetBufInteger(v, ind); }
  char* SetBuf(int v, SQLLEN ind) { return SetBufInteger(v, ind); }
  char* SetBuf(long v, SQLLEN ind) { return SetBufInteger(v, ind); }
  char* SetBufCounter(int64_t v, SQLLEN ind);
  char* FormatCounter(int64_t v, SQLLEN ind);
  char* FormatPercentDone(int pct, SQLLEN ind);
  char* DisplayNull();

  // Renderers by C type; each takes the value, its length/indicator, the
  // column's attributes and optionally a counterpart column's attributes.
  char* GetTextSQL_C_CHAR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_WCHAR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_SSHORT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_USHORT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_SLONG(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_ULONG(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_STINYINT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_UTINYINT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_SBIGINT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_UBIGINT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_FLOAT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_DOUBLE(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_BIT(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_BINARY(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_GUID(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_TYPE_DATE(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_TYPE_TIME(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_TYPE_TIMESTAMP(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                    const tagBoundColAttr* a2);
  char* GetTextSQL_SS_TIME2(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_SS_TIMESTAMPOFFSET(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                      const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_YEAR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_MONTH(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_DAY(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2) {
    return GetTextSQL_C_INTERVAL_YEAR(v, len, a, a2);
  }
  char* GetTextSQL_C_INTERVAL_HOUR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2) {
    return GetTextSQL_C_INTERVAL_MONTH(v, len, a, a2);
  }
  char* GetTextSQL_C_INTERVAL_MINUTE(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                     const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_YEAR_TO_MONTH(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                            const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_DAY_TO_HOUR(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                          const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_DAY_TO_MINUTE(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                            const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_DAY_TO_SECOND(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                            const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_HOUR_TO_MINUTE(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                             const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_HOUR_TO_SECOND(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                             const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_MINUTE_TO_SECOND(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                               const tagBoundColAttr* a2);
  char* GetTextSQL_C_INTERVAL_SECOND(const void* v, SQLLEN len, const tagBoundColAttr& a,
                                     const tagBoundColAttr* a2);
  char* GetTextSQL_C_NUMERIC(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);
  char* GetTextNotImplemented(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr* a2);

  char* GetText(const tagIntervalSecondField& f, uint64_t showSeconds, const tagBoundColAttr* a2);
  int32_t RtrimSecondFractionZero();

  // Writers of the rendered (narrow) text.
  std::ostream& Write(std::ostream& os) const;
  std::ostream& WriteCSV(std::ostream& os) const;
  // Writes the value as an SQL literal between prefix and suffix; 0 when
  // written, -1 when the value cannot be written as a literal for the target or
  // the stream failed.
  int32_t WriteSQLLiteral(std::ostream& os, const char* prefix, const char* suffix, uint32_t flags) const;

 protected:
  void Init();
  uint64_t SetRequiredBufSize();
  uint64_t SetRequiredBufSize(const char* text);
  char* SetBufExA(const char* text, SQLLEN len);
  char* SetBufEx(const char* text, SQLLEN len) { return SetBufExA(text, len); }
  char* SetBufExW(const ushort* text, SQLLEN len);
  void SetTextTruncatedA();
  char* AddIntervalFractionText(char* at, size_t room, int16_t precision, const tagBoundColAttr* a2,
                                uint32_t fraction);
  char* GetTextUnsignedLong(char* at, size_t room, uint32_t v);
  char* GetTextUnsignedLong(char* at, size_t room, uint32_t v, bool minus);

 private:
  template <class T>
  char* RenderText(const T* text, size_t cch, const char* colName);
  template <class I>
  char* SetBufInteger(I v, SQLLEN ind);
  template <class I>
  char* RenderInteger(I v);
  char* RenderFloat(double v, int digits, bool single);
  char* RenderFixed(const char* text, size_t width);
  void ClearAfterSet();
  char* SetTextFormatted(size_t width, const char* fmt, ...);
  size_t WriteMarkerAtEnd();

  uint32_t m_nFlags;
  char* m_pBuf = nullptr;
  bool m_bOwnBuf = false;
  uint64_t m_nBufSize = 0;
  uint64_t m_nSize = 0;
  uint64_t m_nMaxTextLength = UINT64_MAX;
  uint64_t m_nRequired = 0;
  bool m_bPseudoText = false;
  bool m_bInitialValue = false;
  SQLLEN m_nInd = -1;
  const void* m_pVal = nullptr;
  bool m_bNull = true;
  bool m_bUnicode = false;
  uint32_t m_nImageID = NO_IMAGE;
  uint64_t m_nSingleQuote = 0;
  char m_chNonFinite = 0;
  ReplacedCount m_replaced;
  bool m_bHasCSVMetaChar = false;
  bool m_bHasDoubleQuote = false;
  bool m_bHasEmbeddedNull = false;
  bool m_bShowSpace = false, m_bShowNull = false, m_bShowTab = false, m_bShowLineEndings = false,
       m_bDrawTextPrefix = false, m_bRTrimSpace = false, m_bNillIsNull = false, m_bZeroIsNull = false,
       m_bRTrimZero = false, m_bCheckCSVMetaChar = false, m_bCheckSingleQuoteChar = false, m_bNoFormat = false,
       m_bGetColor = false, m_bUseValueMap = false, m_bUseValueMapImage = false, m_bBinaryNoPrefix = false,
       m_bSyncScript = false, m_bMakeLowerCase = false, m_bMakeUpperCase = false, m_bCountSingleQuote = false,
       m_bHTMLText = false, m_bXMLText = false, m_bJSONText = false, m_bConvertToTCHAR = false,
       m_bConvertToUnicode = false;
  std::string m_strTruncMarkerA;
  std::u16string m_strTruncMarkerW;
  size_t m_cchTruncMarkerA = 0;
  size_t m_cchTruncMarkerW = 0;
};

std::ostream& operator<<(std::ostream& os, const GETTEXT& gt);
std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& os, const GETTEXT& gt);
