/*
 * Defines the fixed tables for task states, limits on active tasks, subtask kinds, item tasks, the
 * keep choice and the comparison buffers, with a named reference to each row. The lookups answer
 * an unknown value with a fixed row instead of failing. The only calculation turns a limit setting
 * into a count, either taken directly or worked out as a share of the processors.
 */
#include "tlymcom/vocab/tasktype.h"

#include <thread>

// Ordered as the tree counts them, which differs from the order of their
// counter kinds (ids 71 to 78).
constinit const TASK_STATUS TASK_STATUS::s_values[8] = {
    {0, "Active", 72},
    {1, "Pending", 71},
    {2, "Paused", 73},
    {3, "Complete", 76},
    {4, "Complete (ins/upd pass)", 77},
    {5, "Canceled", 74},
    {6, "Error", 75},
    {7, "All", 78},
};
// These references and GetFromID both go by row position, so a row's id must stay equal to its
// index.
constinit const TASK_STATUS& TASK_STATUS::ACTIVE = s_values[0];
constinit const TASK_STATUS& TASK_STATUS::PENDING = s_values[1];
constinit const TASK_STATUS& TASK_STATUS::PAUSED = s_values[2];
constinit const TASK_STATUS& TASK_STATUS::Complete = s_values[3];
constinit const TASK_STATUS& TASK_STATUS::CompleteInsUpdPass = s_values[4];
constinit const TASK_STATUS& TASK_STATUS::Canceled = s_values[5];
constinit const TASK_STATUS& TASK_STATUS::ERR = s_values[6];
constinit const TASK_STATUS& TASK_STATUS::ALL = s_values[7];

// The list is built on the first call and then shared. It includes the All row, so a caller that
// wants only real states must leave that one out.
const std::vector<const TASK_STATUS*>& TASK_STATUS::GetValues() {
  static const std::vector<const TASK_STATUS*> values = [] {
    std::vector<const TASK_STATUS*> v;
    for (const TASK_STATUS& s : s_values) v.push_back(&s);
    return v;
  }();
  return values;
}

// An id past the table, such as 8, gives ALL.
const TASK_STATUS& TASK_STATUS::GetFromID(uint32_t id) { return id < std::size(s_values) ? s_values[id] : ALL; }

// The codes are negative so that one setting can hold either a share or a plain count.
constinit const MAX_ACTIVE MAX_ACTIVE::m_vValues[3] = {
    {-3, "Low", 0.2},
    {-2, "Medium", 0.4},
    {-1, "High", 0.8},
};
constinit const MAX_ACTIVE& MAX_ACTIVE::Low = s_values[0];
constinit const MAX_ACTIVE& MAX_ACTIVE::Medium = s_values[1];
constinit const MAX_ACTIVE& MAX_ACTIVE::High = s_values[2];

std::vector<const MAX_ACTIVE*> MAX_ACTIVE::GetValues() { return {&s_values[0], &s_values[1], &s_values[2]}; }

// An unknown code, such as -7, gives Low, the smallest share.
const MAX_ACTIVE& MAX_ACTIVE::GetFromCode(int16_t code) {
  for (const MAX_ACTIVE& v : s_values) {
    if (v.m_nCode == code) return v;
  }
  return Low;
}

// Asked once; the initialisation of a function-local static is thread-safe,
// so threads that resolve shares at the same time never race on the value.
uint32_t MAX_ACTIVE::GetProcessorCount() {
  static const uint32_t count = [] {
    // The library may return 0 when the number is not known; one processor is then assumed, so
    // shares still have a base.
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1u : n;
  }();
  return count;
}

int16_t MAX_ACTIVE::GetResolvedCount(uint32_t processors) const {
  auto n = static_cast<int16_t>(static_cast<double>(processors) * m_dShare);
  return n == 0 ? 1 : n;
}

// A setting of 0 or more is returned as it is, so 0 stays 0: the minimum of one applies to shares
// only. Setting -2 with 8 processors gives 3.
int16_t MAX_ACTIVE::GetResolvedCount(int16_t setting, uint32_t processors) {
  if (setting >= 0) return setting;
  return GetFromCode(setting).GetResolvedCount(processors);
}

// Flags: 1 active state, 2 close eligible, 4 clear, 8 not paired.
constinit const SUBTASK_TYPE SUBTASK_TYPE::s_values[7] = {
    {0, "Compare", 3},          {1, "Clear Comparison", 14}, {2, "Clear Settings", 14}, {3, "Recompare", 3},
    {4, "Recompare Column", 3}, {5, "Generate Sync Script", 1}, {6, "Save", 3},
};
// Flags 3 is 1 + 2, active state and close eligible. Flags 14 is 2 + 4 + 8, so the two clear
// subtasks have no active state. Generate Sync Script has 1 alone and is not close eligible.
constinit const SUBTASK_TYPE& SUBTASK_TYPE::COMPARE = s_values[0];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::CLEARCOMPARISON = s_values[1];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::ClearSettings = s_values[2];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::RECOMPARE = s_values[3];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::RECOMPARE_COLUMN = s_values[4];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::GenerateSyncScript = s_values[5];
constinit const SUBTASK_TYPE& SUBTASK_TYPE::SAVE = s_values[6];

constinit const ITEMTASK ITEMTASK::s_values[3] = {
    {0, "ITCMP", "Compare"},
    {1, "ITGSS", "Generate Sync Script"},
    {2, "ITSYNC", "Synchronize"},
};
constinit const ITEMTASK& ITEMTASK::Compare = s_values[0];
constinit const ITEMTASK& ITEMTASK::GenerateSyncScript = s_values[1];
constinit const ITEMTASK& ITEMTASK::Synchronize = s_values[2];

constinit const KEEP_CMP_OBJ KEEP_CMP_OBJ::s_values[4] = {
    {0, "", "Null"},
    {1, "YES", "Yes"},
    {2, "NO", "No"},
    {3, "DIF", "if different"},
};
constinit const KEEP_CMP_OBJ& KEEP_CMP_OBJ::NONE = s_values[0];
constinit const KEEP_CMP_OBJ& KEEP_CMP_OBJ::YES = s_values[1];
constinit const KEEP_CMP_OBJ& KEEP_CMP_OBJ::NO = s_values[2];
constinit const KEEP_CMP_OBJ& KEEP_CMP_OBJ::IF_DIFF = s_values[3];

// The empty text is no choice at all, so only the three real codes match.
const KEEP_CMP_OBJ& KEEP_CMP_OBJ::GetKeepCmpObj(const char* cd) {
  for (const KEEP_CMP_OBJ* v : {&YES, &NO, &IF_DIFF}) {
    if (v->IsCD(cd)) return *v;
  }
  // An unknown code ends up here too, so callers cannot tell it from no choice.
  return NONE;
}

constinit const CMP_BUFFER CMP_BUFFER::s_values[2] = {{0, "Primary"}, {1, "Filter"}};
constinit const CMP_BUFFER& CMP_BUFFER::Primary = s_values[0];
constinit const CMP_BUFFER& CMP_BUFFER::Filter = s_values[1];
