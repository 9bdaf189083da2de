// The members of a node that answer with a comparison kind: which kind
// shows the node in a view. They live with the kinds, which sit above the
// node model and know every node type's kind.
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

const SYNCID& NODE::GetSyncID(const VIEWID& view) const {
  if (!m_pNodeType || GetNodeType().Is(NODETYPE::NONE) || view.IsNot(VIEWID::DETAIL)) return SYNCID::None;
  if (!IsDataItem())
    return GetNodeType().Is(NODETYPE::COMPARISON_FOLDER) ? SYNCID::CMPFOLDER_FCD : SYNCID::CMPDBMSROOT_FCD;
  const RSTYPE& a = GetRsType(0);
  const RSTYPE& b = GetRsType(1);
  auto either = [&](const RSTYPE& t) { return a.Is(t) || b.Is(t); };
  auto both = [&](const RSTYPE& t) { return a.Is(t) && b.Is(t); };
  if (either(RSTYPE::TBLVIEW)) return SYNCID::CMPTABLE_FCD;
  if (either(RSTYPE::PROC)) return SYNCID::CMPPROC_FCD;
  if (either(RSTYPE::SEQ)) return SYNCID::CMPSEQ_FCD;
  if (both(RSTYPE::TABLELS)) return SYNCID::CMPTABLELS_FCD;
  if (both(RSTYPE::PROCLS)) return SYNCID::CMPPROCLS_FCD;
  if (both(RSTYPE::SEQLS)) return SYNCID::CMPSEQLS_FCD;
  return SYNCID::CMPQUERY_FCD;
}

bool NODE::AllowClearContentsSettings() const {
  if (!m_pFcd || !m_pFcd->IsConnected() || IsOneSideObject()) return false;
  return GetSyncID(VIEWID::DETAIL).GetContentsSyncID().IsNot(SYNCID::None);
}
