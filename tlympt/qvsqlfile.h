// SQL script file as a character source for the tokenizer and splitter: the
// file's encoding is taken from its byte-order mark and its bytes are turned
// into UTF-8 a chunk at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvcom/base/qvencoding.h"
#include "tlympt/qvsqlstream.h"

class CQVSQLFile : public CQVSQLStreamT<char> {
 public:
  static constexpr size_t kReadSize = 4096;

  CQVSQLFile();
  CQVSQLFile(const CQVSQLFile&) = delete;
  CQVSQLFile& operator=(const CQVSQLFile&) = delete;
  ~CQVSQLFile() override;

  // 1 opened and ready, 0 failed (reported).
  int Open(const char* fileName);
  void Close() override;
  void InitReadInfo();

  bool IsOpen() const override { return m_fd >= 0; }
  bool IsEOF() const override { return m_nBytesLeft <= 0 && m_nPos >= m_nChunkLen; }
  size_t GetTotalCount() const override;
  size_t GetDoneCount() const override;
  const std::string& GetFileName() const { return m_sFileName; }

 protected:
  char GetChar(bool& bEnd) override;
  void UngetChar() override;

 private:
  // Reads and converts the next chunk; false after a reported failure (the
  // file is closed then).
  bool ReadChunk();
  void ReportSystemError(const char* caption, const char* routine);

  std::string m_sFileName;
  int m_fd = -1;
  std::unique_ptr<CQVEncode> m_pEncode;
  int64_t m_nTotalSize = -1;
  int64_t m_nBytesLeft = 0;
  std::unique_ptr<unsigned char[]> m_pBuf;
  const char* m_pChunk = nullptr;
  size_t m_nChunkLen = 0;
  size_t m_nPos = 0;
};
