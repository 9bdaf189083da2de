/*
 * Runs small queries on one connection to learn how its driver behaves and what its server
 * reports. SetStmtAttr writes the SQL for a statement id and ties it to columns and parameters
 * that the constructor bound to the shared bind row; the other methods execute and fetch. The
 * bind-offset checks move those bindings to another row, set an offset that leads to a target row,
 * and see where the driver really reads or writes. They then put bindings and offset back, because
 * later statements use the same bind row. The prober at the end builds a fresh object for each
 * question it puts to this class.
 */
#include "qvcom/dataobject/qvutil.h"

#include <cinttypes>
#include <cstdio>
#include <set>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dataobject/qvgettypeinfo.h"
#include "qvcom/odbc/qvtrprober.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* TDUtil::szCN_num = "num";
// SetStmtAttr writes the markers :param and :param_char into its SQL as literals, so this name and
// the next must stay equal to those markers.
const char* TDUtil::szCN_param = "param";
const char* TDUtil::szCN_param_char = "param_char";
const char* TDUtil::szCN_server_name = "server_name";
const char* TDUtil::szCN_dbms_version = "dbms_version";
const char* TDUtil::szCN_dbms_version_comment = "dbms_version_comment";
const char* TDUtil::szCN_dbms_extension = "dbms_extension";
const char* TDUtil::szCN_dbms_extension_ver = "dbms_extension_ver";
const char* TDUtil::szCN_cluster_id = "cluster_id";
const char* TDUtil::szCN_port = "port";
const char* TDUtil::szCN_database_name = "database_name";
const char* TDUtil::szCN_database_character_set = "database_character_set";
const char* TDUtil::szCN_user_id = "user_id";
const char* TDUtil::szCN_physical_name = "physical_name";

namespace {
void Text(tagBoundColAttr& col, const char* name, TDUtil::tagUtil* b, char* value, size_t size, SQLLEN* ind) {
  CQVDataObjectBase::Bind(col, name, SQL_C_CHAR, SQL_VARCHAR, b, value, static_cast<int64_t>(size), ind);
}
// Text longer than the buffer is cut, and the indicator is the length that was stored, not the
// length of the source. A null text becomes an empty string with indicator 0, which is not the
// same as SQL NULL.
void SetText(char* buf, size_t size, SQLLEN& ind, const char* text) {
  std::snprintf(buf, size, "%s", text ? text : "");
  ind = static_cast<SQLLEN>(std::strlen(buf));
}
}  // namespace

// The addresses stored here lie in the bind row, so they describe one row at a fixed place. The
// probes later shift the same descriptors with MoveCols and MoveParams and must shift them back.
CQVUtil::CQVUtil(CQVTr* tr) : CQVDataObject<TDUtil>(tr, 0) {
  tagUtil* b = GetBindRow();
  Bind(m_colNum, szCN_num, SQL_C_SLONG, SQL_INTEGER, b, &b->num, 4, &b->ind_num, 1);
  Text(m_colServerName, szCN_server_name, b, b->server_name, sizeof b->server_name, &b->ind_server_name);
  Text(m_colDBMSVersion, szCN_dbms_version, b, b->dbms_version, sizeof b->dbms_version, &b->ind_dbms_version);
  Text(m_colDBMSVersionComment, szCN_dbms_version_comment, b, b->dbms_version_comment, sizeof b->dbms_version_comment,
       &b->ind_dbms_version_comment);
  Text(m_colDBMSExtension, szCN_dbms_extension, b, b->dbms_extension, sizeof b->dbms_extension, &b->ind_dbms_extension);
  Text(m_colDBMSExtensionVer, szCN_dbms_extension_ver, b, b->dbms_extension_ver, sizeof b->dbms_extension_ver,
       &b->ind_dbms_extension_ver);
  Text(m_colClusterID, szCN_cluster_id, b, b->cluster_id, sizeof b->cluster_id, &b->ind_cluster_id);
  Bind(m_colPort, szCN_port, SQL_C_SLONG, SQL_INTEGER, b, &b->port, 4, &b->ind_port, 1);
  Text(m_colDatabaseName, szCN_database_name, b, b->database_name, sizeof b->database_name, &b->ind_database_name);
  Text(m_colDatabaseCharacterSet, szCN_database_character_set, b, b->database_character_set,
       sizeof b->database_character_set, &b->ind_database_character_set);
  Text(m_colUserID, szCN_user_id, b, b->user_id, sizeof b->user_id, &b->ind_user_id);
  Text(m_colPhysicalName, szCN_physical_name, b, b->physical_name, sizeof b->physical_name, &b->ind_physical_name);
  // The two 64-bit value columns set up below are left out of this list, as their storage lies in
  // the object and not in the row.
  for (tagBoundColAttr* c : {&m_colNum, &m_colServerName, &m_colDBMSVersion, &m_colDBMSVersionComment,
                             &m_colDBMSExtension, &m_colDBMSExtensionVer, &m_colClusterID, &m_colPort,
                             &m_colDatabaseName, &m_colDatabaseCharacterSet, &m_colUserID, &m_colPhysicalName})
    DefineCol(c);
  // Two values read into the object itself, never through a row offset.
  m_colValSigned.m_szName = "m_val_signed";
  m_colValSigned.m_nCType = SQL_C_SBIGINT;
  m_colValSigned.m_nSQLType = SQL_BIGINT;
  m_colValSigned.m_nSign = 1;
  m_colValSigned.m_pValue = &m_val_signed;
  m_colValSigned.m_cbBufLen = 8;
  m_colValSigned.m_pInd = reinterpret_cast<int64_t*>(&m_ind_val_signed);
  m_colValSigned.m_pRowBase = this;
  // The copy has to come after the signed descriptor is complete: the buffer length of 8, the SQL
  // type and the row base are taken over from it, and just the name, C type, sign and addresses
  // differ.
  m_colValUnsigned = m_colValSigned;
  m_colValUnsigned.m_szName = "m_val_unsigned";
  m_colValUnsigned.m_nCType = SQL_C_UBIGINT;
  m_colValUnsigned.m_nSign = 0;
  m_colValUnsigned.m_pValue = &m_val_unsigned;
  m_colValUnsigned.m_pInd = reinterpret_cast<int64_t*>(&m_ind_val_unsigned);

  // Both parameters read from the bind row. Their buffer lengths repeat the sizes in tagUtil, 4
  // bytes for param and 32 for param_char, and must change together with those fields.
  m_parmParam.m_szName = szCN_param;
  m_parmParam.m_nSQLType = SQL_INTEGER;
  m_parmParam.m_nColumnSize = 4;
  m_parmParam.m_nCType = SQL_C_SLONG;
  m_parmParam.m_pValue = &b->param;
  m_parmParam.m_cbBufLen = 4;
  m_parmParam.m_pInd = reinterpret_cast<int64_t*>(&b->ind_param);
  m_parmParam.m_pRowBase = b;
  m_parmParamChar.m_szName = szCN_param_char;
  m_parmParamChar.m_nSQLType = SQL_CHAR;
  m_parmParamChar.m_nColumnSize = 32;
  m_parmParamChar.m_nCType = SQL_C_CHAR;
  m_parmParamChar.m_pValue = b->param_char;
  m_parmParamChar.m_cbBufLen = 32;
  m_parmParamChar.m_pInd = reinterpret_cast<int64_t*>(&b->ind_param_char);
  m_parmParamChar.m_pRowBase = b;
  DefineParm(&m_parmParam);
  DefineParm(&m_parmParamChar);
  InitSpecialRows();
  // Ids 1 to 7 are marked for rebuilding. Ids 2 to 7 write values of a row into the SQL text
  // itself, so a kept text would still query the table, or compare the numbers, of an earlier
  // call.
  for (int id = RowBindOffsetID; id <= MinUnsignedID; ++id) SetRebuild(id, true);
}

// Done here and not left to the base destructor, which runs after the column and parameter members
// of this class are gone.
CQVUtil::~CQVUtil() { ClearTransObject(); }

// True when the dialect demands a FROM clause but offers no one-row clause to use. The probes then
// give up with CannotBuild before they send a statement the server would reject. Without a
// connection the answer is false.
bool CQVUtil::NeedsMissingFromClause() const {
  if (!m_pTr) return false;
  const DBMSTYPE& d = m_pTr->GetDBMSType();
  const char* from = d.GetOneRowFromClause();
  return d.IsSelectFromClauseRequired() && (!from || !*from);
}

std::string CQVUtil::QuoteName(const char* name, bool qualified) const {
  // An ODBC driver reports a blank when it has no quote character. Trimming turns that into an
  // empty string, so that names are not wrapped in spaces.
  std::string quote = m_pTr ? m_pTr->GetIdentifierQuoteChar() : "";
  while (!quote.empty() && quote.back() == ' ') quote.pop_back();
  std::string in = name ? name : "", out, part;
  size_t start = 0;
  for (;;) {
    // A qualified name is cut at its dots: sales.orders gives two parts, quoted one by one and
    // joined with a dot again. With qualified false no dot is looked for, so a column called a.b
    // stays one name. A null or empty name still passes through the loop once, as an empty part.
    size_t dot = qualified ? in.find('.', start) : std::string::npos;
    DBMSTYPE::QuoteIdentifier(part, in.substr(start, dot == std::string::npos ? std::string::npos : dot - start),
                              quote);
    out += part;
    if (dot == std::string::npos) break;
    out += '.';
    start = dot + 1;
  }
  return out;
}

// Writes SQL, result columns and parameters for one id. The first switch handles texts composed
// here and returns from inside; ids it does not know fall to the second switch, which asks the
// dialect for its text. An id outside 1 to 17, or a missing connection, leaves the statement
// untouched and still returns 0.
int16_t CQVUtil::SetStmtAttr(CQVSQLStmt& stmt, int id, tagUtil* row) {
  if (id < RowBindOffsetID || id > UserIDID || !m_pTr) return 0;
  const DBMSTYPE& d = m_pTr->GetDBMSType();
  const char* from = d.GetOneRowFromClause();
  bool hasFrom = from && *from;
  std::string sql;
  switch (id) {
    case RowBindOffsetID: {
      sql = "select 65537";
      if (d.IsSelectFromClauseRequired() && hasFrom) sql += std::string(" ") + from;
      bool unused;
      // The second row is added when the connection reports bit 0x2 for UNION. The ordering
      // matters, because CheckRowBindOffsetEx expects 65537 from the first fetch and 65538 from
      // the second.
      if (m_pTr->GetSQLUnion(unused) & 0x2) {
        sql += " union all select 65538";
        if (d.IsSelectFromClauseRequired() && hasFrom) sql += std::string(" ") + from;
        sql += " order by 1";
      }
      stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
      stmt.AddResultSetCol(nullptr, m_colNum);
      SetRowBindOffset(stmt, 0x1);
      return 0;
    }
    case ParamBindOffsetID:
    case ParamBindOffsetPreparedID: {
      // The literals come from the row passed in, while the parameters are described by the bind
      // row. That gap is what the probe measures: the query finds its row when the driver reads
      // the same values that were written into the text.
      const tagUtil* r = row ? row : GetBindRow();
      std::string p = std::to_string(r->param);
      sql = "select " + p + " ";
      // A one-row clause may already contain a WHERE, in which case the comparison continues it
      // with "and". Without a clause, param 7 and text ab give: select 7 where 7 = :param and 'ab'
      // = :param_char.
      if (d.IsSelectFromClauseRequiredForWhereClause() && hasFrom)
        sql += std::string(from) + (d.HasOneRowFromClauseWhereKeyword() ? " and" : " where");
      else
        sql += " where";
      // The length is capped at the array size, so a buffer without a terminator is not read past
      // its end. Quotes become blanks because one of them would end the SQL literal early.
      std::string pc(r->param_char, strnlen(r->param_char, sizeof r->param_char));
      for (char& c : pc)
        if (c == '\'') c = ' ';
      sql += " " + p + " = :param and '" + pc + "' = :param_char";
      // Marked before the offset is chosen, so the choice is made for a prepared statement.
      if (id == ParamBindOffsetPreparedID) stmt.SetSQLPrepare(true);
      stmt.DefineParm(m_parmParam);
      stmt.DefineParm(m_parmParamChar);
      stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
      stmt.AddResultSetCol(nullptr, m_colNum);
      SetParamBindOffset(stmt, 0x1);
      SetRowBindOffset(stmt, 0x2);
      return 0;
    }
    case MaxSignedID:
    case MinSignedID:
    case MaxUnsignedID:
    case MinUnsignedID: {
      const tagUtil* b = GetBindRow();
      bool max = id == MaxSignedID || id == MaxUnsignedID;
      // The names are taken from the bind row, so callers must fill table_name and column_name
      // before they execute one of these four ids. The column is quoted as one raw name.
      std::string table = QuoteName(b->table_name), column = QuoteName(b->column_name, false);
      sql = QVFormatMessage(max ? "select max(%1!s!) from %2!s!" : "select min(%1!s!) from %2!s!",
                            {column.c_str(), table.c_str()});
      stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
      // Ids 4 and 5 deliver into the signed member and ids 6 and 7 into the unsigned one, so this
      // comparison depends on the order of the enum.
      stmt.AddResultSetCol(nullptr, id <= MinSignedID ? m_colValSigned : m_colValUnsigned);
      // The values live in this object, not in a row.
      SetRowBindOffset(stmt, 0x2);
      return 0;
    }
    case MasterPhysicalNameID:
      // This text is fixed and reads SQL Server catalogue views; the dialect is not asked. The
      // condition type = 0 picks the data file and leaves out the log.
      stmt.SetSQL(
          "select mf.physical_name from sys.databases d, sys.master_files mf where d.database_id = mf.database_id "
          "and mf.type = 0 and d.name = 'master'",
          STMTTYPE::NONE);
      stmt.AddResultSetCol(nullptr, m_colPhysicalName);
      return 0;
    default:
      break;
  }
  const char* text = nullptr;
  switch (id) {
    case ServerNameID:
      text = d.GetServerNameSQL();
      stmt.AddResultSetCol(nullptr, m_colServerName);
      break;
    case DBMSVersionID:
      text = d.GetDBMSVersionSQL();
      stmt.AddResultSetCol(nullptr, m_colDBMSVersion);
      break;
    case DBMSVersionCommentID:
      text = d.GetDBMSVersionCommentSQL();
      stmt.AddResultSetCol(nullptr, m_colDBMSVersionComment);
      break;
    case DBMSExtensionsID:
      text = d.GetDBMSExtensionsSQL();
      stmt.AddResultSetCol(nullptr, m_colDBMSExtension);
      stmt.AddResultSetCol(nullptr, m_colDBMSExtensionVer);
      break;
    case ClusterIDID:
      text = d.GetClusterIDSQL();
      stmt.AddResultSetCol(nullptr, m_colClusterID);
      break;
    case PortID:
      text = d.GetPortSQL();
      stmt.AddResultSetCol(nullptr, m_colPort);
      break;
    case DatabaseNameID:
      text = d.GetDatabaseNameSQL();
      stmt.AddResultSetCol(nullptr, m_colDatabaseName);
      break;
    case DatabaseCharacterSetID:
      text = d.GetDatabaseCharacterSetSQL();
      stmt.AddResultSetCol(nullptr, m_colDatabaseCharacterSet);
      break;
    case UserIDID:
      text = d.GetUserIDSQL();
      stmt.AddResultSetCol(nullptr, m_colUserID);
      break;
  }
  // A dialect that has no query for the fact returns null or an empty text. The statement then
  // gets its result column but no SQL, and the return value is 0 all the same.
  if (text && *text) stmt.SetSQL(text, STMTTYPE::NONE);
  return 0;
}

int16_t CQVUtil::OnInitStmt(int id, tagUtil*) {
  // Prepares the statement once; a statement that is already prepared is left alone, so the second
  // run of the parameter probe reuses the first preparation.
  if (id == ParamBindOffsetPreparedID && GetStmt(id) && !GetStmt(id)->IsPrepared()) return GetStmt(id)->SQLPrepare(0);
  return 0;
}

// Columns are bound to the middle one of five rows and an offset points to the rows added before
// or after it. If the driver applies the offset, the numbers land in the target rows; if it
// ignores it, they land in the middle row and the comparison fails. Returns 1 or 0 for that, -1 on
// failure, CannotBuild or Stopped.
int32_t CQVUtil::CheckRowBindOffsetEx(bool before) {
  if (NeedsMissingFromClause()) return CannotBuild;
  bool suspect = m_pTr && m_pTr->IsSuspect();
  bool canceled = false;
  int16_t rc = Execute(RowBindOffsetID, nullptr, canceled);
  if (canceled) return qvbuf::Stopped;
  if (QVSqlFailed(rc)) {
    // A failed probe may merely mean that the server dislikes the statement. If it changed the
    // suspect state of the connection, the mark is cleared; a mark that was there before stays.
    if (m_pTr && m_pTr->IsSuspect() != suspect) m_pTr->ClearSuspect();
    return -1;
  }
  ResetRows(false);
  tagUtil* rows[5];
  for (auto& r : rows) {
    r = AddRow();
    if (!r) return -1;
  }
  if (qvbuf::IsStopped()) return qvbuf::Stopped;
  CQVSQLStmt* stmt = GetStmt(RowBindOffsetID);
  tagUtil* bind = GetBindRow();
  // Distance in bytes from the bind row to the middle row. The same number with its sign reversed
  // undoes the move later.
  SQLLEN toRow2 = reinterpret_cast<char*>(rows[2]) - reinterpret_cast<char*>(bind);
  if (QVSqlFailed(stmt->MoveCols(bind, toRow2))) {
    stmt->SQLFreeStmt(SQL_CLOSE);
    return -1;
  }
  // With before set, the targets are the two rows added ahead of the middle one, otherwise the two
  // behind it, so that both directions of the offset can be tested.
  tagUtil* t1 = before ? rows[0] : rows[3];
  tagUtil* t2 = before ? rows[1] : rows[4];
  auto offsetTo = [&](tagUtil* t) {
    m_nRowBindOffset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(rows[2]);
  };
  // Has to run on the paths that leave after the move. Otherwise the next statement of this object
  // would fetch into the middle row, or shift its columns by a leftover offset.
  auto restore = [&] {
    stmt->MoveCols(rows[2], -toRow2);
    m_nRowBindOffset = 0;
  };
  const char* caption = "Check Driver Row Bind Offset Support";
  offsetTo(t1);
  rc = stmt->FetchNextRow();
  if (rc == SQL_NO_DATA) {
    restore();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "No rows. Expected to retrieve one row", caption, 0,
                                 "CheckRowBindOffsetEx", 100);
    return -1;
  }
  if (QVSqlFailed(rc)) {
    stmt->SQLFreeStmt(SQL_CLOSE);
    restore();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching row", caption, 0, "CheckRowBindOffsetEx", rc);
    return -1;
  }
  bool checkSecond = false;
  // The offset changes between two fetches on the same open cursor, so the driver must read it
  // anew at each fetch and not just when the columns are bound.
  offsetTo(t2);
  rc = stmt->FetchNextRow();
  if (QVSqlOk(rc)) {
    // Reached when the UNION row exists. One more fetch follows, since the result is judged only
    // if the cursor ends here; a further row or an error gives -1.
    checkSecond = true;
    rc = stmt->FetchNextRow();
  }
  int32_t result;
  if (rc == SQL_NO_DATA) {
    result = (t1->ind_num != SQL_NULL_DATA && t1->num == 65537 &&
              (!checkSecond || (t2->ind_num != SQL_NULL_DATA && t2->num == 65538)))
                 ? 1
                 : 0;
  } else {
    stmt->SQLFreeStmt(SQL_CLOSE);
    result = -1;
  }
  restore();
  return result;
}

// Tests the rows behind first and the rows ahead second. Support counts when both give 1; another
// result of the first test is returned at once and the second is not run.
int32_t CQVUtil::CheckRowBindOffset() {
  int32_t r = CheckRowBindOffsetEx(false);
  if (r != 1) return r;
  return CheckRowBindOffsetEx(true);
}

int16_t CQVUtil::ExecuteCheck(CQVSQLStmt& stmt, int id, tagUtil*, tagUtil* decoy, tagUtil* probe, int32_t& value) {
  value = -1;
  // The parameters are bound to the decoy row at this point, so the offset is measured from there.
  // A driver that honours it reads the probe row.
  m_nParamBindOffset = reinterpret_cast<char*>(probe) - reinterpret_cast<char*>(decoy);
  bool canceled = false;
  int16_t rc = stmt.Execute(canceled);
  if (QVSqlFailed(rc)) return rc;
  // When this hook fails the cursor is already open, so it is closed before the error goes back.
  rc = OnExecute(id);
  if (QVSqlFailed(rc)) {
    stmt.SQLFreeStmt(SQL_CLOSE);
    return rc;
  }
  const char* caption = "Check Driver Parameter Bind offset Support";
  rc = stmt.FetchNextRow();
  // No row is a regular answer and not an error: the WHERE clause did not match, so the driver
  // read other values than the SQL text holds. The caller decides what that means, and value stays
  // -1.
  if (rc == SQL_NO_DATA) return rc;
  if (QVSqlFailed(rc)) {
    stmt.SQLFreeStmt(SQL_CLOSE);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching next row", caption, 0, "ExecuteCheck", rc);
    return rc;
  }
  value = GetBindRow()->num;
  // The statement must give exactly one row. SQL_NO_DATA here confirms it; a second row closes the
  // cursor and becomes -1 with a message.
  int16_t second = stmt.FetchNextRow();
  if (second == SQL_NO_DATA) return 0;
  stmt.SQLFreeStmt(SQL_CLOSE);
  if (QVSqlFailed(second)) return second;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to retrieve one row, but at least two rows were returned",
                               caption, 0, "ExecuteCheck", second);
  return -1;
}

int32_t CQVUtil::CheckParamBindOffset(bool prepared) {
  int id = prepared ? ParamBindOffsetPreparedID : ParamBindOffsetID;
  if (NeedsMissingFromClause()) return CannotBuild;
  ResetRows(false);
  // Room for the rows is reserved before pointers to them are kept, because the pointers are used
  // through the whole probe.
  if (ReserveRows(4) < 0) return -1;
  tagUtil* rows[3];
  for (auto& r : rows) {
    r = AddRow();
    if (!r) return -1;
  }
  tagUtil* bind = GetBindRow();
  tagUtil* decoy = rows[1];
  auto setRow = [](tagUtil* r, int32_t v, const char* text) {
    r->param = v;
    r->ind_param = 4;
    SetText(r->param_char, sizeof r->param_char, r->ind_param_char, text);
  };
  // Round 0 probes the row ahead of the decoy and round 1 the row behind it. In round 0 the SQL
  // asks for 0 and '0', the probe row holds them, and bind row and decoy hold 99 and FAILED. An
  // honoured offset returns one row with 0; an ignored one finds no match.
  for (int i = 0; i < 2; ++i) {
    tagUtil* p = i == 0 ? rows[0] : rows[2];
    tagUtil* q = i == 0 ? rows[2] : rows[0];
    // The rows are filled before InitStmt, since the SQL text is composed from the values in the
    // probe row.
    setRow(p, i, std::to_string(i).c_str());
    setRow(bind, 99, "FAILED");
    setRow(decoy, 99, "FAILED");
    int16_t rc = InitStmt(id, p);
    if (QVSqlOk(rc)) rc = OnInitStmt(id, p);
    if (QVSqlFailed(rc)) return -1;
    SetLastStmt(id);
    CQVSQLStmt* stmt = GetStmt(id);
    SQLLEN toDecoy = reinterpret_cast<char*>(decoy) - reinterpret_cast<char*>(bind);
    // The bindings leave the bind row for the decoy, so the offset to the probe row is negative in
    // one round and positive in the other.
    if (QVSqlFailed(stmt->MoveParams(bind, toDecoy))) return -1;
    int32_t value = -1;
    rc = ExecuteCheck(*stmt, id, bind, decoy, p, value);
    int32_t result = 1;
    if (rc == SQL_NO_DATA)
      result = 0;
    else if (QVSqlFailed(rc))
      result = -1;
    else if (value != i)
      result = 0;
    if (result == 1 && prepared) {
      // The prepared text still asks for i, but the offset now leads to a row holding 1 - i, so no
      // row is the right outcome. If a row does come back, the driver kept the address of the
      // first execution, and the result is 0. In round 0 that is a search for 0 while the row
      // holds 1.
      setRow(q, 1 - i, std::to_string(1 - i).c_str());
      setRow(bind, i, "FAILED");
      setRow(decoy, i, "FAILED");
      rc = ExecuteCheck(*stmt, id, bind, decoy, q, value);
      if (rc != SQL_NO_DATA) result = QVSqlFailed(rc) ? -1 : 0;
    }
    // Bindings go back to the bind row, where every later use expects them.
    stmt->MoveParams(decoy, -toDecoy);
    m_nParamBindOffset = 0;
    if (result != 1) return result;
  }
  return 1;
}

// Reads the column's largest value and restarts the identity one above it: a maximum of 41 gives
// "restart with 42". The names go into the bind row for the query and are quoted again for the
// ALTER statement.
int16_t CQVUtil::RefreshIdentifyMinValue(const char* table, const char* column) {
  tagUtil* b = GetBindRow();
  SetText(b->table_name, sizeof b->table_name, b->ind_table_name, table);
  SetText(b->column_name, sizeof b->column_name, b->ind_column_name, column);
  int16_t rc = Execute(MaxSignedID);
  if (QVSqlFailed(rc)) return rc;
  rc = FetchCount();
  if (QVSqlFailed(rc)) return rc;
  // An empty table has no maximum. The identity is then left as it is and the call succeeds.
  if (m_ind_val_signed == SQL_NULL_DATA) return 0;
  // All 64 bits of the next value: a key above 2^31 must not wrap.
  char next[32];
  std::snprintf(next, sizeof next, "%" PRId64, m_val_signed + 1);
  std::string sql = QVFormatMessage("alter table %1!s! alter column %2!s! restart with %3!s!",
                                    {QuoteName(table).c_str(), QuoteName(column, false).c_str(), next});
  CQVSQLStmt stmt;
  stmt.SetTransObject(m_pTr);
  stmt.SetSQL(sql.c_str(), STMTTYPE::OTHER);
  rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) {
    bool canceled = false;
    rc = stmt.Execute(canceled);
  }
  // Reached after success and after failure of either step, so the handle of this local statement
  // is released on both paths.
  stmt.SQLFreeHandle();
  return rc;
}

// The two low bits of flags choose the statement: 0 is the signed maximum, 1 the signed minimum, 2
// the unsigned maximum and 3 the unsigned minimum. This relies on ids 4 to 7 being consecutive.
int16_t CQVUtil::GetLastValue(const char* table, const char* column, SQLLEN& ind, int64_t& value, uint32_t flags) {
  tagUtil* b = GetBindRow();
  SetText(b->table_name, sizeof b->table_name, b->ind_table_name, table);
  SetText(b->column_name, sizeof b->column_name, b->ind_column_name, column);
  // Old results are wiped first, so that a value from an earlier call cannot pass for an answer
  // when nothing is fetched.
  m_ind_val_signed = m_ind_val_unsigned = SQL_NULL_DATA;
  m_val_signed = 0;
  m_val_unsigned = 0;
  int16_t rc = Execute(MaxSignedID + static_cast<int>(flags & 3));
  if (QVSqlFailed(rc)) return rc;
  rc = FetchCount();
  if (QVSqlFailed(rc)) return rc;
  if (flags & 0x2) {
    ind = m_ind_val_unsigned;
    // The bits are kept and only the type changes: an unsigned 18446744073709551615 arrives as -1.
    // A caller that sets bit 0x2 must cast it back.
    value = static_cast<int64_t>(m_val_unsigned);
  } else {
    ind = m_ind_val_signed;
    value = m_val_signed;
  }
  return rc;
}

// The value stays in the object's rows, where the caller reads it. Earlier rows are dropped first,
// so that they do not mix with the answer, and the row count is not handed out.
int16_t CQVUtil::RetrieveWarnIfNotOne(int id) {
  ResetRows(false);
  int16_t rc = Execute(id);
  if (QVSqlFailed(rc)) return rc;
  uint64_t rows = 0;
  return FetchAll(rows, 0x4);
}

int16_t CQVUtil::RetrieveItemList(uint64_t& rows, int id) {
  // Set before anything can fail, so the caller sees 0 rows when the execution does not succeed.
  rows = 0;
  ResetRows(false);
  int16_t rc = Execute(id);
  if (QVSqlFailed(rc)) return rc;
  return FetchAll(rows, 0);
}

int16_t CQVUtil::GetDBMSExtensions(std::vector<std::pair<std::string, std::string>>& list) {
  list.clear();
  ResetRows(false);
  int16_t rc = Execute(DBMSExtensionsID);
  if (QVSqlFailed(rc)) return rc;
  uint64_t rows = 0;
  rc = FetchAll(rows, 0);
  // 0 and 1 are the two ODBC success codes. Another code, including the one for no data, returns
  // with the list still empty.
  if (rc != 0 && rc != 1) return rc;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const tagUtil* r = GetRow(i);
    // A NULL name or version becomes an empty string, so the pair is kept and both halves can be
    // read without an indicator.
    list.emplace_back(r->ind_dbms_extension == SQL_NULL_DATA ? "" : r->dbms_extension,
                      r->ind_dbms_extension_ver == SQL_NULL_DATA ? "" : r->dbms_extension_ver);
  }
  return rc;
}

// ---- the prober of the connect procedure --------------------------------------------

namespace {

class CQVDOProber : public CQVTrQueryProber {
 public:
  int32_t CheckRowBindOffsetEx(CQVTr& tr, bool before) override {
    CQVUtil util(&tr);
    return util.CheckRowBindOffsetEx(before);
  }
  int32_t CheckParamBindOffset(CQVTr& tr, bool prepared) override {
    // The probe's own statement asks the connection again while it is built;
    // it must hand the offset to the driver, or the probe would measure the
    // statement layer's own rebinding instead of the driver.
    thread_local std::set<std::pair<CQVTr*, bool>> probing;
    auto key = std::make_pair(&tr, prepared);
    // The nested question is recognised by connection and kind. It is answered with 1 without a
    // new probe, which also ends the recursion. The set belongs to the thread, so a probe running
    // elsewhere does not affect the answer here.
    if (probing.count(key)) return 1;
    probing.insert(key);
    CQVUtil util(&tr);
    int32_t r = util.CheckParamBindOffset(prepared);
    probing.erase(key);
    return r;
  }
  int16_t GetTypeInfo(CQVTr& tr, int16_t sqlType, uint64_t& rows, uint64_t& columnSize,
                      int16_t& decimalDigits) override {
    CQVSQLGetTypeInfo info;
    info.SetTransObject(&tr);
    int16_t rc = info.Retrieve(sqlType, rows);
    // Size and digits are written when a row was found; otherwise the caller's values stay as they
    // were. The first row decides, and a NULL in it counts as 0.
    if (QVSqlOk(rc) && rc != SQL_NO_DATA && info.GetBaseCount()) {
      const auto* r = info.GetRow(0);
      columnSize = r->ind_column_size == SQL_NULL_DATA ? 0 : static_cast<uint64_t>(r->column_size);
      decimalDigits = r->ind_maximum_scale == SQL_NULL_DATA ? 0 : r->maximum_scale;
    }
    info.ClearTransObject();
    return rc;
  }
};

}  // namespace

// The prober is created at the first call and lives until the program ends. The pointer is not the
// caller's to delete.
IQVTrProber* QVGetDataObjectProber() {
  static CQVDOProber prober;
  return &prober;
}

void QVUseDataObjectProber() { CQVTr::SetProber(QVGetDataObjectProber()); }
