#include "tlympt/sqlvocab.h"

#include "qvcom/base/qvutf.h"

#include "qvcom/runtime/qvthread.h"

namespace sqlvocab {

bool IsOracle(const DBMSTYPE& dbms) { return dbms.Is(DBMSTYPE::ORACLE); }
bool IsDB2(const DBMSTYPE& dbms) { return dbms.Is(DBMSTYPE::DB2); }
bool IsInformix(const DBMSTYPE& dbms) { return dbms.Is(DBMSTYPE::INFORMIX); }
bool IsPostgres(const DBMSTYPE& dbms) { return dbms.GetGroup().Is(DBMSGroup::Postgres); }
bool IsAccess(const DBMSTYPE& dbms) { return dbms.GetGroup().Is(DBMSGroup::Access); }
bool IsMySQL(const DBMSTYPE& dbms) { return dbms.GetGroup().Is(DBMSGroup::MySQL); }
bool IsSQLite(const DBMSTYPE& dbms) { return dbms.Is(DBMSTYPE::SQLite); }
bool IsTransactSQL(const DBMSTYPE& dbms) {
  return dbms.GetGroup().Is(DBMSGroup::SQLServer) || dbms.Is(DBMSTYPE::ASE);
}
unsigned LexicalRules(const DBMSTYPE& dbms) {
  if (IsMySQL(dbms)) {
    unsigned r = lex::HashComments | lex::DashNeedsBlank | lex::BacktickNames;
    if (dbms.IsBackslashEscape()) r |= lex::BackslashEscapes;
    return r;
  }
  if (IsPostgres(dbms)) return lex::NestedComments | lex::EscapeStrings;
  if (IsSQLite(dbms)) return lex::BracketNames | lex::BacktickNames;
  if (IsTransactSQL(dbms) || IsAccess(dbms)) return lex::BracketNames;
  return 0;
}

const DBMSTYPE& GenericDBMS() { return DBMSTYPE::GENERIC; }

bool IsPossibleSideEffect(const DBMSTYPE& dbms, const char* word) { return dbms.IsPossibleSideEffect(word); }
bool IsPossibleSideEffect(const DBMSTYPE& dbms, const ushort* word) {
  std::u16string w;
  for (const ushort* p = word; p && *p; ++p) w += static_cast<char16_t>(*p);
  return dbms.IsPossibleSideEffect(std::u16string_view(w));
}

std::string ToUtf8(const std::string& s) { return s; }
std::string ToUtf8(const std::basic_string<ushort>& s) {
  return qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(s.data()), s.size());
}

bool IsStopSignaled() {
  CQVThread* t = QVGetCurrentThread();
  return t && t->IsStopSignaled();
}

}  // namespace sqlvocab
