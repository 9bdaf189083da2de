// ostrel_run_log_msg: the message behind a MSG item of a run log (run_log_oid
// of ostrel_run_log): its kind, caption, message-box style and result code.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelRunLogMsg {
 public:
  struct tagOstrelRunMsg {
    tagRowCtrl ctrl;
    SQLLEN ind_run_log_oid;
    int32_t run_log_oid;
    SQLLEN ind_msg_type_cd;
    char msg_type_cd[9];
    SQLLEN ind_msg_caption;
    char msg_caption[513];
    SQLLEN ind_utype;
    int32_t utype;
    SQLLEN ind_return_code;
    int32_t return_code;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelRunMsg;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    DeleteID = 3,
    UpdateID = 4,  // builds nothing: detail rows are never changed
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelRunLogMsg : public TDOstrelRunLogMsg, public CDOstrelTable<TDOstrelRunLogMsg> {
 public:
  static const char* const szCN_run_log_oid;
  static const char* const szCN_msg_type_cd;
  static const char* const szCN_msg_caption;
  static const char* const szCN_utype;
  static const char* const szCN_return_code;

  CDOstrelRunLogMsg();

  const char* GetSQLTableName() override { return "ostrel_run_log_msg"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  tagBoundColAttr m_bcaRunLogOid, m_bcaMsgTypeCd, m_bcaMsgCaption, m_bcaUtype, m_bcaReturnCode;
  NAMEDPARMATTR m_parmRunLogOid, m_parmMsgTypeCd, m_parmMsgCaption, m_parmUtype, m_parmReturnCode;
};
