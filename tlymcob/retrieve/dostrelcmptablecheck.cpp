/*
 * Fetches the checks, triggers and permissions of one table or many and reshapes them so that rows
 * can be matched by key. The result's description is adjusted first: table columns are renamed or
 * marked and dropped, and key numbers are given through one running variable. OnSetDataObject then
 * finds the columns by their final names and keeps their positions, which the row tests and the
 * fetch filter read. OnResetDataObject puts the positions back to -1, which those readers take as
 * "no such column". A name set while describing must therefore be the one looked up later.
 */
#include "tlymcob/retrieve/dostrelcmptablecheck.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"

namespace {

// A connection's term for a column, or the column's own name when the
// driver gives none (an empty name could not be looked up again).
const char* TableObjTermOr(const char* term, const tagQVSQLColumnsRow* row) {
  if (term && *term) return term;
  // The name buffer means nothing under a null indicator, so the result is null when neither the
  // term nor the row gives a name.
  return row && row->column_name_ind != SQL_NULL_DATA ? row->column_name : nullptr;
}

}  // namespace

// ---- checks and triggers --------------------------------------------------------------------------

CDOstrelCmpTableStatusObj::CDOstrelCmpTableStatusObj(COstrelCmpTableMetaData* cmp, uint32_t side)
    : CDOstrelCmpTableMetaData(cmp, side) {
  // Without the repository's SQL for the product there is no statement to
  // run: the kind's catalogue call says it is not implemented, rather than
  // the kind's label going to the server as SQL.
  SetCatalogueExecute(true);
}

std::string CDOstrelCmpTableStatusObj::NameColumn(CQVTr* tr) const {
  std::string name;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  if (rep && tr) rep->GetObjectSQLNameCol(tr, GetObjectType(), SQLTYPE::RS, name);
  // The lookup's outcome shows only in the text: with no facade, pool or connection, name stays
  // empty and the kind's default is used, such as "trigger_name".
  return name.empty() ? std::string(GetDefaultNameColumn()) : name;
}

int32_t CDOstrelCmpTableStatusObj::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return 0;
  const COstrelCmpSchObjBase* cmp = GetCmpSchObjBase();
  int16_t k = 1;
  uint64_t iCat = 0, iSchem = 0, iName = 0;
  // Index 0 is also a real column, so the returned pointer, not the index, tells whether the
  // column was found.
  tagQVSQLColumnsRow* cat = cmp ? FindColumn(columns, cmp->GetColumnNameObjectCat(), &iCat) : nullptr;
  tagQVSQLColumnsRow* schem = cmp ? FindColumn(columns, cmp->GetColumnNameObjectSchem(), &iSchem) : nullptr;
  tagQVSQLColumnsRow* name = cmp ? FindColumn(columns, cmp->GetColumnNameObjectName(), &iName) : nullptr;
  if (IsMany()) {
    // The table is part of the key: its columns take the connection's terms.
    if (cat) {
      if (tr->IsObjectCatSupported())
        columns.AdjustColumn(iCat, TableObjTermOr(tr->GetCatalogTerm(), cat), -1, 0x11);
      else
        columns.MarkForDelete(iCat);
    }
    if (schem) {
      if (tr->IsSchemaNameSupported())
        columns.AdjustColumn(iSchem, TableObjTermOr(tr->GetSchemaTerm(), schem), -1, 0x11);
      else
        columns.MarkForDelete(iSchem);
    }
    if (name) {
      columns.AdjustColumn(iName, TableObjTermOr(tr->GetTableTerm(), name), -1, 0x11);
      columns.AdjustKeySeq(iName, k);
    }
  } else {
    // With one table these columns would hold the same values in each row, so they go and the
    // object's own name is the key.
    if (cat) columns.MarkForDelete(iCat);
    if (schem) columns.MarkForDelete(iSchem);
    if (name) columns.MarkForDelete(iName);
  }
  uint64_t iObject = 0;
  // The object's name is keyed after the table's name, with the same k. For one table it is the
  // first to be keyed.
  if (FindColumn(columns, NameColumn(tr), &iObject)) columns.AdjustKeySeq(iObject, k);
  // The indexes found above are in use up to here. Dropping the marked rows can shift those behind
  // them, so no index may be used after this call.
  columns.DiscardDeletes();
  NormalizeColumnNames(columns, tr);
  return 0;
}

void CDOstrelCmpTableStatusObj::OnSetDataObject() {
  CDOstrelCmpTableMetaData::OnSetDataObject();
  CQVTr* tr = GetTrans();
  // An early return leaves both positions as they were, which is -1 after a reset, so IsDisabled
  // then answers false.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  m_nColName = GetResultSetCol(NameColumn(tr).c_str(), false);
  m_nColStatus = GetResultSetCol(szCN_status, false);
  // The status column is optional. Without it there is nothing to map, and no row is drawn
  // disabled.
  if (m_nColStatus >= 0) SetValueMaps2(GetDsPoolList(), GetObjectType(), SQLTYPE::RS, m_nColStatus);
}

void CDOstrelCmpTableStatusObj::OnResetDataObject() {
  CDOstrelCmpTableMetaData::OnResetDataObject();
  m_nColName = m_nColStatus = -1;
}

bool CDOstrelCmpTableStatusObj::IsDisabled(int64_t rowID) const {
  // Whatever is unknown counts as enabled: no status column, no such row, or a null status. Only a
  // stored 0 gives true; 1 gives false.
  if (m_nColStatus < 0) return false;
  const RowT* row = GetRowFromIDChecked(rowID);
  if (!row) return false;
  SQLLEN ind = SQL_NULL_DATA;
  const int32_t status = GetItemLong(row, m_nColStatus, &ind);
  return ind != SQL_NULL_DATA && status == 0;
}

int32_t CDOstrelCmpTableStatusObj::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.set(GetObjectType().GetImageID(false), 0);
  if (IsDisabled(rowID)) info.setCompositeDisabled();
  return 1;
}

const OBJECTTYPE& CDOstrelCmpTableCheck::GetObjectType() const { return OBJECTTYPE::TableCheckConstraint; }
const SQLRSTYPE& CDOstrelCmpTableCheck::GetSQLRSType() const { return SQLRSTYPE::SQLTableCheckConstraints; }
CDOstrelCmpSchObjMetaData* CDOstrelCmpTableCheck::CreateTempDo() {
  // The new store is not kept here, so whoever asks for it owns it.
  return new CDOstrelCmpTableCheck(GetCmpTableMD(), GetSide());
}

const OBJECTTYPE& CDOstrelCmpTableTrigger::GetObjectType() const { return OBJECTTYPE::TRIGGER; }
const SQLRSTYPE& CDOstrelCmpTableTrigger::GetSQLRSType() const { return SQLRSTYPE::SQLTableTriggers; }
CDOstrelCmpSchObjMetaData* CDOstrelCmpTableTrigger::CreateTempDo() {
  return new CDOstrelCmpTableTrigger(GetCmpTableMD(), GetSide());
}

// ---- privileges ---------------------------------------------------------------------------------------

CDOstrelCmpTablePriv::CDOstrelCmpTablePriv(COstrelCmpTableMetaData* cmp, uint32_t side)
    : CDOstrelCmpTableMetaData(cmp, side) {
  SetCatalogueExecute(false);
  // A row that names no permission grants nothing.
  SetFetchRowFilter(TDOstrelCmpDyn::SelectID, [this](const RowT* row, void*) {
    // Until OnSetDataObject has found the column there is nothing to judge by, so rows pass.
    // Afterwards a text of blanks is dropped just as an empty one is.
    if (m_nColPrivilege < 0) return true;
    std::string text;
    GetItemStringT(text, row, m_nColPrivilege);
    return !TrimText(text).empty();
  });
}

bool CDOstrelCmpTablePriv::HasPrivilegeSQL(CQVTr* tr) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  // Asks for the same object and SQL type that ExecutePrivilegeSQL fetches, so a true answer
  // covers the facade and the pool as well.
  return rep && tr && rep->HasObjectSQL(tr, OBJECTTYPE::Privilege, SQLTYPE::RS);
}

int16_t CDOstrelCmpTablePriv::ExecutePrivilegeSQL(CQVSQLStmt& stmt, const char* cat, const char* schem,
                                                  const char* name) {
  std::string sql;
  // Neither the facade nor the pool is tested here: call this only after HasPrivilegeSQL has
  // returned true for the statement's connection, as ExecuteExternSQL does.
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  rep->GetObjectSQL(stmt.GetTransObject(), OBJECTTYPE::Privilege, SQLTYPE::RS, sql);
  return ExecuteTableSQL(stmt, sql, cat, schem, name);
}

const SQLRSTYPE& CDOstrelCmpTablePriv::GetSQLRSType() const { return SQLRSTYPE::SQLTableprivileges; }

CDOstrelCmpSchObjMetaData* CDOstrelCmpTablePriv::CreateTempDo() {
  return new CDOstrelCmpTablePriv(GetCmpTableMD(), GetSide());
}

int32_t CDOstrelCmpTablePriv::GetRowImageInfo(int64_t, ImageInfo& info) {
  info.set(IMAGE_PRIV, 0);
  return 1;
}

int16_t CDOstrelCmpTablePriv::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                               const char* name, bool many) {
  // A product whose driver does not tell every grant (psqlODBC tells only
  // the owner's) is read from its own catalogue, by the names themselves.
  if (HasPrivilegeSQL(stmt.GetTransObject()))
    return RunPatternCall(stmt, stopped, many, "Permission SQL", cat, schem, name,
                          [&](SQLHSTMT, const std::string&, const std::string&, const std::string&) {
                            return static_cast<SQLRETURN>(ExecutePrivilegeSQL(stmt, cat, schem, name));
                          });
  return RunPatternCall(stmt, stopped, many, "SQLTablePrivileges", cat, schem, name,
                        [](SQLHSTMT h, const std::string& c, const std::string& s, const std::string& n) {
                          // SQLTablePrivileges reads the schema and table as search patterns,
                          // where "_" matches any character: a_b would match axb too. So this
                          // branch uses the strings RunPatternCall passes in, not the plain names.
                          return ::SQLTablePrivileges(h, PatternArg(c), PatternLen(c), PatternArg(s), PatternLen(s),
                                                      PatternArg(n), PatternLen(n));
                        });
}

int32_t CDOstrelCmpTablePriv::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  // The columns are addressed by fixed position, so a result of fewer than seven columns is left
  // as it is.
  if (!tr || columns.GetRowCount() < static_cast<uint64_t>(IS_GRANTABLE)) return 0;
  // The catalogue counts from 1 and the description's rows from 0: PRIVILEGE, 6, is row 5.
  auto at = [](int col) { return static_cast<uint64_t>(col - 1); };
  int16_t k = 1;
  // Counts only the columns that stay. One table gives permission 1, grantee 2, is grantable 3,
  // grantor 4; many tables with catalogue and schema put those and the table name at 2 to 4 and
  // the grantee at 5.
  int32_t position = 1;
  columns.AdjustColumn(at(PRIVILEGE), szCN_privilege, position++, 0x1);
  // A column takes the connection's term, or keeps its name when there is none.
  auto rename = [&](int col, const char* term) {
    columns.AdjustColumn(at(col), TableObjTermOr(term, columns.GetRow(at(col))), position++, 0x1);
  };
  if (IsMany()) {
    if (tr->IsObjectCatSupported())
      rename(TABLE_CAT, tr->GetCatalogTerm());
    else
      columns.MarkForDelete(at(TABLE_CAT));
    if (tr->IsSchemaNameSupported())
      rename(TABLE_SCHEM, tr->GetSchemaTerm());
    else
      columns.MarkForDelete(at(TABLE_SCHEM));
    columns.AdjustKeySeq(at(TABLE_NAME), k);
    rename(TABLE_NAME, tr->GetTableTerm());
  } else {
    for (int col : {TABLE_CAT, TABLE_SCHEM, TABLE_NAME}) columns.MarkForDelete(at(col));
  }
  columns.AdjustColumn(at(GRANTEE), szCN_grantee, position++, 0x1);
  columns.AdjustColumn(at(IS_GRANTABLE), szCN_is_grantable, position++, 0x1);
  columns.AdjustColumn(at(GRANTOR), szCN_grantor, position++, 0x1);
  // Key order is not column order: the permission is the first column but the last key, after the
  // table name (for many tables) and the grantee.
  columns.AdjustKeySeq(at(GRANTEE), k);
  columns.AdjustKeySeq(at(PRIVILEGE), k);
  columns.DiscardDeletes();
  return 0;
}

void CDOstrelCmpTablePriv::OnSetDataObject() {
  CDOstrelCmpTableMetaData::OnSetDataObject();
  if (IsSetNA() || !GetCmpDyn() || !GetCmpDyn()->GetFcd()) return;
  m_nColGrantor = GetResultSetCol(szCN_grantor, true);
  m_nColGrantee = GetResultSetCol(szCN_grantee, true);
  // From here on the constructor's fetch filter has a column to test.
  m_nColPrivilege = GetResultSetCol(szCN_privilege, true);
  m_nColIsGrantable = GetResultSetCol(szCN_is_grantable, true);
}

void CDOstrelCmpTablePriv::OnResetDataObject() {
  CDOstrelCmpTableMetaData::OnResetDataObject();
  // Clearing the permission's position also makes the fetch filter let rows through again.
  m_nColGrantor = m_nColGrantee = m_nColPrivilege = m_nColIsGrantable = -1;
}
