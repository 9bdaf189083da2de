// What a run of a task is and how it ended: the task kinds of a run
// (task_type_cd) and the run states (run_status_cd).
#pragma once

#include <cstdint>

#include "tlymrdo/base/codedvalue.h"

class TASK_TYPE : public COstrelCodedValue<TASK_TYPE> {
 public:
  static const TASK_TYPE& Compare;
  static const TASK_TYPE& GenerateSyncScript;
  static const TASK_TYPE& Synchronize;

  TASK_TYPE(const TASK_TYPE&) = delete;
  TASK_TYPE& operator=(const TASK_TYPE&) = delete;
  operator uint32_t() const { return m_nID; }
  // Compare for a code that is not one of the task kinds.
  static const TASK_TYPE& GetFromCD(const char* cd) { return FromCD(cd, Compare); }

 private:
  friend class COstrelCodedValue<TASK_TYPE>;
  constexpr TASK_TYPE(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  static const TASK_TYPE s_values[3];
};

class RUN_STATUS : public COstrelCodedValue<RUN_STATUS> {
 public:
  static const RUN_STATUS& Started;
  static const RUN_STATUS& Pending;
  static const RUN_STATUS& Canceled;
  static const RUN_STATUS& Error;
  static const RUN_STATUS& Completed;
  // The repository table of the run states, for joins.
  static constexpr const char* TABLE_NAME = "ostrel_run_status";

  // A run keeps its state in a value of its own and changes it as it goes.
  constexpr RUN_STATUS(const RUN_STATUS&) = default;
  RUN_STATUS& operator=(const RUN_STATUS& o) = default;

  // Started for a code that is not one of the states.
  static const RUN_STATUS& GetFromCD(const char* cd) { return FromCD(cd, Started); }
  // The state a task's long return code stands for: bit 0x1000 on a positive
  // code is a stop by the user, any other positive code or 0 a success, and
  // every negative code a failure.
  static const RUN_STATUS& GetFromLRC(int32_t lrc);

 private:
  friend class COstrelCodedValue<RUN_STATUS>;
  constexpr RUN_STATUS(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  static const RUN_STATUS s_values[5];
};
