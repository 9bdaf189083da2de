// The registrar that keeps the repository's data-source and user rows: a
// database or login met for the first time gets its row, and every later
// connect finds it again.
//
// It works on whatever repository connection it is handed and holds none of
// its own; the connections it lends for registering list connections come
// from the lender it was made with (the repository pool's, or none).
//
// Two connections may meet the same new database or login at the same moment,
// from different pools or processes. Nothing is locked around the lookup and
// the insert: the tables' unique keys refuse the second insert, which is then
// rolled back and answered by looking the row up again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tlymcom/datasource/ostreldsregistrar.h"

class CQVTr;

class COstrelDsTableRegistrar : public IOstrelDsRegistrar {
 public:
  // Where whole repository connections for list connections come from.
  struct tagLender {
    std::function<bool()> m_fIsConnected;
    // A connection for the calling thread alone, or null when none can be had.
    std::function<COstrelDsRepository*()> m_fAcquire;
    std::function<void(COstrelDsRepository*)> m_fRelease;
  };

  // Without a lender only the connections handed to it are used: list
  // connections go unregistered, as without a repository.
  COstrelDsTableRegistrar() = default;
  explicit COstrelDsTableRegistrar(tagLender lender) : m_lender(std::move(lender)) {}

  bool IsRepositoryConnected() override;
  COstrelDsRepository* AcquireRepository() override;
  void ReleaseRepository(COstrelDsRepository* repository) override;

  int32_t FindOrAddUser(COstrelDsRepository& repository, const char* logid, int32_t& usrOid) override;
  int32_t FindOrAddDataSource(const COstrelDs& ds, COstrelDsRepository& repository, int32_t& dsOid,
                              int32_t& rootRsOid) override;

  // The name a login-less repository connection is registered under: the
  // user the server writes into the audit columns (for SQLite the user
  // running the program). Empty when the server cannot say.
  static std::string GetServerUser(CQVTr& repository);

  // Called on the registering thread when a lookup found nothing and the
  // insert is due: lets a caller (a test) act only once a registration is
  // that far.
  void SetInsertDue(std::function<void()> due) { m_fInsertDue = std::move(due); }

 private:
  tagLender m_lender;
  std::function<void()> m_fInsertDue;
};
