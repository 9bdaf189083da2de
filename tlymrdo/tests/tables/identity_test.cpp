// The key of a row inserted into a table with a generated key: read back
// after the server's time and user were put into the row, on the insert's own
// connection, so an equal row that another session inserts at the same moment
// never lends it its key. Exercised through a table class over ostrel_script,
// a repository table with a generated key and a long text.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tlymrdo/base/ostreltable.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using tlytest::ServerKind;

namespace {

class TDScriptProbe {
 public:
  struct tagScriptProbe {
    tagRowCtrl ctrl;
    SQLLEN ind_script_oid;
    int32_t script_oid;
    SQLLEN ind_script_name;
    char script_name[257];
    SQLLEN ind_script_text;
    char* script_text;
    tagOstrelAudit audit;
  };
  using tagBUF = tagScriptProbe;
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    IdentityID = 3,
    NowAndUserID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID
  };
};

class CDOScriptProbe : public TDScriptProbe, public CDOstrelTable<TDScriptProbe> {
 public:
  explicit CDOScriptProbe(CQVTr* tr, bool serverInit = true) : CDOstrelTable(tr) {
    using K = OstrelColKind;
    DefineColumn<K::Integer>(m_bcaOid, &m_parmOid, "script_oid", &tagBUF::ind_script_oid, &tagBUF::script_oid);
    DefineColumn<K::VarChar>(m_bcaName, &m_parmName, "script_name", &tagBUF::ind_script_name, &tagBUF::script_name);
    DefineColumn<K::LongText>(m_bcaText, &m_parmText, "script_text", &tagBUF::ind_script_text, &tagBUF::script_text);
    FinishColumns();
    if (serverInit) SetServerInitStmtID(InsertID, NowAndUserID);
  }
  ~CDOScriptProbe() override { ClearTransObject(); }

  const char* GetSQLTableName() override { return "ostrel_script"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override {
    IdentifyCol(os, "\nscript_name: ", row->ind_script_name, row->script_name);
  }
  int GetIdentityStmtID() override { return IdentityID; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) override {
    switch (id) {
      case SelectID:
        return BuildSelectAll(stmt, "from ostrel_script where script_oid = :script_oid");
      case InsertID:
        return BuildInsert(stmt, {&m_parmName, &m_parmText}, OstrelAudit::Row);
      case IdentityID:
        return m_bForceMax ? BuildMaxIdentity(stmt, m_bcaOid, {"script_name"})
                           : BuildIdentity(stmt, m_bcaOid, {"script_name"});
      case NowAndUserID:
        return BuildNowAndUser(stmt);
      default:
        return 0;
    }
  }
  // Runs between the insert and the key's read-back.
  int16_t OnExecute(int id) override {
    if (id == InsertID && m_fnAfterInsert) m_fnAfterInsert();
    return CDOstrelTable::OnExecute(id);
  }

  int16_t RetrieveByKey(int32_t key, uint64_t& count, bool& canceled) {
    SetCol(GetBindRow()->ind_script_oid, GetBindRow()->script_oid, key);
    return RetrieveRows(SelectID, count, canceled, [key] { return " for script_oid " + std::to_string(key); });
  }
  tagBUF* Add(const std::string& name, const std::string& text) {
    tagBUF* r = AddRow();
    SetCol(r->ind_script_name, r->script_name, name.c_str());
    void* p = nullptr;
    CopyDynBufVal(p, m_bcaText, text.data(), text.size());
    SetDynBuf(m_bcaText, r, p, static_cast<SQLLEN>(text.size()));
    return r;
  }
  std::string Text(const tagBUF* r) const {
    return r->ind_script_text == SQL_NULL_DATA ? "<null>" : std::string(r->script_text, r->ind_script_text);
  }

  tagBoundColAttr m_bcaOid, m_bcaName, m_bcaText;
  NAMEDPARMATTR m_parmOid, m_parmName, m_parmText;
  bool m_bForceMax = false;
  std::function<void()> m_fnAfterInsert;
};

class IdentityTest : public RepositoryTest {
 protected:
  // The script text the server holds under each key.
  std::map<int32_t, std::string> TextsByKey() {
    std::map<int32_t, std::string> out;
    for (const auto& row : Query("select script_oid, script_text from ostrel_script").rows)
      out[std::stoi(*row[0])] = row[1].value_or("<null>");
    return out;
  }
};

}  // namespace

TEST_P(IdentityTest, AnInsertReadsServerTimeAndUserFirstAndItsKeyBackIntoTheRow) {
  CDOScriptProbe t(m_tr.get());
  const std::string text(100000, 'x');
  auto* r = t.Add("probe", text + "'; end");
  int64_t affected = 0;
  ASSERT_EQ(t.UpdateRow(affected, r, 0), 0) << AllMessages();
  EXPECT_NE(r->ind_script_oid, SQL_NULL_DATA);
  EXPECT_GT(r->script_oid, 0);
  EXPECT_NE(r->audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  EXPECT_GE(r->audit.ctrl_ins_dtm.year, 2024);
  EXPECT_STREQ(r->audit.ctrl_usr_id, ServerUser().c_str());
  const int32_t key = r->script_oid;
  ASSERT_EQ(m_tr->Commit(), 0);
  auto texts = TextsByKey();
  ASSERT_EQ(texts.count(key), 1u);
  EXPECT_EQ(texts[key], text + "'; end");
  // The long text comes back whole through a retrieve by the key.
  uint64_t n = 0;
  bool canceled = false;
  ASSERT_EQ(t.RetrieveByKey(key, n, canceled), 0);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(t.Text(t.GetRow(0)), text + "'; end");
  EXPECT_EQ(std::string(t.GetRow(0)->audit.ctrl_usr_id), ServerUser());
}

TEST_P(IdentityTest, AnEqualRowInsertedByAnotherSessionMeanwhileKeepsItsOwnKey) {
  // Each statement commits at once, so the other session's row is visible
  // between this insert and its key's read-back.
  ASSERT_EQ(m_tr->SetAutoCommit(true), 0);
  std::unique_ptr<CQVTr> other = Connect();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->SetAutoCommit(true), 0);
  for (bool forceMax : {false, true}) {
    SCOPED_TRACE(forceMax ? "largest key among equal rows" : "native key query");
    CDOScriptProbe t(m_tr.get());
    t.m_bForceMax = forceMax;
    auto* r = t.Add("same name", forceMax ? "mine, max" : "mine, native");
    int32_t otherKey = -1;
    t.m_fnAfterInsert = [&] {
      // The other session writes a row with this row's name, time and user.
      CDOScriptProbe o(other.get(), false);
      auto* x = o.Add(r->script_name, "theirs");
      x->audit = r->audit;
      int64_t a = 0;
      ASSERT_EQ(o.UpdateRow(a, x, 0), 0) << AllMessages();
      otherKey = x->script_oid;
    };
    int64_t affected = 0;
    ASSERT_EQ(t.UpdateRow(affected, r, 0), 0) << AllMessages();
    ASSERT_GT(otherKey, 0);
    auto texts = TextsByKey();
    if (!forceMax) {
      EXPECT_EQ(texts[r->script_oid], "mine, native");
    } else {
      // What the native query avoids: the other session's key is taken.
      EXPECT_EQ(r->script_oid, otherKey);
      EXPECT_EQ(texts[r->script_oid], "theirs");
    }
  }
}

TEST_P(IdentityTest, TwoThreadsInsertingAtOnceEachReadTheirOwnKeys) {
  constexpr int kRows = 25;
  struct Result {
    std::vector<std::pair<int32_t, std::string>> keys;
    std::string failure;
  };
  Result results[2];
  std::atomic<int> ready{0};
  auto work = [&](int w) {
    Result& res = results[w];
    std::unique_ptr<CQVTr> tr = m_repo->Connect();
    if (!tr || tr->SetAutoCommit(true) != 0) {
      res.failure = "no connection";
      return;
    }
    CDOScriptProbe t(tr.get());
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    for (int i = 0; i < kRows; ++i) {
      // The same name in both threads: only the key query tells the rows apart.
      std::string text = "thread " + std::to_string(w) + " row " + std::to_string(i);
      auto* r = t.Add("shared name", text);
      int64_t affected = 0;
      int16_t rc = t.UpdateRow(affected, r, 0);
      if (QVSqlFailed(rc)) {
        res.failure = "insert failed: " + std::to_string(rc);
        return;
      }
      res.keys.emplace_back(r->script_oid, text);
    }
    t.ClearTransObject();
    tr->Disconnect();
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  ASSERT_EQ(results[0].failure, "") << AllMessages();
  ASSERT_EQ(results[1].failure, "") << AllMessages();
  auto texts = TextsByKey();
  EXPECT_EQ(texts.size(), 2u * kRows);
  for (const Result& res : results) {
    ASSERT_EQ(res.keys.size(), static_cast<size_t>(kRows));
    for (const auto& [key, text] : res.keys) EXPECT_EQ(texts[key], text) << key;
  }
}

RDO_INSTANTIATE(IdentityTest);
