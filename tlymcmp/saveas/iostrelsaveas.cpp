/*
 * Runs a format writer on a stream, into a file or on a background thread, and reduces its result
 * to 0, 4096 or -1. A threaded run goes from StartSaveAsThread through StartSaveAsJob to
 * StartSaveAsProc, and the new thread then runs the file form. RunSaveAsFile wraps the writer
 * together with the commit and hands both to RunSaveAsStream, which logs the outcome. m_lockThread
 * guards the one thread pointer, which hooks on the worker and getters on other threads share.
 * CSaveAsFrame, the rendering helpers and the UTF-8 counter serve the writers during a run.
 */
#include "tlymcmp/saveas/iostrelsaveas.h"

#include <cerrno>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/saveasfile.h"

// The caption of the file form's errors, whatever the format.
static constexpr const char* kSaveAsTextCaption = "Save as Text";

struct IOstrelSaveAs::tagWork {
  IOstrelSaveAs* m_pOwner;
  uint32_t m_nSide;
  std::function<int32_t()> m_job;
};

IOstrelSaveAs::IOstrelSaveAs() = default;

IOstrelSaveAs::~IOstrelSaveAs() { StopSaveAsWait(true); }

void IOstrelSaveAs::OnSaveAsThreadBegin(uint32_t) {
  std::lock_guard g(m_lockThread);
  CQVThread* current = CQVThread::GetWorkerThread();
  // StopSaveAsWait may already have taken the pointer, and the hook may be called from another
  // thread; only the thread the owner still holds gets its clock reset.
  if (current && current == m_pThreadSaveAs.get()) {
    current->ClearElapsedTime();
    current->SetStartTick();
  }
}

bool IOstrelSaveAs::IsSaveAsRunning() const {
  std::lock_guard g(m_lockThread);
  return m_pThreadSaveAs && m_pThreadSaveAs->IsRunning();
}

int32_t IOstrelSaveAs::GetPercentDoneSaveAs() const {
  std::lock_guard g(m_lockThread);
  if (!m_pThreadSaveAs || !m_pThreadSaveAs->IsRunning()) return -2;
  return m_pThreadSaveAs->GetPercentDone();
}

void IOstrelSaveAs::StopSaveAsWait(bool stop) {
  std::unique_ptr<CQVThread> thread;
  {
    // The pointer is moved out under the lock and joined outside it. The worker takes the same
    // lock in OnSaveAsThreadBegin, so a join with the lock held could wait forever. From here on
    // the getters see no running save-as, even while the join still waits.
    std::lock_guard g(m_lockThread);
    thread = std::move(m_pThreadSaveAs);
  }
  if (!thread) return;
  if (stop && thread->IsRunning()) thread->SignalStop();
  thread->Join();
}

void IOstrelSaveAs::SignalSaveAsStop() {
  std::lock_guard g(m_lockThread);
  if (m_pThreadSaveAs && m_pThreadSaveAs->IsRunning()) m_pThreadSaveAs->SignalStop();
}

std::string IOstrelSaveAs::GetSaveAsCaption() const {
  std::lock_guard g(m_lockThread);
  std::string text;
  if (m_pThreadSaveAs && m_pThreadSaveAs->IsRunning()) m_pThreadSaveAs->GetCaption(text);
  return text;
}

size_t IOstrelSaveAs::GetColValueFlag(std::vector<tagValueFlag>& out, const std::vector<uint32_t>& columns,
                                      const SAVEAS_ANC& options) {
  out.clear();
  // The rules follow the column of the values written.
  const uint32_t side = options.GetValueSide();
  for (uint32_t col : columns) {
    tagValueFlag f;
    const RTRIMSPACE& rt = options.GetRTrimSpace();
    // Yes and No settle it for all columns; FixedChar asks the column's type; any other rule is
    // left to the owner's setting, which is false unless overridden.
    if (rt.Is(RTRIMSPACE::No))
      f.m_bRTrimSpace = false;
    else if (rt.Is(RTRIMSPACE::Yes))
      f.m_bRTrimSpace = true;
    else if (rt.Is(RTRIMSPACE::FixedChar))
      f.m_bRTrimSpace = IsFixedChar(SaveAsGetColDataType(side, col));
    else
      f.m_bRTrimSpace = SaveAsGetRTrimSetting(side, col, rt);
    const NILLISNULL& nn = options.GetNillIsNull();
    f.m_bNillIsNull = nn.Is(NILLISNULL::Yes) || (!nn.Is(NILLISNULL::No) && SaveAsGetNillIsNullSetting(side, col, nn));
    const ZEROISNULL& zn = options.GetZeroIsNull();
    f.m_bZeroIsNull = zn.Is(ZEROISNULL::Yes) || (!zn.Is(ZEROISNULL::No) && SaveAsGetZeroIsNullSetting(side, col, zn));
    out.push_back(f);
  }
  return out.size();
}

int32_t IOstrelSaveAs::RunSaveAsStream(std::ostream& os, const SAVEAS_TEXT_BASE& options, const char* file,
                                       const StreamWriter& writer) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  int32_t r;
  if (worker) {
    worker->PushProgressInfo(options.GetEffectiveItemCount(), 0);
    r = writer(os, options);
    worker->PopProgressInfo();
  } else {
    r = writer(os, options);
  }
  // The sign is tested first because -1 has all its bits set and would pass the mask as canceled.
  // Positive results without the canceled bit count as success and become 0.
  const bool canceled = r > 0 && (r & CQVThread::ResultCanceled);
  LogSaveAsOutcome(options, r, file, options.GetWrittenCount());
  if (r < 0) return -1;
  return canceled ? STATUS_CANCELED : 0;
}

void IOstrelSaveAs::LogSaveAsOutcome(const SAVEAS_ANC& options, int32_t r, const char* file, uint64_t written) {
  if (options.IsPreview() || options.IsCopyAs()) return;
  CQVLog* log = GetSaveAsLog();
  if (!log) return;
  const char* label = options.GetFormatLabel();
  std::string text;
  const LOGTYPE* level = &LOGTYPE::INFORMATION;
  if (r < 0) {
    text = QVFormatMessage("Save as %1!s! task was terminated due to error(s)", {label});
    level = &LOGTYPE::ERR;
  } else if (r > 0 && (r & CQVThread::ResultCanceled)) {
    text = QVFormatMessage("Save as %1!s! task was canceled by user", {label});
    level = &LOGTYPE::WARNING;
  } else {
    text = QVFormatMessage("Save as %1!s! is complete", {label});
  }
  if (file) {
    std::string link;
    LOGLINKTYPE::FormatAsURL(link, file, file);
    text += ". File written: " + link;
    if (written == 0) text += " (empty)";
  }
  log->Log(*level, text.c_str());
}

int32_t IOstrelSaveAs::RunSaveAsFile(const std::string& file, const SAVEAS_TEXT_BASE& options,
                                     const StreamWriter& writer) {
  CSaveAsFile out;
  if (!out.Open(file, options.GetEncoding())) {
    CQVMsg::Get().GetLastError(kSaveAsTextCaption, nullptr, 0, "SaveAsText");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {file}),
                                 kSaveAsTextCaption, 0, "SaveAsText");
    return -1;
  }
  // The completion line follows the rename, so the writer and the commit
  // both run inside the stream form.
  StreamWriter commitAfter = [&](std::ostream& s, const SAVEAS_TEXT_BASE& o) {
    int32_t w = writer(s, o);
    // A failed or stopped writer ends in Abandon instead of Commit, and its result passes through
    // unchanged so that RunSaveAsStream logs that outcome.
    if (w < 0 || (w > 0 && (w & CQVThread::ResultCanceled))) {
      out.Abandon();
      return w;
    }
    if (!out.Commit()) {
      CQVMsg::Get().GetLastError(kSaveAsTextCaption, nullptr, 0, "SaveAsText");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error writing %1!s!", {file}), kSaveAsTextCaption,
                                   0, "SaveAsText");
      return -1;
    }
    return w;
  };
  return RunSaveAsStream(out.Stream(), options, file.c_str(), commitAfter);
}

int32_t IOstrelSaveAs::StartSaveAsThread(const std::string& file, const SAVEAS_TEXT_BASE& options, FileWriter run) {
  // The run outlives this call, so it works on a clone. A shared_ptr holds it because
  // std::function needs a callable that can be copied, which a unique_ptr capture would prevent.
  std::shared_ptr<SAVEAS_TEXT_BASE> copy = options.Clone();
  const uint32_t side = copy->GetID();
  return StartSaveAsJob(side, [file, copy, run = std::move(run)] { return run(file, *copy); }, "SaveAsTextThread");
}

int32_t IOstrelSaveAs::StartSaveAsJob(uint32_t side, std::function<int32_t()> job, const char* routine) {
  return StartSaveAsProc(&SaveAsTextProc, new tagWork{this, side, std::move(job)},
                         [](void* w) { delete static_cast<tagWork*>(w); }, routine);
}

int32_t IOstrelSaveAs::StartSaveAsProc(uint32_t (*proc)(void*), void* job, void (*release)(void*),
                                       const char* routine) {
  // The lock is held to the end, so two starters cannot both find the slot free, and the default
  // begin hook of the new thread waits until this returns. The job changes hands on each path:
  // release frees it on a busy or failed start, and after ResumeThread it belongs to proc.
  std::lock_guard g(m_lockThread);
  if (m_pThreadSaveAs && m_pThreadSaveAs->IsRunning()) {
    release(job);
    return STATUS_BUSY;
  }
  // The previous (finished) thread object goes; joining it cannot block.
  m_pThreadSaveAs.reset();
  m_pThreadSaveAs = std::make_unique<CQVThread>(proc, job, nullptr, 0);
  // Created suspended so that the log is attached before the procedure starts to run.
  if (!CreateThreadSuspend(m_pThreadSaveAs.get())) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create save as thread", "Create Thread", 0, routine);
    m_pThreadSaveAs.reset();
    release(job);
    return -1;
  }
  if (CQVLog* log = GetSaveAsLog()) m_pThreadSaveAs->AddLog(log);
  ResumeThread(m_pThreadSaveAs.get());
  return 0;
}

uint32_t IOstrelSaveAs::SaveAsTextProc(void* param) {
  std::unique_ptr<tagWork> work(static_cast<tagWork*>(param));
  work->m_pOwner->OnSaveAsThreadBegin(work->m_nSide);
  int32_t r = work->m_job();
  work->m_pOwner->OnSaveAsThreadEnd(r, work->m_nSide);
  return 0;
}

int32_t IOstrelSaveAs::RenderWhole(const std::function<const char*(GETTEXT&)>& render, GETTEXT& gt,
                                   uint64_t& truncated, const char* caption, const std::string& label) {
  for (;;) {
    // Cleared on each pass, or a value rendered twice would add the replacements of its cut first
    // rendering to the count.
    gt.ClearReplacedCount();
    gt.ClearCSVMetaCharState();
    render(gt);
    if (!gt.IsTruncated()) return 0;
    // Grow to what the last rendering needed and render again, until the
    // value fits: a value is never written cut.
    const uint64_t before = gt.GetBufSize();
    // A buffer that reports growth but is no larger ends the loop too, which keeps it from
    // rendering the same cut value forever.
    if (!gt.GrowBufForRequired() || gt.GetBufSize() <= before) break;
  }
  ++truncated;
  if (caption)
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Item text for column %1!s! truncated", {label}),
                                 caption, 0, "GetSaveAsItemText");
  return -1;
}

// ---- CSaveAsFrame ------------------------------------------------------------------

CSaveAsFrame::CSaveAsFrame(IOstrelSaveAs& owner, const SAVEAS_TEXT_BASE& options)
    : m_nCount(options.GetEffectiveItemCount()),
      m_nCols(options.GetColumns().size()),
      m_pThread(CQVThread::GetWorkerThread()),
      m_options(options) {
  owner.GetColValueFlag(m_vRules, options.GetColumns(), options);
  // A write error reports the system error: none left from before the run.
  errno = 0;
}

bool CSaveAsFrame::IsStopped() const { return m_pThread && m_pThread->IsStopSignaled(); }

void CSaveAsFrame::Step() {
  m_options.AddWritten(1);
  if (m_pThread && !m_options.IsInline()) m_pThread->IncrementDoneCount();
}

int32_t CSaveAsFrame::Enter() {
  int32_t r = m_options.EnterSemaphore(m_pThread);
  // Remembered so that Release does nothing after a failed or canceled Enter, or when called
  // twice. The frame has no destructor that would release, so the writer calls Release on its ways
  // out.
  m_bEntered = r == 0;
  return r;
}

void CSaveAsFrame::Release() {
  if (m_bEntered) m_options.ReleaseSemaphore();
  m_bEntered = false;
}

std::string SaveAsRenderedText(const GETTEXT& gt) {
  // NULL and an empty value both come back as an empty string; a caller that must tell them apart
  // asks gt.IsNULL() itself.
  if (!gt.GetBuf() || gt.IsNULL()) return {};
  if (gt.IsUnicode()) return gt.GetText();
  return std::string(gt.GetBuf(), gt.GetLength());
}

void CSaveAsInvalidUtf8::Replace(std::string& text, const std::string& label) {
  uint64_t replaced = 0;
  std::string out;
  // Valid text is scanned without copying. For the bytes 61 FF 62, the 61 is passed over, FF fills
  // out with what came before plus EF BF BD, and 62 is appended. The scan moves one byte past a
  // bad one, so two bad bytes side by side give two replacements and count as 2.
  for (size_t i = 0; i < text.size();) {
    const size_t n = qvutf::ValidUtf8SeqLen(text.data() + i, text.size() - i);
    if (n) {
      if (replaced) out.append(text, i, n);
      i += n;
      continue;
    }
    // The first bad byte: what came before is copied once.
    if (!replaced) out.assign(text, 0, i);
    out += "\xEF\xBF\xBD";
    ++replaced;
    ++i;
  }
  if (!replaced) return;
  text.swap(out);
  Add(label, replaced);
}

void CSaveAsInvalidUtf8::Add(const std::string& label, uint64_t count) {
  if (count) m_counts[label] += count;
}

void CSaveAsInvalidUtf8::Warn(const char* caption, const char* routine) const {
  for (const auto& [label, n] : m_counts)
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::WARNING,
        QVFormatMessage("Column %1!s! holds text that is not valid UTF-8: %2!s! byte sequence(s) written as U+FFFD",
                        {label, QVFormatCounterText(static_cast<int64_t>(n))}),
        caption, 0, routine);
}

void SaveAsReportWriteError(const char* caption, const std::string& text, const char* routine) {
  // errno stays 0 when the stream failed without a system error, and then only text is reported.
  // CSaveAsFrame clears it at the start of a run for this test.
  if (errno) CQVMsg::Get().GetLastError(caption, nullptr, 0, routine);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, caption, 0, routine);
}
