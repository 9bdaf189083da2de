// How one comparison item is synchronised with one target side, and the
// option records of a folder synchronisation or sync-script run.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"

class CQVTr;

// Comparison-result indexes waiting to be applied as one kind of row change.
using SYNCITEM_QUEUE = std::deque<uint64_t>;

class SYNCITEM_DATA {
 public:
  // Flags word that makes side s the target side.
  static constexpr uint32_t SIDF_DO[2] = {0, 1};

  explicit SYNCITEM_DATA(uint32_t flags = 0);
  SYNCITEM_DATA(const SYNCDATAOP& op, uint32_t flags);
  // Over a side's pending queues, in SYNCITEM_UPDTYPE id order; they must
  // outlive the record.
  SYNCITEM_DATA(SYNCITEM_QUEUE (&queues)[3], uint32_t flags);
  SYNCITEM_DATA(const SYNCITEM_DATA& o);
  SYNCITEM_DATA(const SYNCITEM_DATA& o, bool inlineSync);
  SYNCITEM_DATA& operator=(const SYNCITEM_DATA&) = delete;
  virtual ~SYNCITEM_DATA() = default;

  virtual uint32_t GetFlags() const { return m_nFlags; }

  void Copy(const SYNCITEM_DATA& o);
  void Init();

  void GetUpdType(bool out[3]) const;
  const bool (&GetUpdTypes() const)[3] { return m_aUpd; }
  bool IsUpdType(const SYNCITEM_UPDTYPE& t) const { return m_aUpd[t.GetID()]; }
  bool IsUpdTypeOrig(const SYNCITEM_UPDTYPE& t) const { return m_aUpdOrig[t.GetID()]; }
  void SetUpdType(const SYNCITEM_UPDTYPE& t, bool on);
  void SetUpdType(const UPDATES_MASK& mask);
  void ClearUpdTypes();
  void ApplyUpdTypeMask(const UPDATES_MASK& mask);
  void ApplyUpdTypeMask(const SYNCITEM_DATA& o);
  void ApplyUpdTypeMaskComplement(const SYNCITEM_DATA& o);
  bool HasUpdType() const { return m_aUpd[0] || m_aUpd[1] || m_aUpd[2]; }
  bool HasUpdTypeMask() const { return !m_aUpd[0] || !m_aUpd[1] || !m_aUpd[2]; }
  bool IsSameUpdTypes(const SYNCITEM_DATA& o) const;
  const char* GetDifUpdTypesLabel(const SYNCITEM_DATA& o, std::string& out) const;
  void AdjustUpdType();
  void AdjustForOp();
  bool IsEffectiveFirstPass() const;
  bool IsEffectiveLastPass() const;
  bool IsValid() const;

  SYNCITEM_QUEUE& GetPending(const SYNCITEM_UPDTYPE& t) const;
  size_t GetPendingDeleteCount() const { return m_pQueue[0]->size(); }
  size_t GetPendingInsertCount() const { return m_pQueue[1]->size(); }
  size_t GetPendingUpdateCount() const { return m_pQueue[2]->size(); }
  bool HasPendingUpdates() const;

  bool IsDirectSync() const { return m_bDirect; }
  bool IsInline() const { return m_bInline; }
  bool IsOwnQueues() const { return m_bOwnQueues; }
  int32_t GetTargetSide() const { return m_nTargetSide; }
  const SYNCDATAOP& GetOp() const { return *m_pOp; }

  // Item properties read into the record.
  const UPD_WCL_KEY* m_pWclKey;
  int64_t m_nCommitInterval = -1;
  int64_t m_nErrorLimit = -1;
  const EXISTING_ROWS* m_pExistingRows;
  const FKCONSTRAINT* m_pFKConstraint;
  const IDENTITYCOL* m_pIdentityCol;
  int32_t m_aScriptID[2] = {-1, -1};  // by SYNCITEM_SCRIPTTYPE id
  CQVTr* m_pTr = nullptr;             // not owned

 private:
  void SetSwitchesFromQueues();

  bool m_bInline = false;
  int32_t m_nTargetSide;
  SYNCITEM_QUEUE* m_pQueue[3];
  const SYNCDATAOP* m_pOp;
  SYNCITEM_QUEUE m_aQueue[3];
  bool m_bDirect;
  uint32_t m_nFlags;
  bool m_bOwnQueues;
  bool m_aUpd[3] = {false, false, false};
  bool m_aUpdOrig[3] = {false, false, false};
};

// Options of synchronising a folder or generating its sync script.
struct tagSyncFolderOptionAnc {
  int32_t m_nTargetSide = -1;
  const ITEMSTYPE* m_pItems = &ITEMSTYPE::All;
  bool m_bRestartCompared = false;
  bool m_bRestartSynchronized = false;
  std::string m_strDsName[2];
  bool m_bCanBeTarget[2] = {false, false};
  int32_t m_aItemCount[3] = {0, 0, 0};  // by ITEMSTYPE id

  tagSyncFolderOptionAnc() = default;
  tagSyncFolderOptionAnc(const tagSyncFolderOptionAnc&) = default;
  tagSyncFolderOptionAnc& operator=(const tagSyncFolderOptionAnc&) = default;
  virtual ~tagSyncFolderOptionAnc() = default;
  // The data-source names stay: they describe the sides, not a choice.
  virtual void Clear();
};

struct tagSyncFolderOption : tagSyncFolderOptionAnc {};

struct tagGenSyncScriptOption : tagSyncFolderOptionAnc {
  tagGenSyncScriptOption() { Clear(); }
  tagGenSyncScriptOption(const tagGenSyncScriptOption&) = default;
  tagGenSyncScriptOption& operator=(const tagGenSyncScriptOption&) = default;
};

struct tagSyncFolderData : tagSyncFolderOption {
  SYNCITEM_DATA m_sid0;
  SYNCITEM_DATA m_sid1;
  int32_t m_nRunOid;  // negative: the run is not recorded
  // A scheduled run's choices: the side to bring in line (used when no
  // target side was chosen), the flags words the records were built from,
  // and whether the run is a scheduled one and writes the run log.
  int32_t m_nIndex = -1;
  uint32_t m_nSideFlags[2];
  bool m_bScheduledRun = false;
  bool m_bScheduledRunLog = false;

  // The second record always targets side 1.
  tagSyncFolderData(const uint32_t flags[2], int32_t runID)
      : m_sid0(flags[0]), m_sid1(flags[1] | 1u), m_nRunOid(runID), m_nSideFlags{flags[0], flags[1]} {}
  tagSyncFolderData() : tagSyncFolderData(SYNCITEM_DATA::SIDF_DO, -1) {}
  tagSyncFolderData(const tagSyncFolderData& o) = default;
  tagSyncFolderData& operator=(const tagSyncFolderData&) = delete;

  SYNCITEM_DATA& GetSid() { return GetID() == 1 ? m_sid1 : m_sid0; }
  const SYNCITEM_DATA& GetSid() const { return GetID() == 1 ? m_sid1 : m_sid0; }
  int32_t GetID() const { return m_nTargetSide >= 0 ? m_nTargetSide : m_nIndex; }
};

// Progress of one kind of generated statement in the SQL writers.
struct tagSaveAsSQLInfo {
  int64_t m_nWritten = 0;       // 0: title, pre script and transaction still to come
  int64_t m_nSinceCommit = 0;
  int64_t m_nRowsInStmt = 0;    // non-zero: the multi-row insert still needs its separator
  bool m_bTranOpen = false;
  bool m_bSelfRefBroken = false;  // self-referencing keys to restore afterwards
  std::string m_strIdentityCol;  // column to reseed afterwards; empty when none
  void Clear() { *this = tagSaveAsSQLInfo(); }
};

struct tagSaveAsInfo {
  void* m_p = nullptr;
  void Clear() { m_p = nullptr; }
};
