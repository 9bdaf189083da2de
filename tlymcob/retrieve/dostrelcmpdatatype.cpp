/*
 * Turns the driver's SQLGetTypeInfo result into one side of a comparison. The executing methods
 * run the ODBC call, AdjustResultSetInfo relabels its columns by position and sets the key, and
 * OnSetDataObject then looks the columns up by those labels and attaches texts for their coded
 * values. The label constants tie these steps together, so renaming has to come before the lookup.
 * Column numbers stay at -1 whenever no result is set.
 */
#include "tlymcob/retrieve/dostrelcmpdatatype.h"

#include <map>
#include <string>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/rstype.h"

// Each label serves both as the new column name and as the search key in OnSetDataObject, so a
// changed text takes effect in both places at once. The labels must stay distinct, or a lookup by
// name becomes ambiguous.
const char* const CDOstrelCmpDatatype::szCN_type_name = "type";
const char* const CDOstrelCmpDatatype::szCN_data_type = "data type";
const char* const CDOstrelCmpDatatype::szCN_column_size = "size";
const char* const CDOstrelCmpDatatype::szCN_literal_prefix = "lp";
const char* const CDOstrelCmpDatatype::szCN_literal_suffix = "ls";
const char* const CDOstrelCmpDatatype::szCN_create_params = "create params";
const char* const CDOstrelCmpDatatype::szCN_nullable = "nullable";
const char* const CDOstrelCmpDatatype::szCN_case_sensitive = "case sensitive";
const char* const CDOstrelCmpDatatype::szCN_searchable = "searchable";
const char* const CDOstrelCmpDatatype::szCN_unsigned_attribute = "unsigned";
const char* const CDOstrelCmpDatatype::szCN_fixed_prec_scale = "scale";
const char* const CDOstrelCmpDatatype::szCN_auto_unique_value = "auto unique value";
const char* const CDOstrelCmpDatatype::szCN_local_type_name = "local type name";
const char* const CDOstrelCmpDatatype::szCN_minimum_scale = "min scale";
const char* const CDOstrelCmpDatatype::szCN_maximum_scale = "max scale";
const char* const CDOstrelCmpDatatype::szCN_sql_data_type = "sql data type";
const char* const CDOstrelCmpDatatype::szCN_sql_datetime_sub = "sql datetime sub";

namespace {
// The image of every data type.
constexpr uint32_t kImageDatatype = 16170;
// The label of each of the 17 standard result columns, by position.
const char* const kLabels[] = {
    CDOstrelCmpDatatype::szCN_type_name,        CDOstrelCmpDatatype::szCN_data_type,
    CDOstrelCmpDatatype::szCN_column_size,      CDOstrelCmpDatatype::szCN_literal_prefix,
    CDOstrelCmpDatatype::szCN_literal_suffix,   CDOstrelCmpDatatype::szCN_create_params,
    CDOstrelCmpDatatype::szCN_nullable,         CDOstrelCmpDatatype::szCN_case_sensitive,
    CDOstrelCmpDatatype::szCN_searchable,       CDOstrelCmpDatatype::szCN_unsigned_attribute,
    CDOstrelCmpDatatype::szCN_fixed_prec_scale, CDOstrelCmpDatatype::szCN_auto_unique_value,
    CDOstrelCmpDatatype::szCN_local_type_name,  CDOstrelCmpDatatype::szCN_minimum_scale,
    CDOstrelCmpDatatype::szCN_maximum_scale,    CDOstrelCmpDatatype::szCN_sql_data_type,
    CDOstrelCmpDatatype::szCN_sql_datetime_sub};
// Derived from the array, so the bound used while renaming follows the table when a label is
// added.
constexpr uint64_t kLabelCount = sizeof(kLabels) / sizeof(kLabels[0]);
// Zero-based positions in the result, matching the order of kLabels: index 1 is "data type", index
// 15 is "sql data type".
constexpr uint64_t kColDataType = 1, kColSQLDataType = 15;
// Rename flags: keep the label as written; set the name in lower case.
constexpr uint32_t kRenameAsIs = 0, kRenameLower = 0x20;
}  // namespace

CDOstrelCmpDatatype::CDOstrelCmpDatatype(COstrelCmpDatatype* cmp, uint32_t side)
    : CDOstrelCmpSysObj(cmp, side), m_pCmpDatatype(cmp) {
  SetCatalogueExecute(false);
}

const SQLRSTYPE& CDOstrelCmpDatatype::GetSQLRSType() const { return SQLRSTYPE::SQLGetTypeInfo; }

// The row number is ignored because all rows share one image; 1 is returned whatever the row.
int32_t CDOstrelCmpDatatype::GetRowImageInfo(int64_t, ImageInfo& info) {
  info.set(kImageDatatype, 0);
  return 1;
}

// Forgets the column numbers along with the base class's state, since a number found in one result
// may point at a different column in the next.
void CDOstrelCmpDatatype::OnResetDataObject() {
  CDOstrelCmpSysObj::OnResetDataObject();
  m_nColDataType = m_nColLiteralPrefix = m_nColLiteralSuffix = m_nColNullable = m_nColCaseSensitive =
      m_nColSearchable = m_nColUnsigned = m_nColAutoUnique = m_nColSQLDataType = m_nColSQLDatetimeSub = -1;
}

void CDOstrelCmpDatatype::OnSetDataObject() {
  CDOstrelCmpSysObj::OnSetDataObject();
  // Without a comparison, a facade or an available side there is nothing to look up, and the
  // numbers keep the -1 of the last reset.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  m_nColDataType = GetResultSetCol(szCN_data_type, true);
  m_nColLiteralPrefix = GetResultSetCol(szCN_literal_prefix, true);
  m_nColLiteralSuffix = GetResultSetCol(szCN_literal_suffix, true);
  m_nColNullable = GetResultSetCol(szCN_nullable, true);
  m_nColCaseSensitive = GetResultSetCol(szCN_case_sensitive, true);
  m_nColSearchable = GetResultSetCol(szCN_searchable, true);
  m_nColUnsigned = GetResultSetCol(szCN_unsigned_attribute, true);
  m_nColAutoUnique = GetResultSetCol(szCN_auto_unique_value, true);
  m_nColSQLDataType = GetResultSetCol(szCN_sql_data_type, true);
  m_nColSQLDatetimeSub = GetResultSetCol(szCN_sql_datetime_sub, true);
  using Map = std::map<std::string, std::string>;
  // Both maps are filled once per result; the types map then serves two columns, since both hold
  // SQL type codes.
  Map types, subs;
  PopulateSQLDataTypeMap(types);
  PopulateSQLDatetimeSubMap(subs);
  // SetValueMap skips a column the result lacks (-1).
  SetValueMap(m_nColDataType, types);
  SetValueMap(m_nColSQLDataType, types);
  // The maps key on the value as text: a driver's 1 in "nullable" has the entry "nullable", and 2
  // has "unknown".
  SetValueMap(m_nColNullable, Map{{"0", "no"}, {"1", "nullable"}, {"2", "unknown"}});
  // A 0 maps to empty text, so that only case-sensitive types carry a remark.
  SetValueMap(m_nColCaseSensitive, Map{{"1", "Case Sensitive"}, {"0", ""}});
  SetValueMap(m_nColSearchable, Map{{"0", "no"}, {"1", "char"}, {"2", "basic"}, {"3", "searchable"}});
  SetValueMap(m_nColUnsigned, "", Map{{"1", "unsigned"}, {"0", "signed"}});
  SetValueMap(m_nColAutoUnique, "", Map{{"1", "autoincrement"}, {"0", "no"}});
  SetValueMap(m_nColSQLDatetimeSub, subs);
}

int32_t CDOstrelCmpDatatype::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const uint64_t n = columns.GetRowCount();
  // Positions 0 to 16 take the fixed labels. A driver may append columns of its own: position 17,
  // for instance, gets no label and the lower-case flag instead.
  for (uint64_t i = 0; i < n; ++i) columns.RenameColumn(i, i < kLabelCount ? kLabels[i] : nullptr,
                                                        i < kLabelCount ? kRenameAsIs : kRenameLower);
  // Types pair on their ODBC code alone.
  if (n > kColDataType) {
    // Key sequence 1 goes to the type code. The check on n before it keeps a result with fewer
    // than two columns from being addressed past its end.
    int16_t key = 1;
    columns.AdjustKeySeq(kColDataType, key);
  }
  // Oracle reports its type codes as signed numbers.
  if (tr && tr->GetDBMSType().Is(DBMSTYPE::ORACLE))
    for (uint64_t i : {kColDataType, kColSQLDataType})
      if (tagQVSQLColumnsRow* r = i < n ? columns.GetRow(i) : nullptr) {
        // The indicator has to be set with the value: an ODBC length other than SQL_NULL_DATA
        // marks the field as present. A column the result lacks is passed over.
        r->desc_unsigned = 0;
        r->desc_unsigned_ind = sizeof(r->desc_unsigned);
      }
  return 0;
}

// Takes the names a catalogue call usually filters by and drops them, because SQLGetTypeInfo
// accepts only a type; the short overload does the work.
int16_t CDOstrelCmpDatatype::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char*, const char*, const char*,
                                              bool) {
  return ExecuteExternSQL(stmt, stopped);
}

// RunCatalogueCall receives the ODBC call and the error text as callables. SQL_ALL_TYPES asks for
// all types in one result, so no loop over single types is needed.
int16_t CDOstrelCmpDatatype::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped) {
  return RunCatalogueCall(
      stmt, stopped, true, [](SQLHSTMT h) { return ::SQLGetTypeInfo(h, SQL_ALL_TYPES); },
      [] { return std::string("Error executing SQLGetTypeInfo"); });
}
