// The display of a comparison window: it knows the window's two panes (side
// 0 and side 1), places them one above the other (Horizontal, the default)
// or side by side (Vertical) with their titles and the window's status
// strip, keeps the view options (white space, line ends, line numbers,
// wrapping) in step on both panes, and fans the comparison's notifications
// out to both. It does not own the panes: the window makes them and hands
// them over with SetPane.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "tlymcmpu/cmpiface/displayhost.h"
#include "tlymcmpu/display/calcview.h"
#include "tlymcomu/types/displaytype.h"

class COstrelCmpBase;
class CWndOstrelStatus;
class NODE;
class SYNCID;
class wxWindow;
struct tagTitleInfo;

class CDisplayOstrelCmpBase : public wxEvtHandler {
 public:
  using tagCalcView = ::tagCalcView;
  // Commands of the owning window the display answers.
  static constexpr int ID_VIEW_WHITE_SPACE = 1797;
  static constexpr int ID_VIEW_LINE_ENDS = 1798;
  static constexpr int ID_VIEW_LINE_NUMBERS = 1472;
  static constexpr int ID_VIEW_LINE_WRAP = 1473;
  static constexpr int ID_VIEW_HORIZONTAL = 1400;
  static constexpr int ID_TITLE_SIDE_BY_SIDE = 1825;

  explicit CDisplayOstrelCmpBase(IOstrelCmpDisplayHost* wnd);
  ~CDisplayOstrelCmpBase() override = default;

  IOstrelCmpDisplayHost* GetWndCmpBase() const { return m_pWnd; }
  COstrelCmpBase* GetCmpBase() const { return m_pWnd ? m_pWnd->GetCmpBase() : nullptr; }
  const SYNCID& GetSyncID() const;
  CWndOstrelStatus* GetWndStatus() const { return m_pWnd ? m_pWnd->GetWndStatus() : nullptr; }
  bool AllowShowTitle() const { return m_pWnd && m_pWnd->AllowShowTitle(); }

  const DISPLAYTYPE& GetDisplayType() const { return *m_pDisplayType; }
  // Sets the layout and stores its code under "DisplayType", keyed by the view kind.
  void SetDisplayType(const DISPLAYTYPE& type);
  bool IsTitleSideBySide() const { return m_bTitleSideBySide; }
  void SetTitleSideBySide(bool on) { m_bTitleSideBySide = on; }
  // Reads both options again; false when either changed (lay out again).
  bool AdjustRecalcViewOptions();
  // The stored display type of a view kind (Horizontal when none or unknown).
  static const DISPLAYTYPE& ReadDisplayType(const SYNCID& kind);

  // The panes: the generic window of each side (the typed displays keep the typed pane too).
  wxWindow* GetPaneWnd(unsigned side) const { return side < 2 ? m_pPane[side] : nullptr; }
  bool IsVisible() const;

  // ---- layout
  virtual int GetPadMiddle(const DISPLAYTYPE& type) const { return 4; }
  virtual void CalcView(const tagCalcRect& client, tagCalcView& out);
  virtual void RecalcView(const tagCalcRect& client);
  tagCalcRect GetTitleRectangle(unsigned side);
  tagCalcRect GetTitleRectangle(const tagCalcRect& client, unsigned side);
  // Puts the side's title rectangle into the title information.
  void SetTitleRectangle(unsigned side, tagTitleInfo& info);

  // ---- view options
  virtual bool IsLineWrapApplicable() const = 0;
  virtual bool IsLineWrap() const = 0;
  virtual void SetLineWrap(bool on) = 0;
  virtual bool IsLineNumbersApplicable() const = 0;
  virtual bool IsLineNumbers() const = 0;
  virtual void SetLineNumbers(bool on) = 0;
  virtual bool IsViewWhiteSpaceApplicable() const = 0;
  virtual bool GetViewWhiteSpace() const = 0;
  virtual void SetViewWhiteSpace(bool on) = 0;
  virtual bool IsViewLineEndsApplicable() const = 0;
  virtual bool GetViewLineEnds() const = 0;
  virtual void SetViewLineEnds(bool on) = 0;
  virtual bool IsViewShowNullApplicable() const { return false; }
  void OnViewWhiteSpace();
  void OnViewLineEnds();
  void OnViewLineNumbers();
  void OnViewLineWrap();
  // Enabled, checked and text of a view command (popup: one of the program's popup menus).
  struct tagCmdState {
    bool enabled = false;
    bool checked = false;
    std::string text;
  };
  bool OnUpdateViewCommand(int id, bool popup, tagCmdState& state) const;
  void OnUpdateViewWhiteSpace(bool popup, tagCmdState& state) const { OnUpdateViewCommand(ID_VIEW_WHITE_SPACE, popup, state); }
  void OnUpdateViewLineEnds(bool popup, tagCmdState& state) const { OnUpdateViewCommand(ID_VIEW_LINE_ENDS, popup, state); }
  void OnUpdateViewLineNumbers(tagCmdState& state) const { OnUpdateViewCommand(ID_VIEW_LINE_NUMBERS, false, state); }
  void OnUpdateViewLineWrap(tagCmdState& state) const { OnUpdateViewCommand(ID_VIEW_LINE_WRAP, false, state); }

  // ---- what both panes are told
  virtual long FindInDisplay(unsigned side, unsigned column, bool flag) = 0;
  virtual long FindInDisplay(unsigned side, const char* column, bool flag) = 0;
  virtual long GoToItem(unsigned side, int64_t item) = 0;
  virtual std::vector<unsigned> GetDataObjectColumns(unsigned side) const = 0;
  virtual std::vector<unsigned> GetSearchColumns(unsigned side) const = 0;
  virtual short GetDisplayColCount() const = 0;
  virtual short GetFilteredColCount() const = 0;
  virtual short GetHiddenColCount(unsigned side) const = 0;
  virtual int64_t GetItemCount() const = 0;
  virtual bool IsRowSelectionApplicable() const = 0;
  virtual int64_t GetSelectedRowCount(unsigned side) const = 0;
  virtual void ClearRowSelection() = 0;
  virtual void GetTitleInfo(unsigned side, tagTitleInfo& info) = 0;
  virtual void OnCmprnsOidChange() = 0;
  virtual void OnColVisibleChanged() = 0;
  virtual void OnPreResetDataObject(unsigned side) = 0;
  virtual void OnDoChange(plt::Event* event) = 0;
  virtual void OnMatchUnmatch(unsigned side, int64_t row, uint32_t flags) = 0;
  virtual void OnPreDataReset(bool flag) = 0;
  virtual void OnDataReset(bool pre) = 0;
  // Posts the redisplay request to both panes.
  virtual void OnUpdateDisplay();
  virtual void OnPreRetrieve(NODE* node) = 0;
  virtual void OnPostRetrieve(NODE* node) = 0;
  virtual void OnRsChanged() = 0;
  virtual void OnRsPendingChange(unsigned side) = 0;
  virtual void RefreshItemCount(uint32_t flags) = 0;
  virtual void RefreshSortIndicator() = 0;
  virtual void SetItemCount(int64_t count, uint32_t flags) = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void OnBusyBegin() = 0;
  virtual void OnBusyEnd() = 0;
  virtual void UpdateDisplay(uint32_t flags) = 0;

 protected:
  void SetPaneWnd(wxWindow* pane, unsigned side) {
    if (side < 2) m_pPane[side] = pane;
  }
  // The client rectangle of the owning window (empty without one).
  tagCalcRect GetClientRect() const;

 private:
  const DISPLAYTYPE* m_pDisplayType;
  bool m_bTitleSideBySide = false;
  wxWindow* m_pPane[2] = {nullptr, nullptr};
  IOstrelCmpDisplayHost* m_pWnd;
};
