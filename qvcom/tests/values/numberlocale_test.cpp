// Numbers are written and read the same whatever the user's locale: under a
// decimal comma nothing may turn 1.5 into "1,5" or read "2.5" as 2.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvcom/base/qvlocale.h"
#include "qvcom/base/qvnumtext.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvnumeric.h"
#include "testsupport/tlytest.h"

namespace {

// The last test compares what setlocale reports for LC_CTYPE with this exact spelling, so it has
// to be a name the system knows and not merely an equivalent one.
constexpr const char* kGerman = "de_DE.UTF-8";

// Switches the whole process to the German locale (as a toolkit that calls
// setlocale(LC_ALL, "") would) and back to what it was.
class GermanLocale {
 public:
  // A null locale only asks for the current name. That name is copied into a string before the
  // switch, because the next setlocale call may overwrite the buffer it points to. If the switch
  // fails, setlocale leaves the locale as it was, and the destructor then sets the same one again.
  GermanLocale() {
    m_saved = std::setlocale(LC_ALL, nullptr);
    m_ok = std::setlocale(LC_ALL, kGerman) != nullptr;
  }
  ~GermanLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
  bool Ok() const { return m_ok; }

 private:
  std::string m_saved;
  bool m_ok = false;
};

// This is a macro because FAIL and GTEST_SKIP return from the function they stand in: in a helper
// they would leave only the helper, and the test would run on without the locale.
#define REQUIRE_GERMAN(loc)                                                                 \
  do {                                                                                      \
    if (!(loc).Ok()) {                                                                      \
      if (::tlytest::IsCI()) FAIL() << "locale " << kGerman << " missing (scripts/install-deps.sh)"; \
      GTEST_SKIP() << "locale " << kGerman << " missing (scripts/install-deps.sh makes it)";        \
    }                                                                                       \
  } while (0)

std::string RenderDouble(double v, uint32_t flags = 0) {
  GETTEXT gt(256, flags);
  tagBoundColAttr a;
  gt.GetTextSQL_C_DOUBLE(&v, sizeof v, a, nullptr);
  return gt.GetText();
}

std::string RenderFloat(float v, uint32_t flags = 0) {
  GETTEXT gt(256, flags);
  tagBoundColAttr a;
  gt.GetTextSQL_C_FLOAT(&v, sizeof v, a, nullptr);
  return gt.GetText();
}

}  // namespace

TEST(NumbersUnderLocale, RenderedParsedAndConvertedWithAPoint) {
  GermanLocale loc;
  REQUIRE_GERMAN(loc);
  char probe[16];
  // snprintf follows LC_NUMERIC, so "1,5" proves that the decimal comma is in force. Without this
  // check the expectations below could pass under a locale with a point and show nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the German locale is not in force";

  EXPECT_EQ(RenderDouble(1.5), "1.5");
  // A whole number keeps its point with no digit after it, while 1e+20 below has an exponent and
  // gets no point.
  EXPECT_EQ(RenderDouble(100), "100.");
  EXPECT_EQ(RenderDouble(-0.25), "-0.25");
  EXPECT_EQ(RenderDouble(1e20), "1e+20");
  EXPECT_EQ(RenderFloat(2.5f), "2.5");
  EXPECT_EQ(RenderDouble(2.25, GETTEXT::NO_FORMAT), "2.25");

  tagNumericStruct n;
  std::string s;
  ASSERT_EQ(n.ToNumeric(1.5), 0);
  EXPECT_STREQ(n.Format(s), "1.5");
  ASSERT_EQ(n.ToNumeric(-12.25f), 0);
  EXPECT_STREQ(n.Format(s), "-12.25");

  tagIntervalSecondField f;
  // The fraction counts units of the last place that precision gives: 5 at precision 1 is 5/10, so
  // 2 + 0.5 = 2.5. Below, 25 at precision 2 is 25/100, and sign 1 negates the whole sum, giving
  // -2.25 with the seconds still at 2.
  f.seconds = 2, f.fraction = 5, f.precision = 1;
  EXPECT_DOUBLE_EQ(static_cast<double>(f), 2.5);
  f.sign = 1, f.fraction = 25, f.precision = 2;
  EXPECT_DOUBLE_EQ(static_cast<double>(f), -2.25);
  EXPECT_FLOAT_EQ(static_cast<float>(f), -2.25f);

  double d = 0;
  EXPECT_TRUE(qvnumtext::ParseDouble("2.5", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(qvnumtext::ParseDouble("2,5", d));
}

TEST(NumbersUnderLocale, ParseDoubleTakesOnlyWholeNumbers) {
  // Blanks around the number, a leading plus and an exponent are accepted. A blank after the sign,
  // a second sign, trailing characters, hexadecimal and a value beyond the range of a double
  // (1e999) are refused.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2.5", true, 2.5},   {" -2.5 ", true, -2.5}, {"+1e3", true, 1000}, {"1e-3", true, 0.001},
      {"", false, 0},       {"-", false, 0},        {"--1", false, 0},   {"- 1", false, 0},
      {"1.5x", false, 0},   {"1,5", false, 0},      {"1e999", false, 0}, {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -7, so a parse that reports success without storing a value fails the
    // comparison below.
    double v = -7;
    EXPECT_EQ(qvnumtext::ParseDouble(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The process takes only its character type from the environment: a driver
// that reads numbers with the C library (MariaDB's reads a double under the
// locale's separator) then sees the classic one.
class ProcessLocale : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(ProcessLocale, TakesOnlyTheCharacterType) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  // QVSetProcessLocale changes the locale of the whole process, and this guard's destructor puts
  // back the one saved before that call.
  GermanLocale restore;
  REQUIRE_GERMAN(restore);
  const char* old = std::getenv("LC_ALL");
  // The text is copied because setenv may invalidate the pointer from getenv. The pointer itself
  // is used later only to tell an unset variable, which must be unset again, from an empty one.
  std::string saved = old ? old : "";
  setenv("LC_ALL", kGerman, 1);
  const bool utf8 = QVSetProcessLocale();
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_TRUE(utf8);
  // The guard had set LC_NUMERIC to German, so "C" here shows that the call resets the category
  // and does not just leave it alone.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), kGerman);

  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  SQLHSTMT st = SQL_NULL_HSTMT;
  ASSERT_TRUE(QVSqlOk(SQLAllocHandle(SQL_HANDLE_STMT, db.Handle(), &st)));
  double v = 0;
  SQLLEN ind = 0;
  ASSERT_TRUE(QVSqlOk(SQLExecDirect(st, (SQLCHAR*)"select 2.25", SQL_NTS)))
      << tlytest::OdbcDiagnostics(SQL_HANDLE_STMT, st);
  ASSERT_TRUE(QVSqlOk(SQLFetch(st)));
  ASSERT_TRUE(QVSqlOk(SQLGetData(st, 1, SQL_C_DOUBLE, &v, 0, &ind)));
  EXPECT_EQ(v, 2.25);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
}

INSTANTIATE_TEST_SUITE_P(Servers, ProcessLocale, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
