#include "tlymcob/compare/ostrelcmpnodedata.h"

#include "qvcom/report/qvmsg.h"
#include "tlymmn/workspace/node.h"

COstrelCmpNodeData::COstrelCmpNodeData(COstrel* owner, const SYNCID& kind) : COstrelCmpDyn(owner, kind) {
  for (int s : {0, 1}) {
    m_pRs[s] = std::make_unique<COstrelNodeResultSet>(*this, s);
    SetResultSet(s, m_pRs[s].get());
  }
}

COstrelCmpNodeData::~COstrelCmpNodeData() {
  // The stores read the result sets held here: the comparison's threads
  // end and the stores go before they do.
  WaitCountUniqueDifThreads(true);
  WaitRecompareThreads(true);
  StopRetrieveThreadsWait();
  StopAndJoinThreads();
  DestroyDataObjects();
}

int32_t COstrelCmpNodeData::Set(NODE* node, uint32_t flags) {
  COstrelCmpDyn::Set(node, flags);
  for (int s : {0, 1}) SetDoRsOid(s, node ? node->GetRsOid(s) : -1);
  SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
  int32_t rc = 0;
  if (node) {
    // The comparison settings stored for the pair, then what it inherits.
    if (OnCmprsnChanging() != 0) rc = -1;
    OnSetNode(node, true);
  }
  if (OnBound(node) != 0) rc = -1;
  if (rc != 0) CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, GetFailureText(), "Compare", 0, "Set", rc);
  return rc;
}
