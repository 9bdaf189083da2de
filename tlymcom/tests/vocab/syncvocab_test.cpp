#include <gtest/gtest.h>

#include "tlymcom/tests/vocab/vocabcheck.h"
#include "tlymcom/vocab/syncvocab.h"

TEST(SyncVocab, OperationsAndRowChangeKinds) {
  struct Op {
    const SYNCDATAOP& v;
    const char* cd;
    const char* label;
    uint32_t precedence;
  } ops[] = {{SYNCDATAOP::None, "", "None", 10},
             {SYNCDATAOP::Del, "SDOPD", "delete", 1},
             {SYNCDATAOP::All, "SDOPDIU", "all", 2},
             {SYNCDATAOP::InsUpd, "SDOPIU", "insert/update", 0}};
  uint32_t id = 0;
  for (const auto& o : ops) {
    EXPECT_EQ(o.v.GetID(), id);
    EXPECT_EQ(&SYNCDATAOP::GetFromID(id++), &o.v);
    EXPECT_STREQ(o.v.GetCD(), o.cd);
    EXPECT_STREQ(o.v.GetSQLStmtTypeDesc(), o.label);
    EXPECT_EQ(o.v.Precedence(), o.precedence);
    EXPECT_EQ(o.v.IsValid(), id != 1);
    EXPECT_EQ(o.v.IsNotValid(), id == 1);
  }
  EXPECT_EQ(&SYNCDATAOP::GetFromID(4), &SYNCDATAOP::Del);
  EXPECT_STREQ(SYNCDATAOP::TABLE_NAME, "ostrel_update_pass");

  struct Kind {
    const SYNCITEM_UPDTYPE& v;
    const char* cd;
    const char* label;
    const char* plural;
    const char* past;
    bool key;
  } kinds[] = {{SYNCITEM_UPDTYPE::Del, "SIUTDEL", "Delete", "Deletes", "Deleted", true},
               {SYNCITEM_UPDTYPE::Ins, "SIUTINS", "Insert", "Inserts", "Inserted", false},
               {SYNCITEM_UPDTYPE::Upd, "SIUTUPD", "Update", "Updates", "Updated", true}};
  id = 0;
  for (const auto& k : kinds) {
    EXPECT_EQ(k.v.GetID(), id);
    EXPECT_EQ(&SYNCITEM_UPDTYPE::GetFromID(id++), &k.v);
    EXPECT_STREQ(k.v.GetCD(), k.cd);
    EXPECT_STREQ(k.v.GetLabel(), k.label);
    EXPECT_STREQ(k.v.GetLabelPlural(), k.plural);
    EXPECT_STREQ(k.v.GetLabel(true), k.plural);
    EXPECT_STREQ(k.v.GetLabel(false), k.past);
    EXPECT_EQ(k.v.IsUpdWclKeyRequired(), k.key);
  }
  EXPECT_EQ(&SYNCITEM_UPDTYPE::GetFromID(3), &SYNCITEM_UPDTYPE::Del);
  EXPECT_STREQ(SYNCITEM_SCRIPTTYPE::Post.GetCD(), "SISTPOST");
  EXPECT_STREQ(SYNCITEM_SCRIPTTYPE::Pre.GetLabel(), "Pre Script");
  EXPECT_EQ(&SYNCITEM_SCRIPTTYPE::GetFromID(2), &SYNCITEM_SCRIPTTYPE::Pre);
}

TEST(SyncVocab, UpdatesMask) {
  struct Case {
    const UPDATES_MASK& v;
    const char* cd;
    const char* label;
    bool del, ins, upd;
  } cases[] = {
      {UPDATES_MASK::Default, "", "Default", false, true, false},
      {UPDATES_MASK::None, "IUMNONE", "None", false, false, false},
      {UPDATES_MASK::All, "IUMIUD", "All", true, true, true},
      {UPDATES_MASK::Insert, "IUMI", "Insert", false, true, false},
      {UPDATES_MASK::InsDel, "IUMID", "Ins/Del", true, true, false},
      {UPDATES_MASK::InsUpd, "IUMIU", "Ins/Upd", false, true, true},
  };
  std::vector<const UPDATES_MASK*> all;
  for (const auto& c : cases) {
    all.push_back(&c.v);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_EQ(c.v.GetUpdType(0), c.del);
    EXPECT_EQ(c.v.GetUpdType(1), c.ins);
    EXPECT_EQ(c.v.GetUpdType(2), c.upd);
    // An index that names no kind of row change is refused.
    EXPECT_FALSE(c.v.GetUpdType(3));
    EXPECT_FALSE(c.v.GetUpdType(0xFFFFFFFFu));
  }
  CheckCodeLookups<UPDATES_MASK>(all, [](const char* cd) -> const UPDATES_MASK& {
    return UPDATES_MASK::GetFromCD(cd);
  }, UPDATES_MASK::None);
  CheckIdLookups<UPDATES_MASK>(all, [](uint32_t id) -> const UPDATES_MASK& { return UPDATES_MASK::GetFromID(id); },
                               UPDATES_MASK::None);
  EXPECT_EQ(&UPDATES_MASK::GetFromCD(""), &UPDATES_MASK::Default);
}

TEST(SyncVocab, KeysExistingRowsInsertNullsAndOutput) {
  EXPECT_EQ(&UPD_WCL_KEY::GetFromCD("PKIFA "), &UPD_WCL_KEY::PKIFAVAIL);
  EXPECT_EQ(&UPD_WCL_KEY::GetFromCD(""), &UPD_WCL_KEY::NONE);
  EXPECT_EQ(&UPD_WCL_KEY::GetFromCD("pk"), &UPD_WCL_KEY::NONE);
  EXPECT_STREQ(UPD_WCL_KEY::PK.GetDesc(), "Primary Key/AK");
  EXPECT_STREQ(UPD_WCL_KEY::CMPKEY.GetDesc(), "Comparison Key");
  EXPECT_TRUE(UPD_WCL_KEY::CMPKEY.IsCD("CMPKEY\t"));

  EXPECT_EQ(&EXISTING_ROWS::GetFromCD("ERTRUNC"), &EXISTING_ROWS::Truncate);
  EXPECT_EQ(&EXISTING_ROWS::GetFromCD("ERDEL  "), &EXISTING_ROWS::Delete);
  EXPECT_EQ(&EXISTING_ROWS::GetFromCD("ertrunc"), &EXISTING_ROWS::None);
  EXPECT_STREQ(EXISTING_ROWS::None.GetLabel(), "no action");

  auto nulls = INSERTNULLS::GetValues();
  ASSERT_EQ(nulls.size(), 3u);
  EXPECT_EQ(nulls[0], &INSERTNULLS::Yes);
  EXPECT_EQ(nulls[1], &INSERTNULLS::No);
  EXPECT_EQ(nulls[2], &INSERTNULLS::IfHasDefault);
  nulls.clear();
  EXPECT_EQ(INSERTNULLS::GetValues().size(), 3u);
  CheckCodeLookups<INSERTNULLS>(INSERTNULLS::GetValues(), [](const char* cd) -> const INSERTNULLS& {
    return INSERTNULLS::GetFromCD(cd);
  }, INSERTNULLS::No);
  EXPECT_STREQ(INSERTNULLS::IfHasDefault.GetLabel(), "If column has a default");

  EXPECT_EQ(&UPDATESTYPE::GetFromCD("NOPE"), &UPDATESTYPE::SyncScript);
  EXPECT_EQ(&UPDATESTYPE::GetFromCD("USPEND"), &UPDATESTYPE::Pending);
  EXPECT_STREQ(UPDATESTYPE::Pending.GetTitle(), "Save Updates As");
  EXPECT_STREQ(UPDATESTYPE::SyncScript.GetTitle(), "Generate Sync Script");
}
