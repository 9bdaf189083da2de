// A folder's comparison tree that keeps its items' comparisons: a save an
// item runs on its own, outside any task of the tree, tells the tree as its
// rows stop being new, its last difference goes, a written row is taken
// back and its failed rows are cleared, and the item's marks and the tree's
// counts follow at once.
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "testsupport/datatreefixture.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"

namespace {

using datatree::CountingTree;
using tlytest::ServerKind;

// The tree, noting after each row-count notification of an item what the
// tree counts then (one item: the counts are its marks).
class NoticeTree : public CountingTree {
 public:
  using CountingTree::CountingTree;
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override {
    CountingTree::OnFirstNew(item, thread, side);
    Note("FirstNew" + std::to_string(side));
  }
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override {
    CountingTree::OnRemoveLastNew(item, thread, side);
    Note("RemoveLastNew" + std::to_string(side));
  }
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override {
    CountingTree::OnRemoveLastDifference(item, thread);
    Note("RemoveLastDifference");
  }
  void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    CountingTree::OnFirstUpdate(item, thread, side, type);
    Note("FirstUpdate" + std::to_string(side) + type.GetLabel());
  }
  void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    CountingTree::OnRemoveLastUpdate(item, thread, side, type);
    Note("RemoveLastUpdate" + std::to_string(side) + type.GetLabel());
  }
  void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    CountingTree::OnFirstUpdateError(item, thread, side, type);
    Note("FirstUpdateError" + std::to_string(side) + type.GetLabel());
  }
  void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    CountingTree::OnClearUpdateError(item, thread, side, type);
    Note("ClearUpdateError" + std::to_string(side) + type.GetLabel());
  }
  // The tree's counts: "new <0>/<1> dif <n> same <n> upd <del ins upd of
  // each side> err <del ins upd of each side>".
  std::string Counts() const {
    std::string out = "new " + std::to_string(GetHasRowNewCount(0)) + "/" + std::to_string(GetHasRowNewCount(1)) +
                      " dif " + std::to_string(GetHasRowSameDifCount(0)) + " same " +
                      std::to_string(GetHasRowSameDifCount(1)) + " upd";
    for (int s : {0, 1}) {
      out += " ";
      for (int t = 0; t < 3; ++t) out += std::to_string(GetHasRowUpdCount(s, t));
    }
    out += " err";
    for (int s : {0, 1}) {
      out += " ";
      for (int t = 0; t < 3; ++t) out += std::to_string(GetHasRowUpdErrorCount(s, t));
    }
    return out;
  }
  // "<notice>: <counts>" in the order they came.
  std::vector<std::string> Take() {
    std::lock_guard g(m_lock);
    std::vector<std::string> out;
    out.swap(m_vNotes);
    return out;
  }

 private:
  void Note(const std::string& what) {
    std::lock_guard g(m_lock);
    m_vNotes.push_back(what + ": " + Counts());
  }
  std::mutex m_lock;
  std::vector<std::string> m_vNotes;
};
NoticeTree* s_pNoticeTree = nullptr;

// The target side is on the product of the parameter: side 0 on
// PostgreSQL, side 1 on MariaDB. The repository is an SQLite file.
class TreeItemSaveTest : public datatree::DataTreeTest {
 public:
  ServerKind RepositoryKind() const override { return ServerKind::SQLite; }
  int PairCount() const override { return 0; }

 protected:
  void SetUp() override {
    DataTreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_target = GetParam() == ServerKind::PostgreSQL ? 0 : 1;
    m_stem = "tisave_" + std::to_string(getpid()) + "_";
    COstrelCmpObjAncFcd::SetTreeMaker([](COstrelCmpObjAncFcd* fcd) -> COstrelBase* {
      if (!fcd->GetSyncID().Is(SYNCID::CMPFOLDER_FCD)) return nullptr;
      auto* tree = new NoticeTree(fcd, fcd->GetParent());
      s_pNoticeTree = tree;
      datatree::s_pDataTree = tree;
      return tree;
    });
  }
  void TearDown() override {
    DataTreeTest::TearDown();
    s_pNoticeTree = nullptr;
  }
  // The table (id, v) on both sides with the rows given per side, and its item.
  NODE* Pair(const std::string& shortName, const std::string& rows0, const std::string& rows1) {
    const std::string name = m_stem + shortName;
    m_tables.push_back(name);
    const std::string* rows[2] = {&rows0, &rows1};
    for (int s : {0, 1}) {
      m_side[s].Exec("drop table if exists " + Quoted(s, name));
      EXPECT_TRUE(m_side[s].Exec("create table " + Quoted(s, name) + " (id integer primary key, v varchar(10))"))
          << m_side[s].LastError();
      if (!rows[s]->empty()) {
        EXPECT_TRUE(m_side[s].Exec("insert into " + Quoted(s, name) + " values " + *rows[s])) << m_side[s].LastError();
      }
    }
    return AddItem(name, tagSchemObject("", "public", name), tagSchemObject("", "", name));
  }
  // The target refuses the value `bad` in v (a check constraint) or, once
  // allowed, takes it.
  void RefuseBad(const std::string& shortName, bool refuse) {
    const std::string table = Quoted(m_target, m_stem + shortName);
    ASSERT_TRUE(m_side[m_target].Exec("alter table " + table +
                                      (refuse ? " add constraint no_bad check (v <> 'bad')" : " drop constraint no_bad")))
        << m_side[m_target].LastError();
  }
  // The target refuses `bad` in the table's v; the folder opens with a tree
  // that keeps its items' comparisons and compares them.
  void RefuseBadAndCompareKept(const std::string& shortName) {
    RefuseBad(shortName, true);
    ASSERT_FALSE(HasFatalFailure());
    OpenFolder();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd(KEEP_CMP_OBJ::YES.GetCD()), 0);
    ASSERT_EQ(RunTask(-1), 0u) << Told();
  }
  // The item's comparison as the tree keeps it.
  COstrelCmpTableFcd* Kept(NODE* n) {
    const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(n));
    return row ? dynamic_cast<COstrelCmpTableFcd*>(row->cmp) : nullptr;
  }
  // The item's own save of every kind of update into the target, as its
  // window starts it: the save thread's result.
  int32_t SaveItem(COstrelCmpTableFcd* fcd, int64_t errorLimit) {
    SYNCITEM_DATA sync(SYNCITEM_DATA::SIDF_DO[m_target]);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      sync.SetUpdType(*t, true);
    sync.m_nErrorLimit = errorLimit;
    COstrelCmpTableData* data = fcd->GetTableData();
    if (data->SynchronizeItem(sync) != 0) return -9999;
    CQVThread* save = data->GetSaveThread();
    if (!save) return -9998;
    save->Join();
    plt::ProcessMessageQueue();
    return static_cast<int32_t>(save->GetExitCode());
  }
  // What the target side's table holds, "id v" by id.
  std::string TargetRows(const std::string& shortName) {
    tlytest::Result r;
    if (!m_side[m_target].Query("select id, v from " + Quoted(m_target, m_stem + shortName) + " order by id", &r))
      return "<error> " + m_side[m_target].LastError();
    std::string out;
    for (const tlytest::Row& row : r.rows) out += (out.empty() ? "" : ",") + row[0].value_or("") + " " + row[1].value_or("-");
    return out;
  }
  std::string Told() { return m_log.Dump() + m_hub->Dump(); }

  int m_target = 0;
  std::string m_stem;
};

// Rows only on the source, only on the target and different, the target
// refusing one value. The first save (error limit 0) deletes the target's
// own row, takes back the insert written before the refused one and stops;
// the second, with the value allowed, clears the failed insert and writes
// the rest. Each step moves the item's marks and the tree's counts at once,
// and what the first save left shows in the tree although that save did not
// end complete.
TEST_P(TreeItemSaveTest, AnItemsOwnSaveMovesItsMarksAsItsCountsChange) {
  const int t = m_target, s = t ^ 1;
  const std::string srcRows = "(1,'a'),(2,'b'),(3,'s3'),(5,'bad')", tgtRows = "(1,'a'),(2,'x'),(4,'t4')";
  NODE* n = Pair("p", t ? srcRows : tgtRows, t ? tgtRows : srcRows);
  ASSERT_FALSE(HasFatalFailure());
  RefuseBadAndCompareKept("p");
  ASSERT_FALSE(HasFatalFailure());
  COstrelCmpTableFcd* fcd = Kept(n);
  ASSERT_NE(fcd, nullptr) << "the tree keeps the comparison";
  // Notices while the task ran were the task's to bring in line.
  s_pNoticeTree->Take();
  const std::string ts = std::to_string(t), ss = std::to_string(s);
  auto news = [&](int onTarget, int onSource) {
    return "new " + std::to_string(t ? onSource : onTarget) + "/" + std::to_string(t ? onTarget : onSource);
  };
  auto upd = [&](const char* target) { return t ? std::string(" 000 ") + target : " " + std::string(target) + " 000"; };
  EXPECT_EQ(s_pNoticeTree->Counts(), news(1, 1) + " dif 1 same 0 upd" + upd("000") + " err" + upd("000"));
  // The live counts of the kept comparison.
  const datatree::PairCounts live = TreeCounts(n);
  EXPECT_EQ(t ? live.new1 : live.new0, 1);
  EXPECT_EQ(t ? live.new0 : live.new1, 2);
  EXPECT_EQ(live.dif, 1);

  const int32_t first = SaveItem(fcd, 0);
  EXPECT_NE(first, 0) << "past the error limit the save stops";
  EXPECT_EQ(TargetRows("p"), "1 a,2 x") << Told();
  EXPECT_EQ(s_pNoticeTree->Take(),
            (std::vector<std::string>{
                "FirstUpdate" + ts + "Delete: " + news(1, 1) + " dif 1 same 0 upd" + upd("100") + " err" + upd("000"),
                "RemoveLastNew" + ts + ": " + news(0, 1) + " dif 1 same 0 upd" + upd("100") + " err" + upd("000"),
                "FirstUpdate" + ts + "Insert: " + news(0, 1) + " dif 1 same 0 upd" + upd("110") + " err" + upd("000"),
                "RemoveLastUpdate" + ts + "Insert: " + news(0, 1) + " dif 1 same 0 upd" + upd("100") + " err" +
                    upd("000"),
                "FirstUpdateError" + ts + "Insert: " + news(0, 1) + " dif 1 same 0 upd" + upd("100") + " err" +
                    upd("010"),
            }))
      << Told();
  EXPECT_EQ(s_pNoticeTree->Counts(), news(0, 1) + " dif 1 same 0 upd" + upd("100") + " err" + upd("010"));
  EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(t), 1);
  EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(s), 0);

  RefuseBad("p", false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(SaveItem(fcd, -1), 0) << Told();
  EXPECT_EQ(TargetRows("p"), "1 a,2 b,3 s3,5 bad") << Told();
  EXPECT_EQ(s_pNoticeTree->Take(),
            (std::vector<std::string>{
                "ClearUpdateError" + ts + "Insert: " + news(0, 1) + " dif 1 same 0 upd" + upd("100") + " err" +
                    upd("000"),
                "FirstUpdate" + ts + "Insert: " + news(0, 1) + " dif 1 same 0 upd" + upd("110") + " err" + upd("000"),
                "RemoveLastNew" + ss + ": " + news(0, 0) + " dif 1 same 0 upd" + upd("110") + " err" + upd("000"),
                "FirstUpdate" + ts + "Update: " + news(0, 0) + " dif 1 same 0 upd" + upd("111") + " err" + upd("000"),
                // Nothing new, nothing different: the item is same now.
                "RemoveLastDifference: " + news(0, 0) + " dif 0 same 1 upd" + upd("111") + " err" + upd("000"),
            }))
      << Told();
  EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(t), 0);
  EXPECT_EQ(m_tree->GetDo().GetRow(m_tree->GetItemRowID(n))->task_status, &TASK_STATUS::Complete);
}

// The texts of an item's objects, side by side: catalogue and schema only
// where the side's connection names schemas (PostgreSQL does, MariaDB does
// not), the object's name with its where clause's name, the kind of object,
// and the where clause's name alone; NULL where a side has none.
TEST_P(TreeItemSaveTest, AnItemsObjectTextsFollowEachSidesObjectAndConnection) {
  const std::string name = m_stem + "o";
  NODE* n = AddItem(name, tagSchemObject("sales", "public", name), tagSchemObject("shop", "", name));
  n->SetWclOid(1, 5);
  n->SetSideName(1, "recent");
  OpenFolder();
  ASSERT_FALSE(HasFatalFailure());
  const uint64_t row = uint64_t(m_tree->GetItemRowID(n));
  CDOstrelCmpTree& d = m_tree->GetDo();
  using Getter = const char* (CDOstrelCmpTree::*)(uint64_t, int, GETTEXT&);
  struct Case {
    const char* what;
    Getter get;
    std::string side[2];  // "<null>": NULL
  } cases[] = {
      {"catalogue", &CDOstrelCmpTree::GetCompObjectCat, {"sales", "<null>"}},
      {"schema", &CDOstrelCmpTree::GetCompObjectSchem, {"public", "<null>"}},
      {"name", &CDOstrelCmpTree::GetCompObjectName, {name, name + " (recent)"}},
      {"type", &CDOstrelCmpTree::GetCompObjectType, {"Table/View", "Table/View"}},
      {"where clause", &CDOstrelCmpTree::GetCompWclName, {"<null>", "recent"}},
  };
  for (const Case& c : cases)
    for (int s : {0, 1}) {
      GETTEXT text(64, 0);
      const char* got = (d.*c.get)(row, s, text);
      EXPECT_EQ(text.IsNULL() || !got ? std::string("<null>") : std::string(got), c.side[s]) << c.what << " " << s;
    }
  // A row that is not there has no texts.
  GETTEXT t(64, 0);
  d.GetCompObjectName(row + 100, 0, t);
  EXPECT_TRUE(t.IsNULL());
}

// Clearing the synchronized comparisons of the tree takes an item whose own
// save wrote rows, although the refused row leaves it different (the tree
// never marked it synchronized), and leaves a compared item that wrote
// nothing as it is.
TEST_P(TreeItemSaveTest, ClearingTheSynchronizedTakesAnItemThatWroteRowsInItsOwnSave) {
  const int t = m_target;
  const std::string srcRows = "(1,'a'),(3,'s3'),(5,'bad')", tgtRows = "(1,'x')";
  NODE* written = Pair("w", t ? srcRows : tgtRows, t ? tgtRows : srcRows);
  NODE* untouched = Pair("u", "(1,'a')", "(1,'b')");
  ASSERT_FALSE(HasFatalFailure());
  RefuseBadAndCompareKept("w");
  ASSERT_FALSE(HasFatalFailure());
  COstrelCmpTableFcd* fcd = Kept(written);
  ASSERT_NE(fcd, nullptr);
  ASSERT_NE(Kept(untouched), nullptr);
  // Row 1 updated and row 3 inserted; row 5 refused.
  SaveItem(fcd, -1);
  EXPECT_EQ(TargetRows("w"), "1 a,3 s3") << Told();
  const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(written));
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->synchronized);

  m_tree->ClearComparisons({written, untouched}, 2);
  EXPECT_TRUE(Pump([&] { return !fcd->GetTableData()->IsActive(); }));
  EXPECT_FALSE(fcd->GetTableData()->IsCompared()) << Told();
  EXPECT_TRUE(Kept(untouched)->GetTableData()->IsCompared());
}

INSTANTIATE_TEST_SUITE_P(Targets, TreeItemSaveTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
