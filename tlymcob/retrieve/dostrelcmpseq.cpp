#include "tlymcob/retrieve/dostrelcmpseq.h"

#include "qvcom/base/qvimageinfo.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/node.h"

CDOstrelCmpSeqMetaData::CDOstrelCmpSeqMetaData(COstrelCmpSeqMetaData* cmp, uint32_t side)
    : CDOstrelCmpSchObjMetaData(cmp, side), m_pCmpSeqMD(cmp) {}

IOstrelCmpSeqFcd* CDOstrelCmpSeqMetaData::GetCmpSeqFcd() const {
  return m_pCmpSeqMD ? m_pCmpSeqMD->GetCmpSeqFcd() : nullptr;
}

const char* CDOstrelCmpSeqMetaData::GetObjectNameTerm() const {
  return m_pCmpSeqMD ? m_pCmpSeqMD->GetColumnNameObjectName() : "sequence_name";
}

bool CDOstrelCmpSeqMetaData::IsMetadataItem(NODE* node) const {
  return node && node->GetRsType(GetSideIndex()).Is(RSTYPE::SEQ);
}

CDOstrelCmpSeqDetail::CDOstrelCmpSeqDetail(COstrelCmpSeqMetaData* cmp, uint32_t side)
    : CDOstrelCmpSeqMetaData(cmp, side) {
  // No catalogue call lists sequences: without the repository's SQL the
  // statement says so rather than sending the kind's label as SQL.
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpSeqDetail::GetObjectType() const { return OBJECTTYPE::SEQUENCE; }
const SQLRSTYPE& CDOstrelCmpSeqDetail::GetSQLRSType() const { return SQLRSTYPE::SQLSequenceDetail; }

CDOstrelCmpSchObjMetaData* CDOstrelCmpSeqDetail::CreateTempDo() {
  return new CDOstrelCmpSeqDetail(GetCmpSeqMD(), GetSide());
}

int32_t CDOstrelCmpSeqDetail::GetRowImageInfo(int64_t, ImageInfo& info) {
  info.set(IMAGE_SEQUENCE, 0);
  return 1;
}

int32_t CDOstrelCmpSeqDetail::Retrieve(uint64_t& count) {
  count = 0;
  if (!HasObjectSQL()) return 0;
  return CDOstrelCmpSeqMetaData::Retrieve(count);
}

int32_t CDOstrelCmpSeqDetail::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const COstrelCmpSchObjBase* cmp = GetCmpSchObjBase();
  if (!tr || !cmp) return 0;
  uint64_t i = 0;
  if (tr->IsObjectCatSupported() && FindColumn(columns, cmp->GetColumnNameObjectCat(), &i)) columns.MarkForDelete(i);
  if (tr->IsSchemaNameSupported() && FindColumn(columns, cmp->GetColumnNameObjectSchem(), &i))
    columns.MarkForDelete(i);
  if (FindColumn(columns, cmp->GetColumnNameObjectName(), &i)) {
    int16_t k = 1;
    columns.AdjustColumnDataType(i);
    columns.AdjustKeySeq(i, k);
  }
  columns.DiscardDeletes();
  return 0;
}

// ---- the list ---------------------------------------------------------------------------------------

CDOstrelCmpSeqLs::CDOstrelCmpSeqLs(COstrelCmpSeqLs* cmp, uint32_t side)
    : CDOstrelCmpSchObjLs(cmp, side), m_pCmpSeqLs(cmp) {
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpSeqLs::GetObjectType() const { return OBJECTTYPE::SEQUENCE; }
const SQLRSTYPE& CDOstrelCmpSeqLs::GetSQLRSType() const { return SQLRSTYPE::SQLSequences; }

const char* CDOstrelCmpSeqLs::GetObjectNameTerm() const {
  return m_pCmpSeqLs ? m_pCmpSeqLs->GetColumnNameObjectName() : "sequence_name";
}

int32_t CDOstrelCmpSeqLs::Retrieve(uint64_t& count) {
  count = 0;
  if (!HasObjectSQL()) return 0;
  return CDOstrelCmpSchObjLs::Retrieve(count);
}

int32_t CDOstrelCmpSeqLs::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const int32_t rc = CDOstrelCmpSchObjLs::AdjustObjectSQLResultSetInfo(columns, tr);
  IgnoreListCatalog(*this, tr, "sequence_cat", m_setIgnored);
  return rc;
}
