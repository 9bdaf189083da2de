#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/syncidanc.h"

// What stored data relies on: the id (the order) and the code. A kind for
// several rows of an object is named as its single kind is.
TEST(CmpType, Values) {
  struct Case {
    const CMPTYPE& v;
    const char* cd;
    const CMPTYPE* single;  // the kind it is the several-rows form of
    bool tree;
  } cases[] = {
      {CMPTYPE::NONE, "", nullptr, false},
      {CMPTYPE::DATA, "DATA", nullptr, true},
      {CMPTYPE::TEXT, "TEXT", nullptr, true},
      {CMPTYPE::COL, "COL", nullptr, false},
      {CMPTYPE::COLM, "COLM", &CMPTYPE::COL, false},
      {CMPTYPE::PK, "PK", nullptr, false},
      {CMPTYPE::PKM, "PKM", &CMPTYPE::PK, false},
      {CMPTYPE::INDEX, "IDX", nullptr, false},
      {CMPTYPE::INDEXM, "IDXM", &CMPTYPE::INDEX, false},
      {CMPTYPE::FKIn, "FK", nullptr, false},
      {CMPTYPE::FKInM, "FKM", &CMPTYPE::FKIn, false},
      {CMPTYPE::CHECKCONSTRAINT, "CKT", nullptr, false},
      {CMPTYPE::CHECKCONSTRAINTM, "CKTM", &CMPTYPE::CHECKCONSTRAINT, false},
      {CMPTYPE::TRIGGER, "TRG", nullptr, false},
      {CMPTYPE::TRIGGERM, "TRGM", &CMPTYPE::TRIGGER, false},
      {CMPTYPE::FKOut, "FKOUT", nullptr, false},
      {CMPTYPE::FKOutM, "FKOUTM", &CMPTYPE::FKOut, false},
      {CMPTYPE::PRIV, "PRIV", nullptr, false},
      {CMPTYPE::PRIVM, "PRIVM", &CMPTYPE::PRIV, false},
      {CMPTYPE::TABLELS, "TABLE", nullptr, false},
      {CMPTYPE::PROCLS, "PROCLS", nullptr, false},
      {CMPTYPE::FOLDER, "FOLDER", nullptr, false},
      {CMPTYPE::PCOL, "PCOL", nullptr, false},
      {CMPTYPE::PCOLM, "PCOLM", &CMPTYPE::PCOL, false},
      {CMPTYPE::SEQD, "SEQD", nullptr, true},
      {CMPTYPE::SEQLS, "SEQLS", nullptr, false},
      {CMPTYPE::DATATYPE, "DATYP", nullptr, false},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_EQ(c.v.IsCmpTreeItem(), c.tree);
    // Every kind but NONE is named, in full and short.
    EXPECT_EQ(*c.v.GetLabel() != '\0', id != 0);
    EXPECT_EQ(*c.v.GetShortName() != '\0', id != 0);
    if (c.single) {
      EXPECT_STREQ(c.v.GetLabel(), c.single->GetLabel());
      EXPECT_STREQ(c.v.GetShortName(), c.single->GetShortName());
    }
    ++id;
  }
  EXPECT_TRUE(CMPTYPE::COL != CMPTYPE::COLM);
}

namespace {
// A descriptor table of another library, built while the program loads just
// as the application core builds its own.
class TestSyncID : public SYNCID_ANC {
 public:
  TestSyncID(const char* cd, const char* label, uint32_t flags, const CMPTYPE& c0, const CMPTYPE& c1)
      : SYNCID_ANC(cd, label, flags, c0, c1) {}
  explicit TestSyncID(const SYNCID_ANC& o) : SYNCID_ANC(o) {}
};
const TestSyncID g_colDescriptor("TSTCOL", "Test Columns", 0x4 | 0x10 | 0x20, CMPTYPE::COL, CMPTYPE::COLM);
const TestSyncID g_duplicateCode("MSG", "Duplicate", 0x100000, CMPTYPE::DATA, CMPTYPE::DATA);
}  // namespace

TEST(SyncIdAnc, BuiltInDescriptors) {
  struct Case {
    const SYNCID_ANC& v;
    const char* cd;
    bool text;
  } cases[] = {
      {SYNCID_ANC::None, "", false},
      {SYNCID_ANC::SETTINGS, "SETTINGS", false},
      {SYNCID_ANC::MSG, "MSG", true},
      {SYNCID_ANC::WCL0, "WCL0", true},
      {SYNCID_ANC::WCL1, "WCL1", true},
      {SYNCID_ANC::DUAL_WCL, "DLWCL", true},
      {SYNCID_ANC::QUERIES0, "QUERIES0", true},
      {SYNCID_ANC::QUERIES1, "QUERIES1", true},
      {SYNCID_ANC::DUAL_QUERY, "DLQRY", true},
      {SYNCID_ANC::PROPERTIES, "PROP", false},
      {SYNCID_ANC::SCHEDULES, "SCHEDS", false},
      {SYNCID_ANC::SQL, "SQL", true},
      {SYNCID_ANC::RUNS, "RUNS", false},
  };
  uint32_t id = 0;
  std::set<std::string> labels;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id);
    EXPECT_EQ(&SYNCID_ANC::GetFromID(id), &c.v);
    ++id;
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    // Every view but None is named, the same in both places, and no two alike.
    EXPECT_EQ(*c.v.GetLabel() != '\0', c.v.GetID() != 0);
    EXPECT_STREQ(c.v.GetLabel2(), c.v.GetLabel());
    EXPECT_TRUE(labels.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    EXPECT_EQ(c.v.IsTextView(), c.text);
    EXPECT_EQ(c.v.IsBrowseAllowed(), !c.text);
    EXPECT_STREQ(c.v.GetViewWhiteSpaceCD(), c.text ? c.cd : "GLOBALWS");
    EXPECT_EQ(&c.v.GetCmpType(false), &CMPTYPE::NONE);
    EXPECT_EQ(&c.v.GetCmpType(true), &CMPTYPE::NONE);
    EXPECT_FALSE(c.v.IsCmpTreeItem());
    EXPECT_FALSE(c.v.IsMetaData() || c.v.IsVirtualChildren() || c.v.UsePrivateHeap() || c.v.IsNonDualView());
  }
  std::vector<const SYNCID_ANC*> builtIns;
  for (const auto& c : cases) builtIns.push_back(&c.v);
  CheckCodeLookups<SYNCID_ANC>(builtIns, [](const char* cd) -> const SYNCID_ANC& {
    return SYNCID_ANC::GetFromCD(cd);
  }, SYNCID_ANC::None);
  EXPECT_EQ(&SYNCID_ANC::GetFromCD("DLWCL "), &SYNCID_ANC::DUAL_WCL);
  EXPECT_EQ(&SYNCID_ANC::GetFromCD("dlwcl"), &SYNCID_ANC::None);
}

TEST(SyncIdAnc, DerivedDescriptorsJoinTheRegistry) {
  // Rows registered by another library follow RUNS in the order built.
  EXPECT_EQ(g_colDescriptor.GetID(), 13u);
  EXPECT_EQ(g_duplicateCode.GetID(), 14u);
  EXPECT_EQ(SYNCID_ANC::GetValues().size(), 15u);
  EXPECT_EQ(&SYNCID_ANC::GetFromID(13), &g_colDescriptor);
  EXPECT_EQ(&SYNCID_ANC::GetFromID(14), &g_duplicateCode);
  EXPECT_EQ(&SYNCID_ANC::GetFromID(15), &SYNCID_ANC::None);
  EXPECT_EQ(&SYNCID_ANC::GetFromCD("TSTCOL  "), &g_colDescriptor);
  // The first descriptor of a code keeps it.
  EXPECT_EQ(&SYNCID_ANC::GetFromCD("MSG"), &SYNCID_ANC::MSG);

  EXPECT_STREQ(g_colDescriptor.GetLabel2(), "Detail");
  EXPECT_EQ(&g_colDescriptor.GetCmpType(false), &CMPTYPE::COL);
  EXPECT_EQ(&g_colDescriptor.GetCmpType(true), &CMPTYPE::COLM);
  EXPECT_TRUE(g_colDescriptor.IsVirtualChildren());
  EXPECT_TRUE(g_colDescriptor.IsInlineApplicable());
  EXPECT_TRUE(g_colDescriptor.IsSQLCharRTrimPropertyApplicable());
  EXPECT_FALSE(g_colDescriptor.IsSQLCharRTrimInheritApplicable());
  EXPECT_TRUE(g_duplicateCode.IsCmpTreeItem());
  // Bit 0x100000 alone: an own white-space code, but no text view.
  EXPECT_STREQ(g_duplicateCode.GetViewWhiteSpaceCD(), "MSG");
  EXPECT_FALSE(g_duplicateCode.IsTextView());

  // A copy carries the original's id and is not registered again.
  TestSyncID copy(SYNCID_ANC::SETTINGS);
  EXPECT_TRUE(copy == SYNCID_ANC::SETTINGS);
  EXPECT_STREQ(copy.GetCD(), "SETTINGS");
  EXPECT_EQ(SYNCID_ANC::GetValues().size(), 15u);
  EXPECT_EQ(&SYNCID_ANC::GetFromCD("SETTINGS"), &SYNCID_ANC::SETTINGS);
}
