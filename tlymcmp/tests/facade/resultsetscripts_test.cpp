// The scripts side of an item: the allow-update setting inherited from the
// folders above, its changes, and deleting the default script, on every
// product.
#include <gtest/gtest.h>

#include "tlymcmp/facade/iostrelresultset.h"
#include "testsupport/facadefixture.h"

namespace {

using fcdtest::FacadeTest;
using tlytest::ServerKind;

class TestResultSet : public IOstrelResultSet {
 public:
  explicit TestResultSet(NODE* node, int side = 0) : IOstrelResultSet(side), m_pNode(node) {}
  COstrelFcd* GetFcd() const override { return m_pNode ? m_pNode->GetFcd() : nullptr; }
  NODE* GetNode() const override { return m_pNode; }
  bool IsReadOnly() const override { return m_bReadOnly; }
  bool IsScriptUpdateInheritApplicable() const override { return m_bInherit; }
  bool IsScriptUpdatePropertyApplicable() const override { return m_bApplicable; }
  NODE* m_pNode;
  bool m_bReadOnly = false;
  bool m_bInherit = true;
  bool m_bApplicable = true;
};

class ResultSetScriptTest : public FacadeTest {
 protected:
  // root > folder > subfolder > item, each below the root with a result set
  // of side 0.
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_root = Node(NODETYPE::COMPARISON_ROOT, nullptr, -1);
    m_folder = Node(NODETYPE::COMPARISON_FOLDER, m_root, NewResultSet("FOLDER"));
    m_sub = Node(NODETYPE::COMPARISON_FOLDER, m_folder, NewResultSet("FOLDER"));
    m_item = Node(NODETYPE::RESULTSET, m_sub, NewResultSet());
  }
  NODE* Node(const NODETYPE& kind, NODE* parent, int32_t rs0) {
    NODE* n = new NODE(kind);
    n->SetParentNode(parent);
    n->SetRsType(0, kind.Is(NODETYPE::RESULTSET) ? RSTYPE::TBLVIEW : RSTYPE::FOLDER);
    n->SetRsOid(0, rs0);
    m_nodes.push_back(n);
    return n;
  }
  void SetAllowUpdate(NODE* n, const char* value) {
    Exec(std::string("update ostrel_resultset set script_upd_ind = ") + value +
         " where rs_oid = " + std::to_string(n->GetRsOid(0)));
  }
  std::string Stored(NODE* n, const char* column) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query(std::string("select ") + column + " from ostrel_resultset where rs_oid = " +
                               std::to_string(n->GetRsOid(0)),
                           &r));
    return r.rows.size() == 1 && r.rows[0][0] ? *r.rows[0][0] : "null";
  }
  int32_t NewScript(NODE* n, const char* name) {
    Exec(std::string("insert into ostrel_script (script_name, rs_oid, script_type_cd, stmtsep_cd, script_text) "
                     "values ('") +
         name + "', " + std::to_string(n->GetRsOid(0)) + ", 'SQL', 'SEMI', 'select 1')");
    return std::stoi(Scalar(std::string("select script_oid from ostrel_script where script_name = '") + name + "'"));
  }

  NODE* m_root = nullptr;
  NODE* m_folder = nullptr;
  NODE* m_sub = nullptr;
  NODE* m_item = nullptr;
};

TEST_P(ResultSetScriptTest, TheNearestFolderWithAValueDecides) {
  struct {
    const char* folder;
    const char* sub;
    const char* item;
    bool inherited, effective;
  } cases[] = {
      {"1", "null", "null", true, true},    {"0", "null", "null", false, false},
      {"0", "1", "null", true, true},       {"1", "0", "null", false, false},
      {"null", "null", "null", false, false}, {"1", "null", "0", true, false},
      {"0", "0", "1", false, true},
  };
  for (auto& c : cases) {
    SetAllowUpdate(m_folder, c.folder);
    SetAllowUpdate(m_sub, c.sub);
    SetAllowUpdate(m_item, c.item);
    TestResultSet rs(m_item);
    ASSERT_EQ(rs.RefreshScripts(), 0);
    std::string what = std::string(c.folder) + "/" + c.sub + "/" + c.item;
    EXPECT_EQ(rs.GetInheritedPropertyScriptAllowUpdate(), c.inherited) << what;
    EXPECT_EQ(rs.GetEffectivePropertyScriptAllowUpdate(), c.effective) << what;
    bool isNull = false;
    rs.GetPropertyScriptAllowUpdate(isNull);
    EXPECT_EQ(isNull, std::string(c.item) == "null") << what;
    // A read-only side never allows it.
    rs.m_bReadOnly = true;
    EXPECT_FALSE(rs.GetEffectivePropertyScriptAllowUpdate()) << what;
    // Where the setting does not apply a read-only side inherits false.
    rs.m_bApplicable = false;
    tagInheritAllowUpdate inh;
    EXPECT_EQ(rs.GetInheritedProperties(inh), 0);
    EXPECT_FALSE(inh.IsNull()) << what;
    EXPECT_FALSE(inh.IsTrue()) << what;
  }
  // Where the item may not inherit, it reads what that says.
  TestResultSet rs(m_item);
  rs.m_bInherit = false;
  SetAllowUpdate(m_folder, "1");
  ASSERT_EQ(rs.RefreshScripts(), 0);
  EXPECT_FALSE(rs.GetInheritedPropertyScriptAllowUpdate());
}

TEST_P(ResultSetScriptTest, AllowUpdateIsStoredOrLeftToInheritance) {
  TestResultSet rs(m_item);
  EXPECT_EQ(rs.UpdatePropertyScriptAllowUpdate(true, false), -1) << "no row read yet";
  ASSERT_EQ(rs.RefreshScripts(), 0);
  struct {
    bool value, inherit, inheritApplies;
    const char* stored;
  } cases[] = {
      {true, false, true, "1"},
      {false, false, true, "0"},
      {true, true, true, "null"},
      // Inheritance does not apply: the value is stored instead.
      {true, true, false, "1"},
      {false, true, false, "0"},
  };
  for (auto& c : cases) {
    rs.m_bInherit = c.inheritApplies;
    EXPECT_EQ(rs.UpdatePropertyScriptAllowUpdate(c.value, c.inherit), 0);
    EXPECT_EQ(Stored(m_item, "script_upd_ind"), c.stored);
    EXPECT_EQ(rs.GetResultSetDo().GetRowStatus(uint64_t{0}), ROW_STATUS::NotModified);
  }
  // The row is gone from the repository: nothing is stored, which is said,
  // and the row stays modified.
  Exec("delete from ostrel_resultset where rs_oid = " + std::to_string(m_item->GetRsOid(0)));
  tlytest::HubCapture cap;
  EXPECT_EQ(rs.UpdatePropertyScriptAllowUpdate(true, false), -1);
  EXPECT_TRUE(cap.Has("Expected to update one row, no rows were affected by the update")) << cap.Dump();
  EXPECT_TRUE(rs.GetResultSetDo().GetRowStatus(uint64_t{0}).IsPendingUpdate());
  EXPECT_EQ(rs.SetDefaultScriptOid(5, nullptr), -1);
}

TEST_P(ResultSetScriptTest, DeletingTheDefaultScriptClearsItInTheSameTransaction) {
  int32_t keep = NewScript(m_item, "keep"), dflt = NewScript(m_item, "dflt");
  Exec("update ostrel_resultset set script_oid = " + std::to_string(dflt) +
       " where rs_oid = " + std::to_string(m_item->GetRsOid(0)));
  TestResultSet rs(m_item);
  ASSERT_EQ(rs.RefreshScripts(), 0);
  ASSERT_EQ(rs.GetScriptDo().RowCount(), 2u);
  EXPECT_EQ(rs.GetDefaultScriptOid(), dflt);
  EXPECT_EQ(rs.GetUseCount(dflt), 0);

  // A delete the database refuses leaves the default as it was.
  switch (GetParam()) {
    case ServerKind::SQLite:
      Exec("create trigger keep_scripts before delete on ostrel_script begin select raise(abort, 'kept'); end");
      break;
    case ServerKind::PostgreSQL:
      Exec("create function keep_scripts() returns trigger as $$ begin raise exception 'kept'; end $$ "
           "language plpgsql");
      Exec("create trigger keep_scripts before delete on ostrel_script for each row execute function keep_scripts()");
      break;
    case ServerKind::MariaDB:
      Exec("create trigger keep_scripts before delete on ostrel_script for each row signal sqlstate '45000' set "
           "message_text = 'kept'");
      break;
  }
  EXPECT_EQ(rs.DeleteScript(rs.GetScriptDo().GetRowIDFromScriptOid(dflt)), -1);
  EXPECT_EQ(CountCommitted("ostrel_resultset where script_oid = " + std::to_string(dflt)), 1);
  EXPECT_EQ(rs.GetDefaultScriptOid(), dflt);
  Exec(GetParam() == ServerKind::PostgreSQL ? "drop trigger keep_scripts on ostrel_script"
                                            : "drop trigger keep_scripts");

  // Deleted: the default is cleared and the script gone, together.
  EXPECT_EQ(rs.DeleteScript(rs.GetScriptDo().GetRowIDFromScriptOid(dflt)), 0);
  EXPECT_EQ(CountCommitted("ostrel_script where script_oid = " + std::to_string(dflt)), 0);
  EXPECT_EQ(CountCommitted("ostrel_resultset where script_oid is null and rs_oid = " +
                           std::to_string(m_item->GetRsOid(0))),
            1);
  EXPECT_EQ(rs.GetDefaultScriptOid(), -1);
  // Another script leaves the default alone.
  EXPECT_EQ(rs.SetDefaultScriptOid(keep, nullptr), 0);
  int32_t other = NewScript(m_item, "other");
  ASSERT_EQ(rs.RefreshScripts(), 0);
  EXPECT_EQ(rs.DeleteScript(rs.GetScriptDo().GetRowIDFromScriptOid(other)), 0);
  EXPECT_EQ(Stored(m_item, "script_oid"), std::to_string(keep));
  EXPECT_EQ(rs.DeleteScript(qvdo::None), -1) << "no such row";
}

// A code as read back: a fixed-width column (PostgreSQL's char) pads it.
std::string Trimmed(const char* code) {
  std::string s = code ? code : "(null)";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_P(ResultSetScriptTest, ScriptsAreInsertedReadAndChangedByTheirOids) {
  TestResultSet rs(m_item);
  ASSERT_EQ(rs.RefreshScripts(), 0);
  EXPECT_EQ(rs.GetDo(), 0);
  EXPECT_EQ(&rs.GetDoScript(), &rs.GetScriptDo());
  EXPECT_EQ(rs.GetNewScriptRsOid(), m_item->GetRsOid(0));
  // Names and texts that look like SQL are stored as they stand.
  struct {
    const char* name;
    const char* sep;
    const char* text;
  } cases[] = {{"pre'; drop table ostrel_node; --", "SEMI", "select 'a'';' as x; select 2"},
               {"\"quoted\"", nullptr, "update t set v = '\xc3\xa9' where id = 1"},
               {"empty", "GO", ""}};
  std::vector<int32_t> oids;
  for (auto& c : cases) {
    int64_t rowID = -2;
    const int32_t oid = rs.InsertScript(c.name, c.sep, c.text, rowID);
    ASSERT_GT(oid, 0) << c.name;
    EXPECT_EQ(rs.GetRowID(oid), rowID) << c.name;
    EXPECT_STREQ(rs.GetScriptName(oid), c.name);
    EXPECT_STREQ(rs.GetScriptText(oid), c.text);
    if (c.sep)
      EXPECT_EQ(Trimmed(rs.GetScriptStmtSepCD(oid)), c.sep);
    else
      EXPECT_EQ(rs.GetScriptStmtSepCD(oid), nullptr);
    oids.push_back(oid);
  }
  // What the repository holds, read back by another connection.
  EXPECT_EQ(CountCommitted("ostrel_script where script_oid = " + std::to_string(oids[0]) +
                           " and script_type_cd = 'SQL' and rs_oid = " + std::to_string(m_item->GetRsOid(0)) +
                           " and stmtsep_cd = 'SEMI'"),
            1);
  EXPECT_EQ(CountCommitted("ostrel_script where script_oid = " + std::to_string(oids[1]) + " and stmtsep_cd is null"),
            1);
  EXPECT_EQ(CountCommitted("ostrel_script where script_oid = " + std::to_string(oids[2]) + " and script_text is null"),
            1);
  TestResultSet again(m_item);
  ASSERT_EQ(again.RefreshScripts(), 0);
  std::string name, sep, text;
  ASSERT_EQ(again.GetScriptInfo(oids[0], name, sep, text), 0);
  EXPECT_EQ(name, cases[0].name);
  EXPECT_EQ(Trimmed(sep.c_str()), "SEMI");
  EXPECT_EQ(text, cases[0].text);

  // Changes, each stored at once.
  const uint64_t row0 = static_cast<uint64_t>(rs.GetRowID(oids[0]));
  EXPECT_EQ(rs.UpdateScript("renamed", "select 3", row0), 0);
  EXPECT_EQ(rs.UpdateScriptText("", static_cast<uint64_t>(rs.GetRowID(oids[1]))), 0);
  EXPECT_EQ(rs.UpdateScriptName("second", static_cast<uint64_t>(rs.GetRowID(oids[1]))), 0);
  EXPECT_EQ(rs.UpdateStmtSepCD(oids[2], "SEMI"), 0);
  ASSERT_EQ(again.RefreshScripts(), 0);
  EXPECT_STREQ(again.GetScriptName(oids[0]), "renamed");
  EXPECT_STREQ(again.GetScriptText(oids[0]), "select 3");
  EXPECT_STREQ(again.GetScriptName(oids[1]), "second");
  EXPECT_STREQ(again.GetScriptText(oids[1]), "");
  EXPECT_EQ(Trimmed(again.GetScriptStmtSepCD(oids[2])), "SEMI");

  // Unknown oids and rows.
  const int32_t none = oids.back() + 1000;
  EXPECT_EQ(rs.GetRowID(none), -1);
  EXPECT_EQ(rs.GetScriptName(none), nullptr);
  EXPECT_STREQ(rs.GetScriptText(none), "");
  EXPECT_EQ(rs.GetScriptStmtSepCD(none), nullptr);
  name = "x";
  EXPECT_EQ(rs.GetScriptInfo(none, name, sep, text), -1);
  EXPECT_TRUE(name.empty() && sep.empty() && text.empty());
  EXPECT_EQ(rs.UpdateStmtSepCD(none, "GO"), -1);
  EXPECT_EQ(rs.UpdateScriptName("x", qvdo::None), -1);
}

TEST_P(ResultSetScriptTest, AnInsertTheDatabaseRefusesKeepsNoRow) {
  TestResultSet rs(m_item);
  ASSERT_EQ(rs.RefreshScripts(), 0);
  switch (GetParam()) {
    case ServerKind::SQLite:
      Exec("create trigger no_scripts before insert on ostrel_script begin select raise(abort, 'refused'); end");
      break;
    case ServerKind::PostgreSQL:
      Exec("create function no_scripts() returns trigger as $$ begin raise exception 'refused'; end $$ "
           "language plpgsql");
      Exec("create trigger no_scripts before insert on ostrel_script for each row execute function no_scripts()");
      break;
    case ServerKind::MariaDB:
      Exec("create trigger no_scripts before insert on ostrel_script for each row signal sqlstate '45000' set "
           "message_text = 'refused'");
      break;
  }
  int64_t rowID = 7;
  EXPECT_EQ(rs.InsertScript("refused", "SEMI", "select 1", rowID), -1);
  EXPECT_EQ(rowID, -1);
  EXPECT_EQ(rs.GetScriptDo().RowCount(), 0u);
  EXPECT_EQ(CountCommitted("ostrel_script where script_name = 'refused'"), 0);
  Exec(GetParam() == ServerKind::PostgreSQL ? "drop trigger no_scripts on ostrel_script" : "drop trigger no_scripts");
  EXPECT_GT(rs.InsertScript("accepted", "SEMI", "select 1", rowID), 0);
  EXPECT_EQ(rs.GetScriptDo().RowCount(), 1u);
}

TEST(ScriptTypeTest, CodesAreReadRightTrimmedAndExactly) {
  struct {
    const char* code;
    const SCRIPT_TYPE* type;
  } cases[] = {{"SQL", &SCRIPT_TYPE::SQL},  {"SQL     ", &SCRIPT_TYPE::SQL}, {"sql", &SCRIPT_TYPE::Null},
               {" SQL", &SCRIPT_TYPE::Null}, {"", &SCRIPT_TYPE::Null},       {nullptr, &SCRIPT_TYPE::Null}};
  for (auto& c : cases) {
    EXPECT_EQ(SCRIPT_TYPE::GetScriptType(c.code), *c.type) << (c.code ? c.code : "null");
    EXPECT_TRUE(c.type->IsCD(c.code) || c.type == &SCRIPT_TYPE::Null) << (c.code ? c.code : "null");
  }
  EXPECT_EQ(SCRIPT_TYPE::Null.GetID(), 0u);
  EXPECT_STREQ(SCRIPT_TYPE::Null.GetLabel(), "Null");
  EXPECT_NE(SCRIPT_TYPE::SQL, SCRIPT_TYPE::Null);
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultSetScriptTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
