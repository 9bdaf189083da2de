/*
 * Asks the ODBC driver for one side's tables and views and shapes the answer so that it can be
 * compared with the other side's. The selected table types are rows of the list's filter, edited
 * by SetTableType; ExecuteResultSetSQL joins them into one string under the filter lock and hands
 * the side's patterns on to ExecuteExternSQL, which reads that string again for SQLTables. Column
 * setup then drops what the connection does not support, and OnSetDataObject looks up the type
 * column that the labels and row images rely on. The type string lives between calls, so a direct
 * ExecuteExternSQL uses the last one built.
 */
#include "tlymcob/retrieve/dostrelcmptablels.h"

#include <cstring>
#include <map>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"

namespace {

// The pointer leads into v itself, so the string must outlive the ODBC call. The const_cast is
// there because ODBC declares its input text as non-const.
SQLCHAR* Arg(const std::string& v) {
  return v.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(v.c_str()));
}
// Used beside Arg: an empty string gives a null pointer together with length 0.
SQLSMALLINT Len(const std::string& v) { return static_cast<SQLSMALLINT>(v.size()); }

}  // namespace

CDOstrelCmpTableLs::CDOstrelCmpTableLs(COstrelCmpTableLs* cmp, uint32_t side)
    : CDOstrelCmpSchObjLs(cmp, side), m_pCmpTableLs(cmp) {
  // The list always comes from the catalogue, never from repository SQL.
  SetCatalogueExecute(false);
}

CDOstrelCmpTableLs::~CDOstrelCmpTableLs() = default;

const OBJECTTYPE& CDOstrelCmpTableLs::GetObjectType() const { return OBJECTTYPE::TABLEVIEW; }
const SQLRSTYPE& CDOstrelCmpTableLs::GetSQLRSType() const { return SQLRSTYPE::SQLTables; }

const char* CDOstrelCmpTableLs::GetObjectNameTerm() const {
  if (IsSetNA() || !GetCmpSchObjFcd()) return nullptr;
  CQVTr* tr = const_cast<CDOstrelCmpTableLs*>(this)->GetTrans();
  return tr ? tr->GetTableTerm() : nullptr;
}

// ---- the table-type selection -------------------------------------------------------------------------

void CDOstrelCmpTableLs::SetTableType(const char* type, bool selected) {
  if (!type || GetRsOid() < 0) return;
  auto lock = LockFilter();
  CDOstrelObjectPatternFilter& filter = GetFilter();
  TDOstrelObjectPatternFilter::tagBUF* row = nullptr;
  for (uint64_t i = 0; i < filter.RowCount() && !row; ++i) {
    auto* r = filter.GetRow(i);
    if (r && r->ind_object_subtype != SQL_NULL_DATA && std::strcmp(r->object_subtype, type) == 0) row = r;
  }
  // Clearing a type that has no row also adds one, marked 0, so the choice is kept as a row and
  // not merely as an absence.
  if (!row) {
    row = filter.AddRow();
    if (!row) return;
    // Ties the new row to the result set this store is bound to; the check at the top has made
    // sure that the oid is not negative.
    CDOstrelObjectPatternFilter::SetCol(row->ind_rs_oid, row->rs_oid, GetRsOid());
    // The column holds 60 characters; a longer name is cut.
    const std::string cut(type, strnlen(type, sizeof(row->object_subtype) - 1));
    CDOstrelObjectPatternFilter::SetCol(row->ind_object_subtype, row->object_subtype, cut.c_str());
  }
  CDOstrelObjectPatternFilter::SetCol(row->ind_select_ind, row->select_ind, static_cast<int16_t>(selected ? 1 : 0));
  // Marks found and new rows alike as changed, which the next save of the filters goes by.
  filter.SetModified(row, true);
}

bool CDOstrelCmpTableLs::IsSelTableType(const char* type) const {
  if (!type) return false;
  auto lock = LockFilter();
  const CDOstrelObjectPatternFilter& filter = GetFilter();
  for (uint64_t i = 0; i < filter.RowCount(); ++i) {
    const auto* r = filter.GetRow(i);
    if (r && r->ind_object_subtype != SQL_NULL_DATA && std::strcmp(r->object_subtype, type) == 0)
      return r->ind_select_ind != SQL_NULL_DATA && r->select_ind != 0;
  }
  return false;
}

std::string CDOstrelCmpTableLs::GetTableTypeList() const {
  auto lock = LockFilter();
  return m_strTableType;
}

// ---- fetching ------------------------------------------------------------------------------------------

int16_t CDOstrelCmpTableLs::ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) {
  stopped = false;
  {
    // The lock covers only the building of the list and is released before the driver is called,
    // so a slow catalogue query does not block the list view's edits.
    auto lock = LockFilter();
    // Built afresh on each retrieve: rows TABLE (1), VIEW (0) and SYSTEM TABLE (1) give
    // "TABLE,SYSTEM TABLE". With nothing selected the string stays empty, which Arg turns into a
    // null pointer, so the types are then not restricted at all.
    m_strTableType.clear();
    const CDOstrelObjectPatternFilter& filter = GetFilter();
    for (uint64_t i = 0; i < filter.RowCount(); ++i) {
      const auto* r = filter.GetRow(i);
      if (!r || r->ind_select_ind == SQL_NULL_DATA || r->select_ind == 0 || r->ind_object_subtype == SQL_NULL_DATA)
        continue;
      if (!m_strTableType.empty()) m_strTableType += ',';
      m_strTableType += r->object_subtype;
    }
  }
  return ExecuteExternSQL(stmt, stopped, GetObjectCat().c_str(), GetObjectSchem().c_str(), GetObjectName().c_str(),
                          false);
}

int16_t CDOstrelCmpTableLs::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                             const char* name, bool many) {
  // Null patterns become empty strings here. Both lambdas below refer to these locals and to the
  // type list, so they may run only while this method does.
  const std::string c = cat ? cat : "", s = schem ? schem : "", n = name ? name : "";
  const std::string types = GetTableTypeList();
  return RunCatalogueCall(
      stmt, stopped, !many,
      [&](SQLHSTMT h) { return ::SQLTables(h, Arg(c), Len(c), Arg(s), Len(s), Arg(n), Len(n), Arg(types), Len(types)); },
      [&] {
        return "Error executing SQLTables for table cat: '" + c + "', table schem: '" + s + "', table name: '" + n +
               "', table type: '" + types + "'";
      });
}

int32_t CDOstrelCmpTableLs::GetResultSetInfo(CQVSQLColumns& columns) {
  const int32_t rc = CDOstrelCmpSchObjLs::GetResultSetInfo(columns);
  COstrelDsPoolList* pool = GetDsPoolList();
  const CQVTr* tr = pool ? pool->GetDs() : nullptr;
  // The set owns the text whose pointer the store keeps. Nodes of a std::set do not move, so the
  // pointer stays good when further names are inserted; a temporary string here would leave it
  // dangling.
  if (tr && tr->IsObjectCatSupported() && *tr->GetCatalogTerm())
    AddDefaultIgnore(m_setCatalogNames.insert(tr->GetCatalogTerm()).first->c_str());
  return rc;
}

int32_t CDOstrelCmpTableLs::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  // TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE, REMARKS.
  if (!tr) return 0;
  // Display positions count only the columns kept: catalog 1, schema 2, name 3, type 4 when both
  // are supported, but name 1 and type 2 when neither is.
  int32_t n = 1;
  if (tr->IsObjectCatSupported())
    columns.AdjustColumn(uint64_t{0}, tr->GetCatalogTerm(), n++, 0x1);
  else
    columns.MarkForDelete(0);
  if (tr->IsSchemaNameSupported())
    columns.AdjustColumn(uint64_t{1}, tr->GetSchemaTerm(), n++, 0x1);
  else
    columns.MarkForDelete(1);
  columns.AdjustColumn(uint64_t{2}, tr->GetTableTerm(), n, 0x1);
  columns.AdjustColumn(uint64_t{3}, szCN_table_type, n + 1, 0x1);
  columns.MarkForDelete(4);
  int16_t key = 1;
  columns.AdjustKeySeq(uint64_t{2}, key);
  // Comes last because the calls above address columns by their place in the SQLTables result,
  // which dropping columns would shift.
  columns.DiscardDeletes();
  return 0;
}

void CDOstrelCmpTableLs::OnSetDataObject() {
  CDOstrelCmpSchObjLs::OnSetDataObject();
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd()) return;
  // Stays negative when the result has no such column; the labels are then skipped and
  // GetRowImageInfo works with an empty type code.
  m_nColTableType = GetResultSetCol(szCN_table_type, false);
  SetColNumObjectSubtype(m_nColTableType);
  if (m_nColTableType < 0) return;
  // The labels of the known types; other codes show as fetched.
  std::map<std::string, std::string> labels;
  for (const TABLETYPE* t : TABLETYPE::GetValues()) labels[t->GetCD()] = t->GetLabel();
  SetValueMap(m_nColTableType, labels);
}

void CDOstrelCmpTableLs::OnResetDataObject() {
  CDOstrelCmpSchObjLs::OnResetDataObject();
  m_nColTableType = -1;
  SetColNumObjectSubtype(-1);
}

int32_t CDOstrelCmpTableLs::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  std::string code;
  if (const RowT* row = m_nColTableType >= 0 ? GetRowFromIDChecked(rowID) : nullptr)
    if (const char* s = GetItemString(row, m_nColTableType)) code = s;
  // Drivers may pad the code with blanks. For "VIEW  " the last other character is at 3, so
  // erasing starts at 4; for an empty or blank code the search gives npos, which plus 1 wraps to 0
  // and clears the string.
  code.erase(code.find_last_not_of(' ') + 1);
  const TABLETYPE& type = TABLETYPE::GetFromCD(code.c_str());
  info.set(type.GetImageID(false), 0);
  return 1;
}

// ---- one side of the facade ------------------------------------------------------------------------------

CDOstrelCmpTableLsFcd::CDOstrelCmpTableLsFcd(COstrelCmpTableLsFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjFcd(fcd, side), m_pTableLsFcd(fcd) {}
