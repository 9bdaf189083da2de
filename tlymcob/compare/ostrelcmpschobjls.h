// The comparison of two lists of schema objects of one kind (tables and
// views, procedures, sequences): each side's list data object fetches the
// objects that match the side's patterns and subtype filter, and the engine
// pairs them by name and signature. The filters of both sides are stored in
// one transaction before every retrieve.
#pragma once

#include <cstdint>

#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymmn/tree/treevirtual.h"

class CDOstrelCmpSchObjLs;

class COstrelCmpSchObjLs : public COstrelCmpSchObjBase, public IOstrelTreeVirtualContent {
 public:
  COstrelCmpSchObjLs(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSchObjLs() override;

  void SetDo(int side, CDOstrelCmpSchObjLs* store);
  CDOstrelCmpSchObjLs* GetDoCmpSchObjLs(int side) const;
  using COstrelCmpSchObjBase::GetDo;
  using COstrelCmpSchObjBase::SetDo;

  // -1 for a main list; a list of the objects new on one side answers its side.
  virtual int32_t GetVirtualID() const { return -1; }
  bool IsMain() const { return GetVirtualID() == -1; }
  bool IsVirtualNew() const { return !IsMain(); }

  bool AllowExcludeFromSelect() const override { return false; }
  bool IsSharedSettingsApplicable() const override { return true; }
  bool GetSharedSettingsDflt() const override { return true; }
  bool IsObjectFilterApplicable() const override { return true; }

  // Both sides' subtype filters in one repository transaction: a side that
  // fails rolls both back; the rows a committed side wrote are marked saved.
  void SaveFilter() override;
  // The filters are stored before each retrieve.
  void OnPreRetrieve() override;

  // ---- the list's objects in the workspace tree
  int64_t GetRowNewCount(int side) const override { return COstrelCmpSchObjBase::GetRowNewCount(side); }
  // One virtual node per compared object, in the comparison's order, below
  // the item or, for an object of one side alone, below that side's folder
  // when there is one; each result then holds its node.
  void PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) override;
  // The virtual node of one compared object (not inserted).
  bool MakeObjectNode(uint64_t itemID, NODE& node) const;

 private:
  CDOstrelCmpSchObjLs* m_pDoLs[2] = {nullptr, nullptr};
};
