/*
 * Publishes one shared facade over two kinds of connection pool: the current repository pool,
 * replaced as a whole by a successful repository connect, and list pools found by entry number and
 * counted by their users. A repository connect builds and checks a new pool beside the current
 * one, so a refusal leaves the current one in use. List pools connect under a lock per entry,
 * while a separate lock guards the map for short lookups; the entry lock is taken first. Each
 * acquire of a list pool or semaphore needs its own release, and the last release deletes the
 * object.
 */
#include "tlymcom/facade/ostrelcomfcd.h"

#include <thread>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/app/ostrelapphost.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/datasource/ostreldstableregistrar.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/vocab/sqltype.h"

namespace {

std::mutex g_lockInstance;
COstrelComFcd* g_pInstance = nullptr;

// A negative code counts as well as a positive one with the 0x1000 bit: -1 and 0x1000 give true,
// while 0, 1 and 100 (0x64) give false, so success with a warning is not taken for a stop.
bool Canceled(long rc) { return rc < 0 || (rc > 0 && (rc & 0x1000)); }

}  // namespace

uint32_t COstrelComFcd::GetCPUCoreCount() {
  static const uint32_t cores = [] {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1u;
  }();
  return cores;
}

COstrelComFcd* COstrelComFcd::Get() {
  // Workers may ask first: the creation is serialised.
  std::lock_guard g(g_lockInstance);
  if (!g_pInstance) g_pInstance = new COstrelComFcd();
  return g_pInstance;
}

void COstrelComFcd::DestroyInstance() {
  COstrelComFcd* p;
  {
    // The pointer is taken out under the lock but deleted outside it: the lock is not recursive,
    // and a call to Get() from within the destructor would otherwise block on it. A Get() that
    // comes later builds a new instance.
    std::lock_guard g(g_lockInstance);
    p = g_pInstance;
    g_pInstance = nullptr;
  }
  delete p;
}

COstrelComFcd::COstrelComFcd() : m_pRepository(new COstrelDsPoolRepository()) {
  m_pRepository->IncrementRef(false);
  m_mapImages = {{"IDB_FUNCTION", 15705}, {"IDB_FUNCTION_SMALL", 15720}, {"IDB_PROC", 15660}, {"IDB_PROC_SMALL", 15675}};
  COstrelTr::SetObjectSQLQuery([](const COstrelTr& tr, const OBJECTTYPE& kind) {
    COstrelComFcd* f = COstrelComFcd::Get();
    COstrelDsPoolRepository* pool = f ? f->GetRepositoryPool() : nullptr;
    return pool && pool->HasObjectSQL(&tr, kind, SQLTYPE::RS);
  });
  // Databases and logins first met through this facade's pools are
  // registered over its repository, unless a registrar is installed already.
  m_pRegistrar = std::make_unique<COstrelDsTableRegistrar>(COstrelDsTableRegistrar::tagLender{
      [this] { return IsConnectedToRepository(); }, [this] { return AcquireRepository(DSPOOL::Whole); },
      [this](COstrelDsRepository* tr) { ReleaseRepository(tr, DSPOOL::Whole); }});
  if (!IOstrelDsRegistrar::Get()) IOstrelDsRegistrar::Set(m_pRegistrar.get());
  // The list pools find the repository through this facade.
  IOstrelRepositorySite::Set(this);
}

COstrelComFcd::~COstrelComFcd() {
  // The hooks that lead back here go first, before the pool they reach is given up; the registrar
  // and the site are cleared only if they are still this facade's own.
  COstrelTr::SetObjectSQLQuery(nullptr);
  if (IOstrelDsRegistrar::Get() == m_pRegistrar.get()) IOstrelDsRegistrar::Set(nullptr);
  if (IOstrelRepositorySite::Get() == this) IOstrelRepositorySite::Set(nullptr);
  // Semaphores still registered are their users' to close: left alone.
  COstrelDsPoolRepository* pool = m_pRepository;
  m_pRepository = nullptr;
  if (pool) {
    // Read before the object reference goes, since the pool may not outlive that call. The
    // connection reference the facade itself may hold counts here too.
    bool stillConnected = pool->GetRefCount(true) > 0;
    pool->DecrementRef(false);
    // At process end a pool that still has users goes all the same.
    if (stillConnected) delete pool;
  }
}

long COstrelComFcd::ConnectToRepository(const tagDataSourceEntry& entry, void* owner, int& level) {
  CQVTr::Natives natives;
  return ConnectToRepository(natives, entry, owner, level, nullptr);
}

long COstrelComFcd::ConnectToRepository(CQVTr::Natives& natives, const tagDataSourceEntry& entry, void*, int& level,
                                        IQVSQLCancel<TR_STATUS>* cancel) {
  CQVMsg& hub = CQVMsg::Get();
  IOstrelAppHost* app = IOstrelAppHost::Get();
  if (IsConnectedToRepository() && app && !app->AllowRepositoryChange()) return -1;
  // The refusal above leaves the caller's level as it was; from here it is -1 until the
  // repository's own level has been read, and later refusals return with the level that was found.
  level = -1;
  auto pool = std::make_unique<COstrelDsPoolRepository>();
  if (pool->Connect(natives, entry, cancel) != 0) return -1;
  COstrelDsRepository* tr = pool->AcquireConnection(DSPOOL::Whole, cancel);
  if (!tr) return -1;
  // Each refusal past this point goes through here: the connection has to be back in the pool
  // before the unique_ptr destroys the pool on return.
  auto refuse = [&](long result) {
    pool->ReleaseConnection(tr, DSPOOL::Whole);
    return result;
  };
  const std::string& name = entry.m_strName;
  std::string title = CQVMsg::GetAppTitle();
  if (!tr->IsTransactionCapable()) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       QVFormatMessage("Data source '%1!s!' can not be used for repository because data source does "
                                       "not support transactions",
                                       {name}),
                       title.c_str(), 0, "ConnectToRepository");
    return refuse(-1);
  }
  if (!tr->IsRowBindOffsetSupported()) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       QVFormatMessage("Data source '%1!s!' can not be used for repository because driver does not "
                                       "support row bind offsets",
                                       {name}),
                       title.c_str(), 0, "ConnectToRepository");
    return refuse(-1);
  }
  // Three answers: negative for a check that failed, 0 for offsets not applied, above 0 for
  // offsets applied. Only 0 asks the statement layer.
  int32_t bindOffset = tr->CheckParamBindOffset(false);
  if (bindOffset < 0) return refuse(-1);
  // A driver that does not apply parameter bind offsets still serves when
  // the statement layer applies them itself.
  if (bindOffset == 0 && !tr->IsParamBindOffsetByStmt(false)) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       "Data source '" + name +
                           "' can not be used for repository because driver does not support parameter bind offsets",
                       title.c_str(), 0, "ConnectToRepository");
    return refuse(-1);
  }

  level = tr->GetRepositoryLevel();
  // Tested ahead of the plain negative check, so that a half-created repository gets its own
  // message whatever the sign of its constant.
  if (level == COstrelTr::LEVEL_INCOMPLETE) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       QVFormatMessage("Data source '%1!s!' holds repository tables but no repository level: its "
                                       "creation did not finish, so it is not used as a repository. Drop it with the "
                                       "repository wizard, then create it again",
                                       {name}),
                       "Repository Not Complete", 0, "ConnectToRepository");
    return refuse(-1);
  }
  if (level < 0) return refuse(-1);
  // Only this case answers -2, which lets the caller tell a database without a repository from one
  // that was refused.
  if (level == 0) {
    hub.SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Data source '%1!s!' does not have a valid repository", {name}),
                       "Repository tables not found", 0, "ConnectToRepository");
    if (tr->IsRepSupported()) hub.Log(LOGTYPE::INFORMATION, "Use repository wizard to create repository");
    return refuse(-2);
  }
  // An equal level needs no more checks. One below the application's is refused outright; one
  // above it is accepted only if the repository itself lists the pair, so a program at level N
  // asks a level N+1 repository for the row (N, N+1).
  if (level < APP_REPLEVEL) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       "Can not use repository '" + name + "'" +
                           " because its level is lower than the application repository level",
                       "Repository Level", 0, "ConnectToRepository");
    return refuse(-1);
  }
  if (level > APP_REPLEVEL) {
    // A newer repository lists the older application levels that may use it.
    std::vector<COstrelRepQuery::Row> rows;
    std::string sql = "select replevel from ostrel_replevel_xref where app_replevel = " + std::to_string(APP_REPLEVEL) +
                      " and replevel = " + std::to_string(level);
    int16_t st = COstrelRepQuery::Select(*tr, sql.c_str(), {}, rows, "ConnectToRepository");
    // 100 is SQL_NO_DATA, not a failure: it leaves the rows empty and is answered below as an
    // incompatible level.
    if (st != 0 && st != 100) {
      CQVMsg::DisplayMessage(MSGTYPE::ERR,
                             ("Unable to determine whether data source '" + name + "' repository" +
                              " is compatible with application")
                                 .c_str(),
                             "Connect To Repository", 0, "ConnectToRepository", nullptr);
      return refuse(-1);
    }
    if (rows.empty()) {
      hub.SetLastMessage(MSGTYPE::ERR,
                         QVFormatMessage("Repository level for data source '%1!s!' is %2!d! and is not backward "
                                         "compatible with application repository level %3!d!",
                                         {name, level, APP_REPLEVEL}),
                         "Incompatible Repository", 0, "ConnectToRepository");
      CQVMsg::DisplayMessage(
          MSGTYPE::ERR,
          QVFormatMessage("Repository in data source '%1!s!' is not backward compatible with application", {name})
              .c_str(),
          "Incompatible Repository", 0, "ConnectToRepository", nullptr);
      return refuse(-1);
    }
  }

  // All checks have passed: ownership moves from the unique_ptr to the reference counts. The
  // facade's connection reference is taken while the working connection is still out, so the pool
  // has a user before that connection goes back.
  COstrelDsPoolRepository* fresh = pool.release();
  fresh->IncrementRef(true);
  fresh->OnRepositoryConnect(tr);
  fresh->ReleaseConnection(tr, DSPOOL::Whole);
  if (app) app->OnRepositoryChanging();
  COstrelDsPoolRepository* previous;
  bool heldPrevious;
  {
    // The pool and the flag that says whether a connection reference is held on it change
    // together; a disconnect on another thread sees either the old pair or the new one, and the
    // old flag tells DropPool what is left to give back.
    std::lock_guard g(m_lockRepository);
    previous = m_pRepository;
    heldPrevious = m_bHoldsConnection;
    m_pRepository = fresh;
    m_bHoldsConnection = true;
  }
  fresh->IncrementRef(false);
  if (app) app->OnRepositoryChanged();
  if (previous) DropPool(previous, heldPrevious);
  return 0;
}

void COstrelComFcd::DropPool(COstrelDsPoolRepository* pool, bool heldConnection) {
  // The counts decide: a pool still used by comparisons lives on until they
  // give it back. The facade's object reference keeps it alive up to here.
  if (heldConnection) pool->DecrementRef(true);
  // Last, because the pool may be gone once this reference is given up.
  pool->DecrementRef(false);
}

// Gives up the connection reference only: the pool stays the current one with its object
// reference. A second call finds the flag cleared and takes no reference that belongs to others,
// though the application is told again.
long COstrelComFcd::DisconnectFromRepository() {
  if (IOstrelAppHost* app = IOstrelAppHost::Get()) app->OnRepositoryDisconnecting();
  std::lock_guard g(m_lockRepository);
  if (m_pRepository && m_bHoldsConnection) {
    m_bHoldsConnection = false;
    m_pRepository->DecrementRef(true);
  }
  return 0;
}

COstrelDsRepository* COstrelComFcd::AcquireRepository(unsigned long flags) {
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  return pool ? pool->AcquireConnection(flags, nullptr) : nullptr;
}

void COstrelComFcd::ReleaseRepository(COstrelDsRepository*& tr, unsigned long flags) {
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  if (pool) pool->ReleaseConnection(tr, flags);
}

const COstrelDsRepository* COstrelComFcd::GetRepositoryDs() const {
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  return pool && pool->IsConnected() ? pool->GetDs() : nullptr;
}

COstrelDsPoolRepository* COstrelComFcd::GetRepositoryPool() const {
  std::lock_guard g(m_lockRepository);
  return m_pRepository;
}

bool COstrelComFcd::IsConnectedToRepository() const {
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  return pool && pool->IsConnected();
}

unsigned long COstrelComFcd::GetRepositoryConnectionCount() const {
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  return pool ? pool->GetConnectionCount() : 0;
}

// ---- shared list pools ------------------------------------------------------------

std::shared_ptr<std::recursive_mutex> COstrelComFcd::GetEntryLock(unsigned entry) {
  // Held for the lookup only, so that a long connect on one entry does not delay callers that ask
  // for the lock of another. Locks are made on first use and stay in the map.
  std::lock_guard g(m_lockEntryLocks);
  auto& lock = m_mapEntryLocks[entry];
  if (!lock) lock = std::make_shared<std::recursive_mutex>();
  return lock;
}

COstrelDsPoolList* COstrelComFcd::AcquireDsPoolList(unsigned entry, IQVSQLCancel<TR_STATUS>* cancel) {
  // Held through the whole connect. Of two threads asking for one entry, the second waits here,
  // then finds the pool in the map and raises its count from 1 to 2 rather than connecting again.
  auto lock = GetEntryLock(entry);
  std::lock_guard a(*lock);
  CQVThread* worker = CQVThread::GetWorkerThread();
  // Asked after the wait for the entry lock, so a worker stopped while it waited leaves without a
  // pool.
  if (worker && worker->IsStopSignaled()) return nullptr;
  {
    std::lock_guard g(m_lockListPools);
    auto it = m_mapListPools.find(entry);
    if (it != m_mapListPools.end()) {
      // Raised under the same lock as the lookup, or a release on another thread could delete the
      // pool in between.
      ++it->second.second;
      return it->second.first;
    }
  }
  tagDataSourceEntry e;
  // An entry that cannot be read is not connected with whatever was left in e.
  if (COstrelDsSetup::Get().GetEntry(entry, e) != 0 || !e.IsValid()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Data source entry %1!d! could not be read", {entry}),
                                 "Connect Data Source", 0, "AcquireDsPoolList");
    return nullptr;
  }
  auto pool = std::make_unique<COstrelDsPoolList>();
  CQVTr::Natives natives;
  long rc = pool->Connect(natives, e, cancel);
  // A pool that did not connect is destroyed by its unique_ptr and never enters the map, so the
  // next caller tries afresh.
  if (Canceled(rc)) return nullptr;
  std::lock_guard g(m_lockListPools);
  COstrelDsPoolList* p = pool.release();
  m_mapListPools[entry] = {p, 1};
  return p;
}

void COstrelComFcd::ReleaseDsPoolList(COstrelDsPoolList* pool) {
  if (!pool) return;
  std::lock_guard g(m_lockListPools);
  for (auto it = m_mapListPools.begin(); it != m_mapListPools.end(); ++it) {
    if (it->second.first != pool) continue;
    if (it->second.second > 1) {
      --it->second.second;
    } else {
      // The last user is gone. Deleting and erasing under the one lock keeps other threads from
      // finding a dead pointer.
      delete pool;
      m_mapListPools.erase(it);
    }
    return;
  }
}

bool COstrelComFcd::IsLockedDsPoolList(unsigned entry) {
  auto lock = GetEntryLock(entry);
  // The lock is recursive: only another thread's hold makes the try fail.
  if (!lock->try_lock()) return true;
  lock->unlock();
  return false;
}

bool COstrelComFcd::IsConnectedList(unsigned entry) const {
  std::lock_guard g(m_lockListPools);
  return m_mapListPools.count(entry) != 0;
}

unsigned long COstrelComFcd::GetListConnectionCount(unsigned entry) const {
  std::lock_guard g(m_lockListPools);
  auto it = m_mapListPools.find(entry);
  return it == m_mapListPools.end() ? 0 : it->second.first->GetConnectionCount();
}

int64_t COstrelComFcd::GetListRefCount(unsigned entry) const {
  std::lock_guard g(m_lockListPools);
  auto it = m_mapListPools.find(entry);
  return it == m_mapListPools.end() ? 0 : it->second.second;
}

bool COstrelComFcd::IsConnected(unsigned entry) const {
  int32_t rep = COstrelDsSetup::Get().GetRepositry();
  // The sign is tested before the cast: -1 would turn into 4294967295 and could match an entry of
  // that number.
  if (rep >= 0 && static_cast<unsigned>(rep) == entry && IsConnectedToRepository()) return true;
  return IsConnectedList(entry);
}

uint32_t COstrelComFcd::GetImageID(const char* name) const {
  if (!name) return static_cast<uint32_t>(-1);
  auto it = m_mapImages.find(name);
  return it == m_mapImages.end() ? static_cast<uint32_t>(-1) : it->second;
}

uint32_t COstrelComFcd::GetProcessorCount() {
  if (m_nProcessors == static_cast<uint32_t>(-1)) {
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    m_nProcessors = n > 0 ? static_cast<uint32_t>(n) : 1;
  }
  return m_nProcessors;
}

uint32_t COstrelComFcd::GetConnectedImageID(unsigned entry) const {
  {
    std::lock_guard g(m_lockListPools);
    auto it = m_mapListPools.find(entry);
    if (it != m_mapListPools.end()) {
      const COstrelDsPoolList* pool = it->second.first;
      const DBMSTYPE& dbms = pool->IsConnected() && pool->GetDs() ? pool->GetDs()->GetDBMSType() : DBMSTYPE::NONE;
      uint32_t id = dbms.GetImageID();
      // A list pool whose DBMS has no image falls through to the repository. The list lock is
      // released before the repository is asked.
      if (id != static_cast<uint32_t>(-1)) return id;
    }
  }
  int32_t rep = COstrelDsSetup::Get().GetRepositry();
  COstrelDsPoolRepository* pool = GetRepositoryPool();
  if (rep >= 0 && static_cast<unsigned>(rep) == entry && pool && pool->IsConnected())
    return pool->GetDBMSType().GetImageID();
  return static_cast<uint32_t>(-1);
}

// ---- shared semaphores ----------------------------------------------------------------------

long COstrelComFcd::AcquireSemaphore(SemaphoreHandle semaphore) {
  if (!semaphore || semaphore == InvalidSemaphore()) return -1;
  std::lock_guard g(m_lockSemaphores);
  // A handle seen for the first time is entered with 0 and raised to 1; from then on the map's
  // count decides its lifetime, so its users must not delete it themselves.
  ++m_mapSemaphores[semaphore];
  return 0;
}

long COstrelComFcd::ReleaseSemaphore(SemaphoreHandle semaphore) {
  if (!semaphore || semaphore == InvalidSemaphore()) return -1;
  std::lock_guard g(m_lockSemaphores);
  auto it = m_mapSemaphores.find(semaphore);
  if (it == m_mapSemaphores.end()) return -1;
  // With two users the first release leaves 1 and the second reaches 0, which deletes the
  // semaphore; it must therefore come from new.
  if (--it->second <= 0) {
    delete semaphore;
    m_mapSemaphores.erase(it);
  }
  return 0;
}

int32_t COstrelComFcd::GetSemaphoreUseCount(SemaphoreHandle semaphore) const {
  std::lock_guard g(m_lockSemaphores);
  auto it = m_mapSemaphores.find(semaphore);
  return it == m_mapSemaphores.end() ? 0 : it->second;
}

// ---- application folder ---------------------------------------------------------------------

const char* COstrelComFcd::GetAppDir() {
  std::lock_guard g(m_lockAppDir);
  // The returned pointer is into the member string, which is not changed again once it is filled.
  // An empty one means no earlier read succeeded, so each call after a failure tries again.
  if (!m_strAppDir.empty()) return m_strAppDir.c_str();
  std::vector<char> buf(256);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) {
      int err = errno;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("Failed to read the executable's path: ") + std::strerror(err),
                                   "GetModuleFileName", 0, "GetAppDir", err);
      return m_strAppDir.c_str();
    }
    // A path that filled the buffer may have been cut: read it again larger.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      size_t slash = path.find_last_of('/');
      // /opt/app/bin/tool gives /opt/app/bin; /tool has its slash at 0 and gives / rather than an
      // empty string, which would read as a failure.
      m_strAppDir = slash == 0 ? std::string("/") : path.substr(0, slash == std::string::npos ? 0 : slash);
      return m_strAppDir.c_str();
    }
    buf.resize(buf.size() * 2);
  }
}
