// Sync scripts of a data comparison run in the target product's own client
// with stop-on-error, and the comparison made again finds no difference:
// across products, combined and separate files, one and three rows per
// insert, transactions on and off, over values that test the literals
// (quotes, backslashes, NULLs, empty strings, NULL keys, fractions of
// seconds, numerics, binary, non-ASCII, long text, SQL-looking text).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

// Fills a table on each of two products with rows that are equal, changed or on one side alone,
// writes the script that brings side 1 level with side 0, and runs it in the client of side 1. A
// second Retrieve of the same comparison must then count no differences. The cases are product
// pairs multiplied by script variants, and a variant decides the number of files, the rows per
// insert and the use of transactions. A separate test at the end writes to a stream and checks
// that a value without a literal makes the whole run fail.
struct ScriptVariant {
  const char* m_szName;
  bool m_bCombined;
  uint64_t m_nRowsPerInsert;
  bool m_bTran;
};

// The names become part of the test names, which GoogleTest wants unique and made of letters,
// digits and underscores. The 2 in Tran2 is the commit interval set in the test.
const ScriptVariant kScriptVariants[] = {
    {"CombinedOneRowNoTran", true, 1, false},
    {"SeparateThreeRowsTran2", false, 3, true},
    {"CombinedThreeRowsTran2", true, 3, true},
};

// There is no primary key, because k2 belongs to the comparison's key and is NULL in some rows.
// The value -12345678.9876 fills numeric(12,4) completely, with 8 digits before the point and 4
// after.
std::string RoundTripDDL(ServerKind k, const std::string& table) {
  switch (k) {
    case ServerKind::PostgreSQL:
      return "create table " + table +
             " (id integer not null, k2 varchar(10), txt varchar(5000), num numeric(12,4), ts timestamp(3), bin bytea)";
    case ServerKind::MariaDB:
      return "create table " + table +
             " (id integer not null, k2 varchar(10), txt text, num decimal(12,4), ts datetime(3), bin varbinary(200))";
    default:
      return "create table " + table +
             " (id integer not null, k2 varchar(10), txt varchar(5000), num numeric(12,4), ts timestamp, bin blob)";
  }
}

// GoogleTest finds this by argument lookup and prints the variant's name instead of its raw bytes.
void PrintTo(const ScriptVariant& v, std::ostream* os) { *os << v.m_szName; }

std::string BinaryLiteral(ServerKind k, const std::string& hex) {
  return k == ServerKind::PostgreSQL ? "'\\x" + hex + "'::bytea" : "X'" + hex + "'";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parameter holds the left product (side 0, the source), the right product (side 1, the
// target) and the script variant.
class SqlRoundTripTest : public DataCmpTest,
                         public ::testing::WithParamInterface<std::tuple<ServerKind, ServerKind, ScriptVariant>> {};

TEST_P(SqlRoundTripTest, ScriptRunsInTheTargetsClientAndLeavesNoDifference) {
  const auto [lk, rk, variant] = GetParam();
  tlytest::TestServer left(lk), right(rk);
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const std::string table = tlytest::UniqueName("srt");
  for (int s : {0, 1}) {
    m_db[s].Exec("drop table if exists " + table);
    ASSERT_TRUE(m_db[s].Exec(RoundTripDDL(s ? rk : lk, table))) << m_db[s].LastError();
  }
  std::string longText;
  // The literal is split after \xA9 because the f that follows is a hex digit and would be read
  // into the escape. The 450 pieces of 10 characters make 4500, or 4885 bytes in UTF-8, which
  // stays within varchar(5000).
  for (int i = 0; i < 450; ++i) longText += i % 7 ? "abc'\\d\xC3\xA9" "fgh" : "0123456789";
  // Values arrive as finished SQL text with their own quotes, except the binary one, which is
  // plain hex; an empty string there means NULL.
  auto row = [&](ServerKind k, int id, const std::string& k2, const std::string& txt, const std::string& num,
                 const std::string& ts, const std::string& binHex) {
    return "(" + std::to_string(id) + ", " + k2 + ", " + txt + ", " + num + ", " + ts + ", " +
           (binHex.empty() ? std::string("NULL") : BinaryLiteral(k, binHex)) + ")";
  };
  // Row 1 is the same on both sides, and 2, 3 and 10 differ. Rows 4, 5, 6 and 9 exist in the
  // source alone and must be inserted; 7 and 8 exist in the target alone and must be deleted. Rows
  // 3 and 7 have a NULL in the key, so the update and the delete have to find a row that "k2 =
  // NULL" would never match.
  auto fill = [&](int s, ServerKind k, bool source) {
    std::vector<std::string> rows = {
        row(k, 1, "'a'", "'same'", "1.5", "'2024-01-02 03:04:05.123'", "0102"),
        row(k, 2, "'b'", source ? "'it''s \"q\" \\ back\\\\slash'" : "'old'", "2", "NULL", ""),
        row(k, 3, "NULL", source ? "'x'" : "'y'", "3", "NULL", ""),
        row(k, 10, "'j'", "'t'", source ? "-12345678.9876" : "1", source ? "'2023-12-31 23:59:59.999'" : "NULL",
            source ? "00FF7F27" : "00"),
    };
    if (source) {
      rows.push_back(row(k, 4, "'d'", "'" + [&] {
        std::string q;
        // Doubles the quotes for the literal; the stored text has them once.
        for (char c : longText) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q;
      }() + "'", "12345.6789", "'2024-02-29 13:14:15.678'", "00FF10"));
      rows.push_back(row(k, 5, "'e'", "''", "NULL", "NULL", ""));
      rows.push_back(row(k, 6, "'f'", "'gr\xC3\xBC\xC3\x9F \xE2\x98\x83'", "-0.5", "NULL", "27"));
      rows.push_back(row(k, 9, "'i'", "'x''); drop table " + table + "; --'", "0", "NULL", "5C"));
    } else {
      rows.push_back(row(k, 7, "NULL", "'gone'", "7", "NULL", ""));
      rows.push_back(row(k, 8, "'h'", "'gone'", "8", "NULL", ""));
    }
    for (const std::string& r : rows)
      ASSERT_TRUE(m_db[s].Exec("insert into " + table + " values " + r)) << m_db[s].LastError() << "\n" << r;
  };
  fill(0, lk, true);
  fill(1, rk, false);
  const bool sqliteTarget = rk == ServerKind::SQLite;
  const std::string select = "select id, k2, txt, num, ts, bin from " + table;
  ASSERT_TRUE(Describe(0, select, table, {{"id", 1}, {"k2", 2}}));
  ASSERT_TRUE(Describe(1, select, table, {{"id", 1}, {"k2", 2}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 4);
  ASSERT_EQ(m_cmp->GetRowNewCount(1), 2);
  // Row 1 may differ too where the products store its values differently.
  ASSERT_GE(m_cmp->GetRowSameDifCount(0), 3);

  tlytest::TempDir dir;
  SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
  options.m_pEndl = &ENDL::LF;
  options.m_bCombined = variant.m_bCombined;
  options.m_nRowsPerInsert = variant.m_nRowsPerInsert;
  options.m_bTran = variant.m_bTran;
  // Matters only with m_bTran on, as the effective interval is 0 without transactions.
  options.m_nCommitInterval = 2;
  std::vector<std::string> files;
  if (variant.m_bCombined) {
    files.push_back(options.m_strFile[SAVEUPDATES_SQL::All] = dir.File("all.sql"));
  } else {
    // Separate files run in this order, deletes first, while a combined script puts its deletes
    // last. Both work here, since inserted and deleted rows share no id.
    for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd})
      files.push_back(options.m_strFile[t] = dir.File("t" + std::to_string(t) + ".sql"));
  }
  COstrelCmpSaveUpdatesAs writer(*m_cmp, options);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  ASSERT_EQ(m_cmp->GenerateSyncScriptEx(run), 0);
  // Copies are taken before the scripts run, so a failing one can still be read. The variable must
  // name an existing folder, and a later case overwrites files of the same name.
  if (const char* keep = std::getenv("TLY_KEEP_SQL"))
    for (const std::string& f : files) std::ofstream(std::string(keep) + "/" + f.substr(f.rfind('/') + 1)) << ReadAll(f);
  for (const std::string& f : files) {
    const sqlclient::Result r = sqlclient::RunScript(right, f);
    ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n---- " << f << "\n" << ReadAll(f);
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0) << ReadAll(files.front());
  // Rows 1, 2, 3 and 10 stay and four are inserted: 8, with 7 and 8 gone.
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + table), "8");
  if (sqliteTarget) {
    // SQLite keeps what it is given: the bytes as a blob, the fraction of a second.
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select typeof(bin) || ' ' || hex(bin) from " + table + " where id = 4"),
              "blob 00FF10");
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select hex(bin) from " + table + " where id = 9"), "5C");
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select ts from " + table + " where id = 4"), "2024-02-29 13:14:15.678");
  }
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + table);
}

std::string RoundTripName(const ::testing::TestParamInfo<std::tuple<ServerKind, ServerKind, ScriptVariant>>& info) {
  return std::string(tlytest::ServerName(std::get<0>(info.param))) + "To" +
         tlytest::ServerName(std::get<1>(info.param)) + std::get<2>(info.param).m_szName;
}

// Four product pairs with three variants each give 12 cases.
std::vector<std::tuple<ServerKind, ServerKind, ScriptVariant>> RoundTripCases() {
  std::vector<std::tuple<ServerKind, ServerKind, ScriptVariant>> out;
  for (auto [l, r] : {std::pair{ServerKind::PostgreSQL, ServerKind::MariaDB},
                      std::pair{ServerKind::MariaDB, ServerKind::PostgreSQL},
                      std::pair{ServerKind::SQLite, ServerKind::PostgreSQL},
                      std::pair{ServerKind::PostgreSQL, ServerKind::SQLite}})
    for (const ScriptVariant& v : kScriptVariants) out.emplace_back(l, r, v);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Products, SqlRoundTripTest, ::testing::ValuesIn(RoundTripCases()), RoundTripName);

}  // namespace

namespace {

// A section that fails fails the combined script, whatever the sections
// after it do: a NaN has no literal on SQLite, the deletes after it are fine.
TEST_F(DataCmpTest, AFailedSectionFailsTheCombinedScript) {
  tlytest::TestServer left(ServerKind::PostgreSQL), right(ServerKind::SQLite);
  TLY_REQUIRE_SERVER(left);
  ASSERT_TRUE(Open(left, right));
  const std::string table = tlytest::UniqueName("srf");
  m_db[0].Exec("drop table if exists " + table);
  ASSERT_TRUE(m_db[0].Exec("create table " + table + " (id integer, f double precision)"));
  ASSERT_TRUE(m_db[1].Exec("create table " + table + " (id integer, f double precision)"));
  // Row 1 cannot be written as an insert for SQLite, while row 2 can; row 3 on the other side
  // gives the one delete.
  ASSERT_TRUE(m_db[0].Exec("insert into " + table + " values (1, 'NaN'), (2, 1.5)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + table + " values (3, 0)"));
  const std::string select = "select id, f from " + table;
  ASSERT_TRUE(Describe(0, select, table, {{"id", 1}}));
  ASSERT_TRUE(Describe(1, select, table, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
  std::ostringstream out;
  // The places are deletes, inserts, updates and combined; only the last is used, as the options
  // are combined by default.
  std::ostream* streams[4] = {nullptr, nullptr, nullptr, &out};
  options.SetStream(streams);
  COstrelCmpSaveUpdatesAs writer(*m_cmp, options);
  SAVEUPDATES_AS_RUN run;
  run.m_pWriter = &writer;
  run.m_nSide = 1;
  tlytest::HubCapture hub;
  EXPECT_EQ(m_cmp->GenerateSyncScriptEx(run), -1);
  EXPECT_TRUE(hub.Has("no SQL literal form")) << ::testing::PrintToString(hub.Texts());
  // The run returns -1, yet the delete section after the failed inserts is still written.
  EXPECT_NE(out.str().find("Start of Delete statements (1)"), std::string::npos) << out.str();
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + table);
}

}  // namespace
