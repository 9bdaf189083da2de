/*
 * Builds the connection's status objects. Their ids come from one counter that moves on as the
 * constructors run, so the order of definition sets the numbers: None is 0, BUSY 1, SUCCESS 12.
 */
#include "qvcom/odbc/qvstatus.h"

const TR_STATUS TR_STATUS::None("", AutoPop);
const TR_STATUS TR_STATUS::BUSY("Working", AutoPop | Marquee);
const TR_STATUS TR_STATUS::CONNECTING("Connecting", AutoPop | Marquee);
const TR_STATUS TR_STATUS::TESTING_CONNECTION("Testing connectiion", AutoPop | Marquee);
const TR_STATUS TR_STATUS::CONNECT_FAILED("Failed", AutoPop);
const TR_STATUS TR_STATUS::ERR("Error", AutoPop);
const TR_STATUS TR_STATUS::CANCEL_FAILED("Cancel failed", AutoPop);
const TR_STATUS TR_STATUS::EXECUTING("Executing", Marquee);
const TR_STATUS TR_STATUS::CANCELING_EXECUTION("Canceling", 0);
const TR_STATUS TR_STATUS::EXECUTION_CANCELED("Execution canceled", AutoPop);
const TR_STATUS TR_STATUS::FETCHING("Retrieving", 0);
const TR_STATUS TR_STATUS::FETCH_CANCELED("Retrieve canceled", AutoPop);
const TR_STATUS TR_STATUS::SUCCESS("Success", AutoPop);

// 0 and 1 are ODBC's plain success and success with info; -1 and other codes outside these tests
// become ERR.
const TR_STATUS& TR_STATUS::GetFromSQLReturn(int16_t rc) {
  if (rc == 0 || rc == 1) return SUCCESS;
  if (rc == 100) return EXECUTION_CANCELED;
  return ERR;
}
