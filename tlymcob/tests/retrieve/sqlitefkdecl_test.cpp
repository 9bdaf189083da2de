// The foreign keys read from an SQLite table's definition: named and
// unnamed, table and column constraints, quoted names of every kind, and
// text that must give no key (or no wrong one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymcob/retrieve/sqlitefkdecl.h"

namespace {

// "name:col1,col2>table" per key, in declaration order.
std::string Keys(const std::string& sql) {
  std::string out;
  for (const tagSQLiteFKDecl& k : ParseSQLiteForeignKeys(sql)) {
    if (!out.empty()) out += " ";
    out += k.m_strName + ":";
    for (size_t i = 0; i < k.m_vColumns.size(); ++i) out += (i ? "," : "") + k.m_vColumns[i];
    out += ">" + k.m_strReferenced;
  }
  return out;
}

TEST(SQLiteFKDecl, KeysOfATableDefinition) {
  const struct {
    const char* sql;
    const char* keys;
  } cases[] = {
      {"create table c (id integer primary key, pa integer, constraint fk_a foreign key (pa) references p (a))",
       "fk_a:pa>p"},
      {"create table c (a int, b int, foreign key (a, b) references p (x, y) on delete cascade)", ":a,b>p"},
      {"create table c (a int references p(x), b int constraint kb references q on update set null)",
       ":a>p kb:b>q"},
      // A name before another constraint is that constraint's, not the key's.
      {"create table c (a int constraint nn not null references p)", ":a>p"},
      // Quoted names: doubled quotes, backquotes, brackets, a name with a comma.
      {"create table \"c\" (\"a\"\"x\" int, constraint \"it's, \"\"odd\"\"\" foreign key (\"a\"\"x\") references "
       "`p q` (k))",
       "it's, \"odd\":a\"x>p q"},
      {"create table c (a int, constraint [my key] foreign key ([a]) references [main].[p])", "my key:a>p"},
      // Nested parentheses, checks, defaults and comments are no keys.
      {"create table c (a numeric(8,2) default (1 + (2)), check (a > 0), -- references x\n b int /* references y */)",
       ""},
      {"create table c (a text default 'references p', b int)", ""},
      {"create table c (a int, constraint k2 foreign key (a) references p, constraint k1 foreign key (a) references q)",
       "k2:a>p k1:a>q"},
      // Text the grammar does not expect: no key rather than a wrong one.
      {"create table c (a int, foreign key (a) references)", ""},
      {"create table c (a int, foreign key (a references p)", ""},
      {"create table c (a int, constraint \"open foreign key (a) references p)", ""},
      {"", ""},
      {"create table c", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.sql), c.keys) << c.sql;
}

}  // namespace
