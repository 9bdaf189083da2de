// The column-property service of a pane that shows one side of a data
// comparison: it turns the columns the user means in the pane into column
// pairs of the column-settings comparison, builds the column popup, carries
// out the key, match, compare, hide, update and content-type commands on
// those pairs (the settings comparison stores them), answers their menu
// states, and tells the data comparison's window what changed. It also
// hands the cells of both sides to a difference program.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmpapply.h"
#include "tlymcmpu/cmplist/paneostrelcmp.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

class COUNTER_TYPE_COL;
class CWndOstrelCmpBase;
class OPTIONGROUP_DiffApp;
class wxMenu;
class wxUpdateUIEvent;

// What the service asks of the comparison view beyond its engine: refresh
// after a match, a refreshed settings row, and the column-settings view it
// filters or moves to. A view that has no settings view answers false.
class ICmpSettingsViewLink {
 public:
  virtual ~ICmpSettingsViewLink() = default;
  // mode 0 unmatched, 1 matched, 3 all matched; rowID -1 for all.
  virtual void OnMatchUnmatch(uint32_t side, int64_t rowID, int mode) = 0;
  // The settings lists of both sides show the settings item again.
  virtual void UpdateSettingsItem(int32_t item) = 0;
  // Filters the settings view's rows on the text and shows that view.
  virtual bool FilterSettings(const std::string& text) = 0;
  // Shows the settings view at the side's settings item.
  virtual bool GoToSettingsItem(uint32_t side, int32_t item) = 0;
  // The view's engine binds its node: the settings view is not to be moved.
  virtual bool IsSetActive() const = 0;
};

// The effective column pairs of a pane (the current one first) and the
// first pair's rows.
struct tagCpSettingsInfo {
  std::vector<int32_t> m_vItems;
  std::vector<int64_t> m_vIDs;
  std::set<int64_t> m_setPropertyCols;
  tagTDOstrelCmpSettingsBuf* m_pRow = nullptr;
  tagTDOstrelCmpSettingsBuf* m_pOther = nullptr;
  bool m_bOtherMissing = false;
  const PlaceHolderType* m_pPlaceHolder = &PlaceHolderType::None;
};

// A menu entry's state as the service answers it: check 2 is the
// indeterminate mark of a selection whose columns may differ.
struct tagCpState {
  bool m_bEnable = false;
  int m_nCheck = 0;
  bool m_bRadio = false;
  std::string m_strText;  // empty: the entry keeps its text
  int32_t m_nID = -1;     // the id the entry is to carry, -1 unchanged
};

class COstrelSvcPaneCmp : public COstrelSvcPane {
 public:
  COstrelSvcPaneCmp(CWndOstrelCmpBase* wnd, IPaneOstrelCmp* pane)
      : COstrelSvcPane(pane), m_pWnd(wnd), m_pPaneCmp(pane) {}
  ~COstrelSvcPaneCmp() override = default;
  CWndOstrelCmpBase* GetWnd() const { return m_pWnd; }
  IPaneOstrelCmp* GetPaneCmp() const { return m_pPaneCmp; }
  uint32_t GetSide() const { return m_pPaneCmp ? m_pPaneCmp->GetID() & 1 : 0; }
  void SetViewLink(ICmpSettingsViewLink* link) { m_pLink = link; }
  ICmpSettingsViewLink* GetViewLink() const { return m_pLink; }

  COstrelCmpSettings* GetCmpSettings() const { return m_pPaneCmp ? m_pPaneCmp->GetCmpSettings() : nullptr; }
  virtual void GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info);
  void GetCurrentItemSettingsInfo(int32_t& item, int64_t& id, tagCpSettingsInfo& info);

  // ---- property commands (property column -1: none) ----------------------------------------------
  // Each answers the engine's status, or -1 when nothing was done.
  int32_t OnCpCommand(int32_t command, int32_t propertyCol);
  int32_t OnCpKey(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_KEY_ADD, propertyCol); }
  int32_t OnCpIgnore(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_IGNORE, propertyCol); }
  int32_t OnCpLeftTrim(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_LTRIM, propertyCol); }
  int32_t OnCpRightTrim(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_RTRIM, propertyCol); }
  int32_t OnCpCaseInsensitive(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_CASE, propertyCol); }
  int32_t OnCpNillIsNull(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_NILL, propertyCol); }
  int32_t OnCpZeroIsNull(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_ZERO, propertyCol); }
  int32_t OnCpExcludeSelect(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_EXCLUDE_SELECT, propertyCol); }
  int32_t OnCpClearParseType(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_PARSE_CLEAR, propertyCol); }
  int32_t OnCpParseTypeSQL(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_PARSE_SQL, propertyCol); }
  int32_t OnCpParseTypeText(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_PARSE_TEXT, propertyCol); }
  int32_t OnCpUnmatch() { return OnCpCommand(cpmenu::ID_UNMATCH, -1); }
  int32_t OnSetHide(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_HIDE, propertyCol); }
  int32_t OnCountUniqueDif(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_COUNT_UNIQUE, propertyCol); }
  int32_t OnUpExcludeUpdate(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_UP_EXCLUDE, propertyCol); }
  int32_t OnUpRightTrim(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_UP_RTRIM, propertyCol); }
  int32_t OnUpNillIsNull(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_UP_NILL, propertyCol); }
  int32_t OnUpZeroIsNull(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_UP_ZERO, propertyCol); }
  int32_t OnUpStamp(int32_t propertyCol = -1) { return OnCpCommand(cpmenu::ID_UP_STAMP, propertyCol); }
  // A content type or an initial value on the effective pairs (null clears).
  int32_t OnSetExt(const char* value, int32_t propertyCol = -1);
  int32_t OnUpInitialValue(const char* value, int32_t propertyCol = -1);
  int32_t OnSettingsClearExt(int32_t propertyCol = -1) { return OnSetExt(nullptr, propertyCol); }
  // Removes every key column of this side.
  int32_t OnCpClearKey();
  int32_t OnCpMatchToAll();
  int32_t OnCpUnmatchAll();

  // ---- the column-setting appliers over this pane's side and the view's refreshes
  // (the view's IOstrelCmpApplyView): the collect forms over this pane; the
  // given-lists forms are the applier's own. Each gives the settings
  // command's status, or -1 when nothing was done.
  using BoolCmd = COstrelSvcPaneCmpApply::BoolCmd;
  using Pred = COstrelSvcPaneCmpApply::Pred;
  COstrelSvcPaneCmpApply GetApplier() const;
  int32_t ApplyCountUniqueDifCmd(int32_t chosenSub);
  int32_t ApplyCpCmd(int32_t chosenSub, BoolCmd command, Pred state, bool key);
  int32_t ApplyParseAsCmd(int32_t chosenSub, const char* code);
  int32_t ApplyUnmatchCmd(int32_t chosenSub);
  int32_t ApplyHideCmd(int32_t chosenSub);
  int32_t ApplyExtCmd(int32_t chosenSub, const char* ext);
  int32_t ApplyUpInitialValueCmd(int32_t chosenSub, const char* value);
  int32_t ApplyUpStateCmd(int32_t chosenSub, BoolCmd command, Pred state);

  // ---- entries of a built popup: resolved against that popup's columns -------------------------
  int32_t OnCpMatchToItem(const tagCpMenuSnapshot& menu, int32_t command);
  int32_t OnSetShowCol(const tagCpMenuSnapshot& menu, int32_t command);
  int32_t OnSettingsSetExt(const tagCpMenuSnapshot& menu, int32_t command);
  // The frame menu's form: the last popup this service built.
  int32_t OnCpMatchToItem(int32_t command) { return m_pLast ? OnCpMatchToItem(*m_pLast, command) : -1; }
  int32_t OnSetShowCol(int32_t command) { return m_pLast ? OnSetShowCol(*m_pLast, command) : -1; }

  // A command of the column popup (a property, a numbered match or show
  // entry, the settings filter) carried out on this service's columns;
  // false when the id is none of them.
  bool OnCpMenuCommand(int32_t id);
  // The property commands the popup carries (each acts on the effective columns).
  static const std::vector<int32_t>& GetCpPropertyCommands();

  // ---- settings view --------------------------------------------------------------------------
  bool OnFilterSettingsOnColumnName();
  tagCpState OnUpdateFilterSettingsOnColumnName();
  bool OnFindInDisplay();
  tagCpState OnUpdateFindInDisplay();

  // The content type of the effective pairs, asked for with the caption
  // "<column> content type" ("Selection content type" for several) and the
  // known types as choices; the asker answers false when cancelled.
  using ExtAsker = std::function<bool(const std::string& caption, const std::vector<std::string>& choices,
                                      std::string& value)>;
  int32_t OnSettingsEditExt(const ExtAsker& ask, int32_t propertyCol = -1);

  // ---- menu states ------------------------------------------------------------------------------
  // The new state of a toggle: the opposite of the first pair's mark; the
  // key is cleared by setting no key.
  static bool GetToggleState(bool check) { return !check; }
  static bool GetClearKeyState() { return false; }
  // The state of a property entry (any command of the popup but the numbered ones).
  tagCpState OnUpdateCp(int32_t command, int32_t propertyCol);
  tagCpState OnUpdateCpIgnore(int32_t propertyCol = -1) { return OnUpdateCp(cpmenu::ID_IGNORE, propertyCol); }
  tagCpState OnUpdateCpUnmatch() { return OnUpdateCp(cpmenu::ID_UNMATCH, -1); }
  tagCpState OnUpdateUpExcludeUpdate(int32_t propertyCol = -1) { return OnUpdateCp(cpmenu::ID_UP_EXCLUDE, propertyCol); }
  tagCpState OnUpdateSettingsEditExt(int32_t propertyCol = -1) { return OnUpdateCp(cpmenu::ID_EXT_EDIT, propertyCol); }
  tagCpState OnUpdateSettingsClearExt(int32_t propertyCol = -1) { return OnUpdateCp(cpmenu::ID_EXT_CLEAR, propertyCol); }
  tagCpState OnUpdateCpKey(int32_t propertyCol = -1);
  tagCpState OnUpdateSettingsSetExt(const tagCpMenuSnapshot& menu, int32_t command);
  // "Se&ttings": enabled with a first row.
  tagCpState OnUpdateCpSettings();

  // ---- the popup --------------------------------------------------------------------------------
  // The popup's entries and the columns behind its numbered entries.
  CpMenuSnapshotPtr BuildCpEntries(const tagCpSettingsInfo& info, std::vector<tagCpEntry>& entries);
  // Builds the popup into the menu at the placeholder (175, 1321 or 1322),
  // or at the end after removing what an earlier build put there. The
  // menu's numbered entries stay bound to the columns of this build.
  CpMenuSnapshotPtr BuildCpMenu(wxMenu* menu);
  const CpMenuSnapshotPtr& GetLastMenu() const { return m_pLast; }

  // ---- difference programs -------------------------------------------------------------------
  // How a difference program is started: the program and its arguments,
  // never read by a shell. Tests put a recorder in its place.
  using Launcher = std::function<int32_t(const std::vector<std::string>& argv)>;
  static void SetLauncher(Launcher launcher);
  int32_t OnFileOpenItemWithDiffApp(const OPTIONGROUP_DiffApp& group);
  int32_t OnFileOpenItemWithDiffApp0();
  int32_t OnFileOpenItemWithDiffApp1();
  int32_t OnFileOpenItemWithDiffApp2();
  tagCpState OnUpdateFileOpenItemWithDiffApp(const OPTIONGROUP_DiffApp& group, bool popup);
  tagCpState OnUpdateFileOpenItemWithDiffApp0(bool popup = false);
  int32_t OnFileOpenItemAndMatch();
  tagCpState OnUpdateFileOpenItemAndMatch();
  void RebuildOpenItemMenu(wxMenu* menu) override;
  // The entries after "Open Item" in the open-with submenu.
  static std::vector<tagCpEntry> OpenItemEntries();
  // The path the group's program is read from ("Path"), empty when unset.
  static std::string GetDiffAppPath(const OPTIONGROUP_DiffApp& group);

 protected:
  // The state of a property entry from the engine's answer for the first pair.
  tagCpState StateOf(int32_t command, int32_t propertyCol, const tagCpSettingsInfo& info);
  // Posts the typed message of the command's kind; nothing for a content type.
  void NotifyCmpWindow(int32_t command, int32_t status);
  void RefreshSettingsItems(const std::vector<int32_t>& items);
  CpMenuSnapshotPtr Snapshot(const tagCpSettingsInfo& info, cpmenu::tagCpMenuInput& in);

  CWndOstrelCmpBase* m_pWnd;
  IPaneOstrelCmp* m_pPaneCmp;
  ICmpSettingsViewLink* m_pLink = nullptr;
  CpMenuSnapshotPtr m_pLast;
};

// The service of one side of a column counter: its columns are all the
// pairs the counter counts, as the view lists them for the counter's kind.
class COstrelSvcPaneCmpColCounter : public COstrelSvcPaneCmp {
 public:
  using Lister = std::function<std::vector<uint64_t>(uint32_t side, uint16_t mask)>;
  COstrelSvcPaneCmpColCounter(CWndOstrelCmpBase* wnd, IPaneOstrelCmp* pane, const COUNTER_TYPE_COL& kind)
      : COstrelSvcPaneCmp(wnd, pane), m_kind(kind) {}
  void SetLister(Lister lister) { m_fnList = std::move(lister); }
  void GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info) override;

 private:
  const COUNTER_TYPE_COL& m_kind;
  Lister m_fnList;
};

// The service of one side of a difference-column row counter: one column,
// the counter's.
class COstrelSvcPaneCmpDifCol : public COstrelSvcPaneCmp {
 public:
  COstrelSvcPaneCmpDifCol(CWndOstrelCmpBase* wnd, IPaneOstrelCmp* pane) : COstrelSvcPaneCmp(wnd, pane) {}
  void SetColumn(int32_t resultSetCol) { m_nCol = resultSetCol; }
  int32_t GetColumn() const { return m_nCol; }
  void GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info) override;

 private:
  int32_t m_nCol = -1;
};

// Appends built entries to a toolkit menu (submenus made as they come);
// entries that carry a mark are made checkable.
void FillCpMenu(wxMenu* menu, const std::vector<tagCpEntry>& entries);
// Gives a menu entry the state the service answered: the mark only where
// the entry can carry one, the text only where one was answered.
void ApplyCpState(wxUpdateUIEvent& e, const tagCpState& state);

namespace diffapp {
// The file stems of the two sides' cells: each side's own label, told
// apart by the side's number when the labels are the same (ignoring case),
// so the program never gets one file twice and shows which side is which.
void SideStems(const std::string& label0, const std::string& label1, std::string stems[2]);
// The program's arguments: the program, side 0's file, side 1's file.
std::vector<std::string> Argv(const std::string& program, const std::string& file0, const std::string& file1);
// The entry's text: the program's name, or the group's label with
// "(not set up)" (no path) or "(invalid)" (no program there); a tab and the
// shortcut outside popups.
std::string StateText(const std::string& label, const std::string& path, const std::string& friendly,
                      const std::string& shortcut, bool popup);
// The entries after "Open Item": open and match, the programs that have a
// path (the first alone when none has), a separator, "Choose App...".
std::vector<tagCpEntry> OpenItemEntries(const std::vector<std::pair<std::string, std::string>>& labelsAndPaths);
// Starts the program with the arguments, no shell; 0 or -1 (reported).
int32_t Spawn(const std::vector<std::string>& argv);
}  // namespace diffapp
