// The save-as framework an owner of results (a comparison, a comparison
// tree) plugs into. IOstrelSaveAs is what every owner is: it answers the
// column value rules and owns the one save-as thread that runs at a time.
// IOstrelSaveAsTextBase<Tag> is one format writer's frame: it runs the format
// on a stream (copy-as, or a file opened for the purpose), with progress and
// the completion log line, or on the owner's save-as thread. An owner derives
// from the writers it offers and implements the value and label callbacks
// once for all of them.
//
// A file is written as a temporary file beside the target and renamed over
// it only when the writer succeeded, so that a failed or stopped run leaves
// the previous file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/iostrelsaveasrun.h"
#include "tlymcmp/saveas/saveasopt.h"

class CQVLog;
class CQVThread;

class IOstrelSaveAs : public IOstrelSaveAsRun {
 public:
  // Statuses of a run: 0 done, STATUS_CANCELED stopped, -1 failed; and 1
  // from SaveAsTextThread when a save-as of the owner still runs.
  static constexpr int32_t STATUS_CANCELED = 4096;
  static constexpr int32_t STATUS_BUSY = 1;

  IOstrelSaveAs();
  IOstrelSaveAs(const IOstrelSaveAs&) = delete;
  IOstrelSaveAs& operator=(const IOstrelSaveAs&) = delete;
  // Owners call StopSaveAsWait in their own destructor, so that the thread
  // never calls back into a half-destroyed owner; this one waits again.
  virtual ~IOstrelSaveAs();

  // ---- what the owner answers ----
  // The log the completion line goes to; null for none.
  virtual CQVLog* GetSaveAsLog() = 0;
  // On the save-as thread: restarts the thread's elapsed time.
  virtual void OnSaveAsThreadBegin(uint32_t side);
  virtual void OnSaveAsThreadEnd(int32_t result, uint32_t side) {}
  // -2 without a running save-as thread, else its percent done.
  int32_t GetPercentDoneSaveAs() const override;
  virtual int16_t SaveAsGetColDataType(uint32_t side, uint32_t column) = 0;
  virtual bool SaveAsGetRTrimSetting(uint32_t side, uint32_t column, const RTRIMSPACE& rule) { return false; }
  virtual bool SaveAsGetNillIsNullSetting(uint32_t side, uint32_t column, const NILLISNULL& rule) { return false; }
  virtual bool SaveAsGetZeroIsNullSetting(uint32_t side, uint32_t column, const ZEROISNULL& rule) { return false; }
  virtual bool SaveAsGetInsertNullsIfSetting(uint32_t side, uint32_t column) { return true; }
  // The maximum write-thread count in force for the side: negative none, 0
  // automatic, else the bound.
  virtual int16_t SaveAsGetMaxWriteThreadCount(uint32_t side) { return 0; }
  // What automatic means: no bound here (-1).
  virtual int16_t SaveAsGetAutoWriteThreadCount() { return -1; }

  bool IsSaveAsRunning() const override;
  // Signals the save-as thread to stop (with `stop`) and waits for its end.
  void StopSaveAsWait(bool stop = true) override;
  // Signals the save-as thread to stop without waiting for it.
  void SignalSaveAsStop();
  // The caption of the running save-as thread; empty when none runs.
  std::string GetSaveAsCaption() const override;
  // One record per column, in column order; the count.
  size_t GetColValueFlag(std::vector<tagValueFlag>& out, const std::vector<uint32_t>& columns,
                         const SAVEAS_ANC& options);

 protected:
  using StreamWriter = std::function<int32_t(std::ostream&, const SAVEAS_TEXT_BASE&)>;
  using FileWriter = std::function<int32_t(const std::string&, const SAVEAS_TEXT_BASE&)>;
  // Runs the writer on the stream with a progress level on a worker thread,
  // then writes the completion line; 0, 4096 or -1.
  int32_t RunSaveAsStream(std::ostream& os, const SAVEAS_TEXT_BASE& options, const char* file,
                          const StreamWriter& writer);
  // The completion line of a run in the owner's log (none for a preview or
  // a copy-as): complete, canceled or failed, and the file written.
  void LogSaveAsOutcome(const SAVEAS_ANC& options, int32_t result, const char* file, uint64_t written);
  // Opens a temporary file beside `file`, writes the mark of the encoding,
  // runs the stream form and renames the file over `file` on success.
  int32_t RunSaveAsFile(const std::string& file, const SAVEAS_TEXT_BASE& options, const StreamWriter& writer);
  // 1 busy, 0 started, -1 not started.
  int32_t StartSaveAsThread(const std::string& file, const SAVEAS_TEXT_BASE& options, FileWriter run);
  // The same for any run: `job` works on copies it owns and its result goes
  // to OnSaveAsThreadEnd with `side`; `routine` names the starter in errors.
  int32_t StartSaveAsJob(uint32_t side, std::function<int32_t()> job, const char* routine);
  // The same with a procedure of the writer's own: `proc` runs on the new
  // thread with `job` and frees it; `release` frees it when no thread starts.
  int32_t StartSaveAsProc(uint32_t (*proc)(void*), void* job, void (*release)(void*), const char* routine);
  // The body of such a procedure: takes the job (its m_pOwner and Side()),
  // calls the begin hook, `run` on the job and the end hook with its result,
  // and frees the job.
  template <class Job, class Run>
  static uint32_t RunSaveAsProc(void* param, Run run) {
    std::unique_ptr<Job> job(static_cast<Job*>(param));
    const uint32_t side = job->Side();
    job->m_pOwner->OnSaveAsThreadBegin(side);
    const int32_t r = run(*job);
    job->m_pOwner->OnSaveAsThreadEnd(r, side);
    return 0;
  }
  // Renders one value through the owner's callback, growing the renderer
  // until the whole value fits. 0 rendered whole; -1 when the buffer cannot
  // grow (reported under `caption`, counted in `truncated`).
  static int32_t RenderWhole(const std::function<const char*(GETTEXT&)>& render, GETTEXT& gt, uint64_t& truncated,
                             const char* caption, const std::string& label);

 private:
  struct tagWork;
  static uint32_t SaveAsTextProc(void* param);
  mutable std::mutex m_lockThread;
  std::unique_ptr<CQVThread> m_pThreadSaveAs;
};

// Tag types of the three writer instances.
struct SAVEASTEXTType {};
struct SAVEASJSONType {};
struct SAVEASXMLType {};

template <class Tag>
class IOstrelSaveAsTextBase : public virtual IOstrelSaveAs {
 public:
  // The owner renders one value of an item into `gt`; returns its buffer.
  virtual const char* GetSaveAsItemText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) = 0;
  // The owner's label of a column.
  virtual const char* GetSaveAsItemColLabel(std::string& text, uint32_t side, uint32_t column) = 0;
  // The format writer: 0, 4096 canceled, -1 failed.
  virtual int32_t SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) = 0;

  int32_t SaveAsText(std::ostream& os, const SAVEAS_TEXT_BASE& options, const char* file = nullptr) {
    return RunSaveAsStream(os, options, file, Writer());
  }
  int32_t SaveAsText(const std::string& file, const SAVEAS_TEXT_BASE& options) {
    return RunSaveAsFile(file, options, Writer());
  }
  // Starts the owner's save-as thread on a copy of the options; returns at
  // once: 0 started, 1 busy (a save-as of the owner runs), -1 failed.
  int32_t SaveAsTextThread(const std::string& file, const SAVEAS_TEXT_BASE& options) {
    return StartSaveAsThread(file, options, [this](const std::string& f, const SAVEAS_TEXT_BASE& o) {
      return RunSaveAsFile(f, o, Writer());
    });
  }
  // One value, whole; see RenderWhole.
  int32_t GetSaveAsItemText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt, uint64_t& truncated,
                            const char* caption, const std::string& label) {
    return RenderWhole([&](GETTEXT& g) { return GetSaveAsItemText(side, item, column, g); }, gt, truncated,
                       caption, label);
  }

 private:
  StreamWriter Writer() {
    return [this](std::ostream& s, const SAVEAS_TEXT_BASE& o) { return SaveAsTextEx(s, o); };
  }
};

// What every writer prepares before its first byte and keeps while it writes.
class CSaveAsFrame {
 public:
  CSaveAsFrame(IOstrelSaveAs& owner, const SAVEAS_TEXT_BASE& options);
  std::vector<tagValueFlag> m_vRules;
  uint64_t m_nCount;  // the effective item count
  size_t m_nCols;
  CQVThread* m_pThread;  // the calling worker; null on other threads

  bool IsStopped() const;
  // After an item: the shared counter and, unless inline, the progress.
  void Step();
  // 0 entered, 4096 stopped while waiting, -1 failed.
  int32_t Enter();
  void Release();

 private:
  const SAVEAS_TEXT_BASE& m_options;
  bool m_bEntered = false;
};

// The renderer's text as UTF-8 bytes, whatever its width.
std::string SaveAsRenderedText(const GETTEXT& gt);

// Text from a database that is not well-formed UTF-8, in an output declared
// UTF-8: each bad sequence becomes U+FFFD and the column is warned about
// once, at the end of the run.
class CSaveAsInvalidUtf8 {
 public:
  // Replaces in `text`; the sequences replaced are counted for the column.
  void Replace(std::string& text, const std::string& label);
  // Counts replaced elsewhere (by the renderer) for the column.
  void Add(const std::string& label, uint64_t count);
  // One warning per column that had any.
  void Warn(const char* caption, const char* routine) const;

 private:
  std::map<std::string, uint64_t> m_counts;
};
// A stream failure: the system error, then `text`, under the caption.
void SaveAsReportWriteError(const char* caption, const std::string& text, const char* routine);
