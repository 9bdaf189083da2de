/*
 * Lets a scheduler run comparisons through narrow wrappers around a detail facade.
 * COstrelSchedDetail acquires the facade for a node and makes the wrappers on demand: one for the
 * comparison tree and one for each kind of comparison asked for. The wrappers pass tasks on and
 * turn the counts into log text; for a synchronize, COstrelSchedCmp first checks what the stored
 * settings allow. The wrappers work on objects of the facade, so they must not outlive the detail
 * object that handed them out.
 */
#include "tlymcob/facade/ostrelscheddetail.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {

void ReportSchedTaskFailure(const char* text, const char* routine) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Schedule", 0, routine, -1);
}

}  // namespace

// ---- the comparison tree ---------------------------------------------------------------------------

int32_t COstrelSchedCmpTree::StartTask(CQVThread*& thread, int32_t runOid, uint32_t flags) {
  // Cleared first, here and in the two methods below, so that a task that does not start leaves no
  // old thread pointer with the caller.
  thread = nullptr;
  return m_tree.StartTask(&thread, runOid, flags);
}

int32_t COstrelSchedCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread,
                                                uint32_t flags) {
  thread = nullptr;
  return m_tree.GenerateSyncScript(data, thread, flags);
}

int32_t COstrelSchedCmpTree::Synchronize(const tagSyncFolderData& data, CQVThread*& thread, uint32_t flags) {
  thread = nullptr;
  return m_tree.Synchronize(data, thread, flags);
}

CQVMultiLog& COstrelSchedCmpTree::GetLogChain() { return m_tree; }

std::string COstrelSchedCmpTree::GetTaskCounts() {
  const int64_t items = static_cast<int64_t>(m_tree.GetAllCount());
  const int32_t complete = m_tree.GetCompleteCount(), failed = m_tree.GetErrorCount();
  std::string text = QVFormatMessage("%1!d! item(s), %2!d! complete, %3!d! failed, %4!d! with differences",
                                     {items, complete, failed, m_tree.GetHasDifferencesCount()});
  // Items with differences are not subtracted, since that count is no state of progress. With 10
  // items, 6 complete, 1 failed and 2 with differences, the text ends in "2 with differences, 3
  // not done"; at 0 the last part is left out.
  const int64_t undone = items - complete - failed;
  if (undone > 0) text += QVFormatMessage(", %1!d! not done", {undone});
  return text;
}

// ---- one comparison --------------------------------------------------------------------------------

bool COstrelSchedCmp::TakeUpdateProperties(NODE* node, SYNCITEM_DATA& sync) {
  // The pair's stored settings say what a synchronize may write toward the side.
  if (m_cmp.GetNode() != node && m_cmp.Set(node, 0) < 0) return true;  // the retrieve reports the binding
  const int side = sync.GetTargetSide() & 1;
  // Fills sync from the settings first; the loop below then sets each update type for the target
  // side and empties its pending rows, so this call has to stay ahead of it.
  m_cmp.GetEffectiveUpdateProperties(sync);
  // Nothing is compared yet: the update types are the settings' own, and
  // the rows to write are marked once the comparison has run.
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd}) {
    sync.SetUpdType(*t, m_cmp.GetEffectivePropertySyncItem(*t, side));
    sync.GetPending(*t).clear();
  }
  // False, the refusal, comes back only when delete, insert and update are all off for the side;
  // the warning in the log then names the item.
  if (sync.HasUpdType()) return true;
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  CQVMsg::Get().Log(LOGTYPE::WARNING,
                    QVFormatMessage("Synchronize %1!s! is not allowed because no update type is set to true for item",
                                    {link})
                        .c_str());
  return false;
}

// Returns what the comparison's start returns, or one of two results of its own: -1 for a
// synchronize whose index is neither 0 nor 1, and OSTREL_TASK_REFUSED when the settings permit no
// update. The index is not looked at for a plain comparison.
int32_t COstrelSchedCmp::Retrieve(NODE* node, CQVThread*& thread, const tagSchedRetrieveParm& parm, uint32_t flags) {
  thread = nullptr;
  // The comparison copies what it is given before this returns.
  std::unique_ptr<SYNCITEM_DATA> sync;
  if (parm.m_bSync) {
    if (parm.m_nIndex != 0 && parm.m_nIndex != 1) {
      ReportSchedTaskFailure("A scheduled synchronize names no side to synchronize", "Retrieve");
      return -1;
    }
    sync = std::make_unique<SYNCITEM_DATA>(SYNCDATAOP::All, SYNCITEM_DATA::SIDF_DO[parm.m_nIndex]);
    // A running comparison is handed out as it is: its own request holds.
    if (!m_cmp.IsMainRunning() && !TakeUpdateProperties(node, *sync)) return OSTREL_TASK_REFUSED;
  }
  // Without a synchronize sync is empty, and the null pointer asks for a comparison only.
  const tagRetParam param{nullptr, sync.get(), parm.m_nRunOid};
  // A table comparison has to lay out its sides from the catalogue before its thread starts, which
  // StartRetrieve does; other kinds start directly.
  if (auto* table = dynamic_cast<COstrelCmpTableData*>(&m_cmp))
    return table->StartRetrieve(node, nullptr, &thread, param, flags);
  return m_cmp.Retrieve(node, nullptr, &thread, param, flags);
}

void COstrelSchedCmp::LogTaskResults(const TASK_TYPE& task, const char* text, int32_t) {
  m_cmp.LogTaskResults(task.GetLabel(), text);
}

CQVMultiLog& COstrelSchedCmp::GetLogChain() { return m_cmp; }

std::string COstrelSchedCmp::GetTaskCounts() {
  // The argument means a side for GetRowNewCount, 0 left and 1 right, but for GetRowSameDifCount
  // it picks the count: 0 the different rows, 1 the equal ones.
  return QVFormatMessage("%1!d! row(s) only on the left, %2!d! only on the right, %3!d! different, %4!d! the same",
                         {m_cmp.GetRowNewCount(0), m_cmp.GetRowNewCount(1), m_cmp.GetRowSameDifCount(0),
                          m_cmp.GetRowSameDifCount(1)});
}

// ---- the detail object -----------------------------------------------------------------------------

COstrelSchedDetail::COstrelSchedDetail(NODE* node) {
  if (!node || !COstrelAppFcd::Exists()) return;
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  m_pItem = kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0));
  // Null when the acquired item is of another class. The item is still held in m_pItem and closed
  // by the destructor, while the methods that test m_pFcd answer -1 or null.
  m_pFcd = dynamic_cast<COstrelCmpObjAncFcd*>(m_pItem);
}

COstrelSchedDetail::~COstrelSchedDetail() {
  // The wrappers refer to the facade's comparisons and tree, so they go before Close can take the
  // facade away. Close is skipped once the application facade is gone.
  m_mapCmp.clear();
  m_pTree.reset();
  if (m_pItem && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pItem, nullptr, 0);
}

int32_t COstrelSchedDetail::SetThreadWait(NODE* node) { return m_pFcd ? m_pFcd->SetThreadWait(node, 0) : -1; }

IOstrelSchedCmpTree* COstrelSchedDetail::GetCmpTree() {
  // Made on the first call and kept. When the facade has no tree of this class nothing is stored,
  // so a later call tries again.
  if (!m_pTree && m_pFcd)
    if (auto* tree = dynamic_cast<COstrelCmpTree*>(m_pFcd->GetCmpTree()))
      m_pTree = std::make_unique<COstrelSchedCmpTree>(*tree);
  return m_pTree.get();
}

IOstrelSchedCmp* COstrelSchedDetail::GetCmpBase(const SYNCID& kind) {
  if (!m_pFcd) return nullptr;
  // The map is searched by the address of the kind and stores that address, so a caller must pass
  // a kind object that outlives this one. A repeated call with it returns the same wrapper.
  auto it = m_mapCmp.find(&kind);
  if (it != m_mapCmp.end()) return it->second.get();
  auto* cmp = dynamic_cast<COstrelCmpDyn*>(m_pFcd->GetCmpBase(kind));
  if (!cmp) return nullptr;
  return m_mapCmp.emplace(&kind, std::make_unique<COstrelSchedCmp>(*cmp)).first->second.get();
}

CQVMultiLog& COstrelSchedDetail::GetLogChain() {
  // The scheduler opens no detail object that is not open.
  return *m_pFcd;
}
