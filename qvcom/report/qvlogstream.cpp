/*
 * Splits marked-up log text into text and link tokens, one character at a time, and builds the
 * plain form from them. GetToken decides on the first character: anything but an opening link tag
 * becomes text up to the next '<', while a link passes through GetAttribute until its '>' and then
 * collects visible text up to the closing tag. The steps share one read position and hand a
 * character back with UngetChar when it belongs to the next step.
 */
#include "qvcom/report/qvlogstream.h"

#include <cstring>

#include "qvcom/report/qvmsg.h"

namespace {
bool IsTagBlank(char c) { return c == CQVLogStream::SPACE; }
}  // namespace

void CQVLogStream::GetTag(std::string& name, bool& end) {
  for (;;) {
    char c = GetChar(end);
    if (end) return;
    if (IsTagBlank(c) || c == CLOSEBRACKET) {
      // Put back so that the caller sees it: for a link it leads on to the attributes, and for
      // another tag it becomes part of the text, which so comes out as written.
      UngetChar();
      return;
    }
    name += c;
  }
}

bool CQVLogStream::GetAttribute(std::string& name, std::string& value, char& last, bool& end) {
  enum { BeforeName, InName, AfterName, BeforeValue, InValue } state = BeforeName;
  last = 0;
  for (;;) {
    char c = GetChar(end);
    if (end) break;
    last = c;
    if (state == BeforeName) {
      if (IsTagBlank(c)) continue;
      if (c == CLOSEBRACKET) break;
      if (c == EQUALSIGN) {
        // A value without a name is still read to its end; GetToken then drops it, because the
        // empty name matches no attribute.
        state = BeforeValue;
        continue;
      }
      name += c;
      state = InName;
    } else if (state == InName) {
      if (c == CLOSEBRACKET) break;
      if (c == EQUALSIGN) state = BeforeValue;
      else if (IsTagBlank(c)) state = AfterName;
      else name += c;
    } else if (state == AfterName) {
      if (c == CLOSEBRACKET) break;
      if (c == EQUALSIGN) state = BeforeValue;
    } else if (state == BeforeValue) {
      if (c == CLOSEBRACKET) break;
      if (IsTagBlank(c)) continue;
      if (c == '"') {
        ReadQuotedValue(value, last, end);
        break;
      }
      value += c;
      state = InValue;
    } else {
      if (IsTagBlank(c) || c == CLOSEBRACKET) break;
      value += c;
    }
  }
  return !name.empty() || !value.empty();
}

void CQVLogStream::ReadQuotedValue(std::string& value, char& last, bool& end) {
  // Up to the closing quote; two quotes stand for one. What follows the
  // closing quote ends the attribute: a blank or '>' as after a bare value,
  // anything else is left for the next attribute.
  for (;;) {
    char c = GetChar(end);
    if (end) return;
    if (c != '"') {
      value += c;
      continue;
    }
    c = GetChar(end);
    if (end) return;
    if (c == '"') {
      value += c;
      continue;
    }
    last = c;
    if (!IsTagBlank(c) && c != CLOSEBRACKET) {
      // In ref="a"id=7 the 'i' goes back and last becomes a quote, which GetToken does not take
      // for the end of the tag.
      UngetChar();
      last = '"';
    }
    return;
  }
}

int32_t CQVLogStream::GetToken(LOGToken& token) {
  token.Clear();
  if (!IsOpen()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Attempting to get next token, file not open",
                                 "Get Token Sequence Error", 0, "GetToken");
    return -1;
  }
  bool end = false;
  char c = GetChar(end);
  if (end) return 1;
  bool link = false;
  if (c == OPENBRACKET) {
    std::string name;
    GetTag(name, end);
    if (name == LOGTAG::Link.GetText()) {
      link = true;
    } else {
      token.m_strText = OPENBRACKET + name;
    }
  } else {
    token.m_strText = c;
  }

  if (!link) {
    token.m_pType = &LOGTOKEN_TYPE::Text;
    while (!end) {
      c = GetChar(end);
      if (end) break;
      if (c == OPENBRACKET) {
        UngetChar();
        break;
      }
      token.m_strText += c;
    }
    return token.m_strText.empty() ? 1 : 0;
  }

  token.m_pType = &LOGTOKEN_TYPE::Link;
  // The attributes of the opening tag.
  while (!end) {
    std::string name, value;
    char last = 0;
    if (GetAttribute(name, value, last, end)) {
      if (name == LOGTAG::ATTR_type) token.m_link.m_strType = value;
      else if (name == LOGTAG::ATTR_ref) token.m_link.m_strRef = value;
      else if (name == LOGTAG::ATTR_id) token.m_link.m_strID = value;
    }
    if (!end && last == CLOSEBRACKET) break;
  }
  // The visible text up to the closing tag.
  while (!end) {
    c = GetChar(end);
    if (end) break;
    if (c != OPENBRACKET) {
      token.m_strText += c;
      continue;
    }
    char next = GetChar(end);
    if (end) {
      token.m_strText += c;
      break;
    }
    if (next != '/') {
      // A '<' without '/' after it is plain text here, so links do not nest: an inner opening tag
      // shows up as written.
      UngetChar();
      token.m_strText += c;
      continue;
    }
    std::string closing;
    bool closed = false;
    for (;;) {
      char d = GetChar(end);
      if (end) break;
      if (d == CLOSEBRACKET) {
        closed = true;
        break;
      }
      closing += d;
    }
    if (closing == LOGTAG::Link.GetText()) break;
    // Some other closing tag belongs to the visible text and is rebuilt as read, with its '>' only
    // if one was there.
    token.m_strText += "</" + closing;
    if (closed) token.m_strText += CLOSEBRACKET;
  }
  return token.m_strText.empty() ? 1 : 0;
}

int32_t CQVLogText::Set(const char* text) {
  // Only the pointer is kept, so the caller's text must stay alive until the next Set or Close or
  // the last read.
  m_pText = text;
  m_nLength = text ? std::strlen(text) : 0;
  m_nPos = 0;
  m_strPlain.clear();
  return 0;
}

void CQVLogText::Close() {
  m_pText = nullptr;
  m_nLength = 0;
  m_nPos = 0;
  m_strPlain.clear();
}

char CQVLogText::GetChar(bool& end) {
  if (!m_pText) {
    end = true;
    return char(0xFF);
  }
  if (m_nPos >= m_nLength) {
    end = true;
    return 0;
  }
  end = false;
  return m_pText[m_nPos++];
}

const std::string& CQVLogText::GetBaseText(int64_t maxChars) {
  // The cut of the first call stays: as long as the kept text is not empty, a later call with
  // another maxChars gets the same text back.
  if (!m_strPlain.empty() || !m_pText || m_nLength == 0) return m_strPlain;
  // A second reader leaves this object's own read position where it was.
  CQVLogText reader(m_pText);
  LOGToken token;
  std::string plain;
  // A link without visible text reads as an empty token; go on past it so the
  // rest of the text is not lost.
  while (!reader.IsEOF()) {
    if (reader.GetToken(token) < 0) break;
    plain += token.GetText();
  }
  if (maxChars != -1) QVCutUtf8(plain, size_t(maxChars < 0 ? 0 : maxChars));
  m_strPlain = std::move(plain);
  return m_strPlain;
}

std::string QVPlainLogText(const std::string& text, int64_t maxChars) {
  CQVLogText reader(text.c_str());
  return reader.GetBaseText(maxChars);
}

void QVCutUtf8(std::string& text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // With maxChars 1 and a two-byte letter followed by x, the letter's second byte is skipped
    // above and the cut falls at index 2, so the letter stays whole.
    if (chars == maxChars) {
      text.resize(i);
      return;
    }
    ++chars;
  }
}
