// The data types of two data sources, paired on their ODBC type code: two
// SQLite files offer the same types; PostgreSQL and MariaDB differ by
// construction (types of one product only, and codes the two name apart).
#include <set>
#include <string>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"
#include "tlymcob/retrieve/dostrelcmpdatatype.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {
namespace {

class DatatypeTest : public fcdtest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // On the servers: PostgreSQL against MariaDB.
    if (GetParam() != ServerKind::SQLite) {
      m_sideConn[0] = tlytest::TestServer(ServerKind::PostgreSQL).ConnString();
      m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    }
  }
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }

  // The data-type comparison of a folder node's pair under a root facade
  // double, bound and retrieved.
  COstrelCmpDatatype* Compare() {
    fcdtest::CountingFcd* ws = NewFcd();
    NODE* node = new NODE(NODETYPE::COMPARISON_FOLDER);
    for (int s : {0, 1}) {
      node->SetRsType(s, RSTYPE::FOLDER);
      node->SetRsOid(s, NewResultSet("FOLDER"));
    }
    node->SetParentNode(ws->GetCmpRoot());
    node->AcquireFcd(ws);
    node->Acquire();
    m_nodes.push_back(node);
    m_fcd = std::make_unique<TestFcd>(SYNCID::CMPDBMSROOT_FCD);
    auto* cmp = m_fcd->Add(new COstrelCmpDatatype(m_fcd.get(), COstrelAppFcd::Get()));
    EXPECT_EQ(m_fcd->Set(node, 0), 0) << Hub();
    EXPECT_EQ(cmp->Retrieve(node, 0), 0) << Hub();
    return cmp;
  }
  void TearDown() override {
    m_fcd.reset();
    FacadeTest::TearDown();
  }
  std::string Hub() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records()) all += r.text + "\n";
    return all;
  }
  static std::string Text(CDOstrelCmpDatatype* d, int64_t rowID, const char* column) {
    const int64_t col = d->GetResultSetCol(column, true);
    if (col < 0 || rowID < 0) return "<none>";
    GETTEXT gt(255, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }

  tlytest::HubCapture m_hub;
  std::unique_ptr<TestFcd> m_fcd;
};

TEST_P(DatatypeTest, TypesPairOnTheirCodeWithShortLabelsAndMappedValues) {
  COstrelCmpDatatype* cmp = Compare();
  ASSERT_GT(cmp->GetItemCountBase(), 0u) << Hub();
  const char* labels[] = {"type",     "data type",  "size",       "lp",       "ls",
                          "create params", "nullable", "case sensitive", "searchable", "unsigned",
                          "scale", "auto unique value", "local type name", "min scale", "max scale",
                          "sql data type", "sql datetime sub"};
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpDatatype* d = cmp->GetDoCmpDatatype(s);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->GetSQLTableName(), "N/A");
    for (int i = 0; i < 17; ++i) EXPECT_STREQ(d->GetResultSetColName(i), labels[i]);
    // Driver columns beyond the standard ones keep their name, in lower case.
    EXPECT_EQ(d->GetResultSetCol("num_prec_radix", true), 17);
    EXPECT_EQ(d->GetColNumDataType(), 1);
    EXPECT_EQ(d->GetColNumSQLDatetimeSub(), 16);
    ImageInfo image;
    EXPECT_EQ(d->GetRowImageInfo(0, image), 1);
    EXPECT_EQ(image, ImageInfo(16170, 0));
    // Codes show as names; flag columns as their texts, NULL as empty.
    const std::set<std::string> searchable = {"no", "char", "basic", "searchable"},
                                nullable = {"no", "nullable", "unknown"}, caseSensitive = {"", "Case Sensitive"},
                                unsignedText = {"", "unsigned", "signed"}, autoUnique = {"", "autoincrement", "no"};
    bool named = false;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto row = static_cast<int64_t>(d->GetRowID(i));
      EXPECT_TRUE(searchable.count(Text(d, row, "searchable"))) << Text(d, row, "searchable");
      EXPECT_TRUE(nullable.count(Text(d, row, "nullable"))) << Text(d, row, "nullable");
      EXPECT_TRUE(caseSensitive.count(Text(d, row, "case sensitive"))) << Text(d, row, "case sensitive");
      EXPECT_TRUE(unsignedText.count(Text(d, row, "unsigned"))) << Text(d, row, "unsigned");
      EXPECT_TRUE(autoUnique.count(Text(d, row, "auto unique value"))) << Text(d, row, "auto unique value");
      named = named || Text(d, row, "data type") == "SQL_INTEGER";
    }
    EXPECT_TRUE(named) << "no integer type";
  }
  // The key is the code alone: a type shows on one side only when the other
  // side offers fewer types of its code, whatever the names.
  std::multiset<std::string> codes[2];
  for (int s : {0, 1}) {
    CDOstrelCmpDatatype* d = cmp->GetDoCmpDatatype(s);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
      codes[s].insert(Text(d, static_cast<int64_t>(d->GetRowID(i)), "data type"));
  }
  uint64_t oneSided = 0, different = 0;
  for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
    for (int s : {0, 1})
      if (cmp->IsMissingItemID(s ^ 1, id)) {
        ++oneSided;
        CDOstrelCmpDatatype* d = cmp->GetDoCmpDatatype(s);
        const std::string code = Text(d, cmp->GetRowIDFromItemID(s, id), "data type");
        EXPECT_GT(codes[s].count(code), codes[s ^ 1].count(code)) << code;
      }
    if (!cmp->IsMissingItemID(0, id) && !cmp->IsMissingItemID(1, id) && cmp->IsItemIDDif(id)) ++different;
  }
  if (GetParam() == ServerKind::SQLite) {
    // One driver on both sides: the same types.
    EXPECT_EQ(oneSided, 0u);
    EXPECT_EQ(different, 0u);
  } else {
    EXPECT_GT(oneSided, 0u);
    EXPECT_GT(different, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Products, DatatypeTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>& info) {
                           return info.param == ServerKind::SQLite ? std::string("SQLiteWithSQLite")
                                                                   : std::string("PostgreSQLWithMariaDB");
                         });

}  // namespace
}  // namespace cobtest
