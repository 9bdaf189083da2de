/*
 * Checks the small vocabularies that describe a synchronization: operations, row change kinds,
 * masks, keys, existing rows actions, null handling and output types. Each has fixed codes, and a
 * lookup that finds nothing returns a fallback value of its class instead of failing. The fallback
 * differs from class to class, so it is checked for each lookup that relies on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/syncvocab.h"

TEST(SyncVocab, OperationsAndRowChangeKinds) {
  struct Op {
    const SYNCDATAOP& v;
    const char* cd;
    const char* label;
    // Not the id order: InsUpd has the lowest number, then Del, then All, with None far behind at
    // 10.
    uint32_t precedence;
  } ops[] = {{SYNCDATAOP::None, "", "None", 10},
             {SYNCDATAOP::Del, "SDOPD", "delete", 1},
             {SYNCDATAOP::All, "SDOPDIU", "all", 2},
             {SYNCDATAOP::InsUpd, "SDOPIU", "insert/update", 0}};
  uint32_t id = 0;
  for (const auto& o : ops) {
    EXPECT_EQ(o.v.GetID(), id);
    // Raises id after the lookup, so the lines below see it one too high: id == 1 there means the
    // first row, None.
    EXPECT_EQ(&SYNCDATAOP::GetFromID(id++), &o.v);
    EXPECT_STREQ(o.v.GetCD(), o.cd);
    EXPECT_STREQ(o.v.GetSQLStmtTypeDesc(), o.label);
    EXPECT_EQ(o.v.Precedence(), o.precedence);
    EXPECT_EQ(o.v.IsValid(), id != 1);
    EXPECT_EQ(o.v.IsNotValid(), id == 1);
  }
  // Ids run from 0 to 3, so 4 is unknown. The fallback is Del, not None.
  EXPECT_EQ(&SYNCDATAOP::GetFromID(4), &SYNCDATAOP::Del);
  EXPECT_STREQ(SYNCDATAOP::TABLE_NAME, "ostrel_update_pass");

  // A kind of row change is named alone, in the plural and done; the
  // wording is checked where it is shown.
  struct Kind {
    const SYNCITEM_UPDTYPE& v;
    const char* cd;
    // Deletes and updates have to find an existing row and so need a key; an insert does not.
    bool key;
  } kinds[] = {{SYNCITEM_UPDTYPE::Del, "SIUTDEL", true},
               {SYNCITEM_UPDTYPE::Ins, "SIUTINS", false},
               {SYNCITEM_UPDTYPE::Upd, "SIUTUPD", true}};
  id = 0;
  std::set<std::string> labels;
  for (const auto& k : kinds) {
    EXPECT_EQ(k.v.GetID(), id);
    EXPECT_EQ(&SYNCITEM_UPDTYPE::GetFromID(id++), &k.v);
    EXPECT_STREQ(k.v.GetCD(), k.cd);
    // The flag picks the form: true gives the plural, false the wording for a finished change, and
    // no argument the plain name.
    EXPECT_STREQ(k.v.GetLabel(true), k.v.GetLabelPlural());
    for (const char* form : {k.v.GetLabel(), k.v.GetLabelPlural(), k.v.GetLabel(false)}) {
      EXPECT_STRNE(form, "");
      // insert reports false for a string already in the set. The set spans all kinds, so no two
      // of the nine wordings may be equal.
      EXPECT_TRUE(labels.insert(form).second) << form;
    }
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
    // Columns stand in the order of the indexes 0, 1 and 2 passed to GetUpdType below. Default and
    // Insert let the same changes through but differ in code and label.
    bool del, ins, upd;
  } cases[] = {
      {UPDATES_MASK::Default, "", false, true, false},
      {UPDATES_MASK::None, "IUMNONE", false, false, false},
      {UPDATES_MASK::All, "IUMIUD", true, true, true},
      {UPDATES_MASK::Insert, "IUMI", false, true, false},
      {UPDATES_MASK::InsDel, "IUMID", true, true, false},
      {UPDATES_MASK::InsUpd, "IUMIU", false, true, true},
  };
  std::vector<const UPDATES_MASK*> all;
  std::set<std::string> maskLabels;
  for (const auto& c : cases) {
    all.push_back(&c.v);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STRNE(c.v.GetLabel(), "");
    EXPECT_TRUE(maskLabels.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    EXPECT_EQ(c.v.GetUpdType(0), c.del);
    EXPECT_EQ(c.v.GetUpdType(1), c.ins);
    EXPECT_EQ(c.v.GetUpdType(2), c.upd);
    // An index that names no kind of row change is refused.
    EXPECT_FALSE(c.v.GetUpdType(3));
    // This is what -1 becomes as an unsigned index; a bounds check done on a signed value would
    // let it pass.
    EXPECT_FALSE(c.v.GetUpdType(0xFFFFFFFFu));
  }
  CheckCodeLookups<UPDATES_MASK>(all, [](const char* cd) -> const UPDATES_MASK& {
    return UPDATES_MASK::GetFromCD(cd);
  }, UPDATES_MASK::None);
  CheckIdLookups<UPDATES_MASK>(all, [](uint32_t id) -> const UPDATES_MASK& { return UPDATES_MASK::GetFromID(id); },
                               UPDATES_MASK::None);
  // An empty code is not an unknown one: it finds Default, which lets inserts through, whereas the
  // fallback None lets nothing through.
  EXPECT_EQ(&UPDATES_MASK::GetFromCD(""), &UPDATES_MASK::Default);
}

TEST(SyncVocab, KeysExistingRowsInsertNullsAndOutput) {
  EXPECT_EQ(&UPD_WCL_KEY::GetFromCD("PKIFA "), &UPD_WCL_KEY::PKIFAVAIL);
  EXPECT_EQ(&UPD_WCL_KEY::GetFromCD(""), &UPD_WCL_KEY::NONE);
  // Codes are matched by case, so this falls back to NONE even though PK exists.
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
  // The local list is a copy, so emptying it must not touch what the next GetValues call returns.
  nulls.clear();
  EXPECT_EQ(INSERTNULLS::GetValues().size(), 3u);
  // An unknown code means No here, the middle value of the list and not the first.
  CheckCodeLookups<INSERTNULLS>(INSERTNULLS::GetValues(), [](const char* cd) -> const INSERTNULLS& {
    return INSERTNULLS::GetFromCD(cd);
  }, INSERTNULLS::No);
  EXPECT_STREQ(INSERTNULLS::IfHasDefault.GetLabel(), "If column has a default");

  // An unknown output type gives SyncScript, so a mistyped code does not select Pending.
  EXPECT_EQ(&UPDATESTYPE::GetFromCD("NOPE"), &UPDATESTYPE::SyncScript);
  EXPECT_EQ(&UPDATESTYPE::GetFromCD("USPEND"), &UPDATESTYPE::Pending);
  EXPECT_STREQ(UPDATESTYPE::Pending.GetTitle(), "Save Updates As");
  EXPECT_STREQ(UPDATESTYPE::SyncScript.GetTitle(), "Generate Sync Script");
}
