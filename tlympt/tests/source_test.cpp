/*
 * Reads script text from a file and from memory, and checks what each source gives back. A file
 * test writes exact bytes to a scratch folder, opens them and reads by character, token or
 * statement, so that byte order marks, chunk edges and broken UTF-16 show up in the result. The
 * memory tests run in both character widths and cover restarting and copying a reader midway.
 * Success is reported differently: Open gives 1 and Set gives 0, while a read that fails gives -1,
 * apart from the 1 of an ordinary end.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <string>

#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/qvtext.h"
#include "testsupport/tlytest.h"
#include "tlympt/tests/scriptutil.h"

namespace {

// A scratch folder where a test writes its script files.
class TempDir {
 public:
  std::string File(const std::string& name, const std::string& bytes) const {
    std::string p = m_dir.File(name);
    // The temporary stream ends with this statement, so the bytes are flushed and the file closed
    // before a test opens the path. Binary mode keeps CR LF and the bytes of UTF-16 as given.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  tlytest::TempDir m_dir;
};

// Exposes the character operations of the file source.
class RawFile : public CQVSQLFile {
 public:
  using CQVSQLFile::GetChar;
  using CQVSQLFile::UngetChar;
  // GetChar raises the end flag both at the end of the file and when a conversion fails. A failure
  // also closes the file, so IsOpen tells the two apart afterwards. The character that comes with
  // the flag is dropped.
  std::string ReadAll(bool& failed) {
    std::string out;
    bool end = false;
    for (;;) {
      char c = GetChar(end);
      if (end) break;
      out += c;
    }
    failed = !IsOpen();
    return out;
  }
};

std::string Utf16LE(const std::u16string& s, bool bom = true) {
  std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}
std::string Utf16BE(const std::u16string& s) {
  std::string out("\xFE\xFF", 2);
  for (char16_t c : s) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

TEST(SQLFile, EmptyFile) {
  TempDir d;
  RawFile f;
  ASSERT_EQ(f.Open(d.File("e.sql", "").c_str()), 1);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.GetTotalCount(), 0u);
  bool end = false;
  f.GetChar(end);
  EXPECT_TRUE(end);
  EXPECT_TRUE(f.IsEOF());
}

TEST(SQLFile, Utf16LittleEndianWithMark) {
  TempDir d;
  RawFile f;
  ASSERT_EQ(f.Open(d.File("w.sql", Utf16LE(u"SELECT 1")).c_str()), 1);
  // Counts are in bytes of the file, not of the converted text: 2 for the mark plus 8 units of 2
  // bytes make 18. Open has already consumed the mark, so the done count starts at 2.
  EXPECT_EQ(f.GetTotalCount(), 18u);
  EXPECT_EQ(f.GetDoneCount(), 2u);
  bool failed = true;
  EXPECT_EQ(f.ReadAll(failed), "SELECT 1");
  EXPECT_FALSE(failed);
  EXPECT_EQ(f.GetDoneCount(), 18u);
}

TEST(SQLFile, Utf16BigEndianAndUtf8Marks) {
  TempDir d;
  RawFile f;
  bool failed = true;
  ASSERT_EQ(f.Open(d.File("b.sql", Utf16BE(u"x = 'é'")).c_str()), 1);
  EXPECT_EQ(f.ReadAll(failed), "x = 'é'");
  ASSERT_EQ(f.Open(d.File("u.sql", "\xEF\xBB\xBFSELECT 'é'").c_str()), 1);
  EXPECT_EQ(f.ReadAll(failed), "SELECT 'é'");
  // Only part of a mark: read as it is.
  ASSERT_EQ(f.Open(d.File("p.sql", "\xEF\xBB").c_str()), 1);
  EXPECT_EQ(f.ReadAll(failed), "\xEF\xBB");
  EXPECT_FALSE(failed);
}

TEST(SQLFile, ChunksAndUngetAcrossBoundary) {
  TempDir d;
  std::string content(5000, 'a');
  content[4096] = 'b';
  RawFile f;
  ASSERT_EQ(f.Open(d.File("c.sql", content).c_str()), 1);
  bool end = false;
  for (int i = 0; i < 4096; ++i) f.GetChar(end);
  // The done count follows the chunks loaded, not the characters handed out. It stays at 4096
  // until the next GetChar loads the remaining 904 bytes, then jumps to 5000 although only one of
  // them was read.
  EXPECT_EQ(f.GetDoneCount(), 4096u);
  EXPECT_EQ(f.GetChar(end), 'b');
  EXPECT_EQ(f.GetDoneCount(), 5000u);
  f.UngetChar();
  EXPECT_EQ(f.GetChar(end), 'b');
  bool failed = true;
  EXPECT_EQ(f.ReadAll(failed).size(), 903u);
  EXPECT_TRUE(f.IsEOF());
}

TEST(SQLFile, SurrogatePairSplitAcrossChunks) {
  TempDir d;
  // The mark and 2046 units fill the first chunk; the pair then starts at
  // the chunk's last unit.
  std::u16string text(2046, u'a');
  // The mark and the letters take 2 + 2046 * 2 = 4094 bytes, so the high half D83D fills bytes
  // 4094 and 4095 and the low half DE00 opens the next chunk. Converting each chunk by itself
  // would fail here.
  text += u"\U0001F600";
  text += u"z";
  RawFile f;
  ASSERT_EQ(f.Open(d.File("s.sql", Utf16LE(text)).c_str()), 1);
  bool failed = true;
  std::string got = f.ReadAll(failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(got, std::string(2046, 'a') + "\xF0\x9F\x98\x80" + "z");
}

TEST(SQLFile, FailedConversionStopsTheScript) {
  TempDir d;
  // A lone low surrogate in the second chunk: what follows must not run.
  std::u16string text = u"SELECT 1;\n";
  // The padding moves the bad unit out of the first 4096 bytes: 2 + (10 + 3000 + 10) * 2 puts it
  // at byte 6042. SELECT 1 is converted with the first chunk and comes out, while SELECT 2 shares
  // a chunk with the bad unit and is lost with it.
  text += std::u16string(3000, u' ');
  text += u"SELECT 2;\n";
  text += char16_t(0xDC00);
  text += u"SELECT 3;\n";
  text += std::u16string(3000, u' ');
  text += u"SELECT 4;\n";
  tlytest::HubCapture cap;
  CQVSQLFile f;
  ASSERT_EQ(f.Open(d.File("bad.sql", Utf16LE(text)).c_str()), 1);
  SQLStmtT<char> stmt;
  std::vector<std::string> ran;
  long rc;
  while ((rc = f.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr)) == 0)
    if (!stmt.IsEmpty()) ran.push_back(stmt.GetText());
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(ran, (std::vector<std::string>{"SELECT 1"}));
  EXPECT_TRUE(cap.HasMsg("to UTF-8")) << "conversion failure reported";
  EXPECT_FALSE(f.IsOpen());
}

// The extra "x" leaves half a unit at the end, and the bytes 3D D8 are the high half D83D with no
// low half after it.
TEST(SQLFile, TruncatedUtf16FileFails) {
  TempDir d;
  // A trailing odd byte, and a pair cut off by the end of the file: neither
  // may pass for a clean end of the script. The file fits one chunk, so the
  // failure comes before any statement.
  for (const std::string& bytes : {Utf16LE(u"SELECT 1;\nSELECT 2") + "x",
                                   Utf16LE(u"SELECT 1;\nSELECT 2") + std::string("\x3D\xD8", 2)}) {
    tlytest::HubCapture cap;
    CQVSQLFile f;
    ASSERT_EQ(f.Open(d.File("t.sql", bytes).c_str()), 1);
    SQLStmtT<char> stmt;
    EXPECT_EQ(f.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), -1);
    EXPECT_FALSE(cap.Texts({"msg"}).empty());
    EXPECT_FALSE(f.IsOpen());
  }
}

TEST(SQLFile, OpenFailures) {
  tlytest::HubCapture cap;
  CQVSQLFile f;
  EXPECT_EQ(f.Open(""), 0);
  EXPECT_EQ(f.Open(nullptr), 0);
  EXPECT_TRUE(cap.HasMsg("Open requires a file name"));
  EXPECT_EQ(f.Open("/nonexistent/dir/x.sql"), 0);
  EXPECT_TRUE(cap.HasMsg("Failed to open file for reading"));
  EXPECT_TRUE(cap.HasMsg("No such file"));
  EXPECT_FALSE(f.IsOpen());
  // With no file open both counts are the largest size_t, which keeps this state apart from an
  // open empty file, whose total is 0.
  EXPECT_EQ(f.GetTotalCount(), static_cast<size_t>(-1));
  EXPECT_EQ(f.GetDoneCount(), static_cast<size_t>(-1));
  SQLToken<char> t;
  EXPECT_EQ(f.GetToken(t), -1);
  EXPECT_TRUE(cap.HasMsg("Attempting to get next token, file not open"));
}

TEST(SQLFile, ReopenedForAnotherFile) {
  TempDir d;
  CQVSQLFile f;
  SQLStmtT<char> stmt;
  ASSERT_EQ(f.Open(d.File("1.sql", "a;\nb\n/").c_str()), 1);
  EXPECT_EQ(f.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);
  EXPECT_STREQ(stmt.GetText(), "a");
  // The second file starts at a line start, with nothing read ahead left.
  ASSERT_EQ(f.Open(d.File("2.sql", "/\nc;").c_str()), 1);
  // A slash separates only at the start of a line. The first file was left in the middle of a
  // line, right after "a;", so if Open kept that state the slash would be taken as text and the
  // statement would not be empty.
  EXPECT_EQ(f.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);
  EXPECT_STREQ(stmt.GetText(), "");
  EXPECT_EQ(f.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);
  EXPECT_STREQ(stmt.GetText(), "c");
  f.Close();
  EXPECT_EQ(f.GetFileName(), d.File("2.sql", "/\nc;"));
}

TEST(SQLFile, LargeScriptTokensConcatenateToTheFile) {
  TempDir d;
  std::string content;
  for (int i = 0; i < 900; ++i)
    content += "INSERT INTO t VALUES (" + std::to_string(i) + ", 'é''x', \"名\"); -- c\r\n/* b */\n";
  const std::string wide = Utf16LE(qvutf::Utf8ToUtf16Lenient(content.data(), content.size()));
  for (const auto& bytes : {content, wide}) {
    CQVSQLFile f;
    ASSERT_EQ(f.Open(d.File("big.sql", bytes).c_str()), 1);
    std::string joined;
    SQLToken<char> t;
    while (f.GetToken(t) == 0) joined += t.GetString();
    EXPECT_EQ(joined, content);
  }
}

template <class T>
class TextSourceTest : public ::testing::Test {};
using Widths = ::testing::Types<char, ushort>;
TYPED_TEST_SUITE(TextSourceTest, Widths);

template <class T>
class OpenText : public CQVTextBaseT<T> {
 public:
  using CQVTextBaseT<T>::CQVTextBaseT;
  using CQVTextBaseT<T>::Set;
  using CQVTextBaseT<T>::GetChar;
  using CQVTextBaseT<T>::UngetChar;
};

TYPED_TEST(TextSourceTest, MemorySource) {
  tlytest::HubCapture cap;
  OpenText<TypeParam> def;
  EXPECT_TRUE(def.IsOpen());
  EXPECT_TRUE(def.IsEOF());
  bool end = false;
  def.GetChar(end);
  EXPECT_TRUE(end);
  EXPECT_EQ(def.Set(nullptr, 3), -1);
  EXPECT_TRUE(cap.HasLog("No text"));
  EXPECT_FALSE(def.IsOpen());
  // The value is 0xFF or 0xFFFF depending on the width, so a caller has to go by the end flag.
  EXPECT_EQ(def.GetChar(end), static_cast<TypeParam>(-1));
  EXPECT_TRUE(end);
  EXPECT_EQ(def.GetTotalCount(), static_cast<size_t>(-1));
  auto text = Txt<TypeParam>("ab");
  EXPECT_EQ(def.Set(text.c_str(), text.size()), 0);
  EXPECT_EQ(def.GetDoneCount(), 0u);
  EXPECT_EQ(def.GetChar(end), TypeParam('a'));
  def.UngetChar();
  EXPECT_EQ(def.GetChar(end), TypeParam('a'));
  EXPECT_EQ(def.GetChar(end), TypeParam('b'));
  EXPECT_EQ(def.GetDoneCount(), 2u);
  EXPECT_EQ(def.GetTotalCount(), 2u);
  def.GetChar(end);
  EXPECT_TRUE(end);
  def.Close();
  EXPECT_FALSE(def.IsSet());
}

TYPED_TEST(TextSourceTest, SetRestartsTheSplitter) {
  // The new text opens with a slash line to show that Set resets everything: a leftover token
  // would appear in the first statement, and a leftover position within a line would stop the
  // slash from separating.
  auto a = Txt<TypeParam>("x\n  GO x;"), b = Txt<TypeParam>("/\ny");
  CQVSQLTextT<TypeParam> s(a.c_str(), a.size());
  SQLStmtT<TypeParam> stmt;
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);  // reads ahead after GO
  EXPECT_EQ(s.Set(b.c_str(), b.size()), 0);
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);
  EXPECT_EQ(A(stmt.GetTextString()), "");
  EXPECT_EQ(s.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 1);
  EXPECT_EQ(A(stmt.GetTextString()), "y");
}

}  // namespace

namespace {

TYPED_TEST(TextSourceTest, CopiesContinueWhereTheOriginalStands) {
  // GO looks ahead, so the copy must take the read-ahead tokens along.
  auto text = Txt<TypeParam>("a\nGO\nb;c");
  CQVSQLTextT<TypeParam> s(text.c_str(), text.size());
  SQLStmtT<TypeParam> stmt;
  ASSERT_EQ(s.GetNextStmt(stmt, DBMSTYPE::GENERIC, nullptr), 0);
  CQVSQLTextT<TypeParam> copy(s);
  CQVSQLTextT<TypeParam> assigned;
  assigned = s;
  // The three readers run one after another over the same text, so reading "b" and "c" through one
  // must not move the others.
  for (auto* x : {&s, &copy, &assigned}) {
    SQLStmtT<TypeParam> st;
    EXPECT_EQ(x->GetNextStmt(st, DBMSTYPE::GENERIC, nullptr), 0);
    EXPECT_EQ(A(st.GetTextString()), "b");
    EXPECT_EQ(x->GetNextStmt(st, DBMSTYPE::GENERIC, nullptr), 1);
    EXPECT_EQ(A(st.GetTextString()), "c");
  }
  CQVTextT<TypeParam> words(text.c_str(), text.size());
  TextToken<TypeParam> w;
  ASSERT_EQ(words.GetCompareToken(w), 0);
  CQVTextT<TypeParam> wcopy(words);
  ASSERT_EQ(wcopy.GetCompareToken(w), 0);
  EXPECT_EQ(A(std::basic_string<TypeParam>(w.GetText(), w.GetLength())), "GO");
}

}  // namespace
