/*
 * Serves one side's row store when updates are saved: it picks the columns that identify a row,
 * describes the parameters bound for them, adjusts values before they are written, and keeps the
 * update statements for reuse. The save check and GetUpdWhereClause go through
 * IsUpdatesWhereClauseKeyOK, which reports a refused key; the delete and update clauses then both
 * take their columns from GetUpdatesWhereClauseCols. A comparison key in an update clause ties the
 * two sides together: the attributes come from the other store, the names and types from this one.
 * Statements are held per update kind and let go of their connection before they are destroyed.
 */
#include "tlymcmp/engine/dostrelcmpdynbase.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/engine/ostrelcmpdynbase.h"
#include "tlymcmp/engine/updstmt.h"
#include "tlymcom/vocab/syncvocab.h"

template class CDOstrelDo<TDOstrelCmpDyn>;
template class CDOstrelCmp<TDOstrelCmpDyn>;
template class MXQVDoDyn<CDOstrelCmp<TDOstrelCmpDyn>, tagTDOstrelCmpSettingsBuf>;
template class COstrelCmp<TDOstrelCmpDyn>;

CDOstrelCmpDynBase::CDOstrelCmpDynBase(COstrelCmpDynBase* cmp, uint32_t side, uint32_t flags)
    : CDOstrelCmpDynLayer(cmp, side, flags), m_pCmpDynBase(cmp) {}

// The maps are found through the column layer, so they are removed here, while that base is still
// alive.
CDOstrelCmpDynBase::~CDOstrelCmpDynBase() {
  DeleteUniqueDifMaps();
  ClearUpdatesStmts();
}

void CDOstrelCmpDynBase::ClearDataObject() {
  DeleteUniqueDifMaps();
  CDOstrelCmpDynLayer::ClearDataObject();
}

// Each map is unregistered from its column before m_vOwnedMaps is emptied, so that no column is
// left referring to a map already gone. m_lockMaps is taken for the second step only.
void CDOstrelCmpDynBase::DeleteUniqueDifMaps() {
  for (uint32_t col : GetCountUniqueDifCols())
    if (MapUniqueDif* map = GetResultSetUniqueDif(col)) RemoveUniqueDifMap(col, map);
  std::lock_guard g(m_lockMaps);
  m_vOwnedMaps.clear();
}

// The first identity column in column order wins; null when the side has none.
const char* CDOstrelCmpDynBase::GetIdentityColumnName() {
  const int64_t n = static_cast<int64_t>(GetDataObjectColCount());
  for (int64_t c = 0; c < n; ++c)
    if (IsIdentityCol(c)) return GetDataObjectColName(c);
  return nullptr;
}

// Returns -1 when the set-up fails, the row sizes differ or the rows cannot be reserved. The store
// has been cleared by then, so a failure does not bring back its earlier contents. Zero for growBy
// or reserve skips that step.
int32_t CDOstrelCmpDynBase::SetDataObjectFrom(CDOstrelCmpDynBase& from, uint64_t growBy, uint64_t reserve) {
  ClearDataObject();
  // The column layer's own set-up: a store that lays itself out from
  // another one in its SetDataObject comes here from there.
  if (CDOstrelCmpDynLayer::SetDataObject() != 0 || GetRowSize() != from.GetRowSize()) return -1;
  if (growBy) SetRowGrowBy(growBy);
  return reserve && ReserveRows(reserve) < 0 ? -1 : 0;
}

const char* const CDOstrelCmpDynBase::MSG_ERROR_LIMIT_EXCEEDED =
    "Error limit is exceeded. Save of remaing updates is being canceled";

// ---- writing rows back --------------------------------------------------------------------------

const std::string& CDOstrelCmpDynBase::GetEffectiveIdentityColumnName(std::string& name) {
  // No identity column gives an empty text. The reference returned is the caller's own string, so
  // it lives as long as that.
  const char* n = GetIdentityColumnName();
  name = n ? n : "";
  return name;
}

bool CDOstrelCmpDynBase::IsGeneratedAlwaysIdentity(const char* columnName) const {
  if (!columnName) return false;
  const tagBoundColAttr* a = GetBoundColAttr(columnName, false);
  return a && a->m_nIdentity > 0 &&
         IDENTITY_TYPE::GetFromID(static_cast<uint32_t>(a->m_nIdentity)).IsGeneratedAlways();
}

uint64_t CDOstrelCmpDynBase::GetCommitInterval() const {
  if (!m_pCmpDynBase) return 0;
  const int64_t n = m_pCmpDynBase->GetEffectivePropertyCommitInterval(static_cast<int>(GetSide()));
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// Returns the number of this side's columns put in out, 0 when the key gives none. used tells
// which key they came from; it may point at the caller's key, which must then outlive it. Example:
// for PKIFAVAIL with no complete table or result-set key, and comparison pairs on this side's
// columns 0 and 2, out becomes {0, 2} and used CMPKEY.
size_t CDOstrelCmpDynBase::GetUpdatesWhereClauseCols(std::vector<uint32_t>& out, const UPD_WCL_KEY& key,
                                                     const UPD_WCL_KEY*& used) const {
  out.clear();
  used = &key;
  const int side = static_cast<int>(GetSide());
  auto comparisonKey = [&] {
    out.clear();
    if (!m_pCmpDynBase) return;
    for (const tagColPair& k : m_pCmpDynBase->GetComparisonKey())
      if (k.m_aCol[side] != tagColPair::None) out.push_back(k.m_aCol[side]);
  };
  if (key.Is(UPD_WCL_KEY::CMPKEY)) {
    comparisonKey();
    return out.size();
  }
  if (!key.Is(UPD_WCL_KEY::PK) && !key.Is(UPD_WCL_KEY::PKIFAVAIL)) return 0;
  // PK stands for the table's key and the result-set key alike; GetUpdWhereClause chooses its
  // parameters by this answer.
  used = &UPD_WCL_KEY::PK;
  bool any = false;
  // The table's own key when every column of it is selected, else a
  // complete result-set key.
  if (m_pCmpDynBase && m_pCmpDynBase->GetSettingsKeyCols(side, true, out, any) && any && !out.empty())
    return out.size();
  if (m_pCmpDynBase && m_pCmpDynBase->GetSettingsKeyCols(side, false, out, any) && any && !out.empty())
    return out.size();
  // Drops columns an incomplete key may have left, so that a plain PK request ends with 0 and not
  // with part of a key.
  out.clear();
  if (key.Is(UPD_WCL_KEY::PKIFAVAIL)) {
    used = &UPD_WCL_KEY::CMPKEY;
    comparisonKey();
  }
  return out.size();
}

bool CDOstrelCmpDynBase::IsUpdatesWhereClauseKeyOK(const UPD_WCL_KEY& key, const SYNCITEM_UPDTYPE& type) const {
  if (!m_pCmpDynBase) return false;
  // An insert has no where clause, so any key will do.
  if (type.Is(SYNCITEM_UPDTYPE::Ins)) return true;
  const int side = static_cast<int>(GetSide());
  const std::string label = type.GetLabel();
  auto refuse = [&](const std::string& text) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Updates Where Clause Key", 0, "IsUpdWhereClauseKeyOK",
                                 0);
    return false;
  };
  bool hasCmpKey = false;
  for (const tagColPair& k : m_pCmpDynBase->GetComparisonKey()) hasCmpKey |= k.m_aCol[side] != tagColPair::None;
  if (key.Is(UPD_WCL_KEY::CMPKEY)) {
    if (hasCmpKey) return true;
    return refuse("Can not use comparison key for " + label + "s where clause key because comparison key is not defined");
  }
  if (!key.Is(UPD_WCL_KEY::PK) && !key.Is(UPD_WCL_KEY::PKIFAVAIL))
    return refuse("Updates where clause key type is not valid. Please useupdates properties to define the updates "
                  "where clause key");
  // PKIFAVAIL insists on a primary key only when there is no comparison key to fall back on.
  const bool mustHavePK = key.Is(UPD_WCL_KEY::PK) || !hasCmpKey;
  std::vector<uint32_t> cols;
  bool hasPK = false, hasRsKey = false;
  const bool pkComplete = m_pCmpDynBase->GetSettingsKeyCols(side, true, cols, hasPK);
  // A table key that exists decides the answer here; the result-set key is looked at only when the
  // table has none.
  if (hasPK) {
    if (pkComplete || !mustHavePK) return true;
    return refuse("Can not use primary key for " + label +
                  "s where clause key because primary key is not part of the resultset");
  }
  const bool rsComplete = m_pCmpDynBase->GetSettingsKeyCols(side, false, cols, hasRsKey);
  if ((hasRsKey && rsComplete && !cols.empty()) || !mustHavePK) return true;
  return refuse("Can not use primary key for " + label + "s where clause key because primary key is not defined");
}

bool CDOstrelCmpDynBase::IsSavePendingUpdatesCheckOK() const {
  if (!m_pCmpDynBase) return false;
  const UPD_WCL_KEY& set = UPD_WCL_KEY::GetFromCD(m_pCmpDynBase->GetPropertiesUpdWclKeyCD(static_cast<int>(GetSide())).c_str());
  // A side without a key setting is written as the comparison found its rows.
  const UPD_WCL_KEY& key = set.Is(UPD_WCL_KEY::NONE) ? UPD_WCL_KEY::CMPKEY : set;
  // A kind is checked only when updates of it are pending, so an unusable key is not reported for
  // nothing. A refused delete key ends the check before the update key is tried.
  return (!IsUpdatesPending(Del) || IsUpdatesWhereClauseKeyOK(key, SYNCITEM_UPDTYPE::Del)) &&
         (!IsUpdatesPending(Upd) || IsUpdatesWhereClauseKeyOK(key, SYNCITEM_UPDTYPE::Upd));
}

size_t CDOstrelCmpDynBase::GetDelWhereClause(const UPD_WCL_KEY& key, std::vector<uint32_t>& cols,
                                             std::vector<NAMEDPARMATTR>& parms, const UPD_WCL_KEY** used) const {
  cols.clear();
  parms.clear();
  const UPD_WCL_KEY* from = &key;
  if (used) *used = from;
  if (key.Is(UPD_WCL_KEY::NONE)) return 0;
  GetUpdatesWhereClauseCols(cols, key, from);
  if (used) *used = from;
  // A column without parameter attributes adds none, so the count returned is that of parms and
  // not of cols.
  for (uint32_t c : cols)
    if (const NAMEDPARMATTR* p = GetResultSetNPA(c)) parms.push_back(*p);
  return parms.size();
}

size_t CDOstrelCmpDynBase::GetUpdWhereClause(const UPD_WCL_KEY& key, std::vector<uint32_t>& cols,
                                             std::vector<NAMEDPARMATTR>& parms, const UPD_WCL_KEY*& used) const {
  cols.clear();
  parms.clear();
  used = &key;
  if (!IsUpdatesWhereClauseKeyOK(key, SYNCITEM_UPDTYPE::Upd) || GetUpdatesWhereClauseCols(cols, key, used) == 0)
    return 0;
  // With a primary key the parameters are described by this side's own columns; only a comparison
  // key needs the other side's.
  if (used->Is(UPD_WCL_KEY::PK)) {
    for (uint32_t c : cols)
      if (const NAMEDPARMATTR* p = GetResultSetNPA(c)) parms.push_back(*p);
    return parms.size();
  }
  const auto* source = static_cast<const CDOstrelCmpDynBase*>(GetDoX());
  for (uint32_t c : cols) {
    const int64_t x = GetColX(c);
    const NAMEDPARMATTR* tp = GetResultSetNPA(c);
    const NAMEDPARMATTR* sp = x >= 0 && source ? source->GetResultSetNPA(x) : nullptr;
    // One unmatched column gives up the whole clause: leaving just that column out would make the
    // condition match more rows than the key does.
    if (!tp || !sp) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR,
          QVFormatMessage("Can not update data using the comparison keys because comparison key %1!d! does not "
                          "have a matching column",
                          {static_cast<int64_t>(c)}),
          "No Match for Update Comparison Key", 0, "GetUpdWhereClause", 0);
      parms.clear();
      return 0;
    }
    // The copy keeps the source's value description under the target's column name, and is then
    // fitted to the target's type.
    AdjustUpdateParameter(parms.emplace_back(*sp, tp->m_szName), *tp);
  }
  return parms.size();
}

namespace {
constexpr int16_t SqlServerUdt = -151;  // a user-defined type of SQL Server

// The older and the newer ODBC codes for date, time and timestamp are both tested, as a driver may
// report either; the interval codes form one unbroken range.
bool IsDateTimeOrInterval(int16_t t) {
  return t == SQL_TYPE_DATE || t == SQL_TYPE_TIME || t == SQL_TYPE_TIMESTAMP || t == SQL_DATE || t == SQL_TIME ||
         t == SQL_TIMESTAMP || (t >= SQL_INTERVAL_YEAR && t <= SQL_INTERVAL_MINUTE_TO_SECOND);
}
}  // namespace

// Gives a parameter copied from the source the target column's SQL type and size, leaving its C
// type and value pointer alone.
void CDOstrelCmpDynBase::AdjustUpdateParameter(NAMEDPARMATTR& p, const NAMEDPARMATTR& t) {
  const int16_t old = p.m_nSQLType;
  p.m_nSQLType = t.m_nSQLType;
  if (t.m_nSQLType != SqlServerUdt) {
    p.m_nColumnSize = t.m_nSQLType == SQL_LONGVARCHAR ? 2147483647u : t.m_nColumnSize;
    // A date, time or interval source keeps its own fractional digits. Example: a timestamp with 3
    // digits going to a varchar of 30 gets size 30 and still has 3 digits.
    if (!IsDateTimeOrInterval(old)) p.m_nDecimalDigits = t.m_nDecimalDigits;
  } else if (old != SqlServerUdt) {
    // Reached only for a source of another type; one that is already user-defined keeps its own
    // type name, size and digits.
    p.m_szSSUDTTypeName = t.m_szSSUDTTypeName;
    p.m_nColumnSize = t.m_nColumnSize;
    p.m_nDecimalDigits = t.m_nDecimalDigits;
  }
  p.m_nIdentity = t.m_nIdentity;
  if (p.m_bDynBuf) p.m_cbBufLen = 2147483647;
}

// Here this store is the source and GetDoX the target: each pair's column number is the target's,
// and so are the settings applied. The order matters, since trimming can produce the empty text
// that the next test turns into null. Example: three blanks in a trimmed column shrink to length
// 0, and with m_bNillIsNull the value is written as null.
void CDOstrelCmpDynBase::ApplyUpTransform(const std::vector<std::pair<NAMEDPARMATTR*, uint32_t>>& values,
                                          const RTRIM& rtrim) const {
  const auto* t = GetDoX();
  if (!t) return;
  const bool trimAll = rtrim.Is(RTRIM::All);
  for (auto [p, col] : values) {
    // A reference to the bound indicator, so a changed length or a null reaches the parameter
    // directly.
    int64_t& len = *p->m_pInd;
    if (len == SQL_NULL_DATA) continue;
    const tagUpdProperty& up = t->GetResultSetUp(col);
    // The value is this side's: its type decides what is fixed-length text.
    const int64_t x = t->GetColX(col);
    const tagBoundColAttr* a = x >= 0 ? GetResultSetBCA(x) : nullptr;
    const bool fixed = a && IsFixedChar(a->m_nSQLType);
    const char* v =
        p->m_bDynBuf ? static_cast<const char*>(qvdyn::ValueOf(p->m_pValue)) : static_cast<const char*>(p->m_pValue);
    if (!v) continue;
    // Only the length moves: the bytes stay as they are.
    if ((up.m_bRTrim || (trimAll && fixed)) && len > 0) {
      if (p->m_nCType == SQL_C_CHAR) {
        while (len > 0 && v[len - 1] == ' ') --len;
      } else if (p->m_nCType == SQL_C_WCHAR) {
        // The length counts bytes and a wide blank takes two: "A" with two blanks goes from 6 to
        // 2. The memcpy reads the unit whatever the buffer's alignment.
        while (len >= 2) {
          uint16_t u;
          std::memcpy(&u, v + len - 2, 2);
          if (u != 0x0020) break;
          len -= 2;
        }
      }
    }
    // Only text and binary values count as empty at length 0; other C types are left as they are.
    const bool text = p->m_nCType == SQL_C_CHAR || p->m_nCType == SQL_C_WCHAR || p->m_nCType == SQL_C_BINARY;
    if (up.m_bNillIsNull && len == 0 && text) {
      len = SQL_NULL_DATA;
      continue;
    }
    // The zero test needs the source column's type, so it is skipped when the target column has no
    // match on this side.
    if (up.m_bZeroIsNull && len >= 1 && a && CQVODBCDataType::Get().IsZero(v, len, *a)) len = SQL_NULL_DATA;
  }
}

// The map keeps ownership: the pointer is good until the statement is replaced under the same key
// or its kind is cleared.
tagUpdStmt* CDOstrelCmpDynBase::FindUpdatesStmt(size_t type, const UpdStmtKey& key) const {
  const auto& map = m_mapUpdStmt[type % 3];
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second.get();
}

tagUpdStmt* CDOstrelCmpDynBase::AddUpdatesStmt(size_t type, UpdStmtKey key, std::unique_ptr<tagUpdStmt> stmt) {
  // Taken before the move, which leaves stmt empty. A statement already stored under an equal key
  // is destroyed by the assignment.
  tagUpdStmt* out = stmt.get();
  m_mapUpdStmt[type % 3][std::move(key)] = std::move(stmt);
  return out;
}

void CDOstrelCmpDynBase::ClearUpdatesStmts(size_t type) {
  auto& map = m_mapUpdStmt[type % 3];
  // The statements let go of their connection first: it may be gone already.
  for (auto& [key, s] : map) s->m_stmt.ClearTransObject();
  map.clear();
}

void CDOstrelCmpDynBase::ClearUpdatesStmts() {
  for (size_t t : {Del, Ins, Upd}) ClearUpdatesStmts(t);
}
