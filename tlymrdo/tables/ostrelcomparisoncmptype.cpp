/*
 * Builds and runs the SQL for ostrel_comparison_cmp_type, whose rows are keyed by cmp_type_cd and
 * cmprsn_oid together. The public calls place keys in the bind row, start a statement by its ID
 * and return the ODBC code, while SetStmtAttr supplies the SQL for that ID. The five updates of a
 * single flag share one branch, which finds its parameter in a map filled by the constructor. The
 * delete by result set takes its condition from CDOstrelResultSetXRef, so it has to run before the
 * pair rows leading to the comparisons are removed.
 */
#include "tlymrdo/tables/ostrelcomparisoncmptype.h"

#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

const char* const CDOstrelComparisonCmpType::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelComparisonCmpType::szCN_cmprsn_oid = "cmprsn_oid";
const char* const CDOstrelComparisonCmpType::szCN_shared_settings_ind = "shared_settings_ind";
const char* const CDOstrelComparisonCmpType::szCN_many_new_1_ind = "many_new_1_ind";
const char* const CDOstrelComparisonCmpType::szCN_many_new_2_ind = "many_new_2_ind";
const char* const CDOstrelComparisonCmpType::szCN_many_dif_ind = "many_dif_ind";
const char* const CDOstrelComparisonCmpType::szCN_many_same_ind = "many_same_ind";
const char* const CDOstrelComparisonCmpType::szCN_sort_rs_oid = "sort_rs_oid";
// Names a parameter only; this table has no such column.
const char* const CDOstrelComparisonCmpType::szCN_rs_oid = "rs_oid";

namespace {
const char* const kWhereComparisonCmpTypeKey = "where cmp_type_cd = :cmp_type_cd and cmprsn_oid = :cmprsn_oid ";
}

CDOstrelComparisonCmpType::CDOstrelComparisonCmpType(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaCmprsnOid, &m_parmCmprsnOid, szCN_cmprsn_oid, &tagBUF::ind_cmprsn_oid,
                           &tagBUF::cmprsn_oid);
  DefineColumn<K::SmallInt>(m_bcaSharedSettingsInd, &m_parmSharedSettingsInd, szCN_shared_settings_ind,
                            &tagBUF::ind_shared_settings_ind, &tagBUF::shared_settings_ind);
  DefineColumn<K::SmallInt>(m_bcaManyNew1Ind, &m_parmManyNew1Ind, szCN_many_new_1_ind, &tagBUF::ind_many_new_1_ind,
                            &tagBUF::many_new_1_ind);
  DefineColumn<K::SmallInt>(m_bcaManyNew2Ind, &m_parmManyNew2Ind, szCN_many_new_2_ind, &tagBUF::ind_many_new_2_ind,
                            &tagBUF::many_new_2_ind);
  DefineColumn<K::SmallInt>(m_bcaManyDifInd, &m_parmManyDifInd, szCN_many_dif_ind, &tagBUF::ind_many_dif_ind,
                            &tagBUF::many_dif_ind);
  DefineColumn<K::SmallInt>(m_bcaManySameInd, &m_parmManySameInd, szCN_many_same_ind, &tagBUF::ind_many_same_ind,
                            &tagBUF::many_same_ind);
  DefineColumn<K::Integer>(m_bcaSortRsOid, &m_parmSortRsOid, szCN_sort_rs_oid, &tagBUF::ind_sort_rs_oid,
                           &tagBUF::sort_rs_oid);
  FinishColumns();
  // rs_oid has a parameter but no column: it lives in the bind row only.
  tagBUF* b = GetBindRow();
  // The parameter points straight at the bind row's members, so a value for :rs_oid has to be
  // placed in that row, as Delete does.
  ostreltable::DefineIntParm(m_parmRsOid, szCN_rs_oid, &b->rs_oid, &b->ind_rs_oid, b);
  DefineParm(&m_parmRsOid);
  // Holds addresses of this object's own parameters. sort_rs_oid is not in the map, since it has a
  // case of its own in SetStmtAttr.
  m_mapUpdateParm = {{UpdateSharedSettingsIndID, &m_parmSharedSettingsInd},
                     {UpdateManyNew1IndID, &m_parmManyNew1Ind},
                     {UpdateManyNew2IndID, &m_parmManyNew2Ind},
                     {UpdateManyDifIndID, &m_parmManyDifInd},
                     {UpdateManySameIndID, &m_parmManySameInd}};
}

// Gives null for an ID outside 4 to 8. SetStmtAttr asks only for those five, so it does not meet
// the null; other callers must check.
const NAMEDPARMATTR* CDOstrelComparisonCmpType::GetUpdateParm(int id) const {
  auto it = m_mapUpdateParm.find(id);
  return it == m_mapUpdateParm.end() ? nullptr : it->second;
}

void CDOstrelComparisonCmpType::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ncmp_type_cd: ", row->ind_cmp_type_cd, row->cmp_type_cd);
  IdentifyCol(os, ", cmprsn_oid: ", row->ind_cmprsn_oid, row->cmprsn_oid);
}

int16_t CDOstrelComparisonCmpType::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt,
                            "from ostrel_comparison_cmp_type where cmp_type_cd = :cmp_type_cd and cmprsn_oid = "
                            ":cmprsn_oid ");
    // Both key columns are inserted from the row, as neither is generated for this table.
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmCmpTypeCd, &m_parmCmprsnOid, &m_parmSharedSettingsInd, &m_parmManyNew1Ind,
                          &m_parmManyNew2Ind, &m_parmManyDifInd, &m_parmManySameInd, &m_parmSortRsOid},
                         OstrelAudit::Server);
    case UpdateID:
      return BuildUpdate(stmt,
                         {&m_parmSharedSettingsInd, &m_parmManyNew1Ind, &m_parmManyNew2Ind, &m_parmManyDifInd,
                          &m_parmManySameInd, &m_parmSortRsOid},
                         kWhereComparisonCmpTypeKey);
    case UpdateSharedSettingsIndID:
    case UpdateManyNew1IndID:
    case UpdateManyNew2IndID:
    case UpdateManyDifIndID:
    case UpdateManySameIndID:
      return BuildUpdate(stmt, {GetUpdateParm(id)}, kWhereComparisonCmpTypeKey);
    case UpdateSortRsOidID:
      return BuildUpdate(stmt, {&m_parmSortRsOid}, kWhereComparisonCmpTypeKey);
    // Uses the same parameter as the update above, but leaves cmp_type_cd out of the condition, so
    // one run reaches every compare type of the comparison. The NULL is not in the SQL; it comes
    // from the row that ClearSortRsOid prepares.
    case ClearSortRsOidID:
      return BuildUpdate(stmt, {&m_parmSortRsOid}, "where cmprsn_oid = :cmprsn_oid ");
    case DeleteByCmprsnOidID:
      return BuildDelete(stmt, "where cmprsn_oid = :cmprsn_oid");
    case DeleteByRsOidID:
      return BuildDelete(stmt, CDOstrelResultSetXRef::WHERE_CMPRSN_OF_RS_OID);
    default:
      return 0;
  }
}

// Both parts of the key go into the bind row before the select, and the lambda builds its message
// text from that same row through Identify.
int16_t CDOstrelComparisonCmpType::Retrieve(const char* cmpTypeCd, int32_t cmprsnOid, uint64_t& count,
                                            bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_cmp_type_cd, b->cmp_type_cd, cmpTypeCd);
  ostreltable::SetKeyCol(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  return RetrieveRows(SelectID, count, canceled, [this, b] { return Identify(b, SelectID); });
}

int16_t CDOstrelComparisonCmpType::ClearSortRsOid(int32_t cmprsnOid, int64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  ostreltable::SetKeyCol(b->ind_cmprsn_oid, b->cmprsn_oid, cmprsnOid);
  // This is what turns the update into a clear. Nothing here restores the old value, so the bind
  // row has a null sort_rs_oid afterwards.
  SetColNull(b->ind_sort_rs_oid, b->sort_rs_oid);
  // A comparison without rows is a normal case here, so the permission is given for this one
  // update and withdrawn right after it. Left on, it would also apply to later work with the bind
  // row.
  SetAllowSQLNoDataFound(b, true);
  int16_t rc = UpdateRow(count, b, ClearSortRsOidID, 0);
  SetAllowSQLNoDataFound(b, false);
  return rc;
}

int16_t CDOstrelComparisonCmpType::Delete(int32_t rsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  ostreltable::SetKeyCol(b->ind_rs_oid, b->rs_oid, rsOid);
  int16_t rc = ExecuteBindRow(DeleteByRsOidID);
  // Deleting nothing yields SQL_NO_DATA (100), which is returned unchanged and without a message,
  // so callers have to accept 100 beside success. Any other failure leaves an error text naming
  // the table and the result set.
  if (rc != SQL_NO_DATA && QVSqlFailed(rc)) {
    std::string text =
        std::string("Error deleting from ") + GetSQLTableName() + " for rs_oid " + std::to_string(rsOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Delete", rc);
  }
  return rc;
}
