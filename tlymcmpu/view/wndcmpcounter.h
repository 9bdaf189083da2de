// The counters of a comparison: rows (of a kind, that differ in one column
// pair, pending updates of a side, rows of one column of a side), columns
// and the objects of a comparison tree. Each shows its count, draws its
// filter dot while its filter is on and turns a click into a filter: a
// plain click filters by the counter's kind (a second one clears), Ctrl or
// the middle button adds it, the Filtered counters invert.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymmn/tabs/wndcounter.h"

class CWndOstrelCmpBase;
class COstrelCmpDyn;
class wxMenu;

class CWndCmpCounter : public CWndCounter {
 public:
  CWndCmpCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE& kind, uint32_t flags);
  CWndOstrelCmpBase* GetView() const { return m_pView; }
  COstrelCmpDyn* GetCmpDyn() const;
  uint32_t GetFlags() const { return m_nFlags; }
  // A button came up on the counter (pressed there): do what the click asks.
  void OnLButtonUp(bool ctrl) override;
  void OnMButtonUp() override;
  // Whether the counter's kind is the Filtered one (which inverts).
  virtual bool IsFilteredKind() const { return false; }
  virtual void InvertFilter() {}

 protected:
  void OnClick(cmpview::MouseButton button, bool ctrl);

 private:
  CWndOstrelCmpBase* m_pView;
  uint32_t m_nFlags;
};

// Rows of one kind.
class CWndCmpRowCounter : public CWndCmpCounter {
 public:
  static constexpr int ID_MENU = 1305;
  CWndCmpRowCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind, uint32_t flags);
  const COUNTER_TYPE_ROW& GetRowKind() const { return m_kindRow; }
  // A row filter mask of the owner: the dot hides while it is part of the
  // row filter and shares a bit with the counter's own mask.
  void AddCompanionFilter(uint32_t mask) { m_setCompanions.insert(mask); }

  bool AllowFilter() const override;
  void ProcessFilterClick(bool add) override;
  bool IsPartialCount() const override;
  int GetMenuID() const override { return ID_MENU; }
  bool IsPartOfFilter() const override;
  bool IsShowFilterIndicator() const override;
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;
  void OnAddRemoveFilter() override;
  bool IsFilteredKind() const override { return m_kindRow.Is(COUNTER_TYPE_ROW::FILTERED); }
  void InvertFilter() override;

 private:
  std::set<uint32_t> m_setCompanions;
  const COUNTER_TYPE_ROW& m_kindRow;
};

// What a column counter does with the column-property commands of its
// popup: they go to the current side's pane, which applies them to its
// columns; the "Do not compare" item names the side it stands for.
class COstrelSvcPaneCmp;

// The column-property service of one side of a counter (deleted where its type is known).
struct CCmpCounterSvcDeleter {
  void operator()(COstrelSvcPaneCmp* svc) const;
};
using CmpCounterSvcPtr = std::unique_ptr<COstrelSvcPaneCmp, CCmpCounterSvcDeleter>;

namespace cmpcounter {
// After a counter's own entries: "Comparison Settings 1" and 2, each the
// column popup of its side's service; the ids each side's popup carries.
void AppendSettingsMenus(wxMenu* menu, const CmpCounterSvcPtr (&svc)[2], std::set<int> (&ids)[2]);
// A command of one side's popup, carried out by that side's service; the
// side, or -1 when neither popup carries it.
int OnSettingsCommand(int id, const CmpCounterSvcPtr (&svc)[2], const std::set<int> (&ids)[2]);
}  // namespace cmpcounter

template <class T>
class MXWndCmpColCounter : public T {
 public:
  static constexpr int ID_MENU = 130;
  static constexpr int ID_DO_NOT_COMPARE = 179;
  template <class... A>
  explicit MXWndCmpColCounter(A&&... args) : T(std::forward<A>(args)...) {}
  int GetCurSide() const { return m_nCurSide; }
  // The update of 179 carries 175 plus the side in its item data.
  void OnUpdateDoNotCompare(intptr_t itemData) {
    if (itemData == 175 || itemData == 176) m_nCurSide = int(itemData - 175);
  }
  // A column-property command (176 to 191, 200 to 231, 850 to 881, 1280
  // to 1282, 1701, 1755 to 1757, 1764, 2015).
  static bool IsColPropertyCommand(int id) {
    return (id >= 176 && id <= 191) || (id >= 200 && id <= 231) || (id >= 850 && id <= 881) ||
           (id >= 1280 && id <= 1282) || id == 1701 || (id >= 1755 && id <= 1757) || id == 1764 || id == 2015;
  }
  // The service of a side: its columns are the counter's.
  COstrelSvcPaneCmp* GetSvcPane(int side) const { return m_pSvc[side & 1].get(); }
  void OnPrePopupMenu(wxMenu* menu) override {
    T::OnPrePopupMenu(menu);
    cmpcounter::AppendSettingsMenus(menu, m_pSvc, m_setIds);
  }
  bool OnCommand(int id) override {
    if (T::OnCommand(id)) return true;
    const int side = cmpcounter::OnSettingsCommand(id, m_pSvc, m_setIds);
    if (side < 0) return false;
    m_nCurSide = side;
    return true;
  }

 protected:
  int m_nCurSide = 0;
  CmpCounterSvcPtr m_pSvc[2];
  std::set<int> m_setIds[2];
};

// Columns of one kind.
// The counter a column counter builds on, and the row counter a row counter
// of one differing column pair builds on.
using WndCmpColCounterTYPE = CWndCmpCounter;

class CWndCmpColCounter : public MXWndCmpColCounter<WndCmpColCounterTYPE> {
 public:
  CWndCmpColCounter(CWndOstrelCmpBase* view, const COUNTER_TYPE_COL& kind, uint32_t flags);
  const COUNTER_TYPE_COL& GetColKind() const { return m_kindCol; }
  uint16_t GetColMask() const;

  bool AllowFilter() const override;
  void ProcessFilterClick(bool add) override;
  int GetMenuID() const override { return ID_MENU; }
  bool IsPartOfFilter() const override;
  bool IsToolTipTextApplicable() const override;
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;
  void OnAddRemoveFilter() override;
  bool IsFilteredKind() const override { return m_kindCol.Is(COUNTER_TYPE_COL::FILTERED); }
  void InvertFilter() override;

 private:
  const COUNTER_TYPE_COL& m_kindCol;
};

// Rows that differ in one column pair.
using WndCmpRowCounterDifColTYPE = CWndCmpRowCounter;

class CWndCmpRowCounterDifCol : public MXWndCmpColCounter<WndCmpRowCounterDifColTYPE> {
 public:
  CWndCmpRowCounterDifCol(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind);
  // The pair counted; each side's service acts on its side's column.
  void SetColPair(const tagColPair& pair);
  const tagColPair& GetColPair() const { return m_colPair; }
  void ProcessFilterClick(bool add) override;
  void OnAddRemoveFilter() override;
  bool IsPartOfFilter() const override;
  // The rows that differ in the pair; the unique values of its side 0
  // column (after the unique count itself when it is cut).
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;
  const std::string& GetUniqueValToolTip(std::string& text) const override;
  int GetMenuID() const override { return ID_MENU; }

 private:
  tagColPair m_colPair;
};

// The pending deletes, inserts or updates of a side.
class CWndCmpRowCounterPendingUpdates : public CWndCmpRowCounter {
 public:
  CWndCmpRowCounterPendingUpdates(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind, uint32_t flags,
                                  uint32_t side);
  uint32_t GetSide() const { return m_nSide; }
  // The one "Cl&ear Pending …" item the popup gets, and its command.
  int GetClearCommand() const;
  std::string GetClearText() const;
  void OnPrePopupMenu(wxMenu* menu) override;
  // The clear commands go to the side's pane; false when it did not take them.
  bool RouteToPane(int id);

 private:
  uint32_t m_nSide;
};

// Rows of one column of a side (a pending update of the column).
class CWndCmpRowCounterUpdCol : public CWndCmpRowCounter {
 public:
  CWndCmpRowCounterUpdCol(CWndOstrelCmpBase* view, const COUNTER_TYPE_ROW& kind);
  void SetSideColumn(int side, int column) {
    m_nSide = side;
    m_nColumn = column;
  }
  void ProcessFilterClick(bool add) override;
  void OnAddRemoveFilter() override;
  bool IsPartOfFilter() const override;
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;

 private:
  int m_nSide = -1;
  int m_nColumn = -1;
};

// The objects of a comparison tree: the owner is the tree's window.
class CWndCmpObjCounter : public CWndCounter {
 public:
  CWndCmpObjCounter(CWndOstrelBase* owner, const COUNTER_TYPE& kind, uint32_t mask, uint32_t flags);
  bool AllowFilter() const override;
  void OnLButtonUp(bool ctrl) override;
  void OnMButtonUp() override;
  void ProcessFilterClick(bool add) override;
  bool IsPartOfFilter() const override;
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;
  void OnAddRemoveFilter() override;
  int GetMenuID() const override { return CWndCmpRowCounter::ID_MENU; }

 private:
  CWndOstrelBase* m_pOwner;
  uint32_t m_nMask;
};
