/*
 * Holds the settings of a sync-script task, with one option record for each side that may be the
 * target. The records are owned through pointers, so each constructor allocates them and copying
 * duplicates their contents; a copy can go to another thread without sharing them.
 */
#include "tlymcmp/tree/cmptreegssdata.h"

#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcom/vocab/syncitemdata.h"

tagGenFolderSyncScriptData::tagGenFolderSyncScriptData()
    : m_pOption(std::make_unique<tagGenSyncScriptOption>()),
      m_pOpt{std::make_unique<GENSYNCSCRIPT>(DBMSTYPE::GENERIC, 0),
             std::make_unique<GENSYNCSCRIPT>(DBMSTYPE::GENERIC, GENSYNCSCRIPT::FLAG_SIDE1)} {}

// Both dialect pointers are dereferenced and must not be null. The side flags are stored as given;
// FLAG_SIDE1 is added only to the options of side 1.
tagGenFolderSyncScriptData::tagGenFolderSyncScriptData(const DBMSTYPE* const dbms[2], const uint32_t flags[2],
                                                       int32_t runOid)
    : m_nRunOid(runOid),
      m_nSideFlags{flags[0], flags[1]},
      m_pOption(std::make_unique<tagGenSyncScriptOption>()),
      m_pOpt{std::make_unique<GENSYNCSCRIPT>(*dbms[0], flags[0]),
             std::make_unique<GENSYNCSCRIPT>(*dbms[1], flags[1] | GENSYNCSCRIPT::FLAG_SIDE1)} {}

tagGenFolderSyncScriptData::tagGenFolderSyncScriptData(const tagGenFolderSyncScriptData& o)
    : m_nRunOid(o.m_nRunOid),
      m_nIndex(o.m_nIndex),
      m_nSideFlags{o.m_nSideFlags[0], o.m_nSideFlags[1]},
      m_bScheduledRun(o.m_bScheduledRun),
      m_bScheduledRunLog(o.m_bScheduledRunLog),
      m_pOption(std::make_unique<tagGenSyncScriptOption>(*o.m_pOption)),
      m_pOpt{std::make_unique<GENSYNCSCRIPT>(*o.m_pOpt[0]), std::make_unique<GENSYNCSCRIPT>(*o.m_pOpt[1])} {}

// Assigns into the existing records, so references from Option or SideOptions stay valid.
tagGenFolderSyncScriptData& tagGenFolderSyncScriptData::operator=(const tagGenFolderSyncScriptData& o) {
  if (this == &o) return *this;
  m_nRunOid = o.m_nRunOid;
  m_nIndex = o.m_nIndex;
  m_nSideFlags[0] = o.m_nSideFlags[0];
  m_nSideFlags[1] = o.m_nSideFlags[1];
  m_bScheduledRun = o.m_bScheduledRun;
  m_bScheduledRunLog = o.m_bScheduledRunLog;
  *m_pOption = *o.m_pOption;
  *m_pOpt[0] = *o.m_pOpt[0];
  *m_pOpt[1] = *o.m_pOpt[1];
  return *this;
}

// Defined here because unique_ptr needs the complete option types to delete them.
tagGenFolderSyncScriptData::~tagGenFolderSyncScriptData() = default;

int32_t tagGenFolderSyncScriptData::GetSide() const {
  // An index of 0 or more wins over the option. Index -1 with target side 1 gives 1, while index 2
  // gives -1 without asking the option.
  const int32_t side = m_nIndex >= 0 ? m_nIndex : m_pOption->m_nTargetSide;
  return side == 0 || side == 1 ? side : -1;
}
