/*
 * Runs catalogue queries whose text comes from the repository or the script-as engine, and hands
 * back what their rows say. A Retrieve drops the previous rows, fills the bound parameters where
 * the query has them and calls RetrieveRows of the base class, which comes back here for the
 * select text and for corrections to the described columns. The column numbers the readers use are
 * looked up by name during that retrieval, so they mean something only after it. A refused
 * parameter ends the call with -1 before any statement runs.
 */
#include "tlymmn/dataobject/dostreltableinfo.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace {

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 have where char is signed.
std::string Lower(const char* s) {
  std::string t = s ? s : "";
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// 0, 1 and SQL_NO_DATA (100) pass, so a query without rows is no failure; -1 fails, and so does
// another positive code such as 2.
bool Failed(int16_t rc) { return rc < 0 || (rc > 1 && rc != SQL_NO_DATA); }

void LogError(const std::string& text) { CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str()); }
void LogWarning(const std::string& text) { CQVMsg::Get().Log(LOGTYPE::WARNING, text.c_str()); }

}  // namespace

// ---- parameters --------------------------------------------------------------------------

CDOstrelTextParm::CDOstrelTextParm(const char* name, size_t size) : m_buf(size, 0), m_attr(name) {
  // The attribute holds raw pointers to this object's buffer and indicator. The buffer must
  // therefore never be resized and the object must stay at its address, which is why it cannot be
  // copied.
  m_attr.m_nSQLType = SQL_VARCHAR;
  // One byte is kept for the terminator: a buffer of 257 is described as a column of 256.
  m_attr.m_nColumnSize = size - 1;
  m_attr.m_nCType = SQL_C_CHAR;
  m_attr.m_pValue = m_buf.data();
  m_attr.m_cbBufLen = static_cast<int64_t>(size);
  m_attr.m_pInd = reinterpret_cast<int64_t*>(&m_ind);
}

void CDOstrelTextParm::Clear() {
  m_buf[0] = 0;
  m_ind = SQL_NULL_DATA;
}

// Clearing first means that a refused value leaves the parameter NULL, not holding the name of an
// earlier retrieval.
bool CDOstrelTextParm::Set(const char* text) {
  Clear();
  if (!text || !*text) return true;
  size_t n = std::strlen(text);
  // The terminator has to fit too: with a buffer of 257, a text of 256 bytes is taken and one of
  // 257 is refused.
  if (n >= m_buf.size()) {
    std::string msg = QVFormatMessage("The value of %1!s! is %2!d! bytes long; at most %3!d! bytes can be looked up",
                                      {GetName(), static_cast<int64_t>(n), static_cast<int64_t>(m_buf.size() - 1)});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, msg.c_str(), "Name Too Long", 0, "SetParm", -1);
    return false;
  }
  // The copy includes the terminator, while the indicator gives the length without it.
  std::memcpy(m_buf.data(), text, n + 1);
  m_ind = static_cast<SQLLEN>(n);
  return true;
}

// ---- the repository-backed queries ------------------------------------------------------------

CDOstrelTableInfoBase::CDOstrelTableInfoBase(const OBJECTTYPE& objectType, const SQLTYPE& sqlType,
                                             const char* messageName,
                                             std::vector<std::pair<const char*, size_t>> parms)
    : m_pObjectType(&objectType), m_pSQLType(&sqlType), m_szMessageName(messageName) {
  // Each parameter is allocated on its own, so the attribute address given to DefineParm stays
  // valid when the vector grows. The order here is the order in which SetParms expects its values.
  for (auto& [name, size] : parms) {
    m_vParms.push_back(std::make_unique<CDOstrelTextParm>(name, size));
    DefineParm(&m_vParms.back()->GetAttr());
  }
}

// Values are matched to parameters by position. Surplus values are ignored, and parameters without
// a value keep what they held. The first refusal ends the loop, with the earlier parameters
// already set.
bool CDOstrelTableInfoBase::SetParms(std::initializer_list<const char*> values) {
  size_t i = 0;
  for (const char* v : values) {
    if (i >= m_vParms.size()) break;
    if (!m_vParms[i++]->Set(v)) return false;
  }
  return true;
}

// The text is looked up at each call by object type and SQL type for the current connection. It
// stays empty when there is no facade or no repository pool.
void CDOstrelTableInfoBase::SetSQLSelect(CQVSQLStmt& stmt) {
  std::string sql;
  COstrelComFcd* fcd = COstrelComFcd::Get();
  if (COstrelDsPoolRepository* pool = fcd ? fcd->GetRepositoryPool() : nullptr)
    pool->GetObjectSQL(GetTransObject(), *m_pObjectType, *m_pSQLType, sql);
  for (auto& p : m_vParms) stmt.DefineParm(p->GetAttr());
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
}

CDOstrelSeqLs::CDOstrelSeqLs()
    : CDOstrelTableInfoBase(OBJECTTYPE::SEQUENCE, SQLTYPE::RS, "Sequence Ls",
                            {{"sequence_cat", 521}, {"sequence_schem", 257}, {"sequence_name", 257}}) {}

// Both outputs are reset before anything can fail, so a refused name reports no rows and no stop.
// A failed query is not logged here; the caller learns of it from the result.
int16_t CDOstrelSeqLs::Retrieve(const char* catalog, const char* schema, const char* namePattern, uint64_t& rows,
                                bool& canceled) {
  rows = 0;
  canceled = false;
  ResetRows(false);
  if (!SetParms({catalog, schema, namePattern})) return -1;
  return RetrieveAll(rows, canceled);
}

// A strict comparison: two equal names give false in either order, as a sort predicate must.
bool CDOstrelSeqLs::SequenceNameSort(int64_t a, int64_t b) const {
  if (m_nColSequenceName < 0) return false;
  return std::strcmp(GetItemString(a, m_nColSequenceName), GetItemString(b, m_nColSequenceName)) < 0;
}

// The name is compared without regard to case because this query does not normalise its column
// names. The first match gets its data type adjusted and becomes key column 1, and the search ends
// there.
int32_t CDOstrelSeqLs::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return -1;
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    tagQVSQLColumnsRow* row = columns.GetRow(i);
    if (row->column_name_ind == SQL_NULL_DATA || strcasecmp(row->column_name, "sequence_name") != 0) continue;
    columns.AdjustColumnDataType(row);
    int16_t seq = 1;
    columns.AdjustKeySeq(row, seq);
    break;
  }
  return 0;
}

CDOstrelTableAddInfo::CDOstrelTableAddInfo(const OBJECTTYPE& objectType, const SQLTYPE& sqlType)
    : CDOstrelTableInfoBase(objectType, sqlType, "Table additional info",
                            {{"table_cat", 521}, {"table_schem", 257}, {"table_name", 257}}) {}

int16_t CDOstrelTableAddInfo::Retrieve(const char* catalog, const char* schema, const char* table, bool& canceled) {
  canceled = false;
  ResetRows(false);
  if (!SetParms({catalog, schema, table})) return -1;
  uint64_t rows = 0;
  int16_t rc = RetrieveAll(rows, canceled);
  // A stop is not logged as an error, and neither is an empty result, since Failed lets 100
  // through.
  if (!canceled && Failed(rc))
    LogError(QVFormatMessage("Failed to retrieve %2!s! additional info for table %1!s!",
                             {table ? table : "", Lower(GetObjectType().GetLabel())}));
  return rc;
}

int32_t CDOstrelTableAddInfo::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return -1;
  NormalizeColumnNames(columns, tr);
  columns.AdjustColumnDataType();
  return 0;
}

CDOstrelTableIdentityType::CDOstrelTableIdentityType()
    : CDOstrelTableInfoBase(OBJECTTYPE::TABLE, SQLTYPE::IdentityType, "Table identity type",
                            {{"table_cat", 521}, {"table_schem", 257}, {"table_name", 257}}) {}

// There is no output for a stop: it only keeps the error out of the log, and the caller sees
// nothing but the result code.
int16_t CDOstrelTableIdentityType::Retrieve(const char* catalog, const char* schema, const char* table) {
  ResetRows(false);
  if (!SetParms({catalog, schema, table})) return -1;
  uint64_t rows = 0;
  bool canceled = false;
  int16_t rc = RetrieveAll(rows, canceled);
  if (!canceled && Failed(rc))
    LogError(QVFormatMessage("Failed to retrieve %2!s! for table %1!s!",
                             {table ? table : "", Lower(OBJECTTYPE::TABLE.GetLabel())}));
  return rc;
}

// The argument is a row's position; GetRowID turns it into the id that GetItemString takes.
const char* CDOstrelTableIdentityType::GetColumnName(uint64_t row) const {
  return GetItemString(static_cast<int64_t>(GetRowID(row)), m_nColColumnName);
}

int16_t CDOstrelTableIdentityType::GetIdentityType(uint64_t row) const {
  return GetItemShort(GetRow(row), m_nColIdentityType);
}

int32_t CDOstrelTableIdentityType::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return -1;
  // Names are normalised first, because the loop below compares them exactly with a lower-case
  // literal. The general type adjustment also precedes the loop, so that the integer type of
  // identity_type is set last.
  NormalizeColumnNames(columns, tr);
  columns.AdjustColumnDataType();
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    tagQVSQLColumnsRow* row = columns.GetRow(i);
    if (row->column_name_ind != SQL_NULL_DATA && std::strcmp(row->column_name, "identity_type") == 0)
      columns.AdjustColumnDataTypeInteger(row);
  }
  return 0;
}

CDOstrelTableObjectInfo::CDOstrelTableObjectInfo(const OBJECTTYPE& objectType, const SQLTYPE& sqlType)
    : CDOstrelTableInfoBase(objectType, sqlType, "Object additional info",
                            {{"table_cat", 521}, {"table_schem", 257}, {"table_name", 257}, {"object_name", 257}}) {}

int16_t CDOstrelTableObjectInfo::Retrieve(const char* catalog, const char* schema, const char* table,
                                          const char* objectName, int32_t& status, bool& canceled) {
  // The status stays -1 on a refused name, a stop, a failure, a row count other than one, a result
  // without the status column and a NULL status.
  status = -1;
  canceled = false;
  ResetRows(false);
  if (!SetParms({catalog, schema, table, objectName})) return -1;
  uint64_t rows = 0;
  int16_t rc = RetrieveAll(rows, canceled);
  const std::string kind = Lower(GetObjectType().GetLabel());
  const char* name = objectName ? objectName : "";
  if (canceled) return rc;
  if (Failed(rc)) {
    LogError(QVFormatMessage("Failed to retrieve additional info for %1!s! '%2!s!'", {kind, name}));
    return rc;
  }
  // An empty result with code 100 is no failure and so arrives here: with 0 rows, as with 2, a
  // warning is logged and the result code is returned unchanged.
  if (rows == 1) {
    if (m_nColStatus >= 0) {
      SQLLEN ind = SQL_NULL_DATA;
      int32_t v = GetItemLong(GetRow(0), m_nColStatus, &ind);
      status = ind == SQL_NULL_DATA ? -1 : v;
    }
  } else {
    LogWarning(QVFormatMessage(
        "Expected to retrieve one row of additional info for %1!s! '%2!s!'. Number of rows retrieved: %3!d!",
        {kind, name, static_cast<int64_t>(rows)}));
  }
  return rc;
}

int32_t CDOstrelTableObjectInfo::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return -1;
  NormalizeColumnNames(columns, tr);
  return 0;
}

// ---- the script-as engine's query ---------------------------------------------------------------

void CDOstrelTableIdentityInfo::SetSQLSelect(CQVSQLStmt& stmt) {
  // Without an engine the statement is left with no SQL, just as when scripting fails or is
  // stopped (4096).
  if (!m_pScriptAs) return;
  // Failed or stopped: no SQL is set.
  if (m_pScriptAs->ScriptAs(SCRIPTAS_TYPE::SelectIdentityInfo, 0x30002) != 0) return;
  stmt.SetSQL(m_pScriptAs->GetScriptText(SCRIPTAS_TYPE::SelectIdentityInfo).c_str(), STMTTYPE::NONE);
}

int16_t CDOstrelTableIdentityInfo::Retrieve(bool& canceled) {
  canceled = false;
  ResetRows(false);
  uint64_t rows = 0;
  int16_t rc = RetrieveRows(rows, canceled);
  // Checked before the failure test, so that a stopped retrieval logs neither an error nor a
  // row-count warning.
  if (canceled) return rc;
  if (Failed(rc)) {
    LogError("Failed to retrieve table identity info");
    return rc;
  }
  if (rows != 1)
    LogWarning(QVFormatMessage("Expected to retrieve one row for table identity info. Number of rows retrieved: %1!d!",
                               {static_cast<int64_t>(rows)}));
  return rc;
}

int32_t CDOstrelTableIdentityInfo::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr) return -1;
  NormalizeColumnNames(columns, tr);
  return 0;
}
