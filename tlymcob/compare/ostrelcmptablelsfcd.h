// The facade of a table-list node: the list comparison of the tables of
// both sides and the eight comparisons of what those tables hold (columns,
// primary keys, imported and exported foreign keys, indexes, privileges,
// check constraints, triggers). The facade answers its list through
// GetCmpLs, so each of those compares the parts of every listed table at
// once. Events of the sub-comparisons go to the facade.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptableparts.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"

class COstrelCmpTableLsFcd : public COstrelCmpSchObjLsFcd, public IOstrelCmpTableFcd, public COstrelCmpTableParts {
 public:
  // What the list templates build for tables.
  struct LSTYPE {
    using Ls = COstrelCmpTableLs;
    using Do = CDOstrelCmpTableLs;
    using Fcd = COstrelCmpTableLsFcd;
  };

  COstrelCmpTableLsFcd(COstrel* app, const NODE* node);
  ~COstrelCmpTableLsFcd() override;

  // The base first; on its success (not stopped) every sub-comparison and
  // last the list, their results ignored: the base's result.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The sub-comparisons, the facade's own data, then the list's (its
  // virtual folders' lists first).
  void ResetData(uint32_t flags) override;
  using COstrelCmpSchObjLsFcd::ResetData;

  // ---- the comparisons -----------------------------------------------------------------------
  COstrelCmpBase* GetCmpMain() const override;
  COstrelCmpSchObjLs* GetCmpSchObjLs() const override;
  COstrelCmpTableLs* GetCmpTableLs() const { return m_pMain.get(); }
  // The parent node's list a virtual folder's list borrows; null otherwise.
  COstrelCmpSchObjLs* GetCmpLsSource() const { return m_pMain->GetCmpLsSource(); }
  COstrelCmpBase* GetCmpTableMain() override;
  COstrelCmpBase* GetCmpTableCol() override;
  COstrelCmpBase* GetCmpTableFKIn() override;
  COstrelCmpBase* GetCmpTableFKOut() override;
  COstrelCmpBase* GetCmpTableIndex() override;
  COstrelCmpBase* GetCmpTablePriv() override;
  CDOstrelCmpTableLsFcd* GetDoCmpTableLsFcd(int side) const { return m_pTableDo[side & 1]; }
  void GetDo(int side, CDOstrelCmpTableLsFcd*& out) const { out = GetDoCmpTableLsFcd(side); }
  using COstrelCmpSchObjLsFcd::GetDo;

  // ---- the listed tables -------------------------------------------------------------------------
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  // A side's catalog, schema, name or type of the list item; NULL where the
  // list has no such column or the side no row. Tables have no signature.
  void GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSigFromID(int, uint64_t, char* buffer, size_t size, SQLLEN& ind) override {
    SetNull(buffer, size, ind);
  }
  void GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  COstrelCmpSchObjBase* GetCmpLs() override;

 private:
  // The value of the list row's column into the buffer.
  void ItemValue(int side, uint64_t itemID, int64_t (CDOstrelCmpTableLs::*col)() const, char* buffer, size_t size,
                 SQLLEN& ind);
  // The index comparison, not the comparison base's item index.
  using COstrelCmpTableParts::m_pIndex;
  CDOstrelCmpTableLsFcd* m_pTableDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpTableLs> m_pMain;
  // One use of the parent's facade while a folder's list borrows its list.
  COstrelBase* m_pSourceUse = nullptr;
};
