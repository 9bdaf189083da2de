/*
 * Pins down the kinds of script that can be requested and the settings that go with them:
 * constraint placement, drop clauses, and the handling of foreign keys and identity columns. A
 * script kind takes its code, label and suffix from the SQL kind it refers to, while XML stands
 * apart without one. Foreign key and identity settings in turn lead to script kinds, with XML as
 * the answer when a foreign key setting has nothing to script. Failed lookups return the set's
 * default value.
 */
#include <gtest/gtest.h>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/scriptas.h"

TEST(ScriptAs, KindsFollowTheirSqlKinds) {
  struct Case {
    const SCRIPTAS_TYPE& v;
    const SQLTYPE& sql;
    bool restore;
  } cases[] = {
      {SCRIPTAS_TYPE::Create, SQLTYPE::Create, true},
      {SCRIPTAS_TYPE::Add, SQLTYPE::Add, true},
      {SCRIPTAS_TYPE::Drop, SQLTYPE::Drop, false},
      {SCRIPTAS_TYPE::Rename, SQLTYPE::Rename, false},
      {SCRIPTAS_TYPE::SetPosition, SQLTYPE::SetPosition, false},
      {SCRIPTAS_TYPE::Modify, SQLTYPE::Modify, false},
      {SCRIPTAS_TYPE::DropDefault, SQLTYPE::DropDefault, false},
      {SCRIPTAS_TYPE::SetDefault, SQLTYPE::SetDefault, false},
      {SCRIPTAS_TYPE::DropNotNull, SQLTYPE::DropNotNull, false},
      {SCRIPTAS_TYPE::SetNotNull, SQLTYPE::SetNotNull, false},
      {SCRIPTAS_TYPE::Enable, SQLTYPE::Enable, true},
      {SCRIPTAS_TYPE::Disable, SQLTYPE::Disable, false},
      {SCRIPTAS_TYPE::Compile, SQLTYPE::Compile, false},
      {SCRIPTAS_TYPE::Rebuild, SQLTYPE::Rebuild, false},
      {SCRIPTAS_TYPE::Reorg, SQLTYPE::Reorg, false},
      {SCRIPTAS_TYPE::Reconstruct, SQLTYPE::Reconstruct, false},
      {SCRIPTAS_TYPE::SetStats, SQLTYPE::SetStats, false},
      {SCRIPTAS_TYPE::Unusable, SQLTYPE::Unusable, false},
      {SCRIPTAS_TYPE::ReseedIdentity, SQLTYPE::ReseedIdentity, false},
      {SCRIPTAS_TYPE::ReseedIdentityIfNecessary, SQLTYPE::ReseedIdentityIfNecessary, false},
      {SCRIPTAS_TYPE::SelectIdentityInfo, SQLTYPE::SelectIdentityInfo, false},
      {SCRIPTAS_TYPE::Delete, SQLTYPE::Delete, false},
      {SCRIPTAS_TYPE::Truncate, SQLTYPE::Truncate, false},
      {SCRIPTAS_TYPE::AddPrimaryKey, SQLTYPE::AddOptPrimaryKey, false},
      {SCRIPTAS_TYPE::AddAlternateKey, SQLTYPE::AddOptAlternateKey, false},
      {SCRIPTAS_TYPE::AddIndex, SQLTYPE::AddOptIndex, false},
      {SCRIPTAS_TYPE::AddUniqueIndex, SQLTYPE::AddOptUniqueIndex, false},
  };
  // The extra one is XML, which has no SQL kind to compare with and is checked after the loop.
  ASSERT_EQ(SCRIPTAS_TYPE::GetValues().size(), std::size(cases) + 1);
  uint32_t id = 0;
  for (const auto& c : cases) {
    // Names the SQL kind in a failure message, since all rows run through the same checks.
    SCOPED_TRACE(c.sql.GetCD());
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_EQ(&c.v.GetSQLType(), &c.sql);
    // These texts must equal those of the SQL kind, so renaming a code there changes the script
    // kind's code as well.
    EXPECT_STREQ(c.v.GetCD(), c.sql.GetCD());
    EXPECT_STREQ(c.v.GetLabel(), c.sql.GetLabel());
    EXPECT_STREQ(c.v.GetSuffix(), c.sql.GetSuffix());
    // Only Create, Add and Enable count as restoring; the other rows expect false.
    EXPECT_EQ(c.v.IsRestore(), c.restore);
    EXPECT_EQ(&c.v.GetLexer(), &LEXER::SQL);
  }
  // The 27 SQL-based kinds take IDs 0 to 26, which leaves 27 for XML. A kind inserted before it
  // would shift this ID.
  EXPECT_EQ(SCRIPTAS_TYPE::XML.GetID(), 27u);
  EXPECT_STREQ(SCRIPTAS_TYPE::XML.GetCD(), "XML");
  EXPECT_STREQ(SCRIPTAS_TYPE::XML.GetSuffix(), "");
  EXPECT_EQ(&SCRIPTAS_TYPE::XML.GetLexer(), &LEXER::XML);
  // XML refers to the None object, so GetSQLType can return a reference for it too.
  EXPECT_EQ(&SCRIPTAS_TYPE::XML.GetSQLType(), &SQLTYPE::None);
  CheckCodeLookups<SCRIPTAS_TYPE>(SCRIPTAS_TYPE::GetValues(), [](const char* cd) -> const SCRIPTAS_TYPE& {
    return SCRIPTAS_TYPE::GetFromCD(cd);
  }, SCRIPTAS_TYPE::XML);
  CheckIdLookups<SCRIPTAS_TYPE>(SCRIPTAS_TYPE::GetValues(), [](uint32_t i) -> const SCRIPTAS_TYPE& {
    return SCRIPTAS_TYPE::GetFromID(i);
  }, SCRIPTAS_TYPE::XML);
}

TEST(ScriptAs, PlacementsDropClausesAndSyncHandling) {
  // No is 0 and each placement has a bit of its own, so masks can be combined without overlapping.
  uint16_t masks[] = {0, 1, 2, 4};
  const char* codes[] = {"NO", "INLINE", "INSIDE", "OUTSIDE"};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(SCRIPTCONSTRAINT::GetFromID(i).GetMask(), masks[i]);
    EXPECT_STREQ(SCRIPTCONSTRAINT::GetFromID(i).GetCD(), codes[i]);
  }
  // Codes are matched by exact case, so the lower-case spelling is unknown and gives No.
  EXPECT_EQ(&SCRIPTCONSTRAINT::GetFromCD("inline"), &SCRIPTCONSTRAINT::No);
  EXPECT_EQ(&SCRIPTCONSTRAINT::GetFromID(4), &SCRIPTCONSTRAINT::No);
  EXPECT_EQ(TableDropClause::CascadeConstraints.GetMask(), 8);
  EXPECT_STREQ(TableDropClause::None.GetLabel(), "not set");
  EXPECT_EQ(&TableDropClause::GetFromCD("CASCADE "), &TableDropClause::Cascade);
  EXPECT_EQ(&TableDropClause::GetFromCD(""), &TableDropClause::None);

  // The argument picks the step: 0 takes the constraint out of action (Disable, Drop) and 1 brings
  // it back (Enable, Add). None and Ignore have no step and give XML.
  EXPECT_EQ(&FKCONSTRAINT::None.GetScriptAsType(0), &SCRIPTAS_TYPE::XML);
  EXPECT_EQ(&FKCONSTRAINT::Ignore.GetScriptAsType(0), &SCRIPTAS_TYPE::XML);
  EXPECT_EQ(&FKCONSTRAINT::DisableIfNecessary.GetScriptAsType(0), &SCRIPTAS_TYPE::Disable);
  EXPECT_EQ(&FKCONSTRAINT::DisableIfNecessary.GetScriptAsType(1), &SCRIPTAS_TYPE::Enable);
  EXPECT_EQ(&FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0), &SCRIPTAS_TYPE::Drop);
  EXPECT_EQ(&FKCONSTRAINT::DropIfNecessary.GetScriptAsType(1), &SCRIPTAS_TYPE::Add);
  // Agrees with the lookups above: the settings that answer XML report no handling.
  EXPECT_FALSE(FKCONSTRAINT::None.HasHandling());
  EXPECT_FALSE(FKCONSTRAINT::Ignore.HasHandling());
  EXPECT_TRUE(FKCONSTRAINT::DropIfNecessary.HasHandling());
  // The cast gives the null a pointer type. A null counts as different from any value, so IsNot is
  // true.
  EXPECT_TRUE(SCRIPTCONSTRAINT::No.IsNot(static_cast<const SCRIPTCONSTRAINT*>(nullptr)));
  EXPECT_FALSE(SCRIPTCONSTRAINT::No.IsNot(&SCRIPTCONSTRAINT::No));
  EXPECT_EQ(&SCRIPTAS_TYPE::GetFromID(28), &SCRIPTAS_TYPE::XML);
  // The code comes from the SQL kind AddOptPrimaryKey, which is why it contains OPT although the
  // member's name does not.
  EXPECT_EQ(&SCRIPTAS_TYPE::GetFromCD("ADDOPTPK"), &SCRIPTAS_TYPE::AddPrimaryKey);
  EXPECT_EQ(&FKCONSTRAINT::GetFromCD("FKDROPIF"), &FKCONSTRAINT::DropIfNecessary);
  EXPECT_EQ(&FKCONSTRAINT::GetFromCD("  "), &FKCONSTRAINT::None);
  EXPECT_STREQ(FKCONSTRAINT::TABLE_NAME, "ostrel_foreign_key_constraint");

  EXPECT_FALSE(IDENTITYCOL::None.HasScriptAsType());
  EXPECT_FALSE(IDENTITYCOL::None.HasHandling());
  EXPECT_TRUE(IDENTITYCOL::Reseed.HasHandling());
  EXPECT_EQ(IDENTITYCOL::GetCount(), 3u);
  EXPECT_EQ(&IDENTITYCOL::Reseed.GetScriptAsType(), &SCRIPTAS_TYPE::ReseedIdentity);
  EXPECT_EQ(&IDENTITYCOL::ReseedIfNecessary.GetScriptAsType(), &SCRIPTAS_TYPE::ReseedIdentityIfNecessary);
  EXPECT_EQ(&IDENTITYCOL::GetFromCD("IDCOLRIF"), &IDENTITYCOL::ReseedIfNecessary);
  // The three values have IDs 0 to 2, so 3 is the first one past the end and gives None.
  EXPECT_EQ(&IDENTITYCOL::GetFromID(3), &IDENTITYCOL::None);
  EXPECT_STREQ(BREAKFKTYPE::SelfReference.GetLabel(), "self-reference");
  EXPECT_STREQ(BREAKFKTYPE::Cycle.GetCD(), "BFKCYCLE");
}
