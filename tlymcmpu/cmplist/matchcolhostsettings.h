// The match-column tool over a data comparison's column settings: columns
// are the settings comparison's items, a match is its join of two single
// columns, and the data comparison's window hears of the change.
#pragma once

#include <functional>

#include "tlymcmpu/cmplist/cmpmatchcoltool.h"

class COstrelCmpSettings;
class COstrelCmpBase;

class COstrelMatchColHostSettings : public IOstrelMatchColHost {
 public:
  // The settings and their data comparison (the subject; may be null).
  COstrelMatchColHostSettings(COstrelCmpSettings* settings, COstrelCmpBase* subject)
      : m_pSettings(settings), m_pSubject(subject) {}

  bool HasSubject() const override { return m_pSettings && m_pSubject; }
  bool IsNewItemID(int side, int64_t item) const override;
  bool HasUnmatched(int side) const override;
  bool AllowCpEdit() const override;
  std::string GetColumnName(int side, int64_t item) const override;
  int32_t GetCmprsnOid() const override;
  int64_t GetRowID(int side, int64_t item) const override;
  int32_t MatchTo(int side, int64_t source, int64_t target) override;
  void NotifyCpChanged(int32_t result) override;
  void OnMatchUnmatch(int side, int64_t row, uint32_t flags, bool fromSettings) override {
    if (m_fnMatchUnmatch) m_fnMatchUnmatch(side, row, flags, fromSettings);
  }
  void OnPointerToolChange() override {
    if (m_fnToolChange) m_fnToolChange();
  }

  // The views that follow a match and a tool change.
  std::function<void(int, int64_t, uint32_t, bool)> m_fnMatchUnmatch;
  std::function<void()> m_fnToolChange;

 private:
  COstrelCmpSettings* m_pSettings;
  COstrelCmpBase* m_pSubject;
};
