// The statement-by-statement script executor shared by the script panes, the
// repository wizard and the comparison scripts: it reads statements from a
// tokenizer stream, runs (or only parses) each on one connection, counts
// them and their failures, keeps the read-only rule, reports row counts,
// stops between statements when asked and lets the user retry a failure.
#pragma once

#include <cstdint>
#include <functional>

#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstmttype.h"
#include "tlympt/qvsqlstream.h"

class CQVTr;
class IQVNotifyHolder;
class IQVProgress;

// Flags of ExecuteSQLStream.
struct EXECSQL {
  static constexpr uint32_t Prompt = 0x1;          // ask after a failed statement
  static constexpr uint32_t ParseOnly = 0x2;       // hand statements to the dialect's parser
  static constexpr uint32_t LogSQL = 0x4;          // log each statement before it runs
  static constexpr uint32_t ReportRows = 0x8;      // affected or fetched rows after each success
  static constexpr uint32_t NoErrorText = 0x10;    // failures do not quote the statement
  static constexpr uint32_t Progress = 0x40;       // progress by the stream's position
  static constexpr uint32_t AppProgress = 0x140;   // (both bits) on the application's progress
  static constexpr uint32_t NoNullMarker = 0x80;   // result sets print NULL as blank
  static constexpr uint32_t NoUpdates = 0x200;     // only plain SELECT statements run
  static constexpr uint32_t LogLoading = 0x400;    // "Loading <source>" first

  // Results.
  static constexpr int32_t Done = 0;
  static constexpr int32_t Canceled = 0x1000;
  static constexpr int32_t Failed = -1;

  // The error box of a failed statement (Cancel, Try Again, Continue) and its
  // answers, numbered as the platform numbers them.
  static constexpr uint32_t MB_CANCELTRYCONTINUE = 0x6;
  static constexpr int32_t IDTRYAGAIN = 10;
  static constexpr int32_t IDCONTINUE = 11;
};

// A script taken up where an earlier run of it stopped: its first m_nSkip
// statements are read but not run, and m_fnDone hears of each statement
// that then ran without error (its number, counted from 1 in the stream)
// before the next one is read; false from it fails the run.
struct tagExecResume {
  int64_t m_nSkip = 0;
  std::function<bool(int64_t number)> m_fnDone;
};

// 0 done, 4096 stopped or canceled, -1 failed. execCount is set to 0 first and
// counts statements run or parsed; errCount only grows. maxErrors -1: no limit.
int32_t ExecuteSQLStream(CQVSQLStreamT<char>& stream, CQVTr& tr, IQVSQLCancel<EXECSQL_STATUS>* cancel,
                         const char* source, int64_t& execCount, int64_t& errCount, int64_t maxErrors,
                         uint32_t flags, IQVNotifyHolder* promptOwner, const STMTSEP* sep,
                         const tagExecResume* resume = nullptr);

// The application's progress, which runs without a worker thread report to.
// Headless it is a plain counter object; the user interface installs its own.
IQVProgress& GetAppProgress();
void SetAppProgress(IQVProgress* progress);
