/*
 * Resets, copies and fills the record of type facts from which dialects write type names. Clear
 * puts it in the absent state, the copy constructor starts from there, and driver names pass
 * through CopyText, which keeps text and indicator in step.
 */
#include "qvcom/dialect/qvdatatypename.h"

#include <cstring>

#include "qvcom/report/qvmsg.h"

namespace {
// Copies text into a fixed buffer with an ODBC indicator: empty text is NULL,
// text that does not fit is cut on a character boundary and reported.
void CopyText(char* buf, size_t size, int64_t& ind, const char* text) {
  size_t len = text ? strlen(text) : 0;
  if (len == 0) {
    ind = -1;
    buf[0] = 0;
    return;
  }
  if (len + 1 > size) {
    // text[n] is the first byte to be dropped. If it continues a character, the cut moves back to
    // that character's start: one occupying bytes 127 and 128 leaves 127 bytes.
    size_t n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // keep UTF-8 whole
    memcpy(buf, text, n);
    buf[n] = 0;
    ind = static_cast<int64_t>(n);
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "String truncated", "String Truncation", 0, "SetBuf", 0);
    return;
  }
  memcpy(buf, text, len + 1);
  ind = static_cast<int64_t>(len);
}
}  // namespace

void tagDataTypeNameInfo::Clear() {
  m_nDataTypeInd = -1;
  m_nDataType = 0;
  m_nTypeNameInd = -1;
  m_pszTypeName = nullptr;
  m_nColumnSizeInd = -1;
  m_nColumnSize = 0;
  m_nDecimalDigitsInd = -1;
  m_nDecimalDigits = 0;
  m_nCharacterSetInd = -1;
  m_szCharacterSet[0] = 0;
  m_nDriverTypeNameInd = -1;
  m_szDriverTypeName[0] = 0;
  m_nIdentityType = -1;
}

// Clear leaves the character set absent. The type name is shared as a pointer, so its owner must
// outlive the copy too.
tagDataTypeNameInfo::tagDataTypeNameInfo(const tagDataTypeNameInfo& o) {
  Clear();
  m_nDataTypeInd = o.m_nDataTypeInd;
  m_nDataType = o.m_nDataType;
  m_nTypeNameInd = o.m_nTypeNameInd;
  m_pszTypeName = o.m_pszTypeName;
  m_nColumnSizeInd = o.m_nColumnSizeInd;
  m_nColumnSize = o.m_nColumnSize;
  m_nDecimalDigitsInd = o.m_nDecimalDigitsInd;
  m_nDecimalDigits = o.m_nDecimalDigits;
  SetDriverTypeName(o.m_szDriverTypeName);
  m_nIdentityType = o.m_nIdentityType;
}

void tagDataTypeNameInfo::SetDriverTypeName(const char* text) {
  CopyText(m_szDriverTypeName, sizeof m_szDriverTypeName, m_nDriverTypeNameInd, text);
}
