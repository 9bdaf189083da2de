// The node rules that read the repository and a compared data source's list
// pool, on every product.
#include <gtest/gtest.h>

#include "testsupport/listpoolfixture.h"
#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::TestFcd;

// Runs node rules that depend on a live connection, once for each server kind, on top of the list
// pool fixture. SetUp takes one connection from the pool and gives it to both sides of m_fcd, and
// the tests attach that facade to nodes and check what they answer. Nodes drop the facade with
// ClearFcd before they go out of scope, since m_fcd is shared by all cases of a test. The stored
// sync kinds are checked separately against a single repository.
class NodeRepositoryTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    // A fatal failure or skip in the base SetUp only returns from that function, so it has to be
    // tested here before m_pool is used. TearDown still runs in that case, which is why it checks
    // m_tr and Exists().
    if (HasFatalFailure() || IsSkipped()) return;
    m_tr = m_pool->AcquireConnection(DSPOOL::Whole, nullptr);
    ASSERT_NE(m_tr, nullptr);
    for (int side = 0; side < 2; ++side) {
      m_fcd.m_pTr[side] = m_tr;
      m_fcd.m_pPool[side] = m_pool;
    }
    // Called only to bring the instance into being; TearDown waits for its close work and destroys
    // it.
    COstrelAppFcd::Get();
  }
  void TearDown() override {
    // Both sides share this one connection, so it is released once, and before the base fixture is
    // torn down.
    if (m_tr) m_pool->ReleaseConnection(m_tr, DSPOOL::Whole);
    m_tr = nullptr;
    if (COstrelAppFcd::Exists()) {
      COstrelAppFcd::Get()->CloseProcProcessAllWait();
      COstrelAppFcd::DestroyInstance();
    }
    ListPoolFixture::TearDown();
  }
  COstrelDsList* m_tr = nullptr;
  TestFcd m_fcd;
};

// A stored node is ignored when either side has a mark. A virtual node asks the pool by name,
// unless both sides have ids, in which case it reads its marks too. A tree item must not be
// ignored, needs both sides and, if stored, both ids, and must not be a list parent whose virtual
// children are already populated.
TEST_P(NodeRepositoryTest, IgnoredObjectsAndComparisonTreeItems) {
  // Only the object "ignored" in schema "s" is listed. The loop gives every named side the schema
  // "s", so the name alone decides whether a case matches.
  m_pool->UpdateObjectIgnore({"", "s", "ignored"}, true);
  // The repository reads procedures on the products that have them.
  const bool procs = GetParam() != tlytest::ServerKind::SQLite;
  struct {
    const char* what;
    const RSTYPE* rs[2];
    const char* name[2];
    int32_t rsOid[2];
    bool virt;
    uint8_t mark[2];
    bool hasVirtualChildren, populated;
    bool ignored, treeItem;
  } cases[] = {
      {"stored pair", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"a", "a"}, {1, 2}, false, {0, 0}, false, false, false,
       true},
      {"stored, ignore mark", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"a", "a"}, {1, 2}, false, {0, 1}, false, false,
       true, false},
      // A stored node reads its own mark, not the pool.
      {"stored, pool ignores", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"ignored", "a"}, {1, 2}, false, {0, 0}, false,
       false, false, true},
      {"virtual, pool ignores", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"ignored", "a"}, {-1, -1}, true, {0, 0}, false,
       false, true, false},
      {"virtual, not ignored", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"b", "b"}, {-1, -1}, true, {0, 0}, false,
       false, false, true},
      {"virtual with ids reads marks", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"ignored", "a"}, {3, 4}, true, {0, 0},
       false, false, false, true},
      {"stored, missing id", {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW}, {"a", "a"}, {1, -1}, false, {0, 0}, false, false,
       false, false},
      {"virtual, one side none", {&RSTYPE::TBLVIEW, &RSTYPE::NONE}, {"a", nullptr}, {-1, -1}, true, {0, 0}, false,
       false, false, false},
      {"query never ignored", {&RSTYPE::QUERY, &RSTYPE::QUERY}, {"ignored", "ignored"}, {-1, -1}, true, {1, 1},
       false, false, false, true},
      {"populated list parent", {&RSTYPE::TABLELS, &RSTYPE::TABLELS}, {"l", "l"}, {1, 2}, false, {0, 0}, true, true,
       false, false},
      {"unpopulated list parent", {&RSTYPE::TABLELS, &RSTYPE::TABLELS}, {"l", "l"}, {1, 2}, false, {0, 0}, true,
       false, false, true},
      {"procedures", {&RSTYPE::PROC, &RSTYPE::PROC}, {"p", "p"}, {1, 2}, false, {0, 0}, false, false, false, procs},
      {"procedure lists", {&RSTYPE::PROCLS, &RSTYPE::PROCLS}, {"p", "p"}, {1, 2}, false, {0, 0}, false, false, false,
       procs},
  };
  for (auto& c : cases) {
    NODE n(NODETYPE::RESULTSET);
    n.AcquireFcd(&m_fcd);
    n.SetVirtual(c.virt);
    for (int side = 0; side < 2; ++side) {
      n.SetRsType(side, *c.rs[side]);
      if (c.name[side]) n.SetSchemObject(side, tagSchemObject("", "s", c.name[side]));
      n.SetRsOid(side, c.rsOid[side]);
      n.SetIgnoreMark(side, c.mark[side]);
    }
    n.SetHasVirtualChildren(c.hasVirtualChildren);
    n.SetVirtualChildrenPopulated(c.populated);
    EXPECT_EQ(n.IsObjectIgnore(), c.ignored) << c.what;
    EXPECT_EQ(n.IsCmpTreeItem(), c.treeItem) << c.what;
    n.ClearFcd();
  }
  // A node kind other than a result set is never a tree item.
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  EXPECT_FALSE(folder.IsCmpTreeItem());
}

// Side 0 is a table and follows the connection, so the expected value is read from m_tr and holds
// on every product. Side 1 is a query, which has no catalogue or schema of its own, and stays
// false even where the server supports them.
TEST_P(NodeRepositoryTest, CatalogueAndSchemaApplicabilityFollowTheConnection) {
  NODE n(NODETYPE::RESULTSET);
  n.SetRsType(0, RSTYPE::TBLVIEW);
  n.SetRsType(1, RSTYPE::QUERY);
  EXPECT_FALSE(n.IsObjectSchemApplicable(0));  // no facade yet
  n.AcquireFcd(&m_fcd);
  EXPECT_EQ(n.IsObjectSchemApplicable(0), m_tr->IsSchemaNameSupported());
  EXPECT_EQ(n.IsObjectCatApplicable(0), m_tr->IsObjectCatSupported());
  EXPECT_FALSE(n.IsObjectSchemApplicable(1));
  EXPECT_FALSE(n.IsObjectCatApplicable(1));
  n.ClearFcd();
}

// The lookup rows are the same on every product: one repository shows them.
TEST(StoredKindTest, EveryStoredKindCodeNamesAKindWithTheSameCaption) {
  tlytest::TestRepository rep(tlytest::ServerKind::SQLite);
  TLY_REQUIRE_REPOSITORY(rep);
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(rep.ConnString()));
  tlytest::Result r;
  ASSERT_TRUE(db.Query("select sync_cd, description from ostrel_syncid", &r)) << db.LastError();
  // SYNCID::None has no row in the table, hence one less than COUNT.
  ASSERT_EQ(r.rows.size(), SYNCID::COUNT - 1);
  for (auto& row : r.rows) {
    // Both columns are dereferenced below, so a null must end the test here.
    ASSERT_TRUE(row[0] && row[1]);
    const SYNCID& kind = SYNCID::GetFromCD(row[0]->c_str());
    // None here would mean that the stored code matches no kind in the program.
    EXPECT_TRUE(kind.IsNot(SYNCID::None)) << *row[0];
    EXPECT_EQ(std::string(kind.GetLabel()), *row[1]) << *row[0];
  }
}

// Equal entries give one name, different ones are joined in side order. The read-only mark goes to
// each marked side separately and only while the facade is connected.
TEST_P(NodeRepositoryTest, RootTitlesNameBothSidesAndMarkReadOnlyOnesWhileOpen) {
  tagDataSourceEntry e;
  e.m_strName = "Audit";
  // The second entry points at the same server as the fixture's own, so only its name and the
  // read-only flag set it apart.
  e.m_strParams = dstest::ServerParams(m_listConn, &e.m_strUser, &e.m_strPassword);
  e.m_bReadOnly = true;
  const uint32_t readOnly = COstrelDsSetup::Get().AddEntry(e);
  ASSERT_NE(readOnly, static_cast<uint32_t>(-1));
  struct {
    const char* what;
    uint32_t entry[2];
    bool open;
    const char* want;
  } cases[] = {
      {"same entry", {m_nEntry, m_nEntry}, true, "Compared"},
      {"two entries, closed", {m_nEntry, readOnly}, false, "Compared / Audit"},
      {"two entries, open", {m_nEntry, readOnly}, true, "Compared / Audit (ReadOnly)"},
      {"read-only first, open", {readOnly, m_nEntry}, true, "Audit (ReadOnly) / Compared"},
      {"read-only both, open", {readOnly, readOnly}, true, "Audit (ReadOnly)"},
  };
  for (auto& c : cases) {
    NODE root(NODETYPE::COMPARISON_ROOT);
    root.SetDsEntry(0, static_cast<int32_t>(c.entry[0]));
    root.SetDsEntry(1, static_cast<int32_t>(c.entry[1]));
    // The facade is shared by the cases, so its state is set again in each pass, before the title
    // is built.
    m_fcd.m_bConnected = c.open;
    root.AcquireFcd(&m_fcd);
    std::string title;
    EXPECT_EQ(std::string(root.GetCmpRootTitle(title)), c.want) << c.what;
    root.ClearFcd();
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, NodeRepositoryTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
