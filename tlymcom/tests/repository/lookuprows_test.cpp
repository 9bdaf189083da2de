// The shared lookup-row scripts: every file loads unchanged on every product
// that hosts a repository, with the same rows everywhere, and the codes they
// store are the codes the program's vocabularies read and write.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "testsupport/testrepository.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"

namespace {

using tlytest::OdbcConn;
using tlytest::ServerKind;
using tlytest::TestRepository;

// Fixed-width code columns come back blank-padded on some products.
std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every row of a table as text, without the three audit columns that end
// every repository table (their values differ from product to product),
// sorted so that products can be compared.
std::vector<std::string> TableRows(OdbcConn& db, const std::string& table) {
  tlytest::Result r;
  EXPECT_TRUE(db.Query("select * from " + table, &r)) << table;
  std::vector<std::string> out;
  for (const auto& row : r.rows) {
    std::string line;
    for (size_t i = 0; i + 3 < row.size(); ++i) line += (row[i] ? RTrim(*row[i]) : std::string("<null>")) + "|";
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The table a lookup file fills: the standard object definitions go into the
// object-definition table, as a product's own would.
std::string TableOf(const std::string& file) {
  const std::string std = "_std";
  return file.size() > std.size() && file.compare(file.size() - std.size(), std.size(), std) == 0
             ? file.substr(0, file.size() - std.size())
             : file;
}

// The number of rows a lookup file inserts: one insert statement a line.
size_t InsertCount(const std::string& file) {
  std::ifstream in(TestRepository::SqlFolder() + "/Shared/" + file + ".sql");
  EXPECT_TRUE(in.good()) << file;
  size_t n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("insert into " + TableOf(file) + " ", 0) == 0) ++n;
  return n;
}

class LookupRowsTest : public ::testing::TestWithParam<ServerKind> {};

// Each product gets every lookup file, every statement of it succeeds, and it
// holds exactly the rows that SQLite holds: no product drops, pads or
// reinterprets a value. Some values are text that the splitter must leave
// inside their literal: ";", "--", "/**/".
TEST_P(LookupRowsTest, EveryFileLoadsTheSameRowsOnEveryProduct) {
  TestRepository rep(GetParam());
  TLY_REQUIRE_REPOSITORY(rep);
  EXPECT_EQ(rep.MissingLookups(), 0u);
  TestRepository reference(ServerKind::SQLite);
  TLY_REQUIRE_REPOSITORY(reference);

  OdbcConn db, ref;
  ASSERT_TRUE(db.Connect(rep.ConnString()));
  ASSERT_TRUE(ref.Connect(reference.ConnString()));
  std::map<std::string, size_t> inserted;
  for (const char* file : COstrelRepScripts::LOOKUP_FILES) inserted[TableOf(file)] += InsertCount(file);
  size_t total = 0;
  for (const auto& [table, count] : inserted) {
    const std::vector<std::string> rows = TableRows(db, table);
    EXPECT_EQ(rows.size(), count) << table;
    if (GetParam() != ServerKind::SQLite) {
      EXPECT_EQ(rows, TableRows(ref, table)) << table;
    }
    total += rows.size();
  }
  EXPECT_EQ(inserted.size(), 56u);
  EXPECT_GT(total, 300u);
}

INSTANTIATE_TEST_SUITE_P(Servers, LookupRowsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// ---------------------------------------------------------------------------
// The vocabularies against the rows.

using CodeLabels = std::set<std::pair<std::string, std::string>>;

// The values of a vocabulary that keeps its list to itself.
template <class T>
struct AllOf : T {
  using CTlyVocab<T>::ValueList;
};

// Code and label of every value that has a code: a value with the empty code
// stands for "not set" and is stored as NULL, never as a row.
template <class T, class Label>
CodeLabels Codes(const std::vector<const T*>& values, Label label) {
  CodeLabels out;
  for (const T* v : values)
    if (v->GetCD()[0] != '\0') out.insert({v->GetCD(), label(*v)});
  return out;
}
template <class T>
CodeLabels Codes(const std::vector<const T*>& values) {
  return Codes(values, [](const T& v) { return std::string(v.GetLabel()); });
}

struct VocabCase {
  const char* name;
  const char* table;
  const char* codeColumn;
  std::function<CodeLabels()> values;
};

std::vector<VocabCase> VocabCases() {
  return {
      {"CMPTYPE", "ostrel_cmp_type", "cmp_type_cd", [] { return Codes(AllOf<CMPTYPE>::ValueList()); }},
      {"OBJECTTYPE", "ostrel_object_type", "object_type_cd", [] { return Codes(OBJECTTYPE::GetValues()); }},
      {"SQLTYPE", "ostrel_sql_type", "sql_type_cd", [] { return Codes(SQLTYPE::GetValues()); }},
      // Only the kinds that are rows of the node table are stored; the others
      // (placeholders, the workspace itself) live in memory alone.
      {"NODETYPE", "ostrel_node_type", "node_type_cd",
       [] {
         std::vector<const NODETYPE*> stored;
         for (const NODETYPE* v : NODETYPE::GetValues())
           if (v->IsRepositoryNode()) stored.push_back(v);
         return Codes(stored);
       }},
      {"RSTYPE", "ostrel_rs_type", "rs_type_cd", [] { return Codes(RSTYPE::GetValues()); }},
      {"EXISTING_ROWS", "ostrel_existing_rows", "existing_rows_cd",
       [] { return Codes(AllOf<EXISTING_ROWS>::ValueList()); }},
      {"UPDATES_MASK", "ostrel_inline_update_mask", "inline_upd_mask_cd",
       [] { return Codes(AllOf<UPDATES_MASK>::ValueList()); }},
      {"KEEP_CMP_OBJ", "ostrel_keep_cmp_object", "keep_cmp_obj_cd",
       [] { return Codes(AllOf<KEEP_CMP_OBJ>::ValueList()); }},
      {"UPD_WCL_KEY", "ostrel_upd_wcl_key", "upd_wcl_key_cd", [] { return Codes(AllOf<UPD_WCL_KEY>::ValueList()); }},
      {"SYNCDATAOP", "ostrel_update_pass", "upd_pass_cd", [] { return Codes(AllOf<SYNCDATAOP>::ValueList()); }},
      {"FKCONSTRAINT", "ostrel_foreign_key_constraint", "fk_constraint_cd",
       [] { return Codes(FKCONSTRAINT::GetValues()); }},
      {"IDENTITYCOL", "ostrel_identity_column", "identitycol_cd", [] { return Codes(IDENTITYCOL::GetValues()); }},
      {"NILLISNULL", "ostrel_nill_is_null", "nillisnull_cd", [] { return Codes(AllOf<NILLISNULL>::ValueList()); }},
      {"RTRIMSPACE", "ostrel_rtrim_space", "rtrimspace_cd", [] { return Codes(RTRIMSPACE::GetValues()); }},
      {"ZEROISNULL", "ostrel_zero_is_null", "zeroisnull_cd", [] { return Codes(ZEROISNULL::GetValues()); }},
      {"RTRIM", "ostrel_right_trim", "rtrim_cd", [] { return Codes(RTRIM::GetValues()); }},
      {"INSERTNULLS", "ostrel_insert_nulls", "insertnulls_cd", [] { return Codes(INSERTNULLS::GetValues()); }},
      {"MAIN_VIEW", "ostrel_main_view", "main_view_cd", [] { return Codes(MAIN_VIEW::GetValues()); }},
      // The base library's vocabularies behind the run log and the script options.
      {"LOGTYPE", "ostrel_log_type", "log_type_cd", [] { return Codes(LOGTYPE::GetValues()); }},
      {"LOGITEMTYPE", "ostrel_log_item_type", "log_item_type_cd", [] { return Codes(LOGITEMTYPE::GetValues()); }},
      {"MSGTYPE", "ostrel_msg_type", "msg_type_cd", [] { return Codes(MSGTYPE::GetValues()); }},
      {"COMMENTSTYLE", "ostrel_comment_style", "comment_style_cd",
       [] {
         return Codes(COMMENTSTYLE::GetValues(), [](const COMMENTSTYLE& v) {
           std::string s;
           return std::string(v.GetLabel(s));
         });
       }},
      {"DTMLITERAL", "ostrel_date_time_literal", "dtmliteral_cd", [] { return Codes(DTMLITERAL::GetValues()); }},
      {"ENCODING", "ostrel_encoding", "encoding_cd", [] { return Codes(ENCODING::GetValues()); }},
      {"ENDL", "ostrel_end_of_line", "endl_cd",
       [] { return Codes(ENDL::GetValues(), [](const ENDL& v) { return std::string(v.GetDesc()); }); }},
      {"IDENTIFIERCASE", "ostrel_identifier_case", "identcase_cd", [] { return Codes(IDENTIFIERCASE::GetValues()); }},
      {"QUOTEIDENTIFIER", "ostrel_quote_identifier", "quoteident_cd",
       [] { return Codes(QUOTEIDENTIFIER::GetValues()); }},
      {"STMTSEP", "ostrel_statement_separator", "stmtsep_cd",
       [] { return Codes(STMTSEP::GetValues(), [](const STMTSEP& v) { return std::string(v.GetText()); }); }},
  };
}

class VocabRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_rep = new TestRepository(ServerKind::SQLite); }
  static void TearDownTestSuite() {
    delete s_rep;
    s_rep = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(s_rep->Error(), "");
    ASSERT_TRUE(m_db.Connect(s_rep->ConnString()));
  }
  CodeLabels Read(const std::string& table, const std::string& codeColumn) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select " + codeColumn + ", description from " + table, &r)) << m_db.LastError();
    CodeLabels out;
    for (const auto& row : r.rows) out.insert({row[0] ? RTrim(*row[0]) : "<null>", row[1] ? *row[1] : "<null>"});
    return out;
  }

  static TestRepository* s_rep;
  OdbcConn m_db;
};
TestRepository* VocabRowsTest::s_rep = nullptr;

TEST_F(VocabRowsTest, EveryCodeOfAVocabularyIsARowWithItsLabel) {
  for (const VocabCase& c : VocabCases()) {
    const CodeLabels expected = c.values();
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(Read(c.table, c.codeColumn), expected) << c.name << " in " << c.table;
  }
}

// The node result-set joins read this flag to tell pattern kinds apart.
TEST_F(VocabRowsTest, ResultSetKindsMarkThePatternKinds) {
  tlytest::Result r;
  ASSERT_TRUE(m_db.Query("select rs_type_cd, object_pattern_ind from ostrel_rs_type", &r));
  size_t seen = 0;
  for (const auto& row : r.rows) {
    ASSERT_TRUE(row[0] && row[1]);
    const RSTYPE& kind = RSTYPE::GetFromCD(row[0]->c_str());
    EXPECT_STREQ(kind.GetCD(), RTrim(*row[0]).c_str());
    EXPECT_EQ(*row[1] == "1", kind.IsObjectPattern()) << *row[0];
    ++seen;
  }
  EXPECT_EQ(seen, RSTYPE::GetValues().size());
}

// Every code a dialect keeps its catalogue under has its product row, and no
// row names a code that no dialect has; a base names a product of the table.
TEST_F(VocabRowsTest, EveryDialectCodeHasItsProductRow) {
  std::set<std::string> codes;
  for (const DBMSTYPE* d : DBMSTYPE::GetValues())
    if (d->GetCD()[0] != '\0') codes.insert(d->GetCD());
  tlytest::Result r;
  ASSERT_TRUE(m_db.Query("select dbms_cd, description, base_dbms_cd from ostrel_dbms", &r));
  std::set<std::string> rows;
  for (const auto& row : r.rows) {
    ASSERT_TRUE(row[0] && row[1]);
    EXPECT_TRUE(rows.insert(RTrim(*row[0])).second) << *row[0];
    EXPECT_FALSE(row[1]->empty()) << *row[0];
  }
  EXPECT_EQ(rows, codes);
  for (const auto& row : r.rows) {
    if (row[2]) {
      EXPECT_TRUE(rows.count(RTrim(*row[2]))) << *row[0] << " has base " << *row[2];
    }
  }
}

// The comparison-item kinds of the common library are rows of the kind table,
// and the toolbar and task tables name only kinds, toolbars and tasks that
// exist, toolbars in a distinct order.
TEST_F(VocabRowsTest, ComparisonKindRowsAgree) {
  const CodeLabels kinds = Read("ostrel_syncid", "sync_cd");
  // The common library's own descriptors come first in the registry; other
  // tests may register descriptors of their own after them.
  for (uint32_t id = 0; id < 13; ++id) {
    const SYNCID_ANC* v = &SYNCID_ANC::GetFromID(id);
    if (v->GetCD()[0] != '\0') {
      EXPECT_TRUE(kinds.count({v->GetCD(), v->GetLabel()})) << v->GetCD();
    }
  }
  for (const char* rs : {"CMPTS", "CMPPROCS", "CMPSEQS", "CMPTABLE", "CMPPROC", "CMPSEQ", "CMPQUERY"}) {
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == rs; })) << rs;
  }

  tlytest::Result r;
  ASSERT_TRUE(m_db.Query("select count(*) from ostrel_syncid_toolbar st where not exists (select 1 from "
                         "ostrel_syncid s where s.sync_cd = st.sync_cd) or not exists (select 1 from "
                         "ostrel_toolbar t where t.toolbar_cd = st.toolbar_cd)",
                         &r));
  EXPECT_EQ(*r.rows.at(0).at(0), "0");
  ASSERT_TRUE(m_db.Query("select count(*) from ostrel_syncid_task_type st where not exists (select 1 from "
                         "ostrel_syncid s where s.sync_cd = st.sync_cd) or not exists (select 1 from "
                         "ostrel_task_type t where t.task_type_cd = st.task_type_cd)",
                         &r));
  EXPECT_EQ(*r.rows.at(0).at(0), "0");
  ASSERT_TRUE(m_db.Query("select count(*), count(distinct sort_seq) from ostrel_toolbar", &r));
  EXPECT_EQ(*r.rows.at(0).at(0), "13");
  EXPECT_EQ(*r.rows.at(0).at(1), "13");
}

}  // namespace
