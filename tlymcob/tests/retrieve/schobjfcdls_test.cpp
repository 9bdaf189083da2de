// The facade data object (the compared object's identity and its side's
// scripts) and the list data object (patterns and subtype filter kept in the
// repository, patterns bound as LIKE patterns).
#include <string>

#include "testsupport/doubles/testcmp.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

class FcdDoTest : public SchObjTest {};

TEST_P(FcdDoTest, TheFacadeDataObjectStandsForTheNodesObject) {
  const std::string table = tlytest::UniqueName("fd_");
  NODE* node = ObjectNode(table, RSTYPE::TBLVIEW, RSTYPE::TBLVIEW, "TBLVIEW", "sig1");
  auto* fcd = Keep(new TestFcd);
  CDOstrelCmpSchObjFcd* d = fcd->GetDoCmpSchObjFcd(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetObjectName(), "") << "no node yet";
  ASSERT_EQ(fcd->Set(node, 0), 0);
  EXPECT_EQ(d->GetObjectCat(), m_catalog[0]);
  EXPECT_EQ(d->GetObjectSchem(), m_schema);
  EXPECT_EQ(d->GetObjectName(), table);
  EXPECT_EQ(d->GetObjectSig(), "sig1");
  EXPECT_FALSE(d->IsMany());
  EXPECT_EQ(&d->GetSQLRSType(), &SQLRSTYPE::None);
  // The qualified name as the side's SQL writes it.
  std::string name;
  d->GetSQLSchObjName(name, 0);
  EXPECT_NE(name.find(table), std::string::npos) << name;
  if (!m_schema.empty()) {
    EXPECT_NE(name.find(m_schema), std::string::npos) << name;
  }
  EXPECT_EQ(std::string(d->GetSQLTableName()), name);
  // It fetches nothing.
  CQVSQLColumns cols;
  EXPECT_EQ(d->GetResultSetInfo(cols), 0);
  EXPECT_EQ(cols.GetRowCount(), 0u);
  bool stopped = true;
  CQVSQLStmt stmt;
  EXPECT_EQ(d->ExecuteObjectSQL(stmt, nullptr, stopped), 100);
  EXPECT_FALSE(stopped);
  // The scripts of a schema comparison are the facade's.
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  EXPECT_EQ(cmp->GetResultSet(0), static_cast<IOstrelResultSet*>(d));
  EXPECT_EQ(d->GetNewScriptRsOid(), node->GetRsOid(0));
  EXPECT_STREQ(d->GetNewScriptTypeCD(), SCRIPT_TYPE::SQL.GetCD());
  EXPECT_TRUE(d->IsScriptUpdatesApplicable());
  EXPECT_TRUE(d->IsScriptUpdateInheritApplicable());
}

TEST_P(FcdDoTest, TheScriptsViewOfASideIsShownOnlyForARealObjectOfThatSide) {
  NODE* both = TableNode(tlytest::UniqueName("sv_"));
  NODE* one = ObjectNode(tlytest::UniqueName("sw_"), RSTYPE::NONE, RSTYPE::TBLVIEW, "TBLVIEW");
  auto* fcd = Keep(new TestFcd);
  CDOstrelCmpSchObjFcd* d[2] = {fcd->GetDoCmpSchObjFcd(0), fcd->GetDoCmpSchObjFcd(1)};
  ASSERT_EQ(fcd->Set(both, 0), 0);
  for (int s : {0, 1}) {
    EXPECT_TRUE(d[s]->IsScriptNode()) << s;
    EXPECT_FALSE(d[s]->IsHideScriptsView()) << s;
  }
  ASSERT_EQ(fcd->Set(one, 0), 0);
  EXPECT_FALSE(d[0]->IsScriptNode());
  EXPECT_TRUE(d[0]->IsHideScriptsView());
  EXPECT_FALSE(d[1]->IsHideScriptsView());
  // A virtual folder shows no scripts.
  one->SetVirtual(true);
  one->SetVirtualFolderIndex(1);
  EXPECT_TRUE(d[1]->IsHideScriptsView());
  one->SetVirtual(false);
  one->SetVirtualFolderIndex(-1);
  // An object compared with itself: side 0 repeats side 1 and is hidden.
  NODE* self = TableNode(tlytest::UniqueName("sx_"));
  self->SetRsOid(1, self->GetRsOid(0));
  ASSERT_EQ(fcd->Set(self, 0), 0);
  EXPECT_TRUE(d[0]->IsHideScriptsView());
  EXPECT_FALSE(d[1]->IsHideScriptsView());
}

TEST_P(FcdDoTest, AScriptMustHoldAStatement) {
  NODE* node = TableNode(tlytest::UniqueName("ts_"));
  auto* fcd = Keep(new TestFcd);
  ASSERT_EQ(fcd->Set(node, 0), 0);
  CDOstrelCmpSchObjFcd* d = fcd->GetDoCmpSchObjFcd(0);
  bool parsed = true;
  m_hub->Clear();
  EXPECT_EQ(d->TestScript("", parsed), -1);
  EXPECT_TRUE(m_hub->Has("Script must have at least one statement")) << HubText();
  m_hub->Clear();
  EXPECT_EQ(d->TestScript("  -- only a comment\n", parsed), -1);
  m_hub->Clear();
  EXPECT_GE(d->TestScript("select 1", parsed), 0) << HubText();
  EXPECT_FALSE(m_hub->Has("Script must have at least one statement"));
}

// A change of the script update properties: the facade's own node refreshes
// its description, an ancestor's its inherited values; the views of the
// facade hear of it unless the change came from that side's data object, and
// the views of the comparisons when it came from an ancestor.
TEST_P(FcdDoTest, AScriptUpdatePropertyChangeReachesTheViews) {
  NODE* node = TableNode(tlytest::UniqueName("su_"));
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  cmptest::NoticeWindow fcdView, cmpView;
  fcd->SetNotifyWindow(&fcdView);
  cmp->SetNotifyWindow(&cmpView);
  constexpr uint32_t msg = COstrelCmpSchObjFcd::WM_SCRIPT_UPDATE_PROPERTIES;
  fcd->OnScriptUpdateParentPropertyChange(node, nullptr, 1);
  EXPECT_EQ(fcdView.Got(), (std::vector<std::pair<uint32_t, uintptr_t>>{{msg, 1}}));
  EXPECT_EQ(cmpView.Count(msg), 0u);
  fcd->OnScriptUpdateParentPropertyChange(node->GetParentNode(), nullptr, 0);
  EXPECT_EQ(fcdView.Count(msg), 2u);
  EXPECT_EQ(cmpView.Got(), (std::vector<std::pair<uint32_t, uintptr_t>>{{msg, 0}}));
  // The side's own data object made the change: it knows already.
  fcd->OnScriptUpdateParentPropertyChange(node->GetParentNode(), fcd->GetDoCmpSchObjFcd(0), 0);
  EXPECT_EQ(fcdView.Count(msg), 2u);
  EXPECT_EQ(cmpView.Count(msg), 2u);
  fcd->SetNotifyWindow(nullptr);
  cmp->SetNotifyWindow(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Products, FcdDoTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

class ListDoTest : public SchObjTest {
 protected:
  std::string PatternRow(int32_t rsOid) {
    std::string out;
    for (const char* col : {"object_cat", "object_schem", "object_name"})
      out += (out.empty() ? "" : "|") + Scalar(std::string("select coalesce(") + col + ", '-') from "
                                               "ostrel_object_pattern where rs_oid = " + std::to_string(rsOid));
    return out;
  }
};

// The first pattern written for a side's result set inserts its row, later
// ones change one column; the list node takes the value.
TEST_P(ListDoTest, PatternsAreWrittenAndTheNodeTakesThem) {
  NODE* list = ObjectNode("", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  CDOstrelCmpSchObjLs* d = ls->GetDoCmpSchObjLs(0);
  EXPECT_EQ(d->SetObjectName("x%"), 1) << "no result set yet";
  ASSERT_EQ(ls->Set(list, 0), 0) << HubText();
  const int32_t rs = list->GetRsOid(0);
  EXPECT_EQ(Count("ostrel_object_pattern where rs_oid = " + std::to_string(rs)), 0);
  ASSERT_EQ(d->SetObjectName("ab%  "), 0) << HubText();
  EXPECT_EQ(Count("ostrel_object_pattern where rs_oid = " + std::to_string(rs)), 1);
  ASSERT_EQ(d->SetObjectSchem("s%"), 0) << HubText();
  ASSERT_EQ(d->SetObjectCat("c"), 0) << HubText();
  EXPECT_EQ(CountCommitted("ostrel_object_pattern where rs_oid = " + std::to_string(rs)), 1);
  EXPECT_EQ(PatternRow(rs), "c|s%|ab%  ");
  EXPECT_EQ(list->GetSchemObject(0).m_strName, "ab%");
  EXPECT_EQ(list->GetSchemObject(0).m_strSchema, "s%");
  EXPECT_EQ(list->GetSchemObject(0).m_strCatalog, "c");
  EXPECT_EQ(list->GetSchemObject(1).m_strName, "") << "the other side keeps its own";
  // A row the tree stored before is updated, not inserted again.
  NODE* stored = ObjectNode("", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
  Exec("insert into ostrel_object_pattern (rs_oid, object_name) values (" + std::to_string(stored->GetRsOid(1)) +
       ", 'old')");
  auto* fcd2 = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls2 = fcd2->Own(new TestTableLs(fcd2));
  ASSERT_EQ(ls2->Set(stored, 0), 0);
  ASSERT_EQ(ls2->GetDoCmpSchObjLs(1)->SetObjectName("new"), 0) << HubText();
  EXPECT_EQ(PatternRow(stored->GetRsOid(1)), "-|-|new");
}

// The subtype filter of both sides is stored in one transaction and read
// again when the side is laid out.
TEST_P(ListDoTest, TheSubtypeFilterIsSavedAndReadBack) {
  NODE* list = ObjectNode("%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  ASSERT_EQ(ls->Set(list, 0), 0);
  for (int s : {0, 1}) ls->GetDoCmpSchObjLs(s)->GetFilter().AddTableTypeFilter(list->GetRsOid(s), s ? "VIEW" : "TABLE");
  ls->SaveFilter();
  EXPECT_EQ(CountCommitted("ostrel_object_pattern_filter where rs_oid in (" + std::to_string(list->GetRsOid(0)) +
                           ", " + std::to_string(list->GetRsOid(1)) + ")"),
            2);
  // Nothing changed: nothing is written again.
  COstrelDsRepository* rep = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  EXPECT_EQ(ls->GetDoCmpSchObjLs(0)->SaveFilter(rep), 1);
  COstrelComFcd::Get()->ReleaseRepository(rep, DSPOOL::Whole);
  // A new list over the same result sets reads the rows when laid out.
  auto* fcd2 = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls2 = fcd2->Own(new TestTableLs(fcd2));
  ASSERT_EQ(ls2->Set(list, 0), 0);
  ASSERT_EQ(ls2->SetUpSides(), 0);
  CDOstrelObjectPatternFilter& f = ls2->GetDoCmpSchObjLs(1)->GetFilter();
  ASSERT_EQ(f.RowCount(), 1u);
  EXPECT_STREQ(f.GetRow(0)->object_subtype, "VIEW");
}

// Empty patterns match everything: "%" is bound for each.
TEST_P(ListDoTest, EmptyPatternsBindAsMatchAll) {
  if (Kind() == ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "no procedure SQL on SQLite";
  const std::string f = tlytest::UniqueName("lp_");
  for (int s : {0, 1})
    if (Kind() == ServerKind::PostgreSQL)
      Make(s, "create function " + Q(f) + "() returns integer language sql as 'select 1'");
    else
      Make(s, "create function " + f + "() returns int deterministic return 1", "drop function " + f);
  NODE* list = ObjectNode("", RSTYPE::PROCLS, RSTYPE::PROCLS, "PROCLS");
  for (int s : {0, 1}) list->SetSchemObject(s, tagSchemObject());
  auto* fcd = Keep(new TestFcd(SYNCID::CMPPROCLS_FCD));
  auto* ls = fcd->Own(new TestProcLs(fcd));
  fcd->SetList(ls);
  ASSERT_EQ(fcd->Set(list, 0), 0);
  ASSERT_EQ(ls->Set(list, 0), 0) << HubText();
  ASSERT_EQ(ls->Retrieve(list, 0), 0) << HubText();
  using B = CDOstrelCmpSchObjBase;
  for (int p : {B::PARM_CAT, B::PARM_SCHEM, B::PARM_NAME, B::PARM_SIG, B::PARM_SUBTYPE})
    EXPECT_EQ(ls->GetDoCmpSchObjLs(0)->GetParmValue(p), "%") << p;
  // Every function of both databases is listed, ours among them, paired by
  // name and signature.
  bool found = false;
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    std::string name;
    ls->GetDoCmpSchObjLs(0)->GetObjectNameFromID(name, id);
    if (name == f) {
      found = true;
      EXPECT_TRUE(ls->IsMatchItemID(id));
    }
  }
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Products, ListDoTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
