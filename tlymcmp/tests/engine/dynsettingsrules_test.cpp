// Which column-settings commands a real data comparison offers for each type
// of column its sides' products describe, and the edits read back from the
// repository by a column settings comparison made again.
#include <future>
#include <thread>

#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "platform/typedmsg.h"
#include "tlymcmp/settings/cmpsettingsmsg.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using CS = COstrelCmpSettings;

namespace {

// Both sides on one server of the parameter's product: k is the key, lo is
// on the left only, ro on the right only, every other column on both.
class DynSettingsRulesTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    if (!SetUpNamingTables(GetParam(), m_table)) return;
    const std::string shared = "k integer, i integer, d decimal(8,2), f " + Double() + ", dt date, ts " +
                               Timestamp() + ", v varchar(20), c char(4), b " + Binary();
    ASSERT_TRUE(m_db[0].Exec("create table " + m_table[0] + " (" + shared + ", lo integer)")) << m_db[0].LastError();
    ASSERT_TRUE(m_db[0].Exec("create table " + m_table[1] + " (" + shared + ", ro varchar(5))")) << m_db[0].LastError();
    for (int s : {0, 1})
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_table[s] +
                               " (k, i, v) values (1, 1, 'a'), (2, 2, " + (s ? "'B'" : "'b'") + ")"));
    DescribeAttachAndCompare(m_table, m_settings, m_window);
  }
  void TearDown() override { DetachAndDrop(m_table, m_settings); }
  std::string Double() const { return GetParam() == tlytest::ServerKind::PostgreSQL ? "double precision" : "double"; }
  // MariaDB gives a first timestamp column a default and an update rule unless it may be NULL.
  std::string Timestamp() const { return GetParam() == tlytest::ServerKind::MariaDB ? "timestamp null" : "timestamp"; }
  std::string Binary() const {
    switch (GetParam()) {
      case tlytest::ServerKind::PostgreSQL: return "bytea";
      case tlytest::ServerKind::MariaDB: return "varbinary(16)";
      default: return "blob";
    }
  }
  uint64_t Item(const char* name) {
    for (int s : {0, 1})
      for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
        const CS::RowT* r = m_settings->GetRowFromItemID(s, i);
        if (r && std::string(r->column_name) == name) return i;
      }
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  // A settings field of the stored row of a result set (1 left, 2 right).
  std::string Stored(int32_t rs, const char* column, const char* field) {
    tlytest::OdbcConn rep;
    if (!rep.Connect(m_rep->ConnString())) return "no repository";
    std::string v = tlytest::Scalar(rep, std::string("select ") + field + " from ostrel_column_cmp where rs_oid = " +
                                             std::to_string(rs) + " and column_name = '" + column + "'");
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }
  CS::RowT* Own(int side, const char* name) { return m_settings->GetRowFromItemID(side, Item(name)); }
  CS::RowT* Other(int side, const char* name) { return m_settings->GetRowFromItemID(side ^ 1, Item(name)); }

  std::string m_table[2];
  SettingsOver m_settings;
  // Records the status the settings commands' messages carry.
  class StatusWindow : public cmptest::NoticeWindow {
   public:
    intptr_t OnMessage(const plt::Message& msg) override {
      if (const auto* a = plt::ArgsOf<CCmpPropertyChangedMsg>(msg)) Note(msg.message, a->status);
      if (const auto* a = plt::ArgsOf<CCmpUpdateSettingChangedMsg>(msg)) Note(msg.message, a->status);
      return NoticeWindow::OnMessage(msg);
    }
    std::vector<std::pair<uint32_t, int32_t>> Statuses() {
      plt::ProcessMessageQueue();
      std::lock_guard g(m_lock);
      return m_statuses;
    }

   private:
    void Note(uint32_t message, int32_t status) {
      std::lock_guard g(m_lock);
      m_statuses.emplace_back(message, status);
    }
    std::mutex m_lock;
    std::vector<std::pair<uint32_t, int32_t>> m_statuses;
  };
  StatusWindow m_window;
};

// Per column of the side's row: whether a tolerance, a parse type or an
// extension may be set, as the settings views ask before offering them.
TEST_P(DynSettingsRulesTest, EachCommandIsOfferedForTheColumnTypesItActsOn) {
  const bool sqlite = GetParam() == tlytest::ServerKind::SQLite;
  struct Case {
    int side;
    const char* column;
    bool tolerance, parse, ext;
  } cases[] = {
      {0, "k", true, false, false},
      {0, "i", true, false, false},
      // The SQLite driver describes a decimal column as text.
      {0, "d", !sqlite, sqlite, sqlite},
      {0, "f", true, false, false},
      {0, "dt", true, false, false},
      {0, "ts", true, false, false},
      {0, "v", false, true, true},
      {0, "c", false, true, true},
      {1, "c", false, true, true},
      {0, "b", false, false, true},
      // Without a partner a column takes neither tolerance nor parse type;
      // an extension it takes by its type alone.
      {0, "lo", false, false, false},
      {1, "ro", false, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.column) + " side " + std::to_string(k.side));
    const CS::RowT* own = Own(k.side, k.column);
    ASSERT_NE(own, nullptr);
    const CS::RowT* other = Other(k.side, k.column);
    bool en = !k.tolerance, check = false, third = false;
    m_settings->OnUpdateCpToleranceEx(k.side, own, other, en, check, third);
    EXPECT_EQ(en, k.tolerance) << own->type_name;
    en = !k.parse;
    m_settings->OnUpdateCpParseTypeEx(k.side, own, other, en, check, third);
    EXPECT_EQ(en, k.parse) << own->type_name;
    en = !k.ext;
    m_settings->OnUpdateSettingsSetExtEx(k.side, own, other, en, check, third);
    EXPECT_EQ(en, k.ext) << own->type_name;
    EXPECT_FALSE(check || third) << "none of them shows a check mark";
    // No extension is set yet: there is none to clear.
    en = true;
    m_settings->OnUpdateClearExtEx(k.side, own, other, en, check, third);
    EXPECT_FALSE(en);
  }

  // A column left out of the select takes a parse type no more, nor an extension.
  uint32_t flags = 0;
  ASSERT_GE(m_settings->OnCpExcludeSelect(0, {Item("v")}, true, flags), 0);
  bool en = true, check = false, third = false;
  m_settings->OnUpdateCpParseTypeEx(0, Own(0, "v"), Other(0, "v"), en, check, third);
  EXPECT_FALSE(en);
  en = true;
  m_settings->OnUpdateSettingsSetExtEx(0, Own(0, "v"), Other(0, "v"), en, check, third);
  EXPECT_FALSE(en);
  ASSERT_GE(m_settings->OnCpExcludeSelect(0, {Item("v")}, false, flags), 0);

  // While another thread holds the data comparison's compare settings (a
  // compare reads them), nothing that changes them is offered.
  std::promise<void> taken, done;
  std::thread holder([&] {
    const bool locked = m_cmp->LockForCpEdit();
    taken.set_value();
    done.get_future().wait();
    if (locked) m_cmp->ReleaseCpEditLock();
  });
  taken.get_future().wait();
  for (const char* name : {"i", "c"}) {
    SCOPED_TRACE(name);
    en = true;
    m_settings->OnUpdateCpToleranceEx(0, Own(0, name), Other(0, name), en, check, third);
    EXPECT_FALSE(en);
    en = true;
    m_settings->OnUpdateCpParseTypeEx(0, Own(0, name), Other(0, name), en, check, third);
    EXPECT_FALSE(en);
    en = true;
    m_settings->OnUpdateSettingsSetExtEx(0, Own(0, name), Other(0, name), en, check, third);
    EXPECT_FALSE(en);
  }
  done.set_value();
  holder.join();
  en = false;
  m_settings->OnUpdateCpToleranceEx(0, Own(0, "i"), Other(0, "i"), en, check, third);
  EXPECT_TRUE(en) << "offered again once the lock is given back";
}

// An update stamp is offered for a column the updates write with an
// initial value, when the pair is not compared or the column has no
// partner; it is stored, and a settings comparison made again reads it.
// Leaving a column out of the updates: a key column only while it alone is
// the key and an exact number; any other column the side's product can write.
TEST_P(DynSettingsRulesTest, ExcludeFromUpdateFollowsTheKeyAndTheTypesTheSideWrites) {
  auto offered = [&](int side, const char* name, bool& check) {
    bool en = false, third = false;
    check = true;
    m_settings->OnUpdateUpExcludeUpdateEx(side, Own(side, name), Other(side, name), en, check, third);
    return en;
  };
  bool check = true;
  // The integer key alone: offered, and shown as written.
  EXPECT_TRUE(offered(0, "k", check));
  EXPECT_FALSE(check);
  EXPECT_TRUE(offered(0, "i", check));
  EXPECT_FALSE(check);
  EXPECT_TRUE(offered(1, "v", check));
  uint32_t flags = 0;
  ASSERT_GE(m_settings->OnUpExcludeUpdate(1, {Item("v")}, true, flags), 0);
  EXPECT_TRUE(offered(1, "v", check));
  EXPECT_TRUE(check) << "left out of the updates";
  ASSERT_GE(m_settings->OnUpExcludeUpdate(1, {Item("v")}, false, flags), 0);
  // The key alone, an integer, may be left out too, and shows so.
  ASSERT_GE(m_settings->OnUpExcludeUpdate(0, {Item("k")}, true, flags), 0);
  EXPECT_TRUE(offered(0, "k", check));
  EXPECT_TRUE(check);
  ASSERT_GE(m_settings->OnUpExcludeUpdate(0, {Item("k")}, false, flags), 0);
  EXPECT_TRUE(offered(0, "i", check)) << "a column outside the key still is";
}

TEST_P(DynSettingsRulesTest, UpdateStampFollowsTheInitialValueAndIsReadBackAfterReopening) {
  auto stamp = [&](CS& settings, int side, const char* name, bool& check) {
    bool en = false, third = false;
    check = false;
    const uint64_t item = Item(name);
    settings.OnUpdateUpStampEx(side, settings.GetRowFromItemID(side, item),
                               settings.GetRowFromItemID(side ^ 1, item), en, check, third);
    return en;
  };
  uint32_t flags = 0;
  bool check = true;
  // A compared pair takes no initial value, and so no stamp.
  EXPECT_FALSE(stamp(*m_settings.get(), 0, "i", check));
  EXPECT_EQ(m_settings->OnUpInitialValue(0, {Item("i")}, "0", flags), -1);
  EXPECT_EQ(m_settings->OnUpStamp(0, {Item("i")}, true, flags), -1);
  // Not compared, it does: the stamp comes on with the value, for the pair.
  ASSERT_GE(m_settings->OnCpIgnore(0, {Item("i")}, true, flags), 0);
  ASSERT_GE(m_settings->OnUpInitialValue(0, {Item("i")}, "0", flags), 0);
  EXPECT_TRUE(stamp(*m_settings.get(), 0, "i", check));
  EXPECT_TRUE(check);
  EXPECT_FALSE(stamp(*m_settings.get(), 1, "i", check)) << "the right column has no initial value";
  EXPECT_GE(m_settings->OnUpStamp(0, {Item("i")}, false, flags), 0);
  EXPECT_EQ(flags & CS::CMD_WRITE_FAILED, 0u);
  EXPECT_TRUE(stamp(*m_settings.get(), 0, "i", check));
  EXPECT_FALSE(check);
  EXPECT_EQ(Stored(1, "i", "stamp_ind"), "0");
  EXPECT_EQ(m_settings->OnUpStamp(0, {Item("i")}, false, flags), -1) << "already off";
  // A column left out of the updates takes no stamp.
  ASSERT_GE(m_settings->OnUpExcludeUpdate(0, {Item("i")}, true, flags), 0);
  EXPECT_FALSE(stamp(*m_settings.get(), 0, "i", check));
  EXPECT_EQ(m_settings->OnUpStamp(0, {Item("i")}, true, flags), -1);
  ASSERT_GE(m_settings->OnUpExcludeUpdate(0, {Item("i")}, false, flags), 0);
  // The key column takes neither.
  EXPECT_EQ(m_settings->OnUpInitialValue(0, {Item("k")}, "0", flags), -1);
  EXPECT_FALSE(stamp(*m_settings.get(), 0, "k", check));
  // A column without partner is not compared: its value comes without the
  // stamp, which may then be switched on.
  ASSERT_GE(m_settings->OnUpInitialValue(0, {Item("lo")}, "7", flags), 0);
  EXPECT_TRUE(stamp(*m_settings.get(), 0, "lo", check));
  EXPECT_FALSE(check);
  EXPECT_GE(m_settings->OnUpStamp(0, {Item("lo")}, true, flags), 0);
  EXPECT_EQ(Stored(1, "lo", "stamp_ind"), "1");
  // A tolerance waits for the next write, which letting go of the rows makes.
  ASSERT_EQ(m_settings->SetTolerance(0, Own(0, "f"), true, 0.25), 0);
  EXPECT_NE(Stored(1, "f", "tolerance").substr(0, 4), "0.25");
  m_settings->OnSetNA();
  EXPECT_EQ(m_settings->GetItemCountBase(), 0u);
  EXPECT_EQ(Stored(1, "f", "tolerance").substr(0, 4), "0.25");

  CS again(&m_cmp->GetSettingsSubject());
  EXPECT_TRUE(again.IsSetNA()) << "not bound yet";
  ASSERT_EQ(again.Set(m_settings.Node(), 0), 0);
  EXPECT_FALSE(again.IsSetNA());
  // Every pair is paired again, the one whose left row alone was edited too.
  ASSERT_EQ(again.GetItemCountBase(), 11u);
  auto row = [&](const char* name) {
    for (uint64_t i = 0; i < again.GetItemCountBase(); ++i)
      if (const CS::RowT* r = again.GetRowFromItemID(0, i); r && std::string(r->column_name) == name) return r;
    return static_cast<const CS::RowT*>(nullptr);
  };
  ASSERT_NE(row("i"), nullptr);
  EXPECT_STREQ(row("i")->initial_value, "0");
  EXPECT_EQ(row("i")->cmp_ind, 0);
  EXPECT_EQ(row("i")->stamp_ind, 0);
  EXPECT_NEAR(row("f")->tolerance, 0.25, 1e-9);
  bool en = false, third = false;
  again.OnUpdateUpStampEx(0, row("lo"), nullptr, en, check, third);
  EXPECT_TRUE(en);
  EXPECT_TRUE(check) << "the stamp switched on is read back";
  again.Set(nullptr, 0);
}

// A command's end tells the data comparison's window what changed and
// with which result.
TEST_P(DynSettingsRulesTest, CommandsTellTheDataComparisonsWindowWhatChanged) {
  uint32_t flags = 0;
  const int32_t rc = m_settings->OnCpSetParseType(0, {Item("v")}, "SQL", flags);
  ASSERT_GE(rc, 0);
  EXPECT_EQ(Stored(1, "v", "parse_type_cd"), "SQL");
  EXPECT_EQ(Stored(2, "v", "parse_type_cd"), "SQL");
  CS::CpParseAsCmd parse(m_settings.get());
  parse.NotifyChanged(rc);
  CS::UpStateCmd up(m_settings.get(), 3);
  EXPECT_EQ(up.GetSide(), 1u) << "a side is 0 or 1";
  up.NotifyChanged(1);
  CS::CpMatchToCmd match(m_settings.get());
  EXPECT_FALSE(match.IsRecompareItem()) << "a join recompares by itself";
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Statuses().size() >= 2; }, std::chrono::seconds(30)));
  EXPECT_EQ(m_window.Statuses(), (std::vector<std::pair<uint32_t, int32_t>>{{CS::WM_CP_CHANGED, rc},
                                                                           {CS::WM_UP_CHANGED, 1}}));
  // Without a data comparison nothing is told.
  CS alone(nullptr);
  CS::CpParseAsCmd lost(&alone);
  lost.NotifyChanged(0);
  plt::ProcessMessageQueue();
  EXPECT_EQ(m_window.Statuses().size(), 2u);
}

// Unmatch-all is offered once a pair joins columns of different names.
TEST_P(DynSettingsRulesTest, UnmatchAllIsOfferedWhilePairedNamesDiffer) {
  auto offered = [&](int side) {
    bool en = false;
    m_settings->OnUpdateCpUnmatchAll(side, en);
    return en;
  };
  auto namesDiffer = [&](int side) {
    return std::make_pair(m_settings->GetColDifCount(side, m_settings->GetColNumColumnName(side)),
                          m_settings->GetColDifCount(side, m_settings->GetColNumColumnNameOther(side)));
  };
  // The data comparison pairs the two columns while they are matched, each way.
  const int64_t lo = m_cmp->GetResultSetCol(0, "lo"), ro = m_cmp->GetResultSetCol(1, "ro");
  ASSERT_GE(lo, 0);
  ASSERT_GE(ro, 0);
  auto paired = [&] { return std::make_pair(m_cmp->GetColX(0, lo), m_cmp->GetColX(1, ro)); };
  EXPECT_EQ(paired(), std::make_pair(int64_t{-1}, int64_t{-1}));
  EXPECT_FALSE(offered(0));
  EXPECT_EQ(namesDiffer(0), std::make_pair(uint64_t{0}, uint64_t{0}));
  ASSERT_GE(m_settings->OnCpMatchTo(0, Item("lo"), Item("ro")), 0);
  EXPECT_EQ(paired(), std::make_pair(ro, lo));
  EXPECT_EQ(Stored(1, "lo", "column_name_other"), "ro");
  EXPECT_EQ(Stored(2, "ro", "column_name_other"), "lo");
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(offered(s));
    EXPECT_EQ(namesDiffer(s), std::make_pair(uint64_t{1}, uint64_t{1}));
  }
  std::vector<int64_t> shown;
  std::vector<uint64_t> items;
  m_settings->GetMatchAllItems(shown, items);
  ASSERT_EQ(items, std::vector<uint64_t>{Item("lo")});
  uint32_t flags = 0;
  ASSERT_GE(m_settings->OnCpUnmatch(0, items, true, flags), 0);
  EXPECT_FALSE(offered(0)) << "the split pair's names no longer count as differing";
  EXPECT_EQ(namesDiffer(0), std::make_pair(uint64_t{0}, uint64_t{0}));
  EXPECT_EQ(Stored(1, "lo", "column_name_other"), "<null>");
  EXPECT_EQ(paired(), std::make_pair(int64_t{-1}, int64_t{-1}));
}

INSTANTIATE_TEST_SUITE_P(Products, DynSettingsRulesTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
