// What a column-settings command tells the data comparison's window once it
// has changed something: unique-difference counting, a compare property
// (key, match and parse type included), an update setting, or the columns
// hidden or shown. Each carries the command's status.
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"

struct CCmpUniqueDifChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5DB;
  int32_t status = 0;
};
struct CCmpPropertyChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5DC;
  int32_t status = 0;
};
struct CCmpUpdateSettingChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5DD;
  int32_t status = 0;
};
struct CCmpColumnsShownChangedMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5DE;
  int32_t status = 0;
};
