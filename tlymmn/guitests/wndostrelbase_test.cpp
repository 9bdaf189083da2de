// A tab page bound to an item on the test display: it is the item's notify
// window, its acknowledgements release the item's waiting workers, a worker
// that waits is released when the page closes, the reallocation interlock
// never waits without limit, and closing asks only while a save runs on the
// item's only use.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "guiapp.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/doubles/apptest.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymmn/tabs/wndostrelbase.h"

namespace itempagetest {

using namespace mmntest;

constexpr int kWait = 10000;

class ItemPage : public CWndOstrelBase {
 public:
  using CWndOstrelBase::CWndOstrelBase;
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::Contents; }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
  bool IsSaving() const override { return m_bSaving; }
  intptr_t OnTaskBegin(uintptr_t, intptr_t) override { return ++m_nBegins, 0; }
  intptr_t OnPreResetDataObject(uintptr_t w, intptr_t l) override {
    ++m_nResets;
    return CWndOstrelBase::OnPreResetDataObject(w, l);
  }
  bool m_bSaving = false;
  int m_nBegins = 0, m_nResets = 0;
};

// A worker of the item: runs the body on a thread the notify holder knows as a worker.
class Worker {
 public:
  explicit Worker(std::function<void()> body) : m_body(std::move(body)) {
    m_pThread = new CQVThread(&Worker::Proc, this);
    EXPECT_TRUE(CreateThreadSuspend(m_pThread));
    ResumeThread(m_pThread);
  }
  ~Worker() {
    m_pThread->Join();
    delete m_pThread;
  }
  bool Running() const { return m_pThread->IsRunning(); }
  // Waits for the worker's end without serving the window.
  bool EndsWithin(int ms) {
    plt::EventPtr end = m_pThread->GetHandle();
    return end && end->Wait(uint32_t(ms)) == 0;
  }
  CQVThread* Thread() const { return m_pThread; }

 private:
  static uint32_t Proc(void* p) {
    static_cast<Worker*>(p)->m_body();
    return 0;
  }
  std::function<void()> m_body;
  CQVThread* m_pThread;
};

class WndOstrelBaseTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(60, 60), wxSize(500, 300));
    m_item = new TestItem(SYNCID::CMPQUERY_FCD);
    m_page = new ItemPage(m_item, nullptr);
    ASSERT_TRUE(m_page->CreateOnDemand(m_frame, wxRect(0, 0, 480, 260)));
    m_frame->Show();
  }
  void TearDown() override {
    // Pages go before their item, as the facade closes them.
    if (m_page) {
      m_page->DestroyWindow();
      delete m_page;
    }
    m_frame->Destroy();
    PumpOnce();
    delete m_item;
    AppTest::TearDown();
  }
  wxFrame* m_frame = nullptr;
  TestItem* m_item = nullptr;
  ItemPage* m_page = nullptr;
};

TEST_F(WndOstrelBaseTest, ThePageBecomesTheItemsNotifyWindowAndItsAnswersReleaseTheWorker) {
  EXPECT_EQ(m_item->GetNotifyWindow(), static_cast<plt::Window*>(m_page));
  struct Case {
    const char* what;
    uint32_t message;
    int ItemPage::*counter;
  };
  const Case cases[] = {
      {"a task begins", CWndOstrel::WM_TASK_BEGIN, &ItemPage::m_nBegins},
      {"rows about to be reset", CWndOstrelBase::WM_PRE_RESET_DO, &ItemPage::m_nResets},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = m_page->*c.counter;
    std::atomic<bool> returned{false};
    {
      Worker w([&] {
        m_item->NotifyParentWindowWait(c.message, 0);
        returned = true;
      });
      EXPECT_TRUE(PumpUntil([&] { return returned.load(); }, kWait));
    }
    EXPECT_EQ(m_page->*c.counter, before + 1);
  }
}

TEST_F(WndOstrelBaseTest, ClosingThePageReleasesAWorkerThatWaitsForIt) {
  std::atomic<bool> posted{false};
  Worker w([&] {
    posted = true;
    m_item->NotifyParentWindowWait(CWndOstrel::WM_TASK_BEGIN, 0);
  });
  // The message stays queued: the window never answers it.
  while (!posted) std::this_thread::yield();
  // As the facade closes a page: the window goes, then the object.
  m_page->DestroyWindow();
  delete m_page;
  m_page = nullptr;
  EXPECT_TRUE(w.EndsWithin(kWait));
  EXPECT_EQ(m_item->GetNotifyWindow(), nullptr);
  PumpOnce();
}

TEST_F(WndOstrelBaseTest, TheInterlockWaitsForTheWorkersGoButNotForAWorkerThatDied) {
  // A worker that reallocates and then lets the window go on.
  {
    std::atomic<bool> done{false};
    Worker w([&] {
      bool stopped = false;
      plt::EventPtr go = m_item->NotifyParentWindowWait2(CWndOstrelBase::WM_REALLOC_INTERLOCK, stopped);
      if (go) go->Set();
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load() && !w.Running(); }, kWait));
  }
  // A worker that ends between ready and go: the window would wait for ever.
  std::atomic<bool> rescued{false};
  plt::EventPtr kept;
  {
    Worker w([&] {
      bool stopped = false;
      kept = m_item->NotifyParentWindowWait2(CWndOstrelBase::WM_REALLOC_INTERLOCK, stopped);
    });
    // A watchdog sets go itself after a long time, so a fault fails the test
    // instead of hanging it.
    std::atomic<bool> finished{false};
    plt::Event stopWatch(true, false);
    std::thread watchdog([&] {
      if (stopWatch.Wait(20000) == 0) return;
      if (kept && !kept->IsSet()) {
        rescued = true;
        kept->Set();
      }
    });
    EXPECT_TRUE(PumpUntil([&] { return !w.Running(); }, kWait));
    // The handler has run and returned: the queue is served again.
    EXPECT_TRUE(PumpUntil([&] { return m_item->GetWaitEventCount() == 0; }, kWait));
    finished = true;
    stopWatch.Set();
    watchdog.join();
  }
  EXPECT_FALSE(rescued.load());
}

TEST_F(WndOstrelBaseTest, CloseAsksOnlyWhileSavingTheItemsOnlyUse) {
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::QUERY);
  m_item->m_pFakeNode = &node;
  tagOpenKey key(SYNCID::CMPQUERY_FCD, &node, 0);
  ASSERT_EQ(Open(key, m_item, &node), m_item);
  BoxRecorder boxes;
  boxes.m_nAnswer = qvmb::IDNO;

  EXPECT_EQ(m_page->CloseQuery(), 0) << "no save runs";
  EXPECT_TRUE(boxes.m_vBoxes.empty());

  m_page->m_bSaving = true;
  EXPECT_TRUE(m_page->IsCloseQueryPrompt());
  EXPECT_EQ(m_page->CloseQuery(), 1) << "No keeps the tab";
  ASSERT_EQ(boxes.m_vBoxes.size(), 1u);
  EXPECT_EQ(boxes.m_vBoxes[0], "Cancel Save: Save is in progress and will get canceled\nDo you want to proceed?");
  boxes.m_nAnswer = qvmb::IDYES;
  EXPECT_EQ(m_page->CloseQuery(), 0) << "Yes stops the save and closes";

  // A second use of the item: closing this page leaves the save to the other.
  ASSERT_TRUE(m_app->IncrementRefCount(m_item));
  boxes.m_vBoxes.clear();
  EXPECT_EQ(m_page->CloseQuery(), 0);
  EXPECT_TRUE(boxes.m_vBoxes.empty());
  // The facade owns the item now: the page goes first, then both uses.
  m_page->DestroyWindow();
  delete m_page;
  m_page = nullptr;
  EXPECT_EQ(m_app->Close(m_item, nullptr, 2), 0);
  EXPECT_EQ(m_app->Close(m_item, nullptr, 2), 0);
  m_app->CloseProcProcessAllWait();
  EXPECT_TRUE(IdleUntil([&] { return TestItem::s_nDestroyed.load() == 1; }));
  m_item = nullptr;
}

TEST_F(WndOstrelBaseTest, WithoutAnItemThePageAnswersNothing) {
  auto* bare = new ItemPage();
  EXPECT_EQ(bare->GetPercentDone(), -2);
  EXPECT_EQ(&bare->GetStatus(), &BASE_STATUS::None);
  EXPECT_FALSE(bare->IsActive());
  EXPECT_FALSE(bare->IsBusy());
  EXPECT_FALSE(bare->AllowRowFilter());
  EXPECT_EQ(bare->GetNode(), nullptr);
  std::string name = "x";
  EXPECT_EQ(static_cast<IOstrelTabpg*>(bare)->GetName(name), "");
  std::string tip;
  EXPECT_FALSE(bare->OnUpdateTaskStop(tip, true));
  EXPECT_EQ(tip, "S&top");
  bare->OnUpdateTaskStop(tip, false);
  EXPECT_EQ(tip, "S&top\tCtrl+Break");
  delete bare;
}

}  // namespace itempagetest

namespace itempagetest {

class TitledPage : public ItemPage {
 public:
  using ItemPage::ItemPage;
  bool AllowShowTitle() const override { return true; }
  void GetTitleInfo(tagTitleInfo& info) override { info = m_info; }
  tagTitleInfo m_info;
};

TEST_F(WndOstrelBaseTest, TheTitleRecordsItsPartsWithTheirTips) {
  COstrelOption& opt = COstrelOption::Get();
  opt.SetShowTitleDBMSIcon(true);
  opt.SetShowTitleLoginIDIcon(true);
  auto* page = new TitledPage(m_item, nullptr);
  ASSERT_TRUE(page->CreateOnDemand(m_frame, wxRect(0, 0, 480, 100)));
  wxBitmap bmp(480, 40);
  wxMemoryDC dc(bmp);
  const std::string longName = "a data source with a name far longer than twenty characters";
  struct Case {
    const char* what;
    unsigned side;
    int32_t state;
    std::vector<uint32_t> ids;
  };
  const Case cases[] = {
      {"the read-only glyph of side 0 has a tip", 0, int32_t(IQVSharedImageList::GetStateImageID(true, 0, 0)),
       {2150, 2152, 2154, 2156, 2158}},
      {"and that of side 1", 1, int32_t(IQVSharedImageList::GetStateImageID(true, 1, 0)),
       {2151, 2153, 2155, 2157, 2159}},
      {"another glyph has none", 0, int32_t(IQVSharedImageList::GetStateImageID(false, 0, 1)),
       {2152, 2154, 2156, 2158}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagTitleInfo info;
    info.m_rect[2] = 480;
    info.m_rect[3] = 30;
    info.m_nStateImage = c.state;
    info.m_nDBMSImage = 15915;
    info.m_strDataSource = longName;
    info.m_strLoginID = "sa";
    info.m_nFlag = 1;
    page->DrawTitle(dc, info, c.side);
    std::vector<uint32_t> ids;
    for (const auto& [id, item] : page->GetTitleItems(c.side)) ids.push_back(uint32_t(id));
    EXPECT_EQ(ids, c.ids);
    const auto& items = page->GetTitleItems(c.side);
    EXPECT_EQ(items.at(2152 + c.side).m_strText, "Server") << "no server text: the plain tip";
    EXPECT_EQ(items.at(2156 + c.side).m_strText, "Login ID");
    if (items.count(2150 + c.side)) EXPECT_EQ(items.at(2150 + c.side).m_strText, "ReadOnly");
  }
  // The cut first text shows whole as the tip over it; the short login does not.
  const auto& items = page->GetTitleItems(0);
  const wxRect first = items.at(2154).m_rect;
  EXPECT_EQ(page->GetTitleToolTip(first.GetPosition() + wxPoint(2, 2)), longName);
  const wxRect login = items.at(2158).m_rect;
  EXPECT_EQ(page->GetTitleToolTip(login.GetPosition() + wxPoint(1, 1)), "");
  // A server text replaces the plain DBMS tip.
  tagTitleInfo info;
  info.m_rect[2] = 480;
  info.m_rect[3] = 30;
  info.m_nDBMSImage = 15915;
  info.m_strDBMSTooltip = "Server: db1";
  info.m_strDBMSTooltip2 = "PostgreSQL 15";
  page->DrawTitle(dc, info, 0);
  EXPECT_EQ(page->GetTitleItems(0).at(2152).m_strText, "Server: db1\nPostgreSQL 15");
  // An empty rectangle draws nothing and leaves no tips.
  info.m_rect[2] = 0;
  page->DrawTitle(dc, info, 0);
  EXPECT_TRUE(page->GetTitleItems(0).empty());
  EXPECT_EQ(page->GetTitleToolTip(wxPoint(5, 5)), "");
  dc.SelectObject(wxNullBitmap);
  page->DestroyWindow();
  delete page;
}

TEST_F(WndOstrelBaseTest, ThePageWithoutAMenuOpensNoneAndTheKeyboardMenuSitsBelowTheTitle) {
  EXPECT_EQ(m_page->GetMenuID(), 0);
  EXPECT_EQ(m_page->PopupMenu(wxPoint(10, 10)), -1);
  const wxRect wnd = m_page->GetScreenRect();
  const wxPoint outside(wnd.GetRight() + 50, wnd.GetBottom() + 50);
  EXPECT_EQ(m_page->GetKeyboardMenuPoint(outside), wxPoint(wnd.x + wnd.width / 2, wnd.y + wnd.height / 2));
  const wxPoint inside(wnd.x + 5, wnd.y + 5);
  EXPECT_EQ(m_page->GetKeyboardMenuPoint(inside), inside);
}

}  // namespace itempagetest
