#pragma once
// A comparison tree over a folder of table pairs, with the repository of the
// product under test connected through the common facade, a recording owner
// window, and an owner whose main comparison is a real data comparison.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "testsupport/logcapture.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "testsupport/facadefixture.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "testsupport/doubles/apptest.h"
#include "tlymmn/workspace/node.h"

namespace treetest {

// Keeps what the tree posts to its owner window.
class OwnerWindow : public plt::Window {
 public:
  struct Got {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    plt::Message msg;  // typed arguments included (read them with plt::ArgsOf)
  };
  intptr_t OnMessage(const plt::Message& msg) override {
    {
      std::lock_guard g(m_lock);
      m_vGot.push_back({msg.message, msg.wParam, msg.lParam, msg});
    }
    // The items view is ready for a new visible list at once.
    if (msg.message == COstrelCmpTree::WM_VISIBLE_SWAP || msg.message == COstrelCmpTree::WM_SORT_SWAP)
      IQVNotifyHolder::HandlerSignalAndWait(msg);
    return 0;
  }
  // Lets a worker that waits for the message go on: an interlocked one is
  // signalled ready (and waits for the worker's go), another acknowledged.
  static void Answer(const plt::Message& msg) {
    if (!IQVNotifyHolder::HandlerSignalAndWait(msg)) IQVNotifyHolder::HandlerEnd(msg);
  }
  // Dispatches what is queued and returns every message so far.
  std::vector<Got> All() {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    return m_vGot;
  }
  std::vector<uint32_t> Numbers() {
    std::vector<uint32_t> out;
    for (const Got& g : All()) out.push_back(g.message);
    return out;
  }
  // Waits, dispatching, until the message has arrived (a message posted when
  // a thread has exited comes from a monitor thread after the join).
  bool WaitFor(uint32_t message, uintptr_t wParam) {
    for (int i = 0; i < 1000; ++i) {
      for (const Got& g : All())
        if (g.message == message && g.wParam == wParam) return true;
      plt::MsgWaitAny({}, 100, 0, 0);
    }
    return false;
  }
  void Clear() {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    m_vGot.clear();
  }

 private:
  std::mutex m_lock;
  std::vector<Got> m_vGot;
};

// A data comparison as an item's comparison object; it answers the counts
// that the tree reads and that only some comparisons keep.
class ItemCmp : public COstrelCmpDyn, public IOstrelCmpTreeItemCounts {
 public:
  ItemCmp() : COstrelCmpDyn(nullptr) {}
  int32_t GetUpdatedRowCount(int side, int type) const override { return m_nUpd[side & 1][type % 3]; }
  int32_t GetUpdatesErrorCount(int side, int type) const override { return m_nErr[side & 1][type % 3]; }
  int16_t GetColNewCount(int side) const override { return m_nColNew[side & 1]; }
  int16_t GetColIgnoreCount() const override { return m_nColIgnore; }
  int16_t GetColExcludeSelCount(int side) const override { return m_nColExclude[side & 1]; }
  bool IsSomeUpdated() const override { return false; }
  bool AllowContinue() const override { return m_bContinue; }
  int IsSyncDeleteOn(int side) const override { return m_nDeleteOn[side & 1]; }
  int m_nDeleteOn[2] = {0, 0};
  int32_t m_nUpd[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
  int32_t m_nErr[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
  int16_t m_nColNew[2] = {-1, -1};
  int16_t m_nColIgnore = -1;
  int16_t m_nColExclude[2] = {-1, -1};
  bool m_bContinue = false;
};

class TestOwner : public IOstrelCmpTreeOwner {
 public:
  COstrelCmpBase* GetCmpMain() const override { return m_pMain; }
  NODE* GetOwnerNode() const override { return m_pNode; }
  COstrelBase* GetOwnerItem() const override { return nullptr; }
  COstrelCmpBase* m_pMain = nullptr;
  NODE* m_pNode = nullptr;
};

class TreeTest : public fcdtest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_owner.m_pMain = &m_main;
    m_folder = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
    m_folder->SetNodeNoField(9000 + ++s_nFolder);
    m_folder->SetRsOid(0, 1);
    m_folder->SetRsOid(1, 2);
    m_folder->AcquireFcd(&m_fcd);
    m_folder->SetNodeName("folder");
    m_owner.m_pNode = m_folder;
    for (int i = 0; i < 10; ++i) m_items.push_back(Item("t" + std::to_string(i), 10 + i));
    m_tree = std::make_unique<COstrelCmpTree>(&m_owner, nullptr);
    m_tree->SetNotifyWindow(&m_wnd);
  }
  void TearDown() override {
    if (m_tree) {
      m_tree->WaitNodeThreads();
      m_tree.reset();
    }
    for (NODE* n : m_owned) {
      n->ClearFcd();
      n->ExchangeRef(0);
      delete n;
    }
    m_owned.clear();
    plt::ProcessMessageQueue();
    FacadeTest::TearDown();
  }
  NODE* Own(NODE* n) {
    n->ExchangeRef(1);
    m_owned.push_back(n);
    return n;
  }
  // A table pair below the folder, the table in the given schemas.
  NODE* Item(const std::string& name, int32_t rs, const tagSchemObject& on0 = {}, const tagSchemObject& on1 = {}) {
    NODE* n = Own(new NODE(NODETYPE::RESULTSET));
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
    n->SetRsOid(0, rs);
    n->SetRsOid(1, rs + 1000);
    n->SetNodeNoField(rs);
    n->SetNodeName(name);
    const tagSchemObject* on[2] = {&on0, &on1};
    for (int side = 0; side < 2; ++side)
      n->SetSchemObject(side, on[side]->m_strName.empty() ? tagSchemObject("", "s", name) : *on[side]);
    n->SetParentNode(m_folder);
    n->AcquireFcd(&m_fcd);
    return n;
  }
  // The nodes with one use each, as the tree takes them.
  static std::vector<NODE*> Uses(const std::vector<NODE*>& nodes) {
    for (NODE* n : nodes) n->Acquire();
    return nodes;
  }
  // Binds the tree to the folder and admits every item.
  void BindAndAdmit() {
    ASSERT_EQ(m_tree->Set(m_folder, 0), 0) << AllMessagesText();
    m_tree->Enable(true);
    EXPECT_EQ(m_tree->AddNodeThread(Uses(m_items)), 0u);
  }
  // Serves the window until the condition holds.
  template <class F>
  bool PumpUntil(F done) {
    for (int i = 0; i < 20000; ++i) {
      plt::ProcessMessageQueue();
      if (done()) return true;
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    return false;
  }
  // Whether a line or message the hub was told holds the text.
  bool Told(const std::string& text) {
    for (const std::string& t : m_hub->Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  std::string AllMessagesText() {
    std::string out;
    for (const std::string& t : m_hub->Texts()) out += t + "\n";
    return out;
  }
  // Every count equals the number of rows carrying its mark.
  void ExpectCountsMatchMarks() {
    CDOstrelCmpTree& d = m_tree->GetDo();
    int status[8] = {}, notCompared = 0, newRows[2] = {}, sameDif[2] = {}, none = 0, errAny[2] = {};
    for (int64_t id : d.GetRowIDs()) {
      const auto* r = d.GetRow(id);
      if (r->task_status) ++status[r->task_status->GetID()];
      if (!r->compared) ++notCompared;
      for (int s = 0; s < 2; ++s) {
        newRows[s] += r->has_row_new[s];
        sameDif[s] += r->has_row_same_dif[s];
        errAny[s] += (r->has_row_upd_error[s][0] || r->has_row_upd_error[s][1] || r->has_row_upd_error[s][2]);
      }
      none += r->has_row_none;
    }
    for (const TASK_STATUS* s : {&TASK_STATUS::PENDING, &TASK_STATUS::Complete, &TASK_STATUS::CompleteInsUpdPass,
                                 &TASK_STATUS::Canceled, &TASK_STATUS::ERR})
      EXPECT_EQ(m_tree->GetTaskStatusCount(*s), status[s->GetID()]) << s->GetDescription();
    EXPECT_EQ(m_tree->GetActiveCount(), status[TASK_STATUS::ACTIVE.GetID()]);
    EXPECT_EQ(m_tree->GetNotComparedCount(), notCompared);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(m_tree->GetHasRowNewCount(s), newRows[s]);
      EXPECT_EQ(m_tree->GetHasRowSameDifCount(s), sameDif[s]);
      EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(s), errAny[s]);
    }
    EXPECT_EQ(m_tree->GetHasRowNone(), none);
    EXPECT_EQ(m_tree->GetAllCount(), d.RowCount());
  }

  static inline int s_nFolder = 0;
  tlytest::HubCapture m_hub;
  mmntest::TestFcd m_fcd;
  ItemCmp m_main;
  TestOwner m_owner;
  OwnerWindow m_wnd;
  NODE* m_folder = nullptr;
  std::vector<NODE*> m_items;
  std::vector<NODE*> m_owned;
  std::unique_ptr<COstrelCmpTree> m_tree;
};

}  // namespace treetest
