// Every column type the three products share, between every ordered pair of
// SQLite, PostgreSQL and MariaDB: the comparison finds the differences it
// was given, a sync script runs in the target's own client (or the target
// is synchronised directly), and the comparison made again finds none. The
// values are the ones that leave the common path: blobs of every byte
// value, fractions of seconds, 60-digit numbers, reals that need 17
// digits, non-ASCII text, and column names with
// quotes of either kind, a backtick, a blank, a reserved word and non-ASCII
// letters. The target's own SQL then checks that the values landed as
// values of their type.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "qvcom/base/qvutf.h"
#include "testsupport/logcapture.h"
#include "qvcom/values/qvsqlitereal.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"

using namespace datacmp;

namespace typematrix {
using tlytest::ServerKind;

namespace {

// How a value is written in a product's own SQL.
enum class Lit { Int, Num, Real, Text, Date, Time, Stamp, Bin, Bool };

struct MatrixCol {
  const char* m_szName;
  const char* m_szType[3];  // SQLite, PostgreSQL, MariaDB
  Lit m_lit;
};

// The 60-digit numbers live in a text column on SQLite, whose numeric
// columns keep 15 digits.
const MatrixCol kCols[] = {
    {"id", {"integer not null", "integer not null", "integer not null"}, Lit::Int},
    {"i32", {"integer", "integer", "integer"}, Lit::Int},
    {"i64", {"bigint", "bigint", "bigint"}, Lit::Int},
    {"select", {"smallint", "smallint", "smallint"}, Lit::Int},
    {"d2", {"decimal(12,2)", "decimal(12,2)", "decimal(12,2)"}, Lit::Num},
    {"d4", {"numeric(15,4)", "numeric(15,4)", "decimal(15,4)"}, Lit::Num},
    {"big", {"varchar(80)", "numeric", "decimal(65,0)"}, Lit::Num},
    {"r", {"real", "double precision", "double"}, Lit::Real},
    {"it's", {"varchar(200)", "varchar(200)", "varchar(200)"}, Lit::Text},
    {"long text", {"text", "text", "longtext"}, Lit::Text},
    {"say \"hi\"", {"char(10)", "char(10)", "char(10)"}, Lit::Text},
    {"dt", {"date", "date", "date"}, Lit::Date},
    {"gr\xC3\xB6\xC3\x9F" "e", {"time", "time", "time"}, Lit::Time},
    {"ts", {"timestamp", "timestamp(6)", "datetime(6)"}, Lit::Stamp},
    {"bin`x", {"blob", "bytea", "varbinary(300)"}, Lit::Bin},
    {"lbin", {"blob", "bytea", "longblob"}, Lit::Bin},
    {"bo", {"boolean", "boolean", "boolean"}, Lit::Bool},
    // SQLite's driver describes a decimal column as text, and its numeric
    // affinity stores the numbers as REALs.
    {"rd", {"decimal(30,10)", "double precision", "double"}, Lit::Real},
};
constexpr size_t kColCount = sizeof kCols / sizeof kCols[0];

int KindIndex(ServerKind k) { return k == ServerKind::SQLite ? 0 : k == ServerKind::PostgreSQL ? 1 : 2; }

std::string QuoteName(ServerKind k, const std::string& name) {
  const char q = k == ServerKind::MariaDB ? '`' : '"';
  std::string out(1, q);
  for (char c : name) {
    out += c;
    if (c == q) out += q;
  }
  return out + q;
}

std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += d[c >> 4], out += d[c & 15];
  return out;
}

// A value as the product writes it; "NULL" stays NULL.
std::string Literal(ServerKind k, Lit lit, const std::string& v, const MatrixCol& col) {
  if (v == "NULL") return v;
  auto quoted = [&](const std::string& s) {
    std::string out = "'";
    for (char c : s) {
      if (c == '\'') out += '\'';
      if (c == '\\' && k == ServerKind::MariaDB) out += '\\';
      out += c;
    }
    return out + "'";
  };
  switch (lit) {
    case Lit::Int:
      return v;
    case Lit::Real:
      // SQLite's parser misreads some texts by a unit in the last place.
      return k == ServerKind::SQLite ? qvsqlitereal::ExactLiteral(v) : v;
    case Lit::Num:
      // A text column on SQLite: the digits as they are.
      return std::string(col.m_szType[0]).rfind("varchar", 0) == 0 && k == ServerKind::SQLite ? quoted(v) : v;
    case Lit::Text:
      // The test's own SQLite connection cannot carry a character of four
      // bytes in its SQL text; the bytes themselves can.
      if (k == ServerKind::SQLite && (v.find('\xF0') != std::string::npos || !qvutf::IsValidUtf8(v.data(), v.size())))
        return "cast(X'" + Hex(v) + "' as text)";
      return quoted(v);
    case Lit::Date:
    case Lit::Time:
    case Lit::Stamp:
      return quoted(v);
    case Lit::Bin:
      return k == ServerKind::PostgreSQL ? "'\\x" + Hex(v) + "'::bytea" : "X'" + Hex(v) + "'";
    case Lit::Bool:
      return k == ServerKind::PostgreSQL ? (v == "1" ? "true" : "false") : v;
  }
  return v;
}

std::string AllBytes(int repeat) {
  std::string out;
  for (int r = 0; r < repeat; ++r)
    for (int b = 0; b < 256; ++b) out += static_cast<char>(r % 2 ? 255 - b : b);
  return out;
}

const std::string kBig60 = "123456789012345678901234567890123456789012345678901234567890";
const std::string kBig60Neg = "-987654321098765432109876543210987654321098765432109876543210";

using MatrixRow = std::vector<std::string>;  // one value per column of kCols

// Plain values, and values off the common path.
MatrixRow Plain(int id) {
  return {std::to_string(id), "7", "9000000000", "3", "12.50", "1.2500", "42", "2.5", "abc", "long", "ch",
          "2024-01-02", "03:04:05", "2024-01-02 03:04:05", std::string("\x01\x02", 2), std::string("\x03", 1), "1",
          "2.3"};
}
MatrixRow Hostile(int id) {
  return {std::to_string(id),
          "-2147483648",
          "-9223372036854775807",
          "-32768",
          "-1234567890.99",
          "12345678901.0625",
          kBig60,
          "3.141592653589793",
          "it's \"q\" \\ gr\xC3\xBC\xC3\x9F \xE2\x98\x83 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
          std::string(3000, 'x') + "\xC3\xA9",
          "\xC3\xA9t\xC3\xA9",
          "2024-02-29",
          "23:59:59",
          "2024-02-29 13:14:15.123456",
          AllBytes(1),
          AllBytes(12),
          "0",
          "-3841903129090023.5"};
}
MatrixRow Nulls(int id) {
  MatrixRow r(kColCount, "NULL");
  r[0] = std::to_string(id);
  return r;
}
// Another set of values off the path: a real of 17 digits, a negative 60-digit number.
MatrixRow Hostile2(int id) {
  MatrixRow r = Hostile(id);
  r[6] = kBig60Neg;
  r[7] = "0.1";
  r[13] = "1999-12-31 23:59:59.999999";
  r[14] = std::string("\0\0'\\\x80", 5);
  return r;
}

struct MatrixCase {
  ServerKind m_source, m_target;
  bool m_bScript;
};

void PrintTo(const MatrixCase& c, std::ostream* os) {
  *os << tlytest::ServerName(c.m_source) << "To" << tlytest::ServerName(c.m_target)
      << (c.m_bScript ? "Script" : "Direct");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TypeMatrixTest : public DataCmpTest, public ::testing::WithParamInterface<MatrixCase> {
 protected:
  void TearDown() override {
    m_cmp.reset();
    for (int s : {0, 1})
      if (!m_table[s].empty()) m_db[s].Exec("drop table if exists " + m_table[s]);
    DataCmpTest::TearDown();
  }
  ServerKind Kind(int s) const { return s ? GetParam().m_target : GetParam().m_source; }
  ::testing::AssertionResult Insert(int s, const MatrixRow& row) {
    std::string values;
    for (size_t c = 0; c < kColCount; ++c)
      values += (c ? ", " : "") + Literal(Kind(s), kCols[c].m_lit, row[c], kCols[c]);
    return m_db[s].Exec("insert into " + m_table[s] + " values (" + values + ")");
  }
  // Makes both tables, fills them and describes both sides keyed on id.
  void Make(const std::vector<MatrixRow>& source, const std::vector<MatrixRow>& target) {
    const bool oneDb = Kind(0) == Kind(1) && Kind(0) != ServerKind::SQLite;
    m_table[0] = tlytest::UniqueName("tm");
    m_table[1] = oneDb ? tlytest::UniqueName("tm") : m_table[0];
    std::string select;
    for (size_t c = 0; c < kColCount; ++c) select += (c ? ", " : "") + std::string(kCols[c].m_szName);
    for (int s : {0, 1}) {
      std::string ddl;
      for (size_t c = 0; c < kColCount; ++c)
        ddl += (c ? ", " : "") + QuoteName(Kind(s), kCols[c].m_szName) + " " + kCols[c].m_szType[KindIndex(Kind(s))];
      ASSERT_TRUE(m_db[s].Exec("create table " + m_table[s] + " (" + ddl + ")")) << m_db[s].LastError();
      for (const MatrixRow& r : s ? target : source) ASSERT_TRUE(Insert(s, r)) << m_db[s].LastError();
      std::string cols;
      for (size_t c = 0; c < kColCount; ++c) cols += (c ? ", " : "") + QuoteName(Kind(s), kCols[c].m_szName);
      ASSERT_TRUE(Describe(s, "select " + cols + " from " + m_table[s], m_table[s], {{"id", 1}}));
      // PostgreSQL pads a char column, the others do not: its pad is not compared.
      SettingsRow& chr = Row(s, "say \"hi\"");
      SetFlag(chr.rtrim_ind, chr.rtrim_ind_ind, 1);
    }
  }
  // The source's differences as a sync script, run in the target's client.
  // tran: the user's choice of transactions.
  // The script's result; the client runs only a script written whole.
  int32_t RunSyncScript(bool tran, uint64_t rowsPerInsert, sqlclient::Result& r) {
    tlytest::TempDir dir;
    SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
    options.m_pEndl = &ENDL::LF;
    options.m_bCombined = true;
    options.m_nRowsPerInsert = rowsPerInsert;
    options.m_bTran = tran;
    const std::string file = options.m_strFile[SAVEUPDATES_SQL::All] = dir.File("sync.sql");
    COstrelCmpSaveUpdatesAs writer(*m_cmp, options);
    SAVEUPDATES_AS_RUN run;
    run.m_pWriter = &writer;
    run.m_nSide = 1;
    const int32_t rc = m_cmp->GenerateSyncScriptEx(run);
    m_script = ReadAll(file);
    if (const char* keep = std::getenv("TLY_KEEP_SQL")) std::ofstream(std::string(keep) + "/matrix.sql") << m_script;
    if (rc == 0) r = sqlclient::RunScript(*m_server[1], file);
    return rc;
  }
  // The source's differences written to the target, by script or directly.
  void Synchronise() {
    if (GetParam().m_bScript) {
      sqlclient::Result r;
      ASSERT_EQ(RunSyncScript(true, 2, r), 0);
      ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput;
      return;
    }
    ASSERT_TRUE(datacmp::SyncSide(*m_cmp, 1));
  }
  // The differences per column of the comparison, "name:count" for those that differ.
  std::string ColDifs() {
    std::string out;
    for (size_t c = 0; c < kColCount; ++c) {
      const uint64_t n = Side(0).GetColDifCount(Side(0).GetDataObjectCol(kCols[c].m_szName, false));
      if (n) out += std::string(out.empty() ? "" : " ") + kCols[c].m_szName + ":" + std::to_string(n);
    }
    return out;
  }
  // One value of the target's row, as the target's own SQL gives it.
  std::string TargetValue(int id, const char* column, const std::string& expr) {
    std::string e = expr;
    const std::string q = QuoteName(Kind(1), column);
    for (size_t p; (p = e.find('@')) != std::string::npos;) e.replace(p, 1, q);
    return tlytest::Scalar(m_db[1], "select " + e + " from " + m_table[1] + " where id = " + std::to_string(id));
  }
  // Both sides' rows compared (so many only in the source, only in the
  // target, differing and the same), the target synchronised, and compared
  // again with no difference left.
  // Both sides' servers, tables and rows, compared.
  void OpenMakeRetrieve(const std::vector<MatrixRow>& source, const std::vector<MatrixRow>& target) {
    const MatrixCase& c = GetParam();
    m_server[0] = std::make_unique<tlytest::TestServer>(c.m_source);
    m_server[1] = std::make_unique<tlytest::TestServer>(c.m_target);
    TLY_REQUIRE_SERVER(*m_server[0]);
    TLY_REQUIRE_SERVER(*m_server[1]);
    ASSERT_TRUE(Open(*m_server[0], *m_server[1]));
    Make(source, target);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  void CompareSyncCompare(const std::vector<MatrixRow>& source, const std::vector<MatrixRow>& target, int64_t onlySource,
                          int64_t onlyTarget, int64_t differ, int64_t same) {
    OpenMakeRetrieve(source, target);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(m_cmp->GetRowNewCount(0), onlySource);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), onlyTarget);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), differ) << ColDifs();
    EXPECT_EQ(m_cmp->GetRowSameDifCount(1), same) << ColDifs();
    Synchronise();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0) << ColDifs() << "\n" << m_script;
    EXPECT_EQ(m_cmp->GetRowSameDifCount(1), static_cast<int64_t>(source.size()));
  }
  // The target's own SQL that reads a value as text.
  const char* TextOf() const {
    return Kind(1) == ServerKind::PostgreSQL ? "cast(@ as text)" : Kind(1) == ServerKind::MariaDB ? "cast(@ as char)" : "@";
  }
  void Run() {
    const MatrixCase& c = GetParam();
    // 1 and 8 the same, 2, 6 and 7 differ, 3 and 5 only in the source, 4 only in the target.
    CompareSyncCompare({Plain(1), Hostile(2), Hostile2(3), Nulls(5), Nulls(6), Hostile2(7), Hostile(8)},
                       {Plain(1), Plain(2), Plain(4), Plain(6), Nulls(7), Hostile(8)}, 2, 1, 3, 2);
    if (HasFatalFailure()) return;
    // The values as the target holds them: bytes, fractions, every digit.
    const ServerKind t = c.m_target;
    const char* hex = t == ServerKind::PostgreSQL ? "upper(encode(@, 'hex'))" : "hex(@)";
    const char* text = TextOf();
    EXPECT_EQ(TargetValue(3, "bin`x", hex), Hex(Hostile2(3)[14]));
    EXPECT_EQ(TargetValue(2, "bin`x", hex), Hex(AllBytes(1)));
    EXPECT_EQ(TargetValue(2, "lbin", hex), Hex(AllBytes(12)));
    EXPECT_EQ(TargetValue(2, "ts", text), "2024-02-29 13:14:15.123456");
    EXPECT_EQ(TargetValue(3, "ts", text), "1999-12-31 23:59:59.999999");
    EXPECT_EQ(TargetValue(2, "big", text), kBig60);
    EXPECT_EQ(TargetValue(3, "big", text), kBig60Neg);
    EXPECT_EQ(TargetValue(2, "r", std::string("case when @ = ") + Hostile(2)[7] + " then 'same' else 'other' end"),
              "same");
    EXPECT_EQ(TargetValue(3, "r", "case when @ = 0.1 then 'same' else 'other' end"), "same");
    EXPECT_EQ(TargetValue(2, "rd",
                          "case when @ = " + Literal(t, Lit::Real, Hostile(2)[17], kCols[17]) +
                              " then 'same' else 'other' end"),
              "same");
    EXPECT_EQ(TargetValue(2, "it's", text), Hostile(2)[8]);
    if (t == ServerKind::SQLite) {
      // SQLite keeps what it is given: each value must arrive as its type.
      EXPECT_EQ(TargetValue(2, "bin`x", "typeof(@)"), "blob");
      EXPECT_EQ(TargetValue(3, "lbin", "typeof(@)"), "blob");
      EXPECT_EQ(TargetValue(2, "r", "typeof(@)"), "real");
      EXPECT_EQ(TargetValue(2, "rd", "typeof(@)"), "real");
      EXPECT_EQ(TargetValue(2, "d2", "typeof(@)"), "real");
      EXPECT_EQ(TargetValue(2, "big", "typeof(@)"), "text");
    }
  }

  std::unique_ptr<tlytest::TestServer> m_server[2];
  std::string m_table[2];
  std::string m_script;
};

TEST_P(TypeMatrixTest, ComparesSynchronisesAndComparesEqualAfter) { Run(); }

// Line ends, trailing blanks and numbers as exponent text travel too: the
// CR of a CR LF reaches every client, trailing blanks the comparison sees
// are kept, and exponent text compares with the same number.
TEST_P(TypeMatrixTest, CarriesLineEndsTrailingBlanksAndExponentText) {
  auto row = [](int id, const std::string& text, const std::string& longText, const std::string& big) {
    MatrixRow r = Plain(id);
    r[6] = big, r[8] = text, r[9] = longText;
    return r;
  };
  const std::string crlf = "a\r\nb  ", lines = "one\r\ntwo\r\n", exponent = "-1.85e+15";
  // 1 the same, 2 differs, 3 only in the source.
  CompareSyncCompare({row(1, crlf, lines, exponent), row(2, crlf, lines, exponent), row(3, crlf, lines, exponent)},
                     {row(1, crlf, lines, exponent), Plain(2)}, 1, 0, 1, 1);
  if (HasFatalFailure()) return;
  for (int id : {2, 3}) {
    EXPECT_EQ(TargetValue(id, "it's", TextOf()), crlf) << id;
    EXPECT_EQ(TargetValue(id, "long text", TextOf()), lines) << id;
  }
}

// Reals that 15 digits do not hold arrive whole: read from each side,
// written directly and by script, from a real column and from a column
// SQLite's driver reads as text. A target's value that agrees with the
// source's in 15 digits but not in 17 is a difference.
TEST_P(TypeMatrixTest, CarriesRealsOfSeventeenDigits) {
  struct RealCase {
    const char* value;  // the source's
    const char* target;  // the target's: a value of its own, the same, or nullptr for 2.5
  } cases[] = {
      {"3.141592653589793", "3.1415926535897936"},
      {"0.30000000000000004", "0.3"},
      {"0.1", "0.1"},
      {"0.3333333333333333", nullptr},
      {"1e308", "1e308"},
      {"-5e-324", nullptr},
      {"9007199254740993.0", nullptr},  // 2^53 + 1 as a real is 2^53
      {"-0.0", nullptr},
      {"123456789.12345679", "123456789.12345678"},
      // SQLite's parser reads these texts one unit in the last place off
      {"3079.5919308", nullptr},
      {"-8.117218e-09", "-8.117218e-09"},
      {"2.463e-26", nullptr},
      {"-3841903129090023.5", "-3841903129090020"},
      {"-3841903129090023.5", nullptr},
      {"2.3", "2.3"},
  };
  std::vector<MatrixRow> source{Plain(1)}, target{Plain(1)};
  int64_t same = 1;
  for (size_t i = 0; i < std::size(cases); ++i) {
    MatrixRow s = Plain(static_cast<int>(i + 2)), t = s;
    s[7] = s[17] = cases[i].value;
    if (cases[i].target) t[7] = t[17] = cases[i].target;
    if (s[7] == t[7]) ++same;
    source.push_back(s);
    target.push_back(t);
  }
  CompareSyncCompare(source, target, 0, 0, static_cast<int64_t>(source.size()) - same, same);
  if (HasFatalFailure()) return;
  // Checked in the target's own SQL, with a literal it reads exactly.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string value = Literal(Kind(1), Lit::Real, cases[i].value, kCols[7]);
    for (const char* col : {"r", "rd"})
      EXPECT_EQ(TargetValue(static_cast<int>(i + 2), col, "case when @ = " + value + " then 'same' else 'other' end"),
                "same")
          << col << " " << cases[i].value;
  }
}

// A PostgreSQL numeric declared without precision is described as
// numeric(28): its values of any length are read whole, and compare equal
// with the same number in a MariaDB decimal.
TEST_F(DataCmpTest, UnconstrainedPostgreSQLNumericsAreReadWhole) {
  tlytest::TestServer pg(ServerKind::PostgreSQL), maria(ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const std::string table = tlytest::UniqueName("un");
  ASSERT_TRUE(m_db[0].Exec("create table " + table + " (id integer, n numeric)"));
  ASSERT_TRUE(m_db[1].Exec("create table " + table + " (id integer, n decimal(65,5))"));
  const struct {
    int id;
    const char* value;
  } cases[] = {{1, "123456789012345678901234567890123456789012345678901234567890"},
               {2, "-987654321098765432109876543210987654321098765432109876543210.12345"},
               {3, "0.00001"},
               {4, "12345678901234567890123456789.5"}};
  for (const auto& c : cases)
    for (int s : {0, 1})
      ASSERT_TRUE(m_db[s].Exec("insert into " + table + " values (" + std::to_string(c.id) + ", " + c.value + ")"));
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, n from " + table + " order by id", table, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(Side(0).GetBaseCount(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Text(0, static_cast<int64_t>(Side(0).GetRowID(i)), "n"), cases[i].value);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 4);
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table " + table);
}

// A sync script that its client stops part way leaves the target as it
// was: it runs as one transaction though the user asked for none, and says
// so in its header. The second insert breaks a unique index of the target,
// after an insert that went well.
class TypeMatrixScriptTest : public TypeMatrixTest {};

TEST_P(TypeMatrixScriptTest, AScriptStoppedPartWayLeavesTheTargetAsItWas) {
  auto row = [](int id, const char* i32, const char* longText) {
    MatrixRow r = Plain(id);
    r[1] = i32, r[9] = longText;
    return r;
  };
  OpenMakeRetrieve({row(1, "7", "changed"), row(2, "8", "long"), row(3, "7", "long")},
                   {row(1, "7", "long"), row(4, "9", "long")});
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_TRUE(m_db[1].Exec("create unique index " + m_table[1] + "_u on " + m_table[1] + " (i32)"))
      << m_db[1].LastError();
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 2);
  ASSERT_EQ(m_cmp->GetRowNewCount(1), 1);
  sqlclient::Result r;
  ASSERT_EQ(RunSyncScript(false, 1, r), 0);
  EXPECT_NE(r.m_nExit, 0) << m_script;
  EXPECT_NE(m_script.find("Commit Interval:    All"), std::string::npos) << m_script;
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + m_table[1]), "2") << m_script << "\n" << r.m_strOutput;
  EXPECT_EQ(TargetValue(1, "long text", TextOf()), "long");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + m_table[1] + " where id in (2, 3)"), "0");
  EXPECT_EQ(TargetValue(4, "i32", "@"), "9");
}

// Text SQLite holds that is not UTF-8 (a lone lead byte before a quote, a
// cut sequence, a byte that is never UTF-8) leaves by script as a direct
// sync binds it: SQLite gets its very bytes; a product that keeps no such
// text refuses it, by script with the column named and a failure status,
// and nothing of the script runs.
class TypeMatrixFromSQLiteTest : public TypeMatrixTest {};

TEST_P(TypeMatrixFromSQLiteTest, TextThatIsNotUtf8ArrivesAsItsBytesOrIsRefused) {
  const std::string bad("a\xC3'b\xE2\x82 \xFF;c", 9);
  MatrixRow one = Plain(1);
  one[8] = bad;
  tlytest::HubCapture log;
  OpenMakeRetrieve({one, Plain(2)}, {Plain(2)});
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 1);
  const ServerKind t = GetParam().m_target;
  bool refused = false;
  if (GetParam().m_bScript) {
    sqlclient::Result r;
    const int32_t rc = RunSyncScript(false, 1, r);
    if (t == ServerKind::SQLite) {
      ASSERT_EQ(rc, 0) << ::testing::PrintToString(log.Texts());
      ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << m_script;
    } else {
      EXPECT_NE(rc, 0) << m_script;
      EXPECT_TRUE(log.Has("column it's")) << ::testing::PrintToString(log.Texts());
      EXPECT_TRUE(log.Has("not valid UTF-8")) << ::testing::PrintToString(log.Texts());
      refused = true;
    }
  } else {
    refused = !datacmp::SyncSide(*m_cmp, 1);
    EXPECT_EQ(refused, t != ServerKind::SQLite) << ::testing::PrintToString(log.Texts());
  }
  if (refused) {
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + m_table[1]), "1");
    return;
  }
  EXPECT_EQ(TargetValue(1, "it's", "hex(@)"), Hex(bad));
  EXPECT_EQ(TargetValue(1, "it's", "typeof(@)"), "text");
}

std::vector<MatrixCase> FromSQLiteCases() {
  std::vector<MatrixCase> out;
  for (ServerKind t : {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB})
    for (bool script : {true, false}) out.push_back({ServerKind::SQLite, t, script});
  return out;
}

std::vector<MatrixCase> ScriptCases() {
  std::vector<MatrixCase> out;
  for (ServerKind s : {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB})
    for (ServerKind t : {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB}) out.push_back({s, t, true});
  return out;
}

std::vector<MatrixCase> MatrixCases() {
  std::vector<MatrixCase> out;
  for (ServerKind s : {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB})
    for (ServerKind t : {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB})
      for (bool script : {true, false}) out.push_back({s, t, script});
  return out;
}

std::string MatrixName(const ::testing::TestParamInfo<MatrixCase>& info) {
  std::ostringstream s;
  PrintTo(info.param, &s);
  return s.str();
}

INSTANTIATE_TEST_SUITE_P(Products, TypeMatrixTest, ::testing::ValuesIn(MatrixCases()), MatrixName);
INSTANTIATE_TEST_SUITE_P(Products, TypeMatrixScriptTest, ::testing::ValuesIn(ScriptCases()), MatrixName);
INSTANTIATE_TEST_SUITE_P(Products, TypeMatrixFromSQLiteTest, ::testing::ValuesIn(FromSQLiteCases()), MatrixName);

}  // namespace

}  // namespace typematrix
