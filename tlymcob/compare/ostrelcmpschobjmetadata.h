// The comparison of the metadata of objects: of one object (a table's
// columns, keys, checks, triggers, privileges; a procedure's columns and
// text; a sequence's detail), or of every item of a list when its facade
// names a list comparison. In that many mode three indicators kept with the
// comparison choose the items: those found only on a side (one indicator per
// side), the different ones and the same ones.
#pragma once

#include <cstdint>
#include <ostream>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjbase.h"

class CDOstrelCmpSchObjMetaData;
class CMPTYPE;

class COstrelCmpSchObjMetaData : public COstrelCmpSchObjBase {
 public:
  COstrelCmpSchObjMetaData(IOstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSchObjMetaData() override;

  // The facade interface the comparison was made with; null on its own.
  IOstrelCmpSchObjFcd* GetCmpSchObjFcdI() const { return m_pFcdI; }
  // The facade names a list: the metadata of its items is compared.
  bool IsMany() const { return m_pFcdI && m_pFcdI->IsMany(); }
  COstrelCmpSchObjBase* GetCmpLs() const { return m_pFcdI ? m_pFcdI->GetCmpLs() : nullptr; }

  void SetDo(int side, CDOstrelCmpSchObjMetaData* store);
  void GetDo(int side, CDOstrelCmpSchObjMetaData*& out) const { out = GetDoCmpSchObjMD(side); }
  CDOstrelCmpSchObjMetaData* GetDoCmpSchObjMD(int side) const;
  using COstrelCmpSchObjBase::GetDo;
  using COstrelCmpSchObjBase::SetDo;
  // The side's data object takes the item's node as one of its kind's.
  bool IsMetadataItem(NODE* node, int side) const;

  // ---- kind and applicability --------------------------------------------------------------------
  // The many-object comparison type in many mode, else the single-object one.
  const CMPTYPE& GetCmpType() const;
  bool IsClearComparisonApplicable() const override { return IsMany(); }
  bool AllowExcludeFromSelect() const override { return false; }
  bool IsSharedSettingsApplicable() const override { return true; }
  bool GetSharedSettingsDflt() const override { return true; }
  bool IsManyFilterApplicable() const override { return IsMany(); }
  // Under a list: on the list itself or on the virtual folder of that side.
  bool IsManyNewIndApplicable(int side) const override;
  // Set only on the virtual folder of the objects found on that side alone.
  bool GetManyNewIndDflt(int side) const override;
  bool IsManyDifIndApplicable() const override { return IsMany(); }
  bool GetManyDifIndDflt() const override { return true; }
  bool IsManySameIndApplicable() const override { return IsMany(); }
  bool GetManySameIndDflt() const override { return true; }

  // ---- the indicators in force (stored per comparison and type) ----------------------------------
  virtual bool IsManyNewInd(int side) const { return GetPropertiesManyNewInd(side); }
  virtual bool IsManyDifInd() const { return GetPropertiesManySameDifInd(0); }
  virtual bool IsManySameInd() const { return GetPropertiesManySameDifInd(1); }
  bool GetPropertiesManySameDifInd(int kind) const {
    return kind ? GetPropertiesManySameInd() : GetPropertiesManyDifInd();
  }

  // ---- retrieving and reporting ----------------------------------------------------------------------
  // Many mode: the list is retrieved first when it never was.
  int32_t RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped) override;
  // The indicators table of the HTML report: "New", "Different", "Same".
  int32_t SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML& report) override;

 private:
  IOstrelCmpSchObjFcd* m_pFcdI;
  CDOstrelCmpSchObjMetaData* m_pDoMD[2] = {nullptr, nullptr};
};

// The comparison base of the table metadata kinds: the table facade's
// interface, and the table's identity parameters.
class COstrelCmpTableMetaData : public COstrelCmpSchObjMetaData, public IOstrelCmpTable {
 public:
  COstrelCmpTableMetaData(IOstrelCmpTableFcd* fcd, const SYNCID& kind, COstrel* owner);
  IOstrelCmpTableFcd* GetCmpTableFcd() const { return m_pTableFcd; }
  const char* GetColumnNameObjectCat() const override { return IOstrelCmpTable::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelCmpTable::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelCmpTable::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelCmpTable::GetColumnNameObjectSig(); }

 private:
  IOstrelCmpTableFcd* m_pTableFcd;
};
