// The table facade with its comparisons, and the table data sides: their
// select, row count and where clauses, and scripting a table as XML on a
// worker of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcob/retrieve/dostrelcmptablefcd.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"
#include "testsupport/datafcdfixture.h"
#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "platform/msgqueue.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/kind/syncid.h"

namespace {

using tlytest::ServerKind;

// Side 0 a PostgreSQL database, side 1 the product of the case: MariaDB,
// a second PostgreSQL database (the repository's) or an SQLite file.
class TableFcdTest : public cobtest::DataFcdFixture {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  void ChooseServerSides() override {
    tlytest::TestServer pg(ServerKind::PostgreSQL);
    TLY_REQUIRE_SERVER(pg);
    m_sideConn[0] = pg.ConnString();
    m_kind[0] = ServerKind::PostgreSQL;
    m_kind[1] = GetParam();
    if (GetParam() == ServerKind::MariaDB) {
      tlytest::TestServer maria(ServerKind::MariaDB);
      TLY_REQUIRE_SERVER(maria);
      m_sideConn[1] = maria.ConnString();
    } else if (GetParam() == ServerKind::SQLite) {
      m_sqlite = std::make_unique<tlytest::TempSqlite>();
      m_sideConn[1] = m_sqlite->ConnString();
    } else {
      m_sideConn[1] = m_rep->ConnString();
    }
  }
  void SetUp() override {
    DataFcdFixture::SetUp();
    if (HasFatalFailure()) return;
    // MariaDB takes the quoted column name only in ANSI mode.
    if (m_kind[1] == ServerKind::MariaDB) m_side[1].Exec("set sql_mode = concat(@@sql_mode, ',ANSI_QUOTES')");
  }
  // A table of four rows on each side, keyed by id, named to need quoting.
  COstrelCmpTableFcd* Pair(NODE*& node, bool stored = false) {
    const std::string name = "cob td " + tlytest::UniqueName("t");
    for (int s : {0, 1})
      Table(s, name, "id integer primary key, \"Code\" varchar(10)",
            {"1, 'a'", "2, 'b'", "3, 'c'", s ? "5, 'e'" : "4, 'd'"});
    if (HasFatalFailure()) return nullptr;
    fcdtest::CountingFcd* root = NewFcd();
    node = PairNode(root, name);
    if (stored) StoreNode(node, root);
    return Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  }
  // A stored node of a new root pairing the two sides' tables of that name,
  // made afresh with their rows; null after a failure.
  NODE* StoredTablePair(const std::string& name, const std::string& cols, const std::vector<std::string>& rows0,
                        const std::vector<std::string>& rows1, fcdtest::CountingFcd*& root) {
    Table(0, name, cols, rows0);
    Table(1, name, cols, rows1);
    if (HasFatalFailure()) return nullptr;
    root = NewFcd();
    NODE* node = PairNode(root, name);
    StoreNode(node, root);
    return node;
  }
  // Ignores the column in the data comparison's column settings as its
  // window does (the settings bound to it), and waits for the comparison
  // of the rows it holds to follow.
  void IgnoreColumn(COstrelCmpTableData* data, const std::string& column) {
    COstrelCmpSettings* settings = data->GetColSettings();
    ASSERT_NE(settings, nullptr) << HubText();
    data->SetSettingsCmp(settings);
    int64_t item = -1;
    for (uint64_t i = 0; i < settings->GetItemCountBase(); ++i)
      if (const auto* r = settings->GetRowFromItemID(0, i); r && std::string(r->column_name) == column)
        item = int64_t(i);
    ASSERT_GE(item, 0) << column;
    uint32_t flags = 0;
    ASSERT_GE(settings->OnCpIgnore(0, {uint64_t(item)}, true, flags), 0) << HubText();
    ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !data->IsRecompareColRunning(); }, std::chrono::seconds(30)));
  }
  // Adds column "extra" to the right table, then refreshes the data
  // comparison off the user-interface thread, comparing anew: rc its result.
  void AddColumnAndRefresh(NODE* node, COstrelCmpTableData* data, int32_t& rc) {
    const std::string table = node->GetSchemObject(1).m_strName;
    ASSERT_TRUE(m_side[1].Exec("alter table " + Quoted(1, table) + " add extra integer")) << m_side[1].LastError();
    std::thread worker([&] { rc = data->RefreshSettings(0x1); });
    worker.join();
  }
  // A synchronize of every update type toward the target, on the
  // comparison's own thread (it tells no window): its exit code, -2 when
  // none started.
  int32_t SyncAll(COstrelCmpTableData* data, NODE* node, int target, const EXISTING_ROWS& existing) {
    SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[target]);
    for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
      item.SetUpdType(*t, true);
    item.m_pExistingRows = &existing;
    m_hub->Clear();
    CQVThread* thread = nullptr;
    if (data->StartRetrieve(node, nullptr, &thread, tagRetParam{nullptr, &item, -1}, RETRIEVE::Start) != 0 || !thread) {
      ADD_FAILURE() << "no synchronize started: " << HubText();
      return -2;
    }
    thread->Join();
    return static_cast<int32_t>(thread->GetExitCode());
  }
  // The ids of the side's table of the pair, in order, joined by blanks.
  std::string Ids(NODE* node, int s) {
    tlytest::Result r;
    EXPECT_TRUE(m_side[s].Query("select id from " + Quoted(s, node->GetSchemObject(s).m_strName) + " order by id", &r));
    std::string out;
    for (const tlytest::Row& id : r.rows) out += (out.empty() ? "" : " ") + id[0].value_or("NULL");
    return out;
  }
  std::unique_ptr<tlytest::TempSqlite> m_sqlite;
};

TEST_P(TableFcdTest, TheFacadeRegistersItsComparisonsInTheirOrderAndAnswersForThem) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  std::vector<std::string> kinds;
  for (COstrelCmpBase* c : fcd->GetCmpBaseList()) kinds.push_back(c->GetSyncID().GetCD());
  const std::vector<std::string> order = {SYNCID::CMPTABLE_DATA.GetCD(),  SYNCID::CMPTABLE_COL.GetCD(),
                                          SYNCID::CMPTABLE_PK.GetCD(),
                                          SYNCID::CMPTABLE_FKIn.GetCD(),  SYNCID::CMPTABLE_FKOut.GetCD(),
                                          SYNCID::CMPTABLE_INDEX.GetCD(), SYNCID::CMPTABLE_PRIV.GetCD(),
                                          SYNCID::CMPTABLE_CHECKCONSTRAINT.GetCD(), SYNCID::CMPTABLE_TRIGGER.GetCD()};
  EXPECT_EQ(kinds, order);
  EXPECT_EQ(fcd->GetCmpTableMain(), fcd->GetCmpMain());
  for (COstrelCmpBase* c : {fcd->GetCmpTableCol(), fcd->GetCmpTableFKIn(), fcd->GetCmpTableFKOut(), fcd->GetCmpTableIndex(),
                            fcd->GetCmpTablePriv()})
    EXPECT_EQ(c->GetNode(), node);
  EXPECT_FALSE(fcd->IsMany());
  // The data comparison keys the rows through the primary-key comparison.
  ASSERT_EQ(fcd->GetTableData()->Retrieve(node, 0), 0) << HubText();
  EXPECT_TRUE(fcd->GetCmpTablePK()->IsRetrieved());
  EXPECT_EQ(fcd->GetTableData()->GetComparisonKey().size(), 1u);
  EXPECT_EQ(fcd->GetTableData()->GetRowNewCount(0), 1);
  EXPECT_EQ(fcd->GetTableData()->GetRowNewCount(1), 1);
  // The columns pair on the data comparison's column pairs: both columns on
  // each side, "id" the key of each.
  auto* cols = dynamic_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
  ASSERT_NE(cols, nullptr);
  ASSERT_EQ(cols->Retrieve(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    ASSERT_EQ(cols->GetDoCmpCol(s)->GetBaseCount(), 2u) << HubText();
    EXPECT_EQ(cols->GetRowIDFromItemID(s, 0) >= 0 && cols->GetRowIDFromItemID(s, 1) >= 0, true) << s;
  }
  EXPECT_EQ(cols->GetItemCountBase(), 2u);
  fcd->Set(nullptr, 0);
}

TEST_P(TableFcdTest, TheSidesSelectQuotedNamesCountFirstAndReadOnlyTheirWhereClause) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  CDOstrelCmpTableData* left = data->GetDoTableData(0);
  ASSERT_NE(left, nullptr);
  const std::string q = "\"";
  std::string text;
  left->GetVirtualSQLSelect(text, 0xFFFFFFFFu);
  EXPECT_EQ(text.rfind("Select\n" + q + "id" + q + ", " + q + "Code" + q + "\nfrom\n", 0), 0u) << text;
  EXPECT_NE(text.find(q + "cob td "), std::string::npos) << text;
  std::string rest;
  left->GetSQLSelectRest(rest, CDOstrelCmpTableData::RowCountID, false);
  EXPECT_EQ(rest.find(" where "), std::string::npos) << rest;
  bool canceled = true;
  EXPECT_EQ(left->EstimateRetrieveItemCount(canceled), 4);
  EXPECT_FALSE(canceled);

  // A clause stored for the side, named by the node: only its rows are read
  // and counted; an empty text adds no where.
  uint64_t row = 0;
  const int32_t wcl = left->InsertWhereClause("small", "\"id\" < 3", row);
  ASSERT_GT(wcl, 0) << HubText();
  EXPECT_EQ(Count("ostrel_where_clause where wcl_oid = " + std::to_string(wcl)), 1);
  EXPECT_TRUE(left->IsValidWclOid(wcl));
  EXPECT_TRUE(left->IsValidWclOid(-1));
  ASSERT_EQ(data->SetWhereClause(wcl, "small", 0), 0) << HubText();
  EXPECT_EQ(node->GetWclOid(0), wcl);
  EXPECT_EQ(node->GetWclName(0), "small");
  EXPECT_EQ(Scalar("select wcl_oid from ostrel_node_resultset where node_no = " + std::to_string(node->GetNodeNo()) +
                   " and rs_oid = " + std::to_string(node->GetRsOid(0))),
            std::to_string(wcl));
  EXPECT_EQ(data->GetWhereClauseUseCount(wcl), 1u);
  EXPECT_EQ(data->SetWhereClause(wcl, "small", 0), 1);  // already the side's
  EXPECT_EQ(data->GetWhereClauseText(0), "\"id\" < 3");
  EXPECT_EQ(left->EstimateRetrieveItemCount(canceled), 2);
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetRowNewCount(0), 0);
  EXPECT_EQ(data->GetRowNewCount(1), 2);  // 3 and 5

  // A stored text that is no single condition never reaches the server,
  // and the side is not read without it: its count, select and the
  // comparison fail with the reason. A synchronize toward either side then
  // writes nothing, the existing rows of neither side are removed, and the
  // statement after the ";" never runs.
  const std::string x = tlytest::UniqueName("cob_x");
  Table(0, x, "n integer", {"1"});
  ASSERT_EQ(left->UpdateWhereClauseText("1=1); delete from " + x + "; --", row), 0) << HubText();
  m_hub->Clear();
  EXPECT_EQ(left->EstimateRetrieveItemCount(canceled), -1);
  EXPECT_FALSE(canceled);
  EXPECT_TRUE(m_hub->HasMsg("must be one condition; it holds")) << HubText();
  left->GetVirtualSQLSelect(text, 0xFFFFFFFFu);
  EXPECT_EQ(text, "");
  m_hub->Clear();
  EXPECT_EQ(data->Retrieve(node, 0), -1);
  EXPECT_TRUE(m_hub->HasMsg("must be one condition; it holds")) << HubText();
  EXPECT_EQ(data->GetItemCountBase(), 0u);
  const std::string rows[2] = {"1 2 3 4", "1 2 3 5"};
  auto ids = [&](int s) { return Ids(node, s); };
  struct SyncCase {
    int target;
    const EXISTING_ROWS* existing;
  } syncs[] = {{0, &EXISTING_ROWS::None}, {1, &EXISTING_ROWS::None}, {0, &EXISTING_ROWS::Delete},
               {1, &EXISTING_ROWS::Delete}};
  for (const SyncCase& c : syncs) {
    SCOPED_TRACE("toward " + std::to_string(c.target) + ", existing rows " + c.existing->GetCD());
    EXPECT_NE(SyncAll(data, node, c.target, *c.existing), 0) << HubText();
    EXPECT_TRUE(m_hub->HasMsg("must be one condition; it holds")) << HubText();
    for (int s : {0, 1}) EXPECT_EQ(ids(s), rows[s]) << s;
    EXPECT_EQ(tlytest::Scalar(m_side[0], "select count(*) from " + Quoted(0, x)), "1");
  }
  ASSERT_EQ(left->UpdateWhereClauseText("", row), 0) << HubText();
  EXPECT_EQ(data->GetWhereClauseText(0), "");
  // Detached, the side reads every row again and the clause is unused.
  EXPECT_EQ(data->SetWhereClause(-1, "", 0), 0) << HubText();
  EXPECT_EQ(data->GetWhereClauseUseCount(wcl), 0u);
  EXPECT_EQ(left->DeleteWhereClause(row), 0) << HubText();
  EXPECT_EQ(Count("ostrel_where_clause where wcl_oid = " + std::to_string(wcl)), 0);
  fcd->Set(nullptr, 0);
}

// The same stored condition on both sides limits a recompare to the rows it
// names there: the rows beyond it, different on each side, are not read.
TEST_P(TableFcdTest, AClauseOnBothSidesLimitsTheRecompareToItsRows) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetRowNewCount(0), 1);  // 4
  EXPECT_EQ(data->GetRowNewCount(1), 1);  // 5
  for (int s : {0, 1}) {
    uint64_t row = 0;
    const int32_t wcl = data->GetDoTableData(s)->InsertWhereClause("first three", "id < 4", row);
    ASSERT_GT(wcl, 0) << HubText();
    ASSERT_EQ(data->SetWhereClause(wcl, "first three", s), 0) << HubText();
  }
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetItemCountBase(), 3u);
  EXPECT_EQ(data->GetRowNewCount(0), 0);
  EXPECT_EQ(data->GetRowNewCount(1), 0);
  fcd->Set(nullptr, 0);
}

// A side's clause is deleted with its detachment from the node in one
// repository transaction: refused while another node uses it or while its
// use count cannot be read, and a delete that fails leaves the node's use
// of it stored as it was.
TEST_P(TableFcdTest, DeletingAClauseDetachesItInTheSameTransactionOrChangesNothing) {
  if (GetParam() != ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "the repository is the same for every side";
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  CDOstrelCmpTableData* left = data->GetDoTableData(0);
  ASSERT_NE(left, nullptr);
  uint64_t row = 0;
  const int32_t wcl = left->InsertWhereClause("small", "\"id\" < 3", row);
  ASSERT_GT(wcl, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(wcl, "small", 0), 0) << HubText();
  const std::string w = std::to_string(wcl);
  const std::string no = std::to_string(node->GetNodeNo());
  auto stored = [&] { return Count("ostrel_where_clause where wcl_oid = " + w); };
  auto attached = [&] { return Count("ostrel_node_resultset where node_no = " + no + " and wcl_oid = " + w); };

  // Another node uses the clause too.
  const std::string other = Scalar("select coalesce(max(node_no), 0) + 1 from ostrel_node");
  Exec("insert into ostrel_node (node_no, node_type_cd) values (" + other + ", 'RS')");
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other, wcl_oid) select " +
       other + ", ds_oid, ds_oid_other, rs_oid, rs_oid_other, wcl_oid from ostrel_node_resultset where node_no = " +
       no + " and wcl_oid = " + w);
  m_hub->Clear();
  EXPECT_EQ(data->DeleteWhereClause(0, row), -1);
  EXPECT_TRUE(m_hub->HasMsg("Where clause is used by 1 other node(s) and can not be deleted")) << HubText();
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(attached(), 1);
  EXPECT_EQ(node->GetWclOid(0), wcl);
  Exec("delete from ostrel_node_resultset where node_no = " + other);

  // The use count cannot be read: refused, not deleted on a guess.
  Exec("alter table ostrel_node_resultset rename to ostrel_node_resultset_away");
  m_hub->Clear();
  EXPECT_EQ(data->DeleteWhereClause(0, row), -1);
  EXPECT_TRUE(m_hub->HasMsg("Failed to determine where clause use count.")) << HubText();
  Exec("alter table ostrel_node_resultset_away rename to ostrel_node_resultset");
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(attached(), 1);

  // The delete itself fails after the detachment: both stay as they were.
  Exec("create function cob_no_delete() returns trigger language plpgsql as $$ begin raise exception 'kept'; end $$");
  Exec("create trigger cob_no_delete before delete on ostrel_where_clause for each row execute function "
       "cob_no_delete()");
  m_hub->Clear();
  EXPECT_EQ(data->DeleteWhereClause(0, row), -1);
  Exec("drop trigger cob_no_delete on ostrel_where_clause");
  Exec("drop function cob_no_delete()");
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(attached(), 1) << "the detachment was rolled back with the delete";
  EXPECT_EQ(node->GetWclOid(0), wcl);
  row = left->GetDoWcl().GetRowIDFromWclOid(wcl);
  ASSERT_NE(row, qvdo::None) << "the held rows were read again";

  m_hub->Clear();
  EXPECT_EQ(data->DeleteWhereClause(0, row), 0) << HubText();
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(Count("ostrel_node_resultset where wcl_oid = " + w + " or wcl_oid_other = " + w), 0);
  EXPECT_EQ(node->GetWclOid(0), -1);
  EXPECT_EQ(left->GetDoWcl().GetRowIDFromWclOid(wcl), qvdo::None);
  fcd->Set(nullptr, 0);
}

// A stored clause is read as one condition in parentheses of its own, and a
// text that is more than a condition (rows of another select joined to the
// side's, written elsewhere, or locked) is refused wherever it is read, the
// message naming the node: neither a comparison nor a synchronize reads the
// side, and no row reaches the other side.
TEST_P(TableFcdTest, AStoredClauseIsOneConditionAndMoreIsRefusedNamingItsNode) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  CDOstrelCmpTableData* right = data->GetDoTableData(1);
  ASSERT_NE(right, nullptr);
  uint64_t row = 0;
  const int32_t wcl = right->InsertWhereClause("stored", "id > 0", row);
  ASSERT_GT(wcl, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(wcl, "stored", 1), 0) << HubText();
  auto ids = [&](int s) { return Ids(node, s); };
  // Right rows 1, 2, 3 and 5; left rows 1 to 4.
  const struct {
    const char* clause;
    int64_t same, newLeft, newRight;
  } kept[] = {
      {"id in (select 1 union select 5)", 1, 3, 1},
      {"id = 3 or id = 5 -- for update", 1, 3, 1},
      {"id = 1 or id > 2", 2, 2, 1},
  };
  for (const auto& c : kept) {
    SCOPED_TRACE(c.clause);
    ASSERT_EQ(right->UpdateWhereClauseText(c.clause, row), 0) << HubText();
    ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
    EXPECT_EQ(data->GetRowSameDifCount(0) + data->GetRowSameDifCount(1), c.same);
    EXPECT_EQ(data->GetRowNewCount(0), c.newLeft);
    EXPECT_EQ(data->GetRowNewCount(1), c.newRight);
  }
  const struct {
    const char* clause;
    const char* why;
  } refused[] = {
      {"id > 2 union select 5000, 'injected'", "a set operation"},
      {"1=0 union all select 7001, 'x'", "a set operation"},
      {"id > 0 intersect select 1, 'a'", "a set operation"},
      {"id > 0 EXCEPT select 2, 'b'", "a set operation"},
      {"1=1 into outfile '/tmp/tly-where-out'", "an INTO clause"},
      {"1=1 for update", "a locking clause"},
      {"1=1 for /* held */ share", "a locking clause"},
      {"1=1 lock in share mode", "a locking clause"},
      {"1=1; insert into t values (5000, 'x')", "a second statement"},
  };
  const std::string named = "The where clause of " + node->GetNodeName() + " on side 2 must be one condition; it holds ";
  for (const auto& c : refused) {
    SCOPED_TRACE(c.clause);
    ASSERT_EQ(right->UpdateWhereClauseText(c.clause, row), 0) << HubText();
    m_hub->Clear();
    EXPECT_EQ(data->Retrieve(node, 0), -1);
    EXPECT_TRUE(m_hub->HasMsg(named + c.why)) << HubText();
    bool canceled = false;
    EXPECT_EQ(right->EstimateRetrieveItemCount(canceled), -1);
    // Toward the left side from the right: what the right side's select
    // would add never arrives.
    EXPECT_NE(SyncAll(data, node, 0, EXISTING_ROWS::None), 0) << HubText();
    EXPECT_TRUE(m_hub->HasMsg(named + c.why)) << HubText();
    EXPECT_EQ(ids(0), "1 2 3 4");
    EXPECT_EQ(ids(1), "1 2 3 5");
  }
  fcd->Set(nullptr, 0);
}

// An engine that holds the table's XML and can hold the worker inside it.
class HeldEngine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  explicit HeldEngine(const OBJECTTYPE& kind) : m_kind(kind) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  int GetScriptSide() const override { return 1; }
  const OBJECTTYPE& GetScriptObjectType() const override { return m_kind; }
  std::ostream& GetXMLStream() override {
    std::unique_lock lock(m_lock);
    m_bEntered = true;
    m_cv.notify_all();
    m_cv.wait(lock, [this] { return m_bRelease; });
    return m_xml;
  }
  void WaitEntered() {
    std::unique_lock lock(m_lock);
    m_cv.wait(lock, [this] { return m_bEntered; });
  }
  void Release() {
    std::lock_guard lock(m_lock);
    m_bRelease = true;
    m_cv.notify_all();
  }
  std::ostringstream m_xml;

 private:
  const OBJECTTYPE& m_kind;
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bEntered = false, m_bRelease = false;
};

TEST_P(TableFcdTest, OneScriptAsXMLWorkerRunsPerSideAndAViewScriptsNothing) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  CDOstrelCmpTableFcd* side = fcd->GetDoCmpTableFcd(1);
  HeldEngine table(OBJECTTYPE::TABLE);
  ASSERT_EQ(side->ScriptTableAsXMLThread(table, 0), 0);
  table.WaitEntered();
  HeldEngine second(OBJECTTYPE::TABLE);
  second.Release();
  EXPECT_EQ(side->ScriptTableAsXMLThread(second, 0), 1);  // the first still runs
  table.Release();
  side->GetThreadScriptAsXML()->Join();
  EXPECT_EQ(side->GetScriptAsXMLResult(), 0) << HubText();
  std::vector<std::string> names;
  ASSERT_TRUE(cobtest::ParseXML(table.m_xml.str(), "table_name", &names));
  ASSERT_FALSE(names.empty()) << table.m_xml.str();
  // The table's name as an identifier of the side: it needs quoting.
  const char q = m_kind[1] == ServerKind::MariaDB ? '`' : '"';
  EXPECT_EQ(names[0], q + node->GetSchemObject(1).m_strName + q);

  // A new start after the end replaces the thread; a view answers 1.
  HeldEngine view(OBJECTTYPE::VIEW);
  view.Release();
  ASSERT_EQ(side->ScriptTableAsXMLThread(view, 0), 0);
  side->GetThreadScriptAsXML()->Join();
  EXPECT_EQ(side->GetScriptAsXMLResult(), 1);
  EXPECT_EQ(view.m_xml.str(), "");
  fcd->Set(nullptr, 0);
}

TEST_P(TableFcdTest, ATableNodeScriptsAsXMLWithItsIdentityColumnWhenGivenOne) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  CQVTr* tr = fcd->GetFcd()->AcquireConnection(0, 0);
  ASSERT_NE(tr, nullptr);
  using Info = CDOstrelCmpTableData::tagIdentityInfo;
  const bool sequences = tr->GetDBMSTypePtr() && tr->GetDBMSType().IsIdentityIndirectSupport();
  struct Case {
    const char* what;
    uint32_t filter;
    Info info;
    bool withInfo;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      {"inside the caller's elements", 0x38, {}, false, {"table_name"}, {"tables", "table", "columns"}},
      {"reported identity", 0, {"id", "", "", ""}, true, {"tables", "table", "col_name", "identity"}, {"sequence_name"}},
      {"nothing known", 0, {}, true, {"table"}, {"columns"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream os;
    if (c.filter) os << "<root>\n";
    EXPECT_EQ(CDOstrelCmpTableData::ScriptNodeAsXML(0, node, os, c.filter, c.withInfo ? &c.info : nullptr, tr), 0);
    if (c.filter) os << "</root>";
    const std::string xml = os.str();
    ASSERT_TRUE(cobtest::ParseXML(xml, nullptr)) << xml;
    for (const char* tag : c.present) EXPECT_NE(xml.find(std::string("<") + tag + ">"), std::string::npos) << tag;
    for (const char* tag : c.absent) EXPECT_EQ(xml.find(std::string("<") + tag + ">"), std::string::npos) << tag;
  }
  // A stored identity column fed by a sequence on a product that feeds
  // identity so: the sequence named, a missing name logged.
  std::ostringstream os;
  const Info stored{"", "id", "", ""};
  m_hub->Clear();
  EXPECT_EQ(CDOstrelCmpTableData::ScriptNodeAsXML(0, node, os, 0, &stored, tr), 0);
  EXPECT_EQ(os.str().find("sequence_name") != std::string::npos, sequences) << os.str();
  EXPECT_EQ(m_hub->Has("Missing data for 'sequence_name' tag"), sequences) << HubText();
  fcd->GetFcd()->ReleaseConnection(0, tr, 0);
  fcd->Set(nullptr, 0);
}

// The window a script-as engine belongs to: the messages it got, in order.
class EngineWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    const auto* end = plt::ArgsOf<CScriptAsXMLEndMsg>(msg);
    m_got.emplace_back(msg.message, end ? end->result : static_cast<int32_t>(msg.wParam));
    return 0;
  }
  std::vector<std::pair<uint32_t, int32_t>> Got() {
    plt::ProcessMessageQueue();
    return m_got;
  }

 private:
  std::vector<std::pair<uint32_t, int32_t>> m_got;
};

// An engine that keeps the table's XML, tells its window and, asked for the
// identity-info select, reads the table and column names out of its own
// XML as the repository's template would.
class InfoEngine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  InfoEngine(int side, char quote, plt::Window* window) : m_side(side), m_quote(quote), m_pWindow(window) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t) override {
    if (!kind.Is(SCRIPTAS_TYPE::SelectIdentityInfo)) return -1;
    const std::string table = Element("table_name"), column = Element("col_name");
    if (table.empty() || column.empty()) return -1;
    // The document names them as identifiers, quoted where they need it.
    m_strInfo = "select count(*) as " + Q("row count") + ", max(" + column + ") as last_value from " + table;
    return 0;
  }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return m_strInfo; }
  int GetScriptSide() const override { return m_side; }
  const OBJECTTYPE& GetScriptObjectType() const override { return OBJECTTYPE::TABLE; }
  std::ostream& GetXMLStream() override { return m_xml; }
  plt::Window* GetParentWindow() const override { return m_pWindow; }
  void SetScriptName(const std::string& name) override { m_strName = name; }
  void SetScriptedAsXML(bool scripted) override { m_bScripted = scripted; }
  bool IsScriptedAsXML() const override { return m_bScripted; }
  std::unique_ptr<COstrelScriptAs> NewXMLScriptObject() override {
    return std::make_unique<InfoEngine>(m_side, m_quote, nullptr);
  }
  std::ostringstream m_xml;
  std::string m_strName;
  bool m_bScripted = false;

 private:
  std::string Element(const std::string& tag) const {
    const std::string xml = m_xml.str(), open = "<" + tag + ">";
    const size_t b = xml.find(open), e = xml.find("</" + tag + ">");
    return b == std::string::npos || e == std::string::npos ? std::string() : xml.substr(b + open.size(), e - b - open.size());
  }
  std::string Q(const std::string& name) const { return std::string(1, m_quote) + name + m_quote; }
  int m_side;
  char m_quote;
  plt::Window* m_pWindow;
  std::string m_strInfo;
};

TEST_P(TableFcdTest, ANodeRunTellsTheEngineWindowAndAddsWhatTheIdentityTemplateSelects) {
  // Only PostgreSQL's product holds the identity-info template here.
  Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) values "
       "('PG', 'TABLE', 'IDENTINF', 'select the identity facts')");
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  const CDOstrelCmpTableData::tagIdentityInfo info{"id", "", "", ""};
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EngineWindow window;
    InfoEngine engine(s, m_kind[s] == ServerKind::MariaDB ? '`' : '"', &window);
    ASSERT_EQ(CDOstrelCmpTableData::ScriptNodeAsXML(s, node, engine, &info, 0), 0) << HubText();
    const std::string xml = engine.m_xml.str();
    ASSERT_TRUE(cobtest::ParseXML(xml, nullptr)) << xml;
    const bool templated = m_kind[s] == ServerKind::PostgreSQL;
    EXPECT_EQ(xml.find("<row_count>4</row_count>") != std::string::npos, templated) << xml;
    const std::string last = s ? "<last_value>5</last_value>" : "<last_value>4</last_value>";
    EXPECT_EQ(xml.find(last) != std::string::npos, templated) << xml;
    // MariaDB counts ID among its keywords: the name is quoted there.
    EXPECT_NE(xml.find(m_kind[s] == ServerKind::MariaDB ? "<col_name>`id`</col_name>" : "<col_name>id</col_name>"),
              std::string::npos)
        << xml;
    EXPECT_TRUE(engine.m_bScripted);
    EXPECT_NE(engine.m_strName.find(node->GetSchemObject(s).m_strName), std::string::npos) << engine.m_strName;
    const std::vector<std::pair<uint32_t, int32_t>> told = {{IOstrelScriptAsXMLDoc::WM_SCRIPTASXML_BEGIN, 0},
                                                            {IOstrelScriptAsXMLDoc::WM_SCRIPTASXML_END, 0}};
    EXPECT_EQ(window.Got(), told);
  }
  // Without a node nothing is written: the window hears the failure, the
  // engine stays unscripted and the error names the run.
  EngineWindow window;
  InfoEngine engine(0, '"', &window);
  m_hub->Clear();
  EXPECT_EQ(CDOstrelCmpTableData::ScriptNodeAsXML(0, nullptr, engine, &info, 0), -1);
  EXPECT_FALSE(engine.m_bScripted);
  EXPECT_TRUE(m_hub->Has("Error encountered while scripting table")) << HubText();
  const std::vector<std::pair<uint32_t, int32_t>> failed = {{IOstrelScriptAsXMLDoc::WM_SCRIPTASXML_BEGIN, 0},
                                                            {IOstrelScriptAsXMLDoc::WM_SCRIPTASXML_END, -1}};
  EXPECT_EQ(window.Got(), failed);
  // The comparison scripts the engine's side without identity facts.
  EngineWindow plain;
  InfoEngine side1(1, '"', &plain);
  EXPECT_EQ(fcd->GetTableData()->ScriptTableAsXML(side1, 0), 0) << HubText();
  EXPECT_EQ(side1.m_xml.str().find("<columns>"), std::string::npos) << side1.m_xml.str();
  EXPECT_NE(side1.m_xml.str().find(node->GetSchemObject(1).m_strName), std::string::npos) << side1.m_xml.str();
  EXPECT_EQ(fcd->GetTableData()->GetScriptAsXMLItemName(1), std::string("Table"));
  // Self references are asked of the imported keys, read first when they
  // are not: the data comparison answers what that comparison answers.
  auto* in = dynamic_cast<COstrelCmpTableFKAnc*>(fcd->GetCmpTableFKIn());
  ASSERT_NE(in, nullptr);
  in->Set(nullptr, 0);
  ASSERT_FALSE(in->IsRetrieved());
  InfoEngine fkEngine(0, '"', nullptr);
  const int32_t viaData = fcd->GetTableData()->ScriptSelfReferenceFK(fkEngine, FKCONSTRAINT::DropIfNecessary, 0);
  EXPECT_TRUE(in->IsRetrieved());
  EXPECT_EQ(viaData, in->ScriptSelfReferenceFK(0, fkEngine, fkEngine.m_xml, FKCONSTRAINT::DropIfNecessary,
                                               SCRIPTAS_SQL_OPTION()));
  // An engine that takes no XML gets nothing scripted.
  struct PlainEngine : COstrelScriptAs {
    CQVTr* GetTrans() const override { return nullptr; }
    int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
    std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  } plainEngine;
  EXPECT_EQ(fcd->GetTableData()->ScriptSelfReferenceFK(plainEngine, FKCONSTRAINT::DropIfNecessary, 0), -1);
  fcd->Set(nullptr, 0);
}

TEST_P(TableFcdTest, ASideTellsItsKindItsTermAndWhetherItTakesUpdates) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  ASSERT_EQ(fcd->GetTableData()->Retrieve(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTableData* side = fcd->GetTableData()->GetDoTableData(s);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->IsUpdateItem());
    const char* term = side->GetObjectNameTerm();
    ASSERT_NE(term, nullptr);
    EXPECT_STRCASEEQ(term, "table");
    // A pair node names no table type: the side is a table or a view.
    EXPECT_TRUE(side->GetObjectType().Is(OBJECTTYPE::TABLEVIEW)) << side->GetObjectType().GetLabel();
    node->SetSubtype(s, TABLETYPE::VIEW.GetCD());
    EXPECT_TRUE(side->GetObjectType().Is(OBJECTTYPE::VIEW)) << side->GetObjectType().GetLabel();
  }
  fcd->Set(nullptr, 0);
  CDOstrelCmpTableData* side = fcd->GetTableData()->GetDoTableData(0);
  EXPECT_FALSE(side->IsUpdateItem());
  EXPECT_EQ(side->GetObjectNameTerm(), nullptr);
  EXPECT_TRUE(side->GetObjectType().Is(OBJECTTYPE::TABLEVIEW));
}

TEST_P(TableFcdTest, SavedInsertsWriteNullOnlyWhereTheTargetColumnHasADefault) {
  const std::string name = "cob dflt " + tlytest::UniqueName("t");
  for (int s : {0, 1})
    Table(s, name, "id integer primary key, \"Code\" varchar(10) default 'x', note varchar(10)", {"1, 'a', 'n'"});
  if (HasFatalFailure()) return;
  NODE* node = PairNode(NewFcd(), name);
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  ASSERT_FALSE(fcd->GetCmpTableCol()->IsRetrieved());
  for (uint32_t s : {0u, 1u}) {
    SCOPED_TRACE(s);
    std::vector<std::pair<std::string, bool>> got, want = {{"id", false}, {"Code", true}, {"note", false}};
    CDOstrelCmpTableData* side = data->GetDoTableData(static_cast<int>(s));
    for (uint32_t c = 0; c < side->GetDataObjectColCount(); ++c)
      got.emplace_back(side->GetDataObjectColName(c), data->SaveAsGetInsertNullsIfSetting(s, c));
    EXPECT_EQ(got, want) << HubText();
  }
  // The question retrieved the column comparison once.
  EXPECT_TRUE(fcd->GetCmpTableCol()->IsRetrieved());
  fcd->Set(nullptr, 0);
}

TEST_P(TableFcdTest, SavedSQLNamesTheTableWithoutCatalogAndQuotedAsAsked) {
  struct Case {
    const char* what;
    const char* table;  // after the unique part
    bool schemaPrefix;
    const QUOTEIDENTIFIER* quote;
    bool quoted;  // the name needs its quotes whatever the option says
  };
  const Case cases[] = {
      {"a plain name, quoted only when needed", "plain", false, &QUOTEIDENTIFIER::IfNecessary, false},
      {"a plain name with the schema", "plain", true, &QUOTEIDENTIFIER::IfNecessary, false},
      {"a blank in the name", "two words", true, &QUOTEIDENTIFIER::No, true},
      {"a statement end and a comment", "x; drop table y --", false, &QUOTEIDENTIFIER::IfNecessary, true},
      {"a quote of the product inside", "o\"k`s", true, &QUOTEIDENTIFIER::IfNecessary, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = tlytest::UniqueName("t") + c.table;
    for (int s : {0, 1}) Table(s, name, "id integer primary key", {"1"});
    if (HasFatalFailure()) return;
    NODE* node = PairNode(NewFcd(), name);
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    ASSERT_NE(fcd, nullptr);
    for (uint32_t s : {0u, 1u}) {
      SCOPED_TRACE(s);
      const char q = m_kind[s] == ServerKind::MariaDB ? '`' : '"';
      SAVEAS_SQL options({}, {}, {}, SAVEAS_FORMAT::SQLInsert, DBMSTYPE::GENERIC,
                         c.schemaPrefix ? SCRIPTAS_SQL_OPTION::SCHEMA_PREFIX : 0);
      options.SetID(s);
      options.m_pQuote = c.quote;
      std::string text;
      fcd->GetTableData()->GetSaveAsSQLTableName(text, options);
      std::string want = c.quoted ? Quoted(static_cast<int>(s), name) : name;
      // Only PostgreSQL's tables live in a schema here (a reserved word, so
      // always quoted); the catalog never shows.
      if (c.schemaPrefix && m_kind[s] == ServerKind::PostgreSQL) want = "\"public\"." + want;
      EXPECT_EQ(text, want) << q;
    }
    fcd->Set(nullptr, 0);
  }
}

TEST_P(TableFcdTest, RefreshingRebindsTheFacadeAndStartsTheKeyAndColumnsOver) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  ASSERT_EQ(fcd->GetCmpTableCol()->Retrieve(node, 0), 0) << HubText();
  ASSERT_TRUE(fcd->GetCmpTablePK()->IsRetrieved());
  // A column added on one side since: the refreshed comparison sees it.
  int32_t rc = -1;
  AddColumnAndRefresh(node, data, rc);
  if (HasFatalFailure()) return;
  EXPECT_EQ(rc, 0) << HubText();
  EXPECT_EQ(data->GetNode(), node);
  EXPECT_EQ(fcd->GetNode(), node);
  EXPECT_TRUE(data->IsRetrieved());
  EXPECT_EQ(data->GetDoTableData(1)->GetDataObjectColCount(), 3u);
  // The key and column comparisons start over with the settings.
  EXPECT_FALSE(fcd->GetCmpTableCol()->IsRetrieved());
  EXPECT_EQ(fcd->GetCmpTableCol()->GetNode(), node);
  fcd->Set(nullptr, 0);
  EXPECT_EQ(data->RefreshSettings(0), -1);  // no node
}

// Choosing another where clause for one side reads that side again and
// keeps the other side's rows: the left side's clause draws on a sequence,
// so every read of it shows in the sequence's value. Through the comparison
// read at once and through the facade's retrieve thread.
TEST_P(TableFcdTest, AChangedWhereClauseReadsItsSideAgainAndNotTheOther) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  const std::string seq = tlytest::UniqueName("reads");
  ASSERT_TRUE(m_side[0].Exec("create sequence " + seq)) << m_side[0].LastError();
  auto reads = [&] { return tlytest::Scalar(m_side[0], "select last_value from " + seq); };
  uint64_t row = 0;
  const int32_t counted = data->GetDoTableData(0)->InsertWhereClause("counted", "nextval('" + seq + "') > 0", row);
  ASSERT_GT(counted, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(counted, "counted", 0), 0) << HubText();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetRowNewCount(0), 1);  // 4
  const std::string once = reads();

  // Right rows 1, 2, 3 and 5; left rows 1 to 4.
  struct Case {
    const char* clause;
    bool onThread;
    int64_t sameDif, newLeft, newRight;
  } cases[] = {
      {"id > 2", false, 1, 3, 1},  // 3 | 1, 2, 4 | 5
      {"id > 1", true, 2, 2, 1},   // 2, 3 | 1, 4 | 5
  };
  CDOstrelCmpTableData* right = data->GetDoTableData(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    uint64_t rightRow = 0;
    const int32_t wcl = right->InsertWhereClause(c.clause, c.clause, rightRow);
    ASSERT_GT(wcl, 0) << HubText();
    ASSERT_EQ(data->SetWhereClause(wcl, c.clause, 1), 0) << HubText();
    EXPECT_TRUE(right->IsRereadPending());
    if (c.onThread) {
      CQVThread* thread = nullptr;
      ASSERT_EQ(fcd->Retrieve(node, nullptr, &thread, RETRIEVE::Start), 0) << HubText();
      ASSERT_NE(thread, nullptr);
      thread->Join();  // it tells no window
      EXPECT_EQ(static_cast<int32_t>(thread->GetExitCode()), 0) << HubText();
    } else {
      ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
    }
    EXPECT_EQ(reads(), once);
    EXPECT_FALSE(right->IsRereadPending());
    EXPECT_EQ(data->GetRowSameDifCount(0) + data->GetRowSameDifCount(1), c.sameDif);
    EXPECT_EQ(data->GetRowNewCount(0), c.newLeft);
    EXPECT_EQ(data->GetRowNewCount(1), c.newRight);
  }
  // Nothing changed since: a retrieve reads both sides.
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_NE(reads(), once);
  EXPECT_EQ(data->GetRowNewCount(0), 2);
  fcd->Set(nullptr, 0);
  m_side[0].Exec("drop sequence " + seq);
}

// A clause changed while the comparison reads: the left side, held on a
// lock its clause asks for (in its row count, the side's first statement),
// is stopped, its statement cancelled, and read again with the new clause;
// the right side keeps the rows it read. The cancelled count is the stop's
// doing: no error is logged.
TEST_P(TableFcdTest, AClauseChangedDuringARetrieveStopsItsSideAndReadsItAgain) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  CDOstrelCmpTableData* left = data->GetDoTableData(0);
  // The test's own connection holds the lock until the side has been stopped.
  const std::string key = std::to_string(20000 + std::hash<std::string>{}(tlytest::UniqueName("l")) % 100000);
  tlytest::OdbcConn holder;
  ASSERT_TRUE(holder.Connect(m_sideConn[0])) << holder.LastError();
  ASSERT_TRUE(holder.Exec("select pg_advisory_lock(" + key + ")")) << holder.LastError();
  uint64_t row = 0;
  const int32_t held = left->InsertWhereClause("held", "id > (select 0 from pg_advisory_xact_lock_shared(" + key + "))", row);
  ASSERT_GT(held, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(held, "held", 0), 0) << HubText();
  const int32_t narrow = left->InsertWhereClause("narrow", "id > 2", row);
  ASSERT_GT(narrow, 0) << HubText();

  CQVThread* thread = nullptr;
  ASSERT_EQ(fcd->Retrieve(node, nullptr, &thread, RETRIEVE::Start), 0) << HubText();
  ASSERT_NE(thread, nullptr);
  auto waiting = [&] {
    return tlytest::Scalar(holder, "select count(*) from pg_locks where locktype = 'advisory' and not granted and "
                                   "objid = " + key) != "0";
  };
  bool blocked = false;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !(blocked = waiting()) && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling the server's lock table
  ASSERT_TRUE(blocked) << HubText();
  m_hub->Clear();
  // As a view changes it: the change waits for the side to stop.
  std::promise<int32_t> changed;
  std::thread user([&] { changed.set_value(data->SetWhereClause(narrow, "narrow", 0)); });
  std::future<int32_t> result = changed.get_future();
  const bool stopped = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  holder.Exec("select pg_advisory_unlock(" + key + ")");
  user.join();
  EXPECT_TRUE(stopped) << "the change waited for the lock, not for a stopped side";
  EXPECT_EQ(result.get(), 0) << HubText();
  thread->Join();
  EXPECT_EQ(static_cast<int32_t>(thread->GetExitCode()), 0) << HubText();
  // Left rows 3 and 4 against right rows 1, 2, 3 and 5.
  EXPECT_FALSE(left->IsRereadPending());
  EXPECT_EQ(data->GetRowSameDifCount(0) + data->GetRowSameDifCount(1), 1) << HubText();
  EXPECT_EQ(data->GetRowNewCount(0), 1);
  EXPECT_EQ(data->GetRowNewCount(1), 3);
  EXPECT_EQ(data->GetRowCount(1), 4u);
  EXPECT_EQ(m_hub->Count(LOGTYPE::ERR), 0u) << HubText();
  fcd->Set(nullptr, 0);
}

// The column pairs are described again on another of the side's pooled
// connections, one that read the table before it was altered (SQLite
// describes a prepared select from the schema the connection read last).
TEST_P(TableFcdTest, AfterARefreshTheColumnsPairOnTheNewDescription) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  ASSERT_EQ(fcd->GetCmpTableCol()->Retrieve(node, 0), 0) << HubText();
  int32_t rc = -1;
  AddColumnAndRefresh(node, data, rc);
  ASSERT_EQ(rc, 0) << HubText();
  // The columns pair on the new description, not on the pairs read before:
  // the added column is a row of the right side alone.
  auto* cols = dynamic_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
  ASSERT_NE(cols, nullptr);
  ASSERT_EQ(cols->Retrieve(node, 0), 0) << HubText();
  std::map<std::string, std::string> sides, want = {{"id", "01"}, {"Code", "01"}, {"extra", "1"}};
  for (uint64_t id = 0; id < cols->GetItemCountBase(); ++id)
    for (int s : {0, 1}) {
      const int64_t row = cols->GetRowIDFromItemID(s, id);
      CDOstrelCmpTableCol* d = cols->GetDoCmpCol(s);
      if (row < 0 || !d) continue;
      GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
      const char* name = d->GetItemTextFromRowID(row, d->GetResultSetCol("column", true), gt, nullptr);
      sides[name ? name : ""] += std::to_string(s);
    }
  EXPECT_EQ(sides, want) << HubText();
  fcd->Set(nullptr, 0);
}

// Columns ignored in the column settings stay ignored when the data is
// compared afresh (both tables are described again), and a synchronize
// leaves them alone: the row that differs only in its name is the same, the
// other is written for its city and keeps its own name.
TEST_P(TableFcdTest, IgnoredColumnsStayIgnoredWhenComparedAfreshAndAreNotSynchronized) {
  const std::string name = tlytest::UniqueName("cob_ign");
  fcdtest::CountingFcd* root = nullptr;
  NODE* node = StoredTablePair(name, "id integer primary key, name varchar(20), city varchar(20)",
                               {"1, 'Anne', 'Oslo'", "2, 'Bob', 'Rome'"}, {"1, 'Ann', 'Oslo'", "2, 'Bo', 'Roma'"}, root);
  ASSERT_NE(node, nullptr);
  COstrelCmpTableFcd* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(data->GetRowSameDifCount(0), 2);
  ASSERT_NO_FATAL_FAILURE(IgnoreColumn(data, "name"));
  EXPECT_EQ(data->GetRowSameDifCount(0), 1);
  EXPECT_EQ(Scalar("select count(*) from ostrel_column_cmp where column_name = 'name' and cmp_ind = 0"), "2");

  // Compared afresh, as the window's Start does.
  CQVThread* thread = nullptr;
  ASSERT_EQ(data->StartRetrieve(node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0) << HubText();
  ASSERT_NE(thread, nullptr);
  thread->Join();
  EXPECT_EQ(thread->GetExitCode(), 0u) << HubText();
  EXPECT_EQ(data->GetRowSameDifCount(0), 1) << "only the second row's city differs";
  EXPECT_EQ(data->GetRowSameDifCount(1), 1);

  SYNCITEM_DATA sync(SYNCITEM_DATA::SIDF_DO[1]);
  sync.SetUpdType(SYNCITEM_UPDTYPE::Upd, true);
  ASSERT_EQ(data->SynchronizeItem(sync), 0) << HubText();
  CQVThread* save = data->GetSaveThread();
  ASSERT_NE(save, nullptr);
  save->Join();
  EXPECT_EQ(save->GetExitCode(), 0u) << HubText();
  tlytest::Result rows;
  ASSERT_TRUE(m_side[1].Query("select id, name, city from " + Quoted(1, name) + " order by id", &rows));
  std::string got;
  for (const tlytest::Row& r : rows.rows)
    got += (got.empty() ? "" : ",") + r[0].value_or("") + " " + r[1].value_or("") + " " + r[2].value_or("");
  EXPECT_EQ(got, "1 Ann Oslo,2 Bo Rome");
  data->SetSettingsCmp(nullptr);
  fcd->Set(nullptr, 0);
}

// A copy of the comparison (Add Here, a paste) is its own node of the same
// result-set pair: compared in a comparison of its own that never showed
// the column settings, it still leaves out the column ignored in them.
TEST_P(TableFcdTest, AColumnIgnoredInTheSettingsStaysIgnoredInACopyComparedOnItsOwn) {
  const std::string name = tlytest::UniqueName("cob_cpy");
  fcdtest::CountingFcd* root = nullptr;
  NODE* node = StoredTablePair(name, "id integer primary key, name varchar(20), email varchar(30)",
                               {"1, 'Ada', 'ada@a.org'", "3, 'Zoe', 'zoe@a.org'"},
                               {"1, 'Ada', 'ada@a.org'", "3, 'Zoe', 'zoe@b.org'"}, root);
  ASSERT_NE(node, nullptr);
  {
    COstrelCmpTableFcd* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpTableData* data = fcd->GetTableData();
    ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
    EXPECT_EQ(data->GetRowSameDifCount(0), 1);
    ASSERT_NO_FATAL_FAILURE(IgnoreColumn(data, "email"));
    EXPECT_EQ(data->GetRowSameDifCount(0), 0);
    data->SetSettingsCmp(nullptr);
    fcd->Set(nullptr, 0);
  }
  // The copy: another node of the pair, compared afresh and at once.
  auto* made = new NODE(NODETYPE::RESULTSET);
  for (int s : {0, 1}) {
    made->SetRsType(s, RSTYPE::TBLVIEW);
    made->SetRsOid(s, node->GetRsOid(s));
    made->SetSchemObject(s, node->GetSchemObject(s));
  }
  NODE* copy = Keep(made, root);
  StoreNode(copy, root);
  for (const bool fresh : {true, false}) {
    COstrelCmpTableFcd* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, copy);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpTableData* data = fcd->GetTableData();
    if (fresh) {
      ASSERT_EQ(data->Retrieve(copy, 0), 0) << HubText();
    } else {
      CQVThread* thread = nullptr;
      ASSERT_EQ(data->StartRetrieve(copy, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0) << HubText();
      ASSERT_NE(thread, nullptr);
      thread->Join();
      EXPECT_EQ(thread->GetExitCode(), 0u) << HubText();
    }
    EXPECT_EQ(data->GetRowSameDifCount(0), 0) << (fresh ? "retrieved" : "started") << ": email still compared";
    EXPECT_EQ(data->GetRowSameDifCount(1), 2);
    fcd->Set(nullptr, 0);
  }
}

// Markup a page shows as text: the five characters a parser would read.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The HTML report of a table data comparison shows the select each side
// runs and the where clause its node names, both as text: a clause or a
// name holding markup cannot open an element of the page.
TEST_P(TableFcdTest, TheHtmlReportShowsEachSidesSelectAndWhereClauseAsText) {
  NODE* node = nullptr;
  COstrelCmpTableFcd* fcd = Pair(node, true);
  ASSERT_NE(fcd, nullptr);
  COstrelCmpTableData* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
  CDOstrelCmpTableData* left = data->GetDoTableData(0);
  ASSERT_NE(left, nullptr);
  const std::string name = "<b>ids</b> & \"'small'\"";
  uint64_t row = 0;
  const int32_t wcl = left->InsertWhereClause(name, "\"id\" < 3 and \"Code\" <> '<&>'", row);
  ASSERT_GT(wcl, 0) << HubText();
  ASSERT_EQ(data->SetWhereClause(wcl, name, 0), 0) << HubText();
  ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();

  std::string sql[2];
  for (int s : {0, 1}) data->GetVirtualSQLSelect(s, sql[s], 4);
  ASSERT_NE(sql[0].find("\"id\" < 3"), std::string::npos) << sql[0];
  ASSERT_NE(sql[1], "");
  EXPECT_EQ(sql[1].find(" where "), std::string::npos) << sql[1];

  tlytest::TempDir dir;
  const std::string index = dir.File("report.html");
  {
    COstrelCmpSaveAs<TDOstrelCmpDyn> writer(*data);
    tagSaveAsHTML p(index);
    ASSERT_EQ(writer.SaveAsHTML(index, p), 0) << HubText();
  }
  const std::string page = dir.Read("report.html");
  const std::string section =
      "\t\t<h2>SQL</h2>\n\t\t<table class=\"main fill\">\n"
      "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">Where Clause</th>\n\t\t\t</tr>\n"
      "\t\t\t<tr>\n\t\t\t\t<td class=\"half\">" + Escaped(name) + "</td>\n\t\t\t\t<td class=\"half\"></td>\n\t\t\t</tr>\n"
      "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">Resultset</th>\n\t\t\t</tr>\n\t\t\t<tr>\n"
      "\t\t\t\t<td class=\"top half\">\n" + Escaped(sql[0]) + "\n\t\t\t\t</td>\n"
      "\t\t\t\t<td class=\"top half\">\n" + Escaped(sql[1]) + "\n\t\t\t\t</td>\n"
      "\t\t\t</tr>\n\t\t</table>\n";
  EXPECT_NE(page.find(section), std::string::npos) << page;
  for (const char* raw : {"<b>", "< 3", "'<&>'"}) EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  fcd->Set(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, TableFcdTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         [](const auto& info) { return "PostgreSQLWith" + tlytest::ServerParamName(info); });

}  // namespace
