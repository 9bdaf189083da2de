// ostrel_script: named SQL scripts of a result set and a data source, each
// with a kind code, a statement-separator code and its text. Workspace nodes
// add and edit them; result-set pairs use them as pre and post scripts of a
// synchronisation; an upgrade step moves a result set's scripts to another.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelScript {
 public:
  struct tagOstrelScript {
    tagRowCtrl ctrl;
    SQLLEN ind_script_oid;
    int32_t script_oid;
    SQLLEN ind_script_name;
    char script_name[257];
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_script_type_cd;
    char script_type_cd[9];
    SQLLEN ind_stmtsep_cd;
    char stmtsep_cd[9];
    SQLLEN ind_script_text;
    char* script_text;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelScript;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    NowAndUserID = 3,
    IdentityID = 4,
    UpdateID = 5,
    DeleteID = 6,
    DeleteByRsOidID = 7,
    UpdateNameID = 8,
    UpdateStmtSepID = 9,
    UpdateTextID = 10,
    MoveRsOidID = 11,
    UseCountID = 12,
    STMT_COUNT = 13,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelScript : public TDOstrelScript, public CDOstrelTable<TDOstrelScript> {
 public:
  static const char* const szCN_script_oid;
  static const char* const szCN_script_name;
  static const char* const szCN_ds_oid;
  static const char* const szCN_rs_oid;
  static const char* const szCN_script_type_cd;
  static const char* const szCN_stmtsep_cd;
  static const char* const szCN_script_text;

  explicit CDOstrelScript(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_script"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  int GetIdentityStmtID() override { return IdentityID; }

  int16_t RetrieveByRsOid(int32_t rsOid, uint64_t& rows);
  // Deletes the held row's script; the row goes once the delete succeeded.
  int16_t DeleteScript(uint64_t rowID);
  // The row id of the script's held row; qvdo::None when none is held.
  uint64_t GetRowIDFromScriptOid(int32_t scriptOid) const;
  // How many result-set pairs use the script before or after a synchronisation; all ones on failure.
  uint64_t GetUseCount(int32_t scriptOid);
  // Moves every script of rsOid to newRsOid.
  int16_t UpdateRsOid(int32_t rsOid, int32_t newRsOid, int64_t& rows);

  int16_t UpdateScript(const char* name, const char* text, uint64_t rowID);
  // Always writes, also when the name is the one held.
  int16_t UpdateScriptName(const char* name, uint64_t rowID);
  int16_t UpdateScriptText(const char* text, uint64_t rowID);
  int16_t UpdateStmtSepCD(const char* code, uint64_t rowID);

  tagBoundColAttr m_bcaScriptOid, m_bcaScriptName, m_bcaDsOid, m_bcaRsOid, m_bcaScriptTypeCd, m_bcaStmtSepCd,
      m_bcaScriptText;
  NAMEDPARMATTR m_parmScriptOid, m_parmScriptName, m_parmDsOid, m_parmRsOid, m_parmScriptTypeCd, m_parmStmtSepCd,
      m_parmScriptText;
  // The target of a move, written into the move's text as a number.
  int32_t m_nNewRsOid = 0;
};
