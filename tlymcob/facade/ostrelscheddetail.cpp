#include "tlymcob/facade/ostrelscheddetail.h"

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcob/facade/ostrelcmptablefcd.h"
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

// ---- one comparison --------------------------------------------------------------------------------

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
  }
  const tagRetParam param{nullptr, sync.get(), parm.m_nRunOid};
  if (auto* table = dynamic_cast<COstrelCmpTableData*>(&m_cmp))
    return table->StartRetrieve(node, nullptr, &thread, param, flags);
  return m_cmp.Retrieve(node, nullptr, &thread, param, flags);
}

void COstrelSchedCmp::LogTaskResults(const TASK_TYPE& task, const char* text, int32_t) {
  m_cmp.LogTaskResults(task.GetLabel(), text);
}

CQVMultiLog& COstrelSchedCmp::GetLogChain() { return m_cmp; }

// ---- the detail object -----------------------------------------------------------------------------

COstrelSchedDetail::COstrelSchedDetail(NODE* node) {
  if (!node || !COstrelAppFcd::Exists()) return;
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  m_pItem = kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0));
  m_pFcd = dynamic_cast<COstrelCmpObjAncFcd*>(m_pItem);
}

COstrelSchedDetail::~COstrelSchedDetail() {
  m_mapCmp.clear();
  m_pTree.reset();
  if (m_pItem && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pItem, nullptr, 0);
}

int32_t COstrelSchedDetail::SetThreadWait(NODE* node) { return m_pFcd ? m_pFcd->SetThreadWait(node, 0) : -1; }

IOstrelSchedCmpTree* COstrelSchedDetail::GetCmpTree() {
  if (!m_pTree && m_pFcd)
    if (auto* tree = dynamic_cast<COstrelCmpTree*>(m_pFcd->GetCmpTree()))
      m_pTree = std::make_unique<COstrelSchedCmpTree>(*tree);
  return m_pTree.get();
}

IOstrelSchedCmp* COstrelSchedDetail::GetCmpBase(const SYNCID& kind) {
  if (!m_pFcd) return nullptr;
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
