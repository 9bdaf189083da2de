/*
 * Builds the statements for ostrel_data_source, finds its rows by number or by identifying values,
 * and records a root result set. Values go into a row first, then a statement id is executed;
 * SetStmtAttr writes the text for that id, in some cases from which of the row's values are NULL.
 * AddRow and the lookup by values both fill their row through SetIdentifying, so a data source is
 * searched for in the same form in which it was stored.
 */
#include "tlymrdo/tables/ostreldatasource.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <sstream>
#include <string>

const char* const CDOstrelDataSource::szCN_ds_oid = "ds_oid";
const char* const CDOstrelDataSource::szCN_dbms_name = "dbms_name";
const char* const CDOstrelDataSource::szCN_server_name = "server_name";
const char* const CDOstrelDataSource::szCN_cluster_id = "cluster_id";
const char* const CDOstrelDataSource::szCN_database_name = "database_name";
const char* const CDOstrelDataSource::szCN_logid = "logid";
const char* const CDOstrelDataSource::szCN_owner_oid = "owner_oid";
const char* const CDOstrelDataSource::szCN_root_rs_oid = "root_rs_oid";
const char* const CDOstrelDataSource::szCN_readonly_ind = "readonly_ind";

namespace {

// "<column> is NULL" for a NULL value, else "<column> =:<column>"; a missing
// value identifies a data source as much as a given one.
void Term(std::string& sql, const char* column, SQLLEN ind) {
  // SQL never finds "x = NULL" true, so the test is chosen from the indicator, not from the
  // buffer. A NULL logid gives "logid is NULL", a given one "logid =:logid". The marker carries
  // the column's own name, the one its parameter is defined with in the constructor.
  sql += column;
  if (ind == SQL_NULL_DATA)
    sql += " is NULL";
  else
    sql += std::string(" =:") + column;
}

// The identifying terms up to logid, each followed by " and ".
std::string IdentifyingTerms(const CDOstrelDataSource::tagBUF& r) {
  // The product name too is matched NULL with NULL: compared with "=" a
  // missing name would never find its row and every connect would add one.
  std::string sql;
  Term(sql, CDOstrelDataSource::szCN_dbms_name, r.ind_dbms_name);
  sql += " and ";
  Term(sql, CDOstrelDataSource::szCN_server_name, r.ind_server_name);
  sql += " and ";
  Term(sql, CDOstrelDataSource::szCN_cluster_id, r.ind_cluster_id);
  sql += " and ";
  Term(sql, CDOstrelDataSource::szCN_database_name, r.ind_database_name);
  sql += " and ";
  Term(sql, CDOstrelDataSource::szCN_logid, r.ind_logid);
  sql += " and ";
  // The text ends in " and ", so a caller has to append at least one more condition; each one here
  // goes on with owner_oid.
  return sql;
}

}  // namespace

CDOstrelDataSource::CDOstrelDataSource(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaDsOid, &m_parmDsOid, szCN_ds_oid, &tagBUF::ind_ds_oid, &tagBUF::ds_oid);
  DefineColumn<K::VarChar>(m_bcaDbmsName, &m_parmDbmsName, szCN_dbms_name, &tagBUF::ind_dbms_name, &tagBUF::dbms_name);
  DefineColumn<K::VarChar>(m_bcaServerName, &m_parmServerName, szCN_server_name, &tagBUF::ind_server_name,
                           &tagBUF::server_name);
  DefineColumn<K::VarChar>(m_bcaClusterID, &m_parmClusterID, szCN_cluster_id, &tagBUF::ind_cluster_id,
                           &tagBUF::cluster_id);
  DefineColumn<K::VarChar>(m_bcaDatabaseName, &m_parmDatabaseName, szCN_database_name, &tagBUF::ind_database_name,
                           &tagBUF::database_name);
  DefineColumn<K::VarChar>(m_bcaLogid, &m_parmLogid, szCN_logid, &tagBUF::ind_logid, &tagBUF::logid);
  DefineColumn<K::Integer>(m_bcaOwnerOid, &m_parmOwnerOid, szCN_owner_oid, &tagBUF::ind_owner_oid,
                           &tagBUF::owner_oid);
  DefineColumn<K::Integer>(m_bcaRootRsOid, &m_parmRootRsOid, szCN_root_rs_oid, &tagBUF::ind_root_rs_oid,
                           &tagBUF::root_rs_oid);
  DefineColumn<K::SmallInt>(m_bcaReadonlyInd, &m_parmReadonlyInd, szCN_readonly_ind, &tagBUF::ind_readonly_ind,
                            &tagBUF::readonly_ind);
  FinishColumns();
  SetServerInitStmtID(InsertID, NowAndUserID);
  // Their texts are written from the NULL states of the row of each execution.
  SetRebuild(SelectByAttrID, true);
  // A text kept from an earlier call could test for the wrong thing: after a lookup without a
  // login it holds "logid is NULL", while the next one, with a login, needs "logid =:logid".
  SetRebuild(SelectByAttrNoOwnerID, true);
  SetRebuild(IdentityID, true);
}

void CDOstrelDataSource::IdentifyRow(std::ostream& os, const tagBUF* row, int id) {
  // A row to be inserted has no number yet and the lookups by value do not set one, so these are
  // described by their identifying values. The last test does the same for any other row whose
  // number is NULL.
  if (id == SelectByAttrID || id == SelectByAttrNoOwnerID || id == InsertID || row->ind_ds_oid == SQL_NULL_DATA) {
    IdentifyCol(os, "\nDBMS Name: ", row->ind_dbms_name, row->dbms_name);
    IdentifyCol(os, "\nServer Name: ", row->ind_server_name, row->server_name);
    IdentifyCol(os, "\nCluster id: ", row->ind_cluster_id, row->cluster_id);
    IdentifyCol(os, "\nDatabase: ", row->ind_database_name, row->database_name);
    IdentifyCol(os, "\nLogID: ", row->ind_logid, row->logid);
    IdentifyCol(os, "\nOwner oid: ", row->ind_owner_oid, row->owner_oid);
    return;
  }
  IdentifyCol(os, "\nds_oid: ", row->ind_ds_oid, row->ds_oid);
}

int16_t CDOstrelDataSource::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  // The NULL states must come from the row being executed; without one the bind row serves, which
  // is where the Retrieve methods put their values.
  const tagBUF& r = row ? *row : *GetBindRow();
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_data_source where ds_oid = :ds_oid");
    case SelectByAttrID:
    case SelectByAttrNoOwnerID: {
      // Unlike the five terms before it, the owner condition follows from the statement id and not
      // from the indicator.
      std::string sql = "from ostrel_data_source where " + IdentifyingTerms(r) + "owner_oid " +
                        (id == SelectByAttrID ? " = :owner_oid " : " is NULL ");
      return BuildSelectAll(stmt, sql.c_str());
    }
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID: {
      if (BuildNativeIdentity(stmt, m_bcaDsOid)) return 0;
      // Without a native query the row is found again by every value inserted.
      std::string sql = "from ostrel_data_source where " + IdentifyingTerms(r);
      Term(sql, szCN_owner_oid, r.ind_owner_oid);
      // readonly_ind needs no NULL form, since AddRow stores 1 or 0. The timestamps and the user
      // help to tell this insert from other rows with the same identifying values; root_rs_oid
      // takes no part.
      sql += " and readonly_ind = :readonly_ind and ctrl_ins_dtm = :ctrl_ins_dtm and ctrl_upd_dtm = :ctrl_upd_dtm and "
             "ctrl_usr_id = :ctrl_usr_id ";
      stmt.AddResultSetCol(nullptr, m_bcaDsOid);
      if (int16_t rc = FinishSelect(stmt, sql.c_str()); QVSqlFailed(rc)) return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    }
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmDbmsName, &m_parmServerName, &m_parmClusterID, &m_parmDatabaseName, &m_parmLogid,
                          &m_parmOwnerOid, &m_parmRootRsOid, &m_parmReadonlyInd},
                         OstrelAudit::Row);
    case UpdateRootRsOidID:
      // The null test lets the first root stand: if ds_oid 12 already has root 40, an update to 41
      // matches no row and 40 stays.
      return BuildUpdate(stmt, {&m_parmRootRsOid}, "where ds_oid = :ds_oid and root_rs_oid is null");
    default:
      return 0;
  }
}

void CDOstrelDataSource::GetDecoratedServerName(std::ostream& os, const char* server, long port,
                                                const char* clusterID) const {
  if (!server || !*server) return;
  os << server;
  // Server "db1" with port 5000 and no cluster gives "db1:5000"; with cluster "c1", or with port
  // 0, it stays "db1". The result is stored and compared as server_name, so a change of this form
  // would keep lookups from finding rows already written.
  if (port > 0 && (!clusterID || !*clusterID)) os << ':' << port;
}

void CDOstrelDataSource::SetIdentifying(tagBUF* row, const char* dbmsName, const char* server, long port,
                                        const char* clusterID, const char* databaseName, const char* logid,
                                        long ownerOid) {
  // Server and port share one column, so two ports of one server count as two data sources unless
  // a cluster id is given.
  std::ostringstream decorated;
  GetDecoratedServerName(decorated, server, port, clusterID);
  SetCol(row->ind_dbms_name, row->dbms_name, dbmsName);
  SetCol(row->ind_server_name, row->server_name, decorated.str().c_str());
  SetCol(row->ind_cluster_id, row->cluster_id, clusterID);
  SetCol(row->ind_database_name, row->database_name, databaseName);
  SetCol(row->ind_logid, row->logid, logid);
  SetCol(row->ind_owner_oid, row->owner_oid, static_cast<int32_t>(ownerOid));
}

CDOstrelDataSource::tagBUF* CDOstrelDataSource::AddRow(const char* dbmsName, const char* server, long port,
                                                       const char* clusterID, const char* databaseName,
                                                       const char* logid, long ownerOid, bool readonly) {
  tagBUF* r = AddRow();
  if (!r) return nullptr;
  // ds_oid and root_rs_oid are not filled here: the number is learned through the identity
  // statement, the root is set later by UpdateRootRsOid.
  SetIdentifying(r, dbmsName, server, port, clusterID, databaseName, logid, ownerOid);
  SetCol(r->ind_readonly_ind, r->readonly_ind, static_cast<int16_t>(readonly ? 1 : 0));
  return r;
}

int16_t CDOstrelDataSource::Retrieve(long dsOid, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_ds_oid, b->ds_oid, static_cast<int32_t>(dsOid));
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled, [dsOid] { return " rows for ds_oid " + std::to_string(dsOid); });
}

int16_t CDOstrelDataSource::Retrieve(const char* dbmsName, const char* server, long port, const char* clusterID,
                                     const char* databaseName, const char* logid, long ownerOid, uint64_t& count,
                                     bool& canceled) {
  ResetRows(false);
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetIdentifying(b, dbmsName, server, port, clusterID, databaseName, logid, ownerOid);
  return RetrieveByAttr(SelectByAttrID, count, canceled);
}

int16_t CDOstrelDataSource::RetrieveByAttr(int id, uint64_t& count, bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  count = 0;
  canceled = false;
  // The caller has already put the identifying values into the bind row, and they must outlive
  // this reset: the SQL text, the parameters and the error message below are all made from them.
  ResetRows(false);
  int16_t rc = Execute(id, b, canceled);
  // A cancel is passed on before the failure test, so it sets no error message here.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows(false);
    std::string text = std::string("Error retrieving from ") + GetSQLTableName() + "\n" + Identify(b, id);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "RetrieveByAttr", rc);
    return rc;
  }
  return FetchAll(count, canceled, 0, nullptr);
}

int16_t CDOstrelDataSource::UpdateRootRsOid(long dsOid, long rootRsOid) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  ostreltable::SetKeyCol(b->ind_ds_oid, b->ds_oid, dsOid);
  ostreltable::SetKeyCol(b->ind_root_rs_oid, b->root_rs_oid, rootRsOid);
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, b, UpdateRootRsOidID, 0x2);
  if (QVSqlFailed(rc)) CQVMsg::Get().Log(LOGTYPE::ERR, "Failed to update data source root folder resultset number");
  return rc;
}
