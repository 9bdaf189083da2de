/*
 * Binds sequence comparisons to a workspace node through two facades, one for a single pair and
 * one for a list. Each facade makes its two side data objects, then owns one comparison and
 * registers it with its base. Binding runs from the facade to the comparison and goes on only if
 * the facade neither failed nor stopped. On destruction the comparison is unbound, then its
 * registration cleared, then the object freed.
 */
#include "tlymcob/compare/ostrelcmpseq.h"

#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmplstempl.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/retrieve/dostrelcmpseq.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/schemobject.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

COstrelCmpSeqMetaData::COstrelCmpSeqMetaData(IOstrelCmpSeqFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjMetaData(fcd, kind, owner), m_pSeqFcd(fcd) {}

COstrelCmpSeqDetail::COstrelCmpSeqDetail(COstrelCmpSeqFcd* fcd, COstrel* owner)
    : COstrelCmpSeqMetaData(fcd, SYNCID::CMPSEQ_DETAIL, owner), m_pOwner(fcd) {
  // Each side's data object gets a pointer back to this detail, so they are made in the body, once
  // the base classes are complete.
  for (uint32_t side : {0u, 1u}) SetDo(static_cast<int>(side), new CDOstrelCmpSeqDetail(this, side));
}

CDOstrelCmpSeqDetail* COstrelCmpSeqDetail::GetDoCmpSeqDetail(int side) const {
  return static_cast<CDOstrelCmpSeqDetail*>(GetDoCmpSchObjMD(side));
}

int32_t COstrelCmpSeqDetail::Set(NODE* node, uint32_t flags) {
  // The facade's own binding, not its override, which would bind this again.
  if (m_pOwner) m_pOwner->BindFacade(node, flags);
  return COstrelCmpSeqMetaData::Set(node, flags);
}

COstrelCmpSeqFcd::COstrelCmpSeqFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpSchObjFcd(kind, owner) {
  for (uint32_t side : {0u, 1u}) {
    m_pSeqDo[side] = new CDOstrelCmpSeqFcd(this, side);
    SetDo(static_cast<int>(side), m_pSeqDo[side]);
  }
  m_pDetail = std::make_unique<COstrelCmpSeqDetail>(this, this);
  // The base is given a plain pointer while m_pDetail keeps ownership, so the destructor has to
  // clear the registration before it frees the detail.
  AddCmpBase(m_pDetail.get());
}

COstrelCmpSeqFcd::~COstrelCmpSeqFcd() {
  // The qualified call unbinds the detail alone. The detail's own Set would first call BindFacade
  // on this facade, which is already being destroyed.
  m_pDetail->COstrelCmpSeqMetaData::Set(nullptr, 0);
  ClearCmpBase();
  m_pDetail.reset();
}

COstrelCmpBase* COstrelCmpSeqFcd::GetCmpMain() const { return m_pDetail.get(); }

int32_t COstrelCmpSeqFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = BindFacade(node, flags);
  // Calling the detail's own Set here would bind the facade a second time, so its base version is
  // named. The caller gets the facade's result.
  if (!CQVThread::IsStopOrFail(rc)) m_pDetail->COstrelCmpSeqMetaData::Set(node, flags);
  return rc;
}

// ---- lists ------------------------------------------------------------------------------------------

COstrelCmpSeqLs::COstrelCmpSeqLs(COstrelCmpSchObjFcd* fcd, COstrel* owner)
    : COstrelCmpSchObjLs(fcd, SYNCID::CMPSEQLS_CONTENT, owner) {}

CDOstrelCmpSeqLs* COstrelCmpSeqLs::GetDoCmpSeqLs(int side) const {
  // The cast relies on the side objects of this list being of the type that LSTYPE::Do names.
  return static_cast<CDOstrelCmpSeqLs*>(GetDoCmpSchObjLs(side));
}

NODE* COstrelCmpSeqLs::AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2],
                                 bool virt, NodeSet* set) {
  // The shared insertion does the work, and the callback adjusts the node for each side it is
  // called with. The object's identity is edited in a local copy, so clearing the signature takes
  // effect only through SetSchemObject.
  return InsertListObjectNode(*this, RSTYPE::SEQ, tree, parent, after, rows, virt, set,
                              [](int s, int64_t, NODE& node) {
                                tagSchemObject o = node.GetSchemObject(s);
                                o.m_strSignature.clear();
                                node.SetSchemObject(s, o);
                                node.SetSubtype(s, {});
                              });
}

COstrelCmpSeqLsFcd::COstrelCmpSeqLsFcd(COstrel* app, const NODE* node)
    : COstrelCmpSchObjLsFcd(SYNCID::CMPSEQLS_FCD, app) {
  for (uint32_t side : {0u, 1u}) {
    m_pSeqDo[side] = new CDOstrelCmpSeqLsFcd(this, side);
    SetDo(static_cast<int>(side), m_pSeqDo[side]);
  }
  // m_pSourceUse stays null unless the list borrows the rows of the parent node's list; the use it
  // then holds is given back in the destructor.
  m_pList = MakeListCmp<LSTYPE>(this, node, app, m_pSourceUse);
  AddCmpBase(m_pList.get());
}

COstrelCmpSeqLsFcd::~COstrelCmpSeqLsFcd() {
  // Unbinding comes first, while the list, its registration and any borrowed source still exist.
  m_pList->Set(nullptr, 0);
  ClearCmpBase();
  m_pList.reset();
  // The borrowed list is let go only once the list that borrowed it is gone.
  if (m_pSourceUse && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pSourceUse, nullptr, 0);
}

int32_t COstrelCmpSeqLsFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpSchObjLsFcd::Set(node, flags);
  // The list is bound only after the facade succeeded, so after a failure or stop it keeps its
  // previous binding.
  if (!CQVThread::IsStopOrFail(rc)) m_pList->Set(node, flags);
  return rc;
}

void COstrelCmpSeqLsFcd::ResetData(uint32_t flags) {
  COstrelCmpSchObjLsFcd::ResetData(flags);
  // The list's own data: its virtual reset would come back here.
  m_pList->ResetDataOwn(flags);
}

COstrelCmpBase* COstrelCmpSeqLsFcd::GetCmpMain() const { return m_pList.get(); }
COstrelCmpBase* COstrelCmpSeqLsFcd::GetCmpSeqMain() { return m_pList.get(); }
COstrelCmpSchObjBase* COstrelCmpSeqLsFcd::GetCmpLs() { return m_pList.get(); }

void COstrelCmpSeqLsFcd::GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  // The three identity getters differ only in the template argument, which picks the column to
  // read from the list's row for this side and item.
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectCat>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpSeqLsFcd::GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectSchem>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpSeqLsFcd::GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectName>(m_pList.get(), side, itemID, buffer, size, ind);
}

CDOstrelCmpSeqLsFcd::CDOstrelCmpSeqLsFcd(COstrelCmpSeqLsFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjFcd(fcd, side), m_pSeqLsFcd(fcd) {}
