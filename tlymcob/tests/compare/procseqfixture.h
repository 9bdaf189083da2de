// Two sides that differ by construction, for the procedure, sequence and
// query comparisons: PostgreSQL paired with MariaDB, two PostgreSQL
// databases, or SQLite (which has neither procedures nor sequences) paired
// with PostgreSQL; the repository is PostgreSQL's. PostgreSQL objects live in
// a schema of the run, MariaDB's are dropped at the end.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {

// How an item of a comparison comes out.
enum class PairState { Only0, Only1, Same, Dif };

template <class C>
PairState PairStateOf(const C* cmp, uint64_t itemID) {
  if (cmp->IsMissingItemID(1, itemID)) return PairState::Only0;
  if (cmp->IsMissingItemID(0, itemID)) return PairState::Only1;
  return cmp->IsItemIDDif(itemID) ? PairState::Dif : PairState::Same;
}

// The workspace tree as a list fills it: each node inserted, with its parent.
class ProcSeqTree : public IOstrelTreeObjectSink {
 public:
  ~ProcSeqTree() override {
    for (NODE* n : m_nodes) n->Release(0);
  }
  NODE* InsertObjectNode(void* parent, void*, const NODE& node, NodeSet*) override {
    NODE* own = new NODE(node);
    own->ExchangeRef(1);
    own->ReleaseFcd();
    m_nodes.push_back(own);
    m_parent[own] = parent;
    return own;
  }
  std::vector<NODE*> m_nodes;
  std::map<NODE*, void*> m_parent;
};

class ProcSeqTest : public CmpNodeTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const ServerKind other = GetParam();
    m_kind[0] = other == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
    m_kind[1] = other == ServerKind::MariaDB ? ServerKind::MariaDB : ServerKind::PostgreSQL;
    if (m_kind[0] == ServerKind::SQLite) {
      m_file = std::make_unique<tlytest::TempSqlite>();
      m_sideConn[0] = m_file->ConnString();
    }
    if (m_kind[1] == ServerKind::MariaDB) {
      tlytest::TestServer mdb(ServerKind::MariaDB);
      TLY_REQUIRE_SERVER(mdb);
      m_sideConn[1] = mdb.ConnString();
    }
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_fcd = NewFcd();
    m_tag = tlytest::UniqueName("ps");
    for (int s : {0, 1}) {
      if (m_kind[s] == ServerKind::PostgreSQL) {
        m_schema[s] = m_tag;
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
      if (m_kind[s] == ServerKind::MariaDB) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
    }
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }

  bool IsPG(int s) const { return m_kind[s] == ServerKind::PostgreSQL; }
  bool IsMariaDB(int s) const { return m_kind[s] == ServerKind::MariaDB; }
  bool IsSQLite(int s) const { return m_kind[s] == ServerKind::SQLite; }
  // 0 two PostgreSQL databases, 1 PostgreSQL with MariaDB, 2 SQLite with PostgreSQL.
  int Pairing() const { return m_kind[0] == m_kind[1] ? 0 : IsMariaDB(1) ? 1 : 2; }

  std::string Quoted(int s, const std::string& name) const {
    const char q = IsMariaDB(s) ? '`' : '"';
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, c) : std::string(1, c);
    return out + q;
  }
  std::string QQ(int s, const std::string& name) const {
    return m_schema[s].empty() ? Quoted(s, name) : m_schema[s] + "." + Quoted(s, name);
  }
  void Make(int s, const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty() && !IsPG(s)) m_drops[s].push_back(drop);
  }
  // A function f(x integer) returning `returns` whose body yields `value`;
  // its signature as the side's repository SQL names it.
  std::string Function(int s, const std::string& name, const std::string& value, const std::string& returns = "integer") {
    if (IsPG(s)) {
      Make(s, "create function " + QQ(s, name) + "(x integer) returns " + returns + " language sql as 'select " +
                  value + "'");
      return "x integer";
    }
    if (IsMariaDB(s)) {
      Make(s, "create function " + Quoted(s, name) + "(x int) returns " + returns + " deterministic return " + value,
           "drop function " + Quoted(s, name));
      return "function";
    }
    return {};
  }
  // A procedure p(x integer) that selects `value`.
  std::string Procedure(int s, const std::string& name, const std::string& value) {
    if (IsPG(s)) {
      Make(s, "create procedure " + QQ(s, name) + "(x integer) language sql as 'select " + value + "'");
      return "x integer";
    }
    if (IsMariaDB(s)) {
      Make(s, "create procedure " + Quoted(s, name) + "(x int) select " + value, "drop procedure " + Quoted(s, name));
      return "procedure";
    }
    return {};
  }
  void Sequence(int s, const std::string& name, const std::string& options = {}) {
    if (IsSQLite(s)) return;
    Make(s, "create sequence " + QQ(s, name) + (options.empty() ? "" : " " + options),
         "drop sequence " + Quoted(s, name));
  }

  // A stored node of one object of the kind on each side (sig per side).
  NODE* Node(const std::string& name, const RSTYPE& type, const char* rsType, const std::string sig[2] = nullptr) {
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], name, sig ? sig[0] : ""),
                                       tagSchemObject(m_catalog[1], m_schema[1], name, sig ? sig[1] : "")};
    return PairNode(m_fcd, objects, type, type, rsType);
  }
  template <class F>
  F* Keep(F* item) {
    m_items.emplace_back(item);
    return item;
  }
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records()) all += r.text + "\n";
    return all;
  }
  // The text of a row's column (value maps applied); empty for none.
  static std::string Text(CDOstrelCmpSchObjBase* d, int64_t rowID, int64_t col) {
    if (rowID < 0 || col < 0) return {};
    GETTEXT gt(4096, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }
  // The column's texts in the store's order.
  static std::vector<std::string> Column(CDOstrelCmpSchObjBase* d, const char* label) {
    std::vector<std::string> out;
    const int64_t col = d->GetDataObjectCol(label, false);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) out.push_back(Text(d, static_cast<int64_t>(d->GetRowID(i)), col));
    return out;
  }

  tlytest::HubCapture m_hub;
  ServerKind m_kind[2] = {ServerKind::PostgreSQL, ServerKind::PostgreSQL};
  std::unique_ptr<tlytest::TempSqlite> m_file;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_fcd = nullptr;
  std::string m_tag;
  std::string m_schema[2];
  std::string m_catalog[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

}  // namespace cobtest
