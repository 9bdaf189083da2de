// The column settings comparison on repositories made by the schema scripts:
// its statements, the merge of stored settings with the described columns,
// the pairing of the two sides, the defaults of new pairs, the key sequence,
// the order of the result list and the write-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvrowstatus.h"
#include "testsupport/failatcommit.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "testsupport/dsfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymcom/facade/ostrelcomfcd.h"

#include "tlymcmp/tests/settings/colsettingsfixture.h"

namespace {

using colsettest::ColSettingsTest;
using colsettest::Row;

// Each statement is checked by its beginning and, where a tail is given, by its end. The stretch
// between them is left open, so a column added in the middle of the update's set list does not
// break this test.
TEST_P(ColSettingsTest, StatementsAreTheStoresOwn) {
  Data("create table l (id integer, name varchar(20))");
  Data("create table r (id integer, name varchar(20))");
  COstrelCmpSettings& c = Bind("select id, name from l", "select id, name from r");
  CDOstrelCmpSettings* d = c.GetSettingsDo(0);
  std::unique_ptr<CQVTr> tr = m_rep->Connect();
  ASSERT_NE(tr, nullptr);
  // The transaction object must be set before InitStmt, because the statements are built for a
  // particular server; the MariaDB ones come back with quoted names.
  d->SetTransObject(tr.get());
  struct Case {
    int id;
    std::string head, tail;
  } cases[] = {
      {TDOstrelCmpSettings::SelectID, CDOstrelCmpSettings::szSelect, ""},
      {TDOstrelCmpSettings::InsertID,
       "insert into ostrel_column_cmp ( cmp_type_cd, rs_oid, column_name, rs_oid_other, column_name_other, "
       "parse_type_cd, cmp_ind, key_seq, select_ind, visible_ind, upd_ind, upd_rtrim_ind, upd_nill_is_null_ind, "
       "upd_zero_is_null_ind, ltrim_ind, rtrim_ind, case_sensitive_ind, nill_is_null_ind, zero_is_null_ind, "
       "tolerance, count_unique_dif_ind, display_width, initial_value, stamp_ind, ctrl_upd_dtm, ctrl_usr_id ) ",
       ""},
      {TDOstrelCmpSettings::UpdateID,
       "Update ostrel_column_cmp set column_name_other = :column_name_other, parse_type_cd = :parse_type_cd, ",
       "where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid and column_name = :column_name and "
       "rs_oid_other = :rs_oid_other "},
      {TDOstrelCmpSettings::DeleteID,
       "delete from ostrel_column_cmp where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid and "
       "column_name = :column_name and rs_oid_other = :rs_oid_other ",
       ""},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(d->InitStmt(k.id, nullptr), 0) << k.id << AllMessages();
    // MariaDB's statements quote its key word column_name: the same text.
    std::string sql = d->GetStmt(k.id)->GetSQLTemplate();
    sql.erase(std::remove(sql.begin(), sql.end(), '`'), sql.end());
    EXPECT_EQ(sql.substr(0, k.head.size()), k.head) << k.id;
    if (!k.tail.empty()) {
      ASSERT_GE(sql.size(), k.tail.size());
      EXPECT_EQ(sql.substr(sql.size() - k.tail.size()), k.tail) << k.id;
    }
  }
  // The update sets the audit columns from the server, never the row.
  std::string update = d->GetStmt(TDOstrelCmpSettings::UpdateID)->GetSQLTemplate();
  update.erase(std::remove(update.begin(), update.end(), '`'), update.end());
  EXPECT_EQ(update.find("ctrl_ins_dtm"), std::string::npos);
  // The trailing comma matters: the where clause also holds this assignment, but there it is
  // followed by "and". Finding it with a comma would mean that the update sets the key column
  // itself.
  EXPECT_EQ(update.find("column_name = :column_name,"), std::string::npos);
  // The text searched for ends at the equals sign, since the expression after it is the server's
  // own. This pins stamp_ind as the last bound column before the audit columns.
  EXPECT_NE(update.find("stamp_ind = :stamp_ind, ctrl_upd_dtm = "), std::string::npos);
  // An id the store does not build leaves the statement without SQL.
  CQVSQLStmt other;
  // Only the error list tells the caller that 9 is unknown. The return value is 0, as it is for a
  // statement that was built.
  EXPECT_EQ(d->SetStmtAttr(other, 9, nullptr), 0);
  EXPECT_STREQ(other.GetSQL(), "");
  EXPECT_EQ(Errors().back(), "Missing statement set up for statement ID 9");
  // The transaction is a local of this test, so the store must let go of it before it is
  // destroyed.
  d->ClearTransObject();
}

TEST_P(ColSettingsTest, FailingSelectReportsTheThreeIds) {
  Data("create table l (id integer)");
  // The select reads ostrel_column as well as the stored settings, so dropping that table makes
  // the retrieve fail while the described columns stay available.
  Repo("drop table ostrel_column");
  // Two different ids show which one the message puts under which label: side 0 reports its own 11
  // as rs_oid and 12 as the other.
  m_subject.m_rs[0] = 11, m_subject.m_rs[1] = 12;
  COstrelCmpSettings& c = Bind("select id from l", "select id from l", -1);
  EXPECT_EQ(c.GetItemCountBase(), 0u);
  EXPECT_EQ(c.GetSettingsDo(0)->GetBaseCount(), 0u);
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors().front(), "Error retrieving comparison properties\ncmp_type_cd: DATA\nrs_oid: 11\nrs_oid_other: 12");
}

TEST_P(ColSettingsTest, NewPairsGetDefaultsAndAreNotWritten) {
  Data("create table l (id integer, Name varchar(20), amount numeric(10,2), note blob)");
  Data("create table r (ID integer, name varchar(20), extra varchar(5))");
  // Each default is given on one side only. That shows how it spreads: ignoring id on the left
  // switches off the comparison on both rows of the pair, while hiding extra concerns a column
  // that has no partner.
  m_subject.m_ignore[0] = {"id"};
  m_subject.m_hide[1] = {"extra"};
  tlytest::HubCapture hub;
  // Pairs writes one left/right entry for each result, in list order, with a dash for the side
  // that has no column. So "-/extra" is a right column standing alone, and it is item 2 in the
  // image checks below.
  COstrelCmpSettings& c = Bind("select id, Name, amount, note from l", "select ID, name, extra from r");
  // Names equal but for case pair; each side's unmatched column stands alone.
  EXPECT_EQ(Pairs(c), "id/ID Name/name -/extra amount/- note/-");
  // Columns pair by name, not by a comparison key: nothing to warn of.
  EXPECT_FALSE(hub.Has("No comparison key is defined")) << ::testing::PrintToString(hub.Texts());
  EXPECT_EQ(StoredCount(), "0") << "default rows of pairs never stored are not written";
  // A side's row of a result shows its column's image; a side without the
  // column has none, nor has a result that does not exist.
  ImageInfo image;
  EXPECT_EQ(c.GetItemIDImageInfo(2, image, 0), 0);
  EXPECT_EQ(image.getImageID(), ImageInfo::None);
  EXPECT_EQ(c.GetItemIDImageInfo(2, image, 1), 1);
  EXPECT_EQ(image.getImageID(), 15360u) << "a column outside every key";
  EXPECT_EQ(c.GetItemIDImageInfo(99, image, 1), 0);
  struct Expect {
    int side;
    const char* name;
    int16_t cmp, select, visible;
    const char* other;  // column_name_other, null for NULL
  } cases[] = {
      {0, "id", 0, 1, 1, "ID"},  // ignored by default on one side: the pair is not compared
      {1, "ID", 0, 1, 1, "id"},
      {0, "Name", 1, 1, 1, "name"},
      {1, "name", 1, 1, 1, "Name"},
      {0, "amount", 0, 1, 1, nullptr},
      {1, "extra", 0, 1, 0, nullptr},  // hidden by default
  };
  // The partner's name is expected in the other side's spelling: the left id stores "ID" and the
  // right ID stores "id". A column without a partner is still selected, but it is not compared and
  // its partner name is NULL.
  for (const Expect& e : cases) {
    const Row* r = Find(c, e.side, e.name);
    ASSERT_NE(r, nullptr) << e.name;
    EXPECT_EQ(r->cmp_ind, e.cmp) << e.name;
    EXPECT_EQ(r->select_ind, e.select) << e.name;
    EXPECT_EQ(r->visible_ind, e.visible) << e.name;
    EXPECT_EQ(r->exists_ind, 0) << e.name;
    EXPECT_EQ(r->case_sensitive_ind, 1) << e.name;
    // The NULL indicator and the expected partner must agree in both directions. The buffer is
    // compared only when a partner is expected, because its content means nothing under a NULL
    // indicator.
    EXPECT_EQ(r->column_name_other_ind == SQL_NULL_DATA, e.other == nullptr) << e.name;
    if (e.other) {
      EXPECT_STREQ(r->column_name_other, e.other);
    }
    // Setting defaults must not mark the row. A marked row would be inserted at the next save,
    // even though the user changed nothing.
    EXPECT_FALSE(c.GetSettingsDo(e.side)->IsMofified(r)) << e.name << ": not to be written";
  }
  // Trims and the numeric rules follow the type.
  EXPECT_EQ(Find(c, 0, "Name")->ltrim_ind, 0);
  EXPECT_EQ(Find(c, 0, "amount")->parse_type_cd_ind, SQL_NULL_DATA);
  EXPECT_EQ(Find(c, 0, "amount")->count_unique_dif_ind, 0);
}

// A settings id of -1 on one side rules out reading and writing for both, because every stored row
// is keyed by the ids of the two sides. The row stored for ids 1 and 2 is therefore ignored, even
// for side 0, whose own id is valid.
TEST_P(ColSettingsTest, ASideWithoutSettingsIdGetsRowsFromItsResultSetAlone) {
  Data("create table l (id integer, name varchar(20))");
  Store(1, "name", 2, "display_width", "9");
  m_subject.m_rs[1] = -1;
  COstrelCmpSettings& c = Bind("select id, name from l", "select id, name from l");
  EXPECT_EQ(Pairs(c), "id/id name/name");
  for (int s : {0, 1}) EXPECT_EQ(Find(c, s, "name")->exists_ind, 0) << "nothing is read for side " << s;
  c.GetSettingsDo(0)->OnColumnResize(c.GetRowIDFromItemID(0, 0), 30);
  // The resize leaves a marked row, yet the save returns 1, which differs both from 0 for success
  // and from -1 for a failed write. The one row counted next is the row stored at the start.
  EXPECT_EQ(c.Update(), 1) << "nothing may be written";
  EXPECT_EQ(StoredCount(), "1");
}

TEST_P(ColSettingsTest, OneStoredRowWritesItsNewPartner) {
  Data("create table l (id integer, name varchar(20))");
  Data("create table r (id integer, name varchar(20))");
  // The row is stored for side 0 only and names no partner. Binding has to find the partner by
  // name, complete this row and create the matching row for id 2.
  Store(1, "name", 2, "display_width, select_ind, cmp_ind", "120, 1, 1");
  COstrelCmpSettings& c = Bind("select id, name from l", "select id, name from r");
  EXPECT_EQ(Pairs(c), "id/id name/name");
  // The stored row took the name match; its new partner was inserted.
  EXPECT_EQ(StoredCount(), "2");
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where rs_oid = 1"), "name");
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where rs_oid = 2"), "name");
  EXPECT_EQ(Value("select rs_oid_other from ostrel_column_cmp where rs_oid = 2"), "1");
  EXPECT_EQ(Find(c, 1, "name")->exists_ind, 1);
  EXPECT_EQ(c.GetSettingsDo(1)->GetRowStatus(Find(c, 1, "name")), ROW_STATUS::NotModified);
  // Both rows were already written while binding, so this save finds no marks and leaves the count
  // at 2. Pairs with no stored row on either side are treated differently: they are not written at
  // all.
  EXPECT_EQ(c.Update(), 0);
  EXPECT_EQ(StoredCount(), "2");
}

TEST_P(ColSettingsTest, StoredRowsMergeWithTheDescribedColumns) {
  Data("create table l (id integer, name varchar(20), gone integer)");
  Data("create table r (ID integer, name varchar(20), other integer)");
  // A row stored for ID; a row of a column now dropped; a user match whose
  // other column was dropped.
  Store(2, "ID", 1, "display_width, select_ind, cmp_ind, tolerance", "77, 1, 1, 0.5");
  Store(1, "gone", 2, "display_width", "5");
  Store(1, "name", 2, "column_name_other", "'vanished'");
  // The left select leaves out gone although the table still has it, so what counts is the
  // described result set and not the table. The right select renames ID to id, which tests that a
  // stored row is found again when only the case differs.
  COstrelCmpSettings& c = Bind("select id, name from l", "select ID as id, name, other from r");
  // The select now says id: the stored row of ID keeps its settings.
  const Row* id = Find(c, 1, "ID");
  ASSERT_NE(id, nullptr) << Pairs(c);
  EXPECT_EQ(id->exists_ind, 1);
  EXPECT_EQ(id->display_width, 77);
  // Exact comparison is possible because 0.5 has an exact binary form. A value such as 0.1 could
  // come back slightly different from the repository.
  EXPECT_EQ(id->tolerance, 0.5);
  EXPECT_EQ(Find(c, 0, "gone"), nullptr);
  EXPECT_EQ(Pairs(c), "id/ID name/name -/other");
  // Set writes at once: the dropped column's row is gone, the lost match was
  // replaced by the name match.
  EXPECT_EQ(StoredCount("column_name = 'gone'"), "0");
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where rs_oid = 1 and column_name = 'name'"),
            "name");
  // Only the first two characters are compared, so a server that returns the width with decimals
  // passes as well.
  EXPECT_EQ(Value("select display_width from ostrel_column_cmp where column_name = 'ID'").substr(0, 2), "77");
}

TEST_P(ColSettingsTest, UserMatchIsStoredOnBothRowsAndSurvivesARetrieve) {
  Data("create table l (id integer, amount integer)");
  Data("create table r (id integer, total integer)");
  COstrelCmpSettings& c = Bind("select id, amount from l", "select id, total from r");
  EXPECT_EQ(Pairs(c), "id/id -/total amount/-");
  // The user matches amount with total.
  Row* a = Find(c, 0, "amount");
  Row* t = Find(c, 1, "total");
  // A user match has to be entered on both rows, each naming the other's column. The indicator
  // holds the length of the text, 5 for "total" and 6 for "amount", and replaces the NULL marker.
  std::snprintf(a->column_name_other, sizeof a->column_name_other, "total");
  a->column_name_other_ind = 5;
  std::snprintf(t->column_name_other, sizeof t->column_name_other, "amount");
  t->column_name_other_ind = 6;
  // The fields were assigned directly, which marks nothing. Without these two calls the save would
  // have no changed rows to write.
  c.GetSettingsDo(0)->SetModified(a, true);
  c.GetSettingsDo(1)->SetModified(t, true);
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  EXPECT_EQ(a->exists_ind, 1) << "an inserted row counts as stored";
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where column_name = 'amount'"), "total");
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where column_name = 'total'"), "amount");
  // Binding again builds the pairs from the repository. The names amount and total do not match,
  // so the pair can only come from the stored partner names.
  COstrelCmpSettings& again = Bind("select id, amount from l", "select id, total from r");
  EXPECT_EQ(Pairs(again), "id/id amount/total");
}

TEST_P(ColSettingsTest, KeySequenceNumbersPairsWithoutGaps) {
  Data("create table l (a integer, b integer, c integer, d integer, e integer)");
  Data("create table r (a integer, b integer, c integer, x integer, e integer)");
  // The partner's id is derived from the row's own: side id 1 stores 2 as the other id, and side
  // id 2 stores 1.
  auto key = [&](int32_t rs, const char* col, int seq, int select, int cmp) {
    Store(rs, col, rs == 1 ? 2 : 1, "key_seq, select_ind, cmp_ind",
          std::to_string(seq) + ", " + std::to_string(select) + ", " + std::to_string(cmp));
  };
  key(1, "c", 3, 1, 1), key(2, "c", 3, 1, 1);  // first in key order
  // The two sides disagree here, 7 against 9, and both must end with the same number. d and e hold
  // the lowest stored keys, 1 and 2, but drop out as unusable, so c moves from 3 to 1 and a
  // becomes 2.
  key(1, "a", 7, 1, 1), key(2, "a", 9, 1, 1);  // second
  key(1, "b", 5, 0, 1), key(2, "b", 5, 1, 1);  // excluded from select on one side
  key(1, "d", 1, 1, 1);                        // no partner
  key(1, "e", 2, 1, 1), key(2, "e", 2, 1, 0);  // not compared on one side
  COstrelCmpSettings& c = Bind("select a, b, c, d, e from l", "select a, b, c, x, e from r");
  struct Expect {
    const char* name;
    int16_t seq;  // -1 NULL
  } cases[] = {{"c", 1}, {"a", 2}, {"b", -1}, {"d", -1}, {"e", -1}};
  // A pair keeps its key only if both columns exist, are selected and are compared. One failing
  // side clears the key on both rows, so b is NULL on the right too, where it is selected.
  for (const Expect& e : cases) {
    for (int s : {0, 1}) {
      const Row* r = Find(c, s, e.name);
      // The right select has x in place of d, so there is no right row to check for d.
      if (!r) continue;
      if (e.seq < 0)
        EXPECT_EQ(r->key_seq_ind, SQL_NULL_DATA) << e.name << " side " << s;
      else
        EXPECT_EQ(r->key_seq, e.seq) << e.name << " side " << s;
    }
  }
  // Renumbered keys were written back.
  EXPECT_EQ(Value("select key_seq from ostrel_column_cmp where rs_oid = 2 and column_name = 'a'"), "2");
  // The four are c and a on two sides each. The cleared keys of b, d and e must have reached the
  // repository as NULL, or the count would be higher.
  EXPECT_EQ(Value("select count(*) from ostrel_column_cmp where key_seq is not null"), "4");
  EXPECT_EQ(c.GetSettingsDo(0)->GetMaxKeySeq(), 2);
  std::vector<uint64_t> items;
  EXPECT_EQ(c.GetKeySeqItems(1, items), 2u);
}

TEST_P(ColSettingsTest, ResultsFollowTheLeftColumnOrder) {
  Data("create table l (a integer, b integer, c integer)");
  Data("create table r (z integer, b integer, x integer, c integer, y integer)");
  // The right side has an unmatched column before, between and after the matches b and c, so each
  // position in the merged list is covered.
  COstrelCmpSettings& c = Bind("select a, b, c from l", "select z, b, x, c, y from r");
  // An unmatched right column comes after the pair of the nearest matched
  // right column before it; one before every match comes first.
  EXPECT_EQ(Pairs(c), "-/z a/- b/b -/x c/c -/y");
  const Row* x = Find(c, 1, "x");
  // The value is the position of b, the nearest matched column before x, which is second in both
  // selects. z has no match before it, so its value is NULL and it sorts first.
  EXPECT_EQ(x->opo_previous_match, 2);
  EXPECT_EQ(Find(c, 1, "z")->opo_previous_match_ind, SQL_NULL_DATA);
}

// With the same id on both sides, the two rows of a pair that share a column name would have the
// same stored key. Only side 0 is written, so the resize of name on side 1 is lost without making
// the save fail.
TEST_P(ColSettingsTest, EqualSettingsIdsWriteSideZeroOnly) {
  Data("create table l (id integer, name varchar(20))");
  m_subject.m_rs[0] = m_subject.m_rs[1] = 7;
  COstrelCmpSettings& c = Bind("select id, name from l", "select id, name from l");
  EXPECT_EQ(Pairs(c), "id/id name/name");
  c.GetSettingsDo(0)->OnColumnResize(c.GetRowIDFromItemID(0, 0), 50);
  c.GetSettingsDo(1)->OnColumnResize(c.GetRowIDFromItemID(1, 1), 60);
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  EXPECT_EQ(StoredCount(), "1");
  EXPECT_EQ(Value("select column_name from ostrel_column_cmp"), "id");
}

TEST_P(ColSettingsTest, FailedWriteRollsBackAndKeepsTheMarks) {
  Data("create table l (amount integer, name varchar(20))");
  Data("create table r (amount integer, name varchar(20))");
  COstrelCmpSettings& c = Bind("select amount, name from l", "select amount, name from r");
  ASSERT_EQ(Pairs(c), "amount/amount name/name");
  // Another session stores a row the next insert collides with.
  Store(1, "name", 2);
  // The colliding row was stored after binding, so these settings know nothing of it and still
  // treat name as a row to insert.
  CDOstrelCmpSettings* d = c.GetSettingsDo(0);
  d->OnColumnResize(c.GetRowIDFromItemID(0, 0), 10);
  d->OnColumnResize(c.GetRowIDFromItemID(0, 1), 20);
  EXPECT_EQ(c.Update(), -1);
  // The one remaining row is the other session's. All marked rows are written in one transaction,
  // so the insert of amount does not survive the collision on name.
  EXPECT_EQ(StoredCount(), "1") << "the amount row written before the failure is rolled back";
  for (uint64_t item : {0u, 1u})
    EXPECT_EQ(d->GetRowStatus(c.GetRow(0, c.GetRowIDFromItemID(0, item))), ROW_STATUS::NewModified);
  // With the colliding row gone, the same save is repeated without touching the rows. It can
  // succeed only if the failed save left their marks and values in place.
  Repo("delete from ostrel_column_cmp");
  EXPECT_EQ(c.Update(), 0) << AllMessages();
  // The two rows are amount and name of side 0. Their partners on side 1 carry no marks and stay
  // unwritten.
  EXPECT_EQ(StoredCount(), "2");
  EXPECT_EQ(Value("select display_width from ostrel_column_cmp where column_name = 'name'").substr(0, 2), "20");
}

// A write whose commit the repository refuses fails as a failed write does:
// nothing is stored and the marks stay, so the next save writes them.
TEST_P(ColSettingsTest, AWriteWhoseCommitIsRefusedFailsAndKeepsTheMarks) {
  if (GetParam() == tlytest::ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  Data("create table l (amount integer, name varchar(20))");
  Data("create table r (amount integer, name varchar(20))");
  COstrelCmpSettings& c = Bind("select amount, name from l", "select amount, name from r");
  ASSERT_EQ(Pairs(c), "amount/amount name/name");
  // The triggers go in after binding, so only the save meets them. The inserts themselves pass and
  // the refusal comes with the commit, so the marks must not be cleared before the commit has
  // succeeded.
  for (const std::string& sql : tlytest::FailAtCommitTriggers(GetParam(), {"ostrel_column_cmp"})) Repo(sql);
  CDOstrelCmpSettings* d = c.GetSettingsDo(0);
  d->OnColumnResize(c.GetRowIDFromItemID(0, 0), 10);
  d->OnColumnResize(c.GetRowIDFromItemID(0, 1), 20);
  EXPECT_EQ(c.Update(), -1);
  EXPECT_EQ(StoredCount(), "0");
  for (uint64_t item : {0u, 1u})
    EXPECT_EQ(d->GetRowStatus(c.GetRow(0, c.GetRowIDFromItemID(0, item))), ROW_STATUS::NewModified);
  // The repository takes commits again: the kept marks are written.
  if (GetParam() == tlytest::ServerKind::SQLite) {
    // SQLite has one trigger for inserts and one for updates, and drops each by its name alone.
    Repo("drop trigger tly_commit_fails_ostrel_column_cmp_insert");
    Repo("drop trigger tly_commit_fails_ostrel_column_cmp_update");
  } else {
    // In PostgreSQL a trigger belongs to its table, so the drop has to name the table too.
    Repo("drop trigger tly_commit_fails_ostrel_column_cmp on ostrel_column_cmp");
  }
  EXPECT_EQ(c.Update(), 0) << AllMessages();
  EXPECT_EQ(StoredCount(), "2");
}

TEST_P(ColSettingsTest, HostileColumnNamesAreStoredAsData) {
  // Each name holds characters that have a meaning in SQL: a lone quote, a statement separator
  // with a comment, the identifier quote itself, and a closing parenthesis. They work as column
  // names only if they are passed as values.
  const char* names[] = {"it's", "a;drop table ostrel_column_cmp;--", "\"quoted\"", "x') or ('1'='1"};
  std::string create = "create table l (", select = "select ";
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string quoted = "\"";
    // A double quote inside a quoted identifier is written twice, so the third name becomes
    // """quoted""" in the create and select statements.
    for (const char* p = names[i]; *p; ++p) quoted += *p == '"' ? std::string("\"\"") : std::string(1, *p);
    quoted += "\"";
    create += (i ? ", " : "") + quoted + " integer";
    select += (i ? ", " : "") + quoted;
  }
  Data(create + ")");
  COstrelCmpSettings& c = Bind(select + " from l", select + " from l");
  // Equal counts prove that every name found its partner. A name that failed to pair would give
  // two results in place of one.
  ASSERT_EQ(c.GetItemCountBase(), std::size(names)) << Pairs(c);
  for (int s : {0, 1})
    for (uint64_t i = 0; i < c.GetItemCountBase(); ++i)
      c.GetSettingsDo(s)->OnColumnResize(c.GetRowIDFromItemID(s, i), 33);
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  // Four names on two sides make eight rows. The count also shows that the table is still there
  // after names containing SQL were written to it.
  EXPECT_EQ(StoredCount(), std::to_string(2 * std::size(names)));
  for (const char* n : names) {
    std::string lit;
    // In a string literal the single quote is the one to double, so it's is looked up as 'it''s'.
    for (const char* p = n; *p; ++p) lit += *p == '\'' ? std::string("''") : std::string(1, *p);
    EXPECT_EQ(StoredCount("column_name = '" + lit + "' and column_name_other = '" + lit + "'"), "2") << n;
  }
}

TEST_P(ColSettingsTest, SplittingAndJoiningPairs) {
  Data("create table l (id integer, amount integer)");
  Data("create table r (id integer, total integer)");
  COstrelCmpSettings& c = Bind("select id, amount from l", "select id, total from r");
  ASSERT_EQ(Pairs(c), "id/id -/total amount/-");
  // Both columns were edited and written before the user joins them.
  c.GetSettingsDo(0)->OnColumnResize(c.GetRowIDFromItemID(0, 2), 40);
  // The flag is assigned directly and marks nothing by itself. The resize on the next line marks
  // the row, so both changes are saved together.
  Find(c, 1, "total")->visible_ind = 0;
  c.GetSettingsDo(1)->OnColumnResize(c.GetRowIDFromItemID(1, 1), 15);
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  // The left column comes from item 2 (amount) and the right one from item 1 (total). Two results
  // become one and later items shift, so the returned index must be used from here on and the old
  // ones are no longer valid.
  const uint64_t joined = c.MergeCmpResult(2, 1);
  EXPECT_EQ(Pairs(c), "id/id amount/total");
  ASSERT_EQ(joined, 1u);
  for (int s : {0, 1}) {
    const Row* r = c.GetRowFromItemID(s, joined);
    // The widths were 40 on the left and 15 on the right, so the right row is raised to 40. In the
    // same way the right row, hidden above, becomes visible again because the left one was shown.
    EXPECT_EQ(r->display_width, 40) << "both take the larger width";
    EXPECT_EQ(r->visible_ind, 1) << "shown when either was";
    // An unmatched column is not compared by default, so joining has to switch the comparison on
    // for both rows.
    EXPECT_EQ(r->cmp_ind, 1);
    EXPECT_STREQ(r->column_name_other, s ? "amount" : "total");
  }
  // Splitting a key pair takes the key from both rows.
  for (int s : {0, 1}) {
    Row* r = c.GetRowFromItemID(s, 0);
    // The indicator 2 is the byte size of the 16-bit value and makes the key count as not NULL.
    r->key_seq = 1, r->key_seq_ind = 2;
  }
  // Splitting clears the key and the partner name on both rows. The two columns stay apart
  // although both are called id, and the right one now comes first because no matched right column
  // precedes it.
  c.BreakUpCmpResult(0);
  EXPECT_EQ(Pairs(c), "-/id id/- amount/total");
  for (int s : {0, 1}) {
    const Row* r = Find(c, s, "id");
    EXPECT_EQ(r->key_seq_ind, SQL_NULL_DATA);
    EXPECT_EQ(r->column_name_other_ind, SQL_NULL_DATA);
  }
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  EXPECT_EQ(Value("select column_name_other from ostrel_column_cmp where column_name = 'total'"), "amount");
  // The split has to be stored as NULL on both rows, overwriting the partner names that the first
  // save wrote.
  EXPECT_EQ(StoredCount("column_name = 'id' and column_name_other is null"), "2");
}

TEST_P(ColSettingsTest, ColumnExtensionsReachNewRows) {
  Data("create table l (id integer, doc blob, pic blob)");
  {
    COstrelCmpSettings& c = Bind("select id, doc, pic from l", "select id from l");
    // The extension is stored with the column in ostrel_column and not with the comparison
    // settings. It therefore reaches pairs that have no stored settings row.
    EXPECT_EQ(c.GetSettingsDo(0)->UpdateExt("DATA", 1, "doc", "pdf"), 0) << AllMessages();
    EXPECT_EQ(c.GetSettingsDo(0)->UpdateExt("DATA", 1, "pic", "  "), 0) << "a blank extension is stored as NULL";
  }
  EXPECT_EQ(Value("select ext from ostrel_column where column_name = 'doc'"), "pdf");
  // The extension is checked on rows built by a second bind, after the updates, so the value has
  // to come from the repository.
  COstrelCmpSettings& again = Bind("select id, doc, pic from l", "select id from l");
  EXPECT_STREQ(Find(again, 0, "doc")->ext, "pdf");
  EXPECT_EQ(Find(again, 0, "pic")->ext_ind, SQL_NULL_DATA);
}

TEST_P(ColSettingsTest, CaseDefaultFollowsBothDriversIdentifierCase) {
  Data("create table l (name varchar(10))");
  m_subject.m_pKind = &SYNCID::CMPTABLELS_CONTENT;
  struct Case {
    int left, right;
    bool before;
    int16_t expect;
  } cases[] = {
      {SQL_IC_SENSITIVE, SQL_IC_SENSITIVE, false, 1},
      {SQL_IC_SENSITIVE, SQL_IC_MIXED, true, 0},
      {SQL_IC_UPPER, SQL_IC_SENSITIVE, true, 0},
      {0, SQL_IC_SENSITIVE, false, 0},  // a side that cannot say keeps the default as it was
      {0, 0, true, 1},
  };
  // The default becomes true only if both drivers report case-sensitive identifiers, and false
  // once both are known and one is not. If either side reports 0, the earlier value stays, which
  // is why the last two cases start from false and from true.
  for (const Case& k : cases) {
    m_subject.m_case[0] = k.left, m_subject.m_case[1] = k.right;
    m_subject.m_select[0] = m_subject.m_select[1] = "select name from l";
    m_cmp[0] = std::make_unique<COstrelCmpSettings>(&m_subject);
    // The default has to be in place before Set, since Set both adjusts it and builds the rows
    // from it. For that reason the object is made here by hand.
    m_cmp[0]->SetCaseSensitiveDflt(k.before);
    ASSERT_EQ(m_cmp[0]->Set(m_node, 0), 0) << AllMessages();
    EXPECT_EQ(Find(*m_cmp[0], 0, "name")->case_sensitive_ind, k.expect) << k.left << "/" << k.right;
    m_cmp[0]->Set(nullptr, 0);
  }
}

TEST_P(ColSettingsTest, KeyPositionsMoveUpAndSwitch) {
  Data("create table l (a integer, b integer, c integer)");
  const char* cols[] = {"a", "b", "c"};
  // Both sides start with the keys a 1, b 2, c 3. The other side's id is 3 - rs, which gives 2 for
  // 1 and 1 for 2.
  for (int k = 0; k < 3; ++k)
    for (int32_t rs : {1, 2}) Store(rs, cols[k], 3 - rs, "key_seq, select_ind, cmp_ind", std::to_string(k + 1) + ", 1, 1");
  COstrelCmpSettings& c = Bind("select a, b, c from l", "select a, b, c from l");
  std::vector<uint64_t> items;
  ASSERT_EQ(c.GetKeySeqItems(0, items), 3u);
  EXPECT_EQ(c.GetMaxKeySeq(0, items), 3);
  // Room for a new key column at position 2: b and c move up, a stays.
  EXPECT_EQ(c.PushUpKeySeq(0, 2, nullptr, items), 2u);
  EXPECT_EQ(Find(c, 0, "a")->key_seq, 1);
  EXPECT_EQ(Find(c, 0, "b")->key_seq, 3);
  // The returned 2 counts the moved rows: b went from 2 to 3 and c from 3 to 4. Position 2 is now
  // free, and the highest key has grown by one.
  EXPECT_EQ(c.GetMaxKeySeq(0, items), 4);
  // The row at position 3, which is b, takes the free position 2. Afterwards the keys are a 1, b 2
  // and c 4, with nothing at 3, so the next call has no row to move and returns false.
  EXPECT_TRUE(c.SwitchKeySeq(0, 3, 2, nullptr, items));
  EXPECT_EQ(Find(c, 0, "b")->key_seq, 2);
  EXPECT_FALSE(c.SwitchKeySeq(0, 3, 2, Find(c, 0, "b"), items)) << "no other row holds position 3";
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  // Saving writes the keys as they stand, so c keeps 4 although 3 is empty. Closing gaps belongs
  // to binding, as the key sequence test shows.
  EXPECT_EQ(Value("select key_seq from ostrel_column_cmp where rs_oid = 1 and column_name = 'c'"), "4");
}

TEST_P(ColSettingsTest, TableListTypeColumnFollowsTheCharacterRule) {
  Data("create table l (type varchar(10), name varchar(10), n integer)");
  m_subject.m_pKind = &SYNCID::CMPTABLELS_CONTENT;
  m_subject.m_select[0] = m_subject.m_select[1] = "select type, name, n from l";
  m_subject.m_case[0] = m_subject.m_case[1] = SQL_IC_MIXED;  // the default becomes false
  m_cmp[0] = std::make_unique<COstrelCmpSettings>(&m_subject);
  // The window is attached before Set, because the notice it counts is sent during Set.
  cmptest::NoticeWindow wnd;
  m_cmp[0]->SetNotifyWindow(&wnd);
  ASSERT_EQ(m_cmp[0]->Set(m_node, 0), 0) << AllMessages();
  EXPECT_EQ(wnd.Count(COstrelCmpSettings::WM_PROPERTIES_RETRIEVE), 1u) << "the view prepares first";
  // The window is a local of this test and the settings object belongs to the fixture, so the link
  // is cut before the window is destroyed.
  m_cmp[0]->ClearNotifyWindow();
  // SQLite's text columns are long (dynamic-buffer) columns: the character
  // rule leaves them case sensitive.
  EXPECT_EQ(Find(*m_cmp[0], 0, "type")->case_sensitive_ind, 1);
  EXPECT_EQ(Find(*m_cmp[0], 0, "name")->case_sensitive_ind, 0);
  EXPECT_EQ(Find(*m_cmp[0], 1, "n")->case_sensitive_ind, 0) << "every other column takes the default";
}

INSTANTIATE_TEST_SUITE_P(Servers, ColSettingsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Columns described by PostgreSQL and MariaDB tables, paired across the two.
class ColSettingsProductsTest : public ColSettingsTest {
 protected:
  void TearDown() override {
    ColSettingsTest::TearDown();
    // The describing connections' open transactions would hold the drops.
    for (CQVTr* tr : {&m_left, &m_right}) {
      // A test that ended before connecting leaves these transactions unconnected, and there is
      // nothing to roll back.
      if (!tr->IsConnected()) continue;
      tr->Rollback();
      tr->Disconnect();
    }
    // A table is recorded right after it was created, so a test that stops halfway still drops
    // exactly what it made. A fresh connection is used for each drop.
    for (auto& [conn, table] : m_tables) {
      tlytest::OdbcConn db;
      if (db.Connect(conn)) db.Exec("drop table " + table);
    }
  }
  // Connection string and table name of each table to drop.
  std::vector<std::pair<std::string, std::string>> m_tables;
  CQVTr m_left, m_right;
};

TEST_P(ColSettingsProductsTest, PostgreSQLAndMariaDBColumnsPair) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  const std::string lt = tlytest::UniqueName("csl_"), rt = tlytest::UniqueName("csr_");
  tlytest::OdbcConn pgDb, myDb;
  ASSERT_TRUE(pgDb.Connect(pg.ConnString()));
  ASSERT_TRUE(myDb.Connect(maria.ConnString()));
  ASSERT_TRUE(pgDb.Exec("create table " + lt + " (id integer primary key, Name varchar(10), amount numeric(10,2), "
                        "stamp timestamp)"));
  m_tables.emplace_back(pg.ConnString(), lt);
  ASSERT_TRUE(myDb.Exec("create table " + rt + " (ID int primary key, name varchar(10), amount decimal(10,2), "
                        "flag varbinary(4))"));
  m_tables.emplace_back(maria.ConnString(), rt);
  ASSERT_EQ(m_left.Connect(pg.ConnString().c_str()), 0);
  ASSERT_EQ(m_right.Connect(maria.ConnString().c_str()), 0);
  // Each side describes its columns through its own connection. The settings still go to the
  // repository, which may be of a third kind.
  m_subject.m_tr[0] = &m_left;
  m_subject.m_tr[1] = &m_right;
  COstrelCmpSettings& c =
      Bind("select id, Name, amount, stamp from " + lt, "select ID, name, amount, flag from " + rt);
  // PostgreSQL folds the unquoted Name to name; flag follows the amount pair.
  EXPECT_EQ(Pairs(c), "id/ID name/name amount/amount -/flag stamp/-");
  for (const char* col : {"id", "name", "amount"}) {
    for (int s : {0, 1}) {
      // MariaDB keeps the spelling ID from its create statement while PostgreSQL reports id, so
      // the right side has to be searched under the other spelling.
      const Row* r = Find(c, s, s && std::string(col) == "id" ? "ID" : col);
      ASSERT_NE(r, nullptr) << col;
      EXPECT_EQ(r->cmp_ind, 1) << col << " side " << s;
      EXPECT_EQ(r->upd_ind, 1) << col << " side " << s;
      EXPECT_EQ(r->select_ind, 1) << col << " side " << s;
    }
  }
  EXPECT_EQ(Find(c, 0, "amount")->decimal_digits, 2);
  EXPECT_EQ(Find(c, 1, "amount")->column_size, 10);
  // Each side shows its own product's type; sizes show only where the type has one.
  auto text = [&](int side, const char* col, int64_t field) {
    CDOstrelCmpSettings* d = c.GetSettingsDo(side);
    // The row is searched by column name, because a row's position in the store need not be its
    // place in the result list.
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      if (std::string(d->GetRow(i)->column_name) != col) continue;
      GETTEXT gt(255, GETTEXT::SHOW_NULL_FLAG);
      const char* t = d->GetItemTextFromRowID(static_cast<int64_t>(d->GetRowID(i)), field, gt, nullptr);
      // NULL, an empty text and a missing column give three different strings, so a failed check
      // shows which of them occurred.
      return gt.IsNULL() ? std::string("NULL") : std::string(t ? t : "");
    }
    return std::string("missing");
  };
  EXPECT_EQ(text(0, "amount", TDOstrelCmpSettings::colTypeName), "numeric(10,2)");
  EXPECT_EQ(text(1, "amount", TDOstrelCmpSettings::colTypeName), "decimal(10,2)");
  // An integer has no size of its own to show, so the field is NULL. The varchar(10) shows 10 but
  // has no decimal digits.
  EXPECT_EQ(text(0, "id", TDOstrelCmpSettings::colColumnSize), "NULL");
  EXPECT_EQ(text(0, "name", TDOstrelCmpSettings::colColumnSize), "10");
  EXPECT_EQ(text(0, "name", TDOstrelCmpSettings::colDecimalDigits), "NULL");
  // Reading the texts and building the defaults must not store anything.
  EXPECT_EQ(StoredCount(), "0");
}

// Any name both products accept pairs by name: quotes of either kind, a
// backtick, blanks, non-ASCII letters and reserved words; the pairs are
// stored in and read back from a repository of every kind.
class ColSettingsNamesTest : public ColSettingsProductsTest {};

TEST_P(ColSettingsNamesTest, NamesThatNeedQuotesPairAcrossProducts) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  // The literal with the non-ASCII letters is split before its last letter. A hex escape takes
  // every hex digit that follows, so an "e" straight after \x9F would be read as part of the
  // escape.
  const std::vector<std::string> names = {"it's", "say \"hi\"", "a`b", "due date", "gr\xC3\xB6\xC3\x9F" "e", "select",
                                          "'x'", "\"y\""};
  // The quote character is doubled only where it is the one in use. With a backtick, a`b becomes
  // `a``b`, while say "hi" keeps its double quotes as they are.
  auto quoted = [](const std::string& n, char q) {
    std::string out(1, q);
    for (char ch : n) out += ch == q ? std::string(2, q) : std::string(1, ch);
    return out + q;
  };
  std::string pgCols, myCols, pgSel, mySel;
  for (size_t i = 0; i < names.size(); ++i) {
    pgCols += (i ? ", " : "") + quoted(names[i], '"') + " integer";
    myCols += (i ? ", " : "") + quoted(names[i], '`') + " integer";
    pgSel += (i ? ", " : "") + quoted(names[i], '"');
    mySel += (i ? ", " : "") + quoted(names[i], '`');
  }
  const std::string lt = tlytest::UniqueName("csl_"), rt = tlytest::UniqueName("csr_");
  tlytest::OdbcConn pgDb, myDb;
  ASSERT_TRUE(pgDb.Connect(pg.ConnString()));
  ASSERT_TRUE(myDb.Connect(maria.ConnString()));
  ASSERT_TRUE(pgDb.Exec("create table " + lt + " (" + pgCols + ")")) << pgDb.LastError();
  m_tables.emplace_back(pg.ConnString(), lt);
  ASSERT_TRUE(myDb.Exec("create table " + rt + " (" + myCols + ")")) << myDb.LastError();
  m_tables.emplace_back(maria.ConnString(), rt);
  ASSERT_EQ(m_left.Connect(pg.ConnString().c_str()), 0);
  ASSERT_EQ(m_right.Connect(maria.ConnString().c_str()), 0);
  m_subject.m_tr[0] = &m_left;
  m_subject.m_tr[1] = &m_right;
  COstrelCmpSettings& c = Bind("select " + pgSel + " from " + lt, "select " + mySel + " from " + rt);
  std::string expect;
  // Both tables list the names in the same order and every name must pair, so the expected list
  // follows the order of the names.
  for (const std::string& n : names) expect += (expect.empty() ? "" : " ") + n + "/" + n;
  EXPECT_EQ(Pairs(c), expect);
  for (const std::string& n : names)
    for (int s : {0, 1}) {
      const Row* r = Find(c, s, n.c_str());
      ASSERT_NE(r, nullptr) << n;
      EXPECT_EQ(r->cmp_ind, 1) << n << " side " << s;
      EXPECT_EQ(r->select_ind, 1) << n << " side " << s;
      EXPECT_STREQ(r->column_name_other, n.c_str()) << n << " side " << s;
    }
  // Stored and read back, the pairs stay.
  for (int s : {0, 1})
    for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) c.GetSettingsDo(s)->OnColumnResize(c.GetRowIDFromItemID(s, i), 21);
  // Every row was resized first, because pairs with untouched defaults are not written. Without
  // those marks the second bind would only repeat the name match and would prove nothing about the
  // stored names.
  ASSERT_EQ(c.Update(), 0) << AllMessages();
  COstrelCmpSettings& again = Bind("select " + pgSel + " from " + lt, "select " + mySel + " from " + rt);
  EXPECT_EQ(Pairs(again), expect);
}

INSTANTIATE_TEST_SUITE_P(Servers, ColSettingsNamesTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// One repository kind is enough here, as this test looks at how the two products describe their
// columns and expects nothing to be stored. The names test stores its pairs and runs on every
// kind.
INSTANTIATE_TEST_SUITE_P(Servers, ColSettingsProductsTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

// The store's own rules, on rows made in the test.
class ColSettingsStoreTest : public cmptest::CmpTest {
 protected:
  // Adds a row straight to one side's store, with no described column behind it. A negative key or
  // a null partner leaves that field as AddRow made it.
  Row* Add(int side, const char* name, int16_t key = -1, const char* other = nullptr) {
    Row* r = m_cmp.GetSettingsDo(side)->AddRow();
    std::snprintf(r->column_name, sizeof r->column_name, "%s", name);
    r->column_name_ind = static_cast<int64_t>(std::strlen(name));
    if (key >= 0) r->key_seq = key, r->key_seq_ind = 2;
    if (other) {
      std::snprintf(r->column_name_other, sizeof r->column_name_other, "%s", other);
      r->column_name_other_ind = static_cast<int64_t>(std::strlen(other));
    }
    return r;
  }
  // The settings object has no subject, so these tests need neither a repository nor a connection.
  COstrelCmpSettings m_cmp{nullptr};
};

TEST_F(ColSettingsStoreTest, KeyRemovalImagesAndPairingOrder) {
  CDOstrelCmpSettings* d = m_cmp.GetSettingsDo(0);
  for (int16_t k : {1, 2, 3, 4}) Add(0, ("k" + std::to_string(k)).c_str(), k);
  // Keys above 2 move down by one: 3 becomes 2 and 4 becomes 3, which makes two changed rows. The
  // row that holds 2 is not touched, so 2 appears twice until that row's own key is cleared.
  EXPECT_EQ(d->RemoveKeySeq(2), 2u);
  std::vector<int16_t> keys;
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) keys.push_back(d->GetRow(i)->key_seq);
  EXPECT_EQ(keys, (std::vector<int16_t>{1, 2, 2, 3}));
  EXPECT_EQ(d->GetMaxKeySeq(), 3);
  // The fifth row, index 4, is both a comparison key and part of the primary key, so either image
  // could apply to it.
  Row* pk = Add(0, "pk", 5);
  pk->pk_seq = 1, pk->pk_seq_ind = 2;
  uint32_t image = 0;
  EXPECT_EQ(d->GetRowImageInfo(static_cast<int64_t>(d->GetRowID(4)), image), 1);
  EXPECT_EQ(image, 16365u) << "the key image wins over the primary-key image";
  EXPECT_EQ(d->GetRowImageInfo(999, image), 0);

  // Unmatched rows first, by name ignoring case; matched rows by their pair.
  const Row* zed = Add(1, "ZED");
  const Row* alpha = Add(1, "alpha", -1, "b");
  const Row* beta = Add(1, "Beta", -1, "a");
  // By name alone, ZED would come after alpha. It comes first because it has no partner, and that
  // is decided before the names are compared.
  EXPECT_LT(CDOstrelCmpSettings::CompareKeyEx(zed, 1, alpha, 1), 0);
  // alpha belongs to the left column b and Beta to the left column a, so Beta is first although
  // its own name is the later one.
  EXPECT_GT(CDOstrelCmpSettings::CompareKeyEx(alpha, 1, beta, 1), 0) << "ordered by the left column first";
  const Row* left = Add(0, "A", -1, "BETA");
  // The left row is A with partner BETA and the right row is Beta with partner a. Both stand for
  // the same pair when case is ignored, so they compare as equal.
  EXPECT_EQ(CDOstrelCmpSettings::CompareKeyEx(left, 0, beta, 1), 0) << "a user pair meets across the sides";
  EXPECT_EQ(CDOstrelCmpSettings::CompareKeyEx(Add(0, "Zed"), 0, zed, 1), 0);
}

TEST_F(ColSettingsStoreTest, ValuesShowThroughTheirMaps) {
  CDOstrelCmpSettings* d = m_cmp.GetSettingsDo(0);
  Row* r = Add(0, "c");
  // In ODBC a nullable value of 2 means that the driver does not know, hence the text "unknown".
  r->nullable = 2, r->nullable_ind = 2;
  r->select_ind = 0, r->select_ind_ind = 2;
  Row* parsed = Add(0, "p");
  // The row has to count as selected, since settings of an unselected row show blank and the
  // mapped text would not appear.
  parsed->select_ind = 1, parsed->select_ind_ind = 2;
  std::snprintf(parsed->parse_type_cd, sizeof parsed->parse_type_cd, "TEXT");
  parsed->parse_type_cd_ind = 4;
  const int64_t id = static_cast<int64_t>(d->GetRowID(0));
  GETTEXT text(255, GETTEXT::USE_VALUE_MAP);
  EXPECT_STREQ(d->GetItemTextFromRowID(id, TDOstrelCmpSettings::colNullable, text, nullptr), "unknown");
  EXPECT_STREQ(d->GetItemTextFromRowID(static_cast<int64_t>(d->GetRowID(1)), TDOstrelCmpSettings::colParseTypeCd,
                                       text, nullptr),
               "Text");
  // With the image flag added, the same kind of value is delivered as an image id instead of a
  // text.
  GETTEXT image(255, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE);
  d->GetItemTextFromRowID(id, TDOstrelCmpSettings::colSelectInd, image, nullptr);
  EXPECT_EQ(image.GetImageID(), 16185u);
}

TEST_F(ColSettingsStoreTest, SettingsThatDoNotApplyShowBlank) {
  CDOstrelCmpSettings* d = m_cmp.GetSettingsDo(0);
  auto flag = [](int16_t& v, int64_t& ind, int16_t value) { v = value, ind = 2; };
  // The compare and nill_is_null flags are set to 1 on purpose. A blank can then only come from
  // the row being unselected, not from a flag that is off.
  Row* unselected = Add(0, "a");
  flag(unselected->select_ind, unselected->select_ind_ind, 0);
  flag(unselected->cmp_ind, unselected->cmp_ind_ind, 1);
  flag(unselected->nill_is_null_ind, unselected->nill_is_null_ind_ind, 1);
  // This row is selected, so each blank has its own cause: upd_rtrim_ind is blank because upd_ind
  // is 0, and count_unique_dif_ind because cmp_ind is 0. Both flags are themselves set to 1.
  Row* noUpdate = Add(0, "b", -1, "X");
  flag(noUpdate->select_ind, noUpdate->select_ind_ind, 1);
  flag(noUpdate->upd_ind, noUpdate->upd_ind_ind, 0);
  flag(noUpdate->upd_rtrim_ind, noUpdate->upd_rtrim_ind_ind, 1);
  flag(noUpdate->cmp_ind, noUpdate->cmp_ind_ind, 0);
  flag(noUpdate->count_unique_dif_ind, noUpdate->count_unique_dif_ind_ind, 1);
  const int64_t a = static_cast<int64_t>(d->GetRowID(0)), b = static_cast<int64_t>(d->GetRowID(1));
  using C = TDOstrelCmpSettings;
  auto imageOf = [&](int64_t row, int64_t col) {
    GETTEXT gt(255, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE);
    d->GetItemTextFromRowID(row, col, gt, nullptr);
    return gt.GetImageID();
  };
  auto isNull = [&](int64_t row, int64_t col) {
    GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
    d->GetItemTextFromRowID(row, col, gt, nullptr);
    return gt.IsNULL();
  };
  EXPECT_EQ(imageOf(a, C::colCmpInd), GETTEXT::BLANK_IMAGE) << "not selected";
  EXPECT_TRUE(isNull(a, C::colNillIsNullInd));
  EXPECT_EQ(imageOf(a, C::colSelectInd), 16185u) << "the select flag itself still shows";
  EXPECT_EQ(imageOf(b, C::colUpdRTrimInd), GETTEXT::BLANK_IMAGE) << "not updated";
  EXPECT_EQ(imageOf(b, C::colCountUniqueDifInd), GETTEXT::BLANK_IMAGE) << "not compared";
  // An ignored user match shows as ignored only while its other column exists.
  EXPECT_EQ(imageOf(b, C::colCmpInd), GETTEXT::BLANK_IMAGE);
  // Until now side 1 had no columns, so the partner X did not exist and the compare flag was
  // blank. Adding a column called x is enough to show the ignored image, so the partner is looked
  // up without regard to case.
  uint64_t rowID = 0;
  tagQVSQLColumnsRow* x = m_cmp.GetColumns(1).AddRow(rowID);
  std::snprintf(x->column_name, sizeof x->column_name, "x");
  x->column_name_ind = 1;
  EXPECT_EQ(imageOf(b, C::colCmpInd), 16230u);
}

}  // namespace
