/*
 * Loads a comparison document's row from ostrel_ds_cmp and stores which item and which node are
 * selected in it. The selection methods work on row 0, so a row must be there before they are
 * called. Each one compares the request with the buffer, copies the row, changes the selection
 * fields and passes both to WriteSelection, which runs the update through UpdateUsing and puts the
 * old selection back if that fails. They return 1 when nothing had to change, 0 when the row was
 * stored and -1 on failure.
 */
#include "tlymrdo/tables/ostreldscmp.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <cstring>
#include <sstream>

const char* const CDOstrelDsCmp::szCN_cmp_oid = "cmp_oid";
const char* const CDOstrelDsCmp::szCN_root_node_no = "root_node_no";
const char* const CDOstrelDsCmp::szCN_home_bookmark_no = "home_bookmark_no";
const char* const CDOstrelDsCmp::szCN_sel_item_no = "sel_item_no";
const char* const CDOstrelDsCmp::szCN_sel_node_no = "sel_node_no";
const char* const CDOstrelDsCmp::szCN_sel_parent_node_no = "sel_parent_node_no";
const char* const CDOstrelDsCmp::szCN_sel_top_node_name = "sel_top_node_name";

namespace {
const char* const kWhereDsCmpKey = "where cmp_oid = :cmp_oid ";
}

CDOstrelDsCmp::CDOstrelDsCmp() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaCmpOid, &m_parmCmpOid, szCN_cmp_oid, &tagBUF::ind_cmp_oid, &tagBUF::cmp_oid);
  DefineColumn<K::Integer>(m_bcaRootNodeNo, &m_parmRootNodeNo, szCN_root_node_no, &tagBUF::ind_root_node_no,
                           &tagBUF::root_node_no);
  DefineColumn<K::Integer>(m_bcaHomeBookmarkNo, &m_parmHomeBookmarkNo, szCN_home_bookmark_no,
                           &tagBUF::ind_home_bookmark_no, &tagBUF::home_bookmark_no);
  DefineColumn<K::SmallInt>(m_bcaSelItemNo, &m_parmSelItemNo, szCN_sel_item_no, &tagBUF::ind_sel_item_no,
                            &tagBUF::sel_item_no);
  DefineColumn<K::Integer>(m_bcaSelNodeNo, &m_parmSelNodeNo, szCN_sel_node_no, &tagBUF::ind_sel_node_no,
                           &tagBUF::sel_node_no);
  DefineColumn<K::Integer>(m_bcaSelParentNodeNo, &m_parmSelParentNodeNo, szCN_sel_parent_node_no,
                           &tagBUF::ind_sel_parent_node_no, &tagBUF::sel_parent_node_no);
  DefineColumn<K::VarChar>(m_bcaSelTopNodeName, &m_parmSelTopNodeName, szCN_sel_top_node_name,
                           &tagBUF::ind_sel_top_node_name, &tagBUF::sel_top_node_name);
  FinishColumns();
  // Names NowAndUserID as the statement that goes with InsertID. The fallback under IdentityID
  // finds the new row by its two audit times and user, so the values bound there must equal those
  // the insert stored.
  SetServerInitStmtID(InsertID, NowAndUserID);
}

void CDOstrelDsCmp::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ncmp_oid: ", row->ind_cmp_oid, row->cmp_oid);
}

int16_t CDOstrelDsCmp::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_ds_cmp where cmp_oid = :cmp_oid ");
    case InsertID:
      // cmp_oid is not in the list, because its value is read back afterwards through IdentityID.
      return BuildInsert(stmt, {&m_parmRootNodeNo, &m_parmHomeBookmarkNo, &m_parmSelItemNo, &m_parmSelNodeNo,
                                &m_parmSelParentNodeNo, &m_parmSelTopNodeName},
                         OstrelAudit::Row);
    case NowAndUserID:
      return BuildNowAndUser(stmt);
    case IdentityID:
      if (BuildNativeIdentity(stmt, m_bcaCmpOid)) return 0;
      // Without a native query the new document is known only by its audit values.
      stmt.AddResultSetCol(nullptr, m_bcaCmpOid);
      if (int16_t rc = FinishSelect(stmt,
                                    "from ostrel_ds_cmp where ctrl_ins_dtm = :ctrl_ins_dtm and ctrl_upd_dtm = "
                                    ":ctrl_upd_dtm and ctrl_usr_id  = :ctrl_usr_id");
          QVSqlFailed(rc))
        return rc;
      SetParamBindOffset(stmt, 0);
      return 0;
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmRootNodeNo, &m_parmHomeBookmarkNo, &m_parmSelItemNo, &m_parmSelNodeNo,
                                &m_parmSelParentNodeNo, &m_parmSelTopNodeName},
                         kWhereDsCmpKey);
    case UpdateSelItemID:
      // Only the item column is set, so the stored node selection stays as it is.
      return BuildUpdate(stmt, {&m_parmSelItemNo}, kWhereDsCmpKey);
    case UpdateSelNodeID:
      // These three columns are written together because they describe one selection: either a
      // node number, or a parent number with a name. Writing them singly could leave a mix of the
      // two forms.
      return BuildUpdate(stmt, {&m_parmSelNodeNo, &m_parmSelParentNodeNo, &m_parmSelTopNodeName}, kWhereDsCmpKey);
    default:
      return 0;
  }
}

int16_t CDOstrelDsCmp::Retrieve(int32_t cmpOid, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_cmp_oid, b->cmp_oid, cmpOid);
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled, [cmpOid] { return "\n\ncmp_oid: " + std::to_string(cmpOid); });
}

// Succeeds, with 0, only if exactly one row was affected. Every other outcome sets a last message
// that ends with the row's identification, and returns -1.
int32_t CDOstrelDsCmp::UpdateUsing(tagBUF* row, int id) {
  // No row found is this method's to report, not the data object's.
  bool allowed = GetAllowSQLNoDataFound(row);
  SetAllowSQLNoDataFound(row, true);
  int64_t count = 0;
  int16_t rc = UpdateRow(count, row, id, 0);
  // The row's own setting goes back at once, before any of the returns below.
  SetAllowSQLNoDataFound(row, allowed);
  // Whatever count was left by the call, SQL_NO_DATA is handled as zero rows and so reaches the
  // message for a missing document.
  if (rc == SQL_NO_DATA) count = 0;
  auto report = [&](const std::string& text, const char* caption, int32_t result) {
    std::string full = text + Identify(row, id);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, full.c_str(), caption, 0, "UpdateUsing", result);
  };
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    report("Error updating row ", "Update Error", rc);
    return -1;
  }
  if (count == 1) return 0;
  if (count == 0) {
    // The document is gone: the selection was not stored, which the caller must know.
    report("Expected to update one row but no rows were affected by the update", "Update Affected No Rows", 0);
    return -1;
  }
  // A negative count means the number of rows is unknown. Success cannot be confirmed, so the
  // result is -1.
  if (count < 0) {
    report("Expected to update one row, but failed to determine number of rows were affected", "Rows Affected", 0);
    return -1;
  }
  report("Expected to update one row, but " + std::to_string(count) + " rows were affected",
         "Mulitple Rows Affected", 0);
  return -1;
}

// Expects the new selection already in row and the state before the change in before. Restoring on
// failure keeps the no-change tests right: if item 3 is replaced by 5 and the update fails, the
// row shows 3 again. Left at 5, a second call with 5 would return 1 without storing anything.
int32_t CDOstrelDsCmp::WriteSelection(tagBUF* row, const tagBUF& before, int id) {
  int32_t rc = UpdateUsing(row, id);
  if (rc >= 0) return rc;
  // Values and their indicators go back together, since an old value under a new indicator could
  // read as NULL or with a wrong length. The ctrl and audit members are not restored.
  row->ind_sel_item_no = before.ind_sel_item_no;
  row->sel_item_no = before.sel_item_no;
  row->ind_sel_node_no = before.ind_sel_node_no;
  row->sel_node_no = before.sel_node_no;
  row->ind_sel_parent_node_no = before.ind_sel_parent_node_no;
  row->sel_parent_node_no = before.sel_parent_node_no;
  row->ind_sel_top_node_name = before.ind_sel_top_node_name;
  std::memcpy(row->sel_top_node_name, before.sel_top_node_name, sizeof row->sel_top_node_name);
  return rc;
}

int32_t CDOstrelDsCmp::UpdateSelectedItem(int16_t item) {
  tagBUF* row = GetRow(0);
  if (!row) return -1;
  if (row->ind_sel_item_no != SQL_NULL_DATA) {
    // An item of -1 asks for NULL. If the column holds a real -1 instead of NULL, the call still
    // goes on and replaces it by NULL.
    if (item != -1 && item == row->sel_item_no) return 1;
  } else if (item == -1) {
    return 1;
  }
  const tagBUF before = *row;
  if (item == -1)
    SetColNull(row->ind_sel_item_no, row->sel_item_no);
  else
    SetCol(row->ind_sel_item_no, row->sel_item_no, item);
  return WriteSelection(row, before, UpdateSelItemID);
}

// Selects a node by its number, or clears the whole node selection when given -1. The parent
// number and name are set to NULL in both cases.
int32_t CDOstrelDsCmp::UpdateSelectedNode(int32_t node) {
  tagBUF* row = GetRow(0);
  if (!row) return -1;
  const bool nodeNull = row->ind_sel_node_no == SQL_NULL_DATA;
  // All three columns must be NULL before -1 counts as no change. With only a parent and name
  // selected, -1 still has something to clear.
  if (nodeNull && row->ind_sel_parent_node_no == SQL_NULL_DATA && row->ind_sel_top_node_name == SQL_NULL_DATA &&
      node == -1)
    return 1;
  // A NULL selection is no node, not node 0.
  if (!nodeNull && node == row->sel_node_no) return 1;
  const tagBUF before = *row;
  if (node == -1)
    SetColNull(row->ind_sel_node_no, row->sel_node_no);
  else
    SetCol(row->ind_sel_node_no, row->sel_node_no, node);
  SetColNull(row->ind_sel_parent_node_no, row->sel_parent_node_no);
  SetColNull(row->ind_sel_top_node_name, row->sel_top_node_name);
  return WriteSelection(row, before, UpdateSelNodeID);
}

// Selects a node that is known by an ancestor's number and a name, and sets sel_node_no to NULL. A
// null name is treated as an empty one.
int32_t CDOstrelDsCmp::UpdateSelectedNode(int32_t ancestor, const char* name) {
  tagBUF* row = GetRow(0);
  if (!row) return -1;
  const char* text = name ? name : "";
  // The comparison uses the stored text. A name that was cut to fit differs from its full form, so
  // selecting it again writes it again.
  if (row->ind_sel_node_no == SQL_NULL_DATA && row->ind_sel_parent_node_no != SQL_NULL_DATA &&
      row->sel_parent_node_no == ancestor && row->ind_sel_top_node_name != SQL_NULL_DATA &&
      std::strcmp(row->sel_top_node_name, text) == 0)
    return 1;
  const tagBUF before = *row;
  SetColNull(row->ind_sel_node_no, row->sel_node_no);
  SetCol(row->ind_sel_parent_node_no, row->sel_parent_node_no, ancestor);
  if (*text) {
    // Too long a name is cut on a character boundary, with a warning.
    SetCol(row->ind_sel_top_node_name, row->sel_top_node_name, text);
  } else {
    // A node may be shown with an empty name; it is selected by that.
    row->sel_top_node_name[0] = 0;
    // In ODBC an indicator of 0 is a length of zero, which makes this an empty string and not
    // NULL. The test at the top can then recognise the same selection.
    row->ind_sel_top_node_name = 0;
  }
  return WriteSelection(row, before, UpdateSelNodeID) < 0 ? -1 : 0;
}

// Drops only the parent and name form of the selection. The statement also writes sel_node_no, but
// with the value the row already has.
int32_t CDOstrelDsCmp::ClearSelectedParentNode() {
  tagBUF* row = GetRow(0);
  if (!row) return -1;
  if (row->ind_sel_parent_node_no == SQL_NULL_DATA && row->ind_sel_top_node_name == SQL_NULL_DATA) return 1;
  const tagBUF before = *row;
  SetColNull(row->ind_sel_parent_node_no, row->sel_parent_node_no);
  SetColNull(row->ind_sel_top_node_name, row->sel_top_node_name);
  return WriteSelection(row, before, UpdateSelNodeID);
}
