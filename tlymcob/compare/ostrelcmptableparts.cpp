#include "tlymcob/compare/ostrelcmptableparts.h"

#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"

COstrelCmpTableParts::COstrelCmpTableParts() = default;

COstrelCmpTableParts::~COstrelCmpTableParts() { ResetTableParts(); }

void COstrelCmpTableParts::MakeTableParts(IOstrelCmpTableFcd* fcd, COstrel* owner) {
  m_pCol = std::make_unique<COstrelCmpTableCol>(fcd, owner);
  m_pPK = std::make_unique<COstrelCmpTablePK>(fcd, owner);
  m_pFKIn = std::make_unique<COstrelCmpTableFK<fkinTYPE>>(fcd, owner);
  m_pFKOut = std::make_unique<COstrelCmpTableFK<fkoutTYPE>>(fcd, owner);
  m_pIndex = std::make_unique<COstrelCmpTableIndex>(fcd, owner);
  m_pPriv = std::make_unique<COstrelCmpTablePriv>(fcd, owner);
  m_pCheck = std::make_unique<COstrelCmpTableCheck>(fcd, owner);
  m_pTrigger = std::make_unique<COstrelCmpTableTrigger>(fcd, owner);
}

std::array<COstrelCmpBase*, 8> COstrelCmpTableParts::TableParts() const {
  return {m_pCol.get(),   m_pPK.get(),   m_pFKIn.get(),  m_pFKOut.get(),
          m_pIndex.get(), m_pPriv.get(), m_pCheck.get(), m_pTrigger.get()};
}

void COstrelCmpTableParts::ResetTableParts() {
  m_pCol.reset();
  m_pPK.reset();
  m_pFKIn.reset();
  m_pFKOut.reset();
  m_pIndex.reset();
  m_pPriv.reset();
  m_pCheck.reset();
  m_pTrigger.reset();
}
