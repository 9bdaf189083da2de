/*
 * Keeps one row of ten switches per owner kind in a process-wide map behind a mutex, with the
 * profile as the lasting copy. Constructing an object loads its kind's row, IsShow reads it, and
 * ShowCol changes the row first and the profile after it. The staleness check and the filter
 * option go through IsShow, so they follow a change made by another object of the same kind.
 */
#include "tlymcmpu/view/cmpsettingsshow.h"

#include <map>
#include <mutex>

#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcom/options/ostreloption.h"

namespace {

// Every settings view of an owning kind shares one row of switches.
std::map<std::string, std::array<bool, 10>>& Shared() {
  static std::map<std::string, std::array<bool, 10>> table;
  return table;
}
std::mutex& SharedLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

COstrelCmpSettingsShow::COstrelCmpSettingsShow(std::string ownerKindCD, std::string section)
    : m_strOwner(std::move(ownerKindCD)), m_strSection(std::move(section)) {
  Restore();
}

// Replaces the whole row, so a new object also resets what older objects of the same owner kind
// see, even under another section. The profile is read before the lock is taken.
void COstrelCmpSettingsShow::Restore() {
  std::array<bool, 10> row{};
  for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues())
    row[uint32_t(*sw)] = COstrelOption::Get().RestoreSwitch(m_strSection, sw->GetValueName(m_strOwner.c_str()).c_str(),
                                                            sw->GetDefault());
  std::lock_guard g(SharedLock());
  Shared()[m_strOwner] = row;
}

bool COstrelCmpSettingsShow::IsShow(const SETTINGSSHOWCOL& sw) const {
  std::lock_guard g(SharedLock());
  auto it = Shared().find(m_strOwner);
  // Without a row, as after ResetShared, the switch's default answers.
  return it == Shared().end() ? sw.GetDefault() : it->second[uint32_t(sw)];
}

bool COstrelCmpSettingsShow::ShowCol(const SETTINGSSHOWCOL& sw, bool on, const std::function<void()>& changed) {
  {
    std::lock_guard g(SharedLock());
    auto& row = Shared()[m_strOwner];
    if (row[uint32_t(sw)] == on) return false;
    row[uint32_t(sw)] = on;
  }
  // The lock is released by now: a callback that asks IsShow takes the same non-recursive mutex
  // and would otherwise deadlock.
  COstrelOption::Get().SaveSwitch(m_strSection, sw.GetValueName(m_strOwner.c_str()).c_str(), on);
  if (changed) changed();
  return true;
}

bool COstrelCmpSettingsShow::IsColumnDisplayStale(const std::array<bool, 10>& shown, bool updatesApplicable) const {
  for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues()) {
    // The unique-difference count is not a column of its own here.
    if (*sw == SETTINGSSHOWCOL::CountUniqueDif) continue;
    // Where updates do not apply, a missing update column is not stale even with its switch on.
    if (*sw == SETTINGSSHOWCOL::Update && !updatesApplicable) continue;
    if (shown[uint32_t(*sw)] != IsShow(*sw)) return true;
  }
  return false;
}

void COstrelCmpSettingsShow::SetColFilterOption(tagCmpColFilterOption& o, bool allowExcludeFromSelect) const {
  o.Clear();
  o.m_bShowMatch = IsShowColumnMatch();
  o.m_bShowDataType = IsShowDataType();
  o.m_bShowSize = IsShowColumnSize();
  o.m_bShowScale = IsShowDecimalDigits();
  o.m_bShowUnsigned = IsShowDescUnsigned();
  o.m_bShowSelect = allowExcludeFromSelect;
  o.m_bShowUniqueDif = IsShowCountUniqueDif();
  o.m_bShowCompare = IsShowColComparison();
  o.m_bShowUpdate = IsShowColUpdate();
  o.m_bShowContentType = true;
  o.m_bShowId = IsShowColID();
}

bool COstrelCmpSettingsShow::IsClearSettingsEnabled(bool hasData, bool active, bool virtualNew, bool setNA,
                                                    bool partiallySet) {
  return hasData && !active && !virtualNew && !setNA && !partiallySet;
}

bool COstrelCmpSettingsShow::IsClearSettingsAsked(bool retrieveOnDemand, uint64_t rows, bool allowContinue,
                                                  bool retrieved) {
  // With 0 rows the question still comes when a retrieve has run and may continue.
  return !retrieveOnDemand && (rows > 0 || (allowContinue && retrieved));
}

std::string COstrelCmpSettingsShow::GetClearSettingsText(bool menuNotPopup) {
  return menuNotPopup ? "C&lear Settings\t " : "C&lear Settings";
}

void COstrelCmpSettingsShow::ResetShared() {
  std::lock_guard g(SharedLock());
  // Living objects stay usable, since they hold the owner code and look the row up on each call.
  Shared().clear();
}
