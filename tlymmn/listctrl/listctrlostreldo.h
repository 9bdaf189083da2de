// The row list over a data object: its rows are the object's rows, its
// columns chosen data-object columns, each with its format, an optional
// counter and value map. The runs list and the comparison-tree list are
// lists of this kind (a list that maps values to pictures, as the tree list
// does, keeps its maps itself). The list knows its pane only through what it asks of
// it: the pane's application object and its comparison kind.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/listctrl/headerctrlbase.h"
#include "tlymmn/listctrl/listctrlostrelbase.h"

class SYNCID_ANC;

// What a data-object list asks of the pane that shows it.
class IOstrelDoPaneHost {
 public:
  virtual ~IOstrelDoPaneHost() = default;
  virtual COstrelBase* GetBase() = 0;
  virtual const SYNCID_ANC& GetSyncID() = 0;
};

class CListCtrlOstrelDoBase : public CListCtrlOstrelBase {
 public:
  explicit CListCtrlOstrelDoBase(IOstrelDoPaneHost* pane) : m_pPane(pane) {}
  COstrelBase* GetBase() const { return m_pPane ? m_pPane->GetBase() : nullptr; }
  // The application object is busy binding its node.
  bool IsSetActive() const {
    const COstrelBase* b = GetBase();
    return b && b->IsSetActive();
  }
  bool AllowColumnResize() override { return CListCtrlOstrelBase::AllowColumnResize() && !IsSetActive(); }
  const SYNCID_ANC& GetSyncID() override;
  void SetHeaderCtrl(CHeaderCtrlBase* header) override {
    m_pHeaderDo = dynamic_cast<CHeaderCtrlDoBase*>(header);
    CListCtrlOstrelBase::SetHeaderCtrl(header);
  }
  // Cells of the list are shown as they are, never suppressed.
  virtual bool IsSuppressedTextDisplay() const { return false; }

 protected:
  CHeaderCtrlDoBase* m_pHeaderDo = nullptr;
  IOstrelDoPaneHost* m_pPane;
};

// A list over a data object of the row kind T (T's tagBUF rows).
template <class T>
class CListCtrlOstrelDo : public CListCtrlOstrelDoBase {
 public:
  using CounterFn = int64_t (CListCtrlOstrelDo::*)(int32_t col, int64_t& state);
  struct tagDisplayCol {
    int32_t m_nDoCol = -1;
    int32_t m_nFormat = 0;  // 0 left, 1 right, 2 centred
    CounterFn m_pfCounter = nullptr;
    tagSubCounter m_subCounter;
    uint32_t m_nRowFilter = 0;  // the row-filter bit of the column's counter
  };

  CListCtrlOstrelDo(IOstrelDoPaneHost* pane, CQVDataObject<T>* data) : CListCtrlOstrelDoBase(pane), m_pDo(data) {}
  CQVDataObject<T>* GetDo() const { return m_pDo; }

  // Appends a column of the data-object column; its header text is the
  // column's name unless one is given. The header column's index.
  int32_t AddDisplayColumn(int32_t doCol, const char* label, int32_t format, int32_t width, CounterFn counter = nullptr,
                           uint32_t rowFilter = 0) {
    tagDisplayCol c;
    c.m_nDoCol = doCol;
    c.m_nFormat = format;
    c.m_pfCounter = counter;
    c.m_nRowFilter = rowFilter;
    const int32_t index = int32_t(m_vCols.size());
    m_vCols.push_back(c);
    if (doCol >= 0) {
      m_vDataObjectColumns.push_back(uint32_t(doCol));
      m_vSearchColumns.push_back(uint32_t(doCol));
    }
    if (counter) m_setSubCounters.insert(index);
    std::string text = label ? label : "";
    if (text.empty())
      if (const tagBoundColAttr* a = Bca(doCol)) text = a->m_szName ? a->m_szName : "";
    return m_pHeader ? m_pHeader->InsertItem(index, text.c_str(), format, width) : index;
  }
  // By name: the data object's column of that name.
  int32_t AddDisplayColumn(const char* name, const char* label, int32_t format, int32_t width) {
    return AddDisplayColumn(GetResultSetCol(name), label ? label : name, format, width);
  }
  const std::vector<tagDisplayCol>& GetDisplayCols() const { return m_vCols; }

  int32_t GetDataObjectCol(int32_t col) override { return Col(col) ? Col(col)->m_nDoCol : -1; }
  int32_t GetResultSetCol(int32_t col) override { return GetDataObjectCol(col); }
  int32_t GetResultSetCol(const char* name) override {
    if (!m_pDo || !name) return -1;
    const tagBoundColAttr* a = m_pDo->GetBoundColAttr(name, true);
    const auto& cols = m_pDo->GetColumns();
    for (size_t i = 0; a && i < cols.size(); ++i)
      if (cols[i] == a) return int32_t(i);
    return -1;
  }
  int32_t GetAlignment(uint32_t col) override { return Col(int32_t(col)) ? Col(int32_t(col))->m_nFormat : 0; }
  int32_t GetSubItemAlignment(int32_t col) override { return GetAlignment(uint32_t(col)); }
  tagSubCounter& GetSubCounter(uint32_t col) override {
    static tagSubCounter none;
    return col < m_vCols.size() ? m_vCols[col].m_subCounter : none;
  }
  bool IsReadOnly() override { return true; }
  void DeleteColumns() override {
    CListCtrlOstrelBase::DeleteColumns();
    m_vCols.clear();
    m_setSubCounters.clear();
  }
  int32_t GetSubItemResultSetCol(int32_t col) override { return GetDataObjectCol(col); }
  const tagBoundColAttr* GetResultSetBCA(uint32_t col) override { return Bca(int32_t(col)); }
  // The data object renders the cell of the column's data-object column.
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) override {
    const tagBoundColAttr* a = Bca(GetDataObjectCol(col));
    const auto* r = m_pDo && row >= 0 ? m_pDo->GetRow(uint64_t(row)) : nullptr;
    if (!a || !r) return gt.ResetToNull();
    const char* base = reinterpret_cast<const char*>(r);
    const int64_t ind = *reinterpret_cast<const int64_t*>(base + a->m_nIndOffset);
    if (ind == SQL_NULL_DATA) return gt.ResetToNull();
    // A value: the text is not null, whatever the text object held before.
    const void* value = base + a->m_nValueOffset;
    gt.ResetToNull();
    gt.SetIND(ind);
    gt.SetVal(value);
    gt.SetUnicode(a->m_nCType == SQL_C_WCHAR);
    return CQVODBCDataType::Get().GetText(gt, value, ind, *a, nullptr);
  }
  const char* GetSaveAsFileName(std::string& name) override {
    name = m_pDo ? m_pDo->GetSQLTableName() : "";
    return name.c_str();
  }
  using IPaneOstrel::GetSaveAsFileName;

 protected:
  const tagDisplayCol* Col(int32_t col) const {
    return col >= 0 && size_t(col) < m_vCols.size() ? &m_vCols[size_t(col)] : nullptr;
  }
  const tagBoundColAttr* Bca(int32_t doCol) const {
    if (!m_pDo || doCol < 0) return nullptr;
    const auto& cols = m_pDo->GetColumns();
    return size_t(doCol) < cols.size() ? cols[size_t(doCol)] : nullptr;
  }

  std::vector<tagDisplayCol> m_vCols;
  std::unordered_set<int32_t> m_setSubCounters;
  CQVDataObject<T>* m_pDo;
};

// The same over a data object of fixed rows.
template <class T>
class CListCtrlOstrelDoStat : public CListCtrlOstrelDo<T> {
 public:
  using CListCtrlOstrelDo<T>::CListCtrlOstrelDo;
};
