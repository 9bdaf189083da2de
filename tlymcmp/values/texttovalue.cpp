/*
 * Turns narrow or UTF-16 text into ODBC date, time, timestamp and interval structures. The
 * timestamp reader runs the date and the time reader one after the other, linked by a cursor that
 * marks where the first one stopped; the lenient date reader and the offset reader are built on
 * top of it. Intervals go through state machines that take one character at a time and share
 * IntervalScan. A reader returns 0 when it has a value and -1 when it refuses the text, and it
 * writes the output structure only on success.
 */
#include "tlymcmp/values/texttovalue.h"

#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"

namespace {

// Only '0' to '9' are digits, in both widths: a value's text is read the same
// whatever the process's locale.
template <class T>
bool Digit(T c) {
  return c >= '0' && c <= '9';
}

// Gives the text in the form that messages take. The branch has to be if constexpr, because a
// pointer to 16-bit units does not convert to std::string and would not compile.
template <class T>
std::string Narrow(const T* text) {
  if constexpr (sizeof(T) == 1) {
    return text;
  } else {
    return qvutf::Utf16ToUtf8Lenient(text, CharSet<T>::GetLength(text));
  }
}

// n digits exactly; the value, or -1.
template <class T>
long Digits(const T*& p, int n) {
  long v = 0;
  for (int i = 0; i < n; ++i, ++p) {
    // The terminator is not a digit either, so a text that is too short stops here and is not read
    // past its end.
    if (!Digit(*p)) return -1;
    v = v * 10 + (*p - '0');
  }
  return v;
}

template <class T>
void SkipSpaces(const T*& p) {
  while (*p == ' ') ++p;
}

// The text goes in as %1 and the detail, when there is one, as %2. The result becomes the last
// message, whereas the interval readers write to the log.
void Error(const char* pattern, const std::string& text, const char* detail, const char* title,
           const char* routine) {
  std::string msg = detail ? QVFormatMessage(std::string(pattern) + ". %2!s!", {text, detail})
                           : QVFormatMessage(pattern, {text});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, msg.c_str(), title, 0, routine);
}

}  // namespace

// Reads yyyymmdd, yyyy-mm-dd or yyyy/mm/dd and leaves the cursor right after the day. Blank text
// gives 1, with the cursor at the terminator and out untouched.
template <class T>
int32_t ToDateStrict(const T* text, uint32_t flags, const T** cursor, SQL_DATE_STRUCT& out) {
  if (!text) return -1;
  const T* p = text;
  SkipSpaces(p);
  if (!*p) {
    if (cursor) *cursor = p;
    return 1;
  }
  auto fail = [&]() -> int32_t {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to date '%1!s!'", Narrow(text), nullptr, "Convert String To Date",
            "ToDateStrict");
    return -1;
  };
  long year = Digits(p, 4);
  if (year < 0) return fail();
  T sep = 0;
  if (*p == '/' || *p == '-') sep = *p++;
  long month = Digits(p, 2);
  if (month < 0) return fail();
  // The second separator must repeat the first and be absent when the first was: 20240102 is read,
  // while 2024-01/02 and 2024-0102 are refused.
  if (sep) {
    if (*p != sep) return fail();
    ++p;
  }
  long day = Digits(p, 2);
  if (day < 0) return fail();
  // Without the strict flag, whatever follows the day is left to the caller, which is how
  // ToTimetamp gets to the time.
  if (flags & TOVALUE_STRICT) {
    SkipSpaces(p);
    if (*p) return fail();
  }
  out.year = static_cast<SQLSMALLINT>(year);
  out.month = static_cast<SQLUSMALLINT>(month);
  out.day = static_cast<SQLUSMALLINT>(day);
  if (cursor) *cursor = p;
  return 0;
}

// Reads hh:mm:ss with an optional fraction, which is stored in billionths of a second. Blank text
// gives 1, as in ToDateStrict.
template <class T>
int32_t ToTime(const T* text, uint16_t precision, uint32_t flags, const T** cursor, SQL_SS_TIME2_STRUCT& out) {
  if (!text) return -1;
  // fail() captures detail by reference, so a reason set just before the call reaches the message.
  // detailText owns the characters and has to live as long as detail points to them.
  const char* detail = nullptr;
  std::string detailText;
  auto fail = [&]() -> int32_t {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to time '%1!s!'", Narrow(text), detail, "Convert String To Time", "ToTime");
    return -1;
  };
  const T* p = text;
  SkipSpaces(p);
  if (!*p) {
    if (cursor) *cursor = p;
    return 1;
  }
  long hour = Digits(p, 2);
  if (hour < 0 || *p++ != ':') return fail();
  long minute = Digits(p, 2);
  if (minute < 0 || *p++ != ':') return fail();
  long second = Digits(p, 2);
  if (second < 0) return fail();
  // Kept to make sure that the dot follows the seconds directly: "12:34:56 .5" is refused, while
  // blanks alone after the seconds are accepted.
  const T* afterSeconds = p;
  uint32_t fraction = 0;
  SkipSpaces(p);
  if (*p) {
    if (p != afterSeconds || *p != '.') return fail();
    ++p;
    // A dot followed by nothing but blanks counts as a zero fraction; a digit after such blanks is
    // refused.
    const T* afterDot = p;
    SkipSpaces(p);
    if (*p) {
      if (p != afterDot || !Digit(*p)) return fail();
      uint32_t kept = 0, count = 0;
      for (; *p && *p != ' '; ++p) {
        if (!Digit(*p)) return fail();
        // Digits beyond the precision may only be zeros: at precision 3, .1230 is read as .123 and
        // .1234 fails with the detail below.
        if (count == 0 || count < precision) {
          kept = kept * 10 + static_cast<uint32_t>(*p - '0');
          ++count;
        } else if (*p != '0') {
          detailText = QVFormatMessage("Seconds fraction exceeds precision %1!d!", {static_cast<int>(precision)});
          detail = detailText.c_str();
          return fail();
        }
      }
      while (count && kept % 10 == 0) kept /= 10, --count;
      // Trailing zeros are gone by now, and count tells how far to scale: .120 leaves kept 12 and
      // count 2, and seven multiplications by ten give 120000000.
      fraction = kept;
      for (uint32_t i = count; i < 9; ++i) fraction *= 10;
      if (flags & TOVALUE_STRICT) {
        // Looks ahead with a second pointer, so that the cursor still ends right after the
        // fraction and not after the blanks.
        const T* q = p;
        SkipSpaces(q);
        if (*q) return fail();
      }
    }
  }
  out.hour = static_cast<SQLUSMALLINT>(hour);
  out.minute = static_cast<SQLUSMALLINT>(minute);
  out.second = static_cast<SQLUSMALLINT>(second);
  out.fraction = fraction;
  if (cursor) *cursor = p;
  return 0;
}

// A date alone becomes midnight of that day. A time may follow after blanks or after a colon, as
// in 2024-01-02:03:04:05.
template <class T>
int32_t ToTimetamp(const T* text, uint16_t precision, uint32_t flags, const T** cursor, SQL_TIMESTAMP_STRUCT& out) {
  if (!text) return -1;
  auto fail = [&]() -> int32_t {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to timestamp '%1!s!'", Narrow(text), nullptr, "Convert String To Timestamp",
            "ToTimetamp");
    return -1;
  };
  SQL_DATE_STRUCT d{};
  const T* p = text;
  // Blank text returns 1 from the date reader and is a failure here. The strict flag is not passed
  // on, since the time may still follow the day.
  if (ToDateStrict(text, TOVALUE_QUIET, &p, d) != 0) return fail();
  if (*p == ':') {
    if (!Digit(p[1])) return fail();
    ++p;
  }
  SkipSpaces(p);
  SQL_SS_TIME2_STRUCT t{};
  if (*p) {
    // The date took at least eight characters, so p[-1] is inside the text. Without this test a
    // time glued to the day, as in 2024-01-0203:04:05, would be accepted.
    if (!(p[-1] == ' ' || p[-1] == ':') || !Digit(*p)) return fail();
    // p is both the start and the cursor, so after success it stands behind the time.
    if (ToTime(p, precision, flags | TOVALUE_QUIET, &p, t) != 0) return -1;
  }
  out = SQL_TIMESTAMP_STRUCT{d.year, d.month, d.day, t.hour, t.minute, t.second, t.fraction};
  if (cursor) *cursor = p;
  return 0;
}

// Goes through the timestamp reader so that a zero time is tolerated: "2024-01-02 00:00:00" is a
// date, "2024-01-02 00:00:01" is refused.
template <class T>
int32_t ToDate(const T* text, uint32_t flags, const T** cursor, SQL_DATE_STRUCT& out) {
  if (!text) return -1;
  SQL_TIMESTAMP_STRUCT ts{};
  // The inner call is quiet so that a failure is reported once, as a failed date. The cursor may
  // already have moved when a nonzero time is refused.
  if (ToTimetamp(text, 9, TOVALUE_QUIET | TOVALUE_STRICT, cursor, ts) != 0 || ts.hour || ts.minute || ts.second ||
      ts.fraction) {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to date '%1!s!'", Narrow(text), nullptr, "Convert String To Date", "ToDate");
    return -1;
  }
  out = SQL_DATE_STRUCT{ts.year, ts.month, ts.day};
  return 0;
}

// Reads a timestamp and an optional hh:mm offset after it; without one both offset fields are
// zero.
template <class T>
int32_t ToSSTimeStampOffset(const T* text, uint32_t flags, SQL_SS_TIMESTAMPOFFSET_STRUCT& out) {
  if (!text) return -1;
  SQL_TIMESTAMP_STRUCT ts{};
  const T* p = text;
  // Strict is taken out because the offset still stands behind the time. The end of the text is
  // checked below instead, whatever the flags say.
  if (ToTimetamp(text, 7, flags & ~TOVALUE_STRICT, &p, ts) != 0) return -1;
  auto fail = [&]() -> int32_t {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to timestamp with offset '%1!s!'", Narrow(text), nullptr,
            "Convert String To Timestamp With Offset", "ToSSTimeStampOffset");
    return -1;
  };
  const T* before = p;
  SkipSpaces(p);
  int sign = 1;
  long hours = 0, minutes = 0;
  if (*p) {
    // The offset needs a blank before it; p not having moved means that there was none.
    if (p == before) return fail();
    if (*p == '+' || *p == '-') sign = *p++ == '-' ? -1 : 1;
    hours = Digits(p, 2);
    if (hours < 0 || *p++ != ':') return fail();
    minutes = Digits(p, 2);
    if (minutes < 0) return fail();
    SkipSpaces(p);
    if (*p) return fail();
  }
  out.year = ts.year;
  out.month = ts.month;
  out.day = ts.day;
  out.hour = ts.hour;
  out.minute = ts.minute;
  out.second = ts.second;
  out.fraction = ts.fraction;
  // The sign goes on both parts: -05:30 is stored as hour -5 and minute -30, so a minutes-only
  // offset such as -00:30 keeps its sign.
  out.timezone_hour = static_cast<SQLSMALLINT>(sign * hours);
  out.timezone_minute = static_cast<SQLSMALLINT>(sign * minutes);
  return 0;
}

// ---- intervals --------------------------------------------------------------

namespace {

// The fields of a day-time interval as the machine collects them.
struct DayTimeFields {
  // The fraction is held as the number its digits spell, unscaled, so its digit count is part of
  // the value.
  uint32_t field[5] = {0, 0, 0, 0, 0};  // day, hour, minute, second, fraction
  int digits[5] = {0, 0, 0, 0, 0};
};

// The order is relied on: the values index the arrays below, cur + 1 is the next field, and the
// first four select the interval type.
enum Field { DAY, HOUR, MINUTE, SECOND, FRACTION };

const char* const kDigitsDetail[5] = {"Day precision exceeds max precision", "Hour number of digits exceeds max",
                                      "Minute number of digits exceeds max", "Second number of digits exceeds max",
                                      "Fraction number of digits exceeds max"};
const char* const kPartDetail[5] = {nullptr, "Invalid hour part", "Invalid minute part", "Invalid second part",
                                    "Invalid fraction part"};
// Only a colon asks for these, and a colon leads to a minute or a second, so the other entries
// stay null.
const char* const kMissingDetail[5] = {nullptr, nullptr, "Missing minute number", "Missing second number", nullptr};

// What every interval reader does alike: the sign, fields of digits that hold
// at most so many of them, blanks after the value, and the failure's log line.
struct IntervalScan {
  bool negative = false;
  bool ok = true;
  const char* detail = nullptr;

  // Clearing ok ends the reader's loop, so the first reason found is the one that gets logged.
  void Fail(const char* why = nullptr) {
    ok = false;
    detail = why;
  }
  // Blanks and a '-' before the value: where the value starts. A sign must
  // have something after it.
  template <class T>
  const T* Lead(const T* p) {
    while (*p == ' ') ++p;
    if (*p == '-') {
      negative = true;
      // Only the end of the text is caught here. A blank after the sign gets through and is
      // refused by the reader's first state.
      if (!*++p) Fail("Invalid negative number");
    }
    return p;
  }
  // One more digit of a field.
  template <class T>
  void Add(T c, uint32_t& value, int& digits, int maxDigits, const char* tooMany) {
    // The limit also protects the 32-bit value: the readers allow nine digits at most, and
    // 999999999 still fits.
    if (digits >= maxDigits) {
      Fail(tooMany);
    } else {
      value = value * 10 + static_cast<uint32_t>(c - '0');
      ++digits;
    }
  }
  template <class T>
  void Trail(T c) {
    if (c != ' ') Fail("Invalid trailing characters");
  }
  // True when the text was refused; logged unless quiet.
  template <class T>
  bool Refused(const T* text, uint32_t flags, const char* message) const {
    if (ok) return false;
    if (!(flags & TOVALUE_QUIET)) {
      const std::string narrow = Narrow(text);
      CQVMsg::Get().Log(LOGTYPE::ERR, detail ? QVFormatMessage(std::string(message) + ". %2!s!", {narrow, detail})
                                             : QVFormatMessage(message, {narrow}));
    }
    return true;
  }
};

// The day-time readers: one machine whose leading field is day, hour, minute
// or second. States after blanks and sign: the first field, in a field, before
// a field, trailing.
template <class T>
int32_t ReadDayTime(const T* text, uint32_t flags, Field leading, const char* message, SQL_INTERVAL_STRUCT& out,
                    int16_t& fracDigits) {
  if (!text) return -1;
  enum State { FIRST, IN_FIELD, BEFORE_FIELD, TRAILING } state = FIRST;
  DayTimeFields f;
  IntervalScan s;
  // The field being filled; it only moves forward. With the day leading, "1 02:03:04.050" gives
  // day 1, hour 2, minute 3, second 4 and fraction 50 with three digits.
  int cur = leading;
  // Blank text never enters the loop and ends as a zero interval. A lone '-' has already failed in
  // Lead, which the ok test respects.
  for (const T* p = s.Lead(text); *p && s.ok; ++p) {
    T c = *p;
    const bool atEnd = !p[1];
    switch (state) {
      case FIRST:
      case BEFORE_FIELD:
        // The first digit sets the field and its count directly; later ones go through Add, which
        // checks the limit.
        if (Digit(c)) {
          f.field[cur] = static_cast<uint32_t>(c - '0');
          f.digits[cur] = 1;
          state = IN_FIELD;
        } else if (state == BEFORE_FIELD && c == ' ' && cur == HOUR && leading == DAY) {
          // blanks between the day and the hour
        } else if (state != BEFORE_FIELD && c == '.' && leading == SECOND) {
          // a second interval may open with its fraction
          if (atEnd)
            s.Fail("Invalid fraction");
          else
            cur = FRACTION, state = BEFORE_FIELD;
        } else {
          s.Fail();
        }
        break;
      case IN_FIELD:
        if (Digit(c)) {
          // The leading field and the fraction may have nine digits, the fields between them two.
          s.Add(c, f.field[cur], f.digits[cur], cur == leading || cur == FRACTION ? 9 : 2, kDigitsDetail[cur]);
        } else if (c == ' ') {
          // Only a day can be followed by a blank and a further field. After any other field a
          // blank ends the value, and nothing but blanks may follow.
          if (cur == DAY)
            cur = HOUR, state = BEFORE_FIELD;
          else
            state = TRAILING;
        } else if (c == ':' && (cur == HOUR || cur == MINUTE)) {
          // A colon promises another field, so it cannot be last: "12:" with the hour leading
          // fails with the missing minute detail.
          if (atEnd)
            s.Fail(kMissingDetail[cur + 1]);
          else
            cur = cur + 1, state = BEFORE_FIELD;
        } else if (c == '.' && cur == SECOND) {
          // The fraction starts in IN_FIELD with no digits yet, so "4." is accepted with an empty
          // fraction, whereas a lone "." is refused in the first state.
          cur = FRACTION;
          state = IN_FIELD;
          f.digits[FRACTION] = 0;
        } else {
          s.Fail(kPartDetail[cur]);
        }
        break;
      case TRAILING:
        s.Trail(c);
        break;
    }
  }
  if (s.Refused(text, flags, message)) return -1;
  std::string narrow;
  // Parts beyond their usual range are logged but kept: 25 hours after a day stay 25 and are not
  // carried over. The leading field is exempt, and the text is converted at most once.
  auto warn = [&](Field which, const char* pattern, int max) {
    if (which != leading && f.field[which] > static_cast<uint32_t>(max)) {
      if (narrow.empty()) narrow = Narrow(text);
      CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage(pattern, {max, narrow}));
    }
  };
  if (leading < HOUR) warn(HOUR, "Hour part is greater than %1!d! '%2!s!'", 23);
  if (leading < MINUTE) warn(MINUTE, "Minute part is greater than %1!d! '%2!s!'", 59);
  warn(SECOND, "Second part is greater than %1!d! '%2!s!'", 59);
  static const SQLINTERVAL kType[4] = {SQL_IS_DAY_TO_SECOND, SQL_IS_HOUR_TO_SECOND, SQL_IS_MINUTE_TO_SECOND,
                                       SQL_IS_SECOND};
  out = SQL_INTERVAL_STRUCT{};
  out.interval_type = kType[leading];
  out.interval_sign = s.negative ? SQL_TRUE : SQL_FALSE;
  out.intval.day_second.day = f.field[DAY];
  out.intval.day_second.hour = f.field[HOUR];
  out.intval.day_second.minute = f.field[MINUTE];
  out.intval.day_second.second = f.field[SECOND];
  out.intval.day_second.fraction = f.field[FRACTION];
  // Tells .050 from .50: both leave 50 in the fraction field, with three digits and with two.
  fracDigits = static_cast<int16_t>(f.digits[FRACTION]);
  return 0;
}

}  // namespace

// This reader and the next three differ only in leading field and message. Fields after the
// leading one may be left out, so "5" is five days here and five hours in ToIntervalHourToSecond.
template <class T>
int32_t ToIntervalDayToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits) {
  return ReadDayTime(text, flags, DAY, "Failed to convert string to day to second interval '%1!s!'", out, fracDigits);
}

template <class T>
int32_t ToIntervalHourToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits) {
  return ReadDayTime(text, flags, HOUR, "Failed to convert string to hour to second interval '%1!s!'", out,
                     fracDigits);
}

template <class T>
int32_t ToIntervalMinuteToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits) {
  return ReadDayTime(text, flags, MINUTE, "Failed to convert string to minute to second interval '%1!s!'", out,
                     fracDigits);
}

// The one form that may open with its fraction: ".5" gives second 0 and fraction 5 with one digit.
template <class T>
int32_t ToIntervalSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits) {
  return ReadDayTime(text, flags, SECOND, "Failed to convert string to second interval '%1!s!'", out, fracDigits);
}

// Reads a year with an optional month: "-12-3" is negative, year 12, month 3, and "12" alone has
// month 0. Blank text ends as a zero interval, as in ReadDayTime.
template <class T>
int32_t ToIntervalYearToMonth(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out) {
  if (!text) return -1;
  enum State { FIRST, YEAR, MONTH_FIRST, MONTH, TRAILING } state = FIRST;
  IntervalScan s;
  uint32_t year = 0, month = 0;
  int yDigits = 0, mDigits = 0;
  for (const T* p = s.Lead(text); *p && s.ok; ++p) {
    T c = *p;
    const bool atEnd = !p[1];
    switch (state) {
      case FIRST:
        if (Digit(c))
          year = static_cast<uint32_t>(c - '0'), yDigits = 1, state = YEAR;
        else
          s.Fail();
        break;
      case YEAR:
        if (Digit(c)) {
          s.Add(c, year, yDigits, 9, "Year precision exceeds max precision");
        } else if (c == '-') {
          // Lead has already taken the sign, so a '-' met here always separates year and month and
          // needs something after it.
          if (atEnd)
            s.Fail("Missing month number");
          else
            state = MONTH_FIRST;
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          s.Fail();
        }
        break;
      case MONTH_FIRST:
        if (Digit(c))
          month = static_cast<uint32_t>(c - '0'), mDigits = 1, state = MONTH;
        else
          s.Fail("Month digit expected");
        break;
      case MONTH:
        if (Digit(c)) {
          s.Add(c, month, mDigits, 2, "Month is more than two digits");
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          s.Fail("Invalid month part");
        }
        break;
      case TRAILING:
        s.Trail(c);
        break;
    }
  }
  if (s.Refused(text, flags, "Failed to convert string to Year-month interval '%1!s!'")) return -1;
  // Two digits allow months up to 99. One above 12 is logged and stored as it stands, not carried
  // into the year.
  if (month > 12)
    CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage("Month part is greater than 12 '%1!s!'", {Narrow(text)}));
  out = SQL_INTERVAL_STRUCT{};
  out.interval_type = SQL_IS_YEAR_TO_MONTH;
  out.interval_sign = s.negative ? SQL_TRUE : SQL_FALSE;
  out.intval.year_month.year = year;
  out.intval.year_month.month = month;
  return 0;
}

// The template bodies are in this source file, so other sources can link only to the
// instantiations made here. A new reader needs its own entry in this list.
#define TLY_TOVALUE_INSTANTIATE(T)                                                                         \
  template int32_t ToDateStrict<T>(const T*, uint32_t, const T**, SQL_DATE_STRUCT&);                     \
  template int32_t ToTime<T>(const T*, uint16_t, uint32_t, const T**, SQL_SS_TIME2_STRUCT&);             \
  template int32_t ToTimetamp<T>(const T*, uint16_t, uint32_t, const T**, SQL_TIMESTAMP_STRUCT&);        \
  template int32_t ToDate<T>(const T*, uint32_t, const T**, SQL_DATE_STRUCT&);                           \
  template int32_t ToSSTimeStampOffset<T>(const T*, uint32_t, SQL_SS_TIMESTAMPOFFSET_STRUCT&);           \
  template int32_t ToIntervalDayToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);         \
  template int32_t ToIntervalHourToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);        \
  template int32_t ToIntervalMinuteToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);      \
  template int32_t ToIntervalSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);              \
  template int32_t ToIntervalYearToMonth<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&);
TLY_TOVALUE_INSTANTIATE(char)
TLY_TOVALUE_INSTANTIATE(ushort)
