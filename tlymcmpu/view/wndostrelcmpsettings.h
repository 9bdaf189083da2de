// The column settings view of one data comparison: the columns of both
// sides in two settings lists side by side, with their match state, types
// and compare and update settings, a status strip and the match-column
// tool. The view decides which groups of columns its lists show (ten
// switches shared by every settings view of the same owning comparison
// kind and kept in the profile), keeps the two lists starting at the same
// row after a match, and clears the settings on request.
//
// A data comparison view makes one for its engine's column settings and
// puts it in the lower tab control; the main view makes one that stands
// alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmp/engine/ostrelcmpstat.h"
#include "tlymcmp/settings/dostrelcmpsettings.h"
#include "tlymcmpu/cmplist/cmpmatchcoltool.h"
#include "tlymcmpu/cmplist/matchcolhostsettings.h"
#include "tlymcmpu/view/cmpsettingsshow.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"

class CDisplayListOstrelCmpSettings;
class CDisplayListCmp;
class CListCtrlOstrelCmpSettings;
class COstrelCmpDyn;
class COstrelCmpSettings;
class CWndOstrelStatusCmpSettings;
class SYNCID;
class wxShowEvent;

// The owning kind of a settings view that no comparison view owns.
const SYNCID& SYNCID_None();

// What the settings view asks of the data comparison's window behind it.
class IWndCmpSubject {
 public:
  virtual ~IWndCmpSubject() = default;
  // The window fetches its rows only when asked to.
  virtual bool IsRetrieveOnDemand() const = 0;
  // Asks the current display to bring the side's column of that name into view.
  virtual int32_t FindInDisplay(uint32_t side, const char* columnName, bool select) = 0;
};

// The window of a comparison whose rows are kept whole (not fetched in
// parts): the column settings.
template <class T>
class CWndOstrelCmpStat : public CWndOstrelCmp<T> {
 public:
  explicit CWndOstrelCmpStat(COstrelCmpStat<T>* cmp) : CWndOstrelCmp<T>(cmp), m_pCmpStat(cmp) {}
  COstrelCmpStat<T>* GetCmpStat() const { return m_pCmpStat; }

 private:
  COstrelCmpStat<T>* m_pCmpStat;
};

// The match-column tool of a settings view, over that view's column
// settings and their data comparison.
class COstrelSvcCmpMatchCol : public COstrelCmpMatchColTool {
 public:
  explicit COstrelSvcCmpMatchCol(CWndOstrelCmpSettings* wnd);
  COstrelSvcCmpMatchCol(const COstrelSvcCmpMatchCol& other);
  COstrelSvcCmpMatchCol& operator=(const COstrelSvcCmpMatchCol& other);
  CWndOstrelCmpSettings* GetWndSettings() const { return m_pWnd; }
  COstrelCmpSettings* GetCmpSettings() const;
  // The data comparison of the settings (null when they stand alone).
  COstrelCmpDyn* GetCmpSubject() const;
  int32_t GetCmprsnOid() const { return m_host.GetCmprsnOid(); }
  // The data comparison's view (null when the settings view stands alone).
  CWndOstrelCmpBase* GetWndCmpSubject() const;
  // The tool's cursor for a column under the pointer (0: the usual one).
  uint32_t GetCursor(int side, int64_t item) const { return GetCursorID(side, item); }

 private:
  void BindHost();
  CWndOstrelCmpSettings* m_pWnd;
  COstrelMatchColHostSettings m_host;
};

class CWndOstrelCmpSettings : public CWndOstrelCmpStat<TDOstrelCmpSettings> {
 public:
  static constexpr int ID_STATUS_SETTINGS = 1392;
  static constexpr int ID_LIST0 = 1026, ID_LIST1 = 1027;
  static constexpr int ID_CLEAR_SETTINGS = COstrelCmpSettingsShow::ID_CLEAR_SETTINGS;
  static constexpr uint32_t WM_SETTINGS_COMMAND_END = plt::WM_APP + 0x5E7;
  static constexpr int IMAGE_ID = 15825;

  // The settings and the view of their data comparison (none: the view
  // stands alone and keeps its switches under the None kind).
  explicit CWndOstrelCmpSettings(COstrelCmpSettings* settings, CWndOstrelCmpBase* owner = nullptr);
  ~CWndOstrelCmpSettings() override;
  // Makes the window with its strip and lists; false when one cannot be made.
  bool Create() override;
  void DestroyWindow() override;

  COstrelCmpSettings* GetCmpSettings() const { return m_pSettings; }
  // The data comparison of the settings; null when they have none.
  COstrelCmpDyn* GetCmpSubject() const;
  CWndOstrelCmpBase* GetWndOwner() const { return m_pOwner; }
  // The data comparison's window the lists ask (the owner unless given).
  IWndCmpSubject* GetWndCmpSubject() const { return m_pWndSubject; }
  void SetWndCmpSubject(IWndCmpSubject* wnd) { m_pWndSubject = wnd; }
  COstrelSvcCmpMatchCol* GetSvcMatchCol() override { return &m_matchColSvc; }
  CDisplayOstrelCmpBase* GetDisplay() const override;
  CListCtrlOstrelCmpSettings* GetList(int side) const { return m_pList[side & 1]; }
  CWndOstrelStatusCmpSettings* GetStatusSettings() const { return m_pStatusSettings; }
  const COstrelCmpSettingsShow& GetShow() const { return m_show; }

  int32_t GetImageID() const override { return IMAGE_ID; }
  bool AllowHideStatusBar() const override { return true; }

  // ---- the show-column switches of the owning kind
  bool IsShowColumnMatch() const { return m_show.IsShowColumnMatch(); }
  bool IsShowDataType() const { return m_show.IsShowDataType(); }
  bool IsShowSQLDataType() const { return m_show.IsShowSQLDataType(); }
  bool IsShowColumnSize() const { return m_show.IsShowColumnSize(); }
  bool IsShowDecimalDigits() const { return m_show.IsShowDecimalDigits(); }
  bool IsShowDescUnsigned() const { return m_show.IsShowDescUnsigned(); }
  bool IsShowColID() const { return m_show.IsShowColID(); }
  bool IsShowColComparison() const { return m_show.IsShowColComparison(); }
  bool IsShowColUpdate() const { return m_show.IsShowColUpdate(); }
  bool IsShowCountUniqueDif() const { return m_show.IsShowCountUniqueDif(); }
  void ShowColMatch(bool on) { ShowCol(SETTINGSSHOWCOL::Match, on); }
  void ShowDataType(bool on) { ShowCol(SETTINGSSHOWCOL::data_type, on); }
  void ShowSQLDataType(bool on) { ShowCol(SETTINGSSHOWCOL::sql_data_type, on); }
  void ShowColumnSize(bool on) { ShowCol(SETTINGSSHOWCOL::column_size, on); }
  void ShowDecimalDigits(bool on) { ShowCol(SETTINGSSHOWCOL::decimal_digits, on); }
  void ShowDescUnsigned(bool on) { ShowCol(SETTINGSSHOWCOL::desc_unsigned, on); }
  void ShowColID(bool on) { ShowCol(SETTINGSSHOWCOL::col_id, on); }
  void ShowColComparison(bool on) { ShowCol(SETTINGSSHOWCOL::Comparison, on); }
  void ShowColUpdate(bool on) { ShowCol(SETTINGSSHOWCOL::Update, on); }
  void ShowCountUniqueDif(bool on) { ShowCol(SETTINGSSHOWCOL::CountUniqueDif, on); }
  // Sets a switch; when it changed the lists build their columns again and
  // the search filter follows the shown columns.
  void ShowCol(const SETTINGSSHOWCOL& sw, bool on);
  // The lists' columns by switch: whether side 0's list shows each group.
  std::array<bool, 10> GetShownGroups() const;
  // Builds the columns again when they no longer agree with the switches
  // (changed in another settings view of the kind); whether it did.
  bool CheckColumnDisplay();
  void UpdateColumnDisplay();
  // The data comparison answers that updates apply to it.
  virtual bool IsUpdatesApplicable() const;
  // The settings lists of the view that have their windows (its own two
  // and any other made over it).
  std::vector<CListCtrlOstrelCmpSettings*> GetSettingsLists() const;
  void ResetItemCount();
  void AdjustColumnWidth();
  void SetColFilterOption(tagCmpColFilterOption& option) const override;

  // ---- one row, every row, or one row's stamp column of a side again
  void UpdateSettingsItem(unsigned side, int64_t row) override;
  void UpdateSettingsDisplay(unsigned side) override;
  using CWndOstrelCmpBase::UpdateSettingsDisplay;
  void UpdatePropertiesStampDisplay(unsigned side, int64_t row) override;

  // ---- what the owning view hears of
  void OnRsPendingChange(int side) override;
  // A match or unmatch on the side at the settings row id: the owner's
  // results follow; unless flags bit 2, the other list scrolls so that
  // both start at the same row.
  void OnMatchUnmatch(int side, int64_t row, uint32_t flags) override;
  intptr_t OnDoChange(uintptr_t wParam, intptr_t lParam) override;
  void OnSubjectDoChange();
  // A settings command ended (posted from its worker).
  void OnSettingsCommandEnd(uintptr_t wParam, intptr_t lParam);

  // ---- Clear Settings and the column filters that do not apply here
  bool OnUpdateClearSettings(std::string& text, bool menuNotPopup) const;
  // Whether the settings were cleared (false when refused or declined).
  bool OnClearSettings();
  bool OnUpdateColFilterNew1() const { return false; }
  bool OnUpdateColFilterNew2() const { return false; }
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  bool GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const;
  // Asks a question with Yes and No (the tests answer it); true for Yes.
  virtual bool AskYes(const char* text, const char* routine);

  void RecalcView() override;
  void OnShowTab() override;

 protected:
  void OnInitWnd() override;
  intptr_t OnMessage(const plt::Message& msg) override;
  // Makes the strip and the two lists; false when one cannot be made.
  bool OnCreate();
  void OnShowWindow(wxShowEvent& event);
  void OnShowView(bool show);

 private:
  void DestroyLists();
  // The position of the settings row with the side's row id (-1: none).
  int32_t FindRow(int side, int64_t rowID) const;

  COstrelCmpSettings* m_pSettings;
  CWndOstrelCmpBase* m_pOwner;
  std::unique_ptr<IWndCmpSubject> m_pOwnerSubject;
  IWndCmpSubject* m_pWndSubject = nullptr;
  bool m_bCreateFailed = false;
  COstrelCmpSettingsShow m_show;
  COstrelSvcCmpMatchCol m_matchColSvc;
  std::unique_ptr<CDisplayListOstrelCmpSettings> m_pDisplay;
  CListCtrlOstrelCmpSettings* m_pList[2] = {nullptr, nullptr};
  std::unique_ptr<CDisplayListCmp> m_pAdapter[2];
  CWndOstrelStatusCmpSettings* m_pStatusSettings = nullptr;
  bool m_bStatusShown = false;
};
