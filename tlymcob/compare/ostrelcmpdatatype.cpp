/*
 * Creates one type store per side and hands it to the base, keeping a typed pointer beside it for
 * callers that need the concrete class.
 */
#include "tlymcob/compare/ostrelcmpdatatype.h"

#include "tlymcob/retrieve/dostrelcmpdatatype.h"
#include "tlymmn/kind/syncid.h"

COstrelCmpDatatype::COstrelCmpDatatype(COstrelCmpSchObjFcd* root, COstrel* owner)
    : COstrelCmpSysObj(root, SYNCID::CMPDATATYPE, owner), m_pRoot(root) {
  for (int s : {0, 1}) {
    m_pDoDatatype[s] = new CDOstrelCmpDatatype(this, static_cast<uint32_t>(s));
    SetDo(s, m_pDoDatatype[s]);
  }
}

COstrelCmpDatatype::~COstrelCmpDatatype() = default;

CDOstrelCmpDatatype* COstrelCmpDatatype::GetDoCmpDatatype(int side) const {
  CDOstrelCmpDatatype* d = m_pDoDatatype[side & 1];
  // Null once the base holds another store for the side.
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}
