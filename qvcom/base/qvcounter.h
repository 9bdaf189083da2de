// How counts become text in counters, property grids and logs: the choice of
// how zero is shown, the counter locale with or without thousands separators,
// and the formatting functions. The two options are application-wide
// settings kept in the profile section "Option\Display".
#pragma once

#include <atomic>
#include <cstdint>
#include <locale>
#include <string>

#include "qvcom/base/qvconst.h"

class ZERO_DISPLAY : public CQVConst<ZERO_DISPLAY> {
 public:
  static const ZERO_DISPLAY Zero;
  static const ZERO_DISPLAY Dash;
  static const ZERO_DISPLAY En;
  static const ZERO_DISPLAY Em;
  static const ZERO_DISPLAY& GetDefault() { return Dash; }

  // The text shown for a zero count.
  const char* GetText() const { return m_szText; }

 protected:
  ZERO_DISPLAY(const char* cd, const char* label, const char* text) : CQVConst(cd, label), m_szText(text) {}

 private:
  const char* m_szText;
};

// Number punctuation of the user's locale for counters. A separator byte of
// 0x80 or above (a no-break space in some encodings, the lead byte of a
// multibyte one in UTF-8) becomes a blank, since counters are narrow text.
template <class CharT>
class my_numpunct;

template <>
class my_numpunct<char> : public std::numpunct<char> {
 public:
  explicit my_numpunct(const std::locale& from, size_t refs = 0);
  static char MapSeparator(char sep) { return (static_cast<unsigned char>(sep) >= 0x80) ? ' ' : sep; }

 protected:
  char do_decimal_point() const override { return m_cDecimal; }
  char do_thousands_sep() const override { return m_cSep; }
  std::string do_grouping() const override { return m_strGrouping; }

 private:
  char m_cDecimal;
  char m_cSep;
  std::string m_strGrouping;
};

// The counter options. The application base exposes them as its own class
// data; they live here so that code without windows can format counters.
class CQVCounterOptions {
 public:
  static constexpr const char* KEY_OPTION_DISPLAY = "Option\\Display";
  static constexpr const char* RE_COUNTER_THOUSAND_SEP = "CounterThousandSep";
  static constexpr const char* RE_ZERO_DISPLAY = "ZeroDisplay";

  static bool GetCounterThousandSep() { return m_bCounterThousandSep.load(std::memory_order_relaxed); }
  // Sets the option and writes it to the profile when it changed; the result
  // tells whether it changed.
  static bool SetCounterThousandSep(bool on);
  static const ZERO_DISPLAY& GetZeroDisplay() { return *m_pZeroDisplay.load(std::memory_order_relaxed); }
  static const char* GetZeroDisplayStr() { return GetZeroDisplay().GetText(); }
  static bool SetZeroDisplay(const ZERO_DISPLAY& zd);
  // Reads both options from the application's profile.
  static void ReadCounterOptions();

  // A copy of the counter locale chosen by the separator option.
  static std::locale GetCounterLocale();
  // Rebuilds the locale with separators from another base locale, as a
  // change of the user's regional settings would at the next start.
  static void SetUserLocale(const std::locale& base);

  // What the formatting functions need of the chosen locale, without copying it.
  struct Punct {
    char sep = 0;  // 0: no grouping
    std::string grouping;
  };
  static Punct GetCounterPunct();

 protected:
  static std::atomic<bool> m_bCounterThousandSep;
  static std::atomic<const ZERO_DISPLAY*> m_pZeroDisplay;
};

std::locale GetCounterLocale();

// FormatCounter flags.
constexpr uint32_t FC_INCOMPLETE = 0x1;  // a "+" follows the count
constexpr uint32_t FC_ZERO_DIGIT = 0x2;  // zero is "0" whatever the zero display

// A count (all ones: unset) with an optional second count, as counters show it.
std::string& FormatCounter(std::string& out, uint64_t count, uint64_t second = UINT64_MAX, uint32_t flags = 0);
std::string FormatCounter(uint64_t count, uint64_t second = UINT64_MAX, uint32_t flags = 0);
// A signed value in decimal with the counter locale's grouping.
std::string& GroupDigits(std::string& out, int32_t value);
std::string& GroupDigits(std::string& out, int64_t value);
// Seconds as "1d 2:03:04", "2:03:04" or "03:04".
char* FormatSec(char* buf, size_t size, uint32_t seconds);
