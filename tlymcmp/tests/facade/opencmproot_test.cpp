// Opening a comparison root: the rows of a new data-source pair, a second
// opening that writes nothing, repairs of half-made pairs, an equivalent open
// comparison refused, and a cancel while a side still connects.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/backgroundwriter.h"
#include "testsupport/msgwait.h"
#include "testsupport/facadefixture.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tree/cmproottreestore.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymrdo/tables/ostrelnode.h"
#include "testsupport/failatcommit.h"
#include "testsupport/skip.h"

namespace {

using fcdtest::CountingFcd;
using fcdtest::FacadeTest;
using fcdtest::FrameWindow;
using tlytest::ServerKind;

// A server that accepts one connection and never answers, until closed.
class SilentListener {
 public:
  SilentListener() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_fd, 4) != 0) return;
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_nPort = ntohs(a.sin_port);
    m_thread = std::thread([this] {
      int c = accept(m_fd, nullptr, nullptr);
      std::lock_guard g(m_lock);
      m_nAccepted = c;
      m_cv.notify_all();
    });
  }
  ~SilentListener() {
    Close();
    if (m_thread.joinable()) m_thread.join();
  }
  int Port() const { return m_nPort; }
  bool WaitAccepted() {
    std::unique_lock g(m_lock);
    return m_cv.wait_for(g, std::chrono::seconds(30), [this] { return m_nAccepted >= 0; });
  }
  // The peer sees the connection end.
  void Close() {
    shutdown(m_fd, SHUT_RDWR);
    std::lock_guard g(m_lock);
    if (m_nAccepted >= 0) {
      shutdown(m_nAccepted, SHUT_RDWR);
      close(m_nAccepted);
      m_nAccepted = -2;
    }
  }

 private:
  int m_fd = -1;
  int m_nPort = 0;
  int m_nAccepted = -1;
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::thread m_thread;
};

class OpenCmpRootTest : public fcdtest::OpenFcdTest {
 protected:
  // A trigger that refuses every insert or update ("insert", "update") of the table.
  void Refuse(const std::string& table, const std::string& event) {
    const std::string name = "refuse_" + event + "_" + table;
    switch (GetParam()) {
      case ServerKind::SQLite:
        Exec("create trigger " + name + " before " + event + " on " + table +
             " begin select raise(abort, 'refused'); end");
        break;
      case ServerKind::PostgreSQL:
        Exec("create function " + name + "() returns trigger as $$ begin raise exception 'refused'; end $$ "
             "language plpgsql");
        Exec("create trigger " + name + " before " + event + " on " + table + " for each row execute function " +
             name + "()");
        break;
      case ServerKind::MariaDB:
        Exec("create trigger " + name + " before " + event + " on " + table +
             " for each row signal sqlstate '45000' set message_text = 'refused'");
        break;
    }
  }
  // A root opened over the first two entries and held as the tree holds it.
  void OpenHeld(CountingFcd*& fcd, NODE*& root) {
    ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
    root = fcd->GetCmpRoot();
    root->AcquireFcd(fcd);
  }
};

TEST_P(OpenCmpRootTest, FirstOpeningWritesThePairAndItsTreeAndASecondWritesNothing) {
  FrameWindow frame;
  uint32_t e0 = Entry(0), e1 = Entry(1);
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, e0, e1), 0) << m_hub.Dump();
  int32_t cmp = CmpOid();
  EXPECT_EQ(fcd->GetCmpOid(), cmp);
  // Node numbers are generated in insert order: the tree went in as stated.
  std::vector<std::string> want = {"Comparison Root", "Last Open Bookmark", "Tables", "Views", "My Comparisons"};
  EXPECT_EQ(NodeNames(cmp), want);
  tlytest::Result x;
  ASSERT_TRUE(m_db.Query(
      "select ds_oid, ds_oid_other, shared_rs_oid, shared_rs_oid_other from ostrel_ds_xref order by ds_oid", &x));
  ASSERT_EQ(x.rows.size(), 2u);
  EXPECT_EQ(x.rows[0][0], x.rows[1][1]);
  EXPECT_EQ(x.rows[0][2], x.rows[1][3]);
  EXPECT_EQ(x.rows[0][3], x.rows[1][2]);
  EXPECT_NE(x.rows[0][2], x.rows[0][3]);
  EXPECT_EQ(Count("ostrel_resultset where rs_type_cd = 'SHARED'"), 2);
  // The shared result sets were made before the pair's row.
  EXPECT_EQ(Count("ostrel_resultset r, ostrel_ds_xref x where r.rs_oid = x.shared_rs_oid"), 2);
  EXPECT_EQ(Scalar("select n.node_name from ostrel_node n, ostrel_ds_cmp d where n.node_no = d.sel_node_no"),
            "Tables");
  EXPECT_EQ(Scalar("select count(*) from ostrel_open o, ostrel_ds_cmp d where o.bookmark_no = d.home_bookmark_no"),
            "1");
  EXPECT_GE(fcd->GetSharedCmprsnOid(), 0);
  EXPECT_GT(fcd->GetNodeDo()->RowCount(), 0u);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END).empty(); },
                                       std::chrono::seconds(10)));
  ASSERT_TRUE(plt::ArgsOf<CCmpRootOpenEndMsg>(frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END)[0].msg));
  EXPECT_EQ(plt::ArgsOf<CCmpRootOpenEndMsg>(frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END)[0].msg)->result, 0);

  Close(fcd);
  std::string before = RowCounts();
  CountingFcd* again = nullptr;
  ASSERT_EQ(Open(again, e0, e1), 0) << m_hub.Dump();
  EXPECT_EQ(RowCounts(), before);
  EXPECT_EQ(again->GetCmpOid(), cmp);
  Close(again);
}

TEST_P(OpenCmpRootTest, HalfMadePairsAreRepaired) {
  uint32_t e0 = Entry(0), e1 = Entry(1);
  CountingFcd* first = nullptr;
  ASSERT_EQ(Open(first, e0, e1), 0) << m_hub.Dump();
  int32_t cmp = first->GetCmpOid();
  std::string d0 = std::to_string(first->GetDsOid(0));
  Close(first);
  // The other side's shared result set lost in both mirrors.
  Exec("update ostrel_ds_xref set shared_rs_oid_other = null where ds_oid = " + d0);
  Exec("update ostrel_ds_xref set shared_rs_oid = null where ds_oid_other = " + d0);
  std::string kept = Scalar("select shared_rs_oid from ostrel_ds_xref where ds_oid = " + d0);
  CountingFcd* second = nullptr;
  ASSERT_EQ(Open(second, e0, e1), 0) << m_hub.Dump();
  EXPECT_EQ(Scalar("select shared_rs_oid from ostrel_ds_xref where ds_oid = " + d0), kept);
  std::string fixed = Scalar("select shared_rs_oid_other from ostrel_ds_xref where ds_oid = " + d0);
  EXPECT_NE(fixed, "<null>");
  EXPECT_EQ(Scalar("select shared_rs_oid from ostrel_ds_xref where ds_oid_other = " + d0), fixed);
  EXPECT_EQ(std::to_string(second->GetSharedRsOidOther()), fixed);
  Close(second);
  // A pair row without its root gets a new root and tree.
  Exec("update ostrel_ds_cmp set root_node_no = null where cmp_oid = " + std::to_string(cmp));
  CountingFcd* third = nullptr;
  ASSERT_EQ(Open(third, e0, e1), 0) << m_hub.Dump();
  EXPECT_NE(third->GetRootNodeNo(), -1);
  Close(third);
  EXPECT_EQ(Count("ostrel_node where node_name = 'Comparison Root'"), 2);
  EXPECT_EQ(Count("ostrel_node where node_name = 'My Comparisons'"), 2);
}

// Rows of the pair that the repository refuses: the opening fails, says
// which rows of which pair, and leaves what was stored as it was.
TEST_P(OpenCmpRootTest, PairRowsTheRepositoryRefusesFailTheOpeningAndStoreNothing) {
  uint32_t e0 = Entry(0), e1 = Entry(1);
  Refuse("ostrel_ds_xref", "insert");
  const int comparisons = Count("ostrel_ds_cmp"), resultSets = Count("ostrel_resultset");
  CountingFcd* refused = nullptr;
  EXPECT_EQ(Open(refused, e0, e1), -1);
  std::string dump = m_hub.Dump();
  EXPECT_NE(dump.find("Error inserting data source xref rows\n\nds_oid:       "), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nds_oid_other: "), std::string::npos) << dump;
  EXPECT_EQ(Count("ostrel_ds_cmp"), comparisons);
  EXPECT_EQ(Count("ostrel_ds_xref"), 0);
  EXPECT_EQ(Count("ostrel_resultset"), resultSets);
  Settle();

  // A stored pair that lost a shared result set is mended at the opening;
  // refused, the opening fails and the row stays as it was.
  Exec(std::string("drop trigger refuse_insert_ostrel_ds_xref") +
       (GetParam() == ServerKind::PostgreSQL ? " on ostrel_ds_xref" : ""));
  CountingFcd* first = nullptr;
  ASSERT_EQ(Open(first, e0, e1), 0) << m_hub.Dump();
  const std::string d0 = std::to_string(first->GetDsOid(0)), d1 = std::to_string(first->GetDsOid(1));
  Close(first);
  Exec("update ostrel_ds_xref set shared_rs_oid = null where ds_oid = " + d0);
  Exec("update ostrel_ds_xref set shared_rs_oid_other = null where ds_oid_other = " + d0);
  Refuse("ostrel_ds_xref", "update");
  m_hub.Clear();
  const int stored = Count("ostrel_resultset");
  CountingFcd* second = nullptr;
  EXPECT_EQ(Open(second, e0, e1), -1);
  dump = m_hub.Dump();
  EXPECT_NE(dump.find("Error fixing missing shared_rs_oid\n\nds_oid:       " + d0 + "\nds_oid_other: " + d1),
            std::string::npos)
      << dump;
  EXPECT_EQ(Scalar("select shared_rs_oid from ostrel_ds_xref where ds_oid = " + d0), "<null>");
  EXPECT_EQ(Count("ostrel_resultset"), stored) << "the result set made for the mend went with it";
  Settle();
}

TEST_P(OpenCmpRootTest, AnEquivalentOpenComparisonIsRefused) {
  uint32_t e0 = Entry(0), e1 = Entry(1);
  CountingFcd* open = nullptr;
  ASSERT_EQ(Open(open, e0, e1), 0) << m_hub.Dump();
  std::string before = RowCounts();
  CountingFcd* swapped = nullptr;
  EXPECT_EQ(Open(swapped, e1, e0), -1);
  Settle();
  EXPECT_NE(m_hub.Dump().find("Can not open DBMS comparison because equivalent DBMS comparison"),
            std::string::npos)
      << m_hub.Dump();
  EXPECT_EQ(RowCounts(), before);
  Close(open);
}

TEST_P(OpenCmpRootTest, TwoRootsOpeningOnePairAtOnceMakeOnePair) {
  uint32_t e0 = Entry(0), e1 = Entry(1);
  CountingFcd* a = NewRoot(e0, e1);
  CountingFcd* b = NewRoot(e1, e0);
  COstrelDsList* const none[2] = {nullptr, nullptr};
  ASSERT_EQ(a->OpenCmpRoot(none), 0);
  ASSERT_EQ(b->OpenCmpRoot(none), 0);
  int32_t ra = Wait(a), rb = Wait(b);
  EXPECT_EQ(std::min(ra, rb), -1);
  EXPECT_EQ(std::max(ra, rb), 0);
  EXPECT_EQ(Count("ostrel_ds_cmp"), 1);
  EXPECT_EQ(Count("ostrel_ds_xref"), 2);
  Close(ra == 0 ? a : b);
}

// A closed facade goes at an idle pass some time after its close. A root
// opened again before then opens, and keeps its new facade when the old one
// goes.
TEST_P(OpenCmpRootTest, ARootReopenedBeforeItsClosedFacadeWentKeepsItsNewOne) {
  CountingFcd* old = nullptr;
  ASSERT_EQ(Open(old, Entry(0), Entry(1)), 0) << m_hub.Dump();
  NODE* root = old->GetCmpRoot();
  // Closed as the application closes a root.
  old->SetClosing(true);
  root->ReleaseFcd();
  auto* again = new CountingFcd;
  root->AcquireFcd(again);
  again->SetRoot(root);
  COstrelDsList* const none[2] = {nullptr, nullptr};
  ASSERT_EQ(again->OpenCmpRoot(none), 0);
  EXPECT_EQ(Wait(again), 0) << m_hub.Dump();
  EXPECT_EQ(root->GetFcd(), again);
  const int gone = CountingFcd::s_nDestroyed;
  Settle();
  EXPECT_EQ(CountingFcd::s_nDestroyed, gone + 1);
  EXPECT_EQ(root->GetFcd(), again);
  // The pair is still claimed, now by the new facade.
  CountingFcd* swapped = nullptr;
  EXPECT_EQ(Open(swapped, Entry(1), Entry(0)), -1);
  Close(again);
}

// An opening that fails leaves alone a root that holds another facade, and
// a closing one leaves its root to the closer.
TEST_P(OpenCmpRootTest, AFailedOpeningLetsGoOnlyOfTheRootThatHoldsIt) {
  uint32_t e0 = Entry(0), e1 = Entry(1);
  CountingFcd* open = nullptr;
  ASSERT_EQ(Open(open, e0, e1), 0) << m_hub.Dump();
  NODE* root = open->GetCmpRoot();
  const NODEACTIVETYPE* state = &root->GetActiveType();
  COstrelDsList* const none[2] = {nullptr, nullptr};
  // Refused, since the open facade claims the pair.
  auto* stray = new CountingFcd;
  stray->SetRoot(root);
  COstrelAppFcd::Get()->AcquireFcd(stray);
  ASSERT_EQ(stray->OpenCmpRoot(none), 0);
  EXPECT_EQ(Wait(stray), -1);
  EXPECT_EQ(root->GetFcd(), open);
  EXPECT_EQ(&root->GetActiveType(), state);
  COstrelAppFcd::Get()->ReleaseFcd(stray);
  Settle();
  // The root's own facade closed before its opening failed.
  CountingFcd* closing = NewRoot(e1, e0);
  closing->SetClosing(true);
  ASSERT_EQ(closing->OpenCmpRoot(none), 0);
  EXPECT_EQ(Wait(closing), -1);
  EXPECT_EQ(closing->GetCmpRoot()->GetFcd(), closing);
  closing->GetCmpRoot()->ReleaseFcd();
  Close(open);
}

TEST_P(OpenCmpRootTest, ACancelWhileASideHangsWritesNoRow) {
  if (!IsServer()) TLY_SKIP_NOT_FOR_PRODUCT() << "needs a server side";
  SilentListener silent;
  ASSERT_GT(silent.Port(), 0);
  std::string conn = m_sideConn[1];
  size_t p = conn.find("Port=");
  ASSERT_NE(p, std::string::npos);
  size_t end = conn.find(';', p);
  m_sideConn[1] = conn.substr(0, p) + "Port=" + std::to_string(silent.Port()) +
                  (end == std::string::npos ? "" : conn.substr(end));
  uint32_t e1 = Entry(1);
  m_sideConn[1] = conn;
  std::string before = RowCounts();
  CountingFcd* fcd = NewRoot(Entry(0), e1);
  COstrelDsList* const none[2] = {nullptr, nullptr};
  ASSERT_EQ(fcd->OpenCmpRoot(none), 0);
  ASSERT_TRUE(silent.WaitAccepted());
  fcd->CancelCmpRootOpen();
  EXPECT_TRUE(fcd->IsCancelingCmpRootOpen());
  silent.Close();
  EXPECT_EQ(Wait(fcd), COstrelCmpRootFcd::OPEN_CANCELED);
  Settle();
  EXPECT_EQ(RowCounts(), before);
}

// The names of a parent's children, following the stored sibling links.
std::vector<std::string> ChildNames(tlytest::OdbcConn& db, int32_t parent) {
  tlytest::Result r;
  EXPECT_TRUE(db.Query("select node_no, prev_node_no, node_name from ostrel_node where parent_node_no = " +
                           std::to_string(parent),
                       &r));
  std::vector<std::string> out;
  tlytest::Cell prev;
  for (size_t n = 0; n < r.rows.size(); ++n)
    for (auto& row : r.rows)
      if (row[1] == prev) {
        out.push_back(row[2].value_or(""));
        prev = row[0];
        break;
      }
  return out;
}

TEST_P(OpenCmpRootTest, NodesMoveSortRenameAndInsertFirst) {
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  int32_t root = fcd->GetRootNodeNo();
  using V = std::vector<std::string>;
  ASSERT_EQ(ChildNames(m_db, root), (V{"Tables", "Views", "My Comparisons"}));
  auto no = [&](const char* name) {
    return std::stoi(Scalar(std::string("select node_no from ostrel_node where node_name = '") + name + "'"));
  };
  int32_t tables = no("Tables"), views = no("Views"), mine = no("My Comparisons");
  EXPECT_EQ(fcd->MoveNode(views, root, views), -1);
  EXPECT_EQ(fcd->MoveNode(mine, root, -1), 0) << m_hub.Dump();
  EXPECT_EQ(ChildNames(m_db, root), (V{"My Comparisons", "Tables", "Views"}));

  NODE a(NODETYPE::RESULTSET), b(NODETYPE::RESULTSET), c(NODETYPE::COMPARISON_FOLDER);
  a.SetNodeNoField(tables);
  b.SetNodeNoField(views);
  c.SetNodeNoField(mine);
  EXPECT_EQ(fcd->SortFolder(nullptr, {&c, &a, &b}, {&c, &a, &b}), 1);
  EXPECT_EQ(fcd->SortFolder(nullptr, {&b, &c, &a}, {&c, &a, &b}), 0) << m_hub.Dump();
  EXPECT_EQ(ChildNames(m_db, root), (V{"Views", "My Comparisons", "Tables"}));

  // Names are values, whatever they hold.
  for (const char* name : {"it's", "a; drop table ostrel_node; --", "\"quoted\"", "[x]", "`y`"}) {
    EXPECT_LT(fcd->UpdateNodeName(mine, name), 2) << name << m_hub.Dump();
    EXPECT_EQ(Scalar("select node_name from ostrel_node where node_no = " + std::to_string(mine)), name);
  }
  EXPECT_LT(fcd->UpdateNodeName(mine, "Mine"), 2) << m_hub.Dump();
  EXPECT_EQ(Count("ostrel_node where node_name = 'Mine'"), 1);
  // A name longer than the column is refused whole, never stored cut: the
  // message counts characters, not bytes.
  std::string tooLong;
  for (int i = 0; i < 300; ++i) tooLong += "\xC3\xA9";
  EXPECT_LT(fcd->UpdateNodeName(mine, tooLong), 0);
  EXPECT_EQ(Scalar("select node_name from ostrel_node where node_no = " + std::to_string(mine)), "Mine");
  EXPECT_TRUE(m_hub->HasMsg("The node name has 300 characters: a node name may have at most 256")) << m_hub.Dump();

  // A new first child: the old first now points to it.
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(fcd->InsertTreeNode(tr, NODETYPE::COMPARISON_FOLDER, tooLong.c_str(), root, -1), -1);
  int32_t first = fcd->InsertTreeNode(tr, NODETYPE::COMPARISON_FOLDER, "First", root, -1);
  EXPECT_GT(first, 0) << m_hub.Dump();
  EXPECT_TRUE(QVSqlOk(tr->Commit()));
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  EXPECT_EQ(ChildNames(m_db, root), (V{"First", "Views", "Mine", "Tables"}));
  EXPECT_EQ(Scalar("select prev_node_no from ostrel_node where node_no = " + std::to_string(views)),
            std::to_string(first));
  Close(fcd);
}

// What the workspace tree reads and writes of an opened root: its rows,
// a folder added last, a move into it, an expand flag and the selection.
TEST_P(OpenCmpRootTest, TheTreeStoreReadsRowsAndWritesThroughItsOwnConnection) {
  CountingFcd* fcd = nullptr;
  NODE* root = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeld(fcd, root));
  COstrelCmpRootTreeStore store;
  int32_t rootNo = -1, homeNo = -1, selectedNo = -2;
  CDOstrelNode* rows = store.GetNodeRows(root, rootNo, homeNo, selectedNo);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rootNo, fcd->GetRootNodeNo());
  EXPECT_EQ(homeNo, fcd->GetHomeBookmarkNo());
  bool hasRoot = false;
  for (uint64_t i = 0; i < rows->RowCount(); ++i) hasRoot = hasRoot || rows->GetRow(i)->node_no == rootNo;
  EXPECT_TRUE(hasRoot);
  using V = std::vector<std::string>;
  auto no = [&](const char* name) {
    return std::stoi(Scalar(std::string("select node_no from ostrel_node where node_name = '") + name + "'"));
  };
  int32_t mine = no("My Comparisons"), tables = no("Tables");
  int32_t rs[2] = {-1, -1};
  int32_t lost = store.AddFolder(root, "Lost & found", rootNo, mine, rs);
  ASSERT_GT(lost, 0) << m_hub.Dump();
  // The folder's sides are stored with it.
  for (int s : {0, 1}) {
    ASSERT_GE(rs[s], 0) << s;
    EXPECT_EQ(Count("ostrel_node_resultset where node_no = " + std::to_string(lost) +
                    " and rs_oid = " + std::to_string(rs[s]) + " and rs_oid_other = " + std::to_string(rs[s ^ 1])),
              1)
        << s;
  }
  EXPECT_EQ(ChildNames(m_db, rootNo), (V{"Tables", "Views", "My Comparisons", "Lost & found"}));
  ASSERT_EQ(store.MoveNode(root, tables, lost, -1), 0) << m_hub.Dump();
  EXPECT_EQ(ChildNames(m_db, lost), V{"Tables"});
  ASSERT_EQ(store.UpdateExpandInd(root, lost, true), 0) << m_hub.Dump();
  EXPECT_EQ(Scalar("select expand_ind from ostrel_node where node_no = " + std::to_string(lost)), "1");
  ASSERT_EQ(store.UpdateSelectedNode(root, tables), 0) << m_hub.Dump();
  EXPECT_EQ(fcd->GetSelectedNodeNo(), tables);
  EXPECT_EQ(Count("ostrel_ds_cmp where sel_node_no = " + std::to_string(tables)), 1);
  root->ReleaseFcd();
  Close(fcd);
}

// A write of the tree store whose commit the repository refuses (a deferred
// key that a trigger of the test breaks, checked only at commit) fails and
// leaves the rows as they were, on each path: a folder added, an expand
// state on a connection of its own, and the state save, which says so.
TEST_P(OpenCmpRootTest, TheTreeStoreFailsWhenItsCommitFails) {
  if (RepositoryKind() == ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  CountingFcd* fcd = nullptr;
  NODE* root = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeld(fcd, root));
  COstrelCmpRootTreeStore store;
  int32_t rootNo = -1, homeNo = -1, selectedNo = -2;
  ASSERT_NE(store.GetNodeRows(root, rootNo, homeNo, selectedNo), nullptr);
  const std::string tables = Scalar("select node_no from ostrel_node where node_name = 'Tables'");
  const std::string expandSql = "select expand_ind from ostrel_node where node_no = " + tables;
  const std::string expand = Scalar(expandSql);
  for (const std::string& sql : tlytest::FailAtCommitTriggers(RepositoryKind(), {"ostrel_node"})) Exec(sql);
  const int nodes = Count("ostrel_node"), sets = Count("ostrel_resultset");
  int32_t rs[2] = {0, 0};
  EXPECT_EQ(store.AddFolder(root, "Never stored", rootNo, -1, rs), -1);
  EXPECT_EQ(Count("ostrel_node"), nodes);
  EXPECT_EQ(Count("ostrel_resultset"), sets);
  EXPECT_EQ(rs[0], -1);
  EXPECT_EQ(rs[1], -1);
  EXPECT_EQ(store.UpdateExpandInd(root, std::stoi(tables), expand != "1"), -1);
  EXPECT_EQ(Scalar(expandSql), expand);
  ASSERT_TRUE(store.BeginStateSave(root, nullptr));
  EXPECT_EQ(store.UpdateExpandInd(root, std::stoi(tables), expand != "1"), 0);  // written, not yet committed
  store.EndStateSave(true);
  EXPECT_EQ(Scalar(expandSql), expand);
  EXPECT_NE(m_hub.Dump().find("The comparison tree's changes were not saved"), std::string::npos) << m_hub.Dump();
  root->ReleaseFcd();
  Close(fcd);
}

// A move, a sort or a rename of stored nodes whose commit the repository
// refuses fails and leaves the rows as they were.
TEST_P(OpenCmpRootTest, NodeChangesFailWhenTheirCommitFails) {
  if (RepositoryKind() == ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  const int32_t root = fcd->GetRootNodeNo();
  using V = std::vector<std::string>;
  const V before{"Tables", "Views", "My Comparisons"};
  ASSERT_EQ(ChildNames(m_db, root), before);
  auto no = [&](const char* name) {
    return std::stoi(Scalar(std::string("select node_no from ostrel_node where node_name = '") + name + "'"));
  };
  const int32_t tables = no("Tables"), views = no("Views"), mine = no("My Comparisons");
  for (const std::string& sql : tlytest::FailAtCommitTriggers(RepositoryKind(), {"ostrel_node"})) Exec(sql);
  EXPECT_EQ(fcd->MoveNode(mine, root, -1), -1);
  NODE a(NODETYPE::RESULTSET), b(NODETYPE::RESULTSET), c(NODETYPE::COMPARISON_FOLDER);
  a.SetNodeNoField(tables);
  b.SetNodeNoField(views);
  c.SetNodeNoField(mine);
  EXPECT_LT(fcd->SortFolder(nullptr, {&b, &c, &a}, {&a, &b, &c}), 0);
  EXPECT_LT(fcd->UpdateNodeName(mine, "Never named"), 0);
  EXPECT_EQ(ChildNames(m_db, root), before);
  EXPECT_EQ(Count("ostrel_node where node_name = 'Never named'"), 0);
  Close(fcd);
}

// A query or an object pair the tree stores stays open until the tree
// settles it: committed once the item is in, rolled back otherwise.
TEST_P(OpenCmpRootTest, TheTreeStoreInsertsQueriesAndObjectsUntilSettled) {
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  NODE* root = fcd->GetCmpRoot();
  root->AcquireFcd(fcd);
  COstrelCmpRootTreeStore store;
  const std::string mine =
      Scalar("select node_no from ostrel_node where node_name = 'My Comparisons'");
  auto children = [&] { return Count("ostrel_node where parent_node_no = " + mine); };
  NODE query(NODETYPE::RESULTSET);
  query.SetNodeName("q1");
  for (int s : {0, 1}) query.SetRsType(s, RSTYPE::QUERY);
  ASSERT_EQ(store.InsertQuery(root, query, std::stoi(mine), -1), 0) << m_hub.Dump();
  EXPECT_GT(query.GetNodeNo(), 0);
  EXPECT_EQ(query.GetParentNodeNo(), std::stoi(mine));
  store.EndInsert(true);
  EXPECT_EQ(children(), 1);
  NODE refused(query);
  refused.SetNodeName("q2");
  ASSERT_EQ(store.InsertQuery(root, refused, std::stoi(mine), query.GetNodeNo()), 0) << m_hub.Dump();
  store.EndInsert(false);
  EXPECT_EQ(children(), 1);
  NODE pair(NODETYPE::RESULTSET);
  for (int s : {0, 1}) {
    pair.SetRsType(s, RSTYPE::TBLVIEW);
    pair.SetSchemObject(s, tagSchemObject("", "", "customer"));
  }
  ASSERT_EQ(store.InsertObject(root, pair, std::stoi(mine), query.GetNodeNo()), 0) << m_hub.Dump();
  EXPECT_GT(pair.GetNodeNo(), query.GetNodeNo());
  EXPECT_NE(pair.GetRsOid(0), -1);
  EXPECT_NE(pair.GetRsOid(1), -1);
  store.EndInsert(true);
  EXPECT_EQ(children(), 2);
  // A store that goes with its insert unsettled rolls it back.
  {
    COstrelCmpRootTreeStore other;
    NODE lost(query);
    ASSERT_EQ(other.InsertQuery(root, lost, std::stoi(mine), -1), 0) << m_hub.Dump();
  }
  EXPECT_EQ(children(), 2);
  root->ReleaseFcd();
  Close(fcd);
}

TEST_P(OpenCmpRootTest, TheSharedSortOfATypeIsReadOnceAndKept) {
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  std::string where = "ostrel_comparison_cmp_type where cmp_type_cd = '" + std::string(CMPTYPE::DATA.GetCD()) +
                      "' and cmprsn_oid = " + std::to_string(fcd->GetSharedCmprsnOid());
  EXPECT_EQ(Count(where), 0);
  EXPECT_EQ(fcd->GetSharedCmprsnSortRsOid(CMPTYPE::DATA), -1) << m_hub.Dump();
  EXPECT_EQ(Count(where), 1);
  EXPECT_EQ(Scalar("select count(*) from " + where + " and sort_rs_oid is null"), "1");
  // Later answers come from memory: the row gone meanwhile is not made again.
  Exec("delete from " + where);
  EXPECT_EQ(fcd->GetSharedCmprsnSortRsOid(CMPTYPE::DATA), -1);
  EXPECT_EQ(Count(where), 0);

  std::list<tagSortBy> cols = {{"b", true}, {"a", false}};
  int32_t rc = fcd->UpdateSharedCmprsnSortBy(CMPTYPE::DATA, 0, cols);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << m_hub.Dump();
  std::list<tagSortBy> got;
  fcd->GetSharedCmprsnSortBy(CMPTYPE::DATA, got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got.front().m_strColumnName, "b");
  EXPECT_FALSE(got.back().m_bAscending);
  // A type never asked for keeps nothing in memory, and its side is not changed.
  fcd->GetSharedCmprsnSortBy(CMPTYPE::TEXT, got);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(fcd->UpdateSharedCmprsnSortSide(CMPTYPE::TEXT, fcd->GetSharedRsOid(1)), -1);

  // The other side's sort becomes the shared one: read with its columns.
  ASSERT_EQ(fcd->GetSharedCmprsnSortRsOid(CMPTYPE::TEXT), -1) << m_hub.Dump();
  rc = fcd->UpdateSharedCmprsnSortBy(CMPTYPE::TEXT, 1, cols);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << m_hub.Dump();
  int32_t other = fcd->GetSharedRsOid(1);
  rc = fcd->UpdateSharedCmprsnSortSide(CMPTYPE::TEXT, other);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << m_hub.Dump();
  EXPECT_EQ(fcd->GetSharedCmprsnSortRsOid(CMPTYPE::TEXT), other);
  std::string text = "ostrel_comparison_cmp_type where cmp_type_cd = '" + std::string(CMPTYPE::TEXT.GetCD()) +
                     "' and sort_rs_oid = " + std::to_string(other);
  EXPECT_EQ(Count(text), 1);
  fcd->GetSharedCmprsnSortBy(CMPTYPE::TEXT, got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got.front().m_bAscending);
  // A direction changes for the column of that exact name only.
  rc = fcd->UpdateSharedCmprsnSortType(CMPTYPE::TEXT, 1, "b", false);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << m_hub.Dump();
  fcd->UpdateSharedCmprsnSortType(CMPTYPE::TEXT, 1, "A", true);
  fcd->GetSharedCmprsnSortBy(CMPTYPE::TEXT, got);
  EXPECT_FALSE(got.front().m_bAscending);
  EXPECT_FALSE(got.back().m_bAscending);
  EXPECT_EQ(Scalar("select ascending_ind from ostrel_comparison_sort where column_name = 'b' and rs_oid = " +
                   std::to_string(other)),
            "0");
  // No side shared any more.
  rc = fcd->UpdateSharedCmprsnSortSide(CMPTYPE::TEXT, -1);
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << m_hub.Dump();
  EXPECT_EQ(fcd->GetSharedCmprsnSortRsOid(CMPTYPE::TEXT), -1);
  fcd->GetSharedCmprsnSortBy(CMPTYPE::TEXT, got);
  EXPECT_TRUE(got.empty());
  Close(fcd);
}

TEST_P(OpenCmpRootTest, SavedTabsAreReplacedInOneTransaction) {
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  std::string home = std::to_string(fcd->GetHomeBookmarkNo());
  std::string where = "ostrel_open where bookmark_no = " + home;
  ASSERT_EQ(Count(where), 1);
  int32_t tables = std::stoi(Scalar("select node_no from ostrel_node where node_name = 'Tables'"));
  using Tab = COstrelCmpRootFcd::tagOpenTab;
  std::vector<Tab> tabs(3);
  for (int i = 0; i < 3; ++i) {
    tabs[i].m_nPosition = i;
    tabs[i].m_szView = VIEWID::DETAIL.GetCD();
  }
  tabs[0].m_bBrowser = true;
  tabs[1].m_nNodeNo = tables;
  tabs[2].m_strVirtualName = "orders";
  tabs[2].m_nVirtualParentNo = tables;
  // A tab that reopens filtered: its masks in lower-case hexadecimal, its
  // column pairs as rows of their own.
  tabs[1].m_nRetrieve = 1;
  tabs[1].m_nRowFilterMask = 0xFFEFF07B;
  tabs[1].m_nColFilterMask = 0xAB;
  tabs[1].m_vColPairs = {{1, 2}, {3, 4}};
  ASSERT_EQ(fcd->SaveOpenTabs(tabs, 1), 0) << m_hub.Dump();
  EXPECT_EQ(Count(where), 3);
  EXPECT_EQ(Scalar("select trim(row_filter_mask) from " + where + " and item_no = 1"), "ffeff07b");
  EXPECT_EQ(Scalar("select trim(col_filter_mask) from " + where + " and item_no = 1"), "ab");
  EXPECT_EQ(Scalar("select retrieve_ind from " + where + " and item_no = 1"), "1");
  EXPECT_EQ(Scalar("select trim(row_filter_mask) from " + where + " and item_no = 0"), "0");
  EXPECT_EQ(Count("ostrel_open_row_filter where bookmark_no = " + home + " and item_no = 1"), 2);
  EXPECT_EQ(Scalar("select col_no_2 from ostrel_open_row_filter where bookmark_no = " + home +
                   " and item_no = 1 and col_no_1 = 3"),
            "4");
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where home_bookmark_no = " + home), "1");
  EXPECT_EQ(Scalar("select virtual_node_name from " + where + " and item_no = 2"), "orders");
  // Two tabs at one position: the second insert fails, and what was saved stays.
  std::vector<Tab> clash(2);
  for (Tab& t : clash) t.m_szView = VIEWID::DETAIL.GetCD();
  EXPECT_EQ(fcd->SaveOpenTabs(clash, 0), -1);
  EXPECT_EQ(CountCommitted(where), 3);
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where home_bookmark_no = " + home), "1");
  // A current tab that was not saved is stored as none.
  tabs.resize(1);
  ASSERT_EQ(fcd->SaveOpenTabs(tabs, 5), 0) << m_hub.Dump();
  EXPECT_EQ(Count(where), 1);
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where home_bookmark_no = " + home), "<null>");
  Close(fcd);
}

// Saved tabs whose commit the repository refuses: the save fails and the
// tabs saved before stay.
TEST_P(OpenCmpRootTest, SavedTabsWhoseCommitIsRefusedFailAndKeepTheTabsSavedBefore) {
  if (RepositoryKind() == ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  const std::string home = std::to_string(fcd->GetHomeBookmarkNo());
  const std::string where = "ostrel_open where bookmark_no = " + home;
  using Tab = COstrelCmpRootFcd::tagOpenTab;
  std::vector<Tab> tabs(2);
  for (int i = 0; i < 2; ++i) {
    tabs[i].m_nPosition = i;
    tabs[i].m_szView = VIEWID::DETAIL.GetCD();
  }
  tabs[0].m_bBrowser = true;
  ASSERT_EQ(fcd->SaveOpenTabs(tabs, 1), 0) << m_hub.Dump();
  ASSERT_EQ(CountCommitted(where), 2);
  for (const std::string& sql : tlytest::FailAtCommitTriggers(RepositoryKind(), {"ostrel_open"})) Exec(sql);
  tabs.resize(3);
  tabs[2].m_nPosition = 2;
  tabs[2].m_szView = VIEWID::DETAIL.GetCD();
  EXPECT_EQ(fcd->SaveOpenTabs(tabs, 2), -1) << m_hub.Dump();
  EXPECT_EQ(CountCommitted(where), 2);
  EXPECT_EQ(Scalar("select sel_item_no from ostrel_ds_cmp where home_bookmark_no = " + home), "1");
  Close(fcd);
}

TEST_P(OpenCmpRootTest, TheTreeBuildsTheOpenedRootsSubtree) {
  CHeadlessTree tree;
  COstrelCmpRootFcd::SetTreeWindow(&tree);
  CountingFcd* fcd = nullptr;
  int32_t rc = Open(fcd, Entry(0), Entry(1));
  ASSERT_EQ(rc, 0) << m_hub.Dump();
  NODE* root = fcd->GetCmpRoot();
  std::vector<NODE*> children;
  EXPECT_TRUE(tlytest::ServeQueueUntil(
      [&] {
        tree.GetChildren(root, children);
        return !children.empty();
      },
      std::chrono::seconds(10)));
  COstrelCmpRootFcd::SetTreeWindow(nullptr);
  // Built, the root is open again: nothing shows it busy loading.
  EXPECT_FALSE(root->GetActiveType().IsActive());
  EXPECT_TRUE(root->IsCmpRootOpen());
  std::vector<std::string> names;
  for (NODE* c : children) names.push_back(c->GetNodeName());
  EXPECT_EQ(names, (std::vector<std::string>{"Tables", "Views", "My Comparisons"}));
  NODE* tables = tree.Find(root, "Tables");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tree.Find(root, tables->GetNodeNo()), tables);
  EXPECT_EQ(tree.Find(root, "Nothing"), nullptr);
  EXPECT_EQ(tree.GetCmpRoot(tables), root);
  // The object list's children are not read yet.
  tree.GetChildren(tables, children);
  EXPECT_TRUE(children.empty());
  tree.CloseCmpRoot(root);
  tree.GetChildren(root, children);
  EXPECT_TRUE(children.empty());
  Close(fcd);
}

// Sides on two other products than each other: the opening writes the pair
// and first tree as for any pair, and the swapped pair is the same comparison.
TEST_P(OpenCmpRootTest, PostgreSQLAndMariaDBSidesOpenAndTheSwappedPairIsRefusedWhileOpen) {
  tlytest::TestServer pg(ServerKind::PostgreSQL), maria(ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  m_sideConn[0] = pg.ConnString();
  m_sideConn[1] = maria.ConnString();
  uint32_t ePg = Entry(0), eMaria = Entry(1);
  FrameWindow frame;
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, ePg, eMaria), 0) << m_hub.Dump();
  std::vector<std::string> want = {"Comparison Root", "Last Open Bookmark", "Tables", "Views", "My Comparisons"};
  EXPECT_EQ(NodeNames(fcd->GetCmpOid()), want);
  EXPECT_EQ(Count("ostrel_ds_xref"), 2);
  EXPECT_EQ(Count("ostrel_resultset where rs_type_cd = 'SHARED'"), 2);
  EXPECT_EQ(Scalar("select n.node_name from ostrel_node n, ostrel_ds_cmp d where n.node_no = d.sel_node_no"),
            "Tables");
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END).empty(); },
                                       std::chrono::seconds(10)));
  ASSERT_TRUE(plt::ArgsOf<CCmpRootOpenEndMsg>(frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END)[0].msg));
  EXPECT_EQ(plt::ArgsOf<CCmpRootOpenEndMsg>(frame.Take(COstrelCmpRootFcd::WM_CMPROOT_OPEN_END)[0].msg)->result, 0);

  std::string before = RowCounts();
  CountingFcd* swapped = nullptr;
  EXPECT_EQ(Open(swapped, eMaria, ePg), -1);
  Settle();
  EXPECT_NE(m_hub.Dump().find("Can not open DBMS comparison because equivalent DBMS comparison"),
            std::string::npos)
      << m_hub.Dump();
  EXPECT_EQ(RowCounts(), before);
  Close(fcd);
}

// A connected list as the add-comparison dialog hands it over; counts its end.
class HandedList : public COstrelDsList {
 public:
  static inline std::atomic<int> s_nGone{0};
  ~HandedList() override { ++s_nGone; }
};

TEST_P(OpenCmpRootTest, ListsHandedToAnOpeningAreGivenBackWhenItEnds) {
  HandedList::s_nGone = 0;
  CountingFcd* fcd = NewRoot(Entry(0), Entry(1));
  auto* list = new HandedList;
  ASSERT_EQ(list->Connect(m_sideConn[0].c_str()), 0);
  COstrelDsList* const lists[2] = {list, nullptr};
  ASSERT_EQ(fcd->OpenCmpRoot(lists), 0);
  EXPECT_EQ(Wait(fcd), 0) << m_hub.Dump();
  EXPECT_EQ(HandedList::s_nGone, 1);
  Close(fcd);
}

TEST_P(OpenCmpRootTest, TheTreeHandsOutItsComparisonItemsWithAUseTaken) {
  CHeadlessTree tree;
  CountingFcd* fcd = nullptr;
  ASSERT_EQ(Open(fcd, Entry(0), Entry(1)), 0) << m_hub.Dump();
  int32_t root = fcd->GetRootNodeNo();
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  int32_t folder = fcd->InsertTreeNode(tr, NODETYPE::COMPARISON_FOLDER, "F", root, -1);
  int32_t item = fcd->InsertTreeNode(tr, NODETYPE::RESULTSET, "T", folder, -1);
  EXPECT_TRUE(QVSqlOk(tr->Commit()));
  std::string d0 = std::to_string(fcd->GetDsOid(0)), d1 = std::to_string(fcd->GetDsOid(1));
  std::string rs0 = std::to_string(NewResultSet()), rs1 = std::to_string(NewResultSet());
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (" +
       std::to_string(item) + ", " + d0 + ", " + d1 + ", " + rs0 + ", " + rs1 + ")");
  // The pair's tables: what the item compares, named per side.
  Exec("insert into ostrel_object (rs_oid, ds_oid, object_schem, object_name) values (" + rs0 + ", " + d0 +
       ", 'sa', 'ta')");
  Exec("insert into ostrel_object (rs_oid, ds_oid, object_schem, object_name) values (" + rs1 + ", " + d1 +
       ", 'sb', 'tb')");
  // The tree of the facade read again, as an opening reads it.
  uint64_t count = 0;
  fcd->GetNodeDo()->SetTransObject(tr);
  fcd->GetNodeDo()->Retrieve(fcd->GetDsOid(0), fcd->GetDsOid(1), count);
  fcd->GetNodeDo()->ClearTransObject();
  EXPECT_TRUE(QVSqlOk(tr->Commit()));
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  NODE* rootNode = fcd->GetCmpRoot();
  ASSERT_GT(tree.BuildCmpRoot(rootNode), 0);

  std::vector<NODE*> items;
  tree.GetCmpTreeDataItems(rootNode, items, true);
  // The first tree's table and view lists are items too.
  std::set<std::string> names;
  NODE* t = nullptr;
  for (NODE* n : items) {
    names.insert(n->GetNodeName());
    if (n->GetNodeName() == "T")
      t = n;
    else
      n->Release(0);
  }
  ASSERT_EQ(names, (std::set<std::string>{"Tables", "Views", "T"}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNodeNo(), item);
  EXPECT_EQ(t->GetRsOid(1), std::stoi(rs1));
  EXPECT_EQ(t->GetRefCount(), 2);
  // A built node names its tables and inherits from the root's shared pair.
  EXPECT_EQ(t->GetSchemObject(0).m_strSchema + "." + t->GetSchemObject(0).m_strName, "sa.ta");
  EXPECT_EQ(t->GetSchemObject(1).m_strSchema + "." + t->GetSchemObject(1).m_strName, "sb.tb");
  for (int side = 0; side < 2; ++side) EXPECT_EQ(rootNode->GetRsOid(side), fcd->GetSharedRsOid(side)) << side;
  EXPECT_GE(rootNode->GetRsOid(0), 0);
  // The caller's use keeps the node when the tree lets go of it.
  tree.CloseCmpRoot(rootNode);
  EXPECT_EQ(t->GetRefCount(), 1);
  EXPECT_EQ(t->GetNodeName(), "T");
  t->Release(0);
  Close(fcd);
}

INSTANTIATE_TEST_SUITE_P(Servers, OpenCmpRootTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The repository file journals ahead, as the program's own does; a writer
// waits two seconds for another's lock.
class TreeStoreLockTest : public OpenCmpRootTest {
 protected:
  std::string SqliteRepositorySwitches() const override { return ";JournalMode=WAL;Timeout=2000"; }
};

// Another connection commits to the repository file over and over (as the
// run-log writer and other items' registrations do) while the tree stores
// nodes: pairs of objects new and known, queries, folders and moves all go
// through. SQLite refuses the write of a transaction whose snapshot another
// commit has passed, so a store that read first failed after its lock wait.
TEST_P(TreeStoreLockTest, TheTreeStoresNodesWhileAnotherConnectionCommits) {
  if (RepositoryKind() != ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "servers lock rows, not the database";
  CountingFcd* fcd = nullptr;
  NODE* root = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenHeld(fcd, root));
  Exec("create table other_writes (n integer)");
  COstrelCmpRootTreeStore store;
  const int32_t mine = std::stoi(Scalar("select node_no from ostrel_node where node_name = 'My Comparisons'"));
  const int32_t rootNo = fcd->GetRootNodeNo();
  int failed = 0;
  int32_t prev = -1;
  {
    tlytest::BackgroundWriter writer(m_rep->ConnString(), "other_writes");
    for (int i = 0; i < 12; ++i) {
      // A pair of its own, then the first pair again: its result sets are
      // found, not written, so that insert reads before it writes.
      NODE pair(NODETYPE::RESULTSET);
      for (int s : {0, 1}) {
        pair.SetRsType(s, RSTYPE::TBLVIEW);
        pair.SetSchemObject(s, tagSchemObject("", "", i % 2 ? "customer" : "t" + std::to_string(i)));
      }
      if (store.InsertObject(root, pair, mine, prev) != 0) ++failed;
      store.EndInsert(true);
      if (pair.GetNodeNo() > 0) prev = pair.GetNodeNo();
      NODE query(NODETYPE::RESULTSET);
      query.SetNodeName("q" + std::to_string(i));
      for (int s : {0, 1}) query.SetRsType(s, RSTYPE::QUERY);
      if (store.InsertQuery(root, query, mine, prev) != 0) ++failed;
      store.EndInsert(true);
      int32_t rs[2] = {-1, -1};
      const int32_t folder = store.AddFolder(root, "f" + std::to_string(i), rootNo, mine, rs);
      if (folder <= 0 || store.MoveNode(root, query.GetNodeNo(), folder, -1) != 0) ++failed;
    }
    EXPECT_GT(writer.Stop(), 0) << "the other connection never wrote";
  }
  EXPECT_EQ(failed, 0) << m_hub.Dump();
  EXPECT_EQ(CountCommitted("ostrel_node where parent_node_no = " + std::to_string(mine)), 12);
  EXPECT_EQ(CountCommitted("ostrel_node n join ostrel_node f on f.node_no = n.parent_node_no where f.parent_node_no = " +
                           std::to_string(rootNo) + " and f.node_name like 'f%'"),
            12);
  root->ReleaseFcd();
  Close(fcd);
}

INSTANTIATE_TEST_SUITE_P(Servers, TreeStoreLockTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
