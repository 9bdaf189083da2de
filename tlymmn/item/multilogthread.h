// The log of a comparison item: its own sinks first; without any, the log of
// the calling worker thread, unless that worker already logs into the item
// (which would send the line round between the two for ever).
#pragma once

#include "qvcom/report/qvlog.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymmn/item/ostrel.h"

// An empty tag that serves as a template argument of MXMultiLogThread. The template never reads
// its parameter, so a tag only makes one instantiation a different type from the next.
struct baselogTYPE {};
struct execscriptlogTYPE {};

// Each log override hands Route the same call twice: once for the worker thread's log and once for
// the item's own CQVMultiLog base. The second is written with the qualified name CQVMultiLog::,
// which switches off virtual dispatch; a plain call would land in the override again and recurse
// without end.
template <class LogTag>
class MXMultiLogThread : public COstrel, public CQVMultiLog {
 public:
  int32_t Log(const LOGTYPE& level, const char* text) override {
    return Route([&](CQVLog* l) { return l->Log(level, text); },
                 [&] { return CQVMultiLog::Log(level, text); });
  }
  int32_t LogBlank(const LOGTYPE& level) override {
    return Route([&](CQVLog* l) { return l->LogBlank(level); }, [&] { return CQVMultiLog::LogBlank(level); });
  }
  int32_t LogHeader(const char* text) override {
    return Route([&](CQVLog* l) { return l->LogHeader(text); }, [&] { return CQVMultiLog::LogHeader(text); });
  }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override {
    return Route([&](CQVLog* l) { return l->LogFooter(level, text); },
                 [&] { return CQVMultiLog::LogFooter(level, text); });
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override {
    return Route([&](CQVLog* l) { return l->LogMsg(type, text, caption, flags, routine, rc); },
                 [&] { return CQVMultiLog::LogMsg(type, text, caption, flags, routine, rc); });
  }
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override {
    return Route([&](CQVLog* l) { return l->LogMsg(sqlState, nativeError, text, rc, dbms, routine, context); },
                 [&] { return CQVMultiLog::LogMsg(sqlState, nativeError, text, rc, dbms, routine, context); });
  }
  int32_t ClearLogEntry() override {
    return Route([&](CQVLog* l) { return l->ClearLogEntry(); }, [&] { return CQVMultiLog::ClearLogEntry(); });
  }
  int32_t ClearLogDisplay() override {
    return Route([&](CQVLog* l) { return l->ClearLogDisplay(); }, [&] { return CQVMultiLog::ClearLogDisplay(); });
  }
  int32_t LogEnd(int32_t result) override {
    return Route([&](CQVLog* l) { return l->LogEnd(result); }, [&] { return CQVMultiLog::LogEnd(result); });
  }
  using CQVLog::Log;
  using CQVLog::LogFooter;

 private:
  // The result 1 means that no sink took the call. Only then is the worker tried; any other code
  // from the item's own sinks, 0 or an error, goes back unchanged.
  template <class Op, class Own>
  int32_t Route(Op&& op, Own&& own) {
    int32_t rc = own();
    if (rc != 1) return rc;
    CQVThread* worker = CQVThread::GetWorkerThread();
    if (!worker) return 1;
    // A paused log answers 0, not 1, so the line is dropped but the caller does not see it as
    // untaken.
    if (IsLogPaused(worker)) return 0;
    // The worker already has this item among its logs, so passing the line on would bring it
    // straight back here.
    if (worker->HasLog(this)) return 1;
    return op(worker);
  }
};
