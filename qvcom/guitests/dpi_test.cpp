/*
 * Checks the font and image pools, the DPI lookup and the tool-window and monitor helpers against
 * real wxWidgets windows. The fixture replaces the sources of DPI and message-font height, so a
 * test moves a window to another monitor by writing one entry of g_dpi. Images are PNG resources
 * that a test registers under the ids the pool will look up, and unregisters at its end.
 */
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/panel.h>

#include <map>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"

namespace {

// Registers a solid PNG resource of the given size.
void RegisterPng(uint32_t id, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  // wxWidgets writes and reads PNG only through a registered handler; the check keeps repeated
  // calls from adding another.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), r, g, b);
  wxMemoryOutputStream out;
  // A failed assertion leaves only this helper, not the calling test, which then runs on without
  // the resource.
  ASSERT_TRUE(img.SaveFile(out, wxBITMAP_TYPE_PNG));
  std::vector<uint8_t> data(out.GetSize());
  out.CopyTo(data.data(), data.size());
  plt::RegisterResource(id, std::move(data));
}

// Windows report the DPI this map gives them; 96 otherwise.
std::map<const wxWindow*, int> g_dpi;

// Gives each test a shown frame with one child panel, both at 96 DPI until the test writes to
// g_dpi.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Walks up to the nearest window with an entry, so an entry for m_frame also serves m_child. A
    // null window, or a chain without an entry, gives 96.
    CQVDpiInfo::SetDpiProvider([](const wxWindow* w) {
      while (w && !g_dpi.count(w) && w->GetParent()) w = w->GetParent();
      auto it = g_dpi.find(w);
      return it == g_dpi.end() ? 96 : it->second;
    });
    // Heights are negative, as in a LOGFONT that gives character height. At 144 DPI, 9 points are
    // 144 * 9 / 72 = 18 pixels, so -18.
    CQVFontPool::SetMessageFontHeightProvider([](int dpi) { return dpi == 96 ? -12 : -CQVFontPool::PointToPixel(9, dpi); });
    m_frame = new wxFrame(nullptr, wxID_ANY, "pool");
    m_child = new wxPanel(m_frame);
    m_frame->Show();
  }
  void TearDown() override {
    // The pools outlive the test and keep records per top-level window, so they are cleared while
    // m_frame can still be used as the key.
    CQVFontPool::Get().Clear(m_frame);
    CQVImagePool::get().Clear(m_frame);
    g_dpi.clear();
    m_frame->Destroy();
    CQVDpiInfo::SetDpiProvider({});
    CQVFontPool::SetMessageFontHeightProvider({});
  }
  wxFrame* m_frame = nullptr;
  wxPanel* m_child = nullptr;
};

TEST_F(PoolTest, OneFontPerTopLevelWindowAndDpi) {
  auto& pool = CQVFontPool::Get();
  const wxFont* a = pool.GetFont(m_child, FONTTYPE::Bold);
  // Asking through the child and through the frame must give the same pointer, because the record
  // belongs to the top-level window.
  const wxFont* b = pool.GetFont(m_frame, FONTTYPE::Bold);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->IsOk());
  EXPECT_EQ(a->GetNumericWeight(), 700);
  EXPECT_NE(pool.GetFont(m_child, FONTTYPE::Normal), a);

  const auto& nul = pool.GetFontDescription(m_child, FONTTYPE::ForNULL);
  EXPECT_EQ(nul.lfHeight, -7);  // -12 * 0.7 + 0.5, truncated toward zero
  EXPECT_EQ(nul.lfWeight, 800);
  EXPECT_TRUE(pool.GetFontDescription(m_child, FONTTYPE::Italic).lfItalic);
  EXPECT_EQ(pool.GetDefaultFontHeight(m_child), 12);
  // The cell height adds the font's internal leading to the character height, so it can equal 12
  // but not fall below it.
  EXPECT_GE(pool.GetDefaultFontCellHeight(m_child), 12);

  // The window moves to a 144-DPI monitor: a new record, a new font.
  g_dpi[m_frame] = 144;
  const wxFont* c = pool.GetFont(m_child, FONTTYPE::Bold);
  EXPECT_NE(c, a);
  EXPECT_EQ(pool.GetDefaultFontHeight(m_child), 18);
  // The 96-DPI record stays beside the new one until the pool is told of the change.
  EXPECT_EQ(pool.GetRecordCount(m_frame), 2u);
  pool.OnDpiChanged(m_child);  // not a top-level window: nothing dropped
  EXPECT_EQ(pool.GetRecordCount(m_frame), 2u);
  // The provider already reports 144 here, so the record for 96 goes and the one holding `c`
  // stays, with the pointer still valid.
  pool.OnDpiChanged(m_frame);
  EXPECT_EQ(pool.GetRecordCount(m_frame), 1u);
  EXPECT_EQ(pool.GetFont(m_child, FONTTYPE::Bold), c);
  // Clearing by a child has no effect; only the top-level window releases its record.
  pool.Clear(m_child);
  EXPECT_EQ(pool.GetRecordCount(m_frame), 1u);
  pool.Clear(m_frame);
  EXPECT_EQ(pool.GetRecordCount(m_frame), 0u);
}

TEST_F(PoolTest, EightPointFallbackWithoutSystemFont) {
  // With a height of 0 the pool falls back to 8 points at normal weight, and 10.67 pixels round to
  // 11.
  CQVFontPool::SetMessageFontHeightProvider([](int) { return 0; });
  EXPECT_EQ(CQVFontPool::Get().GeDefaultLogFont(m_frame).lfHeight, -11);  // 96 * 8 / 72 = 10.67
  EXPECT_EQ(CQVFontPool::Get().GeDefaultLogFont(m_frame).lfWeight, 400);
}

TEST_F(PoolTest, OneImagePerWindowDpi) {
  // Image 8300 in its 100 % and 150 % variants.
  RegisterPng(8300, 16, 16, 255, 0, 0);
  RegisterPng(8302, 24, 24, 0, 255, 0);
  RegisterPng(8315, 10, 10, 0, 0, 255);
  auto& pool = CQVImagePool::get();
  EXPECT_EQ(pool.getImage(m_child, 0xFFFFFFFFu, false), -1);
  EXPECT_EQ(pool.GetRecordCount(m_frame), 0u);  // nothing created for no image
  int i = pool.getImage(m_child, 8300, false);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(pool.getImage(m_frame, 8300, false), i);
  EXPECT_EQ(pool.getImageList(m_child, false)->GetImageCount(), 1);
  // The flag selects a second list with its own image size, so its indexes start at 0 again.
  EXPECT_EQ(pool.getImage(m_child, 8315, true), 0);
  EXPECT_EQ(pool.getImageList(m_child, true)->GetSize(), wxSize(10, 10));
  // A missing bitmap is not remembered.
  EXPECT_EQ(pool.getImage(m_child, 8600, false), -1);
  RegisterPng(8600, 16, 16, 1, 2, 3);
  // Index 1 follows 8300 in the same list; a remembered failure would still give -1.
  EXPECT_EQ(pool.getImage(m_child, 8600, false), 1);

  g_dpi[m_frame] = 144;
  // The list is fetched before any image is requested at 144 DPI and must already have the larger
  // size.
  wxImageList* big = pool.getImageList(m_child, false);
  EXPECT_EQ(big->GetSize(), wxSize(24, 24));
  EXPECT_EQ(pool.getImage(m_child, 8300, false), 0);  // resource 8302 at this DPI
  wxBitmap bmp = big->GetBitmap(0);
  EXPECT_EQ(bmp.GetWidth(), 24);
  wxImage img = bmp.ConvertToImage();
  // Only 8302 is green, so this tells the 150 % variant from an enlarged red 8300.
  EXPECT_EQ(img.GetGreen(5, 5), 255);
  std::vector<wxImageList*> lists;
  // The list for `false` comes first, and both are those of the current DPI.
  pool.getImageLists(lists, m_child);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], big);
  for (uint32_t id : {8300u, 8302u, 8315u, 8600u}) plt::UnregisterResource(id);
}

TEST_F(PoolTest, AToolkitThatScalesWindowsGetsFontsAndImagesInWindowPixels) {
  // 192 DPI on a display the toolkit draws at twice the window's pixels.
  g_dpi[m_frame] = 192;
  // At 192 DPI, 9 points are 24 pixels. The toolkit doubles what it draws, so the wxFont gets 12
  // while the description keeps -24.
  CQVDpiInfo::SetToolkitScaleProvider([](const wxWindow*) { return 2.0; });
  RegisterPng(8300 + CQVDpiInfo::getStep(192), 32, 32, 0, 0, 255);
  auto& fonts = CQVFontPool::Get();
  const wxFont* font = fonts.GetFont(m_child, FONTTYPE::Normal);
  EXPECT_EQ(fonts.GetFontDescription(m_child, FONTTYPE::Normal).lfHeight, -CQVFontPool::PointToPixel(9, 192));
  EXPECT_EQ(font->GetPixelSize().y, CQVFontPool::PointToPixel(9, 192) / 2);
  auto& images = CQVImagePool::get();
  ASSERT_EQ(images.getImage(m_child, 8300, false), 0);
  wxImageList* list = images.getImageList(m_child, false);
  // The 32-pixel image takes up 16 window pixels at scale 2.
  EXPECT_EQ(list->GetSize(), wxSize(16, 16));
  // The image keeps all of its pixels.
  const wxBitmap bmp = list->GetBitmap(0);
  EXPECT_EQ(bmp.GetScaleFactor(), 2.0);
  EXPECT_EQ(bmp.ConvertToImage().GetWidth(), 32);
  // TearDown does not reset this provider, so the test must, or later tests would run at scale 2.
  CQVDpiInfo::SetToolkitScaleProvider({});
  plt::UnregisterResource(8300 + CQVDpiInfo::getStep(192));
}

TEST_F(PoolTest, StateListStartsWithTheStateStrip) {
  std::vector<uint8_t> none;
  // The strip is 48 by 16 pixels and is cut into four images of 12 by 16.
  RegisterPng(CQVImagePool::STATE_IMAGE_STRIP, 12 * 4, 16, 9, 9, 9);
  wxImageList* list = CQVImagePool::get().getStateImageList(m_child);
  EXPECT_EQ(list->GetImageCount(), 4);
  EXPECT_EQ(list->GetSize(), wxSize(12, 16));
  plt::UnregisterResource(CQVImagePool::STATE_IMAGE_STRIP);
}

TEST_F(PoolTest, DisplayUnitMeasuresAverageWidth) {
  wxClientDC dc(m_frame);
  const wxFont* f = CQVFontPool::Get().GetFont(m_frame, FONTTYPE::Normal);
  CQVDisplayUnit du(&dc, f);
  EXPECT_TRUE(du.isSet());
  EXPECT_GT(du.toPixels(10), 10);
  // Without a device context nothing can be measured, and the unit reports itself as not set.
  CQVDisplayUnit none(nullptr, f);
  EXPECT_FALSE(none.isSet());
}

TEST_F(PoolTest, RealWindowDpiIsAtLeastBase) {
  // Removes the fixture's provider so that the DPI comes from the real display, whose value is
  // unknown beyond its lower bound.
  CQVDpiInfo::SetDpiProvider({});
  CQVDpiInfo di(m_frame);
  EXPECT_GE(di.getDpi(), 96);
  EXPECT_EQ(CQVDpiInfo::getDpi(nullptr), 96);
}

TEST(WindowHelp, ToolWindowsAndMonitors) {
  wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
  wxFrame* tool = new wxFrame(main, wxID_ANY, "tool", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW);
  wxPanel* inner = new wxPanel(tool);
  wxPanel* plain = new wxPanel(main);
  // The search goes up from the inner panel and meets `tool` before `main`; from `plain` there is
  // no tool window on the way.
  EXPECT_EQ(GetFirstToolWindow(inner, main), tool);
  EXPECT_TRUE(IsToolWindowChild(inner, main));
  EXPECT_EQ(GetFirstToolWindow(plain, main), nullptr);
  // The odd start values show that a failed call leaves the rectangle untouched.
  wxRect rc(-1, -1, -1, -1);
  EXPECT_FALSE(GetMonitorWorkArea(nullptr, rc));
  EXPECT_EQ(rc, wxRect(-1, -1, -1, -1));
  EXPECT_TRUE(GetMonitorRectangle(main, rc));
  EXPECT_GT(rc.width, 0);
  // Destroying the parent also takes the tool frame and both panels.
  main->Destroy();
}

}  // namespace
