// The foreign keys an SQLite table declares, read from its CREATE TABLE
// text: SQLite keeps a key's name nowhere else (its driver and its pragma
// give none), and numbers the keys in an order of its own.
#pragma once

#include <string>
#include <vector>

struct tagSQLiteFKDecl {
  std::string m_strName;                 // empty: declared without a name
  std::vector<std::string> m_vColumns;   // the referencing columns, in order
  std::string m_strReferenced;           // the referenced table
};

// The keys in declaration order: table constraints ("[CONSTRAINT n]
// FOREIGN KEY (cols) REFERENCES t") and column constraints ("col ...
// [CONSTRAINT n] REFERENCES t"). Names are unquoted ("", `` and []
// quoting, doubled quotes inside); text the grammar does not expect gives
// no key rather than a wrong one.
std::vector<tagSQLiteFKDecl> ParseSQLiteForeignKeys(const std::string& sql);
