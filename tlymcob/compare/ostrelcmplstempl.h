// The two forms of a list facade's list comparison. LSTYPE names the kind's
// list comparison (Ls), its side store (Do) and its facade (Fcd).
//
// COstrelCmpLsMain is the list of an ordinary list node: it owns its two
// side stores and fetches and compares them. COstrelCmpLsNew is the list of
// one of the node's virtual folders ("New 1", "New 2"): it fetches nothing,
// but borrows the stores and the results of the parent node's main list and
// keeps the results whose object only the folder's side has. The main list
// resets its folder lists with itself and compares them again after each of
// its own comparisons, so a folder never points at rows that are gone.
#pragma once

#include <cstdint>
#include <memory>

#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

// One part of a list item's identity (catalog, schema, name, signature) as
// a list facade hands it out: the column Col of the side's list store, for
// the item's row; NULL when the side has no store, no row or no such column.
template <int64_t (CDOstrelCmpSchObjBase::*Col)() const>
void WriteListItemIdentity(const COstrelCmpSchObjLs* ls, int side, uint64_t itemID, char* buffer, size_t size,
                           SQLLEN& ind) {
  const CDOstrelCmpSchObjLs* d = ls ? ls->GetDoCmpSchObjLs(side) : nullptr;
  WriteListItemValue(ls, side, itemID, d ? (d->*Col)() : -1, buffer, size, ind);
}

template <class LSTYPE>
class COstrelCmpLsMain : public LSTYPE::Ls {
 public:
  COstrelCmpLsMain(typename LSTYPE::Fcd* fcd, COstrel* app) : LSTYPE::Ls(fcd, app) {
    for (int s : {0, 1}) this->SetDo(s, new typename LSTYPE::Do(this, static_cast<uint32_t>(s)));
  }
  // The subtype filters are kept when the list closes.
  void CloseItem() override {
    this->SaveFilter();
    LSTYPE::Ls::CloseItem();
  }
  // The folder lists go first: their results point into these rows. (A
  // facade that resets the list's own data resets them first as well.)
  void ResetData(uint32_t flags) override {
    this->ResetNewLists(flags);
    LSTYPE::Ls::ResetData(flags);
  }
  using LSTYPE::Ls::ResetData;
  COstrelCmpSchObjLs* GetCmpLsSource() const override { return nullptr; }
  using LSTYPE::Ls::OnCompareEnding;
  using LSTYPE::Ls::OnRecompareEnding;

  // A comparison that came to its end (neither failed nor stopped)
  // refreshes the folder lists; so does a recompare.
  void OnCompareEnding(CQVThread* thread, const tagRetParam& param, int32_t rc) override {
    LSTYPE::Ls::OnCompareEnding(thread, param, rc);
    if (IsDone(rc)) this->RetrieveNewLists(false);
  }
  void OnRecompareEnding(CQVThread* thread, int32_t rc) override {
    LSTYPE::Ls::OnRecompareEnding(thread, rc);
    if (IsDone(rc)) this->RetrieveNewLists(true);
  }
  // The same for a comparison run on the calling thread.
  int32_t Retrieve(NODE* node, uint32_t flags) override {
    const int32_t rc = LSTYPE::Ls::Retrieve(node, flags);
    if (IsDone(rc)) this->RetrieveNewLists(false);
    return rc;
  }
  using LSTYPE::Ls::Retrieve;

 private:
  static bool IsDone(int32_t rc) { return rc == 0 || (rc > 0 && !(rc & CQVThread::ResultCanceled)); }
};

template <class LSTYPE>
class COstrelCmpLsNew : public LSTYPE::Ls {
 public:
  using Ls = typename LSTYPE::Ls;
  using Do = typename LSTYPE::Do;

  // The caller registers the new list with the source for the virtual id.
  COstrelCmpLsNew(typename LSTYPE::Fcd* fcd, Ls* source, int32_t virtualID, COstrel* app)
      : Ls(fcd, app), m_nVirtualID(virtualID & 1), m_pSource(source) {
    for (int s : {0, 1}) this->SetDo(s, static_cast<Do*>(source->GetDoCmpSchObjLs(s)));
  }
  ~COstrelCmpLsNew() override {
    m_pSource->ClearNewList(m_nVirtualID, this);
    this->StopRetrieveThreadsWait();
    // Lent: the source destroys them.
    for (int s : {0, 1}) this->SetDo(s, static_cast<Do*>(nullptr));
  }

  COstrelCmpSchObjLs* GetCmpLsSource() const override { return m_pSource; }
  int32_t GetVirtualID() const override { return m_nVirtualID; }

  // Bound to the folder's node; the stores stay bound to the source's, and
  // the settings are the source's.
  int32_t Set(NODE* node, uint32_t) override {
    this->SetNode(node);
    this->SetRsOid(node ? m_pSource->GetRsOid(0) : -1, node ? m_pSource->GetRsOid(1) : -1);
    return 0;
  }
  bool IsEffectivelySet(const NODE* node) const override {
    return node && node == this->GetNode() && m_pSource->GetNode();
  }

  // The source first when it has not been compared yet; then the results
  // are taken from it: nothing is fetched, and a list still compared is
  // kept as it is.
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    RetrieveSourceFirst();
    return Ls::Retrieve(node, go, thread, OwnFlags(flags));
  }
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t flags) override {
    RetrieveSourceFirst();
    return Ls::RetrieveSync(node, go, thread, param, OwnFlags(flags));
  }
  int32_t Retrieve(NODE* node, uint32_t flags) override {
    RetrieveSourceFirst();
    if ((flags & RETRIEVE::KeepRetrieved) && this->IsRetrieved()) return 0;
    return Ls::Retrieve(node, OwnFlags(flags));
  }
  using Ls::Retrieve;
  int32_t Tallymatch() override { return this->TallymatchNew(*m_pSource, m_nVirtualID); }
  uint64_t GetReserveItemCount() const override {
    const int64_t n = m_pSource->GetRowNewCount(m_nVirtualID);
    return n > 0 ? static_cast<uint64_t>(n) : 0;
  }
  // The list's own count of the side's new objects; none available.
  uint64_t GetRowCountEx(int side, uint64_t& available) const override {
    available = static_cast<uint64_t>(-1);
    const int64_t n = this->GetRowNewCount(side);
    return n > 0 ? static_cast<uint64_t>(n) : 0;
  }

  // The stores and the settings are the source's: nothing of them is
  // edited, reset or written from here.
  bool IsOneWaySharedDo() const override { return true; }
  bool AllowCpEdit() const override { return false; }
  bool IsInlinePropertyApplicable() const override { return false; }
  bool IsInlineApplicable() const override { return false; }
  bool IsTSPrecPropertyApplicable() const override { return false; }
  bool IsSQLCharRTrimPropertyApplicable() const override { return false; }
  bool IsUpdSQLCharRTrimPropertyApplicable(int) const override { return false; }
  bool IsUpdatePropertyApplicable(int) const override { return false; }
  bool IsGenScriptPropertyApplicable(int) const override { return false; }
  bool IsSharedSettingsApplicable() const override { return false; }

 private:
  static uint32_t OwnFlags(uint32_t flags) {
    // Never bound again (that would lay the borrowed stores out anew), and
    // neither side read.
    return (flags & ~RETRIEVE::Rebind) | RETRIEVE::KeepRetrieved | RETRIEVE::SkipLeft | RETRIEVE::SkipRight;
  }
  void RetrieveSourceFirst() {
    if (m_pSource->IsRetrieved() || m_pSource->IsMainRunning()) return;
    NODE* folder = this->GetNode();
    NODE* parent = folder ? folder->GetParentNode() : nullptr;
    COstrelBase* fcd = m_pSource->GetObjectFcd();
    if (parent && fcd && fcd->GetNode() != parent) fcd->SetThreadWait(parent, 0);
    NODE* node = m_pSource->GetNode();
    if (!node) return;
    CQVThread* thread = nullptr;
    // Bound afresh, as a population does: the binding lays the sides out.
    if (m_pSource->Retrieve(node, nullptr, &thread, RETRIEVE::Start | RETRIEVE::Rebind) == 0 && thread)
      thread->MsgWaitForSingleObject();
  }

  int32_t m_nVirtualID;
  Ls* m_pSource;
};

// The list comparison of a list facade for its node: for a virtual folder a
// new-objects list over the parent node's main list, registered there and
// holding one use of the parent's facade in sourceUse (to be given back
// through the application once the list is gone); else a main list. A
// folder whose parent's list cannot be had gets a main list of its own.
template <class LSTYPE>
std::unique_ptr<typename LSTYPE::Ls> MakeListCmp(typename LSTYPE::Fcd* fcd, const NODE* node, COstrel* app,
                                                 COstrelBase*& sourceUse) {
  sourceUse = nullptr;
  NODE* parent = node && node->IsVirtualFolder() ? node->GetParentNode() : nullptr;
  if (parent && COstrelAppFcd::Exists()) {
    COstrelBase* cmp = COstrelAppFcd::Get()->AcquirePopulateVirtualCmp(parent);
    if (auto* source = dynamic_cast<typename LSTYPE::Ls*>(cmp); source && source->IsMain()) {
      sourceUse = cmp;
      const int32_t side = node->GetVirtualFolderIndex() & 1;
      auto ls = std::make_unique<COstrelCmpLsNew<LSTYPE>>(fcd, source, side, app);
      source->SetNewList(side, ls.get());
      // The parent's facade follows the parent node.
      if (COstrelBase* sourceFcd = source->GetObjectFcd(); sourceFcd && sourceFcd->GetNode() != parent)
        sourceFcd->SetNodeThread(parent, 0);
      return ls;
    }
    if (cmp) COstrelAppFcd::Get()->Close(cmp, nullptr, 0);
  }
  return std::make_unique<COstrelCmpLsMain<LSTYPE>>(fcd, app);
}
