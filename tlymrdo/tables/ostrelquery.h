// ostrel_query: the user queries of a data source. A query is a result set of
// its own (rs_oid) whose rows come from its text; the data-source list holds
// all queries of its source, renames and edits them, and asks how many
// workspace nodes use one before it is deleted.
#pragma once

#include "tlymrdo/base/ostrelownparm.h"
#include "tlymrdo/base/ostreltable.h"

class TDOstrelQuery {
 public:
  struct tagOstrelQuery {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_usr_oid;
    int32_t usr_oid;
    SQLLEN ind_query_name;
    char query_name[121];
    SQLLEN ind_query_text;
    char* query_text;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelQuery;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    DeleteByRsOidID = 5,
    UpdateNameID = 6,
    UpdateTextID = 7,
    UseCountID = 8,
    STMT_COUNT = 9,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelQuery : public TDOstrelQuery, public CDOstrelTable<TDOstrelQuery> {
 public:
  static const char* const szCN_rs_oid;
  static const char* const szCN_ds_oid;
  static const char* const szCN_usr_oid;
  static const char* const szCN_query_name;
  static const char* const szCN_query_text;

  CDOstrelQuery();

  const char* GetSQLTableName() override { return "ostrel_query"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Every query of a data source.
  int16_t Retrieve(int32_t dsOid, uint64_t& rows);
  // Deletes the query's row: 0 once done, 100 when there was none.
  int16_t Delete(int32_t rsOid);
  const tagOstrelQuery* GetQueryRow(int32_t rsOid) const;
  // The row id of the query's held row; qvdo::None when none is held.
  uint64_t GetRowIDFromRsOid(int32_t rsOid) const;
  // How many distinct workspace nodes use the query on either side; all ones on failure.
  uint64_t GetQueryUseCount(int32_t rsOid);

  // Change the held row with that row id and write it.
  int16_t UpdateQuery(const char* name, const char* text, uint64_t rowID);
  // Renaming to the name held changes and writes nothing.
  int16_t UpdateQueryName(const char* name, uint64_t rowID);
  int16_t UpdateQueryText(const char* text, uint64_t rowID);

  tagBoundColAttr m_bcaRsOid, m_bcaDsOid, m_bcaUsrOid, m_bcaQueryName, m_bcaQueryText;
  NAMEDPARMATTR m_parmRsOid, m_parmDsOid, m_parmUsrOid, m_parmQueryName, m_parmQueryText;
  ostreltable::OwnInt m_rsOid;

 private:
  uint64_t FindRsOid(int32_t rsOid) const;
};
