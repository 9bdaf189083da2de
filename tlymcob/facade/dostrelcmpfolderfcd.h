// The data object of one side of a folder facade (and so of a comparison
// root's): the folder's own node in the comparison machinery, with its
// side's result-set scripts. It names no table.
#pragma once

#include <cstdint>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"

class COstrelCmpFolderFcd;

class CDOstrelCmpFolderFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpFolderFcd(COstrelCmpFolderFcd* fcd, uint32_t side);

  COstrelCmpFolderFcd* GetCmpFolderFcd() const { return m_pFolderFcd; }
  const char* GetSQLTableName() override { return "N/A"; }

 private:
  COstrelCmpFolderFcd* const m_pFolderFcd;
};
