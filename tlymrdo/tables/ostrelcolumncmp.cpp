/*
 * Removes column mappings between result sets from the column comparison table. The constructor
 * defines the five columns plus a separate result set parameter, and SetStmtAttr builds four forms
 * of delete; other ids build nothing. Each delete method sets its keys, runs one statement and
 * returns the code. Success and "no row found" both pass quietly, and other results leave a
 * message naming the keys.
 */
#include "tlymrdo/tables/ostrelcolumncmp.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelColumnCmp::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelColumnCmp::szCN_rs_oid = "rs_oid";
const char* const CDOstrelColumnCmp::szCN_column_name = "column_name";
const char* const CDOstrelColumnCmp::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelColumnCmp::szCN_column_name_other = "column_name_other";

CDOstrelColumnCmp::CDOstrelColumnCmp(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::Integer>(m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other,
                           &tagBUF::rs_oid_other);
  DefineColumn<K::VarChar>(m_bcaColumnNameOther, &m_parmColumnNameOther, szCN_column_name_other,
                           &tagBUF::ind_column_name_other, &tagBUF::column_name_other);
  FinishColumns();
  // The parameter has a name of its own because :rs_oid already stands for the row buffer's field.
  m_rsOid.Define("own_rs_oid");
  DefineParm(&m_rsOid.parm);
  if (tr) SetTransObject(tr);
}

// The base initialization runs first so that the values set here are the ones that remain.
void CDOstrelColumnCmp::InitRow(tagBUF* row) {
  CDOstrelTable<TDOstrelColumnCmp>::InitRow(row);
  // An ODBC indicator of 0 means a length of zero and not NULL, which would be SQL_NULL_DATA (-1).
  // New rows thus start with non-null text columns and with 0 as the other result set.
  row->ind_cmp_type_cd = row->ind_column_name = row->ind_column_name_other = 0;
  row->ind_rs_oid_other = 0;
  row->rs_oid_other = 0;
}

int16_t CDOstrelColumnCmp::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    // column_name_other is not part of the condition, so the mapping goes whichever column it
    // points to.
    case DeleteID:
      return BuildDelete(stmt,
                         "where cmp_type_cd = :cmp_type_cd and rs_oid = :rs_oid and column_name = :column_name and "
                         "rs_oid_other = :rs_oid_other");
    // Matches the result set on either side of a mapping: for 7, both 7 to 9 and 9 to 7 are
    // deleted, for every comparison kind.
    case DeleteByRsOidID:
      // The object's own value: no row offset applies to it.
      return stmt.SetSQLDelete(GetSQLTableName(), "where rs_oid = :own_rs_oid or rs_oid_other = :own_rs_oid ");
    // One direction only, but for every kind: the pair 3, 8 leaves the mappings from 8 to 3 in
    // place.
    case DeletePairID:
      return stmt.SetSQLDelete(GetSQLTableName(), "where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other");
    // One kind only, but both directions: the pair 3, 8 also deletes the mappings from 8 to 3, by
    // using the same two parameters with their roles swapped.
    case DeletePairKindBothWaysID:
      return BuildDelete(stmt,
                         "where cmp_type_cd = :cmp_type_cd and ( ( rs_oid = :rs_oid       and rs_oid_other = "
                         ":rs_oid_other ) or   ( rs_oid = :rs_oid_other and rs_oid_other = :rs_oid       ) )");
    default:
      return 0;
  }
}

int16_t CDOstrelColumnCmp::Delete(int32_t rsOid) {
  // The id goes into the object's own parameter, so this overload needs no bind row and leaves its
  // contents alone.
  m_rsOid.Set(rsOid);
  int16_t rc = ExecuteCounted(DeleteByRsOidID);
  // Having nothing to delete is no error: SQL_NO_DATA goes back to the caller without a message.
  if (QVSqlOk(rc) || rc == SQL_NO_DATA) return rc;
  std::string text = "Error deleting rs_oid " + std::to_string(rsOid) + " from " + GetSQLTableName();
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "Delete", rc);
  return rc;
}

int16_t CDOstrelColumnCmp::Delete(int32_t rsOid, int32_t rsOidOther) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // A negative id on either side is bound as NULL; the equality then matches no row and nothing is
  // deleted.
  if (rsOid < 0)
    SetColNull(b->ind_rs_oid, b->rs_oid);
  else
    SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  if (rsOidOther < 0)
    SetColNull(b->ind_rs_oid_other, b->rs_oid_other);
  else
    SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  int16_t rc = ExecuteCounted(DeletePairID);
  if (QVSqlOk(rc) || rc == SQL_NO_DATA) return rc;
  std::string text = QVFormatMessage("Error deleting from %1!s!, for rs_oid %2!d!, rs_oid_other %3!d!",
                                     {GetSQLTableName(), rsOid, rsOidOther});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "Delete", rc);
  return rc;
}

int16_t CDOstrelColumnCmp::DeletePairKindBothWays(const char* cmpTypeCd, int32_t rsOid, int32_t rsOidOther) {
  tagBUF* b = GetBindRow();
  // A null kind is refused before a field is changed, and -1 comes back without a message.
  if (!b || !cmpTypeCd) return -1;
  SetCol(b->ind_cmp_type_cd, b->cmp_type_cd, cmpTypeCd);
  if (rsOid < 0)
    SetColNull(b->ind_rs_oid, b->rs_oid);
  else
    SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  if (rsOidOther < 0)
    SetColNull(b->ind_rs_oid_other, b->rs_oid_other);
  else
    SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  int16_t rc = ExecuteBindRow(DeletePairKindBothWaysID);
  if (QVSqlOk(rc) || rc == SQL_NO_DATA) return rc;
  // The text uses the ids as passed in, so a negative one shows its number even though NULL was
  // bound.
  std::string text = QVFormatMessage("Error deleting %1!s! settings from %2!s!, for rs_oids %3!d!, %4!d!",
                                     {cmpTypeCd, GetSQLTableName(), rsOid, rsOidOther});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "DeletePairKindBothWays", rc);
  return rc;
}
