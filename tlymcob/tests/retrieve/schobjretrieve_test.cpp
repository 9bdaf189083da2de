// One object's metadata fetched through the repository's SQL on each product:
// the identity bound as named parameters (never written into the SQL), the
// rows of the object only, and the comparison of the two sides.
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

// The texts of a column in every row of a side, in row order.
std::vector<std::string> ColumnTexts(CDOstrelCmpSchObjBase* d, const char* column) {
  std::vector<std::string> out;
  const int64_t col = d->GetResultSetCol(column, false);
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
    GETTEXT gt(255, 0);
    const char* text = col < 0 ? "<no column>" : d->GetItemTextFromRowID(static_cast<int64_t>(d->GetRowID(i)), col, gt, nullptr);
    out.push_back(text ? text : "");
  }
  return out;
}

class RetrieveTest : public SchObjTest {
 protected:
  // A table of that name with a trigger of that name on it.
  void TableWithTrigger(int s, const std::string& table, const std::string& trigger) {
    Table(s, table);
    Trigger(s, table, trigger);
  }
};

// Names that would change the SQL if they were written into it are bound as
// values: each finds its own table's trigger and nothing else runs.
TEST_P(RetrieveTest, HostileNamesAreBoundAndFindTheirOwnObject) {
  const std::string tag = tlytest::UniqueName("h");
  const std::vector<std::string> names = {tag + "_plain", tag + "_q'uote", tag + "; drop table x; --",
                                          tag + "\"dq", tag + " :table_name"};
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::string trigger = tag + "_tr" + std::to_string(i);
    TableWithTrigger(0, names[i], trigger);
    NODE* node = ObjectNode(names[i], RSTYPE::TBLVIEW, RSTYPE::NONE, "TBLVIEW");
    auto* fcd = Keep(new TestFcd);
    auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
    ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
    ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    // The name is bound as it stands.
    EXPECT_EQ(cmp->Side(0)->GetParmValue(CDOstrelCmpSchObjBase::PARM_NAME), names[i]);
    EXPECT_EQ(cmp->GetRowCount(0), 1u);
    EXPECT_EQ(cmp->GetRowNewCount(0), 1);
    EXPECT_EQ(cmp->GetRowCount(1), 0u) << "side 1 has no object";
  }
}

// Two tables of one name on both sides: each side's rows are its table's,
// after the single object's identity columns were dropped.
TEST_P(RetrieveTest, OneTableRowsOnBothSides) {
  const std::string table = tlytest::UniqueName("rt_");
  TableWithTrigger(0, table, table + "_a");
  TableWithTrigger(1, table, table + "_b");
  NODE* node = TableNode(table);
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    ASSERT_EQ(cmp->GetRowCount(s), 1u);
    EXPECT_EQ(cmp->Side(s)->GetDataObjectCol("trigger_name", false), -1) << "dropped for one object";
    EXPECT_EQ(ColumnTexts(cmp->Side(s), "table_name"), std::vector<std::string>{table});
    // Without a subtype column or an image of the product's, the kind's own.
    const int64_t row = static_cast<int64_t>(cmp->Side(s)->GetRowID(0));
    EXPECT_EQ(cmp->Side(s)->GetRowImageID(row, 0), OBJECTTYPE::TRIGGER.GetImageID(false));
    ImageInfo image;
    EXPECT_EQ(cmp->Side(s)->GetRowImageInfo(row, image), 1);
    EXPECT_EQ(image.getImageID(), OBJECTTYPE::TRIGGER.GetImageID(false));
  }
}

// Repository SQL the product refuses: the diagnostics, then the kind and the
// object named, and no rows.
TEST_P(RetrieveTest, RepositorySQLTheProductRefusesNamesTheObject) {
  const std::string table = tlytest::UniqueName("rb_");
  TableWithTrigger(0, table, table + "_a");
  TableWithTrigger(1, table, table + "_b");
  const char* dbms = Kind() == ServerKind::SQLite ? "SQLITE" : Kind() == ServerKind::PostgreSQL ? "PG" : "MARIADB";
  Exec(std::string("update ostrel_dbms_object set object_sql = 'select no_such_column from no_such_table_x where "
                   "x = :table_name' where dbms_cd = '") +
       dbms + "' and object_type_cd = 'TRIGGER'");
  // The repository's rows are read once a connection: read them again.
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  NODE* node = TableNode(table);
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  m_hub->Clear();
  EXPECT_EQ(fcd->Set(node, 0), -1);
  CQVSQLColumns cols;
  EXPECT_EQ(cmp->Side(0)->GetResultSetInfo(cols), -1);
  EXPECT_TRUE(m_hub->HasMsg("Error getting Trigger resultset description for: ")) << HubText();
  EXPECT_TRUE(m_hub->HasMsg("object Name: " + table)) << HubText();
  EXPECT_EQ(cmp->Retrieve(node, 0), -1) << HubText();
  EXPECT_EQ(cmp->GetRowCount(0), 0u);
}

// One function's columns, keyed by signature and position: a return type
// changed on one side is a difference of that row alone.
TEST_P(RetrieveTest, FunctionColumnsPairByPosition) {
  if (Kind() == ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no functions";
  const std::string f = tlytest::UniqueName("fn_");
  const char* types[2] = {"integer", "bigint"};
  std::string sig;
  for (int s : {0, 1}) {
    if (Kind() == ServerKind::PostgreSQL) {
      Make(s, "create function " + Q(f) + "(x integer, y text) returns " + types[s] + " language sql as 'select 1'");
      sig = "integer, text";
    } else {
      Make(s, "create function " + f + "(x int, y text) returns " + types[s] + " deterministic return 1",
           "drop function " + f);
      sig = "integer, text";
    }
  }
  NODE* node = ObjectNode(f, RSTYPE::PROC, RSTYPE::PROC, "PROC", sig);
  auto* fcd = Keep(new TestFcd(SYNCID::CMPPROC_FCD));
  auto* cmp = fcd->Add(new TestProcColCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(cmp->GetItemCountBase(), 3u) << "the return value and two parameters";
  EXPECT_EQ(cmp->GetRowSameDifCount(0), 1) << "the return value";
  EXPECT_EQ(cmp->GetRowSameDifCount(1), 2);
  EXPECT_EQ(ColumnTexts(cmp->Side(0), "id"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(ColumnTexts(cmp->Side(0), "column"), (std::vector<std::string>{"", "x", "y"}));
}

INSTANTIATE_TEST_SUITE_P(Products, RetrieveTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The identity buffers: an empty value is SQL NULL, a value longer than its
// buffer is cut to it with a warning.
class ParameterTest : public SchObjTest {};

TEST_P(ParameterTest, EmptyValuesBindAsNullAndLongOnesAreCut) {
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  CDOstrelCmpSchObjBase* d = cmp->Side(0);
  using B = CDOstrelCmpSchObjBase;
  d->SetObjectParms("", nullptr, "t", "", "");
  for (int p : {B::PARM_CAT, B::PARM_SCHEM, B::PARM_SIG, B::PARM_SUBTYPE}) EXPECT_EQ(d->GetParmInd(p), SQL_NULL_DATA) << p;
  EXPECT_EQ(d->GetParmInd(B::PARM_NAME), 1);
  m_hub->Clear();
  struct Case {
    int parm;
    size_t size;
  };
  for (const Case& c : {Case{B::PARM_CAT, B::CAT_SIZE}, Case{B::PARM_SCHEM, B::SCHEM_SIZE},
                        Case{B::PARM_NAME, B::NAME_SIZE}, Case{B::PARM_SIG, B::SIG_SIZE},
                        Case{B::PARM_SUBTYPE, B::SUBTYPE_SIZE}}) {
    const std::string fits(c.size - 1, 'a'), over(c.size + 7, 'b');
    d->SetObjectParm(c.parm, fits.c_str());
    EXPECT_EQ(d->GetParmValue(c.parm), fits);
    EXPECT_FALSE(m_hub->Has("String truncated"));
    d->SetObjectParm(c.parm, over.c_str());
    EXPECT_EQ(d->GetParmInd(c.parm), static_cast<SQLLEN>(c.size - 1));
    EXPECT_EQ(d->GetParmValue(c.parm), over.substr(0, c.size - 1));
    EXPECT_TRUE(m_hub->Has("String truncated")) << c.parm;
    m_hub->Clear();
  }
  // A multi-byte character is never cut in two.
  const std::string wide = std::string(B::SUBTYPE_SIZE - 2, 'x') + "\xC3\xA9";
  d->SetObjectParm(B::PARM_SUBTYPE, wide.c_str());
  EXPECT_EQ(d->GetParmValue(B::PARM_SUBTYPE), std::string(B::SUBTYPE_SIZE - 2, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Products, ParameterTest, ::testing::Values(ServerKind::SQLite), tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
