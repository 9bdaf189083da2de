// The sample's report: the folder "My Comparisons" compared through its
// comparison tree's compare task, the tree saved as an HTML report, the
// schema of the folder's tables compared (columns and indexes, every table
// at once through the folder's facade), each table pair with differences
// saved as CSV (a file per side, holding the side's rows that the other side
// lacks or holds otherwise), and the counts of each table printed: this
// comparison's, then the last batch run's.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/sample/samplesession.h"
#include "tlymatch/sample/samplesteps.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/saveas/ostreltreesaveas.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace tlysample {

namespace {

// The comparison tree's items, in the tree's default order, as the tree
// writers see them: the item store's columns and display texts.
class CTreeReportRows : public IOstrelSaveAsTree {
 public:
  CTreeReportRows(COstrelCmpTree& tree, std::string name)
      : m_tree(tree), m_ids(tree.GetDo().SortByDefaultOrder()), m_strName(std::move(name)) {}
  bool GetTreeItemText(uint64_t item, uint32_t column, std::string& text) override {
    if (item >= m_ids.size()) return false;
    GETTEXT gt;
    m_tree.GetDisplayTextFromRowID(m_ids[item], static_cast<int32_t>(column), gt);
    if (gt.IsNULL()) return false;
    text = gt.GetText();
    return true;
  }
  std::string GetTreeColLabel(uint32_t column) override {
    const auto& names = m_tree.GetDo().GetColumnNames();
    return column < names.size() ? names[column] : std::string();
  }
  int16_t GetTreeColDataType(uint32_t column) override {
    const std::string label = GetTreeColLabel(column);
    const bool text = label == CDOstrelCmpTree::szCN_name || label == CDOstrelCmpTree::szCN_status ||
                      label == CDOstrelCmpTree::szCN_task || label == CDOstrelCmpTree::szCN_percent_done;
    return text ? SQL_VARCHAR : SQL_BIGINT;
  }
  uint64_t GetTreeItemCount() override { return m_ids.size(); }
  uint32_t GetTreeColCount() override { return static_cast<uint32_t>(m_tree.GetDo().GetColumnNames().size()); }
  std::string GetTreeName() override { return m_strName; }
  std::string GetTreePath() override { return "SampleA/SampleB/" + m_strName; }
  std::string GetTreeKindLabel() override { return "Folder"; }

 private:
  COstrelCmpTree& m_tree;
  std::vector<int64_t> m_ids;
  std::string m_strName;
};

// One table pair's counts as the tree captured them.
struct tagTableCounts {
  std::string name;
  NODE* node = nullptr;
  int64_t newRows[2] = {0, 0};
  int64_t different = 0;
  int64_t same = 0;
  bool HasDifferences() const { return newRows[0] + newRows[1] + different > 0; }
};

// A tree counter read through its getter; NULL (not counted) reads as 0.
// The value is read before its indicator is looked at: as two arguments of
// one call the indicator could be taken first, still holding the previous
// counter's (or its initial NULL).
template <class Getter>
int64_t CountOrZero(Getter read) {
  int64_t ind = -1;
  const int32_t value = read(ind);
  return ind < 0 ? 0 : value;
}

// Lets go of an item the kinds handed out with the given number of uses.
void CloseItem(COstrelBase* item, int32_t uses) {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  for (int32_t i = 0; i < uses; ++i) app->Close(item, nullptr, 0);
  app->CloseProcProcessAllWait();
  CSampleSession::PumpUntil([app] { return app->GetUICloseCount() == 0; });
}

// The table pair compared again on its own facade, and each side's rows that
// differ written as CSV; the files written. failed: a step failed (said).
std::vector<std::string> SaveTableCsv(NODE* node, const std::string& name, const std::string& folder, bool& failed) {
  std::vector<std::string> files;
  const tagOpenKey key(SYNCID::CMPTABLE_FCD, node, 0);
  COstrelBase* item = SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(node, key);
  auto* fcd = dynamic_cast<COstrelCmpTableFcd*>(item);
  int32_t uses = 0, windows = 0;
  COstrelAppFcd::Get()->GetOpenCounts(key, uses, windows);
  if (!fcd || fcd->Set(node, 0) != 0 || fcd->GetTableData()->Retrieve(node, 0) != 0) {
    Fail("table pair " + name + " could not be compared for its CSV files");
    failed = true;
  } else {
    COstrelCmpTableData& data = *fcd->GetTableData();
    COstrelCmpSaveAs<TDOstrelCmpDyn> writer(data);
    for (int side = 0; side < 2; ++side) {
      std::vector<uint64_t> items;
      for (uint64_t id = 0; id < data.GetItemCountBase(); ++id) {
        const tagCmpResult* r = data.GetCmpResult(id);
        if (r && !r->IsMissing(side) && (!r->IsMatch() || r->m_nDifCount > 0)) items.push_back(id);
      }
      if (items.empty()) continue;
      std::vector<uint32_t> cols(data.GetResultSetColCount(side));
      for (uint32_t c = 0; c < cols.size(); ++c) cols[c] = c;
      const std::string file =
          (std::filesystem::path(folder) / (name + "-" + kSideNames[side] + ".csv")).string();
      SAVEAS_TEXT options(items, cols, SAVEAS_FORMAT::CSV, SAVEAS_ANC::SAAF_DO[side]);
      if (writer.IOstrelSaveAsText::SaveAsText(file, options) == 0) {
        files.push_back(file);
      } else {
        Fail("the CSV file " + file + " could not be written");
        failed = true;
      }
    }
    fcd->Set(nullptr, 0);
  }
  if (item) CloseItem(item, uses);
  return files;
}

// The last batch compare of the folder, table by table, as its run rows
// recorded it; SampleA's side is the one on the root's first data source,
// whichever of the two the repository numbered first.
void PrintBatchCounts(int32_t folderNo, int32_t sampleA) {
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return;
  const std::string folder = std::to_string(folderNo);
  const std::string lastRun =
      "(select max(r.run_oid) from ostrel_run r, ostrel_schedule s where r.sched_oid = s.sched_oid and "
      "s.sched_name = 'Compare' and r.node_no = " + folder + ")";
  std::printf("\nlast batch run of the folder (ostrel_run, ostrel_node_run):\n");
  tlyapp::CQueryPrinter printer;
  printer.Print(*tr, "select r.run_oid, r.run_status_cd, n.item_count, n.item_complete, n.item_error, "
                     "n.has_row_dif, n.has_row_same from ostrel_run r, ostrel_node_run n where n.run_oid = "
                     "r.run_oid and r.run_oid = " + lastRun);
  std::printf("\nlast batch run, table by table (ostrel_comparison_run):\n");
  printer.Print(*tr, "select o1.object_name as table_name, s1.row_count_new as new_in_SampleA, "
                     "s2.row_count_new as new_in_SampleB, c.row_count_dif as different, c.row_count_same as same "
                     "from ostrel_comparison_run c, ostrel_comparison_run_side s1, ostrel_comparison_run_side s2, "
                     "ostrel_object o1, ostrel_object o2 where c.run_oid = " + lastRun +
                     " and s1.run_oid = c.run_oid and s1.cmprsn_oid = c.cmprsn_oid and s1.cmp_type_cd = "
                     "c.cmp_type_cd and s2.run_oid = c.run_oid and s2.cmprsn_oid = c.cmprsn_oid and "
                     "s2.cmp_type_cd = c.cmp_type_cd and s1.rs_oid = s2.rs_oid_other and s1.rs_oid = o1.rs_oid "
                     "and s2.rs_oid = o2.rs_oid and o1.ds_oid = " + std::to_string(sampleA) +
                     " and o2.ds_oid <> o1.ds_oid order by 1");
  tr->Rollback();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
}

// The sample root's folder "My Comparisons", its root opened; null when
// there is none (reported).
NODE* OpenSampleFolder(CSampleSession& session, int32_t& sampleA) {
  if (session.Start() != 0) return nullptr;
  int32_t entries[2];
  for (int side = 0; side < 2; ++side) {
    entries[side] = CSampleSession::FindDataSource(kSideNames[side]);
    if (entries[side] < 0) {
      Fail(std::string("no data source ") + kSideNames[side] + ": run the set-up first");
      return nullptr;
    }
  }
  NODE* root = session.OpenRoot(entries, false);
  NODE* folder = root ? session.GetTree().Find(root, COstrelCmpRootFcd::NODE_NAME_MY_COMPARISONS) : nullptr;
  if (root && !folder) Fail("the root has no folder \"My Comparisons\"");
  if (!folder) return nullptr;
  COstrelCmpRootFcd* fcd = session.GetRootFcd(root);
  sampleA = fcd ? fcd->GetDsOid(0) : -1;
  // The folder and its items are the open root's: their comparisons reach
  // the sides and the repository through its facade. The uses go with the
  // nodes when the root closes.
  std::vector<NODE*> nodes;
  session.GetTree().GetCmpTreeDataItems(folder, nodes, false);
  folder->Acquire();
  nodes.push_back(folder);
  for (NODE* n : nodes) {
    if (!n->GetFcd()) n->AcquireFcd(root->GetFcd());
    n->Release();
  }
  return folder;
}

}  // namespace

namespace {

// A cell's display text (value maps applied); empty for none.
std::string CellText(CDOstrelCmpSchObjBase* d, int64_t rowID, const char* column) {
  const int64_t col = d && rowID >= 0 ? d->GetResultSetCol(column, true) : -1;
  if (col < 0) return {};
  GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
  const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
  return t ? t : "";
}

// What differs in a pair found on both sides: the names of the differing
// respects, a default with both sides' values (the sample makes one differ).
std::string DifferingRespects(COstrelCmpSchObjBase& cmp, uint64_t id) {
  CDOstrelCmpSchObjBase* d[2] = {cmp.GetDoCmpSchObjBase(0), cmp.GetDoCmpSchObjBase(1)};
  const int64_t rows[2] = {cmp.GetRowIDFromItemID(0, id), cmp.GetRowIDFromItemID(1, id)};
  std::vector<uint32_t> cols;
  if (d[0]) d[0]->GetDifColumns(cols, d[0]->GetRowFromIDChecked(rows[0]));
  std::string names, defaults;
  for (uint32_t c : cols) {
    const char* name = d[0]->GetResultSetColName(c);
    if (!name) continue;
    if (std::string(name) == "default") {
      defaults = std::string("default ") + CellText(d[0], rows[0], name) + " in " + kSideNames[0] + ", " +
                 CellText(d[1], rows[1], name) + " in " + kSideNames[1];
      continue;
    }
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  if (!defaults.empty()) names += (names.empty() ? "" : "; ") + defaults;
  return names;
}

// The schema of the folder's tables, compared through its facade: its items
// first, then the columns and the indexes of all its tables at once. Each
// difference is printed once: the table, the part, and where it differs.
int32_t PrintSchemaDifferences(COstrelCmpFolderFcd& fcd, NODE* folder) {
  std::printf("\nschema of the folder's tables (columns and indexes):\n");
  if (fcd.GetCmpFolder()->Retrieve(folder, 0) != 0) return Fail("the folder's items could not be compared");
  const struct {
    COstrelCmpBase* cmp;
    const char* kind;
    const char* name;
  } parts[] = {{fcd.GetCmpTableCol(), "column", "column"}, {fcd.GetCmpTableIndex(), "index", "index"}};
  size_t found = 0;
  for (const auto& part : parts) {
    auto* cmp = dynamic_cast<COstrelCmpSchObjBase*>(part.cmp);
    if (!cmp || cmp->Retrieve(folder, 0) != 0)
      return Fail(std::string("the folder's ") + part.kind + "es could not be compared");
    std::set<std::string> lines;
    for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
      const bool only[2] = {cmp->IsMissingItemID(1, id), cmp->IsMissingItemID(0, id)};
      if (!only[0] && !only[1] && !cmp->IsItemIDDif(id)) continue;
      const int side = only[1] ? 1 : 0;
      CDOstrelCmpSchObjBase* d = cmp->GetDoCmpSchObjBase(side);
      const int64_t row = cmp->GetRowIDFromItemID(side, id);
      std::string table;
      if (d) d->GetObjectNameFromID(table, id);
      std::string what = only[0] || only[1] ? std::string("only in ") + kSideNames[side] : "different";
      if (!only[0] && !only[1]) what += ": " + DifferingRespects(*cmp, id);
      lines.insert("  " + std::string(part.kind) + " " + table + "." + CellText(d, row, part.name) + ": " + what);
    }
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    found += lines.size();
  }
  if (found == 0) std::printf("  no differences\n");
  return 0;
}

}  // namespace

int32_t RunCounts() {
  CSampleSession session;
  int32_t sampleA = -1;
  NODE* folderNode = OpenSampleFolder(session, sampleA);
  if (!folderNode) return -1;
  PrintBatchCounts(folderNode->GetNodeNo(), sampleA);
  return 0;
}

int32_t RunReport(const std::string& folderArg) {
  const std::string folder = std::filesystem::absolute(folderArg).lexically_normal().string();
  CSampleSession session;
  int32_t sampleA = -1;
  NODE* folderNode = OpenSampleFolder(session, sampleA);
  if (!folderNode) return -1;

  // The folder's facade owns the comparison tree that the compare task runs on.
  const tagOpenKey key(SYNCID::CMPFOLDER_FCD, folderNode, 0);
  COstrelBase* item = SYNCID::CMPFOLDER_FCD.AcquireCmpObjFcd(folderNode, key);
  auto* fcd = dynamic_cast<COstrelCmpFolderFcd*>(item);
  int32_t uses = 0, windows = 0;
  COstrelAppFcd::Get()->GetOpenCounts(key, uses, windows);
  auto* tree = fcd ? dynamic_cast<COstrelCmpTree*>(fcd->GetCmpTree()) : nullptr;
  int32_t rc = -1;
  std::vector<tagTableCounts> tables;
  if (!tree || fcd->Set(folderNode, 0) != 0) {
    Fail("the folder's comparison tree could not be opened");
  } else {
    // The folder's items are the table pairs below it in the workspace tree.
    CHeadlessTree& workspace = session.GetTree();
    tree->SetItemCollector(
        [&workspace](NODE* node, std::vector<NODE*>& out) { workspace.GetCmpTreeDataItems(node, out, false); });
    CQVThread* task = nullptr;
    // Flag 1: the tree gathers its items first, as for a scheduled task.
    rc = tree->StartTask(&task, -1, 1);
    if (rc == 0 && task) {
      if (!CSampleSession::PumpUntil([task] { return !task->IsRunning(); })) {
        Fail("the folder's compare task did not end: it is stopped");
        task->SignalStop();
      }
      tree->WaitTaskThread();
      rc = static_cast<int32_t>(task->GetExitCode());
    }
    if (rc != 0) Fail("the folder's compare task ended with " + std::to_string(rc));
    CDOstrelCmpTree& rows = tree->GetDo();
    for (int64_t id : rows.SortByDefaultOrder()) {
      tagTableCounts t;
      t.name = rows.GetCompDisplayName(id);
      t.node = rows.GetNode(id);
      for (int side = 0; side < 2; ++side)
        t.newRows[side] = CountOrZero([&](int64_t& ind) { return rows.GetCompRowCountNew(id, side, ind); });
      t.different = CountOrZero([&](int64_t& ind) { return rows.GetCompRowCountSameDif(id, 0, ind); });
      t.same = CountOrZero([&](int64_t& ind) { return rows.GetCompRowCountSameDif(id, 1, ind); });
      if (t.node) t.node->Acquire();
      tables.push_back(t);
    }
    const std::string html = (std::filesystem::path(folder) / "report.html").string();
    {
      CTreeReportRows report(*tree, folderNode->GetNodeName());
      COstrelTreeSaveAs writer(report);
      tagSaveAsHTML options(html);
      if (writer.SaveAsHTML(html, options) == 0)
        std::printf("report: %s\n", html.c_str());
      else
        rc = Fail("the HTML report could not be written");
    }
    tree->ReleaseObjects();
    if (rc == 0 && PrintSchemaDifferences(*fcd, folderNode) != 0) rc = -1;
    fcd->Set(nullptr, 0);
  }
  if (item) CloseItem(item, uses);

  std::printf("\n%-10s %10s %10s %10s %10s\n", "table", "new in A", "new in B", "different", "same");
  for (const tagTableCounts& t : tables)
    std::printf("%-10s %10lld %10lld %10lld %10lld\n", t.name.c_str(), static_cast<long long>(t.newRows[0]),
                static_cast<long long>(t.newRows[1]), static_cast<long long>(t.different),
                static_cast<long long>(t.same));
  std::printf("\n");
  // A step that failed fails the report, whatever came after it.
  bool failed = false;
  for (tagTableCounts& t : tables) {
    if (rc == 0 && t.node && t.HasDifferences())
      for (const std::string& file : SaveTableCsv(t.node, t.name, folder, failed))
        std::printf("csv: %s\n", file.c_str());
    if (t.node) t.node->Release();
  }
  if (failed) rc = -1;
  PrintBatchCounts(folderNode->GetNodeNo(), sampleA);
  return rc;
}

}  // namespace tlysample
