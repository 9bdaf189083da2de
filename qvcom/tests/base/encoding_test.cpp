#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/base/qvencoding.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"

namespace {
// Reads a file's bytes as the SQL file reader does: mark, encoder, 4096-byte chunks.
bool Decode(const std::string& file, std::string& utf8, const OFENCODING*& enc, size_t chunk = 4096) {
  bool found = false;
  enc = &OFENCODING::GetFromBuf(found, file.data(), std::min<size_t>(file.size(), 10));
  size_t pos = found ? enc->GetBOMLen() : 0;
  std::unique_ptr<CQVEncode> e(enc->CreateEncode(chunk));
  if (!e || !e->IsValid()) return false;
  utf8.clear();
  while (pos < file.size()) {
    size_t n = std::min(chunk, file.size() - pos);
    const char* out = nullptr;
    size_t cb = 0;
    if (!e->ConvertToUTF8(file.data() + pos, n, out, cb)) return false;
    utf8.append(out, cb);
    pos += n;
  }
  return e->Finish();
}

// Text whose non-BMP character straddles the first 4096-byte chunk of a UTF-16
// file (read after its 2-byte mark): 2047 units, then the surrogate pair.
std::string SampleText() {
  std::string s;
  for (int i = 0; i < 2046; ++i) s += static_cast<char>('a' + i % 26);
  s += "\xC3\xA9";              // one unit
  s += "\xF0\x9F\x98\x80";      // units 2047 and 2048 of the file: split by the chunk end
  s += "\r\nline two \xE6\x97\xA5\xE6\x9C\xAC\n";
  for (int i = 0; i < 3000; ++i) s += "\xF0\x9D\x84\x9E";  // more pairs, across later chunks too
  return s;
}
}  // namespace

TEST(Encoding, MarkDetection) {
  struct {
    std::string bytes;
    const OFENCODING& enc;
    bool found;
  } cases[] = {
      {"\xEF\xBB\xBF" "A", OFENCODING::UTF8, true},
      {std::string("\xFF\xFE" "A\0", 4), OFENCODING::UTF16LE, true},
      {std::string("\xFE\xFF\0A", 4), OFENCODING::UTF16BE, true},
      {std::string("\xFF\xFE\0\0", 4), OFENCODING::UTF16LE, true},
      {"AB", OFENCODING::UTF8, false},
      {"\xEF", OFENCODING::UTF8, false},
      {"", OFENCODING::UTF8, false},
  };
  for (const auto& c : cases) {
    bool found = true;
    EXPECT_EQ(OFENCODING::GetFromBuf(found, c.bytes.data(), c.bytes.size()), c.enc);
    EXPECT_EQ(found, c.found);
  }
  EXPECT_EQ(OFENCODING::GetFromCD("UTF16BE"), OFENCODING::UTF16BE);
  EXPECT_EQ(OFENCODING::GetFromCD("nope"), OFENCODING::UTF8);
  EXPECT_STREQ(OFENCODING::UTF16LE.GetDesc(), "Unicode");
}

TEST(Encoding, FilesDecodeAndEncodeBackIdentical) {
  const std::string text = SampleText();
  struct {
    const OFENCODING& enc;
    bool bom;
  } forms[] = {{OFENCODING::UTF8, false}, {OFENCODING::UTF8, true}, {OFENCODING::UTF16LE, true},
               {OFENCODING::UTF16BE, true}};
  for (const auto& f : forms) {
    SCOPED_TRACE(std::string(f.enc.GetCD()) + (f.bom ? " with mark" : ""));
    tlytest::TempDir dir;
    dir.Write("text", f.enc.Encode(text, f.bom));
    std::string bytes = dir.Read("text");
    if (f.enc != OFENCODING::UTF8) {
      // The last unit of the first chunk is the high half of a pair.
      unsigned char hi = static_cast<unsigned char>(bytes[2 + 4094 + (f.enc == OFENCODING::UTF16LE ? 1 : 0)]);
      ASSERT_EQ(hi & 0xFC, 0xD8);
    }
    std::string decoded;
    const OFENCODING* enc = nullptr;
    ASSERT_TRUE(Decode(bytes, decoded, enc));
    EXPECT_EQ(*enc, f.enc);
    EXPECT_EQ(decoded, text);
    EXPECT_EQ(enc->Encode(decoded, f.bom), bytes);
  }
  // The written encodings give the same bytes.
  EXPECT_EQ(ENCODING::UTF8WithBOM.Encode(text), OFENCODING::UTF8.Encode(text, true));
  EXPECT_EQ(ENCODING::UTF16LE.Encode(text), OFENCODING::UTF16LE.Encode(text, true));
  EXPECT_EQ(ENCODING::UTF8.Encode(text), text);
}

TEST(Encoding, OddChunksAndInvalidText) {
  const std::string text = SampleText();
  std::string bytes = OFENCODING::UTF16BE.Encode(text, true);
  std::string decoded;
  const OFENCODING* enc = nullptr;
  ASSERT_TRUE(Decode(bytes, decoded, enc, 7));  // odd chunk sizes split units too
  EXPECT_EQ(decoded, text);

  tlytest::HubCapture log;
  CQVEncodeUTF16LE le(64);
  const char* out = nullptr;
  size_t cb = 0;
  const char lone[] = {'\x00', '\xDC', 'a', '\0'};  // a low surrogate without its high one
  EXPECT_EQ(le.ConvertToUTF8(lone, 4, out, cb), 0);
  EXPECT_TRUE(log.Has("Failed to convert from Unicode to UTF-8"));
  const char high[] = {'\x3D', '\xD8'};  // a file ending after a high surrogate
  CQVEncodeUTF16LE end(64);
  EXPECT_EQ(end.ConvertToUTF8(high, 2, out, cb), 1);
  EXPECT_EQ(cb, 0u);
  EXPECT_FALSE(end.Finish());

  CQVEncodeUTF16BE be(16);
  const char ab[] = {0, 'A', 0, 'B'};
  ASSERT_EQ(be.ConvertToUTF8(ab, 4, out, cb), 1);
  EXPECT_EQ(std::string(out, cb), "AB");

  CQVEncodeUTF16LE caller;
  const uint16_t units[] = {'h', 0xE9};
  char buf[8];
  ASSERT_EQ(caller.ConvertToUTF8(units, 2, buf, sizeof buf, cb), 1);
  EXPECT_EQ(std::string(buf, cb), "h\xC3\xA9");
}

// Each way of cutting a UTF-16 file in two: runs of ASCII, 2- and 3-byte
// characters and surrogate pairs on both sides of the cut, in both byte orders,
// through a converter made for chunks smaller than those it is given.
TEST(Encoding, Utf16CutAnywhereDecodesWhole) {
  const std::string text = "ab\xC3\xA9" "cd\xE6\x97\xA5" "ef\xF0\x9F\x98\x80" "gh\xF0\x9F\x98\x80\xC3\xA9" "xyz\r\n";
  for (const OFENCODING* enc : {&OFENCODING::UTF16LE, &OFENCODING::UTF16BE}) {
    const std::string bytes = enc->Encode(text, false);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(enc->GetCD()) + " cut at " + std::to_string(cut));
      std::unique_ptr<CQVEncode> e(enc->CreateEncode(4));
      std::string decoded;
      for (const std::string& part : {bytes.substr(0, cut), bytes.substr(cut)}) {
        if (part.empty()) continue;
        const char* out = nullptr;
        size_t cb = 0;
        ASSERT_EQ(e->ConvertToUTF8(part.data(), part.size(), out, cb), 1);
        decoded.append(out, cb);
      }
      EXPECT_TRUE(e->Finish());
      EXPECT_EQ(decoded, text);
    }
  }
}

// Surrogates without their partners, wherever they stand: each fails the
// conversion or the end of the file, never passes as text.
TEST(Encoding, Utf16UnpairedSurrogatesFail) {
  tlytest::HubCapture log;
  struct Case {
    const char* name;
    std::u16string first, second;  // the units of two chunks
  } cases[] = {
      {"high before ASCII", u"ab\xD83D" u"c", u""},
      {"high before ASCII in the next chunk", u"ab\xD83D", u"cd"},
      {"two highs", u"\xD83D\xD83D\xDE00", u""},
      {"low after an ASCII run", u"abcdef\xDE00", u""},
      {"low at the start of a chunk", u"abc", u"\xDE00" u"d"},
      {"high at the end of the file", u"abc\xD83D", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = [](const std::u16string& units) {
      std::string out;
      for (char16_t u : units) out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      return out;
    };
    CQVEncodeUTF16LE e(64);
    const char* out = nullptr;
    size_t cb = 0;
    bool ok = true;
    for (const std::string& part : {bytes(c.first), bytes(c.second)})
      if (ok && !part.empty()) ok = e.ConvertToUTF8(part.data(), part.size(), out, cb) == 1;
    if (ok) ok = e.Finish();
    EXPECT_FALSE(ok);
  }
}

TEST(Encoding, WrittenEncodings) {
  EXPECT_FALSE(ENCODING::UTF8WithBOM.IsWideChar());
  EXPECT_TRUE(ENCODING::UTF16LE.IsWideChar());
  EXPECT_FALSE(ENCODING::UTF16LE.AllowStream());
  EXPECT_EQ(ENCODING::UTF8.GetTextFlags(), 0x400000u);
  EXPECT_EQ(ENCODING::GetFromCD("UTF8BOM"), ENCODING::UTF8WithBOM);
  EXPECT_EQ(ENCODING::GetFromCD("x"), ENCODING::UTF8);
  EXPECT_EQ(ENCODING::GetValues().size(), 3u);
}

TEST(LineEnd, LookupAndManipulators) {
  EXPECT_EQ(ENDL::GetFromID(7), ENDL::LF);
  EXPECT_EQ(ENDL::GetFromCD("crlf"), ENDL::CRLF);
  EXPECT_EQ(ENDL::GetFromCD("CR"), ENDL::CR);
  EXPECT_STREQ(ENDL::GetLabel(), "End of line");

  std::ostringstream fresh;
  fresh << myendl;
  EXPECT_EQ(fresh.str(), "\r\n");

  std::ostringstream os;
  SetStreamEndl(os, ENDL::LF);
  os << needendl << tagWriteEndl{2, ENDL::LF};
  os << needendl << tagWriteEndl{-1, ENDL::LF};
  os << tagWriteEndl{5, ENDL::LF};  // nothing pending
  EXPECT_EQ(os.str(), "\n\n\n");
  os.str("");
  os << tagSetNeedEndl{3} << tagWriteEndl{-1, ENDL::CR};
  EXPECT_EQ(os.str(), "\r\r\r");

  os.str("");
  os << tagSetIndentW{2} << incrementidentlevel << incrementidentlevel << incrementidentlevel << indent << "x";
  os << decrementidentlevel << myendl << indent << "y";
  EXPECT_EQ(os.str(), "      x\n    y");
  std::ostringstream zero;
  zero << incrementidentlevel << indent;
  EXPECT_EQ(zero.str(), "");

  std::basic_ostringstream<char16_t> w;
  SetStreamEndl(w, ENDL::CRLF);
  w << tagSetIndentW{1} << incrementidentlevel << indent << needendl << tagWriteEndl{2, ENDL::LF} << myendl;
  EXPECT_EQ(w.str(), u" \n\n\r\n");
}
