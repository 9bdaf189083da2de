// Scaffolding of the workspace-facade tests: a repository made by the schema
// scripts and connected through the common facade, two compared data sources
// on the same product (two database files for SQLite; the server's own
// database and the repository's for the servers), and facades of comparison
// roots over them that the test owns.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvappsite.h"
#include "testsupport/logcapture.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/dsfixture.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/node.h"

namespace fcdtest {

using tlytest::ServerKind;

// A facade that counts what its sides are asked and when it goes.
class CountingFcd : public COstrelCmpRootFcd {
 public:
  static inline std::atomic<int> s_nDestroyed{0};
  ~CountingFcd() override { ++s_nDestroyed; }
  bool IsSideFunctionSupported(int side, uint16_t id) override {
    ++m_nAsked[side & 1];
    if (side == 0 && m_bSide0Refuses) return false;
    return COstrelCmpRootFcd::IsSideFunctionSupported(side, id);
  }
  // Leaves out reading the comparison's rows when both sides are connected.
  int32_t OnConnectAll() override { return m_bSkipConnectAll ? 0 : COstrelCmpRootFcd::OnConnectAll(); }
  std::atomic<int> m_nAsked[2] = {0, 0};
  bool m_bSide0Refuses = false;
  bool m_bSkipConnectAll = false;
};

// The main frame of a program without windows: what is posted to it is kept.
class FrameWindow : public IQVNotifyHolder, public plt::Window {
 public:
  struct Got {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    plt::Message msg;  // typed arguments included (read them with plt::ArgsOf)
  };
  FrameWindow() {
    SetNotifyWindow(this);
    CQVAppSite::SetMainFrame(this);
  }
  ~FrameWindow() override {
    ClearNotifyWindow();
    CQVAppSite::SetMainFrame(nullptr);
  }
  intptr_t OnMessage(const plt::Message& msg) override {
    m_vGot.push_back({msg.message, msg.wParam, msg.lParam, msg});
    return 0;
  }
  std::vector<Got> Take(uint32_t message) {
    plt::ProcessMessageQueue();
    std::vector<Got> out;
    for (const Got& g : m_vGot)
      if (g.message == message) out.push_back(g);
    return out;
  }
  std::vector<Got> m_vGot;
};

class FacadeTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    CountingFcd::s_nDestroyed = 0;
    m_rep = std::make_unique<tlytest::TestRepository>(RepositoryKind());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    tagDataSourceEntry e;
    e.m_nEntry = 1;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    // A test's repository file need not reach the disk at every commit.
    if (RepositoryKind() == ServerKind::SQLite) e.m_strParams += ";SyncPragma=OFF" + SqliteRepositorySwitches();
    int level = 0;
    ASSERT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
    if (RepositoryKind() == ServerKind::SQLite) {
      for (auto& f : m_sideFiles) f = std::make_unique<tlytest::TempSqlite>();
      m_sideConn[0] = m_sideFiles[0]->ConnString();
      m_sideConn[1] = m_sideFiles[1]->ConnString();
    } else {
      m_sideConn[0] = tlytest::TestServer(RepositoryKind()).ConnString();
      m_sideConn[1] = m_rep->ConnString();
    }
    COstrelAppFcd::Get();
  }
  // More connection switches for an SQLite repository (";Name=value..."),
  // for a test that needs the file's journal or lock wait changed.
  virtual std::string SqliteRepositorySwitches() const { return {}; }
  void TearDown() override {
    for (NODE* n : m_nodes) {
      n->ClearFcd();
      delete n;
    }
    m_nodes.clear();
    for (auto& f : m_fcds) f.reset();
    if (COstrelAppFcd::Exists()) {
      COstrelAppFcd::Get()->CloseProcProcessAllWait();
      while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
      COstrelAppFcd::DestroyInstance();
    }
    plt::ProcessMessageQueue();
    COstrelComFcd::DestroyInstance();
    m_db.Disconnect();
    m_rep.reset();
    DsTest::TearDown();
  }

  // A stored entry for a side: limit 0 is unlimited.
  uint32_t Entry(int side, uint32_t limit = 0, bool readOnly = false) {
    tagDataSourceEntry e;
    e.m_strName = "Side" + std::to_string(side) + "_" + std::to_string(++m_nEntries);
    e.m_strParams = dstest::ServerParams(m_sideConn[side & 1], &e.m_strUser, &e.m_strPassword);
    if (limit) {
      e.m_bLimitConnections = true;
      e.m_nMaxConnections = limit;
    }
    e.m_bReadOnly = readOnly;
    return COstrelDsSetup::Get().AddEntry(e);
  }
  // A facade of a new comparison root over the two entries, connected on
  // the sides asked for; the test owns it.
  CountingFcd* NewFcd(uint32_t e0, uint32_t e1, bool connect0 = true, bool connect1 = true) {
    auto fcd = std::make_unique<CountingFcd>();
    NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
    root->SetDsEntry(0, static_cast<int32_t>(e0));
    root->SetDsEntry(1, static_cast<int32_t>(e1));
    fcd->SetRoot(root);
    if (connect0) {
      EXPECT_EQ(fcd->SetConnection(0), 0);
    }
    if (connect1) {
      EXPECT_EQ(fcd->SetConnection(1), 0);
    }
    m_fcds.push_back(std::move(fcd));
    return m_fcds.back().get();
  }
  CountingFcd* NewFcd() { return NewFcd(Entry(0), Entry(1)); }
  // A virtual node of an object on each side (a side of type NONE has none);
  // the fixture frees it.
  NODE* VirtualNode(COstrelFcd* fcd, const std::string& name, const RSTYPE& t0 = RSTYPE::TBLVIEW,
                    const RSTYPE& t1 = RSTYPE::TBLVIEW, const std::string& schema = "s") {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    n->SetVirtual(true);
    n->SetRsType(0, t0);
    n->SetRsType(1, t1);
    for (int side = 0; side < 2; ++side)
      if (!n->GetRsType(side).Is(RSTYPE::NONE)) n->SetSchemObject(side, tagSchemObject("", schema, name));
    n->AcquireFcd(fcd);
    m_nodes.push_back(n);
    return n;
  }

  // A node of the objects (or patterns) on each side (a side of type NONE
  // has none) under the root's comparison root; a pair is stored with its
  // comparison row, as the tree stores it. The fixture frees it.
  NODE* PairNode(COstrelFcd* root, const tagSchemObject (&objects)[2], const RSTYPE& t0, const RSTYPE& t1,
                 const char* rsType) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    const RSTYPE* types[2] = {&t0, &t1};
    for (int s : {0, 1}) {
      n->SetRsType(s, *types[s]);
      if (types[s]->Is(RSTYPE::NONE)) continue;
      n->SetRsOid(s, NewResultSet(rsType));
      n->SetSchemObject(s, objects[s]);
    }
    if (n->GetRsOid(0) != -1 && n->GetRsOid(1) != -1) {
      Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
      const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
      for (int s : {0, 1})
        Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
             std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    }
    n->SetParentNode(root->GetCmpRoot());
    n->AcquireFcd(root);
    // The test's own use: results that hold the node never free it; the
    // fixture does.
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }

  std::string Scalar(const std::string& sql) { return tlytest::Scalar(m_db, sql); }
  int Count(const std::string& tableAndWhere) { return std::stoi(Scalar("select count(*) from " + tableAndWhere)); }
  // A count read on a connection of its own: what other sessions see.
  int CountCommitted(const std::string& tableAndWhere) {
    tlytest::OdbcConn other;
    EXPECT_TRUE(other.Connect(m_rep->ConnString()));
    return std::stoi(tlytest::Scalar(other, "select count(*) from " + tableAndWhere));
  }
  void Exec(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql << " " << m_db.LastError(); }
  // A result-set row of the kind, committed; its id.
  int32_t NewResultSet(const char* type = "TBLVIEW") {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    EXPECT_NE(tr, nullptr);
    if (!tr) return -1;
    CDOstrelResultSet rs(tr);
    auto* row = rs.AddRow();
    rs.SetCol(row->ind_rs_type_cd, row->rs_type_cd, type);
    int64_t affected = 0;
    int16_t rc = rs.UpdateRow(affected, row, 0);
    int32_t oid = QVSqlOk(rc) ? row->rs_oid : -1;
    rs.ClearTransObject();
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    EXPECT_GT(oid, 0);  // generated keys start at 1
    return oid;
  }
  bool IsServer() const { return RepositoryKind() != ServerKind::SQLite; }
  // The product of the repository (and of the sides): the test's parameter
  // unless a program outside the tests chooses.
  virtual ServerKind RepositoryKind() const { return GetParam(); }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  std::unique_ptr<tlytest::TempSqlite> m_sideFiles[2];
  std::string m_sideConn[2];
  int m_nEntries = 0;
  std::vector<std::unique_ptr<CountingFcd>> m_fcds;
  std::vector<NODE*> m_nodes;
};

// Facades of roots opened as the application opens them: the root holds
// the facade, and closing lets go of it.
class OpenFcdTest : public FacadeTest {
 protected:
  // A facade of a new root over the entries, held by the root as the
  // application holds it.
  CountingFcd* NewRoot(uint32_t e0, uint32_t e1) {
    auto* fcd = new CountingFcd;
    NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
    root->SetDsEntry(0, static_cast<int32_t>(e0));
    root->SetDsEntry(1, static_cast<int32_t>(e1));
    root->AcquireFcd(fcd);
    fcd->SetRoot(root);
    return fcd;
  }
  static int32_t Wait(CountingFcd* fcd) {
    CQVThread* t = fcd->GetOpeningThread();
    if (!t) return -99;
    t->Join();
    return static_cast<int32_t>(t->GetExitCode());
  }
  // Opens a new root and waits for the opening thread: its result.
  int32_t Open(CountingFcd*& fcd, uint32_t e0, uint32_t e1) {
    fcd = NewRoot(e0, e1);
    COstrelDsList* const none[2] = {nullptr, nullptr};
    EXPECT_EQ(fcd->OpenCmpRoot(none), 0);
    return Wait(fcd);
  }
  // Lets go of an open root; a failed opening let go already.
  static void Close(CountingFcd* fcd) {
    if (fcd->GetCmpRoot()->GetFcd()) fcd->GetCmpRoot()->ReleaseFcd();
    Settle();
  }
  static void Settle() {
    COstrelAppFcd* app = COstrelAppFcd::Get();
    app->CloseProcProcessAllWait();
    while (app->GetUICloseCount()) app->OnIdle(0);
  }
  int32_t CmpOid() { return std::stoi(Scalar("select max(cmp_oid) from ostrel_ds_cmp")); }
  std::vector<std::string> NodeNames(int32_t cmp) {
    std::vector<std::string> out;
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select node_name from ostrel_node where cmp_oid = " + std::to_string(cmp) +
                               " order by node_no",
                           &r));
    for (auto& row : r.rows) out.push_back(row[0].value_or("NULL"));
    return out;
  }
  // Rows of every table an opening writes.
  std::string RowCounts() {
    std::string out;
    for (const char* t : {"ostrel_ds_cmp", "ostrel_ds_xref", "ostrel_node", "ostrel_resultset", "ostrel_open",
                          "ostrel_comparison"})
      out += std::string(t) + "=" + std::to_string(Count(t)) + " ";
    return out;
  }
  tlytest::HubCapture m_hub;
};

// The statements that make the repository refuse the event ("delete" or
// "insert") on the rows of the table that meet the condition (on the row as
// "old" for deletes, "new" for inserts).
inline std::vector<std::string> RefuseTrigger(ServerKind kind, const std::string& name, const std::string& table,
                                              const std::string& event, const std::string& when) {
  const std::string row = event == "delete" ? "old" : "new";
  switch (kind) {
    case ServerKind::SQLite:
      return {"create trigger " + name + " before " + event + " on " + table + " when " + when +
              " begin select raise(abort, 'refused'); end"};
    case ServerKind::PostgreSQL:
      return {"create function " + name + "() returns trigger language plpgsql as $$ begin if " + when +
                  " then raise exception 'refused'; end if; return " + row + "; end $$",
              "create trigger " + name + " before " + event + " on " + table + " for each row execute function " +
                  name + "()"};
    case ServerKind::MariaDB:
      return {"create trigger " + name + " before " + event + " on " + table + " for each row begin if " + when +
              " then signal sqlstate '45000' set message_text = 'refused'; end if; end"};
  }
  return {};
}
inline std::vector<std::string> RefuseDeleteTrigger(ServerKind kind, const std::string& name,
                                                    const std::string& table, const std::string& when) {
  return RefuseTrigger(kind, name, table, "delete", when);
}
inline std::string DropTrigger(ServerKind kind, const std::string& name, const std::string& table) {
  return kind == ServerKind::PostgreSQL ? "drop trigger " + name + " on " + table : "drop trigger " + name;
}

}  // namespace fcdtest
