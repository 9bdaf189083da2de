#include "tlymcob/compare/ostrelcmpschobjls.h"

#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcom/facade/ostrelcomfcd.h"

COstrelCmpSchObjLs::COstrelCmpSchObjLs(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjBase(fcd, kind, owner) {}

COstrelCmpSchObjLs::~COstrelCmpSchObjLs() = default;

void COstrelCmpSchObjLs::SetDo(int side, CDOstrelCmpSchObjLs* store) {
  COstrelCmpSchObjBase::SetDo(side, store);
  m_pDoLs[side & 1] = store;
}

CDOstrelCmpSchObjLs* COstrelCmpSchObjLs::GetDoCmpSchObjLs(int side) const {
  CDOstrelCmpSchObjLs* d = m_pDoLs[side & 1];
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}

void COstrelCmpSchObjLs::SaveFilter() {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!rep) return;
  int32_t rc[2] = {1, 1};
  bool failed = false;
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    if (!d) continue;
    rc[s] = d->SaveFilter(rep);
    if (rc[s] < 0) {
      failed = true;
      break;
    }
  }
  if (failed) {
    rep->Rollback();
  } else {
    rep->Commit();
    for (int s : {0, 1})
      if (CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s); d && rc[s] == 0) d->ResetFilterUpdates();
  }
  com->ReleaseRepository(rep, DSPOOL::Whole);
}

void COstrelCmpSchObjLs::OnPreRetrieve() {
  COstrelCmpSchObjBase::OnPreRetrieve();
  SaveFilter();
}

// ---- the list's objects in the workspace tree

namespace {
// The kind of one object of a list of that kind (a table list lists tables
// and views); NONE when no kind lists objects of the list's kind.
const RSTYPE& ObjectRsType(const RSTYPE& list) {
  if (!list.IsObjectPattern()) return RSTYPE::NONE;
  for (const RSTYPE* t : RSTYPE::GetValues())
    if (t->IsObject() && t->GetObjectType().GetID() == list.GetObjectType().GetID()) return *t;
  return RSTYPE::NONE;
}
}  // namespace

bool COstrelCmpSchObjLs::MakeObjectNode(uint64_t itemID, NODE& node) const {
  NODE* list = GetNode();
  if (!list || itemID >= GetItemCountBase()) return false;
  node = NODE(NODETYPE::RESULTSET);
  node.SetNodeNoField(-2);
  node.SetVirtual(true);
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    const int64_t row = GetRowIDFromItemID(s, itemID);
    const RSTYPE& type = ObjectRsType(list->GetRsType(s));
    if (!d || row < 0 || type.Is(RSTYPE::NONE)) continue;
    auto text = [&](int64_t col) {
      std::string out;
      if (col >= 0) d->GetItemStringT(out, row, col);
      return out;
    };
    node.SetRsType(s, type);
    node.SetSchemObject(s, tagSchemObject(text(d->GetColNumObjectCat()), text(d->GetColNumObjectSchem()),
                                          text(d->GetColNumObjectName()), text(d->GetColNumObjectSig())));
    node.SetSubtype(s, text(d->GetColNumObjectSubtype()));
  }
  return node.IsSchemaObject();
}

void COstrelCmpSchObjLs::PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) {
  NODE* list = GetNode();
  if (!list || !item) return;
  for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
    NODE node;
    if (!MakeObjectNode(id, node)) continue;
    void* parent = item;
    for (int s : {0, 1})
      if (IsMissingItemID(s ^ 1, id) && folders && folders[s] && folders[s]->GetHandleItem())
        parent = folders[s]->GetHandleItem();
    node.AcquireFcd(list->GetFcd());
    NODE* own = tree.InsertObjectNode(parent, nullptr, node, set);
    node.ReleaseFcd();
    if (tagCmpResult* r = GetCmpResultW(id)) r->SetNode(own);
  }
}
