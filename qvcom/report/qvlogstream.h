// Reading log markup: tokens of plain text and links, and the plain form of a
// marked-up text (every link replaced by its visible text).
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/report/qvloglink.h"
#include "qvcom/base/qvobject.h"

// One token: the characters read (text) or the visible text of a link.
class LOGToken {
 public:
  LOGToken() = default;
  LOGToken(const std::string& text, const LOGTOKEN_TYPE& type) : m_strText(text), m_pType(&type) {}
  LOGToken(const LOGToken&) = default;
  LOGToken& operator=(const LOGToken&) = default;

  void Clear() {
    m_strText.clear();
    m_link.Clear();
    m_pType = nullptr;
  }
  void Copy(const LOGToken& o) { *this = o; }
  const std::string& GetText() const { return m_strText; }
  size_t GetLength() const { return m_strText.size(); }
  const LOGTOKEN_TYPE& GetType() const { return m_pType ? *m_pType : LOGTOKEN_TYPE::None; }
  const tagLogLink& GetLink() const { return m_link; }

  std::string m_strText;
  const LOGTOKEN_TYPE* m_pType = nullptr;
  tagLogLink m_link;
};

// The abstract token reader.
class CQVLogStream : public CQVObject {
 public:
  static constexpr char OPENBRACKET = '<';
  static constexpr char CLOSEBRACKET = '>';
  static constexpr char EQUALSIGN = '=';
  static constexpr char SPACE = ' ';

  ~CQVLogStream() override = default;
  virtual void Close() = 0;
  virtual bool IsEOF() const = 0;
  virtual bool IsOpen() const = 0;
  // The next byte; at the end sets `end` and does not advance.
  virtual char GetChar(bool& end) = 0;

  // 0: a token with text was read; 1: the text read is empty (end of input,
  // or a link without visible text); -1: the reader is not open.
  int32_t GetToken(LOGToken& token);

 protected:
  void UngetChar() {
    if (m_nPos > 0) --m_nPos;
  }
  // Reads a tag name up to a blank, '>' or the end; the blank or '>' is put back.
  void GetTag(std::string& name, bool& end);
  // Reads one attribute of an opening tag; `last` receives the character that
  // ended it. True when a name or a value was read.
  // A value may be bare or in double quotes (two quotes inside stand for one).
  bool GetAttribute(std::string& name, std::string& value, char& last, bool& end);
  // The rest of a quoted value after its opening quote.
  void ReadQuotedValue(std::string& value, char& last, bool& end);

  uint32_t m_nPos = 0;
};

// A reader over one marked-up text in memory; the text is the caller's.
class CQVLogText : public CQVLogStream {
 public:
  CQVLogText() = default;
  explicit CQVLogText(const char* text) { Set(text); }
  CQVLogText(const CQVLogText&) = default;
  CQVLogText& operator=(const CQVLogText&) = default;

  int32_t Set(const char* text);
  void Close() override;
  bool IsOpen() const override { return m_pText != nullptr; }
  bool IsSet() const { return IsOpen(); }
  bool IsEOF() const override { return !m_pText || m_nPos >= m_nLength; }
  const char* GetCurPos() const { return m_pText ? m_pText + m_nPos : nullptr; }
  char GetChar(bool& end) override;

  // The plain form, cut to `maxChars` characters unless -1. Computed once and
  // kept until Set or Close.
  const std::string& GetBaseText(int64_t maxChars = -1);

 private:
  const char* m_pText = nullptr;
  uint64_t m_nLength = 0;
  std::string m_strPlain;
};

// The plain form of a marked-up text, at most `maxChars` characters (-1: all).
std::string QVPlainLogText(const std::string& text, int64_t maxChars = -1);
// Cuts UTF-8 text to at most `maxChars` characters without splitting one.
void QVCutUtf8(std::string& text, size_t maxChars);
