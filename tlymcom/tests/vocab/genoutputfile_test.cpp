// The file a kind of generated statements went to, recorded in a run-side
// row and written to repositories of every product.
#include <gtest/gtest.h>

#include <string>

#include "tlymcom/vocab/saveasformat.h"
#include "tlymrdo/tables/ostrelcomparisonrunside.h"
#include "testsupport/runfixture.h"


namespace {
class GenOutputFileTest : public rdotest::RunRepositoryTest {};
}  // namespace

TEST_P(GenOutputFileTest, EachKindFillsItsOwnColumnOfAWrittenRunSideRow) {
  const int32_t runOid = m_runOid;
  const std::string longName = "/out/" + std::string(600, 'n') + ".sql";
  CDOstrelComparisonRunSide side;
  side.SetTransObject(m_tr.get());
  auto add = [&](int32_t rs) {
    auto* r = side.AddRow();
    side.SetCol(r->ind_run_oid, r->run_oid, runOid);
    side.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, "DATA");
    side.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, 1);
    side.SetCol(r->ind_rs_oid, r->rs_oid, rs);
    side.SetCol(r->ind_rs_oid_other, r->rs_oid_other, 3 - rs);
    return r;
  };
  auto* each = add(1);
  UPDTYPE::Del.SetGenOutputFile(each, "/out/del.sql");
  UPDTYPE::Ins.SetGenOutputFile(each, "/out/ins.sql");
  UPDTYPE::Upd.SetGenOutputFile(each, "/out/it's; upd.sql");
  UPDTYPE::All.SetGenOutputFile(each, "");
  auto* all = add(2);
  UPDTYPE::All.SetGenOutputFile(all, longName.c_str());
  UPDTYPE::Del.SetGenOutputFile(nullptr, "/nowhere");
  EXPECT_EQ(all->ind_gen_output_file_all, 520);
  bool warned = false;
  for (const auto& w : Messages(MSGTYPE::WARNING)) warned |= w.find("String truncated") != std::string::npos;
  EXPECT_TRUE(warned) << AllMessages();

  int64_t affected = 0;
  ASSERT_EQ(side.Update(affected), 0) << AllMessages();
  side.ClearTransObject();
  ASSERT_EQ(m_tr->Commit(), 0);
  auto rows = Query("select gen_output_file_del, gen_output_file_ins, gen_output_file_upd, gen_output_file_all "
                    "from ostrel_comparison_run_side order by rs_oid")
                  .rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (tlytest::Row{"/out/del.sql", "/out/ins.sql", "/out/it's; upd.sql", std::nullopt}));
  EXPECT_EQ(rows[1], (tlytest::Row{std::nullopt, std::nullopt, std::nullopt, longName.substr(0, 520)}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

RDO_INSTANTIATE(GenOutputFileTest);
