// The level of the repository's schema: ostrel_repository holds it in the one
// row of the current repository (rep_type_cd "CUR"), and
// ostrel_replevel_xref lists which newer repository levels an application
// level may use (filled by the repository scripts, only read here).
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelRepository {
 public:
  struct tagOstrelRepository {
    tagRowCtrl ctrl;
    SQLLEN ind_rep_type_cd;
    char rep_type_cd[9];
    SQLLEN ind_replevel;
    int16_t replevel;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelRepository;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelRepository : public TDOstrelRepository, public CDOstrelTable<TDOstrelRepository> {
 public:
  static const char* const szCN_rep_type_cd;
  static const char* const szCN_replevel;

  explicit CDOstrelRepository(CQVTr* tr);

  const char* GetSQLTableName() override { return "ostrel_repository"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The rows of a repository type: 100 when there is none.
  int16_t Retrieve(const char* repTypeCD, uint64_t& count);
  // Writes the level into the single current-repository row, inserting it
  // when missing and deleting extra ones first; a negative level is stored as
  // NULL. 0 on success, -1 on failure; the caller ends the transaction.
  int32_t SetRepositoryLevel(int16_t level);

  tagBoundColAttr m_bcaRepTypeCd, m_bcaReplevel;
  NAMEDPARMATTR m_parmRepTypeCd, m_parmReplevel;
};

class TDOstrelRepLevelXRef {
 public:
  struct tagOstrelRepLevelXRef {
    tagRowCtrl ctrl;
    SQLLEN ind_app_replevel;
    int16_t app_replevel;
    SQLLEN ind_replevel;
    int16_t replevel;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelRepLevelXRef;

  // Only the select is built: the table is written by the repository scripts.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelRepLevelXRef : public TDOstrelRepLevelXRef, public CDOstrelTable<TDOstrelRepLevelXRef> {
 public:
  static const char* const szCN_app_replevel;
  static const char* const szCN_replevel;

  CDOstrelRepLevelXRef();

  const char* GetSQLTableName() override { return "ostrel_replevel_xref"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The row allowing application level appLevel to use repository level
  // repLevel: 100 when there is none (the levels are incompatible).
  int16_t Retrieve(int16_t appLevel, int16_t repLevel, uint64_t& count);

  tagBoundColAttr m_bcaAppReplevel, m_bcaReplevel;
  NAMEDPARMATTR m_parmAppReplevel, m_parmReplevel;
};
