/*
 * Lends a side's pooled connections; a side without a pool yields null and takes nothing back.
 */
#include "tlymmn/workspace/ostrelfcd.h"

#include "tlymcom/pool/ostreldspoollist.h"

CQVTr* COstrelFcd::AcquireConnection(int side, unsigned long flags) {
  COstrelDsPoolList* pool = GetDsPoolList(side);
  return pool ? pool->AcquireConnection(flags, nullptr) : nullptr;
}

void COstrelFcd::ReleaseConnection(int side, CQVTr*& tr, unsigned long flags) {
  COstrelDsPoolList* pool = GetDsPoolList(side);
  if (!tr || !pool) return;
  auto* list = static_cast<COstrelDsList*>(tr);
  pool->ReleaseConnection(list, flags);
  // Hands the caller's variable whatever value the pool left in list.
  tr = list;
}
