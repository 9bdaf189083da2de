#include "tlymcob/facade/datafcdkinds.h"

#include <memory>
#include <vector>

#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/facade/ostrelcmpdbmsrootfcd.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/facade/ostrelscheddetail.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

namespace {

COstrelBase* MainOf(COstrelBase* fcd) {
  auto* f = dynamic_cast<COstrelCmpObjAncFcd*>(fcd);
  return f ? f->GetCmpMain() : nullptr;
}

template <class FCD>
tagCmpCtors DataFcdCtors() {
  tagCmpCtors c;
  c.m_fnFcd = [](COstrelAppFcd* owner, NODE*, const SYNCID& kind) -> COstrelBase* { return new FCD(kind, owner); };
  c.m_fnData = MainOf;
  return c;
}

// A list facade is made for its node: a virtual folder's borrows the list
// of the folder's parent.
template <class FCD>
tagCmpCtors ListFcdCtors() {
  tagCmpCtors c;
  c.m_fnFcd = [](COstrelAppFcd* owner, NODE* node, const SYNCID&) -> COstrelBase* { return new FCD(owner, node); };
  c.m_fnData = MainOf;
  return c;
}

// The items at or below a node in the workspace tree, each with a use for
// the comparison tree.
void CollectTreeItems(NODE* node, std::vector<NODE*>& out) {
  if (!node) return;
  if (node->IsCmpTreeItem()) {
    node->Acquire();
    out.push_back(node);
  }
  IOstrelTree* ws = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  if (!ws) return;
  std::vector<NODE*> todo{node};
  while (!todo.empty()) {
    NODE* n = todo.back();
    todo.pop_back();
    std::vector<NODE*> children;
    ws->GetChildren(n, children);
    // Children in the tree's order: the stack takes them reversed.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if ((*it)->IsCmpTreeItem()) {
        (*it)->Acquire();
        out.push_back(*it);
      }
      todo.push_back(*it);
    }
  }
}

// The comparison stored for an item's pair of result sets; -1 when none
// can be read.
int32_t StoredCmprsnOid(const NODE* node) {
  if (!node || !COstrelComFcd::Get()) return -1;
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return -1;
  int32_t oid = -1;
  {
    CDOstrelResultSetXRef xref(tr);
    uint64_t count = 0;
    if (QVSqlOk(xref.Retrieve(node->GetRsOid(0), node->GetRsOid(1), count)) && count > 0) {
      const auto* row = xref.GetRow(0);
      if (row && row->ind_cmprsn_oid != SQL_NULL_DATA) oid = row->cmprsn_oid;
    }
    xref.ClearTransObject();
  }
  // Given back without a commit of ours: the pool ends the read.
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
  return oid;
}

}  // namespace

void COstrelDataFcdKinds::SetUpTree(COstrelCmpTree& tree) {
  tree.SetItemCollector(CollectTreeItems);
  tree.SetCmprsnOidSource(StoredCmprsnOid);
}

void COstrelDataFcdKinds::Register() {
  // Every facade owns the comparison tree of its node's items.
  COstrelCmpObjAncFcd::SetTreeMaker([](COstrelCmpObjAncFcd* fcd) -> COstrelBase* {
    auto* tree = new COstrelCmpTree(fcd, fcd->GetParent());
    SetUpTree(*tree);
    return tree;
  });
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, DataFcdCtors<COstrelCmpTableFcd>());
  SYNCID::SetCtors(SYNCID::CMPFOLDER_FCD, DataFcdCtors<COstrelCmpFolderFcd>());
  SYNCID::SetCtors(SYNCID::CMPDBMSROOT_FCD, DataFcdCtors<COstrelCmpDBMSRootFcd>());
  SYNCID::SetCtors(SYNCID::CMPTABLELS_FCD, ListFcdCtors<COstrelCmpTableLsFcd>());
  SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, DataFcdCtors<COstrelCmpQueryFcd>());
  SYNCID::SetCtors(SYNCID::CMPPROC_FCD, DataFcdCtors<COstrelCmpProcFcd>());
  SYNCID::SetCtors(SYNCID::CMPPROCLS_FCD, ListFcdCtors<COstrelCmpProcLsFcd>());
  SYNCID::SetCtors(SYNCID::CMPSEQ_FCD, DataFcdCtors<COstrelCmpSeqFcd>());
  SYNCID::SetCtors(SYNCID::CMPSEQLS_FCD, ListFcdCtors<COstrelCmpSeqLsFcd>());
}

void COstrelDataFcdKinds::Unregister() {
  for (const SYNCID* kind :
       {&SYNCID::CMPTABLE_FCD, &SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD, &SYNCID::CMPTABLELS_FCD,
        &SYNCID::CMPQUERY_FCD, &SYNCID::CMPPROC_FCD, &SYNCID::CMPPROCLS_FCD, &SYNCID::CMPSEQ_FCD,
        &SYNCID::CMPSEQLS_FCD})
    SYNCID::SetCtors(*kind, {});
  COstrelCmpObjAncFcd::SetTreeMaker(nullptr);
}

COstrelAppSchedHost::DetailFactory COstrelDataFcdKinds::MakeSchedDetail() {
  return [](NODE* node, const SYNCID&) -> IOstrelSchedDetail* {
    auto detail = std::make_unique<COstrelSchedDetail>(node);
    return detail->IsOpen() ? detail.release() : nullptr;
  };
}
