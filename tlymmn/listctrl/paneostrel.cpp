/*
 * Turns one cell of a pane into a file and hands that file to the desktop. OpenItemData checks
 * AllowSaveAs, then SaveItemData picks a new name through GetTempFileNameA, renders the cell and
 * writes it, and OpenFile starts the viewer. The overload of SaveItemData that takes a rendered
 * value and a file name does the writing in both cases, so a name the user chose and a temporary
 * name differ only in the open flags. Column attributes, reached through the result-set column,
 * decide between raw bytes and displayed text. The folder of cell files and a collision counter
 * are shared by the whole process.
 */
#include "tlymmn/listctrl/paneostrel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvboundcolattr.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "tlymcom/options/ostreloption.h"

namespace {

constexpr const char* kSaveCaption = "Save Item Data";
constexpr const char* kSaveRoutine = "SaveItemData";
constexpr uint64_t kCellBuf = 4097;
constexpr size_t kMaxNameBytes = 64;

// Writes all of it, through interrupted and partial writes.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size) {
    // write may take fewer bytes than asked: with 10 bytes to go and 4 taken, the next turn starts
    // at p + 4 with size 6.
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 for a nonzero size counts as failure too, since trying again could loop
    // forever.
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

const char* IPaneOstrel::GetSaveAsFileName(int32_t row, int32_t col, std::string& name, uint32_t) {
  // A negative column asks for the pane's own name; otherwise the column's label is used and the
  // row plays no part, so GetTempFileNameA adds the row itself.
  if (col < 0) return GetSaveAsFileName(name);
  return GetSubItemLabel(col, name);
}

const char* IPaneOstrel::GetSubItemDfltExt(int32_t col, std::string& ext) {
  ext.clear();
  if (col < 0) return ext.c_str();
  const int32_t rs = GetSubItemResultSetCol(col);
  const tagBoundColAttr* bca = rs >= 0 ? GetResultSetBCA(uint32_t(rs)) : nullptr;
  // A column with no result-set column or no attributes counts as text and gets "txt"; only a
  // known binary type leaves the extension empty.
  if (!(bca && IsBinary(bca->m_nSQLType))) ext = "txt";
  return ext.c_str();
}

size_t IPaneOstrel::GetResultSetCol(std::vector<uint32_t>& out, const std::vector<int32_t>& cols) {
  out.clear();
  for (int32_t c : cols) {
    const int32_t rs = GetSubItemResultSetCol(c);
    // Columns without a result-set column are dropped, so the output can be shorter than the input
    // and its positions need not match.
    if (rs >= 0) out.push_back(uint32_t(rs));
  }
  return out.size();
}

bool IPaneOstrel::IsForceBinary(int32_t col) {
  const int32_t rs = GetSubItemResultSetCol(col);
  const tagBoundColAttr* bca = rs >= 0 ? GetResultSetBCA(uint32_t(rs)) : nullptr;
  return bca && IsBinary(bca->m_nSQLType);
}

bool IPaneOstrel::IsProgramExtension(const std::string& ext) {
  // The array size must equal the number of names: a spare slot would hold a null pointer, which
  // the string comparison below cannot take.
  static const std::array<const char*, 30> kinds = {
      "desktop", "exe", "com", "bat", "cmd", "msi", "scr", "pif", "jar", "appimage", "run", "sh", "bash", "csh", "ksh",
      "zsh",     "py",  "pl",  "rb",  "ps1", "vbs", "lnk", "bin", "elf", "so",       "deb", "rpm", "js", "php", "wsf"};
  std::string e;
  for (char c : ext) e += char(std::tolower(static_cast<unsigned char>(c)));
  // Whole extensions are compared, without a dot: "EXE" matches after lowering, ".exe" would not,
  // which is why GetTempFileNameA strips a leading dot first.
  return std::find_if(kinds.begin(), kinds.end(), [&](const char* k) { return e == k; }) != kinds.end();
}

std::string IPaneOstrel::CleanFileName(const std::string& label) {
  std::string out;
  for (unsigned char c : label) {
    // Separators, control characters and characters that shells or viewers
    // read specially become underscores; other UTF-8 bytes stay.
    if (c < 0x20 || c == 0x7f || std::strchr("/\\:*?\"<>|'`$;&!", c)) out += '_';
    else out += char(c);
  }
  // No hidden files, no "." or "..".
  size_t lead = out.find_first_not_of(". ");
  out = lead == std::string::npos ? std::string() : out.substr(lead);
  if (out.size() > kMaxNameBytes) {
    // Example: a three-byte character at bytes 63 to 65 makes byte 64 a continuation byte, so n
    // steps back to 63 and the whole character is dropped.
    size_t n = kMaxNameBytes;
    // Cut before a continuation byte, never inside a character.
    while (n && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80) --n;
    out.resize(n);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out.empty() ? "cell" : out;
}

const std::string& IPaneOstrel::GetCellFileFolder() {
  static std::mutex lock;
  static std::string folder;
  std::lock_guard<std::mutex> guard(lock);
  // The remembered folder is used again only if it is still a real directory of this user; lstat
  // does not follow a link put in its place.
  struct stat st {};
  // Made again when someone removed it since.
  if (!folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
    return folder;
  folder.clear();
  std::string base;
  if (!COstrelOption::Get().GetTempPathA(base)) return folder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string tmpl = base + "/cells-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer with a
  // terminating zero.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) {
    CQVMsg::Get().GetLastError(kSaveCaption, "Create Folder", 0, kSaveRoutine);
    return folder;
  }
  folder = buf.data();
  return folder;
}

const char* IPaneOstrel::GetTempFileNameA(int32_t row, int32_t col, std::string& path) {
  path.clear();
  if (row < 0 || col < 0) return nullptr;
  const std::string& folder = GetCellFileFolder();
  if (folder.empty()) return nullptr;
  std::string label, ext;
  GetSaveAsFileName(row, col, label, 0);
  GetSubItemDfltExt(col, ext);
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  // Only plain extensions, and never one a desktop would run.
  if (!std::all_of(ext.begin(), ext.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) ||
      ext.size() > 16 || IsProgramExtension(ext))
    ext.clear();
  const std::string stem = folder + "/" + CleanFileName(label) + "-" + std::to_string(int64_t(row) + 1);
  static std::atomic<uint32_t> serial{0};
  for (uint32_t tries = 0; tries < 1000; ++tries) {
    // The bare stem is tried first. For row index 4 and label "Name" that is Name-5.txt; if it is
    // taken, the first collision in the process gives Name-5-2.txt.
    std::string p = tries ? stem + "-" + std::to_string(serial.fetch_add(1) + 2) : stem;
    if (!ext.empty()) p += "." + ext;
    struct stat st {};
    // Just ENOENT proves a name free. lstat also sees a link whose target is gone, and any other
    // error moves on to the next name.
    if (::lstat(p.c_str(), &st) != 0 && errno == ENOENT) {
      path = p;
      return path.c_str();
    }
  }
  return nullptr;
}

int32_t IPaneOstrel::SaveItemData(int32_t row, int32_t col, std::string& path, bool binary) {
  if (row < 0 || col < 0 || !GetTempFileNameA(row, col, path)) return -1;
  // This buffer holds the first rendering only; a longer text is marked truncated and rendered
  // again by the overload called below.
  GETTEXT gt(kCellBuf, GETTEXT::USE_VALUE_MAP);
  GetDisplayText(row, col, gt, 0);
  return SaveItemData(row, col, gt, path.c_str(), binary);
}

int32_t IPaneOstrel::SaveItemData(int32_t row, int32_t col, const GETTEXT& value, const char* file, bool binary) {
  if (row < 0 || col < 0 || !file || !*file) return -1;
  const int32_t rs = GetSubItemResultSetCol(col);
  const tagBoundColAttr* bca = rs >= 0 ? GetResultSetBCA(uint32_t(rs)) : nullptr;
  // Raw bytes of the fetched value are written instead of the displayed text when there is a value
  // that is not NULL and the caller wants binary, or the column is fetched as characters or holds
  // binary data.
  const bool raw = value.GetVal() && !value.IsNULL() && value.GetIND() >= 0 && bca &&
                   (binary || bca->m_nCType == SQL_C_CHAR || bca->m_nCType == SQL_C_WCHAR || IsBinary(bca->m_nSQLType));
  const bool wide = raw ? bca->m_nCType == SQL_C_WCHAR : value.IsUnicode();

  const void* data = nullptr;
  size_t size = 0;
  std::string text;
  if (raw) {
    data = value.GetVal();
    size = size_t(value.GetIND());
  } else if (value.IsTruncated()) {
    // Rendered again whole, with the same options.
    GETTEXT full(value.GetRequiredTotal() + 16, value.GetFlags());
    if (!full.HasValidBuf()) {
      CQVMsg::Get().GetLastError(kSaveCaption, "Failed to allocate memory for item text", 0, kSaveRoutine);
      return -1;
    }
    GetDisplayText(row, col, full, 0);
    // GetLength counts characters, so UTF-16 text needs two bytes for each: 300 characters are 600
    // bytes.
    text.assign(full.GetBuf(), full.IsNULL() ? 0 : size_t(full.GetLength()) * (full.IsUnicode() ? 2 : 1));
    data = text.data();
    size = text.size();
  } else if (!value.IsNULL() && value.GetBuf()) {
    data = value.GetBuf();
    size = size_t(value.GetLength()) * (value.IsUnicode() ? 2 : 1);
  }

  // A cell's file in the private folder is always a new one; a file the
  // user chose to save to (the save dialog asked before replacing it) is
  // replaced. Never through a link someone planted, for the owner only and
  // never executable.
  const std::string& folder = GetCellFileFolder();
  const std::string path(file);
  // The slash after the folder name matters: without that test a sibling such as "cells-abc2"
  // would pass as lying inside "cells-abc".
  const bool own = !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                   path[folder.size()] == '/';
  // With O_EXCL the open fails if the name was taken after GetTempFileNameA looked, so that gap
  // cannot overwrite a file.
  const int fd = ::open(file, O_WRONLY | O_CREAT | (own ? O_EXCL : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    CQVMsg::Get().GetLastError(kSaveCaption, "Create File", 0, kSaveRoutine);
    return -1;
  }
  bool ok = true;
  if (!binary) {
    static const unsigned char kUtf16Bom[] = {0xFF, 0xFE};
    static const unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
    // Text starts with a byte order mark that tells the viewer UTF-16 from UTF-8; a NULL cell
    // saved as text is therefore a file holding the mark alone.
    ok = wide ? WriteAll(fd, kUtf16Bom, sizeof kUtf16Bom) : WriteAll(fd, kUtf8Bom, sizeof kUtf8Bom);
  }
  if (ok && size) ok = WriteAll(fd, data, size);
  if (!ok) CQVMsg::Get().GetLastError(kSaveCaption, "Write File", 0, kSaveRoutine);
  // Some file systems report a failed write only at close, so its result counts; the test of ok
  // keeps one failure from being reported twice.
  if (::close(fd) != 0 && ok) {
    CQVMsg::Get().GetLastError(kSaveCaption, "Write File", 0, kSaveRoutine);
    ok = false;
  }
  if (!ok) ::unlink(file);
  return ok ? 0 : -1;
}

int32_t IPaneOstrel::OpenFile(const std::string& path) { return QVShellOpen(path); }

int32_t IPaneOstrel::OpenItemData(int32_t row, int32_t col, std::string& path) {
  path.clear();
  if (!AllowSaveAs(row, col)) return -1;
  if (SaveItemData(row, col, path, IsForceBinary(col)) != 0) return -1;
  return OpenFile(path);
}

int32_t IPaneOstrel::OpenItemData(const std::vector<int32_t>& rows, int32_t col) {
  // Only rows that may be opened count: 10 of them open without a question, 11 ask. A row listed
  // twice counts, and opens, twice.
  const auto n = std::count_if(rows.begin(), rows.end(), [&](int32_t r) { return AllowSaveAs(r, col); });
  if (n > 10) {
    const std::string text = QVFormatMessage("Are you sure you want open %1!d! items?", {int64_t(n)});
    if (CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), qvmb::MB_YESNO | qvmb::MB_ICONWARNING, "OpenItemData",
                               GetWnd(), 0) != qvmb::IDYES)
      return 0;
  }
  int32_t opened = 0;
  std::string path;
  for (int32_t r : rows)
    if (AllowSaveAs(r, col) && OpenItemData(r, col, path) == 0) ++opened;
  return opened;
}
