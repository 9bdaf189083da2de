#include "tlymcmpu/cmplist/ostrelsvcpanecmpapply.h"

#include "tlymcmpu/cmplist/paneostrelcmp.h"

std::vector<uint64_t> COstrelSvcPaneCmpApply::GetTargets(const tagApplyItems& items, int32_t chosenSub) {
  if (items.m_vIDs.empty()) return {};
  if (chosenSub >= 0 && !items.m_setSelected.empty() && !items.m_setSelected.count(chosenSub))
    return {items.m_vIDs.front()};
  return items.m_vIDs;
}

int32_t COstrelSvcPaneCmpApply::ApplyToItems(const tagApplyItems& items, int32_t chosenSub, const StateFn& state,
                                             const RunFn& run, const std::function<void(int32_t)>& follow) {
  if (items.m_vIDs.empty()) return -1;
  tagFirst first;
  if (!state(first) || !first.m_bEnabled) return -1;
  const std::vector<uint64_t> targets = GetTargets(items, chosenSub);
  uint32_t flags = 0;
  const int32_t status = run(first, targets, flags);
  if (status < 0 || (status > 0 && (status & STATUS_STOPPED))) return status;
  if (follow) follow(status);
  if (m_pView) {
    if (flags & FLAG_PENDING_CHANGED) m_pView->OnRsPendingChange(m_nSide);
    const int32_t number = items.m_vNumbers.empty() ? -1 : items.m_vNumbers.front();
    if (items.m_vNumbers.size() > 1 && targets.size() == items.m_vIDs.size()) {
      m_pView->UpdateSettingsDisplay();
    } else if (number >= 0) {
      m_pView->UpdateSettingsItem(m_nSide, number);
      m_pView->UpdateSettingsItem(1 - m_nSide, number);
    }
  }
  return status;
}

bool COstrelSvcPaneCmpApply::FirstState(uint64_t id, Pred state, tagFirst& first) const {
  if (!m_pSettings) return false;
  m_pSettings->GetItemInfo(m_nSide, id, first.m_pOwn, first.m_pOther, first.m_bMissing, first.m_pPlaceHolder);
  if (!first.m_pOwn) return false;
  (m_pSettings->*state)(m_nSide, first.m_pOwn, first.m_pOther, first.m_bEnabled, first.m_bChecked, first.m_bThird);
  return true;
}

int32_t COstrelSvcPaneCmpApply::ApplyCountUniqueDifCmdToItems(const tagApplyItems& items, int32_t chosenSub) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateCountUniqueDifEx, f); },
      [&](const tagFirst& f, const std::vector<uint64_t>& t, uint32_t& flags) {
        return m_pSettings->OnCountUniqueDif(m_nSide, t, GetToggleState(f.m_bChecked), flags);
      },
      [&](int32_t status) {
        m_pSettings->NotifySubjectParentWindow(WM_COUNT_UNIQUE_DIF_CHANGED, uintptr_t(status), 0);
      });
}

int32_t COstrelSvcPaneCmpApply::ApplyCpCmdToItems(const tagApplyItems& items, int32_t chosenSub, BoolCmd command,
                                                  Pred state, bool key) {
  if (!m_pSettings || !command || !state) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], state, f); },
      [&](const tagFirst& f, const std::vector<uint64_t>& t, uint32_t& flags) {
        const bool value = key ? Settings::GetAddToKeyState(f.m_pOwn) : GetToggleState(f.m_bChecked);
        return (m_pSettings->*command)(m_nSide, t, value, flags);
      },
      [&](int32_t status) {
        Settings::CpStateCmd cmd(m_pSettings);
        cmd.NotifyChanged(status);
      });
}

int32_t COstrelSvcPaneCmpApply::ApplyParseAsCmdToItems(const tagApplyItems& items, int32_t chosenSub,
                                                       const char* code) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub,
      [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateCpSetParseTypeEx, f); },
      [&](const tagFirst& f, const std::vector<uint64_t>& t, uint32_t& flags) {
        Settings::CpParseAsCmd cmd(m_pSettings);
        const char* value =
            cmd.GetValue(code, m_nSide, f.m_pOwn, f.m_pOther, f.m_bMissing, f.m_pPlaceHolder, f.m_bThird);
        return m_pSettings->OnCpSetParseType(m_nSide, t, value, flags);
      },
      [&](int32_t status) {
        Settings::CpParseAsCmd cmd(m_pSettings);
        cmd.NotifyChanged(status);
      });
}

int32_t COstrelSvcPaneCmpApply::ApplyUnmatchCmdToItems(const tagApplyItems& items, int32_t chosenSub) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateCpUnmatchEx, f); },
      [&](const tagFirst&, const std::vector<uint64_t>& t, uint32_t& flags) {
        return m_pSettings->OnCpUnmatch(m_nSide, t, true, flags);
      },
      [&](int32_t status) {
        Settings::CpUnmatchCmd cmd(m_pSettings);
        cmd.NotifyChanged(status);
      });
}

int32_t COstrelSvcPaneCmpApply::ApplyHideCmdToItems(const tagApplyItems& items, int32_t chosenSub) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateSetHideEx, f); },
      [&](const tagFirst& f, const std::vector<uint64_t>& t, uint32_t& flags) {
        return m_pSettings->OnSetHide(m_nSide, t, GetToggleState(f.m_bChecked), flags);
      },
      [&](int32_t status) { m_pSettings->NotifySubjectParentWindow(WM_HIDE_CHANGED, uintptr_t(status), 0); });
}

int32_t COstrelSvcPaneCmpApply::ApplyExtCmdToItems(const tagApplyItems& items, int32_t chosenSub, const char* ext) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateSetExtEx, f); },
      [&](const tagFirst&, const std::vector<uint64_t>& t, uint32_t& flags) {
        return m_pSettings->OnSetExt(m_nSide, t, ext, flags);
      },
      {});
}

int32_t COstrelSvcPaneCmpApply::ApplyUpInitialValueCmdToItems(const tagApplyItems& items, int32_t chosenSub,
                                                              const char* value) {
  if (!m_pSettings) return -1;
  return ApplyToItems(
      items, chosenSub,
      [&](tagFirst& f) { return FirstState(items.m_vIDs[0], &Settings::OnUpdateUpInitialValueEx, f); },
      [&](const tagFirst&, const std::vector<uint64_t>& t, uint32_t& flags) {
        return m_pSettings->OnUpInitialValue(m_nSide, t, value, flags);
      },
      [&](int32_t status) {
        Settings::UpInitialValueCmd cmd(m_pSettings, uint32_t(m_nSide));
        cmd.NotifyChanged(status);
      });
}

int32_t COstrelSvcPaneCmpApply::ApplyUpStateCmdToItems(const tagApplyItems& items, int32_t chosenSub,
                                                       BoolCmd command, Pred state) {
  if (!m_pSettings || !command || !state) return -1;
  return ApplyToItems(
      items, chosenSub, [&](tagFirst& f) { return FirstState(items.m_vIDs[0], state, f); },
      [&](const tagFirst& f, const std::vector<uint64_t>& t, uint32_t& flags) {
        return (m_pSettings->*command)(m_nSide, t, GetToggleState(f.m_bChecked), flags);
      },
      [&](int32_t status) {
        Settings::UpStateCmd cmd(m_pSettings, uint32_t(m_nSide));
        cmd.NotifyChanged(status);
      });
}

// ---- collect forms ------------------------------------------------------------

bool COstrelSvcPaneCmpApply::CollectItems(IPaneOstrelCmp& pane, tagApplyItems& items) {
  std::vector<int64_t> ids;
  IPaneOstrelCmp::SettingsRow *mine = nullptr, *other = nullptr;
  bool missing = false;
  const PlaceHolderType* placeHolder = nullptr;
  pane.GetEffectiveItemSettingsInfo(items.m_vNumbers, ids, items.m_setSelected, mine, other, missing, placeHolder);
  items.m_vIDs.clear();
  for (int64_t id : ids)
    if (id >= 0) items.m_vIDs.push_back(uint64_t(id));
  return !items.m_vIDs.empty();
}

template <class Fn>
int32_t COstrelSvcPaneCmpApply::Collected(IPaneOstrelCmp& pane, Fn apply) {
  tagApplyItems items;
  if (!CollectItems(pane, items)) return -1;
  return apply(items);
}

int32_t COstrelSvcPaneCmpApply::ApplyCountUniqueDifCmd(IPaneOstrelCmp& pane, int32_t chosenSub) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyCountUniqueDifCmdToItems(i, chosenSub); });
}
int32_t COstrelSvcPaneCmpApply::ApplyCpCmd(IPaneOstrelCmp& pane, int32_t chosenSub, BoolCmd command, Pred state,
                                           bool key) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyCpCmdToItems(i, chosenSub, command, state, key); });
}
int32_t COstrelSvcPaneCmpApply::ApplyParseAsCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* code) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyParseAsCmdToItems(i, chosenSub, code); });
}
int32_t COstrelSvcPaneCmpApply::ApplyUnmatchCmd(IPaneOstrelCmp& pane, int32_t chosenSub) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyUnmatchCmdToItems(i, chosenSub); });
}
int32_t COstrelSvcPaneCmpApply::ApplyHideCmd(IPaneOstrelCmp& pane, int32_t chosenSub) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyHideCmdToItems(i, chosenSub); });
}
int32_t COstrelSvcPaneCmpApply::ApplyExtCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* ext) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyExtCmdToItems(i, chosenSub, ext); });
}
int32_t COstrelSvcPaneCmpApply::ApplyUpInitialValueCmd(IPaneOstrelCmp& pane, int32_t chosenSub, const char* value) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyUpInitialValueCmdToItems(i, chosenSub, value); });
}
int32_t COstrelSvcPaneCmpApply::ApplyUpStateCmd(IPaneOstrelCmp& pane, int32_t chosenSub, BoolCmd command,
                                                Pred state) {
  return Collected(pane, [&](const tagApplyItems& i) { return ApplyUpStateCmdToItems(i, chosenSub, command, state); });
}
