#include "qvcom/values/qvsqlitereal.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "qvcom/base/qvnumtext.h"

namespace qvsqlitereal {

namespace {
// SQLite's own reading of a number text, by the routine its parser uses for
// a literal (a text cast to real goes the same way); false when the library
// cannot be asked. One in-memory database per thread.
class SqliteReader {
 public:
  SqliteReader() {
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "select cast(?1 as real)", -1, &m_stmt, nullptr) != SQLITE_OK)
      m_stmt = nullptr;
  }
  ~SqliteReader() {
    sqlite3_finalize(m_stmt);
    sqlite3_close(m_db);
  }
  SqliteReader(const SqliteReader&) = delete;
  SqliteReader& operator=(const SqliteReader&) = delete;

  bool Read(std::string_view text, double& out) {
    if (!m_stmt) return false;
    bool ok = sqlite3_bind_text(m_stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK &&
              sqlite3_step(m_stmt) == SQLITE_ROW && sqlite3_column_type(m_stmt, 0) == SQLITE_FLOAT;
    if (ok) out = sqlite3_column_double(m_stmt, 0);
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return ok;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
};

// A power of two as the shortest text with an exponent that gives it back:
// SQLite reads every one of them exactly, and the exponent keeps it a real
// (an integer times an integer could overflow).
std::string PowerOfTwo(int exp) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, std::ldexp(1.0, exp), std::chars_format::scientific);
  return std::string(buf, r.ptr);
}

// v (finite, not zero) as an integer times powers of two, in an order that
// keeps every partial product a normal double, so each step is exact.
std::string ExactProduct(double v) {
  int exp = 0;
  const double frac = std::frexp(v, &exp);  // v = frac * 2^exp, 0.5 <= |frac| < 1
  int64_t mant = static_cast<int64_t>(std::ldexp(frac, 53));
  exp -= 53;
  while (mant % 2 == 0) {
    mant /= 2;
    ++exp;
  }
  // Appended rather than "(" + text: GCC 12 misreads that concatenation as
  // an overlapping copy once it is inlined here.
  std::string out = "(";
  out += std::to_string(mant);
  if (exp == 0) out += "*1e0";
  // Steps of at most 2^500 each way: every factor is a normal double, and
  // the integer's at most 53 bits keep the partial products normal until
  // the last step gives v itself.
  while (exp != 0) {
    const int step = std::clamp(exp, -500, 500);
    out += '*';
    out += PowerOfTwo(step);
    exp -= step;
  }
  return out + ")";
}

SqliteReader& Reader() {
  thread_local SqliteReader reader;
  return reader;
}

// Whether SQLite reads text as another double than want, the one it stands for.
bool Misread(std::string_view text, double& want) {
  // Integers are read exactly, or not as reals at all.
  if (text.find_first_of(".eE") == std::string_view::npos) return false;
  if (!qvnumtext::ParseDouble(text, want) || !std::isfinite(want) || want == 0) return false;
  double got = 0;
  return Reader().Read(text, got) && got != want;
}
}  // namespace

std::string ExactLiteral(std::string_view text) {
  double want = 0;
  return Misread(text, want) ? ExactProduct(want) : std::string(text);
}

std::string ExactText(std::string_view text) {
  double want = 0, got = 0;
  if (!Misread(text, want)) return std::string(text);
  // Longer texts of the same double: every one of 17 digits or more reads
  // back as it under a correct reading, and SQLite's errs on few of them.
  for (int digits = 17; digits <= 25; ++digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, want, std::chars_format::scientific, digits - 1);
    std::string t(buf, r.ptr);
    if (Reader().Read(t, got) && got == want) return t;
  }
  return std::string(text);
}

}  // namespace qvsqlitereal
