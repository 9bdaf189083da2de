// The table catalogue object against real servers.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "qvcom/catalog/qvsqltables.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/tests/catalog/catalogfixture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

// Gives each test one table and one view under a fresh prefix, made by the plain client and read
// back through the catalogue object on the connection m_tr. A pattern built from the prefix keeps
// other objects on the server out of the results. The base fixture opens and rolls back the
// connection and drops what was made, so this class adds only the prefix, the two objects and the
// attaching and detaching of m_tables.
class TablesServerTest : public catalogtest::CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    // A fatal failure or a skip leaves only the base SetUp, not this one; without the check
    // Connect() would run without a usable server.
    if (HasFatalFailure() || IsSkipped()) return;
    Connect();
    m_prefix = tlytest::UniqueName("tb");
    Make("table", m_prefix + "t", "(id integer)");
    // Made after the table it selects from; the base drops the last made first, so the view goes
    // before its table.
    Make("view", m_prefix + "v", "as select id from " + m_prefix + "t");
    m_tables.SetTransObject(&m_tr);
  }
  void TearDown() override {
    // Detached first, while the connection is still as the test left it; the base then rolls it
    // back.
    m_tables.ClearTransObject();
    CatalogFixture::TearDown();
  }
  // The indicator decides, as the buffer says nothing about NULL.
  std::string Text(SQLLEN ind, const char* v) { return ind == SQL_NULL_DATA ? std::string("<null>") : v; }
  std::string m_prefix;
  CQVSQLTables m_tables;
};

}  // namespace

TEST_P(TablesServerTest, ListsTablesAndViewsWithTheirTypes) {
  uint64_t rows = 0;
  int32_t count = 0;
  // Starts as true, so that the check below proves the call sets it.
  bool canceled = true;
  const std::string pattern = m_prefix + "%";
  ASSERT_EQ(m_tables.Retrieve(nullptr, nullptr, pattern.c_str(), nullptr, rows, count, canceled), 0);
  EXPECT_FALSE(canceled);
  ASSERT_EQ(rows, 2u);
  EXPECT_EQ(count, 2);
  std::map<std::string, std::string> types;
  for (uint64_t i = 0; i < m_tables.GetBaseCount(); ++i) {
    const auto* r = m_tables.GetRow(i);
    types[r->table_name] = Text(r->table_type_ind, r->table_type);
    if (GetParam() == ServerKind::PostgreSQL) { EXPECT_STREQ(r->table_schem, "public"); }
    if (GetParam() == ServerKind::MariaDB) { EXPECT_STREQ(r->table_cat, "tly"); }
  }
  EXPECT_EQ(types[m_prefix + "t"], "TABLE");
  EXPECT_EQ(types[m_prefix + "v"], "VIEW");

  // Only views; then a type that matches nothing gives 100 and keeps count -1.
  ASSERT_EQ(m_tables.Retrieve(nullptr, nullptr, pattern.c_str(), "VIEW", rows), 0);
  ASSERT_EQ(m_tables.GetBaseCount(), 1u);
  EXPECT_EQ(std::string(m_tables.GetRow(0)->table_name), m_prefix + "v");
  EXPECT_EQ(m_tables.Retrieve(nullptr, nullptr, (m_prefix + "none%").c_str(), nullptr, rows, count, canceled), 100);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(count, -1);
}

TEST_P(TablesServerTest, EnumeratesCatalogsSchemasAndTypes) {
  uint64_t rows = 0;
  std::set<std::string> seen;
  // Table types: every driver lists at least tables and views.
  ASSERT_EQ(m_tables.Retrieve("", "", "", "%", rows), 0);
  for (uint64_t i = 0; i < m_tables.GetBaseCount(); ++i) seen.insert(m_tables.GetRow(i)->table_type);
  EXPECT_TRUE(seen.count("TABLE") && seen.count("VIEW"));
  // Emptied so that the type names cannot take part in the checks that follow.
  seen.clear();
  if (GetParam() == ServerKind::MariaDB) {
    ASSERT_EQ(m_tables.Retrieve("%", "", "", "", rows), 0);
    for (uint64_t i = 0; i < m_tables.GetBaseCount(); ++i) seen.insert(m_tables.GetRow(i)->table_cat);
    EXPECT_TRUE(seen.count("tly"));
  }
  if (GetParam() == ServerKind::PostgreSQL) {
    ASSERT_EQ(m_tables.Retrieve("", "%", "", "", rows), 0);
    for (uint64_t i = 0; i < m_tables.GetBaseCount(); ++i) seen.insert(m_tables.GetRow(i)->table_schem);
    EXPECT_TRUE(seen.count("public"));
  }
}

TEST_P(TablesServerTest, AllSchemasQueryRunsItsOwnTextEachTime) {
  ASSERT_EQ(m_tables.GetAllSchemas("select 'one' union select 'two'"), 0);
  // The union has no order by, so only the number of rows is checked here, not which comes first.
  ASSERT_EQ(m_tables.GetBaseCount(), 2u);
  EXPECT_EQ(m_tables.GetRow(0)->table_name_ind, SQL_NULL_DATA);
  ASSERT_EQ(m_tables.GetAllSchemas("select 'three'"), 0);
  // One row instead of two shows that the second text was run and that the rows of the first are
  // gone.
  ASSERT_EQ(m_tables.GetBaseCount(), 1u);
  EXPECT_STREQ(m_tables.GetRow(0)->table_schem, "three");
}

INSTANTIATE_TEST_SUITE_P(Servers, TablesServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
