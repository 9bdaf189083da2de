// Scaffolding of the schema-object tests: a repository with the shared object
// SQL, two sides on the product of the test (two SQLite files, or two
// databases of the PostgreSQL or MariaDB test server) and small doubles of
// the kinds and facades the later layers build on this spine: a facade of one
// object, a list facade whose items a procedure list supplies, a trigger kind
// and a procedure-column kind over the repository's SQL.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvtexthelp.h"
#include "testsupport/logcapture.h"
#include "testsupport/facadefixture.h"
#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"

namespace cobtest {

using tlytest::ServerKind;

// ---- kinds -------------------------------------------------------------------------------------------

// Makes the retrieve statement of a store fail for the object of that name,
// as a statement the server refuses would.
inline void FailOnName(CDOstrelCmpSchObjBase* d, const std::string& name) {
  if (name.empty()) return;
  d->SetExecute(TDOstrelCmpDyn::SelectID, [d, name](CQVSQLStmt& stmt, bool& canceled) -> int16_t {
    canceled = false;
    if (d->GetParmValue(CDOstrelCmpSchObjBase::PARM_NAME) == name) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Injected failure", "SQL Error", 0, "Execute", -1);
      return -1;
    }
    int64_t longData = 0;
    return stmt.Execute(canceled, longData);
  });
}

// The triggers of a table, through the repository's SQL only.
class TestTriggerDo : public CDOstrelCmpSchObjMetaData {
 public:
  TestTriggerDo(COstrelCmpSchObjMetaData* cmp, uint32_t side, std::string failName = {})
      : CDOstrelCmpSchObjMetaData(cmp, side), m_strFail(std::move(failName)) {
    FailOnName(this, m_strFail);
  }
  const OBJECTTYPE& GetObjectType() const override { return OBJECTTYPE::TRIGGER; }
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLTableTriggers; }
  const char* GetObjectNameTerm() const override { return "trigger_name"; }
  const char* GetObjectSigTerm() const override { return nullptr; }
  bool IsMetadataItem(NODE* node) const override { return node->GetRsType(GetSideIndex()).Is(RSTYPE::TBLVIEW); }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    return new TestTriggerDo(GetCmpSchObjMD(), GetSide(), m_strFail);
  }

 private:
  std::string m_strFail;
};

class TestTriggerCmp : public COstrelCmpTableMetaData {
 public:
  explicit TestTriggerCmp(IOstrelCmpTableFcd* fcd, std::string failName = {})
      : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_TRIGGER, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new TestTriggerDo(this, static_cast<uint32_t>(s), failName));
  }
  TestTriggerDo* Side(int s) const { return static_cast<TestTriggerDo*>(GetDoCmpSchObjMD(s)); }
  // The indicators a test chooses; unset, the stored ones.
  int m_nNew[2] = {-1, -1}, m_nDif = -1, m_nSame = -1;
  bool IsManyNewInd(int side) const override {
    return m_nNew[side & 1] < 0 ? COstrelCmpSchObjMetaData::IsManyNewInd(side) : m_nNew[side & 1] == 1;
  }
  bool IsManyDifInd() const override { return m_nDif < 0 ? COstrelCmpSchObjMetaData::IsManyDifInd() : m_nDif == 1; }
  bool IsManySameInd() const override {
    return m_nSame < 0 ? COstrelCmpSchObjMetaData::IsManySameInd() : m_nSame == 1;
  }
};

// The columns of a procedure, through the repository's SQL where it has
// some; a test may make the statement of one item fail.
class TestProcColDo : public CDOstrelCmpSchObjMetaData {
 public:
  TestProcColDo(COstrelCmpSchObjMetaData* cmp, uint32_t side, std::string failName = {})
      : CDOstrelCmpSchObjMetaData(cmp, side), m_strFail(std::move(failName)) {
    FailOnName(this, m_strFail);
  }
  const OBJECTTYPE& GetObjectType() const override { return OBJECTTYPE::ProcColumn; }
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLProcedureColumns; }
  const char* GetObjectNameTerm() const override { return "procedure_name"; }
  const char* GetObjectSigTerm() const override { return "procedure_sig"; }
  bool IsMetadataItem(NODE* node) const override { return node->GetRsType(GetSideIndex()).Is(RSTYPE::PROC); }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    return new TestProcColDo(GetCmpSchObjMD(), GetSide(), m_strFail);
  }

 private:
  std::string m_strFail;
};

class TestProcColCmp : public COstrelCmpSchObjMetaData, public IOstrelProc {
 public:
  explicit TestProcColCmp(IOstrelCmpProcFcd* fcd, std::string failName = {})
      : COstrelCmpSchObjMetaData(fcd, SYNCID::CMPPROC_COL, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new TestProcColDo(this, static_cast<uint32_t>(s), failName));
  }
  const char* GetColumnNameObjectCat() const override { return IOstrelProc::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelProc::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelProc::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelProc::GetColumnNameObjectSig(); }
  TestProcColDo* Side(int s) const { return static_cast<TestProcColDo*>(GetDoCmpSchObjMD(s)); }
};

// The procedure list of a side, through the repository's SQL.
class TestProcLsDo : public CDOstrelCmpSchObjLs {
 public:
  using CDOstrelCmpSchObjLs::CDOstrelCmpSchObjLs;
  const OBJECTTYPE& GetObjectType() const override { return OBJECTTYPE::PROCEDURE; }
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLProcedures; }
  const char* GetObjectNameTerm() const override { return "procedure_name"; }
  const char* GetObjectSigTerm() const override { return "procedure_sig"; }
};

// A list comparison whose results get nodes as the tree gives them.
class TestLs : public COstrelCmpSchObjLs {
 public:
  using COstrelCmpSchObjLs::COstrelCmpSchObjLs;
  void GiveNodes(const std::function<NODE*(uint64_t itemID)>& make) {
    for (uint64_t id = 0; id < GetItemCountBase(); ++id)
      if (tagCmpResult* r = GetCmpResultW(id)) {
        r->m_pNode = make(id);
        if (r->m_pNode) r->m_pNode->Acquire();
      }
  }
};

class TestProcLs : public TestLs, public IOstrelProc {
 public:
  explicit TestProcLs(COstrelCmpSchObjFcd* fcd) : TestLs(fcd, SYNCID::CMPPROCLS_CONTENT, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new TestProcLsDo(this, static_cast<uint32_t>(s)));
  }
  const char* GetColumnNameObjectCat() const override { return IOstrelProc::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelProc::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelProc::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelProc::GetColumnNameObjectSig(); }
};

// The table list of a side through SQLTables, with the list node's patterns.
class TestTableLsDo : public CDOstrelCmpSchObjLs {
 public:
  TestTableLsDo(COstrelCmpSchObjLs* cmp, uint32_t side) : CDOstrelCmpSchObjLs(cmp, side) { SetCatalogueExecute(false); }
  const OBJECTTYPE& GetObjectType() const override { return OBJECTTYPE::TABLEVIEW; }
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLTables; }
  const char* GetObjectNameTerm() const override { return "table_name"; }
  const char* GetObjectSigTerm() const override { return nullptr; }
  int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) override {
    return ExecuteExternSQL(stmt, stopped, GetObjectCat().c_str(), GetObjectSchem().c_str(), GetObjectName().c_str(),
                            true);
  }
  using CDOstrelCmpSchObjLs::ExecuteResultSetSQL;
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool) override {
    stopped = false;
    auto arg = [](const char* v) { return v && *v ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(v)) : nullptr; };
    auto len = [](const char* v) { return static_cast<SQLSMALLINT>(v && *v ? std::strlen(v) : 0); };
    static char types[] = "TABLE,VIEW";
    const SQLRETURN rc = ::SQLTables(stmt.GetHandle(), arg(cat), len(cat), arg(schem), len(schem), arg(name),
                                     len(name), reinterpret_cast<SQLCHAR*>(types), SQL_NTS);
    if (rc != SQL_SUCCESS && rc != SQL_NO_DATA) ReportExternSQLError(stmt, rc, stopped, "SQLTables", cat, schem, name);
    return rc;
  }
  // TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE, REMARKS: the name is the
  // key; the sides' databases differ, so the catalog is left out.
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override {
    int16_t k = 1;
    columns.MarkForDelete(0);
    if (tr->IsSchemaNameSupported())
      columns.AdjustColumn(uint64_t{1}, tr->GetSchemaTerm(), -1, 0x11);
    else
      columns.MarkForDelete(1);
    columns.AdjustColumn(uint64_t{2}, "table_name", -1, 0x1);
    columns.AdjustKeySeq(uint64_t{2}, k);
    columns.AdjustColumn(uint64_t{3}, "type", -1, 0x1);
    columns.MarkForDelete(4);
    columns.DiscardDeletes();
    return 0;
  }
};

class TestTableLs : public TestLs, public IOstrelCmpTable {
 public:
  explicit TestTableLs(COstrelCmpSchObjFcd* fcd) : TestLs(fcd, SYNCID::CMPTABLELS_CONTENT, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new TestTableLsDo(this, static_cast<uint32_t>(s)));
  }
  const char* GetColumnNameObjectCat() const override { return IOstrelCmpTable::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelCmpTable::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelCmpTable::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelCmpTable::GetColumnNameObjectSig(); }
};

// ---- facades -------------------------------------------------------------------------------------

// A facade of one object or, with a list set, of the list's items; it owns
// the comparisons added to it, the first being its main one.
class TestFcd : public COstrelCmpSchObjFcd, public IOstrelCmpTableFcd, public IOstrelCmpProcFcd {
 public:
  explicit TestFcd(const SYNCID& kind = SYNCID::CMPTABLE_FCD) : COstrelCmpSchObjFcd(kind, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new CDOstrelCmpSchObjFcd(this, static_cast<uint32_t>(s)));
  }
  ~TestFcd() override {
    ClearCmpBase();
    for (auto it = m_vOwned.rbegin(); it != m_vOwned.rend(); ++it) it->reset();
  }
  template <class C>
  C* Add(C* c) {
    AddCmpBase(c);
    m_vOwned.emplace_back(c);
    if (!m_pMain) m_pMain = c;
    return c;
  }
  // A comparison the facade owns without binding it (a list the test binds).
  template <class C>
  C* Own(C* c) {
    m_vOwned.emplace_back(c);
    return c;
  }
  void SetList(COstrelCmpSchObjLs* ls) { m_pLs = ls; }
  COstrelCmpBase* GetCmpMain() const override { return m_pMain; }
  // The facade, then its comparisons in their order.
  int32_t Set(NODE* node, uint32_t flags) override {
    int32_t rc = COstrelCmpSchObjFcd::Set(node, flags);
    for (COstrelCmpBase* c : GetCmpBaseList())
      if (c->Set(node, flags) < 0) rc = -1;
    return rc;
  }

  // The identity of a list item: the list row's values, NULL without a list.
  void Value(int side, uint64_t itemID, int parm, char* buffer, size_t size, SQLLEN& ind) {
    SetNull(buffer, size, ind);
    CDOstrelCmpSchObjLs* d = m_pLs ? m_pLs->GetDoCmpSchObjLs(side) : nullptr;
    if (!d) return;
    const int64_t row = m_pLs->GetRowIDFromItemID(side, itemID);
    const int64_t cols[] = {d->GetColNumObjectCat(), d->GetColNumObjectSchem(), d->GetColNumObjectName(),
                            d->GetColNumObjectSig(), d->GetColNumObjectSubtype()};
    if (row < 0 || cols[parm] < 0) return;
    std::string text;
    d->GetItemStringT(text, row, cols[parm]);
    SetBuf(buffer, size, &ind, text.c_str());
  }
  void GetObjectCatFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) override { Value(s, id, 0, b, n, i); }
  void GetObjectSchemFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) override { Value(s, id, 1, b, n, i); }
  void GetObjectNameFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) override { Value(s, id, 2, b, n, i); }
  void GetObjectSigFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) override { Value(s, id, 3, b, n, i); }
  void GetObjectSubtypeFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) override {
    Value(s, id, 4, b, n, i);
  }
  COstrelCmpSchObjBase* GetCmpLs() override { return m_pLs; }
  COstrelCmpBase* GetCmpTableMain() override { return m_pMain; }
  COstrelCmpBase* GetCmpTableCol() override { return nullptr; }
  COstrelCmpBase* GetCmpTableFKIn() override { return nullptr; }
  COstrelCmpBase* GetCmpTableFKOut() override { return nullptr; }
  COstrelCmpBase* GetCmpTableIndex() override { return nullptr; }
  COstrelCmpBase* GetCmpTablePriv() override { return nullptr; }
  COstrelCmpBase* GetCmpProcMain() override { return m_pLs; }
  COstrelCmpBase* GetCmpProcCol() override { return nullptr; }

 private:
  std::vector<std::unique_ptr<COstrelCmpBase>> m_vOwned;
  COstrelCmpBase* m_pMain = nullptr;
  COstrelCmpSchObjLs* m_pLs = nullptr;
};

// ---- the fixture -----------------------------------------------------------------------------------

// The nodes of the comparison tests.
// (PairNode is the shared fixture's.)
class CmpNodeTest : public fcdtest::FacadeTest {};

class SchObjTest : public CmpNodeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure()) return;
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_fcd = NewFcd();
    // Objects of a run live in a schema of their own on PostgreSQL.
    if (Kind() == ServerKind::PostgreSQL) {
      m_schema = tlytest::UniqueName("so_");
      for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema)) << m_side[s].LastError();
    }
    if (Kind() == ServerKind::MariaDB)
      for (int s : {0, 1}) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema.empty()) m_side[s].Exec("drop schema " + m_schema + " cascade");
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }
  ServerKind Kind() const { return RepositoryKind(); }

  // Runs DDL on a side; `drop` undoes it at the end (not needed on PostgreSQL,
  // whose schema goes whole).
  void Make(int s, const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty() && Kind() != ServerKind::PostgreSQL) m_drops[s].push_back(drop);
  }
  // The qualified name of an object made by the test.
  std::string Q(const std::string& name) const { return m_schema.empty() ? name : m_schema + "." + name; }
  std::string Quoted(const std::string& name) const {
    const char q = Kind() == ServerKind::MariaDB ? '`' : '"';
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, c) : std::string(1, c);
    return out + q;
  }
  std::string QQ(const std::string& name) const { return m_schema.empty() ? Quoted(name) : m_schema + "." + Quoted(name); }
  // A table of that name (k, v) on a side.
  void Table(int s, const std::string& table) {
    Make(s, "create table " + QQ(table) + " (k integer, v integer)", "drop table " + Quoted(table));
  }
  // A row trigger on a side's table, before or after insert.
  void Trigger(int s, const std::string& table, const std::string& trigger, bool after = false) {
    const char* when = after ? "after" : "before";
    switch (Kind()) {
      case ServerKind::SQLite:
        Make(s, "create trigger " + Quoted(trigger) + " " + when + " insert on " + QQ(table) + " begin select 1; end");
        break;
      case ServerKind::PostgreSQL:
        Make(s, "create or replace function " + m_schema + ".tf() returns trigger language plpgsql as "
                "'begin return new; end'");
        Make(s, "create trigger " + Quoted(trigger) + " " + when + " insert on " + QQ(table) +
                    " for each row execute function " + m_schema + ".tf()");
        break;
      case ServerKind::MariaDB:
        Make(s, "create trigger " + Quoted(trigger) + " " + when + " insert on " + QQ(table) +
                    " for each row set @tly_x = 1");
        break;
    }
  }

  // A stored node of one object on each side (RSTYPE NONE: none there).
  NODE* ObjectNode(const std::string& name, const RSTYPE& t0, const RSTYPE& t1, const char* rsType,
                   const std::string& sig = {}, COstrelFcd* root = nullptr) {
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema, name, sig),
                                       tagSchemObject(m_catalog[1], m_schema, name, sig)};
    return PairNode(root ? root : m_fcd, objects, t0, t1, rsType);
  }
  NODE* TableNode(const std::string& name) { return ObjectNode(name, RSTYPE::TBLVIEW, RSTYPE::TBLVIEW, "TBLVIEW"); }

  template <class F>
  F* Keep(F* item) {
    m_items.emplace_back(item);
    return item;
  }
  // Every line and message of the hub, a diagnostic with its SQLSTATE.
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records())
      all += (r.kind == "diag" ? "[" + r.code + "] " + r.context + " " : "") + r.text + "\n";
    return all;
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_fcd = nullptr;
  std::string m_schema;
  std::string m_catalog[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

}  // namespace cobtest
