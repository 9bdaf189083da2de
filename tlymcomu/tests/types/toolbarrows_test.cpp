// The comparison toolbars against the repository's toolbar rows on every
// product: each stored code, read back as the product hands it over (padded
// to its column's width where the column is fixed-width), finds the toolbar
// of that code and label, in the rows' order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/testrepository.h"
#include "tlymcomu/types/toolbartype.h"

namespace {

using tlytest::OdbcConn;
using tlytest::ServerKind;
using tlytest::TestRepository;

class ToolbarRowsTest : public ::testing::TestWithParam<ServerKind> {};

TEST_P(ToolbarRowsTest, StoredCodesFindTheirToolbars) {
  TestRepository rep(GetParam());
  TLY_REQUIRE_REPOSITORY(rep);
  OdbcConn db;
  ASSERT_TRUE(db.Connect(rep.ConnString())) << db.LastError();

  tlytest::Result r;
  ASSERT_TRUE(db.Query("select toolbar_cd, description from ostrel_toolbar order by sort_seq", &r)) << db.LastError();
  std::vector<const TOOLBARTYPE_CMP*> found;
  for (const auto& row : r.rows) {
    ASSERT_TRUE(row[0] && row[1]);
    const TOOLBARTYPE_CMP& tb = TOOLBARTYPE_CMP::GetFromCD(row[0]->c_str());
    EXPECT_NE(tb, TOOLBARTYPE_CMP::None) << "'" << *row[0] << "'";
    EXPECT_TRUE(tb.IsCD(row[0]->c_str())) << *row[0];
    EXPECT_EQ(tb.GetLabel(), *row[1]) << *row[0];
    found.push_back(&tb);
  }
  // Every toolbar is a row, in the order the table builds them.
  const std::vector<const TOOLBARTYPE_CMP*> all = {
      &TOOLBARTYPE_CMP::CmpDBMSRoot,       &TOOLBARTYPE_CMP::CmpFolder,         &TOOLBARTYPE_CMP::CmpProc,
      &TOOLBARTYPE_CMP::CmpQuery,          &TOOLBARTYPE_CMP::CmpSeq,            &TOOLBARTYPE_CMP::CmpTable,
      &TOOLBARTYPE_CMP::CmpTableInterface, &TOOLBARTYPE_CMP::CmpTableFKOut,     &TOOLBARTYPE_CMP::CmpTablePriv,
      &TOOLBARTYPE_CMP::CmpProcInterface,  &TOOLBARTYPE_CMP::CmpItemsInterface, &TOOLBARTYPE_CMP::CmpScripts0,
      &TOOLBARTYPE_CMP::CmpScripts1};
  EXPECT_EQ(found, all);

  // The toolbars a comparison kind offers are all known toolbars, and the
  // views their buttons show are pages the repository knows.
  ASSERT_TRUE(db.Query("select sync_cd, toolbar_cd from ostrel_syncid_toolbar", &r)) << db.LastError();
  EXPECT_FALSE(r.rows.empty());
  for (const auto& row : r.rows) {
    ASSERT_TRUE(row[1]);
    EXPECT_NE(TOOLBARTYPE_CMP::GetFromCD(row[1]->c_str()), TOOLBARTYPE_CMP::None) << *row[0] << " " << *row[1];
  }
  ASSERT_TRUE(db.Query("select main_view_cd from ostrel_main_view", &r)) << db.LastError();
  std::vector<const MAIN_VIEW*> pages;
  for (const auto& row : r.rows) pages.push_back(&MAIN_VIEW::GetFromCD(row[0]->c_str()));
  for (const TOOLBARTYPE_CMP* tb : all)
    for (const MAIN_VIEW* v : tb->GetItemTypes())
      EXPECT_NE(std::find(pages.begin(), pages.end(), v), pages.end()) << tb->GetCD() << " " << v->GetCD();
}

INSTANTIATE_TEST_SUITE_P(Servers, ToolbarRowsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
