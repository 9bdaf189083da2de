#include "tlymcom/app/ostrelcmdline.h"

#include <algorithm>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"

COstrelCmdLine* COstrelCmdLine::m_pInstance = nullptr;

COstrelCmdLine::COstrelCmdLine(const char* text) : CQVCmdLine(text) {
  m_pInstance = this;
  Parse();
}

COstrelCmdLine::~COstrelCmdLine() {
  if (m_pInstance == this) m_pInstance = nullptr;
}

void COstrelCmdLine::DestroyInstance() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

bool COstrelCmdLine::IsValidProfileName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  }
  for (size_t i = 0; i < name.size();) {
    size_t n = qvutf::ValidUtf8SeqLen(name.data() + i, name.size() - i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string COstrelCmdLine::QuoteArgument(const std::string& text) {
  bool quote = text.empty() || text[0] == '-' || text[0] == '\'' ||
               text.find_first_of(" \\/:*?\"<>|") != std::string::npos;
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string COstrelCmdLine::QuoteForShell(const std::string& text) {
  auto plain = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_-+=%@,./:", c) != nullptr;
  };
  // A leading '=' or '~' could be expanded by some shells; '-' stays plain:
  // it means nothing to a shell.
  bool bare = !text.empty() && text[0] != '=' && std::all_of(text.begin(), text.end(), plain);
  if (bare) return text;
  // Inside single quotes every character stands for itself; a single quote
  // itself is closed, escaped and reopened.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string COstrelCmdLine::JoinArguments(const std::vector<std::string>& args) {
  static const char* const options[] = {"-p", "-m", "-mirror", "-r"};
  std::string out;
  for (const std::string& a : args) {
    if (!out.empty()) out += ' ';
    bool option = false;
    for (const char* o : options) option = option || a == o;
    if (option) {
      out += a;
      continue;
    }
    // Double quotes always: the tokenizer then reads an argument, whatever
    // it begins with, and "" for an empty one.
    out += '"';
    for (char c : a) {
      out += c;
      if (c == '"') out += '"';
    }
    out += '"';
  }
  return out;
}

std::string COstrelCmdLine::Printable(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    else out += char(c);
  }
  return out;
}

bool COstrelCmdLine::CheckProfileName(const std::string& name) {
  if (IsValidProfileName(name)) return true;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("Invalid profile name '%1!s!': a profile name may not be empty nor hold path separators, "
                      "\"..\" or control characters",
                      {name.c_str()}),
      "Command Line", 0, "CheckProfileName", -1);
  return false;
}

void COstrelCmdLine::Parse() {
  const auto& tokens = GetTokens();
  // Names may be empty: the tokenizer keeps "" as an argument.
  auto runArgAt = [&](auto it) { return it != tokens.end() && it->IsArgument(); };
  for (auto it = tokens.begin(); it != tokens.end();) {
    const tagCmdLineToken& t = *it++;
    if (t.IsOption() && t.Is("p")) {
      // -p without a name would run under the default profile unnoticed: it
      // stops the start. A name written as "" is a name, and refused below.
      if (!runArgAt(it)) {
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The option -p needs a profile name", "Command Line", 0,
                                     "Parse", -1);
        m_bProfileRefused = true;
        continue;
      }
      const std::string& name = it->m_strText;
      ++it;
      // Settings under another profile than the one asked for would be read
      // and written unnoticed: a refused name stops the start.
      if (!CheckProfileName(name)) {
        m_bProfileRefused = true;
        continue;
      }
      m_strProfileName = name;
      // Profiles are files, and file names differ by case here: only the
      // exact name is the default profile.
      m_bDefaultProfile = name == DEFAULT_PROFILE;
    } else if (t.IsOption() && t.Is("m")) {
      m_bStartMinimized = true;
    } else if (t.IsOption() && t.Is("mirror")) {
      m_bMirrorUI = true;
    } else if (t.IsOption() && t.Is("r")) {
      m_bRunCmd = true;
      m_bRunArgsComplete = false;
      tagRunCmd cmd;
      int taken = 0;
      for (; runArgAt(it); ++it, ++taken) {
        if (taken < 2) cmd.m_strDsName[taken] = it->m_strText;
        else cmd.m_vTask.push_back(it->m_strText);
      }
      if (!cmd.m_vTask.empty()) {
        m_vRunCmd.push_back(std::move(cmd));
        m_bRunArgsComplete = true;
      }
    } else {
      CQVMsg::Get().LogWarning(QVFormatMessage(t.IsOption() ? "Unknown command line option '%1!s!'"
                                                             : "Unknown command line argument '%1!s!'",
                                               {t.m_strText.c_str()})
                                   .c_str());
    }
  }
  if (!m_bRunCmd) return;
  for (const tagRunCmd& cmd : m_vRunCmd) {
    if (!m_strRunCmdTooltip.empty()) m_strRunCmdTooltip += "\r\n";
    m_strRunCmdTooltip += "-r " + QuoteArgument(cmd.m_strDsName[0]) + " " + QuoteArgument(cmd.m_strDsName[1]);
    for (const std::string& task : cmd.m_vTask) m_strRunCmdTooltip += " " + QuoteArgument(task);
  }
  if (!IsValidRunArguments()) {
    CQVMsg::Get().LogError(QVFormatMessage("Missing run argument(s):\r\n%1!s!", {GetText().c_str()}).c_str());
  }
}

const char* COstrelCmdLine::GetRunCommand(std::string& out, const std::string names[2], const std::string& task) const {
  std::string n0 = QuoteForShell(names[0]), n1 = QuoteForShell(names[1]), t = QuoteForShell(task);
  if (m_bDefaultProfile) {
    out = QVFormatMessage("-r %1!s! %2!s! %3!s!", {n0.c_str(), n1.c_str(), t.c_str()});
  } else {
    std::string p = QuoteForShell(m_strProfileName);
    out = QVFormatMessage("-r %1!s! %2!s! %3!s! -p %4!s! ", {n0.c_str(), n1.c_str(), t.c_str(), p.c_str()});
  }
  return out.c_str();
}
