// SQL literals read back by the databases they are written for, through ODBC.
#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/values/qvgettext.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

namespace {

// The bytes of the one value that `SELECT <literal>` returns.
bool Select(tlytest::OdbcConn& odbc, const std::string& literal, std::string& value) {
  tlytest::Cell cell;
  value.clear();
  if (!odbc.QueryBytes("SELECT " + literal, &cell) || !cell) return false;
  value = *cell;
  return true;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> v = {
      "O'Brien", "''", "back\\slash", "\\'", "end\\", "\\\\'; DROP TABLE x; --", "caf\xC3\xA9 \xF0\x9F\x98\x80",
      "line\nbreak\r\n", "percent % and _",
  };
  return v;
}

std::string Literal(const std::string& text, uint32_t flags, int32_t& rc) {
  GETTEXT gt(16384, 0);
  gt.SetBuf(text.data(), static_cast<SQLLEN>(text.size()));
  std::ostringstream os;
  rc = gt.WriteSQLLiteral(os, "'", "'", flags);
  return os.str();
}

}  // namespace

TEST(SqlLiteralReadBack, SQLite) {
  tlytest::TempSqlite db;
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(db.ConnString()));
  for (const auto& text : Texts()) {
    int32_t rc = 0;
    std::string lit = Literal(text, 0, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(Select(odbc, lit, back)) << lit << ": " << odbc.LastError();
    EXPECT_EQ(back, text) << lit;
  }
  // A zero character cannot stand in a plain literal: refused, not cut short.
  tlytest::HubCapture log;
  int32_t rc = 0;
  EXPECT_EQ(Literal(std::string("a\0b", 3), 0, rc), "");
  EXPECT_EQ(rc, -1);
}

TEST(SqlLiteralReadBack, MariaDB) {
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  std::vector<std::string> texts = Texts();
  texts.push_back(std::string("nul\0inside", 10));
  for (const auto& text : texts) {
    int32_t rc = 0;
    std::string lit = Literal(text, GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(Select(odbc, lit, back)) << lit << ": " << odbc.LastError();
    EXPECT_EQ(back, text) << lit;
  }
  // Without the escape a backslash changes the value (or breaks the literal).
  int32_t rc = 0;
  std::string back;
  bool ok = Select(odbc, Literal("back\\slash", 0, rc), back);
  EXPECT_FALSE(ok && back == "back\\slash");
}
