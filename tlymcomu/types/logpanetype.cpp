#include "tlymcomu/types/logpanetype.h"

constinit const LOGPANE_TYPE LOGPANE_TYPE::m_pALogpaneType[4] = {
    {0, "Application"},
    {1, "Task"},
    {2, "Scheduling"},
    {3, "Tool Windows"},
};
constinit const LOGPANE_TYPE& LOGPANE_TYPE::APP = s_values[0];
constinit const LOGPANE_TYPE& LOGPANE_TYPE::TASK = s_values[1];
constinit const LOGPANE_TYPE& LOGPANE_TYPE::Scheduling = s_values[2];
constinit const LOGPANE_TYPE& LOGPANE_TYPE::ToolWindows = s_values[3];
