#pragma once
// A data comparison over real data sources: each side's select comes from a
// fixed result set, its connections from a workspace facade over the side's
// real list pool, and its columns from settings rows the test makes from the
// select's own description (every column compared, selected and updatable,
// paired by name; key columns named by the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dataobject/qvutil.h"
#include "testsupport/dsfixture.h"
#include "testsupport/msgwait.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace datacmp {

using SettingsRow = tagTDOstrelCmpSettingsBuf;

// What the script-as engines a comparison made were asked, and the script
// texts they answer with per script kind (by id).
struct ScriptAsLog {
  std::mutex m_lock;
  std::vector<std::string> m_calls;  // "<object kind> <script kind> <side> <flags in hex>"
  std::map<uint32_t, std::string> m_texts;
  int32_t m_nRc = 0;
  void Note(const std::string& call) {
    std::lock_guard g(m_lock);
    m_calls.push_back(call);
  }
  std::vector<std::string> Calls() {
    std::lock_guard g(m_lock);
    return m_calls;
  }
};

// A script-as engine that records and answers from its log.
class RecordingScriptAs : public COstrelScriptAs {
 public:
  RecordingScriptAs(ScriptAsLog& log, int side, const OBJECTTYPE& kind) : m_log(log), m_nSide(side), m_kind(kind) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t flags) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", flags);
    m_log.Note(std::string(m_kind.GetCD()) + " " + kind.GetCD() + " " + std::to_string(m_nSide) + " " + hex);
    return m_log.m_nRc;
  }
  std::string GetScriptText(const SCRIPTAS_TYPE& kind) const override {
    std::lock_guard g(m_log.m_lock);
    auto it = m_log.m_texts.find(kind.GetID());
    return it == m_log.m_texts.end() ? std::string() : it->second;
  }

 private:
  ScriptAsLog& m_log;
  int m_nSide;
  const OBJECTTYPE& m_kind;
};

// A result set with a fixed select, table and where clause.
class FixedResultSet : public IOstrelResultSet {
 public:
  explicit FixedResultSet(int side) : IOstrelResultSet(side) {}
  COstrelFcd* GetFcd() const override { return nullptr; }
  NODE* GetNode() const override { return nullptr; }
  bool IsReadOnly() const override { return false; }
  bool IsScriptUpdateInheritApplicable() const override { return false; }
  bool IsScriptUpdatePropertyApplicable() const override { return false; }
  std::string GetSQLSelectText() const override { return m_strSelect; }
  std::string GetSQLTableName() const override { return m_strTable; }
  std::string GetSQLWhereClause() const override { return m_strWhere; }
  std::string m_strSelect;
  std::string m_strTable;
  std::string m_strWhere;  // the where clause chosen for the side
};

// The data comparison with its facade, order-by settings and stop given by the test.
class DataCmp : public COstrelCmpDyn {
 public:
  explicit DataCmp(COstrel* owner = nullptr) : COstrelCmpDyn(owner) {}
  COstrelFcd* GetFcd() const override { return m_pFcd; }
  bool IsOrderByInline() const override { return m_bOrderByInline; }
  const ORDER_BY_CLAUSE& GetOrderByClauseSetting(int) const override { return *m_pOrderBy; }
  std::string GetOrderByClauseCustomText(int) const override { return m_strCustom; }
  std::string GetCastTypeName(int side, int16_t type) const override {
    return m_bOwnCastNames ? COstrelCmpDyn::GetCastTypeName(side, type) : m_strCastName;
  }
  bool IsCompareStopSignaled() const override {
    return (m_nStopAfter >= 0 && GetItemCountBase() >= uint64_t(m_nStopAfter)) || COstrelCmpDyn::IsCompareStopSignaled();
  }
  bool AllowContinue() const override { return true; }
  // With m_bFollow false the join waits for both sides.
  bool AllowFollowJoin() const override { return m_bFollow; }
  bool m_bFollow = true;
  // With m_bPostSort, results missing on the left come first, otherwise in join order.
  bool IsPostCompareSort() const override { return m_bPostSort; }
  bool PostCompareSort(const tagCmpResult& a, const tagCmpResult& b) const override {
    return a.IsMissing(0) && !b.IsMissing(0);
  }
  bool m_bPostSort = false;
  // Script-as engines recording into m_pScriptAs (without it, those of the
  // installed maker, if any); the foreign keys are scripted when
  // m_bScriptsForeignKeys.
  std::unique_ptr<COstrelScriptAs> CreateScriptAs(int side, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as) override {
    if (!m_pScriptAs) return COstrelCmpDyn::CreateScriptAs(side, kind, as);
    return std::make_unique<RecordingScriptAs>(*m_pScriptAs, side, kind);
  }
  int32_t ScriptForeignKeysAs(COstrelScriptAs& engine, uint32_t options) override {
    if (!m_bScriptsForeignKeys) return COstrelCmpDyn::ScriptForeignKeysAs(engine, options);
    if (m_pScriptAs) m_pScriptAs->Note("foreign keys");
    return 0;
  }
  ScriptAsLog* m_pScriptAs = nullptr;
  bool m_bScriptsForeignKeys = false;
  CQVThread* MainThread() const { return m_pThreadMain; }
  // The n-th thread the comparison makes (from 1) cannot be made.
  bool CreateWorkerThread(CQVThread* thread) override {
    return ++m_nThreads != m_nFailThread && COstrelCmpDyn::CreateWorkerThread(thread);
  }
  std::atomic<int> m_nThreads{0};
  int m_nFailThread = 0;
  using COstrelCmpDyn::GetCmpResultW;
  using COstrelCmpDyn::GetResultCapacity;
  using COstrelCmpDyn::ReserveResults;

  COstrelFcd* m_pFcd = nullptr;
  bool m_bOrderByInline = false;
  const ORDER_BY_CLAUSE* m_pOrderBy = &ORDER_BY_CLAUSE::Yes;
  std::string m_strCustom;
  bool m_bOwnCastNames = true;
  std::string m_strCastName;
  int64_t m_nStopAfter = -1;
};

// An inline comparison's side of the exchange: two batch stores per side,
// each laid out from the side's settings rows; a batch handed over is read
// at once ("k" values, "|" between batches, "END" for the end mark) and is
// free again.
class BatchCmp : public DataCmp {
 public:
  // The side's batch stores, laid out as the side is.
  ::testing::AssertionResult MakeBatches(int side) {
    auto& pool = m_batches[side & 1];
    for (int i = 0; i < 2; ++i) {
      pool.push_back(std::make_unique<CDOstrelCmpDyn>(this, static_cast<uint32_t>(side)));
      if (pool.back()->SetDataObject() != 0) return ::testing::AssertionFailure() << "batch store of side " << side;
    }
    return ::testing::AssertionSuccess();
  }
  CDOstrelCmpDyn* AcquireDoForRetrieve(int side, bool& canceled) override {
    canceled = false;
    auto& pool = m_batches[side & 1];
    if (pool.empty()) return nullptr;
    ++m_nAcquired[side & 1];
    return pool[m_nAcquired[side & 1] % 2].get();
  }
  void AddToCompareQueue(int side, CDOstrelCmpDyn* batch) override {
    std::string& out = m_got[side & 1];
    if (!out.empty()) out += "|";
    if (!batch) {
      out += "END";
      return;
    }
    GETTEXT gt(64, GETTEXT::SHOW_NULL_FLAG);
    for (uint64_t i = 0; i < batch->GetBaseCount(); ++i) {
      const char* t = batch->GetItemTextFromRowID(static_cast<int64_t>(batch->GetRowID(i)),
                                                  batch->GetDataObjectCol("k", false), gt, nullptr);
      out += (i ? " " : "") + std::string(t ? t : "");
    }
  }
  uint64_t GetInlineBufferSize() const override { return 2; }
  const UPDATES_MASK& GetInlineUpdatesMask(int) const override { return *m_pMask; }
  ~BatchCmp() override {
    for (auto& pool : m_batches) pool.clear();
  }

  std::vector<std::unique_ptr<CDOstrelCmpDyn>> m_batches[2];
  int m_nAcquired[2] = {0, 0};
  std::string m_got[2];
  const UPDATES_MASK* m_pMask = &UPDATES_MASK::All;
};

// Every result that differs made so on the side, through its connection:
// rows missing there inserted, the others written over.
inline ::testing::AssertionResult SyncSide(COstrelCmpDyn& c, int side) {
  for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) {
    const tagCmpResult* r = c.GetCmpResult(i);
    if (r->IsMatch() && r->m_nDifCount == 0) continue;
    if (r->IsMissing(side))
      c.GetDoDyn(side)->AddPendingInsert(i);
    else if (c.SyncItem(i, side) != 0)
      return ::testing::AssertionFailure() << "result " << i << " not marked";
  }
  SYNC_EXEC_OPTIONS o;
  o.m_bDirect = false;
  COstrelSyncExec exec(c, side, nullptr, o);
  if (exec.Run() != 0 || exec.GetErrorCount() != 0)
    return ::testing::AssertionFailure() << exec.GetErrorCount() << " rows failed";
  return ::testing::AssertionSuccess();
}

// The synchronisation mark of every result on the side, '.' for none.
inline std::string SyncMarks(const COstrelCmpDyn& c, int side) {
  std::string out;
  for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) {
    const char m = c.GetCmpResult(i)->m_cSync[side & 1];
    out += m ? m : '.';
  }
  return out;
}

// Answers the notices a worker waits for; records every message.
class AckWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t message = msg.message;
    {
      std::lock_guard g(m_lock);
      m_got.emplace_back(message, msg.wParam);
    }
    // An inline run parks the window while its kept rows grow or show.
    if (message == COstrelCmpDyn::WM_INLINE_KEEP_GROW || message == COstrelCmpDyn::WM_INLINE_KEEP_SHOW) {
      IQVNotifyHolder::HandlerSignalAndWait(msg);
      return 0;
    }
    const bool waited = message == RETRIEVE::WM_RETRIEVE_BEGIN || message == RETRIEVE::WM_SAVEAS_BEGIN ||
                        message == COstrelCmpDyn::WM_SAVE_BEGIN;
    if (waited) {
      // A held message keeps its acknowledgement, and so the worker waiting.
      if (m_bHold) {
        m_held.push_back(msg);
      } else if (IQVNotifyHolder::HandlerBegin(msg)) {
        IQVNotifyHolder::HandlerEnd(msg);
      }
    }
    return 0;
  }
  // While held, the waiting worker gets no answer.
  void Hold() { m_bHold = true; }
  void Answer() {
    m_bHold = false;
    for (const plt::Message& m : m_held)
      if (IQVNotifyHolder::HandlerBegin(m)) IQVNotifyHolder::HandlerEnd(m);
    m_held.clear();
  }
  // The messages of the road, in arrival order (others left out).
  std::vector<uint32_t> Road() {
    static const uint32_t road[] = {34078, 34079, 34080, 34081, 34082, 34168, 34169, 34218, 34219, 34253, 34188};
    std::vector<uint32_t> out;
    std::lock_guard g(m_lock);
    for (auto& [m, w] : m_got)
      if (std::find(std::begin(road), std::end(road), m) != std::end(road)) out.push_back(m);
    return out;
  }
  std::vector<uintptr_t> WParams(uint32_t message) {
    std::vector<uintptr_t> out;
    std::lock_guard g(m_lock);
    for (auto& [m, w] : m_got)
      if (m == message) out.push_back(w);
    return out;
  }
  size_t Count(uint32_t message) { return WParams(message).size(); }

 private:
  std::mutex m_lock;
  std::vector<std::pair<uint32_t, uintptr_t>> m_got;
  bool m_bHold = false;
  std::vector<plt::Message> m_held;
};

// A column settings comparison over a retrieved comparison's own result
// sets (1 and 2), set on the comparison until Detach.
class SettingsOver {
 public:
  ::testing::AssertionResult Attach(COstrelCmpDyn& cmp) {
    cmp.SetRsOid(1, 2);
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->Acquire();
    m_settings = std::make_unique<COstrelCmpSettings>(&cmp.GetSettingsSubject());
    if (m_settings->Set(m_node, 0) != 0) return ::testing::AssertionFailure() << "no column settings comparison";
    cmp.SetSettingsCmp(m_settings.get());
    return ::testing::AssertionSuccess();
  }
  // The comparison (when there is one) lets go of the settings and its node.
  void Detach(COstrelCmpDyn* cmp) {
    if (cmp) {
      cmp->SetSettingsCmp(nullptr);
      cmp->Set(nullptr, 0);
    }
    if (m_settings) m_settings->Set(nullptr, 0);
    m_settings.reset();
    if (m_node) m_node->Release(0);
    m_node = nullptr;
  }
  COstrelCmpSettings* operator->() const { return m_settings.get(); }
  COstrelCmpSettings* get() const { return m_settings.get(); }
  NODE* Node() const { return m_node; }

 private:
  NODE* m_node = nullptr;
  std::unique_ptr<COstrelCmpSettings> m_settings;
};

// Runs the comparison's request for the node on its own thread, serving
// the window until the thread and its exit notices are done: the thread's
// exit code, -9999 when no thread was started.
inline int32_t RunOnThread(COstrelCmpDyn& cmp, NODE* node, AckWindow& window, uint32_t flags,
                           const tagRetParam& param = {}) {
  using namespace std::chrono_literals;
  CQVThread* thread = nullptr;
  const size_t exits = window.Count(RETRIEVE::WM_SET_EXIT);
  if (cmp.Retrieve(node, nullptr, &thread, param, flags | RETRIEVE::Start) != 0 || !thread) return -9999;
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
  EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return window.Count(RETRIEVE::WM_SET_EXIT) > exits; }, 60s));
  return static_cast<int32_t>(thread->GetExitCode());
}

// A test's runs of a comparison on a node of its own, with the split read
// set to the test's number of parts a side and counting the sides read in
// parts (m_nParts); the split read's settings are as before once it goes.
class SplitReadRuns {
 public:
  SplitReadRuns(const char* nodeName, size_t parts) : m_nRows(CDOstrelCmpDyn::GetSplitReadRows()) {
    CDOstrelCmpDyn::SetSplitParts(parts);
    CDOstrelCmpDyn::SetSplitReadHook([this](int) { ++m_nParts; });
    m_pNode = new NODE(NODETYPE::RESULTSET);
    m_pNode->SetNodeName(nodeName);
    m_pNode->Acquire();
  }
  ~SplitReadRuns() {
    CDOstrelCmpDyn::SetSplitReadHook(nullptr);
    CDOstrelCmpDyn::SetSplitReadRows(m_nRows);
    CDOstrelCmpDyn::SetSplitParts(0);
    m_pNode->Release(0);
  }
  SplitReadRuns(const SplitReadRuns&) = delete;
  SplitReadRuns& operator=(const SplitReadRuns&) = delete;
  NODE* Node() const { return m_pNode; }
  std::atomic<int> m_nParts{0};

 private:
  uint64_t m_nRows;
  NODE* m_pNode;
};

// A comparison about to go, or to be replaced, leaves its window and gives
// its node back.
inline void LetGo(COstrelCmpDyn* cmp) {
  if (!cmp) return;
  cmp->ClearNotifyWindow();
  cmp->Reset();
}

// An SQLite repository, a list pool per side on the test's servers, and the comparison.
class DataCmpTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(RepositoryKind());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    for (int s : {0, 1}) m_rs[s] = std::make_unique<FixedResultSet>(s);
    UseCmp(std::make_unique<DataCmp>());
  }
  // The product the repository is made on.
  virtual tlytest::ServerKind RepositoryKind() const { return tlytest::ServerKind::SQLite; }
  // The comparison the test works with, on the fixture's facade and result sets.
  void UseCmp(std::unique_ptr<DataCmp> cmp) {
    m_cmp = std::move(cmp);
    m_cmp->m_pFcd = &m_fcd;
    for (int s : {0, 1}) m_cmp->SetResultSet(s, m_rs[s].get());
  }
  // Another comparison of the same two sides with m_cmp's settings rows.
  void ShareSides(DataCmp& other) {
    other.m_pFcd = &m_fcd;
    for (int s : {0, 1}) {
      other.SetResultSet(s, m_rs[s].get());
      other.SetSettingsRows(s, m_cmp->GetSettingsRows(s));
    }
  }
  void TearDown() override {
    m_cmp.reset();
    for (int s : {0, 1}) {
      if (m_fcd.m_pPool[s]) COstrelComFcd::Get()->ReleaseDsPoolList(m_fcd.m_pPool[s]);
      m_fcd.m_pPool[s] = nullptr;
      m_db[s].Disconnect();
    }
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    cmptest::DropAppFcd();
    CQVMsg::Get().RemoveLogs();
    DsTest::TearDown();
  }

  // The side's data source: an entry for the server and its list pool.
  // connSuffix is appended to the server's connection string (driver options).
  ::testing::AssertionResult OpenSide(int s, const tlytest::TestServer& server, const std::string& connSuffix = {}) {
    const std::string conn = server.ConnString() + connSuffix;
    if (!m_db[s].Connect(conn)) return ::testing::AssertionFailure() << m_db[s].LastError();
    tagDataSourceEntry e = dstest::ServerEntry(server, s ? "Right" : "Left");
    e.m_strParams = dstest::ServerParams(conn, &e.m_strUser, &e.m_strPassword);
    const uint32_t entry = COstrelDsSetup::Get().AddEntry(e);
    if (entry == static_cast<uint32_t>(-1)) return ::testing::AssertionFailure() << "no entry";
    m_fcd.m_pPool[s] = COstrelComFcd::Get()->AcquireDsPoolList(entry, nullptr);
    if (!m_fcd.m_pPool[s]) return ::testing::AssertionFailure() << "no list pool for side " << s;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Open(const tlytest::TestServer& left, const tlytest::TestServer& right) {
    auto r = OpenSide(0, left);
    return r ? OpenSide(1, right) : r;
  }

  // SetUp with both sides on one server of the kind; the test fails or is
  // skipped as TLY_REQUIRE_SERVER says when there is none.
  void SetUpOnOneServer(tlytest::ServerKind kind) {
    DataCmpTest::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    m_oneServer = std::make_unique<tlytest::TestServer>(kind);
    TLY_REQUIRE_SERVER(*m_oneServer);
    ASSERT_TRUE(Open(*m_oneServer, *m_oneServer));
  }

  // SetUpOnOneServer, and names of the run for a left and a right table:
  // false when the test cannot go on.
  bool SetUpNamingTables(tlytest::ServerKind kind, std::string tables[2]) {
    SetUpOnOneServer(kind);
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return false;
    const std::string suffix = tlytest::UniqueName("");
    tables[0] = "l" + suffix;
    tables[1] = "r" + suffix;
    return true;
  }
  // Both sides described from their tables (keyed by k), a column settings
  // comparison attached, the window told, and the rows compared.
  void DescribeAttachAndCompare(const std::string tables[2], SettingsOver& settings, plt::Window& window) {
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select * from " + tables[s] + " order by k", tables[s], {{"k", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    ASSERT_TRUE(settings.Attach(*m_cmp));
    m_cmp->SetNotifyWindow(&window);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  // The window and the settings let go, the tables dropped, then the fixture's own teardown.
  void DetachAndDrop(const std::string tables[2], SettingsOver& settings) {
    if (m_cmp) m_cmp->ClearNotifyWindow();
    settings.Detach(m_cmp.get());
    for (int s : {0, 1})
      if (!tables[s].empty() && m_db[0].Connected()) m_db[0].Exec("drop table " + tables[s]);
    DataCmpTest::TearDown();
  }

  // Both sides on one fresh SQLite file.
  ::testing::AssertionResult OpenSqlite() {
    m_sqlite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    return Open(*m_sqlite, *m_sqlite);
  }

  // The side's select and its settings rows, one per column of the select's
  // description; keys gives the key columns and their sequence.
  ::testing::AssertionResult Describe(int s, const std::string& select, const std::string& table,
                                      const std::map<std::string, int16_t>& keys) {
    m_rs[s]->m_strSelect = select;
    m_rs[s]->m_strTable = table;
    if (!m_cmp->GetDo(s)) m_cmp->SetDo(s, new CDOstrelCmpDyn(m_cmp.get(), static_cast<uint32_t>(s)));
    CQVSQLColumns cols;
    if (m_cmp->GetDoDyn(s)->GetResultSetInfo(cols) != 0)
      return ::testing::AssertionFailure() << "no description of " << select;
    m_rows[s].clear();
    std::vector<COstrelCmpDyn::SettingsEntry> entries;
    for (uint64_t i = 0; i < cols.GetRowCount(); ++i) {
      const tagQVSQLColumnsRow& c = *cols.GetRow(i);
      auto r = std::make_unique<SettingsRow>();
      SettingsRow::InitFromColumn(*r, c, static_cast<int32_t>(i + 1));
      Copy(c.column_name, c.column_name_ind, r->column_name_other, r->column_name_other_ind);
      auto k = keys.find(r->column_name);
      if (k != keys.end()) r->key_seq = k->second, r->key_seq_ind = 2;
      entries.emplace_back(i, r.get());
      m_rows[s].push_back(std::move(r));
    }
    m_cmp->SetSettingsRows(s, entries);
    return ::testing::AssertionSuccess();
  }
  // Tables l and r on the left side's database (both sides on one SQLite
  // file), their rows, both sides described with the key columns.
  void MakeDescribed(const std::string& lcols, const std::string& rcols, const std::string& leftRows,
                     const std::string& rightRows, const std::map<std::string, int16_t>& keys) {
    ASSERT_TRUE(m_db[0].Exec("create table l (" + lcols + ")"));
    ASSERT_TRUE(m_db[0].Exec("create table r (" + rcols + ")"));
    if (!leftRows.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into l values " + leftRows));
    }
    if (!rightRows.empty()) {
      ASSERT_TRUE(m_db[0].Exec("insert into r values " + rightRows));
    }
    ASSERT_TRUE(Describe(0, "select * from l", "l", keys));
    ASSERT_TRUE(Describe(1, "select * from r", "r", keys));
  }
  // The same, with the settings rows edited by `edit`, then compared.
  void MakeCompared(const std::string& lcols, const std::string& rcols, const std::string& leftRows,
                    const std::string& rightRows, const std::map<std::string, int16_t>& keys,
                    const std::function<void()>& edit = {}) {
    MakeDescribed(lcols, rcols, leftRows, rightRows, keys);
    if (::testing::Test::HasFatalFailure()) return;
    if (edit) edit();
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  // The comparison's own rows in the repository, comparison 12 over result
  // sets 5 and 6 (set, when given, assigned in the comparison row), bound to
  // the comparison; rep is left connected to the repository for the test.
  ::testing::AssertionResult BindCmprsnRows(tlytest::OdbcConn& rep, const std::string& set = {}) {
    if (!rep.Connect(m_rep->ConnString())) return ::testing::AssertionFailure() << rep.LastError();
    std::vector<std::string> sql = {"insert into ostrel_comparison (cmprsn_oid) values (12)"};
    for (auto [a, b] : {std::pair(5, 6), std::pair(6, 5)})
      sql.push_back("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
                    std::to_string(a) + ", " + std::to_string(b) + ", 12)");
    if (!set.empty()) sql.push_back("update ostrel_comparison set " + set + " where cmprsn_oid = 12");
    for (const std::string& q : sql)
      if (!rep.Exec(q)) return ::testing::AssertionFailure() << q << ": " << rep.LastError();
    m_cmp->SetRsOid(5, 6);
    if (m_cmp->OnCmprsnChanging() != 0 || m_cmp->GetCmprsnOid() != 12)
      return ::testing::AssertionFailure() << "comparison row not read";
    return ::testing::AssertionSuccess();
  }
  // A settings row of the side for a column its select does not return.
  SettingsRow& AddUnselectedRow(int s, const char* name) {
    auto r = std::make_unique<SettingsRow>();
    SettingsRow::Init(*r);
    std::strcpy(r->column_name, name);
    r->column_name_ind = static_cast<int64_t>(std::strlen(name));
    r->select_ind = 0, r->select_ind_ind = 2;
    m_rows[s].push_back(std::move(r));
    std::vector<COstrelCmpDyn::SettingsEntry> entries;
    for (size_t i = 0; i < m_rows[s].size(); ++i) entries.emplace_back(i, m_rows[s][i].get());
    m_cmp->SetSettingsRows(s, entries);
    return *m_rows[s].back();
  }
  // Sets a settings row's switch (a 16-bit value and its indicator).
  static void SetFlag(int16_t& value, int64_t& ind, int16_t v) { value = v, ind = 2; }
  static void SetText(char* to, int64_t& ind, const std::string& text) {
    std::strcpy(to, text.c_str());
    ind = static_cast<int64_t>(text.size());
  }
  SettingsRow& Row(int s, const char* name) {
    for (auto& r : m_rows[s])
      if (std::string(r->column_name) == name) return *r;
    throw std::out_of_range(name);
  }
  CDOstrelCmpDyn& Side(int s) { return *m_cmp->GetDoDyn(s); }
  int64_t Col(int s, const char* name) { return Side(s).GetDataObjectCol(name, false); }
  std::string Text(int s, int64_t rowID, const char* col) {
    GETTEXT gt(255, GETTEXT::SHOW_NULL_FLAG);
    const char* t = Side(s).GetItemTextFromRowID(rowID, Col(s, col), gt, nullptr);
    return t ? t : "";
  }
  // The rows of a side in their list order, as one column's texts.
  std::string SideOrder(int s, const char* col) {
    std::string out;
    for (uint64_t i = 0; i < Side(s).GetBaseCount(); ++i)
      out += (out.empty() ? "" : " ") + Text(s, static_cast<int64_t>(Side(s).GetRowID(i)), col);
    return out;
  }
  // "L/R" per result by one column's texts, "-" for a missing side.
  std::string Records(const char* col) {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const tagCmpResult* r = m_cmp->GetCmpResult(i);
      out += out.empty() ? "" : " ";
      for (int s : {0, 1}) out += (s ? "/" : "") + (r->m_nRowID[s] == -1 ? "-" : Text(s, r->m_nRowID[s], col));
    }
    return out;
  }
  // Every result is shown once at its place or held back, and the shown
  // and held back make up all results.
  void ExpectConsistent() {
    uint64_t shown = 0, held = 0;
    for (uint64_t id = 0; id < m_cmp->GetItemCountBase(); ++id) {
      const tagCmpResult* r = m_cmp->GetCmpResult(id);
      if (r->m_nBuffer == CMP_BUFFER::Primary) {
        ++shown;
        ASSERT_GE(r->m_nItem, 0) << id;
        EXPECT_EQ(m_cmp->GetItemID(uint64_t(r->m_nItem)), id);
      } else {
        EXPECT_EQ(r->m_nBuffer, CMP_BUFFER::Filter) << id;
        EXPECT_EQ(r->m_nItem, -1) << id;
        ++held;
      }
    }
    EXPECT_EQ(shown, m_cmp->GetItemCount());
    EXPECT_EQ(shown + held, m_cmp->GetItemCountBase());
  }
  static void Copy(const char* from, int64_t fromInd, char* to, int64_t& toInd) {
    if (fromInd == SQL_NULL_DATA) return;
    std::strcpy(to, from);
    toInd = static_cast<int64_t>(std::strlen(to));
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  cmptest::TestCmpFcd m_fcd;
  tlytest::OdbcConn m_db[2];
  std::unique_ptr<FixedResultSet> m_rs[2];
  std::vector<std::unique_ptr<SettingsRow>> m_rows[2];
  std::unique_ptr<DataCmp> m_cmp;
  std::unique_ptr<tlytest::TestServer> m_sqlite;
  std::unique_ptr<tlytest::TestServer> m_oneServer;
};

}  // namespace datacmp
