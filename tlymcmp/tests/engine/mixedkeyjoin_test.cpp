// Keys of different types on two products: each side is sorted as the join
// compares it with the other side's key, so every key that is equal matches,
// whatever else (texts that are no numbers, fractions, exponents, characters
// beyond the first plane, letters of another case) the key columns hold.
#include <cstring>

#include "testsupport/tempfiles.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymcmp/tests/engine/twosided.h"

using namespace twoside;
using tlytest::ServerKind;

namespace {

struct MixedKeyCase {
  const char* m_szName;
  ServerKind m_left, m_right;
  const char* m_szLeftType;
  const char* m_szRightType;
  // "(k, v)" rows of each side.
  const char* m_szLeftRows;
  const char* m_szRightRows;
  bool m_bRightCaseless;  // the right key column compares without regard to case
  // The records in join order, by v: "left/right", "-" for a missing side.
  const char* m_szRecords;
};

void PrintTo(const MixedKeyCase& c, std::ostream* os) { *os << c.m_szName; }

const MixedKeyCase kMixedKeys[] = {
    {"IntegerAgainstTextWithANonNumber", ServerKind::PostgreSQL, ServerKind::MariaDB, "integer", "varchar(20)",
     "(10, 'a'), (1, 'b'), (3, 'c'), (2, 'd')", "('1', 'p'), ('abc', 'q'), ('10', 'r'), ('2', 's'), ('3', 't')", false,
     "-/q b/p d/s c/t a/r"},
    {"IntegerAgainstTextWithFractionsAndExponents", ServerKind::SQLite, ServerKind::PostgreSQL, "integer",
     "varchar(20)", "(1, 'a'), (2, 'b'), (1500, 'c')",
     "('1.5e3', 'p'), ('1', 'q'), ('1.5', 'r'), ('x', 's'), ('2', 't'), ('99999999999999999999', 'u')", false,
     "-/s a/q -/r b/t c/p -/u"},
    {"DoubleAgainstTextInExponentForm", ServerKind::MariaDB, ServerKind::PostgreSQL, "double", "varchar(20)",
     "(-1.85e15, 'a'), (0.5, 'b'), (2, 'c')", "('2', 'p'), ('n/a', 'q'), ('0.5', 'r'), ('-1.85e+15', 's')", false,
     "-/q a/s b/r c/p"},
    {"NarrowAgainstWideTextBeyondTheFirstPlane", ServerKind::SQLite, ServerKind::PostgreSQL, "varchar(20)",
     "varchar(20)", "('\xef\xac\x80', 'a'), ('z', 'b'), ('\xf0\x9f\x98\x80', 'c')",
     "('\xf0\x9f\x98\x80', 'p'), ('z', 'q'), ('\xef\xac\x80', 'r')", false, "b/q a/r c/p"},
    {"CaseSensitiveAgainstCaseless", ServerKind::PostgreSQL, ServerKind::MariaDB, "varchar(20)", "varchar(20)",
     "('B', 'a'), ('a', 'b'), ('c', 'c')", "('b', 'p'), ('A', 'q'), ('C', 'r')", true, "b/q a/p c/r"},
};

class MixedKeyJoinTest : public TwoSidedTest, public ::testing::WithParamInterface<MixedKeyCase> {};

TEST_P(MixedKeyJoinTest, EveryEqualKeyMatches) {
  const MixedKeyCase& c = GetParam();
  tlytest::TestServer left(c.m_left), right(c.m_right);
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  tlytest::OdbcConn rightDb;
  ASSERT_TRUE(rightDb.Connect(right.ConnString()));
  ASSERT_TRUE(Open(left, right));
  const std::string t = tlytest::UniqueName("mkj");
  tlytest::OdbcConn* db[2] = {&m_db, &rightDb};
  const char* types[2] = {c.m_szLeftType, c.m_szRightType};
  const char* rows[2] = {c.m_szLeftRows, c.m_szRightRows};
  for (int s : {0, 1}) {
    db[s]->Exec("drop table if exists " + t);
    ASSERT_TRUE(db[s]->Exec("create table " + t + " (k " + types[s] + ", v varchar(4))")) << db[s]->LastError();
    const std::string insert = "insert into " + t + " values " + rows[s];
    if ((s ? c.m_right : c.m_left) == ServerKind::SQLite) {
      // Through its own client: the driver manager cannot hand the SQLite
      // driver a statement with characters beyond the first plane.
      tlytest::TempDir dir;
      const sqlclient::Result r = sqlclient::RunScript(s ? right : left, dir.Write("rows.sql", insert + ";\n"));
      ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput;
    } else {
      ASSERT_TRUE(db[s]->Exec(insert)) << db[s]->LastError();
    }
    Side(s).m_strSelect = "select k, v from " + t;
    Side(s).m_settings = {{"k", Key(1)}};
  }
  if (c.m_bRightCaseless) Side(1).m_settings["k"].cp.m_bCaseSensitive = false;
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("v"), c.m_szRecords);
  m_cmp.reset();
  for (auto& tr : m_tr) tr.reset();
  for (int s : {0, 1}) db[s]->Exec("drop table if exists " + t);
}

// One column pair's comparator call: across the sides a text and an integer
// compare as numbers; within the text side, with conversion, the texts order
// as the integers they are matched with, and as texts without it.
TEST_F(TwoSidedTest, ATextKeyComparesAsTheIntegerItIsMatchedWith) {
  tlytest::TestServer sqlite(ServerKind::SQLite);
  TLY_REQUIRE_SERVER(sqlite);
  ASSERT_TRUE(Open(sqlite, sqlite));
  const std::string l = tlytest::UniqueName("cce_l"), r = tlytest::UniqueName("cce_r");
  ASSERT_TRUE(m_db.Exec("create table " + l + " (k integer, v varchar(4))"));
  ASSERT_TRUE(m_db.Exec("create table " + r + " (k varchar(20), v varchar(4))"));
  ASSERT_TRUE(m_db.Exec("insert into " + l + " values (12, 'a'), (9, 'b')"));
  ASSERT_TRUE(m_db.Exec("insert into " + r + " values ('12', 'p'), ('9', 'q'), ('abc', 'r')"));
  Side(0).m_strSelect = "select k, v from " + l;
  Side(1).m_strSelect = "select k, v from " + r;
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("v"), "-/r b/q a/p");
  const tagColPair key(m_cmp->GetResultSetCol(0, "k"), m_cmp->GetResultSetCol(1, "k"));
  const PairCmp::DoT* across[2] = {m_cmp->GetDo(0), m_cmp->GetDo(1)};
  const PairCmp::DoT* right[2] = {m_cmp->GetDo(1), m_cmp->GetDo(1)};
  const tagColPair rightKey(key.m_aCol[1], key.m_aCol[1]);
  struct Case {
    const char* what;
    bool within, convert;
    int32_t number;
    const char *left, *right;
    int sign;
  } cases[] = {
      {"12 against '12'", false, false, 12, nullptr, "12", 0},
      {"9 against '12'", false, false, 9, nullptr, "12", -1},
      {"12 against '9'", false, false, 12, nullptr, "9", 1},
      {"'12' against '9' as integers", true, true, 0, "12", "9", 1},
      {"'12' against '9' as texts", true, false, 0, "12", "9", -1},
      {"a non-number first", true, true, 0, "abc", "1", -1},
      {"equal texts", true, true, 0, "7", "7", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const void* vals[2] = {c.within ? static_cast<const void*>(c.left) : &c.number, c.right};
    const tagCmpFlag flag(c.within ? int64_t(std::strlen(c.left)) : 4, int64_t(std::strlen(c.right)), 0, 0,
                          tagTsPrec(), false);
    const int32_t got = m_cmp->CompareColEx(c.within ? right : across, vals, flag, c.within ? rightKey : key,
                                            nullptr, c.convert);
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
  m_cmp.reset();
  for (auto& tr : m_tr) tr.reset();
  m_db.Exec("drop table if exists " + l);
  m_db.Exec("drop table if exists " + r);
}

INSTANTIATE_TEST_SUITE_P(Products, MixedKeyJoinTest, ::testing::ValuesIn(kMixedKeys),
                         [](const ::testing::TestParamInfo<MixedKeyCase>& info) { return info.param.m_szName; });

}  // namespace
