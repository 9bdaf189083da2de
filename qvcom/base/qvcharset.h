// Character and string constants and small character operations, written once
// for narrow (UTF-8 bytes) and 16-bit (UTF-16 units) text. Code generic over the
// code-unit type T takes what it needs from CharSet<T>.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <cstdint>

using ushort = unsigned short;

// A stateless set of static members, never meant to carry data per object. Single characters are
// compile-time constants usable as case labels; the string constants are pointers defined in
// qvcharset.cpp.
template <class T>
struct CharSet {
  // The implementation tests for size 1 and treats everything else as 16-bit units.
  static_assert(sizeof(T) == 1 || sizeof(T) == 2, "narrow or 16-bit text only");

  static constexpr T EOS = 0;
  // Same value as EOS, so the two cannot both be case labels in one switch; the same goes for DASH
  // and NEGATIVE_SIGN.
  static constexpr T NT = 0;
  static constexpr T BACKSPACE = 8;
  // TAB to CR are the codes 9 to 13, which ToI64 and ToUI64 skip before a number along with the
  // blank.
  static constexpr T TAB = 9;
  static constexpr T LF = 10;
  static constexpr T VERTICAL_TAB = 11;
  static constexpr T FORMFEED = 12;
  static constexpr T CR = 13;
  static constexpr T SPACE = ' ';
  static constexpr T ZERO = '0';
  static constexpr T UNDERSCORE = '_';
  static constexpr T STAR = '*';
  static constexpr T BACKSLASH = '\\';
  static constexpr T SLASH = '/';
  static constexpr T SINGLE_QUOTE = '\'';
  static constexpr T DOUBLE_QUOTE = '"';
  static constexpr T SEMICOLON = ';';
  static constexpr T COLON = ':';
  static constexpr T COMMA = ',';
  static constexpr T DOT = '.';
  static constexpr T PLUS_SIGN = '+';
  static constexpr T DASH = '-';
  static constexpr T NEGATIVE_SIGN = '-';
  static constexpr T NUMBER_SIGN = '#';
  static constexpr T DOLLAR_SIGN = '$';
  static constexpr T AT_SIGN = '@';
  static constexpr T AMPERSAND = '&';
  static constexpr T LT = '<';
  static constexpr T GT = '>';

  // These are pointers, not arrays: sizeof gives the pointer's size, so take lengths from
  // GetLength.
  static const T* const CRLF;
  static const T* const CR_STR;
  static const T* const LF_STR;
  static const T* const TAB_STR;
  static const T* const SPACE_STR;
  static const T* const DOUBLE_QUOTE_STR;
  static const T* const EmptyStr;
  // Holds blank, tab, LF and CR; vertical tab and form feed, which ToI64 also skips, are not in
  // it.
  static const T* const WHITESPACE;
  static const T* const ELLIPSIS;
  static const T* const MORE;

  // The escapes as they stand in the output: this one is two backslashes, the next a backslash and
  // a quote.
  static const T* const BACKSLASH_JSON;
  static const T* const DOUBLE_QUOTE_JSON;
  static const T* const BACKSPACE_JSON;
  static const T* const FORMFEED_JSON;
  static const T* const LF_JSON;
  static const T* const CR_JSON;
  static const T* const TAB_JSON;
  static const T* const VERTICAL_TAB_JSON;
  static const T* const AMPERSAND_XML;
  static const T* const LT_XML;
  static const T* const GT_XML;
  static const T* const HTML_BR;
  static const T* const HTML_NBSP;

  // Lengths in units without the terminator, kept by hand: whoever changes a text in qvcharset.cpp
  // must change its count here. For example "&amp;" is 5 and "<br />" is 6.
  static constexpr size_t m_cchBACKSLASH_JSON = 2;
  static constexpr size_t m_cchDOUBLE_QUOTE_JSON = 2;
  static constexpr size_t m_cchBACKSPACE_JSON = 2;
  static constexpr size_t m_cchFORMFEED_JSON = 2;
  static constexpr size_t m_cchLF_JSON = 2;
  static constexpr size_t m_cchCR_JSON = 2;
  static constexpr size_t m_cchTAB_JSON = 2;
  static constexpr size_t m_cchVERTICAL_TAB_JSON = 6;
  static constexpr size_t m_cchAMPERSAND_XML = 5;
  static constexpr size_t m_cchLT_XML = 4;
  static constexpr size_t m_cchGT_XML = 4;
  static constexpr size_t m_cchHTML_BR = 6;
  static size_t GetBACKSLASH_JSONLen() { return m_cchBACKSLASH_JSON; }
  static size_t GetDOUBLE_QUOTE_JSONLen() { return m_cchDOUBLE_QUOTE_JSON; }
  static size_t GetBACKSPACE_JSONLen() { return m_cchBACKSPACE_JSON; }
  static size_t GetFORMFEED_JSONLen() { return m_cchFORMFEED_JSON; }
  static size_t GetLF_JSONLen() { return m_cchLF_JSON; }
  static size_t GetCR_JSONLen() { return m_cchCR_JSON; }
  static size_t GetTAB_JSONLen() { return m_cchTAB_JSON; }
  static size_t GetVERTICAL_TAB_JSONLen() { return m_cchVERTICAL_TAB_JSON; }
  static size_t GetAMPERSAND_XMLLen() { return m_cchAMPERSAND_XML; }
  static size_t GetLT_XMLLen() { return m_cchLT_XML; }
  static size_t GetGT_XMLLen() { return m_cchGT_XML; }
  static size_t GetHTML_BRLen() { return m_cchHTML_BR; }

  // Keywords by which the statement splitter finds block and batch ends.
  static const T* const GO;
  static const T* const BEGIN;
  static const T* const END;
  static const T* const IF;
  static const T* const FOR;
  static const T* const LOOP;
  // A prefix of TRANSACTION: comparing just 4 units would accept both words, so the end of the
  // word must be checked too.
  static const T* const TRAN;
  static const T* const TRANSACTION;
  static const T* const WORK;
  static const T* const PROCEDURE;
  static const T* const TRIGGER;
  static const T* const DROP;
  static const T* const ALTER;
  static const T* const ENABLE;
  static const T* const DISABLE;
  static const T* const SELECT;
  static const T* const DECLARE;

  // Depends on the unit size: 1 for narrow text, 13 for 16-bit text.
  static const uint32_t CLIPBOARD_FORMAT;

  static size_t GetLength(const T* s);
  static const T* FindChar(const T* buf, T ch, size_t count);
  static bool IsAlNum(T ch);
  static bool IsDigit(T ch);
  static bool IsLower(T ch);
  static bool IsUpper(T ch);
  // Tests one character without regard to its place, so a digit passes even where a name could not
  // start with one.
  static bool IsCSym(T ch) { return IsAlNum(ch) || ch == UNDERSCORE; }
  static T tolower(T ch);
  static T toupper(T ch);
  // Unlike the overload for one unit, this tests a whole string, which is narrow even in
  // CharSet<ushort>.
  static bool IsDigit(const char* s);
  static bool IsUpperCase(const char* s);
  static bool IsLowerCase(const char* s);
  // Keeps the low 32 bits of the 64-bit result, with no range check: "4294967297" gives 1.
  static int32_t ToInt(const T* s) { return static_cast<int32_t>(ToI64(s)); }
  // 32 bits wide on every platform, whatever the size of the compiler's long.
  static int32_t ToLong(const T* s) { return static_cast<int32_t>(ToI64(s)); }
  static int64_t ToI64(const T* s);
  static uint32_t ToULong(const T* s) { return static_cast<uint32_t>(ToUI64(s)); }
  static uint64_t ToUI64(const T* s);
  // A dot whatever the current locale says.
  static T GetDecimalSeparator() { return DOT; }
  static T* _tcscpy_t(T* dst, const T* src);
  static int _tcscmp_t(const T* a, const T* b);
  static int _tcsicmp_t(const T* a, const T* b);
  static int _tcsncmp_t(const T* a, const T* b, size_t n);
  static int _tcsnicmp_t(const T* a, const T* b, size_t n);
  static T* ToString(const SQLGUID& guid, T* buf, size_t size);
  // Copies count units of a number's text into a narrow buffer, unterminated.
  static char* CopyNumberToChar(char* dst, const T* src, size_t count, size_t dstSize);

 private:
  // Narrow for both unit types because snprintf takes a char format; ToString widens the result.
  static const char* const GUID_FORMAT;
};

// Keeps including files from instantiating the members themselves; each line needs its matching
// instantiation in qvcharset.cpp.
extern template struct CharSet<char>;
extern template struct CharSet<ushort>;
