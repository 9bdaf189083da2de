/*
 * Turns counts, signed values and durations into display text. Two atomic options, backed by the
 * application's profile, pick the zero text and whether digits are grouped. One mutex-guarded
 * Locales object holds the plain locale, the user locale and the latter's punctuation;
 * SetUserLocale replaces the user part. FormatCounter and GroupDigits work on a copy of that
 * punctuation and let Group insert the separators, while FormatSec uses neither options nor
 * locale.
 */
#include "qvcom/base/qvcounter.h"

#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/profile.h"

const ZERO_DISPLAY ZERO_DISPLAY::Zero("ZERO", "Zero", "0");
const ZERO_DISPLAY ZERO_DISPLAY::Dash("DASH", "dash", "-");
const ZERO_DISPLAY ZERO_DISPLAY::En("EN", "en", "\xE2\x80\x93");
const ZERO_DISPLAY ZERO_DISPLAY::Em("EM", "em", "\xE2\x80\x94");

my_numpunct<char>::my_numpunct(const std::locale& from, size_t refs) : std::numpunct<char>(refs) {
  const auto& np = std::use_facet<std::numpunct<char>>(from);
  m_cDecimal = np.decimal_point();
  m_cSep = MapSeparator(np.thousands_sep());
  m_strGrouping = np.grouping();
  // The C and POSIX locales (a session without regional settings) say
  // nothing about grouping; counters then group as English text does, since
  // the separator option asks for separators.
  if (m_strGrouping.empty() || m_strGrouping[0] <= 0 || m_strGrouping[0] == CHAR_MAX) {
    m_strGrouping = "\3";
    // A separator the locale does supply is kept unless it equals the decimal point. With ',' as
    // the decimal point '.' is taken, so 1234567 reads 1.234.567.
    if (m_cSep == '\0' || m_cSep == m_cDecimal) m_cSep = m_cDecimal == ',' ? '.' : ',';
  }
}

std::atomic<bool> CQVCounterOptions::m_bCounterThousandSep{true};
std::atomic<const ZERO_DISPLAY*> CQVCounterOptions::m_pZeroDisplay{&ZERO_DISPLAY::Dash};

namespace {

struct Locales {
  std::mutex lock;
  // The counter locale without separators: the global locale as it is when
  // the library loads.
  std::locale m_locale;
  // The counter locale with separators: the user's default locale with the
  // counter punctuation.
  std::locale m_userLocale;
  CQVCounterOptions::Punct userPunct;

  Locales() : m_locale(std::locale()) { SetUser(UserDefault()); }

  static std::locale UserDefault() {
    try {
      return std::locale("");
    } catch (...) {  // the environment names a locale that is not installed
      return std::locale::classic();
    }
  }
  void SetUser(const std::locale& base) {
    // With refs 0 the locales holding the facet own it and the last one deletes it, so np must not
    // be deleted here and is read only while loc lives.
    auto* np = new my_numpunct<char>(base);
    std::locale loc(base, np);
    CQVCounterOptions::Punct p;
    p.sep = np->thousands_sep();
    p.grouping = np->grouping();
    if (p.grouping.empty() || p.grouping[0] <= 0 || p.grouping[0] == CHAR_MAX) p.sep = 0;
    // The locale is built before the lock is taken, so readers wait only for these two assignments
    // and never see one without the other.
    std::lock_guard g(lock);
    m_userLocale = loc;
    userPunct = p;
  }
};

Locales& TheLocales() {
  static Locales l;
  return l;
}

// Built when the library loads, as the regional settings are at start.
[[maybe_unused]] const bool g_localesBuilt = (TheLocales(), true);

// Walks the digits from the right and builds the text reversed. The last group size repeats: with
// sizes 3 and 2, 12345678 becomes 1,23,45,678. Expects bare digits without a sign, and a non-empty
// grouping whenever sep is set.
void Group(std::string& digits, const CQVCounterOptions::Punct& p) {
  if (!p.sep) return;
  std::string out;
  size_t gi = 0;
  int size = p.grouping[0];
  int inGroup = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    // A size of zero or below, or CHAR_MAX, ends the grouping, and the remaining digits stay
    // together.
    if (size > 0 && size != CHAR_MAX && inGroup == size) {
      out += p.sep;
      inGroup = 0;
      if (gi + 1 < p.grouping.size()) size = p.grouping[++gi];
    }
    out += digits[i];
    ++inGroup;
  }
  digits.assign(out.rbegin(), out.rend());
}

}  // namespace

bool CQVCounterOptions::SetCounterThousandSep(bool on) {
  // The exchange compares and sets in one step, so the profile is written only by a call that
  // really changed the value.
  if (m_bCounterThousandSep.exchange(on) == on) return false;
  plt::AppProfile().WriteInt(KEY_OPTION_DISPLAY, RE_COUNTER_THOUSAND_SEP, on ? 1 : 0);
  return true;
}

bool CQVCounterOptions::SetZeroDisplay(const ZERO_DISPLAY& zd) {
  // Only the address is stored, so zd must live as long as it is the chosen option.
  const ZERO_DISPLAY* old = m_pZeroDisplay.exchange(&zd);
  if (old->Is(zd)) return false;
  plt::AppProfile().WriteString(KEY_OPTION_DISPLAY, RE_ZERO_DISPLAY, zd.GetCD());
  return true;
}

void CQVCounterOptions::ReadCounterOptions() {
  auto& prof = plt::AppProfile();
  m_bCounterThousandSep = prof.GetInt(KEY_OPTION_DISPLAY, RE_COUNTER_THOUSAND_SEP, 1) != 0;
  m_pZeroDisplay = &ZERO_DISPLAY::GetFromCD(
      prof.GetString(KEY_OPTION_DISPLAY, RE_ZERO_DISPLAY, ZERO_DISPLAY::Dash.GetCD()));
}

std::locale CQVCounterOptions::GetCounterLocale() {
  auto& l = TheLocales();
  std::lock_guard g(l.lock);
  return GetCounterThousandSep() ? l.m_userLocale : l.m_locale;
}

void CQVCounterOptions::SetUserLocale(const std::locale& base) { TheLocales().SetUser(base); }

CQVCounterOptions::Punct CQVCounterOptions::GetCounterPunct() {
  if (!GetCounterThousandSep()) return {};
  auto& l = TheLocales();
  std::lock_guard g(l.lock);
  return l.userPunct;
}

std::locale GetCounterLocale() { return CQVCounterOptions::GetCounterLocale(); }

std::string& FormatCounter(std::string& out, uint64_t count, uint64_t second, uint32_t flags) {
  out.clear();
  if (count == UINT64_MAX) return out;
  const bool incomplete = flags & FC_INCOMPLETE;
  // Only a complete zero takes the zero display; an incomplete one means "none so far" and reads
  // "0+" below, even with FC_ZERO_DIGIT.
  if (count == 0 && !incomplete) {
    out = (flags & FC_ZERO_DIGIT) ? "0" : CQVCounterOptions::GetZeroDisplayStr();
    return out;
  }
  if (count == 0) {
    out = "0+";
    return out;
  }
  const auto punct = CQVCounterOptions::GetCounterPunct();
  auto num = [&](uint64_t v) {
    std::string s = std::to_string(v);
    Group(s, punct);
    return s;
  };
  const char* plus = incomplete ? "+" : "";
  // With English grouping, count 1234567 and second 1234 give "1,234 [1,234,567]"; second 0 gives
  // "[1,234,567]"; an unset or equal second gives "1,234,567". The "+" belongs to count, never to
  // second.
  if (second == UINT64_MAX || second == count) out = num(count) + plus;
  else if (second != 0) out = num(second) + " [" + num(count) + plus + "]";
  else out = "[" + num(count) + plus + "]";
  return out;
}

std::string FormatCounter(uint64_t count, uint64_t second, uint32_t flags) {
  std::string s;
  FormatCounter(s, count, second, flags);
  return s;
}

std::string& GroupDigits(std::string& out, int32_t value) { return GroupDigits(out, int64_t(value)); }

std::string& GroupDigits(std::string& out, int64_t value) {
  // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude does not fit
  // int64_t. The sign is added after grouping so that it is not counted as a digit.
  uint64_t mag = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  out = std::to_string(mag);
  Group(out, CQVCounterOptions::GetCounterPunct());
  if (value < 0) out.insert(out.begin(), '-');
  return out;
}

char* FormatSec(char* buf, size_t size, uint32_t seconds) {
  if (!buf || size == 0) return buf;
  // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, giving "1d 2:03:04".
  unsigned days = seconds / 86400, hours = (seconds % 86400) / 3600, minutes = (seconds % 3600) / 60,
           secs = seconds % 60;
  if (days) std::snprintf(buf, size, "%ud %u:%02u:%02u", days, hours, minutes, secs);
  else if (hours) std::snprintf(buf, size, "%u:%02u:%02u", hours, minutes, secs);
  else std::snprintf(buf, size, "%02u:%02u", minutes, secs);
  return buf;
}
