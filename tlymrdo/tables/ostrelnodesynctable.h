// What the tables keyed by node, list kind and column name share (column
// widths, sort settings): retrieving and deleting a node's rows for one list
// kind, and naming a row in messages. T's row has node_no, sync_cd and
// column_name; its statement 1 selects by node_no and sync_cd and its
// statement 7 deletes by them.
#pragma once

#include <sstream>

#include "tlymrdo/base/ostreltable.h"
#include "qvcom/odbc/qvsqlreturn.h"

template <class T>
class CDOstrelNodeSyncTable : public CDOstrelTable<T> {
 public:
  using RowT = typename T::tagBUF;
  static constexpr int NodeSyncSelectStmt = 1;
  static constexpr int NodeSyncDeleteStmt = 7;

  void IdentifyRow(std::ostream& os, const RowT* row, int) override {
    this->IdentifyCol(os, ", node_no: ", row->ind_node_no, row->node_no);
    this->IdentifyCol(os, ", sync_cd: ", row->ind_sync_cd, row->sync_cd);
    this->IdentifyCol(os, ", column_name: ", row->ind_column_name, row->column_name);
  }

  // The node's rows for one list kind; 100 with a count of 0 when it has none.
  int16_t Retrieve(int32_t node, const char* sync, uint64_t& count) {
    count = 0;
    this->ResetRows();
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    SetKey(b, node, sync);
    bool canceled = false;
    std::string code = sync ? sync : "";
    return this->RetrieveRows(NodeSyncSelectStmt, count, canceled, [&] {
      std::ostringstream os;
      os << " node_no: " << node << ", sync_cd : " << code;
      return os.str();
    });
  }

  // Deletes the node's rows for one list kind; 100 when there were none.
  int16_t Delete(int32_t node, const char* sync) {
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    SetKey(b, node, sync);
    this->ParamBindOffset() = 0;
    bool canceled = false;
    int16_t rc = this->Execute(NodeSyncDeleteStmt, nullptr, canceled);
    if (QVSqlOk(rc)) {
      // Drivers differ: some answer a delete of nothing with success.
      int64_t affected = -1;
      if (QVSqlOk(this->GetAffectedCount(NodeSyncDeleteStmt, affected, nullptr)) && affected == 0)
        return SQL_NO_DATA;
      return rc;
    }
    if (rc == SQL_NO_DATA) return rc;
    std::ostringstream os;
    os << "Error deleting from " << this->GetSQLTableName() << " for node_no " << node << ", sync_cd '"
       << (sync ? sync : "") << "'";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "SQL Error", 0, "Delete", rc);
    return rc;
  }

 protected:
  static void SetKey(RowT* b, int32_t node, const char* sync) {
    if (node < 0)
      CDOstrelTable<T>::SetColNull(b->ind_node_no, b->node_no);
    else
      CDOstrelTable<T>::SetCol(b->ind_node_no, b->node_no, node);
    CDOstrelTable<T>::SetCol(b->ind_sync_cd, b->sync_cd, sync);
  }
};
