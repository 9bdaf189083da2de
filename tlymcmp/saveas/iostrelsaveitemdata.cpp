/*
 * Writes one column's value of each selected item to a file in one folder, going over the items
 * twice. The first pass works out the names and counts clashes, so both questions are settled
 * before anything is written; the second fetches the values again and writes them.
 * SaveItemDataThread wraps a copy of the options in a job, SaveItemDataProc hands it to
 * SaveItemDataRun, and that logs a summary from the counters the second pass left in the options.
 */
#include "tlymcmp/saveas/iostrelsaveitemdata.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <memory>
#include <set>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/saveasfile.h"

namespace {

constexpr const char* kItemDataCaption = "Save Item Data";

// Folds byte by byte, for comparing names and extensions; paths keep their own case. The cast to
// unsigned char matters because tolower is undefined for negative char values.
std::string LowerName(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ItemFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The question is asked over the owner's window when it has one.
bool AskToContinue(const std::string& text, void* window) {
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), kItemDataCaption, qvmb::MB_YESNO, "SaveItemData",
                                window) == qvmb::IDYES;
}

std::string Grouped(uint64_t n) {
  std::string s = std::to_string(n);
  // Commas go in from the right, so positions still to come stay valid: 1234567 becomes 1234,567
  // at 4, then 1,234,567 at 1. Stopping at 0 keeps 123456 from getting a leading comma.
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return s;
}

}  // namespace

SAVEITEMDATA::SAVEITEMDATA(std::vector<uint64_t> items, uint32_t column, std::string label, uint32_t flags)
    : SAVEAS_ANC(flags), m_vItems(std::move(items)), m_nColumn(column), m_strLabel(std::move(label)) {}

void SAVEITEMDATA::AddResult(int32_t status, bool created, bool overwritten) {
  if (status < 0 && status != INT32_MIN) ++m_nFailed;
  if (status == 0 || (status > 0 && !(status & IOstrelSaveAs::STATUS_CANCELED))) ++m_nSucceeded;
  if (created) ++m_nCreated;
  if (overwritten) ++m_nOverwritten;
}

std::string IOstrelSaveItemData::SafeFileName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  // Read as unsigned, or bytes of multi-byte characters could be negative and fall under the
  // control character test.
  for (unsigned char c : name) {
    const bool bad = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                     c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : static_cast<char>(c);
  }
  // An overlong name is replaced whole, not cut, so several such items share the name "_" and
  // count as duplicates in SaveItemData.
  if (out.empty() || out == "." || out == ".." || out.size() > MAX_FILE_NAME) return "_";
  if (out[0] == '-') out[0] = '_';
  return out;
}

bool IOstrelSaveItemData::IsForceBinary(uint32_t side, uint32_t column) {
  const tagBoundColAttr* a = SaveItemDataGetResultSetBCA(side, column);
  return a && IsBinary(a->m_nSQLType);
}

std::string IOstrelSaveItemData::GetOutputFileName(uint32_t side, uint64_t item, uint32_t column,
                                                   const std::string& folder, uint32_t flags) {
  std::string name, ext;
  SaveItemDataGetFileNameFromID(side, item, column, name, flags);
  name = SafeFileName(name);
  SaveItemDataGetFileDfltExt(side, column, ext);
  if (!ext.empty()) {
    const size_t dot = name.find_last_of('.');
    const std::string own = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // With extension "txt", key "1.5" has own ending "5" and becomes "1.5.txt", while "a.TXT"
    // stays. The joined name is cleaned again because the extension is data too and adds length:
    // 253 bytes plus ".txt" make 257, over the limit, and give "_".
    if (LowerName(own) != LowerName(ext)) name = SafeFileName(name + "." + ext);
  }
  return folder + "/" + name;
}

int32_t IOstrelSaveItemData::SaveItemDataEx(const tagItemData& data, const std::string& file, bool forceBinary) {
  CSaveAsFile out;
  // Text carries the mark of its encoding; binary data is written as it is.
  if (!out.Open(file, ENCODING::UTF8)) {
    CQVMsg::Get().GetLastError("Create File", nullptr, 0, "SaveItemDataEx");
    return -1;
  }
  if (!forceBinary) out.Stream() << (data.m_bWide ? "\xFF\xFE" : "\xEF\xBB\xBF");
  // Written by length, since binary values and UTF-16 text can contain zero bytes that would end a
  // C string early.
  out.Stream().write(data.m_bytes.data(), static_cast<std::streamsize>(data.m_bytes.size()));
  // The stream is tested first, so a failed write is not committed.
  if (!out.Stream() || !out.Commit()) {
    CQVMsg::Get().GetLastError("Write File", nullptr, 0, "SaveItemDataEx");
    return -1;
  }
  return 0;
}

int32_t IOstrelSaveItemData::SaveItemData(SAVEITEMDATA& o) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  const uint32_t side = o.GetID();
  const std::string& folder = o.GetOutputFolder();
  const size_t n = o.m_vItems.size();
  std::vector<std::string> names(n);
  std::set<std::string> distinct, existing;  // lower-cased: names compare ignoring case
  // Counts the items that get a file, duplicates included: 5 such items sharing 3 names give 5 - 3
  // = 2 in the first question.
  size_t counted = 0;
  tagItemData data;
  IQVNotifyHolder* notify = SaveItemDataGetNotify();
  void* window = notify ? notify->GetNotifyWindow() : nullptr;
  if (thread) thread->PushProgressInfo(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (thread && thread->IsStopSignaled()) {
      // The progress level pushed above must be popped on this early return too.
      thread->PopProgressInfo();
      return STATUS_CANCELED;
    }
    // Back to the NULL default, so nothing of the previous item remains if the hook leaves the
    // structure untouched.
    data = tagItemData();
    SaveItemDataGetData(side, o.m_vItems[i], o.m_nColumn, data);
    if (!data.m_bNull) {
      names[i] = GetOutputFileName(side, o.m_vItems[i], o.m_nColumn, folder, NAME_FROM_KEY);
      if (ItemFileExists(names[i])) existing.insert(LowerName(names[i]));
      distinct.insert(LowerName(names[i]));
      ++counted;
    }
    if (thread) thread->IncrementDoneCount();
  }
  if (thread) thread->PopProgressInfo();
  if (distinct.size() < counted &&
      !AskToContinue(QVFormatMessage("%1!d! duplicate file name(s) will be created. Do you want to continue?",
                                     {static_cast<int64_t>(counted - distinct.size())}),
                     window))
    return STATUS_CANCELED;
  if (!existing.empty() &&
      !AskToContinue(QVFormatMessage("%1!d! existing file(s) will be overwritten. Do you want to continue?",
                                     {static_cast<int64_t>(existing.size())}),
                     window))
    return STATUS_CANCELED;

  const bool forceBinary = IsForceBinary(side, o.m_nColumn);
  std::set<std::string> written, overwritten;
  int32_t result = 0;
  if (thread) thread->PushProgressInfo(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (names[i].empty()) continue;  // NULL: no file
    // Leaves by break, not return, so that the progress level is popped; files already written
    // stay.
    if (thread && thread->IsStopSignaled()) {
      result = STATUS_CANCELED;
      break;
    }
    data = tagItemData();
    // Fetched again instead of kept from the first pass, so one value at a time is in memory.
    SaveItemDataGetData(side, o.m_vItems[i], o.m_nColumn, data);
    if (data.m_bNull) continue;
    // Must be asked before the write, after which the file exists anyway.
    const bool existed = ItemFileExists(names[i]);
    const int32_t r = SaveItemDataEx(data, names[i], forceBinary);
    // A failed item is logged and counted, but the loop goes on and the result stays as it was.
    if (r < 0) {
      std::string link;
      LOGLINKTYPE::FormatAsURL(link, names[i].c_str(), names[i].c_str());
      CQVMsg::Get().Log(LOGTYPE::ERR,
                        QVFormatMessage("Failed to save %1!s! item to %2!s!", {o.m_strLabel, link}).c_str());
    }
    // Files are counted by distinct name. Two items writing the same new file give 2 succeeded, 1
    // created and 1 overwritten, since the second finds the file of the first. A single item
    // replacing an older file counts as both created and overwritten.
    const bool first = written.insert(LowerName(names[i])).second;
    const bool over = r == 0 && existed && overwritten.insert(LowerName(names[i])).second;
    o.AddResult(r, r == 0 && first, over);
    if (thread) thread->IncrementDoneCount();
  }
  if (thread) thread->PopProgressInfo();
  return result;
}

int32_t IOstrelSaveItemData::SaveItemDataRun(SAVEITEMDATA& o) {
  const int32_t r = SaveItemData(o);
  CQVLog* log = GetSaveAsLog();
  if (!log) return r;
  if (o.m_nSucceeded > 0) {
    std::string link;
    LOGLINKTYPE::FormatAsURL(link, o.GetOutputFolder().c_str(), o.GetOutputFolder().c_str());
    log->Log(LOGTYPE::INFORMATION,
             QVFormatMessage("Saved selected %1!s! items to %2!s!", {o.m_strLabel, link}).c_str());
  }
  if (o.m_nSucceeded || o.m_nFailed || o.m_nCreated || o.m_nOverwritten) {
    std::string line = Grouped(o.m_nSucceeded) + " succeeded, " + Grouped(o.m_nFailed) + " failed, " +
                       Grouped(o.m_nCreated) + " file(s) created";
    if (o.m_nOverwritten) line += ", " + Grouped(o.m_nOverwritten) + " file(s) overwritten";
    log->Log(LOGTYPE::INFORMATION, line.c_str());
  }
  // The sign is tested first because -1 has every bit set and would pass the bit test as well.
  if (r > 0 && (r & STATUS_CANCELED))
    log->Log(LOGTYPE::WARNING,
             QVFormatMessage("Save selected %1!s! items task was canceled by user", {o.m_strLabel}).c_str());
  return r;
}

namespace {
// What the save-as thread of one run owns: the owner and its own options.
struct tagSaveItemDataJob {
  // Not owned: the owner has to outlive the thread that uses this job.
  IOstrelSaveItemData* m_pOwner;
  // A copy, so the counters of a threaded run add up here and not in the caller's options.
  SAVEITEMDATA m_options;
  uint32_t Side() const { return m_options.GetID(); }
};
}  // namespace

int32_t IOstrelSaveItemData::SaveItemDataThread(const SAVEITEMDATA& options) {
  auto* job = new tagSaveItemDataJob{this, options};
  // The job travels as an untyped pointer, so the deleter that knows its type goes with it.
  return StartSaveAsProc(&SaveItemDataProc, job, [](void* j) { delete static_cast<tagSaveItemDataJob*>(j); },
                         "SaveItemDataThread");
}

uint32_t IOstrelSaveItemData::SaveItemDataProc(void* param) {
  return RunSaveAsProc<tagSaveItemDataJob>(
      param, [](tagSaveItemDataJob& job) { return job.m_pOwner->SaveItemDataRun(job.m_options); });
}
