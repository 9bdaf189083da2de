// What the data-only facades share: a main comparison bound to a workspace
// node (its two result sets, the pair's stored settings and what it inherits)
// and the facade that owns one such comparison as its main child.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/facade/ostrelnoderesultset.h"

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

// A facade whose main comparison is its only child.
template <class MAIN>
class COstrelCmpDataOnlyFcd : public COstrelCmpObjAncFcd {
 public:
  COstrelCmpDataOnlyFcd(const SYNCID& kind, COstrel* owner)
      : COstrelCmpObjAncFcd(kind, owner), m_pMain(std::make_unique<MAIN>(this)) {
    AddCmpBase(m_pMain.get());
  }
  ~COstrelCmpDataOnlyFcd() override {
    // The main comparison goes before the facade that lists it.
    ClearCmpBase();
    m_pMain.reset();
  }

  COstrelCmpBase* GetCmpMain() const override { return m_pMain.get(); }
  MAIN* GetMain() const { return m_pMain.get(); }
  IOstrelResultSet* GetResultSet(int side) const override { return m_pMain->GetNodeResultSet(side); }
  // A data-only facade scripts no object: -1.
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return -1; }
  // What the main comparison's threads tell their owner reaches the
  // application as the facade's own: the comparison tree that holds the
  // facade as an item follows the item's progress.
  void OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) override {
    Up(item, [&](COstrel* up) { up->OnSetFailed(this, node, thread, rc); });
  }
  void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    Up(item, [&](COstrel* up) { up->OnRetrieveNodeEnding(this, thread, rc); });
  }
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override {
    Up(item, [&](COstrel* up) { up->OnCompareBegin(this, node, thread, flag); });
  }
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    Up(item, [&](COstrel* up) { up->OnCompareEnding(this, thread, rc); });
  }
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override {
    Up(item, [&](COstrel* up) { up->OnFirstNew(this, thread, side); });
  }
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override {
    Up(item, [&](COstrel* up) { up->OnFirstDifference(this, thread); });
  }
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override {
    Up(item, [&](COstrel* up) { up->OnRemoveLastNew(this, thread, side); });
  }
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override {
    Up(item, [&](COstrel* up) { up->OnRemoveLastDifference(this, thread); });
  }
  // The facade, its tree and its main comparison follow the node; the first failure.
  int32_t Set(NODE* node, uint32_t flags) override {
    const int32_t rc = COstrelCmpObjAncFcd::Set(node, flags);
    const int32_t main = m_pMain->Set(node, flags);
    return rc < 0 ? rc : main;
  }

 private:
  template <class F>
  void Up(COstrelBase* item, F call) {
    if (item == m_pMain.get())
      if (COstrel* up = GetParent()) call(up);
  }

  std::unique_ptr<MAIN> m_pMain;
};
