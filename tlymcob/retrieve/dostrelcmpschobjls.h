// The data object of one side of a list comparison: it fetches the objects
// that match the side's catalog, schema and name patterns (LIKE patterns of
// the repository SQL; an empty pattern matches everything) and keeps the
// patterns and the subtype filter (the table types to list) in the
// repository. The patterns are the list node's; writing one changes the node.
// A row whose object has become a node of the workspace tree knows the
// node, so that the selected objects can be scripted as one XML document.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "tlymcob/retrieve/mxfcditemidentity.h"
#include "tlymcob/retrieve/mxscriptnodeasxml.h"
#include "tlymrdo/tables/ostrelobjectpattern.h"
#include "tlymrdo/tables/ostrelobjectpatternfilter.h"

class COstrelCmpSchObjLs;
class COstrelDsRepository;

class CDOstrelCmpSchObjLs : public MXFcdItemIdentity<MXScriptNodeAsXML<CDOstrelCmpSchObjLs>> {
 public:
  CDOstrelCmpSchObjLs(COstrelCmpSchObjLs* cmp, uint32_t side);
  ~CDOstrelCmpSchObjLs() override;

  COstrelCmpSchObjLs* GetCmpSchObjLs() const { return m_pCmpLs; }
  bool IsMany() const override { return true; }

  // ---- patterns ----------------------------------------------------------------------------------
  // Sets one pattern of the side and stores it in its own transaction: 0,
  // 1 when the side has no result set (or no row changed, reported), else
  // the failure (-1).
  int32_t SetObjectCat(const char* text);
  int32_t SetObjectSchem(const char* text);
  int32_t SetObjectName(const char* text);

  // ---- the subtype filter -------------------------------------------------------------------------
  // The rows are shared by the view's thread (which edits the selection)
  // and the retrieving thread: hold the lock while reading or writing them.
  CDOstrelObjectPatternFilter& GetFilter() { return m_filter; }
  const CDOstrelObjectPatternFilter& GetFilter() const { return m_filter; }
  // The lock is recursive: the list holds both sides' across a save.
  std::unique_lock<std::recursive_mutex> LockFilter() const {
    return std::unique_lock<std::recursive_mutex>(m_filterLock);
  }
  // Writes the changed filter rows on the caller's connection (the caller
  // ends the transaction): 0 written, 1 nothing to write, -1 failed.
  int32_t SaveFilter(COstrelDsRepository* repository);
  void ResetFilterUpdates() {
    auto lock = LockFilter();
    m_filter.ResetUpdates(true);
  }

  // ---- retrieving ----------------------------------------------------------------------------------
  // The side's patterns, trimmed, "%" for an empty one, into the parameters.
  int32_t Retrieve(uint64_t& count) override;
  // The name column is key 1, the signature key 2; the catalog and schema
  // take the connection's terms.
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // The stored filter of the side is read again.
  void OnSetDataObject() override;

  // ---- the objects of the rows: through the list facade (MXFcdItemIdentity) -------------------------
  const char* GetObjectSubtypeDescription(std::string& text, uint64_t item) const override;
  using CDOstrelCmpSchObjBase::GetObjectSubtypeDescription;

  // ---- the rows' nodes in the workspace tree ---------------------------------------------------------
  // The node the row's object became (null before it did, and for another
  // row id); the row holds one use of it as long as the row is there.
  NODE* GetRowNode(int64_t rowID) const;
  void SetRowNode(int64_t rowID, NODE* node);
  // The same for the scripting of the selected items as XML.
  static NODE* RowNode(const CDOstrelCmpSchObjBase& store, uint64_t rowID) {
    return static_cast<const CDOstrelCmpSchObjLs&>(store).GetRowNode(static_cast<int64_t>(rowID));
  }
  // The rows' uses of their nodes go with the rows.
  void ResetRows(bool trim = true) override;

 private:
  void ReleaseRowNodes();

  // Writes one pattern column (statement id of its update) and, when the
  // write is whole, gives the node the value.
  int32_t SetPattern(int parm, const char* text);

  COstrelCmpSchObjLs* m_pCmpLs;
  CDOstrelObjectPattern m_pattern;
  CDOstrelObjectPatternFilter m_filter;
  mutable std::recursive_mutex m_filterLock;
  // Held while a row's node is read or set, and while the rows go.
  mutable std::mutex m_lockRowNodes;
};
