#include "tlymrdo/tables/ostrelscript.h"

#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/ostrellongtext.h"

const char* const CDOstrelScript::szCN_script_oid = "script_oid";
const char* const CDOstrelScript::szCN_script_name = "script_name";
const char* const CDOstrelScript::szCN_ds_oid = "ds_oid";
const char* const CDOstrelScript::szCN_rs_oid = "rs_oid";
const char* const CDOstrelScript::szCN_script_type_cd = "script_type_cd";
const char* const CDOstrelScript::szCN_stmtsep_cd = "stmtsep_cd";
const char* const CDOstrelScript::szCN_script_text = "script_text";

CDOstrelScript::CDOstrelScript(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaScriptOid, &m_parmScriptOid, szCN_script_oid, &tagBUF::ind_script_oid,
                           &tagBUF::script_oid);
  DefineColumn<K::VarChar>(m_bcaScriptName, &m_parmScriptName, szCN_script_name, &tagBUF::ind_script_name,
                           &tagBUF::script_name);
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Char>(m_bcaScriptTypeCd, &m_parmScriptTypeCd, szCN_script_type_cd, &tagBUF::ind_script_type_cd,
                        &tagBUF::script_type_cd);
  DefineColumn<K::Char>(m_bcaStmtSepCd, &m_parmStmtSepCd, szCN_stmtsep_cd, &tagBUF::ind_stmtsep_cd,
                        &tagBUF::stmtsep_cd);
  DefineColumn<K::LongText>(m_bcaScriptText, &m_parmScriptText, szCN_script_text, &tagBUF::ind_script_text,
                            &tagBUF::script_text);
  FinishColumns();
  SetServerInitStmtID(InsertID, NowAndUserID);
  // The move's target is part of its text; the count column is bound afresh.
  SetRebuild(MoveRsOidID, true);
  SetRebuild(UseCountID, true);
  if (tr) SetTransObject(tr);
}

void CDOstrelScript::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nscript_oid: ", row->ind_script_oid, row->script_oid);
}

int16_t CDOstrelScript::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere = "where script_oid = :script_oid ";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_script where rs_oid = :rs_oid ");
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmScriptName, &m_parmDsOid, &m_parmRsOid, &m_parmScriptTypeCd, &m_parmStmtSepCd,
                          &m_parmScriptText},
                         OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      return BuildIdentity(stmt, m_bcaScriptOid, {szCN_script_name, szCN_ds_oid, szCN_script_type_cd});
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmScriptName, &m_parmScriptText}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, "where script_oid = :script_oid");
    case DeleteByRsOidID:
      return BuildDelete(stmt, "where rs_oid = :rs_oid");
    case UpdateNameID:
      return BuildUpdate(stmt, {&m_parmScriptName}, kWhere);
    case UpdateStmtSepID:
      return BuildUpdate(stmt, {&m_parmStmtSepCd}, kWhere);
    case UpdateTextID:
      return BuildUpdate(stmt, {&m_parmScriptText}, kWhere);
    case MoveRsOidID: {
      // Only a number of our own goes into the text; the rows to move are bound.
      std::string sql = std::string("update ") + GetSQLTableName() + " set rs_oid = " + std::to_string(m_nNewRsOid) +
                        " where " + "rs_oid = :rs_oid";
      int16_t rc = stmt.SetSQL(sql.c_str(), STMTTYPE::UPDATE);
      if (QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case UseCountID:
      AddRowCountResultsetCol(stmt);
      return stmt.SetSQL(
          "select count(*) from ostrel_resultset_xref where sync_item_post_script_oid = :script_oid or "
          "sync_item_pre_script_oid = :script_oid",
          STMTTYPE::NONE);
    default:
      return 0;
  }
}

int16_t CDOstrelScript::RetrieveByRsOid(int32_t rsOid, uint64_t& rows) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  bool canceled = false;
  // The message names no table: its text is given whole.
  return RetrieveRowsText(
      SelectID, rows, canceled, [rsOid] { return "Error retrieving script rows for rs_oid: " + std::to_string(rsOid); },
      "RetrieveByRsOid");
}

int16_t CDOstrelScript::DeleteScript(uint64_t rowID) { return DeleteHeldRow(rowID, DeleteID); }

uint64_t CDOstrelScript::GetRowIDFromScriptOid(int32_t scriptOid) const {
  return FindRowID(&tagBUF::ind_script_oid, &tagBUF::script_oid, scriptOid);
}

uint64_t CDOstrelScript::GetUseCount(int32_t scriptOid) {
  tagBUF* b = GetBindRow();
  if (!b) return ~uint64_t{0};
  SetCol(b->ind_script_oid, b->script_oid, scriptOid);
  int16_t rc = Execute(UseCountID);
  if (QVSqlFailed(rc)) {
    std::string text = "Error retrieving script use count for script_oid " + std::to_string(scriptOid);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "GetUseCount", rc);
    return ~uint64_t{0};
  }
  if (QVSqlFailed(FetchCount())) return ~uint64_t{0};
  return GetRowCountValue();
}

int16_t CDOstrelScript::UpdateRsOid(int32_t rsOid, int32_t newRsOid, int64_t& rows) {
  rows = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  if (rsOid < 0)
    SetColNull(b->ind_rs_oid, b->rs_oid);
  else
    SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  m_nNewRsOid = newRsOid;
  SetModified(b, true);
  return UpdateRow(rows, b, MoveRsOidID, 0);
}

int16_t CDOstrelScript::UpdateScript(const char* name, const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_script_text, r->script_text, text, UpdateID, "UpdateScript"))
    return -1;
  // The name changes only once the text has its buffer.
  SetCol(r->ind_script_name, r->script_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateID, 0);
}

int16_t CDOstrelScript::UpdateScriptName(const char* name, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  SetCol(r->ind_script_name, r->script_name, name);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateNameID, 0);
}

int16_t CDOstrelScript::UpdateScriptText(const char* text, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  if (!ostreltable::SetLongText(*this, r, r->ind_script_text, r->script_text, text, UpdateTextID,
                                "UpdateScriptText"))
    return -1;
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateTextID, 0);
}

int16_t CDOstrelScript::UpdateStmtSepCD(const char* code, uint64_t rowID) {
  tagBUF* r = GetRowFromID(rowID);
  if (!r) return -1;
  SetCol(r->ind_stmtsep_cd, r->stmtsep_cd, code);
  int64_t affected = 0;
  return UpdateRow(affected, r, UpdateStmtSepID, 0);
}
