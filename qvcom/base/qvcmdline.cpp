/*
 * Reads the whole command line into a token list during construction. The constructor calls
 * GetToken until a token comes back with type None. GetToken runs a state machine over GetChar,
 * and UngetChar hands back a character that belongs to the next token; all three share the
 * position m_nPos.
 */
#include "qvcom/base/qvcmdline.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"

// Ids follow this order: None 0, Option 1, Agument 2. They have no codes, so GetFromCD cannot find
// them.
const CmdLineTokenType CmdLineTokenType::None("");
const CmdLineTokenType CmdLineTokenType::Option("Option");
const CmdLineTokenType CmdLineTokenType::Agument("Argument");

CQVCmdLine::CQVCmdLine(const char* text) : m_strText(text ? text : ""), m_nLength(m_strText.size()) {
  for (;;) {
    tagCmdLineToken token;
    if (GetToken(token) == 0) {
      m_listToken.push_back(std::move(token));
      continue;
    }
    // The type stays None when nothing but blanks was left.
    if (token.GetType().Is(CmdLineTokenType::None)) break;  // the end of the text
    // An empty token is not the end of the command line: what follows it is
    // still read. An empty pair of quotes is an argument the user wrote; a
    // dash without a name is dropped with a warning.
    if (token.IsArgument()) {
      m_listToken.push_back(std::move(token));
    } else {
      CQVMsg::Get().LogWarning(
          QVFormatMessage("Ignored a dash without an option name at position %1!u! of the command line.",
                          {unsigned(m_nPos)})
              .c_str());
    }
  }
}

char CQVCmdLine::GetChar(bool& end) {
  if (m_nPos >= m_nLength) {
    end = true;
    return 0;
  }
  return m_strText[m_nPos++];
}

// Called after a successful GetChar, so it steps back over exactly that character.
void CQVCmdLine::UngetChar() {
  if (m_nPos > 0) --m_nPos;
}

int32_t CQVCmdLine::GetToken(tagCmdLineToken& token) {
  enum State { Start, Opt, Bare, DQ, AfterDQ, SQ, AfterSQ } state = Start;
  token.Clear();
  bool end = false;
  for (;;) {
    char c = GetChar(end);
    if (end) break;
    bool done = false;
    switch (state) {
      case Start:
        if (c == ' ') break;
        if (c == '-') {
          token.m_pType = &CmdLineTokenType::Option;
          state = Opt;
        } else if (c == '"') {
          token.m_pType = &CmdLineTokenType::Agument;
          state = DQ;
        } else if (c == '\'') {
          token.m_pType = &CmdLineTokenType::Agument;
          state = SQ;
        } else {
          token.m_strText += c;
          token.m_pType = &CmdLineTokenType::Agument;
          state = Bare;
        }
        break;
      case Opt:
        if (c == ' ') {
          done = true;
        } else if (c == '-') {
          // A dash starts the next option, so "-a-b" gives options a and b, while the bare word
          // "a-b" stays one argument.
          UngetChar();
          done = true;
        } else {
          token.m_strText += c;
        }
        break;
      case Bare:
        if (c == ' ') done = true;
        else token.m_strText += c;
        break;
      case DQ:
        if (c == '"') state = AfterDQ;
        else token.m_strText += c;
        break;
      case AfterDQ:
        // A doubled quote inside quotes stands for one quote: "a""b" is read as a"b. Any other
        // character ends the token and is read again.
        if (c == '"') {
          token.m_strText += '"';
          state = DQ;
        } else {
          UngetChar();
          done = true;
        }
        break;
      case SQ:
        if (c == '\'') state = AfterSQ;
        else token.m_strText += c;
        break;
      case AfterSQ:
        if (c == '\'') {
          token.m_strText += '\'';
          state = SQ;
        } else {
          UngetChar();
          done = true;
        }
        break;
    }
    if (done) break;
  }
  // Text that ends inside quotes still yields what was collected.
  return token.m_strText.empty() ? 1 : 0;
}

// Changes text in place: a b becomes "a b", while report.txt stays as it is.
std::string& CQVCmdLine::NormalizeArgument(std::string& text) {
  if (text.find_first_of(" \\/:*?\"<>|") != std::string::npos) text = "\"" + text + "\"";
  return text;
}
