// One side of a folder's item comparison: one row per child node of the
// folder that has a result set on this side, filled by the comparison from
// the workspace tree (nothing is read from a database). The rows key on
// "item_id", the child's position, so the two sides of each item pair; the
// identity of an item (catalog, schema, name, signature, subtype) is read
// through the folder facade, which the metadata comparisons of the folder
// ask too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcob/retrieve/mxfcditemidentity.h"
#include "tlymcob/retrieve/mxscriptnodeasxml.h"
#include "tlymcom/vocab/itemid.h"

class COstrelCmpFolder;
class CQVThread;
class NODE;

class CDOstrelCmpFolder : public MXFcdItemIdentity<MXScriptNodeAsXML<CDOstrelCmpFolder>>, public IOstrelItemID {
 public:
  static const char* const szCN_object_type_description;
  static const char* const szCN_clause_name;
  static const char* const szCN_clause_text;
  static const char* const szCN_item_id;
  static const char* const szCN_name;
  static const char* const szCN_subtype;
  static const char* const szCN_signature;

  CDOstrelCmpFolder(COstrelCmpFolder* cmp, uint32_t side);

  COstrelCmpFolder* GetCmpFolder() const { return m_pCmpFolder; }

  // ---- the rows, added by the comparison --------------------------------------------------------
  uint64_t GetRetrievedCount() const override { return m_nRetrieved; }
  void SetRetrievedCount(uint64_t n) { m_nRetrieved = n; }
  void ResetData(uint32_t flags) override;
  // Fetches nothing: adds the rows the comparison read from the tree, then
  // reports them.
  int32_t Retrieve(uint64_t& count) override;
  // The node of a row; null when none.
  NODE* GetRowNode(int64_t rowID) const;
  // The same for the scripting of the selected items as XML.
  static NODE* RowNode(const CDOstrelCmpSchObjBase& store, uint64_t rowID) {
    return static_cast<const CDOstrelCmpFolder&>(store).GetRowNode(static_cast<int64_t>(rowID));
  }

  // ---- the items read from the tree, before they become rows ----------------------------------------
  struct tagItem {
    std::string cat, schem, name, sig, subtype, type, wclName, wclText;
    bool hasCat = false, hasSchem = false, hasWclText = false;
    // "name" is kept when empty (a query's or a folder's).
    bool keepName = false;
    int64_t itemID = -1;
    NODE* node = nullptr;
  };
  void ClearPending() { m_vPending.clear(); }
  const std::vector<tagItem>& GetPending() const { return m_vPending; }
  // Reads each child's row of both sides (the where clauses from the
  // repository): 0, -1 without a repository connection; stopped when told.
  static int32_t ReadItems(COstrelCmpFolder& cmp, const std::vector<NODE*>& children, CQVThread* thread,
                           bool& stopped);
  // The folder's columns, after the side's connection (catalog and schema
  // columns only where the side names them).
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  void OnResetDataObject() override;
  void OnSetDataObject() override;

  // ---- what the kind answers --------------------------------------------------------------------
  const OBJECTTYPE& GetObjectType() const override;
  bool IsMany() const override { return true; }
  const SQLRSTYPE& GetSQLRSType() const override;
  const char* GetObjectNameTerm() const override { return szCN_name; }
  const char* GetObjectSigTerm() const override { return szCN_signature; }
  const char* GetSQLTableName() override { return "N/A"; }
  int16_t ExecuteObjectSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  int16_t ExecuteResultSetSQL(CQVSQLStmt&, CQVTr*, bool& stopped) override { return stopped = false, 100; }
  using CDOstrelCmpSchObjBase::ExecuteResultSetSQL;

  // ---- the items' identity, through the facade (MXFcdItemIdentity) ----------------------------------
  // The "type" text of the item at a visible position.
  const char* GetObjectTypeDescription(std::string& text, uint64_t item) const;

  int64_t GetColNumObjectTypeDescription() const { return m_nColType; }
  int64_t GetColNumClauseName() const { return m_nColClauseName; }
  int64_t GetColNumClauseText() const { return m_nColClauseText; }
  int64_t GetColNumItemID() const { return m_nColItemID; }

 private:
  COstrelCmpFolder* m_pCmpFolder;
  int64_t m_nColType = -1;
  int64_t m_nColClauseName = -1;
  int64_t m_nColClauseText = -1;
  int64_t m_nColItemID = -1;
  uint64_t m_nRetrieved = 0;
  std::vector<tagItem> m_vPending;
};
