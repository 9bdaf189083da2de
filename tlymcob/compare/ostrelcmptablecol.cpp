#include "tlymcob/compare/ostrelcmptablecol.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>

#include "platform/waitable.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/facade/ostrelsvcobject.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

bool Stopping(const CQVThread* t) { return t && t->IsStopSignaled(); }

// A copy thread: its stop also cancels the defaults read it runs.
class CCopyThread : public CQVThread {
 public:
  CCopyThread(THREADPROC proc, void* param, CQVThread* parent, CDOstrelTableColDefault* defaults)
      : CQVThread(proc, param, parent, 0), m_pDefaults(defaults) {}
  void SignalStop() override {
    if (!GetSignalStop() && m_pDefaults) m_pDefaults->CancelExecute();
    CQVThread::SignalStop();
  }

 private:
  CDOstrelTableColDefault* m_pDefaults;
};

}  // namespace

// What a side's copy thread works with, in lock-step with its helper.
struct COstrelCmpTableCol::tagCopyArg {
  CDOstrelCmpTableCol* m_pTarget = nullptr;
  COstrelCmpSettings* m_pSettings = nullptr;
  CDOstrelTableColDefault* m_pDefaults = nullptr;
  CDOstrelTableAddInfo* m_pAddInfo = nullptr;
  CDOstrelTableIdentityType* m_pIdentity = nullptr;
  const COstrelTableColFacts* m_pFacts = nullptr;
  std::atomic<uint64_t>* m_pRetrieved = nullptr;
  plt::Event m_request{false, false};
  plt::Event m_done{false, false};
  int32_t m_nSeq = -1;
  NODE* m_pNode = nullptr;
  bool m_bQuit = false;
  int32_t m_nResult = 0;
};

// One helper of a many-table read: its slice and its own two stores.
struct COstrelCmpTableCol::tagHelperWork {
  COstrelCmpTableCol* m_pCmp = nullptr;
  std::unique_ptr<CDOstrelCmpTableCol> m_pDo[2];
  std::vector<tagItemInfo> m_vItems;
  bool m_bMany = true;
  std::unique_ptr<CQVThread> m_pThread;
};

COstrelCmpTableCol::COstrelCmpTableCol(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_COL, owner) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpTableCol(this, static_cast<uint32_t>(s)));
}

COstrelCmpTableCol::~COstrelCmpTableCol() { DestroyDataObjects(); }

void COstrelCmpTableCol::SetDo(int side, CDOstrelCmpTableCol* store) {
  COstrelCmpTableMetaData::SetDo(side, store);
  m_pDoCol[side & 1] = store;
}

CDOstrelCmpTableCol* COstrelCmpTableCol::GetDoCmpCol(int side) const {
  CDOstrelCmpTableCol* d = m_pDoCol[side & 1];
  return d && GetDoCmpSchObjMD(side) == d ? d : nullptr;
}

COstrelCmpSettings* COstrelCmpTableCol::GetColSettings(IOstrelCmpTableFcd* fcd) {
  COstrelCmpBase* main = fcd ? fcd->GetCmpTableMain() : nullptr;
  if (auto* source = dynamic_cast<IOstrelCmpTableColSource*>(main)) return source->GetColSettings();
  auto* data = dynamic_cast<COstrelCmpSchObjBase*>(main);
  return data ? data->GetSettingsCmp() : nullptr;
}

std::vector<tagColPair> COstrelCmpTableCol::GetRowFilterToolTipCols() const {
  std::vector<tagColPair> out;
  CDOstrelCmpTableCol* d = GetDoCmpCol(0);
  if (!d) return out;
  std::vector<int64_t> cols{d->GetColNum_column_name()};
  if (IsMany()) cols.insert(cols.end(), {d->GetColNumObjectCat(), d->GetColNumObjectSchem(), d->GetColNumObjectName()});
  for (int64_t c : cols)
    if (c >= 0) {
      const int64_t x = GetColX(0, c);
      out.emplace_back(static_cast<uint32_t>(c), x < 0 ? tagColPair::None : static_cast<uint32_t>(x));
    }
  return out;
}

int16_t COstrelCmpTableCol::GetColHelperCount(uint64_t items) const {
  COstrelFcd* fcd = GetFcd();
  int64_t k = 0;
  for (int s : {0, 1}) {
    COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(s) : nullptr;
    const CQVTr* tr = pool ? pool->GetDs() : nullptr;
    if (!tr) continue;
    const std::string driver = tr->GetDriverName();
    if (driver.size() >= 6 && strncasecmp(driver.c_str(), "myodbc", 6) == 0) {
      CQVMsg::Get().LogDiag(
          QVFormatMessage("Reducing max active to %1!d! due to driver %2!s! memory issues", {int64_t{1}, driver})
              .c_str());
      CQVMsg::Get().LogWarning(QVFormatMessage("Driver %1!s! has known issue with SQL_DESC_TYPE_NAME\nDriver may "
                                               "return incorrect type name for resultset columns",
                                               {driver})
                                   .c_str());
      k = 1;
    } else if (tr->GetDBMSType().GetGroup().Is(DBMSGroup::MySQL) && k == 0) {
      // The MySQL group's drivers hold a whole result in memory: one reader at a time.
      CQVMsg::Get().LogDiag(
          QVFormatMessage("Reducing max active to %1!d! due to driver %2!s! memory issues", {int64_t{1}, driver})
              .c_str());
      k = 1;
    }
  }
  if (k == 0) k = m_nMaxColHelpers > 0 ? m_nMaxColHelpers : MAX_ACTIVE::Medium.GetResolvedCount();
  if (fcd && fcd->IsLimitConnections() && k >= fcd->GetMaxConnections() / 2) k = fcd->GetMaxConnections() / 2;
  return static_cast<int16_t>(std::max<int64_t>(0, std::min<int64_t>(k, static_cast<int64_t>(items))));
}

void COstrelCmpTableCol::OnPreRetrieve() {
  m_bFilled = false;
  COstrelCmpTableMetaData::OnPreRetrieve();
}

int32_t COstrelCmpTableCol::FillRows() {
  if (m_bFilled) return 0;
  m_bFilled = true;
  uint64_t counts[2] = {0, 0};
  bool stopped = false;
  m_bFill = true;
  const int32_t rc = RetrieveCommon(CQVThread::GetWorkerThread(), counts, stopped);
  m_bFill = false;
  return stopped ? 4096 : rc;
}

int32_t COstrelCmpTableCol::RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped) {
  int32_t rc = COstrelCmpTableMetaData::RetrieveCommon(thread, counts, stopped);
  if (rc < 0 || !m_bFill) return rc;
  CDOstrelCmpTableCol* own[2] = {GetDoCmpCol(0), GetDoCmpCol(1)};
  if (!own[0] || !own[1]) return -1;
  for (CDOstrelCmpTableCol* d : own) {
    d->RetrievedItems() = 0;
    d->SetRetrieveItemCount(-1);
    d->ResetRows(false);
  }
  if (own[0]->GetRsOid() == -1 && own[1]->GetRsOid() == -1) return 0;
  const bool many = IsMany();
  int64_t estimate[2] = {0, 0};
  stopped = false;
  std::vector<tagItemInfo> items;
  if (!many) {
    items.push_back({GetNode(), -1});
    for (int s : {0, 1}) estimate[s] = GetNode() && !GetNode()->IsMissingSide(s) ? 1 : 0;
  } else {
    COstrelCmpSchObjBase* ls = GetCmpLs();
    const bool takeNew[2] = {IsManyNewInd(0), IsManyNewInd(1)};
    const bool takeDif = IsManyDifInd(), takeSame = IsManySameInd();
    COstrelSvcObject service(COstrelSvcObject::AUTO_CONNECTION);
    std::set<int32_t> taken[3];
    for (uint64_t id = 0; ls && id < ls->GetItemCountBase(); ++id) {
      if (Stopping(thread)) {
        stopped = true;
        break;
      }
      const bool missing[2] = {ls->IsMissingItemID(0, id), ls->IsMissingItemID(1, id)};
      const bool take = missing[0]   ? takeNew[1]
                        : missing[1] ? takeNew[0]
                        : ls->IsItemIDDif(id) ? takeDif
                                              : takeSame;
      if (!take) continue;
      NODE* node = ls->GetCmpResultNode(id);
      if (!node) continue;
      if (node->IsVirtualUninitialized()) {
        if (thread) thread->PushStopSignaledCheck(false);
        const long init = service.InitVirtualNode(node);
        if (thread) thread->PopStopSignaledCheck();
        if (init < 0) {
          std::string name;
          node->GetDisplayName(name, 0);
          CQVMsg::Get().LogError(QVFormatMessage("Failed to intialize item %1!s!", {name.c_str()}).c_str());
          continue;
        }
      }
      if (node->IsObjectIgnore() || !(IsMetadataItem(node, 0) || IsMetadataItem(node, 1))) continue;
      // A node reached twice is read once.
      const int32_t ids[3] = {static_cast<int32_t>(node->GetID()), node->GetRsOid(0), node->GetRsOid(1)};
      bool seen = false;
      for (int k = 0; k < 3; ++k) seen = seen || (ids[k] != -1 && taken[k].count(ids[k]));
      if (seen) continue;
      for (int k = 0; k < 3; ++k)
        if (ids[k] != -1) {
          taken[k].insert(ids[k]);
          break;
        }
      for (int s : {0, 1}) estimate[s] += missing[s] ? 0 : 1;
      items.push_back({node, static_cast<int32_t>(items.size())});
    }
    service.ClearTransObject();
  }
  for (int s : {0, 1}) own[s]->SetRetrieveItemCount(estimate[s]);
  if (stopped) return 4096;
  if (estimate[0] == 0 && estimate[1] == 0) return 0;
  for (int s : {0, 1})
    if (COstrelDsPoolList* pool = GetFcd() ? GetFcd()->GetDsPoolList(s) : nullptr) {
      pool->IsFunctionSupported(SQL_API_SQLPRIMARYKEYS);
      pool->IsFunctionSupported(SQL_API_SQLSTATISTICS);
    }
  COstrelFcd* fcd = GetFcd();
  if (fcd && fcd->IsLimitConnections() && fcd->GetMaxConnections() == 1) {
    CQVMsg::Get().LogError(
        "Columns comparison can not proceed due to data source connections limit. A minimum of two connections is "
        "required");
    return -1;
  }
  // The facts of all the run's tables are read by its first helper and go
  // with the run, whichever way it ends.
  m_pFactItems = many && m_bOneQueryPerSchema ? &items : nullptr;
  m_bFactsRead = false;
  struct FactsDrop {
    COstrelCmpTableCol* cmp;
    ~FactsDrop() {
      for (auto& f : cmp->m_pFacts) f.reset();
      cmp->m_pFactItems = nullptr;
    }
  } factsDrop{this};
  const int16_t g = many ? GetColHelperCount(items.size()) : 1;
  int32_t status = 0;
  if (g <= 1) {
    status = RetrieveCommonHelper(items, own, many);
  } else {
    PushStatus(BASE_STATUS::BUSY);
    const size_t n = items.size(), chunk = n / static_cast<size_t>(g);
    std::vector<std::unique_ptr<tagHelperWork>> work;
    for (size_t i = 0; i < static_cast<size_t>(g); ++i) {
      auto w = std::make_unique<tagHelperWork>();
      w->m_pCmp = this;
      for (int s : {0, 1}) w->m_pDo[s] = std::make_unique<CDOstrelCmpTableCol>(this, static_cast<uint32_t>(s));
      const size_t end = i + 1 == static_cast<size_t>(g) ? n : (i + 1) * chunk;
      w->m_vItems.assign(items.begin() + static_cast<std::ptrdiff_t>(i * chunk),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
      w->m_pThread = std::make_unique<CQVThread>(RetrieveCommonHelperProc, w.get(), thread, 0);
      if (!CreateThreadSuspend(w->m_pThread.get())) {
        CQVMsg::Get().GetLastError("Create Thread", "Failed to create retrieve columns helper thread", 0,
                                   "RetrieveCommon");
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve columns helper thread",
                                     "Create Thread", 0, "RetrieveCommon", -1);
        w->m_pThread.reset();
        for (auto& made : work) made->m_pThread->SignalStop(), made->m_pThread->Resume(), made->m_pThread->Join();
        return -1;
      }
      work.push_back(std::move(w));
    }
    for (auto& w : work) w->m_pThread->Resume();
    for (auto& w : work) w->m_pThread->Join();
    bool helperFailed = false;
    for (auto& w : work) {
      if (Stopping(thread)) {
        status = 4096;
        break;
      }
      const auto code = static_cast<int32_t>(static_cast<int16_t>(w->m_pThread->GetExitCode()));
      if (code == -1) {
        CQVMsg::Get().LogError(QVFormatMessage("Failed to retrieve columns for %1!d! items(s) due to error",
                                               {static_cast<int64_t>(w->m_vItems.size())})
                                   .c_str());
        helperFailed = true;
        continue;
      }
      if (code < 0 || (code & 0x1000)) status = code;
      for (int s : {0, 1})
        if (w->m_pDo[s]->GetBaseCount() && w->m_pDo[s]->MoveRows(own[s], 0, qvdo::None) < 0) status = -1;
    }
    // A helper that failed leaves the rows of the others: partial results
    // below, or a failure when nothing was read at all.
    if (status == 0 && helperFailed) status = -1;
  }
  if (!(status > 0 && (status & 0x1000))) {
    counts[0] = own[0]->GetBaseCount();
    counts[1] = own[1]->GetBaseCount();
    if (status < 0 && (counts[0] || counts[1])) {
      MarkPartialResults();
      status = 0;
    }
  }
  return stopped ? 4096 : status;
}

int32_t COstrelCmpTableCol::ReadFacts(const std::vector<tagItemInfo>& items, CQVTr* const conn[2],
                                      CQVThread* thread) {
  using F = COstrelTableColFacts;
  COstrelDsPoolRepository* rep = COstrelComFcd::Get() ? COstrelComFcd::Get()->GetRepositoryPool() : nullptr;
  for (int s : {0, 1}) {
    m_pFacts[s].reset();
    CDOstrelCmpTableCol* own = GetDoCmpCol(s);
    CQVTr* tr = conn[s];
    if (!own || !tr) continue;
    const bool useCat = tr->IsObjectCatSupported(), useSchem = tr->IsSchemaNameSupported();
    std::set<std::pair<std::string, std::string>> schemas;
    for (const tagItemInfo& item : items)
      if (item.m_pNode && !item.m_pNode->IsMissingSide(s)) {
        const tagSchemObject& obj = item.m_pNode->GetSchemObject(s);
        schemas.emplace(useCat ? obj.m_strCatalog : std::string(), useSchem ? obj.m_strSchema : std::string());
      }
    // The identity columns are read where describing a table reads them,
    // for the table comparison and the identity column alike.
    const bool kinds[F::KindCount] = {true, own->GetColNumAdditionalInfo() >= 0,
                                      rep && rep->HasObjectSQL(tr, OBJECTTYPE::TABLE, SQLTYPE::IdentityType), true};
    auto facts = std::make_unique<F>();
    int32_t rc = 0;
    for (const auto& [cat, schem] : schemas)
      if ((rc = facts->Read(*tr, cat, schem, kinds, thread)) != 0) break;
    if (rc == 4096 || Stopping(thread)) return 4096;
    if (!schemas.empty()) m_pFacts[s] = std::move(facts);
  }
  return 0;
}

uint32_t COstrelCmpTableCol::RetrieveCommonHelperProc(void* param) {
  auto* w = static_cast<tagHelperWork*>(param);
  CDOstrelCmpTableCol* targets[2] = {w->m_pDo[0].get(), w->m_pDo[1].get()};
  return static_cast<uint32_t>(static_cast<uint16_t>(w->m_pCmp->RetrieveCommonHelper(w->m_vItems, targets, w->m_bMany)));
}

uint32_t COstrelCmpTableCol::CopyColInfoProc(void* param) {
  auto* a = static_cast<tagCopyArg*>(param);
  CQVThread* self = CQVThread::GetWorkerThread();
  for (;;) {
    std::vector<plt::Waitable*> handles{&a->m_request};
    if (self) self->AddSignalStopHandles(handles, 8);
    const uint32_t w = plt::WaitAny(handles);
    if (w != 0 || Stopping(self)) {
      a->m_nResult = 4096;
      a->m_done.Set();
      return 4096;
    }
    if (a->m_bQuit) {
      a->m_nResult = 0;
      a->m_done.Set();
      return 0;
    }
    a->m_nResult = a->m_pSettings ? a->m_pTarget->CopyColInfo(*a->m_pSettings, *a->m_pDefaults, a->m_pAddInfo,
                                                              a->m_pIdentity, a->m_pRetrieved, a->m_nSeq, a->m_pNode,
                                                              self, a->m_pFacts)
                                  : 0;
    a->m_done.Set();
    if (a->m_nResult == 4096) return 4096;
  }
}

int32_t COstrelCmpTableCol::RetrieveCommonHelper(const std::vector<tagItemInfo>& items,
                                                 CDOstrelCmpTableCol* targets[2], bool many) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  COstrelFcd* fcd = GetFcd();
  CDOstrelCmpTableCol* own[2] = {GetDoCmpCol(0), GetDoCmpCol(1)};
  if (!fcd || !own[0] || !own[1]) return -1;
  // The table facade the tables are bound through.
  std::unique_ptr<COstrelBase> tempOwner;
  IOstrelCmpTableFcd* tableFcd = GetCmpTableFcd();
  if (many) {
    tableFcd = nullptr;
    if (m_makeTempFcd) tempOwner = m_makeTempFcd(tableFcd);
    if (!tableFcd) {
      CQVMsg::Get().LogError("Failed to create the table facade of a columns helper");
      return -1;
    }
  }
  CQVTr* tr[2] = {nullptr, nullptr};
  auto release = [&] {
    for (int s : {0, 1})
      if (tr[s]) fcd->ReleaseConnection(s, tr[s], DSPOOL::Catalog), tr[s] = nullptr;
  };
  for (int s : {0, 1}) {
    own[s]->PushStatus(DO_STATUS::CONNECTING);
    tr[s] = fcd->AcquireConnection(s, DSPOOL::Catalog);
    own[s]->PopStatus(DO_STATUS::CONNECTING);
    if (!tr[s]) {
      own[s]->PushStatus(Stopping(worker) ? DO_STATUS::EXECUTION_CANCELED : DO_STATUS::ERR);
      release();
      return -1;
    }
  }
  if (many) {
    // The first helper reads the facts of all tables; the others wait for them.
    std::lock_guard<std::mutex> lock(m_factsLock);
    if (m_pFactItems && !m_bFactsRead) {
      m_bFactsRead = true;
      if (ReadFacts(*m_pFactItems, tr, worker) == 4096) {
        for (int s : {0, 1}) own[s]->PushStatus(DO_STATUS::EXECUTION_CANCELED);
        release();
        return 4096;
      }
    }
  }
  bool useCat[2], useSchem[2];
  CDOstrelTableColDefault defaults[2];
  std::unique_ptr<CDOstrelTableAddInfo> addInfo[2];
  CDOstrelTableIdentityType identity[2];
  COstrelDsPoolRepository* rep = COstrelComFcd::Get() ? COstrelComFcd::Get()->GetRepositoryPool() : nullptr;
  bool haveIdentity[2];
  for (int s : {0, 1}) {
    useCat[s] = tr[s]->IsObjectCatSupported();
    useSchem[s] = tr[s]->IsSchemaNameSupported();
    CDOstrelCmpTableCol* t = targets[s];
    t->SetRowGrowBy(100);
    if (t == own[s]) {
      t->ReserveRows(4 * items.size());
    } else if (t->TakeAppendedColumns(*own[s]), t->SetDataObjectFrom(*own[s], 100, 4 * items.size()) != 0) {
      release();
      return -1;
    }
    if (own[s]->GetColNumAdditionalInfo() >= 0) {
      addInfo[s] = std::make_unique<CDOstrelTableAddInfo>(own[s]->GetDoAddInfo()->GetObjectType(),
                                                          own[s]->GetDoAddInfo()->GetSQLType());
      addInfo[s]->SetTransObject(tr[s]);
    }
    defaults[s].SetTransObject(tr[s]);
    haveIdentity[s] = own[s]->GetColNum_identity_type() >= 0 && rep &&
                      rep->HasObjectSQL(tr[s], OBJECTTYPE::TABLE, SQLTYPE::IdentityType);
    if (haveIdentity[s]) identity[s].SetTransObject(tr[s]);
  }
  // A helper's own table facade describes its tables, and reads their keys,
  // on the helper's two connections: helpers never wait for each other's.
  // The owning facade of a single table is shared with its views and keeps
  // taking its own.
  std::vector<CDOstrelCmpDyn*> bound;
  if (many) {
    auto* anc = dynamic_cast<COstrelCmpObjAncFcd*>(tableFcd);
    for (COstrelCmpBase* c : {tableFcd->GetCmpTableMain(), anc ? anc->GetCmpBase(SYNCID::CMPTABLE_PK) : nullptr,
                              tableFcd->GetCmpTableIndex()})
      if (auto* dyn = dynamic_cast<COstrelCmpDyn*>(c))
        for (int s : {0, 1})
          if (CDOstrelCmpDyn* d = dyn->GetDoDyn(s); d && !d->GetTransObject()) {
            d->SetTransObject(tr[s]);
            bound.push_back(d);
          }
  }
  auto unbind = [&bound] {
    for (CDOstrelCmpDyn* d : bound) d->ClearTransObject();
    bound.clear();
  };
  tagCopyArg args[2];
  std::unique_ptr<CCopyThread> copy[2];
  for (int s : {0, 1}) {
    tagCopyArg& a = args[s];
    a.m_pTarget = targets[s];
    a.m_pDefaults = &defaults[s];
    a.m_pAddInfo = addInfo[s].get();
    a.m_pRetrieved = &own[s]->RetrievedItems();
    copy[s] = std::make_unique<CCopyThread>(CopyColInfoProc, &a, worker, &defaults[s]);
    if (!CreateThreadSuspend(copy[s].get())) {
      CQVMsg::Get().GetLastError("Create Retrieve Thread", "RetrieveCommonHelper", 0, "RetrieveCommonHelper");
      if (s == 1) copy[0]->SignalStop(), copy[0]->Resume(), copy[0]->Join();
      unbind();
      release();
      return -1;
    }
  }
  for (int s : {0, 1}) {
    own[s]->PushStatus(DO_STATUS::FETCHING);
    copy[s]->AddLog(this);
    copy[s]->Resume();
  }
  bool stop = false, error = false;
  for (const tagItemInfo& item : items) {
    if (Stopping(worker)) {
      stop = true;
      break;
    }
    NODE* node = item.m_pNode;
    if (!node) continue;
    bool present[2];
    for (int s : {0, 1}) {
      present[s] = !node->IsMissingSide(s) && targets[s]->IsMetadataItem(node);
      if (!present[s]) continue;
      const tagSchemObject& obj = node->GetSchemObject(s);
      targets[s]->SetCurrentObject(useCat[s] ? obj.m_strCatalog.c_str() : nullptr,
                                   useSchem[s] ? obj.m_strSchema.c_str() : nullptr, obj.m_strName.c_str());
    }
    // A table that cannot be bound, or whose columns cannot be described
    // (said why), is left out, and the comparison tells it is.
    auto skip = [&] {
      std::string name;
      node->GetDisplayName(name, 0);
      CQVMsg::Get().LogError(QVFormatMessage("Failed to retrieve columns for %1!s!", {name.c_str()}).c_str());
      for (int s : {0, 1})
        if (present[s]) ++own[s]->RetrievedItems();
      error = true;
    };
    COstrelCmpBase* main = tableFcd->GetCmpTableMain();
    auto* source = dynamic_cast<IOstrelCmpTableColSource*>(main);
    // The identity columns and keys known for all tables: describing this
    // one reads none of them.
    for (int s : {0, 1}) {
      if (!present[s] || !source || !m_pFacts[s]) continue;
      const COstrelTableColFacts& known = *m_pFacts[s];
      const COstrelTableColFacts::tagTable* facts =
          known.Find(targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_CAT),
                     targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_SCHEM),
                     targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_NAME));
      if (known.Has(COstrelTableColFacts::Identity)) {
        std::string column;
        int16_t type = 0;
        const bool found = known.GetIdentity(facts, column, type);
        source->SetColIdentityPreset(s, found, column, type);
      }
      if (known.Has(COstrelTableColFacts::Keys)) source->SetColKeyPreset(s, known.GetPrimaryKey(facts));
    }
    if (many) {
      if (worker) worker->PushStopSignaledCheck(false);
      const int32_t bound = main ? main->Set(node, 0) : -1;
      if (worker) worker->PopStopSignaledCheck();
      if (bound < 0) {
        if (source) source->ClearColPresets();
        skip();
        continue;
      }
    }
    COstrelCmpSettings* settings = GetColSettings(tableFcd);
    if (source) source->ClearColPresets();
    if (!settings) {
      skip();
      continue;
    }
    std::vector<plt::Waitable*> done;
    for (int s : {0, 1}) {
      if (!present[s]) continue;
      tagCopyArg& a = args[s];
      a.m_pSettings = settings;
      a.m_pFacts = m_pFacts[s].get();
      const bool factIdentity = a.m_pFacts && a.m_pFacts->Has(COstrelTableColFacts::Identity);
      a.m_pIdentity = source && !factIdentity ? source->GetColIdentityType(s) : nullptr;
      // Without the data comparison's identity rows the table's are read here.
      if (!a.m_pIdentity && haveIdentity[s] && !factIdentity) {
        const std::string cat = targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_CAT),
                          schem = targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_SCHEM),
                          name = targets[s]->GetParmValue(CDOstrelCmpSchObjBase::PARM_NAME);
        identity[s].Retrieve(cat.c_str(), schem.c_str(), name.c_str());
        a.m_pIdentity = &identity[s];
      }
      a.m_nSeq = item.m_nSeq;
      a.m_pNode = item.m_nSeq >= 0 ? node : nullptr;
      a.m_request.Set();
      done.push_back(&a.m_done);
    }
    for (plt::Waitable* d : done) d->Wait();
    for (int s : {0, 1})
      if (present[s] && args[s].m_nResult == 4096) stop = true;
    if (stop) break;
  }
  for (int s : {0, 1}) {
    args[s].m_bQuit = true;
    args[s].m_request.Set();
    copy[s]->Join();
    copy[s]->RemoveLog(this);
    defaults[s].ClearTransObject();
    if (addInfo[s]) addInfo[s]->ClearTransObject();
    identity[s].ClearTransObject();
    own[s]->PopStatus(DO_STATUS::FETCHING);
    if (stop || Stopping(worker)) {
      own[s]->PushStatus(DO_STATUS::FETCH_CANCELED);
      targets[s]->ResetRows(false);
    }
    targets[s]->TrimBuf();
  }
  unbind();
  release();
  if (stop || Stopping(worker)) return 4096;
  return error ? -2 : 0;
}
