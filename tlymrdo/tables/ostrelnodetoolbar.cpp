#include "tlymrdo/tables/ostrelnodetoolbar.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <sstream>
#include <string>

const char* const CDOstrelNodeToolbar::szCN_node_no = "node_no";
const char* const CDOstrelNodeToolbar::szCN_sync_cd = "sync_cd";
const char* const CDOstrelNodeToolbar::szCN_toolbar_cd = "toolbar_cd";

CDOstrelNodeToolbar::CDOstrelNodeToolbar(CQVTr* tr) : CDOstrelTable<TDOstrelNodeToolbar>(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::Char>(m_bcaToolbarCd, &m_parmToolbarCd, szCN_toolbar_cd, &tagBUF::ind_toolbar_cd,
                        &tagBUF::toolbar_cd);
  FinishColumns();
}

void CDOstrelNodeToolbar::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, ", node_no: ", row->ind_node_no, row->node_no);
  IdentifyCol(os, ", sync_cd: ", row->ind_sync_cd, row->sync_cd);
  IdentifyCol(os, ", toolbar_cd: ", row->ind_toolbar_cd, row->toolbar_cd);
}

int16_t CDOstrelNodeToolbar::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      // Every offered toolbar, with the node's row where it has one.
      stmt.AddResultSetCol("osnt", m_bcaNodeNo);
      stmt.AddResultSetCol("osst", m_bcaSyncCd);
      stmt.AddResultSetCol("osst", m_bcaToolbarCd);
      stmt.AddResultSetCol("osnt", m_bcaCtrlInsDtm);
      stmt.AddResultSetCol("osnt", m_bcaCtrlUpdDtm);
      stmt.AddResultSetCol("osnt", m_bcaCtrlUsrId);
      return FinishSelect(stmt,
                          "from { oj ostrel_syncid_toolbar osst LEFT OUTER JOIN ostrel_node_toolbar osnt ON "
                          "osst.sync_cd = osnt.sync_cd and osst.toolbar_cd = osnt.toolbar_cd and "
                          "osnt.node_no = :node_no }, ostrel_toolbar ost where osst.sync_cd = :sync_cd and "
                          "osst.toolbar_cd = ost.toolbar_cd order by ost.sort_seq");
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmSyncCd, &m_parmToolbarCd}, OstrelAudit::Server);
    case DeleteID:
      return BuildDelete(stmt, "where node_no = :node_no and sync_cd = :sync_cd and toolbar_cd = :toolbar_cd");
    case DeleteNodeID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case DeleteNodeSyncID:
      return BuildDelete(stmt, "where node_no = :node_no and sync_cd = :sync_cd");
    default:
      return 0;
  }
}

int16_t CDOstrelNodeToolbar::Retrieve(int32_t node, const char* sync, uint64_t& count) {
  count = 0;
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  if (node < 0)
    SetColNull(b->ind_node_no, b->node_no);
  else
    SetCol(b->ind_node_no, b->node_no, node);
  SetCol(b->ind_sync_cd, b->sync_cd, sync);
  bool canceled = false;
  std::string code = sync ? sync : "";
  return RetrieveRows(SelectID, count, canceled,
                      [&] { return " node_no: " + std::to_string(node) + ", sync_cd : " + code; });
}

int16_t CDOstrelNodeToolbar::Insert(int32_t node, const char* sync, const char* toolbar) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, node);
  SetCol(b->ind_sync_cd, b->sync_cd, sync);
  SetCol(b->ind_toolbar_cd, b->toolbar_cd, toolbar);
  int16_t rc = ExecuteBindRow(InsertID);
  if (QVSqlFailed(rc)) {
    std::ostringstream os;
    os << "Error inserting into " << GetSQLTableName() << " for node_no " << node << ", sync_cd '"
       << (sync ? sync : "") << "'" << ", toolbar_cd '" << (toolbar ? toolbar : "") << "'";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "SQL Error", 0, "Insert", rc);
  }
  return rc;
}

int16_t CDOstrelNodeToolbar::Delete(int32_t node) { return DeleteBy(DeleteNodeID, node, nullptr, nullptr); }

int16_t CDOstrelNodeToolbar::Delete(int32_t node, const char* sync) {
  return DeleteBy(DeleteNodeSyncID, node, sync, nullptr);
}

int16_t CDOstrelNodeToolbar::Delete(int32_t node, const char* sync, const char* toolbar) {
  return DeleteBy(DeleteID, node, sync, toolbar);
}

int16_t CDOstrelNodeToolbar::DeleteBy(int id, int32_t node, const char* sync, const char* toolbar) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_node_no, b->node_no, node);
  if (id != DeleteNodeID) SetCol(b->ind_sync_cd, b->sync_cd, sync);
  if (id == DeleteID) SetCol(b->ind_toolbar_cd, b->toolbar_cd, toolbar);
  int16_t rc = ExecuteBindRow(id);
  if (QVSqlOk(rc) || rc == SQL_NO_DATA) return rc;
  std::ostringstream os;
  os << "Error deleting from " << GetSQLTableName() << " for node_no " << node;
  if (id != DeleteNodeID) os << ", sync_cd '" << (sync ? sync : "") << "'";
  if (id == DeleteID) os << ", toolbar_cd '" << (toolbar ? toolbar : "") << "'";
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "SQL Error", 0, "Delete", rc);
  return rc;
}

int32_t CDOstrelNodeToolbar::DeleteNodes(const std::vector<int32_t>& nodes) {
  return DeleteByKeys(DeleteNodeID, &tagBUF::ind_node_no, &tagBUF::node_no, nodes);
}
