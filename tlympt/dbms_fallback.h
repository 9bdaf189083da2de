// Stand-in for the DBMS dialects while the shared ones are not available.
#pragma once

#include <set>
#include <string>
#include <string_view>

// Identifies SQL dialects and the groups they belong to by object address: private constructors
// and deleted copies leave the static constants as the sole instances, so Is only compares
// pointers. A dialect also carries the words that may have side effects when a statement uses
// them.
class DBMSGroup {
 public:
  static const DBMSGroup None, Access, MySQL, SQLServer, Postgres;
  DBMSGroup(const DBMSGroup&) = delete;
  bool Is(const DBMSGroup& o) const { return this == &o; }

 private:
  DBMSGroup() = default;
};
inline const DBMSGroup DBMSGroup::None{}, DBMSGroup::Access{}, DBMSGroup::MySQL{}, DBMSGroup::SQLServer{},
    DBMSGroup::Postgres{};

class DBMSTYPE {
 public:
  static const DBMSTYPE GENERIC, ORACLE, DB2, INFORMIX, SQLite, MariaDB, Postgres, SQLServer08, ASE, Access16;
  DBMSTYPE(const DBMSTYPE&) = delete;
  bool Is(const DBMSTYPE& o) const { return this == &o; }
  const DBMSGroup& GetGroup() const { return m_group; }
  // Lowers ASCII letters before the lookup, so "NextVal" finds "nextval"; a null or empty word
  // matches nothing.
  bool IsPossibleSideEffect(const char* word) const {
    std::string w;
    for (const char* p = word; p && *p; ++p) w += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
    return m_words.count(w) != 0;
  }
  // Non-ASCII units become '?' rather than being cut to a byte, which could turn them into a
  // matching letter.
  bool IsPossibleSideEffect(std::u16string_view word) const {
    std::string w;
    for (char16_t c : word) w += c < 0x80 ? static_cast<char>(c) : '?';
    return IsPossibleSideEffect(w.c_str());
  }

 private:
  DBMSTYPE(const DBMSGroup& g, std::set<std::string> words) : m_group(g), m_words(std::move(words)) {}
  const DBMSGroup& m_group;
  // Entries must be lower case, since only the searched word is folded.
  std::set<std::string> m_words;
};
inline const DBMSTYPE DBMSTYPE::GENERIC{DBMSGroup::None, {}};
inline const DBMSTYPE DBMSTYPE::ORACLE{DBMSGroup::None, {"nextval"}};
inline const DBMSTYPE DBMSTYPE::DB2{DBMSGroup::None, {}};
inline const DBMSTYPE DBMSTYPE::INFORMIX{DBMSGroup::None, {}};
inline const DBMSTYPE DBMSTYPE::SQLite{DBMSGroup::None, {}};
inline const DBMSTYPE DBMSTYPE::MariaDB{DBMSGroup::MySQL, {}};
inline const DBMSTYPE DBMSTYPE::Postgres{DBMSGroup::Postgres, {"nextval", "setval"}};
inline const DBMSTYPE DBMSTYPE::SQLServer08{DBMSGroup::SQLServer, {}};
// Shares its group with SQLServer08, so only Is tells the two apart.
inline const DBMSTYPE DBMSTYPE::ASE{DBMSGroup::SQLServer, {}};
inline const DBMSTYPE DBMSTYPE::Access16{DBMSGroup::Access, {}};
