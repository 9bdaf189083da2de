/*
 * Carries a writer's UTF-8 bytes into the finished output file, through an optional encoder and a
 * temporary file. Open creates the stream, so it has to succeed before Stream is used. For a wide
 * encoding the stream sits on the encoder, which sits on the file's buffer; otherwise it writes to
 * that buffer directly. A non-empty m_strTemp means a temporary file exists, which Commit renames
 * or Abandon removes.
 */
#include "tlymcmp/saveas/saveasfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

// ---- CUtf16LEStreamBuf ----------------------------------------------------------

bool CUtf16LEStreamBuf::PutUnit(uint16_t u) {
  const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  // The failure sticks: later units report it too, even if the buffer below accepts bytes again.
  if (m_pOut->sputn(b, 2) != 2) m_bFailed = true;
  return !m_bFailed;
}

bool CUtf16LEStreamBuf::PutCode(uint32_t cp) {
  if (cp < 0x10000) return PutUnit(static_cast<uint16_t>(cp));
  // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
  cp -= 0x10000;
  return PutUnit(static_cast<uint16_t>(0xD800 + (cp >> 10))) && PutUnit(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
}

bool CUtf16LEStreamBuf::Put(unsigned char b) {
  if (m_nNeed > 0) {
    if ((b & 0xC0) == 0x80) {
      m_nCode = (m_nCode << 6) | (b & 0x3F);
      ++m_nHave;
      if (--m_nNeed == 0) {
        // Judged only once the last byte is in, so an overlong form such as C0 80 (code 0, below
        // the minimum 0x80) gives one U+FFFD for the whole sequence.
        const bool bad = m_nCode < m_nMin || m_nCode > 0x10FFFF || (m_nCode >= 0xD800 && m_nCode <= 0xDFFF);
        return PutCode(bad ? 0xFFFD : m_nCode);
      }
      return true;
    }
    // The pending character was cut short: it is lost, this byte starts anew.
    m_nNeed = 0;
    if (!PutCode(0xFFFD)) return false;
  }
  if (b < 0x80) return PutCode(b);
  // The lead byte sets how many bytes follow: E2 82 AC starts with 2 and two to come, and ends as
  // U+20AC. A stray continuation byte matches no lead pattern and falls through to U+FFFD.
  if ((b & 0xE0) == 0xC0) m_nCode = b & 0x1F, m_nNeed = 1, m_nMin = 0x80;
  else if ((b & 0xF0) == 0xE0) m_nCode = b & 0x0F, m_nNeed = 2, m_nMin = 0x800;
  else if ((b & 0xF8) == 0xF0) m_nCode = b & 0x07, m_nNeed = 3, m_nMin = 0x10000;
  else return PutCode(0xFFFD);
  m_nHave = 1;
  return true;
}

CUtf16LEStreamBuf::int_type CUtf16LEStreamBuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  return Put(static_cast<unsigned char>(ch)) ? ch : traits_type::eof();
}

std::streamsize CUtf16LEStreamBuf::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i)
    if (!Put(static_cast<unsigned char>(s[i]))) return i;
  return n;
}

// A half-received character stays pending across a flush; only Finish gives up on it.
int CUtf16LEStreamBuf::sync() { return m_bFailed || m_pOut->pubsync() != 0 ? -1 : 0; }

bool CUtf16LEStreamBuf::Finish() {
  if (m_nNeed > 0) {
    m_nNeed = 0;
    PutCode(0xFFFD);
  }
  return !m_bFailed;
}

// ---- CSaveAsFile ----------------------------------------------------------------

CSaveAsFile::~CSaveAsFile() { Abandon(); }

bool CSaveAsFile::Open(const std::string& target, const ENCODING& encoding) {
  static std::atomic<uint64_t> s_next{0};
  m_strTarget = target;
  // A fresh name in the target's folder, so that the rename stays on one
  // file system; O_EXCL never takes over a file someone else made.
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    m_strTemp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(s_next++);
    fd = ::open(m_strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name that is already taken is worth another number.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    m_strTemp.clear();
    return false;
  }
  ::close(fd);
  m_file.open(m_strTemp, std::ios::binary | std::ios::trunc);
  if (!m_file) {
    int err = errno;
    ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    errno = err;
    return false;
  }
  // The mark goes to the file itself, beneath the encoder, which would read its bytes as UTF-8.
  m_file.write(reinterpret_cast<const char*>(encoding.GetBOM()), static_cast<std::streamsize>(encoding.GetBOMLen()));
  if (encoding.IsWideChar()) {
    m_pUtf16 = std::make_unique<CUtf16LEStreamBuf>(m_file.rdbuf());
    m_pStream = std::make_unique<std::ostream>(m_pUtf16.get());
  } else {
    m_pStream = std::make_unique<std::ostream>(m_file.rdbuf());
  }
  return true;
}

bool CSaveAsFile::Commit() {
  if (m_strTemp.empty()) return false;
  bool ok = m_pStream->flush().good();
  // Finish stands first so that it runs even after a failed flush, and before the close, while its
  // U+FFFD can still be written.
  if (m_pUtf16) ok = m_pUtf16->Finish() && ok;
  m_file.close();
  ok = ok && !m_file.fail();
  int err = errno;
  if (ok && std::rename(m_strTemp.c_str(), m_strTarget.c_str()) == 0) {
    // With the name cleared, the destructor's Abandon has nothing to remove.
    m_strTemp.clear();
    return true;
  }
  err = errno ? errno : err;
  Abandon();
  errno = err ? err : EIO;
  return false;
}

void CSaveAsFile::Abandon() {
  if (m_strTemp.empty()) return;
  if (m_file.is_open()) m_file.close();
  ::unlink(m_strTemp.c_str());
  m_strTemp.clear();
}
