/*
 * Passes the comparison to the base and keeps its typed pointer.
 */
#include "tlymcob/retrieve/dostrelcmpsysobj.h"

#include "tlymcob/compare/ostrelcmpsysobj.h"

CDOstrelCmpSysObj::CDOstrelCmpSysObj(COstrelCmpSysObj* cmp, uint32_t side)
    : CDOstrelCmpSchObjBase(cmp, side), m_pCmpSysObj(cmp) {}
