// Inserts with generated keys on a connection without row bind offsets (a
// driver that ignores them, or a connection whose probe was cut short by a
// stop): the key, the insert time and the user read back after the insert
// land in the inserted row, as they do with offsets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/odbcconn.h"
#include "testsupport/testrepository.h"
#include "tlymrdo/tables/ostrelresultset.h"

namespace {

// The data-object layer's probes, save that row bind offsets are refused.
class NoRowOffsetsProber : public IQVTrProber {
 public:
  int16_t RetrieveText(CQVTr& tr, const char* sql, std::string& value, bool& isNull) override {
    return m_base->RetrieveText(tr, sql, value, isNull);
  }
  int16_t GetDBMSExtensions(CQVTr& tr, const char* sql,
                            std::vector<std::pair<std::string, std::string>>& ext) override {
    return m_base->GetDBMSExtensions(tr, sql, ext);
  }
  int32_t CheckRowBindOffsetEx(CQVTr&, bool) override { return 0; }
  int32_t CheckParamBindOffset(CQVTr& tr, bool prepared) override { return m_base->CheckParamBindOffset(tr, prepared); }
  int16_t GetTypeInfo(CQVTr& tr, int16_t type, uint64_t& rows, uint64_t& size, int16_t& digits) override {
    return m_base->GetTypeInfo(tr, type, rows, size, digits);
  }

 private:
  IQVTrProber* m_base = QVGetDataObjectProber();
};

class NoRowOffsetsTest : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(NoRowOffsetsTest, GeneratedKeysLandInTheInsertedRows) {
  tlytest::TestRepository rep(GetParam());
  TLY_REQUIRE_REPOSITORY(rep);
  NoRowOffsetsProber prober;
  IQVTrProber* saved = CQVTr::GetProber();
  CQVTr::SetProber(&prober);
  std::unique_ptr<CQVTr> tr = rep.Connect();
  CQVTr::SetProber(saved);
  ASSERT_NE(tr, nullptr);
  ASSERT_FALSE(tr->IsRowBindOffsetSupported());

  std::set<int32_t> keys;
  for (int i = 0; i < 3; ++i) {
    CDOstrelResultSet rs(tr.get());
    auto* row = rs.AddRow();
    ASSERT_NE(row, nullptr);
    rs.SetCol(row->ind_rs_type_cd, row->rs_type_cd, "TBLVIEW");
    int64_t affected = 0;
    ASSERT_TRUE(QVSqlOk(rs.UpdateRow(affected, row, 0))) << i;
    EXPECT_NE(row->ind_rs_oid, SQL_NULL_DATA) << i;
    EXPECT_GT(row->rs_oid, 0) << i;
    keys.insert(row->rs_oid);
    rs.ClearTransObject();
  }
  ASSERT_EQ(tr->Commit(), 0);
  EXPECT_EQ(keys.size(), 3u);
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(rep.ConnString()));
  EXPECT_EQ(tlytest::Scalar(db, "select max(rs_oid) from ostrel_resultset"), std::to_string(*keys.rbegin()));
  tr->Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Repositories, NoRowOffsetsTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         [](const auto& info) { return tlytest::ServerName(info.param); });

}  // namespace
