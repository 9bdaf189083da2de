// Vocabularies of the comparison-tree tasks: item task statuses, the "Max
// Active" share of processors, subtasks, the task run over the items, whether
// comparison objects stay open, and the buffer mark of a comparison result.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/tlyvocab.h"

class TASK_STATUS {
 public:
  static const TASK_STATUS& ACTIVE;
  static const TASK_STATUS& PENDING;
  static const TASK_STATUS& PAUSED;
  static const TASK_STATUS& Complete;
  static const TASK_STATUS& CompleteInsUpdPass;
  static const TASK_STATUS& Canceled;
  static const TASK_STATUS& ERR;
  static const TASK_STATUS& ALL;

  TASK_STATUS(const TASK_STATUS&) = delete;
  TASK_STATUS& operator=(const TASK_STATUS&) = delete;
  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  const char* GetDescription() const { return m_szLabel; }
  const COUNTER_TYPE_TASK& GetCounterType() const { return COUNTER_TYPE_TASK::GetFromID(m_nCounter); }
  uint32_t GetFilterMask() const { return GetCounterType().GetFilterMask(); }
  bool IsComplete() const { return m_nID == 3 || m_nID == 4; }
  bool Is(const TASK_STATUS& o) const { return m_nID == o.m_nID; }
  bool IsNot(const TASK_STATUS& o) const { return m_nID != o.m_nID; }
  bool operator==(const TASK_STATUS& o) const { return m_nID == o.m_nID; }
  bool operator!=(const TASK_STATUS& o) const { return m_nID != o.m_nID; }
  static const std::vector<const TASK_STATUS*>& GetValues();
  static const TASK_STATUS& GetFromID(uint32_t id);

 private:
  constexpr TASK_STATUS(uint32_t id, const char* label, uint32_t counter)
      : m_nCounter(counter), m_nID(id), m_szLabel(label) {}
  static const TASK_STATUS s_values[8];
  uint32_t m_nCounter;  // id of the COUNTER_TYPE_TASK
  uint32_t m_nID;
  const char* m_szLabel;
};

// "Max Active": items processed at once. A stored setting of 0 or more is an
// explicit count; a negative one is the code of a share of the processors.
class MAX_ACTIVE {
 public:
  static const MAX_ACTIVE& Low;
  static const MAX_ACTIVE& Medium;
  static const MAX_ACTIVE& High;

  MAX_ACTIVE(const MAX_ACTIVE&) = delete;
  MAX_ACTIVE& operator=(const MAX_ACTIVE&) = delete;
  int16_t GetCode() const { return m_nCode; }
  const char* GetName() const { return m_szLabel; }
  double GetShare() const { return m_dShare; }
  bool Is(const MAX_ACTIVE& o) const { return m_nCode == o.m_nCode; }
  bool IsNot(const MAX_ACTIVE& o) const { return m_nCode != o.m_nCode; }
  bool operator==(const MAX_ACTIVE& o) const { return m_nCode == o.m_nCode; }
  bool operator!=(const MAX_ACTIVE& o) const { return m_nCode != o.m_nCode; }
  bool operator==(int32_t code) const { return m_nCode == code; }

  static bool IsVirtual(int16_t code) { return code < 0; }
  static const MAX_ACTIVE& GetDefault() { return Low; }
  static std::vector<const MAX_ACTIVE*> GetValues();
  static const MAX_ACTIVE& GetFromCode(int16_t code);

  // Items at once for this share on this machine; at least 1.
  int16_t GetResolvedCount() const { return GetResolvedCount(GetProcessorCount()); }
  int16_t GetResolvedCount(uint32_t processors) const;
  static int16_t GetResolvedCount(int16_t setting) { return GetResolvedCount(setting, GetProcessorCount()); }
  static int16_t GetResolvedCount(int16_t setting, uint32_t processors);
  // Logical processors, asked of the system once.
  static uint32_t GetProcessorCount();

 private:
  constexpr MAX_ACTIVE(int16_t code, const char* label, double share)
      : m_nCode(code), m_szLabel(label), m_dShare(share) {}
  // The values from the lowest share to the highest.
  static const MAX_ACTIVE m_vValues[3];
  static constexpr const MAX_ACTIVE (&s_values)[3] = m_vValues;
  int16_t m_nCode;
  const char* m_szLabel;
  double m_dShare;
};

class SUBTASK_TYPE : public CTlyVocab<SUBTASK_TYPE> {
 public:
  static const SUBTASK_TYPE& COMPARE;
  static const SUBTASK_TYPE& CLEARCOMPARISON;
  static const SUBTASK_TYPE& ClearSettings;
  static const SUBTASK_TYPE& RECOMPARE;
  static const SUBTASK_TYPE& RECOMPARE_COLUMN;
  static const SUBTASK_TYPE& GenerateSyncScript;
  static const SUBTASK_TYPE& SAVE;
  SUBTASK_TYPE(const SUBTASK_TYPE&) = delete;
  SUBTASK_TYPE& operator=(const SUBTASK_TYPE&) = delete;
  const char* GetDescription() const { return m_szLabel; }
  // While it runs the item counts as active.
  bool IsActiveState() const { return m_nFlags & 0x1; }
  bool IsCloseEligible() const { return m_nFlags & 0x2; }
  // Empties the item's comparison or settings.
  bool IsClear() const { return m_nFlags & 0x4; }
  bool IsPaired() const { return !(m_nFlags & 0x8); }

 private:
  friend class CTlyVocab<SUBTASK_TYPE>;
  constexpr SUBTASK_TYPE(uint32_t id, const char* label, uint32_t flags)
      : CTlyVocab(id, "", label), m_nFlags(flags) {}
  static const SUBTASK_TYPE s_values[7];
  uint32_t m_nFlags;
};

class ITEMTASK : public CTlyVocab<ITEMTASK> {
 public:
  static const ITEMTASK& Compare;
  static const ITEMTASK& GenerateSyncScript;
  static const ITEMTASK& Synchronize;
  ITEMTASK(const ITEMTASK&) = delete;
  ITEMTASK& operator=(const ITEMTASK&) = delete;
  operator uint32_t() const { return m_nID; }

 private:
  friend class CTlyVocab<ITEMTASK>;
  constexpr ITEMTASK(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const ITEMTASK s_values[3];
};

// Whether an item's comparison object stays open after its work ends.
class KEEP_CMP_OBJ : public CTlyVocab<KEEP_CMP_OBJ> {
 public:
  static const KEEP_CMP_OBJ& NONE;
  static const KEEP_CMP_OBJ& YES;
  static const KEEP_CMP_OBJ& NO;
  static const KEEP_CMP_OBJ& IF_DIFF;
  KEEP_CMP_OBJ(const KEEP_CMP_OBJ&) = delete;
  KEEP_CMP_OBJ& operator=(const KEEP_CMP_OBJ&) = delete;
  static const KEEP_CMP_OBJ& GetKeepCmpObj(const char* cd);

 private:
  friend class CTlyVocab<KEEP_CMP_OBJ>;
  constexpr KEEP_CMP_OBJ(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const KEEP_CMP_OBJ s_values[4];
};

// The buffer a comparison result's row is in.
class CMP_BUFFER {
 public:
  static const CMP_BUFFER& Primary;
  static const CMP_BUFFER& Filter;
  CMP_BUFFER(const CMP_BUFFER&) = delete;
  CMP_BUFFER& operator=(const CMP_BUFFER&) = delete;
  uint8_t GetID() const { return m_nID; }
  operator uint8_t() const { return m_nID; }
  const char* GetLabel() const { return m_szLabel; }
  bool Is(const CMP_BUFFER& o) const { return m_nID == o.m_nID; }
  bool IsNot(const CMP_BUFFER& o) const { return m_nID != o.m_nID; }
  bool operator==(const CMP_BUFFER& o) const { return m_nID == o.m_nID; }
  bool operator!=(const CMP_BUFFER& o) const { return m_nID != o.m_nID; }

 private:
  constexpr CMP_BUFFER(uint8_t id, const char* label) : m_nID(id), m_szLabel(label) {}
  static const CMP_BUFFER s_values[2];
  uint8_t m_nID;
  const char* m_szLabel;
};
