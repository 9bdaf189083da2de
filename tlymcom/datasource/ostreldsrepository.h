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

 protected:
  int32_t OnConnect() override;

 private:
  char m_szSchema[257] = {};
  int32_t m_nUsrOid = -1;
};
