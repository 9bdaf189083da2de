// The sort rows of a Properties grid: a column is used once, the entry row
// stays last, ids stop at the last pair; and the node sort service's rows go
// to the repository at every change and show what it then holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/doubles/nodesortowner.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/ostrelsvcgrid.h"
#include "tlymmn/workspace/iostrelnodesort.h"

namespace {

using Rows = std::vector<std::string>;

// "col+" / "col-" per row, "_" for a row without a column.
Rows Shown(const COstrelSortRows& rows) {
  Rows out;
  for (const auto& r : rows.GetRows())
    out.push_back(r.m_strColumn.empty() ? "_" : r.m_strColumn + (r.m_bAscending ? "+" : "-"));
  return out;
}

// The sortable columns are set before the stored sort, as in the fixture further down. Stored
// columns are measured against these four names, and one outside them shows as a row without a
// column.
COstrelSortRows Made(const std::vector<tagSortBy>& stored) {
  COstrelSortRows rows;
  rows.SetColumns({"id", "name", "city", "email"});
  rows.SetUp(stored);
  return rows;
}

// A column belongs to the row that chose it last, and that row keeps its own direction. From name+
// and city-, choosing name in row 1 removes row 0 and leaves name-, not name+.
TEST(SortRowsTest, ColumnChoicesKeepOneUseAndOneEntryRowAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<tagSortBy> stored;
    // Index before the change. With nothing stored, row 0 is already the entry row; with one
    // stored pair the entry row is 1.
    size_t row;
    const char* column;
    Rows want;
  } cases[] = {
      {"a column in the entry row adds a new entry row", {}, 0, "name", {"name+", "_"}},
      {"a column used by another row clears that row, which then goes",
       {{"name", true}, {"city", false}},
       1,
       "name",
       {"name-", "_"}},
      {"a cleared row just before the entry row goes", {{"name", true}, {"city", true}}, 1, "", {"name+", "_"}},
      {"a cleared first row goes, the others stay", {{"name", true}, {"city", true}}, 0, "", {"city+", "_"}},
      {"the only row cleared leaves the entry row", {{"name", true}}, 0, "", {"_"}},
      {"a column that is not sortable counts as none", {{"name", true}}, 1, "nope", {"name+", "_"}},
  };
  for (const Case& c : cases) {
    COstrelSortRows rows = Made(c.stored);
    rows.OnColChange(c.row, c.column);
    EXPECT_EQ(Shown(rows), c.want) << c.what;
  }
}

// Setting up does not drop the unknown column: its row keeps its place in front of city. GetSortBy
// leaves out rows without a column, so neither that row nor the entry row reaches the stored sort.
TEST(SortRowsTest, AStoredColumnThatIsNoLongerSortableShowsAsARowWithoutAColumn) {
  COstrelSortRows rows = Made({{"gone", true}, {"city", false}});
  EXPECT_EQ(Shown(rows), (Rows{"_", "city-", "_"}));
  EXPECT_EQ(rows.GetSortBy(), (std::vector<tagSortBy>{{"city", false}}));
}

// Rows 0 and 1 hold columns and row 2 is the entry row. Inserting at 2 puts an empty row before
// it, which moves the entry row to 3. After row 0 is deleted three rows remain, so index 3 is past
// the end and takes no insert.
TEST(SortRowsTest, DeleteSparesTheEntryRowAndInsertWorksEverywhere) {
  COstrelSortRows rows = Made({{"name", true}, {"city", true}});
  EXPECT_FALSE(rows.CanDelete(2));
  EXPECT_FALSE(rows.Delete(2));
  EXPECT_TRUE(rows.CanInsert(2));
  EXPECT_TRUE(rows.Insert(2));
  EXPECT_EQ(Shown(rows), (Rows{"name+", "city+", "_", "_"}));
  EXPECT_TRUE(rows.Delete(0));
  EXPECT_EQ(Shown(rows), (Rows{"city+", "_", "_"}));
  EXPECT_FALSE(rows.CanInsert(3));
}

TEST(SortRowsTest, IdsCountToTheLastPairAndAreGivenAgainAfterARowGoes) {
  std::vector<tagSortBy> many;
  // The same column 40 times: setting up takes stored rows as they come, and the single-use rule
  // acts only when a column is chosen. The entry row makes it 41.
  for (int i = 0; i < 40; ++i) many.emplace_back("id", true);
  COstrelSortRows rows = Made(many);
  ASSERT_EQ(rows.GetRows().size(), 41u);
  EXPECT_EQ(rows.GetRows()[0].m_nColID, 1190);
  EXPECT_EQ(rows.GetRows()[0].m_nDirID, 1230);
  EXPECT_EQ(rows.GetRows()[30].m_nColID, 1220);
  // Column ids run from 1190 to 1221 and direction ids from 1230 to 1261, 32 pairs in all. Rows 31
  // to 40 share the last pair, so an id no longer identifies one row there.
  for (size_t i = 31; i < rows.GetRows().size(); ++i) {
    EXPECT_EQ(rows.GetRows()[i].m_nColID, 1221) << i;
    EXPECT_EQ(rows.GetRows()[i].m_nDirID, 1261) << i;
  }
  // GetIndex reports through dir which control of the row the id belongs to: 1195 - 1190 is the
  // column of row 5, 1232 - 1230 the direction of row 2. An id outside both ranges gives -1.
  bool dir = false;
  EXPECT_EQ(rows.GetIndex(1195, dir), 5);
  EXPECT_FALSE(dir);
  EXPECT_EQ(rows.GetIndex(1232, dir), 2);
  EXPECT_TRUE(dir);
  EXPECT_EQ(rows.GetIndex(1300, dir), -1);
  // The range tested here is wider than the row ids: 1185 lies below the first column id and still
  // counts, while 1222 falls into the gap between column and direction ids.
  EXPECT_TRUE(COstrelSortRows::IsSortControlID(1185));
  EXPECT_FALSE(COstrelSortRows::IsSortControlID(1222));

  // A row made again takes the ids of one that went.
  COstrelSortRows two = Made({{"name", true}});
  // Clearing row 0 removes it and frees 1190, so the entry row with 1191 moves up to index 0.
  // Choosing city there needs a new entry row, which takes the freed 1190. Ids therefore do not
  // follow the order of the rows.
  two.OnColChange(0, "");
  two.OnColChange(0, "city");
  EXPECT_EQ(two.GetRows()[0].m_nColID, 1191);
  EXPECT_EQ(two.GetRows()[1].m_nColID, 1190);
}

// ---- stored in the repository -------------------------------------------------

using NodeOwner = mmntest::NodeSortOwner;

class NodeSortSvcTest : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  // The order matters: the repository must exist before the facade connects to it, and the owner
  // learns its node before the service reads that node's sort. The columns are set before that
  // read as well.
  void SetUp() override {
    DsTest::SetUp();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    ASSERT_EQ(m_owner.OnNodeChanged(), 0);
    m_svc = std::make_unique<COstrelSvcGridNodeSort>(nullptr, &m_owner);
    m_svc->GetRows().SetColumns({"id", "name", "city", "email"});
    m_svc->SetUpSortByNode();
  }
  // Releases in reverse order, so the service is gone before the facade instance and the
  // repository behind it.
  void TearDown() override {
    m_svc.reset();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }
  std::vector<tagSortBy> Stored() { return m_owner.Stored(); }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  // Declared before m_svc, which holds a pointer to it; members are destroyed in reverse order, so
  // the owner outlives the service.
  NodeOwner m_owner;
  std::unique_ptr<COstrelSvcGridNodeSort> m_svc;
};

TEST_P(NodeSortSvcTest, EveryEditIsStoredReadBackAndApplied) {
  using Sort = std::vector<tagSortBy>;
  EXPECT_EQ(Shown(m_svc->GetRows()), (Rows{"_"}));
  ASSERT_EQ(m_svc->OnSortByColChange(0, "name"), 0);
  ASSERT_EQ(m_svc->OnSortByColChange(1, "city"), 0);
  ASSERT_EQ(m_svc->OnSortByTypeChange(1, false), 0);
  EXPECT_EQ(Stored(), (Sort{{"name", true}, {"city", false}}));
  EXPECT_EQ(m_owner.m_vApplied.back(), (Sort{{"name", true}, {"city", false}}));

  // Choosing name again in the second row clears the first.
  ASSERT_EQ(m_svc->OnSortByColChange(1, "name"), 0);
  EXPECT_EQ(Shown(m_svc->GetRows()), (Rows{"name-", "_"}));
  EXPECT_EQ(Stored(), (Sort{{"name", false}}));

  ASSERT_EQ(m_svc->OnEditDelete(0), 0);
  EXPECT_EQ(Stored(), Sort{});
  EXPECT_EQ(m_svc->OnEditDelete(0), -1) << "the entry row is never deleted";

  // A new service for the node shows what is stored.
  ASSERT_EQ(m_svc->OnSortByColChange(0, "email"), 0);
  // Works beside m_svc on the same owner. It has seen none of the edits, so what it shows can only
  // come from the stored sort.
  COstrelSvcGridNodeSort again(nullptr, &m_owner);
  again.GetRows().SetColumns({"id", "name", "city", "email"});
  again.SetUpSortByNode();
  EXPECT_EQ(Shown(again.GetRows()), (Rows{"email+", "_"}));
}

TEST_P(NodeSortSvcTest, AFailedStoreShowsTheStoredSortAgainAtOnce) {
  ASSERT_EQ(m_svc->OnSortByColChange(0, "name"), 0);
  // A node number the repository cannot take: nothing is stored.
  m_owner.m_nNode = -1;
  // Taken before the failing edit, so that an apply made in spite of the failure would show as a
  // larger count.
  const size_t applied = m_owner.m_vApplied.size();
  // The failure makes the rows read the sort again, now for node -1. Thus not only the new city
  // row goes but also the name row that was stored for the other node.
  EXPECT_EQ(m_svc->OnSortByColChange(1, "city"), -1);
  EXPECT_EQ(Shown(m_svc->GetRows()), (Rows{"_"})) << "no stored sort for the node: the rows show none";
  EXPECT_EQ(m_owner.m_vApplied.size(), applied) << "nothing is applied";
  m_owner.m_nNode = 11;
  m_owner.OnNodeChanged();
  // Changing the node does not refresh the rows by itself here; this call reads them again and
  // finds name still stored from before the failure.
  m_svc->SetUpSortByNode();
  EXPECT_EQ(Shown(m_svc->GetRows()), (Rows{"name+", "_"}));
}

// A service without an owner can still be set up, but each kind of edit returns -1.
TEST(NodeSortSvcAloneTest, WithoutANodeSortNothingIsStored) {
  COstrelSvcGridNodeSort svc(nullptr, nullptr);
  svc.SetUpSortByNode();
  EXPECT_EQ(svc.OnSortByColChange(0, "name"), -1);
  EXPECT_EQ(svc.OnSortByTypeChange(0, false), -1);
  EXPECT_EQ(svc.OnEditDelete(0), -1);
}

// Runs each TEST_P of the fixture once per server kind, so both stores must give the same rows.
INSTANTIATE_TEST_SUITE_P(Servers, NodeSortSvcTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
