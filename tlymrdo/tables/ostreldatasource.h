// ostrel_data_source: a number (ds_oid) for every data source the repository
// has met, identified by product, server, cluster, database, login and the
// repository user who owns it. A missing value (NULL) identifies as much as a
// given one: the lookups match NULL with NULL.
#pragma once

#include <ostream>

#include "tlymrdo/base/ostrelkey.h"
#include "tlymrdo/base/ostreltable.h"

class TDOstrelDataSource {
 public:
  struct tagOstrelDataSource {
    tagRowCtrl ctrl;
    SQLLEN ind_ds_oid;
    int32_t ds_oid;
    SQLLEN ind_dbms_name;
    char dbms_name[257];
    SQLLEN ind_server_name;
    char server_name[257];
    SQLLEN ind_cluster_id;
    char cluster_id[257];
    SQLLEN ind_database_name;
    char database_name[521];
    SQLLEN ind_logid;
    char logid[257];
    SQLLEN ind_owner_oid;
    int32_t owner_oid;
    SQLLEN ind_root_rs_oid;
    int32_t root_rs_oid;
    SQLLEN ind_readonly_ind;
    int16_t readonly_ind;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelDataSource;

  // Rows are neither updated nor deleted by status: 7 and 9 build nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    SelectByAttrID = 2,
    SelectByAttrNoOwnerID = 3,
    NowAndUserID = 4,
    IdentityID = 5,
    InsertID = 6,
    UpdateID = 7,
    UpdateRootRsOidID = 8,
    DeleteID = 9,
    STMT_COUNT = 10,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelDataSource : public TDOstrelDataSource, public CDOstrelTable<TDOstrelDataSource> {
 public:
  static const char* const szCN_ds_oid;
  static const char* const szCN_dbms_name;
  static const char* const szCN_server_name;
  static const char* const szCN_cluster_id;
  static const char* const szCN_database_name;
  static const char* const szCN_logid;
  static const char* const szCN_owner_oid;
  static const char* const szCN_root_rs_oid;
  static const char* const szCN_readonly_ind;

  explicit CDOstrelDataSource(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_data_source"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int GetIdentityStmtID() override { return IdentityID; }

  using CDOstrelTable::AddRow;
  // A new row for a data source met for the first time, to be written with
  // UpdateRow and the insert (6).
  tagBUF* AddRow(const char* dbmsName, const char* server, long port, const char* clusterID,
                 const char* databaseName, const char* logid, long ownerOid, bool readonly);
  // The row of one number: 100 when there is none.
  int16_t Retrieve(long dsOid, uint64_t& count);
  // The rows of a data source by its identifying values.
  int16_t Retrieve(const char* dbmsName, const char* server, long port, const char* clusterID,
                   const char* databaseName, const char* logid, long ownerOid, uint64_t& count, bool& canceled);
  // Records the root folder result set of a data source that has none yet;
  // exactly one row must change.
  int16_t UpdateRootRsOid(long dsOid, long rootRsOid);

 protected:
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  int16_t RetrieveByAttr(int id, uint64_t& count, bool& canceled);
  // The server, with ":" and the port when there is a port and no cluster.
  void GetDecoratedServerName(std::ostream& os, const char* server, long port, const char* clusterID) const;

 public:
  tagBoundColAttr m_bcaDsOid, m_bcaDbmsName, m_bcaServerName, m_bcaClusterID, m_bcaDatabaseName, m_bcaLogid,
      m_bcaOwnerOid, m_bcaRootRsOid, m_bcaReadonlyInd;
  NAMEDPARMATTR m_parmDsOid, m_parmDbmsName, m_parmServerName, m_parmClusterID, m_parmDatabaseName, m_parmLogid,
      m_parmOwnerOid, m_parmRootRsOid, m_parmReadonlyInd;

 private:
  // The six identifying values into a row, as AddRow writes them.
  void SetIdentifying(tagBUF* row, const char* dbmsName, const char* server, long port, const char* clusterID,
                      const char* databaseName, const char* logid, long ownerOid);
};
