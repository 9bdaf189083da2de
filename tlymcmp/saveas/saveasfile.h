// The output file of a save-as: a temporary file beside the target, written
// in the options' encoding and renamed over the target only when the run
// succeeded. Writers always write UTF-8; a UTF-16 file is encoded on the way.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "qvcom/base/qvencoding.h"

// Encodes the UTF-8 bytes written to it as UTF-16LE onto another buffer. A
// character split between two writes is carried over; a malformed sequence
// becomes U+FFFD.
class CUtf16LEStreamBuf : public std::streambuf {
 public:
  explicit CUtf16LEStreamBuf(std::streambuf* out) : m_pOut(out) {}
  // Writes out what a cut-off last character left as U+FFFD; false when the
  // buffer below failed.
  bool Finish();

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Put(unsigned char b);
  bool PutUnit(uint16_t u);
  bool PutCode(uint32_t cp);
  std::streambuf* m_pOut;
  uint32_t m_nCode = 0;  // bits gathered of the pending character
  int m_nNeed = 0;       // continuation bytes still expected
  int m_nHave = 0;       // bytes of the pending character so far
  uint32_t m_nMin = 0;   // smallest code point the pending length may encode
  bool m_bFailed = false;
};

class CSaveAsFile {
 public:
  CSaveAsFile() = default;
  CSaveAsFile(const CSaveAsFile&) = delete;
  CSaveAsFile& operator=(const CSaveAsFile&) = delete;
  // Removes a temporary file that was never committed.
  ~CSaveAsFile();

  // Creates the temporary file beside `target` and writes the encoding's
  // byte-order mark; false (errno set) when it cannot be created.
  bool Open(const std::string& target, const ENCODING& encoding);
  std::ostream& Stream() { return *m_pStream; }
  // Flushes and closes the file and renames it over the target; false (with
  // errno) when any of that failed, and the temporary file is gone.
  bool Commit();
  // Closes and removes the temporary file; the target is untouched.
  void Abandon();
  const std::string& GetTempPath() const { return m_strTemp; }

 private:
  std::string m_strTarget;
  std::string m_strTemp;
  std::ofstream m_file;
  std::unique_ptr<CUtf16LEStreamBuf> m_pUtf16;
  std::unique_ptr<std::ostream> m_pStream;
};
