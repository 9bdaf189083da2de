// Splits a command line into options (written with a leading dash) and
// arguments, honouring double and single quotes. Derived classes walk the
// token list and give the options their meaning.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "qvcom/base/qvconst.h"

class CmdLineTokenType : public CQVConst<CmdLineTokenType> {
 public:
  static const CmdLineTokenType None;
  static const CmdLineTokenType Option;
  static const CmdLineTokenType Agument;
  static const CmdLineTokenType& GetDefault() { return None; }

 private:
  explicit CmdLineTokenType(const char* label) : CQVConst(nullptr, label) {}
};

struct tagCmdLineToken {
  std::string m_strText;
  const CmdLineTokenType* m_pType = &CmdLineTokenType::None;

  tagCmdLineToken() = default;
  tagCmdLineToken(std::string text, const CmdLineTokenType& type) : m_strText(std::move(text)), m_pType(&type) {}
  tagCmdLineToken(const tagCmdLineToken&) = default;
  tagCmdLineToken& operator=(const tagCmdLineToken&) = default;

  void Clear() {
    m_strText.clear();
    m_pType = &CmdLineTokenType::None;
  }
  void Copy(const tagCmdLineToken& o) { *this = o; }
  bool IsEmpty() const { return m_strText.empty(); }
  bool Is(const char* text) const { return text && m_strText == text; }
  bool Is(const std::string& text) const { return m_strText == text; }
  const CmdLineTokenType& GetType() const { return *m_pType; }
  bool IsOption() const { return m_pType->Is(CmdLineTokenType::Option); }
  bool IsArgument() const { return m_pType->Is(CmdLineTokenType::Agument); }
};

class CQVCmdLine {
 public:
  explicit CQVCmdLine(const char* text);
  explicit CQVCmdLine(const std::string& text) : CQVCmdLine(text.c_str()) {}
  CQVCmdLine(const CQVCmdLine&) = default;
  virtual ~CQVCmdLine() = default;

  const std::string& GetText() const { return m_strText; }
  const std::list<tagCmdLineToken>& GetTokens() const { return m_listToken; }

  // Quotes the argument when it holds a blank or a character that file names
  // cannot hold, so that it comes back from tokenizing as one argument.
  static std::string& NormalizeArgument(std::string& text);

 protected:
  // 0 when a token with text was read, 1 when its text is empty.
  int32_t GetToken(tagCmdLineToken& token);
  char GetChar(bool& end);
  void UngetChar();

  std::string m_strText;
  uint64_t m_nLength;
  uint32_t m_nPos = 0;
  std::list<tagCmdLineToken> m_listToken;
};
