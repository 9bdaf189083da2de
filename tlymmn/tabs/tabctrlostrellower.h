// The tab control under the main tab control: the message pane, the column
// settings view and the SQL pane. It passes the log panes' attention marks to
// its labels and on to the main tab control, selects log and SQL kinds on
// request, and hosts its pages' filter-on toolbars.
#pragma once

#include "tlymmn/tabs/toolbarostrelsearch.h"

class LOGPANE_TYPE;
class SQL_TYPE;

class CTabCtrlOstrelLower : public MXToolbarOstrelSearch<SEARCHTABCTRL> {
 public:
  static constexpr uint32_t IDR_BACKGROUND_MENU = 1394;
  static constexpr int ID_SETTINGS_VIEW = 162;
  static constexpr int ID_HIDE = 2088;
  static constexpr int ID_STATUS_BAR = 59393;

  explicit CTabCtrlOstrelLower(IOstrelTabHost* host);
  ~CTabCtrlOstrelLower() override;
  // Creates the control with its three tabs.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  int32_t Select(const LOGPANE_TYPE& type);
  int32_t Select(const SQL_TYPE& type);
  bool Has(const LOGPANE_TYPE& type) const;
  bool Has(const SQL_TYPE& type) const;
  bool IsCurSel(const LOGPANE_TYPE& type) const;
  bool IsCurSel(const SQL_TYPE& type) const;
  CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE& type) const;
  void SetSQLWnd(CWndOstrelDual* wnd);
  CWndOstrelMsg* GetWndMsg() const { return m_pWndMsg; }
  CWndOstrelSQL* GetWndSQL() const { return m_pWndSQL; }
  CWndOstrelRuns* GetWndRuns() const { return m_pWndRuns; }
  IOstrelTabpg* GetWndCmpSettings() const { return m_pWndCmpSettings; }
  // The run-history pane made elsewhere; deleted with the control.
  void SetWndRuns(CWndOstrelRuns* runs) { m_pWndRuns = runs; }

  bool IsActive(int32_t index) override;
  bool IsActive() override;
  const char* GetSection() override { return "Lower"; }
  int32_t GetBackgroundMenuResourceID() override { return int32_t(IDR_BACKGROUND_MENU); }
  int GetMinHeight() override;
  bool IsOnBackground(const wxPoint& point) override;
  void OnDetachTab(IOstrelTabpg* page) override;
  void OnShowTab(IOstrelTabpg* old, IOstrelTabpg* page, bool browsing) override;
  void RecalcView(int cx, int cy) override;
  void OnDPIChangedBeforeParent() override;
  IOstrelTabpg* GetCurTabpg() override { return GetTabpg(); }
  bool GetSearchToolbarPosInfo(const wxSize& toolbar, int cx, int cy, wxPoint& at) override;

 protected:
  int OnTabMsg(const COstrelTabEvent& event) override;

 private:
  void OnShowWindow(wxShowEvent& event);
  CWndOstrelMsg* m_pWndMsg = nullptr;
  CWndOstrelSQL* m_pWndSQL = nullptr;
  CWndOstrelRuns* m_pWndRuns = nullptr;
  IOstrelTabpg* m_pWndCmpSettings = nullptr;
};
