// The pictures the windows show: every command of every toolbar, every kind
// of tree node and every tab has a real picture at 16, 24 and 32 pixels (not
// a flat colour, not an empty slot); a button without a picture shows its
// text; the tray has a picture for each scheduling state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "guiapp.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/uitest.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainview/statusbarostrel.h"
#include "tlymmn/tabs/tabctrlostrel.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabresources.h"
#include "tlymmn/tree/treeimages.h"

namespace {

// The DPI steps of 16, 24 and 32 pixels.
struct DpiCase {
  int dpi;
  uint32_t step;
  int side;
};
constexpr DpiCase kDpis[] = {{96, 0, 16}, {144, 2, 24}, {192, 4, 32}};

// Every picture id a tree node, a tab or the status bar's tray may show.
std::set<uint32_t> NodeAndTabImageIds() {
  using S = CStatusBarOstrel;
  std::set<uint32_t> ids = {15525, 15540, 15555, 15765, 15780, 15495, 15510, 8000, 16530, 16545,
                            CTabCtrlOstrel::IMAGE_BROWSER, S::IMAGE_BUSY, S::IMAGE_READY, S::IMAGE_TASK_ACTIVE,
                            S::IMAGE_COMMAND_IDLE, S::IMAGE_RUN_COMMAND, S::IMAGE_SCHEDULE_PENDING,
                            S::IMAGE_NOT_CONNECTED, S::IMAGE_NOT_CONNECTED_EXTRA};
  for (uint32_t id : CTabCtrlOstrel::m_nImageIDSave) ids.insert(id);
  for (uint32_t id : IQVSharedImageList::m_nImageIDBusy) ids.insert(id);
  for (bool small : {false, true}) {
    for (const OBJECTTYPE* t : OBJECTTYPE::GetValues()) ids.insert(t->GetImageID(small));
    for (const TABLETYPE* t : TABLETYPE::GetValues()) ids.insert(t->GetImageID(small));
    for (const RSTYPE* t : RSTYPE::GetValues()) ids.insert(t->GetImageID(small));
  }
  for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
    ids.insert(d->GetImageID());
    ids.insert(d->GetImageID() + 15);
  }
  for (uint32_t v = 0; v < 6; ++v) ids.insert(VIEWID::GetFromID(v).GetImageID());
  for (uint32_t k = 0; k < 44; ++k) ids.insert(SYNCID::GetFromID(k).GetImageID());
  ids.erase(0xFFFFFFFFu);
  ids.erase(0xFFFFFFFFu + 15u);
  ids.erase(0);
  return ids;
}

class ImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tlyapp::RegisterMainFrameResources();
    QVRegisterOwnResources();
    RegisterTabResources();
    RegisterDsSetupResources();
    RegisterTreeImages();
  }
  void TearDown() override { CQVDpiInfo::SetDpiProvider({}); }
};

TEST_F(ImagesTest, EveryNodeKindAndTabHasARealPictureAtEachSize) {
  const std::set<uint32_t> ids = NodeAndTabImageIds();
  ASSERT_GT(ids.size(), 40u);
  for (uint32_t id : ids)
    for (const DpiCase& c : kDpis) {
      wxImage img;
      ASSERT_TRUE(QVLoadImageResource(id + c.step, img)) << id << " at " << c.side;
      EXPECT_EQ(img.GetSize(), wxSize(c.side, c.side)) << id;
      EXPECT_FALSE(QVIsBlankImage(img)) << id << " at " << c.side;
      // Chosen by meaning from the theme, not drawn here, and the theme
      // has the first choice.
      QVIconNames names;
      ASSERT_TRUE(QVFindThemeImage(id, names)) << id;
      ASSERT_FALSE(names.empty()) << id;
      EXPECT_TRUE(QVThemeHas(names.front())) << id << " " << names.front();
    }
  // The sides' state glyphs are half as wide again as they are tall.
  for (uint32_t id : {8015u, 8030u, 8045u, 8060u})
    for (const DpiCase& c : kDpis) {
      wxImage img;
      ASSERT_TRUE(QVLoadImageResource(id + c.step, img)) << id;
      EXPECT_FALSE(QVIsBlankImage(img)) << id;
    }
  // The busy animation's frames differ from one to the next.
  wxImage first, second;
  ASSERT_TRUE(QVLoadImageResource(IQVSharedImageList::m_nImageIDBusy[0], first));
  ASSERT_TRUE(QVLoadImageResource(IQVSharedImageList::m_nImageIDBusy[1], second));
  EXPECT_FALSE(std::equal(first.GetAlpha(), first.GetAlpha() + 256, second.GetAlpha()));
}

TEST_F(ImagesTest, AWindowsImageListTakesEveryPictureAtItsDpi) {
  uitest::Frame frame;
  for (const DpiCase& c : kDpis) {
    SCOPED_TRACE(c.dpi);
    CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return c.dpi; });
    for (uint32_t id : NodeAndTabImageIds())
      for (bool small : {false, true}) EXPECT_GE(CQVImagePool::get().getImage(frame.frame(), id, small), 0) << id;
  }
}

TEST_F(ImagesTest, EveryToolbarCommandHasAPictureAtEachSizeOrItsText) {
  uitest::Frame frame(wxSize(1200, 200));
  using M = CTabCtrlOstrelMain;
  const struct {
    const char* what;
    uint32_t id;
    std::function<CQVToolBar*()> make;
  } bars[] = {
      {"main", 900, [] { return new CMainToolbar; }},
      {"search", IDR_QV_SEARCH_TOOLBAR, [] { return new CQVToolBar(IDR_QV_SEARCH_TOOLBAR); }},
      {"tabs", M::IDR_TOOLBAR, [] { return new CQVToolBar(M::IDR_TOOLBAR); }},
      {"data source", CDialogOstrelDsSetup::IDR_TOOLBAR, [] { return new CToolbarDsSetup; }},
  };
  for (const DpiCase& c : kDpis)
    for (const auto& b : bars) {
      SCOPED_TRACE(std::string(b.what) + " at " + std::to_string(c.dpi));
      CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return c.dpi; });
      CQVToolBar* bar = b.make();
      ASSERT_TRUE(bar->Create(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(1200, -1)));
      ASSERT_EQ(bar->LoadToolBar(b.id), 1);
      EXPECT_EQ(bar->GetImageSize(), wxSize(c.side, c.side));
      QVToolBarDef def;
      ASSERT_TRUE(QVLoadToolBar(b.id, def));
      for (uint32_t cmd : def) {
        if (cmd == 0) continue;
        wxAuiToolBarItem* item = bar->FindTool(int(cmd));
        ASSERT_NE(item, nullptr) << cmd;
        const bool text = bar->IsButtonText(cmd) && !item->GetLabel().empty();
        EXPECT_TRUE(bar->IsButtonImage(cmd) || text) << cmd;
        // Every command has a picture chosen for it, shown or not, and the
        // theme has the first choice.
        QVIconNames names;
        ASSERT_TRUE(QVFindCommandImage(cmd, names)) << cmd;
        ASSERT_FALSE(names.empty()) << cmd;
        EXPECT_TRUE(QVThemeHas(names.front())) << cmd << " " << names.front();
        const wxImage img = item->GetBitmapFor(bar).ConvertToImage();
        ASSERT_TRUE(img.IsOk()) << cmd;
        EXPECT_EQ(img.GetSize(), wxSize(c.side, c.side)) << cmd;
        EXPECT_FALSE(QVIsBlankImage(img)) << cmd;
        // Disabled, the button still shows its picture, greyed.
        const wxImage grey = bar->GetButtonBitmap(cmd, true).ConvertToImage();
        EXPECT_EQ(grey.GetSize(), img.GetSize()) << cmd;
        EXPECT_FALSE(QVIsBlankImage(grey)) << cmd;
      }
      bar->Destroy();
    }
}

TEST_F(ImagesTest, TheTrayHasAPictureForEachSchedulingState) {
  const uint32_t states[] = {CMainFrame::IDI_TRAY_IDLE,     CMainFrame::IDI_TRAY_PENDING,
                             CMainFrame::IDI_TRAY_ACTIVE,   CMainFrame::IDI_TRAY_SHUTDOWN,
                             CMainFrame::IDI_TRAY_CMDLINE,  CMainFrame::IDI_TRAY_CMDLINE_ACTIVE};
  std::set<std::string> distinct;
  for (uint32_t state : states)
    for (int side : {16, 24, 32}) {
      const wxBitmap bmp = CMainFrame::GetNotifyIconPicture(state).GetBitmap(wxSize(side, side));
      ASSERT_TRUE(bmp.IsOk()) << state;
      EXPECT_EQ(bmp.GetSize(), wxSize(side, side)) << state;
      const wxImage img = bmp.ConvertToImage();
      EXPECT_FALSE(QVIsBlankImage(img)) << state;
      if (side == 16) distinct.insert(std::string(reinterpret_cast<const char*>(img.GetData()), 16 * 16 * 3));
    }
  // Each state looks different.
  EXPECT_EQ(distinct.size(), std::size(states));
}

}  // namespace
