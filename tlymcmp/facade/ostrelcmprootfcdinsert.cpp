// The rows of new nodes of a comparison's tree: the node with its place among
// its siblings, the result-set pair it compares (seen from both sides when
// the sides use two data sources), the toolbars of its comparison kind, and
// for folders and object lists the result sets, patterns and comparisons
// that hang on them. Everything here runs in the caller's transaction except
// AddTableRINode, and a -1 leaves the rollback to the caller.
#include <optional>
#include <set>
#include <sstream>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/workspaceui.h"
#include "tlymrdo/tables/ostreldatasource.h"
#include "tlymrdo/tables/ostrelnodetoolbar.h"
#include "tlymrdo/tables/ostrelobjectpatternfilter.h"

namespace {

void InsertError(const std::string& text, const char* caption, const char* routine) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, routine);
}

// A result set of the kind written on the connection: its id, or -1.
int32_t AddResultSet(CQVTr* repository, const RSTYPE& type, bool scriptUpd = false, bool setScriptUpd = false) {
  CDOstrelResultSet rs(repository);
  auto* row = rs.AddRow();
  int16_t rc = -1;
  if (row) {
    rs.SetCol(row->ind_rs_type_cd, row->rs_type_cd, type.GetCD());
    if (setScriptUpd) rs.SetCol(row->ind_script_upd_ind, row->script_upd_ind, static_cast<int16_t>(scriptUpd));
    int64_t affected = 0;
    rc = rs.UpdateRow(affected, row, 0);
  }
  const int32_t id = row && QVSqlOk(rc) ? row->rs_oid : -1;
  rs.ClearTransObject();
  return id;
}

bool IsOk(int32_t rc) { return COstrelOwnRepository::IsOk(rc); }

// The data object one insert writes through: the run's when there is one
// (its rows cleared afterwards, its chunk and statements kept for the next
// node), else one of the insert's own, let go of afterwards.
template <class D>
class CInsertRows {
 public:
  template <class... A>
  CInsertRows(D* run, CQVTr* repository, A... args) : m_p(run) {
    if (!m_p) m_p = &m_own.emplace(args...);
    m_p->SetTransObject(repository);
  }
  ~CInsertRows() {
    m_p->ResetRows(m_own.has_value());
    if (m_own) m_p->ClearTransObject();
  }
  CInsertRows(const CInsertRows&) = delete;
  CInsertRows& operator=(const CInsertRows&) = delete;
  D* operator->() const { return m_p; }
  D& operator*() const { return *m_p; }

 private:
  std::optional<D> m_own;
  D* m_p;
};

}  // namespace

struct COstrelCmpRootFcd::InsertRun {
  explicit InsertRun(CQVTr* repository) : m_pTr(repository), m_pairs(nullptr), m_toolbars(nullptr) {}
  ~InsertRun() {
    m_nodes.ClearTransObject();
    m_pairs.ClearTransObject();
    m_toolbars.ClearTransObject();
  }
  CQVTr* m_pTr;
  CDOstrelNode m_nodes;
  CDOstrelNodeResultSet m_pairs;
  CDOstrelNodeToolbar m_toolbars;
};

void COstrelCmpRootFcd::BeginInsertRun(CQVTr* repository) {
  EndInsertRun();
  if (!repository) return;
  m_pInsertRun = {new (std::nothrow) InsertRun(repository), [](InsertRun* run) { delete run; }};
}

void COstrelCmpRootFcd::EndInsertRun() { m_pInsertRun.reset(); }

// ---- the node itself ------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::InsertTreeNode(CQVTr* repository, const NODETYPE& type, const char* name, int32_t parent,
                                          int32_t prev) {
  // A name cut to fit its column would be stored while the tree keeps it whole.
  if (std::string why; !CDOstrelNode::CheckNodeName(name, why)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, why.c_str(), "Insert Node", 0, "InsertTreeNode", -1);
    return -1;
  }
  const std::string nodeName = name ? name : "";
  InsertRun* run = m_pInsertRun && m_pInsertRun->m_pTr == repository ? m_pInsertRun.get() : nullptr;
  CInsertRows<CDOstrelNode> nodes(run ? &run->m_nodes : nullptr, repository);
  int16_t status = 0;
  int32_t follower = -1;
  if (parent >= 0) {
    follower = prev == -1 ? nodes->GetFirstChild(parent, status) : nodes->GetNextNodeNo(prev, status);
    if (status != 0 && status != 1 && status != SQL_NO_DATA) return -1;
  }
  nodes->ResetRows(run == nullptr);
  auto* r = nodes->AddRow();
  int64_t affected = 0;
  if (r) {
    nodes->SetCol(r->ind_cmp_oid, r->cmp_oid, m_nCmpOid);
    nodes->SetCol(r->ind_node_name, r->node_name, nodeName.c_str());
    nodes->SetColOrNull(r->ind_parent_node_no, r->parent_node_no, parent);
    nodes->SetColOrNull(r->ind_prev_node_no, r->prev_node_no, prev);
    nodes->SetCol(r->ind_node_type_cd, r->node_type_cd, type.GetCD());
    // A top node (no parent, no predecessor) shows open.
    nodes->SetCol(r->ind_expand_ind, r->expand_ind, static_cast<int16_t>(parent < 0 && prev < 0 ? 1 : 0));
  }
  if (!r || QVSqlFailed(nodes->UpdateRow(affected, r, 0x1))) {
    InsertError("Failed to save node to repository. Node: " + nodeName, "Insert Node", "InsertNode");
    return -1;
  }
  const int32_t nodeNo = r->node_no;
  if (parent >= 0 && nodes->SpliceInsertedNodeIn(nodeNo, follower) > 1) return -1;
  return nodeNo;
}

int32_t COstrelCmpRootFcd::InsertNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                                      const NODETYPE& type, const int32_t rsOid[2], const int32_t wclOid[2],
                                      const SYNCID& kind) {
  const std::string nodeName = name ? name : "";
  const int32_t nodeNo = InsertTreeNode(repository, type, name, parent, prev);
  if (nodeNo < 0) return -1;
  InsertRun* run = m_pInsertRun && m_pInsertRun->m_pTr == repository ? m_pInsertRun.get() : nullptr;
  CInsertRows<CDOstrelNodeResultSet> pairs(run ? &run->m_pairs : nullptr, repository, nullptr);
  int64_t affected = 0;
  if (type.Is(NODETYPE::RESULTSET) || type.Is(NODETYPE::COMPARISON_FOLDER) || type.Is(NODETYPE::COMPARISON_ROOT)) {
    const int32_t ds[2] = {GetDsOid(0), GetDsOid(1)};
    const int mirrors = ds[0] == ds[1] ? 1 : 2;
    bool ok = true;
    for (int side = 0; side < mirrors && ok; ++side) {
      auto* p = pairs->AddRow();
      ok = p != nullptr;
      if (!ok) break;
      const int other = side ^ 1;
      pairs->SetCol(p->ind_node_no, p->node_no, nodeNo);
      pairs->SetColOrNull(p->ind_ds_oid, p->ds_oid, ds[side]);
      pairs->SetColOrNull(p->ind_ds_oid_other, p->ds_oid_other, ds[other]);
      pairs->SetColOrNull(p->ind_rs_oid, p->rs_oid, rsOid[side]);
      pairs->SetColOrNull(p->ind_rs_oid_other, p->rs_oid_other, rsOid[other]);
      pairs->SetColOrNull(p->ind_wcl_oid, p->wcl_oid, wclOid[side]);
      pairs->SetColOrNull(p->ind_wcl_oid_other, p->wcl_oid_other, wclOid[other]);
      ok = QVSqlOk(pairs->UpdateRow(affected, p, 0x1));
    }
    if (!ok) {
      InsertError("Failed to save node to node resultset table in repository\n\nNode: " + nodeName, "Insert Node",
                  "InsertNode");
      return -1;
    }
  } else if (!type.Is(NODETYPE::BOOKMARK)) {
    InsertError(std::string("Invalid node type code ") + type.GetCD() + "\nNode: " + nodeName, "Insert Node",
                "InsertNode");
    return -1;
  }

  if (!kind.Is(SYNCID::None) && kind.GetDefaultToolbarTypeCount() > 1) {
    std::set<std::string> codes;
    kind.GetDefaultToolbarsCDExcept(codes);
    // A side without a result set has no scripts to show.
    if (rsOid[0] < 0)
      codes.erase("TBCSCPT0");
    else if (rsOid[1] < 0)
      codes.erase("TBCSCPT1");
    CInsertRows<CDOstrelNodeToolbar> toolbars(run ? &run->m_toolbars : nullptr, repository, repository);
    for (const std::string& code : codes)
      if (QVSqlFailed(toolbars->Insert(nodeNo, kind.GetCD(), code.c_str()))) return -1;
  }
  return nodeNo;
}

int32_t COstrelCmpRootFcd::InsertBookmark(CQVTr* repository, const char* name, int32_t parent, int32_t prev) {
  const int32_t none[2] = {-1, -1};
  return InsertNode(repository, name, parent, prev, NODETYPE::BOOKMARK, none, none, SYNCID::None);
}

int32_t COstrelCmpRootFcd::InsertQueryNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                                           const int32_t rsOid[2]) {
  const int32_t none[2] = {-1, -1};
  return InsertNode(repository, name, parent, prev, NODETYPE::RESULTSET, rsOid, none, SYNCID::CMPQUERY_FCD);
}

// ---- folders and the root ---------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::GetRootRsOid(int side, bool sameDs) {
  COstrelDsList* ds = GetDs(side);
  if (!ds) return -1;
  if (ds->GetRootRsOid() >= 0) return ds->GetRootRsOid();
  // Stored on a connection of its own: the data source keeps it whatever
  // becomes of the caller's transaction.
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  if (!own.Get()) return -1;
  COstrelDsPoolList* pool = m_pPool[side & 1];
  const bool scriptUpd = side == 1 && !sameDs && pool && !pool->IsReadOnly();
  int32_t id = AddResultSet(own.Get(), RSTYPE::FOLDER, scriptUpd, true);
  if (id >= 0) {
    CDOstrelDataSource dsRows;
    dsRows.SetTransObject(own.Get());
    if (QVSqlFailed(dsRows.UpdateRootRsOid(GetDsOid(side), id))) id = -1;
    dsRows.ClearTransObject();
  }
  if (id < 0 || QVSqlFailed(own.Get()->Commit())) {
    own.Get()->Rollback();
    return -1;
  }
  for (int s = 0; s < 2; ++s)
    if ((s == side || sameDs) && m_pPool[s]) m_pPool[s]->SetRootRsOid(id);
  return id;
}

int32_t COstrelCmpRootFcd::InsertFolderNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                                            const NODETYPE& type, int32_t& cmprsnOid, int32_t rsOid[2]) {
  cmprsnOid = -1;
  rsOid[0] = rsOid[1] = -1;
  const bool root = type.Is(NODETYPE::COMPARISON_ROOT);
  if (root) {
    const bool sameDs = GetDsOid(0) == GetDsOid(1);
    rsOid[0] = GetRootRsOid(0, sameDs);
    rsOid[1] = sameDs ? rsOid[0] : GetRootRsOid(1, sameDs);
  } else {
    for (int side = 0; side < 2; ++side) rsOid[side] = AddResultSet(repository, RSTYPE::FOLDER);
  }
  if (rsOid[0] < 0 || rsOid[1] < 0) return -1;
  cmprsnOid = SetResultsetXRefInfo(repository, rsOid[0], rsOid[1], root);
  if (cmprsnOid < 0) return -1;
  const int32_t none[2] = {-1, -1};
  const SYNCID& kind = root ? SYNCID::CMPDBMSROOT_FCD
                            : type.Is(NODETYPE::COMPARISON_FOLDER) ? SYNCID::CMPFOLDER_FCD : SYNCID::None;
  return InsertNode(repository, name, parent, prev, type, rsOid, none, kind);
}

// ---- object lists ---------------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::InsertObjectPattern(CQVTr* repository, const int32_t dsOid[2],
                                               const std::string catalogs[2], const std::string schemas[2],
                                               const std::string names[2], const RSTYPE* const types[2],
                                               int32_t& cmprsnOid, int32_t rsOid[2],
                                               tagVirtualFolderInfo folders[2]) {
  cmprsnOid = -1;
  rsOid[0] = rsOid[1] = -1;
  for (int k = 0; k < 2; ++k) folders[k] = tagVirtualFolderInfo();
  m_pResultSet->ResetRows();
  m_pObjectPattern->ResetRows();
  m_pObjectPattern->SetTransObject(repository);
  auto detach = [&](int32_t rc) {
    m_pObjectPattern->ResetRows();
    m_pObjectPattern->ClearTransObject();
    return rc;
  };
  for (int side = 0; side < 2; ++side) {
    const RSTYPE& type = types[side] ? *types[side] : RSTYPE::NONE;
    const int32_t pattern = AddResultSet(repository, type);
    const int32_t newRs[2] = {AddResultSet(repository, RSTYPE::FOLDER), AddResultSet(repository, RSTYPE::FOLDER)};
    if (pattern < 0 || newRs[0] < 0 || newRs[1] < 0) return detach(-1);
    for (int k = 0; k < 2; ++k) folders[k].m_nRsOid[side] = newRs[k];
    auto* p = m_pObjectPattern->AddRow();
    if (!p) return detach(-1);
    m_pObjectPattern->SetCol(p->ind_rs_oid, p->rs_oid, pattern);
    m_pObjectPattern->SetColOrNull(p->ind_ds_oid, p->ds_oid, dsOid[side]);
    m_pObjectPattern->SetCol(p->ind_rs_type_cd, p->rs_type_cd, type.GetCD());
    m_pObjectPattern->SetCol(p->ind_object_cat, p->object_cat, catalogs[side].c_str());
    m_pObjectPattern->SetCol(p->ind_object_schem, p->object_schem, schemas[side].c_str());
    m_pObjectPattern->SetCol(p->ind_object_name, p->object_name, names[side].c_str());
    m_pObjectPattern->SetCol(p->ind_new_1_rs_oid, p->new_1_rs_oid, newRs[0]);
    m_pObjectPattern->SetCol(p->ind_new_2_rs_oid, p->new_2_rs_oid, newRs[1]);
    int64_t affected = 0;
    if (QVSqlFailed(m_pObjectPattern->UpdateRow(affected, p, 0x1))) return detach(-1);
    rsOid[side] = pattern;
  }
  detach(0);
  for (int k = 0; k < 2; ++k) {
    tagVirtualFolderInfo& f = folders[k];
    f.m_nCmprsnOid = SetResultsetXRefInfo(repository, f.m_nRsOid[0], f.m_nRsOid[1], false);
    if (f.m_nCmprsnOid < 0) return -1;
  }
  cmprsnOid = SetResultsetXRefInfo(repository, rsOid[0], rsOid[1], false);
  return cmprsnOid < 0 ? -1 : 0;
}

void COstrelCmpRootFcd::GetDefaultPattern(int side, std::string& catalog, std::string& schema) {
  catalog.clear();
  schema.clear();
  if (COstrelDsList* ds = GetDs(side))
    if (const char* current = ds->GetCurrentCatalog()) catalog = current;
  if (COstrelDsPoolList* pool = m_pPool[side & 1]) schema = pool->GetUserSchema();
}

int32_t COstrelCmpRootFcd::InsertDBObjLs(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                                         const RSTYPE& type, int32_t& nodeNo, int32_t dsOid[2], int32_t& cmprsnOid,
                                         int32_t rsOid[2], tagVirtualFolderInfo folders[2], std::string catalogs[2],
                                         std::string schemas[2], std::string names[2], bool defaults) {
  nodeNo = -1;
  for (int side = 0; side < 2; ++side) {
    dsOid[side] = GetDsOid(side);
    if (defaults) {
      GetDefaultPattern(side, catalogs[side], schemas[side]);
      names[side].clear();
    }
  }
  const RSTYPE* const types[2] = {&type, &type};
  if (InsertObjectPattern(repository, dsOid, catalogs, schemas, names, types, cmprsnOid, rsOid, folders) != 0)
    return -1;
  const int32_t none[2] = {-1, -1};
  const char* sync = type.GetSyncCD();
  nodeNo = InsertNode(repository, name, parent, prev, NODETYPE::RESULTSET, rsOid, none,
                      sync ? SYNCID::GetFromCD(sync) : SYNCID::None);
  return nodeNo < 0 ? -1 : 0;
}

int32_t COstrelCmpRootFcd::InsertTableRI(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                                         int32_t& nodeNo, int32_t dsOid[2], int32_t& cmprsnOid, int32_t rsOid[2],
                                         tagVirtualFolderInfo folders[2], std::string catalogs[2],
                                         std::string schemas[2], std::string names[2], bool defaults, bool tables,
                                         bool views) {
  if (InsertDBObjLs(repository, name, parent, prev, RSTYPE::TABLELS, nodeNo, dsOid, cmprsnOid, rsOid, folders,
                    catalogs, schemas, names, defaults) != 0)
    return -1;
  if (!defaults) return 0;
  CDOstrelObjectPatternFilter filters(repository);
  for (int side = 0; side < 2; ++side) {
    COstrelDsPoolList* pool = m_pPool[side & 1];
    if (tables && pool && pool->IsValidTableType(TABLETYPE::TABLE.GetCD()))
      filters.AddTableTypeFilter(rsOid[side], TABLETYPE::TABLE.GetCD());
    if (views && pool && pool->IsValidTableType(TABLETYPE::VIEW.GetCD()))
      filters.AddTableTypeFilter(rsOid[side], TABLETYPE::VIEW.GetCD());
  }
  int64_t affected = 0;
  const int32_t rc = filters.Update(affected);
  filters.ClearTransObject();
  if (!IsOk(rc)) {
    InsertError(std::string("Error saving ") + (name ? name : "") + " table type filter", "Update Error",
                "InsertTableRI");
    return -1;
  }
  return 0;
}

int32_t COstrelCmpRootFcd::AddTableRINode(CQVTr* repository, int32_t& nodeNo, const char* name, int32_t parent,
                                          int32_t prev, const TABLETYPE& type, std::string catalogs[2],
                                          std::string schemas[2]) {
  int32_t dsOid[2], cmprsnOid = -1, rsOid[2];
  tagVirtualFolderInfo folders[2];
  std::string names[2];
  if (InsertTableRI(repository, name, parent, prev, nodeNo, dsOid, cmprsnOid, rsOid, folders, catalogs, schemas,
                    names, false, true, true) != 0) {
    Rollback(repository, true);
    return -1;
  }
  CDOstrelObjectPatternFilter filters(repository);
  for (int side = 0; side < 2; ++side) filters.AddTableTypeFilter(rsOid[side], type.GetCD());
  int64_t affected = 0;
  const int32_t rc = filters.Update(affected);
  filters.ClearTransObject();
  if (!IsOk(rc)) {
    Rollback(repository, true);
    InsertError(std::string("Error saving ") + (name ? name : "") + " table type filter", "Update Error",
                "AddTableRINode");
    return -1;
  }
  return QVSqlOk(Commit(repository, true)) ? 0 : -1;
}

int32_t COstrelCmpRootFcd::InitTableRIFilter(CQVTr* repository, const int32_t src[2], const int32_t dst[2]) {
  CDOstrelObjectPatternFilter filters(repository);
  int32_t rc = 0;
  for (int side = 0; side < 2 && rc == 0; ++side) rc = filters.Duplidate(dst[side], src[side]);
  filters.ClearTransObject();
  return rc == 0 ? 0 : -1;
}

// ---- one schema object --------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::InsertObject(CQVTr* repository, COstrelDsList* const sides[2],
                                        const tagSchemObject objects[2], const std::string subtypes[2],
                                        const RSTYPE* const types[2], int32_t parent, int32_t prev, int32_t& nodeNo,
                                        int32_t& cmprsnOid, int32_t rsOid[2], const int32_t wclOid[2]) {
  nodeNo = -1;
  auto* tr = dynamic_cast<COstrelDsRepository*>(repository);
  if (!tr) return -1;
  uint8_t ignore[2] = {0, 0};
  if (m_svcObject1.InsertObject(tr, sides, objects, subtypes, types, cmprsnOid, rsOid, ignore, 0) < 0) return -1;
  const RSTYPE* type = types[0] && !types[0]->Is(RSTYPE::NONE) ? types[0] : types[1];
  const char* sync = type ? type->GetSyncCD() : nullptr;
  nodeNo = InsertNode(repository, "", parent, prev, NODETYPE::RESULTSET, rsOid, wclOid,
                      sync ? SYNCID::GetFromCD(sync) : SYNCID::None);
  return nodeNo < 0 ? -1 : 0;
}

// ---- the tree control and small node changes ----------------------------------------------------------------

void* COstrelCmpRootFcd::InsertObject(void* parentItem, void* afterItem, NODE* node, NodeSet* virtualNodes) {
  IOstrelTree* tree = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  return tree ? tree->InsertObject(parentItem, afterItem, node, virtualNodes) : nullptr;
}

void COstrelCmpRootFcd::RefreshTreeItemName(NODE* node) {
  if (!node || !node->GetHandleItem()) return;
  IOstrelTree* tree = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  if (!tree) return;
  std::string name;
  node->GetDisplayName(name, 0);
  tree->SetItemText(node->GetHandleItem(), name);
}

int16_t COstrelCmpRootFcd::UpdateExpandInd(CQVTr* repository, int32_t nodeNo, bool expanded) {
  CDOstrelNode nodes;
  nodes.SetTransObject(repository);
  const int16_t rc = nodes.UpdateExpandInd(nodeNo, expanded);
  nodes.ClearTransObject();
  return rc;
}

// ---- the stored selection ----------------------------------------------------------------------------------------

int32_t COstrelCmpRootFcd::GetSelectedNodeNo() const {
  const auto* row = m_doDsCmp.GetRow(0);
  return row && row->ind_sel_node_no != SQL_NULL_DATA ? row->sel_node_no : -1;
}

int32_t COstrelCmpRootFcd::GetSelectedNode(int32_t& parentNodeNo, std::vector<std::string>& names) const {
  names.clear();
  parentNodeNo = -1;
  const auto* row = m_doDsCmp.GetRow(0);
  if (!row) return -1;
  if (row->ind_sel_parent_node_no != SQL_NULL_DATA) parentNodeNo = row->sel_parent_node_no;
  if (parentNodeNo >= 0 && row->ind_sel_top_node_name != SQL_NULL_DATA) names.emplace_back(row->sel_top_node_name);
  return 0;
}

int32_t COstrelCmpRootFcd::GetSelectedParentNodeNo() const {
  int32_t parent = -1;
  std::vector<std::string> names;
  return GetSelectedNode(parent, names) == 0 ? parent : -1;
}

int16_t COstrelCmpRootFcd::GetSelectedItemNo() const {
  const auto* row = m_doDsCmp.GetRow(0);
  return row && row->ind_sel_item_no != SQL_NULL_DATA ? row->sel_item_no : int16_t{-1};
}

namespace {

// Runs a selection write of the data-source comparison row on the connection.
template <class F>
int32_t WriteSelection(CDOstrelDsCmp& table, CQVTr* repository, F write) {
  table.SetTransObject(repository);
  const int32_t rc = write();
  table.ClearTransObject();
  return rc;
}

}  // namespace

int32_t COstrelCmpRootFcd::UpdateSelectedNode(CQVTr* repository, int32_t nodeNo) {
  return WriteSelection(m_doDsCmp, repository, [&] { return m_doDsCmp.UpdateSelectedNode(nodeNo); });
}

int32_t COstrelCmpRootFcd::UpdateSelectedNode(CQVTr* repository, const std::vector<NODE*>& path) {
  if (path.empty()) return 1;
  std::string name;
  path.back()->GetDisplayName(name, NODE::DN_SCHEMA);
  const int32_t ancestor = path.front()->GetNodeNo();
  return WriteSelection(m_doDsCmp, repository,
                        [&] { return m_doDsCmp.UpdateSelectedNode(ancestor, name.c_str()); });
}

int32_t COstrelCmpRootFcd::UpdateSelectedItem(CQVTr* repository, int16_t item) {
  return WriteSelection(m_doDsCmp, repository, [&] { return m_doDsCmp.UpdateSelectedItem(item); });
}

int32_t COstrelCmpRootFcd::ClearSelectedParentNode(CQVTr* repository) {
  return WriteSelection(m_doDsCmp, repository, [&] { return m_doDsCmp.ClearSelectedParentNode(); });
}
