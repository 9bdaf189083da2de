// The catalogue queries whose SQL the repository keeps per dialect, on every
// server: the SQL of rows the test adds, named parameters bound (never
// spliced), the warnings for an unexpected number of rows, names too long
// for their buffers, and the script-as engine's identity query.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/logcapture.h"
#include "testsupport/listpoolfixture.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace {

// A script-as engine that scripts the given text, or fails.
class CScriptAsDouble : public COstrelScriptAs {
 public:
  CQVTr* GetTrans() const override { return m_pTr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t flags) override {
    m_pKind = &kind;
    m_nFlags = flags;
    return m_nResult;
  }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return m_strText; }
  CQVTr* m_pTr = nullptr;
  int32_t m_nResult = 0;
  std::string m_strText;
  const SCRIPTAS_TYPE* m_pKind = nullptr;
  uint32_t m_nFlags = 0;
};

class TableInfoTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_tr = m_pool->AcquireConnection(DSPOOL::Whole, nullptr);
    ASSERT_NE(m_tr, nullptr);
    m_code = m_tr->GetDBMSType().GetCD();
    ASSERT_TRUE(m_list.Connect(m_listConn));
    m_table = tlytest::UniqueName("info");
    ASSERT_TRUE(m_list.Exec("create table " + m_table + " (tbl varchar(300), column_name varchar(50), status integer)"));
    for (const char* values : {"('t1', 'a', 7)", "('t1', 'b', NULL)", "('t2', 'c', 3)", "('t2', 'd', 4)"})
      ASSERT_TRUE(m_list.Exec("insert into " + m_table + " values " + values));
  }
  void TearDown() override {
    if (m_tr) m_pool->ReleaseConnection(m_tr, DSPOOL::Whole);
    m_tr = nullptr;
    if (m_list.Connected()) m_list.Exec("drop table " + m_table);
    ListPoolFixture::TearDown();
  }
  // The repository's SQL for this dialect, replacing whatever it held.
  void ObjectSQL(const char* object, const char* sql, const std::string& text) {
    Exec("delete from ostrel_dbms_object where dbms_cd = " + Q(m_code) + " and object_type_cd = " + Q(object) +
         " and sql_type_cd = " + Q(sql));
    Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql) values (" + Q(m_code) +
         ", " + Q(object) + ", " + Q(sql) + ", " + Q(text) + ")");
  }

  COstrelDsList* m_tr = nullptr;
  tlytest::OdbcConn m_list;
  std::string m_code;
  std::string m_table;
};

}  // namespace

TEST_P(TableInfoTest, ObjectInfoReadsTheStatusOfExactlyOneRow) {
  ObjectSQL("PK", "ADDINFO",
            "select column_name as OBJ, status as STATUS from " + m_table +
                " where tbl = :table_name and (column_name = :object_name or :object_name = '*') order by column_name");
  ObjectSQL("INDEX", "ADDINFO", "select column_name from " + m_table + " where tbl = :table_name");
  // Codes of the status column, shown through a value map.
  Exec("insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) "
       "values (" + Q(m_code) + ", 'PK', 'ADDINFO', 'status', ' 7 ', 'seven')");
  CDOstrelTableObjectInfo info(OBJECTTYPE::PK, SQLTYPE::AdditionalInfo);
  info.SetTransObject(m_tr);
  {
    int32_t status = 0;
    bool canceled = false;
    ASSERT_LE(info.Retrieve("", "", "t1", "a", status, canceled), 1);
    info.SetValueMaps(m_tr, OBJECTTYPE::PK, SQLTYPE::AdditionalInfo);
    GETTEXT gt(64, GETTEXT::USE_VALUE_MAP);
    EXPECT_EQ(std::string(info.GetItemText(int64_t(0), info.GetColNumStatus(), gt)), "seven");
  }
  struct Case {
    const char* table;
    const char* object;
    int32_t status;
    const char* warning;  // null: none
  } cases[] = {
      {"t1", "a", 7, nullptr},
      {"t1", "b", -1, nullptr},  // NULL status
      {"t2", "*", -1, "Expected to retrieve one row of additional info for primary key '*'. Number of rows retrieved: 2"},
      {"t3", "x", -1, "Expected to retrieve one row of additional info for primary key 'x'. Number of rows retrieved: 0"},
  };
  for (const Case& c : cases) {
    tlytest::HubCapture cap;
    int32_t status = 99;
    bool canceled = true;
    int16_t rc = info.Retrieve("", "", c.table, c.object, status, canceled);
    EXPECT_TRUE(rc == 0 || rc == 1 || rc == SQL_NO_DATA) << rc << cap.Dump();
    EXPECT_FALSE(canceled);
    EXPECT_EQ(status, c.status) << c.table << " " << c.object;
    if (c.warning)
      EXPECT_TRUE(cap.Has(c.warning)) << cap.Dump();
    else
      EXPECT_FALSE(cap.Has("Expected to retrieve")) << cap.Dump();
  }
  EXPECT_GE(info.GetColNumStatus(), 0);  // found after the names were normalised
  // A result without a status column leaves the status at -1 even for one row.
  CDOstrelTableObjectInfo index(OBJECTTYPE::Index, SQLTYPE::AdditionalInfo);
  index.SetTransObject(m_tr);
  int32_t status = 5;
  bool canceled = false;
  EXPECT_LE(index.Retrieve("", "", "t1", "a", status, canceled), 1);
  EXPECT_EQ(index.GetBaseCount(), 2u);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(index.GetColNumStatus(), -1);
}

TEST_P(TableInfoTest, NamesAreBoundNeverSplicedAndTooLongOnesRefused) {
  ObjectSQL("TABLE", "ADDINFO", "select column_name from " + m_table + " where tbl = :table_name");
  CDOstrelTableAddInfo info(OBJECTTYPE::TABLE, SQLTYPE::AdditionalInfo);
  info.SetTransObject(m_tr);
  bool canceled = false;
  EXPECT_LE(info.Retrieve("", "", "t1", canceled), 1);
  EXPECT_EQ(info.GetBaseCount(), 2u);
  EXPECT_GE(info.GetColNumColumnName(), 0);
  // Hostile names are values, never SQL.
  const char* hostile[] = {"t1' or '1'='1", "t1'; delete from x; --", "\"t1\"", "t1\\", "\xC3\x28 bad utf-8",
                           "`t1`"};
  for (const char* name : hostile) {
    int16_t rc = info.Retrieve("", "", name, canceled);
    EXPECT_TRUE(rc == SQL_NO_DATA || rc == 0 || rc < 0) << name;
    EXPECT_EQ(info.GetBaseCount(), 0u) << name;
  }
  // The longest name that fits its 257 bytes is looked up whole; a longer one
  // is refused rather than cut into another object's name.
  std::string fits(256, 'x'), tooLong(257, 'x');
  tlytest::HubCapture cap;
  EXPECT_LE(info.Retrieve("", "", fits.c_str(), canceled), SQL_NO_DATA);
  EXPECT_FALSE(cap.Has("can be looked up")) << cap.Dump();
  EXPECT_EQ(info.Retrieve("", "", tooLong.c_str(), canceled), -1);
  EXPECT_TRUE(cap.Has("The value of table_name is 257 bytes long; at most 256 bytes can be looked up")) << cap.Dump();
  EXPECT_EQ(info.GetBaseCount(), 0u);
  std::string catalog(521, 'c');
  EXPECT_EQ(info.Retrieve(catalog.c_str(), "", "t1", canceled), -1);
  EXPECT_TRUE(cap.Has("The value of table_cat is 521 bytes long; at most 520 bytes can be looked up")) << cap.Dump();
  // A query that fails is logged as the kind of information it reads.
  ObjectSQL("FK", "ADDINFO", "select no_such_column from " + m_table + " where tbl = :table_name");
  CDOstrelTableAddInfo fk(OBJECTTYPE::FK, SQLTYPE::AdditionalInfo);
  fk.SetTransObject(m_tr);
  EXPECT_LT(fk.Retrieve("", "", "t1", canceled), 0);
  EXPECT_TRUE(cap.Has("Failed to retrieve foreign key additional info for table t1")) << cap.Dump();
}

TEST_P(TableInfoTest, IdentityTypesAndSequences) {
  ObjectSQL("TABLE", "IDENTYPE",
            "select column_name as COLUMN_NAME, '2' as IDENTITY_TYPE from " + m_table +
                " where tbl = :table_name order by column_name");
  CDOstrelTableIdentityType ident;
  ident.SetTransObject(m_tr);
  EXPECT_LE(ident.Retrieve("", "", "t2"), 1);
  ASSERT_EQ(ident.GetBaseCount(), 2u);
  EXPECT_STREQ(ident.GetColumnName(0), "c");
  EXPECT_EQ(ident.GetIdentityType(1), 2);
  EXPECT_TRUE(ident.GetSQLRSType().Is(SQLRSTYPE::IdentityType));

  ObjectSQL("SEQ", "RS",
            "select tbl as sequence_schem, column_name as SEQUENCE_NAME from " + m_table +
                " where tbl = :sequence_schem order by status desc");
  CDOstrelSeqLs seq;
  seq.SetTransObject(m_tr);
  uint64_t rows = 0;
  bool canceled = false;
  EXPECT_LE(seq.Retrieve("", "t2", "%", rows, canceled), 1);
  ASSERT_EQ(rows, 2u);
  // Only the exact lower-case name is looked up; the description kept the server's case.
  const char* first = seq.GetItemString(static_cast<int64_t>(seq.GetRowID(0)), 1);
  EXPECT_STREQ(first, "d");
  if (seq.GetColNumObjectName() >= 0) {
    EXPECT_TRUE(seq.SequenceNameSort(static_cast<int64_t>(seq.GetRowID(1)), static_cast<int64_t>(seq.GetRowID(0))));
    EXPECT_FALSE(seq.SequenceNameSort(static_cast<int64_t>(seq.GetRowID(0)), static_cast<int64_t>(seq.GetRowID(1))));
  }
  // Without a sequence-name column nothing sorts before anything.
  ObjectSQL("SEQ", "RS", "select column_name as other_name from " + m_table + " where tbl = :sequence_schem");
  CDOstrelSeqLs plain;
  plain.SetTransObject(m_tr);
  // The repository caches each key per connection: a new repository pool reads it afresh.
  ASSERT_EQ(ConnectRepository(), 0);
  EXPECT_LE(plain.Retrieve("", "t2", "%", rows, canceled), 1);
  EXPECT_EQ(plain.GetColNumObjectName(), -1);
  EXPECT_FALSE(plain.SequenceNameSort(static_cast<int64_t>(plain.GetRowID(0)), static_cast<int64_t>(plain.GetRowID(1))));
}

TEST_P(TableInfoTest, IdentityInfoRunsTheScriptAsEnginesSelect) {
  CScriptAsDouble engine;
  engine.m_pTr = m_tr;
  engine.m_strText = "select column_name as Column_Name, status as Status from " + m_table + " where tbl = 't1' and status = 7";
  CDOstrelTableIdentityInfo info(&engine);
  info.SetTransObject(m_tr);
  bool canceled = false;
  tlytest::HubCapture cap;
  EXPECT_LE(info.Retrieve(canceled), 1);
  EXPECT_TRUE(engine.m_pKind && engine.m_pKind->Is(SCRIPTAS_TYPE::SelectIdentityInfo));
  EXPECT_EQ(engine.m_nFlags, 0x30002u);
  EXPECT_EQ(info.GetBaseCount(), 1u);
  EXPECT_GE(info.GetDataObjectCol("status", true), 0);  // every name lower-cased
  EXPECT_FALSE(cap.Has("Expected to retrieve")) << cap.Dump();
  engine.m_strText = "select column_name from " + m_table;
  EXPECT_LE(info.Retrieve(canceled), 1);
  EXPECT_TRUE(cap.Has("Expected to retrieve one row for table identity info. Number of rows retrieved: 4"))
      << cap.Dump();
  // An engine that fails gives no SQL, and the retrieval fails.
  engine.m_nResult = -1;
  EXPECT_LT(info.Retrieve(canceled), 0);
  EXPECT_TRUE(cap.Has("Failed to retrieve table identity info")) << cap.Dump();
}

INSTANTIATE_TEST_SUITE_P(Servers, TableInfoTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         [](const auto& info) { return std::string(tlytest::ServerName(info.param)); });
