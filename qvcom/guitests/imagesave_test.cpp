/*
 * Checks what saving a bitmap resource writes to disk: palette, transparency, colour replacements,
 * choice of encoder and result codes. A fixture registers a small PNG under kId and makes a
 * temporary folder for each test, then removes both. Some checks parse the chunks of the written
 * PNG, which shows palette order and alpha bytes; others load the file through wxImage and compare
 * pixels. The last test stands apart and covers the flags and colours of tagPenAttr.
 */
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "platform/resource.h"
#include "qvcom/ui/qvimagesave.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {

// Reads the chunks of a PNG file by type.
std::map<std::string, std::vector<uint8_t>> PngChunks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::vector<uint8_t>> out;
  // The walk starts behind the 8-byte signature. A chunk is a big-endian length, a four-byte type,
  // the data and a four-byte CRC, hence 12 bytes around the data.
  size_t p = 8;
  while (p + 12 <= d.size()) {
    uint32_t len = (uint32_t(d[p]) << 24) | (uint32_t(d[p + 1]) << 16) | (uint32_t(d[p + 2]) << 8) | d[p + 3];
    std::string type(d.begin() + ptrdiff_t(p) + 4, d.begin() + ptrdiff_t(p) + 8);
    // A type that occurs more than once, as IDAT may, keeps only its last chunk.
    out[type] = std::vector<uint8_t>(d.begin() + ptrdiff_t(p) + 8, d.begin() + ptrdiff_t(p + 8 + len));
    p += 12 + len;
  }
  return out;
}

class SaveImageTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kId = 9700;
  void SetUp() override {
    char tmpl[] = "/tmp/tlyimgXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    // Handlers are global to wxImage and outlive the test, so the next test must not add another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // 4 x 2: white first, then the mask grey, red and blue.
    wxImage img(4, 2);
    img.SetRGB(wxRect(0, 0, 4, 2), 255, 255, 255);
    img.SetRGB(1, 0, 240, 240, 240);
    img.SetRGB(2, 0, 255, 0, 0);
    img.SetRGB(3, 1, 0, 0, 255);
    wxMemoryOutputStream out;
    ASSERT_TRUE(img.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<uint8_t> data(out.GetSize());
    out.CopyTo(data.data(), data.size());
    plt::RegisterResource(kId, std::move(data));
  }
  void TearDown() override {
    plt::UnregisterResource(kId);
    std::filesystem::remove_all(m_dir);
  }
  std::string Path(const char* name) { return (m_dir / name).string(); }
  std::filesystem::path m_dir;
};

TEST_F(SaveImageTest, PalettePngWithTransparencyReadsBack) {
  std::string file = Path("pic.png");
  std::ofstream(file) << "old content";  // an existing file is replaced
  ASSERT_EQ(SaveImageAs(kId, file, QV_MASK_COLOR, {}), 0);
  auto chunks = PngChunks(file);
  // operator[] gives an empty vector for an absent chunk, so the size is asserted before bytes 8
  // and 9 are indexed.
  ASSERT_EQ(chunks["IHDR"].size(), 13u);
  EXPECT_EQ(chunks["IHDR"][8], 8);  // bit depth
  EXPECT_EQ(chunks["IHDR"][9], 3);  // palette colour type
  // Index order is first appearance: white, grey, red, blue.
  EXPECT_EQ(chunks["PLTE"],
            (std::vector<uint8_t>{255, 255, 255, 240, 240, 240, 255, 0, 0, 0, 0, 255}));
  // One alpha byte per palette entry: index 1 is the grey mask colour and gets 0, the others stay
  // opaque.
  EXPECT_EQ(chunks["tRNS"], (std::vector<uint8_t>{255, 0, 255, 255}));

  wxImage back;
  ASSERT_TRUE(back.LoadFile(file, wxBITMAP_TYPE_PNG));
  ASSERT_EQ(back.GetWidth(), 4);
  EXPECT_EQ(back.GetRed(2, 0), 255);
  EXPECT_EQ(back.GetBlue(3, 1), 255);
  // The loader may deliver transparency as an alpha channel or as a mask, so either form is
  // accepted.
  bool clear = back.HasAlpha() ? back.GetAlpha(1, 0) == 0 : back.IsTransparent(1, 0);
  EXPECT_TRUE(clear);
  EXPECT_FALSE(back.HasAlpha() ? back.GetAlpha(0, 0) == 0 : back.IsTransparent(0, 0));
}

TEST_F(SaveImageTest, NoTransparentColourAndReplacements) {
  std::string file = Path("plain.PNG");
  // Red becomes green; a replacement of a colour that does not occur, or onto
  // one that does, changes nothing.
  std::vector<_COLORMAP> map = {{QVRGB(255, 0, 0), QVRGB(0, 255, 0)},
                                {QVRGB(1, 2, 3), QVRGB(4, 5, 6)},
                                {QVRGB(0, 0, 255), QVRGB(255, 255, 255)}};
  ASSERT_EQ(SaveImageAs(kId, file, QV_NO_COLOR, map), 0);
  auto chunks = PngChunks(file);
  // Only entry 2 changes, from red to green. Blue stays because its replacement, white, is already
  // entry 0.
  EXPECT_EQ(chunks["PLTE"],
            (std::vector<uint8_t>{255, 255, 255, 240, 240, 240, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(chunks.count("tRNS"), 0u);
  ASSERT_EQ(SaveImageAs(kId, Path("two.png")), 0);
}

TEST_F(SaveImageTest, EncoderChoice) {
  EXPECT_EQ(SaveImageAs(kId, Path("pic.JPG"), QV_NO_COLOR, {}), 0);
  wxImage jpg;
  EXPECT_TRUE(jpg.LoadFile(Path("pic.JPG"), wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(SaveImageAs(kId, Path("pic.bmp"), QV_NO_COLOR, {}), 0);
  EXPECT_EQ(SaveImageAs(kId, Path("x.gif"), u"image/gif", QV_MASK_COLOR, {}), 0);
  // No encoder for the type, or no extension at all.
  EXPECT_EQ(SaveImageAs(kId, Path("pic.xyz"), QV_NO_COLOR, {}), -1);
  EXPECT_EQ(SaveImageAs(kId, Path("noext"), QV_NO_COLOR, {}), -1);
  // An explicit MIME type is matched by exact case, so this finds no encoder, while extensions in
  // capitals such as pic.JPG do.
  EXPECT_EQ(SaveImageAs(kId, Path("p.png"), u"image/PNG", QV_NO_COLOR, {}), -1);
  EXPECT_FALSE(std::filesystem::exists(Path("pic.xyz")));
  // A bitmap that is not in the resources.
  EXPECT_EQ(SaveImageAs(kId + 1, Path("missing.png")), -1);
}

// A 24-bit bottom-up BMP file of w x h pixels from `at` (0x00RRGGBB).
std::vector<uint8_t> Bmp24(int w, int h, const std::function<uint32_t(int, int)>& at) {
  // Rows are padded to a multiple of four bytes: for w = 5, 15 bytes become 16, and with h = 3 the
  // file has 54 + 48 = 102 bytes.
  const uint32_t row = (uint32_t(w) * 3 + 3) & ~3u, size = 54 + row * uint32_t(h);
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[o + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // BMP numbers are little-endian. The 54 is a 14-byte file header plus a 40-byte info header;
  // fields not written stay zero, which for the compression field means none.
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = at(x, y);
      // The bottom row comes first in the file: with h = 3 and 16-byte rows, y = 0 starts at 54 +
      // 32 = 86. Each pixel is stored as blue, green, red.
      const size_t o = 54 + size_t(h - 1 - y) * row + size_t(x) * 3;
      b[o] = uint8_t(c), b[o + 1] = uint8_t(c >> 8), b[o + 2] = uint8_t(c >> 16);
    }
  return b;
}

// Without the toolkit (a program without windows) a BMP resource is still
// written as GIF and PNG, and what the toolkit reads back is the picture:
// a small one, and one of many colours whose codes fill the GIF dictionary
// more than once. Other formats have no encoder then.
TEST_F(SaveImageTest, GifAndPngWithoutTheToolkit) {
  struct Case {
    const char* name;
    int w, h;
    std::function<uint32_t(int, int)> at;
  };
  const Case cases[] = {
      {"small", 5, 3, [](int x, int y) { return x == 1 && y == 1 ? 0xF0F0F0u : x < 3 ? 0xFF0000u : 0x0000FFu; }},
      {"noise", 97, 61,
       [](int x, int y) {
         // The product wraps modulo 2^32 and its top seven bits give i from 0 to 127; i = 3 yields
         // 0x06FC40. Blue is 0x40 throughout, so no noise pixel can equal the mask colour
         // 0xF0F0F0.
         const uint32_t v = uint32_t(x * 7919 + y * 104729) * 2654435761u;
         const uint32_t i = v >> 25;  // 128 colours and the mask: all in one palette
         return x == 0 && y == 0 ? 0xF0F0F0u : (i * 2) << 16 | (255 - i) << 8 | 0x40u;
       }},
  };
  if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plt::RegisterResource(kId + 2, Bmp24(c.w, c.h, c.at));
    // The result codes are only stored while the toolkit is off. They are checked after it is back
    // and the resource is gone, because a fatal assertion in between would leave that state to
    // later tests.
    QVSetImageToolkit(nullptr);
    const int32_t gif = SaveImageAs(kId + 2, Path("core.gif"), QV_MASK_COLOR, {});
    const int32_t png = SaveImageAs(kId + 2, Path("core.png"), QV_MASK_COLOR, {});
    const int32_t jpg = SaveImageAs(kId + 2, Path("core.jpg"), QV_NO_COLOR, {});
    QVUseToolkitImages();
    plt::UnregisterResource(kId + 2);
    EXPECT_EQ(gif, 0);
    EXPECT_EQ(png, 0);
    EXPECT_EQ(jpg, -1);
    EXPECT_FALSE(std::filesystem::exists(Path("core.jpg")));
    for (auto [file, type] : {std::pair{"core.gif", wxBITMAP_TYPE_GIF}, std::pair{"core.png", wxBITMAP_TYPE_PNG}}) {
      SCOPED_TRACE(file);
      wxImage back;
      ASSERT_TRUE(back.LoadFile(Path(file), type));
      ASSERT_EQ(back.GetWidth(), c.w);
      ASSERT_EQ(back.GetHeight(), c.h);
      int wrong = 0;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const uint32_t want = c.at(x, y);
          const bool clear = back.HasAlpha() ? back.GetAlpha(x, y) == 0 : back.IsTransparent(x, y);
          if (want == 0xF0F0F0u) {
            // A mask pixel only has to be clear; the colour stored under it is not compared.
            wrong += !clear;
            continue;
          }
          const uint32_t got = uint32_t(back.GetRed(x, y)) << 16 | uint32_t(back.GetGreen(x, y)) << 8 |
                               back.GetBlue(x, y);
          wrong += clear || got != want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(PenAttr, FlagsAndColours) {
  tagPenAttr def;
  QVCOLORREF window = QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  EXPECT_EQ(def.m_clrBk, window);
  EXPECT_EQ(def.m_clrBk2, window);
  EXPECT_EQ(def.m_clrText, QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
  // Flag value 5 sets both override and italic, 2 sets neither, and 4 is enough for italic, as the
  // red pen below shows.
  tagPenAttr five(PEN_ATTR_FLAGS_ONLY, 5);
  EXPECT_TRUE(five.m_bOverride);
  EXPECT_TRUE(five.m_bItalic);
  tagPenAttr two(PEN_ATTR_FLAGS_ONLY, 2);
  EXPECT_FALSE(two.m_bOverride);
  EXPECT_FALSE(two.m_bItalic);
  tagPenAttr red(QVRGB(255, 0, 0), 4, QV_NO_COLOR);
  EXPECT_EQ(red.m_clrBk, window);
  EXPECT_TRUE(red.m_bItalic);
  tagPenAttr onYellow(QVRGB(255, 0, 0), 0, QVRGB(255, 255, 0));
  EXPECT_EQ(onYellow.m_clrBk, QVRGB(255, 255, 0));
  EXPECT_NE(red, onYellow);
  tagPenAttr copy = red;
  EXPECT_EQ(copy, red);
  copy.InitColor();
  EXPECT_TRUE(copy.m_bItalic);
  EXPECT_EQ(copy.m_clrBk, window);
}

}  // namespace
