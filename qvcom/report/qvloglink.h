// Links inside log text. A link is written as <link type=T ref=R>visible</link>;
// log windows make it clickable, while boxes and the event log show the plain
// form (see CQVLogText::GetBaseText).
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/base/qvconst.h"

// The tags of the markup.
class LOGTAG {
 public:
  static const LOGTAG Link;
  static constexpr const char* ATTR_type = "type";
  static constexpr const char* ATTR_ref = "ref";
  static constexpr const char* ATTR_id = "id";

  LOGTAG(const LOGTAG&) = delete;
  LOGTAG& operator=(const LOGTAG&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetText() const { return m_szName; }
  const std::string& GetBeginTag() const { return m_strBegin; }
  const std::string& GetEndTag() const { return m_strEnd; }
  // The opening tag with a type and, when given, a reference.
  const std::string& GetBeginTag(std::string& out, const char* type, const char* ref) const;

 private:
  explicit LOGTAG(const char* name);
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szName;
  std::string m_strBegin;
  std::string m_strEnd;
};

// What a link points to.
class LOGLINKTYPE : public CQVConst<LOGLINKTYPE> {
 public:
  static const LOGLINKTYPE None;
  static const LOGLINKTYPE NodeNo;
  static const LOGLINKTYPE NodePtr;
  static const LOGLINKTYPE URL;
  static const LOGLINKTYPE Folder;
  static const LOGLINKTYPE& GetDefault() { return None; }

  bool IsNode() const { return Is(NodeNo) || Is(NodePtr); }
  bool IsURL() const { return Is(URL); }
  bool IsFolder() const { return Is(Folder); }

  // Each writes the link into `out` and returns it. A reference (or type)
  // holding a blank, '>' or '"' is written in double quotes, inner ones
  // doubled, so that it reads back whole.
  static const std::string& FormatAsLink(const LOGLINKTYPE& type, std::string& out, const char* ref,
                                         const char* text);
  static const std::string& FormatAsURL(std::string& out, const char* url, const char* text);
  static const std::string& FormatAsFolder(std::string& out, const char* folder);

 private:
  LOGLINKTYPE(const char* cd) : CQVConst(cd, nullptr) {}
};

// The kinds of tokens the reader yields.
class LOGTOKEN_TYPE : public CQVConst<LOGTOKEN_TYPE> {
 public:
  static const LOGTOKEN_TYPE None;
  static const LOGTOKEN_TYPE Link;
  static const LOGTOKEN_TYPE Text;
  static const LOGTOKEN_TYPE& GetDefault() { return None; }

 private:
  LOGTOKEN_TYPE(const char* cd) : CQVConst(cd, nullptr) {}
};

// The attributes of one link, as written.
struct tagLogLink {
  std::string m_strType;
  std::string m_strRef;
  std::string m_strID;

  void Clear() {
    m_strType.clear();
    m_strRef.clear();
    m_strID.clear();
  }
  void Copy(const tagLogLink& o) { *this = o; }
  const LOGLINKTYPE& GetLinkType() const { return LOGLINKTYPE::GetFromCD(m_strType); }
  // A reference that a browser should open: it starts with "http" or "www".
  bool IsWebLink() const;
};

// Makes text from outside (driver and server messages, data values) safe to
// log: anything that would read as a link tag is broken up with an invisible
// zero-width space after its '<', so it shows as written but never becomes a
// live link.
std::string QVEscapeLogMarkup(const std::string& text);
