/*
 * Checks the fixed SQL text objects, comment styles, statement separators, token types and lexers,
 * by looking them up and by writing them to streams. The stream tests depend on state kept in the
 * stream itself: a writer whose text must end its line sets the needendl slot, and the next writer
 * emits the break before its own text. SetStreamEndl picks that break; a stream that was never
 * told uses CR LF.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/base/qvsqlsyntax.h"

TEST(SqlText, CommentStyles) {
  // The lookup ignores trailing blanks but not case: "DASH  " is found, while "dash" is unknown
  // and falls back to MultiLine.
  EXPECT_EQ(COMMENTSTYLE::GetFromCD("DASH  "), COMMENTSTYLE::Dash);
  EXPECT_EQ(COMMENTSTYLE::GetFromCD("dash"), COMMENTSTYLE::MultiLine);
  std::string s;
  EXPECT_STREQ(COMMENTSTYLE::Dash.GetSuffix(s), "");
  EXPECT_STREQ(COMMENTSTYLE::Dash.GetLabel(s), "--");
  EXPECT_STREQ(COMMENTSTYLE::Dash.GetPrefix(s), "-- ");
  EXPECT_STREQ(COMMENTSTYLE::MultiLine.GetLabel(s), "/**/");
  EXPECT_STREQ(COMMENTSTYLE::MultiLine.GetSuffix(s), " */");
  EXPECT_FALSE(COMMENTSTYLE::Dash.HasEnd());
}

TEST(SqlText, CommentsOnStreams) {
  std::ostringstream os;
  os << SQLCOMMENT(COMMENTSTYLE::Dash, "first", true);
  EXPECT_EQ(os.str(), "-- first");
  // A dash comment would swallow whatever follows on its line, so the stream records that a break
  // is owed. The second comment pays it, and none is written after the last one.
  EXPECT_NE(os.iword(osflag::needendl), 0);
  os << SQLCOMMENT(COMMENTSTYLE::Dash, "second", true);
  EXPECT_EQ(os.str(), "-- first\r\n-- second");

  std::ostringstream ml;
  ml << SQLCOMMENT(COMMENTSTYLE::MultiLine, "x", false);
  EXPECT_EQ(ml.str(), "/*x*/");
  std::ostringstream mls;
  mls << SQLCOMMENT(COMMENTSTYLE::MultiLine, "x", true);
  EXPECT_EQ(mls.str(), "/* x */");

  std::basic_ostringstream<char16_t> w;
  SetStreamEndl(w, ENDL::LF);
  // The text goes in as UTF-8 and comes out in the stream's own units: the bytes C3 A9 become the
  // single unit U+00E9.
  w << SQLCOMMENT(COMMENTSTYLE::Dash, "caf\xC3\xA9", true) << SQLCOMMENT(COMMENTSTYLE::MultiLine, "b", false);
  EXPECT_EQ(w.str(), u"-- caf\u00e9\n/*b*/");
}

TEST(SqlText, CommentTextCannotEscapeItsComment) {
  std::ostringstream os;
  SetStreamEndl(os, ENDL::LF);
  // CR and LF each become one blank, so "\r\n" leaves two blanks before b. A kept line break would
  // end the comment and turn DROP TABLE into live SQL.
  os << SQLCOMMENT(COMMENTSTYLE::Dash, "a\nDROP TABLE t;\r\nb", true);
  EXPECT_EQ(os.str(), "-- a DROP TABLE t;  b");
  std::ostringstream ml;
  ml << SQLCOMMENT(COMMENTSTYLE::MultiLine, "a */ DROP TABLE t; /* b", false);
  EXPECT_EQ(ml.str(), "/*a * / DROP TABLE t; / * b*/");
  EXPECT_EQ(ml.str().find("*/"), ml.str().size() - 2);
}

TEST(SqlText, StatementSeparators) {
  std::ostringstream os;
  // GO must stand on a line of its own, so it writes a break even though plain text never set
  // needendl.
  os << "select 1" << STMTSEP::GO;
  EXPECT_EQ(os.str(), "select 1\r\ngo");
  std::ostringstream sc;
  sc << STMTSEP::SemiColon;
  EXPECT_EQ(sc.str(), ";");
  EXPECT_NE(sc.iword(osflag::needendl), 0);
  // The pointer lookup reports an unknown code as null, whereas GetFromCD hides it behind the
  // SemiColon default.
  EXPECT_EQ(STMTSEP::GetPtrFromCD("XX"), nullptr);
  EXPECT_EQ(STMTSEP::GetFromCD("XX"), STMTSEP::SemiColon);
  EXPECT_EQ(STMTSEP::GetFromID(3), STMTSEP::SemiColon);
  EXPECT_EQ(*STMTSEP::GetPtrFromCD("SLASH"), STMTSEP::Slash);
  EXPECT_STREQ(STMTSEP::GetLabel(), "Statement Separator");
  EXPECT_STREQ(STMTSEP::GO.GetText(), "go");
  EXPECT_EQ(STMTSEP::Slash.GetTextW()[0], '/');
  EXPECT_TRUE(STMTSEP::Slash.GetSQLTokenType() == SQLTOKEN_TYPE::SLASH_TERMINATOR);
  EXPECT_TRUE(STMTSEP::GO.IsAtStartOfLine());
}

TEST(SqlText, TokenTypesAndLexers) {
  EXPECT_EQ(SQLTOKEN_TYPE::OTHER.GetID(), 13u);
  EXPECT_TRUE(SQLTOKEN_TYPE::SQ_STRING.IsCaseSensitive());
  EXPECT_TRUE(SQLTOKEN_TYPE::MULTILINECOMMENT.IsComment());
  EXPECT_FALSE(SQLTOKEN_TYPE::SYMBOL.IsComment());
  EXPECT_FALSE(SQLTOKEN_TYPE::WHITESPACE.IsCompare());

  EXPECT_TRUE(LEXER::GetFromScintillaLexer(3) == LEXER::None);
  EXPECT_TRUE(LEXER::GetFromScintillaLexer(7) == LEXER::SQL);
  EXPECT_TRUE(LEXER::XML.IsCommentSupported());
  EXPECT_FALSE(LEXER::XML.IsLineCommentSupported());
  EXPECT_FALSE(LEXER::None.IsCommentSupported());
  EXPECT_STREQ(LEXER::SQL.GetSaveAsDfltExt(), "sql");
}
