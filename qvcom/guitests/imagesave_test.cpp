#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <unistd.h>

#include <filesystem>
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
  size_t p = 8;
  while (p + 12 <= d.size()) {
    uint32_t len = (uint32_t(d[p]) << 24) | (uint32_t(d[p + 1]) << 16) | (uint32_t(d[p + 2]) << 8) | d[p + 3];
    std::string type(d.begin() + ptrdiff_t(p) + 4, d.begin() + ptrdiff_t(p) + 8);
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
  ASSERT_EQ(chunks["IHDR"].size(), 13u);
  EXPECT_EQ(chunks["IHDR"][8], 8);  // bit depth
  EXPECT_EQ(chunks["IHDR"][9], 3);  // palette colour type
  // Index order is first appearance: white, grey, red, blue.
  EXPECT_EQ(chunks["PLTE"],
            (std::vector<uint8_t>{255, 255, 255, 240, 240, 240, 255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(chunks["tRNS"], (std::vector<uint8_t>{255, 0, 255, 255}));

  wxImage back;
  ASSERT_TRUE(back.LoadFile(file, wxBITMAP_TYPE_PNG));
  ASSERT_EQ(back.GetWidth(), 4);
  EXPECT_EQ(back.GetRed(2, 0), 255);
  EXPECT_EQ(back.GetBlue(3, 1), 255);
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
  EXPECT_EQ(SaveImageAs(kId, Path("p.png"), u"image/PNG", QV_NO_COLOR, {}), -1);
  EXPECT_FALSE(std::filesystem::exists(Path("pic.xyz")));
  // A bitmap that is not in the resources.
  EXPECT_EQ(SaveImageAs(kId + 1, Path("missing.png")), -1);
}

TEST(PenAttr, FlagsAndColours) {
  tagPenAttr def;
  QVCOLORREF window = QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  EXPECT_EQ(def.m_clrBk, window);
  EXPECT_EQ(def.m_clrBk2, window);
  EXPECT_EQ(def.m_clrText, QVColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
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
