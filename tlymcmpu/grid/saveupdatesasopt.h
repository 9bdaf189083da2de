// The options of one target side's updates written as SQL, as the settings
// grids and the save-updates-as dialog edit them: the writer's text options
// and file names (SAVEUPDATES_SQL), the target side, the format of a
// separate inserts file, and what a run of the engine takes from them.
#pragma once

#include <cstdint>

#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcom/vocab/saveasformat.h"

struct SAVEUPDATES_AS_OPT : SAVEUPDATES_SQL {
  SAVEUPDATES_AS_OPT(const UPDATESTYPE& type, const DBMSTYPE& dbms, int side, uint32_t flags = 0)
      : SAVEUPDATES_SQL(type, dbms, flags), m_nTargetSide(side & 1) {
    SetID(uint32_t(side & 1));
  }
  SAVEUPDATES_AS_OPT(const SAVEUPDATES_AS_OPT&) = default;
  SAVEUPDATES_AS_OPT& operator=(const SAVEUPDATES_AS_OPT&) = default;

  int GetSide() const { return m_nTargetSide; }
  bool IsPending() const { return m_pType->Is(UPDATESTYPE::Pending); }
  bool IsSingleFile() const { return m_bCombined; }
  const SAVEAS_FORMAT& GetInsFormat() const { return *m_pInsFormat; }
  bool IsSchemaPrefixOn() const { return m_bSchemaPrefix; }
  void SetSchemaPrefixOn(bool on) { m_bSchemaPrefix = on; }
  // The grid read these options (the writers may tell grid-made options apart).
  bool IsGridMark() const { return m_bSwitch2; }
  void SetGridMark() { m_bSwitch2 = true; }

  // The kind a preview shows first: the one kind written, else all.
  uint32_t GetPreviewKind() const { return m_bCombined ? All : GetEffectiveUpdType(); }
  // What a run of the engine takes: the side, the kinds, the where-clause
  // key, the foreign-key handling, the preview mark and the item limit.
  void ToRun(SAVEUPDATES_AS_RUN& run) const {
    run.m_pType = m_pType;
    run.m_nSide = m_nTargetSide;
    for (uint32_t k = 0; k < 3; ++k) run.m_aUpd[k] = m_bUpd[k];
    run.m_pWclKey = m_pWclKey;
    run.m_pFKConstraint = m_pFKConstraint;
    run.m_bPreview = IsPreview();
    run.m_nItemLimit = HasItemLimit() ? int64_t(GetItemLimit()) : 0;
  }
  // Whether a preview made with `o` must be made again with these options:
  // the writer's own rule, and the inserts format, which it does not know.
  bool IsModifiedForPreviewOpt(const SAVEUPDATES_AS_OPT& o) const {
    return IsModifiedForPreview(o) || m_pInsFormat != o.m_pInsFormat || m_nTargetSide != o.m_nTargetSide;
  }

  int m_nTargetSide;
  const SAVEAS_FORMAT* m_pInsFormat = &SAVEAS_FORMAT::SQLInsert;
};
