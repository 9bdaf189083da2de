// A data comparison's list columns and header tool tips, derived from a real
// column settings comparison over the comparison's own result sets: shown,
// hidden, excluded and filtered pairs, labels, data columns and alignment,
// and the tool tip lines.
#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using F = tagCmpColFilterOption;
using ColInfoSetRow = tagTDOstrelCmpSettingsBuf;

namespace {

// l and r on SQLite: k the key, v differs in row 2, n and t never, x only on the left.
class DynColInfoTest : public DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenSqlite());
    ASSERT_TRUE(m_db[0].Exec("create table l (k integer, v varchar(20), n integer, x integer, t timestamp)"));
    ASSERT_TRUE(m_db[0].Exec("create table r (k integer, v varchar(20), n integer, t timestamp)"));
    // Row 2 differs only in the case of v ('b' against 'B'). Its t is null on both sides, which
    // has to count as equal: later tests expect t among the pairs without differences.
    ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 'a', 1, 0, '2024-01-01 10:00:00'), (2, 'b', 2, 0, null)"));
    ASSERT_TRUE(m_db[0].Exec("insert into r values (1, 'a', 1, '2024-01-01 10:00:00'), (2, 'B', 2, null)"));
    ASSERT_TRUE(Describe(0, "select * from l", "l", {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select * from r", "r", {{"k", 1}}));
    // The data comparison is retrieved first, so its result sets and difference counts exist when
    // the settings comparison is attached over them.
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    // The settings comparison over the comparison's result sets (1 and 2).
    ASSERT_TRUE(m_settings.Attach(*m_cmp));
    // Five items: the pairs k, v, n and t, and x alone on the left.
    ASSERT_EQ(m_settings->GetItemCountBase(), 5u);
  }
  // Detaching takes the data comparison as an argument, so it comes before the base fixture's own
  // teardown.
  void TearDown() override {
    m_settings.Detach(m_cmp.get());
    DataCmpTest::TearDown();
  }
  // The settings item of a left (or, with none there, right) column.
  uint64_t Item(const char* name) {
    // The loop index doubles as the item ID, from 0 to the base count less one. The left row is
    // tried first, and a side without a row gives null and is skipped. An unknown name throws, so
    // a misspelt column ends the test instead of returning an index that looks valid.
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i)
      for (int s : {0, 1})
        if (const auto* r = m_settings->GetRowFromItemID(s, i); r && std::string(r->column_name) == name) return i;
    throw std::out_of_range(name);
  }
  // Points at the settings comparison's own row, so a test that writes through it changes the
  // settings the next call sees. The result is null where the side has no such column, as for x on
  // the right.
  tagTDOstrelCmpSettingsBuf* SettingsRow(int side, const char* name) {
    return m_settings->GetRowFromItemID(side, Item(name));
  }
  // Column names joined by single spaces in the order returned, so that one string comparison
  // checks both membership and order.
  struct Lists {
    std::string shown, listed, filtered;
    uint32_t filteredCount = 0, hiddenCount = 0;
  };
  // Runs GetColInfo with one filter mask and turns its three lists into names. The shown list is
  // built from the left side's labels, the other two from settings item IDs.
  Lists Columns(uint16_t mask) {
    std::vector<tagColInfo> infos;
    std::vector<uint64_t> listed, out;
    Lists l;
    const uint32_t n = m_cmp->GetColInfo(infos, listed, out, l.filteredCount, l.hiddenCount, F(mask));
    EXPECT_EQ(n, infos.size());
    // The right row is read without a null check because an item lacking a left row must have a
    // right one.
    auto name = [&](uint64_t item) {
      const auto* r = m_settings->GetRowFromItemID(0, item);
      return std::string(r ? r->column_name : m_settings->GetRowFromItemID(1, item)->column_name);
    };
    for (const tagColInfo& i : infos) l.shown += (l.shown.empty() ? "" : " ") + i.m_side[0].m_strLabel;
    for (uint64_t i : listed) l.listed += (l.listed.empty() ? "" : " ") + name(i);
    for (uint64_t i : out) l.filtered += (l.filtered.empty() ? "" : " ") + name(i);
    return l;
  }

  SettingsOver m_settings;
};

TEST_F(DynColInfoTest, ShownPairsCarryTheirSidesLabelsDataColumnsAndAlignment) {
  std::vector<tagColInfo> infos;
  std::vector<uint64_t> listed, out;
  // The counters start at 9 so that the zeros expected below prove the call wrote them.
  uint32_t filtered = 9, hidden = 9;
  ASSERT_EQ(m_cmp->GetColInfo(infos, listed, out, filtered, hidden, F()), 5u);
  EXPECT_EQ(filtered, 0u);
  EXPECT_EQ(hidden, 0u);
  // Indexing the shown columns by settings item ID works only because nothing is filtered or
  // hidden here: all five pairs are returned, in item order. With a pair left out, the positions
  // after it would shift.
  const tagColInfo& v = infos[Item("v")];
  for (int s : {0, 1}) {
    EXPECT_EQ(v.m_side[s].m_strLabel, "v");
    EXPECT_EQ(v.m_side[s].m_nDataCol, Col(s, "v"));
    EXPECT_EQ(v.m_side[s].m_nAlign, 0) << "characters align left";
    EXPECT_EQ(infos[Item("n")].m_side[s].m_nAlign, 1) << "numbers align right";
  }
  // The side that has the column carries the flag that its partner is missing. The side without it
  // gets the place holder and -1 in place of a data column.
  const tagColInfo& x = infos[Item("x")];
  EXPECT_TRUE(x.m_side[0].m_bOtherMissing);
  EXPECT_EQ(x.m_side[1].m_pPlaceHolder, &PlaceHolderType::ForNew);
  EXPECT_EQ(x.m_side[1].m_nDataCol, -1);
}

TEST_F(DynColInfoTest, ColumnCountsOfTheKeyAndTheMatchedPairs) {
  // k, v, n and t are paired; x is only on the left.
  EXPECT_EQ(m_cmp->GetResultSetColMatchedCount(), 4);
  EXPECT_EQ(m_cmp->GetColKeyCount(), 1);
  // The left has five columns and the right four; less the key k, that leaves 4 and 3. The
  // unmatched x is therefore counted on the left.
  EXPECT_EQ(m_cmp->GetColNonKeyCount(0), 4);
  EXPECT_EQ(m_cmp->GetColNonKeyCount(1), 3);
  // Without column settings nothing is matched yet.
  m_cmp->SetSettingsCmp(nullptr);
  // 0xFFFF marks the count as unknown, which keeps it apart from a true count of no matched pairs.
  EXPECT_EQ(m_cmp->GetResultSetColMatchedCount(), 0xFFFF);
  m_cmp->SetSettingsCmp(m_settings.get());
  // Not inline: every row is held, nothing only partly available.
  constexpr uint64_t NONE64 = COstrelCmpBase::NONE64;
  uint64_t available = 0;
  // Keys 1 and 2 are on both sides, so the two rows of each side pair up and count as 2, not 4.
  EXPECT_EQ(m_cmp->GetRowAllEffectiveCount(available), 2u);
  EXPECT_EQ(available, NONE64);
  for (int s : {0, 1}) {
    EXPECT_EQ(m_cmp->GetRowCountExAvail(s), NONE64);
    EXPECT_EQ(m_cmp->GetRowNewEffectiveCountAvail(s), NONE64);
    EXPECT_EQ(m_cmp->GetRowSameDifEffectiveCountAvail(s), NONE64);
  }
  // Before any comparison there are no counted rows at all.
  DataCmp fresh;
  // A comparison that has not run answers NONE64, not 0, so a caller can tell it from one that ran
  // and found no rows.
  EXPECT_EQ(fresh.GetRowAllEffectiveCount(available), NONE64);
  EXPECT_EQ(fresh.GetResultSetColMatchedCount(), 0xFFFF);
}

TEST_F(DynColInfoTest, HiddenExcludedAndFilteredPairs) {
  struct Case {
    const char* what;
    uint16_t mask;
    const char* shown;
    const char* listed;
    const char* filtered;
    uint32_t hidden;
  };
  // n hidden on the right; x, unmatched, out of the select on the left.
  SettingsRow(1, "n")->visible_ind = 0;
  // With this, x drops out of all three lists unless the mask asks for columns out of the select.
  // It is not reported as filtered either.
  SettingsRow(0, "x")->select_ind = 0;
  // Hiding n on one side takes the whole pair out of the shown list, but it is still listed when
  // it passes the filter. With Same, n passes and is listed; with Dif it fails, and is then absent
  // from the filtered list too, unless Hidden1 brings it back into the listed one. The hidden
  // count stays 1 whichever filter is used.
  const Case cases[] = {
      {"every pair", 0, "k v t", "k v n t", "", 1},
      {"differing pairs", F::Dif, "v", "v", "k t", 1},
      {"hidden right columns listed", F::Dif | F::Hidden1, "v", "v n", "k t", 1},
      {"left columns out of the select listed", F::Dif | F::ExclSel0, "v", "v x", "k t", 1},
      {"right columns out of the select: x is out on both sides", F::Same | F::ExclSel1, "k t", "k n x t", "v", 1},
      {"keys", F::Key, "k", "k", "v t", 1},
  };
  for (const Case& c : cases) {
    const Lists l = Columns(c.mask);
    EXPECT_EQ(l.shown, c.shown) << c.what;
    EXPECT_EQ(l.listed, c.listed) << c.what;
    EXPECT_EQ(l.filtered, c.filtered) << c.what;
    EXPECT_EQ(l.hiddenCount, c.hidden) << c.what;
  }
}

TEST_F(DynColInfoTest, HeaderToolTips) {
  std::vector<std::string> lines;
  ASSERT_EQ(m_cmp->GetColToolTip(lines, 0, Item("k"), 1), 2u);
  EXPECT_FALSE(lines[0].empty()) << "the key line first";
  std::string type = lines[1];
  // The type name is compared in upper case, so its spelling may vary in case. The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(type.rfind("INTEGER", 0), 0u) << lines[1];
  ASSERT_EQ(m_cmp->GetColToolTip(lines, 1, Item("v"), 0), 1u) << "no key line for a column out of the key";
  // The overload without a vector returns the text itself, which for a single line must equal that
  // line.
  EXPECT_EQ(m_cmp->GetColToolTip(1, Item("v"), 0), lines[0]);
  EXPECT_EQ(m_cmp->GetColToolTip(lines, 1, Item("x"), 1), 0u) << "no row on that side";
  SettingsRow(0, "v")->select_ind = 0;
  EXPECT_EQ(m_cmp->GetColToolTip(lines, 0, Item("v"), 1), 0u) << "out of the select";
  // select_ind still holds 0 here, but the indicator makes it null. Both a stored 0 and a null
  // leave the column without a tool tip.
  SettingsRow(0, "v")->select_ind_ind = SQL_NULL_DATA;
  EXPECT_EQ(m_cmp->GetColToolTip(lines, 0, Item("v"), 1), 0u) << "select not set";
  m_cmp->SetSettingsCmp(nullptr);
  EXPECT_EQ(m_cmp->GetColToolTip(lines, 0, 0, 1), 0u) << "no settings comparison";
  std::vector<tagColInfo> infos;
  std::vector<uint64_t> listed, out;
  uint32_t filtered = 9, hidden = 9;
  // Without a settings comparison the call still resets both counters, which start at 9, and
  // returns no columns.
  EXPECT_EQ(m_cmp->GetColInfo(infos, listed, out, filtered, hidden, F()), 0u);
  EXPECT_EQ(filtered + hidden, 0u);
}

TEST_F(DynColInfoTest, ColumnCounterToolTipsListThePairsTheyCount) {
  std::vector<tagColPair> cols;
  EXPECT_GT(m_cmp->GetColFilterToolTipCols(cols, F::Dif), 0u);
  std::string text;
  // The return value counts pairs while the text holds one line for each side that has the column,
  // so one differing pair gives two lines.
  EXPECT_EQ(m_cmp->GetColCounterToolTipText(F::Dif, text, 10), 1);
  EXPECT_EQ(text, "v\nv") << "both sides of the differing pair";
  EXPECT_EQ(m_cmp->GetColCounterToolTipText(F::New0, text, 10), 1);
  EXPECT_EQ(text, "x") << "the left side alone";
  // Three pairs have no differences: k, n and t. The limit of 2 applies to pairs, not lines, so
  // two pairs with two names each make four lines and three line breaks.
  EXPECT_EQ(m_cmp->GetColCounterToolTipText(F::Same, text, 2), 2) << "the limit bounds the list";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // The set holds the sides whose names go into the list: both for Same, but not the right for
  // New0.
  for (int s : {0, 1}) EXPECT_TRUE(COstrelCmpDyn::GetColFilterDo(F::Same).contains(s));
  EXPECT_FALSE(COstrelCmpDyn::GetColFilterDo(F::New0).contains(1));
  m_cmp->SetSettingsCmp(nullptr);
  EXPECT_EQ(m_cmp->GetColCounterToolTipText(F::Dif, text, 10), 0) << "no column settings";
  EXPECT_EQ(m_cmp->GetColFilterToolTipCols(cols, F::Dif), 0u);
}

TEST_F(DynColInfoTest, ClearingTheSettingsEmptiesTheSettingsComparisonOnly) {
  const uint64_t rows = m_cmp->GetItemCountBase();
  m_cmp->ClearSettings();
  EXPECT_EQ(m_settings->GetItemCountBase(), 0u);
  EXPECT_EQ(m_cmp->GetItemCountBase(), rows);
  m_cmp->SetSettingsCmp(nullptr);
  // With no settings comparison attached the call has nothing to clear, and the test only needs it
  // to return.
  m_cmp->ClearSettings();
}

TEST_F(DynColInfoTest, TypeNamesAndTheRightTrimToolTip) {
  std::string text;
  auto upper = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return t;
  };
  // One product on both sides: the column's own type, as its DDL writes it.
  EXPECT_EQ(upper(m_cmp->GetTlymatchTypeName(text, 0, static_cast<uint32_t>(Col(0, "k")))).rfind("INT", 0), 0u)
      << text;
  EXPECT_NE(upper(m_cmp->GetTlymatchTypeName(text, 1, static_cast<uint32_t>(Col(1, "v")))).find("CHAR"),
            std::string::npos)
      << text;
  // Column 99 is beyond both tables. The answer must be an empty string and not null, which
  // EXPECT_STREQ tells apart.
  EXPECT_STREQ(m_cmp->GetTlymatchTypeName(text, 0, 99), "") << "no such column";
  const RTRIM& mode = m_cmp->GetEffectivePropertySQLCharRTrimToolTip(0, text);
  EXPECT_FALSE(mode.Is(RTRIM::None));
  EXPECT_NE(text.find(mode.GetLabel()), std::string::npos) << text;
}

TEST_F(DynColInfoTest, APrecisionLineOnlyForACompareMatchedTimestampPair) {
  // A separate connection writes straight to the repository. The rows must be there before Set is
  // called below.
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString()));
  ASSERT_TRUE(rep.Exec("insert into ostrel_comparison (cmprsn_oid, ts_prec_decimals, ts_prec_decimals_inherit) "
                       "values (7, 3, 0)"));
  // The cross reference is stored in both directions, (1, 2) and (2, 1), each naming comparison 7.
  for (auto [a, b] : {std::pair(1, 2), std::pair(2, 1)})
    ASSERT_TRUE(rep.Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
                         std::to_string(a) + ", " + std::to_string(b) + ", 7)"));
  ASSERT_EQ(m_cmp->OnCmprsnChanging(), 0);
  // The node names result sets 1 and 2, the pair tied to comparison 7 above, so that Set picks up
  // that comparison's precision of 3.
  m_settings.Node()->SetRsOid(0, 1);
  m_settings.Node()->SetRsOid(1, 2);
  ASSERT_EQ(m_cmp->Set(m_settings.Node(), 0), 0);
  ASSERT_EQ(m_cmp->GetEffectivePropertyTsPrecDecimals(), 3);
  // The tool tip is built anew on each call, so changes to the settings rows between calls show at
  // once. No lines give an empty string.
  auto last = [&](const char* column) {
    std::vector<std::string> lines;
    m_cmp->GetColToolTip(lines, 0, Item(column), 1);
    return lines.empty() ? std::string() : lines.back();
  };
  EXPECT_EQ(last("t").rfind("Precision 3, ", 0), 0u) << last("t");
  EXPECT_EQ(last("n").find("Precision"), std::string::npos) << "not a timestamp";
  // The value 0 counts only while its indicator is not SQL_NULL_DATA. Further down the indicator
  // is made null with the 0 left in place, and the pair counts as compared again.
  SettingsRow(0, "t")->cmp_ind = 0, SettingsRow(0, "t")->cmp_ind_ind = 2;
  EXPECT_EQ(last("t").find("Precision"), std::string::npos) << "not compared";
  SettingsRow(0, "t")->cmp_ind_ind = SQL_NULL_DATA;
  EXPECT_EQ(last("t").rfind("Precision", 0), 0u) << "compared unless said otherwise";
  // The pair is compared again by now, so only the lost partner name can remove the precision
  // line.
  SettingsRow(0, "t")->column_name_other_ind = SQL_NULL_DATA;
  EXPECT_EQ(last("t").find("Precision"), std::string::npos) << "not matched";
}

TEST_F(DynColInfoTest, SettingsItemsBehindAColumnFilter) {
  struct Case {
    const char* what;
    uint16_t bits;
    int side;
    const char* items;
    size_t dataCols;
    const char* first;
    bool firstOtherMissing;
  };
  // x is only on the left: no right data column, and the right side of its
  // pair shows a place holder for a new column.
  const Case cases[] = {
      {"every pair, left", 0, 0, "k v n x t", 5, "k", false},
      {"every pair, right", 0, 1, "k v n x t", 4, "k", false},
      {"differing pairs", F::Dif, 1, "v", 1, "v", false},
      {"new on the left", F::New0, 0, "x", 1, "x", true},
  };
  for (const Case& c : cases) {
    // The outputs start with stale entries, and missing starts as true, so the checks also show
    // that the call replaces what it is given.
    std::vector<int64_t> indexes{9}, dataCols{9};
    std::vector<uint64_t> ids{9};
    ColInfoSetRow* first = nullptr;
    ColInfoSetRow* firstOther = nullptr;
    bool missing = true;
    const PlaceHolderType* holder = nullptr;
    ASSERT_EQ(m_cmp->GetSettingsColInfo(c.bits, c.side, indexes, ids, dataCols, first, firstOther, missing, holder), 0)
        << c.what;
    std::string names;
    for (uint64_t id : ids) {
      const auto* r = m_settings->GetRowFromItemID(0, id);
      names += (names.empty() ? "" : " ") + std::string(r ? r->column_name : "?");
    }
    EXPECT_EQ(names, c.items) << c.what;
    ASSERT_EQ(indexes.size(), ids.size()) << c.what;
    // The IDs and indexes run in parallel: entry i of one is the list position of entry i of the
    // other. The data columns do not, as x has none on the right and leaves five items with four
    // data columns.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(indexes[i], m_settings->GetItemFromItemID(ids[i])) << c.what;
    ASSERT_EQ(dataCols.size(), c.dataCols) << c.what;
    EXPECT_EQ(dataCols.front(), Col(c.side, c.first)) << c.what;
    ASSERT_NE(first, nullptr) << c.what;
    EXPECT_STREQ(first->column_name, c.first) << c.what;
    EXPECT_EQ(firstOther == nullptr, c.firstOtherMissing) << c.what;
    EXPECT_EQ(missing, c.firstOtherMissing) << c.what;
    // In each case the asked side has the first item's column itself, x included since the left is
    // asked, so no place holder is due.
    EXPECT_EQ(holder, &PlaceHolderType::None) << c.what;
  }
  // Nothing passes: the first-item outputs stay empty.
  std::vector<int64_t> indexes, dataCols;
  std::vector<uint64_t> ids;
  ColInfoSetRow* first = SettingsRow(0, "k");
  ColInfoSetRow* firstOther = first;
  bool missing = true;
  const PlaceHolderType* holder = &PlaceHolderType::ForNew;
  // No column exists only on the right, so New1 passes nothing. That is still a success, 0, unlike
  // the -1 given when the settings cannot be read.
  ASSERT_EQ(m_cmp->GetSettingsColInfo(F::New1, 0, indexes, ids, dataCols, first, firstOther, missing, holder), 0);
  EXPECT_TRUE(ids.empty() && indexes.empty() && dataCols.empty());
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(firstOther, nullptr);
  EXPECT_FALSE(missing);
  EXPECT_EQ(holder, &PlaceHolderType::None);
}

TEST_F(DynColInfoTest, SettingsItemsNeedTheSettingsResultsFree) {
  std::vector<int64_t> indexes, dataCols;
  std::vector<uint64_t> ids;
  ColInfoSetRow* first = nullptr;
  ColInfoSetRow* firstOther = nullptr;
  bool missing = false;
  const PlaceHolderType* holder = nullptr;
  // Another thread holds the settings results: the answer does not wait.
  std::mutex m;
  std::condition_variable cv;
  bool held = false, release = false;
  std::thread holderThread([&] {
    // The results lock is taken before held is set, so once the main thread sees held the results
    // are surely locked. The wait below lets go of m only and keeps the results lock until release
    // is set.
    std::lock_guard results(m_settings->GetResultsLock());
    std::unique_lock l(m);
    held = true;
    cv.notify_all();
    cv.wait(l, [&] { return release; });
  });
  {
    std::unique_lock l(m);
    // The predicate covers a notification sent before this wait began as well as a spurious
    // wake-up.
    cv.wait(l, [&] { return held; });
  }
  EXPECT_EQ(m_cmp->GetSettingsColInfo(0, 0, indexes, ids, dataCols, first, firstOther, missing, holder), -1);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(holder, &PlaceHolderType::None);
  {
    std::lock_guard l(m);
    release = true;
  }
  cv.notify_all();
  // The results lock is freed when the thread's function ends, so the join must come before the
  // call that expects 0.
  holderThread.join();
  EXPECT_EQ(m_cmp->GetSettingsColInfo(0, 0, indexes, ids, dataCols, first, firstOther, missing, holder), 0);
  EXPECT_EQ(ids.size(), 5u);
  m_cmp->SetSettingsCmp(nullptr);
  EXPECT_EQ(m_cmp->GetSettingsColInfo(0, 0, indexes, ids, dataCols, first, firstOther, missing, holder), -1);
  EXPECT_TRUE(ids.empty() && indexes.empty() && dataCols.empty());
  EXPECT_EQ(first, nullptr);
}

TEST_F(DynColInfoTest, TheKeyFilterAloneListsPairsInKeyOrder) {
  // t then k by the settings' key positions, against list order k .. t.
  SettingsRow(0, "k")->key_seq = 2, SettingsRow(0, "k")->key_seq_ind = 2;
  SettingsRow(0, "t")->key_seq = 1, SettingsRow(0, "t")->key_seq_ind = 2;
  std::vector<uint64_t> passing{9}, rejected{9};
  // Same is not the key filter, so the pairs come in list order, k first and t last, although the
  // key positions set above put t first.
  ASSERT_EQ(m_cmp->FilterSettingsDataEx(passing, rejected, F(F::Same), -1), 0);
  ASSERT_EQ(passing.size(), 3u) << "k n t have no differences";
  EXPECT_EQ(passing.front(), Item("k"));
  EXPECT_EQ(passing.back(), Item("t"));
  EXPECT_EQ(rejected, (std::vector<uint64_t>{Item("v"), Item("x")})) << "v differs, x is unmatched";
  // Both pairs pass the key filter once the data comparison keys on them.
  m_cmp->SetSettingsCmp(nullptr);
  // The data comparison now keys on k, then t, while the settings have t at 1 and k at 2. The
  // expected order t, k shows that the settings' positions decide it.
  Row(0, "t").key_seq = 2, Row(0, "t").key_seq_ind = 2;
  Row(1, "t").key_seq = 2, Row(1, "t").key_seq_ind = 2;
  // The new key takes effect only through another retrieval, which runs with the settings
  // detached; they are attached again afterwards, the same order as in SetUp.
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_cmp->SetSettingsCmp(m_settings.get());
  ASSERT_EQ(m_cmp->FilterSettingsDataEx(passing, rejected, F(F::Key), -1), 0);
  EXPECT_EQ(passing, (std::vector<uint64_t>{Item("t"), Item("k")}));
}

}  // namespace
