#include "tlymcob/facade/dostrelcmpfolderfcd.h"

#include "tlymcob/facade/ostrelcmpfolderfcd.h"

CDOstrelCmpFolderFcd::CDOstrelCmpFolderFcd(COstrelCmpFolderFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjFcd(fcd, side), m_pFolderFcd(fcd) {}
