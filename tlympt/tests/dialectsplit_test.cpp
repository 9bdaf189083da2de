// Where statements end under each product's own quoting and comment rules,
// how deep blocks may nest, and scripts of every product run statement by
// statement on its server to show the boundaries are the server's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/stmtexec.h"
#include "testsupport/tlytest.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

struct DialectCase {
  const char* name;
  const DBMSTYPE& dbms;
  std::string input;
  std::vector<std::string> stmts;  // the statements that are not empty
};

template <class T>
class DialectSplit : public ::testing::Test {};
using Widths = ::testing::Types<char, ushort>;
TYPED_TEST_SUITE(DialectSplit, Widths);

TYPED_TEST(DialectSplit, QuotesAndCommentsOfEachProduct) {
  const DBMSTYPE& my = DBMSTYPE::MariaDB;
  const DBMSTYPE& pg = DBMSTYPE::Postgres;
  const DBMSTYPE& lite = DBMSTYPE::SQLite;
  const std::vector<DialectCase> cases = {
      {"mysql hash comment", my, "SELECT 1 # a; b\n; SELECT 2", {"SELECT 1 # a; b\n", "SELECT 2"}},
      {"mysql hash comment at line start", my, "# x; y\nSELECT 1; SELECT 2", {"# x; y\nSELECT 1", "SELECT 2"}},
      {"hash is no comment elsewhere", DBMSTYPE::GENERIC, "SELECT 1 # a; b", {"SELECT 1 # a", "b"}},
      {"mysql escaped quote", my, "SELECT 'it\\'s; x'; SELECT 2", {"SELECT 'it\\'s; x'", "SELECT 2"}},
      {"mysql escaped backslash before the quote", my, "SELECT 'a\\\\'; SELECT 2", {"SELECT 'a\\\\'", "SELECT 2"}},
      {"mysql escaped double quote", my, "SELECT \"a\\\"; b\"; SELECT 2", {"SELECT \"a\\\"; b\"", "SELECT 2"}},
      {"mysql backtick name with an apostrophe", my, "SELECT `it's;` FROM t; SELECT 'x'",
       {"SELECT `it's;` FROM t", "SELECT 'x'"}},
      {"mysql doubled backtick", my, "SELECT `a``;b`; SELECT 2", {"SELECT `a``;b`", "SELECT 2"}},
      {"mysql backslash is plain in a backtick name", my, "SELECT `a\\`; SELECT 2", {"SELECT `a\\`", "SELECT 2"}},
      {"mysql double dash without a blank", my, "SELECT 1--1; SELECT 2", {"SELECT 1--1", "SELECT 2"}},
      {"mysql double dash with a blank", my, "SELECT 1 -- x; y\nSELECT 2", {"SELECT 1 -- x; y\nSELECT 2"}},
      {"mysql unterminated escape", my, "SELECT 'a\\", {"SELECT 'a\\"}},
      {"backslash is plain in standard strings", pg, "SELECT 'a\\'; SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
      {"postgres E string", pg, "SELECT E'it\\'s; x'; SELECT 2", {"SELECT E'it\\'s; x'", "SELECT 2"}},
      {"postgres e string with an escaped backslash", pg, "SELECT e'\\\\'; SELECT 2",
       {"SELECT e'\\\\'", "SELECT 2"}},
      {"a name ending in e is no E string", pg, "SELECT some'x'; SELECT 2", {"SELECT some'x'", "SELECT 2"}},
      {"postgres nested comments", pg, "SELECT 1 /* a /* b; */ c; */; SELECT 2",
       {"SELECT 1 /* a /* b; */ c; */", "SELECT 2"}},
      {"comments do not nest elsewhere", DBMSTYPE::GENERIC, "SELECT 1 /* a /* b */ c; */",
       {"SELECT 1 /* a /* b */ c", "*/"}},
      {"sqlite bracket name", lite, "SELECT [a;b] FROM t; SELECT 2", {"SELECT [a;b] FROM t", "SELECT 2"}},
      {"sqlite bracket name with an apostrophe", lite, "SELECT [it's]; SELECT 2", {"SELECT [it's]", "SELECT 2"}},
      {"sqlite backtick name", lite, "SELECT `a;b`; SELECT 2", {"SELECT `a;b`", "SELECT 2"}},
      {"transact-sql doubled bracket", DBMSTYPE::SQLServer08, "SELECT [a]];b]; SELECT 2",
       {"SELECT [a]];b]", "SELECT 2"}},
      {"column named begin", lite, "CREATE TABLE t (id INTEGER, begin INTEGER, x TEXT); SELECT 1",
       {"CREATE TABLE t (id INTEGER, begin INTEGER, x TEXT)", "SELECT 1"}},
      {"begin first in the column list", DBMSTYPE::GENERIC, "CREATE TABLE t (begin INT); SELECT 1",
       {"CREATE TABLE t (begin INT)", "SELECT 1"}},
      {"begin as a selected and qualified name", pg, "SELECT begin, t.begin FROM t WHERE begin = 1; SELECT 2",
       {"SELECT begin, t.begin FROM t WHERE begin = 1", "SELECT 2"}},
      {"begin and end as columns inside a procedure", my,
       "CREATE PROCEDURE p() BEGIN INSERT INTO t (begin, end) VALUES (1, 2); END; SELECT 1",
       {"CREATE PROCEDURE p() BEGIN INSERT INTO t (begin, end) VALUES (1, 2); END", "SELECT 1"}},
      {"a block still opens after its header", my,
       "CREATE FUNCTION f() RETURNS INT BEGIN RETURN 1; END; SELECT 1",
       {"CREATE FUNCTION f() RETURNS INT BEGIN RETURN 1; END", "SELECT 1"}},
  };
  for (const auto& c : cases) {
    auto text = Txt<TypeParam>(c.input);
    EXPECT_TRUE(TokensRebuild(text)) << c.name;
    EXPECT_EQ(Statements<TypeParam>(text, c.dbms), c.stmts) << c.name;
  }
}

TYPED_TEST(DialectSplit, BeginAsOperandOrTransactionOpensNoBlock) {
  // BEGIN (and END) used as a column in a condition or a definition, and a
  // BEGIN whose semicolon stands on the next line, must not swallow the
  // statements after them; the blocks beside them must still open.
  const DBMSTYPE& my = DBMSTYPE::MariaDB;
  const DBMSTYPE& pg = DBMSTYPE::Postgres;
  const DBMSTYPE& lite = DBMSTYPE::SQLite;
  const DBMSTYPE& ms = DBMSTYPE::SQLServer08;
  const DBMSTYPE& ora = DBMSTYPE::ORACLE;
  const std::vector<DialectCase> cases = {
      {"compared with >", lite, "select a from t where begin > 1; select 2",
       {"select a from t where begin > 1", "select 2"}},
      {"compared with < and !=", pg, "select a from t where begin<1 or begin != 2; select 2",
       {"select a from t where begin<1 or begin != 2", "select 2"}},
      {"is null", my, "select a from t where begin is null; select 2",
       {"select a from t where begin is null", "select 2"}},
      {"after and, in a list", pg, "select a from t where a = 1 and begin in (1, 2); select 2",
       {"select a from t where a = 1 and begin in (1, 2)", "select 2"}},
      {"like and between", lite, "select a from t where begin like 'x%' or begin between 1 and 2; select 2",
       {"select a from t where begin like 'x%' or begin between 1 and 2", "select 2"}},
      {"right of an operator", my, "select a from t where 1 < begin + 2; select 2",
       {"select a from t where 1 < begin + 2", "select 2"}},
      {"added column", lite, "alter table t add begin int; select 2", {"alter table t add begin int", "select 2"}},
      {"ordered by", pg, "select a from t order by begin desc; select 2",
       {"select a from t order by begin desc", "select 2"}},
      {"set in an update", my, "update t set begin = 1 where end is null; select 2",
       {"update t set begin = 1 where end is null", "select 2"}},
      {"begin then semicolon on the next line", lite, "BEGIN\n;\ninsert into t values (1);\nCOMMIT;",
       {"BEGIN\n", "insert into t values (1)", "COMMIT"}},
      {"begin then a comment and the semicolon", pg, "BEGIN -- open\r\n; select 2",
       {"BEGIN -- open\r\n", "select 2"}},
      {"in a procedure: end in a condition closes nothing", my,
       "CREATE PROCEDURE p() BEGIN DELETE FROM t WHERE end > 1 AND begin IS NULL; SELECT 1; END; SELECT 2",
       {"CREATE PROCEDURE p() BEGIN DELETE FROM t WHERE end > 1 AND begin IS NULL; SELECT 1; END", "SELECT 2"}},
      // Blocks that must still open.
      {"block after a condition", ms, "IF @a = 1 BEGIN SELECT 1; SELECT 2; END; SELECT 3",
       {"IF @a = 1 BEGIN SELECT 1; SELECT 2; END", "SELECT 3"}},
      {"block after set ... on", ms, "SET NOCOUNT ON\nBEGIN SELECT 1; SELECT 2; END; SELECT 3",
       {"SET NOCOUNT ON\nBEGIN SELECT 1; SELECT 2; END", "SELECT 3"}},
      {"labelled block", my, "CREATE FUNCTION f() RETURNS INT l1: BEGIN RETURN 1; END; SELECT 3",
       {"CREATE FUNCTION f() RETURNS INT l1: BEGIN RETURN 1; END", "SELECT 3"}},
      {"oracle labelled block", ora, "<<l1>> BEGIN NULL; END;\n/\nSELECT 3 FROM dual",
       {"<<l1>> BEGIN NULL; END", "SELECT 3 FROM dual"}},
      {"not atomic block", my, "BEGIN NOT ATOMIC SELECT 1; SELECT 2; END; SELECT 3",
       {"BEGIN NOT ATOMIC SELECT 1; SELECT 2; END", "SELECT 3"}},
      {"a block with a first statement in parentheses", ms, "BEGIN (SELECT 1); SELECT 2; END; SELECT 3",
       {"BEGIN (SELECT 1); SELECT 2; END", "SELECT 3"}},
  };
  for (const auto& c : cases) {
    auto text = Txt<TypeParam>(c.input);
    EXPECT_EQ(Statements<TypeParam>(text, c.dbms), c.stmts) << c.name;
  }
}

TYPED_TEST(DialectSplit, DialectQuotesAreWholeTokens) {
  // A quoted name is one token of the quoted-name kind, and a MySQL string
  // with escapes one string token, so comparisons see them whole.
  struct TokCase {
    const DBMSTYPE& dbms;
    std::string input;
    std::string first;
    const SQLTOKEN_TYPE& kind;
  };
  const std::vector<TokCase> cases = {
      {DBMSTYPE::MariaDB, "`a``b` x", "`a``b`", SQLTOKEN_TYPE::DQ_STRING},
      {DBMSTYPE::MariaDB, "'a\\'b' x", "'a\\'b'", SQLTOKEN_TYPE::SQ_STRING},
      {DBMSTYPE::MariaDB, "# c\nx", "# c", SQLTOKEN_TYPE::LINECOMMENT},
      {DBMSTYPE::SQLite, "[a b] x", "[a b]", SQLTOKEN_TYPE::DQ_STRING},
      {DBMSTYPE::Postgres, "E'\\'' x", "E'\\''", SQLTOKEN_TYPE::SQ_STRING},
      {DBMSTYPE::Postgres, "/* /* */ */ x", "/* /* */ */", SQLTOKEN_TYPE::MULTILINECOMMENT},
  };
  for (const auto& c : cases) {
    auto text = Txt<TypeParam>(c.input);
    CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
    s.SetDialect(c.dbms);
    SQLToken<TypeParam> t;
    ASSERT_EQ(s.GetToken(t), 0) << c.input;
    EXPECT_EQ(A(t.GetString()), c.first) << c.input;
    EXPECT_TRUE(t.Is(c.kind)) << c.input;
  }
}

TYPED_TEST(DialectSplit, LeftOutCommentsStillPartTokens) {
  // SQLite statements are sent without their comments; a comment between two
  // tokens leaves a blank so that they stay apart.
  auto text = Txt<TypeParam>("SELECT 1-/**/-1 /* a; */ AS/**/x -- c; d\n;");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLStmtT<TypeParam> stmt;
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::SQLite, nullptr), 0);
  EXPECT_EQ(A(stmt.GetParsedString()), "SELECT 1- -1  AS x");
  EXPECT_EQ(CQVSQLStreamT<TypeParam>::GetDefaultFlags(DBMSTYPE::SQLite),
            sqlparse::NoLineComments | sqlparse::NoBlockComments);
}

// n blocks inside one another, each holding a statement, then text after them.
std::string NestedBlocks(size_t n, const char* open, const char* close) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += open;
  s += "x;\n";
  for (size_t i = 0; i < n; ++i) s += close;
  return s;
}

TYPED_TEST(DialectSplit, DeepNestingNeedsNoStack) {
  constexpr size_t kDepth = 50000;
  struct DeepCase {
    const DBMSTYPE& dbms;
    std::string blocks;
    std::string after;
  };
  const std::vector<DeepCase> cases = {
      {DBMSTYPE::GENERIC, NestedBlocks(kDepth, "BEGIN\n", "END;\n"), "SELECT 2"},
      {DBMSTYPE::ORACLE, "BEGIN " + NestedBlocks(kDepth, "IF a THEN ", "END IF; ") + "END;", "\n/\nSELECT 2"},
      {DBMSTYPE::ORACLE, "BEGIN " + NestedBlocks(kDepth, "FOR r IN c LOOP ", "END LOOP; ") + "END;",
       "\n/\nSELECT 2"},
  };
  for (const auto& c : cases) {
    auto text = Txt<TypeParam>(c.blocks + c.after);
    auto got = Statements<TypeParam>(text, c.dbms);
    ASSERT_EQ(got.size(), 2u);
    // The whole nest is one statement (the closing semicolon stays outside).
    std::string want = c.blocks.substr(0, c.blocks.size() - (c.dbms == DBMSTYPE::GENERIC ? 2 : 1));
    EXPECT_EQ(got[0].size(), want.size());
    EXPECT_TRUE(got[0] == want);
    EXPECT_EQ(got[1], "SELECT 2");
  }
}

// --- the same rules on the servers ------------------------------------------

using tlytest::Exec;

struct ServerScript {
  const char* name;
  std::string script;
  size_t stmts;       // statements sent
  std::string check;  // a query on the result and its answer
  std::string want;
};

std::vector<ServerScript> ScriptsFor(tlytest::ServerKind kind) {
  switch (kind) {
    case tlytest::ServerKind::SQLite:
      return {
          {"bracket and backtick names, begin column, comments holding semicolons",
           // The driver itself reads brackets as plain text (a semicolon or
           // an apostrophe inside them makes it refuse the statement), so
           // the names here hold blanks only.
           "CREATE TABLE [a b] (id INTEGER, begin INTEGER, `c d` TEXT);\n"
           "-- a comment; with a semicolon\n"
           "INSERT INTO [a b] VALUES (1, 2, 'x;y') /* trailing; comment */;\n"
           "INSERT INTO `a b` (id, begin) VALUES (2, 3) -- end; of line\n;\n"
           "SELECT 1-/**/-1;\n",
           4, "select count(*) || ':' || sum(begin) || ':' || max(\"c d\") from \"a b\"", "2:5:x;y"},
          {"trigger after a table with a begin column",
           "CREATE TABLE t (begin INTEGER, [end] INTEGER);\n"
           "CREATE TRIGGER trg AFTER INSERT ON t BEGIN UPDATE t SET [end] = new.begin + 1; END;\n"
           "INSERT INTO t (begin) VALUES (4);\n",
           3, "select [end] from t", "5"},
      };
    case tlytest::ServerKind::PostgreSQL:
      return {
          {"E strings, nested comments, begin column",
           "CREATE TABLE t (id int, begin int, \"a;b\" text);\n"
           "INSERT INTO t VALUES (1, 2, E'it\\'s; \\\\ ok');\n"
           "/* outer /* inner; */ still; comment */\n"
           "INSERT INTO t (id, begin, \"a;b\") VALUES (2, 3, 'plain\\');\n"
           "SELECT begin FROM t WHERE begin = 2;\n",
           4, "select sum(begin) || ':' || string_agg(\"a;b\", '|' order by id) from t", "5:it's; \\ ok|plain\\"},
      };
    case tlytest::ServerKind::MariaDB:
      return {
          {"hash comments, escapes, backtick names, begin column",
           "CREATE TABLE t (id INT, begin INT, `it's;` VARCHAR(50)); # a comment; with a semicolon\n"
           "INSERT INTO t VALUES (1, 2, 'it\\'s; ok'); -- dash comment; here\n"
           "INSERT INTO t (id, begin, `it's;`) VALUES (2, 3, \"dq \\\"; x\");\n"
           "SELECT 1--1;\n"
           "SELECT begin FROM t WHERE begin = 2;\n",
           5, "select concat(sum(begin), ':', group_concat(`it's;` order by id separator '|')) from t",
           "5:it's; ok|dq \"; x"},
          {"procedure whose body uses begin and end columns",
           "CREATE TABLE r (begin INT, `end` INT);\n"
           "CREATE PROCEDURE p() BEGIN INSERT INTO r (begin, `end`) VALUES (1, 2); # one; row\nEND;\n"
           "CALL p();\n",
           3, "select concat(begin, '-', `end`) from r", "1-2"},
      };
  }
  return {};
}

class DialectScriptOnServer : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(DialectScriptOnServer, StatementsEndWhereTheServerSays) {
  for (const auto& sc : ScriptsFor(GetParam())) {
    SCOPED_TRACE(sc.name);
    tlytest::TestServer server(GetParam());
    TLY_REQUIRE_SERVER(server);
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(server.ConnString()));
    CQVTr tr;
    ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
    ASSERT_EQ(tr.SetAutoCommit(true), 0);
    // A namespace of its own on the shared servers.
    std::string ns = tlytest::UniqueName("tlympt_dl_");
    if (GetParam() == tlytest::ServerKind::PostgreSQL) {
      ASSERT_TRUE(db.Exec("CREATE SCHEMA " + ns));
      ASSERT_TRUE(Exec(tr, "SET search_path TO " + ns));
      ASSERT_TRUE(db.Exec("SET search_path TO " + ns));
    } else if (GetParam() == tlytest::ServerKind::MariaDB) {
      ASSERT_TRUE(db.Exec("CREATE DATABASE " + ns));
      ASSERT_TRUE(Exec(tr, "USE " + ns));
      ASSERT_TRUE(db.Exec("USE " + ns));
    }
    for (bool wide : {false, true}) {
      std::vector<std::string> ran;
      auto run = [&](auto& stream, auto tag) {
        using T = decltype(tag);
        SQLStmtT<T> stmt;
        for (;;) {
          long rc = stream.GetNextStmt(stmt, &tr, nullptr);
          ASSERT_GE(rc, 0);
          if (!stmt.IsEmpty()) {
            std::string sql = A(stmt.GetParsedString());
            EXPECT_TRUE(Exec(tr, sql)) << sql;
            ran.push_back(sql);
          }
          if (rc == 1) break;
        }
      };
      if (wide) {
        // Run again in UTF-16 on a clean namespace: drop what the first run made.
        tlytest::OdbcConn clean;
        ASSERT_TRUE(clean.Connect(server.ConnString()));
        if (GetParam() == tlytest::ServerKind::PostgreSQL) {
          ASSERT_TRUE(clean.Exec("DROP SCHEMA " + ns + " CASCADE"));
          ASSERT_TRUE(clean.Exec("CREATE SCHEMA " + ns));
        } else if (GetParam() == tlytest::ServerKind::MariaDB) {
          ASSERT_TRUE(clean.Exec("DROP DATABASE " + ns));
          ASSERT_TRUE(clean.Exec("CREATE DATABASE " + ns));
        } else {
          tlytest::Result r;
          ASSERT_TRUE(clean.Query("select name from sqlite_master where type = 'table'", &r));
          for (const auto& row : r.rows) ASSERT_TRUE(clean.Exec("DROP TABLE \"" + *row[0] + "\""));
        }
        WString w = W(sc.script);
        CQVSQLTextW s(w.c_str(), w.size());
        run(s, ushort{});
      } else {
        CQVSQLTextA s(sc.script.c_str(), sc.script.size());
        run(s, char{});
      }
      EXPECT_EQ(ran.size(), sc.stmts) << (wide ? "UTF-16" : "8-bit");
      tlytest::Result r;
      tlytest::OdbcConn check;
      ASSERT_TRUE(check.Connect(server.ConnString()));
      if (GetParam() == tlytest::ServerKind::PostgreSQL) {
        ASSERT_TRUE(check.Exec("SET search_path TO " + ns));
      } else if (GetParam() == tlytest::ServerKind::MariaDB) {
        ASSERT_TRUE(check.Exec("USE " + ns));
      }
      ASSERT_TRUE(check.Query(sc.check, &r)) << check.LastError();
      ASSERT_FALSE(r.rows.empty());
      ASSERT_TRUE(r.rows[0][0].has_value());
      EXPECT_EQ(*r.rows[0][0], sc.want) << (wide ? "UTF-16" : "8-bit");
    }
    if (GetParam() == tlytest::ServerKind::PostgreSQL) {
      EXPECT_TRUE(db.Exec("DROP SCHEMA " + ns + " CASCADE"));
    } else if (GetParam() == tlytest::ServerKind::MariaDB) {
      EXPECT_TRUE(db.Exec("DROP DATABASE " + ns));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, DialectScriptOnServer, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
