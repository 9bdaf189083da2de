#include "tlymrdo/tables/ostrelobjectpatternfilter.h"

#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelObjectPatternFilter::szCN_rs_oid = "rs_oid";
const char* const CDOstrelObjectPatternFilter::szCN_object_subtype = "object_subtype";
const char* const CDOstrelObjectPatternFilter::szCN_select_ind = "select_ind";

CDOstrelObjectPatternFilter::CDOstrelObjectPatternFilter(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::VarChar>(m_bcaObjectSubtype, &m_parmObjectSubtype, szCN_object_subtype,
                           &tagBUF::ind_object_subtype, &tagBUF::object_subtype);
  DefineColumn<K::SmallInt>(m_bcaSelectInd, &m_parmSelectInd, szCN_select_ind, &tagBUF::ind_select_ind,
                            &tagBUF::select_ind);
  FinishColumns(NoInsDtmParm);
  m_rsOidTarget.Define("own_rs_oid");
  m_rsOidSrc.Define("rs_oid_src");
  DefineParm(&m_rsOidTarget.parm);
  DefineParm(&m_rsOidSrc.parm);
  if (tr) SetTransObject(tr);
}

void CDOstrelObjectPatternFilter::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
  IdentifyCol(os, "\nobject_subtype: ", row->ind_object_subtype, row->object_subtype);
}

int16_t CDOstrelObjectPatternFilter::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kKey = "where rs_oid = :rs_oid and object_subtype = :object_subtype";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_object_pattern_filter where rs_oid = :rs_oid");
    case InsertID:
      return BuildInsert(stmt, {&m_parmRsOid, &m_parmObjectSubtype, &m_parmSelectInd}, OstrelAudit::Server);
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmSelectInd}, kKey);
    case DeleteID:
      return BuildDelete(stmt, kKey);
    case DeleteByRsOidID:
      return BuildDelete(stmt, "where rs_oid = :rs_oid");
    case DuplicateID: {
      // The server's expressions depend only on the connection; both numbers are bound.
      const char* now = ostreltable::AuditNow(stmt);
      const char* user = stmt.GetUser();
      std::string sql =
          std::string(
              "insert into ostrel_object_pattern_filter (rs_oid, object_subtype, select_ind, ctrl_upd_dtm, "
              "ctrl_usr_id) select :own_rs_oid, object_subtype, select_ind, ") +
          (now ? now : "") + ", " + (user ? user : "") +
          " from ostrel_object_pattern_filter where rs_oid = :rs_oid_src and select_ind = 1";
      return stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
    }
    default:
      return 0;
  }
}

void CDOstrelObjectPatternFilter::AddTableTypeFilter(int32_t rsOid, const char* objectSubtype) {
  tagBUF* r = AddRow();
  if (!r) return;
  SetCol(r->ind_rs_oid, r->rs_oid, rsOid);
  SetCol(r->ind_object_subtype, r->object_subtype, objectSubtype);
  SetCol(r->ind_select_ind, r->select_ind, int16_t{1});
}

int32_t CDOstrelObjectPatternFilter::Duplidate(int32_t rsOid, int32_t rsOidSrc) {
  m_rsOidTarget.Set(rsOid);
  m_rsOidSrc.Set(rsOidSrc);
  int16_t rc = Execute(DuplicateID);
  if (QVSqlOk(rc)) return 0;
  // Nothing selected to copy is no failure.
  if (rc == SQL_NO_DATA) return 0;
  std::string text = QVFormatMessage("Error duplicating pattern filter for rs_oid %1!d!, using source rs_oid %2!d!",
                                     {rsOid, rsOidSrc});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "Duplidate", rc);
  return -1;
}

int16_t CDOstrelObjectPatternFilter::Retrieve(int32_t rsOid, uint64_t& rows) {
  rows = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  bool canceled = false;
  int16_t rc = Execute(SelectID, nullptr, canceled);
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    ostreltable::ReportRetrieveError(GetSQLTableName(), " rows\n\nrs_oid: " + std::to_string(rsOid), rc);
    return rc;
  }
  return FetchAllAdd(rows, canceled);
}
