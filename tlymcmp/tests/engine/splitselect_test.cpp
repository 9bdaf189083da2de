// A side whose select is the user's own, on SQLite and PostgreSQL: read in
// two parts wherever the select reads its table's own rows (named columns,
// aliases, a where clause, also one that ends in a comment or holds a
// subquery), and then compared as the same select read whole; any other
// select (distinct rows, aggregates, expressions, a clause after the where
// condition, a second statement, a comment left open) read whole, with the
// reason logged at the diagnostic level. A MariaDB side is always read on
// one connection (it has no mark of the committed state both parts would
// have to share), and says so.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

using tlytest::ServerKind;

constexpr int kOwnSelectRows = 3000;

// Every {t} of the text replaced by the table's name; on MariaDB a quoted
// name's double quotes become its backquotes.
std::string OnSideTable(std::string text, const std::string& table, ServerKind kind) {
  auto replace = [&](const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replace("{t}", table);
  if (kind == ServerKind::MariaDB) {
    replace("\"we\"\"ird; --\"", "`we\"ird; --`");
    replace("\"a\"", "`a`");
    for (const char* word : {"order", "from", "where"})
      replace("\"" + std::string(word) + "\"", "`" + std::string(word) + "`");
  }
  return text;
}

class SplitSelectTest : public datacmp::DataCmpTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Two parts a side, the sides read in parts counted.
    m_runs = std::make_unique<datacmp::SplitReadRuns>("own select", 2);
    // Two databases on SQLite (a file each); one server database on
    // PostgreSQL, with a table per side.
    for (int s : {0, 1})
      if (s == 0 || GetParam() == ServerKind::SQLite) m_server[s] = std::make_unique<tlytest::TestServer>(GetParam());
    tlytest::TestServer& right = m_server[1] ? *m_server[1] : *m_server[0];
    TLY_REQUIRE_SERVER(*m_server[0]);
    ASSERT_TRUE(Open(*m_server[0], right));
    const std::string name = tlytest::UniqueName("ss");
    const std::string rows = std::to_string(kOwnSelectRows);
    const std::string fill =
        GetParam() == ServerKind::MariaDB
            ? "select seq, concat('v', seq), seq / 3.0, concat('it''s ', seq) from seq_1_to_" + rows
            : "with recursive g(x) as (select 1 union all select x + 1 from g where x < " + rows +
                  ") select x, 'v' || x, x / 3.0, 'it''s ' || x from g";
    for (int s : {0, 1}) {
      m_table[s] = name + (s ? "_r" : "_l");
      // "order": a column named as a keyword.
      ASSERT_TRUE(m_db[s].Exec(On(s, "create table {t} (id integer primary key, a varchar(20), "
                                     "b double precision, \"we\"\"ird; --\" text, \"order\" varchar(5) default 'o')")))
          << m_db[s].LastError();
      ASSERT_TRUE(m_db[s].Exec(On(s, "insert into {t} (id, a, b, \"we\"\"ird; --\") ") + fill)) << m_db[s].LastError();
    }
    // The right side differs in both halves, lacks a row of each and has two of its own.
    for (const std::string& sql :
         {"update {t} set a = 'changed' where id in (2, 1400, 2999)", "update {t} set b = -1 where id = 1600",
          "delete from {t} where id in (10, 2990)", "insert into {t} (id, a, b) values (5000, 'x', 1), (-1, 'y', 2)"})
      ASSERT_TRUE(m_db[1].Exec(On(1, sql))) << sql << ": " << m_db[1].LastError();
  }
  void TearDown() override {
    datacmp::LetGo(m_cmp.get());
    m_cmp.reset();
    m_runs.reset();
    for (int s : {0, 1})
      if (!m_table[s].empty()) m_db[s].Exec("drop table if exists " + m_table[s]);
    DataCmpTest::TearDown();
  }

  std::string On(int s, const std::string& text) const { return OnSideTable(text, m_table[s], GetParam()); }

  // Every result by its key's texts and difference count, the counters, and
  // each side's rows.
  std::string Outcome() {
    std::string out = Records("id") + " |difs";
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i)
      out += " " + std::to_string(m_cmp->GetCmpResult(i)->m_nDifCount);
    for (int s : {0, 1})
      out += " |new" + std::to_string(s) + "=" + std::to_string(m_cmp->GetRowNewCount(s)) + " rows" +
             std::to_string(s) + "=" + std::to_string(Side(s).GetBaseCount());
    return out + " |dif=" + std::to_string(m_cmp->GetRowSameDifCount(0));
  }

  // The comparison of the select (both sides, {t} each side's table) with
  // every side allowed to be split; the number of sides read in parts.
  int32_t Compare(const std::string& select, int& parts) {
    datacmp::LetGo(m_cmp.get());
    UseCmp(std::make_unique<datacmp::DataCmp>());
    m_cmp->SetNotifyWindow(&m_window);
    for (int s : {0, 1}) {
      auto described = Describe(s, On(s, select), m_table[s], {{"id", 1}});
      EXPECT_TRUE(described);
      if (!described) return -9999;
    }
    m_runs->m_nParts = 0;
    const int32_t rc = datacmp::RunOnThread(*m_cmp, m_runs->Node(), m_window, 0);
    parts = m_runs->m_nParts;
    return rc;
  }

  std::unique_ptr<datacmp::SplitReadRuns> m_runs;
  std::unique_ptr<tlytest::TestServer> m_server[2];
  std::string m_table[2];
  cmptest::NoticeOwner m_owner;
  datacmp::AckWindow m_window;
};

struct OwnSelectCase {
  const char* what;
  std::string select;  // {t}: the side's table
  // Empty: read in two parts; else each side is read whole with this reason.
  std::string whole;
  bool sqliteOnly = false;
  bool postgresOnly = false;
};

TEST_P(SplitSelectTest, AnOwnSelectIsSplitWhereItAllowsAndComparesAsTheWholeReadDoes) {
  const std::string list = "select list holds more than the table's columns";
  const std::vector<OwnSelectCase> cases = {
      {"every column", "select * from {t}", ""},
      {"named columns", "select id, a, b, \"we\"\"ird; --\" from {t}", ""},
      {"qualified, quoted and aliased names", "select {t}.id, \"a\", b as bb, \"we\"\"ird; --\" w from {t}", ""},
      {"keywords in capitals over several lines", "SELECT\n\tid ,a\nFROM {t}\nWHERE id > 5", ""},
      // The part's condition is added after a line end and the condition in
      // parentheses: with neither, the comment would swallow it, or the or
      // would read the first rows in both parts.
      {"a where clause ending in a line comment", "select id, a from {t} where id < 100 or id > 2900 -- ends", ""},
      {"a where clause ending in a block comment", "select id, a from {t} where (id < 100) or b > 900 /* x */",
       ""},
      {"a subquery with its own order by and limit",
       "select id, a from {t} where id in (select id from {t} where id % 3 = 0 order by id limit 2000)", ""},
      {"quotes, a semicolon and comment marks inside a string",
       "select id, a from {t} where a <> 'it''s; -- /* not a comment' or a is null", ""},
      // An or of the user's and the part's bound, unparenthesised, would read
      // the rows of the first branch in both parts.
      {"quoted names that read as keywords, and an or",
       "select id, \"order\" as \"from\", a \"where\" from {t} where \"order\" = 'o' and id < 100 or id > 2900", ""},
      {"a from, a where and a semicolon inside strings",
       "select id, a from {t} where a <> 'x from {t} where id > 1; --' and id < 200 or a in ('v2999', ' from ')", ""},
      {"a backslash-escaped quote before a from in a string",
       "select id, a from {t} where a <> E'it\\'s from {t} -- ' and id < 30 or id > 2980", "", false, true},
      {"a from inside a string of the select list", "select id, ' from {t}' as a from {t}", list},
      {"distinct rows", "select distinct id, a from {t}", "distinct rows"},
      {"an aggregate", "select max(id) as id from {t}", list},
      {"an expression", "select id, a || 'x' as a from {t}", list},
      {"a value that reads like a name", "select id, current_date as a from {t}", list},
      {"a trailing semicolon", "select id, a from {t};", "statement separator"},
      {"an order by after the where clause", "select id, a from {t} where id > 0 order by id", "(order)"},
      {"a limit after the table", "select id, a from {t} limit 5000", "more than a where clause (limit)"},
      {"a limit after the where clause", "select id, a from {t} where id > 0 limit 5000", "(limit)"},
      {"a union", "select id, a from {t} where id < 10 union select id, a from {t}", "(union)"},
      {"a group by", "select id, a from {t} group by id, a", "more than a where clause (group)"},
      {"a table alias", "select x.id, x.a from {t} x", "another table"},
      {"another table joined", "select {t}.id, {t}.a from {t} join {t} as o on o.id = {t}.id",
       "more than a where clause (join)"},
      {"a subquery in the from clause", "select id, a from (select * from {t}) q", "does not read its table"},
      {"a column named as the row id", "select id, a as rowid from {t}", "name of the row id"},
      // Both parts' conditions would end inside the comment, and each part
      // would read every row.
      {"a block comment left open", "select id, a from {t} /* open", "comment or a quote open", true},
      {"a dollar-quoted text", "select id, a from {t} where a <> $$x$$", "dollar sign", false, true},
  };
  // The counters some cases must end with (the right side's changes seen
  // through the select); MariaDB runs only these cases.
  const std::map<std::string, std::string> counts = {
      {"every column", "|new0=2 rows0=3000 |new1=2 rows1=3000 |dif=4"},
      {"named columns", "|new0=2 rows0=3000 |new1=2 rows1=3000 |dif=4"},
      {"keywords in capitals over several lines", "|new0=2 rows0=2995 |new1=1 rows1=2994 |dif=2"},
      {"quoted names that read as keywords, and an or", "|new0=2 rows0=199 |new1=2 rows1=199 |dif=2"},
  };
  CDOstrelCmpDyn::SetSplitReadRows(1);
  const bool mariadb = GetParam() == ServerKind::MariaDB;
  for (const OwnSelectCase& c : cases) {
    if ((c.sqliteOnly && GetParam() != ServerKind::SQLite) ||
        (c.postgresOnly && GetParam() != ServerKind::PostgreSQL) || (mariadb && !counts.count(c.what)))
      continue;
    SCOPED_TRACE(std::string(c.what) + ": " + c.select);
    tlytest::HubCapture log;
    int parts = -1;
    CDOstrelCmpDyn::SetSplitReadRows(1);
    ASSERT_EQ(Compare(c.select, parts), 0) << log.Dump();
    const std::string split = Outcome();
    if (auto want = counts.find(c.what); want != counts.end())
      EXPECT_NE(split.find(want->second), std::string::npos) << split;
    const std::string reason = "is read on one connection: ";
    const std::string whole = mariadb ? ") is read on one connection only" : c.whole;
    if (whole.empty()) {
      EXPECT_EQ(parts, 2);
      EXPECT_FALSE(log.Has(reason)) << log.Dump();
    } else {
      EXPECT_EQ(parts, 0);
      for (const char* side : {"The left side of 'own select'", "The right side of 'own select'"}) {
        bool told = false;
        for (const tlytest::LogRecord& r : log.Records())
          told |= r.level->Is(LOGTYPE::DIAG) && r.text.find(side) == 0 && r.text.find(reason) != std::string::npos &&
                  r.text.find(whole) != std::string::npos;
        EXPECT_TRUE(told) << side << "\n" << log.Dump();
      }
    }
    CDOstrelCmpDyn::SetSplitReadRows(UINT64_MAX);
    log.Clear();
    ASSERT_EQ(Compare(c.select, parts), 0) << log.Dump();
    EXPECT_EQ(parts, 0);
    EXPECT_EQ(split, Outcome());
  }
}

// A side too small to be worth a second connection says so too (MariaDB
// names its product first).
TEST_P(SplitSelectTest, ASideCountedBelowTheSplitSizeSaysWhyItIsReadWhole) {
  CDOstrelCmpDyn::SetSplitReadRows(1000000);
  tlytest::HubCapture log;
  int parts = -1;
  ASSERT_EQ(Compare("select id, a from {t}", parts), 0) << log.Dump();
  EXPECT_EQ(parts, 0);
  EXPECT_TRUE(log.Has(GetParam() == ServerKind::MariaDB ? "is read on one connection only" : "fewer than 1000000"))
      << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Products, SplitSelectTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// A side is read in as many parts as the processors the process may run on
// allow: bound to one processor, even on a large machine, in two; a number
// set is kept; a PostgreSQL side's default is two at most.
TEST(SplitParts, FollowTheProcessorsTheProcessMayRunOn) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &saved)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const size_t bound = CDOstrelCmpDyn::GetSplitParts();
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(bound, 2u);
  const size_t all = CDOstrelCmpDyn::GetSplitParts();
  EXPECT_GE(all, 2u);
  EXPECT_LE(all, 4u);
  EXPECT_EQ(all, std::max<size_t>(2, std::min<size_t>(4, static_cast<size_t>(CPU_COUNT(&saved)) / 4)));
  // A PostgreSQL side is read in two at most; an SQLite side as the processors allow.
  EXPECT_EQ(CDOstrelCmpDyn::GetSplitParts(DBMSTYPE::Postgres), 2u);
  EXPECT_EQ(CDOstrelCmpDyn::GetSplitParts(DBMSTYPE::SQLite), all);
  CDOstrelCmpDyn::SetSplitParts(3);
  EXPECT_EQ(CDOstrelCmpDyn::GetSplitParts(), 3u);
  EXPECT_EQ(CDOstrelCmpDyn::GetSplitParts(DBMSTYPE::Postgres), 3u);
  CDOstrelCmpDyn::SetSplitParts(0);
}

}  // namespace
