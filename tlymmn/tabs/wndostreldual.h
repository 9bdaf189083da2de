// The two-sided panes: one item editor pane per side (side 0 left, side 1
// right) kept in step for layout, node and result-set changes, the editor
// view settings of the comparison kind and silent saving. The query pane
// edits the two queries of a query comparison, the where-clause pane the
// two where clauses of a table data comparison; each belongs to the data
// view that made it and goes into the SQL pane while that view's tab is
// shown. CWndOstrelDoBase is the pane of one list of an item's data object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tlymmn/tabs/itemtabpgtypes.h"
#include "tlymmn/tabs/wndostrelbase.h"
#include "tlymmn/tabs/wndostreltabpg.h"

class CListCtrlOstrelDoBase;
class COstrelBase;
class COstrelCmpBase;
class COstrelCmpQueryData;
class COstrelCmpTableData;
class CWndOstrelItemDyn;
class CWndOstrelItemEdit;
class CWndOstrelItemQuery;
class CWndOstrelItemWhereClause;
class NODE;
class SQL_TYPE;

// ---- a pane over one data-object list ---------------------------------------

class CWndOstrelDoBase : public CWndOstrelBase {
 public:
  // Sent by the engine's notify holder when the sort order changed.
  static constexpr uint32_t WM_SORT_CHANGED = plt::WM_APP + 0x55A;
  static constexpr uint32_t IDS_ITEMS_SELECTED = 335;

  explicit CWndOstrelDoBase(COstrelBase* item);
  void SetList(CListCtrlOstrelDoBase* list) { m_pList = list; }
  CListCtrlOstrelDoBase* GetList() const { return m_pList; }
  // "N items selected" while rows are selected, else empty.
  const std::string& GetRowSelectInfo(std::string& text) const;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  CListCtrlOstrelDoBase* m_pList = nullptr;
};

template <class T>
class CWndOstrelDoStat : public CWndOstrelDoBase {
 public:
  using CWndOstrelDoBase::CWndOstrelDoBase;
  void SetList(T* list) {
    m_pListT = list;
    CWndOstrelDoBase::SetList(list);
  }
  T* GetListT() const { return m_pListT; }

 private:
  T* m_pListT = nullptr;
};

template <class T>
class CWndOstrelDo : public CWndOstrelDoStat<T> {
 public:
  using CWndOstrelDoStat<T>::CWndOstrelDoStat;
};

// ---- the two-sided panes ---------------------------------------------------------

class CWndOstrelDual : public CWndOstrelTabpg {
 public:
  static constexpr int ID_LINE_WRAP = 1473;
  static constexpr int ID_LINE_NUMBERS = 1472;
  static constexpr int ID_VIEW_WHITE_SPACE = 1797;
  static constexpr int ID_VIEW_LINE_ENDS = 1798;
  static constexpr uint32_t IDS_VIEW_WHITE_SPACE = 316, IDS_VIEW_LINE_ENDS = 318;
  static constexpr uint32_t IDS_VIEW_WHITE_SPACE_KEY = 320, IDS_VIEW_LINE_ENDS_KEY = 321;

  CWndOstrelDual();
  ~CWndOstrelDual() override;
  void Init();

  // ---- what the kinds fill
  virtual const std::string& GetItemText(std::string& text) const;
  int32_t GetImageID() const override = 0;
  virtual const SQL_TYPE& GetSQLType() const = 0;
  virtual const std::string& GetLabel(std::string& label) const = 0;
  virtual intptr_t OnItemNameChanged(uintptr_t wParam, intptr_t lParam) { (void)wParam, (void)lParam; return 0; }

  // ---- a page of the SQL pane
  const SQL_TYPE& GetItemType() const { return GetSQLType(); }
  long SaveSilentUpdates() { return SaveSilentUpdates(0); }
  int32_t SaveSilentUpdates(uint32_t flags) override;
  bool Create(wxWindow* parent, const wxRect& rect) { return CreateOnDemand(parent, rect); }
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  // Creates the side panes; 0, or -1.
  virtual int OnCreate();

  void OnInitWnd() override {}
  void SetNA() override { (void)IsCreated(); }
  uint32_t GetItemTypeID() const override;
  const std::string& GetName(std::string& name) const override { return GetLabel(name); }
  void RecalcView() override;
  // The side panes' places for a client size.
  void CalcView(wxPoint points[2], wxSize sizes[2], int cx, int cy) const;

  CWndOstrelItemEdit* GetWndItem(int side) const { return m_pWndItem[side & 1]; }
  virtual void SetWndItem(int side, CWndOstrelItemEdit* pane);
  void OnDoRsOidChange();
  void OnNodeChanged(const NODE* node);

  // ---- the editor view settings of the comparison kind, both editors at once
  void OnLineWrap();
  void OnLineNumbers();
  void OnViewWhiteSpace();
  void OnViewLineEnds();
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  void OnShowDual(wxShowEvent& event);
  void OnSizeDual(wxSizeEvent& event);
  // Leaves the SQL pane that shows it (a pane going with its view).
  void DetachFromSQLPane();
  // Applies the kind's view options to each side's editor where it differs.
  void ApplyViewOptions();

  CWndOstrelItemEdit* m_pWndItem[2] = {nullptr, nullptr};
};

class CWndOstrelDualDyn : public CWndOstrelDual {
 public:
  // view: the data view that owns the pane, null for the SQL pane's own.
  explicit CWndOstrelDualDyn(CWndOstrelBase* view);
  // The two-sided pane of the view's data comparison: the query pane of a
  // query comparison, the where-clause pane of a table's, else null.
  static CWndOstrelDualDyn* MakeFor(CWndOstrelBase* view, COstrelCmpBase* cmp);
  CWndOstrelBase* GetView() const { return m_pView; }
  COstrelFcd* GetFcd() const override;
  CWndOstrelItemDyn* GetWndItemDyn(int side) const { return m_pWndItemDyn[side & 1]; }
  void SetWndItem(int side, CWndOstrelItemEdit* pane) override;

  bool AllowInlineCDChange();
  bool AllowOrderByClauseCDChange(int side);
  void OnInlineCDPropertyChange();
  void OnOrderByClauseCDChange(int side);
  int OnCreate() override;
  // The view hears that a side's item has another name.
  intptr_t OnItemNameChanged(uintptr_t wParam, intptr_t lParam) override;

 protected:
  // Makes the pane object of a side, which this pane keeps.
  virtual CWndOstrelItemDyn* MakeSidePane(int side) = 0;

  CWndOstrelBase* m_pView;
  CWndOstrelItemDyn* m_pWndItemDyn[2] = {nullptr, nullptr};
};

class CWndOstrelDualQuery : public CWndOstrelDualDyn {
 public:
  static constexpr int ID_CREATE = 166;
  static constexpr int32_t IMAGE_ID = 15630;

  CWndOstrelDualQuery(CWndOstrelBase* view, COstrelCmpQueryData* cmp);
  ~CWndOstrelDualQuery() override;
  const SYNCID& GetSyncID() const override;
  const SQL_TYPE& GetSQLType() const override;
  const std::string& GetLabel(std::string& label) const override { return label = "Query"; }
  int32_t GetImageID() const override { return IMAGE_ID; }
  CWndOstrelItemQuery* GetWndItemQuery(int side) const { return m_pQuery[side & 1].get(); }
  COstrelCmpQueryData* GetCmp() const { return m_pCmp; }

  // A side's query changed: the view shows its node again and the other
  // side's template follows.
  void OnNodeQueryChanged(int side);
  void OnQueryTextChanged(uint32_t flags);

 protected:
  CWndOstrelItemDyn* MakeSidePane(int side) override;

 private:
  COstrelCmpQueryData* m_pCmp;
  std::unique_ptr<CWndOstrelItemQuery> m_pQuery[2];
};

class CWndOstrelDualWhereClause : public CWndOstrelDualDyn {
 public:
  static constexpr int ID_CREATE = 716;
  static constexpr int32_t IMAGE_ID = 16095;

  // Without a view and comparison: the SQL pane's own, which shows nothing.
  CWndOstrelDualWhereClause(CWndOstrelBase* view, COstrelCmpTableData* cmp);
  ~CWndOstrelDualWhereClause() override;
  const SYNCID& GetSyncID() const override;
  const SQL_TYPE& GetSQLType() const override;
  const std::string& GetLabel(std::string& label) const override { return label = "Where Clause"; }
  int32_t GetImageID() const override { return IMAGE_ID; }
  CWndOstrelItemWhereClause* GetWndItemWhereClause(int side) const { return m_pWcl[side & 1].get(); }
  COstrelCmpTableData* GetCmp() const { return m_pCmp; }

 protected:
  CWndOstrelItemDyn* MakeSidePane(int side) override;

 private:
  COstrelCmpTableData* m_pCmp;
  std::unique_ptr<CWndOstrelItemWhereClause> m_pWcl[2];
};
