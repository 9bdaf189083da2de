// The facade of one compared object or folder. It is a comparison itself
// (its main comparison is the subclass's choice) and it holds what the
// object's comparison needs around it: the child comparisons of the object,
// one per comparison kind (registered by the subclass, not owned), a
// comparison tree over the object's items (owned) and a script executor per
// side (owned). Lifecycle calls (close, stop, notify window, logs, settings)
// reach everything it holds, and changes of the inheritable comparison
// properties pass between the facade and its children.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tlymcmp/engine/cmptreeowner.h"
#include "tlymcmp/engine/ostrelcmpdbobj.h"

class COstrelExecuteScript;
class COstrelScriptAs;
class IOstrelResultSet;
class OBJECTTYPE;

class COstrelCmpObjAncFcd : public COstrelCmpDBObj, public IOstrelCmpTreeOwner {
 public:
  // StopThreads flag: leave running what the scheduler runs.
  static constexpr uint32_t STOP_SPARE_SCHEDULED = 0x4;

  // Makes the comparison tree of a new facade (the facade owns what it
  // returns); without a maker, or when it returns null, the facade has no tree.
  using TreeMaker = std::function<COstrelBase*(COstrelCmpObjAncFcd* owner)>;
  static void SetTreeMaker(TreeMaker maker);
  static TreeMaker GetTreeMaker();

  COstrelCmpObjAncFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpObjAncFcd() override;
  COstrelCmpObjAncFcd(const COstrelCmpObjAncFcd&) = delete;
  COstrelCmpObjAncFcd& operator=(const COstrelCmpObjAncFcd&) = delete;

  // ---- what the facade holds ---------------------------------------------------------------------
  COstrelCmpBase* GetCmpBase(const SYNCID& kind) const;
  COstrelBase* GetCmpTree() const { return m_pTree.get(); }
  COstrelExecuteScript* GetExecuteScript(int side) const { return m_pExecute[side & 1].get(); }
  bool IsExecuteScriptRunning(int side) const;
  bool IsExecuteScriptRunning() const { return IsExecuteScriptRunning(0) || IsExecuteScriptRunning(1); }

  // ---- the compared object -----------------------------------------------------------------------
  // Empty when the facade is not applicable or has no node.
  std::string GetObjectName(int side) const;
  std::string GetObjectSubtype(int side) const;
  const std::string& GetObjectSubtypeDescription(std::string& out, int side) const;
  virtual const OBJECTTYPE& GetDBObjectType(int side) const;
  bool GetEffectivePropertyScriptAllowUpdate(int side) const;

  // ---- what the subclass supplies ----------------------------------------------------------------
  COstrelCmpBase* GetCmpMain() const override = 0;
  // What the comparison tree asks of the facade that owns it.
  NODE* GetOwnerNode() const override { return GetNode(); }
  COstrelBase* GetOwnerItem() const override { return const_cast<COstrelCmpObjAncFcd*>(this); }
  bool IsOwnerSetActive() const override { return IsSetActive(); }
  virtual IOstrelResultSet* GetResultSet(int side) const = 0;
  virtual int32_t ScriptAsXML(COstrelScriptAs& scriptAs, uint32_t flags) = 0;

  // ---- lifecycle, passed on ----------------------------------------------------------------------
  void CloseItem() override;
  void OnAddNode(NODE* node, NodeList& nodes) override;
  void OnNodeItemChange(NODE* oldNode, NODE* newNode) override;
  void OnObjectIgnoreChange(NodeList& nodes) override;
  void OnBrowseOther() override;
  int32_t Set(NODE* node, uint32_t flags) override;
  void StopThreads() override { StopThreads(0); }
  void StopThreads(uint32_t flags) override;
  void StopThreadsWait() override;
  void ClearNotifyWindow() override;
  void AddLog(CQVLog* log) override;
  void RemoveLog(CQVLog* log) override;
  void UnregisterForNotify() override;
  // The first failure (negative) of the facade's own update or of a
  // child's, in that order; 0 when none failed.
  int32_t UpdateSettings() override;
  bool GetEffectivePropertyAllowUpdate(int side) const override;
  // A facade has no column settings of its own: -1 for both sides.
  void GetEffectiveSettingsRsOid(int32_t& rs0, int32_t& rs1) const {
    rs0 = -1;
    rs1 = -1;
  }

  // ---- inheritable properties --------------------------------------------------------------------
  bool SomeInlineInheritApplicable() const override;
  bool SomeSQLCharInheritApplicable(int side) const override;
  bool SomeUpdSQLCharInheritApplicable(int side) const override;
  bool SomeTSPrecInheritApplicable() const override;
  bool SomeUpdateInheritApplicable() const override;
  void OnInlineParentPropertyChange() override;
  void OnSQLCharRTrimParentPropertyChange(int side) override;
  void OnUpdSQLCharRTrimParentPropertyChange(int side) override;
  void OnTSPrecParentPropertyChange() override;
  void OnUpdateParentPropertyChange(uint32_t flags) override;
  void RefreshInlineProperties(COstrelBase* originator) override;
  void RefreshSQLCharRTrimProperty(int side, COstrelBase* originator) override;
  void RefreshUpdSQLCharRTrimProperty(int side, COstrelBase* originator) override;
  void RefreshTSPrecProperties(COstrelBase* originator) override;
  void RefreshUpdateProperties(COstrelBase* originator, uint32_t flags) override;

 protected:
  // Registers a child under its own kind; a kind already present keeps its child.
  void AddCmpBase(COstrelCmpBase* child);
  // Set without the comparison tree, for a facade that binds its tree at
  // a step of its own (or leaves it as it is).
  int32_t SetOwn(NODE* node, uint32_t flags);
  // Whether the scheduler runs the item now (what StopThreads spares).
  virtual bool IsScheduledActive(COstrelBase* item) const;
  // Drops every child (they are owned elsewhere), for a subclass whose
  // children go before it does.
  void ClearCmpBase() { m_mapCmp.clear(); }

 private:
  // In the order of the kinds' addresses, as every walk goes.
  using ChildMap = std::map<const SYNCID*, COstrelCmpBase*>;
  template <class F>
  void ForEachChild(F f) const {
    for (const auto& [kind, child] : m_mapCmp) f(child);
  }
  template <class P>
  bool AnyChild(P p) const {
    for (const auto& [kind, child] : m_mapCmp)
      if (p(child)) return true;
    return false;
  }
  void StopItem(COstrelBase* item, uint32_t flags);

  std::unique_ptr<COstrelExecuteScript> m_pExecute[2];
  std::unique_ptr<COstrelBase> m_pTree;
  ChildMap m_mapCmp;
};
