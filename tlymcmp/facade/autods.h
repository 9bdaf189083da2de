// Scoped side and repository connections: whatever path a caller leaves by,
// the connection it took goes back to its pool with the flags it was taken
// with, so the pools' limits hold for the whole comparison.
#pragma once

#include <functional>

#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/pool/ostreldspoolrepository.h"

class COstrelCmpRootFcd;

class AutoDsList {
 public:
  using Callback = std::function<void(bool)>;

  AutoDsList(COstrelCmpRootFcd* fcd, int side, Callback callback = {}, unsigned long flags = 0)
      : m_pFcd(fcd), m_nSide(side), m_fnRelease(std::move(callback)), m_nFlags(flags) {}
  AutoDsList(const AutoDsList&) = delete;
  AutoDsList& operator=(const AutoDsList&) = delete;
  ~AutoDsList() {
    ReleaseConnection();
    m_fnRelease = nullptr;
  }

  // Gives back a connection already held, then takes one; null when none.
  COstrelDsList* AcquireConnection();
  COstrelDsList* GetDs() const { return m_pDs; }
  void ReleaseConnection();

 private:
  COstrelCmpRootFcd* m_pFcd;
  int m_nSide;
  Callback m_fnRelease;
  unsigned long m_nFlags;
  COstrelDsList* m_pDs = nullptr;
};

class AutoRepository {
 public:
  AutoRepository(COstrelDsPoolRepository* pool, unsigned long flags) : m_pPool(pool), m_nFlags(flags) {}
  AutoRepository(const AutoRepository&) = delete;
  AutoRepository& operator=(const AutoRepository&) = delete;
  ~AutoRepository() { ReleaseConnection(); }

  COstrelDsRepository* AcquireConnection() {
    ReleaseConnection();
    if (m_pPool) m_pTr = m_pPool->AcquireConnection(m_nFlags, nullptr);
    return m_pTr;
  }
  COstrelDsRepository* GetTr() const { return m_pTr; }
  void ReleaseConnection() {
    if (m_pTr && m_pPool) m_pPool->ReleaseConnection(m_pTr, m_nFlags);
    m_pTr = nullptr;
  }

 private:
  COstrelDsPoolRepository* m_pPool;
  unsigned long m_nFlags;
  COstrelDsRepository* m_pTr = nullptr;
};
