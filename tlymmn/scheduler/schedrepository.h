// A repository connection of the common facade held for one scheduler step.
#pragma once

#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"

class COstrelSchedRepository {
 public:
  explicit COstrelSchedRepository(unsigned long flags) : m_nFlags(flags) {
    m_pTr = COstrelComFcd::Get()->AcquireRepository(flags);
  }
  ~COstrelSchedRepository() {
    if (m_pTr) COstrelComFcd::Get()->ReleaseRepository(m_pTr, m_nFlags);
  }
  COstrelSchedRepository(const COstrelSchedRepository&) = delete;
  COstrelSchedRepository& operator=(const COstrelSchedRepository&) = delete;
  COstrelDsRepository* get() const { return m_pTr; }
  explicit operator bool() const { return m_pTr != nullptr; }
  // Commits and marks the connection committed; false when the commit failed.
  bool Commit();
  void Rollback() {
    if (m_pTr) m_pTr->Rollback();
  }

 private:
  unsigned long m_nFlags;
  COstrelDsRepository* m_pTr = nullptr;
};
