/*
 * Prints an object key as labelled parts; the separator stays empty until the first non-empty part
 * is out.
 */
#include "qvcom/dialect/qvdbobject.h"

std::ostream& operator<<(std::ostream& os, const tagDBObject& obj) {
  const char* sep = "";
  auto part = [&](const char* label, const std::string& text) {
    if (text.empty()) return;
    os << sep << label << text;
    sep = ", ";
  };
  part("cat: ", obj.m_strCatalog);
  part("schem: ", obj.m_strSchema);
  part("name: ", obj.m_strName);
  return os;
}
