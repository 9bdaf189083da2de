// The test databases themselves: each one is reached through unixODBC, keeps
// non-ASCII text intact both ways, and is the product it claims to be.
#include <string>

#include <gtest/gtest.h>

#include "testsupport/tlytest.h"

namespace {

using tlytest::OdbcConn;
using tlytest::Result;
using tlytest::ServerKind;
using tlytest::TestServer;

class HarnessTest : public ::testing::TestWithParam<ServerKind> {};

// Latin accents, a typographic dash and CJK: text every one of the drivers
// carries both ways.
const std::string kText = "Grüße, Ørsted — 日本語";
// A character outside the BMP (a surrogate pair in UTF-16) among others.
const std::string kAstralText = "ab \xF0\x9F\x98\x80 — \xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB6 日";

TEST_P(HarnessTest, ReportsItsOwnProductName) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  EXPECT_EQ(db.InfoText(SQL_DBMS_NAME), server.Name()) << db.LastError();
  EXPECT_FALSE(db.InfoText(SQL_DBMS_VER).empty()) << db.LastError();
}

TEST_P(HarnessTest, RoundTripsNonAsciiTextAndNull) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  const std::string table = tlytest::UniqueName("harness");
  ASSERT_TRUE(db.Exec("CREATE TABLE " + table + " (id INTEGER NOT NULL PRIMARY KEY, txt VARCHAR(100), note VARCHAR(20))"));
  ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (id, txt, note) VALUES (1, '" + kText + "', NULL)"));
  ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (id, txt, note) VALUES (2, '', 'x')"));

  Result res;
  ASSERT_TRUE(db.Query("SELECT id, txt, note FROM " + table + " ORDER BY id", &res));
  EXPECT_EQ(res.columns, (std::vector<std::string>{"id", "txt", "note"}));
  ASSERT_EQ(res.rows.size(), 2u);
  EXPECT_EQ(res.rows[0][0], "1");
  EXPECT_EQ(res.rows[0][1], kText);
  EXPECT_EQ(res.rows[0][2], std::nullopt);
  // An empty string is a value, not NULL.
  EXPECT_EQ(res.rows[1][1], "");
  EXPECT_EQ(res.rows[1][2], "x");

  // The server stored characters, not bytes or mangled replacements.
  const std::string lengthFn = GetParam() == ServerKind::MariaDB ? "CHAR_LENGTH" : "LENGTH";
  ASSERT_TRUE(db.Query("SELECT " + lengthFn + "(txt) FROM " + table + " WHERE id = 1", &res));
  ASSERT_EQ(res.rows.size(), 1u);
  EXPECT_EQ(res.rows[0][0], "19");

  EXPECT_TRUE(db.Exec("DROP TABLE " + table));
}

// Values longer than one read of the helper come back whole.
TEST_P(HarnessTest, FetchesLongValuesWhole) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  const std::string table = tlytest::UniqueName("harness_long");
  ASSERT_TRUE(db.Exec("CREATE TABLE " + table + " (id INTEGER NOT NULL PRIMARY KEY, txt TEXT)"));
  std::string text;
  for (int i = 0; i < 1022; ++i) text += 'a';
  for (int i = 0; i < 3000; ++i) text += (i % 7 == 0) ? "日" : "é";
  ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (id, txt) VALUES (1, '" + text + "')"));
  Result res;
  ASSERT_TRUE(db.Query("SELECT txt FROM " + table, &res));
  ASSERT_EQ(res.rows.size(), 1u);
  EXPECT_EQ(res.rows[0][0], text);
  EXPECT_TRUE(db.Exec("DROP TABLE " + table));
}

TEST_P(HarnessTest, ReportsTheDriversErrorText) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  const std::string missing = tlytest::UniqueName("missing");
  const ::testing::AssertionResult r = db.Exec("SELECT * FROM " + missing);
  EXPECT_FALSE(r);
  EXPECT_NE(db.LastError().find(missing), std::string::npos) << db.LastError();
  EXPECT_NE(db.LastError().find('['), std::string::npos) << "no SQLSTATE in: " << db.LastError();
}

// Only servers whose drivers take UTF-16 themselves: for SQLite the driver
// manager converts through UCS-2, which has no surrogate pairs.
class HarnessWideTest : public ::testing::TestWithParam<ServerKind> {};

TEST_P(HarnessWideTest, RoundTripsCharactersOutsideTheBmp) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  const std::string table = tlytest::UniqueName("harness_astral");
  ASSERT_TRUE(db.Exec("CREATE TABLE " + table + " (id INTEGER NOT NULL PRIMARY KEY, txt VARCHAR(40))"));
  ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (id, txt) VALUES (1, '" + kAstralText + "')"));
  Result res;
  ASSERT_TRUE(db.Query("SELECT txt FROM " + table, &res));
  ASSERT_EQ(res.rows.size(), 1u);
  EXPECT_EQ(res.rows[0][0], kAstralText);
  EXPECT_TRUE(db.Exec("DROP TABLE " + table));
}

// The helper reads 1023 units at a time: the pair after 1022 units is split
// between the first read and the second.
TEST_P(HarnessWideTest, JoinsASurrogatePairSplitBetweenReads) {
  TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  const std::string table = tlytest::UniqueName("harness_split");
  ASSERT_TRUE(db.Exec("CREATE TABLE " + table + " (id INTEGER NOT NULL PRIMARY KEY, txt TEXT)"));
  std::string text(1022, 'a');
  for (int i = 0; i < 600; ++i) text += (i % 3 == 0) ? "\xF0\x9F\x98\x80" : "ü";
  ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (id, txt) VALUES (1, '" + text + "')"));
  Result res;
  ASSERT_TRUE(db.Query("SELECT txt FROM " + table, &res));
  ASSERT_EQ(res.rows.size(), 1u);
  EXPECT_EQ(res.rows[0][0], text);
  EXPECT_TRUE(db.Exec("DROP TABLE " + table));
}

INSTANTIATE_TEST_SUITE_P(Servers, HarnessWideTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

INSTANTIATE_TEST_SUITE_P(Servers, HarnessTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST(HarnessConnect, BadConnectionStringFailsWithoutShowingThePassword) {
  OdbcConn db;
  const ::testing::AssertionResult r = db.Connect("Driver=NoSuchDriver;Pwd=secret123");
  EXPECT_FALSE(r);
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(db.LastError().find("secret123"), std::string::npos) << db.LastError();
  EXPECT_FALSE(db.Exec("SELECT 1"));
}

}  // namespace
