// The test databases themselves: each one is reached through unixODBC, keeps
// non-ASCII text intact both ways, and is the product it claims to be.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/tlytest.h"

namespace {

using tlytest::OdbcConn;
using tlytest::Result;
using tlytest::ServerKind;
using tlytest::TestServer;

class HarnessTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_db.Connect(m_server->ConnString()));
  }
  // A table of this test's own, dropped at the end.
  std::string Table(const char* prefix, const std::string& columns) {
    std::string name = tlytest::UniqueName(prefix);
    EXPECT_TRUE(m_db.Exec("CREATE TABLE " + name + " (" + columns + ")"));
    m_tables.push_back(name);
    return name;
  }
  void TearDown() override {
    for (const std::string& t : m_tables) EXPECT_TRUE(m_db.Exec("DROP TABLE " + t));
  }
  std::unique_ptr<TestServer> m_server;
  OdbcConn m_db;
  std::vector<std::string> m_tables;
};

// Latin accents, a typographic dash and CJK: text every one of the drivers
// carries both ways.
const std::string kText = "Grüße, Ørsted — 日本語";

std::string LongText(const std::string& head, size_t count, const char* every, const char* other, size_t period) {
  std::string text = head;
  for (size_t i = 0; i < count; ++i) text += i % period == 0 ? every : other;
  return text;
}

TEST_P(HarnessTest, ReportsItsOwnProductName) {
  EXPECT_EQ(m_db.InfoText(SQL_DBMS_NAME), m_server->Name()) << m_db.LastError();
  EXPECT_FALSE(m_db.InfoText(SQL_DBMS_VER).empty()) << m_db.LastError();
}

TEST_P(HarnessTest, RoundTripsNonAsciiTextAndNull) {
  const std::string table = Table("harness", "id INTEGER NOT NULL PRIMARY KEY, txt VARCHAR(100), note VARCHAR(20)");
  ASSERT_TRUE(m_db.Exec("INSERT INTO " + table + " (id, txt, note) VALUES (1, '" + kText + "', NULL)"));
  ASSERT_TRUE(m_db.Exec("INSERT INTO " + table + " (id, txt, note) VALUES (2, '', 'x')"));

  Result res;
  ASSERT_TRUE(m_db.Query("SELECT id, txt, note FROM " + table + " ORDER BY id", &res));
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
  ASSERT_TRUE(m_db.Query("SELECT " + lengthFn + "(txt) FROM " + table + " WHERE id = 1", &res));
  ASSERT_EQ(res.rows.size(), 1u);
  EXPECT_EQ(res.rows[0][0], "19");
}

// Texts that come back whole. The helper reads 1023 units at a time, so long
// ones take several reads. Characters outside the BMP (surrogate pairs in
// UTF-16) only where the driver takes UTF-16 itself: for SQLite the driver
// manager converts through UCS-2, which has no surrogate pairs.
TEST_P(HarnessTest, TextComesBackWhole) {
  const struct {
    const char* what;
    const char* type;
    std::string text;
    bool outsideTheBmp;
  } cases[] = {
      {"longer than one read", "TEXT", LongText(std::string(1022, 'a'), 3000, "日", "é", 7), false},
      {"outside the BMP", "VARCHAR(40)", "ab \xF0\x9F\x98\x80 — \xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB6 日", true},
      // The pair after 1022 units is split between the first read and the second.
      {"a surrogate pair split between reads", "TEXT",
       LongText(std::string(1022, 'a'), 600, "\xF0\x9F\x98\x80", "ü", 3), true},
  };
  for (const auto& c : cases) {
    if (c.outsideTheBmp && GetParam() == ServerKind::SQLite) continue;
    SCOPED_TRACE(c.what);
    const std::string table = Table("harness_text", std::string("id INTEGER NOT NULL PRIMARY KEY, txt ") + c.type);
    ASSERT_TRUE(m_db.Exec("INSERT INTO " + table + " (id, txt) VALUES (1, '" + c.text + "')"));
    Result res;
    ASSERT_TRUE(m_db.Query("SELECT txt FROM " + table, &res));
    ASSERT_EQ(res.rows.size(), 1u);
    EXPECT_EQ(res.rows[0][0], c.text);
  }
}

TEST_P(HarnessTest, ReportsTheDriversErrorText) {
  const std::string missing = tlytest::UniqueName("missing");
  const ::testing::AssertionResult r = m_db.Exec("SELECT * FROM " + missing);
  EXPECT_FALSE(r);
  EXPECT_NE(m_db.LastError().find(missing), std::string::npos) << m_db.LastError();
  EXPECT_NE(m_db.LastError().find('['), std::string::npos) << "no SQLSTATE in: " << m_db.LastError();
}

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
