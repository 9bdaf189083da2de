/*
 * Prints log messages on the terminal and query results as text tables. Both LogMsg forms build
 * one line and pass it to Log, which applies the level and status-thread filters, then sends
 * problems to stderr and the rest to stdout. Problem lines are remembered per log, so a repeat is
 * only counted until ReportRepeats prints the count. A process-wide set of live logs lets
 * ReportAllRepeats reach each of them.
 */
#include "tlymatch/consolelog.h"

#include <cstdio>
#include <set>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsgtype.h"

namespace tlyapp {

namespace {

std::mutex g_lockConsoles;
std::set<CConsoleLog*> g_setConsoles;

}  // namespace

CConsoleLog::CConsoleLog() {
  std::lock_guard g(g_lockConsoles);
  g_setConsoles.insert(this);
}

CConsoleLog::~CConsoleLog() {
  std::lock_guard g(g_lockConsoles);
  g_setConsoles.erase(this);
}

void CConsoleLog::ReportAllRepeats() {
  std::lock_guard g(g_lockConsoles);
  // The lock is held for the whole walk: a log being destroyed waits in its destructor, so no
  // pointer here dangles. ReportRepeats takes its own lock inside this one; keep that order.
  for (CConsoleLog* log : g_setConsoles) log->ReportRepeats();
}

bool CConsoleLog::IsPassStatus(const LOGTYPE& level) const {
  if (!level.Is(LOGTYPE::STATUS)) return true;
  // Read once, so that both comparisons see the same id even if another thread changes it.
  const std::thread::id only = m_statusThread;
  return only == std::thread::id() || only == std::this_thread::get_id();
}

int32_t CConsoleLog::Log(const LOGTYPE& level, const char* text) {
  if (!IsPassFilter(level) || !IsPassStatus(level)) return 0;
  const bool problem = level.Is(LOGTYPE::ERR) || level.Is(LOGTYPE::WARNING);
  // A terminal shows the links' visible texts, not their markup.
  const std::string plain = QVPlainLogText(text ? text : "");
  if (problem) {
    const std::string line = std::string(level.GetLabel()) + ": " + plain;
    if (!CountRepeat(line)) std::fprintf(stderr, "%s\n", line.c_str());
  } else
    std::fprintf(stdout, "%s\n", plain.c_str());
  return 0;
}

// A line logged three times is printed once and counted twice, reported later as "said 2 more
// times".
bool CConsoleLog::CountRepeat(const std::string& line) {
  std::lock_guard g(m_lockRepeats);
  auto it = m_mapSaid.find(line);
  if (it != m_mapSaid.end()) {
    ++m_vSaid[it->second].second;
    return true;
  }
  // Once the table is full, a new line is not remembered and so prints every time.
  if (m_vSaid.size() < MaxRemembered) {
    // The map holds the line's index in the vector, so it is taken before the vector grows.
    m_mapSaid.emplace(line, m_vSaid.size());
    m_vSaid.emplace_back(line, 0);
  }
  return false;
}

void CConsoleLog::ReportRepeats() {
  std::lock_guard g(m_lockRepeats);
  for (auto& [line, repeats] : m_vSaid) {
    if (repeats == 0) continue;
    std::fprintf(stderr, "%s (said %llu more time%s)\n", line.c_str(), static_cast<unsigned long long>(repeats),
                 repeats == 1 ? "" : "s");
    // Only the count restarts; the line stays remembered and is not printed in full by Log again.
    repeats = 0;
  }
  std::fflush(stderr);
}

int32_t CConsoleLog::LogBlank(const LOGTYPE& level) {
  // A blank line separates lines that are shown: none for filtered ones.
  if (!IsPassFilter(level) || !IsPassStatus(level)) return 0;
  std::fputc('\n', stdout);
  return 0;
}

int32_t CConsoleLog::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE*,
                            const char*, const char* context) {
  std::string line = QVFormatMessage("%1!s! (SQLState %2!s!, native error %3!d!)",
                                     {text ? text : "", sqlState ? sqlState : "", nativeError});
  if (context && *context) line += std::string(" ") + context;
  return Log(LOGTYPE::GetFromSQLReturn(rc), line.c_str());
}

int32_t CConsoleLog::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char*,
                            int32_t) {
  std::string line = (caption && *caption) ? std::string(caption) + ": " + (text ? text : "") : (text ? text : "");
  return Log(type.GetLogType(), line.c_str());
}

int16_t CQueryPrinter::Print(CQVTr& tr, const std::string& sql) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql.c_str());
  int16_t rc = stmt.InitSQLStmt();
  bool canceled = false;
  if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
  if (QVSqlOk(rc)) {
    int64_t rows = 0;
    int16_t columns = 0;
    uint64_t errors = 0;
    rc = RetrieveResultSet(&stmt, rows, columns, errors, canceled, qvprint::kFitToContents);
    // An end of data without errors counts as success, so an empty result still prints "(0 rows)".
    if (rc == SQL_NO_DATA && errors == 0) rc = 0;
    if (rc == 0) std::printf("(%lld row%s)\n", static_cast<long long>(rows), rows == 1 ? "" : "s");
  }
  stmt.ClearTransObject();
  return rc;
}

}  // namespace tlyapp
