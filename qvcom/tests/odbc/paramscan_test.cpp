// Named parameters are found only in SQL text proper: never inside a string,
// a quoted name, a comment or a function body as each product writes them.
// A colon there is data; replacing it would silently change what is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcom/tests/bind_fixture.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

class ParamScanTest : public ServerTest {};

struct ScanCase {
  std::string templ;  // binds :a once, and must leave every ":b" alone
  std::string sql;    // what the driver is given
  std::string value;  // the first column of the result, as text
  unsigned bound = 1;
};

std::vector<ScanCase> CasesOf(ServerKind kind) {
  switch (kind) {
    case ServerKind::PostgreSQL:
      return {
          {"select $$:b$$, :a", "select $$:b$$, ?", ":b"},
          {"select $t$it's :b$t$, :a", "select $t$it's :b$t$, ?", "it's :b"},
          {"select $t$ $$ :b $$ $t$, :a", "select $t$ $$ :b $$ $t$, ?", " $$ :b $$ "},
          {"select E'\\':b', :a", "select E'\\':b', ?", "':b"},
          {"select e'x\\\\', :a", "select e'x\\\\', ?", "x\\"},
          {"select 1 /* /* :b */ :b */, :a", "select 1 /* /* :b */ :b */, ?", "1"},
          // "$" inside a name starts no body.
          {"select 3 as x$y$z, :a", "select 3 as x$y$z, ?", "3"},
          // $1 is a positional parameter of a body's own, not a tag.
          {"select length('$1'), :a", "select length('$1'), ?", "2"},
      };
    case ServerKind::MariaDB:
      return {
          {"select 1 # :b\n, :a", "select 1 # :b\n, ?", "1"},
          {"select 'it\\'s :b', :a", "select 'it\\'s :b', ?", "it's :b"},
          {"select \"x\\\":b\", :a", "select \"x\\\":b\", ?", "x\":b"},
          {"select 'x\\\\', :a", "select 'x\\\\', ?", "x\\"},
          {"select 2 as `c:b`, :a", "select 2 as `c:b`, ?", "2"},
          // "--" before anything but a blank is two minus signs here.
          {"select 5--:a, :a", "select 5--?, ?", "14", 2},
          {"select 6 -- :b\n, :a", "select 6 -- :b\n, ?", "6"},
      };
    case ServerKind::SQLite:
      return {
          {"select 'it''s :b', :a", "select 'it''s :b', ?", "it's :b"},
          {"select 4 as \"x:b\", :a", "select 4 as \"x:b\", ?", "4"},
          // No backslash escapes here.
          {"select '\\', :a", "select '\\', ?", "\\"},
      };
  }
  return {};
}

TEST_P(ParamScanTest, ColonsInsideLiteralsOfTheProductStayText) {
  int32_t a = 9;
  int64_t aInd = 4;
  NAMEDPARMATTR pa("a"), pb("b");
  pa.m_nSQLType = pb.m_nSQLType = SQL_INTEGER;
  pa.m_nCType = pb.m_nCType = SQL_C_SLONG;
  pa.m_nColumnSize = pb.m_nColumnSize = 10;
  pa.m_pValue = pb.m_pValue = &a;
  pa.m_cbBufLen = pb.m_cbBufLen = 4;
  pa.m_pInd = pb.m_pInd = &aInd;
  for (const ScanCase& c : CasesOf(GetParam())) {
    SCOPED_TRACE(c.templ);
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.DefineParm(pa);
    stmt.DefineParm(pb);
    stmt.SetSQL(c.templ.c_str());
    ASSERT_EQ(stmt.InitSQLStmt(), 0);
    EXPECT_EQ(stmt.GetSQL(), c.sql);
    EXPECT_EQ(stmt.GetBoundParameterCount(), c.bound);
    bool canceled;
    ASSERT_EQ(stmt.Execute(canceled), 0);
    ASSERT_EQ(stmt.FetchNextRow(), 0);
    char buf[64] = {0};
    SQLLEN ind = 0;
    ASSERT_TRUE(QVSqlOk(SQLGetData(stmt.GetHandle(), 1, SQL_C_CHAR, buf, sizeof buf, &ind)));
    EXPECT_EQ(std::string(buf), c.value);
    SQLINTEGER second = 0;
    ASSERT_TRUE(QVSqlOk(SQLGetData(stmt.GetHandle(), 2, SQL_C_SLONG, &second, 0, &ind)));
    EXPECT_EQ(second, 9);
    stmt.ClearTransObject();
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ParamScanTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
