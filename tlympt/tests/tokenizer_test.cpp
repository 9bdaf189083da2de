#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

const char* KindName(const SQLTOKEN_TYPE& t) {
  static const char* names[] = {"NONE", "DOT", "DOLLAR", "LC", "MLC", "DQ", "SQ", "SEMI",
                                "SLASH", "SYM", "LF", "CR", "WS", "OTHER"};
  return t.GetID() < 14 ? names[t.GetID()] : "?";
}

// "KIND:text" for every token, until GetToken stops giving any.
template <class T>
std::vector<std::string> Tokens(const std::string& input, long* lastRc = nullptr) {
  auto text = Txt<T>(input);
  CQVSQLTextT<T> s(text.c_str(), text.size());
  std::vector<std::string> out;
  SQLToken<T> tok;
  long rc;
  while ((rc = s.GetToken(tok)) == 0) out.push_back(std::string(KindName(tok.GetType())) + ":" + A(tok.GetString()));
  if (lastRc) *lastRc = rc;
  EXPECT_TRUE(tok.Is(SQLTOKEN_TYPE::NONE));
  EXPECT_EQ(tok.GetLength(), 0u);
  return out;
}

template <class T>
class TokenizerTest : public ::testing::Test {};
using Widths = ::testing::Types<char, ushort>;
TYPED_TEST_SUITE(TokenizerTest, Widths);

struct TokCase {
  const char* input;
  std::vector<std::string> tokens;
};

TYPED_TEST(TokenizerTest, TokenKinds) {
  const std::vector<TokCase> cases = {
      {"", {}},
      {"SELECT  a--x\r\n/\r\n",
       {"SYM:SELECT", "WS:  ", "SYM:a", "LC:--x", "CR:\r", "LF:\n", "SLASH:/", "CR:\r", "LF:\n"}},
      {" / ", {"WS: ", "OTHER:/", "WS: "}},
      {" /", {"WS: ", "NONE:/"}},
      {"/", {"SLASH:/"}},
      {"/x", {"SLASH:/", "SYM:x"}},
      {"a\n/ b", {"SYM:a", "LF:\n", "SLASH:/", "WS: ", "SYM:b"}},
      {"'it''s'", {"SQ:'it''s'"}},
      {"\"a\"\"b\" c", {"DQ:\"a\"\"b\"", "WS: ", "SYM:c"}},
      {"'abc", {"SQ:'abc"}},
      {"'a\nb'", {"SQ:'a\nb'"}},
      {"/* a */ b", {"MLC:/* a */", "WS: ", "SYM:b"}},
      {"/**/", {"MLC:/**/"}},
      {"/*/", {"MLC:/*/"}},
      {"x /* a\n**/y", {"SYM:x", "WS: ", "MLC:/* a\n**/", "SYM:y"}},
      {"x/*", {"SYM:x", "MLC:/*"}},
      {"-x", {"OTHER:-", "SYM:x"}},
      {"--", {"LC:--"}},
      {"a-- c\nb", {"SYM:a", "LC:-- c", "LF:\n", "SYM:b"}},
      {"a.b$1", {"SYM:a", "DOT:.", "SYM:b", "DOLLAR:$", "OTHER:1"}},
      {"123", {"OTHER:1", "OTHER:2", "OTHER:3"}},
      {"x1 1x _a", {"SYM:x1", "WS: ", "OTHER:1", "SYM:x", "WS: ", "SYM:_a"}},
      {"@v#t", {"OTHER:@", "SYM:v", "OTHER:#", "SYM:t"}},
      {"a;\tb", {"SYM:a", "SEMI:;", "WS:\t", "SYM:b"}},
      {"\r\r\n", {"CR:\r", "CR:\r", "LF:\n"}},
      // A character beyond ASCII is part of a word, in both widths.
      {"café x", {"SYM:café", "WS: ", "SYM:x"}},
      {"名前=1", {"SYM:名前", "OTHER:=", "OTHER:1"}},
  };
  for (const auto& c : cases) {
    long rc = 0;
    EXPECT_EQ(Tokens<TypeParam>(c.input, &rc), c.tokens) << "input: " << c.input;
    EXPECT_EQ(rc, 1) << c.input;
  }
}

TYPED_TEST(TokenizerTest, LineStartMarksFirstTokenOfLine) {
  auto text = Txt<TypeParam>("  GO x\nGO\n");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLToken<TypeParam> t;
  std::vector<bool> marks;
  while (s.GetToken(t) == 0) marks.push_back(t.IsAtLineStart());
  // "  " "GO" " " "x" "\n" "GO" "\n"
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, false, true, false}));
}

TYPED_TEST(TokenizerTest, EndOfInputRepeatsOne) {
  auto text = Txt<TypeParam>("a");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLToken<TypeParam> t;
  EXPECT_EQ(s.GetToken(t), 0);
  EXPECT_EQ(s.GetToken(t), 1);
  EXPECT_EQ(s.GetToken(t), 1);
}

TYPED_TEST(TokenizerTest, NotOpenReportsAndFails) {
  tlytest::HubCapture cap;
  CQVSQLTextT<TypeParam> s(static_cast<const TypeParam*>(nullptr));
  EXPECT_TRUE(cap.HasLog("No text"));
  SQLToken<TypeParam> t;
  EXPECT_EQ(s.GetToken(t), -1);
  EXPECT_TRUE(cap.HasMsg("Attempting to get next token, file not open"));
  EXPECT_TRUE(cap.HasMsg("Get Token Sequence Error"));
  EXPECT_EQ(s.GetCompareToken(t), -1);
  SQLStmtT<TypeParam> stmt;
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), -1);
}

// Exposes the splitter's read-ahead for the test.
template <class T>
class PeekingText : public CQVSQLTextT<T> {
 public:
  // Virtual bases are built by the most derived class, so the text goes to
  // the memory source here.
  PeekingText(const T* text, size_t n) : CQVTextBaseT<T>(text, n), CQVSQLTextT<T>(text, n) {}
  using CQVSQLTextT<T>::PeekToken;
};

TYPED_TEST(TokenizerTest, PeekedTokensComeBackInOrder) {
  auto text = Txt<TypeParam>("a b c");
  PeekingText<TypeParam> s(text.c_str(), text.size());
  SQLToken<TypeParam> t;
  ASSERT_EQ(s.PeekToken(t), 1);
  EXPECT_EQ(A(t.GetString()), "a");
  ASSERT_EQ(s.PeekToken(t), 1);
  EXPECT_EQ(A(t.GetString()), " ");
  std::vector<std::string> got;
  while (s.GetToken(t) == 0) got.push_back(A(t.GetString()));
  EXPECT_EQ(got, (std::vector<std::string>{"a", " ", "b", " ", "c"}));
  EXPECT_EQ(s.PeekToken(t), 0);
}

TYPED_TEST(TokenizerTest, CompareTokens) {
  using Tok = SQLToken<TypeParam>;
  auto sel = Txt<TypeParam>("select"), SEL = Txt<TypeParam>("SELECT");
  auto a = Txt<TypeParam>("'a'"), Aq = Txt<TypeParam>("'A'");
  EXPECT_EQ(Tok(sel.c_str(), SQLTOKEN_TYPE::SYMBOL).Compare(Tok(SEL.c_str(), SQLTOKEN_TYPE::SYMBOL), false), 0);
  EXPECT_NE(Tok(sel.c_str(), SQLTOKEN_TYPE::SYMBOL).Compare(Tok(SEL.c_str(), SQLTOKEN_TYPE::SYMBOL), true), 0);
  EXPECT_NE(Tok(a.c_str(), SQLTOKEN_TYPE::SQ_STRING).Compare(Tok(Aq.c_str(), SQLTOKEN_TYPE::SQ_STRING), false), 0);
  EXPECT_EQ(Tok(sel.c_str(), SQLTOKEN_TYPE::SYMBOL).Compare(Tok(sel.c_str(), SQLTOKEN_TYPE::OTHER), false), -1);
  EXPECT_EQ(Tok(sel.c_str(), SQLTOKEN_TYPE::OTHER).Compare(Tok(sel.c_str(), SQLTOKEN_TYPE::SYMBOL), false), 1);
  auto ab = Txt<TypeParam>("ab"), abc = Txt<TypeParam>("abc");
  EXPECT_LT(Tok(ab.c_str(), SQLTOKEN_TYPE::SYMBOL).Compare(Tok(abc.c_str(), SQLTOKEN_TYPE::SYMBOL), false), 0);
  EXPECT_GT(Tok(abc.c_str(), SQLTOKEN_TYPE::SYMBOL).Compare(Tok(ab.c_str(), SQLTOKEN_TYPE::SYMBOL), false), 0);
  Tok empty;
  EXPECT_TRUE(empty.Is(SQLTOKEN_TYPE::NONE));
  EXPECT_TRUE(Tok(sel.c_str(), SQLTOKEN_TYPE::SYMBOL).Is(CharSet<TypeParam>::SELECT));
}

TYPED_TEST(TokenizerTest, CompareTokenSkipsBlanksAndComments) {
  auto text = Txt<TypeParam>(" \r\n-- c\r\n/* x */;");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLToken<TypeParam> t;
  ASSERT_EQ(s.GetCompareToken(t), 0);
  EXPECT_TRUE(t.Is(SQLTOKEN_TYPE::SEMI_COLON));
  EXPECT_EQ(s.GetCompareToken(t), 1);
}

// Two values compared as SQL: token by token, significant tokens only.
template <class T>
int CompareAsSQL(const std::string& x, const std::string& y, bool cs) {
  auto a = Txt<T>(x), b = Txt<T>(y);
  CQVSQLTextT<T> sa(a.c_str(), a.size()), sb(b.c_str(), b.size());
  SQLToken<T> ta, tb;
  for (;;) {
    long ra = sa.GetCompareToken(ta), rb = sb.GetCompareToken(tb);
    if (ra < 0 || rb < 0) return 99;
    if (ra == 1 && rb == 1) return 0;
    if (ra == 1) return -1;
    if (rb == 1) return 1;
    int r = ta.Compare(tb, cs);
    if (r) return r < 0 ? -1 : 1;
  }
}

TYPED_TEST(TokenizerTest, ValuesComparedAsSQL) {
  EXPECT_EQ(CompareAsSQL<TypeParam>("SELECT a  FROM t", "select a\r\nfrom t -- x", false), 0);
  EXPECT_NE(CompareAsSQL<TypeParam>("SELECT a  FROM t", "select a\r\nfrom t -- x", true), 0);
  EXPECT_NE(CompareAsSQL<TypeParam>("select 'x'", "select 'X'", false), 0);
  EXPECT_EQ(CompareAsSQL<TypeParam>("select a", "select a, b", false), -1);
  // Values that differ only in a letter beyond ASCII differ.
  EXPECT_NE(CompareAsSQL<TypeParam>("select café", "select cafè", false), 0);
  EXPECT_NE(CompareAsSQL<TypeParam>("select 'café'", "select 'cafè'", false), 0);
  EXPECT_NE(CompareAsSQL<TypeParam>("select naïve", "select naive", false), 0);
}

// Builds inputs from fragments that stress every state of the scanner.
std::string RandomScript(std::mt19937& rng, size_t fragments) {
  static const char* alphabet[] = {"'", "\"", "/", "*", "-", "\r", "\n", " ", "\t", ";", "$", ".", "a",
                                   "Bz", "_", "1", "é", "名", "GO", "go", "BEGIN", "END", "CASE", "IF",
                                   "TRAN", "PROCEDURE", "TRIGGER", "LOOP", "FOR", "$$", "$t$", "(", ",",
                                   "--", "/*", "*/", "''", "\r\n", "\n/\n", ""};  // last: a zero character
  std::string out;
  std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) / sizeof(alphabet[0]) - 1);
  for (size_t i = 0; i < fragments; ++i) {
    size_t k = pick(rng);
    if (k == sizeof(alphabet) / sizeof(alphabet[0]) - 1)
      out += '\0';
    else
      out += alphabet[k];
  }
  return out;
}

TYPED_TEST(TokenizerTest, TokensConcatenateToTheInput) {
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<size_t> len(0, 120);
  for (int i = 0; i < 3000; ++i) {
    std::string input = RandomScript(rng, len(rng));
    auto text = Txt<TypeParam>(input);
    CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
    std::basic_string<TypeParam> joined;
    SQLToken<TypeParam> t;
    size_t n = 0;
    while (s.GetToken(t) == 0) {
      ASSERT_GT(t.GetLength(), 0u);
      joined += t.GetString();
      ASSERT_LT(++n, text.size() + 2) << "no progress";
    }
    ASSERT_EQ(joined, text) << "input: " << input;
  }
}

TEST(TokenizerBytes, ArbitraryBytesConcatenateToTheInput) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<size_t> len(0, 300);
  for (int i = 0; i < 2000; ++i) {
    std::string input;
    size_t n = len(rng);
    for (size_t k = 0; k < n; ++k) input += static_cast<char>(byte(rng));
    CQVSQLTextA s(input.c_str(), input.size());
    std::string joined;
    SQLToken<char> t;
    while (s.GetToken(t) == 0) joined += t.GetString();
    ASSERT_EQ(joined, input);
  }
}

}  // namespace
