// Where the connection objects meet the repository's data-source and user
// tables. The repository layer installs one registrar; the connection objects
// call it when a database is first met. Without one nothing is registered:
// a list connection works without a repository and its ids stay -1.
//
// A registrar must tolerate two connections registering the same database at
// once: the tables' unique keys refuse the second insert, and the lookup is
// tried again after a duplicate, so each database and login gets one row.
#pragma once

#include <cstdint>

class COstrelDs;
class COstrelDsRepository;

class IOstrelDsRegistrar {
 public:
  virtual ~IOstrelDsRegistrar() = default;

  // A whole repository connection for registering a list connection, and its
  // return; null when the repository is not connected or none can be had.
  virtual bool IsRepositoryConnected() = 0;
  virtual COstrelDsRepository* AcquireRepository() = 0;
  virtual void ReleaseRepository(COstrelDsRepository* repository) = 0;

  // Finds the user row of a login, adding it when missing: 0 with the id
  // set, -1 on failure (reported), 0x1000 when the read was canceled.
  virtual int32_t FindOrAddUser(COstrelDsRepository& repository, const char* logid, int32_t& usrOid) = 0;
  // Finds the data-source row of the database ds is connected to, owned by
  // the repository connection's user, adding it when missing: 0 with the
  // ids set (the root result set -1 when none), -1, or 0x1000.
  virtual int32_t FindOrAddDataSource(const COstrelDs& ds, COstrelDsRepository& repository, int32_t& dsOid,
                                      int32_t& rootRsOid) = 0;

  // The installed registrar, or null.
  static void Set(IOstrelDsRegistrar* registrar);
  static IOstrelDsRegistrar* Get();
};
