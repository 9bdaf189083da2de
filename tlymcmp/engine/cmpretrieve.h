// What a comparison request carries onto its comparison thread: whether the
// run writes a sync script (and through which writer), whether it
// synchronises, and the run it is recorded under. Also the request's flags
// and the owner-window notices the request raises.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/item/ostrel.h"

// The sync-script writer. The options say what to write; the writer fills
// nothing back but its result: 0 written, 4096 stopped, negative failed.
class IOstrelSaveUpdatesAs {
 public:
  virtual ~IOstrelSaveUpdatesAs() = default;
  virtual int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) = 0;
};

// Options of a sync-script run: the target side, the update types wanted and,
// once collected, the rows of each type and the columns the writer needs.
class COstrelScriptAs;
class FKCONSTRAINT;

struct SAVEUPDATES_AS_RUN : SAVEUPDATES_AS {
  // A comparison run writes a sync script; pending updates say so.
  SAVEUPDATES_AS_RUN() { m_pType = &UPDATESTYPE::SyncScript; }
  int32_t m_nSide = 1;
  bool m_aUpd[3] = {true, true, true};  // by SYNCITEM_UPDTYPE id
  bool m_bRunFlag = false;
  // A preview ends once a kind of update reached the item limit (<= 0: none).
  bool m_bPreview = false;
  int64_t m_nItemLimit = 0;
  std::vector<uint64_t> m_vRows[3];
  std::vector<uint32_t> m_vInsertCols, m_vUpdateListCols, m_vWhereCols;
  IOstrelSaveUpdatesAs* m_pWriter = nullptr;
  // Which key addresses the written rows (the comparison key when none),
  // and how the target's foreign keys are handled (none when null).
  const UPD_WCL_KEY* m_pWclKey = nullptr;
  const FKCONSTRAINT* m_pFKConstraint = nullptr;
  // The engine that scripts the foreign keys referencing the target's own
  // table, for the writer (owned by the run; null when none).
  COstrelScriptAs* m_pSelfReferenceFK = nullptr;
};

struct tagRetParam {
  SAVEUPDATES_AS_RUN* m_pSaveAs = nullptr;
  SYNCITEM_DATA* m_pSyncItem = nullptr;
  int32_t m_nRunId = -1;
};

struct RETRIEVE {
  static constexpr uint32_t Start = 0x1;          // resume the thread at once
  static constexpr uint32_t LogMissing = 0x2;     // a side without a result set is an error
  static constexpr uint32_t CloseUse = 0x4;       // close the caller's use of the item at the end
  static constexpr uint32_t Continue = 0x8;
  static constexpr uint32_t ClearCompared = 0x10;  // synchronise: clear a compared item on the first pass
  static constexpr uint32_t ClearUpdated = 0x20;   // the same when some rows were updated already
  static constexpr uint32_t KeepRetrieved = 0x40;
  static constexpr uint32_t PopulateVirtual = 0x80;  // a virtual-children parent is populated first
  static constexpr uint32_t Rebind = 0x100;
  // A side the run does not read: it keeps the rows it holds.
  static constexpr uint32_t SkipRight = 0x10000;
  static constexpr uint32_t SkipLeft = 0x20000;

  static constexpr int32_t Stopped = 4096;

  // Owner-window notices of binding a node and of the run.
  static constexpr uint32_t WM_SET_BEGIN = 34078;
  static constexpr uint32_t WM_SET_EXIT = 34079;
  static constexpr uint32_t WM_SET_END = 34080;
  static constexpr uint32_t WM_SET_DO = 34081;
  static constexpr uint32_t WM_SET_DO_SIDE = 34082;
  static constexpr uint32_t WM_RS_APPLIED = 34170;
  static constexpr uint32_t WM_SAVEAS_BEGIN = 34188;
  static constexpr uint32_t WM_SAVEAS_EXIT = 34189;
  static constexpr uint32_t WM_RETRIEVE_BEGIN = 34218;
  static constexpr uint32_t WM_RETRIEVE_EXIT = 34219;
  static constexpr uint32_t WM_SYNCSCRIPT_REQUEST = 34252;
  static constexpr uint32_t WM_SYNCSCRIPT_NOGO = 34253;
};
