/*
 * Checks how script options read their flags, how copies take over settings, and when one option
 * set counts as modified against another. The request options contain both SQL flags and table
 * options, and the comparison is not symmetric: it asks whether the left side changes anything.
 */
#include <gtest/gtest.h>

#include "tlymcom/vocab/scriptasoption.h"

TEST(ScriptAsOption, SqlOptionFlags) {
  struct Case {
    uint32_t flags;
    bool prefix, forced;
    uint32_t got;
  } cases[] = {
      {0, false, false, 0},
      {0x20000, true, false, 0x20000},
      {0x10000, false, false, 0},
      {0x30000, true, true, 0x30000},
      {0x20002, true, false, 0x20000},
  };
  // Only two bits are kept. 0x10000 forces the prefix and counts only together with 0x20000, so
  // alone it gives 0, while 0x20002 loses its 2.
  for (const auto& c : cases) {
    SCRIPTAS_SQL_OPTION o(c.flags);
    EXPECT_EQ(o.IsSchemaPrefix(), c.prefix) << std::hex << c.flags;
    EXPECT_EQ(o.IsForceSchemaPrefix(), c.forced) << std::hex << c.flags;
    EXPECT_EQ(o.GetFlags(), c.got) << std::hex << c.flags;
    EXPECT_EQ(o.m_pEndl, &ENDL::CRLF);
    EXPECT_EQ(o.m_pStmtSep, &STMTSEP::SemiColon);
  }
  SCRIPTAS_SQL_OPTION withPrefix(0x20000);
  withPrefix.m_pStmtSep = &STMTSEP::GO;
  // The flags passed here add to those of the source: 0 takes nothing away, so the prefix and the
  // GO separator both carry over.
  SCRIPTAS_SQL_OPTION copied(withPrefix, 0);
  EXPECT_TRUE(copied.IsSchemaPrefix());
  EXPECT_EQ(copied.m_pStmtSep, &STMTSEP::GO);
  EXPECT_FALSE(copied.IsModifiedForScriptAs(withPrefix));
  EXPECT_TRUE(SCRIPTAS_SQL_OPTION(0).IsModifiedForScriptAs(withPrefix));
  EXPECT_TRUE(SCRIPTAS_SQL_OPTION(0x30000).IsForceSchemaPrefix());
  EXPECT_TRUE(SCRIPTAS_SQL_OPTION(SCRIPTAS_SQL_OPTION(0), 0x30000).IsForceSchemaPrefix());
}

TEST(ScriptAsOption, RequestOptions) {
  SCRIPTAS_OPTION base(DBMSTYPE::NONE, 0x20002);
  EXPECT_TRUE(base.IsBaseInfo());
  // The request options keep the base info bit 2 next to the SQL bit, unlike the SQL options
  // alone.
  EXPECT_EQ(base.GetFlags(), 0x20002u);
  SCRIPTAS_OPTION two(DBMSTYPE::NONE, 2);
  EXPECT_EQ(two.GetFlags(), 2u);
  EXPECT_TRUE(two.IsModifiedForScriptAs(SCRIPTAS_OPTION()));  // base info differs
  EXPECT_FALSE(SCRIPTAS_OPTION().IsModifiedForScriptAs(SCRIPTAS_OPTION()));
  EXPECT_EQ(SCRIPTAS_OPTION::SAO_RETRIEVE_ONE_SIDE[1], 0x8000000u);

  SCRIPTTABLE_OPTION table(YESNO::Yes, SCRIPTCONSTRAINT::Inside, SCRIPTCONSTRAINT::Outside, YESNO::Yes,
                           SCRIPTCONSTRAINT::Outside, SCRIPTCONSTRAINT::Inline, SCRIPTCONSTRAINT::Inline, YESNO::No,
                           TableDropClause::Cascade);
  EXPECT_TRUE(table.IsValid());
  EXPECT_TRUE(table.m_bCreateTable);
  SCRIPTTABLE_OPTION other = table;
  other.m_pDropClause = &TableDropClause::Restrict;
  EXPECT_TRUE(table.IsModifiedForScriptAs(other));
  EXPECT_FALSE(table.IsModifiedForScriptAs(table));
  SCRIPTTABLE_OPTION cleared = table;
  // Clearing resets the pointers to null, so the result equals a default-constructed object.
  cleared.Clear();
  EXPECT_FALSE(cleared.IsValid());
  EXPECT_EQ(cleared.m_pPK, nullptr);
  EXPECT_TRUE(cleared.IsModifiedForScriptAs(table));
  EXPECT_FALSE(cleared.IsModifiedForScriptAs(SCRIPTTABLE_OPTION()));

  // Only the table options differ: modified only when this side's are valid.
  SCRIPTAS_OPTION a, b;
  b.m_table = table;
  // a has no valid table options, so it has nothing to impose and b's are ignored.
  EXPECT_FALSE(a.IsModifiedForScriptAs(b));
  a.m_table = other;
  EXPECT_TRUE(a.IsModifiedForScriptAs(b));
  SCRIPTAS_OPTION copy(a);
  EXPECT_FALSE(copy.IsModifiedForScriptAs(a));
  const auto& itself = copy;
  // Assigning an object to itself through another name must leave its table options intact.
  copy = itself;
  EXPECT_TRUE(copy.m_table.IsValid());
}
