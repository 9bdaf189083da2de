// The retrieve road's hand-overs: the start lock a caller may keep, the
// clear lock a retrieve holds, a synchronise served by the results already
// here (or refused), the foreign-key scripts of a table that references
// itself, a continued comparison that writes its sync script; the
// predicates that decide whether a run needs a fresh comparison; the
// progress figures; and the side's script-as-XML worker.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

using namespace std::chrono_literals;
using RoadWindow = datacmp::AckWindow;

class RoadNotes : public cmptest::NoticeOwner {
 public:
  void OnCompareBegin(COstrelBase*, NODE*, CQVThread*, bool) override { Note("CompareBegin"); }
  void OnCompareEnding(COstrelBase*, CQVThread*, int32_t rc) override { Note("CompareEnding " + std::to_string(rc)); }
  void OnSaveBegin(COstrelBase*, NODE*, CQVThread*) override { Note("SaveBegin"); }
  void OnSaveEnding(COstrelBase*, CQVThread*, int32_t rc) override { Note("SaveEnding " + std::to_string(rc)); }
  void OnGenerateSyncScriptBegin(COstrelBase*, NODE*, CQVThread*, const SAVEUPDATES_AS*) override {
    Note("GenerateBegin");
  }
  void OnGenerateSyncScriptEnding(COstrelBase*, CQVThread*, int32_t rc, const SAVEUPDATES_AS*) override {
    Note("GenerateEnding " + std::to_string(rc));
  }
};

// Records what it was asked to write and the self-reference engine it saw.
class Writer : public IOstrelSaveUpdatesAs {
 public:
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override {
    auto& o = static_cast<SAVEUPDATES_AS_RUN&>(options);
    ++m_nCalls;
    m_bSawEngine = o.m_pSelfReferenceFK != nullptr;
    for (int t = 0; t < 3; ++t) m_nRows[t] = o.m_aUpd[t] ? o.m_vRows[t].size() : 0;
    m_vWhere = o.m_vWhereCols;
    return 0;
  }
  int m_nCalls = 0;
  bool m_bSawEngine = false;
  size_t m_nRows[3] = {0, 0, 0};
  std::vector<uint32_t> m_vWhere;
};

// A comparison whose table references itself: the engine scripts the keys.
class RoadCmp : public datacmp::DataCmp {
 public:
  explicit RoadCmp(COstrel* owner) : DataCmp(owner) {}
  int32_t ScriptSelfReferenceFK(COstrelScriptAs& engine, const FKCONSTRAINT& handling, uint32_t options) override {
    if (!m_bSelfReference) return DataCmp::ScriptSelfReferenceFK(engine, handling, options);
    if (m_pScriptAs) m_pScriptAs->Note("self reference");
    return 0;
  }
  bool m_bSelfReference = false;
  // The user allowed writing to the sides (stored with the comparison's
  // properties, which a comparison without a node has none of).
  bool GetEffectivePropertyAllowUpdate(int side) const override { return !IsReadOnly(side); }
  bool IsUpdatePropertyApplicable(int side) const override { return !IsReadOnly(side); }
};

// A side store that scripts as XML by recording the rows it was given,
// optionally holding its worker until released.
class XmlSide : public CDOstrelCmpDyn {
 public:
  XmlSide(COstrelCmpDyn* cmp, uint32_t side) : CDOstrelCmpDyn(cmp, side) {}
  int32_t ScriptAsXML(const std::vector<int64_t>& rows, COstrelScriptAs& engine, uint32_t) override {
    m_vRows = rows;
    engine.SetScriptAsXMLEvent(nullptr);
    if (m_pRelease) plt::WaitAny({m_pRelease});
    return m_nResult;
  }
  std::vector<int64_t> m_vRows;
  plt::Event* m_pRelease = nullptr;
  int32_t m_nResult = 0;
};

class XmlEngine : public COstrelScriptAs {
 public:
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  void SetScriptAsXMLEvent(plt::Event* event) override {
    if (event) m_pEvent = event;
  }
  plt::Event* m_pEvent = nullptr;
};

class CmpRoadTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    UseRoadCmp();
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->SetNodeName("orders");
    m_node->Acquire();
    ASSERT_TRUE(OpenSqlite());
  }
  void TearDown() override {
    datacmp::LetGo(m_cmp.get());
    m_cmp.reset();
    if (m_node) m_node->Release(0);
    m_db[0].Exec("drop table if exists " + m_l);
    m_db[0].Exec("drop table if exists " + m_r);
    DataCmpTest::TearDown();
  }
  void UseRoadCmp() {
    // A comparison replaced gives its node back first.
    datacmp::LetGo(m_cmp.get());
    UseCmp(std::make_unique<RoadCmp>(&m_owner));
    m_cmp->SetNotifyWindow(&m_window);
  }
  RoadCmp& Cmp() { return static_cast<RoadCmp&>(*m_cmp); }
  // Left: 1 a, 2 b, 3 c; right: 1 a, 2 x, 4 d.
  void MakeSides() {
    for (const std::string& t : {m_l, m_r}) {
      ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
      ASSERT_TRUE(m_db[0].Exec("create table " + t + " (id integer, code varchar(10))"));
    }
    ASSERT_TRUE(m_db[0].Exec("insert into " + m_l + " values (1, 'a'), (2, 'b'), (3, 'c')"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + m_r + " values (1, 'a'), (2, 'x'), (4, 'd')"));
    ASSERT_TRUE(Describe(0, "select id, code from " + m_l, m_l, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, "select id, code from " + m_r, m_r, {{"id", 1}}));
  }
  // The sides made under a comparison that finds (or does not find) a table
  // referencing itself, the key handling's scripts answered from the log.
  void MakeKeyScriptedSides(datacmp::ScriptAsLog& log, bool selfReference) {
    Cmp().m_pScriptAs = &log;
    Cmp().m_bSelfReference = selfReference;
    log.m_texts[FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0).GetID()] = "select 1";
    log.m_texts[FKCONSTRAINT::DropIfNecessary.GetScriptAsType(1).GetID()] = "select 2";
    MakeSides();
  }
  int32_t Run(uint32_t flags, const tagRetParam& param = {}) {
    return datacmp::RunOnThread(*m_cmp, m_node, m_window, flags, param);
  }
  std::string RightRows() {
    return tlytest::Scalar(m_db[0], "select group_concat(id || code, ' ') from (select * from " + m_r +
                                        " order by id)");
  }
  static SYNCITEM_DATA SyncAll() {
    SYNCITEM_DATA item(SYNCDATAOP::All, SYNCITEM_DATA::SIDF_DO[1]);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      item.SetUpdType(*t, true);
    return item;
  }

  const std::string m_l = tlytest::UniqueName("rd_l"), m_r = tlytest::UniqueName("rd_r");
  RoadNotes m_owner;
  RoadWindow m_window;
  NODE* m_node = nullptr;
};

TEST_F(CmpRoadTest, WithoutStartTheCallerKeepsTheStartLockUntilItResumes) {
  MakeSides();
  CQVThread* thread = nullptr;
  CCmpLock* lock = nullptr;
  ASSERT_EQ(Cmp().Retrieve(m_node, nullptr, &thread, &lock, tagRetParam{}, 0), 0);
  ASSERT_NE(thread, nullptr);
  ASSERT_NE(lock, nullptr);
  // Held here: another thread finds the comparison busy.
  std::atomic<int> busy{-1};
  std::thread other([&] { busy = m_cmp->IsMainRunning() ? 1 : 0; });
  other.join();
  EXPECT_EQ(busy, 1);
  thread->Resume();
  lock->unlock();
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
  EXPECT_EQ(thread->GetExitCode(), 0u);
  // With Start the lock is never handed out.
  ASSERT_EQ(Cmp().Retrieve(m_node, nullptr, &thread, &lock, tagRetParam{}, RETRIEVE::Start), 0);
  EXPECT_EQ(lock, nullptr);
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
}

TEST_F(CmpRoadTest, AClearWaitsForARunningRetrieve) {
  MakeSides();
  m_window.Hold();
  CQVThread* thread = nullptr;
  ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_RETRIEVE_BEGIN) > 0; }, 60s));
  std::atomic<int32_t> cleared{-9};
  std::thread other([&] { cleared = m_cmp->ClearComparison(COstrelCmpBase::CLEAR_TRY); });
  other.join();
  EXPECT_EQ(cleared, 0);
  m_window.Answer();
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
  EXPECT_EQ(m_cmp->ClearComparison(COstrelCmpBase::CLEAR_TRY), 1);
}

TEST_F(CmpRoadTest, ASynchroniseOfComparedResultsWritesThemWithoutFetchingAgain) {
  MakeSides();
  ASSERT_EQ(Run(0), 0);
  const size_t fetches = m_window.Count(RETRIEVE::WM_RETRIEVE_BEGIN);
  SYNCITEM_DATA item = SyncAll();
  ASSERT_EQ(Run(0, tagRetParam{nullptr, &item, -1}), 0);
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_RETRIEVE_BEGIN), fetches);
  EXPECT_EQ(RightRows(), "1a 2b 3c");
  // Asked to clear a compared item first, it compares again.
  ASSERT_TRUE(m_db[0].Exec("insert into " + m_l + " values (5, 'e')"));
  SYNCITEM_DATA again = SyncAll();
  ASSERT_EQ(Run(RETRIEVE::ClearCompared, tagRetParam{nullptr, &again, -1}), 0);
  EXPECT_GT(m_window.Count(RETRIEVE::WM_RETRIEVE_BEGIN), fetches);
  EXPECT_EQ(RightRows(), "1a 2b 3c 5e");
}

// A refused synchronize is a failed one, not a stopped one: a batch that
// runs it ends with a failure, not as if canceled by a signal.
TEST_F(CmpRoadTest, ASideThatMayNotBeWrittenRefusesTheSynchronise) {
  MakeSides();
  ASSERT_EQ(Run(0), 0);
  tlytest::HubCapture hub;
  // The right side is read-only in this comparison's eyes.
  m_fcd.m_bReadOnly[1] = true;
  SYNCITEM_DATA item = SyncAll();
  EXPECT_EQ(Run(0, tagRetParam{nullptr, &item, -1}), -1);
  EXPECT_TRUE(hub.Has("is not allowed because allow updates property for item is false"))
      << ::testing::PrintToString(hub.Texts());
  EXPECT_EQ(RightRows(), "1a 2x 4d");
  const auto notes = m_owner.Notes();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "SaveEnding -1"), notes.end()) << ::testing::PrintToString(notes);
  EXPECT_EQ(std::find(notes.begin(), notes.end(), "SaveEnding 4096"), notes.end());
}

TEST_F(CmpRoadTest, TheKeysOfATableThatReferencesItselfAreScriptedAroundTheRun) {
  datacmp::ScriptAsLog log;
  MakeKeyScriptedSides(log, true);
  SYNCITEM_DATA item = SyncAll();
  item.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
  ASSERT_EQ(Run(0, tagRetParam{nullptr, &item, -1}), 0);
  const std::vector<std::string> calls = log.Calls();
  ASSERT_GE(calls.size(), 3u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "self reference");
  EXPECT_NE(calls[1].find(FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0).GetCD()), std::string::npos);
  EXPECT_NE(calls.back().find(FKCONSTRAINT::DropIfNecessary.GetScriptAsType(1).GetCD()), std::string::npos);
  EXPECT_EQ(RightRows(), "1a 2b 3c");
  // A sync script keeps the engine for its writer while it writes.
  Writer writer;
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  m_db[0].Exec("update " + m_r + " set code = 'z' where id = 1");
  UseRoadCmp();
  MakeKeyScriptedSides(log, true);
  options.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
  ASSERT_EQ(Run(0, tagRetParam{&options, nullptr, -1}), 0);
  EXPECT_EQ(writer.m_nCalls, 1);
  EXPECT_TRUE(writer.m_bSawEngine);
}

// A comparison whose sides reference no table of their own has no keys to
// script: the same handling runs no script around the synchronize, the rows
// are still written, and a sync script's writer is given no engine.
TEST_F(CmpRoadTest, WithoutASelfReferenceTheKeyHandlingScriptsNothing) {
  datacmp::ScriptAsLog log;
  MakeKeyScriptedSides(log, false);
  SYNCITEM_DATA item = SyncAll();
  item.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
  ASSERT_EQ(Run(0, tagRetParam{nullptr, &item, -1}), 0);
  EXPECT_EQ(log.Calls(), std::vector<std::string>{});
  EXPECT_EQ(RightRows(), "1a 2b 3c");
  Writer writer;
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  options.m_pFKConstraint = &FKCONSTRAINT::DropIfNecessary;
  m_db[0].Exec("update " + m_r + " set code = 'z' where id = 1");
  UseRoadCmp();
  MakeKeyScriptedSides(log, false);
  ASSERT_EQ(Run(0, tagRetParam{&options, nullptr, -1}), 0);
  EXPECT_EQ(writer.m_nCalls, 1);
  EXPECT_FALSE(writer.m_bSawEngine);
  EXPECT_EQ(log.Calls(), std::vector<std::string>{});
}

TEST_F(CmpRoadTest, AContinuedComparisonWritesItsSyncScriptButDoesNotSynchronise) {
  MakeSides();
  m_cmp->m_nStopAfter = 1;
  EXPECT_EQ(Run(0), RETRIEVE::Stopped);
  m_cmp->m_nStopAfter = -1;
  Writer writer;
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  SYNCITEM_DATA item = SyncAll();
  ASSERT_EQ(Run(RETRIEVE::Continue, tagRetParam{&options, &item, -1}), 0);
  EXPECT_EQ(writer.m_nCalls, 1);
  EXPECT_EQ(writer.m_nRows[SYNCITEM_UPDTYPE::Upd.GetID()], 1u);
  EXPECT_EQ(RightRows(), "1a 2x 4d");
}

// Whether the present results serve a run, and which columns find a written row.
TEST_F(CmpRoadTest, WhatARunNeedsOfTheResultsAndOfTheKeys) {
  MakeSides();
  SAVEUPDATES_AS_RUN script;
  SAVEUPDATES_AS_RUN pending;
  pending.m_pType = &UPDATESTYPE::Pending;
  SYNCITEM_DATA item = SyncAll();
  SYNCITEM_DATA nothing(SYNCDATAOP::All, SYNCITEM_DATA::SIDF_DO[1]);
  // Not compared yet: everything but pending updates needs a comparison.
  EXPECT_TRUE(m_cmp->IsRetrieveRequired(script));
  EXPECT_FALSE(m_cmp->IsRetrieveRequired(pending));
  EXPECT_TRUE(m_cmp->IsRetrieveRequired(item));
  EXPECT_FALSE(m_cmp->IsRetrieveRequired(nothing));
  EXPECT_FALSE(m_cmp->IsForceMultipleFiles(script));
  ASSERT_EQ(Run(0), 0);
  EXPECT_FALSE(m_cmp->IsRetrieveRequired(script));
  EXPECT_FALSE(m_cmp->IsRetrieveRequired(item));
  // Existing rows handled: a fresh comparison.
  item.m_pExistingRows = &EXISTING_ROWS::Delete;
  EXPECT_TRUE(m_cmp->IsRetrieveRequired(item));

  // Keys: the comparison key always; the table key only where the settings name one.
  std::vector<uint32_t> cols;
  EXPECT_EQ(m_cmp->GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::CMPKEY), 1u);
  EXPECT_EQ(m_cmp->GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::PK), 0u);
  EXPECT_EQ(m_cmp->GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::PKIFAVAIL), 1u);
  EXPECT_FALSE(m_cmp->IsPrimaryKeyAvailable(1));
  EXPECT_TRUE(m_cmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::CMPKEY, 1, true));
  EXPECT_FALSE(m_cmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, 1, false));
  Row(1, "code").pk_seq = 1, Row(1, "code").pk_seq_ind = 2;
  EXPECT_TRUE(m_cmp->IsPrimaryKeyAvailable(1));
  EXPECT_EQ(m_cmp->GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::PK), 1u);
  EXPECT_EQ(cols[0], static_cast<uint32_t>(Col(1, "code")));
  // A primary-key column the result set lacks makes no key.
  AddUnselectedRow(1, "gone").pk_seq = 2;
  Row(1, "gone").pk_seq_ind = 2;
  EXPECT_FALSE(m_cmp->IsPrimaryKeyAvailable(1));
}

TEST_F(CmpRoadTest, ProgressIsTheRunningWorksOrNone) {
  MakeSides();
  EXPECT_EQ(m_cmp->GetPercentDone(), -2);
  EXPECT_EQ(m_cmp->GetPercentDoneSynchronizing(), -2);
  EXPECT_EQ(m_cmp->GetPercentDoneRecompareCol(), -2);
  EXPECT_EQ(m_cmp->GetPercentDoneFiltering(), -2);
  EXPECT_EQ(m_cmp->GetPercentDoneScriptAsXML(), -2);
  ASSERT_EQ(Run(0), 0);
  for (int s : {0, 1}) EXPECT_EQ(m_cmp->GetRetrievePercentDone(s), 100) << s;
  // A complete join that may be continued (this comparison may) is all done.
  EXPECT_EQ(m_cmp->GetPercentDone(), 100);
  // A stopped join that may continue reports how far it came.
  m_cmp->m_nStopAfter = 1;
  EXPECT_EQ(Run(0), RETRIEVE::Stopped);
  const int32_t done = m_cmp->GetPercentDone();
  EXPECT_GE(done, 0);
  EXPECT_LT(done, 100);
}

TEST_F(CmpRoadTest, ASideScriptsItsRowsAsXmlOnAWorkerOfItsOwn) {
  for (int s : {0, 1}) m_cmp->SetDo(s, new XmlSide(m_cmp.get(), static_cast<uint32_t>(s)));
  MakeSides();
  ASSERT_EQ(Run(0), 0);
  auto& side = static_cast<XmlSide&>(*m_cmp->GetDoDyn(1));
  XmlEngine engine;
  plt::Event release(true, false);
  side.m_pRelease = &release;
  // Items in the visible order: 1, 2, 3 (left only), 4 (right only).
  ASSERT_EQ(side.ScriptAsXMLThread({0, 2, 3}, &engine, 0), 0);
  EXPECT_TRUE(side.IsScriptAsXMLRunning());
  EXPECT_EQ(side.ScriptAsXMLThread({0}, &engine, 0), 1);
  EXPECT_EQ(m_cmp->GetThreadScriptAsXML(1), side.GetThreadScriptAsXML());
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_cmp->GetStatus() == BASE_STATUS::SCRIPT_AS_XML; }, 60s));
  release.Set();
  side.GetThreadScriptAsXML()->Join();
  ASSERT_EQ(side.m_vRows.size(), 3u);
  EXPECT_EQ(side.m_vRows[1], -1);  // item 3 has no right row
  EXPECT_GE(side.m_vRows[2], 0);
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(COstrelCmpBase::WM_SCRIPTASXML_END) > 0; }, 60s));
  EXPECT_EQ(m_window.Count(COstrelCmpBase::WM_SCRIPTASXML_BEGIN), 1u);
  EXPECT_NE(m_cmp->GetStatus(), BASE_STATUS::SCRIPT_AS_XML);
  // A stopped run says so in the log; a caller that waits is released by the run's end.
  tlytest::HubCapture hub;
  side.m_pRelease = nullptr;
  side.m_nResult = COstrelCmpBase::FILTER_STOPPED;
  ASSERT_EQ(side.ScriptAsXMLThread({1}, &engine, CDOstrelCmpDyn::SCRIPTASXML_WAIT), 0);
  EXPECT_NE(engine.m_pEvent, nullptr);
  EXPECT_FALSE(side.IsScriptAsXMLRunning());
  EXPECT_TRUE(hub.Has("Script as XML task was canceled")) << ::testing::PrintToString(hub.Texts());
}

TEST_F(CmpRoadTest, AWindowAttachedAfterTheComparisonIsTold) {
  MakeSides();
  ASSERT_EQ(Run(0), 0);
  RoadWindow later;
  m_cmp->SetNotifyWindow(&later);
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return later.Count(COstrelCmpBase::WM_PARENT_SET) == 1; }, 60s));
  m_cmp->SetNotifyWindow(&m_window);
}

}  // namespace
