// The object facade base: its children by kind, the tree it owns, and what
// it passes on to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/logcapture.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymmn/script/ostrelexecutescript.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/workspace/node.h"

namespace {

using Journal = std::vector<std::string>;

// The comparison tree as the facade sees it: each call it gets, in order.
class JournalTree : public COstrelBase {
 public:
  static inline std::atomic<int> s_nLive{0};
  JournalTree(Journal& j, COstrelCmpObjAncFcd* owner) : COstrelBase(SYNCID::CMPTREE_DATA, nullptr), m_j(j), m_pOwner(owner) {
    ++s_nLive;
  }
  ~JournalTree() override {
    StopAndJoinThreads();
    --s_nLive;
  }
  bool AllowRowSort() const override { return false; }
  bool AllowRowFilter() const override { return false; }
  bool IsActive() const override { return false; }
  bool IsSetNA() const override { return false; }
  uint64_t GetFilteredRowCount() const override { return 0; }
  int32_t Set(NODE* node, uint32_t flags) override {
    m_j.push_back("tree Set " + std::to_string(flags));
    m_pSetNode = node;
    return -1;
  }
  bool AllowContinue() const override { return false; }
  bool AllowSignalStop() const override { return true; }
  bool IsPaused() const override { return false; }
  void StopThreads() override { m_j.push_back("tree Stop"); }
  void ResetData() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}
  void CloseItem() override { m_j.push_back("tree Close"); }
  void OnAddNode(NODE*, NodeList& nodes) override { m_j.push_back("tree AddNode " + std::to_string(nodes.size())); }
  void OnBrowseOther() override { m_j.push_back("tree BrowseOther"); }
  void ClearNotifyWindow() override { m_j.push_back("tree ClearNotify"); }

  Journal& m_j;
  COstrelCmpObjAncFcd* m_pOwner;
  NODE* m_pSetNode = nullptr;
};

// A child comparison of one kind that notes what reaches it.
class JournalChild : public COstrelCmpDyn {
 public:
  JournalChild(Journal& j, const SYNCID& kind, std::string name) : COstrelCmpDyn(nullptr, kind), m_j(j), m_name(std::move(name)) {}
  void Note(const std::string& what) { m_j.push_back(m_name + " " + what); }
  void CloseItem() override { Note("Close"); }
  void StopThreads() override { Note("Stop"); }
  void ClearNotifyWindow() override { Note("ClearNotify"); }
  int32_t UpdateSettings() override {
    Note("UpdateSettings");
    return m_nUpdate;
  }
  bool IsInlinePropertyApplicable() const override { return m_bApplies; }
  bool IsSQLCharRTrimPropertyApplicable() const override { return m_bApplies; }
  bool IsUpdSQLCharRTrimPropertyApplicable(int) const override { return m_bApplies; }
  bool IsUpdatePropertyApplicable(int side) const override { return m_bApplies && side == 1; }
  bool IsTSPrecPropertyApplicable() const override { return m_bApplies; }
  bool IsInlineInheritApplicable() const override { return m_bInherits; }
  bool IsSQLCharRTrimInheritApplicable() const override { return m_bInherits; }
  bool IsUpdSQLCharRTrimInheritApplicable() const override { return m_bInherits; }
  bool IsTsPrecInheritApplicable() const override { return m_bInherits; }
  bool IsUpdateInheritApplicable() const override { return m_bInherits; }
  void OnInlineParentPropertyChange() override { Note("InlineParent"); }
  void OnSQLCharRTrimParentPropertyChange(int side) override { Note("RTrimParent " + std::to_string(side)); }
  void OnUpdSQLCharRTrimParentPropertyChange(int side) override { Note("UpdRTrimParent " + std::to_string(side)); }
  void OnTSPrecParentPropertyChange() override { Note("TSPrecParent"); }
  void OnUpdateParentPropertyChange(uint32_t flags) override { Note("UpdateParent " + std::to_string(flags)); }
  void RefreshInlineProperties(COstrelBase*) override { Note("RefreshInline"); }
  void RefreshSQLCharRTrimProperty(int side, COstrelBase*) override { Note("RefreshRTrim " + std::to_string(side)); }
  void RefreshUpdSQLCharRTrimProperty(int side, COstrelBase*) override { Note("RefreshUpdRTrim " + std::to_string(side)); }
  void RefreshTSPrecProperties(COstrelBase*) override { Note("RefreshTSPrec"); }
  void RefreshUpdateProperties(COstrelBase*, uint32_t flags) override { Note("RefreshUpdate " + std::to_string(flags)); }

  Journal& m_j;
  std::string m_name;
  bool m_bApplies = true;
  bool m_bInherits = false;
  int32_t m_nUpdate = 1;
};

class ProbeFcd : public COstrelCmpObjAncFcd {
 public:
  ProbeFcd() : COstrelCmpObjAncFcd(SYNCID::CMPTABLE_FCD, nullptr) {}
  COstrelCmpBase* GetCmpMain() const override { return GetCmpBase(SYNCID::CMPTABLE_DATA); }
  IOstrelResultSet* GetResultSet(int) const override { return nullptr; }
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return 0; }
  bool IsScheduledActive(COstrelBase* item) const override { return m_scheduled.count(item) != 0; }
  using COstrelCmpObjAncFcd::AddCmpBase;
  std::set<const COstrelBase*> m_scheduled;
};

class ObjAncFcdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COstrelCmpObjAncFcd::SetTreeMaker([this](COstrelCmpObjAncFcd* owner) {
      auto* t = new JournalTree(m_j, owner);
      m_pTree = t;
      return t;
    });
  }
  void TearDown() override {
    COstrelCmpObjAncFcd::SetTreeMaker(nullptr);
    cmptest::DropAppFcd();
  }

  // The facade's three children: data, columns and primary key; the names
  // in the facade's walking order.
  std::vector<std::string> AddChildren(ProbeFcd& fcd) {
    for (auto& c : m_children) fcd.AddCmpBase(c.get());
    std::vector<std::pair<const SYNCID*, std::string>> order;
    for (auto& c : m_children) order.emplace_back(&c->GetSyncID(), c->m_name);
    std::sort(order.begin(), order.end());
    std::vector<std::string> names;
    for (auto& [k, n] : order) names.push_back(n);
    return names;
  }
  JournalChild& Child(const std::string& name) {
    for (auto& c : m_children)
      if (c->m_name == name) return *c;
    throw std::out_of_range(name);
  }
  // The lines of the journal that begin with a child's name, names only.
  std::vector<std::string> ChildrenNoted(const std::string& what) const {
    std::vector<std::string> out;
    for (const std::string& l : m_j) {
      const auto blank = l.find(' ');
      if (l.substr(blank + 1) == what && l.rfind("tree", 0) != 0) out.push_back(l.substr(0, blank));
    }
    return out;
  }

  Journal m_j;
  JournalTree* m_pTree = nullptr;
  std::unique_ptr<JournalChild> m_children[3] = {
      std::make_unique<JournalChild>(m_j, SYNCID::CMPTABLE_DATA, "data"),
      std::make_unique<JournalChild>(m_j, SYNCID::CMPTABLE_COL, "col"),
      std::make_unique<JournalChild>(m_j, SYNCID::CMPTABLE_PK, "pk"),
  };
};

TEST_F(ObjAncFcdTest, ChildrenAreKeptByKindAndTheFirstOfAKindStays) {
  ProbeFcd fcd;
  EXPECT_EQ(fcd.GetCmpBase(SYNCID::CMPTABLE_DATA), nullptr);
  EXPECT_EQ(fcd.GetCmpMain(), nullptr);
  AddChildren(fcd);
  JournalChild second(m_j, SYNCID::CMPTABLE_DATA, "second");
  fcd.AddCmpBase(&second);
  fcd.AddCmpBase(nullptr);
  EXPECT_EQ(fcd.GetCmpBase(SYNCID::CMPTABLE_DATA), &Child("data"));
  EXPECT_EQ(fcd.GetCmpBase(SYNCID::CMPTABLE_PK), &Child("pk"));
  EXPECT_EQ(fcd.GetCmpBase(SYNCID::CMPTABLE_INDEX), nullptr);
  EXPECT_EQ(fcd.GetCmpMain(), &Child("data"));
  fcd.OnInlineParentPropertyChange();
  EXPECT_EQ(std::count(m_j.begin(), m_j.end(), "second InlineParent"), 0);
}

TEST_F(ObjAncFcdTest, WithoutChildrenOnlyTheFacadesOwnPartRuns) {
  ProbeFcd fcd;
  EXPECT_FALSE(fcd.SomeInlineInheritApplicable());
  EXPECT_FALSE(fcd.SomeSQLCharInheritApplicable(0));
  EXPECT_FALSE(fcd.SomeUpdSQLCharInheritApplicable(1));
  EXPECT_FALSE(fcd.SomeTSPrecInheritApplicable());
  EXPECT_FALSE(fcd.SomeUpdateInheritApplicable());
  EXPECT_EQ(fcd.UpdateSettings(), 0);
  int32_t rs0 = 7, rs1 = 7;
  fcd.GetEffectiveSettingsRsOid(rs0, rs1);
  EXPECT_EQ(rs0, -1);
  EXPECT_EQ(rs1, -1);
  fcd.RefreshInlineProperties(nullptr);
  fcd.OnUpdateParentPropertyChange(3);
  fcd.CloseItem();
  EXPECT_EQ(m_j, (Journal{"tree Close"}));
  // Not bound to a node: nothing to name.
  EXPECT_EQ(fcd.GetObjectName(0), "");
  EXPECT_EQ(fcd.GetObjectSubtype(1), "");
  std::string desc = "old";
  EXPECT_EQ(fcd.GetObjectSubtypeDescription(desc, 0), "");
  EXPECT_EQ(fcd.GetDBObjectType(0).GetID(), OBJECTTYPE::NONE.GetID());
  EXPECT_FALSE(fcd.GetEffectivePropertyScriptAllowUpdate(0));
  EXPECT_FALSE(fcd.IsExecuteScriptRunning());
  EXPECT_NE(fcd.GetExecuteScript(0), nullptr);
  EXPECT_NE(fcd.GetExecuteScript(0), fcd.GetExecuteScript(1));
}

TEST_F(ObjAncFcdTest, TheTreeIsMadeForTheFacadeAndGoesWithIt) {
  {
    ProbeFcd fcd;
    ASSERT_NE(m_pTree, nullptr);
    EXPECT_EQ(fcd.GetCmpTree(), m_pTree);
    EXPECT_EQ(m_pTree->m_pOwner, &fcd);
    EXPECT_EQ(JournalTree::s_nLive.load(), 1);
  }
  EXPECT_EQ(JournalTree::s_nLive.load(), 0);
  // Without a maker there is no tree, and what would reach it goes nowhere.
  COstrelCmpObjAncFcd::SetTreeMaker(nullptr);
  ProbeFcd bare;
  EXPECT_EQ(bare.GetCmpTree(), nullptr);
  NodeList nodes(2, nullptr);
  bare.OnAddNode(nullptr, nodes);
  EXPECT_TRUE(nodes.empty());
  bare.CloseItem();
  bare.OnBrowseOther();
  bare.StopThreadsWait();
  bare.ClearNotifyWindow();
  bare.UnregisterForNotify();
  EXPECT_EQ(bare.Set(nullptr, 0), 0);
}

TEST_F(ObjAncFcdTest, SetBindsTheTreeToo_AndAnswersForTheFacadeAlone) {
  ProbeFcd fcd;
  // The node goes with its last use, which the test holds.
  NODE* node = new NODE(NODETYPE::RESULTSET);
  node->Acquire();
  EXPECT_EQ(fcd.Set(node, 5), 0);  // the tree's -1 is not the facade's answer
  EXPECT_EQ(m_pTree->m_pSetNode, node);
  EXPECT_EQ(m_j, (Journal{"tree Set 5"}));
  NodeList nodes(3, nullptr);
  fcd.OnAddNode(node, nodes);
  fcd.OnBrowseOther();
  EXPECT_EQ(m_j, (Journal{"tree Set 5", "tree AddNode 3", "tree BrowseOther"}));
  fcd.Set(nullptr, 0);
  node->Release(0);
}

TEST_F(ObjAncFcdTest, CloseAndClearReachTreeAndChildrenInOrder) {
  ProbeFcd fcd;
  const std::vector<std::string> order = AddChildren(fcd);
  fcd.CloseItem();
  Journal want{"tree Close"};
  for (const auto& n : order) want.push_back(n + " Close");
  EXPECT_EQ(m_j, want);
  m_j.clear();
  fcd.ClearNotifyWindow();
  want = {"tree ClearNotify"};
  for (const auto& n : order) want.push_back(n + " ClearNotify");
  EXPECT_EQ(m_j, want);
}

TEST_F(ObjAncFcdTest, StoppingWithTheSchedulerFlagSparesWhatTheSchedulerRuns) {
  ProbeFcd fcd;
  const std::vector<std::string> order = AddChildren(fcd);
  fcd.m_scheduled = {m_pTree, &Child("col")};
  fcd.StopThreads(COstrelCmpObjAncFcd::STOP_SPARE_SCHEDULED);
  EXPECT_EQ(std::count(m_j.begin(), m_j.end(), "tree Stop"), 0);
  std::vector<std::string> stopped = ChildrenNoted("Stop");
  std::vector<std::string> want;
  for (const auto& n : order)
    if (n != "col") want.push_back(n);
  EXPECT_EQ(stopped, want);
  // Without the flag everything stops, scheduled or not.
  m_j.clear();
  fcd.StopThreads();
  EXPECT_EQ(m_j.front(), "tree Stop");
  EXPECT_EQ(ChildrenNoted("Stop"), order);
}

TEST_F(ObjAncFcdTest, ParentChangesReachTheChildrenTheyApplyTo) {
  ProbeFcd fcd;
  AddChildren(fcd);
  Child("col").m_bApplies = false;
  struct Case {
    const char* what;
    void (*call)(ProbeFcd&);
  };
  const Case cases[] = {
      {"InlineParent", [](ProbeFcd& f) { f.OnInlineParentPropertyChange(); }},
      {"RTrimParent 1", [](ProbeFcd& f) { f.OnSQLCharRTrimParentPropertyChange(1); }},
      {"UpdRTrimParent 0", [](ProbeFcd& f) { f.OnUpdSQLCharRTrimParentPropertyChange(0); }},
      {"TSPrecParent", [](ProbeFcd& f) { f.OnTSPrecParentPropertyChange(); }},
      {"UpdateParent 6", [](ProbeFcd& f) { f.OnUpdateParentPropertyChange(6); }},
  };
  for (const Case& c : cases) {
    m_j.clear();
    c.call(fcd);
    std::vector<std::string> got = ChildrenNoted(c.what);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"data", "pk"})) << c.what;
    EXPECT_EQ(m_j.size(), 2u) << c.what;
  }
}

TEST_F(ObjAncFcdTest, ARefreshFromOneChildReachesEveryOtherChildItAppliesTo) {
  ProbeFcd fcd;
  AddChildren(fcd);
  Child("col").m_bApplies = false;
  JournalChild& originator = Child("data");
  struct Case {
    const char* what;
    void (*call)(ProbeFcd&, COstrelBase*);
  };
  const Case cases[] = {
      {"RefreshInline", [](ProbeFcd& f, COstrelBase* o) { f.RefreshInlineProperties(o); }},
      {"RefreshRTrim 0", [](ProbeFcd& f, COstrelBase* o) { f.RefreshSQLCharRTrimProperty(0, o); }},
      {"RefreshUpdRTrim 1", [](ProbeFcd& f, COstrelBase* o) { f.RefreshUpdSQLCharRTrimProperty(1, o); }},
      {"RefreshTSPrec", [](ProbeFcd& f, COstrelBase* o) { f.RefreshTSPrecProperties(o); }},
      {"RefreshUpdate 2", [](ProbeFcd& f, COstrelBase* o) { f.RefreshUpdateProperties(o, 2); }},
  };
  for (const Case& c : cases) {
    m_j.clear();
    c.call(fcd, &originator);
    EXPECT_EQ(ChildrenNoted(c.what), (std::vector<std::string>{"pk"})) << c.what;
    EXPECT_EQ(m_j.size(), 1u) << c.what;
  }
}

TEST_F(ObjAncFcdTest, AnyChildThatInheritsOffersThePropertyOnTheFacade) {
  ProbeFcd fcd;
  AddChildren(fcd);
  EXPECT_FALSE(fcd.SomeInlineInheritApplicable());
  Child("pk").m_bInherits = true;
  EXPECT_TRUE(fcd.SomeInlineInheritApplicable());
  EXPECT_TRUE(fcd.SomeSQLCharInheritApplicable(0));
  EXPECT_TRUE(fcd.SomeUpdSQLCharInheritApplicable(1));
  EXPECT_TRUE(fcd.SomeTSPrecInheritApplicable());
  EXPECT_TRUE(fcd.SomeUpdateInheritApplicable());
}

TEST_F(ObjAncFcdTest, UpdateSettingsAsksEveryChildAndGivesTheFirstFailure) {
  struct Case {
    std::map<std::string, int32_t> answers;
    bool firstInOrderFails;  // the expected answer is the first failure in walking order
    int32_t want;
  };
  const Case cases[] = {
      {{{"data", 1}, {"col", 0}, {"pk", 1}}, false, 0},
      {{{"data", 1}, {"col", -3}, {"pk", 1}}, false, -3},
      {{{"data", -1}, {"col", -2}, {"pk", -5}}, true, 0},
  };
  for (const Case& c : cases) {
    m_j.clear();
    ProbeFcd fcd;
    const std::vector<std::string> order = AddChildren(fcd);
    for (auto& [name, rc] : c.answers) Child(name).m_nUpdate = rc;
    int32_t want = c.want;
    if (c.firstInOrderFails) want = c.answers.at(order.front());
    EXPECT_EQ(fcd.UpdateSettings(), want);
    EXPECT_EQ(ChildrenNoted("UpdateSettings"), order);
  }
}

TEST_F(ObjAncFcdTest, LogsReachTreeChildrenAndScriptRunners) {
  ProbeFcd fcd;
  AddChildren(fcd);
  tlytest::LogCapture sink;
  auto reached = [&](bool want) {
    EXPECT_EQ(fcd.HasLog(&sink), want);
    EXPECT_EQ(m_pTree->HasLog(&sink), want);
    for (int s : {0, 1}) EXPECT_EQ(fcd.GetExecuteScript(s)->HasLog(&sink), want) << s;
    for (auto& c : m_children) EXPECT_EQ(c->HasLog(&sink), want) << c->m_name;
  };
  fcd.AddLog(&sink);
  reached(true);
  fcd.RemoveLog(&sink);
  reached(false);
}

// An edit of a side's update settings never waits behind a holder of the lock.
TEST(CmpDynUpEditLock, FailsAtOnceWhileAnotherThreadHoldsTheSidesLock) {
  COstrelCmpDyn cmp;
  EXPECT_TRUE(cmp.LockForUpEdit(0));  // no store: nothing to guard
  cmp.ReleaseUpEditLock(0);
  cmp.SetDo(0, new CDOstrelCmpDyn(&cmp, 0));
  std::mutex m;
  std::condition_variable cv;
  bool held = false, done = false;
  std::thread holder([&] {
    ASSERT_TRUE(cmp.GetDoDyn(0)->AcquireUpReadLock(CQVLock::INFINITE));
    std::unique_lock g(m);
    held = true;
    cv.notify_all();
    cv.wait(g, [&] { return done; });
    cmp.GetDoDyn(0)->ReleaseUpReadLock();
  });
  {
    std::unique_lock g(m);
    cv.wait(g, [&] { return held; });
  }
  EXPECT_FALSE(cmp.LockForUpEdit(0));
  {
    std::lock_guard g(m);
    done = true;
    cv.notify_all();
  }
  holder.join();
  EXPECT_TRUE(cmp.LockForUpEdit(0));
  cmp.ReleaseUpEditLock(0);
}

}  // namespace
