// The editor window's long loads: appending large logs, opening files in any
// of the encodings the program reads, and saving the text.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filedlg.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgpane.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"

using namespace qvsci;

namespace {

// Closes a descriptor when it goes.
class FileDesc {
 public:
  explicit FileDesc(int fd = -1) : m_fd(fd) {}
  ~FileDesc() { Close(); }
  FileDesc(const FileDesc&) = delete;
  FileDesc& operator=(const FileDesc&) = delete;
  int Get() const { return m_fd; }
  // 0, or -1 with errno set.
  int Close() {
    if (m_fd < 0) return 0;
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc;
  }

 private:
  int m_fd;
};

// Reads what is there, retrying interrupted reads; -1 on failure.
ssize_t ReadSome(int fd, char* buf, size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, buf, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += put;
    n -= size_t(put);
  }
  return true;
}

// The progress counters of the application, when there is one.
IQVProgress* AppProgress() { return CQVWinApp::GetApp(); }

}  // namespace

// ---- appending ------------------------------------------------------------------

void CQVWndEdit::Append(const char* text, int length, uint32_t flags) {
  if (!text) return;
  const size_t total = length < 0 ? std::strlen(text) : size_t(length);
  const bool progress = (flags & APPEND_PROGRESS) != 0;
  IQVProgress* counters = progress ? AppProgress() : nullptr;
  if (counters) counters->PushProgressInfo(total, 0);
  wxWindow* mainWnd = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  bool disabled = false;
  CQVBusy busy(
      [&] {
        if (mainWnd && mainWnd->IsEnabled()) {
          mainWnd->Disable();
          disabled = true;
        }
      },
      1000);
  const bool unwrap = IsLineWrap() && total > size_t(APPEND_WRAP_LIMIT);
  if (unwrap) SetLineWrap(false);
  for (size_t done = 0; done < total;) {
    if (progress) {
      busy.Check();
      // Once the wait has lasted a while, let progress and log messages flow.
      if (busy.ElapsedTimeCheck(250))
        if (CQVWinApp* app = CQVWinApp::GetApp()) app->ProcessMessageQueue(0, 0);
    }
    const size_t n = std::min(total - done, size_t(APPEND_CHUNK));
    CallScintilla(SCI_APPENDTEXT, n, intptr_t(text + done));
    done += n;
    if (counters) counters->SetDoneCount(done);
  }
  if (counters) counters->PopProgressInfo();
  if (disabled && mainWnd) mainWnd->Enable();
  if (unwrap) SetLineWrap(true);
  RefitLineNumbers();
}

// ---- opening a file -----------------------------------------------------------

int CQVWndEdit::OpenFile(uint32_t flags) {
  std::vector<std::pair<std::string, std::string>> filters;
  if (flags & OPEN_SQL_FILTER) filters.emplace_back("SQL Files (*.sql)", "*.sql");
  filters.emplace_back("Text Files (*.txt)", "*.txt");
  filters.emplace_back("All Files (*.*)", "*");
  return OpenFile(filters, flags);
}

int CQVWndEdit::OpenFile(const std::vector<std::pair<std::string, std::string>>& filters, uint32_t flags) {
  wxString wildcard;
  for (const auto& [description, pattern] : filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString::FromUTF8(description) + "|" + wxString::FromUTF8(pattern);
  }
  wxFileDialog dlg(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, wildcard,
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return 0;
  return OpenFile(dlg.GetPath().utf8_str().data(), flags);
}

int CQVWndEdit::OpenFile(const char* path, uint32_t flags) {
  if (!path || !*path) return 0;
  CQVMsg& hub = CQVMsg::Get();
  errno = 0;
  FileDesc file(::open(path, O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    hub.GetLastError(nullptr, "Failed to open file for reading", 0, "OpenFile");
    return 0;
  }
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (errno == 0) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    hub.GetLastError(nullptr, "Failed to determine file size", 0, "OpenFile");
    return 0;
  }
  const size_t size = size_t(st.st_size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[FILE_CHUNK]);
  if (!buffer) {
    hub.LogError("Failed to allocate file read buffer");
    return 0;
  }
  const ssize_t head = ReadSome(file.Get(), buffer.get(), std::min<size_t>(size, 10));
  if (head < 0) {
    hub.GetLastError(nullptr, "Unexpected error reading file", 0, "OpenFile");
    return 0;
  }
  bool hasBOM = false;
  const OFENCODING& encoding = OFENCODING::GetFromBuf(hasBOM, buffer.get(), size_t(head));
  const size_t skip = hasBOM ? encoding.GetBOMLen() : 0;
  if (::lseek(file.Get(), off_t(skip), SEEK_SET) < 0) {
    hub.GetLastError(nullptr, "Failed to position past BOM for reading", 0, "OpenFile");
    return 0;
  }
  const size_t toRead = size - skip;
  std::unique_ptr<CQVEncode> encode(encoding.CreateEncode(FILE_CHUNK));
  if (!encode || !encode->IsValid()) {
    hub.LogError("Failed to create encoding object");
    return 0;
  }

  IQVProgress* counters = AppProgress();
  if (counters) counters->PushProgressInfo(toRead, 0);
  const std::string opening = QVFormatMessage("Opening %1!s!", {path});
  CQVMsgPane::Get().LogStatus(opening.c_str());
  CQVBusy busy({}, 1000);

  // Straight to the component, so that undo collection stays as it was.
  const bool readOnly = IsReadOnly();
  if (readOnly) CallScintilla(SCI_SETREADONLY, 0);
  // The toolkit copies the text of every insertion it reports into an event:
  // a load reports none of its chunks, only that the text changed.
  QuietTextChange quiet(*this);
  CallScintilla(SCI_BEGINUNDOACTION);
  CallScintilla(SCI_CLEARALL);
  CallScintilla(SCI_ALLOCATE, toRead + 1);
  bool ok = true;
  size_t done = 0;
  while (done < toRead) {
    const ssize_t got = ReadSome(file.Get(), buffer.get(), std::min(FILE_CHUNK, toRead - done));
    busy.Check();
    if (got < 0) {
      hub.GetLastError(nullptr, "Unexpected error reading file", 0, "OpenFile");
      ok = false;
      break;
    }
    if (got == 0) break;  // the file became shorter meanwhile
    const char* utf8 = nullptr;
    size_t cb = 0;
    if (!encode->ConvertToUTF8(buffer.get(), size_t(got), utf8, cb)) {
      ok = false;
      break;
    }
    if (cb) CallScintilla(SCI_ADDTEXT, cb, intptr_t(utf8));
    done += size_t(got);
    if (counters) counters->SetDoneCount(done);
  }
  // A character cut off by the file's end is a failure too.
  if (ok && !encode->Finish()) ok = false;

  if (counters) counters->PopProgressInfo();
  CallScintilla(SCI_ENDUNDOACTION);
  quiet.End();
  // The load also closes the group a clearing opened for it.
  CloseClearUndo();
  if (readOnly) CallScintilla(SCI_SETREADONLY, 1);
  if (!(flags & OPEN_KEEP_MODIFIED)) SetSavePoint();
  CallScintilla(SCI_GOTOPOS, 0);
  RefitLineNumbers();
  CQVMsgPane::Get().ClearLogDisplay();
  return ok ? 1 : 0;
}

// ---- saving ---------------------------------------------------------------------

int CQVWndEdit::SaveText(const char* fileName, uint32_t flags) {
  CQVMsg& hub = CQVMsg::Get();
  auto failedCreate = [&] {
    hub.GetLastError("Create File", "SaveText", 0, "SaveText");
    const std::string text = QVFormatMessage("Failed create %1!s!", {QVStr(fileName)});
    hub.LogError(text.c_str());
    return -1;
  };
  if (!fileName || !*fileName) {
    errno = ENOENT;
    return failedCreate();
  }
  // A link is followed, so that the file it names is the one replaced, and
  // the new file is written beside that one: a rename only replaces a file
  // within its own file system.
  std::error_code ec;
  std::filesystem::path target = fileName;
  if (std::filesystem::is_symlink(target, ec)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (std::filesystem::is_directory(target, ec)) {
    errno = EISDIR;
    return failedCreate();
  }
  std::string tmpl = target.string() + ".XXXXXX";
  errno = 0;
  FileDesc file(::mkostemp(tmpl.data(), O_CLOEXEC));
  if (file.Get() < 0) return failedCreate();
  // From here on the temporary file goes again on every path but success.
  bool keep = false;
  struct Remove {
    const std::string& path;
    const bool& keep;
    ~Remove() {
      if (!keep) ::unlink(path.c_str());
    }
  } remove{tmpl, keep};
  // The new file gets the old one's permissions, or those a new file gets.
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(file.Get(), mode);

  auto failedWrite = [&] {
    hub.GetLastError("Write File", "SaveText", 0, "SaveText");
    return -1;
  };
  // Lines are gathered into blocks, so that a script of a million short
  // lines is not a million writes.
  constexpr size_t kBlock = 1 << 16;
  std::string block;
  std::string line;
  const int lines = GetLineCount();
  for (int i = 0; i < lines; ++i) {
    if ((flags & SAVE_VISIBLE_ONLY) && IsHiddenLine(i)) continue;
    const int len = CallScintillaInt(SCI_LINELENGTH, i);
    if (len <= 0) continue;
    try {
      if (line.size() < size_t(len) + 1) line.resize(size_t(len) + 1);
      if (block.capacity() < kBlock) block.reserve(kBlock);
    } catch (const std::bad_alloc&) {
      const std::string text = QVFormatMessage(
          "Failed to allocate %1!d! bytes for line buffer. Remaining line(s) will not be written", {len + 1});
      hub.LogError(text.c_str());
      return -1;
    }
    CallScintilla(SCI_GETLINE, i, intptr_t(line.data()));
    if (block.size() + size_t(len) > kBlock) {
      if (!WriteAll(file.Get(), block.data(), block.size())) return failedWrite();
      block.clear();
    }
    if (size_t(len) >= kBlock) {
      if (!WriteAll(file.Get(), line.data(), size_t(len))) return failedWrite();
    } else {
      block.append(line.data(), size_t(len));
    }
  }
  if (!block.empty() && !WriteAll(file.Get(), block.data(), block.size())) return failedWrite();
  // A full disk may only show when the data reaches it.
  if (::fsync(file.Get()) != 0 || file.Close() != 0) return failedWrite();
  if (::rename(tmpl.c_str(), target.c_str()) != 0) return failedWrite();
  keep = true;
  return 0;
}
