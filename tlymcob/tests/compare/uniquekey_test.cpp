// The key of a table without a primary key is chosen once: the index
// comparison's longest unique index and the catalogue's (which keys a table
// data comparison) name the same columns on every product, and the index
// store answers the object store's questions about its kind and objects.
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlstatistics.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcob/tests/compare/tablekeysfixture.h"

namespace cobtest {
namespace {

using UniqueKeyTest = TableKeysTest;

TEST_P(UniqueKeyTest, TheCatalogueAndTheIndexComparisonChooseOneKey) {
  for (int s : {0, 1}) Build(s);
  // Side 0's child table: the primary key's one-column index loses to the
  // two columns of its unique index.
  auto* cmp = Compare<COstrelCmpTableIndex>(C());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    std::vector<std::pair<std::string, int16_t>> pairs;
    cmp->GetLongestUniqueIndex(s, pairs);
    std::vector<std::string> fromIndexes;
    for (const auto& p : pairs) fromIndexes.push_back(p.first);
    if (s == 0) {
      EXPECT_EQ(fromIndexes, (std::vector<std::string>{"pa", "pb"}));
    }
    COstrelFcd* fcd = Fcd();
    CQVTr* tr = fcd->AcquireConnection(s, 0);
    ASSERT_NE(tr, nullptr);
    CQVSQLStatistics stats;
    stats.SetTransObject(tr);
    uint64_t rows = 0;
    const int16_t rc = stats.RetrieveUnique(m_catalog[s].c_str(), m_schema[s].c_str(), C().c_str(), rows);
    EXPECT_TRUE(rc == 0 || rc == 1 || rc == SQL_NO_DATA) << rc;
    EXPECT_EQ(stats.GetLongestUniqueIndex(), fromIndexes);
    stats.ClearTransObject();
    fcd->ReleaseConnection(s, tr, 0);

    // The index store seen as any object store of its side.
    CDOstrelCmpDBObj* d = cmp->GetDoIndex(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetCmpDBObj(), static_cast<COstrelCmpDBObj*>(cmp));
    EXPECT_TRUE(d->GetSQLRSType().Is(SQLRSTYPE::SQLStatistics));
    EXPECT_FALSE(d->IsMany());
    ASSERT_GT(d->GetBaseCount(), 0u);
    const uint64_t rowID = d->GetRowID(0);
    std::string text;
    EXPECT_EQ(d->GetObjectNameFromID(text, rowID), text);
    EXPECT_EQ(text, C());
    EXPECT_EQ(d->GetObjectName(rowID), C());
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, UniqueKeyTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite), PairParamName);

}  // namespace
}  // namespace cobtest
