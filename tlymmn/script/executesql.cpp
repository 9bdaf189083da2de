/*
 * Runs a script on one connection, statement by statement, and decides after each one whether to
 * go on. ExecuteSQLStream sends a statement down one of four routes: the dialect's parser, the
 * character set check, refusal under the read-only rule, or execution through a CQVSQLStmt made
 * for that attempt. After a success ReportRows prints or counts the rows and tells the loop when
 * the fetch was canceled or the connection lost. The progress entry and the Reading status pushed
 * before the loop are popped after it, so the loop must be left by break and not by return.
 */
#include "tlymmn/script/executesql.h"

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/odbc/qvresultsetprint.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrrunner.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlympt/sqlstmt.h"

namespace {

using ExecCancel = IQVSQLCancel<EXECSQL_STATUS>;

// The cancel support registers the running statement's handle only for its
// own kind; the executor works on the caller's object from outside it.
struct CancelAccess : ExecCancel {
  using ExecCancel::SetCancelHandle;
};
void RegisterCancelHandle(ExecCancel& cancel, void* hstmt) {
  // The using declaration makes the member nameable through CancelAccess, but its type is still a
  // pointer to a member of the base. It can therefore be applied to any ExecCancel object without
  // a cast.
  void (ExecCancel::*set)(void*) = &CancelAccess::SetCancelHandle;
  (cancel.*set)(hstmt);
}

// The result-set printer reports to the caller's status stack.
class CPrintStatus : public qvprint::Status {
 public:
  explicit CPrintStatus(ExecCancel* cancel) : m_pCancel(cancel) {}
  void Failed() override {
    if (m_pCancel) m_pCancel->PushStatus(EXECSQL_STATUS::ERR);
  }
  void Fetching() override {
    if (m_pCancel) m_pCancel->PushStatus(EXECSQL_STATUS::FETCHING);
  }
  // A canceled fetch is recorded as FETCH_CANCELED whatever the result code says; otherwise the
  // code itself is passed on.
  void Fetched(int16_t result, bool canceled) override {
    if (!m_pCancel) return;
    if (canceled)
      m_pCancel->PopPushStatusIf(EXECSQL_STATUS::FETCH_CANCELED, true);
    else
      m_pCancel->PopPushStatus(result);
  }

 private:
  ExecCancel* m_pCancel;
};

// SQL_NO_DATA counts as success because ODBC returns it for an update or delete that matched no
// row.
bool IsExecSuccess(int16_t rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA; }

std::string ExecRightTrimmed(const std::string& s) {
  size_t end = s.find_last_not_of(" \t\r\n\f\v");
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

IQVProgress g_headlessProgress;
// Null selects the headless object. The pointer is atomic because worker threads may read it while
// another thread installs a new one.
std::atomic<IQVProgress*> g_pAppProgress{nullptr};

// What one attempt of a statement's execution came to.
enum class ExecAttempt { Ok, Failed, Stop, Lost };

// The character set named by a MySQL-family "SET NAMES cs [COLLATE c]" or
// "SET CHARACTER SET cs" / "SET CHARSET cs", lower case and unquoted; empty
// for any other statement.
std::string ClientCharsetStatement(const std::string& noComment) {
  // Four words are enough for the longest form, "set character set cs". For example "SET NAMES
  // 'utf8mb4' COLLATE x" gives set, names, utf8mb4, collate.
  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = noComment.size();
  while (i < n && words.size() < 4) {
    while (i < n && std::isspace(static_cast<unsigned char>(noComment[i]))) ++i;
    if (i >= n || noComment[i] == ';') break;
    std::string w;
    const char q = noComment[i];
    // A quoted word keeps its letter case; CanonicalCharset lowers it before comparing. With no
    // closing quote the word runs to the end of the text and i ends one past n, which the i < n
    // tests tolerate.
    if (q == '\'' || q == '"' || q == '`') {
      for (++i; i < n && noComment[i] != q; ++i) w += noComment[i];
      ++i;
    } else {
      for (; i < n && !std::isspace(static_cast<unsigned char>(noComment[i])) && noComment[i] != ';'; ++i)
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(noComment[i])));
    }
    words.push_back(w);
  }
  // No supported form has fewer than three words. "SET CHARACTER SET" without a name has exactly
  // three and falls through to the empty result.
  if (words.size() < 3 || words[0] != "set") return {};
  if (words[1] == "names" || words[1] == "charset") return words[2];
  if (words[1] == "character" && words[2] == "set" && words.size() > 3) return words[3];
  return {};
}

std::string CanonicalCharset(std::string cs) {
  for (char& c : cs) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // utf8 is treated as another name of utf8mb3, so "UTF8" matches "utf8mb3" while "utf8mb4" stays
  // a different set.
  return cs == "utf8" ? "utf8mb3" : cs;
}

// The ODBC driver owns the client character set of a MySQL-family
// connection: it converts the program's text itself, and MariaDB's driver
// refuses SET NAMES. A script written for the command-line client says which
// character set it is in; when the connection already talks that set the
// statement has nothing to do and is not sent. Any other set cannot be had
// through the driver, which is an error of the statement.
bool HandleClientCharset(CQVTr& tr, const std::string& charset, const char* title) {
  auto& hub = CQVMsg::Get();
  std::string current;
  {
    // The query lives in its own block so that its statement is gone before the script's next one
    // uses the connection.
    CQVSQLStmt q;
    q.SetTransObject(&tr);
    q.SetSQL("select @@character_set_client");
    bool canceled = false;
    int16_t rc = q.InitSQLStmt();
    if (IsExecSuccess(rc)) rc = q.Execute(canceled);
    if (IsExecSuccess(rc) && IsExecSuccess(SQLFetch(static_cast<SQLHSTMT>(q.GetHandle())))) {
      // The zeroed buffer matters for a NULL value: SQLGetData then succeeds without writing text,
      // and current stays empty. An empty name never matches, so it ends in the error below with
      // "unknown" as the current set.
      char buf[128] = {};
      SQLLEN len = 0;
      if (IsExecSuccess(SQLGetData(static_cast<SQLHSTMT>(q.GetHandle()), 1, SQL_C_CHAR, buf, sizeof buf, &len)))
        current = buf;
    }
    q.ClearTransObject();
  }
  if (!current.empty() && CanonicalCharset(current) == CanonicalCharset(charset)) {
    hub.LogStatus(QVFormatMessage("Character set %1!s! is already the connection's; statement is not sent",
                                  {CanonicalCharset(charset)})
                      .c_str());
    return true;
  }
  hub.SetLastMessage(MSGTYPE::ERR,
                     QVFormatMessage("The connection's character set is %1!s! and the ODBC driver does not let a "
                                     "script change it to %2!s!",
                                     {current.empty() ? std::string("unknown") : current, charset})
                         .c_str(),
                     title, 0, "LoadSQL", -1);
  return false;
}

}  // namespace

IQVProgress& GetAppProgress() {
  // The pointer is loaded once, so the test and the use see the same object even if another thread
  // replaces it in between.
  IQVProgress* p = g_pAppProgress.load();
  return p ? *p : g_headlessProgress;
}

// Ownership stays with the caller, who must keep the object alive while runs may report to it.
// Null goes back to the headless counter.
void SetAppProgress(IQVProgress* progress) { g_pAppProgress = progress; }

namespace {

// Reports the rows of a statement that succeeded: fetched and printed when it
// has a result set, else the driver's count of changed rows.
ExecAttempt ReportRows(CQVSQLStmt& stmt, int16_t execRc, ExecCancel* cancel, uint32_t flags) {
  auto& hub = CQVMsg::Get();
  // There is nothing to fetch after SQL_NO_DATA, so zero rows are reported without asking the
  // driver.
  if (execRc == SQL_NO_DATA) {
    hub.LogStatus(QVFormatMessage("%1!d! row(s) affected", {0}).c_str());
    return ExecAttempt::Ok;
  }
  int64_t rows = -1;
  int16_t columns = 0;
  uint64_t printErrors = 0;
  bool canceled = false;
  CPrintStatus status(cancel);
  int16_t rc = qvprint::RetrieveResultSet(&stmt, rows, columns, printErrors, canceled,
                                          (flags & EXECSQL::NoNullMarker) ? 1u : 0u, status);
  // Cancellation is tested before the return code, so a canceled fetch is not taken for a lost
  // connection or a failed count.
  if (canceled) return ExecAttempt::Stop;
  if (!IsExecSuccess(rc) && !stmt.GetHandle()) {
    // The statement lost its handle with the connection under it.
    if (CQVTr* tr = stmt.GetTransObject()) tr->SetSuspect();
    return ExecAttempt::Lost;
  }
  // No columns means no result set, so the count comes from the driver: an update of three rows
  // logs "3 row(s) affected". A return code of -2, -1 or 2 skips this call.
  if (columns == 0 && rc != -2 && rc != -1 && rc != 2) {
    SQLLEN count = -1;
    rc = SQLRowCount(static_cast<SQLHSTMT>(stmt.GetHandle()), &count);
    // A failed call and a driver that answers -1 both leave rows negative, so no false count is
    // logged.
    rows = IsExecSuccess(rc) ? static_cast<int64_t>(count) : -1;
  }
  // A count that cannot be had is only logged. The function still returns Ok, because the
  // statement itself has already executed and must not use up the error budget.
  if (!IsExecSuccess(rc) && rc != -2)
    hub.LogStatus("Failed to determine number of affected rows");
  else if (rows >= 0)
    hub.LogStatus(QVFormatMessage("%1!d! row(s) affected", {rows}).c_str());
  else
    hub.LogStatus("number of rows affected is not available");
  return ExecAttempt::Ok;
}

}  // namespace

int32_t ExecuteSQLStream(CQVSQLStreamT<char>& stream, CQVTr& tr, ExecCancel* cancel, const char* source,
                         int64_t& execCount, int64_t& errCount, int64_t maxErrors, uint32_t flags,
                         IQVNotifyHolder* promptOwner, const STMTSEP* sep, const tagExecResume* resume) {
  auto& hub = CQVMsg::Get();
  std::string title = (flags & EXECSQL::ParseOnly) ? "Parse SQL" : "Load SQL";
  const bool named = source && *source;
  if (named) title += std::string(" ") + source;
  if ((flags & EXECSQL::LogLoading) && named) {
    std::string link;
    LOGLINKTYPE::FormatAsURL(link, source, source);
    hub.LogStatus(("Loading " + link).c_str());
  }
  // Only execCount is reset; errCount carries over from the caller and counts against maxErrors.
  // Entering with errCount 2 and maxErrors 3, the first failure ends the run.
  execCount = 0;
  if (!tr.IsConnected()) {
    hub.SetLastMessage(MSGTYPE::ERR, "Transaction is not connected", title.c_str(), 0, "LoadSQL", -1);
    return EXECSQL::Failed;
  }
  if (!stream.IsOpen()) return EXECSQL::Failed;

  CQVThread* worker = CQVThread::GetWorkerThread();
  // AppProgress is two bits, 0x140, and includes Progress, 0x40. The masked value must equal the
  // whole constant, or plain Progress would also move a worker's reports to the application's
  // object.
  IQVProgress& progress = (worker && (flags & EXECSQL::AppProgress) != EXECSQL::AppProgress)
                              ? static_cast<IQVProgress&>(*worker)
                              : GetAppProgress();
  const bool showProgress = (flags & EXECSQL::Progress) != 0;
  // The failing returns above come before this push, so they leave nothing to pop.
  if (showProgress) progress.PushProgressInfo(stream.GetTotalCount(), 0);
  // A worker thread may ask the user only when it was given an owner for the box; without a worker
  // no owner is needed.
  const bool prompt = (flags & EXECSQL::Prompt) && (!worker || promptOwner);
  if (cancel) cancel->PushStatus(EXECSQL_STATUS::Reading);
  // Consulted only after a failure, so maxErrors 0 and 1 both end the run at the first error when
  // errCount starts at 0. A negative limit never ends it.
  auto errorBudgetSpent = [&] { return maxErrors >= 0 && errCount >= maxErrors; };

  int32_t result = EXECSQL::Done;
  bool firstExecution = true;
  int64_t number = 0;
  SQLStmtT<char> stmt;
  while (!stream.IsEOF()) {
    if (worker && worker->GetSignalStop()) {
      result = EXECSQL::Canceled;
      break;
    }
    // A negative value is a read failure. A positive one marks the last turn of the loop, though
    // stmt may still hold a statement to run, so the loop breaks only after handling it.
    long got = stream.GetNextStmt(stmt, &tr, sep);
    if (got < 0) {
      hub.SetLastMessage(MSGTYPE::ERR, "Failed to get next statement", title.c_str(), 0, "LoadSQL", -1);
      ++errCount;
      result = EXECSQL::Failed;
      break;
    }
    // Empty statements are dropped before numbering, so they shift neither the skip count nor the
    // numbers given to m_fnDone.
    if (stmt.IsEmpty()) {
      if (got > 0) break;
      continue;
    }
    // With m_nSkip 2, statements 1 and 2 are read and passed over, and the third runs and is
    // reported as number 3. Without resume the number is not advanced.
    if (resume && ++number <= resume->m_nSkip) {
      if (showProgress) progress.SetDoneCount(stream.GetDoneCount());
      if (got > 0) break;
      continue;
    }
    const std::string text = stmt.GetTextString();
    const std::string& parsed = stmt.GetParsedString();
    // The parsed form is sent only when it differs from the statement's text by more than trailing
    // whitespace; otherwise the text goes out as written.
    const std::string sql = parsed != ExecRightTrimmed(text) ? parsed : text;

    bool end = false;
    if (flags & EXECSQL::ParseOnly) {
      CQVTrSQLRunner runner(tr);
      int16_t rc = tr.GetDBMSType().ParseSQL(runner, sql.c_str());
      ++execCount;
      // The parser's codes 0, 1 and 100 are accepted. The statement counts as executed either way,
      // so execCount here means statements parsed.
      if (rc != 0 && rc != 1 && rc != 100) {
        hub.SetLastMessage(MSGTYPE::ERR, text.c_str(), title.c_str(), 0, "LoadSQL", rc);
        ++errCount;
        if (errorBudgetSpent()) {
          result = EXECSQL::Failed;
          end = true;
        }
      }
    } else {
      const STMTTYPE& type = STMTTYPE::GetFromToken(stmt.GetFirstToken().GetString().c_str());
      const std::string charset = tr.GetDBMSType().GetGroup().Is(DBMSGroup::MySQL)
                                      ? ClientCharsetStatement(stmt.GetNoCommentString())
                                      : std::string();
      // This test comes before the read-only rule, so a SET NAMES that matches the connection
      // passes even when only SELECT may run. It counts as executed although nothing is sent.
      if (!charset.empty()) {
        ++execCount;
        if (!HandleClientCharset(tr, charset, title.c_str())) {
          ++errCount;
          if (errorBudgetSpent()) {
            result = EXECSQL::Failed;
            end = true;
          }
        }
      } else if ((flags & EXECSQL::NoUpdates) && (type.IsNot(STMTTYPE::SELECT) || stmt.HasSideEffect())) {
        // A refused statement adds to errCount but not to execCount, and the script goes on with
        // the next one while the error budget lasts. A SELECT is refused too when the tokenizer
        // found a side effect in it.
        std::string why =
            type.Is(STMTTYPE::SELECT)
                ? QVFormatMessage("Select statement was not executed because updates are not allowed and statement "
                                  "references %1!s!",
                                  {std::string(stmt.GetSideEffect())})
                : std::string("Only select statements may be executed when updates are not allowed. Statement is "
                              "not executed");
        hub.SetLastMessage(MSGTYPE::ERR, why.c_str(), title.c_str(), 0, "LoadSQL", -1);
        ++errCount;
        if (errorBudgetSpent()) {
          result = EXECSQL::Failed;
          end = true;
        }
      } else {
        // The body runs once for each statement; only the Try Again answer starts another round,
        // with a new statement object.
        for (bool firstAttempt = true;; firstAttempt = false) {
          CQVSQLStmt exec;
          exec.SetTransObject(&tr);
          exec.SetSQL(sql.c_str(), type);
          // With LogSQL the text is logged at each attempt and not attached to errors. Otherwise
          // it is attached on the first attempt only, so a retry does not quote the whole
          // statement again.
          if (flags & EXECSQL::LogSQL)
            hub.LogSQL(sql.c_str());
          else if (!(flags & EXECSQL::NoErrorText) && firstAttempt)
            exec.SetSQLErrorText(exec.GetSQL());
          int16_t rc = exec.InitSQLStmt();
          bool initialised = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
          bool canceled = false;
          if (initialised) {
            if (cancel) {
              // The handle must be registered before the stop check below. In the other order a
              // stop could arrive between the two, unseen by the check and with no handle to
              // cancel.
              RegisterCancelHandle(*cancel, exec.GetHandle());
              cancel->PushStatus(EXECSQL_STATUS::EXECUTING);
            }
            // A stop that came before the statement was registered found
            // nothing to cancel: it is seen here, and the statement not run.
            if (worker && worker->GetSignalStop()) {
              canceled = true;
              // The error code keeps the unrun statement out of the success branch.
              rc = SQL_ERROR;
            } else {
              const bool indeterminate = showProgress && firstExecution;
              if (indeterminate) progress.PushProgressInfo(IQVProgress::Unset, IQVProgress::Unset);
              rc = exec.Execute(canceled);
              if (indeterminate) progress.PopProgressInfo();
              firstExecution = false;
              // Counts attempts, not distinct statements, and failed ones too: a failure followed
              // by a successful retry adds 2 here and 1 to errCount.
              ++execCount;
            }
            if (cancel) {
              // Must happen before exec is destroyed, or a late cancel would reach for a handle
              // that no longer exists.
              cancel->ClearCancelHandle();
              cancel->PopStatus(EXECSQL_STATUS::EXECUTING);
              if (!IsExecSuccess(rc)) cancel->PushStatus(EXECSQL_STATUS::ERR);
            }
          }
          exec.ClearSQLErrorText();
          // A failure under a stop request is taken as the cancellation and not counted as an
          // error. A statement that succeeded despite the request is still reported, and the loop
          // stops before the next one.
          if (canceled || (worker && worker->GetSignalStop() && !IsExecSuccess(rc))) {
            result = EXECSQL::Canceled;
            end = true;
          } else if (initialised && IsExecSuccess(rc)) {
            if (flags & EXECSQL::ReportRows) {
              ExecAttempt a = ReportRows(exec, rc, cancel, flags);
              if (a == ExecAttempt::Stop) result = EXECSQL::Canceled, end = true;
              if (a == ExecAttempt::Lost) result = EXECSQL::Failed, end = true;
            }
            // Called after the rows are reported and skipped when reporting ended the run, so a
            // statement whose fetch was canceled is not recorded as done.
            if (!end && resume && resume->m_fnDone && !resume->m_fnDone(number)) result = EXECSQL::Failed, end = true;
          } else {
            // Counted before the user is asked, so a failure stays in errCount even when the retry
            // succeeds.
            ++errCount;
            if (errorBudgetSpent()) {
              result = EXECSQL::Failed;
              end = true;
            } else if (prompt) {
              std::string box = QVFormatMessage(
                  "%1!s!:\n\n%2!s!",
                  {std::string(initialised ? "Error executing statement" : "Error initializing statement"), sql});
              int32_t answer = CQVMsg::DisplayMessage(
                  MSGTYPE::ERR, box.c_str(), title.c_str(), EXECSQL::MB_CANCELTRYCONTINUE | qvmb::MB_DEFBUTTON2,
                  "LoadSQL", promptOwner);
              // Continue, or any answer other than Cancel and Try Again, falls through to the next
              // statement.
              if (answer == qvmb::IDCANCEL) {
                result = EXECSQL::Canceled;
                end = true;
              } else if (answer == EXECSQL::IDTRYAGAIN) {
                exec.ClearTransObject();
                // Continues the attempt loop, not the statement loop, so the same sql is run
                // again.
                continue;
              }
            }
          }
          exec.ClearTransObject();
          break;
        }
      }
    }
    if (!end && (flags & (EXECSQL::LogSQL | EXECSQL::ReportRows))) hub.LogBlank(LOGTYPE::STATUS);
    if (showProgress) progress.SetDoneCount(stream.GetDoneCount());
    if (end || got > 0) break;
  }
  if (showProgress) {
    progress.SetDoneCount(stream.GetDoneCount());
    progress.PopProgressInfo();
  }
  if (cancel) cancel->PopStatus(EXECSQL_STATUS::Reading);
  return result;
}
