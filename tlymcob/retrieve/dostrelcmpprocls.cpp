/*
 * Lists the procedures on one side of a comparison and gives the list the same shape whether it
 * came from the ODBC catalogue or the repository's SQL. Catalogue rows come from SQLProcedures,
 * and AdjustResultSetInfo renames, keys and trims their columns; repository rows are adjusted by
 * the base class. Both ways leave the catalog out of the comparison through IgnoreListCatalog.
 * OnSetDataObject then settles which column holds the procedure type.
 */
#include "tlymcob/retrieve/dostrelcmpprocls.h"

#include <map>
#include <sstream>
#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"

// Both names are registered because the column may carry the repository's name or the product's
// own catalog term; a null or empty one is skipped. The store is handed pointers into names, and a
// std::set does not move its strings when more are inserted, so names must live as long as the
// store uses them.
void IgnoreListCatalog(CDOstrelCmpDyn& store, CQVTr* tr, const char* repositoryName, std::set<std::string>& names) {
  if (repositoryName) names.insert(repositoryName);
  if (tr && tr->GetCatalogTerm() && *tr->GetCatalogTerm()) names.insert(tr->GetCatalogTerm());
  for (const std::string& n : names) store.AddDefaultIgnore(n.c_str());
}

CDOstrelCmpProcLs::CDOstrelCmpProcLs(COstrelCmpProcLs* cmp, uint32_t side)
    : CDOstrelCmpSchObjLs(cmp, side), m_pCmpProcLs(cmp) {
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpProcLs::GetObjectType() const { return OBJECTTYPE::PROCEDURE; }
const SQLRSTYPE& CDOstrelCmpProcLs::GetSQLRSType() const { return SQLRSTYPE::SQLProcedures; }

const char* CDOstrelCmpProcLs::GetObjectNameTerm() const {
  return m_pCmpProcLs ? m_pCmpProcLs->GetColumnNameObjectName() : "procedure_name";
}

const char* CDOstrelCmpProcLs::GetObjectSigTerm() const {
  return m_pCmpProcLs ? m_pCmpProcLs->GetColumnNameObjectSig() : "procedure_sig";
}

int16_t CDOstrelCmpProcLs::ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) {
  stopped = false;
  // Local copies keep the three values alive while ExecuteExternSQL works with their bare
  // pointers.
  const std::string cat = GetObjectCat(), schem = GetObjectSchem(), name = GetObjectName();
  return ExecuteExternSQL(stmt, stopped, cat.c_str(), schem.c_str(), name.c_str(), false);
}

int16_t CDOstrelCmpProcLs::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                            const char* name, bool many) {
  stopped = false;
  CQVTr* tr = stmt.GetTransObject();
  // True only if this call itself turned autocommit on, so the end of the method never changes a
  // connection that was already in autocommit or refused the switch. Under ODBC, turning it on
  // commits the open transaction.
  const bool switched = !many && tr && tr->NoCatInTran() && !tr->IsAutoCommit() && QVSqlOk(tr->SetAutoCommit(true));
  // The list's patterns go to the driver as patterns: that is their meaning.
  auto arg = [](const char* v) { return v && *v ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(v)) : nullptr; };
  // Matches arg: an empty or null value gives a null pointer with length 0, which SQLProcedures
  // takes as no restriction.
  auto len = [](const char* v) { return static_cast<SQLSMALLINT>(v && *v ? std::char_traits<char>::length(v) : 0); };
  // The handle is registered only around the driver call, so that a cancel can reach the statement
  // while the call blocks and not after it.
  SetCancelHandle(stmt);
  PushStatus(DO_STATUS::EXECUTING);
  const SQLRETURN rc = ::SQLProcedures(static_cast<SQLHSTMT>(stmt.GetHandle()), arg(cat), len(cat), arg(schem),
                                       len(schem), arg(name), len(name));
  ClearCancelHandle();
  PopPushStatus(static_cast<int16_t>(rc));
  if (rc != SQL_SUCCESS && rc != SQL_NO_DATA) {
    CQVThread* worker = CQVThread::GetWorkerThread();
    // A cancelled call also comes back as a failure. When the worker was told to stop, only
    // stopped is set and no error message is left.
    if (worker && worker->IsStopSignaled()) {
      stopped = true;
    } else {
      stmt.DiagSQLError(static_cast<int16_t>(rc), "ExecuteExternSQL");
      std::ostringstream text;
      text << "Error executing SQLProcedures for procedure cat: '" << (cat ? cat : "") << "', procedure schem: '"
           << (schem ? schem : "") << "', procedure name: '" << (name ? name : "") << "'";
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.str(), "SQL Error", 0, "ExecuteExternSQL",
                                   static_cast<int16_t>(rc));
    }
  }
  if (switched) tr->SetAutoCommit(false);
  return static_cast<int16_t>(rc);
}

int32_t CDOstrelCmpProcLs::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr || columns.GetRowCount() < COLUMN_COUNT) return 0;
  // With catalog and schema supported the order is catalog 1, schema 2, name 3, type 4; with
  // neither, name 1 and type 2.
  int32_t n = 1;
  // The new name keeps the letter case of the driver's own.
  if (tr->IsObjectCatSupported())
    columns.AdjustColumn(PROCEDURE_CAT, tr->GetCatalogTerm(), n++, 0x11);
  else
    columns.MarkForDelete(PROCEDURE_CAT);
  if (tr->IsSchemaNameSupported())
    columns.AdjustColumn(PROCEDURE_SCHEM, tr->GetSchemaTerm(), n++, 0x11);
  else
    columns.MarkForDelete(PROCEDURE_SCHEM);
  columns.AdjustColumn(PROCEDURE_NAME, GetObjectNameTerm(), n, 0x1);
  columns.AdjustColumn(PROCEDURE_TYPE, szCN_procedure_type, n + 1, 0x1);
  for (uint64_t col : {NUM_INPUT_PARAMS, NUM_OUTPUT_PARAMS, NUM_RESULT_SETS, REMARKS}) columns.MarkForDelete(col);
  int16_t k = 1;
  // Only the name is a key, so rows of two sides can pair even when their catalogs or schemas
  // differ.
  columns.AdjustKeySeq(PROCEDURE_NAME, k);
  columns.DiscardDeletes();
  IgnoreListCatalog(*this, tr, "PROCEDURE_CAT", m_setIgnored);
  return 0;
}

// Unlike the column object, this one ignores the catalog without asking, since it always holds a
// list.
int32_t CDOstrelCmpProcLs::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const int32_t rc = CDOstrelCmpSchObjLs::AdjustObjectSQLResultSetInfo(columns, tr);
  IgnoreListCatalog(*this, tr, "procedure_cat", m_setIgnored);
  return rc;
}

void CDOstrelCmpProcLs::OnSetDataObject() {
  CDOstrelCmpSchObjLs::OnSetDataObject();
  m_nColProcType = -1;
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  // The link runs in opposite directions: with repository SQL the type number is taken from the
  // subtype column, while on the catalogue path the type column is found first and then set as the
  // subtype. A missing type column makes both negative and gets no value map.
  if (HasObjectSQL()) {
    m_nColProcType = GetColNumObjectSubtype();
    return;
  }
  m_nColProcType = GetResultSetCol(szCN_procedure_type, false);
  // The catalogue's procedure type is the objects' subtype too.
  SetColNumObjectSubtype(m_nColProcType);
  if (m_nColProcType >= 0)
    SetValueMap(m_nColProcType,
                std::map<std::string, std::string>{{"0", "Unknown"}, {"1", "Procedure"}, {"2", "Function"}});
}

// The facade pointer goes to the base class and is kept here again in its own type, so
// GetCmpProcLsFcd needs no cast.
CDOstrelCmpProcLsFcd::CDOstrelCmpProcLsFcd(COstrelCmpProcLsFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjFcd(fcd, side), m_pProcLsFcd(fcd) {}
