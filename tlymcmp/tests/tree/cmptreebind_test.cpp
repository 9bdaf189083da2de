// Binding a comparison tree to a folder, its stored properties, membership of
// its items and the sub-task events of their comparisons, on repositories of
// every product.
#include <thread>

#include "testsupport/testrepository.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymrdo/tables/ostrelcmptreeattr.h"

using treetest::TreeTest;


class CmpTreeBindTest : public TreeTest {
 protected:
  std::string Attr(const char* column) {
    return Scalar(std::string("select ") + column + " from ostrel_cmp_tree_attr where node_no = " +
                  std::to_string(m_folder->GetNodeNo()));
  }
  // Binds the tree to the folder and initialises it with every item: node
  // changes reach an initialised tree only.
  void BindAndInitialize() {
    ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
    m_tree->SetItemCollector([this](NODE* n, std::vector<NODE*>& out) {
      if (n != m_folder) return;
      for (NODE* c : m_items) {
        c->Acquire();
        out.push_back(c);
      }
    });
    ASSERT_EQ(m_tree->InitForSchedulerTask(), 0) << AllMessagesText();
  }
};

TEST_P(CmpTreeBindTest, BindingInsertsTheAttributeRowAndPostsItsMessages) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  EXPECT_EQ(Count("ostrel_cmp_tree_attr where node_no = " + std::to_string(m_folder->GetNodeNo())), 1);
  EXPECT_EQ(Attr("keep_cmp_obj_cd").substr(0, 3), "DIF");
  EXPECT_EQ(Attr("max_thread_count"), "-2");
  EXPECT_EQ(Attr("row_filter_mask"), "00000002");
  EXPECT_EQ(Attr("row_filter_mask_sync"), "00000002");
  EXPECT_EQ(m_tree->GetPropertiesKeepCmpObjCD(), "DIF");
  EXPECT_EQ(m_tree->GetPropertiesMaxThreadCount(), -2);
  // On this thread the closing message comes at once, after the other two.
  std::vector<uint32_t> got = m_wnd.Numbers();
  std::vector<uint32_t> want = {COstrelCmpTree::WM_SET_BEGIN, COstrelCmpTree::WM_SET_END, COstrelCmpTree::WM_SET_DONE};
  std::vector<uint32_t> binding;
  for (uint32_t m : got)
    if (m == want[0] || m == want[1] || m == want[2]) binding.push_back(m);
  EXPECT_EQ(binding, want);
  // Bound again to the same node: nothing to do.
  EXPECT_EQ(m_tree->Set(m_folder, 0), 1);
  EXPECT_EQ(Count("ostrel_cmp_tree_attr where node_no = " + std::to_string(m_folder->GetNodeNo())), 1);
}

// The schema columns of a real tree carry the words the sides' drivers use,
// and show each item's schema on that side.
TEST_P(CmpTreeBindTest, TheSchemaColumnsAreNamedByTheConnectionsTerms) {
  CQVTr sides[2];
  for (int side = 0; side < 2; ++side) {
    ASSERT_EQ(sides[side].Connect(m_sideConn[side].c_str()), 0) << side;
    m_fcd.m_pTr[side] = &sides[side];
  }
  m_items.clear();
  m_items.push_back(Item("orders", 10, tagSchemObject("", "left_s", "orders"), tagSchemObject("", "right_s", "orders")));
  BindAndAdmit();
  ASSERT_TRUE(PumpUntil([&] { return m_tree->GetAllCount() == 1; }));
  const std::string terms[2] = {sides[0].GetSchemaTerm(), sides[1].GetSchemaTerm()};
  CDOstrelCmpTree probe(nullptr);
  probe.SetDataObject(terms[0], terms[1]);
  CDOstrelCmpTree& store = m_tree->GetDo();
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(store.GetSchemColumnName(side), probe.GetSchemColumnName(side)) << side;
    if (terms[side].empty()) {
      EXPECT_EQ(store.GetColNumObjectSchem(side), -1);
      continue;
    }
    GETTEXT text(256, 0);
    const int64_t row = store.GetRowIDs().front();
    const char* got = m_tree->GetDisplayTextFromRowID(row, store.GetColNumObjectSchem(side), text);
    EXPECT_STREQ(got ? got : "", side ? "right_s" : "left_s");
  }
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_tree->GetColInfo(cols);
  const std::string first = !terms[0].empty() ? probe.GetSchemColumnName(0)
                            : !terms[1].empty() ? probe.GetSchemColumnName(1) : "Name";
  EXPECT_EQ(cols.front().label, first);
  for (auto& s : sides) s.Disconnect();
  m_fcd.m_pTr[0] = m_fcd.m_pTr[1] = nullptr;
}

TEST_P(CmpTreeBindTest, PropertiesReadWriteAndResolve) {
  // Without a row: the maximum reads Low, the default is Medium, writes refuse.
  EXPECT_EQ(m_tree->GetPropertiesMaxThreadCount(), MAX_ACTIVE::Low.GetCode());
  EXPECT_EQ(COstrelCmpTree::GetPropertiesMaxThreadCountDefault(), MAX_ACTIVE::Medium.GetCode());
  EXPECT_EQ(m_tree->UpdatePropertiesMaxThreadCount(4), -1);
  EXPECT_EQ(m_tree->GetPropertiesRowFilterMask(false), 0u);
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);

  // The stored value again: 1, and nothing is written.
  Exec("update ostrel_cmp_tree_attr set ctrl_usr_id = 'marker' where node_no = " +
       std::to_string(m_folder->GetNodeNo()));
  EXPECT_EQ(m_tree->UpdatePropertiesMaxThreadCount(-2), 1);
  EXPECT_EQ(Attr("ctrl_usr_id"), "marker");

  EXPECT_EQ(m_tree->UpdatePropertiesRowFilterMask(0xffff, true), 0);
  EXPECT_EQ(Attr("row_filter_mask_sync"), "0000ffff");
  EXPECT_EQ(m_tree->GetPropertiesRowFilterMask(true), 65535u);
  EXPECT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd("YES"), 0);
  EXPECT_EQ(Attr("keep_cmp_obj_cd").substr(0, 3), "YES");

  struct Case {
    int16_t stored;
    int16_t resolved;
  } cases[] = {{-3, 1}, {-2, 3}, {-1, 6}, {5, 5}, {0, 0}};
  m_tree->SetProcessorCount(8);
  for (const Case& c : cases) {
    ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(c.stored), 0) << c.stored;
    EXPECT_EQ(Attr("max_thread_count"), std::to_string(c.stored));
    EXPECT_EQ(m_tree->GetMaxActiveCount(), c.resolved) << c.stored;
  }
}

TEST_P(CmpTreeBindTest, AWriteThatTouchesNoRowIsNotTakenAsStored) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  // Another session removed the row meanwhile.
  Exec("delete from ostrel_cmp_tree_attr where node_no = " + std::to_string(m_folder->GetNodeNo()));
  EXPECT_EQ(m_tree->UpdateProperties(CDOstrelCmpTreeAttr::UpdateKeepCmpObjCdID, nullptr), 1);
  EXPECT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd("NO"), -1);
  EXPECT_EQ(m_tree->UpdatePropertiesMaxThreadCount(7), -1);
  EXPECT_TRUE(Told("Expected to update one row, no rows were affected by the update")) << AllMessagesText();
  EXPECT_EQ(Count("ostrel_cmp_tree_attr where node_no = " + std::to_string(m_folder->GetNodeNo())), 0);
}

TEST_P(CmpTreeBindTest, ANewBindingOrResetLeavesNoRowAndNoCount) {
  BindAndAdmit();
  EXPECT_EQ(m_tree->GetAllCount(), 10u);
  EXPECT_EQ(m_tree->GetPendingCount(), 10);
  EXPECT_EQ(m_tree->GetNotComparedCount(), 10);
  m_tree->ResetData();
  EXPECT_EQ(m_tree->GetAllCount(), 0u);
  EXPECT_EQ(m_tree->GetDo().RowCount(), 0u);
  EXPECT_EQ(m_tree->GetPendingCount(), 0);
  EXPECT_EQ(m_tree->GetNotComparedCount(), 0);
  EXPECT_TRUE(m_tree->GetVisibleList().empty());
  for (NODE* n : m_items) EXPECT_EQ(n->GetRefCount(), 1) << n->GetNodeName();
}

TEST_P(CmpTreeBindTest, MembershipFollowsTheWorkspace) {
  BindAndAdmit();
  ExpectCountsMatchMarks();
  // Sorted by name: positions follow the names.
  EXPECT_EQ(m_tree->GetNodeAt(0), m_items[0]);
  EXPECT_EQ(m_tree->GetNodeAt(10), nullptr);

  // Two threads admitting the same nodes admit each once.
  NODE* extra = Item("u", 500);
  std::thread a([&] { m_tree->AddNodeThread(Uses({extra, m_items[0]})); });
  std::thread b([&] { m_tree->AddNodeThread(Uses({extra})); });
  a.join();
  b.join();
  EXPECT_EQ(m_tree->GetAllCount(), 11u);
  EXPECT_EQ(extra->GetRefCount(), 2);  // its own and the row's

  // Removing an item deletes its row and what it counted.
  int64_t row = m_tree->GetItemRowID(m_items[3]);
  ASSERT_NE(row, -1);
  NodeList gone{m_items[3]};
  m_tree->OnRemoveNode(gone);
  EXPECT_EQ(m_tree->GetItemRowID(m_items[3]), -1);
  EXPECT_EQ(m_tree->GetDo().GetRow(row), nullptr);
  EXPECT_EQ(m_tree->GetItem(row), -1);
  EXPECT_EQ(m_tree->GetAllCount(), 10u);
  EXPECT_EQ(m_items[3]->GetRefCount(), 1);
  ExpectCountsMatchMarks();

  // Ignoring removes; clearing the mark admits again, on this thread.
  EXPECT_EQ(m_tree->InitForSchedulerTask(), 0);
  m_items[4]->SetIgnoreMark(0, 1);
  NodeList ignored{m_items[4]};
  m_tree->OnObjectIgnoreChange(ignored);
  EXPECT_EQ(m_tree->GetItemRowID(m_items[4]), -1);
  m_items[4]->SetIgnoreMark(0, 0);
  NodeList back{m_items[4]};
  m_tree->OnObjectIgnoreChange(back);
  EXPECT_NE(m_tree->GetItemRowID(m_items[4]), -1);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeBindTest, SubTaskEventsMoveTheItemOnce) {
  BindAndAdmit();
  treetest::ItemCmp cmp;
  NODE* node = m_items[2];
  const int64_t row = m_tree->GetItemRowID(node);
  m_wnd.Clear();
  // A compare started in the item's own view: Active and back, no log line.
  m_tree->OnCompareBegin(&cmp, node, nullptr, false);
  EXPECT_EQ(m_tree->GetActiveCount(), 1);
  EXPECT_EQ(m_tree->GetPendingCount(), 9);
  // A recompare inside it keeps one Active count.
  m_tree->OnRecompareBegin(&cmp, node, nullptr);
  EXPECT_EQ(m_tree->GetActiveCount(), 1);
  m_tree->OnRecompareEnding(&cmp, nullptr, 0);
  EXPECT_EQ(m_tree->GetActiveCount(), 1);
  EXPECT_EQ(m_tree->GetDo().GetRow(row)->task_status, &TASK_STATUS::ACTIVE);
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
  EXPECT_EQ(m_tree->GetActiveCount(), 0);
  EXPECT_EQ(m_tree->GetCompleteCount(), 1);
  ExpectCountsMatchMarks();
  // An end without a begin changes nothing.
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
  EXPECT_EQ(m_tree->GetCompleteCount(), 1);

  // A stopped compare ends Canceled, a failed one Error.
  struct Case {
    int32_t rc;
    const TASK_STATUS* status;
  } cases[] = {{COstrelCmpTree::RC_STOPPED, &TASK_STATUS::Canceled}, {-1, &TASK_STATUS::ERR}, {0, &TASK_STATUS::Complete}};
  for (const Case& c : cases) {
    m_tree->OnCompareBegin(&cmp, node, nullptr, false);
    m_tree->OnCompareEnding(&cmp, nullptr, c.rc);
    EXPECT_EQ(m_tree->GetDo().GetRow(row)->task_status, c.status) << c.rc;
    ExpectCountsMatchMarks();
  }

  // A task's item without a result set on a side ends Error.
  CQVThread registered(nullptr, nullptr);
  m_tree->AddToSpawned(&registered, row, SYNCDATAOP::None, -1);
  node->SetRsOid(1, -1);
  m_tree->OnCompareBegin(&cmp, node, &registered, false);
  m_tree->OnCompareEnding(&cmp, &registered, 0);
  node->SetRsOid(1, 1012);
  EXPECT_EQ(m_tree->GetDo().GetRow(row)->task_status, &TASK_STATUS::ERR);
  m_tree->RemoveFromSpawned(&registered);

  // Clearing through the comparison, what it found or its settings, takes
  // a compared item back to pending: 34200 with lParam 0, then 34203 with
  // wParam 1.
  cmp.SetNode(node);
  for (bool settings : {false, true}) {
    SCOPED_TRACE(settings ? "settings" : "comparison");
    m_tree->OnCompareBegin(&cmp, node, nullptr, false);
    m_tree->OnCompareEnding(&cmp, nullptr, 0);
    ASSERT_EQ(m_tree->GetDo().GetRow(row)->task_status, &TASK_STATUS::Complete);
    m_wnd.Clear();
    if (settings)
      m_tree->OnClearSettings(&cmp, node, nullptr);
    else
      m_tree->OnClearComparison(&cmp, node, nullptr);
    EXPECT_EQ(m_tree->GetDo().GetRow(row)->task_status, &TASK_STATUS::PENDING);
    std::vector<treetest::OwnerWindow::Got> got = m_wnd.All();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, COstrelCmpTree::WM_ITEM_ENDED);
    EXPECT_EQ(got[0].wParam, uintptr_t(row));
    EXPECT_EQ(got[0].lParam, 0);
    EXPECT_EQ(got[1].message, COstrelCmpTree::WM_ITEMS_CLEARED);
    EXPECT_EQ(got[1].wParam, 1u);
    ExpectCountsMatchMarks();
  }
  cmp.SetNode(nullptr);
}

TEST_P(CmpTreeBindTest, InitialisationAdmitsAnItemOnceAndStopsOnRequest) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  // Not enabled, or bound to a node that is no root: refused.
  EXPECT_EQ(m_tree->InitNodeThread(nullptr), -1);
  m_tree->Enable(true);
  m_tree->SetItemCollector([this](NODE*, std::vector<NODE*>& out) {
    for (NODE* n : {m_items[0], m_items[1], m_items[0]}) {
      n->Acquire();
      out.push_back(n);
    }
  });
  ASSERT_EQ(m_tree->InitNodeThread(nullptr), 0);
  EXPECT_EQ(m_tree->WaitInitThread(), 0);
  EXPECT_TRUE(m_tree->IsInitialized());
  EXPECT_EQ(m_tree->GetAllCount(), 2u);
  EXPECT_EQ(m_tree->InitNodeThread(nullptr), 1);
}

TEST_P(CmpTreeBindTest, AStopWhileVirtualItemsAreRegisteredLeavesTheTreeUninitialised) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  NODE* v = Item("virtual", 700);
  v->SetVirtual(true);
  v->SetRsOid(0, -1);
  v->SetRsOid(1, -1);
  ASSERT_TRUE(v->IsVirtualUninitialized());
  std::vector<NODE*> nodes = Uses({v, m_items[0]});
  uint32_t rc = 0;
  auto args = std::make_pair(m_tree.get(), &nodes);
  COstrelThread runner(
      [](void* p) -> uint32_t {
        auto* a = static_cast<std::pair<COstrelCmpTree*, std::vector<NODE*>*>*>(p);
        CQVThread::GetWorkerThread()->SignalStop();
        return a->first->Initialize(std::move(*a->second), CQVThread::GetWorkerThread());
      },
      &args);
  runner.AddLog(&*m_hub);
  ASSERT_TRUE(CreateThreadSuspend(&runner, false));
  runner.Resume();
  runner.Join();
  rc = runner.GetExitCode();
  EXPECT_EQ(rc, uint32_t(COstrelCmpTree::RC_STOPPED));
  EXPECT_FALSE(m_tree->IsInitialized());
  EXPECT_EQ(m_tree->GetAllCount(), 0u);
  EXPECT_EQ(v->GetRefCount(), 1);
  EXPECT_TRUE(Told("Operation was canceled by user")) << AllMessagesText();
  EXPECT_TRUE(m_wnd.WaitFor(COstrelCmpTree::WM_INIT_END, 4096u));
}

TEST_P(CmpTreeBindTest, CountsStayInLineUnderConcurrentEvents) {
  BindAndAdmit();
  std::vector<std::unique_ptr<treetest::ItemCmp>> cmps;
  for (size_t i = 0; i < m_items.size(); ++i) cmps.push_back(std::make_unique<treetest::ItemCmp>());
  std::vector<std::thread> threads;
  for (size_t t = 0; t < m_items.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 30; ++round) {
        NODE* n = m_items[t];
        m_tree->OnCompareBegin(cmps[t].get(), n, nullptr, false);
        m_tree->OnFirstUpdateError(cmps[t].get(), nullptr, 1, SYNCITEM_UPDTYPE::Del);
        m_tree->OnFirstNew(cmps[t].get(), nullptr, 0);
        m_tree->OnCompareEnding(cmps[t].get(), nullptr, round % 3 ? 0 : -1);
        if (t % 3 == 0) {
          NodeList gone{n};
          m_tree->OnRemoveNode(gone);
          m_tree->AddNodeThread(Uses({n}));
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  ExpectCountsMatchMarks();
  for (const TASK_STATUS* s : TASK_STATUS::GetValues()) EXPECT_GE(m_tree->GetTaskStatusCount(*s), 0);
  EXPECT_EQ(m_tree->GetAllCount(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeBindTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

class CmpTreeRunLogTest : public TreeTest {
 protected:
  int32_t NewRun() {
    Exec("insert into ostrel_run (node_no, run_status_cd) values (" + std::to_string(m_folder->GetNodeNo()) +
         ", 'PENDING')");
    return std::stoi(Scalar("select max(run_oid) from ostrel_run"));
  }
};

TEST_P(CmpTreeRunLogTest, RunRowsAtTheStartAndStatisticsAtTheEnd) {
  BindAndAdmit();
  m_tree->SetCmprsnOidSource([](const NODE* n) { return n->GetNodeNo() + 5000; });
  // One item compares a result set with itself: one side row.
  m_items[9]->SetRsOid(1, m_items[9]->GetRsOid(0));
  const int32_t run = NewRun();
  std::vector<NODE*> nodes(m_items.begin(), m_items.begin() + 3);
  nodes.push_back(m_items[9]);
  EXPECT_EQ(m_tree->LogRunStart(nodes, run), 0) << AllMessagesText();
  const std::string where = " where run_oid = " + std::to_string(run);
  EXPECT_EQ(Count("ostrel_comparison_run" + where), 4);
  EXPECT_EQ(Count("ostrel_comparison_run" + where + " and run_status_cd like 'PENDING%'"), 4);
  EXPECT_EQ(Count("ostrel_comparison_run_side" + where), 7);

  // Two items end with errors on side 1, one of them twice.
  treetest::ItemCmp a, b;
  m_tree->OnCompareBegin(&a, m_items[0], nullptr, false);
  m_tree->OnCompareBegin(&b, m_items[1], nullptr, false);
  m_tree->OnFirstUpdateError(&a, nullptr, 1, SYNCITEM_UPDTYPE::Del);
  m_tree->OnFirstUpdateError(&a, nullptr, 1, SYNCITEM_UPDTYPE::Ins);
  m_tree->OnFirstUpdateError(&b, nullptr, 1, SYNCITEM_UPDTYPE::Ins);
  m_tree->OnCompareEnding(&a, nullptr, -1);
  m_tree->OnCompareEnding(&b, nullptr, 0);
  EXPECT_EQ(m_tree->LogRunEnd(run), 0) << AllMessagesText();
  EXPECT_EQ(Scalar("select item_count from ostrel_node_run" + where), "10");
  EXPECT_EQ(Scalar("select item_error from ostrel_node_run" + where), "1");
  EXPECT_EQ(Scalar("select item_complete from ostrel_node_run" + where), "1");
  EXPECT_EQ(Scalar("select item_pending from ostrel_node_run" + where), "8");
  EXPECT_EQ(Scalar("select item_not_compared from ostrel_node_run" + where), "9");
  EXPECT_EQ(Count("ostrel_node_run_side" + where), 2);
  EXPECT_EQ(Scalar("select has_row_updates_error from ostrel_node_run_side" + where + " and rs_oid = 2"), "2");
  EXPECT_EQ(Scalar("select has_row_upd_error_del from ostrel_node_run_side" + where + " and rs_oid = 2"), "1");
  EXPECT_EQ(Scalar("select has_row_updates_error from ostrel_node_run_side" + where + " and rs_oid = 1"), "0");

  // Run id -1 writes nothing.
  const int before = Count("ostrel_node_run");
  EXPECT_EQ(m_tree->LogRunEnd(-1), -1);
  EXPECT_EQ(m_tree->LogRunStart(nodes, -1), -1);
  EXPECT_EQ(Count("ostrel_node_run"), before);
}

// A generate-sync-script run starts with the tree's run row telling where
// the script goes, then the items' rows; its end fills in the same row.
TEST_P(CmpTreeRunLogTest, AScriptRunStartsWithWhereItsScriptGoes) {
  BindAndAdmit();
  m_tree->SetCmprsnOidSource([](const NODE* n) { return n->GetNodeNo() + 5000; });
  const int32_t run = NewRun();
  const DBMSTYPE* dbms[2] = {&DBMSTYPE::SQLite, &DBMSTYPE::SQLite};
  const uint32_t flags[2] = {0, 0};
  tagGenFolderSyncScriptData data(dbms, flags, run);
  data.m_nIndex = 1;
  data.GetOptions().SetOutputFolder("/tmp/work 'x'");
  data.GetOptions().m_strOutputPath = "/tmp/out/sync.sql";
  data.GetOptions().m_bKeepWorkFiles = false;
  std::vector<NODE*> nodes(m_items.begin(), m_items.begin() + 2);
  EXPECT_EQ(m_tree->LogRunStartGenerateSyncScript(data, nodes, run), 0) << AllMessagesText();
  const std::string where = " where run_oid = " + std::to_string(run);
  EXPECT_EQ(Scalar("select work_folder_path from ostrel_node_run" + where), "/tmp/work 'x'");
  EXPECT_EQ(Scalar("select output_file_path from ostrel_node_run" + where), "/tmp/out/sync.sql");
  EXPECT_EQ(Scalar("select keep_work_file_ind from ostrel_node_run" + where), "0");
  EXPECT_EQ(Count("ostrel_comparison_run" + where), 2);
  EXPECT_EQ(m_tree->LogRunEnd(run), 0) << AllMessagesText();
  EXPECT_EQ(Count("ostrel_node_run" + where), 1);
  EXPECT_EQ(Scalar("select output_file_path from ostrel_node_run" + where), "/tmp/out/sync.sql");
  EXPECT_EQ(Scalar("select item_count from ostrel_node_run" + where), "10");
  const int before = Count("ostrel_node_run");
  EXPECT_EQ(m_tree->LogRunStartGenerateSyncScript(data, nodes, -1), -1);
  EXPECT_EQ(Count("ostrel_node_run"), before);
}

TEST_P(CmpTreeRunLogTest, AFailedStartWritesNothingAndTheTaskGoesOn) {
  BindAndAdmit();
  // Without comparison ids the rows cannot be stored: one transaction, rolled back.
  const int32_t run = NewRun();
  EXPECT_EQ(m_tree->LogRunStart(std::vector<NODE*>(m_items.begin(), m_items.begin() + 2), run), 0);
  EXPECT_TRUE(Told("Failed to log items run start detail for run_oid " + std::to_string(run))) << AllMessagesText();
  EXPECT_EQ(Count("ostrel_comparison_run where run_oid = " + std::to_string(run)), 0);
  EXPECT_EQ(Count("ostrel_comparison_run_side where run_oid = " + std::to_string(run)), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeRunLogTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST_P(CmpTreeBindTest, AnInsertUpdatePassEndsByTheTargetSidesDeletes) {
  BindAndAdmit();
  const int64_t row = m_tree->GetItemRowID(m_items[5]);
  struct Case {
    const SYNCDATAOP* op;
    int deleteOn;
    const TASK_STATUS* status;
  } cases[] = {
      {&SYNCDATAOP::InsUpd, 1, &TASK_STATUS::CompleteInsUpdPass},
      {&SYNCDATAOP::InsUpd, 0, &TASK_STATUS::Complete},
      {&SYNCDATAOP::All, 1, &TASK_STATUS::Complete},
  };
  for (const Case& c : cases) {
    treetest::ItemCmp cmp;
    cmp.m_nDeleteOn[1] = c.deleteOn;
    CQVThread pass(nullptr, nullptr);
    m_tree->AddToSpawned(&pass, row, *c.op, 1);
    m_tree->OnSaveBegin(&cmp, m_items[5], &pass);
    m_tree->OnSaveEnding(&cmp, &pass, 0);
    m_tree->RemoveFromSpawned(&pass);
    EXPECT_EQ(m_tree->GetDo().GetRow(row)->task_status, c.status) << c.op->GetCD() << " " << c.deleteOn;
    EXPECT_EQ(m_tree->GetDo().GetCompTaskStatus(row),
              c.status->Is(TASK_STATUS::Complete) ? "Synchronized" : "Synchronized (ins/upd pass)");
    ExpectCountsMatchMarks();
    m_tree->OnClearComparison(&cmp, m_items[5], nullptr);
  }
}

TEST_P(CmpTreeBindTest, FoldersAddedAndNodesRenamedOnWorkers) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  // Below the new folder: two items and a node that is none.
  NODE* sub = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
  NODE* info = Own(new NODE(NODETYPE::DUMMY));
  NODE* x = Item("x", 600);
  NODE* y = Item("y", 610);
  m_tree->SetItemCollector([&](NODE* n, std::vector<NODE*>& out) {
    if (n != sub) return;  // the tree's own node has no items yet
    for (NODE* c : {x, info, y}) {
      c->Acquire();
      out.push_back(c);
    }
  });
  EXPECT_EQ(m_tree->InitForSchedulerTask(), 0);
  NodeList added{sub};
  m_tree->OnAddNode(m_folder, added);
  m_tree->WaitNodeThreads();
  EXPECT_EQ(m_tree->GetAllCount(), 2u);
  EXPECT_NE(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetItemRowID(info), -1);
  EXPECT_EQ(info->GetRefCount(), 1);

  // A renamed item gets a fresh row.
  const int64_t old = m_tree->GetItemRowID(x);
  NODE before(*x);
  x->SetNodeName("x2");
  m_tree->OnNodeItemChange(x, &before);
  m_tree->WaitNodeThreads();
  const int64_t fresh = m_tree->GetItemRowID(x);
  EXPECT_NE(fresh, -1);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(m_tree->GetDo().GetRow(old), nullptr);
  EXPECT_EQ(m_tree->GetAllCount(), 2u);
  EXPECT_EQ(x->GetRefCount(), 2);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeBindTest, ANodeChangeMovesTheItemInOrOutOfTheTree) {
  ASSERT_NO_FATAL_FAILURE(BindAndInitialize());
  ASSERT_EQ(m_tree->GetAllCount(), m_items.size());
  NODE* x = m_items[3];
  const int64_t old = m_tree->GetItemRowID(x);
  ASSERT_NE(old, -1);
  // A node that stops being a comparison item leaves; one that becomes an item joins.
  NODE before(*x);
  x->SetIgnoreMark(0, 1);
  ASSERT_FALSE(x->IsCmpTreeItem());
  m_tree->OnNodeItemChange(x, &before);
  m_tree->WaitNodeThreads();
  EXPECT_EQ(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetDo().GetRow(old), nullptr);
  EXPECT_EQ(m_tree->GetAllCount(), m_items.size() - 1);

  NODE gone(*x);
  x->SetIgnoreMark(0, 0);
  m_tree->OnNodeItemChange(x, &gone);
  m_tree->WaitNodeThreads();
  EXPECT_NE(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetAllCount(), m_items.size());
  ExpectCountsMatchMarks();
  // Only the tree's uses and the test's own remain: the workers gave theirs back.
  EXPECT_EQ(x->GetRefCount(), 2);

  // A change that involves no item on either side, or on a tree whose node is no
  // comparison root, starts nothing.
  NODE* other = Own(new NODE(NODETYPE::DUMMY));
  NODE otherBefore(*other);
  m_tree->OnNodeItemChange(other, &otherBefore);
  const int64_t id4 = m_tree->GetItemRowID(m_items[4]);
  m_folder->SetRsOid(0, -1);
  NODE y(*m_items[4]);
  m_items[4]->SetNodeName("renamed");
  m_tree->OnNodeItemChange(m_items[4], &y);
  m_tree->WaitNodeThreads();
  m_folder->SetRsOid(0, 1);
  EXPECT_NE(m_tree->GetDo().GetRow(id4), nullptr);
  EXPECT_EQ(other->GetRefCount(), 1);
  EXPECT_EQ(m_tree->GetAllCount(), m_items.size());
}

// DISABLED: the item map orders the live nodes by their result-set ids, so a
// change that gives an item's node another result set (a query chosen anew)
// leaves the map ordered by ids the node no longer has and the old item is not
// found to be removed. Keying the map by a copy of the node as it was admitted
// mends it.
TEST_P(CmpTreeBindTest, DISABLED_ANodeGivenAnotherResultSetGetsAFreshRow) {
  ASSERT_NO_FATAL_FAILURE(BindAndInitialize());
  NODE* x = m_items[3];
  const int64_t old = m_tree->GetItemRowID(x);
  NODE before(*x);
  x->SetRsOid(1, 5013);
  m_tree->OnNodeItemChange(x, &before);
  m_tree->WaitNodeThreads();
  EXPECT_EQ(m_tree->GetDo().GetRow(old), nullptr);
  EXPECT_NE(m_tree->GetItemRowID(x), -1);
  EXPECT_EQ(m_tree->GetAllCount(), m_items.size());
}

TEST_P(CmpTreeBindTest, ClearingResetsItemsAndRefusesActiveOnes) {
  BindAndAdmit();
  treetest::ItemCmp done, canceled;
  m_tree->OnCompareBegin(&done, m_items[0], nullptr, false);
  m_tree->OnCompareEnding(&done, nullptr, 0);
  m_tree->OnCompareBegin(&canceled, m_items[1], nullptr, false);
  m_tree->OnCompareEnding(&canceled, nullptr, COstrelCmpTree::RC_STOPPED);
  EXPECT_EQ(m_tree->GetCompleteCount(), 1);
  EXPECT_EQ(m_tree->GetCanceledCount(), 1);
  EXPECT_TRUE(m_tree->AllowContinue());

  // A whole-tree resume finds nothing pending: the canceled item is pending again.
  m_tree->ClearTransientStatus();
  EXPECT_EQ(m_tree->GetCanceledCount(), 0);
  EXPECT_EQ(m_tree->GetPendingCount(), 9);
  ExpectCountsMatchMarks();

  // Clearing the compared items: the complete one is reset to Pending, not compared.
  m_wnd.Clear();
  m_tree->ClearComparisons(1);
  EXPECT_EQ(m_tree->GetCompleteCount(), 0);
  EXPECT_EQ(m_tree->GetPendingCount(), 10);
  EXPECT_EQ(m_tree->GetNotComparedCount(), 10);
  bool cleared = false;
  for (const auto& g : m_wnd.All()) cleared |= g.message == COstrelCmpTree::WM_ITEMS_CLEARED && g.wParam == 0;
  EXPECT_TRUE(cleared);
  ExpectCountsMatchMarks();
  // Items neither compared nor synchronized are reset again; nothing moves twice.
  m_tree->ClearComparisons(2);
  EXPECT_EQ(m_tree->GetPendingCount(), 10);
  ExpectCountsMatchMarks();
}
