// A repository connection of the caller's own, given back on every exit.
// One taken for writing holds the repository's write lock from the start
// (see COstrelDsRepository::TakeWriteLock), so its reads are current.
#pragma once

#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"

class COstrelOwnRepository {
 public:
  enum Use { Read, Write };
  explicit COstrelOwnRepository(Use use = Read) : m_tr(COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole)) {
    if (m_tr && use == Write) m_tr->TakeWriteLock(false);
  }
  ~COstrelOwnRepository() {
    if (m_tr) COstrelComFcd::Get()->ReleaseRepository(m_tr, DSPOOL::Whole);
  }
  COstrelOwnRepository(const COstrelOwnRepository&) = delete;
  COstrelOwnRepository& operator=(const COstrelOwnRepository&) = delete;
  COstrelDsRepository* Get() const { return m_tr; }

  // A status that counts as success: 0, or positive without the cancel bit.
  static bool IsOk(int32_t rc) { return rc == 0 || (rc > 0 && !(rc & 0x1000)); }

 private:
  COstrelDsRepository* m_tr;
};
