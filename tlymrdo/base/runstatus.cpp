/*
 * Holds the task kinds and run states as constant-initialized tables, with a named reference bound
 * to each entry. GetFromLRC reduces a signed return code to Canceled, Completed or Error and never
 * yields Started or Pending.
 */
#include "tlymrdo/base/runstatus.h"

constinit const TASK_TYPE TASK_TYPE::s_values[3] = {
    {0, "CMP", "Compare"},
    {1, "GEN", "Generate Sync Script"},
    {2, "SYNC", "Synchronize"},
};
constinit const TASK_TYPE& TASK_TYPE::Compare = s_values[0];
constinit const TASK_TYPE& TASK_TYPE::GenerateSyncScript = s_values[1];
constinit const TASK_TYPE& TASK_TYPE::Synchronize = s_values[2];

constinit const RUN_STATUS RUN_STATUS::s_values[5] = {
    {0, "STARTED", "Started"}, {1, "PENDING", "Pending"},    {2, "CANCELED", "Canceled"},
    {3, "ERROR", "Error"},     {4, "COMPLETE", "Completed"},
};
constinit const RUN_STATUS& RUN_STATUS::Started = s_values[0];
constinit const RUN_STATUS& RUN_STATUS::Pending = s_values[1];
constinit const RUN_STATUS& RUN_STATUS::Canceled = s_values[2];
constinit const RUN_STATUS& RUN_STATUS::Error = s_values[3];
constinit const RUN_STATUS& RUN_STATUS::Completed = s_values[4];

const RUN_STATUS& RUN_STATUS::GetFromLRC(int32_t lrc) {
  // The sign is settled before the bit counts: 4097 (0x1001) gives Canceled and 1 gives Completed,
  // while -1, which also has bit 0x1000 set, gives Error.
  if (lrc > 0) return (lrc & 0x1000) ? Canceled : Completed;
  // The most negative code is a failure like every other negative one.
  if (lrc < 0) return Error;
  return Completed;
}
