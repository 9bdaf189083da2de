// The item store of a comparison tree: one in-memory row per item (a data
// comparison under the tree's folder or root) with its node, its comparison
// object while the tree keeps it open, its task status, the marks that tell
// in which "has" counts of the tree it is counted, and the counts captured
// from its comparison. Nothing here reads or writes a database.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tlymcmp/rowstore/dostreldostat.h"

class COstrelBase;
class COstrelCmpTree;
class CQVThread;
class NODE;
class TASK_STATUS;

// A count that may be missing: indicator -1 means NULL, 4 a value.
struct tagTreeCounter {
  static constexpr int64_t NULL_IND = -1;
  static constexpr int64_t VALUE_IND = 4;
  int64_t ind = NULL_IND;
  uint32_t value = 0;
  bool IsNull() const { return ind == NULL_IND; }
  void SetNull() {
    ind = NULL_IND;
    value = 0;
  }
  // A negative value is stored as NULL.
  void Set(int64_t v) {
    if (v < 0) {
      SetNull();
    } else {
      ind = VALUE_IND;
      value = static_cast<uint32_t>(v);
    }
  }
};

class TDOstrelCmpTree {
 public:
  struct tagBUF {
    tagTreeCounter col_count_new[2];
    tagTreeCounter col_count_ignore;
    tagTreeCounter col_count_exclude[2];
    tagTreeCounter row_upd_count[2][3];        // side, SYNCITEM_UPDTYPE (Del, Ins, Upd)
    tagTreeCounter row_upd_error_count[2][3];
    tagTreeCounter row_count_new[2];
    tagTreeCounter row_count_same_dif[2];      // 0 different, 1 same
    tagTreeCounter row_count[2];
    NODE* node = nullptr;
    COstrelBase* cmp = nullptr;
    bool cmp_use = false;                      // the row holds one use of cmp at the application
    CQVThread* cmp_thread = nullptr;
    const TASK_STATUS* task_status = nullptr;
    uint8_t has_row_upd[2][3] = {};
    uint8_t has_row_upd_error[2][3] = {};
    uint8_t has_row_new[2] = {};
    uint8_t has_row_same_dif[2] = {};
    uint8_t has_row_none = 0;
    uint8_t compared = 0;
    uint8_t removed = 0;
    uint8_t synchronized = 0;
  };
};

class CDOstrelCmpTree : public TDOstrelCmpTree, public CDOstrelDoStat<TDOstrelCmpTree> {
 public:
  static constexpr int64_t NO_ROW = -1;

  static const char* const szCN_name;
  static const char* const szCN_task;
  static const char* const szCN_percent_done;
  static const char* const szCN_col_count_new[2];
  static const char* const szCN_col_count_ignore;
  static const char* const szCN_col_count_exclude[2];
  static const char* const szCN_row_upd_count[2][3];
  static const char* const szCN_row_updates_error_count[2];
  static const char* const szCN_row_count_new[2];
  static const char* const szCN_row_count_same_dif[2];
  static const char* const szCN_row_count[2];
  static const char* const szCN_status;

  explicit CDOstrelCmpTree(COstrelCmpTree* tree) : m_pTree(tree) {}
  CDOstrelCmpTree(const CDOstrelCmpTree&) = delete;
  CDOstrelCmpTree& operator=(const CDOstrelCmpTree&) = delete;

  COstrelCmpTree* GetCmpTree() const { return m_pTree; }
  const char* GetSQLTableName() const { return "compare items"; }

  // The columns in display order; the schema columns lead when the sides name
  // a schema term (empty: no column for that side). Each column records its
  // value getter here and its formatter on the tree.
  int32_t SetDataObject(const std::string& schemTerm0, const std::string& schemTerm1);
  // Empties the rows: nothing is read from a database. 0, with the row count.
  int32_t Retrieve(uint64_t& count) {
    ResetRows();
    count = m_nRows;
    return 0;
  }
  void ClearDataObject();
  // The columns are laid out again on the worker that sets the tree to a
  // node while the window's list looks them up: these read them under the
  // layout's lock, and give copies.
  std::vector<std::string> GetColumnNames() const;
  // The name of the column at the index; empty outside the columns.
  std::string GetColumnName(int32_t col) const;
  // The index of the named column, -1 when it is not defined.
  int32_t GetColNum(const char* name) const;
  int32_t GetColNumName() const { return GetColNum(szCN_name); }
  int32_t GetColNumTaskStatus() const { return GetColNum(szCN_status); }
  int32_t GetColNumObjectSchem(int side) const;
  int32_t GetColNumState() const { return GetColNum(szCN_task); }
  int32_t GetColNumPercentDone() const { return GetColNum(szCN_percent_done); }
  int32_t GetColNumColCountNew(int side) const { return GetColNum(szCN_col_count_new[side & 1]); }
  int32_t GetColNumColCountIgnore() const { return GetColNum(szCN_col_count_ignore); }
  int32_t GetColNumColCountExclude(int side) const { return GetColNum(szCN_col_count_exclude[side & 1]); }
  int32_t GetColNumRowUpdCount(int side, int type) const {
    return type < 0 || type > 2 ? -1 : GetColNum(szCN_row_upd_count[side & 1][type]);
  }
  int32_t GetColNumRowUpdatesErrorCount(int side) const { return GetColNum(szCN_row_updates_error_count[side & 1]); }
  int32_t GetColNumRowCountNew(int side) const { return GetColNum(szCN_row_count_new[side & 1]); }
  int32_t GetColNumRowCountSameDif(int index) const { return GetColNum(szCN_row_count_same_dif[index & 1]); }
  int32_t GetColNumRowCount(int side) const { return GetColNum(szCN_row_count[side & 1]); }
  std::string GetSchemColumnName(int side) const;

  // ---- rows: a row id is the row's slot; deleted rows keep theirs, empty
  int64_t AddRow();
  void ReserveRows(size_t count) { m_vRows.reserve(count); }
  // The row of the id; null for an id outside the store or a deleted row.
  tagBUF* GetRow(int64_t rowID);
  const tagBUF* GetRow(int64_t rowID) const;
  // Deletes the row and hands it back to the caller (marked removed).
  std::unique_ptr<tagBUF> DeleteRow(int64_t rowID);
  uint64_t RowCount() const { return m_nRows; }
  // Every live row id, in store order.
  std::vector<int64_t> GetRowIDs() const;
  void ResetRows();

  // ---- values of a row: -1 indicator (NULL) for an id outside the store
  // Live from the row's comparison object while it has one, else captured.
  int32_t GetCompRowCountNew(int64_t rowID, int side, int64_t& ind) const;
  int32_t GetCompRowCountSameDif(int64_t rowID, int index, int64_t& ind) const;
  int32_t GetCompRowCount(int64_t rowID, int side, int64_t& ind) const;
  int32_t GetCompRowUpdCount(int64_t rowID, int side, int type, int64_t& ind) const;
  int32_t GetCompRowUpdErrorCount(int64_t rowID, int side, int type, int64_t& ind) const;
  // The sum of the side's three failed-update counts; NULL when any is NULL.
  int32_t GetCompRowUpdatesErrorCount(int64_t rowID, int side, int64_t& ind) const;
  int32_t GetCompColCountNew(int64_t rowID, int side, int64_t& ind) const;
  int32_t GetCompColCountIgnore(uint64_t rowID, SQLLEN& ind) const;
  // The same as a column getter of the store.
  int32_t GetCompColCountIgnore(uint64_t rowID, SQLLEN& ind) {
    return static_cast<const CDOstrelCmpTree*>(this)->GetCompColCountIgnore(rowID, ind);
  }
  int32_t GetCompColCountExclude(int64_t rowID, int side, int64_t& ind) const;
  // The "Status" text; empty without a status.
  std::string GetCompTaskStatus(int64_t rowID) const;
  std::string GetCompDisplayName(int64_t rowID) const;

  // ---- column getters: one side or kind fixed, in the shapes the column
  // records call (texts into the converter, left NULL without a value).
  const char* GetCompDisplayName(uint64_t rowID, GETTEXT& text);
  const char* GetCompTaskCaption(uint64_t rowID, GETTEXT& text);
  const char* GetCompTaskStatus(uint64_t rowID, GETTEXT& text);
  const char* GetCompObjectSchem(uint64_t rowID, int side, GETTEXT& text);
  const char* GetCompObjectCat(uint64_t rowID, int side, GETTEXT& text);
  const char* GetCompObjectName(uint64_t rowID, int side, GETTEXT& text);
  const char* GetCompObjectType(uint64_t rowID, int side, GETTEXT& text);
  const char* GetCompWclName(uint64_t rowID, int side, GETTEXT& text);
  const char* GetCompObjectSchem0(uint64_t rowID, GETTEXT& text) { return GetCompObjectSchem(rowID, 0, text); }
  const char* GetCompObjectSchem1(uint64_t rowID, GETTEXT& text) { return GetCompObjectSchem(rowID, 1, text); }
  // The item's comparison's percent done; -2 (NULL) without one.
  int32_t GetCompPercentDone(uint64_t rowID, SQLLEN& ind);
  int32_t GetCompColCountNew0(uint64_t r, SQLLEN& ind) { return GetCompColCountNew(int64_t(r), 0, ind); }
  int32_t GetCompColCountNew1(uint64_t r, SQLLEN& ind) { return GetCompColCountNew(int64_t(r), 1, ind); }
  int32_t GetCompColCountExclude0(uint64_t r, SQLLEN& ind) { return GetCompColCountExclude(int64_t(r), 0, ind); }
  int32_t GetCompColCountExclude1(uint64_t r, SQLLEN& ind) { return GetCompColCountExclude(int64_t(r), 1, ind); }
  long GetCompRowDelCount0(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 0, 0, ind); }
  long GetCompRowInsCount0(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 0, 1, ind); }
  long GetCompRowUpdCount0(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 0, 2, ind); }
  long GetCompRowDelCount1(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 1, 0, ind); }
  long GetCompRowInsCount1(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 1, 1, ind); }
  long GetCompRowUpdCount1(uint64_t r, SQLLEN& ind) { return GetCompRowUpdCount(int64_t(r), 1, 2, ind); }
  long GetCompRowUpdatesErrorCount0(uint64_t r, SQLLEN& ind) { return GetCompRowUpdatesErrorCount(int64_t(r), 0, ind); }
  long GetCompRowUpdatesErrorCount1(uint64_t r, SQLLEN& ind) { return GetCompRowUpdatesErrorCount(int64_t(r), 1, ind); }
  long GetCompRowCountNew0(uint64_t r, SQLLEN& ind) { return GetCompRowCountNew(int64_t(r), 0, ind); }
  long GetCompRowCountNew1(uint64_t r, SQLLEN& ind) { return GetCompRowCountNew(int64_t(r), 1, ind); }
  long GetCompRowCountSameDif0(uint64_t r, SQLLEN& ind) { return GetCompRowCountSameDif(int64_t(r), 0, ind); }
  long GetCompRowCountSameDif1(uint64_t r, SQLLEN& ind) { return GetCompRowCountSameDif(int64_t(r), 1, ind); }
  long GetCompRowCount0(uint64_t r, SQLLEN& ind) { return GetCompRowCount(int64_t(r), 0, ind); }
  long GetCompRowCount1(uint64_t r, SQLLEN& ind) { return GetCompRowCount(int64_t(r), 1, ind); }

  // The getter records of the members above.
  static PFCOMPUTE_UNION IntGetter(int32_t (CDOstrelCmpTree::*f)(uint64_t, SQLLEN&));
  static PFCOMPUTE_UNION LongGetter(long (CDOstrelCmpTree::*f)(uint64_t, SQLLEN&));
  static PFCOMPUTE_UNION TextGetter(const char* (CDOstrelCmpTree::*f)(uint64_t, GETTEXT&));
  // The getters of the columns, by side (and update kind), as the column
  // records and the items view's column list hold them.
  static const PFCOMPUTE_UNION m_pfCompObjectSchem[2];
  static const PFCOMPUTE_UNION m_pfCompColCountNew[2];
  static const PFCOMPUTE_UNION m_pfCompColCountIgnore;
  static const PFCOMPUTE_UNION m_pfCompColCountExclude[2];
  static const PFCOMPUTE_UNION m_pfCompRowUpdCount[2][3];
  static const PFCOMPUTE_UNION m_pfCompRowUpdatesErrorCount[2];
  static const PFCOMPUTE_UNION m_pfCompRowCountNew[2];
  static const PFCOMPUTE_UNION m_pfCompRowCountSameDif[2];
  static const PFCOMPUTE_UNION m_pfCompRowCount[2];
  NODE* GetNode(int64_t rowID) const;

  bool IsEmpty(int64_t rowID) const;
  bool IsSame(int64_t rowID) const;
  bool DefaultOrder(int64_t a, int64_t b) const;
  // The live row ids sorted by DefaultOrder.
  std::vector<int64_t> SortByDefaultOrder() const;

 private:
  // Leaves the text NULL for an empty value.
  static const char* SetText(GETTEXT& text, const std::string& v);
  static int32_t Read(const tagTreeCounter& c, int64_t& ind) {
    ind = c.ind;
    return c.IsNull() ? 0 : static_cast<int32_t>(c.value);
  }

  COstrelCmpTree* m_pTree;
  std::vector<std::unique_ptr<tagBUF>> m_vRows;
  uint64_t m_nRows = 0;
  void ClearColumns();
  int32_t FindColumn(const std::string& name) const;

  mutable std::mutex m_lockColumns;  // guards the two below
  std::vector<std::string> m_vColumns;
  std::string m_strSchemColumn[2];
};
