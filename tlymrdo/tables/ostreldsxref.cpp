/*
 * Reads and writes the rows that lead from an ordered pair of data sources to their document. A
 * shared result set is held twice, in the pair's own row and, with the sides swapped, in the row
 * of the reversed pair. SetStmtAttr therefore builds each such update in two forms, both taking
 * their values from a row of the original pair, and the two rows agree only when both forms have
 * run.
 */
#include "tlymrdo/tables/ostreldsxref.h"

#include <sstream>

const char* const CDOstrelDsXRef::szCN_ds_oid = "ds_oid";
const char* const CDOstrelDsXRef::szCN_ds_oid_other = "ds_oid_other";
const char* const CDOstrelDsXRef::szCN_cmp_oid = "cmp_oid";
const char* const CDOstrelDsXRef::szCN_shared_rs_oid = "shared_rs_oid";
const char* const CDOstrelDsXRef::szCN_shared_rs_oid_other = "shared_rs_oid_other";

namespace {
const char* const kWhereDsXRefKey = "where ds_oid = :ds_oid and ds_oid_other = :ds_oid_other";
}

CDOstrelDsXRef::CDOstrelDsXRef() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Integer>(m_bcaDsOidOther, &m_parmDsOidOther, szCN_ds_oid_other, &tagBUF::ind_ds_oid_other,
                           &tagBUF::ds_oid_other);
  DefineColumn<K::Integer>(m_bcaCmpOid, &m_parmCmpOid, szCN_cmp_oid, &tagBUF::ind_cmp_oid, &tagBUF::cmp_oid);
  DefineColumn<K::Integer>(m_bcaSharedRsOid, &m_parmSharedRsOid, szCN_shared_rs_oid, &tagBUF::ind_shared_rs_oid,
                           &tagBUF::shared_rs_oid);
  DefineColumn<K::Integer>(m_bcaSharedRsOidOther, &m_parmSharedRsOidOther, szCN_shared_rs_oid_other,
                           &tagBUF::ind_shared_rs_oid_other, &tagBUF::shared_rs_oid_other);
  FinishColumns(NoInsDtmParm);
}

void CDOstrelDsXRef::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nds_oid: ", row->ind_ds_oid, row->ds_oid);
  IdentifyCol(os, "\nds_oid_other: ", row->ind_ds_oid_other, row->ds_oid_other);
}

int16_t CDOstrelDsXRef::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  // The mirror row of the row given: one side's shared result set becomes the
  // mirror's other side.
  auto mirror = [&](const char* set) -> int16_t {
    // The where clause swaps the two key parameters. For the row (3, 7) the statement changes the
    // row (7, 3). The time and the user are put in as SQL text and not bound, so each must be an
    // SQL expression.
    std::string sql = std::string("update ostrel_ds_xref set ") + set + ", ctrl_upd_dtm = " +
                      (ostreltable::AuditNow(stmt) ? ostreltable::AuditNow(stmt) : "") + ", ctrl_usr_id = " +
                      (stmt.GetUser() ? stmt.GetUser() : "") +
                      " where ds_oid = :ds_oid_other and ds_oid_other = :ds_oid";
    stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    SetParamBindOffset(stmt, 0);
    return 0;
  };
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_ds_xref where ds_oid = :ds_oid and ds_oid_other = :ds_oid_other");
    case SelectDsOidPairsID:
      // The condition keeps one row of each mirrored pair and the row of a data source compared
      // with itself: from (3, 7), (7, 3) and (5, 5) it returns (3, 7) and (5, 5).
      return BuildSelect(stmt, {&m_bcaDsOid, &m_bcaDsOidOther}, "from ostrel_ds_xref where ds_oid <= ds_oid_other");
    case InsertID:
      return BuildInsert(stmt, {&m_parmDsOid, &m_parmDsOidOther, &m_parmCmpOid, &m_parmSharedRsOid,
                                &m_parmSharedRsOidOther},
                         OstrelAudit::Server);
    case UpdateSharedRsOidID:
      return BuildUpdate(stmt, {&m_parmSharedRsOid}, kWhereDsXRefKey);
    case UpdateSharedRsOidMirrorID:
      // With shared_rs_oid 12 in the row (3, 7), the row (7, 3) gets 12 as its
      // shared_rs_oid_other.
      return mirror("shared_rs_oid_other = :shared_rs_oid");
    case UpdateSharedRsOidOtherID:
      return BuildUpdate(stmt, {&m_parmSharedRsOidOther}, kWhereDsXRefKey);
    case UpdateSharedRsOidOtherMirrorID:
      return mirror("shared_rs_oid = :shared_rs_oid_other");
    default:
      return 0;
  }
}

// The order of the arguments matters: (3, 7) and (7, 3) are different rows.
int16_t CDOstrelDsXRef::Retrieve(int32_t dsOid, int32_t dsOidOther, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_ds_oid, b->ds_oid, dsOid);
  SetCol(b->ind_ds_oid_other, b->ds_oid_other, dsOidOther);
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled, [&] {
    std::ostringstream os;
    os << "\n\nds_oid: " << dsOid << "\nds_oid_other: " << dsOidOther;
    return os.str();
  });
}

// Sets nothing in the bind row, because this select has no parameters.
int16_t CDOstrelDsXRef::RetrieveDsOidPairs(uint64_t& count) {
  bool canceled = false;
  return RetrieveRows(
      SelectDsOidPairsID, count, canceled, [] { return std::string(" resultset pairs"); }, true,
      "RetrieveDsOidPairs");
}
