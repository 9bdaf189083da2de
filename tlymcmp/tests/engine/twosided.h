/*
 * Drives a comparison engine over two live selects, so that a test controls each column's settings
 * and can look at the joined rows. Opening the fixture connects one transaction per side and puts
 * a row store on each into the comparison. The test then sets each side's select and column
 * settings, and a run fetches both sides, cross-references their columns, sorts the rows and
 * compares them. Settings must be in place before the run, because they are read while the fetch
 * builds the columns.
 */
#pragma once
// A two-sided comparison over real rows: each side is a row store whose
// columns are learned from its select on a real connection, with compare
// and update settings given per column name by the test.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcmp/rowstore/mxqvdodyn.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "testsupport/doubles/testcmp.h"

namespace twoside {

using DoT = CDOstrelCmp<TDOstrelCmpDyn>;

struct ColSet {
  tagCmpProperty cp{true};
  tagUpdProperty up;
};

class SideStore : public MXQVDoDyn<DoT, tagQVSQLColumnsRow> {
 public:
  SideStore(COstrelCmp<TDOstrelCmpDyn>* cmp, uint32_t side, CQVTr* tr) : MXQVDoDyn(cmp, side, 0) {
    SetTransObject(tr);
  }
  // The transaction is borrowed, so the store detaches from it here and the connection has to
  // outlive the store.
  ~SideStore() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "side"; }
  void IdentifyRow(std::ostream&, const RowT*, int) override {}
  bool IsSetNA() const override { return false; }
  bool IsUpdatesApplicable() override { return true; }
  COstrelDsPoolList* GetDsPoolList() override { return nullptr; }
  uint64_t GetColFlagsBufSize(uint32_t columns) override { return columns; }
  void SetColFlagsOffset(uint64_t offset) override { DoT::SetColFlagsOffset(offset); }
  void SetSQLSelect(CQVSQLStmt& stmt) override { stmt.SetSQL(m_strSelect.c_str(), STMTTYPE::SELECT); }
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override { SetSQLSelect(stmt); }
  // The select is copied into the caller's string, so the returned pointer is good only while that
  // string lives unchanged.
  const char* GetVirtualSQLSelect(std::string& text, uint32_t) override { return (text = m_strSelect).c_str(); }
  int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t&, int16_t&) override {
    descs.clear();
    if (GetResultSetInfo(m_columns) != 0) return 0;
    for (uint64_t i = 0; i < m_columns.GetRowCount(); ++i) descs.push_back({i, m_columns.GetRow(i)});
    return 1;
  }
  int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, tagQVSQLColumnsRow*,
                            uint64_t) override {
    ColSet set;
    // The lookup is exact, case included, so a setting must be keyed by the name the select
    // reports. A column without a name is looked up as the empty string, and one without a setting
    // keeps the ColSet defaults.
    auto it = m_settings.find(bca && bca->m_szName ? bca->m_szName : "");
    if (it != m_settings.end()) set = it->second;
    return DoT::AddResultSetCol(bca, npa, set.cp, set.up, column, -1);
  }
  bool AcquireUpReadLock(uint32_t) override {
    // A refused lock leaves the count alone, so m_nLocks returns to zero when each granted lock is
    // released once.
    if (!m_bLockFree) return false;
    ++m_nLocks;
    return true;
  }
  void ReleaseUpReadLock() override { --m_nLocks; }
  // Builds the columns from the select and fetches its rows, unsorted.
  int16_t Fetch() {
    ClearDataObject();
    if (SetDataObject() != 0 || !HasResultSet()) return -1;
    int16_t rc = Execute(TDOstrelCmpDyn::SelectID);
    if (QVSqlFailed(rc)) return rc;
    uint64_t rows = 0;
    rc = FetchAll(rows, 0);
    // Running out of rows is the normal end of a fetch and is turned into 0, since Run takes any
    // other value as a failure.
    return rc == SQL_NO_DATA ? 0 : rc;
  }
  int64_t Col(const char* name) const { return GetDataObjectCol(name, true); }
  std::string Text(int64_t rowID, const char* col) {
    GETTEXT gt(255, GETTEXT::SHOW_NULL_FLAG);
    const char* t = GetItemTextFromRowID(rowID, Col(col), gt, nullptr);
    // The text is copied into the returned string because it may lie in gt, which ends with this
    // call. A null pointer becomes an empty string.
    return t ? t : "";
  }
  using DoT::m_pPrimary;

  std::string m_strSelect;
  std::map<std::string, ColSet> m_settings;
  bool m_bLockFree = true;
  int m_nLocks = 0;

 private:
  CQVSQLColumns m_columns;
};

class PairCmp : public COstrelCmp<TDOstrelCmpDyn> {
 public:
  PairCmp() : COstrelCmp(SYNCID::CMPTABLE_DATA, nullptr) {}
  ~PairCmp() override {
    // Threads are joined before the stores they may be using are destroyed, and while the
    // overrides of this class can still be called.
    StopAndJoinThreads();
    DestroyDataObjects();
  }
  using COstrelCmp::GetCmpResultW;
  using COstrelCmp::SetInline;
  int32_t Set(NODE*, uint32_t) override { return 0; }
  void ResetData() override {}
  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return true; }
  void StopThreads() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}
  int32_t Retrieve(NODE*, uint32_t) override { return 0; }
  bool AllowContinue() const override { return m_bContinue; }
  // Any negative m_nStopAfter means no limit. With 2, the stop is signaled as soon as two results
  // exist; with 0, from the start.
  bool IsCompareStopSignaled() const override { return m_nStopAfter >= 0 && GetItemCountBase() >= uint64_t(m_nStopAfter); }

  // Both sides on their own connections, fetched and key-sorted, then joined.
  int32_t Run() {
    for (int s : {0, 1}) {
      if (Side(s).Fetch() != 0) return -2;
    }
    // The columns of a side are known only after its fetch, so the cross-reference has to wait for
    // both.
    SetColumnsXRef();
    for (int s : {0, 1}) Side(s).SortForComparing(false);
    // The last point where a test can change rows, settings or locks after sorting and before the
    // join.
    if (m_fnBeforeCompare) m_fnBeforeCompare();
    return Compare();
  }
  // The cast is unchecked and relies on Open having put a SideStore in both places.
  SideStore& Side(int s) { return *static_cast<SideStore*>(GetDo(s)); }
  // "L:<left key>|R:<right key>" per result, "-" for a missing side.
  std::string Records(const char* keyCol) {
    std::string out;
    for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
      const tagCmpResult* r = GetCmpResult(i);
      if (!out.empty()) out += " ";
      for (int s : {0, 1}) {
        if (s) out += "/";
        // A pair with key 1 followed by a row 2 found only on the left gives "1/1 2/-".
        out += r->m_nRowID[s] == -1 ? "-" : Side(s).Text(r->m_nRowID[s], keyCol);
      }
    }
    return out;
  }

  std::function<void()> m_fnBeforeCompare;
  bool m_bContinue = true;
  int64_t m_nStopAfter = -1;
};

// A comparison of two sides, each a select on its own connection.
class TwoSidedTest : public cmptest::CmpTest {
 protected:
  void TearDown() override {
    // The comparison goes first because its stores still refer to the transactions reset next.
    m_cmp.reset();
    for (auto& tr : m_tr) tr.reset();
    CQVMsg::Get().RemoveLogs();
    cmptest::CmpTest::TearDown();
  }
  // Connects both sides to the server and makes the comparison.
  ::testing::AssertionResult Open(const tlytest::TestServer& server) { return Open(server, server); }
  // The left side on one server, the right side on another; m_db reaches the left one.
  ::testing::AssertionResult Open(const tlytest::TestServer& left, const tlytest::TestServer& right) {
    if (!m_db.Connect(left.ConnString())) return ::testing::AssertionFailure() << m_db.LastError();
    m_cmp = std::make_unique<PairCmp>();
    const tlytest::TestServer* servers[2] = {&left, &right};
    for (int s : {0, 1}) {
      m_tr[s] = std::make_unique<CQVTr>();
      if (m_tr[s]->Connect(servers[s]->ConnString().c_str()) != 0)
        return ::testing::AssertionFailure() << "side " << s << " does not connect";
      m_cmp->SetDo(s, new SideStore(m_cmp.get(), static_cast<uint32_t>(s), m_tr[s].get()));
    }
    return ::testing::AssertionSuccess();
  }
  SideStore& Side(int s) { return m_cmp->Side(s); }
  static ColSet Key(uint16_t seq) {
    ColSet c;
    c.cp.m_nKeySeq = seq;
    return c;
  }
  static ColSet Updatable() {
    ColSet c;
    c.up.m_bUpdate = true;
    return c;
  }

  // Members are destroyed in reverse order, so m_cmp stays declared after m_tr to go before the
  // connections its stores use.
  tlytest::OdbcConn m_db;
  std::unique_ptr<CQVTr> m_tr[2];
  std::unique_ptr<PairCmp> m_cmp;
};

}  // namespace twoside
