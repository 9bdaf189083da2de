/*
 * Fetches and presents procedure columns and procedure text for one side of a comparison. For
 * columns, the identity goes to the catalogue call, the adjust step renames, keys and drops result
 * columns, and OnSetDataObject then finds the survivors by their new labels. The labels given in
 * the adjust step and those looked up afterwards must therefore stay the same. The column numbers
 * found there drive the display text and the row images, and OnResetDataObject puts them back to
 * -1. The text object works alike, but takes its column names from the repository and does nothing
 * without the repository's SQL.
 */
#include "tlymcob/retrieve/dostrelcmpproc.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"

// ---- the procedure metadata kinds ---------------------------------------------------------------

CDOstrelCmpProcMetaData::CDOstrelCmpProcMetaData(COstrelCmpProcMetaData* cmp, uint32_t side)
    : CDOstrelCmpSchObjMetaData(cmp, side), m_pCmpProcMD(cmp) {}

IOstrelCmpProcFcd* CDOstrelCmpProcMetaData::GetCmpProcFcd() const {
  return m_pCmpProcMD ? m_pCmpProcMD->GetCmpProcFcd() : nullptr;
}

// The fixed term serves only an object built without a comparison object; otherwise both sides
// take their term from the shared comparison object.
const char* CDOstrelCmpProcMetaData::GetObjectNameTerm() const {
  return m_pCmpProcMD ? m_pCmpProcMD->GetColumnNameObjectName() : "procedure_name";
}

const char* CDOstrelCmpProcMetaData::GetObjectSigTerm() const {
  return m_pCmpProcMD ? m_pCmpProcMD->GetColumnNameObjectSig() : "procedure_sig";
}

// A node has a result-set type for each side, so the same node can be a procedure on one side and
// fail this test on the other. A null node is no item.
bool CDOstrelCmpProcMetaData::IsMetadataItem(NODE* node) const {
  return node && node->GetRsType(GetSideIndex()).Is(RSTYPE::PROC);
}

// ---- columns --------------------------------------------------------------------------------------

CDOstrelCmpProcCol::CDOstrelCmpProcCol(COstrelCmpProcMetaData* cmp, uint32_t side)
    : CDOstrelCmpProcMetaData(cmp, side) {
  // The catalogue call only where the repository has no SQL for the product.
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpProcCol::GetObjectType() const { return OBJECTTYPE::ProcColumn; }
const SQLRSTYPE& CDOstrelCmpProcCol::GetSQLRSType() const { return SQLRSTYPE::SQLProcedureColumns; }

// The new object shares this one's comparison object and side but starts with its own column
// numbers at -1. It comes from a plain new, so whoever asks for it has to delete it.
CDOstrelCmpSchObjMetaData* CDOstrelCmpProcCol::CreateTempDo() {
  return new CDOstrelCmpProcCol(GetCmpProcMD(), GetSide());
}

// The values are copied into local strings because ExecuteExternSQL takes bare character pointers,
// which must stay valid until the call is over.
int16_t CDOstrelCmpProcCol::ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) {
  stopped = false;
  const bool many = IsMany();
  std::string cat, schem, name;
  if (many) {
    cat = GetParmValue(PARM_CAT);
    schem = GetParmValue(PARM_SCHEM);
    name = GetParmValue(PARM_NAME);
  } else {
    cat = GetObjectCat();
    schem = GetObjectSchem();
    name = GetObjectName();
  }
  return ExecuteExternSQL(stmt, stopped, cat.c_str(), schem.c_str(), name.c_str(), many);
}

int16_t CDOstrelCmpProcCol::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                             const char* name, bool many) {
  return RunPatternCall(stmt, stopped, many, "SQLProcedureColumns", cat, schem, name,
                        [](SQLHSTMT h, const std::string& c, const std::string& s, const std::string& n) {
                          // The closing null and 0 are the column-name pattern: without one the
                          // driver returns every column of the procedure. The name is passed as a
                          // pointer even when empty, unlike catalog and schema, which go through
                          // PatternArg.
                          return ::SQLProcedureColumns(h, PatternArg(c), PatternLen(c), PatternArg(s), PatternLen(s),
                                                       reinterpret_cast<SQLCHAR*>(const_cast<char*>(n.c_str())),
                                                       PatternLen(n), nullptr, 0);
                        });
}

int32_t CDOstrelCmpProcCol::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  // The enum's positions are used as indexes below, so a result with fewer than the 19 catalogue
  // columns is left as the driver described it, and 0 is still returned.
  if (!tr || columns.GetRowCount() < COLUMN_COUNT) return 0;
  // One counter serves the key calls below, so their order is the key order: catalog, schema,
  // procedure name, then ordinal position. For a single procedure only the ordinal position is a
  // key.
  int16_t k = 1;
  columns.AdjustColumn(COLUMN_NAME, szCN_column_name, 1, 0x1);
  columns.AdjustColumn(COLUMN_TYPE, szCN_column_type, 2, 0x1);
  columns.AdjustColumn(TYPE_NAME, szCN_type_name, 3, 0x1);
  if (IsMany()) {
    // Positions 1 to 3 are taken above. With catalog and schema supported they get 4 and 5 and the
    // procedure name 6; with neither, the name moves up to 4.
    int32_t position = 4;
    // A driver without a term keeps the column's own name.
    auto term = [&](const char* t, uint64_t col) -> const char* {
      if (t && *t) return t;
      const tagQVSQLColumnsRow* r = columns.GetRow(col);
      return r && r->column_name_ind != SQL_NULL_DATA ? r->column_name : nullptr;
    };
    if (tr->IsObjectCatSupported()) {
      columns.AdjustKeySeq(PROCEDURE_CAT, k);
      columns.AdjustColumn(PROCEDURE_CAT, term(tr->GetCatalogTerm(), PROCEDURE_CAT), position++, 0x1);
    } else {
      columns.MarkForDelete(PROCEDURE_CAT);
    }
    if (tr->IsSchemaNameSupported()) {
      columns.AdjustKeySeq(PROCEDURE_SCHEM, k);
      columns.AdjustColumn(PROCEDURE_SCHEM, term(tr->GetSchemaTerm(), PROCEDURE_SCHEM), position++, 0x1);
    } else {
      columns.MarkForDelete(PROCEDURE_SCHEM);
    }
    columns.AdjustKeySeq(PROCEDURE_NAME, k);
    columns.AdjustColumn(PROCEDURE_NAME, szCN_procedure_name, position++, 0x1);
  } else {
    // With a single procedure these three would hold the same identity on every row, so they are
    // dropped instead of becoming keys.
    for (uint64_t col : {PROCEDURE_CAT, PROCEDURE_SCHEM, PROCEDURE_NAME}) columns.MarkForDelete(col);
  }
  for (uint64_t col : {BUFFER_LENGTH, REMARKS, COLUMN_DEF, SQL_DATA_TYPE, SQL_DATETIME_SUB, CHAR_OCTET_LENGTH,
                       IS_NULLABLE})
    columns.MarkForDelete(col);
  columns.AdjustKeySeq(ORDINAL_POSITION, k);
  // The letter case follows the driver's own names.
  columns.RenameColumn(DATA_TYPE, szCN_data_type, 0x10);
  columns.RenameColumn(TYPE_NAME, szCN_type_name, 0x10);
  columns.RenameColumn(COLUMN_SIZE, szCN_column_size, 0x10);
  columns.RenameColumn(DECIMAL_DIGITS, szCN_decimal_digits, 0x10);
  columns.RenameColumn(ORDINAL_POSITION, szCN_ordinal_position, 0x10);
  columns.RenameColumn(NUM_PREC_RADIX, szCN_num_prec_radix, 0x10);
  // The deletes take effect here, after the last use of an enum position. Discarding earlier would
  // shift the columns behind a dropped one, and the renames above would hit the wrong ones.
  columns.DiscardDeletes();
  return 0;
}

// The base class does its adjusting first and its result is returned unchanged; the ignore names
// are only added for a list. A missing comparison object gives a null name, which
// IgnoreListCatalog skips.
int32_t CDOstrelCmpProcCol::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const int32_t rc = CDOstrelCmpProcMetaData::AdjustObjectSQLResultSetInfo(columns, tr);
  if (IsMany()) IgnoreListCatalog(*this, tr, GetCmpProcMD() ? GetCmpProcMD()->GetColumnNameObjectCat() : nullptr,
                                  m_setIgnored);
  return rc;
}

void CDOstrelCmpProcCol::OnSetDataObject() {
  CDOstrelCmpProcMetaData::OnSetDataObject();
  // Leaving here keeps the column numbers as they were, which is -1 after a reset. The users of
  // these numbers test for a negative value before reading.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  auto col = [this](const char* label) { return GetResultSetCol(label, false); };
  m_nColColumn = col(szCN_column_name);
  m_nColColumnType = col(szCN_column_type);
  m_nColDataType = col(szCN_data_type);
  m_nColTypeName = col(szCN_type_name);
  m_nColSize = col(szCN_column_size);
  m_nColDec = col(szCN_decimal_digits);
  m_nColScale = col(szCN_num_prec_radix);
  m_nColNullable = col(szCN_nullable);
  // The keys are ODBC's column-type codes as text, so a stored 4 shows as "Output".
  // GetRowImageInfo reads the number itself and tests the same codes.
  if (m_nColColumnType >= 0)
    SetValueMap(m_nColColumnType, std::map<std::string, std::string>{{"0", "Unknown"},
                                                                      {"1", "Input"},
                                                                      {"2", "Input/Output"},
                                                                      {"3", "Resultset Column"},
                                                                      {"4", "Output"},
                                                                      {"5", "Return Value"}});
  if (m_nColDataType >= 0) {
    std::map<std::string, std::string> types;
    PopulateSQLDataTypeMap(types);
    SetValueMap(m_nColDataType, types);
  }
  // These are ODBC's three nullability codes: 0 for no nulls, 1 for nullable, 2 for not known.
  if (m_nColNullable >= 0)
    SetValueMap(m_nColNullable,
                std::map<std::string, std::string>{{"0", "not null"}, {"1", "null"}, {"2", "unknown"}});
}

// Numbers kept from an earlier result set could point at other columns in the next one, so each
// goes back to -1.
void CDOstrelCmpProcCol::OnResetDataObject() {
  CDOstrelCmpProcMetaData::OnResetDataObject();
  m_nColColumn = m_nColColumnType = m_nColDataType = m_nColTypeName = -1;
  m_nColSize = m_nColDec = m_nColScale = m_nColNullable = -1;
}

const char* CDOstrelCmpProcCol::GetItemTextFromRowID(int64_t id, int64_t col, GETTEXT& gt,
                                                     const tagBoundColAttr* other) {
  // The test for a negative col is needed because m_nColTypeName is itself -1 when the column is
  // absent: a col of -1 would otherwise match it and be read as the type name.
  if (col < 0 || col != m_nColTypeName) return CDOstrelCmpProcMetaData::GetItemTextFromRowID(id, col, gt, other);
  const RowT* row = GetRowFromIDChecked(id);
  SQLLEN nameInd = SQL_NULL_DATA;
  std::string name;
  if (row) GetItemStringT(name, row, m_nColTypeName, &nameInd);
  if (!row || nameInd == SQL_NULL_DATA || name.empty()) return gt.ResetToNull();
  tagDataTypeNameInfo info;
  SQLLEN ind = SQL_NULL_DATA;
  // The value is read first and its indicator copied on the next line, as the read fills ind. A
  // column the result lacks is handed on as 0 with a null indicator, so the decoration can tell it
  // from a real 0.
  info.m_nDataType = m_nColDataType >= 0 ? GetItemShort(row, m_nColDataType, &ind) : 0;
  info.m_nDataTypeInd = m_nColDataType >= 0 ? ind : SQL_NULL_DATA;
  // info only points into name, so name must stay unchanged until the decoration is done; the
  // decorated text is built in the separate string type.
  info.m_pszTypeName = name.c_str();
  info.m_nTypeNameInd = static_cast<int64_t>(name.size());
  // Cleared before each read, so that the indicator of the previous column cannot be taken for
  // this one's.
  ind = SQL_NULL_DATA;
  info.m_nColumnSize = m_nColSize >= 0 ? GetItemLong(row, m_nColSize, &ind) : 0;
  info.m_nColumnSizeInd = m_nColSize >= 0 ? ind : SQL_NULL_DATA;
  ind = SQL_NULL_DATA;
  info.m_nDecimalDigits = m_nColDec >= 0 ? GetItemShort(row, m_nColDec, &ind) : 0;
  info.m_nDecimalDigitsInd = m_nColDec >= 0 ? ind : SQL_NULL_DATA;
  // A name that carries its length already (MariaDB's declared types,
  // "varchar(20)") is shown as it is: decorated, it would show it twice.
  const size_t open = name.find('(');
  // A digit must follow the first parenthesis. In "varchar(20)" it is at 7 and '2' at 8, so the
  // name counts as sized; in "char() for bit data" a ')' follows and the name is still decorated.
  // The cast matters because isdigit is undefined for negative char values.
  const bool sized = open != std::string::npos && open + 1 < name.size() &&
                     std::isdigit(static_cast<unsigned char>(name[open + 1]));
  std::string type = name;
  // The side's data source knows its product after the retrieve gave its
  // connection back (GetTrans answers the pool's).
  CQVTr* tr = GetTrans();
  // Without a connection object the bare type name is shown, as type starts as a copy of it.
  if (tr && !sized) tr->GetDBMSType().GetDataTypeDecoratedName(tr, type, info);
  return gt.SetBuf(type.c_str(), static_cast<SQLLEN>(type.size()));
}

// The plain column image is set first. Parameters put an overlay on it, while result-set columns
// and return values replace it.
int32_t CDOstrelCmpProcCol::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.set(IMAGE_COLUMN, 0);
  const RowT* row = GetRowFromIDChecked(rowID);
  SQLLEN ind = SQL_NULL_DATA;
  const int32_t kind = row && m_nColColumnType >= 0 ? GetItemLong(row, m_nColColumnType, &ind) : -1;
  // ind keeps its null start value when the row or the column is missing, so both cases, like a
  // NULL in the data, become -1 and end in the default overlay. So does code 0, the unknown kind.
  switch (ind == SQL_NULL_DATA ? -1 : kind) {
    case SQL_PARAM_INPUT: info.setOverlayImage(IMAGE_INPUT, IMAGE_OVERLAY_FLAGS); break;
    case SQL_PARAM_INPUT_OUTPUT:
      info.setExtra(IMAGE_OUTPUT);
      info.setOverlayImage(IMAGE_INPUT, IMAGE_OVERLAY_FLAGS);
      break;
    case SQL_RESULT_COL: info.set(IMAGE_RESULT_COLUMN, 0); break;
    case SQL_PARAM_OUTPUT: info.setOverlayImage(IMAGE_OUTPUT, IMAGE_OVERLAY_FLAGS); break;
    case SQL_RETURN_VALUE: info.set(IMAGE_RETURN, 0); break;
    default: info.setOverlayImage(IMAGE_OTHER, IMAGE_OVERLAY_FLAGS); break;
  }
  return 1;
}

// ---- text -----------------------------------------------------------------------------------------

CDOstrelCmpProcText::CDOstrelCmpProcText(COstrelCmpProcMetaData* cmp, uint32_t side)
    : CDOstrelCmpProcMetaData(cmp, side) {
  // There is no catalogue call for the text: without the repository's SQL
  // the statement reports that, rather than sending the kind's label as SQL.
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpProcText::GetObjectType() const { return OBJECTTYPE::PROCEDURE; }
const SQLRSTYPE& CDOstrelCmpProcText::GetSQLRSType() const { return SQLRSTYPE::SQLProcedureText; }

CDOstrelCmpSchObjMetaData* CDOstrelCmpProcText::CreateTempDo() {
  return new CDOstrelCmpProcText(GetCmpProcMD(), GetSide());
}

// The test comes before the base class is called, so no statement is built or sent. count is
// cleared first, so the caller never sees an old number.
int32_t CDOstrelCmpProcText::Retrieve(uint64_t& count) {
  count = 0;
  if (!HasObjectSQL()) return 0;
  return CDOstrelCmpProcMetaData::Retrieve(count);
}

void CDOstrelCmpProcText::OnSetDataObject() {
  CDOstrelCmpProcMetaData::OnSetDataObject();
  // Set before the early return, so that a side without usable text cannot keep a column number
  // from an earlier result. GetPaneText takes -1 as no text.
  m_nColText = -1;
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA() || !HasObjectSQL()) return;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  std::string textCol;
  if (rep) rep->GetObjectSQLTextCol(GetTrans(), OBJECTTYPE::PROCEDURE, SQLTYPE::RS, textCol);
  if (!textCol.empty()) m_nColText = GetResultSetCol(textCol.c_str(), false);
}

void CDOstrelCmpProcText::OnResetDataObject() {
  CDOstrelCmpProcMetaData::OnResetDataObject();
  m_nColText = -1;
}

// Chooses by keeping instead of dropping: the repository names the wanted columns, and whatever
// else its SQL returns goes. Without a connection or repository those names cannot be asked for,
// and the columns stay as described.
int32_t CDOstrelCmpProcText::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  if (!tr || !rep) return 0;
  const COstrelCmpSchObjBase* cmp = GetCmpSchObjBase();
  uint64_t i = 0;
  if (cmp && tr->IsObjectCatSupported() && FindColumn(columns, cmp->GetColumnNameObjectCat(), &i))
    columns.AdjustColumn(i, tr->GetCatalogTerm(), -1, 0x11);
  if (cmp && tr->IsSchemaNameSupported() && FindColumn(columns, cmp->GetColumnNameObjectSchem(), &i))
    columns.AdjustColumn(i, tr->GetSchemaTerm(), -1, 0x11);
  std::string textCol, subtypeCol;
  bool parts = false;
  rep->GetObjectSQLTextCol(tr, OBJECTTYPE::PROCEDURE, SQLTYPE::RS, textCol, parts);
  rep->GetObjectSQLSubTypeCol(tr, OBJECTTYPE::PROCEDURE, SQLTYPE::RS, subtypeCol);
  // A set of positions, so a column named twice, for instance as both key and subtype, counts
  // once. FindColumn leaves the position in i, which is used only when it reports a match.
  std::set<uint64_t> keep;
  if (FindColumn(columns, textCol, &i)) keep.insert(i);
  if (parts) {
    std::vector<std::string> keys;
    rep->GetObjectSQLKey(tr, OBJECTTYPE::PROCEDURE, SQLTYPE::RS, keys, true);
    for (const std::string& key : keys)
      if (FindColumn(columns, key, &i)) keep.insert(i);
  }
  if (FindColumn(columns, subtypeCol, &i)) keep.insert(i);
  // With five columns and keep holding 2 and 3, columns 0, 1 and 4 are marked. Positions stay
  // valid through the loop because nothing is removed before DiscardDeletes.
  for (uint64_t c = 0; c < columns.GetRowCount(); ++c)
    if (!keep.count(c)) columns.MarkForDelete(c);
  columns.DiscardDeletes();
  return 0;
}

std::string CDOstrelCmpProcText::GetPaneText() {
  if (IsSetNA()) return {};
  // Tested before the row count: a product without text SQL fetches no rows, so the count test
  // would return an empty pane instead of the notice.
  if (!HasObjectSQL()) return szTextNotSupported;
  if (GetBaseCount() != 1 || m_nColText < 0) return {};
  std::string text;
  GetItemStringT(text, static_cast<int64_t>(GetRowID(0)), m_nColText);
  return text;
}
