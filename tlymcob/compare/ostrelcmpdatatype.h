// The comparison of the data types the two data sources offer, created by a
// database comparison's root facade: each side's types come from
// SQLGetTypeInfo and pair on their ODBC type code.
#pragma once

#include "tlymcob/compare/ostrelcmpsysobj.h"

class CDOstrelCmpDatatype;

class COstrelCmpDatatype : public COstrelCmpSysObj {
 public:
  COstrelCmpDatatype(COstrelCmpSchObjFcd* root, COstrel* owner);
  ~COstrelCmpDatatype() override;

  COstrelCmpSchObjFcd* GetRootFcd() const { return m_pRoot; }
  CDOstrelCmpDatatype* GetDoCmpDatatype(int side) const;
  bool AllowExcludeFromSelect() const override { return false; }

 private:
  COstrelCmpSchObjFcd* m_pRoot;
  CDOstrelCmpDatatype* m_pDoDatatype[2] = {nullptr, nullptr};
};
