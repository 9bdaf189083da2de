/*
 * Gives the stores of schema-object comparisons their default answers about the object and its
 * rows, and describes, scripts and lays out what they hold. The forms that take an item ignore it
 * here and answer for the single object, so a store that serves many has to override them.
 * GetResultSetInfo looks for a description in the side's pool list and borrows a connection only
 * on a miss; DescribeOn then runs the repository's SQL or a catalogue call and adjusts and
 * validates the columns. The outcome, a failure included, goes back to the pool list unless the
 * worker was told to stop.
 */
#include "tlymcob/retrieve/dostrelcmpschobjanc.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

CDOstrelCmpSchObjAnc::CDOstrelCmpSchObjAnc(COstrelCmpDyn* cmp, uint32_t side) : CDOstrelCmpDBObj(cmp, side) {}

CDOstrelCmpSchObjAnc::~CDOstrelCmpSchObjAnc() = default;

const OBJECTTYPE& CDOstrelCmpSchObjAnc::GetObjectType() const { return OBJECTTYPE::NONE; }

// ---- the objects of the rows: the single object unless a kind serves many ------------------------

const char* CDOstrelCmpSchObjAnc::GetObjectCat(std::string& text, uint64_t) const {
  // The returned pointer lies in the caller's text, here and in the forms for schema, name,
  // signature and subtype, so it holds only until that text is changed or destroyed.
  return (text = GetObjectCat()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectCatFromID(std::string& text, uint64_t) const {
  return (text = GetObjectCat()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectSchem(std::string& text, uint64_t) const {
  return (text = GetObjectSchem()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectSchemFromID(std::string& text, uint64_t) const {
  return (text = GetObjectSchem()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectName(std::string& text, uint64_t) const {
  return (text = GetObjectName()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectNameFromID(std::string& text, uint64_t) const {
  return (text = GetObjectName()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectSig(std::string& text, uint64_t) const {
  return (text = GetObjectSig()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectSubtype(std::string& text, uint64_t) const {
  return (text = GetObjectSubtype()).c_str();
}
const char* CDOstrelCmpSchObjAnc::GetObjectSubtypeDescription(std::string& text, uint64_t) const {
  return GetObjectSubtypeDescription(text);
}

// Goes through the virtual text form, so a store that overrides that one for many objects gets the
// right answer here too. The argument is an item id, while the subtype forms below take a
// position.
std::string CDOstrelCmpSchObjAnc::GetObjectName(uint64_t itemID) const {
  std::string text;
  GetObjectNameFromID(text, itemID);
  return text;
}
std::string CDOstrelCmpSchObjAnc::GetObjectSubtype(uint64_t item) const {
  std::string text;
  GetObjectSubtype(text, item);
  return text;
}
std::string CDOstrelCmpSchObjAnc::GetObjectSubtypeDescription(uint64_t item) const {
  std::string text;
  const char* description = GetObjectSubtypeDescription(text, item);
  // A null description becomes an empty string, because building a std::string from a null pointer
  // is undefined.
  return description ? std::string(description) : std::string();
}

// ---- side and node ---------------------------------------------------------------------------------

NODE* CDOstrelCmpSchObjAnc::GetCmpNode() const { return GetCmpDyn() ? GetCmpDyn()->GetNode() : nullptr; }

int32_t CDOstrelCmpSchObjAnc::GetRsOid() const {
  NODE* node = GetCmpNode();
  return node ? node->GetRsOid(GetSideIndex()) : -1;
}

bool CDOstrelCmpSchObjAnc::IsSetNA() const {
  NODE* node = GetCmpNode();
  return !node || node->IsMissingSide(GetSideIndex());
}

CQVLog* CDOstrelCmpSchObjAnc::GetLog() const { return GetCmpDyn(); }

int32_t CDOstrelCmpSchObjAnc::GetRowImageInfo(int64_t, ImageInfo& info) {
  info.clear();
  return 0;
}

const char* CDOstrelCmpSchObjAnc::GetSaveAsFileName(std::string& text) {
  text.clear();
  return nullptr;
}

int32_t CDOstrelCmpSchObjAnc::ScriptAsXML(SCRIPTASXML_PARAM&) { return 1; }

// Packs the rows and the document's own stream into a request for the virtual ScriptAsXML, then
// passes what the writer reported back to the document.
int32_t CDOstrelCmpSchObjAnc::ScriptAsXML(const std::vector<int64_t>& rows, COstrelScriptAs& scriptAs, uint32_t flags) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&scriptAs);
  if (!doc) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The script engine keeps no XML document", "Script As XML", 0,
                                 "ScriptAsXML", -1);
    return -1;
  }
  SCRIPTASXML_PARAM param;
  // Rows 4, -1 and 9 give the ids 4 and 9. Without the test, -1 cast to an unsigned id would
  // become a huge row id.
  for (int64_t id : rows)
    if (id >= 0) param.m_vRowIDs.push_back(static_cast<uint64_t>(id));
  param.m_pScriptAs = &scriptAs;
  param.m_pXML = &doc->GetXMLStream();
  param.m_nFlags = flags;
  const int32_t rc = ScriptAsXML(param);
  // A writer that reports no name leaves the document's name alone. Code 1 counts as scripted only
  // together with m_bScriptedXML; a failure or a stop never does.
  if (!param.m_strName.empty()) doc->SetScriptName(param.m_strName);
  doc->SetScriptedAsXML(rc == 0 || (rc == 1 && param.m_bScriptedXML));
  return rc;
}

// ---- describing -------------------------------------------------------------------------------------

bool CDOstrelCmpSchObjAnc::HasObjectSQL() const {
  const OBJECTTYPE& kind = GetObjectType();
  // NONE is answered before the repository or a connection is asked for. The answer is also false
  // while the facade, the repository pool or the side's connection object is lacking.
  if (kind.Is(OBJECTTYPE::NONE)) return false;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  // The side's pool knows the product also while no store holds a connection.
  CQVTr* tr = const_cast<CDOstrelCmpSchObjAnc*>(this)->GetTrans();
  return rep && tr && rep->HasObjectSQL(tr, kind, SQLTYPE::RS);
}

int32_t CDOstrelCmpSchObjAnc::GetResultSetInfo(CQVSQLColumns& columns) {
  // The caller's rows are dropped first, so a side that is not applicable returns 0 with no
  // columns instead of leftovers.
  columns.ResetRows(false);
  if (IsSetNA()) return 0;
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  COstrelDsPoolList* pool = GetDsPoolList();
  if (!fcd || !pool) return -1;
  const SQLRSTYPE& kind = GetSQLRSType();
  const bool many = IsMany();
  long cached = 0;
  // A remembered failure is a hit as well: with cached at -1 the method returns -1 at once and no
  // connection is taken for another attempt.
  if (pool->GetResultSetInfo(columns, kind, many, cached)) {
    columns.BuildMap(columns.m_colColumnName, 0);
    return cached < 0 ? -1 : 0;
  }
  const int side = GetSideIndex();
  CQVTr* tr = fcd->AcquireConnection(side, DSPOOL::Whole);
  if (!tr) return -1;
  const int32_t rc = DescribeOn(tr, columns);
  // The connection goes back before the result is looked at, so none of the returns below can keep
  // it.
  fcd->ReleaseConnection(side, tr, DSPOOL::Whole);
  // A description cut short by a stop is no answer for the next caller.
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (worker && worker->IsStopSignaled()) return rc;
  // A failed description may have left some columns behind; they are cleared so that the pool list
  // stores -1 with no rows.
  if (rc < 0) columns.ResetRows(false);
  pool->SetResultSetInfo(columns, kind, many, rc < 0 ? -1 : 0);
  columns.BuildMap(columns.m_colColumnName, 0);
  return rc < 0 ? -1 : 0;
}

// Returns 0 both for a finished description and for a kind with nothing to describe; in the second
// case columns stays empty. Only -1 is a failure. Which of the two ways is used is settled once in
// repository and decides the execution, the error report and the adjustment below.
int32_t CDOstrelCmpSchObjAnc::DescribeOn(CQVTr* tr, CQVSQLColumns& columns) {
  const SQLRSTYPE& kind = GetSQLRSType();
  COstrelDsPoolList* pool = GetDsPoolList();
  const uint16_t function = kind.GetFunctionID();
  if (function != SQLRSTYPE::NoFunction && pool && !pool->IsFunctionSupported(function)) return 0;
  const bool repository = HasObjectSQL();
  // A kind of our own without the repository's SQL has nothing to describe.
  if (!repository && !kind.IsExternalExecute()) return 0;
  CQVSQLStmt stmt;
  stmt.SetTransObject(tr);
  // Only the catalogue way is initialised here, with the function's name as its text.
  // ExecuteObjectSQL sets and initialises its own SQL.
  if (!repository) {
    stmt.SetSQL(kind.GetFunction(), STMTTYPE::SELECT);
    if (QVSqlFailed(stmt.InitSQLStmt())) return -1;
  }
  // Catalogue calls that fail inside an open transaction run under autocommit.
  const bool switched = tr->NoCatInTran() && !tr->IsAutoCommit() && QVSqlOk(tr->SetAutoCommit(true));
  bool stopped = false;
  int16_t rc = repository ? ExecuteObjectSQL(stmt, tr, stopped) : ExecuteResultSetSQL(stmt, tr, stopped);
  // Undone before any of the returns below, and only if this method made the switch; a connection
  // already in autocommit stays in it.
  if (switched) tr->SetAutoCommit(false);
  // A stop returns -1 like a failure, but GetResultSetInfo sees the stop signal and does not store
  // it.
  if (stopped) {
    stmt.SQLFreeStmt(SQL_CLOSE);
    return -1;
  }
  if (QVSqlFailed(rc)) {
    stmt.SQLFreeStmt(SQL_CLOSE);
    return rc == SQL_NO_DATA ? 0 : -1;
  }
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  rc = stmt.GetResultSetDescription(columns, labels, types, unlabeled, 3);
  // The cursor is closed as soon as the columns are read, before the outcome is judged, so each
  // return below leaves the statement closed.
  stmt.SQLFreeStmt(SQL_CLOSE);
  if (rc == SQL_NO_DATA) {
    if (repository && !kind.IsExternalExecute())
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                   QVFormatMessage(RSINFO_NOT_AVAILABLE, {kind.GetFunction(), tr->GetName()}),
                                   "Resultset Description", 0, "GetResultSetInfo", SQL_NO_DATA);
    columns.ResetRows(false);
    return 0;
  }
  if (QVSqlFailed(rc)) {
    if (repository) OnObjectSQLDescribeFailed(tr, rc);
    return -1;
  }
  if (columns.GetRowCount() == 0) return 0;
  const int32_t adjusted =
      repository ? AdjustObjectSQLResultSetInfo(columns, tr) : AdjustResultSetInfo(columns, tr);
  if (adjusted < 0) return -1;
  // Adjusting can rename or drop columns, so the map from names to positions is built after it and
  // before the validation.
  columns.BuildMap(columns.m_colColumnName, 0);
  // The columns as reshaped are the ones bound: they are what is validated.
  const int32_t valid = ValidateResultSetInfo(columns, IsCheckGDAnyColum() ? 0x7u : 0x6u);
  // Validation results 0 and 1 are both accepted as usable; any other fails the description.
  return valid == 0 || valid == 1 ? 0 : -1;
}

// ---- retrieving --------------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjAnc::OnRetrieve(uint64_t rows, uint32_t) {
  // -1 stands for a count not set yet; a count that is already there is kept over rows.
  if (GetRetrieveItemCount() == -1) SetRetrieveItemCount(static_cast<int64_t>(rows));
  SortForComparing(false, CQVThread::GetWorkerThread());
  return GetStatus() == DO_STATUS::SORT_CANCELED ? RETRIEVE_STOPPED : 0;
}

// The store is cleared first, so its earlier rows are gone even when -1 is returned. The source is
// only asked for its row size, to check that the two layouts match; no row is copied from it.
int32_t CDOstrelCmpSchObjAnc::SetDataObjectFrom(CDOstrelCmpSchObjAnc& source, uint64_t growBy, uint64_t reserve) {
  ClearDataObject();
  // Both stores lay their rows out from the comparison's settings rows of
  // the side, so they come out alike.
  if (SetDataObject() != 0 || GetRowSize() != source.GetRowSize()) return -1;
  SetRowGrowBy(growBy);
  return ReserveRows(reserve) < 0 ? -1 : 0;
}
