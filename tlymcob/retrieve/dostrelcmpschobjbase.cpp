/*
 * Supplies the identity of the compared object to statements, runs or prepares the SQL or
 * catalogue call for its rows, and fits the resulting columns to the comparison. The identity
 * comes from the side's facade data object, and named parameters read it from five buffers held in
 * the store. For a description ExecuteResultSetSQLEx chooses the identity and the way to run, and
 * AdjustObjectSQLResultSetInfo drops, renames or keys the columns. OnSetDataObject later looks the
 * columns up by the adjusted names, and the positions it finds hold until OnResetDataObject sets
 * them back to -1.
 */
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"

#include <strings.h>

#include <cstring>
#include <sstream>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"

// The first column whose name matches without regard to case wins; columns with a null name are
// passed over. The index is written only on a match, so a caller may use it only when the result
// is not null. An empty name finds nothing, which lets callers pass on a column name the
// repository left empty.
tagQVSQLColumnsRow* CDOstrelCmpSchObjBase::FindColumn(CQVSQLColumns& columns, const std::string& name,
                                                      uint64_t* index) {
  if (name.empty()) return nullptr;
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    tagQVSQLColumnsRow* r = columns.GetRow(i);
    if (r && r->column_name_ind != SQL_NULL_DATA && strcasecmp(r->column_name, name.c_str()) == 0) {
      if (index) *index = i;
      return r;
    }
  }
  return nullptr;
}

// Each parameter's attributes point at this object's own buffer and indicator. SetObjectParm can
// therefore change a value later without defining the parameter again, but the store must outlive
// any statement that was given the attributes. All five start out as null, and their names are
// empty without a comparison.
CDOstrelCmpSchObjBase::CDOstrelCmpSchObjBase(COstrelCmpSchObjBase* cmp, uint32_t side)
    : CDOstrelCmpSchObjAnc(cmp, side),
      m_aParmBuf{m_szCat, m_szSchem, m_szName, m_szSig, m_szSubtype},
      m_aParmSize{CAT_SIZE, SCHEM_SIZE, NAME_SIZE, SIG_SIZE, SUBTYPE_SIZE},
      m_pFcd(cmp ? cmp->GetCmpSchObjFcd() : nullptr),
      m_pCmp(cmp) {
  m_szParmName[PARM_CAT] = cmp ? cmp->GetColumnNameObjectCat() : "";
  m_szParmName[PARM_SCHEM] = cmp ? cmp->GetColumnNameObjectSchem() : "";
  m_szParmName[PARM_NAME] = cmp ? cmp->GetColumnNameObjectName() : "";
  m_szParmName[PARM_SIG] = cmp ? cmp->GetColumnNameObjectSig() : "";
  m_szParmName[PARM_SUBTYPE] = cmp ? cmp->GetColumnNameObjectSubtype() : "";
  for (int i = 0; i < PARM_COUNT; ++i) {
    m_aParmBuf[i][0] = '\0';
    m_aParmInd[i] = SQL_NULL_DATA;
    NAMEDPARMATTR& a = m_aParm[i];
    a.m_szName = m_szParmName[i];
    a.m_nSQLType = SQL_VARCHAR;
    a.m_nColumnSize = m_aParmSize[i];
    a.m_nCType = SQL_C_CHAR;
    a.m_pValue = m_aParmBuf[i];
    a.m_cbBufLen = static_cast<int64_t>(m_aParmSize[i]);
    a.m_pInd = reinterpret_cast<int64_t*>(&m_aParmInd[i]);
    DefineParm(&a);
  }
}

CDOstrelCmpSchObjBase::~CDOstrelCmpSchObjBase() = default;

CDOstrelCmpSchObjFcd* CDOstrelCmpSchObjBase::GetFcdDo() const {
  return m_pFcd ? m_pFcd->GetDoCmpSchObjFcd(GetSideIndex()) : nullptr;
}

// ---- parameters ------------------------------------------------------------------------------------

void CDOstrelCmpSchObjBase::SetObjectParm(int parm, const char* value) {
  // An index outside the five parameters is ignored, which keeps the write inside the arrays.
  if (parm < 0 || parm >= PARM_COUNT) return;
  SetBuf(m_aParmBuf[parm], m_aParmSize[parm], &m_aParmInd[parm], value);
}

void CDOstrelCmpSchObjBase::SetObjectParms(const char* cat, const char* schem, const char* name, const char* sig,
                                           const char* subtype) {
  SetObjectParm(PARM_CAT, cat);
  SetObjectParm(PARM_SCHEM, schem);
  SetObjectParm(PARM_NAME, name);
  SetObjectParm(PARM_SIG, sig);
  SetObjectParm(PARM_SUBTYPE, subtype);
}

// A null parameter and an index out of range both read as an empty string, so callers can't tell
// null from empty here.
std::string CDOstrelCmpSchObjBase::GetParmValue(int parm) const {
  if (parm < 0 || parm >= PARM_COUNT || m_aParmInd[parm] == SQL_NULL_DATA) return {};
  return m_aParmBuf[parm];
}

// Hands the statement the attributes the constructor set up, so it reads its values from the same
// buffers SetObjectParm fills.
void CDOstrelCmpSchObjBase::DefineObjectSQLParams(CQVSQLStmt& stmt) {
  for (const NAMEDPARMATTR& a : m_aParm) stmt.DefineParm(a);
}

// ---- identity ------------------------------------------------------------------------------------------

std::string CDOstrelCmpSchObjBase::GetObjectCat() const {
  // Asked afresh on each call, here and in the getters below; a side without a facade data object
  // gives empty texts, and NONE as its type.
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectCat() : std::string();
}
std::string CDOstrelCmpSchObjBase::GetObjectSchem() const {
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectSchem() : std::string();
}
std::string CDOstrelCmpSchObjBase::GetObjectName() const {
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectName() : std::string();
}
std::string CDOstrelCmpSchObjBase::GetObjectSig() const {
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectSig() : std::string();
}
std::string CDOstrelCmpSchObjBase::GetObjectSubtype() const {
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectSubtype() : std::string();
}
const char* CDOstrelCmpSchObjBase::GetObjectSubtypeDescription(std::string& text) const {
  text.clear();
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetObjectSubtypeDescription(text) : text.c_str();
}
const OBJECTTYPE& CDOstrelCmpSchObjBase::GetDBObjectType() const {
  const CDOstrelCmpSchObjFcd* d = GetFcdDo();
  return d ? d->GetDBObjectType() : OBJECTTYPE::NONE;
}
const char* CDOstrelCmpSchObjBase::GetSQLObjectName(std::string& text, uint32_t flags) {
  CDOstrelCmpSchObjFcd* d = GetFcdDo();
  if (!d) return (text.clear(), text.c_str());
  return d->GetSQLObjectName(text, flags);
}
const char* CDOstrelCmpSchObjBase::GetSQLSchObjName(std::string& text, uint32_t flags) {
  CDOstrelCmpSchObjFcd* d = GetFcdDo();
  if (!d) return (text.clear(), text.c_str());
  return d->GetSQLSchObjName(text, flags);
}
// The text is kept in a member because the caller gets a bare pointer; the next call overwrites
// it.
const char* CDOstrelCmpSchObjBase::GetSQLTableName() { return GetSQLSchObjName(m_strSQLTableName, 0); }

const char* CDOstrelCmpSchObjBase::GetScriptAsXMLItemName() const {
  return m_pCmp ? m_pCmp->GetScriptAsXMLItemName(GetSideIndex()) : "";
}

const char* CDOstrelCmpSchObjBase::GetSaveAsFileName(std::string& text) {
  text.clear();
  return m_pFcd ? m_pFcd->GetSaveAsFileName(text, GetSideIndex(), m_pCmp) : nullptr;
}

std::string CDOstrelCmpSchObjBase::GetEffectiveObjectCat(const CQVTr* tr) const {
  if (!m_pFcd || !m_pFcd->IsMany() || !tr || !tr->IsObjectCatSupported()) return GetObjectCat();
  const DBMSTYPE* dialect = tr->GetDBMSTypePtr();
  if (dialect && dialect->GetDummyTableCat() && *dialect->GetDummyTableCat()) return dialect->GetDummyTableCat();
  const char* current = tr->GetCurrentCatalog();
  return current && *current ? std::string(current) : GetObjectCat();
}

// Chosen like the catalogue, but with no step for a current schema: without a dummy schema in the
// dialect the object's own is used.
std::string CDOstrelCmpSchObjBase::GetEffectiveObjectSchem(const CQVTr* tr) const {
  if (!m_pFcd || !m_pFcd->IsMany() || !tr || !tr->IsSchemaNameSupported()) return GetObjectSchem();
  const DBMSTYPE* dialect = tr->GetDBMSTypePtr();
  if (dialect && dialect->GetDummyTableSchem() && *dialect->GetDummyTableSchem())
    return dialect->GetDummyTableSchem();
  return GetObjectSchem();
}

// With many objects the object's own name is never used: it is the dialect's dummy table name, or
// the word dummy when the dialect has none or there is no connection.
std::string CDOstrelCmpSchObjBase::GetEffectiveObjectName(const CQVTr* tr) const {
  if (!m_pFcd || !m_pFcd->IsMany()) return GetObjectName();
  const DBMSTYPE* dialect = tr ? tr->GetDBMSTypePtr() : nullptr;
  if (dialect && dialect->GetDummyTableName() && *dialect->GetDummyTableName()) return dialect->GetDummyTableName();
  return "dummy";
}

std::string CDOstrelCmpSchObjBase::GetEffectiveObjectSig(const CQVTr*) const { return GetObjectSig(); }

// Writes just the parts that have a value, with a comma between them. Catalogue sales, no schema,
// name orders and a null signature give "object cat: sales, object Name: orders".
void CDOstrelCmpSchObjBase::IdentifyObject(std::ostream& os, const char* cat, const char* schem, const char* name,
                                           const char* sig) {
  bool first = true;
  auto part = [&](const char* label, const char* value) {
    if (!value || !*value) return;
    os << (first ? "" : ", ") << label << value;
    first = false;
  };
  part("object cat: ", cat);
  part("object schem: ", schem);
  part("object Name: ", name);
  part("object Sig: ", sig);
}

// ---- describing ---------------------------------------------------------------------------------

int16_t CDOstrelCmpSchObjBase::ExecuteResultSetSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) {
  return ExecuteResultSetSQLEx(stmt, tr, stopped, false);
}

int16_t CDOstrelCmpSchObjBase::ExecuteObjectSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) {
  return ExecuteResultSetSQLEx(stmt, tr, stopped, true);
}

// Both describing entries meet here, so repository SQL and external calls are given the same
// effective identity. Only the repository form takes the signature.
int16_t CDOstrelCmpSchObjBase::ExecuteResultSetSQLEx(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped, bool repository) {
  const std::string cat = GetEffectiveObjectCat(tr), schem = GetEffectiveObjectSchem(tr),
                    name = GetEffectiveObjectName(tr), sig = GetEffectiveObjectSig(tr);
  const bool many = m_pFcd && m_pFcd->IsMany();
  if (repository) return ExecuteSQLText(stmt, stopped, cat.c_str(), schem.c_str(), name.c_str(), sig.c_str(), many);
  return ExecuteExternSQL(stmt, stopped, cat.c_str(), schem.c_str(), name.c_str(), many);
}

// What a kind gets that supplies no external call of its own: an error naming its function, and
// -1. Describing and retrieving both come through here.
int16_t CDOstrelCmpSchObjBase::ExecuteExternSQL(CQVSQLStmt&, bool& stopped, const char*, const char*, const char*,
                                                bool) {
  stopped = false;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("%1!s! is not implemented", {GetSQLRSType().GetFunction()}),
                               "Execute Extern SQL", 0, "ExecuteExternSQL", -1);
  return -1;
}

// The form used for retrieving: it takes the identity from the parameter buffers and not from the
// effective values used to describe. SetObjectParms must therefore have been called for the object
// before this runs.
int16_t CDOstrelCmpSchObjBase::ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) {
  stopped = false;
  const std::string cat = GetParmValue(PARM_CAT), schem = GetParmValue(PARM_SCHEM), name = GetParmValue(PARM_NAME);
  return ExecuteExternSQL(stmt, stopped, cat.c_str(), schem.c_str(), name.c_str(), IsMany());
}

// When the worker was told to stop, the failure is taken as the result of the stop: stopped is set
// and nothing is reported. Otherwise the driver's diagnostics are recorded first and the message
// naming the object last, which makes it the last message.
void CDOstrelCmpSchObjBase::ReportExternSQLError(CQVSQLStmt& stmt, int16_t rc, bool& stopped, const char* function,
                                                 const char* cat, const char* schem, const char* name) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (worker && worker->IsStopSignaled()) {
    stopped = true;
    return;
  }
  stmt.DiagSQLError(rc, "ExecuteExternSQL");
  std::ostringstream text;
  text << "Error executing " << function << " for ";
  IdentifyObject(text, cat, schem, name, nullptr);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.str(), "SQL Error", 0, "ExecuteExternSQL", rc);
}

// Runs one catalogue call with the status at executing and the statement registered for
// cancelling. The call's code is returned unchanged even after a stop, so the caller has to look
// at stopped as well. The error text is a function because it is built only when there is
// something to report.
int16_t CDOstrelCmpSchObjBase::RunCatalogueCall(CQVSQLStmt& stmt, bool& stopped, bool autocommit,
                                                const std::function<SQLRETURN(SQLHSTMT)>& call,
                                                const std::function<std::string()>& errorText) {
  stopped = false;
  CQVTr* tr = stmt.GetTransObject();
  // True only if autocommit was off and has really been turned on here; just then is it turned off
  // again at the end.
  const bool switched = autocommit && tr && tr->NoCatInTran() && !tr->IsAutoCommit() && tr->SetAutoCommit(true) == 0;
  SetCancelHandle(stmt);
  PushStatus(DO_STATUS::EXECUTING);
  const SQLRETURN rc = call(stmt.GetHandle());
  ClearCancelHandle();
  PopStatus(DO_STATUS::EXECUTING);
  // Success with information is reported too: its rows are still fetched.
  if (rc != SQL_SUCCESS && rc != SQL_NO_DATA) {
    CQVThread* worker = CQVThread::GetWorkerThread();
    if (worker && worker->IsStopSignaled()) {
      stopped = true;
    } else {
      stmt.DiagSQLError(rc, "ExecuteExternSQL");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, errorText(), "SQL Error", 0, "ExecuteExternSQL", rc);
    }
  }
  if (switched) tr->SetAutoCommit(false);
  return rc;
}

// The variant for calls that take search patterns. The function receives the escaped schema and
// name, while an error report gets the values as they were passed in. Autocommit is switched for a
// single object only, not with many.
int16_t CDOstrelCmpSchObjBase::RunPatternCall(CQVSQLStmt& stmt, bool& stopped, bool many, const char* function,
                                              const char* cat, const char* schem, const char* name,
                                              const PatternCall& call) {
  stopped = false;
  CQVTr* tr = stmt.GetTransObject();
  const bool switched = !many && tr && tr->NoCatInTran() && !tr->IsAutoCommit() && QVSqlOk(tr->SetAutoCommit(true));
  const std::string c = cat ? cat : "";
  // Catalogue functions read _ and % in these arguments as wildcards: unescaped, ORDER_LINE would
  // also match ORDERXLINE. Null and empty values become an empty string without escaping, and the
  // catalogue is passed on as it is.
  const std::string s = schem && *schem ? QVEscapeSearchPattern(tr, schem) : std::string();
  const std::string n = name && *name ? QVEscapeSearchPattern(tr, name) : std::string();
  SetCancelHandle(stmt);
  PushStatus(DO_STATUS::EXECUTING);
  const SQLRETURN rc = call(static_cast<SQLHSTMT>(stmt.GetHandle()), c, s, n);
  ClearCancelHandle();
  PopPushStatus(static_cast<int16_t>(rc));
  if (rc != SQL_SUCCESS && rc != SQL_NO_DATA)
    ReportExternSQLError(stmt, static_cast<int16_t>(rc), stopped, function, cat, schem, name);
  if (switched) tr->SetAutoCommit(false);
  return static_cast<int16_t>(rc);
}

// Reads one part of an item's identity through the facade into a temporary buffer of that part's
// size. A missing facade, an index out of range and a null value all give an empty text.
const char* CDOstrelCmpSchObjBase::GetFcdItemValue(std::string& text, uint64_t itemID, int parm) const {
  static constexpr size_t kSize[PARM_COUNT] = {CAT_SIZE, SCHEM_SIZE, NAME_SIZE, SIG_SIZE, SUBTYPE_SIZE};
  text.clear();
  COstrelCmpSchObjFcd* fcd = GetCmpSchObjFcd();
  if (!fcd || parm < 0 || parm >= PARM_COUNT) return text.c_str();
  const size_t size = kSize[parm];
  std::string buf(size, '\0');
  SQLLEN ind = SQL_NULL_DATA;
  const int side = GetSideIndex();
  switch (parm) {
    case PARM_CAT: fcd->GetObjectCatFromID(side, itemID, buf.data(), size, ind); break;
    case PARM_SCHEM: fcd->GetObjectSchemFromID(side, itemID, buf.data(), size, ind); break;
    case PARM_NAME: fcd->GetObjectNameFromID(side, itemID, buf.data(), size, ind); break;
    case PARM_SIG: fcd->GetObjectSigFromID(side, itemID, buf.data(), size, ind); break;
    default: fcd->GetObjectSubtypeFromID(side, itemID, buf.data(), size, ind); break;
  }
  // The buffer has its full size, so the copy goes through c_str to end at the first terminator;
  // assigning the buffer itself would carry the zeros along. The indicator starts as null, so a
  // facade that sets nothing leaves the text empty.
  if (ind != SQL_NULL_DATA) text = buf.c_str();
  return text.c_str();
}

// Turns a position in the comparison's view into an item id; without a comparison the position
// itself serves as the id.
uint64_t CDOstrelCmpSchObjBase::ToItemID(uint64_t item) const {
  return GetCmpDyn() ? GetCmpDyn()->GetItemID(item) : item;
}

// Makes the select run ExecuteResultSetSQL, the form that reads the parameter buffers, in place of
// a statement text. With onlyWithoutObjectSQL the condition HasObjectSQLNot goes along, for kinds
// that may also have SQL in the repository. Both functions capture this store and must not outlive
// it.
void CDOstrelCmpSchObjBase::SetCatalogueExecute(bool onlyWithoutObjectSQL) {
  auto run = [this](CQVSQLStmt& stmt, bool& canceled) { return ExecuteResultSetSQL(stmt, canceled); };
  if (onlyWithoutObjectSQL)
    SetExecute(TDOstrelCmpDyn::SelectID, run, [this] { return HasObjectSQLNot(); });
  else
    SetExecute(TDOstrelCmpDyn::SelectID, run);
}

// Prepares the repository's SQL and does not execute it; DescribeOn then reads the columns from
// the prepared statement. A kind of NONE, no repository or no SQL gives SQL_NO_DATA without a
// message, which DescribeOn answers with an empty description and not with an error.
int16_t CDOstrelCmpSchObjBase::ExecuteSQLText(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                              const char* name, const char* sig, bool) {
  stopped = false;
  const OBJECTTYPE& kind = GetObjectType();
  if (kind.Is(OBJECTTYPE::NONE)) return SQL_NO_DATA;
  std::string sql;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  if (rep) rep->GetObjectSQL(stmt.GetTransObject(), kind, SQLTYPE::RS, sql);
  if (sql.empty()) return SQL_NO_DATA;
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
  // The parameters are defined before the statement is initialised; their values are filled in
  // afterwards, which works because the attributes only point at the buffers.
  DefineObjectSQLParams(stmt);
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) {
    // The subtype keeps what the kind set; the identity is the one given.
    SetObjectParm(PARM_CAT, cat);
    SetObjectParm(PARM_SCHEM, schem);
    SetObjectParm(PARM_NAME, name);
    SetObjectParm(PARM_SIG, sig);
    rc = stmt.SQLPrepare(0x1);
    // Every success code is folded into 0, so the caller sees no difference when the driver added
    // information.
    if (QVSqlOk(rc)) return 0;
  }
  if (rc == SQL_NO_DATA) return rc;
  CQVThread* worker = CQVThread::GetWorkerThread();
  // A stop during the preparation is no error of the SQL: it is passed on in stopped and nothing
  // is reported.
  if (worker && worker->IsStopSignaled()) {
    stopped = true;
    return rc;
  }
  stmt.DiagSQLError(rc, "ExecuteSQLText");
  ReportDescriptionError(rc, cat, schem, name, sig);
  return rc;
}

void CDOstrelCmpSchObjBase::ReportDescriptionError(int16_t rc, const char* cat, const char* schem, const char* name,
                                                   const char* sig) {
  std::ostringstream text;
  text << "Error getting " << GetObjectType().GetLabel() << " resultset description for: ";
  IdentifyObject(text, cat, schem, name, sig);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.str(), "SQL Error", 0, "ExecuteSQLText", rc);
}

void CDOstrelCmpSchObjBase::OnObjectSQLDescribeFailed(CQVTr* tr, int16_t rc) {
  // The diagnostics were reported by the description itself.
  const std::string cat = GetEffectiveObjectCat(tr), schem = GetEffectiveObjectSchem(tr),
                    name = GetEffectiveObjectName(tr), sig = GetEffectiveObjectSig(tr);
  ReportDescriptionError(rc, cat.c_str(), schem.c_str(), name.c_str(), sig.c_str());
}

// Fits the columns of the repository's SQL to the comparison. With many objects the name becomes a
// key and schema and catalogue take the connection's terms as names; for a single object these
// three are removed. Signature and ordinal position become keys in both cases. A column the
// repository does not name, or the SQL does not return, is skipped.
int32_t CDOstrelCmpSchObjBase::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  if (!rep || !tr) return 0;
  const OBJECTTYPE& kind = GetObjectType();
  std::string nameCol, sigCol, schemCol, catCol, ordCol;
  rep->GetObjectSQLNameCol(tr, kind, SQLTYPE::RS, nameCol);
  rep->GetObjectSQLSigCol(tr, kind, SQLTYPE::RS, sigCol);
  rep->GetObjectSQLSchemCol(tr, kind, SQLTYPE::RS, schemCol);
  rep->GetObjectSQLCatCol(tr, kind, SQLTYPE::RS, catCol);
  rep->GetObjectSQLOrdPositionCol(tr, kind, SQLTYPE::RS, ordCol);
  const bool many = IsMany();
  // Handed to the key calls in the order name, signature, ordinal position, so that order must be
  // kept.
  int16_t k = 1;
  uint64_t i = 0;
  if (FindColumn(columns, nameCol, &i)) {
    if (many)
      columns.AdjustKeySeq(i, k);
    else
      columns.MarkForDelete(i);
  }
  if (FindColumn(columns, sigCol, &i)) columns.AdjustKeySeq(i, k);
  // Without schemas the column is left as the SQL named it.
  if (tr->IsSchemaNameSupported() && FindColumn(columns, schemCol, &i)) {
    if (many)
      columns.AdjustColumn(i, tr->GetSchemaTerm(), -1, 0x1);
    else
      columns.MarkForDelete(i);
  }
  if (tr->IsObjectCatSupported() && FindColumn(columns, catCol, &i)) {
    if (many)
      columns.AdjustColumn(i, tr->GetCatalogTerm(), -1, 0x1);
    else
      columns.MarkForDelete(i);
  }
  if (FindColumn(columns, ordCol, &i)) columns.AdjustKeySeq(i, k);
  // Columns are only marked above and dropped together here.
  columns.DiscardDeletes();
  return 0;
}

// The repository's SQL comes first; if it has none, the name of the kind's catalogue function
// stands as the text, as in DescribeOn.
void CDOstrelCmpSchObjBase::SetSQLSelect(CQVSQLStmt& stmt) {
  std::string sql;
  if (HasObjectSQL()) {
    // The facade needs no test here: HasObjectSQL is true only when it exists.
    COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
    if (rep) rep->GetObjectSQL(GetTrans(), GetObjectType(), SQLTYPE::RS, sql);
  }
  if (sql.empty()) sql = GetSQLRSType().GetFunction();
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
}

int16_t CDOstrelCmpSchObjBase::SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) {
  const int16_t rc = CDOstrelCmpSchObjAnc::SetStmtAttr(stmt, id, row);
  if (id != TDOstrelCmpDyn::SelectID) return rc;
  // A catalogue call gets its identity as arguments, so without repository SQL there are no named
  // parameters to define.
  if (!HasObjectSQL()) return 0;
  DefineObjectSQLParams(stmt);
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  std::string textCol;
  bool parts = false;
  if (rep) rep->GetObjectSQLTextCol(GetTrans(), GetObjectType(), SQLTYPE::RS, textCol, parts);
  // Parts are assembled only when the repository names a text column, says it comes in parts and
  // gives key columns; if one is lacking, the rows stay as fetched.
  if (rep && parts && !textCol.empty()) {
    std::vector<std::string> keys;
    rep->GetObjectSQLKey(GetTrans(), GetObjectType(), SQLTYPE::RS, keys, IsMany());
    if (!keys.empty()) {
      std::vector<const char*> names;
      // The pointers refer to the strings in keys, so keys must be complete before this loop and
      // stay alive through the call below.
      for (const std::string& k : keys) names.push_back(k.c_str());
      SetAssemblePartColumns(id, textCol.c_str(), names);
    }
  }
  return 0;
}

int32_t CDOstrelCmpSchObjBase::SetDataObject() {
  if (GetTrans() && HasObjectSQL()) {
    COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
    std::string textCol;
    bool parts = false;
    // The buffer choice has to be made before the base method lays out the row, which is why that
    // call comes last.
    if (rep) rep->GetObjectSQLTextCol(GetTrans(), GetObjectType(), SQLTYPE::RS, textCol, parts);
    // Joined parts grow past any bound size: the text is read into its own buffer.
    if (parts && !textCol.empty()) SetForceDynBuf(textCol.c_str());
  }
  return CDOstrelCmpSchObjAnc::SetDataObject();
}

void CDOstrelCmpSchObjBase::OnSetDataObject() {
  CDOstrelCmpSchObjAnc::OnSetDataObject();
  CQVTr* tr = GetTrans();
  // Returning here leaves the positions as they were, which is -1 after a reset.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA() || !tr) return;
  // Looked up by the connection's terms because AdjustObjectSQLResultSetInfo gave the columns
  // those names. A connection without catalogues or schemas gets -1.
  m_nColCat = tr->IsObjectCatSupported() ? GetResultSetCol(tr->GetCatalogTerm(), false) : -1;
  m_nColSchem = tr->IsSchemaNameSupported() ? GetResultSetCol(tr->GetSchemaTerm(), false) : -1;
  m_nColName = GetResultSetCol(GetObjectNameTerm(), false);
  // Set before the return for a kind of NONE or a missing repository, so signature and subtype
  // never keep positions of an earlier layout.
  m_nColSig = -1;
  m_nColSubtype = -1;
  const OBJECTTYPE& kind = GetObjectType();
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  if (kind.Is(OBJECTTYPE::NONE) || !rep) return;
  std::string sigCol, subtypeCol;
  rep->GetObjectSQLSigCol(tr, kind, SQLTYPE::RS, sigCol);
  rep->GetObjectSQLSubTypeCol(tr, kind, SQLTYPE::RS, subtypeCol);
  if (!sigCol.empty()) m_nColSig = GetResultSetCol(sigCol.c_str(), false);
  if (!subtypeCol.empty()) m_nColSubtype = GetResultSetCol(subtypeCol.c_str(), false);
  if (HasObjectSQL()) SetValueMaps(tr, kind, SQLTYPE::RS);
}

void CDOstrelCmpSchObjBase::OnResetDataObject() {
  CDOstrelCmpSchObjAnc::OnResetDataObject();
  // The positions belong to the layout just dropped. GetRowImageID tests the subtype's for being
  // negative and would otherwise read a column that is gone.
  m_nColCat = m_nColSchem = m_nColName = m_nColSig = m_nColSubtype = -1;
}

// ---- images ------------------------------------------------------------------------------------------

uint32_t CDOstrelCmpSchObjBase::GetRowImageID(int64_t rowID, int imageIndex) {
  // Without a subtype column the repository's image for this DBMS and kind is tried; with one, the
  // image the side's pool list has for the row's subtype. If the lookup finds none, or there is no
  // connection, the kind's own image is used. Index 0 asks for the small image.
  const OBJECTTYPE& kind = GetObjectType();
  CQVTr* tr = GetTrans();
  COstrelComFcd* com = COstrelComFcd::Get();
  if (tr && com && !kind.Is(OBJECTTYPE::NONE)) {
    if (m_nColSubtype < 0) {
      tagOstrelDBMSObjectType row;
      COstrelDsPoolRepository* rep = com->GetRepositoryPool();
      if (rep && rep->GetDBMSObjectType(tr->GetDBMSType(), kind, row) == 0) {
        const auto& name = imageIndex == 0 ? row.image_id_small : row.image_id;
        if (name && !name->empty()) {
          const uint32_t id = com->GetImageID(name->c_str());
          if (id != ImageInfo::None) return id;
        }
      }
    } else if (COstrelDsPoolList* pool = GetDsPoolList()) {
      std::string subtype;
      // The lookup takes the subtype as text, so a numeric one is converted: 3 becomes "3". An
      // unknown row id or a null string leaves it empty, and the lookup is still made.
      if (const RowT* row = GetRowFromIDChecked(rowID)) {
        if (IsChar(GetResultSetDataType(m_nColSubtype))) {
          const char* s = GetItemString(row, m_nColSubtype);
          subtype = s ? s : "";
        } else {
          subtype = std::to_string(GetItemShort(row, m_nColSubtype));
        }
      }
      const uint32_t id = pool->GetSubtypeImageID(kind, subtype.c_str(), imageIndex == 0);
      if (id != ImageInfo::None) return id;
    }
  }
  // The kind's own image first, its second image for index 1.
  return kind.GetImageID(imageIndex != 0);
}

// Always answers 1, since GetRowImageID falls back to the kind's own image when nothing more
// specific is found.
int32_t CDOstrelCmpSchObjBase::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.set(GetRowImageID(rowID, 0), 0);
  return 1;
}
