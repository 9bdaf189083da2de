// Writing a row back with the values it already holds (a setting saved
// twice, two updates within one second) finds the row on every product.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class TSetting {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_id;
    int32_t id;
    SQLLEN ind_value;
    char value[41];
  };
  enum tagSTMTID : int { SelectID = 1, UpdateID = 2, STMT_COUNT = 3, RowUpdateStmtID = UpdateID };
};

class CDOSetting : public TSetting, public CQVDataObject<TSetting> {
 public:
  CDOSetting(CQVTr* tr, std::string table) : CQVDataObject<TSetting>(tr, 0), m_strTable(std::move(table)) {
    tagBUF* b = GetBindRow();
    Bind(m_colID, "id", SQL_C_SLONG, SQL_INTEGER, b, &b->id, 4, &b->ind_id, 1);
    Bind(m_colValue, "value", SQL_C_CHAR, SQL_VARCHAR, b, b->value, sizeof b->value, &b->ind_value);
    DefineCol(&m_colID);
    DefineCol(&m_colValue);
    for (auto [p, c] : {std::pair{&m_parmID, &m_colID}, std::pair{&m_parmValue, &m_colValue}}) {
      p->m_szName = c->m_szName;
      p->m_nSQLType = c->m_nSQLType;
      p->m_nColumnSize = static_cast<uint64_t>(c->m_cbBufLen);
      p->m_nCType = c->m_nCType;
      p->m_pValue = c->m_pValue;
      p->m_cbBufLen = c->m_cbBufLen;
      p->m_pInd = c->m_pInd;
      p->m_pRowBase = c->m_pRowBase;
      DefineParm(p);
    }
    InitSpecialRows();
  }
  ~CDOSetting() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return m_strTable.c_str(); }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override { os << "\nid: " << row->id; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) override {
    if (id == SelectID) {
      stmt.SetSQL(("select id, value from " + m_strTable + " order by id").c_str(), STMTTYPE::NONE);
      stmt.AddResultSetCol(nullptr, m_colID);
      stmt.AddResultSetCol(nullptr, m_colValue);
      SetRowBindOffset(stmt, 0);
      return 0;
    }
    if (id == UpdateID) {
      stmt.SetSQL(("update " + m_strTable + " set value = :value where id = :id").c_str(), STMTTYPE::NONE);
      SetParamBindOffset(stmt, 0);
    }
    return 0;
  }
  int16_t Retrieve(uint64_t& rows) {
    int16_t rc = Execute(SelectID);
    if (QVSqlFailed(rc)) return rc;
    return FetchAll(rows, 0);
  }

  tagBoundColAttr m_colID, m_colValue;
  NAMEDPARMATTR m_parmID, m_parmValue;

 private:
  std::string m_strTable;
};

class WriteBackTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("setting");
    ASSERT_TRUE(m_plain.Exec("create table " + m_table + " (id integer primary key, value varchar(40))"));
    ASSERT_TRUE(m_plain.Exec("insert into " + m_table + " (id, value) values (1, 'blue')"));
  }
  void TearDown() override {
    if (!m_table.empty() && m_plain.Connected()) m_plain.Exec("drop table " + m_table);
  }
  // Reads the row, writes it back unchanged, then writes it with a change.
  void WriteBack(const std::string& conn) {
    CQVTr tr;
    ASSERT_EQ(tr.Connect(conn.c_str()), 0);
    CDOSetting d(&tr, m_table);
    uint64_t rows = 0;
    ASSERT_EQ(d.Retrieve(rows), 0);
    ASSERT_EQ(rows, 1u);
    auto* r = d.GetRow(0);
    tlytest::LogCapture log;
    CQVMsg::Get().AddLog(&log);
    int64_t affected = 0;
    d.SetModified(r, true);
    EXPECT_EQ(d.Update(affected), 0);
    EXPECT_EQ(affected, 1);
    std::snprintf(r->value, sizeof r->value, "green");
    r->ind_value = 5;
    d.SetModified(r, true);
    EXPECT_EQ(d.Update(affected), 0);
    EXPECT_EQ(affected, 1);
    CQVMsg::Get().RemoveLog(&log);
    for (const auto& l : log.Records()) EXPECT_EQ(l.text.find("No row was found"), std::string::npos) << l.text;
    ASSERT_EQ(tr.Commit(), 0);
    tlytest::Result res;
    ASSERT_TRUE(m_plain.Query("select value from " + m_table, &res));
    EXPECT_EQ(res.rows[0][0], "green");
    d.ClearTransObject();
    tr.Disconnect();
    ASSERT_TRUE(m_plain.Exec("update " + m_table + " set value = 'blue'"));
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  tlytest::OdbcConn m_plain;
  std::string m_table;
};

TEST_P(WriteBackTest, AnUnchangedRowWrittenBackIsFound) {
  WriteBack(m_server->ConnString());
}

// The found-rows flag is a MySQL-group driver's: flags the user gave are kept
// beside it.
class WriteBackMariaDBTest : public WriteBackTest {};

TEST_P(WriteBackMariaDBTest, FlagsTheUserGaveAreKeptBesideFoundRows) {
  for (const char* extra : {";OPTION=0", ";Option=2", ";OPTION={4}"}) {
    SCOPED_TRACE(extra);
    WriteBack(m_server->ConnString() + extra);
  }
}

// An OPTION the driver may read otherwise than we would is left as it is,
// and the user is told that found rows were not asked for.
TEST_P(WriteBackMariaDBTest, AnOptionThatIsNoDecimalNumberIsReported) {
  tlytest::LogCapture log;
  CQVMsg::Get().AddLog(&log);
  CQVTr tr;
  int16_t rc = tr.Connect((m_server->ConnString() + ";OPTION=0x8").c_str());
  CQVMsg::Get().RemoveLog(&log);
  EXPECT_LE(static_cast<uint16_t>(rc), 1u);
  bool told = false;
  for (const auto& l : log.Records()) told |= l.text.find("OPTION value '0x8' is not a decimal number") != std::string::npos;
  EXPECT_TRUE(told);
  tr.Disconnect();
}

// Through a data source whose entry sets flags of its own.
TEST_P(WriteBackMariaDBTest, AnUnchangedRowWrittenBackThroughADataSourceIsFound) {
  const std::string cs = m_server->ConnString();
  std::string v, entry = "[tly_writeback]\nOption=8\n";
  for (const char* key : {"Driver", "Server", "Port", "Database"}) {
    ASSERT_TRUE(qvconnstr::FindAttr(cs, key, v)) << key;
    entry += std::string(key) + "=" + v + "\n";
  }
  std::string login = "DSN=tly_writeback";
  for (const char* key : {"Uid", "Pwd"}) {
    ASSERT_TRUE(qvconnstr::FindAttr(cs, key, v)) << key;
    login += std::string(";") + key + "=" + v;
  }
  tlytest::TempDir dir;
  const std::string ini = dir.Path() + "/odbc.ini";
  std::ofstream(ini) << entry;
  const char* before = std::getenv("ODBCINI");
  const std::string saved = before ? before : "";
  setenv("ODBCINI", ini.c_str(), 1);
  WriteBack(login);
  if (before)
    setenv("ODBCINI", saved.c_str(), 1);
  else
    unsetenv("ODBCINI");
}

INSTANTIATE_TEST_SUITE_P(Servers, WriteBackTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, WriteBackMariaDBTest, ::testing::Values(ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
