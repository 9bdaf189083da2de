// The facade of a folder of a database comparison (and, through the root
// facade, of the comparison root). Its main comparison compares the folder's
// items themselves, side by side; it also carries the metadata comparisons
// that run over every table of the folder at once (columns, primary keys,
// imported and exported foreign keys, indexes, privileges, checks,
// triggers) and over every procedure (their columns), which learn from it
// which objects the folder's items name. Its comparison tree runs the tasks
// over the folder's table pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpfolder.h"
#include "tlymcob/compare/ostrelcmpnodedata.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmptableparts.h"

class CDOstrelCmpFolderFcd;
class COstrelCmpProcCol;

class COstrelCmpFolderFcd : public COstrelCmpDataOnlyFcd<COstrelCmpFolder, COstrelCmpSchObjFcd>,
                            public IOstrelCmpTableFcd,
                            public IOstrelCmpProcFcd,
                            public COstrelCmpTableParts {
 public:
  COstrelCmpFolderFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpFolderFcd() override;

  // The facade, then the metadata comparisons, then the folder's items; the
  // facade's own failure or stop leaves the comparisons unbound.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The metadata comparisons (their threads stopped first), the facade, and
  // the item comparison's own rows.
  void ResetData(uint32_t flags) override;
  using COstrelCmpDataOnlyFcd::ResetData;
  void OnAddNode(NODE* node, NodeList& nodes) override;
  void OnRemoveNode(NodeList& nodes) override;
  // The root's side name, the separator, the folder's display name and the
  // comparison's kind, made safe for a file name; null when not bound.
  const char* GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp) override;

  // ---- the comparisons ---------------------------------------------------------------------------
  COstrelCmpFolder* GetCmpFolder() const { return GetMain(); }
  void SetDo(int side, CDOstrelCmpFolderFcd* store);
  void GetDo(int side, CDOstrelCmpFolderFcd*& out) const { out = GetDoCmpFolderFcd(side); }
  CDOstrelCmpFolderFcd* GetDoCmpFolderFcd(int side) const { return m_pFolderDo[side & 1]; }
  using COstrelCmpSchObjFcd::GetDo;
  using COstrelCmpSchObjFcd::SetDo;
  // The facade's own data objects hold the folder pair's scripts.
  IOstrelResultSet* GetResultSet(int side) const override;

  // ---- the table and procedure facade interfaces ----------------------------------------------------
  COstrelCmpBase* GetCmpTableMain() override { return GetMain(); }
  COstrelCmpBase* GetCmpTableCol() override;
  COstrelCmpBase* GetCmpTableFKIn() override;
  COstrelCmpBase* GetCmpTableFKOut() override;
  COstrelCmpBase* GetCmpTableIndex() override;
  COstrelCmpBase* GetCmpTablePriv() override;
  COstrelCmpBase* GetCmpProcMain() override { return GetMain(); }
  COstrelCmpBase* GetCmpProcCol() override;
  COstrelCmpProcCol* GetCmpProcColT() const { return m_pProcCol.get(); }

  // ---- the items: the folder item comparison's rows ------------------------------------------------
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectTypeDescriptionFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind);
  COstrelCmpSchObjBase* GetCmpLs() override { return GetMain(); }

 private:
  // The cell of the item's row on the side into the buffer (NULL when none).
  void ItemCell(int side, uint64_t itemID, int64_t column, char* buffer, size_t size, SQLLEN& ind);
  // The metadata comparisons (the table parts, then the procedure
  // columns), in the order they are bound.
  std::vector<COstrelCmpBase*> MetadataCmps() const;

  // The index comparison, not the comparison base's item index.
  using COstrelCmpTableParts::m_pIndex;
  CDOstrelCmpFolderFcd* m_pFolderDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpProcCol> m_pProcCol;
};
