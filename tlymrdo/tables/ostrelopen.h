// ostrel_open and ostrel_open_row_filter: the remembered tabs of a database
// comparison (open items) and the column pairs of each item's row filter.
// Items are grouped under a bookmark node (bookmark_no) and keyed by their
// tab position (item_no); a tab that shows a virtual node is remembered by
// the virtual node's display name and its nearest non-virtual ancestor.
// Both tables are also read for a whole comparison document at once (every
// bookmark node with that cmp_oid), which keeps a row filter only while its
// open item exists.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tlymrdo/base/ostreltable.h"
#include "qvcom/odbc/qvsqlreturn.h"

// One open item's key: bookmark number, item number.
using OstrelOpenItemKey = std::pair<int32_t, int32_t>;

// The statements of both tables, numbered alike. Rows are only inserted and
// deleted: id 6, the write-back id for a changed row, builds nothing.
struct TDOstrelOpenStmt {
  enum tagSTMTID : int {
    SelectID = 1,        // a bookmark's rows
    SelectCmpOidID = 2,  // a document's rows
    InsertID = 3,
    DeleteID = 4,
    DeleteBookmarkID = 5,
    RowUpdateID = 6,
    STMT_COUNT = 7,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = RowUpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class TDOstrelOpen : public TDOstrelOpenStmt {
 public:
  struct tagOstrelOpen {
    tagRowCtrl ctrl;
    SQLLEN ind_bookmark_no;
    int32_t bookmark_no;
    SQLLEN ind_item_no;
    int32_t item_no;  // the tab's position when saved, 0 first
    SQLLEN ind_view_cd;
    char view_cd[9];
    SQLLEN ind_main_view_cd;
    char main_view_cd[9];  // NULL reads as Contents
    SQLLEN ind_browser_ind;
    int16_t browser_ind;  // 1: the tab that follows the tree's selection
    SQLLEN ind_node_no;
    int32_t node_no;  // NULL for the browser tab and for a virtual node
    SQLLEN ind_virtual_node_name;
    char virtual_node_name[257];
    SQLLEN ind_virtual_node_parent_no;
    int32_t virtual_node_parent_no;
    SQLLEN ind_retrieve_ind;
    int16_t retrieve_ind;
    SQLLEN ind_row_filter_mask;
    char row_filter_mask[9];  // 32-bit mask, lower-case hex without leading zeros
    SQLLEN ind_col_filter_mask;
    char col_filter_mask[5];  // 16-bit mask, the same way
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelOpen;

};

class TDOstrelOpenRowFilter : public TDOstrelOpenStmt {
 public:
  struct tagOstrelOpenRowFilter {
    tagRowCtrl ctrl;
    SQLLEN ind_bookmark_no;
    int32_t bookmark_no;
    SQLLEN ind_item_no;
    int32_t item_no;
    SQLLEN ind_col_no_1;
    int16_t col_no_1;  // the pair's column on side 0
    SQLLEN ind_col_no_2;
    int16_t col_no_2;  // the pair's column on side 1
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelOpenRowFilter;
};

// What both tables share: reading a bookmark's rows or a whole document's,
// deleting a bookmark's rows, and naming a row by its bookmark.
template <class T>
class CDOstrelOpenTable : public CDOstrelTable<T> {
 public:
  using RowT = typename T::tagBUF;
  static constexpr const char* szCN_cmp_oid = "cmp_oid";

  explicit CDOstrelOpenTable(CQVTr* tr) : CDOstrelTable<T>(tr) {
    // The document id is no column: a parameter of its own, outside every row.
    m_parmCmpOid.m_nSQLType = SQL_INTEGER;
    m_parmCmpOid.m_nColumnSize = 4;
    m_parmCmpOid.m_nCType = SQL_C_SLONG;
    m_parmCmpOid.m_pValue = &m_cmp_oid;
    m_parmCmpOid.m_cbBufLen = sizeof m_cmp_oid;
    m_parmCmpOid.m_pInd = reinterpret_cast<int64_t*>(&m_ind_cmp_oid);
  }

  void IdentifyRow(std::ostream& os, const RowT* row, int) override {
    os << "\nbookmark_no: ";
    if (row->ind_bookmark_no == SQL_NULL_DATA)
      os << "NULL";
    else
      os << row->bookmark_no;
  }

  // The bookmark's rows; 100 with a count of 0 when it has none.
  int16_t Retrieve(int32_t bookmark, uint64_t& count) {
    count = 0;
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    this->SetCol(b->ind_bookmark_no, b->bookmark_no, bookmark);
    bool canceled = false;
    return this->RetrieveRows(T::SelectID, count, canceled,
                              [&] { return " rows for bookmark_no " + std::to_string(bookmark); });
  }
  // The rows of every bookmark node of the comparison document, by bookmark
  // and item; rows of bookmarks outside the document are not read.
  int16_t RetrieveCmpOid(int32_t cmpOid, uint64_t& count) {
    count = 0;
    if (!this->GetBindRow()) return -1;
    m_cmp_oid = cmpOid;
    m_ind_cmp_oid = sizeof m_cmp_oid;
    bool canceled = false;
    return this->RetrieveRows(
        T::SelectCmpOidID, count, canceled, [&] { return " rows for cmp_oid " + std::to_string(cmpOid); }, true,
        "RetrieveCmpOid");
  }
  // Deletes every row of the bookmark; a bookmark without rows is no error.
  int32_t Delete(int32_t bookmark) {
    RowT* b = this->GetBindRow();
    if (!b) return -1;
    this->SetCol(b->ind_bookmark_no, b->bookmark_no, bookmark);
    int16_t rc = this->ExecuteBindRow(T::DeleteBookmarkID);
    if (QVSqlOk(rc) || rc == SQL_NO_DATA) return 0;
    std::string text =
        std::string("Error deleting ") + this->GetSQLTableName() + " rows for bookmark_no " + std::to_string(bookmark);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), DeleteCaption(), 0, DeleteRoutine(), rc);
    return -1;
  }

  NAMEDPARMATTR m_parmCmpOid{szCN_cmp_oid};

 protected:
  virtual const char* DeleteCaption() const = 0;
  virtual const char* DeleteRoutine() const = 0;

  // Statement 2: the given text, its result bound to every column in order.
  int16_t BuildCmpOidSelect(CQVSQLStmt& stmt, const char* sql) {
    stmt.SetSQL(sql, STMTTYPE::NONE);
    stmt.DefineParm(m_parmCmpOid);
    for (const tagBoundColAttr* c : this->GetColumns()) stmt.AddResultSetCol(nullptr, *c);
    this->SetRowBindOffset(stmt, 0);
    return 0;
  }

  int32_t m_cmp_oid = 0;
  SQLLEN m_ind_cmp_oid = SQL_NULL_DATA;
};

class CDOstrelOpen : public TDOstrelOpen, public CDOstrelOpenTable<TDOstrelOpen> {
 public:
  static const char* const szCN_bookmark_no;
  static const char* const szCN_item_no;
  static const char* const szCN_view_cd;
  static const char* const szCN_main_view_cd;
  static const char* const szCN_browser_ind;
  static const char* const szCN_node_no;
  static const char* const szCN_virtual_node_name;
  static const char* const szCN_virtual_node_parent_no;
  static const char* const szCN_retrieve_ind;
  static const char* const szCN_row_filter_mask;
  static const char* const szCN_col_filter_mask;

  // Callers that keep the object pass null and attach a connection per use.
  explicit CDOstrelOpen(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_open"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Adds an item to be written by Update, as a tab is saved: negative numbers
  // and empty texts are NULL, retrieve_ind 0, both masks 0.
  tagBUF* AddItem(int32_t bookmark, int32_t item, const char* view, const char* mainView, bool browser, int32_t node,
                  const char* virtualNodeName, int32_t virtualNodeParent);
  // The filter masks as stored: lower-case hexadecimal without leading zeros.
  static void SetRowFilterMask(tagBUF* row, uint32_t mask);
  static void SetColFilterMask(tagBUF* row, uint16_t mask);
  // A stored mask back as a number; NULL or text that is not hexadecimal is 0.
  static uint32_t GetRowFilterMask(const tagBUF* row);
  static uint16_t GetColFilterMask(const tagBUF* row);
  // Moves to the delete buffer every held item that shows one of the nodes
  // (a deleted node and the nodes below it), or a virtual node whose nearest
  // non-virtual ancestor is one of them, and adds their keys to `items`;
  // Update then deletes them.
  void DeleteNodeItems(const std::vector<int32_t>& nodes, std::vector<OstrelOpenItemKey>& items);

  tagBoundColAttr m_bcaBookmarkNo, m_bcaItemNo, m_bcaViewCd, m_bcaMainViewCd, m_bcaBrowserInd, m_bcaNodeNo,
      m_bcaVirtualNodeName, m_bcaVirtualNodeParentNo, m_bcaRetrieveInd, m_bcaRowFilterMask, m_bcaColFilterMask;
  NAMEDPARMATTR m_parmBookmarkNo, m_parmItemNo, m_parmViewCd, m_parmMainViewCd, m_parmBrowserInd, m_parmNodeNo,
      m_parmVirtualNodeName, m_parmVirtualNodeParentNo, m_parmRetrieveInd, m_parmRowFilterMask, m_parmColFilterMask;

 protected:
  const char* DeleteCaption() const override { return "Delete Bookmark"; }
  const char* DeleteRoutine() const override { return "Delete"; }
};

class CDOstrelOpenRowFilter : public TDOstrelOpenRowFilter, public CDOstrelOpenTable<TDOstrelOpenRowFilter> {
 public:
  static const char* const szCN_bookmark_no;
  static const char* const szCN_item_no;
  static const char* const szCN_col_no_1;
  static const char* const szCN_col_no_2;

  CDOstrelOpenRowFilter();

  const char* GetSQLTableName() override { return "ostrel_open_row_filter"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Adds one column pair of an item's row filter, to be written by Update.
  tagBUF* AddColPair(int32_t bookmark, int32_t item, int16_t colNo1, int16_t colNo2);
  // Moves to the delete buffer every held row of the given items; Update
  // then deletes them.
  void DeleteItems(const std::vector<OstrelOpenItemKey>& items);

  tagBoundColAttr m_bcaBookmarkNo, m_bcaItemNo, m_bcaColNo1, m_bcaColNo2;
  NAMEDPARMATTR m_parmBookmarkNo, m_parmItemNo, m_parmColNo1, m_parmColNo2;

 protected:
  const char* DeleteCaption() const override { return "Delete Row Filter"; }
  const char* DeleteRoutine() const override { return "CDOstrelOpenRowFilter::Delete"; }
};
