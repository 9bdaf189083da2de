// The column settings comparison's test fixture: a repository per server
// kind, one SQLite data file both sides describe, and a double of the data
// comparison that answers the settings comparison and records what the edit
// commands ask of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "qvcom/dataobject/qvrowstatus.h"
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

namespace colsettest {

using Row = tagTDOstrelCmpSettingsBuf;

// Describes a select on a real connection, as a data comparison would.
inline int32_t DescribeSelect(CQVTr& tr, const std::string& sql, CQVSQLColumns& out) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
  // 0 and 1 are the ODBC codes for success and success with information. Each step runs only if
  // the one before gave one of them, so the first failure decides the result.
  int16_t rc = stmt.InitSQLStmt();
  if (rc == 0 || rc == 1) rc = stmt.SQLPrepare(0);
  if (rc == 0 || rc == 1) rc = stmt.GetResultSetDescription(out);
  // Runs on success and failure alike, so the statement lets go of the caller's connection before
  // it is destroyed.
  stmt.ClearTransObject();
  return rc == 0 || rc == 1 ? 0 : -1;
}

// The data comparison as the settings comparison sees it: a select per side
// on a real connection, and the test's settings ids and defaults.
class SubjectDouble : public IOstrelCmpSettingsSubject {
 public:
  const CMPTYPE& GetCmpType() const override { return CMPTYPE::DATA; }
  const SYNCID& GetSubjectSyncID() const override { return *m_pKind; }
  // The mask keeps the index at 0 or 1. With the default ids side 0 is stored under rs_oid 1 and
  // side 1 under rs_oid 2, the numbers the tests query.
  int32_t GetEffectiveSettingsRsOid(int side) const override { return m_rs[side & 1]; }
  bool IsDoRefreshPending() const override { return m_bRefresh; }
  // Answers -1 as soon as a side has no connection or its select cannot be described. Side 0 may
  // already be filled by then, so the outputs count only after a 0.
  int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t) override {
    CQVSQLColumns* out[2] = {&side0, &side1};
    for (int s : {0, 1})
      if (!m_tr[s] || DescribeSelect(*m_tr[s], m_select[s], *out[s]) != 0) return -1;
    return 0;
  }
  bool IsDefaultIgnore(int side, const char* column) const override { return m_ignore[side & 1].count(column) != 0; }
  bool IsDefaultHide(int side, const char* column) const override { return m_hide[side & 1].count(column) != 0; }
  uint16_t GetQuotedIdentifierCase(int side) const override {
    // A test can force a value of 0 or more. Otherwise the connection decides, and without a
    // connection the answer is 0.
    if (m_case[side & 1] >= 0) return static_cast<uint16_t>(m_case[side & 1]);
    return m_tr[side & 1] ? m_tr[side & 1]->GetSQLIndentifierCase(true) : 0;
  }
  const DBMSTYPE* GetDBMSType(int side) const override { return m_tr[side & 1] ? m_tr[side & 1]->GetDBMSTypePtr() : nullptr; }
  bool IsAKKeySeq(int side) const override { return m_bAK[side & 1]; }
  const RTRIM& GetEffectivePropertyUpdSQLCharRTrim(int side) const override { return *m_pUpdRTrim[side & 1]; }

  // What the edit commands ask of the data comparison, as they ask it.
  int32_t ApplyCpEdit(uint64_t itemID, int mode) override {
    // The request is recorded before the answer is given, so an apply that the test makes fail
    // still appears in the list.
    m_applied.emplace_back(itemID, mode);
    return m_nApply;
  }
  int32_t ApplyCountUniqueDifEdit(uint64_t itemID) override {
    m_counted.push_back(itemID);
    return m_nApplyCount;
  }
  int32_t ApplyUpEdit(int side, uint64_t itemID) override {
    m_upApplied.emplace_back(side, itemID);
    // Update edits always succeed here, which is why the tests expect 1 from the update commands.
    return 1;
  }
  bool LockForCpEdit() override {
    // A refused lock is not counted, so a caller that releases after a refusal would drive the
    // counter below 0.
    if (m_bCpBusy) return false;
    ++m_nCpLocks;
    return true;
  }
  void ReleaseCpEditLock() override { --m_nCpLocks; }
  // Shares the busy flag but not the counter, so m_nCpLocks tells only of compare-settings locks.
  bool LockForUpEdit(int) override { return !m_bCpBusy; }
  bool AllowCpEdit() const override { return !m_bCpEditOff; }
  void NotifyCmpWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    m_posted.emplace_back(message, wParam, lParam);
  }
  // Kept in a list of its own, so Posted counts only the messages sent without waiting.
  void NotifyCmpWindowWait(uint32_t message, intptr_t lParam) override { m_waited.emplace_back(message, lParam); }
  size_t Posted(uint32_t message) const {
    return static_cast<size_t>(std::count_if(m_posted.begin(), m_posted.end(),
                                             [&](const auto& p) { return std::get<0>(p) == message; }));
  }
  // Clears the lists that the edit tests compare. The preset answers, the lock counter and
  // m_waited keep their values.
  void ClearRecords() {
    m_applied.clear();
    m_counted.clear();
    m_upApplied.clear();
    m_posted.clear();
  }

  std::vector<std::pair<uint64_t, int>> m_applied;
  std::vector<uint64_t> m_counted;
  std::vector<std::pair<int, uint64_t>> m_upApplied;
  std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> m_posted;
  std::vector<std::pair<uint32_t, intptr_t>> m_waited;
  // The answer for every compare edit: 0 for a started recompare, 1 for applied at once, -1 for an
  // apply that failed.
  int32_t m_nApply = 0;
  int32_t m_nApplyCount = 0;
  bool m_bCpBusy = false;  // a comparison holds the compare-settings lock
  bool m_bCpEditOff = false;  // the data comparison refuses compare-settings edits
  int m_nCpLocks = 0;
  // Borrowed from the fixture, which owns the connections and must keep them open while a
  // comparison is bound.
  CQVTr* m_tr[2] = {nullptr, nullptr};
  const SYNCID* m_pKind = &SYNCID::CMPTABLE_DATA;
  std::string m_select[2];
  int32_t m_rs[2] = {1, 2};
  int m_case[2] = {-1, -1};  // -1: the connection's own answer
  bool m_bRefresh = false;
  bool m_bAK[2] = {false, false};  // the side's key is an alternate key
  const RTRIM* m_pUpdRTrim[2] = {&RTRIM::PerColumn, &RTRIM::PerColumn};
  std::set<std::string> m_ignore[2], m_hide[2];
};

// The server kind chooses only the repository. The compared data is in SQLite for every kind, so
// differences between runs come from how the settings are stored.
class ColSettingsTest : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    // The tests' own connection. The code under test uses the facade's connection, so a value read
    // here has really left the comparison.
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    // Both sides read one SQLite data file.
    ASSERT_TRUE(m_dataDb.Connect(m_data.ConnString()));
    for (int s : {0, 1}) {
      m_tr[s] = std::make_unique<CQVTr>();
      ASSERT_EQ(m_tr[s]->Connect(m_data.ConnString().c_str()), 0);
      m_subject.m_tr[s] = m_tr[s].get();
    }
    m_node = new NODE(NODETYPE::RESULTSET);
    // This reference is given back by the Release in TearDown.
    m_node->Acquire();
    // Added last, so messages from setting up the connections do not show in Errors or
    // AllMessages.
    CQVMsg::Get().AddLog(&m_log);
  }
  void TearDown() override {
    CQVMsg::Get().RemoveLog(&m_log);
    // The comparisons go first because they use the node, the subject's connections and the
    // repository, all of which are taken down after them.
    for (auto& c : m_cmp) {
      if (c) c->Set(nullptr, 0);
      c.reset();
    }
    // The node is still null when SetUp ended early, since TearDown runs in that case too.
    if (m_node) m_node->Release(0);
    cmptest::DropAppFcd();
    for (auto& tr : m_tr)
      if (tr) tr->Disconnect();
    m_db.Disconnect();
    // The facade's connection has to be gone before the repository it points to is removed.
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }

  // A fatal failure in a void helper ends only the helper, so the calling test runs on after a
  // failed statement.
  void Data(const std::string& sql) { ASSERT_TRUE(m_dataDb.Exec(sql)) << sql << ": " << m_dataDb.LastError(); }
  void Repo(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql << ": " << m_db.LastError(); }
  std::string Value(const std::string& sql) {
    std::string v = tlytest::Scalar(m_db, sql);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }
  // A stored settings row of the data comparison type; `rest` names more
  // columns and `values` their values.
  void Store(int32_t rs, const std::string& column, int32_t rsOther, const std::string& rest = "",
             const std::string& values = "") {
    // The arguments go into the statement as they are, so text in `values` needs its own quotes,
    // and `rest` and `values` must list the same number of entries.
    Repo("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other" +
         (rest.empty() ? "" : ", " + rest) + ") values ('DATA', " + std::to_string(rs) + ", '" + column + "', " +
         std::to_string(rsOther) + (values.empty() ? "" : ", " + values) + ")");
  }
  // The two selects and a new comparison bound to the node.
  COstrelCmpSettings& Bind(const std::string& left, const std::string& right, int32_t expect = 0) {
    m_subject.m_select[0] = left;
    m_subject.m_select[1] = right;
    // The slots alternate: the first Bind takes 0, the second 1, and a third replaces the first.
    // At most two comparisons live at once, and a reference is good until the second Bind after
    // its own.
    auto& c = m_cmp[m_nCmp++ % 2];
    // The old comparison is unbound before it is replaced, the same order TearDown uses.
    if (c) c->Set(nullptr, 0);
    c = std::make_unique<COstrelCmpSettings>(&m_subject);
    // With the default, a Set that does not answer 0 fails here with all logged messages. The
    // reference is returned either way.
    EXPECT_EQ(c->Set(m_node, 0), expect) << AllMessages();
    return *c;
  }
  // "left/right" per result, "-" for a missing side.
  static std::string Pairs(const COstrelCmpSettings& c) {
    std::string out;
    // Walks the items in list order, so the text shows the pairing and the order together. A
    // right-only code2 reads "-/code2".
    for (uint64_t i = 0; i < c.GetItemCountBase(); ++i) {
      if (!out.empty()) out += " ";
      for (int s : {0, 1}) {
        const Row* r = c.GetRowFromItemID(s, i);
        out += (s ? "/" : "") + std::string(r ? r->column_name : "-");
      }
    }
    return out;
  }
  // Returns the live row inside the comparison, not a copy, so a test can change a field through
  // it. The name must match in case, and null means that the side has no such column.
  static Row* Find(const COstrelCmpSettings& c, int side, const char* name) {
    const CDOstrelCmpSettings* d = c.GetSettingsDo(side);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
      if (std::string(d->GetRow(i)->column_name) == name) return d->GetRow(i);
    return nullptr;
  }
  std::string AllMessages() const {
    std::string all;
    for (const auto& l : m_log.Records()) all += "[" + l.kind + " " + l.code + "] " + l.text + "\n";
    return all;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : m_log.Records())
      if (l.kind == "msg" && l.code == MSGTYPE::ERR.GetCD()) out.push_back(l.text);
    return out;
  }
  std::string StoredCount(const std::string& where = "1 = 1") {
    return Value("select count(*) from ostrel_column_cmp where " + where);
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  // Started from its member initializer, so the data file's server exists before SetUp connects to
  // it.
  tlytest::TestServer m_data{tlytest::ServerKind::SQLite};
  tlytest::OdbcConn m_dataDb;
  std::unique_ptr<CQVTr> m_tr[2];
  SubjectDouble m_subject;
  NODE* m_node = nullptr;
  std::unique_ptr<COstrelCmpSettings> m_cmp[2];
  int m_nCmp = 0;
  tlytest::LogCapture m_log;
};

}  // namespace colsettest
