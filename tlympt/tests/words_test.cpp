#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlympt/qvsqltext.h"
#include "tlympt/qvtext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

template <class T>
class WordsTest : public ::testing::Test {};
using Widths = ::testing::Types<char, ushort>;
TYPED_TEST_SUITE(WordsTest, Widths);

template <class T>
std::vector<std::string> Words(const std::basic_string<T>& text) {
  CQVTextT<T> s(text.c_str(), text.size());
  std::vector<std::string> out;
  TextToken<T> w;
  long rc;
  while ((rc = s.GetCompareToken(w)) == 0) out.push_back(A(std::basic_string<T>(w.GetText(), w.GetLength())));
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(w.GetLength(), 0u);
  EXPECT_EQ(w.GetText(), nullptr);
  return out;
}

// Two values compared word by word, as the value comparators combine them.
template <class T>
int CompareWords(const std::string& x, const std::string& y, bool cs) {
  auto a = Txt<T>(x), b = Txt<T>(y);
  CQVTextT<T> sa(a.c_str(), a.size()), sb(b.c_str(), b.size());
  TextToken<T> wa, wb;
  for (;;) {
    long ra = sa.GetCompareToken(wa), rb = sb.GetCompareToken(wb);
    if (ra < 0 || rb < 0) return 99;
    if (ra == 1 && rb == 1) return 0;
    if (ra == 1) return -1;
    if (rb == 1) return 1;
    int r = wa.Compare(wb, cs);
    if (r) return r < 0 ? -1 : 1;
  }
}

TYPED_TEST(WordsTest, SplitsOnBlanksAndControlsOnly) {
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("a  b\r\n")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>(" a,b\tc\x01" "d")), (std::vector<std::string>{"a,b", "c", "d"}));
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("a , b")), (std::vector<std::string>{"a", ",", "b"}));
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("   ")), std::vector<std::string>{});
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("")), std::vector<std::string>{});
  // A letter beyond ASCII never separates words, in either width.
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("café x")), (std::vector<std::string>{"café", "x"}));
  EXPECT_EQ(Words<TypeParam>(Txt<TypeParam>("straße\u00A0ü")), (std::vector<std::string>{"straße\u00A0ü"}));
}

TEST(Words8Bit, HighBytesBelongToWords) {
  std::string text = "caf\xE9x y";
  EXPECT_EQ(Words<char>(text), (std::vector<std::string>{"caf\xE9x", "y"}));
}

TYPED_TEST(WordsTest, CompareValuesWordByWord) {
  EXPECT_EQ(CompareWords<TypeParam>("a  b\r\n", " a b", false), 0);
  EXPECT_EQ(CompareWords<TypeParam>("a b", "a b c", false), -1);
  EXPECT_EQ(CompareWords<TypeParam>("a b c", "a b", false), 1);
  EXPECT_EQ(CompareWords<TypeParam>("ab", "abc", false), -1);
  EXPECT_EQ(CompareWords<TypeParam>("abc", "ab", false), 1);
  EXPECT_EQ(CompareWords<TypeParam>("AB", "ab", false), 0);
  EXPECT_NE(CompareWords<TypeParam>("AB", "ab", true), 0);
  EXPECT_NE(CompareWords<TypeParam>("a,b", "a;b", false), 0);
  // Differences only in letters beyond ASCII are differences.
  EXPECT_NE(CompareWords<TypeParam>("café", "cafè", false), 0);
  EXPECT_NE(CompareWords<TypeParam>("café", "cafe", false), 0);
  EXPECT_NE(CompareWords<TypeParam>("zürich", "zurich", true), 0);
  EXPECT_NE(CompareWords<TypeParam>("x 名前", "x 名刺", false), 0);
}

TYPED_TEST(WordsTest, WordCompareEdges) {
  auto ab = Txt<TypeParam>("ab");
  TextToken<TypeParam> empty, empty2, w;
  w.Set(ab.c_str(), 2);
  EXPECT_EQ(empty.Compare(empty2, false), 0);
  EXPECT_EQ(empty.Compare(w, false), -1);
  EXPECT_EQ(w.Compare(empty, false), 1);
  TextToken<TypeParam> copy(w);
  EXPECT_EQ(copy.Compare(w, true), 0);
  const auto& itself = copy;
  copy = itself;
  EXPECT_EQ(copy.GetLength(), 2u);
  copy.Clear();
  EXPECT_EQ(copy.GetLength(), 0u);
}

TYPED_TEST(WordsTest, NotOpen) {
  tlytest::HubCapture cap;
  CQVTextT<TypeParam> s(nullptr, 4);
  EXPECT_TRUE(cap.HasLog("No text"));
  TextToken<TypeParam> w;
  EXPECT_EQ(s.GetCompareToken(w), -1);
  EXPECT_TRUE(cap.HasMsg("Text stream is not open"));
}

TYPED_TEST(WordsTest, ParseSQLCountsStatements) {
  CQVSQLTextT<TypeParam> s;
  size_t n = 9, end = 9;
  auto script = Txt<TypeParam>("create table t(a int);\n-- nothing\n;\ninsert into t values(1);\nselect * from t");
  EXPECT_EQ(s.ParseSQL(script.c_str(), DBMSTYPE::SQLite, n, end, 0), 0);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(end, script.size());
  EXPECT_EQ(s.ParseSQL(script.c_str(), DBMSTYPE::SQLite, n, end, 2), 0);
  EXPECT_EQ(n, 2u);
  auto blank = Txt<TypeParam>("  -- only a comment\n");
  EXPECT_EQ(s.ParseSQL(blank.c_str(), DBMSTYPE::SQLite, n, end, 0), 0);
  EXPECT_EQ(n, 0u);
  tlytest::HubCapture cap;
  EXPECT_EQ(s.ParseSQL(nullptr, DBMSTYPE::SQLite, n, end, 0), -1);
  EXPECT_TRUE(cap.HasLog("No text"));
  // The dialect decides; without a connection the generic rules split.
  auto dollar = Txt<TypeParam>("select $$a;b$$; select 2");
  EXPECT_EQ(s.ParseSQL(dollar.c_str(), DBMSTYPE::Postgres, n, end, 0), 0);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(s.ParseSQL(dollar.c_str(), static_cast<CQVTr*>(nullptr), n, end, 0), 0);
  EXPECT_EQ(n, 3u);
}

}  // namespace

#include "qvcom/runtime/qvthread.h"

namespace {

struct StopCtx {
  long rc = 0;
  size_t n = 99;
};

uint32_t ParseWhileStopped(void* param) {
  auto* ctx = static_cast<StopCtx*>(param);
  CQVThread::GetWorkerThread()->SignalStop();
  CQVSQLTextA s;
  size_t end = 0;
  ctx->rc = s.ParseSQL("a;b;c", DBMSTYPE::SQLite, ctx->n, end, 0);
  return 0;
}

TEST(ParseSQL, StoppedWorkerGivesTheCancelBit) {
  StopCtx ctx;
  CQVThread t(ParseWhileStopped, &ctx);
  ASSERT_TRUE(t.Create(false));
  t.MsgWaitForSingleObject();
  EXPECT_EQ(ctx.rc, CQVSQLTextA::ParseStopped);
  EXPECT_EQ(ctx.n, 0u);
}

}  // namespace
