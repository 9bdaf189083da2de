// A folder's items compared side by side from the workspace tree, the
// metadata of its tables compared over its items, and a comparison root's
// facade adding the data types: two SQLite files, and PostgreSQL against
// MariaDB, built to differ (a table on one side only, an index on one side
// only, a where clause on one side only).
#include <atomic>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/doubles/apptest.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/facade/dostrelcmpfolderfcd.h"
#include "tlymcob/facade/ostrelcmpdbmsrootfcd.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "tlymrdo/base/ostrellongtext.h"
#include "tlymrdo/tables/ostrelwhereclause.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

// The tree, which can be told to have the asking thread stopped once it
// has answered, as a user's stop arrives while the children are read.
class StoppingTree : public mmntest::TestWsTree {
 public:
  void GetChildren(NODE* folder, std::vector<NODE*>& out) override {
    TestWsTree::GetChildren(folder, out);
    if (m_bStopAsker.exchange(false))
      if (CQVThread* asker = CQVThread::GetWorkerThread()) asker->SignalStop();
  }
  std::atomic<bool> m_bStopAsker{false};
};

class FolderFcdTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  bool Sqlite() const { return GetParam() == ServerKind::SQLite; }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    if (!Sqlite()) {
      m_sideConn[0] = tlytest::TestServer(ServerKind::PostgreSQL).ConnString();
      m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    }
    COstrelAppFcd::Get()->SetTree(&m_tree);
    m_tag = tlytest::UniqueName("f");
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
      if (!Sqlite() && s == 0) {
        m_schema[0] = m_tag + "_s";
        Make(0, "create schema " + m_schema[0]);
      }
      if (!Sqlite()) m_catalog[s] = tlytest::Scalar(m_side[s], s ? "select database()" : "select current_database()");
      Make(s, "create table " + Q(s, T1()) + " (id integer not null primary key, note varchar(20))");
      m_drops[s].push_back("drop table " + T1());
    }
    // The second table and the index are on the left only.
    Make(0, "create table " + Q(0, T2()) + " (id integer not null primary key)");
    m_drops[0].push_back("drop table " + T2());
    Make(0, "create index " + m_tag + "_ix on " + Q(0, T1()) + " (note)");
  }
  void TearDown() override {
    m_open.clear();
    // The root's use of its facade, as an opened root holds it.
    if (m_pOpenRoot && m_pOpenRoot->GetFcd()) m_pOpenRoot->ReleaseFcd();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      else
        for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      m_side[s].Disconnect();
    }
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SetTree(nullptr);
    FacadeTest::TearDown();
  }
  void Make(int s, const std::string& sql) { ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError(); }
  std::string Q(int s, const std::string& name) const { return m_schema[s].empty() ? name : m_schema[s] + "." + name; }
  std::string T1() const { return m_tag + "_a"; }
  std::string T2() const { return m_tag + "_b"; }
  std::string Hub() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records()) all += r.text + "\n";
    return all;
  }

  fcdtest::CountingFcd* Ws() {
    if (!m_ws) m_ws = NewFcd();
    return m_ws;
  }
  NODE* Keep(NODE* n) {
    n->AcquireFcd(m_pNodeFcd ? m_pNodeFcd : Ws());
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  // A table pair node; a side given -1 has no table there.
  NODE* Table(const std::string& name, bool left = true, bool right = true) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    n->SetNodeName(name);
    for (int s : {0, 1}) {
      if (!(s ? right : left)) continue;
      n->SetRsType(s, RSTYPE::TBLVIEW);
      n->SetRsOid(s, NewResultSet("TBLVIEW"));
      n->SetSchemObject(s, tagSchemObject(m_catalog[s], m_schema[s], name));
      n->SetSubtype(s, "TABLE");
    }
    if (left && right) StorePair(n);
    return Keep(n);
  }
  // The pair's stored comparison row and its pair rows, as the tree stores
  // a pair of two sides.
  void StorePair(NODE* n) {
    Exec("insert into ostrel_comparison (buffer_size, buffer_size_inherit) values (100, 0)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, upd_ind) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ", 1)");
  }
  NODE* Folder(NODE* parent, const std::vector<NODE*>& children) {
    NODE* n = new NODE(NODETYPE::COMPARISON_FOLDER);
    n->SetNodeName("cob folder");
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::FOLDER);
      n->SetRsOid(s, NewResultSet("FOLDER"));
    }
    StorePair(n);
    n->SetParentNode(parent);
    for (NODE* c : children) c->SetParentNode(n);
    m_tree.m_mapChildren[n] = children;
    return Keep(n);
  }
  // A where clause stored for the node's side, named so.
  void Where(NODE* node, int side, const std::string& name, const std::string& text) {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    CDOstrelWhereClause wcl(tr);
    auto* row = wcl.AddRow();
    wcl.SetCol(row->ind_rs_oid, row->rs_oid, node->GetRsOid(side));
    wcl.SetCol(row->ind_clause_name, row->clause_name, name.c_str());
    ASSERT_TRUE(ostreltable::SetLongText(wcl, row, row->ind_clause_text, row->clause_text, text.c_str(),
                                         CDOstrelWhereClause::InsertID, "Where"));
    int64_t affected = 0;
    ASSERT_TRUE(QVSqlOk(wcl.UpdateRow(affected, row, CDOstrelWhereClause::InsertID, 0))) << Hub();
    const int32_t oid = row->wcl_oid;
    wcl.ClearTransObject();
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    node->SetWclOid(side, oid);
    node->SetSideName(side, name);
  }
  template <class F>
  F* Open(const SYNCID& kind) {
    m_open.emplace_back(new F(kind, COstrelAppFcd::Get()));
    return static_cast<F*>(m_open.back().get());
  }
  static std::string Text(CDOstrelCmpSchObjBase* d, int64_t rowID, const char* column) {
    const int64_t col = d->GetResultSetCol(column, true);
    if (col < 0 || rowID < 0) return "<none>";
    GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }

  // The comparison's retrieval on its own thread, waited for: its result.
  static int32_t RetrieveOnThread(COstrelCmpDyn* cmp, NODE* node) {
    CQVThread* thread = nullptr;
    const int32_t rc = cmp->Retrieve(node, nullptr, &thread, RETRIEVE::Start);
    if (rc != 0 || !thread) return rc != 0 ? rc : -1;
    thread->MsgWaitForSingleObject();
    return static_cast<int32_t>(thread->GetExitCode());
  }
  static bool Stopped(int32_t rc) { return rc > 0 && (rc & CQVThread::ResultCanceled); }

  tlytest::HubCapture m_hub;
  StoppingTree m_tree;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_ws = nullptr;
  std::string m_tag, m_schema[2], m_catalog[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_open;
  NODE* m_pOpenRoot = nullptr;
  // The facade new nodes belong to, when not the workspace's.
  COstrelFcd* m_pNodeFcd = nullptr;
};

TEST_P(FolderFcdTest, ItemsPairOnTheirPositionAndDifferInWhereClauseOrSide) {
  NODE* same = Table(T1());
  NODE* leftOnly = Table(T2(), true, false);
  NODE* filtered = Table(T1());
  Where(filtered, 1, "small", "id < 3");
  NODE* folder = Folder(Ws()->GetCmpRoot(), {same, leftOnly, filtered});
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  EXPECT_TRUE(fcd->IsMany());
  EXPECT_EQ(fcd->GetCmpMain(), fcd->GetCmpFolder());
  EXPECT_EQ(fcd->GetCmpLs(), fcd->GetCmpFolder());
  EXPECT_STREQ(fcd->GetDoCmpFolderFcd(0)->GetSQLTableName(), "N/A");
  COstrelCmpFolder* cmp = fcd->GetCmpFolder();
  ASSERT_EQ(cmp->Retrieve(folder, 0), 0) << Hub();
  ASSERT_EQ(cmp->GetItemCountBase(), 3u);
  const struct {
    NODE* node;
    const char* state;
    const char* wcl[2];
  } cases[] = {{same, "S", {"", ""}}, {leftOnly, "0", {"", "<none>"}}, {filtered, "D", {"", "id < 3"}}};
  for (uint64_t id = 0; id < 3; ++id) {
    SCOPED_TRACE(id);
    const auto& c = cases[id];
    EXPECT_EQ(cmp->GetCmpResultNode(id), c.node);
    const std::string state = cmp->IsMissingItemID(1, id) ? "0" : cmp->IsItemIDDif(id) ? "D" : "S";
    EXPECT_EQ(state, c.state);
    for (int s : {0, 1}) {
      CDOstrelCmpFolder* d = cmp->GetDoCmpFolder(s);
      const int64_t row = cmp->GetRowIDFromItemID(s, id);
      EXPECT_EQ(Text(d, row, "where clause"), c.wcl[s]) << s;
      if (row < 0) continue;
      EXPECT_EQ(Text(d, row, "item_id"), std::to_string(id));
      std::string name;
      EXPECT_STREQ(d->GetObjectNameFromID(name, id), c.node->GetSchemObject(s).m_strName.c_str());
    }
  }
  EXPECT_EQ(cmp->GetDoCmpFolder(1)->GetRetrieveItemCount(), 2);
  EXPECT_EQ(cmp->GetDoCmpFolder(1)->GetRetrievedCount(), 2u);
  // A side whose driver names no catalog has no catalog column.
  for (int s : {0, 1}) {
    CDOstrelCmpFolder* d = cmp->GetDoCmpFolder(s);
    EXPECT_EQ(d->GetColNumObjectCat() >= 0, !Sqlite() || d->GetColNumObjectCat() >= 0);
    EXPECT_EQ(d->GetColNumItemID() >= 0, true);
  }

  // The indexes of the folder's tables, compared over its items at once.
  auto* index = dynamic_cast<COstrelCmpTableIndex*>(fcd->GetCmpTableIndex());
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->IsMany());
  ASSERT_EQ(index->Retrieve(folder, 0), 0) << Hub();
  bool leftIndex = false;
  for (uint64_t id = 0; id < index->GetItemCountBase(); ++id) {
    if (!index->IsMissingItemID(1, id)) continue;
    CDOstrelCmpSchObjBase* d = index->GetDoCmpSchObjBase(0);
    leftIndex = leftIndex || Text(d, index->GetRowIDFromItemID(0, id), "index").find(m_tag + "_ix") == 0;
  }
  EXPECT_TRUE(leftIndex) << Hub();

  // A reset of the items resets the folder's other comparisons too.
  cmp->ResetData(0);
  EXPECT_EQ(cmp->GetItemCountBase(), 0u);
  EXPECT_EQ(index->GetItemCountBase(), 0u);
  fcd->Set(nullptr, 0);
}

TEST_P(FolderFcdTest, AnEmptyFolderHasNoRowsAndAClosedRootRetrievesNothing) {
  NODE* folder = Folder(Ws()->GetCmpRoot(), {});
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  EXPECT_EQ(fcd->GetCmpFolder()->Retrieve(folder, 0), 0) << Hub();
  EXPECT_EQ(fcd->GetCmpFolder()->GetItemCountBase(), 0u);
  fcd->Set(nullptr, 0);

  // A root whose sides are not connected: no thread, no rows.
  fcdtest::CountingFcd* closed = NewFcd(Entry(0), Entry(1), false, false);
  NODE* root = closed->GetCmpRoot();
  auto* rootFcd = Open<COstrelCmpDBMSRootFcd>(SYNCID::CMPDBMSROOT_FCD);
  rootFcd->Set(root, 0);
  CQVThread* thread = reinterpret_cast<CQVThread*>(1);
  EXPECT_EQ(rootFcd->GetCmpFolder()->Retrieve(root, nullptr, &thread, 0), 0);
  EXPECT_EQ(thread, nullptr);
  EXPECT_EQ(rootFcd->GetCmpFolder()->GetItemCountBase(), 0u);
  rootFcd->Set(nullptr, 0);
}

TEST_P(FolderFcdTest, TheRootFacadeComparesItsChildrenAndTheDataTypes) {
  NODE* root = Ws()->GetCmpRoot();
  root->AcquireFcd(Ws());
  m_pOpenRoot = root;
  for (int s : {0, 1}) {
    root->SetRsType(s, RSTYPE::FOLDER);
    root->SetRsOid(s, NewResultSet("FOLDER"));
  }
  NODE* table = Table(T1());
  table->SetParentNode(root);
  NODE* folder = Folder(root, {});
  m_tree.m_mapChildren[root] = {table, folder};
  auto* fcd = Open<COstrelCmpDBMSRootFcd>(SYNCID::CMPDBMSROOT_FCD);
  ASSERT_EQ(fcd->Set(root, 0), 0) << Hub();
  COstrelCmpDatatype* types = fcd->GetCmpDatatype();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(fcd->GetCmpBase(SYNCID::CMPDATATYPE), types);
  ASSERT_EQ(types->Retrieve(root, 0), 0) << Hub();
  EXPECT_GT(types->GetItemCountBase(), 0u);
  ASSERT_EQ(fcd->GetCmpFolder()->Retrieve(root, 0), 0) << Hub();
  EXPECT_EQ(fcd->GetCmpFolder()->GetItemCountBase(), 2u);
  // The root facade's reset clears the items and the data types.
  fcd->ResetData(0);
  EXPECT_EQ(fcd->GetCmpFolder()->GetItemCountBase(), 0u);
  EXPECT_EQ(types->GetItemCountBase(), 0u);
  fcd->Set(nullptr, 0);
}

TEST_P(FolderFcdTest, SelectedItemsScriptAsOneDocumentGroupedByKindWithEachObjectOnce) {
  COstrelDataFcdKinds::Register();
  NODE* first = Table(T1());
  NODE* second = Table(T2(), true, false);
  NODE* again = Table(T1());
  NODE* sub = Folder(nullptr, {});
  NODE* folder = Folder(Ws()->GetCmpRoot(), {first, second, again, sub});
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  COstrelCmpFolder* cmp = fcd->GetCmpFolder();
  ASSERT_EQ(cmp->Retrieve(folder, 0), 0) << Hub();
  CDOstrelCmpFolder* left = cmp->GetDoCmpFolder(0);
  std::ostringstream xml;
  SCRIPTASXML_PARAM param;
  param.m_pXML = &xml;
  for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id)
    param.m_vRowIDs.push_back(static_cast<uint64_t>(cmp->GetRowIDFromItemID(0, id)));
  ASSERT_EQ(left->ScriptAsXML(param), 0) << Hub();
  const std::string doc = xml.str();
  auto count = [&doc](const std::string& what) {
    size_t n = 0;
    for (size_t at = doc.find(what); at != std::string::npos; at = doc.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(doc.rfind("<root>", 0), 0u) << doc;
  EXPECT_EQ(count("<tables>"), 1u) << doc;
  EXPECT_EQ(count("<table>"), 2u) << doc;
  EXPECT_LT(doc.find(T1()), doc.find(T2())) << doc;
  EXPECT_EQ(param.m_nItemCount, 2u);
  EXPECT_TRUE(param.m_bScriptedXML);

  // A selection without schema objects (the sub-folder only) scripts nothing.
  SCRIPTASXML_PARAM none;
  std::ostringstream empty;
  none.m_pXML = &empty;
  none.m_vRowIDs.push_back(static_cast<uint64_t>(cmp->GetRowIDFromItemID(0, 3)));
  EXPECT_EQ(left->ScriptAsXML(none), 1);
  EXPECT_EQ(empty.str(), "");
  fcd->Set(nullptr, 0);
  COstrelDataFcdKinds::Unregister();
}

// A facade closed while still bound, as a batch's exit and a root's close
// leave it, lets go of every use of the nodes it compared: the folder's
// items, the metadata comparisons' settings and the per-table facades the
// column comparison read through. Only then can the root's facade go.
TEST_P(FolderFcdTest, ClosingTheFacadesLetsGoOfTheirNodesAndThenOfTheRoot) {
  // A root that holds its facade as an opened root does, on sides of its own.
  auto* rootFcd = new fcdtest::CountingFcd;
  NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
  root->SetDsEntry(0, static_cast<int32_t>(Entry(0)));
  root->SetDsEntry(1, static_cast<int32_t>(Entry(1)));
  root->AcquireFcd(rootFcd);
  rootFcd->SetRoot(root);
  for (int s : {0, 1}) {
    ASSERT_EQ(rootFcd->SetConnection(s), 0) << Hub();
    root->SetRsType(s, RSTYPE::FOLDER);
    root->SetRsOid(s, NewResultSet("FOLDER"));
  }
  // The tree's nodes: a table pair and a folder holding another one, each
  // with the tree's one use and on the root's facade.
  m_pNodeFcd = rootFcd;
  NODE* inner = Table(T1());
  NODE* folder = Folder(root, {inner});
  NODE* table = Table(T1());
  table->SetParentNode(root);
  m_tree.m_mapChildren[root] = {table, folder};
  const std::vector<NODE*> tree = {inner, folder, table};
  for (NODE* n : tree) std::erase(m_nodes, n);
  std::vector<int64_t> before;
  for (NODE* n : {root, inner, folder, table}) before.push_back(n->GetRefCount());

  auto dbms = std::make_unique<COstrelCmpDBMSRootFcd>(SYNCID::CMPDBMSROOT_FCD, COstrelAppFcd::Get());
  auto inFolder = std::make_unique<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD, COstrelAppFcd::Get());
  ASSERT_EQ(dbms->Set(root, 0), 0) << Hub();
  ASSERT_EQ(inFolder->Set(folder, 0), 0) << Hub();
  for (COstrelCmpFolderFcd* f : {static_cast<COstrelCmpFolderFcd*>(dbms.get()), inFolder.get()}) {
    NODE* at = f == dbms.get() ? root : folder;
    ASSERT_EQ(f->GetCmpFolder()->Retrieve(at, 0), 0) << Hub();
    for (COstrelCmpBase* part : {f->GetCmpTableCol(), f->GetCmpTableIndex()}) {
      auto* cmp = dynamic_cast<COstrelCmpSchObjBase*>(part);
      ASSERT_NE(cmp, nullptr);
      EXPECT_EQ(cmp->Retrieve(at, 0), 0) << Hub();
    }
    // The columns of the folder's table were read through its facade.
    auto* cols = dynamic_cast<COstrelCmpSchObjBase*>(f->GetCmpTableCol());
    for (int s : {0, 1}) EXPECT_GE(cols->GetDoCmpSchObjBase(s)->GetBaseCount(), 2u) << s << Hub();
  }
  ASSERT_EQ(dbms->GetCmpDatatype()->Retrieve(root, 0), 0) << Hub();
  // The comparisons hold uses of the nodes while bound.
  EXPECT_GT(root->GetRefCount(), before[0]);
  EXPECT_GT(folder->GetRefCount(), before[2]);
  EXPECT_GT(table->GetRefCount(), before[3]);

  // Closed without being unbound first.
  inFolder.reset();
  dbms.reset();
  std::vector<int64_t> after;
  for (NODE* n : {root, inner, folder, table}) after.push_back(n->GetRefCount());
  EXPECT_EQ(after, before);

  // The root closes: the tree lets go of its nodes, the root of its facade.
  m_tree.m_mapChildren.erase(folder);
  m_tree.m_mapChildren.erase(root);
  for (NODE* n : tree) n->Release(0);
  root->ReleaseFcd();
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  EXPECT_EQ(fcdtest::CountingFcd::s_nDestroyed, 1);
}

// Whether the folder is bound is asked through any comparison's interface:
// it also takes both stores having a result set.
TEST_P(FolderFcdTest, AFolderIsBoundOnlyWhileItsStoresHaveResultSets) {
  NODE* table = Table(T1());
  NODE* folder = Folder(Ws()->GetCmpRoot(), {table});
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  const COstrelCmpBase& cmp = *fcd->GetCmpFolder();
  // Unbound: no node, and no store with a result set.
  EXPECT_FALSE(cmp.IsEffectivelySet(nullptr));
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  EXPECT_TRUE(cmp.IsEffectivelySet(folder));
  EXPECT_FALSE(cmp.IsEffectivelySet(table));
  EXPECT_FALSE(cmp.IsEffectivelySet(nullptr));
  // Through the engine's interface too, the key of the items is fixed.
  const COstrelCmpDyn& dyn = *fcd->GetCmpFolder();
  EXPECT_FALSE(dyn.AllowCpKeyChange());

  // A row counter's tool tip names the item by side 0's identity columns,
  // each paired with the same column of side 1.
  ASSERT_EQ(fcd->GetCmpFolder()->Retrieve(folder, 0), 0) << Hub();
  CDOstrelCmpFolder* d[2] = {fcd->GetCmpFolder()->GetDoCmpFolder(0), fcd->GetCmpFolder()->GetDoCmpFolder(1)};
  std::vector<int64_t> identity;
  for (int64_t c : {d[0]->GetColNumObjectCat(), d[0]->GetColNumObjectSchem(), d[0]->GetColNumObjectName(),
                    d[0]->GetColNumObjectSig()})
    if (c >= 0) identity.push_back(c);
  const std::vector<tagColPair> pairs = dyn.GetRowFilterToolTipCols();
  ASSERT_EQ(pairs.size(), identity.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].m_aCol[0], static_cast<uint32_t>(identity[i])) << i;
    if (pairs[i].m_aCol[1] == tagColPair::None) continue;
    EXPECT_STREQ(d[0]->GetDataObjectColName(pairs[i].m_aCol[0]), d[1]->GetDataObjectColName(pairs[i].m_aCol[1]));
  }
  EXPECT_NE(pairs.back().m_aCol[1], tagColPair::None) << "the signature is on both sides";
  fcd->Set(nullptr, 0);
  EXPECT_FALSE(cmp.IsEffectivelySet(folder));
}

// The columns of the folder's procedures are compared over its items at
// once, beside the tables' parts, each comparison reading its own kind.
TEST_P(FolderFcdTest, TheColumnsOfTheFoldersProceduresAreComparedOverItsItems) {
  if (Sqlite()) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no procedures";
  const std::string proc = m_tag + "_p";
  Make(0, "create function " + Q(0, proc) + "(x integer) returns integer language sql as 'select 1'");
  Make(1, "create function " + proc + "(x int) returns integer deterministic return 1");
  m_drops[1].push_back("drop function " + proc);
  NODE* table = Table(T1());
  NODE* fn = new NODE(NODETYPE::RESULTSET);
  fn->SetNodeName(proc);
  for (int s : {0, 1}) {
    fn->SetRsType(s, RSTYPE::PROC);
    fn->SetRsOid(s, NewResultSet("PROC"));
    fn->SetSchemObject(s, tagSchemObject(m_catalog[s], m_schema[s], proc, "integer"));
  }
  StorePair(fn);
  Keep(fn);
  NODE* folder = Folder(Ws()->GetCmpRoot(), {table, fn});
  for (bool root : {false, true}) {
    SCOPED_TRACE(root ? "root" : "folder");
    COstrelCmpFolderFcd* fcd = root ? Open<COstrelCmpDBMSRootFcd>(SYNCID::CMPDBMSROOT_FCD)
                                    : Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
    ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
    COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
    ASSERT_NE(cols, nullptr);
    EXPECT_EQ(fcd->GetCmpProcCol(), cols);
    EXPECT_EQ(fcd->GetCmpBase(SYNCID::CMPPROC_COL), cols);
    EXPECT_TRUE(cols->IsMany());
    ASSERT_EQ(cols->Retrieve(folder, 0), 0) << Hub();
    for (int s : {0, 1}) {
      CDOstrelCmpProcCol* d = cols->GetDoCmpProcCol(s);
      std::set<std::string> read;
      for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
        const auto row = static_cast<int64_t>(d->GetRowID(i));
        read.insert(Text(d, row, "procedure_name") + ":" + Text(d, row, "id") + ":" + Text(d, row, "column"));
      }
      // The return value and the parameter; nothing of the table.
      EXPECT_EQ(read, (std::set<std::string>{proc + ":0:", proc + ":1:x"})) << s << Hub();
    }
    // The tables' parts read the table alone.
    auto* pk = dynamic_cast<COstrelCmpSchObjBase*>(fcd->GetCmpTablePK());
    ASSERT_NE(pk, nullptr);
    ASSERT_EQ(pk->Retrieve(folder, 0), 0) << Hub();
    for (int s : {0, 1}) EXPECT_EQ(pk->GetDoCmpSchObjBase(s)->GetBaseCount(), 1u) << s;
    // Resetting the facade clears them too.
    fcd->ResetData(0);
    EXPECT_EQ(cols->GetItemCountBase(), 0u);
    fcd->Set(nullptr, 0);
  }
}

// A retrieval of the items that is stopped while the tree hands over the
// children resets the whole facade: the items and every comparison over
// them. It is so on the folder's own thread and when a comparison over the
// items has them read on its thread.
TEST_P(FolderFcdTest, AStoppedReadingOfTheItemsResetsTheWholeFacade) {
  NODE* folder = Folder(Ws()->GetCmpRoot(), {Table(T1()), Table(T2(), true, false)});
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  COstrelCmpFolder* items = fcd->GetCmpFolder();
  auto* pk = dynamic_cast<COstrelCmpSchObjBase*>(fcd->GetCmpTablePK());
  auto* index = dynamic_cast<COstrelCmpSchObjBase*>(fcd->GetCmpTableIndex());
  ASSERT_NE(pk, nullptr);
  ASSERT_NE(index, nullptr);
  auto readAll = [&] {
    ASSERT_EQ(items->Retrieve(folder, 0), 0) << Hub();
    ASSERT_EQ(pk->Retrieve(folder, 0), 0) << Hub();
    ASSERT_EQ(index->Retrieve(folder, 0), 0) << Hub();
    ASSERT_EQ(items->GetItemCountBase(), 2u);
    ASSERT_GT(pk->GetItemCountBase(), 0u);
  };

  // On the folder's own thread.
  readAll();
  m_tree.m_bStopAsker = true;
  EXPECT_TRUE(Stopped(RetrieveOnThread(items, folder))) << Hub();
  EXPECT_EQ(items->GetItemCountBase(), 0u);
  EXPECT_EQ(pk->GetItemCountBase(), 0u);

  // Through the index comparison, which has the items read first.
  readAll();
  items->ResetDataOwn(COstrelCmpFolder::RESET_FREE);
  ASSERT_FALSE(items->IsRetrieved());
  m_tree.m_bStopAsker = true;
  EXPECT_TRUE(Stopped(RetrieveOnThread(index, folder))) << Hub();
  EXPECT_EQ(pk->GetItemCountBase(), 0u);

  // The next retrieval reads them all again.
  readAll();
  fcd->Set(nullptr, 0);
}

// A folder of two dozen items: tables on both sides (one referencing
// another), one on side 0 only, a query and a folder. The items pair on
// their position, the query is named by each side's query, and every part
// of the folder's tables is compared over all of them at once.
TEST_P(FolderFcdTest, EveryPartOfTheTablesOfALargeFolderIsComparedOverAllItsItems) {
  std::vector<NODE*> children;
  const int tables = 20;
  for (int i = 0; i < tables; ++i) {
    const std::string name = m_tag + (i < 10 ? "_m0" : "_m") + std::to_string(i);
    for (int s : {0, 1}) {
      // The second table refers to the first.
      const std::string ref = i == 1 ? " references " + Q(s, m_tag + "_m00") + " (id)" : "";
      Make(s, "create table " + Q(s, name) + " (id integer not null primary key, up integer" + ref + ")");
      if (m_schema[s].empty()) m_drops[s].push_back("drop table " + name);
    }
    children.push_back(Table(name));
  }
  children.push_back(Table(T1()));
  children.push_back(Table(T2(), true, false));
  NODE* query = new NODE(NODETYPE::RESULTSET);
  query->SetNodeName("cob query");
  for (int s : {0, 1}) {
    query->SetRsType(s, RSTYPE::QUERY);
    query->SetRsOid(s, NewResultSet("QUERY"));
    query->SetSideName(s, s ? "right query" : "left query");
  }
  StorePair(query);
  children.push_back(Keep(query));
  children.push_back(Folder(nullptr, {}));
  NODE* folder = Folder(Ws()->GetCmpRoot(), children);
  auto* fcd = Open<COstrelCmpFolderFcd>(SYNCID::CMPFOLDER_FCD);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << Hub();
  COstrelCmpFolder* items = fcd->GetCmpFolder();
  ASSERT_EQ(items->Retrieve(folder, 0), 0) << Hub();
  ASSERT_EQ(items->GetItemCountBase(), children.size());
  EXPECT_EQ(items->GetRowNewCount(0), 1);
  // The query item: each side's query name, no identity, different names.
  const uint64_t q = children.size() - 2;
  EXPECT_EQ(items->GetCmpResultNode(q), query);
  EXPECT_TRUE(items->IsItemIDDif(q));
  for (int s : {0, 1}) {
    CDOstrelCmpFolder* d = items->GetDoCmpFolder(s);
    const int64_t row = items->GetRowIDFromItemID(s, q);
    EXPECT_EQ(Text(d, row, "name"), s ? "right query" : "left query");
    for (const char* none : {"signature", "where clause", "wcl name"}) EXPECT_EQ(Text(d, row, none), "") << none;
    if (d->GetColNumObjectCat() >= 0) {
      EXPECT_EQ(Text(d, row, d->GetDataObjectColName(d->GetColNumObjectCat())), "");
    }
  }

  // Every part over every table of both sides (the folder's default leaves
  // out the table of side 0 alone).
  const struct {
    COstrelCmpBase* part;
    uint64_t rows[2];  // the rows of each side, or 0 where any number will do
  } parts[] = {
      {fcd->GetCmpTableCol(), {2 * tables + 2, 2 * tables + 2}},
      {fcd->GetCmpTablePK(), {tables + 1, tables + 1}},
      {fcd->GetCmpTableFKIn(), {1, 1}},
      {fcd->GetCmpTableFKOut(), {1, 1}},
      {fcd->GetCmpTableIndex(), {0, 0}},
      {fcd->GetCmpTablePriv(), {0, 0}},
      {fcd->GetCmpTableCheck(), {0, 0}},
      {fcd->GetCmpTableTrigger(), {0, 0}},
  };
  for (const auto& p : parts) {
    auto* cmp = dynamic_cast<COstrelCmpSchObjMetaData*>(p.part);
    ASSERT_NE(cmp, nullptr);
    SCOPED_TRACE(cmp->GetSyncID().GetCD());
    EXPECT_TRUE(cmp->IsMany());
    const int32_t rc = cmp->Retrieve(folder, 0);
    EXPECT_TRUE(rc >= 0 && !(rc & CQVThread::ResultCanceled)) << rc << Hub();
    EXPECT_FALSE(cmp->HasPartialResults()) << Hub();
    for (int s : {0, 1}) {
      if (p.rows[s]) {
        EXPECT_EQ(cmp->GetDoCmpSchObjBase(s)->GetBaseCount(), p.rows[s]) << s << Hub();
      }
    }
  }
  fcd->Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Products, FolderFcdTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& info) {
                           return info.param == ServerKind::SQLite ? std::string("SQLiteWithSQLite")
                                                                   : std::string("PostgreSQLWithMariaDB");
                         });

}  // namespace
}  // namespace cobtest
