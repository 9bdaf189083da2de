// The comparison view as its engine's notify window, on the test display:
// a worker thread of the engine drives every notification the view knows,
// posted, sent with a wait and interlocked, for many rounds (no deadlock,
// no lost wakeup, the view parked while the worker holds the interlock),
// closing the view while a worker waits releases it, and the column
// filter's notifications follow the filter.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "guiapp.h"
#include "qvcom/report/qvnotifyholder.h"
#include "testsupport/jobworker.h"
#include "testsupport/doubles/datacmp.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"

namespace cmpviewguitest {

using namespace cmpnotify;
using GN = CWndOstrelCmpBase::GRIDNOTICE;

constexpr int kWait = 10000;

// A view without panes that counts what reaches it.
class ProtocolView : public CWndOstrelCmp<TDOstrelCmpDyn> {
 public:
  explicit ProtocolView(COstrelCmp<TDOstrelCmpDyn>* cmp) : CWndOstrelCmp<TDOstrelCmpDyn>(cmp) {}
  void NotifyGrids(GRIDNOTICE n, intptr_t) override { ++m_notices[n]; }
  intptr_t OnMessage(const plt::Message& m) override {
    ++m_handled[m.message];
    const intptr_t rc = CWndOstrelCmp<TDOstrelCmpDyn>::OnMessage(m);
    // After an interlocked message the worker's exclusive part is done.
    if (m_exclusive && (m.message == kRowFilterBegin || m.message == kVisibleChange || m.message == kRowSortApply))
      m_seen.push_back(m_exclusive->load());
    return rc;
  }
  std::map<GRIDNOTICE, int> m_notices;
  std::map<uint32_t, int> m_handled;
  std::atomic<int>* m_exclusive = nullptr;
  std::vector<int> m_seen;
};

// A worker of the engine: the body runs on a thread the notify holder knows.
class Worker {
 public:
  explicit Worker(std::function<void()> body)
      : m_job([b = std::move(body)] {
          b();
          return 0u;
        }) {
    EXPECT_TRUE(m_job.Start());
  }
  plt::EventPtr End() const { return m_job.GetHandle(); }

 private:
  tlytest::JobWorker m_job;
};

class CmpViewProtocolTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(60, 60), wxSize(500, 300));
    m_view = new ProtocolView(m_cmp.get());
    ASSERT_TRUE(m_view->CreateOnDemand(m_frame, wxRect(0, 0, 480, 260)));
    m_frame->Show();
  }
  void TearDown() override {
    CloseView();
    if (m_frame) m_frame->Destroy();
    PumpOnce();
    DataCmpTest::TearDown();
  }
  void CloseView() {
    if (!m_view) return;
    m_view->DestroyWindow();
    delete m_view;
    m_view = nullptr;
  }
  // Serves the view's queue until the event is set; false when the time is up.
  bool ServeUntil(plt::Event& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (done.Wait(0) != 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      plt::MsgWaitAny({&done}, 50, 0, 0);
      plt::ProcessMessageQueue();
    }
    plt::ProcessMessageQueue();
    return true;
  }
  wxFrame* m_frame = nullptr;
  ProtocolView* m_view = nullptr;
};

enum class Form { Post, Wait, Interlock };
struct Note {
  uint32_t message;
  Form form;
  uintptr_t wParam;
  intptr_t lParam;
};

// Every notification of the view, in the form its engine sends it (the
// reset and recompare beginnings are posted, their wParam no event).
const Note kNotes[] = {
    {kBindBegin, Form::Post, 0, 0},           {kBindEnd, Form::Post, 0, 0},
    {CWndOstrelBase::WM_NODE_CHANGED, Form::Post, 0, 0},
    {kCmprsnChanged, Form::Post, 0, 0},       {kRsOidChanged, Form::Post, 1, 0},
    {kPreResetDo, Form::Wait, 0, 1},          {kDoChanged, Form::Post, 0, 0},
    {kPreDataReset, Form::Post, 1, 0},        {kDataReset, Form::Post, 0, 0},
    {kSortChanged, Form::Post, 0, 0},         {kMainCompareStarted, Form::Post, 0, 0},
    {kMainCompareEnded, Form::Post, 0, 0},    {kRsChanged, Form::Post, 0, 0},
    {kRecompareBegin, Form::Post, 0, 0},      {kRecompareEnd, Form::Post, 0, 0},
    {kRecompareColEnd, Form::Post, 2, 0x10002}, {kCountUniqueDifEnd, Form::Post, 0, 0},
    {kContinueBegin, Form::Post, 0, 0},       {kContinueEnd, Form::Post, 0, 0},
    {kRowFilterBegin, Form::Interlock, 0, 0}, {kRowFilterEnd, Form::Post, 0, 0},
    {kRowFilterInvert, Form::Wait, 0, 0},     {kRowSortBegin, Form::Wait, 0, 0},
    {kRowSortApply, Form::Interlock, 0, 0},   {kRowSortEnd, Form::Post, 0, 0},
    {kPreSettingsSet, Form::Wait, 0, 0},      {kSaveUpdatesBegin, Form::Wait, 0, 0},
    {kSaveUpdatesEnd, Form::Post, 0, 0},      {kSaveAsBegin, Form::Wait, 0, 0},
    {kSaveAsEnd, Form::Post, 0, 0},           {kParentSet, Form::Post, 0, 0},
    {kSearchChanged, Form::Post, 0, 0},       {kSaveSideBegin0, Form::Wait, 0, 0},
    {kSaveSideBegin1, Form::Wait, 0, 0},      {kSaveSideEnd0, Form::Post, 0, 0},
    {kSaveSideEnd1, Form::Post, 0, 0},        {kSyncItemsStart, Form::Post, 0, 0},
    {kSyncItemsEnd, Form::Post, 0, 0},        {kUnsyncItemsStart, Form::Post, 0, 0},
    {kUnsyncItemsEnd, Form::Post, 0, 0},      {kTaskBegin, Form::Wait, 0, 0},
    {kTaskEnd, Form::Post, 0, 0},             {kVisibleChange, Form::Interlock, 0, 0},
    {kUpdateDisplay, Form::Post, 0, 0},       {kInlineRefreshed, Form::Post, 0, 0},
    {kSQLCharRefreshed, Form::Post, 1, 0},    {kUpdSQLCharRefreshed, Form::Post, 0, 0},
    {kTsPrecRefreshed, Form::Post, 0, 0},     {kUpdateRefreshed, Form::Post, 0, 0},
    {kScriptAsXMLBegin, Form::Post, 0, 0},    {kScriptAsXMLEnd, Form::Post, 0, 0},
    {kUniqueDifSetting, Form::Post, 1, 0},    {kCpChanged, Form::Post, 1, 0},
    {kUpChanged, Form::Post, 0, 0},           {kColHideChanged, Form::Post, 0, 0},
    {kExcludeUpdCount, Form::Post, 0, 0},     {kComparisonKeyChanged, Form::Post, 0, 0},
};

TEST_F(CmpViewProtocolTest, AWorkerDrivesEveryNotificationForTenThousandRoundsWithoutLosingOne) {
  if (!m_view) return;
  constexpr int kRounds = 10000;
  constexpr size_t kCount = sizeof(kNotes) / sizeof(kNotes[0]);
  std::atomic<int> exclusive{0};
  std::atomic<int> interlocks{0}, unanswered{0};
  m_view->m_exclusive = &exclusive;
  std::map<uint32_t, int> sent;
  for (int r = 0; r < kRounds; ++r) ++sent[kNotes[size_t(r) % kCount].message];
  Worker w([&] {
    for (int r = 0; r < kRounds; ++r) {
      const Note& n = kNotes[size_t(r) % kCount];
      switch (n.form) {
        case Form::Post:
          m_cmp->NotifyParentWindow(n.message, n.wParam, n.lParam, true);
          break;
        case Form::Wait:
          m_cmp->NotifyParentWindowWait(n.message, n.lParam);
          break;
        case Form::Interlock: {
          bool stopped = false;
          plt::EventPtr go = m_cmp->NotifyParentWindowWait2(n.message, stopped);
          if (!go) {
            ++unanswered;
            break;
          }
          // The exclusive part: the view is parked until go.
          exclusive = r + 1;
          ++interlocks;
          go->Set();
          break;
        }
      }
    }
  });
  plt::EventPtr end = w.End();
  ASSERT_TRUE(ServeUntil(*end, 120000)) << "the worker never ended: a deadlock or a lost wakeup";
  EXPECT_EQ(unanswered.load(), 0);
  // Every notification reached the view, as often as it was sent.
  for (const auto& [message, count] : sent) EXPECT_EQ(m_view->m_handled[message], count) << std::hex << message;
  // Each interlock saw the worker's exclusive part done, never a part of it.
  ASSERT_EQ(int(m_view->m_seen.size()), interlocks.load());
  int last = 0;
  for (int seen : m_view->m_seen) {
    EXPECT_GT(seen, last);
    last = seen;
  }
  EXPECT_GT(m_view->m_notices[GN::MainCompareEnded], 0);
  EXPECT_GT(m_view->m_notices[GN::TaskEnd], 0);
  EXPECT_EQ(m_cmp->GetWaitEventCount(), 0u) << "every event went back to the holder";
}

TEST_F(CmpViewProtocolTest, ClosingTheViewReleasesAWorkerThatWaitsForIt) {
  if (!m_view) return;
  for (uint32_t message : {kTaskBegin, kRowFilterBegin}) {
    std::atomic<bool> posted{false};
    {
      Worker w([&] {
        posted = true;
        if (message == kTaskBegin) {
          m_cmp->NotifyParentWindowWait(message, 0);
        } else {
          // Released by the window going: the worker goes on with its part.
          bool stopped = false;
          if (plt::EventPtr go = m_cmp->NotifyParentWindowWait2(message, stopped)) go->Set();
        }
      });
      while (!posted) std::this_thread::yield();
      // The message stays queued: the view goes before it answers.
      CloseView();
      plt::EventPtr end = w.End();
      EXPECT_EQ(end->Wait(kWait), 0u) << std::hex << message;
    }
    plt::ProcessMessageQueue();
    EXPECT_EQ(m_cmp->GetNotifyWindow(), nullptr);
    // A new view for the next form.
    m_view = new ProtocolView(m_cmp.get());
    ASSERT_TRUE(m_view->CreateOnDemand(m_frame, wxRect(0, 0, 480, 260)));
  }
}

TEST_F(CmpViewProtocolTest, ColumnFilterNotificationsFollowTheFilter) {
  if (!m_view) return;
  using namespace cmpview;
  const plt::WindowId hwnd = m_view->GetSafeHwnd();
  // A side above 1 is refused and changes nothing.
  ASSERT_EQ(m_view->SetColFilter(kColExcludeUpd1, 0), 0);
  const int before = m_view->m_notices[GN::ColFilterChanged];
  EXPECT_EQ(plt::SendMessage(hwnd, kExcludeUpdCount, 2, 0), -1);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], before);
  EXPECT_EQ(m_view->GetColFilter(), kColExcludeUpd1);
  // The side the filter holds shows its columns again; the other side does not matter.
  EXPECT_EQ(plt::SendMessage(hwnd, kExcludeUpdCount, 1, 0), 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], before);
  EXPECT_EQ(plt::SendMessage(hwnd, kExcludeUpdCount, 0, 0), 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], before + 1);
  // A key change matters to a Key filter only.
  plt::SendMessage(hwnd, kComparisonKeyChanged, 0, 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], before + 1);
  ASSERT_EQ(m_view->SetColFilter(kColKey, 0), 0);
  plt::SendMessage(hwnd, kComparisonKeyChanged, 0, 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], before + 3);
  // A data reset that keeps nothing recomputes a Different or Same filter.
  ASSERT_EQ(m_view->SetColFilter(kColDif, 0), 0);
  const int afterDif = m_view->m_notices[GN::ColFilterChanged];
  plt::SendMessage(hwnd, kDataReset, 1, 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], afterDif);
  plt::SendMessage(hwnd, kDataReset, 0, 0);
  EXPECT_EQ(m_view->m_notices[GN::ColFilterChanged], afterDif + 1);
  // Ignore with no ignored column left drops silently at the next data change.
  ASSERT_EQ(m_view->SetColFilter(kColIgnore, 0), 0);
  plt::SendMessage(hwnd, kDoChanged, 0, 0);
  EXPECT_EQ(m_view->GetColFilter(), 0);
  // Invert with no filter changes nothing.
  EXPECT_EQ(m_view->InvertColFilter(), -1);
}

TEST_F(CmpViewProtocolTest, TheColumnFilterSubmenuReplacesItsItemAndMarksTheFilter) {
  if (!m_view) return;
  for (bool popup : {false, true}) {
    wxMenu menu;
    menu.Append(1, "first");
    menu.Append(2, "second");
    m_view->SetColFilter(cmpview::kColDif, 0);
    m_view->UpdateColFilterMenu(&menu, 0, popup);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    wxMenuItem* item = menu.FindItemByPosition(0);
    ASSERT_TRUE(item->IsSubMenu());
    EXPECT_EQ(item->GetItemLabel(), "Co&lumn Filter");
    std::vector<std::string> texts;
    for (wxMenuItem* i : item->GetSubMenu()->GetMenuItems())
      texts.push_back(i->IsSeparator() ? "-" : i->GetItemLabel().utf8_string());
    const std::vector<std::string> plain{"C&lear", "-", "New &1", "New &2", "&Different", "&Same", "-", "&Key", "-", "In&vert"};
    if (popup) {
      EXPECT_EQ(texts, plain);
    } else {
      EXPECT_EQ(texts[0], "C&lear\tCtrl+K, Alt+0");
      EXPECT_EQ(texts[4], "&Different\tCtrl+K, Alt+3");
      EXPECT_EQ(texts[9], "In&vert\tCtrl+K, Alt+I");
    }
    wxMenuItem* dif = item->GetSubMenu()->FindItem(CWndOstrelCmpBase::ID_COL_FILTER_DIF);
    ASSERT_NE(dif, nullptr);
    EXPECT_TRUE(dif->IsChecked());
    EXPECT_FALSE(item->GetSubMenu()->FindItem(CWndOstrelCmpBase::ID_COL_FILTER_SAME)->IsChecked());
    EXPECT_EQ(menu.FindItemByPosition(1)->GetId(), 2) << "the item after it stays";
    m_view->SetColFilter(0, 0);
  }
}

}  // namespace cmpviewguitest
