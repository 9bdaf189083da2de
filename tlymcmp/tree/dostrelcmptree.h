// The item store of a comparison tree: one in-memory row per item (a data
// comparison under the tree's folder or root) with its node, its comparison
// object while the tree keeps it open, its task status, the marks that tell
// in which "has" counts of the tree it is counted, and the counts captured
// from its comparison. Nothing here reads or writes a database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

class CDOstrelCmpTree : public TDOstrelCmpTree {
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
  // a schema term (empty: no column for that side).
  int32_t SetDataObject(const std::string& schemTerm0, const std::string& schemTerm1);
  void ClearDataObject();
  const std::vector<std::string>& GetColumnNames() const { return m_vColumns; }
  // The index of the named column, -1 when it is not defined.
  int32_t GetColNum(const char* name) const;
  int32_t GetColNumName() const { return GetColNum(szCN_name); }
  int32_t GetColNumTaskStatus() const { return GetColNum(szCN_status); }
  int32_t GetColNumObjectSchem(int side) const;
  const std::string& GetSchemColumnName(int side) const { return m_strSchemColumn[side & 1]; }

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
  int32_t GetCompColCountIgnore(int64_t rowID, int64_t& ind) const;
  int32_t GetCompColCountExclude(int64_t rowID, int side, int64_t& ind) const;
  // The "Status" text; empty without a status.
  std::string GetCompTaskStatus(int64_t rowID) const;
  std::string GetCompDisplayName(int64_t rowID) const;
  NODE* GetNode(int64_t rowID) const;

  bool IsEmpty(int64_t rowID) const;
  bool IsSame(int64_t rowID) const;
  bool DefaultOrder(int64_t a, int64_t b) const;
  // The live row ids sorted by DefaultOrder.
  std::vector<int64_t> SortByDefaultOrder() const;

 private:
  static int32_t Read(const tagTreeCounter& c, int64_t& ind) {
    ind = c.ind;
    return c.IsNull() ? 0 : static_cast<int32_t>(c.value);
  }

  COstrelCmpTree* m_pTree;
  std::vector<std::unique_ptr<tagBUF>> m_vRows;
  uint64_t m_nRows = 0;
  std::vector<std::string> m_vColumns;
  std::string m_strSchemColumn[2];
};
