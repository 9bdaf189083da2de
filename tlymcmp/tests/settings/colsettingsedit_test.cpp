// The user's edits of column pairs and the lookups the views make: each edit
// changes the settings rows, tells the data comparison (a recording double
// here) and is read back from the repository.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tlymcmp/tests/settings/colsettingsfixture.h"

namespace {

using colsettest::ColSettingsTest;
using EditRow = tagTDOstrelCmpSettingsBuf;
using CS = COstrelCmpSettings;

// Each test here checks an edit in up to three places: the settings rows held in memory, the
// requests the double recorded, and the rows read back over a second connection. The suite runs
// once per server kind, so the expected stored texts have to hold for every kind.
class ColSettingsEditTest : public ColSettingsTest {
 protected:
  // id and name pair on both sides; code is left only, code2 right only.
  CS& BindPairs() {
    // The column types matter to the tests. The integer id takes no trim, the varchar name does,
    // and name also counts as a character column when it joins the key. The differing names code
    // and code2 leave one column without partner on each side.
    Data("create table l (id integer, name varchar(20), code char(4), amount decimal(8,2))");
    Data("create table r (id integer, name varchar(20), code2 char(4), amount decimal(8,2))");
    CS& c = Bind("select id, name, code, amount from l", "select id, name, code2, amount from r");
    // This order is what later tests build on: five items numbered from 0, with the right-only
    // code2 (item 2) ahead of the left-only code (item 3), so amount is item 4.
    EXPECT_EQ(Pairs(c), "id/id name/name -/code2 code/- amount/amount");
    // The window is attached only after Bind, so its count of end notices starts at zero for the
    // test's own commands. Clearing the records does the same for whatever binding asked of the
    // double.
    c.SetNotifyWindow(&m_wnd);
    m_subject.ClearRecords();
    return c;
  }
  void TearDown() override {
    // The comparisons must let go of m_wnd before the base class unbinds and destroys them,
    // otherwise that teardown could still send notices to the test's window.
    for (auto& c : m_cmp)
      if (c) c->ClearNotifyWindow();
    ColSettingsTest::TearDown();
  }
  // Reads through the fixture's own connection, so it sees what was written and not what the
  // comparison holds in memory. Here rs is 1 for side 0 and 2 for side 1, and an SQL null comes
  // back as "<null>". The names go into the statement unescaped, so pass plain identifiers only.
  std::string Stored(int32_t rs, const char* column, const char* field) {
    return Value(std::string("select ") + field + " from ostrel_column_cmp where rs_oid = " + std::to_string(rs) +
                 " and column_name = '" + column + "'");
  }
  // Searches side 0 only, so a right-only column such as code2 cannot be found this way. The
  // result numbers the pair and is valid for either side. A miss is reported but does not stop the
  // test, and -1 then becomes a huge unsigned number. Look the item up again after the list has
  // been reordered.
  uint64_t Item(const CS& c, const char* name) {
    const int64_t i = c.GetItemIDFromColumnName(0, name);
    EXPECT_GE(i, 0) << name;
    return static_cast<uint64_t>(i);
  }
  cmptest::NoticeWindow m_wnd;
  uint32_t m_flags = 0;
};

// Every case runs its command three times on the name pair: switch on, switch on again, switch
// off. The last run restores the default, which lets the cases share one bound comparison.
TEST_P(ColSettingsEditTest, CompareFlagEditsChangeTheRowsAndAreWritten) {
  struct Case {
    const char* what;
    std::function<int32_t(CS&, const CS::ItemIDs&, bool, uint32_t&)> run;
    const char* field;
    const char* stored;  // own row's value after the edit with true
    // True where one edit must set the field on both rows of the pair, as ignore and hide do. With
    // false the edit belongs to the own row, and the partner's row must not show the new value.
    bool bothRows;
  } cases[] = {
      {"ignore", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpIgnore(0, i, v, f); }, "cmp_ind",
       "0", true},
      {"case", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpCaseInsensitive(0, i, v, f); },
       "case_sensitive_ind", "0", false},
      {"ltrim", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpLeftTrim(0, i, v, f); },
       "ltrim_ind", "1", false},
      {"rtrim", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpRightTrim(0, i, v, f); },
       "rtrim_ind", "1", false},
      {"nill", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpNillIsNull(0, i, v, f); },
       "nill_is_null_ind", "1", false},
      {"zero", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnCpZeroIsNull(0, i, v, f); },
       "zero_is_null_ind", "1", false},
      {"hide", [](CS& c, const CS::ItemIDs& i, bool v, uint32_t& f) { return c.OnSetHide(0, i, v, f); },
       "visible_ind", "0", true},
  };
  CS& c = BindPairs();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Undo earlier cases' rows so every case starts from the defaults.
    const uint64_t name = Item(c, "name");
    m_subject.ClearRecords();
    // Notices are counted relative to this value because the window keeps counting through all the
    // cases.
    const size_t ended = m_wnd.Count(CS::WM_SETTINGS_COMMAND_END);
    // A start value other than 0 makes the check below meaningful: the command itself has to reset
    // the flags.
    uint32_t flags = 99;
    // The commands answer 0 when a recompare was started, 1 when the edit was applied at once and
    // -1 when nothing was applied. The 0 expected for the compare edits is the double's m_nApply
    // passed on.
    const int32_t rc = k.run(c, {name}, true, flags);
    EXPECT_EQ(flags, 0u);
    // Display edits apply at once; compare edits start the double's recompare.
    EXPECT_EQ(rc, std::string(k.what) == "hide" ? 1 : 0) << AllMessages();
    EXPECT_EQ(m_wnd.Count(CS::WM_SETTINGS_COMMAND_END), ended + 1);
    EXPECT_EQ(Stored(1, "name", k.field), k.stored) << AllMessages();
    if (k.bothRows)
      EXPECT_EQ(Stored(2, "name", k.field), k.stored);
    else
      EXPECT_NE(Stored(2, "name", k.field), k.stored);
    if (std::string(k.what) != "hide") {
      ASSERT_EQ(m_subject.m_applied.size(), 1u);
      // Mode 0 is what an edit of a whole pair passes. The unmatch test below shows mode 2 for the
      // separated halves.
      EXPECT_EQ(m_subject.m_applied[0], std::make_pair(name, 0));
    }
    // The same edit again changes nothing.
    m_subject.ClearRecords();
    // The row already holds the value, so nothing is applied and the data comparison is not asked.
    // The command has still run, which is why the end notice is expected a second time.
    EXPECT_EQ(k.run(c, {name}, true, flags), -1);
    EXPECT_TRUE(m_subject.m_applied.empty());
    EXPECT_EQ(m_wnd.Count(CS::WM_SETTINGS_COMMAND_END), ended + 2);
    // And back.
    EXPECT_EQ(k.run(c, {name}, false, flags), std::string(k.what) == "hide" ? 1 : 0);
  }
  // Seven cases with three runs each have passed by now, including those that changed nothing. One
  // path that kept its lock would leave the counter above 0.
  EXPECT_EQ(m_subject.m_nCpLocks, 0) << "every lock was given back";
}

TEST_P(ColSettingsEditTest, AHiddenPairIsShownAgainAlone) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  // Both pairs are hidden by one command, so showing name again must pick out its own rows and not
  // undo the whole earlier edit.
  ASSERT_EQ(c.OnSetHide(0, {Item(c, "name"), Item(c, "id")}, true, flags), 1) << AllMessages();
  EXPECT_EQ(c.OnClearHide(0, Item(c, "name")), 1) << AllMessages();
  EXPECT_EQ(Find(c, 0, "name")->visible_ind, 1);
  EXPECT_EQ(Find(c, 0, "id")->visible_ind, 0) << "the other pair stays hidden";
  EXPECT_EQ(Stored(1, "id", "visible_ind"), "0");
  EXPECT_EQ(c.OnClearHide(0, Item(c, "name")), -1) << "already shown";
}

TEST_P(ColSettingsEditTest, PredicatesSkipPairsTheEditDoesNotFit) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  // A number column takes no trim, a single column no ignore.
  EXPECT_EQ(c.OnCpLeftTrim(0, {Item(c, "id")}, true, flags), -1);
  // code has no partner on the right, and ignoring needs a pair to leave out of the comparison.
  EXPECT_EQ(c.OnCpIgnore(0, {Item(c, "code")}, true, flags), -1);
  // One list mixes a pair that does not fit with one that does. The skipped id must not turn the
  // result into -1, so 0 comes from name alone.
  EXPECT_EQ(c.OnCpLeftTrim(0, {Item(c, "id"), Item(c, "name")}, true, flags), 0) << "the fitting pair still applies";
  EXPECT_EQ(Stored(1, "name", "ltrim_ind"), "1");
  // A settings row is stored only once something in it has changed. A count of 0 therefore shows
  // that neither side of id was touched by the two trim commands.
  EXPECT_EQ(StoredCount("column_name = 'id'"), "0") << "a skipped pair is not written";
}

TEST_P(ColSettingsEditTest, BusyLockEmptyListAndFailedApply) {
  CS& c = BindPairs();
  uint32_t flags = 7;
  // A comparison holds the compare-settings lock: nothing happens.
  m_subject.m_bCpBusy = true;
  EXPECT_EQ(c.OnCpIgnore(0, {Item(c, "name")}, true, flags), -1);
  // The flags started at 7, so a refused command must clear them too. A caller can then read them
  // without looking at the return value first.
  EXPECT_EQ(flags, 0u);
  // Update settings take a different lock, LockForUpEdit, which the double refuses on the same
  // busy flag.
  EXPECT_EQ(c.OnUpExcludeUpdate(0, {Item(c, "name")}, true, flags), -1);
  // A refused lock stops the command before it begins, so there is no end notice. The empty list
  // further down does get one, because that command takes its lock and runs.
  EXPECT_EQ(m_wnd.Count(CS::WM_SETTINGS_COMMAND_END), 0u);
  EXPECT_EQ(Find(c, 0, "name")->cmp_ind, 1);
  m_subject.m_bCpBusy = false;
  // An empty list ends the command and changes nothing.
  EXPECT_EQ(c.OnCpIgnore(0, {}, true, flags), -1);
  EXPECT_EQ(m_wnd.Count(CS::WM_SETTINGS_COMMAND_END), 1u);
  // The data comparison cannot apply: the rows keep the change and are
  // written, but the item counts as neither started nor applied.
  m_subject.m_nApply = -1;
  // The return value speaks for the data comparison only. Here -1 does not mean that the rows are
  // unchanged, as it does for a repeated edit.
  EXPECT_EQ(c.OnCpIgnore(0, {Item(c, "name")}, true, flags), -1);
  // The partner's row is checked because ignore writes both sides, and a failed apply must not
  // leave the pair half written.
  EXPECT_EQ(Stored(2, "name", "cmp_ind"), "0");
}

TEST_P(ColSettingsEditTest, FailedWriteIsReportedInTheFlags) {
  CS& c = BindPairs();
  // Another session stores the row the command's insert collides with.
  Store(1, "name", 2);
  uint32_t flags = 0;
  // The result is still 0, since the rows changed in memory and the recompare was started. A
  // caller learns of the failed write from the flags alone.
  EXPECT_EQ(c.OnCpLeftTrim(0, {Item(c, "name")}, true, flags), 0);
  EXPECT_EQ(flags, CS::CMD_WRITE_FAILED);
  EXPECT_FALSE(Errors().empty()) << "the write reported its failure";
  // With the colliding row gone, the pending insert can go through. No further edit is made before
  // Update, so what it writes can only be the change kept from the failed command.
  Repo("delete from ostrel_column_cmp");
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  EXPECT_EQ(Stored(1, "name", "ltrim_ind"), "1") << "the rows stayed marked for the next write";
}

TEST_P(ColSettingsEditTest, ExcludingFromSelectStopsComparingThePair) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  // Excluding is an edit of one side: select_ind changes on the own row. The comparison needs both
  // values, so cmp_ind drops to 0 on both rows.
  EXPECT_EQ(c.OnCpExcludeSelect(0, {Item(c, "name")}, true, flags), 0);
  EXPECT_EQ(flags, CS::CMD_SELECT_CHANGED);
  EXPECT_EQ(Stored(1, "name", "select_ind"), "0");
  for (int32_t rs : {1, 2}) EXPECT_EQ(Stored(rs, "name", "cmp_ind"), "0");
  // The left side now shows the excluded place holder.
  EditRow *own, *other;
  bool missing;
  const PlaceHolderType* ph;
  // own, other, missing and ph are pure outputs and hold nothing usable before this call.
  c.GetItemInfo(0, Item(c, "name"), own, other, missing, ph);
  EXPECT_EQ(ph, &PlaceHolderType::ForExcludeSel);
  // The right column is still in its select, so the same item shows no place holder when it is
  // looked at from side 1.
  c.GetItemInfo(1, Item(c, "name"), own, other, missing, ph);
  EXPECT_EQ(ph, &PlaceHolderType::None);
}

TEST_P(ColSettingsEditTest, KeysAreAddedAtTheEndAndRemovedWithoutGaps) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  // The name pair is excluded and not compared: adding it to the key brings it back.
  ASSERT_EQ(c.OnCpExcludeSelect(0, {Item(c, "name")}, true, flags), 0);
  m_subject.ClearRecords();
  EXPECT_EQ(c.OnCpKey(0, {Item(c, "id")}, true, flags), 0);
  // An integer joins the key, so neither the character flag nor the select flag is raised. Name
  // raises both in the next step, because it is text and has to return to the select.
  EXPECT_EQ(flags, CS::CMD_KEY_CHANGED);
  EXPECT_EQ(c.OnCpKey(0, {Item(c, "name")}, true, flags), 0);
  EXPECT_EQ(flags, CS::CMD_KEY_CHANGED | CS::CMD_CHAR_KEY_ADDED | CS::CMD_SELECT_CHANGED);
  EXPECT_EQ(c.OnCpKey(0, {Item(c, "amount")}, true, flags), 0);
  ASSERT_EQ(m_subject.Posted(CS::WM_CP_KEY_CHANGED), 3u);
  // The second field of the message is 1 when a column was added and 0 when one was removed. The
  // third is 1 only when the added columns include a character column.
  EXPECT_EQ(m_subject.m_posted[0], std::make_tuple(CS::WM_CP_KEY_CHANGED, uintptr_t{1}, intptr_t{0}));
  EXPECT_EQ(m_subject.m_posted[1], std::make_tuple(CS::WM_CP_KEY_CHANGED, uintptr_t{1}, intptr_t{1}))
      << "a character column took part";
  for (int32_t rs : {1, 2}) {
    // Positions follow the order of the three commands: id is 1, name 2 and amount 3. Both rows of
    // a pair must carry the same number.
    EXPECT_EQ(Stored(rs, "name", "key_seq"), "2");
    EXPECT_EQ(Stored(rs, "name", "cmp_ind"), "1");
    EXPECT_EQ(Stored(rs, "amount", "key_seq"), "3");
  }
  EXPECT_EQ(Stored(1, "name", "select_ind"), "1");
  // A second add of a keyed pair changes nothing.
  EXPECT_EQ(c.OnCpKey(0, {Item(c, "id")}, true, flags), -1);
  // Removing key 2 moves key 3 down on both sides.
  m_subject.ClearRecords();
  // The removal is issued from side 1 although the adds came from side 0. The item stands for the
  // pair, so the outcome may not depend on the side.
  EXPECT_EQ(c.OnCpKey(1, {Item(c, "name")}, false, flags), 0);
  EXPECT_EQ(flags, CS::CMD_KEY_CHANGED);
  // Name is a character column, yet the third field is 0, because it reports only added ones.
  EXPECT_EQ(m_subject.m_posted.back(), std::make_tuple(CS::WM_CP_KEY_CHANGED, uintptr_t{0}, intptr_t{0}));
  for (int32_t rs : {1, 2}) {
    EXPECT_EQ(Stored(rs, "name", "key_seq"), "<null>");
    // Amount moves from 3 to 2 to close the gap, while id, ahead of the removed column, keeps 1.
    EXPECT_EQ(Stored(rs, "amount", "key_seq"), "2");
    EXPECT_EQ(Stored(rs, "id", "key_seq"), "1");
  }
}

TEST_P(ColSettingsEditTest, UnmatchSplitsThePairAndReordersOnce) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  const uint64_t name = Item(c, "name");
  EXPECT_EQ(c.OnCpUnmatch(0, {name}, true, flags), 0);
  EXPECT_EQ(flags, CS::CMD_RECOMPARE_STARTED);
  // The name pair has become two items, so the list grows from five to six and every item after
  // the first may have moved. Item ids taken before the split are out of date from here on.
  EXPECT_EQ(Pairs(c), "id/id -/name -/code2 name/- code/- amount/amount") << "reordered once after the list";
  // The split pair was applied first as a pair, then per half as unmatched.
  ASSERT_GE(m_subject.m_applied.size(), 3u);
  // The pair is applied once with mode 0 while it is still whole. After the split each half is
  // passed on its own with mode 2, so the order of the records matters.
  EXPECT_EQ(m_subject.m_applied[0].second, 0);
  EXPECT_EQ(m_subject.m_applied[1].second, 2);
  EXPECT_EQ(m_subject.m_applied[2].second, 2);
  for (int32_t rs : {1, 2}) {
    // Neither stored row may keep anything that needs a partner: no name of the other column, no
    // key position, no comparison.
    EXPECT_EQ(Stored(rs, "name", "column_name_other"), "<null>");
    EXPECT_EQ(Stored(rs, "name", "key_seq"), "<null>");
    EXPECT_EQ(Stored(rs, "name", "cmp_ind"), "0");
  }
  // Two left-only and two right-only columns: match-all pairs them in list order.
  EXPECT_EQ(c.OnCpMatchToAll(0), 0);
  // The left list is name, code and the right list is name, code2. First goes with first and
  // second with second, so the old name pair comes back and code joins code2.
  EXPECT_EQ(Pairs(c), "id/id name/name code/code2 amount/amount");
}

TEST_P(ColSettingsEditTest, MatchAllPairsTwoAndTwoInListOrder) {
  Data("create table l (id integer, a integer, b integer)");
  Data("create table r (id integer, x integer, y integer)");
  CS& c = Bind("select id, a, b from l", "select id, x, y from r");
  ASSERT_EQ(Pairs(c), "id/id -/x -/y a/- b/-");
  m_subject.m_nApply = 1;  // the join is applied without a recompare
  // The result is the double's answer for the joins: 1 here because m_nApply is 1, where the
  // unmatch test got 0.
  EXPECT_EQ(c.OnCpMatchToAll(0), 1);
  EXPECT_EQ(Pairs(c), "id/id a/x b/y");
  // A join is stored on both rows, each naming its partner, so either side can be read alone.
  EXPECT_EQ(Stored(1, "a", "column_name_other"), "x");
  EXPECT_EQ(Stored(2, "y", "column_name_other"), "b");
  EXPECT_EQ(c.OnCpMatchToAll(0), -1) << "nothing left to match";
  std::vector<int64_t> shown;
  std::vector<uint64_t> ids;
  // Three pairs exist, but id/id is joined by its equal names and is left out. Only a/x and b/y
  // are listed.
  c.GetMatchAllItems(shown, ids);
  EXPECT_EQ(ids.size(), 2u) << "the two pairs whose names differ";
}

TEST_P(ColSettingsEditTest, MatchAllNeedsEqualCountsAndEndsWhenAJoinFails) {
  Data("create table l (id integer, a integer, b integer, c integer)");
  Data("create table r (id integer, x integer, y integer)");
  CS& c = Bind("select id, a, b, c from l", "select id, x, y from r");
  const std::string before = Pairs(c);
  m_subject.m_nApply = 1;
  // Pairing by list order needs equal counts. With three against two nothing is joined at all, so
  // no pair is made for the first two columns either.
  EXPECT_EQ(c.OnCpMatchToAll(0), -1) << "three left-only columns against two";
  EXPECT_EQ(Pairs(c), before);
  // Two and two, but every join is refused: the same join is not tried for ever.
  Data("create table l2 (id integer, a integer, b integer)");
  // The second Bind uses the fixture's other slot, so c stays alive. It also replaces the selects
  // in the shared double, so c is not used after this point.
  CS& c2 = Bind("select id, a, b from l2", "select id, x, y from r");
  const std::string before2 = Pairs(c2);
  // AllowCpEdit now answers false, so each join fails although the counts match. The command has
  // to stop at the failure, since the unmatched columns would look the same on the next pass.
  m_subject.m_bCpEditOff = true;
  EXPECT_EQ(c2.OnCpMatchToAll(0), -1);
  EXPECT_EQ(Pairs(c2), before2);
  EXPECT_EQ(m_subject.m_nCpLocks, 0) << "the lock is given back";
  // The records were not cleared in between, so this covers both comparisons: neither attempt got
  // as far as asking for an apply.
  EXPECT_TRUE(m_subject.m_applied.empty());
}

TEST_P(ColSettingsEditTest, UniqueDifferenceCountingAndParseType) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  const uint64_t name = Item(c, "name");
  m_subject.m_nApplyCount = 0;
  // The command passes on the double's answer: 0 means counting was started, and 1 in the second
  // call means that the setting was taken with nothing to count.
  EXPECT_EQ(c.OnCountUniqueDif(0, {name}, true, flags), 0);
  EXPECT_EQ(m_subject.m_counted, std::vector<uint64_t>{name});
  for (int32_t rs : {1, 2}) EXPECT_EQ(Stored(rs, "name", "count_unique_dif_ind"), "1");
  m_subject.m_nApplyCount = 1;  // nothing to count
  EXPECT_EQ(c.OnCountUniqueDif(0, {Item(c, "id")}, true, flags), 1);
  // Choosing the parse type a column has clears it on both rows.
  EXPECT_EQ(c.OnCpSetParseType(0, {name}, "SQL", flags), 0);
  for (int32_t rs : {1, 2}) EXPECT_EQ(Stored(rs, "name", "parse_type_cd"), "SQL");
  bool en = false, check = false, third = false;
  // The parse type belongs to the pair, so the predicate gets both rows. It sets third for SQL,
  // the type the rows have, and leaves it unset for Text below.
  c.OnUpdateCpParseTypeSQLEx(1, Find(c, 1, "name"), Find(c, 0, "name"), en, check, third);
  EXPECT_TRUE(en && third);
  c.OnUpdateCpParseTypeTextEx(1, Find(c, 1, "name"), Find(c, 0, "name"), en, check, third);
  EXPECT_TRUE(en && !third);
  c.OnUpdateCpClearParseTypeEx(0, Find(c, 0, "name"), Find(c, 1, "name"), en, check, third);
  EXPECT_TRUE(en);
  c.OnUpdateCpClearParseTypeEx(0, Find(c, 0, "name"), nullptr, en, check, third);
  EXPECT_FALSE(en) << "a column without partner";
  CS::CpParseAsCmd cmd(&c);
  // GetValue turns the chosen type into the value to set. The row already has SQL, so it returns
  // the code of NONE, and picking the same type twice works as a toggle.
  const char* code = cmd.GetValue("SQL", 0, Find(c, 0, "name"), nullptr, false, nullptr, false);
  EXPECT_STREQ(code, PARSETYPE::NONE.GetCD());
  EXPECT_EQ(c.OnCpSetParseType(0, {name}, code, flags), 0);
  // NONE is stored as null and not as its own code, so a cleared column reads like one that was
  // never set.
  for (int32_t rs : {1, 2}) EXPECT_EQ(Stored(rs, "name", "parse_type_cd"), "<null>");
}

TEST_P(ColSettingsEditTest, UpdateSettingsAndExtension) {
  CS& c = BindPairs();
  uint32_t flags = 0;
  EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "amount")}, "0", flags), -1) << "only for a column that is not compared";
  // Ignoring the pair makes amount a column that is not compared, which is the condition the
  // refused call above did not meet.
  ASSERT_EQ(c.OnCpIgnore(0, {Item(c, "amount")}, true, flags), 0);
  // Update settings need no recompare. The result is 1 because the double's ApplyUpEdit returns 1
  // each time.
  EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "amount")}, "0", flags), 1);
  EXPECT_EQ(Stored(1, "amount", "stamp_ind"), "1") << "a pair stamps by default";
  EXPECT_EQ(m_subject.Posted(CS::WM_UP_CHANGED), 0u) << "the view posts that itself";
  // code needs no ignore first: without a partner it is not compared anyway.
  EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "code")}, "x'; drop table l; --", flags), 1);
  EXPECT_EQ(Stored(1, "code", "initial_value"), "x'; drop table l; --") << "stored as data";
  EXPECT_EQ(Stored(1, "code", "stamp_ind"), "0") << "a column without partner does not";
  EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "code")}, "", flags), 1);
  // An empty text removes the initial value, and the stamp setting that came with it goes back to
  // null instead of staying at "0".
  EXPECT_EQ(Stored(1, "code", "stamp_ind"), "<null>");
  EXPECT_EQ(c.OnUpExcludeUpdate(0, {Item(c, "name")}, true, flags), 1);
  EXPECT_EQ(Stored(1, "name", "upd_ind"), "0");
  EXPECT_EQ(m_subject.m_upApplied.back(), std::make_pair(0, Item(c, "name")));
  // The extension is stored at once, on the own row only.
  ASSERT_EQ(c.Update(), 0);
  EXPECT_EQ(c.OnSetExt(1, {Item(c, "name")}, "xml", flags), 1);
  EXPECT_STREQ(Find(c, 1, "name")->ext, "xml");
  // Only side 1 was edited, so the left row's extension must still be null.
  EXPECT_EQ(Find(c, 0, "name")->ext_ind, SQL_NULL_DATA);
  // The extension lives in ostrel_column, not in the table of settings rows that Stored reads,
  // hence the query of its own.
  EXPECT_EQ(Value("select ext from ostrel_column where column_name = 'name' and rs_oid = 2"), "xml");
}

// The update flags of a column apply to the types they act on; fixed-length
// text that the side trims whole shows the trim checked and cannot change it.
TEST_P(ColSettingsEditTest, UpdateFlagsFollowTheColumnsType) {
  CS& c = BindPairs();
  using Run = int32_t (CS::*)(int, const CS::ItemIDs&, bool, uint32_t&);
  using Pred = void (CS::*)(int, const EditRow*, const EditRow*, bool&, bool&, bool&) const;
  // The command and its predicate are tested as a pair, and rc serves both: where the command
  // answers -1, the predicate must show the item disabled and unchecked.
  struct Case {
    const char* what;
    Run run;
    Pred pred;
    const char* column;
    const char* field;
    int32_t rc;  // -1: the column's type takes no such flag
  } cases[] = {
      {"nill name", &CS::OnUpNillIsNull, &CS::OnUpdateUpNillIsNullEx, "name", "upd_nill_is_null_ind", 1},
      {"nill id", &CS::OnUpNillIsNull, &CS::OnUpdateUpNillIsNullEx, "id", "upd_nill_is_null_ind", -1},
      {"zero amount", &CS::OnUpZeroIsNull, &CS::OnUpdateUpZeroIsNullEx, "amount", "upd_zero_is_null_ind", 1},
      {"zero name", &CS::OnUpZeroIsNull, &CS::OnUpdateUpZeroIsNullEx, "name", "upd_zero_is_null_ind", 1},
      {"rtrim name", &CS::OnUpRightTrim, &CS::OnUpdateUpRightTrimEx, "name", "upd_rtrim_ind", 1},
      {"rtrim id", &CS::OnUpRightTrim, &CS::OnUpdateUpRightTrimEx, "id", "upd_rtrim_ind", -1},
      {"rtrim code", &CS::OnUpRightTrim, &CS::OnUpdateUpRightTrimEx, "code", "upd_rtrim_ind", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    uint32_t flags = 0;
    const uint64_t item = Item(c, k.column);
    // A refused edit must leave the stored value as it was, whether that is a value or no row at
    // all, so the old reading is kept for comparison.
    const std::string before = Stored(1, k.column, k.field);
    EXPECT_EQ((c.*k.run)(0, {item}, true, flags), k.rc);
    bool en = false, check = false, third = false;
    (c.*k.pred)(0, Find(c, 0, k.column), Find(c, 1, k.column), en, check, third);
    EXPECT_EQ(en, k.rc != -1);
    // The predicate is asked after the edit, so an accepted flag is already on and must show as
    // checked.
    EXPECT_EQ(check, k.rc != -1);
    EXPECT_EQ(Stored(1, k.column, k.field), k.rc == -1 ? before : "1");
  }
  // The side trims fixed-length text whole: the trim shows checked,
  // unchangeable. The SQLite driver describes every text as SQL_CHAR; the
  // rows take the types the other products report for char(4) and varchar.
  Find(c, 0, "code")->data_type = SQL_CHAR;
  Find(c, 0, "name")->data_type = SQL_VARCHAR;
  // The double hands out this pointer when asked for side 0's trim rule, so the change takes
  // effect at the next question without binding again.
  m_subject.m_pUpdRTrim[0] = &RTRIM::All;
  // The start values are the opposite of what is expected, so the predicate has to write both en
  // and check to pass.
  bool en = true, check = false, third = false;
  c.OnUpdateUpRightTrimEx(0, Find(c, 0, "code"), nullptr, en, check, third);
  EXPECT_FALSE(en);
  EXPECT_TRUE(check);
  uint32_t flags = 0;
  EXPECT_EQ(c.OnUpRightTrim(0, {Item(c, "code")}, false, flags), -1);
  // The "1" comes from the "rtrim code" case in the table above. The refused command must not have
  // switched it off.
  EXPECT_EQ(Stored(1, "code", "upd_rtrim_ind"), "1");
  // Variable-length text keeps its own rule.
  EXPECT_EQ(c.OnUpRightTrim(0, {Item(c, "name")}, false, flags), 1);
  EXPECT_EQ(Stored(1, "name", "upd_rtrim_ind"), "0");
  m_subject.m_pUpdRTrim[0] = &RTRIM::PerColumn;
}

// Update settings are editable on a selected row the side's product can
// write.
TEST_P(ColSettingsEditTest, UpdateSettingsAreEditableWhereTheSideCanWriteThem) {
  CS& c = BindPairs();
  EditRow* amount = Find(c, 0, "amount");
  EditRow* otherAmount = Find(c, 1, "amount");
  EXPECT_TRUE(c.GetEnableUpSettings(0, Find(c, 0, "name"), Find(c, 1, "name")));
  EXPECT_TRUE(c.GetEnableUpSettings(0, Find(c, 0, "code"), nullptr)) << "a column without partner";
  EXPECT_FALSE(c.GetEnableUpSettings(1, nullptr, Find(c, 0, "code"))) << "no row of the side";
  // The live row is changed directly, without a command, so only the predicate's view of
  // select_ind is tested. It is set back to 1 to show that nothing else disabled the row.
  amount->select_ind = 0;
  EXPECT_FALSE(c.GetEnableUpSettings(0, amount, otherAmount)) << "out of the select";
  amount->select_ind = 1;
  EXPECT_TRUE(c.GetEnableUpSettings(0, amount, otherAmount));
  // The rows passed in are the ones that were accepted just before. The only difference is that
  // this comparison has no subject to ask about the side.
  COstrelCmpSettings alone(nullptr);
  EXPECT_FALSE(alone.GetEnableUpSettings(0, amount, otherAmount)) << "no data comparison";
}

TEST_P(ColSettingsEditTest, LookupsByNameRowAndPair) {
  CS& c = BindPairs();
  EXPECT_EQ(c.GetItemIDFromColumnName(0, "NAME"), -1) << "names are found with case";
  EXPECT_EQ(c.GetItemIDFromColumnName(0, nullptr), -1);
  EXPECT_EQ(c.GetItemIDFromColumnName(1, "code"), -1);
  EXPECT_STREQ(c.GetColumnName(1, Item(c, "name")), "name");
  EXPECT_EQ(c.GetColumnName(1, Item(c, "code")), nullptr);
  EXPECT_STREQ(c.GetColumnNameOther("name", 0), "name");
  EXPECT_EQ(c.GetRowFromColumnName("code", 0), Find(c, 0, "code"));
  // Row ids and item ids are different numberings. Amount is item 4 in the list of pairs, but the
  // left side has only four rows, so one cannot stand in for the other.
  const int64_t rowID = c.GetRowIDFromItemID(0, Item(c, "amount"));
  EXPECT_EQ(c.GetItemIDFromRowID(0, rowID), static_cast<int64_t>(Item(c, "amount")));
  EXPECT_EQ(c.GetItemIDFromRowID(0, -1), -1);
  EXPECT_EQ(c.GetColTypeNameFromRowID(0, 1000), nullptr);
  // A column only on the other side shows the new-row place holder.
  EditRow *own, *other;
  bool missing;
  const PlaceHolderType* ph;
  c.GetItemInfo(1, Item(c, "code"), own, other, missing, ph);
  EXPECT_EQ(own, nullptr);
  EXPECT_FALSE(missing);
  EXPECT_EQ(ph, &PlaceHolderType::ForNew);
  c.GetItemInfo(0, Item(c, "code"), own, other, missing, ph);
  // missing speaks of the partner: it is true here, where the own row exists and the right side
  // has none, and false above, where the own side is the empty one.
  EXPECT_TRUE(missing);
  EXPECT_EQ(ph, &PlaceHolderType::None);
  std::map<CS::tagColNamePair, uint32_t> map;
  // One entry per item, with the unpaired ones included: three pairs and two single columns make
  // 5.
  EXPECT_EQ(c.SetColNamePairMap(map, 1), 5u);
  EXPECT_EQ(map.at(CS::tagColNamePair("", "code")), Item(c, "code")) << "built from the other side's row";
  // Ignored pairs are counted once, and not when excluded from select.
  uint32_t flags = 0;
  EXPECT_EQ(c.GetRowIgnoreCount(), 0u);
  ASSERT_EQ(c.OnCpIgnore(0, {Item(c, "name"), Item(c, "amount")}, true, flags), 0);
  // Ignore marks both rows of a pair, so four rows are flagged by now, and the count must still be
  // 2.
  EXPECT_EQ(c.GetRowIgnoreCount(), 2u);
  // The exclusion is made on the right side only, which is enough to take amount out of the count
  // for the whole pair.
  ASSERT_EQ(c.OnCpExcludeSelect(1, {Item(c, "amount")}, true, flags), 0);
  EXPECT_EQ(c.GetRowIgnoreCount(), 1u);
}

TEST_P(ColSettingsEditTest, ToleranceEditIsWritten) {
  CS& c = BindPairs();
  EditRow* r = Find(c, 0, "amount");
  // SetTolerance works on a row and not on an item list, and the test writes the change with its
  // own call to Update.
  EXPECT_EQ(c.SetTolerance(0, r, true, 0.5), 0);
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  // Only the first three characters are compared, so trailing zeros in a server's decimal text,
  // such as 0.500000, make no difference.
  EXPECT_EQ(Stored(1, "amount", "tolerance").substr(0, 3), "0.5");
  // A tolerance of 0 allows no difference, the same as none, so it is kept as null.
  EXPECT_EQ(c.SetTolerance(0, r, true, 0), 0);
  EXPECT_EQ(r->tolerance_ind, SQL_NULL_DATA);
  // NaN compares unequal to 0, so it does not fall under the rule that turns 0 into null.
  EXPECT_EQ(c.SetTolerance(0, r, true, std::nan("")), 0);
  EXPECT_NE(r->tolerance_ind, SQL_NULL_DATA) << "a NaN is not 0";
}

TEST_P(ColSettingsEditTest, HostileTextsAreStoredAsData) {
  CS& c = BindPairs();
  // An initial value is accepted only for a column that is not compared. This edit also stores the
  // left and right rows of amount, the two rows counted at the end.
  ASSERT_EQ(c.OnCpIgnore(0, {Item(c, "amount")}, true, m_flags), 0);
  const std::string longText(300, 'x');
  struct Case {
    const char* what;
    std::string text, stored;
  } cases[] = {
      {"quote", "it's", "it's"},
      {"statement", "0'); delete from ostrel_column_cmp; --", "0'); delete from ostrel_column_cmp; --"},
      {"quoted name", "\"amount\"", "\"amount\""},
      {"long", longText, std::string(256, 'x')},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case overwrites the value of the one before on the same row, so no case may add a row.
    EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "amount")}, k.text.c_str(), m_flags), 1) << AllMessages();
    EXPECT_EQ(m_flags, 0u);
    EXPECT_EQ(Stored(1, "amount", "initial_value"), k.stored);
  }
  EXPECT_EQ(StoredCount(), "2") << "no row was lost";
  // Invalid UTF-8 reaches the row as it was given.
  EXPECT_EQ(c.OnUpInitialValue(0, {Item(c, "amount")}, "\xff\xfe", m_flags), 1);
  // Only the row in memory is checked. What a server keeps of such bytes is not part of this test.
  EXPECT_STREQ(Find(c, 0, "amount")->initial_value, "\xff\xfe");
  // An extension longer than its field is cut, never overrun.
  EXPECT_EQ(c.OnSetExt(0, {Item(c, "name")}, "x'; drop table ostrel_column; --", m_flags), 1);
  // The given text has 32 characters and the field keeps the first 20, leaving room for the
  // terminator.
  EXPECT_EQ(std::strlen(Find(c, 0, "name")->ext), 20u);
}

TEST_P(ColSettingsEditTest, WholeListPredicates) {
  CS& c = BindPairs();
  // The expected answers alternate between true and false, so a predicate that left en alone would
  // be noticed at the next check.
  bool en = true;
  c.OnUpdateCpMatchToAll(0, en);
  EXPECT_TRUE(en) << "one unmatched column on each side";
  c.OnUpdateCpClearKey(0, en);
  EXPECT_FALSE(en) << "no key yet";
  ASSERT_EQ(c.OnCpKey(0, {Item(c, "id")}, true, m_flags), 0);
  c.OnUpdateCpClearKey(0, en);
  EXPECT_TRUE(en);
  // Joining code with code2 uses up the only unmatched column on each side, so the command must
  // switch itself off afterwards.
  ASSERT_EQ(c.OnCpMatchToAll(0), 0);
  c.OnUpdateCpMatchToAll(0, en);
  EXPECT_FALSE(en) << "nothing left to match";
  std::vector<uint32_t> cols{7};
  EXPECT_EQ(c.GetSaveAsSQLWhereClauseCols(cols, 0, 0), 3u);
  EXPECT_EQ(cols[1], static_cast<uint32_t>(CDOstrelCmpSettings::colColumnName));
}

INSTANTIATE_TEST_SUITE_P(Servers, ColSettingsEditTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The width is computed from the two rows alone, so this needs neither a repository nor the
// fixture and runs once instead of once per server kind.
TEST(ColSettingsWidth, DefaultDisplayWidthOfAPair) {
  auto row = [](int16_t type, int64_t size, int16_t radix) {
    EditRow r;
    EditRow::Init(r);
    // An indicator holds the byte length of its field, 2 for the type and 4 for the size, which
    // marks the value as not null. Without it the value would read as null.
    r.data_type = type, r.data_type_ind = 2;
    r.column_size = size, r.column_size_ind = 4;
    // A radix of 0 leaves the field and its indicator as Init set them, which gives rows without a
    // radix.
    if (radix) r.num_prec_radix = radix, r.num_prec_radix_ind = 2;
    return r;
  };
  struct Case {
    EditRow a, b;
    uint32_t width;
  } cases[] = {
      {row(12, 200, 0), row(4, 10, 10), 503},  // VARCHAR(200) with INTEGER
      {row(-9, 10, 0), row(-9, 10, 0), 0},
      {row(1, 3, 0), row(5, 0, 0), 41},
      {row(3, 8, 10), row(93, 0, 0), 84},
      {row(3, 4, 0), row(3, 4, 10), 52},  // the radix counts, min 12
      {row(2, 2, 0), row(999, 0, 0), 16},
  };
  for (const Case& k : cases) EXPECT_EQ(CS::CalcDefaultDisplayWidth(&k.a, &k.b), k.width) << k.a.data_type;
  EXPECT_EQ(CS::CalcDefaultDisplayWidth(nullptr, nullptr), 0u);
  // A length of 1000 gives the same 503 as the VARCHAR(200) above, so the width has stopped
  // growing by then.
  EXPECT_EQ(CS::CalcDefaultDisplayWidthChar(1000), 503u);
}

}  // namespace
