// A where clause written for a side is tested by preparing and describing the
// side's select with it: valid text passes, invalid text fails with the
// driver's message, and text that would add a statement or break out of the
// condition is refused before anything reaches the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "tlymcob/retrieve/ostrelwheretest.h"
#include "testsupport/datafcdfixture.h"

namespace {

using tlytest::ServerKind;

TEST(WhereTestScan, OneConditionPassesAndEveryWayOutIsRefused) {
  for (const char* ok : {"id > 1", "code = 'a;b'", "code = 'it''s )'", "(a = 1) or (b = 2)", "id = 1 -- note ) ;",
                         "code = \"x;y\"", "id = 1 /* ) ; */", "a$b = 1", "code like 'a%'", "id = $1",
                         // The words of a set operation, INTO or a lock, quoted, in a comment or a subquery.
                         "code = 'union select 1'", "\"into\" = 1", "id in (select 1 union select 2)",
                         "id = 1 -- for update", "id = 1 /* into */", "format = 1", "unionized = 1",
                         "fork = 'update'"}) {
    SCOPED_TRACE(ok);
    EXPECT_EQ(COstrelWhereTest::WhyNotSingleCondition(ok), nullptr);
  }
  const struct {
    const char* text;
    const char* why;
  } refused[] = {
      {"x); delete from t; --", "a parenthesis closing the condition"},
      {"1=1; delete from t", "a second statement"},
      {"1=1) or (1=1", "a parenthesis closing the condition"},
      {"1=1 /*", "an unterminated comment"},
      {"(1=1", "an unclosed parenthesis"},
      {"code = 'open", "an unterminated quoted text"},
      // Backslash escapes on the MySQL group move where the quote ends.
      {"code = 'a\\') ; delete from t; -- '", "a parenthesis closing the condition"},
      {"code = 'a\\' ; delete from t; -- '", "a second statement"},
      // Brackets quote a name on SQLite.
      {"[a'] ; delete from t; -- '", "a second statement"},
      // "#" opens a comment on the MySQL group, a carriage return ends one elsewhere.
      {"1=1 # '\n) ; delete from t; -- '", "a parenthesis closing the condition"},
      {"1=1 -- x\r; delete from t", "a second statement"},
      // Nested comments on PostgreSQL end later than elsewhere.
      {"/* /* */ ' */ ; delete from t; -- '", "a second statement"},
      {"1=1 /*!50000 ; delete from t */", "an executable comment"},
      {"$$ ; $$ = ''", "a dollar-quoted text"},
      // More than a condition: other rows, rows written elsewhere, rows locked.
      {"id > 998 union select 5000, 'injected'", "a set operation"},
      {"1=0 UNION ALL select 7001, group_concat(name) from sqlite_master", "a set operation"},
      {"id > 1\nintersect select 1", "a set operation"},
      {"id > 1 except select 1", "a set operation"},
      {"1=1 into outfile '/tmp/x'", "an INTO clause"},
      {"id in (select id into @x from t)", "an INTO clause"},
      {"1=1 for update", "a locking clause"},
      {"1=1 FOR SHARE", "a locking clause"},
      {"1=1 for no key update", "a locking clause"},
      {"1=1 for key share", "a locking clause"},
      {"1=1 for -- x\nupdate", "a locking clause"},
      {"id in (select id from t for update)", "a locking clause"},
      {"1=1 lock in share mode", "a locking clause"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    const char* why = COstrelWhereTest::WhyNotSingleCondition(c.text);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, c.why);
  }
  EXPECT_STREQ(COstrelWhereTest::WhyNotSingleCondition(std::string("id = 1\0; delete from t", 22)),
               "a NUL character");
}

TEST(WhereTestScan, AQueryIsOneStatementWhateverItsClausesAndNothingAfterIt) {
  // A whole select keeps its own parentheses, set operations and clauses.
  for (const char* ok : {"select * from t", "select a from t union select b from u", "select (1)", "select ')' from t",
                         "select code from t where code = 'a;b' -- ; note", "select 1 /* ; */ from t",
                         "select \"x;y\" from t", "select $1 from t", "select * from t for update"}) {
    SCOPED_TRACE(ok);
    EXPECT_EQ(COstrelWhereTest::WhyNotSingleStatement(ok), nullptr);
  }
  const struct {
    const char* text;
    const char* why;
  } refused[] = {
      {"select * from t; delete from t", "a second statement"},
      // The order by is appended below the text: a trailing separator ends the select before it.
      {"select * from t;", "a second statement"},
      {"select 'a\\' ; delete from t; -- '", "a second statement"},
      {"select 1 # '\n; delete from t; -- '", "a second statement"},
      {"select 1 -- x\r; delete from t", "a second statement"},
      {"select /* /* */ ' */ ; delete from t; -- '", "a second statement"},
      {"select [a'] ; delete from t; -- '", "a second statement"},
      {"select 1 /*!50000 ; delete from t */", "an executable comment"},
      {"select $$ ; delete from t; $$", "a dollar-quoted text"},
      {"select 'open", "an unterminated quoted text"},
      {"select 1 /*", "an unterminated comment"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    const char* why = COstrelWhereTest::WhyNotSingleStatement(c.text);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, c.why);
  }
  EXPECT_STREQ(COstrelWhereTest::WhyNotSingleStatement(std::string("select 1\0; delete from t", 24)),
               "a NUL character");
}

class WhereTestTest : public cobtest::DataFcdFixture {};

TEST_P(WhereTestTest, ValidTextPassesInvalidFailsWithTheDriversMessageAndNothingRuns) {
  const std::string name = tlytest::UniqueName("cob_wtest");
  for (int s : {0, 1}) Table(s, name, "id integer primary key, code varchar(10)", {"1, 'a'", "2, 'b'"});
  if (HasFatalFailure()) return;
  fcdtest::CountingFcd* fcd = NewFcd();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    const std::string table = Quoted(s, name);
    const std::string tmpl = "Select\n" + Quoted(s, "id") + ", " + Quoted(s, "code") + "\nfrom\n" + table + "\nwhere\n";
    EXPECT_EQ(COstrelWhereTest::TestSelect(fcd, s, tmpl.substr(0, tmpl.size() - 6), "", ""), 0);
    for (const char* ok : {"id > 1", "code = 'a;b' -- note", "(id = 1) or (code like 'b%')"}) {
      SCOPED_TRACE(ok);
      EXPECT_EQ(COstrelWhereTest::TestSelect(fcd, s, tmpl, ok, "order by " + Quoted(s, "id")), 0);
    }
    {
      tlytest::HubCapture cap;
      EXPECT_EQ(COstrelWhereTest::TestSelect(fcd, s, tmpl, "no_such_column = 1", ""), -1);
      bool diag = false;
      for (const auto& r : cap.Records()) diag = diag || (r.kind == "diag" && !r.text.empty());
      EXPECT_TRUE(diag) << cap.Dump();
    }
    const std::string del = "delete from " + table;
    for (const std::string& hostile : std::vector<std::string>{"1=1); " + del + "; --", "1=1) or (1=1", "1=1 /* ) */ ; " + del,
                                       "1=1 /*", "code = 'a\\') ; " + del + "; -- '"}) {
      SCOPED_TRACE(hostile);
      tlytest::HubCapture cap;
      EXPECT_EQ(COstrelWhereTest::TestSelect(fcd, s, tmpl, hostile, ""), -1);
      EXPECT_TRUE(cap.Has("The where clause must be one condition")) << cap.Dump();
      EXPECT_EQ(tlytest::Scalar(m_side[s], "select count(*) from " + table), "2");
    }
  }
  EXPECT_EQ(COstrelWhereTest::TestSelect(nullptr, 0, "Select 1", "", ""), -1);
}

INSTANTIATE_TEST_SUITE_P(Repositories, WhereTestTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
