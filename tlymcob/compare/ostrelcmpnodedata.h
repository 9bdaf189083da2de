// What the data-only facades share: a main comparison bound to a workspace
// node (its two result sets, the pair's stored settings and what it inherits)
// and the facade that owns one such comparison as its main child.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/compare/ostrelnoderesultset.h"

class COstrelCmpNodeData : public COstrelCmpDyn {
 public:
  COstrelCmpNodeData(COstrel* owner, const SYNCID& kind);
  ~COstrelCmpNodeData() override;

  // Binds the node and reads the settings stored for its pair: 0, or -1
  // when they cannot be read (reported under the caption).
  int32_t Set(NODE* node, uint32_t flags) override;
  COstrelNodeResultSet* GetNodeResultSet(int side) const { return m_pRs[side & 1].get(); }

 protected:
  // What a kind of node reads beyond the settings once bound: 0 or -1.
  virtual int32_t OnBound(NODE* node) { return 0; }
  virtual const char* GetFailureText() const = 0;

 private:
  std::unique_ptr<COstrelNodeResultSet> m_pRs[2];
};

// A facade that stands for its main comparison: the main comparison is its
// first child (a table facade registers further ones after it).
template <class MAIN, class BASE = COstrelCmpObjAncFcd>
class COstrelCmpDataOnlyFcd : public BASE {
 public:
  COstrelCmpDataOnlyFcd(const SYNCID& kind, COstrel* owner) : BASE(kind, owner), m_pMain(std::make_unique<MAIN>(this)) {
    this->AddCmpBase(m_pMain.get());
  }
  ~COstrelCmpDataOnlyFcd() override {
    // The uses of the node go with the facade: a node kept by a destroyed
    // comparison would keep its root's facade, and so its connections, open.
    if (m_pMain) m_pMain->SetNode(nullptr);
    this->SetNode(nullptr);
    // The main comparison goes before the facade that lists it.
    this->ClearCmpBase();
    m_pMain.reset();
  }

  COstrelCmpBase* GetCmpMain() const override { return m_pMain.get(); }
  MAIN* GetMain() const { return m_pMain.get(); }
  IOstrelResultSet* GetResultSet(int side) const override { return m_pMain->GetNodeResultSet(side); }
  // The facade stands for its main comparison wherever the item is used:
  // a comparison tree starts it, asks whether it can go on or is busy, and
  // clears it through the facade.
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    return m_pMain->Retrieve(node, go, thread, flags);
  }
  // A synchronisation of one operation of the item runs on the main
  // comparison too: the facade's own comparison holds no result sets.
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t flags) override {
    return m_pMain->RetrieveSync(node, go, thread, param, flags);
  }
  using BASE::Retrieve;
  bool AllowContinue() const override { return m_pMain->AllowContinue(); }
  bool IsActive() const override { return BASE::IsActive() || m_pMain->IsActive(); }
  int32_t ClearComparison(uint32_t flags) override { return m_pMain->ClearComparison(flags); }
  // While the main comparison runs, the item's task and progress (the
  // tree's Task and Progress columns) are its: the facade's own comparison
  // holds no result sets and does not run.
  const char* GetStatusCaption(std::string& out) const override {
    return m_pMain->IsActive() ? m_pMain->GetStatusCaption(out) : BASE::GetStatusCaption(out);
  }
  int32_t GetPercentDone() const override {
    return m_pMain->IsActive() ? m_pMain->GetPercentDone() : BASE::GetPercentDone();
  }

  // What the main comparison tells its owner goes up as the facade's own
  // news, so that whoever watches the item (a comparison tree) hears it.
  void OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnSetFailed(Me(item), node, thread, rc);
  }
  void OnClearComparison(COstrelBase* item, NODE* node, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnClearComparison(Me(item), node, thread);
  }
  void OnClearSettings(COstrelBase* item, NODE* node, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnClearSettings(Me(item), node, thread);
  }
  void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnRetrieveNodeEnding(Me(item), thread, rc);
  }
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override {
    if (COstrel* up = this->GetParent()) up->OnCompareBegin(Me(item), node, thread, flag);
  }
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnCompareEnding(Me(item), thread, rc);
  }
  void OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnRecompareBegin(Me(item), node, thread);
  }
  void OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnRecompareEnding(Me(item), thread, rc);
  }
  void OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnRecompareColBegin(Me(item), node, thread);
  }
  void OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnRecompareColEnding(Me(item), thread, rc);
  }
  void OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                 const SAVEUPDATES_AS* saveAs) override {
    if (COstrel* up = this->GetParent()) up->OnGenerateSyncScriptBegin(Me(item), node, thread, saveAs);
  }
  void OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                  const SAVEUPDATES_AS* saveAs) override {
    if (COstrel* up = this->GetParent()) up->OnGenerateSyncScriptEnding(Me(item), thread, rc, saveAs);
  }
  void OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnSaveBegin(Me(item), node, thread);
  }
  void OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    if (COstrel* up = this->GetParent()) up->OnSaveEnding(Me(item), thread, rc);
  }
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override {
    if (COstrel* up = this->GetParent()) up->OnFirstNew(Me(item), thread, side);
  }
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnFirstDifference(Me(item), thread);
  }
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override {
    if (COstrel* up = this->GetParent()) up->OnRemoveLastNew(Me(item), thread, side);
  }
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override {
    if (COstrel* up = this->GetParent()) up->OnRemoveLastDifference(Me(item), thread);
  }
  void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    if (COstrel* up = this->GetParent()) up->OnFirstUpdate(Me(item), thread, side, type);
  }
  void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    if (COstrel* up = this->GetParent()) up->OnRemoveLastUpdate(Me(item), thread, side, type);
  }
  void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    if (COstrel* up = this->GetParent()) up->OnFirstUpdateError(Me(item), thread, side, type);
  }
  void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override {
    if (COstrel* up = this->GetParent()) up->OnClearUpdateError(Me(item), thread, side, type);
  }

  // A data-only facade scripts no object: -1.
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return -1; }
  // The facade itself, binding nothing else.
  int32_t SetFacadeOnly(NODE* node, uint32_t flags) { return BASE::Set(node, flags); }
  // The facade, its tree and its main comparison follow the node; the first failure.
  int32_t Set(NODE* node, uint32_t flags) override {
    const int32_t rc = BASE::Set(node, flags);
    const int32_t main = m_pMain->Set(node, flags);
    return rc < 0 ? rc : main;
  }

 private:
  COstrelBase* Me(COstrelBase* item) { return item == m_pMain.get() ? this : item; }
  std::unique_ptr<MAIN> m_pMain;
};
