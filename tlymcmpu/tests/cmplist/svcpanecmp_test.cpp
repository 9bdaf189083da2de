// The column-property service over real comparisons of the sample's
// customers (SampleA against SampleB on SQLite, and PostgreSQL against
// MariaDB), with the repository on SQLite and on PostgreSQL: each command
// changes and stores the settings rows, the data comparison recompares, and
// the comparison's window hears of it by a typed message; the menu states
// and the popup follow the first column; a popup's numbered entries stay
// bound to the columns it was built for; a cell pair goes to a difference
// program as two files, one per side, by argument vector.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/typedmsg.h"
#include "testsupport/msgwait.h"
#include "tlymcmp/settings/cmpsettingsmsg.h"
#include "tlymcmpu/cmplist/settingslistmodel.h"
#include "tlymcmpu/tests/cmplist/panedouble.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"

using namespace samplecmp;
using panetest::PaneDouble;
using panetest::ViewLinkDouble;
using CS = COstrelCmpSettings;

namespace svcpanecmp_test {

// The typed messages of the settings commands, with their status, and the
// recompare ends.
class CmpWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& m) override {
    std::lock_guard g(m_lock);
    if (const auto* a = plt::ArgsOf<CCmpUniqueDifChangedMsg>(m)) m_typed.emplace_back(m.message, a->status);
    if (const auto* a = plt::ArgsOf<CCmpPropertyChangedMsg>(m)) m_typed.emplace_back(m.message, a->status);
    if (const auto* a = plt::ArgsOf<CCmpUpdateSettingChangedMsg>(m)) m_typed.emplace_back(m.message, a->status);
    if (const auto* a = plt::ArgsOf<CCmpColumnsShownChangedMsg>(m)) m_typed.emplace_back(m.message, a->status);
    m_all.push_back(m.message);
    return 0;
  }
  size_t Count(uint32_t message) {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    return size_t(std::count(m_all.begin(), m_all.end(), message));
  }
  std::vector<uint32_t> Typed() {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    std::vector<uint32_t> out;
    for (auto& [m, s] : m_typed) out.push_back(m);
    return out;
  }
  void Clear() {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    m_typed.clear();
  }

 private:
  std::mutex m_lock;
  std::vector<std::pair<uint32_t, int32_t>> m_typed;
  std::vector<uint32_t> m_all;
};

using Param = std::tuple<Pair, tlytest::ServerKind>;

class SvcPaneCmpTest : public SampleCmpTest, public ::testing::WithParamInterface<Param> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return std::get<1>(GetParam()); }
  void TearDown() override {
    m_svc[0].reset();
    m_svc[1].reset();
    if (m_cmp) m_cmp->ClearNotifyWindow();
    SampleCmpTest::TearDown();
  }

  // The customers compared on id, their column settings given to the data
  // comparison by the settings comparison, both sides' panes and services.
  void CompareCustomers() {
    if (std::get<0>(GetParam()) == Pair::Sqlite)
      MakeSqlite("customer");
    else
      MakePgMaria("customer");
    if (HasFatalFailure() || IsSkipped()) return;
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select * from " + m_table[s], m_table[s], {{"id", 1}}));
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    ASSERT_TRUE(m_settings.Attach(*m_cmp));
    for (int s : {0, 1}) {
      std::vector<COstrelCmpDyn::SettingsEntry> entries;
      for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
        CS::RowT* r = m_settings->GetRowFromItemID(s, i);
        if (!r) continue;
        if (std::string(r->column_name) == "id") r->key_seq = 1, r->key_seq_ind = 2;
        entries.emplace_back(i, r);
      }
      m_cmp->SetSettingsRows(s, entries);
    }
    m_cmp->SetNotifyWindow(&m_window);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 2) << "customers 2 and 3 differ";
    for (uint32_t s : {0u, 1u}) {
      m_pane[s] = std::make_unique<PaneDouble>(m_settings.get(), s);
      m_svc[s] = std::make_unique<COstrelSvcPaneCmp>(nullptr, m_pane[s].get());
      m_svc[s]->SetViewLink(&m_link);
    }
    m_pane[0]->m_pOther = m_pane[1].get();
    m_pane[1]->m_pOther = m_pane[0].get();
  }
  // The stored value of a settings column of both result sets' rows, "left/right".
  std::string Stored(const char* column, const char* field, const char* table = "ostrel_column_cmp") {
    tlytest::OdbcConn rep;
    if (!rep.Connect(m_rep->ConnString())) return "no repository";
    std::string out;
    for (int rs : {1, 2}) {
      std::string v = tlytest::Scalar(rep, std::string("select ") + field + " from " + table + " where rs_oid = " +
                                                std::to_string(rs) + " and column_name = '" + column + "'");
      out += (rs == 1 ? "" : "/") + v;
    }
    return out;
  }
  bool WaitRecompares(size_t n) {
    return tlytest::ServeQueueUntil(
        [&] { return m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END) >= n && !m_cmp->IsRecompareColRunning(); },
        std::chrono::seconds(30));
  }
  bool WaitTyped(uint32_t message) {
    return tlytest::ServeQueueUntil(
        [&] {
          auto t = m_window.Typed();
          return std::find(t.begin(), t.end(), message) != t.end();
        },
        std::chrono::seconds(30));
  }
  void Use(uint32_t side, std::vector<std::string> columns) { m_pane[side]->m_vColumns = std::move(columns); }
  int32_t Col(const char* field) { return int32_t(m_settings->GetSettingsDo(0)->GetDataObjectCol(field, false)); }

  CmpWindow m_window;
  ViewLinkDouble m_link;
  std::unique_ptr<PaneDouble> m_pane[2];
  std::unique_ptr<COstrelSvcPaneCmp> m_svc[2];
};

TEST_P(SvcPaneCmpTest, IgnoringEmailLowersTheDifferingRowsByThoseThatDifferedOnlyThere) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"email"});
  EXPECT_EQ(m_svc[0]->OnUpdateCp(cpmenu::ID_IGNORE, -1).m_nCheck, 0);
  ASSERT_EQ(m_svc[0]->OnCpIgnore(), 0);
  ASSERT_TRUE(WaitRecompares(1));
  // Customer 3 differed only in its email; customer 2 still differs in name and city.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(Stored("email", "cmp_ind"), "0/0");
  ASSERT_TRUE(WaitTyped(CCmpPropertyChangedMsg::kId));
  EXPECT_EQ(m_svc[0]->OnUpdateCp(cpmenu::ID_IGNORE, -1).m_nCheck, 1);
  EXPECT_FALSE(m_link.m_vUpdated.empty()) << "the settings view shows the pair again";

  // And back: the toggle takes the first column's mark.
  ASSERT_EQ(m_svc[0]->OnCpIgnore(), 0);
  ASSERT_TRUE(WaitRecompares(2));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  EXPECT_EQ(Stored("email", "cmp_ind"), "1/1");
}

// Ignored columns stay ignored when the sides are compared afresh, and a
// synchronize leaves them alone: customer 3 differed only in its email and
// is the same; customer 2 is written for its city and keeps its own name.
TEST_P(SvcPaneCmpTest, IgnoredColumnsStayIgnoredWhenComparedAfreshAndAreNotWritten) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"name", "email"});
  ASSERT_EQ(m_svc[0]->OnCpIgnore(), 0);
  ASSERT_TRUE(WaitRecompares(1));
  EXPECT_EQ(Stored("name", "cmp_ind"), "0/0");
  EXPECT_EQ(Stored("email", "cmp_ind"), "0/0");
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1) << "only customer 2's city differs";
  const int64_t two = ItemOf(2), three = ItemOf(3);
  ASSERT_GE(two, 0);
  ASSERT_GE(three, 0);
  EXPECT_EQ(m_cmp->GetItemDifCount(uint64_t(three)), 0);
  EXPECT_EQ(m_cmp->GetItemDifCount(uint64_t(two)), 1);
  ASSERT_TRUE(datacmp::SyncSide(*m_cmp, 1));
  const std::string t = m_table[1];
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select city from " + t + " where id = 2"), "Köln");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select name from " + t + " where id = 2"), "Jurgen Muller");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select email from " + t + " where id = 3"), "zoe@example.org");
}

// Each command stores its settings column and tells the window by the
// message of its kind.
TEST_P(SvcPaneCmpTest, CommandsStoreTheirSettingsAndSendTheirMessage) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  struct Case {
    const char* what;
    int32_t command;
    const char* column;
    const char* field;
    const char* stored;
    uint32_t message;
  } cases[] = {
      {"key", cpmenu::ID_KEY_ADD, "name", "key_seq", "2/2", CCmpPropertyChangedMsg::kId},
      {"left trim", cpmenu::ID_LTRIM, "city", "ltrim_ind", "1/", CCmpPropertyChangedMsg::kId},
      {"right trim", cpmenu::ID_RTRIM, "email", "rtrim_ind", "1/", CCmpPropertyChangedMsg::kId},
      {"case", cpmenu::ID_CASE, "name", "case_sensitive_ind", "0/", CCmpPropertyChangedMsg::kId},
      {"parse as SQL", cpmenu::ID_PARSE_SQL, "email", "parse_type_cd", "SQL", CCmpPropertyChangedMsg::kId},
      {"hide", cpmenu::ID_HIDE, "city", "visible_ind", "0/0", CCmpColumnsShownChangedMsg::kId},
      {"count unique", cpmenu::ID_COUNT_UNIQUE, "email", "count_unique_dif_ind", "1", CCmpUniqueDifChangedMsg::kId},
      {"exclude from update", cpmenu::ID_UP_EXCLUDE, "city", "upd_ind", "0", CCmpUpdateSettingChangedMsg::kId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_window.Clear();
    Use(0, {c.column});
    const int32_t rc = m_svc[0]->OnCpCommand(c.command, -1);
    ASSERT_GE(rc, 0);
    ASSERT_TRUE(WaitTyped(c.message));
    const std::string stored = Stored(c.column, c.field);
    EXPECT_EQ(stored.substr(0, std::string(c.stored).size()), c.stored) << stored;
  }
  // Removing the key again takes the mark of the first column.
  Use(0, {"name"});
  EXPECT_EQ(m_svc[0]->OnUpdateCpKey().m_nID, cpmenu::ID_KEY_REMOVE);
  EXPECT_EQ(m_svc[0]->OnUpdateCpKey().m_strText, "Remove name From Key");
  ASSERT_GE(m_svc[0]->OnCpKey(), 0);
  EXPECT_EQ(Stored("name", "key_seq"), "<null>/<null>");
  EXPECT_EQ(m_svc[0]->OnUpdateCpKey().m_strText, "Add name To Key");
}

TEST_P(SvcPaneCmpTest, ASelectionShowsTheIndeterminateMarkAndTheRuleDecidesTheTargets) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"email"});
  ASSERT_EQ(m_svc[0]->OnCpIgnore(), 0);
  ASSERT_TRUE(WaitRecompares(1));
  // email (ignored) first, city (compared) second: the mark may not hold for all.
  Use(0, {"email", "city"});
  EXPECT_EQ(m_svc[0]->OnUpdateCp(cpmenu::ID_IGNORE, -1).m_nCheck, 2);
  Use(0, {"email"});
  EXPECT_EQ(m_svc[0]->OnUpdateCp(cpmenu::ID_IGNORE, -1).m_nCheck, 1);
  // As the settings list asks with the key column text-selected only: the
  // ignore command takes the first column alone.
  Use(0, {"name", "city"});
  m_pane[0]->m_setPropertyCols = {Col("key_seq")};
  EXPECT_EQ(m_svc[0]->OnUpdateCp(cpmenu::ID_IGNORE, Col("cmp_ind")).m_nCheck, 0);
  ASSERT_EQ(m_svc[0]->OnCpCommand(cpmenu::ID_IGNORE, Col("cmp_ind")), 0);
  ASSERT_TRUE(WaitRecompares(2));
  EXPECT_EQ(Stored("name", "cmp_ind"), "0/0");
  EXPECT_EQ(Stored("city", "cmp_ind"), "<none>/<none>") << "not written: not taken";
  // With its own column selected it takes both (email is compared again
  // first, so that both are to be ignored).
  Use(0, {"email", "city"});
  m_pane[0]->m_setPropertyCols.clear();
  size_t before = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
  ASSERT_EQ(m_svc[0]->OnCpIgnore(), 0);
  ASSERT_TRUE(WaitRecompares(before + 1));
  EXPECT_EQ(Stored("email", "cmp_ind"), "1/1");
  m_pane[0]->m_setPropertyCols = {Col("cmp_ind")};
  before = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
  ASSERT_EQ(m_svc[0]->OnCpCommand(cpmenu::ID_IGNORE, Col("cmp_ind")), 0);
  ASSERT_TRUE(WaitRecompares(before + 1));
  EXPECT_EQ(Stored("email", "cmp_ind"), "0/0");
  EXPECT_EQ(Stored("city", "cmp_ind"), "0/0");
}

TEST_P(SvcPaneCmpTest, PopupOfTheSampleAndTheHiddenColumnShownAgain) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"city"});
  ASSERT_GE(m_svc[0]->OnSetHide(), 0);
  Use(0, {"email"});
  tagCpSettingsInfo info;
  m_svc[0]->GetEffectiveItemSettingsInfo(info);
  std::vector<tagCpEntry> entries;
  CpMenuSnapshotPtr snap = m_svc[0]->BuildCpEntries(info, entries);
  ASSERT_TRUE(snap);
  ASSERT_GE(entries.size(), 4u);
  EXPECT_EQ(entries[0].m_strText, "Add email To Key");
  EXPECT_EQ(entries[3].m_strText, "&Unmatch email");
  ASSERT_EQ(snap->m_vHidden.size(), 1u);
  EXPECT_EQ(snap->m_vHidden[0].m_strColumnName, "city");
  // PostgreSQL's side has a column of its own: no partner, so nothing to match all with.
  for (const tagCpEntry& e : entries) EXPECT_NE(e.m_nID, cpmenu::ID_MATCH_ALL);

  m_window.Clear();
  ASSERT_GE(m_svc[0]->OnSetShowCol(*snap, cpmenu::ID_SHOW_FIRST), 0);
  EXPECT_EQ(Stored("city", "visible_ind"), "1/1");
  ASSERT_TRUE(WaitTyped(CCmpColumnsShownChangedMsg::kId));
  EXPECT_EQ(m_pane[0]->m_vFound, std::vector<std::string>{"city"}) << "the list goes to the column shown";
  // An index past the list is ignored.
  EXPECT_EQ(m_svc[0]->OnSetShowCol(*snap, cpmenu::ID_SHOW_FIRST + 1), -1);

  // The settings view is filtered on, and found at, the current column.
  EXPECT_TRUE(m_svc[0]->OnFilterSettingsOnColumnName());
  EXPECT_EQ(m_link.m_vFilters, std::vector<std::string>{"email"});
  EXPECT_EQ(m_svc[0]->OnUpdateFilterSettingsOnColumnName().m_strText, "Filter Settings On email");
  EXPECT_TRUE(m_svc[0]->OnFindInDisplay());
  EXPECT_EQ(m_svc[0]->OnUpdateFindInDisplay().m_strText, "Find email In Settings");
  m_link.m_bActive = true;
  EXPECT_FALSE(m_svc[0]->OnUpdateFindInDisplay().m_bEnable) << "not while the view binds its node";
}

// Every column the settings list can show is a column of the real settings
// data object of either side.
TEST_P(SvcPaneCmpTest, TheSettingsListsColumnsAreTheSettingsDataObjectsColumns) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  ASSERT_EQ(settingslist::AllColumns().size(), 29u);
  for (int s : {0, 1})
    for (const settingslist::tagColumnDef& c : settingslist::AllColumns())
      EXPECT_GE(m_settings->GetSettingsDo(s)->GetDataObjectCol(c.m_szDoCol, false), 0) << c.m_szDoCol << " side " << s;
  // A click on the ignore column toggles the pair through the column command,
  // the settings column being the command's property column.
  Use(0, {"email"});
  m_pane[0]->m_setPropertyCols = {Col("cmp_ind")};
  ASSERT_EQ(m_svc[0]->OnCpCommand(settingslist::ClickCommand("cmp_ind"), Col("cmp_ind")), 0);
  ASSERT_TRUE(WaitRecompares(1));
  EXPECT_EQ(Stored("email", "cmp_ind"), "0/0");
}

// The initial-value editor's text, trimmed, is the pair's initial value.
TEST_P(SvcPaneCmpTest, AnInitialValueIsStoredTrimmed) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"city"});
  // An initial value belongs to a column that is updated and, being
  // matched, not compared.
  CS::RowT* city = m_settings->GetRowFromItemID(0, uint64_t(m_settings->GetItemIDFromColumnName(0, "city")));
  ASSERT_NE(city, nullptr);
  city->upd_ind = 1, city->upd_ind_ind = 2;
  city->cmp_ind = 0, city->cmp_ind_ind = 2;
  const std::pair<const char*, const char*> cases[] = {
      {"  Paris \t", "Paris"}, {"it's; --", "it's; --"}, {"Köln", "Köln"}};
  for (auto& [typed, stored] : cases) {
    const std::string v = settingslist::TrimEdit(typed);
    ASSERT_GE(m_svc[0]->OnUpInitialValue(v.c_str(), Col("initial_value")), 0) << typed;
    EXPECT_EQ(Stored("city", "initial_value").substr(0, std::strlen(stored) + 1), std::string(stored) + "/") << typed;
  }
  EXPECT_EQ(settingslist::TrimEdit(" \t "), "");
}

// A content type names what a cell file is opened as: never a program.
TEST_P(SvcPaneCmpTest, ContentTypesAreStoredButNeverAProgramsType) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  Use(0, {"email"});
  const std::pair<const char*, bool> cases[] = {{"exe", false},  {".sh", false}, {"Desktop", false},
                                                {"py", false},   {"xml", true},  {"txt", true}};
  for (auto& [ext, stored] : cases) {
    SCOPED_TRACE(ext);
    const int32_t rc = m_svc[0]->OnSetExt(ext);
    EXPECT_EQ(rc >= 0, stored);
    // The content type is the column's own, on its side only.
    if (stored) EXPECT_EQ(Stored("email", "ext", "ostrel_column").substr(0, std::strlen(ext) + 1), std::string(ext) + "/");
  }
  EXPECT_GE(m_svc[0]->OnSettingsClearExt(), 0);
  EXPECT_EQ(Stored("email", "ext", "ostrel_column").substr(0, 7), "<null>/");
  // Edited: asked with the column's caption; a cancelled question changes nothing.
  std::string asked;
  auto answer = [&](const char* with, bool ok) {
    return [&asked, with, ok](const std::string& caption, const std::vector<std::string>&, std::string& value) {
      asked = caption;
      value = with;
      return ok;
    };
  };
  EXPECT_EQ(m_svc[0]->OnSettingsEditExt(answer("json", false)), -1);
  EXPECT_EQ(asked, "email content type");
  EXPECT_EQ(Stored("email", "ext", "ostrel_column").substr(0, 7), "<null>/");
  EXPECT_GE(m_svc[0]->OnSettingsEditExt(answer("json", true)), 0);
  EXPECT_EQ(Stored("email", "ext", "ostrel_column").substr(0, 5), "json/");
  EXPECT_EQ(m_svc[0]->OnSettingsEditExt(answer("bat", true)), -1) << "a program's type is refused here too";
  Use(0, {"email", "city"});
  EXPECT_GE(m_svc[0]->OnSettingsEditExt(answer("xml", true)), 0);
  EXPECT_EQ(asked, "Selection content type");
  EXPECT_EQ(Stored("city", "ext", "ostrel_column").substr(0, 4), "xml/");
}

// A resized column keeps its width in average character widths: stored in
// the settings row, written to the repository and read back by the next
// settings comparison of the same result sets.
TEST_P(SvcPaneCmpTest, AResizedWidthIsStoredInCharactersAndComesBackOnReopening) {
  ASSERT_NO_FATAL_FAILURE(CompareCustomers());
  if (IsSkipped()) return;
  const double ppc = 7.25;
  const int32_t pad = 9;
  const double chars = cmplist::PixelsToWidth(154, pad, ppc);
  EXPECT_DOUBLE_EQ(chars, 145 / 7.25);
  const int64_t item = m_settings->GetItemIDFromColumnName(0, "name");
  ASSERT_GE(item, 0);
  const int64_t row = m_settings->GetRowIDFromItemID(0, uint64_t(item));
  m_settings->GetSettingsDo(0)->OnColumnResize(row, chars);
  ASSERT_GE(m_settings->Update(), 0);
  EXPECT_EQ(Stored("name", "display_width").substr(0, 2), "20");
  // The next comparison of these result sets reads it back.
  COstrelCmpSettings again(&m_cmp->GetSettingsSubject());
  ASSERT_EQ(again.Set(m_settings.Node(), 0), 0);
  const int64_t item2 = again.GetItemIDFromColumnName(0, "name");
  ASSERT_GE(item2, 0);
  const CS::RowT* mine = again.GetRowFromItemID(0, uint64_t(item2));
  const CS::RowT* other = again.GetRowFromItemID(1, uint64_t(item2));
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(mine, other), chars);
  EXPECT_EQ(cmplist::WidthToPixels(cmplist::StoredDisplayWidth(mine, other), ppc, pad), 154);
  // The other side's row was not resized: it has no width of its own, and
  // the column shows the stored one.
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(other, mine), chars);
  again.Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SvcPaneCmpTest,
                         ::testing::Combine(::testing::Values(Pair::Sqlite, Pair::PgMaria),
                                            ::testing::Values(tlytest::ServerKind::SQLite,
                                                              tlytest::ServerKind::PostgreSQL)),
                         [](const ::testing::TestParamInfo<Param>& i) {
                           return std::string(PairName(std::get<0>(i.param))) + "_repository_" +
                                  (std::get<1>(i.param) == tlytest::ServerKind::SQLite ? "SQLite" : "PostgreSQL");
                         });

// ---- matching: the popup's own columns -------------------------------------------------------------

// l (k, x, p) against r (k, y, q): x and p have no partner on the right, y and q none on the left.
class MatchBindingTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenSqlite());
    MakeDescribed("k integer, x integer, p integer", "k integer, y integer, q integer", "(1, 1, 1)", "(1, 1, 2)",
                  {{"k", 1}});
    ASSERT_EQ(m_cmp->SetUpSides(), 0);
    ASSERT_TRUE(m_settings.Attach(*m_cmp));
    for (uint32_t s : {0u, 1u}) {
      m_pane[s] = std::make_unique<PaneDouble>(m_settings.get(), s);
      m_svc[s] = std::make_unique<COstrelSvcPaneCmp>(nullptr, m_pane[s].get());
      m_svc[s]->SetViewLink(&m_link);
    }
  }
  void TearDown() override {
    m_svc[0].reset();
    m_svc[1].reset();
    m_settings.Detach(m_cmp.get());
    DataCmpTest::TearDown();
  }
  std::string Pairs() {
    std::string out;
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
      if (!out.empty()) out += " ";
      for (int s : {0, 1}) {
        const CS::RowT* r = m_settings->GetRowFromItemID(s, i);
        out += (s ? "/" : "") + std::string(r ? r->column_name : "-");
      }
    }
    return out;
  }
  CpMenuSnapshotPtr Build(uint32_t side, const char* current) {
    m_pane[side]->m_vColumns = {current};
    tagCpSettingsInfo info;
    m_svc[side]->GetEffectiveItemSettingsInfo(info);
    std::vector<tagCpEntry> entries;
    return m_svc[side]->BuildCpEntries(info, entries);
  }
  datacmp::SettingsOver m_settings;
  ViewLinkDouble m_link;
  std::unique_ptr<PaneDouble> m_pane[2];
  std::unique_ptr<COstrelSvcPaneCmp> m_svc[2];
};

TEST_F(MatchBindingTest, AChosenMatchIsTheOneOfThePopupItCameFrom) {
  const CpMenuSnapshotPtr left = Build(0, "x");
  ASSERT_EQ(left->m_vMatch.size(), 2u);
  EXPECT_EQ(left->m_vMatch[0].m_strColumnName, "y");
  EXPECT_EQ(left->m_vMatch[1].m_strColumnName, "q");
  // The other pane's popup opens in between, for another column.
  const CpMenuSnapshotPtr right = Build(1, "q");
  ASSERT_EQ(right->m_vMatch.size(), 2u);
  EXPECT_EQ(right->m_vMatch[1].m_strColumnName, "p");
  // Choosing the left popup's second entry matches x with q, as that popup showed.
  ASSERT_GE(m_svc[0]->OnCpMatchToItem(*left, cpmenu::ID_MATCH_FIRST + 1), 0);
  const std::string pairs = Pairs();
  EXPECT_NE(pairs.find("x/q"), std::string::npos) << pairs;
  EXPECT_EQ(pairs.find("p/q"), std::string::npos) << pairs;
  ASSERT_FALSE(m_link.m_vMatch.empty());
  EXPECT_EQ(m_link.m_vMatch.back().substr(0, 2), "0:");
  // The stale popup cannot match its column twice; an index past its list is ignored.
  EXPECT_EQ(m_svc[0]->OnCpMatchToItem(*left, cpmenu::ID_MATCH_FIRST), -1);
  EXPECT_EQ(m_svc[1]->OnCpMatchToItem(*right, cpmenu::ID_MATCH_FIRST + 5), -1);
}

// ---- the difference program ----------------------------------------------------------------------

class DiffAppTest : public MatchBindingTest {
 protected:
  void SetUp() override {
    MatchBindingTest::SetUp();
    if (HasFatalFailure()) return;
    m_record = std::string(::testing::TempDir()) + "diffapp-" + std::to_string(::getpid()) + ".rec";
    std::remove(m_record.c_str());
    ::setenv("TLY_ARGV_RECORD", m_record.c_str(), 1);
    for (uint32_t s : {0u, 1u}) {
      m_pane[s]->m_pOther = m_pane[1 - s].get();
      m_pane[s]->m_nRow = 0, m_pane[s]->m_nCol = 0;
      m_pane[s]->m_strLabel = "note";
    }
    m_pane[0]->m_cells[0] = "left; $(rm -rf /) \"quoted\"";
    m_pane[1]->m_cells[0] = "right value";
  }
  void TearDown() override {
    COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp0, OPTIONGROUP_DiffApp::PATH, std::string());
    ::unsetenv("TLY_ARGV_RECORD");
    std::remove(m_record.c_str());
    MatchBindingTest::TearDown();
  }
  std::string Record() {
    std::ifstream in(m_record);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string m_record;
};

TEST_F(DiffAppTest, TheProgramGetsOneFilePerSideByArgumentVector) {
  // Not set up: the entry says so and nothing starts.
  EXPECT_EQ(m_svc[0]->OnUpdateFileOpenItemWithDiffApp0().m_strText, "Diff App (not set up)\tCtrl+K, Ctrl+E");
  EXPECT_FALSE(m_svc[0]->OnUpdateFileOpenItemWithDiffApp0().m_bEnable);
  EXPECT_EQ(m_svc[0]->OnFileOpenItemWithDiffApp0(), -1);
  COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp0, OPTIONGROUP_DiffApp::PATH, std::string("/no/such/diff"));
  EXPECT_EQ(m_svc[0]->OnUpdateFileOpenItemWithDiffApp0().m_strText, "Diff App (invalid)\tCtrl+K, Ctrl+E");
  EXPECT_EQ(m_svc[0]->OnFileOpenItemWithDiffApp0(), -1);

  COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp0, OPTIONGROUP_DiffApp::PATH, std::string(TLY_ARGVRECORDER));
  EXPECT_TRUE(m_svc[1]->OnUpdateFileOpenItemWithDiffApp0().m_bEnable);
  // Started from side 1's pane: side 0's file still comes first.
  ASSERT_EQ(m_svc[1]->OnFileOpenItemWithDiffApp0(), 1);
  // The program runs on its own: its record is looked for every few milliseconds.
  struct stat st {};
  auto written = [&] { return ::stat(m_record.c_str(), &st) == 0; };
  for (int i = 0; i < 3000 && !written(); ++i) tlytest::ServeQueueUntil(written, std::chrono::milliseconds(10));
  ASSERT_TRUE(written());
  const std::string rec = Record();
  std::istringstream lines(rec);
  std::vector<std::string> l;
  for (std::string line; std::getline(lines, line);) l.push_back(line);
  ASSERT_EQ(l.size(), 5u) << rec;
  EXPECT_EQ(l[0], "argc 3");
  // Both sides' files, named by their side since the labels are the same.
  const std::string folder = IPaneOstrel::GetCellFileFolder();
  EXPECT_EQ(l[1].rfind("arg " + folder + "/note-1-1", 0), 0u) << l[1];
  EXPECT_EQ(l[3].rfind("arg " + folder + "/note-2-1", 0), 0u) << l[3];
  EXPECT_NE(l[2].find("left; $(rm -rf /) \"quoted\""), std::string::npos) << l[2];
  EXPECT_NE(l[4].find("right value"), std::string::npos) << l[4];
}

}  // namespace svcpanecmp_test
