#include "tlymrdo/base/inlinetype.h"

constinit const INLINETYPE INLINETYPE::s_values[4] = {
    {0, "", "None", false}, {1, "ILYES", "Yes", true}, {2, "ILNO", "No", false}, {3, "ILSAFE", "Safe", true}};
constinit const INLINETYPE& INLINETYPE::None = s_values[0];
constinit const INLINETYPE& INLINETYPE::Yes = s_values[1];
constinit const INLINETYPE& INLINETYPE::No = s_values[2];
constinit const INLINETYPE& INLINETYPE::Safe = s_values[3];

constinit const ORDER_BY_CLAUSE ORDER_BY_CLAUSE::s_values[4] = {
    {0, "", "None"}, {1, "OBCYES", "Yes"}, {2, "OBCNO", "No"}, {3, "OBCCUST", "Custom"}};
constinit const ORDER_BY_CLAUSE& ORDER_BY_CLAUSE::None = s_values[0];
constinit const ORDER_BY_CLAUSE& ORDER_BY_CLAUSE::Yes = s_values[1];
constinit const ORDER_BY_CLAUSE& ORDER_BY_CLAUSE::No = s_values[2];
constinit const ORDER_BY_CLAUSE& ORDER_BY_CLAUSE::Custom = s_values[3];
