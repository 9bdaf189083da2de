/*
 * Passes the calls a facade receives on to its own base comparison, its tree if it has one, its
 * two script executors and its registered children. The tree maker is process-wide state behind a
 * mutex and is read once, while a facade is constructed. Set reaches the facade first and then the
 * tree, but not the children. Inheritable property queries and changes concern the children alone,
 * and each change goes only to children the property applies to. Stopping with a wait takes two
 * passes, first the stop for everything held, then the waits.
 */
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"

#include <mutex>
#include <utility>

#include "tlymcmp/engine/cmpschedactive.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/script/ostrelexecutescript.h"

namespace {
// A function-local static is built on first use, so a maker can be installed even during the
// static initialisation of other code.
std::mutex& TreeMakerLock() {
  static std::mutex lock;
  return lock;
}
// Hands out the slot without locking. Callers hold TreeMakerLock for as long as they use the
// reference.
COstrelCmpObjAncFcd::TreeMaker& TreeMakerSlot() {
  static COstrelCmpObjAncFcd::TreeMaker maker;
  return maker;
}
}  // namespace

// Affects only facades constructed afterwards; an existing facade keeps the tree it has, or stays
// without one.
void COstrelCmpObjAncFcd::SetTreeMaker(TreeMaker maker) {
  std::lock_guard g(TreeMakerLock());
  TreeMakerSlot() = std::move(maker);
}

COstrelCmpObjAncFcd::TreeMaker COstrelCmpObjAncFcd::GetTreeMaker() {
  std::lock_guard g(TreeMakerLock());
  // The copy is made before the guard is released, so the caller may run it without holding the
  // lock.
  return TreeMakerSlot();
}

COstrelCmpObjAncFcd::COstrelCmpObjAncFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpDBObj(kind, owner) {
  for (auto& e : m_pExecute) e = std::make_unique<COstrelExecuteScript>();
  TreeMaker maker;
  {
    // The maker is copied under the lock but called after it is released. The mutex is not
    // recursive, so a maker that called SetTreeMaker or constructed another facade would otherwise
    // block on itself.
    std::lock_guard g(TreeMakerLock());
    maker = TreeMakerSlot();
  }
  // The subclass part does not exist yet at this point, so a maker may store the owner but must
  // not call its pure virtual methods, such as GetCmpMain or GetResultSet.
  if (maker) m_pTree.reset(maker(this));
}

COstrelCmpObjAncFcd::~COstrelCmpObjAncFcd() {
  // The tree works for this facade: it ends before the facade's parts go.
  m_pTree.reset();
  for (auto& e : m_pExecute) e.reset();
  // Only the pointers are dropped. The subclass's members are already destroyed by now and the
  // children may have gone with them, so no child may be called from this destructor.
  m_mapCmp.clear();
}

// ---- what the facade holds -----------------------------------------------------------------------

void COstrelCmpObjAncFcd::AddCmpBase(COstrelCmpBase* child) {
  // The key is the address of the child's own SYNCID, which therefore has to stay valid while the
  // child is registered. A null child is ignored, so the walks need no null check.
  if (child) m_mapCmp.emplace(&child->GetSyncID(), child);
}

COstrelCmpBase* COstrelCmpObjAncFcd::GetCmpBase(const SYNCID& kind) const {
  // Matches by address, not by value: an equal SYNCID stored elsewhere finds nothing.
  auto it = m_mapCmp.find(&kind);
  return it == m_mapCmp.end() ? nullptr : it->second;
}

bool COstrelCmpObjAncFcd::IsExecuteScriptRunning(int side) const {
  const COstrelExecuteScript* e = GetExecuteScript(side);
  return e && e->IsRunning();
}

// ---- the compared object -------------------------------------------------------------------------

std::string COstrelCmpObjAncFcd::GetObjectName(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? std::string() : node->GetSchemObject(side).m_strName;
}

std::string COstrelCmpObjAncFcd::GetObjectSubtype(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? std::string() : node->GetSubtype(side);
}

const std::string& COstrelCmpObjAncFcd::GetObjectSubtypeDescription(std::string& out, int side) const {
  // Cleared first, so that a reused string does not keep the previous object's text when there is
  // no node.
  out.clear();
  NODE* node = GetNode();
  if (!IsSetNA() && node) node->GetSubtypeDescription(out, side);
  return out;
}

const OBJECTTYPE& COstrelCmpObjAncFcd::GetDBObjectType(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? OBJECTTYPE::NONE : node->GetObjectType(side, 0);
}

bool COstrelCmpObjAncFcd::GetEffectivePropertyScriptAllowUpdate(int side) const {
  const IOstrelResultSet* rs = GetResultSet(side);
  return rs && rs->GetEffectivePropertyScriptAllowUpdate();
}

bool COstrelCmpObjAncFcd::GetEffectivePropertyAllowUpdate(int side) const {
  const COstrelCmpBase* main = GetCmpMain();
  // The main comparison may be the facade itself; without the test against this, the call would
  // recurse endlessly. In that case, or without a main comparison, the base class answers.
  return main && main != this ? main->GetEffectivePropertyAllowUpdate(side)
                              : COstrelCmpDBObj::GetEffectivePropertyAllowUpdate(side);
}

// ---- lifecycle, passed on ------------------------------------------------------------------------

void COstrelCmpObjAncFcd::CloseItem() {
  if (m_pTree) m_pTree->CloseItem();
  ForEachChild([](COstrelCmpBase* c) { c->CloseItem(); });
  COstrelCmpDBObj::CloseItem();
}

void COstrelCmpObjAncFcd::OnAddNode(NODE* node, NodeList& nodes) {
  // The tree replaces the base handling here rather than adding to it; the base runs only for a
  // facade without a tree.
  if (m_pTree)
    m_pTree->OnAddNode(node, nodes);
  else
    COstrelCmpDBObj::OnAddNode(node, nodes);
}

void COstrelCmpObjAncFcd::OnNodeItemChange(NODE* oldNode, NODE* newNode) {
  if (m_pTree) m_pTree->OnNodeItemChange(oldNode, newNode);
}

void COstrelCmpObjAncFcd::OnObjectIgnoreChange(NodeList& nodes) {
  if (m_pTree)
    m_pTree->OnObjectIgnoreChange(nodes);
  else
    COstrelCmpDBObj::OnObjectIgnoreChange(nodes);
}

void COstrelCmpObjAncFcd::OnBrowseOther() {
  if (m_pTree) m_pTree->OnBrowseOther();
}

int32_t COstrelCmpObjAncFcd::Set(NODE* node, uint32_t flags) {
  // The facade is set before the tree because the tree can ask its owner for the node through
  // GetOwnerNode.
  const int32_t rc = SetOwn(node, flags);
  // The tree follows the facade's node; its own answer is its business.
  if (m_pTree) m_pTree->Set(node, flags);
  return rc;
}

int32_t COstrelCmpObjAncFcd::SetOwn(NODE* node, uint32_t flags) {
  // The result set ids below are updated whatever this returns, a failure included. With a null
  // node both sides become -1.
  const int32_t rc = COstrelCmpDBObj::Set(node, flags);
  // The facade stands for the node's pair: it applies where the node has
  // its result sets.
  for (int s : {0, 1}) SetDoRsOid(s, node ? node->GetRsOid(s) : -1);
  SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
  return rc;
}

bool COstrelCmpObjAncFcd::IsScheduledActive(COstrelBase* item) const {
  return item && cmpsched::IsActive(item->GetNode(), item->GetSyncID());
}

void COstrelCmpObjAncFcd::StopItem(COstrelBase* item, uint32_t flags) {
  if (!item) return;
  // With flags 0 nothing is spared. With STOP_SPARE_SCHEDULED an item the scheduler is running is
  // skipped whole, including whatever it holds itself.
  if ((flags & STOP_SPARE_SCHEDULED) && IsScheduledActive(item)) return;
  // A facade below this one spares what the scheduler runs in its turn.
  if (auto* cmp = dynamic_cast<COstrelCmpDyn*>(item))
    cmp->StopThreads(flags);
  else
    item->StopThreads();
}

void COstrelCmpObjAncFcd::StopThreads(uint32_t flags) {
  // Qualified on purpose: the facade's own StopThreads() calls this overload again and would never
  // end. This stop and that of the executors ignore the flags; only the tree and the children can
  // be spared.
  COstrelCmpDBObj::StopThreads();
  for (auto& e : m_pExecute)
    if (e) e->Stop(0);
  StopItem(m_pTree.get(), flags);
  ForEachChild([&](COstrelCmpBase* c) { StopItem(c, flags); });
}

void COstrelCmpObjAncFcd::StopThreadsWait() {
  // Everything is told to stop before the first wait, so the workers can wind down side by side
  // instead of one after another. Flags 0 means scheduled work is stopped too, since the waits
  // below skip nothing.
  StopThreads(0);
  ForEachChild([](COstrelCmpBase* c) { c->StopThreadsWait(); });
  for (auto& e : m_pExecute)
    if (e) e->StopThreadsWait();
  if (m_pTree) m_pTree->StopThreadsWait();
  COstrelCmpDBObj::StopThreadsWait();
}

void COstrelCmpObjAncFcd::ClearNotifyWindow() {
  COstrelCmpDBObj::ClearNotifyWindow();
  for (auto& e : m_pExecute)
    if (e) e->ClearNotifyWindow();
  if (m_pTree) m_pTree->ClearNotifyWindow();
  ForEachChild([](COstrelCmpBase* c) { c->ClearNotifyWindow(); });
}

// Reaches what is held at the time of the call; AddCmpBase does not hand earlier logs to a child
// registered later. RemoveLog walks the same parts and has to be kept in step with this.
void COstrelCmpObjAncFcd::AddLog(CQVLog* log) {
  COstrelCmpDBObj::AddLog(log);
  for (auto& e : m_pExecute)
    if (e) e->AddLog(log);
  if (m_pTree) m_pTree->AddLog(log);
  ForEachChild([log](COstrelCmpBase* c) { c->AddLog(log); });
}

void COstrelCmpObjAncFcd::RemoveLog(CQVLog* log) {
  COstrelCmpDBObj::RemoveLog(log);
  for (auto& e : m_pExecute)
    if (e) e->RemoveLog(log);
  if (m_pTree) m_pTree->RemoveLog(log);
  ForEachChild([log](COstrelCmpBase* c) { c->RemoveLog(log); });
}

void COstrelCmpObjAncFcd::UnregisterForNotify() {
  if (m_pTree && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->UnregisterForNotify(m_pTree.get());
}

int32_t COstrelCmpObjAncFcd::UpdateSettings() {
  int32_t first = COstrelCmpDBObj::UpdateSettings();
  // Positive results are folded to 0, so that 0 means no failure so far in the test below. If the
  // facade returns 2 and its children -3 and then -5, the result is -3.
  if (first >= 0) first = 0;
  // Every child still gets its turn after a failure.
  ForEachChild([&](COstrelCmpBase* c) {
    const int32_t rc = c->UpdateSettings();
    if (first == 0 && rc < 0) first = rc;
  });
  return first;
}

// ---- inheritable properties ----------------------------------------------------------------------

bool COstrelCmpObjAncFcd::SomeInlineInheritApplicable() const {
  // False when there are no children, as for the other queries of this group. The tree is not
  // asked.
  return AnyChild([](const COstrelCmpBase* c) { return c->IsInlineInheritApplicable(); });
}

bool COstrelCmpObjAncFcd::SomeSQLCharInheritApplicable(int) const {
  return AnyChild([](const COstrelCmpBase* c) { return c->IsSQLCharRTrimInheritApplicable(); });
}

bool COstrelCmpObjAncFcd::SomeUpdSQLCharInheritApplicable(int) const {
  return AnyChild([](const COstrelCmpBase* c) { return c->IsUpdSQLCharRTrimInheritApplicable(); });
}

bool COstrelCmpObjAncFcd::SomeTSPrecInheritApplicable() const {
  return AnyChild([](const COstrelCmpBase* c) { return c->IsTsPrecInheritApplicable(); });
}

bool COstrelCmpObjAncFcd::SomeUpdateInheritApplicable() const {
  return AnyChild([](const COstrelCmpBase* c) { return c->IsUpdateInheritApplicable(); });
}

namespace {
// The update property is held per side, but its change calls name no side, so a child takes part
// as soon as one side applies.
bool TakesUpdate(const COstrelCmpBase* c) { return c->IsUpdatePropertyApplicable(0) || c->IsUpdatePropertyApplicable(1); }
}  // namespace

void COstrelCmpObjAncFcd::OnInlineParentPropertyChange() {
  ForEachChild([](COstrelCmpBase* c) {
    if (c->IsInlinePropertyApplicable()) c->OnInlineParentPropertyChange();
  });
}

void COstrelCmpObjAncFcd::OnSQLCharRTrimParentPropertyChange(int side) {
  ForEachChild([side](COstrelCmpBase* c) {
    // This applicability test takes no side, unlike the one for the update variant below, which
    // can hold for one side and not the other.
    if (c->IsSQLCharRTrimPropertyApplicable()) c->OnSQLCharRTrimParentPropertyChange(side);
  });
}

void COstrelCmpObjAncFcd::OnUpdSQLCharRTrimParentPropertyChange(int side) {
  ForEachChild([side](COstrelCmpBase* c) {
    if (c->IsUpdSQLCharRTrimPropertyApplicable(side)) c->OnUpdSQLCharRTrimParentPropertyChange(side);
  });
}

void COstrelCmpObjAncFcd::OnTSPrecParentPropertyChange() {
  ForEachChild([](COstrelCmpBase* c) {
    if (c->IsTSPrecPropertyApplicable()) c->OnTSPrecParentPropertyChange();
  });
}

void COstrelCmpObjAncFcd::OnUpdateParentPropertyChange(uint32_t flags) {
  ForEachChild([flags](COstrelCmpBase* c) {
    if (TakesUpdate(c)) c->OnUpdateParentPropertyChange(flags);
  });
}

void COstrelCmpObjAncFcd::RefreshInlineProperties(COstrelBase* originator) {
  ForEachChild([originator](COstrelCmpBase* c) {
    // The originator is skipped so that its own change does not come back to it, and is passed on
    // so that a child can do the same further down. A null originator skips nobody.
    if (c != originator && c->IsInlinePropertyApplicable()) c->RefreshInlineProperties(originator);
  });
}

void COstrelCmpObjAncFcd::RefreshSQLCharRTrimProperty(int side, COstrelBase* originator) {
  ForEachChild([side, originator](COstrelCmpBase* c) {
    if (c != originator && c->IsSQLCharRTrimPropertyApplicable()) c->RefreshSQLCharRTrimProperty(side, originator);
  });
}

void COstrelCmpObjAncFcd::RefreshUpdSQLCharRTrimProperty(int side, COstrelBase* originator) {
  ForEachChild([side, originator](COstrelCmpBase* c) {
    if (c != originator && c->IsUpdSQLCharRTrimPropertyApplicable(side))
      c->RefreshUpdSQLCharRTrimProperty(side, originator);
  });
}

void COstrelCmpObjAncFcd::RefreshTSPrecProperties(COstrelBase* originator) {
  ForEachChild([originator](COstrelCmpBase* c) {
    if (c != originator && c->IsTSPrecPropertyApplicable()) c->RefreshTSPrecProperties(originator);
  });
}

void COstrelCmpObjAncFcd::RefreshUpdateProperties(COstrelBase* originator, uint32_t flags) {
  ForEachChild([originator, flags](COstrelCmpBase* c) {
    if (c != originator && TakesUpdate(c)) c->RefreshUpdateProperties(originator, flags);
  });
}
