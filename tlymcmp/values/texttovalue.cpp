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
    if (!Digit(*p)) return -1;
    v = v * 10 + (*p - '0');
  }
  return v;
}

template <class T>
void SkipSpaces(const T*& p) {
  while (*p == ' ') ++p;
}

void Error(const char* pattern, const std::string& text, const char* detail, const char* title,
           const char* routine) {
  std::string msg = detail ? QVFormatMessage(std::string(pattern) + ". %2!s!", {text, detail})
                           : QVFormatMessage(pattern, {text});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, msg.c_str(), title, 0, routine);
}

}  // namespace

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
  if (sep) {
    if (*p != sep) return fail();
    ++p;
  }
  long day = Digits(p, 2);
  if (day < 0) return fail();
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

template <class T>
int32_t ToTime(const T* text, uint16_t precision, uint32_t flags, const T** cursor, SQL_SS_TIME2_STRUCT& out) {
  if (!text) return -1;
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
  const T* afterSeconds = p;
  uint32_t fraction = 0;
  SkipSpaces(p);
  if (*p) {
    if (p != afterSeconds || *p != '.') return fail();
    ++p;
    const T* afterDot = p;
    SkipSpaces(p);
    if (*p) {
      if (p != afterDot || !Digit(*p)) return fail();
      uint32_t kept = 0, count = 0;
      for (; *p && *p != ' '; ++p) {
        if (!Digit(*p)) return fail();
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
      fraction = kept;
      for (uint32_t i = count; i < 9; ++i) fraction *= 10;
      if (flags & TOVALUE_STRICT) {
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
  if (ToDateStrict(text, TOVALUE_QUIET, &p, d) != 0) return fail();
  if (*p == ':') {
    if (!Digit(p[1])) return fail();
    ++p;
  }
  SkipSpaces(p);
  SQL_SS_TIME2_STRUCT t{};
  if (*p) {
    if (!(p[-1] == ' ' || p[-1] == ':') || !Digit(*p)) return fail();
    if (ToTime(p, precision, flags | TOVALUE_QUIET, &p, t) != 0) return -1;
  }
  out = SQL_TIMESTAMP_STRUCT{d.year, d.month, d.day, t.hour, t.minute, t.second, t.fraction};
  if (cursor) *cursor = p;
  return 0;
}

template <class T>
int32_t ToDate(const T* text, uint32_t flags, const T** cursor, SQL_DATE_STRUCT& out) {
  if (!text) return -1;
  SQL_TIMESTAMP_STRUCT ts{};
  if (ToTimetamp(text, 9, TOVALUE_QUIET | TOVALUE_STRICT, cursor, ts) != 0 || ts.hour || ts.minute || ts.second ||
      ts.fraction) {
    if (!(flags & TOVALUE_QUIET))
      Error("Failed to convert string to date '%1!s!'", Narrow(text), nullptr, "Convert String To Date", "ToDate");
    return -1;
  }
  out = SQL_DATE_STRUCT{ts.year, ts.month, ts.day};
  return 0;
}

template <class T>
int32_t ToSSTimeStampOffset(const T* text, uint32_t flags, SQL_SS_TIMESTAMPOFFSET_STRUCT& out) {
  if (!text) return -1;
  SQL_TIMESTAMP_STRUCT ts{};
  const T* p = text;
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
  out.timezone_hour = static_cast<SQLSMALLINT>(sign * hours);
  out.timezone_minute = static_cast<SQLSMALLINT>(sign * minutes);
  return 0;
}

// ---- intervals --------------------------------------------------------------

namespace {

// The fields of a day-time interval as the machine collects them.
struct DayTimeFields {
  bool negative = false;
  uint32_t field[5] = {0, 0, 0, 0, 0};  // day, hour, minute, second, fraction
  int digits[5] = {0, 0, 0, 0, 0};
};

enum Field { DAY, HOUR, MINUTE, SECOND, FRACTION };

struct DayTimeMachine {
  Field leading;             // the first field of the text
  const char* message;       // the reader's failure text
  const char* const* limit;  // the detail of too many digits, per field
};

const char* const kDigitsDetail[5] = {"Day precision exceeds max precision", "Hour number of digits exceeds max",
                                      "Minute number of digits exceeds max", "Second number of digits exceeds max",
                                      "Fraction number of digits exceeds max"};
const char* const kPartDetail[5] = {nullptr, "Invalid hour part", "Invalid minute part", "Invalid second part",
                                    "Invalid fraction part"};
const char* const kMissingDetail[5] = {nullptr, nullptr, "Missing minute number", "Missing second number", nullptr};

void LogIntervalError(const char* message, const std::string& text, const char* detail) {
  CQVMsg::Get().Log(LOGTYPE::ERR, detail ? QVFormatMessage(std::string(message) + ". %2!s!", {text, detail})
                                         : QVFormatMessage(message, {text}));
}

// The day-time readers: one machine whose leading field is day, hour or
// minute. States: start, after-sign, in a field, before a field, trailing.
template <class T>
int32_t ReadDayTime(const T* text, uint32_t flags, Field leading, const char* message, SQL_INTERVAL_STRUCT& out,
                    int16_t& fracDigits) {
  if (!text) return -1;
  enum State { START, AFTER_SIGN, IN_FIELD, BEFORE_FIELD, TRAILING } state = START;
  DayTimeFields f;
  int cur = leading;
  const char* detail = nullptr;
  bool ok = true;
  for (const T* p = text; *p && ok; ++p) {
    T c = *p;
    const bool atEnd = !p[1];
    switch (state) {
      case START:
        if (c == ' ') break;
        if (c == '-') {
          f.negative = true;
          if (atEnd)
            ok = false, detail = "Invalid negative number";
          else
            state = AFTER_SIGN;
          break;
        }
        [[fallthrough]];
      case AFTER_SIGN:
      case BEFORE_FIELD:
        if (Digit(c)) {
          f.field[cur] = static_cast<uint32_t>(c - '0');
          f.digits[cur] = 1;
          state = IN_FIELD;
        } else if (state == BEFORE_FIELD && c == ' ' && cur == HOUR && leading == DAY) {
          // blanks between the day and the hour
        } else {
          ok = false;
        }
        break;
      case IN_FIELD: {
        const int maxDigits = cur == leading || cur == FRACTION ? 9 : 2;
        if (Digit(c)) {
          if (f.digits[cur] >= maxDigits) {
            ok = false, detail = kDigitsDetail[cur];
          } else {
            f.field[cur] = f.field[cur] * 10 + static_cast<uint32_t>(c - '0');
            ++f.digits[cur];
          }
        } else if (c == ' ') {
          if (cur == DAY)
            cur = HOUR, state = BEFORE_FIELD;
          else
            state = TRAILING;
        } else if (c == ':' && (cur == HOUR || cur == MINUTE)) {
          if (atEnd)
            ok = false, detail = kMissingDetail[cur + 1];
          else
            cur = cur + 1, state = BEFORE_FIELD;
        } else if (c == '.' && cur == SECOND) {
          cur = FRACTION;
          state = IN_FIELD;
          f.digits[FRACTION] = 0;
        } else {
          ok = false, detail = kPartDetail[cur];
        }
        break;
      }
      case TRAILING:
        if (c != ' ') ok = false, detail = "Invalid trailing characters";
        break;
    }
  }
  std::string narrow;
  if (!ok) {
    if (!(flags & TOVALUE_QUIET)) LogIntervalError(message, Narrow(text), detail);
    return -1;
  }
  auto warn = [&](Field which, const char* pattern, int max) {
    if (which != leading && f.field[which] > static_cast<uint32_t>(max)) {
      if (narrow.empty()) narrow = Narrow(text);
      CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage(pattern, {max, narrow}));
    }
  };
  if (leading < HOUR) warn(HOUR, "Hour part is greater than %1!d! '%2!s!'", 23);
  if (leading < MINUTE) warn(MINUTE, "Minute part is greater than %1!d! '%2!s!'", 59);
  warn(SECOND, "Second part is greater than %1!d! '%2!s!'", 59);
  static const SQLINTERVAL kType[3] = {SQL_IS_DAY_TO_SECOND, SQL_IS_HOUR_TO_SECOND, SQL_IS_MINUTE_TO_SECOND};
  out = SQL_INTERVAL_STRUCT{};
  out.interval_type = kType[leading];
  out.interval_sign = f.negative ? SQL_TRUE : SQL_FALSE;
  out.intval.day_second.day = f.field[DAY];
  out.intval.day_second.hour = f.field[HOUR];
  out.intval.day_second.minute = f.field[MINUTE];
  out.intval.day_second.second = f.field[SECOND];
  out.intval.day_second.fraction = f.field[FRACTION];
  fracDigits = static_cast<int16_t>(f.digits[FRACTION]);
  return 0;
}

}  // namespace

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

template <class T>
int32_t ToIntervalSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits) {
  if (!text) return -1;
  enum State { START, AFTER_SIGN, FRACTION_FIRST, SECONDS, FRACTION, TRAILING } state = START;
  bool negative = false, ok = true;
  uint32_t seconds = 0, fraction = 0;
  int secDigits = 0, fDigits = 0;
  const char* detail = nullptr;
  for (const T* p = text; *p && ok; ++p) {
    T c = *p;
    const bool atEnd = !p[1];
    switch (state) {
      case START:
        if (c == ' ') break;
        if (c == '-') {
          negative = true;
          if (atEnd)
            ok = false, detail = "Invalid negative number";
          else
            state = AFTER_SIGN;
          break;
        }
        [[fallthrough]];
      case AFTER_SIGN:
        if (c == '.') {
          if (atEnd)
            ok = false, detail = "Invalid fraction";
          else
            state = FRACTION_FIRST;
        } else if (Digit(c)) {
          seconds = static_cast<uint32_t>(c - '0'), secDigits = 1, state = SECONDS;
        } else {
          ok = false;
        }
        break;
      case FRACTION_FIRST:
        if (Digit(c))
          fraction = static_cast<uint32_t>(c - '0'), fDigits = 1, state = FRACTION;
        else
          ok = false;
        break;
      case SECONDS:
        if (Digit(c)) {
          if (secDigits >= 9)
            ok = false, detail = "Second number of digits exceeds max";
          else
            seconds = seconds * 10 + static_cast<uint32_t>(c - '0'), ++secDigits;
        } else if (c == '.') {
          state = FRACTION;
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          ok = false, detail = "Invalid second part";
        }
        break;
      case FRACTION:
        if (Digit(c)) {
          if (fDigits >= 9)
            ok = false, detail = "Fraction number of digits exceeds max";
          else
            fraction = fraction * 10 + static_cast<uint32_t>(c - '0'), ++fDigits;
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          ok = false, detail = "Invalid fraction part";
        }
        break;
      case TRAILING:
        if (c != ' ') ok = false, detail = "Invalid trailing characters";
        break;
    }
  }
  if (!ok) {
    if (!(flags & TOVALUE_QUIET))
      LogIntervalError("Failed to convert string to second interval '%1!s!'", Narrow(text), detail);
    return -1;
  }
  out = SQL_INTERVAL_STRUCT{};
  out.interval_type = SQL_IS_SECOND;
  out.interval_sign = negative ? SQL_TRUE : SQL_FALSE;
  out.intval.day_second.second = seconds;
  out.intval.day_second.fraction = fraction;
  fracDigits = static_cast<int16_t>(fDigits);
  return 0;
}

template <class T>
int32_t ToIntervalYearToMonth(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out) {
  if (!text) return -1;
  enum State { START, AFTER_SIGN, YEAR, MONTH_FIRST, MONTH, TRAILING } state = START;
  bool negative = false, ok = true;
  uint32_t year = 0, month = 0;
  int yDigits = 0, mDigits = 0;
  const char* detail = nullptr;
  for (const T* p = text; *p && ok; ++p) {
    T c = *p;
    const bool atEnd = !p[1];
    switch (state) {
      case START:
        if (c == ' ') break;
        if (c == '-') {
          negative = true;
          if (atEnd)
            ok = false, detail = "Invalid negative number";
          else
            state = AFTER_SIGN;
          break;
        }
        [[fallthrough]];
      case AFTER_SIGN:
        if (Digit(c))
          year = static_cast<uint32_t>(c - '0'), yDigits = 1, state = YEAR;
        else
          ok = false;
        break;
      case YEAR:
        if (Digit(c)) {
          if (yDigits >= 9)
            ok = false, detail = "Year precision exceeds max precision";
          else
            year = year * 10 + static_cast<uint32_t>(c - '0'), ++yDigits;
        } else if (c == '-') {
          if (atEnd)
            ok = false, detail = "Missing month number";
          else
            state = MONTH_FIRST;
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          ok = false;
        }
        break;
      case MONTH_FIRST:
        if (Digit(c))
          month = static_cast<uint32_t>(c - '0'), mDigits = 1, state = MONTH;
        else
          ok = false, detail = "Month digit expected";
        break;
      case MONTH:
        if (Digit(c)) {
          if (mDigits >= 2)
            ok = false, detail = "Month is more than two digits";
          else
            month = month * 10 + static_cast<uint32_t>(c - '0'), ++mDigits;
        } else if (c == ' ') {
          state = TRAILING;
        } else {
          ok = false, detail = "Invalid month part";
        }
        break;
      case TRAILING:
        if (c != ' ') ok = false, detail = "Invalid trailing characters";
        break;
    }
  }
  if (!ok) {
    if (!(flags & TOVALUE_QUIET))
      LogIntervalError("Failed to convert string to Year-month interval '%1!s!'", Narrow(text), detail);
    return -1;
  }
  if (month > 12)
    CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage("Month part is greater than 12 '%1!s!'", {Narrow(text)}));
  out = SQL_INTERVAL_STRUCT{};
  out.interval_type = SQL_IS_YEAR_TO_MONTH;
  out.interval_sign = negative ? SQL_TRUE : SQL_FALSE;
  out.intval.year_month.year = year;
  out.intval.year_month.month = month;
  return 0;
}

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
