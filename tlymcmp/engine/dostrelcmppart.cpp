// A side read in parts at once: the side store reads the first part on the
// retrieve's connection while a part store reads each other part on a
// connection of its own, on a thread of its own; the parts' rows then join
// the side store's in their order. See CDOstrelCmpDyn's split read for the
// rules.
#include "tlymcmp/engine/dostrelcmppart.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpsplitselect.h"
#include "tlymcmp/engine/cmpsplitsql.h"
#include "tlymcmp/engine/cmpsidethread.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Below this many rows a second connection and thread cost more than they save.
std::atomic<uint64_t> g_splitReadRows{200000};
// The parts a side is read in; 0: by the machine's processors.
std::atomic<size_t> g_splitParts{0};
// Parts a side is read in at most, and the processors each part asks for:
// both sides read at once, and the join, the window and the drivers' own
// threads need processors too.
constexpr size_t kMaxSplitParts = 4;
constexpr unsigned kProcessorsPerPart = 4;
// psqlODBC puts each number it hands over as text (float, numeric) through
// localeconv. With the C library's, which rewrites one static record at
// every call, the threads of a PostgreSQL side read in parts took that
// record's cache line from each other: measured on fifteen processors, a
// third part cut the comparison's time by an eighth and raised its
// processor time by 4-7 %, where a second cost next to nothing beyond the
// plain read. The program's own localeconv (platform/localeconv.cpp) keeps
// a record per thread since; the bound stays as measured.
constexpr size_t kPostgresSplitParts = 2;

std::mutex g_hookLock;
std::function<void(int)> g_splitHook;

constexpr unsigned long kPartFlags = DSPOOL::Whole | DSPOOL::AutoCommit;

// What the side store's thread and a part's thread tell each other.
class SplitSync {
 public:
  enum class Ready { Yes, Failed, Stopped };
  // The part has its connections and the first mark (or could not have them).
  void SetReady(bool ok) { Set(ok ? m_bReady : m_bFailed); }
  // The side store's part has its first row, or has ended.
  void SetFirst() { Set(m_bFirst); }
  // The side store's part failed or was stopped: the part need not run.
  void Abandon() { Set(m_bAbandoned); }

  Ready WaitReady(CQVThread* thread) {
    std::unique_lock g(m_lock);
    for (;;) {
      if (m_bReady) return Ready::Yes;
      if (m_bFailed) return Ready::Failed;
      if (thread && thread->IsStopSignaled()) return Ready::Stopped;
      m_cv.wait_for(g, kSlice);
    }
  }
  // False when the part is not to run (abandoned, or its thread stopped).
  bool WaitFirst(CQVThread* thread) {
    std::unique_lock g(m_lock);
    for (;;) {
      if (m_bAbandoned) return false;
      if (m_bFirst) return true;
      if (thread && thread->IsStopSignaled()) return false;
      m_cv.wait_for(g, kSlice);
    }
  }

 private:
  // A stop is looked at this often while waiting.
  static constexpr std::chrono::milliseconds kSlice{20};
  void Set(bool& flag) {
    {
      std::lock_guard g(m_lock);
      flag = true;
    }
    m_cv.notify_all();
  }
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bReady = false, m_bFailed = false, m_bFirst = false, m_bAbandoned = false;
};

struct PartRun {
  CDOstrelCmpDyn* m_pSide = nullptr;
  CDOstrelCmpPart* m_pPart = nullptr;
  uint64_t m_nReserve = 0;
  SplitSync m_sync;
  // Written by the part's thread, read once it has ended.
  int32_t m_nRc = -1;
  uint64_t m_nCount = 0;
  bool m_bConsistent = false;
  // Why the part could not start, once SetReady(false) has been called.
  const char* m_szWhy = "";
};

uint32_t PartProc(void* param) {
  auto* run = static_cast<PartRun*>(param);
  CDOstrelCmpPart& part = *run->m_pPart;
  CQVThread* self = CQVThread::GetWorkerThread();
  COstrelFcd* fcd = part.GetCmpDyn() ? part.GetCmpDyn()->GetFcd() : nullptr;
  const int side = static_cast<int>(part.GetSide());
  // The mark's connection reads nothing else: it is in no read of its own
  // when it reads the mark.
  CQVTr* mark = fcd ? fcd->AcquireConnection(side, kPartFlags) : nullptr;
  auto releaseMark = [&] {
    if (mark) fcd->ReleaseConnection(side, mark, kPartFlags);
    mark = nullptr;
  };
  std::string before;
  bool taken = false;
  const bool marked = mark && run->m_pSide->ReadCommitMark(*mark, before);
  CQVTr* own = marked ? part.TakePartConnection(kPartFlags, taken) : nullptr;
  // A part has no connection of its own: one it did not take is none.
  if (!own || !taken) {
    run->m_szWhy = !mark     ? "no second connection could be had to read its committed state"
                   : !marked ? "its committed state could not be read on a second connection"
                             : "the second part could not have a connection of its own";
    releaseMark();
    run->m_sync.SetReady(false);
    return 0;
  }
  run->m_sync.SetReady(true);
  if (!run->m_sync.WaitFirst(self)) {
    part.GiveBackPartConnection(own, kPartFlags);
    releaseMark();
    run->m_nRc = CDOstrelCmpDyn::RETRIEVE_STOPPED;
    return 0;
  }
  {
    std::function<void(int)> hook;
    {
      std::lock_guard g(g_hookLock);
      hook = g_splitHook;
    }
    if (hook) hook(side);
  }
  // The part's own connection serves this thread alone until it goes back.
  std::optional<CQVSqliteSoloUse> solo(std::in_place, own);
  run->m_nRc = part.RetrievePart(run->m_nCount, run->m_nReserve, [&] {
    // Both parts have their first row: both read the state they will read
    // to their end. The same mark as before means nobody committed between
    // the first part's start and the second's.
    std::string after;
    run->m_bConsistent = mark && run->m_pSide->ReadCommitMark(*mark, after) && after == before;
    releaseMark();
  });
  releaseMark();
  solo.reset();
  part.GiveBackPartConnection(own, kPartFlags);
  return 0;
}

}  // namespace

// ---- the part store ---------------------------------------------------------------------------------

CDOstrelCmpPart::CDOstrelCmpPart(CDOstrelCmpDyn& side, std::string rest)
    : CDOstrelCmpDyn(side.GetCmpDyn(), side.GetSide()),
      m_side(side),
      m_strRest(std::move(rest)),
      m_bOnSideHeap(!side.UsePrivateHeap() || !UsePrivateHeap()) {}

CDOstrelCmpPart::~CDOstrelCmpPart() {
  // Blocks now on the side's heap are given back to it while this store
  // still answers with that heap; blocks on the part's own heap go with it
  // all at once, as the data object ends.
  if (m_bOnSideHeap) DeleteBuf();
}

bool CDOstrelCmpPart::JoinSideHeap() {
  if (m_bOnSideHeap) return true;
  CQVHeap* side = m_side.GetHeap();
  CQVHeap* own = CDOstrelCmpDyn::GetHeapPtr();
  if (!side || (own && !side->Absorb(*own))) return false;
  m_bOnSideHeap = true;
  return true;
}

int32_t CDOstrelCmpPart::SetDataObject() { return SetDataObjectFrom(m_side, 0, 0); }

void CDOstrelCmpPart::SetSQLSelect(CQVSQLStmt& stmt) { m_side.SetSQLSelectFromRest(stmt, m_strRest); }

int32_t CDOstrelCmpPart::Retrieve(uint64_t& count) {
  count = 0;
  return SQL_NO_DATA;
}

int32_t CDOstrelCmpPart::RetrievePart(uint64_t& count, uint64_t reserve, const std::function<void()>& onFirst) {
  count = 0;
  this->ResetRows();
  bool told = false;
  auto tell = [&] {
    if (told) return;
    told = true;
    if (onFirst) onFirst();
  };
  // Room is only a hint: rows past it grow the store as they come.
  if (reserve) this->ReserveRows(reserve);
  SetOnFetchRow(TDOstrelCmpDyn::SelectID, [&](RowT*, void*) { tell(); });
  bool canceled = false;
  int16_t rc = ExecuteSelect(canceled);
  if (!canceled && QVSqlOk(rc)) rc = this->FetchAll(count, canceled, 0, nullptr);
  tell();
  SetOnFetchRow(TDOstrelCmpDyn::SelectID, nullptr);
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (canceled || (worker && worker->IsStopSignaled())) {
    this->ResetRows();
    count = 0;
    return RetrieveStopped();
  }
  if (rc == SQL_NO_DATA) rc = 0;
  if (QVSqlFailed(rc)) {
    this->ResetRows();
    count = 0;
    return rc;
  }
  return 0;
}

// ---- the split read of the side store -------------------------------------------------------------

void CDOstrelCmpDyn::SetSplitReadRows(uint64_t rows) { g_splitReadRows = rows; }

uint64_t CDOstrelCmpDyn::GetSplitReadRows() { return g_splitReadRows; }

void CDOstrelCmpDyn::SetSplitParts(size_t parts) { g_splitParts = parts; }

size_t CDOstrelCmpDyn::GetSplitParts() {
  if (const size_t set = g_splitParts) return std::clamp<size_t>(set, 2, 64);
  // The processors the process may run on (a process bound to some of the
  // machine's is given only those), else the machine's.
  unsigned processors = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  return std::clamp<size_t>(processors / kProcessorsPerPart, 2, kMaxSplitParts);
}

size_t CDOstrelCmpDyn::GetSplitParts(const DBMSTYPE& product) {
  const size_t parts = GetSplitParts();
  if (g_splitParts || !product.Is(DBMSTYPE::Postgres)) return parts;
  return std::min<size_t>(parts, kPostgresSplitParts);
}

void CDOstrelCmpDyn::SetSplitReadHook(std::function<void(int side)> hook) {
  std::lock_guard g(g_hookLock);
  g_splitHook = std::move(hook);
}

bool CDOstrelCmpDyn::GetSplitSelects(CQVTr& tr, size_t parts, std::vector<std::string>& rest, uint64_t& span,
                                     std::string& why) {
  rest.clear();
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  if (!rs) {
    why = "it has no select";
    return false;
  }
  if (!CanSplitOn(tr, why)) return false;
  const DBMSTYPE& product = tr.GetDBMSType();
  // Only a select of the table's own rows: a select of the user's own may be
  // anything (distinct rows, aggregates, a limit...), which parts would not
  // give back.
  const std::string table = rs->GetSQLTableName();
  cmpsplit::SplitSelect select;
  if (!select.Parse(product, rs->GetSQLSelectText(), table, why)) return false;
  std::string orderBy;
  std::vector<std::string> cond;
  if (!GetOrderByClause(orderBy, false)) {
    why = "its order by clause cannot be made";
    return false;
  }
  // An order by would order each part alone.
  if (!orderBy.empty()) {
    why = "it is read in key order";
    return false;
  }
  if (!cmpsplit::TableParts(product, static_cast<SQLHDBC>(tr.Gethdbc()), table, parts, cond, span)) {
    why = cmpsplit::NoPartsReason(product);
    return false;
  }
  for (const std::string& c : cond)
    if (!select.Part(c, rest.emplace_back())) {
      rest.clear();
      why = "its select leaves a comment or a quote open";
      return false;
    }
  return true;
}

bool CDOstrelCmpDyn::CanSplitOn(CQVTr& tr, std::string& why) {
  if (!tr.Gethdbc() || !tr.GetDBMSTypePtr()) {
    why = "its connection is not open";
    return false;
  }
  if (!cmpsplit::CanSplit(tr.GetDBMSType())) {
    why = std::string("its product (") + tr.GetDBMSType().GetShortName() + ") is read on one connection only";
    return false;
  }
  return true;
}

void CDOstrelCmpDyn::SetSQLSelectFromRest(CQVSQLStmt& stmt, const std::string& rest) {
  // A part of a select of the side's own is that part's whole select.
  stmt.SetSQL(rest.c_str(), STMTTYPE::SELECT);
}

std::string CDOstrelCmpDyn::SideName() const {
  const std::string node = m_pCmpDyn && m_pCmpDyn->GetNode() ? m_pCmpDyn->GetNode()->GetNodeName() : std::string();
  return std::string(GetSide() ? "The right side" : "The left side") +
         (node.empty() ? std::string() : " of '" + node + "'");
}

void CDOstrelCmpDyn::LogReadWhole(const std::string& why) {
  const std::string text = SideName() + " is read on one connection: " + why;
  CQVMsg::Get().Log(LOGTYPE::DIAG, text.c_str());
}

bool CDOstrelCmpDyn::ReadCommitMark(CQVTr& tr, std::string& mark) {
  if (!tr.Gethdbc() || !tr.GetDBMSTypePtr()) return false;
  return cmpsplit::CommitMark(tr.GetDBMSType(), static_cast<SQLHDBC>(tr.Gethdbc()), mark);
}

int32_t CDOstrelCmpDyn::RetrieveSplit(CQVTr& tr, int64_t estimate, uint64_t& count, bool& canceled) {
  count = 0;
  canceled = false;
  CQVThread* worker = CQVThread::GetWorkerThread();
  COstrelDsPoolList* pool = GetDsPoolList();
  // A pool that limits its connections could keep the parts waiting for
  // each other; a filter of fetched rows belongs to this store's select.
  auto whole = [&](const std::string& why) {
    LogReadWhole(why);
    return kReadWhole;
  };
  if (!m_pCmpDyn || !pool) return whole("it has no list pool");
  if (pool->IsLimitConnections()) return whole("its list pool limits its connections");
  if (HasFetchRowFilter(TDOstrelCmpDyn::SelectID)) return whole("a filter of its fetched rows is set");
  std::vector<std::string> rest;
  std::string why;
  uint64_t span = 0;
  if (!GetSplitSelects(tr, GetSplitParts(tr.GetDBMSType()), rest, span, why)) return whole(why);
  // Without a count, the row ids' span tells a small side.
  if (estimate < 0 && span < GetSplitReadRows())
    return whole("its table spans " + std::to_string(span) + " rows, fewer than " +
                 std::to_string(GetSplitReadRows()));
  if (rest.size() < 2) return whole("its table could not be split");
  // The side store reads the first part; a part store each of the others,
  // each on a thread of its own.
  const size_t others = rest.size() - 1;
  const uint64_t rows = estimate < 0 ? 0 : static_cast<uint64_t>(estimate);
  const uint64_t share = rows ? rows / rest.size() + 1 : 0;
  std::vector<std::unique_ptr<CDOstrelCmpPart>> parts;
  std::vector<std::unique_ptr<PartRun>> runs;
  for (size_t k = 0; k < others; ++k) {
    auto part = std::make_unique<CDOstrelCmpPart>(*this, rest[k + 1]);
    if (part->SetDataObject() != 0 || part->GetRowSize() != GetRowSize())
      return whole("a part could not be laid out as the side is");
    auto run = std::make_unique<PartRun>();
    run->m_pSide = this;
    run->m_pPart = part.get();
    run->m_nReserve = share;
    parts.push_back(std::move(part));
    runs.push_back(std::move(run));
  }
  // Declared after the parts and runs: every thread ends before they go.
  std::vector<std::unique_ptr<CCmpSideThread>> threads;
  // Each started thread is told to stop (and its part not to read) when
  // abandon, then waited for.
  auto endParts = [&](bool abandon) {
    if (abandon)
      for (size_t k = 0; k < threads.size(); ++k) {
        runs[k]->m_sync.Abandon();
        threads[k]->SignalStop();
      }
    for (auto& thread : threads) thread->WaitEnd();
  };
  // A part's thread is a child of this one (when this is a worker): a stop
  // of the side stops it, and its own stop cancels the part's select.
  for (size_t k = 0; k < others; ++k) {
    auto thread = std::make_unique<CCmpSideThread>(PartProc, runs[k].get(), worker, parts[k].get());
    if (!m_pCmpDyn->CreatePartThread(thread.get())) {
      endParts(true);
      return whole("a part's thread could not be made");
    }
    thread->Resume();
    threads.push_back(std::move(thread));
  }
  for (auto& run : runs) {
    switch (run->m_sync.WaitReady(worker)) {
      case SplitSync::Ready::Yes:
        continue;
      case SplitSync::Ready::Failed:
        endParts(true);
        return whole(run->m_szWhy);
      case SplitSync::Ready::Stopped:
        endParts(true);
        canceled = true;
        return 0;
    }
  }
  const int32_t reserved = share ? this->ReserveRows(share) : 0;
  if (reserved > 0 && (reserved & CQVThread::ResultCanceled)) {
    endParts(true);
    canceled = true;
    return 0;
  }
  // This store's own select reads the first part; a join that follows the
  // side goes on seeing every row this store fetches.
  m_strSplitRest = rest[0];
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  const FetchCallback follow = GetOnFetchRow(TDOstrelCmpDyn::SelectID);
  bool first = false;
  auto setFirst = [&] {
    for (auto& run : runs) run->m_sync.SetFirst();
  };
  SetOnFetchRow(TDOstrelCmpDyn::SelectID, [&](RowT* row, void* context) {
    if (!first) {
      first = true;
      setFirst();
    }
    if (follow) follow(row, context);
  });
  int16_t rc = ExecuteSelect(canceled);
  if (!canceled && QVSqlOk(rc)) rc = this->FetchAll(count, canceled, 0, nullptr);
  const bool good = !canceled && !(worker && worker->IsStopSignaled()) && (QVSqlOk(rc) || rc == SQL_NO_DATA);
  SetOnFetchRow(TDOstrelCmpDyn::SelectID, follow);
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  m_strSplitRest.clear();
  // A part without rows has its state once its select ended.
  if (good) setFirst();
  endParts(!good);
  // Rows this store kept go: a join that follows the side lets go of those
  // it was handed first (it then joins the side's store once it is read).
  auto dropRows = [&] {
    if (follow) m_pCmpDyn->LetGoOfFollowedRows(static_cast<int>(GetSide()));
    this->ResetRows();
    count = 0;
  };
  if (canceled || (worker && worker->IsStopSignaled())) {
    canceled = true;
    return 0;
  }
  if (!good) {
    dropRows();
    return rc;
  }
  for (auto& run : runs)
    if (run->m_nRc == RETRIEVE_STOPPED) {
      // Stopped alone, a part read nothing: the side is read whole.
      dropRows();
      return whole("a part stopped before it read");
    }
  // A part that met a text longer than its declared length: the side is
  // read again (Retrieve), its texts value by value.
  for (auto& run : runs)
    if (run->m_pPart->IsRoomShort()) {
      dropRows();
      SetRoomShort();
      return -1;
    }
  for (auto& run : runs)
    if (run->m_nRc != 0) {
      dropRows();
      PushStatus(DO_STATUS::ERR);
      return run->m_nRc;
    }
  for (auto& run : runs)
    if (!run->m_bConsistent) {
      // Another connection committed between the parts' starts: they may
      // have read two states. All go, and the side is read whole.
      dropRows();
      CQVMsg::Get().Log(LOGTYPE::INFORMATION,
                        "The database changed while its side was read in parts: it is read again whole");
      return kReadWhole;
    }
  // The parts' rows follow this store's in the parts' order.
  for (size_t k = 0; k < others; ++k) {
    const int32_t moved = parts[k]->JoinSideHeap() ? parts[k]->HandOverRows(this) : -1;
    if (moved != 0) {
      dropRows();
      if (moved == qvbuf::Stopped) {
        canceled = true;
        return 0;
      }
      PushStatus(DO_STATUS::ERR);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to join the rows of the side's parts", "Retrieve", 0,
                                   "RetrieveSplit", -1);
      return -1;
    }
    count += runs[k]->m_nCount;
  }
  return rc == SQL_NO_DATA ? 0 : rc;
}
