// The appliers of the column-setting commands of a comparison pane: they
// work out the new value from the first (effective) column, run the change
// in the column settings comparison on the chosen column pairs, let the
// data comparison know and refresh the view's settings rows.
//
// A command invoked on a column outside the pane's selected columns changes
// that column alone; a change of several columns refreshes the settings
// display once; a change that failed or was stopped sends and refreshes
// nothing. Every applier returns the settings command's status, or -1 when
// nothing was done.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "tlymcmp/settings/ostrelcmpsettings.h"

class IPaneOstrelCmp;

// What the appliers refresh: the comparison view the pane belongs to.
class IOstrelCmpApplyView {
 public:
  virtual ~IOstrelCmpApplyView() = default;
  // The side's pending updates changed with the settings.
  virtual void OnRsPendingChange(int side) = 0;
  virtual void UpdateSettingsDisplay() = 0;
  virtual void UpdateSettingsItem(int side, int32_t number) = 0;
};

// The column pairs a command acts on: their positions in the settings
// comparison and their item ids (the effective one first), and the
// sub-items selected in the pane.
struct tagApplyItems {
  std::vector<int32_t> m_vNumbers;
  std::vector<uint64_t> m_vIDs;
  std::set<int64_t> m_setSelected;
};

class COstrelSvcPaneCmpApply {
 public:
  using Settings = COstrelCmpSettings;
  using RowT = Settings::RowT;
  using BoolCmd = int32_t (Settings::*)(int, const Settings::ItemIDs&, bool, uint32_t&);
  using Pred = Settings::Pred;
  // Messages to the data comparison's window: a unique-difference count
  // setting changed; columns were hidden or shown.
  static constexpr uint32_t WM_COUNT_UNIQUE_DIF_CHANGED = 0x8000 + 0x5DB;
  static constexpr uint32_t WM_HIDE_CHANGED = 0x8000 + 0x5DE;
  static constexpr int32_t STATUS_STOPPED = 0x1000;
  static constexpr uint32_t FLAG_PENDING_CHANGED = 1;

  COstrelSvcPaneCmpApply(Settings* settings, int side, IOstrelCmpApplyView* view)
      : m_pSettings(settings), m_nSide(side & 1), m_pView(view) {}

  // A toggle's new value: the opposite of the first column's state.
  static bool GetToggleState(bool checked) { return !checked; }
  // The targets: every id, but only the first when the command was
  // invoked on a sub-item outside a non-empty selection.
  static std::vector<uint64_t> GetTargets(const tagApplyItems& items, int32_t chosenSub);

  // ---- the given-lists forms
  int32_t ApplyCountUniqueDifCmdToItems(const tagApplyItems& items, int32_t chosenSub);
  // A compare toggle (ignore, case, trims, NULL rules, exclude from
  // select) or, with key true, the key (its value from the add-to-key state).
  int32_t ApplyCpCmdToItems(const tagApplyItems& items, int32_t chosenSub, BoolCmd command, Pred state, bool key);
  // The parse type (SQL, text or none): the column's own type again clears it.
  int32_t ApplyParseAsCmdToItems(const tagApplyItems& items, int32_t chosenSub, const char* code);
  int32_t ApplyUnmatchCmdToItems(const tagApplyItems& items, int32_t chosenSub);
  int32_t ApplyHideCmdToItems(const tagApplyItems& items, int32_t chosenSub);
  int32_t ApplyExtCmdToItems(const tagApplyItems& items, int32_t chosenSub, const char* ext);
  int32_t ApplyUpInitialValueCmdToItems(const tagApplyItems& items, int32_t chosenSub, const char* value);
  int32_t ApplyUpStateCmdToItems(const tagApplyItems& items, int32_t chosenSub, BoolCmd command, Pred state);

  // ---- the collect forms: the pane's effective columns
  static bool CollectItems(IPaneOstrelCmp& pane, tagApplyItems& items);
  int32_t ApplyCountUniqueDifCmd(IPaneOstrelCmp& pane, int32_t chosenSub);
  int32_t ApplyCpCmd(IPaneOstrelCmp& pane, int32_t chosenSub, BoolCmd command, Pred state, bool key);
  int32_t ApplyParseAsCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* code);
  int32_t ApplyUnmatchCmd(IPaneOstrelCmp& pane, int32_t chosenSub);
  int32_t ApplyHideCmd(IPaneOstrelCmp& pane, int32_t chosenSub);
  int32_t ApplyExtCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* ext);
  int32_t ApplyUpInitialValueCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* value);
  int32_t ApplyUpStateCmd(IPaneOstrelCmp& pane, int32_t chosenSub, BoolCmd command, Pred state);

  // The one operation the appliers share, over the first column's state
  // (enabled, checked, the rows) and the run of the change on the targets
  // (status, flags out); `follow` runs after a change that took effect.
  struct tagFirst {
    RowT* m_pOwn = nullptr;
    RowT* m_pOther = nullptr;
    bool m_bMissing = false;
    const PlaceHolderType* m_pPlaceHolder = nullptr;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    bool m_bThird = false;
  };
  using StateFn = std::function<bool(tagFirst&)>;
  using RunFn = std::function<int32_t(const tagFirst&, const std::vector<uint64_t>&, uint32_t&)>;
  int32_t ApplyToItems(const tagApplyItems& items, int32_t chosenSub, const StateFn& state, const RunFn& run,
                       const std::function<void(int32_t)>& follow);

 private:
  // The first column's rows and the state member's answer; false without a row.
  bool FirstState(uint64_t id, Pred state, tagFirst& first) const;
  template <class Fn>
  int32_t Collected(IPaneOstrelCmp& pane, Fn apply);

  Settings* m_pSettings;
  int m_nSide;
  IOstrelCmpApplyView* m_pView;
};
