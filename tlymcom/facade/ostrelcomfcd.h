// The process-wide common facade of the data-source layer: the current
// repository pool and the repository connect with its checks, one shared
// list pool per data-source entry (reference-counted, each entry's first
// connect serialised by a lock of its own), and the small tables the user
// interface asks about.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/waitable.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/pool/ostrelrepositorysite.h"
#include "tlymcom/repository/ostrelrepscripts.h"

struct tagDataSourceEntry;
class COstrelDsPoolRepository;
class COstrelDsPoolList;
class COstrelDsRepository;
class COstrelDsTableRegistrar;

class COstrelComFcd : public IOstrelRepositorySite {
 public:
  // The repository level this program works with.
  static constexpr int32_t APP_REPLEVEL = COstrelRepScripts::REPOSITORY_LEVEL;

  // The instance, created on first call (safe from any thread).
  static COstrelComFcd* Get();
  // The processors of the machine (at least 1), read once.
  static uint32_t GetCPUCoreCount();
  static void DestroyInstance();
  virtual ~COstrelComFcd();

  // 0 connected; -1 refused or failed; -2 the database has no repository.
  long ConnectToRepository(CQVTr::Natives& natives, const tagDataSourceEntry& entry, void* owner, int& level,
                           IQVSQLCancel<TR_STATUS>* cancel);
  long ConnectToRepository(const tagDataSourceEntry& entry, void* owner, int& level);
  long DisconnectFromRepository();
  COstrelDsRepository* AcquireRepository(unsigned long flags);
  void ReleaseRepository(COstrelDsRepository*& tr, unsigned long flags);
  const COstrelDsRepository* GetRepositoryDs() const;
  COstrelDsPoolRepository* GetRepositoryPool() const override;
  bool IsConnectedToRepository() const override;
  unsigned long GetRepositoryConnectionCount() const;

  // The shared list pool of an entry, connected on first use; null when the
  // calling worker is stopped, the entry is unknown or the connect fails.
  COstrelDsPoolList* AcquireDsPoolList(unsigned entry, IQVSQLCancel<TR_STATUS>* cancel);
  void ReleaseDsPoolList(COstrelDsPoolList* pool);
  bool IsLockedDsPoolList(unsigned entry);
  bool IsConnectedList(unsigned entry) const;
  unsigned long GetListConnectionCount(unsigned entry) const;
  // The number of holders of an entry's list pool; 0 when there is none.
  int64_t GetListRefCount(unsigned entry) const;
  bool IsConnected(unsigned entry) const;

  // Image ids of the main program's bitmaps by resource name; -1 when unknown.
  uint32_t GetImageID(const char* name) const override;
  // The image of the DBMS an entry is connected to (its list pool, else the
  // repository); -1 when it is not connected.
  uint32_t GetConnectedImageID(unsigned entry) const;
  uint32_t GetProcessorCount();

  // A semaphore shared by several users: the first creates and registers it,
  // every user acquires it, and the last release deletes it. 0, or -1 for a
  // null or invalid handle (and, on release, one that is not registered).
  using SemaphoreHandle = plt::Semaphore*;
  static SemaphoreHandle InvalidSemaphore() { return reinterpret_cast<SemaphoreHandle>(~uintptr_t{0}); }
  long AcquireSemaphore(SemaphoreHandle semaphore);
  long ReleaseSemaphore(SemaphoreHandle semaphore);
  // How many users a semaphore has; 0 when it is not registered.
  int32_t GetSemaphoreUseCount(SemaphoreHandle semaphore) const;

  // The folder of the running executable, without a trailing separator;
  // empty (with a message) when it cannot be read.
  const char* GetAppDir();

 protected:
  COstrelComFcd();

 private:
  std::shared_ptr<std::recursive_mutex> GetEntryLock(unsigned entry);
  void DropPool(COstrelDsPoolRepository* pool, bool heldConnection);

  uint32_t m_nProcessors = static_cast<uint32_t>(-1);
  COstrelDsPoolRepository* m_pRepository;
  // The facade holds a connection reference on the current pool: from its
  // connect until the first disconnect. The pool's other connection
  // references are the comparisons', never the facade's to give up.
  bool m_bHoldsConnection = false;
  std::mutex m_lockEntryLocks;
  std::map<unsigned, std::shared_ptr<std::recursive_mutex>> m_mapEntryLocks;
  std::map<unsigned, std::pair<COstrelDsPoolList*, int64_t>> m_mapListPools;
  std::map<std::string, uint32_t> m_mapImages;
  std::map<SemaphoreHandle, int32_t> m_mapSemaphores;
  std::string m_strAppDir;
  mutable std::mutex m_lockListPools;
  mutable std::mutex m_lockSemaphores;
  std::mutex m_lockAppDir;
  mutable std::recursive_mutex m_lockRepository;
  // Gives the databases and logins the pools meet their repository rows.
  std::unique_ptr<COstrelDsTableRegistrar> m_pRegistrar;
};
