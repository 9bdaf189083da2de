// The shared image lists: one position per image, and composites placed where
// their flags say, each part drawn transparent over the last.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>

#include <vector>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "testsupport/uitest.h"

namespace {

// Image ids of these tests and their colours (small images are 10 x 10).
constexpr uint32_t RED = 9401, BLUE = 9402, GREEN_SMALL = 9403, ORANGE_SMALL = 9404, HALF_YELLOW = 9405;

// Builds a size x size image of one colour, encodes it as PNG in memory and registers the bytes
// under the id, so the image lists load it like any other resource. With halfMasked, the columns
// from size / 2 on get the mask colour: at 16 pixels, columns 0 to 7 keep the colour and 8 to 15
// are see-through.
void Register(uint32_t id, int size, const wxColour& c, bool halfMasked = false) {
  // The handler list is global to the process, so the handler is added just once; wxImage takes
  // ownership of it.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage img(size, size);
  img.SetRGB(wxRect(0, 0, size, size), c.Red(), c.Green(), c.Blue());
  // The mask colour of image resources is transparent.
  if (halfMasked) img.SetRGB(wxRect(size / 2, 0, size - size / 2, size), 0xF0, 0xF0, 0xF0);
  wxMemoryOutputStream out;
  img.SaveFile(out, wxBITMAP_TYPE_PNG);
  // The buffer must have the stream's full size before CopyTo, which fills existing bytes and
  // doesn't grow the vector.
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  plt::RegisterResource(id, std::move(data));
}

// Deriving from the interface lets the test bodies call getImage and drawImage as their own
// members, with getWnd naming the window they work for.
class ImageListTest : public ::testing::Test, public IQVSharedImageList {
 protected:
  void SetUp() override {
    Register(RED, 16, *wxRED);
    Register(BLUE, 16, *wxBLUE);
    Register(GREEN_SMALL, 10, *wxGREEN);
    Register(ORANGE_SMALL, 10, wxColour(255, 128, 0));
    Register(HALF_YELLOW, 16, wxColour(255, 255, 0), true);
  }
  void TearDown() override {
    // The pool is emptied for this frame while the frame still exists, since m_frame is destroyed
    // only after TearDown.
    CQVImagePool::get().Clear(m_frame.frame());
    for (uint32_t id : {RED, BLUE, GREEN_SMALL, ORANGE_SMALL, HALF_YELLOW}) plt::UnregisterResource(id);
  }
  // Returns the child panel rather than the frame, so that lookups through the pool with the frame
  // can show that both reach one list.
  wxWindow* getWnd() const override { return m_frame.panel(); }

  // A 40 x 40 white canvas with the composite drawn in the box (10, 10, 22, 16).
  wxImage Draw(const ImageInfo& info) {
    wxBitmap canvas(40, 40);
    {
      // The inner scope ends the DC and so releases the bitmap before it is converted to an image.
      wxMemoryDC dc(canvas);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      drawImage(dc, info, wxRect(10, 10, 22, 16));
    }
    return canvas.ConvertToImage();
  }

  uitest::Frame m_frame;
};

TEST_F(ImageListTest, TheSameImageKeepsItsPosition) {
  const int red = getImage(RED, false);
  // Stops the test here on failure: with -1 the next check would compare against position 0 and
  // mean nothing.
  ASSERT_GE(red, 0);
  EXPECT_EQ(getImage(BLUE, false), red + 1);
  EXPECT_EQ(getImage(RED, false), red);
  // Every window of the same top-level window shares the list.
  EXPECT_EQ(CQVImagePool::get().getImage(m_frame.frame(), RED, false), red);
  EXPECT_EQ(getImageList(false), CQVImagePool::get().getImageList(m_frame.frame(), false));
  // The small list counts from 0 by itself, although the normal list already holds two images.
  EXPECT_EQ(getImage(GREEN_SMALL, true), 0);
  EXPECT_EQ(getImageList(true)->GetSize(), wxSize(10, 10));
  // An id with no registered resource gives -1 instead of a position.
  EXPECT_EQ(getImage(0xFFFFFFFFu, false), -1);
}

TEST_F(ImageListTest, StateGlyphsFollowConnectionAndSide) {
  // The expected ids fit 8015, plus 30 when the first argument is true, plus 15 when the second is
  // not zero: true and 1 give 8015 + 30 + 15 = 8060. The value 7 counts the same as 1, and the
  // third argument changes none of these results.
  EXPECT_EQ(GetStateImageID(false, 0, 0), 8015u);
  EXPECT_EQ(GetStateImageID(false, 1, 1), 8030u);
  EXPECT_EQ(GetStateImageID(true, 0, 1), 8045u);
  EXPECT_EQ(GetStateImageID(true, 1, 0), 8060u);
  EXPECT_EQ(GetStateImageID(true, 7, 0), 8060u);
  const uint32_t busy[8] = {8120, 8135, 8150, 8165, 8180, 8195, 8210, 8225};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m_nImageIDBusy[i], busy[i]);
}

// Probes sit on the edge pixels of each part and often just outside them, so a shift by one pixel
// fails. The box spans x 10 to 31 and y 10 to 25. A bottom right side mark of 10 pixels therefore
// starts at x 32 - 10 = 22, and at y 14 it leaves two rows free below.
TEST_F(ImageListTest, CompositesArePlacedAsTheirFlagsSay) {
  const wxColour white = *wxWHITE, red = *wxRED, blue = *wxBLUE, green = *wxGREEN, orange(255, 128, 0),
                 yellow(255, 255, 0);
  ImageInfo extra(RED, BLUE, ImageInfo::NormNorm);
  // The extra image is set before the table below copies the object. Its opaque half covers x 10
  // to 17; from x 18 the blue second image shows, which itself hides the red one.
  extra.setExtra(HALF_YELLOW);
  struct Probe {
    wxPoint at;
    wxColour colour;
  };
  struct Case {
    const char* name;
    ImageInfo info;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"one normal image at the box's corner", ImageInfo(RED, 0), {{{10, 10}, red}, {{25, 25}, red}, {{26, 10}, white}}},
      {"a normal image with a small one at its bottom",
       ImageInfo(RED, GREEN_SMALL, ImageInfo::NormSmall),
       {{{10, 10}, red}, {{10, 14}, red}, {{10, 15}, green}, {{19, 24}, green}, {{20, 24}, red}, {{10, 25}, red}}},
      {"two normal images over each other", ImageInfo(RED, BLUE, ImageInfo::NormNorm), {{{10, 10}, blue}, {{25, 25}, blue}}},
      {"a side mark at the top left",
       ImageInfo(GREEN_SMALL, ImageInfo::Side),
       {{{10, 11}, white}, {{10, 12}, green}, {{19, 21}, green}, {{10, 22}, white}}},
      {"a side mark at the bottom right",
       ImageInfo(GREEN_SMALL, ImageInfo::Side + 1),
       {{{22, 14}, green}, {{31, 23}, green}, {{21, 14}, white}, {{31, 24}, white}}},
      {"a small image in the middle of the normal box",
       ImageInfo(GREEN_SMALL, ImageInfo::Small),
       {{{13, 13}, green}, {{22, 22}, green}, {{12, 12}, white}, {{23, 23}, white}}},
      {"two small images, top left and bottom right",
       ImageInfo(GREEN_SMALL, ORANGE_SMALL, ImageInfo::Composite),
       {{{10, 12}, green}, {{19, 21}, green}, {{22, 14}, orange}, {{31, 23}, orange}, {{20, 12}, white}}},
      {"an extra image last, over the others (its masked half shows them)",
       extra,
       {{{10, 10}, yellow}, {{17, 17}, yellow}, {{18, 10}, blue}, {{25, 25}, blue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wxImage img = Draw(c.info);
    for (const Probe& p : c.probes)
      EXPECT_EQ(uitest::Pixel(img, p.at.x, p.at.y), p.colour) << "at " << p.at.x << "," << p.at.y;
  }
  // A box without height gets nothing.
  wxBitmap canvas(40, 40);
  {
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // With a height of 0 even the normal image must be left out; otherwise it would cover the
    // probe at (12, 12).
    drawImage(dc, ImageInfo(RED, GREEN_SMALL, ImageInfo::NormSmall), wxRect(10, 10, 22, 0));
  }
  EXPECT_EQ(uitest::Pixel(canvas.ConvertToImage(), 12, 12), white);
}

TEST_F(ImageListTest, AnImageByPositionIsPlacedInItsBox) {
  const int red = getImage(RED, false);
  struct Case {
    int align;
    int x;  // where its left edge lands in the box (4, 4, 30, 20)
  };
  // The box is 30 wide and the image 16, which leaves 14 pixels: align 0 puts the image at 4,
  // align 2 at 4 + 14 / 2 = 11 and align 1 at 4 + 14 = 18. The value 7 lands where 1 does.
  for (const Case& c : {Case{0, 4}, Case{2, 11}, Case{1, 18}, Case{7, 18}}) {
    wxBitmap canvas(40, 40);
    {
      wxMemoryDC dc(canvas);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      drawImage(dc, red, wxRect(4, 4, 30, 20), c.align, false);
    }
    const wxImage img = canvas.ConvertToImage();
    SCOPED_TRACE(c.align);
    // Vertically the image is centred for every align value: (20 - 16) / 2 = 2, so it fills rows 6
    // to 21. The four probes check its top left and bottom right corners and the pixels next to
    // them.
    EXPECT_EQ(uitest::Pixel(img, c.x, 6), *wxRED);
    EXPECT_EQ(uitest::Pixel(img, c.x - 1, 6), *wxWHITE);
    EXPECT_EQ(uitest::Pixel(img, c.x + 15, 21), *wxRED);
    EXPECT_EQ(uitest::Pixel(img, c.x + 15, 22), *wxWHITE);
  }
}

}  // namespace
