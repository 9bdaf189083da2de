/*
 * Defines the objects that stand for the kinds of statement, the lookup from a first word to one
 * of them, and the statuses of a script run. Statement ids are written out here, while status ids
 * follow the order of definition.
 */
#include "qvcom/odbc/qvstmttype.h"

#include <strings.h>

const STMTTYPE STMTTYPE::NONE(0, 'N');
const STMTTYPE STMTTYPE::INSERT(1, 'I');
const STMTTYPE STMTTYPE::DELETE(2, 'D');
const STMTTYPE STMTTYPE::UPDATE(3, 'U');
const STMTTYPE STMTTYPE::SELECT(4, 'S');
const STMTTYPE STMTTYPE::OTHER(5, 'O');

const STMTTYPE& STMTTYPE::GetFromToken(const char* word) {
  if (!word || !*word) return NONE;
  // The keywords are ASCII, so an ASCII case-blind comparison of the whole
  // word is exact for multibyte text too.
  if (!strcasecmp(word, "select")) return SELECT;
  if (!strcasecmp(word, "insert")) return INSERT;
  if (!strcasecmp(word, "update")) return UPDATE;
  if (!strcasecmp(word, "delete")) return DELETE;
  // The whole string must match, so "select*" ends up here just as "create" does.
  return OTHER;
}

// This class has its own counter, so ids start at 0 again: 5 is Reading here but ERR in TR_STATUS.
const EXECSQL_STATUS EXECSQL_STATUS::None("", AutoPop);
const EXECSQL_STATUS EXECSQL_STATUS::BUSY("Working", AutoPop | Marquee);
const EXECSQL_STATUS EXECSQL_STATUS::CONNECTING("Connecting", Marquee);
const EXECSQL_STATUS EXECSQL_STATUS::ERR("Error", AutoPop);
const EXECSQL_STATUS EXECSQL_STATUS::CANCEL_FAILED("Cancel failed", AutoPop);
const EXECSQL_STATUS EXECSQL_STATUS::Reading("Reading", 0);
const EXECSQL_STATUS EXECSQL_STATUS::EXECUTING("Executing", Marquee);
const EXECSQL_STATUS EXECSQL_STATUS::CANCELING_EXECUTION("Canceling", 0);
const EXECSQL_STATUS EXECSQL_STATUS::EXECUTION_CANCELED("Execution canceled", AutoPop);
const EXECSQL_STATUS EXECSQL_STATUS::FETCHING("Retrieving", 0);
const EXECSQL_STATUS EXECSQL_STATUS::FETCH_CANCELED("Retrieve canceled", AutoPop);
