// Queries, scripts and where clauses on repositories of every product: keys
// read back, renames, texts stored as NULL when empty, use counts, moves of a
// result set's scripts, deletes of held rows, and hostile text kept as data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tlymrdo/base/ostrellongtext.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelquery.h"
#include "tlymrdo/tables/ostrelscript.h"
#include "tlymrdo/tables/ostrelwhereclause.h"
#include "tlymrdo/tests/tables/plainsql.h"

using rdotest::PlainSqlTest;

namespace {

// Exercises the query, script and where clause tables, whose rows carry a long text beside their
// short columns. The helpers insert a row at once and return its in-memory row ID, which the tests
// pass to the update methods, while deletes of queries and the lookups go by the stored key.
// Results are checked both in the held rows and in the database, usually after a commit. Several
// tests also read execute counts, to tell a call that wrote nothing from one that wrote the same
// value again.
class SqlTextTest : public PlainSqlTest {
 protected:
  // Inserts one query and leaves the commit to the caller. The result is the row ID that
  // UpdateQueryName and its relatives take, not the rs_oid. Each query gets ds_oid 7, which is why
  // Retrieve(7) in the tests finds all of them.
  uint64_t AddQuery(CDOstrelQuery& q, int32_t rsOid, const char* name, const char* text) {
    uint64_t id = 0;
    auto* r = q.AddRow(id, 0);
    q.SetCol(r->ind_rs_oid, r->rs_oid, rsOid);
    q.SetCol(r->ind_ds_oid, r->ds_oid, 7);
    q.SetColNull(r->ind_usr_oid, r->usr_oid);
    q.SetCol(r->ind_query_name, r->query_name, name);
    // Long texts go through SetLongText and not SetCol, because the row holds only a pointer to
    // them. It reports failure by returning false, so the result is checked before the row is
    // written.
    EXPECT_TRUE(ostreltable::SetLongText(q, r, r->ind_query_text, r->query_text, text, 2, "test"));
    int64_t affected = 0;
    EXPECT_EQ(q.UpdateRow(affected, r, CDOstrelQuery::InsertID, 0), 0) << AllMessages();
    return id;
  }
  // Works like AddQuery, but script_oid is left unset: the key comes from the insert and is read
  // back into the row, where the caller finds it through GetRowFromID.
  uint64_t AddScript(CDOstrelScript& s, int32_t rsOid, const char* name, const char* text) {
    uint64_t id = 0;
    auto* r = s.AddRow(id, 0);
    s.SetCol(r->ind_script_name, r->script_name, name);
    s.SetCol(r->ind_ds_oid, r->ds_oid, 7);
    s.SetCol(r->ind_rs_oid, r->rs_oid, rsOid);
    s.SetCol(r->ind_script_type_cd, r->script_type_cd, "PRE");
    s.SetCol(r->ind_stmtsep_cd, r->stmtsep_cd, "SEMI");
    EXPECT_TRUE(ostreltable::SetLongText(s, r, r->ind_script_text, r->script_text, text, 2, "test"));
    int64_t affected = 0;
    EXPECT_EQ(s.UpdateRow(affected, r, CDOstrelScript::InsertID, 0), 0) << AllMessages();
    return id;
  }
};

}  // namespace

TEST_P(SqlTextTest, QueryRenameToItsOwnNameWritesNothingAndEmptyTextIsNull) {
  CDOstrelQuery q;
  q.SetTransObject(m_tr.get());
  uint64_t id = AddQuery(q, 30, "orders", "select 1");
  AddQuery(q, 31, "other", "select 2");
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(q.GetRowIDFromRsOid(30), id);
  EXPECT_EQ(q.GetRowIDFromRsOid(99), qvdo::None);
  EXPECT_EQ(q.GetQueryRow(99), nullptr);
  // Clears the update time as a marker. If the rename below wrote the row, the time would be
  // filled again and the count after it would drop to 0.
  Exec("update ostrel_query set ctrl_upd_dtm = null where rs_oid = 30");
  EXPECT_EQ(q.UpdateQueryName("orders", id), 0);
  EXPECT_EQ(q.GetStmtExecuteCount(CDOstrelQuery::UpdateNameID), 0u);
  EXPECT_EQ(Count("ostrel_query where rs_oid = 30 and ctrl_upd_dtm is null"), 1);
  EXPECT_EQ(q.UpdateQueryText("", id), 0) << AllMessages();
  // r is kept and read again after UpdateQuery, so that update has to change the held row in
  // place.
  const auto* r = q.GetQueryRow(30);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ind_query_text, SQL_NULL_DATA);
  EXPECT_EQ(r->query_text, nullptr);
  // The new name differs from the held one only in the case of its first letter. It must still be
  // written, so the check for an unchanged name has to be case-sensitive.
  EXPECT_EQ(q.UpdateQuery("Orders", "select 12345", id), 0) << AllMessages();
  // For a held text the indicator is its length without the terminator: "select 12345" is 6 + 1 +
  // 5 = 12.
  EXPECT_EQ(r->ind_query_text, 12);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Scalar("select query_name from ostrel_query where rs_oid = 30"), "Orders");
  EXPECT_EQ(Count("ostrel_query where rs_oid = 30 and ctrl_upd_dtm is not null"), 1);
  // A fresh object reads the queries of the data source back, long text last.
  CDOstrelQuery back;
  back.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(back.Retrieve(7, n), 0);
  EXPECT_EQ(n, 2u);
  ASSERT_NE(back.GetQueryRow(30), nullptr);
  EXPECT_STREQ(back.GetQueryRow(30)->query_text, "select 12345");
  back.ClearTransObject();
  EXPECT_EQ(q.UpdateQueryText("", id), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  q.ClearTransObject();
  EXPECT_EQ(Count("ostrel_query where rs_oid = 30 and query_text is null"), 1);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// Uses of 30 are counted per node, on either side of a pair. Node 1 names it in two rows but
// counts once, node 2 has it as rs_oid and node 3 as rs_oid_other, which makes 3. Node 4 has other
// result sets and is left out.
TEST_P(SqlTextTest, QueryUseCountCountsDistinctNodesAndDeleteSaysWhenNothingWasThere) {
  Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values "
       "(1, 1, 2, 30, 40), (1, 2, 1, 40, 30), (2, 1, 2, 30, 41), (3, 1, 2, 42, 30), (4, 1, 2, 50, 51)");
  CDOstrelQuery q;
  q.SetTransObject(m_tr.get());
  EXPECT_EQ(q.GetQueryUseCount(30), 3u) << AllMessages();
  EXPECT_EQ(q.GetQueryUseCount(77), 0u);
  // The count is bound afresh for each count.
  EXPECT_EQ(q.GetQueryUseCount(50), 1u);
  AddQuery(q, 30, "q", "select 1");
  EXPECT_EQ(q.Delete(30), 0) << AllMessages();
  // The second delete finds no row and says so with SQL_NO_DATA, which must not be logged as an
  // error: the error list is checked at the end.
  EXPECT_EQ(q.Delete(30), SQL_NO_DATA);
  ASSERT_EQ(m_tr->Commit(), 0);
  q.ClearTransObject();
  EXPECT_EQ(Count("ostrel_query"), 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// Follows three scripts through insert, use counts, updates, moves and a delete. The stored keys
// oidA and oidB are taken early, because the SQL checks need them after the rows have changed.
TEST_P(SqlTextTest, ScriptsReadTheirKeysBackMoveAndCountTheirUses) {
  CDOstrelScript s(m_tr.get());
  uint64_t a = AddScript(s, 5, "before", "delete from t;");
  // Same name and same result set as the script before it. The key read back must therefore belong
  // to the row just inserted; a lookup by name alone could return the other one.
  uint64_t b = AddScript(s, 5, "before", "update t set x = 1;");
  AddScript(s, 6, "other", "");
  ASSERT_EQ(m_tr->Commit(), 0);
  int32_t oidA = s.GetRowFromID(a)->script_oid;
  int32_t oidB = s.GetRowFromID(b)->script_oid;
  EXPECT_NE(s.GetRowFromID(a)->ind_script_oid, SQL_NULL_DATA);
  EXPECT_NE(oidA, oidB);
  EXPECT_EQ(s.GetRowIDFromScriptOid(oidB), b);
  EXPECT_EQ(Count("ostrel_script where script_oid = " + std::to_string(oidB) + " and script_name = 'before'"), 1);
  EXPECT_EQ(Count("ostrel_script where rs_oid = 6 and script_text is null"), 1);

  // Script A is named three times but in only two rows, since the first row has it as both pre and
  // post script. The use count is by row, so it is 2.
  Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, sync_item_pre_script_oid, "
       "sync_item_post_script_oid) values (1, 2, " + std::to_string(oidA) + ", " + std::to_string(oidA) + "), (2, 1, " +
       std::to_string(oidA) + ", null)");
  EXPECT_EQ(s.GetUseCount(oidA), 2u) << AllMessages();
  EXPECT_EQ(s.GetUseCount(oidB), 0u);

  // A rename to the same name writes the row all the same.
  ASSERT_EQ(m_tr->Commit(), 0);
  // Empties the update times so that the rows written next can be told apart. The rename stamps a
  // and the separator change stamps b, while the third script stays NULL, hence the count of 2.
  Exec("update ostrel_script set ctrl_upd_dtm = null");
  EXPECT_EQ(s.UpdateScriptName("before", a), 0) << AllMessages();
  EXPECT_EQ(s.UpdateStmtSepCD("GO", b), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_script where ctrl_upd_dtm is not null"), 2);
  // Only the first two characters are compared, so blanks that pad the stored code do not matter.
  EXPECT_EQ(Scalar("select stmtsep_cd from ostrel_script where script_oid = " + std::to_string(oidB)).value_or("")
                .substr(0, 2),
            "GO");

  // Two moves in a row: each writes its own target.
  int64_t rows = 0;
  // Both "before" scripts belong to result set 5, so one statement moves 2 rows. The call after it
  // moves the single script of result set 6.
  EXPECT_EQ(s.UpdateRsOid(5, 9, rows), 0) << AllMessages();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(s.UpdateRsOid(6, 10, rows), 0) << AllMessages();
  EXPECT_EQ(rows, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_script where rs_oid = 9"), 2);
  EXPECT_EQ(Count("ostrel_script where rs_oid = 10"), 1);

  // Deletes the stored row and also drops it from memory: the lookup by key finds nothing, and 3
  // held rows become 2.
  EXPECT_EQ(s.DeleteScript(a), 0) << AllMessages();
  EXPECT_EQ(s.GetRowIDFromScriptOid(oidA), qvdo::None);
  EXPECT_EQ(s.RowCount(), 2u);
  ASSERT_EQ(m_tr->Commit(), 0);
  uint64_t n = 0;
  // Two scripts had been moved to result set 9 and a has been deleted, so only b is left, now in
  // row 0.
  ASSERT_EQ(s.RetrieveByRsOid(9, n), 0);
  EXPECT_EQ(n, 1u);
  EXPECT_STREQ(s.GetRow(0)->script_text, "update t set x = 1;");
  s.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// Adds two clauses and writes them with a single Update, so two new keys have to find their way
// back to the right rows. Renames, a refused duplicate, deletes and both retrievals follow on the
// same object.
TEST_P(SqlTextTest, WhereClausesFindTheirNewKeysByNameAndNameFailedRows) {
  CDOstrelWhereClause w(m_tr.get());
  uint64_t ids[2];
  const char* names[] = {"recent", "old"};
  for (int i = 0; i < 2; ++i) {
    auto* r = w.AddRow(ids[i], 0);
    w.SetCol(r->ind_rs_oid, r->rs_oid, 3);
    w.SetCol(r->ind_clause_name, r->clause_name, names[i]);
    ASSERT_TRUE(ostreltable::SetLongText(w, r, r->ind_clause_text, r->clause_text, "x > 1", 3, "test"));
  }
  int64_t affected = 0;
  ASSERT_EQ(w.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  // Takes the key from the second row and looks its name up in the database. Had the two keys been
  // swapped, the name found would be "recent".
  int32_t oid = w.GetRowFromID(ids[1])->wcl_oid;
  EXPECT_EQ(Scalar("select clause_name from ostrel_where_clause where wcl_oid = " + std::to_string(oid)), "old");
  EXPECT_EQ(w.GetRowIDFromWclOid(oid), ids[1]);
  EXPECT_EQ(w.GetRowIDFromWclOid(-5), qvdo::None);
  EXPECT_EQ(w.GetWhereClauseRow(-5), nullptr);
  // The clause already has this name, so the call succeeds without running the update statement,
  // just as for queries.
  EXPECT_EQ(w.UpdateWhereClauseName("old", ids[1]), 0);
  EXPECT_EQ(w.GetStmtExecuteCount(CDOstrelWhereClause::UpdateNameID), 0u);
  EXPECT_EQ(w.UpdateWhereClauseText("", ids[1]), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count("ostrel_where_clause where clause_text is null"), 1);

  // The same name again in the same result set breaks the schema's key.
  auto* dup = w.AddRow();
  w.SetCol(dup->ind_rs_oid, dup->rs_oid, 3);
  w.SetCol(dup->ind_clause_name, dup->clause_name, "old");
  EXPECT_TRUE(QVSqlFailed(w.UpdateRow(affected, dup, CDOstrelWhereClause::InsertID, 0)));
  // Some databases refuse further statements in a transaction after one has failed, so it is ended
  // here before the delete below. The earlier rows were committed and remain.
  m_tr->Rollback();
  EXPECT_TRUE(HasError("\nWhere Clause Name: old")) << AllMessages();

  EXPECT_EQ(w.DeleteWhereClause(ids[0]), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  uint64_t n = 0;
  ASSERT_EQ(w.RetrieveByRsOid(3, n), 0);
  EXPECT_EQ(n, 1u);
  ASSERT_EQ(w.RetrieveByWclOid(oid, n), 0);
  EXPECT_EQ(n, 1u);
  w.ClearTransObject();
}

// An empty name is stored as NULL; the new row's key is read back all the
// same, also for a second such clause of the same result set.
TEST_P(SqlTextTest, WhereClausesWithoutANameGetTheirKeys) {
  // Both rows have the same rs_oid and a NULL name, so neither value can tell them apart when the
  // key is read back.
  CDOstrelWhereClause w(m_tr.get());
  int64_t affected = 0;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* r = w.AddRow();
    w.SetCol(r->ind_rs_oid, r->rs_oid, 4);
    w.SetCol(r->ind_clause_name, r->clause_name, "");
    ASSERT_EQ(w.UpdateRow(affected, r, 0x1), 0) << AllMessages();
    ASSERT_NE(r->ind_wcl_oid, SQL_NULL_DATA);
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  // Reading back the key of any nameless clause could give both rows the same one, so they must
  // differ. The loop below then checks that each key belongs to a stored clause.
  EXPECT_NE(w.GetRow(0)->wcl_oid, w.GetRow(1)->wcl_oid);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Scalar("select count(*) from ostrel_where_clause where clause_name is null and wcl_oid = " +
                     std::to_string(w.GetRow(i)->wcl_oid)),
              "1");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  w.ClearTransObject();
}

// The update time of a row is never before its insert time: the schema's
// insert time has fractions of a second, and so have the times written.
TEST_P(SqlTextTest, AnInsertedOrUpdatedRowIsNeverUpdatedBeforeItWasInserted) {
  CDOstrelWhereClause w(m_tr.get());
  int64_t affected = 0;
  uint64_t ids[3];
  for (int i = 0; i < 3; ++i) {
    auto* r = w.AddRow(ids[i], 0);
    w.SetCol(r->ind_rs_oid, r->rs_oid, 5);
    w.SetCol(r->ind_clause_name, r->clause_name, ("c" + std::to_string(i)).c_str());
    ASSERT_EQ(w.UpdateRow(affected, r, 0x1), 0) << AllMessages();
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  // A comparison with NULL is never true, so a row without an update time would slip past the
  // first condition. The second one counts it as a failure too.
  const std::string backwards = "ostrel_where_clause where ctrl_upd_dtm < ctrl_ins_dtm or ctrl_upd_dtm is null";
  EXPECT_EQ(Count(backwards), 0) << Scalar("select ctrl_ins_dtm from ostrel_where_clause").value_or("") << " / "
                                 << Scalar("select ctrl_upd_dtm from ostrel_where_clause").value_or("");
  // The inserts are covered above. This repeats the check for a time written by an update.
  EXPECT_EQ(w.UpdateWhereClauseName("d0", ids[0]), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Count(backwards), 0);
  w.ClearTransObject();
}

// Sends each value through both the insert and the text update, as name and as text, then reads
// everything back with a fresh object. The values hold characters that mean something in SQL
// literals, quoted names, message formats or parameter markers.
TEST_P(SqlTextTest, HostileNamesAndTextsAreStoredAsDataOnly) {
  const char* values[] = {"a'b", "';--", "x; drop table ostrel_query", "\"q\"", "`b`", "%1!s!", "\\'", ":rs_oid ?",
                          "caf\xc3\xa9"};
  CDOstrelQuery q;
  q.SetTransObject(m_tr.get());
  int32_t rsOid = 100;
  for (const char* v : values) {
    SCOPED_TRACE(v);
    // The key is raised before use, so the 9 values get keys 101 to 109. The loop that reads them
    // back starts again from 100 and counts the same way, which pairs each value with its row.
    uint64_t id = AddQuery(q, ++rsOid, v, v);
    EXPECT_EQ(q.UpdateQueryText(v, id), 0) << AllMessages();
  }
  ASSERT_EQ(m_tr->Commit(), 0);
  q.ClearTransObject();
  CDOstrelQuery back;
  back.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(back.Retrieve(7, n), 0);
  ASSERT_EQ(n, std::size(values));
  rsOid = 100;
  for (const char* v : values) {
    const auto* r = back.GetQueryRow(++rsOid);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->query_name, v);
    EXPECT_STREQ(r->query_text, v);
  }
  back.ClearTransObject();
}

namespace {

// A query list whose heap has run dry once its rows are in place.
class StarvedQuery : public CDOstrelQuery {
 public:
  // Off at first, because AddQuery needs a working heap to store the original text. The test turns
  // it on only after that row is committed.
  bool m_bStarve = false;
  // Returning null stands for a failed allocation. It takes effect only as long as the text
  // updates ask this virtual method for the heap.
  CQVHeap* GetHeap() override { return m_bStarve ? nullptr : CDOstrelQuery::GetHeap(); }
};

}  // namespace

// A text that cannot be copied must leave both the held row and the stored row as they were. The
// execute counts show that neither statement was run, and the later checks cover the held name and
// text.
TEST_P(SqlTextTest, ATextWithoutABufferWritesNothingAndSaysSo) {
  StarvedQuery q;
  q.SetTransObject(m_tr.get());
  uint64_t id = AddQuery(q, 40, "kept", "select 'old'");
  ASSERT_EQ(m_tr->Commit(), 0);
  q.m_bStarve = true;
  EXPECT_EQ(q.UpdateQueryText("select 'new'", id), -1);
  // Only the text lacks a buffer, yet the new name must be dropped as well: the update is all or
  // nothing.
  EXPECT_EQ(q.UpdateQuery("renamed", "select 'new'", id), -1);
  EXPECT_EQ(q.GetStmtExecuteCount(CDOstrelQuery::UpdateTextID), 0u);
  EXPECT_EQ(q.GetStmtExecuteCount(CDOstrelQuery::UpdateID), 0u);
  // The held text is the one stored.
  EXPECT_STREQ(q.GetQueryRow(40)->query_text, "select 'old'");
  EXPECT_STREQ(q.GetQueryRow(40)->query_name, "kept");
  // An empty text needs no buffer.
  EXPECT_EQ(q.UpdateQueryText("", id), 0) << AllMessages();
  q.m_bStarve = false;
  ASSERT_EQ(m_tr->Commit(), 0);
  q.ClearTransObject();
  // The 13 bytes are the 12 characters of "select 'new'" plus the terminator.
  EXPECT_TRUE(HasError("Failed to allocate 13 bytes for the new text. Nothing was written to ostrel_query\nrs_oid: 40"))
      << AllMessages();
  // The empty text was the only change that got through, so the text is NULL and the name is still
  // the first one.
  EXPECT_EQ(Count("ostrel_query where query_text is null and query_name = 'kept'"), 1);
}

RDO_INSTANTIATE(SqlTextTest);
