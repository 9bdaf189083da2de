// The comparison, facade and metadata bases: file names of saved values, the
// object table of the HTML report, the applicability and defaults of the
// many-object indicators, and how the facade's interfaces reach siblings.
#include <string>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {
namespace {

// ---- file names that are safe ------------------------------------------------------------------

TEST(SafeFileNameTest, NamesNoFileMayCarryAreMadeSafe) {
  struct Case {
    std::string name, expected;
  };
  const Case cases[] = {
      {"plain.name#col", "plain.name#col"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"tab\there\nnewline", "tab_here_newline"},
      {"", "_"},
      {".", "_."},
      {"..", "_.."},
      {"-rf", "_rf"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {std::string(254, 'x') + "\xC3\xA9", std::string(254, 'x')},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string s = c.name;
    EXPECT_EQ(MakeSafeFileName(s), c.expected) << c.name;
  }
}

class CmpBaseTest : public SchObjTest {
 protected:
  void SetUp() override {
    SchObjTest::SetUp();
    if (HasFatalFailure()) return;
    NODE* root = m_fcd->GetCmpRoot();
    root->SetSideName(0, "left ds");
    root->SetSideName(1, "right:ds");
  }
  CQVTr* SideTr(int s) { return m_fcd->GetDsPoolList(s)->GetDs(); }
  std::string Expected(int s, const std::string& cat, const std::string& schem) {
    std::string out;
    if (SideTr(s)->IsObjectCatSupported() && !cat.empty()) out += "." + cat;
    if (SideTr(s)->IsSchemaNameSupported() && !schem.empty()) out += "." + schem;
    return out;
  }
};

// A saved value is named after the side's data source, the item's object,
// its key and the column; the data-source name's ":" is made safe.
TEST_P(CmpBaseTest, SavedValuesAreNamedAfterTheirObjectKeyAndColumn) {
  const std::string table = tlytest::UniqueName("fn_");
  for (int s : {0, 1}) {
    Table(s, table);
    Trigger(s, table, table + "_tr", s == 1);
  }
  NODE* list = ObjectNode(table + "%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  fcd->SetList(ls);
  ASSERT_EQ(fcd->Set(list, 0), 0);
  ASSERT_EQ(ls->Set(list, 0), 0);
  ASSERT_EQ(ls->Retrieve(list, 0), 0) << HubText();
  ASSERT_EQ(ls->GetItemCountBase(), 1u);
  ls->GiveNodes([&](uint64_t) { return TableNode(table); });
  auto* cmp = fcd->Own(new TestTriggerCmp(fcd));
  ASSERT_EQ(cmp->Set(list, 0), 0) << HubText();
  ASSERT_EQ(cmp->Retrieve(list, 0), 0) << HubText();
  ASSERT_EQ(cmp->GetItemCountBase(), 1u);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    const int64_t col = cmp->Side(s)->GetDataObjectCol("trigger_name", false);
    ASSERT_GE(col, 0);
    std::string cat, name;
    cmp->Side(s)->GetObjectCatFromID(cat, 0);
    std::string text;
    ASSERT_NE(cmp->GetSaveAsFileNameFromID(s, 0, static_cast<uint32_t>(col), text, 0), nullptr) << HubText();
    const std::string trigger = table + "_tr";
    EXPECT_EQ(text, std::string(s ? "right_ds" : "left ds") + Expected(s, cat, m_schema) + "." + trigger + "." +
                        trigger + "#trigger_name");
    // The engine's own form: the key alone.
    ASSERT_NE(cmp->GetSaveAsFileNameFromID(s, 0, static_cast<uint32_t>(col), text, 0x1), nullptr);
    EXPECT_EQ(text, trigger);
    // Nothing to name: an item or a column that is not there.
    EXPECT_EQ(cmp->GetSaveAsFileNameFromID(s, COstrelCmpBase::NONE64, 0, text, 0), nullptr);
    EXPECT_EQ(text, "");
  }
}

// The facade's default file name: the object, then a where clause for the
// main comparison or the short label of another kind.
TEST_P(CmpBaseTest, TheFacadesFileNameNamesTheObjectAndTheKind) {
  const std::string table = tlytest::UniqueName("ff_");
  NODE* node = TableNode(table);
  auto* fcd = Keep(new TestFcd);
  auto* main = fcd->Add(new TestTriggerCmp(fcd));
  auto* other = fcd->Add(new TestProcColCmp(fcd));
  fcd->Set(node, 0);  // the procedure columns cannot be described on SQLite
  ASSERT_EQ(main->Set(node, 0), 0);
  std::string text;
  ASSERT_NE(fcd->GetSaveAsFileName(text, 0, main), nullptr);
  EXPECT_EQ(text, "left ds" + Expected(0, m_catalog[0], m_schema) + "." + table);
  node->SetWclOid(0, 7);
  node->SetSideName(0, "only/new");
  ASSERT_NE(fcd->GetSaveAsFileName(text, 0, main), nullptr);
  EXPECT_EQ(text, "left ds" + Expected(0, m_catalog[0], m_schema) + "." + table + "_(only_new)");
  const std::string label = other->GetCmpType().GetShortName();
  ASSERT_NE(fcd->GetSaveAsFileName(text, 0, other), nullptr);
  std::string lower = label;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(text, "left ds" + Expected(0, m_catalog[0], m_schema) + "." + table + " - " + lower);
  EXPECT_EQ(fcd->GetSaveAsFileName(text, 0, nullptr), nullptr);
  // A catalog that is a file's path is no part of the name.
  if (SideTr(0)->IsObjectCatSupported()) {
    tagSchemObject o = node->GetSchemObject(0);
    o.m_strCatalog = "C:\\data\\x.db";
    node->SetSchemObject(0, o);
    node->SetWclOid(0, -1);
    ASSERT_NE(fcd->GetSaveAsFileName(text, 0, main), nullptr);
    EXPECT_EQ(text, "left ds" + Expected(0, "", m_schema) + "." + table);
  }
}

// The object table of one object: a term shared by both sides is one cell
// over both header rows; values the sides share are one cell too.
TEST_P(CmpBaseTest, TheObjectTableOfTheHTMLReport) {
  const std::string table = tlytest::UniqueName("oh_");
  NODE* node = TableNode(table);
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  tagSaveAsHTML report;
  std::ostringstream os;
  int images = 0;
  EXPECT_EQ(cmp->SaveAsHTMLItem(os, report, [&](std::ostream& o, tagSaveAsHTML&, const ImageInfo&) {
    ++images;
    o << "IMG";
  }), 0);
  const std::string html = os.str();
  const bool cat = SideTr(0)->IsObjectCatSupported(), schem = SideTr(0)->IsSchemaNameSupported();
  auto has = [&](const std::string& part) { return html.find(part) != std::string::npos; };
  EXPECT_TRUE(has("<table class=\"main sub\">")) << html;
  EXPECT_TRUE(has("<th class=\"objName\" rowspan=\"2\">Name</th>")) << html;
  EXPECT_TRUE(has("<td class=\"objName\" rowspan=\"2\">" + table + "</td>")) << html;
  EXPECT_EQ(images, 1) << "both sides show one image";
  if (cat) {
    EXPECT_TRUE(has(std::string("<th class=\"schemName\" rowspan=\"2\">") + SideTr(0)->GetCatalogTerm() + "</th>"))
        << html;
  }
  if (schem) {
    EXPECT_TRUE(has(std::string("<th class=\"schemName\" rowspan=\"2\">") + SideTr(0)->GetSchemaTerm() + "</th>"))
        << html;
  }
  // The two header rows hold the image, name and type cells and the terms.
  size_t headers = 0;
  for (size_t at = html.find("<th"); at != std::string::npos; at = html.find("<th", at + 1)) ++headers;
  EXPECT_EQ(headers, 3u + cat + schem) << html;
  if (schem) {
    EXPECT_TRUE(has("<td class=\"schemName\" rowspan=\"2\">" + m_schema + "</td>")) << html;
  }
  if (Kind() == ServerKind::SQLite) {
    std::string type;
    node->GetSubtypeDescription(type, 0);
    EXPECT_EQ(html,
              "<table class=\"main sub\">\n<tr>\n<th class=\"itemImage\" rowspan=\"2\"></th>\n"
              "<th class=\"objName\" rowspan=\"2\">Name</th>\n<th class=\"schemName\" rowspan=\"2\">Type</th>\n"
              "</tr>\n<tr>\n</tr>\n<tr>\n<td class=\"itemImage\" rowspan=\"2\">IMG</td>\n"
              "<td class=\"objName\" rowspan=\"2\">" + table + "</td>\n<td class=\"schemName\" rowspan=\"2\">" +
                  type + "</td>\n"
              "</tr>\n<tr>\n</tr>\n</table>\n");
  }
  // Values that differ take a cell per side; text is escaped.
  tagSchemObject o1 = node->GetSchemObject(1);
  o1.m_strName = "a<b&c";
  node->SetSchemObject(1, o1);
  std::ostringstream os2;
  cmp->SaveAsHTMLItem(os2, report);
  EXPECT_NE(os2.str().find("<td class=\"objName\">" + table + "</td>"), std::string::npos) << os2.str();
  EXPECT_NE(os2.str().find("<td class=\"objName\">a&lt;b&amp;c</td>"), std::string::npos) << os2.str();
}

INSTANTIATE_TEST_SUITE_P(Products, CmpBaseTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

// A PostgreSQL side against an SQLite side: the catalog and schema columns
// show, the side without them has empty header cells.
class MixedSidesTest : public SchObjTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
};

TEST_F(MixedSidesTest, ASideWithoutCatalogsHasAnEmptyHeaderCell) {
  tlytest::TempSqlite file;
  m_sideConn[1] = file.ConnString();
  auto* fcd0 = NewFcd(Entry(0), Entry(1));
  m_fcd = fcd0;
  const std::string table = tlytest::UniqueName("mx_");
  NODE* node = TableNode(table);
  tagSchemObject o1("", "", table);
  node->SetSchemObject(1, o1);
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  tagSaveAsHTML report;
  std::ostringstream os;
  ASSERT_EQ(cmp->SaveAsHTMLItem(os, report), 0);
  const std::string html = os.str();
  CQVTr* pg = fcd0->GetDsPoolList(0)->GetDs();
  ASSERT_TRUE(pg->IsSchemaNameSupported());
  EXPECT_NE(html.find(std::string("<th class=\"schemName\">") + pg->GetSchemaTerm() + "</th>"), std::string::npos)
      << html;
  EXPECT_NE(html.find("<th class=\"schemName\"></th>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td class=\"schemName\">" + m_schema + "</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td class=\"schemName\"></td>"), std::string::npos) << html;
}

// ---- the metadata comparison's indicators ---------------------------------------------------------

class MetaDataCmpTest : public SchObjTest {
 protected:
  ServerKind RepositoryKind() const override { return ServerKind::SQLite; }
};

TEST_F(MetaDataCmpTest, OneObjectHasNoIndicatorsAndNoListToRetrieve) {
  NODE* node = TableNode(tlytest::UniqueName("mo_"));
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  EXPECT_FALSE(cmp->IsMany());
  EXPECT_FALSE(cmp->IsClearComparisonApplicable());
  EXPECT_FALSE(cmp->IsManyFilterApplicable());
  EXPECT_FALSE(cmp->IsManyDifIndApplicable());
  EXPECT_FALSE(cmp->IsManySameIndApplicable());
  for (int s : {0, 1}) EXPECT_FALSE(cmp->IsManyNewIndApplicable(s));
  EXPECT_FALSE(cmp->AllowExcludeFromSelect());
  EXPECT_TRUE(cmp->IsSharedSettingsApplicable());
  EXPECT_EQ(&cmp->GetCmpType(), &SYNCID::CMPTABLE_TRIGGER.GetCmpType(false));
  uint64_t counts[2];
  bool stopped = true;
  EXPECT_EQ(cmp->RetrieveCommon(nullptr, counts, stopped), 0);
  EXPECT_FALSE(stopped);
}

TEST_F(MetaDataCmpTest, UnderAListTheNewIndicatorFollowsTheVirtualFolder) {
  NODE* list = ObjectNode("%", RSTYPE::TABLELS, RSTYPE::TABLELS, "TABLELS");
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  fcd->SetList(ls);
  auto* cmp = fcd->Own(new TestTriggerCmp(fcd));
  ASSERT_EQ(cmp->Set(list, 0), 0);
  EXPECT_TRUE(cmp->IsMany());
  EXPECT_EQ(&cmp->GetCmpType(), &SYNCID::CMPTABLE_TRIGGER.GetCmpType(true));
  EXPECT_TRUE(cmp->IsClearComparisonApplicable());
  EXPECT_TRUE(cmp->GetManyDifIndDflt());
  EXPECT_TRUE(cmp->GetManySameIndDflt());
  for (int s : {0, 1}) {
    EXPECT_TRUE(cmp->IsManyNewIndApplicable(s)) << "the list itself";
    EXPECT_FALSE(cmp->GetManyNewIndDflt(s));
  }
  // On the virtual folder of the objects found only on side 0.
  list->SetVirtual(true);
  list->SetVirtualFolderIndex(0);
  EXPECT_TRUE(cmp->IsManyNewIndApplicable(0));
  EXPECT_FALSE(cmp->IsManyNewIndApplicable(1));
  EXPECT_TRUE(cmp->GetManyNewIndDflt(0));
  EXPECT_FALSE(cmp->GetManyNewIndDflt(1));
  list->SetVirtual(false);
  list->SetVirtualFolderIndex(-1);
  // The list was never retrieved: the metadata retrieve reads it first, once.
  EXPECT_FALSE(ls->IsRetrieved());
  ASSERT_EQ(ls->Set(list, 0), 0);
  ASSERT_EQ(cmp->Retrieve(list, 0), 0) << HubText();
  EXPECT_TRUE(ls->IsRetrieved());
  uint64_t counts[2];
  bool stopped = false;
  EXPECT_EQ(cmp->RetrieveCommon(nullptr, counts, stopped), 0);
  // The indicators in the report, as the comparison holds them.
  cmp->m_nNew[0] = 1, cmp->m_nNew[1] = 0, cmp->m_nDif = 1, cmp->m_nSame = 0;
  tagSaveAsHTML report;
  std::ostringstream os;
  EXPECT_EQ(cmp->SaveAsHTMLObjectFilter(os, report), 0);
  const std::string html = os.str();
  EXPECT_NE(html.find("label\">New</td>\n\t\t\t\t\t<td class=\"objFilter value\">Yes</td>\n\t\t\t\t\t<td "
                      "class=\"objFilter value\">No</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("label\">Different</td>\n\t\t\t\t\t<td class=\"objFilter value\" colspan=\"2\">Yes</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("label\">Same</td>\n\t\t\t\t\t<td class=\"objFilter value\" colspan=\"2\">No</td>"),
            std::string::npos)
      << html;
  // A list facade leaves the object table out.
  EXPECT_EQ(cmp->SaveAsHTMLItem(os, report), 1);
}

// The sub-comparisons reach their siblings through the facade's interface:
// under a list facade they are the list facade's own.
TEST_F(MetaDataCmpTest, SiblingsAreTheFacadesOwnWhateverTheFacade) {
  auto* one = Keep(new TestFcd);
  auto* oneTrig = one->Add(new TestTriggerCmp(one));
  auto* ls = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* list = ls->Own(new TestTableLs(ls));
  ls->SetList(list);
  auto* lsTrig = ls->Add(new TestTriggerCmp(ls));
  EXPECT_EQ(oneTrig->GetCmpTableFcd()->GetCmpTableMain(), oneTrig);
  EXPECT_EQ(lsTrig->GetCmpTableFcd()->GetCmpTableMain(), lsTrig);
  EXPECT_EQ(oneTrig->GetCmpSchObjFcdI()->GetCmpLs(), nullptr);
  EXPECT_EQ(lsTrig->GetCmpSchObjFcdI()->GetCmpLs(), list);
  EXPECT_EQ(oneTrig->GetCmpSchObjFcd(), one);
  EXPECT_STREQ(oneTrig->GetColumnNameObjectName(), "table_name");
  EXPECT_STREQ(static_cast<IOstrelSchObj*>(oneTrig)->GetColumnNameObjectSig(), "table_sig");
  EXPECT_STREQ(oneTrig->GetColumnNameObjectSubtype(), "object_subtype");
  // One object: every identity of an item is SQL NULL.
  char buf[8] = "x";
  SQLLEN ind = 3;
  auto* plain = Keep(new TestFcd);
  plain->GetObjectNameFromID(0, 0, buf, sizeof buf, ind);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_STREQ(buf, "");
}

}  // namespace
}  // namespace cobtest
