// Keys and indexes written as the script-as-XML document of tables: the same
// bytes whatever the number of helper threads, a document a standard parser
// reads, values escaped, and a part that fails failing the whole document.
#include <memory>
#include <string>
#include <vector>

#include "tlymcob/tests/compare/tablekeysfixture.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"

namespace cobtest {
namespace {

// A primary-key side whose second helper fails, as a write that fails would.
class FailingPK : public CDOstrelCmpTablePK {
 public:
  using CDOstrelCmpTablePK::CDOstrelCmpTablePK;
  int32_t ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end, std::ostream& os,
                            uint32_t flags) override {
    if (m_bFail && first > 0) return -1;
    return CDOstrelCmpTablePK::ScriptAsXMLHelper(tables, first, end, os, flags);
  }
  bool m_bFail = false;
};

class TableXMLTest : public TableKeysTest {
 protected:
  // The two tables of the cases and three more with a key of their own on
  // both sides, and a list of them all whose items have nodes.
  void SetUp() override {
    TableKeysTest::SetUp();
    if (HasFatalFailure()) return;
    for (int s : {0, 1}) {
      Build(s);
      for (int i = 1; i <= 3; ++i) {
        const std::string t = N("_t") + std::to_string(i);
        Make(s,
             "create table " + Q(s, t) + " (id integer not null, k varchar(10) not null, constraint " + t +
                 "_pk primary key (k, id))",
             "drop table " + t);
        Make(s, "create index " + t + "_ix on " + Q(s, t) + " (k)");
      }
    }
    MakeList();
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_ls->GetItemCountBase(), 5u) << HubText();
    m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
  }
  // A comparison of the kind over the list's tables.
  template <class C>
  C* Many() {
    auto* cmp = m_lsFcd->Own(new C(m_lsFcd, COstrelAppFcd::Get()));
    EXPECT_TRUE(cmp->IsMany());
    EXPECT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    EXPECT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
    return cmp;
  }
};

TEST_P(TableXMLTest, TheDocumentIsTheSameWithOneOrManyHelpers) {
  auto* pk = Many<COstrelCmpTablePK>();
  auto* ix = Many<COstrelCmpTableIndex>();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    for (CDOstrelCmpTableMetaData* d : {static_cast<CDOstrelCmpTableMetaData*>(pk->GetDoPK(s)),
                                        static_cast<CDOstrelCmpTableMetaData*>(ix->GetDoIndex(s))}) {
      int32_t rc1 = -1, rcN = -1;
      bool ok1 = false, okN = false;
      const std::string one = ScriptAllRows(d, 1, rc1, ok1), many = ScriptAllRows(d, 3, rcN, okN);
      EXPECT_EQ(rc1, 0) << HubText();
      EXPECT_EQ(rcN, 0) << HubText();
      EXPECT_TRUE(ok1 && okN);
      EXPECT_EQ(one, many);
      std::vector<std::string> tables;
      EXPECT_TRUE(ParseXML(one, "table_name", &tables));
      EXPECT_EQ(tables.size(), 5u) << one;
    }
  }
  // The key columns of a composite key in key order.
  std::vector<std::string> cols;
  int32_t rc = 0;
  bool ok = false;
  EXPECT_TRUE(ParseXML(ScriptAllRows(pk->GetDoPK(0), 2, rc, ok), "col_name", &cols));
  // Tables in name order: the child's key, the parent's composite one, then t1 to t3.
  EXPECT_EQ(cols, (std::vector<std::string>{"id", "a", "b", "k", "id", "k", "id", "k", "id"}));
}

TEST_P(TableXMLTest, AFailingHelperFailsTheWholeDocument) {
  // The kind's store with the failing helper, laid out and filled like the comparison's.
  auto* cmp = m_lsFcd->Own(new COstrelCmpTablePK(m_lsFcd, COstrelAppFcd::Get()));
  ASSERT_EQ(cmp->Set(m_list, 0), 0);
  ASSERT_EQ(cmp->Retrieve(m_list, 0), 0);
  auto* failing = new FailingPK(cmp, 0);
  ASSERT_EQ(failing->SetDataObjectFrom(*cmp->GetDoPK(0), 10, 10), 0);
  ASSERT_EQ(cmp->GetDoPK(0)->MoveRows(failing, 0, qvdo::None), 0);
  std::unique_ptr<FailingPK> keep(failing);
  failing->m_bFail = true;
  int32_t rc = 0;
  bool scripted = true;
  ScriptAllRows(failing, 3, rc, scripted);
  EXPECT_LT(rc, 0);
  EXPECT_FALSE(scripted) << "a document with a part missing is never passed off as scripted";
  EXPECT_NE(HubText().find("Failed to script as XML for"), std::string::npos) << HubText();
  failing->m_bFail = false;
  ScriptAllRows(failing, 3, rc, scripted);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(scripted);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableXMLTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite), PairParamName);

}  // namespace
}  // namespace cobtest
