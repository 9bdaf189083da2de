/*
 * Defines the vocabulary constants and their helpers. Definition order sets the ids, so moving a
 * line renumbers its values.
 */
#include "qvcom/base/qvconst.h"

namespace qvconst_detail {
std::string TrimCode(const char* cd) {
  std::string s = cd ? cd : "";
  // Null or all-blank input finds no such character and gives an empty string.
  size_t end = s.find_last_not_of(" \t\n\v\f\r");
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}
}  // namespace qvconst_detail

// False must come first: operator bool relies on its id being 0.
const BOOLE BOOLE::False("FALSE", "False");
const BOOLE BOOLE::True("TRUE", "True");

const YESNO YESNO::Yes("YES", "Yes");
const YESNO YESNO::No("NO", "No");

const DTMLITERAL DTMLITERAL::DBMS("DTMLDBMS", "DBMS");
const DTMLITERAL DTMLITERAL::Character("DTMLCHAR", "Character");

uint32_t SEARCHTARGET::m_cID = 0;
const SEARCHTARGET SEARCHTARGET::ResultSet("STRS", "Resultset", ImageInfo(8090, 0));
const SEARCHTARGET SEARCHTARGET::ResultSet1("STRS0", "Resultset 1", ImageInfo(8105, ImageInfo::Side + 0));
const SEARCHTARGET SEARCHTARGET::ResultSet2("STRS1", "Resultset 2", ImageInfo(8105, ImageInfo::Side + 1));

SEARCHTARGET::SEARCHTARGET(const char* cd, const char* label, ImageInfo image)
    : m_nID(m_cID++), m_szCD(cd), m_szLabel(label), m_image(image) {}

// ResultSet gives [0, 2), ResultSet1 [0, 1) and ResultSet2 [1, 2).
void SEARCHTARGET::GetDoRange(uint32_t& first, uint32_t& last) const {
  first = (*this == ResultSet2) ? 1 : 0;
  last = (*this == ResultSet1) ? 1 : 2;
}
