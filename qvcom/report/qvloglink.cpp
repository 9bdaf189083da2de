#include "qvcom/report/qvloglink.h"

#include <strings.h>

#include "qvcom/base/qvformat.h"

uint32_t LOGTAG::m_cID = 0;
const LOGTAG LOGTAG::Link("link");

LOGTAG::LOGTAG(const char* name)
    : m_nID(m_cID++),
      m_szName(name),
      m_strBegin(QVFormatMessage("<%1!s!>", {name})),
      m_strEnd(QVFormatMessage("</%1!s!>", {name})) {}

namespace {
// An attribute value as the reader takes it back whole: bare when it holds no
// blank, '>' or double quote, else in double quotes with inner ones doubled
// (a folder "/data/My Docs" would otherwise read back as "/data/My").
std::string AttrValue(const char* v) {
  std::string s = v ? v : "";
  if (s.find_first_of(" >\"") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}
}  // namespace

const std::string& LOGTAG::GetBeginTag(std::string& out, const char* type, const char* ref) const {
  if (ref)
    out = QVFormatMessage("<%1!s! %2!s!=%3!s! %4!s!=%5!s!>",
                          {m_szName, ATTR_type, AttrValue(type), ATTR_ref, AttrValue(ref)});
  else
    out = QVFormatMessage("<%1!s! %2!s!=%3!s!>", {m_szName, ATTR_type, AttrValue(type)});
  return out;
}

const LOGLINKTYPE LOGLINKTYPE::None("");
const LOGLINKTYPE LOGLINKTYPE::NodeNo("nodeno");
const LOGLINKTYPE LOGLINKTYPE::NodePtr("nodeptr");
const LOGLINKTYPE LOGLINKTYPE::URL("url");
const LOGLINKTYPE LOGLINKTYPE::Folder("folder");

const LOGTOKEN_TYPE LOGTOKEN_TYPE::None("NONE");
const LOGTOKEN_TYPE LOGTOKEN_TYPE::Link("LINK");
const LOGTOKEN_TYPE LOGTOKEN_TYPE::Text("TEXT");

const std::string& LOGLINKTYPE::FormatAsLink(const LOGLINKTYPE& type, std::string& out, const char* ref,
                                             const char* text) {
  std::string begin;
  LOGTAG::Link.GetBeginTag(begin, type.GetCD(), ref);
  // The visible text may come from outside (a folder's name): markup in it
  // must neither end the link nor open another.
  std::string shown = QVEscapeLogMarkup(text ? text : (ref ? ref : ""));
  out = QVFormatMessage("%1!s!%2!s!%3!s!", {begin, shown, LOGTAG::Link.GetEndTag()});
  return out;
}

const std::string& LOGLINKTYPE::FormatAsURL(std::string& out, const char* url, const char* text) {
  return FormatAsLink(URL, out, url, text);
}

const std::string& LOGLINKTYPE::FormatAsFolder(std::string& out, const char* folder) {
  return FormatAsLink(Folder, out, folder, folder);
}

bool tagLogLink::IsWebLink() const {
  if (m_strRef.empty()) return false;
  return strncasecmp(m_strRef.c_str(), "http", 4) == 0 || strncasecmp(m_strRef.c_str(), "www", 3) == 0;
}

std::string QVEscapeLogMarkup(const std::string& text) {
  static const char kZeroWidthSpace[] = "\xE2\x80\x8B";
  std::string out;
  out.reserve(text.size());
  const std::string name = LOGTAG::Link.GetText();
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '<') continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') ++j;
    if (text.compare(j, name.size(), name) == 0) out += kZeroWidthSpace;
  }
  return out;
}
