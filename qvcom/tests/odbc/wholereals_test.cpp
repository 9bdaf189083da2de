// Doubles arrive as they were stored, on every product: SQLite's driver
// would otherwise hand a REAL over through 15 significant digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/odbcprocess.h"
#include "qvcom/base/qvnumtext.h"
#include "qvcom/odbc/qvsqlitereals.h"
#include "qvcom/values/qvsqlitereal.h"
#include "qvcom/tests/bind_fixture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

struct RealsImg {
  int32_t id;
  int64_t idInd;
  double r;
  int64_t rInd;
};

tagBoundColAttr Col(const char* name, RealsImg& img, bool real) {
  tagBoundColAttr c;
  c.m_szName = name;
  c.m_nCType = real ? SQL_C_DOUBLE : SQL_C_SLONG;
  c.m_nSQLType = real ? SQL_DOUBLE : SQL_INTEGER;
  c.m_pValue = real ? static_cast<void*>(&img.r) : &img.id;
  c.m_cbBufLen = real ? 8 : 4;
  c.m_pInd = real ? &img.rInd : &img.idInd;
  c.m_pRowBase = &img;
  return c;
}

struct RealCase {
  const char* literal;  // as written in the insert
  double want;
};

// Values off the 15-digit path: pairs that agree in 15 digits and differ in
// 17, the ends of the range, a subnormal, and an integer beyond 2^53.
const RealCase kReals[] = {
    {"0.1", 0.1},
    {"0.3333333333333333", 1.0 / 3.0},
    {"3.141592653589793", 3.141592653589793},
    {"3.1415926535897936", 3.1415926535897936},
    {"0.30000000000000004", 0.30000000000000004},
    {"0.3", 0.3},
    {"1e308", 1e308},
    {"1.7976931348623157e308", DBL_MAX},
    {"2.2250738585072014e-308", DBL_MIN},
    {"-5e-324", -5e-324},
    {"9007199254740993.0", 9007199254740992.0},
    {"-0.0", 0.0},
    {"123456789.12345679", 123456789.12345679},
};

class WholeRealsTest : public ServerTest {
 protected:
  const char* RealType() const { return Is(ServerKind::SQLite) ? "real" : "double precision"; }
  // A table of the case values keyed by their place, and a NULL after them.
  std::string Filled() {
    const std::string t = Table("wr");
    EXPECT_EQ(Exec("create table " + t + " (id integer, r " + RealType() + ")"), 0);
    for (size_t i = 0; i < std::size(kReals); ++i)
      EXPECT_EQ(Exec("insert into " + t + " values (" + std::to_string(i) + ", " + kReals[i].literal + ")"), 0)
          << kReals[i].literal;
    EXPECT_EQ(Exec("insert into " + t + " values (" + std::to_string(std::size(kReals)) + ", NULL)"), 0);
    return t;
  }
  // The rows of sql, its columns id and r bound at the given numbers.
  ::testing::AssertionResult Read(const std::string& sql, std::vector<RealsImg>& rows, uint16_t idCol = 1,
                                  uint16_t realCol = 2) {
    rows.clear();
    RealsImg img{};
    tagBoundColAttr id = Col("id", img, false), r = Col("r", img, true);
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.DefineResultSetCol(id, idCol);
    stmt.DefineResultSetCol(r, realCol);
    stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
    bool canceled = false;
    int16_t rc = stmt.InitSQLStmt();
    if (rc == 0) rc = stmt.Execute(canceled);
    if (rc == 0) rc = stmt.SQLBindCol();
    while (rc == 0 && (rc = stmt.FetchNextRow()) == 0) rows.push_back(img);
    stmt.ClearTransObject();
    if (rc != SQL_NO_DATA) return ::testing::AssertionFailure() << "rc " << rc << " for " << sql;
    return ::testing::AssertionSuccess();
  }
};

TEST_P(WholeRealsTest, ReadsEveryDigit) {
  const std::string t = Filled();
  std::vector<RealsImg> rows;
  ASSERT_TRUE(Read("select id, r from " + t + " order by id", rows));
  ASSERT_EQ(rows.size(), std::size(kReals) + 1);
  for (size_t i = 0; i < std::size(kReals); ++i) {
    EXPECT_EQ(rows[i].rInd, 8) << kReals[i].literal;
    EXPECT_EQ(rows[i].r, kReals[i].want) << kReals[i].literal;
  }
  EXPECT_EQ(rows.back().rInd, SQL_NULL_DATA);
}

// The select runs as written: its order, repeated names, a trailing
// semicolon or comment, a where clause with a real, expressions, and on
// SQLite column names that a careless wrapper would break.
TEST_P(WholeRealsTest, KeepsTheSelectAsWritten) {
  const std::string t = Filled();
  const size_t pi = 2, next = 3;
  struct {
    std::string sql;
    uint16_t idCol, realCol;
    std::vector<int32_t> ids;
  } cases[] = {
      {"select id, r from " + t + " where id in (2, 3) order by id desc", 1, 2, {3, 2}},
      {"select r, id, r from " + t + " where id = 3", 2, 3, {3}},
      {"select id, r from " + t + " where id = 2;  \n", 1, 2, {2}},
      {"select id, r from " + t + " where id = 2 -- the first of the pair", 1, 2, {2}},
      {"select id, r from " + t + " where r = 3.1415926535897936", 1, 2, {3}},
      {"select id + 0, r * 1 from " + t + " where id = 3", 1, 2, {3}},
  };
  std::vector<std::remove_reference_t<decltype(cases[0])>> all(std::begin(cases), std::end(cases));
  // Only SQLite's selects are wrapped, and they carry the select's column
  // names into the wrapper: names with quotes, a statement end, a comment,
  // names that look quoted, and characters beyond ASCII.
  if (GetParam() == tlytest::ServerKind::SQLite) {
    all.push_back({"select id as \"i\"\"d; drop table " + t + "; --\", r as \"[r]\" from " + t + " where id = 3", 1,
                   2, {3}});
    all.push_back({"select id as \"\"\"id\"\"\", r as \"`r`\" from " + t + " where id = 2", 1, 2, {2}});
    all.push_back({"select id as \"\u00e9t\u00e9\", r as \"\u5b9f\u6570\" from " + t + " where id = 2", 1, 2, {2}});
  }
  for (const auto& c : all) {
    SCOPED_TRACE(c.sql);
    std::vector<RealsImg> rows;
    ASSERT_TRUE(Read(c.sql, rows, c.idCol, c.realCol));
    ASSERT_EQ(rows.size(), c.ids.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].id, c.ids[i]);
      EXPECT_EQ(rows[i].r, kReals[c.ids[i] == 2 ? pi : next].want);
    }
  }
}

// Number texts as a sync script writes them for SQLite, which reads some of
// them one unit in the last place off (its parser is not correctly rounded).
// Each literal made of them is stored and read back whole as the double the
// text stands for; texts SQLite reads right stay as they are. (The other
// products read a number literal as a decimal: the form is SQLite's only.)
// The next of a xorshift sequence: the same values on every run.
uint64_t XorShift(uint64_t& seed) {
  seed ^= seed << 13;
  seed ^= seed >> 7;
  seed ^= seed << 17;
  return seed;
}

class ExactLiteralTest : public WholeRealsTest {};

TEST_P(ExactLiteralTest, StoresTheDoubleItsTextStandsFor) {
  struct Case {
    const char* text;
    bool kept;  // the literal is the text itself
  } cases[] = {
      // misread by SQLite as plain literals
      {"3079.5919308", false},
      {"2.463e-26", false},
      {"-2.463e-26", false},
      {"8.117218e-09", false},
      {"3.571934859358987e+27", false},
      {"4.81685655349049e-09", false},
      // read right: kept for the reader of the script
      {"0.1", true},
      {"-3.141592653589793", true},
      {"123456789.12345679", true},
      {"1e308", true},
      {"12345", true},  // an integer, not a real
      {"-0.0", true},
      {"abc", true},
      {"1.5.5", true},
      {"1e999", true},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) {
    const std::string lit = qvsqlitereal::ExactLiteral(c.text), text = qvsqlitereal::ExactText(c.text);
    EXPECT_EQ(lit == c.text, c.kept) << c.text << " -> " << lit;
    EXPECT_EQ(text == c.text, c.kept) << c.text << " -> " << text;
    double v = 0;
    if (qvnumtext::ParseDouble(c.text, v) && std::isfinite(v)) texts.push_back(c.text);
  }
  // The ends of the range and subnormals, where misreadings cluster, and a
  // sweep of doubles of every size and of ordinary decimals.
  for (double v : {DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, -5e-324, 2.2250738585072009e-308, 1.3e-320,
                   4.9406564584124654e-322, 1.7976931348623155e308})
    texts.push_back(qvnumtext::FloatText(v, 0));
  uint64_t seed = 88172645463325252ull;
  auto next = [&seed] { return XorShift(seed); };
  for (int i = 0; i < 300; ++i) {
    const uint64_t bits = next();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) texts.push_back(qvnumtext::FloatText(v, 0));
    texts.push_back(std::to_string(next() % 100000000) + "." + std::to_string(next() % 10000) + "e" +
                    std::to_string(static_cast<int>(next() % 81) - 40));
  }
  const std::string t = Table("wl");
  // d: a column of numeric affinity, given each number as a quoted text.
  ASSERT_EQ(Exec("create table " + t + " (id integer, r " + std::string(RealType()) + ", d decimal(30,10))"), 0);
  for (size_t at = 0; at < texts.size(); at += 100) {
    std::string insert = "insert into " + t + " values ";
    for (size_t i = at; i < std::min(texts.size(), at + 100); ++i)
      insert += (i == at ? "(" : ", (") + std::to_string(i) + ", " + qvsqlitereal::ExactLiteral(texts[i]) + ", '" +
                qvsqlitereal::ExactText(texts[i]) + "')";
    ASSERT_EQ(Exec(insert), 0) << insert;
  }
  for (const char* col : {"r", "d"}) {
    std::vector<RealsImg> rows;
    ASSERT_TRUE(Read("select id, " + std::string(col) + " from " + t + " order by id", rows));
    ASSERT_EQ(rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      double want = 0;
      ASSERT_TRUE(qvnumtext::ParseDouble(texts[i], want));
      EXPECT_EQ(rows[i].r, want) << col << " " << texts[i] << " -> " << qvsqlitereal::ExactLiteral(texts[i]) << " / "
                                 << qvsqlitereal::ExactText(texts[i]);
    }
  }
}

// Doubles whose 17-digit text SQLite's printf gets one unit off in the last
// digit (its rounding runs through long double, whose error grows with the
// exponent), each with both neighbours, and doubles of the smallest and the
// largest exponents, where that error is largest: each reads back as stored.
TEST_P(ExactLiteralTest, ReadsDoublesOfExtremeExponentsWhole) {
  std::vector<double> values = {-1.1661348785953643e+294, 1.1852079242837056e+207, -1.7950602290183807e+301,
                                -1.0050447800830535e+285, 2.1223316461908695e+301,  1.2434338692560337e+216,
                                -1.1226764280591161e+225, -1.1932349127149313e+210};
  uint64_t seed = 2463534242ull;
  auto next = [&seed] { return XorShift(seed); };
  for (int i = 0; i < 1500; ++i) {
    const uint64_t r = next();
    // Biased exponents 0-59 (subnormals and the smallest) and 1990-2046 (the largest).
    const uint64_t e = (r >> 52) % 117, exp = e < 60 ? e : e - 60 + 1990;
    const uint64_t bits = (r & (uint64_t{1} << 63)) | (exp << 52) | (next() & ((uint64_t{1} << 52) - 1));
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  const size_t base = values.size();
  for (size_t i = 0; i < base; ++i)
    for (double to : {HUGE_VAL, -HUGE_VAL})
      if (double n = std::nextafter(values[i], to); std::isfinite(n)) values.push_back(n);
  const std::string t = Table("wx");
  ASSERT_EQ(Exec("create table " + t + " (id integer, r real)"), 0);
  for (size_t at = 0; at < values.size(); at += 200) {
    std::string insert = "insert into " + t + " values ";
    for (size_t i = at; i < std::min(values.size(), at + 200); ++i)
      insert += (i == at ? "(" : ", (") + std::to_string(i) + ", " +
                qvsqlitereal::ExactLiteral(qvnumtext::FloatText(values[i], 0)) + ")";
    ASSERT_EQ(Exec(insert), 0) << insert;
  }
  std::vector<RealsImg> rows;
  ASSERT_TRUE(Read("select id, r from " + t + " order by id", rows));
  ASSERT_EQ(rows.size(), values.size());
  size_t wrong = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (rows[i].r != values[i] && ++wrong <= 10)
      ADD_FAILURE() << qvnumtext::FloatText(values[i], 0) << " read as " << qvnumtext::FloatText(rows[i].r, 0);
  EXPECT_EQ(wrong, 0u);
}

// On the program's own tables a select's labels are kept by its text, and
// the select prepares once on its next runs: the rows stay whole and follow
// the table's changes; a select of '*' (whose columns follow the table) is
// never kept, nor are labels once the connection ends.
class KeptLabelsTest : public WholeRealsTest {};

TEST_P(KeptLabelsTest, RereadsWholeWithTheKeptLabels) {
  m_tr.SetTextsHoldNoReals(true);
  const std::string t = Filled();
  const std::string named = "select id, r from " + t + " where id in (2, 3) order by id";
  const std::string star = "select * from " + t + " where id in (2, 3) order by id";
  for (const std::string& sql : {named, star}) {
    SCOPED_TRACE(sql);
    std::vector<RealsImg> rows;
    for (int run = 0; run < 3; ++run) {
      if (run == 2) ASSERT_EQ(Exec("update " + t + " set r = -r where id = 3"), 0);
      ASSERT_TRUE(Read(sql, rows));
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0].r, kReals[2].want);
      EXPECT_EQ(rows[1].r, run == 2 ? -kReals[3].want : kReals[3].want);
    }
    ASSERT_EQ(Exec("update " + t + " set r = -r where id = 3"), 0);
  }
  std::vector<std::string> kept;
  ASSERT_TRUE(m_tr.FindSelectLabels(named, kept));
  EXPECT_EQ(kept, (std::vector<std::string>{"id", "r"}));
  EXPECT_FALSE(m_tr.FindSelectLabels(star, kept));
  m_tr.Disconnect();
  EXPECT_FALSE(m_tr.FindSelectLabels(named, kept));
}

// Elsewhere nothing is kept: the text columns of other tables may hold REALs.
TEST_P(KeptLabelsTest, KeepsNoneOnOtherTables) {
  const std::string t = Filled();
  const std::string sql = "select id, r from " + t + " where id = 2";
  std::vector<RealsImg> rows;
  ASSERT_TRUE(Read(sql, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].r, kReals[2].want);
  std::vector<std::string> kept;
  EXPECT_FALSE(m_tr.FindSelectLabels(sql, kept));
}

// The wrapper reads doubles through the connection's own function; a
// connection without it gets 21 digits from SQLite's printf. Both forms of
// one select: the doubles' texts read back as the same double, the texts
// of a column bound as text are the same (SQLite's, in both), and values
// that are no REAL (an integer, a text, a blob, NULL) pass through both
// unchanged.
class WrapperFormsTest : public WholeRealsTest {};

TEST_P(WrapperFormsTest, TheConnectionsFunctionAndSqlitesPrintfGiveTheSameValues) {
  ASSERT_TRUE(plt::SqliteRealFunctions());
  ASSERT_NE(m_tr.GetSqliteConnection(), nullptr) << "the program's connection has the function";
  const std::string t = Table("wf");
  ASSERT_EQ(Exec("create table " + t + " (id integer, r real, x)"), 0);
  std::vector<std::string> literals;
  for (const RealCase& c : kReals) literals.push_back(c.literal);
  for (const char* extra : {"2.3", "-3841903129090023.5", "1e-7", "123456789012345678.0", "1e999", "-1e999",
                            "0.1e-320", "4.35", "100.0"})
    literals.push_back(extra);
  size_t id = 0;
  for (const std::string& l : literals)
    ASSERT_EQ(Exec("insert into " + t + " values (" + std::to_string(id++) + ", " + l + ", " + l + ")"), 0) << l;
  for (const char* other : {"7", "'abc'", "'3.14159265358979312'", "x'00ff'", "NULL"})
    ASSERT_EQ(Exec("insert into " + t + " values (" + std::to_string(id++) + ", NULL, " + other + ")"), 0) << other;
  const std::string select = "select id, r, r, x, x from " + t;
  const std::vector<std::string> labels = {"id", "a", "b", "c", "d"};
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(m_server->ConnString()));
  tlytest::Result got[2];
  for (int form = 0; form < 2; ++form) {
    const std::string sql = qvsqlitereals::WholeRealsSelect(select, labels, {2, 4}, {3, 5}, form == 0);
    ASSERT_TRUE(db.Query(sql, &got[form])) << sql;
    ASSERT_EQ(got[form].rows.size(), id);
    std::sort(got[form].rows.begin(), got[form].rows.end(),
              [](const tlytest::Row& a, const tlytest::Row& b) { return std::stoi(*a[0]) < std::stoi(*b[0]); });
  }
  auto asDouble = [](const tlytest::Cell& c) { return c ? std::strtod(c->c_str(), nullptr) : -1.0; };
  for (size_t i = 0; i < id; ++i) {
    const tlytest::Row &fn = got[0].rows[i], &sql = got[1].rows[i];
    SCOPED_TRACE(i < literals.size() ? literals[i] : "row " + std::to_string(i));
    for (size_t c : {size_t{1}, size_t{3}}) {
      ASSERT_EQ(fn[c].has_value(), sql[c].has_value());
      if (!fn[c]) continue;
      if (i < literals.size()) {
        // A REAL: another text perhaps, but the very same double.
        EXPECT_EQ(asDouble(fn[c]), asDouble(sql[c])) << *fn[c] << " against " << *sql[c];
        EXPECT_EQ(asDouble(fn[c]), std::strtod(literals[i].c_str(), nullptr)) << *fn[c];
      } else {
        EXPECT_EQ(fn[c], sql[c]);
      }
    }
    for (size_t c : {size_t{2}, size_t{4}}) EXPECT_EQ(fn[c], sql[c]);
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WrapperFormsTest, ::testing::Values(ServerKind::SQLite), tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, WholeRealsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Sqlite, KeptLabelsTest, ::testing::Values(ServerKind::SQLite), tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Sqlite, ExactLiteralTest, ::testing::Values(ServerKind::SQLite), tlytest::ServerParamName);

}  // namespace
