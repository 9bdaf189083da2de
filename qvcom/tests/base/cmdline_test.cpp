/*
 * Checks how a command line is cut into options and arguments, and how an argument is quoted so
 * that it can go back on one. Most cases pass through Tokens, which flattens the parsed list into
 * strings so that whole lines can be compared at once. Cases that depend on a token's kind or
 * emptiness look at the token list itself.
 */
#include "qvcom/base/qvcmdline.h"

#include <gtest/gtest.h>

#include "testsupport/logcapture.h"

using tlytest::HubCapture;

namespace {

// "-x" for an option, the text for an argument.
std::vector<std::string> Tokens(const char* text) {
  CQVCmdLine cl(text);
  std::vector<std::string> out;
  for (const auto& t : cl.GetTokens()) out.push_back((t.IsOption() ? "-" : "") + t.m_strText);
  return out;
}

using V = std::vector<std::string>;

// A quote opens a quoted token only at its start, so c"d keeps its quote; doubled inside, it
// stands for one. A dash splits an option but not an argument: -ab-cd gives two tokens, a-b one.
// Only blanks separate, so a tab stays in the text.
TEST(CmdLine, TokenTable) {
  struct Case {
    const char* text;
    V tokens;
  } cases[] = {
      {"-r Folder Root Task", {"-r", "Folder", "Root", "Task"}},
      {"   -m    a  ", {"-m", "a"}},
      {"a\tb c", {"a\tb", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"'it''s' 'a b'", {"it's", "a b"}},
      {"a-b c\"d e'f", {"a-b", "c\"d", "e'f"}},
      {"-ab-cd", {"-ab", "-cd"}},
      {"\"abc\"def 'x'y", {"abc", "def", "x", "y"}},
      {"\"unterminated  to end", {"unterminated  to end"}},
      {"'single open", {"single open"}},
      {"-p \"My Profile\" -r A B C", {"-p", "My Profile", "-r", "A", "B", "C"}},
      {"", {}},
      {"    ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(CmdLine, TokenKindsAndCompare) {
  CQVCmdLine cl("-mirror Arg");
  ASSERT_EQ(cl.GetTokens().size(), 2u);
  const auto& opt = cl.GetTokens().front();
  EXPECT_TRUE(opt.GetType().Is(CmdLineTokenType::Option));
  EXPECT_STREQ(opt.GetType().GetLabel(), "Option");
  EXPECT_TRUE(opt.Is("mirror"));
  EXPECT_FALSE(opt.Is("Mirror"));
  EXPECT_STREQ(cl.GetTokens().back().GetType().GetLabel(), "Argument");
  EXPECT_EQ(CmdLineTokenType::None.GetID(), 0u);
  EXPECT_EQ(CmdLineTokenType::Agument.GetID(), 2u);
  EXPECT_EQ(cl.GetText(), "-mirror Arg");
  CQVCmdLine copy(cl);
  EXPECT_EQ(copy.GetTokens().size(), 2u);
}

// A lone dash or an empty argument must not cut off the rest of the line.
TEST(CmdLine, EmptyTokensDoNotEndTheLine) {
  // The capture has to exist before the parsing whose warning it counts.
  HubCapture cap;
  EXPECT_EQ(Tokens("-r A - B C"), (V{"-r", "A", "B", "C"}));
  // Counted before the next parse, so the one warning belongs to this line's lone dash.
  EXPECT_EQ(cap->Count(LOGTYPE::WARNING), 1u);
  EXPECT_EQ(Tokens("-p -- -m"), (V{"-p", "-m"}));
  EXPECT_EQ(Tokens("a -"), (V{"a"}));

  // Unlike a bare dash, which is dropped, a quoted empty string is kept as an argument, so an
  // option's empty value doesn't shift the tokens after it.
  CQVCmdLine cl("-p \"\" -m ''");
  ASSERT_EQ(cl.GetTokens().size(), 4u);
  auto it = cl.GetTokens().begin();
  ++it;
  EXPECT_TRUE(it->IsArgument());
  EXPECT_TRUE(it->IsEmpty());
  EXPECT_TRUE(cl.GetTokens().back().IsArgument());
  EXPECT_TRUE(cl.GetTokens().back().IsEmpty());
}

TEST(CmdLine, NormalizeArgument) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},     {"", ""},           {"two words", "\"two words\""}, {"a\\b", "\"a\\b\""},
      {"a/b", "\"a/b\""},     {"c:", "\"c:\""},   {"*?", "\"*?\""},               {"<x>|", "\"<x>|\""},
      {"say\"", "\"say\"\""}, {"dash-ok", "dash-ok"},
  };
  // Blanks, slashes, colons, wildcards and redirection characters bring quotes; a dash or an empty
  // text doesn't.
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(CQVCmdLine::NormalizeArgument(s), c.out) << c.in;
  }
  // A normalised argument with a blank comes back as one token.
  std::string arg = "Folder With Blanks";
  EXPECT_EQ(Tokens(("-r " + CQVCmdLine::NormalizeArgument(arg)).c_str()), (V{"-r", "Folder With Blanks"}));
}

}  // namespace
