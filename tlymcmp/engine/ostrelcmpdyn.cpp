#include "tlymcmp/engine/ostrelcmpdyn.h"

#include <cstring>

#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/dataobject/qvgettypeinfo.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/ostrelfcd.h"

COstrelCmpDyn::COstrelCmpDyn(COstrel* owner, const SYNCID& kind) : COstrelCmpDynBase(kind, owner) {}

COstrelCmpDyn::~COstrelCmpDyn() {
  // Column recompares and counts call back into this part: they end first.
  WaitCountUniqueDifThreads(true);
  WaitRecompareThreads(true);
  StopRetrieveThreadsWait();
  StopAndJoinThreads();
  DestroyDataObjects();
  // The part's use of its node ends with it, as the tree's and the
  // settings' do.
  SetNode(nullptr);
}

std::string COstrelCmpDyn::GetCastTypeName(int side, int16_t otherSQLType) const {
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
  const char* name = pool ? pool->GetSQLDataTypeName(otherSQLType) : nullptr;
  return name ? name : "";
}

const char* COstrelCmpDyn::GetTlymatchTypeName(std::string& text, int side, uint32_t col) const {
  text.clear();
  side &= 1;
  const int other = side ^ 1;
  const CDOstrelCmpDyn* d = GetDoDyn(side);
  const SettingsRow* row = d ? d->GetSettingsRow(col) : nullptr;
  COstrelFcd* fcd = GetFcd();
  if (!row || row->data_type_ind == SQL_NULL_DATA || !fcd) return text.c_str();
  const int64_t x = GetColX(side, col);
  const CDOstrelCmpDyn* od = GetDoDyn(other);
  const SettingsRow* orow = x >= 0 && od ? od->GetSettingsRow(x) : nullptr;
  const DBMSTYPE& dbms = GetDBMSType(side);
  const DBMSTYPE& odbms = GetDBMSType(other);
  const CQVTr* tr = fcd->GetTr(side);
  const CQVTr* otr = fcd->GetTr(other);
  const bool different = !dbms.Is(odbms) || dbms.Is(DBMSTYPE::GENERIC) ||
                         (tr && otr && std::strcmp(tr->GetDBMSName(), otr->GetDBMSName()) != 0);
  const bool chars = orow && orow->data_type_ind != SQL_NULL_DATA && IsChar(row->data_type) && IsChar(orow->data_type);
  tagDataTypeNameInfo info;
  info.m_nDataTypeInd = row->data_type_ind;
  info.m_nDataType = row->data_type;
  auto sizeFrom = [&info](const SettingsRow& r) {
    info.m_nColumnSizeInd = r.column_size_ind;
    info.m_nColumnSize = r.column_size;
    info.m_nDecimalDigitsInd = r.decimal_digits_ind;
    info.m_nDecimalDigits = r.decimal_digits;
  };
  sizeFrom(chars ? *orow : *row);
  const DBMSTYPE* naming = &dbms;
  const CQVTr* namingTr = tr;
  info.m_nTypeNameInd = row->type_name_ind;
  info.m_pszTypeName = row->type_name;
  if (different) {
    // The other side's product names this column's type.
    COstrelDsPoolList* pool = fcd->GetDsPoolList(other);
    const TQVSQLGetTypeInfo::tagBUF* type = nullptr;
    int16_t rc = pool ? pool->SQLGetTypeInfo(&type, row->data_type) : -1;
    if (!chars && pool && rc == SQL_NO_DATA && row->data_type == SQL_DOUBLE) {
      // A driver without DOUBLE may list FLOAT(53), the same type.
      rc = pool->SQLGetTypeInfo(&type, SQL_FLOAT);
      if (rc >= 0 && rc <= 1 && (!type || type->ind_column_size == SQL_NULL_DATA || type->column_size != 53))
        rc = SQL_NO_DATA;
    }
    if (rc > 1 || rc < 0 || !type || type->ind_type_name == SQL_NULL_DATA) return text.c_str();
    info.m_nTypeNameInd = type->ind_type_name;
    info.m_pszTypeName = type->type_name;
    naming = &odbms;
    namingTr = otr;
  }
  if (!chars) {
    if (row->identity_ind_ind != SQL_NULL_DATA && row->identity_ind == 1)
      info.m_nIdentityType = static_cast<int16_t>(IDENTITY_TYPE::Identity.GetID());
    if (row->udt_type_name_ind != SQL_NULL_DATA) info.SetDriverTypeName(row->udt_type_name);
  }
  naming->GetDataTypeDecoratedName(namingTr, text, info);
  return text.c_str();
}

uint64_t COstrelCmpDyn::GetInlineBufferSize() const {
  const int64_t n = GetEffectivePropertyBufferSize();
  return n > 0 ? static_cast<uint64_t>(n) : 1000;
}

const UPDATES_MASK& COstrelCmpDyn::GetInlineUpdatesMask(int side) const {
  const std::string cd = GetEffectiveUpdCode(UpdCode::InlineUpdMask, side);
  return cd.empty() ? UPDATES_MASK::Default : UPDATES_MASK::GetFromCD(cd.c_str());
}

int32_t COstrelCmpDyn::SetUpSides() {
  for (int s : {0, 1}) {
    if (!GetDo(s)) SetDo(s, new CDOstrelCmpDyn(this, static_cast<uint32_t>(s)));
    CDOstrelCmpDyn* d = GetDoDyn(s);
    // The side is bound to the settings in force; its layout is made again
    // either way.
    bool changed = false;
    if (d->Set(changed) < 0) return -1;
    if (!changed) d->ClearDataObject();
    if (d->IsSetNA()) continue;
    if (d->SetDataObject() != 0) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                   std::string("Failed to set up the ") + (s ? "right" : "left") +
                                       " side of the comparison from its column settings",
                                   "Set Up", 0, "SetUpSides", -1);
      return -1;
    }
  }
  SetColumnsXRef();
  return 0;
}

void COstrelCmpDyn::SetColumnsXRef(int side) {
  side &= 1;
  CDOstrelCmpDyn* d = GetDoDyn(side);
  CDOstrelCmpDyn* other = GetDoDyn(side ^ 1);
  auto& x = m_vXRef[side];
  x.assign(d ? d->GetDataObjectColCount() : 0, -1);
  if (!other) return;
  for (uint32_t col = 0; col < x.size(); ++col) {
    // The settings comparison paired the columns (by name, case ignored, or
    // as the user matched them); a column it left unpaired stays unmatched.
    const SettingsRow* row = d->GetSettingsRow(col);
    if (!row || row->column_name_other_ind == SQL_NULL_DATA || !*row->column_name_other) continue;
    x[col] = static_cast<int32_t>(other->GetResultSetCol(row->column_name_other, false));
  }
}

int32_t COstrelCmpDyn::Retrieve(NODE*, uint32_t flags) {
  // A skipped side keeps its rows and its layout: only the other is read.
  const bool skip[2] = {(flags & RETRIEVE::SkipLeft) != 0, (flags & RETRIEVE::SkipRight) != 0};
  ResetData(RESET_FREE | RESET_WPARAM | (skip[0] || skip[1] ? RESET_KEEP_ROWS : 0));
  if (!skip[0] && !skip[1] && SetUpSides() != 0) return -1;
  bool stopped = false;
  for (int s : {0, 1}) {
    if (skip[s]) continue;
    uint64_t count = 0;
    const int32_t rc = GetDoDyn(s)->Retrieve(count);
    if (rc == CDOstrelCmpDyn::RETRIEVE_STOPPED) {
      stopped = true;
      break;
    }
    if (rc != 0) return rc < 0 ? rc : -1;
  }
  if (stopped) {
    // Nothing is compared against a side that was not read to its end.
    ResetData(RESET_FREE);
    PushStatus(BASE_STATUS::Canceled);
    return CMP_STOPPED;
  }
  SetRetrieved(true);
  // Settings edits wait for the comparison: it reads the compare settings.
  AcquireCpReadLocks(plt::Infinite);
  int32_t rc;
  {
    std::lock_guard compare(m_lockCompare);  // no filter or sort pass meanwhile
    rc = Compare();
  }
  ReleaseCpReadLocks();
  return FailOnCompareErrors(rc);
}

int32_t COstrelCmpDyn::Set(NODE* node, uint32_t) {
  SetNode(node);
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->OnSetDoRsOid();
  return 0;
}
