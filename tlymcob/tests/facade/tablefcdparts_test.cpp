// The table facade binds its parts in their order, leaves out for a script
// what a script does not use, answers for its data comparison, and is not
// taken apart while its script-as-XML worker still runs. PostgreSQL with
// MariaDB, two PostgreSQL databases, SQLite with PostgreSQL.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/retrieve/dostrelcmptablefcd.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcob/tests/compare/twosidefixture.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/kind/syncid.h"

namespace cobtest {
namespace {

class TableFcdPartsTest : public TwoSideTest {
 protected:
  const char* TagPrefix() const override { return "tp"; }
  void TearDown() override {
    m_items.clear();
    COstrelDataFcdKinds::Unregister();
    TwoSideTest::TearDown();
  }
  // A table keyed by id with the rows given on each side; its node.
  NODE* KeyedTable(const std::string& name, const std::vector<std::string> rows[2]) {
    for (int s : {0, 1}) {
      Make(s, "create table " + QQ(s, name) + " (id integer not null primary key, v varchar(10))",
           "drop table " + Quoted(s, name));
      for (const std::string& r : rows[s]) Make(s, "insert into " + QQ(s, name) + " values (" + r + ")");
    }
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], name),
                                       tagSchemObject(m_catalog[1], m_schema[1], name)};
    return PairNode(m_fcd, objects, RSTYPE::TBLVIEW, RSTYPE::TBLVIEW, "TBLVIEW");
  }
};

// A table facade that notes each part as it binds it ("tree" for its
// comparison tree), and can have its data comparison fail.
class BindingTableFcd : public COstrelCmpTableFcd {
 public:
  BindingTableFcd() : COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get()) {}
  std::vector<std::string> m_bound;
  bool m_bFailData = false;

 protected:
  int32_t BindPart(COstrelBase* part, NODE* node, uint32_t flags) override {
    if (!part) return 0;
    auto* cmp = dynamic_cast<COstrelCmpBase*>(part);
    m_bound.push_back(part == GetCmpTree() ? "tree" : cmp ? cmp->GetSyncID().GetCD() : "?");
    const int32_t rc = COstrelCmpTableFcd::BindPart(part, node, flags);
    return m_bFailData && part == GetCmpMain() ? -1 : rc;
  }
};

TEST_P(TableFcdPartsTest, PartsBindInTheirOrderAndAScriptLeavesOutTheTreeTheExportedKeysAndThePrivileges) {
  // Every facade made from here on owns the comparison tree of its items.
  COstrelDataFcdKinds::Register();
  const std::vector<std::string> rows[2] = {{"1, 'a'", "2, 'b'"}, {"1, 'a'", "3, 'c'"}};
  NODE* node = KeyedTable(m_tag + "_a", rows);
  NODE* other = KeyedTable(m_tag + "_b", rows);
  auto* fcd = Keep(new BindingTableFcd);
  ASSERT_NE(fcd->GetCmpTree(), nullptr);
  const std::string data = SYNCID::CMPTABLE_DATA.GetCD(), col = SYNCID::CMPTABLE_COL.GetCD(),
                    index = SYNCID::CMPTABLE_INDEX.GetCD(), in = SYNCID::CMPTABLE_FKIn.GetCD(),
                    out = SYNCID::CMPTABLE_FKOut.GetCD(), priv = SYNCID::CMPTABLE_PRIV.GetCD(),
                    check = SYNCID::CMPTABLE_CHECKCONSTRAINT.GetCD(), trigger = SYNCID::CMPTABLE_TRIGGER.GetCD();
  struct Case {
    const char* what;
    NODE* node;
    uint32_t flags;
    bool failData;
    int32_t rc;
    std::vector<std::string> bound;
  };
  const Case cases[] = {
      // The columns follow the data comparison, whose pairs they read, and
      // again the indexes.
      {"a view's binding", node, 0, false, 0, {data, col, "tree", index, col, in, out, priv, check, trigger}},
      {"a script's binding", other, COstrelCmpTableFcd::SET_FOR_SCRIPT, false, 0,
       {data, col, index, col, in, check, trigger}},
      // A data comparison that fails binds nothing further.
      {"a failed data comparison", node, 0, true, -1, {data, col}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fcd->m_bound.clear();
    fcd->m_bFailData = c.failData;
    EXPECT_EQ(fcd->Set(c.node, c.flags), c.rc) << HubText();
    EXPECT_EQ(fcd->m_bound, c.bound);
  }
  // The script's binding moved what it bound and left the rest on the
  // node the view bound.
  const std::vector<std::pair<COstrelBase*, NODE*>> where = {
      {fcd->GetCmpTree(), node},       {fcd->GetCmpTableFKOut(), node}, {fcd->GetCmpTablePriv(), node},
      {fcd->GetCmpTableIndex(), other}, {fcd->GetCmpTableFKIn(), other}, {fcd->GetCmpTableTrigger(), other}};
  for (const auto& [part, at] : where) EXPECT_EQ(part->GetNode(), at);

  // The facade is retrieved and compared when its data comparison is.
  fcd->m_bFailData = false;
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  EXPECT_FALSE(fcd->IsRetrieved());
  EXPECT_FALSE(fcd->IsCompared());
  ASSERT_EQ(fcd->GetTableData()->Retrieve(node, 0), 0) << HubText();
  EXPECT_TRUE(fcd->IsRetrieved());
  EXPECT_TRUE(fcd->IsCompared());
  EXPECT_EQ(fcd->GetTableData()->GetRowNewCount(0), 1);
}

// The window of the thread that takes the facade apart: it notes what the
// node's uses were when it got the worker's question.
class AskedWindow : public plt::Window {
 public:
  static constexpr uint32_t WM_ASK = plt::WM_APP_WAIT_FIRST + 7;
  explicit AskedWindow(NODE* node) : m_pNode(node) {}
  intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t) override {
    if (message != WM_ASK) return 0;
    std::lock_guard lock(m_lock);
    m_nUsesWhenAsked = m_pNode->GetRefCount();
    m_bAnswered = true;
    m_cv.notify_all();
    return 0;
  }
  // Asked from the worker; false when no answer came in time.
  bool Ask() {
    if (!plt::PostMessage(GetSafeHwnd(), WM_ASK, 0, 0)) return false;
    std::unique_lock lock(m_lock);
    return m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return m_bAnswered; });
  }
  NODE* m_pNode;
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bAnswered = false;
  int64_t m_nUsesWhenAsked = -1;
};

// An engine that holds the facade's worker until it is told to stop, and
// then asks the stopping thread's window before it lets the worker go on.
class StopHeldEngine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  explicit StopHeldEngine(AskedWindow& window) : m_window(window) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  int GetScriptSide() const override { return 0; }
  const OBJECTTYPE& GetScriptObjectType() const override { return OBJECTTYPE::TABLE; }
  std::ostream& GetXMLStream() override {
    CQVThread* me = CQVThread::GetWorkerThread();
    {
      std::lock_guard lock(m_lock);
      m_bEntered = true;
      m_cv.notify_all();
    }
    if (me) me->GetSignalStopHandle()->Wait();
    m_bAnswered = m_window.Ask();
    return m_xml;
  }
  void WaitEntered() {
    std::unique_lock lock(m_lock);
    m_cv.wait(lock, [this] { return m_bEntered; });
  }
  bool m_bAnswered = false;

 private:
  AskedWindow& m_window;
  std::ostringstream m_xml;
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bEntered = false;
};

TEST_P(TableFcdPartsTest, TakingTheFacadeApartWaitsForItsScriptWorker) {
  const std::vector<std::string> rows[2] = {{"1, 'a'"}, {"1, 'a'"}};
  NODE* node = KeyedTable(m_tag + "_w", rows);
  auto fcd = std::make_unique<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get());
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  AskedWindow window(node);
  StopHeldEngine engine(window);
  ASSERT_EQ(fcd->GetDoCmpTableFcd(0)->ScriptTableAsXMLThread(engine, 0), 0);
  engine.WaitEntered();
  const int64_t bound = node->GetRefCount();
  // The worker is told to stop and answered while the facade still holds
  // everything it uses: its parts still use the node.
  fcd.reset();
  EXPECT_TRUE(engine.m_bAnswered);
  EXPECT_EQ(window.m_nUsesWhenAsked, bound);
  EXPECT_LT(node->GetRefCount(), bound);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableFcdPartsTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
