// A connection to the repository database: read-committed isolation, the
// repository user that stands for its login, and its own database registered
// as a data source of that user.
#pragma once

#include <cstdint>

#include "tlymcom/datasource/ostrelds.h"

class COstrelDsRepository : public COstrelDs {
 public:
  COstrelDsRepository() = default;
  COstrelDsRepository(const COstrelDsRepository& o) = default;
  ~COstrelDsRepository() override = default;

  const char* GetSchema() const { return m_szSchema; }
  int32_t GetUsrOid() const { return m_nUsrOid; }

  // The repository user of the login, then the data-source row of this
  // database, both through the given repository connection.
  int32_t OnRepositoryConnect(COstrelDsRepository* repository) override;
  // The same with this connection as its own repository connection.
  int32_t OnRepositoryConnect() { return OnRepositoryConnect(this); }

  // On SQLite a transaction reads from the snapshot its first read took. Once
  // another connection (the run-log writer, another item) has committed since,
  // the transaction's first write can never go through: the driver waits its
  // whole lock time and fails. Work whose reads decide its writes takes the
  // write lock before it reads: its reads are then current, and a writer busy
  // elsewhere is simply waited for. `fresh`: the connection holds no work of
  // anyone's, so what it read before is let go first. Nothing on the other
  // products, or in auto-commit; a lock not taken is left to the first write
  // to report.
  void TakeWriteLock(bool fresh);

 protected:
  int32_t OnConnect() override;

 private:
  char m_szSchema[257] = {};
  int32_t m_nUsrOid = -1;
};
