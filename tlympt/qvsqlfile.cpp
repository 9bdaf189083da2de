/*
 * Serves a script file to its reader one UTF-8 character at a time. Open measures the file, picks
 * the encoding from its first bytes and creates a converter; GetChar then hands out the converted
 * chunk and calls ReadChunk once it is used up. The descriptor doubles as the open flag: a failed
 * read closes the file, so a caller tells failure from a true end by IsOpen() being false. The raw
 * buffer survives Close and serves the next Open.
 */
#include "tlympt/qvsqlfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "qvcom/report/qvmsg.h"

CQVSQLFile::CQVSQLFile() { InitReadInfo(); }

CQVSQLFile::~CQVSQLFile() { CQVSQLFile::Close(); }

void CQVSQLFile::InitReadInfo() {
  m_nBytesLeft = 0;
  m_nTotalSize = -1;
  m_pChunk = nullptr;
  m_nChunkLen = 0;
  m_nPos = 0;
  Restart();
}

void CQVSQLFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  InitReadInfo();
  m_pEncode.reset();
}

size_t CQVSQLFile::GetTotalCount() const {
  return IsOpen() ? static_cast<size_t>(m_nTotalSize) : static_cast<size_t>(-1);
}

size_t CQVSQLFile::GetDoneCount() const {
  if (!IsOpen()) return static_cast<size_t>(-1);
  if (IsEOF()) return static_cast<size_t>(m_nTotalSize);
  // Counts file bytes, not characters, and moves a chunk at a time: a 10000-byte file without a
  // BOM gives 0, 4096, 8192, 10000.
  return static_cast<size_t>(m_nTotalSize - m_nBytesLeft);
}

void CQVSQLFile::ReportSystemError(const char* caption, const char* routine) {
  // Keeps a failure from being reported with an errno of 0, which means no error.
  if (errno == 0) errno = EIO;
  CQVMsg::Get().GetLastError(caption, nullptr, 0, routine);
}

namespace {
// Reads exactly n bytes unless the file ends first; -1 on an error.
ssize_t ReadFully(int fd, unsigned char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}
}  // namespace

int CQVSQLFile::Open(const char* fileName) {
  Close();
  InitReadInfo();
  if (!fileName || !*fileName) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Open requires a file name", "Open SQL File", 0, "Open", 0);
    return 0;
  }
  errno = 0;
  m_fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) {
    ReportSystemError("Failed to open file for reading", "Open");
    return 0;
  }
  off_t size = ::lseek(m_fd, 0, SEEK_END);
  if (size < 0 || ::lseek(m_fd, 0, SEEK_SET) < 0) {
    // Close may overwrite errno, so the cause is kept across it for the report.
    int err = errno;
    Close();
    errno = err;
    ReportSystemError("Failed to determine file size", "Open");
    return 0;
  }
  if (!m_pBuf) {
    m_pBuf.reset(new (std::nothrow) unsigned char[kReadSize]);
    if (!m_pBuf) {
      Close();
      CQVMsg::Get().SetLastMessage(0, "Failed to allocate file read buffer", 0, "Open", 0);
      return 0;
    }
  }
  size_t head = size < 10 ? static_cast<size_t>(size) : 10;
  ssize_t got = ReadFully(m_fd, m_pBuf.get(), head);
  if (got < 0) {
    int err = errno;
    Close();
    errno = err;
    ReportSystemError("Unexpected error reading file", nullptr);
    return 0;
  }
  bool found = false;
  const OFENCODING& enc = OFENCODING::GetFromBuf(found, m_pBuf.get(), static_cast<size_t>(got));
  m_nTotalSize = size;
  m_nBytesLeft = size;
  off_t start = found ? static_cast<off_t>(enc.GetBOMLen()) : 0;
  // The probe above moved the offset by up to 10 bytes, so this seek is needed even without a BOM.
  if (::lseek(m_fd, start, SEEK_SET) < 0) {
    int err = errno;
    Close();
    errno = err;
    ReportSystemError("Failed to position past BOM for reading", "Open");
    return 0;
  }
  // The BOM counts as done: a 103-byte file with a 3-byte BOM starts with 100 left and a done
  // count of 3.
  m_nBytesLeft -= start;
  m_pEncode.reset(enc.CreateEncode(kReadSize));
  if (!m_pEncode || !m_pEncode->IsValid()) {
    Close();
    CQVMsg::Get().LogError("Failed to create encoding object");
    return 0;
  }
  m_sFileName = fileName;
  return 1;
}

bool CQVSQLFile::ReadChunk() {
  // GetChar calls this only with bytes left, so n is at least 1.
  size_t n = m_nBytesLeft < static_cast<int64_t>(kReadSize) ? static_cast<size_t>(m_nBytesLeft) : kReadSize;
  errno = 0;
  ssize_t got = ReadFully(m_fd, m_pBuf.get(), n);
  if (got < 0 || static_cast<size_t>(got) != n) {
    // A short read means the file shrank under us: the rest of the script is
    // gone, which must not pass for its end.
    int err = got < 0 ? errno : EIO;
    Close();
    errno = err;
    ReportSystemError("Unexpected error reading file", nullptr);
    return false;
  }
  m_nBytesLeft -= static_cast<int64_t>(n);
  m_nPos = 0;
  m_nChunkLen = 0;
  // A chunk that cannot be converted stops the script: skipping it would run
  // the statements around a hole.
  if (!m_pEncode->ConvertToUTF8(m_pBuf.get(), n, m_pChunk, m_nChunkLen) ||
      (m_nBytesLeft <= 0 && !m_pEncode->Finish())) {
    Close();
    return false;
  }
  return true;
}

char CQVSQLFile::GetChar(bool& bEnd) {
  bEnd = false;
  if (m_nPos < m_nChunkLen) return m_pChunk[m_nPos++];
  for (;;) {
    if (m_fd < 0 || m_nBytesLeft <= 0) {
      // The returned 0 could also be a character of the file; only bEnd marks the end.
      bEnd = true;
      return 0;
    }
    if (!ReadChunk()) {
      bEnd = true;
      return 0;
    }
    // A chunk may convert to nothing (a character carried over to the next).
    if (m_nChunkLen > 0) {
      m_nPos = 1;
      return m_pChunk[0];
    }
  }
}

void CQVSQLFile::UngetChar() {
  // Stepping back works even at a chunk's last character, because the next chunk replaces it only
  // on the next GetChar. After a GetChar that hit the end, the position has not moved, so this
  // would repeat the last character.
  if (m_nPos > 0 && m_nPos <= m_nChunkLen) --m_nPos;
}
