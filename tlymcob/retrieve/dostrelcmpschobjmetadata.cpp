/*
 * Reads the metadata rows of one side, either for a single object or for many items of a list
 * comparison. For many, CollectItems picks the item ids, then one catalogue query is tried for the
 * whole list, and if that does not apply or fails the items are read one by one, on this store or
 * split among helper threads. Each helper fills its own store, and the rows are moved here after
 * the threads have ended. Helpers report status, progress and failed items to the main store. A
 * failed item only makes the result partial, while a stop throws the rows away.
 */
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"

#include <cctype>
#include <algorithm>
#include <map>
#include <utility>
#include <memory>
#include <set>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelsvcobject.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// A helper of a many-object retrieve: a worker bound to its own store,
// whose stop also cancels the statement that store runs.
class CMetaDataHelperThread : public CQVThread {
 public:
  CMetaDataHelperThread(THREADPROC proc, void* param, CQVThread* parent, CDOstrelCmpSchObjMetaData* store)
      : CQVThread(proc, param, parent, 0), m_pStore(store) {}
  // The statement is cancelled only on the first stop, before the flag is set, so a repeated
  // signal does not cancel again. Without the cancel, a helper waiting in a long query would
  // notice the stop only when the query returned.
  void SignalStop() override {
    if (!GetSignalStop() && m_pStore) m_pStore->CancelExecute();
    CQVThread::SignalStop();
  }

 private:
  // Borrowed: the store is owned by the tagHelperParam that also owns this thread.
  CDOstrelCmpSchObjMetaData* m_pStore;
};

// What one helper needs for its whole run. Members are destroyed in reverse order, so the thread
// object goes before the store it points to; keep m_pThread declared after m_pDo.
struct tagHelperParam {
  IOstrelCmpSchObjFcd* m_pFcd = nullptr;
  std::unique_ptr<CDOstrelCmpSchObjMetaData> m_pDo;
  CDOstrelCmpSchObjMetaData* m_pMain = nullptr;
  std::vector<uint64_t> m_vItems;
  std::unique_ptr<CMetaDataHelperThread> m_pThread;
  // True once the suspended thread exists. Such a thread has to be resumed and joined even when
  // the run is given up.
  bool m_bCreated = false;
};

// Code that does not run on a worker thread has no worker to ask and counts as not stopping.
bool Stopping(CQVThread* worker) { return worker && worker->IsStopSignaled(); }

// The identity of an item for messages: its parts joined by ".".
std::string ItemName(const std::string& cat, const std::string& schem, const std::string& name) {
  std::string out;
  for (const std::string* p : {&cat, &schem, &name})
    if (!p->empty()) out += (out.empty() ? "" : ".") + *p;
  return out;
}

}  // namespace

CDOstrelCmpSchObjMetaData::CDOstrelCmpSchObjMetaData(COstrelCmpSchObjMetaData* cmp, uint32_t side)
    : CDOstrelCmpSchObjBase(cmp, side), m_pCmpMD(cmp) {}

CDOstrelCmpSchObjMetaData::~CDOstrelCmpSchObjMetaData() = default;

IOstrelCmpSchObjFcd* CDOstrelCmpSchObjMetaData::GetCmpSchObjFcdI() const {
  return m_pCmpMD ? m_pCmpMD->GetCmpSchObjFcdI() : nullptr;
}

bool CDOstrelCmpSchObjMetaData::IsMany() const { return m_pCmpMD && m_pCmpMD->IsMany(); }

uint64_t CDOstrelCmpSchObjMetaData::GetRetrievedCount() const {
  // For many items progress is counted in finished items, not rows; the counter is atomic because
  // helpers raise it from their threads.
  return IsMany() ? m_nRetrievedItems.load() : GetBaseCount();
}

const DO_STATUS& CDOstrelCmpSchObjMetaData::GetStatusGeneral() const {
  const DO_STATUS& s = GetStatus();
  // Items are connected, executed and fetched over and over, so these states are shown as one
  // instead of flickering between them.
  if (IsMany() && (s == DO_STATUS::FETCHING || s == DO_STATUS::CONNECTING || s == DO_STATUS::EXECUTING))
    return DO_STATUS::FETCHING;
  return s;
}

void CDOstrelCmpSchObjMetaData::ResetData(uint32_t flags) {
  m_nRetrievedItems = 0;
  CDOstrelCmpSchObjBase::ResetData(flags);
}

// The smallest of the helper setting, the facade's connection limit and the number of items. With
// a setting of 8, a limit of 4 and 3 items the result is 3; with a setting of 0 the Medium value
// takes the place of the 8.
int16_t CDOstrelCmpSchObjMetaData::GetHelperCount(uint64_t items) const {
  int64_t n = m_nMaxHelpers > 0 ? m_nMaxHelpers : MAX_ACTIVE::Medium.GetResolvedCount();
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  if (fcd && fcd->IsLimitConnections() && fcd->GetMaxConnections() > 0)
    n = std::min<int64_t>(n, fcd->GetMaxConnections());
  n = std::min<int64_t>(n, static_cast<int64_t>(items));
  return static_cast<int16_t>(std::max<int64_t>(n, 0));
}

// Returns a copy made under the lock, so the caller can walk it while helpers still add names.
std::vector<std::string> CDOstrelCmpSchObjMetaData::GetFailedItems() const {
  std::lock_guard g(m_lockFailed);
  return m_vFailed;
}

void CDOstrelCmpSchObjMetaData::AddFailedItem(std::string name) {
  std::lock_guard g(m_lockFailed);
  m_vFailed.push_back(std::move(name));
}

// ---- retrieving -------------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjMetaData::Retrieve(uint64_t& count) {
  {
    std::lock_guard g(m_lockFailed);
    // Names of an earlier retrieve must not mark this one as partial. The block ends the lock
    // before RetrieveMany, whose AddFailedItem calls take it again.
    m_vFailed.clear();
  }
  if (IsMany()) return RetrieveMany(count);
  SetObjectParms(GetObjectCat().c_str(), GetObjectSchem().c_str(), GetObjectName().c_str(),
                 GetObjectSig().c_str(), GetObjectSubtype().c_str());
  return CDOstrelCmpSchObjBase::Retrieve(count);
}

// Adds up the list's counts for the chosen groups: 3 new and 2 different items with both groups
// chosen give 5. It returns -1 when there is no list to count. Ignored and repeated items are
// still included, so CollectItems may find fewer.
int64_t CDOstrelCmpSchObjMetaData::EstimateRetrieveItemCount(bool& canceled) {
  canceled = false;
  COstrelCmpSchObjBase* ls = m_pCmpMD ? m_pCmpMD->GetCmpLs() : nullptr;
  if (!IsMany() || !ls) return -1;
  const int side = GetSideIndex();
  int64_t n = 0;
  if (m_pCmpMD->IsManyNewInd(side)) n += ls->GetRowNewCount(side);
  if (m_pCmpMD->IsManyDifInd()) n += ls->GetRowSameDifCount(0);
  if (m_pCmpMD->IsManySameInd()) n += ls->GetRowSameDifCount(1);
  return n;
}

// Returns false only when stopped. Items whose node could not be initialized are left out and
// counted in failedInits, since the caller cannot see them in the item list.
bool CDOstrelCmpSchObjMetaData::CollectItems(std::vector<uint64_t>& items, uint64_t& failedInits) {
  failedInits = 0;
  COstrelCmpSchObjBase* ls = m_pCmpMD->GetCmpLs();
  const int side = GetSideIndex();
  const bool takeNew = m_pCmpMD->IsManyNewInd(side), takeDif = m_pCmpMD->IsManyDifInd(),
             takeSame = m_pCmpMD->IsManySameInd();
  CQVThread* worker = CQVThread::GetWorkerThread();
  COstrelSvcObject service(COstrelSvcObject::AUTO_CONNECTION);
  std::set<int32_t> seen;
  bool stopped = false;
  PushStatus(DO_STATUS::BUSY);
  const uint64_t results = ls->GetItemCountBase();
  for (uint64_t id = 0; id < results; ++id) {
    if (Stopping(worker)) {
      stopped = true;
      break;
    }
    // An item missing on this side has no object to read here, so it is dropped before the groups
    // are considered.
    if (ls->IsMissingItemID(side, id)) continue;
    // The order matters: a new item follows the choice for new ones alone, and only items present
    // on both sides are divided into different and same.
    const bool take = ls->IsNewItemID(side, id) ? takeNew : ls->IsItemIDDif(id) ? takeDif : takeSame;
    if (!take) continue;
    NODE* node = ls->GetCmpResultNode(id);
    if (!node) continue;
    if (node->IsVirtualUninitialized()) {
      PushStatus(DO_STATUS::Initializing);
      // The stop check is overridden just for the initialization and restored right after it. The
      // loop looks for a stop itself before the next item.
      if (worker) worker->PushStopSignaledCheck(false);
      const long rc = service.InitVirtualNode(node);
      if (worker) worker->PopStopSignaledCheck();
      PopStatus(DO_STATUS::Initializing);
      // The remaining items go on; this one is named for the partial result warning.
      if (rc < 0) {
        std::string name;
        node->GetDisplayName(name, 0);
        CQVMsg::Get().LogError(QVFormatMessage("Failed to intialize item %1!s!", {name.c_str()}).c_str());
        AddFailedItem(name);
        ++failedInits;
        continue;
      }
    }
    if (node->IsObjectIgnore() || !IsMetadataItem(node)) continue;
    // An object listed twice (one result set) is read once.
    if (seen.insert(node->GetRsOid(side)).second) items.push_back(id);
  }
  service.ClearTransObject();
  PopStatus(DO_STATUS::BUSY);
  return !stopped;
}

// Runs the whole retrieve for many items. Zero with no rows is a normal outcome, when there is no
// result set or nothing was chosen; failed items turn up as a warning and not in the return value.
int32_t CDOstrelCmpSchObjMetaData::RetrieveMany(uint64_t& count) {
  count = 0;
  m_nRetrievedItems = 0;
  // The total stays unknown until the items have been collected.
  SetRetrieveItemCount(-1);
  ResetRows();
  if (GetRsOid() == -1) return 0;
  const int32_t common = m_pCmpMD->GetRetrieveCommonResult();
  // The list the items come from could not be read: nothing can be.
  if (common < 0) {
    PushStatus(DO_STATUS::ERR);
    return -1;
  }
  if (common & CQVThread::ResultCanceled) return RetrieveStopped();
  bool canceled = false;
  const int64_t estimate = EstimateRetrieveItemCount(canceled);
  if (canceled) return RetrieveStopped();
  if (estimate == 0) return 0;
  std::vector<uint64_t> items;
  uint64_t failedInits = 0;
  if (!CollectItems(items, failedInits)) return RetrieveStopped();
  SetRetrieveItemCount(static_cast<int64_t>(items.size()));
  int32_t rc = 0;
  bool done = false;
  m_bReadByCatalogueQuery = false;
  if (!items.empty()) rc = RetrieveByCatalogueQuery(items, done);
  // Not done with a result of 0 means that the single query did not apply or was given up, so the
  // items are still to be read.
  if (!items.empty() && !done && rc == 0) {
    const int16_t helpers = GetHelperCount(items.size());
    // With one helper or fewer the current thread reads into this store, which saves the thread
    // and the moving of rows.
    rc = helpers <= 1 ? RetrieveHelper(items, this, GetCmpSchObjFcdI()) : RunHelpers(items, helpers);
  }
  if (rc == RETRIEVE_STOPPED || Stopping(CQVThread::GetWorkerThread())) {
    // Rows of a stopped retrieve are incomplete and are not shown.
    ResetRows();
    PushStatus(DO_STATUS::EXECUTION_CANCELED);
    return RETRIEVE_STOPPED;
  }
  if (QVSqlFailed(rc)) {
    PushStatus(DO_STATUS::ERR);
    // A failing code that is not negative is turned into -1, so callers can rely on the sign.
    return rc < 0 ? rc : -1;
  }
  const std::vector<std::string> failed = GetFailedItems();
  if (!failed.empty()) {
    // The rows read stand; the comparison says what is missing from them.
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + n;
    // The total adds the items that never reached the list: 10 collected items, 2 failed
    // initializations and 1 failed read are reported as 3 of 12.
    CQVMsg::Get().LogWarning(QVFormatMessage("Partial results: the metadata of %1!d! of %2!d! items could not be retrieved: %3!s!",
                                             {static_cast<int64_t>(failed.size()),
                                              static_cast<int64_t>(items.size() + failedInits), names.c_str()})
                                 .c_str());
    m_pCmpMD->MarkPartialResults();
  }
  count = GetBaseCount();
  if (items.empty()) {
    ClearStatus();
    return 0;
  }
  return OnRetrieve(count, 0);
}

// Needs at least one helper, as the item count is divided by it. All threads are made suspended
// before the first one runs, so a failed creation can be undone without any item having been read.
int32_t CDOstrelCmpSchObjMetaData::RunHelpers(const std::vector<uint64_t>& items, int16_t helpers) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  const size_t n = items.size(), h = static_cast<size_t>(helpers), chunk = n / h;
  std::vector<std::unique_ptr<tagHelperParam>> params;
  bool created = true;
  for (size_t i = 0; i < h && created; ++i) {
    // Allocated on its own because the thread keeps its address; growing the vector moves only the
    // pointers.
    auto p = std::make_unique<tagHelperParam>();
    p->m_pFcd = GetCmpSchObjFcdI();
    p->m_pMain = this;
    p->m_pDo.reset(CreateTempDo());
    // The last helper takes the remainder: 10 items for 3 helpers give chunks of 3, read as items
    // 0 to 2, 3 to 5 and 6 to 9.
    const size_t end = i + 1 == h ? n : (i + 1) * chunk;
    p->m_vItems.assign(items.begin() + static_cast<std::ptrdiff_t>(i * chunk),
                       items.begin() + static_cast<std::ptrdiff_t>(end));
    if (p->m_pDo) {
      p->m_pThread = std::make_unique<CMetaDataHelperThread>(RetrieveHelperProc, p.get(), worker, p->m_pDo.get());
      p->m_bCreated = CreateThreadSuspend(p->m_pThread.get());
    }
    if (!p->m_bCreated) {
      created = false;
      CQVMsg::Get().GetLastError("Create Thread", "Failed to create retrieve metadata helper thread", 0, "Retrieve");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve metadata helper thread", "Create Thread",
                                   0, "Retrieve", -1);
    }
    // The entry whose creation failed is kept too; the clean-up passes over it because m_bCreated
    // is false.
    params.push_back(std::move(p));
  }
  if (!created) {
    // Threads made before the failed one never ran: resume them into a stop.
    for (auto& p : params)
      if (p->m_bCreated) p->m_pThread->SignalStop(), p->m_pThread->Resume(), p->m_pThread->Join();
    return -1;
  }
  for (auto& p : params) p->m_pThread->AddLog(GetLog());
  for (auto& p : params) p->m_pThread->Resume();
  // Every helper has ended before the first store is read, so the moving below needs no lock on
  // the rows.
  for (auto& p : params) p->m_pThread->Join();
  for (auto& p : params) p->m_pThread->RemoveLog(GetLog());
  int32_t rc = 0;
  // Stores are taken in the order of the chunks, so the rows follow the item order whichever
  // thread finished first.
  for (auto& p : params) {
    if (Stopping(worker)) return RETRIEVE_STOPPED;
    const int16_t code = static_cast<int16_t>(p->m_pThread->GetExitCode());
    if (code == RETRIEVE_STOPPED) return RETRIEVE_STOPPED;
    if (QVSqlFailed(code)) {
      rc = code;
      break;
    }
    if (p->m_pDo->GetBaseCount() && TakeHelperRows(*p->m_pDo) < 0) {
      rc = -1;
      break;
    }
  }
  return rc;
}

int32_t CDOstrelCmpSchObjMetaData::TakeHelperRows(CDOstrelCmpSchObjMetaData& helper) {
  return helper.MoveRows(this, 0, qvdo::None) < 0 ? -1 : 0;
}

uint32_t CDOstrelCmpSchObjMetaData::RetrieveHelperProc(void* param) {
  auto* p = static_cast<tagHelperParam*>(param);
  const std::vector<uint64_t> items = p->m_vItems;
  // The result travels through the unsigned exit code in 16 bits: -1 becomes 65535, and RunHelpers
  // casts it back to -1. Results of RetrieveHelper must therefore fit into 16 bits.
  return static_cast<uint32_t>(static_cast<uint16_t>(p->m_pDo->RetrieveHelper(items, p->m_pMain, p->m_pFcd)));
}

// Runs on the main store itself or on a helper's store in its own thread. Rows go into this store,
// while status, progress and failed items go to main. It returns 0 even if single items failed.
int32_t CDOstrelCmpSchObjMetaData::RetrieveHelper(const std::vector<uint64_t>& items, CDOstrelCmpSchObjMetaData* main,
                                                  IOstrelCmpSchObjFcd* fcdI) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  const int side = GetSideIndex();
  SetRowGrowBy(100);
  if (main != this) {
    // A helper's store is new and takes its layout from the main store. Both cases make room for
    // four rows per item, so 25 items reserve 100 rows.
    if (SetDataObjectFrom(*main, 100, 4 * items.size()) != 0) return -1;
  } else {
    ReserveRows(4 * items.size());
  }
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  COstrelCmpSchObjBase* ls = m_pCmpMD ? m_pCmpMD->GetCmpLs() : nullptr;
  if (!fcd || !fcdI || !ls) return -1;
  main->PushStatus(DO_STATUS::CONNECTING);
  CQVTr* tr = fcd->AcquireConnection(side, DSPOOL::Catalog);
  main->PopStatus(DO_STATUS::CONNECTING);
  if (!tr) {
    // A connection refused because of a stop is not reported as an error.
    if (Stopping(worker)) return RETRIEVE_STOPPED;
    main->PushStatus(DO_STATUS::ERR);
    return -1;
  }
  main->PushStatus(DO_STATUS::FETCHING);
  SetTransObject(tr);
  const bool useCat = tr->IsObjectCatSupported(), useSchem = tr->IsSchemaNameSupported();
  bool canceled = false;
  for (uint64_t id : items) {
    if (Stopping(worker)) {
      canceled = true;
      break;
    }
    SetItemParms(fcdI, side, id, useCat, useSchem);
    fcdI->GetObjectSigFromID(side, id, GetParmBuffer(PARM_SIG), GetParmSize(PARM_SIG), GetParmInd(PARM_SIG));
    fcdI->GetObjectSubtypeFromID(side, id, GetParmBuffer(PARM_SUBTYPE), GetParmSize(PARM_SUBTYPE),
                                 GetParmInd(PARM_SUBTYPE));
    int16_t rc = Execute(TDOstrelCmpDyn::SelectID, canceled);
    if (canceled) {
      if (CQVSQLStmt* stmt = GetStmt(TDOstrelCmpDyn::SelectID)) stmt->SQLFreeStmt(SQL_CLOSE);
      break;
    }
    uint64_t kept = 0;
    if (QVSqlOk(rc)) {
      tagFetchRowsParam fetch;
      // Each row fetched for this item is tagged with the item's result node, which ties the row
      // to its object once rows of many items lie in one store.
      fetch.m_pRowTag = ls->GetCmpResultNode(id);
      const int16_t frc = FetchAll(kept, canceled, fetch, 0x1);
      if (canceled) break;
      // No data is the normal end of a fetch, so an item without rows counts as read.
      if (frc == SQL_NO_DATA || QVSqlOk(frc)) {
        bool stopped = false;
        OnRetrieveEnding(kept, rc, stopped);
        if (stopped) {
          canceled = true;
          break;
        }
        // Raised on the main store, which adds up the progress of all helpers.
        ++main->m_nRetrievedItems;
        continue;
      }
      rc = frc;
    }
    // This item has no rows; the others go on, and the comparison says so.
    InvalidateStmt(TDOstrelCmpDyn::SelectID);
    const std::string name = ItemName(GetParmValue(PARM_CAT), GetParmValue(PARM_SCHEM), GetParmValue(PARM_NAME));
    main->AddFailedItem(name);
  }
  // Stopped and finished loops both come through here. The statement and the transaction object
  // are let go before the connection returns to the facade.
  main->PopStatus(DO_STATUS::FETCHING);
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  ClearTransObject();
  fcd->ReleaseConnection(side, tr, DSPOOL::Catalog);
  if (canceled || Stopping(worker)) {
    // A helper only announces the cancelling, since others may still be running; RetrieveMany sets
    // the final state after they have been joined.
    main->PushStatus(main == this ? DO_STATUS::EXECUTION_CANCELED : DO_STATUS::CANCELING_EXECUTION);
    ResetRows();
    return RETRIEVE_STOPPED;
  }
  TrimBuf();
  return 0;
}

// Writes the item's names straight into the bound parameter buffers. A part the connection does
// not support is set to null, so no value of an earlier item stays behind.
void CDOstrelCmpSchObjMetaData::SetItemParms(IOstrelCmpSchObjFcd* fcdI, int side, uint64_t id, bool useCat,
                                             bool useSchem) {
  if (useCat)
    fcdI->GetObjectCatFromID(side, id, GetParmBuffer(PARM_CAT), GetParmSize(PARM_CAT), GetParmInd(PARM_CAT));
  else
    SetObjectParm(PARM_CAT, nullptr);
  if (useSchem)
    fcdI->GetObjectSchemFromID(side, id, GetParmBuffer(PARM_SCHEM), GetParmSize(PARM_SCHEM), GetParmInd(PARM_SCHEM));
  else
    SetObjectParm(PARM_SCHEM, nullptr);
  fcdI->GetObjectNameFromID(side, id, GetParmBuffer(PARM_NAME), GetParmSize(PARM_NAME), GetParmInd(PARM_NAME));
}

// Tries to read the whole list with one query. A result of 0 with done false sends the caller to
// the reading per item, and this covers a failed query as well; only a stop is returned as a
// result of its own.
int32_t CDOstrelCmpSchObjMetaData::RetrieveByCatalogueQuery(const std::vector<uint64_t>& items, bool& done) {
  done = false;
  CQVThread* worker = CQVThread::GetWorkerThread();
  const int side = GetSideIndex();
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  IOstrelCmpSchObjFcd* fcdI = GetCmpSchObjFcdI();
  COstrelCmpSchObjBase* ls = m_pCmpMD ? m_pCmpMD->GetCmpLs() : nullptr;
  if (!m_bCatalogueQueryOn || !fcd || !fcdI || !ls) return 0;
  PushStatus(DO_STATUS::CONNECTING);
  CQVTr* tr = fcd->AcquireConnection(side, DSPOOL::Catalog);
  PopStatus(DO_STATUS::CONNECTING);
  // Without a connection the call per table says what failed.
  if (!tr) return 0;
  auto release = [&] { fcd->ReleaseConnection(side, tr, DSPOOL::Catalog); };
  if (!HasCatalogueQuery(tr)) {
    release();
    return 0;
  }
  const bool useCat = tr->IsObjectCatSupported(), useSchem = tr->IsSchemaNameSupported();
  // The item tables by schema and name; one query reads one catalog and schema.
  std::map<std::pair<std::string, std::string>, NODE*> tables;
  std::string cat, schem;
  for (size_t i = 0; i < items.size(); ++i) {
    const uint64_t id = items[i];
    SetItemParms(fcdI, side, id, useCat, useSchem);
    const std::string c = GetParmValue(PARM_CAT), sc = GetParmValue(PARM_SCHEM);
    // The first item sets the catalog and schema. A single item from elsewhere, such as schema B
    // after schema A, gives up the attempt before anything has been executed.
    if (i == 0) {
      cat = c;
      schem = sc;
    } else if (c != cat || sc != schem) {
      release();
      return 0;
    }
    // If a schema and name occur twice, emplace keeps the node of the first item.
    tables.emplace(std::make_pair(sc, GetParmValue(PARM_NAME)), ls->GetCmpResultNode(id));
  }
  SetObjectParm(PARM_CAT, cat.empty() ? nullptr : cat.c_str());
  SetObjectParm(PARM_SCHEM, schem.empty() ? nullptr : schem.c_str());
  // Name and signature stay open, as the query is not meant for a single table; the filter below
  // picks the wanted ones.
  SetObjectParm(PARM_NAME, nullptr);
  SetObjectParm(PARM_SIG, nullptr);
  SetRowGrowBy(100);
  ReserveRows(4 * items.size());
  SetTransObject(tr);
  // Only the rows of item tables are kept, each tagged with its item's node.
  const FetchFilter before = GetFetchRowFilter(TDOstrelCmpDyn::SelectID);
  // The filter refers to local variables, so it must be taken out again before this method
  // returns. A filter set earlier still has its say on the rows of item tables.
  SetFetchRowFilter(TDOstrelCmpDyn::SelectID, [&](const RowT* row, void* context) {
    std::pair<std::string, std::string> table;
    GetCatalogueQueryTable(row, table.first, table.second);
    return tables.count(table) != 0 && (!before || before(row, context));
  });
  PushStatus(DO_STATUS::FETCHING);
  // Set only while the query is executed and fetched, and cleared before the per-item reading can
  // start.
  m_bCatalogueQueryRunning = true;
  bool canceled = false;
  int16_t rc = Execute(TDOstrelCmpDyn::SelectID, canceled);
  uint64_t kept = 0;
  if (!canceled && QVSqlOk(rc)) {
    tagFetchRowsParam fetch;
    const int16_t frc = FetchAll(kept, canceled, fetch, 0x1);
    if (frc != SQL_NO_DATA && QVSqlFailed(frc)) rc = frc;
  }
  m_bCatalogueQueryRunning = false;
  SetFetchRowFilter(TDOstrelCmpDyn::SelectID, before);
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  if (!canceled && QVSqlOk(rc)) {
    // The rows come from many tables, so one row tag for the whole fetch would not do; each row
    // looks up its node by its own schema and table name.
    for (uint64_t i = 0; i < GetBaseCount(); ++i) {
      RowT* row = GetRowFromIDChecked(static_cast<int64_t>(GetRowID(i)));
      if (!row) continue;
      std::pair<std::string, std::string> table;
      GetCatalogueQueryTable(row, table.first, table.second);
      auto it = tables.find(table);
      if (it != tables.end()) GetRowCtrl(row)->m_pTag = it->second;
    }
    bool stopped = false;
    // Called once for the whole list, where the reading per item calls it after each item.
    OnRetrieveEnding(kept, rc, stopped);
    canceled = canceled || stopped;
  }
  PopStatus(DO_STATUS::FETCHING);
  ClearTransObject();
  release();
  if (canceled || Stopping(worker)) {
    ResetRows();
    return RETRIEVE_STOPPED;
  }
  if (QVSqlFailed(rc)) {
    // The query of the list failed: each table is read on its own.
    ResetRows();
    std::string kind = GetObjectType().GetListLabel();
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CQVMsg::Get().LogWarning(QVFormatMessage("Failed to read the %1!s! of the tables of %2!s! with one query; they "
                                             "are read one table at a time",
                                             {kind, schem.empty() ? cat : schem})
                                 .c_str());
    return 0;
  }
  // There is no progress per item with one query, so the items are counted together at its end.
  m_nRetrievedItems = items.size();
  m_bReadByCatalogueQuery = true;
  done = true;
  TrimBuf();
  return 0;
}

// ---- the objects of the rows ------------------------------------------------------------------------

const char* CDOstrelCmpSchObjMetaData::ItemText(std::string& text, uint64_t itemID, int64_t col, size_t limit) const {
  // The text stays empty when the item has no row on this side or the result set lacks the column.
  // The returned pointer belongs to text and lasts only as long as text is unchanged.
  text.clear();
  const COstrelCmpDyn* cmp = GetCmpDyn();
  const int64_t rowID = cmp ? cmp->GetRowIDFromItemID(GetSideIndex(), itemID) : -1;
  if (rowID < 0 || col < 0) return text.c_str();
  const char* v = GetItemString(rowID, col);
  text = v ? v : "";
  // Longer values are cut; the callers pass the buffer size less one, which leaves room for a
  // terminator.
  if (text.size() > limit) text.resize(limit);
  return text.c_str();
}

const char* CDOstrelCmpSchObjMetaData::GetObjectCatFromID(std::string& text, uint64_t itemID) const {
  // A single comparison has one object for all its rows; with many, each row names its own object
  // in its columns.
  if (!IsMany()) return CDOstrelCmpSchObjBase::GetObjectCatFromID(text, itemID);
  return ItemText(text, itemID, GetColNumObjectCat(), CAT_SIZE - 1);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectSchemFromID(std::string& text, uint64_t itemID) const {
  if (!IsMany()) return CDOstrelCmpSchObjBase::GetObjectSchemFromID(text, itemID);
  return ItemText(text, itemID, GetColNumObjectSchem(), SCHEM_SIZE - 1);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectNameFromID(std::string& text, uint64_t itemID) const {
  if (!IsMany()) return CDOstrelCmpSchObjBase::GetObjectNameFromID(text, itemID);
  return ItemText(text, itemID, GetColNumObjectName(), NAME_SIZE - 1);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectCat(std::string& text, uint64_t item) const {
  // The caller passes a position, while the FromID methods want an item id, so the comparison
  // translates it. Without a comparison the number is used as it is.
  return GetObjectCatFromID(text, GetCmpDyn() ? GetCmpDyn()->GetItemID(item) : item);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectSchem(std::string& text, uint64_t item) const {
  return GetObjectSchemFromID(text, GetCmpDyn() ? GetCmpDyn()->GetItemID(item) : item);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectName(std::string& text, uint64_t item) const {
  return GetObjectNameFromID(text, GetCmpDyn() ? GetCmpDyn()->GetItemID(item) : item);
}
const char* CDOstrelCmpSchObjMetaData::GetObjectSig(std::string& text, uint64_t item) const {
  if (!IsMany()) return CDOstrelCmpSchObjBase::GetObjectSig(text, item);
  return ItemText(text, GetCmpDyn() ? GetCmpDyn()->GetItemID(item) : item, GetColNumObjectSig(), SIG_SIZE - 1);
}

void CDOstrelCmpSchObjMetaData::SetValueMaps2(COstrelDsPoolList* pool, const OBJECTTYPE& kind, const SQLTYPE& sqlType,
                                              int64_t column) {
  // Flags may arrive as decimal text with a trailing point, so "1" and "1." both show as enabled.
  // A column of -1 means there is no such column to map.
  if (column != -1)
    SetValueMap(column, std::map<std::string, std::string>{
                            {"0", "disabled"}, {"0.", "disabled"}, {"1", "enabled"}, {"1.", "enabled"}});
  // With a pool given, its connection is used; otherwise the one this store is set to.
  CQVTr* tr = pool ? pool->GetDs() : GetTrans();
  SetValueMaps(tr, kind, sqlType);
}
