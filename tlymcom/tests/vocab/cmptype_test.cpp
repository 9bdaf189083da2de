#include <gtest/gtest.h>

#include "tlymcom/tests/vocab/vocabcheck.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/syncidanc.h"

TEST(CmpType, Values) {
  struct Case {
    const CMPTYPE& v;
    const char* cd;
    const char* label;
    const char* shortName;
    bool tree;
  } cases[] = {
      {CMPTYPE::NONE, "", "", "", false},
      {CMPTYPE::DATA, "DATA", "Data", "Data", true},
      {CMPTYPE::TEXT, "TEXT", "Text", "Text", true},
      {CMPTYPE::COL, "COL", "Column", "Col", false},
      {CMPTYPE::COLM, "COLM", "Column", "Col", false},
      {CMPTYPE::PK, "PK", "PK", "PK", false},
      {CMPTYPE::PKM, "PKM", "PK", "PK", false},
      {CMPTYPE::INDEX, "IDX", "Index", "Idx", false},
      {CMPTYPE::INDEXM, "IDXM", "Index", "Idx", false},
      {CMPTYPE::FKIn, "FK", "FK", "FK", false},
      {CMPTYPE::FKInM, "FKM", "FK", "FK", false},
      {CMPTYPE::CHECKCONSTRAINT, "CKT", "Check Constraint", "ckt", false},
      {CMPTYPE::CHECKCONSTRAINTM, "CKTM", "Check Constraint", "ckt", false},
      {CMPTYPE::TRIGGER, "TRG", "Trigger", "Trg", false},
      {CMPTYPE::TRIGGERM, "TRGM", "Trigger", "Trg", false},
      {CMPTYPE::FKOut, "FKOUT", "FK (out)", "FK (out)", false},
      {CMPTYPE::FKOutM, "FKOUTM", "FK (out)", "FK (out)", false},
      {CMPTYPE::PRIV, "PRIV", "Privilege", "Priv", false},
      {CMPTYPE::PRIVM, "PRIVM", "Privilege", "Priv", false},
      {CMPTYPE::TABLELS, "TABLE", "Tables", "Tables", false},
      {CMPTYPE::PROCLS, "PROCLS", "Procedures", "Procs", false},
      {CMPTYPE::FOLDER, "FOLDER", "Folder", "Folder", false},
      {CMPTYPE::PCOL, "PCOL", "Column", "Col", false},
      {CMPTYPE::PCOLM, "PCOLM", "Column", "Col", false},
      {CMPTYPE::SEQD, "SEQD", "Detail", "Detail", true},
      {CMPTYPE::SEQLS, "SEQLS", "Sequences", "Seq", false},
      {CMPTYPE::DATATYPE, "DATYP", "Data type", "Data Type", false},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_STREQ(c.v.GetShortName(), c.shortName);
    EXPECT_EQ(c.v.IsCmpTreeItem(), c.tree);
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
    const char* label;
    bool text;
  } cases[] = {
      {SYNCID_ANC::None, "", "", false},
      {SYNCID_ANC::SETTINGS, "SETTINGS", "Settings", false},
      {SYNCID_ANC::MSG, "MSG", "Messages", true},
      {SYNCID_ANC::WCL0, "WCL0", "Where Clause 1", true},
      {SYNCID_ANC::WCL1, "WCL1", "Where Clause 2", true},
      {SYNCID_ANC::DUAL_WCL, "DLWCL", "Where Clause", true},
      {SYNCID_ANC::QUERIES0, "QUERIES0", "Queries 1", true},
      {SYNCID_ANC::QUERIES1, "QUERIES1", "Queries 2", true},
      {SYNCID_ANC::DUAL_QUERY, "DLQRY", "Query", true},
      {SYNCID_ANC::PROPERTIES, "PROP", "Properties", false},
      {SYNCID_ANC::SCHEDULES, "SCHEDS", "Schedules", false},
      {SYNCID_ANC::SQL, "SQL", "SQL", true},
      {SYNCID_ANC::RUNS, "RUNS", "Runs", false},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id);
    EXPECT_EQ(&SYNCID_ANC::GetFromID(id), &c.v);
    ++id;
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_STREQ(c.v.GetLabel2(), c.label);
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
