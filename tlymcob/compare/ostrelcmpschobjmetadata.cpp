/*
 * Runs a metadata comparison in one of two modes, chosen by the facade interface given to the
 * constructor: one object pair, or the items of the list which that interface names. The bound
 * node decides which side's "New" indicator applies and its default. In list mode RetrieveCommon
 * makes sure the list is retrieved and has nodes to read from before its items' parts are
 * compared.
 */
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymmn/workspace/node.h"

namespace {

const char* YesNo(bool v) { return v ? "Yes" : "No"; }

}  // namespace

COstrelCmpSchObjMetaData::COstrelCmpSchObjMetaData(IOstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjBase(fcd ? fcd->GetCmpSchObjFcd() : nullptr, kind, owner), m_pFcdI(fcd) {}

COstrelCmpSchObjMetaData::~COstrelCmpSchObjMetaData() = default;

void COstrelCmpSchObjMetaData::SetDo(int side, CDOstrelCmpSchObjMetaData* store) {
  COstrelCmpSchObjBase::SetDo(side, store);
  m_pDoMD[side & 1] = store;
}

// The typed pointer is handed out only while the base still holds the same object for this side.
// If the base's entry is changed without going through the typed SetDo, the two differ and the
// answer is null.
CDOstrelCmpSchObjMetaData* COstrelCmpSchObjMetaData::GetDoCmpSchObjMD(int side) const {
  CDOstrelCmpSchObjMetaData* d = m_pDoMD[side & 1];
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}

bool COstrelCmpSchObjMetaData::IsMetadataItem(NODE* node, int side) const {
  const CDOstrelCmpSchObjMetaData* d = GetDoCmpSchObjMD(side);
  return d && d->IsMetadataItem(node);
}

const CMPTYPE& COstrelCmpSchObjMetaData::GetCmpType() const { return GetSyncID().GetCmpType(IsMany()); }

// In a virtual folder with index 1, side 0 gives false and side 1 gives true; on the list node
// itself both sides give true.
bool COstrelCmpSchObjMetaData::IsManyNewIndApplicable(int side) const {
  NODE* node = GetNode();
  if (!IsMany() || !node) return false;
  return !node->IsVirtualFolder() || node->GetVirtualFolderIndex() == (side & 1);
}

bool COstrelCmpSchObjMetaData::GetManyNewIndDflt(int side) const {
  NODE* node = GetNode();
  return node && node->IsVirtualFolder() && node->GetVirtualFolderIndex() == (side & 1);
}

int32_t COstrelCmpSchObjMetaData::RetrieveCommon(CQVThread*, uint64_t counts[2], bool& stopped) {
  stopped = false;
  counts[0] = counts[1] = 0;
  COstrelCmpSchObjBase* ls = GetCmpLs();
  if (!IsMany() || !ls) return 0;
  int32_t rc = 0;
  if (!ls->IsRetrieved()) {
    rc = ls->Retrieve(ls->GetNode(), 0x40);
    // A negative result is a failure, and a positive one with the canceled bit is a stop; any
    // other positive result goes on and is returned at the end.
    stopped = rc > 0 && (rc & CQVThread::ResultCanceled);
    if (rc < 0 || stopped) return rc;
  }
  // The parts of the listed objects are read through the objects' nodes,
  // which the list gets when it is put into the tree: before that there
  // is nothing to read, and an empty result would pass for "no difference".
  const uint64_t items = ls->GetItemCountBase();
  // An empty list counts as ready. Otherwise one item with a node is enough, and the search ends
  // there.
  bool anyNode = items == 0;
  for (uint64_t id = 0; id < items && !anyNode; ++id) anyNode = ls->GetCmpResultNode(id) != nullptr;
  if (!anyNode) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "The list's objects are not in the tree yet: put the list into the tree before "
                                 "comparing their parts",
                                 "Retrieve", 0, "RetrieveCommon", -1);
    return -1;
  }
  return rc;
}

int32_t COstrelCmpSchObjMetaData::SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML&) {
  os << "\t\t\t<table class=\"nested fill\">\n";
  using H = IOstrelSaveAsHTML;
  // "New" has a value for each side; the other two rows describe pairs present on both sides, so
  // one value serves.
  H::SaveAsHTMLWriteFilterItem(os, "New", YesNo(IsManyNewInd(0)), YesNo(IsManyNewInd(1)));
  H::SaveAsHTMLWriteFilterItem(os, "Different", YesNo(IsManyDifInd()));
  H::SaveAsHTMLWriteFilterItem(os, "Same", YesNo(IsManySameInd()));
  os << "\t\t\t</table>\n";
  return 0;
}

// ---- the table metadata kinds ------------------------------------------------------------------------

COstrelCmpTableMetaData::COstrelCmpTableMetaData(IOstrelCmpTableFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjMetaData(fcd, kind, owner), m_pTableFcd(fcd) {}
