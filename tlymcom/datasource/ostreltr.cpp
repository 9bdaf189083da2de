/*
 * Opens an ODBC connection from a data-source entry and works out which repository level the
 * database behind it has. Two sources feed that level: the number stored in ostrel_repository, and
 * a guess from which tables exist; GetRepositoryLevel gathers both and lets the stored one win.
 * Separately, questions about scripting schema objects go to a process-wide callback, whose
 * answers each connection keeps in its own map. The level methods need a connected object, and the
 * callback has to be installed before the first such question.
 */
#include "tlymcom/datasource/ostreltr.h"

#include <sql.h>
#include <sqlext.h>

#include <mutex>

#include "platform/dataprotect.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymcom/vocab/objecttype.h"

namespace {

// Guards g_objectSQLQuery, which every connection in the process shares. It is held only while the
// callback is replaced or copied, not while it runs.
std::mutex g_queryLock;
COstrelTr::ObjectSQLQuery g_objectSQLQuery;

// Groups of tables that show a repository level, newest first; within a
// group the first table found decides.
struct tagLevelGroup {
  int32_t level;
  std::vector<const char*> tables;
};

// Built once, on the first call. The order of the groups matters because the search stops at its
// first hit: a database with both ostrel_insert_nulls and ostrel_table gives 139, and the 125
// group is not reached. A new group belongs at the place its level gives it.
const std::vector<tagLevelGroup>& NewerLevelGroups() {
  static const std::vector<tagLevelGroup> groups = {
      {142, {"ostrel_decimals_math", "ostrel_main_view", "ostrel_right_trim", "ostrel_virtual_node_toolbar"}},
      {139, {"ostrel_insert_nulls"}},
      {128, {"ostrel_settings_rule", "ostrel_settings_command", "ostrel_text_match"}},
      {127, {"ostrel_dbms_include", "ostrel_dbms_include_include", "ostrel_dbms_object_include"}},
      {125, {"ostrel_table", "ostrel_identity_column"}},
      {123,
       {"ostrel_generate_sync_script", "ostrel_comment_style", "ostrel_date_time_literal", "ostrel_encoding",
        "ostrel_end_of_line", "ostrel_nill_is_null", "ostrel_quote_identifier", "ostrel_rtrim_space",
        "ostrel_statement_separator", "ostrel_zero_is_null"}},
      {122, {"ostrel_foreign_key_constraint"}},
      {120,
       {"ostrel_comparison_run", "ostrel_comparison_run_side", "ostrel_node_run", "ostrel_node_run_side", "ostrel_run",
        "ostrel_run_log", "ostrel_run_log_diag", "ostrel_run_log_msg", "ostrel_log_type", "ostrel_log_item_type",
        "ostrel_msg_type", "ostrel_run_status", "ostrel_update_pass"}},
      {119,
       {"ostrel_node_rs_schedule", "ostrel_node_schedule", "ostrel_schedule", "ostrel_schedule_interval",
        "ostrel_schedule_type", "ostrel_schedule_weekday", "ostrel_syncid_task_type", "ostrel_task_type",
        "ostrel_weekday"}},
      {118, {"ostrel_inline_update_mask"}},
      {116, {"ostrel_node_toolbar", "ostrel_syncid_toolbar", "ostrel_toolbar", "ostrel_inline", "ostrel_group_by_clause"}},
      {114, {"ostrel_comparison_sort", "ostrel_node_sort"}},
      {113,
       {"ostrel_parse_type", "ostrel_sql_type", "ostrel_object_type", "ostrel_dbms_object", "ostrel_dbms_column",
        "ostrel_dbms_column_code", "ostrel_dbms_sql_key", "ostrel_image"}},
  };
  return groups;
}

}  // namespace

// Replaces the callback for later questions only; answers that connections have already stored
// stay as they are.
void COstrelTr::SetObjectSQLQuery(ObjectSQLQuery query) {
  std::lock_guard g(g_queryLock);
  g_objectSQLQuery = std::move(query);
}

int16_t COstrelTr::ConnectEntry(Natives& natives, const tagDataSourceEntry& entry, void* owner) {
  natives.clear();
  std::string cs;
  entry.GetConnectString(cs);
  // This -1 has the same value as SQL_ERROR, so a caller that tests for a failed return code
  // catches it too.
  if (cs.empty()) return -1;
  CQVAppSite::SetBusy(true, 0);
  CQVMsg::Get().SetStatusBarText(("Connecting to " + entry.m_strName).c_str());
  // An entry without a name leaves the connection's present name untouched.
  if (!entry.m_strName.empty()) SetName(entry.m_strName.c_str());
  tagConnectOption option;
  option.m_hWndOwner = owner;
  option.m_nIsolation = entry.m_nTxnIsolation;
  int16_t rc = Connect(natives, cs.c_str(), option, nullptr);
  // The connection string can carry the login, so it is wiped as soon as Connect returns, whether
  // or not that succeeded.
  plt::WipeString(cs);
  CQVMsg::Get().ClearStatusBarText();
  return rc;
}

bool COstrelTr::IsValidRepository() {
  return IsConnected() && GetRepositoryLevel() >= COstrelRepScripts::REPOSITORY_LEVEL;
}

// Gives 0 for a failed or canceled query, no row, more than one row, or a NULL level, so the
// caller cannot tell these cases apart.
int32_t COstrelTr::GetRecordedRepositoryLevel() {
  CQVSQLStmt stmt;
  stmt.SetTransObject(this);
  stmt.SetSQL("select replevel from ostrel_repository where rep_type_cd = 'CUR'", STMTTYPE::SELECT);
  int32_t level = 0;
  int16_t rc = stmt.InitSQLStmt();
  bool canceled = false;
  if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
  if (QVSqlOk(rc) && !canceled) {
    auto h = static_cast<SQLHSTMT>(stmt.GetHandle());
    int rows = 0;
    SQLINTEGER value = 0;
    SQLLEN ind = SQL_NULL_DATA;
    for (;;) {
      SQLRETURN f = SQLFetch(h);
      if (f != SQL_SUCCESS && f != SQL_SUCCESS_WITH_INFO) break;
      // A second row ends the loop before its value is read; the count of 2 then makes the result
      // 0 instead of picking one of the rows.
      if (++rows > 1) break;
      // A value that cannot be read is treated as NULL and so records no level.
      if (QVSqlFailed(SQLGetData(h, 1, SQL_C_SLONG, &value, 0, &ind))) ind = SQL_NULL_DATA;
    }
    SQLCloseCursor(h);
    // Only exactly one row of the current repository records a level.
    if (rows == 1 && ind != SQL_NULL_DATA) level = static_cast<int16_t>(value);
  }
  // Reached on success and failure alike, so the statement is detached from this connection before
  // it goes out of scope.
  stmt.ClearTransObject();
  return level;
}

int32_t COstrelTr::GetInferredRepositoryLevel() {
  for (const auto& group : NewerLevelGroups())
    for (const char* table : group.tables)
      if (TableExists(table)) return group.level;

  // The oldest groups: these seven are all looked at first, then the decision
  // goes in the groups' order; the node tables count only without any of them.
  static const char* const oldest[] = {"ostrel_where_clause", "ostrel_node_column", "ostrel_comparison",
                                       "ostrel_script",       "ostrel_rep_type",    "ostrel_column",
                                       "ostrel_dbms"};
  bool found[7];
  bool any = false;
  // The |= does not short-circuit, so every element of found is set before the decisions below
  // read it.
  for (int i = 0; i < 7; ++i) any |= found[i] = TableExists(oldest[i]);
  if (any) {
    // The newest evidence is tested first: ostrel_dbms or ostrel_column gives 112 even when
    // ostrel_script is there too. 108 remains when only ostrel_where_clause or ostrel_node_column
    // was found.
    if (found[6] || found[5]) return 112;
    if (found[4]) return 111;
    if (found[3]) return 110;
    if (found[2]) return 109;
    return 108;
  }
  if (TableExists("ostrel_node") || TableExists("ostrel_node_type")) return 144;
  return 0;
}

int32_t COstrelTr::GetRepositoryLevel() {
  int32_t recorded = 0, inferred = 0;
  return GetRepositoryLevel(recorded, inferred);
}

int32_t COstrelTr::GetRepositoryLevel(int32_t& recorded, int32_t& inferred) {
  recorded = inferred = 0;
  if (!IsConnected()) return -1;
  CQVMsg::Get().SetStatusBarText("Checking for repository tables...");
  const bool levelTable = TableExists("ostrel_repository");
  // The level is queried only when its table exists, since the select would fail without it.
  recorded = levelTable ? GetRecordedRepositoryLevel() : 0;
  // Inferred even when a level is recorded, because the warning below compares the two. With 120
  // recorded and tables of 123 present, the warning is logged and 120 returned.
  inferred = GetInferredRepositoryLevel();
  // Every repository has its node tables: an older one without them is not
  // complete.
  const bool older = recorded == 0 && !levelTable && inferred != 0 && inferred < FIRST_RECORDED_LEVEL;
  // Both node tables are required. Without a level table, an inferred 110 is returned as 110 when
  // both exist, and as LEVEL_INCOMPLETE when either is missing.
  const bool complete = older && TableExists("ostrel_node") && TableExists("ostrel_node_type");
  CQVMsg::Get().ClearStatusBarText();
  if (recorded > 0) {
    // The recorded level names the last step that completed; tables of a
    // later level are what a failed step left. Taking their level would skip
    // the rest of that step for good.
    if (inferred > recorded)
      CQVMsg::Get().LogWarning(QVFormatMessage("Repository level recorded (%1!d!) is lower than the level its tables "
                                               "show (%2!d!): the recorded level is used, and an update runs the "
                                               "steps after it again",
                                               {recorded, inferred})
                                   .c_str());
    return recorded;
  }
  // A level table without its level, or tables of a level that records
  // itself: the creation did not finish.
  if (levelTable) return LEVEL_INCOMPLETE;
  if (inferred == 0) return 0;
  return complete ? inferred : LEVEL_INCOMPLETE;
}

bool COstrelTr::IsFunctionSupported(uint16_t functionID) {
  // Ids below 1651 are ODBC's own and go to the base class; the map holds only the program's ids.
  if (functionID < FUNC_TABLE_CHECK_CONSTRAINT) return CQVTr::IsFunctionSupported(functionID);
  auto it = m_mapProgramFunctions.find(functionID);
  if (it != m_mapProgramFunctions.end()) return it->second;
  const OBJECTTYPE* kind = nullptr;
  switch (functionID) {
    case FUNC_TABLE_CHECK_CONSTRAINT: kind = &OBJECTTYPE::TableCheckConstraint; break;
    case FUNC_TRIGGER: kind = &OBJECTTYPE::TRIGGER; break;
    case FUNC_PROCEDURE: kind = &OBJECTTYPE::PROCEDURE; break;
    case FUNC_SEQUENCE: kind = &OBJECTTYPE::SEQUENCE; break;
    default: break;
  }
  bool answer = false;
  if (kind) {
    ObjectSQLQuery query;
    {
      std::lock_guard g(g_queryLock);
      // Copied under the lock and called after its release, so a slow callback does not block
      // other threads, and replacing it meanwhile does not disturb this call.
      query = g_objectSQLQuery;
    }
    answer = query && query(*this, *kind);
  }
  // A false is stored as well, including the one given for an unknown id or while no callback is
  // installed. It lasts until another connection is assigned to this one, which clears the map.
  m_mapProgramFunctions[functionID] = answer;
  return answer;
}
