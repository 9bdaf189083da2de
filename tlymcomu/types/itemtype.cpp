#include "tlymcomu/types/itemtype.h"

constinit const PROPERTIES_TYPE PROPERTIES_TYPE::m_pAPropType[5] = {
    {0, "main", 735}, {1, "updates", 734}, {2, "Schedules", 2115}, {3, "rows", 733}, {4, "Advanced", 1391},
};
constinit const PROPERTIES_TYPE& PROPERTIES_TYPE::MAIN = s_values[0];
constinit const PROPERTIES_TYPE& PROPERTIES_TYPE::UPDATE = s_values[1];
constinit const PROPERTIES_TYPE& PROPERTIES_TYPE::Schedules = s_values[2];
constinit const PROPERTIES_TYPE& PROPERTIES_TYPE::ROWS = s_values[3];
constinit const PROPERTIES_TYPE& PROPERTIES_TYPE::Advanced = s_values[4];

constinit const SQL_TYPE SQL_TYPE::m_pASqlType[1] = {{0, "Resultset", 1180}};
constinit const SQL_TYPE& SQL_TYPE::RESULTSET = s_values[0];

const char* GetItemTypePrompt(uint32_t cmdID) {
  switch (cmdID) {
    case 735: return "Main\nMain";
    case 734: return "Updates\nUpdates";
    case 2115: return "Schedules\nSchedules";
    case 733: return "Rows\nRows";
    case 1391: return "Advanced\nAdvanced";
    case 1180: return "Resultset\nResultset";
    default: return nullptr;
  }
}
