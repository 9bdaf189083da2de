/*
 * Pins every SQLTYPE value in one table and checks ids, codes, suffixes and flags against it. The
 * rows stand in id order, so a single loop can compare each one with the entry of GetValues() at
 * the same position. After the loop, lookups by code are checked, including how white space and
 * letter case are treated.
 */
#include <gtest/gtest.h>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/sqltype.h"

// What stored data and peers rely on: the id, the code, and the suffix that
// names a statement kind in script templates. Labels are checked where they
// act, and here only for what holds across the table.
TEST(SqlType, Values) {
  // Separate bits, so a row can carry both: SelectIdentityInfo has S | I = 3 and must answer true
  // to IsSelect and MayInclude, while a row with 0 must answer false to both.
  enum { S = 1, I = 2 };
  struct Case {
    const SQLTYPE& v;
    const char* cd;
    const char* suffix;
    int flags;
  } cases[] = {
      {SQLTYPE::None, "", "", 0},
      {SQLTYPE::RS, "RS", "", S},
      {SQLTYPE::AdditionalInfo, "ADDINFO", "", S},
      {SQLTYPE::IdentityType, "IDENTYPE", "", S},
      {SQLTYPE::Def, "DEF", "def", I},
      {SQLTYPE::Create, "CRT", "crt", I},
      {SQLTYPE::Create2, "CRT2", "crt", I},
      {SQLTYPE::Add, "ADD", "add", I},
      {SQLTYPE::Add2, "ADD2", "add", I},
      {SQLTYPE::Drop, "DROP", "drop", I},
      {SQLTYPE::Rename, "RENAME", "rename", I},
      {SQLTYPE::SetPosition, "SETPOS", "set_position", I},
      {SQLTYPE::Modify, "MODIFY", "modify", I},
      {SQLTYPE::Modify2, "MODIFY2", "modify", I},
      {SQLTYPE::DropDefault, "DROPDFLT", "drop_default", I},
      {SQLTYPE::SetDefault, "SETDFLT", "set_default", I},
      {SQLTYPE::DropNotNull, "DROPNN", "drop_not_null", I},
      {SQLTYPE::SetNotNull, "SETNN", "set_not_null", I},
      {SQLTYPE::AddOpt, "ADDOPT", "Add with option", 0},
      {SQLTYPE::AddOptPrimaryKey, "ADDOPTPK", "primary key", I},
      {SQLTYPE::AddOptAlternateKey, "ADDOPTAK", "alternate key", I},
      {SQLTYPE::AddOptIndex, "ADDOPTIX", "index", I},
      {SQLTYPE::AddOptUniqueIndex, "ADDOPTUX", "unique index", I},
      {SQLTYPE::Enable, "ENABLE", "enable", I},
      {SQLTYPE::Disable, "DISABLE", "disable", I},
      {SQLTYPE::Compile, "COMPILE", "compile", I},
      {SQLTYPE::Rebuild, "REBUILD", "rebuild", I},
      {SQLTYPE::Reorg, "REORG", "reorg", I},
      {SQLTYPE::Reconstruct, "RECONST", "reconst", I},
      {SQLTYPE::SetStats, "SETSTATS", "setstats", I},
      {SQLTYPE::Unusable, "UNUSABLE", "unusable", I},
      {SQLTYPE::Make, "MAKE", "make", 0},
      {SQLTYPE::ReseedIdentity, "RESEED", "reseed", I},
      {SQLTYPE::ReseedIdentityIfNecessary, "RESEEDIF", "reseedif", I},
      {SQLTYPE::SelectIdentityInfo, "IDENTINF", "info", S | I},
      {SQLTYPE::Delete, "DELETE", "del", 0},
      {SQLTYPE::Truncate, "TRUNC", "trunc", 0},
  };
  // Has to stop the test on a mismatch: the loop indexes GetValues() by row, and a shorter list
  // would be read past its end.
  ASSERT_EQ(SQLTYPE::GetValues().size(), std::size(cases));
  // A second form of a statement is named as the first is.
  EXPECT_STREQ(SQLTYPE::Create2.GetLabel(), SQLTYPE::Create.GetLabel());
  EXPECT_STREQ(SQLTYPE::Add2.GetLabel(), SQLTYPE::Add.GetLabel());
  EXPECT_STREQ(SQLTYPE::Modify2.GetLabel(), SQLTYPE::Modify.GetLabel());
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id);
    // Addresses are compared, so the list must hold the named object itself and not an equal copy.
    EXPECT_EQ(SQLTYPE::GetValues()[id], &c.v);
    ++id;
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STRNE(c.v.GetLabel(), "");
    EXPECT_STREQ(c.v.GetSuffix(), c.suffix);
    EXPECT_EQ(c.v.IsSelect(), (c.flags & S) != 0);
    EXPECT_EQ(c.v.MayInclude(), (c.flags & I) != 0);
  }
  // The lambda spells out its reference return type; a deduced one would return by value and lose
  // the identity of the object found.
  CheckCodeLookups<SQLTYPE>(SQLTYPE::GetValues(), [](const char* cd) -> const SQLTYPE& {
    return SQLTYPE::GetFromCD(cd);
  }, SQLTYPE::None);
  // Trailing white space is ignored, but case counts. Two blanks trim to the empty code, which
  // belongs to None.
  EXPECT_EQ(&SQLTYPE::GetFromCD("TRUNC\t"), &SQLTYPE::Truncate);
  EXPECT_EQ(&SQLTYPE::GetFromCD("crt2"), &SQLTYPE::None);
  EXPECT_EQ(&SQLTYPE::GetFromCD("  "), &SQLTYPE::None);
  EXPECT_TRUE(SQLTYPE::Create2.IsCD("CRT2 \r\n"));
  // A leading blank is part of the code, so this does not match although the trailing blanks above
  // did.
  EXPECT_FALSE(SQLTYPE::Create2.IsCD(" CRT2"));
}
