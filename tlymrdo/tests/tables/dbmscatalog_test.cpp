// The DBMS catalogue readers on repositories of every product, over rows the
// tests write: products, object kinds, key columns renamed without regard to
// case, definitions with and without their text column's row, repeated
// definitions, includes, script columns and column codes in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostreldbms.h"
#include "tlymrdo/tables/ostreldbmscolumn.h"
#include "tlymrdo/tables/ostreldbmscolumncode.h"
#include "tlymrdo/tables/ostreldbmsobject.h"
#include "tlymrdo/tables/ostreldbmsobjectinclude.h"
#include "tlymrdo/tables/ostreldbmsobjecttype.h"
#include "tlymrdo/tables/ostreldbmssqlkey.h"
#include "tlymrdo/tests/tables/plainsql.h"

using rdotest::PlainSqlTest;

namespace {

// Each test writes its own catalogue rows with plain SQL through Exec, reads them back through a
// table class bound to m_tr, and checks the return code, the row count and the columns. A read
// that finds rows returns 0 and one that finds none returns SQL_NO_DATA, which counts as an answer
// and not as an error. The rows are filed under product code TSTA, except in the key-column test,
// which has to use the code of the connection itself. Readers are used for several reads in a row,
// so a later read must replace what an earlier one held.
class DbmsCatalogTest : public PlainSqlTest {
 protected:
  // Needed where a reader takes its product from the connection instead of an argument, so the
  // test rows must carry the same code.
  const char* Code() const { return m_tr->GetDBMSType().GetCD(); }
};

}  // namespace

TEST_P(DbmsCatalogTest, ProductRowsWithMasksAndRepeatedRowsAreLogged) {
  // script_table_drop_mask is left out on purpose, so the row has a NULL mask beside the two that
  // are set.
  Exec("insert into ostrel_dbms (dbms_cd, description, base_dbms_cd, script_primary_key_mask, "
       "script_foreign_key_mask) values ('TSTA', 'Test A', 'TSTB', 3, 4)");
  CDOstrelDBMS t(m_tr.get());
  bool canceled = true;
  uint64_t n = 0;
  ASSERT_EQ(t.Retrieve("TSTA", canceled, n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const auto* r = t.GetRow(0);
  EXPECT_STREQ(r->description, "Test A");
  // Compared through Trim, so blanks that pad a fixed-width code column do not fail the check.
  EXPECT_EQ(Trim(r->base_dbms_cd), "TSTB");
  EXPECT_EQ(r->script_primary_key_mask, 3);
  EXPECT_EQ(r->script_foreign_key_mask, 4);
  EXPECT_EQ(r->ind_script_table_drop_mask, SQL_NULL_DATA);
  // The metadata cache keeps copies of the rows.
  TDOstrelDBMS::tagOstrelDBMS copy;
  // Taken while the reader still holds the row. The next read finds nothing and the reader is then
  // detached, yet the description must still read "Test A" at the end, so a copy may not lean on
  // the reader's buffers.
  copy = *r;
  // n held 1 from the read before; it must be set to 0 here, not left alone.
  EXPECT_EQ(t.Retrieve("NONE", canceled, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  t.ClearTransObject();
  // A fresh value of the row type is New with every column NULL.
  TDOstrelDBMS::tagOstrelDBMS fresh;
  EXPECT_EQ(fresh.ind_dbms_cd, SQL_NULL_DATA);
  EXPECT_EQ(fresh.ind_script_table_drop_mask, SQL_NULL_DATA);
  EXPECT_STREQ(copy.description, "Test A");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(DbmsCatalogTest, ObjectKindRowsOfOneProduct) {
  // Two kinds under one product: a read that ignored the kind would return 2 rows for VIEW instead
  // of 1. Only the VIEW row has no image, which also tells the two apart.
  Exec("insert into ostrel_dbms_object_type (dbms_cd, object_type_cd, object_label, cmprsn_description, image_id) "
       "values ('TSTA', 'TABLE', 'Table', 'Tables', 'tbl'), ('TSTA', 'VIEW', 'View', 'Views', null)");
  CDOstrelDBMSObjectType t(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(t.Retrieve("TSTA", "VIEW", n), 0);
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(t.GetRow(0)->object_label, "View");
  EXPECT_EQ(t.GetRow(0)->ind_image_id, SQL_NULL_DATA);
  EXPECT_EQ(t.Retrieve("TSTA", "PROC", n), SQL_NO_DATA);
  t.ClearTransObject();
}

TEST_P(DbmsCatalogTest, KeyColumnsComeBackUnderTheConnectionsTermsIgnoringCase) {
  std::string code = Code();
  // Rows already stored for this product would add to the count of 3 expected below.
  Exec("delete from ostrel_dbms_sql_key where dbms_cd = '" + code + "'");
  Exec("insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values "
       "('" + code + "', 'TABLE', 'LIST', 'TABLE_SCHEM'), ('" + code + "', 'TABLE', 'LIST', 'table_name'),"
       "('" + code + "', 'TABLE', 'LIST', 'other'), ('" + code + "', 'VIEW', 'LIST', 'x')");
  CDOstrelDBMSSQLKey t(m_tr.get());
  // The first entry is lower case while the stored column is TABLE_SCHEM, so it matches only when
  // case is ignored. No stored row matches TABLE_CAT, and that entry must not add one.
  CDOstrelDBMSSQLKey::RenameMap rename{{"table_schem", "Schema"}, {"TABLE_CAT", "Catalog"}};
  uint64_t n = 0;
  bool canceled = true;
  // No product code is passed; it comes from the transaction. The VIEW row is filtered out, which
  // leaves three of the four rows inserted.
  ASSERT_EQ(t.Retrieve(m_tr.get(), "TABLE", "LIST", rename, n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 3u);
  std::vector<std::string> keys;
  for (uint64_t i = 0; i < n; ++i) keys.push_back(t.GetRow(i)->key_col);
  // Sorted here so that the check does not depend on the order of the fetch. Capitals sort before
  // small letters, which puts "Schema" first.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"Schema", "other", "table_name"}));
  t.ClearTransObject();
}

TEST_P(DbmsCatalogTest, DefinitionsComeBackWithOrWithoutTheirTextColumnRow) {
  // The doubled quotes are SQL escapes, so the stored text holds 'a' in single ones. The two
  // definitions name different text columns, text and body, and only the first gets a column row
  // below.
  Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql, object_script, "
       "object_sql_name_col, object_sql_text_col, side_effect_desc) values "
       "('TSTA', 'PROC', 'DEF', 'select name, text from procs where x = ''a''', '<xsl:stylesheet/>', 'name', "
       "'text', 'locks'),"
       "('TSTA', 'VIEW', 'DEF', 'select 1', null, 'name', 'body', null)");
  Exec("insert into ostrel_dbms_column (dbms_cd, object_type_cd, sql_type_cd, column_name, script_ind, "
       "identifier_ind, part_ind) values ('TSTA', 'PROC', 'DEF', 'text', 0, 0, 1)");
  CDOstrelDBMSObject t(m_tr.get());
  uint64_t n = 0;
  bool canceled = true;
  ASSERT_EQ(t.Retrieve("TSTA", "PROC", "DEF", n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  const auto* r = t.GetRow(0);
  EXPECT_STREQ(r->object_sql, "select name, text from procs where x = 'a'");
  EXPECT_STREQ(r->object_script, "<xsl:stylesheet/>");
  EXPECT_STREQ(r->object_sql_text_col, "text");
  EXPECT_STREQ(r->side_effect_desc, "locks");
  // This value comes from the ostrel_dbms_column row whose column_name equals the definition's
  // object_sql_text_col.
  EXPECT_EQ(r->object_sql_text_part_ind, 1);
  // No column row for the view's text column: the outer join keeps the definition.
  ASSERT_EQ(t.Retrieve("TSTA", "VIEW", "DEF", n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(t.GetRow(0)->ind_object_sql_text_part_ind, SQL_NULL_DATA);
  EXPECT_EQ(t.GetRow(0)->ind_object_script, SQL_NULL_DATA);
  EXPECT_EQ(t.Retrieve("TSTA", "SEQ", "DEF", n, canceled), SQL_NO_DATA);
  // Checked before the second definition is written, because that one makes the fetch log a line.
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  // A second definition of one key: both come back and the fetch says so.
  ASSERT_EQ(m_tr->Commit(), 0);
  Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql) values "
       "('TSTA', 'VIEW', 'DEF', 'select 2')");
  // Two rows still return 0, so a caller learns of the repetition only from n or the log.
  ASSERT_EQ(t.Retrieve("TSTA", "VIEW", "DEF", n, canceled), 0) << AllMessages();
  EXPECT_EQ(n, 2u);
  EXPECT_TRUE(HasLogLine("Expected to retrieve at most one row from ostrel_dbms_object. Number of rows retrieved 2"))
      << AllMessages();
  t.ClearTransObject();
}

TEST_P(DbmsCatalogTest, IncludesOfADefinitionAndOfAPart) {
  Exec("insert into ostrel_dbms_include (dbms_cd, object_type_cd, sql_type_cd, object_script) values "
       "('TSTA', 'COMMON', 'CRT', '<xsl:template name=\"a\"/>'), ('TSTA', 'COLS', 'CRT', '<xsl:template/>')");
  // The links form a chain: TABLE includes COMMON, and COMMON includes COLS.
  Exec("insert into ostrel_dbms_object_include (dbms_cd, object_type_cd, sql_type_cd, include_dbms_cd, "
       "include_object_type_cd, include_sql_type_cd) values ('TSTA', 'TABLE', 'CRT', 'TSTA', 'COMMON', 'CRT')");
  Exec("insert into ostrel_dbms_include_include (dbms_cd, object_type_cd, sql_type_cd, include_dbms_cd, "
       "include_object_type_cd, include_sql_type_cd) values ('TSTA', 'COMMON', 'CRT', 'TSTA', 'COLS', 'CRT')");
  uint64_t n = 0;
  bool canceled = true;
  CDOstrelDBMSObjectInclude oi(m_tr.get());
  // Only one level is followed: TABLE yields COMMON and not COLS. The next level is read with the
  // part's own key through the other reader below.
  ASSERT_EQ(oi.Retrieve("TSTA", "TABLE", "CRT", n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(Trim(oi.GetRow(0)->include_object_type_cd), "COMMON");
  EXPECT_STREQ(oi.GetRow(0)->object_script, "<xsl:template name=\"a\"/>");
  EXPECT_EQ(oi.Retrieve("TSTA", "VIEW", "CRT", n, canceled), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  oi.ClearTransObject();
  CDOstrelDBMSIncludeInclude ii(m_tr.get());
  ASSERT_EQ(ii.Retrieve("TSTA", "COMMON", "CRT", n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_STREQ(ii.GetRow(0)->object_script, "<xsl:template/>");
  ii.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(DbmsCatalogTest, ScriptColumnsAndColumnCodesInOrder) {
  // script_ind takes the values 1, 1, 0 and 2, and two names differ only in case.
  Exec("insert into ostrel_dbms_column (dbms_cd, object_type_cd, sql_type_cd, column_name, script_ind, "
       "identifier_ind) values ('TSTA', 'TABLE', 'DEF', 'name', 1, 1), ('TSTA', 'TABLE', 'DEF', 'type', 1, null),"
       "('TSTA', 'TABLE', 'DEF', 'hidden', 0, 1), ('TSTA', 'TABLE', 'DEF', 'Name', 2, 0)");
  Exec("insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description) "
       "values ('TSTA', 'TABLE', 'DEF', 'type', 'V', 'View'), ('TSTA', 'TABLE', 'DEF', 'kind', 'A', 'a'),"
       "('TSTA', 'TABLE', 'DEF', 'type', 'T', 'Table'), ('TSTA', 'TABLE', 'DEF', 'kind', 'B', 'b'),"
       "('TSTA', 'VIEW', 'DEF', 'type', 'X', 'x')");
  CDOstrelDBMSColumn c(m_tr.get());
  // The entry put in beforehand must be gone after the read, which shows that the map is replaced
  // and not added to.
  CDOstrelDBMSColumn::ScriptColumns cols{{"stale", tagDBMSColScriptInfo()}};
  bool canceled = true;
  ASSERT_EQ(c.RetrieveScriptColumns("TSTA", "TABLE", "DEF", cols, canceled), 0) << AllMessages();
  // Only "hidden", with script_ind 0, is left out; 2 counts as well as 1. The size is asserted
  // first because operator[] below would create a missing name.
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_TRUE(cols["name"].identifier);
  EXPECT_FALSE(cols["Name"].identifier);
  // A NULL identifier_ind reads as false.
  EXPECT_FALSE(cols["type"].identifier);
  EXPECT_EQ(c.RetrieveScriptColumns("TSTA", "VIEW", "DEF", cols, canceled), SQL_NO_DATA);
  EXPECT_TRUE(cols.empty());
  c.ClearTransObject();

  CDOstrelDBMSColumnCode cc(m_tr.get());
  uint64_t n = 0;
  // The column name is a pattern: "%" takes all four TABLE codes, while the VIEW code stays out.
  ASSERT_EQ(cc.Retrieve("TSTA", "TABLE", "DEF", "%", n, canceled), 0) << AllMessages();
  ASSERT_EQ(n, 4u);
  // One column's codes follow each other.
  std::vector<std::string> names;
  // The rows were inserted as type, kind, type, kind, so the grouping has to come from the reader.
  for (uint64_t i = 0; i < n; ++i) names.push_back(cc.GetRow(i)->column_name);
  EXPECT_EQ(names, (std::vector<std::string>{"kind", "kind", "type", "type"}));
  ASSERT_EQ(cc.Retrieve("TSTA", "TABLE", "DEF", "ty%", n, canceled), 0);
  EXPECT_EQ(n, 2u);
  // The quote and the comment marks are matched as data: no row and no error.
  EXPECT_EQ(cc.Retrieve("TSTA", "TABLE", "DEF", "x'; --", n, canceled), SQL_NO_DATA);
  cc.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// TEST_P only defines the tests; they run for the parameters supplied here.
RDO_INSTANTIATE(DbmsCatalogTest);
