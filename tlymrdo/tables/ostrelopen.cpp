/*
 * Turns statement ids into SQL for the open items of a comparison and their row filters, and fills
 * or drops the rows held in memory. The constructors tie columns to row fields and parameters, and
 * SetStmtAttr composes a statement from those parameters when its id is asked for. Adding and
 * dropping touch held rows, which reach the database with a later Update. When nodes go away,
 * DeleteNodeItems has to run first: it collects the keys of the items it drops, and DeleteItems
 * uses that list to drop the matching row filters.
 */
#include "tlymrdo/tables/ostrelopen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The where clauses below spell their parameters like these names (:bookmark_no, :item_no), so a
// rename here has to be made in the SQL strings too.
const char* const CDOstrelOpen::szCN_bookmark_no = "bookmark_no";
const char* const CDOstrelOpen::szCN_item_no = "item_no";
const char* const CDOstrelOpen::szCN_view_cd = "view_cd";
const char* const CDOstrelOpen::szCN_main_view_cd = "main_view_cd";
const char* const CDOstrelOpen::szCN_browser_ind = "browser_ind";
const char* const CDOstrelOpen::szCN_node_no = "node_no";
const char* const CDOstrelOpen::szCN_virtual_node_name = "virtual_node_name";
const char* const CDOstrelOpen::szCN_virtual_node_parent_no = "virtual_node_parent_no";
const char* const CDOstrelOpen::szCN_retrieve_ind = "retrieve_ind";
const char* const CDOstrelOpen::szCN_row_filter_mask = "row_filter_mask";
const char* const CDOstrelOpen::szCN_col_filter_mask = "col_filter_mask";

const char* const CDOstrelOpenRowFilter::szCN_bookmark_no = "bookmark_no";
const char* const CDOstrelOpenRowFilter::szCN_item_no = "item_no";
const char* const CDOstrelOpenRowFilter::szCN_col_no_1 = "col_no_1";
const char* const CDOstrelOpenRowFilter::szCN_col_no_2 = "col_no_2";

namespace {

// A negative number stands for "no value" and becomes NULL, while 0 is kept as a real value: item
// 0 is the first tab, node -1 is no node. Row has to be named by the caller, since it cannot be
// deduced from the arguments.
template <class Row, class V>
void SetOrNull(SQLLEN& ind, V& value, V v) {
  if (v < 0)
    CDOstrelTable<Row>::SetColNull(ind, value);
  else
    CDOstrelTable<Row>::SetCol(ind, value, v);
}

// Reads the whole text as one hexadecimal number or gives 0: "1f" is 31, "1f  " is 31 too, but
// "1fg" is 0 and not 31. A result of 0 therefore does not tell an empty mask from NULL or
// unreadable text.
template <size_t N>
uint32_t ParseMask(SQLLEN ind, const char (&text)[N]) {
  // The indicator decides before the text is looked at, as the buffer of a NULL column need not
  // hold anything meaningful.
  if (ind == SQL_NULL_DATA) return 0;
  // Work on a copy whose last byte is forced to zero, so that strtoul and the loop below stop
  // inside the buffer even if the column was filled to its end.
  char buf[N];
  std::memcpy(buf, text, N);
  buf[N - 1] = 0;
  char* end = nullptr;
  // The larger mask column leaves room for 8 digits, so the highest value is ffffffff, which fits
  // an unsigned long even where that has 32 bits.
  unsigned long v = std::strtoul(buf, &end, 16);
  // Only the digits, then at most the padding of a fixed-width column.
  if (end == buf) return 0;
  for (const char* p = end; *p; ++p)
    if (*p != ' ') return 0;
  return static_cast<uint32_t>(v);
}

}  // namespace

// ---- open items ---------------------------------------------------------------

CDOstrelOpen::CDOstrelOpen(CQVTr* tr) : CDOstrelOpenTable<TDOstrelOpen>(tr) {
  using K = OstrelColKind;
  // The order of these definitions matters: BuildCmpOidSelect binds the result columns by
  // position, so the select list of SelectCmpOidID has to name the columns in this same order. A
  // column added here needs its place there as well.
  DefineColumn<K::Integer>(m_bcaBookmarkNo, &m_parmBookmarkNo, szCN_bookmark_no, &tagBUF::ind_bookmark_no,
                           &tagBUF::bookmark_no);
  DefineColumn<K::Integer>(m_bcaItemNo, &m_parmItemNo, szCN_item_no, &tagBUF::ind_item_no, &tagBUF::item_no);
  DefineColumn<K::Char>(m_bcaViewCd, &m_parmViewCd, szCN_view_cd, &tagBUF::ind_view_cd, &tagBUF::view_cd);
  DefineColumn<K::Char>(m_bcaMainViewCd, &m_parmMainViewCd, szCN_main_view_cd, &tagBUF::ind_main_view_cd,
                        &tagBUF::main_view_cd);
  DefineColumn<K::SmallInt>(m_bcaBrowserInd, &m_parmBrowserInd, szCN_browser_ind, &tagBUF::ind_browser_ind,
                            &tagBUF::browser_ind);
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::VarChar>(m_bcaVirtualNodeName, &m_parmVirtualNodeName, szCN_virtual_node_name,
                           &tagBUF::ind_virtual_node_name, &tagBUF::virtual_node_name);
  DefineColumn<K::Integer>(m_bcaVirtualNodeParentNo, &m_parmVirtualNodeParentNo, szCN_virtual_node_parent_no,
                           &tagBUF::ind_virtual_node_parent_no, &tagBUF::virtual_node_parent_no);
  DefineColumn<K::SmallInt>(m_bcaRetrieveInd, &m_parmRetrieveInd, szCN_retrieve_ind, &tagBUF::ind_retrieve_ind,
                            &tagBUF::retrieve_ind);
  DefineColumn<K::Char>(m_bcaRowFilterMask, &m_parmRowFilterMask, szCN_row_filter_mask, &tagBUF::ind_row_filter_mask,
                        &tagBUF::row_filter_mask);
  DefineColumn<K::Char>(m_bcaColFilterMask, &m_parmColFilterMask, szCN_col_filter_mask, &tagBUF::ind_col_filter_mask,
                        &tagBUF::col_filter_mask);
  FinishColumns(NoInsDtmParm);
}

int16_t CDOstrelOpen::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      // The bookmark number comes from the bind row, which Retrieve fills before it runs the
      // statement. Sorting by item_no returns the items in tab order.
      return BuildSelectAll(stmt, "from ostrel_open where bookmark_no = :bookmark_no order by item_no ");
    case SelectCmpOidID:
      // The bookmarks of a document are the nodes that carry its cmp_oid, hence the join of
      // node_no to bookmark_no. The sort columns 1 and 2 are bookmark_no and item_no, and :cmp_oid
      // is read from the object, not from a row.
      return BuildCmpOidSelect(
          stmt,
          "select oso.bookmark_no, oso.item_no, oso.view_cd, oso.main_view_cd, oso.browser_ind, oso.node_no, "
          "oso.virtual_node_name, oso.virtual_node_parent_no, oso.retrieve_ind, oso.row_filter_mask, "
          "oso.col_filter_mask, oso.ctrl_ins_dtm, oso.ctrl_upd_dtm, oso.ctrl_usr_id from ostrel_node osn, "
          "ostrel_open oso where osn.cmp_oid = :cmp_oid and osn.node_no = oso.bookmark_no order by 1,2 ");
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmBookmarkNo, &m_parmItemNo, &m_parmViewCd, &m_parmMainViewCd, &m_parmBrowserInd,
                          &m_parmNodeNo, &m_parmVirtualNodeName, &m_parmVirtualNodeParentNo, &m_parmRetrieveInd,
                          &m_parmRowFilterMask, &m_parmColFilterMask},
                         OstrelAudit::Server);
    case DeleteID:
      return BuildDelete(stmt, "where bookmark_no = :bookmark_no and item_no = :item_no ");
    case DeleteBookmarkID:
      // Leaves item_no out, so one statement clears the whole bookmark; Delete puts the number in
      // the bind row first.
      return BuildDelete(stmt, "where bookmark_no = :bookmark_no ");
    // RowUpdateID ends here as well: 0 is returned and no SQL is set.
    default:
      return 0;
  }
}

// Returns the new row so that the caller can go on to set its masks, or null when no row could be
// added. For example bookmark 12, item 0, browser true, node -1 and parent -1 give bookmark_no 12,
// item_no 0, browser_ind 1, and NULL in node_no and virtual_node_parent_no.
CDOstrelOpen::tagBUF* CDOstrelOpen::AddItem(int32_t bookmark, int32_t item, const char* view, const char* mainView,
                                            bool browser, int32_t node, const char* virtualNodeName,
                                            int32_t virtualNodeParent) {
  tagBUF* r = AddRow();
  if (!r) return nullptr;
  SetOrNull<TDOstrelOpen>(r->ind_bookmark_no, r->bookmark_no, bookmark);
  SetOrNull<TDOstrelOpen>(r->ind_item_no, r->item_no, item);
  SetCol(r->ind_view_cd, r->view_cd, view);
  SetCol(r->ind_main_view_cd, r->main_view_cd, mainView);
  SetCol(r->ind_browser_ind, r->browser_ind, static_cast<int16_t>(browser ? 1 : 0));
  SetOrNull<TDOstrelOpen>(r->ind_node_no, r->node_no, node);
  SetCol(r->ind_virtual_node_name, r->virtual_node_name, virtualNodeName);
  SetOrNull<TDOstrelOpen>(r->ind_virtual_node_parent_no, r->virtual_node_parent_no, virtualNodeParent);
  SetCol(r->ind_retrieve_ind, r->retrieve_ind, int16_t{0});
  // Going through the setters stores the text "0", so a new item has a readable mask and not NULL.
  SetRowFilterMask(r, 0);
  SetColFilterMask(r, 0);
  return r;
}

// The field's 9 bytes are 8 hex digits and the terminator, just enough for the largest mask,
// ffffffff. A mask of 496 is stored as "1f0".
void CDOstrelOpen::SetRowFilterMask(tagBUF* row, uint32_t mask) {
  char hex[sizeof row->row_filter_mask];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(mask));
  SetCol(row->ind_row_filter_mask, row->row_filter_mask, hex);
}

// Four digits and the terminator fill the 5 bytes; the 16-bit parameter keeps the text from being
// cut off.
void CDOstrelOpen::SetColFilterMask(tagBUF* row, uint16_t mask) {
  char hex[sizeof row->col_filter_mask];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(mask));
  SetCol(row->ind_col_filter_mask, row->col_filter_mask, hex);
}

uint32_t CDOstrelOpen::GetRowFilterMask(const tagBUF* row) {
  return ParseMask(row->ind_row_filter_mask, row->row_filter_mask);
}

uint16_t CDOstrelOpen::GetColFilterMask(const tagBUF* row) {
  return static_cast<uint16_t>(ParseMask(row->ind_col_filter_mask, row->col_filter_mask));
}

// With nodes 7 and 8, an item whose node_no is 8 goes, and so does one with a NULL node_no whose
// virtual parent is 7; an item on node 9 stays. Keys are appended, so what the caller already has
// in the list is kept.
void CDOstrelOpen::DeleteNodeItems(const std::vector<int32_t>& nodes, std::vector<OstrelOpenItemKey>& items) {
  // A NULL column never matches, whatever number its field still holds.
  auto among = [&](SQLLEN ind, int32_t v) {
    return ind != SQL_NULL_DATA && std::find(nodes.begin(), nodes.end(), v) != nodes.end();
  };
  // Running from the last row to the first means a removal does not disturb the row numbers still
  // to be visited. The test comes before the decrement, so row 0 is reached and an empty table
  // ends at once without the unsigned counter wrapping.
  for (uint64_t i = RowCount(); i-- > 0;) {
    const tagBUF* r = GetRow(i);
    bool shows = among(r->ind_node_no, r->node_no) || among(r->ind_virtual_node_parent_no, r->virtual_node_parent_no);
    if (!shows) continue;
    // Take the key before DeleteRow, because r points into the row that is about to be moved away.
    items.emplace_back(r->bookmark_no, r->item_no);
    DeleteRow(i);
  }
}

// ---- row filters --------------------------------------------------------------

CDOstrelOpenRowFilter::CDOstrelOpenRowFilter() : CDOstrelOpenTable<TDOstrelOpenRowFilter>(nullptr) {
  using K = OstrelColKind;
  // As with the open items, this order has to agree with the select list of SelectCmpOidID.
  DefineColumn<K::Integer>(m_bcaBookmarkNo, &m_parmBookmarkNo, szCN_bookmark_no, &tagBUF::ind_bookmark_no,
                           &tagBUF::bookmark_no);
  DefineColumn<K::Integer>(m_bcaItemNo, &m_parmItemNo, szCN_item_no, &tagBUF::ind_item_no, &tagBUF::item_no);
  DefineColumn<K::SmallInt>(m_bcaColNo1, &m_parmColNo1, szCN_col_no_1, &tagBUF::ind_col_no_1, &tagBUF::col_no_1);
  DefineColumn<K::SmallInt>(m_bcaColNo2, &m_parmColNo2, szCN_col_no_2, &tagBUF::ind_col_no_2, &tagBUF::col_no_2);
  FinishColumns(NoInsDtmParm);
}

int16_t CDOstrelOpenRowFilter::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_open_row_filter where bookmark_no = :bookmark_no ");
    case SelectCmpOidID:
      // Through the open items: a filter whose item is gone is not read.
      return BuildCmpOidSelect(
          stmt,
          "select osorf.bookmark_no, osorf.item_no, osorf.col_no_1, osorf.col_no_2, osorf.ctrl_ins_dtm, "
          "osorf.ctrl_upd_dtm, osorf.ctrl_usr_id from ostrel_node osn, ostrel_open oso, ostrel_open_row_filter osorf "
          "where osn.cmp_oid = :cmp_oid and osn.node_no = oso.bookmark_no and oso.bookmark_no = osorf.bookmark_no "
          "and oso.item_no = osorf.item_no order by 1, 2, 3");
    case InsertID:
      return BuildInsert(stmt, {&m_parmBookmarkNo, &m_parmItemNo, &m_parmColNo1, &m_parmColNo2}, OstrelAudit::Server);
    case DeleteID:
      // A row is found by bookmark, item and the column on side 0; col_no_2 plays no part in the
      // key.
      return BuildDelete(stmt, "where bookmark_no = :bookmark_no and item_no = :item_no and col_no_1 = :col_no_1 ");
    case DeleteBookmarkID:
      return BuildDelete(stmt, "where bookmark_no = :bookmark_no ");
    default:
      return 0;
  }
}

// Unlike AddItem, the numbers are stored as given: a negative one is not turned into NULL.
CDOstrelOpenRowFilter::tagBUF* CDOstrelOpenRowFilter::AddColPair(int32_t bookmark, int32_t item, int16_t colNo1,
                                                                 int16_t colNo2) {
  tagBUF* r = AddRow();
  if (!r) return nullptr;
  SetCol(r->ind_bookmark_no, r->bookmark_no, bookmark);
  SetCol(r->ind_item_no, r->item_no, item);
  SetCol(r->ind_col_no_1, r->col_no_1, colNo1);
  SetCol(r->ind_col_no_2, r->col_no_2, colNo2);
  return r;
}

// Both numbers of a key have to match: (12, 3) drops every held pair of item 3 under bookmark 12
// and leaves item 4 alone. An empty list drops nothing.
void CDOstrelOpenRowFilter::DeleteItems(const std::vector<OstrelOpenItemKey>& items) {
  for (uint64_t i = RowCount(); i-- > 0;) {
    const tagBUF* r = GetRow(i);
    OstrelOpenItemKey key(r->bookmark_no, r->item_no);
    if (std::find(items.begin(), items.end(), key) != items.end()) DeleteRow(i);
  }
}
