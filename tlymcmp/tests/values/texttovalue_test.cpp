/*
 * Runs texts through the readers that turn text into ODBC date, time, timestamp and interval
 * structs, in narrow and wide characters. A table row names a reader, its input and the expected
 * outcome; Read calls that reader, and Show renders the filled struct as text so that a row can
 * state its result as a literal. A HubCapture made before the call collects what the reader
 * reports, which shows both a missing message and an extra one. Separate tests check the message
 * attributes, the cursor that lets one reader go on after another, and wide text outside ASCII.
 */
#include "tlymcmp/values/texttovalue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/utf.h"
#include "testsupport/logcapture.h"


namespace {

// Selects the branch in Read. Failure traces print the number, not the name, so DATE_STRICT
// appears as 0 and YEAR_MONTH as 9; inserting a reader in the middle shifts the numbers after it.
enum Reader { DATE_STRICT, TIME, TIMESTAMP, DATE, OFFSET, DAY_SEC, HOUR_SEC, MIN_SEC, SEC, YEAR_MONTH };

// The rows fill this struct by position, so a field that is moved or inserted changes the meaning
// of every row.
struct Case {
  Reader reader;
  const char* text;
  // Bits made of S and Q below; 0 sets neither.
  uint32_t flags;
  uint16_t precision;  // time and timestamp readers
  // 0 for a text that was read, -1 for a refused one. The strict date and time rows also expect 1
  // for text that is empty or all blanks, whereas the timestamp rows expect -1 for blanks and an
  // empty day to second interval reads as zero with 0.
  int32_t rc;
  const char* value;    // what was read, as Show writes it; "" when nothing is checked
  const char* message;  // the one message or log line expected; "" for none
};

// Prints the fields as they are, with no calendar check, so the row "2024-13-45" can show that the
// reader lets month 13 and day 45 through.
std::string Show(const SQL_DATE_STRUCT& d) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02u-%02u", d.year, d.month, d.day);
  return b;
}
// The fraction is in billionths of a second and padded to nine digits: ".5" must arrive as
// 500000000 and ".1234567" as 123456700. The interval form below prints its fraction unscaled.
std::string Show(const SQL_SS_TIME2_STRUCT& t) {
  char b[64];
  std::snprintf(b, sizeof b, "%02u:%02u:%02u.%09u", t.hour, t.minute, t.second, t.fraction);
  return b;
}
std::string Show(const SQL_TIMESTAMP_STRUCT& t) {
  return Show(SQL_DATE_STRUCT{t.year, t.month, t.day}) + " " +
         Show(SQL_SS_TIME2_STRUCT{t.hour, t.minute, t.second, t.fraction});
}
// Both offset parts are printed with their own sign, because both fields are signed: "-05:30" must
// be stored as -5 and -30, not -5 and 30. A zero part prints as +0.
std::string Show(const SQL_SS_TIMESTAMPOFFSET_STRUCT& t) {
  char b[32];
  std::snprintf(b, sizeof b, " %+d:%+d", t.timezone_hour, t.timezone_minute);
  return Show(SQL_TIMESTAMP_STRUCT{t.year, t.month, t.day, t.hour, t.minute, t.second, t.fraction}) + b;
}
// Writes the sign apart from the magnitudes, so it stays visible when the leading part is zero:
// "-.5" shows as "-0 0:0:0 f5/1". The fraction is the plain number followed by its count of
// digits, so ".25" is f25/2.
std::string Show(const SQL_INTERVAL_STRUCT& iv, int16_t digits) {
  char b[96];
  // intval is a union, so interval_type decides which member may be read. The year to month rows
  // therefore also check that the reader sets the type; any other type is printed in the day to
  // second form.
  if (iv.interval_type == SQL_IS_YEAR_TO_MONTH)
    std::snprintf(b, sizeof b, "%s%u-%u", iv.interval_sign == SQL_TRUE ? "-" : "", iv.intval.year_month.year,
                  iv.intval.year_month.month);
  else
    std::snprintf(b, sizeof b, "%s%u %u:%u:%u f%u/%d", iv.interval_sign == SQL_TRUE ? "-" : "",
                  iv.intval.day_second.day, iv.intval.day_second.hour, iv.intval.day_second.minute,
                  iv.intval.day_second.second, iv.intval.day_second.fraction, digits);
  return b;
}

// Calls the reader the row names, for char or ushort text, and renders its result. The structs
// start zeroed, so a part the reader leaves alone shows as 0. The value is rendered after a
// failure too; callers must look at the return code before they trust it.
template <class T>
int32_t Read(const Case& c, const T* text, std::string& value) {
  // No row expects -2, so a reader without a branch here fails its rows instead of passing
  // unnoticed.
  int32_t rc = -2;
  switch (c.reader) {
    case DATE_STRICT: {
      SQL_DATE_STRUCT d{};
      // The cast gives the null the same character type as the text, which a bare nullptr would
      // lack. Null means that no stopping position is wanted; the cursor test passes a real one.
      rc = ToDateStrict(text, c.flags, static_cast<const T**>(nullptr), d);
      value = Show(d);
      break;
    }
    case TIME: {
      SQL_SS_TIME2_STRUCT t{};
      rc = ToTime(text, c.precision, c.flags, static_cast<const T**>(nullptr), t);
      value = Show(t);
      break;
    }
    case TIMESTAMP: {
      SQL_TIMESTAMP_STRUCT t{};
      rc = ToTimetamp(text, c.precision, c.flags, static_cast<const T**>(nullptr), t);
      value = Show(t);
      break;
    }
    case DATE: {
      SQL_DATE_STRUCT d{};
      // This reader takes neither a precision nor a cursor, so the row's precision has no effect
      // here or in the OFFSET branch.
      rc = ToDate(text, c.flags, d);
      value = Show(d);
      break;
    }
    case OFFSET: {
      SQL_SS_TIMESTAMPOFFSET_STRUCT t{};
      rc = ToSSTimeStampOffset(text, c.flags, t);
      value = Show(t);
      break;
    }
    case DAY_SEC:
    case HOUR_SEC:
    case MIN_SEC:
    case SEC: {
      SQL_INTERVAL_STRUCT iv{};
      // Starts at a value that no row expects: a reader that succeeds without setting the digit
      // count shows "/-1", where a text without a fraction must show "/0".
      int16_t digits = -1;
      // The four readers fill the same struct and differ in the leading part. "90:30.5" read from
      // the minute gives "0 0:90:30 f5/1", with the 90 minutes left as they are and not carried
      // into hours.
      rc = c.reader == DAY_SEC    ? ToIntervalDayToSecond(text, c.flags, iv, digits)
           : c.reader == HOUR_SEC ? ToIntervalHourToSecond(text, c.flags, iv, digits)
           : c.reader == MIN_SEC  ? ToIntervalMinuteToSecond(text, c.flags, iv, digits)
                                  : ToIntervalSecond(text, c.flags, iv, digits);
      value = Show(iv, digits);
      break;
    }
    case YEAR_MONTH: {
      SQL_INTERVAL_STRUCT iv{};
      rc = ToIntervalYearToMonth(text, c.flags, iv);
      // The 0 is not printed, since the year to month form has no fraction.
      value = Show(iv, 0);
      break;
    }
  }
  return rc;
}

// S refuses trailing text that is otherwise left unread: "2024-01-05x" fails with S and reads with
// 0. Q silences the failure messages, but not the range warnings: "5 1:60:00" with Q still expects
// its warning.
constexpr uint32_t S = TOVALUE_STRICT, Q = TOVALUE_QUIET;

// Several limits are pinned by neighbouring rows. A fraction may be longer than the precision only
// by zeros: at precision 3, ".1230000" reads and ".1234567" fails. A leading interval part may
// have nine digits, so 123456789 seconds read and 1234567890 fail, while the parts after it may
// have two. An out-of-range part after the leading one is kept and warned about with rc 0:
// "123:61:00" warns of the 61 minutes but not of the 123 hours.
const Case kReadCases[] = {
    // Dates: four-digit year, one separator used twice or none.
    {DATE_STRICT, "20240105", S, 0, 0, "2024-01-05", ""},
    {DATE_STRICT, "2024/01/05", S, 0, 0, "2024-01-05", ""},
    {DATE_STRICT, "  2024-01-05   ", S, 0, 0, "2024-01-05", ""},
    {DATE_STRICT, "2024-13-45", S, 0, 0, "2024-13-45", ""},
    {DATE_STRICT, "2024-01/05", S, 0, -1, "", "Failed to convert string to date '2024-01/05'"},
    {DATE_STRICT, "24-01-05", S, 0, -1, "", "Failed to convert string to date '24-01-05'"},
    {DATE_STRICT, "2024-1-5", S, 0, -1, "", "Failed to convert string to date '2024-1-5'"},
    {DATE_STRICT, "2024-01-05x", S, 0, -1, "", "Failed to convert string to date '2024-01-05x'"},
    {DATE_STRICT, "2024-01-05x", 0, 0, 0, "2024-01-05", ""},
    {DATE_STRICT, "2024-01/05", S | Q, 0, -1, "", ""},
    {DATE_STRICT, "   ", S, 0, 1, "", ""},
    {DATE_STRICT, "", S, 0, 1, "", ""},
    // Times: seconds required, fraction kept to the precision.
    {TIME, "10:30:00.1234567", S, 7, 0, "10:30:00.123456700", ""},
    {TIME, "10:30:00.1234567", S, 3, -1, "",
     "Failed to convert string to time '10:30:00.1234567'. Seconds fraction exceeds precision 3"},
    {TIME, "10:30:00.1230000", S, 3, 0, "10:30:00.123000000", ""},
    {TIME, " 10:30:00 ", S, 0, 0, "10:30:00.000000000", ""},
    {TIME, "10:30:00 x", 0, 7, -1, "", "Failed to convert string to time '10:30:00 x'"},
    {TIME, "10:30:00.5 x", 0, 7, 0, "10:30:00.500000000", ""},
    {TIME, "10:30:00.5 x", S, 7, -1, "", "Failed to convert string to time '10:30:00.5 x'"},
    {TIME, "10:30", S, 7, -1, "", "Failed to convert string to time '10:30'"},
    {TIME, "10:30:00.", S, 7, 0, "10:30:00.000000000", ""},
    {TIME, "10:30:00 .5", S, 7, -1, "", "Failed to convert string to time '10:30:00 .5'"},
    {TIME, "10:30:00. 5", S, 7, -1, "", "Failed to convert string to time '10:30:00. 5'"},
    {TIME, "10:30:00.5a", S, 7, -1, "", "Failed to convert string to time '10:30:00.5a'"},
    {TIME, "25:61:61", S, 0, 0, "25:61:61.000000000", ""},
    {TIME, "  ", S, 0, 1, "", ""},
    // Timestamps: a date, then a time after a blank or ':'.
    {TIMESTAMP, "2024-01-05 10:30:00", S, 9, 0, "2024-01-05 10:30:00.000000000", ""},
    {TIMESTAMP, "2024-01-05:10:30:00", S, 9, 0, "2024-01-05 10:30:00.000000000", ""},
    {TIMESTAMP, "2024-01-05   10:30:00.000000001", S, 9, 0, "2024-01-05 10:30:00.000000001", ""},
    {TIMESTAMP, "2024-01-05", S, 9, 0, "2024-01-05 00:00:00.000000000", ""},
    {TIMESTAMP, "2024-01-05T10:30:00", S, 9, -1, "",
     "Failed to convert string to timestamp '2024-01-05T10:30:00'"},
    {TIMESTAMP, "2024-01-05:x", S, 9, -1, "", "Failed to convert string to timestamp '2024-01-05:x'"},
    {TIMESTAMP, "2024-01-05 10:30", S, 9, -1, "", ""},  // the time part fails and nobody says so
    {TIMESTAMP, "   ", S, 9, -1, "", "Failed to convert string to timestamp '   '"},
    // Dates read through the timestamp reader.
    {DATE, "2024-01-05 00:00:00", 0, 0, 0, "2024-01-05", ""},
    {DATE, "2024-01-05 10:00:00", 0, 0, -1, "", "Failed to convert string to date '2024-01-05 10:00:00'"},
    {DATE, "   ", 0, 0, -1, "", "Failed to convert string to date '   '"},
    {DATE, "2024-01-05 00:00:00.1", Q, 0, -1, "", ""},
    // Offset timestamps: the offset only after a fraction.
    {OFFSET, "2024-01-01 10:00:00.0 +02:00", 0, 0, 0, "2024-01-01 10:00:00.000000000 +2:+0", ""},
    {OFFSET, "2024-01-01 10:00:00.0 -05:30", 0, 0, 0, "2024-01-01 10:00:00.000000000 -5:-30", ""},
    {OFFSET, "2024-01-01 10:00:00.1234567 05:00 ", 0, 0, 0, "2024-01-01 10:00:00.123456700 +5:+0", ""},
    {OFFSET, "2024-01-01", 0, 0, 0, "2024-01-01 00:00:00.000000000 +0:+0", ""},
    {OFFSET, "2024-01-01 10:00:00 +02:00", 0, 0, -1, "", ""},
    {OFFSET, "2024-01-01 10:00:00.0 +2:00", 0, 0, -1, "",
     "Failed to convert string to timestamp with offset '2024-01-01 10:00:00.0 +2:00'"},
    {OFFSET, "2024-01-01 10:00:00.0 +02:00x", 0, 0, -1, "",
     "Failed to convert string to timestamp with offset '2024-01-01 10:00:00.0 +02:00x'"},
    // Day to second.
    {DAY_SEC, "-5 10:20:30.25", 0, 0, 0, "-5 10:20:30 f25/2", ""},
    {DAY_SEC, "5", 0, 0, 0, "5 0:0:0 f0/0", ""},
    {DAY_SEC, "5 ", 0, 0, 0, "5 0:0:0 f0/0", ""},
    {DAY_SEC, "", 0, 0, 0, "0 0:0:0 f0/0", ""},
    {DAY_SEC, "  7   3:04", 0, 0, 0, "7 3:4:0 f0/0", ""},
    {DAY_SEC, "5 10:20:30.", 0, 0, 0, "5 10:20:30 f0/0", ""},
    {DAY_SEC, "5 25:00", 0, 0, 0, "5 25:0:0 f0/0", "Hour part is greater than 23 '5 25:00'"},
    {DAY_SEC, "5 1:60:00", Q, 0, 0, "5 1:60:0 f0/0", "Minute part is greater than 59 '5 1:60:00'"},
    {DAY_SEC, "5 10:", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 10:'. Missing minute number"},
    {DAY_SEC, "5 10:20:", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 10:20:'. Missing second number"},
    {DAY_SEC, "1234567890", 0, 0, -1, "",
     "Failed to convert string to day to second interval '1234567890'. Day precision exceeds max precision"},
    {DAY_SEC, "5 123", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 123'. Hour number of digits exceeds max"},
    {DAY_SEC, "5 1:123", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1:123'. Minute number of digits exceeds max"},
    {DAY_SEC, "5 1:2:345", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1:2:345'. Second number of digits exceeds max"},
    {DAY_SEC, "5 1:2:3.1234567890", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1:2:3.1234567890'. Fraction number of digits exceeds "
     "max"},
    {DAY_SEC, "-", 0, 0, -1, "", "Failed to convert string to day to second interval '-'. Invalid negative number"},
    {DAY_SEC, "5 10x", 0, 0, -1, "", "Failed to convert string to day to second interval '5 10x'. Invalid hour part"},
    {DAY_SEC, "5 1:2x", 0, 0, -1, "", "Failed to convert string to day to second interval '5 1:2x'. Invalid minute part"},
    {DAY_SEC, "5 1:2:3x", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1:2:3x'. Invalid second part"},
    {DAY_SEC, "5 1:2:3.4x", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1:2:3.4x'. Invalid fraction part"},
    {DAY_SEC, "5 1 x", 0, 0, -1, "",
     "Failed to convert string to day to second interval '5 1 x'. Invalid trailing characters"},
    {DAY_SEC, "x", 0, 0, -1, "", "Failed to convert string to day to second interval 'x'"},
    {DAY_SEC, "5x", 0, 0, -1, "", "Failed to convert string to day to second interval '5x'"},
    {DAY_SEC, "5x", Q, 0, -1, "", ""},
    // Hour, minute and second leading.
    {HOUR_SEC, "123:61:00", 0, 0, 0, "0 123:61:0 f0/0", "Minute part is greater than 59 '123:61:00'"},
    {HOUR_SEC, "1234567890", 0, 0, -1, "",
     "Failed to convert string to hour to second interval '1234567890'. Hour number of digits exceeds max"},
    {MIN_SEC, "90:30.5", 0, 0, 0, "0 0:90:30 f5/1", ""},
    {MIN_SEC, "5:", 0, 0, -1, "", "Failed to convert string to minute to second interval '5:'. Missing second number"},
    {MIN_SEC, "1234567890", 0, 0, -1, "",
     "Failed to convert string to minute to second interval '1234567890'. Minute number of digits exceeds max"},
    {SEC, ".5", 0, 0, 0, "0 0:0:0 f5/1", ""},
    {SEC, "-.5", 0, 0, 0, "-0 0:0:0 f5/1", ""},
    {SEC, "12.", 0, 0, 0, "0 0:0:12 f0/0", ""},
    {SEC, "123456789.123456789 ", 0, 0, 0, "0 0:0:123456789 f123456789/9", ""},
    {SEC, ".", 0, 0, -1, "", "Failed to convert string to second interval '.'. Invalid fraction"},
    {SEC, "-", 0, 0, -1, "", "Failed to convert string to second interval '-'. Invalid negative number"},
    {SEC, ".x", 0, 0, -1, "", "Failed to convert string to second interval '.x'"},
    {SEC, "1234567890", 0, 0, -1, "",
     "Failed to convert string to second interval '1234567890'. Second number of digits exceeds max"},
    {SEC, "1x", 0, 0, -1, "", "Failed to convert string to second interval '1x'. Invalid second part"},
    {SEC, "1.2x", 0, 0, -1, "", "Failed to convert string to second interval '1.2x'. Invalid fraction part"},
    {SEC, "1 2", 0, 0, -1, "", "Failed to convert string to second interval '1 2'. Invalid trailing characters"},
    // Year to month.
    {YEAR_MONTH, "3-13", 0, 0, 0, "3-13", "Month part is greater than 12 '3-13'"},
    {YEAR_MONTH, " -3-1 ", 0, 0, 0, "-3-1", ""},
    {YEAR_MONTH, "3", 0, 0, 0, "3-0", ""},
    {YEAR_MONTH, "3-", 0, 0, -1, "", "Failed to convert string to Year-month interval '3-'. Missing month number"},
    {YEAR_MONTH, "3-x", 0, 0, -1, "", "Failed to convert string to Year-month interval '3-x'. Month digit expected"},
    {YEAR_MONTH, "3-123", 0, 0, -1, "",
     "Failed to convert string to Year-month interval '3-123'. Month is more than two digits"},
    {YEAR_MONTH, "3-1x", 0, 0, -1, "", "Failed to convert string to Year-month interval '3-1x'. Invalid month part"},
    {YEAR_MONTH, "-", 0, 0, -1, "", "Failed to convert string to Year-month interval '-'. Invalid negative number"},
    {YEAR_MONTH, "1234567890", 0, 0, -1, "",
     "Failed to convert string to Year-month interval '1234567890'. Year precision exceeds max precision"},
    {YEAR_MONTH, "3x", 0, 0, -1, "", "Failed to convert string to Year-month interval '3x'"},
    {YEAR_MONTH, "3-1 x", 0, 0, -1, "",
     "Failed to convert string to Year-month interval '3-1 x'. Invalid trailing characters"},
};

// Each case in both widths: the same outcome, value and message.
TEST(TextToValue, ReadsAndRefusesTheTextsWithTheirMessages) {
  for (const Case& c : kReadCases) {
    for (bool wide : {false, true}) {
      // One test covers the whole table, so the trace is what tells which row and width failed.
      SCOPED_TRACE(std::string(wide ? "wide " : "narrow ") + "'" + c.text + "' reader " + std::to_string(c.reader));
      // A new capture for each read, in place before the call, so that the count below concerns
      // this row and width alone.
      tlytest::HubCapture cap;
      std::string value;
      int32_t rc;
      if (wide) {
        // The string must stay alive during Read, which gets only a pointer into it. The cast
        // below changes just the type, as both are 16-bit units.
        std::u16string w = tlytest::Utf8ToUtf16(c.text);
        rc = Read(c, reinterpret_cast<const ushort*>(w.c_str()), value);
      } else {
        rc = Read(c, c.text, value);
      }
      EXPECT_EQ(rc, c.rc);
      // Only a successful read has a value worth comparing; after a refusal the struct may hold
      // parts read before the error.
      if (rc == 0 && *c.value) {
        EXPECT_EQ(value, c.value);
      }
      // Asks for the three kinds together, so a message sent by an unexpected route still counts.
      std::vector<std::string> texts = cap.Texts({"log", "msg", "diag"});
      if (*c.message) {
        // ASSERT, because the next line indexes the vector. It leaves the test, so the rows after
        // a wrong count are not run.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.message);
      } else {
        // The streamed texts[0] is evaluated only when the expectation fails, that is when the
        // vector has an element.
        EXPECT_TRUE(texts.empty()) << texts[0];
      }
    }
  }
}

// Covers what the table does not look at: caption, routine and level. The DATE row also shows that
// a failure is reported once, under ToDate's own name, although the text goes through the
// timestamp reader. The interval readers are expected to leave caption and routine empty, and "5
// 24" gives a warning because 24 is above 23.
TEST(TextToValue, MessagesCarryTheirTitleRoutineAndLevel) {
  struct Expect {
    Reader reader;
    const char* text;
    const char* caption;
    const char* routine;
    // Compared by address, so a message must carry the very LOGTYPE object named here.
    const LOGTYPE* level;
  };
  const Expect kExpect[] = {
      {DATE_STRICT, "x", "Convert String To Date", "ToDateStrict", &LOGTYPE::ERR},
      {TIME, "x", "Convert String To Time", "ToTime", &LOGTYPE::ERR},
      {TIMESTAMP, "x", "Convert String To Timestamp", "ToTimetamp", &LOGTYPE::ERR},
      {DATE, "x", "Convert String To Date", "ToDate", &LOGTYPE::ERR},
      {OFFSET, "2024-01-01 10:00:00.0 x", "Convert String To Timestamp With Offset", "ToSSTimeStampOffset",
       &LOGTYPE::ERR},
      {DAY_SEC, "x", "", "", &LOGTYPE::ERR},
      {DAY_SEC, "5 24", "", "", &LOGTYPE::WARNING},
  };
  for (const Expect& e : kExpect) {
    SCOPED_TRACE(e.text);
    tlytest::HubCapture cap;
    std::string value;
    // Read uses only the reader, flags and precision of this Case. The return code is ignored,
    // since "5 24" succeeds and the others fail.
    Read(Case{e.reader, e.text, TOVALUE_STRICT, 9, 0, "", ""}, e.text, value);
    auto items = cap.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, e.caption);
    EXPECT_EQ(items[0].routine, e.routine);
    EXPECT_EQ(items[0].level, e.level);
  }
}

// One reader continues where another stopped.
TEST(TextToValue, CursorPointsWhereReadingStopped) {
  const char* text = "2024-01-05x";
  const char* cursor = nullptr;
  SQL_DATE_STRUCT d{};
  // Flags 0, because the strict mode would refuse the trailing x instead of stopping before it.
  ASSERT_EQ(ToDateStrict(text, 0, &cursor, d), 0);
  // The date takes ten characters, so the cursor must stand on the x.
  EXPECT_EQ(cursor, text + 10);
  const char* time = "10:30:00.25 rest";
  SQL_SS_TIME2_STRUCT t{};
  ASSERT_EQ(ToTime(time, 7, 0, &cursor, t), 0);
  // The blank after the fraction is left for the next reader, not skipped.
  EXPECT_STREQ(cursor, " rest");
  SQL_TIMESTAMP_STRUCT ts{};
  // A null text is an error rather than a crash. The cast selects the narrow reader, since a bare
  // null has no character type.
  EXPECT_EQ(ToTimetamp(static_cast<const char*>(nullptr), 9, 0, &cursor, ts), -1);
}

// Characters outside ASCII are neither digits nor blanks in the wide readers,
// and a message shows them in UTF-8.
TEST(TextToValue, WideTextOutsideAsciiFailsWithItsTextInTheMessage) {
  // The table holds only ASCII, so its wide pass cannot show how other characters are treated. A
  // digit test that followed Unicode would accept these.
  const std::u16string digitsOfAnotherScript = u"\u0662\u0660\u0662\u0664-01-05";  // Arabic-Indic digits
  tlytest::HubCapture cap;
  SQL_DATE_STRUCT d{};
  EXPECT_EQ(ToDate(reinterpret_cast<const ushort*>(digitsOfAnotherScript.c_str()), 0, d), -1);
  ASSERT_EQ(cap.Texts({"log", "msg", "diag"}).size(), 1u);
  // The escapes in this narrow literal are encoded in the execution character set, so the
  // comparison needs that set to be UTF-8.
  EXPECT_EQ(cap.Texts({"log", "msg", "diag"})[0], "Failed to convert string to date '\u0662\u0660\u0662\u0664-01-05'");
}

}  // namespace
