// Column settings edited through a real column settings comparison on the
// results of a PostgreSQL against MariaDB comparison: the command changes
// and writes the settings rows (read back from each repository product) and
// the data comparison recompares the pair, or hears of a key change.
#include <future>
#include <thread>

#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using CS = COstrelCmpSettings;

namespace {

// k the key; row 1 same, row 2 differs in v only, row 3 in v and n.
class DynSettingsTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return GetParam(); }
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    m_maria = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::MariaDB);
    TLY_REQUIRE_SERVER(*m_pg);
    TLY_REQUIRE_SERVER(*m_maria);
    ASSERT_TRUE(Open(*m_pg, *m_maria));
    m_table = tlytest::UniqueName("ds_");
    const char* rows[2] = {"(1, 'a', 1), (2, 'b', 2), (3, 'c', 3)", "(1, 'a', 1), (2, 'B', 2), (3, 'C', 9)"};
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("create table " + m_table + " (k integer, v varchar(10), n integer)"));
      ASSERT_TRUE(m_db[s].Exec("insert into " + m_table + " values " + rows[s]));
      ASSERT_TRUE(Describe(s, "select k, v, n from " + m_table + " order by k", m_table, {{"k", 1}}));
    }
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    // The settings comparison over the comparison's result sets 1 and 2,
    // whose rows the data comparison then reads.
    m_cmp->SetRsOid(1, 2);
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->Acquire();
    m_settings = std::make_unique<CS>(&m_cmp->GetSettingsSubject());
    ASSERT_EQ(m_settings->Set(m_node, 0), 0);
    ASSERT_EQ(m_settings->GetItemCountBase(), 3u);
    for (int s : {0, 1}) {
      std::vector<COstrelCmpDyn::SettingsEntry> entries;
      for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
        CS::RowT* r = m_settings->GetRowFromItemID(s, i);
        r->case_sensitive_ind = 1, r->case_sensitive_ind_ind = 2;
        if (std::string(r->column_name) == "k") r->key_seq = 1, r->key_seq_ind = 2;
        entries.emplace_back(i, r);
      }
      m_cmp->SetSettingsRows(s, entries);
    }
    m_cmp->SetSettingsCmp(m_settings.get());
    m_cmp->SetNotifyWindow(&m_window);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 2);
    ASSERT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  }
  void TearDown() override {
    if (m_cmp) {
      m_cmp->ClearNotifyWindow();
      m_cmp->SetSettingsWindow(nullptr);
      m_cmp->SetSettingsCmp(nullptr);
    }
    if (m_settings) m_settings->ClearNotifyWindow();
    if (m_settings) m_settings->Set(nullptr, 0);
    m_settings.reset();
    if (m_node) m_node->Release(0);
    for (int s : {0, 1})
      if (!m_table.empty() && m_db[s].Connected()) m_db[s].Exec("drop table if exists " + m_table);
    DataCmpTest::TearDown();
  }
  uint64_t Item(const char* name) {
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i)
      if (std::string(m_settings->GetRowFromItemID(0, i)->column_name) == name) return i;
    throw std::out_of_range(name);
  }
  // The stored value of a settings column of both result sets' rows, "left/right".
  std::string Stored(const char* column, const char* field) {
    tlytest::OdbcConn rep;
    if (!rep.Connect(m_rep->ConnString())) return "no repository";
    std::string out;
    for (int rs : {1, 2})
      out += (rs == 1 ? "" : "/") + tlytest::Scalar(rep, std::string("select ") + field +
                                                          " from ostrel_column_cmp where rs_oid = " +
                                                          std::to_string(rs) + " and column_name = '" + column + "'");
    return out;
  }
  // Messages of the kind, served until n arrived and no column recompare runs.
  bool WaitFor(uint32_t message, size_t n) {
    return tlytest::ServeQueueUntil([&] { return m_window.Count(message) >= n && !m_cmp->IsRecompareColRunning(); },
                                    std::chrono::seconds(30));
  }

  // The side's rows as "k:v:n", in key order.
  std::string Table(int side) {
    const std::string row = side ? "concat(k, ':', v, ':', n)" : "k || ':' || v || ':' || n";
    return tlytest::Scalar(m_db[side], side ? "select group_concat(" + row + " order by k separator ' ') from " + m_table
                                            : "select string_agg(" + row + ", ' ' order by k) from " + m_table);
  }
  std::vector<uintptr_t> WParams(uint32_t message) {
    std::vector<uintptr_t> out;
    for (auto& [m, w] : m_window.Got())
      if (m == message) out.push_back(w);
    return out;
  }

  std::unique_ptr<tlytest::TestServer> m_pg, m_maria;
  std::string m_table;
  NODE* m_node = nullptr;
  std::unique_ptr<CS> m_settings;
  cmptest::NoticeWindow m_window;
};

TEST_P(DynSettingsTest, IgnoringAPairMovesItsRowsToSameThroughOneRecompareAndIsStored) {
  uint32_t flags = 0;
  ASSERT_EQ(m_settings->OnCpIgnore(0, {Item("v")}, true, flags), 0);
  EXPECT_EQ(flags & CS::CMD_WRITE_FAILED, 0u);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 1));
  EXPECT_EQ(WParams(COstrelCmpDyn::WM_RECOMPARE_COL_END),
            (std::vector<uintptr_t>{COstrelCmpDyn::RECOMPARE_NOT_COMPARED}));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1) << "row 3 still differs in n";
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  EXPECT_EQ(Stored("v", "cmp_ind"), "0/0");

  ASSERT_EQ(m_settings->OnCpIgnore(0, {Item("v")}, false, flags), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 2));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(Stored("v", "cmp_ind"), "1/1");
}

TEST_P(DynSettingsTest, AKeyOnACharacterPairIsLeftToTheCallerAndStored) {
  uint32_t flags = 0;
  const size_t recompares = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
  ASSERT_EQ(m_settings->OnCpKey(0, {Item("v")}, true, flags), 1);
  EXPECT_NE(flags & CS::CMD_CHAR_KEY_ADDED, 0u);
  for (int s : {0, 1}) EXPECT_EQ(m_settings->GetRowFromItemID(s, Item("v"))->key_seq, 2) << s;
  EXPECT_EQ(Stored("v", "key_seq"), "2/2");
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(CS::WM_CP_KEY_CHANGED) >= 1; },
                                       std::chrono::seconds(30)));
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END), recompares) << "a key change starts no recompare";
}

// Leaving a column out of one side's updates reaches that side's store
// only, is stored with the side's row, and compares nothing again.
TEST_P(DynSettingsTest, ExcludingAColumnFromOneSidesUpdatesReachesThatSidesStore) {
  uint32_t flags = 0;
  const size_t recompares = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
  const int64_t n[2] = {m_cmp->GetResultSetCol(0, "n"), m_cmp->GetResultSetCol(1, "n")};
  ASSERT_TRUE(m_cmp->GetResultSetUp(1, n[1]).m_bUpdate);
  ASSERT_GE(m_settings->OnUpExcludeUpdate(1, {Item("n")}, true, flags), 0);
  EXPECT_EQ(flags & CS::CMD_WRITE_FAILED, 0u);
  EXPECT_FALSE(m_cmp->GetResultSetUp(1, n[1]).m_bUpdate);
  EXPECT_TRUE(m_cmp->GetResultSetUp(0, n[0]).m_bUpdate);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(1), 1);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(0), 0);
  const std::string stored = Stored("n", "upd_ind");
  EXPECT_EQ(stored.substr(stored.find('/')), "/0") << stored;
  ASSERT_GE(m_settings->OnUpExcludeUpdate(1, {Item("n")}, false, flags), 0);
  EXPECT_TRUE(m_cmp->GetResultSetUp(1, n[1]).m_bUpdate);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(1), 0);
  EXPECT_EQ(Stored("n", "upd_ind"), stored.substr(0, stored.find('/')) + "/1");
  plt::ProcessMessageQueue();
  EXPECT_EQ(m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END), recompares);
  EXPECT_FALSE(m_cmp->IsRecompareColRunning());
}

// An update setting reaches the side's store at once: a column excluded
// from update is counted and announced for its side alone, the next write
// of that side leaves it as it is, and the setting is stored for the side.
TEST_P(DynSettingsTest, AColumnExcludedFromUpdateIsLeftOutOfTheSidesWritesUntilIncludedAgain) {
  const int64_t n[2] = {Col(0, "n"), Col(1, "n")};
  uint32_t flags = 0;
  ASSERT_EQ(m_settings->OnUpExcludeUpdate(1, {Item("n")}, true, flags), 0) << "the store took the setting";
  EXPECT_EQ(flags & CS::CMD_WRITE_FAILED, 0u);
  EXPECT_FALSE(Side(1).GetResultSetUp(n[1]).m_bUpdate);
  EXPECT_TRUE(Side(0).GetResultSetUp(n[0]).m_bUpdate);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(1), 1);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(0), 0);
  EXPECT_EQ(WParams(CDOstrelCmpDyn::WM_RS_CHANGED), std::vector<uintptr_t>{1});
  EXPECT_EQ(Stored("n", "upd_ind"), "1/0");
  EXPECT_TRUE(m_cmp->GetSettingsSubject().AllowUpEdit(1)) << "the command gave the side's lock back";
  // Already so: nothing applied, nothing announced.
  EXPECT_EQ(m_settings->OnUpExcludeUpdate(1, {Item("n")}, true, flags), -1);
  EXPECT_EQ(m_window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 1u);

  // Rows 2 and 3 made so on the right: v is written, n keeps the right's 9.
  ASSERT_TRUE(SyncSide(*m_cmp, 1));
  EXPECT_EQ(Table(1), "1:a:1 2:b:2 3:c:9");

  ASSERT_EQ(m_settings->OnUpExcludeUpdate(1, {Item("n")}, false, flags), 0);
  EXPECT_TRUE(Side(1).GetResultSetUp(n[1]).m_bUpdate);
  EXPECT_EQ(m_cmp->GetColExcludeUpdCount(1), 0);
  EXPECT_EQ(WParams(CDOstrelCmpDyn::WM_RS_CHANGED), (std::vector<uintptr_t>{1, 1}));
  EXPECT_EQ(Stored("n", "upd_ind"), "1/1");
  ASSERT_TRUE(SyncSide(*m_cmp, 1));
  EXPECT_EQ(Table(1), "1:a:1 2:b:2 3:c:3");
}

// While a save of the side holds its update settings for reading, an update
// edit of that side is refused at once and changes nothing.
TEST_P(DynSettingsTest, AnUpdateEditOfASideBeingSavedIsRefused) {
  std::promise<void> held, done;
  std::thread save([&] {
    Side(1).AcquireUpReadLock(plt::Infinite);
    held.set_value();
    done.get_future().wait();
    Side(1).ReleaseUpReadLock();
  });
  held.get_future().wait();
  const size_t ended = m_window.Count(CS::WM_SETTINGS_COMMAND_END);
  uint32_t flags = 99;
  EXPECT_FALSE(m_cmp->GetSettingsSubject().AllowUpEdit(1));
  EXPECT_EQ(m_settings->OnUpExcludeUpdate(1, {Item("n")}, true, flags), -1);
  EXPECT_EQ(flags, 0u);
  EXPECT_TRUE(m_cmp->GetSettingsSubject().AllowUpEdit(0)) << "the other side is not being saved";
  done.set_value();
  save.join();
  EXPECT_TRUE(Side(1).GetResultSetUp(Col(1, "n")).m_bUpdate);
  EXPECT_EQ(m_settings->GetRowFromItemID(1, Item("n"))->upd_ind, 1);
  EXPECT_EQ(Stored("n", "upd_ind"), "<none>/<none>") << "nothing was written";
  EXPECT_EQ(m_window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 0u);
  EXPECT_EQ(m_window.Count(CS::WM_SETTINGS_COMMAND_END), ended);
}

// An initial value on a column the comparison does not compare makes it a
// stamp: the settings window hears of it, every update of the side writes
// the value, and the value is stored for that side.
TEST_P(DynSettingsTest, AnInitialValueOnAnIgnoredColumnIsWrittenByEveryUpdateOfItsSide) {
  cmptest::NoticeWindow settingsWindow;
  m_settings->SetNotifyWindow(&settingsWindow);
  m_cmp->SetSettingsWindow(m_settings.get());
  uint32_t flags = 0;
  ASSERT_EQ(m_settings->OnCpIgnore(0, {Item("n")}, true, flags), 0);
  ASSERT_TRUE(WaitFor(COstrelCmpDyn::WM_RECOMPARE_COL_END, 1));
  const int64_t n = Col(0, "n");

  ASSERT_EQ(m_settings->OnUpInitialValue(0, {Item("n")}, "77", flags), 0);
  EXPECT_TRUE(Side(0).IsStampInitialValue(n));
  EXPECT_STREQ(Side(0).GetInitialValue(n), "77");
  EXPECT_EQ(Side(1).GetInitialValue(Col(1, "n")), nullptr);
  std::vector<uintptr_t> heard;
  for (auto& [m, w] : settingsWindow.Got())
    if (m == CDOstrelCmpDyn::WM_UP_INITIAL_CHANGED) heard.push_back(w);
  EXPECT_EQ(heard, std::vector<uintptr_t>{0});
  EXPECT_EQ(m_window.Count(CDOstrelCmpDyn::WM_RS_CHANGED), 0u) << "the column is still updated";
  EXPECT_EQ(Stored("n", "initial_value"), "77/<null>");
  EXPECT_EQ(Stored("n", "stamp_ind"), "1/<null>");

  // Rows 2 and 3 differ in v: both take the right's v and the stamp; row 1 is same.
  ASSERT_TRUE(SyncSide(*m_cmp, 0));
  EXPECT_EQ(Table(0), "1:a:1 2:B:77 3:C:77");
}

// A column taken out of one side's select waits for that side's next
// retrieve, which rebuilds only that side's columns: the pairs follow the
// new layout, and the writes of the side use it.
TEST_P(DynSettingsTest, AColumnLeftOutOfTheSelectLeavesTheSideAtItsNextRetrieve) {
  datacmp::AckWindow window;
  m_cmp->SetNotifyWindow(&window);
  ASSERT_EQ(datacmp::RunOnThread(*m_cmp, m_node, window, 0), 0);
  uint32_t flags = 0;
  ASSERT_EQ(m_settings->OnCpExcludeSelect(1, {Item("v")}, true, flags), 0);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !m_cmp->IsRecompareColRunning(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(Side(1).IsPendingRsChange());
  EXPECT_FALSE(Side(0).IsPendingRsChange());
  EXPECT_EQ(Side(1).GetDataObjectColCount(), 3u) << "the layout waits for the retrieve";

  ASSERT_EQ(datacmp::RunOnThread(*m_cmp, m_node, window, 0), 0);
  EXPECT_EQ(window.Count(RETRIEVE::WM_RS_APPLIED), 1u);
  EXPECT_FALSE(Side(1).IsPendingRsChange());
  EXPECT_EQ(Side(1).GetDataObjectColCount(), 2u);
  EXPECT_LT(Col(1, "v"), 0);
  EXPECT_EQ(m_cmp->GetColExcludeSelCount(1), 1);
  EXPECT_EQ(Side(0).GetDataObjectColCount(), 3u) << "the left keeps its columns";
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "v")), -1);
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "n")), Col(1, "n"));
  EXPECT_EQ(m_cmp->GetColX(1, Col(1, "n")), Col(0, "n"));
  // Row 2 differed in v only; row 3 still differs in n.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  ASSERT_TRUE(SyncSide(*m_cmp, 1));
  EXPECT_EQ(Table(1), "1:a:1 2:B:2 3:C:3") << "v is neither read nor written on the right";

  // Back in the select, the column returns at the next retrieve and pairs again.
  ASSERT_EQ(m_settings->OnCpExcludeSelect(1, {Item("v")}, false, flags), 1);
  EXPECT_TRUE(Side(1).IsPendingRsChange());
  ASSERT_EQ(datacmp::RunOnThread(*m_cmp, m_node, window, 0), 0);
  EXPECT_EQ(window.Count(RETRIEVE::WM_RS_APPLIED), 2u);
  EXPECT_EQ(m_cmp->GetColExcludeSelCount(1), 0);
  ASSERT_GE(Col(1, "v"), 0);
  EXPECT_EQ(m_cmp->GetColX(0, Col(0, "v")), Col(1, "v"));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0) << "v is still ignored";
  m_cmp->ClearNotifyWindow();
}

// A side is left with nothing to read once every one of its settings rows
// leaves its column out of the select; the other side is not.
TEST_P(DynSettingsTest, ASideWhoseColumnsAreAllLeftOutOfTheSelectIsExcludedWhole) {
  uint32_t flags = 0;
  EXPECT_FALSE(m_cmp->IsExcludeFromSelectAll(1));
  ASSERT_EQ(m_settings->OnCpExcludeSelect(1, {Item("v"), Item("n")}, true, flags), 0);
  EXPECT_EQ(m_cmp->GetColExcludeSelCount(1), 2);
  EXPECT_FALSE(m_cmp->IsExcludeFromSelectAll(1)) << "k is still read";
  // The command keeps a key column in the select; a settings row stored
  // without the key may leave it out.
  EXPECT_LT(m_settings->OnCpExcludeSelect(1, {Item("k")}, true, flags), 0);
  CS::RowT* k = m_settings->GetRowFromItemID(1, Item("k"));
  k->key_seq_ind = SQL_NULL_DATA;
  k->select_ind = 0, k->select_ind_ind = 2;
  m_cmp->GetDoDyn(1)->UpdateCp(m_cmp->GetResultSetCol(1, "k"), *k);
  EXPECT_EQ(m_cmp->GetColExcludeSelCount(1), 3);
  EXPECT_TRUE(m_cmp->IsExcludeFromSelectAll(1));
  EXPECT_FALSE(m_cmp->IsExcludeFromSelectAll(0));
  // Without column settings nothing is known to be left out.
  m_cmp->SetSettingsCmp(nullptr);
  EXPECT_FALSE(m_cmp->IsExcludeFromSelectAll(1));
  m_cmp->SetSettingsCmp(m_settings.get());
  ASSERT_GE(m_settings->OnCpExcludeSelect(1, {Item("n")}, false, flags), 0);
  EXPECT_EQ(m_cmp->GetColExcludeSelCount(1), 2);
  EXPECT_FALSE(m_cmp->IsExcludeFromSelectAll(1));
}

// A refresh needs column settings and a node whose kind retrieves; a
// retrieve needs column settings that hold columns as well.
TEST_P(DynSettingsTest, RefreshAndRetrieveAreOfferedOnlyWithColumnSettingsOnARetrievableNode) {
  EXPECT_EQ(m_cmp->GetSubjectSettings(), m_settings.get());
  EXPECT_EQ(m_settings->GetSubjectSettings(), nullptr) << "the settings comparison has none of its own";
  EXPECT_FALSE(m_cmp->AllowRefresh()) << "no node";
  EXPECT_FALSE(m_cmp->AllowRetrieve());
  NODE* bookmark = new NODE(NODETYPE::BOOKMARK);
  bookmark->Acquire();
  struct Case {
    const char* what;
    NODE* node;
    bool settings, cleared;
    bool refresh, retrieve;
  } cases[] = {
      {"result-set node", m_node, true, false, true, true},
      {"bookmark", bookmark, true, false, false, false},
      {"no column settings", m_node, false, false, false, false},
      {"column settings without columns", m_node, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_cmp->SetNode(c.node);
    m_cmp->SetSettingsCmp(c.settings ? m_settings.get() : nullptr);
    if (c.cleared) m_settings->ClearComparison(0);
    EXPECT_EQ(m_cmp->AllowRefresh(), c.refresh);
    EXPECT_EQ(m_cmp->AllowRetrieve(), c.retrieve);
  }
  m_cmp->SetNode(nullptr);
  bookmark->Release(0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, DynSettingsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
