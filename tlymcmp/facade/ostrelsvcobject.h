// Registration of the schema objects of virtual nodes. A database comparison
// shows the objects of both sides before anything about them is stored; the
// first time a node needs repository ids, its objects get a result set and an
// object row per side, and the pair a comparison row with its result-set pair
// rows. Many nodes registered in one go share a held connection and are
// committed in batches, each node's work behind a savepoint of its own.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/schemobject.h"
#include "tlymrdo/tables/ostrelcomparison.h"
#include "tlymrdo/tables/ostrelobject.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

class NODE;

// Finds or creates the comparison of an ordered pair of result sets.
class COstrelSvcComparison {
 public:
  // Flags of InitGetCmprsnOid.
  static constexpr uint32_t FILL_DEFAULTS = 0x1;
  static constexpr uint32_t NO_LOOKUP = 0x2;
  // The tables stay on the connection after the call (ClearTransObject ends it).
  static constexpr uint32_t KEEP_ATTACHED = 0x4;

  COstrelSvcComparison() = default;
  COstrelSvcComparison(const COstrelSvcComparison&) = delete;
  COstrelSvcComparison& operator=(const COstrelSvcComparison&) = delete;

  // The pair's cmprsn_oid, created (created set) when there is none; -1 on
  // failure. Works in the caller's transaction.
  int32_t InitGetCmprsnOid(CQVTr* repository, CQVTr* const sides[2], int32_t rsOid, int32_t rsOidOther,
                           bool& created, uint32_t flags);

  void ClearTransObject();
  CDOstrelComparison& GetComparisonDo() { return m_doComparison; }
  CDOstrelResultSetXRef& GetXRefDo() { return m_doXRef; }

 private:
  CDOstrelComparison m_doComparison;
  CDOstrelResultSetXRef m_doXRef;
};

class COstrelSvcObject {
 public:
  static constexpr uint32_t AUTO_CONNECTION = 0x1;
  // Flag of InsertObject: the rows stay attached (a held connection).
  static constexpr uint32_t KEEP_ATTACHED = COstrelSvcComparison::KEEP_ATTACHED;
  static constexpr uint32_t COMMIT_BATCH = 1000;

  explicit COstrelSvcObject(uint32_t flags = 0);
  explicit COstrelSvcObject(COstrelDsRepository* repository);
  COstrelSvcObject(const COstrelSvcObject&) = delete;
  COstrelSvcObject& operator=(const COstrelSvcObject&) = delete;
  ~COstrelSvcObject();

  void SetTransObject(COstrelDsRepository* repository);
  void ClearTransObject();
  long InitVirtualNode(NODE* node);
  // Every node in order; always 0.
  long InitVirtualNode(const std::list<NODE*>& nodes);

  // Registers the objects of one pair: 1 when everything existed, 0 when
  // something was created, -1 on failure (the caller rolls back).
  int32_t InsertObject(COstrelDsRepository* repository, COstrelDsList* const sides[2],
                       const tagSchemObject objects[2], const std::string subtypes[2], const RSTYPE* const types[2],
                       int32_t& cmprsnOid, int32_t rsOid[2], uint8_t ignore[2], uint32_t flags);

  // Registrations on an auto connection are committed in batches of this
  // many nodes (COMMIT_BATCH unless set).
  void SetCommitBatch(uint32_t nodes) { m_nCommitBatch = nodes ? nodes : 1; }
  uint32_t GetCommitBatch() const { return m_nCommitBatch; }
  void ClearCommitCount() { m_nPending = 0; }
  bool IsPendingCommit() const { return m_nPending != 0; }
  bool IsAutoAcquireTran() const { return m_bAuto; }
  COstrelDsRepository* GetTransObject() const { return m_pTr; }

 private:
  // The result set and object row of one side's object; -1 on failure.
  int32_t InsertSideObject(COstrelDsList* side, const tagSchemObject& object, const std::string& subtype,
                           const RSTYPE& type, int32_t& rsOid, uint8_t& ignore, bool& created);
  void Detach();

  uint32_t m_nCommitBatch = COMMIT_BATCH;
  uint32_t m_nPending = 0;
  bool m_bAuto = false;
  COstrelDsRepository* m_pTr = nullptr;
  CDOstrelObject m_doObject;
  CDOstrelResultSet m_doResultSet;
  COstrelSvcComparison m_svcComparison;
};
