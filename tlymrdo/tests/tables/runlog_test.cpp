// The run log tables on repositories of every product, written item by item
// as the run log writer writes them: the log row first (its key read back),
// then a diagnostic or message detail row under that key, one transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tlymrdo/tables/ostrelrun.h"
#include "tlymrdo/tables/ostrelrunlog.h"
#include "tlymrdo/tables/ostrelrunlogdiag.h"
#include "tlymrdo/tables/ostrelrunlogmsg.h"
#include "testsupport/runfixture.h"


namespace {

// Writes a run's log through the run log tables and reads it back, on one open run (m_runOid) and
// one transaction object (m_tr). WriteItem inserts the log row and hands out its key, which a test
// then sets as run_log_oid on a detail row, so the log row has to come first. Each table object is
// tied to m_tr before use and released with ClearTransObject afterwards. Results are checked after
// a commit, by plain queries or by retrieving through the tables.
class RunLogTest : public rdotest::RunRepositoryTest {
 protected:
  // Writes one log row; its new key, -1 on failure.
  int32_t WriteItem(const char* level, const char* kind, const std::string* text) {
    // A null text leaves log_text unset, while a pointer to an empty string still goes through
    // SetLogText. The checks in here are EXPECTs because gtest's ASSERT macros can't be used in a
    // function that returns a value.
    CDOstrelRunLog log;
    log.SetTransObject(m_tr.get());
    auto* r = log.AddRow();
    log.SetCol(r->ind_run_oid, r->run_oid, m_runOid);
    log.SetCol(r->ind_log_type_cd, r->log_type_cd, level);
    log.SetCol(r->ind_log_item_type_cd, r->log_item_type_cd, kind);
    if (text) {
      EXPECT_TRUE(log.SetLogText(r, *text));
    }
    int64_t affected = 0;
    int32_t rc = log.Update(affected);
    // Update fills run_log_oid in the row it inserted. A zero return code without a key also
    // counts as failure, so callers need only test for a key above 0.
    int32_t key = rc == 0 && r->ind_run_log_oid != SQL_NULL_DATA ? r->run_log_oid : -1;
    log.ClearTransObject();
    return key;
  }

};

}  // namespace

TEST_P(RunLogTest, MessageAndDiagnosticDetailsShareTheirLogRowsKey) {
  std::string msgText = "Failed to connect";
  int32_t msgKey = WriteItem("ERR", "MSG", &msgText);
  ASSERT_GT(msgKey, 0) << AllMessages();
  CDOstrelRunLogMsg msg;
  msg.SetTransObject(m_tr.get());
  auto* m = msg.AddRow();
  msg.SetCol(m->ind_run_log_oid, m->run_log_oid, msgKey);
  msg.SetCol(m->ind_msg_type_cd, m->msg_type_cd, "ERR");
  msg.SetCol(m->ind_msg_caption, m->msg_caption, "Connect");
  msg.SetCol(m->ind_utype, m->utype, 0x10);
  msg.SetCol(m->ind_return_code, m->return_code, -1);
  int64_t affected = 0;
  ASSERT_EQ(msg.Update(affected), 0) << AllMessages();
  msg.ClearTransObject();

  std::string diagText = "syntax error";
  int32_t diagKey = WriteItem("ERR", "DIAG", &diagText);
  // Keys grow in the order of writing, which also rules out the -1 of a failed write, since msgKey
  // is above 0.
  ASSERT_GT(diagKey, msgKey);
  CDOstrelRunLogDiag diag;
  diag.SetTransObject(m_tr.get());
  auto* d = diag.AddRow();
  diag.SetCol(d->ind_run_log_oid, d->run_log_oid, diagKey);
  diag.SetCol(d->ind_sqlstate, d->sqlstate, "42000");
  diag.SetCol(d->ind_native_error, d->native_error, 1064);
  diag.SetCol(d->ind_sql_return, d->sql_return, int16_t{-1});
  ASSERT_EQ(diag.Update(affected), 0) << AllMessages();
  diag.ClearTransObject();
  // A text item has no detail.
  ASSERT_GT(WriteItem("INFO", "TEXT", nullptr), diagKey);
  // Three log rows and two detail rows go into this one commit.
  ASSERT_EQ(m_tr->Commit(), 0);

  // Query gives values as text in select order, so index 2 is the caption and index 4 the return
  // code, compared as "-1".
  auto msgs = Query("select run_log_oid, msg_type_cd, msg_caption, utype, return_code from ostrel_run_log_msg").rows;
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0][0], std::to_string(msgKey));
  EXPECT_EQ(msgs[0][2], "Connect");
  EXPECT_EQ(msgs[0][4], "-1");
  // The column the product reserves is read through the table as any other.
  CDOstrelRunLogDiag back;
  back.SetTransObject(m_tr.get());
  // The bind row carries the parameters of the select, here just the key. Execute runs the
  // statement, and only FetchAll brings the rows into the table and counts them in n.
  auto* b = back.GetBindRow();
  back.SetCol(b->ind_run_log_oid, b->run_log_oid, diagKey);
  uint64_t n = 0;
  bool canceled = false;
  ASSERT_EQ(back.Execute(CDOstrelRunLogDiag::SelectID, canceled), 0) << AllMessages();
  ASSERT_EQ(back.FetchAll(n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(back.GetRow(0)->sqlstate, "42000");
  EXPECT_EQ(back.GetRow(0)->native_error, 1064);
  back.ClearTransObject();
  EXPECT_EQ(Query("select count(*) from ostrel_run_log_diag").rows[0][0], "1");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunLogTest, TextsOfEveryLengthRoundTripAndEmptyIsNull) {
  // 3 * 1024 * 1024 + 17 is 3145745 characters, not a round size. Every 997th one is replaced by a
  // letter that depends on its position (0 gives 'a', 997 gives 'j' as 997 % 26 is 9), so a lost
  // or swapped piece shows up in the comparison.
  std::string big(3 * 1024 * 1024 + 17, 'x');
  for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
  const std::string texts[] = {"", "one line", "quote ' and ; -- and \xc3\xa9", big};
  for (const auto& t : texts) ASSERT_GT(WriteItem("INFO", "TEXT", &t), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  CDOstrelRunLog log;
  log.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(log.Retrieve(m_runOid, n), 0) << AllMessages();
  ASSERT_EQ(n, 4u);
  // Sorting by key restores the order of writing, so got[i] belongs to texts[i] whatever order
  // Retrieve returns.
  std::vector<std::pair<int32_t, std::string>> got;
  for (uint64_t i = 0; i < n; ++i) {
    auto* r = log.GetRow(i);
    // The indicator is asked first, and the marker keeps a NULL apart from a text that is merely
    // empty.
    got.emplace_back(r->run_log_oid, r->ind_log_text == SQL_NULL_DATA ? "<null>" : CDOstrelRunLog::GetLogText(r));
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got[0].second, "<null>");
  EXPECT_EQ(got[1].second, texts[1]);
  EXPECT_EQ(got[2].second, texts[2]);
  EXPECT_EQ(got[3].second.size(), big.size());
  // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both three-megabyte strings
  // on a mismatch.
  EXPECT_TRUE(got[3].second == big);
  // A run without items.
  EXPECT_EQ(log.Retrieve(m_runOid + 1000, n), SQL_NO_DATA);
  // n still held 4 from the first Retrieve, so this shows that it is reset when nothing is found.
  EXPECT_EQ(n, 0u);
  log.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunLogTest, DeletingARunsItemsTakesTheirDetailsAlong) {
  std::string t = "x";
  int32_t key = WriteItem("ERR", "MSG", &t);
  ASSERT_GT(key, 0);
  CDOstrelRunLogMsg msg;
  msg.SetTransObject(m_tr.get());
  auto* m = msg.AddRow();
  msg.SetCol(m->ind_run_log_oid, m->run_log_oid, key);
  msg.SetCol(m->ind_msg_type_cd, m->msg_type_cd, "ERR");
  int64_t affected = 0;
  ASSERT_EQ(msg.Update(affected), 0);
  msg.ClearTransObject();
  CDOstrelRunLog log;
  log.SetTransObject(m_tr.get());
  auto* b = log.GetBindRow();
  log.SetCol(b->ind_run_oid, b->run_oid, m_runOid);
  ASSERT_EQ(log.UpdateRow(affected, b, CDOstrelRunLog::DeleteByRunOidID, 0), 0) << AllMessages();
  // One is the log row alone; the message row that goes with it is not counted.
  EXPECT_EQ(affected, 1);
  log.ClearTransObject();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Query("select count(*) from ostrel_run_log_msg").rows[0][0], "0");
}

RDO_INSTANTIATE(RunLogTest);
