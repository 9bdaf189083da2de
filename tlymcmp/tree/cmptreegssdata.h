// The data of a folder's generate-sync-script task: the task switches, the
// script options of each possible target side and the run the item runs are
// logged under. Built by the tree view and by the scheduler, copied into the
// task thread. The option records are held apart so that this header stays
// light for the scheduler, which only names the run and the side.
#pragma once

#include <cstdint>
#include <memory>

class DBMSTYPE;
class GENSYNCSCRIPT;
struct tagGenSyncScriptOption;

struct tagGenFolderSyncScriptData {
  int32_t m_nRunOid = -1;  // -1: an interactive run, nothing logged
  // The target side; -1 leaves it to the option.
  int32_t m_nIndex = -1;
  // The sides' save-as flag words the options were built from.
  uint32_t m_nSideFlags[2] = {0, 0};
  bool m_bScheduledRun = true;
  bool m_bScheduledRunLog = true;

  // Options of no known dialect: a scheduled run loads the stored ones.
  tagGenFolderSyncScriptData();
  // Side 0 options from the first dialect and flag word, side 1 options from
  // the second ones, made those of side 1.
  tagGenFolderSyncScriptData(const DBMSTYPE* const dbms[2], const uint32_t flags[2], int32_t runOid);
  tagGenFolderSyncScriptData(const tagGenFolderSyncScriptData& o);
  tagGenFolderSyncScriptData& operator=(const tagGenFolderSyncScriptData& o);
  ~tagGenFolderSyncScriptData();

  tagGenSyncScriptOption& Option() { return *m_pOption; }
  const tagGenSyncScriptOption& Option() const { return *m_pOption; }
  // The options used when the side is the target.
  GENSYNCSCRIPT& SideOptions(int side) { return *m_pOpt[side & 1]; }
  const GENSYNCSCRIPT& SideOptions(int side) const { return *m_pOpt[side & 1]; }
  // The side the script is for: 0 or 1, -1 when none is chosen.
  int32_t GetSide() const;
  // The options of the target side (side 0's when none is chosen).
  GENSYNCSCRIPT& GetOptions() { return SideOptions(GetSide() == 1 ? 1 : 0); }
  const GENSYNCSCRIPT& GetOptions() const { return SideOptions(GetSide() == 1 ? 1 : 0); }

 private:
  std::unique_ptr<tagGenSyncScriptOption> m_pOption;
  std::unique_ptr<GENSYNCSCRIPT> m_pOpt[2];
};
