#include <gtest/gtest.h>

#include "tlymcom/tests/vocab/vocabcheck.h"
#include "tlymcom/vocab/sqltype.h"

TEST(SqlType, Values) {
  enum { S = 1, I = 2 };
  struct Case {
    const SQLTYPE& v;
    const char* cd;
    const char* label;
    const char* suffix;
    int flags;
  } cases[] = {
      {SQLTYPE::None, "", "None", "", 0},
      {SQLTYPE::RS, "RS", "ResultSet", "", S},
      {SQLTYPE::AdditionalInfo, "ADDINFO", "Additional Info", "", S},
      {SQLTYPE::IdentityType, "IDENTYPE", "Identity Type", "", S},
      {SQLTYPE::Def, "DEF", "Definition", "def", I},
      {SQLTYPE::Create, "CRT", "Create", "crt", I},
      {SQLTYPE::Create2, "CRT2", "Create", "crt", I},
      {SQLTYPE::Add, "ADD", "Add", "add", I},
      {SQLTYPE::Add2, "ADD2", "Add", "add", I},
      {SQLTYPE::Drop, "DROP", "Drop", "drop", I},
      {SQLTYPE::Rename, "RENAME", "Rename", "rename", I},
      {SQLTYPE::SetPosition, "SETPOS", "Set Position", "set_position", I},
      {SQLTYPE::Modify, "MODIFY", "Modify", "modify", I},
      {SQLTYPE::Modify2, "MODIFY2", "Modify", "modify", I},
      {SQLTYPE::DropDefault, "DROPDFLT", "Drop Default", "drop_default", I},
      {SQLTYPE::SetDefault, "SETDFLT", "Set Default", "set_default", I},
      {SQLTYPE::DropNotNull, "DROPNN", "Drop Not Null", "drop_not_null", I},
      {SQLTYPE::SetNotNull, "SETNN", "Set Not Null", "set_not_null", I},
      {SQLTYPE::AddOpt, "ADDOPT", "Add with Option", "Add with option", 0},
      {SQLTYPE::AddOptPrimaryKey, "ADDOPTPK", "Primary Key", "primary key", I},
      {SQLTYPE::AddOptAlternateKey, "ADDOPTAK", "Alternate Key", "alternate key", I},
      {SQLTYPE::AddOptIndex, "ADDOPTIX", "Index", "index", I},
      {SQLTYPE::AddOptUniqueIndex, "ADDOPTUX", "Unique Index", "unique index", I},
      {SQLTYPE::Enable, "ENABLE", "Enable", "enable", I},
      {SQLTYPE::Disable, "DISABLE", "Disable", "disable", I},
      {SQLTYPE::Compile, "COMPILE", "Compile", "compile", I},
      {SQLTYPE::Rebuild, "REBUILD", "Rebuild", "rebuild", I},
      {SQLTYPE::Reorg, "REORG", "Reorg", "reorg", I},
      {SQLTYPE::Reconstruct, "RECONST", "Reconstruct", "reconst", I},
      {SQLTYPE::SetStats, "SETSTATS", "Set Statistics", "setstats", I},
      {SQLTYPE::Unusable, "UNUSABLE", "Unusable", "unusable", I},
      {SQLTYPE::Make, "MAKE", "Make", "make", 0},
      {SQLTYPE::ReseedIdentity, "RESEED", "Reseed Identity", "reseed", I},
      {SQLTYPE::ReseedIdentityIfNecessary, "RESEEDIF", "Reseed Identity if Necessary", "reseedif", I},
      {SQLTYPE::SelectIdentityInfo, "IDENTINF", "Select Identity Info", "info", S | I},
      {SQLTYPE::Delete, "DELETE", "Delete", "del", 0},
      {SQLTYPE::Truncate, "TRUNC", "Truncate", "trunc", 0},
  };
  ASSERT_EQ(SQLTYPE::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id);
    EXPECT_EQ(SQLTYPE::GetValues()[id], &c.v);
    ++id;
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_STREQ(c.v.GetSuffix(), c.suffix);
    EXPECT_EQ(c.v.IsSelect(), (c.flags & S) != 0);
    EXPECT_EQ(c.v.MayInclude(), (c.flags & I) != 0);
  }
  CheckCodeLookups<SQLTYPE>(SQLTYPE::GetValues(), [](const char* cd) -> const SQLTYPE& {
    return SQLTYPE::GetFromCD(cd);
  }, SQLTYPE::None);
  EXPECT_EQ(&SQLTYPE::GetFromCD("TRUNC\t"), &SQLTYPE::Truncate);
  EXPECT_EQ(&SQLTYPE::GetFromCD("crt2"), &SQLTYPE::None);
  EXPECT_EQ(&SQLTYPE::GetFromCD("  "), &SQLTYPE::None);
  EXPECT_TRUE(SQLTYPE::Create2.IsCD("CRT2 \r\n"));
  EXPECT_FALSE(SQLTYPE::Create2.IsCD(" CRT2"));
}
