/*
 * Loads, completes and writes one side's column settings of a comparison. DefineColumns binds one
 * row layout, described by kFields, to both the result columns and the statement parameters.
 * Retrieve fetches the stored rows, and OnRetrieve merges them with the column descriptions of the
 * result set: rows of vanished columns are deleted and new columns get rows of their own. It then
 * sorts by ordinal position and, unless told not to, by the key of CompareKeyEx, which reads the
 * same from either side. Edits go through SetModified, where exists_ind decides between insert and
 * update.
 */
#include "tlymcmp/settings/dostrelcmpsettings.h"

#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dataobject/qvrowstatus.h"
#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcmp/values/parsetype.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymrdo/base/ostreltable.h"

using Buf = tagTDOstrelCmpSettingsBuf;

// The select list must keep the order of kFields, because SetStmtAttr binds the result columns by
// position. The outer join keeps settings whose column has no ostrel_column row; their ext is then
// NULL. The constant exists_ind marks each fetched row as stored.
const char* const CDOstrelCmpSettings::szSelect =
    "select oscc.cmp_type_cd, oscc.rs_oid, oscc.column_name, oscc.rs_oid_other, oscc.column_name_other, "
    "oscc.parse_type_cd, oscc.cmp_ind, oscc.key_seq, oscc.select_ind, oscc.visible_ind, oscc.upd_ind, "
    "oscc.upd_rtrim_ind, oscc.upd_nill_is_null_ind, oscc.upd_zero_is_null_ind, oscc.ltrim_ind, oscc.rtrim_ind, "
    "oscc.case_sensitive_ind, oscc.nill_is_null_ind, oscc.zero_is_null_ind, oscc.tolerance, "
    "oscc.count_unique_dif_ind, oscc.display_width, oscc.initial_value, oscc.stamp_ind, oscc.ctrl_ins_dtm, "
    "oscc.ctrl_upd_dtm, oscc.ctrl_usr_id, osc.ext, 1 as exists_ind from { oj ostrel_column_cmp oscc LEFT OUTER "
    "JOIN ostrel_column osc ON     oscc.cmp_type_cd = osc.cmp_type_cd and     oscc.rs_oid = osc.rs_oid and     "
    "oscc.column_name = osc.column_name } where oscc.cmp_type_cd = :cmp_type_cd and oscc.rs_oid = :rs_oid and "
    "oscc.rs_oid_other = :rs_oid_other ";

namespace {

// Identifies one stored row. column_name_other is not part of it, so an update can change or clear
// a column's partner in place.
const char* const kWhere =
    "where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid and column_name = :column_name and "
    "rs_oid_other = :rs_oid_other ";

// How a column lies in the row and is bound.
enum class Kind { Code, Name, Ext, Int32, Int16, USize, Size, Double, Timestamp };

// Holds offsets rather than addresses, so the table can be constant; DefineColumns adds the
// address of the bind row.
struct tagField {
  const char* const* m_pName;
  size_t m_nInd;
  size_t m_nVal;
  Kind m_kind;
};

// Relies on the buffer's naming rule: a column x has a value x, an indicator x_ind and a name
// constant szCN_x.
#define SETTINGS_FIELD(col, kind) \
  { &Buf::szCN_##col, offsetof(Buf, col##_ind), offsetof(Buf, col), Kind::kind }

// Result-set columns in index order, then the two computed positions.
const tagField kFields[CDOstrelCmpSettings::BoundColCount] = {
    SETTINGS_FIELD(cmp_type_cd, Code),
    SETTINGS_FIELD(rs_oid, Int32),
    SETTINGS_FIELD(column_name, Name),
    SETTINGS_FIELD(rs_oid_other, Int32),
    SETTINGS_FIELD(column_name_other, Name),
    SETTINGS_FIELD(parse_type_cd, Code),
    SETTINGS_FIELD(cmp_ind, Int16),
    SETTINGS_FIELD(key_seq, Int16),
    SETTINGS_FIELD(select_ind, Int16),
    SETTINGS_FIELD(visible_ind, Int16),
    SETTINGS_FIELD(upd_ind, Int16),
    SETTINGS_FIELD(upd_rtrim_ind, Int16),
    SETTINGS_FIELD(upd_nill_is_null_ind, Int16),
    SETTINGS_FIELD(upd_zero_is_null_ind, Int16),
    SETTINGS_FIELD(ltrim_ind, Int16),
    SETTINGS_FIELD(rtrim_ind, Int16),
    SETTINGS_FIELD(case_sensitive_ind, Int16),
    SETTINGS_FIELD(nill_is_null_ind, Int16),
    SETTINGS_FIELD(zero_is_null_ind, Int16),
    SETTINGS_FIELD(tolerance, Double),
    SETTINGS_FIELD(count_unique_dif_ind, Int16),
    SETTINGS_FIELD(display_width, Double),
    SETTINGS_FIELD(initial_value, Name),
    SETTINGS_FIELD(stamp_ind, Int16),
    SETTINGS_FIELD(ctrl_ins_dtm, Timestamp),
    SETTINGS_FIELD(ctrl_upd_dtm, Timestamp),
    SETTINGS_FIELD(ctrl_usr_id, Name),
    SETTINGS_FIELD(ext, Ext),
    SETTINGS_FIELD(exists_ind, Int32),
    SETTINGS_FIELD(pk_seq, Int16),
    SETTINGS_FIELD(rs_key_seq, Int16),
    SETTINGS_FIELD(identity_ind, Int16),
    SETTINGS_FIELD(data_type, Int16),
    SETTINGS_FIELD(type_name, Name),
    SETTINGS_FIELD(column_size, USize),
    SETTINGS_FIELD(buffer_length, Size),
    SETTINGS_FIELD(decimal_digits, Int16),
    SETTINGS_FIELD(num_prec_radix, Int16),
    SETTINGS_FIELD(desc_unsigned, Int16),
    SETTINGS_FIELD(nullable, Int16),
    SETTINGS_FIELD(ordinal_position, Int32),
    SETTINGS_FIELD(ordinal_position_other, Int32),
    SETTINGS_FIELD(op_previous_match, Int32),
    SETTINGS_FIELD(opo_previous_match, Int32),
};
#undef SETTINGS_FIELD

using C = TDOstrelCmpSettings;

// The columns statements write, in the insert's order; the update sets
// them from column_name_other on.
const int64_t kParmCols[CDOstrelCmpSettings::ParmCount] = {
    C::colCmpTypeCd,         C::colRsOid,          C::colColumnName,         C::colRsOidOther,
    C::colColumnNameOther,   C::colParseTypeCd,    C::colCmpInd,             C::colKeySeq,
    C::colSelectInd,         C::colVisibleInd,     C::colUpdInd,             C::colUpdRTrimInd,
    C::colUpdNillIsNullInd,  C::colUpdZeroIsNullInd, C::colLTrimInd,         C::colRTrimInd,
    C::colCaseSensitiveInd,  C::colNillIsNullInd,  C::colZeroIsNullInd,      C::colTolerance,
    C::colCountUniqueDifInd, C::colDisplayWidth,   C::colInitialValue,       C::colStampInd,
    C::colCtrlUpdDtm,        C::colCtrlUsrId};
// The parameters before this index are the four columns of kWhere. An update must not set them, or
// it would change the key it searches by.
constexpr size_t kUpdateFirstParm = 4;  // column_name_other
// SetStmtAttr fills these two from the statement instead of the row, so they must stay at the end
// of kParmCols.
constexpr size_t kAuditParms = 2;       // ctrl_upd_dtm and ctrl_usr_id, last

const int64_t kUserCols[] = {C::colKeySeq,          C::colSelectInd,        C::colVisibleInd,
                             C::colCmpInd,          C::colLTrimInd,         C::colRTrimInd,
                             C::colCaseSensitiveInd, C::colNillIsNullInd,   C::colZeroIsNullInd,
                             C::colTolerance,       C::colParseTypeCd,      C::colExt,
                             C::colCountUniqueDifInd};
// These go into both m_setUser and m_setUpd, while kUserCols goes into m_setUser alone.
const int64_t kUpdCols[] = {C::colUpdInd, C::colUpdRTrimInd, C::colUpdNillIsNullInd, C::colUpdZeroIsNullInd,
                            C::colInitialValue, C::colStampInd};

bool IsNullInd(int64_t ind) { return ind == SQL_NULL_DATA; }

// The indicator is the length actually stored, after any cut to the field's size. A null text
// becomes an empty string of length 0, not SQL NULL; SetNull is needed for that.
template <size_t N>
void SetText(char (&field)[N], int64_t& ind, const char* text) {
  std::snprintf(field, N, "%s", text ? text : "");
  ind = static_cast<int64_t>(std::strlen(field));
}
// V is deduced from both the field and the value, so a plain 0 for a 16-bit field needs
// SetValue<int16_t>.
template <class V>
void SetValue(V& field, int64_t& ind, V v) {
  field = v;
  ind = sizeof(V);
}
// Clears the value as well as the indicator, so code that reads a field without testing its
// indicator sees 0 or an empty string rather than an old value.
template <class V>
void SetNull(V& field, int64_t& ind) {
  if constexpr (std::is_array_v<V>)
    field[0] = 0;
  else
    field = V{};
  ind = SQL_NULL_DATA;
}
// A field and its indicator from a description row: NULL stays NULL.
template <class D, class S>
void CopyField(D& dst, int64_t& dstInd, const S& src, int64_t srcInd) {
  if (IsNullInd(srcInd)) {
    SetNull(dst, dstInd);
    return;
  }
  if constexpr (std::is_array_v<D>) {
    SetText(dst, dstInd, src);
  } else {
    // Source and target types may differ in size, so the value is cast and the indicator takes the
    // target's size.
    dst = static_cast<D>(src);
    dstInd = sizeof(D);
  }
}

// Reduces the result to -1, 0 or 1, as strcasecmp promises no more than a sign.
int32_t CompareNoCase(const char* a, const char* b) {
  const int c = strcasecmp(a, b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// The owner is kept as a plain pointer and is not deleted here, so it must outlive this object.
// DefineColumns takes addresses inside the bind row, which therefore must not move afterwards.
CDOstrelCmpSettings::CDOstrelCmpSettings(COstrelCmpSettings* owner, uint32_t side)
    : CDOstrelCmpStat<TDOstrelCmpSettings>(owner, side), m_pOwner(owner) {
  DefineColumns();
}

CDOstrelCmpSettings::~CDOstrelCmpSettings() { ClearTransObject(); }

// Works in three passes that depend on each other: columns are bound to the bind row, parameters
// are copied from the bound columns, and result-set columns are then registered with their
// matching parameter.
void CDOstrelCmpSettings::DefineColumns() {
  RowT* b = GetBindRow();
  char* base = reinterpret_cast<char*>(b);
  for (uint32_t i = 0; i < BoundColCount; ++i) {
    const tagField& f = kFields[i];
    // The starting values describe a 32-bit integer, so Kind::Int32 changes nothing below. A sign
    // of 1 is signed, 0 unsigned and -1 not a number.
    int16_t cType = SQL_C_SLONG, sqlType = SQL_INTEGER, sign = 1;
    int64_t len = 4;
    switch (f.m_kind) {
      case Kind::Code:
        // For text the length is the buffer size the driver may fill, terminator included, so it
        // must not exceed the row's array.
        cType = SQL_C_CHAR, sqlType = SQL_CHAR, sign = -1, len = 9;
        break;
      case Kind::Name:
        cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, sign = -1, len = 257;
        break;
      case Kind::Ext:
        cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, sign = -1, len = 21;
        break;
      case Kind::Int32:
        break;
      case Kind::Int16:
        cType = SQL_C_SSHORT, sqlType = SQL_SMALLINT, len = 2;
        break;
      case Kind::USize:
        cType = SQL_C_ULONG, sign = 0, len = 8;
        break;
      case Kind::Size:
        len = 8;
        break;
      case Kind::Double:
        cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, len = 8;
        break;
      case Kind::Timestamp:
        cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, sign = -1, len = 16;
        break;
    }
    // The column's address is the bind row plus its offset in the buffer, for the value and the
    // indicator alike.
    CQVDataObjectBase::Bind(m_bca[i], *f.m_pName, cType, sqlType, b, base + f.m_nVal, len,
                            reinterpret_cast<SQLLEN*>(base + f.m_nInd), sign);
    DefineCol(&m_bca[i]);
  }
  for (uint32_t p = 0; p < ParmCount; ++p) {
    // A parameter shares the value and indicator addresses of its column, so whatever stands in
    // the bind row is what a statement sends.
    const tagBoundColAttr& a = m_bca[kParmCols[p]];
    NAMEDPARMATTR& parm = m_parm[p];
    parm.m_szName = a.m_szName;
    parm.m_nSQLType = a.m_nSQLType;
    parm.m_nColumnSize = a.m_nSQLType == SQL_TYPE_TIMESTAMP ? ~0ull : static_cast<uint64_t>(a.m_cbBufLen);
    parm.m_nDecimalDigits = 0;
    parm.m_nCType = a.m_nCType;
    parm.m_pValue = a.m_pValue;
    parm.m_cbBufLen = a.m_cbBufLen;
    parm.m_pInd = a.m_pInd;
    parm.m_pRowBase = b;
    parm.m_bDynBuf = false;
    DefineParm(&parm);
  }
  // Result-set columns: the compare flag of each, names compared ignoring case.
  for (int64_t i = 0; i < static_cast<int64_t>(Buf::ColumnCount); ++i) {
    // The compare setting has three outcomes: 0 leaves the column out of the comparison, 2
    // compares it ignoring case, and other values compare it with the default case rule.
    tagCmpProperty cp(Buf::GetColumnCompare(static_cast<uint32_t>(i)) != 0);
    if (Buf::GetColumnCompare(static_cast<uint32_t>(i)) == 2) cp.m_bCaseSensitive = false;
    // Columns that statements do not write, such as ctrl_ins_dtm, ext and exists_ind, find no
    // entry in kParmCols and are registered with a null parameter.
    const NAMEDPARMATTR* npa = nullptr;
    for (uint32_t p = 0; p < ParmCount; ++p)
      if (kParmCols[p] == i) npa = &m_parm[p];
    // Result-set column numbers start at 1, the index at 0.
    CDOstrelCmp::AddResultSetCol(&m_bca[i], const_cast<NAMEDPARMATTR*>(npa), cp, tagUpdProperty(),
                                 static_cast<int32_t>(i + 1), static_cast<int32_t>(i + 1));
  }
  m_setUser.insert(std::begin(kUserCols), std::end(kUserCols));
  m_setUpd.insert(std::begin(kUpdCols), std::end(kUpdCols));
  // Update settings count as user settings too. GetItemTextFromRowID needs this to blank them for
  // an excluded column, not only when updating is off.
  m_setUser.insert(std::begin(kUpdCols), std::end(kUpdCols));
  SetColFlagsOffset(offsetof(Buf, col_flags));
  InitSpecialRows();
  InstallValueMaps();
}

void CDOstrelCmpSettings::InstallValueMaps() {
  // The same for every settings list, and a comparison makes one for each of
  // its objects' parts: made once, their tables shared by all.
  static const std::vector<std::pair<int64_t, tagValueMap>> maps = [] {
    // Runs once, on the first call; later objects reuse the finished vector and only attach its
    // maps to their own columns.
    std::vector<std::pair<int64_t, tagValueMap>> out;
    constexpr uint32_t Blank = 8000;
    // The state that needs no attention gets the Blank image. For select_ind that is 1, so 0 shows
    // image 16185; for ltrim_ind it is 0, so 1 shows image 16275.
    const struct {
      int64_t col;
      uint32_t off, on;  // images of 0 and 1
    } images[] = {{colSelectInd, 16185, Blank},    {colVisibleInd, 16260, Blank},       {colCmpInd, 16230, Blank},
                  {colLTrimInd, Blank, 16275},     {colRTrimInd, Blank, 16290},         {colCaseSensitiveInd, 16335, Blank},
                  {colCountUniqueDifInd, Blank, 16350}, {colUpdInd, 16215, Blank},      {colUpdRTrimInd, Blank, 16305},
                  {colStampInd, Blank, 16320}};
    for (const auto& m : images) out.emplace_back(m.col, MakeImageMap(false, 0, {{"0", m.off}, {"1", m.on}}));
    const struct {
      int64_t col;
      const char* on;
    } texts[] = {{colNillIsNullInd, "nill is null"},          {colZeroIsNullInd, "zero is null"},
                 {colUpdNillIsNullInd, "nill is null updates"}, {colUpdZeroIsNullInd, "zero is null updates"},
                 {colIdentityInd, "identity"},                {colDescUnsigned, "unsigned"}};
    // The value 0 maps to an empty text, so a list shows words for a flag only when it is on.
    for (const auto& m : texts) out.emplace_back(m.col, MakeStrMap(nullptr, {{"0", ""}, {"1", m.on}}));
    out.emplace_back(colNullable, MakeStrMap(nullptr, {{"0", "not null"}, {"1", "null"}, {"2", "unknown"}}));
    std::map<std::string, std::string> parseTypes;
    for (const PARSETYPE* t : PARSETYPE::GetValues()) parseTypes.emplace(t->GetCD(), t->GetLabel());
    out.emplace_back(colParseTypeCd, MakeStrMap(nullptr, parseTypes));
    std::map<std::string, std::string> sqlTypes;
    PopulateSQLDataTypeMap(sqlTypes);
    out.emplace_back(colDataType, MakeStrMap(nullptr, sqlTypes));
    return out;
  }();
  for (const auto& [col, vm] : maps) SetValueMap(col, vm);
}

// Names a row by the columns of kWhere, so a message points at exactly the stored row a statement
// was meant for.
void CDOstrelCmpSettings::IdentifyRow(std::ostream& os, const RowT* row, int) {
  os << "\ncmp_type_cd: " << (IsNullInd(row->cmp_type_cd_ind) ? "Null" : row->cmp_type_cd);
  os << "\nrs_oid: ";
  ostreltable::WriteValue(os, row->rs_oid_ind, row->rs_oid);
  os << "\ncolumn_name: " << (IsNullInd(row->column_name_ind) ? "Null" : row->column_name);
  os << "\nrs_oid_other: ";
  ostreltable::WriteValue(os, row->rs_oid_other_ind, row->rs_oid_other);
}

// Prepares the statement for an ID. All of them take their values from the bind row; insert and
// update differ in the first parameter and in the where clause.
int16_t CDOstrelCmpSettings::SetStmtAttr(CQVSQLStmt& stmt, int id, RowT*) {
  switch (id) {
    case SelectID: {
      const int16_t rc = stmt.SetSQL(szSelect, STMTTYPE::NONE);
      if (QVSqlFailed(rc)) return rc;
      // Binds just the columns the select returns. The fields behind them, from pk_seq on, have no
      // source in the repository and are filled by OnRetrieve.
      for (int32_t i = 0; i < RepositoryColCount; ++i) stmt.AddResultSetCol(nullptr, m_bca[i]);
      SetRowBindOffset(stmt, 0);
      return 0;
    }
    case InsertID:
    case UpdateID: {
      // An insert sends the parameters from 0 on, an update from 4 on.
      const size_t first = id == InsertID ? 0 : kUpdateFirstParm;
      for (size_t p = first; p < ParmCount - kAuditParms; ++p) stmt.AddParm(m_parm[p], nullptr);
      // The time and user come from the statement at the moment of writing, so values fetched
      // earlier into the row are not written back.
      stmt.AddParm(m_parm[ParmCount - 2], ostreltable::AuditNow(stmt));
      stmt.AddParm(m_parm[ParmCount - 1], stmt.GetUser());
      const int16_t rc = id == InsertID ? stmt.SetSQLInsert(GetSQLTableName(), false)
                                        : stmt.SetSQLUpdate(GetSQLTableName(), kWhere, false);
      if (QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case DeleteID: {
      // No parameters are added here: a delete needs just the named ones in kWhere, which
      // DefineColumns has defined.
      const int16_t rc = stmt.SetSQLDelete(GetSQLTableName(), kWhere);
      if (QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    default: {
      std::string text = "Missing statement set up for statement ID " + std::to_string(id);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SetStmtAttr", 0, "SetStmtAttr", 0);
      return 0;
    }
  }
}

// Without an owner there is nothing to compare, which counts as not applicable.
bool CDOstrelCmpSettings::IsSetNA() const { return !m_pOwner || m_pOwner->IsSetNA(); }

void CDOstrelCmpSettings::SetModified(RowT* row, bool modified) {
  if (!row) return;
  if (modified) {
    // exists_ind is 1 for fetched rows and 0 for those OnRetrieve adds. It makes the difference
    // between updating a row and inserting one the table does not have yet.
    const bool stored = !IsNullInd(row->exists_ind_ind) && row->exists_ind == 1;
    SetRowStatus(row, stored ? ROW_STATUS::DataModified : ROW_STATUS::NewModified);
    return;
  }
  CDOstrelCmpStat::SetModified(row, false);
}

// A row that was new when it was written is now in the table. Without setting exists_ind, its next
// edit would be marked as new and inserted a second time.
void CDOstrelCmpSettings::OnResetUpdate(RowT* row, uint8_t status) {
  if (row && ROW_STATUS::GetFromVal(status) == ROW_STATUS::NewModified) SetValue(row->exists_ind, row->exists_ind_ind, 1);
}

void CDOstrelCmpSettings::ResetData(uint32_t flags) {
  CDOstrelCmpStat::ResetData(flags);
  // The entries hold row IDs, which mean nothing once the rows are gone.
  m_vOPSort.clear();
  m_bHasExistingKey = false;
}

void CDOstrelCmpSettings::ReportRetrieveError(int16_t rc, const char* code, int32_t rsOid, int32_t rsOidOther) {
  std::string text = std::string("Error retrieving comparison properties\ncmp_type_cd: ") + (code ? code : "") +
                     "\nrs_oid: " + std::to_string(rsOid) + "\nrs_oid_other: " + std::to_string(rsOidOther);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Retrieve", rc);
}

// Returns in count the number of rows after the merge with the column descriptions, not the number
// fetched. With no stored settings, a result set of 5 columns still gives 5 rows.
int16_t CDOstrelCmpSettings::Retrieve(uint64_t& count) {
  count = 0;
  ResetRows();
  m_doColumn.ResetRows();
  const uint32_t side = GetSide();
  int16_t rc = 0;
  uint64_t fetched = 0;
  // Both sides need a result-set ID for settings to be stored. Otherwise the repository is not
  // asked, rc stays 0, and OnRetrieve builds the rows from the descriptions alone.
  if (m_pOwner && m_pOwner->GetRsOid(static_cast<int>(side)) >= 0 &&
      m_pOwner->GetRsOid(static_cast<int>(side ^ 1)) >= 0) {
    const char* code = m_pOwner->GetCmpType().GetCD();
    const int32_t rsOid = m_pOwner->GetEffectiveSettingsRsOid(static_cast<int>(side));
    const int32_t rsOidOther = m_pOwner->GetEffectiveSettingsRsOid(static_cast<int>(side ^ 1));
    RowT* b = GetBindRow();
    // The select's named parameters read from the bind row, so the key must be placed there before
    // Execute.
    SetText(b->cmp_type_cd, b->cmp_type_cd_ind, code);
    SetValue(b->rs_oid, b->rs_oid_ind, rsOid);
    SetValue(b->rs_oid_other, b->rs_oid_other_ind, rsOidOther);
    COstrelComFcd* fcd = COstrelComFcd::Get();
    COstrelDsRepository* repository = fcd->AcquireRepository(0);
    if (!repository) return -1;
    SetTransObject(repository);
    // With an offset of 0 the parameters are read from the bind row itself, where the key was just
    // set.
    ParamBindOffset() = 0;
    rc = Execute(SelectID);
    if (QVSqlFailed(rc)) {
      // The repository is detached and given back before the error is reported; each way out after
      // AcquireRepository has to do this.
      ClearTransObject();
      fcd->ReleaseRepository(repository, 0);
      ResetRows();
      ReportRetrieveError(rc, code, rsOid, rsOidOther);
      return rc;
    }
    rc = FetchAll(fetched);
    ClearTransObject();
    // SQL_NO_DATA is normal for a comparison whose settings were never saved. The ext values
    // fetched next belong to columns without settings, as stored rows already got theirs from the
    // join.
    if (QVSqlOk(rc) || rc == SQL_NO_DATA) {
      uint64_t exts = 0;
      m_doColumn.SetTransObject(repository);
      rc = m_doColumn.RetrieveExtNoColumCmp(code, rsOid, rsOidOther, exts);
      m_doColumn.ClearTransObject();
    }
    fcd->ReleaseRepository(repository, 0);
  }
  // If either query failed, the merge is skipped and the error code is returned with whatever rows
  // were read.
  if (rc == 0 || rc == 1 || rc == SQL_NO_DATA) rc = OnRetrieve(fetched, false);
  count = GetBaseCount();
  return rc;
}

// Refreshes the fields that describe the column. They are overwritten on each load, NULLs
// included, so a changed type or position takes effect while the user's settings stay. The row is
// not marked modified, since none of these fields are written.
void CDOstrelCmpSettings::CopyColSQLInfo(RowT* r, const tagQVSQLColumnsRow& d) {
  CopyField(r->pk_seq, r->pk_seq_ind, d.pk_seq, d.pk_seq_ind);
  CopyField(r->rs_key_seq, r->rs_key_seq_ind, d.rs_key_seq, d.rs_key_seq_ind);
  CopyField(r->data_type, r->data_type_ind, d.data_type, d.data_type_ind);
  CopyField(r->desc_unsigned, r->desc_unsigned_ind, d.desc_unsigned, d.desc_unsigned_ind);
  CopyField(r->identity_ind, r->identity_ind_ind, d.identity_ind, d.identity_ind_ind);
  CopyField(r->type_name, r->type_name_ind, d.type_name, d.type_name_ind);
  CopyField(r->column_size, r->column_size_ind, d.column_size, d.column_size_ind);
  CopyField(r->buffer_length, r->buffer_length_ind, d.buffer_length, d.buffer_length_ind);
  CopyField(r->decimal_digits, r->decimal_digits_ind, d.decimal_digits, d.decimal_digits_ind);
  CopyField(r->num_prec_radix, r->num_prec_radix_ind, d.num_prec_radix, d.num_prec_radix_ind);
  CopyField(r->nullable, r->nullable_ind, d.nullable, d.nullable_ind);
  CopyField(r->ordinal_position, r->ordinal_position_ind, d.ordinal_position, d.ordinal_position_ind);
  CopyField(r->rs_column_no, r->rs_column_no_ind, d.rs_column_no, d.rs_column_no_ind);
  CopyField(r->udt_type_name, r->udt_type_name_ind, d.ss_udt_type_name, d.ss_udt_type_name_ind);
}

// Merges in two steps: stored rows are matched to the described columns, then each described
// column not yet seen gets a new row. The first argument, the fetched count, is not used; noSort
// leaves the rows in ordinal order.
int16_t CDOstrelCmpSettings::OnRetrieve(uint64_t, bool noSort) {
  m_bHasExistingKey = false;
  if (!m_pOwner) return 0;
  const uint32_t side = GetSide();
  CQVSQLColumns& mine = m_pOwner->GetColumns(static_cast<int>(side));
  CQVSQLColumns& other = m_pOwner->GetColumns(static_cast<int>(side ^ 1));
  // Finds a description by name, ignoring case, and returns the first hit. The pointer also serves
  // as the column's identity in the seen set, so the descriptions must not change during the
  // merge.
  auto describe = [](CQVSQLColumns& cols, const char* name) -> tagQVSQLColumnsRow* {
    for (uint64_t i = 0; i < cols.GetRowCount(); ++i) {
      tagQVSQLColumnsRow* d = cols.GetRow(i);
      if (d && !IsNullInd(d->column_name_ind) && strcasecmp(d->column_name, name) == 0) return d;
    }
    return nullptr;
  };
  std::set<const tagQVSQLColumnsRow*> seen;
  // The index advances only when a row is kept, since after DeleteRow(i) the next row stands at i.
  for (uint64_t i = 0; i < GetBaseCount();) {
    RowT* r = GetRow(i);
    tagQVSQLColumnsRow* d = describe(mine, r->column_name);
    if (!d) {
      // The column left the result set: its stored row goes at the next write.
      DeleteRow(i);
      continue;
    }
    seen.insert(d);
    // Set from stored rows alone, so it tells whether the user has saved a key, as opposed to one
    // the database defines.
    if (!IsNullInd(r->key_seq_ind)) m_bHasExistingKey = true;
    CopyColSQLInfo(r, *d);
    if (!IsNullInd(r->column_name_other_ind)) {
      const tagQVSQLColumnsRow* o = describe(other, r->column_name_other);
      if (!o) {
        // The partner column is gone from the other result set, so the pair is dissolved. Marking
        // the row lets the next write store that.
        SetNull(r->column_name_other, r->column_name_other_ind);
        SetModified(r, true);
      } else {
        CopyField(r->ordinal_position_other, r->ordinal_position_other_ind, o->ordinal_position,
                  o->ordinal_position_ind);
      }
    }
    ++i;
  }
  IOstrelCmpSettingsSubject* subject = m_pOwner->GetSubject();
  for (uint64_t i = 0; i < mine.GetRowCount(); ++i) {
    const tagQVSQLColumnsRow* d = mine.GetRow(i);
    // Columns that matched a stored row are done; adding them again would give a duplicate key at
    // the next insert.
    if (!d || seen.count(d)) continue;
    RowT* r = AddRow();
    if (!r) return -1;
    SetText(r->cmp_type_cd, r->cmp_type_cd_ind, m_pOwner->GetCmpType().GetCD());
    // The row gets the full key of kWhere right away, so it can be inserted as it stands when the
    // user edits it.
    SetValue(r->rs_oid, r->rs_oid_ind, m_pOwner->GetEffectiveSettingsRsOid(static_cast<int>(side)));
    SetValue(r->rs_oid_other, r->rs_oid_other_ind, m_pOwner->GetEffectiveSettingsRsOid(static_cast<int>(side ^ 1)));
    SetText(r->column_name, r->column_name_ind, d->column_name);
    SetValue(r->exists_ind, r->exists_ind_ind, 0);
    CopyColSQLInfo(r, *d);
    // The subject's defaults reach only columns without stored settings, so they cannot override
    // what the user has saved. Where no default applies, cmp_ind is left as AddRow made it.
    if (subject && subject->IsDefaultIgnore(static_cast<int>(side), d->column_name))
      SetValue<int16_t>(r->cmp_ind, r->cmp_ind_ind, 0);
    if (subject && subject->IsDefaultHide(static_cast<int>(side), d->column_name))
      SetValue<int16_t>(r->visible_ind, r->visible_ind_ind, 0);
    for (uint64_t e = 0; e < m_doColumn.GetBaseCount(); ++e) {
      const auto* ext = m_doColumn.GetRow(e);
      if (ext && !IsNullInd(ext->ind_column_name) && strcasecmp(ext->column_name, d->column_name) == 0 &&
          !IsNullInd(ext->ind_ext)) {
        SetText(r->ext, r->ext_ind, ext->ext);
        break;
      }
    }
  }
  // Ordinal order comes first because m_vOPSort is copied from it below. Sorting by key before
  // that would record the wrong order.
  std::stable_sort(m_pPrimary->begin(), m_pPrimary->end(),
                   [&](uint64_t a, uint64_t b) { return OrdinalPositionSort(a, b); });
  m_vOPSort.clear();
  for (uint64_t id : *m_pPrimary) {
    const RowT* r = GetRowFromID(id);
    // Row IDs are kept, not list positions, so the entries still point at the right rows after the
    // key sort moves them.
    m_vOPSort.push_back({r->ordinal_position, static_cast<uint32_t>(id)});
  }
  // The sort is stable, so rows with equal keys keep their ordinal order.
  if (!noSort)
    std::stable_sort(m_pPrimary->begin(), m_pPrimary->end(), [&](uint64_t a, uint64_t b) { return CompareKey(a, b); });
  return 0;
}

// Puts columns without a partner first, by their own name, and user-made pairs after them. Each
// row comes with its side, so rows of the two sides can be compared directly. Unpaired "Id" on one
// side and "ID" on the other compare as 0.
int32_t CDOstrelCmpSettings::CompareKeyEx(const RowT* a, uint32_t aSide, const RowT* b, uint32_t bSide) {
  const bool aMatched = !IsNullInd(a->column_name_other_ind), bMatched = !IsNullInd(b->column_name_other_ind);
  if (!aMatched) return bMatched ? -1 : CompareNoCase(a->column_name, b->column_name);
  if (!bMatched) return 1;
  // A pair made by the user: ordered by (left column, right column) on both sides.
  auto left = [](const RowT* r, uint32_t s) { return s == 0 ? r->column_name : r->column_name_other; };
  auto right = [](const RowT* r, uint32_t s) { return s == 0 ? r->column_name_other : r->column_name; };
  // Example: the side 0 row "A" with partner "X" and the side 1 row "X" with partner "A" both read
  // as left "A", right "X", and so compare as 0.
  if (const int32_t c = CompareNoCase(left(a, aSide), left(b, bSide))) return c;
  return CompareNoCase(right(a, aSide), right(b, bSide));
}

// Sorting needs a strict order: equal keys and unknown rows give false.
bool CDOstrelCmpSettings::CompareKey(uint64_t a, uint64_t b) const {
  const RowT* ra = GetRowFromID(a);
  const RowT* rb = GetRowFromID(b);
  return ra && rb && CompareKeyEx(ra, GetSide(), rb, GetSide()) < 0;
}

bool CDOstrelCmpSettings::OrdinalPositionSort(uint64_t a, uint64_t b) const {
  const RowT* ra = GetRowFromID(a);
  const RowT* rb = GetRowFromID(b);
  if (!ra || !rb) return false;
  return ra->ordinal_position < rb->ordinal_position;
}

// Gives each row the positions of the nearest paired column before it in ordinal order. Example:
// column 1 is paired with 4, column 2 is unpaired, column 3 is paired. Column 1 gets NULL, columns
// 2 and 3 both get 1 and 4. It walks m_vOPSort, so OnRetrieve must have run.
void CDOstrelCmpSettings::SetPreviousMatchPositions() {
  const RowT* prev = nullptr;
  for (const OP_ROWID& op : m_vOPSort) {
    RowT* r = GetRowFromID(op.m_nRowID);
    if (!r) continue;
    if (prev) {
      CopyField(r->op_previous_match, r->op_previous_match_ind, prev->ordinal_position, prev->ordinal_position_ind);
      CopyField(r->opo_previous_match, r->opo_previous_match_ind, prev->ordinal_position_other,
                prev->ordinal_position_other_ind);
    } else {
      SetNull(r->op_previous_match, r->op_previous_match_ind);
      SetNull(r->opo_previous_match, r->opo_previous_match_ind);
    }
    // Updated after the row's own fields are set, so a row never becomes its own predecessor.
    // Unpaired columns leave prev as it was.
    if (!IsNullInd(r->column_name_ind) && !IsNullInd(r->column_name_other_ind)) prev = r;
  }
}

// Returns 0 when no row has a key position; NULL positions are skipped, not read as 0.
int16_t CDOstrelCmpSettings::GetMaxKeySeq() const {
  int16_t max = 0;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const RowT* r = GetRow(i);
    if (!IsNullInd(r->key_seq_ind)) max = std::max(max, r->key_seq);
  }
  return max;
}

// Closes the gap after a key column is taken out. With positions 1 to 4 and position 2 removed, 3
// becomes 2 and 4 becomes 3, and the result is 2. The row at the position itself is not touched;
// clearing it is left to the caller.
uint32_t CDOstrelCmpSettings::RemoveKeySeq(int16_t position) {
  uint32_t n = 0;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    RowT* r = GetRow(i);
    if (IsNullInd(r->key_seq_ind) || r->key_seq <= position) continue;
    --r->key_seq;
    SetModified(r, true);
    ++n;
  }
  return n;
}

// The getter writes a row's position and returns whether the row belongs to the key. The map sorts
// by position, so rows read as 2 "B", 1 "A" come out as "A", "B". If two rows share a position,
// the later one replaces the earlier.
template <class Getter>
size_t CDOstrelCmpSettings::CollectNames(std::vector<std::string>& out, Getter seq, bool selectedOnly) const {
  out.clear();
  std::map<int16_t, std::string> byPosition;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const RowT* r = GetRow(i);
    int16_t position = 0;
    if (!seq(*r, position)) continue;
    if (selectedOnly && (IsNullInd(r->select_ind_ind) || r->select_ind == 0)) continue;
    byPosition[position] = r->column_name;
  }
  for (auto& [position, name] : byPosition) out.push_back(name);
  return out.size();
}

// Excluded columns are included, so this is the whole primary key even when the select leaves part
// of it out.
size_t CDOstrelCmpSettings::GetPKColumns(std::vector<std::string>& out) const {
  return CollectNames(
      out, [](const RowT& r, int16_t& p) { return p = r.pk_seq, !IsNullInd(r.pk_seq_ind); }, false);
}

// Unlike the primary key, this lists selected columns only, so it may be shorter than the key the
// result set was described with.
size_t CDOstrelCmpSettings::GetRsKey(std::vector<std::string>& out) const {
  return CollectNames(
      out, [](const RowT& r, int16_t& p) { return p = r.rs_key_seq, !IsNullInd(r.rs_key_seq_ind); }, true);
}

int32_t CDOstrelCmpSettings::GetRowImageInfo(int64_t rowID, uint32_t& image) const {
  const RowT* r = GetRowFromIDChecked(rowID);
  if (!r) return 0;
  // The comparison's own key wins over the primary key: a column in both shows 16365. For an
  // unknown row the function returns 0 and leaves image as the caller set it.
  image = !IsNullInd(r->key_seq_ind) ? 16365 : IsNullInd(r->pk_seq_ind) ? 15360 : 15375;
  return 1;
}

void CDOstrelCmpSettings::OnColumnResize(int64_t rowID, double width) {
  RowT* r = GetRowFromIDChecked(rowID);
  if (!r) return;
  // An unchanged width is not marked, which spares a needless write. A NULL width always differs,
  // even if the value field happens to be equal.
  if (!IsNullInd(r->display_width_ind) && r->display_width == width) return;
  SetValue(r->display_width, r->display_width_ind, width);
  SetModified(r, true);
}

// Writes at once in its own transaction through m_doColumn, not with the modified rows. The ext in
// this object's rows is not changed here.
int32_t CDOstrelCmpSettings::UpdateExt(const char* cmpTypeCd, int32_t rsOid, const char* columnName, const char* ext) {
  COstrelComFcd* fcd = COstrelComFcd::Get();
  COstrelDsRepository* repository = fcd->AcquireRepository(1);
  if (!repository) return -1;
  m_doColumn.SetTransObject(repository);
  const int32_t rc = m_doColumn.UpdateExt(cmpTypeCd, rsOid, columnName, ext);
  m_doColumn.ClearTransObject();
  // A negative result, or a positive one with the 0x1000 bit set, asks for a rollback; anything
  // else asks for a commit.
  const bool stored = repository->CommitOrRollback(!(rc < 0 || (rc > 0 && (rc & 0x1000))));
  fcd->ReleaseRepository(repository, 1);
  // A negative code reaches the caller as it is. If the update itself gave no negative code but
  // CommitOrRollback returns false, the caller gets -1 instead of a success.
  return stored || rc < 0 ? rc : -1;
}

// Starts from the base class's text and then replaces it where a setting has no meaning for the
// row or needs this side's dialect. The order of the tests matters: an excluded column is handled
// before update and compare settings.
const char* CDOstrelCmpSettings::GetItemTextFromRowID(int64_t id, int64_t col, GETTEXT& gt,
                                                      const tagBoundColAttr* other) {
  const char* text = CDOstrelCmpStat::GetItemTextFromRowID(id, col, gt, other);
  const RowT* r = GetRowFromIDChecked(id);
  if (!r) return text;
  const tagValueMap* map = GetValueMap(col);
  // Images are used only if the caller asks for them and the column's map holds images; otherwise
  // the text path applies.
  const bool image = gt.IsUseValueMapImage() && map && map->GetType().Is(VALUEMAP_TYPE::IMAGE);
  // "No value" takes two forms: the blank image in image mode, a null text otherwise.
  auto blank = [&]() -> const char* {
    if (image) {
      gt.SetEmpty();
      gt.SetImageID(GETTEXT::BLANK_IMAGE);
      return gt.GetBuf();
    }
    return gt.ResetToNull();
  };
  auto off = [](int64_t ind, int16_t v) { return IsNullInd(ind) || v == 0; };
  // An excluded column shows none of its settings except select_ind, which must stay visible to
  // explain why the others are blank.
  if (off(r->select_ind_ind, r->select_ind) && col != colSelectInd) {
    if (image || isUserSetting(col)) return blank();
  } else if (off(r->upd_ind_ind, r->upd_ind) && col != colUpdInd && isUserUpdateSetting(col)) {
    return blank();
  }
  // Unique differences are counted on compared columns, so the flag is blank when cmp_ind is off.
  if (off(r->cmp_ind_ind, r->cmp_ind) && col == colCountUniqueDifInd) return blank();
  if (col == colCmpInd && image && !IsNullInd(r->cmp_ind_ind)) {
    // An ignored user match shows as ignored while its other column exists.
    bool ignoredMatch = false;
    // An ignored column without a partner, or whose partner has left the other result set, gets
    // the blank image, as does a compared one. Image 16230 is thus left for pairs that exist and
    // are ignored.
    if (r->cmp_ind == 0 && !IsNullInd(r->column_name_other_ind) && m_pOwner) {
      const CQVSQLColumns& cols = m_pOwner->GetColumns(static_cast<int>(GetSide() ^ 1));
      for (uint64_t i = 0; i < cols.GetRowCount() && !ignoredMatch; ++i) {
        const tagQVSQLColumnsRow* d = cols.GetRow(i);
        ignoredMatch = d && !IsNullInd(d->column_name_ind) && strcasecmp(d->column_name, r->column_name_other) == 0;
      }
    }
    gt.SetEmpty();
    gt.SetImageID(ignoredMatch ? 16230 : GETTEXT::BLANK_IMAGE);
    return gt.GetBuf();
  }
  // Without a data type there is no description to build on, so the plain text stands.
  if (IsNullInd(r->data_type_ind)) return text;
  const CQVODBCDataType& types = CQVODBCDataType::Get();
  if (col == colTypeName) {
    // The type as this side's product writes it in DDL.
    IOstrelCmpSettingsSubject* subject = m_pOwner ? m_pOwner->GetSubject() : nullptr;
    const DBMSTYPE* dialect = subject ? subject->GetDBMSType(static_cast<int>(GetSide())) : nullptr;
    // With no connection to ask for a dialect, the driver's own type name is shown.
    if (!dialect) return text;
    tagDataTypeNameInfo info;
    info.m_nDataTypeInd = r->data_type_ind;
    info.m_nDataType = r->data_type;
    info.m_nTypeNameInd = r->type_name_ind;
    info.m_pszTypeName = r->type_name;
    info.m_nColumnSizeInd = r->column_size_ind;
    info.m_nColumnSize = r->column_size;
    info.m_nDecimalDigitsInd = r->decimal_digits_ind;
    info.m_nDecimalDigits = r->decimal_digits;
    // A user-defined type is described by its own name as well, when the driver gave one.
    if (!IsNullInd(r->udt_type_name_ind)) info.SetDriverTypeName(r->udt_type_name);
    std::string decorated;
    dialect->GetDataTypeDecoratedName(nullptr, decorated, info);
    gt.ResetToNull();
    gt.SetBuf(decorated.c_str(), SQL_NTS);
    return gt.GetBuf();
  }
  // For types where a size says nothing the number is hidden; date, time and interval types are
  // exempt and keep theirs.
  if (col == colColumnSize && !types.IsColumnSizeDisplay(r->data_type) && !types.IsDateTimeInterval(r->data_type))
    return gt.ResetToNull();
  // Works like the size above: digits stay for types that show them or that use them as the
  // precision of seconds.
  if (col == colDecimalDigits && !types.IsDecimalDigitsDisplay(r->data_type) && !types.IsSecondPrecision(r->data_type))
    return gt.ResetToNull();
  return text;
}
