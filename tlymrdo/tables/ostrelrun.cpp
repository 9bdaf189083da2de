/*
 * Keeps the rows of ostrel_run: one is inserted when a run starts, gets its status and end time
 * when the run ends, and is deleted by key, by node or when a schedule's history is trimmed. A
 * method fills a row or the bind row, then names a statement id, and SetStmtAttr supplies the SQL
 * for that id, so the values have to be in place before the statement runs. The procedure methods
 * share the parsed name and its SQL form as members: PrepareProc must succeed before the call is
 * built or the catalogue is searched.
 */
#include "tlymrdo/tables/ostrelrun.h"

#include <cctype>

#include "qvcom/base/qvformat.h"
#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "tlymrdo/base/runstatus.h"

const char* const CDOstrelRun::szCN_run_oid = "run_oid";
const char* const CDOstrelRun::szCN_node_no = "node_no";
const char* const CDOstrelRun::szCN_sync_cd = "sync_cd";
const char* const CDOstrelRun::szCN_task_type_cd = "task_type_cd";
const char* const CDOstrelRun::szCN_sched_oid = "sched_oid";
const char* const CDOstrelRun::szCN_run_status_cd = "run_status_cd";
const char* const CDOstrelRun::szCN_run_start_dtm = "run_start_dtm";
const char* const CDOstrelRun::szCN_run_end_dtm = "run_end_dtm";

namespace {

constexpr const char* kProcCaption = "Run End Procedure";

// A name from outside, fit for a message: printable ASCII kept, anything else
// (control bytes, bytes of broken or foreign text) shown as '?', and cut short.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p && out.size() < 300; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  return out;
}

bool IsPlainIdentifier(const std::string& s) {
  // Accepts 1 to 128 characters. Digits and '$' may follow the first character but not be it:
  // "run_2$" passes, "2run" and "a b" do not. The casts to unsigned char matter because the cctype
  // functions are undefined for negative char values.
  if (s.empty() || s.size() > 128) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0])) && s[0] != '_') return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  return true;
}

bool IsSQLite(const CQVTr* tr) {
  // A missing connection or a type without a code counts as not SQLite, so callers then take the
  // general ODBC branch.
  const char* cd = tr ? qvdialect::GetCD(tr->GetDBMSTypePtr()) : nullptr;
  return cd && std::string(cd) == "SQLITE";
}

// The day of a run's end as year * 1000 + day of the year. SQLite's driver
// passes the scalar-function escapes through untranslated and SQLite has no
// year or dayofyear, so it gets its own date functions.
std::string DayKey(const CQVTr* tr) {
  // Both branches must give the same number for the same day, as TrimID counts distinct values of
  // it. 1 February 2024 is 2024 * 1000 + 32 = 2024032. The factor 1000 leaves room for day 366, so
  // two days never share a key. The cast turns strftime's '032' into 32.
  if (IsSQLite(tr))
    return "cast(strftime('%Y', r1.run_end_dtm) as integer)*1000 + \t\t\t\t "
           "cast(strftime('%j', r1.run_end_dtm) as integer)";
  return "{fn      year(r1.run_end_dtm)}*1000 + \t\t\t\t {fn dayofyear(r1.run_end_dtm)}";
}

// The product folds routine names to one case: they are found whatever case
// the user wrote.
bool SameProcName(const CQVTr* tr, const std::string& a, const std::string& b) {
  // Products outside the MySQL group are compared exactly, case included. Within it "Trim_Runs"
  // equals "trim_runs". The connection must not be null here.
  if (!qvdialect::IsGroup(tr->GetDBMSTypePtr(), qvdialect::Group::MySQL)) return a == b;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

CDOstrelRun::CDOstrelRun(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  // Each definition ties a column name to its length/NULL indicator and its value field in tagBUF,
  // and fills the parameter attributes that SetStmtAttr later passes by address. FinishColumns
  // comes after the last definition.
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::Char>(m_bcaTaskTypeCd, &m_parmTaskTypeCd, szCN_task_type_cd, &tagBUF::ind_task_type_cd,
                        &tagBUF::task_type_cd);
  DefineColumn<K::Integer>(m_bcaSchedOid, &m_parmSchedOid, szCN_sched_oid, &tagBUF::ind_sched_oid, &tagBUF::sched_oid);
  DefineColumn<K::Char>(m_bcaRunStatusCd, &m_parmRunStatusCd, szCN_run_status_cd, &tagBUF::ind_run_status_cd,
                        &tagBUF::run_status_cd);
  DefineColumn<K::Timestamp>(m_bcaRunStartDtm, &m_parmRunStartDtm, szCN_run_start_dtm, &tagBUF::ind_run_start_dtm,
                             &tagBUF::run_start_dtm);
  DefineColumn<K::Timestamp>(m_bcaRunEndDtm, &m_parmRunEndDtm, szCN_run_end_dtm, &tagBUF::ind_run_end_dtm,
                             &tagBUF::run_end_dtm);
  FinishColumns();
  SetServerInitStmtID(InsertID, NowAndUserID);
  // The call names the procedure asked for last.
  SetRebuild(RunEndProcID, true);
}

void CDOstrelRun::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_oid: ", row->ind_run_oid, row->run_oid, "NULL");
}

int16_t CDOstrelRun::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kByRun = "where run_oid = :run_oid";
  // The parameter names in these texts are the column names defined in the constructor, so
  // renaming a column means changing both. An id without a case returns 0 and sets no SQL.
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_run where node_no = :node_no and sync_cd = :sync_cd");
    case InsertID:
      // run_oid is not among the inserted columns. AddRun reads it from the row after the insert,
      // with IdentityID as the statement that targets this column.
      for (const NAMEDPARMATTR* p :
           {&m_parmNodeNo, &m_parmSyncCd, &m_parmTaskTypeCd, &m_parmSchedOid, &m_parmRunStatusCd})
        stmt.AddParm(*p, nullptr);
      // The start time is the statement's GetNow() expression instead of a row value, so AddRun
      // does not fill run_start_dtm.
      stmt.AddParm(m_parmRunStartDtm, stmt.GetNow());
      return BuildInsert(stmt, {&m_parmRunEndDtm}, OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      return BuildIdentity(stmt, m_bcaRunOid, {"node_no", "sync_cd", "task_type_cd"});
    case DeleteID:
      return BuildDelete(stmt, kByRun);
    case DeleteByNodeNoID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmRunEndDtm, &m_parmRunStatusCd}, kByRun);
    case LogRunEndID:
      // As with the start time, the end comes from GetNow(), and only the status is taken from the
      // row. UpdateID differs in that it writes the run_end_dtm held by the row.
      stmt.AddParm(m_parmRunEndDtm, stmt.GetNow());
      return BuildUpdate(stmt, {&m_parmRunStatusCd}, kByRun);
    case RunEndProcID: {
      // Only a name checked by PrepareProc and written by the connection
      // reaches the text; the ids are bound where the bind row holds them.
      if (m_strProcSQLName.empty()) return -1;
      // For the name dbo.after_run, if it needs no quotes, the text is "{call dbo.after_run(
      // :run_oid, :sched_oid ) }", the ODBC escape for a procedure call.
      std::string sql = "{call " + m_strProcSQLName + "( :run_oid, :sched_oid ) }";
      return stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    }
    case TrimID: {
      // Keeps the runs of the latest run_history_max_days days on which a run ended; days without
      // runs do not count. With a limit of 2 and runs ending on the 1st, 5th and 9th, a run of the
      // 1st sees 3 distinct days from its end onwards, 3 > 2, so the inner select yields the last
      // such end and everything up to it goes. If no run exceeds the limit, max() is NULL and
      // nothing is deleted. Runs with a NULL run_end_dtm never match and stay.
      std::string where =
          "where sched_oid = :sched_oid and run_end_dtm <= (select max(run_end_dtm) from ostrel_run r where "
          "sched_oid = :sched_oid and (select count( distinct( " +
          DayKey(stmt.GetTransObject()) +
          " ) )\tfrom ostrel_run r1 where r1.sched_oid = :sched_oid and r1.run_end_dtm >= r.run_end_dtm ) > "
          "(select run_history_max_days from ostrel_schedule where sched_oid = :sched_oid ))";
      // Executed on the bind row: no parameter offset.
      return stmt.SetSQLDelete(GetSQLTableName(), where.c_str());
    }
    default:
      return 0;
  }
}

int32_t CDOstrelRun::AddRun(int32_t nodeNo, const char* syncCd, const char* taskTypeCd, int32_t schedOid) {
  // Returns the new run_oid, or -1. The rows held by this object are reset first, so pointers to
  // earlier rows must not be used after this call.
  ResetRows();
  tagBUF* r = AddRow();
  if (!r) return -1;
  SetColOrNull(r->ind_node_no, r->node_no, nodeNo);
  SetColOrNull(r->ind_sched_oid, r->sched_oid, schedOid);
  SetCol(r->ind_sync_cd, r->sync_cd, syncCd);
  SetCol(r->ind_task_type_cd, r->task_type_cd, taskTypeCd);
  SetCol(r->ind_run_status_cd, r->run_status_cd, RUN_STATUS::Started.GetCD());
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, r, InsertID, 0);
  // The return value is the key, so an insert that leaves run_oid NULL is reported as a failure as
  // well.
  if (QVSqlFailed(rc) || r->ind_run_oid == SQL_NULL_DATA) return -1;
  return r->run_oid;
}

int32_t CDOstrelRun::LogRunEnd(int32_t runOid, int32_t lrc) {
  // Closes a run: the result code lrc is mapped to a status and written together with the end
  // time. Returns 0 only when exactly one row was updated without error, otherwise -1. Like AddRun
  // it resets the object's rows.
  ResetRows();
  tagBUF* r = AddRow();
  if (!r) return -1;
  SetColOrNull(r->ind_run_oid, r->run_oid, runOid);
  SetCol(r->ind_run_status_cd, r->run_status_cd, RUN_STATUS::GetFromLRC(lrc).GetCD());
  // No row updated is reported below, with the run's id.
  SetAllowSQLNoDataFound(r, true);
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, r, LogRunEndID, 0);
  if (rc != SQL_NO_DATA && affected == 1) return QVSqlFailed(rc) ? -1 : 0;
  // Reached when the statement itself worked but did not hit one row. Other SQL errors return -1
  // without this message, which would hide the real cause. A negative count, meaning the driver
  // gave none, is shown as 0.
  if (rc == SQL_NO_DATA || QVSqlOk(rc)) {
    std::string text =
        QVFormatMessage("Expected to update one row in ostrel_run for run_oid %1!d!. Number of rows updated was %2!d!",
                        {runOid, affected < 0 ? int64_t{0} : affected});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "LogRunEnd", rc);
  }
  return -1;
}

bool CDOstrelRun::ParseProcName(const char* text, std::string parts[3], int& count) {
  // Splits "name", "qualifier.name" or "catalogue.qualifier.name". " dbo.trim " gives count 2 and
  // parts "", "dbo", "trim". On failure the three parts are empty, but count may hold the pieces
  // read so far, so only the return value tells whether the result can be used.
  count = 0;
  for (int i = 0; i < 3; ++i) parts[i].clear();
  if (!text) return false;
  std::string s = text;
  // Blanks around the name are not part of it.
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  s = s.substr(b, e - b + 1);
  std::string given[3];
  size_t start = 0;
  while (true) {
    // Stops a fourth part before it is written past the end of given. "a.b.c.d" fails here, while
    // "a..b" and "a." fail below because an empty part is no identifier.
    if (count == 3) return false;
    size_t dot = s.find('.', start);
    given[count] = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!IsPlainIdentifier(given[count])) return false;
    ++count;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Right-aligned: the last part is the name, the one before it the qualifier.
  for (int i = 0; i < count; ++i) parts[3 - count + i] = given[i];
  return true;
}

bool CDOstrelRun::ProceduresSupported() {
  CQVTr* tr = GetTransObject();
  if (!tr || !tr->IsConnected()) return false;
  char yn[8] = {0};
  SQLSMALLINT len = 0;
  SQLRETURN rc = SQLGetInfo(static_cast<SQLHDBC>(tr->Gethdbc()), SQL_PROCEDURES, yn, sizeof yn, &len);
  if (QVSqlFailed(rc)) return false;
  // SQL_PROCEDURES is answered with "Y" or "N". SQLite is excluded whatever its driver answers. No
  // connection or a failed query also counts as unsupported.
  return (yn[0] == 'Y' || yn[0] == 'y') && !IsSQLite(tr);
}

int16_t CDOstrelRun::PrepareProc(const char* procName, const char* routine) {
  m_strRunEndProcName = procName ? procName : "";
  // Cleared before any check, so that after a failure RunEndProcID finds an empty name and refuses
  // to build, instead of calling the procedure of an earlier request.
  m_strProcSQLName.clear();
  if (!ParseProcName(procName, m_strProcParts, m_nProcParts)) {
    std::string text =
        QVFormatMessage("Run end procedure name '%1!s!' is not a valid procedure name", {Printable(procName)});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kProcCaption, 0, routine, -1);
    return -1;
  }
  CQVTr* tr = GetTransObject();
  if (!tr) return -1;
  if (!ProceduresSupported()) {
    std::string text = QVFormatMessage(
        "Run end procedure '%1!s!' is not supported: the repository database (%2!s!) has no stored procedures",
        {Printable(procName), tr->GetDBMSName()});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kProcCaption, 0, routine, -1);
    return -1;
  }
  // Each part quoted where the product needs it; a part can never close the
  // quote early, since only plain identifiers get here.
  std::string part;
  // The parts are right-aligned, so a name of two parts starts at index 1 and the empty catalogue
  // slot adds no leading dot.
  for (int i = 3 - m_nProcParts; i < 3; ++i) {
    if (!m_strProcSQLName.empty()) m_strProcSQLName += ".";
    m_strProcSQLName += tr->GetIdentifierName(part, m_strProcParts[i], 1);
  }
  return 0;
}

int16_t CDOstrelRun::ExecuteRunEndProc(const char* procName, int32_t runOid, int32_t schedOid) {
  // PrepareProc has already set a message for a bad name or an unsupported database, so its code
  // is passed on as it is. routine is the name shown as the source of that message.
  int16_t rc = PrepareProc(procName, "ExecuteRunEndProc");
  if (rc) return rc;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetColOrNull(b->ind_run_oid, b->run_oid, runOid);
  SetColOrNull(b->ind_sched_oid, b->sched_oid, schedOid);
  // The two ids are read from the bind row itself, not from a row of the row set, so an offset
  // left by an earlier row statement has to be reset.
  ParamBindOffset() = 0;
  bool canceled = false;
  rc = Execute(RunEndProcID, b, canceled);
  // A procedure may leave results open; the next call needs the cursor closed.
  if (CQVSQLStmt* stmt = GetStmt(RunEndProcID); stmt && stmt->GetHandle()) stmt->SQLFreeStmt(SQL_CLOSE);
  // A call that returns no rows is a completed call.
  return rc == SQL_NO_DATA ? 0 : rc;
}

int16_t CDOstrelRun::FindProcedure(bool& found) {
  // Looks the prepared name up in the ODBC catalogue. A return of 0 means only that the search
  // worked; found holds the answer.
  found = false;
  CQVTr* tr = GetTransObject();
  int16_t rc = QVCatalogCallAllowed(tr, "SQLProcedures", "TestRunEndProc");
  if (rc) return rc;
  CQVSQLStmt stmt;
  // The statement object supplies the handle and the error reporting. Its text is just a label,
  // since SQLProcedures is called directly on the handle below, and the handle is fetched only
  // after InitSQLStmt succeeded.
  stmt.SetTransObject(tr);
  stmt.SetSQL("SQLProcedures", STMTTYPE::NONE);
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  rc = stmt.InitSQLStmt();
  if (QVSqlFailed(rc)) return rc;
  SQLHSTMT h = static_cast<SQLHSTMT>(stmt.GetHandle());
  // The arguments are search patterns: the pattern characters of the name are
  // escaped, and every row is compared with the name as given.
  char esc[8] = {0};
  SQLSMALLINT escLen = 0;
  SQLGetInfo(static_cast<SQLHDBC>(tr->Gethdbc()), SQL_SEARCH_PATTERN_ESCAPE, esc, sizeof esc, &escLen);
  auto pattern = [&](const std::string& s) {
    // With '\' as the escape character, run_end becomes run\_end. Without one the name goes in as
    // it is, '_' then matches any character, and the comparison in the fetch loop drops the extra
    // rows.
    if (!esc[0]) return s;
    std::string out;
    for (char c : s) {
      if (c == '_' || c == '%' || c == esc[0]) out += esc[0];
      out += c;
    }
    return out;
  };
  // Two parts are schema and name where the product has schemas, else
  // catalogue (database) and name.
  std::string cat = m_strProcParts[0], schem = m_strProcParts[1];
  // "sales.trim" is parsed as qualifier "sales". Where the product has no schemas, the swap makes
  // it the catalogue and leaves the schema empty.
  if (m_nProcParts == 2 && !tr->IsSchemaNameSupported()) std::swap(cat, schem);
  std::string schemPat = pattern(schem), namePat = pattern(m_strProcParts[2]);
  // A null pointer means no restriction on that argument, while an empty string would ask for
  // procedures without a catalogue or schema. The pointers refer to the local strings, which must
  // outlive the call. The catalogue is passed unescaped because ODBC does not treat it as a
  // pattern here.
  auto arg = [](const std::string& s) { return s.empty() ? nullptr : (SQLCHAR*)s.c_str(); };
  auto len = [](const std::string& s) { return static_cast<SQLSMALLINT>(s.size()); };
  SQLRETURN r = SQLProcedures(h, arg(cat), len(cat), arg(schemPat), len(schemPat), arg(namePat), len(namePat));
  if (QVSqlFailed(r)) return stmt.DiagSQLError(r, "TestRunEndProc");
  while ((r = SQLFetch(h)) == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) {
    char schemBuf[257] = {0}, nameBuf[257] = {0};
    SQLLEN schemInd = 0, nameInd = 0;
    // Columns 2 and 3 of the SQLProcedures result are schema and name. They are read in ascending
    // order, which many drivers require of SQLGetData.
    SQLGetData(h, 2, SQL_C_CHAR, schemBuf, sizeof schemBuf, &schemInd);
    SQLGetData(h, 3, SQL_C_CHAR, nameBuf, sizeof nameBuf, &nameInd);
    if (nameInd == SQL_NULL_DATA || !SameProcName(tr, nameBuf, m_strProcParts[2])) continue;
    // The schema is compared only if one was given; an unqualified name accepts a match in any
    // schema.
    if (!schem.empty() && (schemInd == SQL_NULL_DATA || !SameProcName(tr, schemBuf, schem))) continue;
    found = true;
    break;
  }
  if (r != SQL_NO_DATA && !found && QVSqlFailed(r)) return stmt.DiagSQLError(r, "TestRunEndProc");
  SQLFreeStmt(h, SQL_CLOSE);
  return 0;
}

int16_t CDOstrelRun::TestRunEndProc(const char* procName) {
  // Checks a name without calling the procedure. Returns 0 if it exists, SQL_NO_DATA with a
  // message if it does not, and another code if the name is bad or the search failed.
  int16_t rc = PrepareProc(procName, "TestRunEndProc");
  if (rc) return rc;
  bool found = false;
  rc = FindProcedure(found);
  if (QVSqlFailed(rc)) return rc;
  if (found) return 0;
  std::string text =
      QVFormatMessage("Run end procedure '%1!s!' does not exist in the repository database", {Printable(procName)});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kProcCaption, 0, "TestRunEndProc", SQL_NO_DATA);
  return SQL_NO_DATA;
}

int16_t CDOstrelRun::TrimRunHistory(int32_t schedOid, int64_t& deleted) {
  // run_history_trim_ind is not looked at here or in the TrimID statement; a caller that honours
  // it has to test it first.
  deleted = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetColOrNull(b->ind_sched_oid, b->sched_oid, schedOid);
  ParamBindOffset() = 0;
  bool canceled = false;
  int16_t rc = Execute(TrimID, b, canceled);
  if (QVSqlFailed(rc)) return rc;
  int64_t affected = 0;
  int16_t c = GetAffectedCount(TrimID, affected, nullptr);
  if (QVSqlFailed(c)) return c;
  deleted = affected < 0 ? 0 : affected;
  // A driver that reports success for a delete of nothing still deleted nothing.
  return deleted == 0 ? SQL_NO_DATA : rc;
}

int16_t CDOstrelRun::DeleteByNodeNo(int32_t nodeNo, int64_t& deleted) {
  // The member pointers say which bind row field receives nodeNo, matching the :node_no parameter
  // of the statement.
  return DeleteByKey(DeleteByNodeNoID, &tagBUF::ind_node_no, &tagBUF::node_no, nodeNo, deleted);
}

int16_t CDOstrelRun::Retrieve(int32_t nodeNo, const char* syncCd, uint64_t& count) {
  tagBUF* b = GetBindRow();
  count = 0;
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, nodeNo);
  SetCol(b->ind_sync_cd, b->sync_cd, syncCd);
  // The message needs a string even when syncCd is null, and building a std::string from a null
  // pointer is undefined, so an empty text stands in.
  std::string sync = syncCd ? syncCd : "";
  bool canceled = false;
  return RetrieveRowsText(SelectID, count, canceled, [&] {
    return QVFormatMessage("Error retrieving runs for node_no %1!d!, sync_cd %2!s!", {nodeNo, sync});
  });
}
