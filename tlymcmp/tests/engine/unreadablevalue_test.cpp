// A value the comparison reads as the type of the value it is compared with:
// number text in every form a product writes (exponents included) compares
// by value; a text that really is no number counts its row as different and
// the comparison ends with an error that names the column, never as a
// silent success, its results kept.
#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

struct UnreadableCase {
  const char* m_szName;
  ServerKind m_left, m_right;
  const char* m_szLeftType;
  const char* m_szRightType;
  const char* m_szLeftValue;
  const char* m_szRightValue;
  bool m_bSame;      // the row compares equal
  bool m_bReadable;  // every value could be read: the comparison succeeds
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.m_szName; }

const UnreadableCase kCases[] = {
    {"ExponentTextAgainstDecimal", ServerKind::PostgreSQL, ServerKind::MariaDB, "varchar(30)", "decimal(20,2)",
     "'-1.85e+15'", "-1850000000000000.00", true, true},
    {"ExponentTextAgainstDouble", ServerKind::SQLite, ServerKind::PostgreSQL, "varchar(30)", "double precision",
     "'2.5E-3'", "0.0025", true, true},
    {"SignedTextAgainstInteger", ServerKind::MariaDB, ServerKind::PostgreSQL, "varchar(30)", "integer", "'+7'", "7",
     true, true},
    {"ExponentTextThatDiffers", ServerKind::PostgreSQL, ServerKind::MariaDB, "varchar(30)", "decimal(20,2)",
     "'1e3'", "999.99", false, true},
    {"NoNumberAgainstDecimal", ServerKind::PostgreSQL, ServerKind::MariaDB, "varchar(30)", "decimal(20,2)", "'n/a'",
     "5.00", false, false},
    {"NoNumberAgainstInteger", ServerKind::SQLite, ServerKind::MariaDB, "varchar(30)", "integer", "'1,5,7'", "157",
     false, false},
};

class UnreadableValueTest : public DataCmpTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValueTest, ReadsEveryNumberFormAndFailsOnNoNumber) {
  const UnreadableCase& c = GetParam();
  tlytest::TestServer left(c.m_left), right(c.m_right);
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const std::string t = tlytest::UniqueName("urv");
  const char* types[2] = {c.m_szLeftType, c.m_szRightType};
  const char* values[2] = {c.m_szLeftValue, c.m_szRightValue};
  for (int s : {0, 1}) {
    m_db[s].Exec("drop table if exists " + t);
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, v " + types[s] + ")")) << m_db[s].LastError();
    ASSERT_TRUE(m_db[s].Exec("insert into " + t + " values (1, " + values[s] + ")")) << m_db[s].LastError();
    ASSERT_TRUE(Describe(s, "select id, v from " + t, t, {{"id", 1}}));
  }
  tlytest::HubCapture log;
  const int32_t rc = m_cmp->Retrieve(nullptr, 0);
  // The results stay whatever the outcome.
  EXPECT_EQ(m_cmp->GetItemCountBase(), 1u);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(c.m_bSame ? 1 : 0), 1);
  const bool told = log.Has("value comparisons failed");
  if (c.m_bReadable) {
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(told);
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(told);
    EXPECT_TRUE(log.Has("(the first in column v)"));
  }
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Products, UnreadableValueTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.m_szName; });

}  // namespace
