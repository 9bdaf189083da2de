// The column comparison's test scaffolding: the table of the cases built on
// each side with known differences, a stand-in of the table's data comparison
// that pairs the two tables' described columns through a column-settings
// comparison (as the data comparison does), and a list of tables read with
// one helper or several.
#pragma once

#include <strings.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/tests/compare/tablekeysfixture.h"

namespace cobtest {

// The table data comparison as the column comparison sees it: bound to a
// table pair, its column settings pair the two tables' described columns,
// each marked with its primary-key position.
class ColSourceDouble : public COstrelCmpDyn, public IOstrelCmpTableColSource {
 public:
  explicit ColSourceDouble(COstrel* owner)
      : COstrelCmpDyn(owner, SYNCID::CMPTABLE_DATA), m_settings(&GetSettingsSubject()) {
    SetSettingsCmp(&m_settings);
  }
  ~ColSourceDouble() override {
    SetSettingsCmp(nullptr);
    m_settings.ResetData(0);
    SetNode(nullptr);
  }
  int32_t Set(NODE* node, uint32_t flags) override {
    COstrelCmpDyn::Set(node, flags);
    SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
    m_settings.ResetData(0);
    return m_settings.Set(node, 0);
  }
  int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t) override {
    CQVSQLColumns* cols[2] = {&side0, &side1};
    for (int s : {0, 1})
      if (Describe(s, *cols[s]) != 0) return -1;
    return 0;
  }
  COstrelCmpSettings* GetColSettings() override { return &m_settings; }
  // Called with each side's description as the catalogue gave it (a test
  // may make it say what no product here says).
  std::function<void(int side, CQVSQLColumns& cols)> m_onDescribed;

 private:
  int32_t Describe(int s, CQVSQLColumns& cols) {
    cols.ResetRows(false);
    NODE* node = GetNode();
    COstrelFcd* fcd = GetFcd();
    if (!node || !fcd || node->IsMissingSide(s)) return 0;
    CQVTr* tr = fcd->AcquireConnection(s, 0);
    if (!tr) return -1;
    tagDBObject obj;
    node->GetSchemObject(s).CopyTo(obj);
    std::string name;
    tr->GetSQLSchObjName(name, obj, 0, nullptr);
    int32_t rc = -1;
    {
      CQVSQLStmt stmt;
      stmt.SetTransObject(tr);
      const std::string sql = "select * from " + name;
      if (QVSqlOk(stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT)) && QVSqlOk(stmt.InitSQLStmt()) &&
          QVSqlOk(stmt.SQLPrepare(0)) && QVSqlOk(stmt.GetResultSetDescription(cols)))
        rc = 0;
      stmt.ClearTransObject();
    }
    CQVSQLPrimaryKeys keys;
    keys.SetTransObject(tr);
    uint64_t rows = 0;
    const tagSchemObject& o = node->GetSchemObject(s);
    if (QVSqlOk(keys.Retrieve(o.m_strCatalog.c_str(), o.m_strSchema.c_str(), o.m_strName.c_str(), rows)))
      for (uint64_t k = 0; k < keys.GetBaseCount(); ++k)
        for (uint64_t i = 0; i < cols.GetRowCount(); ++i) {
          tagQVSQLColumnsRow* c = cols.GetRow(i);
          if (strcasecmp(c->column_name, keys.GetRow(k)->column_name) != 0) continue;
          c->pk_seq = c->rs_key_seq = keys.GetRow(k)->key_seq;
          c->pk_seq_ind = c->rs_key_seq_ind = sizeof(int16_t);
        }
    keys.ClearTransObject();
    fcd->ReleaseConnection(s, tr, 0);
    if (m_onDescribed) m_onDescribed(s, cols);
    return rc;
  }
  COstrelCmpSettings m_settings;
};

class TableColTest : public TableKeysTest {
 protected:
  // The table of the cases on a side: a key, a column made nullable on side
  // 1, one with another default, one retyped, one on each side alone, one
  // alike. Made once per side and test.
  void BuildCases(int s) {
    const bool one = s == 1;
    Make(s,
         "create table " + Q(s, N("_t")) + " (id integer not null primary key, a varchar(10)" +
             (one ? "" : " not null") + ", b integer default " + (one ? "6" : "5") + ", c " +
             (one ? "varchar(8)" : "numeric(8,2)") + ", " + (one ? "only1" : "only0") +
             " integer, e varchar(20) default 'x')",
         "drop table " + N("_t"));
  }
  // A table facade holding the stand-in data comparison and a column comparison.
  COstrelCmpTableCol* Columns(NODE* node, bool retrieve = true,
                              std::function<void(int, CQVSQLColumns&)> onDescribed = {}) {
    auto* fcd = Keep(new TestFcd);
    fcd->Add(new ColSourceDouble(fcd))->m_onDescribed = std::move(onDescribed);
    auto* cmp = fcd->Add(new COstrelCmpTableCol(fcd, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    if (retrieve) {
      EXPECT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    }
    return cmp;
  }
  // Per column (by its name on the side that has it): the labels whose texts
  // differ between the sides, or "0"/"1" for a column of that side alone.
  static std::map<std::string, std::set<std::string>> Differences(COstrelCmpTableCol* cmp) {
    std::map<std::string, std::set<std::string>> out;
    const char* labels[] = {"PK", "data type", "sql data type", "size", "scale", "identity", "unsigned", "nullable",
                            "default"};
    for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
      const int64_t rows[2] = {cmp->GetRowIDFromItemID(0, id), cmp->GetRowIDFromItemID(1, id)};
      const int side = rows[0] < 0 ? 1 : 0;
      const std::string name = Text(cmp->GetDoCmpCol(side), rows[side], "column");
      if (rows[0] < 0 || rows[1] < 0) {
        out[name] = {std::to_string(side)};
        continue;
      }
      std::set<std::string>& d = out[name];
      for (const char* l : labels)
        if (Text(cmp->GetDoCmpCol(0), rows[0], l) != Text(cmp->GetDoCmpCol(1), rows[1], l)) d.insert(l);
    }
    return out;
  }
  // The node's result-set pair stored with its comparison row, as the tree
  // stores it: a table facade reads the pair's settings.
  NODE* StorePair(NODE* node) {
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(node->GetRsOid(s)) + ", " + std::to_string(node->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    return node;
  }
  std::string Cell(COstrelCmpTableCol* cmp, int s, const std::string& column, const char* label) {
    return Text(cmp->GetDoCmpCol(s), RowOf(cmp->GetDoCmpCol(s), column), label);
  }
};

// The facade of the sides, counting the connections taken from it per side.
class TakeCountingFcd : public fcdtest::CountingFcd {
 public:
  COstrelDsList* AcquireConnection(int side, unsigned long flags) override {
    ++m_nTaken[side & 1];
    return fcdtest::CountingFcd::AcquireConnection(side, flags);
  }
  std::atomic<int> m_nTaken[2] = {0, 0};
};

// The table facade a list's helper binds to one table after another, as the
// list facade makes it: unbound when it goes.
class HelperTableFcd : public COstrelCmpTableFcd {
 public:
  HelperTableFcd() : COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get()) {}
  ~HelperTableFcd() override {
    GetCmpTableData()->Set(nullptr, 0);
    COstrelCmpObjAncFcd::Set(nullptr, 0);
  }
};

// Many tables: a list of the table of the cases, a table of 300 columns and
// three small ones, read with one helper and with several.
class TableColManyTest : public TableColTest {
 protected:
  void SetUp() override {
    TableColTest::SetUp();
    if (HasFatalFailure()) return;
    for (int s : {0, 1}) {
      BuildTables(s);
      if (HasFatalFailure()) return;
    }
    ListTables(0, TableCount());
  }
  // The side's tables of the list, and how many there are.
  virtual void BuildTables(int s) {
    BuildCases(s);
    std::string wide = "create table " + Q(s, N("_w")) + " (id integer not null primary key";
    for (int i = 1; i < 300; ++i) wide += ", c" + std::to_string(i) + (i % 2 ? " integer" : " varchar(5)");
    Make(s, wide + ")", "drop table " + N("_w"));
    for (int i = 1; i <= 3; ++i)
      Make(s,
           "create table " + Q(s, N("_s") + std::to_string(i)) + " (id integer not null primary key, v" +
               std::to_string(s) + " integer)",
           "drop table " + N("_s") + std::to_string(i));
  }
  virtual uint64_t TableCount() const { return 5; }
  // The list of the tables over a new root whose entries allow `limit`
  // connections per side (0: no limit), connected once the tables exist
  // (see Fcd) and counting what is taken; its items (`tables` of them)
  // have stored nodes.
  void ListTables(uint32_t limit, uint64_t tables = 5) {
    auto counting = std::make_unique<TakeCountingFcd>();
    m_counting = counting.get();
    NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
    for (int s : {0, 1}) root->SetDsEntry(s, static_cast<int32_t>(Entry(s, limit)));
    counting->SetRoot(root);
    for (int s : {0, 1}) ASSERT_EQ(counting->SetConnection(s), 0) << HubText();
    m_fcds.push_back(std::move(counting));
    m_fcd = m_counting;
    MakeList();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_ls->GetItemCountBase(), tables) << HubText();
    m_ls->GiveNodes([&](uint64_t id) {
      char name[257];
      SQLLEN ind = SQL_NULL_DATA;
      m_lsFcd->GetObjectNameFromID(m_ls->IsMissingItemID(0, id) ? 1 : 0, id, name, sizeof name, ind);
      return StorePair(TableNode(ind == SQL_NULL_DATA ? std::string() : std::string(name)));
    });
  }
  // The rows of a many-table read with at most `helpers` helpers, as
  // "table|column|data type|nullable|default|PK" per side, or with
  // `everyColumn` the texts of all columns ("<null>" for NULL).
  // With `tableFcd` the helpers bind real table facades, as a list's do;
  // `oneQuery` off, each table's facts are read on their own.
  std::vector<std::string> Rows(int16_t helpers, int16_t& used, COstrelCmpTableCol** made = nullptr,
                                bool tableFcd = false, bool oneQuery = true, bool everyColumn = false) {
    auto* cmp = m_lsFcd->Own(new COstrelCmpTableCol(m_lsFcd, COstrelAppFcd::Get()));
    cmp->SetMaxColHelpers(helpers);
    cmp->SetOneQueryPerSchema(oneQuery);
    if (tableFcd) {
      cmp->SetTempFcdMaker([](IOstrelCmpTableFcd*& fcd) {
        auto* f = new HelperTableFcd;
        fcd = f;
        return std::unique_ptr<COstrelBase>(f);
      });
    } else {
      cmp->SetTempFcdMaker([](IOstrelCmpTableFcd*& fcd) {
        auto* f = new TestFcd;
        f->Add(new ColSourceDouble(f));
        fcd = f;
        return std::unique_ptr<COstrelBase>(f);
      });
    }
    EXPECT_TRUE(cmp->IsMany());
    EXPECT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) m_taken[s] = m_counting->m_nTaken[s].load();
    EXPECT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) m_taken[s] = m_counting->m_nTaken[s].load() - m_taken[s];
    used = cmp->GetColHelperCount(m_ls->GetItemCountBase());
    if (made) *made = cmp;
    std::vector<std::string> out;
    for (int s : {0, 1}) {
      CDOstrelCmpTableCol* d = cmp->GetDoCmpCol(s);
      for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
        const auto id = static_cast<int64_t>(d->GetRowID(i));
        std::string row = std::to_string(s);
        if (everyColumn) {
          for (int64_t col = 0; col < d->GetResultSetColCount(); ++col) {
            std::string v;
            SQLLEN ind = SQL_NULL_DATA;
            d->GetItemStringT(v, id, col);
            d->GetItemString(id, col, &ind);
            row += "|" + (ind == SQL_NULL_DATA ? std::string("<null>") : v);
          }
        } else {
          for (const char* l : {"table id", "item id", "column", "data type", "nullable", "default", "PK"})
            row += "|" + Text(d, id, l);
        }
        out.push_back(row);
      }
    }
    return out;
  }
  TakeCountingFcd* m_counting = nullptr;
  int m_taken[2] = {0, 0};  // connections taken per side by the last Rows
};

}  // namespace cobtest
