/*
 * Reads the foreign keys of a table list in parallel and merges them into relations, cycles and a
 * table order. RetrieveDependencyInfo cuts the list into slices, works on the first itself and
 * gives each other slice to a helper thread with its own connection. Helpers wait at a gate until
 * all of them exist, so a failed start ends the run before any key is read. Each thread writes
 * links only to its own slice, and these are merged after the join. The set of finished tables is
 * shared and goes to the key reader together with its lock.
 */
#include "tlymcmp/tree/cmptreefkinfo.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>

#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/vocab/tasktype.h"

// The -1 means no answer, and RetrieveFKHelperThread leaves a key out only on status 0, so a
// source without this query keeps all its keys.
int32_t IOstrelFKSource::GetFKAdditionalStatus(CQVTr*, const tagDBObject&, const std::string&, bool& canceled) {
  canceled = false;
  return -1;
}

// Turns the exception of a failed thread start into false and a message, so that the caller can
// still release and join the helpers made before.
bool IOstrelFKSource::StartHelper(std::thread& out, std::function<void()> body) {
  try {
    out = std::thread(std::move(body));
    return true;
  } catch (const std::system_error& e) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("Create Thread: ") + e.what(), "Create Thread", 0,
                                 "RetrieveDependencyInfo", -1);
    return false;
  }
}

int32_t GetFKHelperDefaultCount() { return MAX_ACTIVE::Medium.GetResolvedCount(); }

namespace {

// Tested as a bit. A negative result such as -1 has this bit set too, so code that must tell the
// two apart has to look at the sign first.
constexpr int32_t kFKStopped = 4096;

bool IsFKStopped(CQVThread* caller) { return caller && caller->IsStopSignaled(); }

// The keys of one slice of the tables, and of the outside tables they lead
// to that no other thread fetched first.
struct FKSlice {
  // The slice runs from first up to but not including end.
  size_t first = 0;
  size_t end = 0;
  int32_t rc = 0;
  std::vector<tagFKLink> links;
};

struct FKShared {
  IOstrelFKSource* source = nullptr;
  // Points at the caller's list, which must stay unchanged until the helpers are joined.
  const std::vector<tagDBObject>* tables = nullptr;
  FKTableSet listed;
  FKTableSet done;
  std::mutex lock;
  CQVThread* caller = nullptr;
};

int32_t RetrieveFKHelperThread(FKShared& sh, FKSlice& slice) {
  CQVTr* tr = sh.source->AcquireConnection();
  if (!tr) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "Failed to acquire a connection to " + sh.source->GetDsName() +
                                     " to retrieve dependency info",
                                 "Retrieve dependency info", 0, "RetrieveFKHelperThread", -1);
    return -1;
  }
  CQVSQLForeignKeys fk;
  fk.SetTransObject(tr);
  // Retrieve takes its list over, so the slice is copied out of the vector the other threads are
  // reading.
  std::vector<tagDBObject> work(sh.tables->begin() + static_cast<ptrdiff_t>(slice.first),
                                sh.tables->begin() + static_cast<ptrdiff_t>(slice.end));
  uint64_t rows = 0;
  bool canceled = false;
  const int16_t rc = fk.Retrieve(std::move(work), sh.listed, rows, canceled, sh.done, sh.lock, sh.caller);
  fk.ClearTransObject();
  const bool checkInfo = fk.GetBaseCount() > 0 && sh.source->HasFKAdditionalInfo();
  // Whether a key takes no part in the order, per (table, key name).
  std::map<std::tuple<std::string, std::string, std::string, std::string>, bool> excluded;
  for (uint64_t i = 0; i < fk.GetBaseCount() && !canceled; ++i) {
    const auto* r = fk.GetRow(i);
    tagFKLink link;
    r->GetPKTable(link.m_pk);
    r->GetFKTable(link.m_fk);
    // The links are kept after fk is gone, so they carry no source pointer along.
    link.m_pk.m_pSrc = link.m_fk.m_pSrc = nullptr;
    if (r->fk_name_ind != SQL_NULL_DATA) link.m_strName = r->fk_name;
    // A key without a name cannot be asked about and is kept.
    if (checkInfo && !link.m_strName.empty()) {
      auto key = std::make_tuple(link.m_fk.m_strCatalog, link.m_fk.m_strSchema, link.m_fk.m_strName, link.m_strName);
      auto it = excluded.find(key);
      // The answer is remembered per key, so a key that turns up in several rows costs one query.
      if (it == excluded.end()) {
        bool stop = false;
        const int32_t status = sh.source->GetFKAdditionalStatus(tr, link.m_fk, link.m_strName, stop);
        if (stop) {
          canceled = true;
          break;
        }
        it = excluded.emplace(key, status == 0).first;
      }
      if (it->second) continue;
    }
    slice.links.push_back(std::move(link));
  }
  // Reached after a stop as well, since the loop is left by break and not by return.
  sh.source->ReleaseConnection(tr);
  if (canceled || IsFKStopped(sh.caller)) return kFKStopped;
  // Results 0 and 1 of Retrieve both count as done; a higher one is a failure.
  return rc > 1 ? -1 : 0;
}

// Helpers are made waiting; they run only once all of them exist, and are
// let go without work when one of them could not be made.
struct FKGate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  bool cancel = false;
  void Open(bool cancelWork) {
    {
      // Both flags change under the lock, so a woken helper never sees the gate open without the
      // final cancel value.
      std::lock_guard g(m);
      open = true;
      cancel = cancelWork;
    }
    cv.notify_all();
  }
  bool WaitRun() {
    std::unique_lock g(m);
    // The condition is checked before sleeping, so a helper that arrives after the gate was opened
    // goes straight on.
    cv.wait(g, [this] { return open; });
    return !cancel;
  }
};

// What one helper thread works on.
struct FKHelper {
  // None of these is owned; they point into the frame of RetrieveDependencyInfo, which joins the
  // helpers before it returns.
  FKGate* gate = nullptr;
  FKShared* shared = nullptr;
  FKSlice* slice = nullptr;
};

// The thread procedure of a helper (param: its FKHelper): once the gate lets
// the helpers run, reads the keys of its slice of the tables; a gate closed
// on a failure lets it go without work (-1). The slice's result is also the
// exit code.
uint32_t RetrieveFKHelperProc(void* param) {
  auto* h = static_cast<FKHelper*>(param);
  h->slice->rc = h->gate->WaitRun() ? RetrieveFKHelperThread(*h->shared, *h->slice) : -1;
  return static_cast<uint32_t>(h->slice->rc);
}

}  // namespace

int32_t RetrieveDependencyInfo(IOstrelFKSource& source, const std::vector<tagDBObject>& tables,
                               FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue,
                               FKTableSet& selfRef, int32_t helpers, CQVThread* caller,
                               std::vector<size_t>* sliceSizes) {
  relations.clear();
  cycles.clear();
  queue.clear();
  selfRef.clear();
  if (sliceSizes) sliceSizes->clear();
  if (tables.empty()) return 0;
  int32_t t = helpers <= 0 ? GetFKHelperDefaultCount() : helpers;
  // A source with limited connections caps the thread count, because each thread holds one
  // connection while it reads.
  if (source.IsLimitConnections() && source.GetMaxConnections() > 0 && t >= source.GetMaxConnections())
    t = source.GetMaxConnections();
  const size_t n = tables.size();
  // Fewer than 10 tables, or no more tables than threads, are read by the calling thread alone.
  const size_t threads = (n < 10 || n <= static_cast<size_t>(t) || t <= 1) ? 1 : static_cast<size_t>(t);
  const size_t chunk = n / threads;

  if (caller) {
    caller->PushProgressInfo(n, 0);
    caller->PushCaption("Retrieving dependency info from " + source.GetDsName(), 0);
  }
  FKShared sh;
  sh.source = &source;
  sh.tables = &tables;
  sh.listed.insert(tables.begin(), tables.end());
  sh.caller = caller;
  std::vector<FKSlice> slices(threads);
  for (size_t i = 0; i < threads; ++i) {
    slices[i].first = i * chunk;
    // The last slice takes the remainder: 25 tables on 4 threads give a chunk of 6 and slices of
    // 6, 6, 6 and 7.
    slices[i].end = i + 1 == threads ? n : (i + 1) * chunk;
    if (sliceSizes) sliceSizes->push_back(slices[i].end - slices[i].first);
  }

  int32_t result = 0;
  FKGate gate;
  // Sized before any helper starts, so the record pointers handed to the threads stay valid.
  std::vector<FKHelper> records(threads);
  std::vector<std::thread> made;
  for (size_t i = 1; i < threads; ++i) {
    std::thread th;
    FKHelper* record = &records[i];
    *record = {&gate, &sh, &slices[i]};
    if (!source.StartHelper(th, [record] { RetrieveFKHelperProc(record); })) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve FK helper thread", "Create Thread", 0,
                                   "RetrieveDependencyInfo", -1);
      result = -1;
      break;
    }
    made.push_back(std::move(th));
  }
  // Helpers made before a failure are let go without work, never left waiting.
  gate.Open(result != 0);
  if (result == 0) result = RetrieveFKHelperThread(sh, slices[0]);
  // Needed on failure too: the helpers use locals of this function, and destroying a thread that
  // was not joined ends the program.
  for (std::thread& th : made) th.join();

  std::vector<tagFKLink> links;
  if (result == 0) {
    links = std::move(slices[0].links);
    for (size_t i = 1; i < threads; ++i) {
      if (IsFKStopped(caller)) {
        result = kFKStopped;
        break;
      }
      // The first slice in table order that failed or stopped decides the result, whichever thread
      // finished first.
      if (slices[i].rc < 0 || (slices[i].rc & kFKStopped)) {
        result = slices[i].rc;
        break;
      }
      for (tagFKLink& l : slices[i].links) links.push_back(std::move(l));
    }
  }
  if (caller) caller->ClearTotalCount();
  // Relations are built only from a complete set of links; after a stop or failure the outputs
  // stay empty as cleared above.
  if (result >= 0 && !(result & kFKStopped)) {
    if (caller) caller->PushCaption("Determining depedency", 0);
    BuildFKRelations(links, tables, relations, cycles, queue, selfRef);
    if (caller) caller->PopCaption(result);
  }
  if (caller) {
    caller->PopCaption(result);
    caller->PopProgressInfo();
  }
  return result;
}
