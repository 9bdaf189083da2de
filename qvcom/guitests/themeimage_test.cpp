// Pictures of the icon theme: a name the theme has, a list whose names it
// lacks, the DPI steps of a registered id, a turned frame, a bundle at twice
// the scale, and what counts as a picture that shows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {

wxImage Flat(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), r, g, b);
  return img;
}

TEST(ThemeImageTest, ABlankPictureIsMissingEmptyTransparentOrOneColour) {
  wxImage transparent = Flat(16, 16, 10, 20, 30);
  transparent.InitAlpha();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) transparent.SetAlpha(x, y, 0);
  // A plate of one colour on the mask colour: the old placeholder squares.
  wxImage plate = Flat(16, 16, 0xF0, 0xF0, 0xF0);
  plate.SetRGB(wxRect(2, 2, 12, 12), 0x2F, 0x6F, 0xB5);
  plate.SetMaskColour(0xF0, 0xF0, 0xF0);
  wxImage shape = Flat(16, 16, 0xF0, 0xF0, 0xF0);
  shape.SetRGB(wxRect(2, 2, 12, 12), 0x2F, 0x6F, 0xB5);
  shape.SetRGB(wxRect(4, 7, 8, 2), 0xFF, 0xFF, 0xFF);
  shape.SetMaskColour(0xF0, 0xF0, 0xF0);
  wxImage faded = Flat(16, 16, 0x20, 0x20, 0x20);  // one colour, a shape in its alpha
  faded.InitAlpha();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) faded.SetAlpha(x, y, x < 8 ? 255 : 90);
  const struct {
    const char* what;
    wxImage img;
    bool blank;
  } cases[] = {
      {"missing", wxImage(), true},
      {"one colour", Flat(16, 16, 0x2F, 0x6F, 0xB5), true},
      {"wholly transparent", transparent, true},
      {"a plate on the mask colour", plate, true},
      {"a plate with a mark", shape, false},
      {"a shape in the alpha", faded, false},
  };
  for (const auto& c : cases) EXPECT_EQ(QVIsBlankImage(c.img), c.blank) << c.what;
}

TEST(ThemeImageTest, ANamedPictureAtEachSize) {
  for (int side : {16, 24, 32, 48}) {
    SCOPED_TRACE(side);
    const wxImage img = QVThemeImage({"document-open"}, side, side);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(img.GetSize(), wxSize(side, side));
    EXPECT_FALSE(QVIsBlankImage(img));
  }
  // Not square: the picture centred on a transparent canvas.
  const wxImage tall = QVThemeImage({"folder"}, 12, 16);
  ASSERT_TRUE(tall.IsOk());
  EXPECT_EQ(tall.GetSize(), wxSize(12, 16));
  EXPECT_TRUE(tall.HasAlpha());
  EXPECT_EQ(tall.GetAlpha(6, 0), 0);
  EXPECT_FALSE(QVIsBlankImage(tall));
}

TEST(ThemeImageTest, NamesTheThemeLacksGiveWayToTheNextAndAtLastToAGenericPicture) {
  const wxImage next = QVThemeImage({"no-such-icon-of-any-theme", "edit-delete"}, 24, 24);
  const wxImage direct = QVThemeImage({"edit-delete"}, 24, 24);
  ASSERT_TRUE(next.IsOk());
  ASSERT_TRUE(direct.IsOk());
  EXPECT_EQ(std::vector<unsigned char>(next.GetData(), next.GetData() + 24 * 24 * 3),
            std::vector<unsigned char>(direct.GetData(), direct.GetData() + 24 * 24 * 3));
  for (const QVIconNames& names : {QVIconNames{}, QVIconNames{"no-such-icon-of-any-theme", ""}}) {
    const wxImage generic = QVThemeImage(names, 16, 16);
    ASSERT_TRUE(generic.IsOk());
    EXPECT_FALSE(QVIsBlankImage(generic));
  }
  EXPECT_FALSE(QVThemeImage({"folder"}, 0, 16).IsOk());
  // A name the theme holds only in its one-colour form is found too.
  EXPECT_TRUE(QVThemeHas("view-list"));
  EXPECT_TRUE(QVThemeHas("view-list-symbolic"));
  EXPECT_FALSE(QVThemeHas("no-such-icon-of-any-theme"));
  EXPECT_FALSE(QVThemeHas(""));
  // A command without a picture of its own still gets one.
  EXPECT_FALSE(QVHasCommandImage(64990));
  EXPECT_FALSE(QVIsBlankImage(QVCommandBundle(64990, 16).GetBitmap(wxSize(16, 16)).ConvertToImage()));
}

TEST(ThemeImageTest, ARegisteredIdGivesEveryDpiStepItsSize) {
  constexpr uint32_t kId = 64700, kTurned = 64715, kWide = 64730;
  QVRegisterThemeImage(kId, {"network-server"});
  QVRegisterThemeImage(kTurned, {"view-refresh"}, 16, 16, 3.14159265 / 4);
  QVRegisterThemeImage(kWide, {"folder"}, 12, 16);
  for (uint32_t step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    const double f = CQVDpiInfo::imageScaleFactors[step];
    const int side = int(std::lround(16 * f));
    for (uint32_t id : {kId, kTurned}) {
      wxImage img;
      ASSERT_TRUE(QVLoadImageResource(id + step, img)) << id;
      EXPECT_EQ(img.GetSize(), wxSize(side, side)) << id;
      EXPECT_FALSE(QVIsBlankImage(img)) << id;
    }
    wxImage wide;
    ASSERT_TRUE(QVLoadImageResource(kWide + step, wide));
    EXPECT_EQ(wide.GetSize(), wxSize(int(std::lround(12 * f)), side));
  }
  // A turned frame differs from the upright picture.
  wxImage upright, turned;
  ASSERT_TRUE(QVLoadThemeImage(kId, upright));
  QVRegisterThemeImage(kId, {"view-refresh"});
  ASSERT_TRUE(QVLoadThemeImage(kId, upright));
  ASSERT_TRUE(QVLoadThemeImage(kTurned, turned));
  EXPECT_NE(std::vector<unsigned char>(upright.GetAlpha(), upright.GetAlpha() + 256),
            std::vector<unsigned char>(turned.GetAlpha(), turned.GetAlpha() + 256));
  // An id past the last step has none.
  wxImage none;
  EXPECT_FALSE(QVLoadImageResource(kWide + 12, none));
  QVIconNames names;
  EXPECT_TRUE(QVFindThemeImage(kWide, names));
  EXPECT_EQ(names, QVIconNames{"folder"});
  EXPECT_FALSE(QVFindThemeImage(kWide + 1, names));
}

TEST(ThemeImageTest, ABundleDrawsEachScaleAtItsOwnSize) {
  QVRegisterCommandImage(64991, {"media-playback-start"});
  ASSERT_TRUE(QVHasCommandImage(64991));
  const wxBitmapBundle bundle = QVCommandBundle(64991, 16);
  EXPECT_EQ(bundle.GetDefaultSize(), wxSize(16, 16));
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    const wxSize size = bundle.GetPreferredBitmapSizeAtScale(scale);
    EXPECT_EQ(size, wxSize(int(16 * scale), int(16 * scale)));
    const wxBitmap bmp = bundle.GetBitmap(size);
    ASSERT_TRUE(bmp.IsOk());
    EXPECT_EQ(bmp.GetSize(), size);
    EXPECT_FALSE(QVIsBlankImage(bmp.ConvertToImage()));
  }
}

}  // namespace
