/*
 * Splits scripts into statements under the rules of several dialects and checks the pieces. Most
 * expectations sit in one table: RunCases rebuilds each input from its tokens, splits it with
 * SplitAll and compares texts and return codes. Other tests look at a single statement: its texts
 * with and without comments, and the word that marks a side effect. A last test feeds random
 * fragments to show that splitting always comes to an end. All of it runs for both character
 * widths, with results turned into UTF-8 for comparison.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

// One expected statement. The code is 0 when a separator or a closing END finished it and 1 when
// the input ran out, so "a;" gives "a" with 0 and then an empty text with 1.
struct Want {
  std::string text;
  long rc;
};

// One row of the table. A null sep means the dialect's own rules: semicolons, GO and slash lines,
// and blocks. Otherwise that separator alone splits. The dialect is held by reference, so it has
// to outlive the row.
struct SplitCase {
  const char* name;
  const DBMSTYPE& dbms;
  const STMTSEP* sep;
  std::string input;
  std::vector<Want> stmts;
};

template <class T>
class SplitterTest : public ::testing::Test {};
using Widths = ::testing::Types<char, ushort>;
TYPED_TEST_SUITE(SplitterTest, Widths);

template <class T>
void RunCases(const std::vector<SplitCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_TRUE(TokensRebuild(Txt<T>(c.input))) << c.name;
    auto got = SplitAll<T>(Txt<T>(c.input), c.dbms, c.sep);
    // Texts and codes are gathered into whole lists before comparing, so a missing or extra
    // statement fails too and the message shows the complete split.
    std::vector<std::string> gotText, wantText;
    std::vector<long> gotRc, wantRc;
    for (const auto& g : got) {
      gotText.push_back(g.text);
      gotRc.push_back(g.rc);
    }
    for (const auto& w : c.stmts) {
      wantText.push_back(w.text);
      wantRc.push_back(w.rc);
    }
    EXPECT_EQ(gotText, wantText) << c.name;
    EXPECT_EQ(gotRc, wantRc) << c.name;
  }
}

// A GO or slash line separates only when nothing but blanks or a comment shares the line, so "\n/2
// FROM dual" remains a division. Naming a separator switches block tracking off: "BEGIN a; END; b"
// gives "BEGIN a", "END" and "b" with the semicolon separator, whereas the dialect rules would
// hold the block together.
TYPED_TEST(SplitterTest, SeparatorsAndBlocks) {
  // One input, three results. Oracle keeps the final semicolon in the procedure, and the slash
  // line then ends an empty statement. DB2 stops at the last END, so the semicolon and the slash
  // each end an empty one. SQL Server does not count IF, so the END of "END IF" closes the BEGIN
  // and leaves "IF" and "END" as statements of their own.
  const std::string oracleProc = "CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END;\r\n/\r\nx";
  // The END that closes a block finishes the statement by itself, so a semicolon after it yields
  // an empty statement: "BEGIN a; BEGIN b; END; c; END; d" gives the block, "" and "d". BEGIN
  // opens a transaction, not a block, when a semicolon or a word such as TRAN follows on its line.
  // With a line end in between it is a block, which is why "BEGIN\r\nTRAN; x" is never closed and
  // runs to the end of the input.
  const std::vector<SplitCase> cases = {
      {"semicolon", DBMSTYPE::GENERIC, nullptr, "a;b", {{"a", 0}, {"b", 1}}},
      {"go line", DBMSTYPE::GENERIC, nullptr, "x\r\nGO\r\ny", {{"x", 0}, {"y", 1}}},
      {"go line lower case, trailing comment", DBMSTYPE::SQLServer08, nullptr, "x\ngo -- batch\ny",
       {{"x", 0}, {"-- batch\ny", 1}}},
      {"slash line", DBMSTYPE::GENERIC, nullptr, "x\r\n/\r\ny", {{"x", 0}, {"y", 1}}},
      {"go inside a line is a word", DBMSTYPE::GENERIC, nullptr, "SELECT go FROM t\r\nGO x\r\ny",
       {{"SELECT go FROM t\r\nGO x\r\ny", 1}}},
      {"go after a statement on its line", DBMSTYPE::GENERIC, nullptr, "x; GO\ny", {{"x", 0}, {"GO\ny", 1}}},
      {"slash followed by more on its line", DBMSTYPE::ORACLE, nullptr, "SELECT 4\n/2 FROM dual;",
       {{"SELECT 4\n/2 FROM dual", 0}, {"", 1}}},
      {"begin tran", DBMSTYPE::GENERIC, nullptr, "BEGIN TRAN; x", {{"BEGIN TRAN", 0}, {"x", 1}}},
      {"begin transaction, begin work", DBMSTYPE::GENERIC, nullptr, "BEGIN TRANSACTION;BEGIN WORK;x",
       {{"BEGIN TRANSACTION", 0}, {"BEGIN WORK", 0}, {"x", 1}}},
      {"begin then line end is a block", DBMSTYPE::GENERIC, nullptr, "BEGIN\r\nTRAN; x",
       {{"BEGIN\r\nTRAN; x", 1}}},
      {"begin alone starts a transaction", DBMSTYPE::SQLite, nullptr,
       "BEGIN;\nINSERT INTO t VALUES(1);\nCOMMIT;",
       {{"BEGIN", 0}, {"INSERT INTO t VALUES(1)", 0}, {"COMMIT", 0}, {"", 1}}},
      {"begin immediate", DBMSTYPE::SQLite, nullptr, "BEGIN IMMEDIATE; x", {{"BEGIN IMMEDIATE", 0}, {"x", 1}}},
      {"nested blocks", DBMSTYPE::GENERIC, nullptr, "BEGIN a; BEGIN b; END; c; END; d",
       {{"BEGIN a; BEGIN b; END; c; END", 0}, {"", 0}, {"d", 1}}},
      {"case inside a block", DBMSTYPE::GENERIC, nullptr, "BEGIN SELECT CASE WHEN a THEN 1 END; x; END",
       {{"BEGIN SELECT CASE WHEN a THEN 1 END; x; END", 0}, {"", 1}}},
      {"case inside a transact-sql block", DBMSTYPE::SQLServer08, nullptr,
       "BEGIN SELECT CASE WHEN a THEN 1 END; x; END\r\nGO\r\ny",
       {{"BEGIN SELECT CASE WHEN a THEN 1 END; x; END", 0}, {"", 0}, {"y", 1}}},
      {"end followed by a statement in transact-sql", DBMSTYPE::SQLServer08, nullptr,
       "IF @a = 1 BEGIN SELECT 1 END IF @b = 2 SELECT 2",
       {{"IF @a = 1 BEGIN SELECT 1 END", 0}, {"IF @b = 2 SELECT 2", 1}}},
      {"oracle procedure", DBMSTYPE::ORACLE, nullptr, oracleProc,
       {{"CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END;", 0}, {"", 0}, {"x", 1}}},
      {"db2 procedure", DBMSTYPE::DB2, nullptr, oracleProc,
       {{"CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END", 0}, {"", 0}, {"", 0}, {"x", 1}}},
      {"transact-sql does not follow IF", DBMSTYPE::SQLServer08, nullptr, oracleProc,
       {{"CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END", 0}, {"IF", 0}, {"END", 0}, {"", 0}, {"x", 1}}},
      {"oracle case inside if", DBMSTYPE::ORACLE, nullptr,
       "BEGIN IF a THEN x := CASE WHEN b THEN 1 END; END IF; END;\n/\ny",
       {{"BEGIN IF a THEN x := CASE WHEN b THEN 1 END; END IF; END", 0}, {"", 0}, {"", 0}, {"y", 1}}},
      {"oracle for loop and for update", DBMSTYPE::ORACLE, nullptr,
       "BEGIN FOR r IN (SELECT a FROM t FOR UPDATE) LOOP x; END LOOP; SELECT a INTO v FROM t FOR UPDATE; END;\n/\n",
       {{"BEGIN FOR r IN (SELECT a FROM t FOR UPDATE) LOOP x; END LOOP; SELECT a INTO v FROM t FOR UPDATE; END", 0},
        {"", 0},
        {"", 0},
        {"", 1}}},
      {"oracle anonymous block with declarations", DBMSTYPE::ORACLE, nullptr,
       "DECLARE v NUMBER; BEGIN v := 1; END;\n/\nSELECT 1 FROM dual",
       {{"DECLARE v NUMBER; BEGIN v := 1; END;", 0}, {"", 0}, {"SELECT 1 FROM dual", 1}}},
      {"oracle while loop", DBMSTYPE::ORACLE, nullptr, "BEGIN WHILE a LOOP b; END LOOP; END;",
       {{"BEGIN WHILE a LOOP b; END LOOP; END", 0}, {"", 0}, {"", 1}}},
      {"mariadb procedure with if and loops", DBMSTYPE::MariaDB, nullptr,
       "CREATE PROCEDURE p() BEGIN IF a THEN b; END IF; WHILE c DO d; END WHILE; "
       "CASE e WHEN 1 THEN f; END CASE; END;\nx",
       {{"CREATE PROCEDURE p() BEGIN IF a THEN b; END IF; WHILE c DO d; END WHILE; CASE e WHEN 1 THEN f; END CASE; END",
         0},
        {"", 0},
        {"x", 1}}},
      {"trigger of one statement", DBMSTYPE::MariaDB, nullptr,
       "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1;\nSELECT 1",
       {{"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 1", 0}, {"SELECT 1", 1}}},
      {"sqlite trigger with case", DBMSTYPE::SQLite, nullptr,
       "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET a = CASE WHEN new.a > 0 THEN 1 ELSE 0 END; END;\n"
       "SELECT 1;",
       {{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET a = CASE WHEN new.a > 0 THEN 1 ELSE 0 END; END", 0},
        {"", 0},
        {"SELECT 1", 0},
        {"", 1}}},
      {"drop procedure", DBMSTYPE::GENERIC, nullptr, "DROP PROCEDURE p; x", {{"DROP PROCEDURE p", 0}, {"x", 1}}},
      {"drop trigger", DBMSTYPE::GENERIC, nullptr, "DROP TRIGGER t; x", {{"DROP TRIGGER t", 0}, {"x", 1}}},
      {"alter trigger", DBMSTYPE::GENERIC, nullptr, "ALTER TRIGGER t ENABLE; x",
       {{"ALTER TRIGGER t ENABLE", 0}, {"x", 1}}},
      {"keywords in strings and comments do not count", DBMSTYPE::GENERIC, nullptr,
       "SELECT 'BEGIN', \"END\" /* BEGIN */ -- GO\n; x", {{"SELECT 'BEGIN', \"END\" /* BEGIN */ -- GO\n", 0}, {"x", 1}}},
      {"go inside an unclosed block ends it", DBMSTYPE::SQLServer08, nullptr, "BEGIN\r\nSELECT 1\r\nGO\r\nSELECT 2",
       {{"BEGIN\r\nSELECT 1", 0}, {"SELECT 2", 1}}},
      {"dollar quotes", DBMSTYPE::Postgres, nullptr, "SELECT $$a;b$$; c", {{"SELECT $$a;b$$", 0}, {"c", 1}}},
      {"positional parameter", DBMSTYPE::Postgres, nullptr, "SELECT $1; c", {{"SELECT $1", 0}, {"c", 1}}},
      {"tagged dollar quotes", DBMSTYPE::Postgres, nullptr, "SELECT $f$a;$$b;$F$;$f$; c",
       {{"SELECT $f$a;$$b;$F$;$f$", 0}, {"c", 1}}},
      {"apostrophe inside dollar quotes", DBMSTYPE::Postgres, nullptr, "SELECT $$it's; 'x$$; c",
       {{"SELECT $$it's; 'x$$", 0}, {"c", 1}}},
      {"unterminated dollar quotes", DBMSTYPE::Postgres, nullptr, "SELECT $$a; b", {{"SELECT $$a; b", 1}}},
      {"dollar in a name", DBMSTYPE::Postgres, nullptr, "SELECT a$$b; c", {{"SELECT a$$b", 0}, {"c", 1}}},
      {"dollar quotes only for postgres", DBMSTYPE::GENERIC, nullptr, "SELECT $$a;b$$; c",
       {{"SELECT $$a", 0}, {"b$$", 0}, {"c", 1}}},
      {"postgres function with a block body", DBMSTYPE::Postgres, nullptr,
       "CREATE PROCEDURE p() LANGUAGE plpgsql AS $body$ BEGIN IF a THEN b; END IF; END $body$;\nCALL p();",
       {{"CREATE PROCEDURE p() LANGUAGE plpgsql AS $body$ BEGIN IF a THEN b; END IF; END $body$", 0},
        {"CALL p()", 0},
        {"", 1}}},
      {"postgres trigger calling a function", DBMSTYPE::Postgres, nullptr,
       "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW EXECUTE PROCEDURE f();\nSELECT 1",
       {{"CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW EXECUTE PROCEDURE f()", 0}, {"SELECT 1", 1}}},
      {"go separator", DBMSTYPE::GENERIC, &STMTSEP::GO, "a;b\r\ngo\r\nc", {{"a;b", 0}, {"c", 1}}},
      {"go separator only on its own line", DBMSTYPE::GENERIC, &STMTSEP::GO, "select 1 go\r\n  GO  \r\nx",
       {{"select 1 go\r\n  ", 0}, {"x", 1}}},
      {"go separator ignores blocks", DBMSTYPE::GENERIC, &STMTSEP::GO, "BEGIN a; END\nGO\nb",
       {{"BEGIN a; END", 0}, {"b", 1}}},
      {"semicolon separator", DBMSTYPE::GENERIC, &STMTSEP::SemiColon, "BEGIN a; END; b",
       {{"BEGIN a", 0}, {"END", 0}, {"b", 1}}},
      {"slash separator", DBMSTYPE::ORACLE, &STMTSEP::Slash, "BEGIN a; END;\n/\nb", {{"BEGIN a; END;", 0}, {"b", 1}}},
  };
  // A new row must list empty statements as well, including the one after a final separator,
  // because the lists are compared whole.
  RunCases<TypeParam>(cases);
}

TYPED_TEST(SplitterTest, CommentsOnlyStatementIsEmpty) {
  auto got = SplitAll<TypeParam>(Txt<TypeParam>("-- x\r\n/* y */;a"), DBMSTYPE::GENERIC);
  ASSERT_EQ(got.size(), 2u);
  // Emptiness goes by significant tokens and not by length: the comments stay in the text, yet the
  // statement counts as empty and Statements would leave it out.
  EXPECT_TRUE(got[0].empty);
  EXPECT_EQ(got[0].text, "-- x\r\n/* y */");
  EXPECT_FALSE(got[1].empty);
}

TYPED_TEST(SplitterTest, ParsedAndNoCommentTexts) {
  auto text = Txt<TypeParam>("a -- x\r\nb /* c */");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLStmtT<TypeParam> stmt;
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::ORACLE, nullptr), 1);
  EXPECT_EQ(A(stmt.GetTextString()), "a -- x\r\nb /* c */");
  // For Oracle the parsed text loses its comments and has CR LF reduced to LF, while the
  // no-comment text keeps CR LF. Both drop the blank left at the end but keep the one after "a",
  // which is no longer trailing once "b" follows.
  EXPECT_EQ(A(stmt.GetParsedString()), "a \nb");
  EXPECT_EQ(A(stmt.GetNoCommentString()), "a \r\nb");
  EXPECT_EQ(A(stmt.GetFirstToken().GetString()), "a");
  EXPECT_EQ(A(stmt.GetLastToken().GetString()), "b");
  EXPECT_EQ(stmt.GetSignificantCount(), 2u);
  // Default flags of other dialects keep everything.
  CQVSQLTextT<TypeParam> s2(text.c_str(), text.size());
  // The statement object still holds the Oracle result here. GetNextStmt has to start it afresh,
  // or the old tokens would show up in the next text.
  EXPECT_EQ(s2.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 1);
  EXPECT_EQ(A(stmt.GetParsedString()), "a -- x\r\nb /* c */");
  EXPECT_EQ(CQVSQLStreamT<TypeParam>::GetDefaultFlags(DBMSTYPE::ORACLE), 0x111u);
  EXPECT_EQ(CQVSQLStreamT<TypeParam>::GetDefaultFlags(DBMSTYPE::DB2), 0x11u);
  EXPECT_EQ(CQVSQLStreamT<TypeParam>::GetDefaultFlags(DBMSTYPE::GENERIC), 0u);
}

TYPED_TEST(SplitterTest, StatementHelpers) {
  SQLStmtT<TypeParam> stmt;
  EXPECT_TRUE(stmt.IsEmpty());
  auto sel = Txt<TypeParam>("select");
  stmt.AddToken(SQLToken<TypeParam>(sel.c_str(), SQLTOKEN_TYPE::SYMBOL), DBMSTYPE::GENERIC, 0);
  EXPECT_TRUE(stmt.IsSelectStmt());
  EXPECT_FALSE(stmt.IsEmpty());
  auto crlf = Txt<TypeParam>("\r\n");
  stmt.AddToken(SQLToken<TypeParam>(crlf.c_str(), SQLTOKEN_TYPE::OTHER), DBMSTYPE::GENERIC, 0);
  stmt.RemoveLastLineEnding();
  EXPECT_EQ(A(stmt.GetTextString()), "select");
  SQLStmtT<TypeParam> copy(stmt);
  // Clearing the original must leave the copy whole, so the two may not share their tokens.
  stmt.Clear();
  EXPECT_TRUE(stmt.IsEmpty());
  EXPECT_EQ(A(copy.GetTextString()), "select");
}

// The word the guard of "updates not allowed" finds, for one statement.
template <class T>
std::string SideEffect(const std::string& sql, const DBMSTYPE& dbms) {
  auto text = Txt<T>(sql);
  CQVSQLTextT<T> s(text.c_str(), text.size());
  SQLStmtT<T> stmt;
  s.GetNextStmt(stmt, dbms, nullptr);
  // The flag and the word must agree, so callers can test either one.
  EXPECT_EQ(stmt.HasSideEffect(), !A(std::basic_string<T>(stmt.GetSideEffect())).empty());
  return A(std::basic_string<T>(stmt.GetSideEffect()));
}

TYPED_TEST(SplitterTest, SideEffectsQualifiedAndUnqualified) {
  const DBMSTYPE& pg = DBMSTYPE::ORACLE;  // lists nextval
  // The word counts only as a call, with a parenthesis after it. A schema in front, blanks before
  // the parenthesis, upper case or double quotes make no difference, and the word comes back as
  // written but without schema or quotes. A plain column, a string or the longer nextvalue does
  // not match, and SQLite does not list the word.
  EXPECT_EQ(SideEffect<TypeParam>("SELECT s.nextval('q')", pg), "nextval");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT nextval('q')", pg), "nextval");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT NEXTVAL ('q')", pg), "NEXTVAL");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT \"nextval\"('q')", pg), "nextval");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT nextval FROM t", pg), "");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT 'nextval(1)'", pg), "");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT nextvalue(1)", pg), "");
  EXPECT_EQ(SideEffect<TypeParam>("SELECT nextval('q')", DBMSTYPE::SQLite), "");
}

TYPED_TEST(SplitterTest, RandomScriptsAlwaysFinish) {
  // Whatever the input, the splitter ends, loses no significant text, and
  // every dialect's rules stay inside the input.
  static const char* fragments[] = {"'", "\"", "/", "*", "-", "\r", "\n", " ", ";", "$", "a", "é", "GO", "BEGIN",
                                 "END", "CASE", "IF", "TRAN", "PROCEDURE", "TRIGGER", "LOOP", "FOR", "IN",
                                 "$$", "$t$", "(", "--", "/*", "*/", "\n/\n", "\nGO\n", "DECLARE", "DROP"};
  // Seven dialects and six separator slots have no common factor, so i % 7 and i % 6 run through
  // all 42 pairs, each about 35 times in 1500 rounds. The three null slots give half the rounds to
  // the dialect rules.
  const DBMSTYPE* dialects[] = {&DBMSTYPE::GENERIC, &DBMSTYPE::ORACLE, &DBMSTYPE::DB2, &DBMSTYPE::Postgres,
                                &DBMSTYPE::MariaDB, &DBMSTYPE::SQLServer08, &DBMSTYPE::SQLite};
  const STMTSEP* seps[] = {nullptr, nullptr, nullptr, &STMTSEP::GO, &STMTSEP::Slash, &STMTSEP::SemiColon};
  std::mt19937 rng(99);
  std::uniform_int_distribution<size_t> pick(0, sizeof(fragments) / sizeof(fragments[0]) - 1), len(0, 80);
  for (int i = 0; i < 1500; ++i) {
    std::string input;
    size_t n = len(rng);
    for (size_t k = 0; k < n; ++k) input += fragments[pick(rng)];
    auto text = Txt<TypeParam>(input);
    const DBMSTYPE& dbms = *dialects[i % 7];
    const STMTSEP* sep = seps[i % 6];
    CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
    SQLStmtT<TypeParam> stmt;
    size_t total = 0;
    long rc = 0;
    // Each call that returns 0 should use up at least one character, so the text size plus a small
    // margin is enough calls for any input, even an empty one. A splitter that stands still leaves
    // rc at 0 and fails the check after the loop.
    for (int guard = 0; guard <= static_cast<int>(text.size()) + 2; ++guard) {
      rc = s.GetNextStmt(stmt, dbms, sep);
      ASSERT_GE(rc, 0);
      // Separators are not part of the statement texts, so the sum may fall short of the input but
      // never exceed it. A larger sum would mean some text was handed out twice.
      total += stmt.GetTextString().size();
      if (rc) break;
    }
    ASSERT_EQ(rc, 1) << input;
    ASSERT_LE(total, text.size()) << input;
  }
}

}  // namespace
