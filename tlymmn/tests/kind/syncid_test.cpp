// The comparison kinds as data, their lookups, keys and the find-or-create of
// a facade kind.
#include <gtest/gtest.h>

#include <thread>

#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::TestItem;

// One expected row of the kind table. The kind is held by address, so the test can prove that a
// lookup by id or code gives back the very same object and not an equal copy.
struct KindRow {
  uint32_t id;
  const SYNCID* kind;
  const char* cd;
  const char* label;
  // The full flag word. Bits that no accessor reads are masked off before the comparison, so
  // 0xFFFFFFFF on ids 31 and 36 is checked as 0x70137F.
  uint32_t flags;
  uint32_t image;
};

// Every kind: id, code, caption, image and the flag word as the accessors
// read it back.
const KindRow kKinds[] = {
    {0, &SYNCID::None, "", "", 0x1, ~0u},
    {1, &SYNCID::SETTINGS, "SETTINGS", "Settings", 0x1, ~0u},
    {2, &SYNCID::MSG, "MSG", "Messages", 0x300000, ~0u},
    {3, &SYNCID::WCL0, "WCL0", "Where Clause 1", 0x300000, ~0u},
    {4, &SYNCID::WCL1, "WCL1", "Where Clause 2", 0x300000, ~0u},
    {5, &SYNCID::DUAL_WCL, "DLWCL", "Where Clause", 0x300000, ~0u},
    {6, &SYNCID::QUERIES0, "QUERIES0", "Queries 1", 0x300000, ~0u},
    {7, &SYNCID::QUERIES1, "QUERIES1", "Queries 2", 0x300000, ~0u},
    {8, &SYNCID::DUAL_QUERY, "DLQRY", "Query", 0x300000, ~0u},
    {9, &SYNCID::PROPERTIES, "PROP", "Properties", 0x1, ~0u},
    {10, &SYNCID::SCHEDULES, "SCHEDS", "Schedules", 0x1, ~0u},
    {11, &SYNCID::SQL, "SQL", "SQL", 0x300000, ~0u},
    {12, &SYNCID::RUNS, "RUNS", "Runs", 0x1, ~0u},
    {13, &SYNCID::CMPQUERY_FCD, "CMPQUERY", "Query", 0x1, ~0u},
    {14, &SYNCID::CMPQUERY_DATA, "CMPQRYD", "Data", 0x1071, 16575},
    {15, &SYNCID::CMPTREE_DATA, "CMPTRD", "Items", 0x500001, 16590},
    {16, &SYNCID::CMPTABLE_FCD, "CMPTABLE", "Table", 0x1, ~0u},
    {17, &SYNCID::CMPTABLE_DATA, "CMPTDATA", "Data", 0x1371, 16575},
    {18, &SYNCID::CMPTABLE_COL, "CMPTCOL", "Column", 0x3, 15360},
    {19, &SYNCID::CMPTABLE_PK, "CMPTPK", "Primary key", 0x3, 15375},
    {20, &SYNCID::CMPTABLE_FKIn, "CMPTFK", "Foreign key", 0x3, 15405},
    {21, &SYNCID::CMPTABLE_FKOut, "CMPTFKO", "Exported foreign key", 0x3, 15405},
    {22, &SYNCID::CMPTABLE_INDEX, "CMPTIDX", "Index", 0x3, 15390},
    {23, &SYNCID::CMPTABLE_PRIV, "CMPTPER", "Permission", 0x3, 15435},
    {24, &SYNCID::CMPTABLE_CHECKCONSTRAINT, "CMPTCKT", "Check constraint", 0x3, 15450},
    {25, &SYNCID::CMPTABLE_TRIGGER, "CMPTTRG", "Trigger", 0x3, 15465},
    {26, &SYNCID::CMPTABLELS_FCD, "CMPTS", "Tables", 0x8, ~0u},
    {27, &SYNCID::CMPTABLELS_CONTENT, "CMPTSD", "Tables", 0x366, 16575},
    {28, &SYNCID::CMPFOLDER_FCD, "CMPFLDR", "Folder", 0x1, ~0u},
    {29, &SYNCID::CMPDBMSROOT_FCD, "CMPDBMS", "DBMS Root", 0x1, ~0u},
    {30, &SYNCID::CMPFOLDER_CONTENT, "CMPFLDRD", "Folder", 0x361, 16575},
    {31, &SYNCID::CMPPROC_FCD, "CMPPROC", "Procedure/Function", 0xFFFFFFFF, 1},
    {32, &SYNCID::CMPPROC_TEXT, "CMPPTXT", "Text", 0x300003, 16575},
    {33, &SYNCID::CMPPROC_COL, "CMPPCOL", "Column", 0x3, 15690},
    {34, &SYNCID::CMPPROCLS_FCD, "CMPPROCS", "Procedures", 0x8, ~0u},
    {35, &SYNCID::CMPPROCLS_CONTENT, "CMPPROCD", "Procedures/Functions", 0x6, 16575},
    {36, &SYNCID::CMPSEQ_FCD, "CMPSEQ", "Sequence", 0xFFFFFFFF, 1},
    {37, &SYNCID::CMPSEQ_DETAIL, "CMPSQD", "Sequence", 0x3, 16575},
    {38, &SYNCID::CMPSEQLS_FCD, "CMPSEQS", "Sequences", 0x8, ~0u},
    {39, &SYNCID::CMPSEQLS_CONTENT, "CMPSEQD", "Sequences", 0x6, 16575},
    {40, &SYNCID::CMPDATATYPE, "CMPDATYP", "Data type", 0, 16170},
    {41, &SYNCID::SCRIPTS0, "SCRIPTS0", "Scripts 1", 0x1, ~0u},
    {42, &SYNCID::SCRIPTS1, "SCRIPTS1", "Scripts 2", 0x1, ~0u},
    {43, &SYNCID::ISQL, "ISQL", "ISql", 0x1, ~0u},
};

// The flag word as the accessors read it.
uint32_t FlagsOf(const SYNCID& k) {
  // Each accessor sets its own bits, and together they can give at most 0x70137F, the mask used in
  // the table test. A new accessor needs its bit both here and in that mask.
  uint32_t f = 0;
  if (k.IsBrowseAllowed()) f |= 0x1;
  if (k.IsMetaData()) f |= 0x2;
  if (k.IsVirtualChildren()) f |= 0x4;
  if (k.IsVirtualChildrenFcd()) f |= 0x8;
  if (k.IsSQLCharApplicable()) f |= 0x10;
  if (k.IsSQLCharRTrimPropertyApplicable()) f |= 0x20;
  if (k.IsSQLCharRTrimInheritApplicable()) f |= 0x40;
  if (k.IsUpdatePropertyApplicable()) f |= 0x100;
  if (k.IsUpdateInheritApplicable()) f |= 0x200;
  if (k.UsePrivateHeap()) f |= 0x1000;
  // A text view sets two bits at once, which is why the text kinds are listed with 0x300000 and
  // not with a single bit.
  if (k.IsTextView()) f |= 0x300000;
  // This reads 0x100000 without 0x200000. CMPTREE_DATA, 0x500001, is the row that needs it: it is
  // no text view, yet its white-space code is its own code. The check of the first character
  // leaves out None, whose empty code would match an empty white-space code.
  if (k.GetCD()[0] && std::string(k.GetViewWhiteSpaceCD()) == k.GetCD()) f |= 0x100000;
  if (k.IsNonDualView()) f |= 0x400000;
  return f;
}

TEST(SyncIdTest, TheFortyFourKindsKeepTheirIdsCodesCaptionsImagesAndFlags) {
  // Fatal, because a kind counted in COUNT but not listed in kKinds would otherwise go unchecked.
  ASSERT_EQ(std::size(kKinds), SYNCID::COUNT);
  for (const KindRow& r : kKinds) {
    SCOPED_TRACE(r.cd);
    EXPECT_EQ(r.kind->GetID(), r.id);
    // Addresses are compared, so an id that leads to another kind or to a copy fails, even if both
    // have the same caption, as the two kinds labelled "Tables" do.
    EXPECT_EQ(&SYNCID::GetFromID(r.id), r.kind);
    EXPECT_STREQ(r.kind->GetCD(), r.cd);
    EXPECT_STREQ(r.kind->GetLabel(), r.label);
    EXPECT_EQ(r.kind->GetImageID(), r.image);
    // Only the bits the accessors know are read back; all-ones reads as every one.
    EXPECT_EQ(FlagsOf(*r.kind), r.flags & 0x70137F);
    // None has the empty code, so its lookup by code is left out. For the others the round trip
    // also proves that codes are unique: of two kinds sharing one, at least one would get the
    // wrong object back.
    if (r.id > 0) {
      EXPECT_EQ(&SYNCID::GetFromCD(r.cd), r.kind);
    }
    // The shared base table names the same kind under the same id.
    EXPECT_STREQ(SYNCID_ANC::GetFromID(r.id).GetCD(), r.cd);
  }
  // Ids 31 and 36 carry every flag bit.
  EXPECT_TRUE(SYNCID::CMPPROC_FCD.IsTextView());
  EXPECT_TRUE(SYNCID::CMPSEQ_FCD.IsNonDualView());
  // Besides the two all-ones kinds, only CMPQUERY_DATA and CMPTABLE_DATA have the 0x1000 bit in
  // the table.
  EXPECT_TRUE(SYNCID::CMPSEQ_FCD.UsePrivateHeap());
}

// A failed lookup gives a reference to None, so callers compare with None instead of testing for
// null. Blanks are ignored at the end of a code but not in front of it, and case matters.
// GetQueries takes any index: 7 gives the second kind just as 1 would be expected to.
TEST(SyncIdTest, LookupsOfUnknownIdsAndCodesGiveNone) {
  struct {
    const char* what;
    const SYNCID& got;
    const SYNCID& want;
  } cases[] = {
      {"id 44", SYNCID::GetFromID(44), SYNCID::None},
      {"id max", SYNCID::GetFromID(0xFFFFFFFFu), SYNCID::None},
      {"unknown code", SYNCID::GetFromCD("NOSUCH"), SYNCID::None},
      {"null code", SYNCID::GetFromCD(nullptr), SYNCID::None},
      {"code with blanks", SYNCID::GetFromCD("CMPTABLE   "), SYNCID::CMPTABLE_FCD},
      {"leading blank", SYNCID::GetFromCD(" CMPTABLE"), SYNCID::None},
      {"lower case", SYNCID::GetFromCD("cmptable"), SYNCID::None},
      {"quote in code", SYNCID::GetFromCD("CMPTABLE'"), SYNCID::None},
      {"queries 0", SYNCID::GetQueries(0), SYNCID::QUERIES0},
      {"queries 1", SYNCID::GetQueries(7), SYNCID::QUERIES1},
      {"scripts 1", SYNCID::GetScripts(1), SYNCID::SCRIPTS1},
  };
  // Ids are enough here, since the table test has already tied each id to one object.
  for (auto& c : cases) EXPECT_EQ(c.got.GetID(), c.want.GetID()) << c.what;
}

// Checks how a kind leads to its relatives. CMPTABLE_PK has no contents of its own, but its match
// is CMPTABLE_DATA, reached through the facade CMPTABLE_FCD. The list and folder facades have
// contents but no match, and MSG has neither.
TEST(SyncIdTest, KindRelationsAndToolbars) {
  struct {
    const SYNCID& kind;
    const SYNCID& contents;
    const SYNCID& data;
    const SYNCID& fcd;
  } cases[] = {
      {SYNCID::CMPDBMSROOT_FCD, SYNCID::CMPFOLDER_CONTENT, SYNCID::None, SYNCID::None},
      {SYNCID::CMPFOLDER_FCD, SYNCID::CMPFOLDER_CONTENT, SYNCID::None, SYNCID::None},
      {SYNCID::CMPTABLELS_FCD, SYNCID::CMPTABLELS_CONTENT, SYNCID::None, SYNCID::None},
      {SYNCID::CMPTABLE_FCD, SYNCID::CMPTABLE_DATA, SYNCID::CMPTABLE_DATA, SYNCID::CMPTABLE_FCD},
      {SYNCID::CMPTABLE_PK, SYNCID::None, SYNCID::CMPTABLE_DATA, SYNCID::CMPTABLE_FCD},
      {SYNCID::CMPQUERY_FCD, SYNCID::CMPQUERY_DATA, SYNCID::CMPQUERY_DATA, SYNCID::CMPQUERY_FCD},
      {SYNCID::CMPPROC_COL, SYNCID::None, SYNCID::CMPPROC_TEXT, SYNCID::CMPPROC_FCD},
      {SYNCID::CMPSEQ_FCD, SYNCID::CMPSEQ_DETAIL, SYNCID::CMPSEQ_DETAIL, SYNCID::CMPSEQ_FCD},
      {SYNCID::MSG, SYNCID::None, SYNCID::None, SYNCID::None},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.kind.GetCD());
    EXPECT_EQ(c.kind.GetContentsSyncID().GetID(), c.contents.GetID());
    EXPECT_EQ(c.kind.GetTlymatchSyncID().GetID(), c.data.GetID());
    EXPECT_EQ(c.kind.GetTlymatchFcdSyncID().GetID(), c.fcd.GetID());
  }
  // The set starts with an entry that does not belong there, so the comparison fails if the call
  // adds to the set instead of replacing what it holds.
  std::set<std::string> codes = {"stale"};
  SYNCID::CMPTABLELS_FCD.GetDefaultToolbarsCDExcept(codes);
  EXPECT_EQ(codes, (std::set<std::string>{"TBCPITMI", "TBCSCPT1"}));
  EXPECT_TRUE(SYNCID::CMPTABLE_FCD.HasToolbar(TOOLBARTYPE_CMP::CmpTablePriv));
  EXPECT_FALSE(SYNCID::CMPTABLE_FCD.HasToolbar(TOOLBARTYPE_CMP::CmpProcInterface));
  EXPECT_EQ(SYNCID::CMPTABLE_FCD.GetDefaultToolbarTypeCount(), 2u);
  EXPECT_TRUE(SYNCID::MSG.GetDfltToolbarType().Is(TOOLBARTYPE_ANC::None));
  EXPECT_EQ(SYNCID::CMPTABLE_COL.GetCmpType(true).GetID(), CMPTYPE::COLM.GetID());
  // The match of a primary key is CMPTABLE_DATA in the table above, so the comparison type is that
  // of data and not one for keys.
  EXPECT_EQ(SYNCID::CMPTABLE_PK.GetTlymatchCmpType().GetID(), CMPTYPE::DATA.GetID());
}

// The browser label is padded to 60 characters, 8 of text and 52 blanks. View codes drop trailing
// blanks as kind codes do, and the code of VIEWID::SQL is "DUALSQL", so looking up "SQL" finds
// nothing.
TEST(SyncIdTest, ViewsAndTheBrowserLabel) {
  std::string label;
  VIEWID::GetBrowserLabel(label);
  EXPECT_EQ(label, "Explorer" + std::string(52, ' '));
  EXPECT_TRUE(VIEWID::GetFromID(1).Is(VIEWID::DETAIL));
  EXPECT_TRUE(VIEWID::GetFromID(6).Is(VIEWID::NONE));
  EXPECT_TRUE(VIEWID::GetFromCD("DUALSQL  ").Is(VIEWID::SQL));
  EXPECT_TRUE(VIEWID::GetFromCD("SQL").Is(VIEWID::NONE));
  EXPECT_EQ(VIEWID::DETAIL.GetDfltSyncID().GetID(), SYNCID::CMPDBMSROOT_FCD.GetID());
  EXPECT_TRUE(VIEWID::DETAIL.IsLogTaskApplicable());
  EXPECT_EQ(VIEWID::PROPERTIES.GetImageID(), 15855u);
}

// The last argument asks for a browser key. Such a key holds -1 in place of the node's ids, so 5,
// 6 and 9 show up only in the plain key, and the two never compare equal although kind and node
// are the same.
TEST(SyncIdTest, KeysOfOneNodeDifferByBrowserFlagAndABrowserKeyCarriesNoIds) {
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::TBLVIEW);
  node.SetRsType(1, RSTYPE::TBLVIEW);
  node.SetRsOid(0, 5);
  node.SetRsOid(1, 6);
  node.SetWclOid(1, 9);
  tagOpenKey plain(SYNCID::CMPTABLE_FCD, &node, 0);
  tagOpenKey browser(SYNCID::CMPTABLE_FCD, &node, 1);
  EXPECT_FALSE(plain == browser);
  EXPECT_TRUE(browser.m_bBrowser);
  EXPECT_EQ(browser.m_nRsOid[0], -1);
  EXPECT_EQ(browser.m_nWclOid[1], -1);
  EXPECT_EQ(plain.m_nRsOid[1], 6);
  EXPECT_EQ(plain.m_nWclOid[1], 9);
  // A kind that does not allow browsing makes no browser key.
  tagOpenKey noBrowse(SYNCID::CMPTABLELS_FCD, &node, 1);
  // CMPTABLELS_FCD has the flag word 0x8, without the browse bit 0x1, so the request for a browser
  // key is ignored.
  EXPECT_FALSE(noBrowse.m_bBrowser);
  // Kind id orders first.
  EXPECT_TRUE(tagOpenKey(SYNCID::CMPQUERY_FCD, &node, 0) < plain);
}

class SyncIdFcdTest : public AppTest {
 protected:
  // Constructors set through SetCtors belong to the kind and outlive the test. Some of them
  // capture locals of the test by reference, so they are cleared here, which also happens after a
  // failed ASSERT.
  void TearDown() override {
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, {});
    AppTest::TearDown();
  }
};

// Forces the race in which both threads find no facade and each builds one. The first to register
// wins; the other object is destroyed and its thread gets the winner with a use of its own.
TEST_F(SyncIdFcdTest, TwoThreadsAcquiringOneKeyEndWithOneFacadeOfTwoUses) {
  mmntest::Gate bothBuilding;
  std::atomic<int> building{0};
  tagCmpCtors ctors;
  // Runs on both threads at once, hence the atomic counter. This works only if AcquireCmpObjFcd
  // builds outside any lock the two threads share; otherwise the second could not reach the gate.
  ctors.m_fnFcd = [&](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* {
    ++building;
    // Both threads are inside the construction before either registers.
    bothBuilding.Wait();
    return new TestItem(kind);
  };
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::TBLVIEW);
  tagOpenKey key(SYNCID::CMPTABLE_FCD, &node, 0);
  COstrelBase* got[2] = {};
  std::thread a([&] { got[0] = SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(&node, key); });
  std::thread b([&] { got[1] = SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(&node, key); });
  // Opening the gate earlier could let one thread register before the other looks, and the race
  // would not take place.
  bothBuilding.WaitForWaiters(2);
  bothBuilding.Open();
  a.join();
  b.join();
  // Proves that the race happened; with a single construction the checks below would say nothing
  // about it.
  EXPECT_EQ(building.load(), 2);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0], got[1]);
  // Read before the closes, so the one destroyed item is the loser's.
  EXPECT_EQ(TestItem::s_nDestroyed.load(), 1);
  int32_t items = 0, wnds = 0;
  ASSERT_TRUE(m_app->GetOpenCounts(key, items, wnds));
  EXPECT_EQ(items, 2);
  EXPECT_EQ(wnds, 0);
  // Each acquire took one use and needs its own close. The second close takes the count to zero,
  // after which the key is no longer found.
  EXPECT_EQ(m_app->Close(got[0], nullptr, 0), 0);
  EXPECT_EQ(m_app->Close(got[0], nullptr, 0), 0);
  EXPECT_FALSE(m_app->GetOpenCounts(key, items, wnds));
}

// An exception from the constructor must not leave either entry point: both give null, report a
// message and register nothing.
TEST_F(SyncIdFcdTest, AFacadeThatThrowsWhileBuiltGivesNullAndAMessage) {
  tlytest::HubCapture hub;
  tagCmpCtors ctors;
  ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID&) -> COstrelBase* { throw std::runtime_error("x"); };
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
  NODE named(NODETYPE::RESULTSET);
  named.SetNodeName("orders");
  EXPECT_EQ(SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(&named, tagOpenKey(SYNCID::CMPTABLE_FCD, &named, 0)), nullptr);
  // Without a node there is no name to link to, so this call produces the plain message checked
  // last.
  EXPECT_EQ(SYNCID::CMPTABLE_FCD.CreateCmpObjFcd(nullptr), nullptr);
  // The message is checked in two pieces, which leaves the attributes of the link between them
  // open.
  EXPECT_TRUE(hub->HasMsg("Failed to create <link"));
  EXPECT_TRUE(hub->HasMsg(">orders</link> comparison object"));
  EXPECT_TRUE(hub->HasMsg("Failed to create comparison object"));
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
}

TEST_F(SyncIdFcdTest, GetTlymatchGivesTheDataComparisonAndARequesterHoldingTheFacadeTakesNoUse) {
  TestItem data(SYNCID::CMPTABLE_DATA);
  tagCmpCtors ctors;
  ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* { return new TestItem(kind); };
  // The data item lives on the stack of the test, so the facade hands it out without owning it.
  ctors.m_fnData = [&](COstrelBase*) -> COstrelBase* { return &data; };
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::TBLVIEW);
  tagOpenKey key(SYNCID::CMPTABLE_FCD, &node, 0);
  // The constructors are set on CMPTABLE_FCD alone, so a primary key gets its data by way of the
  // matching facade kind. With no requester the call opens the facade and leaves one use on it.
  EXPECT_EQ(SYNCID::CMPTABLE_PK.GetTlymatch(&node, false, nullptr), &data);
  COstrelBase* fcd = m_app->FindSync(SYNCID::CMPTABLE_FCD, &node, false);
  ASSERT_NE(fcd, nullptr);
  TestItem requester(SYNCID::CMPTABLE_DATA);
  // A requester that already points to the facade keeps it alive itself, so the next call finds
  // the data without raising the count: it is still 1 below, and one close is enough.
  requester.m_pObjectFcd = fcd;
  EXPECT_EQ(SYNCID::CMPTABLE_DATA.GetTlymatch(&node, false, &requester), &data);
  int32_t items = 0, wnds = 0;
  m_app->GetOpenCounts(key, items, wnds);
  EXPECT_EQ(items, 1);
  EXPECT_EQ(SYNCID::MSG.GetTlymatch(&node, false, nullptr), nullptr);
  m_app->Close(fcd, nullptr, 0);
}

}  // namespace
