// The identity settings of a side's table are stored in the repository as
// they are changed: the first change inserts the row, later ones update just
// their column, and a change whose row has gone is reported, not lost.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "tlymcob/retrieve/dostreltableidentsettings.h"

namespace {

using tlytest::ServerKind;

class IdentSettingsTest : public fcdtest::FacadeTest {
 protected:
  std::string Stored(int32_t rsOid, const char* column) {
    return Scalar("select coalesce(" + std::string(column) + ", '<null>') from ostrel_table where rs_oid = " +
                  std::to_string(rsOid));
  }
};

TEST_P(IdentSettingsTest, TheFirstChangeInsertsTheRowAndLaterOnesUpdateOnlyTheirColumn) {
  const int32_t rs = NewResultSet();
  CDOstrelTableIdentSettings s;
  ASSERT_EQ(s.Load(rs), 0);
  std::string text = "x";
  bool isNull = false;
  s.GetPropertyIdentColumnName(text, isNull);
  EXPECT_TRUE(isNull);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Count("ostrel_table where rs_oid = " + std::to_string(rs)), 0);

  EXPECT_EQ(s.UpdatePropertyIdentColumnName("id"), 0);
  EXPECT_EQ(Count("ostrel_table where rs_oid = " + std::to_string(rs)), 1);
  // Values that quoting must carry whole go in as they are.
  for (const std::string& v : {std::string("app"), std::string("o'ne; drop table ostrel_table; --"),
                               std::string("\"q\" `b` [c]")}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(s.UpdatePropertyIdentSeqSchem(v), 0);
    EXPECT_EQ(CountCommitted("ostrel_table where rs_oid = " + std::to_string(rs)), 1);
    EXPECT_EQ(Stored(rs, "ident_seq_schem"), v);
    EXPECT_EQ(Stored(rs, "ident_column_name"), "id");
  }
  EXPECT_EQ(s.UpdatePropertyIdentSeqName("seq_id"), 0);
  // The same value again still finds its row, on every product.
  EXPECT_EQ(s.UpdatePropertyIdentSeqName("seq_id"), 0);
  EXPECT_EQ(s.UpdatePropertyIdentColumnName(""), 0);
  EXPECT_EQ(Stored(rs, "ident_column_name"), "<null>");

  CDOstrelTableIdentSettings again;
  ASSERT_EQ(again.Load(rs), 0);
  again.GetPropertyIdentColumnName(text, isNull);
  EXPECT_TRUE(isNull);
  EXPECT_EQ(again.GetPropertyIdentSeqSchem(), "\"q\" `b` [c]");
  EXPECT_EQ(again.GetPropertyIdentSeqName(), "seq_id");
}

TEST_P(IdentSettingsTest, ALongValueIsCutAndAGoneRowOrNoResultSetIsReported) {
  const int32_t rs = NewResultSet();
  CDOstrelTableIdentSettings s;
  EXPECT_EQ(s.UpdatePropertyIdentSeqName("s"), -1);  // nothing loaded
  EXPECT_EQ(s.Load(-1), -1);
  ASSERT_EQ(s.Load(rs), 0);
  {
    tlytest::HubCapture cap;
    EXPECT_EQ(s.UpdatePropertyIdentSeqName(std::string(300, 'n')), 0);
    EXPECT_TRUE(cap.Has("Truncated")) << cap.Dump();
  }
  EXPECT_EQ(Stored(rs, "ident_seq_name"), std::string(256, 'n'));

  Exec("delete from ostrel_table where rs_oid = " + std::to_string(rs));
  tlytest::HubCapture cap;
  EXPECT_EQ(s.UpdatePropertyIdentColumnName("id"), 1);
  EXPECT_TRUE(cap.Has("Expected to update one row, no rows were affected by the update")) << cap.Dump();
  EXPECT_EQ(Count("ostrel_table where rs_oid = " + std::to_string(rs)), 0);
}

INSTANTIATE_TEST_SUITE_P(Repositories, IdentSettingsTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
