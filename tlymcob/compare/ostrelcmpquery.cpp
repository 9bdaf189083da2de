#include "tlymcob/compare/ostrelcmpquery.h"

#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/iostrelsaveassql.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpqueryfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

COstrelCmpQueryData::COstrelCmpQueryData(COstrel* owner) : COstrelCmpNodeData(owner, SYNCID::CMPQUERY_DATA) {
  for (uint32_t side : {0u, 1u}) SetDo(static_cast<int>(side), new CDOstrelCmpQueryData(this, side));
  m_pSettings = std::make_unique<COstrelCmpSettings>(&GetSettingsSubject());
  SetSettingsCmp(m_pSettings.get());
}

COstrelCmpQueryData::~COstrelCmpQueryData() {
  // The stores read the settings rows: they and their threads go first.
  WaitCountUniqueDifThreads(true);
  WaitRecompareThreads(true);
  StopRetrieveThreadsWait();
  StopAndJoinThreads();
  SetSettingsCmp(nullptr);
  for (int s : {0, 1}) SetSettingsRows(s, {});
  DestroyDataObjects();
  m_pSettings->ResetData(0);
}

CDOstrelCmpQueryData* COstrelCmpQueryData::GetDoQuery(int side) const {
  return dynamic_cast<CDOstrelCmpQueryData*>(GetDoDyn(side));
}

int32_t COstrelCmpQueryData::LayOutSides(NODE* node) {
  // The stores let go of the rows laid out before.
  ResetData(RESET_FREE);
  for (int s : {0, 1}) {
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->ClearDataObject();
    SetSettingsRows(s, {});
  }
  m_pSettings->ResetData(0);
  if (!node) {
    m_pSettings->Set(nullptr, 0);
    return 0;
  }
  // The settings comparison describes both queries and joins the settings
  // stored for the pair: the user's key, or none, and then the rows pair in
  // the order the queries return them.
  if (m_pSettings->Set(node, 0) < 0) return -1;
  if (!m_pSettings->IsRetrieved() && m_pSettings->Retrieve(node, 0) < 0) return -1;
  // A text that returns no columns (an update, say) is never run to compare.
  for (int s : {0, 1})
    if (m_pSettings->GetColumns(s).GetRowCount() == 0) {
      const std::string text = std::string("The ") + (s ? "right" : "left") + " query returns no columns";
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Resultset Description", 0, "Set", -1);
      m_pSettings->ResetData(0);
      return -1;
    }
  const uint64_t items = m_pSettings->GetItemCountBase();
  for (int s : {0, 1}) {
    std::vector<SettingsEntry> entries;
    for (uint64_t i = 0; i < items; ++i)
      if (SettingsRow* r = m_pSettings->GetRowFromItemID(s, i)) entries.emplace_back(i, r);
    SetSettingsRows(s, std::move(entries));
    if (CDOstrelCmpQueryData* d = GetDoQuery(s)) d->RecordShape(m_pSettings->GetColumns(s));
  }
  // The stores take their columns now: a retrieve thread that finds the
  // node bound goes straight to the rows.
  return SetUpSides();
}

COstrelCmpQueryFcd* COstrelCmpQueryData::GetQueryFcd() const {
  return dynamic_cast<COstrelCmpQueryFcd*>(GetParent());
}

COstrelBase* COstrelCmpQueryData::GetObjectFcd() const { return GetQueryFcd(); }

int32_t COstrelCmpQueryData::Set(NODE* node, uint32_t flags) {
  if (COstrelCmpQueryFcd* fcd = GetQueryFcd()) {
    const int32_t rc = fcd->BindFacade(node, flags);
    if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) return rc;
  }
  return BindSelf(node, flags);
}

int32_t COstrelCmpQueryData::BindSelf(NODE* node, uint32_t flags) {
  int32_t rc = COstrelCmpNodeData::Set(node, flags);
  for (int s : {0, 1}) m_nBoundRs[s] = node ? node->GetRsOid(s) : -1;
  m_pBoundFcd = node ? node->GetFcd() : nullptr;
  m_bLaidOut = false;
  if (LayOutSides(node) == 0) {
    m_bLaidOut = node != nullptr;
  } else {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to describe the queries of the pair", "Compare", 0, "Set", -1);
    rc = -1;
  }
  return rc;
}

void COstrelCmpQueryData::UnbindWhenStale(NODE* node) {
  if (!node || node != GetNode() || IsMainRunning() || IsEffectivelySet(node)) return;
  // The facade keeps the node: the retrieve binds both again.
  BindSelf(nullptr, 0);
}

bool COstrelCmpQueryData::IsFacadeSetUpRunning() const {
  const COstrelCmpQueryFcd* fcd = GetQueryFcd();
  return fcd && fcd->IsSetActive() && CQVThread::IsUIThread();
}

bool COstrelCmpQueryData::AllowRetrieve() const {
  return !IsFacadeSetUpRunning() && COstrelCmpNodeData::AllowRetrieve();
}

int32_t COstrelCmpQueryData::Retrieve(NODE* node, uint32_t flags) {
  if (IsFacadeSetUpRunning()) return -1;
  if (node && (node != GetNode() || !IsEffectivelySet(node)) && Set(node, 0) != 0) return -1;
  if (!m_bLaidOut) return -1;
  return COstrelCmpNodeData::Retrieve(node, flags);
}

int32_t COstrelCmpQueryData::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) {
  if (IsFacadeSetUpRunning()) return -1;
  UnbindWhenStale(node);
  return COstrelCmpNodeData::Retrieve(node, go, thread, flags);
}

int32_t COstrelCmpQueryData::RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                          uint32_t flags) {
  if (IsFacadeSetUpRunning()) return -1;
  UnbindWhenStale(node);
  return COstrelCmpNodeData::RetrieveSync(node, go, thread, param, flags);
}

bool COstrelCmpQueryData::IsEffectivelySet(const NODE* node) const {
  for (int s : {0, 1})
    if ((node ? node->GetRsOid(s) : -1) != m_nBoundRs[s]) return false;
  if (!node || node->GetFcd() != m_pBoundFcd || !m_bLaidOut) return false;
  for (int s : {0, 1})
    if (const CDOstrelCmpQueryData* d = GetDoQuery(s); d && d->IsDoRefreshPending()) return false;
  return true;
}

bool COstrelCmpQueryData::IsRefreshPending() const {
  if (IsActive()) return false;
  // The facade's own set-up binds this comparison on the facade's thread:
  // until it ends the pair is being bound, not stale, and a refresh of its
  // own would set the same comparison up on a second thread at once.
  if (const COstrelCmpQueryFcd* fcd = GetQueryFcd(); fcd && fcd->IsSetActive()) return false;
  const NODE* node = GetNode();
  for (int s : {0, 1})
    if ((node ? node->GetRsOid(s) : -1) != m_nBoundRs[s]) return true;
  return false;
}

const char* COstrelCmpQueryData::GetSaveAsSQLTableName(std::string& text, const SAVEAS_SQL_ANC& options) {
  text.clear();
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  const int side = static_cast<int>(options.GetID() & 1);
  if (!node || !fcd) return text.c_str();
  CQVTr* tr = fcd->AcquireConnection(side, 0);
  if (!tr) return text.c_str();
  // The query's name goes through the rule of every written identifier: a
  // name that cannot be written as one leaves the text empty.
  text = IOstrelSaveAsSQL::GetOutputColName(*tr, node->GetNameBase(side), options);
  fcd->ReleaseConnection(side, tr, 0);
  return text.c_str();
}

// ---- the facade ---------------------------------------------------------------------------------

COstrelCmpQueryFcd::COstrelCmpQueryFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpDataOnlyFcd(kind, owner) {
  for (uint32_t side : {0u, 1u}) {
    m_pQueryDo[side] = new CDOstrelCmpQueryFcd(this, side);
    SetDo(static_cast<int>(side), m_pQueryDo[side]);
  }
}

COstrelCmpQueryFcd::~COstrelCmpQueryFcd() = default;

IOstrelResultSet* COstrelCmpQueryFcd::GetResultSet(int side) const { return m_pQueryDo[side & 1]; }
