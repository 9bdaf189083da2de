#include "tlymcob/facade/ostrelcmpdbmsrootfcd.h"

#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"

COstrelCmpDBMSRootFcd::COstrelCmpDBMSRootFcd(const SYNCID& kind, COstrel* owner)
    : COstrelCmpFolderFcd(kind, owner), m_pDatatype(std::make_unique<COstrelCmpDatatype>(this, this)) {
  AddCmpBase(m_pDatatype.get());
}

COstrelCmpDBMSRootFcd::~COstrelCmpDBMSRootFcd() {
  m_pDatatype->Set(nullptr, 0);
  m_pDatatype.reset();
}

int32_t COstrelCmpDBMSRootFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpFolderFcd::Set(node, flags);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return rc;
  m_pDatatype->Set(node, flags);
  return rc;
}

void COstrelCmpDBMSRootFcd::ResetData(uint32_t flags) {
  COstrelCmpFolderFcd::ResetData(flags);
  m_pDatatype->ResetData(flags & ~COstrelCmp::RESET_WPARAM);
}
